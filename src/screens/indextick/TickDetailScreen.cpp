/*
 * Shared base for tick detail screens: a title line, a two-block grid of tick rows, a lower frame
 * and the key loop. The row source binds a commodity's ticks and hands rows their field indices,
 * decimals and reference price. The loop refreshes, takes one input code, then looks at the reload
 * channel, and a nonzero result from either ends the screen and becomes its return value. Derived
 * screens supply layout, start, refresh and their own keys, and call the helpers here for the
 * common work. Area layout has to run before the border is drawn, because the border uses the
 * bottom edge computed there.
 */
#include "screens/indextick/TickDetailScreen.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "display/TextOut.h"
#include "display/KeyNameTable.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/KeyCode.h"
#include "frame/LayoutScenario.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenFrame.h"
#include "frame/WebPages.h"
#include "frame/MainMenu.h"
#include "gui/GridView.h"
#include "gui/GridViewEntity.h"
#include "gui/Lable.h"
#include "gui/Clock.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "platform/Clock.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "frame/ServiceKeys.h"

#include <cstdio>

namespace N_TickDetail {

namespace {

int32_t iKey(const char* psz) { return iKeyNameToCodeSafe(psz); }

}  // namespace

// Calls fn with the row and returns true, or returns false without calling it when the ticks are
// unusable, the index is outside 0..count-1 or the row does not exist. The pass object is made
// before the count is read and lives until the return, so the checks and fn run within one pass.
// fn gets a reference to a temporary row and must not keep it.
bool bReadTickRow(const T_TickDetailRowBase& r, const std::function<void(const N_ApKernel::C_TickRow&)>& fn) {
    if (!r.pTick || !r.pTick->bIsUsable()) return false;
    N_ChartGUI::C_TickPass pass(r.pTick);
    if (r.iRow < 0 || r.iRow >= r.pTick->iGetCount() || !N_ChartGUI::bRowExists(*r.pTick, r.iRow)) return false;
    fn(r.pTick->oGetRow(r.iRow));
    return true;
}

void vClearCell(N_GUI::N_Controls::T_CellInfo* p) {
    p->strData.clear();
    p->iTextColor = 0;
    p->iTextColorKind = 0;
    p->iBackColor = 0;
    p->iBackColorKind = 0;
}

// Writes the time cell in colour 14. A missing row inside the tick count keeps "00:00:00", while a
// row at or past the count, or one without usable ticks, becomes blank. An existing row with time
// 0 also keeps the zeros; otherwise fnSplit breaks the raw time into hour, minute and second, so
// 9, 5, 3 shows as "09:05:03".
void vSetTickTimeCell(N_GUI::N_Controls::T_CellInfo* p, const T_TickDetailRowBase& r, bool bExists, int64_t iTime,
                      void (*fnSplit)(int64_t, int&, int&, int&)) {
    p->strData = "00:00:00";
    p->iTextColor = 14;
    if (!bExists) {
        if (!r.pTick || !r.pTick->bIsUsable() || r.iRow >= r.pTick->iGetCount()) p->strData.clear();
        return;
    }
    if (iTime == 0) return;
    int h = 0, m = 0, sec = 0;
    fnSplit(iTime, h, m, sec);
    char sz[32];
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", h, m, sec);
    p->strData = sz;
}

// Gives one row fewer than the tick count and never a negative number: 0 or 1 ticks give 0 rows,
// 301 ticks give 300. The result is also kept in m_iRowCount.
int32_t C_TickDetailRows::iGetRowCount() {
    int n = 0;
    if (m_oTick.bIsUsable()) {
        N_ChartGUI::C_TickPass pass(&m_oTick);
        n = m_oTick.iGetCount();
    }
    m_iRowCount = n - 1 < 0 ? 0 : n - 1;
    return m_iRowCount;
}

bool C_TickDetailRows::bTicksChanged() { return N_ChartGUI::bTickChanged(&m_oTick); }

// Prepares the row template r; r.pCommodity must already be set, as it is used unchecked. The row
// keeps a pointer to this object's m_oTick, so this object must outlive the rows made from r and
// stay at its address.
void C_TickDetailRows::vBindTicks(T_TickDetailRowBase& r, const char* pszRange,
                                  const char* const (&apszFields)[T_TickDetailRowBase::kFields]) {
    m_oTick = N_ApKernel::C_Tick();
    r.pCommodity->oGetTick(m_oTick, nullptr);
    r.pTick = &m_oTick;
    // A null range name leaves the tick data's range as it came.
    if (m_oTick.pGetData() && pszRange) m_oTick.pGetData()->vSetRange(pszRange);
    N_ApKernel::C_TickStructInfo* pInfo =
        m_oTick.bIsUsable() && m_oTick.pGetKernel() ? m_oTick.pGetKernel()->pGetTickStructInfo() : nullptr;
    // Field names become indices once here, so that rows need no lookup by name. A null name, or
    // ticks without structure info, gives -1, which users of aiField must test for.
    for (int i = 0; i < T_TickDetailRowBase::kFields; ++i)
        r.aiField[i] = pInfo && apszFields[i] ? pInfo->iGetIndexByName(apszFields[i]) : -1;
    N_ApKernel::C_CurStatus c;
    r.pCommodity->oGetCurStatus(c);
    r.iReference = c.iGetInt32ByName("參考價");
    r.iDecimals = c.iGetInt32ByName("小數位數");
    r.iTotalField = 0;
}

// The label positions in t index m_apLabel directly, so each of them must be below t.iCount.
C_TickDetailTitle::C_TickDetailTitle(const T_TitleLabels& t)
    : m_pMark(std::make_unique<N_GUI::N_Controls::C_KivMark>()), m_tLabels(t) {
    const int f = iGetFontSize();
    if (f > 0) m_iFontSize = f;
    m_apLabel.resize(static_cast<size_t>(t.iCount));
    for (auto& p : m_apLabel) p = std::make_unique<N_GUI::N_Controls::C_Lable>();
    m_apLabel[static_cast<size_t>(t.iTitle)]->vSetText("分時價量明細表");
    m_apLabel[static_cast<size_t>(t.iCaption)]->vSetText(t.pszCaption);
    m_apLabel[static_cast<size_t>(t.iName)]->vSetTextColor(t.iNameColour);
    m_apLabel[static_cast<size_t>(t.iName)]->m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    m_apLabel[static_cast<size_t>(t.iValue)]->m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
}

C_TickDetailTitle::~C_TickDetailTitle() = default;

// m_iFontSize keeps the requested size, but the mark's box follows the font really selected: if 20
// is asked for and the pen ends up with a 16 font, the box is 48 by 16. The position is left
// alone.
void C_TickDetailTitle::vSetMarkFont(int f) {
    m_iFontSize = f;
    int h = f;
    if (m_pMark->m_pPen) {
        m_pMark->m_pPen->pSelectFontSize(f);
        if (m_pMark->m_pPen->m_pFont) h = m_pMark->m_pPen->m_pFont->m_nSize;
    }
    m_pMark->C_Control::vSetRect(m_pMark->m_iX, m_pMark->m_iY, 3 * h, h);
}

// Applies the size to the mark and the labels except the one at iFixed, which keeps its own font.
void C_TickDetailTitle::vSetFontSize(int f) {
    vSetMarkFont(f);
    for (int i = 0; i < m_tLabels.iCount; ++i)
        if (i != m_tLabels.iFixed) m_apLabel[static_cast<size_t>(i)]->vSetFontSize(f);
}

// Places the labels in units of the font size; h goes to the control's own box, not to the labels.
// With x 5, W 1014 and d 16 the name starts at 59, the title at 456 (112 wide), the caption at 867
// (56 wide) and the value at 923, exactly where the caption ends.
void C_TickDetailTitle::vSetRect(int32_t x, int32_t y, int32_t W, int32_t h) {
    vPlaceTitle(x, y, W, h);
    const int d = m_iFontSize;
    m_apLabel[static_cast<size_t>(m_tLabels.iName)]->vSetRect(x + 3 * d + 6, y, static_cast<int>(m_tLabels.dNameWidth * d), d);
    m_apLabel[static_cast<size_t>(m_tLabels.iTitle)]->vSetRect(x + W / 2 - static_cast<int>(3.5 * d), y, 7 * d, d);
    m_apLabel[static_cast<size_t>(m_tLabels.iCaption)]->vSetRect(x + W - static_cast<int>(9.5 * d), y,
                                                                 static_cast<int>(3.5 * d), d);
    m_apLabel[static_cast<size_t>(m_tLabels.iValue)]->vSetRect(x + W - 6 * d, y, 6 * d, d);
}

void C_TickDetailTitle::vDraw() {
    m_pMark->vDraw();
    m_apLabel[static_cast<size_t>(m_tLabels.iTitle)]->vDraw();
    m_apLabel[static_cast<size_t>(m_tLabels.iName)]->vDraw();
    for (int i = 0; i < m_tLabels.iCount; ++i)
        if (i != m_tLabels.iTitle && i != m_tLabels.iName && i != m_tLabels.iValue) m_apLabel[static_cast<size_t>(i)]->vDraw();
    N_GUI::N_Controls::C_Lable& v = *m_apLabel[static_cast<size_t>(m_tLabels.iValue)];
    if (!v.m_sText.empty()) v.vDraw();
}

void C_TickDetailTitle::vSetName(const char* psz) { m_apLabel[static_cast<size_t>(m_tLabels.iName)]->vSetText(psz ? psz : ""); }

// Draws at once, without waiting for the next full draw. An empty text is drawn here too, whereas
// vDraw skips an empty value label.
void C_TickDetailTitle::vShowTotal(const std::string& sText) {
    N_GUI::N_Controls::C_Lable& v = *m_apLabel[static_cast<size_t>(m_tLabels.iValue)];
    v.vSetText(sText);
    v.vDraw();
}

void C_TickDetailTitle::vPlaceTitle(int32_t x, int32_t y, int32_t W, int32_t h) {
    C_Control::vSetRect(x, y, W, h);
    m_pMark->C_Control::vSetRect(x, y, m_pMark->m_iWidth, m_pMark->m_iHeight);
}

// Tests against a title placed at (5, 5), as vLayoutArea does, and not against the mark's stored
// position. With font size 16 it accepts x 5 to 52 and y 5 to 20. Moving the title means changing
// these bounds as well.
bool C_TickDetailTitle::bHitMark(int32_t x, int32_t y) const {
    const int d = m_iFontSize;
    return x > 4 && x < 3 * d + 5 && y > 4 && y < d + 5;
}

void C_TickDetailTitle::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent) return;
    m_pMark->vOnKey(pEvent);
    if (pEvent->iCode == 0xFFDE) m_bMarkHit = m_pMark->bHitTest(pEvent->iX, pEvent->iY);
}

