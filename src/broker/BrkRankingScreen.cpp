/*
 * Holds the behaviour shared by the broker ranking screens: two grids over one ranked list, shown
 * side by side or one at full width. A derived screen hands over its rows and column sets with
 * vUseRows, which has to come before vShowRows and any sort, and fills in hooks such as vLayout,
 * iOnEnter and vNewRange. iRunEvents sends keys and mouse input to the virtual iOnKey and
 * iOnMouse, and unknown keys pass to iOnOtherKey. In half-screen mode both grids receive the same
 * movements, so cursor, scroll position and title cursor stay in step.
 */
#include "broker/BrkRankingScreen.h"

#include "broker/BrkStkScreen.h"
#include "broker/BrokerGroups.h"
#include "display/DDrawScreen.h"
#include "display/FontSizeDialog.h"
#include "display/InputQueue.h"
#include "foundation/BugOut.h"
#include "foundation/KeyCode.h"
#include "foundation/StockInfoKeys.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "lists/TypedCodeLookup.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstring>

namespace N_BRKBRK {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

C_BrkRankingScreen::C_BrkRankingScreen() = default;

// The grids hold plain pointers to this screen and to the row sources, so handler and source are
// cleared before each grid is taken out of the application. Both grids are treated alike, whether
// or not the right one is on show.
C_BrkRankingScreen::~C_BrkRankingScreen() {
    for (C_GridView* g : {&m_oLeft, &m_oRight}) {
        g->m_pEntity->vSetNotifyHandler(0, nullptr, nullptr);
        g->m_pEntity->vSetDataSource(nullptr);
        m_oApp.vRemoveControl(g);
    }
    m_oApp.vRemoveControl(&m_tHeader.tRight);
}

// Only pointers and spans are stored. The rows, the column tables and the name list must therefore
// live as long as the screen.
void C_BrkRankingScreen::vUseRows(C_BrkRankRows& rRanked, C_GridView::I_Data& rLeft, C_GridView::I_Data& rRight,
                                  std::span<const T_BrkColumnDef> tHalfSet, std::span<const T_BrkColumnDef> tFullSet,
                                  std::span<const char* const> tFullOnly) {
    m_pRanked = &rRanked;
    m_pLeftRows = &rLeft;
    m_pRightRows = &rRight;
    m_tHalfSet = tHalfSet;
    m_tFullSet = tFullSet;
    m_tFullOnly = tFullOnly;
}

// ---- set-up

void C_BrkRankingScreen::vLoadQuoteFont() {
    // If no usable size can be loaded, a positive size already held is kept; otherwise 24 is used.
    if (!bLoadBrkQuoteFormat(m_iQuoteFont) || m_iQuoteFont <= 0) m_iQuoteFont = m_iQuoteFont > 0 ? m_iQuoteFont : 24;
}

void C_BrkRankingScreen::vAttachHeader() {
    m_oApp.vAddControl(&m_tHeader.tRight);
    m_tHeader.tRight.vSetEventHandler(N_GUI::GUI_CODE_HOVER, &m_tHeader.tRight, &vBrkHoverThunk);
}

void C_BrkRankingScreen::vShowRows() {
    m_oLeft.m_pEntity->vSetDataSource(m_pLeftRows);
    m_oRight.m_pEntity->vSetDataSource(m_pRightRows);
}

void C_BrkRankingScreen::vPrepareGrids(int iGap) {
    for (C_GridView* g : {&m_oLeft, &m_oRight}) {
        C_GridViewEntity* e = g->m_pEntity.get();
        e->vSetAttribute("字型大小", m_iQuoteFont);
        e->vSetAttribute("欄位間隔比例(%)", iGap);
        e->vSetNotifyHandler(0, this, &vBrkSortThunk<C_BrkRankingScreen>);
        for (const char* o : {"顯示標題游標", "游標資料移動", "欄位游標循環", "游標頁循環"}) e->vSetOption(o);
        g->vSetFocusHandler(g, &vBrkGridFocusThunk);
    }
    m_oRight.m_pEntity->vSetOption("關閉游標");
}

// The left grid is always added, the right one only in half-screen mode. The focus is set before
// drawing because vDrawGrids goes by the focused grid.
void C_BrkRankingScreen::vAttachGrids() {
    m_oApp.vAddControl(&m_oLeft);
    if (m_bHalfScreen) m_oApp.vAddControl(&m_oRight);
    (bRightFocused() ? m_oRight : m_oLeft).vSetFocus(true);
    vDrawGrids();
}

int32_t C_BrkRankingScreen::iRunRanked(const char* pszSort, const char* pszTag) {
    vAttachGrids();
    iSortBy(pszSort);
    // Both grids get the same three steps, which keeps their headings aligned.
    for (int i = 0; i < 3; ++i) {
        m_oLeft.vSendKey(KEY_CTRL | KEY_RIGHT);
        m_oRight.vSendKey(KEY_CTRL | KEY_RIGHT);
    }
    vDrawGrids();
    const int32_t iResult = iRunEvents();
    iBugOut(0, "[%s] 離開 %d", pszTag, static_cast<int>(iResult));
    return iResult;
}

int32_t C_BrkRankingScreen::iRunEvents() {
    const int32_t iResult = iRunBrkEvents(
        m_oApp, [this](int32_t c) { return iOnKey(c); },
        [this](int32_t c, int32_t x, int32_t y) { return iOnMouse(c, x, y); });
    // Runs after the event loop whatever its result, so the font size is stored on every normal
    // way out.
    bSetBrkQuoteFontSize(m_iFontSize);
    return iResult;
}

// ---- columns, title cursor, sort

void C_BrkRankingScreen::vLeadColumn(T_GridColumn& c) const {
    if (iResolutionClass(iGetScreenWidth(), iGetScreenHeight()) <= 4) c.vSet("     股  名", "名稱", m_iShortLeadWidth, 0);
    else c.vSet("     股            名", "名稱", 22, 0);
}

// The old columns are cleared first, since the loop appends and a second call would otherwise
// double them. The set follows tColumnSet(), and bNeedLayout marks the grid for a new layout.
void C_BrkRankingScreen::vSetColumns(C_GridView& g) {
    g.pGetColumns()->clear();
    T_GridColumn lead;
    vLeadColumn(lead);
    g.vSetLeaderColumn(lead);
    g.m_pEntity->m_tState.bUseLeaderColumn = 1;
    std::vector<T_GridColumn>& v = *g.pGetColumns();
    for (const T_BrkColumnDef& d : tColumnSet()) v.emplace_back().vSet(d.pszHeader, d.pszBinding, d.iWidth, 1);
    g.m_pEntity->bNeedLayout = 1;
}

// Puts the title cursor back on the sorted column when the headings start at another column. The
// distance wraps round the set: with four columns, a sort position of 1 and a start of 2 give -1,
// which becomes 3. Position 0 is never wrapped.
void C_BrkRankingScreen::vSyncTitleCursor() {
    const int a = rFocused().m_pEntity->iGetAttribute("標題起始欄位");
    const std::span<const T_BrkColumnDef> vSet = tColumnSet();
    const int b = iBrkColumnPosition(m_sSortColumn, vSet);
    int p = b - a;
    if (p <= 0 && b != 0) p += static_cast<int>(vSet.size());
    m_oLeft.m_pEntity->vSetAttribute("標題游標位置", p);
    m_oRight.m_pEntity->vSetAttribute("標題游標位置", p);
}

// Translates the first heading column between the two sets, so the same column leads after the
// switch; half position 2 becomes full position 4 and the reverse. It reads m_bHalfScreen as the
// old mode, so it must run before the flag changes. Leaving half screen it only returns the
// position; the other way it also sets it on both grids.
int C_BrkRankingScreen::iSwapTitleStart(C_GridView& rFocusedGrid, C_GridView& rOtherGrid) {
    const int a = rFocusedGrid.m_pEntity->iGetAttribute("標題起始欄位");
    if (m_bHalfScreen) return a == 1 ? 2 : a == 2 ? 4 : a == 3 ? 7 : 0;
    const int t = a == 2 ? 1 : a == 4 ? 2 : a == 7 ? 3 : 0;
    rFocusedGrid.m_pEntity->vSetAttribute("標題起始欄位", t);
    rOtherGrid.m_pEntity->vSetAttribute("標題起始欄位", t);
    return t;
}

// Asking again for the column already sorted just clears m_bSorted and returns false, so iSortBy
// does not redraw; the request after that goes on to bSortBy. The column name is stored only if
// the sort was accepted.
bool C_BrkRankingScreen::bSortRanked(const std::string& sColumn) {
    m_bResort = 1;
    if (m_pRanked->m_bSorted == 1 && sColumn == m_sSortColumn) {
        m_pRanked->m_bSorted = 0;
        return false;
    }
    if (m_pRanked->bSortBy(sColumn)) m_sSortColumn = sColumn;
    return true;
}

void C_BrkRankingScreen::iSortBy(const std::string& sColumn) {
    if (!bSortRanked(sColumn)) return;
    if (m_bHalfScreen) {
        m_oLeft.vDraw();
        m_oRight.vDraw();
    } else {
        rFocused().vDraw();
    }
}

// A column found only in the full set may not be on show in the current mode, so the mode, the
// full-only names and the default are all passed in. The chosen name is stored again after the
// sort, because vSyncTitleCursor looks it up.
void C_BrkRankingScreen::vResort() {
    const std::string sKept =
        sBrkTakeResortColumn(m_sSortColumn, m_bHalfScreen != 0, m_tFullOnly, m_pszDefaultSort);
    iSortBy(sKept);
    m_sSortColumn = sKept;
}

// The other grid first takes over the scroll position and cursor, so it opens at the same place.
// The sort comes after the flag has changed, since the choice of column depends on the new mode.
int32_t C_BrkRankingScreen::iToggleHalfScreen() {
    C_GridView& f = rFocused();
    C_GridView& o = rOther();
    o.m_pEntity->vSetAttribute("資料顯示起始位置", f.m_pEntity->iGetAttribute("資料顯示起始位置"));
    o.m_pEntity->vSetAttribute("游標位置", f.m_pEntity->iGetAttribute("游標位置"));
    const int t = iSwapTitleStart(f, o);
    if (m_bHalfScreen) {
        m_bHalfScreen = 0;
        m_oApp.vRemoveControl(&o);
    } else {
        m_bHalfScreen = 1;
        m_oApp.vAddControl(&o);
        vOnOtherShown(o);
    }
    if (m_bResort) vResort();
    vSyncTitleCursor();
    vLayout();
    // Going to full screen, the heading start is set only after the layout has rebuilt the
    // columns, so the cursor is synchronised and the screen laid out once more.
    if (!m_bHalfScreen) {
        f.m_pEntity->vSetAttribute("標題起始欄位", t);
        vSyncTitleCursor();
        vLayout();
    }
    vAfterMove();
    return 0;
}

// ---- the rows at the cursor

std::string C_BrkRankingScreen::sCursorStock(C_GridView& g) {
    const int32_t i = g.m_pEntity->iGetAttribute("游標位置");
    C_GridView::I_Data* d = &g == &m_oRight ? m_pRightRows : m_pLeftRows;
    const char* p = d ? static_cast<const char*>(d->pGetRow(i)) : nullptr;
    return p ? std::string(p) : std::string();
}

void C_BrkRankingScreen::vBroadcastLink() {
    if (!g_tConfig.bQuoControl) return;
    if (!m_oLeft.m_bFocus && !m_oRight.m_bFocus) return;
    const std::string sCode = sCursorStock(m_oLeft.m_bFocus ? m_oLeft : m_oRight);
    T_CommodityLocator t;
    if (sCode.empty() || lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) < 0 ||
        !t.bIsValid())
        return;
    N_Frame::vSendQuoteLinkage(145, T_StockInfoKeys::sKeyText(t.tKey));
}

