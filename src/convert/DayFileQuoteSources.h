#pragma once
// The quote tables' sources this folder keeps: the daily closes of the
// international items from the day files under ".\data\" and the
// institutional top ten JP.TXT; the market summary and the live slots stay
// with the stand-ins until their kernels give them.
#include "convert/QuoteTableExport.h"

namespace N_TextExport {

class C_DayFileQuoteSources : public I_QuoteTableSources {
public:
    bool bMarketSummary(int iMarket, T_MarketSummary& t) override;
    bool bDailyCloses(const std::string& sSymbol, double& dPrev, double& dLast) override;
    bool bLiveSlot(int iSlot, int32_t& lPrev, int32_t& lCurrent) override;
    bool bExportJpRanking(const std::string& sFolder) override;
};

}  // namespace N_TextExport
