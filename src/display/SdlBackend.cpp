// The window backend: one SDL window per screen. SDL is called on the main
// thread only; calls from screen threads are queued and run by the pump, and
// presented front buffers are copied aside and uploaded by the main thread.
#include "display/ScreenBackend.h"

#ifndef TQ_HAVE_SDL2

// Without SDL2 there is no window backend; callers get the same null as when SDL cannot start.
std::unique_ptr<I_ScreenBackend> pCreateWindowBackend() { return nullptr; }

#else

#include "display/DDrawScreen.h"
#include "display/DisplayLoss.h"
#include "display/InputMessages.h"
#include "display/ScreenManager.h"
#include "display/KeyScript.h"
#include "display/WinMsg.h"
#include "foundation/BugOut.h"
#include "platform/Big5.h"
#include "platform/Clock.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Packs a point the way Windows does in lParam: x in the low 16 bits, y above. The casts to
// uint16_t keep a negative x from spreading its sign over y: (-1, 2) becomes 0x2FFFF.
int64_t llPoint(int x, int y) { return int64_t(uint16_t(int16_t(x))) | (int64_t(uint16_t(int16_t(y))) << 16); }

// Windows mouse key flags: left button with Ctrl held gives 0x0009. Shift and Ctrl come from the
// modifier state at the time of the call, not from the mouse event.
uint64_t qwMouseKeys(uint32_t uButtons) {
    uint64_t w = 0;
    if (uButtons & SDL_BUTTON_LMASK) w |= 0x0001;
    if (uButtons & SDL_BUTTON_RMASK) w |= 0x0002;
    if (uButtons & SDL_BUTTON_MMASK) w |= 0x0010;
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) w |= 0x0004;
    if (mod & KMOD_CTRL) w |= 0x0008;
    return w;
}

struct T_SdlWindow {
    SDL_Window* pWindow = nullptr;
    T_Point ptClient;     // cached client origin, readable from any thread
    bool bFramed = true;
    // The last presented front buffer, 0x00RRGGBB rows.
    std::vector<uint32_t> vPixels;
    int iPixW = 0;
    int iPixH = 0;
    bool bDirty = false;
    bool bWhole = false;           // the next upload covers the whole window
    std::vector<SDL_Rect> vDamage;  // else these parts of it
};

