#include "decode/Best5Packer.h"

#include <bit>
#include <cstring>

namespace {

// The wire's integers are little-endian, as this machine's.
static_assert(std::endian::native == std::endian::little);

// Compact integers of a packet, never read past its end. The reader walks
// a pointer: each integer's place hangs on the one before it, and a pointer
// step is the shortest such chain.
class C_CompactReader {
public:
    C_CompactReader(const uint8_t* pData, int32_t iLength, int32_t iPos)
        : m_p(pData + (iPos < iLength ? iPos : iLength)), m_pEnd(pData + iLength) {}
    // The integer decoded in place (the stored form's, as iDecodeDynamicLong
    // reads it): a book is a score of them, read one after the other.
    bool bRead(int64_t& llValue) {
        const uint8_t* p = m_p;
        // Four bytes after the first are inside the packet: one load and a
        // mask by the width, without a branch on it (the widths of a book's
        // integers change from one to the next, and a missed branch costs
        // more than the whole integer).
        if (m_pEnd - p >= 5) {
            const uint32_t first = p[0];
            const uint32_t shift = (first >> 6) * 8;
            uint32_t rest;
            std::memcpy(&rest, p + 1, 4);
            const uint32_t mask = (uint32_t(1) << shift) - 1;
            llValue = static_cast<int32_t>((first & 0x3Fu) << shift | (rest & mask));
            m_p = p + 1 + (first >> 6);
            return true;
        }
        if (m_p >= m_pEnd) return false;
        const int32_t extra = p[0] >> 6;
        if (m_pEnd - p <= extra) return false;
        uint32_t v = p[0] & 0x3Fu;
        switch (extra) {
        case 0: break;
        case 1: v = v << 8 | p[1]; break;
        case 2: v = v << 16 | p[1] | uint32_t(p[2]) << 8; break;
        default: v = v << 24 | p[1] | uint32_t(p[2]) << 8 | uint32_t(p[3]) << 16; break;
        }
        llValue = static_cast<int32_t>(v);
        m_p = p + 1 + extra;
        return true;
    }

    // Two integers one after the other (a level's step pair, a side's
    // base). With eight bytes left both come out of one load, and the
    // place of the second is found in a register: the chain from one
    // level's first byte to the next level's is one load, not two.
    [[gnu::always_inline]] bool bReadPair(int64_t& llFirst, int64_t& llSecond) {
        const uint8_t* p = m_p;
        if (m_pEnd - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            const uint32_t e0 = uint32_t(w >> 6) & 3, s0 = e0 * 8;
            llFirst = static_cast<int32_t>((uint32_t(w) & 0x3Fu) << s0 | (uint32_t(w >> 8) & ((uint32_t(1) << s0) - 1)));
            const uint64_t w1 = w >> (s0 + 8);
            const uint32_t e1 = uint32_t(w1 >> 6) & 3, s1 = e1 * 8;
            llSecond = static_cast<int32_t>((uint32_t(w1) & 0x3Fu) << s1 | (uint32_t(w1 >> 8) & ((uint32_t(1) << s1) - 1)));
            m_p = p + 2 + e0 + e1;
            return true;
        }
        return bRead(llFirst) && bRead(llSecond);
    }

