#pragma once
// The day volumes with block trades: the day's ".DD4" (a zlib stream of one
// data set, tables "DD4;<yyyymmdd>;<market>") into the big-volume day, week
// and month files HIS\DD4\..., and the purge of the days before a stock's
// big-volume start day. Single-day loaders write at once; multi-day loaders
// collect into a map written once per stock.
#include "history/HisRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class C_DataSetTable;

using T_BigVolRecord = KIV::CommonFloatRecord<short, 4>;  // day; VOL, MONEY/1000, COUNT, PER
using T_BigVolStore = std::map<std::string, std::vector<T_BigVolRecord>>;

// Single-day mode: the file's tables straight into the files; the last
// applied table's result (false for a missing file or no table applied).
bool bLoadDd4DayFile(const std::string& sFile);
// Multi-day mode: the same tables appended to the map.
bool bLoadDd4Days(const std::string& sFile, T_BigVolStore& tStore);
// One table's rows for the day (pStore null: written at once); false after
// an exception.
bool bApplyDd4Table(C_DataSetTable& tTable, int32_t lDay, T_BigVolStore* pStore);
// The map into the files, stock by stock; false only after an exception.
bool bWriteDd4Accumulated(const T_BigVolStore& tStore);
// Drops the records before each stock's big-volume start day and rebuilds
// its week and month files from the day file.
void vPurgeBigVolBeforeStart();

// The markets the purge walks: the codes of a running market kernel by
// its name; false when no kernel of the name runs.
class I_BigVolMarkets {
public:
    virtual ~I_BigVolMarkets() = default;
    virtual bool bMarketCodes(const char* pszKernel, std::vector<std::string>& vCodes) = 0;
};
I_BigVolMarkets& rBigVolMarkets();
// Null restores the program's, which asks the running kernels.
void vSetBigVolMarkets(I_BigVolMarkets* p);
