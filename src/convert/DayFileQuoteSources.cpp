#include "convert/DayFileQuoteSources.h"

#include "convert/DayCoreader.h"
#include "convert/JpTopTen.h"
#include "foundation/BugOut.h"

namespace N_TextExport {

bool C_DayFileQuoteSources::bMarketSummary(int iMarket, T_MarketSummary& t) {
    return rAbsentQuoteTableSources().bMarketSummary(iMarket, t);
}

// A symbol without a day file (or without a day in it) writes its row as
// zeros, as the table's closes read 0 when absent: the world table, and the
// tables after it, are still written.
bool C_DayFileQuoteSources::bDailyCloses(const std::string& sSymbol, double& dPrev, double& dLast) {
    if (!bDayFileLastTwo(sSymbol, dPrev, dLast))
        iBugOut(0, "[轉換成文字檔] 無日資料[.\\data\\%s]，昨收與現價為0", sSymbol.c_str());
    return true;
}

bool C_DayFileQuoteSources::bLiveSlot(int iSlot, int32_t& lPrev, int32_t& lCurrent) {
    return rAbsentQuoteTableSources().bLiveSlot(iSlot, lPrev, lCurrent);
}

bool C_DayFileQuoteSources::bExportJpRanking(const std::string& sFolder) { return bExportJPTopTen(sFolder); }

}  // namespace N_TextExport
