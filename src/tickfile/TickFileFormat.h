#pragma once
// On-disk layout of the per-day tick files: a preamble, chained index tables
// of fixed-size entries (one per block) and fixed-size tick blocks. All
// little-endian, no gaps.
#include <cstdint>
#include <string>

namespace NTick::NKernel {

constexpr uint16_t kTickFileType = 1;
constexpr uint16_t kIndexHeaderSize = 18;
constexpr uint32_t kFirstTableOffset = 4;

#pragma pack(push, 1)
struct T_TickFilePreamble {
    uint16_t wFileType;
    uint16_t wHeaderSize;
};
static_assert(sizeof(T_TickFilePreamble) == 4);

struct T_IndexTableHeader {
    uint16_t wCapacity;
    uint16_t wUsed;
    uint16_t wEntrySize;
    uint32_t dwNextOffset;
    uint32_t dwOwnOffset;
    uint32_t dwReserved;
};
static_assert(sizeof(T_IndexTableHeader) == kIndexHeaderSize);

// One index entry per block: the key, then 20 bytes of block bookkeeping.
template <typename Key>
struct T_OneIndex {
    Key key;
    uint32_t dwBlockOffset;
    uint16_t wCount;
    uint32_t dwFirstTick;
    uint32_t dwNextEntry;
    uint32_t dwOwnOffset;
    uint16_t wCapacity;
};

// The 20 bytes after the key of an index entry, for readers that know the
// key size only at run time.
struct T_OneIndexTail {
    uint32_t dwBlockOffset;
    uint16_t wCount;
    uint32_t dwFirstTick;
    uint32_t dwNextEntry;
    uint32_t dwOwnOffset;
    uint16_t wCapacity;
};
static_assert(sizeof(T_OneIndexTail) == 20);

// Old tick record of the global tick manager.
struct T_ONETICK {
    uint16_t wTime;  // seconds of the day; from 18:00 on stored as seconds - 64800
    int32_t lBid;
    int32_t lAsk;
    int32_t lDeal;
    int32_t lVolume;
    uint16_t wTickLow;
    uint32_t dwTick;
};
static_assert(sizeof(T_ONETICK) == 24);

// Combined tick of the generic kernel tick manager.
struct T_ComboTick {
    int32_t lTime;
    int32_t lBid;
    int32_t lAsk;
    int32_t lDeal;
    int32_t lVolume;
};
static_assert(sizeof(T_ComboTick) == 20);
// Order-book buy/sell tick of the index futures, in the order the futures
// kernel fills it from a "TFE委買賣量" record.
struct T_FutOrdBuySellTick {
    int32_t lTime;        // 成交時間
    int32_t lTrades;      // 成交筆數
    int32_t lBuyOrders;   // 買進累計委託筆數
    int32_t lSellOrders;  // 賣出累計委託筆數
    int32_t lBuyLots;     // 買進累計委託合約數
    int32_t lSellLots;    // 賣出累計委託合約數
};
static_assert(sizeof(T_FutOrdBuySellTick) == 24);
#pragma pack(pop)

// Seconds of the day stored in T_ONETICK::wTime and back.
inline uint16_t wPackTickTime(uint32_t dwSeconds) {
    return static_cast<uint16_t>(dwSeconds >= 64800 ? dwSeconds - 64800 : dwSeconds);
}
inline uint32_t dwUnpackTickTime(uint16_t wStored) {
    return wStored < 21600 ? wStored + 64800u : wStored;
}

// File parameters handed to every open.
struct T_TickManagerFile {
    uint16_t wBlockSize = 1000;
    uint16_t wTableCapacity = 2000;
    uint16_t wSpare = 0;
    std::string sFolder = "Stock\\";
    std::string sName = "NTICK.dat";
};

}  // namespace NTick::NKernel
