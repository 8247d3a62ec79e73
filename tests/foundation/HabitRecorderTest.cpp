/*
 * Checks the recorder that logs screen events under CkRecord, from the Mapping.TBL parameter that
 * switches it on to the purge of old logs. Recorded lines wait in memory and reach the disk on a
 * flush, on a periodic flush that is due, or when the recorder is destroyed. The log's folder is
 * named after the date and its file after the node. A manual clock supplies local time, Unix time
 * and ticks, which the tests move separately.
 */
#include "foundation/HabitRecorder.h"

#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"
#include "platform/Clock.h"

#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr int64_t kDay = 86400;

class HabitRecorder : public C_TempDataRoot {
protected:
    // The environment and the clock are installed as plain pointers to fixture members, so they
    // have to be taken out again before the fixture goes. The Unix time starts at the real now
    // because the purge weighs it against real file times, while the local date is fixed for the
    // expected paths.
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        m_clock.m_llUnix = ::time(nullptr);
        vSetDate(2024, 12, 4, 9, 30, 5);
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        // Both pointers are cleared before the base TearDown, so nothing reaches the fixture's
        // members after the test. The static screen number is set back for the next test.
        N_Platform::vSetClock(nullptr);
        vSetFolderEnvironment(nullptr);
        C_FakeFolderEnvironment::s_iScreen = 0;
        C_TempDataRoot::TearDown();
    }
    void vSetDate(int y, int mo, int d, int h, int mi, int s) {
        m_clock.m_tLocal.iYear = y;
        m_clock.m_tLocal.iMonth = mo;
        m_clock.m_tLocal.iDay = d;
        m_clock.m_tLocal.iHour = h;
        m_clock.m_tLocal.iMinute = mi;
        m_clock.m_tLocal.iSecond = s;
    }
    // Mapping.TBL as the installation ships it: one LZO block-stream data set.
    void vWriteMapping(const std::vector<std::pair<std::string, std::string>>& vRows, bool bWithTable = true) {
        // Without the table an empty but readable data set is written, which tests a case other
        // than a missing file.
        C_DataSet ds;
        if (bWithTable) {
            C_DataSetTable* p = ds.pTable("底層運作參數設定");
            C_DataSetTableRef ref(p);
            ref.bAddStringColumn("參數名", "");
            ref.bAddStringColumn("參數值", "");
            for (const auto& [sName, sValue] : vRows) {
                C_DataSetRow row(p);
                row.iAppendRow();
                row.tGetCell("參數名").vSetString(sName);
                row.tGetCell("參數值").vSetString(sValue);
            }
        }
        std::ofstream f(sAt("Mapping.TBL"), std::ios::binary);
        N_System::N_IO::C_LzoOutStream out(f);
        ds.vWrite(out);
        // Flushed while the file stream below it is still open.
        out.flush();
    }
    C_FakeFolderEnvironment m_env;
    N_Platform::C_ManualClock m_clock;
};

