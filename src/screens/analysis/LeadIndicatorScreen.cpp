/*
 * Runs a market trend screen: it sets up state, layout and data sources, then loops over refreshes
 * and keys until a key, popup or reload notice yields the next screen code. iLeadIndicatorScreen
 * drives the order: constructor, bInitial, iRun, vWriteStateFile, then destruction. Keys either
 * repaint in place and return -1, or change m_aState or a field and return the screen's own code,
 * so that the change goes through the state file into a new object. Layout, sources and bar
 * interval are therefore settled once, in bInitial, from the seven state bytes.
 */
#include "screens/analysis/LeadIndicatorScreen.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/SmallHelpers.h"
#include "frame/ScreenLoopServices.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "frame/TradeStatePanel.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "frame/MarketStatsSetting.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/AppAccessors.h"
#include "shell/CommandLine.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <new>

namespace N_Analysis {

// Carries one fact between runs, since the screen object does not outlive its own: the entry
// stores it on the way out and bInitial reads it to decide whether to start in market mode 0.
std::atomic<int> g_bLeadIndicatorLeft{0};

namespace {

// Returned as the next code, this ends the loop and asks for the same screen again, which is how a
// changed mode, layout or source takes effect.
constexpr int kOwnCode = SCREEN_MARKET_TREND;
// Key codes: Ctrl 512, Shift 256, Alt 1024 over the base key.
constexpr int kF2 = KEY_F2, kF8 = KEY_F8, kF9 = KEY_F9, kF10 = KEY_F10;
constexpr int kCtrlF1 = KEY_CTRL | KEY_F1, kCtrlF12 = KEY_CTRL | KEY_F12, kAltF12 = KEY_ALT | KEY_F12;
constexpr int kCtrlB = KEY_CTRL | 'B', kCtrlE = KEY_CTRL | 'E', kCtrlQ = KEY_CTRL | 'Q';

// Counts reloads over the whole process, because each reload destroys the screen object; it is
// only written to the trace.
std::atomic<int> g_iReloadCount{0};

// The frame layout a frame code selects: 15, 12, 10, 8 → 5, 3, 1, 0.
constexpr int kFrameModes[4] = {5, 3, 1, 0};

// vResetState keeps the answer in m_bCompactTv for the object's life, while the entry asks afresh
// after the object is gone.
bool bCompactTvLayout() { return iGetResolutionClass() == 2 && g_tSwitches.bTvMode.load(); }

// The fallback of 270 minutes gives 54 five-minute bars, so the geometry has a usable count even
// when no trading time is known.
int iTradingMinutes() {
    const int n = iGetTradingMinutes();
    return n > 0 ? n : 270;
}

}  // namespace

// Modes 5 to 8 repeat the indices of 0 to 3 for the one-minute view; mode 4 stands alone. Any
// other value gives the index of mode 0.
const char* pszSecondIndexCode(int iMode) {
    switch (iMode) {
    case 1: case 6: return "1001";
    case 2: case 7: return "M_010333";
    case 3: case 8: return "4000";
    case 4: return "1000";
    default: return "1010";
    }
}

const char* pszSecondIndexTag(int iMode) {
    switch (iMode) {
    case 0: case 5: return "不含電";
    case 1: case 6: return "不含金";
    case 2: case 7: return "非金電";
    default: return "";
    }
}

// Depends on its arguments alone. With F = 16, W = 1024, iUsableBottom = 700 and class 1, the
// chart runs from y = 36 to 680 and the axis from x = 76 to 804.
T_LeadIndicatorGeometry tLeadIndicatorGeometry(int F, int W, int iUsableBottom, int iResolutionClass, bool bCompactTv,
                                               int N) {
    T_LeadIndicatorGeometry g;
    g.iBottom = iUsableBottom - 1;
    // F is halved before multiplying, so an odd size rounds down: F = 17 gives 40 outside class 1,
    // not 42.
    g.iChartTop = iResolutionClass == 1 ? 2 * F + 4 : (F / 2) * 5;
    g.iChartBottom = g.iBottom - F - 3;
    // The 6 is the three gaps of 2 pixels between four bands. From 36 to 680, e is 638 / 4 = 159,
    // so the bands start at 36, 197, 358 and 519.
    const int e = (g.iChartBottom - g.iChartTop - 6) / 4;
    g.aiBandTop[0] = g.iChartTop;
    g.aiBandBottom[0] = g.iChartTop + e;
    for (int i = 1; i < 4; ++i) {
        g.aiBandTop[i] = g.aiBandBottom[i - 1] + 2;
        g.aiBandBottom[i] = g.aiBandTop[i] + e;
    }
    // The last band takes up what the division by 4 dropped: in the same example it ends at 680
    // instead of 678, flush with the chart bottom.
    g.aiBandBottom[3] = g.iChartBottom;
    g.iTableTop = g.iChartTop;
    g.iTableRows = bCompactTv ? 13 : 17;
    g.iTableBottom = iResolutionClass == 3 ? F * (g.iTableRows + 1) + g.iTableTop - 1 : F * g.iTableRows + g.iTableTop;
    // The width left after the 4F label column, the 13F table column and two 3-pixel margins gives
    // a small inset for both axis ends. For W = 1024 and F = 16 that is 746 / 40, cut to 18, then
    // halved to 9.
    const int c = static_cast<int>(static_cast<float>(W - 17 * F - 6) / 40.0f) / 2;
    g.iAxisLeft = 4 * F + 3 + c;
    g.iAxisRight = W - 13 * F - 3 - c;
    // Fewer than 5 minutes would give no bars, so the divisor below falls back to 54. An axis of
    // 728 pixels over 54 bars gives about 13.48 pixels a bar, kept as a float so that rounding
    // does not add up.
    const int iBars = (N > 0 ? N : 270) / 5;
    g.fBarWidth = static_cast<float>(g.iAxisRight - g.iAxisLeft) / static_cast<float>(iBars > 0 ? iBars : 54);
    g.fLeadStep = static_cast<float>(g.iAxisRight - g.iAxisLeft) / 60.0f;
    return g;
}

// ---- lifecycle ---------------------------------------------------------

C_LeadIndicatorScreen::C_LeadIndicatorScreen()
    : m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()),
      m_pTendencyBox(std::make_unique<N_Frame::C_TradeStatePanel>()) {
    // The box times are set here because vResetState leaves them alone; the back-fill times are
    // set again there.
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwNextBackFill = m_dwLastBackFill = dwNow;
    m_dwNextBoxRefresh = m_dwLastBoxRefresh = dwNow;
    vResetState();
    // The version must be in place before the setting is read or written, as both calls pass it
    // on.
    m_sVersion = N_Frame::kMarketStatsVersion;
    // If the setting cannot be read, 1 is written as its value, which leaves warrants and funds
    // out. The flag is derived after vResetState, which would otherwise clear it.
    int v = 1;
    if (!bReadSetting(&v)) bWriteSetting(v);
    m_bWholeMarket = v != 1;
    // One entry a minute in seconds of the day, from 32400 (09:00) to 48600 (13:30), both ends
    // included: 16200 / 60 + 1 = 271.
    m_vMinuteGrid.reserve(271);
    for (int t = 32400; t <= 48600; t += 60) m_vMinuteGrid.push_back(t);
}

