/*
 * Runs a ranked stock table on screen: it draws labels and grids, then turns keys and mouse events
 * into cursor moves, menus, date changes and chart jumps. bShow comes before iRun, because it sets
 * the context, font size and handlers the loop relies on. iRun offers an event to the application
 * unless it is held back, then to iHandleKey or iHandleMouse, whose STAT_ code ends the loop once
 * it is above STAT_STAY. In half screen, cursor keys go to both grids, the second counting rows
 * from the table's end, and iDisplayPosition converts a row to a table position.
 */
#include "screens/statistics/StatTableScreen.h"

#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/StockInfoKeys.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "gui/GridViewEntity.h"
#include "lists/KeyInBox.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "lists/StockList.h"
#include "lists/TypedCodeLookup.h"
#include "lists/UserGroupEdit.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <cstring>
#include <vector>

namespace N_StatTable {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridViewEntity;

namespace {

// Null selects iStatPopMenu; iRunMenu looks here each time a menu opens.
PFN_RunStatMenu g_pfnStatMenu = nullptr;

// A menu closed without a choice gives 0, which iRunMenu takes as nothing to post.
int32_t iStatPopMenu(const std::string& sText, int iPlacement) {
    N_PopMenu::T_PopMenuCall call(sText);
    return call.bRun(iPlacement, 0, nullptr) ? call.m_iKeyCode : 0;
}

// Keys the frame sends to the grids itself instead of letting the
// application hand them to the focused grid first.
bool bStatHeldBack(int32_t c) {
    // iHandleKey sends many of these codes on through vSendToGrids, so a grid that also got them
    // by dispatch would act on them twice.
    return c == 9 || (c >= 129 && c <= 132) || c == 134 || c == 136 || (c >= 389 && c <= 392) ||
           (c >= 643 && c <= 645) || c == 647 || c == 0xFFDA || c == 0xFFDB;
}


}  // namespace

void vSetStatMenuRunner(PFN_RunStatMenu pfn) { g_pfnStatMenu = pfn; }

// One context per thread, built on the first call and kept until the thread ends, which is how the
// chosen days outlast a single screen.
T_StatTableContext& rStatTableContext() {
    thread_local T_StatTableContext t;
    return t;
}

// The lambda keeps the pointer pszName and not the text, so the name must live as long as the
// entry, as a string literal does. The navigator is set again on each visit before fnMain runs.
void vRegisterStatTableEntry(const char* pszName, int32_t (*fnMain)(T_StatTableContext&)) {
    vRegisterEntry(pszName, [pszName, fnMain](T_EntryCall&) {
        return iRunGuardedScreen(pszName, [fnMain] {
            T_StatTableContext& t = rStatTableContext();
            t.pNavigator = &rReadyScreenShuttle();
            return fnMain(t);
        });
    });
}

// The grids start without a row source; vShowViews supplies both later.
C_StatTableScreen::C_StatTableScreen() {
    m_iTitleHeight = iGetFontSize();
    for (int g = 0; g < 2; ++g) m_aGrid[g].m_pEntity->vSetDataSource(nullptr);
}


// A negative indent counts as 0, since the cast to size_t would otherwise ask for an enormous
// string. Resolution classes 1 to 4 ignore iWide and use 12.
N_GUI::N_Controls::T_GridColumn tStatNameLead(int iIndent, int iWide) {
    const std::string sIndent(static_cast<size_t>(std::max(iIndent, 0)), ' ');
    const int r = iGetResolutionClass();
    N_GUI::N_Controls::T_GridColumn lead;
    if (r >= 1 && r <= 4) lead.vSet(sIndent + "股  名", "名稱", 12, 0);
    else lead.vSet(sIndent + "股            名", "名稱", iWide, 0);
    return lead;
}

// Replaces the scrolling columns completely, so it can be called again on a redraw without
// doubling them. The layout flag is raised last, once the new columns are in place.
void vSetStatColumns(N_GUI::N_Controls::C_GridView& g, const N_GUI::N_Controls::T_GridColumn& tLead,
                     std::span<const T_StatColumnDef> vColumns) {
    g.vSetLeaderColumn(tLead);
    std::vector<N_GUI::N_Controls::T_GridColumn>* pColumns = g.pGetColumns();
    if (!pColumns) return;
    pColumns->clear();
    for (const T_StatColumnDef& c : vColumns) pColumns->emplace_back().vSet(c.pszHeader, c.pszBinding, c.iWidth, 1);
    g.m_pEntity->bNeedLayout = 1;
}

// The grids are given the addresses of the two sources, so both must stay alive while the grids
// can still draw from them.
void C_StatTableScreen::vShowViews(N_GUI::N_Controls::C_GridView::I_Data& tOne,
                                   N_GUI::N_Controls::C_GridView::I_Data& tTwo) {
    m_aGrid[0].m_pEntity->vSetDataSource(&tOne);
    m_aGrid[1].m_pEntity->vSetDataSource(&tTwo);
    m_aGrid[0].m_pEntity->bNeedLayout = 1;
    m_aGrid[1].m_pEntity->bNeedLayout = 1;
}

// Takes the grids' callbacks, sources and controls apart while every member still exists. The
// language destroys m_oApp before the grids and labels, because it is declared after them.
C_StatTableScreen::~C_StatTableScreen() {
    for (int g = 0; g < 2; ++g) {
        C_GridViewEntity* e = m_aGrid[g].m_pEntity.get();
        e->vSetNotifyHandler(0, nullptr, nullptr);
        e->vSetDataSource(nullptr);
        m_aGrid[g].vSetFocusHandler(nullptr, nullptr);
        m_oApp.vRemoveControl(&m_aGrid[g]);
    }
    m_oApp.vRemoveControl(&m_tDate);
}

// The application's focus decides when it is on a grid. When it is elsewhere, for example before
// iRun has given any, the side last noted in m_bSecondFocused is used.
int C_StatTableScreen::iFocusedGrid() const {
    if (m_oApp.m_pFocus == &m_aGrid[1]) return 1;
    if (m_oApp.m_pFocus == &m_aGrid[0]) return 0;
    return m_bSecondFocused ? 1 : 0;
}

int32_t C_StatTableScreen::iGridAttribute(int iGrid, const char* pszName) const {
    return m_aGrid[iGrid].m_pEntity->iGetAttribute(pszName);
}

void C_StatTableScreen::vSetGridAttribute(int iGrid, const char* pszName, int32_t iValue) {
    m_aGrid[iGrid].m_pEntity->vSetAttribute(pszName, iValue);
}

// Grid 1 counts from the end: with 10 rows its row 0 is position 9 and its row 3 is position 6.
// The formula is its own inverse, so it also turns a position into a row.
int32_t C_StatTableScreen::iDisplayPosition(int iGrid, int32_t iRow) const {
    return iGrid == 0 ? iRow : iRowCount() - 1 - iRow;
}

// ---- showing ---------------------------------------------------------------

void C_StatTableScreen::vPlaceLabels() {
    // With W 800 and h 24 the title starts at 289 and is 228 wide, ending at 517, and the date
    // label takes the 240 pixels from 560 to the right edge.
    const int32_t h = m_iTitleHeight, W = iGetScreenWidth();
    m_tTitle.vSetRect(static_cast<int32_t>(W / 2.0 - 4.6 * h), 0, static_cast<int32_t>(9.5 * h), h);
    m_tTitle.vSetFontSize(h);
    m_tTitle.vSetTextColor(15);
    m_tTitle.vSetBkColor(m_bTitleColour ? 1 : 0);
    m_tDate.vSetRect(W - 10 * h, 0, 10 * h, h);
    m_tDate.vSetFontSize(h);
    vSetDateLabelColours();
    // The hover colour goes on after the normal one, so a redraw with the mouse on the label keeps
    // the highlight.
    if (m_bDateHover && m_bTitleColour) m_tDate.vSetBkColor(7);
}

bool C_StatTableScreen::bSetTitle(const std::string& sStartText, const std::string& sEndText) {
    vPlaceLabels();
    m_tTitle.vSetText(pszCaption());
    m_tDate.vSetText(sStartText + " 至 " + sEndText);
    vDrawTitles();
    // The title can be set again on the same screen, so the date label is added only when the
    // application does not list it yet.
    bool bThere = false;
    for (const N_GUI::C_Control* p : m_oApp.m_vControls) bThere = bThere || p == &m_tDate;
    if (!bThere) m_oApp.vAddControl(&m_tDate);
    return true;
}

void C_StatTableScreen::vDrawTitles() {
    m_tTitle.vDraw();
    m_tDate.vDraw();
}

void C_StatTableScreen::vSetDateLabelColours() {
    m_tDate.vSetTextColor(14);
    m_tDate.vSetBkColor(m_bTitleColour ? 12 : 0);
}

// Reads the old state, recolours, then flips the flag. Nothing is drawn here; the caller follows
// with vDrawTitles.
void C_StatTableScreen::vToggleTitleColours() {
    if (m_bTitleColour) {
        m_tTitle.vSetBkColor(0);
        m_tDate.vSetBkColor(0);
    } else {
        m_tTitle.vSetBkColor(1);
        m_tDate.vSetBkColor(m_bDateHover ? 7 : 12);
    }
    m_bTitleColour = !m_bTitleColour;
}

void C_StatTableScreen::vOnDateLabelHover(bool bOver) {
    m_bDateHover = bOver;
    m_tDate.vSetBkColor(bOver ? 7 : 12);
    m_tDate.vDraw();
}

// Grid 0 starts with its cursor shown and grid 1 with it hidden; vOnFocusChange swaps them from
// then on. The font size must already be loaded.
void C_StatTableScreen::vSetGridOptions(int g) {
    C_GridViewEntity* e = m_aGrid[g].m_pEntity.get();
    e->vSetAttribute("字型大小", m_iFontSize);
    if (m_bColumnGap) e->vSetAttribute("欄位間隔比例(%)", 20);
    e->vSetOption("顯示標題游標");
    e->vSetOption("游標資料移動");
    e->vSetOption(g == 0 ? "顯示游標" : "關閉游標");
    e->vSetOption("游標頁循環");
    e->vSetOption("欄位游標循環");
}

bool C_StatTableScreen::bShow(T_StatTableContext* pContext, const std::string& sStartText,
                              const std::string& sEndText) {
    const int32_t h = m_iTitleHeight, W = iGetScreenWidth(), H = iGetScreenHeight();
    vSetViewPort(0, 0, W - 1, H - 1, 1);
    N_Frame::vClearToTVModeArea();
    // Kept as a pointer because iHandleKey writes new days through it and iChartJump the screen
    // code, so the context must outlive the screen.
    m_pContext = pContext;
    bSetTitle(sStartText, sEndText);
    vDrawOuterFrame();
    // Must precede vSetGridOptions, which passes m_iFontSize to the grids.
    bLoadSettings(m_iFontSize);
    if (!m_bOneGridFrame) vDrawRectangleColor(1, h + 1, W / 2, H - h - 8, 15);
    vPlaceGrids();
    for (int g = 0; g < 2; ++g) {
        vSetGridOptions(g);
        m_aGrid[g].m_pEntity->vSetNotifyHandler(0, this, vSortThunk);
    }
    m_aGrid[0].vSetFocusHandler(this, vFocusThunk0);
    m_aGrid[1].vSetFocusHandler(this, vFocusThunk1);
    vSetColumnTitles(0);
    vSetColumnTitles(1);
    m_tDate.vSetEventHandler(N_GUI::GUI_CODE_HOVER, this, vHoverThunk);
    return true;
}

// With W 800, H 600 and h 24 each half is 398 wide and 542 high, at x 2 and x 402. At full width
// only the focused grid is placed, and the other keeps its old rectangle until half screen
// returns.
void C_StatTableScreen::vPlaceGrids() {
    const int32_t h = m_iTitleHeight, W = iGetScreenWidth(), H = iGetScreenHeight();
    if (m_bHalfScreen) {
        const int32_t w = (W - 2) / 2 - 1;
        m_aGrid[0].vSetRect(2, h + 2, w, H - 2 * h - 10);
        m_aGrid[1].vSetRect((W - 2) / 2 + 3, h + 2, w, H - 2 * h - 10);
    } else {
        m_aGrid[iFocusedGrid()].vSetRect(2, h + 2, W - 3, H - 2 * h - (m_bOneGridFrame ? 12 : 10));
    }
}

// The frame stops a title height and a few pixels above the window's bottom, which leaves the foot
// free for the subtotal line.
void C_StatTableScreen::vDrawOuterFrame() {
    const int32_t h = m_iTitleHeight, W = iGetScreenWidth(), H = iGetScreenHeight();
    vDrawRectangleColor(1, h + 1, W - 1, H - h - (m_bOneGridFrame ? 10 : 8), 15);
}

void C_StatTableScreen::vDrawGrids() {
    m_aGrid[iFocusedGrid()].vDraw();
    if (m_bHalfScreen) m_aGrid[1 - iFocusedGrid()].vDraw();
}

// Rebuilds the whole picture from the current font and screen size. The title height is read first
// because the frame, labels and grids are all measured from it, and clearing comes before drawing.
void C_StatTableScreen::vRedraw() {
    m_iTitleHeight = iGetFontSize();
    const int32_t h = m_iTitleHeight, W = iGetScreenWidth(), H = iGetScreenHeight();
    vSetViewPort(0, 0, W - 1, H - 1, 1);
    N_Frame::vClearToTVModeArea();
    vDrawOuterFrame();
    vPlaceLabels();
    vDrawTitles();
    vSetGridAttribute(0, "字型大小", m_iFontSize);
    const int f = iFocusedGrid();
    if (m_bHalfScreen) {
        vDrawRectangleColor(1, h + 1, W / 2, H - h - 8, 15);
        vPlaceGrids();
        vSetColumnTitles(0);
        vSetGridAttribute(1, "字型大小", m_iFontSize);
        if (m_bColumnGap) vSetGridAttribute(1, "欄位間隔比例(%)", 20);
        vSetColumnTitles(1);
        // With the left grid in focus, the right one takes over its row so that the pair stays
        // level.
        if (f == 0) vSetGridAttribute(1, "游標位置", iGridAttribute(0, "游標位置"));
        m_aGrid[0].vDraw();
        m_aGrid[1].vDraw();
    } else {
        vPlaceGrids();
        // Grid 0 received the font size above, so only a focused grid 1 still needs it here.
        if (f == 1) {
            vSetGridAttribute(1, "字型大小", m_iFontSize);
            if (m_bColumnGap) vSetGridAttribute(1, "欄位間隔比例(%)", 20);
        }
        vSetColumnTitles(f);
        m_aGrid[f].vDraw();
    }
    vDrawSubtotal();
}

// ---- settings --------------------------------------------------------------

bool C_StatTableScreen::bLoadSettings(int32_t& iFontSize) {
    // The default of 24 stands when the table or its row is absent. If several rows carry the
    // name, the last one read wins.
    iFontSize = 24;
    C_DataSet set;
    C_ScreenSetting::bLoadSetting(set);
    C_DataSetTable* t = set.pFindTable(pszSettingsTable());
    if (!t) return true;
    bool bOtherVersion = false;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
        if (r.tGetCell("名稱").sGetString() != "報價") continue;
        iFontSize = r.tGetCell("字型大小").lGetInt32();
        if (r.tGetCell("紀錄檔版本").sGetString() != "V1.0") bOtherVersion = true;
    }
    if (bOtherVersion) {
        // The size read stays in use for this visit; the next one starts anew.
        iBugOut(0, "[%s] 設定版本不符, 重建", pszSettingsTable());
        // Removal waits until the loop is done, because the row iterator walks this very table.
        // The next load then finds no table and falls back to 24.
        set.bRemoveTable(pszSettingsTable());
        C_ScreenSetting::bSaveSetting(set);
    }
    return true;
}

