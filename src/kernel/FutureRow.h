#pragma once
// The 439-byte row of a futures or option record, as the futures store
// keeps it in memory and writes it to its status files ("CUR_FU.DAT",
// "CUR_OPT.DAT"), and as screens, layouts and the quote-value readers read
// it. Little-endian, no gaps. The market-information handlers write a
// T_MisQuoteRecord; the codec below turns one into the other.
//
// Status file: record 0 is the header (u16 1, u16 9, u32 439, u32 count,
// zeros to 439 bytes), then count rows: each futures row followed by the
// rows of its option series.
#include "foundation/LittleEndian.h"

#include <cstddef>
#include <cstdint>

struct T_MisQuoteRecord;

constexpr int32_t kFutureRowSize = 439;
constexpr uint8_t kSessionRowFirst = 0xF0;  // 0xF0-0xF2: the session rows
constexpr uint8_t kSessionRowLast = 0xF2;
constexpr int32_t kStateBlockSize = 37;     // a count byte, four 9-byte entries
constexpr int32_t kStateBlockAt[3] = {10, 47, 84};
constexpr char kPlaceholderId[] = "------";

#pragma pack(push, 1)
struct T_FutureRow {
    uint8_t byMonth;          // 0   month code: year digit << 4 | month; 0 the commodity row
    uint16_t wCode;           // 1   code word
    uint8_t byKind;           // 3   kind (market) byte: 0x94 index futures, 0x96 spreads
    int32_t iStrike;          // 4   option series: strike (0 in futures rows)
    uint8_t byCallPut;        // 8   option series: call/put letter
    uint8_t byStatus;         // 9   status flags (bits 0-2 the state screens read; 到期日)
    int32_t aiValues[41];     // 10  開盤價 .. 未平倉量, in the order of E_MisField
                              //     (session rows: three state blocks at 10, 47, 84)
    uint16_t wTickCounter;    // 174
    uint16_t wReserved176;    // 176
    uint16_t wInOut;          // 178 內外盤狀態
    char szExchangeId[7];     // 180 期交所ID; "------" marks an expired or withdrawn contract
    uint8_t byDecimals;       // 187 bit 3 set: bits 0-2 are the price decimals
    int32_t iNumber;          // 188 the contract value of code 322
    char szCode[11];          // 192 代碼
    char szName[16];          // 203 名稱
    uint8_t byNearFar;        // 219 0x81 near month, 0x82 far month
    uint8_t byPrevNear;       // 220 month code of the previous near month
    uint8_t byTradeMonth;     // 221 交易日月份
    uint8_t byTradeDay;       // 222 交易日日期
    uint8_t byOrderUpdated;   // 223
    uint8_t abyReserved224[3];
    uint16_t wDayCounter;     // 227 reset daily
    int32_t iOrderCount;      // 229
    uint8_t byPrevMonth;      // 233 前交易日月份
    uint8_t byPrevDay;        // 234 前交易日日期
    int32_t iPrevReference;   // 235 前交易日參考價
    int32_t aiDerived[4];     // 239 衍生委買價, 衍生委買量, 衍生委賣價, 衍生委賣量
    int32_t iContract;        // 255 the contract int32 and word of codes 317/2317
    uint16_t wContract;       // 259
    uint8_t byContractByte;   // 261
    uint8_t byBaseExtra;      // 262
    int32_t aiPair[2];        // 263 code 1141
    uint8_t abyTwo[2];        // 271 code 4142
    uint32_t dwTradeSequence; // 273
    uint8_t byInOutState;     // 277 內外盤狀態 as the view layouts read it (12 outside, 15 inside)
    uint8_t abyReserved278[8];
    char szSecondCode[21];    // 286 copy of 代碼, filled on load when empty
    int32_t aiTrial[23];      // 307 trial matching (day fields): bid prices, bid volumes, ask prices,
                              // ask volumes (5 each), then price 387, volume 391, value 395
    int32_t aiPrevDay[10];    // 399 the previous day's values (前開盤價 at 411 .. 前總量 at 431)
};
static_assert(sizeof(T_FutureRow) == kFutureRowSize);

struct T_FutureFileHeader {
    uint16_t wOne;      // 1
    uint16_t wNine;     // 9
    uint32_t dwSize;    // 439
    uint32_t dwCount;   // rows after this one
};
static_assert(sizeof(T_FutureFileHeader) == 12);
#pragma pack(pop)

static_assert(offsetof(T_FutureRow, aiValues) == 10);
static_assert(offsetof(T_FutureRow, byDecimals) == 187);
static_assert(offsetof(T_FutureRow, szExchangeId) == 180);
static_assert(offsetof(T_FutureRow, szCode) == 192);
static_assert(offsetof(T_FutureRow, szName) == 203);
static_assert(offsetof(T_FutureRow, byTradeMonth) == 221);
static_assert(offsetof(T_FutureRow, byPrevMonth) == 233);
static_assert(offsetof(T_FutureRow, dwTradeSequence) == 273);
static_assert(offsetof(T_FutureRow, aiTrial) == 307);
static_assert(offsetof(T_FutureRow, aiPrevDay) == 399);