// The shuttle belongs to the caller, so it is dropped and not deleted. The destructor is defined
// here because unique_ptr needs the complete frame and box types to delete them.
C_LeadIndicatorScreen::~C_LeadIndicatorScreen() { m_pShuttle = nullptr; }

void C_LeadIndicatorScreen::vResetState() {
    // Comes first because the geometry below takes the flag.
    m_bCompactTv = bCompactTvLayout();
    m_pMainIndex.reset();
    m_pSecondIndex.reset();
    m_pLeadIndex.reset();
    m_pMarketStats.reset();
    m_pIndexStream.reset();
    m_pOrderStream.reset();
    m_pTradeStream.reset();
    m_pBreadthStream.reset();
    m_iMainRefPrice = m_iSecondRefPrice = 0;
    m_iMainMax = m_iMainMin = m_iSecondMax = m_iSecondMin = m_iVolumeMax = 0;
    m_iDayHigh = m_iDayLow = 0;
    m_iCursor = m_iLastBarCount = 0;
    m_bFirstDraw = 1;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwLastBackFill = dwNow;
    // The first periodic back-fill is put off by 990 ticks from the reset.
    m_dwNextBackFill = dwNow + 990;
    m_bWholeMarket = 0;
    m_bOneMinute = 0;
    m_bRedrawMain = m_bRedrawSecond = m_bRedrawThird = 1;
    m_aState = T_LeadIndicatorState::kDefaults;
    m_iBottom = iGetScreenHeight() - 1;
    // The frame has not been laid out yet, so the full screen height stands in for its top. Only
    // the horizontal figures are taken from the result, and those do not depend on the bottom;
    // vLayout fills in the vertical ones.
    const T_LeadIndicatorGeometry g = tLeadIndicatorGeometry(iGetFontSize(), iGetScreenWidth(), iGetScreenHeight(),
                                                             iGetResolutionClass(), m_bCompactTv, iTradingMinutes());
    m_iAxisLeft = g.iAxisLeft;
    m_iAxisRight = g.iAxisRight;
    m_fBarWidth = g.fBarWidth;
    m_fLeadStep = g.fLeadStep;
    m_bFixedPriceView = m_cTendencyCycle = 0;
    m_iTendencyShown = 0;
    m_bAverageLine = 0;
    m_iPanelRefreshUnits = 5400;
    m_iLeadMax = m_iLeadMin = 0;
    m_iTicksPerMinute = 6;
    m_iTicksPerFiveMinutes = 30;
}

