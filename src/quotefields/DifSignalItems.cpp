/*
 * Decides whether a stock's DIF indicator is rising and returns 1 or 0 for the signal columns "M1"
 * to "M7" and their variants. Each column first declares the fields and history it needs through
 * vDeclareSet; the tests then read those maps, so they must have been filled in between. The day,
 * yesterday and five-minute tests share one method: vStep carries stored averages forward by a
 * bar, and the new DIF and its gap to the signal are compared with earlier ones. The composite
 * columns add gain, average and RSV conditions to the "M3" test. pNewDifSignalItem picks the class
 * for a column number.
 */
#include "quotefields/DifSignalItems.h"

#include "gui/QuoteCellFormat.h"
#include "kernel/TEKDivTranslate.h"
#include "quotefields/QuoteFieldSettings.h"

#include <cmath>
#include <cstdlib>

namespace N_Quote::C_Quote_Field {

namespace {

// Goes into every DIF that vStep returns. In the gap comparisons it stands on both sides, so apart
// from float rounding it favours neither.
constexpr float kOff = 0.0005f;

// One bar of prices and the indicator state it is stepped from.
struct T_DifStep {
    // The averages as they stood before the bar to be added; passing a state that already includes
    // that bar would count it twice.
    float fFast, fSlow, fSignal;
    // How many bars the state already covers, handed to fSmoothStep with both averages.
    int32_t iBars;
};

// Counts the close twice and removes the price scale: close 10200, high 10400, low 9600 at scale
// 100 give 40400 * 0.25 / 100 = 101.
float fDemand(float c, float h, float l, float fScale) { return (2.0f * c + h + l) * 0.25f / fScale; }

// The state after one more bar: DIF v and signal s.
void vStep(const T_DifStep& t, float fDemandPrice, const int32_t aiPeriods[3], float& v, float& s, float* pFast = nullptr,
           float* pSlow = nullptr) {
    // aiPeriods holds the fast, slow and signal periods in that order.
    const float fast = fSmoothStep(fDemandPrice, t.fFast, aiPeriods[0], t.iBars);
    const float slow = fSmoothStep(fDemandPrice, t.fSlow, aiPeriods[1], t.iBars);
    v = (fast - slow) * 100.0f + kOff;
    // Moves the signal by 2 / (period + 1) of its distance to the DIF: with period 9, a signal of
    // 10 and a DIF of 20, it goes to 12.
    s = t.fSignal + (v - t.fSignal) * 2.0f / static_cast<float>(aiPeriods[2] + 1);
    // Only a caller that steps through several bars needs the new averages back, to build the next
    // state from them.
    if (pFast) *pFast = fast;
    if (pSlow) *pSlow = slow;
}

// The near-high rule of "M3": a positive reference, a close at or above the
// open and within H2 percent of a non-zero high.
bool bNearHigh2(double dRef, double c, double o, double h) {
    return bNearHigh(dRef, c, o, h, rQuoteFieldSettings().dNearHigh2);
}

// Prices are whole numbers with implied decimals, so 2 decimals give a divisor of 100.
float fScaleOf(int32_t d) { return static_cast<float>(std::pow(10.0, d)); }

}  // namespace

// Clears the maps first, so nothing remains from an earlier declaration. Indexing a map with a
// name creates an empty entry, and that entry is the declaration.
void C_DifSignalField::vDeclareSet(E_Set e) {
    m_mInt.clear();
    m_mString.clear();
    m_mRSV.clear();
    m_mDIF.clear();
    m_mSeries.clear();
    m_mDivTranslate.clear();
    switch (e) {
    // A test may read only the ids its set lists. Ids 12 and 15 are the references of the
    // near-high check for today and yesterday, which is why "M3" and the composites need the B
    // set.
    case SET_DAY_A: vDeclareInts({62, 7, 8, 9, 6, 3}); break;
    case SET_DAY_B: vDeclareInts({62, 7, 8, 9, 6, 3, 12, 15}); break;
    case SET_YESTERDAY: vDeclareInts({62, 3}); break;
    case SET_YESTERDAY_B: vDeclareInts({62, 3, 15}); break;
    case SET_MINUTE: vDeclareInts({62, 3}); break;
    }
    if (e == SET_MINUTE) {
        m_mRSV["分RSV"];
        m_mDIF["分DIF"];
        m_mDivTranslate["分DIF"];
        return;
    }
    m_mRSV["日RSV"];
    m_mDIF["日DIF"];
    m_mSeries["日VecDIF"];
    m_mDivTranslate["日DIF"];
    // The RSV adjustment is used by the "M5" composite, which declares SET_DAY_B.
    if (e == SET_DAY_B || e == SET_YESTERDAY_B) m_mDivTranslate["日RSV"];
}

// Uses find because the method is const and [] would insert; a name that was not declared yields a
// default adjustment.
N_ApKernel::C_TEK_DivTranslate C_DifSignalField::tAdjuster(const char* pszName) const {
    auto it = m_mDivTranslate.find(pszName);
    return it == m_mDivTranslate.end() ? N_ApKernel::C_TEK_DivTranslate() : tDivTranslateOf(it->second);
}

// Adds today's running bar to the stored day history and judges the result. A missing record, a
// zero price or a history that is not older than today gives 0.
int32_t C_DifSignalField::iTodayTest(E_Test e) {
    const int32_t c = I(6), o = I(7), h = I(8), l = I(9), iDate = I(62);
    if (e == TEST_M3 && !bNearHigh2(I(12), c, o, h)) return 0;
    if (!m_bDIFFound || c == 0) return 0;
    const T_DIFRecord& r = m_mDIF["日DIF"];
    // The history already holds today: no live step.
    if (!(r.iDate / 86400 < iDate / 86400)) return 0;
    float fc = static_cast<float>(c), fo = static_cast<float>(o), fh = static_cast<float>(h),
          fl = static_cast<float>(l);
    // Works on the float copies; the zero checks of high and low below still use the raw values.
    // Dates are in seconds, so dividing by 86400 elsewhere compares whole days.
    if (rQuoteFieldSettings().bDivUse) vEvalDivTranslate(tAdjuster("日DIF"), iDate, fc, fo, fh, fl);
    float v = 0, s = 0;
    vStep({r.fEMAFast, r.fEMASlow, r.fSignal, r.iBars}, fDemand(fc, fh, fl, fScaleOf(iDecimals())),
          rQuoteFieldSettings().aiDayDifDm, v, s);
    const bool bBoth = e == TEST_M3 ? l != 0 : (h != 0 && l != 0);
    // With a usable range today the new DIF must beat the last stored one, otherwise the one
    // before it.
    const float fRef = bBoth ? r.fDIF : r.fPrevDIF;
    // With a stored DIF of 1.0 and signal of 0.8, a new DIF of 1.5 and signal of 0.94 pass: 1.5 >
    // 1.0, and the gap grows from 0.2 to 0.56.
    const bool bM1 = v > fRef && (v - s) + kOff > (r.fDIF - r.fSignal) + kOff;
    if (e == TEST_M1) return bM1 ? 1 : 0;
    // "M2" and "M3" also want the new signal above the stored signal of one bar earlier.
    return bM1 && s > r.fPrevSignal ? 1 : 0;
}

// Finds the last daily bar before today, which after a weekend or holiday is more than one
// calendar day back. If the history ends today it takes the bar before the last; if it ends later
// than today there is no answer. The output is meaningful only when true is returned.
bool C_DifSignalField::bYesterdayBar(T_IndicatorBar& b) {
    const int32_t iToday = I(62) / 86400;
    const std::vector<T_IndicatorBar>& vBars = m_mRSV["日RSV"].vBars;
    if (vBars.empty()) return false;
    if (vBars.back().iDate / 86400 == iToday) {
        // Asks for three bars although only the second last is read.
        if (vBars.size() < 3) return false;
        b = vBars[vBars.size() - 2];
    } else if (vBars.back().iDate / 86400 < iToday) {
        b = vBars.back();
    } else {
        return false;
    }
    // A bar of nothing but zeros is a placeholder and counts as no bar.
    return !(b.iDate == 0 && b.fHigh == 0 && b.fLow == 0 && b.fOpen == 0 && b.fClose == 0);
}

// Runs the same rule as iTodayTest one day back, on the last completed bar and the stored series
// instead of live prices.
int32_t C_DifSignalField::iYesterdayTest(E_Test e) {
    const int32_t iDate = I(62), iToday = iDate / 86400;
    T_IndicatorBar b;
    if (!bYesterdayBar(b)) return 0;
    if (e == TEST_M3 && !bNearHigh2(I(15), b.fClose, b.fOpen, b.fHigh)) return 0;
    if (!m_bSeriesFound || b.fClose == 0) return 0;
    // Five DIF, five fast, five slow values (newest first), the bar count,
    // four signal (D-M) values, the last bar's time.
    const std::vector<double>& s = m_mSeries["日VecDIF"].vValues;
    if (s.size() < 21) return 0;
    const int32_t iBars = static_cast<int32_t>(s[15]);
    // The series must end before today, as index 0 is read as yesterday's value, index 1 as the
    // day before's and so on.
    if (!(static_cast<int32_t>(s[20]) / 86400 < iToday)) return 0;
    // Each vector holds min(bars, 5) values: index 2 needs three, DIF's too.
    if (iBars < 3) return 0;
    auto fDif = [&](int i) { return static_cast<float>(s[static_cast<size_t>(i)]); };
    auto fSig = [&](int i) { return static_cast<float>(s[static_cast<size_t>(16 + i)]); };
    // Drops fractions so that these prices are whole numbers like the live ones: 101.9 counts as
    // 101.
    float fc = std::trunc(b.fClose), fo = std::trunc(b.fOpen), fh = std::trunc(b.fHigh), fl = std::trunc(b.fLow);
    const bool bBoth = e == TEST_M3 ? fl != 0 : (fh != 0 && fl != 0);
    if (rQuoteFieldSettings().bDivUse) vEvalDivTranslate(tAdjuster("日DIF"), iDate, fc, fo, fh, fl);
    float v = 0, sg = 0;
    // Starts from index 1 of each run (6 = 5 + 1 for the fast average, 11 = 10 + 1 for the slow),
    // because index 0 already contains the bar being added.
    vStep({static_cast<float>(s[6]), static_cast<float>(s[11]), fSig(1), iBars},
          fDemand(fc, fh, fl, fScaleOf(iDecimals())), rQuoteFieldSettings().aiDayDifDm, v, sg);
    const float fRef = bBoth ? fDif(1) : fDif(2);
    const bool bM1 = v > fRef && (v - sg) + kOff > (fDif(1) - fSig(1)) + kOff;
    if (e == TEST_M1) return bM1 ? 1 : 0;
    return bM1 && sg > fSig(2) ? 1 : 0;
}

// Steps the stored five-minute state through all of today's bars and compares the last two
// results, then asks for a rising RSV as well.
int32_t C_DifSignalField::iMinuteTest(T_QuoteRow& row) {
    if (!m_bDIFFound) return 0;
    const int32_t iToday = I(62) / 86400;
    const T_DIFRecord& r = m_mDIF["分DIF"];
    // Must come before the bars are built, since both builds below take the row's reference price.
    vFillReferencePrice(row);
    std::vector<T_QuoteTick> vTicks;
    row.vCopyTicks(vTicks);
    std::vector<T_IndicatorBar> vToday;
    bool bNoTime = false;
    // Builds bars only if the minute history ends before today; otherwise vToday stays empty and
    // the two stored results are compared.
    if (r.iDate / 86400 < iToday) bNoTime = vBuildFiveMinuteBars(m_vSlots, vTicks, vToday, {}, row.m_fRefPrice);
    if (bNoTime) return 0;
    // Starting values from the stored record; the loop replaces them as it reaches today's last
    // two bars.
    float fLastDif = r.fDIF, fLastOsc = r.fDIF - r.fSignal;
    float fDifPrev = r.fPrevDIF, fPrevOsc = r.fPrevDIF - r.fPrevSignal;
    const float fScale = fScaleOf(iDecimals());
    if (!vTicks.empty() && !vToday.empty()) {
        T_DifStep t{r.fEMAFast, r.fEMASlow, r.fSignal, r.iBars};
        for (size_t i = 0; i < vToday.size(); ++i) {
            const T_IndicatorBar& b = vToday[i];
            float v = 0, s = 0, fast = 0, slow = 0;
            // The count grows with each step, so a bar is smoothed as if it had been in the
            // history from the start.
            t.iBars = r.iBars + static_cast<int32_t>(i);
            vStep(t, fDemand(b.fClose, b.fHigh, b.fLow, fScale), rQuoteFieldSettings().aiMinDifDm, v, s, &fast,
                  &slow);
            t.fFast = fast;
            t.fSlow = slow;
            t.fSignal = s;
            // With three bars today, the one at i = 1 becomes the previous result and the one at i
            // = 2 the latest.
            if (i + 2 == vToday.size()) {
                fDifPrev = v;
                fPrevOsc = v - s;
            }
            if (i + 1 == vToday.size()) {
                fLastDif = v;
                fLastOsc = v - s;
            }
        }
    }
    const bool bDifRising = fLastDif > fDifPrev, bOscRising = fLastOsc + kOff > fPrevOsc + kOff;
    // The RSV pair: stored while the minute history holds today, else over today's bars.
    const T_RSVRecord& rsv = m_mRSV["分RSV"];
    float fNew = 0, fOld = 0;
    if (!rsv.vBars.empty() && rsv.vBars.back().iDate / 86400 == iToday) {
        fNew = rsv.fRSV;
        fOld = rsv.fPrevRSV;
    } else {
        std::vector<T_IndicatorBar> vAll;
        vBuildFiveMinuteBars(m_vSlots, vTicks, vAll, rsv.vBars, row.m_fRefPrice);
        const int32_t m = rQuoteFieldSettings().iMinRsvBars;
        // Where the last close lies within the range of the latest m bars, in percent: low 95,
        // high 105, close 100 gives 50 plus kOff. An empty list or a flat or zero range leaves
        // fOut at its initial 0.
        auto fRsv = [m](const std::vector<T_IndicatorBar>& v, float& fOut) {
            if (v.empty()) return;
            float h = 0, l = 0;
            fRsvOfBars(v, m, h, l);
            if (h != 0 && l != 0 && h > l) fOut = (v.back().fClose - l) / (h - l) * 100.0f + kOff;
        };
        fRsv(vAll, fNew);
        if (!vAll.empty()) {
            // Dropping the newest bar and measuring again gives the RSV as it stood one bar
            // earlier.
            vAll.pop_back();
            fRsv(vAll, fOld);
        }
    }
    return bDifRising && bOscRising && fNew > fOld ? 1 : 0;
}

namespace {

// "M1", "M2", "M3": today against yesterday, the colour says which way it went.
template <C_DifSignalField::E_Test T, bool bSetB>
class C_DayChangeItem : public C_DifSignalField {
public:
    // The choice is fixed at compile time; bSetB must be true for TEST_M3, whose near-high check
    // reads ids 12 and 15.
    void vDeclareData() override { vDeclareSet(bSetB ? SET_DAY_B : SET_DAY_A); }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        N_GUI::N_Controls::sFormatIntCellB(cell, iTodayTest(T), iYesterdayTest(T));
    }
    // Nothing is cached: every getter and every formatting runs the test again on the current
    // fields.
    int32_t iGetValue() override { return iTodayTest(T); }
    double dGetValue() override { return iTodayTest(T); }
    int32_t iGetYesterdayValue() override { return iYesterdayTest(T); }
};

// "M01", "M02": "1" only on the day the signal appears.
template <C_DifSignalField::E_Test T>
class C_NewSignalItem : public C_DifSignalField {
public:
    void vDeclareData() override { vDeclareSet(SET_DAY_A); }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        N_GUI::N_Controls::sFormatIntCellC(cell, iTodayTest(T), iYesterdayTest(T));
    }
    int32_t iGetValue() override { return iTodayTest(T); }
    double dGetValue() override { return iTodayTest(T); }
    int32_t iGetYesterdayValue() override { return iYesterdayTest(T); }
};

