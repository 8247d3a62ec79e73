/*
 * Turns breakouts of recent highs and lows into one coloured bar per record, drawn on the price
 * axis with trend or average lines. The compute steps walk the records in order, because an entry
 * depends on the state left by earlier ones, and store low, high and colour at the record's own
 * index. The draw steps then map the visible part of that vector to pixels. The tower chart
 * instead leaves its blocks to its base class and supplies just the percentage band. C_TREND_ARGS
 * gives these charts their default periods and the texts of their parameter rows.
 */
#include "chart/indicators/ReversalCharts.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

namespace {

// Start value for a running minimum, far above real prices, so that the first low compared
// replaces it.
constexpr float kNoLow = 1e36f;

// The corners may come in either order, so callers need not know which of two prices lies higher
// on the screen.
void vReversalChartsFill(int iColour, int x1, int y1, int x2, int y2) {
    vSetFillStyle(1, static_cast<uint32_t>(iColour));
    vDrawBar(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void vReversalChartsOutline(int iColour, int x1, int y1, int x2, int y2) {
    vSetColor(iColour);
    vDrawRectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

}  // namespace

// ---- the parameters with trend lines -------------------------------------------

C_TREND_ARGS::C_TREND_ARGS(int iLines, std::vector<int> vPeriods, int iExtras, int iExtraDefault,
                           const char* pszExtraFormat)
    : C_AVGLINE_ARGS(iLines, " MA", 0),
      m_vPeriods(std::move(vPeriods)),
      m_iExtras(iExtras),
      m_iExtraDefault(iExtraDefault),
      m_pszExtraFormat(pszExtraFormat) {
    // iDefaultPeriod takes a remainder by the list's size, so the list must never be empty.
    if (m_vPeriods.empty()) m_vPeriods = {5};
    // While the base constructor runs, virtual calls do not reach this class, so its own defaults
    // can be set only here, once the period list is in place.
    vSetDefaults();
}

// The list repeats for further lines: with six periods n = 7 gives entry 1, and n = -1 gives entry
// 5.
int C_TREND_ARGS::iDefaultPeriod(int n) {
    const int s = static_cast<int>(m_vPeriods.size());
    return m_vPeriods[static_cast<size_t>(((n % s) + s) % s)];
}

int C_TREND_ARGS::iDefaultExtra(int) { return m_iExtraDefault; }

void C_TREND_ARGS::vSetDefaults() {
    C_AVGLINE_ARGS::vSetDefaults();
    // The extras go behind whatever the base has put into m_vValues, so the base call must come
    // first.
    for (int i = 0; i < m_iExtras; ++i) m_vValues.push_back(iDefaultExtra(i));
    m_iExtraCount = m_iExtras;
    // Defaults count as unchanged. A caller that wants them treated as an edit has to set the flag
    // after this call.
    m_bChanged = false;
}

void C_TREND_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    // The common row text first, then this chart's.
    C_CHART_ARGS::vRowText(iRow, psz, uSize);
    const int iLines = iGetLineCount();
    // Rows past the lines show the extra values: with one line, row 1 is extra 0, and the format
    // \"%4d%%\" turns 1 into \"   1%\". The format must take exactly one int; without a format the
    // common text stays.
    if (iRow >= iLines) {
        if (m_pszExtraFormat) std::snprintf(psz, uSize, m_pszExtraFormat, iGetExtra(iRow - iLines));
        return;
    }
    vTrendLineRowText(*this, iRow, psz, uSize);
}

// ---- 寶塔％ --------------------------------------------------------------------

C_TOWER1p::C_TOWER1p(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TOWER(pDoc, rSection, new C_TREND_ARGS(1, {6, 24, 72, 144, 288}, 1, 1, "%4d%%"), "寶塔％", 77) {}

float C_TOWER1p::fBand() {
    // An extra value of 1 gives 0.01; without parameters or extras the band is 0.
    return m_pArgs && m_pArgs->iGetExtraCount() > 0 ? static_cast<float>(m_pArgs->iGetExtra(0) / 100.0) : 0.0f;
}

void C_TOWER1p::vDrawLines() {
    // If the base reports that no blocks were drawn, the lines and labels are left out too.
    if (!bDrawTowerBlocks(fBand())) return;
    vDrawLinesByExRight(true);
    vDrawHighLowLabels();
}

// ---- 三陽線 and 寶塔修 -------------------------------------------------------------

C_THREESUN_BARS::C_THREESUN_BARS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs,
                                 const char* pszName, int iChartId)
    : C_PRICE_OVERLAY(pDoc, rSection, pArgs, pszName, 5, 0) {
    m_iChartId = iChartId;
    bLoadArgs();
    // The line count is read after bLoadArgs, so the series array fits the parameters as loaded.
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
    vTrendCaptions();
}

C_THREESUN_BARS::~C_THREESUN_BARS() = default;

// A close above the highest high of the three bars before turns the state to 4, one below their
// lowest low to 3; anything between, or equal to a limit, keeps the state. With highs 10, 12, 11
// and lows 8, 9, 9, a close of 12.5 gives 4, 7.5 gives 3 and 12 changes nothing.
void C_THREESUN_BARS::vCompute(int iFirst) {
    C_PRICE_INDEXED_CHART::vCompute(iFirst);
    if (!m_pDoc) return;
    const int N = m_pDoc->iGetRecordCount();
    // The entries before the start bar stay; the run goes on from the last of
    // them (a start past the entries continues from their end, no gap).
    m_vStates.resize(std::min(m_vStates.size(), static_cast<size_t>(std::max(iFirst, 0))));
    m_vStates.reserve(static_cast<size_t>(std::max(N, 0)));
    int iState = m_vStates.empty() ? 3 : m_vStates.back().iColour;
    for (int k = static_cast<int>(m_vStates.size()); k < N; ++k) {
        const T_GRID_REC r = tShown(k);
        if (k == 0) {
            // Bar 0 has nothing to break out of, so its own body decides; an equal open and close
            // counts as down.
            iState = r.fClose > r.fOpen ? 4 : 3;
        } else {
            float H = -kNoLow, L = kNoLow;
            // Near the start the window is shorter: bar 1 looks at bar 0 alone. It never includes
            // bar k itself, whose close could not exceed its own high.
            for (int j = std::max(k - 3, 0); j < k; ++j) {
                const T_GRID_REC q = tShown(j);
                H = std::max(H, q.fHigh);
                L = std::min(L, q.fLow);
            }
            if (r.fClose < L) iState = 3;
            else if (r.fClose > H) iState = 4;
        }
        m_vStates.push_back({r.fLow, r.fHigh, iState});
    }
}

void C_THREESUN_BARS::vDrawLines() {
    const int w = iPitch();
    if (w <= 0) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return;
    }
    int m, rr, iPen, iWick;
    vCandleGeometry(w, m, rr, iPen, iWick);
    // The view may reach past the computed entries, so the end is capped by the vector's size.
    const int iEnd = std::min(m_iViewEnd, static_cast<int>(m_vStates.size()));
    for (int i = std::max(m_iViewFirst, 0); i < iEnd; ++i) {
        const T_BarEntry& e = m_vStates[static_cast<size_t>(i)];
        // Positions count from m_iViewFirst even if it is negative: with -2 and a pitch of 6, bar
        // 0 starts at x = 12.
        const int x0 = (i - m_iViewFirst) * w;
        vReversalChartsFill(e.iColour, x0 + m, iValueToYRounded(e.fHigh), x0 + rr, iValueToYRounded(e.fLow));
    }
    vDrawLinesByExRight(false);
    vDrawHighLowLabels();
}

C_THREESUN::C_THREESUN(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_THREESUN_BARS(pDoc, rSection,
                      new C_TREND_ARGS(2, {kShortTrendLine, kLongTrendLine, 65, 130, 260, 432}), "三陽線", 228) {}

C_HL::C_HL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_THREESUN_BARS(pDoc, rSection, new C_TREND_ARGS(1, {5, 22, 65, 130, 260, 432}), "寶塔修", 76) {}

// ---- 新三價 --------------------------------------------------------------------

C_NP3::C_NP3(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_OVERLAY(pDoc, rSection, new C_TREND_ARGS(1, {5, 22, 65, 130, 260, 432}), "新三價", 5, 0) {
    m_iChartId = 75;
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
    vTrendCaptions();
}

C_NP3::~C_NP3() = default;

// Builds a line-break brick per record against the last three bricks. In a rising trend a close at
// or above their high extends it, one at or below their low turns it, and the falling case mirrors
// this. With brick lows 100, 103, 106 and highs 103, 106, 109, a close of 110 extends, 100 turns,
// and 105 leaves a flat entry.
void C_NP3::vCompute(int iFirst) {
    C_PRICE_INDEXED_CHART::vCompute(0);
    if (!m_pDoc) return;
    const int N = m_pDoc->iGetRecordCount();
    // A later start bar begins a new run there: an empty queue, no trend,
    // the bar's brick from its own open to its close.
    m_vBricks.resize(std::min(m_vBricks.size(), static_cast<size_t>(std::max(iFirst, 0))));
    const int s = static_cast<int>(m_vBricks.size());
    std::deque<T_BarEntry> dQueue;
    int iTrend = 0;
    for (int k = s; k < N; ++k) {
        const T_GRID_REC r = tShown(k);
        const float t = r.fClose;
        // These limits matter only after the start bar. By then the queue holds one to three
        // bricks, because the start bar queues its own and a clear is followed by a push in the
        // same pass.
        float Hq = 0, Lq = kNoLow;
        for (const T_BarEntry& b : dQueue) {
            Hq = std::max(Hq, b.fHigh);
            Lq = std::min(Lq, b.fLow);
        }
        float o = t;
        bool bBrick = true;
        if (k == s) {
            o = r.fOpen;
            // An unchanged price starts a falling trend. Later code tests just the sign of iTrend,
            // not its size.
            iTrend += t > o ? 1 : -1;
        } else {
            const T_GRID_REC q = tShown(k - 1);
            if (iTrend > 0) {
                if (t >= Hq) {
                    // The brick opens at the previous record's high, not at the previous brick's
                    // edge.
                    o = q.fHigh;
                    ++iTrend;
                } else if (t <= Lq) {
                    o = q.fOpen;
                    // Emptying the queue makes the next turn depend on bricks of the new trend
                    // alone.
                    dQueue.clear();
                    iTrend = -1;
                } else {
                    bBrick = false;
                }
            } else {
                if (t <= Lq) {
                    o = q.fLow;
                    --iTrend;
                } else if (t >= Hq) {
                    o = q.fOpen;
                    dQueue.clear();
                    iTrend = 1;
                } else {
                    bBrick = false;
                }
            }
        }
        // Without a brick o still equals t, so low and high coincide at the close and the colour
        // stays that of the trend.
        const T_BarEntry e{std::min(o, t), std::max(o, t), iTrend > 0 ? 12 : 3};
        m_vBricks.push_back(e);
        // Flat entries stay out of the queue; otherwise a pause would narrow the limits and
        // trigger turns too early.
        if (bBrick) {
            dQueue.push_back(e);
            if (dQueue.size() > 3) dQueue.pop_front();
        }
    }
    // The average lines from the start over the record vector itself.
    const FO_COHLV foClose(0);
    const std::vector<T_GRID_REC>& vRecords = m_pDoc->m_bShowAdjusted ? m_pDoc->m_vShown : m_pDoc->m_vRecords;
    for (int k = 0; k < std::min(m_pArgs->iGetLineCount(), m_iSeriesCount); ++k) {
        const int p = m_pArgs->iGetPeriod(k);
        // A period of 0 or less, which includes the trend line codes, gets no average in this
        // loop.
        if (p <= 0) continue;
        if (m_pArgs->bIsAverageLine(k)) vRecordSmoothedAverage(m_pSeries[k], vRecords, iFirst, N, foClose, p);
        else vRecordMovingAverage(m_pSeries[k], vRecords, iFirst, N, foClose, p);
    }
}

void C_NP3::vDrawLines() {
    const int w = iPitch();
    if (w <= 0) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return;
    }
    // Drawing computes the bricks itself if none exist yet.
    if (m_vBricks.empty()) vCompute(0);
    int m, rr, iPen, iWick;
    vCandleGeometry(w, m, rr, iPen, iWick);
    const int iEnd = std::min(m_iViewEnd, static_cast<int>(m_vBricks.size()));
    for (int i = std::max(m_iViewFirst, 0); i < iEnd; ++i) {
        const T_BarEntry& e = m_vBricks[static_cast<size_t>(i)];
        const int x0 = (i - m_iViewFirst) * w;
        const int yH = iValueToYRounded(e.fHigh), yL = iValueToYRounded(e.fLow);
        // Falling bricks are filled and rising ones outlined, but bar 0 is filled whichever way it
        // goes.
        if (i == 0 || e.iColour == 3) vReversalChartsFill(e.iColour, x0 + m, yH, x0 + rr, yL);
        else vReversalChartsOutline(e.iColour, x0 + m, yH, x0 + rr, yL);
    }
    vDrawLinesByExRight(false);
}
