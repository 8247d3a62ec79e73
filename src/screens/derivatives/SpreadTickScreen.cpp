/*
 * Shows one spread's tick chart with a title line and three text panels, and loops until a key, a
 * mouse event or a link message yields a non-zero code. Construction binds the screen's source and
 * the panels to the navigator's current stock, reads the settings and places everything; iRun then
 * redraws in full once and polls. Each pass refreshes the panels, hands them the next event,
 * follows the link channel and sleeps. The chart borrows the commodity owned by m_tSource, so that
 * source is bound before the chart is set up and released after it. Destruction writes the
 * lower-area mode and link group back to the settings.
 */
#include "screens/derivatives/SpreadTickScreen.h"

#include "display/DrawApi.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/SharedSettingRows.h"
#include "frame/LayoutScenario.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "gui/Lable.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityPush.h"
#include "kernel/Tick.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/tick/TickChart.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <cstring>

namespace {

// 20 for 24, 24 for 32, 32 for 40, else 16 (also for 16 and 20).
int iPanelFontFor(int f) { return f == 24 ? 20 : f == 32 ? 24 : f == 40 ? 32 : 16; }

const char* pszLowerWord(int32_t i) {
    static const char* const k[] = {"LOWER_NONE", "LOWER_LOWER", "LOWER_NEWS", "LOWER_NEWS_TIME", "LOWER_TIME"};
    // Any value outside 0 to 4, negative ones included, is stored as LOWER_ALL, which iLowerOfWord
    // reads back as 5.
    return i >= 0 && i <= 4 ? k[i] : "LOWER_ALL";
}

// Inverse of pszLowerWord, found by trying its words in turn: LOWER_TIME gives 4, while LOWER_ALL
// or an unknown word falls through to 5.
int32_t iLowerOfWord(const std::string& s) {
    for (int32_t i = 0; i <= 4; ++i)
        if (s == pszLowerWord(i)) return i;
    return 5;
}

}  // namespace

bool C_PriceSpreadTickScreen::bBackFillDue(uint32_t dwNow, uint32_t dwDue) {
    // The 32-bit tick count wraps. With a due time of 0xFFFFF000 and now at 0x00000010 the plain
    // comparison says not due, but the top hex digits F and 0 show that the count has passed zero,
    // so the request is due.
    return dwNow >= dwDue || ((dwNow >> 28) == 0 && (dwDue >> 28) == 0xF);
}

C_PriceSpreadTickScreen::C_PriceSpreadTickScreen(C_SHUTTLE* pNavigator)
    : m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()),
      m_pTitle(std::make_unique<N_PriceSpreadTick::C_TickTitle>()),
      m_pChart(std::make_unique<N_ChartGUI::C_NTickChart>()),
      m_pBest5(std::make_unique<N_PriceSpreadTick::C_TickBest5>()),
      m_pStatus(std::make_unique<N_PriceSpreadTick::C_TickCurStatus>()),
      m_pOther(std::make_unique<N_PriceSpreadTick::C_TickOther>()) {
    m_dwBackFillDue = m_dwBackFillLast = N_Platform::dwGetTickCount();
    m_pNavigator = pNavigator;
    vInit();
}

C_PriceSpreadTickScreen::~C_PriceSpreadTickScreen() {
    vSaveSetting();
    m_pOther.reset();
    m_pStatus.reset();
    m_pBest5.reset();
    m_pChart.reset();
    m_pTitle.reset();
    // The chart was given a raw pointer to this source's commodity, so it is destroyed above
    // before the commodity goes.
    m_tSource.vRelease();
    m_pFrame.reset();
}

// ---- set-up --------------------------------------------------------------------------------

