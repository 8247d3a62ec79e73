/*
 * Converts quote records to packed 439-byte rows and back. Both directions go through a local
 * T_FutureRow and memcpy, so pRow may have any alignment but must span the full row. The month
 * byte decides whether the area from offset 10 holds three entry lists or plain values, and
 * encoder and decoder must apply the same test. Key, strike and call/put letter travel beside the
 * record: the encoder takes them as arguments and the decoder does not return them.
 */
#include "kernel/FutureRow.h"

#include "kernel/MisQuoteRecord.h"
#include "platform/Big5.h"

#include <cstring>
#include <string_view>

namespace {

// A NUL-terminated text into a row field of uRoom bytes, cut at a whole
// Big5 character; the rest of the field is zero.
void vPutText(char* pOut, size_t uRoom, const char* pszText, size_t uTextRoom) {
    // strnlen stops at uTextRoom, so a source that fills its array without a NUL is not overrun.
    // The cut at uRoom - 1 keeps a zero byte at the end.
    const std::string_view s(pszText, strnlen(pszText, uTextRoom));
    const size_t n = N_Platform::uBig5CutPos(s, uRoom - 1);
    std::memset(pOut, 0, uRoom);
    std::memcpy(pOut, s.data(), n);
}

// The field may lack a NUL; the output always ends in one, since at most uRoom - 1 bytes land in a
// zeroed buffer.
void vGetText(char* pOut, size_t uRoom, const char* pField, size_t uFieldRoom) {
    const size_t n = strnlen(pField, uFieldRoom);
    const size_t m = n < uRoom - 1 ? n : uRoom - 1;
    std::memset(pOut, 0, uRoom);
    std::memcpy(pOut, pField, m);
}

}  // namespace

