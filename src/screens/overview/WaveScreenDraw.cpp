// The wave analysis chart's drawing: layout, the frame of the screen, the
// index chart with its amount bars, the order chart with its volume bars
// and average lines, the XOR cursor and the tables of the cursor bar.
#include "screens/overview/WaveScreen.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/SmallHelpers.h"
#include "frame/ScreenFrame.h"
#include "gui/QuoteCellPainter.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace N_Overview {

namespace {

// The screen's metrics come from this font size F, with h = F / 2 and q = F / 4, so 16 stands in
// while no size is set.
int iWaveScreenDrawFont() { return iGetFontSize() > 0 ? iGetFontSize() : 16; }

void vWaveScreenDrawFill(int x1, int y1, int x2, int y2, int iColor) {
    if (x2 < x1 || y2 < y1) return;
    vSetFillStyle(1, static_cast<uint32_t>(iColor));
    vDrawBar(x1, y1, x2, y2);
}

void vDotted(int x1, int y1, int x2, int y2, int iColor) {
    vSetColor(iColor);
    vSetLineStyle(1, 0, 1);
    vDrawLine(x1, y1, x2, y2);
    vSetLineStyle(0, 0, 1);
}

std::string sDecimals(int64_t v, int iDecimals) {
    char sz[48];
    // v counts hundredths or thousandths: 1234567 with 2 decimals prints 12345.67. Callers pass a
    // magnitude and put the sign in front, because -50 / 100 is 0 and prints no minus.
    const int64_t d = iDecimals == 3 ? 1000 : 100;
    std::snprintf(sz, sizeof sz, iDecimals == 3 ? "%ld.%03ld" : "%ld.%02ld", static_cast<long>(v / d),
                  static_cast<long>(std::llabs(v % d)));
    return sz;
}

}  // namespace

int C_WaveScreen::iTradingBars() const {
    // 270 minutes give 54 steps, so bars 0 to 54 are drawn, 55 in all as in kBars. 270 also serves
    // when no trading minutes are known.
    const int n = iGetTradingMinutes();
    return (n > 0 ? n : 270) / 5;
}

int C_WaveScreen::x0() const {
    const int F = iWaveScreenDrawFont(), h = F / 2, q = F / 4;
    return 4 * F + 9 * h + q + 2 * h + 1;
}

int C_WaveScreen::iBarSpacing() const {
    const int F = iWaveScreenDrawFont(), h = F / 2, q = F / 4, W = iGetScreenWidth();
    const int B = std::max(iTradingBars(), 1);
    // With F = 16 and a width of 1920, 1679 pixels are left for 54 steps, 31 each after
    // truncation. The two floors of 1 keep the division and the spacing valid.
    return std::max((W - 2 * (q + 2 * F) - 9 * h - 2 * h - 5 * F - 1) / B, 1);
}

void C_WaveScreen::vLayout() {
    const int F = iWaveScreenDrawFont(), h = F / 2, q = F / 4;
    int iMode = -1;
    switch (m_cFrameCode) {
    case 8: iMode = 0; break;
    case 10: iMode = 1; break;
    case 12: iMode = 3; break;
    case 15: iMode = 5; break;
    default: break;  // any other code leaves the frame as it is
    }
    // The mode has to be set before the frame's own vLayout, since m_iFrameTop is read right after
    // it.
    if (iMode >= 0) m_pFrame->m_iMode = iMode;
    m_pFrame->vLayout();
    m_iBottom = m_pFrame->m_iFrameTop - 1 - 1;
    m_iUpperTop = 3 * h + 1;
    // Twenty units are shared 9 to 11 between the charts. With F = 16 and m_iBottom = 1000 a unit
    // is 47.15, the upper chart spans 25 to 448 and the lower one 465 to 982.
    m_fUnit = static_cast<float>(m_iBottom - 2 * F - m_iUpperTop) / 20.0f;
    m_iUpperBottom = static_cast<int>(9.0f * m_fUnit + static_cast<float>(m_iUpperTop - 1));
    m_iLowerTop = m_iUpperBottom + F + 1;
    m_iLowerBottom = static_cast<int>(11.0f * m_fUnit + static_cast<float>(m_iLowerTop - 1));
    // The compact layout packs the tables closer. Its gap of h instead of F between averages and
    // volumes is repeated as iGap in vDrawAll and vDrawTableValues, and the three have to agree.
    if (m_bCompactTv) {
        m_iUpperTableTop = m_iUpperTop + 5 * q;
        m_iUpperTableBottom = m_iUpperTableTop + 5 * F;
        m_iLowerTableTop = m_iLowerTop + 5 * q;
        m_iLowerTableBottom = m_iLowerTableTop + 6 * F + h;
    } else {
        m_iUpperTableTop = m_iUpperTop + 2 * F;
        m_iUpperTableBottom = m_iUpperTableTop + 5 * F;
        m_iLowerTableTop = m_iLowerTop + 2 * F;
        m_iLowerTableBottom = m_iLowerTableTop + 7 * F;
    }
    // The bands overlap: the index line gets the upper two thirds, the amount bars the lower half.
    // In a chart from 25 to 448 the line's band ends at 307 and the bars' band starts at 236. In
    // the lower chart the averages take the upper three quarters and the volumes the lower three.
    m_iIndexBandBottom = m_iUpperTop + 2 * ((m_iUpperBottom - m_iUpperTop) / 3);
    m_iAmountBandTop = m_iUpperTop + (m_iUpperBottom - m_iUpperTop) / 2;
    const int r = (m_iLowerBottom - m_iLowerTop) / 4;
    m_iAverageBandBottom = m_iLowerTop + 3 * r;
    m_iVolumeBandTop = m_iLowerTop + r;
}

