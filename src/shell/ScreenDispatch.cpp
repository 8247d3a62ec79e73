#include "shell/ScreenDispatch.h"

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

// Key codes of the screen layer's key filter (base key + 256 x modifiers).
enum : int {
    K_ESC = 27,
    K_MENU_CANCEL = 64536,
    K_F3 = 146,
    K_F4 = 147,
    K_F6 = 149,
    K_F8 = 151,
    K_F9 = 152,
    K_F11 = 154,
    K_F12 = 155,
    K_CTRL = 512,
    K_ALT = 1024,
    K_CLOSING = 0xFC19,
    K_REDRAW = 65385,
};

const char* const kNameTablesBad = "股名表有誤，請先連線更新股名表";

// Codes whose owner is one entry that returns the next code.
struct T_Owner {
    int iLow, iHigh;
    const char* pszEntry;
    int iArg1, iArg2;
};

const T_Owner kOwners[] = {
    {142, 142, "iLeadingIndicators", 0, 0},
    {143, 143, "iMarketAnalysis", 0, 0},
    {144, 144, "iQuoteMain", 0, 0},
    {145, 145, "RT_Tick", 0, 0},
    {146, 146, "iPriceVolumeDetail", 0, 0},
    {147, 147, "iSectorTrend", 0, 0},
    {148, 148, "iMarketDetail", 0, 0},
    {149, 149, "iMarketOrderStatistics", 0, 0},
    {150, 150, "iWaveAnalysis", 0, 0},
    {152, 152, "iSectorMoneyFlow", 0, 0},
    {153, 153, "iInternationalIndexChart", 0, 0},
    {155, 155, "iRelatedWarrants", 0, 0},
    {157, 157, "iSectorQuotes", 0, 0},
    {158, 158, "iStripTicks", 0, 0},
    {159, 161, "iWarrantQuote", 3, 0},
    {162, 162, "iWarrantQuote", 32, 1},
    {163, 163, "iStockNews", 0, 0},
    {164, 164, "iHntQuoteBoard", 0, 0},
    {165, 165, "iBorrowingDetail", 0, 0},
    {172, 172, "iTekDayMain", 0, 0},
    {173, 173, "iTekMin5Main", 0, 0},
    {174, 174, "iMultiTekMain", 0, 0},
    {191, 191, "iMarginTradingTable", 0, 0},
    {231, 231, "iForeignInvestorTable", 0, 0},
    {251, 251, "iDepositoryHoldingsTable", 0, 0},
    {271, 271, "iFundamentalsTable", -1, 0},
    {272, 272, "iFundamentalsTable", 22, 0},
    {280, 281, "iStockCombinedInfo", 0, 0},
    {284, 284, "iFundamentalsTable", 17, 0},
    {285, 285, "iFundamentalsTable", 18, 0},
    {286, 286, "iFundamentalsTable", 19, 0},
    {287, 287, "iFundamentalsTable", 20, 0},
    {288, 288, "iFundamentalsTable", 21, 0},
    {289, 289, "iFundamentalsTable", 16, 0},
    {321, 321, "iSmartSelection1", 0, 0},
    {322, 322, "iSmartSelection2", 0, 0},
    {323, 323, "iUserChartIndicators", 0, 0},
    {324, 324, "iScreenedQuoteBoard", 0, 0},
    {325, 325, "iPriceVolumeAlertBoard", 0, 0},
    {326, 326, "iRobotSettings", 0, 0},
    {351, 370, "iPQScreenMain", 0, 0},
    {371, 375, "iTradeReportAccounts", 0, 0},
    {377, 377, "iTradeReportQuote", 0, 0},
    {421, 421, "iQuoteMain", 0, 0},
    {422, 422, "iEmergingTick", 0, 0},
    {423, 423, "iEmergingScreen", 0, 0},
    {431, 431, "iOptionQuotation", 0, 0},
    {432, 432, "iOptionTickList", 0, 0},
    {433, 433, "iOptionTickChart", 0, 0},
    {471, 471, "iInternationalQuoteBoard", 0, 0},
    {472, 472, "iIndexTickList", 0, 0},
    {473, 473, "iIntlFinanceTickBoard", 0, 0},
    {475, 475, "iAdvisorPicks", 0, 0},
    {476, 476, "iSpreadQuoteList", 0, 0},
    {477, 477, "iSpreadTickChart", 0, 0},
    {478, 478, "iSpreadTickList", 0, 0},
    {491, 491, "iInternationalQuoteList", 0, 0},
    {492, 492, "iInternationalIndexTick", 0, 0},
    {493, 493, "iInternationalIndexTickDetail", 0, 0},
    {542, 542, "iIndexTickScreen", 0, 0},
    {543, 543, "iTaiwanIndexTickList", 0, 0},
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
    return iCallService(c, K_ESC);
}