bool C_StatTableScreen::bSaveSettings(int32_t iFontSize) {
    C_DataSet set;
    // The whole set is read first and written back, so the settings of other screens in it
    // survive.
    C_ScreenSetting::bLoadSetting(set);
    if (C_DataSetTable* t = set.pFindTable(pszSettingsTable())) {
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            if (r.tGetCell("名稱").sGetString() != "報價") continue;
            r.tGetCell("紀錄檔版本").vSetString("V1.0");
            r.tGetCell("字型大小").vSetInt32(iFontSize);
        }
    } else {
        C_DataSetTable* pNew = set.pTable(pszSettingsTable());
        // The columns are added before the row, whose cells are looked up by column name.
        C_DataSetTableRef ref(pNew);
        ref.bAddStringColumn("名稱", "");
        ref.bAddStringColumn("紀錄檔版本", "");
        ref.bAddInt32Column("字型大小");
        C_DataSetRow r(pNew);
        r.vAppendRow();
        r.tGetCell("名稱").vSetString("報價");
        r.tGetCell("紀錄檔版本").vSetString("V1.0");
        r.tGetCell("字型大小").vSetInt32(iFontSize);
    }
    return C_ScreenSetting::bSaveSetting(set);
}

// ---- the run ---------------------------------------------------------------

