#include "app/ProgramParts.h"

#include "app/Subsystems.h"
#include "app/NewsWiring.h"
#include "app/ScreenedBoardWiring.h"
#include "app/KeyinServices.h"
#include "broker/BrokerScreens.h"
#include "download/TeleServices.h"
#include "feed/PacketDistributer.h"
#include "feed/QuoteSession.h"
#include "feed/ServerEvents.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramFolders.h"
#include "frame/MissingFrameServices.h"
#include "frame/SdlBeeper.h"
#include "lists/ListsSubsystem.h"
#include "news/NewsSubsystem.h"
#include "screens/analysis/AnalysisSubsystem.h"
#include "screens/derivatives/DerivativesSubsystem.h"
#include "screens/indextick/IndexTickSubsystem.h"
#include "screens/overview/OverviewSubsystem.h"
#include "screens/quote/QuoteSubsystem.h"
#include "screens/sector/ClassQuoScreen.h"
#include "screens/tick/TickSubsystem.h"
#include "screens/statistics/PQScreen.h"
#include "screening/ScreeningSubsystem.h"
#include "shell/DataFeedBlock.h"
#include "shell/ProcessObjects.h"
#include "shell/ShellServices.h"

void vBuildProgramProcessObjects() {
    // The hooks and stores the first reads of the data root need.
    vInstallStartupReads();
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
}

C_ProgramParts::C_ProgramParts(std::vector<std::string>& vSwitches) : m_tDisplay(vSwitches) {
    // The screen layer and the configuration are real; services whose
    // subsystems are not in the program yet are stand-ins that trace their
    // absence here, each to be replaced by the real one.
    vSetShellServices(T_ShellServices{&m_tSettings, &m_tDisplay, &m_tDisplay, &m_tSession, &m_tSystem});
    m_pScreenLayer = std::make_unique<C_ScreenLayerServices>();
    // Outside programs (request ring, DDE) read quotes through the kernels.
    m_pQuoteSources = std::make_unique<C_KernelQuoteSources>();
    // The single-stock information page's frame, name-table rows and screen height.
    m_pPageServices = std::make_unique<C_StockInfoPageServices>();
    // The stock-page helpers (self-select lists, price-volume check, pages)
    // over each screen thread's navigator.
    m_pStockPages = std::make_unique<C_StockPageServices>();
    // The portfolio dialogs read the ten self-select list names ("MutiUser.txt").
    N_DialogBoxes::vSetMultiUserNames(&m_tMultiUserNames);
    // Outside programs see the station as soon as the station file is read.
    vSetStationFileReadHook(&vWriteDataFeedInfo);
    vRegisterShellEntries();
    // The sound device opens on the main thread; beeps keep their time without one.
    N_Frame::bInstallSdlBeeper();
    vInstallAlarmSubsystem();
    // The price-volume history files: their date range in the date dialogs.
    m_pPriceVolumeHistory = std::make_unique<C_PriceVolumeHistoryWiring>();
    // The broker-branch screens and the charts' broker statistics.
    N_BRKBRK::vRegisterBrokerScreens();
    vInstallChartSubsystem();
    // Screens 351-370, the price-volume table (Ctrl+F5 on a stock).
    vRegisterStatisticsScreens();
    vInstallFundamentalsSubsystem();
    vRegisterScreeningSubsystem();
    // After the alarms: a popup-alarm history screen, once there, keeps S_F7.
    vRegisterListsSubsystem();
    vRegisterSessionEntries(m_tSession, m_tSystem, true);
    vRegisterQuoteSubsystem();
    vRegisterNewsSubsystem();
    vInstallTradeReportSubsystem();
    // The sector quotes (Q on the quote main screen).
    N_ClassQuo::vRegisterClassQuoScreen();
    vRegisterTickSubsystem();
    vRegisterIndexTickSubsystem();
    vRegisterAnalysisSubsystem();
    vRegisterOverviewSubsystem();
    vRegisterDerivativesSubsystem();
    // Screen 324, the screened-stock board.
    vInstallScreenedBoard();
    // Typed codes resolve over the name tables and the kernels.
    vInstallKeyinServices();
    // Its construction hook runs after the quote screens' newly-traded-stock store is read.
    vInstallFormulaSubsystem();
}

C_ProgramParts::~C_ProgramParts() { vSetStationFileReadHook(nullptr); }
