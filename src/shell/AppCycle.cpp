/*
 * Runs the program as a series of cycles: iRunApplicationCycles starts one, lets the screens run
 * on their own threads while the calling thread runs the message loop, then ends it and looks at
 * the flags in g_tCycle to see whether another follows. A start goes from bStartCycle through
 * bInitEnvironment and iSystemReset to bConstructServices. What gets built is noted in g_tBuilt,
 * which vTeardown and vFreeEnvironment read so that they release only what exists. A layout reload
 * skips both start and teardown and keeps the services for the next round.
 */
#include "shell/AppCycle.h"
#include "shell/LinkTexts.h"

#include "shell/CommandLine.h"
#include "shell/CycleServices.h"
#include "shell/ExitCheck.h"
#include "shell/MainWindow.h"
#include "shell/MessageLoop.h"
#include "shell/ShellState.h"
#include "shell/ShellTrace.h"
#include "shell/StartUp.h"
#include "foundation/AppFolders.h"
#include "foundation/FolderUtil.h"
#include "foundation/ProgramFolders.h"
#include "platform/Clock.h"
#include "platform/ThreadSys.h"
#include "platform/WinPath.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr const char* kSourceFile = "Function\\BetaInit";

// What this cycle built, so that the teardown releases only that.
struct T_Built {
    bool bTablesLoaded = false;
    bool bConstructed = false;  // the global objects of construction
    bool bHub = false;
    bool bTradeAccounts = false;
    bool bAlarm = false;
    bool bRobot = false;
    bool bEnvironment = false;
};
T_Built g_tBuilt;
// Outlives the start of the cycle: it is replaced at the next bStartCycle and dropped when the
// last cycle is over.
std::unique_ptr<C_ApplicationInitThread> g_pInitThread;
// Runs from 1 to 255 and back to 1, so it is never 0.
int g_iQuoteCounter = 1;

// _Exit runs no destructors and need not flush streams, so the trace and open files are flushed
// first. A normal exit could destroy objects the stuck thread still uses.
void vStuckEnd(int iScreen) {
    vShellTrace("[Thread] screen %d did not end; the program ends", iScreen);
    std::fflush(nullptr);
    std::_Exit(kExitFatal);
}
// A replacement may return, so the code after the call must be able to go on.
void (*g_pfnStuckEnd)(int) = &vStuckEnd;
uint32_t g_dwWaitOverride = 0;

// One screen thread: it records its id, then waits until the main thread
// has written that id into its screen before it runs.
struct T_ScreenThread {
    // The lock guards the id and both flags. An id of 0 means the thread has not reported yet.
    std::thread thread;
    std::mutex lock;
    std::condition_variable cv;
    int iThreadId = 0;
    bool bGo = false;
    bool bDone = false;
};

// Keeps the records of threads that did not end in time: destroying a std::thread that is still
// joinable would terminate the process.
std::vector<std::unique_ptr<T_ScreenThread>> g_vLeftThreads;

// These four dereference without a check, so the shell's pointers must be set before any function
// here runs.
I_CycleSystem& rSys() { return *rShell().pSystem; }
I_SessionLink& rLink() { return *rShell().pSession; }
I_CycleSettings& rSet() { return *rShell().pSettings; }
I_ScreenLayer& rScr() { return *rShell().pScreens; }

void vClearSettingsChanged() { g_tCycle.wSettingsChanged = 0; }

// Without a source the target stays as it is. The result of the copy is not reported.
void vCopyIfExists(const char* pszFrom, const char* pszTo) {
    if (N_Platform::bPathExists(pszFrom)) bCopyFileKeepTime(pszFrom, pszTo);
}

