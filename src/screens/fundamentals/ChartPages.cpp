/*
 * Draws the monthly sales chart and the four-column income statement through the painter that
 * rHomeChartPainter() returns. The two C_BAS_HOMEPAGE methods take pointers and counts from
 * m_tBuffer and pass them, with callbacks for the stock header and the row places, to free
 * functions that know nothing of the page object. The chart path copies the records into parallel
 * period and figure arrays, and bSetData must accept these before vDraw runs. The statement path
 * clears the screen, draws headings and grid, then fills in the figures, and puts the painter's
 * colour back at the end.
 */
#include "screens/fundamentals/ChartPages.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "fundamentals/BasText.h"
#include "foundation/BugOut.h"
#include "fundamentals/FieldInfo.h"
#include "platform/Big5.h"
#include "screens/fundamentals/HomeChartPainter.h"
#include "screens/fundamentals/HomePage.h"
#include "screens/fundamentals/StatisticalChart.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// An item of the income statement: its field code, its first row and, for
// the item of two label rows, the two labels.
struct T_HomeIncomeItem {
    int16_t iCode;
    int iRow;
    const char* pszLabel1;
    const char* pszLabel2;
};

// Item 207 has two label rows, 9 and 10, so the next item starts at 11. Rows 15 and 16 are left
// for the two figures from the financial analysis.
const T_HomeIncomeItem kHomeIncomeItems[] = {
    {201, 4, nullptr, nullptr},  {202, 5, nullptr, nullptr},  {204, 6, nullptr, nullptr},
    {205, 7, nullptr, nullptr},  {206, 8, nullptr, nullptr},  {207, 9, "業外收入", "及支出"},
    {208, 11, nullptr, nullptr}, {209, 12, nullptr, nullptr}, {210, 13, nullptr, nullptr},
    {211, 14, nullptr, nullptr},
};
constexpr int kChartPageMarginRow = 15;   // 營益率, code 56
constexpr int kChartPageNetWorthRow = 16;  // 每股淨值, code 44

std::string sChartPageFieldName(int16_t iCode) {
    std::string s;
    bGetFieldName(iCode, s);
    return s;
}

// The figure of a field code in a record's figures; false without one.
template <size_t N>
bool bChartPageFigure(const double (&ad)[N], int16_t iCode, double& d) {
    // N comes from the array type, so a field index beyond this record's figures is refused like a
    // negative one. On false, d is left as it was.
    const int16_t i = iGetFieldValueIndex(iCode);
    if (i < 0 || static_cast<size_t>(i) >= N) return false;
    d = ad[i];
    return true;
}

}  // namespace

void vDrawHomeRevenueChart(const T_BAS_FIN_SOLD* p, int n, const std::function<void()>& fnHeader) {
    I_HOME_CHART_PAINTER& r = rHomeChartPainter();
    std::string sTitle = sChartPageFieldName(61);
    // The cut comes before the suffix is added, so a long name cannot push "(合併)" off. uBig5CutPos
    // gives the cut place because a plain cut at 49 bytes could split a two-byte character.
    sTitle.resize(N_Platform::uBig5CutPos(sTitle, 49));
    sTitle += "(合併)";
    C_BAS_STATISTICAL_CHART tChart;
    if (p && n > 0) {
        std::vector<int32_t> vPeriods(static_cast<size_t>(n));
        std::vector<double> vFigures(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int32_t lYm = p[i].lYm, lSales = p[i].lSales;
            vPeriods[i] = lYm;
            // The readers' mark of a missing SALES becomes the no-value figure.
            vFigures[i] = lSales == kBasNullInt32 ? kBasNullDouble : static_cast<double>(lSales);
        }
        // A series the chart cannot take (a first period of no kind, one
        // before 1981) shows the empty grid.
        if (tChart.bSetData(n, vPeriods.data(), vFigures.data(), sTitle.c_str())) tChart.vDraw();
        else tChart.vDrawNoData();
        // The header goes on after the chart, whether the series was accepted or refused.
        if (fnHeader) fnHeader();
        return;
    }
    r.vSetFill(1, 0);
    r.vBar(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1);
    // Zero months with a title give the chart its heading but no series.
    if (tChart.bSetData(0, nullptr, nullptr, sTitle.c_str())) tChart.vDraw();
    else tChart.vDrawNoData();
    if (fnHeader) fnHeader();
    r.vStatus("無資料");
}

