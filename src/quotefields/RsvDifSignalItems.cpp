/*
 * Evaluates day conditions on price, volume, averages, DIF and RSV as columns that hold 1 or 0,
 * and shows the previous day's RSV in one more column. Each flag is a C_SignalItem steered by a
 * T_Row constant, and the factory pairs the index with its row. vDeclareData adds to a common set
 * of fields what the row's tests need. iGetValue then runs the tests in a fixed order and stops at
 * the first that fails. The DIF and RSV steps combine a stored record with the live prices and
 * fail when the record was not found.
 */
#include "quotefields/RsvDifSignalItems.h"

#include "gui/QuoteCellFormat.h"
#include "kernel/TEKDivTranslate.h"
#include "quotefields/IndicatorHelpers.h"
#include "quotefields/QuoteFieldSettings.h"

#include <cmath>

namespace N_Quote::C_Quote_Field {

namespace {

// Added to today's DIF, so at ordinary magnitudes a DIF level with the stored one still passes the
// > test in bDifStep. In the comparison of the two gaps it stands on both sides.
constexpr float kRsvDifSignalItemsOff = 0.0005f;

// GATE_BASIC asks only for a live price that is not below field 7. The other three also ask for a
// price near field 8, each with its own limit from the settings.
enum E_Gate { GATE_BASIC, GATE_HIGH1, GATE_HIGH2, GATE_HIGH3 };
// MA_CLOSE to MA_WIDENING build on each other: each stage includes the tests of the ones before
// it. MA_LEVEL stands apart and compares a single grade with a limit.
enum E_Averages { MA_NONE, MA_CLOSE, MA_RISING, MA_ORDER, MA_WIDENING, MA_LEVEL };
// DIF_BARS compares only the gap between DIF and signal with the stored gap; DIF_BOTH also wants
// the DIF itself above the stored one.
enum E_Dif { DIF_NONE, DIF_BARS, DIF_BOTH };
// Values from 0 up index aiRsvThreshold, so the numbers must not be rearranged; RSV_NONE skips the
// step.
enum E_Rsv { RSV_NONE = -1, RSV_FIRST = 0, RSV_SECOND = 1, RSV_THIRD = 2 };

// One row of the table: the conditions of a column, left to right.
struct T_Row {
    E_Gate eGate;
    bool bVolume;
    E_Averages eAverages;
    E_Dif eDif;
    E_Rsv eRsv;
    bool bRsvRising;
    // Must fit eAverages: every mode but MA_NONE reads the averages of offset 0, and MA_RISING,
    // MA_ORDER, MA_WIDENING and MA_LEVEL also read those of offset 1.
    bool bAverages, bPrevAverages;   // the doubles declared
    bool bGain = false;              // today's gain above K5
};

// The ex-rights adjuster of an indicator record (empty when not declared).
N_ApKernel::C_TEK_DivTranslate tAdjusterOf(const std::map<std::string, T_DivTranslateRecord>& m, const char* psz) {
    auto it = m.find(psz);
    return it == m.end() ? N_ApKernel::C_TEK_DivTranslate() : tDivTranslateOf(it->second);
}

class C_SignalItem : public C_MaAlignmentField {
public:
    explicit C_SignalItem(const T_Row& t) : m_t(t) {}

