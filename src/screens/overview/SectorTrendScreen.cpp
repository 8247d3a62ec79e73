// The sector index trends screen: the lists of RT_NINE.XML or the
// sector-kind kernel, the page set-up and its state file, the common range,
// the loop with its refresh and back-fill timers, the keys and the menu.
#include "screens/overview/SectorTrendScreen.h"

#include "decode/MarketStats.h"
#include "display/DrawApi.h"
#include "display/InfoPopup.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/SmallHelpers.h"
#include "foundation/StockInfoKeys.h"
#include "foundation/XmlDocument.h"
#include "frame/HelpMenus.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenLoopServices.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/tick/StockTickServices.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/TradeReportKeys.h"
#include "shell/AppAccessors.h"
#include "shell/CommandLine.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace N_Overview {

namespace {

// Runs the sector trend screen from entry to exit. iSectorTrendScreen builds a fresh object, bInit
// reads the saved state and opens the commodities, and iRun alternates idle work with one key at a
// time until a handler returns a screen code. A key that changes the mode or the layout alters
// m_abyState and returns kOwn; vSaveState then writes the bytes for the next bInit to read. Flags
// that must survive this re-entry are process-wide atomics.
constexpr int kOwn = SCREEN_SECTOR_TREND;
constexpr int kShift = 256, kCtrl = 512, kAlt = 1024;
constexpr int kCtrlB = kCtrl + 'B', kCtrlI = kCtrl + 'I', kCtrlN = kCtrl + 'N';
constexpr int kShiftF1 = kShift + KEY_F1, kShiftF2 = kShift + KEY_F2, kShiftF7 = kShift + KEY_F7;
constexpr int kShiftF11 = kShift + KEY_F11, kCtrlF7 = kCtrl + KEY_F7, kCtrlF12 = kCtrl + KEY_F12;
constexpr int kAltF5 = kAlt + KEY_F5, kAltF6 = kAlt + KEY_F6, kAltF7 = kAlt + KEY_F7;
constexpr int kAltF12 = kAlt + KEY_F12;

// Counts over the whole process, so opening the screen again does not restart the short intervals
// in vIdle.
std::atomic<int> g_iBackFillPasses{0};
// TV mode: no entry yet in this run, or the last exit went to another screen.
std::atomic<bool> g_bTvStartAtNine{true};

int iFont() { return iGetFontSize() > 0 ? iGetFontSize() : 16; }

bool bTvNow() { return g_tSwitches.bTvMode.load() && iGetResolutionClass() == 2; }

// The refresh's [last, next] window: due when the count lies outside it,
// also across the wrap of the count.
bool bOutsideWindow(uint32_t dwNow, uint32_t dwLast, uint32_t dwNext) {
    // The plain case. After a wrap, last = 0xFFFFFF00 plus 1000 gives next = 744, and the line
    // below reports due only for counts between the two. A count before the window is due as well,
    // so a clock that steps back cannot stall the refresh.
    if (dwLast <= dwNext) return dwNow < dwLast || dwNow > dwNext;
    return dwNow > dwNext && dwNow < dwLast;
}

}  // namespace

void vResetSectorTrendProcessFlags() {
    g_iBackFillPasses.store(0);
    g_bTvStartAtNine.store(true);
}

C_SectorTrendScreen::E_List C_SectorTrendScreen::eListOfMode(int iMode) {
    switch (iMode) {
    case 0:
    case 3: return L_TSEOTH;
    case 4: return L_OTCTYPE;
    default: return L_STKTYPE;
    }
}

C_SectorTrendScreen::C_SectorTrendScreen() : m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()) { vReset(); }

C_SectorTrendScreen::~C_SectorTrendScreen() = default;