void C_LeadIndicatorScreen::vLayout() {
    // Reads the frame code from m_aState, so the state bytes must be loaded first. A negative
    // result leaves the frame's mode as it was.
    const int iMode = N_Frame::iFrameModeOfCode(rFrameLayout(), kFrameModes);
    if (iMode >= 0) m_pFrame->m_iMode = iMode;
    m_pFrame->vLayout();
    // The frame's strips begin at m_iFrameTop: the content ends above it.
    const T_LeadIndicatorGeometry g = tLeadIndicatorGeometry(iGetFontSize(), iGetScreenWidth(), m_pFrame->m_iFrameTop,
                                                             iGetResolutionClass(), m_bCompactTv, iTradingMinutes());
    m_iBottom = g.iBottom;
    m_iChartTop = g.iChartTop;
    m_iChartBottom = g.iChartBottom;
    m_iBand1Top = g.aiBandTop[0], m_iBand1Bottom = g.aiBandBottom[0];
    m_iBand2Top = g.aiBandTop[1], m_iBand2Bottom = g.aiBandBottom[1];
    m_iBand3Top = g.aiBandTop[2], m_iBand3Bottom = g.aiBandBottom[2];
    m_iBand4Top = g.aiBandTop[3], m_iBand4Bottom = g.aiBandBottom[3];
    m_iTableTop = g.iTableTop;
    m_iTableBottom = g.iTableBottom;
    m_iTableRows = g.iTableRows;
}