// Runs the threads of the screens and the loop until screen 0 ends; false
// when a screen thread could not be started.
void vRunScreens() {
    const int iCount = g_tStartup.iScreenCount;
    // With two screens or more each one saves into its own TASK\NN\.
    vMakeTaskFolders(iCount);
    std::vector<std::unique_ptr<T_ScreenThread>> v;
    for (int i = 0; i < iCount; ++i) {
        // On the heap, so that the address the thread captured stays good while the vector grows
        // and when the record moves to g_vLeftThreads.
        auto p = std::make_unique<T_ScreenThread>();
        T_ScreenThread* pt = p.get();
        const bool bMade = N_Platform::bCreateThread(pt->thread, [pt, i] {
            N_Platform::vNameCurrentThread("Screen");
            // Screen 0 runs at normal priority, further screens at the lowest.
            N_Platform::bSetCurrentThreadPriority(i == 0 ? N_Platform::THREAD_PRIORITY_NORMAL : N_Platform::THREAD_PRIORITY_LOWEST);
            {
                std::unique_lock<std::mutex> hold(pt->lock);
                pt->iThreadId = N_Platform::iCurrentThreadId();
                pt->cv.notify_all();
                pt->cv.wait(hold, [pt] { return pt->bGo; });
            }
            // Runs with the lock released. Were it held for the life of the screen, the timed wait
            // at the end could not take it to watch the clock.
            iScreenThreadProc(i);
            std::lock_guard<std::mutex> hold(pt->lock);
            pt->bDone = true;
            pt->cv.notify_all();
        });
        if (bMade) {
            std::unique_lock<std::mutex> hold(pt->lock);
            // The condition is tested before sleeping, so a thread that reported its id before
            // this wait began is not missed.
            pt->cv.wait(hold, [pt] { return pt->iThreadId != 0; });
            g_tStartup.vThreadIds[static_cast<size_t>(i)] = pt->iThreadId;
            rScr().vSetScreenThreadId(i, pt->iThreadId);
            // Given only after both places hold the id, so the screen's code never runs with its
            // id still unset. vThreadIds must already have an entry for each screen.
            pt->bGo = true;
            pt->cv.notify_all();
        } else {
            vShellTrace("[Thread] screen %d: no thread", i);
            // Screen 0 without a thread never posts the end: end the loop here.
            if (i == 0) rMessageLoop().vPostQuit();
        }
        // Added even without a thread, so that the index in the vector stays the screen number.
        v.push_back(std::move(p));
    }
    rScr().vFocusScreenWindow(0);
    rMessageLoop().vRun();

    // Screen loops end by themselves (the closing key and the flags); a
    // thread that does not end in time is never killed: the process ends.
    const uint32_t dwWait = dwScreenThreadWait();
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
        T_ScreenThread& t = *v[static_cast<size_t>(i)];
        if (!t.thread.joinable()) continue;
        {
            std::unique_lock<std::mutex> hold(t.lock);
            // The unsigned difference stays right when the tick count wraps. With nothing left the
            // wait still tests bDone once, so a thread that has ended is not taken for stuck.
            const uint32_t dwSpent = N_Platform::dwGetTickCount() - dwStart;
            const uint32_t dwLeft = dwSpent < dwWait ? dwWait - dwSpent : 0;
            if (!t.cv.wait_for(hold, std::chrono::milliseconds(dwLeft), [&t] { return t.bDone; })) {
                hold.unlock();
                // The thread may still touch its record: it stays with it. The
                // process ends before anything waits for it.
                g_vLeftThreads.push_back(std::move(v[static_cast<size_t>(i)]));
                g_pfnStuckEnd(i);
                continue;
            }
        }
        // Joined outside the block above, because the thread may still need the lock for an
        // instant after setting bDone.
        t.thread.join();
        g_tStartup.vThreadIds[static_cast<size_t>(i)] = 0;
    }
}

}  // namespace

// A null function brings back vStuckEnd and a wait of 0 the usual times, so (nullptr, 0) undoes an
// earlier setting.
void vSetStuckThreadEnd(void (*pfnEnd)(int), uint32_t dwWait) {
    g_pfnStuckEnd = pfnEnd != nullptr ? pfnEnd : &vStuckEnd;
    g_dwWaitOverride = dwWait;
}

uint32_t dwScreenThreadWait() { return g_dwWaitOverride != 0 ? g_dwWaitOverride : (g_tStartup.iScreenCount > 1 ? 20000 : 10000); }

// Waits without a time limit, so it fits only once the left threads are able to end.
void vJoinLeftScreenThreads() {
    for (auto& p : g_vLeftThreads)
        if (p->thread.joinable()) p->thread.join();
    g_vLeftThreads.clear();
}