// m_abyState[1] is the layout code and m_abyState[2] the mode, 0 to 4. The values set here are the
// defaults bInit keeps when the state file cannot be read.
void C_SectorTrendScreen::vReset() {
    m_vCommodities.clear();
    m_pBase.reset();
    m_vChanged.clear();
    m_iCount = m_iFirst = m_iPages = 0;
    m_iCellW = m_iCellH = m_iGridTop = m_iGridBottom = 0;
    m_abyState[1] = 15;
    m_abyState[2] = 1;
    m_bFullRedraw = true;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwNextBackFill = dwNow + 4950;
    // An empty window just behind now: the first refresh is due at once.
    m_dwRefreshLast = dwNow - 1;
    m_dwRefreshNext = dwNow - 1;
    // Fixed for the life of this object; a change of TV mode shows when the screen is opened
    // again.
    m_bTv = bTvNow();
}

// On failure the lists are left empty, which sends bInit to the sector-kind kernel.
bool C_SectorTrendScreen::bLoadSectorXml() {
    for (auto& v : m_avCodes) v.clear();
    C_XmlDocument doc;
    if (!doc.bLoad(sDataRootFolder() + kXmlFile)) return false;
    doc.vResetPos();
    if (!doc.bFindElement("MARKETS")) return false;
    doc.bIntoElement();
    while (doc.bFindElement("MARKET")) {
        const int iMarket = doc.iElement();
        const int iName = doc.iFindElement(iMarket, 0, "MARKETNAME");
        const std::string sType = iName ? doc.sGetElementAttribute(iName, "ETYPE") : std::string();
        // A market of another type gets a null list: its elements are still walked, but its codes
        // are dropped.
        std::vector<std::string>* pList = sType == "STKTYPE"   ? &m_avCodes[L_STKTYPE]
                                          : sType == "OTCTYPE" ? &m_avCodes[L_OTCTYPE]
                                          : sType == "TSEOTH"  ? &m_avCodes[L_TSEOTH]
                                                               : nullptr;
        doc.bIntoElement();
        while (doc.bFindElement("KINDIDS")) {
            doc.bIntoElement();
            while (doc.bFindElement("KINDID"))
                if (pList) pList->push_back(doc.sGetElementAttribute(doc.iElement(), "O"));
            doc.bOutOfElement();
        }
        // Each step into an element needs its step out, or the outer search would go on at the
        // wrong level.
        doc.bOutOfElement();
    }
    return true;
}

bool C_SectorTrendScreen::bInit(C_SHUTTLE* pShuttle) {
    m_pShuttle = pShuttle;
    // Read into a local copy, so a failed read cannot disturb the defaults in m_abyState.
    uint8_t ab[3] = {0, 15, 1};
    if (bReadTaskFileBlock(kStateFile, ab, sizeof ab)) {
        std::copy(ab, ab + 3, m_abyState);
    } else if (!N_Frame::bLayoutReloadPending()) {
        vWriteTaskFileBlock(kStateFile, m_abyState, sizeof m_abyState);
    }
    // Any other mode read from the file is the 19-category page.
    if (m_abyState[2] > 4) m_abyState[2] = 1;
    bLoadSectorXml();
    // Copied after the range correction and before the TV override: vSaveState therefore ignores
    // the correction but sees the override as a change.
    std::copy(m_abyState, m_abyState + 3, m_abyStateRead);
    if (m_bTv && g_bTvStartAtNine.load()) m_abyState[2] = 0;
    // Sets the grid's top and bottom, which the cell height further down is computed from.
    vLayout();
    const int iMode = m_abyState[2];
    const E_List eList = eListOfMode(iMode);
    std::vector<std::string> vCodes = m_avCodes[eList];
    // The XML list comes first; the kernel is asked only when it is empty. The result needs no
    // test, as an empty list is caught by the count below.
    if (vCodes.empty()) rSectorTrendFeed().bKindCodes(eList == L_STKTYPE ? 2 : eList == L_OTCTYPE ? 3 : 4, vCodes);
    m_bOneMinute = iMode == 2 || iMode == 3 || iMode == 4;
    // Modes 0 and 3 have no values view; the SPACE key applies the same test.
    if (!(iMode == 1 || iMode == 2 || iMode == 4)) m_bValues = false;
    if (m_pShuttle) {
        T_CommodityLocator t;
        t.vSetMarketIndex(iMode == 4 ? 1 : 0);
        m_pShuttle->iSetCurStockKey(t);
    }
    m_pBase = rSectorTrendFeed().pOpen(iMode == 4 ? "4000" : "1000");
    m_iCols = iColumnsOfMode(iMode);
    m_iRows = iRowsOfMode(iMode);
    m_iCount = static_cast<int>(vCodes.size());
    // Without sectors the screen does not open. The caller still saves the state.
    if (m_iCount == 0) return false;
    // Rounded up: 19 sectors at 15 a page make 2 pages.
    m_iPages = m_iCount / iPageSize() + (m_iCount % iPageSize() ? 1 : 0);
    m_iFirst = 0;
    // Kept the same length as m_vCommodities, since both are indexed by sector number.
    m_vChanged.assign(static_cast<size_t>(m_iCount), false);
    for (const std::string& s : vCodes) m_vCommodities.push_back(rSectorTrendFeed().pOpen(s));
    const int fs = iFont(), W = iGetScreenWidth();
    // Half a font size stays free on each side, plus room for the border lines. With font 16,
    // width 800 and 5 columns: (800 - 16 - 6) / 5 = 155 pixels.
    m_iCellW = (W - fs / 2 - fs / 2 - m_iCols - 1) / m_iCols;
    m_iCellH = (m_iGridBottom - m_iGridTop - m_iRows - 1) / m_iRows;
    for (auto it = m_vCommodities.rbegin(); it != m_vCommodities.rend(); ++it) (*it)->vBackFill(false);
    return true;
}