void C_PriceSpreadTickScreen::vInit() {
    // Without a navigator nothing is bound, yet the layout and the panels are still set up.
    if (m_pNavigator) {
        const T_StockInfoKeys& k = m_pNavigator->m_CurStock.tKey;
        m_tPushKey = T_StockInfoKeys();
        // Only the first four key bytes are carried over; the rest of the push key keeps its
        // default state.
        std::memcpy(m_tPushKey.abyKey, k.abyKey, 4);
        // The registration stays when the screen ends.
        bRegisterCommodityPush(m_tPushKey);
        m_tSource.vBind(k);
        m_pTitle->vBind(k);
        m_pBest5->vBind(k);
        m_pStatus->vBind(k);
        m_pOther->vBind(k);
    }
    // Computes the font sizes and rectangles handed out below, so it has to come before them.
    vInitLayout();
    m_pTitle->vSetFontSize(m_iFontSize);
    m_pTitle->vSetRect(m_tTitleRect.x, m_tTitleRect.y, m_tTitleRect.w, m_tTitleRect.h);
    vSetupChart();
    m_pBest5->vSetFontSize(m_iPanelFontSize);
    m_pBest5->vSetRect(m_tBest5Rect.x, m_tBest5Rect.y, m_tBest5Rect.w, m_tBest5Rect.h);
    m_pStatus->vSetFontSize(m_iPanelFontSize);
    m_pStatus->vSetRect(m_tStatusRect.x, m_tStatusRect.y, m_tStatusRect.w, m_tStatusRect.h);
    m_pOther->vSetFontSize(m_iPanelFontSize);
    m_pOther->vSetRect(m_tOtherRect.x, m_tOtherRect.y, m_tOtherRect.w, m_tOtherRect.h);
}

void C_PriceSpreadTickScreen::vInitLayout() {
    m_iFontSize = iGetFontSize();
    if (m_iFontSize < 0) m_iFontSize = 0;
    m_iPanelFontSize = iPanelFontFor(m_iFontSize);
    m_iLower = 5;
    vLoadSetting();
    m_dwBackFillLast = N_Platform::dwGetTickCount();
    m_dwBackFillDue = m_dwBackFillLast + kBackFillMs;
    // The frame needs the loaded mode before it is laid out, and vCalcLayout then reads the
    // frame's top edge.
    m_pFrame->m_iMode = m_iLower;
    m_pFrame->vLayout();
    vCalcLayout();
    m_byWidthMode = 1;
    m_byCursor = 1;
    m_iCursorTick = -1;
    // This drops the link group that vLoadSetting has just read; iRun loads the settings again
    // before it opens the listener.
    m_iLinkGroup = 0;
}

void C_PriceSpreadTickScreen::vCalcLayout() {
    const int W = iGetScreenWidth(), f = m_iFontSize, c = m_iPanelFontSize;
    // B is the last usable row: just above the frame, or the screen's bottom row when mode 0
    // leaves no lower area.
    const int B = (m_iLower == 0 ? iGetScreenHeight() : m_pFrame->m_iFrameTop) - 1;
    m_tTitleRect = {0, 1, W - 2, f + 2};
    m_iChartX1 = 0;
    m_iChartY1 = f + 4;
    // The right column is 11 panel characters wide. With W 800 and c 20 it starts at 578 and ends
    // at 798, while the chart stops at 574, leaving a gap of 4.
    m_iChartX2 = W - 6 - 11 * c;
    m_iChartY2 = B - 2 * c - 4;
    m_tBest5Rect = {W - 2 - 11 * c, f + 4, 11 * c, 6 * c};
    // Starts where the six rows of the five-level book end and runs down to B - 2, so a change to
    // the book's height must be made in both rectangles.
    m_tOtherRect = {W - 2 - 11 * c, f + 4 + 6 * c, 11 * c, B - f - 6 * c - 6};
    m_tStatusRect = {0, B - 2 * c - 4, W - 6 - 11 * c, 2 * c};
}

void C_PriceSpreadTickScreen::vSetupChart() {
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    c.vSetPaneCount(2);
    c.vSetRect(m_iChartX1, m_iChartY1, m_iChartX2 - m_iChartX1, m_iChartY2 - m_iChartY1);
    c.vBindMasterPane();
    C_Commodity* p = m_tSource.m_pCommodity.get();
    static const char* const kItems[] = {"成交價", "成交量"};
    static const char* const kStyles[] = {"單折線圖", "柱狀圖"};
    static const char* const kColours[] = {"黃", "亮紅"};
    // Pane 0 takes the price line and pane 1 the volume bars; the size test keeps the loop inside
    // the panes that really exist.
    for (size_t i = 0; i < 2 && i < c.m_vPanes.size(); ++i) {
        N_ChartGUI::T_TickChartPane& r = *c.m_vPanes[i];
        c.vBindPaneCommodity(int(i), p, nullptr);
        r.iSetDataItem(kItems[i]);
        r.iSetGraphStyle(kStyles[i]);
        r.iSetLineNames(kColours[i]);
        // The tick store's range of the day (a spread has one day).
        r.iSetDataItem("同日TICK");
        c.m_byLayoutNeeded = 1;
    }
    for (const char* psz : {"平均刻度", "最高最低模式", "自動寬度"}) c.iSetScaleOption(psz, -1);
    c.iSetCursorOption("不顯示昨收", -1);
    c.iSetCursorOption("顯示Y軸刻度", -1);
    c.iSetCursorOption("不顯示X軸刻度", 0);
    c.iSetCursorOption("顯示X軸刻度", 1);
}