// Drops the notes without releasing anything: a later teardown then skips these services.
void vForgetBuiltServices() { g_tBuilt = T_Built{}; }

int iQuoteFieldUpdateCounter() { return g_iQuoteCounter; }

// Both answers end in a separator, so a file name can be added directly.
std::string sAlarmFolder() {
    if (rLink().bIsLanClient()) return rFolderEnvironment().sNodeFolder();  // already ends in '\'
    return ".\\";
}

C_ApplicationInitThread::~C_ApplicationInitThread() { vStop(); }

void C_ApplicationInitThread::vRun() {
    vShellTrace("C_ApplicationInitThread Thread Running");
    // Whatever the load throws stops here: an exception that leaves a thread's function ends the
    // whole program.
    try {
        rSys().vLoadIntlDailyData();
    } catch (...) {
        vShellTrace("[Thread Exception] C_ApplicationInitThread[%s][%d]", __FILE__, __LINE__);
    }
    vShellTrace("C_ApplicationInitThread Out Run");
}

void vOnMarketClearing() {
    vShellTrace("☆★系統清盤★☆");
    rScr().vShowStatusBox("清盤中, 請稍待");
    rSys().vNotifyMarketCleared();
    g_iQuoteCounter = g_iQuoteCounter >= 255 ? 1 : g_iQuoteCounter + 1;
}

void vOnMarketClearingDone() { vShellTrace("☆★系統清盤完★☆"); }

// Two separate tests: a LAN client closes only its LAN link, a data server in the network version
// closes both, and a single station only its server connection.
void vCloseServerLink() {
    if (!rLink().bIsLanClient()) rLink().vCloseTSConnection();
    if (rSet().bNetware()) rLink().vCloseLanLink();
}

void vTerminateKernelIfLinked() {
    if (rLink().bIsTSConnected() && !rLink().bIsLanClient() && rSys().bHasKernel()) rSys().vTerminateKernel();
}

// True means the compressor, the event buffer and the link of this kind of station are ready. On
// false, whatever was set up has been released again.
bool bInitEnvironment() {
    vClearSettingsChanged();
    g_tStartup.aSettingsFields[0] = 32400;
    g_tStartup.aSettingsFields[1] = 43200;
    if (!rLink().bInitCompressor()) {
        std::printf("\nInit_LZO_Compress Failed !!");
        return false;
    }
    if (!rLink().bInitEventBuffer()) {
        std::printf("\nInit TS Event Buffer Failed !!");
        // bEnvironment is not set yet, so vFreeEnvironment would pass over the compressor; it is
        // freed by hand.
        rLink().vFreeCompressor();
        return false;
    }
    // From here on both buffers exist, and a failure goes through vFreeEnvironment.
    g_tBuilt.bEnvironment = true;
    bool bOk = true;
    if (!rSet().bNetware()) {
        rLink().vCloseTSConnection();
        if (!rLink().bIsTSConnected()) bOk = rLink().bReconnect("");
    } else if (!rLink().bStartLanReceiver()) {
        // Without its reception thread the LAN node would hear nothing.
        vShellTrace("[網路版連線] 接收執行緒無法啟動");
        rLink().vCloseLanLink();
        bOk = false;
    } else {
        const bool bServer = rLink().bIsDataServer();
        if (bServer) rLink().vCloseTSConnection();
        const int iLan = rLink().iInitLanTransports();
        int iLogin = 1;
        // 3 is success. An answer of 1 shows "IPX Init Failed !!", while 7 or -1 takes the last
        // text, so the index stays inside the array.
        if (iLan != 3) {
            // 0 to 2 name the transport that failed; any other answer but 3 is none of them.
            static const char* const kBoxes[] = {"IPX and UDP Init Failed !!", "IPX Init Failed !!", "UDP Init Failed !!",
                                                 "There are ERRORs in Lan_Init!!"};
            rScr().vSystemMessageBox("Error", kBoxes[iLan >= 0 && iLan < 3 ? iLan : 3]);
            rLink().vCloseLanLink();
            bOk = false;
        } else if (!bServer && (iLogin = rLink().iClientLogin()) != 1) {
            // A client that its data server did not let in is given nothing:
            // the start-up stops with the reason.
            rScr().vSystemMessageBox("Error", iLogin == 0 ? "Data Server Full !!" : "No Data Server !!");
            rLink().vCloseLanLink();
            bOk = false;
        } else {
            if (bServer) {
                rLink().vSelectNetworkAdapter();
                rLink().vCloseTSConnection();
                if (!rLink().bIsTSConnected()) bOk = rLink().bReconnect("");
            }
            vMakeNodeFolders();
            // Only a client reads its configuration again, after its login and once the node
            // folders are made.
            if (!bServer) rSet().bReadConfig(true);
        }
    }
    if (!bOk) {
        // After a failed LAN start this closes the LAN link a second time, so vCloseLanLink must
        // bear being repeated.
        vFreeEnvironment();
        std::printf("\nInit Environment Failed !!");
        return false;
    }
    return true;
}

