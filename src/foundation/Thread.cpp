#include "foundation/Thread.h"

#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"
#include "platform/ThreadSys.h"

#include <typeinfo>

namespace N_System::N_Thread {

C_Thread::~C_Thread() {
    m_bDestroying.store(true, std::memory_order_release);
    vStop();
}

bool C_Thread::bStart(int iPriority) {
    vStop();
    m_bStop.store(false, std::memory_order_release);
    m_bStarted.store(false, std::memory_order_release);
    // Linux sets a thread's priority from inside it, so the new thread applies
    // it before it reports started: it is in force when bStart returns.
    m_iPriority.store(iPriority);
    if (!N_Platform::bCreateThread(m_thread, [this] { uThreadProc(this); })) {
        m_bStop.store(true, std::memory_order_release);
        return false;
    }
    while (!m_bStarted.load(std::memory_order_acquire)) N_Platform::vSleep(1);
    return true;
}

unsigned C_Thread::uThreadProc(C_Thread* pThis) {
    pThis->m_iThreadId.store(N_Platform::iCurrentThreadId());
    // Each kind of worker shows under its own class's name in a thread list.
    char szName[16];
    N_Platform::vThreadNameFromType(typeid(*pThis).name(), szName);
    N_Platform::vNameCurrentThread(szName);
    int prio = pThis->m_iPriority.load();
    if (prio != 0 && !N_Platform::bSetCurrentThreadPriority(prio))
        iBugOut(0, "[Thread] priority %d not granted (best effort)", prio);
    pThis->m_bRunning.store(true, std::memory_order_release);
    pThis->m_bStarted.store(true, std::memory_order_release);
    try {
        pThis->vRun();
    } catch (...) {
        // Subclasses catch in their own routine; this keeps a stray one from
        // ending the process.
        iBugOut(0, "[Thread Exception] C_Thread[%s][%d]", __FILE__, __LINE__);
    }
    pThis->m_bRunning.store(false, std::memory_order_release);
    return 0;
}

void C_Thread::vStop() {
    if (!m_thread.joinable()) return;
    m_bStop.store(true, std::memory_order_release);
    // Routines waiting for channel traffic see the flag at once.
    N_System::N_Channel::vSignalChannelTraffic();
    // A routine that stops its own object only raises the flag: it cannot
    // wait for itself.
    if (m_thread.get_id() == std::this_thread::get_id()) return;
    while (m_bRunning.load(std::memory_order_acquire)) N_Platform::vSleep(1);
    m_thread.join();
}

void C_Thread::vTraceRunning(const char* pszShortName) { iBugOut(0, "%s Thread Running", pszShortName); }
void C_Thread::vTraceOutRun(const char* pszShortName) { iBugOut(0, "%s Out Run", pszShortName); }
void C_Thread::vTraceException(const char* pszShortName, const char* pszFile, int iLine) {
    iBugOut(0, "[Thread Exception] %s[%s][%d]", pszShortName, pszFile, iLine);
}

}  // namespace N_System::N_Thread
