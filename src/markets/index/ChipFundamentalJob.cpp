// The chip thread's fundamentals job: month sales growth, EPS and margins,
// balance-sheet ratios, free cash flow and cash dividends from BASIC.DB.
#include "markets/index/ChipAnalysisThread.h"

#include "foundation/BugOut.h"

#include <utility>
#include <exception>

namespace N_ApKernel {

namespace {

// Months are year * 100 + month, so 202401 steps back to 202312 and 202403 to 202402. A value
// without a year or a month part gives 0, which matches only a row whose own ym is 0.
int32_t iPrevMonth(int32_t m) {
    const int32_t y = m / 100, mo = m % 100;
    if (y == 0 || mo == 0) return 0;
    return mo == 1 ? (y - 1) * 100 + 12 : y * 100 + mo - 1;
}

// The same month a year earlier: 202403 gives 202303.
int32_t iYearBefore(int32_t m) {
    const int32_t y = m / 100, mo = m % 100;
    if (y == 0 || mo == 0) return 0;
    return (y - 1) * 100 + mo;
}

// Sales in thousands, each nudged by 0.0005 as the figures are shown.
double dGrowth(const T_FinSoldRow& a, const T_FinSoldRow& b) {
    // The nudge cancels in the difference but stays in the divisor: sales of 1200 against 1000
    // give 0.2 / 1.0005, about 19.99 percent and not 20.
    const double da = a.SALES / 1000.0 + 0.0005, db = b.SALES / 1000.0 + 0.0005;
    return (da - db) / db * 100;
}

// Amounts cut to whole numbers before the ratio.
double dRatio(double dPart, int64_t llRevenue) {
    // The cast cuts toward zero, so 150.9 of 1000 gives 15 percent and -50.9 gives -5. There is no
    // test for zero revenue here; the callers make it.
    return static_cast<double>(static_cast<int64_t>(dPart)) / static_cast<double>(llRevenue) * 100;
}

template <class Row>
const Row* pNewest(const std::vector<Row>& v, size_t k) {
    // k counts back from the newest row, which relies on rows stored oldest first: of three rows,
    // k = 0 is v[2] and k = 2 is v[0], while k = 3 gives null. The size test comes first because
    // the unsigned subtraction would wrap. The pointer is good only while the vector stays
    // unchanged.
    return v.size() > k ? &v[v.size() - 1 - k] : nullptr;
}

}  // namespace

// A stop, a database that does not open or a failed read leaves the flag
// set: the job runs again at the next start.
void C_ChipAnalysisThread::vRunFundamentalJob() {
    if (bStopFlag()) {
        m_bUpdateFundamental = true;
        return;
    }
    // This is a copy, so the factory runs outside the sources' lock and sources installed later do
    // not affect this run.
    const T_ChipSources t = tGetChipSources();
    std::unique_ptr<I_ChipFundamentalsDb> pDb = t.fnFundamentals ? t.fnFundamentals() : nullptr;
    if (!pDb || !pDb->bIsOpen()) {  // nothing read, no store changes
        m_bUpdateFundamental = true;
        return;
    }
    // Declared outside the try so the catch can report it; each step sets it before its call, so
    // it names the step that threw.
    int iLine = 0;
    try {
        std::map<std::string, std::vector<T_FinSoldRow>> mSold;
        std::map<std::string, std::vector<T_IncomeRow>> mIncome;
        std::map<std::string, std::vector<T_FinAnalysisRow>> mAnalysis;
        std::map<std::string, std::vector<T_CashFlowRow>> mCash;
        std::map<std::string, std::vector<T_CashDividendRow>> mDividend;
        // All reads come before the first calculation, so an exception while reading leaves this
        // job's result stores as they were. The row counts are not used.
        iLine = __LINE__; pDb->iGetFinSold(mSold);
        iLine = __LINE__; pDb->iGetIncomeStatCSIN(mIncome);
        iLine = __LINE__; pDb->iGetFinAnalysis(mAnalysis);
        iLine = __LINE__; pDb->iGetvectCashFlowIFRS(mCash);
        // The map's row type picks the overload: this call reads cash dividends, the one above
        // cash flows.
        iLine = __LINE__; pDb->iGetvectCashFlowIFRS(mDividend);
        // Fills no map here; it passes the share capital on to the share-capital table.
        iLine = __LINE__; pDb->iGetBalanceSheetIFRS();
        iLine = __LINE__; vCalcMonthSales(mSold);
        iLine = __LINE__; vCalcIncome(mIncome);
        iLine = __LINE__; vCalcFinAnalysis(mAnalysis);
        iLine = __LINE__; vCalcCashFlow(mCash);
        iLine = __LINE__; vCalcCashDividend(mDividend);
    } catch (const std::exception&) {
        iBugOut(0, "讀資料庫異常 %s %ld", __FILE__, static_cast<long>(iLine));
        // Stores set before the exception keep their new contents; the next run calculates all of
        // them again.
        m_bUpdateFundamental = true;
    }
}

// Every listed code gets an entry, with default values where rows are lacking; codes outside the
// list are dropped. With newest months 202403 and 202402, the current figures compare 202403 with
// 202402 and 202303, the previous ones 202402 with 202401 and 202302.
void C_ChipAnalysisThread::vCalcMonthSales(const std::map<std::string, std::vector<T_FinSoldRow>>& m) {
    std::map<std::string, T_ChipMonthSalesStat> mOut;
    for (const std::string& sCode : m_vStockCodes) {
        T_ChipMonthSalesStat t;
        auto it = m.find(sCode);
        if (it != m.end() && it->second.size() >= 2) {
            const std::vector<T_FinSoldRow>& v = it->second;
            const T_FinSoldRow& N = v[v.size() - 1];
            // The second-newest row need not be the calendar month before. If 202401 precedes
            // 202403, no row matches 202402 and dMom keeps its default.
            const T_FinSoldRow& S = v[v.size() - 2];
            // From the second-newest down: the oldest matching row has the last word.
            for (size_t i = v.size() - 1; i-- > 0;) {
                const T_FinSoldRow& R = v[i];
                // Only the base month is skipped. Against a base of 0 the nudge alone would be the
                // divisor, and sales of 1000 would show 200000 percent growth.
                if (R.SALES == 0) continue;
                if (R.ym == iPrevMonth(N.ym)) t.dMom = dGrowth(N, R);
                if (R.ym == iYearBefore(N.ym)) t.dYoy = dGrowth(N, R);
                if (R.ym == iPrevMonth(S.ym)) t.dPrevMom = dGrowth(S, R);
                if (R.ym == iYearBefore(S.ym)) t.dPrevYoy = dGrowth(S, R);
            }
        }
        mOut[sCode] = t;
    }
    vSetMonthSalesStore(std::move(mOut));
}

// dEps[0] is the newest quarter and dEps[4] the oldest of five; with three rows, the last two
// elements keep their defaults.
void C_ChipAnalysisThread::vCopyLastEps(const std::vector<T_IncomeRow>& v, T_ChipIncomeStat& t) {
    for (size_t k = 0; k < 5; ++k)
        if (const T_IncomeRow* p = pNewest(v, k)) t.dEps[k] = p->NET_INC_P_SHARE_IFRS;
}

// The margins of the newest and the second-newest quarter; a quarter
// without revenue keeps 0.
void C_ChipAnalysisThread::vCalcGrossMargins(const std::vector<T_IncomeRow>& v, T_ChipIncomeStat& t) {
    double* aGross[2] = {&t.dGrossMargin, &t.dPrevGrossMargin};
    for (size_t i = 0; i < 2; ++i) {
        const T_IncomeRow* p = pNewest(v, i);
        // Revenue is cut before the zero test, so 0.4 counts as no revenue and cannot become a
        // zero divisor.
        const int64_t llRevenue = p ? static_cast<int64_t>(p->OPR_REVENUE_IFRS) : 0;
        if (llRevenue == 0) continue;
        // Revenue 1000 and cost 700 give 30 percent; a cost above revenue gives a negative margin.
        const int64_t llCost = static_cast<int64_t>(p->OPR_COST_IFRS);
        *aGross[i] = static_cast<double>(llRevenue - llCost) / static_cast<double>(llRevenue) * 100;
    }
}

// Round 0 writes the newest quarter's field and round 1 the previous one's, so the pointer order
// must follow pNewest's count.
void C_ChipAnalysisThread::vCalcOperatingMargins(const std::vector<T_IncomeRow>& v, T_ChipIncomeStat& t) {
    double* aOperating[2] = {&t.dOperatingMargin, &t.dPrevOperatingMargin};
    for (size_t i = 0; i < 2; ++i) {
        const T_IncomeRow* p = pNewest(v, i);
        const int64_t llRevenue = p ? static_cast<int64_t>(p->OPR_REVENUE_IFRS) : 0;
        if (llRevenue != 0) *aOperating[i] = dRatio(p->NET_OPR_INCOME_IFRS, llRevenue);
    }
}

void C_ChipAnalysisThread::vCalcNetMargins(const std::vector<T_IncomeRow>& v, T_ChipIncomeStat& t) {
    double* aNet[2] = {&t.dNetMargin, &t.dPrevNetMargin};
    for (size_t i = 0; i < 2; ++i) {
        const T_IncomeRow* p = pNewest(v, i);
        const int64_t llRevenue = p ? static_cast<int64_t>(p->OPR_REVENUE_IFRS) : 0;
        if (llRevenue != 0) *aNet[i] = dRatio(p->NET_INCOME_IFRS, llRevenue);
    }
}

// The four helpers fill separate fields of the same entry, so their order does not matter.
void C_ChipAnalysisThread::vCalcIncome(const std::map<std::string, std::vector<T_IncomeRow>>& m) {
    std::map<std::string, T_ChipIncomeStat> mOut;
    for (const std::string& sCode : m_vStockCodes) {
        T_ChipIncomeStat t;
        auto it = m.find(sCode);
        if (it != m.end()) {
            vCopyLastEps(it->second, t);
            vCalcGrossMargins(it->second, t);
            vCalcOperatingMargins(it->second, t);
            vCalcNetMargins(it->second, t);
        }
        mOut[sCode] = t;
    }
    vSetIncomeStore(std::move(mOut));
}

// The ratios are taken over as stored, without calculation. A code with a single row fills only
// the current fields.
void C_ChipAnalysisThread::vCalcFinAnalysis(const std::map<std::string, std::vector<T_FinAnalysisRow>>& m) {
    std::map<std::string, T_ChipFinAnalysisStat> mOut;
    for (const std::string& sCode : m_vStockCodes) {
        T_ChipFinAnalysisStat t;
        auto it = m.find(sCode);
        if (it != m.end()) {
            if (const T_FinAnalysisRow* p = pNewest(it->second, 0)) {
                t.dNetWorthPerShare = p->NET_WTH_P_SHARE;
                t.dDebtRatio = p->R_DEBT_ASSETS;
                t.dNonOperatingRatio = p->R_NON_OPERATE;
                t.dRoe = p->R_PRF_HOLD_EQU;
                t.dRoa = p->R_PRF_ASSET;
            }
            if (const T_FinAnalysisRow* p = pNewest(it->second, 1)) {
                t.dPrevNetWorthPerShare = p->NET_WTH_P_SHARE;
                t.dPrevDebtRatio = p->R_DEBT_ASSETS;
                t.dPrevNonOperatingRatio = p->R_NON_OPERATE;
                t.dPrevRoe = p->R_PRF_HOLD_EQU;
                t.dPrevRoa = p->R_PRF_ASSET;
            }
        }
        mOut[sCode] = t;
    }
    vSetFinAnalysisStore(std::move(mOut));
}

// Operating plus investing cash flow, each cut to a whole number, in millions.
void C_ChipAnalysisThread::vCalcFreeCashFlows(const std::vector<T_CashFlowRow>& v, T_ChipCashFlowStat& t) {
    // Investing flow carries its own sign, hence the sum: 5000000 and -3500000 give 1.5. The sum
    // becomes a double before the division, which keeps the fraction.
    auto dFree = [](const T_CashFlowRow& r) {
        return static_cast<double>(static_cast<int64_t>(r.CASH_OPERATE_IFRS) + static_cast<int64_t>(r.CASH_INVEST_IFRS)) /
               1000000;
    };
    if (const T_CashFlowRow* p = pNewest(v, 0)) t.dFreeCashFlow = dFree(*p);
    if (const T_CashFlowRow* p = pNewest(v, 1)) t.dPrevFreeCashFlow = dFree(*p);
}

void C_ChipAnalysisThread::vCalcCashFlow(const std::map<std::string, std::vector<T_CashFlowRow>>& m) {
    std::map<std::string, T_ChipCashFlowStat> mOut;
    for (const std::string& sCode : m_vStockCodes) {
        T_ChipCashFlowStat t;
        auto it = m.find(sCode);
        if (it != m.end()) vCalcFreeCashFlows(it->second, t);
        mOut[sCode] = t;
    }
    vSetCashFlowStore(std::move(mOut));
}

// The two figures come from the last two rows by position; no period is compared.
void C_ChipAnalysisThread::vCalcCashDividend(const std::map<std::string, std::vector<T_CashDividendRow>>& m) {
    std::map<std::string, T_ChipCashDividendStat> mOut;
    for (const std::string& sCode : m_vStockCodes) {
        T_ChipCashDividendStat t;
        auto it = m.find(sCode);
        if (it != m.end()) {
            if (const T_CashDividendRow* p = pNewest(it->second, 0)) t.dCashDividend = p->cash_div;
            if (const T_CashDividendRow* p = pNewest(it->second, 1)) t.dPrevCashDividend = p->cash_div;
        }
        mOut[sCode] = t;
    }
    vSetCashDividendStore(std::move(mOut));
}

}  // namespace N_ApKernel
