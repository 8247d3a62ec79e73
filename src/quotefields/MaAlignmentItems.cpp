/*
 * Grades how a price and the five moving averages stand to each other, and how that changed from
 * one day to the next. The items declare the prices and average ids they need, collect averages by
 * age in days (0 is today) and pass them to the level helpers. A grade for one age also needs the
 * averages one day older, so the declared ages must reach one further than the age asked for. Ages
 * beyond the declared ids are worked out from the sums in the "MA線" record.
 */
#include "quotefields/MaAlignmentItems.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/IndicatorHelpers.h"
#include "quotefields/QuoteFieldSettings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace N_Quote::C_Quote_Field {

// MA1..MA5 are doubles 33, 36, 39, 42, 45; each earlier day one id further.
C_MaAlignmentField::T_Averages C_MaAlignmentField::tAverages(int32_t iAge) const {
    T_Averages t;
    // MA3 of yesterday is k = 2 and iAge = 1, so id 40. iAge must stay within 0-2: with 3, MA1
    // would read id 36, which is today's MA2.
    for (int k = 0; k < 5; ++k) t.a[k] = D(33 + 3 * k + iAge);
    return t;
}

// Creates the entries that tAverages reads; the ages listed must cover those an item asks for
// later.
void C_MaAlignmentField::vDeclareAverages(std::initializer_list<int32_t> ages) {
    for (int32_t iAge : ages)
        for (int k = 0; k < 5; ++k) m_mDouble[33 + 3 * k + iAge] = 0.0;
}

// Works out the averages of an earlier day from the record's sums. On false, t may be partly
// filled and must not be used.
bool C_MaAlignmentField::bAveragesFromSums(int32_t iAge, T_Averages& t) {
    t = T_Averages{};
    if (!m_bMALinesFound) return false;
    // Last day, bar count, then five sums (offsets 0-4) of each average;
    // each vector holds min(bars, 5) sums.
    const std::vector<double>& v = m_mMALines["MA線"].vValues;
    // 27 is the two leading values plus five averages of five sums. The age limit keeps an index
    // within its own average's sums.
    if (v.size() < 27 || iAge < 0 || iAge > 4) return false;
    const int32_t c = static_cast<int32_t>(v[1]);
    // The day asked for must exist: age 3 needs at least four bars.
    if (c <= iAge) return false;
    const double fScale = std::pow(10.0, iDecimals());
    const int32_t* aiPeriods = rQuoteFieldSettings().aiDayMaPeriods;
    for (int k = 0; k < 5; ++k) {
        // A period of 0 (its key missing) has no average: no division by 0,
        // and no level on it.
        const int32_t n = std::min(c, aiPeriods[k]);
        if (n <= 0) return false;
        // The second average at age 3 is at index 2 + 5 + 3 = 10.
        const int32_t iSum = static_cast<int32_t>(v[static_cast<size_t>(2 + 5 * k + iAge)]);
        // The integer division cuts the average to a whole price integer before scaling: a sum of
        // 50523 over 5 bars gives 10104, or 101.04 with two decimals.
        t.a[k] = static_cast<double>(iSum / n) / fScale;
    }
    return true;
}

namespace {

using T_Avg = C_MaAlignmentField::T_Averages;

// This and the wrappers below spread the averages over the helpers' separate parameters. Where two
// sets are taken, a is the newer day and b the older; swapping them would reverse the comparison.
int32_t iCloseAbove(int32_t p, int32_t d, const T_Avg& a) {
    return iPriceAboveLevel(p, d, a.a[0], a.a[1], a.a[2], a.a[3], a.a[4]);
}
int32_t iRising(int32_t d, const T_Avg& a, const T_Avg& b) {
    return iRisingLevel(d, a.a[0], a.a[1], a.a[2], a.a[3], a.a[4], b.a[0], b.a[1], b.a[2], b.a[3], b.a[4]);
}
int32_t iOrder(int32_t d, const T_Avg& a) { return iAlignmentLevel(d, a.a[0], a.a[1], a.a[2], a.a[3], a.a[4]); }
int32_t iWidening(int32_t d, const T_Avg& a, const T_Avg& b) {
    return iSpreadingLevel(d, a.a[0], a.a[1], a.a[2], a.a[3], a.a[4], b.a[0], b.a[1], b.a[2], b.a[3], b.a[4]);
}
int32_t iLevel(int32_t p, int32_t d, const T_Avg& a, const T_Avg& b) {
    return iTrendGrade(p, d, a.a[0], a.a[1], a.a[2], a.a[3], a.a[4], b.a[0], b.a[1], b.a[2], b.a[3], b.a[4]);
}

// The sum of four counts. Order and widening start at 1, so the total runs from 2 to 20, not from
// 0.
int32_t iTotal(int32_t p, int32_t d, const T_Avg& a, const T_Avg& b) {
    return iCloseAbove(p, d, a) + iRising(d, a, b) + iOrder(d, a) + iWidening(d, a, b);
}
int32_t iSign(int32_t a, int32_t b) { return a > b ? 1 : a < b ? -1 : 0; }

}  // namespace

