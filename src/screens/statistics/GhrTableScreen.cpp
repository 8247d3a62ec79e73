/*
 * Puts the depository holdings figures on the common statistics table frame and supplies the
 * screen's entry. The entry takes a market from a menu, asks for two days, then hands the kind,
 * the days and the way out to iRunRangeTableVisit, which is instantiated with this screen, its
 * record and its file class. The constructor gives the same date function to the base class, so
 * both paths use one dialog runner. The column bindings set for the grids are the names
 * iSortColumnSlot compares, so the two lists must change together.
 */
#include "screens/statistics/GhrTableScreen.h"

#include "decode/OldKindCount.h"
#include "display/DrawApi.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "frame/FunctionMenus.h"
#include "frame/ScreenHelpers.h"
#include "gui/DateRange.h"
#include "gui/GridViewEntity.h"
#include "history/RingFile.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/statistics/StatTableRange.h"
#include "screens/statistics/TableFile.h"
#include "screens/statistics/TablePrinter.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace N_StatTable {

namespace {

PFN_RunStatDates g_pfnGhrDates = nullptr;

}  // namespace

void vSetGhrDateRunner(PFN_RunStatDates pfn) { g_pfnGhrDates = pfn; }

// The date dialog of the depository tables: the two reference days of
// 2330's depository ring file preset in the trading-day list; false without
// that file (no dialog) or when cancelled. The days come back ordered.
bool bAskGhrDateRange(int32_t& iStartDay, int32_t& iEndDay) {
    return bAskFileDates<C_FILE_GHR>(g_pfnGhrDates, "[集保庫存] 無2330集保檔", iStartDay, iEndDay);
}

C_GhrTableScreen::C_GhrTableScreen()
    : C_RecordTableScreen({"集保庫存分析表", "集保庫存報價格式", "[集保庫存]", 0, &bAskGhrDateRange},
                          N_TableGHR::vBuildGhrColumns) {}

void C_GhrTableScreen::vSetColumnTitles(int iGrid) {
    static const T_StatColumnDef kGhrColumns[] = {
        {"      庫存", "庫存", 10}, {"    比率", "比率", 8}, {"    增減", "增減", 8}};
    vSetStatColumns(m_aGrid[iGrid], tStatNameLead(5), kGhrColumns);
}

// Slots count from 1 in the order of kGhrColumns; 0 stands for a sort column that is not among
// them, such as an empty name.
int32_t C_GhrTableScreen::iSortColumnSlot() const {
    if (m_sSortColumn == "庫存") return 1;
    if (m_sSortColumn == "比率") return 2;
    if (m_sSortColumn == "增減") return 3;
    return 0;
}

// ---- the entry ---------------------------------------------------------------

int32_t iGhrTableMain(T_StatTableContext& tContext) {
    // Shared by the refused menu, the cancelled dialog and the table visit: the list type goes
    // back to 1 where there is a navigator.
    auto vLeave = [&] {
        if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
        return SCREEN_FOREIGN_INVESTOR_TABLE;
    };
    const int iMenu = N_Frame::iMenuListedOtcWarrant();
    // The answers 0 to 2 serve directly as the kind; others leave before the date dialog opens.
    if (iMenu < 0 || iMenu > 2) return vLeave();
    const int iKind = iMenu;
    if (!bAskGhrDateRange(tContext.iStartDay, tContext.iEndDay)) return vLeave();
    return iRunRangeTableVisit<C_GhrTableScreen, T_GhrTableRecord, C_TABLE_FILE_GHR>(tContext, iKind, 0, "[集保庫存]",
                                                                                   vLeave);
}

void vRegisterGhrTableScreen() { vRegisterStatTableEntry("iDepositoryHoldingsTable", &iGhrTableMain); }

}  // namespace N_StatTable
