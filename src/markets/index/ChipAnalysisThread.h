#pragma once
// The chip analysis thread of a listed or OTC stock kernel: one pass per
// start runs the due jobs (fundamentals, valuation and institutional
// investors, margin, shareholding, lending and day trading) over the
// owner's codes and replaces its eleven result stores whole, each built
// outside the lock. The stock layouts read single values through the
// accessors; a stock without data reads 0.
#include "foundation/Thread.h"
#include "markets/index/ChipSources.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace N_ApKernel {

struct T_ChipMarginStat {
    double dPrevShortMarginRatio = 0, dShortMarginRatio = 0;
    double dPrevShortChange = 0, dShortChange = 0;
    double dMarginUseRate = 0, dPrevMarginUseRate = 0;
};

struct T_ChipInstitutionalStat {
    int32_t iForeignNet = 0, iPrevForeignNet = 0;
    int32_t iTrustNet = 0, iPrevTrustNet = 0;
    int32_t iDealerNet = 0, iPrevDealerNet = 0;
    int32_t iVolume = 0, iPrevVolume = 0;
};

struct T_ChipMonthSalesStat {
    double dPrevYoy = 0, dYoy = 0, dPrevMom = 0, dMom = 0;  // percent
};

struct T_ChipIncomeStat {
    double dEps[5] = {};  // newest quarter first
    double dGrossMargin = 0, dPrevGrossMargin = 0;
    double dOperatingMargin = 0, dPrevOperatingMargin = 0;
    double dNetMargin = 0, dPrevNetMargin = 0;
};

struct T_ChipFinAnalysisStat {
    double dNetWorthPerShare = 0, dPrevNetWorthPerShare = 0;
    double dDebtRatio = 0, dPrevDebtRatio = 0;
    double dNonOperatingRatio = 0, dPrevNonOperatingRatio = 0;
    double dRoe = 0, dPrevRoe = 0;
    double dRoa = 0, dPrevRoa = 0;
};

struct T_ChipValuationStat {
    int32_t iPe = 0, iPrevPe = 0;
    double dYield = 0, dPrevYield = 0;  // hundredths of a percent
    int32_t iPb = 0, iPrevPb = 0;
    int32_t iPbHigh = 0, iPbLow = 0;
};

struct T_ChipCashFlowStat {
    double dFreeCashFlow = 0, dPrevFreeCashFlow = 0;
};

struct T_ChipCashDividendStat {
    double dCashDividend = 0, dPrevCashDividend = 0;
};

// One margin ring record as the margin job reads it.
struct T_ChipMarginRecord {
    uint32_t uLimit = 0, uMargin = 0, uShort = 0;
};

class C_ChipAnalysisThread : public N_System::N_Thread::C_Thread {
public:
    using T_HoldingRows = std::map<int32_t, std::vector<T_EquityStructureRow>>;

    C_ChipAnalysisThread();
    ~C_ChipAnalysisThread() override;

    // Only while no pass runs: the owner stops the thread first.
    void vSetStockCodes(const std::vector<std::string>& vCodes) { m_vStockCodes = vCodes; }
    // A "HisDataUpdate" text: the flags of the jobs it makes due.
    void vSetReloadFlag(const std::string& sKind);
    // One pass on the caller's thread (the thread runs exactly this).
    void vRunOnce();

