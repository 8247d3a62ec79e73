#pragma once
// The rebuild of every week and month history file from the day files
// (the utilities menu's J): the stocks of kinds 0, 1 and 2 with their
// block-trade volumes, the emerging stocks, six index futures and the two
// market indexes, in that order, on the calling screen's thread.
#include "foundation/StockInfoKeys.h"

#include <optional>
#include <string>
#include <vector>

namespace N_Settings {

struct T_RebuildStock {
    std::string sCode;
    std::string sName;
    int iMarketKind = 0;  // 0 listed, 1 OTC, 2 warrant; others are not rebuilt
};

// What the rebuild reads of the program: the stock table, the emerging
// kernel's list, the commodities of the futures and indexes, and the
// screen's message area and timer. Tests give their own.
class I_RebuildSources {
public:
    virtual ~I_RebuildSources() = default;
    virtual std::vector<T_RebuildStock> vStocks() = 0;
    // Nothing when the emerging-stock kernel is absent.
    virtual std::optional<std::vector<T_RebuildStock>> oEmergingStocks() = 0;
    // The key of a future by its code; false when it is not a commodity.
    virtual bool bFutureKey(const char* pszCode, T_StockInfoKeys& tKey) = 0;
    virtual bool bIndexExists(const char* pszId) = 0;
    virtual void vShowName(const std::string& sName) = 0;
    virtual void vStartTimer() = 0;
    virtual void vStopTimer() = 0;
};

// The day file of a program path holds the records its header counts:
// checked before anything is allocated for them.
bool bDayFileCountFits(const std::string& sPath);

// One stock's week and month files from its day file (and its block-trade
// files from its block-trade day file); emptied first unless bKeepOld. A
// day file that does not open, holds no records or whose header counts more
// records than it holds leaves the files as they were.
void vRebuildStockWeekMonth(const T_RebuildStock& t, bool bKeepOld);

void vRebuildWeekMonth(I_RebuildSources& r);

}  // namespace N_Settings
