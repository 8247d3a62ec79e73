#include "app/QuoteSystem.h"

#include "app/LanOptionRows.h"
#include "app/LegacyStatusTables.h"
#include "display/ScreenManager.h"
#include "app/ProgramKernelLink.h"
#include "app/ScreenLayerServices.h"
#include "app/CommodityServiceWiring.h"
#include "app/SectorKindServices.h"
#include "app/TickBackFillSource.h"
#include "app/NewsWiring.h"

#include "decode/IntlDailyData.h"
#include "decode/LegacyClearing.h"
#include "decode/LegacyData.h"
#include "decode/MarketStats.h"
#include "download/OptionConvert.h"
#include "decode/LegacyPackets.h"
#include "kernel/CommodityLocator.h"
#include "feed/RequestPackets.h"
#include "decode/TradeDate.h"
#include "decode/OldKindCount.h"
#include "decode/TypeUnoKernel.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "feed/ControlTexts.h"
#include "feed/NetwareManager.h"
#include "feed/ServerEventLinks.h"
#include "feed/SessionHooks.h"
#include "foundation/BugOut.h"
#include "frame/ScreenHelpers.h"
#include "kernel/DIRode.h"
#include "kernel/KernelSteps.h"
#include "history/GuessTable.h"
#include "history/KindIndex.h"
#include "shell/DataFeedBlock.h"
#include "kernel/TARNKernel.h"
#include "kernel/LanRequestLink.h"
#include "kernel/CurStatusRefill.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/UpdateCounters.h"
#include "markets/futures/InterFinanceKernel.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "markets/futures/OptionKernel.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/TWIKernel.h"
#include "markets/index/IDXKernel.h"
#include "screens/derivatives/SubsInfo.h"
#include "markets/index/IDXKernelEntity.h"
#include "markets/index/InternationalKernel.h"
#include "markets/index/StockHisDataModule.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/KernelStockB.h"
#include "markets/stock/KernelStockC.h"
#include "markets/stock/OCSKernel.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "shell/AppAccessors.h"
#include "shell/AppCycle.h"
#include "tickfile/OldTickManager.h"
#include "tickfile/TickList.h"
#include "tickfile/TickWatch.h"
#include "shell/CycleServices.h"
#include "shell/ScreenDispatch.h"
#include "screens/quote/NewTradeRegistry.h"

#include <memory>

namespace {
std::unique_ptr<C_TARNKernel> g_pKernel;

// The kernel manager's status texts (a market clear, the reconnect) in the
// status box of the screens.
class C_KernelStatusBox : public N_ApKernel::I_StatusBox {
public:
    void vShow(const char* pszText) override { rShell().pScreens->vShowStatusBox(pszText ? pszText : ""); }
};

// The periodic memory report of the application routine, in the trace.
class C_KernelMemoryReport : public N_ApKernel::I_MemoryReport {
public:
    void vReport() override { N_Frame::vLogMemoryStatus(); }
};
}  // namespace

// The name tables (XNAME8.STK, else XNAME7.STK, and the kind-112 list) as
// they lie in the data root at this start, and the best-five store laid out
// from them; the stock kernels take their rows from the same table. A fresh
// data root has none: the reset goes on, the tables come with the login,
// and the cycle restarts on them.
int C_QuoteSystem::iLoadStatusTables(bool bWriter) {
    // Real-time ticks of commodities the selection does not hold yet are held back.
    vSetHeldBackTicks(true);
    const int32_t iRows = iInitLegacyData(".\\", bWriter);
    // A change of the name tables noted before this read is answered by it:
    // the login of the new cycle clears the flag, and the key filter does
    // not restart the cycle for it again.
    vNoteNameTablesReloaded();
    if (iRows < 0) {
        iBugOut(0, "[程式初始化] no usable stock name table in the data root: the stock rows come with the login");
        return 0;
    }
    // The old list screens, quote cells and trade-state panel read these rows.
    vInstallLegacyStatusTables();
    // The application routine flushes the old tick manager's ticks.
    vSetTickCacheStep([](bool bWriterAllowed) { rOldTickManager().vTickManagerRoutine(bWriterAllowed); });
    // Every screen's tick list reads the old tick manager; the lists take
    // their source when they are made.
    static NTick::NKernel::C_TickManagerSource<NTick::NKernel::C_OldTickManager> s_oldTicks(rOldTickManager());
    NTick::NKernel::vSetStockTickSource(&s_oldTicks);
    if (!NTick::NKernel::bCreateTickLists(g_nScreenCount))
        iBugOut(0, "[程式初始化] the screens' tick lists could not be made");
    return iRows;
}

