/*
 * Keeps per-stock result stores, runs the jobs that are due to rebuild them and answers reads of
 * single values or whole records. A reload request only raises atomic flags; a pass takes the
 * flags in a fixed order and runs the job behind each one. Finished maps are swapped in under
 * m_csData, and reads take the same mutex, so a reader meets either the old store or the new one
 * and never a half-filled map. Values from different accessors can still come from different
 * generations, because each call locks for itself.
 */
#include "markets/index/ChipAnalysisThread.h"

#include "foundation/BugOut.h"

#include <cmath>
#include <type_traits>

namespace N_ApKernel {

C_ChipAnalysisThread::C_ChipAnalysisThread() = default;

// The stop belongs here and not in the base destructor alone: by the time that runs, this class's
// stores, flags and vRun override are already gone.
C_ChipAnalysisThread::~C_ChipAnalysisThread() { vStop(); }

// The match is exact and case-sensitive, and an unknown text raises no flag. Nothing runs here;
// the work waits for the next pass, so several requests before it collapse into one run.
// "updateOI" makes two jobs due, margin and lending.
void C_ChipAnalysisThread::vSetReloadFlag(const std::string& sKind) {
    if (sKind == "updateDB") {
        m_bUpdateFundamental = true;
    } else if (sKind == "updateJP") {
        m_bUpdateValuation = true;
    } else if (sKind == "updateOI") {
        m_bUpdateMargin = true;
        m_bUpdateLending = true;
    } else if (sKind == "UpDateGHR") {
        m_bUpdateHolding = true;
    }
}

void C_ChipAnalysisThread::vRun() { vRunOnce(); }

namespace {

// A flag is cleared when its job starts, so a request that arrives while
// the job works on older data stays set for the next pass; a job that
// stopped early or failed sets it again.
template <class F>
void vRunIfDue(std::atomic<bool>& bFlag, F fnJob) {
    // exchange reads and clears in one atomic step. With a separate test and store, a request
    // arriving between the two would be wiped out without a run.
    if (!bFlag.exchange(false)) return;
    // The job's return type picks the branch at compile time. After a void job the flag is left
    // alone, so a value the job set itself survives; a bool job asks for a repeat by returning
    // false.
    if constexpr (std::is_void_v<decltype(fnJob())>) fnJob();
    else if (!fnJob()) bFlag = true;
}

}  // namespace

void C_ChipAnalysisThread::vRunOnce() {
    // Fundamentals come before valuation because the valuation job's estimate uses dGetEpsSum,
    // which reads the income store. In the other order it would work from the previous quarter
    // figures.
    vRunIfDue(m_bUpdateFundamental, [this] { vRunFundamentalJob(); });
    vRunIfDue(m_bUpdateValuation, [this] {
        // Both results are stored before they are combined. Written as one && of the two calls, a
        // failed valuation would skip the institutional job. They share a flag, so if either
        // fails, both run again in the next pass.
        const bool bValuation = bRunValuationJob();
        const bool bInstitutional = bRunInstitutionalJob();
        return bValuation && bInstitutional;
    });
    vRunIfDue(m_bUpdateMargin, [this] { vRunMarginJob(); });
    vRunIfDue(m_bUpdateHolding, [this] { return bRunHoldingJob(); });
    vRunIfDue(m_bUpdateLending, [this] { vRunLendingJob(); });
}

// A linear search that takes no lock on m_vStockCodes; it relies on the owner changing the codes
// only while no pass runs.
bool C_ChipAnalysisThread::bListed(const std::string& sCode) const {
    for (const std::string& s : m_vStockCodes)
        if (s == sCode) return true;
    return false;
}

// ---- stores --------------------------------------------------------------------

// A job's new store takes the old one's place whole: no second copy of a
// store of every stock, and the old one is freed after the lock.
#define TQ_STORE_SETTER(name, member, type)                           \
    void C_ChipAnalysisThread::name(std::map<std::string, type> m) { \
        std::lock_guard<std::mutex> h(m_csData);                      \
        member.swap(m);                                               \
    }
// The map arrives by value, so a caller has to std::move it in to avoid a copy. After the swap the
// parameter holds the old store, and it outlives the guard h, which is destroyed at the end of the
// body.
TQ_STORE_SETTER(vSetMarginStore, m_mapMargin, T_ChipMarginStat)
TQ_STORE_SETTER(vSetInstitutionalStore, m_mapInstitutional, T_ChipInstitutionalStat)
TQ_STORE_SETTER(vSetMonthSalesStore, m_mapMonthSales, T_ChipMonthSalesStat)
TQ_STORE_SETTER(vSetIncomeStore, m_mapIncome, T_ChipIncomeStat)
TQ_STORE_SETTER(vSetFinAnalysisStore, m_mapFinAnalysis, T_ChipFinAnalysisStat)
TQ_STORE_SETTER(vSetValuationStore, m_mapValuation, T_ChipValuationStat)
TQ_STORE_SETTER(vSetCashFlowStore, m_mapCashFlow, T_ChipCashFlowStat)
TQ_STORE_SETTER(vSetCashDividendStore, m_mapCashDividend, T_ChipCashDividendStat)
TQ_STORE_SETTER(vSetLendingStore, m_mapLending, T_OIBorrowStat)
TQ_STORE_SETTER(vSetDayTradeStore, m_mapDayTrade, T_OIDayTradeStat)
#undef TQ_STORE_SETTER

void C_ChipAnalysisThread::vSetHoldingStore(std::map<std::string, T_HoldingRows> m, int32_t iPrevYm,
                                            int32_t iLastYm) {
    // The two months must change under the same lock as the map, since dHolderShare uses them as
    // keys into it. Set apart, new rows could be searched with old months and read as 0.
    std::lock_guard<std::mutex> h(m_csData);
    m_mapHolding.swap(m);
    m_iHoldingPrevYm = iPrevYm;
    m_iHoldingLastYm = iLastYm;
}

// ---- accessors -------------------------------------------------------------------

// Halves away from zero, then toward zero into int32.
int32_t C_ChipAnalysisThread::iNearestTimes100(double d) { return static_cast<int32_t>(std::round(d * 100.0)); }

// The macro accessors all read through here. f runs on the stored record with m_csData held, so it
// must not call another accessor: std::mutex is not recursive and the thread would block on
// itself. It should return a value, because a reference into the map could dangle after the next
// swap. The m.begin() in the return type is never evaluated, so an empty map does no harm.
template <class Map, class F>
auto C_ChipAnalysisThread::tRead(const Map& m, const std::string& s, F f) -> decltype(f(m.begin()->second)) {
    std::lock_guard<std::mutex> h(m_csData);
    auto it = m.find(s);
    // Value-initialising the result type gives 0 for int32_t and 0.0 for double, so a caller
    // cannot tell a missing stock from a stored zero; bGetRecord can.
    if (it == m.end()) return decltype(f(m.begin()->second)){};
    return f(it->second);
}

#define TQ_PERCENT(name, map, expr) \
    int32_t C_ChipAnalysisThread::name(const std::string& s) { \
        return tRead(map, s, [](const auto& t) { return iNearestTimes100(expr); }); \
    }
// These accessors return hundredths as integers, rounded to the nearest: 12.346 becomes 1235 and
// -0.256 becomes -26. EPS goes the same way, so 1.25 reads 125; index 4 is the quarter a year
// before index 0.
TQ_PERCENT(iGetYoy, m_mapMonthSales, t.dYoy)
TQ_PERCENT(iGetPrevYoy, m_mapMonthSales, t.dPrevYoy)
TQ_PERCENT(iGetMom, m_mapMonthSales, t.dMom)
TQ_PERCENT(iGetPrevMom, m_mapMonthSales, t.dPrevMom)
TQ_PERCENT(iGetEps, m_mapIncome, t.dEps[0])
TQ_PERCENT(iGetPrevEps, m_mapIncome, t.dEps[1])
TQ_PERCENT(iGetEpsYearAgo, m_mapIncome, t.dEps[4])
TQ_PERCENT(iGetGrossMargin, m_mapIncome, t.dGrossMargin)
TQ_PERCENT(iGetPrevGrossMargin, m_mapIncome, t.dPrevGrossMargin)
TQ_PERCENT(iGetOperatingMargin, m_mapIncome, t.dOperatingMargin)
TQ_PERCENT(iGetPrevOperatingMargin, m_mapIncome, t.dPrevOperatingMargin)
TQ_PERCENT(iGetNetMargin, m_mapIncome, t.dNetMargin)
TQ_PERCENT(iGetPrevNetMargin, m_mapIncome, t.dPrevNetMargin)
#undef TQ_PERCENT

#define TQ_VALUE(type, name, map, expr) \
    type C_ChipAnalysisThread::name(const std::string& s) { \
        return tRead(map, s, [](const auto& t) { return static_cast<type>(expr); }); \
    }
TQ_VALUE(int32_t, iGetPe, m_mapValuation, t.iPe)
TQ_VALUE(int32_t, iGetPrevPe, m_mapValuation, t.iPrevPe)
TQ_VALUE(int32_t, iGetPb, m_mapValuation, t.iPb)
TQ_VALUE(int32_t, iGetPrevPb, m_mapValuation, t.iPrevPb)
TQ_VALUE(int32_t, iGetPbRangeHigh, m_mapValuation, t.iPbHigh)
TQ_VALUE(int32_t, iGetPbRangeLow, m_mapValuation, t.iPbLow)
TQ_VALUE(double, dGetYield, m_mapValuation, std::round(t.dYield))
TQ_VALUE(double, dGetPrevYield, m_mapValuation, std::round(t.dPrevYield))
TQ_VALUE(double, dGetShortMarginRatio, m_mapMargin, t.dShortMarginRatio)
TQ_VALUE(double, dGetPrevShortMarginRatio, m_mapMargin, t.dPrevShortMarginRatio)
TQ_VALUE(int32_t, iGetShortChange, m_mapMargin, std::trunc(t.dShortChange))
TQ_VALUE(int32_t, iGetPrevShortChange, m_mapMargin, std::trunc(t.dPrevShortChange))
TQ_VALUE(double, dGetMarginUseRate, m_mapMargin, t.dMarginUseRate)
TQ_VALUE(double, dGetPrevMarginUseRate, m_mapMargin, t.dPrevMarginUseRate)
TQ_VALUE(int32_t, iGetInstitutionalNet, m_mapInstitutional, t.iForeignNet + t.iTrustNet + t.iDealerNet)
TQ_VALUE(int32_t, iGetPrevInstitutionalNet, m_mapInstitutional,
         t.iPrevForeignNet + t.iPrevTrustNet + t.iPrevDealerNet)
TQ_VALUE(int32_t, iGetForeignNet, m_mapInstitutional, t.iForeignNet)
TQ_VALUE(int32_t, iGetPrevForeignNet, m_mapInstitutional, t.iPrevForeignNet)
TQ_VALUE(int32_t, iGetTrustNet, m_mapInstitutional, t.iTrustNet)
TQ_VALUE(int32_t, iGetPrevTrustNet, m_mapInstitutional, t.iPrevTrustNet)
TQ_VALUE(int32_t, iGetDealerNet, m_mapInstitutional, t.iDealerNet)
TQ_VALUE(int32_t, iGetPrevDealerNet, m_mapInstitutional, t.iPrevDealerNet)
TQ_VALUE(int32_t, iGetVolume, m_mapInstitutional, t.iVolume)
TQ_VALUE(int32_t, iGetPrevVolume, m_mapInstitutional, t.iPrevVolume)
TQ_VALUE(double, dGetNetWorthPerShare, m_mapFinAnalysis, t.dNetWorthPerShare)
TQ_VALUE(double, dGetPrevNetWorthPerShare, m_mapFinAnalysis, t.dPrevNetWorthPerShare)
TQ_VALUE(double, dGetDebtRatio, m_mapFinAnalysis, t.dDebtRatio)
TQ_VALUE(double, dGetPrevDebtRatio, m_mapFinAnalysis, t.dPrevDebtRatio)
TQ_VALUE(double, dGetNonOperatingRatio, m_mapFinAnalysis, t.dNonOperatingRatio)
TQ_VALUE(double, dGetPrevNonOperatingRatio, m_mapFinAnalysis, t.dPrevNonOperatingRatio)
TQ_VALUE(double, dGetRoe, m_mapFinAnalysis, t.dRoe)
TQ_VALUE(double, dGetPrevRoe, m_mapFinAnalysis, t.dPrevRoe)
TQ_VALUE(double, dGetRoa, m_mapFinAnalysis, t.dRoa)
TQ_VALUE(double, dGetPrevRoa, m_mapFinAnalysis, t.dPrevRoa)
TQ_VALUE(double, dGetFreeCashFlow, m_mapCashFlow, t.dFreeCashFlow)
TQ_VALUE(double, dGetPrevFreeCashFlow, m_mapCashFlow, t.dPrevFreeCashFlow)
TQ_VALUE(double, dGetCashDividend, m_mapCashDividend, t.dCashDividend)
TQ_VALUE(double, dGetPrevCashDividend, m_mapCashDividend, t.dPrevCashDividend)
TQ_VALUE(double, dGetDayTradeRate, m_mapDayTrade, t.Volumn != 0 ? t.DayTrade / t.Volumn : 0.0)
TQ_VALUE(int32_t, iGetLendingBalance, m_mapLending, std::trunc(t.today_stock_remain))
TQ_VALUE(int32_t, iGetLendingChange, m_mapLending,
         static_cast<int32_t>(std::trunc(t.today_stock_remain)) - static_cast<int32_t>(std::trunc(t.last_stock_remain)))
TQ_VALUE(double, dGetEpsSum, m_mapIncome, t.dEps[0] + t.dEps[1] + t.dEps[2] + t.dEps[3] + t.dEps[4])
#undef TQ_VALUE

template <class T>
bool C_ChipAnalysisThread::bCopy(const std::map<std::string, T>& m, const std::string& s, T& t) {
    // The lock covers the search, the copy and the final comparison with end(), which all need the
    // map to stay as it is.
    std::lock_guard<std::mutex> h(m_csData);
    auto it = m.find(s);
    // t is overwritten in both cases, so a caller that reuses one record for many stocks does not
    // carry values over from the last one.
    t = it == m.end() ? T{} : it->second;
    return it != m.end();
}

// The type of t alone selects the store in these overloads, so two stores with the same record
// type could not both be served this way.
bool C_ChipAnalysisThread::bGetRecord(const std::string& s, T_ChipMarginStat& t) { return bCopy(m_mapMargin, s, t); }
bool C_ChipAnalysisThread::bGetRecord(const std::string& s, T_ChipInstitutionalStat& t) {
    return bCopy(m_mapInstitutional, s, t);
}
bool C_ChipAnalysisThread::bGetRecord(const std::string& s, T_ChipMonthSalesStat& t) {
    return bCopy(m_mapMonthSales, s, t);
}
bool C_ChipAnalysisThread::bGetRecord(const std::string& s, T_ChipIncomeStat& t) { return bCopy(m_mapIncome, s, t); }
bool C_ChipAnalysisThread::bGetRecord(const std::string& s, T_ChipFinAnalysisStat& t) {
    return bCopy(m_mapFinAnalysis, s, t);
}
bool C_ChipAnalysisThread::bGetRecord(const std::string& s, T_ChipValuationStat& t) {
    return bCopy(m_mapValuation, s, t);
}
bool C_ChipAnalysisThread::bGetRecord(const std::string& s, T_ChipCashFlowStat& t) {
    return bCopy(m_mapCashFlow, s, t);
}
bool C_ChipAnalysisThread::bGetRecord(const std::string& s, T_ChipCashDividendStat& t) {
    return bCopy(m_mapCashDividend, s, t);
}
bool C_ChipAnalysisThread::bGetRecord(const std::string& s, T_OIBorrowStat& t) { return bCopy(m_mapLending, s, t); }
bool C_ChipAnalysisThread::bGetRecord(const std::string& s, T_OIDayTradeStat& t) {
    return bCopy(m_mapDayTrade, s, t);
}

// True says only that the stock has an entry. dHolderShare can still return 0 for it when the
// entry lacks the month it looks for.
bool C_ChipAnalysisThread::bHasHolding(const std::string& s) {
    std::lock_guard<std::mutex> h(m_csData);
    return m_mapHolding.count(s) > 0;
}

// Finds the stock, then its rows for the last month, and sums the large or small holders. With
// bChange it subtracts the same sum for the previous month: 62.5 after 61.0 gives 1.5. The rows
// are summed in place, not copied, so the lock is held to the end.
double C_ChipAnalysisThread::dHolderShare(const std::string& s, bool bLarge, bool bChange) {
    std::lock_guard<std::mutex> h(m_csData);
    auto it = m_mapHolding.find(s);
    if (it == m_mapHolding.end()) return 0.0;
    auto fnShare = [bLarge](const std::vector<T_EquityStructureRow>& v) {
        return bLarge ? dSumLargeHolders(v) : dSumSmallHolders(v);
    };
    auto itLast = it->second.find(m_iHoldingLastYm);
    if (itLast == it->second.end()) return 0.0;
    if (!bChange) return fnShare(itLast->second);
    auto itPrev = it->second.find(m_iHoldingPrevYm);
    // Without a previous month the change is 0; subtracting nothing would report the full 62.5 as
    // a rise.
    if (itPrev == it->second.end()) return 0.0;
    return fnShare(itLast->second) - fnShare(itPrev->second);
}

// In these four wrappers the first flag chooses large or small holders and the second chooses the
// change or the level.
double C_ChipAnalysisThread::dGetLargeHolderRate(const std::string& s) { return dHolderShare(s, true, false); }
double C_ChipAnalysisThread::dGetLargeHolderChange(const std::string& s) { return dHolderShare(s, true, true); }
double C_ChipAnalysisThread::dGetSmallHolderRate(const std::string& s) { return dHolderShare(s, false, false); }
double C_ChipAnalysisThread::dGetSmallHolderChange(const std::string& s) { return dHolderShare(s, false, true); }

}  // namespace N_ApKernel
