#include "platform/ThreadSys.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace N_Platform {
namespace {
std::atomic<int> g_iFailCreations{0};
}

bool bCreateThread(std::thread& thread, std::function<void()> fn) {
    int left = g_iFailCreations.load();
    while (left > 0) {
        if (g_iFailCreations.compare_exchange_weak(left, left - 1)) return false;
    }
    try {
        thread = std::thread(std::move(fn));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void vFailThreadCreations(int n) { g_iFailCreations.store(n); }

int iNiceForPriority(int iWinPriority) {
    if (iWinPriority <= THREAD_PRIORITY_IDLE) return 19;
    if (iWinPriority >= THREAD_PRIORITY_TIME_CRITICAL) return -15;
    switch (iWinPriority) {
        case THREAD_PRIORITY_LOWEST: return 10;
        case THREAD_PRIORITY_BELOW_NORMAL: return 5;
        case THREAD_PRIORITY_ABOVE_NORMAL: return -5;
        case THREAD_PRIORITY_HIGHEST: return -10;
        default: return iWinPriority < 0 ? 10 : (iWinPriority > 0 ? -10 : 0);
    }
}

namespace {

// The id asked of the kernel once per thread (locks ask it at every hold).
thread_local int t_iThreadId = 0;

void vForgetThreadIdInChild() { t_iThreadId = 0; }

// A forked child's one thread has an id of its own.
[[maybe_unused]] const bool g_bForkHandler = ::pthread_atfork(nullptr, nullptr, &vForgetThreadIdInChild) == 0;

}  // namespace

int iCurrentThreadId() {
    if (t_iThreadId == 0) t_iThreadId = static_cast<int>(::syscall(SYS_gettid));
    return t_iThreadId;
}

bool bSetCurrentThreadPriority(int iWinPriority) {
    int nice = iNiceForPriority(iWinPriority);
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(iCurrentThreadId()), nice) == 0;
}

int iCurrentThreadNice() {
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(iCurrentThreadId()));
}

}  // namespace N_Platform
