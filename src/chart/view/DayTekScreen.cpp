/*
 * Runs the day chart from its entry to its exit, with its keys, period switches, broker charts and
 * data arrays. An entry function opens the settings files, turns the navigator's position into a
 * commodity, builds view, document and screen, and repeats this while the run answers 172. A key
 * passes through the menu handler, the chart handler and the base class until one takes it.
 * Handlers answer 0 when the key is done, 1 when *pKey holds a replacement key and 2 when *pNext
 * names the next screen. The data array maker must be set before a document is constructed, since
 * the constructor calls it.
 */
#include "chart/view/DayTekScreen.h"
#include "chart/view/CentredWindow.h"
#include "shell/ScreenCodes.h"

#include "chart/view/BrokerCharts.h"
#include "chart/view/ChartMenus.h"
#include "chart/view/IndicatorMenu.h"
#include "chart/view/MinTekScreen.h"
#include "chart/view/MultiTekLayout.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyFilter.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "display/TextTarget.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/IniKeeper.h"
#include "frame/HelpMenus.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "frame/StockPageHelpers.h"
#include "foundation/StockInfoKeys.h"
#include "feed/NameID.h"
#include "foundation/IdText.h"
#include "kernel/Commodity.h"
#include "lists/NavigatorServices.h"
#include "lists/Shuttle.h"
#include "shell/AppAccessors.h"
#include "shell/IniRef.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <memory>
#include <new>

