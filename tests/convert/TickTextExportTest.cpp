// The tick text files: heading, one line a tick, the lock and the futures columns.
#include "support/FakeRecordKernel.h"

#include "convert/TickTextExport.h"
#include "convert/BarTextExport.h"

#include "kernel/Tick.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace N_TextExport;

// Writes tick files from a fake kernel's series and compares them byte for byte with the expected
// text. SetUp seeds one stock series and one futures series, each test attaches a C_Tick to one of
// them or to none, and the writer's file is read back through sReadTicks. Reading is binary so
// that the \r\n line ends count; a file that is not there reads as empty text and fails against
// the heading.
std::string sReadTicks(const std::string& sWinPath) {
    std::ifstream in(N_Platform::sNativePath(sWinPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Used both to seed a series and to attach a tick, so the two keys always agree.
T_StockInfoKeys tTickKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, wCode);
    return k;
}

class TickTextExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The error code keeps a missing folder from throwing; clearing it stops a file of an
        // earlier run from passing for a new one.
        std::error_code ec;
        std::filesystem::remove_all(N_Platform::sNativePath(".\\TXT"), ec);
        // Stock times are seconds since midnight and prices are in hundredths: {32410, 152} prints
        // as 9:00:10 and 1.52.
        m_oKernel.m_mSeries[tTickKey(3001)].vToday = {{32400, 150}, {32410, 152}, {45000, 149}};
        // Futures times are UTC epoch seconds, but 0 prints as 00:00:00 and is not moved to
        // Taipei's 08:00.
        m_oKernel.m_mSeries[tTickKey(7000)].vToday = {{0, 17500}, {1704418200, 17510}};
        const char* psz = ::getenv("TZ");
        m_sOldTz = psz ? psz : "";
        // Kept apart from the text because an empty TZ and an unset one mean different things to
        // the C library.
        m_bHadTz = psz != nullptr;
    }
    void vSetZone(const char* pszZone) {
        ::setenv("TZ", pszZone, 1);
        ::tzset();
    }
    // Runs even when an assertion ends a test midway, so a changed zone does not reach the next
    // test.
    void TearDown() override {
        if (m_bHadTz)
            ::setenv("TZ", m_sOldTz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    C_FakeRecordKernel m_oKernel;
    std::string m_sOldTz;
    bool m_bHadTz = false;
};

TEST_F(TickTextExportTest, WarrantWithThreeTicksGivesFiveLinesUnderOneLock) {
    N_ApKernel::C_Tick tick;
    tick.vAttach(&m_oKernel, tTickKey(3001), nullptr);
    ASSERT_TRUE(tick.bIsUsable());
    ASSERT_TRUE(bWriteStockTicks("03001P  ", "權證甲", tick));
    EXPECT_EQ("03001P 權證甲\r\n"
              "  時  間     買  進     賣  出     成  交    現  量\r\n"
              " 9:00:00       0.00       0.00       1.50         0  \r\n"
              " 9:00:10       0.00       0.00       1.52         0  \r\n"
              "12:30:00       0.00       0.00       1.49         0  \r\n",
              sReadTicks(".\\TXT\\TICK\\03001P_T.TXT"));
    const T_FakeSeries& s = m_oKernel.m_mSeries[tTickKey(3001)];
    // One lock spans the whole write, not one for each of the three ticks.
    EXPECT_EQ(1, s.iLocks);
    EXPECT_EQ(1, s.iUnlocks);
}

TEST_F(TickTextExportTest, FuturesTicksUseTaipeiTimesWhateverZoneTheMachineRunsIn) {
    for (const char* pszZone : {"UTC", "America/New_York", "Asia/Taipei"}) {
        vSetZone(pszZone);
        N_ApKernel::C_Tick tick;
        tick.vAttach(&m_oKernel, tTickKey(7000), nullptr);
        ASSERT_TRUE(bWriteFutureTicks("TXF1  ", "台指期", 0, tick));
        // 1704418200 is 2024-01-05 01:30 UTC, 09:30 in Taipei.
        EXPECT_EQ("TXF1   台指期  \r\n"
                  "  時  間     買  進     賣  出     成  交    現  量\r\n"
                  "00:00:00          0          0      17500         0  \r\n"
                  "09:30:00          0          0      17510         0  \r\n",
                  sReadTicks(".\\TXF1_T.TXT"))
            << pszZone;
        // Futures files land outside .\TXT, which SetUp clears, so each round removes its own and
        // the next zone cannot read an old one.
        std::filesystem::remove(N_Platform::sNativePath(".\\TXF1_T.TXT"));
    }
}

TEST(TickTextExport, FuturesQuoteColumns) {
    struct Case {
        int32_t v;
        int iDecimals;
        // Values fill nine places and two blanks follow. With two decimals 100 prints as M, not
        // 1.00, while 101 prints as 1.01 and 0 as 0.00.
        const char* psz;
    } const cases[] = {
        {1, 2, "        M  "},   {100, 2, "        M  "}, {101, 2, "     1.01  "}, {0, 2, "     0.00  "},
        {17500, 0, "    17500  "}, {12345, 1, "   1234.5  "}, {-12345, 3, "  -12.345  "},
    };
    for (const Case& c : cases) {
        std::string s;
        vAppendFutureQuote(s, c.v, c.iDecimals);
        EXPECT_EQ(c.psz, s) << c.v << "/" << c.iDecimals;
    }
}

TEST_F(TickTextExportTest, NoTicksStillGivesTheHeadingAndBadCodesNoFile) {
    N_ApKernel::C_Tick tick;  // not attached
    ASSERT_TRUE(bWriteStockTicks("2330", "台積電", tick));
    EXPECT_EQ("2330  台積電\r\n  時  間     買  進     賣  出     成  交    現  量\r\n",
              sReadTicks(".\\TXT\\TICK\\2330_T.TXT"));
    // The code becomes part of the file name, so one with a backslash is refused.
    EXPECT_FALSE(bWriteStockTicks("..\\2330", "x", tick));
    EXPECT_FALSE(bWriteFutureTicks("a\\b", "x", 2, tick));
}

// The status box shows the file name, and for a stock's ticks "即時:" and
// its name once they are written.
TEST_F(TickTextExportTest, TheStatusBoxShowsTheFileAndTheName) {
    std::vector<std::string> vShown;
    vSetExportStatus([&vShown](const char* psz) { vShown.push_back(psz); });
    // Declared after vShown and so destroyed before it: the callback, which holds a reference to
    // vShown, is gone first, even on an early return.
    struct T_Reset {
        ~T_Reset() { vSetExportStatus(nullptr); }
    } tReset;
    N_ApKernel::C_Tick tick;
    tick.vAttach(&m_oKernel, tTickKey(3001), nullptr);
    ASSERT_TRUE(bWriteStockTicks("03001P  ", "權證甲", tick));
    EXPECT_EQ(vShown, (std::vector<std::string>{"03001P_T.TXT", "即時:權證甲"}));
    vShown.clear();
    N_ApKernel::C_Tick fut;
    fut.vAttach(&m_oKernel, tTickKey(7000), nullptr);
    ASSERT_TRUE(bWriteFutureTicks("TXF1  ", "台指期", 0, fut));
    EXPECT_EQ(vShown, (std::vector<std::string>{"TXF1_T.TXT"}));
    std::filesystem::remove(N_Platform::sNativePath(".\\TXF1_T.TXT"));
}

}  // namespace