    // Steps over iPairs pairs by their widths alone, failing where
    // bReadPair would: with eight bytes left a pair's widths come out of
    // one load. An integer that ends past the packet leaves the pointer past
    // its end, where the next step or the last check stops.
    bool bSkipPairs(int32_t iPairs) {
        const uint8_t* p = m_p;
        int32_t i = 0;
        for (; i < iPairs && m_pEnd - p >= 8; ++i) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            const uint32_t e0 = uint32_t(w >> 6) & 3;
            p += 2 + e0 + (uint32_t(w >> (8 * e0 + 14)) & 3);
        }
        for (int32_t n = 2 * (iPairs - i); n > 0; --n) {
            if (p >= m_pEnd) return false;
            p += 1 + (p[0] >> 6);
        }
        if (p > m_pEnd) return false;
        m_p = p;
        return true;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_pEnd;
};

int32_t iMultiplier(int32_t iCode) {
    static const int32_t k[4] = {1, 2, 5, 10};
    return k[iCode & 3];
}

struct T_Scale {
    bool bVolumeTimesTen;
    int32_t iPrice;
    int32_t iVolume;
    int64_t llDivisor;
};

T_Scale tScale(uint8_t byScale, int32_t iCommodityDecimals, int32_t iPacketDecimals) {
    T_Scale s{(byScale & 0x08) != 0, iMultiplier(byScale >> 4), iMultiplier(byScale >> 6), 1};
    int32_t shift = iPacketDecimals - iCommodityDecimals;
    if (shift < 0) shift = -shift;
    for (int32_t i = 0; i < shift && i < 9; ++i) s.llDivisor *= 10;
    return s;
}

// A level's price and volume from its step pair.
inline void vLevel(int64_t p, int64_t q, int64_t llPrice, int64_t llVolume, int64_t llDivisor, int64_t base,
                   int64_t baseVolume, int32_t& iPrice, int32_t& iVolume) {
    int64_t price = p * llPrice + base;
    // The market-order price is a marker, not a price; most books need
    // no rescaling, and a division costs more than the rest of a level.
    if (llDivisor != 1 && price != kBest5MarketPrice) price /= llDivisor;
    iPrice = static_cast<int32_t>(price);
    iVolume = static_cast<int32_t>(q * llVolume + baseVolume);
}

// One side: a base price and volume, then a step pair per level.
bool bSide(C_CompactReader& rReader, int32_t iLevels, const T_Scale& s, void* pPairs, bool bReadBase,
           int64_t& llBase, int64_t& llBaseVolume) {
    // A local reader and local scale stay in registers: the pairs' stores
    // could otherwise alias them, and every read would go through memory.
    C_CompactReader r = rReader;
    const int64_t llPrice = s.iPrice, llVolume = s.iVolume, llDivisor = s.llDivisor;
    int64_t base = llBase, baseVolume = llBaseVolume;
    if (bReadBase) {
        if (!r.bReadPair(base, baseVolume)) return false;
        if (s.bVolumeTimesTen) baseVolume *= 10;
    }
    for (int32_t i = 0; i < iLevels; ++i) {
        int64_t p, q;
        if (!r.bReadPair(p, q)) return false;
        int32_t pair[2];
        vLevel(p, q, llPrice, llVolume, llDivisor, base, baseVolume, pair[0], pair[1]);
        // The pairs sit in a packed record, one byte off alignment: copy, never store through an int pointer.
        std::memcpy(static_cast<uint8_t*>(pPairs) + 8 * i, pair, sizeof pair);
    }
    rReader = r;
    llBase = base;
    llBaseVolume = baseVolume;
    return true;
}

}  // namespace

bool L_Best5_Packer::bUnpack(T_Best5Book& tDest, const uint8_t* pData, int32_t iLength, int32_t iCommodityDecimals,
                             int32_t iPacketDecimals) {
    if (!pData || iLength < 2) return false;
    // The pairs are decoded into an aligned array (zeroed by a few vector
    // stores) and the book is written only when whole.
    int32_t aiPairs[2 * kBest5MaxPairs] = {};
    int32_t bids = 0, asks = 0;
    const int32_t form = pData[0] & 3;
    if (form == 3) {
        bids = pData[0] >> 2 & 7;
        asks = pData[0] >> 5 & 7;
        if (!bBest5CountsFit(bids, asks)) return false;
        T_Scale s = tScale(pData[1], iCommodityDecimals, iPacketDecimals);
        C_CompactReader r(pData, iLength, 2);
        int64_t base = 0, volume = 0;
        if (!bSide(r, bids, s, aiPairs, true, base, volume) ||
            !bSide(r, asks, s, aiPairs + 2 * bids, false, base, volume))
            return false;
    } else if (form == 1) {
        bids = pData[1] & 7;
        if (iLength < kBest5HalfSize + 2) return false;
        const uint8_t* ask = pData + kBest5HalfSize;
        if ((ask[0] & 3) != 2) return false;
        asks = ask[1];
        if (!bBest5CountsFit(bids, asks)) return false;
        T_Scale s = tScale(pData[1], iCommodityDecimals, iPacketDecimals);
        int64_t base = 0, volume = 0;
        C_CompactReader rb(pData, kBest5HalfSize, 2);
        if (!bSide(rb, bids, s, aiPairs, true, base, volume)) return false;
        int32_t askLength = iLength - kBest5HalfSize;
        if (askLength > kBest5HalfSize) askLength = kBest5HalfSize;
        C_CompactReader ra(ask, askLength, 2);
        if (!bSide(ra, asks, s, aiPairs + 2 * bids, true, base, volume)) return false;
    } else {
        return false;
    }
    tDest.byFlags = static_cast<uint8_t>(kBest5Changed | bids << 1 | asks << 5);
    static_assert(sizeof aiPairs == sizeof tDest.aiPair);
    std::memcpy(tDest.aiPair, aiPairs, sizeof aiPairs);
    return true;
}