namespace {
int K(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

constexpr int kRedrawAnswer = kAskNumberRedraw;
constexpr int kClosingAnswer = kAskNumberClosing;

// The day screen's own chart keys: the data-source charts, which need the
// day document's arrays.
int iDayChartIdOfKey(int iKey) {
    // Built once, at the first call, so later lookups do not resolve the key names again. A name
    // that had no code at that moment stays out of the map.
    static const std::map<int, int> s_m = [] {
        std::map<int, int> m;
        const std::pair<const char*, int> a[] = {
            {"C_D", 58}, {"C_E", 59}, {"C_F", 60}, {"C_G", 61}, {"C_W", 78}, {"C_X", 79}, {"C_Y", 80}, {"C_Z", 81},
            {"HIDE_KEY_Future_JP_S", 234}, {"HIDE_KEY_Future_FC_S", 235}, {"HIDE_KEY_Future_IT_S", 236},
            {"HIDE_KEY_Future_DEALER_S", 237}, {"HIDE_KEY_Future_JP_S_LINE", 238},
            {"HIDE_KEY_Future_FC_S_LINE", 239}, {"HIDE_KEY_Future_IT_S_LINE", 240},
            {"HIDE_KEY_Future_DEALER_S_LINE", 241}, {"HIDE_KEY_TOPBUYSELLOI", 232}, {"HIDE_KEY_TOPBUYSELLBS", 233},
            {"A_S", 26}, {"A_T", 27}, {"A_U", 28}, {"HIDE_KEY_RISEFALL", 219}, {"HIDE_KEY_QE_FUTURETREND", 222},
            {"C_U", 66}, {"HIDE_KEY_BAS_PBR", 258}, {"HIDE_KEY_BAS_PBC", 259}, {"HIDE_KEY_BAS_EPS", 260},
            {"HIDE_KEY_BAS_SALES_YoY", 261}, {"HIDE_KEY_BAS_PEC", 262}, {"HIDE_KEY_BAS_SALES_MoM", 263},
            {"HIDE_KEY_BAS_REV", 264}, {"HIDE_KEY_BAS_GPR", 265}, {"HIDE_KEY_BAS_ER", 266}, {"HIDE_KEY_BAS_FRR", 267},
            {"HIDE_KEY_BAS_ROE", 268}, {"HIDE_KEY_BAS_ROA", 269}, {"HIDE_KEY_DIVIDEND_YIELD", 274},
            {"A_B", 270}, {"A_C", 271}, {"HIDE_KEY_OI_REMAIN", 249}, {"HIDE_KEY_OI_SOLDSHAREMONEY", 250},
            {"HIDE_KEY_OI_SOLDSHARECOUNT", 251}, {"HIDE_KEY_OI_BALSHAREMONEY", 252}, {"HIDE_KEY_OI_BALSHARECOUNT", 253},
            {"HIDE_KEY_OI_BORROW_STOCK_REMAIN", 254}, {"HIDE_KEY_OI_BORROW_STOCK_SADD", 255},
            {"HIDE_KEY_QE_HLH", 223}, {"HIDE_KEY_QE_HLL", 224}, {"HIDE_KEY_QE_GRAVITY", 225},
            {"HIDE_KEY_INDEX_BUY_SEL_DIFF", 242}, {"HIDE_KEY_INDEX_BUY_SEL_NUM_DIFF", 243},
            {"HIDE_KEY_INDEX_AVERAGE_BUY", 244}, {"HIDE_KEY_INDEX_AVERAGE_SELL", 245},
            {"HIDE_KEY_INDEX_AVERAGE_BUY_SELL_DIFF", 246}, {"HIDE_KEY_DAY_INDEX_BUY_SELL_TRADE_DIFF", 247},
            {"HIDE_KEY_OPEN_BUY_VOLUME", 256}, {"HIDE_KEY_OPEN_SELL_VOLUME", 257},
            {"HIDE_KEY_OPEN_BUY_SELL_VOLUME", 272},
            // Margin trading, foreign holdings, depository and holder counts.
            {"HIDE_KEY_CASH", 30}, {"HIDE_KEY_CASHR", 31}, {"HIDE_KEY_SHEET", 32}, {"HIDE_KEY_SHEETR", 33},
            {"HIDE_KEY_CS_RTO", 34}, {"HIDE_KEY_MADD", 35}, {"HIDE_KEY_MADDR", 36}, {"HIDE_KEY_SADD", 37},
            {"HIDE_KEY_SADDR", 38}, {"A_K", 39}, {"HIDE_KEY_MREMR", 40}, {"A_M", 41}, {"HIDE_KEY_SREMR", 42},
            {"HIDE_KEY_INVR", 49}, {"HIDE_KEY_HOLDV", 50}, {"HIDE_KEY_HOLDT", 52}, {"HIDE_KEY_LSTORE", 54},
            {"HIDE_KEY_LSTORES", 56}, {"HIDE_KEY_RETAIL_SHARE", 86}, {"HIDE_KEY_LARGE_SHARE", 87},
            {"HIDE_KEY_RETAIL_COUNT", 88}, {"HIDE_KEY_LARGE_COUNT", 89}, {"HIDE_KEY_OFFSET_BAR", 201},
            {"HIDE_KEY_OFFSETR_BAR", 202},
            // The broker-branch charts.
            {"C_J", 43}, {"C_K", 44}, {"C_O", 45}, {"HIDE_KEY_BKD_BUY_SELL", 275},
            // Charts the manager builds for any document.
            {"HIDE_KEY_INDEX_R", 62}, {"HIDE_KEY_WEIGHT_R", 63}, {"HIDE_KEY_OPT_FC_OI_MONEY", 90},
            {"HIDE_KEY_OPT_FC_OI_NUM", 91}, {"HIDE_KEY_OPT_IT_OI_MONEY", 92}, {"HIDE_KEY_OPT_IT_OI_NUM", 93},
            {"HIDE_KEY_OPT_DEALER_OI_MONEY", 94}, {"HIDE_KEY_OPT_DEALER_OI_NUM", 95}};
        for (const auto& [n, id] : a)
            if (const int k = K(n); k != 0) m[k] = id;
        m[50253] = 51;  // the foreign holding change has no key name
        return m;
    }();
    const auto it = s_m.find(iKey);
    return it == s_m.end() ? -1 : it->second;
}

const char* pszMultiTitle(int iDayKind) { return iDayKind == 1 ? "多週線設定" : iDayKind == 2 ? "多月線設定" : "多日線設定"; }
}  // namespace

int C_DAY_TEK_VIEW::iIndicatorMenu() { return iRunIndicatorMenu(sDayIndicatorMenuText(vFormulaChartNames())); }

namespace {
// Process-wide and null until set. g_fnDocArrays is read when a document is constructed, so
// setting it later does not reach existing documents; g_fnBrokerArray is read when a broker is
// added.
F_MakeDocArrays g_fnDocArrays = nullptr;
F_MakeBrokerArray g_fnBrokerArray = nullptr;
}  // namespace

void vSetDocArrayMaker(F_MakeDocArrays fn) { g_fnDocArrays = fn; }
void vSetBrokerArrayMaker(F_MakeBrokerArray fn) { g_fnBrokerArray = fn; }

// Adding a broker twice does no harm: the second call finds the id and returns. A maker that
// answers null leaves no entry, so a later call tries again.
void C_DAY_TEK_DOC::vAddBrokerArray(int iBrokerId) {
    if (m_mBrokerArrays.count(iBrokerId)) return;
    if (!g_fnBrokerArray) {
        static bool s_bTraced = false;
        if (!s_bTraced) iBugOut(0, "[Tek] not attached: the broker-branch data arrays");
        s_bTraced = true;
        return;
    }
    if (auto p = g_fnBrokerArray(*this, iBrokerId)) m_mBrokerArrays[iBrokerId] = std::move(p);
}

void C_DAY_TEK_DOC::vRemoveBrokerArray(int iBrokerId) { m_mBrokerArrays.erase(iBrokerId); }
F_MakeDocArrays fnDocArrayMaker() { return g_fnDocArrays; }

// The document keeps ownership; the pointer ends with vRemoveBrokerArray or with the document.
C_DOC_DATA_ARRAY* C_DAY_TEK_DOC::pBrokerArray(int iBrokerId) const {
    const auto it = m_mBrokerArrays.find(iBrokerId);
    return it == m_mBrokerArrays.end() ? nullptr : it->second.get();
}

// The maker receives the document itself, with the base and m_iMainBroker already set up. When the
// main broker is -1, the second vAddBrokerArray finds the array of the first and does nothing.
C_DAY_TEK_DOC::C_DAY_TEK_DOC(const C_Commodity& o, int iKind, int iMultiplier, int iMainBroker, I_DayHistorySource* pSource)
    : C_DAY_DOC_MILD(o, iKind, iMultiplier, pSource), m_iMainBroker(iMainBroker) {
    if (g_fnDocArrays) g_fnDocArrays(*this);
    vAddBrokerArray(-1);
    vAddBrokerArray(iMainBroker);
}

// A linked document takes the main broker over from rMain but gets its own set of arrays.
C_DAY_TEK_DOC::C_DAY_TEK_DOC(const C_Commodity& o, C_DAY_TEK_DOC& rMain)
    : C_DAY_DOC_MILD(o, rMain), m_iMainBroker(rMain.m_iMainBroker) {
    if (g_fnDocArrays) g_fnDocArrays(*this);
    vAddBrokerArray(-1);
    vAddBrokerArray(m_iMainBroker);
}

// The arrays go before the broker list, then the base.
C_DAY_TEK_DOC::~C_DAY_TEK_DOC() {
    // Explicit resets fix this order whatever the order of the members' declarations, and they run
    // while the base part is still alive.
    m_pNewAdlArray.reset();
    m_pAdlArray.reset();
    m_pJpArray.reset();
    m_pBorrowArray.reset();
    m_pDayTradeArray.reset();
    m_pOiRemainArray.reset();
    m_pOiArray.reset();
    m_pTwfArray.reset();
    for (auto& p : m_pBasicArrays) p.reset();
    m_pBrokerNoArray.reset();
    m_pGhrArray.reset();
    m_pEquityArray.reset();
    m_mBrokerArrays.clear();
}

// Null when the memory for the object runs out, so the caller has to test it; an exception from
// the constructor still passes through.
std::unique_ptr<C_TEK_DOC> C_DAY_TEK_DOC::pNewLinkedDoc(const C_Commodity& o) {
    return std::unique_ptr<C_TEK_DOC>(new (std::nothrow) C_DAY_TEK_DOC(o, *this));
}

bool C_DAY_TEK_DOC::bIsBreadthCommodity() const {
    const std::string s = m_oCommodity.sGetCode();
    if (s != "1000" && s != "4000" && s != "M_010300" && s != "M_020300") return false;
    // A contract or option of the new-style tables is never a market.
    return !m_oCommodity.bIsDynamicLocator() && !m_oCommodity.bIsOption();
}


bool C_DAY_TEK_DOC::bRefreshCompanions() {
    if (!bIsBreadthCommodity()) return false;
    // The arrays choose their market from the code ("M_010300" the listed
    // market's counts, "M_020300" those of "4000") and hand the record on.
    bool b = false;
    // Both arrays are refreshed even when the first has already reported a change.
    for (C_DOC_DATA_ARRAY* p : {m_pNewAdlArray.get(), m_pAdlArray.get()})
        if (p && p->bRefreshLive()) b = true;
    if (b) {
        // With 250 records n is 249, and a count of 250 falls back to 249, leaving out the last
        // bar. With no records n is -1, and the test below lifts the count to 0.
        const int n = iGetRecordCount() - 1;
        if (m_iLoadedCount >= n) m_iLoadedCount = n;
    }
    if (m_iLoadedCount < 0) m_iLoadedCount = 0;
    return b;
}

// The base and m_pDayView point to the same view, which the caller owns and must keep alive longer
// than the screen. A null list forces the count to 0, which shuts off the broker keys.
FO_DAY_TEK_SCREEN::FO_DAY_TEK_SCREEN(const C_Commodity& o, C_DAY_TEK_VIEW* pView, const int* piBrokers, int iBrokerCount,
                                     bool bNested, I_DayHistorySource* pSource)
    : FO_TEK_SCREEN(std::make_unique<C_DAY_TEK_DOC>(o, pView->iGetDayKind(), pView->iGetDayMultiplier(),
                                                    pView->m_iMainBroker, pSource),
                    pView, 172),
      m_piBrokers(piBrokers), m_iBrokerCount(piBrokers ? iBrokerCount : 0), m_pDayView(pView) {
    m_bNested = bNested;
    // Without a match m_iBrokerIndex keeps its initial value; bSelectBroker refuses to work while
    // it is negative.
    for (int i = 0; i < m_iBrokerCount; ++i)
        if (m_piBrokers[i] == pView->m_iMainBroker) {
            m_iBrokerIndex = i;
            break;
        }
}

// The new broker's array is added before the charts are rebuilt, and the old one goes only after
// that, so the rebuild finds both. Choosing the current broker again rebuilds its charts and
// leaves the index and the main broker as they are.
bool FO_DAY_TEK_SCREEN::bSelectBroker(int i) {
    if (i < 0 || i >= m_iBrokerCount || m_iBrokerIndex < 0) return false;
    const int a = m_piBrokers[m_iBrokerIndex], b = m_piBrokers[i];
    auto* pDoc = static_cast<C_DAY_TEK_DOC*>(m_pDoc.get());
    pDoc->vAddBrokerArray(b);
    m_pDayView->vRebuildBrokerCharts(a, b);
    if (i != m_iBrokerIndex) {
        pDoc->vRemoveBrokerArray(a);
        m_pDayView->m_iMainBroker = b;
        m_iBrokerIndex = i;
    }
    return true;
}

// The new market status is stored before answering, so a change is reported once. Commodities with
// other codes do not follow the status at all.
bool FO_DAY_TEK_SCREEN::bNeedRefresh() {
    const std::string s = m_pDoc ? m_pDoc->m_oCommodity.sGetCode() : std::string();
    if (s != "1000" && s != "4000" && s != "M_010300" && s != "M_020300") return false;
    const uint8_t b = N_Frame::byPageMarketStatus();
    if (b == m_byMarketStatus) return false;
    m_byMarketStatus = b;
    return true;
}

bool FO_DAY_TEK_SCREEN::bDataChanged() {
    return m_pDoc && rTekScreenServices().bGetCommodityInfoRecord(m_pDoc->m_oCommodity, m_abyCurRecord);
}

// Writes the choice into the view and names the screen that shows it. 2 means that *pNext is set;
// 0 means that there is nothing to switch and *pNext is untouched.
int FO_DAY_TEK_SCREEN::iSwitchPeriod(int iKind, int iMultiplier, int* pNext) {
    C_TEK_VIEW& v = *m_pView;
    switch (iKind) {
    case 0:
    case 1:
    case 2: {
        bool bChanged = false;
        if (iKind != v.iGetDayKind()) {
            v.vSetDayKind(iKind);
            bChanged = true;
        }
        if (iMultiplier != v.iGetDayMultiplier()) {
            v.vSetDayMultiplier(iMultiplier);
            bChanged = true;
        }
        if (!bChanged) return 0;
        *pNext = 172;
        return 2;
    }
    // The minute kinds belong to another screen, so they switch without comparing old and new.
    // Kind 4 ignores the multiplier given and uses 1.
    case 3:
        v.vSetMinuteKind(3);
        v.vSetMinuteMultiplier(iMultiplier);
        *pNext = 173;
        return 2;
    case 4:
        v.vSetMinuteKind(4);
        v.vSetMinuteMultiplier(1);
        *pNext = 173;
        return 2;
    default:
        return 0;
    }
}

// A number of 1 or more is stored and shown. The redraw and closing answers are tested afterwards,
// so they must stay below 1. Any other answer clears the key, and the result then depends on the
// calling menu: 1 from the first, 0 from the second.
int FO_DAY_TEK_SCREEN::iAskMultiplier(int* pNext, C_SHUTTLE& rNavigator, bool bFromFirstMenu, int* pKey) {
    C_TEK_VIEW& v = *m_pView;
    const int iKind = v.iGetDayKind();
    const int n = iAskNumber(pszMultiTitle(iKind), 2);
    if (n >= 1) {
        // Kinds other than 1 and 2 become 0, so a number entered on a chart of kind 7 leads to a
        // multiple-day chart.
        v.vSetDayKind(iKind == 1 ? 1 : iKind == 2 ? 2 : 0);
        v.vSetDayMultiplier(n);
        vSaveChartSettings(v, rNavigator);
        *pNext = 172;
        return 2;
    }
    if (n == kRedrawAnswer) {
        *pNext = rNavigator.m_iScreenCode;
        return 2;
    }
    if (n == kClosingAnswer) {
        *pNext = 101;
        return 2;
    }
    *pKey = 0;
    return bFromFirstMenu ? 1 : 0;
}

// The row HIDE_KEY_A1 asks for a multiple here. Another row hands its key code back with answer 1,
// and a dismissed menu hands back 0; in both cases the settings are saved.
int FO_DAY_TEK_SCREEN::iPeriodMenu(int* pKey, int* pNext, C_SHUTTLE& rNavigator) {
    const std::string s = sPeriodMenuText(pszMultiTitle(m_pView->iGetDayKind()));
    N_PopMenu::T_PopMenuCall call(s);
    const bool bChosen = call.bRun(0, 0, nullptr);
    if (bChosen && call.m_sReturn == "HIDE_KEY_A1") return iAskMultiplier(pNext, rNavigator, true, pKey);
    *pKey = bChosen ? call.m_iKeyCode : 0;
    vSaveChartSettings(*m_pView, rNavigator);
    return 1;
}

int FO_DAY_TEK_SCREEN::iSecondPeriodMenu(int* pKey, int* pNext, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    // "    <Item Return='K' HotKey=''>text</Item>\n"; no one-minute row for kind 112.
    constexpr unsigned kOneMinuteRow = 1;
    constexpr auto eItem = N_Frame::E_HelpMenuRow::Item;
    const N_Frame::T_HelpMenuRow aRows[] = {
        {"HIDE_KEY_A1", "", "一分鐘技術分析", "    ", " ", kOneMinuteRow, eItem, "\n"},
        {"HIDE_KEY_A2", "", pszMultiTitle(v.iGetDayKind()), "    ", " ", 0, eItem, "\n"},
        {"HIDE_KEY_A3", "", "季線技術分析", "    ", " ", 0, eItem, "\n"},
        {"HIDE_KEY_A4", "", "年線技術分析", "    ", " ", 0, eItem, "\n"},
    };
    std::string s = "<Menu>\n";
    N_Frame::vAppendHelpMenuRows(s, aRows, m_pDoc && m_pDoc->m_oCommodity.bIsKind112() ? 0 : kOneMinuteRow);
    s += "</Menu>";
    N_PopMenu::T_PopMenuCall call(s);
    if (!call.bRun(0, 0, nullptr)) {
        *pKey = 0;
        return 0;
    }
    if (call.m_sReturn == "HIDE_KEY_A1") {
        const int r = iSwitchPeriod(4, 1, pNext);
        if (r != 0) vSaveChartSettings(v, rNavigator);
        return r;
    }
    if (call.m_sReturn == "HIDE_KEY_A2") return iAskMultiplier(pNext, rNavigator, false, pKey);
    if (call.m_sReturn == "HIDE_KEY_A3" || call.m_sReturn == "HIDE_KEY_A4") {
        // Set here and not through iSwitchPeriod, which handles the kinds 0 to 4 only.
        v.vSetDayKind(call.m_sReturn == "HIDE_KEY_A3" ? 7 : 8);
        vSaveChartSettings(v, rNavigator);
        *pNext = 172;
        return 2;
    }
    *pKey = 0;
    return 0;
}

// The menus of the day chart, the set-up, the history editor and the data sources.
int FO_DAY_TEK_SCREEN::iOnDayMenuKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator) {
    // Keeps the key as it came in, because *pKey may be replaced below by the key of a chosen menu
    // row.
    const int k = *pKey;
    if (k == KEY_F1) {
        T_ChartMenuState t;
        if (m_pDoc) {
            const C_Commodity& o = m_pDoc->m_oCommodity;
            t.bOrdinary = !bIsDynamicCommodity(o) && o.rLocator().tKey.wMarket() == 0 && !o.bIsIntlFinance();
        }
        t.bMouseOn = lReadInt(m_pView->pTekIni(), "通用/一般", "滑鼠作用", 0, 1) != 0;
        t.bSimulatedBars = lReadInt(m_pView->pTekIni(), "通用/一般", "模擬K線", 0, 0) != 0;
        t.iLinkChannel = m_iLinkChannel;
        *pKey = iRunChartMenu(sDayMainMenuText(t));
        return 1;
    }
    if (k == KEY_F10) {  // F10
        // A changed filter arrives as an exception out of the set-up. It is absorbed here and the
        // broker charts are rebuilt; the settings are saved in either case.
        try {
            m_pView->bOpenChartSetup();
        } catch (const EXP_FILTER_CHANGED&) {
            m_pDayView->vRebuildBrokerCharts(-1, -1);
        }
        vSaveChartSettings(*m_pView, rNavigator);
        return 0;
    }
    if (k == K("C_F9")) {
        if (m_pDoc) {
            // Week and month bars pass true with 1 or 0; other kinds pass false and a last
            // argument taken from the minute kind.
            const int iKind = m_pView->iGetDayKind();
            if (iKind == 1 || iKind == 2)
                rTekScreenServices().vEditHistory(m_pDoc->m_oCommodity, true, iKind == 1 ? 1 : 0, 0);
            else
                rTekScreenServices().vEditHistory(m_pDoc->m_oCommodity, false, 0,
                                                  m_pView->iGetMinuteKind() == 4 ? 0 : 1);
        }
        // The chart is built again: it reads the bars the editor saved.
        *pNext = m_iScreenCode;
        return 2;
    }
    // An empty text means that k opens no data-source menu, and the key goes on to the next
    // handler.
    if (const std::string sMenu = sDataSourceMenuText(k); !sMenu.empty()) {
        // Heavy calculations wait for the market's close where the switch says so.
        if (g_tConfig.bOtherTek && N_Frame::bNotDuringTrading()) {
            m_pView->vSet(VIEW_LINES);
            return 0;
        }
        const int iChosen = iRunChartMenu(sMenu);
        // A dismissed menu builds the day screen again instead of handing back key 0.
        if (iChosen == 0) {
            *pNext = 172;
            return 2;
        }
        *pKey = iChosen;
        return 1;
    }
    return kKeyNotTaken;
}