    // Accessors of the stock layouts' items; 0 for a stock without data.
    int32_t iGetYoy(const std::string& s);
    int32_t iGetPrevYoy(const std::string& s);
    int32_t iGetMom(const std::string& s);
    int32_t iGetPrevMom(const std::string& s);
    int32_t iGetEps(const std::string& s);
    int32_t iGetPrevEps(const std::string& s);
    int32_t iGetEpsYearAgo(const std::string& s);
    int32_t iGetGrossMargin(const std::string& s);
    int32_t iGetPrevGrossMargin(const std::string& s);
    int32_t iGetOperatingMargin(const std::string& s);
    int32_t iGetPrevOperatingMargin(const std::string& s);
    int32_t iGetNetMargin(const std::string& s);
    int32_t iGetPrevNetMargin(const std::string& s);
    int32_t iGetPe(const std::string& s);
    int32_t iGetPrevPe(const std::string& s);
    int32_t iGetPb(const std::string& s);
    int32_t iGetPrevPb(const std::string& s);
    int32_t iGetPbRangeHigh(const std::string& s);
    int32_t iGetPbRangeLow(const std::string& s);
    double dGetYield(const std::string& s);
    double dGetPrevYield(const std::string& s);
    double dGetShortMarginRatio(const std::string& s);
    double dGetPrevShortMarginRatio(const std::string& s);
    int32_t iGetShortChange(const std::string& s);
    int32_t iGetPrevShortChange(const std::string& s);
    double dGetMarginUseRate(const std::string& s);
    double dGetPrevMarginUseRate(const std::string& s);
    int32_t iGetInstitutionalNet(const std::string& s);
    int32_t iGetPrevInstitutionalNet(const std::string& s);
    int32_t iGetForeignNet(const std::string& s);
    int32_t iGetPrevForeignNet(const std::string& s);
    int32_t iGetTrustNet(const std::string& s);
    int32_t iGetPrevTrustNet(const std::string& s);
    int32_t iGetDealerNet(const std::string& s);
    int32_t iGetPrevDealerNet(const std::string& s);
    int32_t iGetVolume(const std::string& s);
    int32_t iGetPrevVolume(const std::string& s);
    double dGetNetWorthPerShare(const std::string& s);
    double dGetPrevNetWorthPerShare(const std::string& s);
    double dGetDebtRatio(const std::string& s);
    double dGetPrevDebtRatio(const std::string& s);
    double dGetNonOperatingRatio(const std::string& s);
    double dGetPrevNonOperatingRatio(const std::string& s);
    double dGetRoe(const std::string& s);
    double dGetPrevRoe(const std::string& s);
    double dGetRoa(const std::string& s);
    double dGetPrevRoa(const std::string& s);
    double dGetFreeCashFlow(const std::string& s);
    double dGetPrevFreeCashFlow(const std::string& s);
    double dGetCashDividend(const std::string& s);
    double dGetPrevCashDividend(const std::string& s);
    double dGetLargeHolderRate(const std::string& s);
    double dGetLargeHolderChange(const std::string& s);
    double dGetSmallHolderRate(const std::string& s);
    double dGetSmallHolderChange(const std::string& s);
    double dGetDayTradeRate(const std::string& s);
    int32_t iGetLendingBalance(const std::string& s);
    int32_t iGetLendingChange(const std::string& s);
    // The five newest EPS values summed; for the valuation job's estimate.
    double dGetEpsSum(const std::string& s);

    // A copy of the stock's stored record; false and a zeroed record when the
    // store has none (the stock layouts convert the values themselves).
    bool bGetRecord(const std::string& s, T_ChipMarginStat& t);
    bool bGetRecord(const std::string& s, T_ChipInstitutionalStat& t);
    bool bGetRecord(const std::string& s, T_ChipMonthSalesStat& t);
    bool bGetRecord(const std::string& s, T_ChipIncomeStat& t);
    bool bGetRecord(const std::string& s, T_ChipFinAnalysisStat& t);
    bool bGetRecord(const std::string& s, T_ChipValuationStat& t);
    bool bGetRecord(const std::string& s, T_ChipCashFlowStat& t);
    bool bGetRecord(const std::string& s, T_ChipCashDividendStat& t);
    bool bGetRecord(const std::string& s, T_OIBorrowStat& t);
    bool bGetRecord(const std::string& s, T_OIDayTradeStat& t);
    bool bHasHolding(const std::string& s);

    // The flags, for the owner's tests.
    bool bUpdateMargin() const { return m_bUpdateMargin; }
    bool bUpdateLending() const { return m_bUpdateLending; }
    bool bUpdateValuation() const { return m_bUpdateValuation; }
    bool bUpdateFundamental() const { return m_bUpdateFundamental; }
    bool bUpdateHolding() const { return m_bUpdateHolding; }

    // Pieces of the jobs, public for the tests of their arithmetic.
    static int32_t iNearestTimes100(double d);
    static void vCalcMargin(const std::string& sCode, std::map<std::string, T_ChipMarginStat>& m,
                            const std::vector<T_ChipMarginRecord>& v);
    static bool bReadMarginFile(const std::string& sCode, std::vector<T_ChipMarginRecord>& v);
    // One stock's margin file into the new map: no entry for a missing or
    // damaged file.
    static void vReadMarginFile(const std::string& sCode, std::map<std::string, T_ChipMarginStat>& m);
    // Margin balance over the limit in percent; 0 for the first record and
    // a zero limit.
    static double dMarginUseRateAt(const std::vector<T_ChipMarginRecord>& v, size_t i);
    static int iHolderBracketIndex(int iThreshold);
    // The fundamentals of one stock's rows, newest row last.
    static void vCopyLastEps(const std::vector<T_IncomeRow>& v, T_ChipIncomeStat& t);
    static void vCalcGrossMargins(const std::vector<T_IncomeRow>& v, T_ChipIncomeStat& t);
    static void vCalcOperatingMargins(const std::vector<T_IncomeRow>& v, T_ChipIncomeStat& t);
    static void vCalcNetMargins(const std::vector<T_IncomeRow>& v, T_ChipIncomeStat& t);
    static void vCalcFreeCashFlows(const std::vector<T_CashFlowRow>& v, T_ChipCashFlowStat& t);
    static double dSumLargeHolders(const std::vector<T_EquityStructureRow>& v);
    static double dSumSmallHolders(const std::vector<T_EquityStructureRow>& v);
    // The calendar year of the trade clock (Taipei), for the dividend estimate.
    static int iLocalYear();

protected:
    void vRun() override;

private:
    // A job that stopped early or failed sets its flag again: the b jobs
    // answer false for it, the v jobs set the flag themselves.
    void vRunFundamentalJob();
    bool bRunValuationJob();
    bool bRunInstitutionalJob();
    void vRunMarginJob();
    bool bRunHoldingJob();
    void vRunLendingJob();

