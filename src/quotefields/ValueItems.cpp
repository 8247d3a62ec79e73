/*
 * Computes the columns 145 to 148 and 158 to 162, among them changes, amount, valuation, EPS
 * growth and lending. pNewValueItem builds the item, vDeclareData names the ids, and the format
 * and value methods read them. In the rate columns iGetValue returns hundredths of a percent, cut
 * to an integer, while dGetValue returns the percent. Divisors are tested for 0 before use, and
 * the value is then 0.
 */
#include "quotefields/ValueItems.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/QuoteFieldSettings.h"

#include <cmath>
#include <string>

namespace N_Quote::C_Quote_Field {

namespace {

using namespace N_GUI::N_Controls;

// Resets both colour kinds along with the text, so a reused cell shows nothing of its former
// value.
void vValueItemsEmpty(T_CellInfo& c) {
    c.strData.clear();
    c.iTextColorKind = GRID_NO_COLOR;
    c.iBackColorKind = GRID_NO_COLOR;
}

int32_t iSignColor(int32_t v) { return v > 0 ? 12 : v < 0 ? 11 : 15; }

// "漲昨": the reference against the day before's.
class C_PrevChangeItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        vDeclareInts({15, 12});
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        sFormatChangePercentCell(cell, I(12), I(15), rQuoteFieldSettings().iPreUpDownRateWidth);
    }
    int32_t iGetValue() override { return iRate(I(12), I(15), I(15), 10000.0f); }
    double dGetValue() override {
        const int32_t r = I(12), p = I(15);
        // p is the divisor, and a 0 in either field means there is nothing to compare. Example:
        // 10200 against 10000 gives 200 * 100 / 10000 = 2.0.
        if (r == 0 || p == 0 || r == p) return 0.0;
        return static_cast<double>(r - p) * 100.0 / p;
    }
};

// "昨漲比": today's change in percent of yesterday's (a yesterday under
// 1 % divides by 1).
class C_ChangeRatioItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        vDeclareInts({6, 12, 15});
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        sFormatUpDownRateRatioCell(cell, I(6), I(12), I(12), I(15), 0.01);
    }
    double dGetValue() override {
        const int32_t c = I(6), r = I(12), p = I(15);
        if (c == 0 || r == 0 || p == 0) return 0.0;
        const double t = static_cast<double>(c - r) / r;
        double y = static_cast<double>(r - p) / p;
        // A fall yesterday is also below 0.01 and takes this path, so the result is then today's
        // plain change in percent. Example: prices 10000, 10200, 10506 give 0.02 and 0.03, a ratio
        // of 150; with 0.005 for yesterday, 0.03 today gives 3.
        if (y < 0.01) y = 1;
        return t * 100.0 / y;
    }
    int32_t iGetValue() override { return static_cast<int32_t>(std::trunc(dGetValue() * 100.0)); }
};

// "金額": the index rows (market 3) show the total amount in tens.
class C_AmountItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        vDeclareInts({18, 19});
    }
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override {
        // Field 19 has one decimal more than field 18, so the division brings both to two
        // decimals. On an index row 123456 becomes 12345 for the text, while dGetValue returns
        // 123.456.
        const int32_t a = row.m_iMarket == 3 ? I(19) / 10 : I(18);
        sFormatFixedDecimals(cell, a, a, 2, rQuoteFieldSettings().iMoneyWidth);
    }
    int32_t iGetValue() override { return bIndexRow() ? I(19) : I(18); }
    double dGetValue() override { return bIndexRow() ? I(19) / 1000.0 : I(18) / 100.0; }

private:
    // The value getters receive no row, so they depend on m_pCurRow; while it is null the item
    // counts as an ordinary row.
    bool bIndexRow() const { return m_pCurRow && m_pCurRow->m_iMarket == 3; }
};

// "評價": 1 "昂貴" from the band's 75 % point up, 3 "便宜" to its 25 %
// point, else 2 "合理"; 0 without a band, a book value or a price.
class C_ValuationItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        m_mDouble.clear();
        vDeclareInts({3, 6, 116, 117, 90});
        m_mDouble[98] = m_mDouble[99] = 0.0;
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        static const char* const kTexts[] = {"", "昂貴", "合理", "便宜"};
        static const int32_t kColors[] = {15, 12, 15, 11};
        const int32_t v = iGetValue();
        if (v == 0) return vValueItemsEmpty(cell);
        cell.strData = kTexts[v];
        cell.iTextColor = kColors[v];
        cell.iTextColorKind = 0;
        cell.iBackColorKind = GRID_NO_COLOR;
    }
    int32_t iGetValue() override {
        const int32_t iLow = I(117), iRange = I(116) - iLow, c = I(6);
        // Field 98 has priority, and 99 steps in only when 98 is 0.
        const double b = D(98) != 0 ? D(98) : D(99);
        if (iRange == 0 || b == 0 || c == 0) return 0;
        // The band from 117 to 116 holds multiples of b. With 100, 200 and b = 20 the limits are
        // 175 * 20 = 3500 and 125 * 20 = 2500: a price of 3500 gives 1, 2500 gives 3 and 3000
        // gives 2. Both limits are cut to integers and belong to the outer verdicts.
        if (c >= static_cast<int32_t>((iRange * 0.75 + iLow) * b)) return 1;
        if (c <= static_cast<int32_t>((iRange * 0.25 + iLow) * b)) return 3;
        return 2;
    }
    // A separate number for the column: field 90 divided by 100, not the verdict.
    double dGetValue() override { return I(90) / 100.0; }
};