// The brokers of the broker charts, the minute and multi charts, the periods and
// the indicators.
int FO_DAY_TEK_SCREEN::iOnDayChartKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator) {
    // The keys that need a broker list are swallowed with 0 when there is none, so the base class
    // does not see them.
    const int k = *pKey;
    if (k == K("A_PGUP") || k == K("A_PGDN")) {
        if (m_iBrokerCount <= 0 || m_iBrokerIndex < 0) return 0;
        const int iStep = k == K("A_PGUP") ? -1 : 1;
        // Adding the count keeps the dividend from going negative: of 4 brokers, index 0 with step
        // -1 gives 3 % 4 = 3, and index 3 with step 1 gives 8 % 4 = 0.
        const int i = (m_iBrokerIndex + iStep + m_iBrokerCount) % m_iBrokerCount;
        // The navigator keeps the id, and iTekDayBrokerMain hands it to the view when it builds
        // the chart again.
        if (bSelectBroker(i)) rNavigator.m_iChartBrokerId = m_piBrokers[m_iBrokerIndex];
        return 0;
    }
    if (k == '#') {
        if (m_iBrokerCount <= 0) return 0;
        // The picker answers a broker id (the picker lists the chart's own brokers, so a
        // choice is one of them); it is looked up from the end of the list.
        int iId = 0;
        if (rTekScreenServices().bChooseBroker(m_piBrokers, m_iBrokerCount, iId)) {
            // If an id is listed twice, its last position is chosen.
            for (int i = m_iBrokerCount - 1; i >= 0; --i) {
                if (m_piBrokers[i] != iId) continue;
                if (bSelectBroker(i)) rNavigator.m_iChartBrokerId = iId;
                break;
            }
        }
        // The picker drew over the chart.
        m_pView->vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        return 0;
    }
    if (k == K("C_TAB")) {
        if (m_iBrokerCount > 0) m_pDayView->vToggleMainBroker();
        return 0;
    }
    if (k == KEY_F9) {  // F9
        // The key does nothing for kind 112, whose period menu has no one-minute row either.
        if (m_pDoc && m_pDoc->m_oCommodity.bIsKind112()) return 0;
        *pNext = 173;
        return 2;
    }
    if (k == K("C_F6")) {
        *pNext = 174;
        return 2;
    }
    if (k == K("C_F10")) return iPeriodMenu(pKey, pNext, rNavigator);
    if (const int iId = iDayChartIdOfKey(k); iId >= 0) {
        m_pView->vSetChartId(iId);
        return 0;
    }
    if (k == K("A_=")) return iSecondPeriodMenu(pKey, pNext, rNavigator);
    if (k == KEY_INS) {
        // The chosen row's key is handled as if it had been typed.
        *pKey = m_pView->iIndicatorMenu();
        m_pView->vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        return 1;
    }
    return kKeyNotTaken;
}

