// The leading-indicator window of band 4: the ticks of "1000LI" over the
// current five minutes of their own time, on an axis of sixty 5-second
// steps, with a value range that starts afresh with each window.
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/ScreenHelpers.h"
#include "gui/QuoteCellPainter.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/analysis/TrendDrawTap.h"

#include <algorithm>
#include <cstdio>

namespace N_Analysis {

namespace {

// Finds the five-minute window from the time of the newest tick, walks back to the row where it
// begins, settles the value range and then draws frame and curve. The range and the first row live
// in the screen object between runs: while the first row stays the same the range can only widen,
// and a new first row resets it. Range comes before drawing, because prices are scaled to y by it
// and an empty range has no scale.
int iLeadY(const C_LeadIndicatorScreen& s, int v) {
    const int F = iGetFontSize();
    const int yT = s.m_iBand4Top + F / 2, yB = s.m_iBand4Bottom - F / 2;
    if (s.m_iLeadMax <= s.m_iLeadMin) return -1;
    // Linear from bottom to top: with yT 100, yB 200 and a range of 1000 to 1020, the price 1015
    // gives 200 - 100 * 15 / 20 = 125.
    return static_cast<int>(static_cast<float>(yB) - static_cast<float>(yB - yT) *
                                                         static_cast<float>(v - s.m_iLeadMin) /
                                                         static_cast<float>(s.m_iLeadMax - s.m_iLeadMin));
}

}  // namespace

void C_LeadIndicatorScreen::vDrawLeadWindowPanel() {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    vClearBand(m_iBand4Top, m_iBand4Bottom);
    N_Frame::vFillBox(0, m_iBand4Bottom + 4, W - 13 * F + 1, m_iBand4Bottom + F, 0);
    vRunLeadWindow();
}

void C_LeadIndicatorScreen::vRunLeadWindow() {
    if (!m_pLeadIndex) return;
    I_TrendCommodity& lead = *m_pLeadIndex;
    const int L = lead.iRowCount();
    if (L <= 0) return;
    const int t = lead.iValue(L - 1, "時間");
    m_iLeadWindowStart = t / 300 * 300;
    // Lowest row worth scanning if ticks come every 5 seconds. With L = 500 and the last tick 130
    // s into the window, 439 + 170 / 5 = 473, which is 26 steps before row 499.
    const int v = L - 61 + (m_iLeadWindowStart - t + 300) / 5;
    int i = L - 1;
    for (; i >= v && i >= 0; --i) {
        const int ti = lead.iValue(i, "時間");
        if (ti > 0 && ti <= m_iLeadWindowStart) break;
    }
    // Not found: the scan ended below v (or at -1).
    const int iCount = L - i;
    // Another first row means another window, so the old extremes are dropped and the range
    // restarts from one price.
    if (i != m_iLeadFirstRow) {
        // A row below 0 reads 0: the current price stands in.
        int p = i >= 0 ? lead.iValue(i, "成交價") : 0;
        if (p == 0) p = lead.iStatus("成交價");
        m_iLeadMax = m_iLeadMin = p;
        m_iLeadFirstRow = i;
    } else if (L == 1) {
        m_iLeadMax = m_iLeadMin = lead.iStatus("成交價");
    }
    bUpdateLeadRange(iCount);
    vDrawLeadWindow(i, iCount);
}

bool C_LeadIndicatorScreen::bUpdateLeadRange(int iCount) {
    const int iRef = m_pMainIndex ? m_pMainIndex->iStatus("參考價") : 0;
    if (m_iLeadMax == 0) m_iLeadMax = iRef;
    if (m_iLeadMin == 0) m_iLeadMin = iRef;
    const int iMax0 = m_iLeadMax, iMin0 = m_iLeadMin;
    if (m_pLeadIndex) {
        const int L = m_pLeadIndex->iRowCount();
        // Reaches down to row L - 1 - iCount, which is i - 1 in the caller's terms, because the
        // curve starts from that row. Prices of 0 are skipped, or they would pull the minimum to
        // 0.
        for (int r = L - 1; r >= L - 1 - iCount && r >= 0; --r) {
            const int p = m_pLeadIndex->iValue(r, "成交價");
            if (p <= 0) continue;
            m_iLeadMax = std::max(m_iLeadMax, p);
            m_iLeadMin = std::min(m_iLeadMin, p);
        }
    }
    // A flat range is opened by 10 either way; without any value (both 0)
    // there is no range and nothing is drawn.
    if (m_iLeadMax == m_iLeadMin && m_iLeadMax != 0) m_iLeadMax += 10, m_iLeadMin -= 10;
    return m_iLeadMax != iMax0 || m_iLeadMin != iMin0;
}

void C_LeadIndicatorScreen::vDrawLeadWindow(int i, int iCount) {
    if (m_iLeadMax == 0 || m_iLeadMin == 0 || !m_pLeadIndex) return;
    vDrawLeadWindowFrame();
    I_TrendCommodity& lead = *m_pLeadIndex;
    auto P = [&](int r) { return r < 0 ? 0 : lead.iValue(r, "成交價"); };
    int n = i < 1 ? 0 : i - 1;
    int b = P(n);
    int xPrev = m_iAxisLeft, yPrev = iLeadY(*this, b);
    auto bInside = [&](int x) { return x >= m_iLeadMin && x <= m_iLeadMax; };
    // For i = 473 and 27 rows the curve runs from row 472 to 499, the newest. The cap of 60 steps
    // keeps it within the axis.
    const int iEnd = i - 1 + std::min(iCount, 60);
    for (int k = 0; n <= iEnd; ++k, ++n) {
        const int h = P(n);
        // k still advances over a row without a price, so the next point keeps its place in time
        // and is joined to the last valid one.
        if (h <= 0) continue;
        const int x = m_iAxisLeft + static_cast<int>(static_cast<float>(k) * m_fLeadStep), y = iLeadY(*this, h);
        vTrendPen(h > b ? 12 : h < b ? 11 : 15, SOLID, 3);
        if (bInside(b) && bInside(h)) vTrendLine(xPrev, yPrev, x, y);
        xPrev = x, yPrev = y, b = h;
    }
    vTrendPen(15, SOLID, 1);
}

void C_LeadIndicatorScreen::vDrawLeadWindowFrame() {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    const int r = m_pMainIndex ? m_pMainIndex->iStatus("參考價") : 0;
    vClearBand(m_iBand4Top, m_iBand4Bottom);
    if (m_cMarketMode == 4) return;
    vTrendPen(7, DOTTED, 1);
    for (int k = 0; k <= 5; ++k) {
        // Twelve 5-second steps make a minute, so the six lines mark minutes 0 to 5.
        const int x = m_iAxisLeft + static_cast<int>(static_cast<float>(k) * m_fLeadStep * 12.0f + 0.5f);
        vTrendLine(x, m_iBand4Top, x, m_iBand4Bottom);
    }
    const int yT = m_iBand4Top + F / 2, yB = m_iBand4Bottom - F / 2;
    const int yMid = (m_iBand4Bottom - m_iBand4Top) / 2 + m_iBand4Top;
    // yT and yB use the same half-font inset as iLeadY, so the curve meets these lines at its
    // highest and lowest price.
    for (const auto& [y, v] : {std::pair{yT, m_iLeadMax}, std::pair{yB, m_iLeadMin},
                               std::pair{yMid, (m_iLeadMax + m_iLeadMin) / 2}}) {
        vTrendLine(4 * F + 3, y, W - 13 * F - 3, y);
        N_GUI::vDrawPrice2Cell(0, y - F / 2, v, r);
    }
    vTrendPen(7, SOLID, 1);
    if (m_iLeadWindowStart >= 1) {
        N_Frame::vFillBox(4 * F - 1, m_iBand4Bottom + 4, W - 13 * F + 1, m_iBand4Bottom + F, 0);
        vSetColor(15);
        char sz[16];
        const int y = m_iBand4Bottom + F / 4 + 3;
        // Seconds of the day: a start of 33000 is written as 09:10 and the end, 33300, as 09:15.
        const int a = m_iLeadWindowStart, e = m_iLeadWindowStart + 300;
        std::snprintf(sz, sizeof sz, "%02d:%02d", a / 3600, a % 3600 / 60);
        vOutTextXY8x8(4 * F + 3, y, sz);
        std::snprintf(sz, sizeof sz, "%02d:%02d", e / 3600, e % 3600 / 60);
        vOutTextXY8x8(W - 13 * F - 43, y, sz);
    }
}

}  // namespace N_Analysis