// The order matters: state bytes, overrides, layout, checked modes, then the sources that depend
// on them. The one way out returns 1.
int C_LeadIndicatorScreen::bInitial(C_SHUTTLE* pShuttle) {
    using S = T_LeadIndicatorState;
    m_pShuttle = pShuttle;
    // When the block cannot be read, the defaults are used and also stored, unless a layout reload
    // is pending, in which case the file is left alone.
    if (!bReadTaskFileBlock(S::kFileName, m_aState.data(), m_aState.size())) {
        m_aState = S::kDefaults;
        if (!N_Frame::bLayoutReloadPending()) vWriteTaskFileBlock(S::kFileName, m_aState.data(), m_aState.size());
    }
    // Copied before the overrides below, so it holds what the file or the defaults gave and not
    // what this run made of it.
    m_aStateRead = m_aState;
    if (m_bCompactTv) {
        m_aState[S::kTendencyBox] = 0;
        // After the compact layout was left for another screen, it comes back in mode 0; a rebuild
        // by its own key clears the flag, so a mode chosen with TAB survives.
        if (g_bLeadIndicatorLeft.load()) m_aState[S::kMarketMode] = 0;
    }
    // From an OTC commodity the second index becomes the OTC index.
    if (pShuttle && pShuttle->m_CurStock.tKey.wCode() == 0x2000)
        m_aState[S::kMarketMode] = m_aState[S::kMarketMode] <= 3 ? 3 : 8;
    m_iTitleFontSize = 16;
    bSetThirdFontSize(16);
    m_bSymmetricScale = 0;
    vLayout();
    m_cMarketMode = static_cast<char>(m_aState[S::kMarketMode]);
    // The byte is read as signed, so 200 becomes -56 and falls back to panel 0, just as 9 does for
    // being past the last panel.
    const int8_t iLower = static_cast<int8_t>(m_aState[S::kLowerPanel]);
    m_iLowerPanel = iLower >= 0 && iLower <= 8 ? iLower : 0;
    // Must be 0 or 1, because SPACE toggles it with 1 - x.
    m_iMode4Panel = m_aState[S::kMode4Panel] <= 1 ? m_aState[S::kMode4Panel] : 0;
    m_bAverageLine = m_aState[S::kAverageLine] != 0;
    // Modes 4 to 8 switch to one-minute points; modes 0 to 3 keep the five-minute bars that
    // vResetState chose. Anything outside 0 to 8 becomes mode 0, also with five-minute bars.
    if (m_cMarketMode >= 4 && m_cMarketMode <= 8) m_bOneMinute = 1;
    else if (m_cMarketMode < 0 || m_cMarketMode > 8) m_cMarketMode = 0;
    vOpenSources();
    // Screens opened from here start on the listed market's index.
    if (pShuttle) pShuttle->m_CurStock.vSetMarketIndex(0);
    iBugOut(0, "[大盤走勢] IN 模式[%d] 加權[%d]筆 %s[%d]筆 領先[%d]筆 統計[%d]筆", m_cMarketMode,
            m_pMainIndex ? m_pMainIndex->iRowCount() : -1, pszSecondIndexCode(m_cMarketMode),
            m_pSecondIndex ? m_pSecondIndex->iRowCount() : -1, m_pLeadIndex ? m_pLeadIndex->iRowCount() : -1,
            iStatsRows());
    // Placed from m_iTableTop, so it has to follow vLayout. With F = 16 and W = 1024 the values
    // are 1024 - 200 = 824 and nine font heights below the table top.
    m_pTendencyBox->vInit(iGetScreenWidth() - 25 * (iGetFontSize() / 2), m_iTableTop + 9 * iGetFontSize());
    // Units of 55 ticks: 1080 * 55 = 59400 and 5400 * 55 = 297000 milliseconds, just under one
    // minute and five minutes, to match the bar interval.
    m_iPanelRefreshUnits = m_bOneMinute ? 1080 : 5400;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwLastBoxRefresh = dwNow;
    m_dwNextBoxRefresh = dwNow + static_cast<uint32_t>(m_iPanelRefreshUnits) * 55u;
    return 1;
}

// Copies back the four values that live in fields during the run; the box, frame and symmetry
// bytes are changed in m_aState directly by their keys. With a layout reload pending the array is
// updated but the file is not written.
void C_LeadIndicatorScreen::vWriteStateFile() {
    using S = T_LeadIndicatorState;
    m_aState[S::kMarketMode] = static_cast<uint8_t>(m_cMarketMode);
    m_aState[S::kLowerPanel] = static_cast<uint8_t>(m_iLowerPanel);
    m_aState[S::kMode4Panel] = static_cast<uint8_t>(m_iMode4Panel);
    m_aState[S::kAverageLine] = static_cast<uint8_t>(m_bAverageLine);
    if (N_Frame::bLayoutReloadPending()) return;
    vWriteTaskFileBlock(S::kFileName, m_aState.data(), m_aState.size());
}

bool C_LeadIndicatorScreen::bReadSetting(int* piValue) { return N_Frame::bReadMarketStatsSetting(piValue, m_sVersion); }

bool C_LeadIndicatorScreen::bWriteSetting(int iValue) { return N_Frame::bWriteMarketStatsSetting(iValue, m_sVersion); }

// ---- loop --------------------------------------------------------------

