/*
 * Shows sectors in one grid and the stocks of a chosen sector in a second, with a third grid for
 * another sector in the dual view, and runs the loop that keeps them current. The constructor
 * wires the grids to their data sources, bInitClassQuo loads the settings, and iRunClassQuo loads
 * the rows, lays out the panes and then takes channel messages, timers, keys and mouse in turn. A
 * positive result ends a run; iClassQuoLoop builds a new screen for 1 or 2 and hands other codes
 * to its caller. The view flags, m_iRightMode and m_iDualMode decide which grids are shown, and
 * the focus decides which grid a key acts on. New stock rows go through load, sort, cursor and
 * draw in that order.
 */
#include "screens/sector/ClassQuoScreen.h"

#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "display/TextOut.h"
#include "display/TitleDialog.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "foundation/BugOut.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/MenuText.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "gui/SwitchDialog.h"
#include "gui/UserPortfolioMeun.h"
#include "lists/GridViewSetDialog.h"
#include "lists/SectorChooser.h"
#include "lists/UserGroupEdit.h"
#include "lists/UserSetDialog.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "lists/StockList.h"
#include "platform/Clock.h"
#include "screens/quote/QuoteMain.h"
#include "frame/KeyinID.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"
#include "shell/SystemConfig.h"
#include "shell/AppAccessors.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace N_ClassQuo {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

// Key handlers return this as the run's result, so it has to stay positive to end the loop. The
// log texts in iOpenClassInQuote spell the number out and change with it.
constexpr int32_t kScreenQuoteMain = 144;

// The default columns of the category grid: title, width in half-width characters.
struct T_DefaultColumn {
    // Serves as header text and as data binding at once, so it has to be an item title the grid's
    // data source knows.
    const char* pszTitle;
    int32_t iWidth;
    // Goes into the fourth argument of vSet, the one vSwapTvWallColumns fills from
    // HorizontalStyle.
    int32_t iStyle;
};
// The default layouts the column settings dialog restores.
constexpr T_DefaultColumn kClassDefaults[] = {{"代碼", 4, 1}, {"漲跌", 6, 1}, {"漲跌幅", 6, 1}, {"振幅", 6, 1}, {"總量", 8, 1}};
// Used for both stock grids. It holds both members of each pair that vSwapTvWallColumns trades (總量
// and 現量, 最高 and 最低), so with these defaults the swap makes the paired columns change places.
constexpr T_DefaultColumn kKindDefaults[] = {{"買進", 4, 1}, {"賣出", 4, 1}, {"成交", 4, 1}, {"漲跌", 4, 1}, {"漲幅", 4, 1},
                                             {"總量", 6, 1}, {"現量", 6, 1}, {"內盤", 6, 1}, {"外盤", 6, 1}, {"開盤", 4, 1},
                                             {"最高", 4, 1}, {"最低", 4, 1}, {"狀態", 12, 1}};
// Widths of the leader columns, which vSetColumns does not touch: 6 for the stock grids, 18 for
// the category grid. The defaults choice in the column dialog restores them separately, together
// with style 0.
constexpr int32_t kDefaultNameWidth = 6, kDefaultClassWidth = 18;
// Replaces the whole column list, so widths, filters and order the user set are gone afterwards.
// The leader column is held apart from this list and keeps its settings. The grid must already
// have a column list, since the pointer is used at once.
void vSetColumns(N_GUI::N_Controls::C_GridView& grid, const T_DefaultColumn* p, size_t n) {
    std::vector<T_GridColumn>& cols = *grid.pGetColumns();
    cols.clear();
    for (size_t i = 0; i < n; ++i) {
        T_GridColumn col;
        col.vSet(p[i].pszTitle, p[i].pszTitle, p[i].iWidth, p[i].iStyle);
        cols.push_back(col);
    }
}

// One-time setup from the constructor. vApplyGridOptions later repeats the four cursor options
// with the font size, but not the column spacing, the data source or the leader switch, so those
// three are set here alone. A grid without an entity is left as it is.
void vGridOptions(N_GUI::N_Controls::C_GridView& grid, N_GUI::N_Controls::C_GridView::I_Data* pData) {
    if (C_GridViewEntity* e = grid.m_pEntity.get()) {
        e->vSetOption("顯示標題游標");
        e->vSetOption("顯示游標");
        e->vSetOption("欄位游標循環");
        e->vSetOption("游標頁循環");
        e->vSetAttribute("欄位間隔比例(%)", 10);
        e->vSetDataSource(pData);
        e->m_tState.bUseLeaderColumn = 1;
    }
}

// A leader column 名稱 with its header and fill.
T_GridColumn tLeader(const std::string& sHeader, int32_t iWidth, int32_t iStyle, int32_t iBack) {
    T_GridColumn c;
    // The binding is 名稱 whatever the header says: the column goes on showing names while its
    // header tells the sort title or the sector.
    c.vSet(sHeader, "名稱", iWidth, iStyle);
    c.ColorFront1 = 15;
    c.ColorFront2 = 0;
    // The callers use the back colour to tell the sort state: 8 for an automatic sort, 1 for a
    // manual one, 6 for none.
    c.ColorBack1 = iBack;
    c.ColorBack2 = 0;
    return c;
}

// Two nested rectangles of a pane in a colour.
void vOutline(int x1, int y1, int x2, int y2, int iColour) {
    vDrawRectangleColor(x1, y1, x2, y2, iColour);
    // One pixel further in on each side, which makes the border two pixels thick: around 0,0 to
    // 99,49 the inner rectangle runs from 1,1 to 98,48. The grids are therefore placed from pixel
    // 2 on.
    vDrawRectangleColor(x1 + 1, y1 + 1, x2 - 1, y2 - 1, iColour);
}

}  // namespace

namespace {

// A null pMembers is passed on as it is, and the chosen class then falls back on its own default,
// the stock name table or USERKIND.DAT. The empty folder stands for the data root, and the current
// screen index gives each screen its own high/low file.
std::unique_ptr<C_SystemClassQuoData> pClassSource(int32_t iKind, I_ClassMembers* pMembers) {
    if (iKind == C_ClassQuo::kUserKind)
        return std::make_unique<C_UserClassQuoData>(iGetCurrentScreenIndex(), tClassQuoSettingsFromConfig(),
                                                    std::string(), pMembers);
    return std::make_unique<C_SystemClassQuoData>(iGetCurrentScreenIndex(), tClassQuoSettingsFromConfig(),
                                                  std::string(), pMembers);
}

// pClass is a bare pointer into the screen's own category source; ownership stays with the screen.
// The same kind must be used here as in pClassSource, because vLinkUserClass casts the result by
// m_iKind.
std::unique_ptr<C_SystemKindQuoData> pKindSource(int32_t iKind, C_SystemClassQuoData* pClass, I_ClassMembers* pMembers) {
    if (iKind == C_ClassQuo::kUserKind) return std::make_unique<C_UserKindQuoData>(pClass, pMembers);
    return std::make_unique<C_SystemKindQuoData>(pClass, pMembers);
}

// iCheckChannels compares a kernel's message with these texts, and a match ends the run with 1 or
// 2, so that iClassQuoLoop builds a fresh screen of the same kind. Other texts are dropped.
const char* const kKernelReloads[] = {"台灣櫃檯", "台灣上市", "台灣權證",
                                      // The OTC kernel names itself so: both forms rebuild.
                                      "台灣上櫃"};

// One name for both the listener opened in the constructor and the sender in vBroadcastClass, so
// the two ends cannot drift apart.
constexpr const char* kKindLinkChannel = "分類股連動機制";

// A category number as the linkage writes it: digits only.
bool bStrictNumber(const std::string& s, int32_t& n) {
    // Nine digits at most keep the value inside int32_t, as 999999999 fits while ten digits may
    // not. Empty text, a sign or a blank fails too, and n is then left untouched.
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    n = std::atoi(s.c_str());
    return true;
}

// Starts with one empty field, so empty text gives one field and not none, and an empty part
// between two commas is kept: "a,,b" gives three. iCheckChannels relies on this when it asks for
// exactly three fields.
std::vector<std::string> vSplit(const std::string& s) {
    std::vector<std::string> v(1);
    for (char c : s)
        if (c == ',') v.emplace_back();
        else v.back() += c;
    return v;
}

// Copies the message up to its first zero byte, or all n bytes if there is none; the bound keeps
// strnlen inside the message. The callers pop the message right after, so they work on this copy
// and not on the channel's memory.
std::string sFront(N_System::N_Channel::C_Channel& ch) {
    const unsigned char* p = ch.pFrontData();
    const int n = ch.iFrontSize();
    return p && n > 0 ? std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), size_t(n)))
                      : std::string();
}

// The program's dialogs and menus.
class C_ProgramDialogs : public I_ClassQuoDialogs {
public:
    // Takes seconds and gives milliseconds. iMilliseconds counts only when the result is true,
    // which is why the callers keep their period in a separate variable until then.
    bool bAskPeriod(int32_t iKind, int32_t iSeconds, int32_t& iMilliseconds) override {
        N_DialogBoxes::C_SetTimeDialog d(iKind);
        d.vSetValue(iSeconds);
        return d.bDoModal() && d.bGetMilliseconds(iMilliseconds);
    }
    bool bEditText(std::string& sText) override { return bInputTitleDialog(sText); }
    // Returns 0 when the menu is closed without a choice; the callers post a key only for a
    // non-zero result.
    int32_t iPopMenuKey(const std::string& sText, int32_t iPlacement) override {
        N_PopMenu::T_PopMenuCall call(sText);
        return call.bRun(iPlacement, 0, nullptr) ? call.m_iKeyCode : 0;
    }
    // Returns the chosen item's Return text, or empty text when the menu is left, which
    // iRunAutoSortMenu takes as no change.
    std::string sChooseItem(const std::string& sText) override {
        N_PopMenu::T_PopMenuCall call(sText);
        return call.bRun(0, 0, "游標頁循環") ? call.m_sReturn : std::string();
    }
    int32_t iRunColumnDialog(N_GUI::N_Controls::C_GridView& g, N_GUI::N_Controls::C_GridView::I_Data& d,
                             bool bFilter) override {
        return N_GridViewSet::iRunGridViewSetDialog(g, d, bFilter, 0, std::string());
    }
    int32_t iChooseSector(int32_t& iCategory) override { return iChooseKind(iCategory); }
    // Two results that count separately: the caller takes a negative number as no group chosen,
    // yet still announces sResult when it holds text.
    int32_t iChooseUserGroup(std::string& sResult) override {
        // Title, table, then the default name the category list also writes.
        N_DialogBoxes::C_UserPortfolioMeun m(10, "自設類股設定", "自設類股名稱", "自設分類股");
        const int32_t g = m.iDoModal();
        sResult = m.m_sResult;
        return g;
    }
    int32_t iRunUserKindEditor(C_SHUTTLE* pShuttle, int32_t iGroup) override {
        return N_GridViewSetSelf::iRunUserKindDialog(pShuttle, iGroup);
    }
    void vAddToUserGroup(const T_StockInfoKeys& tKey, int32_t n) override {
        C_UserGroupEdit edit;
        bAddToUserStockGroup(edit, tKey, n);
    }
    void vOpenWebPage(const char* pszName) override { N_Frame::vOpenWebPage(pszName, ""); }
    bool bChangeFontSize() override { return iRunFontSizeDialog(5, 2, 0) != 0; }
};

C_ProgramDialogs g_tProgramDialogs;
// Borrowed, not owned. Null means the program's own dialogs above are used.
I_ClassQuoDialogs* g_pDialogs = nullptr;

// Points into the grid's entity, so it is good only as long as that lives, and it is null for a
// grid without one. The column key reads the widths and styles back through it after its dialog.
const T_GridColumn* pLeader(N_GUI::N_Controls::C_GridView& g) {
    return g.m_pEntity ? &g.m_pEntity->m_tLeaderColumn : nullptr;
}

// "區塊數量" of a grid.
void vBlocks(N_GUI::N_Controls::C_GridView& g, int32_t n) {
    if (C_GridViewEntity* e = g.m_pEntity.get()) e->vSetAttribute("區塊數量", n);
}

// A title as menu markup carries it: the characters that end an attribute
// or an element are escaped.
std::string sMenuText(const std::string& s) { return N_PopMenu::sMenuEscape(s); }

}  // namespace

// Looked up anew on each call, so a replaced set of dialogs counts from the next key on.
I_ClassQuoDialogs& rClassQuoDialogs() { return g_pDialogs ? *g_pDialogs : g_tProgramDialogs; }
// The object must outlive its use here; pass null to go back to the program's dialogs before it is
// destroyed.
void vSetClassQuoDialogs(I_ClassQuoDialogs* p) { g_pDialogs = p; }

