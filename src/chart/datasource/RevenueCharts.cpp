// EPS, monthly revenue and its growth, the margins, ROE and ROA: one figure
// of a fundamentals array per bar with averages over whole months or quarters.
#include "chart/datasource/FundamentalCharts.h"

#include "chart/framework/TekDoc.h"
#include "decode/SecondsCount.h"

#include <algorithm>
#include <cmath>

namespace {

struct T_FigureKind {
    const char* pszName;
    const char* pszCaption;
    int iChartId;
    int iTable;
    int iMode;
    int iDefaultLines;
    bool bQuarterPeriods;
    bool bBars;
    bool bChangeRow;
    const char* pszClass;
};

// The rows must stand in the order of E_BasFigure, because its value is used directly as the
// index.
const T_FigureKind& rKind(E_BasFigure e) {
    static const T_FigureKind k[] = {
        {"EPS", "EPS ", 260, BAS_TABLE_INCOME_STAT_IFRS, 0, 0, true, true, false, "C_CHART_BAS_EPS"},
        {"月營收", "REV ", 264, BAS_TABLE_FIN_SOLD, 0, 0, false, true, false, "C_CHART_BAS_REV"},
        {"營收Yo", "YoY ", 261, BAS_TABLE_FIN_SOLD, 5, 0, false, false, true, "C_SALES_YoY"},
        {"營收Mo", "MoM ", 263, BAS_TABLE_FIN_SOLD, 5, 0, false, false, true, "C_SALES_MoM"},
        {"毛利率", "GHR ", 265, BAS_TABLE_INCOME_STAT_IFRS, 5, 0, true, false, false, "C_GPR"},
        {"營益率", "ER ", 266, BAS_TABLE_INCOME_STAT_IFRS, 5, 0, true, false, false, "C_ER"},
        {"FRR", "FRR ", 267, BAS_TABLE_INCOME_STAT_IFRS, 5, 2, true, false, false, "C_FRR"},
        {"ROE", "ROE ", 268, BAS_TABLE_FIN_ANALYSIS, 5, 0, true, false, false, "C_ROE"},
        {"ROA", "ROA ", 269, BAS_TABLE_FIN_ANALYSIS, 5, 0, true, false, false, "C_ROA"},
    };
    return k[static_cast<int>(e)];
}

// The caller owns the result; the chart hands it on to its base class. Periods count quarters (4
// is one year) or months (12 is one year), as bQuarterPeriods says.
C_TABLE_ARGS* pArgsOf(E_BasFigure e) {
    const T_FigureKind& k = rKind(e);
    if (k.bQuarterPeriods) return new C_TABLE_ARGS(k.iDefaultLines, " MA", k.iMode, {4, 8, 12});
    return new C_TABLE_ARGS(k.iDefaultLines, " MA", k.iMode, {3, 6, 12});
}

// A figure truncated toward zero is not 0.
bool bWhole(double d) { return std::trunc(d) != 0; }

}  // namespace

// March 2024 gives 202403. A bar without a time gives 0, below any real key.
int iBarMonthKey(int32_t lTime) {
    if (lTime < 1) return 0;
    T_PacketDate d;
    T_PacketTime t;
    vSecondsToDateTime(lTime, d, t);
    return d.iYear * 100 + d.byMonth;
}

// The quarter is (month + 2) / 3: May 2024 gives 7 / 3 = 2 and the key 20242. The last digit alone
// is the quarter, which vCompute uses.
int iBarQuarterKey(int32_t lTime) {
    if (lTime < 1) return 0;
    T_PacketDate d;
    T_PacketTime t;
    vSecondsToDateTime(lTime, d, t);
    return d.iYear * 10 + (d.byMonth + 2) / 3;
}