// "昨M1", "昨M2", "昨M3".
template <C_DifSignalField::E_Test T>
class C_YesterdayItem : public C_DifSignalField {
public:
    void vDeclareData() override {
        // Yesterday's "M3" needs id 15, the reference its near-high check reads, and so cannot use
        // the shorter set.
        vDeclareSet(T == TEST_M1 ? SET_DAY_A : T == TEST_M2 ? SET_YESTERDAY : SET_YESTERDAY_B);
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override { N_GUI::N_Controls::sFormatIntCellA(cell, iYesterdayTest(T)); }
    int32_t iGetValue() override { return iYesterdayTest(T); }
    double dGetValue() override { return iYesterdayTest(T); }
};

// "M5", "M6", "M7": the "M3" rule with today's gain, the averages and the
// day RSV, judged today and yesterday.
enum E_Composite { COMPOSITE_M5, COMPOSITE_M6, COMPOSITE_M7 };
template <E_Composite K>
class C_CompositeItem : public C_DifSignalField {
public:
    void vDeclareData() override {
        vDeclareSet(SET_DAY_B);
        m_mDouble.clear();
        // Declares five averages for three days each, 15 ids in all. "M6" uses no averages and
        // leaves them out.
        if (K != COMPOSITE_M6)
            for (int32_t id = 33; id <= 47; ++id) m_mDouble[id] = 0.0;
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        N_GUI::N_Controls::sFormatIntCellB(cell, iToday(), iYesterday());
    }
    int32_t iGetValue() override { return iToday(); }
    double dGetValue() override { return iToday(); }
    int32_t iGetYesterdayValue() override { return iYesterday(); }

private:
    // MA1..MA5 of iAge days ago.
    double A(int k, int32_t iAge) const { return D(33 + 3 * k + iAge); }
    // Both level functions must return the full 5, one for each average. iAge may only be 0 or 1,
    // because the day before is read too: MA5 at age 2 is id 33 + 12 + 2 = 47, the last one
    // declared.
    bool bAveragesRise(int32_t p, int32_t iAge) const {
        const int32_t d = iDecimals();
        return iPriceAboveLevel(p, d, A(0, iAge), A(1, iAge), A(2, iAge), A(3, iAge), A(4, iAge)) == 5 &&
               iRisingLevel(d, A(0, iAge), A(1, iAge), A(2, iAge), A(3, iAge), A(4, iAge), A(0, iAge + 1),
                            A(1, iAge + 1), A(2, iAge + 1), A(3, iAge + 1), A(4, iAge + 1)) == 5;
    }
    // The grade must exceed the configured level; an equal one fails.
    bool bGradeAbove(int32_t p, int32_t iAge) const {
        return iTrendGrade(p, iDecimals(), A(0, iAge), A(1, iAge), A(2, iAge), A(3, iAge), A(4, iAge),
                           A(0, iAge + 1), A(1, iAge + 1), A(2, iAge + 1), A(3, iAge + 1), A(4, iAge + 1)) >
               rQuoteFieldSettings().iBullRankLevel;
    }
    int32_t iToday() {
        // The price filter and the DIF rule.
        if (iTodayTest(TEST_M3) == 0) return 0;
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        const int32_t c = I(6);
        // "M6" and "M7" need a gain over the reference beyond the configured threshold, and "M7"
        // also a high enough trend grade. "M5" skips both and goes on to the averages and the RSV.
        if (K != COMPOSITE_M5 && !bGainAbove(c, I(12), s.aiRsvThreshold[4])) return 0;
        if (K == COMPOSITE_M7 && !bGradeAbove(c, 0)) return 0;
        if (K != COMPOSITE_M5) return 1;
        if (!bAveragesRise(c, 0) || !m_bRSVFound) return 0;
        // Kept in a local variable because its address is passed to tDayRsv below; with adjustment
        // switched off a null pointer goes there instead.
        const N_ApKernel::C_TEK_DivTranslate tAdjust = tAdjuster("日RSV");
        const T_DayRsv t = tDayRsv(m_mRSV["日RSV"], I(62), I(8), I(9), I(7), c, I(9) != 0,
                                   s.bDivUse ? &tAdjust : nullptr, s.iDayRsvBars);
        return t.fToday >= static_cast<float>(s.aiRsvThreshold[3]) ? 1 : 0;
    }
    // Yesterday's bar on the day before's reference; the averages on
    // yesterday's close (the reference price); no RSV condition.
    int32_t iYesterday() {
        // The test reports only 0 or 1, so the bar it judged is fetched again for its close.
        if (iYesterdayTest(TEST_M3) == 0) return 0;
        T_IndicatorBar b;
        if (!bYesterdayBar(b)) return 0;
        const int32_t iClose = static_cast<int32_t>(std::trunc(b.fClose));
        if (K != COMPOSITE_M5 && !bGainAbove(iClose, I(15), rQuoteFieldSettings().aiRsvThreshold[4])) return 0;
        // Age 1 selects yesterday's averages and compares them with those of the day before that.
        if (K == COMPOSITE_M7 && !bGradeAbove(I(12), 1)) return 0;
        if (K == COMPOSITE_M5 && !bAveragesRise(I(12), 1)) return 0;
        return 1;
    }
};

// "M4": empty for rows that are not listed or OTC stocks, but sorted all the same.
class C_MinuteItem : public C_DifSignalField {
public:
    void vDeclareData() override { vDeclareSet(SET_MINUTE); }
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override {
        cell.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
        cell.strData.clear();
        // Leaves the cell blank before the costly minute test. The getters below make no such
        // market check, so a blank row can still carry a value of 1.
        if (!m_bDIFFound || (row.m_iMarket != 0 && row.m_iMarket != 1)) return;
        if (iMinuteTest(row) == 1) cell.strData.assign(1, '1');
    }
    // The getter receives no row, so it relies on the current one and returns 0 while none is set.
    int32_t iGetValue() override { return m_pCurRow ? iMinuteTest(*m_pCurRow) : 0; }
    double dGetValue() override { return iGetValue(); }
};

}  // namespace