// The terminating zero is sent along, hence the size plus one. The text decides what a listening
// user-sector screen does: with exactly one comma it is built again, with none or several it just
// reads its sector names anew.
void vSendUserKindReload(const std::string& sText) {
    N_System::N_Channel::C_Channel out;
    out.iOpenBroadcaster("需要重新Reload的自設類股");
    out.iSend(sText.c_str(), static_cast<int>(sText.size()) + 1);
    out.vClose();
}

// The sources are made from m_iKind and m_pClassData. C++ initialises members in the order the
// class declares them, not in the order written here, so those two must be declared ahead of the
// stock sources.
C_ClassQuo::C_ClassQuo(C_SHUTTLE* pShuttle, I_ClassMembers* pMembers, int32_t iKind)
    : m_iKind(iKind == kUserKind ? kUserKind : kSystemKind),
      m_pShuttle(pShuttle),
      m_pClassData(pClassSource(m_iKind, pMembers)),
      m_pKindData(pKindSource(m_iKind, m_pClassData.get(), pMembers)),
      m_pSubKindData(pKindSource(m_iKind, m_pClassData.get(), pMembers)) {
    m_pKindData->m_pNavigator = pShuttle;
    m_pSubKindData->m_pNavigator = pShuttle;
    m_pSubKindData->m_bySecondGrid = 1;
    // Each stock source gets the addresses of its own grid and sort state, so sorting one grid
    // leaves the other alone. These are addresses of members of this screen, so the object has to
    // stay where it was built while the sources live.
    m_pSubKindData->m_pGridView = &m_oSubKindGrid;
    m_pSubKindData->m_psSortTitle = &m_sSubKindSortTitle;
    m_pSubKindData->m_pbySortOn = &m_bySubKindSortOn;
    m_pSubKindData->m_pbyAscending = &m_bySubKindAscending;
    m_pKindData->m_pGridView = &m_oKindGrid;
    m_pKindData->m_psSortTitle = &m_sKindSortTitle;
    m_pKindData->m_pbySortOn = &m_byKindSortOn;
    m_pKindData->m_pbyAscending = &m_byKindAscending;
    m_iFontSize = iGetFontSize();
    m_oFrame.m_iMode = m_iLowerLine;
    // The configured time is in seconds and the timer counts milliseconds. iHandleKey restarts it
    // the same way after each swap.
    m_tTvWall.vRestart(N_Platform::dwGetTickCount(), static_cast<uint32_t>(g_tConfig.iTvWallRefreshTime) * 1000u);
    // iCheckChannels empties these three listeners at the top of each pass of the run's loop.
    m_oKernelReload.iOpenListener("需要重新Reload的Kernel");
    m_oUserReload.iOpenListener("需要重新Reload的自設類股");
    m_oKindLink.iOpenListener(kKindLinkChannel);
    // The grids hold plain pointers to the sources from here on; the destructor takes them back
    // before the members are destroyed.
    vGridOptions(m_oClassGrid, m_pClassData.get());
    vGridOptions(m_oKindGrid, m_pKindData.get());
    vGridOptions(m_oSubKindGrid, m_pSubKindData.get());
}

// Has to succeed before iRunClassQuo. It fails for a missing navigator, and iClassQuoLoop then
// returns 0 without running the screen.
bool C_ClassQuo::bInitClassQuo() {
    if (!m_pShuttle) return false;
    vLoadClassQuoSettings(false);
    // The quote main screen this one leads back to shows one block.
    {
        C_ReadWrite_SCREEN t;
        // Two fields are changed on top of the stored setting and the rest is written back as
        // read. When nothing can be read, vReset supplies the other fields, so that no half-filled
        // record is saved.
        if (!t.bReadSetting()) t.vReset();
        t.quo_no = 1;
        t.sort_key = 593;
        t.bSaveSetting();
    }
    // The stock grids are not added yet: iRunClassQuo adds them if a stock view is on, and
    // otherwise the view keys do when one opens.
    vAddControl(&m_oClassGrid);
    vSetClassTitleColumn();
    // A starting header for both stock grids. vSetKindTitleColumn and vSetSubKindTitleColumn put
    // the sector name or sort title in its place once rows are loaded.
    m_oKindGrid.vSetLeaderColumn(tLeader("系統分類股", m_iNameColumnWidth, m_iNameColumnStyle, 6));
    m_oSubKindGrid.vSetLeaderColumn(tLeader("系統分類股", m_iNameColumnWidth, m_iNameColumnStyle, 6));
    return true;
}

// Builds the leader column from the sort state, an automatic sort first, then a manual one, then
// none. 名稱 counts as no sort. On the market screen an automatic sort by 漲跌幅 gives the header "系統
// 漲跌幅" on back colour 8. Width and style come from the members, so a change made just in the
// grid's own column is lost at the next call.
void C_ClassQuo::vSetClassTitleColumn() {
    const std::string sPrefix = m_iKind == kUserKind ? "自設 " : "系統 ";
    T_GridColumn c;
    if (m_byClassAutoOn && m_sClassAutoTitle != "名稱") {
        c = tLeader(sPrefix + m_sClassAutoTitle, m_iClassColumnWidth, m_iClassColumnStyle, 8);
    } else if (m_byClassSortOn && m_sClassSortTitle != "名稱") {
        c = tLeader(sPrefix + m_sClassSortTitle, m_iClassColumnWidth, m_iClassColumnStyle, 1);
    } else {
        c = tLeader(m_iKind == kUserKind ? "自設分類股" : "系統分類股", m_iClassColumnWidth, m_iClassColumnStyle, 6);
        // Without a title to sort by, both flags go off, which also stops the timed sort in
        // vOnTimers, as it asks for one of them.
        m_byClassAutoOn = m_byClassSortOn = 0;
    }
    m_oClassGrid.vSetLeaderColumn(c);
    if (m_oClassGrid.m_pEntity) m_oClassGrid.m_pEntity->bNeedLayout = 1;
}

// The stock grid's version: without a sort the header is the name of the sector at the category
// cursor. It must therefore run after that cursor and the category order are settled, or it names
// another sector.
void C_ClassQuo::vSetKindTitleColumn() {
    T_GridColumn c;
    if (m_byKindAutoOn && m_sKindAutoTitle != "名稱") {
        // Changes the shown header only. The stored title stays 總量, since the sort looks the
        // column up by that name.
        c = tLeader(m_sKindAutoTitle == "總量" ? "成交量" : m_sKindAutoTitle, m_iNameColumnWidth, m_iNameColumnStyle, 8);
    } else if (m_byKindSortOn && m_sKindSortTitle != "名稱") {
        c = tLeader(m_sKindSortTitle, m_iNameColumnWidth, m_iNameColumnStyle, 1);
    } else {
        const int32_t p = iCursor(m_oClassGrid);
        std::string sHeader;
        if (p < 0) {
            sHeader = "自設類";
        } else if (m_pKindData->m_byLeaderMode) {
            sHeader = "優先股";
        } else {
            const T_ClassQuoRow* r = static_cast<const T_ClassQuoRow*>(m_pClassData->pGetRow(p));
            // No such row: the leader column stays as it was.
            if (!r) return;
            // The name field is 20 bytes and need not end in a zero, so the length is bounded by
            // the field.
            sHeader.assign(r->name, strnlen(r->name, sizeof r->name));
            if (sHeader == "自設分類股") sHeader = "自設類";
        }
        c = tLeader(sHeader, m_iNameColumnWidth, m_iNameColumnStyle, 6);
    }
    m_oKindGrid.vSetLeaderColumn(c);
    // Marks the grid for a new layout without drawing it. Most callers draw next, and vOnTimers
    // catches a stock grid that is still waiting.
    if (m_oKindGrid.m_pEntity) m_oKindGrid.m_pEntity->bNeedLayout = 1;
}

// Unlike grid 1 this does not follow the category cursor, so grid 2 keeps its title while the user
// moves on to other sectors.
void C_ClassQuo::vSetSubKindTitleColumn() {
    T_GridColumn c;
    if (m_bySubKindAutoOn && m_sSubKindAutoTitle != "名稱") {
        c = tLeader(m_sSubKindAutoTitle == "總量" ? "成交量" : m_sSubKindAutoTitle, m_iNameColumnWidth, m_iNameColumnStyle, 8);
    } else if (m_bySubKindSortOn && m_sSubKindSortTitle != "名稱") {
        c = tLeader(m_sSubKindSortTitle, m_iNameColumnWidth, m_iNameColumnStyle, 1);
    } else {
        // The sector stock grid 2 shows, by its own position in the category grid.
        const int32_t p = m_pSubKindData->m_iSectorPosition;
        const T_ClassQuoRow* r = p < 0 ? nullptr : static_cast<const T_ClassQuoRow*>(m_pClassData->pGetRow(p));
        std::string sHeader = p < 0 ? "自設類" : "";
        if (p >= 0) {
            if (!r) return;
            sHeader.assign(r->name, strnlen(r->name, sizeof r->name));
            if (sHeader == "自設分類股") sHeader = "自設類";
        }
        c = tLeader(sHeader, m_iNameColumnWidth, m_iNameColumnStyle, 6);
    }
    m_oSubKindGrid.vSetLeaderColumn(c);
    if (m_oSubKindGrid.m_pEntity) m_oSubKindGrid.m_pEntity->bNeedLayout = 1;
}

void C_ClassQuo::vSortClassByTitle(const std::string& sTitle) {
    if (sTitle == "名稱" || m_pKindData->iGetRowCount() == 0) return;
    // The direction flips only while a manual sort by this title is running and has an index.
    // Choosing 漲跌 three times gives ascending 1, then 0, then 1. A title taken over from an
    // automatic sort has the manual flag off, so it starts as a new sort at 1.
    if (sTitle == m_sClassSortTitle && m_byClassSortOn && !m_pClassData->m_aSortIndex.empty()) {
        m_byClassAscending = m_byClassAscending ? 0 : 1;
    } else {
        m_byClassSortOn = 1;
        m_byClassAutoOn = 0;
        m_byClassAscending = 1;
        m_pClassData->m_aSortIndex.clear();
        m_sClassSortTitle = sTitle;
    }
    // The flag is passed by reference and goes off for a title that cannot be sorted, so the
    // header is built after the sort and not before it.
    vSortClassRows(*m_pClassData, m_sClassSortTitle, m_byClassSortOn, m_byClassAscending);
    vSetClassTitleColumn();
    m_oClassGrid.vDraw();
}

// Returns 0, which keeps the screen open, when the cursor is on no sector or there is no
// navigator. Otherwise the sector is handed over twice, in the navigator's list and in the saved
// quote setting.
int32_t C_ClassQuo::iOpenClassInQuote() {
    const int32_t iSector = iCursorSector();
    if (iSector < 0 || !m_pShuttle) return 0;
    if (m_iKind == kUserKind) {
        // The group file of the user sector becomes the navigator's list.
        C_StockList& l = m_pShuttle->rActive();
        l.vClear();
        char sz[32];
        // For user sectors iSector is the group number, so group 3 loads KINDST3.DAT.
        std::snprintf(sz, sizeof sz, "KINDST%d.DAT", static_cast<int>(iSector));
        l.bLoadFile(sz, true);
        l.m_iCurIndex = 0;
        m_pShuttle->iSetListType(33);
        // Read on the way back: iClassQuoLoop starts with the user's sectors for 2, and
        // iRunClassQuo takes a non-zero mark as a return and leaves the category cursor alone.
        m_pShuttle->iClassQuoReturnKind() = 2;
        C_ReadWrite_SCREEN t;
        t.bSetQuoType(33);
        t.vSetUserKindItem(static_cast<uint16_t>(iSector));
        t.bSaveSetting();
        iBugOut(0, "[C_ClassQuoMain]自設類股[%d]報價 -> 144", iSector);
        return kScreenQuoteMain;
    }
    m_pShuttle->rActive().iListKindCode() = iSector;
    m_pShuttle->iSetListType(6);
    m_pShuttle->iClassQuoReturnKind() = 1;
    // The quote main screen's active block shows the sector.
    C_ReadWrite_SCREEN t;
    t.bSetQuoType(6);
    t.vSetHandle(iSector);
    t.bSaveSetting();
    iBugOut(0, "[C_ClassQuoMain]類股[%d]報價 -> 144", iSector);
    return kScreenQuoteMain;
}

