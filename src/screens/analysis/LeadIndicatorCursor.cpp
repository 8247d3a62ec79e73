// The cursor of the market trend screen: its keys, its exclusive-or line
// through the bands, the read-out row at the top (time, index prices with
// their changes, the bar's volume or turnover, the source mark) and the
// indicator values in the caption row under band 4.
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "frame/ScreenHelpers.h"
#include "gui/QuoteCellPainter.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/analysis/TrendDrawTap.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace N_Analysis {

namespace {

// A stroke drawn twice in exclusive-or mode gives back the pixels under it, so the same call both
// shows and removes the cursor line.
enum : int { WRITE_COPY = 0, WRITE_XOR = 1 };

// Zero counts with the negatives: 1 gives 12, while 0 and -1 give 11.
int iSignColor(int64_t v) { return v >= 1 ? 12 : 11; }

}  // namespace

// m_iCursor counts minutes in the one-minute view and five-minute bars otherwise, with the end of
// the day included: 270 trading minutes allow 0 to 270, or 0 to 54.
bool C_LeadIndicatorScreen::bCursorInRange() const {
    const int N = iGetTradingMinutes();
    return m_iCursor >= 0 && m_iCursor <= (m_bOneMinute ? N : N / 5);
}

// The old line has to be struck out while m_iCursor still holds the old position, and the new line
// comes last, after the table is repainted. A key that leaves the position unchanged returns
// before any drawing.
void C_LeadIndicatorScreen::vMoveCursor(int iKey) {
    const int n = m_pMainIndex ? m_pMainIndex->iRowCount() : 0;
    const int l = n > 0 ? n - 1 : 0;
    // Bars round up, so one that has only begun can be reached: with 8 rows l is 7 and b is 2,
    // although minute 10 has no row yet.
    const int b = l / 5 + (l % 5 != 0 ? 1 : 0);
    const int N = iGetTradingMinutes();
    const int iNewest = m_bOneMinute ? l : b, iDay = m_bOneMinute ? N : N / 5;
    int iTo = m_iCursor;
    switch (iKey) {
    case KEY_LEFT:
        if (m_iCursor > 0) iTo = m_iCursor - 1;
        break;
    case KEY_RIGHT:
        if (m_iCursor < iNewest && m_iCursor < iDay) iTo = m_iCursor + 1;
        break;
    case KEY_HOME: iTo = 0; break;
    case KEY_END:
        // A cursor already on either limit stays there; otherwise it goes to the nearer one.
        if (m_iCursor != iNewest && m_iCursor != iDay) iTo = std::min(iNewest, iDay);
        break;
    default: return;
    }
    if (iTo == m_iCursor) return;
    vDrawCursor();
    m_iCursor = iTo;
    vDrawStatTableLabels();
    vDrawStatTableValues(m_iCursor);
    vApplyTendencySwitch();
    vDrawCursor();
}

namespace {

// The cursor's vertical strokes over the given row ranges.
void vCursorLines(const C_LeadIndicatorScreen& s, std::initializer_list<std::pair<int, int>> spans) {
    // The place comes from m_iCursor and the width from m_bOneMinute, so neither may change
    // between the stroke that shows the line and the one that removes it.
    const int x = s.iPointX(s.m_iCursor);
    vTrendWriteMode(WRITE_XOR);
    vTrendPen(9, 0, s.m_bOneMinute ? 1 : 3);
    for (const auto& [t, b] : spans) vTrendLine(x, t, x, b);
    vTrendWriteMode(WRITE_COPY);
    vTrendPen(9, 0, 1);
}

int iBandHeight(const C_LeadIndicatorScreen& s) { return (s.m_iChartBottom - s.m_iChartTop - 6) / 4; }

}  // namespace

// A first call shows the line and a second one in the same state removes it. The spans follow
// m_cMarketMode, m_iLowerPanel and the band edges, so these must also hold still between the two
// calls. The read-out is repainted both times.
void C_LeadIndicatorScreen::vDrawCursor() {
    if (!bCursorInRange()) return;
    const int e = iBandHeight(*this);
    if (m_cMarketMode == 4)
        vCursorLines(*this, {{m_iBand1Top, m_iBand1Bottom},
                             {m_iBand2Bottom + 2, m_iBand2Bottom + 2 + e},
                             {m_iBand4Top, m_iBand4Bottom},
                             {m_iBand3Top, m_iBand3Bottom}});
    else if (m_iLowerPanel > 0)
        vCursorLines(*this, {{m_iBand1Top, m_iBand1Bottom},
                             {m_iBand2Top, m_iBand2Bottom},
                             {m_iBand4Top, m_iBand4Bottom},
                             {m_iBand3Top, m_iBand3Bottom}});
    else
        vCursorLines(*this, {{m_iBand1Top, m_iBand1Bottom}, {m_iBand2Top, m_iBand2Bottom}, {m_iBand3Top, m_iBand3Bottom}});
    vDrawReadout();
}

