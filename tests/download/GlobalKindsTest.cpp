// The foreign markets' kinds: the international index's last converted
// day against YDX, its single- and multi-day modes at the memory boundary
// with the dumps, and the international finance's counted day and its
// date pair.
#include "download/TeleKinds.h"

#include "FutureFixture.h"
#include "support/TeleTestSupport.h"

#include "download/ConvertDateLog.h"
#include "download/NationIndexConvert.h"
#include "download/TeleHistory.h"
#include "foundation/AppFolders.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "shell/ShellState.h"
#include "quoteserver/TeleDownload.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace N_FutureFixture;

namespace {

// Stands in for the real converter. It records the day and mode of each call and, in multi-day
// mode, adds one day record and one minute record for DJI, so the dumps have known content.
// Single-day mode leaves the maps empty.
class C_FakeNationIndex : public I_NationIndexConverter {
public:
    bool bConvertDay(bool bSingleDay, int32_t lDay, T_NationIndexMaps& maps) override {
        vDays.push_back(lDay);
        vSingle.push_back(bSingleDay);
        // The day is already recorded at this point, but a failing day adds nothing to the maps.
        if (lDay == lFailDay) return false;
        if (!bSingleDay) {
            T_NationIndexDayRecord d{};
            d.m_Key = static_cast<int16_t>(lDay);
            d.m_aValue[0] = 1.5f;
            maps.mapDay["DJI"].push_back(d);
            T_NationIndexMinRecord m{};
            // Minutes since 1970: day 19726 gives 19726 * 1440 + 600 = 28406040, the time expected
            // in MIN1.txt.
            m.m_Key = lDay * 1440 + 600;
            maps.map1["DJI"].push_back(m);
        }
        return true;
    }
    bool bWriteCollected(T_NationIndexMaps&) override {
        ++iWrites;
        return bWriteOk;
    }
    std::vector<int32_t> vDays;
    std::vector<bool> vSingle;
    // No test converts day 0, so 0 means that no day fails.
    int32_t lFailDay = 0;
    int iWrites = 0;
    bool bWriteOk = true;
};

class GlobalKindsTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        // Replaces the waiting of the history code with nothing, so retries don't slow the tests.
        KIV::vSetHisSleep([](uint32_t) {});
        std::filesystem::create_directories(sAt("His"));
        vSetNationIndexConverter(&m_tFake);
        g_tStartup.sExecutableText = "執行檔案: twquote";
    }
    void TearDown() override {
        g_tStartup.sExecutableText = "NOT SPEC";
        // The converter is held as a plain pointer to a member of this fixture, so it must be
        // cleared before the fixture is destroyed.
        vSetNationIndexConverter(nullptr);
        vSetTeleFreeMemory(nullptr);
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    static int32_t lLog(const std::string& sPath) {
        C_ConvertDateLog l;
        l.Open(sPath);
        const int32_t d = l.lDay();
        l.Close();
        return d;
    }
    static void vSetLog(const std::string& sPath, int32_t lDay) {
        C_ConvertDateLog l;
        l.Open(sPath);
        l.vSetDay(lDay);
        l.Close();
    }
    // Writes a YDX file with a single record, whose key is the last day the index code will find
    // there.
    static void vWriteYdx(int16_t sLast) {
        KIV::DayFloatHisFile f(false);
        ASSERT_TRUE(f.bOpen("YDX", 1584));
        KIV::CommonFloatRecord<short, 11> r{};
        r.m_Key = sLast;
        ASSERT_EQ(1, f.iWrite(&r, 1));
        f.vClose();
    }
    C_FakeNationIndex m_tFake;
    C_TraceCapture m_tTrace;
};

// With both sources the smaller day wins; with YDX alone its day is taken. A log without YDX gives
// 0, and with neither the answer is yesterday.
TEST_F(GlobalKindsTest, NationalIndexLastDayAgainstYdxIsWrittenBack) {
    const int32_t lYesterday = lTeleToday() - 1;
    const struct {
        const char* pszName;
        int32_t lLog;
        int16_t sYdx;  // 0: no file
        int32_t lWant;
    } aCases[] = {
        {"a log and no YDX: 0", 19700, 0, 0},
        {"neither: yesterday", 0, 0, lYesterday},
        {"the smaller, YDX", 19720, 19710, 19710},
        {"the smaller, the log", 19705, 19710, 19705},
        {"no log: YDX", 0, 19712, 19712},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove_all(sAt("HIS"));
        std::filesystem::create_directories(sAt("His"));
        vSetLog("His\\GlobalF.log", c.lLog);
        if (c.sYdx) vWriteYdx(c.sYdx);
        N_TeleHistory::C_NationalIndexHisData k;
        EXPECT_EQ(c.lWant, k.lLastConvertedDay());
        // Asking for the day also stores it: the log must hold the answer afterwards, even where
        // it began with another day.
        EXPECT_EQ(c.lWant, lLog("His\\GlobalF.log"));
    }
}

