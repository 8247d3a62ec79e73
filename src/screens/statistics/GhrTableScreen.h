#pragma once
// The depository holdings table screen (code 251, "集保庫存分析表"): every
// stock of a market with its holdings at the end day, their ratio and their
// change over a chosen day range, ranked in two half grids; the first
// statistics table on the common frame.
#include "screens/statistics/RecordTableScreen.h"
#include "screens/statistics/TableGHR.h"

#include <cstdint>
#include <string>

struct T_EntryCall;

namespace N_StatTable {

class C_GhrTableScreen
    : public C_RecordTableScreen<N_TableGHR::C_DataGHR, N_TableGHR::C_DataGHROne, N_TableGHR::C_DataGHRTwo, N_TableGHR::T_GhrSubtotal> {
public:
    C_GhrTableScreen();

    // False for no rows; the array stays the caller's.
    bool bSetData(int32_t nCount, T_GhrTableRecord* pArray, int iKind);

    // The table's parts of the frame.
    const char* pszCaption() const override { return "集保庫存分析表"; }
    const char* pszSettingsTable() const override { return "集保庫存報價格式"; }
    void vSetColumnTitles(int iGrid) override;
    int32_t iSortColumnSlot() const override;
    void vDrawSubtotal() override { m_tSubtotal.vDraw(); }
    void vPrint() override;
    void vDeleteRangeFile() override;
    bool bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) override;
};

// The date dialog of the depository tables: the two reference days of
// 2330's depository ring file preset in the trading-day list; false without
// that file (no dialog) or when cancelled. The days come back ordered.
bool bAskGhrDateRange(int32_t& iStartDay, int32_t& iEndDay);
// Tests answer the dialog: (first day, last day, start out, end out).
using PFN_RunGhrDates = bool (*)(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd);
void vSetGhrDateRunner(PFN_RunGhrDates pfn);  // null: the real dialog

// The entry of screen 251: the next screen code (231 when the table ends,
// the chart's code when a chart screen leads elsewhere).
int32_t iGhrTableMain(T_StatTableContext& tContext);
// Registers "iDepositoryHoldingsTable", the dispatcher's name for 251.
void vRegisterGhrTableScreen();

}  // namespace N_StatTable
