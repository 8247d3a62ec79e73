// The automatic download times over an injected clock and seed: the
// default times with their offset, AUTOTELE.TIM's lines, entries already
// past at start, the shutdown line, the trading session, the tick
// counter's wrap and the new day.
#include "download/AutoTeleSchedule.h"

#include "support/TeleTestSupport.h"

#include "shell/DownloadTimes.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The seed whose first draw from 0..1799 is 754.
constexpr uint32_t kSeed754 = 3403;

class C_ScheduleClock : public N_Platform::I_Clock {
public:
    uint32_t dwTickCount() override { return m_dwTick; }
    N_Platform::T_LocalTime tLocalTime() override { return m_t; }
    int64_t llUnixTime() override { return 1704708000; }
    void vAt(uint32_t dwTick, int iDay, int h, int m, int s) {
        m_dwTick = dwTick;
        m_t = N_Platform::T_LocalTime{2024, 1, iDay, h, m, s, 0, 1};
    }
    uint32_t m_dwTick = 0;
    N_Platform::T_LocalTime m_t;
};

struct T_Check {
    uint32_t dwTick;
    int iDay, h, m, s;
    uint8_t byState;
    bool bDue;
    // The download screen performs the fired entry.
    bool bMarkDone;
};

struct T_Scenario {
    const char* pszName;
    const char* pszFile;  // AUTOTELE.TIM, null: none
    uint32_t dwBuildTick;
    int iBuildHour, iBuildMinute;
    // Lines the file lacks leave their entries at 0, inactive.
    std::vector<int32_t> vTimes;
    std::vector<int32_t> vDone;
    int32_t lShutdown;
    std::vector<T_Check> vChecks;
};

using AutoTeleSchedule = C_TeleTest;

TEST_F(AutoTeleSchedule, TheTimesAndWhenTheyFallDue) {
    const uint32_t T = 1000000;
    const T_Scenario cases[] = {
        {"defaults with offset 754",
         nullptr, T, 6, 0, {25954, 58354, 69154, 83554}, {0, 0, 0, 0}, 356400,
         {{T + 59399, 8, 7, 12, 30, 0, false, false},  // the next check has not come
          {T + 59400, 8, 7, 11, 30, 0, false, false},
          {T + 2 * 59400, 8, 7, 12, 29, 0, true, true},
          {T + 3 * 59400, 8, 7, 13, 28, 0, false, false}}},
        {"08:30 once a day, again the next",
         "08:30\n", T, 8, 0, {30600, 0, 0, 0}, {0, 1, 1, 1}, 356400,
         {{T + 59400, 8, 8, 30, 10, 0, true, true},
          {T + 2 * 59400, 8, 8, 31, 9, 0, false, false},
          {T + 3 * 59400, 8, 8, 30, 40, 0, false, false},
          {T + 4 * 59400, 9, 8, 30, 5, 0, true, true}}},
        {"a start at 17:00",
         nullptr, T, 17, 0, {25954, 58354, 69154, 83554}, {1, 1, 0, 0}, 356400,
         {{T + 59400, 8, 7, 12, 30, 0, false, false}, {T + 2 * 59400, 8, 19, 12, 20, 0, true, true}}},
        {"the shutdown line",
         "23:30*\n16:00:15\n", T, 6, 0, {356400, 57600, 0, 0}, {0, 0, 1, 1}, 84600,
         {{T + 59400, 8, 23, 30, 0, 0, false, false}, {T + 2 * 59400, 8, 16, 0, 30, 0, true, true}}},
        {"nothing during the trading session",
         "08:30\n", T, 8, 0, {30600, 0, 0, 0}, {0, 1, 1, 1}, 356400,
         {{T + 59400, 8, 8, 30, 10, 0xBB, false, false}, {T + 2 * 59400, 8, 8, 30, 50, 0xCC, true, true}}},
        {"the tick counter wraps",
         "08:30\n", 0xFFFFF000u, 8, 0, {30600, 0, 0, 0}, {0, 1, 1, 1}, 356400,
         {{0xFFFFFF00u, 8, 8, 30, 10, 0, false, false}, {0xFFFFF000u + 59400u, 8, 8, 30, 20, 0, true, true}}},
    };
    for (const T_Scenario& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove(sAt("SYSTEM/AUTOTELE.TIM"));
        if (c.pszFile) std::ofstream(sAt("SYSTEM/AUTOTELE.TIM")) << c.pszFile;
        for (int32_t& t : g_aiDownloadTimes) t = kNeverDue;
        g_tConfig.bAutoTele = true;
        g_tConfig.iAutoShutdownTime = kNeverDue;
        C_ScheduleClock clock;
        N_Platform::vSetClock(&clock);
        uint8_t byState = 0;
        C_AutoTeleSchedule s([] { return kSeed754; }, [&] { return byState; });
        clock.vAt(c.dwBuildTick, 8, c.iBuildHour, c.iBuildMinute, 0);
        ASSERT_TRUE(s.bInitDownloadSchedule());
        EXPECT_TRUE(s.bScheduleLoaded());
        EXPECT_EQ(s.dwNextCheck(), c.dwBuildTick + C_AutoTeleSchedule::kCheckEveryMs);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(s.rEntry(n).lTime, c.vTimes[size_t(n)]) << n;
            EXPECT_EQ(s.rEntry(n).bDone, c.vDone[size_t(n)]) << n;
        }
        EXPECT_EQ(g_tConfig.iAutoShutdownTime, c.lShutdown);
        for (size_t i = 0; i < c.vChecks.size(); ++i) {
            const T_Check& k = c.vChecks[i];
            clock.vAt(k.dwTick, k.iDay, k.h, k.m, k.s);
            byState = k.byState;
            EXPECT_EQ(s.bIsDownloadDue(), k.bDue) << "check " << i;
            if (k.bMarkDone) s.vMarkFiredDone();
        }
        N_Platform::vSetClock(&m_tClock);
    }
    g_tConfig.bAutoTele = false;
    g_tConfig.iAutoShutdownTime = kNeverDue;
}

