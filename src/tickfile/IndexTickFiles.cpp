/*
 * Builds the keys of index ticks, turns a key into the day folder, file word and display text that
 * belong to it, and decodes the market breadth packet. bHandOverBreadthPacket ties these together:
 * it decodes the packet, makes a key from the caller's commodity and day, and lets the live flag
 * pick which of the manager's two add calls takes the tick. The functions keep no state between
 * calls.
 */
#include "tickfile/IndexTickFiles.h"

#include <cstdio>

namespace N_ApKernel::N_Kernel {

namespace {
uint16_t wAt(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t dwAt(const uint8_t* p) {
    // The top byte is widened before its shift, because from 0x80 up it would not fit a signed
    // int. Bytes 01 02 00 80 give 0x80000201.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

const char* T_IDXKeyWithIDName::szGetFileWord(char* pszBuffer) const {
    if (!pszBuffer) return nullptr;
    const char* psz = byTickKind == IDX_TICK_BUYSELL     ? "IDXBuySell"
                      : byTickKind == IDX_TICK_TRADESTAT ? "IDXTS"
                      : byTickKind == IDX_TICK_BREADTH   ? "IDXUD"
                                                         : "IDX";
    // The limit is fixed at 100 and not passed in, so the caller's buffer must hold at least 100
    // bytes, as the one in sTickKindWord does.
    std::snprintf(pszBuffer, 100, "%s", psz);
    return pszBuffer;
}

// Keys of other kinds give the empty text rather than whatever the buffer
// held before.
const char* T_IDXKeyWithIDName::szToText(char* pszBuffer, size_t uSize) const {
    if (!pszBuffer || uSize == 0) return nullptr;
    pszBuffer[0] = 0;
    if (stKey.wKind() != kIDXCommodityKind || stKey.wCode() == 0) return pszBuffer;
    // An ID that fills szID has no NUL of its own; the extra zero byte ends the copy for %s. Month
    // 3, day 7 and ID M_010300 give "IDX 0307 M M_010300".
    char id[sizeof szID + 1] = {};
    std::memcpy(id, szID, sizeof szID);
    std::snprintf(pszBuffer, uSize, "IDX %02d%02d %c %s", byMonth, byDay, id[0], id);
    return pszBuffer;
}

std::string sTickDayFolder(const T_IDXKeyWithIDName& k) { return NTick::NKernel::sDayFolder(k.byMonth, k.byDay); }

std::string sTickKindWord(const T_IDXKeyWithIDName& k) {
    char buf[100];
    return k.szGetFileWord(buf);
}

std::string sTickKeyText(const T_IDXKeyWithIDName& k) {
    char buf[100];
    return k.szToText(buf, sizeof buf);
}

T_IDXKeyWithIDName tMakeIDXKey(const T_StockInfoKeys& stKey, const char* pszID, uint8_t byTickKind, uint8_t byMonth,
                               uint8_t byDay) {
    T_IDXKeyWithIDName k{};  // packed: no byte is left out
    k.stKey = stKey;
    if (pszID) std::memcpy(k.szID, pszID, strnlen(pszID, sizeof k.szID));
    k.iMarket = byTickKind == IDX_TICK_BREADTH ? kIDXBreadthMarketWord : kIDXMarketWord;
    k.byMonth = byMonth;
    k.byDay = byDay;
    k.byTickKind = byTickKind;
    return k;
}

bool bDecodeBreadthPacket(const uint8_t* p, size_t uLen, T_IDXBreadthPacket& out) {
    // The exact length covers all reads below, the last of which takes bytes 18 to 21. A refused
    // packet leaves out untouched.
    if (!p || uLen != kIDXBreadthPacketSize || p[0] != '~') return false;
    out = T_IDXBreadthPacket{};
    out.bLive = (p[1] & 0x80) != 0;
    int16_t an[6];
    // The counts lie in bytes 2 to 13 and are kept as signed words, so 0xFFFF arrives as -1.
    for (int i = 0; i < 6; ++i) an[i] = static_cast<int16_t>(wAt(p + 2 + 2 * i));
    out.tTick.iTime = static_cast<int32_t>(dwAt(p + 14));
    out.tTick.nUpCount = an[0];
    out.tTick.nDownCount = an[1];
    out.tTick.nFlatCount = an[2];
    for (int i = 0; i < 3; ++i) out.tTick.anOtherCount[i] = an[3 + i];
    out.dwNumber = dwAt(p + 18);
    return true;
}

bool bHandOverBreadthPacket(C_IDXUDTickManager& manager, const uint8_t* p, size_t uLen, const T_StockInfoKeys& stKey,
                            uint8_t byMonth, uint8_t byDay) {
    T_IDXBreadthPacket b;
    if (!bDecodeBreadthPacket(p, uLen, b)) return false;
    const T_IDXKeyWithIDName k = tMakeIDXKey(stKey, kIDXBreadthID, IDX_TICK_BREADTH, byMonth, byDay);
    if (b.bLive) manager.vAddTickA(k, b.dwNumber, b.tTick);
    else manager.vAddTickB(k, b.dwNumber, b.tTick);
    return true;
}

}  // namespace N_ApKernel::N_Kernel
