#pragma once
// Shared by the tests that run the session threads against the test quote
// server on loopback.

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>
#include <string>

#include <unistd.h>

namespace N_TestLoopback {

// A clock the test moves while other threads read it.
class C_SteppedClock : public N_Platform::I_Clock {
public:
    explicit C_SteppedClock(uint32_t dwStart) : m_dwTick(dwStart) {}
    uint32_t dwTickCount() override { return m_dwTick.load(); }
    N_Platform::T_LocalTime tLocalTime() override { return N_Platform::tToLocalTime(1765900000); }
    int64_t llUnixTime() override { return 1765900000 + m_dwTick.load() / 1000; }
    std::atomic<uint32_t> m_dwTick;
};

// 127.b.c.d from the process id: parallel test processes get their own
// address for the fixed ports; a taken one moves on with the next step.
inline std::string sLoopbackAddress(int iStep, unsigned uBase = 10) {
    const unsigned p = static_cast<unsigned>(::getpid());
    const unsigned d = ((p & 0x7F) * 2 + 1 + static_cast<unsigned>(iStep)) % 254 + 1;
    return "127." + std::to_string(uBase + (p >> 16) % 200) + "." + std::to_string((p >> 7) & 0xFF) + "." +
           std::to_string(d);
}

}  // namespace N_TestLoopback