bool L_Best5_Packer::bCheckWhole(const uint8_t* pData, int32_t iLength, int32_t iCommodityDecimals,
                                 int32_t iPacketDecimals, int32_t (&aiBest)[4]) {
    if (!pData || iLength < 2 || (pData[0] & 3) != 3) return false;
    const int32_t bids = pData[0] >> 2 & 7, asks = pData[0] >> 5 & 7;
    if (!bBest5CountsFit(bids, asks)) return false;
    const T_Scale s = tScale(pData[1], iCommodityDecimals, iPacketDecimals);
    C_CompactReader r(pData, iLength, 2);
    int64_t base = 0, baseVolume = 0, p = 0, q = 0;
    if (!r.bReadPair(base, baseVolume)) return false;
    if (s.bVolumeTimesTen) baseVolume *= 10;
    int32_t best[4] = {};
    if (bids > 0) {
        if (!r.bReadPair(p, q)) return false;
        vLevel(p, q, s.iPrice, s.iVolume, s.llDivisor, base, baseVolume, best[0], best[1]);
        if (!r.bSkipPairs(bids - 1)) return false;
    }
    if (asks > 0) {
        if (!r.bReadPair(p, q)) return false;
        vLevel(p, q, s.iPrice, s.iVolume, s.llDivisor, base, baseVolume, best[2], best[3]);
        if (!r.bSkipPairs(asks - 1)) return false;
    }
    std::memcpy(aiBest, best, sizeof best);
    return true;
}

bool L_Best5_Packer::bGetBestPrices(const T_Best5Book& tBook, int32_t (&aiOut)[4]) {
    const int32_t bids = iBest5BidLevels(tBook), asks = iBest5AskLevels(tBook);
    aiOut[0] = bids > 0 ? tBook.aiPair[0] : 0;
    aiOut[1] = bids > 0 ? tBook.aiPair[1] : 0;
    aiOut[2] = asks > 0 && bids + asks <= 10 ? tBook.aiPair[2 * bids] : 0;
    aiOut[3] = asks > 0 && bids + asks <= 10 ? tBook.aiPair[2 * bids + 1] : 0;
    return bids > 0 || asks > 0;
}

bool L_Best5_Packer::bUnpackHalves(T_Best5Record& tDest, uint16_t wClass, uint16_t wCode, int32_t iCommodityDecimals,
                                   int32_t iPacketDecimals, const uint8_t* pData, int32_t iLength,
                                   int32_t (*paiBest)[4]) {
    if (!pData || iLength < 2) return false;
    bool decoded = false;
    switch (pData[0] & 3) {
    case 3:
        decoded = bUnpack(tDest.tBook, pData, iLength, iCommodityDecimals, iPacketDecimals);
        break;
    case 1: {
        // The half is checked against its own length now; joined with its
        // ask half it lies in a zero-padded buffer.
        int32_t bids = iLength >= 2 ? (pData[1] & 7) : 0;
        T_Scale s = tScale(pData[1], 0, 0);
        C_CompactReader r(pData, iLength < kBest5HalfSize ? iLength : kBest5HalfSize, 2);
        int32_t pairs[2 * 7];
        int64_t base = 0, volume = 0;
        m_bPending = false;
        if (bids > kBest5MaxLevels || !bSide(r, bids, s, pairs, true, base, volume)) return false;
        m_bPending = true;
        m_wClass = wClass;
        m_wCode = wCode;
        std::memset(m_abyHalves, 0, sizeof m_abyHalves);
        std::memcpy(m_abyHalves, pData, static_cast<size_t>(iLength < kBest5HalfSize ? iLength : kBest5HalfSize));
        return false;
    }
    case 2: {
        // An ask half belongs to the bid half of its own commodity only.
        if (!m_bPending || wClass != m_wClass || wCode != m_wCode) return false;
        int32_t n = iLength < kBest5HalfSize ? iLength : kBest5HalfSize;
        std::memset(m_abyHalves + kBest5HalfSize, 0, kBest5HalfSize);
        std::memcpy(m_abyHalves + kBest5HalfSize, pData, static_cast<size_t>(n));
        decoded = bUnpack(tDest.tBook, m_abyHalves, kBest5HalfSize + n, iCommodityDecimals, iPacketDecimals);
        break;
    }
    default:
        return false;
    }
    if (!decoded) return false;
    tDest.wCode = wCode;
    if (paiBest) bGetBestPrices(tDest.tBook, *paiBest);
    return true;
}
