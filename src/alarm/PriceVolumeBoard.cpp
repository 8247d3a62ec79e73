/*
 * Runs one screen visit that collects live tick alerts and shows them in a grid, with one tab per
 * alert kind. The constructor builds items, columns, kinds and tabs. iRun then registers a mailbox
 * per kind with the hub, restores the saved layout and loops until a key or mouse handler returns
 * a positive screen code. Each pass dispatches one event, drains the mailboxes into the rings held
 * in m_vKinds and redraws the grid if a ring took rows. The grid reads through m_oRows, whose
 * m_pList points at the ring of the current tab, so that pointer has to follow tab changes and
 * must not outlive m_vKinds. Settings are written when iRun ends and the alerts when the board is
 * destroyed.
 */
#include "alarm/PriceVolumeBoard.h"

#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyScript.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/ScreenSetting.h"
#include "frame/HelpMenus.h"
#include "frame/ServiceKeys.h"
#include "frame/LayoutScenario.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "gui/GridViewEntity.h"
#include "kernel/DIRode.h"
#include "lists/GridViewSetDialog.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace N_ALARMPV_QUO {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

struct T_PVItem {
    const char* pszName;
    int32_t iParam;
};
// The values a row can supply, matched against the columns by the same names. 時間 has an item here
// but no entry in kPVColumns, so the built layout does not show it.
const T_PVItem kPVItems[] = {{"時間", 9}, {"股名", 6}, {"代碼", 6}, {"成交", 5}, {"漲幅", 5},
                             {"量增率", 6}, {"漲跌", 6}, {"現量", 5}, {"總量", 5}, {"訊息", 18}};

struct T_PVColumn {
    const char* pszName;
    int32_t iWidth, iStyle;
    // Left out by vBuildColumns when its flag is nonzero and bHigherAddColumn is off.
    bool bOptional;
};
const T_PVColumn kPVColumns[] = {{"股名", 6, 2, false}, {"代碼", 6, 1, false}, {"成交", 5, 1, false},
                                 {"漲跌", 5, 1, false}, {"漲幅", 6, 1, true},  {"現量", 5, 1, false},
                                 {"量增率", 6, 1, true}, {"總量", 5, 1, false}, {"訊息", 18, 0, false}};

// Keys that record quote type 36 and open a screen.
struct T_PVScreenKey {
    int32_t iKey, iScreen;
};
// The value in iScreen is returned from iOnKey as it stands and so ends iRun's loop.
const T_PVScreenKey kPVScreenKeys[] = {{KEY_F2, 142}, {KEY_F5, 147}, {KEY_F6, 148}, {KEY_F7, 150},
                                       {KEY_ALT | KEY_F7, 153}};

// Keys that record another quote type and go to the quote main screen;
// iFutures >= 0 sets the navigator's futures page; bWhole: the record's
// whole type word (vSetQuoType) instead of the active block's.
struct T_PVTypeKey {
    int32_t iKey, iType, iFutures;
    bool bWhole;
};
const T_PVTypeKey kPVTypeKeys[] = {{KEY_F4, 1, -1, false},          {KEY_SHIFT | KEY_F4, 35, -1, false},
                                   {KEY_CTRL | 'P', 47, -1, true},   {KEY_CTRL | KEY_F3, 3, -1, false},
                                   {KEY_ALT | KEY_F2, 4, 0, false},  {KEY_ALT | KEY_F3, 2, -1, false},
                                   {KEY_ALT | KEY_F5, 48, -1, true}, {KEY_ALT | KEY_F6, 46, 1, false}};

}  // namespace

// ---------------------------------------------------------------- construction

C_AlarmPVQuoManager::C_AlarmPVQuoManager(C_SHUTTLE* pShuttle, I_PVTickSource* pSource)
    : m_pShuttle(pShuttle), m_pSource(pSource ? pSource : &rHubTickSource()) {
    vCreateItems();
    vBuildColumns(1);
    vBuildKinds();
    vAddControl(&m_oGrid);
    vAddControl(&m_oTabs);
}

// Runs at the end of a visit, whichever way iRun ended. The store is saved first, because the
// number of rows to save is asked from the grid, which must still have its entity.
C_AlarmPVQuoManager::~C_AlarmPVQuoManager() {
    m_oRecord.bSaveSetting();
    vSaveAlarmStore();
    vRemoveControl(&m_oTabs);
    vRemoveControl(&m_oGrid);
    // The grid holds a pointer to m_oRows, and m_oRows is declared after m_oGrid, so it is
    // destroyed first. Detaching here keeps the grid from pointing at a dead source. The next line
    // does the same for the pointer into m_vKinds, which goes before m_oRows.
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetDataSource(nullptr);
    m_oRows.m_pList = nullptr;
    for (auto& [i, ch] : m_mMailboxes) ch.vClose();
}

