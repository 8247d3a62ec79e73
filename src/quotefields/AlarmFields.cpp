/*
 * Turns the records of fired alerts into coloured grid cells, one entry of a column table per
 * title. pNewItem finds a title in that table and wraps its function in a grid item; vTitles lists
 * the same table. Every row the grid gets is the same T_AlertList pointer, and pGetRow only moves
 * its iCurrent, so the change test and the cell call must follow the pGetRow of their own row.
 * Within a row the driver column has to be asked first, because it clears the mark and leaves its
 * answer in bChanged for the other columns.
 */
#include "quotefields/AlarmFields.h"

#include "foundation/BugOut.h"
#include "gui/QuoteCellFormat.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace N_Quote {

using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_CellInfo;
using N_GUI::N_Controls::vEmptyCell;
using N_GUI::N_Controls::vPaletteTextCell;

namespace C_Quote_AlarmField {

namespace {

using F_Format = void (*)(T_AlertRecord&, T_CellInfo&);

void vInt(T_CellInfo& c, int32_t v, int32_t iColour) { vPaletteTextCell(c, std::to_string(v), iColour); }

// True when there is no difference to show; because a zero reference counts here, the percent
// column can divide by it after this test.
bool bNoChange(const T_AlertRecord& r) { return r.iTrade == 0 || r.iReference == 0 || r.iTrade == r.iReference; }

// The bid or ask: a market order, the M of small prices in markets 6 and
// 7, else the price with the limit flags; then the side's colour.
void vSidePrice(const T_AlertRecord& r, int32_t iPrice, int32_t iColour, T_CellInfo& c) {
    if (iPrice == 999999) {
        c.strData = "市價";
    } else if ((r.iMarket == 6 || r.iMarket == 7) && iPrice >= 1 && iPrice <= 100) {
        c.strData = "  M ";
    } else {
        N_GUI::N_Controls::sFormatLimitPriceCell(c, iPrice, r.iReference, r.byAtLimitUp, r.byAtLimitDown,
                                                 r.iDecimals);
    }
    // Set after the text is made, so the side's colour holds whatever colours the price formatter
    // chose.
    c.iTextColor = iColour;
    c.iTextColorKind = 0;
    c.iBackColorKind = GRID_NO_COLOR;
}

void vLimitPrice(const T_AlertRecord& r, int32_t iPrice, T_CellInfo& c) {
    N_GUI::N_Controls::sFormatLimitPriceCell(c, iPrice, r.iReference, r.iLimitUp, r.iLimitDown, r.iDecimals);
}

// A column: its title, its class's name and its cell.
struct T_Column {
    // The key pNewItem looks up, and also the name bIsChanged compares with the list's driver
    // title.
    const char* pszTitle;
    const char* pszClass;
    // Takes the record by non-const reference because the code column rewrites the record's text.
    F_Format fn;
};

// The order here is the order vTitles returns. Titles must be unique, since pNewItem stops at the
// first match. The lambdas capture nothing, which is what lets them convert to plain function
// pointers.
const T_Column kColumns[] = {
    {"時間", "C_TimeItem",
     [](T_AlertRecord& r, T_CellInfo& c) {
         char sz[16];
         // Splits seconds since midnight: 34205 gives 34205 / 3600 = 9, 570 % 60 = 30 and 34205 %
         // 60 = 5, so "09:30:05". The % 100 holds the hour to two digits.
         std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", r.iTime / 3600 % 100, r.iTime / 60 % 60, r.iTime % 60);
         vPaletteTextCell(c, sz, 14);
     }},
    {"股名", "C_NameItem",
     [](T_AlertRecord& r, T_CellInfo& c) {
         vPaletteTextCell(c, r.szName, r.iMarket == 0 ? 14 : r.iMarket == 1 ? 10 : 15);
     }},
    {"代碼", "C_IDItem",
     [](T_AlertRecord& r, T_CellInfo& c) {
         // Changes the stored record, not just the cell: "H-123" becomes "70123" and stays so for
         // later readers. Formatting it again is harmless, as the code then no longer starts with
         // 'H'.
         if (r.szCode[0] == 'H' && r.szCode[1] == '-') {
             r.szCode[0] = '7';
             r.szCode[1] = '0';
         }
         vPaletteTextCell(c, r.szCode, 7);
     }},
    {"成交", "C_TradeItem",
     [](T_AlertRecord& r, T_CellInfo& c) {
         N_GUI::N_Controls::sFormatFixedDecimals(c, r.iTrade, r.iReference, r.iDecimals, -1);
         // Overrides the colours of the price formatter when the trade stands at a limit; should
         // both flags be set, the up limit's fill wins.
         if (r.byAtLimitUp || r.byAtLimitDown) {
             c.iTextColor = 14;
             c.iTextColorKind = 0;
             c.iBackColor = r.byAtLimitUp ? 4 : 9;
             c.iBackColorKind = 0;
         }
     }},
    {"漲跌", "C_DiffItem",
     [](T_AlertRecord& r, T_CellInfo& c) {
         if (bNoChange(r)) return vEmptyCell(c);
         N_GUI::N_Controls::sFormatFixedDecimalsStr(c, r.iTrade - r.iReference, r.iDecimals);
     }},
    {"漲幅", "C_DiffRateItem",
     [](T_AlertRecord& r, T_CellInfo& c) {
         if (bNoChange(r)) return vEmptyCell(c);
         // A trade of 10250 on a reference of 10000 gives 250 * 100 / 10000 = 2.5 percent. Both
         // prices carry the same decimals, so the scale cancels out.
         const float f = static_cast<float>(r.iTrade - r.iReference) * 100.0f / static_cast<float>(r.iReference);
         N_GUI::N_Controls::sFormatChangeCell(c, f, N_GUI::N_Controls::rQuoteCellSettings().bPercentMark, -1, true);
     }},
    {"現量", "C_TradeVolItem",
     [](T_AlertRecord& r, T_CellInfo& c) {
         if (r.iTradeVolume == 0) return vEmptyCell(c);
         vInt(c, r.iTradeVolume, r.byAtAsk ? 12 : 11);
     }},
    {"總量", "C_TotalVolItem", [](T_AlertRecord& r, T_CellInfo& c) { vInt(c, r.iTotalVolume, 15); }},
    {"買進", "C_BuyPriceItem", [](T_AlertRecord& r, T_CellInfo& c) { vSidePrice(r, r.iBid, 12, c); }},
    {"賣出", "C_SellPriceItem", [](T_AlertRecord& r, T_CellInfo& c) { vSidePrice(r, r.iAsk, 11, c); }},
    {"內盤", "C_InVolItem", [](T_AlertRecord& r, T_CellInfo& c) { vInt(c, r.iInner, 15); }},
    {"外盤", "C_OutVolItem", [](T_AlertRecord& r, T_CellInfo& c) { vInt(c, r.iOuter, 15); }},
    {"開盤", "C_OpenPriceItem", [](T_AlertRecord& r, T_CellInfo& c) { vLimitPrice(r, r.iOpen, c); }},
    {"最高", "C_HighItem", [](T_AlertRecord& r, T_CellInfo& c) { vLimitPrice(r, r.iHigh, c); }},
    {"最低", "C_LowItem", [](T_AlertRecord& r, T_CellInfo& c) { vLimitPrice(r, r.iLow, c); }},
    {"訊息", "C_ConditionTextItem",
     [](T_AlertRecord& r, T_CellInfo& c) { vPaletteTextCell(c, sConditionText(r.iCondition, r.iCount), 14); }},
    {"量增率", "C_VolIncrase",
     [](T_AlertRecord& r, T_CellInfo& c) {
         N_GUI::N_Controls::sFormatVolRateCell(c, r.iTotalVolume, r.iYesterdayVolume);
     }},
    {"買賣氣", "C_InOutVol",
     [](T_AlertRecord& r, T_CellInfo& c) { N_GUI::N_Controls::sFormatInOutRateCell(c, r.iInner, r.iOuter); }},
};

// Adapts one table entry to the grid's item interface. It keeps only the title and the function,
// so all behaviour beyond the cell's content comes from the base class.
class C_Column : public C_AlarmField_Base {
public:
    C_Column(const T_Column& t) : C_AlarmField_Base(t.pszTitle), m_fn(t.fn) {}
    void vFormat(T_AlertRecord& r, T_CellInfo& c) override { m_fn(r, c); }

private:
    F_Format m_fn;
};

}  // namespace

// The driver's call has a side effect: it uses up the current record's mark and stores the result
// in bChanged. Any other column only reads bChanged, so it repeats what the driver last found,
// even if that was for another row.
bool C_AlarmField_Base::bIsChanged(void* p, int32_t) {
    auto* pList = static_cast<T_AlertList*>(p);
    if (!pList) return false;
    if (::strcasecmp(m_sName.c_str(), pList->sDriverTitle.c_str()) != 0) return pList->bChanged;
    // An index at or past iCount is treated as unmarked, so a mark left over from a longer list
    // does not fire.
    auto it = pList->iCurrent < pList->iCount ? pList->mMarks.find(pList->iCurrent) : pList->mMarks.end();
    if (it == pList->mMarks.end() || it->second == 0) {
        pList->bChanged = false;
        return false;
    }
    // The entry stays in the map with value 0. A second driver call on the same row therefore
    // returns false and also resets bChanged for the other columns.
    it->second = 0;
    pList->bChanged = true;
    return true;
}

// Starts from a fresh cell, so nothing from an earlier row lingers, and every path after the null
// check leaves a defined cell.
void C_AlarmField_Base::vGetCellInfo(void* p, T_CellInfo* pInfo, bool) {
    if (!pInfo) return;
    *pInfo = T_CellInfo();
    auto* pList = static_cast<T_AlertList*>(p);
    const int32_t i = pList ? pList->iCurrent : -1;
    // iCount and the vector's size are separate values, so both are checked before indexing; a row
    // counted but not stored shows as empty.
    if (!pList || i < 0 || i >= pList->iCount || i >= static_cast<int32_t>(pList->vRecords.size()) ||
        pList->vRecords[static_cast<size_t>(i)].bEmpty()) {
        vEmptyCell(*pInfo);
        return;
    }
    vFormat(pList->vRecords[static_cast<size_t>(i)], *pInfo);
    // Comes after vFormat so the highlight replaces any fill the column set, including the limit
    // fill of "成交". An iNewest of -1 matches no row, as i is not negative here.
    if (i == pList->iNewest) {
        pInfo->iBackColor = 8;
        pInfo->iBackColorKind = 0;
    }
}

// The title must match exactly, letter case included, unlike the driver test. The item comes from
// new and nothing here keeps it, so releasing it is up to the caller, who must also expect null.
C_AlarmField_Base* pNewItem(const std::string& sTitle, int32_t iParam) {
    for (const T_Column& t : kColumns)
        if (sTitle == t.pszTitle) {
            auto* p = new C_Column(t);
            p->vSetParam(iParam);
            return p;
        }
    iBugOut(0, "[C_Quote_AlarmField] pNewItem(%d,%s) 欄位沒加到", -1, sTitle.c_str());
    return nullptr;
}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid.
const std::vector<std::string>& vTitles() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> t;
        for (const T_Column& c : kColumns) t.push_back(c.pszTitle);
        return t;
    }();
    return v;
}

