/*
 * Shows the stock lists of the institutional buy or sell group, one page per tab, from a file that
 * vInitialQuoteData loads into m_oContents. vBuildPages walks the loaded tables to get the title,
 * the page names and the current page's stocks. A tab change arrives in vOnPageChange and rebuilds
 * from the same contents without reading the file again. A timer watches for changed-file messages
 * and answers them by posting the block's own key. The chosen page is kept as TagFlag in the
 * screen settings, and the shown stocks can be saved as a potential-stock group.
 */
#include "screens/quote/QuoteInvestors.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "gui/UserPortfolioMeun.h"
#include "lists/StockListFile.h"
#include "screens/quote/QuoteColumnSet.h"
#include "screens/quote/QuoteKindTable.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ShellServices.h"

#include <cstdio>

namespace N_Quote {

namespace {

const char* const kQuoteInvestorsVersions[] = {"推薦股(390R01)", "推薦股(500R01)", "推薦股(606R03)", "推薦股(607R01)",
                                 "推薦股(609R01)", "推薦股(609R03)", "推薦股(610R01)", "推薦股(610R05)"};
const char* const kQuoteInvestorsOutOfRange = "[C_ReadWrite_SCREEN] bCanUseActive(%d) 超過可設定範圍";
constexpr size_t kMaxId = 20;   // a stock code is never longer

// The live row at a position among the live rows.
bool bSeekLive(C_DataSetTable* p, int32_t k, C_DataSetRow& row) {
    const C_DataSetTableBody* b = p ? p->pBody() : nullptr;
    if (!b || k < 0) return false;
    int32_t n = 0;
    // Here i is a slot in the table and k counts valid rows only: if slot 1 of 0, 1, 2 is not
    // valid, k 1 finds slot 2. A position past the last valid row gives false.
    for (int i = b->iFirstRow(); i >= 0; i = b->iNextRow(i))
        if (b->bIsRowValid(i) && n++ == k) {
            row.vSeek(i);
            return true;
        }
    return false;
}

// Reading and writing TagFlag both choose the settings table from these names, so they look for it
// in the same way.
T_QuoteKindNames tNames(const C_Quote_Base& b) {
    T_QuoteKindNames n;
    n.vAccepted = b.m_vTableNames;
    n.sName = b.szTableName();
    n.sOlderName = b.szOldTableName();
    return n;
}

}  // namespace

C_Quote_Investors::C_Quote_Investors(int32_t iKind) {
    if (iKind == 5) m_sGroup = "法人買";
    else if (iKind == 6) m_sGroup = "法人賣";
    else {
        m_sGroup = "法人";
        iBugOut(0, "[C_Quote_Investors]初始化Title Name 有誤[%d]", 21);
    }
    m_sTitle = m_sGroup;
    m_iNameWidth = m_iDefaultNameWidth = 8;
    m_bQuoteTabsEnabled = 1;
    m_bQuoteTabsShown = 1;
    m_iQuoteTab = -1;
    m_bGridFlag = 0;
    // Called from a constructor, this runs the version of this class even if a derived class
    // overrides it.
    vFillTableVersions();
    m_oChanged.iOpenListener("連線後異動檔案通知");
}

C_Quote_Investors::~C_Quote_Investors() {
    // The timer goes first, because its callback reads the message queue closed on the next line.
    vSetTimer(vOnChangedTimer, 0);
    m_oChanged.vClose();
}

void C_Quote_Investors::vFillTableVersions() { m_vTableNames.assign(std::begin(kQuoteInvestorsVersions), std::end(kQuoteInvestorsVersions)); }

void vPlaceGridOverStrip(C_Quote_Base& b, int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    b.N_GUI::C_Control::vSetRect(x, y, iWidth, iHeight);
    // The strip's 32 pixels are taken whether or not tabs are shown: with y 0 and height 300 the
    // strip starts at 268 and the grid is 264 high.
    b.m_oTabs.vSetRect(x, y + iHeight - 32, iWidth, 32);
    b.m_oGrid.vSetRect(x + 2, y + 2, iWidth - 4, iHeight - 32 - 4);
}

void vFillPageStrip(N_GUI::N_Controls::C_TabbedPage& t, const std::vector<std::string>& vNames, int32_t iSelected) {
    t.m_iFontSize = 16;
    t.vSetStyle("橫式頁籤");
    t.vSetStyle("部分頁籤");
    t.vSetStyle("固定長度");
    t.m_iFixedLen = 8;
    t.vClearPages();
    for (const std::string& s : vNames) t.vAddPage(s);
    // Marked without the change notice: the block already shows that tab.
    for (size_t i = 0; i < t.m_vTabs.size(); ++i) t.m_vTabs[i]->bSelected = static_cast<int32_t>(i) == iSelected;
}

void C_Quote_Investors::vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    vPlaceGridOverStrip(*this, x, y, iWidth, iHeight);
}

