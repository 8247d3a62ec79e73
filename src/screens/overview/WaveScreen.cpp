// The wave analysis screen: entry, state file, market choice, the source
// setting, the loop, refresh, keys, cursor, double click and menu.
#include "screens/overview/WaveScreen.h"

#include "decode/MarketStats.h"
#include "display/DrawApi.h"
#include "display/InfoPopup.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/SmallHelpers.h"
#include "frame/KeyinID.h"
#include "frame/ScreenLoopServices.h"
#include "frame/HelpMenus.h"
#include "frame/FunctionMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/MarketStatsSetting.h"
#include "frame/ScreenFrame.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/tick/StockTickServices.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/TradeReportKeys.h"
#include "shell/CommandLine.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace N_Overview {

namespace {

// A code from 0 up ends iRun. This one asks for the same screen again, and a new C_WaveScreen then
// reads the setting, the frame code and the market afresh.
constexpr int kOwn = SCREEN_WAVE_ANALYSIS;
constexpr int kCtrlB = KEY_CTRL | 'B', kCtrlI = KEY_CTRL | 'I', kCtrlN = KEY_CTRL | 'N';
constexpr int kShiftF1 = KEY_SHIFT | KEY_F1, kShiftF2 = KEY_SHIFT | KEY_F2, kShiftF7 = KEY_SHIFT | KEY_F7;
constexpr int kShiftF11 = KEY_SHIFT | KEY_F11, kCtrlF7 = KEY_CTRL | KEY_F7, kCtrlF12 = KEY_CTRL | KEY_F12;
constexpr int kAltF7 = KEY_ALT | KEY_F7, kAltF11 = KEY_ALT | KEY_F11, kAltF12 = KEY_ALT | KEY_F12;

// Held outside the class because iWaveAnalysisScreen builds a new C_WaveScreen on each call; bInit
// reads what an earlier call stored.
std::atomic<int> g_bWaveAnalysisLeft{0};

bool bCompactTvNow() { return iGetResolutionClass() == 2 && g_tSwitches.bTvMode.load(); }

}  // namespace

void vResetWaveProcessFlags() { g_bWaveAnalysisLeft.store(0); }

C_WaveScreen::C_WaveScreen() : m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()) {
    // vReset clears m_bWholeMarket, so it has to run before the setting is applied; bReadSetting
    // in turn needs m_sVersion set.
    vReset();
    m_sVersion = N_Frame::kMarketStatsVersion;
    int v = 1;
    if (!bReadSetting(&v)) bWriteSetting(v);
    // A setting of 1 means stocks only, another value the whole market. v starts at 1, the default
    // written when no setting can be read.
    m_bWholeMarket = v != 1 ? 1 : 0;
    m_oData.m_bWholeMarket = m_bWholeMarket != 0;
}

C_WaveScreen::~C_WaveScreen() = default;

void C_WaveScreen::vReset() {
    m_bCompactTv = bCompactTvNow() ? 1 : 0;
    m_pShuttle = nullptr;
    m_iMarket = 0;
    m_iCursorBar = 0;
    for (auto& row : m_aiAverage) row.fill(0);
    m_iIndexMax = m_iIndexMin = m_iAmountMax = m_iAverageMax = m_iVolumeMax = 0;
    m_cFrameCode = 15;
    m_iBottom = iGetScreenHeight() - 1;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwLastBackFill = dwNow;
    // The first back-fill comes due 29.7 seconds after the reset; vPeriodicStep then spaces them
    // 59.4 seconds apart.
    m_dwNextBackFill = dwNow + 29700;
    m_iLastBarShown = 0;
    m_bForceRefresh = 1;
    m_bWholeMarket = 0;
}

bool C_WaveScreen::bReadSetting(int* piValue) { return N_Frame::bReadMarketStatsSetting(piValue, m_sVersion); }
bool C_WaveScreen::bWriteSetting(int iValue) { return N_Frame::bWriteMarketStatsSetting(iValue, m_sVersion); }

