/*
 * Runs the net-buy table of the institutional investors over a day range, from the market menu to
 * the next screen code. iJpTableMain gathers the rows of one or two kinds into one vector and
 * gives them to a new screen, whose m_tData ranks and filters them while m_tOne and m_tTwo present
 * them to the two grids. The first grid's columns are the master: they are loaded, edited and
 * saved there, copied to the second grid, and their bounds become the filters of m_tData. Ranking
 * comes before filtering, and filters must be collected before they are applied. Column bindings
 * double as sort and filter names.
 */
#include "screens/statistics/JpTableScreen.h"

#include "screens/statistics/StatTableRange.h"
#include "chart/datasource/JpRecordFormat.h"
#include "decode/OldKindCount.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "download/FileArrReader.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/StockInfoKeys.h"
#include "frame/FunctionMenus.h"
#include "frame/ScreenHelpers.h"
#include "gui/GridViewEntity.h"
#include "gui/UserPortfolioMeun.h"
#include "kernel/CommoditySet.h"
#include "lists/GridViewSetDialog.h"
#include "lists/Shuttle.h"
#include "lists/StockListFile.h"
#include "shell/ScreenCodes.h"
#include "shell/ShellServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace N_StatTable {

using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

PFN_RunStatDates g_pfnJpDates = nullptr;
// While this or the column runner is null, the functions below open the real dialogs instead.
PFN_AskJpGroup g_pfnJpGroup = nullptr;
PFN_RunJpColumns g_pfnJpColumns = nullptr;

int32_t iRunJpGroupDialog() {
    N_DialogBoxes::C_UserPortfolioMeun dlg(2, "儲存潛力股", "多重潛力股名稱", "多重潛力股");
    return dlg.iDoModal();
}

int32_t iRunJpColumnDialog(N_GUI::N_Controls::C_GridView& g, N_GUI::N_Controls::C_GridView::I_Data& d, bool bFilters) {
    return N_GridViewSet::iRunGridViewSetDialog(g, d, bFilters, 0, "三大法人");
}


// The default columns after the leading name: header lines separated by commas.
const T_StatColumnDef kJpColumns[] = {
    {"名次", "名次", 7},
    {"   投  信,   買賣超", "投信", 9},
    {"   自營商,   買賣超", "自營商", 9},
    {"   法  人,   買賣超", "總量", 9},
    {"   外  資,   買賣超", "外資", 9},
    {"法本比", "法本比", 7},
    {"外本比", "外本比", 7},
    {"投本比", "投本比", 7},
    {"漲跌幅", "漲跌幅", 6},
};

// The path object is static, so it is built on the first call and reused afterwards.
std::string sJpDayFile(const char* pszCode) {
    static const C_CommodityFilePath s_oPath("JP", ".JP");
    return s_oPath.szGetPath(pszCode, 255);
}

}  // namespace

void vSetJpDateRunner(PFN_RunStatDates pfn) { g_pfnJpDates = pfn; }
void vSetJpGroupRunner(PFN_AskJpGroup pfn) { g_pfnJpGroup = pfn; }
void vSetJpColumnRunner(PFN_RunJpColumns pfn) { g_pfnJpColumns = pfn; }

// The date dialog over 2330's institutional day file; false without it or
// when cancelled. The days come back ordered.
bool bAskJpDateRange(int32_t& iStartDay, int32_t& iEndDay) {
    // The file is read from front to back: the first record gives one end of the days offered and
    // the last record the other, which relies on records stored in day order. The inner block ends
    // the reader's life before the dialog opens.
    int32_t iFirst = 0, iLast = 0;
    bool bAny = false;
    {
        C_FileArrReaderBase<short> f(sJpDayFile("2330"), static_cast<int>(sizeof(T_JP_DATA)), 6);
        T_JP_DATA d;
        while (f.bReadNext(&d)) {
            if (!bAny) iFirst = d.sDate;
            iLast = d.sDate;
            bAny = true;
        }
    }
    if (!bAny) {
        iBugOut(0, "[三大法人分析] 無2330法人檔");
        return false;
    }
    return bAskStatDates(g_pfnJpDates, iFirst, iLast, iStartDay, iEndDay);
}