TEST_F(GlobalKindsTest, NationalIndexModeByMemoryAndDays) {
    const struct {
        int32_t iFreeKB;
        // Multi-day mode needs at least 307200 KB free (300 * 1024) and more than one day. One KB
        // less, or a single day with plenty of memory, gives single-day mode.
        int32_t lFirst, lLast;
        bool bSingle;
    } aCases[] = {{307200, 19726, 19727, false}, {307199, 19726, 19727, true}, {900000, 19727, 19727, true}};
    for (const auto& c : aCases) {
        // Assigning over the member clears its records but keeps its address, so the installed
        // pointer stays valid.
        m_tFake = C_FakeNationIndex{};
        vSetTeleFreeMemory([&c] { return c.iFreeKB; });
        N_TeleHistory::C_NationalIndexHisData k;
        ASSERT_TRUE(k.bConvertDays(c.lFirst, c.lLast, false));
        ASSERT_FALSE(m_tFake.vSingle.empty());
        EXPECT_EQ(c.bSingle, bool(m_tFake.vSingle[0])) << c.iFreeKB;
        // Collected data is written once after a multi-day run. In single-day mode nothing is
        // collected, so that call must not come.
        EXPECT_EQ(c.bSingle ? 0 : 1, m_tFake.iWrites);
    }
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[執行檔案: twquote][國際指數][多日轉檔模式]，日期[19726]-[19727]"));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[執行檔案: twquote][國際指數][單日轉檔模式]"));
}

TEST_F(GlobalKindsTest, NationalIndexDumpsAndDatesInEachMode) {
    vWrite("MIN1.txt", "stale\n");
    vWrite("20240104.FFI", "x");
    vWrite("20240105.FFA", "x");
    vSetTeleFreeMemory([] { return 307200; });
    // 19725 fails, but 19726 and 19727 succeed. In multi-day mode the date still moves to the last
    // day, and the dump simply has no line for the failed one.
    m_tFake.lFailDay = 19725;
    N_TeleHistory::C_NationalIndexHisData k;
    ASSERT_TRUE(k.bConvertDays(19725, 19727, true));
    EXPECT_EQ(19727, lLog("His\\GlobalF.log"));
    EXPECT_EQ("DJI time=19726 open=1.50,high=0.00,low=0.00,close=0.00,vol=0.00,dot=0.00,money=0.00,tickNo=0.00 ,0.00, "
              "0.00, 0.00\nDJI time=19727 open=1.50,high=0.00,low=0.00,close=0.00,vol=0.00,dot=0.00,money=0.00,tickNo="
              "0.00 ,0.00, 0.00, 0.00\n",
              sRead("Day.txt"));
    // Position 0 shows that the stale text was replaced, not appended to. MIN5.txt is empty
    // because the fake fills no five-minute map.
    EXPECT_EQ(0u, sRead("MIN1.txt").find("DJI time=28406040 open=0.00,"));
    EXPECT_EQ("", sRead("MIN5.txt"));
    EXPECT_FALSE(bExists("20240104.FFI"));
    EXPECT_FALSE(bExists("20240105.FFA"));

    // A failed write keeps the date and the files.
    vSetLog("His\\GlobalF.log", 19700);
    vWrite("20240105.FFA", "x");
    m_tFake = C_FakeNationIndex{};
    m_tFake.bWriteOk = false;
    // The result is still true after the failed write; only the unmoved date and the kept files
    // show it.
    ASSERT_TRUE(k.bConvertDays(19726, 19727, true));
    EXPECT_EQ(19700, lLog("His\\GlobalF.log"));
    EXPECT_TRUE(bExists("20240105.FFA"));

    // Single-day mode: the dumps are empty, the date moves day by day.
    vSetTeleFreeMemory([] { return 1000; });
    m_tFake = C_FakeNationIndex{};
    m_tFake.lFailDay = 19727;
    ASSERT_TRUE(k.bConvertDays(19726, 19727, true));
    // 19726 succeeds and moves the date on from 19700; 19727 fails and leaves it there.
    EXPECT_EQ(19726, lLog("His\\GlobalF.log"));
    EXPECT_TRUE(bExists("20240105.FFA")) << "the failed day's files stay";
    EXPECT_EQ("", sRead("Day.txt"));
    EXPECT_EQ("", sRead("MIN1.txt"));
}

