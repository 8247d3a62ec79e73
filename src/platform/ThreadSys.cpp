#include "platform/ThreadSys.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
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

int iNiceForPriority(int iWinPriority, int iProcessNice) {
    if (iWinPriority <= THREAD_PRIORITY_IDLE) return 19;
    if (iWinPriority >= THREAD_PRIORITY_TIME_CRITICAL) return -15;
    int iStep = 0;
    switch (iWinPriority) {
        case THREAD_PRIORITY_LOWEST: iStep = 10; break;
        case THREAD_PRIORITY_BELOW_NORMAL: iStep = 5; break;
        case THREAD_PRIORITY_NORMAL: iStep = 0; break;
        case THREAD_PRIORITY_ABOVE_NORMAL: iStep = -5; break;
        case THREAD_PRIORITY_HIGHEST: iStep = -10; break;
        default: iStep = iWinPriority < 0 ? 10 : -10;
    }
    const int iNice = iProcessNice + iStep;
    return iNice < -20 ? -20 : (iNice > 19 ? 19 : iNice);
}

int iProcessNice() {
    errno = 0;
    const int iNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    return errno == 0 ? iNice : 0;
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
    const int nice = iNiceForPriority(iWinPriority, iProcessNice());
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(iCurrentThreadId()), nice) == 0;
}

void vNameCurrentThread(const char* pszName) {
    char sz[16] = {};
    std::strncpy(sz, pszName, sizeof sz - 1);
    ::pthread_setname_np(::pthread_self(), sz);
}

void vThreadNameFromType(const char* pszMangled, char (&szOut)[16]) {
    int iStatus = 0;
    char* pDemangled = abi::__cxa_demangle(pszMangled, nullptr, nullptr, &iStatus);
    std::string s = (iStatus == 0 && pDemangled) ? pDemangled : pszMangled;
    std::free(pDemangled);
    // Template arguments say nothing a thread list needs.
    if (auto lt = s.find('<'); lt != std::string::npos) s.erase(lt);
    if (auto colons = s.rfind("::"); colons != std::string::npos) s.erase(0, colons + 2);
    if (s.size() > 2 && (s[0] == 'C' || s[0] == 'W') && s[1] == '_') s.erase(0, 2);
    if (s.empty()) s = "thread";
    std::memset(szOut, 0, sizeof szOut);
    std::strncpy(szOut, s.c_str(), sizeof szOut - 1);
}

int iCurrentThreadNice() {
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(iCurrentThreadId()));
}

}  // namespace N_Platform