// m_oRows holds these items as raw pointers that this method allocates and frees, so calling it
// again replaces the set without leaking. A name for which pNewItem gives null is skipped.
void C_AlarmPVQuoManager::vCreateItems() {
    for (auto* p : m_oRows.m_vItems) delete p;
    m_oRows.m_vItems.clear();
    for (const T_PVItem& c : kPVItems)
        if (auto* p = N_Quote::C_Quote_AlarmField::pNewItem(c.pszName, c.iParam)) m_oRows.m_vItems.push_back(p);
}

// Rebuilds the column list from kPVColumns. With iFlag 1 and bHigherAddColumn off, 漲幅 and 量增率 are
// dropped and 7 of the 9 columns remain; with iFlag 0 all 9 are built whatever the configuration
// says. The leader column is separate and is set by vSetLeaderColumn.
void C_AlarmPVQuoManager::vBuildColumns(int32_t iFlag) {
    std::vector<T_GridColumn>* p = m_oGrid.pGetColumns();
    if (!p) return;
    p->clear();
    for (const T_PVColumn& c : kPVColumns) {
        if (c.bOptional && iFlag != 0 && !g_tConfig.bHigherAddColumn) continue;
        T_GridColumn g;
        g.vSet(c.pszName, c.pszName, c.iWidth, c.iStyle);
        p->push_back(g);
    }
    // The column vector is changed behind the entity's back, so it has to be told to lay out
    // again.
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->bNeedLayout = 1;
}

// The leader column's caption is the kind's name and changes with the tab, while its key stays
// kPVKeyColumn. An index outside m_vKinds leaves the present column in place.
void C_AlarmPVQuoManager::vSetLeaderColumn(int32_t iKind, int32_t iWidth, int32_t iStyle) {
    if (iKind < 0 || iKind >= static_cast<int32_t>(m_vKinds.size())) return;
    T_GridColumn c;
    c.vSet(m_vKinds[static_cast<size_t>(iKind)].sName, kPVKeyColumn, iWidth, iStyle);
    m_oGrid.vSetLeaderColumn(c);
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->bNeedLayout = 1;
}

// Must follow vReadSettings in iRun, since the font size it applies comes from there. It is
// repeated after the column dialog, which may have loaded or rebuilt the grid's settings.
void C_AlarmPVQuoManager::vSetGridOptions() {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    if (!e) return;
    e->vSetOption("關閉更新反白");
    e->vSetOption("顯示標題游標");
    e->vSetOption("顯示游標");
    e->vSetOption("游標頁循環");
    e->vSetAttribute("欄位間隔比例(%)", 20);
    e->vSetAttribute("字型大小", m_iFontSize);
    e->vSetDataSource(&m_oRows);
    m_oGrid.vSetFocusHandler(this, vOnGridFocus);
    e->vSetNotifyHandler(1, this, vOnGridRow);
}

// Tab i stands for m_vKinds[i]: pages are added in the order of the kinds, and that same index
// also keys m_mMailboxes. Replacing m_vKinds invalidates m_oRows.m_pList, so a call after a tab
// has been shown must be followed by vOnTabChanged.
void C_AlarmPVQuoManager::vBuildKinds() {
    m_vKinds = vBuildPVKinds();
    m_oTabs.m_iFontSize = m_iTabHeight;
    m_oTabs.vSetStyle("橫式頁籤");
    m_oTabs.vSetStyle("部分頁籤");
    m_oTabs.vClearPages();
    for (const T_PVAlarmKind& k : m_vKinds) m_oTabs.vAddPage(k.sName);
    // A mismatch is only logged; the bounds checks in vOnTabChanged and vSetLeaderColumn then
    // ignore a page that has no kind.
    if (m_oTabs.m_vTabs.size() != m_vKinds.size())
        iBugOut(0, "[C_AlarmPVQuoManager] 初始邏輯有誤 [%d][%d][%d]", static_cast<int>(m_oTabs.m_vTabs.size()),
                static_cast<int>(m_vKinds.size()), 371);
    m_oTabs.vSetFocusHandler(this, vOnTabFocus);
    m_oTabs.vSetNotifyHandler(0, this, vOnTabNotice);
}

// Points the rows at the ring of the chosen kind and renames the leader column to match. No alerts
// are copied: the grid reads the ring in place, so rows drained later appear with the next draw.
void C_AlarmPVQuoManager::vOnTabChanged(int32_t iPage) {
    if (iPage < 0 || iPage >= static_cast<int32_t>(m_vKinds.size())) return;
    m_iCurrentTab = iPage;
    vSetLeaderColumn(iPage, m_iTitleWidth, m_iTitleStyle);
    m_oRows.m_pList = &m_vKinds[static_cast<size_t>(iPage)].tRing;
    if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) e->vSetDataSource(&m_oRows);
    m_oGrid.vDraw();
}

// When the tabs gain the focus it is passed straight to the grid, so the cursor keys keep moving
// through the rows.
void C_AlarmPVQuoManager::vOnTabFocus(void* pData, T_GuiEvent* pEvent) {
    if (pEvent && pEvent->cState) static_cast<C_AlarmPVQuoManager*>(pData)->vFocusGrid();
}

// The tab control delivers the index of the selected page in the event's iY.
void C_AlarmPVQuoManager::vOnTabNotice(void* pData, T_GuiEvent* pEvent) {
    if (pEvent) static_cast<C_AlarmPVQuoManager*>(pData)->vOnTabChanged(pEvent->iY);
}

