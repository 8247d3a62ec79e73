/*
 * Grades the price against two averages and their previous values as a state from -2 to 2, and
 * gives the row-number column its colours. C_TrendItem derives text and colour from iGetValue, so
 * cell and number agree; if one of the four averages is 0, the cell is blank and the value 0.
 */
#include "quotefields/TrendItems.h"

#include <cmath>

namespace N_Quote::C_Quote_Field {

namespace {

using N_GUI::N_Controls::GRID_NO_COLOR;

// 2 "多攻擊", 1 "多趨勢", 0 "盤整期", -1 "空趨勢", -2 "空攻擊".
class C_TrendItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        m_mDouble.clear();
        for (int32_t id = 58; id <= 61; ++id) m_mDouble[id] = 0.0;
        vDeclareInts({6, 12, 3});
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        if (!bAverages()) {
            cell.strData.clear();
            cell.iBackColorKind = GRID_NO_COLOR;
            return;
        }
        static const char* const kTexts[] = {"空攻擊", "空趨勢", "盤整期", "多趨勢", "多攻擊"};
        static const int32_t kColors[] = {11, 11, 15, 12, 12};
        const int32_t v = iGetValue();
        // Adding 2 maps -2..2 to the indexes 0..4, so both arrays must keep this order.
        cell.strData = kTexts[v + 2];
        cell.iTextColor = kColors[v + 2];
        cell.iTextColorKind = 0;
        cell.iBackColorKind = GRID_NO_COLOR;
    }
    int32_t iGetValue() override {
        const int32_t P = I(6), r = I(12);
        if (r == 0 || P == 0 || !bAverages()) return 0;
        const double dChange = static_cast<double>(P - r) / r;
        const double fScale = std::pow(10.0, iDecimals());
        // Brings an average to the integer unit of the price: at two decimals 102.5 becomes 10250.
        // The 0.0005 lifts a product that lands just under a whole number.
        auto iUnit = [fScale](double v) { return static_cast<int32_t>(v * fScale + 0.0005); };
        const int32_t L = iUnit(D(58)), Lp = iUnit(D(59)), S = iUnit(D(60)), Sp = iUnit(D(61));
        // Example: reference 10000, price 10500, S 10300 after 10200, L 10000 after 10100 gives 2;
        // with L rising from 9900 it gives 1. The falling states mirror this. An unchanged average
        // meets no condition and gives 0.
        if (L < Lp && Sp < S && S < P && L < P && dChange > 0) return 2;
        if (Lp < L && Sp < S && S < P && L < P) return 1;
        if (Lp < L && S < Sp && P < S && P < L && dChange < 0) return -2;
        if (L < Lp && S < Sp && P < S && P < L) return -1;
        return 0;
    }
    double dGetValue() override { return iGetValue(); }

private:
    bool bAverages() const { return D(58) != 0 && D(59) != 0 && D(60) != 0 && D(61) != 0; }
};

// "項次": the base writes the row's position; the column gives the colours.
class C_RowNumberItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        m_mString.clear();
        vDeclareTexts({1});
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        cell.iTextColor = 7;
        cell.iTextColorKind = 0;
        cell.iBackColorKind = GRID_NO_COLOR;
    }
    int32_t iGetValue() override { return 0; }
    double dGetValue() override { return 0.0; }
};

}  // namespace

// Each column's class under its item's name.
using C_Item175 = C_RowNumberItem;
using C_Item189 = C_TrendItem;

// The caller owns the new object.
C_Field_Base* pNewTrendItem(int32_t iIndex) {
    switch (iIndex) {
    case 175: return new C_Item175();
    case 189: return new C_Item189();
    default: return nullptr;
    }
}

}  // namespace N_Quote::C_Quote_Field