// Work reaches the main thread on two paths. vOnMain queues window calls under m_queueLock, and
// vFrontBufferReady stores pixels and damage in the window record under m_lock; both then call
// vWake. bPumpEvents sleeps until there is something to do, turns SDL events into Windows-style
// messages for iScreenWindowProc, runs the queue and the timers, and uploads the changed windows.
// Neither mutex is recursive, and functions given to vOnMain may take m_lock themselves, so a
// caller must release it first. Once m_bLost is set, queued and new window calls are dropped.
class C_SdlBackend : public I_ScreenBackend {
public:
    // Must be built on the thread that will run the pump, as that thread is remembered as the main
    // one. If eventfd fails, the descriptor is negative and vWaitForWork leaves the waiting to
    // SDL.
    C_SdlBackend() : m_mainThread(std::this_thread::get_id()), m_iWakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        vBuildCursor();
    }

    ~C_SdlBackend() override {
        if (m_iWakeFd >= 0) ::close(m_iWakeFd);
        // A lost display takes its windows with it; any call now would wait
        // for an answer that never comes.
        if (m_bLost) return;
        for (auto& [id, w] : m_mapWindows) vFreeWindow(w);
        if (m_pCursor) SDL_FreeCursor(m_pCursor);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    const char* pszName() const override { return "window"; }

    std::vector<T_MonitorInfo> vListMonitors() override {
        std::vector<T_MonitorInfo> v;
        const int n = SDL_GetNumVideoDisplays();
        for (int i = 0; i < n; ++i) {
            SDL_Rect rc, rcWork;
            if (SDL_GetDisplayBounds(i, &rc) != 0) continue;
            if (SDL_GetDisplayUsableBounds(i, &rcWork) != 0) rcWork = rc;
            T_MonitorInfo m;
            char szName[32];
            std::snprintf(szName, sizeof szName, "\\\\.\\DISPLAY%d", i + 1);
            m.sDeviceName = szName;
            const char* pszSdlName = SDL_GetDisplayName(i);
            m.sDescription = pszSdlName ? pszSdlName : szName;
            // SDL gives a width and height, T_Rect takes right and bottom edges just past the
            // area: x 1024 with width 1280 gives right 2304.
            m.rcMonitor = T_Rect{rc.x, rc.y, rc.x + rc.w, rc.y + rc.h};
            m.rcWork = T_Rect{rcWork.x, rcWork.y, rcWork.x + rcWork.w, rcWork.y + rcWork.h};
            m.bPrimary = i == 0;
            v.push_back(m);
        }
        if (v.empty()) {
            T_MonitorInfo m;
            m.sDeviceName = "DISPLAY";
            m.sDescription = "DISPLAY";
            m.rcMonitor = m.rcWork = T_Rect{0, 0, 1024, 768};
            m.bPrimary = true;
            v.push_back(m);
        }
        return v;
    }

    T_Rect rcDesktop() override {
        SDL_Rect rc;
        if (SDL_GetDisplayBounds(0, &rc) != 0) return T_Rect{0, 0, 1024, 768};
        return T_Rect{rc.x, rc.y, rc.x + rc.w, rc.y + rc.h};
    }

    T_DisplayFormat tDisplayFormat(int) override { return T_DisplayFormat{32, false}; }

    // The id has to be returned at once, so a call from another thread is refused, not queued. The
    // window starts hidden at a nominal size; vSetWindowPos gives it its place. 0 means failure,
    // as SDL's window ids start at 1.
    T_WindowId hCreateWindow(uint16_t nScreen) override {
        if (!bOnMainThread()) {
            iBugOut(0, "display: window of screen %u asked for off the main thread", unsigned(nScreen));
            return 0;
        }
        if (m_bLost) return 0;
        SDL_Window* pWindow = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        if (!pWindow) {
            iBugOut(0, "display: SDL_CreateWindow failed: %s", SDL_GetError());
            return 0;
        }
        // Watching the connection and finding its descriptor both take a window, so they are tried
        // here, again with each new window until they succeed.
        if (!m_bWatching) m_bWatching = bWatchDisplayLoss(pWindow, &vOnDisplayLost, this);
        if (m_iDisplayFd < 0) m_iDisplayFd = iDisplayConnectionFd(pWindow);
        if (m_pCursor) SDL_SetCursor(m_pCursor);
        const T_WindowId id = SDL_GetWindowID(pWindow);
        std::lock_guard<std::mutex> lock(m_lock);
        T_SdlWindow& w = m_mapWindows[id];
        w.pWindow = pWindow;
        return id;
    }

    void vDestroyWindow(T_WindowId hWnd) override {
        vOnMain([this, hWnd] {
            // The lock covers lookup, destruction and removal, so no other thread finds a record
            // whose window is gone. An unknown or already destroyed id does nothing.
            std::lock_guard<std::mutex> lock(m_lock);
            auto it = m_mapWindows.find(hWnd);
            if (it == m_mapWindows.end()) return;
            vFreeWindow(it->second);
            m_mapWindows.erase(it);
        });
    }

    void vSetWindowStyle(T_WindowId hWnd, bool bFramed) override {
        {
            // Recorded at once, not in the queued call, because a vSetWindowPos that follows
            // directly needs it to reckon the frame.
            std::lock_guard<std::mutex> lock(m_lock);
            if (auto* p = pFind(hWnd)) p->bFramed = bFramed;
        }
        vOnMain([this, hWnd, bFramed] {
            if (SDL_Window* p = pWindowOf(hWnd)) SDL_SetWindowBordered(p, bFramed ? SDL_TRUE : SDL_FALSE);
        });
    }

    void vSetWindowPos(T_WindowId hWnd, int x, int y, int iWidth, int iHeight, bool) override {
        // The size given is the outer size; SDL places and sizes the client area.
        int t = 0, l = 0, b = 0, r = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            T_SdlWindow* p = pFind(hWnd);
            if (!p) return;
            if (p->bFramed) vBorders(t, l, b, r);
            // Set before the window has really moved, so bClientOrigin answers at once; a later
            // MOVED event replaces it with the actual position.
            p->ptClient = T_Point{x + l, y + t};
        }
        // With borders of 30 above and 4 elsewhere, an outer 808 x 634 at (100, 100) becomes a
        // client area of 800 x 600 at (104, 130).
        const int cw = iWidth - l - r, ch = iHeight - t - b;
        vOnMain([this, hWnd, x, y, l, t, cw, ch] {
            SDL_Window* p = pWindowOf(hWnd);
            if (!p) return;
            if (cw <= 0 || ch <= 0) {
                SDL_HideWindow(p);  // a part hidden by a zoomed sibling
                return;
            }
            SDL_SetWindowSize(p, cw, ch);
            SDL_SetWindowPosition(p, x + l, y + t);
            // A window hidden as an empty part comes back here, but only after vShowWindow has
            // been used once; placing windows before then shows nothing.
            if (!(SDL_GetWindowFlags(p) & SDL_WINDOW_SHOWN) && m_bShowOnPlace) SDL_ShowWindow(p);
        });
    }

    void vSetWindowTitle(T_WindowId hWnd, const std::string& sBig5) override {
        // Converted here and captured by value, as sBig5 may be gone by the time the queued call
        // runs.
        const std::string sUtf8 = N_Platform::sBig5ToUtf8(sBig5);
        vOnMain([this, hWnd, sUtf8] {
            if (SDL_Window* p = pWindowOf(hWnd)) SDL_SetWindowTitle(p, sUtf8.c_str());
        });
    }

    void vShowWindow(T_WindowId hWnd) override {
        m_bShowOnPlace = true;
        vOnMain([this, hWnd] {
            if (SDL_Window* p = pWindowOf(hWnd)) SDL_ShowWindow(p);
        });
    }

    void vFocusWindow(T_WindowId hWnd) override {
        vOnMain([this, hWnd] {
            if (SDL_Window* p = pWindowOf(hWnd)) SDL_RaiseWindow(p);
        });
    }

    void vMinimiseWindow(T_WindowId hWnd) override {
        vOnMain([this, hWnd] {
            if (SDL_Window* p = pWindowOf(hWnd)) SDL_MinimizeWindow(p);
        });
    }

    bool bClientOrigin(T_WindowId hWnd, T_Point& pt) override {
        std::lock_guard<std::mutex> lock(m_lock);
        T_SdlWindow* p = pFind(hWnd);
        if (!p) return false;
        pt = p->ptClient;
        return true;
    }

    // The reverse of the subtraction in vSetWindowPos. Until vLearnBorders has read real sizes the
    // borders are 0 and the outer size equals the client size.
    void vFramedWindowSize(int iWidth, int iHeight, int& iOutWidth, int& iOutHeight) override {
        int t = 0, l = 0, b = 0, r = 0;
        vBorders(t, l, b, r);
        iOutWidth = iWidth + l + r;
        iOutHeight = iHeight + t + b;
    }

    void vFrontBufferReady(C_DDrawScreen& screen) override {
        // Under the screen lock, any thread: keep a copy for the main thread.
        std::lock_guard<std::mutex> lock(m_lock);
        T_SdlWindow* p = pFind(screen.m_hWnd);
        if (!p || screen.m_nFrontWidth <= 0 || screen.m_nFrontHeight <= 0) return;
        // Compared before the new size is stored. After a size change the rows have another
        // length, so the whole picture is copied and the damage list is not enough.
        const bool bResized = p->iPixW != screen.m_nFrontWidth || p->iPixH != screen.m_nFrontHeight;
        p->iPixW = screen.m_nFrontWidth;
        p->iPixH = screen.m_nFrontHeight;
        p->vPixels.resize(size_t(p->iPixW) * size_t(p->iPixH));
        const T_Rect rcAll{0, 0, p->iPixW, p->iPixH};
        if (bResized || screen.m_vFrontDamage.empty()) {
            vCopyFront(screen, *p, rcAll);
            p->bWhole = true;
        } else {
            for (T_Rect rc : screen.m_vFrontDamage) {
                rc = T_Rect{std::max(rc.left, 0), std::max(rc.top, 0), std::min(rc.right, p->iPixW),
                            std::min(rc.bottom, p->iPixH)};
                if (rc.bEmpty()) continue;
                vCopyFront(screen, *p, rc);
                // Rectangles add up over several presents until vRender takes them, so a slow main
                // thread loses no part of the picture.
                p->vDamage.push_back(SDL_Rect{rc.left, rc.top, rc.iWidth(), rc.iHeight()});
            }
        }
        p->bDirty = true;
        vWake();
    }

    bool bPumpEvents(C_ScreenManager&, int iWaitMs) override {
        if (m_bLost) return false;
        vTakeWake();
        vRunQueued();
        // Calls queued earlier have run by now, so sleeping does not delay them. The sleep ends at
        // the latest when the next screen timer is due: with 100 ms allowed and a timer due in 15,
        // it is 15.
        if (iWaitMs > 0 && !m_bLost) vWaitForWork(iScreenTimerWaitMs(N_Platform::dwGetTickCount(), iWaitMs));
        vTakeWake();
        SDL_Event e;
        bool bRun = true;
        while (!m_bLost && SDL_PollEvent(&e)) bRun &= bHandle(e);
        vDeliverScriptedKeys();
        vRunQueued();
        // Before the upload, so that what a timer presents reaches the window in the same pass.
        vRunScreenTimers(N_Platform::dwGetTickCount());
        vUpload();
        // A lost display ends the program as closing its windows does.
        return bRun && !m_bLost;
    }

    void vWake() override {
        // One wake at a time: the main thread takes it before it looks for work.
        if (m_iWakeFd >= 0 && !m_bWakeArmed.exchange(true)) {
            const uint64_t u = 1;
            [[maybe_unused]] const ssize_t n = ::write(m_iWakeFd, &u, sizeof u);
        }
    }