void C_AlarmPVQuoManager::vOnGridFocus(void* pData, T_GuiEvent* pEvent) {
    auto* self = static_cast<C_AlarmPVQuoManager*>(pData);
    // The content width is 0 until vLayout has run, so focus changes before that draw no border.
    // Colour 15 marks a focused grid and 6 an unfocused one, as in vDraw.
    if (self->m_iContentW > 0) self->vDrawBorder(pEvent && pEvent->cState ? 15 : 6);
}

// A callback cannot hand a screen code back to iRun, so activating a row is turned into an ENTER
// key, which iOnScreenKey answers on a later pass of the loop.
void C_AlarmPVQuoManager::vOnGridRow(void*, T_GuiEvent*) { bPostKey(KEY_ENTER, 0); }

void C_AlarmPVQuoManager::vFocusGrid() {
    // The old holder is told to let go before the grid takes the focus, so that two controls are
    // not focused together.
    if (m_pFocus && m_pFocus != &m_oGrid) m_pFocus->vSetFocus(false);
    m_oGrid.vSetFocus(true);
}

int32_t C_AlarmPVQuoManager::iShownRows() {
    return m_oGrid.m_pEntity ? m_oGrid.m_pEntity->iGetAttribute("資料顯示數量") : 0;
}

// Gives every kind's ring the grid's row count, not only the ring on show, since the hidden ones
// keep filling. Call it after anything that may change that count, such as the font, the lower
// frame mode or the columns.
void C_AlarmPVQuoManager::vResizeRings() {
    const int32_t n = iShownRows();
    for (T_PVAlarmKind& k : m_vKinds) vResizePVRing(k.tRing, n);
    m_oGrid.vDraw();
}

// ---------------------------------------------------------------- the hub

void C_AlarmPVQuoManager::vRegisterConditions() {
    // Thresholds are copied from the configuration here, once per visit and before the mailboxes
    // are registered, so a change made while the board runs is not picked up by this code until
    // the next visit.
    T_TickConditionParam& h = C_DIRode::rNewHighParam();
    h.dVolumeRatio = g_tConfig.dHigherVolIncreaseRate;
    h.dChangeThreshold = g_tConfig.fHigherUpDownRate;
    h.iMinTickVolume = g_tConfig.iHigherTradeVol;
    h.iMode = 5;
    T_TickConditionParam& l = C_DIRode::rNewLowParam();
    l.dVolumeRatio = g_tConfig.dLowerVolIncreaseRate;
    // The configuration gives the fall as a positive size, while the condition takes a signed
    // change: a setting of 2.5 becomes -2.5.
    l.dChangeThreshold = -static_cast<double>(g_tConfig.fLowerUpDownRate);
    l.iMinTickVolume = g_tConfig.iLowerTradeVol;
    l.iMode = 9;
    for (size_t i = 0; i < m_vKinds.size(); ++i) {
        const int32_t n = static_cast<int32_t>(i);
        // The subscript creates the channel on first use. A std::map keeps its elements in place
        // as later ones are inserted, so references to earlier mailboxes stay valid.
        N_System::N_Channel::C_Channel& box = m_mMailboxes[n];
        // Only successes enter m_sRegistered, which is how vUnregisterConditions knows what to
        // undo. A kind that fails is logged and the others still work.
        if (C_DIRode::rInstance().bRegisterTickMailbox(box, m_vKinds[i].iMarket, m_vKinds[i].iCondition))
            m_sRegistered.insert(n);
        else
            iBugOut(0, "[C_AlarmPVQuoManager]註冊失敗[%d]", 390);
    }
}

// Clearing the set at the end makes a second call do nothing.
void C_AlarmPVQuoManager::vUnregisterConditions() {
    for (size_t i = 0; i < m_vKinds.size(); ++i) {
        const int32_t n = static_cast<int32_t>(i);
        if (!m_sRegistered.count(n)) continue;
        C_DIRode::rInstance().vUnRegisterTickMailbox(m_mMailboxes[n], m_vKinds[i].iMarket, m_vKinds[i].iCondition);
    }
    m_sRegistered.clear();
}

bool C_AlarmPVQuoManager::bCheckBKChannel() {
    const T_PVDrainOptions o{g_tConfig.tSelectSwitch.bOn, &m_vFilters};
    // Only collects the answer; the loop does not stop at the first hit, so every mailbox is
    // drained on each pass and none backs up behind a busy one.
    bool bTaken = false;
    for (size_t i = 0; i < m_vKinds.size(); ++i) {
        // A lookup with find, because the subscript would create a channel for a kind that has
        // none.
        auto it = m_mMailboxes.find(static_cast<int32_t>(i));
        if (it == m_mMailboxes.end()) continue;
        if (iDrainPVKind(it->second, m_vKinds[i], o, *m_pSource, m_mSorter) > 0) bTaken = true;
    }
    return bTaken;
}

// ---------------------------------------------------------------- settings and store

