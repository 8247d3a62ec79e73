/*
 * Shows the depository holdings rows as a grid with sortable columns, as two half views and as a
 * subtotal line. The column items format one T_GhrTableRecord each, and C_DataGHR sorts the rows
 * by the same values. The half views hold no rows of their own but translate positions into those
 * of the full table. T_GhrSubtotal adds up the rows between two marks and draws the result.
 */
#include "screens/statistics/TableGHR.h"

#include "display/DrawApi.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/StockInfoKeys.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

namespace N_TableGHR {

using N_GUI::N_Controls::T_CellInfo;

namespace {

const T_GhrTableRecord& rGhrRecordOf(void* pRow) { return *static_cast<const T_GhrTableRecord*>(pRow); }

void vGhrCell(T_CellInfo* p, const char* psz, int iColor) { vSetTableCell(p, psz, iColor); }

// Shared by the change column and the subtotal, so that equal signs look alike in both.
int iGhrChangeColor(int64_t v) { return v > 0 ? 12 : v < 0 ? 11 : 15; }

}  // namespace

// ---- columns --------------------------------------------------------------------------

class C_DataGHR::C_Name : public C_RecordNameItem<T_GhrTableRecord> {
public:
    using C_RecordNameItem::C_RecordNameItem;
};

class C_DataGHR::C_LastWeekVolume : public C_GridView::I_Item {
public:
    explicit C_LastWeekVolume(C_DataGHR*) : I_Item("庫存") {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        // Starts as an empty text, which is what a null row shows; the other value columns do the
        // same.
        char sz[20] = {};
        // Holdings are unsigned (they sort so): printed so, in the same width.
        if (pRow) std::snprintf(sz, sizeof sz, "%8" PRIu32, rGhrRecordOf(pRow).dwHoldings());
        vGhrCell(pInfo, sz, 15);
    }
};

class C_DataGHR::C_ReleaseRate : public C_GridView::I_Item {
public:
    explicit C_ReleaseRate(C_DataGHR*) : I_Item("比率") {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        char sz[20] = {};
        // The ratio is stored in hundredths of a percent: 1234 shows as 12.34%.
        if (pRow) std::snprintf(sz, sizeof sz, "%7.2f%%", rGhrRecordOf(pRow).lRatio / 100.0);
        vGhrCell(pInfo, sz, 7);
    }
};

class C_DataGHR::C_LastWeekDiff : public C_GridView::I_Item {
public:
    explicit C_LastWeekDiff(C_DataGHR*) : I_Item("增減") {}
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        char sz[20] = {};
        // A null row counts as 0 here, so its empty cell takes the colour of no change.
        const int32_t l = pRow ? rGhrRecordOf(pRow).lChange : 0;
        if (pRow) std::snprintf(sz, sizeof sz, "%8" PRId32, l);
        vGhrCell(pInfo, sz, iGhrChangeColor(l));
    }
};

void vBuildGhrColumns(C_GridView::I_Data& tView, C_DataGHR& tData) {
    // New data build the columns again: the old ones go, so that they do not pile up.
    for (C_GridView::I_Item* p : tView.m_vItems) delete p;
    // The items were created with new and are owned through this list; without the clear, the
    // deleted pointers would stay in it ahead of the new ones.
    tView.m_vItems.clear();
    tView.m_vItems.push_back(new C_DataGHR::C_Name(&tData));
    tView.m_vItems.push_back(new C_DataGHR::C_LastWeekVolume(&tData));
    tView.m_vItems.push_back(new C_DataGHR::C_ReleaseRate(&tData));
    tView.m_vItems.push_back(new C_DataGHR::C_LastWeekDiff(&tData));
}

// ---- the table and its half views -----------------------------------------------------

C_DataGHR::C_DataGHR() { vBuildGhrColumns(*this, *this); }