    void vDeclareData() override {
        // Emptied first, so ids from an earlier declaration do not linger in these maps.
        m_mInt.clear();
        m_mDouble.clear();
        m_mRSV.clear();
        m_mDIF.clear();
        vDeclareInts({62, 12, 7, 8, 9, 6, 3});
        if (m_t.bVolume) vDeclareInts({26, 31});
        if (m_t.bAverages) vDeclareAverages({0});
        if (m_t.bPrevAverages) vDeclareAverages({1});
        if (m_t.eDif != DIF_NONE) {
            // operator[] of std::map inserts a default record for a missing key, so these bare
            // expressions are the declaration itself.
            m_mDIF["日DIF"];
            m_mDivTranslate["日DIF"];
        }
        if (m_t.eRsv != RSV_NONE) {
            m_mRSV["日RSV"];
            m_mDivTranslate["日RSV"];
        }
    }
    // The gate comes first and rules out a zero price and a zero reference, so the later tests
    // work on a live price.
    int32_t iGetValue() override { return bGate() && bGain() && bAverages() && bDifStep() && bRsvStep() ? 1 : 0; }
    double dGetValue() override { return iGetValue(); }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override { N_GUI::N_Controls::sFormatIntCellA(cell, iGetValue()); }

private:
    bool bGate() const {
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        if (m_t.bVolume) {
            const int32_t g = I(31), y = I(26);
            if (g == 0 || y == 0) return false;
            // Field 31 in percent of field 26, cut to a whole number before the comparison: 1499
            // against 1000 is 149.9, counts as 149 and fails a limit of 150.
            const float f = static_cast<float>(g) * 100.0f / static_cast<float>(y);
            if (static_cast<int32_t>(f) < s.iGuessVolRefCount) return false;
        }
        const int32_t c = I(6), h = I(8);
        if (I(12) == 0 || c == 0 || c < I(7)) return false;
        if (m_t.eGate == GATE_BASIC) return true;
        const double t = m_t.eGate == GATE_HIGH1 ? s.dNearHigh1 : m_t.eGate == GATE_HIGH2 ? s.dNearHigh2 : s.dNearHigh3;
        // Distance from the high in percent: price 98 with high 100 gives 2.0, which passes a
        // limit of 2.5 but not one of 2.0. Both values carry the same scale, so no decimals are
        // needed, and h is tested first because it is the divisor.
        return h != 0 && std::fabs(static_cast<double>(c) - h) * 100.0 / h < t;
    }
    bool bAverages() const {
        if (m_t.eAverages == MA_NONE) return true;
        const int32_t d = iDecimals(), p = I(6);
        const T_Averages a = tAverages(0);
        // Handled before the staged tests: the grade takes both sets of averages at once and must
        // lie strictly above the limit.
        if (m_t.eAverages == MA_LEVEL) {
            const T_Averages b = tAverages(1);
            return iTrendGrade(p, d, a.a[0], a.a[1], a.a[2], a.a[3], a.a[4], b.a[0], b.a[1], b.a[2], b.a[3],
                               b.a[4]) > rQuoteFieldSettings().iBullRankLevel;
        }
        // From here the stages run in enum order, and each returns once the row's own stage is
        // reached. A MA_ORDER row has thus passed the price test and the rising test too, each
        // with level 5.
        if (iPriceAboveLevel(p, d, a.a[0], a.a[1], a.a[2], a.a[3], a.a[4]) != 5) return false;
        if (m_t.eAverages == MA_CLOSE) return true;
        const T_Averages b = tAverages(1);
        if (iRisingLevel(d, a.a[0], a.a[1], a.a[2], a.a[3], a.a[4], b.a[0], b.a[1], b.a[2], b.a[3], b.a[4]) != 5)
            return false;
        if (m_t.eAverages == MA_RISING) return true;
        if (iAlignmentLevel(d, a.a[0], a.a[1], a.a[2], a.a[3], a.a[4]) != 5) return false;
        if (m_t.eAverages == MA_ORDER) return true;
        return iSpreadingLevel(d, a.a[0], a.a[1], a.a[2], a.a[3], a.a[4], b.a[0], b.a[1], b.a[2], b.a[3], b.a[4]) ==
               5;
    }
    bool bDifStep() {
        if (m_t.eDif == DIF_NONE) return true;
        if (!m_bDIFFound) return false;
        const T_DIFRecord& r = m_mDIF["日DIF"];
        const int32_t iToday = I(62) / 86400;
        // Dividing by 86400 turns seconds into day numbers. The step adds one live bar to the
        // stored history, so a record already dated today fails here; otherwise the day would
        // count twice.
        if (!(iToday > r.iDate / 86400)) return false;
        float c = static_cast<float>(I(6)), o = static_cast<float>(I(7)), h = static_cast<float>(I(8)),
              l = static_cast<float>(I(9));
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        // c, o, h and l are local copies, so an ex-rights adjustment cannot change the fields the
        // other tests read.
        if (s.bDivUse) vEvalDivTranslate(tAdjusterOf(m_mDivTranslate, "日DIF"), I(62), c, o, h, l);
        // Mean price with the close counted twice, in price units: close 10300, low 10000 and high
        // 10400 at two decimals give 41000 * 0.25 / 100 = 102.5.
        const float x = (2.0f * c + l + h) * 0.25f / static_cast<float>(std::pow(10.0, iDecimals()));
        // The averages are advanced into locals while the record stays as stored, so each new
        // price during the day starts from the same base.
        const float fast = fSmoothStep(x, r.fEMAFast, s.aiDayDifDm[0], r.iBars);
        const float slow = fSmoothStep(x, r.fEMASlow, s.aiDayDifDm[1], r.iBars);
        const float v = (fast - slow) * 100.0f + kRsvDifSignalItemsOff;
        // With a low for the day the stored fDIF is the value to beat, without one fPrevDIF.
        if (m_t.eDif == DIF_BOTH && !(v > (I(9) != 0 ? r.fDIF : r.fPrevDIF))) return false;
        // Moves the stored signal toward v by 2 / (n + 1). With n = 9, v = 1.0 and a stored signal
        // of 0.5 it becomes 0.6, a gap of 0.4; a stored DIF of 0.8 had a gap of 0.3, so the step
        // passes.
        const float sg = r.fSignal + (v - r.fSignal) * 2.0f / static_cast<float>(s.aiDayDifDm[2] + 1);
        const float fLeft = v - sg + kRsvDifSignalItemsOff, fRight = r.fDIF - r.fSignal + kRsvDifSignalItemsOff;
        return fLeft > fRight;
    }
    bool bRsvStep() {
        if (m_t.eRsv == RSV_NONE) return true;
        if (!m_bRSVFound) return false;
        // Kept in a named local because its address is passed on below and must stay valid for the
        // whole call.
        const N_ApKernel::C_TEK_DivTranslate tAdjust = tAdjusterOf(m_mDivTranslate, "日RSV");
        // The prices go in as fields 8, 9, 7 and 6. They share one type, so a swapped pair would
        // still compile.
        const T_DayRsv t = tDayRsv(m_mRSV["日RSV"], I(62), I(8), I(9), I(7), I(6), I(9) != 0,
                                   rQuoteFieldSettings().bDivUse ? &tAdjust : nullptr,
                                   rQuoteFieldSettings().iDayRsvBars);
        const float fThreshold = static_cast<float>(rQuoteFieldSettings().aiRsvThreshold[m_t.eRsv]);
        // Both comparisons admit equality: with a threshold of 80, an RSV of 80 today and 80
        // yesterday passes even when bRsvRising is set.
        return t.fToday >= fThreshold && (!m_t.bRsvRising || t.fToday >= t.fYesterday);
    }
    // Today's gain on the reference above the fifth "RSVParameter" value (%).
    bool bGain() const {
        if (!m_t.bGain) return true;
        return bGainAbove(I(6), I(12), rQuoteFieldSettings().aiRsvThreshold[4]);
    }