C_JpTableScreen::C_JpTableScreen() {
    m_bHalfScreen = false;
    m_bColumnGap = false;
}

// Takes over the rows of a visit. When the row source refuses them, the function stops before the
// kind, the grid link and the views are set, and the entry leaves the table. The filter switch
// starts on.
bool C_JpTableScreen::bSetData(const std::vector<T_JpTableRecord>& vRows, int iKind) {
    m_sSortColumn.clear();
    if (!m_tData.bSetRows(vRows)) return false;
    m_iKind = iKind;
    m_tData.m_pGrid = &m_aGrid[0];
    vShowViews(m_tOne, m_tTwo);
    m_tData.m_bFilterSwitch = true;
    return true;
}

// Uses the same order as vSortByColumn, ranking first and filtering second, with the filters that
// vCollectFilters gathered last.
void C_JpTableScreen::vFirstRanking() {
    m_sSortColumn = "總量";
    m_tData.vRankShown("總量");
    m_tData.vApplyFilters();
}

// The net-buy titles are two lines joined by a comma: the header is two rows
// high whether the columns are the defaults or the user's saved ones (the
// saved settings do not hold the header's height).
constexpr int32_t kJpHeaderRows = 2;

// Marks the grid as having columns, so a later vSetColumnTitles keeps them instead of putting the
// defaults in again.
void C_JpTableScreen::vSetDefaultColumns(int iGrid) {
    m_aGrid[iGrid].m_pEntity->vSetAttribute("抬頭行數", kJpHeaderRows);
    vSetStatColumns(m_aGrid[iGrid], tStatNameLead(4), kJpColumns);
    m_bColumnsSet[iGrid] = true;
}

void C_JpTableScreen::vSetColumnTitles(int iGrid) {
    // The user's columns stay: the defaults go only into a grid without any.
    if (!m_bColumnsSet[iGrid]) vSetDefaultColumns(iGrid);
    // Requested even when the existing columns were kept.
    m_aGrid[iGrid].m_pEntity->bNeedLayout = 1;
}

// Makes the second grid a copy of the first. pItem is cleared in the copied columns and in the
// leading column, so that the second grid does not refer to items of the first. The header height
// is an attribute outside the column list and has to be set separately.
void C_JpTableScreen::vCopyColumnsToSecond() {
    C_GridViewEntity* a = m_aGrid[0].m_pEntity.get();
    C_GridViewEntity* b = m_aGrid[1].m_pEntity.get();
    *b->pGetColumns() = *a->pGetColumns();
    for (T_GridColumn& c : *b->pGetColumns()) c.pItem = nullptr;
    T_GridColumn lead = a->m_tLeaderColumn;
    lead.pItem = nullptr;
    b->vSetLeaderColumn(lead);
    b->vSetAttribute("抬頭行數", kJpHeaderRows);
    b->bNeedLayout = 1;
    m_bColumnsSet[1] = true;
}

// A column without bounds and with SelectState 0 yields no filter. The loop works on references,
// so swapped bounds also change in the grid's own column: minimum 10 with maximum 5 becomes
// minimum 5 with maximum 10. The bounds are text, hence atof; compared as text, "10" would come
// before "5".
void C_JpTableScreen::vCollectFilters() {
    std::vector<N_TableJP::T_JpFilter> v;
    if (std::vector<T_GridColumn>* p = m_aGrid[0].pGetColumns()) {
        for (T_GridColumn& c : *p) {
            if (c.strMax.empty() && c.strMin.empty() && c.SelectState == 0) continue;
            if (!c.strMax.empty() && !c.strMin.empty() && std::atof(c.strMin.c_str()) > std::atof(c.strMax.c_str()))
                std::swap(c.strMax, c.strMin);
            v.push_back(N_TableJP::T_JpFilter{c.DataBinding, c.strMax, c.strMin, c.SelectState});
        }
    }
    // The list is replaced as a whole, so filters of columns since removed or cleared disappear.
    // An empty list leaves the switch as it was.
    m_tData.m_vFilters = v;
    if (!v.empty()) m_tData.m_bFilterSwitch = true;
}