// p must be the price of the same day as iAge: I(6) goes with 0 and I(12) with 1. Since iAge + 1
// is read too, iAge may be at most 1 here.
int32_t C_MaAlignmentField::iLevelOf(int32_t p, int32_t iAge) const {
    return iLevel(p, iDecimals(), tAverages(iAge), tAverages(iAge + 1));
}

// Has the same pairing of price and age as iLevelOf, but gives the total of the four counts.
int32_t C_MaAlignmentField::iTotalOf(int32_t p, int32_t iAge) const {
    return iTotal(p, iDecimals(), tAverages(iAge), tAverages(iAge + 1));
}

void C_MaAlignmentField::vLevelCell(T_CellInfo& cell, int32_t v, int32_t iEarlier) {
    const T_QuoteFieldSettings& s = rQuoteFieldSettings();
    // The minimum itself is still shown: with 3 set, level 2 leaves the cell empty and level 3
    // appears.
    if (s.bBullRankFilter && v < s.iBullRankMinimum) {
        cell.strData.clear();
        cell.iTextColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
        cell.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
        return;
    }
    N_GUI::N_Controls::sFormatIntCellE(cell, v, iEarlier);
}

namespace {

// Chosen at compile time; it decides both what C_CountItem declares and which count it takes.
enum E_Kind { CLOSE, RISING, ORDER, WIDENING };

// "收上" ... "列上" (1 when the count is 5) and "收合" ... "列合" (the count).
template <E_Kind K, bool bFlag>
class C_CountItem : public C_MaAlignmentField {
public:
    void vDeclareData() override {
        // Clearing first leaves just the entries this item needs, whatever the maps held before.
        m_mInt.clear();
        m_mDouble.clear();
        // Only the close count looks at the price, so the other kinds do without id 6.
        if (K == CLOSE) vDeclareInts({6, 3});
        else vDeclareInts({3});
        // Rising and widening compare with the previous day and need age 1 as well. This choice
        // has to match the tAverages(1) calls in iGetValue.
        if (K == RISING || K == WIDENING) vDeclareAverages({0, 1});
        else vDeclareAverages({0});
    }
    int32_t iGetValue() override {
        const int32_t d = iDecimals();
        const T_Avg a = tAverages(0);
        int32_t n = 0;
        switch (K) {
        case CLOSE: n = iCloseAbove(I(6), d, a); break;
        case RISING: n = iRising(d, a, tAverages(1)); break;
        case ORDER: n = iOrder(d, a); break;
        case WIDENING: n = iWidening(d, a, tAverages(1)); break;
        }
        // The flag asks for the full count: 5 gives 1, while 4 gives 0.
        return bFlag ? (n == 5 ? 1 : 0) : n;
    }
    double dGetValue() override { return iGetValue(); }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        if (bFlag) N_GUI::N_Controls::sFormatIntCellA(cell, iGetValue());
        else N_GUI::N_Controls::sFormatIntCellD(cell, iGetValue());
    }
};

// A column of today's and yesterday's prices and the averages of today,
// yesterday and the day before.
class C_TwoDayAverageField : public C_MaAlignmentField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        m_mDouble.clear();
        vDeclareInts({6, 12, 3});
        // Age 2 is needed because yesterday's grade, at age 1, compares with the day before it.
        vDeclareAverages({0, 1, 2});
    }
};

