#pragma once
// The screen manager: turns the monitors into the program's numbered screens,
// optionally cuts a large monitor into part screens, gives every screen a
// window and keeps windows and surfaces in step with size, focus and
// full-screen changes. One manager per process, held by g_pScreenManager.
#include "display/DisplayTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class C_DDrawScreen;
typedef void (*PFN_ScreenNotice)(C_DDrawScreen* pScreen, uint32_t dwResult);
class I_ScreenBackend;
struct T_MonitorInfo;

// Message callback: screen number, message, wParam, lParam; nonzero = handled.
typedef uint8_t (*PFN_ScreenMessage)(uint16_t nScreen, uint32_t uMsg, uint64_t wParam, int64_t lParam);

enum : uint16_t {
    EXCLUSIVE_ALWAYS = 4097,
    EXCLUSIVE_NONE = 4098,
};

// The screen's window timers.
enum : uint32_t {
    SCREEN_TIMER_PRESENT = 1,
    SCREEN_TIMER_CURSOR = 2,
};

class C_ScreenManager {
public:
    C_ScreenManager(T_WindowId hMainWnd, bool bFullScreen, uint16_t nMainDisplayer);
    ~C_ScreenManager();
    C_ScreenManager(const C_ScreenManager&) = delete;
    C_ScreenManager& operator=(const C_ScreenManager&) = delete;

    void vFreeScreens();
    void vSelectShownScreens();

    PFN_ScreenMessage m_pfnMessageCallback = nullptr;
    C_DDrawScreen* m_pScreens = nullptr;
    uint16_t m_nExclusiveMode = EXCLUSIVE_NONE;
    bool m_bWindowed = true;
    T_WindowId m_hMainWnd = 0;
    int m_nScreenCount = 0;
    uint16_t m_nModeResolution = 0;
    uint16_t m_nSurfaceResolution = 0;
    std::vector<bool> m_vbSplitAllowed;
    std::vector<bool> m_vbStandardPartSize;
    std::vector<bool> m_vbShown;
    std::vector<std::string> m_vsSplitLayout;
    std::vector<uint16_t> m_vnMinScreenSize;
    uint16_t m_nMainDisplayer = 1;
    T_Point m_ptLastCursor;

    I_ScreenBackend* m_pBackend = nullptr;
};

extern C_ScreenManager* g_pScreenManager;
// The monitor list, in enumeration order (position = monitor index).
extern std::vector<T_MonitorInfo> g_vMonitors;
// Number of screens, copied by start-up from the manager.
extern int g_nScreenCount;

bool bCreateScreens();
void vDestroyScreens();
int bEnumDDrawDevices(C_ScreenManager* pManager);
// Device enumeration callback: a null GUID is the primary display driver.
bool bOnDDrawDevice(const uint8_t* pGuid, const std::string& sDescription, const std::string& sDriverName,
                    C_ScreenManager* pManager, T_MonitorId hMonitor);
void vRebuildMonitorList();
bool bCreateScreenWindows();
// Every screen passes the notice 0x100000 (drawing lost) to pfnNotice.
void vSetAllScreensCallback(PFN_ScreenNotice pfnNotice);
C_DDrawScreen* pFindScreenByIndex(int nScreen);
C_DDrawScreen* pFindScreenByThread(uint32_t dwThreadId);
C_DDrawScreen* pFindScreenByWindow(T_WindowId hWnd);
void vShowAllScreenWindows();
// The window of screen nScreen goes to the task bar (Shift+F12).
void vMinimiseScreenWindow(int nScreen);
bool bScreensActive();
void vActivateScreens(bool bFullScreen);
void vFocusFirstScreen();
void vSetScreenTitle(int nScreen, const std::string& sBig5);
void vSetFocusScreen(int nScreen);
void vInvalidateAllScreens();
void vPlaceScreenWindows();
void vTogglePartScreenZoom(int nScreen);
void vZoomInPartScreen(C_DDrawScreen* pScreen);
void vZoomOutPartScreen(C_DDrawScreen* pScreen);
bool bGetMonitorRect(T_MonitorId hMonitor, T_Rect& rc);
void vWindowSizeForClient(bool bWindowed, int iWidth, int iHeight, int& iOutWidth, int& iOutHeight);

// The screen window procedure (main thread): keeps the screen in step with
// its window, presents on timer 1, then hands the message to the callback.
// Returns 1 when handled.
int64_t iScreenWindowProc(T_WindowId hWnd, uint32_t uMsg, uint64_t wParam, int64_t lParam);
// Timer 1 of every screen whose period has passed: the backend's main loop
// calls this with the tick count.
void vRunScreenTimers(uint32_t dwNow);
// Milliseconds from dwNow to the next timer 1 of any screen, at most iMaxMs
// (0 when one is due): how long a backend may wait for events.
int iScreenTimerWaitMs(uint32_t dwNow, int iMaxMs);
// Alt+Enter as the message callback of start-up handles it: a part screen
// zooms, screen 0 switches between full screen and window. Handled = true.
bool bHandleAltEnter(uint16_t nScreen);
// The callback used until start-up installs its own: Alt+Enter only.
uint8_t uDefaultScreenMessage(uint16_t nScreen, uint32_t uMsg, uint64_t wParam, int64_t lParam);

// The 12x21 program cursor: AND and XOR masks, one word per row, pixels in
// bits 15-4.
extern const uint16_t g_awCursorAnd[21];
extern const uint16_t g_awCursorXor[21];
