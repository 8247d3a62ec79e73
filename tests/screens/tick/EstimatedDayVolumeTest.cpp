// The estimated whole-day volume: the share of the day by the time of day,
// the cache of an unchanged volume, the trade-date file and the clamp.
#include "screens/tick/EstimatedDayVolume.h"

#include "frame/ScreenHelpers.h"
#include "history/GuessTable.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace N_TickScreen;

namespace {

T_GuessTable tTable() {
    T_GuessTable t;
    t.aiSlots = {3000, 9000, 12000};
    t.iDayVolume = 600000;
    for (int i = 3; i < 40; ++i) t.aiSlots.push_back(12000 + 3000 * i);
    return t;
}

T_DayVolumeInputs tAt(const T_GuessTable* p, int h, int m, bool bFile = false, bool bToday = false) {
    T_DayVolumeInputs in;
    in.pTable = p;
    in.iHour = h;
    in.iMinute = m;
    in.bDateFilePresent = bFile;
    in.bDateFileToday = bToday;
    return in;
}

struct T_Case {
    const char* pszName;
    int iHour, iMinute, iMinutes;
    bool bFile, bToday;
    int32_t lVolume, lExpected;
};

TEST(EstimatedDayVolume, ByTheTimeOfDay) {
    const T_GuessTable t = tTable();
    // The day's volume over the share C, in single precision, times the volume.
    auto lOver = [](int32_t C) { return static_cast<int32_t>(static_cast<double>(600000.0f / static_cast<float>(C)) * 1000 + 0.5); };
    const T_Case aCases[] = {
        {"09:00, f(0) 3000, T 600000", 9, 0, 270, false, false, 1000, 1000000},
        {"09:00 on the trading date", 9, 0, 270, true, true, 1000, 1000000},
        // 3000 + ((9000 - 3000) / 300) * 120
        {"09:07 between slots 0 and 1", 9, 7, 270, false, false, 1000, lOver(5400)},
        // (3000 / 300) * 180
        {"09:03 inside slot 0", 9, 3, 270, false, false, 1000, lOver(1800)},
        {"08:45 on the trading date", 8, 45, 270, true, true, 1000, 0},
        {"08:45 without the file", 8, 45, 270, false, false, 1000, 0},
        {"08:45 on another date", 8, 45, 270, true, false, 1000, 1000},
        {"09:00 on another date", 9, 0, 270, true, false, 1000, 1000},
        {"08:29 before the open", 8, 29, 270, true, false, 1000, 0},
        {"13:30 at the close of 270", 13, 30, 270, true, false, 1000, 0},
        {"12:00 at the close of 180", 12, 0, 180, true, true, 1000, 0},
        // f(34) + ((f(35) - f(34)) / 300) * 240 = 114000 + 10 * 240
        {"11:59 before the close of 180", 11, 59, 180, false, false, 1000, lOver(116400)},
        {"slot beyond the table", 13, 25, 270, false, false, 1000, 0},
        {"09:10 at the start of slot 2: f(1)", 9, 10, 270, false, false, 1000, lOver(9000)},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        C_DayVolumeEstimator e;
        T_DayVolumeInputs in = tAt(&t, c.iHour, c.iMinute, c.bFile, c.bToday);
        in.iTradingMinutes = c.iMinutes;
        EXPECT_EQ(c.lExpected, e.lEstimate(c.lVolume, in));
    }
}

TEST(EstimatedDayVolume, NoTableNoEstimate) {
    C_DayVolumeEstimator e;
    EXPECT_EQ(0, e.lEstimate(1000, tAt(nullptr, 9, 0, true, false)));
}

TEST(EstimatedDayVolume, AnUnchangedVolumeKeepsItsEstimate) {
    const T_GuessTable t = tTable();
    C_DayVolumeEstimator e;
    const int32_t l = e.lEstimate(1000, tAt(&t, 9, 7));
    EXPECT_EQ(l, e.lEstimate(1000, tAt(&t, 9, 12)));
    // A new volume takes the time now.
    C_DayVolumeEstimator fresh;
    EXPECT_EQ(fresh.lEstimate(2000, tAt(&t, 9, 12)), e.lEstimate(2000, tAt(&t, 9, 12)));
    EXPECT_NE(l * 2, e.lEstimate(2000, tAt(&t, 9, 12)));
    // Out of trading hours the cached time is not used.
    EXPECT_EQ(0, e.lEstimate(2000, tAt(&t, 13, 31)));
}

TEST(EstimatedDayVolume, ASmallShareIsClamped) {
    T_GuessTable t;
    t.aiSlots = {300};
    t.iDayVolume = 2000000000;
    C_DayVolumeEstimator e;
    // C = (300 / 300) * 60 = 60: the product is far beyond an int32.
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), e.lEstimate(1000000, tAt(&t, 9, 0)));
}

