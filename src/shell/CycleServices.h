#pragma once
// What start-up, the application cycle and the screen-window messages need
// of the subsystems around the shell. Each group is a narrow interface that
// its owner implements; the program installs the real ones it has and the
// stand-ins (MissingServices.h) for the rest, which trace at start that the
// real service is not there.
#include <cstdint>
#include <functional>
#include <string>

// Settings of CONFIG.DAT that the cycle reads, and the readers it runs.
class I_CycleSettings {
public:
    virtual ~I_CycleSettings() = default;
    // Full reader of the working folder's copy; bNode: the node's copy.
    virtual bool bReadConfig(bool bNode) = 0;
    virtual bool bNetware() = 0;          // NETWARE(Y/N)
    virtual bool bAuto() = 0;             // AUTO
    virtual bool bUpdateExit() = 0;       // UPDATE_EXIT
    virtual bool bUsedDeal() = 0;         // USED_DEAL is 1
    virtual bool bRobotSearch() = 0;      // ROBOT_SEARCH is not "N"
    virtual bool bUseUdp() = 0;           // USEUDP
    virtual bool bUseIpx() = 0;           // USEIPX
    virtual bool bScreenFrameSwitch() = 0;  // SCREEN_FRAME_SWITCH
    virtual bool bOutsideServices() = 0;  // the outside-program rings are on
    virtual void vSaveFullScreenFlag(bool bFullScreen) = 0;
    // The server address typed on the login screen ("00" or empty: none).
    virtual std::string sTypedServerAddress() = 0;
    virtual void vSetServerAddress(const std::string& sAddress) = 0;
    // Support endpoint of the remote-assistance program, "host:port".
    virtual std::string sSupportEndpoint() = 0;
};

// The screen layer: screens, windows, fonts, input queues and boxes.
class I_ScreenLayer {
public:
    virtual ~I_ScreenLayer() = default;
    virtual bool bCreateScreens() = 0;
    virtual int iScreenCount() = 0;
    virtual void vDestroyScreens() = 0;
    virtual bool bLoadBitmapFonts() = 0;
    virtual void vFreeBitmapFonts() = 0;
    virtual bool bInitScreenFontSizes(int iScreen) = 0;
    virtual void vSetScreenTitle(int iScreen, const std::string& sTitle) = 0;
    virtual void vSizeInputQueues(int iCount) = 0;
    // Installs the shell's message callback and the redraw callback.
    virtual void vInstallCallbacks() = 0;
    virtual void vStartScreenTimer(bool bOn) = 0;
    virtual void vShowStartScreen() = 0;
    virtual void vSetScreenThreadId(int iScreen, int iThreadId) = 0;
    virtual bool bHasScreen(int iScreen) = 0;
    // The per-screen loop of screen iScreen; returns when the screen ends.
    virtual void vRunScreenLoop(int iScreen) = 0;
    virtual void vFocusScreenWindow(int iScreen) = 0;
    virtual void vShowAllScreenWindows() = 0;
    virtual void vMinimiseScreenWindow(int iScreen) = 0;
    virtual void vPlaceScreenWindows() = 0;
    virtual void vSetFocusScreen(int iScreen) = 0;
    virtual bool bIsPartScreen(int iScreen) = 0;
    virtual int iZoomState(int iScreen) = 0;
    virtual void vTogglePartScreenZoom(int iScreen) = 0;
    virtual void vActivateScreens() = 0;
    virtual bool bScreensActive() = 0;
    virtual void vInitMessageAreas() = 0;
    virtual void vSetFullViewport() = 0;
    virtual int iScreenHeight() = 0;
    virtual void vDrawStatusText(int iRow, const std::string& sText) = 0;
    virtual void vShowStatusBox(const std::string& sText) = 0;
    virtual void vShowErrorBox(const std::string& sText) = 0;
    // Windows-style "Error" box of the environment step.
    virtual void vSystemMessageBox(const std::string& sTitle, const std::string& sText) = 0;
    // Yes/No warning box; true for Yes.
    virtual bool bAskYesNo(const std::string& sTitle, const std::string& sText) = 0;
    // The screen's drawing lock (held while its thread is "suspended").
    virtual void vLockScreen(int iScreen) = 0;
    virtual void vUnlockScreen(int iScreen) = 0;
    // Pumps the window system's events into the shell (nothing headless).
    virtual void vPumpWindowEvents() = 0;
    // The same, first waiting up to dwWaitMs for an event, a screen's timer
    // or vWakeWindowEvents; false when there is nothing to wait on (the
    // caller waits by itself).
    virtual bool bWaitWindowEvents(uint32_t /*dwWaitMs*/) { return false; }
    // Any thread: ends that wait at once.
    virtual void vWakeWindowEvents() {}
};

// Codes posted to a screen's input queue.
class I_InputSink {
public:
    virtual ~I_InputSink() = default;
    // iCode: a virtual key (the queue makes the key code from it and the
    // modifier bits in iFlags), a mouse code (iFlags: the button state) or a
    // program code such as the redraw key.
    virtual void vPostInputEvent(int iScreen, int iCode, int iFlags = 0, int iX = 0, int iY = 0) = 0;
    virtual void vPostTextEvent(int iScreen, uint16_t wChar) = 0;
    virtual void vPostCharEvent(int iScreen, uint16_t wChar) = 0;
};

