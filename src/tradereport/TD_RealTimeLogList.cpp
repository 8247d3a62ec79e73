/*
 * Shows the day's trade reports in a full-screen grid under a title, with row and page counts
 * below, until a key ends it. iRun owns the loop: each pass fetches one event, lets iOnKey see it
 * before the grid does, refreshes the status, and then takes in new reports. A nonzero answer from
 * iOnKey is the next screen's code and ends the loop. m_iRememberedPage ties the parts together:
 * iOnKey and vUpdateStatus set it, and tTdListStatus uses it to decide whether the view jumps to
 * the newest rows.
 */
#include "tradereport/TD_RealTimeLogList.h"

#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"
#include "platform/Clock.h"
#include "shell/ScreenCodes.h"
#include "tradereport/DataProcess.h"

#include <algorithm>
#include <cstdio>

namespace N_TradeReport {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

constexpr int32_t kTdListCtrlEnd = KEY_CTRL | KEY_END;    // 643
constexpr int32_t kTdListCtrlHome = KEY_CTRL | KEY_HOME;  // 644

struct T_TdListColumn {
    const char* pszHeader;
    const char* pszBinding;
    int32_t iWidth;
    int32_t iStyle;  // 0 left, 1 right, 2 centre
};
const T_TdListColumn kTdListColumns[] = {
    {"時  間", "時間", 8, 2},       {"帳  號", "帳號", 8, 2},         {"商品名稱", "商品名稱", 27, 2},
    {"價   格", "成交價格", 9, 0},  {"股  數", "成交股數", 9, 1},     {"買賣", "買賣", 4, 2},
    {"資券", "資券", 6, 2},         {"成交金額", "成交金額", 9, 0},
};

// The fraction is cut off: a font of 16 gives 24, one of 15 gives 22.
int32_t iTdOneAndHalf(int32_t f) { return static_cast<int32_t>(1.5 * f); }

}  // namespace

// With n = 20, s = 40 and c = 50 the texts read 41~50 / 50 and 3 / 3. The check on n also protects
// the divisions below.
T_TdListStatus tTdListStatus(int32_t n, int32_t s, int32_t c, int32_t iRememberedPage) {
    T_TdListStatus t;
    if (n <= 0) return t;
    char sz[64];
    // An empty list shows 0~0, not "1~0".
    std::snprintf(sz, sizeof sz, "筆數:%d~%d / %d", int(c > 0 ? s + 1 : 0), int(std::min(c, s + n)), int(c));
    t.sCount = sz;
    std::snprintf(sz, sizeof sz, "頁數:%d / %d", int(s / n + 1), int(c / n + 1));
    t.sPage = sz;
    // The remembered page keeps the view following when arrivals spill onto a new page: at n = 20
    // and s = 40, growth from 50 to 65 rows makes the last page 3 while the view is still on 2,
    // but the remembered 2 matches.
    t.bFollow = s / n == iRememberedPage || s / n == c / n;
    return t;
}

C_TD_RealTimeLogList::C_TD_RealTimeLogList() : m_pData(std::make_unique<C_DataProcess>()) {
    m_iW = iGetScreenWidth() - 2;
    m_iH = iGetScreenHeight() - 2;
    m_iF = iGetFontSize() > 0 ? iGetFontSize() : 16;
}

// m_pApp is null when iRun was never called. The grid holds a plain pointer to the object m_pData
// owns, so that pointer is cleared before the members go.
C_TD_RealTimeLogList::~C_TD_RealTimeLogList() {
    if (m_pApp) {
        m_pApp->vRemoveControl(&m_oGrid);
        m_pApp->vRemoveControl(&m_oTitle);
    }
    if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) e->vSetDataSource(nullptr);
}

