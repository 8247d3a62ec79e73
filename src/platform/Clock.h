#pragma once
// Time services standing in for the Windows tick counter, local time and
// Sleep. Everything that depends on time reads it here, so tests can inject
// a clock of their own.
#include <atomic>
#include <cstdint>
#include <time.h>

namespace N_Platform {

struct T_LocalTime {
    int iYear = 1970;
    int iMonth = 1;        // 1..12
    int iDay = 1;          // 1..31
    int iHour = 0;
    int iMinute = 0;
    int iSecond = 0;
    int iMillisecond = 0;
    int iDayOfWeek = 4;    // 0 = Sunday
};

class I_Clock {
public:
    virtual ~I_Clock() = default;
    // Milliseconds since an arbitrary start; wraps at 2^32 like GetTickCount.
    virtual uint32_t dwTickCount() = 0;
    virtual T_LocalTime tLocalTime() = 0;
    // Seconds since 1970-01-01 UTC.
    virtual int64_t llUnixTime() = 0;
};

// The process clock: the system clock unless a test installed another.
I_Clock& rClock();
// Installs a clock (null restores the system clock). The caller keeps it alive.
void vSetClock(I_Clock* pClock);

namespace N_ClockDetail {
// The clock a test installed, or null while the system clock serves.
extern std::atomic<I_Clock*> g_pInstalledClock;
// The steady clock's tick count, for a system without the coarse clock.
uint32_t dwSteadyTickCount();
}  // namespace N_ClockDetail

// The system's tick count: the coarse monotonic clock, the steady clock's
// epoch at the kernel tick's resolution (a few ms, finer than the 10-16 ms
// the tick count's readers expect) for a fraction of its cost.
inline uint32_t dwSystemTickCount() {
    timespec ts;
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0) [[unlikely]]
        return N_ClockDetail::dwSteadyTickCount();
    // Wraps at 2^32 ms: the seconds' low bits are all the count needs.
    return uint32_t(ts.tv_sec) * 1000u + uint32_t(ts.tv_nsec) / 1000000u;
}

// The packet pumps read it once a packet: the system clock is read here in
// line, with no call through the interface; an installed clock is asked.
inline uint32_t dwGetTickCount() {
    I_Clock* p = N_ClockDetail::g_pInstalledClock.load(std::memory_order_acquire);
    return p ? p->dwTickCount() : dwSystemTickCount();
}
inline T_LocalTime tGetLocalTime() { return rClock().tLocalTime(); }
inline int64_t llGetUnixTime() { return rClock().llUnixTime(); }

// Wrap-safe: has at least dwSpan ms passed from dwSince to dwNow?
inline bool bTickElapsed(uint32_t dwNow, uint32_t dwSince, uint32_t dwSpan) {
    return static_cast<uint32_t>(dwNow - dwSince) >= dwSpan;
}
// Wrap-safe signed distance from dwFrom to dwTo.
inline int32_t iTickDiff(uint32_t dwTo, uint32_t dwFrom) {
    return static_cast<int32_t>(dwTo - dwFrom);
}

// High-resolution counter (QueryPerformanceCounter stand-in), in nanoseconds.
int64_t llPerformanceCounter();
inline int64_t llPerformanceFrequency() { return 1000000000LL; }

void vSleep(uint32_t dwMilliseconds);

// Converts seconds since 1970 to local calendar time.
T_LocalTime tToLocalTime(int64_t llUnixSeconds, int iMillisecond = 0);

// A settable clock for tests: time moves only when the test moves it.
class C_ManualClock : public I_Clock {
public:
    C_ManualClock() = default;
    C_ManualClock(const C_ManualClock& o) : m_dwTick(o.m_dwTick.load()), m_tLocal(o.m_tLocal), m_llUnix(o.m_llUnix.load()) {}
    C_ManualClock& operator=(const C_ManualClock& o) {
        m_dwTick = o.m_dwTick.load();
        m_tLocal = o.m_tLocal;
        m_llUnix = o.m_llUnix.load();
        return *this;
    }
    uint32_t dwTickCount() override { return m_dwTick; }
    T_LocalTime tLocalTime() override { return m_tLocal; }
    int64_t llUnixTime() override { return m_llUnix; }

    // A test moves the clock while a worker of the code under test reads it.
    std::atomic<uint32_t> m_dwTick{0};
    T_LocalTime m_tLocal;
    std::atomic<int64_t> m_llUnix{0};
};

}  // namespace N_Platform
