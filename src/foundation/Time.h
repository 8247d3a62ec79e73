#pragma once
// The clock of the TCP link: whole seconds since 1970 kept from a base
// (calendar time and tick count taken together) plus the ticks since, so a
// change of the wall clock does not jump it; and the program stamp the
// client sends at login.
#include "foundation/FileTime.h"
#include "foundation/Process.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

class W_Time {
public:
    static constexpr int kDefaultInterval = 50;

    W_Time(int argc, const char* const* argv);
    virtual ~W_Time();
    W_Time(const W_Time&) = delete;
    W_Time& operator=(const W_Time&) = delete;

    void vRefresh();
    int64_t llCurrentSeconds() const { return m_llCurrent.load(std::memory_order_acquire); }
    // "%4d%02d%02d" of the local date, "NULL" before any refresh.
    std::string sDateText() const;
    const std::string& sProgramStamp() const { return m_sStamp; }

    // Windows-style bias in minutes: UTC = local + bias (so -480 in Taipei).
    static int iTimeZoneBias(int64_t llUnixSeconds);
    // The stamp of a program file written at that time (0: unknown).
    static std::string sMakeStamp(int64_t llWriteUnixSeconds, bool bKnown, int iBias);

    // The clock thread: calls the callback, refreshes, sleeps the interval.
    bool bStartClock();
    void vStopClock();
    void vSetInterval(int iMs) { m_iInterval.store(iMs); }
    void vSetCallback(void (*fn)(void*), void* pData) {
        m_pfnCallback = fn;
        m_pCallbackData = pData;
    }
    bool bClockAlive() const { return m_bAlive.load(std::memory_order_acquire); }

    W_FileTime& rFileTime() { return m_fileTime; }
    W_Process& rProcess() { return m_process; }
    int iArgc() const { return m_iArgc; }
    const char* const* ppArgv() const { return m_ppArgv; }

private:
    static void vClockThread(void* pThis);

    W_FileTime m_fileTime;
    W_Process m_process;
    int m_iArgc = 0;
    const char* const* m_ppArgv = nullptr;
    std::string m_sStamp;
    int m_iBias = 0;
    int64_t m_llNow = 0;
    std::tm m_tmNow{};
    bool m_bHaveTm = false;
    int64_t m_llBaseSeconds = 0;
    uint32_t m_dwBaseTick = 0;
    uint32_t m_dwLastTick = 0;
    std::atomic<int64_t> m_llCurrent{0};
    std::atomic<bool> m_bRefreshing{false};
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bAlive{false};
    std::atomic<int> m_iInterval{kDefaultInterval};
    void (*m_pfnCallback)(void*) = nullptr;
    void* m_pCallbackData = nullptr;
    mutable std::mutex m_tmLock;  // the broken-down time is read by other threads
};