// Reads the font size and the columns from the row named 報價 and leaves both grids with columns:
// the saved ones, or the defaults when the table, the row, its data or the expected version is
// absent. That is why the result is true even without settings. The size stays 24 unless a
// positive one was saved.
bool C_JpTableScreen::bLoadSettings(int32_t& iFontSize) {
    iFontSize = 24;
    bool bGrid = false;
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set);
    if (C_DataSetTable* t = set.pFindTable(pszSettingsTable())) {
        C_DataSetTableRef ref(t);
        bool bOtherVersion = false;
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("名稱").sGetString() != "報價") continue;
            // A column type of 0 means that the table has no such column, so its cell is not read.
            if (ref.iColumnType("字型大小") != 0 && r.tGetCell("字型大小").lGetInt32() > 0)
                iFontSize = r.tGetCell("字型大小").lGetInt32();
            if (r.tGetCell("紀錄檔版本").sGetString() != "V1.0") {
                bOtherVersion = true;
            } else if (ref.iColumnType("Data") != 0) {
                int n = 0;
                const uint8_t* p = r.tGetCell("Data").pGetBinary(n);
                C_DataSet grid;
                if (p && n > 0 && bLoadDataSetFromBuffer(p, static_cast<size_t>(n), grid))
                    bGrid = m_aGrid[0].m_pEntity->bLoadSettings(grid);
            }
            // The first row of that name decides; later ones are not looked at.
            break;
        }
        // Done after the loop, because removing the table inside it would leave the row iterator
        // without its table.
        if (bOtherVersion) {
            // The columns start anew; the size read stays for this visit.
            iBugOut(0, "[%s] 設定版本不符, 重建", pszSettingsTable());
            set.bRemoveTable(pszSettingsTable());
            C_ScreenSetting::bSaveSetting(set);
        }
    }
    if (bGrid) {
        m_bColumnsSet[0] = true;
        m_aGrid[0].m_pEntity->vSetAttribute("抬頭行數", kJpHeaderRows);
    } else {
        vSetDefaultColumns(0);
    }
    vCopyColumnsToSecond();
    vCollectFilters();
    return true;
}

// Loads the whole setting set first and changes one table in it, so that the other tables are
// written back with it. The grid's settings are packed as a data set of their own into the Data
// cell, the form bLoadSettings unpacks.
bool C_JpTableScreen::bSaveSettings(int32_t iFontSize) {
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set);
    C_DataSet grid;
    m_aGrid[0].m_pEntity->bSaveSettings(grid);
    std::vector<uint8_t> vBytes;
    vSaveDataSetToBuffer(vBytes, grid);
    const int n = static_cast<int>(vBytes.size());
    C_DataSetTable* t = set.pFindTable(pszSettingsTable());
    if (!t) {
        t = set.pTable(pszSettingsTable());
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("名稱", "");
        ref.bAddStringColumn("紀錄檔版本", "");
        ref.bAddInt32Column("字型大小");
        ref.bAddBinaryColumn("Data");
        // A new table needs this row at once, since the loop below fills rows found by name and
        // adds none.
        C_DataSetRow r(t);
        r.vAppendRow();
        r.tGetCell("名稱").vSetString("報價");
    } else {
        // An existing table may lack some columns; they are added before the loop writes their
        // cells.
        C_DataSetTableRef ref(t);
        if (ref.iColumnType("名稱") == 0) ref.bAddStringColumn("名稱", "");
        if (ref.iColumnType("紀錄檔版本") == 0) ref.bAddStringColumn("紀錄檔版本", "");
        if (ref.iColumnType("字型大小") == 0) ref.bAddInt32Column("字型大小");
        if (ref.iColumnType("Data") == 0) ref.bAddBinaryColumn("Data");
    }
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        if (r.tGetCell("名稱").sGetString() != "報價") continue;
        r.tGetCell("紀錄檔版本").vSetString("V1.0");
        r.tGetCell("字型大小").vSetInt32(iFontSize);
        r.tGetCell("Data").vSetBinary(vBytes.data(), n);
    }
    const bool bOk = C_ScreenSetting::bSaveSetting(set);
    // Collected whether or not the save succeeded, so the filters follow the columns now in the
    // grid.
    vCollectFilters();
    return bOk;
}

