/*
 * Runs the fundamentals home page: ten pages about one stock, and the information page for a
 * warrant. iRunFundamentalsHomePage loads the shuttle's current stock, draws it and polls keys;
 * C_BAS_HOMEPAGE::iOnKey handles each key and answers 1 to go on, 2 or 4 when a warrant was
 * reached and 3 for closing. The shuttle is the shared state: its current stock decides which page
 * is shown, and its m_iScreenCode carries the next screen out. m_bLocalChange and bFollowHold keep
 * the linkage from replacing a stock the user has just picked, until a linked window sends a
 * message.
 */
#include "screens/fundamentals/HomePage.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "display/InputQueue.h"
#include "foundation/Channel.h"
#include "foundation/IniFile.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "frame/StockPageHelpers.h"
#include "frame/TaskState.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/KernelLookup.h"
#include "lists/KeyInBox.h"
#include "lists/KindCode.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "lists/TypedCodeLookup.h"
#include "screens/derivatives/SubsInfo.h"
#include "screens/fundamentals/HomePageText.h"
#include "screens/fundamentals/WarrantPage.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/IniRef.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>

namespace {

// The window's task state: the screen code only, or the shuttle as well.
void vHomeRememberScreen(C_SHUTTLE& s) { N_Frame::vRememberCurrentScreen(C_ShuttleKeyinNavigator(s)); }
// Callers set m_iScreenCode first, for instance 283 on entering or 144 before closing, so that
// this code is what gets recorded.
void vHomeRecordTask(C_SHUTTLE& s) {
    const C_ShuttleKeyinNavigator nav(s);
    N_Frame::vSaveCurrentTaskState(nav);
    N_Frame::vRememberCurrentScreen(nav);
}

// One home-page load at a time over every screen.
std::mutex g_mHomePageLoad;

// Indexed by page, in the order vDrawPage switches on: index 2 is the chart page and 7 the income
// statement, the two its default branch draws.
const char* const kHomeTitles[C_BAS_HOMEPAGE::kPages] = {
    "公司基本面總覽(合併)", "單月營收(合併)",     "基本面圖表",       "季營收(單季資料)(合併)", "除權除息日(合併)",
    "財務比率(合併)",       "資產負債表(合併)", "綜合損益表",       "現金流量表(累計)",       "現金流量表(單季)"};

const uint8_t kProfileCounts[10] = {2, 2, 2, 2, 1, 1, 1, 1, 1, 1};

int16_t iHomeFont() { return static_cast<int16_t>(iGetFontSize()); }

// The screens that end the key loop. The page's own code 283 is not among them, so the loop goes
// on until a key sets one of these.
bool bHomeLeavesTo(int iCode) {
    switch (iCode) {
        case 116: case 142: case 144: case 147: case 148: case 150: case 172: case 173: return true;
        default: return false;
    }
}

std::string sHomeIniPath() { return sTaskFile("BASIC.INI"); }

int iReadHomePage() {
    const std::string sPath = sHomeIniPath();
    C_IniRef ref(sPath.c_str(), true);
    C_IniSection sec(ref, "一般股票");
    const int i = C_IniKey(sec, "目前頁數").lReadInt();
    // A negative index becomes 0 here; one past the last page is dropped later by bLoadLocked,
    // which then stays on page 0.
    return i < 0 ? 0 : i;
}

void vWriteHomePage(int iPage) {
    const std::string sPath = sHomeIniPath();
    C_IniRef ref(sPath.c_str(), true);
    C_IniSection sec(ref, "一般股票");
    C_IniKey(sec, "目前頁數").bWriteInt(iPage);
    // A release does not create a missing file: saved here.
    if (C_IniFile* f = ref.pFile()) f->bSave();
}

}  // namespace

std::string sHomePageMenuText(bool bContext, int iChannel) {
    // One bit of each pair goes into the mask: a right click with channel 3 gives kContext |
    // kLinked = 5, the F1 menu without a channel kPage | kUnlinked = 10.
    constexpr unsigned kContext = 1, kPage = 2, kLinked = 4, kUnlinked = 8;
    constexpr auto row = [](const char* pszKey, const char* pszHotKey, const char* pszText, unsigned uWhen = 0) {
        return N_Frame::T_HelpMenuRow{pszKey, pszHotKey, pszText, "    ", " ", uWhen};
    };
    static const N_Frame::T_HelpMenuRow kRows[] = {
        row("ESC", "ESC", "返回", kContext),
        row("F1", "F1", "功能查詢鍵", kContext),
        row("A_F10", "A_F10", "加入自選股", kContext),
        row("S_F11", "S_F11", "進階基本分析"),
        row("C_I", "C_I", "產業總覽"),
        row("UP", "↑", "向上翻頁", kPage),
        row("DOWN", "↓", "向下翻頁", kPage),
        row("PGUP", "PGUP", "向上選股", kPage),
        row("PGDN", "PGDN", "向下選股", kPage),
        {"?", "?", "查詢個股", "    ", "    "},
        {"HIDE_KEY_LF", "", "關閉連動視窗", " ", "      ", kLinked},
        {"HIDE_KEY_L0", "", "開啟連動視窗", " ", "      ", kUnlinked},
    };
    return N_Frame::sHelpMenuText(kRows, true, (bContext ? kContext : kPage) | (iChannel >= 0 ? kLinked : kUnlinked));
}

