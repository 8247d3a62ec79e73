#pragma once
// The packed order book of the quote server (compact integers, one whole
// book or a bid half and an ask half) and its fixed 81-byte unpacked form.
#include <cstdint>

#pragma pack(push, 1)
// bit 0 bids present, bits 1-3 bid levels, bit 4 asks present, bits 5-7 ask
// levels; then the bid pairs, then the ask pairs (price, volume).
struct T_Best5Book {
    uint8_t byFlags;
    int32_t aiPair[20];
};
static_assert(sizeof(T_Best5Book) == 81);

struct T_Best5Record {
    uint16_t wCode;
    T_Best5Book tBook;
};
static_assert(sizeof(T_Best5Record) == 83);
#pragma pack(pop)

// Writers set both presence bits; readers clear them when they take a book.
constexpr uint8_t kBest5Changed = 0x11;
// The counts are three bits a side, so a side holds up to seven levels;
// the book holds ten pairs in all (six bids with four asks is a book).
constexpr int32_t kBest5MaxLevels = 7;
constexpr int32_t kBest5MaxPairs = 10;
inline bool bBest5CountsFit(int32_t iBids, int32_t iAsks) {
    return iBids >= 0 && iAsks >= 0 && iBids <= kBest5MaxLevels && iAsks <= kBest5MaxLevels &&
           iBids + iAsks <= kBest5MaxPairs;
}
constexpr int32_t kBest5HalfSize = 79;
constexpr int32_t kBest5MarketPrice = 999999;

// Prices and volumes of a book's levels.
inline int32_t iBest5BidLevels(const T_Best5Book& b) { return b.byFlags >> 1 & 7; }
inline int32_t iBest5AskLevels(const T_Best5Book& b) { return b.byFlags >> 5 & 7; }

class L_Best5_Packer {
public:
    L_Best5_Packer() = default;
    virtual ~L_Best5_Packer() = default;

    // A whole book (form 3), or a bid half at 0 joined with its ask half at
    // 79 (form 1, iLength up to 158). The book is written only when the
    // packet decodes completely: at most seven levels a side and ten in
    // all, every compact integer inside iLength.
    static bool bUnpack(T_Best5Book& tDest, const uint8_t* pData, int32_t iLength, int32_t iCommodityDecimals,
                        int32_t iPacketDecimals);
    // A whole book (form 3) checked as bUnpack checks it, with only its
    // first levels read: true exactly when bUnpack would take it, aiBest
    // then what bGetBestPrices gives of the book bUnpack makes.
    static bool bCheckWhole(const uint8_t* pData, int32_t iLength, int32_t iCommodityDecimals,
                            int32_t iPacketDecimals, int32_t (&aiBest)[4]);
    // First bid price and volume, first ask price and volume; zeros for a
    // side without levels. True when either side is present.
    static bool bGetBestPrices(const T_Best5Book& tBook, int32_t (&aiOut)[4]);
    // Packet decimals from a row's price format byte.
    static int32_t iPacketDecimals(uint8_t byFormat) { return (byFormat & 8) ? (byFormat & 7) : 2; }

    // Form 3 decodes at once; a bid half is kept and answers false; an ask
    // half decodes joined with the kept bid half of the same class and code.
    bool bUnpackHalves(T_Best5Record& tDest, uint16_t wClass, uint16_t wCode, int32_t iCommodityDecimals,
                       int32_t iPacketDecimals, const uint8_t* pData, int32_t iLength, int32_t (*paiBest)[4] = nullptr);

private:
    bool m_bPending = false;
    uint16_t m_wClass = 0;
    uint16_t m_wCode = 0;
    uint8_t m_abyHalves[2 * kBest5HalfSize] = {};
};