private:
    bool bOnMainThread() const { return std::this_thread::get_id() == m_mainThread; }

    // On the main thread fn runs at once, possibly ahead of calls that other threads queued
    // earlier. From elsewhere it is only queued and the caller does not wait, so fn must capture
    // what it needs by value.
    void vOnMain(std::function<void()> fn) {
        if (m_bLost) return;
        if (bOnMainThread()) {
            fn();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            m_vQueued.push_back(std::move(fn));
        }
        vWake();
    }

    void vTakeWake() {
        if (m_iWakeFd < 0) return;
        m_bWakeArmed = false;
        // One read empties the eventfd counter whatever its value; with nothing written it fails
        // at once instead of blocking.
        uint64_t u = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_iWakeFd, &u, sizeof u);
    }

    // Sleeps until the X server sends something, another thread wakes the
    // loop, or iWaitMs pass; not at all while work is waiting. Events that
    // Xlib has read already are in SDL's queue after the pump.
    void vWaitForWork(int iWaitMs) {
        if (iWaitMs <= 0) return;
        if (m_iDisplayFd < 0 || m_iWakeFd < 0) {
            SDL_WaitEventTimeout(nullptr, iWaitMs);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            if (!m_vQueued.empty()) return;
        }
        {
            std::lock_guard<std::mutex> lock(m_lock);
            for (const auto& [id, w] : m_mapWindows)
                if (w.bDirty) return;
        }
        SDL_PumpEvents();
        if (m_bLost || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
        pollfd a[2] = {{m_iDisplayFd, POLLIN, 0}, {m_iWakeFd, POLLIN, 0}};
        ::poll(a, 2, iWaitMs);
    }

    void vRunQueued() {
        std::vector<std::function<void()>> v;
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            // Swapped out so the functions run without m_queueLock: other threads can go on
            // queuing, and what they add waits for the next call.
            v.swap(m_vQueued);
        }
        for (auto& fn : v) {
            if (m_bLost) return;
            fn();
        }
    }

    static void vOnDisplayLost(void* pContext) { static_cast<C_SdlBackend*>(pContext)->m_bLost = true; }

    // One rectangle of a presented front buffer into the window's copy.
    static void vCopyFront(const C_DDrawScreen& screen, T_SdlWindow& w, const T_Rect& rc) {
        // Four-byte front pixels have the window copy's layout already, so whole row pieces are
        // copied. Rows in both buffers are iPixW long, and rc must lie inside them.
        if (screen.m_nBytesPerPixel == 4) {
            for (int y = rc.top; y < rc.bottom; ++y)
                std::memcpy(&w.vPixels[size_t(y) * w.iPixW + rc.left],
                            screen.m_vFront.data() + (size_t(y) * w.iPixW + rc.left) * 4, size_t(rc.iWidth()) * 4);
            return;
        }
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                const COLORREF cr = screen.lPixelToColorRef(screen.dwGetFrontPixel(x, y), true);
                // COLORREF holds blue on top and red at the bottom, so the two swap: 0x000000FF,
                // pure red, becomes 0x00FF0000.
                w.vPixels[size_t(y) * w.iPixW + x] = ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
            }
    }

    // Call with m_lock held, and do not use the pointer after releasing it.
    T_SdlWindow* pFind(T_WindowId hWnd) {
        auto it = m_mapWindows.find(hWnd);
        return it == m_mapWindows.end() ? nullptr : &it->second;
    }

    // Takes m_lock itself, so the caller must not hold it. The returned window stays valid while
    // main-thread code uses it, because windows are destroyed on that thread.
    SDL_Window* pWindowOf(T_WindowId hWnd) {
        std::lock_guard<std::mutex> lock(m_lock);
        T_SdlWindow* p = pFind(hWnd);
        return p ? p->pWindow : nullptr;
    }

    // Frame sizes of a framed window: read from a real window once known.
    void vBorders(int& t, int& l, int& b, int& r) {
        t = m_iBorderTop;
        l = m_iBorderLeft;
        b = m_iBorderBottom;
        r = m_iBorderRight;
    }

    static void vFreeWindow(T_SdlWindow& w) {
        if (w.pWindow) SDL_DestroyWindow(w.pWindow);
        w = T_SdlWindow{};
    }

    // The program cursor, 12 x 21 with its hot spot at the top-left pixel:
    // XOR bit white, AND bit alone transparent, both clear black.
    void vBuildCursor() {
        // SDL wants cursor widths in multiples of 8, so the 12 columns go into 16 and the last
        // four stay transparent.
        uint8_t abData[21 * 2] = {}, abMask[21 * 2] = {};
        for (int y = 0; y < 21; ++y) {
            for (int x = 0; x < 16; ++x) {
                const uint16_t bit = uint16_t(0x8000 >> x);
                const bool bXor = g_awCursorXor[y] & bit, bAnd = g_awCursorAnd[y] & bit;
                const bool bInside = x < 12;
                bool bD = false, bM = false;
                if (bInside && bXor) bM = true;               // white
                else if (bInside && !bAnd) bD = bM = true;    // black
                if (bD) abData[y * 2 + x / 8] |= uint8_t(0x80 >> (x % 8));
                if (bM) abMask[y * 2 + x / 8] |= uint8_t(0x80 >> (x % 8));
            }
        }
        m_pCursor = SDL_CreateCursor(abData, abMask, 16, 21, 0, 0);
    }

    void vUpload() {
        // Held through the drawing, since vRender's source surface points into vPixels and a
        // present from another thread could resize it.
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto& [id, w] : m_mapWindows) {
            if (m_bLost) return;
            if (!w.bDirty) continue;
            w.bDirty = false;
            vRender(w);
        }
    }

    // The screens are copied from memory into the window's own surface (no
    // renderer state to go stale when the window changes size): the parts
    // presented since the last upload, or all of it after a size change or
    // an exposure.
    void vRender(T_SdlWindow& w) {
        // Called with m_lock held. Taking the list also empties it, so presents that follow start
        // a new one.
        std::vector<SDL_Rect> vDamage;
        vDamage.swap(w.vDamage);
        const bool bWhole = w.bWhole;
        w.bWhole = false;
        if (m_bLost || w.vPixels.empty() || !w.pWindow) return;
        // Asked for anew each time, because SDL drops the old surface when the window changes
        // size.
        SDL_Surface* pTarget = SDL_GetWindowSurface(w.pWindow);
        if (!pTarget) return;
        // Wraps vPixels without copying; freeing the surface leaves the pixels alone. RGB888 here
        // means 32-bit 0x00RRGGBB, as vCopyFront stores it.
        SDL_Surface* pSource = SDL_CreateRGBSurfaceWithFormatFrom(w.vPixels.data(), w.iPixW, w.iPixH, 32, w.iPixW * 4,
                                                                  SDL_PIXELFORMAT_RGB888);
        if (!pSource) return;
        if (bWhole || vDamage.empty() || pTarget->w != w.iPixW || pTarget->h != w.iPixH) {
            if (pTarget->w != w.iPixW || pTarget->h != w.iPixH) SDL_FillRect(pTarget, nullptr, 0);
            SDL_BlitSurface(pSource, nullptr, pTarget, nullptr);
            SDL_FreeSurface(pSource);
            SDL_UpdateWindowSurface(w.pWindow);
            return;
        }
        for (SDL_Rect rc : vDamage) {
            SDL_Rect rcTo = rc;
            SDL_BlitSurface(pSource, &rc, pTarget, &rcTo);
        }
        SDL_FreeSurface(pSource);
        SDL_UpdateWindowSurfaceRects(w.pWindow, vDamage.data(), int(vDamage.size()));
    }

    void vLearnBorders(SDL_Window* p) {
        // One set of sizes serves all framed windows. All zeros is not accepted as an answer,
        // since a frameless window or one whose frame is not yet reported may give that; the next
        // window shown tries again.
        if (m_bBordersKnown) return;
        int t = 0, l = 0, b = 0, r = 0;
        if (SDL_GetWindowBordersSize(p, &t, &l, &b, &r) == 0 && (t || l || b || r)) {
            m_iBorderTop = t;
            m_iBorderLeft = l;
            m_iBorderBottom = b;
            m_iBorderRight = r;
            m_bBordersKnown = true;
        }
    }

    // Feeds one SDL event to the screen window procedure; false on quit.
    bool bHandle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT: {
            const T_WindowId id = e.window.windowID;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SHOWN:
                if (SDL_Window* p = pWindowOf(id)) vLearnBorders(p);
                break;
            case SDL_WINDOWEVENT_MOVED: {
                {
                    // The cached origin is renewed before WM_MOVE goes out, so a handler that asks
                    // bClientOrigin gets the new place. The lock ends first because bClientOrigin
                    // takes it too.
                    std::lock_guard<std::mutex> lock(m_lock);
                    if (T_SdlWindow* p = pFind(id)) p->ptClient = T_Point{e.window.data1, e.window.data2};
                }
                iScreenWindowProc(id, WM_MOVE, 0, llPoint(e.window.data1, e.window.data2));
                break;
            }
            case SDL_WINDOWEVENT_MINIMIZED:
                iScreenWindowProc(id, WM_SIZE, SIZE_MINIMIZED, 0);
                break;
            case SDL_WINDOWEVENT_MAXIMIZED:
                iScreenWindowProc(id, WM_SIZE, SIZE_MAXIMIZED, 0);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                iScreenWindowProc(id, WM_SIZE, SIZE_RESTORED, 0);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                std::lock_guard<std::mutex> lock(m_lock);
                // Only marks the window; vUpload redraws it at the end of this pass, and no
                // WM_SIZE is sent from here.
                if (T_SdlWindow* p = pFind(id)) p->bDirty = p->bWhole = true;
                break;
            }
            case SDL_WINDOWEVENT_EXPOSED: {
                // Sent before m_lock is taken: if the handler presents, vFrontBufferReady needs
                // that lock, and the new picture is then drawn below.
                iScreenWindowProc(id, WM_PAINT, 0, 0);
                std::lock_guard<std::mutex> lock(m_lock);
                if (T_SdlWindow* p = pFind(id)) {
                    p->bWhole = true;
                    // Drawn right away, because vUpload passes over windows that are not dirty.
                    vRender(*p);
                }
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                iScreenWindowProc(id, WM_SETFOCUS, 0, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                iScreenWindowProc(id, WM_KILLFOCUS, 0, 0);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                // Closing a screen window closes the program unless the
                // message callback takes it.
                if (!iScreenWindowProc(id, WM_CLOSE, 0, 0)) return false;
                break;
            default:
                break;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool bUp = e.type == SDL_KEYUP;
            const T_WindowMessage m = tSdlKeyMessage(e.key.keysym.sym, e.key.keysym.mod, e.key.keysym.scancode, e.key.repeat != 0, bUp);
            if (m.uMsg) iScreenWindowProc(e.key.windowID, m.uMsg, m.wParam, m.lParam);
            break;
        }
        case SDL_TEXTINPUT: {
            // Characters arrive in the program's code page: ASCII as
            // character messages, others as input-method characters; none
            // while Ctrl or Alt is held (those keys came as key codes).
            std::vector<T_WindowMessage> vMsgs;
            vTextInputMessages(e.text.text, iSdlModToKeyBits(uint16_t(SDL_GetModState())), vMsgs);
            for (const T_WindowMessage& m : vMsgs) iScreenWindowProc(e.text.windowID, m.uMsg, m.wParam, m.lParam);
            break;
        }
        case SDL_MOUSEMOTION:
            iScreenWindowProc(e.motion.windowID, WM_MOUSEMOVE, qwMouseKeys(e.motion.state), llPoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool bDown = e.type == SDL_MOUSEBUTTONDOWN;
            // A double click replaces the second press's down message; clicks beyond the second
            // count as double as well, and releases never do.
            const bool bDouble = bDown && e.button.clicks >= 2;
            uint32_t uMsg = 0;
            if (e.button.button == SDL_BUTTON_LEFT) uMsg = bDouble ? WM_LBUTTONDBLCLK : bDown ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            else if (e.button.button == SDL_BUTTON_RIGHT) uMsg = bDouble ? WM_RBUTTONDBLCLK : bDown ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            else if (e.button.button == SDL_BUTTON_MIDDLE) uMsg = bDouble ? WM_MBUTTONDBLCLK : bDown ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            if (uMsg)
                iScreenWindowProc(e.button.windowID, uMsg, qwMouseKeys(SDL_GetMouseState(nullptr, nullptr)),
                                  llPoint(e.button.x, e.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            // Windows counts 120 per wheel notch. One notch towards the user gives -120, 0xFF88 as
            // 16 bits, so wParam becomes 0xFF880000.
            const int16_t nDelta = int16_t(e.wheel.y * 120);
            int x = 0, y = 0;
            // WM_MOUSEWHEEL carries desktop coordinates, unlike the other mouse messages here,
            // which are relative to the client area.
            SDL_GetGlobalMouseState(&x, &y);
            iScreenWindowProc(e.wheel.windowID, WM_MOUSEWHEEL, uint64_t(uint16_t(nDelta)) << 16, llPoint(x, y));
            break;
        }
        default:
            break;
        }
        return true;
    }

    std::thread::id m_mainThread;
    std::mutex m_lock;  // the window records
    std::map<T_WindowId, T_SdlWindow> m_mapWindows;
    std::mutex m_queueLock;
    std::vector<std::function<void()>> m_vQueued;
    SDL_Cursor* m_pCursor = nullptr;
    bool m_bShowOnPlace = false;
    bool m_bBordersKnown = false;
    bool m_bWatching = false;
    std::atomic<bool> m_bLost{false};  // the display connection is gone
    // The main thread's wake from other threads, and the X connection it
    // sleeps on (-1: SDL waits by itself).
    int m_iWakeFd = -1;
    std::atomic<bool> m_bWakeArmed{false};
    int m_iDisplayFd = -1;
    int m_iBorderTop = 0;
    int m_iBorderLeft = 0;
    int m_iBorderBottom = 0;
    int m_iBorderRight = 0;
};

}  // namespace

std::unique_ptr<I_ScreenBackend> pCreateWindowBackend() {
    // The hints go before the video start so that they are in force for it. SDL would otherwise
    // hold off the screen saver, and turn interrupt and terminate signals into quit events.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own surface straight to the X server (shared memory),
    // not through a GL texture: on a software GL that costs a core.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        iBugOut(0, "display: SDL video could not start: %s", SDL_GetError());
        return nullptr;
    }
    // Switches on the SDL_TEXTINPUT events that bHandle turns into character messages.
    SDL_StartTextInput();
    return std::make_unique<C_SdlBackend>();
}

#endif
