#pragma once
// A fresh data root on a manual clock for the tick-file suites: the file
// sets' write window runs on the clock's tick count, the stores' stamps on
// its seconds.
#include "platform/Clock.h"
#include "support/TempRootFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>

class C_TickFileTestRoot : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_root = m_sRoot;
        m_clock.m_dwTick = 1000;
        m_clock.m_llUnix = 1797336000;
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    // Moves the clock past a file set's write window.
    void vPassWriteWindow() { m_clock.m_dwTick += 1000; }

    std::filesystem::path m_root;
    N_Platform::C_ManualClock m_clock;
};

// Little-endian fields of a file read whole.
inline uint16_t wFileU16(const std::string& s, size_t o) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[o]) | (static_cast<uint8_t>(s[o + 1]) << 8));
}
inline uint32_t dwFileU32(const std::string& s, size_t o) {
    return wFileU16(s, o) | (static_cast<uint32_t>(wFileU16(s, o + 2)) << 16);
}