// The links are closed on every call, the buffers freed only while bEnvironment is set. A second
// call therefore frees nothing twice.
void vFreeEnvironment() {
    vCloseServerLink();
    if (!g_tBuilt.bEnvironment) return;
    if (rSet().bOutsideServices()) rLink().vDestroyPacketRings();
    rLink().vFreeCompressor();
    rLink().vFreeEventBuffer();
    g_tBuilt.bEnvironment = false;
}

// Builds the services in a fixed order and stops at the first failure. Each flag is raised once
// its part exists, except bConstructed, which comes before the loads it stands for.
bool bConstructServices() {
    vShellTrace("開始建立BK Talk介面，File[%s], Line[%d]", kSourceFile, __LINE__);
    if (!rSys().bCreateUpdateHub()) return false;
    g_tBuilt.bHub = true;
    vShellTrace("完成建立BK Talk介面，File[%s], Line[%d]", kSourceFile, __LINE__);

    rScr().vShowStatusBox("讀取類股資訊");
    vShellTrace("開始讀取類股資訊");
    if (!rSys().bLoadKindIndex()) return false;
    vShellTrace("完成讀取類股資訊");

    if (!rSys().bWriteDataFeedInfo()) return false;

    // Means the loads were begun, not that they all succeeded: the chain below ends at its first
    // failure, so vFreeConstructed must cope with parts that were never loaded.
    g_tBuilt.bConstructed = true;
    if (!rSys().bLoadStockLists() || !rSys().bRebuildTaskRecords(false) || !rSys().bCreateUpdateCounters() ||
        !rSys().bLoadNewStockSettings(g_tStartup.iScreenCount) || !rSys().bLoadAlarmHistory() ||
        !rSys().bLoadInvestmentAccounts() || !rSys().bSetupTickUtilities() || !rSys().bLoadFundamentalFields())
        return false;

    rScr().vShowStatusBox("讀取自動電傳時間");
    if (!rSys().bLoadDownloadSchedule()) return false;

    const std::string sFolder = sAlarmFolder();
    rScr().vShowStatusBox("建立即時警示核心");
    vShellTrace("開始建立Alarm Kernel，File[%s], Line[%d]", kSourceFile, __LINE__);
    if (!rSys().bCreateAlarmKernel(sFolder)) return false;
    g_tBuilt.bAlarm = true;
    vShellTrace("完成建立Alarm Kernel，File[%s], Line[%d]", kSourceFile, __LINE__);

    if (rSet().bRobotSearch()) {
        rScr().vShowStatusBox("建立選股機器人核心");
        vShellTrace("開始建立Robot Kernel，File[%s], Line[%d]", kSourceFile, __LINE__);
        if (!rSys().bCreateRobotKernel(sFolder)) return false;
        g_tBuilt.bRobot = true;
        vShellTrace("完成建立Robot Kernel，File[%s], Line[%d]", kSourceFile, __LINE__);
    }

    if (!rSys().bLoadGuessTable()) return false;

    if (rSet().bUsedDeal()) {
        if (!rSys().bLoadTradeAccounts()) return false;
        g_tBuilt.bTradeAccounts = true;
    }

    if (!rSys().bStartDdeServer() || !rSys().bStartTarnDllService()) return false;

    rScr().vShowStatusBox("建立除權息還原");
    if (!rSys().bLoadExRightsData()) return false;
    rSys().vStartWarrantLoader();

    // Reached only when each step has succeeded, so the hooks can count on all the services the
    // settings ask for.
    vRunCycleHooks(E_CycleHook::CONSTRUCT_END);
    vShellTrace("File[%s], Line[%d]", kSourceFile, __LINE__);
    return true;
}