void C_SectorTrendScreen::vLayout() {
    static const int kModes[4] = {5, 3, 1, 0};  // 15, 12, 10, 8
    const int iMode = N_Frame::iFrameModeOfCode(m_abyState[1], kModes);
    // A code that is not in the table leaves the frame's mode as it was.
    if (iMode >= 0) m_pFrame->m_iMode = iMode;
    m_pFrame->vLayout();
    const int fs = iFont();
    m_iGridTop = 3 * (fs / 2);
    // Read after the frame's own layout, which settles where the frame starts.
    m_iGridBottom = (m_pFrame->m_iFrameTop - 1) - fs / 2;
}

// Finds the largest rise and fall, in thousandths of the reference, over all sectors and not just
// the page shown, so every page has the same scale. The base index is not consulted.
void C_SectorTrendScreen::vComputeCommonRange() {
    int iRise = 0, iFall = 0;
    for (const auto& p : m_vCommodities) {
        const int32_t ref = p->iStatus("參考價"), high = p->iStatus("最高價"), low = p->iStatus("最低價");
        // A low of 0 means there is no day's range yet; measured as a price it would count as a
        // fall of 100%.
        if (low <= 0) continue;
        if (ref < 1) continue;  // rise and fall both 0
        const double r = ref;
        // Clamping to the reference keeps the rise at 0 or above and the fall at 0 or below.
        // Reference 16000, high 16500 and low 15800 give 31 and -12 after truncation.
        const int rise = static_cast<int>((std::max(high, ref) - r) / r * 1000.0);
        const int fall = static_cast<int>((std::min(low, ref) - r) / r * 1000.0);
        iRise = std::max(iRise, rise);
        iFall = std::min(iFall, fall);
    }
    // One more step on each side makes up for the truncation, so the extremes stay inside, and it
    // leaves a span even when nothing has moved.
    m_iHighestRise = iRise + 1;
    m_iDeepestFall = iFall - 1;
}

// Turns the common range into prices for one reference. With 32 and -13, a reference of 16000
// gives 16512 and 15792, which hold the high of 16500 and the low of 15800. A reference of 0 gives
// 0 for both, which the drawing loops skip.
void C_SectorTrendScreen::vCellScale(int32_t iReference, int& iTop, int& iBottom) const {
    const double r = static_cast<double>(iReference) / 1000.0;
    iTop = static_cast<int>((m_iHighestRise + 1000) * r);
    iBottom = static_cast<int>((m_iDeepestFall + 1000) * r);
}

