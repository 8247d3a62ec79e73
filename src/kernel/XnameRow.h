#pragma once
// The 389-byte current-status row of the stock-market kernels: bytes 0-59
// identify the commodity, bytes 60-388 hold the day's data. Little-endian;
// prices and volumes are signed 32-bit unless noted.
#include "foundation/LittleEndian.h"

#include <cstdint>

namespace N_XnameRow {

constexpr int32_t kRowSize = 389;
constexpr int32_t kIdentitySize = 60;
constexpr int32_t kDataSize = kRowSize - kIdentitySize;  // 329

enum E_Offset : int32_t {
    kCode = 0,                  // 10 bytes, terminated: 代碼
    kSecondCode = 10,           // 10 bytes: 輸入碼
    kCodeWord = 20,             // u16
    kClassWord = 22,            // u16; 20-23 read together: the 32-bit row key
    kKindByte = 24,             // byte of the name packet P-S
    kLastTickTime = 26,         // time of the last tick of packet P-V
    kPriceFormat = 30,          // byte: bit 3 set, bits 0-2 are the decimals; clear, two decimals
    kLinks = 31,                // 8 bytes of memory-only links: always zero here
    kName = 39,                 // 21 bytes: 名稱
    kTickCount = 60,            // u16, capped at 65500
    kYesterdayVolume = 62,      // 昨收量
    kReference = 66,            // 參考價
    kLimitUp = 70,              // 漲停價
    kLimitDown = 74,            // 跌停價
    kOpen = 78,                 // 開盤價
    kHigh = 82,                 // 最高價
    kLow = 86,                  // 最低價
    kBid = 90,                  // 委買價一
    kAsk = 94,                  // 委賣價一
    kLast = 98,                 // 成交價
    kTotalVolume = 102,         // 總成交量
    kTickVolume = 106,          // 現成交量
    kInnerVolume = 110,         // 內盤量: volume traded at the bid
    kOuterVolume = 114,         // 外盤量: volume traded at the ask
    kLimitUpBoard = 118,        // 漲停板量: bid volume while the best bid is at the limit-up price
    kLimitDownBoard = 122,      // 跌停板量: ask volume while the best ask is at the limit-down price
    kFixedVolume = 126,         // 定盤量
    kYesterdayFixedVolume = 130,  // 昨定盤量
    kTickSide = 134,            // byte: side of the last tick, kSideBid, kSideAsk or kSideNone
    kBidVolume = 138,           // 委買量一
    kAskVolume = 142,           // 委賣量一
    kPacket6Byte = 146,         // byte 3 of packet "6" in class-0 and class-5 rows
    kTradeKind = 147,           // byte: kind of the last trade of the public packets
    kTradeValue = 269,          // 4 bytes of the public trade packets
    kPacket6Status = 273,       // byte: status byte of packet "6"; bits 0-1 both set also set kStateFlag
    kStateFlag = 293,           // byte: set by packet "6" and by the trial-match flags
    kSequence = 295,            // tick sequence counter (uncapped twin of kTickCount)
    kLastTime = 299,            // u16: time of the last tick
    kTrialValue = 301,          // value of packet D-}
    kTrialFlags = 305,          // byte: 試撮 trial-match flags (bits 1-3; bit 3: trial values present)
    kTrialPrice = 306,          // trial-match price
    kTrialVolume = 310,         // trial-match volume (a float when written by packet D-})
    kTrialFlag2 = 314,          // byte: set by trial-match flag bit 2
    kNewHigh = 315,             // 創今高: the price that made a new high, else 0
    kNewLow = 319,              // 破今低
    kSeenLast = 323,            // last price seen by the tick packets (to reset the markers)
    kEstimate = 327,            // 預估量
    kBreadthWord18 = 331,       // u16
    kBreadthWord14 = 333,       // u16
    kPrevReferenceVolume = 335, // 前參考量
    kShortSale = 340,           // 16 bytes: four values of packet 0x97
    kAmount = 357,              // 8 bytes: 金額, two 32-bit words
    kLargeOut = 365,            // 大單外盤; the six volumes of packets 0x99 and 0x9A, in this order
    kMediumOut = 369,           // 中單外盤
    kSmallOut = 373,            // 小單外盤
    kLargeIn = 377,             // 大單內盤
    kMediumIn = 381,            // 中單內盤
    kSmallIn = 385,             // 小單內盤
};
static_assert(kSmallIn + 4 == kRowSize);
static_assert(kIdentitySize == kTickCount);

// The values of kTickSide.
constexpr uint8_t kSideBid = 11, kSideAsk = 12, kSideNone = 15;

inline uint32_t uKey(uint16_t wClass, uint16_t wCode) { return static_cast<uint32_t>(wClass) << 16 | wCode; }

// A field of the row by its offset.
inline int32_t iGet32(const uint8_t* pRow, int32_t iOffset) { return N_LittleEndian::i32(pRow, iOffset); }
inline void vSet32(uint8_t* pRow, int32_t iOffset, int32_t v) { N_LittleEndian::vPutI32(pRow, iOffset, v); }
inline uint16_t wGet16(const uint8_t* pRow, int32_t iOffset) { return N_LittleEndian::u16(pRow, iOffset); }
inline void vSet16(uint8_t* pRow, int32_t iOffset, uint16_t v) { N_LittleEndian::vPut16(pRow, iOffset, v); }
inline uint32_t uRowKey(const uint8_t* pRow) { return N_LittleEndian::u32(pRow, kCodeWord); }
inline uint16_t wRowClass(const uint8_t* pRow) { return wGet16(pRow, kClassWord); }
// Bit 3 set: bits 0-2 are the price decimals; clear: two decimals.
inline uint8_t byPriceFormat(const uint8_t* pRow) { return pRow[kPriceFormat]; }

// Offset of the best-five block (code word, then the 81-byte book) of a
// class, or -1 for classes without one.
int32_t iBest5Offset(uint16_t wClass);

}  // namespace N_XnameRow

// Resets the trading-day fields of a row for a new day. When the market
// traded on the day that ends, its total volume, last price and fixed-price
// volume become yesterday's volume, the reference and yesterday's
// fixed-price volume; otherwise those three stay as they are.
void vResetRowDayFields(uint8_t* pRow, bool bMarketHadVolume);
