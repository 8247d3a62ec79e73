// The handlers of the public packets (type "P"): byte 0 'P', bytes 1-4 the
// row key (low half, then high half), byte 5 the letter, then the body.
#include "decode/PacketShell.h"

#include "foundation/LittleEndian.h"
#include "kernel/XnameRow.h"
#include "foundation/DataLink.h"
#include "foundation/DynamicTable.h"

#include <cstring>

using namespace N_XnameRow;

namespace {

uint32_t dwKeyOf(const uint8_t* p) { return N_LittleEndian::u32(p, 1); }

// A missing row is created only when the store's mode allows it; otherwise the result is null and
// the calling handler refuses the packet.
uint8_t* pFindOrAdd(const T_ShellContext& c, const uint8_t* p) {
    return c.store.pFindRow(dwKeyOf(p), (c.store.byMode() & L_XnameCurStatus::kModeCreateRows) != 0);
}

// A terminated text inside [iFrom, iEnd); its length, or -1.
int32_t iTextLength(const uint8_t* p, int32_t iFrom, int32_t iEnd) {
    // The scan never passes iEnd, so once a length is returned the text can be used as a C string.
    for (int32_t i = iFrom; i < iEnd; ++i)
        if (p[i] == 0) return i - iFrom;
    return -1;
}

// Stores a text in a 10-byte field (at most 9 characters); true when it changed.
bool bStoreText(uint8_t* pField, const char* pszText, int32_t iLength) {
    // The zero fill keeps the field terminated and clears the tail of a longer old text. A
    // 12-character text is stored as its first 9.
    char field[10] = {};
    std::memcpy(field, pszText, static_cast<size_t>(iLength > 9 ? 9 : iLength));
    if (std::memcmp(pField, field, 10) == 0) return false;
    std::memcpy(pField, field, 10);
    return true;
}

float fGetFloat(const uint8_t* row, int32_t o) {
    float f;
    std::memcpy(&f, row + o, 4);
    return f;
}
void vSetFloat(uint8_t* row, int32_t o, float f) { std::memcpy(row + o, &f, 4); }

}  // namespace

// Bytes 6-7 go to the row's kind bytes, the code text starts at 8 and the name follows its
// terminator. The row is sought by code first and by key second, so a known code can move to a new
// key.
bool bOnPubSymbol(const T_ShellContext& c, const uint8_t* p, uint16_t len) {
    if (len < 9 || len > 38) return false;
    const int32_t codeLength = iTextLength(p, 8, len);
    if (codeLength < 0) return false;
    // A 4-character code ends at byte 12, so the name starts at 13.
    const int32_t nameFrom = 8 + codeLength + 1;
    const int32_t nameLength = iTextLength(p, nameFrom, len);
    if (nameLength < 0) return false;
    const char* code = reinterpret_cast<const char*>(p + 8);
    const char* name = reinterpret_cast<const char*>(p + nameFrom);
    const uint32_t key = dwKeyOf(p);
    uint8_t* row = c.store.pFindRowByText(code, 1);
    if (!row) {
        if (std::strcmp(code, "-") == 0) {
            // "-" "-" withdraws the row of the key; "-" with a name is refused.
            if (std::strcmp(name, "-") != 0) return false;
            row = c.store.pFindRow(key, false);
            if (!row) return false;
            // The notice goes out while the row still exists. The code is then copied to a local
            // buffer, whose eleventh byte guarantees a terminator, so the removal doesn't read its
            // argument from the row being removed.
            c.store.vNotify(row, p, len);
            char own[11] = {};
            std::memcpy(own, row + kCode, 10);
            return c.store.bRemoveRowByCode(own);
        }
        // Creates the row whatever the store's mode, unlike pFindOrAdd.
        row = c.store.pFindRow(key, true);
        if (!row) return false;
    }
    if (uRowKey(row) != key) {
        // Another row of that key would make the key index ambiguous.
        if (c.store.pFindRow(key, false)) return false;
    }
    std::memcpy(row + kKindByte, p + 6, 2);
    bool resort = false;
    if (uRowKey(row) != key) {
        std::memcpy(row + kCodeWord, &key, 4);
        resort = true;
    }
    // The |= evaluates both calls even when resort is already true; a short-circuit || would skip
    // storing the texts.
    resort |= bStoreText(row + kCode, code, codeLength);
    resort |= bStoreText(row + kSecondCode, name, nameLength);
    // Key and texts were changed in place, so the indexes are rebuilt before anyone is notified.
    if (resort && c.store.pRowTable()) c.store.pRowTable()->vRefreshIndexes();
    c.store.vNotify(row, p, len);
    return true;
}

bool bOnPubIsoData(const T_ShellContext& c, const uint8_t* p, uint16_t len) {
    if (len != 30) return false;
    uint8_t* row = pFindOrAdd(c, p);
    if (!row) return false;
    uint8_t* side = c.store.pSideRecord(row);
    if (!side) return false;
    // 30 bytes are the 6-byte header plus 24 of data; the side record's first 4 bytes are left
    // alone.
    std::memcpy(side + 4, p + 6, 24);
    c.store.vNotify(row, p, len);
    return true;
}