std::string C_SectorTrendScreen::sTitle() const {
    const char* pszFormat = !m_bOneMinute ? "五分鐘 上市分類指數 (%02d/%02d)"
                            : iMode() == 4 ? "一分鐘 櫃檯分類指數 (%02d/%02d)"
                                           : "一分鐘 上市分類指數 (%02d/%02d)";
    char sz[96];
    // The page number follows from the first sector: index 15 at 15 a page is page 2. The lower
    // limit of 1 prevents a division by zero.
    std::snprintf(sz, sizeof sz, pszFormat, m_iFirst / std::max(iPageSize(), 1) + 1, m_iPages);
    return sz;
}

void C_SectorTrendScreen::vSaveState() {
    // Writes only when the bytes differ from those bInit noted, and not while a layout reload is
    // pending.
    if (std::equal(m_abyState, m_abyState + 3, m_abyStateRead)) return;
    if (N_Frame::bLayoutReloadPending()) return;
    vWriteTaskFileBlock(kStateFile, m_abyState, sizeof m_abyState);
}

// ---- loop

void C_SectorTrendScreen::vRefresh() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!bOutsideWindow(dwNow, m_dwRefreshLast, m_dwRefreshNext)) return;
    m_dwRefreshLast = dwNow;
    // Limits polling and drawing to about once a second, however often the loop turns.
    m_dwRefreshNext = dwNow + 1000;
    bool bShown = false;
    for (int i = 0; i < m_iCount; ++i) {
        // With a base index open, place 0 polls the base instead of the first sector.
        I_SectorTrendCommodity* p = i == 0 && m_pBase ? m_pBase.get() : m_vCommodities[static_cast<size_t>(i)].get();
        // New ticks are asked for first, so the call is made for the commodity on a full redraw as
        // well.
        const bool bMark = p->bHasNewTicks() || m_bFullRedraw;
        m_vChanged[static_cast<size_t>(i)] = bMark;
        if (i == 0 && bMark && m_vCommodities[0]->sCode() == "1000") {
            // The weighted index moves every cell.
            std::fill(m_vChanged.begin(), m_vChanged.end(), true);
            bShown = true;
            break;
        }
        // Sectors on later pages count too: their values feed the common scales of the page shown.
        if (bMark && i >= m_iFirst) bShown = true;
    }
    if (bShown) {
        if (m_bValues) vDrawValues();
        else vDrawTrends();
    }
    // Cleared only after the drawing, because vDrawValues reads it.
    m_bFullRedraw = false;
}

void C_SectorTrendScreen::vIdle() {
    m_pFrame->bUpdate(0);
    vRefresh();
    N_Frame::rPopupAlarmWindow().vShowNextPopups();
    N_Frame::vNoticeStep();
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // Due at the deadline, or past it across the wrap (top sixteenth rule).
    if (N_Frame::bLightDue(dwNow, m_dwNextBackFill)) {
        for (auto it = m_vCommodities.rbegin(); it != m_vCommodities.rend(); ++it) (*it)->vBackFill(false);
        // fetch_add returns the count before this pass, so the first two passes wait 495 ms per
        // sector, 9405 ms for 19, and later ones 59400 ms. These requests are not forced, unlike
        // those of Ctrl+B.
        const int iPass = g_iBackFillPasses.fetch_add(1);
        m_dwNextBackFill = dwNow + (iPass < 2 ? static_cast<uint32_t>(m_vCommodities.size()) * 495u : 59400u);
    }
    // The trace says when more (or fewer) sectors have ticks to draw, as the
    // back-fill and the live ticks come in.
    if (const int n = iTradedSectors(); n != m_iTradedTraced) {
        m_iTradedTraced = n;
        iBugOut(0, "[類股走勢] 有走勢[%d]", n);
    }
}