int C_LeadIndicatorScreen::iRun() {
    N_Frame::vScreenOpensNotices();
    vDrawScreenFrame();
    N_System::N_Channel::C_Channel reload;
    reload.iOpenListener("需要重新Reload的Kernel");
    // The OTC kernel names itself "台灣上櫃": both forms rebuild.
    static const std::vector<T_ReloadAction> kReloads = {
        {"台灣櫃檯", kOwnCode}, {"台灣上市", kOwnCode}, {"台灣權證", kOwnCode}, {"台灣上櫃", kOwnCode}};
    // Any code from 0 up ends the loop; -1 means stay.
    int r = -1;
    do {
        N_Frame::vNoticeStep();
        vPassStep();
        // A jump the popup window asked for comes before the next key.
        const int iJump = N_Frame::rPopupAlarmWindow().iTakePopupJump(m_pShuttle);
        // When a popup asks for a jump, no key is read in this pass. A reload notice checked
        // afterwards replaces the result, even when the key chose another screen.
        r = iJump >= 0 ? iJump : iHandleKey(iNextTickScreenKey(m_iMouseX, m_iMouseY));
        std::string sText;
        if (iCheckReloadNotice(reload, kReloads, &sText) == kOwnCode) {
            N_Platform::vSleep(1);
            iBugOut(0, "[%s] 異動 走勢圖重畫[%d]", sText.c_str(), ++g_iReloadCount);
            r = kOwnCode;
        }
    } while (r < 0);
    reload.vClose();
    return r;
}

// One turn of the loop, run before each key is read. The breadth table is built before the refresh
// that draws, and the trace comes last so that it sees what the back-fill brought in.
void C_LeadIndicatorScreen::vPassStep() {
    m_pFrame->bUpdate(0);
    if (rTendencyBox()) {
        // The second test covers the 32-bit wrap: with a deadline of 0xFFFFFF00 and a count of
        // 0x00000010, the plain comparison would hold the box back until the counter came round
        // again.
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        // Due at the deadline, or once the counter has wrapped past zero behind it.
        const bool bDue = dwNow >= m_dwNextBoxRefresh || ((dwNow >> 28) == 0 && (m_dwNextBoxRefresh >> 28) == 0xF);
        if (bDue) {
            m_pTendencyBox->vUpdate(true);
            m_dwLastBoxRefresh = dwNow;
            // Counted from now and not from the old deadline, so a late pass causes one refresh
            // instead of a burst to catch up.
            m_dwNextBoxRefresh = dwNow + static_cast<uint32_t>(m_iPanelRefreshUnits) * 55u;
        } else {
            m_pTendencyBox->vUpdate(false);
        }
    }
    vBuildBreadthTable();
    vRefresh();
    N_Frame::rPopupAlarmWindow().vShowNextPopups();
    vPeriodicBackFill();
    vTraceFedState();
}

long C_LeadIndicatorScreen::lNewestBuyLots() const {
    const int iMainRows = m_pMainIndex ? m_pMainIndex->iRowCount() : -1;
    // The row number has to fit the chosen source: the main index for the whole market, the
    // statistics stream otherwise. With no rows it is negative and the search below is skipped,
    // giving 0.
    const int iLastRow = m_bWholeMarket ? iMainRows - 1 : iStatsRows() - 1;
    // The newest of the last few rows that holds them (the weighted kind's price rows start with
    // the opening row, its order rows do not, and a minute filed while the screen opened may be a hole).
    long lBuyLots = 0;
    // Looks at up to six rows, newest first, and stops at the first nonzero figure: with 40 rows
    // that is rows 39 down to 34.
    for (int i = iLastRow; i >= 0 && i >= iLastRow - 5 && lBuyLots == 0; --i)
        lBuyLots = static_cast<long>(tQuantitiesAtRow(i).lBuyLots);
    return lBuyLots;
}

void C_LeadIndicatorScreen::vTraceFedState() {
    const int iMain = m_pMainIndex ? m_pMainIndex->iRowCount() : -1;
    const int iSecond = m_pSecondIndex ? m_pSecondIndex->iRowCount() : -1;
    const int iStats = iStatsRows();
    // The figures are read again only when a source's rows changed.
    if (iMain == m_aiFedRows[0] && iSecond == m_aiFedRows[1] && iStats == m_aiFedRows[2]) return;
    // Stored before the second test, so unchanged row counts return early on the next pass even
    // when nothing was traced.
    m_aiFedRows = {iMain, iSecond, iStats};
    const long lBuyLots = lNewestBuyLots();
    // One bit for each figure that has data: main and second rows with buy lots but no statistics
    // give 1 + 2 + 8 = 11. The result is at least 0, so it differs from the initial -1 and the
    // first call traces.
    const int iFed = (iMain > 0 ? 1 : 0) | (iSecond > 0 ? 2 : 0) | (iStats > 0 ? 4 : 0) | (lBuyLots != 0 ? 8 : 0);
    if (iFed == m_iFedTraced) return;
    m_iFedTraced = iFed;
    iBugOut(0, "[大盤走勢] 有資料 加權[%d]筆 %s[%d]筆 統計[%d]筆 來源[%s] 委買[%ld]", iMain,
            pszSecondIndexCode(m_cMarketMode), iSecond, iStats, m_bWholeMarket ? "全" : "股", lBuyLots);
}