// Gives the charts the grid's stocks in displayed order, but only if the ranking has as many rows
// as the market has stocks. Rows that cannot be resolved are skipped, so iAt counts stored keys
// and not rows: with row 0 skipped, a current stock in row 2 gets index 1. The current stock is
// saved before the list is replaced and set again afterwards.
bool C_BrkRankingScreen::bSetChartStockList() {
    const long lTotal = iGetOldKindCount(m_iMarketKind);
    const long lRows = m_pRanked ? m_pRanked->iGetRowCount() : 0;
    if (lTotal != lRows) {
        iBugOut(0, "stock_total[%ld],iDataSize[%ld]", lTotal, lRows);
        return false;
    }
    C_GridView::I_Data* d = bRightFocused() ? m_pRightRows : m_pLeftRows;
    if (!d) return false;
    std::vector<T_StockInfoKeys> vKeys;
    const std::string sCur = rScreenShuttle().m_CurStock.sGetCode();
    int32_t iAt = 0;
    for (int32_t i = 0; i < lRows; ++i) {
        const char* p = static_cast<const char*>(d->pGetRow(i));
        T_CommodityLocator t;
        if (!p || lFindCommodityByCode(p, static_cast<int32_t>(std::strlen(p)), t) < 0 || !t.bIsValid()) continue;
        if (sCur == p) iAt = static_cast<int32_t>(vKeys.size());
        vKeys.push_back(t.tKey);
    }
    C_SHUTTLE& nav = rScreenShuttle();
    const T_CommodityLocator tCurrent = nav.m_CurStock;
    nav.iSetListType(7);
    nav.iSetListKeys(vKeys);
    nav.rActive().m_iCurIndex = iAt;
    if (tCurrent.bIsValid()) nav.iSetCurStockKey(tCurrent);
    return true;
}