// Counts the sectors with at least one tick. It runs on each idle turn, and reading the count also
// refreshes the ticks.
int C_SectorTrendScreen::iTradedSectors() const {
    int n = 0;
    for (const auto& c : m_vCommodities) {
        c->vLock();
        n += c->iTickCount() > 0 ? 1 : 0;
        c->vUnlock();
    }
    return n;
}

std::string C_SectorTrendScreen::sMenuText() const {
    using R = N_Frame::T_HelpMenuRow;
    static const R kRows[] = {
        {"ESC", "ESC", "返回"},          {"F2", "F2", "大盤走勢"},          {"F3", "F3/F4", "報價畫面"},
        {"A_F5", "A_F5", "類股資金分佈圖"}, {"F6", "F6", "大盤分時明細"},    {"F7", "F7", "潮汐分析圖"},
        {"F8", "F8", "日線技術分析"},    {"F9", "F9", "分線技術分析"},      N_Frame::kHelpMenuSeparator,
        {"TAB", "TAB", "類股一分鐘走勢切換"}, {"SPACE", "SPACE", "類股走勢/數值切換"},
        {"C_N", "C_N", "即時新聞總覽"},  {"?", "?", "查詢個股"},            {"C_B", "C_B", "即時資料補送"},
        {"L", "L", "指數及新聞列切換"},
    };
    return N_Frame::sHelpMenuText(kRows, true);
}

// The keys that lead to another screen or stock.
int C_SectorTrendScreen::iOnScreenKey(int k) {
    C_SHUTTLE* n = m_pShuttle;
    switch (k) {
    case KEY_ESC:
    case KEY_F3:
    case KEY_F4: return SCREEN_QUOTE_MAIN;
    case KEY_F2: return SCREEN_MARKET_TREND;
    case KEY_F5: {  // F5: the 9- and 19-category pages
        // Swaps 0 with 1 and 2 with 3; mode 4 goes to 3. The new mode takes effect through the
        // state file when the screen opens again.
        static const uint8_t kSwitch[5] = {1, 0, 3, 2, 3};
        m_abyState[2] = kSwitch[m_abyState[2] % 5];
        return kOwn;
    }
    case KEY_F6: return SCREEN_MARKET_DETAIL;
    case KEY_F7: return SCREEN_WAVE_ANALYSIS;
    case KEY_F8:
    case KEY_F9:
        if (n) n->m_iChartEntry = 1;
        return k == KEY_F8 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    case KEY_F11: {  // F11
        N_Frame::bRunStockDocViewer(1);
        // Tested first, because a pending reload takes precedence over a screen the viewer has
        // chosen. Only the listed codes are followed; anything else reopens this screen.
        if (N_Frame::bLayoutReloadPending()) return SCREEN_LAYOUT_RELOAD;
        if (n) {
            const int c = n->m_iScreenCode;
            if (c == 101 || c == 142 || c == 144 || c == 145 || c == 150 || c == 172 || c == 173) return c;
        }
        return kOwn;
    }
    case '/':
    case '?': {
        T_CommodityLocator t;
        if (!n || !rStockTickServices().bChooseOneStock(t)) return -1;
        // The stock must be in the shuttle before the tick screen is returned, as the code alone
        // does not name it.
        n->iSetCurStockKey(t);
        return SCREEN_STOCK_TICK;
    }
    case kAltF5:
    case kAltF6: return SCREEN_SECTOR_MONEY_FLOW;
    case kAltF7: return SCREEN_INTERNATIONAL_INDICES;
    case KEY_REDRAW: return kOwn;
    case KEY_CLOSING: return SCREEN_START;
    default: break;
    }
    return kKeyNotTaken;
}