const char* pszHomePageTitle(int iPage) { return iPage >= 0 && iPage < C_BAS_HOMEPAGE::kPages ? kHomeTitles[iPage] : ""; }

C_BAS_HOMEPAGE::C_BAS_HOMEPAGE()
    : m_pLogo(std::make_unique<N_Frame::T_LogoBox>()), m_pMarquee(std::make_unique<N_GUI::N_Controls::C_Marquee>()),
      m_pApp(std::make_unique<N_GUI::C_Application>()) {
    m_pApp->vAddControl(m_pMarquee.get());
    vReset();
    // Read now: a page that never loads a stock stores the window's own
    // channel back, never an unset one.
    m_iChannel = N_Frame::iLoadLinkChannel();
}

C_BAS_HOMEPAGE::~C_BAS_HOMEPAGE() {
    // The application got the marquee as a raw pointer, so it is taken off while both objects
    // still exist.
    m_pApp->vRemoveControl(m_pMarquee.get());
    vReset();
    N_Frame::vSaveLinkChannel(m_iChannel);
}

// Takes the row geometry afresh from the screen: font 24 on a height of 768 gives rows of 26
// pixels and 29 of them. The link channel, the profile and m_bLocalChange are left alone, which
// lets the destructor still save the channel afterwards.
void C_BAS_HOMEPAGE::vReset() {
    m_tStock.vClear();
    m_iPage = 0;
    m_iPageCount = 0;
    m_iRowHeight = static_cast<int16_t>(iHomeFont() + 2);
    m_iRows = static_cast<int16_t>(m_iRowHeight > 0 ? iGetScreenHeight() / m_iRowHeight : 0);
    m_tBuffer.vFree();
    m_bMarqueeOn = false;
}

namespace {
// An emerging stock has no name-table row: its code and name are fields of
// its current status.
std::string sHomeStockCode(const T_CommodityLocator& t) {
    if (t.iGetKind() == 112) return N_ApKernel::oGetCurStatusByKey(t.tKey).sGetTextByName("代碼", "");
    return t.sGetCode();
}
}  // namespace

std::string C_BAS_HOMEPAGE::sGetCode() const { return sHomeStockCode(m_tStock); }
std::string C_BAS_HOMEPAGE::sGetName() const {
    if (m_tStock.iGetKind() == 112) return N_ApKernel::oGetCurStatusByKey(m_tStock.tKey).sGetTextByName("名稱", "");
    return m_tStock.sGetName();
}

bool C_BAS_HOMEPAGE::bGetDisplayCode(char* psz50) const {
    // psz50 must hold 50 bytes. The code is cut to 19 bytes, and the letter conversion is the
    // second try when the first one fails.
    std::snprintf(psz50, 50, "%.19s", sGetCode().c_str());
    if (!bToDisplayCode(psz50, 50, 1)) bConvertLetterCode(psz50, 0);
    return true;
}

// The top pixel of row n, or -1 outside the screen's rows; the header and the page number use 0 in
// that case.
int C_BAS_HOMEPAGE::iRowY(int n) const { return n < 0 || n >= m_iRows ? -1 : n * m_iRowHeight; }

double C_BAS_HOMEPAGE::dYearEps(int n) const {
    return ::dYearEps(m_tBuffer.pIncomeStatCnsod(), m_tBuffer.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_INCOME_STAT_CNSOD), n);
}

// The view points at this page's buffer and profile and its callback captures this, so it must not
// outlive the page. One trailing blank is dropped from the code.
T_HomePageView C_BAS_HOMEPAGE::tView() {
    T_HomePageView v;
    v.pBuffer = &m_tBuffer;
    v.pProfile = &m_tProfile;
    v.sCode = sGetCode();
    if (!v.sCode.empty() && v.sCode.back() == ' ') v.sCode.pop_back();
    v.sName = sGetName();
    v.F = iHomeFont();
    v.W = iGetScreenWidth();
    v.H = iGetScreenHeight();
    v.R = m_iRowHeight;
    v.iRows = m_iRows;
    v.fnStockHeader = [this] { vDrawStockHeader(); };
    return v;
}