C_TickDetailScreen::C_TickDetailScreen(C_SHUTTLE* pNavigator, uint32_t dwBackFillMs)
    : m_pGrid(std::make_unique<N_GUI::N_Controls::C_GridView>()),
      m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()),
      m_pNavigator(pNavigator),
      m_dwBackFillMs(dwBackFillMs) {}

C_TickDetailScreen::~C_TickDetailScreen() = default;

void C_TickDetailScreen::vGridKey(int32_t k) {
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = k;
    m_pGrid->vOnKey(&e);
}

bool C_TickDetailScreen::bPageKey(int32_t k) {
    return k == KEY_PGUP || k == KEY_PGDN || k == iKeyNameToCodeSafe("C_END") || k == iKeyNameToCodeSafe("C_HOME");
}

// Replaces the whole column set; the layout flag makes the grid work out its geometry again for
// the new columns.
void C_TickDetailScreen::vSetDetailColumns(std::initializer_list<T_DetailColumn> vColumns) {
    std::vector<N_GUI::N_Controls::T_GridColumn>& v = *m_pGrid->pGetColumns();
    v.clear();
    for (const T_DetailColumn& c : vColumns) {
        N_GUI::N_Controls::T_GridColumn col;
        col.vSet(c.pszHeader, c.pszBinding, c.iWidth, c.iAlign);
        col.ColorFront1 = 15;
        col.ColorBack1 = 0;
        v.push_back(col);
    }
    m_pGrid->m_pEntity->bNeedLayout = 1;
}

