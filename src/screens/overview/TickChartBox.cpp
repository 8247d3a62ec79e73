/*
 * Turns one commodity's ticks into a small intraday line chart and keeps it current.
 * C_TickChartBox owns a C_TickChartData, which binds the commodity, caches field indexes and
 * trading sessions, and draws in coordinates starting at 0,0. For a chart, ticks are copied out
 * under lock, tPlotTicks turns them into coloured segments without drawing anything, and
 * vDrawChart paints the result. Binding has to come before loading sessions, because an unbound
 * data part ignores the session load. vRefresh drives the rest: it redraws the parts that changed
 * and runs two tick-count clocks, one for rebinding and one for back-fill.
 */
#include "screens/overview/TickChartBox.h"

#include "decode/SecondsCount.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "feed/LtsSessionHolder.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "frame/ScreenHelpers.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace N_Chart {

namespace {

std::atomic<PFN_TickChartConnected> g_pfnConnected{nullptr};


// Tick times of the world indexes and rates are seconds counts; session
// tables of times of the day (all below a day and a half) compare with a
// tick's time of the day, past midnight when the sessions reach there.
int64_t llTickTimeFor(int64_t t, const std::vector<T_TradingSession>& v) {
    // A time below two days is already a time of the day and passes unchanged, as does everything
    // when there are no sessions.
    if (v.empty() || t < 2 * kSecondsPerDay) return t;
    const T_TradingSession& first = v.front();
    const T_TradingSession& last = v.back();
    if (first.iOpen >= kSecondsPerDay + kSecondsPerDay / 2) return t;  // absolute sessions
    int64_t d = (t - kSecondsCountBase) % kSecondsPerDay;
    if (d < 0) d += kSecondsPerDay;
    // A tick before the first session's early margin belongs to the previous evening's run if the
    // next day's value still fits the last session. With sessions from 32400 to 104400 and no
    // margins, a tick at 03:00 (10800) becomes 97200.
    if (d < int64_t(first.iOpen) - first.iBefore && d + kSecondsPerDay <= int64_t(last.iClose) + last.iAfter)
        d += kSecondsPerDay;
    return d;
}

}  // namespace

// Sizes of 20 and below all give 16, so the result never falls under 16; 24 gives 20 and 32 gives
// 24.
int iSmallFontSize(int fs) {
    if (fs > 32) return 32;
    if (fs > 24) return 24;
    if (fs > 20) return 20;
    return 16;
}

