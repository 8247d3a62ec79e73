#pragma once
// Stand-ins for the services the shell reaches whose subsystems are not in
// the program yet. Each traces at start that the real one is missing and
// then behaves as an installation without that part: no screens drawn, no
// session, no kernels. The program runs its start-up and cycle through them
// and ends when the screen loop stand-in ends.
#include "shell/CycleServices.h"

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <vector>

class C_MissingSettings : public I_CycleSettings {
public:
    C_MissingSettings();
    bool bReadConfig(bool) override { return true; }
    bool bNetware() override { return false; }
    bool bAuto() override { return false; }
    bool bUpdateExit() override { return false; }
    bool bUsedDeal() override { return false; }
    bool bRobotSearch() override { return true; }
    bool bUseUdp() override { return false; }
    bool bUseIpx() override { return false; }
    bool bScreenFrameSwitch() override { return false; }
    bool bOutsideServices() override { return false; }
    void vSaveFullScreenFlag(bool) override {}
    std::string sTypedServerAddress() override { return ""; }
    void vSetServerAddress(const std::string&) override {}
    std::string sSupportEndpoint() override { return ""; }
};

// Headless screens without drawing: one screen whose loop ends at once.
class C_MissingScreens : public I_ScreenLayer, public I_InputSink {
public:
    C_MissingScreens();
    bool bCreateScreens() override { return true; }
    int iScreenCount() override { return 1; }
    void vDestroyScreens() override {}
    bool bLoadBitmapFonts() override { return true; }
    void vFreeBitmapFonts() override {}
    bool bInitScreenFontSizes(int) override { return true; }
    void vSetScreenTitle(int, const std::string& sTitle) override;
    void vSizeInputQueues(int) override {}
    void vInstallCallbacks() override {}
    void vStartScreenTimer(bool) override {}
    void vShowStartScreen() override {}
    void vSetScreenThreadId(int, int) override {}
    bool bHasScreen(int iScreen) override { return iScreen == 0; }
    void vRunScreenLoop(int iScreen) override;
    void vFocusScreenWindow(int) override {}
    void vShowAllScreenWindows() override {}
    void vMinimiseScreenWindow(int) override {}
    void vPlaceScreenWindows() override {}
    void vSetFocusScreen(int) override {}
    bool bIsPartScreen(int) override { return false; }
    int iZoomState(int) override { return 0; }
    void vTogglePartScreenZoom(int) override {}
    void vActivateScreens() override {}
    bool bScreensActive() override { return false; }
    void vInitMessageAreas() override {}
    void vSetFullViewport() override {}
    int iScreenHeight() override { return 480; }
    void vDrawStatusText(int, const std::string&) override {}
    void vShowStatusBox(const std::string& sText) override;
    void vShowErrorBox(const std::string& sText) override;
    void vSystemMessageBox(const std::string& sTitle, const std::string& sText) override;
    // No box to ask: the answer is No, which leaves the other copy alone.
    bool bAskYesNo(const std::string& sTitle, const std::string& sText) override;
    void vLockScreen(int) override {}
    void vUnlockScreen(int) override {}
    void vPumpWindowEvents() override {}
    void vPostInputEvent(int, int, int, int, int) override {}
    void vPostTextEvent(int, uint16_t) override {}
    void vPostCharEvent(int, uint16_t) override {}
};