// ---- keys --------------------------------------------------------------

int C_LeadIndicatorScreen::iHandleKey(int k) {
    C_SHUTTLE* n = m_pShuttle;
    I_LeadIndicatorKeys& keys = rLeadIndicatorKeys();
    if (k == 0) return -1;
    // Trade reports: each key only with its option on.
    if (k == 'T' || k == KEY_F12) return g_tConfig.bUsedDeal && g_tConfig.bInquireDeal ? SCREEN_TRADE_REPORT : -1;
    if (k == kCtrlF12) return g_tConfig.bUsedDeal && g_tConfig.bInquireCash ? SCREEN_TRADE_REPORT_CASH : -1;
    if (k == kAltF12) return g_tConfig.bUsedDeal && g_tConfig.bInquireGhr ? SCREEN_TRADE_REPORT_HOLDINGS : -1;
    switch (k) {
    case KEY_ESC: return SCREEN_QUOTE_MAIN;
    case KEY_F1: {
        std::string s;
        vBuildMenuText(&s);
        const int c = keys.iRunMenu(s);
        // The choice is queued and not handled here, so it comes round through the loop like a
        // typed key.
        if (c != 0) bPostKey(c, 0);
        return -1;
    }
    case kF2: return SCREEN_MARKET_ANALYSIS;
    case kF8:
    case kF9:
        if (n) n->m_iChartEntry = 1;
        return k == kF8 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    case kF10: {
        // Preset in case the read fails. The menu changes v in place, and only a different value
        // rebuilds the screen, because the constructor is what turns the setting into
        // m_bWholeMarket.
        int v = 1;
        bReadSetting(&v);
        const int iOld = v;
        keys.vRunSourceMenu(v);
        bWriteSetting(v);
        return v != iOld ? kOwnCode : -1;
    }
    case 'Q':
    case kCtrlQ: return SCREEN_SECTOR_QUOTES;
    case KEY_TAB:
        // The compact layout flips between modes such as 0 and 2; elsewhere the mode steps through
        // 0 to 8 and back to 0. The rebuild is needed because bInitial picks the second index and
        // bar interval from the mode.
        m_cMarketMode = static_cast<char>(m_bCompactTv ? (m_cMarketMode ^ 2) : (m_cMarketMode + 1) % 9);
        return kOwnCode;
    case KEY_SPACE: vSpaceKey(); return -1;
    case 'W':
    case 'w': m_bAverageLine = !m_bAverageLine; return kOwnCode;
    case 'L': rFrameLayout() = N_Frame::byNextFrameCode(rFrameLayout()); return kOwnCode;
    case '+':
    case '-': {
        const int iOn = k == '+';
        // Pressing the key of the scale already in use repaints nothing.
        if (m_bSymmetricScale == iOn) return -1;
        m_bSymmetricScale = iOn;
        m_aState[T_LeadIndicatorState::kSymmetric] = static_cast<uint8_t>(iOn);
        // The flags are set before the refresh so that the two index bands are redrawn now,
        // without waiting for new rows.
        m_bRedrawMain = m_bRedrawSecond = 1;
        vRefresh();
        return -1;
    }
    case kCtrlF1: vTendencyCycle(); return -1;
    case kCtrlB: vForcedBackFill(); return -1;
    case kCtrlE: vDumpStatistics(); return -1;
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_HOME:
    case KEY_END: rDrawers().vMoveCursor(*this, k); return -1;
    case KEY_REDRAW: return kOwnCode;
    case KEY_CLOSING: return SCREEN_START;
    case MOUSE_LBUTTON_DBLCLK: return iDoubleClick();
    case MOUSE_RBUTTON_DOWN: {
        std::string s;
        return vRunContextMenu(&s);
    }
    default: break;
    }
    // -2 means the key is not a service key and goes on to the common ones; -1 is a real answer,
    // handled and staying here.
    const int r = keys.iServiceKey(k, n);
    if (r != -2) return r;
    return keys.iCommonKey(k, n);
}