// Assembled byte by byte, so the result is the same on any host: bytes 05 34 12 94 give
// 0x94123405, month 0x05, code 0x1234, kind 0x94.
uint32_t dwFutureRowKey(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Offset 34 is aiValues[6]. Six bytes are compared, without the terminator, so the dashes match by
// prefix.
bool bIsPlaceholderRow(const uint8_t* p) {
    int32_t iTime;
    std::memcpy(&iTime, p + 34, 4);
    return iTime == 0 && std::memcmp(p + 180, kPlaceholderId, 6) == 0;
}

void vEncodeFutureRow(uint32_t dwKey, int32_t iStrike, uint8_t byCallPut, const T_MisQuoteRecord& r, uint8_t* pRow) {
    T_FutureRow t;
    // Row fields that the record does not supply, such as byNearFar, byPrevNear and byInOutState,
    // come out as zero. The final memcpy replaces the whole row, so earlier contents of pRow are
    // lost.
    std::memset(&t, 0, sizeof t);
    t.byMonth = static_cast<uint8_t>(dwKey);
    t.wCode = static_cast<uint16_t>(dwKey >> 8);
    t.byKind = static_cast<uint8_t>(dwKey >> 24);
    t.iStrike = iStrike;
    t.byCallPut = byCallPut;
    t.byStatus = r.byStatus;
    if (bIsSessionMonth(t.byMonth)) {
        // The three trading-period lists, four entries each at most.
        auto* pBase = reinterpret_cast<uint8_t*>(&t);
        for (size_t i = 0; i < 3; ++i) {
            const std::vector<uint8_t>& v = r.avEntryLists[i];
            // Skipping an empty list also keeps size() - 1 from wrapping around.
            if (v.empty()) continue;
            uint8_t* b = pBase + kStateBlockAt[i];
            const size_t uHave = (v.size() - 1) / 9;
            // Bits 3-5 of the first byte hold the entry count. It is limited by the entries really
            // present and by the four that fit, or the copy would run into the next block. With
            // v[0] = 0x2A and 46 bytes, the count 5 becomes 4, b[0] becomes 0x22 and 36 bytes are
            // copied.
            size_t n = (v[0] >> 3) & 7;
            if (n > uHave) n = uHave;
            if (n > 4) n = 4;
            b[0] = static_cast<uint8_t>((v[0] & ~0x38) | n << 3);
            std::memcpy(b + 1, v.data() + 1, 9 * n);
        }
    } else {
        // The enum value is the array index, so renumbering E_MisField would change the row
        // layout.
        for (int32_t i = MF_OPEN; i <= MF_OPEN_INTEREST; ++i) t.aiValues[i] = r.ai[static_cast<size_t>(i)];
    }
    t.wTickCounter = r.wTickCounter;
    t.wInOut = r.byInOut;
    vPutText(t.szExchangeId, sizeof t.szExchangeId, r.szExchangeId, sizeof r.szExchangeId);
    t.byDecimals = r.byDecimals;
    t.iNumber = r.iContractValue;
    // The names cross over: the record's szName fills the row's szCode and szSecondCode, and
    // szSecondText fills the row's szName.
    vPutText(t.szCode, sizeof t.szCode, r.szName, sizeof r.szName);
    vPutText(t.szName, sizeof t.szName, r.szSecondText, sizeof r.szSecondText);
    vPutText(t.szSecondCode, sizeof t.szSecondCode, r.szName, sizeof r.szName);
    t.byTradeMonth = r.byTradeMonth;
    t.byTradeDay = r.byTradeDay;
    t.byOrderUpdated = r.byOrderUpdated;
    t.wDayCounter = r.wDayCounter;
    t.iOrderCount = r.iOrderCount;
    t.byPrevMonth = r.byPrevMonth;
    t.byPrevDay = r.byPrevDay;
    t.iPrevReference = r.ai[MF_PREV_REFERENCE];
    for (int32_t i = 0; i < 4; ++i) t.aiDerived[i] = r.ai[static_cast<size_t>(MF_DERIVED_BID + i)];
    t.iContract = r.iContract;
    t.wContract = r.wContract;
    t.byContractByte = r.byContractByte;
    t.byBaseExtra = r.byBaseExtra;
    t.aiPair[0] = r.aiPair[0];
    t.aiPair[1] = r.aiPair[1];
    t.abyTwo[0] = r.abyTwo[0];
    t.abyTwo[1] = r.abyTwo[1];
    t.dwTradeSequence = r.dwTradeSequence;
    // Relies on the twenty bid and ask constants being consecutive from MF_TRIAL_BID1; price,
    // volume and value are placed singly after them.
    for (int32_t i = 0; i < 20; ++i) t.aiTrial[i] = r.ai[static_cast<size_t>(MF_TRIAL_BID1 + i)];
    t.aiTrial[20] = r.ai[MF_TRIAL_PRICE];
    t.aiTrial[21] = r.ai[MF_TRIAL_VOLUME];
    t.aiTrial[22] = r.ai[MF_TRIAL_VALUE];
    for (int32_t i = 0; i < 10; ++i) t.aiPrevDay[i] = r.ai[static_cast<size_t>(MF_PREV_DAY0 + i)];
    std::memcpy(pRow, &t, sizeof t);
}

void vDecodeFutureRow(const uint8_t* pRow, T_MisQuoteRecord& r) {
    T_FutureRow t;
    std::memcpy(&t, pRow, sizeof t);
    // Starts from a fresh record, so whichever of lists or values the month does not select stays
    // at its default.
    r = T_MisQuoteRecord{};
    r.byStatus = t.byStatus;
    if (bIsSessionMonth(t.byMonth)) {
        for (size_t i = 0; i < 3; ++i) {
            const uint8_t* b = pRow + kStateBlockAt[i];
            // A zero first byte leaves the list empty. Otherwise the count byte is kept in front
            // of the entries, as the encoder expects: 0x10 means two entries and 19 bytes.
            if (b[0] == 0) continue;
            const size_t n = (b[0] >> 3) & 7;
            r.avEntryLists[i].assign(b, b + 1 + 9 * (n > 4 ? 4 : n));
        }
    } else {
        for (int32_t i = MF_OPEN; i <= MF_OPEN_INTEREST; ++i) r.ai[static_cast<size_t>(i)] = t.aiValues[i];
    }
    r.wTickCounter = t.wTickCounter;
    r.byInOut = static_cast<uint8_t>(t.wInOut);
    vGetText(r.szExchangeId, sizeof r.szExchangeId, t.szExchangeId, sizeof t.szExchangeId);
    r.byDecimals = t.byDecimals;
    r.iContractValue = t.iNumber;
    // Falls back to the second code when the first is empty; the size argument must follow the
    // same choice.
    vGetText(r.szName, sizeof r.szName, t.szCode[0] ? t.szCode : t.szSecondCode,
             t.szCode[0] ? sizeof t.szCode : sizeof t.szSecondCode);
    vGetText(r.szSecondText, sizeof r.szSecondText, t.szName, sizeof t.szName);
    r.byTradeMonth = t.byTradeMonth;
    r.byTradeDay = t.byTradeDay;
    r.byOrderUpdated = t.byOrderUpdated;
    r.wDayCounter = t.wDayCounter;
    r.iOrderCount = t.iOrderCount;
    r.byPrevMonth = t.byPrevMonth;
    r.byPrevDay = t.byPrevDay;
    r.ai[MF_PREV_REFERENCE] = t.iPrevReference;
    for (int32_t i = 0; i < 4; ++i) r.ai[static_cast<size_t>(MF_DERIVED_BID + i)] = t.aiDerived[i];
    r.iContract = t.iContract;
    r.wContract = t.wContract;
    r.byContractByte = t.byContractByte;
    r.byBaseExtra = t.byBaseExtra;
    r.aiPair = {t.aiPair[0], t.aiPair[1]};
    r.abyTwo = {t.abyTwo[0], t.abyTwo[1]};
    r.dwTradeSequence = t.dwTradeSequence;
    // Mirrors the encoder's index mapping; a change to either side must be made in both.
    for (int32_t i = 0; i < 20; ++i) r.ai[static_cast<size_t>(MF_TRIAL_BID1 + i)] = t.aiTrial[i];
    r.ai[MF_TRIAL_PRICE] = t.aiTrial[20];
    r.ai[MF_TRIAL_VOLUME] = t.aiTrial[21];
    r.ai[MF_TRIAL_VALUE] = t.aiTrial[22];
    for (int32_t i = 0; i < 10; ++i) r.ai[static_cast<size_t>(MF_PREV_DAY0 + i)] = t.aiPrevDay[i];
}
