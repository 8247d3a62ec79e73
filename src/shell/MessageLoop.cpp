#include "shell/MessageLoop.h"

#include "shell/CycleServices.h"
#include "shell/MainWindow.h"
#include "platform/Clock.h"

#include <algorithm>
#include <vector>

void C_MessageLoop::vPost(const T_LoopMessage& t) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_qMessages.push_back(t);
    }
    m_cv.notify_one();
    rShell().pScreens->vWakeWindowEvents();
}

void C_MessageLoop::vPostQuit() { vPost(T_LoopMessage{kMainWindow, WM_QUIT_MSG, 0, 0}); }

void C_MessageLoop::vSetTimer(uint32_t uId, uint32_t dwPeriod) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_mTimers[uId] = T_Timer{dwPeriod, N_Platform::dwGetTickCount()};
    }
    // A sleeping loop times its wait anew.
    m_cv.notify_one();
    if (rShell().pScreens) rShell().pScreens->vWakeWindowEvents();
}

void C_MessageLoop::vKillTimer(uint32_t uId) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_mTimers.erase(uId);
}

void C_MessageLoop::vReset() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_qMessages.clear();
    m_mTimers.clear();
}

// Dispatches due timers and queued messages outside the lock; false after
// the quit message.
bool C_MessageLoop::bDispatchReady(std::unique_lock<std::mutex>& hold) {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    std::vector<uint32_t> vDue;
    for (auto& [uId, t] : m_mTimers) {
        if (N_Platform::bTickElapsed(dwNow, t.dwLast, t.dwPeriod)) {
            t.dwLast = dwNow;
            vDue.push_back(uId);
        }
    }
    std::deque<T_LoopMessage> q;
    q.swap(m_qMessages);
    hold.unlock();
    bool bGoOn = true;
    for (uint32_t uId : vDue) iMainWindowProc(WM_TIMER_MSG, uId, 0);
    while (!q.empty()) {
        const T_LoopMessage t = q.front();
        q.pop_front();
        if (t.uMsg == WM_QUIT_MSG) {
            bGoOn = false;
            break;
        }
        if (t.iTarget == kMainWindow) iMainWindowProc(t.uMsg, t.wParam, t.lParam);
        else bScreenWindowMessage(t.iTarget, t.uMsg, t.wParam, t.lParam);
    }
    hold.lock();
    // Messages behind the quit stay for the next loop, as a queue keeps them.
    while (!q.empty()) {
        m_qMessages.push_front(q.back());
        q.pop_back();
    }
    return bGoOn;
}

bool C_MessageLoop::bRunPending() {
    rShell().pScreens->vPumpWindowEvents();
    std::unique_lock<std::mutex> hold(m_lock);
    return bDispatchReady(hold);
}

uint32_t C_MessageLoop::dwWaitLocked() const {
    if (!m_qMessages.empty()) return 0;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    uint32_t dwWait = kLongestWaitMs;
    for (const auto& [uId, t] : m_mTimers) {
        const int32_t iLeft = N_Platform::iTickDiff(t.dwLast + t.dwPeriod, dwNow);
        dwWait = std::min(dwWait, static_cast<uint32_t>(std::max<int32_t>(iLeft, 0)));
    }
    return dwWait;
}

void C_MessageLoop::vRun() {
    for (;;) {
        uint32_t dwWait = 0;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            if (!bDispatchReady(hold)) return;
            dwWait = dwWaitLocked();
        }
        // The screen layer sleeps on its window events until one comes, a
        // message is posted (vPost wakes it) or a timer is due.
        if (rShell().pScreens->bWaitWindowEvents(dwWait)) continue;
        // Nothing to sleep on there: posted messages wake the loop at once.
        std::unique_lock<std::mutex> hold(m_lock);
        m_cv.wait_for(hold, std::chrono::milliseconds(std::min<uint32_t>(dwWait, 10)),
                      [this] { return !m_qMessages.empty(); });
    }
}

C_MessageLoop& rMessageLoop() {
    // Never destroyed: a screen thread may still post while the process ends.
    static C_MessageLoop* s_pLoop = new C_MessageLoop;
    return *s_pLoop;
}
