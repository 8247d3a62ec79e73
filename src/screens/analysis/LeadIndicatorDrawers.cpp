// The drawers of the running market trend screen: the bands, the main
// chart, the statistics table and the cursor are the screen's own; the
// indicator panels and the leading-indicator window are drawn here as
// plain signed bars and a line.
#include "display/DrawApi.h"
#include "display/KeyCode.h"
#include "display/TextOut.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace N_Analysis {

namespace {

enum : int { WRITE_COPY = 0, WRITE_XOR = 1 };

int iBars(const C_LeadIndicatorScreen& s) {
    const int n = iGetTradingMinutes() > 0 ? iGetTradingMinutes() : 270;
    return s.m_bOneMinute ? n : n / 5;
}

// x of bar i (0 = the open) on the time axis.
int iBarX(const C_LeadIndicatorScreen& s, int i) {
    const int n = iBars(s);
    return s.m_iAxisLeft + static_cast<int>(static_cast<float>(s.m_iAxisRight - s.m_iAxisLeft) * i / (n > 0 ? n : 1));
}

// The minute row a bar ends on.
int iBarRow(const C_LeadIndicatorScreen& s, int i) { return s.m_bOneMinute ? i : i * 5; }

int iValueY(int64_t v, int64_t lo, int64_t hi, int iTop, int iBottom) {
    if (hi <= lo) return (iTop + iBottom) / 2;
    return iBottom - static_cast<int>((v - lo) * (iBottom - iTop) / (hi - lo));
}

void vClear(int x1, int y1, int x2, int y2) {
    if (x2 < x1 || y2 < y1) return;
    vSetFillStyle(1, 0);
    vDrawBar(x1, y1, x2, y2);
}

void vValueText(int x, int y, int64_t v, int iColor, bool bHundredths) {
    char sz[32];
    if (bHundredths) std::snprintf(sz, sizeof sz, "%ld.%02ld", static_cast<long>(v / 100), static_cast<long>(std::labs(v % 100)));
    else std::snprintf(sz, sizeof sz, "%ld", static_cast<long>(v));
    vTextOut(x, y, sz, static_cast<uint32_t>(iColor));
}

class C_PlainDrawers : public I_LeadIndicatorDrawers {
public:
    void vComputePriceRanges(C_LeadIndicatorScreen& s) override { s.vComputePriceRanges(); }
    void vReadIndexHighLow(C_LeadIndicatorScreen& s) override { s.vReadIndexHighLow(); }
    void vDrawIndexBand(C_LeadIndicatorScreen& s) override { s.vDrawIndexBand(); }
    void vDrawComparisonBand(C_LeadIndicatorScreen& s) override { s.vDrawComparisonBand(); }
    void vDrawVolumeBand(C_LeadIndicatorScreen& s) override { s.vDrawVolumeBand(); }
    void vDrawMainChart(C_LeadIndicatorScreen& s) override { s.vDrawMainChart(); }
    void vDrawStatTableLabels(C_LeadIndicatorScreen& s) override { s.vDrawStatTableLabels(); }
    void vDrawStatTableValues(C_LeadIndicatorScreen& s) override { s.vDrawStatTableValues(s.m_iCursor); }
    void vDrawPanel(C_LeadIndicatorScreen& s, int iPanel, int iTop, int iBottom) override {
        const int F = iGetFontSize(), W = iGetScreenWidth();
        vClear(4 * F + 3, iTop, W - 13 * F - 3, iBottom);
        vClear(0, iTop, 4 * F - 1, iBottom);
        const int n = s.m_iLastBarCount;
        std::vector<int64_t> v(static_cast<size_t>(n > 0 ? n : 0));
        int64_t lMax = 1;
        for (int i = 0; i < n; ++i) {
            v[static_cast<size_t>(i)] = lStatistic(s, iPanel, std::min(iBarRow(s, i + 1), iLastMinute(s)));
            lMax = std::max<int64_t>(lMax, std::llabs(v[static_cast<size_t>(i)]));
        }
        const int iZero = (iTop + iBottom) / 2;
        vSetColor(7);
        vDrawLine(4 * F + 3, iZero, W - 13 * F - 3, iZero);
        for (int i = 0; i < n; ++i) {
            const int64_t x = v[static_cast<size_t>(i)];
            if (x == 0) continue;
            const int h = static_cast<int>(x * (iBottom - iTop) / 2 / lMax);
            const int x0 = iBarX(s, i), x1 = std::max(x0, iBarX(s, i + 1) - 1);
            vSetFillStyle(1, x > 0 ? 12 : 11);
            vDrawBar(x0, std::min(iZero, iZero - h), x1, std::max(iZero, iZero - h));
        }
        vValueText(0, iTop, lMax, 7, false);
    }
    void vDrawLeadWindowPanel(C_LeadIndicatorScreen& s) override {
        const int F = iGetFontSize(), W = iGetScreenWidth();
        vClear(4 * F + 3, s.m_iBand4Top, W - 13 * F - 3, s.m_iBand4Bottom);
        if (!s.m_pLeadIndex) return;
        const int n = s.m_pLeadIndex->iRowCount();
        const int iFirst = std::max(0, n - 60);
        int lo = 0, hi = 0;
        for (int i = iFirst; i < n; ++i) {
            const int p = s.m_pLeadIndex->iValue(i, "成交價");
            if (p <= 0) continue;
            lo = lo ? std::min(lo, p) : p;
            hi = std::max(hi, p);
        }
        s.m_iLeadMin = lo, s.m_iLeadMax = hi, s.m_iLeadFirstRow = iFirst;
        if (hi == 0) return;
        if (hi == lo) lo -= 10, hi += 10;
        vSetColor(9);
        int px = -1, py = 0;
        for (int i = iFirst; i < n; ++i) {
            const int p = s.m_pLeadIndex->iValue(i, "成交價");
            if (p <= 0) continue;
            const int x = s.m_iAxisLeft + static_cast<int>(s.m_fLeadStep * static_cast<float>(i - iFirst));
            const int y = iValueY(p, lo, hi, s.m_iBand4Top + 2, s.m_iBand4Bottom - 2);
            if (px >= 0) vDrawLine(px, py, x, y);
            px = x, py = y;
        }
        vClear(0, s.m_iBand4Top, 4 * F - 1, s.m_iBand4Bottom);
        vValueText(0, s.m_iBand4Top, hi, 12, true);
        vValueText(0, s.m_iBand4Bottom - F + 1, lo, 11, true);
    }
    void vToggleCursor(C_LeadIndicatorScreen& s) override { s.vDrawCursor(); }
    void vDrawPanelCursor(C_LeadIndicatorScreen& s) override { s.vDrawPanelCursor(); }
    void vDrawReadout(C_LeadIndicatorScreen& s) override { s.vDrawReadout(); }
    void vMoveCursor(C_LeadIndicatorScreen& s, int iKey) override { s.vMoveCursor(iKey); }

private:
    static int iLastMinute(C_LeadIndicatorScreen& s) {
        const int n = s.m_pMainIndex ? s.m_pMainIndex->iRowCount() : 0;
        return n > 0 ? n - 1 : 0;
    }
    static T_BreadthMinute tBreadthAt(C_LeadIndicatorScreen& s, int a) {
        const int k = 32400 + 60 * (a + 1);
        T_BreadthMinute r;
        for (const T_BreadthMinute& b : s.m_vBreadth)
            if (b.iMinuteEnd <= k) r = b;
        return r;
    }
    static int64_t lStatistic(C_LeadIndicatorScreen& s, int iPanel, int a) {
        switch (iPanel) {
        case 1: return s.lBullEnergy(a) - s.lBearEnergy(a);
        case 2: return s.lLotsDifference(a);
        case 3: return s.lOrdersDifference(a);
        case 4: return static_cast<int64_t>(s.iAverageBuy(a)) - s.iAverageSell(a);
        case 5: return s.lIntervalLotsDifference(a);
        case 6: return s.lIntervalOrdersDifference(a);
        case 7: return s.iTotalAverageDifference(a);
        default: {
            const T_BreadthMinute b = tBreadthAt(s, a);
            return static_cast<int64_t>(b.iUp) - b.iDown;
        }
        }
    }
};

C_PlainDrawers g_plain;

}  // namespace

I_LeadIndicatorDrawers& rPlainLeadIndicatorDrawers() { return g_plain; }

}  // namespace N_Analysis
