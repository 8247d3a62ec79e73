// The headless backend: virtual monitors, windows that are only records,
// presentation that keeps the front buffer (and can dump it as PNG).
#include "display/HeadlessBackend.h"

#include "display/DDrawScreen.h"
#include "display/KeyScript.h"
#include "display/ScreenManager.h"
#include "display/SurfacePng.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"
#include "platform/ThreadSys.h"

#include <algorithm>
#include <cstdio>
#include <string>

C_HeadlessBackend::C_HeadlessBackend(const T_BackendOptions& options) : m_options(options) {
    // An empty list takes the default quietly; one that cannot be parsed is reported first.
    if (options.sMonitors.empty() || !bParseMonitorList(options.sMonitors, m_vMonitors)) {
        if (!options.sMonitors.empty()) iBugOut(0, "headless: bad monitor list \"%s\", using 1024x768", options.sMonitors.c_str());
        bParseMonitorList("1024x768", m_vMonitors);
    }
    m_format.iBitsPerPixel = options.iBitsPerPixel;
    m_format.b555 = options.iBitsPerPixel == 15;
    // The thread exists only when a dump path is given, which is why the destructor tests
    // joinable.
    if (!m_options.sFrameDump.empty()) m_dumpThread = std::thread([this] { vDumpFrames(); });
}

C_HeadlessBackend::~C_HeadlessBackend() {
    if (!m_dumpThread.joinable()) return;
    {
        // The flag is set under the lock so that the dump thread cannot miss it between its test
        // and its wait. The join then lasts until the pending frames are written.
        std::lock_guard<std::mutex> lock(m_dumpLock);
        m_bDumpStop = true;
    }
    m_cvDump.notify_one();
    m_dumpThread.join();
}

std::vector<T_MonitorInfo> C_HeadlessBackend::vListMonitors() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_vMonitors;
}

T_Rect C_HeadlessBackend::rcDesktop() {
    std::lock_guard<std::mutex> lock(m_lock);
    // Without a primary monitor the first one counts, and an empty list gives a default rectangle.
    for (const T_MonitorInfo& m : m_vMonitors)
        if (m.bPrimary) return m.rcMonitor;
    return m_vMonitors.empty() ? T_Rect{} : m_vMonitors[0].rcMonitor;
}

// All monitors share one format, so the index is ignored.
T_DisplayFormat C_HeadlessBackend::tDisplayFormat(int) {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_format;
}

void C_HeadlessBackend::vSetMonitors(const std::vector<T_MonitorInfo>& vMonitors) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_vMonitors = vMonitors;
}

void C_HeadlessBackend::vSetDisplayFormat(const T_DisplayFormat& format) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_format = format;
}

T_WindowId C_HeadlessBackend::hCreateWindow(uint16_t nScreen) {
    std::lock_guard<std::mutex> lock(m_lock);
    T_HeadlessWindow w;
    w.nScreen = nScreen;
    m_vWindows.push_back(w);
    // An id is the record's index plus 1, which keeps 0 free for "no window". Records are never
    // erased, so an id stays valid and is not given out twice.
    return T_WindowId(m_vWindows.size());
}

// The caller must hold m_lock and drop the pointer before releasing it: a new window can make the
// vector move its records.
T_HeadlessWindow* C_HeadlessBackend::pWindowLocked(T_WindowId hWnd) {
    if (hWnd == 0 || hWnd > m_vWindows.size()) return nullptr;
    return &m_vWindows[hWnd - 1];
}

T_HeadlessWindow C_HeadlessBackend::tWindow(T_WindowId hWnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    T_HeadlessWindow* p = pWindowLocked(hWnd);
    return p ? *p : T_HeadlessWindow{};
}

void C_HeadlessBackend::vDestroyWindow(T_WindowId hWnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Only marks the record, so tWindow can still show the state of a destroyed window.
    if (T_HeadlessWindow* p = pWindowLocked(hWnd)) p->bDestroyed = true;
}

void C_HeadlessBackend::vSetWindowStyle(T_WindowId hWnd, bool bFramed) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (T_HeadlessWindow* p = pWindowLocked(hWnd)) p->bFramed = bFramed;
}

