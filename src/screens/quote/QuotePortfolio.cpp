/*
 * Runs the quote blocks that show one of the user's ten self-select lists or ten potential-stock
 * groups, with an optional strip of tabs to move between them. A shared helper keeps the page set
 * and works on the block that owns it: the screen record says which list is current, the list's
 * keys are read into a page, and the page's rows go to the grid. A chosen tab updates the page
 * set, the navigator and the record first, then calls the block's own reload. That reload refills
 * the grid in place, or stores a quote type and posts the list's hot key so that the quote main
 * screen switches. Since title and rows follow the record's list number, the record has to be up
 * to date before a reload.
 */
#include "screens/quote/QuotePortfolio.h"

#include "display/InputQueue.h"
#include "foundation/BugOut.h"
#include "frame/StockPageHelpers.h"
#include "gui/GridViewEntity.h"
#include "gui/UserPortfolioMeun.h"
#include "lists/Shuttle.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "screens/quote/QuoteColumnSet.h"
#include "screens/quote/QuoteInvestors.h"
#include "screens/quote/QuoteTSEOTC.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace N_Quote {

namespace {

// Not owned, and null while no robot is attached. Readers on other threads may load it at any
// time, hence the atomic.
std::atomic<I_RobotResultPairs*> g_pRobot{nullptr};

const char* const kSelfNames[10] = {"自選一", "自選二", "自選三", "自選四", "自選五",
                                    "自選六", "自選七", "自選八", "自選九", "自選十"};
const char* const kPotentialNames[10] = {"潛力一", "潛力二", "潛力三", "潛力四", "潛力五",
                                         "潛力六", "潛力七", "潛力八", "潛力九", "潛力十"};

const char* const kQuotePortfolioVersions[] = {"自選股(385R02)", "自選股(500R01)", "自選股(609R01)",
                                 "自選股(609R03)", "自選股(610R01)", "自選期(390R01)",
                                 "自選興(390R01)", "自選股(610R05)", "綜合自選設定(R629R00)"};

const char* const kSelfList = "USERSTK.DAT";
const char* const kPotentialList = "FS_STK.DAT";

// The lead and trail ranges overlap (0xA1 to 0xFE is in both), so one byte alone does not tell its
// role. Text has to be walked from its start, as sCutTabTitle does.
bool bBig5Lead(uint8_t c) { return c >= 0x81 && c <= 0xFE; }
bool bBig5Trail(uint8_t c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE); }