bool C_WaveScreen::bInit(C_SHUTTLE* pShuttle) {
    m_pShuttle = pShuttle;
    // The state file is a single byte. When it cannot be read, b is set again in case the failed
    // read touched it, and the default is written.
    uint8_t b = static_cast<uint8_t>(m_cFrameCode);
    if (!bReadTaskFileBlock(kStateFile, &b, 1)) {
        b = static_cast<uint8_t>(m_cFrameCode);
        vWriteTaskFileBlock(kStateFile, &b, 1);
    }
    // m_cFrameCodeRead keeps the code as loaded, so iWaveAnalysisScreen can tell on the way out
    // whether it must be written.
    m_cFrameCode = m_cFrameCodeRead = static_cast<char>(b);
    vLayout();
    if (m_bCompactTv && g_bWaveAnalysisLeft.load()) m_iMarket = 0;
    else m_iMarket = pShuttle && pShuttle->m_CurStock.iGetKind() == 1 ? 1 : 0;
    // The shuttle's stock becomes the index of the chosen market, because TAB and the web page key
    // later read the market back from its kind.
    if (pShuttle) {
        T_CommodityLocator t;
        t.vSetMarketIndex(m_iMarket);
        pShuttle->iSetCurStockKey(t);
    }
    // A false answer makes iWaveAnalysisScreen return its default code without running the loop.
    return m_oData.iOpen(m_iMarket == 1 ? "M_020300" : "M_010300") > 0;
}

void C_WaveScreen::vRefresh() {
    m_oData.m_bWholeMarket = m_bWholeMarket != 0;
    // Called on every pass of iRun, so it reads and draws only for new ticks or on the forced
    // first pass.
    if (!m_oData.bHasNewTicks() && !m_bForceRefresh) return;
    m_oData.vLoadAll();
    vComputeStatistics();
    const int last = std::max(0, std::min(m_oData.iLastBar(), iTradingBars()));
    // A cursor on the last bar follows the new last bar; one the user moved stays.
    if (m_iLastBarShown == m_iCursorBar || m_bForceRefresh) m_iCursorBar = last;
    m_iLastBarShown = last;
    vDrawIndexChart();
    iDrawOrderChart();
    // The two charts have just painted over the old cursor line, so this single call draws it.
    // Called before them the line would be painted over, called twice it would cancel itself.
    iToggleCursor();
    m_bForceRefresh = 0;
}

void C_WaveScreen::vPeriodicStep() {
    m_pFrame->bUpdate(0);
    vRefresh();
    N_Frame::rPopupAlarmWindow().vShowNextPopups();
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (N_Frame::bLightDue(dwNow, m_dwNextBackFill)) {
        m_oData.vBackFill(false);
        m_dwLastBackFill = dwNow;
        m_dwNextBackFill = dwNow + 59400;
    }
    vTraceFedState();
}

void C_WaveScreen::vTraceFedState() {
    // Once when the rows start (or stop) being there: the back-fill may come
    // well after the screen opened.
    const int iFed = m_oData.m_iCount > 0 ? 1 : 0;
    // m_iFedTraced starts at -1, which matches neither state, so the first call leaves a line even
    // with no rows.
    if (iFed == m_iFedTraced) return;
    m_iFedTraced = iFed;
    iBugOut(0, "[潮汐分析圖] 有資料 市場[%d] 筆數[%d]", m_iMarket, m_oData.m_iCount);
}

