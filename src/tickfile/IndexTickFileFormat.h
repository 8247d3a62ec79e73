#pragma once
// On-disk records of the index, international-index and foreign-exchange
// tick files: their keys and ticks, and the sizes these families give the
// tick-file layout of TickFileFormat.h. Every record is packed,
// little-endian and zero-filled before it is filled in.
//
//   family      key  tick  entry  block ticks  index table  new file
//   IDX          34    36     54          100         3000   162,022
//   IDXBuySell   34   260     54          100         3000   162,022
//   IDXTS        34    52     54          100         3000   162,022
//   IDXUD        34    16     54          100         3000   162,022
//   National     46    36     66         1000         2000   132,022
//   FChange      46    36     66         1000         2000   132,022
#include "foundation/StockInfoKeys.h"

#include <cstddef>
#include <cstdint>

namespace N_ApKernel::N_Kernel {

// Index keys: market word of the trade, buy/sell and trade-statistics keys
// (the breadth keys carry 0), and the kind word of index commodities.
constexpr int32_t kIDXMarketWord = 0x5F3;
constexpr int32_t kIDXBreadthMarketWord = 0;
constexpr uint16_t kIDXCommodityKind = 95;
// Tick kinds, byte 33 of the key; each names its own file family.
enum : uint8_t { IDX_TICK_TRADE = 0, IDX_TICK_BUYSELL = 1, IDX_TICK_TRADESTAT = 2, IDX_TICK_BREADTH = 3 };
constexpr uint16_t kIDXBlockSize = 100;
constexpr uint16_t kIDXTableCapacity = 3000;

// International and foreign-exchange keys.
constexpr int32_t kInternationalMarketWord = 0x630;
constexpr int32_t kForeignExchangeMarketWord = 0x400;
constexpr uint16_t kGlobalBlockSize = 1000;
constexpr uint16_t kGlobalTableCapacity = 2000;
constexpr size_t kGlobalIDSize = 40;  // at most 39 characters and the NUL

#pragma pack(push, 1)
// 34 bytes; every byte takes part in the order.
struct T_IDXKeyWithIDName {
    T_StockInfoKeys stKey;  // 0: code word 0-1, kind word 2-3 (95 for indexes)
    char szID[16];          // 11: index ID ("M_010300"), NUL-padded; all zero for other kinds
    int32_t iMarket;        // 27: kIDXMarketWord, 0 for breadth keys
    uint8_t byMonth;        // 31: trade date
    uint8_t byDay;          // 32
    uint8_t byTickKind;     // 33: IDX_TICK_*

