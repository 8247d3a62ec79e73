// Pages 06/10 and 07/10 of the home page: the financial ratios and the
// balance sheet of the four newest quarters, one column a period.
#include "screens/fundamentals/HomePages.h"

#include "display/DrawApi.h"
#include "fundamentals/BasText.h"
#include "screens/fundamentals/HomePage.h"
#include "screens/fundamentals/HomePageBuffer.h"

#include <cstdio>

namespace {

using B = C_BAS_HOMEPAGE_BUFFER;

// The frame both pages share: title, header, unit and the period headings
// of the four columns (none for a column past the records).
template <typename T>
void vStatementFrame(const T_HomePageView& v, const char* pszTitle, int iTitleWidth, const char* pszUnit, int m,
                     const T* p, int n) {
    const int F = v.F, W = v.W, c = (W - m - 1) / 4;
    v.vRowText(0, (W - iTitleWidth * F) / 2, pszTitle, 15);
    if (v.fnStockHeader) v.fnStockHeader();
    v.vRowText(1, W - 4 * F, pszUnit, 15);
    for (int k = 0; k < 4; ++k) {
        const int y = p && k < n ? p[k].sYqtr : 0;
        if (y / 10 - 1911 <= 0) continue;
        char sz[32];
        std::snprintf(sz, sizeof sz, "%d年", y / 10 - 1911);
        v.vRowText(2, m + k * c + (c - 2 * F) / 2, sz, 15);
        std::snprintf(sz, sizeof sz, "第%2d季", y % 10);
        v.vRowText(3, m + k * c + (c - 3 * F) / 2, sz, 15);
    }
}

}  // namespace

namespace N_HomePages {

void vDrawBalanceSheet(const T_HomePageView& v) {
    v.vClear();
    const int iOldColor = iGetColor();
    vSetColor(11);
    const int F = v.F, W = v.W, m = 8 * F + 4, c = (W - m - 1) / 4;
    const B* pBuf = v.pBuffer;
    const T_BAS_BLNC_SHEET_IFRS* p = pBuf ? pBuf->pBalanceSheetIfrs() : nullptr;
    const int n = p ? pBuf->uCount(B::CNT_BLNC_SHEET_IFRS) : 0;
    vStatementFrame(v, "資產負債表(合併)", 8, "單位: 億", m, p, n);
    for (int r : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) v.vHLine(0, m + 4 * c, v.iRowBottom(r), 11);
    v.vVLine(0, v.iRowBottom(1), v.iRowBottom(15), 11);
    for (int j = 0; j <= 4; ++j) v.vVLine(m + j * c, v.iRowBottom(1), v.iRowBottom(15), 11);

    // Totals at the left edge, their parts indented.
    static const struct {
        int iCode;
        bool bTotal;
    } kItems[] = {{179, true},  {180, false}, {181, false}, {185, true},  {186, false}, {187, false},
                  {189, true},  {190, false}, {191, false}, {192, false}, {193, false}, {194, false}};
    const int iWidth = F > 0 ? 2 * (c / F) : 0;
    for (int i = 0; i < 12; ++i) {
        const int iRow = 4 + i;
        v.vRowText(iRow, kItems[i].bTotal ? 2 : F + 2, sHomeFieldName(kItems[i].iCode), 15);
        const int iColumn = iHomeFieldColumn(kItems[i].iCode);
        for (int k = 0; k < 4; ++k) {
            std::string s = "- - -";
            if (k < n && iColumn >= 0 && !bHomeNoValue(p[k].ad[iColumn])) {
                char sz[64];
                std::snprintf(sz, sizeof sz, "%.2f", p[k].ad[iColumn] / 100000000.0);
                s = sz;
            }
            vPadLeft(static_cast<int16_t>(iWidth), s);
            v.vRowText(iRow, m + 1 + k * c, s, 14);
        }
    }
    if (n <= 0) v.vStatusBox("無資料");
    vSetColor(iOldColor);
}

void vDrawFinRatios(const T_HomePageView& v) {
    v.vClear();
    const int iOldColor = iGetColor();
    vSetColor(11);
    const int F = v.F, W = v.W, m = 6 * F + 4, c = (W - m - 1) / 4;
    const B* pBuf = v.pBuffer;
    const T_BAS_FIN_ANALYSIS* p = pBuf ? pBuf->pFinAnalysis() : nullptr;
    const int n = p ? pBuf->uCount(B::CNT_FIN_ANALYSIS) : 0;
    vStatementFrame(v, "財務比率(合併)", 7, "(百分比)", m, p, n);
    v.vHLine(0, m + 4 * c, v.iRowBottom(1), 11);
    v.vHLine(0, m + 4 * c, v.iRowBottom(3), 11);
    v.vHLine(0, m + 4 * c, v.iRowBottom(3) + 1, 11);
    v.vVLine(0, v.iRowBottom(1), v.iRowBottom(19), 11);
    for (int j = 0; j <= 4; ++j) v.vVLine(m + j * c, v.iRowBottom(1), v.iRowBottom(19), 11);

    // Items of two rows carry labels of their own; the others the field's name.
    static const struct {
        int iCode;
        const char* pszFirst;
        const char* pszSecond;
    } kItems[] = {{45, nullptr, nullptr},       {46, nullptr, nullptr},        {49, nullptr, nullptr},
                  {50, nullptr, nullptr},       {51, nullptr, nullptr},        {52, "應收款項", "週轉率"},
                  {53, nullptr, nullptr},       {55, nullptr, nullptr},        {56, nullptr, nullptr},
                  {58, "業外收入佔", "稅前比率"}, {59, "股東權益", "報酬率"},     {60, nullptr, nullptr},
                  {44, nullptr, nullptr}};
    int iRow = 4;
    for (const auto& it : kItems) {
        if (it.pszFirst) {
            v.vRowText(iRow, 2, it.pszFirst, 15);
            v.vRowText(iRow + 1, 2, it.pszSecond, 15);
        } else {
            v.vRowText(iRow, 2, sHomeFieldName(it.iCode), 15);
        }
        const int iColumn = iHomeFieldColumn(it.iCode);
        for (int k = 0; k < 4; ++k) {
            std::string s = "---";
            if (k < n && iColumn >= 0 && !bHomeNoValue(p[k].ad[iColumn])) {
                char sz[64];
                std::snprintf(sz, sizeof sz, it.iCode == 44 ? "%6.2f元" : "%8.2f", p[k].ad[iColumn]);
                s = sz;
            }
            v.vRowText(iRow, m + (k + 1) * c - 4 * F, s, 14);
        }
        iRow += it.pszFirst ? 2 : 1;
        v.vHLine(0, m + 4 * c, v.iRowBottom(iRow - 1), 11);
    }
    if (n <= 0) v.vStatusBox("無資料");
    vSetColor(iOldColor);
}

}  // namespace N_HomePages

void C_BAS_HOMEPAGE::vDrawBalanceSheetPage() { N_HomePages::vDrawBalanceSheet(tView()); }
void C_BAS_HOMEPAGE::vDrawFinRatioPage() { N_HomePages::vDrawFinRatios(tView()); }
