/*
 * Turns tick series into screen coordinates: which time window is shown, where a time falls in x,
 * where a value falls in y, and where grid lines go. A data control scans the main series,
 * computes a window, and copies it to the time axis, which hands it to the x scale. The x scale
 * maps time linearly or folds the time between trading sessions into narrow gaps. Each y scale set
 * pairs a value scale with a grid-line maker. Scales keep no range of their own but point at one
 * held by their owner, so swapping a scale keeps the range.
 */
#include "screens/tick/TickChartData.h"

#include "display/DrawApi.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace N_ChartGUI {

// These names are the keys under which the series sit in mapSeries; windows, cursor moves and
// session lookup all read the main one.
const char* const kszMainSeries = "主圖";
const char* const kszSubSeries = "副圖";

namespace {

int iClampInt(int64_t ll) {
    if (ll > INT_MAX) return INT_MAX;
    if (ll < INT_MIN) return INT_MIN;
    return static_cast<int>(ll);
}

// C++ division truncates toward zero, so a remainder with mixed signs needs one less: -7 / 2 gives
// -3, the floor is -4. The ceiling is the mirrored floor, so 7 / 2 gives 4. The divisor must not
// be zero.
int64_t llFloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int64_t llCeilDiv(int64_t a, int64_t b) { return -llFloorDiv(-a, b); }

}  // namespace

