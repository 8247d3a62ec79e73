#include "shell/ScreenDispatch.h"

#include "foundation/KeyCode.h"
#include "foundation/BugOut.h"
#include "foundation/HabitRecorder.h"
#include "foundation/StockInfoKeys.h"
#include "platform/Clock.h"
#include "shell/AppAccessors.h"
#include "shell/ConfigReader.h"
#include "shell/ConnectStep.h"
#include "shell/CommandLine.h"
#include "shell/ExitCheck.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <exception>

T_ScreenLoopFlags g_tLoopFlags;

void vResetScreenLoopFlags() {
    T_ScreenLoopFlags& f = g_tLoopFlags;
    f.bNewDownloadRequested = f.bNameChange = f.bBackupAddress = f.bTypedAddress = false;
    f.iPendingDownload = 0;
    g_tCycle.byLeaveScreenLoops = g_tCycle.byLayoutReload = g_tCycle.byReconnect = 0;
    g_tCycle.byNameTablesMissing = g_tCycle.byRunAnotherCycle = 0;
    g_tCycle.wRestartRequested = g_tCycle.wSettingsChanged = 0;
    g_tCycle.iRestartedScreens = 0;
    g_tStartup.byRemoteAssist = 0;
}

namespace {

const char* const kNameTablesBad = "股名表有誤，請先連線更新股名表";

// Codes whose owner is one entry that returns the next code.
struct T_Owner {
    int iLow, iHigh;
    const char* pszEntry;
    int iArg1, iArg2;
};

const T_Owner kOwners[] = {
    {SCREEN_MARKET_TREND, SCREEN_MARKET_TREND, "iLeadingIndicators", 0, 0},
    {SCREEN_MARKET_ANALYSIS, SCREEN_MARKET_ANALYSIS, "iMarketAnalysis", 0, 0},
    {SCREEN_QUOTE_MAIN, SCREEN_QUOTE_MAIN, "iQuoteMain", 0, 0},
    {SCREEN_STOCK_TICK, SCREEN_STOCK_TICK, "RT_Tick", 0, 0},
    {SCREEN_PRICE_VOLUME_DETAIL, SCREEN_PRICE_VOLUME_DETAIL, "iPriceVolumeDetail", 0, 0},
    {SCREEN_SECTOR_TREND, SCREEN_SECTOR_TREND, "iSectorTrend", 0, 0},
    {SCREEN_MARKET_DETAIL, SCREEN_MARKET_DETAIL, "iMarketDetail", 0, 0},
    {SCREEN_MARKET_ORDER_STATISTICS, SCREEN_MARKET_ORDER_STATISTICS, "iMarketOrderStatistics", 0, 0},
    {SCREEN_WAVE_ANALYSIS, SCREEN_WAVE_ANALYSIS, "iWaveAnalysis", 0, 0},
    {SCREEN_SECTOR_MONEY_FLOW, SCREEN_SECTOR_MONEY_FLOW, "iSectorMoneyFlow", 0, 0},
    {SCREEN_INTERNATIONAL_INDICES, SCREEN_INTERNATIONAL_INDICES, "iInternationalIndexChart", 0, 0},
    {SCREEN_RELATED_WARRANTS, SCREEN_RELATED_WARRANTS, "iRelatedWarrants", 0, 0},
    {SCREEN_SECTOR_QUOTES, SCREEN_SECTOR_QUOTES, "iSectorQuotes", 0, 0},
    {SCREEN_STRIP_TICKS, SCREEN_STRIP_TICKS, "iStripTicks", 0, 0},
    {SCREEN_WARRANT_QUOTE, SCREEN_WARRANT_QUOTE_LAST, "iWarrantQuote", 3, 0},
    {SCREEN_WARRANT_COMPREHENSIVE, SCREEN_WARRANT_COMPREHENSIVE, "iWarrantQuote", 32, 1},
    {SCREEN_STOCK_NEWS, SCREEN_STOCK_NEWS, "iStockNews", 0, 0},
    {SCREEN_TRADING_STATE, SCREEN_TRADING_STATE, "iHntQuoteBoard", 0, 0},
    {SCREEN_BORROWING_DETAIL, SCREEN_BORROWING_DETAIL, "iBorrowingDetail", 0, 0},
    {SCREEN_DAY_CHART, SCREEN_DAY_CHART, "iTekDayMain", 0, 0},
    {SCREEN_MINUTE_CHART, SCREEN_MINUTE_CHART, "iTekMin5Main", 0, 0},
    {SCREEN_MULTI_CHART, SCREEN_MULTI_CHART, "iMultiTekMain", 0, 0},
    {SCREEN_MARGIN_TRADING_TABLE, SCREEN_MARGIN_TRADING_TABLE, "iMarginTradingTable", 0, 0},
    {SCREEN_FOREIGN_INVESTOR_TABLE, SCREEN_FOREIGN_INVESTOR_TABLE, "iForeignInvestorTable", 0, 0},
    {SCREEN_DEPOSITORY_HOLDINGS_TABLE, SCREEN_DEPOSITORY_HOLDINGS_TABLE, "iDepositoryHoldingsTable", 0, 0},
    {SCREEN_FUNDAMENTALS, SCREEN_FUNDAMENTALS, "iFundamentalsTable", -1, 0},
    {SCREEN_FUNDAMENTALS_RANKING, SCREEN_FUNDAMENTALS_RANKING, "iFundamentalsTable", 22, 0},
    {SCREEN_STOCK_COMBINED_INFO, SCREEN_STOCK_COMBINED_INFO_2, "iStockCombinedInfo", 0, 0},
    {SCREEN_FUNDAMENTALS_284, SCREEN_FUNDAMENTALS_284, "iFundamentalsTable", 17, 0},
    {SCREEN_FUNDAMENTALS_285, SCREEN_FUNDAMENTALS_285, "iFundamentalsTable", 18, 0},
    {SCREEN_FUNDAMENTALS_286, SCREEN_FUNDAMENTALS_286, "iFundamentalsTable", 19, 0},
    {SCREEN_FUNDAMENTALS_287, SCREEN_FUNDAMENTALS_287, "iFundamentalsTable", 20, 0},
    {SCREEN_FUNDAMENTALS_288, SCREEN_FUNDAMENTALS_288, "iFundamentalsTable", 21, 0},
    {SCREEN_FUNDAMENTALS_289, SCREEN_FUNDAMENTALS_289, "iFundamentalsTable", 16, 0},
    {SCREEN_SMART_SELECTION_1, SCREEN_SMART_SELECTION_1, "iSmartSelection1", 0, 0},
    {SCREEN_SMART_SELECTION_2, SCREEN_SMART_SELECTION_2, "iSmartSelection2", 0, 0},
    {SCREEN_USER_CHART_INDICATORS, SCREEN_USER_CHART_INDICATORS, "iUserChartIndicators", 0, 0},
    {SCREEN_SCREENED_QUOTE_BOARD, SCREEN_SCREENED_QUOTE_BOARD, "iScreenedQuoteBoard", 0, 0},
    {SCREEN_PRICE_VOLUME_ALERT_BOARD, SCREEN_PRICE_VOLUME_ALERT_BOARD, "iPriceVolumeAlertBoard", 0, 0},
    {SCREEN_ROBOT_SETTINGS, SCREEN_ROBOT_SETTINGS, "iRobotSettings", 0, 0},
    {SCREEN_PRICE_VOLUME_TABLE, SCREEN_PRICE_VOLUME_TABLE_LAST, "iPQScreenMain", 0, 0},
    {SCREEN_TRADE_REPORT, SCREEN_TRADE_REPORT_ACCOUNTS_LAST, "iTradeReportAccounts", 0, 0},
    {SCREEN_TRADE_REPORT_QUOTE, SCREEN_TRADE_REPORT_QUOTE, "iTradeReportQuote", 0, 0},
    {SCREEN_EMERGING_QUOTE, SCREEN_EMERGING_QUOTE, "iQuoteMain", 0, 0},
    {SCREEN_EMERGING_TICK, SCREEN_EMERGING_TICK, "iEmergingTick", 0, 0},
    {SCREEN_EMERGING_STOCK, SCREEN_EMERGING_STOCK, "iEmergingScreen", 0, 0},
    {SCREEN_OPTION_QUOTATION, SCREEN_OPTION_QUOTATION, "iOptionQuotation", 0, 0},
    {SCREEN_OPTION_TICK_LIST, SCREEN_OPTION_TICK_LIST, "iOptionTickList", 0, 0},
    {SCREEN_OPTION_TICK_CHART, SCREEN_OPTION_TICK_CHART, "iOptionTickChart", 0, 0},
    {SCREEN_INTL_FINANCE_BOARD, SCREEN_INTL_FINANCE_BOARD, "iInternationalQuoteBoard", 0, 0},
    {SCREEN_INDEX_TICK_LIST, SCREEN_INDEX_TICK_LIST, "iIndexTickList", 0, 0},
    {SCREEN_INTL_FINANCE_TICK_BOARD, SCREEN_INTL_FINANCE_TICK_BOARD, "iIntlFinanceTickBoard", 0, 0},
    {SCREEN_ADVISOR_PICKS, SCREEN_ADVISOR_PICKS, "iAdvisorPicks", 0, 0},
    {SCREEN_SPREAD_QUOTE_LIST, SCREEN_SPREAD_QUOTE_LIST, "iSpreadQuoteList", 0, 0},
    {SCREEN_SPREAD_TICK_CHART, SCREEN_SPREAD_TICK_CHART, "iSpreadTickChart", 0, 0},
    {SCREEN_SPREAD_TICK_LIST, SCREEN_SPREAD_TICK_LIST, "iSpreadTickList", 0, 0},
    {SCREEN_INTERNATIONAL_QUOTE_LIST, SCREEN_INTERNATIONAL_QUOTE_LIST, "iInternationalQuoteList", 0, 0},
    {SCREEN_INTERNATIONAL_INDEX_TICK, SCREEN_INTERNATIONAL_INDEX_TICK, "iInternationalIndexTick", 0, 0},
    {SCREEN_INTERNATIONAL_INDEX_TICK_DETAIL, SCREEN_INTERNATIONAL_INDEX_TICK_DETAIL, "iInternationalIndexTickDetail", 0, 0},
    {SCREEN_INDEX_TICK, SCREEN_INDEX_TICK, "iIndexTickScreen", 0, 0},
    {SCREEN_TAIWAN_INDEX_TICK_LIST, SCREEN_TAIWAN_INDEX_TICK_LIST, "iTaiwanIndexTickList", 0, 0},
};

const T_Owner* pOwner(int iCode) {
    for (const T_Owner& o : kOwners)
        if (iCode >= o.iLow && iCode <= o.iHigh) return &o;
    return nullptr;
}

int iRunOwner(const T_Owner& o, T_Shuttle& nav, int iCode) {
    T_EntryCall c;
    c.pszName = o.pszEntry;
    c.iCode = iCode;
    c.iArg1 = o.iArg1;
    c.iArg2 = o.iArg2;
    c.pNav = &nav;
    return iRunScreenEntry(c);
}

int iScreen() { return iGetCurrentScreenIndex(); }

void vService(const char* pszName, T_Shuttle* pNav = nullptr, int iArg1 = 0) {
    T_EntryCall c;
    c.pszName = pszName;
    c.pNav = pNav;
    c.iArg1 = iArg1;
    iCallService(c, 0);
}

void vShowBox(const char* pszText, int iMilliseconds) {
    iCallService("vShowErrorMessage", 0, iMilliseconds, pszText);
}

// A function menu of the menus subsystem: the key that closed it.
int iMenuKey(const char* pszName, T_Shuttle& nav, int iArg1 = 0) {
    T_EntryCall c;
    c.pszName = pszName;
    c.pNav = &nav;
    c.iArg1 = iArg1;
    return iCallService(c, KEY_ESC);
}

bool bIsEscape(int k) { return k == KEY_ESC || k == KEY_CLOSING || k == KEY_MENU_CANCEL; }


// The statistics menu of code 441.
int iStatisticsMenu(T_Shuttle& nav) {
    for (;;) {
        const int k = iMenuKey("iStatisticsMenu", nav, SCREEN_STATISTICS_MENU);
        if (bIsEscape(k)) return SCREEN_START;
        T_Owner o{SCREEN_STATISTICS_MENU, SCREEN_STATISTICS_MENU, nullptr, 0, 0};
        switch (k) {
        case 'A': o.pszEntry = "iInstitutionalInvestorsTable"; return iRunOwner(o, nav, SCREEN_STATISTICS_MENU);
        case 'B': o.pszEntry = "iFuturesLargeTraderTable"; iRunOwner(o, nav, SCREEN_STATISTICS_MENU); return SCREEN_START;
        case 'C':
        case 'D':
            o.pszEntry = "iFuturesInstitutionalScreen";
            o.iArg1 = k == 'C' ? 0 : 1;
            iRunOwner(o, nav, SCREEN_STATISTICS_MENU);
            return SCREEN_START;
        case 'E':
        case 'F': vService("vSetQuoteScreenKind", &nav, k == 'E' ? 41 : 42); return SCREEN_QUOTE_MAIN;
        default: break;
        }
    }
}

int iBrokerInstitutionalMenu(T_Shuttle& nav) {
    for (;;) {
        const int k = iMenuKey("iBrokerInstitutionalMenu", nav, SCREEN_BROKER_INSTITUTIONAL_MENU);
        if (bIsEscape(k)) return SCREEN_START;
        T_Owner o{SCREEN_BROKER_INSTITUTIONAL_MENU, SCREEN_BROKER_INSTITUTIONAL_MENU, nullptr, 0, 0};
        if (k == 'A') o.pszEntry = "iBrokerInstitutionalTable";
        else if (k == 'B') o.pszEntry = "iShareholdingStructureTable";
        else continue;
        return iRunOwner(o, nav, SCREEN_BROKER_INSTITUTIONAL_MENU);
    }
}

int iLayoutScenario(T_Shuttle& nav) {
    const int iChosen = iMenuKey("iMenuLayoutScenario", nav);
    if (iChosen >= 0 && iChosen != KEY_ESC && iCallService("bSwitchLayoutScenario", 0, iChosen)) {
        iBugOut(0, "要重新載入情境看盤了");
        iBugOut(0, "設定Shuttle狀態結束");
        return SCREEN_LAYOUT_RELOAD;
    }
    return SCREEN_START;
}

int iBrokerScreen(const char* pszEntry, T_Shuttle& nav, int iCode, int iMarketKind = 0) {
    // The ranking runs over the launcher without leaving it: it is on top.
    const C_ScreenOnTop top(iCode);
    return iRunOwner(T_Owner{iCode, iCode, pszEntry, iMarketKind, 0}, nav, iCode);
}

// Codes 211-230: the broker menu, the market choice and the four broker
// rankings. A broker subsystem that registers the whole launcher owns it.
int iBrokerScreens(T_Shuttle& nav) {
    int iCode = nav.iNextCode;
    if (bHasEntry("vLaunchScreens211To230") || !bHasEntry("bLoadBrokerDateRange"))
        return iRunOwner(T_Owner{SCREEN_BROKER_MENU, SCREEN_BROKER_LAST, "vLaunchScreens211To230", 0, 0}, nav, iCode);
    if (!iCallService("bLoadBrokerDateRange", 0) || !iCallService("bLoadFloatingShares", 0)) return SCREEN_START;
    bool bMenu = !(iCode >= SCREEN_SINGLE_STOCK_BROKER_RANKING && iCode <= SCREEN_BROKER_MENU + 6);
    for (;;) {
        while (bMenu) {
            const int k = iMenuKey("iMenuBroker", nav);
            if (k >= 'A' && k <= 'D') {
                iCode = SCREEN_SINGLE_STOCK_BROKER_RANKING + (k - 'A');
                bMenu = false;
            } else if (k == 'E') {
                iCode = iCallService("iUserBrokerGroups", iCode);
                // The editor's A-D lead to that ranking (its market asked next).
                bMenu = !(iCode >= SCREEN_SINGLE_STOCK_BROKER_RANKING && iCode <= SCREEN_BROKER_STOCK_RANKING);
            } else if (k == 'F') {
                T_EntryCall c;
                c.pszName = "vOpenWebPage";
                c.sText = "券商分公司進出(加值功能)";
                c.iArg1 = 2330;
                iCallService(c, 0);
            } else {
                nav.iListType = 1;
                iCode = SCREEN_START;
                bMenu = false;
            }
        }
        bool bBack = false;
        while (iCode >= SCREEN_BROKER_MENU && iCode <= SCREEN_BROKER_LAST) {
            nav.aiSelect[0] = nav.aiSelect[1] = 0;
            nav.iMarketWord = -1;
            const int iChoice = iMenuKey("iMenuListedOtcWarrant", nav);
            if (bIsEscape(iChoice)) {
                bBack = true;
                break;
            }
            const bool bMarketListed = iChoice == 0 || iChoice == 1 || iChoice == 2 || iChoice == 5 || iChoice == 6;
            switch (iCode) {
            case SCREEN_SINGLE_STOCK_BROKER_RANKING: {
                static const int aiListType[] = {1, 2, 3, 0, 0, 9, 10};
                if (bMarketListed) nav.iListType = aiListType[iChoice];
                vService("vSetupBrokerNavigator", &nav, 0);
                iCode = iBrokerScreen("iSingleStockBrokerRanking", nav, SCREEN_SINGLE_STOCK_BROKER_RANKING);
                vService("vSetupBrokerNavigator", &nav, 1);
                break;
            }
            case SCREEN_MAIN_FORCE_RANKING: iCode = iBrokerScreen("iMainForceRanking", nav, SCREEN_MAIN_FORCE_RANKING, iChoice); break;
            case SCREEN_DEALER_RANKING:
                if (bMarketListed) {
                    nav.iMarketWord = 2457;
                    iCode = iBrokerScreen("iDealerRanking", nav, SCREEN_DEALER_RANKING, iChoice);
                } else {
                    vShowBox("無此資料!!", 0);
                    iCallService("iWaitKey", 0);
                }
                break;
            case SCREEN_BROKER_STOCK_RANKING: iCode = iBrokerScreen("iBrokerStockRanking", nav, SCREEN_BROKER_STOCK_RANKING, iChoice); break;
            default: iCode = SCREEN_START; break;
            }
        }
        // ESC on the market choice goes back to the broker menu, also for a
        // code that came without it: it would otherwise ask again for ever.
        if (!bBack) break;
        bMenu = true;
    }
    vService("vFreeBrokerBuffers", &nav);
    nav.iMarketWord = -1;
    return iCode;
}

int iSettingsCatalogue(T_Shuttle& nav) {
    T_EntryCall c;
    c.pszName = "iSettingsCatalogue";
    c.iCode = nav.iNextCode;
    c.pNav = &nav;
    // The catalogue gives the next code; iArg2 says whether settings changed.
    const int iCode = iRunScreenEntry(c);
    g_tCycle.wSettingsChanged = c.iArg2;
    if (c.iArg2) {
        vRereadConfig();
        if (g_tStartup.byRemoteAssist) g_bExitAll = true;
    }
    return iCode == SCREEN_LAYOUT_RELOAD ? SCREEN_LAYOUT_RELOAD : SCREEN_START;
}

int iStockDocPages(T_Shuttle& nav) {
    const int iSaved = nav.iListPosition;
    T_EntryCall c;
    c.pszName = "iShowStockDocPage";
    c.iCode = SCREEN_STOCK_DOC_PAGES;
    c.pNav = &nav;
    // The page answers 3 when it is to be shown again (its stock changed
    // kind); the next screen is the one it left in the navigator.
    int n = 0;
    while (iCallService(c, 0) == 3 && ++n < 1000) {
    }
    nav.iListPosition = iSaved > 48 ? 0 : iSaved;
    return nav.iNextCode == SCREEN_STOCK_DOC_PAGES ? SCREEN_START : nav.iNextCode;
}

// The screen of the code the navigator holds, from the table of owners;
// the next code is left in the navigator.
void vLaunchOwner(T_Shuttle& nav) {
    const int iCode = nav.iNextCode;
    const T_Owner* o = pOwner(iCode);
    nav.iNextCode = o ? iRunOwner(*o, nav, iCode) : SCREEN_START;
}

}  // namespace