// "振今": the amplitude, shown on a day with a new high only.
class C_NewHighAmplitudeItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        vDeclareInts({8, 10, 9, 12, 6, 7});
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        if (I(10) <= 0) return vValueItemsEmpty(cell);
        sFormatOscCell(cell, I(8), I(9), I(12), I(6), I(7));
        // Set after the format call, so a new-high day has the colour 12 whatever that call chose.
        cell.iTextColor = 12;
        cell.iTextColorKind = 0;
    }
    int32_t iGetValue() override {
        const int32_t h = I(8), l = I(9), r = I(12);
        if (I(10) <= 0 || r == 0 || h == l) return 0;
        // Example: high 10500, low 10000 and reference 10000 give 500, which is 5.00 percent.
        return static_cast<int32_t>(std::trunc(static_cast<float>(h - l) * 10000.0f / static_cast<float>(r)));
    }
    double dGetValue() override {
        const int32_t h = I(8), l = I(9), r = I(12);
        if (r == 0 || h == l) return 0.0;
        return static_cast<float>(h - l) * 100.0f / static_cast<float>(r);
    }
};

// "當沖率": a fraction shown in percent.
class C_DayTradeRateItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mDouble.clear();
        m_mDouble[118] = 0.0;
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        sFormatChangeByWidthCell(cell, static_cast<float>(D(118) * 100.0), rQuoteCellSettings().bPercentMark,
                                 rQuoteFieldSettings().iDayTradeRateWidth);
        // Replaces the colour only where the format call left one, so a cell without a text colour
        // stays that way.
        if (cell.iTextColorKind != GRID_NO_COLOR) cell.iTextColor = 15;
    }
    // The field is a fraction: 0.12345 gives 1234 here and 12.345 in dGetValue.
    int32_t iGetValue() override { return static_cast<int32_t>(std::trunc(D(118) * 10000.0)); }
    double dGetValue() override { return D(118) * 100.0; }
};

// "EPS年增率": this year's EPS against last year's, in percent.
class C_EpsGrowthItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        vDeclareInts({119, 67});
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        // Growth on a base of 0 is undefined, so the cell stays blank, and both value getters
        // return 0.
        if (I(119) == 0) return vValueItemsEmpty(cell);
        sFormatChangeByWidthCell(cell, static_cast<float>(dGetValue()), rQuoteCellSettings().bPercentMark,
                                 rQuoteFieldSettings().iEpsYoyWidth);
    }
    int32_t iGetValue() override {
        if (I(119) == 0) return 0;
        // The cast to double keeps the quotient from being cut to an integer: 250 against 200
        // gives 0.25 and so 2500.
        return static_cast<int32_t>(std::trunc((static_cast<double>(I(67)) / I(119) - 1.0) * 10000.0));
    }
    double dGetValue() override {
        if (I(119) == 0) return 0.0;
        return (static_cast<double>(I(67)) / I(119) - 1.0) * 100.0;
    }
};

// "借券增減" (bBalance false) and "借券餘額" (true, coloured by the change).
template <bool bBalance>
class C_LendingItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        // Field 120 is declared in both variants because vFormat takes the colour from it even
        // when the text is the balance.
        if (bBalance) vDeclareInts({121, 120});
        else vDeclareInts({120});
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        cell.strData = std::to_string(iGetValue());
        cell.iTextColor = iSignColor(I(120));
        cell.iTextColorKind = 0;
        cell.iBackColorKind = GRID_NO_COLOR;
    }
    // bBalance is fixed at compile time, so each variant reads one field; the cell text comes from
    // here too.
    int32_t iGetValue() override { return I(bBalance ? 121 : 120); }
    double dGetValue() override { return iGetValue(); }
};

}  // namespace

// Each column's class under its item's name.
using C_Item145 = C_PrevChangeItem;
using C_Item146 = C_ChangeRatioItem;
using C_Item147 = C_AmountItem;
using C_Item148 = C_ValuationItem;
using C_Item158 = C_NewHighAmplitudeItem;
using C_Item159 = C_DayTradeRateItem;
using C_Item160 = C_EpsGrowthItem;
using C_Item161 = C_LendingItem<false>;
using C_Item162 = C_LendingItem<true>;

// Each call creates a new item that the caller must delete. 161 and 162 come from one template and
// differ only in its flag.
C_Field_Base* pNewValueItem(int32_t iIndex) {
    switch (iIndex) {
    case 145: return new C_Item145();
    case 146: return new C_Item146();
    case 147: return new C_Item147();
    case 148: return new C_Item148();
    case 158: return new C_Item158();
    case 159: return new C_Item159();
    case 160: return new C_Item160();
    case 161: return new C_Item161();
    case 162: return new C_Item162();
    default: return nullptr;
    }
}

}  // namespace N_Quote::C_Quote_Field