// The view, the sectors shown, the layout, the pages, the menu and the mouse.
int C_SectorTrendScreen::iOnViewKey(int k) {
    const int P = iPageSize();
    // Moves to another first sector and redraws at once. m_iFirst is set before the title, which
    // shows the page number, and m_bFullRedraw before vDrawValues, which would otherwise skip
    // unmarked cells. In the trend view the curves are then painted over the values.
    auto page = [&](int iFirst) {
        if (iFirst == m_iFirst) return -1;
        m_iFirst = iFirst;
        m_bFullRedraw = true;
        vDrawTitleAndGrid();
        vDrawValues();
        if (!m_bValues) vDrawTrends();
        return -1;
    };
    switch (k) {
    case KEY_TAB: m_abyState[2] = static_cast<uint8_t>((m_abyState[2] + 1) % 5); return kOwn;
    case KEY_SPACE:
        if (iMode() == 1 || iMode() == 2 || iMode() == 4) {
            m_bValues = !m_bValues;
            m_bFullRedraw = true;
            // Only the grid is drawn here; the cells follow at the next vRefresh, which
            // m_bFullRedraw makes draw them all.
            vDrawTitleAndGrid();
        }
        return -1;
    case 'L': m_abyState[1] = N_Frame::byNextFrameCode(m_abyState[1]); return kOwn;
    case KEY_PGUP:
    case MOUSE_WHEEL_UP: return m_iFirst > 0 ? page(std::max(m_iFirst - P, 0)) : -1;
    case KEY_PGDN:
    // Turns only when a sector exists beyond this page, so the first index stays inside the list.
    case MOUSE_WHEEL_DOWN: return m_iCount > P && m_iFirst + P < m_iCount ? page(m_iFirst + P) : -1;
    case KEY_HOME: return m_iFirst > 0 ? page(0) : -1;
    // Start of the last page: 19 sectors at 15 a page give 18 / 15 * 15 = 15. Using the count less
    // one keeps an exact fit of 30 from landing on an empty page at 30.
    case KEY_END: return m_iCount > P && m_iFirst + P < m_iCount ? page((m_iCount - 1) / P * P) : -1;
    case KEY_F1:
    case MOUSE_RBUTTON_DOWN:
        N_Analysis::vPostMenuChoice(sMenuText(), k == MOUSE_RBUTTON_DOWN, m_iMouseX, m_iMouseY);
        return -1;
    case MOUSE_LBUTTON_DOWN: {
        const int fs = iFont();
        // The rectangle vDrawTitleAndGrid clears for the title: a click on it acts as TAB.
        if (m_iMouseY >= 0 && m_iMouseY < fs && m_iMouseX >= 4 * fs && m_iMouseX < 18 * fs) return iHandleKey(KEY_TAB);
        return -1;
    }
    case MOUSE_LBUTTON_DBLCLK: {
        const int r = m_pFrame->iHitTest(m_iMouseX, m_iMouseY);
        // The order decides the meaning: a positive frame hit is returned as the next screen, then
        // the logo's area 0 opens the menu, and only then does a frame hit of 0 open the news. The
        // grid comes last.
        if (r > 0) return r;
        if (N_Frame::iFindHotArea(m_tLogo.mAreas, m_iMouseX, m_iMouseY) == 0) return iHandleKey(KEY_F1);
        if (r == 0) return iHandleKey(kCtrlN);
        if (m_iMouseY >= m_iGridTop && m_iMouseY <= m_iGridBottom) return iHandleKey(KEY_SPACE);
        return -1;
    }
    default: break;
    }
    return kKeyNotTaken;
}