bool bHasScreenOwner(int iCode) {
    const T_Owner* o = pOwner(iCode);
    return o && o->pszEntry && bHasEntry(o->pszEntry);
}

// The launchers of the code ranges. Each runs the screen of the code the
// navigator holds and leaves the next code in the navigator.
void vLaunchScreens121To140(T_Shuttle& nav) { nav.iNextCode = iSettingsCatalogue(nav); }

void vLaunchScreens141To170(T_Shuttle& nav) {
    if (nav.iHoldWord == 278) {
        nav.iHoldWord = 0;
        nav.iNextCode = SCREEN_QUOTE_MAIN;
        return;
    }
    // Another hold word (a market choice of an international screen)
    // runs nothing; the start screen follows, so the code never repeats.
    if (nav.iHoldWord != 0) {
        nav.iNextCode = SCREEN_START;
        return;
    }
    vLaunchOwner(nav);
}

void vLaunchScreens211To230(T_Shuttle& nav) { nav.iNextCode = iBrokerScreens(nav); }

void vLaunchScreens271To300(T_Shuttle& nav) {
    if (nav.iNextCode == SCREEN_STOCK_DOC_PAGES) nav.iNextCode = iStockDocPages(nav);
    else vLaunchOwner(nav);
}

void vLaunchScreens321To350(T_Shuttle& nav) {
    const int iCode = nav.iNextCode;
    if ((iCode >= SCREEN_SMART_SELECTION_1 && iCode <= SCREEN_SMART_SELECTION_2) || iCode == SCREEN_ROBOT_SETTINGS) {
        if (!iCallService("bAskContinueDuringConversion", 1)) {
            nav.iNextCode = SCREEN_MAIN_MENU;
            return;
        }
        nav.iListType = 1;
        nav.iMarketIndex = 0;
    }
    vLaunchOwner(nav);
}