void C_WaveScreen::vMoveCursor(int k) {
    const int L = m_oData.iLastBar(), B = iTradingBars();
    int c = m_iCursorBar;
    switch (k) {
    case KEY_LEFT:
        if (c > 0) --c;
        break;
    case KEY_RIGHT:
        // Stops at the last bar with data or at the end of the trading day, whichever comes first.
        if (c < L && c < B) ++c;
        break;
    case KEY_HOME:
        if (c != 0) c = 0;
        break;
    case KEY_END:
        if (c != L && c != B) c = std::min(L, B);
        break;
    default: return;
    }
    if (c == m_iCursorBar) return;
    // The line is XORed, so the first call erases it at the old bar and the second draws it at the
    // new one. Changing m_iCursorBar before the first call would leave the old line standing.
    iToggleCursor();
    m_iCursorBar = c;
    iToggleCursor();
}

std::string C_WaveScreen::sMenuText() const {
    using R = N_Frame::T_HelpMenuRow;
    // These rows are only the menu's text. The keys are acted on in iOnViewKey, iOnScreenKey and
    // iOnServiceKey, so a new key needs a change in both places.
    static const R kRows[] = {
        {"ESC", "ESC", "返回"},           {"F2", "F2", "大盤走勢"},         {"F3", "F3/F4", "報價畫面"},
        {"F5", "F5", "九/十九大類股走勢"}, {"F6", "F6", "大盤分時明細"},     {"F8", "F8", "日線技術分析"},
        {"F9", "F9", "分線技術分析"},     {"F10", "F10", "大盤不含權證設定"},
        {"S_F11", "S_F11", "進階基本分析", " ", " "},
        {"C_I", "C_I", "產業總覽", " "},  {"TAB", "TAB", "加權/櫃檯指數切換"}, {"?", "?", "查詢個股"},
        {"C_B", "C_B", "即時資料補送"},   {"L", "L", "指數及新聞列切換"},
    };
    return N_Frame::sHelpMenuText(kRows, true);
}