bool bIsEscape(int k) { return k == K_ESC || k == K_CLOSING || k == K_MENU_CANCEL; }


// The statistics menu of code 441.
int iStatisticsMenu(T_Shuttle& nav) {
    for (;;) {
        const int k = iMenuKey("iStatisticsMenu", nav, 441);
        if (bIsEscape(k)) return SCREEN_START;
        T_Owner o{441, 441, nullptr, 0, 0};
        switch (k) {
        case 'A': o.pszEntry = "iInstitutionalInvestorsTable"; return iRunOwner(o, nav, 441);
        case 'B': o.pszEntry = "iFuturesLargeTraderTable"; iRunOwner(o, nav, 441); return SCREEN_START;
        case 'C':
        case 'D':
            o.pszEntry = "iFuturesInstitutionalScreen";
            o.iArg1 = k == 'C' ? 0 : 1;
            iRunOwner(o, nav, 441);
            return SCREEN_START;
        case 'E':
        case 'F': vService("vSetQuoteScreenKind", &nav, k == 'E' ? 41 : 42); return SCREEN_QUOTE_MAIN;
        default: break;
        }
    }
}

int iBrokerInstitutionalMenu(T_Shuttle& nav) {
    for (;;) {
        const int k = iMenuKey("iBrokerInstitutionalMenu", nav, 461);
        if (bIsEscape(k)) return SCREEN_START;
        T_Owner o{461, 461, nullptr, 0, 0};
        if (k == 'A') o.pszEntry = "iBrokerInstitutionalTable";
        else if (k == 'B') o.pszEntry = "iShareholdingStructureTable";
        else continue;
        return iRunOwner(o, nav, 461);
    }
}

int iLayoutScenario(T_Shuttle& nav) {
    const int iChosen = iMenuKey("iMenuLayoutScenario", nav);
    if (iChosen >= 0 && iChosen != K_ESC && iCallService("bSwitchLayoutScenario", 0, iChosen)) {
        iBugOut(0, "要重新載入情境看盤了");
        iBugOut(0, "設定Shuttle狀態結束");
        return SCREEN_LAYOUT_RELOAD;
    }
    return SCREEN_START;
}

int iBrokerScreen(const char* pszEntry, T_Shuttle& nav, int iCode) {
    return iRunOwner(T_Owner{iCode, iCode, pszEntry, 0, 0}, nav, iCode);
}