void C_AlarmPVQuoManager::vBuildFilters() {
    // The filters are derived from the grid's columns, so they must be rebuilt whenever those
    // change. vReadSettings and vSaveSettings both end up doing so. Without a column list there
    // are no filters.
    std::vector<T_GridColumn>* p = m_oGrid.pGetColumns();
    m_vFilters = p ? vBuildPVFilters(*p) : std::vector<T_PVFilter>();
}

// Restores font size, tab, lower mode, leader column and grid layout. Width and style are put into
// the structure beforehand, so the current values serve as defaults for the read. When no settings
// are found the leader column takes the first kind's name with width 9 and style 2.
void C_AlarmPVQuoManager::vReadSettings() {
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set, kPVSettingFile);
    T_PVBoardSettings t;
    t.iTitleWidth = m_iTitleWidth;
    t.iStyle = m_iTitleStyle;
    const bool bFound = bReadPVSettings(set, t);
    m_iFontSize = t.iFontSize;
    m_iCurrentTab = t.iTab;
    m_iLowerMode = t.iLower;
    if (bFound) {
        m_iTitleWidth = t.iTitleWidth;
        m_iTitleStyle = t.iStyle;
        vSetLeaderColumn(m_iCurrentTab, m_iTitleWidth, m_iTitleStyle);
        if (!t.sGridBytes.empty() && m_oGrid.m_pEntity) {
            // The layout is a complete data set serialised into one value of the outer set, so it
            // is parsed a second time here.
            std::istringstream in(t.sGridBytes);
            C_DataSet grid;
            grid.vRead(in);
            // A damaged layout keeps the built columns.
            C_GridViewEntity probe;
            if (in && probe.bLoadSettings(grid) && !probe.pGetColumns()->empty())
                m_oGrid.m_pEntity->bLoadSettings(grid);
            else
                iBugOut(0, "[C_AlarmPVQuoManager]SelectColumn欄位設定有誤，使用預設欄位");
            // Set again because the stored layout may carry a leader column of its own; the
            // caption has to be that of the current tab.
            vSetLeaderColumn(m_iCurrentTab, m_iTitleWidth, m_iTitleStyle);
        }
    } else {
        vSetLeaderColumn(0, 9, 2);
    }
    vBuildFilters();
}

// Does more than write the file: it also rebuilds the filters from the present columns and clears
// out an alarm store that is not from today. The column dialog relies on the filter part, so its
// new ranges take effect at once.
void C_AlarmPVQuoManager::vSaveSettings() {
    C_DataSet set;
    // The existing file is loaded first, so the board's values are written over what it already
    // holds instead of into an empty set.
    C_ScreenSetting::bLoadSetting(set, kPVSettingFile);
    T_PVBoardSettings t;
    t.iFontSize = m_iFontSize;
    t.iTab = m_iCurrentTab;
    t.iLower = m_iLowerMode;
    t.iTitleWidth = m_iTitleWidth;
    t.iStyle = m_iTitleStyle;
    if (m_oGrid.m_pEntity) {
        C_DataSet grid;
        m_oGrid.m_pEntity->bSaveSettings(grid);
        std::ostringstream out;
        grid.vWrite(out);
        t.sGridBytes = out.str();
    }
    vWritePVSettings(set, t);
    vBuildFilters();
    if (!C_ScreenSetting::bSaveSetting(set, kPVSettingFile))
        iBugOut(0, "[C_AlarmPVQuoManager]vSaveSettings(%s)寫入失敗", kPVSettingFile);
    bDeleteStaleAlarmStore(sPVStorePath(), sPVTodayText());
}

// iRun calls this after vResizeRings, when the rings already have their length, and after the
// first drain.
void C_AlarmPVQuoManager::vLoadAlarmStore() {
    N_ALARMPV_QUO::iLoadAlarmStore(sPVStorePath(), sPVTodayText(), m_vKinds);
    m_oGrid.vDraw();
}

void C_AlarmPVQuoManager::vSaveAlarmStore() { bSaveAlarmStore(sPVStorePath(), m_vKinds, iShownRows()); }

// ---------------------------------------------------------------- rows, links, leaving

T_AlertRecord* C_AlarmPVQuoManager::pCursorAlert() {
    if (!m_oGrid.m_pEntity || !m_oRows.m_pList) return nullptr;
    T_AlertList& r = *m_oRows.m_pList;
    const int32_t i = m_oGrid.m_pEntity->iGetAttribute("游標位置");
    // Checked against both the ring's count and the vector's size, as the two are kept separately.
    // With iCount 20 but 15 records, a cursor at 17 gives null.
    if (i < 0 || i >= r.iCount || i >= static_cast<int32_t>(r.vRecords.size())) return nullptr;
    // The result points into the ring itself. Use it at once: a drain or a resize may move or
    // overwrite the record.
    T_AlertRecord& a = r.vRecords[static_cast<size_t>(i)];
    return bPVSlotEmpty(a) ? nullptr : &a;
}

void C_AlarmPVQuoManager::vSendLink() {
    if (!g_tConfig.bQuoControl) return;
    if (T_AlertRecord* p = pCursorAlert()) C_Quote_Main::vSendLinkage(p->tKey);
}