// The menu, the view, the layout, the cursor, the wave settings and the mouse.
int C_WaveScreen::iOnViewKey(int k) {
    C_SHUTTLE* n = m_pShuttle;
    switch (k) {
    case KEY_F1:
    case MOUSE_RBUTTON_DOWN:
        N_Analysis::vPostMenuChoice(sMenuText(), k == MOUSE_RBUTTON_DOWN, m_iMouseX, m_iMouseY);
        return -1;
    case KEY_TAB:
        if (n) {
            // Only the shuttle's stock changes here; bInit derives the market and the code to open
            // from it when the screen is entered again.
            T_CommodityLocator t;
            t.vSetMarketIndex(n->m_CurStock.iGetKind() == 1 ? 0 : 1);
            n->iSetCurStockKey(t);
        }
        return kOwn;
    case 'L': {
        const int c = static_cast<uint8_t>(m_cFrameCode);
        // The cycle is 15, 12, 10, 8 and back to 15. iWaveAnalysisScreen saves the new code on the
        // way out, and the next bInit reads it.
        m_cFrameCode = static_cast<char>(c % 2 ? 12 : c == 12 ? 10 : c == 10 ? 8 : 15);
        return kOwn;
    }
    case 'Q':
    case 'q':
    // Taken without effect: -1 keeps these keys from reaching the later groups and the layout
    // switch.
    case KEY_F7: return -1;
    case KEY_END:
    case KEY_HOME:
    case KEY_LEFT:
    case KEY_RIGHT: vMoveCursor(k); return -1;
    case KEY_F10: {  // F10
        // The choice is not applied to this object: a changed value is written and answered with
        // kOwn, and the next constructor reads it.
        int v = 1;
        bReadSetting(&v);
        const int iBefore = v;
        int32_t s = v;
        N_Frame::iMenuMarketWithFunds(s);
        bWriteSetting(s);
        return s != iBefore ? kOwn : -1;
    }
    case MOUSE_LBUTTON_DBLCLK: {
        // The order of the tests matters: a positive hit on the frame is already the code to
        // return, the logo opens the menu, a hit of 0 acts as Ctrl+N, and only then does the area
        // above m_iBottom count as the charts.
        const int r = m_pFrame->iHitTest(m_iMouseX, m_iMouseY);
        if (r > 0) return r;
        if (N_Frame::iFindHotArea(m_tLogo.mAreas, m_iMouseX, m_iMouseY) == 0) return iHandleKey(KEY_F1);
        if (r == 0) return iHandleKey(kCtrlN);
        if (m_iMouseY >= m_iBottom) return -1;
        return iHandleKey(KEY_TAB);  // a double click on the charts switches the market
    }
    case KEY_REDRAW: return kOwn;
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen or stock.
int C_WaveScreen::iOnScreenKey(int k) {
    C_SHUTTLE* n = m_pShuttle;
    switch (k) {
    case KEY_ESC: return SCREEN_QUOTE_MAIN;
    case '/':
    case '?': {
        T_CommodityLocator t;
        if (!n || !rStockTickServices().bChooseOneStock(t)) return -1;
        n->iSetCurStockKey(t);
        return SCREEN_STOCK_TICK;
    }
    case KEY_F8:
    case KEY_F9:
        if (n) n->m_iChartEntry = 1;
        return k == KEY_F8 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    case KEY_F11: {  // F11
        N_Frame::bRunStockDocViewer(1);
        if (N_Frame::bLayoutReloadPending()) return SCREEN_LAYOUT_RELOAD;
        if (n && (n->m_iScreenCode == 101 || n->m_iScreenCode == 172 || n->m_iScreenCode == 173)) return n->m_iScreenCode;
        return kOwn;
    }
    case kAltF11: {
        if (!n) return -1;
        const int r = N_Quote::rQuoteBlockServices().iRunStockNewsScreen(*n);
        if (r == 116) {
            N_Quote::rQuoteBlockServices().vRaiseLayoutSwitch();
            return SCREEN_LAYOUT_RELOAD;
        }
        return r == 101 ? SCREEN_START : kOwn;
    }
    case kShiftF7:
    case kCtrlF7: {
        const int r = iCallService("iPop2Main", 0, k == kShiftF7 ? 1 : 0);
        return r == 1 ? kOwn : r;
    }
    case KEY_CLOSING: return SCREEN_START;
    // The keys the market screens share.
    case KEY_F2: return SCREEN_MARKET_TREND;
    case KEY_F3: return iSelfSelectQuoteScreen();
    case KEY_F4: return SCREEN_QUOTE_MAIN;
    case KEY_F5: return SCREEN_SECTOR_TREND;
    case KEY_F6: return SCREEN_MARKET_DETAIL;
    case kAltF7: return SCREEN_INTERNATIONAL_INDICES;
    default: break;
    }
    return kKeyNotTaken;
}

// The boards, the web pages, the news, the back-fill and the layouts.
int C_WaveScreen::iOnServiceKey(int k) {
    C_SHUTTLE* n = m_pShuttle;
    switch (k) {
    case kShiftF1:
    case kShiftF2: {
        const T_Board* p = k == kShiftF1 ? pExchangeBoard() : pEmergencyBoard();
        C_InfoPopup popup;
        // The board is a fixed block of records, so its full length goes along; without a board an
        // empty text of length 1 is shown.
        popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
        popup.vClose();
        return -1;
    }
    case kShiftF11:
        N_Frame::vOpenWebPage("大盤分析", n && n->m_CurStock.iGetKind() == 1 ? "otc01" : "tse01");
        return kOwn;
    case kCtrlI: N_Frame::bRunServiceKey(KEY_CTRL | 'I'); return kOwn;
    case kCtrlN: N_Frame::bRunServiceKey(KEY_CTRL | 'N'); return kOwn;
    // Stays in the loop; rows that arrive are picked up by the next vRefresh that sees new ticks.
    case kCtrlB: m_oData.vBackFill(true); return -1;
    case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); return -1;
    default: break;
    }
    return kKeyNotTaken;
}

int C_WaveScreen::iHandleKey(int k) {
    C_SHUTTLE* n = m_pShuttle;
    if (k == 0) return -1;
    if (const int r = iTradeReportKey(k); r != kKeyNotTaken) return r;
    // The first group that answers something other than kKeyNotTaken decides. -1 counts as taken
    // and means stay, so a group that returned it for a foreign key would hide that key from the
    // groups after it, the typed codes and the layout switch.
    for (const auto pfn : {&C_WaveScreen::iOnViewKey, &C_WaveScreen::iOnScreenKey, &C_WaveScreen::iOnServiceKey})
        if (const int r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    if (k == '.' || (k >= '0' && k <= '9')) {
        if (!n) return -1;
        // The shared typed-code entry: a typed stock opens its tick screen, a
        // number that names no stock (a user-sector number too) opens nothing.
        C_ShuttleKeyinNavigator nav(*n);
        int32_t r;
        {
            N_Frame::C_KeyinID box;
            r = box.iKeyIn(k, nav);
        }
        return r > 0 ? r : -1;
    }
    if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
    return -1;
}

int C_WaveScreen::iRun() {
    N_Frame::vScreenOpensNotices();
    N_System::N_Channel::C_Channel reload;
    reload.iOpenListener("需要重新Reload的Kernel");
    static const std::vector<T_ReloadAction> kReloads = {{"大盤類股", kOwn}, {"新大盤類股", kOwn}};
    vDrawAll();
    int r = -1;
    while (r < 0) {
        N_Frame::vNoticeStep();
        vPeriodicStep();
        // A jump the popup window asked for comes before the next key.
        const int iJump = N_Frame::rPopupAlarmWindow().iTakePopupJump(m_pShuttle);
        // The mouse position goes into the members here, before iHandleKey uses it for the click
        // keys.
        r = iJump >= 0 ? iJump : iHandleKey(iNextTickScreenKey(m_iMouseX, m_iMouseY));
        std::string sText;
        if (iCheckReloadNotice(reload, kReloads, &sText) == kOwn) {
            iBugOut(0, "[%s] 異動 潮汐分析圖重畫", sText.c_str());
            r = kOwn;
        }
    }
    reload.vClose();
    return r;
}

int iWaveAnalysisScreen(C_SHUTTLE* pShuttle) {
    int r = 144;
    // With nothrow a failed allocation of the object gives null, which is answered with the
    // default code.
    std::unique_ptr<C_WaveScreen> p(new (std::nothrow) C_WaveScreen());
    if (!p) return r;
    if (p->bInit(pShuttle)) {
        iBugOut(0, "[潮汐分析圖] IN 市場[%d] 每棒[%d]筆 %s", p->m_iMarket, p->m_oData.m_iTicksPerBar,
                p->m_bWholeMarket ? "全" : "股");
        r = p->iRun();
        iBugOut(0, "[潮汐分析圖] OUT [%d] 市場[%d] 筆數[%d] 棒數[%d]", r, p->m_iMarket, p->m_oData.m_iCount,
                p->m_oData.m_iCount > 0 ? p->m_oData.iBarCount() : 0);
    }
    // Written only after a change. A failed bInit has set both codes alike by then, so nothing is
    // written for it.
    if (p->m_cFrameCode != p->m_cFrameCodeRead) {
        const uint8_t b = static_cast<uint8_t>(p->m_cFrameCode);
        vWriteTaskFileBlock(C_WaveScreen::kStateFile, &b, 1);
    }
    // Works together with bInit: leaving for another screen sets the flag, so the next entry in
    // the compact layout starts with market 0. kOwn clears it; otherwise a TAB would be lost,
    // because bInit would ignore the shuttle's new market.
    if (bCompactTvNow()) g_bWaveAnalysisLeft.store(r != kOwn ? 1 : 0);
    return r;
}

void vRegisterWaveAnalysisScreen() { N_Analysis::vRegisterNavigatorEntry("iWaveAnalysis", iWaveAnalysisScreen); }

}  // namespace N_Overview