// "總合" (bLevel false) and "小合" (true): today against the previous day.
template <bool bLevel>
class C_SumItem : public C_TwoDayAverageField {
public:
    int32_t iGetValue() override { return bLevel ? iLevelOf(I(6), 0) : iTotalOf(I(6), 0); }
    // Yesterday's figure uses yesterday's price with averages of ages 1 and 2, so both sides are
    // measured the same way.
    int32_t iGetPrevValue() override { return bLevel ? iYesterdayLevel() : iTotalOf(I(12), 1); }
    double dGetValue() override { return iGetValue(); }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        // The level goes through vLevelCell and so obeys the minimum-level filter; the total is
        // shown regardless of it.
        if (bLevel) vLevelCell(cell, iGetValue(), iGetPrevValue());
        else N_GUI::N_Controls::sFormatIntCellE(cell, iGetValue(), iGetPrevValue());
    }
};

// "昨合": yesterday's level against the level of the day before.
class C_YesterdayLevelItem : public C_MaAlignmentField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        m_mDouble.clear();
        m_mMALines.clear();
        vDeclareInts({12, 15, 3});
        vDeclareAverages({1, 2});
        // The ids reach back no further than age 2, so age 3, needed by iGetPrevValue, has to come
        // from this record.
        m_mMALines["MA線"];
    }
    int32_t iGetValue() override { return iYesterdayLevel(); }
    // The day before yesterday: its averages from the hub, the older ones
    // from the sums; 0 without four days of sums.
    int32_t iGetPrevValue() override {
        T_Averages older;
        if (!bAveragesFromSums(3, older)) return 0;
        // I(15) is paired with age 2, the same day; the sums supply only the older side of the
        // comparison.
        return iLevel(I(15), iDecimals(), tAverages(2), older);
    }
    double dGetValue() override { return iGetValue(); }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override { vLevelCell(cell, iGetValue(), iGetPrevValue()); }
};

// "前合": the level of the day before yesterday, all from the sums.
class C_EarlierLevelItem : public C_YesterdayLevelItem {
public:
    // Replaces the inherited declaration: both ages come from the sums, so no average ids are
    // declared.
    void vDeclareData() override {
        m_mInt.clear();
        m_mDouble.clear();
        m_mMALines.clear();
        vDeclareInts({15, 3});
        m_mMALines["MA線"];
    }
    int32_t iGetValue() override {
        T_Averages a, older;
        // Both ages must be available; if either fails the level is 0, which is also a valid
        // grade.
        if (!bAveragesFromSums(2, a) || !bAveragesFromSums(3, older)) return 0;
        return iLevel(I(15), iDecimals(), a, older);
    }
    // Overrides the inherited comparison, which would read averages this item does not declare.
    int32_t iGetPrevValue() override { return 0; }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        const int32_t v = iGetValue();
        // Without the record iGetValue gives 0, which would look like a real grade, so the cell is
        // emptied. A record that is found but too short still shows 0 unless the filter hides it.
        if (!m_bMALinesFound || (s.bBullRankFilter && v < s.iBullRankMinimum)) {
            cell.strData.clear();
            cell.iTextColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
            cell.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
            return;
        }
        N_GUI::N_Controls::sFormatIntCellD(cell, v);
    }
};

// "合變" (bTotal false: the level) and "總變" (true: the total): +1, 0 or
// -1 for today against yesterday; the cell shows the sign, empty for 0.
template <bool bTotal>
class C_ChangeItem : public C_TwoDayAverageField {
public:
    int32_t iGetValue() override {
        // Just the direction counts, not the size: totals of 17 today and 12 yesterday give 1, the
        // same as 13 and 12.
        if (bTotal) return iSign(iTotalOf(I(6), 0), iTotalOf(I(12), 1));
        return iSign(iLevelOf(I(6), 0), iYesterdayLevel());
    }
    double dGetValue() override { return iGetValue(); }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        const int32_t v = iGetValue();
        // Sets the text alone and leaves the cell's colours as they were.
        cell.strData = v == 0 ? std::string() : std::to_string(v);
    }
};

