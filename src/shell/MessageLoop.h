#pragma once
// The main thread's message loop, standing in for the hidden main window's
// queue: messages for the main window and the screen windows, deadline
// timers of the main window, and the quit message. Any thread may post; the
// loop runs on the main thread and works without a display (a window
// backend pumps its events in through the screen layer on every pass).
#include <condition_variable>  // not <chrono>: it does not build with the Big5 literals
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

constexpr int kMainWindow = -1;
constexpr uint32_t WM_QUIT_MSG = 0x0012;

struct T_LoopMessage {
    int iTarget = kMainWindow;  // kMainWindow or a screen index
    uint32_t uMsg = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

class C_MessageLoop {
public:
    void vPost(const T_LoopMessage& t);
    void vPostQuit();
    void vSetTimer(uint32_t uId, uint32_t dwPeriod);
    void vKillTimer(uint32_t uId);
    // Runs until the quit message: screen messages to bScreenWindowMessage,
    // main-window messages and due timers to iMainWindowProc.
    void vRun();
    // One pass without waiting (tests): due timers and queued messages.
    // False once the quit message was taken.
    bool bRunPending();
    // Forgets queued messages, timers and a pending quit.
    void vReset();

private:
    bool bDispatchReady(std::unique_lock<std::mutex>& hold);
    // How long the loop may sleep: 0 with messages queued, else until the
    // next timer, at most kLongestWaitMs (the caller holds the lock).
    uint32_t dwWaitLocked() const;
    // What ends a sleep wakes it (a message, a window event, a new timer, a
    // screen's presentation timer): the bound is only a safety net.
    static constexpr uint32_t kLongestWaitMs = 1000;
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::deque<T_LoopMessage> m_qMessages;
    struct T_Timer {
        uint32_t dwPeriod;
        uint32_t dwLast;
    };
    std::map<uint32_t, T_Timer> m_mTimers;
};

C_MessageLoop& rMessageLoop();