// Clears first because vLayout runs again at every KEY_REDRAW; without that the columns would be
// appended a second time.
void C_TD_RealTimeLogList::vSetColumns() {
    std::vector<T_GridColumn>* p = m_oGrid.pGetColumns();
    if (!p) return;
    p->clear();
    for (const T_TdListColumn& c : kTdListColumns) {
        T_GridColumn g;
        g.vSet(c.pszHeader, c.pszBinding, c.iWidth, c.iStyle);
        g.ColorFront1 = 14;
        g.ColorFront2 = 0;
        g.ColorBack1 = 0;
        g.ColorBack2 = 0;
        p->push_back(g);
    }
}

// Places everything from the screen size and font. With H = 598 and F = 16 the title takes y 1 to
// 25, the grid starts at 26 with height 547 and so ends at 573, and the status row starts at 581.
// A change to one height must keep this stacking.
void C_TD_RealTimeLogList::vLayout() {
    const int32_t W = m_iW, H = m_iH, F = m_iF, B = kB, X0 = kX0, Y0 = kY0, F15 = iTdOneAndHalf(F);
    vSetFillStyle(1, 0);
    vDrawBar(X0, Y0, W, H);
    for (int32_t i = 0; i < B; ++i) {
        vDrawRectangleColor(X0 + i, Y0 + i, X0 + W - i, Y0 + H - F15 - i - 1, 14);
        vDrawRectangleColor(X0 + i, Y0 + i, X0 + W - i, Y0 + F15 + B - i - 1, 14);
    }
    m_oTitle.vSetText("成交回報即時訊息");
    m_oTitle.vSetFontSize(F);
    m_oTitle.vSetTextColor(14);
    m_oTitle.vSetBkColor(4);
    m_oTitle.vSetRect(X0, Y0, W - 2 * B, F15);
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    m_oGrid.vSetRect(X0, Y0 + F15 + B, W - 2 * B, H - 3 * F - 3 * B);
    for (const char* psz : {"關閉更新反白", "游標頁循環", "關閉游標", "顯示標題游標"}) e->vSetOption(psz);
    e->vSetAttribute("字型大小", F);
    e->vSetAttribute("欄位間隔比例(%)", 50);
    vSetColumns();
    for (N_GUI::N_Controls::C_Lable* p : {&m_oCount, &m_oPage}) {
        p->vSetFontSize(F);
        p->vSetBkColor(1);
    }
    m_oCount.vSetText("筆數:");
    m_oPage.vSetText("頁數:");
    const int32_t iHalf = (W - 2 * B) / 2, y = Y0 + H - 2 * B - F;
    m_oCount.vSetRect(X0, y, iHalf, F);
    m_oPage.vSetRect(X0 + iHalf, y, iHalf, F);
    m_iRememberedPage = 0;
    e->vSetDataSource(m_pData.get());
    e->bNeedLayout = 1;
}

void C_TD_RealTimeLogList::vDrawAll() {
    m_oGrid.vDraw();
    m_oTitle.vDraw();
    m_oCount.vDraw();
    m_oPage.vDraw();
}

// While the grid reports no visible rows (n = 0), the labels keep their texts. The texts are set
// from the position before the jump to the end, so after a jump they catch up on the next pass.
void C_TD_RealTimeLogList::vUpdateStatus() {
    C_GridViewEntity* e = m_oGrid.m_pEntity.get();
    const int32_t n = e->iGetAttribute("資料顯示數量"), s = e->iGetAttribute("資料顯示起始位置");
    const T_TdListStatus t = tTdListStatus(n, s, m_pData->iGetRowCount(), m_iRememberedPage);
    if (n > 0) {
        m_oCount.vSetText(t.sCount);
        m_oPage.vSetText(t.sPage);
        if (t.bFollow) {
            m_oGrid.vSendKey(kTdListCtrlEnd);
            // Read again after the key, since the jump may have changed the first row shown.
            m_iRememberedPage = e->iGetAttribute("資料顯示起始位置") / n;
        }
    }
    vDrawAll();
}

