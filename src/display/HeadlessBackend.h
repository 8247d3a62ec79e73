#pragma once
// The backend of tests and CI: monitors from a list such as
// "1024x768,1920x1080", windows that are only records, and events that a
// script or a test posts.
#include "display/ScreenBackend.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

struct T_HeadlessWindow {
    uint16_t nScreen = 0;
    T_Rect rcOuter;
    bool bFramed = false;
    bool bTopmost = false;
    bool bShown = false;
    bool bMinimised = false;  // until shown again
    bool bDestroyed = false;
    std::string sTitle;  // Big5, as the program gave it
};

struct T_HeadlessEvent {
    T_WindowId hWnd = 0;
    uint32_t uMsg = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

// Ends the main loop when posted.
constexpr uint32_t WM_QUIT_HEADLESS = 0x0012;

class C_HeadlessBackend : public I_ScreenBackend {
public:
    explicit C_HeadlessBackend(const T_BackendOptions& options);
    // Writes the frames not yet dumped.
    ~C_HeadlessBackend() override;

    const char* pszName() const override { return "headless"; }
    std::vector<T_MonitorInfo> vListMonitors() override;
    T_Rect rcDesktop() override;
    T_DisplayFormat tDisplayFormat(int iMonitorIndex) override;
    T_WindowId hCreateWindow(uint16_t nScreen) override;
    void vDestroyWindow(T_WindowId hWnd) override;
    void vSetWindowStyle(T_WindowId hWnd, bool bFramed) override;
    void vSetWindowPos(T_WindowId hWnd, int x, int y, int iWidth, int iHeight, bool bTopmost) override;
    void vSetWindowTitle(T_WindowId hWnd, const std::string& sBig5) override;
    void vShowWindow(T_WindowId hWnd) override;
    void vFocusWindow(T_WindowId hWnd) override;
    void vMinimiseWindow(T_WindowId hWnd) override;
    bool bClientOrigin(T_WindowId hWnd, T_Point& pt) override;
    void vFramedWindowSize(int iWidth, int iHeight, int& iOutWidth, int& iOutHeight) override;
    void vFrontBufferReady(C_DDrawScreen& screen) override;
    bool bPumpEvents(C_ScreenManager& manager, int iWaitMs) override;
    void vWake() override;

    void vSetMonitors(const std::vector<T_MonitorInfo>& vMonitors);
    void vSetDisplayFormat(const T_DisplayFormat& format);
    void vPostEvent(const T_HeadlessEvent& e);
    T_HeadlessWindow tWindow(T_WindowId hWnd);
    T_WindowId hFocus() const { return m_hFocus; }

    // The frame of a framed window: sides and bottom, and the top with its title bar.
    static constexpr int kFrameSide = 3;
    static constexpr int kFrameTop = 25;
    // A screen's frame dump follows its presentations at most this often:
    // a quote screen presents a dozen times a second, and each PNG costs
    // milliseconds of a core (with a dump every half second, a sixth of an
    // idle headless program's time). Its readers look at whole seconds.
    // The last presentation is always written.
    static constexpr int kDumpGapMs = 1000;

private:
    T_HeadlessWindow* pWindowLocked(T_WindowId hWnd);
    // A screen's front buffer as presented, kept for its next dump.
    struct T_FrameCopy {
        int iWidth = 0, iHeight = 0;
        std::vector<uint8_t> vRgb;
        bool bPending = false;    // presented since the last dump
        uint32_t dwDumped = 0;    // tick count of the last dump
        bool bDumped = false;
    };
    void vDumpFrames();

    std::mutex m_lock;
    T_BackendOptions m_options;
    std::vector<T_MonitorInfo> m_vMonitors;
    T_DisplayFormat m_format;
    std::vector<T_HeadlessWindow> m_vWindows;
    std::vector<T_HeadlessEvent> m_vEvents;
    std::condition_variable m_cvEvents;
    bool m_bWake = false;
    T_WindowId m_hFocus = 0;
    // The frame dumps, by screen number; m_dumpThread writes them.
    std::mutex m_dumpLock;
    std::condition_variable m_cvDump;
    std::map<uint16_t, T_FrameCopy> m_mFrames;
    bool m_bDumpStop = false;
    std::thread m_dumpThread;
};
