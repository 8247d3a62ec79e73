// Pages 09/10 and 10/10 of the home page: the cash flow statement of eight
// periods in two blocks, as stored (year to date) or as single quarters,
// with the free cash flow.
#include "screens/fundamentals/HomePages.h"

#include "display/DrawApi.h"
#include "fundamentals/BasText.h"
#include "screens/fundamentals/HomePage.h"
#include "screens/fundamentals/HomePageBuffer.h"
#include "screens/fundamentals/HomePageText.h"

#include <cstdio>
#include <cstring>

namespace {

using B = C_BAS_HOMEPAGE_BUFFER;

// A bounds-checked view of the stored records. An index outside 0 to n-1, or a null p, reads as
// period 0 and figure 0.0, so the page can look at record r + 1 behind the last one without a test
// of its own.
struct T_CashFlowRecords {
    const T_BAS_CASH_FLOW_IFRS* p = nullptr;
    int n = 0;
    int y(int i) const { return p && i >= 0 && i < n ? p[i].sYqtr : 0; }
    // A period is year * 10 + quarter: 20243 gives quarter 3 here and year 2024 by division.
    int Q(int i) const { return y(i) % 10; }
    double d(int i, int iColumn) const { return p && i >= 0 && i < n && iColumn >= 0 ? p[i].ad[iColumn] : 0.0; }
};

}  // namespace

namespace N_HomePages {

// iMode 1 shows the figures as stored; iMode 0 takes the next older record off where both belong
// to one year.
void vDrawCashFlow(const T_HomePageView& v, int iMode) {
    const int iOldColor = iGetColor();
    vSetColor(11);
    v.vClear();
    const int F = v.F, W = v.W, m = 8 * F + 1, c = (W - m) / 4;
    v.vRowText(0, (W - 5 * F) / 2, iMode == 1 ? "現金流量表(累計)" : "現金流量表(單季)", 15);
    if (v.fnStockHeader) v.fnStockHeader();
    v.vRowText(1, W - 5 * F, "單位: 百萬", 15);
    for (int r : {1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17}) v.vHLine(1, m + 4 * c, v.iRowBottom(r), 11);
    for (int r : {1, 3, 9, 11}) v.vHLine(1, m + 4 * c, v.iRowBottom(r) + 1, 11);
    for (int x : {1, m, m + 1, m + c, m + 2 * c, m + 3 * c, m + 4 * c})
        v.vVLine(x, v.iRowBottom(1), v.iRowBottom(17), 11);

    const B* pBuf = v.pBuffer;
    T_CashFlowRecords t;
    // Without records t stays empty: the grid and labels are still drawn and each cell gets
    // dashes.
    if (pBuf && pBuf->pCashFlowIfrs()) {
        t.p = pBuf->pCashFlowIfrs();
        t.n = pBuf->uCount(B::CNT_CASH_FLOW_IFRS);
    }
    const int iOperate = iHomeFieldColumn(196), iInvest = iHomeFieldColumn(197);
    // The 0 holds the place of the free cash flow, which is computed from 196 and 197 and has no
    // column of its own.
    static const int kCodes[6] = {200, 0, 196, 197, 198, 199};
    const int iWidth = F > 0 ? 2 * (c / F) : 0;
    for (int b = 0; b < 2; ++b) {
        v.vRowText(8 * b + 2, 2, "期別", 15);
        for (int k = 0; k < 4; ++k) {
            const int r = 4 * b + k;
            // A missing record reads as period 0, so the year test fails first and t.p is not
            // touched out of range. Records of another stock than the first one get no heading.
            if (!(t.y(r) / 10 - 1911 > 0 && t.y(r) != 9999 &&
                  std::strncmp(t.p[r].szId, t.p[0].szId, sizeof t.p[0].szId) == 0))
                continue;
            // The distance to the next older period picks the heading: 20243 after 20242 gives 1,
            // and 20241 after 20234 gives 7, both a single quarter.
            const int d = t.y(r) - t.y(r + 1);
            char sz[40];
            std::snprintf(sz, sizeof sz, "%d年", t.y(r) / 10 - 1911);
            v.vRowText(8 * b + 2, m + k * c + (c - 2 * F) / 2, sz, 15);
            if (d < 2 || d == 7 || t.Q(r) == 1) {
                std::snprintf(sz, sizeof sz, "第%2d季", t.Q(r));
                v.vRowText(8 * b + 3, m + k * c + (c - 3 * F) / 2, sz, 15);
            } else {
                // With a quarter missing, 20244 after 20242 gives d = 2 and "第3-4季". Across a
                // year, 20242 after 20234 gives 8 and "第1-2季".
                std::snprintf(sz, sizeof sz, "第%d-%d季", d < 6 ? t.Q(r + 1) + 1 : 1, t.Q(r));
                v.vRowText(8 * b + 3, m + k * c + (c - 4 * F) / 2, sz, 15);
            }
        }
        for (int iItem = 0; iItem < 6; ++iItem) {
            const int iRow = 8 * b + 4 + iItem;
            v.vRowText(iRow, 2, iItem == 1 ? std::string("1.自由現金流量") : sHomeFieldName(kCodes[iItem]), 15);
            for (int k = 0; k < 4; ++k) {
                const int r = 4 * b + k;
                // Single quarters difference within a year only.
                const bool bDifference = iMode == 0 && !(t.Q(r) == 1 || t.y(r) - t.y(r + 1) >= 6);
                std::string s = "- - -";
                if (r < t.n) {
                    bool bValue = false;
                    double dFigure = 0;
                    if (iItem == 1) {
                        // Both parts must be present; one alone would show a wrong sum, so the
                        // cell keeps its dashes.
                        if (iOperate >= 0 && iInvest >= 0 && !bHomeNoValue(t.d(r, iOperate)) &&
                            !bHomeNoValue(t.d(r, iInvest))) {
                            dFigure = t.d(r, iOperate) + t.d(r, iInvest);
                            if (bDifference) dFigure -= t.d(r + 1, iOperate) + t.d(r + 1, iInvest);
                            bValue = true;
                        }
                    } else {
                        const int iColumn = iHomeFieldColumn(kCodes[iItem]);
                        if (iColumn >= 0 && !bHomeNoValue(t.d(r, iColumn))) {
                            // For 20243 after 20242 the older total comes off and the third
                            // quarter remains. A first quarter, or a gap of 6 or more, keeps the
                            // stored total, which agrees with a "第1-2季" heading.
                            dFigure = t.d(r, iColumn) - (bDifference ? t.d(r + 1, iColumn) : 0.0);
                            bValue = true;
                        }
                    }
                    if (bValue) {
                        char sz[100];
                        vFormatNumber2(sz, sizeof sz, dFigure / 1000000.0);
                        s = sz;
                    }
                }
                // Dashes are padded like numbers, so both end at the same right edge of the
                // column.
                vPadLeft(static_cast<int16_t>(iWidth), s);
                v.vRowText(iRow, m + k * c, s, 14);
            }
        }
    }
    if (t.n <= 0) v.vStatusBox("無資料");
    vSetColor(iOldColor);
}

}  // namespace N_HomePages

void C_BAS_HOMEPAGE::vDrawCashFlowPage(int iMode) { N_HomePages::vDrawCashFlow(tView(), iMode); }
