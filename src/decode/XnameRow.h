#pragma once
// The 389-byte current-status row of the stock-market kernels: bytes 0-59
// identify the commodity, bytes 60-388 hold the day's data. Little-endian;
// prices and volumes are signed 32-bit unless noted.
#include <cstdint>
#include <cstring>

namespace N_XnameRow {

constexpr int32_t kRowSize = 389;
constexpr int32_t kIdentitySize = 60;
constexpr int32_t kDataSize = kRowSize - kIdentitySize;  // 329

enum E_Offset : int32_t {
    kCode = 0,         // 10 bytes, terminated
    kSecondCode = 10,  // 10 bytes
    kCodeWord = 20,
    kClassWord = 22,   // 20-23 read together: the 32-bit row key
    kKindByte = 24,
    kLastTickTime = 26,
    kPriceFormat = 30,
    kLinks = 31,       // 8 bytes of memory-only links: always zero here
    kName = 39,        // 21 bytes
    kTickCount = 60,   // u16, capped at 65500
    kYesterdayVolume = 62,
    kReference = 66,
    kLimitUp = 70,
    kLimitDown = 74,
    kOpen = 78,
    kHigh = 82,
    kLow = 86,
    kBid = 90,
    kAsk = 94,
    kLast = 98,
    kTotalVolume = 102,
    kTickVolume = 106,
    kFixedVolume = 126,
    kYesterdayFixedVolume = 130,
    kSequence = 295,
    kBreadthWord18 = 331,  // u16
    kBreadthWord14 = 333,  // u16
    kPrevReferenceVolume = 335,
};

inline uint32_t uKey(uint16_t wClass, uint16_t wCode) { return static_cast<uint32_t>(wClass) << 16 | wCode; }

inline int32_t iGet32(const uint8_t* pRow, int32_t iOffset) {
    int32_t v;
    std::memcpy(&v, pRow + iOffset, 4);
    return v;
}
inline void vSet32(uint8_t* pRow, int32_t iOffset, int32_t v) { std::memcpy(pRow + iOffset, &v, 4); }
inline uint16_t wGet16(const uint8_t* pRow, int32_t iOffset) {
    uint16_t v;
    std::memcpy(&v, pRow + iOffset, 2);
    return v;
}
inline void vSet16(uint8_t* pRow, int32_t iOffset, uint16_t v) { std::memcpy(pRow + iOffset, &v, 2); }
inline uint32_t uRowKey(const uint8_t* pRow) {
    uint32_t v;
    std::memcpy(&v, pRow + kCodeWord, 4);
    return v;
}
inline uint16_t wRowClass(const uint8_t* pRow) { return wGet16(pRow, kClassWord); }

// Offset of the best-five block (code word, then the 81-byte book) of a
// class, or -1 for classes without one.
int32_t iBest5Offset(uint16_t wClass);

}  // namespace N_XnameRow

// Resets the trading-day fields of a row for a new day. When the market
// traded on the day that ends, its total volume, last price and fixed-price
// volume become yesterday's volume, the reference and yesterday's
// fixed-price volume; otherwise those three stay as they are.
void vResetRowDayFields(uint8_t* pRow, bool bMarketHadVolume);