// ---- settings ------------------------------------------------------------------------------

void C_PriceSpreadTickScreen::vLoadSetting() {
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    if (C_DataSetTable* t = ds.pFindTable("共用設定")) {
        std::string s;
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "Lower_Status") s = r.tGetCell("Data").sGetString();
        // There is no break in the row loop, so the last matching row wins; a table without such a
        // row ends at 5.
        m_iLower = iLowerOfWord(s);
    } else {
        m_iLower = 5;
    }
    // Without this table or its row m_iLinkGroup keeps the value it had.
    if (C_DataSetTable* t = ds.pFindTable("連動機制"))
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "連動") m_iLinkGroup = r.tGetCell("Data").lGetInt32();
}

void C_PriceSpreadTickScreen::vSaveSetting() {
    if (N_Frame::bLayoutReloadPending()) return;
    const char* pszWord = pszLowerWord(m_iLower);
    C_DataSet ds;
    // The stored set is loaded first so that only the two values below change and the other rows
    // are written back with it.
    C_ScreenSetting::bLoadSetting(ds);
    vSetSharedLowerStatus(ds, pszWord);
    vSetLinkChannelRow(ds, m_iLinkGroup);
    C_ScreenSetting::bSaveSetting(ds);
}

// ---- drawing and the cycle -----------------------------------------------------------------

int C_PriceSpreadTickScreen::iChartCursor() const { return m_pChart->m_pMaster ? m_pChart->iGetCursorIndex() : -1; }

// Passes the chart's cursor index to the title. Without a cursor the title is drawn on every call;
// with one, only when the index moved or bAlways is set, since the title has no other draw call in
// the cycle.
void C_PriceSpreadTickScreen::vFollowCursor(bool bAlways) {
    const int i = iChartCursor();
    if (i == -1) {
        m_iCursorTick = m_pTitle->m_iCursorTick = -1;
        m_pTitle->vDraw();
        return;
    }
    if (!m_tSource.m_pTick) return;
    if (!bAlways && i == m_iCursorTick) return;
    m_iCursorTick = m_pTitle->m_iCursorTick = i;
    m_pTitle->vDraw();
}

// Clears the area first, then draws over it; the cursor is read after the chart has been drawn.
void C_PriceSpreadTickScreen::vRedrawAll() {
    N_Frame::vClearToTVModeArea();
    m_pFrame->bUpdate(1);
    m_pTitle->vRedraw();
    m_pChart->vDraw();
    vFollowCursor(true);
    m_pBest5->vRedraw();
    m_pStatus->vRedraw();
    m_pOther->vRedraw();
}

void C_PriceSpreadTickScreen::vRequestBackFill(bool bUser) {
    if (m_tSource.m_pCommodity) {
        if (const T_StockInfoKeys* k = m_tSource.m_pCommodity->pGetKey()) {
            vReqTickBackFillByName(*k, bUser, false);
            ++m_iBackFills;
        }
    }
    // The timer restarts even when no request went out; otherwise a screen without a commodity
    // would come back here on every pass.
    m_dwBackFillLast = N_Platform::dwGetTickCount();
    m_dwBackFillDue = m_dwBackFillLast + kBackFillMs;
}

void C_PriceSpreadTickScreen::vUpdate() {
    m_pFrame->bUpdate(0);
    m_pChart->vRefresh();
    vFollowCursor(false);
    m_pBest5->vDraw();
    m_pStatus->vDraw();
    m_pOther->vDraw();
    if (bBackFillDue(N_Platform::dwGetTickCount(), m_dwBackFillDue)) vRequestBackFill(false);
}