void C_StatTableScreen::vGiveFocus(int g) { m_aGrid[g].vSetFocus(true); }

// May be called again on the same screen after STAT_RECOMPUTE, so m_bAttached makes sure the grids
// are added just once. The focused side is drawn first, and the other only in half screen.
int32_t C_StatTableScreen::iRun() {
    if (!m_bAttached) {
        m_oApp.vAddControl(&m_aGrid[0]);
        m_oApp.vAddControl(&m_aGrid[1]);
        m_bAttached = true;
    }
    if (m_bSecondFocused) {
        m_aGrid[1].vDraw();
        if (m_bHalfScreen) m_aGrid[0].vDraw();
        vGiveFocus(1);
    } else {
        m_aGrid[0].vDraw();
        if (m_bHalfScreen) m_aGrid[1].vDraw();
        vGiveFocus(0);
    }
    vDrawSubtotal();
    int32_t iResult = STAT_STAY;
    while (iResult < STAT_LEAVE) {
        // Noted before each event, so iFocusedGrid still has an answer if the focus then moves off
        // both grids.
        m_bSecondFocused = m_oApp.m_pFocus == &m_aGrid[1];
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iCode == 0) continue;
        // Dispatch runs before the frame's handler, so the handler sees the focus, cursor and sort
        // as the controls left them.
        if (!bStatHeldBack(ev.iCode)) m_oApp.bDispatchEvent(&ev);
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) iResult = iHandleKey(ev);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) iResult = iHandleMouse(ev);
    }
    return iResult;
}

