// Program entry: the data root, the user-habit record, then start-up and the
// application cycles of the shell over the services the program has.
#include "app/NewsWiring.h"
#include "app/ScreenedBoardWiring.h"
#include "app/AlarmMaintenanceWiring.h"
#include "app/AlarmSessionWiring.h"
#include "app/AlarmSetupWiring.h"
#include "app/TrackingWiring.h"
#include "app/AlarmWiring.h"
#include "app/DownloadWiring.h"
#include "app/SettingsWiring.h"
#include "app/LendingStoreWiring.h"
#include "app/PriceVolumeHistory.h"
#include "app/DisplayServices.h"
#include "app/FundamentalsWiring.h"
#include "app/ChartScreenWiring.h"
#include "broker/BrokerScreens.h"
#include "app/ConfigCopies.h"
#include "app/KernelQuoteSources.h"
#include "app/KeyinServices.h"
#include "app/MenuEntries.h"
#include "app/ProgramSystem.h"
#include "app/QuoteSystem.h"
#include "app/ScreenLayerServices.h"
#include "app/ScreenLoopEntries.h"
#include "app/SessionEntries.h"
#include "app/StockInfoPageServices.h"
#include "app/StockPageServices.h"
#include "app/TaskStateWiring.h"
#include "app/TdQuoMixingWiring.h"
#include "app/FormulaConversionWiring.h"
#include "app/FormulaSelectorWiring.h"
#include "app/RecommendSet.h"
#include "fundamentals/BasTableEntry.h"
#include "fundamentals/BasicSql.h"
#include "fundamentals/StockCapitalTable.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/indicators/NewHighLowChart.h"
#include "decode/LegacyPackets.h"
#include "download/TeleServices.h"
#include "display/ShellBoxEntries.h"
#include "feed/PacketDistributer.h"
#include "feed/QuoteSession.h"
#include "feed/ServerEvents.h"
#include "foundation/IniFile.h"
#include "foundation/BugOut.h"
#include "foundation/ChannelManager.h"
#include "foundation/HabitRecorder.h"
#include "foundation/ProgramFolders.h"
#include "frame/MissingFrameServices.h"
#include "frame/SdlBeeper.h"
#include "history/DeleteUselessHistory.h"
#include "history/RingFile.h"
#include "screens/overview/AbroadIndex.h"
#include "screens/overview/IndexesBoard.h"
#include "screens/overview/QuoInternationalScreen.h"
#include "gui/ChooseOneStockDialog.h"
#include "lists/HistoryDateRange.h"
#include "lists/MultiListNames.h"
#include "news/NewsScreens.h"
#include "tradereport/TradeReportScreens.h"
#include "tradereport/TradeReportSystem.h"
#include "news/StockNewsImport.h"
#include "lists/StockChooser.h"
#include "lists/StockLedger.h"
#include "platform/Big5.h"
#include "platform/FreeHeap.h"
#include "screening/FS2Screen.h"
#include "screens/overview/SectorTrendScreen.h"
#include "screens/overview/WaveScreen.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/QuotePortfolio.h"
#include "screens/quote/AdvisorPicks.h"
#include "screens/quote/HNTQuoManager.h"
#include "alarm/PriceVolumeBoard.h"
#include "screens/sector/ClassQuoScreen.h"
#include "screens/fundamentals/HomePage.h"
#include "screens/statistics/PQScreen.h"
#include "screens/statistics/TableJP.h"
#include "kernel/UpdateCounters.h"
#include "screens/quote/NewTradeRegistry.h"
#include "screens/quote/QuoteBigTrade.h"
#include "display/ScreenManager.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/analysis/MarketAnalysisScreen.h"
#include "screens/analysis/OrderStatScreen.h"
#include "screens/analysis/SectorMoneyFlowScreen.h"
#include "screens/tick/StockInfoPanel.h"
#include "screens/tick/StockTickScreen.h"
#include "screens/derivatives/OptionProductPicker.h"
#include "screens/derivatives/QuotationManagerOption.h"
#include "screens/derivatives/OptionTickChart.h"
#include "screens/indextick/EmergingTickDetail.h"
#include "screens/indextick/IndexTickDetail.h"
#include "screens/indextick/EmergingTickScreen.h"
#include "screens/indextick/IndexTickScreen.h"
#include "screens/indextick/TickListScreen.h"
#include "screens/indextick/OptionTickList.h"
#include "screens/indextick/IntlFinanceTickBoard.h"
#include "screens/tick/StripTickScreen.h"
#include "screens/derivatives/SUBSMixQuoEntry.h"
#include "screens/derivatives/SUBSQuoScreen.h"
#include "screens/derivatives/SpreadQuoteScreen.h"
#include "screens/derivatives/SpreadTickScreen.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/QuoteBlockCommands.h"
#include "platform/WinPath.h"
#include "shell/ConfigSettings.h"
#include "shell/DataFeedBlock.h"
#include "shell/CycleServices.h"
#include "shell/ExitCheck.h"
#include "shell/MissingServices.h"
#include "screening/FsSmartScreen.h"
#include "screening/RobotKernel.h"
#include "screening/RobotScreen.h"
#include "shell/ProcessObjects.h"
#include "shell/ShellServices.h"
#include "shell/StartUp.h"
#include "lists/SelfGroupSetScreen.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class C_ProgramRobotPairs : public N_Quote::I_RobotResultPairs {
public:
    bool bHasPair(int32_t iScreen, int32_t iGroup) override {
        return N_FastSrchRobot::bRobotUpdatedListHas(iScreen, iGroup);
    }
};