bool C_JpTableScreen::bCodeAt(int32_t p, uint16_t& wCode) {
    const T_JpTableRecord* pRow = m_tData.pShownAt(p);
    if (!pRow) return false;
    wCode = pRow->wCode;
    return true;
}

// Within the shown rows the row's own kind counts, as the combined table mixes the two markets.
// Elsewhere the screen's kind decides: 1 for the OTC table, 0 for the listed one and also for the
// combined one.
uint16_t C_JpTableScreen::wKindAt(int32_t p) {
    const T_JpTableRecord* pRow = m_tData.pShownAt(p);
    return pRow ? pRow->wKind : static_cast<uint16_t>(m_iKind == 1 ? 1 : 0);
}

// Searches by display position, so the answer changes with ranking and filters; a stock that is
// not shown gives -1.
int32_t C_JpTableScreen::iFindCode(uint16_t wCode) {
    const int32_t n = iRowCount();
    for (int32_t p = 0; p < n; ++p) {
        const T_JpTableRecord* pRow = m_tData.pShownAt(p);
        if (pRow && pRow->wCode == wCode) return p;
    }
    return -1;
}

bool C_JpTableScreen::bMoveCursorToCode(uint16_t wCode) {
    const int32_t p = iFindCode(wCode);
    if (p < 0) return false;
    // With 100 rows, position 10 becomes row 89 when the second grid has the focus. Both grids
    // then receive the same row number.
    const int32_t iRow = iFocusedGrid() == 1 ? iRowCount() - 1 - p : p;
    vSetGridAttribute(0, "游標位置", iRow);
    vSetGridAttribute(1, "游標位置", iRow);
    return true;
}

void C_JpTableScreen::vSortByColumn(const std::string& sBinding) {
    m_tData.vRankShown(sBinding);
    m_tData.vApplyFilters();
    vRedraw();
}

int32_t C_JpTableScreen::iSortColumnSlot() const {
    // The cast is needed because pGetColumns is not const; the columns are just read here. The
    // slot is the index plus 1, which leaves 0 to say that no column is bound to the sort item.
    const std::vector<T_GridColumn>* p = const_cast<N_GUI::N_Controls::C_GridView&>(m_aGrid[0]).pGetColumns();
    if (!p) return 0;
    for (size_t i = 0; i < p->size(); ++i)
        if ((*p)[i].DataBinding == m_sSortColumn) return static_cast<int32_t>(i) + 1;
    return 0;
}

bool C_JpTableScreen::bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) {
    return bAskJpDateRange(iStartDay, iEndDay);
}

std::string C_JpTableScreen::sPotentialFile(int32_t iGroup) {
    if (iGroup < 0 || iGroup > 99) return std::string();
    if (iGroup == 0) return "FS_STK.DAT";
    char sz[32];
    std::snprintf(sz, sizeof sz, "%s%02d.dat", "FS_STK", static_cast<int>(iGroup));
    return sz;
}

int32_t C_JpTableScreen::iSavePotentialStocks() {
    const int32_t d = (g_pfnJpGroup ? g_pfnJpGroup : iRunJpGroupDialog)();
    if (d < 0) return -1;
    // The group names a file: kept to two digits.
    const std::string sFile = sPotentialFile(d);
    if (sFile.empty()) {
        iBugOut(0, "[三大法人分析] 潛力股組別%d 超出範圍", static_cast<int>(d));
        return -1;
    }
    const size_t n = m_tData.m_vShown.size();
    // The sort index maps display positions to rows. It is used when it has exactly one entry per
    // shown row; otherwise the rows are taken in their stored order.
    const bool bSorted = m_tData.m_vSortIndex.size() == n;
    std::vector<T_StockInfoKeys> vKeys;
    for (size_t p = 0; p < n; ++p) {
        const size_t i = bSorted ? static_cast<size_t>(m_tData.m_vSortIndex[p]) : p;
        // A negative index turns into a huge size_t, so this one test drops indexes that are out
        // of range on either side.
        if (i >= n) continue;
        const T_JpTableRecord r = m_tData.m_vShown[i];
        T_StockInfoKeys k;
        k.vSetCode(r.wCode);
        k.vSetKind(r.wKind);
        vKeys.push_back(k);
    }
    C_StockListFile f;
    f.m_sListName = sFile;
    f.vSetGroupKeys(vKeys);
    if (!f.bSave(sFile)) iBugOut(0, "[三大法人分析] %s 寫入失敗", sFile.c_str());
    iBugOut(0, "[三大法人分析] 潛力股 %s %d檔", sFile.c_str(), static_cast<int>(vKeys.size()));
    rBackgroundKernels().vRefreshAlarmSettings("潛力股重整中...");
    return d;
}