// Averages the figure at bar b with the figure at the last bar of each earlier period, n values at
// most. The sum is divided by the number found, so a short history gives an average over fewer
// periods.
float fPeriodAverage(const std::vector<float>& vMain, const C_TEK_DOC& rDoc, int b, int n, int32_t lFirstKey,
                     bool bQuarter) {
    const std::vector<T_GRID_REC>& K = rDoc.m_vRecords;
    if (b < 0 || b >= static_cast<int>(vMain.size()) || b >= static_cast<int>(K.size())) return 0;
    auto key = [&](int j) { return bQuarter ? iBarQuarterKey(K[static_cast<size_t>(j)].lTime)
                                            : iBarMonthKey(K[static_cast<size_t>(j)].lTime); };
    int a = key(b);
    // The key n periods before the bar's period.
    int iBound = 0;
    if (a > 0) {
        const int iPer = bQuarter ? 4 : 12, iBase = bQuarter ? 10 : 100;
        // Turns the key into a running period number, so that going back crosses years: 20241 with
        // n = 4 gives 2024 * 4 + 1 - 1 - 4 = 8092, which is 20231. Keys up to that one are out,
        // leaving 20241 to 20232.
        const int k = (a / iBase) * iPer + a % iBase - 1 - n;
        iBound = (k / iPer) * iBase + k % iPer + 1;
    }
    float fSum = vMain[static_cast<size_t>(b)];
    int iCount = 1;
    for (int j = b; j >= 0; --j) {
        if (K[static_cast<size_t>(j)].lTime < 1) continue;
        const int k = key(j);
        // Keys fall while walking back, so the first one outside ends the search. lFirstKey keeps
        // out periods from before the table's data.
        if (k <= iBound || k < lFirstKey || iCount >= n) break;
        // Going backwards, the first bar with a new key is that period's last bar; its other bars
        // are passed over.
        if (a > 0 && k != a) {
            fSum += vMain[static_cast<size_t>(j)];
            a = k;
            ++iCount;
        }
    }
    return fSum / static_cast<float>(iCount);
}

C_BAS_FIGURE_CHART::C_BAS_FIGURE_CHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, E_BasFigure eFigure)
    : C_BAS_LINE_CHART(pDoc, rSection, pArgsOf(eFigure), rKind(eFigure).pszName, rKind(eFigure).pszCaption, 3,
                       rKind(eFigure).bBars),
      m_eFigure(eFigure) {
    m_bChangeRow = rKind(eFigure).bChangeRow;
    m_pArray = pBasicArrayOf(pDoc, rKind(eFigure).iTable);
    if (m_pArray) m_pArray->vAcquire();
    m_iChartId = rKind(eFigure).iChartId;
    vBuildSeries();
    // vBuildSeries must come first, since vCompute returns at once without series.
    vCompute(0);
}

C_BAS_FIGURE_CHART::~C_BAS_FIGURE_CHART() {
    if (m_pArray) m_pArray->vLetGo();
}

const char* C_BAS_FIGURE_CHART::pszClassName() const { return rKind(m_eFigure).pszClass; }

void C_BAS_FIGURE_CHART::vRepeat() {
    std::vector<float>& s = m_pSeries[0];
    s.push_back(s.empty() ? 0.0f : s.back());
}