bool C_BAS_HOMEPAGE::bLoadStock(const T_CommodityLocator* pStock, int iPage) {
    if (!pStock) return false;
    // The mutex is not recursive, so nothing called from bLoadLocked may come back to bLoadStock.
    std::lock_guard<std::mutex> h(g_mHomePageLoad);
    try {
        return bLoadLocked(*pStock, iPage);
    } catch (const std::exception&) {
        iBugOut(0, "資料讀取有誤 %s", pStock->sGetCode().c_str());
        // After an exception the page names no stock, rather than one whose data is half loaded.
        m_tStock.vClear();
        return false;
    }
}

// t must not refer to m_tStock itself: vReset clears that member before t is copied into it. This
// is why callers that reload the shown stock pass a local copy.
bool C_BAS_HOMEPAGE::bLoadLocked(const T_CommodityLocator& t, int iPage) {
    // Kind 112 has no name-table row and passes without the validity test. A refusal here comes
    // before vReset, so the stock shown stays loaded.
    if (t.iGetKind() != 112 && !t.bIsValid()) return false;
    vReset();
    vShowStatusBox("搜尋中,請稍待");
    iBugOut(0, "[Init] 搜尋中,請稍待");
    m_tStock = t;
    if (!m_tBuffer.bLoad(sGetCode().c_str(), true)) {
        m_iPageCount = kPages;
        // The index is kept even though the load failed, because the entry writes it to the
        // settings file on that path too.
        if (iPage >= 0 && iPage < kPages) m_iPage = static_cast<int16_t>(iPage);
        return false;
    }
    const int16_t iFont = iHomeFont();
    if (m_tProfile.iBuild(iFont, kProfileCounts, static_cast<int16_t>(m_iRows < 2 ? 0 : m_iRowHeight + 1)) == 0) {
        m_tStock.vClear();
        return false;
    }
    bFillProfile();
    m_tProfile.vWhiteTexts();
    m_iPageCount = kPages;
    if (iPage >= 0 && iPage < kPages) m_iPage = static_cast<int16_t>(iPage);
    int32_t iGroup = 0;
    // The link settings are read again at each successful load; the window's stored channel is the
    // fallback when they cannot be read.
    m_iChannel = bLoadLinkSettings(iGroup) ? iGroup : N_Frame::iLoadLinkChannel();
    return true;
}

void C_BAS_HOMEPAGE::vDrawStockHeader() {
    const int F = iHomeFont();
    const std::string sName = sGetName();
    const int y = iRowY(0) < 0 ? 0 : iRowY(0);
    // Stops the previous stock's name first; with the flag down, iOnKey no longer runs the timers
    // for it.
    m_pMarquee->vSetText("");
    m_bMarqueeOn = false;
    // Up to 10 bytes fit the five full-width places, and the code follows the name directly. A
    // longer name scrolls: with font 24 it gets 120 pixels from x = 73, and the code stands behind
    // it at 193.
    if (sName.size() <= 10) {
        vTextOut(3 * F + 1, y, sName + sGetCode().substr(0, 49), 15);
        return;
    }
    char sz[50];
    bGetDisplayCode(sz);
    vTextOut(8 * F + 1, y, sz, 15);
    // The long name scrolls in the five full-width places it has.
    N_GUI::N_Controls::C_Marquee& m = *m_pMarquee;
    m.vSetFontSize(F);
    m.vSetRect(3 * F + 1, y, 5 * F, F);
    m.vSetColors(15, 0, 0, 0);
    m.m_iStep = F / 2;
    m.vSetText(sName);
    m.vDraw();
    m_bMarqueeOn = true;
}

void C_BAS_HOMEPAGE::vDrawPageNumber(int iNumber) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d/%02d", iNumber, m_iPageCount);
    vTextOut(iGetScreenWidth() - 3 * iHomeFont(), iRowY(0) < 0 ? 0 : iRowY(0), sz, 12);
}

void C_BAS_HOMEPAGE::vDrawPageBody() {
    // The two pages drawn over the shared header: the chart page and the
    // income statement (vDrawPage draws every other page whole).
    if (m_iPage == 2) vDrawChartPage();
    else vDrawIncomeStatementPage();
}