    T_Row m_t;
};

// "昨S": the previous trading day's RSV, two decimals.
class C_YesterdayRsvItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        m_mRSV.clear();
        vDeclareInts({62});
        m_mRSV["日RSV"];
        m_mDivTranslate["日RSV"];
    }
    int32_t iGetValue() override { return static_cast<int32_t>(std::trunc(fRsv() * 100.0f)); }
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override {
        // Blanked first, so every early return below leaves an empty cell: a board other than 0 or
        // 1, no record, or a value outside the filter.
        cell.strData.clear();
        cell.iTextColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
        cell.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
        if ((row.m_iMarket != 0 && row.m_iMarket != 1) || !m_bRSVFound) return;
        const float f = fRsv();
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        if (s.bRsvFilter) {
            const int32_t* a = s.aiRsvFilter;
            // aiRsvFilter holds two bands as low, high, low, high, and 0.001 keeps a rounded value
            // on an edge inside. With bands 0-20 and 80-100, 20.0005 is shown and 50 is not. The
            // filter concerns the text only, not iGetValue.
            const bool bIn = (f >= a[0] - 0.001f && f <= a[1] + 0.001f) || (f >= a[2] - 0.001f && f <= a[3] + 0.001f);
            if (!bIn) return;
        }
        N_GUI::N_Controls::sFormatDecimalCell(cell, f, f, s.iRsvWidth, false);
    }

private:
    float fRsv() {
        if (!m_bRSVFound) return 0;
        const T_RSVRecord& r = m_mRSV["日RSV"];
        // If the last bar falls on the day of field 62, the record already contains today and the
        // previous day is fPrevRSV; otherwise fRSV itself is the previous day's. The empty test
        // must precede back().
        const bool bToday = !r.vBars.empty() && r.vBars.back().iDate / 86400 == I(62) / 86400;
        return bToday ? r.fPrevRSV : r.fRSV;
    }
};