void C_WaveScreen::vDrawAll() {
    const int F = iWaveScreenDrawFont(), h = F / 2, q = F / 4, W = iGetScreenWidth(), B = iTradingBars();
    vWaveScreenDrawFill(0, 0, W - 1, iGetScreenHeight() - 1, 0);
    vWaveScreenDrawFill(0, 0, W - 1, F, 0);
    const char* pszTitle = "潮  汐  分  析  圖";
    vTextOut((W - static_cast<int>(std::string(pszTitle).size()) * h) / 2, 0, pszTitle, 15);
    N_Frame::vDrawSourceTag(xBar(B) + q - F - 1, 0, m_bWholeMarket ? 0 : 1);
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    if (m_iMarket == 1) {
        vWaveScreenDrawFill(h, m_iUpperTop, h + 3 * F - 1, m_iUpperTop + F - 1, 1);
        vTextOut(h, m_iUpperTop, "櫃  檯  走  勢", 14);
    } else {
        vTextOut(h, m_iUpperTop, "加  權  走  勢", 14);
    }
    static const char* const kUpper[5] = {"時    間", "指    數", "漲    跌", "五分鐘量", "累 進 量"};
    for (int i = 0; i < 5; ++i) vTextOut(h, m_iUpperTableTop + i * F, kUpper[i], 14);
    vTextOut(h, m_iLowerTop, "買  賣  盤  勢", 14);
    static const char* const kLower[6] = {"平均買張", "平均賣張", "平均成交", "委買張數", "委賣張數", "成交張數"};
    const int iGap = m_bCompactTv ? h : F;
    for (int i = 0; i < 6; ++i) vTextOut(h, m_iLowerTableTop + i * F + (i >= 3 ? iGap : 0), kLower[i], 14);
    vSetColor(15);
    vSetLineStyle(0, 0, 1);
    for (int i = 0; i < 3; ++i) {
        vDrawRectangle(x0() - q - 1 - i, m_iUpperTop - 1 - i, xBar(B) + q + i, m_iUpperBottom + 1 + i);
        vDrawRectangle(x0() - q - 1 - i, m_iLowerTop - 1 - i, xBar(B) + q + i, m_iLowerBottom + 1 + i);
    }
    m_pFrame->bUpdate(1);
}