// The boards, the web pages, the news, the back-fill and the layouts.
int C_SectorTrendScreen::iOnServiceKey(int k) {
    switch (k) {
    case kShiftF1:
    case kShiftF2: {
        const T_Board* p = k == kShiftF1 ? pExchangeBoard() : pEmergencyBoard();
        C_InfoPopup popup;
        // The length has to match the text passed: all the board's records when there is one, 1
        // otherwise.
        popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
        popup.vClose();
        return -1;
    }
    case kShiftF7:
    case kCtrlF7: {
        const int r = iCallService("iPop2Main", 0, k == kShiftF7 ? 1 : 0);
        // A result of 1 reopens this screen; any other is passed on and read by iRun like a
        // handler's own.
        return r == 1 ? kOwn : r;
    }
    case kShiftF11: N_Frame::vOpenWebPage("基本分析", ""); return kOwn;
    case kCtrlI: N_Frame::bRunServiceKey(KEY_CTRL | 'I'); return kOwn;
    case kCtrlN: N_Frame::bRunServiceKey(KEY_CTRL | 'N'); return kOwn;
    case kCtrlB:
        for (auto it = m_vCommodities.rbegin(); it != m_vCommodities.rend(); ++it) (*it)->vBackFill(true);
        return -1;
    case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); return -1;  // Ctrl+Alt+F10
    default: break;
    }
    return kKeyNotTaken;
}

// The trade report keys come first, then the three handlers in order, and the first to take a key
// wins. Mouse events re-enter here as the key they stand for, so both follow the same path.
int C_SectorTrendScreen::iHandleKey(int k) {
    C_SHUTTLE* n = m_pShuttle;
    if (k == 0) return -1;
    if (const int r = iTradeReportKey(k); r != kKeyNotTaken) return r;
    for (const auto pfn : {&C_SectorTrendScreen::iOnScreenKey, &C_SectorTrendScreen::iOnViewKey, &C_SectorTrendScreen::iOnServiceKey})
        if (const int r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
    // Reached only by keys no handler took. Without a shuttle there is nowhere to put the typed
    // stock, so the key is dropped.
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
        // A result of 0 becomes -1, because iRun leaves on any value that is not negative.
        return r > 0 ? r : -1;
    }
    return -1;
}

// Draws the title and grid once; the cells appear in the first vIdle, whose refresh vReset has
// made due at once.
int C_SectorTrendScreen::iRun() {
    N_Frame::vScreenOpensNotices();
    vDrawTitleAndGrid();
    int r = -1;
    while (r < 0) {
        N_Frame::vNoticeStep();
        vIdle();
        // A jump the popup window asked for comes before the next event.
        const int iJump = N_Frame::rPopupAlarmWindow().iTakePopupJump(m_pShuttle);
        // When a popup asks for a jump, no key is fetched on that turn.
        r = iJump >= 0 ? iJump : iHandleKey(iNextTickScreenKey(m_iMouseX, m_iMouseY));
    }
    return r;
}

// Screen entry: returns the code of the screen to open next. If the object cannot be allocated it
// goes to the main quote screen; if bInit fails, the 144 set below is returned.
int iSectorTrendScreen(C_SHUTTLE* pShuttle) {
    std::unique_ptr<C_SectorTrendScreen> p(new (std::nothrow) C_SectorTrendScreen());
    if (!p) return SCREEN_QUOTE_MAIN;
    int r = 144;
    if (p->bInit(pShuttle)) {
        iBugOut(0, "[類股走勢] IN 模式[%d] 類股[%d] 頁數[%d]", p->iMode(), p->m_iCount, p->m_iPages);
        r = p->iRun();
        const int iTraded = p->iTradedSectors();
        iBugOut(0, "[類股走勢] OUT [%d] 模式[%d] 類股[%d] 有走勢[%d]", r, p->iMode(), p->m_iCount, iTraded);
    }
    // Runs after a failed bInit too, so the mode and layout bytes are handled the same way on both
    // paths.
    p->vSaveState();
    // In TV mode, leaving for another screen makes the next entry start at mode 0. Reopening
    // through kOwn clears the flag, or the mode just chosen with TAB or F5 would be overwritten in
    // bInit.
    if (bTvNow()) g_bTvStartAtNine.store(r != kOwn);
    else g_bTvStartAtNine.store(false);
    return r;
}

void vRegisterSectorTrendScreen() { N_Analysis::vRegisterNavigatorEntry("iSectorTrend", iSectorTrendScreen); }

}  // namespace N_Overview