// The file as the program writes it back; the shutdown line keeps its '*',
// so the next start (and a sort of the times) still reads the shutdown time.
TEST_F(AutoTeleSchedule, TheFileIsWrittenBackAfterReading) {
    struct T_WriteBackCase {
        const char* pszName;
        const char* pszFile;
        const char* pszWritten;
        int32_t lShutdown;  // after a restart over the written file
    };
    const std::vector<T_WriteBackCase> vCases = {
        {"a shutdown line among the times", "  7:05:59\n\t16:40\n23:30*\n19:00\n20:00\n",
         "07:05:00\r\n16:40:00\r\n23:30:00*\r\n19:00:00\r\n", 84600},
        {"no shutdown line", "08:30\n", "08:30:00\r\n99:00:00\r\n99:00:00\r\n99:00:00\r\n", kNeverDue},
        {"a shutdown line first", "6:15*\n12:00\n", "06:15:00*\r\n12:00:00\r\n99:00:00\r\n99:00:00\r\n", 22500},
    };
    auto sFile = [&] {
        std::ifstream in(sAt("SYSTEM/AUTOTELE.TIM"));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    g_tConfig.bAutoTele = true;
    for (const T_WriteBackCase& c : vCases) {
        SCOPED_TRACE(c.pszName);
        std::fill(std::begin(g_aiDownloadTimes), std::end(g_aiDownloadTimes), kNeverDue);
        std::ofstream(sAt("SYSTEM/AUTOTELE.TIM")) << c.pszFile;
        g_tConfig.iAutoShutdownTime = kNeverDue;
        C_AutoTeleSchedule s([] { return kSeed754; }, [] { return uint8_t(0); });
        ASSERT_TRUE(s.bInitDownloadSchedule());
        EXPECT_EQ(c.pszWritten, sFile());
        // The restart: the file read again, its times sorted and written.
        g_tConfig.iAutoShutdownTime = kNeverDue;
        C_AutoTeleSchedule again([] { return kSeed754; }, [] { return uint8_t(0); });
        ASSERT_TRUE(again.bInitDownloadSchedule());
        vWriteDownloadTimes();
        EXPECT_EQ(c.lShutdown, g_tConfig.iAutoShutdownTime);
        EXPECT_EQ(c.lShutdown != kNeverDue, sFile().find('*') != std::string::npos) << sFile();
    }
    g_tConfig.bAutoTele = false;
    g_tConfig.iAutoShutdownTime = kNeverDue;
    g_iShutdownLineTime = -1;
}

// Main-menu H: the download the user starts counts as the run of every
// entry whose time has come, so the automatic one does not follow it; the
// later entries still fall due, and a mark on a new day marks that day's.
TEST_F(AutoTeleSchedule, ARequestedDownloadCountsAsTheRunOfTheEntriesDueNow) {
    const uint32_t T = 1000000;
    struct T_Case {
        const char* pszName;
        int iDay, h, m, s;  // when H is pressed
        std::vector<int32_t> vDone;
        T_Check tAfter;
    } const cases[] = {
        {"in the entry's minute", 8, 8, 30, 20, {1, 0, 1, 1}, {T + 59400, 8, 8, 30, 50, 0, false, false}},
        {"just before it", 8, 8, 29, 30, {1, 0, 1, 1}, {T + 59400, 8, 8, 30, 10, 0, false, false}},
        {"before the entry's time", 8, 7, 0, 0, {0, 0, 1, 1}, {T + 59400, 8, 8, 30, 10, 0, true, false}},
        {"the later entry stays", 8, 8, 30, 20, {1, 0, 1, 1}, {T + 59400, 8, 16, 0, 10, 0, true, false}},
        // The rebuilt day reads the times as the file was written back: the
        // lines it lacked come back as slots that never fall due.
        {"the next day", 9, 8, 30, 10, {1, 0, 0, 0}, {T + 59400, 9, 8, 30, 50, 0, false, false}},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::ofstream(sAt("SYSTEM/AUTOTELE.TIM")) << "08:30\n16:00\n";
        g_tConfig.bAutoTele = true;
        C_ScheduleClock clock;
        N_Platform::vSetClock(&clock);
        C_AutoTeleSchedule s([] { return kSeed754; }, [] { return uint8_t(0); });
        clock.vAt(T, 8, 6, 0, 0);
        ASSERT_TRUE(s.bInitDownloadSchedule());
        clock.vAt(T + 1000, c.iDay, c.h, c.m, c.s);
        s.vMarkDueEntriesRequested();
        for (int n = 0; n < 4; ++n) EXPECT_EQ(s.rEntry(n).bDone, c.vDone[size_t(n)]) << n;
        clock.vAt(c.tAfter.dwTick, c.tAfter.iDay, c.tAfter.h, c.tAfter.m, c.tAfter.s);
        EXPECT_EQ(s.bIsDownloadDue(), c.tAfter.bDue);
        N_Platform::vSetClock(&m_tClock);
    }
    g_tConfig.bAutoTele = false;
    std::filesystem::remove(sAt("SYSTEM/AUTOTELE.TIM"));
}

TEST_F(AutoTeleSchedule, OffMeansNoSchedule) {
    g_tConfig.bAutoTele = false;
    g_tConfig.bAutoTeleSwitch = false;
    C_AutoTeleSchedule s;
    EXPECT_TRUE(s.bInitDownloadSchedule());
    EXPECT_FALSE(s.bScheduleLoaded());
}

}  // namespace
