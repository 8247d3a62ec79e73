/*
 * Computes near-high flags and a day-RSV ratio for the quote table from a row's price fields and
 * its stored "日RSV" record. A column first declares the fields and records it reads, and its value
 * and cell methods then work on what those declarations hold. Both kinds of column get the RSV
 * through one helper, which applies the configured bar count and the optional price adjustment.
 * The factory at the end turns a column number into an object.
 */
#include "quotefields/NearHighRsvItems.h"

#include "gui/QuoteCellFormat.h"
#include "kernel/TEKDivTranslate.h"
#include "quotefields/IndicatorHelpers.h"
#include "quotefields/QuoteFieldSettings.h"

#include <cmath>

namespace N_Quote::C_Quote_Field {

namespace {

class C_NearHighField : public C_PriceVolumeField {
protected:
    // The near-high test on today's prices with the limit H1 or H2 (%).
    bool bNearHighToday(bool bSecond) const {
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        return bNearHigh(I(12), I(6), I(7), I(8), bSecond ? s.dNearHigh2 : s.dNearHigh1);
    }
    // Creates empty entries in both maps under the key that tRsv looks up, so the two places must
    // use the same text.
    void vDeclareRsv() {
        m_mRSV.clear();
        m_mDivTranslate.clear();
        m_mRSV["日RSV"];
        m_mDivTranslate["日RSV"];
    }
    // Today's RSV over the record; today's bar appended when bAppend.
    T_DayRsv tRsv(bool bAppend) {
        auto it = m_mDivTranslate.find("日RSV");
        const N_ApKernel::C_TEK_DivTranslate tAdjust =
            it == m_mDivTranslate.end() ? N_ApKernel::C_TEK_DivTranslate() : tDivTranslateOf(it->second);
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        // The adjustment pointer refers to a local and is good for this call only; null turns the
        // adjustment off.
        return tDayRsv(m_mRSV["日RSV"], I(62), I(8), I(9), I(7), I(6), bAppend, s.bDivUse ? &tAdjust : nullptr,
                       s.iDayRsvBars);
    }
};

// "普1" (H1), "普2" (H2); with bRsv "鼎1", "鼎2".
template <bool bSecond, bool bRsv>
class C_NearHighItem : public C_NearHighField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        if (bRsv) {
            vDeclareInts({62, 12, 7, 8, 9, 6, 3});
            vDeclareRsv();
        } else {
            vDeclareInts({12, 7, 8, 9, 6});
        }
    }
    // The cheap price test runs first, so the RSV is worked out only for stocks that pass it. The
    // threshold is inclusive: at a setting of 80, an RSV of 80 gives 1 and 79.9 gives 0. Without a
    // found record the RSV flags stay 0.
    int32_t iGetValue() override {
        if (!bNearHighToday(bSecond)) return 0;
        if (!bRsv) return 1;
        if (!m_bRSVFound) return 0;
        // Today's bar counts once the day has a low.
        return tRsv(I(9) != 0).fToday >= static_cast<float>(rQuoteFieldSettings().aiRsvThreshold[0]) ? 1 : 0;
    }
    double dGetValue() override { return iGetValue(); }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override { N_GUI::N_Controls::sFormatIntCellA(cell, iGetValue()); }
};

// "S比": today's RSV in percent of yesterday's.
class C_RsvRatioItem : public C_NearHighField {
public:
    void vDeclareData() override {
        m_mInt.clear();
        vDeclareInts({6, 7, 9, 8, 3, 62});
        vDeclareRsv();
    }
    int32_t iGetValue() override {
        float fToday = 0, fYesterday = 0;
        if (!bRatio(fToday, fYesterday)) return 0;
        if (fYesterday < 1) return 100;
        // The result is in hundredths of a percent: 60 today against 40 yesterday gives 15000, and
        // dGetValue gives 150. An earlier RSV under 1 would inflate the quotient, so both methods
        // return a fixed 1 percent there.
        return static_cast<int32_t>(std::trunc(fToday * 10000.0f / fYesterday));
    }
    double dGetValue() override {
        float fToday = 0, fYesterday = 0;
        if (!bRatio(fToday, fYesterday)) return 0;
        if (fYesterday < 1) return 1.0;
        return fToday * 100.0f / fYesterday;
    }
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override {
        if (!m_bRSVFound || (row.m_iMarket != 0 && row.m_iMarket != 1)) {
            cell.strData.clear();
            cell.iTextColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
            cell.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
            return;
        }
        // The cell does not go through bRatio: before the first trade it still shows the record's
        // RSV as the earlier value, with 0 for today.
        float fToday = 0, fYesterday = m_mRSV["日RSV"].fRSV;
        if (I(6) != 0) {
            const T_DayRsv t = tRsv(bFullDay());
            fToday = t.fToday;
            fYesterday = t.fYesterday;
        }
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        if (s.bRsvFilter) {
            const int32_t* a = s.aiRsvFilter;
            // Today's RSV may lie in either of two inclusive ranges. The 0.001 margin keeps a
            // value on a limit from dropping out through float rounding: with an upper limit of
            // 80, 80.0005 still passes.
            const bool bIn = (fToday >= a[0] - 0.001f && fToday <= a[1] + 0.001f) ||
                             (fToday >= a[2] - 0.001f && fToday <= a[3] + 0.001f);
            if (!bIn) {
                cell.strData.clear();
                cell.iTextColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
                cell.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
                return;
            }
        }
        N_GUI::N_Controls::sFormatRsvRateCell(cell, fToday, fYesterday);
    }

private:
    // Today's bar counts only with its high, low and close.
    bool bFullDay() const { return I(8) != 0 && I(9) != 0 && I(6) != 0; }
    // False (value 0) without the record, without a trade, or when the
    // history already holds today.
    bool bRatio(float& fToday, float& fYesterday) {
        if (!m_bRSVFound || I(6) == 0) return false;
        const T_DayRsv t = tRsv(bFullDay());
        if (t.bStored) return false;
        fToday = t.fToday;
        fYesterday = t.fYesterday;
        return true;
    }
};

}  // namespace

// Each column's class under its item's name.
using C_Item139 = C_NearHighItem<false, false>;
using C_Item140 = C_NearHighItem<true, false>;
using C_Item141 = C_NearHighItem<false, true>;
using C_Item142 = C_NearHighItem<true, true>;
using C_Item143 = C_RsvRatioItem;

// Each call allocates a new object that the caller takes over.
C_Field_Base* pNewNearHighRsvItem(int32_t iIndex) {
    switch (iIndex) {
    case 139: return new C_Item139();
    case 140: return new C_Item140();
    case 141: return new C_Item141();
    case 142: return new C_Item142();
    case 143: return new C_Item143();
    default: return nullptr;
    }
}

}  // namespace N_Quote::C_Quote_Field