void C_DataGHR::vSortByColumn(const std::string& sBindingName) {
    // The names compared are the column titles given above, so a changed title must be changed
    // here too. Another name yields 0 for each row and thus no order by value.
    vSortByValue(sBindingName, [&](const T_GhrTableRecord& r) -> double {
        if (sBindingName == "庫存") return r.dwHoldings();
        if (sBindingName == "比率") return r.lRatio / 100.0;
        if (sBindingName == "增減") return r.lChange;
        return 0;
    });
}

void* C_DataGHROne::pGetRow(int32_t iPosition) {
    if (iPosition < 0 || iPosition >= iGetRowCount()) return nullptr;
    return m_pData->pGetRow(iPosition);
}

// Rounds up, so that an odd row is not lost: 7 rows give 4 in each half.
int32_t C_DataGHROne::iGetRowCount() { return (m_pData->iGetRowCount() + 1) / 2; }

void* C_DataGHRTwo::pGetRow(int32_t iPosition) {
    if (iPosition < 0 || iPosition >= iGetRowCount()) return nullptr;
    // Counts from the end: of 7 rows, positions 0 to 3 show rows 6, 5, 4 and 3. Row 3, the middle
    // one, then appears in both halves.
    return m_pData->pGetRow(m_pData->iGetRowCount() - 1 - iPosition);
}

int32_t C_DataGHRTwo::iGetRowCount() { return (m_pData->iGetRowCount() + 1) / 2; }

// ---- the item subtotal ----------------------------------------------------------------

void T_GhrSubtotal::vReset() {
    llSumHoldings = llSumChange = 0;
    vClearMarks();
}

void T_GhrSubtotal::vInsert(int32_t p, C_DataGHR& tData) {
    llSumHoldings = llSumChange = 0;
    // The sums stay 0 unless bInsertMark returns true.
    if (bInsertMark(p)) vSum(tData);
}

void T_GhrSubtotal::vSetEndMark(int32_t p, C_DataGHR& tData) {
    vEndMarkAt(p);
    // Must follow the setting of the mark, since the sum runs over the marked rows.
    vSum(tData);
}

void T_GhrSubtotal::vSum(C_DataGHR& tData) {
    // Starting from zero lets the sum be taken again after each new mark. The totals need 64 bits:
    // two holdings of 3000000000 already exceed 32.
    llSumHoldings = llSumChange = 0;
    vEachMarked<T_GhrTableRecord>(tData, [this](const T_GhrTableRecord& r) {
        llSumHoldings += r.dwHoldings();
        llSumChange += r.lChange;
    });
}

std::string T_GhrSubtotal::sCaption() const {
    char sz[96];
    // Marks count from 0 and are shown from 1. An unset mark leaves three blanks, the width of
    // %3d, so the text behind it keeps the place vDraw relies on.
    if (iFromMark < 0)
        std::snprintf(sz, sizeof sz, "自   至   號股票庫存小計為:             增減小計為:");
    else if (iToMark < 0)
        std::snprintf(sz, sizeof sz, "自%3d至   號股票庫存小計為:             增減小計為:", iFromMark + 1);
    else
        std::snprintf(sz, sizeof sz, "自%3d至%3d號股票庫存小計為:             增減小計為:", iFromMark + 1, iToMark + 1);
    return sz;
}

void T_GhrSubtotal::vDraw() const {
    int fs = 0, W = 0, y = 0;
    const int iOldSize = iOpenSubtotalLine(fs, W, y);
    vTextOut(3, y, sCaption(), 14);
    if (iFromMark >= 0 && iToMark >= 0) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%10" PRId64, llSumHoldings);
        // The caption's first part fills 27 half-width cells and 13 blanks follow; ten digits from
        // cell 29 end in cell 38, inside that gap. The change total starts at cell 53, behind the
        // caption's end.
        vTextOut(3 + 29 * (fs / 2), y, sz, 15);
        std::snprintf(sz, sizeof sz, "%10" PRId64, llSumChange);
        vTextOut(3 + 53 * (fs / 2), y, sz, static_cast<uint32_t>(iGhrChangeColor(llSumChange)));
    }
    // Puts back the font size that iOpenSubtotalLine returned, for whatever is drawn next.
    bSetFontSize(iOldSize);
}

}  // namespace N_TableGHR