// The settings are saved and read back first, so the dialog starts from the stored form of the
// columns. The cursor position is noted beforehand and put back in each branch. Whatever the
// answer, the second grid is then copied anew, the settings are saved again and the filters
// applied. That last save also refreshes the filter list, so it must come before vApplyFilters.
void C_JpTableScreen::vEditColumns() {
    const int32_t iCursor = iGridAttribute(0, "游標位置");
    bSaveSettings(m_iFontSize);
    bLoadSettings(m_iFontSize);
    const int32_t r =
        (g_pfnJpColumns ? g_pfnJpColumns : iRunJpColumnDialog)(m_aGrid[0], m_tOne, N_GUI::N_Controls::bGridSelectSwitch());
    if (r == 2) {
        iBugOut(0, "GridView報價項目設定完成 預設");
        vSetDefaultColumns(0);
        vSetGridAttribute(0, "游標位置", iCursor);
        m_aGrid[0].pResetCursorState();
        m_aGrid[0].vDraw();
        bSaveSettings(m_iFontSize);
    } else if (r == 0) {
        iBugOut(0, "GridView報價項目設定完成");
        iBugOut(0, "GricView報價項目設定其它欄位完成");
        iBugOut(0, "GridView重畫畫面");
        vSetGridAttribute(0, "游標位置", iCursor);
        m_aGrid[0].pResetCursorState();
        m_aGrid[0].vDraw();
        bSaveSettings(m_iFontSize);
    } else {
        // Cancelled (or 'U', which means nothing here): saved unchanged.
        iBugOut(0, "GridView報價項目設定完成 離開");
        bSaveSettings(m_iFontSize);
        vSetGridAttribute(0, "游標位置", iCursor);
        m_aGrid[0].vDraw();
    }
    vCopyColumnsToSecond();
    iBugOut(0, "儲存用戶自設欄位");
    bSaveSettings(m_iFontSize);
    m_tData.vApplyFilters();
}

// Takes the keys that this table treats in its own way; false hands the key back to the caller.
// STAT_STAY is set first, so just the leaving keys have to change the result. They save the
// settings before going.
bool C_JpTableScreen::bTableKey(N_GUI::T_GuiEvent& ev, int32_t& iResult) {
    iResult = STAT_STAY;
    const int f = iFocusedGrid();
    switch (ev.iCode) {
    case KEY_ESC:
    case KEY_CLOSING:
        bSaveSettings(m_iFontSize);
        iResult = STAT_LEAVE;
        return true;
    case '-': vEditColumns(); return true;
    case KEY_ALT | KEY_F6: iSavePotentialStocks(); return true;
    case KEY_LEFT:
    case KEY_RIGHT:
        // The title cursor (the sort item) moves.
        m_aGrid[f].vSendKey(KEY_CTRL | ev.iCode);
        vBroadcastLink();
        return true;
    case KEY_HOME:
    case KEY_END:
        m_aGrid[f].vSendKey(KEY_CTRL | ev.iCode);
        vBroadcastLink();
        return true;
    // Reported as handled with nothing done, so that the caller does not act on them in this
    // table.
    case KEY_TAB:
    case KEY_INS:
    case KEY_CTRL | 'P':
    case KEY_ALT | 'P':
    case KEY_CTRL | KEY_ALT | 'R':
    case KEY_CTRL | KEY_F1: return true;
    default: return false;
    }
}