void vLaunchScreens371To390(T_Shuttle& nav) {
    if (nav.iNextCode == SCREEN_TRADE_REPORT_LOG) {
        // The list's answer is the next screen: ESC the trade-report menu
        // (371), the closing code 101. Going on to the quote screen after it
        // lost both.
        T_EntryCall c;
        c.pszName = "iShowTradeReportLogList";
        c.pNav = &nav;
        nav.iNextCode = iCallService(c, SCREEN_TRADE_REPORT);
        return;
    }
    vLaunchOwner(nav);
}

void vLaunchScreens421To430(T_Shuttle& nav) { vLaunchOwner(nav); }
void vLaunchScreens431To440(T_Shuttle& nav) { vLaunchOwner(nav); }

void vLaunchScreens441To450(T_Shuttle& nav) {
    if (nav.iNextCode == SCREEN_STATISTICS_MENU) nav.iNextCode = iStatisticsMenu(nav);
    else vLaunchOwner(nav);
}

void vLaunchScreens461To470(T_Shuttle& nav) {
    if (nav.iNextCode == SCREEN_BROKER_INSTITUTIONAL_MENU) nav.iNextCode = iBrokerInstitutionalMenu(nav);
    else vLaunchOwner(nav);
}

void vLaunchScreens471To474(T_Shuttle& nav) { vLaunchOwner(nav); }
void vLaunchScreens476To479(T_Shuttle& nav) { vLaunchOwner(nav); }
void vLaunchScreens491To500(T_Shuttle& nav) { vLaunchOwner(nav); }