// Gives the shuttle the keys of the ring on show, in slot order and without the empty slots, so
// the next screen can step through the same stocks. An empty ring leaves the shuttle's list as it
// was.
void C_AlarmPVQuoManager::vHandOverList() {
    if (!m_pShuttle || !m_oRows.m_pList) return;
    std::vector<T_StockInfoKeys> v;
    const T_AlertList& r = *m_oRows.m_pList;
    for (int32_t i = 0; i < r.iCount && i < static_cast<int32_t>(r.vRecords.size()); ++i)
        if (!bPVSlotEmpty(r.vRecords[static_cast<size_t>(i)])) v.push_back(r.vRecords[static_cast<size_t>(i)].tKey);
    if (!v.empty()) m_pShuttle->iSetListKeys(v);
}

// With no alert under the cursor it returns 0, which counts as a handled key and keeps the board
// open. Otherwise it records quote type 36 and makes the alert's commodity the shuttle's current
// one before the screen code goes back.
int32_t C_AlarmPVQuoManager::iCursorAlertKey(int32_t iScreen) {
    T_AlertRecord* p = pCursorAlert();
    if (!p || !m_pShuttle) return 0;
    m_oRecord.bSetQuoType(36);
    T_CommodityLocator loc;
    loc.vSetKey(p->tKey);
    m_pShuttle->iSetCurStockKey(loc);
    return iScreen;
}

void C_AlarmPVQuoManager::vDumpRings(const std::string& sPath) {
    // Written beside the target and then renamed, so a reader does not meet a half-written dump.
    // The inner block closes the stream before the rename, which flushes the last rows.
    const std::string sTemp = sPath + ".tmp";
    {
        std::ofstream out(sTemp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        for (const T_PVAlarmKind& k : m_vKinds) {
            out << k.sName << '\t' << k.iCondition << '\t' << k.tRing.iCount;
            for (const T_AlertRecord& a : vPVRingOldestFirst(k.tRing)) out << '\t' << a.szCode;
            out << '\n';
        }
    }
    std::rename(sTemp.c_str(), sPath.c_str());
}

// ---------------------------------------------------------------- layout and drawing

void C_AlarmPVQuoManager::vLayout() {
    m_oCodeBox.vRestoreArea();
    m_oFrame.m_iMode = m_iLowerMode;
    m_oFrame.vLayout();
    const int32_t W = iGetScreenWidth();
    const int32_t A = m_oFrame.m_iFrameTop;
    m_iContentX = 2;
    m_iContentY = 2;
    m_iContentW = W - 4;
    m_iContentH = A - 5;
    m_oTabs.vSetRect(2, A - 35, W - 4, 2 * m_iTabHeight);
    m_oGrid.vSetRect(4, 4, W - 8, A - 41);
}

// Draws two-pixel bars along the top, left and right only; the tab strip closes the bottom edge.
// The view port is set to the whole screen first because the coordinates are absolute. A box under
// 4 pixels, as before the first layout, is skipped.
void C_AlarmPVQuoManager::vDrawBorder(int32_t iColour) {
    if (m_iContentW < 4 || m_iContentH < 4) return;
    const int32_t x0 = m_iContentX, y0 = m_iContentY, x1 = x0 + m_iContentW - 1, y1 = y0 + m_iContentH - 1;
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, iColour);
    vDrawBar(x0, y0, x1, y0 + 1);
    vDrawBar(x0, y0, x0 + 1, y1);
    vDrawBar(x1 - 1, y0, x1, y1);
}

void C_AlarmPVQuoManager::vDraw() {
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    // Clears only down to the row above the lower frame. This has to come before the border, grid
    // and tabs, or it would wipe them.
    vDrawBar(0, 0, iGetScreenWidth() - 1, m_oFrame.m_iFrameTop - 1);
    vDrawBorder(m_oGrid.m_bFocus ? 15 : 6);
    m_oGrid.vDraw();
    m_oTabs.vDraw();
    m_oFrame.bUpdate(1);
}

// ---------------------------------------------------------------- the menu