void C_HeadlessBackend::vSetWindowPos(T_WindowId hWnd, int x, int y, int iWidth, int iHeight, bool bTopmost) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (T_HeadlessWindow* p = pWindowLocked(hWnd)) {
        p->rcOuter = T_Rect{x, y, x + iWidth, y + iHeight};
        p->bTopmost = bTopmost;
    }
}

void C_HeadlessBackend::vSetWindowTitle(T_WindowId hWnd, const std::string& sBig5) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (T_HeadlessWindow* p = pWindowLocked(hWnd)) p->sTitle = sBig5;
}

void C_HeadlessBackend::vShowWindow(T_WindowId hWnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (T_HeadlessWindow* p = pWindowLocked(hWnd)) {
        p->bShown = true;
        p->bMinimised = false;
    }
}

void C_HeadlessBackend::vMinimiseWindow(T_WindowId hWnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (T_HeadlessWindow* p = pWindowLocked(hWnd)) p->bMinimised = true;
}

void C_HeadlessBackend::vFocusWindow(T_WindowId hWnd) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_hFocus = hWnd;
}

bool C_HeadlessBackend::bClientOrigin(T_WindowId hWnd, T_Point& pt) {
    std::lock_guard<std::mutex> lock(m_lock);
    T_HeadlessWindow* p = pWindowLocked(hWnd);
    if (!p) return false;
    // A framed window whose outer corner is at 100, 50 has its client area at 103, 75. An unknown
    // id returns false and leaves pt as it was.
    pt.x = p->rcOuter.left + (p->bFramed ? kFrameSide : 0);
    pt.y = p->rcOuter.top + (p->bFramed ? kFrameTop : 0);
    return true;
}

// The reverse of bClientOrigin's offsets, plus the right and bottom edges: a 1024 x 768 client
// area needs 1030 x 796.
void C_HeadlessBackend::vFramedWindowSize(int iWidth, int iHeight, int& iOutWidth, int& iOutHeight) {
    iOutWidth = iWidth + 2 * kFrameSide;
    iOutHeight = iHeight + kFrameTop + kFrameSide;
}

void C_HeadlessBackend::vFrontBufferReady(C_DDrawScreen& screen) {
    if (m_options.sFrameDump.empty()) return;
    const int w = screen.m_nFrontWidth, h = screen.m_nFrontHeight;
    if (w <= 0 || h <= 0) return;
    // m_dumpLock, not m_lock, guards the frame copies, so dumping does not hold up window calls or
    // events.
    std::lock_guard<std::mutex> lock(m_dumpLock);
    T_FrameCopy& c = m_mFrames[screen.m_nScreen];
    const size_t nRow = size_t(w) * 3;
    // The rows the presentation changed (all of them when it names none).
    auto vRows = [&](int iTop, int iBottom) {
        // Clamping keeps a damage rectangle that passes the screen edge inside the copy: rows -5
        // to 10 become 0 to 9, the bottom being exclusive.
        for (int y = std::max(iTop, 0); y < std::min(iBottom, h); ++y) screen.bGetRgbRow(true, y, c.vRgb.data() + size_t(y) * nRow);
    };
    // A screen's first frame comes here as well, since its new map entry has size 0. The buffer is
    // resized before rows are written into it.
    if (c.iWidth != w || c.iHeight != h || screen.m_vFrontDamage.empty()) {
        c.iWidth = w;
        c.iHeight = h;
        c.vRgb.assign(nRow * size_t(h), 0);
        vRows(0, h);
    } else {
        for (const T_Rect& rc : screen.m_vFrontDamage) vRows(rc.top, rc.bottom);
    }
    // Presentations that arrive before the dump is due merge into the one copy, and only the
    // latest state is written.
    c.bPending = true;
    m_cvDump.notify_one();
}