void C_Quote_Investors::vDraw() {
    vDrawFrame(m_bFocus ? 3 : 0);
    m_oTabs.vDraw();
    // The row source gets its timer step before the grid is drawn from it.
    m_oRows.vOnTimer();
    m_oGrid.vDraw();
}

void C_Quote_Investors::vSetupTabs() {
    vSetTimer(vOnChangedTimer, 333);
    // Without page names the strip still shows one placeholder tab, and the selection goes back to
    // 0 to match it.
    if (m_vPageNames.empty()) m_iPage = 0;
    vFillPageStrip(m_oTabs, m_vPageNames.empty() ? std::vector<std::string>{"預設值1"} : m_vPageNames, m_iPage);
    m_oTabs.vSetFocusHandler(this, vOnTabFocus);
    m_oTabs.vSetNotifyHandler(0, this, vOnPageChange);
}

void C_Quote_Investors::vInitialQuoteData() {
    m_oContents.bLoad();
    vBuildPages();
    m_bLoaded = true;
}

void C_Quote_Investors::vSetDefaultColumns() {
    vSetNameColumn();
    vSetBasicColumns();
}

// Three levels of tables are followed by name: "MENU" lists the groups, the group's table lists
// its pages, and a page's table lists stock codes. Each selection moves the shared cursor of
// m_oContents, so one table is read to its end before the next is selected. Only a missing "MENU"
// empties the rows; the later early returns leave them as they were.
void C_Quote_Investors::vBuildPages() {
    m_vPageNames.clear();
    if (!m_oContents.pSelectTable("MENU")) {
        m_vPages.assign(1, T_Page());
        vLoadRows(*this, {});
        return;
    }
    std::string sGroupTable;
    for (; !m_oContents.bAtEnd(); m_oContents.vNextRow()) {
        // Later matches overwrite the title, so the last matching row decides it.
        if (m_oContents.sGetField("TABLE_NAME") != m_sGroup) continue;
        sGroupTable = m_sGroup;
        // The month and day of an eight-digit date; a shorter one gives no title.
        const std::string sDate = m_oContents.sGetField("DATE");
        // Characters 4 to 7 are used: a date ending in 0704 gives "07/04".
        m_sTitle = sDate.size() >= 8 ? sDate.substr(4, 2) + "/" + sDate.substr(6, 2) : std::string();
    }
    if (sGroupTable.empty() || !m_oContents.pSelectTable(sGroupTable)) return;
    for (; !m_oContents.bAtEnd(); m_oContents.vNextRow()) {
        const std::string s = m_oContents.sGetField("TABLE_NAME");
        if (!s.empty()) m_vPageNames.push_back(s);
    }
    // All pages start empty and only the current one is filled; the others get their keys when
    // they are opened.
    m_vPages.assign(m_vPageNames.size(), T_Page());
    if (m_iPage < 0 || m_iPage >= static_cast<int32_t>(m_vPages.size())) return;
    if (!m_oContents.pSelectTable(m_vPageNames[static_cast<size_t>(m_iPage)])) return;
    std::vector<T_StockInfoKeys>& v = m_vPages[static_cast<size_t>(m_iPage)].vKeys;
    const C_StockNameTable* pNames = pGetStockNameTable();
    for (; !m_oContents.bAtEnd(); m_oContents.vNextRow()) {
        // Longer text is cut to 20 bytes before the lookup.
        const std::string sId = m_oContents.sGetField("ID").substr(0, kMaxId);
        T_StockInfoKeys k;
        if (const T_StockNameRecord* r = pNames ? pNames->pFindByCode(sId.c_str()) : nullptr)
            vSetCommodityKey(k, r->byKind, r->wCode);
        // A code the name table does not know is still added, with a default key, so the row count
        // matches the file.
        v.push_back(k);
    }
    vLoadRows(*this, v);
    iBugOut(0, "[C_Quote_Investors] %s %s 頁[%d] %zu筆 共%zu頁", m_sGroup.c_str(), m_sTitle.c_str(), m_iPage, v.size(),
            m_vPages.size());
    // Loading puts the rows in file order, so the current sort is applied again.
    std::string sSort = m_oRows.m_sSortName;
    m_oRows.bSortByName(sSort);
}