T_TickChartPlot tPlotTicks(const std::vector<T_TickPoint>& vTicks, int32_t ref,
                           const std::vector<T_TradingSession>& vSessions, int32_t iTotal, int32_t iInnerWidth,
                           int32_t iInnerHeight, int32_t fs, int32_t m) {
    T_TickChartPlot r;
    const int32_t fh = iSmallFontSize(fs);
    // The range starts at the reference price, so the reference line always lies inside it. A
    // reference of 0 keeps the low at 0 when prices are positive, and the check below then leaves
    // the plot undrawn.
    int32_t hi = ref, lo = ref;
    const int n = static_cast<int>(vTicks.size());
    for (const T_TickPoint& t : vTicks) {
        if (t.iPrice <= 0) continue;
        hi = std::max(hi, t.iPrice);
        lo = std::min(lo, t.iPrice);
    }
    r.iHigh = hi;
    r.iLow = lo;
    if (hi == 0 || lo == 0 || iTotal == 0 || n <= 0) return r;
    // A flat day still needs a range: with every price at 100, the high becomes 101. The lambda y
    // reads this raised value too.
    if (hi == lo) hi = hi + 1;
    r.iHigh = hi;
    // Integer divisions truncated toward zero, the products in 64 bits.
    const int64_t xScale = int64_t(iInnerWidth) * 10000 / iTotal;
    // Both scales are fixed point, times 10000. An inner height of 200 with both fonts at 16
    // leaves 136 pixels; prices 90 to 110 give 136 * 10000 / 21 = 64761, so 110 lands at y 32 and
    // 90 at y 161. The top 2 * fs pixels stay free for the name.
    const int64_t yScale = int64_t(iInnerHeight - 2 * fs - 2 * fh) * 10000 / (int64_t(hi) - lo + 1);
    r.iXScale = static_cast<int32_t>(xScale);
    r.iYScale = static_cast<int32_t>(yScale);
    auto y = [&](int64_t v) { return static_cast<int32_t>((hi - v) * yScale / 10000 + 2 * fs); };
    r.bDrawn = true;
    // The line starts at the first tick's own height, or at the reference when that tick carries
    // no price.
    const int32_t first = vTicks[0].iPrice != 0 ? vTicks[0].iPrice : ref;
    int32_t yPrev = y(first);
    int32_t x = 0, xPrev = 0;
    int64_t lastTime = 0;
    int j = 0;
    int64_t offset = 0;
    // Sessions are laid end to end, so the breaks between them take no width; offset is the
    // trading time before the current session. The index j runs on across sessions, which requires
    // ticks in time order. With sessions 09:00-12:00 and 13:00-15:00, a tick at 13:30 gets p =
    // 1800 + 10800 = 12600.
    for (const T_TradingSession& s : vSessions) {
        const int64_t O = s.iOpen, C = s.iClose, L = s.iBefore, T = s.iAfter;
        const int64_t len = C - O, end = offset + len;
        while (j < n) {
            const int32_t v = vTicks[size_t(j)].iPrice;
            if (v == 0) {
                ++j;
                continue;
            }
            const int64_t t = llTickTimeFor(vTicks[size_t(j)].iTime, vSessions);
            bool bKeep = false;
            int64_t p = 0;
            // Ticks in the margin before the open are pinned to the session's start and those in
            // the margin after the close to its end, so they move the price without widening the
            // axis.
            if (O - L < t && t < O) {
                p = std::max<int64_t>(offset, 1);
            } else if (C < t && t < C + T) {
                p = std::max<int64_t>(end, 1);
            } else if (t == lastTime) {
                // A further tick in the same second keeps the previous x, which draws a vertical
                // stroke.
                bKeep = true;
            } else {
                p = std::max<int64_t>(t - O + offset, 1);
                // Leaving without advancing j lets the next session try the same tick; after the
                // last session such ticks stay undrawn.
                if (p > end) break;  // tick j belongs to a later session
            }
            if (!bKeep) x = static_cast<int32_t>(p * xScale / 10000);
            const int32_t yy = y(v);
            lastTime = t;
            // Screen y grows downwards, so a larger y is a falling price (11) and a smaller one a
            // rise (12); 15 means unchanged.
            const int32_t iColor = yy > yPrev ? 11 : yy < yPrev ? 12 : 15;
            // The very first tick starts at its own x, giving a point instead of a line from the
            // left edge. If leading ticks were skipped for having no price, j is no longer 0 and
            // the line does start at the left edge, at the reference height.
            const int32_t xStart = (xPrev == 0 && j == 0) ? x : xPrev;
            r.vSegments.push_back({m + xStart, yPrev, m + x, yy, iColor});
            xPrev = x;
            yPrev = yy;
            ++j;
        }
        offset = end;
    }
    r.iReferenceY = y(ref);
    return r;
}