// Teardown modes 3 and 7 save the statistics, every table and the books
// as the writer; modes with bit 0 or 1 the reference files.
void C_QuoteSystem::vSaveStatusTables(int iMode) {
    vSetTickCacheStep(nullptr);
    NTick::NKernel::vFreeTickLists();
    NTick::NKernel::vSetStockTickSource(nullptr);
    vRemoveLegacyStatusTables();
    vExitLegacyData(static_cast<uint32_t>(iMode));
}

// The clearing's first and last steps are the cycle's; the day series of
// index 1 holds an hour in its window.
void C_QuoteSystem::vSetStatusTableHooks() {
    vSetClearingHooks(&vOnMarketClearing, &vOnMarketClearingDone);
    vSetIndexSeriesCapacity(720);
}

bool C_QuoteSystem::bCreateKernel(bool bReadWrite) {
    vDeleteKernel();
    // The market kernels built so far, and the name tables as the framework sees them.
    N_ApKernel::N_Kernel::vRegisterKernelStockA();
    N_ApKernel::N_Kernel::vRegisterKernelStockB();
    N_ApKernel::N_Kernel::vRegisterKernelStockC();
    N_ApKernel::N_Kernel::vRegisterOCSKernel();
    N_ApKernel::N_Kernel::vRegisterIDXKernel();
    // The sector kinds ("大盤類股", first of the link kernels).
    N_ApKernel::N_Kernel::vRegisterTypeUnoKernel();
    // World indexes and exchange rates, with their National and FChange day files.
    N_ApKernel::N_Kernel::vRegisterInternationalKernel();
    N_ApKernel::N_Kernel::vRegisterGlobalForeignExchangeKernel();
    // The futures store (in the link's futures slot) and the "台指" that runs it.
    N_ApKernel::N_Kernel::vRegisterRouteIndexKernel();
    // The MSCI-Taiwan and international-finance views over the store.
    N_ApKernel::N_Kernel::vRegisterTWIKernel();
    N_ApKernel::N_Kernel::vRegisterInterFinanceKernel();
    // The calendar spreads, beside the store on its packet channel.
    N_ApKernel::N_Kernel::vRegisterPriceDifferenceKernel();
    // The index options "選擇權" (the link's options slot).
    N_ApKernel::N_Kernel::vRegisterOptionKernel();
    // Each stock kernel gets its history-derived quote fields thread.
    N_ApKernel::vInstallStockHisData();
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    static C_KernelStatusBox s_status;
    static C_KernelMemoryReport s_memory;
    N_ApKernel::T_KernelServices tServices;
    tServices.pHub = &rUpdateHubService();
    tServices.pStatusBox = &s_status;
    tServices.pMemory = &s_memory;
    // The steps first: the manager names what the event pump lacks when it is made.
    vAttachKernelSteps(true);
    g_pKernel = std::make_unique<C_TARNKernel>(bReadWrite ? "讀寫" : "唯讀", nullptr, tServices);
    g_pTARNKernel = g_pKernel.get();
    // The readers reach the link kernels from now on, until they go.
    vInstallProgramKernelLink(g_pKernel.get());
    // The commodity sector map from this manager's kinds.
    vOnKindFileReloaded();
    return true;
}

bool C_QuoteSystem::bHasKernel() { return g_pKernel != nullptr; }