// The right grid shows the list from its end, so an index is mirrored when that grid has the
// focus: of ten rows, index 2 becomes 7. A code not in the list leaves the cursor alone.
bool C_BrkRankingScreen::bPutCursorOn(const std::string& sCode) {
    const std::vector<std::string>& v = m_pRanked->m_vRows;
    const auto it = std::find(v.begin(), v.end(), sCode);
    if (it == v.end()) return false;
    int32_t i = static_cast<int32_t>(it - v.begin());
    if (bRightFocused()) i = m_pRanked->iGetRowCount() - i - 1;
    m_oLeft.m_pEntity->vSetAttribute("游標位置", i);
    if (m_bHalfScreen) m_oRight.m_pEntity->vSetAttribute("游標位置", i);
    return true;
}

bool C_BrkRankingScreen::bSetCurrentStock(const std::string& sCode) {
    T_CommodityLocator t;
    if (sCode.empty() || lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) < 0 ||
        !t.bIsValid())
        return false;
    rScreenShuttle().iSetCurStockKey(t);
    return true;
}

void C_BrkRankingScreen::vForward(int32_t c) {
    rFocused().vSendKey(c);
    if (m_bHalfScreen) rOther().vSendKey(c);
}

void C_BrkRankingScreen::vDrawGrids() {
    rFocused().vDraw();
    if (m_bHalfScreen) rOther().vDraw();
}