// Mouse codes go straight to iOnMouse. The day screen's own handlers come before the base class,
// so a key they take does not reach it; kKeyNotTaken is what lets the search go on.
int FO_DAY_TEK_SCREEN::iOnKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator) {
    const int k = *pKey;
    if (k >= 0xFFDA && k <= 0xFFE5) return iOnMouse(pKey, pNext, rNavigator);
    if (const int r = iOnDayMenuKey(pKey, pNext, rNavigator); r != kKeyNotTaken) return r;
    if (const int r = iOnDayChartKey(pKey, pNext, rNavigator); r != kKeyNotTaken) return r;
    return FO_TEK_SCREEN::iOnKey(pKey, pNext, rNavigator);
}

// ---- the entry --------------------------------------------------------------


namespace {
// The navigator's commodity: a typed-code list's current code, an
// identifier list's current identifier, else the locator (by its code text
// when the key holds no code word); bByCode for the locator's text.
C_Commodity oDayNavigatorCommodity(C_SHUTTLE& rNavigator, bool& bByCode) {
    bByCode = false;
    if (rNavigator.m_iSectorMode == 1 && rNavigator.m_iSectorIndex >= 0 &&
        rNavigator.m_iSectorIndex < static_cast<int>(rNavigator.m_vSectorKinds.size()))
    {
        const T_SectorKind& t = rNavigator.m_vSectorKinds[static_cast<size_t>(rNavigator.m_iSectorIndex)];
        // strnlen bounds the copy, as a text that fills the whole field may have no terminating
        // zero.
        return C_Commodity(std::string(t.szText, ::strnlen(t.szText, sizeof t.szText)).c_str());
    }
    const int iType = rNavigator.rActive().m_iListType;
    if (iType == 23 || iType == 24 || iType == 29 || iType == 30) {
        const T_IdText t = rNavigator.GetCurId();
        T_NameID n;
        n.iID = t.iId;
        n.sName = t.sText;
        return C_Commodity(n);
    }
    const T_CommodityLocator& l = rNavigator.m_CurStock;
    // True when the key has neither byte 3 nor a code word set. iTekDayMain uses it to leave
    // without a trace entry when such a locator gives no valid commodity.
    bByCode = l.tKey.abyKey[3] == 0 && l.tKey.wCode() == 0;
    return bByCode ? C_Commodity(l.sGetCode().c_str()) : C_Commodity(l.tKey);
}

// With one screen the settings files reach the disk when the chart ends.
void vRenewIniKeeper() {
    if (g_tStartup.iScreenCount != 1) return;
    vDestroyIniKeeper();
    vCreateIniKeeper();
}
}  // namespace