// The settings are saved first, while the grids still have their columns and are attached.
C_ClassQuo::~C_ClassQuo() {
    vSaveClassQuoSettings();
    vRemoveControl(&m_oSubKindGrid);
    vRemoveControl(&m_oKindGrid);
    vRemoveControl(&m_oClassGrid);
    // Grids and sources are both members and are destroyed one after the other. Detaching the
    // sources here keeps a grid from reaching a source that is already gone.
    if (m_oClassGrid.m_pEntity) m_oClassGrid.m_pEntity->vSetDataSource(nullptr);
    if (m_oKindGrid.m_pEntity) m_oKindGrid.m_pEntity->vSetDataSource(nullptr);
    if (m_oSubKindGrid.m_pEntity) m_oSubKindGrid.m_pEntity->vSetDataSource(nullptr);
}

// The last pixel row above the frame's lower strips, plus the outline's margin.
int32_t C_ClassQuo::iContentBottom() const { return m_oFrame.m_iFrameTop + 2; }

bool C_ClassQuo::bKindFocused() const { return m_pFocus == &m_oKindGrid; }
bool C_ClassQuo::bSubFocused() const { return bIsDualView() && m_pFocus == &m_oSubKindGrid; }
// Focus alone is not enough: a stock view must be open as well. Most keys use this to choose
// between the stock grids and the category grid.
bool C_ClassQuo::bStockFocused() const { return ((m_bKindView || m_bLeaderView) && bKindFocused()) || bSubFocused(); }
// m_iDualMode keeps its value when INS cycles away from the full-width stock view, so it does not
// tell by itself whether grid 2 is on show. Ask this method instead.
bool C_ClassQuo::bIsDualView() const {
    return m_bKindView && !m_bLeaderView && m_iRightMode == 2 && (m_iDualMode == 1 || m_iDualMode == 2);
}

// Bundles pointers to one stock grid's own state, so the sort code serves both grids. A const
// T_KindPane still changes the flags and titles it points to. The lists are positional and must
// keep the order in which T_KindPane declares its fields.
C_ClassQuo::T_KindPane C_ClassQuo::tPane(bool bSub) {
    if (bSub)
        return {&m_oSubKindGrid,     m_pSubKindData.get(), &m_sSubKindSortTitle, &m_sSubKindAutoTitle,
                &m_bySubKindSortOn,  &m_bySubKindAutoOn,   &m_bySubKindAscending, &m_bySubKindLinkIn,
                &m_iSubKindSortPeriod, &m_tSubKindSort,    true};
    return {&m_oKindGrid,     m_pKindData.get(), &m_sKindSortTitle, &m_sKindAutoTitle, &m_byKindSortOn, &m_byKindAutoOn,
            &m_byKindAscending, &m_byKindLinkIn, &m_iKindSortPeriod, &m_tKindSort,     false};
}

void C_ClassQuo::vFocus(N_GUI::N_Controls::C_GridView& grid) { grid.vSetFocus(true); }

// The position in display order, counted from the first row: page start 20 and cursor 3 give 23.
// With a sort on this is not the row number; iCursorSector does that step for sectors.
int32_t C_ClassQuo::iCursor(N_GUI::N_Controls::C_GridView& grid) const {
    const C_GridViewEntity* e = grid.m_pEntity.get();
    return e ? e->m_tState.iPageBegin + e->m_tState.iCursor : 0;
}

// Goes back to the top and then moves to i, so the page is worked out anew; 0 and negative values
// end on the first row. Passing the grid's own iCursor is fine, as the argument is read before the
// reset, and callers do so after the number of blocks changes.
void C_ClassQuo::vSetCursor(N_GUI::N_Controls::C_GridView& grid, int32_t i) {
    if (C_GridViewEntity* e = grid.m_pEntity.get()) {
        e->m_tState.iPageBegin = 0;
        e->m_tState.iCursor = 0;
        if (i > 0) e->vSetCursorPosition(i);
    }
}

void C_ClassQuo::vSetBounds() {
    // The frame has to be laid out first, because iContentBottom takes the height of the panes
    // from its m_iFrameTop.
    m_oFrame.vLayout();
    vLayoutClassQuo();
}

void C_ClassQuo::vDrawScreen() {
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetMaxX(), iGetMaxY());
    vLayoutClassQuo();
    m_oFrame.bUpdate(1);
}

// With a width of 800, h is 399: the left pane spans 0 to 398 and the right one 399 to 799. The
// unfocused pane is outlined in colour 0, the focused one in 3. The divider goes last, since it
// runs over the right pane's first pixel column.
void C_ClassQuo::vFrameLeftPane() {
    const int32_t W = iGetScreenWidth(), B = iContentBottom(), h = (W - 1) / 2;
    vOutline(h, 0, W - 1, B - 3, 0);
    vOutline(0, 0, h - 1, B - 3, 3);
    vDrawRectangleColor(h, 0, h, B - 3, 6);
}

void C_ClassQuo::vFrameRightPane() {
    const int32_t W = iGetScreenWidth(), B = iContentBottom(), h = (W - 1) / 2;
    vOutline(0, 0, h - 1, B - 3, 0);
    vOutline(h, 0, W - 1, B - 3, 3);
    vDrawRectangleColor(h, 0, h, B - 3, 6);
}

// The two outlines share rows v - 1 and v, so the focused pane must be drawn second for its colour
// to stay on the common edge. vFrameBottomPane turns the order round for the same reason.
void C_ClassQuo::vFrameTopPane() {
    const int32_t W = iGetScreenWidth(), B = iContentBottom(), v = (B - 1) / 2;
    vOutline(0, v - 1, W - 1, B - 3, 0);
    vOutline(0, 0, W, v, 3);
}

void C_ClassQuo::vFrameBottomPane() {
    const int32_t W = iGetScreenWidth(), B = iContentBottom(), v = (B - 1) / 2;
    vOutline(0, 0, W, v, 0);
    vOutline(0, v - 1, W - 1, B - 3, 3);
}

// Clears the content area, places the grids for the present view, draws them and puts the focus
// frame on top. It loads no rows; when the sector or the view changes, vReloadKindGrids has to
// follow.
void C_ClassQuo::vLayoutClassQuo() {
    m_oFrame.m_iMode = m_iLowerLine;
    const int32_t W = iGetScreenWidth(), B = iContentBottom(), h = (W - 1) / 2;
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, W - 1, B - 1);
    vSetClassTitleColumn();
    if (!m_bKindView && !m_bLeaderView) {
        m_oClassGrid.vSetRect(2, 2, W - 4, B - 8);
        m_oClassGrid.vDraw();
        vOutline(0, 0, W - 1, B - 3, 3);
        return;
    }
    // Mode 1 puts the category grid on the left and the stock grid on the right. With a width of
    // 800 both are 395 wide, starting at 2 and at 401, which leaves room for the two-pixel
    // outlines.
    if (m_iRightMode == 1) {
        m_oClassGrid.vSetRect(2, 2, h - 4, B - 8);
        m_oClassGrid.vDraw();
        m_oKindGrid.vSetRect(h + 2, 2, h - 4, B - 8);
    } else {
        // The category grid keeps its cursor behind the stock grid.
        m_oClassGrid.vSetRect(0, 0, 0, 0);
        const int32_t v = (B - 1) / 2;
        if (bIsDualView() && m_iDualMode == 1) {
            m_oKindGrid.vSetRect(2, 2, W - 4, v - 4);
            m_oSubKindGrid.vSetRect(2, v + 2, W - 4, v - 4);
        } else if (bIsDualView()) {
            m_oKindGrid.vSetRect(2, 2, h - 4, B - 8);
            m_oSubKindGrid.vSetRect(h + 2, 2, h - 4, B - 8);
        } else {
            m_oKindGrid.vSetRect(2, 2, W - 4, B - 8);
        }
        if (bIsDualView()) m_oSubKindGrid.vDraw();
        // The category grid has no area here, so the focus goes to stock grid 1 unless grid 2
        // holds it; otherwise keys would act on a grid the user cannot see.
        if (!bSubFocused()) vFocus(m_oKindGrid);
    }
    m_oKindGrid.vDraw();
    if (m_iRightMode == 1) bKindFocused() ? vFrameRightPane() : vFrameLeftPane();
    if (bIsDualView()) {
        const bool b2 = bSubFocused();
        if (m_iDualMode == 1) b2 ? vFrameBottomPane() : vFrameTopPane();
        else b2 ? vFrameRightPane() : vFrameLeftPane();
    }
}

// Turns the cursor into a category number in two steps, from display position to row through the
// sort index, then from row to sector. With the index {4, 0, 2} and the cursor at 1 the row is 0
// and the result m_aSectors[0]. An empty index means unsorted rows, and a position past either
// list gives -1.
int32_t C_ClassQuo::iCursorSector() {
    const int32_t p = iCursor(m_oClassGrid);
    const std::vector<int32_t>& a = m_pClassData->m_aSortIndex;
    const int32_t r = a.empty() ? p : p < static_cast<int32_t>(a.size()) ? a[size_t(p)] : -1;
    const std::vector<int32_t>& s = m_pClassData->m_aSectors;
    return r >= 0 && r < static_cast<int32_t>(s.size()) ? s[size_t(r)] : -1;
}

void C_ClassQuo::vSortKindByTitle(const std::string& sTitle, bool bSub) {
    // Nothing while stock source 1 has no rows, for either grid.
    if (m_pKindData->iGetRowCount() == 0 || sTitle == "名稱") return;
    const T_KindPane p = tPane(bSub);
    // Follows the rule of vSortClassByTitle: the same title flips the direction while a manual
    // sort runs, anything else starts a new manual sort and ends the automatic one.
    if (sTitle == *p.psSortTitle && *p.pbySortOn && !p.pData->m_vSortIndex.empty()) {
        *p.pbyAscending = *p.pbyAscending ? 0 : 1;
    } else {
        *p.pbySortOn = 1;
        *p.pbyAutoOn = 0;
        *p.pbyAscending = 1;
        p.pData->m_vSortIndex.clear();
        *p.psSortTitle = sTitle;
    }
    p.pData->vSortByTitle(*p.psSortTitle, *p.pbySortOn, *p.pbyAscending);
    vSetPaneTitle(p);
    p.pGrid->vDraw();
}

// Applies the present sort to freshly loaded rows. The old index refers to the former rows and has
// to be cleared first. Nothing is drawn here; the caller sets the cursor and then draws.
void C_ClassQuo::vSortKindGrid(bool bSub) {
    const T_KindPane p = tPane(bSub);
    p.pData->m_vSortIndex.clear();
    p.pData->vSortByTitle(*p.psSortTitle, *p.pbySortOn, *p.pbyAscending);
    vSetPaneTitle(p);
}

// Brings the stock grids in line with what decides their contents: a linked sector, the leader
// view, the category cursor, or grid 2's own sector. It reads m_bLinked, m_byLayoutChanged and the
// focus, so callers set those beforehand and clear the two flags afterwards.
void C_ClassQuo::vReloadKindGrids() {
    if (m_bLinked) {
        // A sector chosen through linkage: the focused stock grid loads it and
        // the category cursor follows grid 1.
        if (bSubFocused()) {
            iBugOut(0, "[C_ClassQuoMain]連動雙分類股");
            // The link methods have already put the sector or group number into the source, so -1
            // is passed where a category position would stand.
            m_pSubKindData->vLoadKindRows(-1);
            vSortKindGrid(true);
            m_oSubKindGrid.vDraw();
            m_oKindGrid.vDraw();
            return;
        }
        if (!bKindFocused()) return;
        m_pKindData->vLoadKindRows(-1);
        vSetCursor(m_oClassGrid, m_pKindData->m_iSectorPosition);
        vSortKindGrid();
        vSetCursor(m_oKindGrid, 0);
        m_oKindGrid.vDraw();
        m_oClassGrid.vDraw();
        return;
    }
    if (!m_bKindView) {
        if (m_bLeaderView) {
            // Timed sorts come through here again and again in the leader view, so the cursor is
            // kept, except after a layout change, when it starts at the top.
            const int32_t p = m_byLayoutChanged ? 0 : iCursor(m_oKindGrid);
            m_pKindData->vLoadKindRows(0);
            vSortKindGrid();
            vSetCursor(m_oKindGrid, p);
            vSetCursor(m_oClassGrid, iCursor(m_oClassGrid));
            m_oClassGrid.vDraw();
            m_oKindGrid.vDraw();
        } else if (m_pFocus == &m_oClassGrid) {
            vSetCursor(m_oClassGrid, iCursor(m_oClassGrid));
            m_oClassGrid.vDraw();
        }
        vBroadcastClass();
        return;
    }
    // With the focus in a stock grid and no layout change this part is skipped, so working in the
    // stocks does not reload them. The stock cursor goes back to 0 because the rows now belong to
    // another sector.
    if (m_byLayoutChanged || m_pFocus == &m_oClassGrid) {
        const int32_t p = iCursor(m_oClassGrid);
        m_pKindData->vLoadKindRows(p);
        vSortKindGrid();
        vSetCursor(m_oKindGrid, 0);
        vSetCursor(m_oClassGrid, p);
        iBugOut(0, "[C_ClassQuoMain]類股[%d]成分股[%d]檔", m_pKindData->m_iSectorId, m_pKindData->iGetRowCount());
        m_oClassGrid.vDraw();
        m_oKindGrid.vDraw();
        vBroadcastClass();
    }
    // Not an alternative to the part above: after a layout change with the focus in grid 1 both
    // run. Grid 2 reloads the sector it had and not the one at the category cursor.
    if (bKindFocused() && bIsDualView()) {
        iBugOut(0, "[C_ClassQuoMain]開啟雙分類股");
        m_pSubKindData->vLoadKindRows(m_pSubKindData->m_iSectorPosition);
        vSortKindGrid(true);
        vSetCursor(m_oSubKindGrid, 0);
        m_oSubKindGrid.vDraw();
        m_oKindGrid.vDraw();
    }
}