std::string C_AlarmPVQuoManager::sPopupMenuText() {
    // The first field names the key a row stands for and the second is the text shown for it; the
    // web page rows show none. A new row also needs its key handled under iOnKey.
    static const N_Frame::T_HelpMenuRow kRows[] = {
        N_Frame::oHelpSubMenu("主畫面"),
        {"ESC", "ESC", "返回", "\t", "\t\t"},
        {"ENTER", "ENTER", "個股走勢圖"},
        {"F2", "F2", "大盤走勢", "\t", "\t\t"},
        {"F5", "F5", "九/十九大類股走勢", "\t", "\t\t"},
        {"F6", "F6", "大盤分時明細", "\t", "\t\t"},
        {"F7", "F7", "潮汐分析", "\t", "\t\t"},
        {"F8", "F8", "日線技術分析", "\t", "\t\t"},
        {"F9", "F9", "分線技術分析", "\t", "\t\t"},
        {"C_F5", "C_F5", "分價量表", "\t", "\t\t"},
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSubMenu("商品報價"),
        {"F3", "F3", "自選股報價", "\t", "\t\t"},
        {"F4", "F4", "上市股票報價", "\t", "\t\t"},
        {"A_F3", "A_F3", "上櫃股票報價", "\t", "\t\t"},
        {"S_F4", "S_F4", "上市櫃股票報價", "\t", "\t\t"},
        {"C_F3", "C_F3", "權證綜合報價", "\t", "\t\t"},
        {"A_F2", "A_F2", "指數期貨報價", "\t", "\t\t"},
        {"A_F6", "A_F6", "個股期貨報價", "\t", "\t\t"},
        {"A_F7", "A_F7", "國際重要指數", "\t", "\t\t"},
        {"C_P", "C_P", "ETF股報價", "\t", "\t\t"},
        {"A_F5", "A_F5", "類股報價", "\t", "\t\t"},
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSubMenu("設定"),
        {"C_TAB", "C_TAB", "切換頁籤視窗", "\t", "\t\t"},
        {"U", "U", "報價字型設定", "\t", "\t\t\t"},
        {"L", "L", "指數及新聞列切換", "\t", "\t\t\t"},
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSubMenu("重要資訊"),
        {"C_N", "C_N", "即時新聞總覽", "\t", "\t\t"},
        N_Frame::oHelpEndSubMenu(),
        N_Frame::oHelpSubMenu("產品交流"),
        {"HIDE_KEY_TEACHINGWEBSITE", "", "線上教學", "", "\t\t"},
        {"HIDE_KEY_TARNFBWEBSITE", "", "產品交流FB", "", "     "},
        {"HIDE_KEY_INVEST_NOTE", "", "投資筆記", "", "     "},
        N_Frame::oHelpEndSubMenu(),
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

void C_AlarmPVQuoManager::vShowPVPopupMenu(bool bMouse) {
    N_PopMenu::T_PopMenuCall call(sPopupMenuText());
    // The chosen row comes back as a key code and is posted, so a menu choice takes the same path
    // as the key itself. A cancelled menu or a row without a code posts nothing.
    if (call.bRun(bMouse ? 1 : 2, 0, nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
}

// ---------------------------------------------------------------- input

int32_t C_AlarmPVQuoManager::iOnMouse(const T_GuiEvent& ev) {
    switch (ev.iCode) {
    case MOUSE_LBUTTON_DOWN: vSendLink(); return 0;
    case MOUSE_LBUTTON_DBLCLK: {
        // A positive hit is a screen code and leaves the board, 0 opens the news through a posted
        // Ctrl+N, and a negative value is ignored.
        const int h = m_oFrame.iHitTest(ev.iX, ev.iY);
        if (h > 0) {
            m_oRecord.bSetQuoType(36);
            return h;
        }
        if (h == 0) bPostKey(KEY_CTRL | 'N', 0);
        return 0;
    }
    case MOUSE_RBUTTON_DOWN:
        vSendLink();
        vShowPVPopupMenu(true);
        return 0;
    default: return 0;
    }
}

// A typed code: a stock, or a user sector's list for the quote main screen.
int32_t C_AlarmPVQuoManager::iOnTypedKey(int32_t k) {
    if ((k >= '0' && k <= '9') || k == '.') {
        const T_AlertRecord* pRow = pCursorAlert();
        // Digits need an alert under the cursor, since its key is passed to the input box. Without
        // one the key is swallowed and the board stays.
        if (!m_pShuttle || !pRow) return 0;
        int32_t r = 0;
        {
            // The code is read beside the alert's commodity, not the one the
            // navigator last stood on.
            C_ShuttleKeyinNavigator nav(*m_pShuttle);
            N_Frame::C_KeyinID box;
            T_StockInfoKeys tFound;
            int iLength = 0;
            r = N_Frame::iKeyInCommodity(box, k, &nav, tFound, iLength, pRow->tKey);
        }
        // Codes 301 to 400 stand for user sectors 0 to 99. For example 305 gives n = 4, loads
        // KINDST4.DAT into the active list and opens the quote main screen with list and quote
        // type 33.
        if (r >= 301 && r <= 400) {
            const int32_t n = r - 301;
            C_StockList& l = m_pShuttle->rActive();
            l.vClear();
            char sz[32];
            std::snprintf(sz, sizeof sz, "KINDST%d.DAT", n);
            l.bLoadFile(sz, true);
            m_pShuttle->iSetListType(33);
            l.m_iCurIndex = 0;
            l.m_iCategory = n;
            m_oRecord.bSetQuoType(33);
            return SCREEN_QUOTE_MAIN;
        }
        // Any other positive result is already the screen to open; zero or less means nothing was
        // chosen, and the board is redrawn where the input box stood.
        if (r > 0) {
            m_oRecord.bSetQuoType(36);
            return r;
        }
        vDraw();
        return 0;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen, most of them with the cursor row.
int32_t C_AlarmPVQuoManager::iOnScreenKey(int32_t k) {
    switch (k) {
    case KEY_ENTER: return iCursorAlertKey(SCREEN_STOCK_TICK);
    case KEY_F8: return iCursorAlertKey(SCREEN_DAY_CHART);
    case KEY_F9: return iCursorAlertKey(SCREEN_MINUTE_CHART);
    case KEY_CTRL | KEY_F5: return iCursorAlertKey(SCREEN_PRICE_VOLUME_TABLE);
    case KEY_ESC:
    case KEY_CLOSING:
        // While a layout reload is pending the record is left alone, so the quote type already
        // recorded is kept.
        if (!N_Frame::bLayoutReloadPending()) m_oRecord.bSetQuoType(36);
        return SCREEN_START;
    case KEY_F3: {
        // The record is read back first so that the user list number is the stored one. The type
        // for that list is then saved at once, before the screen changes.
        m_oRecord.bReadSetting();
        const int32_t n = m_oRecord.iGetUserStockItem();
        const int iType = N_Frame::iSelectUserStockList(n);
        m_oRecord.bSetQuoType(static_cast<uint8_t>(iType));
        m_oRecord.bSaveSetting();
        return SCREEN_QUOTE_MAIN;
    }
    case KEY_SHIFT | KEY_F5: return 164;
    default: break;
    }
    return kKeyNotTaken;
}

// The grid: its columns, conditions, layout and font, the cursor, the menu, the
// tabs, the news and the web pages.
int32_t C_AlarmPVQuoManager::iOnGridKey(int32_t k) {
    switch (k) {
    case '-': {
        // Saved before the dialog opens, because a cancel (result 1) gets the old columns back by
        // reading this file again.
        vSaveSettings();
        // The board's own name chooses the columns that take a range.
        const int32_t r = N_GridViewSet::iRunGridViewSetDialog(m_oGrid, m_oRows, g_tConfig.tSelectSwitch.bOn, 0,
                                                               "盤中即時價量提示");
        C_GridViewEntity* e = m_oGrid.m_pEntity.get();
        if (r == 1) vReadSettings();
        // New columns (ENTER, or the defaults of 'R') are shown from the first
        // one; a cancel keeps the place the settings file restored.
        if ((r == 0 || r == 1) && e) {
            // The dialog may have changed the leader column, so its width and style are taken over
            // before the caption is set again; otherwise the next tab change would bring the old
            // ones back.
            m_iTitleWidth = e->m_tLeaderColumn.WidthByAsciiNumber;
            m_iTitleStyle = e->m_tLeaderColumn.HorizontalStyle;
            vSetLeaderColumn(m_iCurrentTab, m_iTitleWidth, m_iTitleStyle);
            vSetGridOptions();
            if (r == 0) m_oGrid.pResetCursorState();
        } else if (r == 2) {
            m_iTitleWidth = 9;
            m_iTitleStyle = 2;
            vSetLeaderColumn(m_iCurrentTab, 9, 2);
            // Flag 0, so the defaults chosen in the dialog include the two optional columns even
            // with bHigherAddColumn off.
            vBuildColumns(0);
            vSetGridOptions();
            m_oGrid.pResetCursorState();
        }
        // Stores the outcome of all three results and rebuilds the filters for the columns now in
        // place.
        vSaveSettings();
        vLayout();
        vDraw();
        vResizeRings();
        return 0;
    }
    case 'G':
        iCallService("vAlarmSetupMain", 0, 1);
        vLayout();
        vDraw();
        return 0;
    case 'L':
        // Steps through modes 0 to 5 and wraps, so 5 is followed by 0. It then falls through, as
        // the new lower frame changes the height left for the grid and with it the length of the
        // rings.
        m_iLowerMode = (m_iLowerMode + 1) % 6;
        [[fallthrough]];
    case KEY_REDRAW:
        vLayout();
        vDraw();
        vResizeRings();
        return 0;
    case 'U': {
        // The board is built again for the new size either way.
        const int iSize = iRunFontSizeDialogFor(m_iFontSize);
        if (iSize > 0) {
            m_iFontSize = iSize;
            if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetAttribute("字型大小", m_iFontSize);
            m_oGrid.vDraw();
            vResizeRings();
        }
        // Returning the board's own code ends iRun, which saves the new size; the next board reads
        // it from the settings file.
        return SCREEN_PRICE_VOLUME_ALERT_BOARD;
    }
    case KEY_END:
    case KEY_HOME:
    case KEY_UP:
    // The event has already been dispatched to the controls when iOnKey runs, so the link is sent
    // for the row the cursor has reached, not the one it left.
    case KEY_DOWN: vSendLink(); return 0;
    case KEY_F1: vShowPVPopupMenu(false); return 0;
    case KEY_CTRL | KEY_TAB:
        // Wraps from the last kind to the first. The ring is not switched here; that happens in
        // vOnTabChanged, reached through the tab control's notice.
        m_iCurrentTab = (m_iCurrentTab + 1) % kPVKindCount;
        m_oTabs.vSelectPage(m_iCurrentTab);
        return 0;
    case KEY_CTRL | 'N':
        N_Frame::bRunServiceKey(k);
        vLayout();
        vDraw();
        return 0;
    case 54017: N_Frame::vOpenWebPage("雲梭星線上教學網頁", nullptr); return 0;
    case 54018: N_Frame::vOpenWebPage("產品交流FB", nullptr); return 0;
    case 54019: N_Frame::vOpenWebPage("投資筆記", nullptr); return 0;
    default: break;
    }
    return kKeyNotTaken;
}

// The two tables are searched first, then the three groups in order until one answers something
// other than kKeyNotTaken. A 0 means the key was handled and the board stays; a positive value is
// the next screen. An unknown key also gives 0.
int32_t C_AlarmPVQuoManager::iOnKey(int32_t k) {
    for (const T_PVScreenKey& s : kPVScreenKeys)
        if (s.iKey == k) {
            m_oRecord.bSetQuoType(36);
            return s.iScreen;
        }
    for (const T_PVTypeKey& t : kPVTypeKeys)
        if (t.iKey == k) {
            if (t.bWhole) m_oRecord.vSetQuoType(static_cast<uint32_t>(t.iType));
            else m_oRecord.bSetQuoType(static_cast<uint8_t>(t.iType));
            // Only the two futures keys reach this: Alt+F2 sets page 0 and Alt+F6 page 1.
            if (t.iFutures >= 0 && m_pShuttle) m_pShuttle->m_iFutMode = t.iFutures;
            return SCREEN_QUOTE_MAIN;
        }
    for (const auto pfn : {&C_AlarmPVQuoManager::iOnTypedKey, &C_AlarmPVQuoManager::iOnScreenKey, &C_AlarmPVQuoManager::iOnGridKey})
        if (const int32_t r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    return 0;
}

// ---------------------------------------------------------------- run

int32_t C_AlarmPVQuoManager::iRun() {
    int32_t iResult = 0;
    try {
        // The order of the setup matters. Settings supply the font size for the grid options and
        // the tab to select, the layout fixes the grid's area, and vOnTabChanged ties a ring to
        // the grid before the rings are sized and drawn.
        vRegisterConditions();
        vReadSettings();
        vSetGridOptions();
        vLayout();
        vFocusGrid();
        m_oTabs.vSelectPage(m_iCurrentTab);
        vOnTabChanged(m_iCurrentTab);
        vResizeRings();
        vDraw();
        iBugOut(0, "[C_AlarmPVQuoManager]盤中即時價量提示[%d]頁[%d]列", m_iCurrentTab, iShownRows());
        bool bFirst = true;
        static const char* const pszDump = std::getenv("TWQUOTE_CELL_DUMP");
        while (iResult <= 0) {
            T_GuiEvent ev = N_GUI::vGetEvent();
            // A key script (headless runs) types its next key into an idle pass.
            if (ev.iCode == 0) bOfferScriptedKey();
            // The controls see the event before the board does, so the key handlers work with the
            // cursor and focus as the controls leave them.
            bDispatchEvent(&ev);
            if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode != 0) iResult = iOnKey(ev.iCode);
            else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) iResult = iOnMouse(ev);
            m_oFrame.bUpdate(0);
            if (bCheckBKChannel()) m_oGrid.vDraw();
            // The stored alerts are loaded once, at the end of the first drain, after the board
            // has been drawn.
            if (bFirst) {
                bFirst = false;
                vLoadAlarmStore();
            }
            // TWQUOTE_CELL_DUMP: the rings as text, once a second.
            const uint32_t dwNow = N_Platform::dwGetTickCount();
            // The unsigned difference stays right when the tick counter wraps: from 4294967000 to
            // 500 it gives 796, so the next dump is not yet due.
            if (pszDump && *pszDump && dwNow - m_dwDump >= 1000) {
                m_dwDump = dwNow;
                vDumpRings(std::string(pszDump) + ".pvboard");
            }
        }
        vHandOverList();
        vSaveSettings();
        // The hub has to let go of the mailboxes here, as the destructor closes them and they die
        // with the board.
        vUnregisterConditions();
    } catch (...) {
        iBugOut(0, "[Exception] C_AlarmPVQuoManager::iRun()");
        // After an exception the visit still ends with a screen code, 101, and still saves and
        // unregisters, but the list is not handed to the shuttle.
        iResult = 101;
        vSaveSettings();
        vUnregisterConditions();
    }
    return iResult;
}

// The board lives only for this call. Its destructor writes the record and the alarm store before
// the screen code reaches the caller, so a board opened next finds both on disk.
int32_t iAlarmPVQuoMain(C_SHUTTLE* pShuttle) {
    return iRunGuardedScreen("iAlarmPVQuoMain", [pShuttle] {
        C_AlarmPVQuoManager board(pShuttle);
        return board.iRun();
    });
}

void vRegisterPriceVolumeBoard() {
    vRegisterEntry("iPriceVolumeAlertBoard", [](T_EntryCall&) {
        // The shuttle is fetched on each entry, not when the entry is registered.
        return iAlarmPVQuoMain(&rReadyScreenShuttle());
    });
}

}  // namespace N_ALARMPV_QUO