int32_t C_PriceSpreadTickScreen::iRun() {
    N_GUI::C_Application app;
    for (N_GUI::C_Control* p : std::initializer_list<N_GUI::C_Control*>{m_pTitle.get(), m_pChart.get(), m_pBest5.get(),
                                                                       m_pStatus.get(), m_pOther.get()})
        if (std::find(app.m_vControls.begin(), app.m_vControls.end(), p) == app.m_vControls.end()) app.vAddControl(p);
    vRedrawAll();
    if (m_tSource.m_pCommodity) vRequestBackFill(false);
    // Restores the link group that vInitLayout reset to 0, before iGroup copies it.
    vLoadSetting();
    N_System::N_Channel::C_Channel link;
    int32_t iGroup = m_iLinkGroup;
    // Closes the old listener before opening another; a negative group leaves it closed. Group 3
    // listens on 連動機制#03.
    auto vOpenLink = [&] {
        link.vClose();
        if (iGroup < 0) return;
        char sz[32];
        std::snprintf(sz, sizeof sz, "連動機制#%02d", iGroup);
        link.iOpenListener(sz);
    };
    vOpenLink();
    int32_t r = 0;
    int32_t iMouseX = -1, iMouseY = -1;
    for (;;) {
        vUpdate();
        const int32_t k = iNextTickScreenKey(iMouseX, iMouseY);
        N_GUI::T_GuiEvent e;
        e.iCode = k;
        const bool bMouse = k >= 0xFFD0 && k <= 0xFFDF;
        if (bMouse) {
            e.iKind = N_GUI::GUI_EVENT_MOUSE;
            e.iX = iMouseX;
            e.iY = iMouseY;
        }
        m_pTitle->vOnKey(&e);
        // A running marquee gets an empty event on every pass, so it is served even when no key
        // arrives.
        if (m_pTitle->m_bMarquee) {
            N_GUI::T_GuiEvent empty;
            m_pTitle->m_pApp->bDispatchEvent(&empty);
        }
        // The title above sees every pass, code 0 included; the chart and the other panels get
        // real events only.
        if (k != 0) {
            m_pChart->vOnKey(&e);
            m_pBest5->vOnKey(&e);
            m_pStatus->vOnKey(&e);
            m_pOther->vOnKey(&e);
            r = bMouse ? iOnMouse(k, iMouseX, iMouseY) : iOnKey(k);
        }
        // iGroup is the group the listener was opened for, so a difference means the group has
        // changed and the channel must be reopened.
        if (m_iLinkGroup != iGroup) {
            iGroup = m_iLinkGroup;
            vOpenLink();
        }
        // A key that already ends the screen takes precedence, leaving the message in the channel.
        // At most one message is taken per pass, and its text is copied before it is popped.
        if (r == 0 && g_tConfig.bQuoControl && iGroup >= 0 && link.bHasMessage()) {
            const std::string s = sChannelFrontText(link);
            link.vPopFront();
            iBugOut(0, "[連動機制#%02d]價差走勢接收[%s]", iGroup, s.c_str());
            r = iFollowLinkMessage(s);
        }
        if (r != 0) break;
        N_GUI::T_GuiEvent none;
        app.bDispatchEvent(&none);
        N_Platform::vSleep(10);
    }
    link.vClose();
    return r;
}

// ---- the entry -----------------------------------------------------------------------------

int32_t iPriceSpreadTickScreen(C_SHUTTLE* pNavigator) {
    C_PriceSpreadTickScreen s(pNavigator);
    const int32_t r = s.iRun();
    int n = 0;
    if (N_ApKernel::C_Tick* t = s.m_tSource.m_pTick.get(); t && t->bIsUsable()) {
        // The pass object is held while the count is read; without a usable tick handle n stays 0.
        N_ChartGUI::C_TickPass pass(t);
        n = t->iGetCount();
    }
    iBugOut(0, "[價差走勢] %s 走勢筆數[%d] 成交[%d] 委買價一[%d] 外盤/內盤[%s] 回補[%d]",
            pNavigator ? T_StockInfoKeys::sKeyText(pNavigator->m_CurStock.tKey).c_str() : "", n,
            s.m_tSource.iCur(T_SpreadTickSource::C_PRICE), s.m_tSource.iCur(T_SpreadTickSource::C_BID1),
            s.m_pOther->rValue(13).m_sText.c_str(), s.m_iBackFills);
    return r;
}

// The shuttle is looked up when the entry is called, not at registration, so the screen opens on
// the stock that is current at that moment.
void vRegisterSpreadTickScreen() {
    vRegisterEntry("iSpreadTickChart", [](T_EntryCall&) {
        return iRunGuardedScreen("iSpreadTickChart", [] {
            return iPriceSpreadTickScreen(&rReadyScreenShuttle());
        });
    });
}