// Prices are integers scaled by 10^d. With p = 5050, r = 5000 and d = 2 the text is
// "50.50(+0.50)", or "50.50(+1.00%)" as a rate. Before the first trade (p is 0) the reference
// itself is shown with a zero change; without a reference the change also stays zero.
T_PriceLineText tPriceLineText(int64_t p, int64_t r, int32_t d, bool bRate) {
    // The status record's decimal count, kept small: a wider one would
    // only print digits nobody asked for.
    d = std::clamp(d, 0, 8);
    int64_t scale = 1;
    for (int i = 0; i < d; ++i) scale *= 10;
    int64_t change = 0;
    float rate = 0.0f;
    if (p > 0 && r > 0) {
        change = p - r;
        if (bRate) rate = static_cast<float>(change) * 100.0f / static_cast<float>(r);
    } else if (p == 0 && r > 0) {
        p = r;
    }
    char ac[80];
    const float fScale = static_cast<float>(scale);
    const double dp = static_cast<double>(static_cast<float>(p) / fScale);
    if (!bRate) {
        if (d == 0)
            std::snprintf(ac, sizeof ac, "%lu(%+ld)", static_cast<unsigned long>(p), static_cast<long>(change));
        else
            std::snprintf(ac, sizeof ac, "%.*f(%+.*f)", d, dp, d,
                          static_cast<double>(static_cast<float>(change) / fScale));
    } else {
        if (d == 0)
            std::snprintf(ac, sizeof ac, "%lu(%+.2f%%)", static_cast<unsigned long>(p), static_cast<double>(rate));
        else
            std::snprintf(ac, sizeof ac, "%.*f(%+.2f%%)", d, dp, static_cast<double>(rate));
    }
    T_PriceLineText t;
    t.sText = ac;
    t.iColor = change < 0 ? 11 : change > 0 ? 12 : 15;
    return t;
}

// With a = 100 and b = 10100, the clock is due from 10101 on. If a is 4294967000 and the period
// 10000, b wraps to 9704: times just after a and small times up to 9704 are not yet due, 9705 is.
bool bTickChartClockDue(uint32_t t, uint32_t a, uint32_t b) {
    if (b < a) return b < t && t < a;
    return t < a || t > b;
}

void vSetTickChartConnected(PFN_TickChartConnected pfn) { g_pfnConnected.store(pfn); }

bool bTickChartConnected() {
    // The pointer is loaded once, so the null test and the call use the same value even if another
    // thread replaces it in between.
    const PFN_TickChartConnected pfn = g_pfnConnected.load();
    return pfn ? pfn() : ::bIsTSConnected();
}

// ---- data part -------------------------------------------------------------

C_TickChartData::C_TickChartData() {
    m_iFontSize = iGetFontSize() > 0 ? iGetFontSize() : 16;
    // Nothing is bound yet, so this only starts the back-fill clock and requests nothing.
    vSetBackFillPeriod(kBackFillMs);
    m_dwRebindLast = N_Platform::dwGetTickCount();
    m_dwRebindDue = m_dwRebindLast + kRebindMs;
}

// The copy gets its own commodity, status and tick handles, filled afresh from the copied
// commodity, while the field indexes are taken over as they are. An unbound source gives an
// unbound copy that binds later through vRefresh. The last plot is not copied.
C_TickChartData::C_TickChartData(const C_TickChartData& o)
    : m_byBinding(o.m_byBinding), m_tId(o.m_tId), m_tKey(o.m_tKey), m_iTotal(o.m_iTotal),
      m_vSessions(o.m_vSessions), m_iFrameColor(o.m_iFrameColor), m_iMargin(o.m_iMargin), m_iFontSize(o.m_iFontSize),
      m_iLeft(o.m_iLeft), m_iRight(o.m_iRight), m_iTop(o.m_iTop), m_iBottom(o.m_iBottom),
      m_iInnerWidth(o.m_iInnerWidth), m_iInnerHeight(o.m_iInnerHeight), m_bRate(o.m_bRate) {
    if (o.m_pCommodity) {
        m_pCommodity = std::make_unique<C_Commodity>(*o.m_pCommodity);
        m_pCur = std::make_unique<N_ApKernel::C_CurStatus>();
        m_pTick = std::make_unique<N_ApKernel::C_Tick>();
        m_pCommodity->oGetCurStatus(*m_pCur);
        m_pCommodity->oGetTick(*m_pTick, nullptr);
        m_iName = o.m_iName, m_iReference = o.m_iReference, m_iDecimals = o.m_iDecimals;
        m_iPrice = o.m_iPrice, m_iTradingDay = o.m_iTradingDay;
        m_iTickTime = o.m_iTickTime, m_iTickPrice = o.m_iTickPrice, m_iTickVolume = o.m_iTickVolume;
    }
    // For a bound copy with tick data this also requests a back-fill at once.
    vSetBackFillPeriod(o.m_iBackFillPeriod);
    m_dwRebindLast = N_Platform::dwGetTickCount();
    m_dwRebindDue = m_dwRebindLast + 5000;
}