void C_WaveScreen::vDrawIndexGrid() {
    const int F = iWaveScreenDrawFont(), h = F / 2, q = F / 4, B = iTradingBars();
    const int xl = xBar(B) + q + h - 1;
    // Wipes the chart before the checks below, so old bars, price labels and the cursor line go
    // even when there is nothing to draw.
    vWaveScreenDrawFill(x0() - q, m_iUpperTop, iGetScreenWidth() - 1, m_iUpperBottom, 0);
    if (m_oData.iBarCount() < 1 || m_iIndexMax == 0 || m_iIndexMin == 0 || m_iIndexMax == m_iIndexMin) return;
    // Twelve bars are an hour; 54 steps give lines at bars 0, 12, 24, 36 and 48.
    for (int j = 0; j <= B / 12; ++j) vDotted(xBar(12 * j), m_iUpperTop, xBar(12 * j), m_iUpperBottom, 7);
    const int ref = m_oData.iValueAtBar(MI_INDEX, 0);
    // vDrawIndexChart repeats this mapping; the two have to change together or the line no longer
    // fits its grid.
    auto y = [&](int v) { return iInterpolate(v, m_iIndexMax, m_iIndexMin, m_iIndexBandBottom - h, m_iUpperTop + h); };
    vSetColor(14);
    vDrawLine(x0() - q, y(ref), xBar(B) + q - 1, y(ref));
    N_GUI::vDrawPrice2Cell(xl, y(ref) - h, ref, ref);
    // Half the larger swing: a first value of 20000 with extremes 19900 and 20300 gives 150, so
    // lines at 20150 and 20300 and none below. A step of 0 would keep the loops from ending.
    const int d = std::max(ref - m_iIndexMin, m_iIndexMax - ref) / 2;
    if (d < 1) return;
    for (int v = ref + d; v <= m_iIndexMax; v += d) {
        vDotted(x0() - q, y(v), xBar(B) + q - 1, y(v), 7);
        N_GUI::vDrawPrice2Cell(xl, y(v) - h, v, ref);
    }
    for (int v = ref - d; v >= m_iIndexMin; v -= d) {
        vDotted(x0() - q, y(v), xBar(B) + q - 1, y(v), 7);
        N_GUI::vDrawPrice2Cell(xl, y(v) - h, v, ref);
    }
}

void C_WaveScreen::vDrawIndexChart() {
    vDrawIndexGrid();
    const int F = iWaveScreenDrawFont(), h = F / 2, s = iBarSpacing();
    const int n = std::min(m_oData.iLastBar(), iTradingBars());
    if (n <= 0 || m_oData.iBarCount() < 1 || m_iIndexMax == 0 || m_iIndexMin == 0 || m_iIndexMax == m_iIndexMin) return;
    if (m_iAmountMax > 0)
        for (int k = 1; k <= n; ++k) {
            const int a = m_oData.iValueAtBar(MI_AMOUNT, k);
            if (a <= 0) continue;
            vWaveScreenDrawFill(xBar(k) - s / 3, iInterpolate(a, m_iAmountMax, 0, m_iUpperBottom, m_iAmountBandTop), xBar(k) + s / 3,
                  m_iUpperBottom, 7);
        }
    auto y = [&](int v) { return iInterpolate(v, m_iIndexMax, m_iIndexMin, m_iIndexBandBottom - h, m_iUpperTop + h); };
    vSetLineStyle(0, 0, 3);
    int xp = xBar(0), yp = y(m_oData.iValueAtBar(MI_INDEX, 0));
    for (int k = 1; k <= n; ++k) {
        const int a = m_oData.iValueAtBar(MI_INDEX, k), b = m_oData.iValueAtBar(MI_INDEX, k - 1);
        // A gap is bridged: xp and yp stay, so the next line starts at the last known point.
        if (a == 0) continue;
        // Such figures are the ones vComputeStatistics kept out of the extremes. If bar 5 is wild
        // and bar 6 is not, the pen moves to bar 6 and the next line runs from 6 to 7.
        if (a < m_iIndexMin || a > m_iIndexMax) {
            // The line resumes at the next bar inside the range, without a line into it.
            int j = k + 1;
            while (j <= n) {
                const int v = m_oData.iValueAtBar(MI_INDEX, j);
                if (v >= m_iIndexMin && v <= m_iIndexMax && v != 0) break;
                ++j;
            }
            if (j > n) break;
            xp = xBar(j);
            yp = y(m_oData.iValueAtBar(MI_INDEX, j));
            k = j;
            continue;
        }
        vSetColor(a > b ? 12 : a < b ? 11 : 15);
        vDrawLine(xp, yp, xBar(k), y(a));
        xp = xBar(k);
        yp = y(a);
    }
    vSetLineStyle(0, 0, 1);
}