void vLaunchScreens501To520(T_Shuttle& nav) {
    nav.iNextCode = nav.iNextCode == SCREEN_LAYOUT_SCENARIO ? iLayoutScenario(nav) : SCREEN_LAYOUT_RELOAD;
}

void vLaunchScreens541To550(T_Shuttle& nav) { vLaunchOwner(nav); }

namespace {

struct T_Launcher {
    int iLow, iHigh;
    void (*pfnLaunch)(T_Shuttle&);
};

const T_Launcher kLaunchers[] = {
    {SCREEN_SETTINGS, SCREEN_SETTINGS_LAST, vLaunchScreens121To140}, {SCREEN_QUOTE_FIRST, SCREEN_QUOTE_LAST, vLaunchScreens141To170}, {SCREEN_BROKER_MENU, SCREEN_BROKER_LAST, vLaunchScreens211To230},
    {SCREEN_FUNDAMENTALS_FIRST, SCREEN_FUNDAMENTALS_LAST, vLaunchScreens271To300}, {SCREEN_SCREENING_FIRST, SCREEN_SCREENING_LAST, vLaunchScreens321To350}, {SCREEN_TRADE_REPORT, SCREEN_TRADE_REPORT_LAST, vLaunchScreens371To390},
    {SCREEN_EMERGING_FIRST, SCREEN_EMERGING_LAST, vLaunchScreens421To430}, {SCREEN_OPTION_FIRST, SCREEN_OPTION_LAST, vLaunchScreens431To440}, {SCREEN_STATISTICS_MENU, SCREEN_STATISTICS_LAST, vLaunchScreens441To450},
    {SCREEN_BROKER_INSTITUTIONAL_MENU, SCREEN_BROKER_INSTITUTIONAL_LAST, vLaunchScreens461To470}, {SCREEN_INTERNATIONAL_FIRST, SCREEN_INTERNATIONAL_LAST, vLaunchScreens471To474}, {SCREEN_SPREAD_FIRST, SCREEN_SPREAD_LAST, vLaunchScreens476To479},
    {SCREEN_INTERNATIONAL_QUOTE_FIRST, SCREEN_INTERNATIONAL_QUOTE_LAST, vLaunchScreens491To500}, {SCREEN_LAYOUT_SCENARIO, SCREEN_LAYOUT_SCENARIO_LAST, vLaunchScreens501To520}, {SCREEN_INDEX_FIRST, SCREEN_INDEX_LAST, vLaunchScreens541To550},
};

int iOwnerOf(int iCode, T_Shuttle& nav) {
    if (iCode >= SCREEN_SYSTEM_FIRST && iCode <= SCREEN_SYSTEM_LAST) return iSystemCommandScreen(nav);
    for (const T_Launcher& l : kLaunchers) {
        if (iCode < l.iLow || iCode > l.iHigh) continue;
        nav.iNextCode = iCode;
        l.pfnLaunch(nav);
        return nav.iNextCode;
    }
    if (iCode == SCREEN_FUNCTION_MENU || iCode == SCREEN_MAIN_FUNCTION_MENU) {
        iMenuKey("iFunctionMenu", nav, iCode);
        return SCREEN_START;
    }
    if (const T_Owner* o = pOwner(iCode)) return iRunOwner(*o, nav, iCode);
    return SCREEN_START;
}

bool bNameTablesNeeded(int k) {
    switch (k) {
    case 'A': case 'B': case 'C': case 'D': case 'E': case 'G': case 'J': case 'M': case 'O': case 'T':
    case KEY_F12: case KEY_F3: case KEY_F4: case KEY_F8: case KEY_F9: case KEY_CTRL | KEY_F6: case KEY_CTRL | KEY_F12:
    case KEY_ALT | KEY_F12:
        return true;
    default: return false;
    }
}

bool bAutoConnectDue() {
    const int iState = iCallService("iSessionState", 255);
    const bool bNameChange = g_tLoopFlags.bNameChange;
    return ((g_tConfig.bAuto && iState != 6) || bNameChange) && (iState != 5 || bNameChange) &&
           !iCallService("bLinkUp", 0);
}

void vConnectVia(bool bBackup) {
    g_tLoopFlags.bBackupAddress = bBackup;
    g_tLoopFlags.bTypedAddress = false;
    vRestartKernelLink();
    vRereadConfig();
}

// The trade-report queries the settings allow (INQUIRE_DEAL, _CASH, _GHR).
bool bTradeScreenOn(int iCode) {
    if (!g_tConfig.bUsedDeal) return false;
    switch (iCode) {
    case SCREEN_TRADE_REPORT: return g_tConfig.bInquireDeal;
    case SCREEN_TRADE_REPORT_CASH: return g_tConfig.bInquireCash;
    case SCREEN_TRADE_REPORT_HOLDINGS: return g_tConfig.bInquireGhr;
    default: return false;
    }
}

int iExitScreen(T_Shuttle&) {
    if (iScreen() != 0) {
        iCallService("vMessageBoxF", 0, 36, "請至'主螢幕'選擇'離開本系統'");
        return SCREEN_START;
    }
    const int iAnswer = iCallService("bConfirmExit", 'N');
    if (iAnswer == 13) {
        iCallService("bSaveLayoutScenario", 0);
    } else if (iAnswer != 'Y') {
        if (iAnswer != 'N') iCallService("vPostKey", 0, KEY_ESC);
        return SCREEN_START;
    }
    if (g_bTeleConverting && !bIsNetClient()) {
        vShowBox("歷史資料轉檔中！請勿離開本系統！", 3000);
        return SCREEN_START;
    }
    if (iCallService("bRobotRunning", 0) && !bIsNetClient()) {
        vShowBox("選股機器人運作中！請勿離開本系統！", 3000);
        return iCallService("iConfirmText", 0, 0, "前往設定 選股機器人?") == 1 ? SCREEN_ROBOT_SETTINGS : SCREEN_START;
    }
    g_tCycle.byLeaveScreenLoops = true;
    return SCREEN_LEAVE_ALL;
}

int iHistoryDownload(T_Shuttle& nav) {
    iBugOut(0, "★★☆☆進入電傳程序☆☆★★：[%s] [%d]", __FILE__, __LINE__);
    if (bIsNetClient() && !g_tSwitches.bTransFile) return SCREEN_START;
    const bool bWasPending = g_tLoopFlags.iPendingDownload.exchange(0) == SCREEN_HISTORY_DOWNLOAD;
    bool bStarted = false;
    if (iScreen() == 0) {
        T_EntryCall c;
        c.pszName = "iHistoryDownloadDialog";
        c.iArg1 = bWasPending;
        c.pNav = &nav;
        bStarted = iCallService(c, 0) != 0;
    }
    // A due automatic download that no download screen took is skipped for
    // the day: it would otherwise bring every screen loop back here.
    if (iScreen() == 0 && g_bAutoTeleDue && !bStarted) {
        iBugOut(0, "[shell] automatic download skipped: the download screen did not take it");
        vTakeDueDownload();
    }
    int iResult = SCREEN_START;
    if (bStarted) {
        g_tLoopFlags.bNewDownloadRequested = true;
        g_tLoopFlags.iPendingDownload = SCREEN_HISTORY_DOWNLOAD;
        g_bExitAll = true;
        iResult = SCREEN_LEAVE_ALL;
    } else if (bAutoConnectDue()) {
        iCallService("vCloseLink", 0);
        iResult = SCREEN_AUTO_LOGIN;
    }
    iBugOut(0, "★★☆☆進入的程序[%d]☆☆★★：[%s] [%d]", iResult, __FILE__, __LINE__);
    return iResult;
}

}  // namespace

