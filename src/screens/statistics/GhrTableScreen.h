#pragma once
// The depository holdings table screen (code 251, "集保庫存分析表"): every
// stock of a market with its holdings at the end day, their ratio and their
// change over a chosen day range, ranked in two half grids; the first
// statistics table on the common frame.
#include "screens/statistics/RecordTableScreen.h"
#include "screens/statistics/TableFile.h"
#include "screens/statistics/TableGHR.h"
#include "screens/statistics/TablePrinter.h"

#include <cstdint>
#include <string>

struct T_EntryCall;

namespace N_StatTable {

class C_GhrTableScreen
    : public C_RecordTableScreen<N_TableGHR::C_DataGHR, N_TableGHR::C_DataGHROne, N_TableGHR::C_DataGHRTwo,
                                 N_TableGHR::T_GhrSubtotal, C_TABLE_FILE_GHR, C_CPRN_GHR> {
public:
    C_GhrTableScreen();

    // The table's columns and subtotal.
    void vSetColumnTitles(int iGrid) override;
    int32_t iSortColumnSlot() const override;
    void vDrawSubtotal() override { m_tSubtotal.vDraw(); }
};

void vSetGhrDateRunner(PFN_RunStatDates pfn);

// The entry of screen 251: the next screen code (231 when the table ends,
// the chart's code when a chart screen leads elsewhere).
int32_t iGhrTableMain(T_StatTableContext& tContext);
// Registers "iDepositoryHoldingsTable", the dispatcher's name for 251.
void vRegisterGhrTableScreen();

}  // namespace N_StatTable