void C_LeadIndicatorScreen::vSpaceKey() {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    vSetFillStyle(1, 0);
    // Wipes the caption row under band 4, up to the table column, before the new panel writes its
    // own.
    vDrawBar(0, m_iBand4Bottom + 4, W - 13 * F + 1, m_iBand4Bottom + F);
    if (m_cMarketMode == 4) {
        m_iMode4Panel = 1 - m_iMode4Panel;
        vDrawLowerPanels();
    } else {
        // Steps through 0 to 8. Selection 0 is the five-minute window and has no vDrawPanel
        // number, so its area is cleared here: label column and plot separately, leaving the strip
        // x = 4F to 4F + 2 between them untouched.
        m_iLowerPanel = (m_iLowerPanel + 1) % 9;
        if (m_iLowerPanel == 0) {
            vSetFillStyle(1, 0);
            vDrawBar(0, m_iBand4Top, 4 * F - 1, m_iBand4Bottom);
            vDrawBar(4 * F + 3, m_iBand4Top, W - 13 * F - 3, m_iBand4Bottom);
            rDrawers().vDrawLeadWindowPanel(*this);
        } else {
            rDrawers().vDrawPanel(*this, m_iLowerPanel, m_iBand4Top, m_iBand4Bottom);
        }
    }
    // The new panel has painted over the cursor and its figures, so both are drawn again.
    rDrawers().vDrawPanelCursor(*this);
    rDrawers().vDrawReadout(*this);
    // This key stays on the screen, so the choice is saved at once and not left for the exit.
    vWriteStateFile();
}

// Three states in turn: the first press shows the box, the second the fixed price view, the third
// neither. Box and fixed view are never on together. The compact layout just keeps the box off.
void C_LeadIndicatorScreen::vTendencyCycle() {
    if (m_bCompactTv) {
        rTendencyBox() = 0;
        return;
    }
    ++m_cTendencyCycle;
    switch (m_cTendencyCycle % 3) {
    case 1: rTendencyBox() = 1, m_bFixedPriceView = 0; break;
    case 2: m_bFixedPriceView = 1, rTendencyBox() = 0; break;
    default: rTendencyBox() = 0, m_bFixedPriceView = 0; break;
    }
    m_iTendencyShown = rTendencyBox();
    // The table is repainted in all three states, and the box comes after it so that the table
    // cannot paint over it.
    rDrawers().vDrawStatTableLabels(*this);
    rDrawers().vDrawStatTableValues(*this);
    if (rTendencyBox()) {
        m_pTendencyBox->bDrawFrame();
        m_pTendencyBox->vUpdate(true);
    }
}

int C_LeadIndicatorScreen::iDoubleClick() {
    const int x = m_iMouseX, y = m_iMouseY;
    const int F = iGetFontSize(), W = iGetScreenWidth();
    // Above 0 is a screen code and 0 the clock; a negative result means the frame was not hit and
    // the other areas are tried.
    const int r = m_pFrame->iHitTest(x, y);
    if (r > 0) return r;
    if (r == 0) return iHandleKey(590);  // the clock area: C_N
    if (N_Frame::iFindHotArea(m_tLogo.mAreas, x, y) == 0) return iHandleKey(KEY_F1);  // the product-name box
    // Only the plot counts, not the label column or the table: for F = 16 and W = 1024, x from 67
    // to 813. Bands 1 and 2 act as TAB and band 4 as SPACE; band 3 does nothing.
    if (x > 4 * F + 2 && x < W - 13 * F - 2) {
        if (y > m_iChartTop - 1 && y < m_iBand2Bottom + 1) return iHandleKey(KEY_TAB);
        if (y > m_iBand3Bottom + 1 && y < m_iChartBottom + 1) return iHandleKey(KEY_SPACE);
    }
    return -1;
}