void C_BAS_HOMEPAGE::vDrawPage() {
    if (m_iPage < 0 || m_iPage >= kPages) m_iPage = 0;
    switch (m_iPage) {
        case 0: vDrawOverviewPage(); break;
        case 1: vDrawMonthRevenuePage(); break;
        case 3: vDrawQuarterRevenuePage(); break;
        case 4: vDrawDividendPage(); break;
        case 5: vDrawFinRatioPage(); break;
        case 6: vDrawBalanceSheetPage(); break;
        case 8: vDrawCashFlowPage(1); break;
        case 9: vDrawCashFlowPage(0); break;
        default:
            vSetFillStyle(1, 0);
            vDrawBar(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1);
            vDrawStockHeader();
            vDrawPageBody();
            break;
    }
    // Logo and page number come after the page, since the default branch fills the whole screen
    // and would wipe them.
    N_Frame::vDrawLogoBox(*m_pLogo, 0, 0, 0);
    vDrawPageNumber(m_iPage + 1);
    iBugOut(0, "[C_BAS_HOMEPAGE] %s %02d/%02d %s", sGetCode().c_str(), m_iPage + 1, m_iPageCount, sGetName().c_str());
}

// When the new stock cannot be loaded, the old one is loaded again. The shuttle is set from
// m_tStock afterwards, so it agrees with what the page really holds.
void C_BAS_HOMEPAGE::vChangeStock(const T_CommodityLocator& t, C_SHUTTLE& rShuttle) {
    // A copy, because bLoadStock overwrites m_tStock even when it fails.
    const T_CommodityLocator tOld = m_tStock;
    if (!bLoadStock(&t, m_iPage)) bLoadStock(&tOld, m_iPage);
    rShuttle.iSetCurStockKey(m_tStock);
    vDrawPage();
    m_bLocalChange = true;
}

// Steps through the active list until a stock loads (1) or a warrant with information is reached
// (4, with the shuttle left on it). Stocks that cannot be loaded are skipped.
int16_t C_BAS_HOMEPAGE::iStepList(int iKey, C_SHUTTLE& rShuttle) {
    const int iStep = iKey == KEY_PGUP || iKey == MOUSE_WHEEL_UP ? -1 : 1;
    vShowStatusBox("搜尋中,請稍待");
    iBugOut(0, "[Mouse Action] 搜尋中,請稍待");
    const T_CommodityLocator tShown = m_tStock;
    const int iPasses = static_cast<int>(rShuttle.rActive().m_iCount);
    // One full pass at most: a list none of whose stocks can be shown ends
    // with a beep on the stock shown.
    for (int n = 0; n < (iPasses > 0 ? iPasses : 1); ++n) {
        if (rShuttle.iNextStockInfo(iStep, 0) == 0) break;
        const std::string sCode = sHomeStockCode(rShuttle.m_CurStock).substr(0, 19);
        // A code with a blank in its fifth byte is shown by no page: the
        // next step.
        if (sCode.size() > 4 && sCode[4] == ' ') continue;
        if (rShuttle.m_CurStock.iGetKind() == 2) {
            // A warrant with information switches to its page.
            C_BAS_SUB_HOMEPAGE w;
            // The warrant page is loaded here just to see whether it has information; the entry
            // loads its own afterwards.
            if (w.bLoadWarrant(rShuttle.m_CurStock)) return 4;
            continue;
        }
        const T_CommodityLocator tNext = rShuttle.m_CurStock;
        if (bLoadStock(&tNext, m_iPage)) {
            vDrawPage();
            m_bLocalChange = true;
            vSaveCurrentTaskState(C_ShuttleKeyinNavigator(rShuttle));
            return 1;
        }
    }
    N_Frame::vBeep(1000, 200);
    // The tries above have overwritten the page's stock and moved the shuttle, so both go back to
    // the stock shown before. In a list of three where nothing loads, that happens after three
    // steps.
    if (!(tShown == T_CommodityLocator())) {
        bLoadStock(&tShown, m_iPage);
        rShuttle.iSetCurStockKey(tShown);
        vDrawPage();
    }
    return 1;
}

// The chosen item is posted as a key and comes back through the normal key loop, so menu and
// keyboard share one handling. A result of 0 or less posts nothing.
void C_BAS_HOMEPAGE::vShowMenu(bool bContext, int x, int y) {
    if (const int k = N_PopMenu::iRunScreenMenu(sHomePageMenuText(bContext, m_iChannel), bContext, x, y); k > 0)
        bPostKey(k, 0);
}