//                 gate        volume  averages     DIF       RSV         rising  MA     prev MA
const T_Row k88 = {GATE_HIGH1, false, MA_CLOSE, DIF_BOTH, RSV_FIRST, true, true, false};
const T_Row k90 = {GATE_HIGH1, false, MA_RISING, DIF_BOTH, RSV_FIRST, true, true, true};
const T_Row k91 = {GATE_HIGH1, false, MA_ORDER, DIF_BOTH, RSV_FIRST, true, true, true};
const T_Row k92 = {GATE_HIGH1, false, MA_WIDENING, DIF_BOTH, RSV_FIRST, true, true, true};
const T_Row k108 = {GATE_HIGH2, false, MA_LEVEL, DIF_BARS, RSV_SECOND, true, true, true};
const T_Row k100 = {GATE_HIGH2, false, MA_NONE, DIF_BARS, RSV_FIRST, true, false, false};
const T_Row k101 = {GATE_BASIC, false, MA_NONE, DIF_BARS, RSV_FIRST, true, false, false};
// The one row that uses the third RSV threshold.
const T_Row k129 = {GATE_BASIC, false, MA_NONE, DIF_BARS, RSV_THIRD, true, false, false};
const T_Row k130 = {GATE_HIGH3, false, MA_NONE, DIF_BARS, RSV_FIRST, true, false, false};
const T_Row k135 = {GATE_HIGH1, false, MA_NONE, DIF_BARS, RSV_FIRST, true, false, false};
// Same as k135, except that the RSV may have fallen since yesterday.
const T_Row k136 = {GATE_HIGH1, false, MA_NONE, DIF_BARS, RSV_FIRST, false, false, false};
const T_Row k105 = {GATE_HIGH2, false, MA_NONE, DIF_NONE, RSV_SECOND, true, false, false};
const T_Row k106 = {GATE_HIGH2, false, MA_LEVEL, DIF_NONE, RSV_SECOND, true, true, true};
// The one row with the volume test, and so the one that declares fields 26 and 31.
const T_Row k107 = {GATE_HIGH2, true, MA_NONE, DIF_BOTH, RSV_SECOND, true, false, false};
const T_Row k109 = {GATE_BASIC, false, MA_NONE, DIF_BOTH, RSV_NONE, false, false, false};
const T_Row k110 = {GATE_HIGH2, false, MA_NONE, DIF_BOTH, RSV_NONE, false, false, false};
const T_Row k111 = {GATE_HIGH2, false, MA_LEVEL, DIF_BARS, RSV_NONE, false, true, true};
// The composite day signals: the same gates with today's gain.
const T_Row k168 = {GATE_HIGH2, false, MA_NONE, DIF_NONE, RSV_NONE, false, false, false, true};
const T_Row k170 = {GATE_HIGH2, false, MA_LEVEL, DIF_NONE, RSV_NONE, false, true, true, true};
// k100 with the gain test added; k174 extends k108 in the same way.
const T_Row k169 = {GATE_HIGH2, false, MA_NONE, DIF_BARS, RSV_FIRST, true, false, false, true};
const T_Row k172 = {GATE_HIGH2, false, MA_LEVEL, DIF_BARS, RSV_FIRST, true, true, true, true};
const T_Row k174 = {GATE_HIGH2, false, MA_LEVEL, DIF_BARS, RSV_SECOND, true, true, true, true};

}  // namespace

// Each column's class under its item's name.
using C_Item88 = C_SignalItem;
using C_Item90 = C_SignalItem;
using C_Item91 = C_SignalItem;
using C_Item92 = C_SignalItem;
using C_Item108 = C_SignalItem;
using C_Item100 = C_SignalItem;
using C_Item101 = C_SignalItem;
using C_Item129 = C_SignalItem;
using C_Item130 = C_SignalItem;
using C_Item135 = C_SignalItem;
using C_Item136 = C_SignalItem;
using C_Item105 = C_SignalItem;
using C_Item106 = C_SignalItem;
using C_Item107 = C_SignalItem;
using C_Item109 = C_SignalItem;
using C_Item110 = C_SignalItem;
using C_Item111 = C_SignalItem;
using C_Item168 = C_SignalItem;
using C_Item170 = C_SignalItem;
using C_Item169 = C_SignalItem;
using C_Item172 = C_SignalItem;
using C_Item174 = C_SignalItem;
using C_Item131 = C_YesterdayRsvItem;

// Index and row constant carry the same number, so a new flag needs its T_Row, its alias and its
// case. The row is copied into the object, which the caller owns.
C_Field_Base* pNewRsvDifSignalItem(int32_t iIndex) {
    switch (iIndex) {
    case 88: return new C_Item88(k88);
    case 90: return new C_Item90(k90);
    case 91: return new C_Item91(k91);
    case 92: return new C_Item92(k92);
    case 108: return new C_Item108(k108);
    case 100: return new C_Item100(k100);
    case 101: return new C_Item101(k101);
    case 129: return new C_Item129(k129);
    case 130: return new C_Item130(k130);
    case 135: return new C_Item135(k135);
    case 136: return new C_Item136(k136);
    case 105: return new C_Item105(k105);
    case 106: return new C_Item106(k106);
    case 107: return new C_Item107(k107);
    case 109: return new C_Item109(k109);
    case 110: return new C_Item110(k110);
    case 111: return new C_Item111(k111);
    case 168: return new C_Item168(k168);
    case 170: return new C_Item170(k170);
    case 169: return new C_Item169(k169);
    case 172: return new C_Item172(k172);
    case 174: return new C_Item174(k174);
    case 131: return new C_Item131();
    default: return nullptr;
    }
}

}  // namespace N_Quote::C_Quote_Field
