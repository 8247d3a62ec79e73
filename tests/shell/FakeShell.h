#pragma once
// Every service the shell reaches, as one recording fake: each call appends
// its name to the log, results come from fields the test sets.
#include "shell/AppCycle.h"
#include "shell/CycleServices.h"
#include "shell/MainWindow.h"
#include "shell/MessageLoop.h"
#include "shell/ShellState.h"
#include "shell/ShellTrace.h"
#include "shell/StartUp.h"
#include "foundation/ProgramFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class C_FakeShell : public I_CycleSettings, public I_ScreenLayer, public I_InputSink, public I_SessionLink, public I_CycleSystem {
public:
    // The log, and whether a named step fails.
    std::vector<std::string> m_vLog;
    std::set<std::string> m_setFail;
    std::set<std::string> m_setQuiet;  // not logged (too frequent or beside the point)
    std::mutex m_lock;
    bool bStep(const std::string& s) {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_setQuiet.count(s)) m_vLog.push_back(s);
        return !m_setFail.count(s);
    }
    std::vector<std::string> vLogOf(const std::set<std::string>& setNames) {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<std::string> v;
        for (const auto& s : m_vLog)
            if (setNames.count(s)) v.push_back(s);
        return v;
    }

    // Settings.
    bool m_bNetware = false, m_bAuto = false, m_bUpdateExit = false, m_bUsedDeal = false, m_bRobot = true;
    bool bReadConfig(bool bNode) override { return bStep(bNode ? "ReadNodeConfig" : "ReadConfig"); }
    bool bNetware() override { return m_bNetware; }
    bool bAuto() override { return m_bAuto; }
    bool bUpdateExit() override { return m_bUpdateExit; }
    bool bUsedDeal() override { return m_bUsedDeal; }
    bool bRobotSearch() override { return m_bRobot; }
    bool bUseUdp() override { return false; }
    bool bUseIpx() override { return false; }
    bool m_bFrameSwitch = false;
    bool bScreenFrameSwitch() override { return m_bFrameSwitch; }
    bool bOutsideServices() override { return false; }
    std::vector<bool> m_vSavedFullScreen;
    void vSaveFullScreenFlag(bool b) override { m_vSavedFullScreen.push_back(b); }
    std::string sTypedServerAddress() override { return ""; }
    void vSetServerAddress(const std::string&) override {}
    std::string sSupportEndpoint() override { return ""; }

    // Screens.
    int m_iScreens = 1;
    std::map<int, std::string> m_mTitles;
    std::map<int, int> m_mThreadIds;
    std::vector<std::string> m_vBoxes;
    bool m_bYes = false;
    int m_iHeight = 200;
    std::vector<int> m_vProgressRows;
    std::map<int, int> m_mPartZoom;  // screen -> zoom state, for part screens
    bool m_bActive = false;
    bool bCreateScreens() override { return bStep("CreateScreens"); }
    int iScreenCount() override { return m_iScreens; }
    void vDestroyScreens() override { bStep("DestroyScreens"); }
    bool bLoadBitmapFonts() override { return bStep("LoadFonts"); }
    void vFreeBitmapFonts() override { bStep("FreeFonts"); }
    bool bInitScreenFontSizes(int i) override { return bStep("FontSizes" + std::to_string(i)); }
    void vSetScreenTitle(int i, const std::string& s) override { m_mTitles[i] = s; }
    void vSizeInputQueues(int n) override { bStep("InputQueues" + std::to_string(n)); }
    void vInstallCallbacks() override { bStep("InstallCallbacks"); }
    void vStartScreenTimer(bool b) override { bStep(b ? "TimerOn" : "TimerOff"); }
    void vShowStartScreen() override { bStep("StartScreen"); }
    void vSetScreenThreadId(int i, int id) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_mThreadIds[i] = id;
    }
    bool bHasScreen(int i) override { return i < m_iScreens; }
    // The screen loop: checks its id was recorded before it runs.
    std::map<int, int> m_mLoopSawId;
    void vRunScreenLoop(int i) override {
        std::function<void(int)> fn;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_mLoopSawId[i] = m_mThreadIds.count(i) ? m_mThreadIds[i] : 0;
            m_vLog.push_back("ScreenLoop" + std::to_string(i));
            fn = m_fnInLoop;
        }
        // A copy: a loop left running may outlive the fake.
        if (fn) fn(i);
    }
    std::function<void(int)> m_fnInLoop;
    void vFocusScreenWindow(int i) override { bStep("Focus" + std::to_string(i)); }
    void vShowAllScreenWindows() override { bStep("ShowAll"); }
    void vMinimiseScreenWindow(int i) override { bStep("Minimise" + std::to_string(i)); }
    void vPlaceScreenWindows() override { bStep("PlaceWindows"); }
    void vSetFocusScreen(int i) override { bStep("FocusFrame" + std::to_string(i)); }
    bool bIsPartScreen(int i) override { return m_mPartZoom.count(i) != 0; }
    int iZoomState(int i) override { return m_mPartZoom[i]; }
    void vTogglePartScreenZoom(int i) override { bStep("ToggleZoom" + std::to_string(i)); }
    void vActivateScreens() override {
        m_bActive = !m_bActive;
        bStep("Activate");
    }
    bool bScreensActive() override { return m_bActive; }
    void vInitMessageAreas() override { bStep("MessageAreas"); }
    void vSetFullViewport() override { bStep("Viewport"); }
    int iScreenHeight() override { return m_iHeight; }
    void vDrawStatusText(int iRow, const std::string&) override { m_vProgressRows.push_back(iRow); }
    void vShowStatusBox(const std::string& s) override { m_vBoxes.push_back("status:" + s); }
    void vShowErrorBox(const std::string& s) override { m_vBoxes.push_back("error:" + s); }
    void vSystemMessageBox(const std::string& t, const std::string& s) override { m_vBoxes.push_back(t + ":" + s); }
    bool bAskYesNo(const std::string& t, const std::string& s) override {
        m_vBoxes.push_back("ask:" + t + ":" + s);
        return m_bYes;
    }
    void vLockScreen(int i) override { bStep("Lock" + std::to_string(i)); }
    void vUnlockScreen(int i) override { bStep("Unlock" + std::to_string(i)); }
    void vPumpWindowEvents() override {}
    // The message loop's sleeps in the screen layer (unset: none, the loop
    // waits by itself) and the wakes of that sleep.
    std::function<void(uint32_t)> m_fnWaitWindowEvents;
    std::atomic<int> m_iWindowWakes{0};
    bool bWaitWindowEvents(uint32_t dwWaitMs) override {
        if (!m_fnWaitWindowEvents) return false;
        m_fnWaitWindowEvents(dwWaitMs);
        return true;
    }
    void vWakeWindowEvents() override { ++m_iWindowWakes; }

    // Input.
    std::vector<std::string> m_vPosted;
    // "key <screen> <code>", then " +<flags>" and "@x,y" when given.
    void vPostInputEvent(int i, int iCode, int iFlags, int iX, int iY) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_vPosted.push_back("key " + std::to_string(i) + " " + std::to_string(iCode) + (iFlags ? " +" + std::to_string(iFlags) : "") +
                            (iX || iY ? "@" + std::to_string(iX) + "," + std::to_string(iY) : ""));
    }
    void vPostTextEvent(int i, uint16_t w) override { m_vPosted.push_back("text " + std::to_string(i) + " " + std::to_string(w)); }
    void vPostCharEvent(int i, uint16_t w) override { m_vPosted.push_back("char " + std::to_string(i) + " " + std::to_string(w)); }

    // Session.
    bool m_bConnected = false, m_bClient = false, m_bServer = false;
    int m_iLan = 3;
    int m_iState = 255;
    bool bInitLanNode() override { return bStep("InitLanNode"); }
    void vCloseTSConnection() override { bStep("CloseTS"); }
    bool bIsTSConnected() override { return m_bConnected; }
    bool bReconnect(const std::string&) override { return bStep("Reconnect"); }
    int iGetTSState() override { return m_iState; }
    void vSetTSState(int i) override { bStep("TSState" + std::to_string(i)); }
    void vSetTSFlag(int i) override { bStep("TSFlag" + std::to_string(i)); }
    void vSetConnectMode(const std::string& s) override { bStep("Mode" + s); }
    void vSendTSLogin() override { bStep("Login"); }
    bool bRealTimeUser() override { return true; }
    bool bIsLanClient() override { return m_bClient; }
    bool bIsDataServer() override { return m_bServer; }
    bool bStartLanReceiver() override { return bStep("LanReceiver"); }
    int iInitLanTransports() override {
        bStep("LanTransports");
        return m_iLan;
    }
    void vSelectNetworkAdapter() override { bStep("Adapter"); }
    int m_iLogin = 1;
    int iClientLogin() override {
        bStep("ClientLogin");
        return m_iLogin;
    }
    void vCloseLanLink() override { bStep("CloseLan"); }
    bool bInitCompressor() override { return bStep("Compressor"); }
    void vFreeCompressor() override { bStep("FreeCompressor"); }
    bool bInitEventBuffer() override { return bStep("EventBuffer"); }
    void vFreeEventBuffer() override { bStep("FreeEventBuffer"); }
    void vDestroyPacketRings() override { bStep("DestroyRings"); }
    void vStartRelays(bool, bool) override { bStep("StartRelays"); }
    void vStopRelays() override { bStep("StopRelays"); }

    // System.
    bool m_bKernel = false;
    int m_iLoad = 0;
    std::vector<int> m_vKindCounts{5, 5, 5};  // kinds 0, 1, 112, used in turn
    int m_iKindCalls = 0;
    void vLoadIntlDailyData() override { bStep("IntlDaily"); }
    void vSetStatusTableHooks() override { bStep("TableHooks"); }
    void vReadCurrentLayoutScenario() override { bStep("LayoutScenario"); }
    bool bRebuildTaskRecords(bool b) override { return bStep(b ? "TaskRecordsReload" : "TaskRecords"); }
    int iLoadStatusTables(bool bWriter) override {
        bStep(bWriter ? "LoadTablesWriter" : "LoadTablesReader");
        return m_iLoad;
    }
    bool bCreateKernel(bool b) override {
        m_bKernel = bStep(b ? "CreateKernel讀寫" : "CreateKernel唯讀");
        return m_bKernel;
    }
    bool bHasKernel() override { return m_bKernel; }
    void vDeleteKernel() override {
        m_bKernel = false;
        bStep("DeleteKernel");
    }
    int iGetOldKindCount(int) override { return m_vKindCounts[static_cast<size_t>(m_iKindCalls++ % 3)]; }
    bool bStartKernel() override { return bStep("StartKernel"); }
    void vTerminateKernel() override { bStep("TerminateKernel"); }
    bool bHistoryDownloadPending() override { return false; }
    void vClearNewDownloadRequest() override { bStep("ClearNewDownload"); }
    void vCheckConnectAddress() override { bStep("CheckAddress"); }
    bool bCreateUpdateHub() override { return bStep("UpdateHub"); }
    bool bLoadKindIndex() override { return bStep("KindIndex"); }
    bool bWriteDataFeedInfo() override { return bStep("DataFeedInfo"); }
    bool bLoadStockLists() override { return bStep("StockLists"); }
    bool bCreateUpdateCounters() override { return bStep("UpdateCounters"); }
    bool bLoadNewStockSettings(int) override { return bStep("NewStock"); }
    bool bLoadAlarmHistory() override { return bStep("AlarmHistory"); }
    bool bLoadInvestmentAccounts() override { return bStep("Investment"); }
    bool bSetupTickUtilities() override { return bStep("TickUtil"); }
    bool bLoadFundamentalFields() override { return bStep("Fundamental"); }
    bool bLoadDownloadSchedule() override { return bStep("Schedule"); }
    bool bCreateAlarmKernel(const std::string& s) override { return bStep("Alarm" + s); }
    bool bCreateRobotKernel(const std::string& s) override { return bStep("Robot" + s); }
    bool bLoadGuessTable() override { return bStep("Guess"); }
    bool bLoadTradeAccounts() override { return bStep("TradeAccounts"); }
    bool bStartDdeServer() override { return bStep("StartDde"); }
    bool bStartTarnDllService() override { return bStep("StartTarnDll"); }
    bool bLoadExRightsData() override { return bStep("ExRights"); }
    void vStartWarrantLoader() override { bStep("Warrants"); }
    void vStopDdeServer() override { bStep("StopDde"); }
    void vStopTarnDllService() override { bStep("StopTarnDll"); }
    void vReleaseTradeAccounts() override { bStep("ReleaseTrade"); }
    void vClearAlarmKernel() override { bStep("ClearAlarm"); }
    void vClearRobotKernel() override { bStep("ClearRobot"); }
    void vFreeConstructed() override { bStep("FreeConstructed"); }
    void vClearUpdateHub() override { bStep("ClearHub"); }
    void vSaveStatusTables(int i) override { bStep("SaveTables" + std::to_string(i)); }
    void vFreeNameTables() override { bStep("FreeNameTables"); }
    void vNotifyMarketCleared() override { bStep("MarketCleared"); }
    void vCloseBrowserWindows() override { bStep("CloseBrowsers"); }

    T_ShellServices tServices() { return T_ShellServices{this, this, this, this, this}; }
};