void C_QuoteSystem::vDeleteKernel() {
    if (!g_pKernel) return;
    if (g_pKernel->bManagerStarted()) g_pKernel->vTerminate();
    vInstallProgramKernelLink(nullptr);
    // The back-fill requests hold range views of the kernels' tick data,
    // which reach into the kernels when they let go: they go first.
    rTickReqManger().vClear();
    g_pTARNKernel = nullptr;
    g_pKernel.reset();
}

bool C_QuoteSystem::bStartKernel() { return g_pKernel && (g_pKernel->bManagerStarted() || g_pKernel->bStart()); }

void C_QuoteSystem::vTerminateKernel() {
    if (g_pKernel && g_pKernel->bManagerStarted()) g_pKernel->vTerminate();
}

// The server's call for a new start is answered by this reset. The link
// the restart closed is opened again by the new cycle's login (the connect
// step, which a pending name change asks for), not by the kernel thread.
void C_QuoteSystem::vClearNewDownloadRequest() {
    g_tLoopFlags.bNewDownloadRequested = false;
    g_tConnectFlags.bTransferRequest = false;
    if (g_tLoopFlags.bNameChange) g_bAutoReconnect = false;
}

bool C_QuoteSystem::bCreateUpdateCounters() { return ::bCreateUpdateCounters(); }

// Without a table the estimates read 0; the start goes on.
bool C_QuoteSystem::bLoadGuessTable() {
    ::bLoadGuessTable(iGetTradingMinutes());
    return true;
}

bool C_QuoteSystem::bCreateUpdateHub() { return ::bCreateUpdateHub(); }

void C_QuoteSystem::vClearUpdateHub() { ::vClearUpdateHub(); }

namespace {
N_ApKernel::N_Kernel::C_RouteIndexKernel* pFuturesStore() {
    return g_pKernel ? dynamic_cast<N_ApKernel::N_Kernel::C_RouteIndexKernel*>(
                           g_pKernel->pKernelOf(N_ApKernel::KR_FUTURES_STORE))
                     : nullptr;
}

N_ApKernel::N_Kernel::C_OptionKernel* pOptionKernel() {
    return g_pKernel ? dynamic_cast<N_ApKernel::N_Kernel::C_OptionKernel*>(g_pKernel->pKernelOf(N_ApKernel::KR_OPTIONS))
                     : nullptr;
}

// The legacy packet handler, and the requests of its market clock: a new
// trade date asks for AP_CLEAR, a clearing for a new day for RE_CONNECT.
class C_ProgramLegacyPackets : public N_Feed::I_LegacyPackets {
public:
    int iProcessLegacyPacket(const uint8_t* p, int iLength) override { return ::iProcessLegacyPacket(p, iLength); }
    bool bTakeApClearRequest() override { return ::bTakeApClearRequest(); }
    bool bTakeReconnectRequest() override { return ::bTakeReconnectRequest(); }
};
}  // namespace