// Follows a chart's result until it is settled. With bPostCharts, 172 and 173 become a posted F8
// or F9 and n becomes 0, so the chart is opened by the normal key path. 351 and 174 open their
// screens at once, and the result of each goes round the loop again.
bool C_BrkRankingScreen::bLeaveAfterChart(int& n, bool bPostCharts) {
    for (;;) {
        if (bPostCharts && (n == 172 || n == 173)) {
            bPostKey(n == 172 ? KEY_F8 : KEY_F9, 0);
            n = 0;
            return true;
        }
        if (bBrkLeavesScreen(n)) return true;
        if (n != 351 && n != 174) return false;
        n = rBrkScreenEnv().fnScreen(n == 351 ? "iPQScreenMain" : "iMultiTekMain", n);
        if (m_pNav) m_pNav->iNextCode = n;
    }
}

// ---- keys and mouse

int32_t C_BrkRankingScreen::iOnKey(int32_t c) {
    switch (c) {
    case KEY_ESC:
    case KEY_CLOSING: return 101;
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_SHIFT | KEY_UP:
    case KEY_SHIFT | KEY_DOWN:
    case KEY_CTRL | KEY_END:
    case KEY_CTRL | KEY_HOME:
        vForward(c);
        vAfterMove();
        return 0;
    case KEY_SHIFT | KEY_LEFT:
    case KEY_SHIFT | KEY_RIGHT:
    case KEY_CTRL | KEY_LEFT:
    case KEY_CTRL | KEY_RIGHT: vForward(c); return 0;
    case KEY_END:
    case KEY_HOME:
    case KEY_UP:
    case KEY_DOWN:
        // A negative cursor is put on the last row before the key is forwarded, so the movement
        // starts from a real row.
        for (C_GridView* g : {&m_oLeft, &m_oRight})
            if (g->m_pEntity->iGetAttribute("游標位置") < 0)
                g->m_pEntity->vSetAttribute("游標位置", m_pRanked->iGetRowCount() - 1);
        vForward(c);
        vAfterMove();
        return 0;
    case KEY_LEFT:
    case KEY_RIGHT:
        if (m_bHalfScreen) {
            C_GridView& g = c == KEY_LEFT ? m_oLeft : m_oRight;
            // The grid gaining the focus takes the cursor row of the one losing it, so the cursor
            // stays on the same line.
            g.m_pEntity->vSetAttribute("游標位置", (c == KEY_LEFT ? m_oRight : m_oLeft).m_pEntity->iGetAttribute("游標位置"));
            g.vSetFocus(true);
        }
        return 0;
    case KEY_SPACE:
        vDrawGrids();
        vAfterMove();
        return 0;
    case KEY_TAB: return iToggleHalfScreen();
    case KEY_ENTER: return iOnEnter();
    case KEY_F1: {
        N_PopMenu::T_PopMenuCall call(sMenuText());
        // The chosen item is posted as a key, so a menu choice runs through the same path as
        // typing it.
        if (call.bRun(2, 0, nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
        return 0;
    }
    case KEY_F8: return iChart(false);
    case KEY_F9: return iChart(true);
    case KEY_CTRL | 'P': vPrint(); return 0;
    case '!': return iResetDates();
    case 'U': {
        const int iSize = iRunFontSizeDialogFor(m_iQuoteFont);
        if (iSize != 0) {
            m_iQuoteFont = iSize;
            bSaveBrkQuoteFormat(iSize);
            vLayout();
        }
        return 0;
    }
    case 'A':
    case 'a':
    case 'B':
    case 'b':
    case 'C':
    case 'c':
    case 'D':
    case 'd': {
        // The four rankings, 212 to 215.
        const int n = 212 + ((c | 0x20) - 'a');
        auto bIn = [n](const std::vector<int>& v) { return std::find(v.begin(), v.end(), n) != v.end(); };
        // Zeroed dates and an empty stock make the next ranking ask for them; codes not in these
        // lists keep the present values.
        if (bIn(m_viDropRangeFor) && m_pNav) m_pNav->aiSelect[0] = m_pNav->aiSelect[1] = 0;
        if (bIn(m_viDropStockFor)) rScreenShuttle().m_CurStock = T_CommodityLocator{};
        return n;
    }
    case KEY_REDRAW: vLayout(); return 0;
    default: return iOnOtherKey(c);
    }
}

int32_t C_BrkRankingScreen::iOnMouse(int32_t c, int32_t x, int32_t y) {
    switch (c) {
    case MOUSE_WHEEL_UP:
    case MOUSE_WHEEL_DOWN: vForward(c == MOUSE_WHEEL_UP ? KEY_PGUP : KEY_PGDN); return 0;
    case MOUSE_LBUTTON_DOWN: {
        const bool bHead = m_oLeft.iHitTest(x, y) == 1 || (m_bHalfScreen && m_oRight.iHitTest(x, y) == 1);
        if (!m_bHalfScreen || !bHead) {
            vAfterMove();
            return m_tHeader.tRight.bHitTest(x, y) ? iResetDates() : 0;
        }
        const int W = iGetScreenWidth();
        C_GridView& o = rOther();
        // In half-screen mode a click on a heading is repeated on the other grid half a screen
        // away: on a width of 1024, x 100 on the left becomes 612 on the right.
        o.m_pEntity->vMoveToPoint(x + (&o == &m_oRight ? W / 2 : -W / 2), y);
        vAfterMove();
        return 0;
    }
    case MOUSE_LBUTTON_DBLCLK:
        if (bBrkOnGridHead(m_oLeft, m_oRight, m_bHalfScreen, x, y)) {
            bPostKey(KEY_SPACE, 0);
            return 0;
        }
        return iOnKey(KEY_ENTER);
    case MOUSE_RBUTTON_DOWN: vBrkRightMenu(sMenuText()); return 0;
    case MOUSE_MOVE: vBrkUnhoverDate(m_oApp, m_tHeader, x, y); return 0;
    default: return 0;
    }
}

bool C_BrkRankingScreen::bAskDateRange(T_Shuttle& nav) { return bAskBrokerDateRange(nav); }

// The dates are cleared so that the question is really asked. If it is cancelled, both are put
// back and the rows stay; if answered, vNewRange lets the derived screen load the new range.
int32_t C_BrkRankingScreen::iResetDates() {
    if (!m_pNav) return 0;
    const int aiKept[2] = {m_pNav->aiSelect[0], m_pNav->aiSelect[1]};
    m_pNav->aiSelect[0] = m_pNav->aiSelect[1] = 0;
    if (bAskDateRange(*m_pNav)) {
        vNewRange();
        return 0;
    }
    m_pNav->aiSelect[0] = aiKept[0];
    m_pNav->aiSelect[1] = aiKept[1];
    m_oLeft.vDraw();
    vRangeKept();
    return 0;
}

}  // namespace N_BRKBRK
