// The plain drawers of the market trend screen: band frames with their
// hour lines and reference line, the index, comparison and volume lines,
// the indicator panels as signed bars, the leading-indicator window, the
// statistics labels and values, the cursor and its read-out.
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
    void vComputePriceRanges(C_LeadIndicatorScreen& s) override {
        vRange(s.m_pMainIndex.get(), s.m_iMainRefPrice, s.m_iMainMax, s.m_iMainMin);
        vRange(s.m_pSecondIndex.get(), s.m_iSecondRefPrice, s.m_iSecondMax, s.m_iSecondMin);
        s.m_iVolumeMax = 10;
        if (!s.m_pMainIndex) return;
        for (int i = 0; i < iBars(s); ++i) s.m_iVolumeMax = std::max(s.m_iVolumeMax, iBarVolume(s, i));
    }
    void vReadIndexHighLow(C_LeadIndicatorScreen& s) override {
        if (!s.m_pMainIndex) return;
        s.m_iDayHigh = s.m_pMainIndex->iStatus("最高價");
        s.m_iDayLow = s.m_pMainIndex->iStatus("最低價");
    }
    void vDrawIndexBand(C_LeadIndicatorScreen& s) override {
        vBandFrame(s, s.m_iBand1Top, s.m_iBand1Bottom, s.m_iMainMin, s.m_iMainMax, s.m_iMainRefPrice, true);
    }
    void vDrawComparisonBand(C_LeadIndicatorScreen& s) override {
        if (s.m_cMarketMode == 4) return;
        vBandFrame(s, s.m_iBand2Top, s.m_iBand2Bottom, s.m_iSecondMin, s.m_iSecondMax, s.m_iSecondRefPrice, true);
    }
    void vDrawVolumeBand(C_LeadIndicatorScreen& s) override {
        const int t = s.m_cMarketMode == 4 ? s.m_iBand2Top : s.m_iBand3Top;
        const int b = s.m_cMarketMode == 4 ? s.m_iBand2Bottom : s.m_iBand3Bottom;
        vBandFrame(s, t, b, 0, s.m_iVolumeMax, -1, false);
    }
    void vDrawMainChart(C_LeadIndicatorScreen& s) override {
        vDrawIndexBand(s);
        vDrawComparisonBand(s);
        vDrawVolumeBand(s);
        vLine(s, s.m_pMainIndex.get(), s.m_iBand1Top, s.m_iBand1Bottom, s.m_iMainMin, s.m_iMainMax, 15);
        if (s.m_cMarketMode != 4)
            vLine(s, s.m_pSecondIndex.get(), s.m_iBand2Top, s.m_iBand2Bottom, s.m_iSecondMin, s.m_iSecondMax, 14);
        const int t = s.m_cMarketMode == 4 ? s.m_iBand2Top : s.m_iBand3Top;
        const int b = s.m_cMarketMode == 4 ? s.m_iBand2Bottom : s.m_iBand3Bottom;
        vSetFillStyle(1, 14);
        for (int i = 0; i < s.m_iLastBarCount; ++i) {
            const int v = iBarVolume(s, i);
            if (v <= 0 || v > s.m_iVolumeMax) continue;
            const int x0 = iBarX(s, i), x1 = std::max(x0, iBarX(s, i + 1) - 1);
            vDrawBar(x0, iValueY(v, 0, s.m_iVolumeMax, t, b), x1, b);
        }
    }
    void vDrawStatTableLabels(C_LeadIndicatorScreen& s) override {
        const int F = iGetFontSize(), x = iGetScreenWidth() - 25 * (F / 2);
        static const char* const kLabels[] = {"時間", "指數", "成交量", "委買張", "委賣張", "委買筆", "委賣筆",
                                              "成交張", "成交筆", "均買", "均賣", "上漲", "下跌", "平盤"};
        vClear(x, s.m_iTableTop - 2, iGetScreenWidth() - 1, s.m_iTableBottom);
        int y = s.m_iTableTop;
        for (const char* p : kLabels) {
            if (y + F > s.m_iTableBottom + 1) break;
            vTextOut(x, y, p, 14);
            y += F;
        }
        vTextOut(3, iGetResolutionClass() == 1 ? F : F + 2, s.m_bWholeMarket ? "大盤含權證基金" : "大盤不含權證基金", 14);
    }
    void vDrawStatTableValues(C_LeadIndicatorScreen& s) override {
        if (!s.m_pMainIndex) return;
        const int F = iGetFontSize(), W = iGetScreenWidth();
        const int x = W - 25 * (F / 2) + 4 * F;
        vClear(x, s.m_iTableTop, W - 1, s.m_iTableBottom);
        const int a = iCursorMinute(s);
        const T_FlowQuantities q = s.tQuantitiesAtMinute(a);
        const T_BreadthMinute br = tBreadthAt(s, a);
        char sz[16];
        std::snprintf(sz, sizeof sz, "%02d:%02d", (540 + a + 1) / 60, (540 + a + 1) % 60);
        const int64_t aiValues[] = {s.m_pMainIndex->iValue(a, "成交價"), s.m_pMainIndex->iValue(a, "成交量"),
                                    q.lBuyLots, q.lSellLots, q.lBuyOrders, q.lSellOrders, q.lTraded,
                                    s.m_pMainIndex->iValue(a, "成交筆數"), s.iAverageBuy(a), s.iAverageSell(a),
                                    br.iUp, br.iDown, br.iFlat};
        int y = s.m_iTableTop;
        vTextOut(x, y, sz, 15);
        for (size_t i = 0; i < sizeof aiValues / sizeof aiValues[0]; ++i) {
            y += F;
            if (y + F > s.m_iTableBottom + 1) break;
            if (i == 8 || i == 9) {
                std::snprintf(sz, sizeof sz, "%ld.%03ld", static_cast<long>(aiValues[i] / 1000),
                              static_cast<long>(aiValues[i] % 1000));
                vTextOut(x, y, sz, 15);
            } else {
                vValueText(x, y, aiValues[i], i == 0 ? (aiValues[0] >= s.m_iMainRefPrice ? 12 : 11) : 15, i == 0);
            }
        }
    }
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
    void vToggleCursor(C_LeadIndicatorScreen& s) override {
        const int x = iBarX(s, s.m_iCursor);
        vSetWriteMode(WRITE_XOR);
        vSetColor(7);
        vSetLineStyle(0, 0, 1);
        vDrawLine(x, s.m_iChartTop, x, s.m_iChartBottom);
        vSetWriteMode(WRITE_COPY);
    }
    void vDrawPanelCursor(C_LeadIndicatorScreen&) override {}
    void vDrawReadout(C_LeadIndicatorScreen& s) override {
        if (!s.m_pMainIndex) return;
        const int F = iGetFontSize();
        const int a = iCursorMinute(s);
        vClear(4 * F, 0, iGetScreenWidth() - 1, F - 1);
        char sz[96];
        const int p = s.m_pMainIndex->iValue(a, "成交價");
        const int q = s.m_pSecondIndex ? s.m_pSecondIndex->iValue(a, "成交價") : 0;
        std::snprintf(sz, sizeof sz, "%02d:%02d 加權 %d.%02d  %s %d.%02d", (540 + a + 1) / 60, (540 + a + 1) % 60,
                      p / 100, p % 100, pszSecondIndexTag(s.m_cMarketMode), q / 100, q % 100);
        vTextOut(4 * F, 0, sz, 15);
    }
    void vMoveCursor(C_LeadIndicatorScreen& s, int iKey) override {
        vToggleCursor(s);
        switch (iKey) {
        case KEY_LEFT: if (s.m_iCursor > 0) --s.m_iCursor; break;
        case KEY_RIGHT: if (s.m_iCursor < s.m_iLastBarCount) ++s.m_iCursor; break;
        case KEY_HOME: s.m_iCursor = 0; break;
        default: s.m_iCursor = s.m_iLastBarCount; break;
        }
        vToggleCursor(s);
        vDrawReadout(s);
        vDrawStatTableValues(s);
    }

