#include "convert/DayFileQuoteSources.h"

#include "convert/DayCoreader.h"
#include "convert/JpTopTen.h"

namespace N_TextExport {

bool C_DayFileQuoteSources::bMarketSummary(int iMarket, T_MarketSummary& t) {
    return rAbsentQuoteTableSources().bMarketSummary(iMarket, t);
}

bool C_DayFileQuoteSources::bDailyCloses(const std::string& sSymbol, double& dPrev, double& dLast) {
    return bDayFileLastTwo(sSymbol, dPrev, dLast);
}

bool C_DayFileQuoteSources::bLiveSlot(int iSlot, int32_t& lPrev, int32_t& lCurrent) {
    return rAbsentQuoteTableSources().bLiveSlot(iSlot, lPrev, lCurrent);
}

bool C_DayFileQuoteSources::bExportJpRanking(const std::string& sFolder) { return bExportJPTopTen(sFolder); }

}  // namespace N_TextExport