// Gives 1 when the cycle can run, 2 when a name table is empty and 0 for any other failure.
// bStartCycle treats 0 and 2 quite differently, so the codes must stay apart.
int iSystemReset() {
    char sz[64];
    std::snprintf(sz, sizeof(sz), "執行檔案: %s", g_tStartup.sProgramName.c_str());
    // At most 50 bytes, not characters. In UTF-8 the label takes 14 of them, which leaves 36 for
    // the program name.
    g_tStartup.sExecutableText = std::string(sz).substr(0, 50);
    // The numbers the server assigned come back from the station file, so
    // that the teardown writes them again instead of -1.
    iReadStationFile();
    rScr().vShowStatusBox("系統重置");
    vShellTrace("☆★系統重置★☆");
    vRunCycleHooks(E_CycleHook::RESET_BEGIN);
    N_Shell::vResetLastLinkTexts();
    if (rSys().bHasKernel()) rSys().vDeleteKernel();
    const bool bClient = rLink().bIsLanClient();
    const int iLoad = rSys().iLoadStatusTables(!bClient);
    // A failed load is only noted here. The counts are tested first, so empty name tables answer 2
    // even when the load failed, and bStartCycle can then bring back the backups.
    g_tBuilt.bTablesLoaded = iLoad >= 0;
    if (!rSys().bCreateKernel(!bClient)) return 0;
    for (int iKind : {0, 1, 112}) {
        if (rSys().iGetOldKindCount(iKind) < 1) {
            // The kernel is started although the services are not built.
            rSys().bStartKernel();
            return 2;
        }
    }
    if (iLoad < 0) return 0;
    if (!bConstructServices()) return 0;
    // The backups are renewed only after the name tables proved not empty and the services came
    // up, so a bad table does not overwrite the copy that bStartCycle restores from.
    vCopyIfExists("XNAME8.STK", "XNAME8.BAK");
    vCopyIfExists("XNAME7.STK", "XNAME7.BAK");
    rSys().vClearNewDownloadRequest();
    if (rLink().bIsDataServer() && rSet().bNetware() && (rSet().bUseUdp() || rSet().bUseIpx()))
        rLink().vStartRelays(rSet().bUseUdp(), rSet().bUseIpx());
    // Comes after the services are built, and before the link state is read for the automatic
    // login.
    rSys().bStartKernel();
    const int iState = rLink().iGetTSState();
    if (rSet().bAuto() && !rLink().bIsTSConnected() && !bClient && iState != 0 && iState != 1 && iState != 5 &&
        iState != 6 && !rSys().bHistoryDownloadPending()) {
        rScr().vShowStatusBox("連線中...");
        rLink().vSetTSState(0);
        // Read once, so the flag and the mode text agree: 6 goes with "RealTime", 7 with
        // "TeleTrans".
        const bool bReal = rLink().bRealTimeUser();
        rLink().vSetTSFlag(bReal ? 6 : 7);
        rLink().vSetConnectMode(bReal ? "RealTime" : "TeleTrans");
        rLink().vSendTSLogin();
    }
    vShellTrace("☆★系統重置完★☆");
    return 1;
}

