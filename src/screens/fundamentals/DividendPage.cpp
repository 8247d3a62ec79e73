// Page 05/10 of the home page: the latest dividend, up to ten years of
// dividends with earnings, payout ratio and share capital, and the latest
// shareholders' meeting.
#include "screens/fundamentals/HomePages.h"

#include "display/DrawApi.h"
#include "fundamentals/BasText.h"
#include "screens/fundamentals/HomePage.h"
#include "screens/fundamentals/HomePageBuffer.h"
#include "screens/fundamentals/HomePageText.h"

#include <array>
#include <cstdio>
#include <map>

namespace {

using B = C_BAS_HOMEPAGE_BUFFER;

// pszForm must take exactly one double; text beyond 63 characters is cut.
std::string sDividendText(const char* pszForm, double d) {
    char sz[64];
    std::snprintf(sz, sizeof sz, pszForm, d);
    return sz;
}

std::string sDividendPadded(std::string s) {
    vPadLeft(8, s);
    return s;
}

std::string sDividendDate(long long ll) {
    std::string s;
    bFormatRocDate(static_cast<int32_t>(ll), s);
    return s;
}

}  // namespace

namespace N_HomePages {

void vDrawDividends(const T_HomePageView& v) {
    const int iOldColor = iGetColor();
    vSetColor(11);
    v.vClear();
    const int F = v.F, W = v.W;
    v.vRowText(0, (W - 5 * F) / 2, "除權除息日(合併)", 15);
    if (v.fnStockHeader) v.fnStockHeader();

    const B* pBuf = v.pBuffer;
    // A count is taken only when its pointer is set, so a count above 0 also proves that the
    // buffer and the records exist.
    const int nDiv = pBuf && pBuf->pFicDiv() ? pBuf->uCount(B::CNT_FIC_DIV) : 0;
    const int nCash = pBuf && pBuf->pFicCash() ? pBuf->uCount(B::CNT_FIC_CASH) : 0;
    const int nMeet = pBuf && pBuf->pFicMet() ? pBuf->uCount(B::CNT_FIC_MET) : 0;
    // As used below, 0 is a stock dividend only, 1 cash only, 2 both and 3 none. Record 0 of the
    // matching array is read only for the first three.
    const int iKind = pBuf ? iHomeDividendKind(*pBuf) : 3;
    const int iDividendYear = iKind == 0 || iKind == 2 ? pBuf->pFicDiv()[0].div_year
                              : iKind == 1            ? pBuf->pFicCash()[0].div_year
                                                      : 0;

    // Table 1, the latest dividend.
    {
        // Seven columns of width c follow the year column, but the two date columns are each F
        // wider and the column after them gives up 2 * F, so the right border stays at m + 7 * c.
        const int m = 2 * F, c = (W - 2 * F) / 7;
        const int yTop = v.iRowBottom(1), yEnd = v.iRowBottom(5);
        v.vHLine(0, m + 7 * c, v.iRowBottom(1), 11);
        v.vHLine(m, m + 2 * c, v.iRowBottom(2), 11);
        v.vHLine(0, m + 7 * c, v.iRowBottom(3), 11);
        v.vHLine(0, m + 7 * c, v.iRowBottom(3) + 1, 11);
        v.vHLine(0, m + 7 * c, v.iRowBottom(5), 11);
        for (int x : {0, m, m + 3 * c, m + 4 * c + F, m + 5 * c + 2 * F, m + 6 * c, m + 7 * c})
            v.vVLine(x, yTop, yEnd, 11);
        v.vVLine(m + 2 * c, yTop, yEnd + 1, 11);
        v.vVLine(m + c, v.iRowBottom(2), yEnd, 11);
        v.vRowText(2, 2, "年度", 15);
        v.vRowText(2, m + (2 * c - 4 * F) / 2 + 2, "股票股利", 15);
        v.vRowText(2, m + 2 * c + (c - 2 * F) / 2 + 2, "現金", 15);
        v.vRowText(2, m + 3 * c + (c - 3 * F) / 2 + 2, "除權日", 15);
        v.vRowText(2, m + 4 * c + F + (c - 3 * F) / 2 + 2, "除息日", 15);
        v.vRowText(3, m + (c - 2 * F) / 2 + 2, "盈配", 15);
        v.vRowText(3, m + c + (c - 2 * F) / 2 + 2, "資配", 15);
        v.vRowText(3, m + 2 * c + (c - 2 * F) / 2 + 2, "股利", 15);
        // The year is printed as div_year - 1911, so 2024 becomes 113. A year before 1970 leaves
        // the row blank.
        if (iKind != 3 && iDividendYear >= 1970) {
            char sz[16];
            std::snprintf(sz, sizeof sz, "%4d", iDividendYear - 1911);
            v.vRowText(4, 2, sz, 14);
            const std::string sNone = sDividendPadded("- - -");
            // The side that the kind excludes keeps a null pointer, and each cell below tests it
            // to choose between figure and dashes.
            const bool bStock = iKind != 1, bCash = iKind != 0;
            const T_BAS_FIC_DIV* pD = bStock ? &pBuf->pFicDiv()[0] : nullptr;
            const T_BAS_FIC_CASH* pC = bCash ? &pBuf->pFicCash()[0] : nullptr;
            v.vRowText(4, m + 2, pD ? sDividendPadded(sDividendText("%.3f", pD->EARN_DIV)) : sNone, 14);
            v.vRowText(4, m + c + 2, pD ? sDividendPadded(sDividendText("%.3f", pD->CAP_DIV)) : sNone, 14);
            v.vRowText(4, m + 2 * c + 2, pC ? sDividendPadded(sDividendText("%.3f", pC->cash_div)) : sNone, 14);
            v.vRowText(4, m + 3 * c + F / 2 + 2,
                       pD ? sDividendPadded(sDividendDate(llHomeWhole(pD->RISU_DATE))) : sNone, 14);
            v.vRowText(4, static_cast<int>(m + 4 * c + 2 + 1.5 * F),
                       pC ? sDividendPadded(sDividendDate(pC->cash_date)) : sNone, 14);
        }
    }

    // Table 2, the dividend years.
    std::map<int, std::array<int, 4>> mYears;
    {
        const int m2 = 3 * F + 2, c2 = (W - m2) / 6;
        v.vRowText(7, (W - 5 * F) / 2, "除權除息表", 15);
        for (int r : {7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) v.vHLine(0, m2 + 6 * c2, v.iRowBottom(r), 11);
        v.vHLine(0, m2 + 6 * c2, v.iRowBottom(9) + 1, 11);
        v.vHLine(m2, m2 + 2 * c2, v.iRowBottom(8), 11);
        for (int x : {0, m2, m2 + 2 * c2, m2 + 3 * c2, m2 + 4 * c2, m2 + 5 * c2})
            v.vVLine(x, v.iRowBottom(7), v.iRowBottom(19), 11);
        v.vVLine(m2 + c2, v.iRowBottom(8), v.iRowBottom(19), 11);
        v.vRowText(8, (m2 - 2 * F) / 2 + 2, "年度", 15);
        v.vRowText(8, m2 + (2 * c2 - 4 * F) / 2 + 2, "股票股利", 15);
        v.vRowText(8, m2 + 2 * c2 + (c2 - 4 * F) / 2 + 2, "現金股利", 15);
        v.vRowText(8, m2 + 3 * c2 + (c2 - 4 * F) / 2 + 2, "每股盈餘", 15);
        v.vRowText(8, m2 + 4 * c2 + (c2 - 3 * F) / 2 + 2, "配息率", 15);
        v.vRowText(8, m2 + 5 * c2 + (c2 - 4 * F) / 2 + 2, "股本(億)", 15);
        v.vRowText(9, m2 + (c2 - 2 * F) / 2 + 2, "盈配", 15);
        v.vRowText(9, m2 + c2 + (c2 - 2 * F) / 2 + 2, "資配", 15);

        // Each index ends at the oldest record of its year.
        for (int i = 0; i < nDiv; ++i)
            if (pBuf->pFicDiv()[i].div_year - 1911 > 49) {
                // The four slots hold the index of a stock dividend, cash dividend, balance sheet
                // and income statement record, with -1 for none. try_emplace leaves an existing
                // entry alone, so only slot 0 changes when the year is met again. Years start at
                // 50, which is div_year 1961.
                auto [it, bNew] = mYears.try_emplace(pBuf->pFicDiv()[i].div_year - 1911, std::array<int, 4>{-1, -1, -1, -1});
                it->second[0] = i;
            }
        for (int i = 0; i < nCash; ++i)
            if (pBuf->pFicCash()[i].div_year - 1911 > 49) {
                // A year with cash only is created here and keeps -1 in slot 0, which later shows
                // as dashes.
                auto [it, bNew] = mYears.try_emplace(pBuf->pFicCash()[i].div_year - 1911, std::array<int, 4>{-1, -1, -1, -1});
                it->second[1] = i;
            }
        const int nSheet = pBuf && pBuf->pBalanceSheetIfrs() ? pBuf->uCount(B::CNT_BLNC_SHEET_IFRS) : 0;
        for (int i = 0; i < nSheet && i < B::kSlots; ++i) {
            // find, unlike try_emplace, adds nothing: a balance sheet of 20234 fills year 112 only
            // if that year already has a dividend. The dividend loops must therefore run first.
            auto it = mYears.find(pBuf->pBalanceSheetIfrs()[i].sYqtr / 10 - 1911);
            if (it != mYears.end() && it->first >= 50) it->second[2] = i;
        }
        const int nIncome = pBuf && pBuf->pIncomeStatCnsod() ? pBuf->uCount(B::CNT_INCOME_STAT_CNSOD) : 0;
        for (int i = 0; i < nIncome && i < B::kSlots; ++i) {
            // Income statements also join existing years only; the last index met for a year is
            // the one handed to dYearEps.
            auto it = mYears.find(pBuf->pIncomeStatCnsod()[i].sYqtr / 10 - 1911);
            if (it != mYears.end() && it->first >= 50) it->second[3] = i;
        }

        const int iCapital = iHomeFieldColumn(190);
        int iRow = 10;
        // The map is sorted by year, so walking it backwards puts the newest year in row 10. Row
        // 19 is the tenth and last, and older years are dropped.
        for (auto it = mYears.rbegin(); it != mYears.rend() && iRow <= 19; ++it, ++iRow) {
            const int iYear = it->first;
            const std::array<int, 4>& a = it->second;
            char sz[32];
            std::snprintf(sz, sizeof sz, "%d年", iYear);
            v.vRowText(iRow, (m2 - 2 * F) / 2 + 2, sz, 15);
            double dEarn = 0, dCap = 0, dCash = 0;
            // The sum starts at the year's last index and walks back while the year matches, so
            // the records of one year must be adjacent. With records 0 and 1 of 2023 and record 2
            // of 2022, year 112 adds 1 and 0, and year 111 adds only 2.
            for (int i = a[0]; i >= 0 && i < B::kSlots && pBuf->pFicDiv()[i].div_year - 1911 == iYear; --i) {
                dEarn += pBuf->pFicDiv()[i].EARN_DIV;
                dCap += pBuf->pFicDiv()[i].CAP_DIV;
            }
            // With no cash record the index is -1, the loop does not run and dCash stays 0.
            for (int i = a[1]; i >= 0 && i < B::kSlots && pBuf->pFicCash()[i].div_year - 1911 == iYear; --i)
                dCash += pBuf->pFicCash()[i].cash_div;
            const double dEps = a[3] >= 0 ? ::dYearEps(pBuf->pIncomeStatCnsod(), nIncome, a[3]) : 0.0;
            std::string as[6];
            as[0] = a[0] >= 0 ? sDividendText("%.3f", dEarn) : "- - -";
            as[1] = a[0] >= 0 ? sDividendText("%.3f", dCap) : "- - -";
            as[2] = a[1] >= 0 ? sDividendText("%.3f", dCash) : "- - -";
            as[3] = a[3] >= 0 ? sDividendText("%.3f", dEps) : "- - -";
            // Cash 3 on earnings of 5 gives "60.00%". The ratio needs both records, and earnings
            // of 0 give dashes instead of a division by zero.
            as[4] = a[3] >= 0 && a[1] >= 0 && dEps != 0 ? sDividendText("%.2f%%", dCash / dEps * 100) : "- - -";
            as[5] = "- - -";
            // The capital is shown in units of 100,000,000. Adding 0.5 rounds to the nearest once
            // the fraction is dropped: 259.6 becomes 260.1 and then 260.
            if (a[2] >= 0 && iCapital >= 0)
                vFormatWholeNumber(llHomeWhole(pBuf->pBalanceSheetIfrs()[a[2]].ad[iCapital] / 100000000.0 + 0.5),
                                   as[5]);
            // The text ends at the column's right border: its length times half a character width
            // is taken off. With F = 24, "60.00%" starts 6 * 12 = 72 pixels to the left of it.
            for (int k = 1; k <= 6; ++k)
                v.vRowText(iRow, m2 + k * c2 - static_cast<int>(as[k - 1].size()) * (F / 2), as[k - 1], 14);
        }
    }

    // Table 3, the latest shareholders' meeting.
    {
        const int c3 = (W - 1) / 5;
        // The meeting table's heading rows are tested one by one, so a screen with fewer rows
        // shows just those that fit.
        if (v.iRows > 21) v.vRowText(21, (W - 3 * F) / 2, "股東會", 15);
        for (int r : {21, 23, 24}) v.vHLine(0, 5 * c3, v.iRowBottom(r), 11);
        v.vHLine(0, 5 * c3, v.iRowBottom(23) + 1, 11);
        for (int k = 0; k <= 5; ++k) v.vVLine(k * c3, v.iRowBottom(21), v.iRowBottom(24), 11);
        if (v.iRows > 22) {
            v.vRowText(22, (c3 - 5 * F) / 2, "股東會日期", 15);
            v.vRowText(22, c3 + (c3 - 4 * F) / 2, "會議性質", 15);
            v.vRowText(22, 2 * c3 + (c3 - 4 * F) / 2, "停止過戶", 15);
            v.vRowText(22, 3 * c3 + (c3 - 4 * F) / 2, "停止過戶", 15);
            v.vRowText(22, 4 * c3 + (c3 - 4 * F) / 2, "有無改選", 15);
        }
        if (v.iRows > 23) {
            v.vRowText(23, 2 * c3 + (c3 - 3 * F) / 2, "開始日", 15);
            v.vRowText(23, 3 * c3 + (c3 - 3 * F) / 2, "結束日", 15);
            v.vRowText(23, 4 * c3 + (c3 - 3 * F) / 2, "董監事", 15);
        }
        if (nMeet > 0) {
            // Record 0 is the newest meeting, and no other is shown.
            const T_BAS_FIC_MET& t = pBuf->pFicMet()[0];
            // No-value marks are skipped so that they do not spoil the sum: counts of 7, 3, 0 and
            // a missing one give "改選10人". A sum of 0 shows "無".
            double dElected = 0;
            for (double d : {t.ele_drt_no, t.ele_sup_no, t.re_drt_no, t.re_sup_no})
                if (!bHomeNoValue(d)) dElected += d;
            const std::string as[5] = {sDividendDate(t.meet_date), t.meet_desti == 0 ? "股東常會" : "臨時會",
                                       sDividendDate(llHomeWhole(t.trn_bgn_dt)),
                                       sDividendDate(llHomeWhole(t.trn_end_dt)),
                                       dElected > 0 ? sDividendText("改選%.0f人", dElected) : "無"};
            for (int k = 0; k < 5; ++k) v.vRowText(24, 2 + k * c3, as[k], 14);
        }
    }

    // The notice needs all sources empty; a meeting record alone leaves the dividend tables as
    // bare frames without it.
    if (nDiv + nCash == 0 && mYears.empty() && nMeet == 0) v.vStatusBox("無資料");
    vSetColor(iOldColor);
}

}  // namespace N_HomePages

void C_BAS_HOMEPAGE::vDrawDividendPage() { N_HomePages::vDrawDividends(tView()); }