// The dump thread: a presented frame is written at once when the screen's
// last dump is older than kDumpGapMs, else when it is that old; at the end
// every frame not yet written.
void C_HeadlessBackend::vDumpFrames() {
    N_Platform::vNameCurrentThread("FrameDump");
    std::vector<uint8_t> vRgb;
    std::unique_lock<std::mutex> lock(m_dumpLock);
    for (;;) {
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        int iWait = -1;
        auto it = m_mFrames.end();
        for (auto i = m_mFrames.begin(); i != m_mFrames.end(); ++i) {
            if (!i->second.bPending) continue;
            // A screen never dumped is due at once. One dumped 400 ms ago has 600 ms left;
            // stopping makes every pending frame due.
            const int iLeft = i->second.bDumped ? kDumpGapMs - N_Platform::iTickDiff(dwNow, i->second.dwDumped) : 0;
            if (iLeft <= 0 || m_bDumpStop) {
                it = i;
                break;
            }
            // Keeps the shortest remaining time: with 600 and 200 ms left the thread sleeps 200.
            // It stays -1 when nothing is pending.
            iWait = iWait < 0 ? iLeft : std::min(iWait, iLeft);
        }
        if (it == m_mFrames.end()) {
            // Reached only when no frame is pending, so stopping loses none.
            if (m_bDumpStop) return;
            if (iWait < 0) m_cvDump.wait(lock);
            else m_cvDump.wait_for(lock, std::chrono::milliseconds(iWait));
            continue;
        }
        T_FrameCopy& c = it->second;
        // Cleared before the lock is released: a frame presented during the write sets it again
        // and gets its own dump.
        c.bPending = false;
        c.bDumped = true;
        c.dwDumped = dwNow;
        // Writing from a private copy lets the lock go during the slow PNG work, so presenting
        // threads do not wait for the disk.
        vRgb = c.vRgb;
        const int w = c.iWidth, h = c.iHeight;
        char szName[32];
        std::snprintf(szName, sizeof szName, "/screen%u.png", unsigned(it->first));
        lock.unlock();
        // Written aside and renamed: a reader never sees a half-written frame.
        const std::string sPath = m_options.sFrameDump + szName;
        const std::string sPart = sPath + ".part";
        // A failed dump is reported and not retried; the next presentation brings a new one.
        if (!bSaveRgbPng(vRgb.data(), w, h, sPart) || std::rename(sPart.c_str(), sPath.c_str()) != 0)
            iBugOut(0, "headless: frame dump to %s failed", sPath.c_str());
        lock.lock();
    }
}

bool C_HeadlessBackend::bPumpEvents(C_ScreenManager&, int iWaitMs) {
    std::vector<T_HeadlessEvent> vEvents;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // Events and wakes end the wait; so does the next screen timer.
        const int iWait = iScreenTimerWaitMs(N_Platform::dwGetTickCount(), iWaitMs);
        if (iWait > 0)
            m_cvEvents.wait_for(lock, std::chrono::milliseconds(iWait), [this] { return !m_vEvents.empty() || m_bWake; });
        // Wake and events are taken together under the lock, so one posted after this point ends
        // the next wait.
        m_bWake = false;
        vEvents.swap(m_vEvents);
    }
    // The handlers run without m_lock, which is not recursive, so they can call back into this
    // backend. Events they post wait for the next pump.
    for (const T_HeadlessEvent& e : vEvents) {
        // Quitting drops the rest of the batch and skips the scripted keys and timers.
        if (e.uMsg == WM_QUIT_HEADLESS) return false;
        iScreenWindowProc(e.hWnd, e.uMsg, e.wParam, e.lParam);
    }
    // The scripted keys, as a keyboard's would come.
    vDeliverScriptedKeys();
    vRunScreenTimers(N_Platform::dwGetTickCount());
    return true;
}

void C_HeadlessBackend::vWake() {
    std::lock_guard<std::mutex> lock(m_lock);
    // The flag remembers a wake that comes while nobody waits; the notify alone would be lost.
    m_bWake = true;
    m_cvEvents.notify_one();
}

void C_HeadlessBackend::vPostEvent(const T_HeadlessEvent& e) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_vEvents.push_back(e);
    m_cvEvents.notify_one();
}