void vInstallSessionProgramHooks() {
    // The commodity counts are the name tables' from the start: 0 until the
    // first table is read.
    vAttachOldKindCounts();
    static C_ProgramLegacyPackets s_legacy;
    N_Feed::rServerEventLinks().pLegacy = &s_legacy;
    vInstallNewsKernel();
    vAttachLegacyCounterSource();
    N_Feed::T_SessionHooks& h = N_Feed::rSessionHooks();
    h.fnPresentScreen = [] { vFlushScreen(); };
    // The login wait reads the key queue itself, past the global filter: a
    // name table that arrives during the login must not break it off (the
    // restart it asks for follows the login).
    h.fnReadKey = [] {
        if (rKeyFilterHooks().bCheckExitRequest()) return 27;
        const int k = iPollKeyRaw();
        return k == KEY_ESC || k == KEY_CLOSING ? 27 : k;
    };
    h.fnShowStatusBox = [](const std::string& s) { rShell().pScreens->vShowStatusBox(s); };
    // The connection's and the login's texts stand only until the login ends.
    h.fnLoginEnded = [] { vEraseStatusBoxes(vLoginStatusTexts()); };
    h.fnSetAutoReconnect = [](bool b) { g_bAutoReconnect = b; };
    h.fnCheckNewlyTraded = [] { vCheckNewlyTraded(); };
    // A locator made before a dated code change asks by the new code.
    h.fnCurStatusCode = [](const T_CommodityLocator& t) { return t.wGetRequestCode(); };
    // A tick held back for a commodity without its current status yet: that
    // status is asked for.
    h.fnRequestMissingStatus = [] {
        uint16_t wKind = 0, wCode = 0;
        if (!bTakeHeldBackTick(wKind, wCode)) return;
        T_CommodityLocator t;
        t.vSetKindCode(wKind, wCode);
        N_Feed::vReqCurStatus(t);
    };
    h.fnBumpUpdateCounters = [] { vBumpUpdateCounters(); };
    // The station numbers a new session gave reach outside programs.
    h.fnWriteDataFeedInfo = [] { vWriteDataFeedInfo(); };
    // A delivered SKINDIDX.XML replaces the sector index map, the
    // sector-kind kernel's kinds and the commodities' sector map.
    h.fnReloadKindFile = [] {
        vClearKindIndex();
        vLoadKindIndexXml();
        if (C_ProgramKernelLink* p = pProgramKernelLink())
            if (!p->bReloadKindFile() && p->pSectorKinds()) iBugOut(0, "[大盤類股] SKINDIDX.XML not read again");
        // The index kernel's old-code map now, its kinds' names on its next pass.
        if (g_pKernel)
            if (auto* p = dynamic_cast<N_ApKernel::N_Kernel::C_IDXKernel*>(g_pKernel->pKernelOf(N_ApKernel::KR_IDX)))
                if (p->pGetEntity()) p->pGetEntity()->vRequestKindReload();
        vOnKindFileReloaded();
        return true;
    };
    // The currency table and the international daily data, when the server
    // delivers their files.
    vInitCurrencyTable();
    h.fnReloadCurrencyTable = [] { vReloadCurrencyTable(); };
    h.fnLoadIntlDailyData = [] { vLoadIntlDailyData(); };
    // The commodity objects' sector kinds and the screen frame's strips.
    vInstallSectorKindServices(true);
    // The commodity service the charts ask for trading sessions.
    vInstallCommodityService(true);
    h.fnReloadGuessTable = [] {
        vFreeGuessTable();
        return ::bLoadGuessTable(iGetTradingMinutes());
    };
    // A replaced FUT_OCT2.DAT (or the server's reload order) reloads the
    // options kernel's open/close table, then the futures store's.
    h.fnReloadOpenCloseTables = [] {
        auto* o = pOptionKernel();
        const bool bOptions = o && o->bReloadOpenCloseTable();
        auto* p = pFuturesStore();
        const bool bStore = p && p->bCheckOpenCloseTable();
        return bOptions || bStore;
    };
    // A downloaded options day that became CUR_OPT.DAT is loaded again.
    vSetOptionStatusReload([] {
        auto* o = pOptionKernel();
        return o && o->bReloadCurStatusTable();
    });
    // A LAN client registering with this data server gets fresh status files.
    rNetwareManager().rHooks().fnSaveStatusFiles = [] {
        if (auto* p = pFuturesStore()) p->vSaveCurStatus();
        if (auto* o = pOptionKernel()) o->vSave();
    };
    // The tick handles' range views go to the back-fill manager.
    N_ApKernel::vAttachTickBackFill(true);
    // The kernels build the current-status refills of their records.
    N_ApKernel::vAttachCurStatusRefill(true);
    // A data server serves its LAN clients' requests through the kernels.
    vAttachLanRequests(true);
    vAttachLanOptionRows(true);
    static C_TickBackFillSource s_source;
    rTickReqManger().vSetSource(&s_source);
}

void C_QuoteSystem::vStartWarrantLoader() { N_TRANS_SUBS::vReloadSubsInfo(); }
