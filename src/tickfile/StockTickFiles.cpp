/*
 * Turns the raw little-endian bytes of trade and balance notices into key bytes, ID text, sequence
 * number and tick. The hand-over templates in the header call a decoder first, build the stock key
 * from its output and pass both to a manager. A false return means that nothing is handed over.
 */
#include "tickfile/StockTickFiles.h"

#include <cstdio>

namespace N_ApKernel::N_Kernel {

namespace {
uint16_t wStockTickFilesAt(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int32_t lAt(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
// Only four key bytes come from the notice. The other seven must be zero because the key order
// compares all eleven.
void vKeyFrom(const uint8_t* p, uint8_t* abyKey) {
    std::memset(abyKey, 0, 11);
    std::memcpy(abyKey, p, 4);  // code word, then class word
}
// Stops at the first zero byte, at uMax or at 15 characters, so szID always keeps a terminating
// zero.
void vIdFrom(const uint8_t* p, size_t uMax, char* szID) {
    std::memset(szID, 0, 16);
    size_t n = 0;
    while (n < 15 && n < uMax && p[n]) ++n;
    std::memcpy(szID, p, n);
}
}  // namespace

std::string sStockKeyText(const char* pszMarket, const char* pszID, uint8_t byMonth, uint8_t byDay) {
    char id[17] = {};
    std::memcpy(id, pszID, 16);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %02d%02d %s", pszMarket, byMonth, byDay, id);
    return buf;
}

bool bDecodeTradeNotice(const uint8_t* p, size_t uLen, bool bSequence32, T_NoticeTick& out) {
    if (!p || uLen < 44) return false;
    out.tTick.lTime = wStockTickFilesAt(p);
    out.tTick.lBid = lAt(p + 2);
    out.tTick.lAsk = lAt(p + 6);
    out.tTick.lDeal = lAt(p + 10);
    out.tTick.lVolume = lAt(p + 14);
    // A zero price refuses the notice after the tick fields were written, so out is meaningful
    // only on true.
    if (out.tTick.lDeal == 0) return false;
    vKeyFrom(p + 20, out.abyKey);
    vIdFrom(p + 24, 10, out.szID);
    out.dwNumber = bSequence32 ? static_cast<uint32_t>(lAt(p + 34)) : wStockTickFilesAt(p + 18);
    out.bLive = (p[38] & 0x80) != 0;
    return true;
}

bool bDecodeBalanceNotice(const uint8_t* p, size_t uLen, T_NoticeBalance& out) {
    if (!p || uLen < 38) return false;
    out.tTick.lTime = lAt(p);
    out.tTick.lBalance = lAt(p + 4);
    out.tTick.lThird = lAt(p + 8);
    vKeyFrom(p + 16, out.abyKey);
    vIdFrom(p + 20, 10, out.szID);
    out.dwNumber = static_cast<uint32_t>(lAt(p + 30));
    return true;
}

}  // namespace N_ApKernel::N_Kernel