void C_JpTableScreen::sBuildMenu(std::string& sText) const {
    using namespace N_StatRows;
    static const N_Frame::T_HelpMenuRow kRows[] = {
        kEsc, kDayChart, kMinuteChart, kAddSelf,
        oStatMenuRow("A_F6", "全部加入潛力股"),
        kDate, kSort, kSortLeft, kSortRight, kFirst, kLast, kFont, kColumns, kQuery,
    };
    sText = N_Frame::sHelpMenuText(kRows, false);
}

// ---- the entry ---------------------------------------------------------------

namespace {

// The rows of one kind for the range, appended; false when memory fails.
bool bJpKindRows(int iKind, int32_t a, int32_t b, std::vector<T_JpTableRecord>& vRows) {
    // A negative count becomes 0. Such a kind adds no rows and still counts as success, as false
    // is kept for a failed allocation.
    const int32_t n = std::max<int32_t>(iGetOldKindCount(iKind), 0);
    std::vector<T_JpTableRecord> v;
    try {
        v.assign(static_cast<size_t>(n), T_JpTableRecord{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    C_TABLE_FILE_JP tFile(iKind);
    T_ResultArray tArray = T_ResultArray::tOf(v);
    const int iCount = n > 0 ? tFile.iGetResults(a, b, tArray) : 0;
    iBugOut(0, "[三大法人分析] 種類%d 筆數%d", iKind, iCount);
    // The reported count is clamped to the buffer: -1 adds nothing, and a count above n adds n
    // rows. Appending lets two kinds share vRows.
    vRows.insert(vRows.end(), v.begin(), v.begin() + std::clamp(iCount, 0, n));
    return true;
}

}  // namespace

int32_t iJpTableMain(T_StatTableContext& tContext) {
    auto vLeave = [&] {
        if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
        return SCREEN_START;
    };
    const int iMenu = N_Frame::iMenuListedOtcBoth();
    if (iMenu != 'A' && iMenu != 'B' && iMenu != 'C') return vLeave();
    const int iKind = iMenu == 'A' ? 0 : iMenu == 'B' ? 1 : 2;
    if (!bAskJpDateRange(tContext.iStartDay, tContext.iEndDay)) return vLeave();
    for (;;) {
        // A new range starts with a new screen and an empty row vector; what is to outlast it goes
        // through the saved settings or tContext.
        auto pScreen = std::make_unique<C_JpTableScreen>();
        std::vector<T_JpTableRecord> vRows;
        bool bMemory = true;
        // For both markets the listed rows go in before the OTC ones. Once a kind fails for
        // memory, the short circuit skips the next.
        for (int k : iKind == 2 ? std::vector<int>{0, 1} : std::vector<int>{iKind})
            bMemory = bMemory && bJpKindRows(k, tContext.iStartDay, tContext.iEndDay, vRows);
        if (!bMemory) {
            vShowErrorMessage(1, "", 0);
            iWaitKey();
            return vLeave();
        }
        if (!pScreen->bSetData(vRows, iKind)) return vLeave();
        std::string sStart, sEnd;
        N_Frame::sFormatRocDate(tContext.iStartDay, sStart);
        N_Frame::sFormatRocDate(tContext.iEndDay, sEnd);
        if (!pScreen->bShow(&tContext, sStart, sEnd)) return vLeave();
        pScreen->vFirstRanking();
        // With no row shown pTop is null and the log gives code 0000.
        const T_JpTableRecord* pTop = pScreen->m_tData.pShownAt(0);
        iBugOut(0, "[三大法人分析] 顯示%d筆 依總量 第1名%04X", pScreen->iRowCount(), pTop ? pTop->wCode : 0);
        const int32_t r = pScreen->iRun();
        // A new range loops with the days now held in tContext, and a chart that leads elsewhere
        // returns the screen code held there. Other answers go back to the start screen.
        if (r == STAT_NEW_RANGE) continue;
        if (r == STAT_CHART_EXIT) {
            if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
            return tContext.iScreenCode;
        }
        return vLeave();
    }
}

void vRegisterJpTableScreen() { vRegisterStatTableEntry("iInstitutionalInvestorsTable", &iJpTableMain); }

}  // namespace N_StatTable