// Works in the full-width stock view alone. The key of the present arrangement closes it, the
// other key switches over: from 0, mode 2 gives 2, then mode 1 gives 1, and mode 1 again gives 0.
void C_ClassQuo::vToggleDualView(int32_t iMode) {
    if (m_iRightMode != 2 || !m_bKindView || m_bLeaderView) return;
    if (m_iDualMode != iMode) {
        // Switching between the two arrangements finds grid 2 already added, so it is added just
        // when coming from the single view.
        if (m_iDualMode == 0) vAddControl(&m_oSubKindGrid);
        m_iDualMode = iMode;
        vBlocks(m_oKindGrid, 1);
        vBlocks(m_oSubKindGrid, 1);
        vSetCursor(m_oSubKindGrid, 0);
        vLayoutClassQuo();
        vReloadKindGrids();
        return;
    }
    m_iDualMode = 0;
    // The focus moves to grid 1 before grid 2 is removed, so it does not stay on a control that
    // has left the screen. Grid 1 then gets back the block count the user chose for the full
    // width.
    vFocus(m_oKindGrid);
    vBlocks(m_oKindGrid, m_iKindBlocks);
    vRemoveControl(&m_oSubKindGrid);
    vLayoutClassQuo();
}

// From the plain category grid, repeated calls lead to category and stocks side by side (mode 1),
// stocks at full width (mode 2), and back. Coming from the leader view in mode 1 or 2 it keeps the
// mode and swaps in the sector's stocks instead.
void C_ClassQuo::vCycleKindView() {
    m_byLayoutChanged = 0;
    if (m_iRightMode == 0) {
        m_iRightMode = 1;
        m_byLayoutChanged = 1;
        m_bKindView = m_bKindView ? 0 : 1;
    } else if (m_iRightMode == 1) {
        if (m_bLeaderView) {
            m_byLayoutChanged = 1;
            m_bKindView = m_bKindView ? 0 : 1;
        } else {
            m_iRightMode = 2;
        }
    } else if (!m_bLeaderView) {
        m_iRightMode = 0;
        m_bKindView = m_bKindView ? 0 : 1;
    } else {
        m_byLayoutChanged = 1;
        m_bKindView = m_bKindView ? 0 : 1;
    }
    if (m_bKindView && m_byLayoutChanged) {
        // The two stock views share grid 1 and exclude each other, so opening this one closes the
        // leader view. Its source leaves leader mode here as well, ahead of the reload below.
        m_bLeaderView = 0;
        vAddControl(&m_oKindGrid);
        vBlocks(m_oKindGrid, m_iRightMode != 2 ? 1 : m_iKindBlocks);
        vSetCursor(m_oKindGrid, 0);
        vBlocks(m_oClassGrid, 1);
        vSetCursor(m_oClassGrid, iCursor(m_oClassGrid));
        m_pKindData->m_byLeaderMode = 0;
    } else if (m_bKindView && !bIsDualView()) {
        // The step from side by side to full width shows the same rows, so the block count changes
        // and nothing is loaded.
        vBlocks(m_oKindGrid, m_iRightMode != 2 || m_iDualMode != 0 ? 1 : m_iKindBlocks);
    } else if (m_bKindView) {
        // A dual arrangement chosen earlier comes back with the full-width view, so grid 2 has to
        // be added again.
        vAddControl(&m_oSubKindGrid);
        vFocus(m_oKindGrid);
        vBlocks(m_oSubKindGrid, 1);
        vSetCursor(m_oSubKindGrid, 0);
    } else {
        // Closing the view counts as a layout change too, so that the reload below runs and
        // redraws and announces the category grid.
        m_byLayoutChanged = 1;
        vFocus(m_oClassGrid);
        vBlocks(m_oClassGrid, m_iClassBlocks);
        vRemoveControl(&m_oKindGrid);
        vRemoveControl(&m_oSubKindGrid);
        m_pKindData->m_byLeaderMode = 0;
    }
    vLayoutClassQuo();
    // Runs after the layout, so the grids are drawn at their new places, and before the flag is
    // cleared, because vReloadKindGrids reads it.
    if (m_byLayoutChanged) vReloadKindGrids();
    m_byLayoutChanged = 0;
}

// The counterpart of vCycleKindView for the leader view, with the same three steps and the same
// swap when the other view is open. The block count is the one thing that changes between mode 1
// and mode 2.
void C_ClassQuo::vCycleLeaderView() {
    m_byLayoutChanged = 0;
    if (m_iRightMode == 0) {
        m_iRightMode = 1;
        m_byLayoutChanged = 1;
        m_bLeaderView = m_bLeaderView ? 0 : 1;
    } else if (m_iRightMode == 1) {
        if (m_bKindView) {
            m_byLayoutChanged = 1;
            m_bLeaderView = m_bLeaderView ? 0 : 1;
        } else {
            m_iRightMode = 2;
        }
    } else if (!m_bKindView) {
        m_iRightMode = 0;
        m_bLeaderView = m_bLeaderView ? 0 : 1;
    } else {
        m_byLayoutChanged = 1;
        m_bLeaderView = m_bLeaderView ? 0 : 1;
    }
    // The leader view has no second grid. The arrangement is given up for good here, while
    // vCycleKindView keeps it for later.
    if (m_iDualMode != 0) {
        m_iDualMode = 0;
        vRemoveControl(&m_oSubKindGrid);
    }
    if (!m_bLeaderView) {
        m_byLayoutChanged = 1;
        vFocus(m_oClassGrid);
        vBlocks(m_oClassGrid, m_iClassBlocks);
        vRemoveControl(&m_oKindGrid);
        m_pKindData->m_byLeaderMode = 0;
    } else if (m_byLayoutChanged) {
        m_bKindView = 0;
        vAddControl(&m_oKindGrid);
        vBlocks(m_oKindGrid, m_iRightMode != 2 ? 1 : m_iKindBlocks);
        vSetCursor(m_oKindGrid, 0);
        vBlocks(m_oClassGrid, 1);
        vSetCursor(m_oClassGrid, iCursor(m_oClassGrid));
        m_pKindData->m_byLeaderMode = 1;
    } else {
        vBlocks(m_oKindGrid, m_iRightMode != 2 ? 1 : m_iKindBlocks);
    }
    vLayoutClassQuo();
    if (m_byLayoutChanged) vReloadKindGrids();
    m_byLayoutChanged = 0;
}

// Gives the navigator the grid's stocks and the one at the cursor, then returns iScreen so that
// the run ends with it. Without a row or a navigator it returns 0 and the screen stays open.
int32_t C_ClassQuo::iHandStockOn(int32_t iScreen) {
    const T_KindPane k = tFocusedPane();
    void* p = k.pData->pGetRow(iCursor(*k.pGrid));
    if (!p || !m_pShuttle) return 0;
    const T_KindQuoRow& row = *static_cast<T_KindQuoRow*>(p);
    // The navigator steps through the grid's rows in their shown order.
    std::vector<T_StockInfoKeys> v;
    for (int32_t i = 0; i < k.pData->iGetRowCount(); ++i)
        if (void* q = k.pData->pGetRow(i)) v.push_back(static_cast<T_KindQuoRow*>(q)->tKey);
    // The list goes in before the current stock is named, and an empty list leaves the navigator's
    // own in place.
    if (!v.empty()) m_pShuttle->iSetListKeys(v);
    m_pShuttle->iSetCurStock(row.tKey.wKind(), row.tKey.wCode());
    vHandOnPosition();
    vMarkReturnKind();
    // Read by iRunClassQuo on the way back, where it gives the focus to the stock grid again.
    m_pShuttle->rClassQuoReturn() = 1;
    return iScreen;
}

// The leader view hands on the cursor's position, the others none.
void C_ClassQuo::vHandOnPosition() {
    if (m_pShuttle) m_pShuttle->m_iCurStockIndex = m_bLeaderView ? iCursor(m_oKindGrid) : -1;
}

// The navigator comes back to a screen of the same kind of sectors.
void C_ClassQuo::vMarkReturnKind() {
    if (m_pShuttle) m_pShuttle->iClassQuoReturnKind() = m_iKind == kUserKind ? 2 : 1;
}

// Null when no stock grid has the focus. Callers take that as nothing to act on, so stock keys do
// nothing in the category grid.
const T_KindQuoRow* C_ClassQuo::pCursorStock() {
    if (!bStockFocused()) return nullptr;
    const T_KindPane k = tFocusedPane();
    return static_cast<const T_KindQuoRow*>(k.pData->pGetRow(iCursor(*k.pGrid)));
}

const T_KindQuoRow* C_ClassQuo::pGroupStock() {
    if (const T_KindQuoRow* p = pCursorStock()) return p;
    // The category grid has the focus: the stock at stock grid 1's cursor.
    if (!(m_bKindView || m_bLeaderView) || !m_pKindData) return nullptr;
    return static_cast<const T_KindQuoRow*>(m_pKindData->pGetRow(iCursor(m_oKindGrid)));
}

void C_ClassQuo::vEditNote(int32_t iNote) {
    // The row belongs to the focused pane's source, whose rows can be changed; the const comes
    // from pCursorStock alone. The note is edited in a copy, so leaving the dialog keeps the old
    // text.
    T_KindQuoRow* p = const_cast<T_KindQuoRow*>(pCursorStock());
    if (!p) return;
    std::string s;
    p->sGetNote(s, iNote);
    if (!rClassQuoDialogs().bEditText(s)) return;
    p->vSetNote(s, iNote);
    tFocusedPane().pGrid->vDraw();
}

// A running sort of either kind is switched off; with none running the automatic sort starts,
// highest values first. After a manual sort it therefore takes two calls to reach the automatic
// one.
void C_ClassQuo::vToggleSort() {
    if (bStockFocused()) {
        const T_KindPane k = tFocusedPane();
        k.pData->m_vSortIndex.clear();
        if (*k.pbySortOn) {
            *k.pbySortOn = 0;
            *k.psSortTitle = "名稱";
        } else if (*k.pbyAutoOn) {
            *k.pbyAutoOn = 0;
            *k.psSortTitle = "名稱";
        } else {
            *k.pbyAutoOn = 1;
            *k.pbyAscending = 0;
            *k.psSortTitle = *k.psAutoTitle;
        }
        k.pData->vSortByTitle(*k.psSortTitle, *k.pbySortOn, *k.pbyAscending);
        vSetPaneTitle(k);
        k.pGrid->vDraw();
        return;
    }
    // vSortClassRows changes nothing for 名稱, so emptying the index here is what brings the
    // unsorted order back.
    m_pClassData->m_aSortIndex.clear();
    if (m_byClassSortOn) {
        m_byClassSortOn = 0;
        m_sClassSortTitle = "名稱";
    } else if (m_byClassAutoOn) {
        m_byClassAutoOn = 0;
        m_sClassSortTitle = "名稱";
    } else {
        m_byClassAutoOn = 1;
        m_byClassAscending = 0;
        m_sClassSortTitle = m_sClassAutoTitle;
    }
    vSortClassRows(*m_pClassData, m_sClassSortTitle, m_byClassSortOn, m_byClassAscending);
    vSetClassTitleColumn();
    m_oClassGrid.vDraw();
    // The cursor keeps its position while the sectors move under it, so the stocks are loaded for
    // the sector that stands there now.
    vReloadKindGrids();
}

