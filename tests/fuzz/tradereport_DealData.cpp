// An account's DEALDATA file from arbitrary bytes, as the deal query, the
// futures query and the statistics take it: whole 545-byte records and a
// torn tail, any kind byte, texts without NULs or numbers, more orders
// than rows; merged in the three detail modes with the "U" setting on and
// off, sorted by every column, collected for the statistics, and the
// futures lines built by both rule sets.
#include "tradereport/TD_DEAL.h"
#include "tradereport/TD_FUTURE.h"
#include "tradereport/TdDealStatistics.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 545 * 2100) return 0;
    static std::unique_ptr<N_TradeReport::C_TD_DEAL> s_pDeal;
    static std::unique_ptr<N_TradeReport::C_TD_FUTURE> s_pFuture;
    if (!s_pDeal) {
        vClearFuzzRoot();
        s_pDeal = std::make_unique<N_TradeReport::C_TD_DEAL>(nullptr);
        vFuzzRequire(s_pDeal->bInitial() == 1, "the deal query's default columns");
        s_pFuture = std::make_unique<N_TradeReport::C_TD_FUTURE>(nullptr);
        vFuzzRequire(s_pFuture->bInitial() == 1, "the futures query's columns");
    }
    vFuzzReached();
    for (int iMode : {0, 1, 2})
        for (int16_t nU : {int16_t(0), int16_t(1)}) {
            s_pDeal->m_nDisplayMode = static_cast<int16_t>(iMode);
            s_pDeal->m_pFormat->nU = nU;
            s_pDeal->vClearRows();
            if (!s_pDeal->bMergeImage(data, size)) continue;
            for (int16_t n = 0; n < 16; ++n) s_pDeal->bSortBy(n);
            (void)s_pDeal->tTotals(nullptr);
            N_TradeReport::T_DealStatistics(*s_pDeal).bCollect();
        }
    for (int iMode : {0, 1}) {
        s_pFuture->vClearRecords();
        s_pFuture->m_nDisplayMode = static_cast<int16_t>(iMode);
        if (!s_pFuture->bTakeImage(data, size)) continue;
        for (int16_t n = 0; n < 11; ++n) s_pFuture->bSortBy(n);
        s_pFuture->vBuildLines(false);
        s_pFuture->vBuildLines(true);
    }
    return 0;
}