std::string C_TickDetailScreen::sCurText(const char* pszField) const {
    N_ApKernel::C_CurStatus c;
    if (m_pCommodity) m_pCommodity->oGetCurStatus(c);
    return c.sGetTextByName(pszField, "");
}

// One refresh step. A due back-fill is requested first and its timer restarted, and the frame is
// updated even when no tick changed. Grid, total and title are redrawn only for usable ticks that
// changed, with vFollowNewTicks run before the grid is drawn so that the draw shows the position
// it chose.
void C_TickDetailScreen::vRefreshTicks(bool bFillDue, const char* pszScreen, C_TickDetailRows& rRows) {
    if (bFillDue) {
        vBackFill(false);
        vRestartBackFill();
    }
    vUpdateFrameAndTraceArrival(pszScreen, rRows.iGetRowCount());
    if (!rRows.m_oTick.bIsUsable() || !rRows.bTicksChanged()) return;
    vFollowNewTicks();
    m_pGrid->vDraw();
    vShowTotal();
    if (m_pTitleLine) m_pTitleLine->vDraw();
}

void C_TickDetailScreen::vRelayout() {
    vLayout();
    if (m_pTitleLine) m_pTitleLine->vSetFontSize(m_iFontSize > 0 ? m_iFontSize : 16);
    vRedrawAll();
}