C_TickChartData::~C_TickChartData() { vDropBinding(); }

// The field indexes keep their old values here; the getters test bIsBound first, so stale indexes
// are not used.
void C_TickChartData::vDropBinding() {
    m_pTick.reset();
    m_pCur.reset();
    m_pCommodity.reset();
}

// Drops the old binding before trying the new one, so a failed attempt leaves the box unbound, not
// on its former commodity. Sessions are not loaded here; callers run vLoadSessions afterwards.
bool C_TickChartData::bBind() {
    vDropBinding();
    if (m_byBinding == 1) {
        if (m_tId.iID == 0 || m_tId.sName.empty()) return false;
        m_pCommodity = std::make_unique<C_Commodity>(m_tId);
    } else {
        m_pCommodity = std::make_unique<C_Commodity>(m_tKey);
    }
    if (!m_pCommodity->bIsValid()) {
        m_pCommodity.reset();
        return false;
    }
    vLoadFields();
    return bIsBound();
}

// Looks the fields up by name once, so later reads go by index. A negative index means the field
// is missing, and readers then return an empty text or 0.
void C_TickChartData::vLoadFields() {
    if (!m_pCommodity) return;
    if (!m_pCur) m_pCur = std::make_unique<N_ApKernel::C_CurStatus>();
    if (!m_pTick) m_pTick = std::make_unique<N_ApKernel::C_Tick>();
    m_pCommodity->oGetCurStatus(*m_pCur);
    m_iName = m_pCur->iGetIndexByName("名稱");
    m_iReference = m_pCur->iGetIndexByName("參考價");
    m_iDecimals = m_pCur->iGetIndexByName("小數位數");
    m_iPrice = m_pCur->iGetIndexByName("成交價");
    m_iTradingDay = m_pCur->iGetIndexByName("交易日");
    m_pCommodity->oGetTick(*m_pTick, nullptr);
    // Without a usable tick handle and its field layout the index is -1; vReadTicks then delivers
    // price 0, which the plot skips.
    auto iTickField = [this](const char* psz) {
        const N_ApKernel::C_Tick& t = *m_pTick;
        if (!t.bIsUsable() || !t.pGetKernel() || !t.pGetKernel()->pGetTickStructInfo()) return -1;
        return t.pGetKernel()->pGetTickStructInfo()->iGetIndexByName(psz);
    };
    m_iTickTime = iTickField("時間");
    m_iTickPrice = iTickField("成交價");
    m_iTickVolume = iTickField("成交量");
}

// The tick handle only has to exist; whether it is usable is tested separately wherever ticks are
// read.
bool C_TickChartData::bIsBound() const { return m_pCommodity && m_pCur && m_pCur->bIsReady() && m_pTick; }

void C_TickChartData::vLoadSessions() {
    if (!bIsBound()) return;
    m_vSessions.clear();
    m_iTotal = 0;
    C_DataSetTable t;
    m_pCur->vGetOpenCloseTime(t);
    // Every row of the table, as the commodity's current day: a futures
    // contract's rows carry the day start as 交易日, not its status field's
    // (midnight less 46800), and a filter on that field dropped them all.
    C_TradingSessions s;
    s.vLoadTradingSessions(&t);
    s.vNormalizeTradingSessions();
    for (int i = 0; i < s.iCount(); ++i) {
        const T_TradingSession e = s.oGetTradingSession(i);
        m_vSessions.push_back(e);
        // Only open-to-close time counts, matching how tPlotTicks advances its offset; the margins
        // before and after add no width.
        m_iTotal += e.iClose - e.iOpen;
    }
}

// Runs before each plot, so that a reported change of the trading day reloads the sessions before
// ticks are placed on them.
void C_TickChartData::vCheckTradingDay() {
    if (!bIsBound() || m_iTradingDay < 0) return;
    if (m_pCur->bGetFieldToDataSet(m_iTradingDay)) vLoadSessions();
}