void C_Quote_Investors::vPostOwnTypeKey() {
    if (!m_pRecord) return;
    const int32_t a = m_pRecord->active;
    // blocks is indexed by active, so a value other than 0 or 1 is traced and nothing is posted.
    if (a < 0 || a > 1) {
        iBugOut(0, kQuoteInvestorsOutOfRange, a);
        return;
    }
    const int32_t t = m_pRecord->blocks[a].user_type;
    if (t == 41) bPostKey(1424, 0);
    else if (t == 42) bPostKey(1425, 0);
}

void C_Quote_Investors::vReloadPage() {
    // The pages come first, as the steps after it set up the grid and columns for the rows just
    // loaded.
    vBuildPages();
    vSetupGrid();
    vSetNameColumn();
    vBuildFieldItems();
    if (m_pRecord && m_pRecord->quo_no == 2) vPostOwnTypeKey();
}

void C_Quote_Investors::vChangePage(int32_t iPage) {
    if (m_oGrid.m_pEntity && iQuoteFontSize() > 0) m_oGrid.m_pEntity->vSetAttribute("字型大小", iQuoteFontSize());
    m_iPage = iPage;
    vReloadPage();
    vDraw();
}

void C_Quote_Investors::vOnPageChange(void* pData, N_GUI::T_GuiEvent* pEvent) {
    auto* self = static_cast<C_Quote_Investors*>(pData);
    // The event carries the new page's index in iY; a null event counts as -1. Selecting the page
    // already open is ignored, which spares a full rebuild.
    const int32_t iPage = pEvent ? pEvent->iY : -1;
    if (iPage < 0 || iPage == self->m_iPage) return;
    self->vChangePage(iPage);
}

void C_Quote_Investors::vNextQuoteTab() {
    const int32_t n = static_cast<int32_t>(m_oTabs.m_vTabs.size());
    // The placeholder tab is not a page, so there is nothing to step to.
    if (m_vPageNames.empty() || n == 0) return;
    // m_iPage stays as it is here and is changed by vChangePage. With three tabs, page 2 is
    // followed by 0.
    m_oTabs.vSelectPage((m_iPage + 1) % n);
}

void C_Quote_Investors::vCheckChangedFiles() {
    if (!m_oChanged.bHasMessage()) return;
    vPostOwnTypeKey();
    // One message is taken per tick and its content is not looked at, so three waiting messages
    // post the key on three ticks.
    m_oChanged.vPopFront();
}

void C_Quote_Investors::vOnChangedTimer(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent*) {
    static_cast<C_Quote_Investors*>(pControl)->vCheckChangedFiles();
}

void vWriteTagFlag(const C_Quote_Base& b, int32_t v, const char* pszAlso) {
    C_DataSet set;
    if (!C_ScreenSetting::bLoadSetting(set, C_ReadWrite_SCREEN::kFileName)) return;
    bool bPresent = false;
    const std::string sTable = sChooseQuoteTable(set, tNames(b), false, true, &bPresent);
    C_DataSetTable* p = bPresent ? set.pFindTable(sTable) : nullptr;
    if (!p) return;
    // A table without the column gets it before the row is written. pszAlso only makes sure that a
    // second column exists; no value is written to it here.
    if (!p->pBody() || p->pBody()->iFindColumn("TagFlag") < 0) C_DataSetTableRef(p).bAddInt32Column("TagFlag");
    if (pszAlso && (!p->pBody() || p->pBody()->iFindColumn(pszAlso) < 0)) C_DataSetTableRef(p).bAddInt32Column(pszAlso);
    C_DataSetRow r(p);
    // m_iBlock is the block's position among the valid rows. If there is no such row nothing is
    // saved, and the columns just added vanish with the local set.
    if (!bSeekLive(p, b.m_iBlock, r)) return;
    r.tGetCell("TagFlag").vSetInt32(v);
    C_ScreenSetting::bSaveSetting(set, C_ReadWrite_SCREEN::kFileName);
}

