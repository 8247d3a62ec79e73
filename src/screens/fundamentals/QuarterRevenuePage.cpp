// Page 04/10 of the home page: eight income-statement periods turned from
// year-to-date into single quarters (a column covering more than one
// quarter, because one is missing, is headed with its range), with margins,
// growth on the same quarter a year earlier, turnovers and earnings.
#include "screens/fundamentals/HomePages.h"

#include "display/DrawApi.h"
#include "fundamentals/BasText.h"
#include "screens/fundamentals/HomePage.h"
#include "screens/fundamentals/HomePageBuffer.h"
#include "screens/fundamentals/HomePageText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using B = C_BAS_HOMEPAGE_BUFFER;

constexpr int kQuarterFigures = 13;
const char kQuarterMissing[] = "   - - -";

struct T_QuarterRecords {
    const T_BAS_INCOME_STAT_IFRS* p = nullptr;
    int n = 0;
    // Past the records a period key reads 0: nothing of another load shows.
    int y(int i) const { return p && i >= 0 && i < n ? p[i].sYqtr : 0; }
    int Q(int i) const { return y(i) % 10; }
    bool bValid(int i) const { return y(i) != 9999 && y(i) >= 20001; }
    double d(int i, int iColumn) const { return p && i >= 0 && i < n && iColumn >= 0 ? p[i].ad[iColumn] : 0.0; }
};

std::string sQuarterPadded(std::string s) {
    vPadLeft(12, s);
    return s;
}

std::string sQuarterNumber(double d) {
    char sz[100];
    vFormatNumber2(sz, sizeof sz, d);
    return sQuarterPadded(sz);
}

std::string sQuarterPercent(double d) {
    char sz[100];
    std::snprintf(sz, sizeof sz, "%.2f％", d);
    return sQuarterPadded(sz);
}

// The revenue growth of column r on the same quarter a year earlier, the
// base covering as many quarters as the current period. Both sums stay in
// double precision.
std::string sQuarterGrowth(const T_QuarterRecords& t, const double* A, int r) {
    int j = -1;
    for (int i = 0; i < kQuarterFigures; ++i)
        if (t.y(i) != 0 && t.y(i) == t.y(r) - 10) {
            j = i;
            break;
        }
    if (j < 0 || A[j] == 0 || bHomeNoValue(A[j])) return kQuarterMissing;
    const int D = t.y(r) - t.y(r + 1), E = t.y(j) - t.y(j + 1);
    double S1 = A[j];
    if (!(t.Q(j) == 1 || t.y(r + 1) == 0 || D == E))
        for (int k = 1; j + k < kQuarterFigures; ++k) {
            S1 += A[j + k];
            if (k == E || k + 1 == D) break;
        }
    if (D <= 0) S1 = 0;
    double S2 = A[r];
    if (!(t.Q(r) == 1 || t.y(j + 1) == 0 || D == E))
        for (int k = 1; r + k < kQuarterFigures; ++k) {
            S2 += A[r + k];
            if (k == D || k + 1 == E) break;
        }
    if (E <= 0) S2 = 0;
    // A base that sums to nothing has no growth.
    if (S1 == 0) return kQuarterMissing;
    return sQuarterPercent((S2 - S1) * 100 / std::fabs(S1));
}

}  // namespace