// Restarts the clock and, when tick data is there, requests the back-fill immediately, so calling
// this is also how vRefresh issues its periodic request. The due time may wrap; bTickChartClockDue
// handles that.
void C_TickChartData::vSetBackFillPeriod(int32_t iPeriod) {
    m_iBackFillPeriod = iPeriod;
    m_dwBackFillLast = N_Platform::dwGetTickCount();
    m_dwBackFillDue = m_dwBackFillLast + static_cast<uint32_t>(iPeriod);
    if (bIsBound() && m_pTick->pGetData()) {
        m_pTick->vForEachTickData("正常回補");
    }
}

std::string C_TickChartData::sName() const {
    return bIsBound() && m_iName >= 0 ? m_pCur->sGetTextByIndex(m_iName, "") : std::string();
}
int32_t C_TickChartData::iReference() const {
    return bIsBound() && m_iReference >= 0 ? m_pCur->iGetInt32ByIndex(m_iReference) : 0;
}
int32_t C_TickChartData::iDecimals() const {
    return bIsBound() && m_iDecimals >= 0 ? m_pCur->iGetInt32ByIndex(m_iDecimals) : 0;
}
int32_t C_TickChartData::iTradePrice() const {
    return bIsBound() && m_iPrice >= 0 ? m_pCur->iGetInt32ByIndex(m_iPrice) : 0;
}

std::vector<T_TickPoint> C_TickChartData::vReadTicks() {
    std::vector<T_TickPoint> v;
    if (!bIsBound() || !m_pTick->bIsUsable()) return v;
    // Count and rows are read under one lock so they belong together. The points are copied out,
    // which lets plotting and drawing run after the lock is released.
    m_pTick->vLock();
    const int n = m_pTick->iGetCount();
    v.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        const N_ApKernel::C_TickRow row = m_pTick->oGetRow(i);
        v.push_back({m_iTickTime >= 0 ? row.iGetInt32ByIndex(m_iTickTime) : 0,
                     m_iTickPrice >= 0 ? row.iGetInt32ByIndex(m_iTickPrice) : 0});
    }
    m_pTick->vUnlock();
    return v;
}

T_PriceLineText C_TickChartData::tPriceLine() const {
    return tPriceLineText(iTradePrice(), iReference(), iDecimals(), m_bRate != 0);
}

void C_TickChartData::vDrawFrame() {
    vSetFillStyle(1, 0);
    vDrawBar(m_iLeft, m_iTop, m_iRight, m_iBottom);
    // One rectangle per margin pixel, each one pixel further in, makes a frame as thick as the
    // margin.
    for (int i = 0; i < m_iMargin; ++i)
        vDrawRectangleColor(m_iLeft + i, m_iTop + i, m_iRight - i, m_iBottom - i, m_iFrameColor);
}

void C_TickChartData::vDrawChart() {
    const int32_t m = m_iMargin, fs = m_iFontSize;
    vSetFillStyle(1, 0);
    // The cleared area stops short of the bottom, because vRefresh may redraw the chart without
    // redrawing the price line there.
    vDrawBar(m_iLeft + m, m_iTop + m, m_iRight - m, m_iBottom - m - fs);
    vCheckTradingDay();
    const std::string sText = sName();
    if (sText.empty()) return;
    vTextOutSize(m, m, sText, 14, fs);
    const std::vector<T_TickPoint> vTicks = vReadTicks();
    // The session table may have been empty at binding time. A total of 0 would suppress the plot,
    // so loading is tried again once ticks exist.
    if (m_iTotal == 0 && !vTicks.empty()) vLoadSessions();
    m_tLastPlot = tPlotTicks(vTicks, iReference(), m_vSessions, m_iTotal, m_iInnerWidth, m_iInnerHeight, fs, m);
    if (!m_tLastPlot.bDrawn) return;
    for (const T_TickSegment& s : m_tLastPlot.vSegments) {
        vSetColor(s.iColor);
        N_Frame::vDrawThickLine(s.x1, s.y1, s.x2, s.y2, 0);
    }
    // Equal y values make this a horizontal line; drawn last, it stays visible over the price
    // segments.
    vDrawRectangleColor(m, m_tLastPlot.iReferenceY, m_iInnerWidth, m_tLastPlot.iReferenceY, 15);
}