// The sum wraps at 32 bits: a start of 4294967000 plus 1000 ms gives a due time of 704. A plain
// "now >= due" test would then be true at once, so elapsed time should be taken as now minus
// m_dwFillStart.
void C_TickDetailScreen::vRestartBackFill() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwFillStart = dwNow;
    m_dwFillDue = dwNow + m_dwBackFillMs;
}

// Lays out frame, title and grid for title font size p. The mode must be set before the frame's
// layout, and m_iFrameTop read after it. On a 1024 by 768 screen with no lower panel and p 16, the
// area bottom is 767 and the grid starts at (8, 30), 1011 wide and 728 high.
void C_TickDetailScreen::vLayoutArea(N_GUI::C_Control& rTitle, int p) {
    const int Ws = iGetScreenWidth(), Hs = iGetScreenHeight();
    m_pFrame->m_iMode = m_iLower;
    m_pFrame->vLayout();
    m_iAreaBottom = (m_iLower == LOWER_NONE ? Hs : m_pFrame->m_iFrameTop) - 1;
    const int iAreaHeight = m_iAreaBottom - 5;
    rTitle.vSetRect(5, 5, Ws - 10, p);
    m_pGrid->vSetRect(8, static_cast<int>(1.5 * p) + 6, Ws - 13, iAreaHeight - 2 * p - 2);
    N_GUI::N_Controls::C_GridViewEntity& g = *m_pGrid->m_pEntity;
    g.vSetOption("關閉更新反白");
    g.vSetOption("關閉游標");
    // The grid uses a smaller font than the title from 20 up: 20 gives 16, 24 gives 20, 32 gives
    // 24 and 40 gives 32. Size 16 stays 16, and so does any size not listed.
    const int iGridFont = p == 16 || p == 20 ? 16 : p == 24 ? 20 : p == 32 ? 24 : p == 40 ? 32 : 16;
    g.vSetAttribute("字型大小", iGridFont);
    g.vSetAttribute("欄位間隔比例(%)", 0);
    g.vSetAttribute("區塊數量", 2);
}