// A nonzero cState means the grid gained the focus and shows its cursor; the redraw makes the
// change visible at once.
void C_StatTableScreen::vOnFocusChange(int g, const T_GuiEvent& ev) {
    m_aGrid[g].m_pEntity->vSetOption(ev.cState ? "顯示游標" : "關閉游標");
    m_aGrid[g].vDraw();
}

// The callback data must be the screen itself. The focus event is not asked which grid it belongs
// to, so each grid has its own thunk.
void C_StatTableScreen::vFocusThunk0(void* p, T_GuiEvent* ev) { static_cast<C_StatTableScreen*>(p)->vOnFocusChange(0, *ev); }
void C_StatTableScreen::vFocusThunk1(void* p, T_GuiEvent* ev) { static_cast<C_StatTableScreen*>(p)->vOnFocusChange(1, *ev); }
void C_StatTableScreen::vSortThunk(void* p, T_GuiEvent*) { static_cast<C_StatTableScreen*>(p)->vOnSortColumn(); }
void C_StatTableScreen::vHoverThunk(void* p, T_GuiEvent* ev) {
    static_cast<C_StatTableScreen*>(p)->vOnDateLabelHover(ev->cState != 0);
}

// The column's data binding, not its heading, is the sort key passed to the table. Without a
// notified column the old sort stays.
void C_StatTableScreen::vOnSortColumn() {
    const C_GridViewEntity* e = m_aGrid[iFocusedGrid()].m_pEntity.get();
    if (!e->m_pNotifiedColumn) return;
    m_sSortColumn = e->m_pNotifiedColumn->DataBinding;
    iBugOut(0, "[%s] 排序 %s", pszCaption(), m_sSortColumn.c_str());
    vSortByColumn(m_sSortColumn);
}

