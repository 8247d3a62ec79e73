#include "app/QuoteSystem.h"

#include "app/TickBackFillSource.h"

#include "decode/StockNameLookup.h"
#include "display/DrawApi.h"
#include "display/KeyCode.h"
#include "display/KeyFilter.h"
#include "feed/SessionHooks.h"
#include "kernel/DIRode.h"
#include "kernel/KernelSteps.h"
#include "history/GuessTable.h"
#include "kernel/TARNKernel.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/UpdateCounters.h"
#include "markets/index/StockHisDataModule.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/KernelStockB.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "shell/AppAccessors.h"
#include "shell/CycleServices.h"

#include <memory>

namespace {
std::unique_ptr<C_TARNKernel> g_pKernel;
}

bool C_QuoteSystem::bCreateKernel(bool bReadWrite) {
    vDeleteKernel();
    // The stock kernels take their rows from the name table (XNAME8.STK,
    // else XNAME7.STK) as it lies in the data root at this start: one the
    // server pushed at an earlier login is read here.
    bLoadStockNameTables();
    // The market kernels built so far, and the name tables as the framework sees them.
    N_ApKernel::N_Kernel::vRegisterKernelStockA();
    N_ApKernel::N_Kernel::vRegisterKernelStockB();
    // Each stock kernel gets its history-derived quote fields thread.
    N_ApKernel::vInstallStockHisData();
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    N_ApKernel::T_KernelServices tServices;
    tServices.pHub = &rUpdateHubService();
    g_pKernel = std::make_unique<C_TARNKernel>(bReadWrite ? "讀寫" : "唯讀", nullptr, tServices);
    vAttachKernelSteps(true);
    g_pTARNKernel = g_pKernel.get();
    return true;
}

bool C_QuoteSystem::bHasKernel() { return g_pKernel != nullptr; }

void C_QuoteSystem::vDeleteKernel() {
    if (!g_pKernel) return;
    if (g_pKernel->bManagerStarted()) g_pKernel->vTerminate();
    g_pTARNKernel = nullptr;
    g_pKernel.reset();
}

bool C_QuoteSystem::bStartKernel() { return g_pKernel && (g_pKernel->bManagerStarted() || g_pKernel->bStart()); }

void C_QuoteSystem::vTerminateKernel() {
    if (g_pKernel && g_pKernel->bManagerStarted()) g_pKernel->vTerminate();
}

bool C_QuoteSystem::bCreateUpdateCounters() { return ::bCreateUpdateCounters(); }

// Without a table the estimates read 0; the start goes on.
bool C_QuoteSystem::bLoadGuessTable() {
    ::bLoadGuessTable(iGetTradingMinutes());
    return true;
}

bool C_QuoteSystem::bCreateUpdateHub() { return ::bCreateUpdateHub(); }

void C_QuoteSystem::vClearUpdateHub() { ::vClearUpdateHub(); }

void vInstallSessionProgramHooks() {
    N_Feed::T_SessionHooks& h = N_Feed::rSessionHooks();
    h.fnPresentScreen = [] { vFlushScreen(); };
    h.fnReadKey = [] {
        const int k = iPollKey();
        return k == KEY_ESC || k == KEY_CLOSING ? 27 : k;
    };
    h.fnShowStatusBox = [](const std::string& s) { rShell().pScreens->vShowStatusBox(s); };
    h.fnSetAutoReconnect = [](bool b) { g_bAutoReconnect = b; };
    h.fnBumpUpdateCounters = [] { vBumpUpdateCounters(); };
    h.fnReloadGuessTable = [] {
        vFreeGuessTable();
        return ::bLoadGuessTable(iGetTradingMinutes());
    };
    // The tick handles' range views go to the back-fill manager.
    N_ApKernel::vAttachTickBackFill(true);
    static C_TickBackFillSource s_source;
    rTickReqManger().vSetSource(&s_source);
}
