/*
 * Builds the columns that show one hub field, mostly beside its previous value, from three
 * configurable cell classes. The factory at the end picks the class and its field ids, format,
 * width setting and sort scale by column index. vDeclareData enters those ids in the base's
 * request maps, and formatting and sorting then read them back after a fetch. The constructors do
 * not declare anything, so vDeclareData has to run before the first fetch or the columns read
 * zeros.
 */
#include "quotefields/FundamentalItems.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/QuoteFieldSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace N_Quote::C_Quote_Field {

namespace {

using N_GUI::N_Controls::T_CellInfo;

// Chooses the cell formatter and how the integer is prepared: SCALED_VALUE and SCALED_INT pass a
// decimal count, INT_VALUE passes the integer as it is, and INT_THOUSANDS divides it by 1000
// first.
enum E_Format { SCALED_VALUE, INT_VALUE, INT_THOUSANDS, SCALED_INT };

// The width a column reads from the settings at each format.
using T_Width = int32_t T_QuoteFieldSettings::*;

// An int field and its previous value.
class C_IntItem : public C_PriceVolumeField {
public:
    C_IntItem(int32_t iCur, int32_t iPrev, E_Format e, int32_t iDecimals, T_Width pWidth, double dDivisor)
        : m_iCur(iCur), m_iPrev(iPrev), m_e(e), m_iDecimals(iDecimals), m_pWidth(pWidth), m_dDivisor(dDivisor) {}
    void vDeclareData() override {
        m_mInt[m_iCur] = 0;
        m_mInt[m_iPrev] = 0;
        // A negative count means the commodity's own decimals, which vFormat can read only if int
        // 3 is requested as well.
        if (m_iDecimals < 0) m_mInt[3] = 0;
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        const int32_t a = I(m_iCur), b = I(m_iPrev);
        const int32_t n = m_iDecimals < 0 ? iDecimals() : m_iDecimals;
        // A null width member stands for a column without a width setting and passes -1.
        const int32_t w = m_pWidth ? rQuoteFieldSettings().*m_pWidth : -1;
        switch (m_e) {
        case SCALED_VALUE: N_GUI::N_Controls::sFormatScaledValueCell(cell, a, b, n, w); break;
        case INT_VALUE: N_GUI::N_Controls::sFormatScaledIntCell(cell, a, b, w); break;
        // Both numbers are cut to whole thousands before they are compared, so 12300 against 12900
        // is shown as 12 against 12.
        case INT_THOUSANDS: N_GUI::N_Controls::sFormatScaledIntCell(cell, a / 1000, b / 1000, w); break;
        case SCALED_INT: N_GUI::N_Controls::sFormatScaledIntCell(cell, a, b, n, w); break;
        }
    }
    int32_t iGetValue() override { return I(m_iCur); }
    double dGetValue() override {
        // Integer division keeps the sort key equal to the shown number: 12999 gives 12, not
        // 12.999.
        if (m_e == INT_THOUSANDS) return I(m_iCur) / 1000;   // toward zero
        return I(m_iCur) / m_dDivisor;
    }

private:
    int32_t m_iCur, m_iPrev;
    E_Format m_e;
    int32_t m_iDecimals;   // -1: the commodity's (int 3)
    T_Width m_pWidth;
    double m_dDivisor;
};

// "股本": in ten-thousands, two decimals, always colour 15.
class C_CapitalItem : public C_PriceVolumeField {
public:
    void vDeclareData() override { m_mInt[75] = 0; }
    // Rounds to two decimals through text and reads the result back as hundredths. With 12345678
    // the text is "1234.57" and c becomes 123457. Zero, negative and very small amounts leave c at
    // 0 and the cell blank; 40 becomes "0.00", while 60 becomes "0.01" and is shown.
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        const int32_t v = I(75);
        int32_t c = 0;
        if (v > 0) {
            char ac[64];
            std::snprintf(ac, sizeof ac, "%.2f", v / 10000.0);
            // The added 0.001 keeps the truncation from losing a hundredth when the parsed decimal
            // lies just below its exact value in binary.
            c = static_cast<int32_t>(std::trunc((std::atof(ac) + 0.001) * 100.0));
        }
        if (c == 0) {
            cell.strData.clear();
            cell.iTextColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
            cell.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
            return;
        }
        N_GUI::N_Controls::sFormatFixedDecimals(cell, c, c, 2, rQuoteFieldSettings().iCapitalWidth);
    }
    int32_t iGetValue() override { return I(75); }
    // The sort key is not rounded, so amounts that look alike or are blank in the grid still sort
    // by their real size.
    double dGetValue() override { return I(75) / 10000.0; }
};

enum E_Ratio { RATIO, SM_RATIO, HOLDERS, HOLDERS_CHANGE };