// The robot's notices compare without case, ASCII letters only.
bool bSameNoticeText(const std::string& a, const std::string& b) {
    // Equal lengths are also what lets the loop index b with a's positions.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

void vSetRobotResultPairs(I_RobotResultPairs* p) { g_pRobot.store(p); }
bool bRobotResultPairsAttached() { return g_pRobot.load() != nullptr; }
void vTraceMissingRobotPairs() {
    if (!bRobotResultPairsAttached())
        iBugOut(0, "[C_Quote_PortfolioFS] not attached: screening robot results (SearchRobot_Notice has no sender)");
}

// ---- the page set

void T_PortfolioPageSet::vLoadUserList(int32_t n) {
    if (n < 0 || n > 9) return;
    aPages[n].vKeys.clear();
    aPages[n].iList = n;
    vReloadUserList(n);
}

const std::vector<T_StockInfoKeys>& T_PortfolioPageSet::vReloadUserList(int32_t n) {
    // Gives a bad n something to refer to, as the result is a reference. For a good n the
    // reference is to the page's own vector, which the next read of that page changes.
    static const std::vector<T_StockInfoKeys> s_vNone;
    if (n < 0 || n > 9) return s_vNone;
    T_PortfolioPage& p = aPages[n];
    p.vKeys.clear();
    // A new file object drops whatever the last list left in it. If the load fails, the page stays
    // empty, as its keys were cleared above.
    oFile = C_StockListFile();
    if (oFile.bLoad(-1, sUserGroupListName(n))) oFile.bExpandKeys(p.vKeys);
    return p.vKeys;
}

void T_PortfolioPageSet::vLoadPotentialGroup(int32_t n) {
    if (n < 0 || n > 9) return;
    // Cleared before the read, so a group that cannot be read shows as empty instead of keeping
    // its former keys.
    aPages[n].vKeys.clear();
    if (oGroups.bReadGroup(n)) oGroups.vGetKeys(aPages[n].vKeys);
}

// ---- what the portfolio blocks share

C_PortfolioTabs::C_PortfolioTabs(C_Quote_Base& rBlock, bool bPotential) : m_rBlock(rBlock), m_bPotential(bPotential) {
    for (int32_t i = 0; i < 10; ++i) m_tSet.aPages[i].iList = i;
}

C_PortfolioTabs::~C_PortfolioTabs() {
    // The strip is a member of this object while the block holds it as a child, so it must be
    // detached before it is destroyed. The block's C_Quote_Base part is still alive here: it is
    // the earlier base class and is destroyed later.
    m_rBlock.vRemoveChild(&m_tSet.oTabs);
    m_tSet.oTabs.vClearPages();
}

int32_t C_PortfolioTabs::iCurrentList() const {
    // Each block reads its own entry, never the active block's.
    const T_StkScreen* p = m_rBlock.pBlockRecord();
    if (!p) return 0;
    return m_bPotential ? p->iFsStockItem() : p->iUserStockItem();
}

std::string C_PortfolioTabs::sDefaultTitle(bool bPotential, int32_t n) {
    if (n < 0 || n > 9) return bPotential ? "潛力股" : "自選股";
    return bPotential ? kPotentialNames[n] : kSelfNames[n];
}

std::string C_PortfolioTabs::sCutTabTitle(const std::string& s) {
    if (s.size() <= 6) return s;
    // An odd number of single bytes in the first six puts a lead byte at the sixth.
    int32_t iSingles = 0;
    // Steps over whole characters, so it ends at 6 or, when a pair straddles the limit, at 7. One
    // ASCII letter followed by three pairs (7 bytes) ends at 7 with one single, and is cut to 5
    // bytes: the letter and two pairs. Four pairs give no singles and are cut to 6 bytes, three
    // whole pairs.
    for (size_t i = 0; i < 6;) {
        const uint8_t c = static_cast<uint8_t>(s[i]);
        if (bBig5Lead(c) && i + 1 < s.size() && bBig5Trail(static_cast<uint8_t>(s[i + 1]))) {
            i += 2;
        } else {
            ++iSingles;
            ++i;
        }
    }
    return s.substr(0, iSingles % 2 ? 5 : 6);
}

int32_t C_PortfolioTabs::iListKey(bool bPotential, int32_t n) {
    if (n < 0 || n > 9) return 0;
    const int32_t iBase = bPotential ? 512 : 1024;
    // Lists 0 to 8 take the digits '1' to '9' and list 9 takes '0', as on the keyboard.
    // Self-select list 0 gives 1024 + 49 = 1073 and list 9 gives 1024 + 48 = 1072; potential group
    // 0 gives 512 + 49 = 561.
    return iBase + (n == 9 ? '0' : '1' + n);
}

// Fetches the ten names at once, so that vBuildPages creates the dialog object once and not for
// every tab.
std::vector<std::string> C_PortfolioTabs::vLoadNames() const {
    std::vector<std::string> v;
    if (m_bPotential) {
        N_DialogBoxes::C_UserPortfolioMeun m(2, "潛力股設定", "多重潛力股名稱", "多重潛力股");
        for (int i = 0; i < 10; ++i) v.push_back(m.sGetName(i));
    } else {
        N_DialogBoxes::C_UserPortfolioMeun m(1, "自選股設定", "多重自選股名稱", "多重自選股");
        for (int i = 0; i < 10; ++i) v.push_back(m.sGetName(i));
    }
    return v;
}

// Cuts the four-byte prefix, so "[1] ABC" gives "ABC". An empty result tells the caller to use
// sDefaultTitle.
std::string C_PortfolioTabs::sStoredName(const std::vector<std::string>& vNames, int32_t n) const {
    if (n < 0 || n >= static_cast<int32_t>(vNames.size())) return {};
    const std::string& s = vNames[static_cast<size_t>(n)];
    // The entries read "[%d] name".
    std::string sName = s.size() >= 4 ? s.substr(4) : s;
    // An entry that still carries the family's general text counts as unnamed.
    if (sName == (m_bPotential ? "多重潛力股" : "多重自選股")) return {};
    return sName;
}

void C_PortfolioTabs::vSetTitle() {
    const int32_t n = iCurrentList();
    const std::string sName = sStoredName(vLoadNames(), n);
    m_rBlock.m_sTitle = sName.empty() ? sDefaultTitle(m_bPotential, n) : sName;
    if (m_bPotential) m_rBlock.m_iMarkedGroup = n;
    // vReloadShown comes through here too, so a caller that wants the flag off has to clear it
    // after the reload, as the futures block does.
    m_bFirstSwitch = true;
}

void C_PortfolioTabs::vBuildPages() {
    m_vShown.clear();
    N_GUI::N_Controls::C_TabbedPage& tabs = m_tSet.oTabs;
    std::string sFirstTitle;
    if (m_tSet.oFile.bLoadDataSet(m_bPotential ? kPotentialList : kSelfList)) {
        const std::vector<std::string> vNames = vLoadNames();
        for (int32_t k = 0; k < 10; ++k) {
            const std::string sName = sStoredName(vNames, k);
            const std::string sTitle = sName.empty() ? sDefaultTitle(m_bPotential, k) : sCutTabTitle(sName);
            // List k's table: USERST<k>.DAT, or FS_STK.DAT, FS_STK01.dat ...
            const std::string sTable = m_bPotential ? C_StockListFile::sGroupTableName(k, kPotentialList)
                                                    : sUserGroupListName(k);
            // Lists without rows get no tab, so a tab index is not a list number. With rows in
            // lists 0, 2 and 5 only, tab 1 is list 2. vAddPage and m_vShown must therefore grow in
            // step, since vOnPageChanged translates through m_vShown.
            if (m_tSet.oFile.bHasRows(sTable)) {
                tabs.vAddPage(sTitle);
                m_vShown.push_back(m_tSet.aPages[k]);
            }
            // Kept even when list 0 has no rows, because the fallback tab below needs a title.
            if (k == 0) sFirstTitle = sTitle;
        }
    }
    // The strip is never empty.
    if (m_vShown.empty()) {
        tabs.vAddPage(sFirstTitle);
        m_vShown.push_back(m_tSet.aPages[0]);
    }
    const int32_t n = iCurrentList();
    m_tSet.iList = n;
    // When the current list is empty it has no tab: nothing matches, and iTab and the strip's
    // selection are left as they were.
    for (size_t i = 0; i < m_vShown.size(); ++i) {
        if (m_vShown[i].iList != n) continue;
        m_tSet.iTab = static_cast<int32_t>(i);
        tabs.vSelectPage(static_cast<int32_t>(i));
        break;
    }
    // Installed after the selection: the first build is no page change.
    tabs.vSetFocusHandler(this, vOnPageTabFocus);
    tabs.vSetNotifyHandler(0, this, vOnPageTab);
}

void C_PortfolioTabs::vSetupPageTabs() {
    N_GUI::N_Controls::C_TabbedPage& tabs = m_tSet.oTabs;
    m_tSet.iTabTextHeight = 16;
    tabs.m_iFontSize = m_tSet.iTabTextHeight;
    tabs.vSetStyle("橫式頁籤");
    tabs.vSetStyle("部分頁籤");
    tabs.vSetStyle("固定長度");
    // Emptied before the build, so that a repeated set-up does not add the same tabs twice. With
    // the tab mode off the strip stays empty.
    tabs.vClearPages();
    if (m_rBlock.m_bTabMode) vBuildPages();
}

void C_PortfolioTabs::vLayout(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The qualified name calls the base version directly, whatever override the block may have.
    m_rBlock.N_GUI::C_Control::vSetRect(x, y, w, h);
    // With a text height of 16 the strip is 32 high. In a block of height 400 it starts at y +
    // 368, and the grid is 400 - 32 - 4 = 364 high from y + 2, ending 2 above the strip.
    const int32_t iStrip = 2 * m_tSet.iTabTextHeight;
    if (m_rBlock.m_bTabMode) {
        m_tSet.oTabs.vSetRect(x, y + h - iStrip, w, iStrip);
        m_rBlock.m_oGrid.vSetRect(x + 2, y + 2, w - 4, h - iStrip - 4);
    } else {
        m_rBlock.m_oGrid.vSetRect(x + 2, y + 2, w - 4, h - 4);
    }
}

void C_PortfolioTabs::vDrawTabsAndGrid() {
    if (m_rBlock.m_bTabMode) m_tSet.oTabs.vDraw();
    m_rBlock.m_oRows.vOnTimer();
    m_rBlock.m_oGrid.vDraw();
}

void C_PortfolioTabs::vAttachTabs() {
    // vAddChild keeps one entry and hands the block's application on.
    m_rBlock.vAddChild(&m_tSet.oTabs);
}

void C_PortfolioTabs::vOnPageTab(void* pData, N_GUI::T_GuiEvent* pEvent) {
    // The event's iY carries the index of the chosen tab; pData is the object vBuildPages
    // registered.
    if (pEvent) static_cast<C_PortfolioTabs*>(pData)->vOnPageChanged(pEvent->iY);
}

void C_PortfolioTabs::vOnPageTabFocus(void* pData, N_GUI::T_GuiEvent* pEvent) {
    auto* self = static_cast<C_PortfolioTabs*>(pData);
    // The strip does not keep the focus: it is handed to the grid, where the cursor row is.
    if (pEvent && pEvent->cState) self->m_rBlock.m_oGrid.vSetFocus(true);
}

// Finds the tab by the current list's number and goes round at the end: from tab 2 of 3, (2 + 1) %
// 3 selects tab 0. A list without a tab leaves the strip alone, which also covers an empty
// m_vShown.
void C_PortfolioTabs::vNextTab() {
    const int32_t n = static_cast<int32_t>(m_vShown.size());
    for (int32_t i = 0; i < n; ++i) {
        if (m_vShown[static_cast<size_t>(i)].iList != m_tSet.iList) continue;
        m_tSet.iTab = i;
        m_tSet.oTabs.vSelectPage((i + 1) % n);
        return;
    }
}

int32_t C_PortfolioTabs::iToggleTabs() {
    // Only flips the mode. The strip and the layout follow when vSetupPageTabs and vLayout next
    // run.
    m_rBlock.m_bTabMode = m_rBlock.m_bTabMode ? 0 : 1;
    return SCREEN_QUOTE_MAIN;
}

bool C_PortfolioTabs::bTwoBlocks() const { return m_rBlock.m_pRecord && m_rBlock.m_pRecord->quo_no == 2; }

void C_PortfolioTabs::vSetBlockQuoteType(int32_t iType) {
    // The type is kept in one byte; a value outside 0 to 255 is stored as 0 rather than cut to its
    // low byte.
    if (T_StkScreen* p = m_rBlock.pBlockRecord()) p->user_type = iType >= 0 && iType < 256 ? static_cast<uint8_t>(iType) : 0;
}

void C_PortfolioTabs::vSetUserList(int32_t iList) {
    T_StkScreen* p = m_rBlock.pBlockRecord();
    if (C_SHUTTLE* s = m_rBlock.m_pShuttle) {
        C_StockList& l = s->rActive();
        l.m_bSelfSelect = 1;
        // Must be read before vSetUserStockItem below overwrites it, or the previous page would
        // equal the new one. Without a record the navigator is still updated, with 0 as the
        // previous page.
        l.m_iPrevSelfPage = p ? p->iUserStockItem() : 0;
        l.m_iSelfPage = iList;
    }
    if (!p) return;
    p->vSetUserStockItem(iList);
    m_rBlock.m_pRecord->bSaveSetting();
}

void C_PortfolioTabs::vSetPotentialGroup(int32_t iList) {
    if (C_SHUTTLE* s = m_rBlock.m_pShuttle) s->m_iFsGroup = iList;
    if (T_StkScreen* p = m_rBlock.pBlockRecord()) p->vSetFsStockItem(iList);
}

void C_PortfolioTabs::vSaveListNumber(const C_Quote_Base& b) const { vWriteTagFlag(b, m_tSet.iList, "頁籤模式"); }

void C_PortfolioTabs::vLoadListNumber(const C_Quote_Base& b) {
    int32_t v = 0;
    // Only a list the families have: anything else keeps the current one.
    if (bReadTagFlag(b, v) && v >= 0 && v <= 9) m_tSet.iList = v;
}

// The order matters: the vReloadPage overrides read m_tSet.iList, and vSetTitle reads the list
// number from the record, so both are set before the reload. A tab index outside m_vShown falls
// back to list 0.
void C_PortfolioTabs::vOnPageChanged(int32_t iTab) {
    const int32_t iList =
        iTab >= 0 && iTab < static_cast<int32_t>(m_vShown.size()) ? m_vShown[static_cast<size_t>(iTab)].iList : 0;
    m_tSet.iList = iList;
    m_tSet.iTab = iTab;
    if (!m_bPotential) vSetUserList(iList);
    if (m_bPotential || m_bAlsoGroup) vSetPotentialGroup(iList);
    vReloadPage();
    m_rBlock.vDraw();
}

void C_PortfolioTabs::vLoadCurrentPage() {
    for (int32_t i = 0; i < 10; ++i) m_tSet.aPages[i].iList = i;
    const int32_t n = iCurrentList();
    m_tSet.iList = n;
    if (m_bPotential) m_tSet.vLoadPotentialGroup(n);
    else m_tSet.vLoadUserList(n);
    // A list number outside 0 to 9 loads an empty set of rows instead of indexing past the ten
    // pages.
    vLoadRows(m_rBlock, n >= 0 && n <= 9 ? m_tSet.aPages[n].vKeys : std::vector<T_StockInfoKeys>());
}

void C_PortfolioTabs::vSortAgain() {
    // A copy, so the argument stays intact should the sort write m_sSortName itself.
    std::string s = m_rBlock.m_oRows.m_sSortName;
    if (!s.empty()) m_rBlock.m_oRows.bSortByName(s);
}

// The sort comes last because it has to act on the rows just loaded. The title comes from the
// record, not from vKeys, so the caller must have stored the list number already.
void C_PortfolioTabs::vReloadShown(const std::vector<T_StockInfoKeys>& vKeys) {
    vSetTitle();
    m_rBlock.vSetupGrid();
    m_rBlock.vSetNameColumn();
    // The keys may live in the page being refilled: load from a copy.
    const std::vector<T_StockInfoKeys> v = vKeys;
    vLoadRows(m_rBlock, v);
    vSortAgain();
}

int32_t C_PortfolioTabs::iDeleteCursor() {
    const T_QuoteRow* pRow = m_rBlock.pCursorRow();
    if (!pRow) return 0;
    // Copied out of the row, so that the key does not depend on the row staying in place during
    // the removal.
    const T_StockInfoKeys tKey = pRow->m_tKey;
    const int32_t n = iCurrentList();
    if (m_bPotential) {
        C_AddUserSelfFS g;
        if (g.bLoadGroup(n)) g.bRemoveKey(tKey);
        // The navigator keeps the potential-stock group: a self-select list
        // of the same number is not what the block shows.
        if (C_SHUTTLE* s = m_rBlock.m_pShuttle) s->m_iFsGroup = n;
    } else {
        C_UserGroupEdit e;
        e.bLoadUserGroup(n);
        e.bRemoveKey(tKey);
        N_Frame::iSelectUserStockList(n);
    }
    if (m_bSortOnDelete) {
        vSortAgain();
        m_rBlock.vRestartSortCountdown();
    }
    return SCREEN_QUOTE_MAIN;
}

// ---- self-select stocks (5)

C_Quote_Portfolio::C_Quote_Portfolio() : C_Quote_Portfolio(false) {}

// C_Quote_Base is the first base class and so is complete when C_PortfolioTabs receives the
// reference to it. Swapping the two bases would break this.
C_Quote_Portfolio::C_Quote_Portfolio(bool bPotential) : C_PortfolioTabs(static_cast<C_Quote_Base&>(*this), bPotential) {
    m_sTitle = sDefaultTitle(bPotential, 0);
    m_iNameWidth = m_iDefaultNameWidth = 6;
    m_bGridFlag = 1;
    // A virtual call from a constructor runs this class's version, not one from a derived class.
    vFillTableVersions();
}

// The callback casts its control to this class, so the timer has to stop before the object is
// gone.
C_Quote_Portfolio::~C_Quote_Portfolio() { vSetTimer(vOnNearFarTimer, 0); }

void C_Quote_Portfolio::vFillTableVersions() { m_vTableNames.assign(std::begin(kQuotePortfolioVersions), std::end(kQuotePortfolioVersions)); }

void C_Quote_Portfolio::vSetupGrid() {
    C_Quote_Base::vSetupGrid();
    vSetTimer(vOnNearFarTimer, 8000);
}

void C_Quote_Portfolio::vOnNearFarTimer(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent*) {
    static_cast<C_Quote_Portfolio*>(pControl)->vCheckNearFarFlag();
}

void C_Quote_Portfolio::vCheckNearFarFlag() {
    I_QuoteFuturesSource& src = rQuoteFuturesSource();
    if (!src.bHasLink()) return;
    const int32_t v = src.iNearFarValue();
    // m_iNearFar starts at 0, so a first value other than 0 also causes a reload. The new value is
    // stored before the reload, so the same change is not handled twice.
    if (v == m_iNearFar) return;
    iBugOut(0, "[C_Quote_Portfolio]期貨近遠月Flag異動[%d][%d]，ReLoad", m_iNearFar, v);
    m_iNearFar = v;
    // Virtual: in the potential-stock block this reloads its group and restores the sort.
    vInitialQuoteData();
    vDraw();
}

void C_Quote_Portfolio::vInitialQuoteData() {
    vSetTitle();
    vLoadCurrentPage();
    vAttachTabs();
    m_bGridFlag = 1;
}

void C_Quote_Portfolio::vBuildFieldItems() {
    vBuildStockFieldItems(m_oRows);
    // At program end the field registry may be destroyed before a block is; the extra columns are
    // added only while it exists.
    if (!C_Quote_Field::bRegistryDestroyed()) {
        m_oRows.vAddItem("到期日", 0);
        m_oRows.vAddItem("標的股", 0);
    }
    const T_QuoteBlockConfig c = tQuoteBlockConfig();
    m_oRows.vSetMarkSwitches(c.bHigherHint, c.bLowerHint);
}

void C_Quote_Portfolio::vSetDefaultColumns() {
    vSetNameColumn();
    vSetBasicColumns();
}

void C_Quote_Portfolio::vAlternateColumns() {
    vSetNameColumn();
    vSwapVolumeColumns();
}

void C_Quote_Portfolio::vReloadPage() {
    const int32_t iList = m_tSet.iList;
    const int32_t iKind = N_Frame::iSelectUserStockList(iList);
    // A list of futures or emerging stocks, or two blocks: the quote main
    // screen rebuilds with the block of the list's kind.
    if (!(iKind == 11 || iKind == 31 || bTwoBlocks())) vReloadShown(m_tSet.vReloadUserList(iList));
    // Stored before the key is posted, so that whoever handles the key finds the new type in the
    // record. Both steps also run after a reload in place.
    vSetBlockQuoteType(iKind);
    bPostKey(iListKey(false, iList), 0);
}

// ---- potential-stock groups (8)

C_Quote_PortfolioFS::C_Quote_PortfolioFS() : C_Quote_Portfolio(true) {
    // m_mx guards m_oRobot wherever it is used: here, in the destructor and in bTakeReloadNotice.
    std::lock_guard<std::mutex> lock(m_mx);
    m_oRobot.iOpenListener("SearchRobot_Notice");
}

C_Quote_PortfolioFS::~C_Quote_PortfolioFS() {
    std::lock_guard<std::mutex> lock(m_mx);
    m_oRobot.vClose();
}

void C_Quote_PortfolioFS::vInitialQuoteData() {
    vSetTitle();
    vLoadCurrentPage();
    // Freshly loaded rows are put back into the sort order in force, if a sort column is set.
    vSortAgain();
    vAttachTabs();
}

// A notice reads "screen,group": "3,5" is meant for screen 3 and group 5. The queue is drained to
// its end even after a match, so several equal notices give one reload, and notices for other
// groups are dropped. With group -1 the queue is not touched.
bool C_Quote_PortfolioFS::bTakeReloadNotice(int32_t iGroup) {
    if (iGroup == -1) return false;
    char sz[32];
    std::snprintf(sz, sizeof sz, "%d,%d", rInputHost().iCurrentScreenIndex(), iGroup);
    const std::string sWanted = sz;
    bool bMatch = false;
    std::lock_guard<std::mutex> lock(m_mx);
    while (m_oRobot.bHasMessage()) {
        const unsigned char* p = m_oRobot.pFrontData();
        const int iSize = m_oRobot.iFrontSize();
        if (p && iSize > 0) {
            // The message need not end in a zero byte, so the length is bounded by its size; text
            // after a zero byte is ignored.
            const std::string s(reinterpret_cast<const char*>(p), ::strnlen(reinterpret_cast<const char*>(p), iSize));
            if (bSameNoticeText(s, sWanted)) bMatch = true;
        }
        m_oRobot.vPopFront();
    }
    return bMatch;
}

bool C_Quote_PortfolioFS::bIsTitleMarked(int32_t iGroup) {
    if (iGroup == -1) return false;
    // Loaded once, so the null check and the call use the same pointer even if it is replaced in
    // between.
    I_RobotResultPairs* p = g_pRobot.load();
    return p && p->bHasPair(rInputHost().iCurrentScreenIndex(), iGroup);
}

void C_Quote_PortfolioFS::vReloadPage() {
    const int32_t iGroup = m_tSet.iList;
    // With two blocks the change goes through the posted key and nothing is reloaded here. With
    // one block the group is read and shown in place, and no key is posted.
    if (bTwoBlocks()) {
        // The potential-stock group stays what the navigator and the block show.
        if (m_pShuttle) m_pShuttle->m_iFsGroup = iGroup;
        vSetBlockQuoteType(8);
        bPostKey(iListKey(true, iGroup), 0);
        return;
    }
    m_tSet.vLoadPotentialGroup(iGroup);
    vReloadShown(iGroup >= 0 && iGroup <= 9 ? m_tSet.aPages[iGroup].vKeys : std::vector<T_StockInfoKeys>());
}

// ---- self-select futures (11)

C_Quote_PortfolioFutures::C_Quote_PortfolioFutures() : C_PortfolioTabs(static_cast<C_Quote_Base&>(*this), false) {
    // The market tabs are the futures block's; this block has its list tabs.
    m_bQuoteTabsEnabled = 0;
    m_iQuoteTab = -1;
    m_sTitle = sDefaultTitle(false, 0);
    m_iNameWidth = m_iDefaultNameWidth = 10;
    m_bSortOnDelete = false;
}

// Stopped before the page set and m_iKeptCount, which bCheckFutures works with, are destroyed.
C_Quote_PortfolioFutures::~C_Quote_PortfolioFutures() { vSetTimer(vOnCheckTimer, 0); }

void C_Quote_PortfolioFutures::vInitialQuoteData() {
    vSetTitle();
    // The count bCheckFutures later compares with to notice a change.
    m_iKeptCount = iLoadCurrentList(true);
    m_bGridFlag = 1;
    vAttachTabs();
}

int32_t C_Quote_PortfolioFutures::iLoadCurrentList(bool bReload) {
    const int32_t n = iCurrentList();
    if (n < 0 || n > 9) return 0;
    // List n's own table in the count check as in the reload: the shared
    // USERSTK.DAT copy would never match and show another list.
    const std::string sTable = sUserGroupListName(n);
    // Read from the file once and then kept. Pending entries count as well, so the number covers
    // rows that have not become keys yet.
    if (m_tSet.iFileRows < 0) {
        C_StockListFile f;
        m_tSet.iFileRows = f.bLoad(-1, sTable) ? static_cast<int32_t>(f.m_vKeys.size() + f.m_vPending.size()) : 0;
    }
    T_PortfolioPage& page = m_tSet.aPages[n];
    // With 5 rows in the file and 3 keys in the page, the list is read and expanded again on each
    // call until the counts agree.
    if (static_cast<int32_t>(page.vKeys.size()) != m_tSet.iFileRows) {
        iBugOut(0, "[C_Quote_PortfolioFutures] 設定檔商品數：%d, Kernel 商品數: %d", m_tSet.iFileRows,
                static_cast<int32_t>(page.vKeys.size()));
        m_tSet.vReloadUserList(n);
    }
    for (int32_t i = 0; i < 10; ++i) m_tSet.aPages[i].iList = i;
    m_tSet.iList = n;
    if (bReload) {
        m_tSet.vLoadUserList(n);
        // page still refers to the right entry: aPages is a fixed array and the reads refill vKeys
        // in place. The count returned below is therefore the new one.
        vLoadRows(*this, page.vKeys);
        vSortAgain();
    }
    return static_cast<int32_t>(page.vKeys.size());
}

bool C_Quote_PortfolioFutures::bCheckFutures() {
    const int32_t k = iLoadCurrentList(false);
    // Nothing to do only if both the key count and the rows on screen equal the kept count. With 3
    // kept and 4 keys now found, the list is loaded and sorted again and the block redrawn.
    if (k == m_iKeptCount && m_oRows.iGetRowCount() == m_iKeptCount) return false;
    m_iKeptCount = iLoadCurrentList(true);
    vDraw();
    return true;
}

void C_Quote_PortfolioFutures::vReloadPage() {
    const int32_t iList = m_tSet.iList;
    const int32_t iKind = N_Frame::iSelectUserStockList(iList);
    // A list of another kind is not loaded into this futures grid; its type and key are handed to
    // the main screen.
    if (iKind != 11) {
        vSetBlockQuoteType(iKind);
        bPostKey(iListKey(false, iList), 0);
        return;
    }
    // One block reloads on each change. With two blocks only the first change after a title set-up
    // reloads here; later ones rely on the posted key.
    if (!bTwoBlocks() || m_bFirstSwitch) vReloadShown(m_tSet.vReloadUserList(iList));
    vSetBlockQuoteType(11);
    bPostKey(iListKey(false, iList), 0);
    // Has to follow vReloadShown, whose vSetTitle sets the flag again.
    m_bFirstSwitch = false;
}

// ---- self-select emerging stocks (31)

C_Quote_PortfolioOCS::C_Quote_PortfolioOCS() : C_PortfolioTabs(static_cast<C_Quote_Base&>(*this), false) {
    m_bQuoteTabsEnabled = 0;
    m_iQuoteTab = -1;
    m_sTitle = sDefaultTitle(false, 0);
    m_iNameWidth = m_iDefaultNameWidth = 6;
    m_bAlsoGroup = true;
}

C_Quote_PortfolioOCS::~C_Quote_PortfolioOCS() = default;

void C_Quote_PortfolioOCS::vInitialQuoteData() {
    vSetTitle();
    vLoadCurrentPage();
    vSortAgain();
    m_bGridFlag = 1;
    vAttachTabs();
}

void C_Quote_PortfolioOCS::vSetDefaultColumns() {
    // The saved emerging-stock quote format is the emerging-stock block's, not this list's.
    vSetNameColumn();
    vSetBuiltInColumns();
}

// Loads nothing itself, whatever the list's kind: the type goes into the record first, then the
// key is posted.
void C_Quote_PortfolioOCS::vReloadPage() {
    const int32_t iList = m_tSet.iList;
    const int32_t iKind = N_Frame::iSelectUserStockList(iList);
    vSetBlockQuoteType(iKind);
    bPostKey(iListKey(false, iList), 0);
}

}  // namespace N_Quote