// Both the F1 menu and the right-button menu are built from this text, so a row added here shows
// up in both.
void C_LeadIndicatorScreen::vBuildMenuText(std::string* pText) const {
    using R = N_Frame::T_HelpMenuRow;
    static constexpr const char* k4 = "    ";
    // The first column names a single key even where the label beside it names two, as with F3
    // against F3/F4.
    static const R kRows[] = {
        {"ESC", "ESC", "返回", k4, " "},           {"F2", "F2", "領先指標", k4, " "},
        {"F3", "F3/F4", "報價畫面", "\t", " "},    {"F5", "F5", "類股走勢圖", k4, " "},
        {"F6", "F6", "大盤分時明細", k4, " "},     {"F7", "F7", "潮汐分析圖", k4, " "},
        {"F8", "F8", "技術分析", k4, " "},         {"F10", "F10", "大盤不含權證設定", k4, " "},
        {"C_Q", "C_Q", "分類股漲跌幅報價", k4, " "}, {"S_F11", "S_F11", "進階基本分析", "\t", " "},
        {"C_I", "C_I", "產業總覽", k4, " "},       {"TAB", "TAB", "一/五分鐘切換", k4, " "},
        {"SPACE", "SPACE", "買賣張(筆)差額柱狀顯示", k4, " "}, {"W", "W", "均價線顯示切換", k4, " "},
        {"C_N", "C_N", "即時新聞總覽", k4, " "},   {"C_B", "C_B", "即時資料補送", k4, " "},
        {"C_F1", "C_F1", "買賣盤勢開關", k4, " "}, {"L", "L", "指數及新聞列切換", k4, " "},
        {"LEFT", "LEFT", "向左移動", k4, " "},     {"RIGHT", "RIGHT", "向右移動", k4, " "},
    };
    *pText = N_Frame::sHelpMenuText(kRows, true);
}

int C_LeadIndicatorScreen::vRunContextMenu(std::string* pChosen) {
    std::string sMenu;
    vBuildMenuText(&sMenu);
    std::string& s = *pChosen;
    do {
        s = rLeadIndicatorKeys().sRunContextMenu(sMenu, m_iMouseX, m_iMouseY);
    } while (s == "重新顯示選單");
    if (s.empty()) return -1;
    const int k = iKeyNameToCodeSafe(s.c_str());
    // Names without a key code are ignored. The right button itself is refused too, since handling
    // it would open this menu again from inside itself.
    if (k <= 0 || k == MOUSE_RBUTTON_DOWN) return -1;
    return iHandleKey(k);
}

// ---- entry -------------------------------------------------------------

int iLeadIndicatorScreen(C_SHUTTLE* pShuttle) {
    std::unique_ptr<C_LeadIndicatorScreen> p(new (std::nothrow) C_LeadIndicatorScreen());
    if (!p) return SCREEN_QUOTE_MAIN;
    // The code returned when bInitial gives 0 and the loop never runs.
    int r = 144;
    if (p->bInitial(pShuttle)) r = p->iRun();
    // Written on a rebuild too: the next object reads this file, and that is how a mode or average
    // line changed by a key reaches it.
    p->vWriteStateFile();
    iBugOut(0, "[大盤走勢] OUT [%d] 加權[%d]筆 %s[%d]筆 統計[%d]筆 漲跌[%d]分 來源[%s] 委買[%ld]", r,
            p->m_pMainIndex ? p->m_pMainIndex->iRowCount() : -1, pszSecondIndexCode(p->m_cMarketMode),
            p->m_pSecondIndex ? p->m_pSecondIndex->iRowCount() : -1, p->iStatsRows(),
            static_cast<int>(p->m_vBreadth.size()), p->m_bWholeMarket ? "全" : "股", p->lNewestBuyLots());
    p.reset();
    // A rebuild stores 0 and leaving for another screen stores 1; outside the compact layout the
    // flag keeps its value.
    if (bCompactTvLayout()) g_bLeadIndicatorLeft.store(r != kOwnCode ? 1 : 0);
    return r;
}

void vRegisterNavigatorEntry(const char* pszName, int (*pfnEntry)(C_SHUTTLE*)) {
    // The navigator is fetched each time the entry runs, not at registration, and the function
    // pointer is captured by value so that it outlives this call.
    vRegisterEntry(pszName, [pfnEntry](T_EntryCall&) {
        return pfnEntry(&rReadyScreenShuttle());
    });
}

void vRegisterLeadIndicatorScreen() { vRegisterNavigatorEntry("iLeadingIndicators", iLeadIndicatorScreen); }

}  // namespace N_Analysis