// Toggles just the panel part of the line. Its spans equal the matching ones in vDrawCursor, so a
// part struck by one method can be removed by the other.
void C_LeadIndicatorScreen::vDrawPanelCursor() {
    if (!bCursorInRange()) return;
    const int e = iBandHeight(*this);
    if (m_cMarketMode == 4)
        vCursorLines(*this, {{m_iBand2Bottom + 2, m_iBand2Bottom + 2 + e}, {m_iBand4Top, m_iBand4Bottom}});
    else if (m_iLowerPanel > 0)
        vCursorLines(*this, {{m_iBand4Top, m_iBand4Bottom}});
}

void C_LeadIndicatorScreen::vDrawReadout() {
    if (!bCursorInRange()) return;
    const int F = iGetFontSize(), H = F / 2, W = iGetScreenWidth();
    const int x0 = 4 * F + 3;
    const int iMode = m_cMarketMode >= 0 && m_cMarketMode <= 8 ? m_cMarketMode : 0;
    // Cells further on are skipped when their price is unusable, so the row is cleared first or an
    // old figure would remain.
    N_Frame::vFillBox(x0, 0, W - 1, F - 1, 0);
    static const int kTags[9] = {1, 0, 2, -1, -1, 1, 0, 2, -1};
    if (kTags[iMode] >= 0) N_Frame::vDrawSubIndexTag(x0 + 22 * H, 0, FONT_KIND_MAIN, kTags[iMode]);
    char sz[32];
    // Both forms count from 9:00: minute 75 and five-minute bar 15 each print 10:15.
    if (m_bOneMinute) std::snprintf(sz, sizeof sz, "%2d:%02d", m_iCursor / 60 + 9, m_iCursor % 60);
    else std::snprintf(sz, sizeof sz, "%2d:%02d", m_iCursor / 12 + 9, (m_iCursor % 12) * 5);
    vTextOut(x0, 0, sz, 15);

    // m is the cursor as a minute row, and mRow holds it to the main index's last row: bar 2 with
    // 8 rows gives m 10 and mRow 7.
    const int m = m_bOneMinute ? m_iCursor : 5 * m_iCursor;
    const int rows = m_pMainIndex ? m_pMainIndex->iRowCount() : 0;
    const int iLast = rows > 0 ? rows - 1 : 0;
    const int mRow = std::min(m, iLast);
    // Both ends are excluded: a reference of 100 accepts 51 to 149. A reference of 0 accepts
    // nothing, which leaves the cell blank.
    auto bInside = [](int v, int r) { return (r >> 1) < v && v < r + (r >> 1); };
    // The price of the row, stepping back to the nearest earlier one inside
    // half to one and a half times the reference; row 0 stands for the reference.
    auto bStepBack = [&](I_TrendCommodity* p, int iRow, int r, int& iOut) {
        for (int i = iRow; i >= 0; --i) {
            const int v = (i == 0 || !p || p->iRowCount() <= 0) ? r : p->iValue(i, "成交價");
            if (bInside(v, r)) {
                iOut = v;
                return true;
            }
        }
        return false;
    };
    const int x1 = x0 + 5 * H;
    const int r = m_pMainIndex ? m_pMainIndex->iStatus("參考價") : 0;
    int v = 0;
    if (bStepBack(m_pMainIndex.get(), mRow, r, v)) N_GUI::vDrawIndexChangeCell(x1, 0, v, r);

    const int x2 = x1 + 23 * H;
    if (iMode != 4 && m_pSecondIndex) {
        I_TrendCommodity& s2 = *m_pSecondIndex;
        const int r2 = s2.iStatus("參考價");
        const int n2 = s2.iRowCount();
        if (iMode == 3 || iMode == 8) {
            if (bStepBack(&s2, std::min(m, n2 > 0 ? n2 - 1 : 0), r2, v)) N_GUI::vDrawIndexChangeCell(x2, 0, v, r2);
            N_Frame::vDrawOtcMark(x2 - 4, 0, FONT_KIND_MAIN);
        } else {
            // Here there is no stepping back: one row is read, m - 1 or the last, and a price
            // outside the window leaves the cell blank. Minute 0 shows the reference itself.
            const int w = m == 0 ? r2 : s2.iValue(m >= n2 ? n2 - 1 : m - 1, "成交價");
            if (bInside(w, r2)) N_GUI::vDrawIndexChangeCell(x2, 0, w, r2);
        }
    }

    // The volume (whole market) or turnover (stocks only) of the cursor's bar.
    const int x3 = x2 + 18 * H;
    int64_t q = 0;
    // X gives a running total, so a bar is the total at its last row less the total where it
    // began. A total of 0 or less at mRow counts as not filled yet, and the row before it is used
    // instead.
    auto lBar = [&](auto X) -> int64_t {
        if (m_bOneMinute) {
            if (mRow == 0) return X(0);
            const int64_t e = X(mRow);
            return e <= 0 ? X(mRow - 1) - X(mRow - 2) : e - X(mRow - 1);
        }
        if (mRow < 5) return X(mRow);
        // Minute 10 closes its bar and subtracts the total of minute 5; minute 12 lies in an
        // unfinished bar and subtracts that of minute 10.
        const int s = mRow % 5 == 0 ? 5 * (mRow / 5 - 1) : 5 * (mRow / 5);
        const int64_t e = X(mRow);
        return e <= 0 ? X(mRow - 1) - X(s) : e - X(s);
    };
    if (m_bWholeMarket) {
        if (m_pMainIndex)
            q = lBar([&](int i) -> int64_t { return i < 0 ? 0 : m_pMainIndex->iValue(i, "成交量"); });
    } else if (I_TrendStream* pt = m_pTradeStream.get()) {
        // The count and the values must come from one locked stretch, or the clamp to n - 1 could
        // use a stale count.
        pt->vLock();
        const int n = pt->iCount(), f = pt->iField("股票成交金額");
        if (n > 0)
            q = lBar([&](int i) -> int64_t {
                // With 12 ticks a minute, minute 3 reads row 36, or the last row of a shorter
                // stream. Negative rows count as 0 because lBar asks for row -1 when mRow is 1 and
                // its total is empty.
                return i < 0 ? 0 : pt->iValue(std::min(i * m_iTicksPerMinute, n - 1), f);
            });
        pt->vUnlock();
    }
    N_GUI::vDrawPrice3Cell(x3, 0, static_cast<int32_t>(q > 0 ? q : 0), 15, 0);
    N_Frame::vDrawSourceTag(x3 - H, 0, m_bWholeMarket ? 0 : 1);
    vDrawPanelReadout(mRow);
}

