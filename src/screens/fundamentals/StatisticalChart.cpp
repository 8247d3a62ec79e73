#include "screens/fundamentals/StatisticalChart.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "fundamentals/BasText.h"
#include "platform/Big5.h"
#include "screens/fundamentals/HomeChartPainter.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

int iStatFont() { return iGetFontSize(); }

int iStatDigits(int32_t l) {
    int n = 1;
    while (l >= 10) {
        l /= 10;
        ++n;
    }
    return n;
}

// Slots and bars of a kind.
int iStatSlots(int16_t iKind) {
    switch (iKind) {
        case C_BAS_STATISTICAL_CHART::KIND_YEAR: return 10;
        case C_BAS_STATISTICAL_CHART::KIND_QUARTER: return 8;
        case C_BAS_STATISTICAL_CHART::KIND_MONTH: return 24;
        default: return 0;
    }
}

int32_t iStatSlotKeyOf(int16_t iKind, int iLatest, int i) {
    switch (iKind) {
        case C_BAS_STATISTICAL_CHART::KIND_YEAR: return (iLatest - 9 + i) * 100;
        case C_BAS_STATISTICAL_CHART::KIND_QUARTER: return (iLatest - 1 + i / 4) * 100 + 20 + i % 4 + 1;
        default: return (iLatest - 1 + i / 12) * 100 + i % 12 + 1;
    }
}

// A bar of a figure not above 0 or of no value stands at 0.
double dStatBarValue(double d) { return d > 0 && !bInBasNoValueBand(d) ? d : 0.0; }

}  // namespace

int16_t C_BAS_STATISTICAL_CHART::iPeriodKind(int32_t l) {
    if (l <= 0) return KIND_NONE;
    switch (iStatDigits(l)) {
        case 4: return KIND_YEAR;
        case 5: {
            const int q = l % 10;
            return q == 0 ? KIND_YEAR : q <= 4 ? KIND_QUARTER : KIND_NONE;
        }
        case 6: {
            const int m = l % 100;
            if (m == 0) return KIND_YEAR;
            if (m >= 1 && m <= 12) return KIND_MONTH;
            if (m >= 21 && m <= 24) return KIND_QUARTER;
            return KIND_NONE;
        }
        case 8: return KIND_MONTH;
        default: return KIND_NONE;
    }
}

int C_BAS_STATISTICAL_CHART::iPeriodYear(int32_t l) {
    if (l <= 0) return 0;
    for (int d = iStatDigits(l); d > 4; --d) l /= 10;
    return l;
}

int32_t C_BAS_STATISTICAL_CHART::iSlotKey(int32_t l) {
    const int16_t iKind = iPeriodKind(l);
    const int32_t y = iPeriodYear(l) * 100;
    const int d = l > 0 ? iStatDigits(l) : 0;
    switch (iKind) {
        case KIND_YEAR: return y;
        case KIND_QUARTER: return y + 20 + (d == 5 ? l % 10 : l % 100 - 20);
        case KIND_MONTH: return y + (d == 6 ? l % 100 : (l / 100) % 100);
        default: return 0;
    }
}

C_BAS_STATISTICAL_CHART::C_BAS_STATISTICAL_CHART() { vReset(); }
C_BAS_STATISTICAL_CHART::~C_BAS_STATISTICAL_CHART() { vReset(); }

void C_BAS_STATISTICAL_CHART::vReset() {
    m_pCharts.reset();
    m_pTables.reset();
    m_szTitle[0] = 0;
    m_iKind = KIND_NONE;
    m_iLatestYear = 0;
    m_iBackColor = 0;
}

void C_BAS_STATISTICAL_CHART::vSetTitle(const char* psz) {
    const std::string s = psz ? psz : "";
    const size_t u = s.size() < kTitleBytes ? s.size() : N_Platform::uBig5CutPos(s, kTitleBytes - 1);
    std::memcpy(m_szTitle, s.data(), u);
    m_szTitle[u] = 0;
}