// Each item's Return text is the title iRunAutoSortMenu stores. The stock grids offer six fixed
// titles, which need not be among the shown columns, while the category grid offers its own
// columns.
std::string C_ClassQuo::sAutoSortMenu() {
    std::string s = "<Menu>    <Item Set='標題' BColor='暗灰'>     自 動 排 序 設 定    </Item>    <Item Set='分隔線' />";
    if (bStockFocused()) {
        static const char* const k[][2] = {{"總量", "    成  交  量    排  序    "}, {"漲幅", "    漲      幅    排  序    "},
                                           {"跌幅", "    跌      幅    排  序    "}, {"振幅", "    振      幅    排  序    "},
                                           {"量增率", "    量  增  率    排  序    "}, {"買賣氣", "    買  賣  氣    排  序    "}};
        for (const auto& i : k) {
            char sz[160];
            std::snprintf(sz, sizeof sz, "<Item Return='%s' \t\tHotKey=''>%s</Item>", i[0], i[1]);
            s += sz;
        }
    } else {
        // The titles come from the saved layout: escaped before they enter the markup.
        for (const T_GridColumn& c : *m_oClassGrid.pGetColumns()) {
            char sz[64];
            // The width 6 counts bytes, so in Big5 a two-character title gets two leading blanks
            // and a three-character one none. Just the visible text passes through sz and may be
            // cut there; the binding enters the markup whole.
            std::snprintf(sz, sizeof sz, "%6s", sMenuText(c.HeaderText).c_str());
            s += "<Item Return='" + sMenuText(c.DataBinding) + "'\tHotKey=''>     " + sz + "    排  序    </Item>";
        }
    }
    return s + "</Menu>";
}

// Starts an automatic sort with the highest values first. The sort title is set along with the
// automatic one because the sorts and timers read that title whichever kind of sort is on.
int32_t C_ClassQuo::iRunAutoSortMenu() {
    const std::string t = rClassQuoDialogs().sChooseItem(sAutoSortMenu());
    if (t.empty()) return 0;
    if (bStockFocused()) {
        const T_KindPane k = tFocusedPane();
        *k.pbySortOn = 0;
        *k.pbyAutoOn = 1;
        *k.pbyAscending = 0;
        *k.psAutoTitle = *k.psSortTitle = t;
        k.pData->m_vSortIndex.clear();
        k.pData->vSortByTitle(*k.psSortTitle, *k.pbySortOn, *k.pbyAscending);
        vSetPaneTitle(k);
        k.pGrid->vDraw();
        return 1;
    }
    m_byClassSortOn = 0;
    m_byClassAutoOn = 1;
    m_byClassAscending = 0;
    m_sClassAutoTitle = m_sClassSortTitle = t;
    m_pClassData->m_aSortIndex.clear();
    vSortClassRows(*m_pClassData, m_sClassSortTitle, m_byClassSortOn, m_byClassAscending);
    vSetClassTitleColumn();
    m_oClassGrid.vDraw();
    vReloadKindGrids();
    return 1;
}

std::string C_ClassQuo::sBuildClassQuoMenu() {
    const bool bStock = bStockFocused();
    const bool bDual = bIsDualView();
    // Bits that tie a menu row to a state of the screen; rows without one carry no condition.
    constexpr unsigned kStock = 1, kSector = 2, kDual = 4, kSingle = 8, kTwoKinds = 16, kLinked = 32, kUnlinked = 64;
    using R = N_Frame::T_HelpMenuRow;
    static const R kRows[] = {
        {"ESC", "ESC", "返回"},
        {"ENTER", "ENTER", "個股走勢圖", "\t", "\t", kStock},
        {"ENTER", "ENTER", "類股報價", "\t", "\t", kSector},
        {"F2", "F2", "大盤走勢"},
        {"F3", "F3/F4", "報價畫面"},
        {"F5", "F5", "九/十九大類股走勢"},
        {"F6", "F6", "大盤分時明細"},
        {"F7", "F7", "潮汐分析圖"},
        {"F8", "F8", "日線技術分析", "\t", "\t", kStock},
        {"F9", "F9", "分線技術分析", "\t", "\t", kStock},
        N_Frame::kHelpMenuSeparator,
        {"F10", "F10", "自設類股設定"},
        {"INS", "INS", "分類股及個股報價畫面"},
        {"C_Q", "C_Q", "分類股漲跌幅報價切換"},
        {"C_E", "C_E", "成分股/類股編碼明細", "\t", "\t", kDual},
        {"C_TAB", "C_TAB", "左右雙分類股切換", "\t", "\t", kTwoKinds},
        {"S_TAB", "S_TAB", "上下雙分類股切換", "\t", "\t", kTwoKinds},
        {"S_INS", "S_INS", "優先股報價切換"},
        {"TAB", "TAB", "全半報價畫面切換", "\t", "\t", kSingle},
        {"SPACE", "SPACE", "依選擇項目排序"},
        {"S", "S", "排序功能開關"},
        {"C_S", "C_S", "排序方式設定"},
        {"C_T", "C_T", "排序時間設定"},
        {"-", "-", "報價項目設定"},
        {"U", "U", "字型大小變換"},
        {"L", "L", "指數與新聞列切換"},
        {"C_N", "C_N", "即時新聞總覽"},
        {"HIDE_KEY_UPDATE", "", "更新時間設定"},
        {"HIDE_KEY_LF", "", "關閉分類股連動", "\t", "\t", kLinked},
        {"HIDE_KEY_L0", "", "開啟分類股連動", "\t", "\t", kUnlinked},
        N_Frame::kHelpMenuSeparator,
        {"PGUP", "PGUP", "向上翻頁"},
        {"PGDN", "PGDN", "向下翻頁"},
    };
    // One bit of each pair is set. With the focus on a stock in the single full-width view the sum
    // is 1 + 8 + 16 = 25, and linkage switched on adds 32, giving 57.
    unsigned uFlags = (bStock ? kStock : kSector) | (bDual ? kDual : kSingle);
    if (bStock && m_iRightMode == 2 && m_bKindView) uFlags |= kTwoKinds;
    if (bStock) uFlags |= *tFocusedPane().pbyLinkIn ? kLinked : kUnlinked;
    return N_Frame::sHelpMenuText(kRows, true, uFlags);
}

// Gathers the filters from the column settings and hands them to the sources. The rows change only
// with vApplyFilters, which the column key calls next and vOnTimers repeats.
void C_ClassQuo::vBuildKindFilters() {
    const std::pair<N_GUI::N_Controls::C_GridView*, C_KindQuoData*> panes[] = {{&m_oKindGrid, m_pKindData.get()},
                                                                              {&m_oSubKindGrid, m_pSubKindData.get()}};
    for (const auto& [pGrid, pData] : panes) {
        if (!pData) continue;
        std::vector<T_KindFilter> v;
        if (std::vector<T_GridColumn>* pColumns = pGrid->pGetColumns())
            for (T_GridColumn& c : *pColumns) {
                // One bound is enough, and so is a selection state without bounds. Columns with
                // none of the three do not filter.
                if (c.strMax.empty() && c.strMin.empty() && c.SelectState == 0) continue;
                // The bounds in order: a lower bound above the upper one changes place with it.
                if (!c.strMax.empty() && !c.strMin.empty() && std::atof(c.strMin.c_str()) > std::atof(c.strMax.c_str()))
                    std::swap(c.strMax, c.strMin);
                v.push_back(T_KindFilter{c.DataBinding, c.strMax, c.strMin, c.SelectState});
            }
        // Assigned even when empty, so removing the last bound in the dialog also ends the
        // filtering.
        pData->m_vFilters = v;
        // The grid frames the columns that filter while the selection switch is on.
        if (!v.empty())
            if (C_GridViewEntity* e = pGrid->m_pEntity.get()) e->m_tState.bSelectMode = g_tConfig.tSelectSwitch.bOn;
    }
}

// Reads m_iFontSize, which has to be brought up to date first, and covers hidden grids too, so
// they have the right size when they open.
void C_ClassQuo::vApplyGridOptions() {
    for (N_GUI::N_Controls::C_GridView* g : {&m_oClassGrid, &m_oKindGrid, &m_oSubKindGrid})
        if (C_GridViewEntity* e = g->m_pEntity.get()) {
            e->vSetAttribute("字型大小", m_iFontSize);
            e->vSetOption("顯示標題游標");
            e->vSetOption("顯示游標");
            e->vSetOption("欄位游標循環");
            e->vSetOption("游標頁循環");
        }
}

void C_ClassQuo::vDefaultKindColumns() { vDefaultKindColumns(m_oKindGrid); }
// Restores the columns alone. The leader width and style are members, and the caller resets them.
void C_ClassQuo::vDefaultKindColumns(N_GUI::N_Controls::C_GridView& g) {
    vSetColumns(g, kKindDefaults, std::size(kKindDefaults));
}
void C_ClassQuo::vDefaultClassColumns() { vSetColumns(m_oClassGrid, kClassDefaults, std::size(kClassDefaults)); }

// Each column turns into its partner and keeps its place, width and style. With both partners
// present they trade places; with one alone that column alternates between the two values. A
// second call restores the first state.
void C_ClassQuo::vSwapTvWallColumns() {
    for (T_GridColumn& c : *m_oKindGrid.pGetColumns()) {
        const char* p = c.DataBinding == "總量"   ? "現量"
                        : c.DataBinding == "現量" ? "總量"
                        : c.DataBinding == "最高" ? "最低"
                        : c.DataBinding == "最低" ? "最高"
                                                  : nullptr;
        if (p) c.vSet(p, p, c.WidthByAsciiNumber, c.HorizontalStyle);
    }
    if (m_oKindGrid.m_pEntity) m_oKindGrid.m_pEntity->bNeedLayout = 1;
}

// The entry for keys from the loop and for those the mouse stands in for. 0 keeps the screen open
// and a positive result ends the run, so the save here covers the keys that stay.
int32_t C_ClassQuo::iOnClassQuoKey(int32_t iCode) {
    const int32_t r = iHandleKey(iCode);
    // The setting keys save at once; a key that leaves saves with the run's end.
    static const int32_t kSaving[] = {KEY_TAB, KEY_SPACE, '-', 'L', 'S', 'U', 595, 596, 60936, KEY_INS, 397, 265, 521};
    if (r == 0)
        for (int32_t k : kSaving)
            if (k == iCode) vSaveClassQuoSettings();
    return r;
}