// a is a minute row in both views, as vDrawReadout passes mRow. Mode 4 is settled first and
// ignores m_iLowerPanel.
void C_LeadIndicatorScreen::vDrawPanelReadout(int a) {
    const int F = iGetFontSize(), W = iGetScreenWidth(), T = m_iTitleFontSize;
    const int x0 = 4 * F + 3, y = m_iBand4Bottom + 6, yEnd = m_iBand4Bottom + T + 3;
    // Each cell clears just its own box before writing, so the captions beside it stay.
    auto vCell = [&](int x, int xNext, const char* psz, int iColor) {
        N_Frame::vFillBox(x, y, xNext - 1, yEnd, 0);
        vTextOutByKind(x, y, psz, iColor, FONT_KIND_THIRD);
    };
    // A cell ends where the next value starts, the last one after its text.
    auto iAfter = [&](int x, const char* psz) { return x + static_cast<int>(std::strlen(psz)) * (T / 2); };
    char sz[32], sz2[32], sz3[32];
    // Row 0 has no row before it, so it falls back to the plain difference.
    auto lInterval = [&](bool bOrders) {
        return bOrders ? (a > 0 ? lIntervalOrdersDifference(a) : lOrdersDifference(a))
                       : (a > 0 ? lIntervalLotsDifference(a) : lLotsDifference(a));
    };
    if (m_cMarketMode == 4) {
        N_Frame::vFillBox(0, y, W - 13 * F - 3, yEnd, 0);
        vTextOutByKind(x0, y, "買張-賣張          買筆-賣筆", 15, FONT_KIND_THIRD);
        const int xL = static_cast<int>(x0 + 4.5 * T), xO = xL + static_cast<int>(9.5 * T);
        const bool bInterval = m_iMode4Panel == 1 && a > 0;
        const int64_t l = bInterval ? lIntervalLotsDifference(a) : lLotsDifference(a);
        const int64_t o = bInterval ? lIntervalOrdersDifference(a) : lOrdersDifference(a);
        std::snprintf(sz, sizeof sz, "%8ld", static_cast<long>(l));
        std::snprintf(sz2, sizeof sz2, "%8ld", static_cast<long>(o));
        vCell(xL, xO, sz, iSignColor(l));
        vCell(xO, iAfter(xO, sz2), sz2, iSignColor(o));
        return;
    }
    switch (m_iLowerPanel) {
    case 1: {
        const int64_t bull = lBullEnergy(a), bear = lBearEnergy(a);
        // With stocks only, both figures must be at least 1, else the method leaves before any
        // cell is painted.
        if (!m_bWholeMarket && (bull < 1 || bear < 1)) return;
        std::snprintf(sz, sizeof sz, "(%8ld)", static_cast<long>(bull - bear));
        // Ten characters at half of T each take 5 * T, so the text starting 5 * T left of 4 * F
        // ends before x0.
        vCell(4 * F - 5 * T, x0, sz, iSignColor(bull - bear));
        std::snprintf(sz2, sizeof sz2, "%8ld", static_cast<long>(bull));
        std::snprintf(sz3, sizeof sz3, "%8ld", static_cast<long>(bear));
        const int xBull = 4 * F + 4 * T + 3, xBear = 4 * F + 13 * T + 3;
        vCell(xBull, iAfter(xBull, sz2), sz2, 12);
        vCell(xBear, iAfter(xBear, sz3), sz3, 11);
        return;
    }
    case 2:
    case 3: {
        const int64_t d = m_iLowerPanel == 2 ? lLotsDifference(a) : lOrdersDifference(a);
        std::snprintf(sz, sizeof sz, "%8ld", static_cast<long>(d));
        const int x = static_cast<int>(x0 + 8.5 * T);
        vCell(x, iAfter(x, sz), sz, iSignColor(d));
        return;
    }
    case 4: {
        const int32_t b = iAverageBuy(a), s = iAverageSell(a);
        std::snprintf(sz, sizeof sz, "%3d.%03d", b / 1000, std::abs(b % 1000));
        std::snprintf(sz2, sizeof sz2, "%3d.%03d", s / 1000, std::abs(s % 1000));
        const int xA = 4 * F + 5 * T + 3, xS = xA + static_cast<int>(9.5 * T);
        vCell(xA, iAfter(xA, sz), sz, 12);
        vCell(xS, iAfter(xS, sz2), sz2, 11);
        return;
    }
    case 5:
    case 6: {
        const int64_t d = lInterval(m_iLowerPanel == 6);
        std::snprintf(sz, sizeof sz, "%8ld", static_cast<long>(d));
        const int x = static_cast<int>(x0 + 10.5 * T);
        vCell(x, iAfter(x, sz), sz, iSignColor(d));
        return;
    }
    case 7: {
        const int32_t d = iTotalAverageDifference(a);
        // Only values from 1 up are split here, 12345 giving " 12.345"; zero and negatives go
        // through the helper.
        if (d >= 1) std::snprintf(sz, sizeof sz, "%3d.%03d", d / 1000, d % 1000);
        else N_GUI::sFormatThousandths(sz, sizeof sz, d);
        const int x = static_cast<int>(x0 + 6.5 * T);
        vCell(x, iAfter(x, sz), sz, iSignColor(d));
        return;
    }
    case 8: {
        const int n = static_cast<int>(m_vBreadth.size());
        if (a < 0 || n == 0) return;
        int k = a;
        // In the five-minute view vDrawReadout passes a row off the multiples of 5 only when it
        // was cut to the newest one. The unfinished bar then shows the newest breadth entry: row 7
        // with 9 entries reads entry 8.
        if (!m_bOneMinute && a % 5 != 0 && a < n) k = n - 1;
        if (k >= n) return;
        const T_BreadthMinute& t = m_vBreadth[static_cast<size_t>(k)];
        std::snprintf(sz, sizeof sz, "%ld", static_cast<long>(t.iUp));
        std::snprintf(sz2, sizeof sz2, "%ld", static_cast<long>(t.iDown));
        std::snprintf(sz3, sizeof sz3, "%ld", static_cast<long>(t.iFlat));
        const int xB = 4 * F + 6 * T + 3, d = static_cast<int>(5.5 * T);
        vCell(xB, xB + d, sz, 12);
        vCell(xB + d, xB + 2 * d, sz2, 11);
        vCell(xB + 2 * d, iAfter(xB + 2 * d, sz3), sz3, 15);
        return;
    }
    default: return;
    }
}

}  // namespace N_Analysis