void C_TickDetailScreen::vClearScreen() {
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1);
    m_pFrame->bUpdate(1);
}

// Two nested rectangles make a border two pixels thick. With p 16 and an area bottom of 767 the
// outer one runs from y 29 to 759, the inner one from 30 to 758. The offsets match the grid
// rectangle in vLayoutArea and must change together with it.
void C_TickDetailScreen::vDrawAreaBorder(int p) const {
    const int Ws = iGetScreenWidth();
    const int y0 = static_cast<int>(1.5 * p);
    vDrawRectangleColor(5, y0 + 5, Ws - 5, m_iAreaBottom - static_cast<int>(0.5 * p), 11);
    vDrawRectangleColor(6, y0 + 6, Ws - 6, m_iAreaBottom - static_cast<int>(0.5 * p) - 1, 11);
}

// Logs the first arrival of rows once per screen object; later calls just update the frame.
void C_TickDetailScreen::vUpdateFrameAndTraceArrival(const char* pszScreen, int32_t iRows) {
    m_pFrame->bUpdate(0);
    if (m_bDataTraced || iRows <= 0) return;
    m_bDataTraced = true;
    iBugOut(0, "[%s] %s 明細資料到達[%d]", pszScreen, m_sCode.c_str(), iRows);
}

// Attaches the rows, draws, then sends the grid its C_END key. The attributes are read after that
// key, so the returned zero-based page is where it left the grid: start 120 with 40 rows shown
// gives page 3. When no rows are shown the division is skipped and the page is 0.
int32_t C_TickDetailScreen::iShowNewestPage(N_GUI::N_Controls::C_GridView::I_Data* pRows) {
    N_GUI::N_Controls::C_GridViewEntity& g = *m_pGrid->m_pEntity;
    g.vSetDataSource(pRows);
    g.bNeedLayout = 1;
    vRedrawAll();
    vGridKey(iKey("C_END"));
    const int k = g.iGetAttribute("資料顯示數量");
    const int32_t iPage = k > 0 ? g.iGetAttribute("資料顯示起始位置") / k : 0;
    vBackFill(false);
    vRestartBackFill();
    return iPage;
}

std::string C_TickDetailScreen::sDetailMenuText(bool bEnter) {
    constexpr unsigned kEnter = 1;
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回"},
        {"ENTER", "ENTER", "個股走勢圖", "\t", "\t", kEnter},
        {"F3", "F3/F4", "報價畫面"},
        {"F8", "F8", "技術分析"},
        {"L", "L", "指數及新聞列切換"},
        {"C_B", "C_B", "即時資料補送"},
        {"C_N", "C_N", "即時新聞總覽"},
        {"PGUP", "PGUP", "上一頁"},
        {"PGDN", "PGDN", "下一頁"},
    };
    return N_Frame::sHelpMenuText(kRows, true, bEnter ? kEnter : 0);
}

