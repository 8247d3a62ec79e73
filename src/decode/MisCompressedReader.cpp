/*
 * Decodes one compressed trade payload in a single forward pass: fixed time and status, then
 * sequence and price, then whatever the status word announces. One running offset moves over the
 * bytes, and each compact value is checked against the length before it is decoded. Differences
 * are resolved against the price or total 0. The output is reset first, so a false result can
 * leave it partly filled.
 */
#include "decode/MisCompressedReader.h"

#include "foundation/DyTableDataFileIO.h"

#include <cstring>

namespace {

// A compact value at p[at]; false when it runs past the end.
bool bCompact(const uint8_t* p, int32_t iLength, int32_t& at, uint32_t& uValue) {
    if (at >= iLength) return false;
    // The first byte alone gives the size, so the value's end is checked before its other bytes
    // are read; a refusal leaves the offset where it was.
    const int32_t n = iDynamicLongSize(p[at]);
    if (at + n > iLength) return false;
    uValue = static_cast<uint32_t>(iDecodeDynamicLong(p + at));
    at += n;
    return true;
}

// Odd values are the negative ones: 3 gives -1 - 1 = -2, 4 gives 2. Shifting first keeps even
// 0xFFFFFFFF within int32.
int32_t iUnfold(uint32_t u) { return (u & 1) ? -static_cast<int32_t>(u >> 1) - 1 : static_cast<int32_t>(u >> 1); }

}  // namespace

bool C_MisCompressedReader::bRead(const uint8_t* p, int32_t iLength, T_MisCompressedRecord& t) const {
    t = T_MisCompressedRecord{};
    // Six fixed bytes plus at least one byte each for sequence and price make 8.
    if (!p || iLength < 8) return false;
    std::memcpy(&t.iTime, p, 4);
    t.wStatus = static_cast<uint16_t>(p[4] | p[5] << 8);
    int32_t at = 6;
    uint32_t u;
    if (!bCompact(p, iLength, at, t.dwSequence) || !bCompact(p, iLength, at, u)) return false;
    t.iPrice = static_cast<int32_t>(u);
    static constexpr uint16_t s_aBit[5] = {MCR_VOLUME, MCR_BID, MCR_ASK, MCR_BID_VOLUME, MCR_ASK_VOLUME};
    int32_t* const apValue[5] = {&t.iVolume, &t.iBid, &t.iAsk, &t.iBidVolume, &t.iAskVolume};
    for (int32_t i = 0; i < 5; ++i) {
        if (!(t.wStatus & 0x200 << i)) continue;
        if (!bCompact(p, iLength, at, u)) return false;
        // Volume, best bid and best ask travel relative to the price.
        *apValue[i] = i < 3 ? static_cast<int32_t>(static_cast<int64_t>(t.iPrice) + iUnfold(u))
                            : static_cast<int32_t>(u);
        t.wHave |= s_aBit[i];
    }
    if (t.wStatus & kMisPairsFollow) {
        if (at >= iLength) return false;
        const int32_t n = p[at++];
        if (n < 1 || n > MT_COUNT) return false;
        for (int32_t k = 0; k < n; ++k) {
            if (at >= iLength) return false;
            const int32_t iIndex = p[at++];
            if (iIndex >= MT_COUNT || !bCompact(p, iLength, at, u)) return false;
            t.aiTotals[static_cast<size_t>(iIndex)] = static_cast<int32_t>(u);
            t.wHave |= static_cast<uint16_t>(MCR_TOTAL0 << iIndex);
        }
        // The total volume and the buy and sell trades travel relative to
        // the record's first total, whichever order the pairs came in.
        for (int32_t i = MT_VOLUME; i < MT_COUNT; ++i) {
            if (!t.bHas(static_cast<uint16_t>(MCR_TOTAL0 << i))) continue;
            int32_t& v = t.aiTotals[static_cast<size_t>(i)];
            // With total 0 at 100, a folded 3 becomes 98. This waits until every pair is read,
            // because total 0 may come last.
            v = static_cast<int32_t>(static_cast<int64_t>(t.aiTotals[MT_BID_COUNT]) + iUnfold(static_cast<uint32_t>(v)));
        }
    }
    return at == iLength;
}