int iTekDayMain(C_SHUTTLE& rNavigator, bool bNested) {
    const int SW = iGetScreenWidth(), SH = iGetScreenHeight();
    vSetViewPort(0, 0, SW - 1, SH - 1, 1);
    vSetFillStyle(1, 0, 0, 0);
    vDrawBar(0, 0, SW - 1, SH - 1);
    if (T_FontSizes* p = pCurrentTextTarget() ? pCurrentTextTarget()->pFontSizes() : nullptr) p->iThird = 16;
    int iResult = 144;
    // Marks the stage reached, for the trace alone: 1 the view, 2 the commodity, 3 building the
    // screen, 4 running it, 5 tracing the bars shown.
    int iStep = 0;
    {
        C_IniRef oTek(sTaskFile("TEK.INI").c_str(), false);
        C_IniRef oLine(sTaskFile("LINE.INI").c_str(), false);
        // The settings files are opened again on request; clearing the flag limits this to one
        // time per request.
        if (rNavigator.m_bySettingsReload) {
            oTek.bOpen(sTaskFile("TEK.INI").c_str());
            oLine.bOpen(sTaskFile("LINE.INI").c_str());
            rNavigator.m_bySettingsReload = 0;
        }
        try {
            // Each round builds view, commodity and screen anew, because a run that answers 172,
            // this screen's own code, may have changed the settings or the navigator. Another
            // answer ends the loop and goes to the caller.
            for (;;) {
                iStep = 1;
                C_DAY_TEK_VIEW oView(&oTek, &oLine, T_BoxRect{0, 0, SW - 1, SH - 1});
                oView.m_iMainBroker = -1;
                iStep = 2;
                bool bByCode = false;
                const C_Commodity oCommodity = oDayNavigatorCommodity(rNavigator, bByCode);
                if (!oCommodity.bIsValid()) {
                    if (!bByCode)
                        iBugOut(0, "日線 Exception[%d][%s][%d]", iGetCurrentScreenIndex(), "Tek\\TEKDAY", iStep);
                    return iResult;
                }
                iStep = 3;
                {
                    // Lives in an inner block, so the screen is gone before the view it points to.
                    FO_DAY_TEK_SCREEN oScreen(oCommodity, &oView, nullptr, 0, bNested);
                    iStep = 4;
                    iBugOut(0, "[Tek] 日線 IN %s", oCommodity.sGetCode().c_str());
                    iResult = oScreen.iRun(rNavigator);
                    iStep = 5;
                    vTraceShownBars(oScreen, "日線");
                }
                if (iResult != 172) break;
            }
        } catch (...) {
            // The exception may have left another drawing area in force, so it is set back to the
            // full screen. The list position is reset as well before the quote screen takes over.
            vSetViewPort(0, 0, SW - 1, SH - 1, 1);
            rNavigator.m_iSectorMode = 0;
            rNavigator.m_iCurStockIndex = 0;
            iBugOut(0, "日線 Exception[%d][%s][%d]", iGetCurrentScreenIndex(), "Tek\\TEKDAY", iStep);
            N_Frame::vLogMemoryStatus();
            return SCREEN_QUOTE_MAIN;
        }
    }
    // Stands after the block above, whose end releases the two C_IniRef objects, so they are gone
    // before the keeper is destroyed.
    vRenewIniKeeper();
    return iResult;
}