// In full screen the hidden grid gets nothing and falls behind; vSwitchHalfScreen copies the
// position over before showing it again.
void C_StatTableScreen::vSendToGrids(int32_t iCode) {
    const int f = iFocusedGrid();
    m_aGrid[f].vSendKey(iCode);
    if (m_bHalfScreen) m_aGrid[1 - f].vSendKey(iCode);
}

void C_StatTableScreen::vCopyRow(int iFrom, int iTo) {
    vSetGridAttribute(iTo, "游標位置", iGridAttribute(iFrom, "游標位置"));
    vGiveFocus(iTo);
}

// The chosen key is posted and not handled here, so it passes through iRun's loop, dispatch
// included, just like a typed one.
int32_t C_StatTableScreen::iRunMenu(int iPlacement) {
    std::string s;
    sBuildMenu(s);
    const int32_t k = (g_pfnStatMenu ? g_pfnStatMenu : iStatPopMenu)(s, iPlacement);
    if (k != 0) bPostKey(k, 0);
    return STAT_STAY;
}

// A code that is not in the table moves and redraws nothing, yet the link still goes out for the
// row already under the cursor.
int32_t C_StatTableScreen::iFindAndShow(uint16_t wCode) {
    if (bMoveCursorToCode(wCode)) vRedraw();
    if (m_bLinkAfterFind) vBroadcastLink();
    return STAT_STAY;
}