const char* pszDispatchOwner(int iCode) {
    const T_Owner* o = pOwner(iCode);
    return o ? o->pszEntry : "";
}

void vRestartKernelLink() {
    if (!iCallService("bLinkUp", 0)) return;
    g_tCycle.byReconnect = false;
    if (iCallService("bKernelManager", 0)) {
        iBugOut(0, "[%s] [%d]", __FILE__, __LINE__);
        iCallService("vStopKernelThreads", 0);
        iBugOut(0, "[%s] [%d]", __FILE__, __LINE__);
    }
    iCallService("vCloseLink", 0);
    iCallService("vStartKernelThreads", 0);
}

int iSystemCommandScreen(T_Shuttle& nav) {
    switch (nav.iNextCode) {
    case SCREEN_AUTO_LOGIN:
        iBugOut(0, "自動登錄");
        vConnectToServer(nav);
        return nav.iNextCode;
    case SCREEN_LOGIN:
        if (!iCallService("bLoginDialog", 0)) return SCREEN_START;
        vRestartKernelLink();
        iCallService("vSetSessionState", 0, 0);
        iCallService("vSetSessionFlag", 0, 6);
        vConnectToServer(nav);
        return nav.iNextCode;
    case SCREEN_EXIT: return iExitScreen(nav);
    case SCREEN_HISTORY_DOWNLOAD: return iHistoryDownload(nav);
    case SCREEN_LAYOUT_RELOAD:
        g_tCycle.byLayoutReload = true;
        g_tCycle.iRestartedScreens = 0;
        g_tCycle.byLeaveScreenLoops = true;
        return SCREEN_LEAVE_ALL;
    default: return SCREEN_START;
    }
}