// A double field: ratios against the previous value, the holders' shares.
class C_DoubleItem : public C_PriceVolumeField {
public:
    C_DoubleItem(int32_t iCur, int32_t iPrev, E_Ratio e, T_Width pWidth, double dScale)
        : m_iCur(iCur), m_iPrev(iPrev), m_e(e), m_pWidth(pWidth), m_dScale(dScale) {}
    void vDeclareData() override {
        m_mDouble[m_iCur] = 0.0;
        // An id of -1 means there is no previous value; it is not requested, and vFormat uses 0.0
        // in its place.
        if (m_iPrev >= 0) m_mDouble[m_iPrev] = 0.0;
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        const double v = D(m_iCur), r = m_iPrev >= 0 ? D(m_iPrev) : 0.0;
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        const int32_t w = m_pWidth ? s.*m_pWidth : -1;
        switch (m_e) {
        case SM_RATIO:
            // With the filter on, a ratio below the threshold is blanked, while one equal to it is
            // shown. Only the cell is affected: the sort keys still use the hidden value.
            if (s.bSmRateFilter && v < s.dSmRateThreshold) {
                cell.strData.clear();
                cell.iTextColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
                cell.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
                return;
            }
            [[fallthrough]];
        case RATIO: N_GUI::N_Controls::sFormatRatioCell(cell, w, v, r); break;
        case HOLDERS:
            N_GUI::N_Controls::sFormatChangeCell(cell, static_cast<float>(v), false, w, true);
            // Set after the formatter has run, so that it replaces whatever text colour the
            // formatter chose.
            cell.iTextColor = 15;
            break;
        case HOLDERS_CHANGE: N_GUI::N_Controls::sFormatChangeCell(cell, static_cast<float>(v), false, -1, true); break;
        }
    }
    // The scale keeps decimals in the integer key, and what remains is cut toward zero: 12.345
    // with scale 100 gives 1234.
    int32_t iGetValue() override { return static_cast<int32_t>(std::trunc(D(m_iCur) * m_dScale)); }
    double dGetValue() override { return D(m_iCur); }

private:
    int32_t m_iCur, m_iPrev;   // -1: no previous value
    E_Ratio m_e;
    T_Width m_pWidth;
    double m_dScale;
};

using S = T_QuoteFieldSettings;

}  // namespace

// Each column's class under its item's name.
using C_Item50 = C_IntItem;
using C_Item51 = C_IntItem;
using C_Item52 = C_IntItem;
using C_Item54 = C_IntItem;
using C_Item55 = C_IntItem;
using C_Item58 = C_CapitalItem;
using C_Item59 = C_IntItem;
using C_Item60 = C_IntItem;
using C_Item61 = C_IntItem;
using C_Item65 = C_IntItem;
using C_Item66 = C_IntItem;
using C_Item67 = C_IntItem;
using C_Item53 = C_DoubleItem;
using C_Item94 = C_DoubleItem;
using C_Item116 = C_DoubleItem;
using C_Item117 = C_DoubleItem;
using C_Item118 = C_DoubleItem;
using C_Item119 = C_DoubleItem;
using C_Item120 = C_DoubleItem;
using C_Item121 = C_DoubleItem;
using C_Item122 = C_DoubleItem;
using C_Item123 = C_DoubleItem;
using C_Item124 = C_DoubleItem;
using C_Item125 = C_DoubleItem;
using C_Item126 = C_DoubleItem;

// Returns a new object that the caller must own, or null for an index not listed. Integer columns
// take current id, previous id, format, decimals, width and sort divisor; double columns take
// current id, previous id, kind, width and integer sort scale. Index 59, for example, reads 76
// against 77 with two decimals, so a stored 2534 sorts as 25.34.
C_Field_Base* pNewFundamentalItem(int32_t iIndex) {
    switch (iIndex) {
    case 50: return new C_Item50(63, 65, SCALED_VALUE, -1, &S::iYoyWidth, 100.0);
    case 51: return new C_Item51(64, 66, SCALED_VALUE, -1, &S::iMomWidth, 100.0);
    case 52: return new C_Item52(67, 68, SCALED_VALUE, -1, &S::iEpsWidth, 100.0);
    case 54: return new C_Item54(71, 72, INT_VALUE, 0, &S::iSicWidth, 1.0);
    case 55: return new C_Item55(73, 74, INT_THOUSANDS, 0, &S::iJpSheetWidth, 1000.0);
    case 58: return new C_Item58();
    case 59: return new C_Item59(76, 77, SCALED_INT, 2, &S::iGrossProfitMarginWidth, 100.0);
    case 60: return new C_Item60(78, 79, SCALED_INT, 2, &S::iOperatingProfitMarginWidth, 100.0);
    case 61: return new C_Item61(80, 81, SCALED_INT, 2, &S::iPeWidth, 100.0);
    case 65: return new C_Item65(90, 91, SCALED_INT, -1, nullptr, 100.0);
    case 66: return new C_Item66(92, 93, SCALED_INT, -1, nullptr, 100.0);
    case 67: return new C_Item67(94, 95, SCALED_INT, 2, &S::iNetIncomeMarginWidth, 100.0);
    case 53: return new C_Item53(69, 70, SM_RATIO, &S::iSmRateWidth, 10000.0);
    case 94: return new C_Item94(96, 97, RATIO, &S::iMoneyRemainRateWidth, 10000.0);
    case 116: return new C_Item116(104, 105, RATIO, nullptr, 100.0);
    case 117: return new C_Item117(106, 107, RATIO, nullptr, 100.0);
    case 118: return new C_Item118(100, 101, RATIO, nullptr, 100.0);
    case 119: return new C_Item119(108, 109, RATIO, nullptr, 100.0);
    case 120: return new C_Item120(110, 111, RATIO, nullptr, 100.0);
    case 121: return new C_Item121(98, 99, RATIO, nullptr, 100.0);
    case 122: return new C_Item122(102, 103, RATIO, &S::iNonOperateWidth, 100.0);
    case 123: return new C_Item123(112, -1, HOLDERS, &S::iInstitutionalRateWidth, 100.0);
    case 124: return new C_Item124(113, -1, HOLDERS_CHANGE, nullptr, 100.0);
    case 125: return new C_Item125(114, -1, HOLDERS, &S::iSmallRateWidth, 100.0);
    case 126: return new C_Item126(115, -1, HOLDERS_CHANGE, nullptr, 100.0);
    default: return nullptr;
    }
}

}  // namespace N_Quote::C_Quote_Field