bool C_BAS_STATISTICAL_CHART::bSetData(int n, const int32_t* plPeriods, const double* pdFigures,
                                       const char* pszTitle) {
    if (!pszTitle) return false;
    const std::string sTitle = pszTitle;
    vSetTitle(sTitle.c_str());
    if (n <= 0 || !plPeriods || !pdFigures) return false;
    vReset();
    vSetTitle(sTitle.c_str());
    if (bBuild(n, plPeriods, pdFigures)) return true;
    // The title stays for the empty grid.
    vReset();
    vSetTitle(sTitle.c_str());
    return false;
}

bool C_BAS_STATISTICAL_CHART::bBuild(int n, const int32_t* plPeriods, const double* pdFigures) {
    const int16_t iKind = iPeriodKind(plPeriods[0]);
    if (iKind == KIND_NONE) return false;
    int Y = 0;
    for (int i = 0; i < n; ++i)
        if (iPeriodYear(plPeriods[i]) > Y) Y = iPeriodYear(plPeriods[i]);
    if (Y < 1981) return false;
    m_iKind = iKind;
    m_iLatestYear = static_cast<int16_t>(Y);

    const int iSlots = iStatSlots(iKind);
    std::vector<double> vSlots(static_cast<size_t>(iSlots), 0.0);
    std::vector<int32_t> vKeys(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) vKeys[j] = iSlotKey(plPeriods[j]);
    double dMax = 0;
    for (int i = 0; i < iSlots; ++i) {
        const int32_t iKey = iStatSlotKeyOf(iKind, Y, i);
        for (int j = 0; j < n; ++j)
            if (vKeys[j] == iKey) {
                vSlots[i] = pdFigures[j];
                break;
            }
        if (vSlots[i] > dMax) dMax = vSlots[i];
    }

    m_pCharts.reset(new (std::nothrow) C_BAS_TEXT_BAR_CHART<double>[2]);
    m_pTables.reset(new (std::nothrow) C_BAS_ADVANCED_FORMAT_TABLE[2]);
    if (!m_pCharts || !m_pTables) return false;

    const int W = iGetScreenWidth(), H = iGetScreenHeight(), F = iStatFont();
    char sz[C_BAS_FORMAT_TABLE::kHeaderBytes];
    if (iKind == KIND_YEAR) {
        C_BAS_TEXT_BAR_CHART<double>& c = m_pCharts[0];
        if (!c.bInit(10)) return false;
        for (int i = 0; i < 10; ++i) c.bSetValue(dStatBarValue(vSlots[i]), i);
        c.vSetXUnit("年");
        c.m_iFirstLabel = static_cast<int16_t>(Y - 1920);
        for (int t = 0; t < 2; ++t) {
            C_BAS_ADVANCED_FORMAT_TABLE& r = m_pTables[t];
            if (!r.bSetup(5, W)) return false;
            r.m_lMultiplier = 1000;
            for (int k = 0; k < 5; ++k) {
                std::snprintf(sz, sizeof sz, "%d年度", Y - 9 + 5 * t + k - 1911);
                r.bSetHeader(k, sz);
                r.pValues()[k] = vSlots[5 * t + k];
            }
            r.vSetScale(dMax);
            r.m_iContinuation = static_cast<int16_t>(t);
        }
        const int h = H - 10 * F;
        const int g = (H - 7 * F - h - 5) / 2;
        c.m_iWidth = static_cast<int16_t>(W - 6 * F);
        c.m_iHeight = static_cast<int16_t>(h);
        c.m_iGap = 10;
        c.m_iScaleNumbers = 1;
        c.bSetPosition(3 * F, F + h + g);
        m_pTables[0].bSetTop(3 * F + h + g);
        m_pTables[1].bSetTop(5 * F + h + g + 2);
        return true;
    }

    const int iBars = iSlots / 2;
    const int h = H / 2 - 7 * F;
    for (int k = 0; k < 2; ++k) {
        C_BAS_TEXT_BAR_CHART<double>& c = m_pCharts[k];
        if (!c.bInit(iBars)) return false;
        for (int i = 0; i < iBars; ++i) c.bSetValue(dStatBarValue(vSlots[k * iBars + i]), i);
        // One scale for both years: the largest figure handed in.
        c.m_tMaximum = dMax;
        c.vSetXUnit(iKind == KIND_QUARTER ? "季" : "月");
        C_BAS_ADVANCED_FORMAT_TABLE& r = m_pTables[k];
        if (!r.bSetup(iBars, W)) return false;
        r.m_lMultiplier = 1000;
        for (int i = 0; i < iBars; ++i) {
            std::snprintf(sz, sizeof sz, iKind == KIND_QUARTER ? "第%d季" : "%d月", i + 1);
            r.bSetHeader(i, sz);
            r.pValues()[i] = vSlots[k * iBars + i];
        }
        r.vSetScale(dMax);
        std::snprintf(sz, sizeof sz, "%d年", Y - 1912 + k);
        r.bSetTitle(sz);
        c.m_iWidth = static_cast<int16_t>(W - 6 * F);
        c.m_iHeight = static_cast<int16_t>(h);
        c.m_iGap = 10;
        c.m_iScaleNumbers = 1;
        c.bSetPosition(3 * F, F + h + k * (H / 2));
        r.bSetTop(3 * F + h + k * (H / 2));
    }
    return true;
}