// Looks at the last link text of the page's channel and moves to the stock it names. Gives 2 when
// the text named a warrant, which is then set in the shuttle but not drawn here, and 1 in every
// other case.
int16_t C_BAS_HOMEPAGE::iFollowLinkage(C_SHUTTLE& s, bool bFollowHold) {
    if (!g_tConfig.bQuoControl || m_iChannel < 0 || m_iChannel > 9 || m_bLocalChange || bFollowHold) return 1;
    const std::string e = N_Shell::sLastLinkText(N_Shell::kLinkChart, m_iChannel);
    const size_t uComma = e.find(',');
    // The text has to be one head and one key with a single comma between them; none or a second
    // comma is ignored.
    if (e.empty() || uComma == std::string::npos || e.find(',', uComma + 1) != std::string::npos) return 1;
    const std::string sHead = e.substr(0, uComma), sKey = e.substr(uComma + 1);
    if (sKey == T_StockInfoKeys::sKeyText(s.m_CurStock.tKey)) return 1;
    // The head has to be a leading part of "技術分析", so a shortened "技術" is accepted as well.
    if (std::string("技術分析").compare(0, sHead.size(), sHead) != 0) return 1;
    T_StockInfoKeys k;
    vSetStockKeyFromText(k, sKey.c_str());
    const C_Commodity o(k);
    if (!o.bIsValid()) return 1;
    const T_CommodityLocator t = o.rLocator();
    if (t.iGetKind() == 2) {
        const std::string sCode = o.sGetCode();
        char sz[32] = {};
        // The lookup uses what follows the 255: "255030001" is looked up as "030001".
        if (sCode.rfind("255", 0) == 0) std::snprintf(sz, sizeof sz, "%s", sCode.c_str() + 3);
        bMakeDisplayCode(sz, 10);
        N_TRANS_SUBS::T_SubsInfo tInfo;
        if (!N_TRANS_SUBS::bGetSubsInfo(sz, tInfo)) return 1;
        s.iSetCurStockKey(t);
        return 2;
    }
    const int iKind = t.iGetKind();
    // The page's stock by code and kind: a key text with another market
    // word names it too, and must not load it again at every poll.
    const bool bOwn = t.tKey.wCode() == m_tStock.tKey.wCode() && iKind == m_tStock.iGetKind();
    if (bIsZeroPrefixedCode(sHomeStockCode(t)) || bOwn || (iKind != 0 && iKind != 1 && iKind != 112)) return 1;
    const T_CommodityLocator tOld = m_tStock;
    if (bLoadStock(&t, m_iPage)) {
        s.iSetCurStockKey(t);
    } else {
        bLoadStock(&tOld, m_iPage);
        s.iSetCurStockKey(tOld);
        // Without this the same link text would be tried, and fail, at each poll. The flag makes
        // the next calls return at the first test until a linked window sends a message.
        m_bLocalChange = true;
    }
    vDrawPage();
    return 1;
}

// iKey is the first digit and goes into the code box. Gives 2 for a warrant, otherwise 1, also
// after a beep for a code that cannot be used.
int16_t C_BAS_HOMEPAGE::iTypedCode(int iKey, C_SHUTTLE& s) {
    T_CommodityLocator t;
    const int iMarket = iKeyInMarketType(m_tStock.iGetKind());
    if (iKeyInStockCode(iMarket, iKey, t, 1, 0, nullptr) < 0 || !(t.bIsValid() || t.iGetKind() == 112) ||
        bIsZeroPrefixedCode(sHomeStockCode(t))) {
        N_Frame::vBeep(1000, 200);
        return 1;
    }
    if (t.iGetKind() == 2) {
        s.iSetCurStockKey(t);
        // With the text emptied, iFollowLinkage returns at once, so the channel's old stock does
        // not replace the warrant just typed.
        if (m_iChannel >= 0 && m_iChannel <= 9) N_Shell::vSetLastLinkText(N_Shell::kLinkChart, m_iChannel, "");
        return 2;
    }
    if (t == m_tStock) return 1;
    vChangeStock(t, s);
    vSaveCurrentTaskState(C_ShuttleKeyinNavigator(s));
    return 1;
}

