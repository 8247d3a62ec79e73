// Page 02/10 of the home page: 24 months of revenue with the change on the
// month before and on the same month a year earlier, the four newest
// year-to-date quarters and the note on the figures' precision.
#include "screens/fundamentals/HomePages.h"

#include "display/DrawApi.h"
#include "fundamentals/BasText.h"
#include "screens/fundamentals/HomePage.h"
#include "screens/fundamentals/HomePageBuffer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace {

using B = C_BAS_HOMEPAGE_BUFFER;

// The text is taken by value, so vPadLeft changes a copy and the caller's string stays as it was.
std::string sRevenuePadded(std::string s, int iWidth) {
    vPadLeft(static_cast<int16_t>(iWidth), s);
    return s;
}

// The change of a month on a base month; colour 14 for a base of 0.
std::string sRevenueChange(double dNow, double dBase, int& iColor) {
    if (dBase == 0) {
        iColor = 14;
        return "- - -";
    }
    // 12 marks a rise, 15 no change and 11 a fall. Dividing by the absolute base keeps the sign in
    // step with the colour: from -100 to 50 gives 150.00, where the plain base would give -150.00.
    iColor = dNow > dBase ? 12 : dNow == dBase ? 15 : 11;
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.2f", (dNow - dBase) * 100 / std::fabs(dBase));
    std::string s = sz;
    // A text too long for its column loses its decimals.
    if (s.size() > 9) {
        // Cut, not rounded: "1234567.89" has ten characters and becomes "1234567", while
        // "123456.78" has nine and stays.
        const size_t uPoint = s.find('.');
        if (uPoint != std::string::npos) s.resize(uPoint);
    }
    return s;
}

// Finds the ratio record by its quarter, since the same index in the two tables need not mean the
// same quarter. The result points into the buffer and is valid only while the buffer keeps its
// tables; null means no such quarter.
const T_BAS_FIN_ANALYSIS* pRevenueRatios(const B& b, int iYqtr) {
    const int n = b.uCount(B::CNT_FIN_ANALYSIS);
    for (int i = 0; i < n && b.pFinAnalysis(); ++i)
        if (b.pFinAnalysis()[i].sYqtr == iYqtr) return &b.pFinAnalysis()[i];
    return nullptr;
}

}  // namespace

