#include "foundation/Time.h"

#include "platform/Clock.h"
#include "platform/ThreadSys.h"

#include <sys/stat.h>

#include <cstdio>

W_Time::W_Time(int argc, const char* const* argv) : m_iArgc(argc), m_ppArgv(argv) {
    int64_t llWrite = 0;
    bool bKnown = false;
    if (argc > 0 && argv && argv[0]) {
        for (const char* ext : {"", ".exe", ".com"}) {
            T_FileTime tWrite;
            if (m_fileTime.bGetTimes(std::string(argv[0]) + ext, nullptr, nullptr, &tWrite)) {
                int64_t ns;
                W_FileTime::vToUnix(tWrite, llWrite, ns);
                bKnown = true;
                break;
            }
        }
    }
    m_iBias = iTimeZoneBias(N_Platform::llGetUnixTime());
    m_sStamp = sMakeStamp(llWrite, bKnown, m_iBias);
    m_llBaseSeconds = N_Platform::llGetUnixTime();
    m_dwBaseTick = m_dwLastTick = N_Platform::dwGetTickCount();
    vRefresh();
}

W_Time::~W_Time() {
    vStopClock();
    m_process.bWaitForJobs();
}

int W_Time::iTimeZoneBias(int64_t llUnixSeconds) {
    std::time_t t = static_cast<std::time_t>(llUnixSeconds);
    std::tm lt{};
    localtime_r(&t, &lt);
    return static_cast<int>(-lt.tm_gmtoff / 60);
}

std::string W_Time::sMakeStamp(int64_t llWriteUnixSeconds, bool bKnown, int iBias) {
    // An unknown time is file time 0 (1601-01-01 UTC). Local time uses the
    // present bias, as the conversion of file times to local time does.
    int64_t llUtc = bKnown ? llWriteUnixSeconds : -W_FileTime::kEpochDelta;
    std::time_t t = static_cast<std::time_t>(llUtc - static_cast<int64_t>(iBias) * 60);
    std::tm lt{};
    gmtime_r(&t, &lt);
    char buf[96];  // the stamp itself stays below 48 bytes
    std::snprintf(buf, sizeof buf, "%s%s%s%d#%04d-%02d-%02d %02d:%02d:%02d%s", "", "", iBias >= 1 ? "+" : "", iBias,
                  lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, " LZO");
    return buf;
}

void W_Time::vRefresh() {
    bool expected = false;
    if (!m_bRefreshing.compare_exchange_strong(expected, true)) return;
    int64_t llNow = N_Platform::llGetUnixTime();
    uint32_t dwTick = N_Platform::dwGetTickCount();
    std::time_t t = static_cast<std::time_t>(llNow);
    std::tm lt{};
    localtime_r(&t, &lt);
    // A wrapped tick counter (or one from before the base) starts a new base.
    if (dwTick < m_dwBaseTick || dwTick < m_dwLastTick) {
        m_llBaseSeconds = llNow;
        m_dwBaseTick = dwTick;
    }
    m_dwLastTick = dwTick;
    {
        std::lock_guard<std::mutex> hold(m_tmLock);
        m_llNow = llNow;
        m_tmNow = lt;
        m_bHaveTm = true;
    }
    m_llCurrent.store(m_llBaseSeconds + (dwTick - m_dwBaseTick) / 1000, std::memory_order_release);
    m_bRefreshing.store(false, std::memory_order_release);
}

std::string W_Time::sDateText() const {
    bool bHave;
    std::tm lt;
    {
        std::lock_guard<std::mutex> hold(m_tmLock);
        bHave = m_bHaveTm;
        lt = m_tmNow;
    }
    if (!bHave) return "NULL";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%4d%02d%02d", lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);
    return buf;
}

void W_Time::vClockThread(void* pv) {
    auto* p = static_cast<W_Time*>(pv);
    N_Platform::vNameCurrentThread("Clock");
    while (p->m_bRunning.load(std::memory_order_acquire)) {
        if (p->m_pfnCallback) p->m_pfnCallback(p->m_pCallbackData);
        p->vRefresh();
        N_Platform::vSleep(static_cast<uint32_t>(p->m_iInterval.load()));
    }
    p->m_bAlive.store(false, std::memory_order_release);
}

bool W_Time::bStartClock() {
    if (m_bAlive.load(std::memory_order_acquire)) return true;
    m_bRunning.store(true, std::memory_order_release);
    m_bAlive.store(true, std::memory_order_release);
    if (W_Process::bStartThread(&W_Time::vClockThread, this)) return true;
    m_bRunning.store(false);
    m_bAlive.store(false);
    return false;
}

void W_Time::vStopClock() {
    m_bRunning.store(false, std::memory_order_release);
    while (m_bAlive.load(std::memory_order_acquire)) N_Platform::vSleep(10);
}
