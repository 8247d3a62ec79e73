#pragma once
// The rows of the depository holdings table ("集保庫存分析表"): the row
// source over the result records of one market, its two half views (the
// first shows the table from the top, the second from its end backwards,
// the middle row of an odd count in both), the four columns, the sort by a
// column and the item subtotal of the screen's foot line.
#include "gui/GridView.h"
#include "screens/statistics/RecordTableData.h"
#include "screens/statistics/StatTableFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_TableGHR {

using N_GUI::N_Controls::C_GridView;

class C_DataGHR : public C_RecordTableData<T_GhrTableRecord> {
public:
    class C_Name;
    class C_LastWeekVolume;
    class C_ReleaseRate;
    class C_LastWeekDiff;

    // Builds its own four columns: name, holdings, ratio, change.
    C_DataGHR();

    // Sorts by a column's binding name, larger values first: "庫存" the
    // holdings (unsigned), "比率" the ratio, "增減" the change; any other
    // name gives every row 0.
    void vSortByColumn(const std::string& sBindingName);
};

// The first half view: rows 0 .. (n + 1) / 2 - 1 of the table.
class C_DataGHROne : public C_GridView::I_Data {
public:
    explicit C_DataGHROne(C_DataGHR* pData) : m_pData(pData) {}
    void* pGetRow(int32_t iPosition) override;
    int32_t iGetRowCount() override;
    C_DataGHR* m_pData;
};

// The second half view: row p is the table's row n - 1 - p.
class C_DataGHRTwo : public C_GridView::I_Data {
public:
    explicit C_DataGHRTwo(C_DataGHR* pData) : m_pData(pData) {}
    void* pGetRow(int32_t iPosition) override;
    int32_t iGetRowCount() override;
    C_DataGHR* m_pData;
};

// Gives a half view the four columns, bound to the table (replacing any it had).
void vBuildGhrColumns(C_GridView::I_Data& tView, C_DataGHR& tData);

// The item subtotal of the marked rows (INS on the first row, INS on the
// last). The sums are 64-bit: a few large holdings overflow 32 bits.
struct T_GhrSubtotal : T_SubtotalSums<T_GhrSubtotal> {
    int64_t llSumHoldings = 0;
    int64_t llSumChange = 0;

    void vReset();
    // INS at display position p of the whole table.
    void vInsert(int32_t p, C_DataGHR& tData);
    // The second mark at p (the marks swap when p is before the first) and
    // the sums of the rows between them.
    void vSetEndMark(int32_t p, C_DataGHR& tData);
    // The sums of the rows between complete marks (0 without them).
    void vSum(C_DataGHR& tData);
    // The line at the foot of the screen, in the 20-pixel font.
    void vDraw() const;
    // The caption and the two sums as drawn.
    std::string sCaption() const;
};

}  // namespace N_TableGHR