// Runs at each poll, also with iKey 0, so the scrolling name and the linkage advance while no key
// is pressed. The caller's iKey can be changed: a double click on the page comes back as KEY_DOWN.
int16_t C_BAS_HOMEPAGE::iOnKey(int& iKey, C_SHUTTLE* pShuttle, bool& bFollowHold) {
    if (!pShuttle) return 1;
    C_SHUTTLE& s = *pShuttle;
    if (m_bMarqueeOn) m_pApp->vRunTimers();
    // A linked warrant goes before the key, which is dropped in that case.
    if (iFollowLinkage(s, bFollowHold) == 2) return 2;
    switch (iKey) {
        case 0:
        // ESC does nothing here; the entry's loop tests the key itself and leaves.
        case KEY_ESC: return 1;
        case '/':
        case '?': {
            T_CommodityLocator t;
            if (iChooseOneStock(t, false) != 1) {
                N_Frame::vBeep(1000, 200);
                return 1;
            }
            const std::string sCode = t.sGetCode();
            // Codes of up to four bytes pass, such as "2330"; a longer one beeps and the page
            // stays.
            if (bIsZeroPrefixedCode(sCode) || sCode.size() > 4) {
                N_Frame::vBeep(1000, 200);
                return 1;
            }
            if (!(t == m_tStock)) vChangeStock(t, s);
            return 1;
        }
        case KEY_PGUP:
        case KEY_PGDN:
        case MOUSE_WHEEL_UP:
        case MOUSE_WHEEL_DOWN: return iStepList(iKey, s);
        case KEY_LEFT:
        case KEY_UP:
            // Paging wraps round: up from page 0 goes to page 9 of the ten, and down from 9 back
            // to 0.
            m_iPage = static_cast<int16_t>(m_iPage <= 0 ? m_iPageCount - 1 : m_iPage - 1);
            vDrawPage();
            return 1;
        case MOUSE_LBUTTON_DBLCLK: {
            int x = 0, y = 0;
            // A double click on the logo's area 0 opens the menu; anywhere else it turns to the
            // next page.
            if (bGetMousePos(x, y) && N_Frame::iFindHotArea(m_pLogo->mAreas, x, y) == 0) {
                vShowMenu(false, 0, 0);
                return 1;
            }
            iKey = KEY_DOWN;
            m_iPage = static_cast<int16_t>(m_iPage >= m_iPageCount - 1 ? 0 : m_iPage + 1);
            vDrawPage();
            return 1;
        }
        case MOUSE_RBUTTON_DOWN: {
            int x = 0, y = 0;
            bGetMousePos(x, y);
            vShowMenu(true, x, y);
            return 1;
        }
        case KEY_F1: vShowMenu(false, 0, 0); return 1;
        case KEY_SHIFT | KEY_F11: {
            std::string sCode = sGetCode();
            if (!sCode.empty() && sCode.back() == ' ') sCode.pop_back();
            N_Frame::vOpenWebPage("基本分析", sCode.c_str());
            N_Frame::bOpenBrowserWindow("基本分析", sCode);
            return 1;
        }
        case KEY_CTRL | 'I':
            N_Frame::bRunServiceKey(KEY_CTRL | 'I');
            N_Frame::bOpenBrowserWindow("產業總覽(加值功能)", "");
            return 1;
        case KEY_ALT | KEY_F10:
            s.iSetCurStock(s.m_CurStock.iGetKind(), s.m_CurStock.tKey.wCode());
            N_Quote::rQuoteBlockServices().bAddToUserStockGroup(s.m_CurStock.tKey, -1);
            return 1;
        case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(iKey); return 1;
        case KEY_REDRAW: {
            // Reads the shuttle's stock again from its data instead of just repainting. The copy
            // keeps the argument apart from the shuttle's own record.
            const T_CommodityLocator t = s.m_CurStock;
            bLoadStock(&t, m_iPage);
            vDrawPage();
            m_bLocalChange = true;
            return 1;
        }
        case KEY_RIGHT:
        case KEY_DOWN:
            m_iPage = static_cast<int16_t>(m_iPage >= m_iPageCount - 1 ? 0 : m_iPage + 1);
            vDrawPage();
            return 1;
        // The function keys just set the next screen's code; the entry's loop sees it through
        // bHomeLeavesTo and leaves.
        case KEY_F2: s.m_iScreenCode = 142; vHomeRememberScreen(s); return 1;
        case KEY_F3:
        case KEY_F4: s.m_iScreenCode = 144; vHomeRememberScreen(s); return 1;
        case KEY_F5: s.m_iScreenCode = 147; vHomeRememberScreen(s); return 1;
        case KEY_F6: s.m_iScreenCode = 148; vHomeRememberScreen(s); return 1;
        case KEY_F7: s.m_iScreenCode = 150; vHomeRememberScreen(s); return 1;
        case KEY_F8: s.m_iScreenCode = 172; vHomeRememberScreen(s); return 1;
        case KEY_F9:
            // For kind 112 the key has no effect, as the code stays unchanged.
            if (m_tStock.iGetKind() != 112) {
                s.m_iScreenCode = 173;
                vHomeRememberScreen(s);
            }
            return 1;
        case KEY_CLOSING: bFollowHold = false; return 3;
        default: break;
    }
    // Eleven keys for channel -1 (no linkage) to 9: 50543 gives -1, 50544 gives 0 and 50553 gives
    // 9. The choice is saved at once.
    if (iKey >= 50543 && iKey <= 50553) {
        m_iChannel = iKey - 50544;
        bFollowHold = false;
        N_Frame::vSaveLinkChannel(m_iChannel);
        return 1;
    }
    if (N_Frame::bSwitchLayoutScenario(iKey)) {
        s.m_iScreenCode = 116;
        vHomeRememberScreen(s);
        return 1;
    }
    if (iKey >= '0' && iKey <= '9') return iTypedCode(iKey, s);
    return 1;
}