// Casting a double outside the int range is undefined behaviour, so the limits are tested before
// the cast. NaN fails every comparison and therefore needs its own test first. The fraction is
// dropped toward zero.
int iSaturate(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

// First and last go by index, not by call order: folding value 105 at index 3 and then 102 at
// index 1 leaves iFirst 102 and iLast 105. A repeated index keeps the earlier first or last value
// but still counts for high and low.
void T_PixelColumn::vFold(int iValue, int iIndex) {
    if (iIndex < iLowIndex) {
        iLowIndex = iIndex;
        iFirst = iValue;
    }
    if (iIndex > iHighIndex) {
        iHighIndex = iIndex;
        iLast = iValue;
    }
    iHigh = std::max(iHigh, iValue);
    iLow = std::min(iLow, iValue);
}

T_TickChartData::T_TickChartData() : pScaleY(std::make_unique<T_ScaleYSet>(this)) {}
T_TickChartData::~T_TickChartData() = default;

const T_Series* T_TickChartData::pSeries(const std::string& sName) const {
    auto it = mapSeries.find(sName);
    return it == mapSeries.end() ? nullptr : &it->second;
}

// ---- x scales

C_ScaleX_::C_ScaleX_(T_TickChartData* pData, T_TickTimeAxis* pAxis, T_ScaleXRange* pRange)
    : m_pData(pData), m_pAxis(pAxis), m_pRange(pRange) {}

void C_ScaleX_::vSetTimeRange(int iRight, int iLeft) {
    m_pRange->iRightTime = iRight;
    m_pRange->iLeftTime = iLeft;
}

void C_ScaleX_::vSetPixelRange(int iRight, int iLeft) {
    m_pRange->iRightPixel = iRight;
    m_pRange->iLeftPixel = iLeft;
}

// Returns the first listed interval strictly longer than the time one label slot covers, so labels
// do not crowd. With a label unit of 40 a slot is 120 pixels; 600 pixels give 5 slots, and a span
// of 18000 seconds gives 3600 per slot, so 3600 itself is passed over. The list is searched in its
// own order.
int C_ScaleX_::iPickInterval(int64_t llSpan) const {
    const int iUnit = 3 * m_iLabelUnit;
    int iSlots = iUnit > 0 ? (m_pRange->iRightPixel - m_pRange->iLeftPixel) / iUnit : 0;
    if (iSlots < 1) iSlots = 1;  // too small for one label slot: one slot
    const int64_t llPerSlot = llSpan / iSlots;
    for (int i : m_vIntervals)
        if (i > llPerSlot) return i;
    return 18000;
}

namespace {

// Every multiple of the interval strictly inside (left, right).
template <class F>
void vMultiples(int iLeft, int iRight, int iInterval, std::vector<int>& v, F bKeep) {
    v.clear();
    if (iInterval <= 0) return;
    // Starts at the multiple at or below the left edge, also for negative times. The 64-bit
    // counter keeps the last addition from overflowing when the right edge is near INT_MAX.
    for (int64_t t = llFloorDiv(iLeft, iInterval) * iInterval; t < iRight; t += iInterval)
        if (t > iLeft && bKeep(static_cast<int>(t))) v.push_back(static_cast<int>(t));
}

}  // namespace

void C_ScaleX_B::vGetGridTimes(std::vector<int>& v) {
    const T_ScaleXRange& r = *m_pRange;
    vMultiples(r.iLeftTime, r.iRightTime, iPickInterval(int64_t(r.iRightTime) - r.iLeftTime), v,
               [](int) { return true; });
}

int C_ScaleX_B::iTimeToX(int iTime) {
    const T_ScaleXRange& r = *m_pRange;
    // An empty span maps every time to the left pixel.
    if (r.iRightTime == r.iLeftTime) return r.iLeftPixel;
    // Differences are taken in 64 bits because two int times can lie further apart than an int
    // holds. With times 0 to 3600 on pixels 100 to 700, time 900 lands on 250. Times outside the
    // window extrapolate beyond the pixel range.
    const double d = double(int64_t(iTime) - r.iLeftTime) / double(int64_t(r.iRightTime) - r.iLeftTime) *
                     double(r.iRightPixel - r.iLeftPixel);
    return iSaturate(r.iLeftPixel + d);
}

void C_ScaleX_A::vSetTimeRange(int iRight, int iLeft) {
    C_ScaleX_::vSetTimeRange(iRight, iLeft);
    // Sessions must be refreshed before the layout, which builds its segments from them.
    vCoverData();
    vLayout();
}

void C_ScaleX_A::vSetPixelRange(int iRight, int iLeft) {
    C_ScaleX_::vSetPixelRange(iRight, iLeft);
    vLayout();
}

// Keeps the list of sessions that contain main-series points. An end with time 0 counts as
// covered, so an empty series leaves an existing list alone. When the first or last point falls
// outside the list, it is rebuilt from the points.
void C_ScaleX_A::vCoverData() {
    const T_Series* p = m_pData ? m_pData->pSeries(kszMainSeries) : nullptr;
    int iFirst = 0, iLast = 0;
    if (p && !p->empty()) {
        iFirst = p->begin()->second.iTime;
        iLast = p->rbegin()->second.iTime;
    }
    if (!m_vSessions.empty()) {
        const T_TradingSession& a = m_vSessions.front();
        const T_TradingSession& b = m_vSessions.back();
        const bool bFirstIn = iFirst <= 0 || int64_t(iFirst) >= int64_t(a.iOpen) - a.iBefore;
        const bool bLastIn = iLast <= 0 || int64_t(iLast) <= int64_t(b.iClose) + b.iAfter;
        if (bFirstIn && bLastIn) return;
    }
    m_vSessions.clear();
    if (!p || !m_pAxis) return;
    for (const auto& [i, t] : *p) {
        const T_TradingSession s = m_pAxis->tFindSession(t.iTime);
        // An opening time of 0 means that no session was found for the point.
        if (s.iOpen == 0) continue;
        bool bKnown = false;
        for (const T_TradingSession& k : m_vSessions) bKnown = bKnown || k.iOpen == s.iOpen;
        if (!bKnown) m_vSessions.push_back(s);
    }
    std::sort(m_vSessions.begin(), m_vSessions.end(),
              [](const T_TradingSession& a, const T_TradingSession& b) { return a.iOpen < b.iOpen; });
}

// Splits the visible window into alternating trading segments (kind 1) and gaps (kind 0), then
// gives each its pixel columns from left to right. Needs current sessions and both ranges, so
// either range setter runs it again.
void C_ScaleX_A::vLayout() {
    // Without sessions the last layout stays (none before the first one).
    if (m_vSessions.empty()) return;
    const int64_t L = m_pRange->iLeftTime, R = m_pRange->iRightTime;
    std::vector<T_TimeSegment> v;
    auto vAdd = [&](uint8_t byKind, int64_t s, int64_t e) {
        // Clipping to the window comes before the emptiness test. Segments wholly outside drop out
        // here, and so do margins of zero length, whose end lies one second before their start.
        s = std::max(s, L);
        e = std::min(e, R);
        if (s > e) return;
        T_TimeSegment t;
        t.byKind = byKind;
        t.iStart = static_cast<int>(s);
        t.iEnd = static_cast<int>(e);
        v.push_back(t);
    };
    for (size_t i = 0; i < m_vSessions.size(); ++i) {
        const T_TradingSession& s = m_vSessions[i];
        if (i == 0) vAdd(0, int64_t(s.iOpen) - s.iBefore, int64_t(s.iOpen) - 1);
        else vAdd(0, int64_t(m_vSessions[i - 1].iClose) + 1, int64_t(s.iOpen) - 1);
        vAdd(1, s.iOpen, s.iClose);
        if (i + 1 == m_vSessions.size()) vAdd(0, int64_t(s.iClose) + 1, int64_t(s.iClose) + s.iAfter);
    }
    int64_t llTrading = 0;
    int iGaps = 0;
    for (const T_TimeSegment& t : v) {
        if (t.byKind) llTrading += int64_t(t.iEnd) - t.iStart;
        else ++iGaps;
    }
    m_llTradingSeconds = llTrading;
    const int iPixels = m_pRange->iRightPixel - m_pRange->iLeftPixel - iGaps * m_iGapWidth;
    // No trading seconds or no pixels: each session takes one column.
    m_dSecondsPerPixel = llTrading > 0 && iPixels > 0 ? double(llTrading) / iPixels : 0.0;
    int x = m_pRange->iLeftPixel;
    for (T_TimeSegment& t : v) {
        int n = 1;
        // Both end columns are included, hence the added one: 3600 trading seconds at 5 seconds
        // per pixel take 721 columns. Gaps keep a single column however long they last.
        if (t.byKind && m_dSecondsPerPixel > 0) n = std::max(0, iSaturate((int64_t(t.iEnd) - t.iStart) / m_dSecondsPerPixel)) + 1;
        t.iStartPixel = x;
        t.iEndPixel = x + n - 1;
        x = t.iEndPixel + 1;
    }
    m_vSegments = std::move(v);
}

// Finds the segment holding the time and offsets into it by the seconds per pixel. Every time
// inside a gap shares the gap's first column. Returns 0 while there is no layout.
int C_ScaleX_A::iTimeToX(int iTime) {
    if (m_vSegments.empty()) return 0;
    const T_ScaleXRange& r = *m_pRange;
    const double dSpp = m_dSecondsPerPixel;
    const int iGaps = static_cast<int>(
        std::count_if(m_vSegments.begin(), m_vSegments.end(), [](const T_TimeSegment& t) { return t.byKind == 0; }));
    // The plot's width in pixels. Times outside the window are pushed a full width past the edge,
    // so they land well off the plot instead of piling up on its border.
    const int iPlot = (dSpp > 0 ? iSaturate(double(m_llTradingSeconds) / dSpp) : 0) + iGaps * m_iGapWidth;
    if (iTime < r.iLeftTime) return iClampInt(int64_t(m_vSegments.front().iStartPixel) - iPlot);
    if (iTime > r.iRightTime) return iClampInt(int64_t(m_vSegments.back().iEndPixel) + iPlot);
    for (const T_TimeSegment& t : m_vSegments) {
        if (iTime < t.iStart || iTime > t.iEnd) continue;
        if (!t.byKind || dSpp <= 0) return t.iStartPixel;
        return iClampInt(t.iStartPixel + int64_t(iSaturate((int64_t(iTime) - t.iStart) / dSpp)));
    }
    return iTime > m_vSegments.back().iEnd ? m_vSegments.back().iEndPixel : m_vSegments.front().iStartPixel;
}

void C_ScaleX_A::vGetGridTimes(std::vector<int>& v) {
    const T_ScaleXRange& r = *m_pRange;
    // Spacing is judged by trading seconds alone, since gaps take almost no width. Multiples that
    // fall in a gap are dropped, because they would all share one column.
    vMultiples(r.iLeftTime, r.iRightTime, iPickInterval(m_llTradingSeconds), v, [this](int t) {
        for (const T_TimeSegment& s : m_vSegments)
            if (s.byKind && s.iStart <= t && t <= s.iEnd) return true;
        return false;
    });
}

void C_ScaleX_A::vDrawGaps(int iTop, int iBottom) {
    vSetFillStyle(1, 2);
    for (const T_TimeSegment& t : m_vSegments)
        if (!t.byKind) vDrawBar(t.iStartPixel, iTop, t.iEndPixel, iBottom);
}

T_ScaleXHolder::T_ScaleXHolder(T_TickChartData* pData, T_TickTimeAxis* pAxis)
    : m_pData(pData), m_pAxis(pAxis), m_pScale(std::make_unique<C_ScaleX_A>(pData, pAxis, &m_tRange)) {}

// Both scales work on the holder's m_tRange, so the window and pixels survive the swap. A new
// folding scale starts without segments and needs vSetTimeRange before it can place times. An
// unknown text changes nothing and returns 0.
int T_ScaleXHolder::iSetFoldMode(const std::string& sText) {
    if (sText == "摺疊無交易時間") m_pScale = std::make_unique<C_ScaleX_A>(m_pData, m_pAxis, &m_tRange);
    else if (sText == "不摺疊無交易時間") m_pScale = std::make_unique<C_ScaleX_B>(m_pData, m_pAxis, &m_tRange);
    else return 0;
    return 1;
}

void T_ScaleXHolder::vSetData(T_TickChartData* pData) {
    m_pData = pData;
    // The scale has its own copy of the data pointer, so both must change together.
    m_pScale->m_pData = pData;
}

T_TickTimeAxis::T_TickTimeAxis() : m_pHolder(std::make_unique<T_ScaleXHolder>(nullptr, this)) {}

T_TickTimeAxis::~T_TickTimeAxis() {
    // The scale points back to this axis, so it goes before the sessions are freed.
    m_pHolder.reset();
    m_oSessions.vFreeTradingSessions();
}

T_TradingSession T_TickTimeAxis::tFindSession(int iTime) {
    T_TradingSession s = m_oSessions.pFindSession(iTime);
    // Margins are cleared on the local copy, so windows and layouts built from it begin at the
    // open and end at the close.
    s.iBefore = s.iAfter = 0;
    return s;
}

// ---- data controls

int C_DataControl::iRoundDown(int64_t t) const {
    // Steps are counted from m_iOrigin: with origin 0 and step 300, time 1000 rounds down to 900
    // and up to 1200. The step must not be zero.
    return iClampInt(m_iOrigin + m_iStep * llFloorDiv(t - m_iOrigin, m_iStep));
}

int C_DataControl::iRoundUp(int64_t t) const { return iClampInt(m_iOrigin + m_iStep * llCeilDiv(t - m_iOrigin, m_iStep)); }

void C_DataControl::vSetWindow(int64_t llLeft, int64_t llRight) {
    m_iLeft = iClampInt(llLeft);
    m_iRight = iClampInt(llRight);
}

void C_DataControl::vAttachData(T_TickChartData* pData) {
    m_pData = pData;
    m_iTickCount = pData && pData->pSeries(kszMainSeries) ? pData->iTickCount : 0;
}

// Refreshes the tick count and the ends of the series. The old count is saved before it is
// overwritten, because vComputeVisibleIndexes uses it to tell whether the cursor stood on the
// newest point.
void C_DataControl::vScanData() {
    m_iFirstTime = m_iLastTime = m_iFirstIndex = m_iLastIndex = 0;
    if (!m_pData) return;
    m_iPrevTickCount = m_iTickCount;
    const T_Series* p = m_pData->pSeries(kszMainSeries);
    m_iTickCount = p ? m_pData->iTickCount : 0;
    if (m_iTickCount > 0 && p && !p->empty()) {
        m_iFirstIndex = p->begin()->first;
        m_iFirstTime = p->begin()->second.iTime;
        m_iLastIndex = p->rbegin()->first;
        m_iLastTime = p->rbegin()->second.iTime;
    }
}

void C_DataControl::vComputeVisibleIndexes() {
    if (!m_pData) return;
    m_iFirstVisible = m_iLastVisible = 0;
    // A cursor that is unset or was on the newest point follows new data: when the count goes from
    // 10 to 12, a cursor at 9 moves to 11. A cursor placed elsewhere stays.
    if (m_iCursor < 0 || m_iCursor == m_iPrevTickCount - 1) m_iCursor = m_iTickCount - 1;
    const T_Series* p = m_pData->pSeries(kszMainSeries);
    if (!p) return;
    // The series is ordered by index while the window is in time, so both ends are found by
    // walking the points. With no point at or after the left edge, both indexes stay 0.
    auto it = std::find_if(p->begin(), p->end(), [&](const auto& e) { return e.second.iTime >= m_iLeft; });
    if (it == p->end()) return;
    m_iFirstVisible = m_iLastVisible = it->first;
    if (it->first + 1 >= m_iTickCount) return;
    for (auto r = p->rbegin(); r != p->rend(); ++r)
        if (r->second.iTime <= m_iRight) {
            m_iLastVisible = r->first;
            break;
        }
}

// Unsets the cursor so that it lands on the newest point, and passes the window to the scale even
// when it equals the old one.
void C_DataControl::vReset() {
    m_iCursor = -1;
    vComputeWindow();
    if (!m_pAxis) return;
    m_pAxis->m_iLeft = m_iLeft;
    m_pAxis->m_iRight = m_iRight;
    m_pAxis->m_iFirstVisible = m_iFirstVisible;
    m_pAxis->m_iLastVisible = m_iLastVisible;
    m_pAxis->m_byChanged = 1;
    m_pAxis->rScale().vSetTimeRange(m_iRight, m_iLeft);
}

void C_DataControl::vUpdateWindow() {
    vComputeWindow();
    if (!m_pAxis) return;
    // The comparison must precede the copies below, or no change would ever be seen. An unchanged
    // window spares the scale a new layout.
    const bool bChanged = m_pAxis->m_iLeft != m_iLeft || m_pAxis->m_iRight != m_iRight;
    m_pAxis->m_byChanged = bChanged ? 1 : 0;
    m_pAxis->m_iLeft = m_iLeft;
    m_pAxis->m_iRight = m_iRight;
    if (bChanged) m_pAxis->rScale().vSetTimeRange(m_iRight, m_iLeft);
    m_pAxis->m_iFirstVisible = m_iFirstVisible;
    m_pAxis->m_iLastVisible = m_iLastVisible;
}

// Moves by iPoints from the current cursor, repeating the same stride over missing indexes. A
// stride of 0 skips the search, which would otherwise not end. The last clamp brings the result
// inside the indexes the series really has.
void C_DataControl::vMoveCursor(int iPoints) {
    if (!m_pData) return;
    vScanData();
    const T_Series* p = m_pData->pSeries(kszMainSeries);
    if (!p || p->empty() || m_iTickCount <= 0) {
        m_iCursor = -1;
        return;
    }
    const int iLast = m_iTickCount - 1;
    auto iClamp = [&](int64_t c) { return static_cast<int>(std::clamp<int64_t>(c, 0, iLast)); };
    int c = iClamp(int64_t(m_iCursor) + iPoints);
    // An index without a point is skipped; the skipping stops at either end.
    while (iPoints != 0 && !p->count(c) && c != 0 && c != iLast) c = iClamp(int64_t(c) + iPoints);
    m_iCursor = std::clamp(c, m_iFirstIndex, m_iLastIndex);
}

// While following, the window starts at the first point and widens with the data. Otherwise it
// keeps its width and slides to the newest point, but only while the cursor is there.
void C_DataControlA::vComputeWindow() {
    if (m_byFollowing) {
        vScanData();
        const int64_t llLeft = iRoundDown(m_iFirstTime);
        // The width grows by steps until the window reaches the last point.
        const int64_t llShort = int64_t(m_iLastTime) - llLeft - m_iInitialWidth;
        // With step 300, initial width 3600, left 900 and last point 5000, 500 seconds are short;
        // that rounds up to 2 steps, so the width is 4200 and the right edge 5100.
        const int64_t llWidth = m_iInitialWidth + m_iStep * std::max<int64_t>(0, llCeilDiv(llShort, m_iStep));
        m_iWidth = iClampInt(llWidth);
        vSetWindow(llLeft, llLeft + llWidth);
    } else if (m_pData && m_iTickCount > 0 && bCursorOnNewest()) {
        const T_Series* p = m_pData->pSeries(kszMainSeries);
        if (p && !p->empty()) {
            const int64_t llRight = iRoundUp(p->rbegin()->second.iTime);
            vSetWindow(llRight - m_iWidth, llRight);
        }
    }
    vComputeVisibleIndexes();
}

// Positive steps widen the window by moving the left edge out; negative ones narrow it. The right
// edge stays unless the left one has to be pinned to the data.
void C_DataControlA::vZoom(int iSteps) {
    vScanData();
    // With all the data in view there is nothing to gain by widening. The step becomes 0 and
    // following is switched on again at the end.
    if (iSteps > 0 && m_iLeft <= m_iFirstTime && m_iRight >= m_iLastTime) iSteps = 0;
    if (m_byFollowing) {
        // The automatic width becomes the starting zoom level, rounded up to whole steps: 4200 at
        // step 300 is level 14. The level has to stay above 0.
        m_iZoomLevel = iClampInt(llCeilDiv(m_iWidth, m_iStep));
        m_byFollowing = 0;
    }
    if (int64_t(m_iZoomLevel) + iSteps <= 0) return;
    m_iZoomLevel += iSteps;
    int64_t llLeft = int64_t(m_iLeft) - int64_t(iSteps) * m_iStep;
    const int64_t llWidth = int64_t(m_iWidth) + int64_t(iSteps) * m_iStep;
    int64_t llRight = m_iRight;
    if (llLeft < int64_t(m_iFirstTime) - m_iStep) {
        llLeft = iRoundDown(m_iFirstTime);
        llRight = llLeft + llWidth;
    }
    m_iWidth = iClampInt(llWidth);
    vSetWindow(llLeft, llRight);
    if (m_iLeft <= m_iFirstTime && m_iRight >= m_iLastTime) m_byFollowing = 1;
}

// Shifts the window without changing its width; while following, all data is in view and nothing
// moves. The right limit is applied after the left one, so it wins when both are hit.
void C_DataControlA::vScroll(int iSteps) {
    if (m_byFollowing) return;
    vScanData();
    int64_t llLeft = int64_t(m_iLeft) + int64_t(iSteps) * m_iStep;
    if (llLeft < int64_t(m_iFirstTime) - m_iStep) llLeft = iRoundDown(m_iFirstTime);
    int64_t llRight = llLeft + m_iWidth;
    if (llRight > int64_t(m_iLastTime) + m_iStep) {
        llRight = iRoundUp(m_iLastTime);
        llLeft = llRight - m_iWidth;
    }
    const T_Series* p = m_pData ? m_pData->pSeries(kszMainSeries) : nullptr;
    auto it = p ? p->find(m_iCursor) : T_Series::const_iterator();
    // The cursor's point has the last word: if the scroll would leave it outside, the window is
    // moved back just far enough, on a step boundary, to show it. The null test must come first,
    // as the iterator is only usable with a series.
    if (p && it != p->end()) {
        const int t = it->second.iTime;
        if (t < llLeft) {
            llLeft = iRoundDown(t);
            llRight = llLeft + m_iWidth;
        } else if (t > llRight) {
            llRight = iRoundUp(t);
            llLeft = llRight - m_iWidth;
        }
    }
    vSetWindow(llLeft, llRight);
}

// The window runs from the open of the first point's session to the close of the last point's. If
// only one of the two is found, it supplies both edges; if neither, the point times do.
void C_DataControlB::vComputeWindow() {
    vScanData();
    T_TradingSession a, b;
    if (m_pAxis && m_iFirstTime != 0) a = m_pAxis->tFindSession(m_iFirstTime);
    if (m_pAxis && m_iLastTime != 0) b = m_pAxis->tFindSession(m_iLastTime);
    const bool bSecond = b.iOpen != 0 && b.iOpen != a.iOpen;
    if (a.iOpen == 0 && !bSecond) {
        vSetWindow(m_iFirstTime, m_iLastTime);
    } else {
        const T_TradingSession& f = a.iOpen != 0 ? a : b;
        const T_TradingSession& l = bSecond ? b : a;
        vSetWindow(int64_t(f.iOpen) - f.iBefore, int64_t(l.iClose) + l.iAfter);
    }
    m_iWidth = iClampInt(int64_t(m_iRight) - m_iLeft);
    vComputeVisibleIndexes();
}

// The window covers whole sessions from the table, whether or not they have points yet. A table
// kept by trading day is used as it stands; otherwise its sessions are repeated day by day from
// the first point's day.
void C_DataControlC::vComputeWindow() {
    vScanData();
    std::vector<T_TradingSession> v;
    C_TradingSessions* pTable = m_pAxis ? &m_pAxis->m_oSessions : nullptr;
    if (pTable && pTable->iCount() > 0) {
        if (pTable->bByTradingDay()) {
            pTable->vNormalizeTradingSessions();
            for (int i = 0; i < pTable->iCount(); ++i) v.push_back(pTable->oGetTradingSession(i));
        } else {
            const int64_t llDayStart = pTable->iTradingDayStart(m_iFirstTime);
            const int64_t llFirstOpen = pTable->oGetTradingSession(0).iOpen;
            N_TradeUtility::C_ExceptionRule* pRule = pTable->rRule().pGet();
            for (int d = 0; d < kMaxDays; ++d) {
                // The shift places the table's first session at the day's start, d days on, and
                // moves the others by the same amount, so their spacing is kept.
                const int64_t llShift = llDayStart - llFirstOpen + int64_t(d) * C_TradingSessions::kDay;
                for (int i = 0; i < pTable->iCount(); ++i) {
                    T_TradingSession s = pTable->oGetTradingSession(i);
                    s.iOpen = iClampInt(s.iOpen + llShift);
                    s.iClose = iClampInt(s.iClose + llShift);
                    if (pRule && s.iOpen >= C_TradingSessions::kDay) pRule->vShiftSession(s.iOpen, i, s);
                    s.iBefore = s.iAfter = 0;
                    v.push_back(s);
                }
                // Days are added until the last point lies before the final close, with kMaxDays
                // as the bound.
                if (m_iLastTime < int64_t(v.back().iClose) + v.back().iAfter) break;
            }
        }
    }
    if (v.empty()) {
        vSetWindow(m_iFirstTime, m_iLastTime);
    } else {
        vSetWindow(int64_t(v.front().iOpen) - v.front().iBefore, int64_t(v.back().iClose) + v.back().iAfter);
    }
    m_iWidth = iClampInt(int64_t(m_iRight) - m_iLeft);
    vComputeVisibleIndexes();
}

// ---- y scales

void C_ScaleY_::vSetRange(int iMax, int iMin) {
    // A range of 0 to 0 means no values yet; making it 0 to 1 keeps it from being empty.
    if (iMax == 0 && iMin == 0) iMax = 1;
    m_pRange->iMax = iMax;
    m_pRange->iMin = iMin;
}

void C_ScaleY_::vSetPixelRange(int iBottom, int iTop) {
    m_pRange->iBottom = iBottom;
    m_pRange->iTop = iTop;
}

int C_ScaleY_::iValueToY(int iValue) {
    const T_ScaleYRange& r = *m_pRange;
    // An empty range puts every value on the bottom line.
    if (r.iMax == r.iMin) return r.iBottom;
    // Pixel rows grow downward, so the offset is subtracted from the bottom: with values 0 to 100
    // on rows 200 to 0, value 25 lands on row 150.
    const double d = double(int64_t(iValue) - r.iMin) / double(int64_t(r.iMax) - r.iMin) * double(r.iBottom - r.iTop);
    return iSaturate(r.iBottom - d);
}

void C_ScaleY_B::vSetRange(int iMax, int iMin) {
    // The limits replace the measured range only when both are set; with either at 0 the ordinary
    // range applies.
    if (m_pData && m_pData->iLimitUp != 0 && m_pData->iLimitDown != 0) {
        m_pRange->iMax = m_pData->iLimitUp;
        m_pRange->iMin = m_pData->iLimitDown;
        return;
    }
    C_ScaleY_::vSetRange(iMax, iMin);
}

int C_ScaleY_B::iValueToY(int iValue) {
    const T_ScaleYRange& r = *m_pRange;
    // std::clamp requires its bounds in order, so they are sorted first. Values beyond the range
    // are drawn on its edge.
    const int lo = std::min(r.iMin, r.iMax), hi = std::max(r.iMin, r.iMax);
    return C_ScaleY_::iValueToY(std::clamp(iValue, lo, hi));
}

// Must stay in ascending order, because the search takes the first step that is large enough.
const int C_DotLineY_A::kaiSteps[28] = {1,      2,      5,      10,      20,      25,      50,      100,     200,     250,
                                        500,    1000,   2000,   2500,    5000,    10000,   20000,   25000,   50000,   100000,
                                        200000, 250000, 500000, 1000000, 2000000, 2500000, 5000000, 10000000};

// Grid lines fall on multiples of a round step, plus the two ends. For 9500 to 10500 and 10 slots,
// each slot spans 100, so the step is 200 and the lines are 9600 to 10400, then 10500 and 9500.
// The ends come last, so the list is not sorted.
void C_DotLineY_A::vGetGridValues(std::vector<int>& v) {
    v.clear();
    if (!m_pScale) return;
    const T_ScaleYRange& r = *m_pScale->m_pRange;
    int iSlots = m_iLabelHeight > 0 ? static_cast<int>((r.iBottom - r.iTop) / (m_iLabelHeight * 1.5)) : 0;
    if (iSlots < 1) iSlots = 1;  // too small for one label slot: one slot
    const int64_t llPerSlot = (int64_t(r.iMax) - r.iMin) / iSlots;
    int iStep = 10000000;
    for (int s : kaiSteps)
        if (s > llPerSlot) {
            iStep = s;
            break;
        }
    for (int64_t t = int64_t(r.iMin) / iStep * iStep; t < r.iMax; t += iStep)
        if (t > r.iMin) v.push_back(static_cast<int>(t));
    v.push_back(r.iMax);
    v.push_back(r.iMin);
}

void C_DotLineY_B::vGetGridValues(std::vector<int>& v) {
    v.clear();
    const T_ScaleYRange* p = m_pScale ? m_pScale->m_pRange : nullptr;
    const int iMax = p ? p->iMax : 1, iMin = p ? p->iMin : 0;
    // A range starting at 0 gets just its top and its middle, with no line at 0.
    if (iMin == 0) {
        v.push_back(iMax);
        v.push_back(iMax / 2);
        return;
    }
    for (int k = 0; k <= 4; ++k) {
        // Five evenly spaced values with halves rounded up: 100 to 110 gives 100, 103, 105, 108
        // and 110.
        const double d = iMin + k * (double(iMax) - iMin) * 0.25;
        double ip = 0;
        const double f = std::modf(d, &ip);
        v.push_back(iSaturate(ip) + (f >= 0.5 ? 1 : 0));
    }
}

T_ScaleYSet::T_ScaleYSet(T_TickChartData* pData)
    : m_pData(pData), m_pScale(std::make_unique<C_ScaleY_A>(pData, &m_tRange)),
      m_pDotLine(std::make_unique<C_DotLineY_A>(pData, m_pScale.get())) {}

// The first two texts choose the grid lines and the last two the value scale, so the choices are
// independent. Unknown texts change nothing.
void T_ScaleYSet::vSetMode(const std::string& s) {
    if (s == "整數刻度") {
        m_pDotLine = std::make_unique<C_DotLineY_A>(m_pData, m_pScale.get());
    } else if (s == "平均刻度") {
        m_pDotLine = std::make_unique<C_DotLineY_B>(m_pData, m_pScale.get());
    } else if (s == "最高最低模式" || s == "漲停跌停模式") {
        if (s == "最高最低模式") {
            m_pScale = std::make_unique<C_ScaleY_A>(m_pData, &m_tRange);
        } else {
            // The limit scale starts from a small valid range instead of the one left by the
            // previous scale.
            m_tRange.iMax = 1;
            m_tRange.iMin = 0;
            m_pScale = std::make_unique<C_ScaleY_B>(m_pData, &m_tRange);
        }
        // The grid-line maker holds a plain pointer to the scale, and the old scale has just been
        // destroyed, so it must be pointed at the new one.
        m_pDotLine->m_pScale = m_pScale.get();
    }
}

}  // namespace N_ChartGUI