TEST_F(HabitRecorder, OffUnlessTheParameterIsSet) {
    struct Case {
        const char* pszName;
        bool bFile;
        bool bTable;
        std::vector<std::pair<std::string, std::string>> vRows;
        bool bOn;
    };
    // Only a row with the recorder's own parameter name and the value "1" turns it on. A missing
    // file, table or row counts as off.
    const Case cases[] = {
        {"no file", false, true, {}, false},
        {"no table", true, false, {}, false},
        {"no row", true, true, {{"DIRode連續大單", "5"}}, false},
        {"zero", true, true, {{"使用者習慣記錄", "0"}}, false},
        {"one", true, true, {{"DIRode連續大單", "5"}, {"使用者習慣記錄", "1"}}, true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(sAt("Mapping.TBL"));
        if (c.bFile) vWriteMapping(c.vRows, c.bTable);
        auto p = pCreateHabitRecorder();
        EXPECT_EQ(p != nullptr, c.bOn) << c.pszName;
        // The global follows the object: it is null when the parameter is off and null again after
        // the reset.
        EXPECT_EQ(g_pHabitRecorder, p.get()) << c.pszName;
        // With no recorder this call must do nothing, so callers need not check first.
        vHabitRecord(kHabitSysStart, "SYS_START");
        // Destroying the recorder writes out what is pending. There is no flush call here, yet
        // CkRecord exists afterwards when it was on.
        p.reset();
        EXPECT_EQ(g_pHabitRecorder, nullptr);
        EXPECT_EQ(bExists("CkRecord"), c.bOn) << c.pszName;
        std::filesystem::remove_all(sAt("CkRecord"));
    }
    vWriteMapping({{"DIRode連續內外盤", "12"}});
    EXPECT_EQ(iLowLevelParameter("DIRode連續內外盤"), 12);
}

TEST_F(HabitRecorder, ScreenThreadSequenceInOrderWithItsScreenNumber) {
    // The trailing backslash of the node is not part of the file name, giving AB12.LOG. Tests that
    // set no node get FFFFFFFF.LOG.
    m_env.m_sNode = "AB12\\";
    {
        C_HabitRecorder rec;
        std::thread t([&] {
            C_FakeFolderEnvironment::s_iScreen = 1;
            rec.vRecord(kHabitSysStart, "SYS_START");
            for (int iCode : {102, 144}) {
                rec.vRecord(iCode, "Enter");
                rec.vRecord(iCode, "Leave");
            }
            rec.vRecord(kHabitSysEnd, "SYS_END");
        });
        // Joined first, so all six lines are recorded before the flush. The file keeps their
        // order, each as time, screen number, code and text.
        t.join();
        EXPECT_FALSE(bExists("CkRecord")) << "lines wait until the flush";
        rec.vFlushOnce();
    }
    EXPECT_EQ(sRead("CkRecord/20241204/AB12.LOG"),
              "[09:30:05] 1 0 SYS_START\r\n[09:30:05] 1 102 Enter\r\n[09:30:05] 1 102 Leave\r\n"
              "[09:30:05] 1 144 Enter\r\n[09:30:05] 1 144 Leave\r\n[09:30:05] 1 32767 SYS_END\r\n");
}

TEST_F(HabitRecorder, LinesOfAnyBroadcasterOnTheChannelAreWrittenInArrivalOrder) {
    C_HabitRecorder rec;
    N_System::N_Channel::C_Channel other;
    // The name is the recorder's channel, so whatever is broadcast there is logged as it comes,
    // with the sender's own time.
    other.iOpenBroadcaster("使用者習慣記錄");
    rec.vRecord(102, "Enter");
    const std::string sLong = "[10:00:00] 2 144 Enter" + std::string(40, 'y');
    // The length sent includes the closing NUL. The text is 62 characters, and the log keeps the
    // first 50.
    other.iSend(sLong.c_str(), static_cast<int>(sLong.size()) + 1);
    rec.vRecord(102, "Leave");
    rec.vFlushOnce();
    EXPECT_EQ(sRead("CkRecord/20241204/FFFFFFFF.LOG"),
              "[09:30:05] 0 102 Enter\r\n" + sLong.substr(0, 50) + "\r\n[09:30:05] 0 102 Leave\r\n");
}

TEST_F(HabitRecorder, FlushAfterMidnightGoesToTheNewDayAndLinesAreCut) {
    C_HabitRecorder rec;
    vSetDate(2024, 12, 4, 23, 59, 58);
    rec.vRecord(102, "Enter");
    rec.vFlushOnce();
    rec.vRecord(102, std::string(60, 'x').c_str());
    // A line gets its time when it is recorded but its folder when it is flushed, so 23:59:58
    // lands under 20241205.
    vSetDate(2024, 12, 5, 0, 0, 1);
    rec.vFlushOnce();
    EXPECT_EQ(rec.sOpenDate(), "20241205");
    EXPECT_EQ(sRead("CkRecord/20241204/FFFFFFFF.LOG"), "[23:59:58] 0 102 Enter\r\n");
    // The prefix takes 17 of the 50 characters, so 33 of the 60 x remain.
    const std::string sLine = ("[23:59:58] 0 102 " + std::string(60, 'x')).substr(0, 50);
    EXPECT_EQ(sRead("CkRecord/20241205/FFFFFFFF.LOG"), sLine + "\r\n");
}

TEST_F(HabitRecorder, PeriodicFlushEveryFiveMinutesAcrossTheTickWrap) {
    struct Case {
        uint32_t dwStart;
        uint32_t dwEarly;
        uint32_t dwDue;
    };
    // The window is 300000 ms. In the second case the counter starts 4096 below 2^32, so the flush
    // is due at tick 295904 after the wrap. Elapsed time must come from unsigned subtraction;
    // comparing the ticks themselves would fail there.
    const Case cases[] = {{1000, 300999, 301000}, {0xFFFFF000u, 0xFFFFF000u + 299999u, 0xFFFFF000u + 300000u}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(sAt("CkRecord"));
        // Set before the recorder is made, since its first window starts then.
        m_clock.m_dwTick = c.dwStart;
        C_HabitRecorder rec;
        rec.vRecord(1, "Enter");
        m_clock.m_dwTick = c.dwEarly;
        rec.vPeriodicFlush();
        EXPECT_FALSE(bExists("CkRecord")) << c.dwStart;
        m_clock.m_dwTick = c.dwDue;
        rec.vPeriodicFlush();
        EXPECT_EQ(sRead("CkRecord/20241204/FFFFFFFF.LOG"), "[09:30:05] 0 1 Enter\r\n") << c.dwStart;
        rec.vRecord(2, "Enter");
        // Only 1000 ms into the new window, so the second line stays pending.
        m_clock.m_dwTick = c.dwDue + 1000;
        rec.vPeriodicFlush();
        EXPECT_EQ(sRead("CkRecord/20241204/FFFFFFFF.LOG"), "[09:30:05] 0 1 Enter\r\n") << "new window";
    }
}

TEST_F(HabitRecorder, UnopenableFileDropsThePendingLines) {
    vWrite("CkRecord/20241204", "a file where the folder goes");
    C_HabitRecorder rec;
    rec.vRecord(1, "Enter");
    rec.vFlushOnce();
    vSetDate(2024, 12, 5, 8, 0, 0);
    rec.vRecord(2, "Enter");
    rec.vFlushOnce();
    // Only the second day's line is there: the first was dropped when its file could not be
    // opened, not kept for a later flush.
    EXPECT_EQ(sRead("CkRecord/20241205/FFFFFFFF.LOG"), "[08:00:00] 0 2 Enter\r\n");
}

TEST_F(HabitRecorder, PurgeAtEndKeepsThirtyDaysAndDropsThirtyOne) {
    std::filesystem::create_directories(sAt("CkRecord/20241101"));
    vWrite("CkRecord/20241101/FFFFFFFF.LOG", "old\r\n");
    vWrite("CkRecord/loose.txt", "x");
    struct Case {
        int64_t llDaysLater;
        bool bKept;
    };
    // Age comes from file times, not from the folder's name: 20241101 is 33 days before the fixed
    // local date, yet it stays at 30.
    const Case cases[] = {{30, true}, {31, false}};
    const int64_t llNow = ::time(nullptr);
    for (const Case& c : cases) {
        m_clock.m_llUnix = llNow + c.llDaysLater * kDay;
        { C_HabitRecorder rec; }
        EXPECT_EQ(bExists("CkRecord/20241101"), c.bKept) << c.llDaysLater;
        EXPECT_EQ(bExists("CkRecord/loose.txt"), c.bKept) << c.llDaysLater;
    }
}

}  // namespace