// The keys that leave for another screen, or hand the cursor stock to one.
int32_t C_ClassQuo::iOnScreenKey(int32_t iCode) {
    I_ClassQuoDialogs& dlg = rClassQuoDialogs();
    switch (iCode) {
    case KEY_ESC:
        vSetCursor(m_oClassGrid, 0);
        return kScreenQuoteMain;
    case KEY_F3: case KEY_F4: return kScreenQuoteMain;  // F3, F4
    case KEY_F2: return SCREEN_MARKET_TREND;                          // F2
    case KEY_F5: return SCREEN_SECTOR_TREND;                          // F5
    case KEY_F6: return SCREEN_MARKET_DETAIL;                          // F6
    case KEY_F7: return SCREEN_WAVE_ANALYSIS;                          // F7
    // Without a stock the key counts as taken: 0 is returned and not kKeyNotTaken, so the other
    // handlers do not see it.
    case KEY_F8: return pCursorStock() ? iHandStockOn(172) : 0;   // F8
    case KEY_F9: return pCursorStock() ? iHandStockOn(173) : 0;   // F9
    case KEY_F10: {                                                // F10: the user's sectors
        // A renamed sector is announced too, to this screen's own listener as well.
        std::string m;
        const int32_t g = dlg.iChooseUserGroup(m);
        if (g >= 0) {
            // Set before the editor runs, so that the screen comes back with the user's sectors
            // even if it was showing the market's.
            if (m_pShuttle) m_pShuttle->iClassQuoReturnKind() = 2;
            // A result of 1 adds the group number after a comma, which makes the message one that
            // rebuilds listening screens: the name ABC and group 4 give "ABC,4". Without a name a
            // blank stands in its place.
            if (dlg.iRunUserKindEditor(m_pShuttle, g) == 1) {
                if (m.empty()) m = " ";
                m += "," + std::to_string(g);
            }
        }
        if (!m.empty()) vSendUserKindReload(m);
        m_pKindData->vSetDataDay();
        return g >= 0 ? SCREEN_SECTOR_QUOTES : 0;
    }
    case KEY_CTRL | 'Q': return m_iKind;   // C_Q: the other kind of sectors
    case KEY_ENTER:
        if (bStockFocused()) return iHandStockOn(145);
        return iOpenClassInQuote();
    case KEY_F11: {   // F11: the stock's documents
        // iHandStockOn is called here to set the navigator's stock for the viewer. Its result just
        // tells whether that worked; the run ends with the sector screen's own code, not with 145.
        if (!pCursorStock() || !iHandStockOn(145)) return 0;
        N_Frame::bRunStockDocViewer(0);
        return SCREEN_SECTOR_QUOTES;
    }
    case KEY_ALT | KEY_F7:   // A_F7
        if (m_pShuttle) {
            vMarkReturnKind();
            m_pShuttle->rClassQuoReturn() = 1;
        }
        return SCREEN_INTERNATIONAL_INDICES;
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that move the focus between the grids, and the grids' cursor keys.
int32_t C_ClassQuo::iOnFocusKey(int32_t iCode) {
    const bool bView = m_bKindView || m_bLeaderView;
    switch (iCode) {
    // Does four things by view: in the dual view it switches between the stock grids, side by side
    // it switches between category and stock grid, and where a single grid fills the screen it
    // changes that grid between one and two blocks.
    case KEY_TAB:
        if (bIsDualView()) {
            // Between the two stock grids.
            if (bSubFocused()) {
                m_iDualMode == 2 ? vFrameLeftPane() : vFrameTopPane();
                vFocus(m_oKindGrid);
            } else {
                m_iDualMode == 2 ? vFrameRightPane() : vFrameBottomPane();
                vFocus(m_oSubKindGrid);
            }
        } else if (bView && m_iRightMode == 1) {
            if (bKindFocused()) {
                vFocus(m_oClassGrid);
                vFrameLeftPane();
            } else {
                vFocus(m_oKindGrid);
                vFrameRightPane();
            }
        } else if (!bView) {
            m_iClassBlocks = m_iClassBlocks == 1 ? 2 : 1;
            vBlocks(m_oClassGrid, m_iClassBlocks);
            m_oClassGrid.vDraw();
        } else if (bKindFocused()) {
            m_iKindBlocks = m_iKindBlocks == 1 ? 2 : 1;
            vBlocks(m_oKindGrid, m_iKindBlocks);
            m_oKindGrid.vDraw();
        }
        return 0;
    case KEY_LEFT:
        if (bIsDualView()) {
            m_iDualMode == 1 ? vFrameTopPane() : vFrameLeftPane();
            vFocus(m_oKindGrid);
        } else if (bView && m_iRightMode == 1) {
            vFrameLeftPane();
            vFocus(m_oClassGrid);
        }
        return 0;
    case KEY_RIGHT:
        if (bIsDualView()) {
            m_iDualMode == 1 ? vFrameBottomPane() : vFrameRightPane();
            vFocus(m_oSubKindGrid);
        } else if (bView && m_iRightMode == 1) {
            vFrameRightPane();
            vFocus(m_oKindGrid);
            // Entering the stock grid announces the stock at its cursor, just as moving that
            // cursor does.
            vBroadcastStock();
        }
        return 0;
    // The loop offers a key to the controls before it comes here, so the cursor has moved by now
    // and what follows from it is left to do: load or announce the sector, or announce the stock.
    case KEY_PGUP: case KEY_PGDN: case KEY_END: case KEY_HOME: case KEY_UP: case KEY_DOWN:
    case KEY_SHIFT | KEY_UP: case KEY_SHIFT | KEY_DOWN: case KEY_CTRL | KEY_END: case KEY_CTRL | KEY_HOME:
        if (m_pFocus == &m_oClassGrid) {
            m_oClassGrid.vDraw();
            m_bKindView ? vReloadKindGrids() : vBroadcastClass();
        } else if (bStockFocused()) {
            vBroadcastStock();
        }
        return 0;
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that change what the grids show and how they are laid out.
int32_t C_ClassQuo::iOnLayoutKey(int32_t iCode) {
    I_ClassQuoDialogs& dlg = rClassQuoDialogs();
    switch (iCode) {
    case KEY_INS: vCycleKindView(); return 0;
    case KEY_SHIFT | KEY_INS: vCycleLeaderView(); return 0;   // S_INS
    case KEY_SHIFT | KEY_TAB: vToggleDualView(1); return 0;   // S_TAB: top and bottom
    case KEY_CTRL | KEY_TAB: vToggleDualView(2); return 0;   // C_TAB: side by side
    case KEY_CTRL | 'E': {                               // C_E: a sector for the focused grid of the dual view
        if (!bIsDualView()) return 0;
        int32_t iRow = 0;
        const int32_t r = dlg.iChooseSector(iRow);
        // Results 301 to 400 are user groups, so 305 means group 4. Other non-zero results are
        // market sectors, whose number arrives in iRow. The link methods ignore a sector of the
        // kind this screen does not show.
        if (r >= 301 && r <= 400) vLinkUserClass(r - 301);
        else if (r != 0) vLinkSystemClass(iRow);
        // The reload has used the flag by now. Left on, it would send the next vReloadKindGrids
        // down the linked path and the category cursor would no longer choose the stocks.
        m_bLinked = 0;
        return 0;
    }
    case 'L':
        // Runs through the modes in the order 1, 4, 5, 3 and back to 1; an unlisted value goes to
        // 5.
        m_iLowerLine = m_iLowerLine == 1 ? 4 : m_iLowerLine == 3 ? 1 : m_iLowerLine == 5 ? 3 : 5;
        m_oFrame.m_iMode = m_iLowerLine;
        // The new strips change m_iFrameTop, so the frame is laid out before the panes that end
        // above it.
        m_oFrame.vLayout();
        vLayoutClassQuo();
        m_oFrame.bUpdate(1);
        return 0;
    case 'U':
        if (!dlg.bChangeFontSize()) return 0;
        m_iFontSize = iGetFontSize();
        vApplyGridOptions();
        vLayoutClassQuo();
        return 0;
    case KEY_REDRAW: vLayoutClassQuo(); return 0;      // VK_REDRAW_KIV
    default: break;
    }
    return kKeyNotTaken;
}

// The columns and the sorting of the focused grid.
int32_t C_ClassQuo::iOnColumnKey(int32_t iCode) {
    I_ClassQuoDialogs& dlg = rClassQuoDialogs();
    switch (iCode) {
    case KEY_SPACE: {
        // The column under the focused grid's column cursor; its automatic sort goes off.
        const bool bStock = bStockFocused();
        N_GUI::N_Controls::C_GridView& g = bStock ? *tFocusedPane().pGrid : m_oClassGrid;
        C_GridViewEntity* e = g.m_pEntity.get();
        const T_GridColumn* c = e ? e->pHeaderColumn(e->m_tState.iColumnCursor) : nullptr;
        if (!c) return 0;
        if (bStock) vSortKindByTitle(c->DataBinding, bSubFocused());
        else vSortClassByTitle(c->DataBinding);
        return 0;
    }
    case '-': {
        const bool bStock = bStockFocused();
        const T_KindPane k = tFocusedPane();
        N_GUI::N_Controls::C_GridView& g = bStock ? *k.pGrid : m_oClassGrid;
        const int32_t r = dlg.iRunColumnDialog(g, bStock ? static_cast<N_GUI::N_Controls::C_GridView::I_Data&>(*k.pData)
                                                         : *m_pClassData,
                                               bStock && g_tConfig.tSelectSwitch.bOn);
        // The dialog's results as used here: 1 changes nothing, 0 keeps the edited columns, 2
        // restores the program's defaults, and 3 loads the user's default layout.
        if (r == 1) return 0;
        if (bStock) {
            if (r == 0) {
                // The dialog's new width and style are copied into the members, since
                // vSetPaneTitle builds the leader column anew and would otherwise bring the old
                // ones back.
                if (const T_GridColumn* l = pLeader(g)) {
                    m_iNameColumnWidth = l->WidthByAsciiNumber;
                    m_iNameColumnStyle = l->HorizontalStyle;
                }
                vApplyGridOptions();
            } else if (r == 2) {
                m_iNameColumnWidth = kDefaultNameWidth;
                m_iNameColumnStyle = 0;
                vDefaultKindColumns(g);
            } else if (r == 3) {
                vLoadClassQuoSettings(true);
                vApplyGridOptions();
            }
            // The columns may be fewer or in another order now, so the grid's cursor state starts
            // over before the draw.
            g.pResetCursorState();
            vSetPaneTitle(k);
            // The bounds may have been edited too: the filters are collected from the new columns
            // first and then applied to the rows.
            vBuildKindFilters();
            k.pData->vApplyFilters();
        } else {
            if (r == 0) {
                if (const T_GridColumn* l = pLeader(g)) {
                    m_iClassColumnWidth = l->WidthByAsciiNumber;
                    m_iClassColumnStyle = l->HorizontalStyle;
                }
            } else {
                if (r == 2) {
                    m_iClassColumnWidth = kDefaultClassWidth;
                    m_iClassColumnStyle = 0;
                }
                // The user default: the stock grids take it, the category grid its defaults.
                if (r == 3) vLoadClassQuoSettings(true);
                // Comes after the user default is loaded, so the category grid ends up with its
                // standard columns in either case.
                vDefaultClassColumns();
            }
            g.pResetCursorState();
            vSetClassTitleColumn();
        }
        g.vDraw();
        return 0;
    }
    case 'S': vToggleSort(); return 0;
    case KEY_CTRL | 'S': iRunAutoSortMenu(); return 0;   // C_S
    case KEY_CTRL | 'T': {                               // C_T: the focused grid's sort period
        const bool bStock = bStockFocused();
        const T_KindPane k = tFocusedPane();
        // A reference to the focused grid's own period, so the new value lands there directly. It
        // is kept in milliseconds and shown in seconds, 30000 as 30. vOnTimers skips the timed
        // sort for values below 1.
        int32_t& iPeriod = bStock ? *k.piPeriod : m_iClassSortPeriod;
        int32_t ms = 0;
        if (dlg.bAskPeriod(0, iPeriod / 1000, ms)) {
            iPeriod = ms;
            (bStock ? *k.pTimer : m_tClassSort).vRestart(N_Platform::dwGetTickCount(), static_cast<uint32_t>(iPeriod));
        }
        return 0;
    }
    case 60936: {   // HIDE_KEY_UPDATE: the refresh period of the category grid
        int32_t ms = 0;
        // Works with the focus on the category grid alone. The new period counts from now, so the
        // next refresh comes one full period later.
        if (m_pFocus == &m_oClassGrid && dlg.bAskPeriod(1, static_cast<int32_t>(m_dwRefreshPeriod / 1000), ms)) {
            m_dwRefreshPeriod = static_cast<uint32_t>(ms);
            m_tRefresh.vRestart(N_Platform::dwGetTickCount(), m_dwRefreshPeriod);
        }
        return 0;
    }
    default: break;
    }
    return kKeyNotTaken;
}

// The notes, the links, the menu, the web pages, the news and the user groups.
int32_t C_ClassQuo::iOnServiceKey(int32_t iCode) {
    I_ClassQuoDialogs& dlg = rClassQuoDialogs();
    switch (iCode) {
    case 'E': case 'F': case 'H': case 'I': case 'J': case 'K':
    case 'e': case 'f': case 'h': case 'i': case 'j': case 'k': {
        static const char kNotes[] = "EFHIJK";
        const char c = static_cast<char>(iCode >= 'a' ? iCode - 32 : iCode);
        // The place in the list plus one is the note's number, small letters being made capital
        // first: 'F' gives 2 and 'k' gives 6. The case labels above hold just these letters, so
        // the search finds its letter.
        vEditNote(static_cast<int32_t>(std::strchr(kNotes, c) - kNotes) + 1);
        return 0;
    }
    // Each stock grid has its own switch, which iCheckChannels looks at while that grid has the
    // focus.
    case 50543: if (bStockFocused()) *tFocusedPane().pbyLinkIn = 0; return 0;   // HIDE_KEY_LF
    case 50544: if (bStockFocused()) *tFocusedPane().pbyLinkIn = 1; return 0;   // HIDE_KEY_L0
    case KEY_F1:
        // The chosen row's key is posted and comes back through the loop, so a menu choice takes
        // the same path as the key itself.
        if (const int32_t k = dlg.iPopMenuKey(sBuildClassQuoMenu(), 2)) bPostKey(k, 0);
        return 0;
    case KEY_SHIFT | KEY_F11: dlg.vOpenWebPage("基本分析"); return 0;              // S_F11
    case KEY_CTRL | 'I': N_Frame::bRunServiceKey(iCode); return 0;   // C_I
    case KEY_CTRL | 'N':                                          // C_N
        N_Frame::bRunServiceKey(iCode);
        vLayoutClassQuo();
        return 0;
    case KEY_ALT | KEY_F10:   // A_F10: the stock at the stock cursor to a group the user picks
        if (const T_KindQuoRow* p = pGroupStock()) dlg.vAddToUserGroup(p->tKey, -1);
        return 0;
    case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(iCode); return 0;   // CA_F10
    default: break;
    }
    return kKeyNotTaken;
}

// The first handler that does not answer kKeyNotTaken decides, even with 0. A key listed in two
// handlers would therefore reach the earlier one alone, and the checks below see what all five
// have passed up.
int32_t C_ClassQuo::iHandleKey(int32_t iCode) {
    for (const auto pfn : {&C_ClassQuo::iOnScreenKey, &C_ClassQuo::iOnFocusKey, &C_ClassQuo::iOnLayoutKey, &C_ClassQuo::iOnColumnKey, &C_ClassQuo::iOnServiceKey})
        if (const int32_t r = (this->*pfn)(iCode); r != kKeyNotTaken) return r;
    I_ClassQuoDialogs& dlg = rClassQuoDialogs();
    if (iCode >= 50576 && iCode <= 50585) {   // HIDE_KEY_A_F10_SELF1..10
        // The codes run from 50576 to 50585, which gives group numbers 0 to 9.
        if (const T_KindQuoRow* p = pGroupStock()) dlg.vAddToUserGroup(p->tKey, iCode - 50576);
        return 0;
    }
    // In the dual view a typed sector code puts that sector into the focused
    // stock grid: a user sector number, or a market sector's category code.
    if (bIsDualView() && m_pShuttle && ((iCode >= '0' && iCode <= '9') || iCode == '.')) {
        C_ShuttleKeyinNavigator nav(*m_pShuttle);
        N_Frame::C_KeyinID box;
        T_StockInfoKeys tFound;
        int32_t iLength = 0;
        const int32_t r = N_Frame::iKeyInCommodity(box, iCode, &nav, tFound, iLength, T_StockInfoKeys());
        // The same ranges as in the C_E dialog, but for a market sector the number comes from the
        // navigator's active list and not from a result value.
        if (r >= 301 && r <= 400) vLinkUserClass(r - 301);
        else if (r == -2 || r == -3) vLinkSystemClass(m_pShuttle->rActive().iListKindCode());
        m_bLinked = 0;
        return 0;
    }
    // Any other key, and the idle pass: the layout scenarios, the TV wall.
    if (iCode != 0 && N_Frame::bSwitchLayoutScenario(iCode)) return SCREEN_LAYOUT_RELOAD;
    // Swaps the columns of stock grid 1 alone. The timer starts again after the draw, so the next
    // change is a full interval away.
    if (g_tConfig.bTvWall && m_tTvWall.bElapsed(N_Platform::dwGetTickCount())) {
        vSetKindTitleColumn();
        vSwapTvWallColumns();
        m_oKindGrid.vDraw();
        m_tTvWall.vRestart(N_Platform::dwGetTickCount(), static_cast<uint32_t>(g_tConfig.iTvWallRefreshTime) * 1000u);
    }
    return 0;
}

// Mouse actions are turned into the keys that do the same, so their saving and results follow one
// path.
int32_t C_ClassQuo::iOnClassQuoMouse(int32_t iCode, int32_t x, int32_t y) {
    switch (iCode) {
    case MOUSE_WHEEL_UP: return iOnClassQuoKey(KEY_PGUP);
    case MOUSE_WHEEL_DOWN: return iOnClassQuoKey(KEY_PGDN);
    case MOUSE_LBUTTON_DOWN:
        // The controls have had the click before this, so the grid's cursor stands on the clicked
        // row when its sector or stock is loaded or announced.
        if (m_pFocus == &m_oClassGrid && m_oClassGrid.bHitTest(x, y)) {
            m_bKindView ? vReloadKindGrids() : vBroadcastClass();
        } else if (bStockFocused() && tFocusedPane().pGrid->bHitTest(x, y)) {
            vBroadcastStock();
        }
        return 0;
    case MOUSE_LBUTTON_DBLCLK: {
        // The frame is asked first. A positive code other than 153 ends the run as the result, 153
        // and 0 become keys, and a negative one goes on to the grids.
        const int h = m_oFrame.iHitTest(x, y);
        if (h == 153) return iOnClassQuoKey(1174);
        if (h > 0) return h;
        if (h == 0) return iOnClassQuoKey(590);
        // A header does nothing; a row opens.
        if (m_oClassGrid.bHitTest(x, y) && m_oClassGrid.iHitTest(x, y) == 1) return 0;
        N_GUI::N_Controls::C_GridView& g = *tFocusedPane().pGrid;
        if (bStockFocused() && g.bHitTest(x, y) && g.iHitTest(x, y) == 1) return 0;
        const bool bKindShown = ((m_bKindView || m_bLeaderView) && m_oKindGrid.bHitTest(x, y)) ||
                                (bIsDualView() && m_oSubKindGrid.bHitTest(x, y));
        // Acts like ENTER, which works on the focused grid, so either a stock or a sector opens.
        if (m_oClassGrid.bHitTest(x, y) || bKindShown) return iOnClassQuoKey(KEY_ENTER);
        return 0;
    }
    case MOUSE_RBUTTON_DOWN:
        if (const int32_t k = rClassQuoDialogs().iPopMenuKey(sBuildClassQuoMenu(), 1)) bPostKey(k, 0);
        return 0;
    default: return 0;
    }
}

// Writes to the log alone. Sectors without volume are left out of the second number.
void C_ClassQuo::vTraceRows() {
    int32_t iTraded = 0, iVolume = 0;
    for (const T_ClassQuoRow& r : m_pClassData->m_aRows)
        if (r.volume != 0) {
            ++iTraded;
            iVolume += r.volume;
        }
    iBugOut(0, "[C_ClassQuoMain]類股[%d]列 有量[%d]列 總量[%d]", m_pClassData->iGetRowCount(), iTraded, iVolume);
}

namespace {

// The shown cells of a grid as text (tab-separated, compact digits after a
// point, the leader column first), written whole under another name and
// renamed.
void vDumpGridCells(N_GUI::N_Controls::C_GridView& g, N_GUI::N_Controls::C_GridView::I_Data& d,
                    const std::string& sPath) {
    // A reader of sPath finds the last complete file while this one is being written, as the name
    // changes after the file is closed.
    const std::string sTemp = sPath + ".tmp";
    std::FILE* f = std::fopen(sTemp.c_str(), "wb");
    if (!f) return;
    std::vector<std::string> vNames;
    // The items of the cells on the screen: the grid refreshes only those.
    std::set<const N_GUI::N_Controls::C_GridView::I_Item*> sShown;
    // The columns are read, not taken for change: pGetColumns would mark the
    // grid for a new layout, and a grid waiting for one refreshes no cell.
    if (const C_GridViewEntity* e = g.m_pEntity.get()) {
        vNames.push_back(e->m_tLeaderColumn.DataBinding);
        for (const T_GridColumn& c : e->m_tState.vColumns) vNames.push_back(c.DataBinding);
        for (const N_GUI::N_Controls::T_GridBlock& b : e->m_tCursor.vBlocks)
            for (const N_GUI::N_Controls::T_GridRowStrip& r : b.vRows)
                for (const N_GUI::N_Controls::T_GridCell& c : r.vCells)
                    if (c.pColumn) sShown.insert(static_cast<const N_GUI::N_Controls::C_GridView::I_Item*>(c.pColumn->pItem));
    }
    for (const std::string& s : vNames) std::fprintf(f, "%s\t", s.c_str());
    std::fputc('\n', f);
    // At most 40 rows, taken from the top in display order and not from the page on the screen.
    const int32_t iRows = std::min<int32_t>(d.iGetRowCount(), 40);
    for (int32_t i = 0; i < iRows; ++i) {
        void* pRow = d.pGetRow(i);
        if (!pRow) continue;
        for (const std::string& s : vNames) {
            N_GUI::N_Controls::T_CellInfo cell;
            N_GUI::N_Controls::C_GridView::I_Item* p = d.pFindItem(s);
            // A stock-grid column off the screen: its value now, without making
            // a cached cell that the grid would never refresh.
            auto* pKind = dynamic_cast<C_KindQuoData::C_Field_Base*>(p);
            // For an unknown title p is null, the cast gives null too and the cell stays empty.
            // Its tab is still written, so the columns stay in line with the header.
            if (pKind && !sShown.count(p)) pKind->vFreshCellInfo(*static_cast<T_KindQuoRow*>(pRow), cell);
            else if (p) p->vGetCellInfo(pRow, &cell, false);
            bool bCompact = false;
            for (char ch : cell.strData) {
                // The bytes 0x10 to 0x19 are compact digits; adding 0x20 makes them '0' to '9'.
                // The point is written once, before the first of a run: '1', '2', 0x13, 0x14 comes
                // out as 12.34.
                const bool b = ch >= 0x10 && ch <= 0x19;
                if (b && !bCompact) std::fputc('.', f);
                bCompact = b;
                std::fputc(b ? ch + 0x20 : ch, f);
            }
            std::fputc('\t', f);
        }
        std::fputc('\n', f);
    }
    std::fclose(f);
    std::rename(sTemp.c_str(), sPath.c_str());
}

}  // namespace

// Called on each pass of the loop. The category grid is served first, because the stock views
// depend on its order; the rest applies to an open stock view alone.
void C_ClassQuo::vOnTimers() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // TWQUOTE_CELL_DUMP: the stock grid's shown cells as text, once a second.
    static const char* const pszDump = std::getenv("TWQUOTE_CELL_DUMP");
    if (pszDump && *pszDump && (m_bKindView || m_bLeaderView) && dwNow - m_dwCellDump >= 1000) {
        m_dwCellDump = dwNow;
        vDumpGridCells(m_oKindGrid, *m_pKindData, std::string(pszDump) + ".kind");
    }
    if (pszDump && *pszDump && dwNow - m_dwClassCellDump >= 1000) {
        m_dwClassCellDump = dwNow;
        vDumpGridCells(m_oClassGrid, *m_pClassData, std::string(pszDump) + ".class");
    }
    if (m_tRefresh.bElapsed(dwNow)) {
        // Entered before the name table was read: the sectors are listed once it is.
        if (m_pClassData->iGetRowCount() == 0) {
            // The same order as in iRunClassQuo: the rows first, then the saved day high and low.
            m_pClassData->vLoadClassRows();
            m_pClassData->vReadClassHighLow();
        }
        m_pClassData->vRefreshClassRows();
        m_tRefresh.vRestart(dwNow, m_dwRefreshPeriod);
        m_pClassData->vResetHighLowIfIdle();
        vTraceRows();
        m_oClassGrid.vDraw();
    }
    // Manual sorts are repeated as well, since the values go on changing after the key. The title
    // and direction stay as they were chosen.
    if ((m_byClassSortOn || m_byClassAutoOn) && m_iClassSortPeriod >= 1 && m_tClassSort.bElapsed(dwNow)) {
        vSortClassRows(*m_pClassData, m_sClassSortTitle, m_byClassSortOn, m_byClassAscending);
        m_oClassGrid.vDraw();
        m_tClassSort.vRestart(dwNow, static_cast<uint32_t>(m_iClassSortPeriod));
        // The first timed sort may put another sector under the cursor than the one loaded at the
        // start, so the stocks are loaded again once. In the leader view this happens after each
        // timed sort.
        if (m_bFirstPass || m_bLeaderView) {
            vReloadKindGrids();
            m_bFirstPass = 0;
        }
    }
    if (!m_bKindView && !m_bLeaderView) return;
    // A stock grid whose columns or title changed after its last draw waits
    // for a layout and refreshes no cell until it has one: it is drawn anew.
    for (N_GUI::N_Controls::C_GridView* g : {&m_oKindGrid, &m_oSubKindGrid}) {
        if (g == &m_oSubKindGrid && !bIsDualView()) continue;
        if (g->m_pEntity && g->m_pEntity->bNeedLayout) g->vDraw();
    }
    const T_CountSwitch& sel = g_tConfig.tSelectSwitch;
    // Repeated because the values that the bounds are checked against keep moving. iCount is in
    // seconds.
    if (sel.bOn && sel.iCount > 0 && m_tFilter.bElapsed(dwNow)) {
        m_tFilter.vRestart(dwNow, static_cast<uint32_t>(sel.iCount) * 1000u);
        m_pKindData->vApplyFilters();
        if (bIsDualView()) m_pSubKindData->vApplyFilters();
    }
    // Done here once because iRunClassQuo gives the focus to the category grid while it sets the
    // screen up.
    if (m_bRestoreFocus) {
        vFocus(m_oKindGrid);
        m_bRestoreFocus = 0;
    }
    // Just the rows are ordered again; the header already shows this title. The two stock grids
    // run on separate timers and periods.
    if ((m_byKindSortOn || m_byKindAutoOn) && m_iKindSortPeriod >= 1 && m_tKindSort.bElapsed(dwNow)) {
        m_pKindData->vSortByTitle(m_sKindSortTitle, m_byKindSortOn, m_byKindAscending);
        m_oKindGrid.vDraw();
        m_tKindSort.vRestart(dwNow, static_cast<uint32_t>(m_iKindSortPeriod));
        m_bFirstPass = 0;
    }
    if (bIsDualView() && (m_bySubKindSortOn || m_bySubKindAutoOn) && m_iSubKindSortPeriod >= 1 &&
        m_tSubKindSort.bElapsed(dwNow)) {
        m_pSubKindData->vSortByTitle(m_sSubKindSortTitle, m_bySubKindSortOn, m_bySubKindAscending);
        m_oSubKindGrid.vDraw();
        m_tSubKindSort.vRestart(dwNow, static_cast<uint32_t>(m_iSubKindSortPeriod));
        m_bFirstPass = 0;
    }
}

// Tells other screens which sector the cursor is on, if the configuration allows it. A position
// without a sector sends nothing.
void C_ClassQuo::vBroadcastClass() {
    if (!g_tConfig.bKindQuoControl) return;
    const int32_t iSector = iCursorSector();
    if (iSector < 0) return;
    char sz[64];
    // The receiver asks for three fields, the second naming the kind of sector and the third in
    // digits: sector 12 of the market gives "報價畫面,USER_STOCK_KIND,12".
    std::snprintf(sz, sizeof sz, m_iKind == kUserKind ? "報價畫面,USER_STOCK_KINDSELF,%d" : "報價畫面,USER_STOCK_KIND,%d",
                  static_cast<int>(iSector));
    N_System::N_Channel::C_Channel out;
    out.iOpenBroadcaster(kKindLinkChannel);
    out.iSend(sz, static_cast<int>(std::strlen(sz)) + 1);
    out.vClose();
}

void C_ClassQuo::vBroadcastStock() {
    if (!g_tConfig.bQuoControl) return;
    const T_KindPane k = tFocusedPane();
    const void* p = k.pData->pGetRow(iCursor(*k.pGrid));
    if (!p) return;
    // The row holds the stock's key, which goes out through the quote screen's own linkage and not
    // through the sector channel.
    C_Quote_Main::vSendLinkage(static_cast<const T_KindQuoRow*>(p)->tKey);
}

void C_ClassQuo::vLinkClass(int32_t iSector) {
    m_iKind == kUserKind ? vLinkUserClass(iSector) : vLinkSystemClass(iSector);
}

void C_ClassQuo::vLinkSystemClass(int32_t iSector) {
    // Needs a market screen with the focus in a stock grid, as the linked sector goes into the
    // focused one.
    if (m_iKind == kUserKind || !(bKindFocused() || bSubFocused())) return;
    C_SystemKindQuoData& d = *tFocusedPane().pData;
    // A sector that is already shown ends here, so a repeated message causes no reload and leaves
    // the cursor alone.
    if (d.bIsShownSector(iSector)) return;
    // Only a sector the category grid lists.
    const std::vector<int32_t>& a = m_pClassData->m_aSectors;
    if (std::find(a.begin(), a.end(), iSector) == a.end()) return;
    // The number is stored and the flag set before the reload, which then loads by number and not
    // by the category cursor. The callers clear m_bLinked afterwards.
    d.m_iSectorId = iSector;
    m_bLinked = 1;
    vReloadKindGrids();
    iBugOut(0, "[C_ClassQuoMain]連動類股[%d]成分股[%d]檔", iSector, d.iGetRowCount());
}

void C_ClassQuo::vLinkUserClass(int32_t iGroup) {
    if (m_iKind != kUserKind || !(bKindFocused() || bSubFocused())) return;
    // The check above makes this cast valid: for user sectors pKindSource creates a
    // C_UserKindQuoData.
    C_UserKindQuoData* p = static_cast<C_UserKindQuoData*>(tFocusedPane().pData);
    const std::vector<int32_t>& a = m_pClassData->m_aSectors;
    if (iGroup == p->m_iGroup || std::find(a.begin(), a.end(), iGroup) == a.end()) return;
    p->m_iGroup = iGroup;
    m_bLinked = 1;
    vReloadKindGrids();
    iBugOut(0, "[C_ClassQuoMain]連動自設類股[%d]成分股[%d]檔", iGroup, p->iGetRowCount());
}

// Empties the channels in turn. 0 means go on; a positive result ends the run, and messages behind
// the one that caused it are then left unread by this screen.
int32_t C_ClassQuo::iCheckChannels() {
    while (m_oKernelReload.bHasMessage()) {
        const std::string sText = sFront(m_oKernelReload);
        // Taken off before the text is looked at, so a message that matches nothing cannot hold
        // the loop up.
        m_oKernelReload.vPopFront();
        // Single-byte letters fold only: a trail byte such as the 0x57 of "灣" stays.
        for (const char* p : kKernelReloads)
            if (N_Platform::bBig5EqualNoCase(sText, p)) return m_iKind == kUserKind ? 2 : 1;
    }
    while (m_oUserReload.bHasMessage()) {
        const std::string sText = sFront(m_oUserReload);
        m_oUserReload.vPopFront();
        // The market screen empties this channel as well but ignores what it says.
        if (m_iKind != kUserKind) continue;
        // One comma means that a group's contents changed, and the screen is entered again with
        // the user's sectors. Other texts concern names, so reading those and a new layout are
        // enough.
        if (std::count(sText.begin(), sText.end(), ',') == 1) {
            if (m_pShuttle) m_pShuttle->iClassQuoReturnKind() = 2;
            return SCREEN_SECTOR_QUOTES;
        }
        m_pClassData->vReloadClassNames();
        vLayoutClassQuo();
    }
    while (m_oKindLink.bHasMessage()) {
        const std::vector<std::string> f = vSplit(sFront(m_oKindLink));
        m_oKindLink.vPopFront();
        int32_t n = 0;
        const bool bIn = (m_byKindLinkIn && bKindFocused()) || (m_bySubKindLinkIn && bSubFocused());
        // Accepted in the full-width view of a sector's stocks, when the focused grid has its
        // linkage on, the message has three fields and its kind is this screen's. The first field
        // is not looked at.
        if (bIn && !m_bLeaderView && m_iRightMode == 2 && f.size() == 3 && bStrictNumber(f[2], n) &&
            f[1] == (m_iKind == kUserKind ? "USER_STOCK_KINDSELF" : "USER_STOCK_KIND"))
            vLinkClass(n);
        m_bLinked = 0;
    }
    return 0;
}

// Enters with the settings already loaded by bInitClassQuo, prepares rows, panes and timers, and
// then loops until a result is positive. The settings are saved on each way out of the loop.
int32_t C_ClassQuo::iRunClassQuo() {
    // Back from a screen this one handed a stock to: the stock grid gets the focus again.
    const bool bBack = m_pShuttle && (m_pShuttle->iClassQuoReturnKind() != 0 || m_pShuttle->rClassQuoReturn() != 0);
    m_bRestoreFocus = (m_bKindView || m_bLeaderView) && m_pShuttle && m_pShuttle->rClassQuoReturn() ? 1 : 0;
    // The return marks are spent.
    if (m_pShuttle) {
        // Cleared after both marks have been read above, so the next entry does not pass for a
        // return unless a key sets them again.
        m_pShuttle->iClassQuoReturnKind() = 0;
        m_pShuttle->rClassQuoReturn() = 0;
    }
    m_pClassData->vLoadClassRows();
    // A manual sort is applied at once; an automatic one waits for its timer in vOnTimers.
    if (m_byClassSortOn) vSortClassRows(*m_pClassData, m_sClassSortTitle, m_byClassSortOn, m_byClassAscending);
    // A fresh entry begins at the first sector, while a return leaves the cursor where it is.
    if (!bBack) vSetCursor(m_oClassGrid, 0);
    // Has to be set before vLoadKindRows runs below, so that the source loads its rows for the
    // leader view.
    if (m_bLeaderView) m_pKindData->m_byLeaderMode = 1;
    m_pClassData->vReadClassHighLow();
    m_pClassData->vResetHighLowIfIdle();
    vTraceRows();
    if (bBack)
        iBugOut(0, "[C_ClassQuoMain]返回 類股游標[%d] 焦點[%s]", static_cast<int>(iCursor(m_oClassGrid)),
                m_bRestoreFocus ? "成分股" : "類股");
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_tRefresh.vRestart(dwNow, m_dwRefreshPeriod);
    vSetBounds();
    m_oClassGrid.vSetFocus(true);
    vDrawScreen();
    vBuildKindFilters();
    const T_CountSwitch& sel = g_tConfig.tSelectSwitch;
    if (sel.bOn && sel.iCount > 0) m_tFilter.vRestart(dwNow, static_cast<uint32_t>(sel.iCount) * 1000u);
    if (m_bKindView || m_bLeaderView) {
        vAddControl(&m_oKindGrid);
        const bool bDual = bIsDualView();
        if (bDual) {
            vAddControl(&m_oSubKindGrid);
            vFocus(m_oKindGrid);
        }
        vBlocks(m_oKindGrid, m_iRightMode == 2 && !bDual ? m_iKindBlocks : 1);
        vBlocks(m_oSubKindGrid, 1);
        vBlocks(m_oClassGrid, 1);
        // Both stock grids start with the sector at the category cursor. Grid 2 gets another one
        // later, through a link or a typed code.
        m_pKindData->vLoadKindRows(iCursor(m_oClassGrid));
        m_pSubKindData->vLoadKindRows(iCursor(m_oClassGrid));
        vSetCursor(m_oKindGrid, 0);
        vSetCursor(m_oSubKindGrid, 0);
        // The titles follow the loading, as grid 2 takes its header from the sector position held
        // by its source.
        vSetKindTitleColumn();
        vSetSubKindTitleColumn();
        vLayoutClassQuo();
    }
    // With an automatic sort due, the first pass of vOnTimers sorts and draws the grid and goes
    // through vReloadKindGrids, so drawing the unsorted rows here would be wasted.
    if (!(m_byClassAutoOn && m_iClassSortPeriod >= 1 && m_tClassSort.bElapsed(dwNow))) {
        m_oClassGrid.vDraw();
        vBroadcastClass();
    }
    m_bFirstPass = 1;
    int32_t iResult = 0;
    // 0 and negative results keep the loop going, so a handler has to return a positive code to
    // leave.
    while (iResult <= 0) {
        if ((iResult = iCheckChannels()) > 0) break;
        m_oFrame.bUpdate(0);
        T_GuiEvent ev = N_GUI::vGetEvent();
        if (ev.iCode == 0) bOfferScriptedKey();
        // Timers run on each pass, with or without an event, and ahead of the key, which thus
        // meets rows that are already refreshed and sorted.
        vOnTimers();
        bDispatchEvent(&ev);
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) iResult = iOnClassQuoKey(ev.iCode);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) iResult = iOnClassQuoMouse(ev.iCode, ev.iX, ev.iY);
        // The program is closing: leave at once.
        if (rKeyFilterHooks().bCheckExitRequest() || ev.iCode == KEY_CLOSING) iResult = 101;
    }
    vSaveClassQuoSettings();
    return iResult;
}

// Switches between the two kinds of sectors without leaving to the caller: a run that ends with 1
// or 2 starts the next screen, and other codes go back.
int32_t iClassQuoLoop(C_SHUTTLE* pShuttle, I_ClassMembers* pSystem, I_ClassMembers* pUser) {
    // The kind the screen was left for: 2 the user's sectors, else the market's.
    int32_t iMode = pShuttle && pShuttle->iClassQuoReturnKind() == 2 ? 2 : 1;
    for (;;) {
        // Declared inside the loop, so the old screen is destroyed at the end of the round. Its
        // destructor has then saved the settings and released the grids before the next screen is
        // built and loads its own.
        std::unique_ptr<C_ClassQuo> pScreen;
        if (iMode == 2) pScreen = std::make_unique<C_UserClassQuo>(pShuttle, pUser);
        else pScreen = std::make_unique<C_SystemClassQuo>(pShuttle, pSystem);
        if (!pScreen->bInitClassQuo()) return 0;
        const int32_t r = pScreen->iRunClassQuo();
        if (r != 1 && r != 2) return r;
        iMode = r;
    }
}

int32_t iClassQuoMain(C_SHUTTLE* pShuttle) {
    // Null for both member sources lets the real stock name table and USERKIND.DAT be used;
    // iClassQuoLoop takes them as parameters so that a caller can supply others.
    return iRunGuardedScreen("iClassQuoMain", [pShuttle] { return iClassQuoLoop(pShuttle, nullptr, nullptr); });
}

void vRegisterClassQuoScreen() {
    vRegisterEntry("iSectorQuotes", [](T_EntryCall&) {
        return iClassQuoMain(&rReadyScreenShuttle());
    });
}

}  // namespace N_ClassQuo