bool bReadTagFlag(const C_Quote_Base& b, int32_t& v) {
    C_DataSet set;
    if (!C_ScreenSetting::bLoadSetting(set, C_ReadWrite_SCREEN::kFileName)) return false;
    bool bPresent = false;
    const std::string sTable = sChooseQuoteTable(set, tNames(b), false, false, &bPresent);
    C_DataSetTable* p = bPresent ? set.pFindTable(sTable) : nullptr;
    // On each failing path v is left untouched, so the caller's starting value stands.
    if (!p || !p->pBody() || p->pBody()->iFindColumn("TagFlag") < 0) return false;
    C_DataSetRow r(p);
    if (!bSeekLive(p, b.m_iBlock, r)) return false;
    v = r.tGetCell("TagFlag").lGetInt32();
    return true;
}

void C_Quote_Investors::vSaveSettingValues() { vWriteTagFlag(*this, m_iPage); }

void C_Quote_Investors::vLoadSettingValues() {
    // Needs the page names from vBuildPages, so the contents must be loaded before this. With
    // three pages a saved 2 is kept, while 3 or -1 becomes 0; with no names every saved value
    // becomes 0.
    int32_t v = 0;
    if (!bReadTagFlag(*this, v) || v == 0) return;
    // Only a page the file has: anything else opens the first.
    m_iPage = v > 0 && v < static_cast<int32_t>(m_vPageNames.size()) ? v : 0;
    // Built again because the rows loaded so far belong to the page that was current before.
    vBuildPages();
}

std::string C_Quote_Investors::sPotentialFile(int32_t iChoice) {
    // Choice 0 is the file without a number; 3 gives "FS_STK03.dat" and 12 gives "FS_STK12.dat".
    if (iChoice <= 0) return "FS_STK.DAT";
    char sz[32];
    std::snprintf(sz, sizeof sz, "%s%02d.dat", "FS_STK", static_cast<int>(iChoice));
    return sz;
}

int32_t iSavePotentialGroup(const std::vector<T_StockInfoKeys>& v, const char* pszBlock) {
    int32_t r = -1;
    {
        // The inner block destroys the dialog before the file is written and the alarm settings
        // are refreshed.
        N_DialogBoxes::C_UserPortfolioMeun dlg(2, "儲存潛力股", "多重潛力股名稱", "多重潛力股");
        r = dlg.iDoModal();
    }
    // A negative result means no group was chosen: nothing is written and the value goes back to
    // the caller.
    if (r < 0) return r;
    const std::string sFile = C_Quote_Investors::sPotentialFile(r);
    // The group's own table of the potential-stock file: the other groups stay.
    C_StockListFile f;
    f.m_sListName = sFile;
    f.vSetGroupKeys(v);
    if (!f.bSave(sFile)) iBugOut(0, "[%s] %s 寫入失敗", pszBlock, sFile.c_str());
    rBackgroundKernels().vRefreshAlarmSettings("潛力股重整中...");
    // The value tells which group was chosen, not whether the write succeeded; a failed write is
    // only traced.
    return r;
}

void C_Quote_Investors::vSaveShownStocks() {
    std::vector<T_StockInfoKeys> v;
    // The keys are taken from the row source, not from the page's stored list, and null rows are
    // left out.
    for (int32_t i = 0; i < m_oRows.iGetRowCount(); ++i)
        if (const auto* p = static_cast<const T_QuoteRow*>(m_oRows.pGetRow(i))) v.push_back(p->m_tKey);
    iSavePotentialGroup(v, "C_Quote_Investors");
}

}  // namespace N_Quote
