#pragma once
// What the screen layer needs of the machine's display: the monitors, one
// window per screen, and showing a presented front buffer. Two backends:
// "window" (SDL, calls made on the main thread only) and "headless" (virtual
// monitors, no window; the front buffers stay for tests and frame dumps).
#include "display/DisplayTypes.h"

#include <memory>
#include <string>
#include <vector>

class C_DDrawScreen;
class C_ScreenManager;

struct T_MonitorInfo {
    std::string sDeviceName;   // "\\.\DISPLAY1" ...: matches the driver name of its device
    std::string sDescription;  // what the system calls the monitor
    T_Rect rcMonitor;          // in virtual-desktop coordinates
    T_Rect rcWork;
    bool bPrimary = false;
};

struct T_DisplayFormat {
    int iBitsPerPixel = 32;
    bool b555 = false;  // 16-bit 5:5:5 (else 5:6:5)
};

class I_ScreenBackend {
public:
    virtual ~I_ScreenBackend() = default;
    virtual const char* pszName() const = 0;
    // Enumeration order is the monitor index. Never empty: a machine without
    // monitor information reports the primary alone.
    virtual std::vector<T_MonitorInfo> vListMonitors() = 0;
    // The desktop rectangle (the primary display driver's device).
    virtual T_Rect rcDesktop() = 0;
    virtual T_DisplayFormat tDisplayFormat(int iMonitorIndex) = 0;

    // Windows. Creation happens on the main thread; the other calls may come
    // from any thread and a backend defers them to the main thread.
    virtual T_WindowId hCreateWindow(uint16_t nScreen) = 0;
    virtual void vDestroyWindow(T_WindowId hWnd) = 0;
    // bFramed: a framed window (title bar, borders); else a plain full-screen one.
    virtual void vSetWindowStyle(T_WindowId hWnd, bool bFramed) = 0;
    virtual void vSetWindowPos(T_WindowId hWnd, int x, int y, int iWidth, int iHeight, bool bTopmost) = 0;
    virtual void vSetWindowTitle(T_WindowId hWnd, const std::string& sBig5) = 0;
    virtual void vShowWindow(T_WindowId hWnd) = 0;
    virtual void vFocusWindow(T_WindowId hWnd) = 0;
    virtual void vMinimiseWindow(T_WindowId hWnd) = 0;
    // Top-left of the client area in desktop coordinates.
    virtual bool bClientOrigin(T_WindowId hWnd, T_Point& pt) = 0;
    // Outer size of a framed window whose client area is iWidth x iHeight.
    virtual void vFramedWindowSize(int iWidth, int iHeight, int& iOutWidth, int& iOutHeight) = 0;

    // Called under the screen lock after a presentation filled the front buffer.
    virtual void vFrontBufferReady(C_DDrawScreen& screen) = 0;
    // Main thread: handle pending window events and upload presented front
    // buffers, waiting at most iWaitMs for an event. False once the user
    // closed the program.
    virtual bool bPumpEvents(C_ScreenManager& manager, int iWaitMs) = 0;
    // Any thread: ends a wait of bPumpEvents at once (a message was posted
    // to the main thread's loop).
    virtual void vWake() {}
};

// Options of the backends, from the command line and the environment.
struct T_BackendOptions {
    std::string sBackend;      // "window", "headless" or empty (choose)
    std::string sMonitors;     // headless: "1024x768,1920x1080"
    int iBitsPerPixel = 32;    // headless: 8, 15 (5:5:5), 16 (5:6:5), 24, 32
    std::string sFrameDump;    // headless: folder for PNG dumps of the presentations
    std::string sKeyScript;    // key names for the waiting key reads, "1,ESC,Q,Y"
};

// Reads "--display NAME", "--headless", "--monitors LIST", "--bpp N",
// "--frame-dump FOLDER", "--keys LIST" out of the arguments (removing them),
// then TWQUOTE_DISPLAY, TWQUOTE_MONITORS, TWQUOTE_BPP, TWQUOTE_FRAME_DUMP,
// TWQUOTE_KEYS for
// what the command line left open.
T_BackendOptions tReadBackendOptions(std::vector<std::string>& vArgs);
// Parses "WxH[,WxH...]"; the monitors sit side by side from x 0. False on a
// malformed list.
bool bParseMonitorList(const std::string& sList, std::vector<T_MonitorInfo>& vMonitors);

std::unique_ptr<I_ScreenBackend> pCreateHeadlessBackend(const T_BackendOptions& options);
// Null when SDL or the display cannot be opened (the reason is traced).
std::unique_ptr<I_ScreenBackend> pCreateWindowBackend();
// The backend the options ask for; "window" is the default when a display
// exists. A window backend that fails to start falls back to headless with
// a trace line.
std::unique_ptr<I_ScreenBackend> pCreateScreenBackend(const T_BackendOptions& options);

// The process's backend, used by bCreateScreens.
I_ScreenBackend* pScreenBackend();
void vSetScreenBackend(std::unique_ptr<I_ScreenBackend> pBackend);