namespace {
constexpr int kRunningSlots = 16;
std::atomic<int> g_aiRunning[kRunningSlots];
std::atomic<int> g_aiOnTop[kRunningSlots];
void vSetRunning(int iScreenIndex, int iCode) {
    if (iScreenIndex >= 0 && iScreenIndex < kRunningSlots) g_aiRunning[iScreenIndex].store(iCode);
}
}  // namespace

int iRunningScreenCode(int iScreenIndex) {
    if (iScreenIndex < 0 || iScreenIndex >= kRunningSlots) return 0;
    if (const int t = g_aiOnTop[iScreenIndex].load()) return t;
    const int i = g_aiRunning[iScreenIndex].load();
    return i ? i : SCREEN_START;
}

C_ScreenOnTop::C_ScreenOnTop(int iCode) : m_iIndex(iScreen()), m_iBefore(0) {
    if (m_iIndex < 0 || m_iIndex >= kRunningSlots) return;
    m_iBefore = g_aiOnTop[m_iIndex].exchange(iCode);
}

C_ScreenOnTop::~C_ScreenOnTop() {
    if (m_iIndex >= 0 && m_iIndex < kRunningSlots) g_aiOnTop[m_iIndex].store(m_iBefore);
}

void vDispatchScreen(T_Shuttle& nav) {
    while (nav.iNextCode >= SCREEN_FEATURE_FIRST && nav.iNextCode <= SCREEN_FEATURE_LAST) {
        const int iCode = nav.iNextCode;
        const int iScreenIndex = iScreen();
        vService("vRememberScreen", &nav, iScreenIndex);
        vHabitRecord(iCode, "Enter");
        if (bIsNetServer() && iCallService("bLinkUp", 0)) iBugOut(0, "註冊  權證[%s] [%d]", "Util\\STK_INFO", 27);
        vSetRunning(iScreenIndex, iCode);
        nav.iNextCode = iOwnerOf(iCode, nav);
        vSetRunning(iScreenIndex, 0);
        nav.byAfterScreenMark = 0;
        vService("vSaveFrom", &nav, iScreenIndex);
        vHabitRecord(nav.iNextCode, "Leave");
        // Entries that end the program leave the dispatcher at once.
        if (g_bExitAll || g_tCycle.byLeaveScreenLoops) break;
    }
}