namespace {

// The listener of the linkage channel the loop follows.
void vHomeListen(N_System::N_Channel::C_Channel& listener, int32_t iOn) {
    // The old channel is closed first, so a number outside 0 to 9 leaves the listener closed.
    // Channel 3 opens "連動機制#03".
    listener.vClose();
    if (iOn < 0 || iOn > 9) return;
    char szName[32];
    std::snprintf(szName, sizeof szName, "連動機制#%02d", static_cast<int>(iOn));
    listener.iOpenListener(szName);
}

// The channel keys and the drain of the listener, for both pages' loops.
template <typename P>
void vHomeLinkTurn(int iKey, int32_t& iChannel, N_System::N_Channel::C_Channel& listener, P& rPage,
                   bool& bFollowHold) {
    // iChannel is the loop's own copy, so the listener is opened again just when the number really
    // changes; the page has already taken the key in iOnKey.
    if (iKey >= 50543 && iKey <= 50553 && iKey - 50544 != iChannel) {
        iChannel = iKey - 50544;
        vHomeListen(listener, iChannel);
    }
    if (g_tConfig.bQuoControl && iChannel >= 0 && listener.bHasMessage()) {
        // A linked window spoke: the page follows the table again.
        listener.vPopFront();
        rPage.vClearLocalChange();
        bFollowHold = false;
    }
}

int32_t iHomeChannel() {
    int32_t iChannel = 0;
    return bLoadLinkSettings(iChannel) ? iChannel : 0;
}

// Must be asked before m_iScreenCode is set to 283. Coming from 283 or 284, the old code would
// lead straight back into these pages, so 144 is used instead.
int iHomeReturnCode(C_SHUTTLE& s) {
    return s.rFundamentalsReturn() || s.m_iScreenCode == 283 || s.m_iScreenCode == 284 ? 144 : s.m_iScreenCode;
}

int iNextHomeKey() {
    const int iKey = iPollKey();
    // A scripted key goes in only when the screen waits with none queued.
    if (iKey == 0) bOfferScriptedKey();
    return iKey;
}

}  // namespace