bool bOnPubHint(const T_ShellContext& c, const uint8_t* p, uint16_t len) {
    if (len < 11 || len > 31) return false;
    const uint32_t key = dwKeyOf(p);
    // The letter at byte 10 picks the record set: 'Y' uses the subs records, any other letter the
    // plain ones, which also need a nonzero byte 6.
    const bool subs = p[10] == 'Y';
    if (!subs && p[6] == 0) return false;
    uint8_t* rec = c.store.pSpecialRecord(subs ? L_XnameCurStatus::kSpecialSubs : L_XnameCurStatus::kSpecial, key, true);
    if (!rec) return false;
    // Everything after the 4-byte key is cleared, so a shorter text leaves no old tail.
    std::memset(rec + 4, 0, L_XnameCurStatus::kSpecialSize - 4);
    std::memcpy(rec + 4, p + 6, 5);                // the int and the letter
    // A 20-byte packet carries 9 bytes of text, 11 to 19.
    const int32_t textEnd = len < 27 ? len : 27;  // 16 bytes of text from 11
    std::memcpy(rec + 9, p + 11, static_cast<size_t>(textEnd - 11));
    if (subs && len == 31) std::memcpy(rec + 25, p + 27, 4);
    // The record doesn't depend on a row, so the row passed here may be null.
    c.store.vNotify(c.store.pFindRow(key, false), p, len);
    return true;
}

bool bOnPubPatch(const T_ShellContext& c, const uint8_t* p, uint16_t len) {
    if (len < 10) return false;
    uint8_t* row = pFindOrAdd(c, p);
    if (!row) return false;
    // Patches land in the data part; one that would pass the row's end is
    // cut, one that starts beyond it is skipped, none reads past the packet.
    for (int32_t at = 6; at + 3 <= len;) {
        const int32_t n = p[at];
        if (n == 0) break;
        const int32_t to = kIdentitySize + wGet16(p, at + 1);
        const int32_t from = at + 3;
        const int32_t have = from + n <= len ? n : len - from;
        if (to < kRowSize) std::memcpy(row + to, p + from, static_cast<size_t>(to + have <= kRowSize ? have : kRowSize - to));
        // Steps by the stated length even when the copy was cut or skipped, so the next patch
        // header is still found.
        at = from + n;
    }
    c.store.vNotify(row, p, len);
    return true;
}

bool bOnPubTrade(const T_ShellContext& c, const uint8_t* p, uint16_t len) {
    if (len != 31) return false;
    uint8_t* row = pFindOrAdd(c, p);
    if (!row) return false;
    std::memcpy(row + kTradeValue, p + 22, 4);
    std::memcpy(row + kLastTickTime, p + 6, 4);
    // The row keeps only the low 16 bits of the trade number; the notice below carries all four
    // bytes.
    std::memcpy(row + kTickCount, p + 27, 2);
    row[kTradeKind] = p[26];
    std::memcpy(row + kTickVolume, p + 14, 4);
    std::memcpy(row + kLast, p + 10, 4);
    std::memcpy(row + kTotalVolume, p + 18, 4);
    const uint8_t kind = p[26];
    const int32_t price = iGet32(row, kLast);
    // Other kinds still update the last-trade fields and send notices, but leave open, high, low
    // and the side volumes alone.
    if (kind == 'N' || kind == 'Y' || kind == 'U' || kind == 0) {
        // A zero open means no price has been recorded yet, so the first one sets all three. After
        // 100, a price of 105 raises only the high.
        if (iGet32(row, kOpen) == 0) {
            vSet32(row, kOpen, price);
            vSet32(row, kHigh, price);
            vSet32(row, kLow, price);
        } else if (price > iGet32(row, kHigh)) {
            vSet32(row, kHigh, price);
        } else if (price < iGet32(row, kLow)) {
            vSet32(row, kLow, price);
        }
        // The letter gives the side: 'v' adds to the inner volume and marks the bid, 'V' the outer
        // volume and the ask. The tick volume read here was copied from the packet above.
        const int32_t sum = p[5] == 'v' ? kInnerVolume : kOuterVolume;
        vSetFloat(row, sum, fGetFloat(row, sum) + static_cast<float>(iGet32(row, kTickVolume)));
        row[kTickSide] = p[5] == 'v' ? kSideBid : kSideAsk;
    }
    if (I_NotifyQueue* q = c.store.pTickQueue()) {
        // Filled from the row after its update, so it shows the new last price; bytes 40-43 stay
        // zero.
        uint8_t n[kTickNoticeSize] = {};
        std::memcpy(n, row + kLastTickTime, 2);
        std::memcpy(n + 2, row + kBid, 4);
        std::memcpy(n + 6, row + kAsk, 4);
        std::memcpy(n + 10, row + kLast, 4);
        std::memcpy(n + 14, row + kTickVolume, 4);
        std::memcpy(n + 18, row + kTickCount, 2);
        std::memcpy(n + 20, row + kCodeWord, 4);
        std::memcpy(n + 24, row + kCode, 10);
        std::memcpy(n + 34, p + 27, 4);
        n[38] = kTickNoticeLive;
        n[39] = kind;
        q->bPush(n, kTickNoticeSize);
    }
    c.store.vNotify(row, p, len);
    // Raised only after both notices, so they carry the packet's own number: 7 is reported and 8
    // is left in the row. 65535 wraps to 0.
    vSet16(row, kTickCount, static_cast<uint16_t>(wGet16(row, kTickCount) + 1));
    return true;
}

bool bOnPubFlag(const T_ShellContext& c, const uint8_t* p, uint16_t len) {
    if (len < 7) return false;
    uint8_t* row = pFindOrAdd(c, p);
    if (!row) return false;
    // Any nonzero byte is stored as 1.
    row[kStateFlag] = p[6] != 0 ? 1 : 0;
    c.store.vNotify(row, p, len);
    return true;
}

void vFillPublicHandlers(C_ByteHandlerTable& t) {
    t.vSet('S', bOnPubSymbol);
    t.vSet('O', bOnPubIsoData);
    t.vSet('H', bOnPubHint);
    t.vSet('D', bOnPubPatch);
    // Both letters share one handler, which reads byte 5 again to tell the sides apart.
    t.vSet('V', bOnPubTrade);
    t.vSet('v', bOnPubTrade);
    t.vSet('E', bOnPubFlag);
}