int iTekDayBrokerMain(C_SHUTTLE& rNavigator, const int* piBrokers, int iCount) {
    const int SW = iGetScreenWidth(), SH = iGetScreenHeight();
    int iResult = 145;
    {
        C_IniRef oTek(sTaskFile("TEKBRK.INI").c_str(), false);
        C_IniRef oLine(sTaskFile("LINE.INI").c_str(), false);
        try {
            for (;;) {
                C_DAY_TEK_VIEW oView(&oTek, &oLine, T_BoxRect{0, 0, SW - 1, SH - 1});
                // Read again in each round: the broker keys store the chosen id in the navigator,
                // and the rebuilt chart starts with it.
                oView.m_iMainBroker = rNavigator.m_iChartBrokerId;
                // The locator must name a code word or a row of its kind's name table.
                const T_CommodityLocator& l = rNavigator.m_CurStock;
                const uint16_t w = l.tKey.wCode();
                const bool bWordOk = w == 0xFFB0 || (w >= 0xFFC0 && w <= 0xFFD2) || (w >= 0xFFE0 && w <= 0xFFFE);
                const int iKind = l.tKey.abyKey[3] != 0 && l.tKey.bExtraZero() ? 4 : l.tKey.wKind();
                // Valid rows run from 0 to the count less 1: in a table of 100 rows, 99 passes and
                // 100 fails.
                const bool bRowOk = l.iRow >= 0 && l.iRow < iGetOldKindCount(iKind);
                // One of the two conditions is enough. The test stands before sGetCode, so a
                // locator that fails both is not turned into a commodity.
                if (!bWordOk && !bRowOk) return iResult;
                const C_Commodity oCommodity(l.sGetCode().c_str());
                {
                    FO_DAY_TEK_SCREEN oScreen(oCommodity, &oView, piBrokers, iCount, true);
                    iBugOut(0, "[Tek] 日線 IN %s", oCommodity.sGetCode().c_str());
                    iResult = oScreen.iRun(rNavigator);
                }
                if (iResult != 172) break;
            }
        } catch (...) {
            vSetViewPort(0, 0, SW - 1, SH - 1, 1);
            return SCREEN_STOCK_TICK;
        }
    }
    vRenewIniKeeper();
    return iResult;
}