// Installs the fake and a trace observer; restores a fresh shell after.
class C_CycleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        vResetShellState();
        vForgetBuiltServices();
        vResetScreenWindowState();
        rMessageLoop().vReset();
        vClearCycleHooks();
        vSetShellServices(m_fake.tServices());
        vSetShellTraceObserver([this](const std::string& s) {
            std::lock_guard<std::mutex> hold(m_lockTrace);
            m_vTrace.push_back(s);
        });
        vSetProgramFolderPause(+[](uint32_t) {});
    }
    void TearDown() override {
        vSetShellTraceObserver(nullptr);
        vReleaseStartup();
        rMessageLoop().vReset();
        vClearCycleHooks();
        vResetShellState();
    }
    std::vector<std::string> vTracesWith(const std::string& sPrefix) {
        std::lock_guard<std::mutex> hold(m_lockTrace);
        std::vector<std::string> v;
        for (const auto& s : m_vTrace)
            if (s.compare(0, sPrefix.size(), sPrefix) == 0) v.push_back(s);
        return v;
    }
    bool bTraced(const std::string& s) {
        std::lock_guard<std::mutex> hold(m_lockTrace);
        for (const auto& t : m_vTrace)
            if (t == s) return true;
        return false;
    }
    C_FakeShell m_fake;
    std::mutex m_lockTrace;
    std::vector<std::string> m_vTrace;
};