int32_t C_StatTableScreen::iHandleKey(T_GuiEvent& ev) {
    // The table sees the key first and can replace any of the frame's own handling.
    if (int32_t r = STAT_STAY; bTableKey(ev, r)) return r;
    const int32_t c = ev.iCode;
    const int f = iFocusedGrid();
    auto reset = [&] {
        vSubtotalReset();
        vDrawSubtotal();
    };
    switch (c) {
    case KEY_ESC:
    case KEY_CLOSING: return STAT_LEAVE;
    case KEY_REDRAW: vRedraw(); return STAT_STAY;
    case KEY_F1: return iRunMenu(2);
    case KEY_ENTER:
    case KEY_F8: return iChartJump(false);
    case KEY_F9: return iChartJump(true);
    case 9: vSwitchHalfScreen(); return STAT_STAY;
    // The sort is not done here; this case follows it up by giving the navigator the rows in their
    // present order and redrawing both grids.
    case KEY_SPACE:
        vSendListToShuttle();
        m_aGrid[0].vDraw();
        m_aGrid[1].vDraw();
        reset();
        vBroadcastLink();
        return STAT_STAY;
    // The exclamation mark. Confirmed days go into the context before the loop ends with
    // STAT_NEW_RANGE, because iRunRangeTableVisit reads them there for a fresh screen. After a
    // cancel the grid gets the focus back.
    case 33: {
        int32_t a = 0, b = 0;
        if (bAskDateRange(a, b) && m_pContext) {
            m_pContext->iStartDay = a;
            m_pContext->iEndDay = b;
            return STAT_NEW_RANGE;
        }
        vGiveFocus(f);
        vBroadcastLink();
        return STAT_STAY;
    }
    case 47:
    case 63: {
        T_CommodityLocator loc;
        if (iChooseOneStock(loc, false) < 0) return STAT_STAY;
        return iFindAndShow(loc.tKey.wCode());
    }
    // The letter U. A result of 0 or less changes nothing; otherwise the size is saved at once and
    // vRedraw carries it to the second grid.
    case 85: {
        const int iSize = iRunFontSizeDialogFor(m_iFontSize);
        if (iSize > 0) {
            m_iFontSize = iSize;
            vSetGridAttribute(0, "字型大小", iSize);
            bSaveSettings(iSize);
            vRedraw();
        }
        return STAT_STAY;
    }
    case KEY_PGUP:
    case KEY_PGDN:
        vSendToGrids(c);
        reset();
        vBroadcastLink();
        return STAT_STAY;
    case KEY_END:
    case KEY_HOME:
        // The grids get 643 or 644 in place of 131 or 132. In half screen 131 from the left grid
        // then moves the focus right, and 132 from the right grid moves it left, on the same row.
        vSendToGrids(c == 132 ? 644 : 643);
        if (m_bHalfScreen && c == 131 && f == 0) vCopyRow(0, 1);
        if (m_bHalfScreen && c == 132 && f == 1) vCopyRow(1, 0);
        reset();
        vBroadcastLink();
        return STAT_STAY;
    case KEY_SHIFT | KEY_UP:
    case KEY_SHIFT | KEY_DOWN:
        vSendToGrids(c);
        reset();
        vBroadcastLink();
        return STAT_STAY;
    case KEY_UP:
    case KEY_DOWN:
        // A grid without a cursor has a negative position; it is put on the last row first, so
        // with 50 rows the move starts from 49.
        for (int g = 0; g < 2; ++g)
            if (iGridAttribute(g, "游標位置") < 0) vSetGridAttribute(g, "游標位置", iRowCount() - 1);
        vSendToGrids(c);
        reset();
        vBroadcastLink();
        return STAT_STAY;
    case KEY_LEFT:
    case KEY_RIGHT:
        // Code 133 goes from the right grid to the left and the other key goes the opposite way,
        // keeping the row number. At full width there is no side to change to.
        if (m_bHalfScreen) vCopyRow(c == 133 ? 1 : 0, c == 133 ? 0 : 1);
        reset();
        vBroadcastLink();
        return STAT_STAY;
    case KEY_SHIFT | KEY_LEFT:
    case KEY_SHIFT | KEY_RIGHT:
    case KEY_CTRL | KEY_LEFT:
    // These leave the subtotal and the link alone, unlike the row moves above.
    case KEY_CTRL | KEY_RIGHT: vSendToGrids(c); return STAT_STAY;
    case KEY_INS:
        // The table gets a position in the whole ranking, so it need not know which grid the row
        // came from.
        vSubtotalInsert(iDisplayPosition(f, iGridAttribute(f, "游標位置")));
        vDrawSubtotal();
        vBroadcastLink();
        return STAT_STAY;
    case KEY_CTRL | 'P': vPrint(); return STAT_STAY;
    case KEY_ALT | 'P':
        // Exclusive or with 10 flips two bits, so a second press restores the pattern.
        g_iBoxPattern ^= 10;
        vToggleTitleColours();
        vDrawTitles();
        vDrawSubtotal();
        return STAT_STAY;
    case KEY_ALT | KEY_F10: {
        vSendListToShuttle();
        if (C_SHUTTLE* nav = m_pContext ? m_pContext->pNavigator : nullptr) {
            // The cursor row can serve as list index because the list was just built from row 0 of
            // the same grid. The current stock must be set from it before its key is added to the
            // group.
            nav->rActive().m_iCurIndex = iGridAttribute(f, "游標位置");
            nav->iSetCurFromList();
            C_UserGroupEdit edit;
            bAddToUserStockGroup(edit, nav->m_CurStock.tKey, -1);
        }
        if (m_bLinkAfterUserGroup) vBroadcastLink();
        return STAT_STAY;
    }
    case KEY_CTRL | KEY_ALT | 'R':
        vDeleteRangeFile();
        // iRunRangeTableVisit answers this by fetching the results again for the same days,
        // keeping this screen object.
        return STAT_RECOMPUTE;
    default: break;
    }
    if (c >= 48 && c <= 57) {
        T_CommodityLocator loc;
        // The digit already typed is handed over as the first character of the code; a negative
        // result means no stock was chosen.
        if (iKeyInStockCode(iKeyInMarketType(m_iKind), c, loc, 0, 0, nullptr) < 0) return STAT_STAY;
        return iFindAndShow(loc.tKey.wCode());
    }
    return STAT_STAY;
}

bool C_StatTableScreen::bOnDateLabel(int32_t x, int32_t y) const { return m_tDate.bHitTest(x, y); }

// All four limits are exclusive. With W 800, H 600 and h 24, x runs from 2 to 798 and y from 50 to
// 560, so the grid's top strip of 24 pixels does not count.
bool C_StatTableScreen::bInGridArea(int32_t x, int32_t y) const {
    const int32_t h = m_iTitleHeight, W = iGetScreenWidth(), H = iGetScreenHeight();
    return 1 < x && x < W - 1 && h + h + 1 < y && y < H - h - (m_bOneGridFrame ? 10 : 15);
}