std::string sConditionText(int32_t iCondition, int32_t iCount) {
    // Puts the count into the text below 100 and switches to a fixed wording from there: condition
    // 6 with 12 gives "連續12筆外盤成交", with 100 "連續百筆外盤成交".
    auto streak = [iCount](const char* pszFormat, const char* pszHundred) {
        if (iCount >= 100) return std::string(pszHundred);
        char sz[64];
        std::snprintf(sz, sizeof sz, pszFormat, iCount);
        return std::string(sz);
    };
    std::string s;
    switch (iCondition) {
    case 1: s = "漲停股"; break;
    case 2: s = "跌停股"; break;
    case 3: s = "漲停打開"; break;
    case 4: s = "跌停打開"; break;
    case 5: s = "創今高"; break;
    case 6: s = streak("連續%d筆外盤成交", "連續百筆外盤成交"); break;
    case 7: s = streak("連續%d筆內盤成交", "連續百筆內盤成交"); break;
    case 8: s = streak("連續%d筆大單成交", "連續百筆大單成交"); break;
    case 9: s = "破今低"; break;
    default: s = "Tick Notify"; break;
    }
    // The limit counts bytes, not characters, so a longer text added above could be cut in the
    // middle of a character.
    return s.substr(0, 50);
}

}  // namespace C_Quote_AlarmField

// A pointer returned for row 2 describes row 5 once row 5 has been asked for, so finish with one
// row before fetching the next.
void* C_Quote_AlarmData::pGetRow(int32_t i) {
    if (!m_pList || i < 0 || i >= iGetRowCount()) return nullptr;
    m_pList->iCurrent = i;
    return m_pList;
}

// A missing list or a negative count reads as no rows, which also makes pGetRow refuse every
// index.
int32_t C_Quote_AlarmData::iGetRowCount() { return m_pList && m_pList->iCount > 0 ? m_pList->iCount : 0; }

}  // namespace N_Quote