void C_TickChartData::vDrawPriceLine() {
    const int32_t m = m_iMargin;
    vSetFillStyle(1, 0);
    vDrawBar(m_iLeft + m, m_iBottom - m - 16, m_iRight - m, m_iBottom - m);
    const T_PriceLineText t = tPriceLine();
    vTextOutSize(m_iLeft + m, m_iBottom - m - 16, t.sText, t.iColor, 16);
}

// An unbound box shows only its frame and background.
void C_TickChartData::vDrawAll() {
    vDrawFrame();
    if (bIsBound()) {
        vDrawChart();
        vDrawPriceLine();
    }
}

void C_TickChartData::vRefresh() {
    if (bIsBound()) {
        // The usable test must come first, since it guards the access to the tick data.
        if (m_pTick->bIsUsable() && m_pTick->pGetData()->bHasChanged()) vDrawChart();
        if (m_iPrice >= 0 && m_pCur->bGetFieldToDataSet(m_iPrice)) vDrawPriceLine();
    }
    const uint32_t now = N_Platform::dwGetTickCount();
    if (bTickChartClockDue(now, m_dwRebindLast, m_dwRebindDue)) {
        // Binding is attempted only while connected, but the clock restarts either way, so a
        // missed turn waits a full period.
        if (!bIsBound() && bTickChartConnected()) {
            bBind();
            vLoadSessions();
            vDrawAll();
        }
        m_dwRebindLast = now;
        m_dwRebindDue = now + kRebindMs;
    }
    if (bTickChartClockDue(now, m_dwBackFillLast, m_dwBackFillDue)) vSetBackFillPeriod(kBackFillMs);
}

// ---- control -------------------------------------------------------------------

C_TickChartBox::C_TickChartBox(const T_NameID& tId) : m_pData(std::make_unique<C_TickChartData>()) {
    m_pData->m_byBinding = 1;
    m_pData->m_tId = tId;
    m_pData->bBind();
    m_pData->vLoadSessions();
}

// Each copied box owns separate data, so rebinding or resizing one does not affect the other.
C_TickChartBox::C_TickChartBox(const C_TickChartBox& o)
    : N_GUI::C_Control(o), m_pData(std::make_unique<C_TickChartData>(*o.m_pData)) {}

C_TickChartBox::~C_TickChartBox() { m_pData.reset(); }

// The base class keeps the position; the data part gets only box-relative edges. For w = 200 and
// margin 2, the right edge is 199 and the inner width 195, so the plot runs from x 2 to 197, just
// inside the frame.
void C_TickChartBox::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    N_GUI::C_Control::vSetRect(x, y, w, h);
    C_TickChartData& d = *m_pData;
    d.m_iLeft = 0;
    d.m_iTop = 0;
    d.m_iRight = w - 1;
    d.m_iBottom = h - 1;
    d.m_iInnerWidth = w - 2 * d.m_iMargin - 1;
    d.m_iInnerHeight = h - 2 * d.m_iMargin - 1;
}

void C_TickChartBox::vDraw() {
    vBeginPaint(N_GUI::PAINT_OWN_RECT);
    m_pData->vDrawAll();
    vEndPaint();
}

// Rebinds and reloads the sessions but does not draw; the new commodity appears with the next draw
// or refresh that paints.
void C_TickChartBox::vSetId(const T_NameID& tId) {
    m_pData->m_byBinding = 1;
    m_pData->m_tId = tId;
    m_pData->bBind();
    m_pData->vLoadSessions();
}

T_NameID C_TickChartBox::GetId() const {
    const C_TickChartData& d = *m_pData;
    if (d.m_byBinding == 1 && d.m_tId.iID != 0 && !d.m_tId.sName.empty()) return d.m_tId;
    return T_NameID{};
}

void C_TickChartBox::vDumpKernel() {
    if (!m_pData->bIsBound()) return;
    if (N_ApKernel::C_Kernel* k = m_pData->m_pCur->pGetKernel()) k->vShowAll();
}

}  // namespace N_Chart