// No quote session and no LAN: the link never comes up.
class C_MissingSession : public I_SessionLink {
public:
    C_MissingSession();
    bool bInitLanNode() override { return true; }
    void vCloseTSConnection() override {}
    bool bIsTSConnected() override { return false; }
    bool bReconnect(const std::string&) override { return true; }
    // 255 (no session) until a step sets one, as the connect step does.
    int iGetTSState() override { return m_iState; }
    void vSetTSState(int iState) override { m_iState = iState; }
    void vSetTSFlag(int) override {}
    void vSetConnectMode(const std::string&) override {}
    void vSendTSLogin() override {}
    bool bRealTimeUser() override { return false; }
    bool bIsLanClient() override { return false; }
    bool bIsDataServer() override { return false; }
    bool bStartLanReceiver() override { return true; }
    int iInitLanTransports() override { return 3; }
    int iClientLogin() override { return -1; }
    void vSelectNetworkAdapter() override {}
    void vCloseLanLink() override {}
    bool bInitCompressor() override { return true; }
    void vFreeCompressor() override {}
    bool bInitEventBuffer() override { return true; }
    void vFreeEventBuffer() override {}
    void vDestroyPacketRings() override {}
    void vStartRelays(bool, bool) override {}
    void vStopRelays() override {}

private:
    std::atomic<int> m_iState{255};
};

// No kernels, tables or screens' services: each step does nothing and
// succeeds, and the name tables count one commodity of each old kind so
// that the reset does not ask for a repair it cannot make.
class C_MissingSystem : public I_CycleSystem {
public:
    C_MissingSystem();
    // A system that implements part of the steps names the parts it lacks
    // (one trace line each; a trace line holds about 200 bytes).
    explicit C_MissingSystem(std::initializer_list<const char*> vMissing);
    void vLoadIntlDailyData() override {}
    void vSetStatusTableHooks() override {}
    void vReadCurrentLayoutScenario() override {}
    bool bRebuildTaskRecords(bool) override { return true; }
    int iLoadStatusTables(bool) override { return 0; }
    bool bCreateKernel(bool) override;
    bool bHasKernel() override;
    void vDeleteKernel() override;
    int iGetOldKindCount(int) override { return 1; }
    bool bStartKernel() override { return true; }
    void vTerminateKernel() override {}
    bool bHistoryDownloadPending() override { return false; }
    void vClearNewDownloadRequest() override {}
    // The shell's own server-address check of a failed reset (the settings
    // screen while the address is unusable): no stand-in.
    void vCheckConnectAddress() override;
    bool bCreateUpdateHub() override { return true; }
    bool bLoadKindIndex() override { return true; }
    bool bWriteDataFeedInfo() override { return true; }
    bool bLoadStockLists() override { return true; }
    bool bCreateUpdateCounters() override { return true; }
    bool bLoadNewStockSettings(int) override { return true; }
    bool bLoadAlarmHistory() override { return true; }
    bool bLoadInvestmentAccounts() override { return true; }
    bool bSetupTickUtilities() override { return true; }
    bool bLoadFundamentalFields() override { return true; }
    bool bLoadDownloadSchedule() override { return true; }
    bool bCreateAlarmKernel(const std::string&) override { return true; }
    bool bCreateRobotKernel(const std::string&) override { return true; }
    bool bLoadGuessTable() override { return true; }
    bool bLoadTradeAccounts() override { return true; }
    bool bStartDdeServer() override { return true; }
    bool bStartTarnDllService() override { return true; }
    bool bLoadExRightsData() override { return true; }
    void vStartWarrantLoader() override {}
    void vStopDdeServer() override {}
    void vStopTarnDllService() override {}
    void vReleaseTradeAccounts() override {}
    void vClearAlarmKernel() override {}
    void vClearRobotKernel() override {}
    void vFreeConstructed() override {}
    void vClearUpdateHub() override {}
    void vSaveStatusTables(int) override {}
    void vFreeNameTables() override {}
    void vNotifyMarketCleared() override {}
    void vCloseBrowserWindows() override {}

private:
    bool m_bKernel = false;
};

// The stand-ins as one set of services.
struct T_MissingServices {
    C_MissingSettings tSettings;
    C_MissingScreens tScreens;
    C_MissingSession tSession;
    C_MissingSystem tSystem;
    T_ShellServices tServices() {
        return T_ShellServices{&tSettings, &tScreens, &tScreens, &tSession, &tSystem};
    }
};