TEST_F(GlobalKindsTest, NationalIndexWithoutItsConverterKeepsItsDay) {
    vSetNationIndexConverter(nullptr);
    vSetLog("His\\GlobalF.log", 19700);
    N_TeleHistory::C_NationalIndexHisData k;
    // Having no converter counts as a finished run, but the date must not move, since nothing was
    // converted.
    EXPECT_TRUE(k.bConvertDays(19726, 19727, true));
    EXPECT_EQ(19700, lLog("His\\GlobalF.log"));
}

class GlobalFinanceTest : public GlobalKindsTest {
protected:
    // Writes the files of day 19727 with one DJI contract. Passing false leaves out mf2, the one
    // file whose absence keeps the day from counting.
    void vWriteDay(bool bSecondMinute) {
        const T_FutRow t{.byMarket = 0x81, .wCode = 0x18, .byMonth = 0x53, .lOpen = 5, .lHigh = 6, .lLow = 4,
                         .lReference = 5, .lLast = 5, .pszName = "DJI", .byNearFar = 0x81};
        vWrite("20240105.df1", sFutStatusFile({t}));
        vWrite("20240105.df2", sFutStatusFile({t}));
        T_FutEntry e{.byMarket = 0x81, .wCode = 0x18, .byMonth = 0x53, .pszName = "DJI", .byNearFar = 1, .byFlag = 0, .v = {}};
        // The time is in seconds since 1970: 19727 * 86400 + 54000 = 1704466800, which is 15 hours
        // into the day.
        e.v.push_back({uint32_t(19727) * 86400u + 18000u + 36000u, 5, 5, 5, 5, 1});
        vWrite("20240105.mf1", sFutMinuteFile({e}, 23, 28, 0));
        if (bSecondMinute) vWrite("20240105.mf2", sFutMinuteFile({e}, 23, 28, 0));
    }
};

TEST_F(GlobalFinanceTest, DayCountsOnlyWithBothVariantsOfBoth) {
    vWriteDay(false);
    N_TeleHistory::C_GlobalFinanceHisData k;
    ASSERT_TRUE(k.bConvertDays(19727, 19727, true));
    // Three of the four files aren't enough to move the date, yet the data that was there has been
    // converted, as the last day read below shows.
    EXPECT_EQ(0, lLog("His\\gftrans.log"));
    EXPECT_TRUE(bExists("20240105.df1")) << "an uncounted day's files stay";
    EXPECT_EQ(19727, k.lLastConvertedDay()) << "the alias day file of the near month";

    vWriteDay(true);
    ASSERT_TRUE(k.bConvertDays(19727, 19727, true));
    EXPECT_EQ(19727, lLog("His\\gftrans.log"));
    // A counted day is entered in both logs, and only then are the four source files removed.
    EXPECT_EQ(19727, lLog(sSystemFile("gftrans.log")));
    for (const char* psz : {"df1", "df2", "mf1", "mf2"}) EXPECT_FALSE(bExists(std::string("20240105.") + psz)) << psz;
}

// The His date decides. If it is 0, the later SYSTEM date is taken over and 19727 doesn't lower
// it. If it is set and earlier than the day, both logs get the day, even when SYSTEM held 19730.
TEST_F(GlobalFinanceTest, DatePairFollowsTheHisCopy) {
    const struct {
        const char* pszName;
        int32_t lHis, lSystem;
        int32_t lWantHis, lWantSystem;
    } aCases[] = {
        {"His 0, SYSTEM later: takes it, neither lowered", 0, 19730, 19730, 19730},
        {"His earlier, SYSTEM later: both set to the day", 19700, 19730, 19727, 19727},
        {"both earlier", 19700, 19701, 19727, 19727},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vSetLog("His\\gftrans.log", c.lHis);
        vSetLog(sSystemFile("gftrans.log"), c.lSystem);
        vWriteDay(true);
        N_TeleHistory::C_GlobalFinanceHisData k;
        ASSERT_TRUE(k.bConvertDays(19727, 19727, false));
        EXPECT_EQ(c.lWantHis, lLog("His\\gftrans.log"));
        EXPECT_EQ(c.lWantSystem, lLog(sSystemFile("gftrans.log")));
    }
}

TEST_F(GlobalFinanceTest, LastDayWithoutTheReferenceFileIsZero) {
    N_TeleHistory::C_GlobalFinanceHisData k;
    // Unlike the international index, which answers yesterday when it finds nothing, this kind
    // answers 0.
    EXPECT_EQ(0, k.lLastConvertedDay());
}

}  // namespace