// Slots three billion apart: -1e9 + (3e9 / 300) * 120 = 2e8, never a wrapped step.
TEST(EstimatedDayVolume, ASlotStepPastThirtyTwoBits) {
    T_GuessTable t;
    t.aiSlots = {-1000000000, 2000000000};
    t.iDayVolume = 600000;
    C_DayVolumeEstimator e;
    EXPECT_EQ(3, e.lEstimate(1000, tAt(&t, 9, 7)));
}

TEST(EstimatedDayVolume, ConcurrentCallers) {
    const T_GuessTable t = tTable();
    C_DayVolumeEstimator e;
    std::vector<std::thread> v;
    std::vector<int32_t> aResults(4, -1);
    for (int i = 0; i < 4; ++i)
        v.emplace_back([&, i] {
            int32_t l = 0;
            for (int n = 0; n < 500; ++n) l = e.lEstimate(1000 + (n & 1) * i, tAt(&t, 9, 0));
            aResults[static_cast<size_t>(i)] = l;
        });
    for (std::thread& th : v) th.join();
    // Every call was at 09:00: whatever the cache held, the estimate is of 09:00.
    for (int i = 0; i < 4; ++i) EXPECT_EQ((1000 + (499 & 1) * i) * 1000, aResults[static_cast<size_t>(i)]);
}

// The program's estimator reads the loaded table, the clock and CVS_TI.DAT.
class ProgramEstimate : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        N_Platform::vSetClock(&m_clock);
        m_clock.m_tLocal.iYear = 2026;
        m_clock.m_tLocal.iMonth = 12;
        m_clock.m_tLocal.iDay = 17;
        m_clock.m_tLocal.iHour = 9;
        m_clock.m_tLocal.iMinute = 0;
        std::ofstream g(m_sRoot + "/GUESS.DAT", std::ios::binary);
        const int16_t n = 1;
        const int32_t s = 600000, f0 = 3000;
        g.write(reinterpret_cast<const char*>(&n), 2);
        g.write(reinterpret_cast<const char*>(&s), 4);
        g.write(reinterpret_cast<const char*>(&f0), 4);
        g.close();
        ASSERT_TRUE(bLoadGuessTable());
    }
    void TearDown() override {
        vFreeGuessTable();
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }
    void vWriteDate(int32_t iDay, size_t nBytes) {
        std::ofstream f(m_sRoot + "/CVS_TI.DAT", std::ios::binary | std::ios::trunc);
        const int32_t iSeconds = iDay * 86400 + 3600;
        const uint16_t wMinutes = 270;
        f.write(reinterpret_cast<const char*>(&iSeconds), 4);
        f.write(reinterpret_cast<const char*>(&wMinutes), 2);
        for (size_t i = 6; i < nBytes; ++i) f.put('\0');
    }
    N_Platform::C_ManualClock m_clock;
};

TEST_F(ProgramEstimate, TheTradeDateFileDecides) {
    // Each case a volume of its own, so that the shared cache takes the time now.
    EXPECT_EQ(1000000, lEstimateDayVolume(1000));
    vWriteDate(N_Frame::iTodayDayNumber(), 6);
    EXPECT_EQ(2000000, lEstimateDayVolume(2000));
    vWriteDate(N_Frame::iTodayDayNumber() - 1, 6);
    EXPECT_EQ(3000, lEstimateDayVolume(3000));
    // A file of another length counts as another day.
    vWriteDate(N_Frame::iTodayDayNumber(), 8);
    EXPECT_EQ(4000, lEstimateDayVolume(4000));
    vFreeGuessTable();
    EXPECT_EQ(0, lEstimateDayVolume(5000));
}

}  // namespace