void C_WaveScreen::vDrawOrderGrid() {
    const int F = iWaveScreenDrawFont(), h = F / 2, q = F / 4, B = iTradingBars();
    vWaveScreenDrawFill(x0() - q, m_iLowerTop, iGetScreenWidth() - 1, m_iLowerBottom, 0);
    if (m_oData.iBarCount() < 1 || m_iAverageMax == 0) return;
    for (int j = 0; j <= B / 12; ++j) vDotted(xBar(12 * j), m_iLowerTop, xBar(12 * j), m_iLowerBottom, 7);
    // About a third of the scale, cut to a full hundred: 1000 gives 300 and lines at 0, 300, 600
    // and 900. Below 300 the result is 0 and is raised to 100, as a step of 0 would not end the
    // loop.
    int t = (m_iAverageMax / 300) * 100;
    if (t == 0) t = 100;
    for (int v = 0; v <= m_iAverageMax; v += t) {
        const int y = iInterpolate(v, m_iAverageMax, 0, m_iAverageBandBottom - h, m_iLowerTop + h);
        vDotted(x0() - q, y, xBar(B) + q - 1, y, 7);
        char sz[16];
        std::snprintf(sz, sizeof sz, "%3d", v / 100);
        vTextOut(xBar(B) + q + h - 1, y - h, sz, 7);
    }
}

int C_WaveScreen::iDrawOrderChart() {
    vDrawOrderGrid();
    const int F = iWaveScreenDrawFont(), h = F / 2, s = iBarSpacing();
    const int n = std::min(m_oData.iLastBar(), iTradingBars());
    if (n < 1 || m_iAverageMax == 0) return 0;
    // Three columns, each 2 / 9 of the spacing wide: a spacing of 31 gives 6, starting 10 pixels
    // left of the bar's centre.
    const int b = std::max(1, 2 * s / 9);
    static constexpr E_MarketItem kVolumes[3] = {MI_BUY_VOLUME, MI_SELL_VOLUME, MI_TRADE_VOLUME};
    static constexpr int kColors[3] = {12, 11, 7};
    if (m_iVolumeMax > 0)
        for (int k = 0; k <= n; ++k)
            for (int j = 0; j < 3; ++j) {
                const int g = m_oData.iValueAtBar(kVolumes[j], k), u = k > 0 ? m_oData.iValueAtBar(kVolumes[j], k - 1) : 0;
                // The same difference as in vComputeStatistics, so the columns fit m_iVolumeMax; a
                // 0 on either side counts as missing and draws nothing.
                if (g == 0 || (k > 0 && u == 0)) continue;
                const int v = k == 0 ? g : g - u;
                if (v <= 0) continue;
                const int x = xBar(k) - s / 3 + j * b;
                vWaveScreenDrawFill(x, iInterpolate(v, m_iVolumeMax, 0, m_iLowerBottom, m_iVolumeBandTop), x + b, m_iLowerBottom,
                      kColors[j]);
            }
    auto y = [&](int v) { return iInterpolate(v, m_iAverageMax, 0, m_iAverageBandBottom - h, m_iLowerTop + h); };
    vSetLineStyle(0, 0, 3);
    for (int j = 0; j < 3; ++j) {
        const auto& row = m_aiAverage[static_cast<size_t>(j)];
        int yp = y(row[0]);
        vSetColor(kColors[j]);
        // The kBars limit guards m_aiAverage when the trading day has more than 54 steps. From bar
        // 1 on, a bar with no average or a negative one is drawn at 0.
        for (int k = 1; k <= n && k < kBars; ++k) {
            const int ya = y(std::max(0, row[static_cast<size_t>(k)]));
            vDrawLine(xBar(k - 1), yp, xBar(k), ya);
            yp = ya;
        }
    }
    vSetLineStyle(0, 0, 1);
    return n;
}

int C_WaveScreen::iToggleCursor() {
    const int c = m_iCursorBar;
    if (c < 0 || c > iTradingBars()) return 0;
    vSetLineStyle(0, 0, 3);
    vSetColor(9);
    // Mode 1 is XOR, so a second call at the same bar takes the line away again. Mode 0 must be
    // back before the texts are drawn.
    vSetWriteMode(1);
    vDrawLine(xBar(c), m_iUpperTop, xBar(c), m_iUpperBottom);
    vDrawLine(xBar(c), m_iLowerTop, xBar(c), m_iLowerBottom);
    vSetWriteMode(0);
    vSetLineStyle(0, 0, 1);
    vDrawTableValues();
    return 1;
}

