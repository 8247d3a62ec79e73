#pragma once
// The margin, lending and foreign-investor converters of a downloaded day:
// "<yyyymmdd>.OOY" (listed) and ".OOT" (OTC) into the margin ring files
// YLOAN\<code>.TOI, ".OOW" into the lending store OIBro.DB and the margin
// remainder files HIS\OOW\DAY\...\<id>.OOW, and ".TWF"/".TWO"/".TWT" into the
// foreign-investor ring files TWF\<code>.TWF. sFolder is "" for the working
// folder or a prefix such as "cvstrans\\".
#include "history/HisRecord.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class C_DataSetTable;

#pragma pack(push, 1)
// One stock of a margin file; in the ring file the day replaces the number.
struct T_MarginRecord {
    uint16_t wStock;
    uint32_t auFigure[13];  // offsets 2 .. 50: volume, limit, offset, margin and short figures
    uint8_t abyMark[8];     // offset 54; 56 and 57 hold the two status characters
};
static_assert(sizeof(T_MarginRecord) == 62);

struct T_MarketMarginRecord {
    T_MarginRecord tStock;
    uint8_t abyKept1[14];
    int32_t alAmount[7];  // offsets 76 .. 100
    uint8_t abyKept2[20];
};
static_assert(sizeof(T_MarketMarginRecord) == 124);

struct T_TwfRecord {
    uint16_t wStock;
    int32_t lCapital;
    int32_t lInvestable;
    int32_t lThird;
    int32_t lHeld;
    int16_t sReason;
};
static_assert(sizeof(T_TwfRecord) == 20);
#pragma pack(pop)

// The margin-remainder record of an id: the day, then SFMV, money_remain,
// IFMR, last_SFMV, last_money_remain, last_IFMR, BalShareMoney, BalShare.
using T_MarginRemainRecord = KIV::CommonFloatRecord<short, 8>;
static_assert(sizeof(T_MarginRemainRecord) == 34);
// The remainders collected by the multi-day mode, per id in arrival order.
using T_MarginRemainMap = std::map<std::string, std::vector<T_MarginRemainRecord>>;

// The ".OOW" conversion modes.
constexpr uint8_t kOIMultiDayMode = 0, kOISingleDayMode = 1;

bool bCheckMarginFile(int32_t lDay, int iMarket, const std::string& sFolder);
bool bConvertMarginDay(int32_t lDay, int iMarket, const std::string& sFolder);
bool bConvertOowDay(int32_t lDay, uint8_t byMode, T_MarginRemainMap& mRemainders, const std::string& sFolder);
bool bImportBorrowTable(uint8_t byMode, C_DataSetTable* pTable, int32_t lDay);
bool bImportMarketMarginTable(uint8_t byMode, C_DataSetTable* pTable, int32_t lDay, T_MarginRemainMap& mRemainders);
bool bWriteCollectedRemainders(uint8_t byMode, T_MarginRemainMap& mRemainders);
// The number of records of the day's foreign-investor file of the market
// (0 listed ".TWF", 1 OTC ".TWO", 2 warrants ".TWT"); 0 when none converted.
int bConvertTwfDay(int32_t lDay, int iMarket, const std::string& sFolder);

// The total lots of a market-id row: TotalTxnVolume / 1000, else, when that
// is 0 and the rate is not, TradeShares / (shareRate / 100), truncated. A
// result that is not finite or not within int32 gives 0 (traced).
int32_t lMarginTotalLots(double dTotalTxnVolume, double dTradeShares, double dShareRate);

// What the lending and remainder imports show per row (the current stock
// text by default). Tests replace it; null restores the default.
void vSetOIRowDisplay(std::function<void(const std::string&)> fn);
