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

using N_GUI::N_Controls::T_GridColumn;

namespace {

PFN_RunGhrDates g_pfnGhrDates = nullptr;

}  // namespace

void vSetGhrDateRunner(PFN_RunGhrDates pfn) { g_pfnGhrDates = pfn; }

bool bAskGhrDateRange(int32_t& iStartDay, int32_t& iEndDay) {
    C_FILE_GHR f;
    int iFirst = 0, iLast = 0;
    const bool bKeys = f.bGetLastKeys("2330", iFirst, iLast);
    f.vClose();
    if (!bKeys) {
        iBugOut(0, "[集保庫存] 無2330集保檔");
        return false;
    }
    return bAskStatDates(g_pfnGhrDates, iFirst, iLast, iStartDay, iEndDay);
}

C_GhrTableScreen::C_GhrTableScreen() = default;

C_GhrTableScreen::~C_GhrTableScreen() {
    for (auto& g : m_aGrid) g.m_pEntity->vSetDataSource(nullptr);
}

bool C_GhrTableScreen::bSetData(int32_t nCount, T_GhrTableRecord* pArray, int iKind) {
    m_tData.m_vSortIndex.clear();
    m_tData.m_sSortColumn.clear();
    m_sSortColumn.clear();
    if (nCount <= 0) return false;
    m_iKind = iKind;
    m_tData.vSetData(static_cast<int16_t>(std::min<int32_t>(nCount, INT16_MAX)), pArray, iKind);
    N_TableGHR::vBuildGhrColumns(m_tOne, m_tData);
    N_TableGHR::vBuildGhrColumns(m_tTwo, m_tData);
    m_aGrid[0].m_pEntity->vSetDataSource(&m_tOne);
    m_aGrid[1].m_pEntity->vSetDataSource(&m_tTwo);
    m_aGrid[0].m_pEntity->bNeedLayout = 1;
    m_aGrid[1].m_pEntity->bNeedLayout = 1;
    return true;
}

void C_GhrTableScreen::vSetColumnTitles(int iGrid) {
    N_GUI::N_Controls::C_GridView& g = m_aGrid[iGrid];
    std::vector<T_GridColumn>* pColumns = g.pGetColumns();
    if (!pColumns) return;
    const int r = iGetResolutionClass();
    T_GridColumn lead;
    if (r >= 1 && r <= 4) lead.vSet("     股  名", "名稱", 12, 0);
    else lead.vSet("     股            名", "名稱", 22, 0);
    g.vSetLeaderColumn(lead);
    pColumns->clear();
    T_GridColumn c;
    c.vSet("      庫存", "庫存", 10, 1);
    pColumns->push_back(c);
    c.vSet("    比率", "比率", 8, 1);
    pColumns->push_back(c);
    c.vSet("    增減", "增減", 8, 1);
    pColumns->push_back(c);
    g.m_pEntity->bNeedLayout = 1;
}

bool C_GhrTableScreen::bCodeAt(int32_t p, uint16_t& wCode) {
    const void* pRow = m_tData.pGetRow(p);
    if (!pRow) return false;
    wCode = static_cast<const T_GhrTableRecord*>(pRow)->wCode;
    return true;
}

int32_t C_GhrTableScreen::iFindCode(uint16_t wCode) {
    for (int32_t i = 0; i < m_tData.m_nCount; ++i) {
        if (m_tData.m_pArray[i].wCode != wCode) continue;
        if (m_tData.m_vSortIndex.empty()) return i;
        const auto it = std::find(m_tData.m_vSortIndex.begin(), m_tData.m_vSortIndex.end(), i);
        return it == m_tData.m_vSortIndex.end() ? -1 : static_cast<int32_t>(it - m_tData.m_vSortIndex.begin());
    }
    return -1;
}

void C_GhrTableScreen::vSortByColumn(const std::string& sBinding) { m_tData.vSortByColumn(sBinding); }

int32_t C_GhrTableScreen::iSortColumnSlot() const {
    if (m_sSortColumn == "庫存") return 1;
    if (m_sSortColumn == "比率") return 2;
    if (m_sSortColumn == "增減") return 3;
    return 0;
}

void C_GhrTableScreen::vPrint() {
    if (!m_pContext) return;
    C_CPRN_GHR prn(m_iKind, m_tData.m_pArray, m_tData.m_nCount, m_pContext->iStartDay, m_pContext->iEndDay,
                   m_tData.m_vSortIndex);
    if (prn.iSelectPrintRange() != 1) return;
    prn.vPrintPageHeader();
    prn.vPrint();
    prn.vEndPrintJob();
}

void C_GhrTableScreen::vDeleteRangeFile() {
    if (!m_pContext) return;
    const std::string s = C_TABLE_FILE_GHR(m_iKind).sDeleteRangeFile(m_pContext->iStartDay, m_pContext->iEndDay);
    if (!s.empty()) iBugOut(0, "[集保庫存] 重新計算 %s", s.c_str());
}

bool C_GhrTableScreen::bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) {
    return bAskGhrDateRange(iStartDay, iEndDay);
}

// ---- the entry ---------------------------------------------------------------

int32_t iGhrTableMain(T_StatTableContext& tContext) {
    auto vLeave = [&] {
        if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
        return SCREEN_FOREIGN_INVESTOR_TABLE;
    };
    const int iMenu = N_Frame::iMenuListedOtcWarrant();
    if (iMenu < 0 || iMenu > 2) return vLeave();
    const int iKind = iMenu;
    if (!bAskGhrDateRange(tContext.iStartDay, tContext.iEndDay)) return vLeave();
    return iRunRangeTableVisit<C_GhrTableScreen, T_GhrTableRecord, C_TABLE_FILE_GHR>(tContext, iKind, 0, "[集保庫存]",
                                                                                   vLeave);
}

void vRegisterGhrTableScreen() { vRegisterStatTableEntry("iDepositoryHoldingsTable", &iGhrTableMain); }

}  // namespace N_StatTable