// The quote-server session and the LAN relay.
class I_SessionLink {
public:
    virtual ~I_SessionLink() = default;
    virtual bool bInitLanNode() = 0;
    virtual void vCloseTSConnection() = 0;
    virtual bool bIsTSConnected() = 0;
    virtual bool bReconnect(const std::string& sAddress) = 0;
    virtual int iGetTSState() = 0;
    virtual void vSetTSState(int iState) = 0;
    virtual void vSetTSFlag(int iFlag) = 0;
    virtual void vSetConnectMode(const std::string& sMode) = 0;
    virtual void vSendTSLogin() = 0;
    virtual bool bRealTimeUser() = 0;
    virtual bool bIsLanClient() = 0;
    virtual bool bIsDataServer() = 0;
    virtual bool bStartLanReceiver() = 0;  // false: the reception thread did not start
    virtual int iInitLanTransports() = 0;  // 3 ok, 2 UDP failed, 1 IPX failed, 0 both
    virtual void vSelectNetworkAdapter() = 0;
    // A LAN client's login at its data server: 1 in, 0 full, -1 no answer.
    virtual int iClientLogin() = 0;
    virtual void vCloseLanLink() = 0;  // unregister or clear clients, close transports and receiver
    virtual bool bInitCompressor() = 0;
    virtual void vFreeCompressor() = 0;
    virtual bool bInitEventBuffer() = 0;
    virtual void vFreeEventBuffer() = 0;
    virtual void vDestroyPacketRings() = 0;
    virtual void vStartRelays(bool bUdp, bool bIpx) = 0;
    virtual void vStopRelays() = 0;
};

// The services one cycle builds and releases, in the order of the cycle.
// Each operation belongs to the subsystem that owns it; the shell only
// fixes the order and what a failure does.
class I_CycleSystem {
public:
    virtual ~I_CycleSystem() = default;
    // Reset.
    virtual void vLoadIntlDailyData() = 0;
    virtual void vSetStatusTableHooks() = 0;
    virtual void vReadCurrentLayoutScenario() = 0;
    virtual bool bRebuildTaskRecords(bool bReload) = 0;
    virtual int iLoadStatusTables(bool bWriter) = 0;
    virtual bool bCreateKernel(bool bReadWrite) = 0;
    virtual bool bHasKernel() = 0;
    virtual void vDeleteKernel() = 0;
    virtual int iGetOldKindCount(int iKind) = 0;
    virtual bool bStartKernel() = 0;
    virtual void vTerminateKernel() = 0;
    virtual bool bHistoryDownloadPending() = 0;
    virtual void vClearNewDownloadRequest() = 0;
    virtual void vCheckConnectAddress() = 0;
    // Construction.
    virtual bool bCreateUpdateHub() = 0;
    virtual bool bLoadKindIndex() = 0;
    virtual bool bWriteDataFeedInfo() = 0;
    virtual bool bLoadStockLists() = 0;
    virtual bool bCreateUpdateCounters() = 0;
    virtual bool bLoadNewStockSettings(int iScreens) = 0;
    virtual bool bLoadAlarmHistory() = 0;
    virtual bool bLoadInvestmentAccounts() = 0;
    virtual bool bSetupTickUtilities() = 0;
    virtual bool bLoadFundamentalFields() = 0;
    virtual bool bLoadDownloadSchedule() = 0;
    virtual bool bCreateAlarmKernel(const std::string& sFolder) = 0;
    virtual bool bCreateRobotKernel(const std::string& sFolder) = 0;
    virtual bool bLoadGuessTable() = 0;
    virtual bool bLoadTradeAccounts() = 0;
    virtual bool bStartDdeServer() = 0;
    virtual bool bStartTarnDllService() = 0;
    virtual bool bLoadExRightsData() = 0;
    virtual void vStartWarrantLoader() = 0;
    // Teardown.
    virtual void vStopDdeServer() = 0;
    virtual void vStopTarnDllService() = 0;
    virtual void vReleaseTradeAccounts() = 0;
    virtual void vClearAlarmKernel() = 0;
    virtual void vClearRobotKernel() = 0;
    virtual void vFreeConstructed() = 0;  // field table ... stock lists
    virtual void vClearUpdateHub() = 0;
    virtual void vSaveStatusTables(int iMode) = 0;
    virtual void vFreeNameTables() = 0;
    // Market clearing hooks of the status tables.
    virtual void vNotifyMarketCleared() = 0;
    virtual void vCloseBrowserWindows() = 0;
};

// Extra steps other subsystems add at named points of the cycle.
enum class E_CycleHook { RESET_BEGIN, CONSTRUCT_END, TEARDOWN_BEGIN, TEARDOWN_END, COUNT };
void vAddCycleHook(E_CycleHook eWhere, std::function<void()> fn);
void vRunCycleHooks(E_CycleHook eWhere);
void vClearCycleHooks();

struct T_ShellServices {
    I_CycleSettings* pSettings = nullptr;
    I_ScreenLayer* pScreens = nullptr;
    I_InputSink* pInput = nullptr;
    I_SessionLink* pSession = nullptr;
    I_CycleSystem* pSystem = nullptr;
};

// Installs the services (every pointer non-null; the caller keeps them alive).
void vSetShellServices(const T_ShellServices& t);
const T_ShellServices& rShell();