// The first screen's background kernels: the ledger's price reminders, the
// alarm kernel's message routine and the screening robot's command poll.
class C_ProgramBackgroundKernels : public I_BackgroundKernels {
public:
    explicit C_ProgramBackgroundKernels(I_BackgroundKernels& rStandIn) : m_rStandIn(rStandIn) {}
    bool bAccountsLoaded() override { return pGetStockLedger() != nullptr; }
    void vAccountsStep() override {
        if (C_StockLedger* p = pGetStockLedger()) p->bLedgerReminderStep();
    }
    // The settings are saved anew and the save restarts the kernel, which
    // reads them; settings kept as they were need no restart.
    void vRefreshAlarmSettings(const char* pszText) override { vProgramRefreshAlarmSettings(pszText); }
    void vAlarmRoutine() override { vProgramAlarmRoutine(); }
    void vRobotRoutine() override { N_FastSrchRobot::pGetRobotKernel()->vRoutine(); }

private:
    I_BackgroundKernels& m_rStandIn;
};

// A data root without SCREEN\ has no fonts, and no cycle starts without
// them: the first run puts in the font files this build generated.
void vInstallBuildFonts() {
#ifdef TQ_FONT_DIR
    if (N_Platform::bIsFolder("SCREEN\\")) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(TQ_FONT_DIR, ec)) return;
    const std::filesystem::path target(N_Platform::sNativePath("SCREEN"));
    std::filesystem::create_directories(target, ec);
    int iCopied = 0;
    for (const auto& e : std::filesystem::directory_iterator(TQ_FONT_DIR, ec)) {
        if (!e.is_regular_file(ec)) continue;
        if (std::filesystem::copy_file(e.path(), target / e.path().filename(), std::filesystem::copy_options::skip_existing, ec)) ++iCopied;
    }
    iBugOut(0, "[程式初始化] SCREEN: %d font files from %s", iCopied, TQ_FONT_DIR);
#endif
}

// The program's own data files (progdata/, such as HELP\SET.HLP), each
// copied into the data root where it is missing; a file there is kept.
void vInstallProgramData() {
#ifdef TQ_PROGDATA_DIR
    std::error_code ec;
    const std::filesystem::path source(TQ_PROGDATA_DIR);
    if (!std::filesystem::is_directory(source, ec)) return;
    int iCopied = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(source, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::filesystem::path rel = std::filesystem::relative(e.path(), source, ec);
        if (ec) continue;
        std::string sWin = rel.generic_string();
        for (char& c : sWin)
            if (c == '/') c = '\\';
        const std::filesystem::path target(N_Platform::sNativePath(sWin));
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (std::filesystem::copy_file(e.path(), target, std::filesystem::copy_options::skip_existing, ec)) ++iCopied;
    }
    if (iCopied) iBugOut(0, "[程式初始化] %d program data files from %s", iCopied, TQ_PROGDATA_DIR);
#endif
}

