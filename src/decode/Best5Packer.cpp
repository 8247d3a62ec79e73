#include "decode/Best5Packer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The wire's integers are little-endian, as this machine's.
static_assert(std::endian::native == std::endian::little);

// A book's bytes in a zero-padded copy: its integers are read with plain
// loads and no check of the end per integer. A side walks forward
// only, at most four bytes an integer, so an integer that runs past the
// packet's end leaves the walk past it (over zeros, one byte each), and one
// look at the end decides the whole book: that is exactly when every
// integer lay inside the packet.
class C_PaddedBook {
public:
    // At most the book's head and 22 integers of four bytes are walked; an
    // integer's read takes the four bytes after its first, a skipped pair's
    // the eight from its first.
    static constexpr int32_t kSpan = 2 + 2 * (kBest5MaxPairs + 1) * 4;

    C_PaddedBook(const uint8_t* pData, int32_t iLength) : m_iLength(iLength) {
        std::memset(m_aby, 0, sizeof m_aby);
        std::memcpy(m_aby, pData, static_cast<size_t>(iLength < kSpan ? iLength : kSpan));
    }
    const uint8_t* pAt(int32_t iPos) const { return m_aby + iPos; }
    // True when the walk ended inside the packet.
    bool bInside(const uint8_t* p) const { return p - m_aby <= m_iLength; }

private:
    alignas(16) uint8_t m_aby[96];
    static_assert(sizeof m_aby >= kSpan + 6);
    int32_t m_iLength;
};

// An integer's high part moved over its low bytes, and the mask of the low
// bytes, by the count of the low bytes.
constexpr uint32_t kHighScale[4] = {1, 1u << 8, 1u << 16, 1u << 24};
constexpr uint32_t kLowMask[4] = {0, 0xFF, 0xFFFF, 0xFFFFFF};

// The integer at p (the stored form's, as iDecodeDynamicLong reads it): the
// top two bits of its first byte count the low bytes after it, its low six
// bits are the high part. A multiply and two small tables instead of
// shifts by a variable count; the pointer moves past it.
[[gnu::always_inline]] inline const uint8_t* pInteger(const uint8_t* p, int64_t& llValue) {
    const uint32_t first = p[0], extra = first >> 6;
    uint32_t low;
    std::memcpy(&low, p + 1, 4);
    llValue = (first & 0x3Fu) * kHighScale[extra] | (low & kLowMask[extra]);
    return p + 1 + extra;
}

// Two integers one after the other (a level's step pair, a side's base).
[[gnu::always_inline]] inline const uint8_t* pPair(const uint8_t* p, int64_t& llFirst, int64_t& llSecond) {
    return pInteger(pInteger(p, llFirst), llSecond);
}

// Steps over iPairs pairs by their widths alone: a pair's two widths come
// out of one 8-byte load (a pair takes at most eight bytes).
inline const uint8_t* pSkipPairs(const uint8_t* p, int32_t iPairs) {
    for (int32_t i = 0; i < iPairs; ++i) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        const uint32_t e0 = uint32_t(w >> 6) & 3;
        p += 2 + e0 + (uint32_t(w >> (8 * e0 + 14)) & 3);
    }
    return p;
}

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
    static constexpr int64_t kPowers[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    int32_t shift = iPacketDecimals - iCommodityDecimals;
    if (shift < 0) shift = -shift;
    s.llDivisor = kPowers[shift < 9 ? shift : 9];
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

// Levels, each a step pair over the base, into aligned pairs; the pointer
// moves past them. Most books need no rescaling: the loop is chosen once,
// not the division's test made at every level.
[[gnu::always_inline]] inline const uint8_t* pSide(const uint8_t* p, int32_t iLevels, const T_Scale& s, int64_t base,
                                                   int64_t baseVolume, int32_t* pPairs) {
    const int64_t llPrice = s.iPrice, llVolume = s.iVolume, llDivisor = s.llDivisor;
    int64_t q, v;
    if (llDivisor == 1) {
        for (int32_t i = 0; i < iLevels; ++i) {
            p = pPair(p, q, v);
            vLevel(q, v, llPrice, llVolume, 1, base, baseVolume, pPairs[2 * i], pPairs[2 * i + 1]);
        }
    } else {
        for (int32_t i = 0; i < iLevels; ++i) {
            p = pPair(p, q, v);
            vLevel(q, v, llPrice, llVolume, llDivisor, base, baseVolume, pPairs[2 * i], pPairs[2 * i + 1]);
        }
    }
    return p;
}

// A side's base price and volume.
inline const uint8_t* pBase(const uint8_t* p, const T_Scale& s, int64_t& base, int64_t& baseVolume) {
    p = pPair(p, base, baseVolume);
    if (s.bVolumeTimesTen) baseVolume *= 10;
    return p;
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
        const T_Scale s = tScale(pData[1], iCommodityDecimals, iPacketDecimals);
        const C_PaddedBook book(pData, iLength);
        int64_t base, volume;
        const uint8_t* p = pBase(book.pAt(2), s, base, volume);
        // Both sides step over the one base: their levels are one run.
        if (!book.bInside(pSide(p, bids + asks, s, base, volume, aiPairs))) return false;
    } else if (form == 1) {
        bids = pData[1] & 7;
        if (iLength < kBest5HalfSize + 2) return false;
        const uint8_t* ask = pData + kBest5HalfSize;
        if ((ask[0] & 3) != 2) return false;
        asks = ask[1];
        if (!bBest5CountsFit(bids, asks)) return false;
        const T_Scale s = tScale(pData[1], iCommodityDecimals, iPacketDecimals);
        int64_t base, volume;
        const C_PaddedBook bidHalf(pData, kBest5HalfSize);
        const uint8_t* p = pBase(bidHalf.pAt(2), s, base, volume);
        if (!bidHalf.bInside(pSide(p, bids, s, base, volume, aiPairs))) return false;
        const C_PaddedBook askHalf(ask, std::min(iLength - kBest5HalfSize, kBest5HalfSize));
        p = pBase(askHalf.pAt(2), s, base, volume);
        if (!askHalf.bInside(pSide(p, asks, s, base, volume, aiPairs + 2 * bids))) return false;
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
    const C_PaddedBook book(pData, iLength);
    int64_t base, baseVolume;
    const uint8_t* p = pBase(book.pAt(2), s, base, baseVolume);
    int32_t best[4] = {};
    if (bids > 0) p = pSkipPairs(pSide(p, 1, s, base, baseVolume, best), bids - 1);
    if (asks > 0) p = pSkipPairs(pSide(p, 1, s, base, baseVolume, best + 2), asks - 1);
    if (!book.bInside(p)) return false;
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
        const int32_t bids = pData[1] & 7;
        const T_Scale s = tScale(pData[1], 0, 0);
        const C_PaddedBook half(pData, iLength < kBest5HalfSize ? iLength : kBest5HalfSize);
        int32_t pairs[2 * kBest5MaxLevels];
        int64_t base, volume;
        m_bPending = false;
        const uint8_t* p = pBase(half.pAt(2), s, base, volume);
        if (!half.bInside(pSide(p, bids, s, base, volume, pairs))) return false;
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