bool bMainMenu(T_Shuttle& nav) {
    const bool bScreen0 = iScreen() == 0;
    nav.byMenuMark = 1;
    if (bScreen0 && g_bAutoTeleDue) {
        nav.iNextCode = SCREEN_HISTORY_DOWNLOAD;
        return true;
    }
    if (bAutoConnectDue()) {
        iCallService("vCloseLink", 0);
        nav.iNextCode = SCREEN_AUTO_LOGIN;
        return true;
    }
    const int iMode = (!bScreen0 || bIsNetClient()) ? 2 : 1;
    const int k = iMenuKey("iMainFunctionMenu", nav, iMode);
    if (bNameTablesNeeded(k) && g_tCycle.byNameTablesMissing) {
        vShowBox(kNameTablesBad, 5000);
        return true;
    }
    auto vAsked = [&](int iCode) {
        if (iCallService("bAskContinueDuringConversion", 1)) nav.iNextCode = iCode;
    };
    auto vChart = [&](int iCode) {
        nav.iListType = 1;
        nav.iMarketIndex = 0;
        nav.byChartMark = 1;
        nav.iNextCode = iCode;
    };
    switch (k) {
    case KEY_ESC:
    case KEY_CLOSING:
    case KEY_MENU_CANCEL:
        if (!g_tConfig.bUsedDeal) nav.iNextCode = SCREEN_EXIT;
        break;
    case '0': nav.iNextCode = SCREEN_MAIN_FUNCTION_MENU; break;
    case '1':
        vConnectVia(false);
        nav.iNextCode = SCREEN_AUTO_LOGIN;
        break;
    case '2': nav.iNextCode = SCREEN_LOGIN; break;
    case '3':
        vConnectVia(true);
        nav.iNextCode = SCREEN_AUTO_LOGIN;
        break;
    case 'A': nav.iNextCode = iMenuKey("iFunctionSubmenu", nav); break;
    case 'B': vAsked(SCREEN_BROKER_MENU); break;
    case 'C': vAsked(SCREEN_FOREIGN_INVESTOR_TABLE); break;
    case 'D': vAsked(SCREEN_DEPOSITORY_HOLDINGS_TABLE); break;
    case 'E': vAsked(SCREEN_FUNDAMENTALS); break;
    case 'F':
        vService("vShowBulletinList", &nav);
        vService("vShowStartScreen", &nav);
        break;
    case 'G': nav.iNextCode = SCREEN_LAYOUT_SCENARIO; break;
    case 'H':
        // Requested: the schedule's entries whose time has come count as run.
        if (g_tConfig.bAutoTeleSwitch) vService("vMarkDownloadEntriesRequested", &nav);
        nav.iNextCode = SCREEN_HISTORY_DOWNLOAD;
        break;
    case 'J': vAsked(SCREEN_STATISTICS_MENU); break;
    case 'M': vAsked(SCREEN_BROKER_INSTITUTIONAL_MENU); break;
    case 'O': vAsked(SCREEN_MARGIN_TRADING_TABLE); break;
    case 'Q': nav.iNextCode = SCREEN_EXIT; break;
    case 'S': nav.iNextCode = SCREEN_SETTINGS; break;
    case 'T':
    case KEY_F12:
        if (bTradeScreenOn(SCREEN_TRADE_REPORT)) nav.iNextCode = SCREEN_TRADE_REPORT;
        break;
    case KEY_F3:
    case KEY_F4: nav.iNextCode = SCREEN_QUOTE_MAIN; break;
    case KEY_F8: vChart(SCREEN_DAY_CHART); break;
    case KEY_F9: vChart(SCREEN_MINUTE_CHART); break;
    case KEY_CTRL | KEY_F6: vChart(SCREEN_MULTI_CHART); break;
    case KEY_CTRL | KEY_F11: nav.iNextCode = SCREEN_STOCK_COMBINED_INFO_2; break;
    case KEY_CTRL | KEY_F12:
        if (bTradeScreenOn(SCREEN_TRADE_REPORT_CASH)) nav.iNextCode = SCREEN_TRADE_REPORT_CASH;
        break;
    case KEY_ALT | KEY_F12:
        if (bTradeScreenOn(SCREEN_TRADE_REPORT_HOLDINGS)) nav.iNextCode = SCREEN_TRADE_REPORT_HOLDINGS;
        break;
    case KEY_REDRAW: nav.iNextCode = SCREEN_START; break;
    default: break;
    }
    return true;
}