    // "IDXBuySell", "IDXTS", "IDXUD" by byte 33, "IDX" for any other value;
    // null without a buffer (of 100 bytes).
    const char* szGetFileWord(char* pszBuffer) const;
    // "IDX MMDD <first character of the ID> <ID>" for an index key (kind 95,
    // code not 0), else the empty text; null without a buffer.
    const char* szToText(char* pszBuffer, size_t uSize) const;
};
static_assert(sizeof(T_IDXKeyWithIDName) == 34);
static_assert(offsetof(T_IDXKeyWithIDName, szID) == 11 && offsetof(T_IDXKeyWithIDName, iMarket) == 27 &&
              offsetof(T_IDXKeyWithIDName, byTickKind) == 33);

// Trade tick of an index: times in seconds after midnight, everything else
// in the server's units.
struct T_IDX_Tick {
    int32_t iTime;             // 0 成交時間
    int32_t iPrice;            // 4 成交價
    int32_t iTotalVolume;      // 8 總成交量 (定盤量 in the fixed-price trade)
    int32_t iTotalAmount;      // 12 總成交金額
    int32_t iTotalCount;       // 16 總成交筆數
    int32_t iBuyOrderCount;    // 20 整體委託買進筆數
    int32_t iSellOrderCount;   // 24 整體委託賣出筆數
    int32_t iBuyOrderVolume;   // 28 整體委託買進數量
    int32_t iSellOrderVolume;  // 32 整體委託賣出數量
};
static_assert(sizeof(T_IDX_Tick) == 36);

// Order statistics: 15 groups of (buy count, sell count, buy quantity, sell
// quantity). Groups 0-4 all orders of 整體, 基金, 股票, 認購權證, 認售權證;
// 5-9 the same at the limit-up price; 10-14 at the limit-down price.
constexpr int kIDXOrderGroups = 15;
constexpr int kIDXOrderTypes = 5;
struct T_IDX_BSTick {
    int32_t iTime;  // 0 委託時間
    int32_t iPrice;
    int32_t iTotalVolume;
    int32_t iTotalAmount;
    int32_t iTotalCount;
    int32_t aiOrderStat[kIDXOrderGroups * 4];  // 20: group g at 20 + 16 * g
};
static_assert(sizeof(T_IDX_BSTick) == 260 && offsetof(T_IDX_BSTick, aiOrderStat) == 20);

// Trade statistics: (amount, volume, trades) of funds, stocks, call
// warrants and put warrants.
struct T_IDX_TSTick {
    int32_t iTime;            // 0 成交時間
    int32_t aiTradeStat[12];  // 4: type t at 4 + 12 * t
};
static_assert(sizeof(T_IDX_TSTick) == 52);

// Market breadth, from the 22-byte '~' packet.
struct T_IDX_UD_COUNT_TICK {
    int32_t iTime;            // 0: the packet's time, as received
    int16_t nUpCount;         // 4 上漲家數
    int16_t nDownCount;       // 6 下跌家數
    int16_t nFlatCount;       // 8 平盤家數
    int16_t anOtherCount[3];  // 10: the packet's fourth to sixth counts, kept as received
};
static_assert(sizeof(T_IDX_UD_COUNT_TICK) == 16 && offsetof(T_IDX_UD_COUNT_TICK, anOtherCount) == 10);

// 46 bytes; every byte takes part in the order, the zeros after the ID's
// NUL too.
struct T_InternationalalTickKey {
    static constexpr int32_t kMarketWord = kInternationalMarketWord;
    char szID[kGlobalIDSize];  // 0: symbol ID, NUL-terminated, rest zero
    int32_t iMarket;           // 40
    uint8_t byMonth;           // 44: trade date
    uint8_t byDay;             // 45

    // "<ID> MMDD", cut to the buffer; null without a buffer.
    const char* szToText(char* pszBuffer, size_t uSize) const;
    // All 46 bytes as unsigned bytes from the first; serves both 46-byte keys.
    static bool bLess(const T_InternationalalTickKey& a, const T_InternationalalTickKey& b);
};
static_assert(sizeof(T_InternationalalTickKey) == 46 && offsetof(T_InternationalalTickKey, iMarket) == 40);

// The foreign-exchange key has the international key's layout.
struct T_GlobalForeignExchangealTickKey : T_InternationalalTickKey {
    static constexpr int32_t kMarketWord = kForeignExchangeMarketWord;
};
static_assert(sizeof(T_GlobalForeignExchangealTickKey) == 46);

struct T_Internationalal_Tick {
    int32_t iTime;     // 0: seconds count of the market clock
    int32_t iOpen;     // 4: prices in the commodity's units
    int32_t iHigh;     // 8
    int32_t iLow;      // 12
    int32_t iPrice;    // 16
    int64_t llVolume;  // 20
    double dAmount;    // 28: the server's scaled amount over 10^decimals
};
static_assert(sizeof(T_Internationalal_Tick) == 36 && offsetof(T_Internationalal_Tick, dAmount) == 28);

struct T_GlobalForeignExchangeal_Tick {
    int32_t iTime;
    int32_t iOpen;
    int32_t iHigh;
    int32_t iLow;
    int32_t iPrice;
    int64_t llVolume;
    int64_t llAmount;  // 28: as the server sends it
};
static_assert(sizeof(T_GlobalForeignExchangeal_Tick) == 36 && offsetof(T_GlobalForeignExchangeal_Tick, llAmount) == 28);
#pragma pack(pop)

}  // namespace N_ApKernel::N_Kernel
