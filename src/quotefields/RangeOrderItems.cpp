/*
 * Computes the columns 176 to 188: period ranges, the outer-inner difference, the order-size
 * verdict and volumes, and the turnover. The factory at the end picks the class for an index and
 * passes the period or field that tells instances of one class apart. Each item names its ids in
 * vDeclareData and later reads them through I() or D(), so both places must be changed together.
 * vFormat writes text and colours, while iGetValue and dGetValue return numbers; for several
 * columns dGetValue is a constant 0.
 */
#include "quotefields/RangeOrderItems.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/QuoteFieldSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace N_Quote::C_Quote_Field {

namespace {

using namespace N_GUI::N_Controls;

// Overwrites the text, the text colour and both colour kinds, so a reused cell keeps none of these
// from its earlier content.
void vText(T_CellInfo& c, std::string s, int32_t iColor) {
    c.strData = std::move(s);
    c.iTextColor = iColor;
    c.iTextColorKind = 0;
    c.iBackColorKind = GRID_NO_COLOR;
}

// Equal sides give 15. The 64-bit parameters take sums and differences as well as plain fields.
int32_t iSideColor(int64_t iOuter, int64_t iInner) { return iOuter > iInner ? 12 : iOuter < iInner ? 11 : 15; }

// "週幅", "月幅", "季幅", "年幅": hub doubles 48-51 in percent.
class C_RangeItem : public C_PriceVolumeField {
public:
    // iPeriod is added to the id 48 and also indexes aiRangeWidths, so it must stay within 0 to 3.
    explicit C_RangeItem(int32_t iPeriod) : m_iPeriod(iPeriod) {}
    void vDeclareData() override {
        m_mDouble.clear();
        m_mDouble[48 + m_iPeriod] = 0.0;
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        sFormatChangeCell(cell, static_cast<float>(D(48 + m_iPeriod)), rQuoteCellSettings().bPercentMark,
                          rQuoteFieldSettings().aiRangeWidths[m_iPeriod], false);
    }
    // Hundredths of a percent, cut toward zero: 3.456 gives 345 and -3.456 gives -345.
    int32_t iGetValue() override { return static_cast<int32_t>(std::trunc(D(48 + m_iPeriod) * 100.0)); }
    double dGetValue() override { return D(48 + m_iPeriod); }

private:
    int32_t m_iPeriod;   // 0 week ... 3 year
};

// "大差額": |outer - inner| in the colour of the larger side.
class C_InOutDifferenceItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        vDeclareInts({24, 25});
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        const int64_t d = iDifference();
        // The width is the number of digits dropped. At width 3 the divisor is 1000, so 12345
        // shows as "12" and 999 as an empty text; a width of 0 or less shows the full number.
        const int32_t w = rQuoteFieldSettings().iAbsBigInVolWidth;
        std::string s;
        if (w <= 0) {
            s = std::to_string(d);
        } else {
            int64_t p = 1;
            // The limit of 18 keeps p at 10^18 or less, which still fits in int64_t.
            for (int32_t i = 0; i < w && i < 18; ++i) p *= 10;
            // Below the divisor the text is empty; the side's colour stays.
            if (d >= p) s = std::to_string(d / p);
        }
        vText(cell, s, iSideColor(I(25), I(24)));
    }
    // The undivided difference, so 12345 and 12999 stay distinct here although both show as "12"
    // at width 3.
    int32_t iGetValue() override { return static_cast<int32_t>(iDifference()); }
    double dGetValue() override { return 0.0; }

private:
    // One operand is widened before the subtraction, since the difference of two 32-bit values may
    // not fit in 32 bits.
    int64_t iDifference() const { return std::llabs(static_cast<int64_t>(I(25)) - I(24)); }
};

// "大單": which order size dominates; codes 7 "大買" ... 4 "平手" ... 1 "大賣".
class C_OrderSizeItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        vDeclareInts({52, 53, 54, 55, 56, 57});
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        static const char* const kTexts[] = {"", "大賣", "中賣", "小賣", "平手", "小買", "中買", "大買"};
        int64_t iDecider = 0;
        const int32_t iCode = iVerdict(iDecider);
        // Volumes that are all zero also give code 4, so without this test a row with no orders
        // would read "平手".
        if (bAllZero()) {
            cell.strData.clear();
            cell.iBackColorKind = GRID_NO_COLOR;
            return;
        }
        vText(cell, kTexts[iCode], iCode > 4 ? 12 : iCode < 4 ? 11 : 15);
    }
    int32_t iGetValue() override {
        int64_t d = 0;
        return iVerdict(d);
    }
    // The size of the net volume that decided the verdict, without its sign; 0 when both sides are
    // equal.
    double dGetValue() override {
        int64_t d = 0;
        iVerdict(d);
        return static_cast<double>(std::llabs(d));
    }