// Codes 211-230: the broker menu, the market choice and the four broker
// rankings. A broker subsystem that registers the whole launcher owns it.
int iBrokerScreens(T_Shuttle& nav) {
    int iCode = nav.iNextCode;
    if (bHasEntry("vLaunchScreens211To230") || !bHasEntry("bLoadBrokerDateRange"))
        return iRunOwner(T_Owner{211, 230, "vLaunchScreens211To230", 0, 0}, nav, iCode);
    if (!iCallService("bLoadBrokerDateRange", 0) || !iCallService("bLoadFloatingShares", 0)) return SCREEN_START;
    bool bMenu = !(iCode >= 212 && iCode <= 217);
    for (;;) {
        while (bMenu) {
            const int k = iMenuKey("iMenuBroker", nav);
            if (k >= 'A' && k <= 'D') {
                iCode = 212 + (k - 'A');
                bMenu = false;
            } else if (k == 'E') {
                iCode = iCallService("iUserBrokerGroups", iCode);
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
        while (iCode >= 211 && iCode <= 230) {
            nav.aiSelect[0] = nav.aiSelect[1] = 0;
            nav.iMarketWord = -1;
            const int iChoice = iMenuKey("iMenuListedOtcWarrant", nav);
            if (bIsEscape(iChoice)) {
                bBack = true;
                break;
            }
            const bool bMarketListed = iChoice == 0 || iChoice == 1 || iChoice == 2 || iChoice == 5 || iChoice == 6;
            switch (iCode) {
            case 212: {
                static const int aiListType[] = {1, 2, 3, 0, 0, 9, 10};
                if (bMarketListed) nav.iListType = aiListType[iChoice];
                vService("vSetupBrokerNavigator", &nav, 0);
                iCode = iBrokerScreen("iSingleStockBrokerRanking", nav, 212);
                vService("vSetupBrokerNavigator", &nav, 1);
                break;
            }
            case 213: iCode = iBrokerScreen("iMainForceRanking", nav, 213); break;
            case 214:
                if (bMarketListed) {
                    nav.iMarketWord = 2457;
                    iCode = iBrokerScreen("iDealerRanking", nav, 214);
                } else {
                    vShowBox("無此資料!!", 0);
                    iCallService("iWaitKey", 0);
                }
                break;
            case 215: iCode = iBrokerScreen("iBrokerStockRanking", nav, 215); break;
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
    c.iCode = 283;
    c.pNav = &nav;
    int n = 0;
    while (iCallService(c, 0) && ++n < 1000) {
    }
    nav.iListPosition = iSaved > 48 ? 0 : iSaved;
    return SCREEN_START;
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
    if (nav.iNextCode == 283) nav.iNextCode = iStockDocPages(nav);
    else vLaunchOwner(nav);
}

void vLaunchScreens321To350(T_Shuttle& nav) {
    const int iCode = nav.iNextCode;
    if ((iCode >= 321 && iCode <= 322) || iCode == 326) {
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
    if (nav.iNextCode == 376) {
        vService("iShowTradeReportLogList", &nav);
        nav.iNextCode = iRunOwner(T_Owner{376, 376, "iTradeReportQuote", 0, 0}, nav, 376);
        return;
    }
    vLaunchOwner(nav);
}

void vLaunchScreens421To430(T_Shuttle& nav) { vLaunchOwner(nav); }
void vLaunchScreens431To440(T_Shuttle& nav) { vLaunchOwner(nav); }

void vLaunchScreens441To450(T_Shuttle& nav) {
    if (nav.iNextCode == 441) nav.iNextCode = iStatisticsMenu(nav);
    else vLaunchOwner(nav);
}

void vLaunchScreens461To470(T_Shuttle& nav) {
    if (nav.iNextCode == 461) nav.iNextCode = iBrokerInstitutionalMenu(nav);
    else vLaunchOwner(nav);
}

void vLaunchScreens471To474(T_Shuttle& nav) { vLaunchOwner(nav); }
void vLaunchScreens476To479(T_Shuttle& nav) { vLaunchOwner(nav); }
void vLaunchScreens491To500(T_Shuttle& nav) { vLaunchOwner(nav); }

void vLaunchScreens501To520(T_Shuttle& nav) {
    nav.iNextCode = nav.iNextCode == 501 ? iLayoutScenario(nav) : SCREEN_LAYOUT_RELOAD;
}

void vLaunchScreens541To550(T_Shuttle& nav) { vLaunchOwner(nav); }

namespace {

struct T_Launcher {
    int iLow, iHigh;
    void (*pfnLaunch)(T_Shuttle&);
};

const T_Launcher kLaunchers[] = {
    {121, 140, vLaunchScreens121To140}, {141, 170, vLaunchScreens141To170}, {211, 230, vLaunchScreens211To230},
    {271, 300, vLaunchScreens271To300}, {321, 350, vLaunchScreens321To350}, {371, 390, vLaunchScreens371To390},
    {421, 430, vLaunchScreens421To430}, {431, 440, vLaunchScreens431To440}, {441, 450, vLaunchScreens441To450},
    {461, 470, vLaunchScreens461To470}, {471, 474, vLaunchScreens471To474}, {476, 479, vLaunchScreens476To479},
    {491, 500, vLaunchScreens491To500}, {501, 520, vLaunchScreens501To520}, {541, 550, vLaunchScreens541To550},
};

int iOwnerOf(int iCode, T_Shuttle& nav) {
    if (iCode >= 111 && iCode <= 120) return iSystemCommandScreen(nav);
    for (const T_Launcher& l : kLaunchers) {
        if (iCode < l.iLow || iCode > l.iHigh) continue;
        nav.iNextCode = iCode;
        l.pfnLaunch(nav);
        return nav.iNextCode;
    }
    if (iCode == 480 || iCode == 521) {
        iMenuKey("iFunctionMenu", nav, iCode);
        return SCREEN_START;
    }
    if (const T_Owner* o = pOwner(iCode)) return iRunOwner(*o, nav, iCode);
    return SCREEN_START;
}

bool bNameTablesNeeded(int k) {
    switch (k) {
    case 'A': case 'B': case 'C': case 'D': case 'E': case 'G': case 'J': case 'M': case 'O': case 'T':
    case K_F12: case K_F3: case K_F4: case K_F8: case K_F9: case K_F6 + K_CTRL: case K_F12 + K_CTRL:
    case K_F12 + K_ALT:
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

bool bTradeScreenOn(int iCode) { return g_tConfig.bUsedDeal && iCallService("bTradeScreenEnabled", 1, iCode); }

int iExitScreen(T_Shuttle&) {
    if (iScreen() != 0) {
        iCallService("vMessageBoxF", 0, 36, "請至'主螢幕'選擇'離開本系統'");
        return SCREEN_START;
    }
    const int iAnswer = iCallService("bConfirmExit", 'N');
    if (iAnswer == 13) {
        iCallService("bSaveLayoutScenario", 0);
    } else if (iAnswer != 'Y') {
        if (iAnswer != 'N') iCallService("vPostKey", 0, K_ESC);
        return SCREEN_START;
    }
    if (g_bConversionRunning && !bIsNetClient()) {
        vShowBox("歷史資料轉檔中！請勿離開本系統！", 3000);
        return SCREEN_START;
    }
    if (iCallService("bRobotRunning", 0) && !bIsNetClient()) {
        vShowBox("選股機器人運作中！請勿離開本系統！", 3000);
        return iCallService("iConfirmText", 0, 0, "前往設定 選股機器人?") == 1 ? 326 : SCREEN_START;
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
    if (iScreen() == 0 && g_bDownloadDue && !bStarted) {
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

void vDispatchScreen(T_Shuttle& nav) {
    while (nav.iNextCode > 110 && nav.iNextCode < 551) {
        const int iCode = nav.iNextCode;
        const int iScreenIndex = iScreen();
        vService("vRememberScreen", &nav, iScreenIndex);
        vHabitRecord(iCode, "Enter");
        if (bIsNetServer() && iCallService("bLinkUp", 0)) iBugOut(0, "註冊  權證[%s] [%d]", "Util\\STK_INFO", 27);
        nav.iNextCode = iOwnerOf(iCode, nav);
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
    if (bScreen0 && g_bDownloadDue) {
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
    case K_ESC:
    case K_CLOSING:
    case K_MENU_CANCEL:
        if (!g_tConfig.bUsedDeal) nav.iNextCode = SCREEN_EXIT;
        break;
    case '0': nav.iNextCode = 521; break;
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
    case 'B': vAsked(211); break;
    case 'C': vAsked(231); break;
    case 'D': vAsked(251); break;
    case 'E': vAsked(271); break;
    case 'F':
        vService("vShowBulletinList", &nav);
        vService("vShowStartScreen", &nav);
        break;
    case 'G': nav.iNextCode = 501; break;
    case 'H':
        if (g_tConfig.bAutoTeleSwitch) vService("vMarkDownloadEntriesRequested", &nav);
        nav.iNextCode = SCREEN_HISTORY_DOWNLOAD;
        break;
    case 'J': vAsked(441); break;
    case 'M': vAsked(461); break;
    case 'O': vAsked(191); break;
    case 'Q': nav.iNextCode = SCREEN_EXIT; break;
    case 'S': nav.iNextCode = 121; break;
    case 'T':
    case K_F12:
        if (bTradeScreenOn(371)) nav.iNextCode = 371;
        break;
    case K_F3:
    case K_F4: nav.iNextCode = SCREEN_QUOTE_MAIN; break;
    case K_F8: vChart(172); break;
    case K_F9: vChart(173); break;
    case K_F6 + K_CTRL: vChart(174); break;
    case K_F11 + K_CTRL: nav.iNextCode = 281; break;
    case K_F12 + K_CTRL:
        if (bTradeScreenOn(372)) nav.iNextCode = 372;
        break;
    case K_F12 + K_ALT:
        if (bTradeScreenOn(373)) nav.iNextCode = 373;
        break;
    case K_REDRAW: nav.iNextCode = SCREEN_START; break;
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
            if (g_tLoopFlags.bNewDownloadRequested && !g_bConversionRunning) {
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
                if (nav.iNextCode != SCREEN_MAIN_MENU && (nav.iNextCode <= 110 || nav.iNextCode >= 551))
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