private:
    static int iLastMinute(C_LeadIndicatorScreen& s) {
        const int n = s.m_pMainIndex ? s.m_pMainIndex->iRowCount() : 0;
        return n > 0 ? n - 1 : 0;
    }
    static int iCursorMinute(C_LeadIndicatorScreen& s) { return std::min(iBarRow(s, s.m_iCursor), iLastMinute(s)); }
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
    // The volume of bar i: the increase of the cumulative volume over it.
    static int iBarVolume(C_LeadIndicatorScreen& s, int i) {
        const int iLast = iLastMinute(s);
        const int r1 = std::min(iBarRow(s, i + 1), iLast), r0 = i == 0 ? -1 : std::min(iBarRow(s, i), iLast);
        if (r1 <= r0) return 0;
        const int v1 = s.m_pMainIndex->iValue(r1, "成交量"), v0 = r0 >= 0 ? s.m_pMainIndex->iValue(r0, "成交量") : 0;
        return v1 > v0 ? v1 - v0 : 0;
    }
    static void vRange(I_TrendCommodity* p, int iRef, int& iMax, int& iMin) {
        iMax = iMin = 0;
        if (!p) return;
        const int n = p->iRowCount();
        for (int i = 0; i < n; ++i) {
            const int v = p->iValue(i, "成交價");
            if (v <= 0 || (iRef > 0 && (v <= iRef / 2 || v >= iRef + iRef / 2))) continue;
            iMax = iMax ? std::max(iMax, v) : v;
            iMin = iMin ? std::min(iMin, v) : v;
        }
        if (iRef > 0 && iMax > 0) iMax = std::max(iMax, iRef), iMin = std::min(iMin, iRef);
    }
    static void vBandFrame(C_LeadIndicatorScreen& s, int iTop, int iBottom, int iMin, int iMax, int iRef,
                           bool bHundredths) {
        const int F = iGetFontSize(), W = iGetScreenWidth();
        vClear(4 * F + 3, iTop, W - 13 * F - 3, iBottom);
        vClear(0, iTop, 4 * F - 1, iBottom);
        vSetLineStyle(0, 0, 1);
        vSetColor(7);
        const int iStep = s.m_bOneMinute ? 60 : 12;
        for (int i = iStep; i < iBars(s); i += iStep) vDrawLine(iBarX(s, i), iTop, iBarX(s, i), iBottom);
        if (iRef > 0 && iRef >= iMin && iRef <= iMax) {
            vSetColor(14);
            const int y = iValueY(iRef, iMin, iMax, iTop, iBottom);
            vDrawLine(4 * F + 3, y, W - 13 * F - 3, y);
        }
        vValueText(0, iTop, iMax, 12, bHundredths);
        vValueText(0, iBottom - F + 1, iMin, 11, bHundredths);
    }
    static void vLine(C_LeadIndicatorScreen& s, I_TrendCommodity* p, int iTop, int iBottom, int iMin, int iMax,
                      int iColor) {
        if (!p || iMax <= 0) return;
        vSetColor(iColor);
        vSetLineStyle(0, 0, 1);
        const int iLast = iLastMinute(s);
        int px = -1, py = 0;
        for (int i = 0; i <= s.m_iLastBarCount; ++i) {
            const int r = std::min(iBarRow(s, i), iLast);
            const int v = p->iValue(r, "成交價");
            if (v <= 0) continue;
            const int x = iBarX(s, i), y = iValueY(v, iMin, iMax, iTop + 1, iBottom - 1);
            if (px >= 0) vDrawLine(px, py, x, y);
            px = x, py = y;
        }
    }
};

C_PlainDrawers g_plain;

}  // namespace

I_LeadIndicatorDrawers& rPlainLeadIndicatorDrawers() { return g_plain; }

}  // namespace N_Analysis