private:
    bool bAllZero() const {
        for (int32_t id = 52; id <= 57; ++id)
            if (I(id) != 0) return false;
        return true;
    }
    // Ties go to the larger order size.
    int32_t iVerdict(int64_t& iDecider) const {
        // Example: 52-54 hold 100, 50, 10 and 55-57 hold 40, 20, 30. Outer 160 beats inner 90, the
        // nets are 60, 30 and -20, and the large net 60 decides with code 7. With a large net of
        // 10 the medium net 30 would decide with code 6.
        const int64_t iOut = static_cast<int64_t>(I(52)) + I(53) + I(54);
        const int64_t iIn = static_cast<int64_t>(I(55)) + I(56) + I(57);
        const int64_t iLarge = static_cast<int64_t>(I(52)) - I(55), iMedium = static_cast<int64_t>(I(53)) - I(56),
                      iSmall = static_cast<int64_t>(I(54)) - I(57);
        iDecider = 0;
        // Equal totals end here, even when the single sizes differ from each other.
        if (iOut == iIn) return 4;
        const bool bBuy = iOut > iIn;
        // The nets add up to iOut - iIn, so when buying leads the largest one is above 0, and when
        // selling leads the smallest is below 0. The selling side therefore mirrors the search
        // with min and <=.
        const int64_t m = bBuy ? std::max(iMedium, iSmall) : std::min(iMedium, iSmall);
        if (bBuy ? iLarge >= m : iLarge <= m) {
            iDecider = iLarge;
            return bBuy ? 7 : 1;
        }
        if (m == iMedium) {
            iDecider = iMedium;
            return bBuy ? 6 : 2;
        }
        iDecider = iSmall;
        return bBuy ? 5 : 3;
    }
};

// "大單外盤" ... "小單內盤": one hub volume, "%d" also for 0.
class C_OrderVolumeItem : public C_PriceVolumeField {
public:
    explicit C_OrderVolumeItem(int32_t iField) : m_iField(iField) {}
    void vDeclareData() override {
        m_mInt.clear();
        vDeclareInts({m_iField});
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override { vText(cell, std::to_string(I(m_iField)), 15); }
    int32_t iGetValue() override { return I(m_iField); }
    double dGetValue() override { return 0.0; }

private:
    int32_t m_iField;
};

// "周轉率": today's volume over the capital in hundreds of shares, in
// floating point, so a capital under 100 divides by no integer 0.
class C_TurnoverItem : public C_PriceVolumeField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        vDeclareInts({22, 26, 75});
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        // Without a positive capital there is no rate, so the cell is blanked. fRate repeats the
        // test because the value getters call it directly.
        if (I(75) <= 0) {
            cell.strData.clear();
            cell.iTextColorKind = GRID_NO_COLOR;
            cell.iBackColorKind = GRID_NO_COLOR;
            return;
        }
        sFormatChangeCell(cell, fRate(), false, rQuoteFieldSettings().iTurnOverWidth, true);
        // Set after the format call, so the comparison of 22 with 26 replaces whatever colour that
        // call chose.
        cell.iTextColor = iSideColor(I(22), I(26));
        cell.iTextColorKind = 0;
    }
    int32_t iGetValue() override { return static_cast<int32_t>(std::trunc(fRate() * 100.0f)); }
    double dGetValue() override { return fRate(); }

private:
    float fRate() const {
        if (I(75) <= 0) return 0.0f;
        // Example: volume 5000 and capital 200000 give 5000 / 2000 = 2.5, which iGetValue returns
        // as 250.
        return static_cast<float>(I(22)) / (static_cast<float>(I(75)) / 100.0f);
    }
};

}  // namespace

// Each column's class under its item's name.
using C_Item180 = C_InOutDifferenceItem;
using C_Item181 = C_OrderSizeItem;
using C_Item188 = C_TurnoverItem;
// The four ranges and the six order-size volumes: one class each, told
// apart by the range and by the volume's field.
using C_Item176 = C_RangeItem;
using C_Item177 = C_RangeItem;
using C_Item178 = C_RangeItem;
using C_Item179 = C_RangeItem;
using C_Item182 = C_OrderVolumeItem;
using C_Item183 = C_OrderVolumeItem;
using C_Item184 = C_OrderVolumeItem;
using C_Item185 = C_OrderVolumeItem;
using C_Item186 = C_OrderVolumeItem;
using C_Item187 = C_OrderVolumeItem;

// Returns a new object on each call, owned by the caller. The fields given to 182-187 follow the
// order in which C_OrderSizeItem reads them: three outer sizes, then three inner ones.
C_Field_Base* pNewRangeOrderItem(int32_t iIndex) {
    switch (iIndex) {
    case 176: return new C_Item176(0);
    case 177: return new C_Item177(1);
    case 178: return new C_Item178(2);
    case 179: return new C_Item179(3);
    case 182: return new C_Item182(52);
    case 183: return new C_Item183(53);
    case 184: return new C_Item184(54);
    case 185: return new C_Item185(55);
    case 186: return new C_Item186(56);
    case 187: return new C_Item187(57);
    case 180: return new C_Item180();
    case 181: return new C_Item181();
    case 188: return new C_Item188();
    default: return nullptr;
    }
}

}  // namespace N_Quote::C_Quote_Field