// SIGTERM and SIGINT end the screens the cooperative way, so that the cycle
// tears down and saves as on any other end.
// The end request outlives the cycle: a cycle that restarts (a pushed name
// table, a layout reload) clears the exit flag and would forget the signal.
void vOnSignal(int) {
    g_bEndRequested = true;
    g_bExitAll = true;
}
// SIGUSR1 traces how many blocks each channel's listener holds unread (a
// listener nobody reads grows without bound).
void vOnLoadsSignal(int) { N_System::N_Channel::vAskListenerLoads(); }

void vUsage() {
    std::printf("usage: twquote [--data FOLDER] [--display window|headless] [--headless]\n"
                "               [--monitors WxH[,WxH...]] [--bpp 8|15|16|24|32] [--frame-dump FOLDER]\n"
                "               [--keys NAME,NAME,...] [--screen-check] [switches...]\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Before the first large block, so that no arena keeps a raised bound.
    N_Platform::vFixHeapBounds();
    T_EntryArgs tArgs;
    tArgs.sProgramPath = argc > 0 ? argv[0] : "twquote";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            N_Platform::vSetDataRoot(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            vUsage();
            return 0;
        } else {
            tArgs.vSwitches.emplace_back(argv[i]);
        }
    }
    iBugOut(0, "[程式初始化] data root %s", N_Platform::sDataRoot().c_str());
    // The grid takes its CONFIG.DAT values from every read of the file.
    vInstallConfigCopies();
    // The automatic download times are rebuilt by the reads of CONFIG.DAT.
    vInstallDownloadWiring();
    // The server's maintenance commands and the new-version download.
    vInstallSettingsWiring();
    // The chip analysis reads the institutional tables of the recommended-stock file.
    vInstallRecommendSet();
    // The expert picks and the chip analysis read HIS\BASIC\BASIC.DB.
    vInstallFundamentalsDatabase();
    // The chip analysis, the lending charts and the clean-up read HIS\OOW\OIBro.DB.
    vInstallLendingStores();
    // The process-wide objects, in their one order, before anything else.
    vAddShellProcessObjects(rProcessObjects());
    rProcessObjects().vAdd(
        "quote-server session",
        [] {
            // The packet channels with the CONFIG.DAT switches, before any kernel.
            vOpenPacketDistribution(T_DistributeSettings::oRead(C_IniFile("CONFIG.DAT")));
            vInstallSessionProgramHooks();
            vInstallQuoteSession();
        },
        [] {
            vRemoveQuoteSession();
            vRemoveNewsKernel();
            vClosePacketDistribution();
        });
    rProcessObjects().vBuildAll();
    vInstallBuildFonts();
    vInstallProgramData();

    // The screen layer and the configuration are real; services whose
    // subsystems are not in the program yet are stand-ins that trace their
    // absence here, each to be replaced by the real one.
    C_DisplayServices tDisplay(tArgs.vSwitches);
    C_ConfigSettings tSettings;
    C_QuoteSessionLink tSession;
    C_QuoteSystem tSystem;
    vSetShellServices(T_ShellServices{&tSettings, &tDisplay, &tDisplay, &tSession, &tSystem});
    C_ScreenLayerServices tScreenLayer;
    // Outside programs (request ring, DDE) read quotes through the kernels.
    C_KernelQuoteSources tQuoteSources;
    // The single-stock information page's frame, name-table rows and screen height.
    C_StockInfoPageServices tPageServices;
    // The stock-page helpers (self-select lists, price-volume check, pages)
    // over each screen thread's navigator.
    C_StockPageServices tStockPages;
    // The portfolio dialogs read the ten self-select list names ("MutiUser.txt").
    C_MultiUserNames tMultiUserNames;
    N_DialogBoxes::vSetMultiUserNames(&tMultiUserNames);
    // Outside programs see the station as soon as the station file is read.
    vSetStationFileReadHook(&vWriteDataFeedInfo);
    // The screen loop reaches the boxes, the key reads and the session by
    // name; every owner is registered before a screen thread starts.
    vRegisterDisplayEntries();
    vRegisterMenuEntries();
    // Each screen reopens where it was; task files keep still during a layout switch.
    vRegisterTaskStateEntries();
    vInstallTaskFileWriteGate();
    // Each screen thread's navigator and its quote-screen settings record.
    vRegisterScreenLoopEntries();
    // The sound device opens on the main thread; beeps keep their time without one.
    N_Frame::bInstallSdlBeeper();
    N_TradeReport::vInstallTradeReportNotices();
    // The tracking systems' popup window and pop-up manager.
    vInstallTracking();
    N_Frame::vTraceMissingFrameServices();
    // The potential-stock views ask which groups the screening robot wrote.
    static C_ProgramRobotPairs s_tRobotPairs;
    N_Quote::vSetRobotResultPairs(&s_tRobotPairs);
    N_Quote::vTraceMissingRobotPairs();
    vTraceStockCapitalTable();
    // The price-volume history files: their date range in the date dialogs.
    C_PriceVolumeHistoryWiring tPriceVolumeHistory;
    // The broker-branch screens and the charts' broker statistics.
    N_BRKBRK::vRegisterBrokerScreens();
    // Screen 172, the day chart (F8), and the chart classes it shows; the
    // boxes of ids no library serves say so.
    vRegisterChartScreens();
    // Screens 351-370, the price-volume table (Ctrl+F5 on a stock).
    vRegisterStatisticsScreens();
    // Codes 271 and 285-289: the fundamentals function menu and the five all-stock tables.
    N_TableBAS::vRegisterFundamentalsTables();
    // Screen 321, the smart selection (A, A on the main function menu).
    vRegisterSmartSelectionScreens();
    // The screening robot's state for the dispatcher and its list for the market clearing.
    N_FastSrchRobot::vRegisterRobotEntries();
    // Screen 283, the fundamentals home page (F11 on a stock).
    vRegisterFundamentalsHomePage();
    // Screen 272, the financial screening, and the quote kind of H in the fundamentals menu.
    vRegisterFundamentalsWiring();
    // The three institutional investors table's ratios: the fundamentals' share-capital table.
    vSetJpCapitalLookup(&N_Fundamentals::iGetStockCapital);
    vTraceUnservedChartIds();
    vTraceHlyReaderAbsence();
    // The one-stock chooser lists the name table; the date ranges of stores not built yet are traced.
    N_GUI::vSetChooseStockSource(&rNameTableStockSource());
    vTraceHistoryRangeAbsences();
    vInstallAlarmConditions();
    vInstallAlarmSettingsSessions();
    vInstallAlarmMaintenance();
    vInstallAlarmSetup();
    // The history download's per-stock news days (".BNS") go into the stocks' news stores.
    vInstallStockNewsConversion();
    // The history download's converters and sessions not in the program yet.
    vTraceTeleStandIns();
    vRegisterSessionEntries(tSession, tSystem, true);
    vRegisterQuoteMainScreen();
    N_HNT_QUO::vRegisterHNTQuoScreen();
    // Screen 325, the price-volume alert board (Shift+F6 on screen 144).
    N_ALARMPV_QUO::vRegisterPriceVolumeBoard();
    // Screen 475, the advisor picks page (Alt+N on screen 144).
    N_AdvisorPicks::vRegisterAdvisorPicksScreen();
    N_RealtimeNews::vRegisterNewsScreens();
    // Code 376 and key D: the trade reports' real-time message list.
    N_TradeReport::vRegisterTradeReportScreens();
    vInstallTdQuoMixingServices();
    // Screen 322: the second-generation smart selection.
    vRegisterSmartSelection2Screen();
    // Screen 326: the screening robot's items (ESC, A, I; I on 321 and 322).
    vRegisterRobotScreen();
    N_ClassQuo::vRegisterClassQuoScreen();
    // Screen 145: the tick screen entry and the stock tick screen.
    vRegisterTickScreens();
    // Screens 542 and 492: the index tick charts (145 routes kind 95 to 542).
    vRegisterIndexTickScreens();
    // Screens 543 and 493: the index tick lists (SPACE on 542 and 492).
    vRegisterIndexTickDetailScreens();
    // Screen 422: the emerging-stock tick screen (145 routes kind 112 here).
    vRegisterEmergingTickScreen();
    // Screen 423: the emerging-stock tick detail (SPACE or ENTER on 422).
    vRegisterEmergingTickDetailScreen();
    N_Analysis::vRegisterLeadIndicatorScreen();
    // Screen 143: market analysis (F2 on the market trend screen).
    N_Analysis::vRegisterMarketAnalysisScreen();
    // Screen 149: market order statistics.
    N_Analysis::vRegisterMarketOrderStatScreen();
    // Screen 152: the sector money flow.
    N_Analysis::vRegisterSectorMoneyFlowScreen();
    // Screen 150: the wave analysis chart (F7).
    N_Overview::vRegisterWaveAnalysisScreen();
    // Screen 147: the sector index trends (F5).
    N_Overview::vRegisterSectorTrendScreen();
    // Screen 431: the option quotation screen; Alt+L of the quote screens
    // runs its product picker.
    vRegisterOptionQuotationScreen();
    N_Quote::vSetOptionSeriesPicker(&bPickOptionProduct);
    // Screen 433: the option tick chart, ENTER (or ',' and '.') on a strike of 431.
    vRegisterOptionTickChartScreen();
    // Screen 155: the related warrants, ENTER on "==相關權證==" of the stock
    // information list (Z on 144).
    N_SUBSQuo::vRegisterRelatedWarrantsScreen();
    // Codes 159-161 show the warrant quote (type 3) on 144; 162 is traced.
    N_SUBS_MixQuo::vRegisterWarrantMixQuoteScreen();
    // Screen 476: the spread quote list, Ctrl+F9 of the quote main screen.
    N_SpreadQuote::vRegisterSpreadQuoteScreen();
    // Screen 477: the spread tick chart, ENTER on a row of 476.
    vRegisterSpreadTickScreen();
    // Screen 478: the spread tick list, SPACE on 477.
    vRegisterSpreadTickListScreen();
    // Screen 472: the index tick list (ENTER/SPACE on the board 473).
    vRegisterIndexTickListScreen();
    // Screen 432: the option tick list (ENTER/SPACE on the option tick chart 433).
    vRegisterOptionTickListScreen();
    // Screen 158: the strip tick screen (ENTER/TAB on the index tick list 472).
    vRegisterStripTickScreen();
    // Screen 473: the international-finance tick board (its way in is the board 471).
    vRegisterIntlFinanceTickBoard();
    // 'Z' on the quote screens opens the stock information list of 145.
    N_Quote::vSetStockInfoPanel(&vDrawStockInfoPanel);
    // The tracking system's own-list editor (USERPOP2.DAT); registered after
    // the screens so a popup-alarm history screen, once there, keeps S_F7.
    N_StockBlocks::vRegisterPop2ListEditors();
    // Screen 324, the screened-stock board.
    vInstallScreenedBoard();
    // Typed codes resolve over the name tables and the kernels.
    vInstallKeyinServices();
    // The newly-traded-stock store: its conditions and first ring are read
    // at each construction and written at teardown.
    vAddCycleHook(E_CycleHook::CONSTRUCT_END, [] { bStartNewTrade(std::max(1, g_nScreenCount)); });
    vAddCycleHook(E_CycleHook::TEARDOWN_BEGIN, [] { vEndNewTrade(); });
    // The first-generation formulas converted into formula sets (what changed since the last start).
    vInstallFormulaConversion();
    // The indicator editors choose formulas in the formula selector.
    vInstallFormulaSelector();
    vSetNewTradeChangeSource(&bTakeNewTradeChange);
    // The big-trade list's lower third shows the order-size panel of the market index.
    N_Quote::vSetOrderSizePanelMaker(&N_Quote::pMakeCommodityOrderSizePanel);
    // Its reminders: the legacy handler queues each changed commodity, the
    // first screen's background step shows what reached its prices.
    vSetLegacyCommodityNotice(&vPollLegacyCommodityNotice);
    static C_ProgramBackgroundKernels tBackground(rBackgroundKernels());
    vSetBackgroundKernels(&tBackground);
    N_Quote::vSetQuoteBlockKeys(&N_Quote::rQuoteBlockCommands());
    // Screen 153: the international indices, Alt+F7.
    N_Overview::vRegisterAbroadIndexScreen();
    // Screen 471: the international-finance board, C_F8 on 144.
    N_Overview::vRegisterIndexesBoardScreen();
    // Screen 491: the international quote list, Ctrl+F10 on 144.
    N_QuoInternational::vRegisterQuoInternationalScreen();

    std::signal(SIGINT, vOnSignal);
    std::signal(SIGTERM, vOnSignal);
    std::signal(SIGUSR1, vOnLoadsSignal);
    auto pHabit = pCreateHabitRecorder();
    const int iCode = WinMain(tArgs);
    pHabit.reset();
    vSetStationFileReadHook(nullptr);
    rProcessObjects().vReleaseAll();
    if (iCode != kExitNormal)
        std::fprintf(stderr, "twquote: ended with code %d (see the trace)\n", iCode);
    return iCode;
}