// "昨總": yesterday's total.
class C_YesterdayTotalItem : public C_MaAlignmentField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        m_mDouble.clear();
        vDeclareInts({12, 3});
        // iTotalOf at age 1 reads ages 1 and 2, so today's averages are not declared.
        vDeclareAverages({1, 2});
    }
    int32_t iGetValue() override { return iTotalOf(I(12), 1); }
    double dGetValue() override { return iGetValue(); }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override { N_GUI::N_Controls::sFormatIntCellD(cell, iGetValue()); }
};

// "近上": the price pulls away from MA1 faster than MA1 from MA2.
class C_NearItem : public C_MaAlignmentField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        m_mDouble.clear();
        vDeclareInts({6, 3});
        // Today's MA1 and MA2; the other averages play no part.
        m_mDouble[33] = m_mDouble[36] = 0.0;
    }
    int32_t iGetValue() override {
        // The averages are rounded to price integers first, so the gaps are compared exactly and
        // in the price's own unit.
        const int32_t p = I(6), m1 = iRoundedValue(D(33), iDecimals()), m2 = iRoundedValue(D(36), iDecimals());
        // Price 10500, MA1 10300 and MA2 10200 have gaps of 200 and 100 and give 1. Equal gaps
        // give 0, as does a price or an MA1 that is not above the next value.
        return p > m1 && m1 > m2 && p - m1 > m1 - m2 ? 1 : 0;
    }
    double dGetValue() override { return iGetValue(); }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override { N_GUI::N_Controls::sFormatIntCellA(cell, iGetValue()); }
};

// "短上": today's gap above MA1 wider than yesterday's above the previous MA1.
class C_ShortItem : public C_MaAlignmentField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        m_mDouble.clear();
        vDeclareInts({6, 12, 3});
        // MA1 of today and, one id on, of the previous day.
        m_mDouble[33] = m_mDouble[34] = 0.0;
    }
    int32_t iGetValue() override {
        const int32_t p = I(6), r = I(12), m1 = iRoundedValue(D(33), iDecimals()),
                      p1 = iRoundedValue(D(34), iDecimals());
        // Both days must close above their own MA1. Today 10500 over 10300 and yesterday 10250
        // over 10150 give gaps of 200 and 100, so 1.
        return p > m1 && r > p1 && p - m1 > r - p1 ? 1 : 0;
    }
    double dGetValue() override { return iGetValue(); }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override { N_GUI::N_Controls::sFormatIntCellA(cell, iGetValue()); }
};

}  // namespace

// Each column's class under its item's name.
using C_Item76 = C_CountItem<CLOSE, true>;
using C_Item77 = C_CountItem<RISING, true>;
using C_Item78 = C_CountItem<ORDER, true>;
using C_Item79 = C_CountItem<WIDENING, true>;
using C_Item82 = C_CountItem<CLOSE, false>;
using C_Item83 = C_CountItem<RISING, false>;
using C_Item84 = C_CountItem<ORDER, false>;
using C_Item85 = C_CountItem<WIDENING, false>;
using C_Item86 = C_SumItem<false>;
using C_Item93 = C_SumItem<true>;
using C_Item95 = C_NearItem;
using C_Item96 = C_ShortItem;
using C_Item144 = C_YesterdayLevelItem;
using C_Item152 = C_EarlierLevelItem;
using C_Item153 = C_ChangeItem<false>;
using C_Item167 = C_YesterdayTotalItem;
using C_Item173 = C_ChangeItem<true>;

// Hands a new object to the caller, who owns it, or null for an index not listed. The aliases
// above fix each index's template arguments, so a new column needs an alias and a case.
C_Field_Base* pNewMaAlignmentItem(int32_t iIndex) {
    switch (iIndex) {
    case 76: return new C_Item76();
    case 77: return new C_Item77();
    case 78: return new C_Item78();
    case 79: return new C_Item79();
    case 82: return new C_Item82();
    case 83: return new C_Item83();
    case 84: return new C_Item84();
    case 85: return new C_Item85();
    case 86: return new C_Item86();
    case 93: return new C_Item93();
    case 95: return new C_Item95();
    case 96: return new C_Item96();
    case 144: return new C_Item144();
    case 152: return new C_Item152();
    case 153: return new C_Item153();
    case 167: return new C_Item167();
    case 173: return new C_Item173();
    default: return nullptr;
    }
}

}  // namespace N_Quote::C_Quote_Field