namespace N_HomePages {

void vDrawQuarterRevenue(const T_HomePageView& v) {
    const int iOldColor = iGetColor();
    vSetColor(11);
    v.vClear();
    const int F = v.F, W = v.W;
    v.vRowText(0, (W - 11 * F) / 2, "季營收(單季資料)(合併)", 15);
    if (v.fnStockHeader) v.fnStockHeader();
    v.vRowText(0, W - 8 * F, "單位: 百萬", 15);
    const int m = 8 * F + 1, c = (W - m) / 4;
    for (int r = 0; r <= 20; ++r) v.vHLine(1, m + 4 * c, v.iRowBottom(r), 11);
    for (int r : {0, 1, 10, 11}) v.vHLine(1, m + 4 * c, v.iRowBottom(r) + 1, 11);
    for (int x : {1, m, m + 1, m + c, m + 2 * c, m + 3 * c, m + 4 * c})
        v.vVLine(x, v.iRowBottom(0), v.iRowBottom(20), 11);

    const B* pBuf = v.pBuffer;
    T_QuarterRecords t;
    if (pBuf && pBuf->pIncomeStatIfrs()) {
        t.p = pBuf->pIncomeStatIfrs();
        t.n = pBuf->uCount(B::CNT_INCOME_STAT_IFRS);
    }
    const int iRevenue = iHomeFieldColumn(201), iCost = iHomeFieldColumn(202);
    const int iOperating = iHomeFieldColumn(206), iNonOperating = iHomeFieldColumn(207);
    const int iEps = iHomeFieldColumn(211);
    const int iReceivables = iHomeFieldColumn(52), iInventory = iHomeFieldColumn(53);

    // Revenue and cost of each period, then made single-quarter within a year.
    double A[kQuarterFigures] = {}, Bc[kQuarterFigures] = {};
    for (int i = 0; i < kQuarterFigures; ++i)
        if (t.bValid(i) && i < t.n && (i == 0 || A[i - 1] != 0)) {
            A[i] = t.d(i, iRevenue) / 1000000.0;
            Bc[i] = t.d(i, iCost) / 1000000.0;
        }
    for (int i = 0; i < kQuarterFigures - 1; ++i)
        if (t.y(i) != 0 && t.Q(i) != 1 && t.y(i) - t.y(i + 1) < 6) {
            A[i] -= A[i + 1];
            Bc[i] -= Bc[i + 1];
        }

    static const struct {
        int iCode;
        const char* pszLabel;
    } kItems[] = {{201, "營業收入淨額"}, {204, "毛利率"},         {999, "營收成長率"},
                  {206, "營業利益"},     {207, "營業外損益"},     {52, "應收帳款週轉率"},
                  {53, "存貨週轉率"},     {56, "營益率"},         {211, "每股純益"}};
    const std::vector<T_BAS_INCOME_STAT_IFRS>* pCsin = pBuf ? &pBuf->vIncomeStatCsin() : nullptr;
    for (int b = 0; b < 2; ++b) {
        const int iHead = b == 0 ? 1 : 11;
        v.vRowText(iHead, 2, "期別", 15);
        for (int k = 0; k < 4; ++k) {
            const int r = 4 * b + k;
            if (!(t.y(r) / 10 - 1911 > 0 && t.y(r) != 9999 && std::strncmp(t.p[r].szId, t.p[0].szId, sizeof t.p[0].szId) == 0))
                continue;
            const int d = t.y(r) - t.y(r + 1);
            char sz[40];
            if (d <= 1 || d == 7 || t.Q(r) == 1) {
                std::snprintf(sz, sizeof sz, "%d年 Q%d", t.y(r) / 10 - 1911, t.Q(r));
                v.vRowText(iHead, m + k * c + (c - 3 * F) / 2, sz, 15);
            } else {
                std::snprintf(sz, sizeof sz, "%d年(Q%d-Q%d)", t.y(r) / 10 - 1911, d < 6 ? t.Q(r + 1) + 1 : 1, t.Q(r));
                v.vRowText(iHead, m + k * c + (c - 6 * F) / 2, sz, 15);
            }
        }
        for (int iItem = 0; iItem < 9; ++iItem) {
            const int iRow = iHead + 1 + iItem;
            v.vRowText(iRow, 2, kItems[iItem].pszLabel, 15);
            for (int k = 0; k < 4; ++k) {
                const int r = 4 * b + k;
                const int x = m + (k + 1) * c - 6 * F;
                if (!t.bValid(r) || r >= t.n) {
                    v.vRowText(iRow, x, kQuarterMissing, 14);
                    continue;
                }
                const int d = t.y(r) - t.y(r + 1);
                const bool bDifference = t.Q(r) != 1 && d < 6;
                auto fnSingle = [&](int iColumn) {
                    return t.d(r, iColumn) / 1000000.0 - (bDifference ? t.d(r + 1, iColumn) / 1000000.0 : 0.0);
                };
                std::string s;
                switch (kItems[iItem].iCode) {
                    case 201: s = sQuarterNumber(A[r]); break;
                    case 204: s = sQuarterPercent(A[r] == 0 ? 0.0 : (A[r] - Bc[r]) / A[r] * 100); break;
                    case 999: s = sQuarterGrowth(t, A, r); break;
                    case 206: s = sQuarterNumber(fnSingle(iOperating)); break;
                    case 207: s = sQuarterNumber(fnSingle(iNonOperating)); break;
                    case 52:
                    case 53: {
                        const int iColumn = kItems[iItem].iCode == 52 ? iReceivables : iInventory;
                        const T_BAS_FIN_ANALYSIS* pRatio = nullptr;
                        for (int i = 0; pBuf->pFinAnalysis() && i < pBuf->uCount(B::CNT_FIN_ANALYSIS); ++i)
                            if (pBuf->pFinAnalysis()[i].sYqtr == t.y(r)) {
                                pRatio = &pBuf->pFinAnalysis()[i];
                                break;
                            }
                        if (!pRatio || iColumn < 0) s = kQuarterMissing;
                        else if (bHomeNoValue(pRatio->ad[iColumn])) s = sQuarterPadded("---");
                        else {
                            char sz[64];
                            std::snprintf(sz, sizeof sz, "%.2f", pRatio->ad[iColumn]);
                            s = sQuarterPadded(sz);
                        }
                        break;
                    }
                    case 56: {
                        const double dOperating = fnSingle(iOperating);
                        s = sQuarterPercent(A[r] == 0 ? 0.0 : dOperating / A[r] * 100);
                        break;
                    }
                    default: {
                        double dEps = 0;
                        bool bShown = true;
                        if (!pCsin || pCsin->empty()) {
                            dEps = t.d(r, iEps);
                            if (t.Q(r) != 1 && t.y(r) / 10 == t.y(r + 1) / 10) dEps -= t.d(r + 1, iEps);
                        } else if (static_cast<int>(pCsin->size()) > r && iEps >= 0) {
                            dEps = (*pCsin)[static_cast<size_t>(r)].ad[iEps];
                        } else {
                            bShown = false;
                        }
                        char sz[64];
                        if (bShown) std::snprintf(sz, sizeof sz, "%10.2f元", dEps);
                        s = bShown ? sz : kQuarterMissing;
                        break;
                    }
                }
                v.vRowText(iRow, x, s, 14);
            }
        }
    }
    if (t.n <= 0) v.vStatusBox("無資料");
    vSetColor(iOldColor);
}

}  // namespace N_HomePages

void C_BAS_HOMEPAGE::vDrawQuarterRevenuePage() { N_HomePages::vDrawQuarterRevenue(tView()); }