// Gives 2 when m_iScreenCode names the next screen, 3 when the entry is to run again for the
// shuttle's new stock, 0 when no stock was chosen or loaded, and 1 or 0 when a warrant could not
// be loaded. The outer loop changes between stock page and warrant page without leaving.
int16_t iRunFundamentalsHomePage(C_SHUTTLE* pShuttle, int iChooseFirst) {
    if (!pShuttle) return 0;
    C_SHUTTLE& s = *pShuttle;
    C_BAS_HOMEPAGE h;
    C_BAS_SUB_HOMEPAGE w;
    bool bFollowHold = false;
    if (iChooseFirst) {
        T_CommodityLocator t;
        if (iChooseOneStock(t, false) != 1) return 0;
        const std::string sCode = t.sGetCode().substr(0, 5);
        // Taken are four-byte codes and five-byte ones ending in a blank that do not start with
        // "00": "1101" and "1101 " pass, "0050 " is refused.
        const bool bAccepted = (sCode.rfind("00", 0) != 0 && sCode.size() > 4 && sCode[4] == ' ') || sCode.size() == 4;
        if (!bAccepted) return 0;
        s.iSetCurStockKey(t);
    }
    int iPage = iReadHomePage();
    bool bWarrantReturnReplaced = false;
    N_System::N_Channel::C_Channel listener;
    for (;;) {
        if (s.m_CurStock.iGetKind() == 2) {
            // The warrant information page.
            const T_CommodityLocator tCur = s.m_CurStock;
            if (!w.bLoadWarrant(tCur)) {
                s.m_iScreenCode = 144;
                return bWarrantReturnReplaced ? 0 : 1;
            }
            w.vDraw();
            int32_t iChannel = iHomeChannel();
            vHomeListen(listener, iChannel);
            const int iReturn = iHomeReturnCode(s);
            // Remembered over the turns of the outer loop, because a later warrant that fails to
            // load then ends with 0 instead of 1.
            if (iReturn == 144 && s.m_iScreenCode != 144) bWarrantReturnReplaced = true;
            s.m_iScreenCode = 283;
            vHomeRecordTask(s);
            bool bSwitch = false;
            while (!bSwitch) {
                const int iKey = iNextHomeKey();
                const int16_t r = w.iOnKey(iKey, s, bFollowHold);
                if (r == C_BAS_SUB_HOMEPAGE::kStockReached) {
                    // Holds the linkage back, so the stock reached by stepping is not replaced at
                    // once by the one in the link text.
                    bFollowHold = true;
                    bSwitch = true;
                } else if (r == C_BAS_SUB_HOMEPAGE::kOther) {
                    // A temporary page tries the stock first. If it loads, the entry is run again
                    // for it; if not, the warrant is drawn again, as the load has put its waiting
                    // box over it.
                    C_BAS_HOMEPAGE t;
                    const T_CommodityLocator tNow = s.m_CurStock;
                    const bool bShown = t.bLoadStock(&tNow, iPage);
                    t.vReset();
                    if (bShown) return 3;
                    w.vDraw();
                } else if (r == C_BAS_SUB_HOMEPAGE::kLeave) {
                    s.m_iScreenCode = iReturn;
                    return 2;
                } else if (r == C_BAS_SUB_HOMEPAGE::kClosing) {
                    // The task is recorded with 144, while the caller gets 101 as the next screen.
                    s.m_iScreenCode = 144;
                    vHomeRecordTask(s);
                    s.m_iScreenCode = 101;
                    return 2;
                } else if (r == C_BAS_SUB_HOMEPAGE::kLayout) {
                    s.m_iScreenCode = 144;
                    vHomeRecordTask(s);
                    s.m_iScreenCode = 116;
                    return 2;
                } else {
                    vHomeLinkTurn(iKey, iChannel, listener, w, bFollowHold);
                }
            }
            // The stock page opens the listener again for its own channel.
            listener.vClose();
            continue;
        }
        const T_CommodityLocator tCur = s.m_CurStock;
        if (!h.bLoadStock(&tCur, iPage)) {
            // The page index is saved on this path as well, and the caller goes to screen 144.
            vWriteHomePage(h.iPageIndex());
            h.vReset();
            s.m_iScreenCode = 144;
            return 0;
        }
        h.vDrawPage();
        int32_t iChannel = iHomeChannel();
        vHomeListen(listener, iChannel);
        const int iReturn = iHomeReturnCode(s);
        s.m_iScreenCode = 283;
        vHomeRecordTask(s);
        int16_t iResult = 1;
        int iKey = 0;
        bool bWarrant = false;
        for (;;) {
            iKey = iNextHomeKey();
            iResult = h.iOnKey(iKey, &s, bFollowHold);
            if (iResult == 2) {
                // The linkage or the code box named a warrant: the entry runs again.
                vWriteHomePage(h.iPageIndex());
                h.vReset();
                return 3;
            }
            // Tested before the linkage turn, so a key that leaves the page no longer takes a
            // message from the channel.
            if (iKey == KEY_ESC || iResult == 3 || bHomeLeavesTo(s.m_iScreenCode)) break;
            vHomeLinkTurn(iKey, iChannel, listener, h, bFollowHold);
            if (iResult == 4) {
                // Stepping reached a warrant: its page, on the page index kept.
                bFollowHold = true;
                vWriteHomePage(h.iPageIndex());
                // The next stock load in this run uses iPage, so the page the user was on comes
                // back after the warrant.
                iPage = h.iPageIndex();
                h.vReset();
                listener.vClose();
                bWarrant = true;
                break;
            }
        }
        if (bWarrant) continue;
        // The order decides: closing wins, then the return to screen 272, then the screen a
        // function key chose. F2 therefore leads to 142 just when no return to 272 is set; ESC
        // with nothing else pending falls to iReturn.
        if (iResult == 3) s.m_iScreenCode = 101;
        else if (s.rFundamentalsReturn()) s.m_iScreenCode = 272;
        else if (bHomeLeavesTo(s.m_iScreenCode) && s.m_iScreenCode != 116) {
        } else if (N_Frame::bLayoutReloadPending()) s.m_iScreenCode = 116;
        else s.m_iScreenCode = iReturn;
        vWriteHomePage(h.iPageIndex());
        h.vReset();
        return 2;
    }
}

// Makes both pages callable by name on the ready screen's shuttle; for the home page, a first
// argument other than 0 opens the stock chooser first.
void vRegisterFundamentalsHomePage() {
    vRegisterEntry("iRunFundamentalsHomePage", [](T_EntryCall& c) {
        return static_cast<int>(iRunFundamentalsHomePage(&rReadyScreenShuttle(), c.iArg1));
    });
    vRegisterEntry("iShowStockDocPage", [](T_EntryCall& c) {
        C_SHUTTLE& s = rReadyScreenShuttle();
        // The page works on the shuttle's screen code, so the caller's next code is copied in
        // before and the result copied back after; without a navigator both steps are skipped.
        if (c.pNav) s.m_iScreenCode = c.pNav->iNextCode;
        const int iShown = N_Frame::iShowStockDocPage(c.iArg1);
        if (c.pNav) c.pNav->iNextCode = s.m_iScreenCode;
        return iShown;
    });
}