// Each column's class under its item's name.
using C_Item137 = C_DayChangeItem<C_DifSignalField::TEST_M1, false>;
using C_Item138 = C_DayChangeItem<C_DifSignalField::TEST_M2, false>;
using C_Item156 = C_DayChangeItem<C_DifSignalField::TEST_M3, true>;
using C_Item154 = C_NewSignalItem<C_DifSignalField::TEST_M1>;
using C_Item155 = C_NewSignalItem<C_DifSignalField::TEST_M2>;
using C_Item163 = C_YesterdayItem<C_DifSignalField::TEST_M1>;
using C_Item150 = C_YesterdayItem<C_DifSignalField::TEST_M2>;
using C_Item157 = C_YesterdayItem<C_DifSignalField::TEST_M3>;
using C_Item164 = C_MinuteItem;
using C_Item165 = C_CompositeItem<COMPOSITE_M5>;
using C_Item166 = C_CompositeItem<COMPOSITE_M6>;
using C_Item171 = C_CompositeItem<COMPOSITE_M7>;

// Returns a new item that nothing here keeps, so it belongs to the caller; a number not listed
// gives null. A new column needs both its alias above and a case here.
C_Field_Base* pNewDifSignalItem(int32_t iIndex) {
    switch (iIndex) {
    case 137: return new C_Item137();
    case 138: return new C_Item138();
    case 156: return new C_Item156();
    case 154: return new C_Item154();
    case 155: return new C_Item155();
    case 163: return new C_Item163();
    case 150: return new C_Item150();
    case 157: return new C_Item157();
    case 164: return new C_Item164();
    case 165: return new C_Item165();
    case 166: return new C_Item166();
    case 171: return new C_Item171();
    default: return nullptr;
    }
}

}  // namespace N_Quote::C_Quote_Field