namespace N_HomePages {

// Draws the grid and headings first, then the months, then the changes, which need all 24 months
// collected, and last the quarters. A null buffer is allowed and leaves the placeholders. The
// colour found on entry is restored at the end.
void vDrawMonthRevenue(const T_HomePageView& v) {
    const int iOldColor = iGetColor();
    vSetColor(11);
    v.vClear();
    const int F = v.F, W = v.W;
    v.vRowText(0, (W - 7 * F) / 2, "單月營收(合併)", 15);
    if (v.fnStockHeader) v.fnStockHeader();
    v.vRowText(0, W - 8 * F, "單位: 百萬", 15);

    // c is the width of a revenue column and h that of one half: 3F for the date, c, and 5F for
    // the change. With W = 1024 and F = 24, c is 319 and h is 511, so both halves end at 1022.
    const int c = (W - 16 * F) / 2 - 1;
    const int h = c + 8 * F;
    // For a row that does not fit, iRowBottom answers H and vHLine draws nothing, so no row test
    // is needed here.
    for (int r = 0; r <= 13; ++r) v.vHLine(0, 2 * h, v.iRowBottom(r), 11);
    v.vHLine(0, 2 * h, v.iRowBottom(2) + 1, 11);
    for (int x : {0, 3 * F, 3 * F + c, 8 * F + c, 11 * F + c, 11 * F + 2 * c, 16 * F + 2 * c})
        v.vVLine(x, v.iRowBottom(0), v.iRowBottom(13), 11);
    for (int i = 0; i < 2; ++i) {
        v.vRowText(1, i * h + F / 2, "年月", 15);
        v.vRowText(1, i * h + 3 * F + 4 + (c - 3 * F) / 2, "月營收", 15);
        v.vRowText(1, (i + 1) * (3 * F + c) + i * 5 * F + 3 * F / 4, i == 0 ? "上月比%" : "去年比%", 15);
    }

    const B* pBuf = v.pBuffer;
    const int nSold = pBuf && pBuf->pFinSold() ? pBuf->uCount(B::CNT_FIN_SOLD) : 0;
    // A month without a record stays 0, and as a base it makes sRevenueChange answer dashes.
    double adMonth[24] = {};
    long lYear = 0, lMonth = 0;
    bool bYearMark = true;
    if (nSold > 0) {
        // lYm holds year and month as yyyymm: 202403 gives year 113 and month 3.
        lYear = pBuf->pFinSold()[0].lYm / 100 - 1911;
        lMonth = pBuf->pFinSold()[0].lYm % 100;
    }
    // The width in characters, two to each F: c = 319 and F = 24 give 2 * (320 / 24) = 26. The
    // test on F avoids a division by zero.
    const int iRevenueWidth = F > 0 ? 2 * ((c + 1) / F) : 0;
    for (int n = 0; n < 24; ++n) {
        // Months 0-11 fill the left half and 12-23 the right, so each row pairs a month with the
        // same month a year earlier.
        const int iRow = 2 + n % 12;
        const int x0 = n < 12 ? 0 : h;
        char szDate[40];
        if (nSold <= 0) std::snprintf(szDate, sizeof szDate, "---");
        else if (bYearMark) std::snprintf(szDate, sizeof szDate, "%ld/%2ld", lYear, lMonth);
        else std::snprintf(szDate, sizeof szDate, "%5ld", lMonth);
        bYearMark = false;
        v.vRowText(iRow, x0 + 2, szDate, 15);

        // The months are counted back by calendar and looked up by date, so a gap in the records
        // leaves dashes in its own row and does not shift later months.
        const long lYm = (lYear + 1911) * 100 + lMonth;
        std::string s = "- - -";
        for (int i = 0; i < nSold; ++i) {
            if (pBuf->pFinSold()[i].lYm != lYm) continue;
            adMonth[n] = pBuf->pFinSold()[i].lSales / 1000.0 + 0.0005;
            vFormatThousands2(adMonth[n], s);
            break;
        }
        v.vRowText(iRow, x0 + 3 * F, sRevenuePadded(s, iRevenueWidth), 14);
        // Going back from January gives December of the year before, and the mark makes that row
        // show its year.
        if (--lMonth < 1) {
            lMonth = 12;
            --lYear;
            bYearMark = true;
        }
    }
    const int iChangeWidth = F > 0 ? 2 * ((5 * F + 1) / F) : 0;
    // n + 1 reaches 12, the first month of the right half, and n + 12 reaches 23, the last
    // element, so both stay inside adMonth.
    for (int n = 0; n < 12; ++n) {
        int iColor = 14;
        std::string s = sRevenueChange(adMonth[n], adMonth[n + 1], iColor);
        v.vRowText(2 + n, 3 * F + c, sRevenuePadded(s, iChangeWidth), iColor);
        s = sRevenueChange(adMonth[n], adMonth[n + 12], iColor);
        v.vRowText(2 + n, 11 * F + 2 * c, sRevenuePadded(s, iChangeWidth), iColor);
    }

    // The year-to-date quarters.
    const int m4 = 4 * F + 4, q = (W - m4 - 1) / 4;
    v.vRowText(14, (W - 8 * F) / 2, "季營收(Q1-Q4累計)", 15);
    for (int r = 14; r <= 19; ++r) v.vHLine(0, m4 + 4 * q, v.iRowBottom(r), 11);
    v.vHLine(0, m4 + 4 * q, v.iRowBottom(15) + 1, 11);
    v.vVLine(0, v.iRowBottom(14), v.iRowBottom(19), 11);
    for (int k = 0; k <= 4; ++k) v.vVLine(m4 + k * q, v.iRowBottom(14), v.iRowBottom(19), 11);
    // The slanted line in the corner cell goes straight to the painter, past the view's clipping,
    // so it needs its own test that row 15 fits.
    if (v.iRowY(15) >= 0) rHomePainter().vLine(0, v.iRowBottom(14), m4, v.iRowBottom(15), 11, 1);

    const int nIncome = pBuf && pBuf->pIncomeStatIfrs() ? pBuf->uCount(B::CNT_INCOME_STAT_IFRS) : 0;
    // Columns 201 and 211 index the income record, 56 and 58 the ratio record. Each is -1 without
    // the field-name table and must be tested before use.
    const int iRevenue = iHomeFieldColumn(201), iEps = iHomeFieldColumn(211);
    const int iMargin = iHomeFieldColumn(56), iNonOperating = iHomeFieldColumn(58);
    v.vRowText(16, 2, sHomeFieldName(201), 15);
    v.vRowText(17, 2, sHomeFieldName(56), 15);
    v.vRowText(18, 2, "業外比率", 15);
    v.vRowText(19, 2, sHomeFieldName(211), 15);
    const int iRatioWidth = F > 0 ? 2 * ((q + 1) / F) : 0;
    for (int k = 0; k < 4; ++k) {
        const int x0 = m4 + k * q;
        if (k >= nIncome) {
            for (int r : {16, 17, 18, 19}) v.vRowText(r, x0 + 2, "- - -", 14);
            continue;
        }
        const T_BAS_INCOME_STAT_IFRS& t = pBuf->pIncomeStatIfrs()[k];
        // sYqtr is the year times ten plus the quarter: 20241 prints as year 113, Q1. A year up to
        // 1911 would come out as zero or less and gets no heading.
        if (t.sYqtr / 10 > 1911) {
            char sz[40];
            std::snprintf(sz, sizeof sz, "%d年 Q%d", t.sYqtr / 10 - 1911, t.sYqtr % 10);
            v.vRowText(15, x0 + (q - 4 * F) / 2, sz, 15);
        }
        if (iRevenue >= 0) {
            std::string s;
            // Adding 0.5 before the truncation rounds a positive figure to whole millions:
            // 1234567890 becomes 1235.07 and then 1235.
            vFormatWholeNumber(llHomeWhole(t.ad[iRevenue] / 1000000.0 + 0.5), s);
            // An even length makes size / 2 a whole number of F places: five characters become
            // six, starting 3F left of the column's right edge.
            if (s.size() % 2) s.insert(0, " ");
            v.vRowText(16, x0 + q - F * static_cast<int>(s.size() / 2), s, 14);
        }
        const T_BAS_FIN_ANALYSIS* pRatio = pRevenueRatios(*pBuf, t.sYqtr);
        for (auto [iRow, iColumn, pszForm] : {std::tuple{17, iMargin, "%6.2f%%"}, std::tuple{18, iNonOperating, "%8.2f%%"}}) {
            if (!pRatio || iColumn < 0) {
                v.vRowText(iRow, x0 + 2, "- - -", 14);
                continue;
            }
            char sz[64];
            std::snprintf(sz, sizeof sz, pszForm, pRatio->ad[iColumn]);
            v.vRowText(iRow, x0, sRevenuePadded(sz, iRatioWidth), 14);
        }
        if (iEps >= 0) {
            char sz[64];
            // The missing-figure mark is tested first, as it would otherwise print as 10.00.
            if (bHomeNoValue(t.ad[iEps])) std::snprintf(sz, sizeof sz, "   %s", "- - -");
            else std::snprintf(sz, sizeof sz, "%6.2f元", t.ad[iEps]);
            v.vRowText(19, x0 + q - 4 * F, sz, 14);
        }
    }
    // A size above 0 selects the sized text call; it follows F except at 20, where 16 is used.
    v.vRowText(20, 0, "備註:本表格因採取百萬元為計算單位,四捨五入,注意月營收起幅過大股票成長率會有誤差", 15,
               F == 20 ? 16 : F);
    if (nSold <= 0) v.vStatusBox("無資料");
    vSetColor(iOldColor);
}

}  // namespace N_HomePages

void C_BAS_HOMEPAGE::vDrawMonthRevenuePage() { N_HomePages::vDrawMonthRevenue(tView()); }