    // Fundamentals.
    void vCalcMonthSales(const std::map<std::string, std::vector<T_FinSoldRow>>& m);
    void vCalcIncome(const std::map<std::string, std::vector<T_IncomeRow>>& m);
    void vCalcFinAnalysis(const std::map<std::string, std::vector<T_FinAnalysisRow>>& m);
    void vCalcCashFlow(const std::map<std::string, std::vector<T_CashFlowRow>>& m);
    void vCalcCashDividend(const std::map<std::string, std::vector<T_CashDividendRow>>& m);
    // Valuation.
    void vReadValuation(const std::string& sCode, std::map<std::string, T_ChipValuationStat>& m,
                        I_ChipOtherFiles& rFiles, I_ChipDividendStore* pDividends);
    static int32_t iGetCloseOfDay(int32_t iDay, const std::string& sCode);
    double dEstimateCashDividend(const std::string& sCode, I_ChipDividendStore* pDividends);
    // Institutional.
    static void vSetInstitutionalPair(T_ChipInstitutionalStat& t, const std::string& sTable, int32_t iCur,
                                      int32_t iPrev);
    bool bListed(const std::string& sCode) const;

    void vSetMarginStore(std::map<std::string, T_ChipMarginStat> m);
    void vSetInstitutionalStore(std::map<std::string, T_ChipInstitutionalStat> m);
    void vSetMonthSalesStore(std::map<std::string, T_ChipMonthSalesStat> m);
    void vSetIncomeStore(std::map<std::string, T_ChipIncomeStat> m);
    void vSetFinAnalysisStore(std::map<std::string, T_ChipFinAnalysisStat> m);
    void vSetValuationStore(std::map<std::string, T_ChipValuationStat> m);
    void vSetCashFlowStore(std::map<std::string, T_ChipCashFlowStat> m);
    void vSetCashDividendStore(std::map<std::string, T_ChipCashDividendStat> m);
    void vSetHoldingStore(std::map<std::string, T_HoldingRows> m, int32_t iPrevYm, int32_t iLastYm);
    void vSetLendingStore(std::map<std::string, T_OIBorrowStat> m);
    void vSetDayTradeStore(std::map<std::string, T_OIDayTradeStat> m);

    template <class Map, class F>
    auto tRead(const Map& m, const std::string& s, F f) -> decltype(f(m.begin()->second));
    template <class T>
    bool bCopy(const std::map<std::string, T>& m, const std::string& s, T& t);
    double dHolderShare(const std::string& s, bool bLarge, bool bChange);

    mutable std::mutex m_csData;
    std::vector<std::string> m_vStockCodes;
    std::atomic<bool> m_bUpdateMargin{true};
    std::atomic<bool> m_bUpdateLending{true};
    std::atomic<bool> m_bUpdateValuation{true};
    std::atomic<bool> m_bUpdateFundamental{true};
    std::atomic<bool> m_bUpdateHolding{true};
    int32_t m_iHoldingPrevYm = 0;
    int32_t m_iHoldingLastYm = 0;
    std::map<std::string, T_ChipMarginStat> m_mapMargin;
    std::map<std::string, T_ChipInstitutionalStat> m_mapInstitutional;
    std::map<std::string, T_ChipMonthSalesStat> m_mapMonthSales;
    std::map<std::string, T_ChipIncomeStat> m_mapIncome;
    std::map<std::string, T_ChipFinAnalysisStat> m_mapFinAnalysis;
    std::map<std::string, T_ChipValuationStat> m_mapValuation;
    std::map<std::string, T_ChipCashFlowStat> m_mapCashFlow;
    std::map<std::string, T_ChipCashDividendStat> m_mapCashDividend;
    std::map<std::string, T_HoldingRows> m_mapHolding;
    std::map<std::string, T_OIBorrowStat> m_mapLending;
    std::map<std::string, T_OIDayTradeStat> m_mapDayTrade;
};

}  // namespace N_ApKernel
