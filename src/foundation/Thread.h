#pragma once
// Base of every worker thread. A subclass supplies vRun; bStart runs it on a
// new thread and returns once it has begun; vStop sets the stop flag, waits
// for the routine to return and joins. Both waits are unbounded, and the
// base holds no lock while waiting.
#include <atomic>
#include <thread>

namespace N_System::N_Thread {

class C_Thread {
public:
    C_Thread() = default;
    virtual ~C_Thread();
    C_Thread(const C_Thread&) = delete;
    C_Thread& operator=(const C_Thread&) = delete;

    // priority: a Windows thread priority; 0 leaves the default.
    bool bStart(int iPriority = 0);
    void vStop();

    bool bStopFlag() const { return m_bStop.load(std::memory_order_acquire); }
    bool bRunning() const { return m_bRunning.load(std::memory_order_acquire); }
    bool bStarted() const { return m_bStarted.load(std::memory_order_acquire); }
    bool bHasThread() const { return m_thread.joinable(); }
    int iThreadId() const { return m_iThreadId.load(); }

    static unsigned uThreadProc(C_Thread* pThis);

protected:
    // The work routine: loops while !bStopFlag(), or runs a one-shot job.
    virtual void vRun() = 0;

    // The trace lines of the common work-routine pattern.
    static void vTraceRunning(const char* pszShortName);
    static void vTraceOutRun(const char* pszShortName);
    static void vTraceException(const char* pszShortName, const char* pszFile, int iLine);

    // Destructors of subclasses call vStop themselves before their members go;
    // this flag tells a routine that the object is on its way out.
    bool bDestroying() const { return m_bDestroying.load(std::memory_order_acquire); }

private:
    std::thread m_thread;
    std::atomic<int> m_iThreadId{0};
    std::atomic<int> m_iPriority{0};
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bDestroying{false};
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStarted{false};
};

}  // namespace N_System::N_Thread
