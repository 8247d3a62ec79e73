#pragma once
// The emerging-stock row (class 112): the 389-byte row of the name-table
// store and of "CUR_OCS.DAT", whose data area the emerging-stock packets
// use in their own way. Bytes 0-59 identify the commodity as in every
// 389-byte row (kernel/XnameRow.h). Little-endian; prices and volumes are
// signed 32-bit unless noted.
#include "foundation/LittleEndian.h"

#include <cstdint>

namespace N_EmergingRow {

constexpr int32_t kRowSize = 389;
constexpr uint16_t kEmergingClass = 112;

enum E_Offset : int32_t {
    kCode = 0,                // 10 bytes, zero-terminated
    kShortName = 10,          // 10 bytes
    kCodeWord = 20,           // u16
    kKindWord = 22,           // u16, 112
    kFullName = 39,           // 21 bytes
    kTickCount = 60,          // u16, capped at 65500
    kStateValue = 62,         // the value of the state packet p-C
    kAverage = 66,            // today's average price
    kYesterdayAverage = 70,   // yesterday's average price: the reference price
    kHigh = 74,
    kLow = 78,
    kBid = 82,                // best bid price
    kAsk = 86,                // best ask price
    kLast = 90,               // last price
    kTickVolume = 94,         // last volume
    kBidVolume = 98,          // best bid volume
    kAskVolume = 102,         // best ask volume
    kAmount = 106,            // total amount
    kTotalVolume = 110,
    kTrades = 114,            // number of trades
    kShares = 118,            // 股票數量
    kTradeTime = 122,         // u16: time of the last trade; the trade packets keep their last sequence here
    kStatusDate = 124,        // u16, packed date
    kPreviousDate = 126,      // u16, packed date
    kTradingState = 130,      // byte
    kOpen = 135,              // first price of the day
    kLevels = 142,            // levels 2-5, 16 bytes each: bid, ask, bid volume, ask volume
    kSequence = 295,          // u32 tick sequence (uncapped twin of kTickCount)
};

constexpr int32_t kLevelSize = 16;
constexpr int32_t kLevelsEnd = kLevels + 4 * kLevelSize;
static_assert(kOpen + 4 <= kLevels);
static_assert(kLevelsEnd <= kSequence);
static_assert(kSequence + 4 <= kRowSize);

// A packed date: the day in its low byte, the month in bits 8-11, a year
// figure in bits 12-15.
inline uint8_t byPackedDay(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
inline uint8_t byPackedMonth(uint16_t w) { return static_cast<uint8_t>(w >> 8 & 0xF); }

inline int32_t iField(const uint8_t* pRow, E_Offset e) { return N_LittleEndian::i32(pRow, e); }
inline uint16_t wField(const uint8_t* pRow, E_Offset e) { return N_LittleEndian::u16(pRow, e); }
// Offsets of book level iLevel (2-5).
constexpr int32_t iLevelBidAt(int iLevel) { return kLevels + kLevelSize * (iLevel - 2); }
constexpr int32_t iLevelAskAt(int iLevel) { return iLevelBidAt(iLevel) + 4; }
constexpr int32_t iLevelBidVolumeAt(int iLevel) { return iLevelBidAt(iLevel) + 8; }
constexpr int32_t iLevelAskVolumeAt(int iLevel) { return iLevelBidAt(iLevel) + 12; }
// The price or volume at book level iLevel, 1-5 (level 1 is the best bid or ask).
inline int32_t iBid(const uint8_t* pRow, int iLevel) {
    return N_LittleEndian::i32(pRow, iLevel == 1 ? int32_t{kBid} : iLevelBidAt(iLevel));
}
inline int32_t iAsk(const uint8_t* pRow, int iLevel) {
    return N_LittleEndian::i32(pRow, iLevel == 1 ? int32_t{kAsk} : iLevelAskAt(iLevel));
}
inline int32_t iBidVolume(const uint8_t* pRow, int iLevel) {
    return N_LittleEndian::i32(pRow, iLevel == 1 ? int32_t{kBidVolume} : iLevelBidVolumeAt(iLevel));
}
inline int32_t iAskVolume(const uint8_t* pRow, int iLevel) {
    return N_LittleEndian::i32(pRow, iLevel == 1 ? int32_t{kAskVolume} : iLevelAskVolumeAt(iLevel));
}

}  // namespace N_EmergingRow
