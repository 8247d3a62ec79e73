/*
 * Computes the average, J2, RSV and MACD columns from the hub's records, the declared integers and
 * the row's ticks. The factory at the end turns a column index into an item; vDeclareData creates
 * the map entries that item reads, and vFormat and iGetValue then calculate from them. Day columns
 * build one bar for today from the declared prices, minute columns build today's five-minute bars
 * from the ticks. When a record already covers today, no new bar is added, so a day is not counted
 * twice. vFormat gets its row passed in, while iGetValue relies on m_pCurRow.
 */
#include "quotefields/IndicatorItems.h"

#include "gui/QuoteCellFormat.h"
#include "kernel/TEKDivTranslate.h"
#include "quotefields/QuoteFieldSettings.h"

#include <cmath>

namespace N_Quote::C_Quote_Field {

namespace {

using N_GUI::N_Controls::T_CellInfo;
// Added to the calculated RSV, DIF and D-M values. The D-M columns take it off again in iGetValue,
// so a change to where it is added must be matched there.
constexpr float kIndicatorItemsOff = 0.0005f;

// Clears the text and both colour kinds but leaves iTextColor as it was; C_J2Item resets that one
// itself.
void vNoCell(T_CellInfo& c) {
    c.strData.clear();
    c.iTextColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
    c.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
}

// A null row gives false, which is why the iGetValue methods may pass m_pCurRow unchecked and
// dereference it afterwards.
bool bStockMarket(const T_QuoteRow* p) { return p && (p->m_iMarket == 0 || p->m_iMarket == 1); }

// "RSVFilter": within [a, b] or [c, d], each widened by 0.001.
bool bRsvShown(float v) {
    // With the filter off every value is shown. The 0.001 margin is wider than kIndicatorItemsOff,
    // so an RSV of exactly 20, carried as 20.0005, still falls within an upper bound of 20.
    const T_QuoteFieldSettings& s = rQuoteFieldSettings();
    if (!s.bRsvFilter) return true;
    const int32_t* a = s.aiRsvFilter;
    return (v >= a[0] - 0.001f && v <= a[1] + 0.001f) || (v >= a[2] - 0.001f && v <= a[3] + 0.001f);
}

// "MA1" ... "MA5": the average against the previous day's.
class C_MaItem : public C_PriceVolumeField {
public:
    // iId is the id of today's average; the previous day's sits at the next id, so both are
    // declared and compared as a pair.
    explicit C_MaItem(int32_t iId) : m_iId(iId) {}
    void vDeclareData() override {
        m_mDouble[m_iId] = 0.0;
        m_mDouble[m_iId + 1] = 0.0;
        m_mInt[3] = 0;
    }
    void vFormat(T_QuoteRow&, T_CellInfo& cell) override {
        N_GUI::N_Controls::sFormatPrecisionCell(cell, iDecimals(), D(m_iId), D(m_iId + 1));
    }
    // Keeps four decimals and cuts the rest toward zero: 12.5 gives 125000.
    int32_t iGetValue() override { return static_cast<int32_t>(std::trunc(D(m_iId) * 10000.0)); }
    double dGetValue() override { return D(m_iId); }

private:
    int32_t m_iId;
};

// "日J2", "分J2": the hub's J2 against its previous one.
class C_J2Item : public C_PriceVolumeField {
public:
    // The record name is kept as a pointer, not copied, so it must outlive the item; the factory
    // passes string literals.
    C_J2Item(const char* pszRecord, bool bMark) : m_pszRecord(pszRecord), m_bMark(bMark) {}
    // Indexing alone creates the entry, which is all a declaration needs.
    void vDeclareData() override { m_mJ2[m_pszRecord]; }
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override {
        if (!bStockMarket(&row) || !m_bJ2Found) {
            vNoCell(cell);
            cell.iTextColor = 0;
            return;
        }
        const T_J2Record& r = m_mJ2[m_pszRecord];
        // The mark needs both the column's own flag and a non-zero byMark in the record, so "日J2",
        // built with false, never passes it on.
        N_GUI::N_Controls::sFormatDecimalCell(cell, static_cast<float>(r.dJ2), static_cast<float>(r.dPrevJ2),
                                              rQuoteFieldSettings().iJ2Width, m_bMark && r.byMark != 0);
        // Must follow the format call, so that it has the last word on the background.
        cell.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
    }
    int32_t iGetValue() override {
        if (!bStockMarket(m_pCurRow) || !m_bJ2Found) return 0;
        // Two decimals are kept: 45.25 gives 4525.
        return static_cast<int32_t>(std::trunc(m_mJ2[m_pszRecord].dJ2 * 100.0));
    }
    double dGetValue() override { return 0.0; }

private:
    const char* m_pszRecord;
    bool m_bMark;
};

// The shared reading of the day columns: today's bar, adjusted.
class C_DayField : public C_PriceVolumeField {
protected:
    // The order is close, open, high, low, as vEvalDivTranslate takes them. T_IndicatorBar is
    // ordered time, high, low, open, close, so the members are rearranged when a bar is appended.
    struct T_Bar {
        float c, o, h, l;
    };
    T_Bar tToday(const char* pszRecord) {
        T_Bar b{static_cast<float>(I(6)), static_cast<float>(I(7)), static_cast<float>(I(8)), static_cast<float>(I(9))};
        // The ex-rights move brings today's prices onto the footing of the record's bars. find is
        // used rather than indexing, so reading does not add an empty record.
        if (rQuoteFieldSettings().bDivUse) {
            auto it = m_mDivTranslate.find(pszRecord);
            if (it != m_mDivTranslate.end()) vEvalDivTranslate(tDivTranslateOf(it->second), I(62), b.c, b.o, b.h, b.l);
        }
        return b;
    }
    // Whole days from a time in seconds: 86399 is day 0, 86400 is day 1. Dates are compared in
    // this form because the records carry a time as well.
    int32_t iToday() const { return I(62) / 86400; }
    // The found flag comes from the caller, since the RSV and DIF columns have separate ones.
    bool bShown(const T_QuoteRow* p, bool bFound) const { return bStockMarket(p) && bFound; }
};

// "日RSV".
class C_DayRsvItem : public C_DayField {
public:
    // Ids 6 to 9 and 62 feed tToday; the ex-rights record has to be declared under the same name
    // as the RSV record, because tToday looks it up by that name.
    void vDeclareData() override {
        for (int32_t i : {3, 6, 7, 8, 9, 62}) m_mInt[i] = 0;
        m_mRSV["日RSV"];
        m_mDivTranslate["日RSV"];
    }
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override {
        if (!bShown(&row, m_bRSVFound)) return vNoCell(cell);
        float v = 0, r = 0;
        vValue(v, r);
        if (!bRsvShown(v)) return vNoCell(cell);
        N_GUI::N_Controls::sFormatDecimalCell(cell, v, r, rQuoteFieldSettings().iRsvWidth, false);
    }
    // Calculates on its own path without the offset, unlike vValue. A record that includes today,
    // or a zero price, gives the stored RSV times 100.
    int32_t iGetValue() override {
        if (!bShown(m_pCurRow, m_bRSVFound)) return 0;
        const T_RSVRecord& rec = m_mRSV["日RSV"];
        if (bStored(rec) || I(6) == 0) return static_cast<int32_t>(std::trunc(rec.fRSV * 100.0f));
        // A copy, so that appending today's bar leaves the record in the map unchanged and
        // repeated calls do not pile up bars.
        std::vector<T_IndicatorBar> v = rec.vBars;
        const T_Bar b = tToday("日RSV");
        if (b.h != 0 && b.l != 0 && b.c != 0) v.push_back({0, b.h, b.l, b.o, b.c});
        float H = 0, L = 0;
        fRsvOfBars(v, rQuoteFieldSettings().iDayRsvBars, H, L);
        // Covers a flat window, where the division would be by zero, and an empty list, where both
        // bounds stay 0 and back() must not be called.
        if (L >= H) return 0;
        // RSV in hundredths of a percent: high 110, low 100 and close 105 give 5 * 10000 / 10 =
        // 5000.
        return static_cast<int32_t>(std::trunc((v.back().fClose - L) * 10000.0f / (H - L)));
    }
    double dGetValue() override { return 0.0; }

private:
    // The emptiness test comes first because back() needs at least one bar.
    bool bStored(const T_RSVRecord& r) const { return !r.vBars.empty() && r.vBars.back().iDate / 86400 == iToday(); }
    // Gives today's RSV and the one to compare it with. High 110, low 100 and close 105 give
    // 50.0005; a flat window, a zero bound or no bars falls back to the record's RSV.
    void vValue(float& v, float& ref) {
        const T_RSVRecord& rec = m_mRSV["日RSV"];
        const bool bToday = bStored(rec);
        std::vector<T_IndicatorBar> bars = rec.vBars;
        const T_Bar b = tToday("日RSV");
        const bool bAll = b.h != 0 && b.l != 0 && b.c != 0;
        if (!bToday && bAll) bars.push_back({0, b.h, b.l, b.o, b.c});
        float H = 0, L = 0;
        fRsvOfBars(bars, rQuoteFieldSettings().iDayRsvBars, H, L);
        v = (H == 0 || L == 0 || H == L || bars.empty()) ? rec.fRSV
                                                         : (bars.back().fClose - L) / (H - L) * 100.0f + kIndicatorItemsOff;
        // If today's bar was appended, the record's latest RSV is the earlier day's and becomes
        // the reference. Otherwise the value belongs to the record's last bar and the reference is
        // the one before it.
        ref = bToday || !bAll ? rec.fPrevRSV : rec.fRSV;
    }
};

// DIF is the fast average minus the slow one, times 100; the signal is the smoothed DIF; D-M is
// DIF minus signal. The day and the minute class both branch on this.
enum E_Line { LINE_DIF, LINE_SIGNAL, LINE_DM };

// "日DIF", "日MACD", "日D-M".
class C_DayDifItem : public C_DayField {
public:
    explicit C_DayDifItem(E_Line e) : m_e(e) {}
    void vDeclareData() override {
        for (int32_t i : {3, 6, 7, 8, 9, 62}) m_mInt[i] = 0;
        m_mDIF["日DIF"];
        m_mDivTranslate["日DIF"];
    }
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override {
        if (!bShown(&row, m_bDIFFound)) return vNoCell(cell);
        float v = 0, r = 0;
        vValue(v, r);
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        const int32_t w = m_e == LINE_DIF ? s.iDifWidth : m_e == LINE_SIGNAL ? -1 : s.iDmWidth;
        N_GUI::N_Controls::sFormatDecimalCell(cell, v, r, w, false);
    }
    int32_t iGetValue() override {
        if (!bShown(m_pCurRow, m_bDIFFound)) return 0;
        float v = 0, r = 0;
        vValue(v, r);
        // vValue adds the offset to D-M in its stored and its stepped branch alike, so it comes
        // off unconditionally; left in, it would raise the result by 0.0005 * 10000 = 5.
        if (m_e == LINE_DM) v -= kIndicatorItemsOff;
        // DIF keeps two decimals, the other two lines four: 1.25 becomes 125 or 12500.
        return static_cast<int32_t>(std::trunc(v * (m_e == LINE_DIF ? 100.0f : 10000.0f)));
    }
    double dGetValue() override { return 0.0; }

private:
    void vValue(float& v, float& ref) {
        const T_DIFRecord& r = m_mDIF["日DIF"];
        // A record dated today or later counts as complete and is not stepped again.
        const bool bStored = r.iDate / 86400 >= iToday();
        const T_Bar b = tToday("日DIF");
        // Stepping needs a non-zero close, and for the DIF line a non-zero high and low too;
        // otherwise the record's values are shown.
        const bool bStep = !bStored && b.c != 0 && (m_e != LINE_DIF || (b.l != 0 && b.h != 0));
        if (!bStep) {
            switch (m_e) {
            case LINE_DIF: v = r.fDIF, ref = r.fPrevDIF; break;
            case LINE_SIGNAL: v = r.fSignal, ref = r.fPrevSignal; break;
            case LINE_DM: v = r.fDIF - r.fSignal + kIndicatorItemsOff, ref = r.fPrevDIF - r.fPrevSignal + kIndicatorItemsOff; break;
            }
            return;
        }
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        // The close weighs twice, and the power of ten turns price integers into prices, the scale
        // of the record's averages. With two decimals, close 10100, low 10000 and high 10200 give
        // 101.0.
        const float x = (2.0f * b.c + b.l + b.h) * 0.25f / static_cast<float>(std::pow(10.0, iDecimals()));
        const float fast = fSmoothStep(x, r.fEMAFast, s.aiDayDifDm[0], r.iBars);
        const float slow = fSmoothStep(x, r.fEMASlow, s.aiDayDifDm[1], r.iBars);
        const float dif = (fast - slow) * 100.0f + kIndicatorItemsOff;
        // An exponential step on the record's signal: with period 9 the factor is 0.2, so a signal
        // of 1.0 and a DIF of 2.0 give 1.2.
        const float sig = r.fSignal + (dif - r.fSignal) * 2.0f / static_cast<float>(s.aiDayDifDm[2] + 1);
        switch (m_e) {
        case LINE_DIF: v = dif, ref = r.fDIF; break;
        case LINE_SIGNAL: v = sig, ref = r.fPrevSignal; break;
        case LINE_DM: v = dif - sig + kIndicatorItemsOff, ref = r.fDIF - r.fSignal + kIndicatorItemsOff; break;
        }
    }
    E_Line m_e;
};

// The minute columns: today's five-minute bars from the row's ticks.
class C_MinuteField : public C_PriceVolumeField {
protected:
    // False when no tick list gave bars; bMark when a tick had no time.
    bool bTodayBars(T_QuoteRow& row, const std::vector<T_IndicatorBar>& vBase, std::vector<T_IndicatorBar>& vOut,
                    bool& bMark) {
        // Has to run before the bars are built, as m_fRefPrice is handed to the builder below.
        vFillReferencePrice(row);
        std::vector<T_QuoteTick> vTicks;
        row.vCopyTicks(vTicks);
        // Cleared before the early return, so that without ticks the caller does not keep old
        // bars.
        vOut.clear();
        if (vTicks.empty()) return false;
        // bMark is assigned only when there are ticks, so callers start it at false.
        bMark = vBuildFiveMinuteBars(m_vSlots, vTicks, vOut, vBase, row.m_fRefPrice);
        return true;
    }
    // Kept in the item so that the slot table, filled on first use, serves later calls.
    std::vector<T_FiveMinuteSlot> m_vSlots;
};

// "分DIF", "分MACD", "分D-M".
class C_MinuteDifItem : public C_MinuteField {
public:
    explicit C_MinuteDifItem(E_Line e) : m_e(e) {}
    void vDeclareData() override {
        m_mInt[3] = 0;
        m_mInt[62] = 0;
        m_mDIF["分DIF"];
    }
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override {
        if (!bStockMarket(&row) || !m_bDIFFound) return vNoCell(cell);
        float v = 0, r = 0;
        bool bMark = false;
        vValue(row, v, r, bMark);
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        const int32_t w = m_e == LINE_DIF ? s.iDifWidth : m_e == LINE_SIGNAL ? -1 : s.iDmWidth;
        N_GUI::N_Controls::sFormatDecimalCell(cell, v, r, w, bMark);
    }
    int32_t iGetValue() override {
        if (!bStockMarket(m_pCurRow) || !m_bDIFFound) return 0;
        float v = 0, r = 0;
        bool bMark = false;
        // The stepped D-M carries the 0.0005 offset, the stored one not.
        if (vValue(*m_pCurRow, v, r, bMark) && m_e == LINE_DM) v -= kIndicatorItemsOff;
        return static_cast<int32_t>(std::trunc(v * 10000.0f));
    }
    double dGetValue() override { return 0.0; }

private:
    // Picks the item's line from a stepped pair; the D-M line alone gains the offset here.
    float fOf(float dif, float sig) const {
        return m_e == LINE_DIF ? dif : m_e == LINE_SIGNAL ? sig : dif - sig + kIndicatorItemsOff;
    }
    // True when today's bars were stepped, false for the record's values.
    bool vValue(T_QuoteRow& row, float& v, float& ref, bool& bMark) {
        const T_DIFRecord& r = m_mDIF["分DIF"];
        // The record's values go in first, so the early returns below leave a usable result.
        switch (m_e) {
        case LINE_DIF: v = r.fDIF, ref = r.fPrevDIF; break;
        case LINE_SIGNAL: v = r.fSignal, ref = r.fPrevSignal; break;
        case LINE_DM: v = r.fDIF - r.fSignal, ref = r.fPrevDIF - r.fPrevSignal; break;
        }
        if (r.iDate / 86400 >= I(62) / 86400) return false;
        std::vector<T_IndicatorBar> vToday;
        // The base is empty because the history enters through the record's averages, not its
        // bars. True from bTodayBars does not promise a bar, hence the second test.
        if (!bTodayBars(row, {}, vToday, bMark) || vToday.empty()) return false;
        const T_QuoteFieldSettings& s = rQuoteFieldSettings();
        const float fScale = static_cast<float>(std::pow(10.0, iDecimals()));
        // The running values start from the record, and each bar below builds on the one before,
        // so the bars must be in time order.
        float fast = r.fEMAFast, slow = r.fEMASlow, sig = r.fSignal;
        float fLast = 0, fBefore = ref;
        for (size_t i = 0; i < vToday.size(); ++i) {
            const T_IndicatorBar& b = vToday[i];
            // The count goes on from the record's bars, so an average still in its running-mean
            // phase continues correctly.
            const int32_t n = r.iBars + static_cast<int32_t>(i);
            const float x = (2.0f * b.fClose + b.fHigh + b.fLow) * 0.25f / fScale;
            fast = fSmoothStep(x, fast, s.aiMinDifDm[0], n);
            slow = fSmoothStep(x, slow, s.aiMinDifDm[1], n);
            const float dif = (fast - slow) * 100.0f + kIndicatorItemsOff;
            sig = sig + (dif - sig) * 2.0f / static_cast<float>(s.aiMinDifDm[2] + 1);
            // Trails the newest value by one bar: line values 1, 2, 3 end with v = 3 and ref = 2.
            if (i > 0) fBefore = fLast;
            fLast = fOf(dif, sig);
        }
        v = fLast;
        ref = fBefore;
        return true;
    }
    E_Line m_e;
};

// "分RSV".
class C_MinuteRsvItem : public C_MinuteField {
public:
    void vDeclareData() override {
        m_mInt[62] = 0;
        m_mRSV["分RSV"];
    }
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override {
        if (!bStockMarket(&row) || !m_bRSVFound) return vNoCell(cell);
        float v = 0, r = 0;
        bool bMark = false;
        vValue(row, v, r, bMark);
        if (!bRsvShown(v)) return vNoCell(cell);
        N_GUI::N_Controls::sFormatDecimalCell(cell, v, r, rQuoteFieldSettings().iRsvWidth, bMark);
    }
    int32_t iGetValue() override {
        if (!bStockMarket(m_pCurRow) || !m_bRSVFound) return 0;
        float v = 0, r = 0;
        bool bMark = false;
        vValue(*m_pCurRow, v, r, bMark);
        // The offset adds 0.05 before the cut, so a 50 that floating point left slightly low still
        // gives 5000 and not 4999.
        return static_cast<int32_t>(std::trunc(v * 100.0f));
    }
    double dGetValue() override { return 0.0; }

private:
    // Returns false for no bars, a zero bound or a flat window and leaves fOut alone, so the
    // caller chooses the fallback.
    static bool bRsv(const std::vector<T_IndicatorBar>& v, float& fOut) {
        if (v.empty()) return false;
        float H = 0, L = 0;
        fRsvOfBars(v, rQuoteFieldSettings().iMinRsvBars, H, L);
        if (H == 0 || L == 0 || !(H > L)) return false;
        fOut = (v.back().fClose - L) / (H - L) * 100.0f + kIndicatorItemsOff;
        return true;
    }
    void vValue(T_QuoteRow& row, float& v, float& ref, bool& bMark) {
        const T_RSVRecord& r = m_mRSV["分RSV"];
        const bool bStored = !r.vBars.empty() && r.vBars.back().iDate / 86400 == I(62) / 86400;
        std::vector<T_IndicatorBar> vAll = r.vBars;
        if (!bStored) {
            std::vector<T_IndicatorBar> vBuilt;
            // The built list already begins with the record's bars, so it replaces vAll instead of
            // being appended. Without ticks the record's bars stay in use.
            if (bTodayBars(row, r.vBars, vBuilt, bMark)) vAll = vBuilt;
        }
        if (!bRsv(vAll, v)) v = bStored ? r.fRSV : 0.0f;
        // Dropping the newest bar gives the reference, the RSV one bar earlier. This must come
        // after v is calculated; both fall back to stored values only if the record includes
        // today.
        if (!vAll.empty()) vAll.pop_back();
        if (!bRsv(vAll, ref)) ref = bStored ? r.fPrevRSV : 0.0f;
    }
};

}  // namespace

// Each column's class under its item's name.
using C_Item68 = C_MaItem;
using C_Item69 = C_MaItem;
using C_Item70 = C_MaItem;
using C_Item71 = C_MaItem;
using C_Item72 = C_MaItem;
using C_Item48 = C_J2Item;
using C_Item49 = C_J2Item;
using C_Item42 = C_DayRsvItem;
using C_Item43 = C_MinuteRsvItem;
using C_Item44 = C_DayDifItem;
using C_Item127 = C_DayDifItem;
using C_Item56 = C_DayDifItem;
using C_Item45 = C_MinuteDifItem;
using C_Item128 = C_MinuteDifItem;
using C_Item57 = C_MinuteDifItem;

// The caller receives a new object and owns it. The averages' ids go up in threes from 33, each
// followed by its previous day's value, the layout C_MaItem relies on.
C_Field_Base* pNewIndicatorItem(int32_t iIndex) {
    switch (iIndex) {
    case 68: return new C_Item68(33);
    case 69: return new C_Item69(36);
    case 70: return new C_Item70(39);
    case 71: return new C_Item71(42);
    case 72: return new C_Item72(45);
    case 48: return new C_Item48("日J2", false);
    case 49: return new C_Item49("分J2", true);
    case 42: return new C_Item42();
    case 43: return new C_Item43();
    case 44: return new C_Item44(LINE_DIF);
    case 127: return new C_Item127(LINE_SIGNAL);
    case 56: return new C_Item56(LINE_DM);
    case 45: return new C_Item45(LINE_DIF);
    case 128: return new C_Item128(LINE_SIGNAL);
    case 57: return new C_Item57(LINE_DM);
    default: return nullptr;
    }
}

}  // namespace N_Quote::C_Quote_Field