// Typed reads of a row held as bytes (any alignment).
namespace N_FutureRow {

constexpr int32_t kValues = offsetof(T_FutureRow, aiValues);
constexpr int32_t kExchangeId = offsetof(T_FutureRow, szExchangeId);
constexpr int32_t kDecimals = offsetof(T_FutureRow, byDecimals);
constexpr int32_t kCode = offsetof(T_FutureRow, szCode);
constexpr int32_t kName = offsetof(T_FutureRow, szName);
constexpr int32_t kTradeMonth = offsetof(T_FutureRow, byTradeMonth);
constexpr int32_t kTradeDay = offsetof(T_FutureRow, byTradeDay);
constexpr int32_t kPrevMonth = offsetof(T_FutureRow, byPrevMonth);
constexpr int32_t kPrevDay = offsetof(T_FutureRow, byPrevDay);
constexpr int32_t kNearFar = offsetof(T_FutureRow, byNearFar);
constexpr int32_t kPrevNear = offsetof(T_FutureRow, byPrevNear);
constexpr int32_t kTradeSequence = offsetof(T_FutureRow, dwTradeSequence);
constexpr int32_t kStatus = offsetof(T_FutureRow, byStatus);
constexpr int32_t kNumber = offsetof(T_FutureRow, iNumber);
constexpr int32_t kInOutState = offsetof(T_FutureRow, byInOutState);
constexpr int32_t kPrevReference = offsetof(T_FutureRow, iPrevReference);
constexpr int32_t kDerived = offsetof(T_FutureRow, aiDerived);  // 衍生委買價, 衍生委買量, 衍生委賣價, 衍生委賣量
constexpr int32_t kTrial = offsetof(T_FutureRow, aiTrial);
constexpr int32_t kTrialPrice = kTrial + 4 * 20;
constexpr int32_t kTrialVolume = kTrial + 4 * 21;
constexpr int32_t kPrevDayValues = offsetof(T_FutureRow, aiPrevDay);
// Offset of value iField of aiValues (E_MisField order, below MF_STATISTICS_END).
constexpr int32_t iValueAt(int32_t iField) { return kValues + 4 * iField; }
// Offset of value i (0-9) of the previous day's ten.
constexpr int32_t iPrevDayAt(int32_t i) { return kPrevDayValues + 4 * i; }
static_assert(kTrialPrice == 387 && kTrialVolume == 391);

inline uint8_t byTradeMonth(const uint8_t* pRow) { return pRow[kTradeMonth]; }
inline uint8_t byTradeDay(const uint8_t* pRow) { return pRow[kTradeDay]; }
inline uint8_t byPrevMonth(const uint8_t* pRow) { return pRow[kPrevMonth]; }
inline uint8_t byPrevDay(const uint8_t* pRow) { return pRow[kPrevDay]; }
inline uint8_t byNearFar(const uint8_t* pRow) { return pRow[kNearFar]; }
inline uint8_t byPrevNear(const uint8_t* pRow) { return pRow[kPrevNear]; }
inline uint8_t byDecimals(const uint8_t* pRow) { return pRow[kDecimals]; }
inline uint8_t byInOutState(const uint8_t* pRow) { return pRow[kInOutState]; }
// Value iField (E_MisField order) of aiValues.
inline int32_t iValue(const uint8_t* pRow, int32_t iField) { return N_LittleEndian::i32(pRow, iValueAt(iField)); }
// Month * 100 + day of the trading day, 0 when the row has none.
inline int32_t iTradeDate(const uint8_t* pRow) { return byTradeMonth(pRow) * 100 + byTradeDay(pRow); }
inline int32_t iPrevDate(const uint8_t* pRow) { return byPrevMonth(pRow) * 100 + byPrevDay(pRow); }
inline bool bHasTradeDate(const uint8_t* pRow) { return byTradeMonth(pRow) != 0 && byTradeDay(pRow) != 0; }
inline bool bHasPrevDate(const uint8_t* pRow) { return byPrevMonth(pRow) != 0 && byPrevDay(pRow) != 0; }
inline const char* pszExchangeId(const uint8_t* pRow) { return reinterpret_cast<const char*>(pRow + kExchangeId); }
inline const char* pszCode(const uint8_t* pRow) { return reinterpret_cast<const char*>(pRow + kCode); }
inline const char* pszName(const uint8_t* pRow) { return reinterpret_cast<const char*>(pRow + kName); }

}  // namespace N_FutureRow

inline bool bIsSessionMonth(uint8_t byMonth) { return byMonth >= kSessionRowFirst && byMonth <= kSessionRowLast; }

// The row's 4-byte key as the store compares it (month, code, kind).
uint32_t dwFutureRowKey(const uint8_t* pRow);
// "------" at 180 and no last-trade time: a record the exchange withdrew.
bool bIsPlaceholderRow(const uint8_t* pRow);

// The record as a row: key, option series and every field the record
// keeps. Texts longer than their row field are cut at a whole character.
void vEncodeFutureRow(uint32_t dwKey, int32_t iStrike, uint8_t byCallPut, const T_MisQuoteRecord& r, uint8_t* pRow);
// The row as a record (the inverse for every field the row holds).
void vDecodeFutureRow(const uint8_t* pRow, T_MisQuoteRecord& r);
