/*
 * Turns one trade record into payload bytes. The status word is settled first, because it
 * announces which values follow, and then the values and totals are appended in the order of their
 * bits. A value that cannot be encoded ends the work with an empty vector, so no partial record is
 * returned.
 */
#include "quoteserver/CompressedTradeRecord.h"

#include "foundation/DyTableDataFileIO.h"

namespace N_QuoteServer {

namespace {

bool bPut(int64_t v, std::vector<uint8_t>& a) {
    if (v < 0 || v > kDynamicLongMax) return false;
    uint8_t ab[4];
    if (!vEncodeDynamicLong(static_cast<uint32_t>(v), ab)) return false;
    a.insert(a.end(), ab, ab + iDynamicLongSize(ab[0]));
    return true;
}

// The difference is taken in 64 bits, so two distant int32 values cannot overflow. With a price of
// 100, a bid of 99 folds to 1 and an ask of 101 to 2.
bool bPutRelative(int64_t v, int64_t llBase, std::vector<uint8_t>& a) {
    const int64_t d = v - llBase;
    return bPut(d >= 0 ? 2 * d : -2 * d - 1, a);
}

}  // namespace

std::vector<uint8_t> vCompressedTradeRecord(const T_MisCompressedRecord& t) {
    static constexpr uint16_t s_aBit[5] = {MCR_VOLUME, MCR_BID, MCR_ASK, MCR_BID_VOLUME, MCR_ASK_VOLUME};
    const int32_t aiValue[5] = {t.iVolume, t.iBid, t.iAsk, t.iBidVolume, t.iAskVolume};
    // Bit 14, the month and the day come from the caller; the other bits are rebuilt from the
    // values present, so the word agrees with the bytes after it.
    uint16_t wStatus = static_cast<uint16_t>(t.wStatus & 0x41FF);
    for (int i = 0; i < 5; ++i)
        if (t.bHas(s_aBit[i])) wStatus = static_cast<uint16_t>(wStatus | 0x200 << i);
    auto bHasTotal = [&](int i) { return t.bHas(static_cast<uint16_t>(MCR_TOTAL0 << i)); };
    int iPairs = 0;
    for (int i = 0; i < MT_COUNT; ++i) iPairs += bHasTotal(i);
    if (iPairs) wStatus |= kMisPairsFollow;

    std::vector<uint8_t> a;
    for (int i = 0; i < 4; ++i) a.push_back(static_cast<uint8_t>(static_cast<uint32_t>(t.iTime) >> (8 * i)));
    a.push_back(static_cast<uint8_t>(wStatus));
    a.push_back(static_cast<uint8_t>(wStatus >> 8));
    if (!bPut(t.dwSequence, a) || !bPut(t.iPrice, a)) return {};
    for (int i = 0; i < 5; ++i) {
        if (!t.bHas(s_aBit[i])) continue;
        if (!(i < 3 ? bPutRelative(aiValue[i], t.iPrice, a) : bPut(aiValue[i], a))) return {};
    }
    if (iPairs) {
        a.push_back(static_cast<uint8_t>(iPairs));
        const int64_t llBase = bHasTotal(MT_BID_COUNT) ? t.aiTotals[MT_BID_COUNT] : 0;
        for (int i = 0; i < MT_COUNT; ++i) {
            if (!bHasTotal(i)) continue;
            a.push_back(static_cast<uint8_t>(i));
            const int32_t v = t.aiTotals[static_cast<size_t>(i)];
            if (!(i >= MT_VOLUME ? bPutRelative(v, llBase, a) : bPut(v, a))) return {};
        }
    }
    return a;
}

}  // namespace N_QuoteServer
