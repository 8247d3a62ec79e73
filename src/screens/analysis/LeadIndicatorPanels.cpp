// The indicator panels of the market trend screen: bull and bear energy,
// average order sizes, the total-average difference and the advance/decline
// counts as series lines; the buy/sell differences in lots and orders as
// signed bars around a zero line.
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/ScreenHelpers.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/analysis/TrendDrawTap.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace N_Analysis {

namespace {

// The order flow at one row of the chosen source. For the whole market the
// raw totals are the index's own fields and the limit-locked parts are 0.
struct T_Flow {
    // Held in 64 bits so that the differences taken from these totals are formed without overflow
    // before iClamp32 narrows them.
    int64_t rawB = 0, rawS = 0, rawBn = 0, rawSn = 0;
    int64_t upB = 0, upBn = 0, downS = 0, downSn = 0;  // taken out of B, Bn, S, Sn
    int64_t downB = 0, upS = 0;                         // taken out of the energies
    int64_t T = 0;
    // The four net values leave out the limit-locked orders: rawB 500 with upB 120 gives 380. For
    // the whole market the locked parts are 0, so net equals raw.
    int64_t B() const { return rawB - upB; }
    int64_t S() const { return rawS - downS; }
    int64_t Bn() const { return rawBn - upBn; }
    int64_t Sn() const { return rawSn - downSn; }
};

// Where the bars of the day stand in the source's rows.
struct T_Bars {
    bool bRows = false;  // the source has rows
    int iLast = -1;      // the last row
    int iPerBar = 1;     // rows per bar
    int iFull = 0;       // full bars 1..iFull (bar 0 is row 0)
    int iPartial = 0;    // rows of the partial bar after iBase (five-minute bars)
    int iBase = 0;       // the row the partial bar starts after
    // Held to the last row because the newest bar may have started without being finished: with 4
    // rows per bar and iLast 22, bar 6 would end at row 24 and is read at 22.
    int iRowOf(int i) const { return std::min(iLast, i * iPerBar); }
    // Meant for bars from 1 up: bar 1 starts at row 0, and each bar starts at the row where the
    // one before it ends.
    int iStartOf(int i) const { return i * iPerBar - iPerBar; }
};

// Series of one element per minute of the longest day and a spare.
std::vector<int> vPanelSeries() { return std::vector<int>(static_cast<size_t>(std::max(iGetTradingMinutes(), 271) + 2), 0); }

// The range rule of the energy, average and difference panels: a bound of 0 is not set yet.
void vWiden(int& iMax, int& iMin, int iHigh, int iLow) {
    // From 0 and 0, a bar with high 50 and low 20 sets the range to 20..50, where plain max and
    // min would keep the low bound at 0. A later low of -30 then moves only the lower bound.
    if (iHigh > iMax || iMax == 0) iMax = iHigh;
    if (iLow < iMin || iMin == 0) iMin = iLow;
}

int iClamp32(int64_t v) {
    // Values beyond the int range stop at its ends instead of wrapping round to the other sign.
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The rows and quantities the panels read (the screen's chosen source).
class C_PanelSource {
public:
    // Works out the bar layout once and, for a single market's streams, takes their locks for the
    // life of the object, so the rows read through one source belong together. Keep such an object
    // short-lived, and let it go before drawing or taking other locks.
    explicit C_PanelSource(C_LeadIndicatorScreen& s) : m_s(s) {
        if (s.m_bWholeMarket) {
            const int n = s.m_pMainIndex ? std::min(s.m_pMainIndex->iRowCount(), 271) : 0;
            m_t.bRows = n > 0;
            m_t.iLast = n - 1;
            // The whole-market index has one row per minute, so rows per bar are simply minutes
            // per bar.
            m_t.iPerBar = s.m_bOneMinute ? 1 : 5;
        } else {
            const int n = s.iStatsRows();
            m_t.bRows = n > 0;
            m_t.iLast = n - 1;
            m_t.iPerBar = s.m_bOneMinute ? s.m_iTicksPerMinute : s.m_iTicksPerFiveMinutes;
            // Without a tick count no bar can be formed; dropping bRows makes the constructor
            // return before the remainder by iPerBar is taken.
            if (m_t.iPerBar <= 0) m_t.bRows = false, m_t.iPerBar = 1;
            if (m_pOrders = s.m_pOrderStream.get(); m_pOrders) m_pOrders->vLock();
            if (m_pTrades = s.m_pTradeStream.get(); m_pTrades) m_pTrades->vLock();
        }
        // The locks taken above stay held on this path too and are released by the destructor.
        if (!m_t.bRows) return;
        const int L = m_t.iLast;
        const int iMaxBars = static_cast<int>(vPanelSeries().size()) - 2;
        if (s.m_bWholeMarket) {
            // With last row 13 the five-minute layout is 2 full bars, 3 partial rows and iBase 10.
            m_t.iFull = s.m_bOneMinute ? L : L / 5;
            m_t.iPartial = s.m_bOneMinute ? 0 : L % 5;
            m_t.iBase = 5 * m_t.iFull;
        } else {
            // At least 1, because the divisions below would fail on 0.
            const int K = std::max(1, s.m_iTicksPerMinute);
            // A started minute counts.
            const int M = L / K + (L % K ? 1 : 0);
            // With 12 rows a minute, 60 per five minutes and last row 130, M is 11, so there are 2
            // full bars, iBase is 120 and 10 rows belong to the partial bar.
            m_t.iFull = s.m_bOneMinute ? M : M / 5;
            m_t.iPartial = s.m_bOneMinute ? 0 : L % m_t.iPerBar;
            m_t.iBase = m_t.iFull * m_t.iPerBar;
        }
        // Leaves room for the partial bar: a series of 273 elements gives iMaxBars 271, so full
        // bars end at 270 and a partial bar at 271 is still inside the vector.
        m_t.iFull = std::min(m_t.iFull, iMaxBars - 1);
    }
    ~C_PanelSource() {
        // Released in the reverse of the order they were taken in; a pointer is null where no lock
        // was taken.
        if (m_pTrades) m_pTrades->vUnlock();
        if (m_pOrders) m_pOrders->vUnlock();
    }
    // A copy would release the same locks a second time, so copying is ruled out.
    C_PanelSource(const C_PanelSource&) = delete;
    C_PanelSource& operator=(const C_PanelSource&) = delete;

    const T_Bars& rBars() const { return m_t; }
    // Zeros outside the rows.
    T_Flow tAt(int iRow) const {
        T_Flow f;
        if (iRow < 0 || iRow > m_t.iLast) return f;
        if (m_s.m_bWholeMarket) {
            // The index may be dereferenced here: without one iLast is -1, and the row check above
            // has already returned.
            I_TrendCommodity& m = *m_s.m_pMainIndex;
            f.rawB = m.iValue(iRow, "委買張數"), f.rawS = m.iValue(iRow, "委賣張數");
            f.rawBn = m.iValue(iRow, "委買筆數"), f.rawSn = m.iValue(iRow, "委賣筆數");
            f.T = m.iValue(iRow, "成交張數");
            return f;
        }
        // Without an order stream the order totals stay 0, the completeness tests of the panels
        // fail and their bars keep the value 0.
        if (I_TrendStream* p = m_pOrders) {
            // Fields are found by name on each read, so the names must match the stream's spelling
            // exactly.
            auto v = [&](const char* n) -> int64_t { return p->iValue(iRow, p->iField(n)); };
            f.rawB = v("股票委託買進數量"), f.rawS = v("股票委託賣出數量");
            f.rawBn = v("股票委託買進筆數"), f.rawSn = v("股票委託賣出筆數");
            f.upB = v("股票漲停委託買進數量"), f.upBn = v("股票漲停委託買進筆數");
            f.downS = v("股票跌停委託賣出數量"), f.downSn = v("股票跌停委託賣出筆數");
            f.downB = v("股票跌停委託買進數量"), f.upS = v("股票漲停委託賣出數量");
        }
        // Orders and trades are read at the same row number of two streams; either may be missing
        // without stopping the other.
        if (I_TrendStream* p = m_pTrades) f.T = p->iValue(iRow, p->iField("股票成交量"));
        return f;
    }
    // The partial bar's row: the latest of its rows for which bComplete holds, else -1.
    template <class F>
    int iPartialRow(F bComplete) const {
        // Runs from the newest row back and stops before iBase, which closes the last full bar:
        // iBase 10 with 3 partial rows tries 13, 12 and 11.
        for (int r = m_t.iBase + m_t.iPartial; r > m_t.iBase; --r)
            if (r <= m_t.iLast && bComplete(tAt(r))) return r;
        return -1;
    }

private:
    C_LeadIndicatorScreen& m_s;
    T_Bars m_t;
    // Set only for the single-market source, and non-null exactly while this object holds the
    // stream's lock.
    I_TrendStream* m_pOrders = nullptr;
    I_TrendStream* m_pTrades = nullptr;
};

// A caption box under band 4, in font sizes F and title sizes T: from 0
// (iLeft < 0) or 4F + iLeft + fLeft·T to 4F + 3 + fRight·T.
struct T_CaptionBox {
    int iLeft;
    double fLeft, fRight;
};

void vCaption(const T_CaptionBox& b, int iBand4Bottom, int F, int T) {
    // With F 16 and T 20, the box {6, 9.5, 13.5} runs from 64 + 6 + 190 = 260 to 64 + 3 + 270 =
    // 337.
    const int x1 = b.iLeft < 0 ? 0 : static_cast<int>(4 * F + b.iLeft + b.fLeft * T);
    N_Frame::vFillBox(x1, iBand4Bottom + 4, static_cast<int>(4 * F + 3 + b.fRight * T), iBand4Bottom + F, 0);
}

// Clears band 4, blanks the caption boxes and writes the caption under the band.
void vBeginPanel(C_LeadIndicatorScreen& s, std::initializer_list<T_CaptionBox> boxes, const char* pszCaption) {
    const int F = iGetFontSize(), T = s.m_iTitleFontSize;
    // Comes before the callers look for rows, so a panel without data shows its caption over an
    // empty band and not the previous panel.
    s.vClearBand(s.m_iBand4Top, s.m_iBand4Bottom);
    for (const T_CaptionBox& b : boxes) vCaption(b, s.m_iBand4Bottom, F, T);
    vTextOutByKind(4 * F + 3, s.m_iBand4Bottom + 6, pszCaption, 15, FONT_KIND_THIRD);
}

// The series of a panel with its range rounded for drawing; false without rows.
bool bRoundedSeries(T_IndicatorSeries& t) {
    if (!t.bRows) return false;
    // The rounding changes the series' own bounds. A flat range is left as it is and still counts
    // as drawable, since only missing rows give false.
    if (t.iMax != t.iMin) C_LeadIndicatorScreen::vRoundScaleRange(t.iMax, t.iMin);
    return true;
}

// Sets bars iFirst..last at the rows where bComplete holds, then the partial
// bar at its latest complete row; counts the bars.
template <class C, class S>
void vSetCompleteBars(const C_PanelSource& src, T_IndicatorSeries& t, int iFirst, C bComplete, S vSet) {
    const T_Bars& b = src.rBars();
    // A bar whose row is incomplete is not skipped in the numbering: it keeps the 0 that
    // vPanelSeries gave it.
    for (int i = iFirst; i <= b.iFull; ++i)
        if (const T_Flow f = src.tAt(b.iRowOf(i)); bComplete(f)) vSet(i, f);
    t.iCount = b.iFull;
    if (b.iPartial > 0) {
        // The partial bar follows the last full one and is counted even if none of its rows is
        // complete; its element is then 0.
        ++t.iCount;
        if (const int r = src.iPartialRow(bComplete); r >= 0) vSet(t.iCount, src.tAt(r));
    }
}

}  // namespace

// Energy is the net order quantity, less the orders resting at the opposite limit, less the traded
// volume. With rawB 1000, upB 100, downB 50 and T 600 the bull side is 1000 - 100 - 50 - 600 =
// 250; the bear side does the same with downS and upS.
T_IndicatorSeries C_LeadIndicatorScreen::tEnergySeries() {
    T_IndicatorSeries t;
    C_PanelSource src(*this);
    const T_Bars& b = src.rBars();
    // Without rows the vectors stay empty, so callers must look at bRows before they touch an
    // element.
    if (!(t.bRows = b.bRows)) return t;
    t.vFirst = vPanelSeries(), t.vSecond = vPanelSeries();
    // Tests the raw totals, so a side made up wholly of limit-locked orders still gives a bar.
    auto bComplete = [](const T_Flow& f) { return f.rawB != 0 && f.rawS != 0 && f.T != 0; };
    auto vSet = [&](int i, const T_Flow& f) {
        const int bull = iClamp32(f.B() - f.downB - f.T), bear = iClamp32(f.S() - f.upS - f.T);
        t.vFirst[static_cast<size_t>(i)] = bull, t.vSecond[static_cast<size_t>(i)] = bear;
        vWiden(t.iMax, t.iMin, std::max(bull, bear), std::min(bull, bear));
    };
    // Begins at bar 0, since row 0 is a bar like the others here.
    vSetCompleteBars(src, t, 0, bComplete, vSet);
    return t;
}

int C_LeadIndicatorScreen::iDrawOrderEnergyPanel() {
    vBeginPanel(*this, {{3, 0, 4}, {6, 9.5, 13.5}}, "多方能量          空方能量");
    // The series comes back by value, so the stream locks are already released when the drawing
    // starts.
    T_IndicatorSeries t = tEnergySeries();
    if (!bRoundedSeries(t)) return 0;
    return iDrawTwoSeriesBand(m_iBand4Top, m_iBand4Bottom, t.iMax, t.iMin, t.vFirst.data(), t.vSecond.data(), t.iCount);
}

// Unlike the total averages of tAverageDifferenceSeries, a bar here is the change in quantity over
// the change in order count between its first and last row. With B going from 1000 to 1300 and Bn
// from 200 to 260, the buy side is iThousandths(300, 60).
T_IndicatorSeries C_LeadIndicatorScreen::tAverageOrderSizeSeries() {
    T_IndicatorSeries t;
    C_PanelSource src(*this);
    const T_Bars& b = src.rBars();
    if (!(t.bRows = b.bRows)) return t;
    t.vFirst = vPanelSeries(), t.vSecond = vPanelSeries();
    std::vector<int>& vBuy = t.vFirst;
    std::vector<int>& vSell = t.vSecond;
    // Row 0: the raw totals.
    const T_Flow f0 = src.tAt(0);
    // The count is the divisor, so a side without orders is set to 0 and not divided.
    vBuy[0] = f0.rawBn ? iThousandths(f0.rawB, f0.rawBn) : 0;
    vSell[0] = f0.rawSn ? iThousandths(f0.rawS, f0.rawSn) : 0;
    t.iMax = t.iMin = std::max(vBuy[0], vSell[0]);
    // One bar from row s to row e: each side with a changed order count.
    auto vBar = [&](int i, const T_Flow& s, const T_Flow& e) {
        // A zero in one of the eight totals means a row not yet filled; a difference against it
        // would show the whole running total as one bar's change, so both sides stay 0.
        if (!(s.B() && s.Bn() && s.S() && s.Sn() && e.B() && e.Bn() && e.S() && e.Sn())) return;
        const int64_t dBn = e.Bn() - s.Bn(), dSn = e.Sn() - s.Sn();
        // Started the wrong way round, so that the range is widened only if at least one side
        // below had a value.
        int iHigh = INT32_MIN, iLow = INT32_MAX;
        if (dBn != 0) {
            const int v = iThousandths(e.B() - s.B(), dBn);
            vBuy[static_cast<size_t>(i)] = v;
            iHigh = std::max(iHigh, v), iLow = std::min(iLow, v);
        }
        if (dSn != 0) {
            const int v = iThousandths(e.S() - s.S(), dSn);
            vSell[static_cast<size_t>(i)] = v;
            iHigh = std::max(iHigh, v), iLow = std::min(iLow, v);
        }
        if (iLow <= iHigh) vWiden(t.iMax, t.iMin, iHigh, iLow);
    };
    // Neighbouring bars share a row, the end of one being the start of the next, so no change
    // between rows is lost or counted twice.
    for (int i = 1; i <= b.iFull; ++i) vBar(i, src.tAt(b.iStartOf(i)), src.tAt(b.iRowOf(i)));
    t.iCount = b.iFull;
    if (b.iPartial > 0) {
        ++t.iCount;
        // iBase can lie one or more rows past the data when the last minute is only started, hence
        // the limit to iLast.
        const T_Flow s = src.tAt(std::min(b.iBase, b.iLast));
        if (s.rawB && s.rawBn && s.rawS && s.rawSn) {
            // Searches with the net totals, the same condition vBar sets for the end row, so the
            // row found is not turned down there for its own totals.
            const int r = src.iPartialRow([](const T_Flow& f) { return f.B() && f.Bn() && f.S() && f.Sn(); });
            if (r >= 0) vBar(t.iCount, s, src.tAt(r));
        }
    }
    return t;
}

int C_LeadIndicatorScreen::iDrawAverageOrderSizePanel() {
    vBeginPanel(*this, {{3, 0, 5}, {6, 9.5, 14.5}},
                m_bOneMinute ? "一分鐘均買         一分鐘均賣" : "五分鐘均買         五分鐘均賣");
    T_IndicatorSeries t = tAverageOrderSizeSeries();
    if (!bRoundedSeries(t)) return 0;
    return iDrawTwoSeriesBand(m_iBand4Top, m_iBand4Bottom, t.iMax, t.iMin, t.vFirst.data(), t.vSecond.data(), t.iCount);
}

// Each value is the average buy order less the average sell order over the running totals up to
// the bar's row, so it moves more slowly than the per-bar averages.
T_IndicatorSeries C_LeadIndicatorScreen::tAverageDifferenceSeries() {
    T_IndicatorSeries t;
    C_PanelSource src(*this);
    const T_Bars& b = src.rBars();
    if (!(t.bRows = b.bRows)) return t;
    t.vFirst = vPanelSeries();
    std::vector<int>& v = t.vFirst;
    // Divides by both order counts, so it may be called only where bComplete holds.
    auto iDiff = [](const T_Flow& f) { return iThousandths(f.B(), f.Bn()) - iThousandths(f.S(), f.Sn()); };
    auto bComplete = [](const T_Flow& f) { return f.B() && f.Bn() && f.S() && f.Sn(); };
    // The first minute is a bar like the others: without all four totals it
    // has no difference, and the line starts mid-range.
    if (const T_Flow f0 = src.tAt(0); bComplete(f0)) v[0] = iDiff(f0);
    // If the first value is 0, vWiden reads both bounds as unset and the first later bar that has
    // a value sets them.
    t.iMax = t.iMin = v[0];
    auto vSet = [&](int i, const T_Flow& f) {
        v[static_cast<size_t>(i)] = iDiff(f);
        vWiden(t.iMax, t.iMin, v[static_cast<size_t>(i)], v[static_cast<size_t>(i)]);
    };
    // Starts at 1 because bar 0 has been handled above.
    vSetCompleteBars(src, t, 1, bComplete, vSet);
    return t;
}

int C_LeadIndicatorScreen::iDrawAverageDifferencePanel() {
    vBeginPanel(*this, {{-1, 0, 6.5}}, "總均買-總均賣");
    T_IndicatorSeries t = tAverageDifferenceSeries();
    if (!bRoundedSeries(t)) return 0;
    return iDrawSignedSeries(m_iBand4Top, m_iBand4Bottom, t.iMax, t.iMin, t.vFirst.data(), t.vFirst[0], t.iCount);
}

T_IndicatorSeries C_LeadIndicatorScreen::tAdvanceDeclineSeries() {
    T_IndicatorSeries t;
    {
        // Needed only to learn whether the source has rows. The block ends here so that its stream
        // locks are gone before the breadth stream is locked below.
        C_PanelSource src(*this);
        if (!(t.bRows = src.rBars().bRows)) return t;
    }
    // The 55 five-minute samples are minutes 0, 5 and so on up to 270, since 54 * 5 = 270.
    const int iStep = m_bOneMinute ? 1 : 5, iSamples = m_bOneMinute ? 271 : 55;
    int iFirstUp = 0;
    if (I_TrendStream* p = m_pBreadthStream.get()) {
        p->vLock();
        // The first count of rising stocks gives both bounds their start, so that the range does
        // not reach down to 0 for no reason; without a stream or rows it starts at 0.
        if (p->iCount() > 0) iFirstUp = p->iValue(0, p->iField("上漲家數"));
        p->vUnlock();
    }
    t.iMax = t.iMin = iFirstUp;
    t.vFirst = vPanelSeries(), t.vSecond = vPanelSeries(), t.vThird = vPanelSeries();
    const int n = static_cast<int>(m_vBreadth.size());
    if (n > 1) {
        for (int k = 0; k < iSamples && k < static_cast<int>(t.vFirst.size()); ++k) {
            // The last sample is moved back to the newest minute: 14 minutes in five-minute steps
            // are read at 0, 5, 10 and 13, and the loop then stops.
            const int idx = std::min(k * iStep, n - 1);
            const T_BreadthMinute& r = m_vBreadth[static_cast<size_t>(idx)];
            t.vFirst[static_cast<size_t>(k)] = r.iUp, t.vSecond[static_cast<size_t>(k)] = r.iDown;
            t.vThird[static_cast<size_t>(k)] = r.iFlat;
            // A minute with all three counts at 0 has no data; it is copied but must not pull the
            // lower bound to 0.
            if (r.iUp || r.iDown || r.iFlat) {
                t.iMax = std::max({t.iMax, r.iUp, r.iDown, r.iFlat});
                t.iMin = std::min({t.iMin, r.iUp, r.iDown, r.iFlat});
            }
            // Counts the samples with sample 0 included, whereas the other series set iCount to
            // the index of their last bar.
            ++t.iCount;
            if (idx == n - 1) break;
        }
    }
    return t;
}

int C_LeadIndicatorScreen::iDrawAdvanceDeclinePanel() {
    vBeginPanel(*this, {{-1, 0, 6.5}},
                m_bOneMinute ? "(一分鐘)漲         跌         平" : "(五分鐘)漲         跌         平");
    T_IndicatorSeries t = tAdvanceDeclineSeries();
    if (!bRoundedSeries(t)) return 0;
    // All three lines are drawn with one common range, so their heights can be compared.
    iDrawCountSeries(m_iBand4Top, m_iBand4Bottom, t.iMax, t.iMin, t.vFirst.data(), t.vFirst[0], t.iCount, 12);
    iDrawCountSeries(m_iBand4Top, m_iBand4Bottom, t.iMax, t.iMin, t.vSecond.data(), t.vSecond[0], t.iCount, 11);
    return iDrawCountSeries(m_iBand4Top, m_iBand4Bottom, t.iMax, t.iMin, t.vThird.data(), t.vThird[0], t.iCount, 15);
}

// ---- buy/sell difference bars --------------------------------------------

namespace {

// The order matters: the value is the index into kForms and travels as iKind to tDifferenceSeries.
enum class E_Difference { kLots, kOrders, kLotsPerInterval, kOrdersPerInterval };

struct T_DifferenceForm {
    const char* pszCaption1;  // five-minute (or the only) caption
    const char* pszCaption2;  // one-minute caption, null for the same
    const char* pszTitle4;    // the title in mode 4
    double fWidth, fWidth4;   // caption widths in T
};

// One row for each E_Difference value, in the same order; a new kind needs its row at the matching
// place.
const T_DifferenceForm kForms[] = {
    {"總委買張-總委賣張", nullptr, "買張-賣張", 8.5, 4.5},
    {"總委買筆-總委賣筆", nullptr, "買筆-賣筆", 8.5, 4.5},
    {"(五分鐘)委買張-委賣張", "(一分鐘)委買張-委賣張", "(一分鐘)買張-賣張", 10.5, 8.5},
    {"(五分鐘)委買筆-委賣筆", "(一分鐘)委買筆-委賣筆", "(一分鐘)買筆-賣筆", 10.5, 8.5},
};

}  // namespace

// The shared body of the four difference panels; the kind picks the texts, the band and the
// values.
static int iDrawDifferencePanel(C_LeadIndicatorScreen& s, E_Difference e) {
    const int F = iGetFontSize(), W = iGetScreenWidth(), T = s.m_iTitleFontSize;
    const bool bLots = e == E_Difference::kLots || e == E_Difference::kLotsPerInterval;
    const T_DifferenceForm& form = kForms[static_cast<int>(e)];
    int iTop = s.m_iBand4Top, iBottom = s.m_iBand4Bottom;
    if (s.m_cMarketMode == 4 && bLots) {
        // Mode 4 shows two panels at once: the lots go into the band under band 2, the orders stay
        // in band 4. Chart edges 46 and 652 give a band height of (652 - 46 - 6) / 4 = 150, the
        // same sum as in vDrawLowerPanels.
        const int iBand = (s.m_iChartBottom - s.m_iChartTop - 6) / 4;
        iTop = s.m_iBand2Bottom + 2, iBottom = s.m_iBand2Bottom + 2 + iBand;
    }
    s.vClearBand(iTop, iBottom);
    if (s.m_cMarketMode == 4) {
        // The title sits inside the panel, flush with the chart's right edge: with W 1280, F 16, T
        // 20 and width 4.5 it runs from 979 to 1069.
        const int k = static_cast<int>(form.fWidth4 * T);
        N_Frame::vFillBox(W - 13 * F - 3 - k, iTop, W - 13 * F - 3, iTop + T, 1);
        vTextOutByKind(W - 13 * F - 3 - k, iTop, form.pszTitle4, 14, FONT_KIND_THIRD);
    } else {
        vCaption({-1, 0, form.fWidth}, s.m_iBand4Bottom, F, T);
        const char* psz = s.m_bOneMinute && form.pszCaption2 ? form.pszCaption2 : form.pszCaption1;
        vTextOutByKind(4 * F + 3, s.m_iBand4Bottom + 6, psz, 15, FONT_KIND_THIRD);
    }
    // Asks for the row state alone, so no hour lines are drawn and no values computed for an empty
    // source.
    if (!s.tDifferenceSeries(static_cast<int>(e), true).bRows) return 0;
    // Must come before the bars, which are placed and sized by m_fBarWidth.
    s.vRecomputeBarWidth();
    s.vDrawHourLines(iTop, iBottom, 7);
    vTrendPen(7, SOLID, 1);
    T_IndicatorSeries t = s.tDifferenceSeries(static_cast<int>(e), false);
    bRoundedSeries(t);
    s.vDrawDifferenceBars(iTop, iBottom, t.iMax, t.iMin, t.vFirst.data(), t.iCount);
    return 0;
}

// iKind is an E_Difference value as an int. With bRowsOnly only bRows is filled in and the vectors
// stay empty.
T_IndicatorSeries C_LeadIndicatorScreen::tDifferenceSeries(int iKind, bool bRowsOnly) {
    T_IndicatorSeries t;
    const E_Difference e = static_cast<E_Difference>(iKind);
    const bool bLots = e == E_Difference::kLots || e == E_Difference::kLotsPerInterval;
    const bool bInterval = e == E_Difference::kLotsPerInterval || e == E_Difference::kOrdersPerInterval;
    C_PanelSource src(*this);
    const T_Bars& b = src.rBars();
    if (!(t.bRows = b.bRows) || bRowsOnly) return t;
    // The value of a bar and whether it is defined.
    auto bValue = [&](const T_Flow& f, const T_Flow& p, int& v) {
        const int64_t x = bLots ? f.B() : f.Bn(), y = bLots ? f.S() : f.Sn();
        if (!bInterval) {
            // A missing side would turn the other side's total into the difference, so the bar is
            // left undefined and keeps 0.
            if (x == 0 || y == 0) return false;
            v = iClamp32(x - y);
            return true;
        }
        // The interval kinds compare with p, the row where the bar starts. Buying from 900 to 1000
        // and selling from 700 to 650 gives 100 - 0 = 100.
        const int64_t x0 = bLots ? p.B() : p.Bn(), y0 = bLots ? p.S() : p.Sn();
        if (x == 0 || y == 0 || x0 == 0 || y0 == 0) return false;
        // Withdrawn orders count as nothing added.
        v = iClamp32(std::max<int64_t>(0, x - x0) - std::max<int64_t>(0, y - y0));
        return true;
    };
    t.vFirst = vPanelSeries();
    std::vector<int>& v = t.vFirst;
    // A full day's one-minute bars end at 270; the whole-market rows are already cut to 271, so
    // their last bar is 270 without this limit.
    const int iBars = m_bOneMinute && !m_bWholeMarket ? std::min(b.iFull, 270) : b.iFull;
    for (int k = 1; k <= iBars; ++k) {
        int x = 0;
        if (bValue(src.tAt(b.iRowOf(k)), src.tAt(b.iStartOf(k)), x)) v[static_cast<size_t>(k)] = x;
    }
    t.iCount = iBars;
    if (b.iPartial > 0) {
        ++t.iCount;
        // The partial bar is measured from the end of the last full bar; iRowOf keeps that row
        // inside the data.
        const T_Flow p = src.tAt(b.iRowOf(iBars));
        // Takes the newest defined row, as iPartialRow does, but has its own loop because being
        // defined also depends on the start row p.
        for (int r = b.iBase + b.iPartial; r > b.iBase; --r) {
            int x = 0;
            if (r <= b.iLast && bValue(src.tAt(r), p, x)) {
                v[static_cast<size_t>(t.iCount)] = x;
                break;
            }
        }
    }
    // Undefined bars take part with their 0, so the range then includes the zero line.
    for (int k = 1; k <= t.iCount; ++k)
        t.iMax = std::max(t.iMax, v[static_cast<size_t>(k)]), t.iMin = std::min(t.iMin, v[static_cast<size_t>(k)]);
    return t;
}

int C_LeadIndicatorScreen::iDrawLotsDifferencePanel() { return iDrawDifferencePanel(*this, E_Difference::kLots); }
int C_LeadIndicatorScreen::iDrawOrdersDifferencePanel() { return iDrawDifferencePanel(*this, E_Difference::kOrders); }
int C_LeadIndicatorScreen::iDrawLotsPerIntervalPanel() {
    return iDrawDifferencePanel(*this, E_Difference::kLotsPerInterval);
}
int C_LeadIndicatorScreen::iDrawOrdersPerIntervalPanel() {
    return iDrawDifferencePanel(*this, E_Difference::kOrdersPerInterval);
}

// Draws the guide lines and labels first and the bars over them. Bars grow from y0, the height of
// value 0: the bottom when nothing is negative, the top when nothing is positive, otherwise in
// between.
void C_LeadIndicatorScreen::vDrawDifferenceBars(int iTop, int iBottom, int iMax, int iMin, const int* v,
                                                int iCount) const {
    // Equal bounds would make d zero, and yOf divides by it.
    if (iMax == iMin) return;
    const int F = iGetFontSize(), W = iGetScreenWidth();
    // Half a text line is kept free at both ends, so that the centred labels of the extremes fit
    // inside the band.
    const int yT = iTop + F / 2, yB = iBottom - F / 2;
    const float d = static_cast<float>(iMax) - static_cast<float>(iMin);
    auto yOf = [&](int x) {
        // Screen y grows downwards, so iMin lands on yB and iMax on yT. For the range -100..300
        // between yT 100 and yB 500, value 0 lies at 500 - 100 / 400 * 400 = 400.
        return static_cast<int>(static_cast<float>(yB) -
                                (static_cast<float>(x) - static_cast<float>(iMin)) / d * static_cast<float>(yB - yT));
    };
    auto vLine = [&](int y) { vTrendLine(4 * F + 3, y, W - 13 * F - 3, y); };
    auto vLabel = [&](int y, int x) {
        // Clears the label's place left of the chart first, so that an older number does not show
        // through.
        N_Frame::vFillBox(0, y - F / 2, 4 * F - 1, y + F - F / 2 - 1, 0);
        char sz[24];
        std::snprintf(sz, sizeof sz, "%8ld", static_cast<long>(x));
        vTextOut(0, y - F / 2, sz, 7);
    };
    vTrendPen(7, DOTTED, 1);
    int y0 = 0;
    if (iMin == 0) {
        y0 = yB;
    } else if (iMax == 0) {
        y0 = yT;
    } else {
        y0 = yOf(0);
        vLine(y0);
    }
    if (iMin == 0 || iMax == 0) {
        // With values on one side only, the zero line is an edge of the band, so a line at half
        // the range takes the middle: 0..400 gets one at 200.
        const int h = (iMin == 0 ? iMax : iMin) / 2;
        const int yh = yOf(h);
        vLine(yh);
        vLabel(yh, h);
    }
    const int yMax = iMax > 0 ? yT : y0, yMin = iMin < 0 ? yB : y0;
    vLine(yMax);
    vLabel(yMax, iMax);
    vLine(yMin);
    vLabel(yMin, iMin);
    vTrendPen(7, SOLID, 1);
    // Bars past the trading day's length are not drawn, even if the series holds more.
    const int iLimit = m_bOneMinute ? iGetTradingMinutes() : iGetFiveMinuteBars();
    const float p = m_fBarWidth;
    // Half the width of a five-minute bar: a spacing of 10 gives 3.5, cut to 3, so the bar covers
    // 3 pixels to each side and leaves a gap to its neighbour.
    const int w = static_cast<int>(p / 5.0f * 2.0f - 0.5f);
    for (int i = 1; i <= iCount && i <= iLimit; ++i) {
        const int x = v[i];
        // Leaves out both true zeros and undefined bars, which the series does not tell apart.
        if (x == 0) continue;
        // Each sign is scaled on its own side of y0. With the range -100..300, yT 100, y0 400 and
        // yB 500, the value 150 ends at 250 and -50 at 450.
        const int y = x > 0 ? static_cast<int>(static_cast<float>(y0) - static_cast<float>(x) / static_cast<float>(iMax) *
                                                                          static_cast<float>(y0 - yT))
                            : static_cast<int>(static_cast<float>(yB) - (static_cast<float>(x) - static_cast<float>(iMin)) /
                                                                          static_cast<float>(-iMin) *
                                                                          static_cast<float>(yB - y0));
        const int c = x > 0 ? 12 : 11;
        if (m_bOneMinute) {
            const int xx = iPointX(i);
            vTrendPen(c, SOLID, 1);
            vTrendLine(xx, y, xx, y0);
        } else {
            const int xx = m_iAxisLeft + static_cast<int>(static_cast<float>(i) * p);
            vTrendBar(xx - w, y, xx + w, y0, c);
        }
    }
    vTrendPen(7, SOLID, 1);
}

// The panel numbers are the ones vDrawLowerPanels passes on; numbers outside 1 to 8 draw nothing.
void C_LeadIndicatorScreen::vDrawIndicatorPanel(int iPanel) {
    switch (iPanel) {
    case 1: iDrawOrderEnergyPanel(); break;
    case 2: iDrawLotsDifferencePanel(); break;
    case 3: iDrawOrdersDifferencePanel(); break;
    case 4: iDrawAverageOrderSizePanel(); break;
    case 5: iDrawLotsPerIntervalPanel(); break;
    case 6: iDrawOrdersPerIntervalPanel(); break;
    case 7: iDrawAverageDifferencePanel(); break;
    case 8: iDrawAdvanceDeclinePanel(); break;
    default: break;
    }
}

}  // namespace N_Analysis