int32_t C_StatTableScreen::iHandleMouse(T_GuiEvent& ev) {
    if (int32_t iTaken = STAT_STAY; bTableMouse(ev, iTaken)) return iTaken;
    const int32_t W = iGetScreenWidth();
    auto reset = [&] {
        vSubtotalReset();
        vDrawSubtotal();
    };
    switch (ev.iCode) {
    case MOUSE_WHEEL_UP:
    case MOUSE_WHEEL_DOWN:
        // The wheel borrows key codes 129 and 130, so both grids move together.
        vSendToGrids(ev.iCode == MOUSE_WHEEL_UP ? 129 : 130);
        reset();
        vBroadcastLink();
        return STAT_STAY;
    case MOUSE_LBUTTON_DOWN: {
        if (m_bHalfScreen) {
            const int f = iFocusedGrid();
            for (int g = 0; g < 2; ++g) {
                if (m_aGrid[g].iHitTest(ev.iX, ev.iY) != 1) continue;
                // The halves start W / 2 apart, so a click at x 100 of 800 becomes 500 in the
                // other grid and lands on the same row there. The sign relies on the focus already
                // being on the clicked grid.
                m_aGrid[1 - f].m_pEntity->vMoveToPoint(f == 0 ? ev.iX + W / 2 : ev.iX - W / 2, ev.iY);
                break;
            }
        }
        if (bInGridArea(ev.iX, ev.iY)) {
            reset();
            vBroadcastLink();
        }
        if (bOnDateLabel(ev.iX, ev.iY)) {
            // A click on the dates is replayed as the exclamation mark, so its result,
            // STAT_NEW_RANGE included, is passed up unchanged.
            T_GuiEvent k;
            k.iCode = 33;
            return iHandleKey(k);
        }
        return STAT_STAY;
    }
    case MOUSE_LBUTTON_DBLCLK: {
        T_GuiEvent k;
        // Inside the grid area a double click acts as key 13, elsewhere as key 32; both still pass
        // the table's bTableKey.
        k.iCode = bInGridArea(ev.iX, ev.iY) ? 13 : 32;
        return iHandleKey(k);
    }
    case MOUSE_RBUTTON_DOWN: return iRunMenu(1);
    case MOUSE_MOVE:
        if (!bOnDateLabel(ev.iX, ev.iY)) {
            m_oApp.vRemoveControl(&m_tDate);
            m_oApp.vAddControl(&m_tDate);
            // The flag is cleared and the normal colour set before drawing. Only the mouse
            // position is tested, so this runs on each move off the label.
            m_bDateHover = false;
            vSetDateLabelColours();
            vDrawTitles();
        }
        return STAT_STAY;
    default: return STAT_STAY;
    }
}

// ---- half and full screen, the cursor -----------------------------------------

void C_StatTableScreen::vSetTitleCursorToSortColumn() {
    const int32_t a = iGridAttribute(iFocusedGrid(), "標題起始欄位");
    const int32_t b = iSortColumnSlot();
    int32_t c = b - a;
    if (c <= 0 && b != 0) c += 3;
    vSetGridAttribute(0, "標題游標位置", c);
    vSetGridAttribute(1, "標題游標位置", c);
}

void C_StatTableScreen::vSwitchHalfScreen() {
    const int f = iFocusedGrid();
    // The unfocused grid takes over the scroll position, cursor and first column in either
    // direction of the switch, so both sides agree when it next appears.
    for (const char* a : {"資料顯示起始位置", "游標位置", "標題起始欄位"})
        vSetGridAttribute(1 - f, a, iGridAttribute(f, a));
    vSetTitleCursorToSortColumn();
    if (m_bHalfScreen) {
        m_bHalfScreen = false;
        m_oApp.vRemoveControl(&m_aGrid[1 - f]);
        vGiveFocus(f);
    } else {
        m_bHalfScreen = true;
        m_oApp.vAddControl(&m_aGrid[1 - f]);
    }
    // The flag is flipped by now, as vRedraw and vPlaceGrids choose their layout from it.
    vRedraw();
    vBroadcastLink();
}

// Returns false without touching the cursor when the code is not in the table.
bool C_StatTableScreen::bMoveCursorToCode(uint16_t wCode) {
    const int32_t p = iFindCode(wCode);
    if (p < 0) return false;
    if (!m_bHalfScreen) {
        // One grid at full width shows every rank from the top.
        vSetGridAttribute(iFocusedGrid(), "游標位置", p);
        return true;
    }
    const int32_t n = iRowCount();
    // With 10 rows, positions 0 to 4 go left and 5 to 9 right, position 9 becoming row 0. With 9
    // rows, position 4 is row 4 from both ends, so the focus stays where it is.
    const int32_t c = (n + 1) / 2;
    int32_t iRow = p;
    if (p < c - 1 || (p == c - 1 && n % 2 == 0)) {
        vGiveFocus(0);
    } else if (p > c - 1) {
        vGiveFocus(1);
        iRow = n - 1 - p;
    }
    vSetGridAttribute(0, "游標位置", iRow);
    vSetGridAttribute(1, "游標位置", iRow);
    return true;
}

// ---- the navigator, the link and the charts --------------------------------

void C_StatTableScreen::vSendListToShuttle() {
    const int f = iFocusedGrid();
    const int32_t n = iRowCount();
    // The middle row of an odd count is in both halves; one grid at full
    // width shows every row.
    const int32_t iHalf = m_bHalfScreen ? (n + 1) / 2 : n;
    std::vector<T_StockInfoKeys> vKeys;
    for (int32_t r = 0; r < iHalf; ++r) {
        uint16_t w = 0;
        if (!bCodeAt(iDisplayPosition(f, r), w)) continue;
        T_StockInfoKeys k;
        k.vSetCode(w);
        // The kind is asked row by row, since a table may mix markets.
        k.vSetKind(wKindAt(iDisplayPosition(f, r)));
        vKeys.push_back(k);
    }
    C_SHUTTLE* nav = m_pContext ? m_pContext->pNavigator : nullptr;
    if (vKeys.empty() || !nav) return;
    nav->iSetListKeys(vKeys);
}