void vDrawHomeIncomeStatement(const T_BAS_INCOME_STAT_IFRS* p, int n, const T_BAS_FIN_ANALYSIS* pAnalysis,
                              int nAnalysis, const std::function<int(int)>& fnRowY,
                              const std::function<void()>& fnHeader) {
    I_HOME_CHART_PAINTER& r = rHomeChartPainter();
    const int W = iGetScreenWidth(), H = iGetScreenHeight(), F = iGetFontSize();
    const int R = F + 2;
    const int m = 6 * F + 4;
    // Four equal columns share what the label column leaves: W = 1024 and F = 24 give m = 148 and
    // c = 875 / 4 = 218.
    const int c = (W - m - 1) / 4;
    // A null pointer counts as no records, so the later tests against n and nAnalysis also guard
    // the pointers.
    if (!p) n = 0;
    if (!pAnalysis) nAnalysis = 0;
    const auto fnY = [&](int iRow) { return fnRowY ? fnRowY(iRow) : -1; };
    // A row that does not fit has its line at H, one pixel below the last screen row. For F = 24 a
    // fitting row 3 ends at 26 * 4 - 1 = 103.
    const auto fnBottom = [&](int iRow) { return fnY(iRow) < 0 ? H : R * (iRow + 1) - 1; };

    r.vSetFill(1, 0);
    r.vBar(0, 0, W - 1, H - 1);
    const int iOld = r.iColor();
    r.vSetColor(11);
    r.vText((W - 5 * F) / 2, fnY(0), "綜合損益表", 15);
    if (fnHeader) fnHeader();
    r.vText(W - 4 * F, fnY(1), "單位: 億", 15);

    for (int k = 0; k < 4 && k < n; ++k) {
        const int16_t sYqtr = p[k].sYqtr;
        // 20243 / 10 - 1911 is 113, shown as "113年" over "第 3季". A year of 0 or less gets no
        // heading.
        const int iYear = sYqtr / 10 - 1911;
        if (iYear <= 0) continue;
        char sz[24];
        std::snprintf(sz, sizeof sz, "%d年", iYear);
        r.vText(m + k * c + (c - 2 * F) / 2, fnY(2), sz, 15);
        std::snprintf(sz, sizeof sz, "第%2d季", sYqtr % 10);
        r.vText(m + k * c + (c - 3 * F) / 2, fnY(3), sz, 15);
    }

    // Rows 2 and 9 belong to two-row cells: no line under them.
    std::vector<int> vLineRows = {1, 3, 4, 5, 6, 7, 8};
    for (int i = 10; i <= 16; ++i) vLineRows.push_back(i);
    for (const int iRow : vLineRows) {
        const int y = fnBottom(iRow);
        r.vThickLine(0, y, m + 4 * c, y, 1);
        // The header's two borders are doubled.
        if (iRow == 1 || iRow == 3) r.vThickLine(0, y + 1, m + 4 * c, y + 1, 1);
    }
    const int yTop = fnBottom(1), yEnd = fnBottom(16);
    r.vThickLine(0, yTop, 0, yEnd, 1);
    for (int j = 0; j <= 4; ++j) r.vThickLine(m + j * c, yTop, m + j * c, yEnd, 1);

    // The width in half-width characters: c = 218 and F = 24 give 2 * 9 = 18. Padding to it lines
    // the figures up on the right.
    const int16_t iWidth = static_cast<int16_t>(2 * (c / F));
    const auto fnValue = [&](int k, int iRow, std::string s) {
        vPadLeft(iWidth, s);
        r.vText(m + 1 + k * c, fnY(iRow), s, 14);
    };
    for (const T_HomeIncomeItem& t : kHomeIncomeItems) {
        if (t.pszLabel1) {
            r.vText(2, fnY(t.iRow), t.pszLabel1, 15);
            r.vText(2, fnY(t.iRow + 1), t.pszLabel2, 15);
        } else {
            r.vText(2, fnY(t.iRow), sChartPageFieldName(t.iCode), 15);
        }
        for (int k = 0; k < 4; ++k) {
            double d = 0;
            // The order matters: k >= n is tested first, so p[k] is not read behind the last
            // record. A missing figure and one in the no-value band show the same dashes.
            if (k >= n || !bChartPageFigure(p[k].ad, t.iCode, d) || bInBasNoValueBand(d)) {
                fnValue(k, t.iRow, "- - -");
                continue;
            }
            char sz[64];
            // Item 211 is an amount per share and is printed unscaled. The others are divided by
            // 100,000,000, so 12,345,000,000 shows as 123.45.
            if (t.iCode == 211) std::snprintf(sz, sizeof sz, "%.2f元", d);
            else std::snprintf(sz, sizeof sz, "%.2f", d / 100000000.0);
            fnValue(k, t.iRow, sz);
        }
    }

    // The analyses are matched by period, not by position, because the two record sets need not
    // hold the same quarters. A column for 20243 takes the first analysis with sYqtr 20243, or
    // dashes if there is none.
    for (const auto& [iCode, iRow] : {std::pair<int16_t, int>{56, kChartPageMarginRow}, {44, kChartPageNetWorthRow}}) {
        r.vText(2, fnY(iRow), sChartPageFieldName(iCode), 15);
        for (int k = 0; k < 4; ++k) {
            const T_BAS_FIN_ANALYSIS* pMatch = nullptr;
            if (k < n && k < nAnalysis)
                for (int j = 0; j < nAnalysis; ++j)
                    if (pAnalysis[j].sYqtr == p[k].sYqtr) {
                        pMatch = &pAnalysis[j];
                        break;
                    }
            double d = 0;
            if (!pMatch || !bChartPageFigure(pMatch->ad, iCode, d) || bInBasNoValueBand(d)) {
                fnValue(k, iRow, "- - -");
                continue;
            }
            char sz[64];
            // Code 56 is a ratio and gets a percent sign; code 44 is an amount per share.
            std::snprintf(sz, sizeof sz, iCode == 56 ? "%.2f%%" : "%.2f元", d);
            fnValue(k, iRow, sz);
        }
    }

    if (n <= 0) r.vStatus("無資料");
    r.vSetColor(iOld);
}

void C_BAS_HOMEPAGE::vDrawChartPage() {
    const int n = m_tBuffer.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIN_SOLD);
    vDrawHomeRevenueChart(m_tBuffer.pFinSold(), n, [this] { vDrawStockHeader(); });
    iBugOut(0, "[C_BAS_HOMEPAGE] %s revenue chart: %d months", sGetCode().c_str(), n);
}

void C_BAS_HOMEPAGE::vDrawIncomeStatementPage() {
    const int n = m_tBuffer.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_INCOME_STAT_IFRS);
    // The lambdas capture this and are called only while the drawing function runs.
    vDrawHomeIncomeStatement(m_tBuffer.pIncomeStatIfrs(), n, m_tBuffer.pFinAnalysis(),
                             m_tBuffer.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIN_ANALYSIS),
                             [this](int iRow) { return iRowY(iRow); }, [this] { vDrawStockHeader(); });
    iBugOut(0, "[C_BAS_HOMEPAGE] %s income statement: %d periods", sGetCode().c_str(), n);
}