// Each path appends exactly one value to series 0, so that its index stays the bar's index.
void C_BAS_FIGURE_CHART::vPushFigure(int b, int iQuarter) {
    std::vector<float>& s = m_pSeries[0];
    const C_Basic_AUTO_ARRAY& A = *m_pArray;
    if (b >= A.iSize()) {
        vRepeat();  // a bar after the load keeps the figures of the bar before
        return;
    }
    const T_FLOATBAS_DATA& r = A[b];
    const T_FLOATBAS_DATA tNone;
    // Outside the first quarter, EPS and the margins subtract the record of the bar before. If EPS
    // steps from 2.0 to 3.5, that bar gets 1.5; on the next bar the difference is 0 and 1.5 is
    // repeated. Bar 0 subtracts nothing, as tNone is blank.
    const T_FLOATBAS_DATA& p = b > 0 ? A[b - 1] : tNone;
    auto push = [&](bool bValue, double d) {
        if (bValue) s.push_back(static_cast<float>(d));
        else vRepeat();
    };
    switch (m_eFigure) {
    case E_BasFigure::kRevenue: {
        const int32_t f = r.lSales;
        // Drops the last digit with rounding, then divides by 100: 12345 becomes 1235 and then
        // 12.35.
        const float x = static_cast<float>(f / 10 + (f % 10 > 4 ? 1 : 0)) / 100.0f;
        if (x != 0) s.push_back(x);
        else vRepeat();
        return;
    }
    case E_BasFigure::kYoY:
    case E_BasFigure::kMoM: {
        const double x = m_eFigure == E_BasFigure::kYoY ? r.dSalesYoY : r.dSalesMoM;
        if (x != 0 || s.empty()) s.push_back(static_cast<float>(x));
        else vRepeat();
        return;
    }
    case E_BasFigure::kEps: {
        double e = r.dEPS;
        if (e == 0) {
            // A reported 0 is shown as 0; a difference of 0 further down repeats the bar before.
            s.push_back(0.0f);
            return;
        }
        if (iQuarter != 1 && b > 0) e -= p.dEPS;
        push(e != 0, e);
        return;
    }
    case E_BasFigure::kGross: {
        double v = r.dRevenue, c = r.dCost;
        if (iQuarter != 1 && (bWhole(v) || bWhole(c))) {
            v -= p.dRevenue;
            c -= p.dCost;
        }
        // A revenue of 200 with a cost of 150 gives 25. The quotient is computed before the test,
        // but when the revenue is 0 the test fails and push drops it.
        push(bWhole(v) && bWhole(v - c), (v - c) / v * 100);
        return;
    }
    case E_BasFigure::kOperating: {
        double v = r.dRevenue, o = r.dOprIncome;
        if (iQuarter != 1 && b > 0 && (bWhole(v) || bWhole(o))) {
            v -= p.dRevenue;
            o -= p.dOprIncome;
        }
        push(bWhole(v) && bWhole(o), o / v * 100);
        return;
    }
    case E_BasFigure::kNonOperating: {
        double o = r.dOprIncome, n = r.dNonOprIncome;
        if (iQuarter != 1 && b > 0 && (bWhole(o) || bWhole(n))) {
            o -= p.dOprIncome;
            n -= p.dNonOprIncome;
        }
        push(bWhole(n + o) && bWhole(n), n / (n + o) * 100);
        return;
    }
    case E_BasFigure::kRoe: push(r.dROE != 0, r.dROE); return;
    case E_BasFigure::kRoa: push(r.dROA != 0, r.dROA); return;
    }
}

void C_BAS_FIGURE_CHART::vCompute(int) {
    if (!m_pDoc || !m_pSeries) return;
    const int N = m_pDoc->iGetRecordCount();
    std::vector<float>& s = m_pSeries[0];
    // Pads the figure with zeros to one value per bar, so the chart has a full line even while its
    // table is not loaded.
    if (static_cast<int>(s.size()) < N) s.resize(static_cast<size_t>(N), 0.0f);
    m_bReady = false;
    if (!m_pArray || !m_pArray->bLoaded()) return;
    if (!m_pArray->bEmpty()) {
        // The bar asked for is ignored and everything is rebuilt, since a repeated figure depends
        // on the bars before it.
        for (int n = 0; n < m_iSeriesCount; ++n) m_pSeries[n].clear();
        const bool bQuarter = !bMonthly();
        const int32_t lFirst = m_pArray->lFirstKey();
        const std::vector<T_GRID_REC>& K = m_pDoc->m_vRecords;
        for (int b = 0; b < N; ++b) {
            const int iQuarter = iBarQuarterKey(K[static_cast<size_t>(b)].lTime) % 10;
            vPushFigure(b, iQuarter);
            // Must follow vPushFigure, because fPeriodAverage reads s at bar b and returns 0 if it
            // is not there yet.
            for (int k = iLines() - 1; k >= 0; --k)
                m_pSeries[2 + k].push_back(fPeriodAverage(s, *m_pDoc, b, m_pArgs->iGetPeriod(k), lFirst, bQuarter));
        }
    }
    m_bReady = true;
}