// True means the key was dealt with here. A nonzero r then tells the caller to leave with that
// screen code, and r 0 means stay; false leaves the key to the caller.
bool C_TickDetailScreen::bSharedKey(int32_t k, int32_t& r) {
    r = 0;
    if (k == KEY_F1) {
        N_PopMenu::T_PopMenuCall call(sBuildMenuText());
        if (call.bRun(2, 0, nullptr) && !call.m_sReturn.empty()) {
            const int32_t c = iKey(call.m_sReturn.c_str());
            // The chosen entry is put in the input queue and handled on a later pass of the loop,
            // unlike the right-click menu, which calls iOnKey directly.
            if (c > 0) bPostKey(c, 0);
        }
        return true;
    }
    if (k == iKey("F3") || k == iKey("F4")) {
        r = SCREEN_QUOTE_MAIN;
        return true;
    }
    if (k == iKey("F8")) {
        r = SCREEN_DAY_CHART;
        return true;
    }
    if (k == iKey("C_B")) {
        vBackFill(true);
        // Restarting the timer keeps the periodic fill from following right behind the forced one.
        vRestartBackFill();
        return true;
    }
    if (k == iKey("C_I")) {
        N_Frame::bRunServiceKey(KEY_CTRL | 'I');
        return true;
    }
    if (k == iKey("C_N")) {
        N_Frame::bRunServiceKey(KEY_CTRL | 'N');
        vRelayout();
        return true;
    }
    if (k == (KEY_CTRL | KEY_ALT | KEY_F10)) {
        N_Frame::bSaveLayoutScenario();
        return true;
    }
    // This call sees any key the tests above did not take, so a new shared key has to be tested
    // before it.
    if (N_Frame::bSwitchLayoutScenario(k)) {
        r = SCREEN_LAYOUT_RELOAD;
        return true;
    }
    return false;
}

int32_t C_TickDetailScreen::iOnMouse(int32_t k, int32_t x, int32_t y) {
    if (k == MOUSE_WHEEL_UP) return iOnKey(KEY_PGUP);
    if (k == MOUSE_WHEEL_DOWN) return iOnKey(KEY_PGDN);
    if (k == MOUSE_LBUTTON_DBLCLK) {
        if (bTitleMarkHit(x, y)) return iOnKey(KEY_F1);
        // A hit of 0 opens the news overview, a negative one opens the chart as F8 does, and a
        // positive one is passed on to iStripResult.
        const int h = m_pFrame->iHitTest(x, y);
        if (h == 0) return iOnKey(iKey("C_N"));
        if (h < 0) return iOnKey(iKey("F8"));
        return iStripResult(h);
    }
    if (k == MOUSE_RBUTTON_DOWN) {
        // Choosing the "show the menu again" entry goes round once more with a fresh holder and
        // newly built text. An empty choice or an unknown key name ends with 0, which keeps the
        // screen open.
        for (;;) {
            N_PopMenu::T_PopMenuHolder holder;
            const std::string sMenu = sBuildMenuText();
            holder.m_pWindow->m_tReader.bParse(sMenu);
            const std::string s = N_PopMenu::sShowPopupMenu(holder, x, y, sMenu);
            if (s == "重新顯示選單") continue;
            if (s.empty()) return 0;
            const int32_t c = iKey(s.c_str());
            return c > 0 ? iOnKey(c) : 0;
        }
    }
    return 0;
}

int32_t C_TickDetailScreen::iRun() {
    N_System::N_Channel::C_Channel reload;
    // The listener is opened before vStart, so it is already there while the screen does its first
    // load.
    reload.iOpenListener("需要重新Reload的Kernel");
    vStart();
    int32_t r = 0;
    int32_t iMouseX = -1, iMouseY = -1;
    for (;;) {
        vRefresh();
        const int32_t k = iNextTickScreenKey(iMouseX, iMouseY);
        if (k != 0) {
            // Codes 0xFFD0 to 0xFFDF are mouse events and use the position filled in by the key
            // reader; other nonzero codes go to iOnKey.
            const bool bMouse = k >= 0xFFD0 && k <= 0xFFDF;
            r = bMouse ? iOnMouse(k, iMouseX, iMouseY) : iOnKey(k);
            if (r != 0) break;
        }
        r = iReloadResult(reload);
        if (r != 0) break;
        // The pause keeps an idle loop from taking a whole processor core, at the cost of up to
        // about 10 ms before the next input is seen.
        N_Platform::vSleep(10);
    }
    reload.vClose();
    return r;
}

}  // namespace N_TickDetail