// True means the screens may run. On false the cycle has been closed down here, and the caller
// only stops the timer and looks at the flags for another round.
bool bStartCycle() {
    // The init thread of the previous cycle is joined before a new one starts.
    g_pInitThread.reset();
    g_pInitThread = std::make_unique<C_ApplicationInitThread>();
    if (!g_pInitThread->bStart()) vShellTrace("[Thread] C_ApplicationInitThread not started");
    g_tCycle.byReconnect = 0;
    // The screens of the last cycle left this set, and their loops would end at once. It stays set
    // only when the end of the program was asked for.
    g_bExitAll = g_bEndRequested.load();
    if (!bMakeProgramFolders()) {
        vShellTrace("[程式初始化] SCREEN\\ folder missing under %s", N_Platform::sDataRoot().c_str());
        std::fprintf(stderr, "twquote: no SCREEN folder under %s: the cycle cannot start\n", N_Platform::sDataRoot().c_str());
        return false;
    }
    // The switches override CONFIG.DAT again at every cycle.
    if (!g_tStartup.vSwitches.empty()) {
        // The program name fills place 0, as in a real argument list. The pointers borrow the
        // strings of g_tStartup, which must not change during the parse.
        std::vector<const char*> vArgv{g_tStartup.sProgramName.c_str()};
        for (const std::string& sArg : g_tStartup.vSwitches) vArgv.push_back(sArg.c_str());
        vParseCommandLine(int(vArgv.size()), vArgv.data());
    }
    rSys().vSetStatusTableHooks();
    const std::string sTyped = rSet().sTypedServerAddress();
    // An empty address or "00" counts as not typed and leaves the configured one.
    if (!sTyped.empty() && sTyped != "00") rSet().vSetServerAddress(sTyped);
    if (!bInitEnvironment()) return false;
    rScr().vSetFullViewport();
    rScr().vInitMessageAreas();
    switch (iSystemReset()) {
    case 0:
        rScr().vShowErrorBox("系統重置失敗 !!");
        vFreeEnvironment();
        rSys().vCloseBrowserWindows();
        vClearSettingsChanged();
        return false;
    case 1:
        return true;
    default:
        // With this flag set, the screens run in spite of the empty name table.
        if (g_tCycle.byNameTablesMissing) return true;
        rScr().vShowStatusBox("股名表有誤 !!");
        if (g_tCycle.byRestoreAllowed && !g_tCycle.byNameTablesMissing) {
            if (!rLink().bIsLanClient()) {
                vCopyIfExists("XNAME8.BAK", "XNAME8.STK");
                vCopyIfExists("XNAME7.BAK", "XNAME7.STK");
            }
            // Cleared so that the backups are tried once: if they are bad too, the next cycle
            // takes the other branch instead of restoring again and again.
            g_tCycle.byRestoreAllowed = 0;
            g_tCycle.byRunAnotherCycle = 1;
        } else {
            rSys().vCheckConnectAddress();
        }
        vEndCycle();
        // Has to follow vEndCycle, which takes a pending request and clears it. Set earlier, it
        // would turn this very teardown into a restart.
        if (rSet().bAuto()) g_tCycle.wRestartRequested = 1;
        return false;
    }
}

// Releases the services of a cycle, each behind its flag and with the flag cleared afterwards, so
// a second call does not release them twice. iMode only goes on to vSaveStatusTables; vEndCycle
// passes 3 for a restart and 7 otherwise.
void vTeardown(int iMode) {
    vRunCycleHooks(E_CycleHook::TEARDOWN_BEGIN);
    rSys().vStopDdeServer();
    rSys().vStopTarnDllService();
    if (rSet().bNetware() && rLink().bIsDataServer()) rLink().vStopRelays();
    if (!rLink().bIsLanClient() && rLink().bIsTSConnected()) {
        N_Platform::vSleep(500);
        rLink().vCloseTSConnection();
    }
    // Not tied to the test above: when the screens were told to leave, the connection is closed
    // for a LAN client too, and possibly a second time.
    if (g_tCycle.byLeaveScreenLoops) rLink().vCloseTSConnection();
    vWriteStationFile();
    if (rSet().bUsedDeal() && g_tBuilt.bTradeAccounts) rSys().vReleaseTradeAccounts();
    g_tBuilt.bTradeAccounts = false;
    if (g_tBuilt.bAlarm) rSys().vClearAlarmKernel();
    g_tBuilt.bAlarm = false;
    vShellTrace("開始解構Robot Kernel，File[%s], Line[%d]", kSourceFile, __LINE__);
    if (g_tBuilt.bRobot) rSys().vClearRobotKernel();
    g_tBuilt.bRobot = false;
    vShellTrace("完成解構Robot Kernel，File[%s], Line[%d]", kSourceFile, __LINE__);
    // The kernel is stopped here but deleted last: the constructed objects, the hub and the tables
    // are released in between, while the kernel object still exists.
    if (rSys().bHasKernel()) {
        vShellTrace("[TARNKernel] [%s] [%d]", kSourceFile, __LINE__);
        rSys().vTerminateKernel();
        vShellTrace("[TARNKernel] [%s] [%d]", kSourceFile, __LINE__);
    }
    if (g_tBuilt.bConstructed) rSys().vFreeConstructed();
    g_tBuilt.bConstructed = false;
    if (g_tBuilt.bHub) rSys().vClearUpdateHub();
    g_tBuilt.bHub = false;
    // Tables that did not load are not saved over the files.
    if (g_tBuilt.bTablesLoaded) {
        rSys().vSaveStatusTables(iMode);
        vShellTrace("[opIDUno] [%s] [%d]", kSourceFile, __LINE__);
        rSys().vFreeNameTables();
        vShellTrace("[opIDUno] [%s] [%d]", kSourceFile, __LINE__);
    }
    g_tBuilt.bTablesLoaded = false;
    vShellTrace("[g_pTARNKernel] [%s] [%d]", kSourceFile, __LINE__);
    if (rSys().bHasKernel()) rSys().vDeleteKernel();
    vShellTrace("[g_pTARNKernel] [%s] [%d]", kSourceFile, __LINE__);
    vRunCycleHooks(E_CycleHook::TEARDOWN_END);
}