void C_BAS_STATISTICAL_CHART::vFillScreen() {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    if (m_iBackColor < 0 || m_iBackColor > 15) m_iBackColor = 0;
    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    p.vSetFill(1, 0);
    p.vBar(0, 0, W - 1, H - 1);
    p.vSetFill(kHomeCloseDots, m_iBackColor);
    p.vBar(0, 0, W - 1, H - 1);
}

void C_BAS_STATISTICAL_CHART::vDraw() {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    vFillScreen();
    if (m_pCharts) {
        m_pCharts[0].vDraw();
        if (m_iKind != KIND_YEAR) m_pCharts[1].vDraw();
    }
    if (m_pTables) {
        m_pTables[0].vDraw();
        m_pTables[1].vDraw();
    }
    const int F = iStatFont();
    const int iLen = static_cast<int>(std::strlen(m_szTitle));
    p.vText((iGetScreenWidth() - F * (iLen / 2)) / 2, 1, m_szTitle, 15);
}

void C_BAS_STATISTICAL_CHART::vDrawNoData() {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    vFillScreen();
    const int W = iGetScreenWidth(), H = iGetScreenHeight(), F = iStatFont();
    // Twelve columns and their thirteen grid lines fill the width exactly.
    const int a = W < 13 ? W : 13 + (W - 13) / 12 * 12;
    const int c = (a - 13) / 12;
    const int iLeft = (W - a) / 2;
    const int iOld = p.iColor();
    std::string sDash = "---";
    vPadLeft(static_cast<int16_t>(c / 7 - (iGetResolutionClass() == 4 ? 2 : 1)), sDash);
    for (int i = 0; i < 2; ++i) {
        const int y = (H / 2) * (i + 1) - 4 * F;
        // The grid in the tables' grid colour.
        p.vSetColor(11);
        for (const int yLine : {y, y + F + 1, y + 2 * F + 2}) p.vLine(iLeft, yLine, iLeft + a - 1, yLine);
        for (int j = 0; j <= 12; ++j) p.vLine(iLeft + j * (c + 1), y, iLeft + j * (c + 1), y + 2 * F + 3);
        p.vFontText(iLeft + a - 6 * F - 1, y - F - 1, "單位: 億", 15);
        p.vSetColor(15);
        for (int j = 0; j < 12; ++j) {
            char sz[16];
            std::snprintf(sz, sizeof sz, "%d月", j + 1);
            p.vFontText(iLeft + j * (c + 1) + 1, y + 1, sz, 14);
            p.vText8x8(iLeft + j * (c + 1) + 1, y + F + F / 4 + 1, sDash);
        }
    }
    const int iLen = static_cast<int>(std::strlen(m_szTitle));
    p.vFontText((W - F * (iLen / 2)) / 2, 1, m_szTitle, 15);
    p.vSetColor(iOld);
}