void C_WaveScreen::vClearTableValues() {
    const int F = iWaveScreenDrawFont(), h = F / 2;
    // Covers 10h to 10h + 4F, which is 80 to 144 at F = 16 and stops short of the chart frames.
    vWaveScreenDrawFill(10 * h, m_iUpperTableTop, 10 * h + 4 * F, m_iUpperTableBottom, 0);
    vWaveScreenDrawFill(10 * h, m_iLowerTableTop, 10 * h + 4 * F, m_iLowerTableBottom, 0);
}

void C_WaveScreen::vDrawTableValues() {
    vClearTableValues();
    const int F = iWaveScreenDrawFont(), h = F / 2, x = 10 * h, c = m_iCursorBar;
    const C_WaveMarketData& d = m_oData;
    char sz[48];
    // Bar 0 is 9:00 and a bar is five minutes: for bar 54, 54 / 12 + 9 = 13 and 6 * 5 = 30, so
    // 13:30.
    std::snprintf(sz, sizeof sz, "%d:%02d", c / 12 + 9, (c % 12) * 5);
    vTextOut(x, m_iUpperTableTop, sz, 15);
    const int v = d.iValueAtBar(MI_INDEX, c), ref = d.iValueAtBar(MI_INDEX, 0);
    if (ref / 2 < v && v < ref + ref / 2) {
        const int iColor = v > ref ? 12 : v == ref ? 15 : 11;
        vTextOut(x, m_iUpperTableTop + F, sDecimals(v, 2), static_cast<uint32_t>(iColor));
        vTextOut(x, m_iUpperTableTop + 2 * F, (v < ref ? "-" : "+") + sDecimals(std::abs(v - ref), 2),
                 static_cast<uint32_t>(iColor));
    }
    vTextOut(x, m_iUpperTableTop + 3 * F, sDecimals(d.iValueAtBar(MI_AMOUNT, c), 3), 15);
    int64_t lSum = 0;
    // The amount series holds increments per bar, so the running total is summed up again to the
    // cursor.
    for (int k = 0; k <= c; ++k) lSum += d.iValueAtBar(MI_AMOUNT, k);
    vTextOut(x, m_iUpperTableTop + 4 * F, sDecimals(lSum, 3), 15);
    static constexpr int kColors[3] = {12, 11, 15};
    const bool bBeyond = c >= d.iBarCount();
    for (int j = 0; j < 3; ++j) {
        int a = 0;
        // A bar without an average shows the nearest earlier one; past the last bar the 0 stays.
        if (!bBeyond)
            for (int k = std::min(c, kBars - 1); k >= 0; --k)
                if (m_aiAverage[static_cast<size_t>(j)][static_cast<size_t>(k)] != 0) {
                    a = m_aiAverage[static_cast<size_t>(j)][static_cast<size_t>(k)];
                    break;
                }
        vTextOut(x, m_iLowerTableTop + j * F, (a < 0 ? "-" : "") + sDecimals(std::abs(a), 2),
                 static_cast<uint32_t>(kColors[j]));
    }
    static constexpr E_MarketItem kVolumes[3] = {MI_BUY_VOLUME, MI_SELL_VOLUME, MI_TRADE_VOLUME};
    const int iGap = m_bCompactTv ? h : F;
    for (int j = 0; j < 3; ++j) {
        // The volumes are running totals, taken at the latest bar up to the cursor that has a
        // figure.
        const int e = d.iLastBarWithValue(kVolumes[j], c);
        int64_t vol = 0;
        if (e >= 0 && !bBeyond) {
            const int64_t dv = d.iValueAtBar(kVolumes[j], e), p = e > 0 ? d.iValueAtBar(kVolumes[j], e - 1) : 0;
            // Bar 0 shows its total. For trades in bar 1 a previous total of 0 is accepted, so 0
            // followed by 500 shows 500; the two order volumes show 0 there, as for a missing
            // figure.
            if (e == 0) vol = dv;
            else if (j == 2 && e == 1) vol = dv - p;
            else vol = dv != 0 && p != 0 ? dv - p : 0;
        }
        std::snprintf(sz, sizeof sz, "%ld", static_cast<long>(vol));
        vTextOut(x, m_iLowerTableTop + (3 + j) * F + iGap, sz, static_cast<uint32_t>(kColors[j]));
    }
}

}  // namespace N_Overview