// Must run before the environment is freed by anyone else, since the teardown still uses the link
// and the kernel.
void vEndCycle() {
    vTerminateKernelIfLinked();
    if (g_tCycle.wRestartRequested) {
        // Taken before the teardown, so one request gives one restart. With bUpdateExit set the
        // teardown is still that of a restart, but no new cycle is asked for.
        g_tCycle.wRestartRequested = 0;
        vTeardown(3);
        g_tCycle.byReconnect = 1;
        if (!rSet().bUpdateExit()) g_tCycle.byRunAnotherCycle = 1;
    } else {
        vTeardown(7);
    }
    vFreeEnvironment();
    rSys().vCloseBrowserWindows();
    vClearSettingsChanged();
}

int iScreenThreadProc(int iScreen) {
    // A missing screen returns without posting anything, so it does not end the others.
    if (!rScr().bHasScreen(iScreen)) return 0;
    rScr().bInitScreenFontSizes(iScreen);
    rScr().vRunScreenLoop(iScreen);
    // Whichever screen ends first sets this for all of them. It is set before the message is
    // posted, so the main thread finds it set when it handles the message.
    g_bExitAll = true;
    rMessageLoop().vPost(T_LoopMessage{iScreen, kMsgCloseApplication, 0, 0});
    return 0;
}

int iRunApplicationCycles() {
    do {
        // Cleared at the top, so only what happens in this round can ask for the next.
        g_tCycle.byRunAnotherCycle = 0;
        rScr().vStartScreenTimer(true);
        rScr().vShowStartScreen();
        g_tCycle.byLeaveScreenLoops = 0;
        rSys().vReadCurrentLayoutScenario();
        bool bRun = true;
        if (g_tCycle.byLayoutReload) {
            // The reload is taken here; a screen sets the flag again for the next one.
            g_tCycle.byLayoutReload = 0;
            // The services of the last round are still in place, so only the task records are
            // rebuilt and bStartCycle is skipped.
            rSys().bRebuildTaskRecords(true);
        } else if (!bStartCycle()) {
            rScr().vStartScreenTimer(false);
            bRun = false;
        }
        if (bRun) {
            rScr().vStartScreenTimer(false);
            vRunScreens();
            if (g_tCycle.byLayoutReload) {
                g_tCycle.byRunAnotherCycle = 1;
                g_tCycle.iRestartedScreens = 0;
                g_tCycle.byLeaveScreenLoops = 0;
                // bStartCycle normally resets this, but the next round skips it; left set, it
                // would end the new screens at once.
                g_bExitAll = false;
                rSys().vCloseBrowserWindows();
            } else {
                vShellTrace("結束雲梭星");
                vEndCycle();
                vShellTrace("掰一");
            }
        }
    } while (g_tCycle.byRunAnotherCycle && !g_bEndRequested);
    // Waits for the load thread before returning, so it does not run on into the program's exit.
    g_pInitThread.reset();
    return kExitNormal;
}