// Returns 0 to stay in the list, or the code of the screen to go to.
int32_t C_TD_RealTimeLogList::iOnKey(int32_t iCode) {
    switch (iCode) {
    case KEY_ESC: return SCREEN_TRADE_REPORT;
    case 'U':
        if (iRunFontSizeDialog(5, 1, 0) == 1) {
            // Only the grid takes the new size here; the labels get it from m_iF when vLayout next
            // runs.
            m_iF = iGetFontSize() > 0 ? iGetFontSize() : m_iF;
            m_oGrid.m_pEntity->vSetAttribute("字型大小", m_iF);
            m_oGrid.vDraw();
        }
        return 0;
    case KEY_PGUP:
    case KEY_PGDN:
    case kTdListCtrlEnd:
    case kTdListCtrlHome: {
        C_GridViewEntity* e = m_oGrid.m_pEntity.get();
        const int32_t n = e->iGetAttribute("資料顯示數量");
        // iRun calls this before the grid handles the key, so the page being left is stored. After
        // PGUP from last page 2 to page 1, neither the remembered page 2 nor the last page
        // matches, and the view stays where the user put it.
        if (n > 0) m_iRememberedPage = e->iGetAttribute("資料顯示起始位置") / n;
        return 0;
    }
    case KEY_CLOSING: return SCREEN_START;
    case KEY_REDRAW:
        m_iW = iGetScreenWidth() - 2;
        m_iH = iGetScreenHeight() - 2;
        vLayout();
        vDrawAll();
        return 0;
    default: return 0;
    }
}

int32_t C_TD_RealTimeLogList::iOnMouse(int32_t) { return 0; }

// Routes keys and mouse events as iRun does, but does not turn the wheel into page keys.
int32_t C_TD_RealTimeLogList::iOnEvent(T_GuiEvent* pEvent) {
    if (!pEvent) return 0;
    if (pEvent->iKind == N_GUI::GUI_EVENT_KEY) return iOnKey(pEvent->iCode);
    if (pEvent->iKind == N_GUI::GUI_EVENT_MOUSE) return iOnMouse(pEvent->iCode);
    return 0;
}

int32_t C_TD_RealTimeLogList::iRun() {
    iBugOut(0, "[C_TD_RealTimeLogList] 成交回報即時訊息 [%s] 筆數[%d]", m_pData->sLogName().c_str(),
            int(m_pData->iGetRowCount()));
    vLayout();
    m_pApp = std::make_unique<N_GUI::C_Application>();
    m_pApp->vAddControl(&m_oTitle);
    m_pApp->vAddControl(&m_oGrid);
    m_oGrid.vSetFocus(true);
    // Opens the list at its end, on the newest reports.
    m_oGrid.vSendKey(kTdListCtrlEnd);
    m_oGrid.vDraw();
    for (;;) {
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        int32_t iAnswer = 0;
        if (ev.iKind == N_GUI::GUI_EVENT_MOUSE && (ev.iCode == MOUSE_WHEEL_UP || ev.iCode == MOUSE_WHEEL_DOWN)) {
            // The wheel pages as PGUP and PGDN do.
            ev.iKind = N_GUI::GUI_EVENT_KEY;
            ev.iCode = ev.iCode == MOUSE_WHEEL_UP ? KEY_PGUP : KEY_PGDN;
        }
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) iAnswer = iOnKey(ev.iCode);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) iAnswer = iOnMouse(ev.iCode);
        if (iAnswer != 0) return iAnswer;
        m_pApp->bDispatchEvent(&ev);
        // Runs after the grid has handled the event, so it sees the new position. Reports taken in
        // just below are counted on the next pass.
        vUpdateStatus();
        m_pData->vReceiveReports();
        N_Platform::vSleep(1);
    }
}

int32_t iShowTradeReportLogList() {
    C_TD_RealTimeLogList list;
    return list.iRun();
}

}  // namespace N_TradeReport