bool bCheckRelogin(T_Shuttle& nav) {
    if (iScreen() != 0) return true;
    if (g_tCycle.wRestartRequested.exchange(0)) {
        iCallService("vSetSessionState", 0, 4);
        iCallService("vSetSessionFlag", 0, 6);
        iCallService("vSendNamedCommand", 0, 0, "RE_LOGIN");
        iCallService("vSetConnectMode", 0, 0, "RealTime");
        iCallService("bWaitingForLogin", 0);
        if (g_tLoopFlags.bNewDownloadRequested) {
            g_tCycle.wRestartRequested = 1;
            return false;
        }
        nav.iNextCode = SCREEN_AUTO_LOGIN;
    }
    if (g_tLoopFlags.iPendingDownload == SCREEN_HISTORY_DOWNLOAD || g_tSwitches.bTransFile)
        nav.iNextCode = SCREEN_HISTORY_DOWNLOAD;
    return true;
}

int iScreenLoop() {
    int iStep = 0;
    int iScreenIndex = -1;
    T_Shuttle nav;
    vHabitRecord(kHabitSysStart, "SYS_START");
    auto vEnd = [&] {
        vHabitRecord(kHabitSysEnd, "SYS_END");
        if (g_pHabitRecorder) g_pHabitRecorder->vFlushOnce();
    };
    try {
        iStep = 1;
        if (!iCallService("bInitNavigator", 1)) {
            vService("vDestroyNavigator", &nav);
            return -1;
        }
        nav.iListType = 1;
        vService("vRestoreScreenFontSettings", &nav);
        iStep = 2;
        iScreenIndex = iScreen();
        if (g_tCycle.byLayoutReload) {
            ++g_tCycle.iRestartedScreens;
            if (iScreenIndex == 0) vService("vResetBrowserTaskState", &nav);
        }
        iStep = 3;
        vService("vRestoreScreenTask", &nav, iScreenIndex);
        if (iScreenIndex == 0 && !g_tCycle.byLayoutReload && !g_bDownloadRequested) nav.iNextCode = SCREEN_START;
        iStep = 4;
        vService("vLoadNavigatorLists", &nav);
        vService("vNormaliseQuoteScreenSettings", &nav, iScreenIndex);
        if (iScreenIndex == 0) {
            vService("vOpenRealtimeMessageListener", &nav);
            vService("vAlarmStockStart", &nav);
        }
        if (g_tCycle.byLayoutReload && g_tCycle.iRestartedScreens >= std::max(1, g_tStartup.iScreenCount)) {
            g_tCycle.byLayoutReload = false;
            g_tCycle.iRestartedScreens = 0;
        }
        bool bGoOn = true;
        while (bGoOn && !g_tCycle.byLeaveScreenLoops) {
            iStep = 5;
            if (iScreenIndex == 0 && g_bDownloadRequested) g_tCycle.wRestartRequested = 1;
            bGoOn = bCheckRelogin(nav);
            if (g_tLoopFlags.bNewDownloadRequested && !g_bTeleConverting) {
                g_tCycle.wRestartRequested = 1;
                break;
            }
            if (!bGoOn || g_bExitAll) break;
            if (g_bDownloadRequested && iScreenIndex == 0) g_bDownloadRequested = false;
            iStep = 6;
            if (nav.iNextCode == SCREEN_START) {
                vService("vShowStartScreen", &nav);
                nav.iNextCode = SCREEN_MAIN_MENU;
            } else if (nav.iNextCode == SCREEN_MAIN_MENU) {
                bGoOn = bMainMenu(nav);
            } else {
                vDispatchScreen(nav);
                // A code outside every range (an entry's slip) shows the start screen.
                if (nav.iNextCode != SCREEN_MAIN_MENU && (nav.iNextCode < SCREEN_FEATURE_FIRST || nav.iNextCode > SCREEN_FEATURE_LAST))
                    if (nav.iNextCode != SCREEN_LEAVE_ALL) nav.iNextCode = SCREEN_START;
            }
        }
        iStep = 7;
        vService("vFreeNavigator", &nav);
        vEnd();
        return 0;
    } catch (const std::exception&) {
        iBugOut(0, "catch %s %d (%d) %d %d", __FILE__, 1471, iScreenIndex, iStep, nav.iNextCode);
    } catch (...) {
        iBugOut(0, "catch %s %d (%d) %d %d", __FILE__, 1471, iScreenIndex, iStep, nav.iNextCode);
    }
    vEnd();
    return 1;
}
