#include "decode/MisCompressedReader.h"

#include "foundation/DyTableDataFileIO.h"

#include <cstring>

namespace {

// A compact value at p[at]; false when it runs past the end.
bool bCompact(const uint8_t* p, int32_t iLength, int32_t& at, uint32_t& uValue) {
    if (at >= iLength) return false;
    const int32_t n = iDynamicLongSize(p[at]);
    if (at + n > iLength) return false;
    uValue = static_cast<uint32_t>(iDecodeDynamicLong(p + at));
    at += n;
    return true;
}

int32_t iUnfold(uint32_t u) { return (u & 1) ? -static_cast<int32_t>(u >> 1) - 1 : static_cast<int32_t>(u >> 1); }

bool bFold(int64_t v, uint32_t& u) {
    const int64_t f = v >= 0 ? 2 * v : -2 * v - 1;
    if (f > kDynamicLongMax) return false;
    u = static_cast<uint32_t>(f);
    return true;
}

bool bPut(uint32_t u, uint8_t* pOut, int32_t& at) {
    if (!vEncodeDynamicLong(u, pOut + at)) return false;
    at += iDynamicLongSize(pOut[at]);
    return true;
}

bool bPutValue(int32_t v, uint8_t* pOut, int32_t& at) { return v >= 0 && bPut(static_cast<uint32_t>(v), pOut, at); }

}  // namespace

bool C_MisCompressedReader::bRead(const uint8_t* p, int32_t iLength, T_MisCompressedRecord& t) const {
    t = T_MisCompressedRecord{};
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
        const bool bDifference = s_aBit[i] == MCR_BID || s_aBit[i] == MCR_ASK;
        *apValue[i] = bDifference ? static_cast<int32_t>(static_cast<int64_t>(t.iPrice) + iUnfold(u))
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
    }
    return at == iLength;
}

int32_t iWriteMisCompressedRecord(const T_MisCompressedRecord& t, uint8_t* pOut) {
    if (!pOut) return 0;
    uint16_t wStatus = static_cast<uint16_t>(t.wStatus & 0x41FF);
    static constexpr uint16_t s_aBit[5] = {MCR_VOLUME, MCR_BID, MCR_ASK, MCR_BID_VOLUME, MCR_ASK_VOLUME};
    for (int32_t i = 0; i < 5; ++i)
        if (t.bHas(s_aBit[i])) wStatus = static_cast<uint16_t>(wStatus | 0x200 << i);
    int32_t iPairs = 0;
    for (int32_t i = 0; i < MT_COUNT; ++i)
        if (t.bHas(static_cast<uint16_t>(MCR_TOTAL0 << i))) ++iPairs;
    if (iPairs) wStatus |= kMisPairsFollow;
    std::memcpy(pOut, &t.iTime, 4);
    pOut[4] = static_cast<uint8_t>(wStatus);
    pOut[5] = static_cast<uint8_t>(wStatus >> 8);
    int32_t at = 6;
    if (t.dwSequence > kDynamicLongMax || !bPut(t.dwSequence, pOut, at) || !bPutValue(t.iPrice, pOut, at)) return 0;
    const int32_t aiValue[5] = {t.iVolume, t.iBid, t.iAsk, t.iBidVolume, t.iAskVolume};
    for (int32_t i = 0; i < 5; ++i) {
        if (!t.bHas(s_aBit[i])) continue;
        if (s_aBit[i] == MCR_BID || s_aBit[i] == MCR_ASK) {
            uint32_t u;
            if (!bFold(static_cast<int64_t>(aiValue[i]) - t.iPrice, u) || !bPut(u, pOut, at)) return 0;
        } else if (!bPutValue(aiValue[i], pOut, at)) {
            return 0;
        }
    }
    if (iPairs) {
        pOut[at++] = static_cast<uint8_t>(iPairs);
        for (int32_t i = 0; i < MT_COUNT; ++i) {
            if (!t.bHas(static_cast<uint16_t>(MCR_TOTAL0 << i))) continue;
            pOut[at++] = static_cast<uint8_t>(i);
            if (!bPutValue(t.aiTotals[static_cast<size_t>(i)], pOut, at)) return 0;
        }
    }
    return at;
}