void C_StatTableScreen::vBroadcastLink() {
    if (!g_tConfig.bQuoControl) return;
    C_SHUTTLE* nav = m_pContext ? m_pContext->pNavigator : nullptr;
    if (!nav) return;
    const int32_t r = iGridAttribute(iFocusedGrid(), "游標位置");
    vSendListToShuttle();
    // The index is checked against the list now held, which may be shorter than the grid or an
    // older one if no keys were sent. It must be set before iSetCurFromList picks the stock.
    if (r >= 0 && r < nav->rActive().m_iCount) nav->rActive().m_iCurIndex = r;
    nav->iSetCurFromList();
    N_Frame::vSendQuoteLinkage(145, T_StockInfoKeys::sKeyText(nav->m_CurStock.tKey));
}

// Makes the cursor's stock current in the navigator, runs the chart, and returns STAT_CHART_EXIT
// if the chart leads to another screen. Otherwise the table stays and its cursor follows the
// navigator's stock.
int32_t C_StatTableScreen::iChartJump(bool bMinute) {
    C_SHUTTLE* nav = m_pContext ? m_pContext->pNavigator : nullptr;
    if (!nav) return STAT_STAY;
    const int f = iFocusedGrid();
    const int32_t r = iGridAttribute(f, "游標位置");
    const int32_t iListType = iChartListType();
    nav->iSetListType(iListType);
    vSendListToShuttle();
    if (r >= 0) nav->rActive().m_iCurIndex = r;
    nav->iSetCurFromList();
    // The stock's own kind with its code: a table of both markets (kind 2)
    // is no stock kind.
    const uint16_t wRemembered = nav->m_CurStock.tKey.wCode();
    const uint16_t wRememberedKind = nav->m_CurStock.tKey.wKind();
    auto run = [&](const char* pszEntry, int32_t iCode) {
        T_EntryCall call;
        call.pszName = pszEntry;
        call.iCode = iCode;
        return iRunScreenEntry(call);
    };
    int32_t iCode = bMinute ? 173 : 172;
    if (m_pContext) m_pContext->iScreenCode = iCode;
    // Screens can hand over to one another here: F9 starts with 173, an answer of 351 opens
    // iPQScreenMain, and 174 from there opens iMultiTekMain. Any other code ends the chain.
    iCode = run(bMinute ? "iTekMin5Main" : "iTekDayMain", iCode);
    while (iCode == 351 || iCode == 174) iCode = run(iCode == 351 ? "iPQScreenMain" : "iMultiTekMain", iCode);
    if (m_pContext) m_pContext->iScreenCode = iCode;
    // The code is already in the context, where iRunRangeTableVisit picks it up as the next
    // screen.
    if (iCode == 142 || iCode == 144 || iCode == 147 || iCode == 148 || iCode == 150) return STAT_CHART_EXIT;
    // If the list type was changed meanwhile, the current stock may come from another list, so the
    // one that opened the chart is put back before the cursor is moved.
    if (nav->rActive().m_iListType != iListType) nav->iSetCurStock(wRememberedKind, wRemembered);
    bMoveCursorToCode(nav->m_CurStock.tKey.wCode());
    // After codes 172 and 173 a key is posted and no redraw is done here; other codes that stay
    // redraw at once.
    if (iCode == 172) bPostKey(151, 0);
    else if (iCode == 173) bPostKey(152, 0);
    else vRedraw();
    return STAT_STAY;
}

// The rows are built once and shared; the screen's state enters only through the last argument, 1
// in half screen and 0 at full width, which is matched with the rows marked kHalf.
void C_StatTableScreen::sBuildMenu(std::string& sText) const {
    using namespace N_StatRows;
    constexpr unsigned kHalf = 1;  // choosing a side of the table is for the half screen only
    static const N_Frame::T_HelpMenuRow kRows[] = {
        kEsc, kDayChart, kMinuteChart, kAddSelf, kPrintMark, kPrint, kRecount, kDate, kSubtotal,
        oStatMenuRow("TAB", "全半畫面切換"),
        oStatMenuRow("RIGHT", "向右選擇表格項目", kHalf),
        oStatMenuRow("LEFT", "向左選擇表格項目", kHalf),
        kSort,
        oStatMenuRow("C_LEFT", "排序項目向左移動"),
        oStatMenuRow("C_RIGHT", "排序項目向右移動"),
        kFirst, kLast, kFont, kQuery,
    };
    sText = N_Frame::sHelpMenuText(kRows, false, m_bHalfScreen ? kHalf : 0);
}

}  // namespace N_StatTable