// The screen returned keeps a plain pointer to the view handed out in pViewOut, so the screen has
// to be destroyed first. A view already in pViewOut is deleted by the assignment, so a screen
// still using it must be gone before the call.
std::unique_ptr<FO_DAY_TEK_SCREEN> pCreateDayTekScreen(C_IniRef* pTekIni, C_IniRef* pLineIni, const C_Commodity& o,
                                                       const T_BoxRect& rView,
                                                       std::unique_ptr<C_DAY_TEK_VIEW>& pViewOut) {
    pViewOut = std::make_unique<C_DAY_TEK_VIEW>(pTekIni, pLineIni, rView);
    pViewOut->m_iMainBroker = -1;
    return std::make_unique<FO_DAY_TEK_SCREEN>(o, pViewOut.get(), nullptr, 0, false);
}

void vRegisterTekScreens() {
    vRegisterEntry("iTekDayMain", [](T_EntryCall&) {
        return iTekDayMain(rReadyScreenShuttle(), false);
    });
    vRegisterEntry("iTekMin5Main", [](T_EntryCall&) {
        return iTekMin5Main(rReadyScreenShuttle(), false);
    });
    vRegisterEntry("iMultiTekMain", [](T_EntryCall&) {
        const int r = iMultiTekMain(rReadyScreenShuttle());
        // Cleared here after the run; iTekDayMain clears the flag itself once it has opened its
        // files again.
        rScreenShuttle().m_bySettingsReload = 0;
        return r;
    });
}
