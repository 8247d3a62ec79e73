/*
 * Gives the program its time through a replaceable clock, falling back to the system clock while
 * none is installed. The performance counter, the steady tick count and the sleep go straight to
 * the standard library, so an installed clock does not affect them.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace N_Platform {
namespace {

class C_SystemClock : public I_Clock {
public:
    uint32_t dwTickCount() override { return dwSystemTickCount(); }
    T_LocalTime tLocalTime() override {
        // Seconds and milliseconds come from one reading, so they cannot fall on different sides
        // of a second.
        auto now = std::chrono::system_clock::now();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
        return tToLocalTime(ms / 1000, static_cast<int>(ms % 1000));
    }
    int64_t llUnixTime() override {
        return std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch()).count();
    }
};

C_SystemClock g_systemClock;

}  // namespace

namespace N_ClockDetail {
std::atomic<I_Clock*> g_pInstalledClock{nullptr};

uint32_t dwSteadyTickCount() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
    // Wraps after about 49.7 days; unsigned differences stay right across the wrap: 5 - 4294967290
    // gives 11.
    return static_cast<uint32_t>(ms);
}
}  // namespace N_ClockDetail

I_Clock& rClock() {
    I_Clock* p = N_ClockDetail::g_pInstalledClock.load(std::memory_order_acquire);
    return p ? *p : g_systemClock;
}

// Null brings the system clock back. The clock is not owned and must outlive its use.
void vSetClock(I_Clock* pClock) {
    N_ClockDetail::g_pInstalledClock.store(pClock, std::memory_order_release);
}

// Nanoseconds from an unspecified start, so only differences mean anything.
int64_t llPerformanceCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
}

void vSleep(uint32_t dwMilliseconds) {
    if (dwMilliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

T_LocalTime tToLocalTime(int64_t llUnixSeconds, int iMillisecond) {
    std::time_t t = static_cast<std::time_t>(llUnixSeconds);
    std::tm tmLocal{};
    localtime_r(&t, &tmLocal);
    T_LocalTime r;
    r.iYear = tmLocal.tm_year + 1900;
    r.iMonth = tmLocal.tm_mon + 1;
    r.iDay = tmLocal.tm_mday;
    r.iHour = tmLocal.tm_hour;
    r.iMinute = tmLocal.tm_min;
    r.iSecond = tmLocal.tm_sec;
    r.iMillisecond = iMillisecond;
    // 0 is Sunday.
    r.iDayOfWeek = tmLocal.tm_wday;
    return r;
}

}  // namespace N_Platform
