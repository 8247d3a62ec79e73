// The robot's kernel stepped by hand: the commands polled as screen 0 does,
// one pass at a time as the robot thread does, the clock set by the test,
// and the engines' services faked.
#include "screening/RobotKernel.h"

#include "support/ThreadWakes.h"
#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"
#include "alarm/AlarmFlags.h"
#include "alarm/AlarmManager.h"
#include "alarm/AlarmResultDialogs.h"
#include "alarm/AlarmSettingFile.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"
#include "formula/firstgen/FsError.h"
#include "foundation/Channel.h"
#include "lists/StockListFile.h"
#include "screening/ScreeningFlags.h"
#include "shell/ScreenEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace N_FastSrchRobot;

namespace {

// The saved lists are compared with vectors built again from this function, so equal codes must
// give equal keys. The code is the one part that varies; the other argument stays 1.
T_StockInfoKeys tRobotKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 1, wCode);
    return k;
}

// One object stands for all four engine services, so vCalls keeps calls from different services in
// one common order. A test sets the plain members before a pass and reads the recorded calls
// afterwards.
struct C_FakeRobotWorld : I_RobotSmartSearch, I_RobotAdvancedSearch, I_RobotGoldAlarms, I_RobotListFiles {
    // smart
    bool bStoreLoads = true;
    // When true, bTradingRefuses says the trading-hours guard holds, and the item is put off
    // instead of run.
    bool bRefuse = false;
    bool bSearchCompletes = true;
    // Two stocks by default, which is where a result count of 2 comes from in the tests that do
    // not set their own.
    std::vector<T_StockInfoKeys> vSmartFound{tRobotKey(2330), tRobotKey(1101)};
    std::vector<int> vConditionsRun;
    std::vector<std::string> vCalls;
    // Runs inside bSearch on whatever thread is stepping the kernel, so a test can send a command
    // or raise the abort flag while an item is under way.
    std::function<void()> fnDuringSearch;
    bool bLoadStore(int iScreen) override {
        vCalls.push_back("load " + std::to_string(iScreen));
        return bStoreLoads;
    }
    void vReleaseStore() override { vCalls.push_back("release"); }
    void vDeleteCaches(int iScreen) override { vCalls.push_back("delete " + std::to_string(iScreen)); }
    bool bTradingRefuses() override { return bRefuse; }
    // The condition is recorded before the outcome is known, so an interrupted search still counts
    // in vConditionsRun. On false vFound is left as it came.
    bool bSearch(int16_t iCondition, std::vector<T_StockInfoKeys>& vFound) override {
        vCalls.push_back("search");
        vConditionsRun.push_back(iCondition);
        if (fnDuringSearch) fnDuringSearch();
        if (!bSearchCompletes) return false;
        vFound = vSmartFound;
        return true;
    }
    // advanced
    int iAdvancedOutcome = 1;
    // Handed out with outcome 1 alone; with 0 (stopped) or -1 (failed) iSearch gives a count of 0.
    int iAdvancedCount = 4;
    void vDeleteResult(int) override { vCalls.push_back("fs2 delete"); }
    int iSearch(const T_FS2SearchSetting&, int, int, int& iCount) override {
        vCalls.push_back("fs2 search");
        iCount = iAdvancedOutcome == 1 ? iAdvancedCount : 0;
        return iAdvancedOutcome;
    }
    // gold
    bool bAlarmsRun = true;
    // Group 1 bears the robot's group name, and mConditions gives that same index two conditions.
    // Gold indexes 0 and 1 are therefore valid, while 2 lies beyond the end.
    std::vector<std::string> vGroups{"黃金股設定", "機器人黃金即時"};
    std::map<int, int> mConditions{{1, 2}};
    std::vector<std::string> vHits;
    bool bKernelRunning() override { return bAlarmsRun; }
    bool bOpen() override { return true; }
    void vClose() override {}
    int iGroupCount() override { return static_cast<int>(vGroups.size()); }
    std::string sGroupName(int i) override { return vGroups[static_cast<size_t>(i)]; }
    int iConditionCount(int i) override { return mConditions.count(i) ? mConditions[i] : 0; }
    // Gives the same hits whichever group and condition are asked for; the choice of condition is
    // tested further down over real alarm settings.
    void vEvaluate(int, int, std::vector<std::string>& v) override { v = vHits; }
    // "K5" becomes the key of code 5, and a text without the leading K names nothing. What follows
    // the K must be digits, since std::stoi throws otherwise.
    bool bResolve(const std::string& s, T_StockInfoKeys& k) override {
        if (s.rfind("K", 0) != 0) return false;
        k = tRobotKey(static_cast<uint16_t>(std::stoi(s.substr(1))));
        return true;
    }
    // lists
    std::map<int, std::vector<T_StockInfoKeys>> mSaved;
    int iSaves = 0;
    // Replaces the group's earlier list. An empty result still makes an entry, so mSaved.count
    // tells "saved with no stocks" from "not saved". The screen is dropped, so lists of two
    // screens with one group number would share an entry.
    bool bSaveGroup(int, int iGroup, const std::vector<T_StockInfoKeys>& v) override {
        ++iSaves;
        mSaved[iGroup] = v;
        return true;
    }
    // The four pointers all lead back to this object, so it has to outlive the kernel data built
    // on them.
    T_RobotServices tServices() { return {this, this, this, this}; }
};

// Stands in for the windows around the robot: it broadcasts commands and listens for statuses and
// notices. The usual course of a test is to set items, vSave, vStart, drop the start's answer with
// vStatuses, then call vStep once a pass and read the channels again.
class RobotKernel : public ::testing::Test, protected C_TempRootFolder {
protected:
    // The root folder comes first, because ROBOT.DAT is later written to its SYSTEM folder. The
    // clock stands at 12/29 09:05:01 until a test moves it, hence the "090501" at the end of so
    // many expected statuses.
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(sAt("SYSTEM"));
        m_tClock.m_tLocal = tAt(12, 29, 9, 5, 1);
        N_Platform::vSetClock(&m_tClock);
        g_bRobotRunning = false;
        N_Alarm::g_bRobotAbort = false;
        // A run needs a screen number here; with -1 the start command is ignored.
        g_iRobotScreen = 0;
        vClearRobotUpdatedLists();
        m_tStatus.iOpenListener(kRobotStatusChannel);
        m_tNotice.iOpenListener(kRobotNoticeChannel);
        m_tCommand.iOpenBroadcaster(kRobotCommandChannel);
        m_pData = std::make_unique<C_FS_RobotData>(m_tWorld.tServices());
        m_pData->vSetPath(".\\");
        // Sets up the items in memory alone. Nothing reaches the disk before vSave.
        for (T_RobotItem& t : m_aItems) t.vInit();
    }
    // The data object goes first, while the world it points to and the channels are still there.
    // The clock pointer and the global flags are then put back, since they outlive this fixture
    // and would leak into the next test.
    void TearDown() override {
        m_pData.reset();
        m_tStatus.vClose();
        m_tNotice.vClose();
        m_tCommand.vClose();
        N_Platform::vSetClock(nullptr);
        g_bRobotRunning = false;
        N_Alarm::g_bRobotAbort = false;
        g_iRobotScreen = -1;
        vClearRobotUpdatedLists();
        vRemoveRoot();
    }
    static N_Platform::T_LocalTime tAt(int iMonth, int iDay, int iHour, int iMinute, int iSecond = 0) {
        N_Platform::T_LocalTime t;
        t.iYear = 2026;
        t.iMonth = iMonth;
        t.iDay = iDay;
        t.iHour = iHour;
        t.iMinute = iMinute;
        t.iSecond = iSecond;
        return t;
    }
    // Moves the time of day and leaves the date, so an item completed earlier in the test still
    // counts as done today.
    void vSetTime(int iHour, int iMinute, int iSecond = 0) {
        m_tClock.m_tLocal.iHour = iHour;
        m_tClock.m_tLocal.iMinute = iMinute;
        m_tClock.m_tLocal.iSecond = iSecond;
    }
    // The length includes the closing NUL, which the messages coming back carry too.
    void vCommand(const std::string& s) { m_tCommand.iSend(s.c_str(), static_cast<int>(s.size()) + 1); }
    // Takes out what has arrived, oldest first. The text is copied before vPopFront, as p points
    // at the channel's own front message. Draining is also how tests discard: a bare vStatuses()
    // drops what was sent so far.
    static std::vector<std::string> vDrain(N_System::N_Channel::C_Channel& c) {
        std::vector<std::string> v;
        const unsigned char* p = nullptr;
        int n = 0;
        while (c.bFront(p, n)) {
            std::string s(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
            EXPECT_FALSE(s.empty());
            // The expectation above does not stop the test, and back() on an empty string is
            // undefined, so the empty case is passed over here.
            if (!s.empty()) {
                EXPECT_EQ(s.back(), '\0');  // sent with its NUL
                s.pop_back();
            }
            v.push_back(s);
            c.vPopFront();
        }
        return v;
    }
    std::vector<std::string> vStatuses() { return vDrain(m_tStatus); }
    std::vector<std::string> vNotices() { return vDrain(m_tNotice); }
    // An enabled smart item, timed at the start.
    T_RobotItem& rTimed(int i, int iStart, int iGroup, int iCondition = 1) {
        T_RobotItem& t = m_aItems[static_cast<size_t>(i)];
        // Starts the slot afresh, so settings from an earlier use of the same index do not carry
        // over.
        t.vMakeNew();
        t.iEnabled = 1;
        t.iGroup = iGroup;
        t.iCondition = iCondition;
        // Seconds since midnight. 9 * 3600 is 09:00 and already due at the fixture's 09:05, while
        // 20 * 3600 is 20:00 and keeps a run waiting.
        t.tSchedule.iStart = iStart;
        return t;
    }
    void vSave() { ASSERT_TRUE(bWriteRobotItems(m_aItems, 0)); }
    // Reads screen 0's items back from the file. The kernel stores completions there and not in
    // m_aItems, so this is where a test sees them.
    T_RobotItems aOnDisk() {
        T_RobotItems a;
        EXPECT_TRUE(bReadRobotItems(a, 0));
        return a;
    }
    // Sends the command and polls it, but makes no pass. The answer "00,04,090501" stays in the
    // status channel until the test drains it.
    void vStart(const std::string& s = "6,0") {
        vCommand(s);
        m_pData->vPollCommands();
        ASSERT_TRUE(g_bRobotRunning.load());
    }

    N_Platform::C_ManualClock m_tClock;
    // Declared before m_pData, so it is destroyed after it; the data object holds pointers to this
    // one.
    C_FakeRobotWorld m_tWorld;
    N_System::N_Channel::C_Channel m_tStatus, m_tNotice, m_tCommand;
    std::unique_ptr<C_FS_RobotData> m_pData;
    // The test's copy of ROBOT.DAT. A change is seen by the kernel after vSave and the next pass,
    // and vSave also writes over completions stored on disk in the meantime.
    T_RobotItems m_aItems;
};

}  // namespace

// ---- commands

TEST_F(RobotKernel, CommandsAsScreenZeroPollsThem) {
    vCommand("9,0");  // idle: no answer
    vCommand("8");    // no comma: dropped
    m_pData->vPollCommands();
    EXPECT_TRUE(vStatuses().empty());
    EXPECT_FALSE(g_bRobotRunning.load());

    g_iRobotScreen = 0;
    vCommand("6,0");
    m_pData->vPollCommands();
    // Code 04 answers an accepted start, followed by the clock's time, here 09:05:01.
    EXPECT_EQ(vStatuses(), std::vector<std::string>{"00,04,090501"});
    EXPECT_TRUE(g_bRobotRunning.load());
    EXPECT_EQ(m_pData->iRunScreen(), 0);
    EXPECT_EQ(m_pData->iRunMode(), 0);
    // A full run has mode 0 and no single item, shown as -1. The "7" command below gives mode 1
    // and an item index.
    EXPECT_EQ(m_pData->iSingleItem(), -1);

    vCommand("9,0");
    m_pData->vPollCommands();
    EXPECT_EQ(vStatuses(), std::vector<std::string>{"00,10,090501"});

    // Stop: asked on the poll, done by the robot thread's next turn.
    vCommand("8,0");
    m_pData->vPollCommands();
    EXPECT_TRUE(vStatuses().empty());
    m_pData->vStep();
    // The stop sends 03 and then 05, the code that closes a run in the other tests too.
    EXPECT_EQ(vStatuses(), (std::vector<std::string>{"00,03", "00,05"}));
    EXPECT_FALSE(g_bRobotRunning.load());
    EXPECT_EQ(m_pData->iRunScreen(), -1);
    EXPECT_EQ(g_iRobotScreen.load(), -1);

    // The end of a run sets g_iRobotScreen to -1, so a screen has to be given again before another
    // start is accepted.
    g_iRobotScreen = 0;
    vCommand("7,12");
    m_pData->vPollCommands();
    EXPECT_EQ(vStatuses(), std::vector<std::string>{"00,04,090501"});
    EXPECT_EQ(m_pData->iRunMode(), 1);
    EXPECT_EQ(m_pData->iSingleItem(), 1);  // only the character after the comma
}

// Two conditions guard a start: the character after the comma must be a digit, which rules out "x"
// and "-", and g_iRobotScreen must name a screen. A refused command gets no status, so the caller
// sees silence.
TEST_F(RobotKernel, ASingleRunItemIndexIsOneDigitAndARunNeedsAWindow) {
    vCommand("7,x");
    vCommand("7,-3");
    m_pData->vPollCommands();
    EXPECT_FALSE(g_bRobotRunning.load());
    g_iRobotScreen = -1;
    vCommand("6,0");
    m_pData->vPollCommands();
    EXPECT_FALSE(g_bRobotRunning.load());
    EXPECT_TRUE(vStatuses().empty());
}

// Without a robot thread no run starts, and a stop is done at once.
TEST_F(RobotKernel, WithoutARobotThreadNoRunStarts) {
    vCommand("6,0");
    // The argument false tells the poll that there is no robot thread. Because no vStep follows in
    // this test, the stop's two statuses below can only come from the poll itself.
    m_pData->vPollCommands(false);
    EXPECT_FALSE(g_bRobotRunning.load());
    vCommand("8,0");
    m_pData->vPollCommands(false);
    EXPECT_EQ(vStatuses(), (std::vector<std::string>{"00,03", "00,05"}));
}

TEST_F(RobotKernel, ASingleRunRunsItsItemAlone) {
    rTimed(0, 9 * 3600, 0, 5);
    rTimed(1, 9 * 3600, 3, 6);
    rTimed(2, 9 * 3600, 4, 7);
    vSave();
    // Of "12" the first digit alone counts, giving index 1: condition 6 and group 3. Items 0 and 2
    // are just as due and must stay untouched.
    vStart("7,12");
    vStatuses();
    m_pData->vStep();
    EXPECT_EQ(m_tWorld.vConditionsRun, std::vector<int>{6});
    // Done for today: the run ends with its pass.
    EXPECT_EQ(vStatuses(), (std::vector<std::string>{"01,00,090501", "01,01", "00,05"}));
    // A notice names the screen and the group whose list was written, both counted from 0.
    EXPECT_EQ(vNotices(), std::vector<std::string>{"0,3"});
    EXPECT_FALSE(g_bRobotRunning.load());
    // With the run ended, a further pass does nothing and the search count stays at one.
    m_pData->vStep();
    EXPECT_EQ(m_tWorld.vConditionsRun, std::vector<int>{6});
}

TEST_F(RobotKernel, ASingleRunOfADisabledItemEndsAfterOnePass) {
    rTimed(1, 9 * 3600, 3).iEnabled = 0;
    vSave();
    vStart("7,1");
    vStatuses();
    m_pData->vStep();
    // A disabled item gets neither a start nor an outcome status. With nothing to wait for, the
    // run closes on its first pass.
    EXPECT_EQ(vStatuses(), std::vector<std::string>{"00,05"});
    EXPECT_TRUE(m_tWorld.vConditionsRun.empty());
}

// ---- schedules

TEST(RobotSchedule, TimedItemsIgnoreTheStartSecondsAndCompareMonthAndDay) {
    T_RobotSchedule s;
    s.iMode = kRobotModeTimed;
    // 34259 seconds. In whole minutes that is 570, or 09:30, so the item is due at 09:30:00 and
    // not 59 seconds later.
    s.iStart = 9 * 3600 + 30 * 60 + 59;
    auto tAt = [](int iMonth, int iDay, int iHour, int iMinute) {
        N_Platform::T_LocalTime t;
        t.iMonth = iMonth;
        t.iDay = iDay;
        t.iHour = iHour;
        t.iMinute = iMinute;
        return t;
    };
    struct {
        int iDoneMonth, iDoneDay, iHour, iMinute;
        bool bDue, bPending;
    } const aCases[] = {
        {0, 0, 9, 29, false, true},   // not yet
        {0, 0, 9, 30, true, false},   // the seconds of the start do not count
        {0, 0, 14, 0, true, false},
        {4, 5, 9, 45, false, false},  // done today
        {3, 5, 9, 45, true, false},   // done on the same day of an earlier month
        {4, 4, 9, 45, true, false},
    };
    for (const auto& c : aCases) {
        // The completion time is always 09:31 here, so what changes the outcome is the date. Month
        // 0 and day 0 mean never completed.
        s.vSetCompletion(c.iDoneMonth, c.iDoneDay, 9, 31);
        const T_RobotDue d = tRobotFixedDue(s, tAt(4, 5, c.iHour, c.iMinute));
        // The unary plus passes a plain value, so the macro does not bind a reference to the field
        // itself. The message names the case, since the table shares one expectation.
        EXPECT_EQ(+d.bDue, +c.bDue) << c.iDoneMonth << "/" << c.iDoneDay << " " << c.iHour << ":" << c.iMinute;
        EXPECT_EQ(+d.bPending, +c.bPending) << c.iDoneMonth << "/" << c.iDoneDay << " " << c.iHour << ":" << c.iMinute;
    }
}

TEST(RobotSchedule, RepeatedItemsRunOnceInEachPeriod) {
    T_RobotSchedule s;
    s.vSetRepeatDefaults();  // 09:00-13:30 every 60 minutes
    auto tAt = [](int iDay, int iHour, int iMinute) {
        N_Platform::T_LocalTime t;
        t.iMonth = 3;
        t.iDay = iDay;
        t.iHour = iHour;
        t.iMinute = iMinute;
        return t;
    };
    // Periods run (09:00, 10:00], (10:00, 11:00] and so on. A completion at 09:02 covers the
    // first, so 10:00 is still covered and 10:01 is due again. Unlike a timed item, one that is
    // due stays pending too, because later periods may follow. Pending ends when the next period
    // would run past 13:30.
    struct {
        int iDoneDay, iDoneHour, iDoneMinute, iDay, iHour, iMinute;
        bool bDue, bPending;
    } const aCases[] = {
        {0, 0, 0, 5, 8, 59, false, true},    // before the start
        {0, 0, 0, 5, 9, 0, true, true},      // never completed
        {5, 9, 2, 5, 9, 30, false, true},    // completed in this period
        {5, 9, 2, 5, 10, 0, false, true},    // the upper bound belongs to it
        {5, 9, 2, 5, 10, 1, true, true},     // the next period
        {5, 10, 1, 5, 10, 59, false, true},
        {5, 12, 1, 5, 13, 0, false, true},
        {5, 12, 1, 5, 13, 1, false, false},  // (13:00, 14:00] ends beyond 13:30: done
        {5, 12, 1, 5, 13, 31, false, false}, // after the end
        {4, 12, 1, 5, 9, 30, true, true},    // completed on another day
    };
    for (const auto& c : aCases) {
        // Day 0 in the table goes with month 0 and means never completed; other rows use month 3,
        // the month tAt gives for now.
        s.vSetCompletion(c.iDoneDay ? 3 : 0, c.iDoneDay, c.iDoneHour, c.iDoneMinute);
        const T_RobotDue d = tRobotPeriodicDue(s, tAt(c.iDay, c.iHour, c.iMinute));
        EXPECT_EQ(+d.bDue, +c.bDue) << c.iHour << ":" << c.iMinute << " done " << c.iDoneHour << ":" << c.iDoneMinute;
        EXPECT_EQ(+d.bPending, +c.bPending) << c.iHour << ":" << c.iMinute << " done " << c.iDoneHour << ":"
                                          << c.iDoneMinute;
    }
    // A period of 0 or less: once a day.
    for (const int32_t iPeriod : {0, -60}) {
        s.iPeriod = iPeriod;
        s.vSetCompletion(0, 0, 0, 0);
        EXPECT_TRUE(tRobotPeriodicDue(s, tAt(5, 9, 30)).bDue);
        // Completed at 09:30 and asked at 11:00 of the same day: neither due nor pending, so a run
        // would not wait for it.
        s.vSetCompletion(3, 5, 9, 30);
        const T_RobotDue d = tRobotPeriodicDue(s, tAt(5, 11, 0));
        EXPECT_FALSE(d.bDue);
        EXPECT_FALSE(d.bPending);
    }
}

// ---- completion

TEST_F(RobotKernel, ACompletionIsStoredLoggedListedAndReported) {
    rTimed(2, 9 * 3600, 3);
    // The run starts before the items are saved. This works because the file is read at the pass
    // and not at the start.
    vStart();
    vStatuses();
    // Moves the clock past the start, so the expected 09:07 can only be the time of the completion
    // and not that of the command.
    m_tClock.m_tLocal = tAt(12, 29, 9, 7, 30);
    rTimed(9, 20 * 3600, 1);  // keeps the run waiting
    vSave();
    m_pData->vStep();
    EXPECT_EQ(vStatuses(), (std::vector<std::string>{"02,00,090730", "02,01"}));
    EXPECT_EQ(vNotices(), std::vector<std::string>{"0,3"});
    const T_RobotItems a = aOnDisk();
    EXPECT_STREQ(a[2].tSchedule.szDone, "12/29 09:07");
    EXPECT_EQ(+a[2].tSchedule.wDoneMonth, 12);
    EXPECT_EQ(+a[2].tSchedule.wDoneMinute, 7);
    EXPECT_EQ(m_pData->iResultCount(), 2);
    // The log counts from 1 where the statuses and notices count from 0: screen 0, item 2 and
    // group 3 appear as 1, 3 and 4.
    EXPECT_EQ(sRead("Robot/ROBOT.LOG"),
              "螢幕編號[1] 項目[3]：儲存潛力股編號[4]，選股結果[2]支，完成時間[12/29 09:07]\r\n");
    EXPECT_EQ(vRobotUpdatedLists(), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
    EXPECT_EQ(m_tWorld.mSaved[3].size(), 2u);
    // Nothing waits any more: the next pass ends the run.
    m_aItems[9].iEnabled = 0;
    // Takes the stored completion back into the test's copy. Without it vSave would write the item
    // as never completed, and the next pass would run it again instead of ending the run.
    m_aItems[2].tSchedule = a[2].tSchedule;
    vSave();
    m_pData->vStep();
    EXPECT_EQ(vStatuses(), std::vector<std::string>{"00,05"});
    EXPECT_FALSE(g_bRobotRunning.load());
}

TEST_F(RobotKernel, AListWrittenTwiceIsListedOnce) {
    T_RobotItem& t = rTimed(0, 9 * 3600, 5);
    t.tSchedule.vSetRepeatDefaults();
    rTimed(4, 9 * 3600, 5);
    vSave();
    vStart();
    m_pData->vStep();
    // At 09:05 both items ran. The repeated one's completion covers the period up to 10:00, so at
    // 10:01 it is due again, while the timed one is done for the day. That makes three searches
    // into one group.
    vSetTime(10, 1);
    m_pData->vStep();
    EXPECT_EQ(m_tWorld.vConditionsRun.size(), 3u);
    EXPECT_EQ(vRobotUpdatedLists(), (std::vector<std::pair<int32_t, int32_t>>{{0, 5}}));
    EXPECT_TRUE(bRobotUpdatedListHas(0, 5));
    EXPECT_FALSE(bRobotUpdatedListHas(1, 5));
    vClearRobotUpdatedLists();
    EXPECT_FALSE(bRobotUpdatedListHas(0, 5));
}

TEST_F(RobotKernel, ARunWithNothingPendingEnds) {
    rTimed(0, 20 * 3600, 1);      // waits till 20:00
    rTimed(1, 9 * 3600, 1).iEnabled = 0;
    vSave();
    vStart();
    vStatuses();
    m_pData->vStep();
    // The item set for 20:00 is enough to keep the run alive, and waiting sends nothing. Once it
    // is disabled, the next pass finds nothing pending and ends the run.
    EXPECT_TRUE(vStatuses().empty());
    EXPECT_TRUE(g_bRobotRunning.load());
    m_aItems[0].iEnabled = 0;
    vSave();
    m_pData->vStep();
    EXPECT_EQ(vStatuses(), std::vector<std::string>{"00,05"});
}

// The file is read before every pass; what is wrong with it is traced once a run.
TEST_F(RobotKernel, ADamagedFileIsTracedOnceARun) {
    rTimed(2, 9 * 3600, 1).iEngine = 7;
    // Keeps the run alive for three passes; the bad item alone would not show that the message is
    // held back on the second and third.
    rTimed(9, 20 * 3600, 1);
    vSave();
    C_TraceCapture tTrace;
    // Counts the lines that begin with the message; rfind at position 0 is a test for a prefix.
    // The trace numbers items from 1, so index 2 is "item 3".
    auto iLines = [&tTrace] {
        int n = 0;
        for (const std::string& s : tTrace.vLines()) n += s.rfind("[ROBOT] ROBOT.DAT item 3: bad engine", 0) == 0;
        return n;
    };
    vStart();
    for (int i = 0; i < 3; ++i) m_pData->vStep();
    EXPECT_EQ(iLines(), 1);
    EXPECT_TRUE(m_tWorld.vConditionsRun.empty());
    vCommand("8,0");
    m_pData->vPollCommands();
    m_pData->vStep();
    g_iRobotScreen = 0;  // as the robot screen hands it to each run
    vStart();
    m_pData->vStep();
    EXPECT_EQ(iLines(), 2) << "a new run says it again";
}

// ---- the sound forms

// A failing item is reported once and the items after it still run.
TEST_F(RobotKernel, AFailingItemDoesNotEndEveryPass) {
    T_RobotItem& g = rTimed(0, 9 * 3600, 1);
    g.iEngine = kRobotEngineGold;
    // A gold item without a condition index cannot run and serves as the failing item.
    g.iGoldIndex = -1;
    rTimed(1, 9 * 3600, 2, 8);
    vSave();
    vStart();
    vStatuses();
    C_TraceCapture tTrace;
    m_pData->vStep();
    m_pData->vStep();
    m_pData->vStep();
    EXPECT_EQ(m_tWorld.vConditionsRun, std::vector<int>{8});
    // Three passes, yet one start and one error (02) for item 0. Item 1 runs after the failure,
    // and the run ends because the failed item is neither tried again nor waited for.
    EXPECT_EQ(vStatuses(), (std::vector<std::string>{"00,00,090501", "00,02", "01,00,090501", "01,01", "00,05"}));
    EXPECT_TRUE(tTrace.bHasLineStarting("[ROBOT] 項目[1] failed (2)"));
    // Not completed: nothing stored for it.
    EXPECT_STREQ(aOnDisk()[0].tSchedule.szDone, "-");
}

// Command 8 while an item runs only asks: the item completes for its run screen.
TEST_F(RobotKernel, StopDuringAnItemOnlyAsksForTheStop) {
    // A screen other than 0 shows that the run's screen is carried through: into the items file
    // read, the notice "1,6", the log's screen 2 and the updated list.
    g_iRobotScreen = 1;
    T_RobotItems a;
    for (T_RobotItem& t : a) t.vInit();
    m_aItems = a;
    rTimed(0, 9 * 3600, 6);
    ASSERT_TRUE(bWriteRobotItems(m_aItems, 1));
    vStart();
    vStatuses();
    // The hook runs within vStep, so the poll enters the data object while an item is still being
    // screened. The stop may only be noted at that point.
    m_tWorld.fnDuringSearch = [this] {
        vCommand("8,0");
        m_pData->vPollCommands();
    };
    m_pData->vStep();
    // The item's own outcome 01 comes before the stop's 03 and 05, and the completion is stored as
    // in an undisturbed run.
    EXPECT_EQ(vStatuses(), (std::vector<std::string>{"00,00,090501", "00,01", "00,03", "00,05"}));
    EXPECT_EQ(vNotices(), std::vector<std::string>{"1,6"});
    EXPECT_EQ(sRead("Robot/ROBOT.LOG").rfind("螢幕編號[2] 項目[1]", 0), 0u);
    EXPECT_EQ(vRobotUpdatedLists(), (std::vector<std::pair<int32_t, int32_t>>{{1, 6}}));
    T_RobotItems b;
    ASSERT_TRUE(bReadRobotItems(b, 1));
    EXPECT_STREQ(b[0].tSchedule.szDone, "12/29 09:05");
    EXPECT_FALSE(g_bRobotRunning.load());
    EXPECT_EQ(m_pData->iRunScreen(), -1);
}

TEST_F(RobotKernel, AdvancedOutcomesAreApartFromTheCount) {
    struct {
        int iOutcome, iCount;
        std::vector<std::string> vWant;
        const char* pszDone;
    } const aCases[] = {
        {-1, 0, {"00,00,090501", "00,02", "00,05"}, "-"},          // failure: an error, not completed
        {0, 0, {"00,00,090501", "00,03"}, "-"},                    // stopped: an interruption
        {1, 1, {"00,00,090501", "00,01", "00,05"}, "12/29 09:05"}, // one stock
    };
    for (const auto& c : aCases) {
        // Every case starts from blank items, a new data object and reset flags, so nothing
        // remembered from the case before can hide or cause a status.
        for (T_RobotItem& t : m_aItems) t.vInit();
        T_RobotItem& t = rTimed(0, 9 * 3600, 2);
        t.iEngine = kRobotEngineAdvanced;
        vSave();
        m_pData = std::make_unique<C_FS_RobotData>(m_tWorld.tServices());
        m_pData->vSetPath(".\\");
        g_bRobotRunning = false;
        g_iRobotScreen = 0;
        vStart();
        vStatuses();
        m_tWorld.iAdvancedOutcome = c.iOutcome;
        m_tWorld.iAdvancedCount = c.iCount;
        m_pData->vStep();
        EXPECT_EQ(vStatuses(), c.vWant) << c.iOutcome;
        EXPECT_STREQ(aOnDisk()[0].tSchedule.szDone, c.pszDone) << c.iOutcome;
        if (c.iOutcome == 1) {
            EXPECT_EQ(m_pData->iResultCount(), 1);
        }
        // After outcome 0 the item is not completed and the run goes on, so it has to be stopped
        // here. The statuses are then drained to leave the channel empty for the next case.
        vCommand("8,0");
        m_pData->vPollCommands();
        m_pData->vStep();
        vStatuses();
    }
}

// A potential-stock group the robot fills may be what an alarm watches: a
// smart or advanced save of stocks asks the first window for the alarm
// refresh; nothing saved, no group, or a gold result asks nothing.
TEST_F(RobotKernel, SavedPotentialStocksAskForTheAlarmRefresh) {
    // The rows pair each engine with stocks and without. An item without a group (-1) still
    // completes, but has no list an alarm could watch.
    struct {
        const char* pszName;
        int32_t iEngine, iGroup;
        size_t uSmartFound;
        int iAdvancedCount;
        bool bRefresh;
    } const aCases[] = {
        {"smart with stocks", kRobotEngineSmart, 2, 2, 0, true},
        {"smart without stocks", kRobotEngineSmart, 2, 0, 0, false},
        {"smart without a group", kRobotEngineSmart, -1, 2, 0, false},
        {"advanced with stocks", kRobotEngineAdvanced, 2, 0, 4, true},
        {"advanced without stocks", kRobotEngineAdvanced, 2, 0, 0, false},
        {"gold with stocks", kRobotEngineGold, 2, 0, 0, false},
    };
    for (const auto& c : aCases) {
        for (T_RobotItem& t : m_aItems) t.vInit();
        T_RobotItem& t = rTimed(0, 9 * 3600, c.iGroup);
        t.iEngine = c.iEngine;
        t.iGoldIndex = 0;
        vSave();
        m_tWorld.vSmartFound = {tRobotKey(2330), tRobotKey(1101)};
        // Trims the two default stocks to the number the case wants; 0 leaves an empty result,
        // which still completes.
        m_tWorld.vSmartFound.resize(c.uSmartFound);
        m_tWorld.iAdvancedOutcome = 1;
        m_tWorld.iAdvancedCount = c.iAdvancedCount;
        m_tWorld.vHits = {"K5", "K7"};
        m_pData = std::make_unique<C_FS_RobotData>(m_tWorld.tServices());
        m_pData->vSetPath(".\\");
        g_bRobotRunning = false;
        g_iRobotScreen = 0;
        // Taking the request also clears it, so one left by an earlier case is dropped here. The
        // second take after the pass shows that a request is handed out once.
        bTakeRobotAlarmRefresh();
        vStart();
        vStatuses();
        m_pData->vStep();
        const std::vector<std::string> v = vStatuses();
        EXPECT_NE(std::find(v.begin(), v.end(), "00,01"), v.end()) << c.pszName;  // completed
        EXPECT_EQ(bTakeRobotAlarmRefresh(), c.bRefresh) << c.pszName;
        EXPECT_FALSE(bTakeRobotAlarmRefresh()) << c.pszName;
        vCommand("8,0");
        m_pData->vPollCommands();
        m_pData->vStep();
        vStatuses();
    }
}

// A condition beyond 0-99 in the file (a scope code) never runs.
TEST_F(RobotKernel, SmartConditionsAreZeroToNinetyNineOnly) {
    // -3 and 150 lie outside on either side, and 99 is the last condition allowed. That it alone
    // is searched also shows that the bad items do not hold up the one after them.
    rTimed(0, 9 * 3600, 1, -3);
    rTimed(1, 9 * 3600, 1, 150);
    rTimed(2, 9 * 3600, 1, 99);
    vSave();
    vStart();
    m_pData->vStep();
    EXPECT_EQ(m_tWorld.vConditionsRun, std::vector<int>{99});
}

// On the robot thread formula messages go to the trace and nothing waits;
// the trading-hours guard means "not now".
TEST_F(RobotKernel, TheRobotWaitsForNoKey) {
    rTimed(0, 9 * 3600, 1);
    rTimed(9, 20 * 3600, 1);  // keeps the run waiting
    vSave();
    vStart();
    vStatuses();
    C_TraceCapture tTrace;
    // Raised in the middle of the search. The item must still complete, as the statuses below
    // show: the message went to the trace and held nothing up.
    m_tWorld.fnDuringSearch = [] { vShowFsError("堆疊已空"); };
    m_pData->vStep();
    EXPECT_TRUE(tTrace.bHasLineStarting("[ROBOT] 堆疊已空"));
    EXPECT_EQ(vStatuses(), (std::vector<std::string>{"00,00,090501", "00,01"}));

    // A store that cannot be loaded is an error in the trace, with no box.
    m_aItems[0].vInit();
    // Item 0 is blanked and item 1 is due instead, while item 9 still keeps the run open for this
    // second pass.
    rTimed(1, 9 * 3600, 1);
    vSave();
    m_tWorld.bStoreLoads = false;
    m_pData->vStep();
    // The start names item 1, but the error comes as "00,02": the first field does not tell which
    // item failed. A reader has to go by the start before it.
    EXPECT_EQ(vStatuses(), (std::vector<std::string>{"01,00,090501", "00,02"}));
}

TEST_F(RobotKernel, TheTradingGuardMeansNotNow) {
    rTimed(0, 9 * 3600, 1);
    vSave();
    vStart();
    vStatuses();
    C_TraceCapture tTrace;
    m_tWorld.bRefuse = true;
    // Six passes over three minutes, all refused. They leave one trace line and no error status,
    // and the item stays waiting.
    for (int iMinute = 6; iMinute < 9; ++iMinute) {
        vSetTime(9, iMinute);
        m_pData->vStep();
        m_pData->vStep();
    }
    EXPECT_TRUE(g_bRobotRunning.load());  // still waiting
    EXPECT_TRUE(m_tWorld.vConditionsRun.empty());
    int iLines = 0;
    for (const std::string& s : tTrace.vLines()) iLines += s.rfind("[ROBOT] 項目[1] not run during trading", 0) == 0;
    EXPECT_EQ(iLines, 1);
    for (const std::string& s : vStatuses()) EXPECT_NE(s, "00,02");
    m_tWorld.bRefuse = false;
    // With the guard lifted the same run picks the item up, as the refusals did not mark it
    // completed or failed.
    vSetTime(13, 40);
    m_pData->vStep();
    EXPECT_EQ(m_tWorld.vConditionsRun, std::vector<int>{1});
}

// ---- engines

TEST_F(RobotKernel, SmartDeletesTheCachesBeforeAndAfter) {
    rTimed(0, 9 * 3600, 1, 4);
    vSave();
    vStart();
    C_TraceCapture tTrace;
    m_pData->vStep();
    // The store is loaded before the caches are deleted and released after the second deletion, so
    // the search starts and ends without cached results of this screen.
    EXPECT_EQ(m_tWorld.vCalls, (std::vector<std::string>{"load 0", "delete 0", "search", "delete 0", "release"}));
    EXPECT_TRUE(tTrace.bHasLineStarting("[ROBOT] 完成選股 項目[1] 選股數[2]"));
    EXPECT_TRUE(tTrace.bHasLineStarting("[ROBOT] 開始選股 [智慧] 項目[1]"));
}

TEST_F(RobotKernel, AnAbortInterruptsAndIsCleared) {
    rTimed(0, 9 * 3600, 1);
    rTimed(1, 9 * 3600, 2);
    vSave();
    vStart();
    vStatuses();
    C_TraceCapture tTrace;
    // The search reports that it did not complete, and the hook has raised the abort flag:
    // together this is an interruption, status 03, and not the error 02.
    m_tWorld.bSearchCompletes = false;
    m_tWorld.fnDuringSearch = [] { N_Alarm::g_bRobotAbort = true; };
    m_pData->vStep();
    EXPECT_TRUE(tTrace.bHasLineStarting("[ROBOT] 中斷 項目[1]"));
    EXPECT_EQ(vStatuses(), (std::vector<std::string>{"00,00,090501", "00,03"}));
    // The kernel takes the flag down itself; the test sets it once and does not reset it.
    EXPECT_FALSE(N_Alarm::g_bRobotAbort.load());
    EXPECT_EQ(m_tWorld.vConditionsRun.size(), 1u);  // item 2 waits for the next pass
    EXPECT_TRUE(g_bRobotRunning.load());
    // The store is released after an interrupted search as well.
    EXPECT_EQ(m_tWorld.vCalls.back(), "release");
}

TEST_F(RobotKernel, GoldItems) {
    struct {
        const char* pszName;
        int32_t iIndex;
        bool bAlarmsRun;
        std::vector<std::string> vHits;
        const char* pszLast;       // the last status
        std::vector<uint16_t> vSaved;
        bool bSaved;
        const char* pszWhy;        // the failure's trace line, once
    } const aCases[] = {
        {"no index", -1, true, {"K1"}, "00,02", {}, false, "[ROBOT] 黃金 項目[1]: no robot group or no condition -1"},
        {"beyond the conditions", 2, true, {"K1"}, "00,02", {}, false,
         "[ROBOT] 黃金 項目[1]: no robot group or no condition 2"},
        {"alarms not running", 0, false, {"K1"}, "00,02", {}, false,
         "[ROBOT] 黃金 the alarm kernel does not run: 項目[1] not run"},
        {"no hit", 1, true, {}, "00,01", {}, true, nullptr},
        {"duplicates once", 0, true, {"K5", "X", "K7", "K5"}, "00,01", {5, 7}, true, nullptr},
    };
    // The fake's group 1 has two conditions, so indexes -1 and 2 fail and 0 and 1 run. In the last
    // case K5, X, K7, K5 becomes 5, 7: X resolves to nothing and the second K5 is a duplicate.
    for (const auto& c : aCases) {
        for (T_RobotItem& t : m_aItems) t.vInit();
        T_RobotItem& t = rTimed(0, 9 * 3600, 7);
        t.iEngine = kRobotEngineGold;
        t.iGoldIndex = c.iIndex;
        vSave();
        m_tWorld.bAlarmsRun = c.bAlarmsRun;
        m_tWorld.vHits = c.vHits;
        // The world is shared by the cases, so a list saved by an earlier one would count as this
        // one's.
        m_tWorld.mSaved.clear();
        m_pData = std::make_unique<C_FS_RobotData>(m_tWorld.tServices());
        m_pData->vSetPath(".\\");
        g_bRobotRunning = false;
        g_iRobotScreen = 0;
        vStart();
        vStatuses();
        C_TraceCapture tTrace;
        // Three passes, so that a failure traced on each of them would show as more than one line.
        for (int i = 0; i < 3; ++i) m_pData->vStep();
        const std::vector<std::string> v = vStatuses();
        ASSERT_GE(v.size(), 2u) << c.pszName;
        // The first status is the item's start and the second its outcome; the end of the run may
        // follow, so the list is not compared whole.
        EXPECT_EQ(v[1], c.pszLast) << c.pszName;
        if (c.pszWhy) {
            int n = 0;
            for (const std::string& s : tTrace.vLines()) n += s.rfind(c.pszWhy, 0) == 0;
            EXPECT_EQ(n, 1) << c.pszName;
        }
        // A search without hits is saved as an empty list, while a failed item leaves its group
        // untouched.
        EXPECT_EQ(m_tWorld.mSaved.count(7) == 1, +c.bSaved) << c.pszName;
        if (c.bSaved) {
            std::vector<T_StockInfoKeys> vWant;
            for (uint16_t w : c.vSaved) vWant.push_back(tRobotKey(w));
            EXPECT_EQ(m_tWorld.mSaved[7], vWant) << c.pszName;
            EXPECT_EQ(m_pData->iResultCount(), static_cast<int>(vWant.size())) << c.pszName;
        }
        vCommand("8,0");
        m_pData->vPollCommands();
        m_pData->vStep();
    }
}

// The group's list is the one the quote views read: group 0 "FS_STK.DAT",
// group 7 "FS_STK07.dat", an empty result included.
TEST_F(RobotKernel, GroupsZeroAndSevenWriteTheirLists) {
    // The program's own list service is used here instead of the fake, so real files are written.
    I_RobotListFiles& r = *tProgramRobotServices().pLists;
    C_StockListFile f;
    ASSERT_TRUE(r.bSaveGroup(0, 7, {tRobotKey(2330), tRobotKey(1101)}));
    ASSERT_TRUE(r.bSaveGroup(0, 0, {tRobotKey(2330)}));
    ASSERT_TRUE(f.bLoad(-1, "FS_STK07.dat"));
    // The sum is taken because loaded stocks may stand in either of the two lists.
    EXPECT_EQ(f.m_vKeys.size() + f.m_vPending.size(), 2u);
    ASSERT_TRUE(f.bLoad(-1, "FS_STK.DAT"));
    EXPECT_EQ(f.m_vKeys.size() + f.m_vPending.size(), 1u);
    // Saved over the two stocks from before: an empty result has to replace the old list, not
    // leave it standing.
    ASSERT_TRUE(r.bSaveGroup(0, 7, {}));
    ASSERT_TRUE(f.bLoad(-1, "FS_STK07.dat"));
    EXPECT_EQ(f.m_vKeys.size() + f.m_vPending.size(), 0u);
    EXPECT_FALSE(r.bSaveGroup(0, -1, {tRobotKey(2330)}));
}

// A ROBOT.DAT that cannot be written: status 2, the old file whole, and the
// item is not run again within its period.
TEST_F(RobotKernel, AFailedWriteKeepsTheFileAndReportsOnce) {
    rTimed(0, 9 * 3600, 1);
    vSave();
    const std::string sBefore = sRead("SYSTEM/ROBOT.DAT");
    vReadOnlyFolder("SYSTEM");
    // Run without privileges because a privileged user can write to a read-only folder, and the
    // failure would not occur. The checks inside answer with a number that is compared afterwards:
    // 1 for wrong statuses, 2 for a wrong number of searches.
    const int rc = iRunUnprivileged([this] {
        m_pData = std::make_unique<C_FS_RobotData>(m_tWorld.tServices());
        vStart();
        vStatuses();
        m_pData->vStep();
        m_pData->vStep();
        const std::vector<std::string> v = vStatuses();
        if (v != std::vector<std::string>{"00,00,090501", "00,02", "00,05"}) return 1;
        // Two passes but one search: the item is not repeated although its completion could not be
        // stored.
        if (m_tWorld.vConditionsRun.size() != 1) return 2;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(sRead("SYSTEM/ROBOT.DAT"), sBefore);
}

// The kernel's thread starts on its folder and stops with the clearing,
// which leaves a fresh data object that the command poll then uses.
TEST(RobotKernelThread, StartsAndClears) {
    // The using declarations make the two folder functions public, since this test has no fixture
    // to inherit them.
    struct C_Root : C_TempRootFolder {
        using C_TempRootFolder::vMakeRoot;
        using C_TempRootFolder::vRemoveRoot;
    } r;
    r.vMakeRoot();
    {
        // The inner block ends the kernel before the folder it was started on is removed.
        C_FS_Robot_Kernel k;
        ASSERT_TRUE(k.bActive());
        ASSERT_TRUE(k.bStart(".\\"));
        EXPECT_TRUE(k.bStarted());
        k.vClearAll();
        EXPECT_FALSE(k.bRunning());
        EXPECT_TRUE(k.bActive());
        k.vRoutine();  // polls the fresh data object without the thread
    }
    r.vRemoveRoot();
}

// The kernel's end deletes it for good: an access afterwards throws instead
// of building a second kernel (in a child process, which ends with it).
TEST(RobotKernelThread, AfterItsEndTheKernelIsNotMadeAgain) {
    // The exit code names the step: 1 no kernel at first, 2 no exception afterwards, 3 an
    // exception with another text, 0 as expected.
    auto iChild = [] {
        if (!pGetRobotKernel()) return 1;
        vDestroyRobotKernel();
        vDestroyRobotKernel();  // the exit step may follow an earlier end
        try {
            pGetRobotKernel();
        } catch (const std::logic_error& e) {
            return std::string(e.what()) == "C_Singleton<T> is destroyed" ? 0 : 3;
        }
        return 2;
    };
    // std::_Exit leaves the child at once with the code, running no static destructors or exit
    // handlers that might change the outcome.
    EXPECT_EXIT(std::_Exit(iChild()), ::testing::ExitedWithCode(0), "");
}

// Without a run the robot thread sleeps (a step a millisecond would do
// nothing, and each wake costs more than the step), and the command that
// starts a run wakes it: the run of one timed item goes through as before.
TEST_F(RobotKernel, WithoutARunTheThreadSleepsAndAStartWakesIt) {
    m_pData.reset();  // the kernel's own data object listens for the commands
    rTimed(0, 9 * 3600, 3);
    vSave();
    const uint32_t dwStart = N_Platform::dwSystemTickCount();
    // A limit of 30 seconds on the waiting, measured by the system's tick because the test's own
    // clock stands still.
    auto bInTime = [dwStart] { return !N_Platform::bTickElapsed(N_Platform::dwSystemTickCount(), dwStart, 30000); };
    std::vector<std::string> v;
    {
        C_FS_Robot_Kernel k(m_tWorld.tServices());
        ASSERT_TRUE(k.bStart(".\\"));
        // Gives the new thread time to finish starting, so those switches do not count in the
        // measurement.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const long lBefore = lThreadSwitches(k.iThreadId());
        ASSERT_GE(lBefore, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // A thread waking every millisecond would switch some 300 times in 300 ms. The limit of 30
        // leaves room for stray wakes but not for polling.
        EXPECT_LT(lThreadSwitches(k.iThreadId()) - lBefore, 30) << "about 300 at a step a millisecond";
        vCommand("6,0");
        // This thread plays screen 0 and polls through vRoutine while the robot thread does the
        // passes. The loop ends at the run's closing status or at the time limit.
        while (bInTime() && (v.empty() || v.back() != "00,05")) {
            k.vRoutine();
            for (const std::string& s : vStatuses()) v.push_back(s);
            N_Platform::vSleep(1);
        }
    }
    EXPECT_EQ(v, (std::vector<std::string>{"00,04,090501", "00,00,090501", "00,01", "00,05"}));
    EXPECT_EQ(m_tWorld.vConditionsRun, std::vector<int>{1});
    EXPECT_FALSE(g_bRobotRunning.load());
}

// Screen 0's poll, the robot thread and a quote view asking for its list, all
// at once (the thread sanitizer's run of this program watches them): a run
// asked for its state while an item is screened, then stopped while it waits.
TEST_F(RobotKernel, ThePollTheRobotThreadAndAQuoteViewAtOnce) {
    m_pData.reset();  // the kernel's own data object listens for the commands
    rTimed(0, 9 * 3600, 3);
    // Its next period stays pending after it completes, so the run waits and the stop command
    // finds it still open.
    rTimed(1, 9 * 3600, 4).tSchedule.vSetRepeatDefaults();  // keeps the run waiting
    vSave();
    std::atomic<int> iSearches{0};
    std::atomic<bool> bAsked{false};
    // A bound on the waits only (the system's tick, not the test's clock).
    const uint32_t dwStart = N_Platform::dwSystemTickCount();
    auto bInTime = [dwStart] { return !N_Platform::bTickElapsed(N_Platform::dwSystemTickCount(), dwStart, 30000); };
    m_tWorld.fnDuringSearch = [&] {
        // fetch_add returns the old value, so the first search alone goes on to wait for bAsked.
        // It keeps item 0 in progress until the state has been asked for; the second search passes
        // straight through.
        if (iSearches.fetch_add(1) != 0) return;
        while (!bAsked.load() && bInTime()) N_Platform::vSleep(1);
    };
    std::atomic<bool> bDone{false};
    std::atomic<int> iSeen{0};
    std::thread tView([&] {
        while (!bDone.load()) {
            if (bRobotUpdatedListHas(0, 3) && bRobotUpdatedListHas(0, 4)) iSeen = 1;
            (void)vRobotUpdatedLists();
            std::this_thread::yield();
        }
    });
    std::vector<std::string> v;
    {
        C_FS_Robot_Kernel k(m_tWorld.tServices());
        ASSERT_TRUE(k.bStart(".\\"));
        vCommand("6,0");
        bool bStopSent = false;
        while (bInTime() && (v.empty() || v.back() != "00,05")) {
            k.vRoutine();
            for (const std::string& s : vStatuses()) v.push_back(s);
            // One search begun and not yet asked: the robot thread is held in the hook now, so the
            // query is sure to arrive while an item is being screened.
            if (iSearches.load() == 1 && !bAsked.load()) {
                vCommand("9,0");
                k.vRoutine();
                for (const std::string& s : vStatuses()) v.push_back(s);
                // Set after the query is polled and its answer read. The held search ends after
                // this, which fixes 10 and 11 before the item's 01 in the expected order.
                bAsked = true;
            }
            // The stop waits for the second item's completion, so both lists have been written by
            // then.
            if (!bStopSent && !v.empty() && v.back() == "01,01") {
                vCommand("8,0");
                bStopSent = true;
            }
            N_Platform::vSleep(1);
        }
    }
    while (iSeen.load() == 0 && bInTime()) N_Platform::vSleep(1);
    // Set once the view has seen both lists or the time is up. The thread must be joined before
    // its object is destroyed, or the program would terminate.
    bDone = true;
    tView.join();
    // While an item is screened the query is answered by 10 and a further 11; in the first test,
    // where no item had begun, 10 came alone.
    EXPECT_EQ(v, (std::vector<std::string>{"00,04,090501", "00,00,090501", "00,10,090501", "00,11,090501", "00,01",
                                           "01,00,090501", "01,01", "00,03", "00,05"}));
    EXPECT_EQ(vNotices(), (std::vector<std::string>{"0,3", "0,4"}));
    EXPECT_EQ(iSeen.load(), 1);
    EXPECT_EQ(m_tWorld.vConditionsRun, (std::vector<int>{1, 1}));
    EXPECT_FALSE(g_bRobotRunning.load());
}

// ---- the gold engine over an alarm-manager session

namespace {

// Answers each condition test with the rows the test sets, by condition id.
class C_GoldTestKernel : public N_Alarm::I_AlarmManagerKernel {
public:
    void vEnterSession() override {}
    void vLeaveSession() override {}
    std::string sGetRootFolder(const std::string&) override { return ".\\"; }
    bool bRestart() override { return true; }
    bool bGetMessageTimer(int32_t&) override { return false; }
    void vSetMessageTimer(int32_t) override {}
    bool bSaveState(const std::string&, const std::string&, const std::string&, const std::string&,
                    const N_Alarm::T_ConditionStates&) override {
        return false;
    }
    bool bLoadState(const std::string&, const std::string&, const std::string&, std::string&,
                    N_Alarm::T_ConditionStates&) override {
        return false;
    }
    // Records the condition asked for and gives one row for each key text: the key in column 0,
    // the condition's text in column 1. An id without rows gets the two columns and no row.
    void vTestCondition(const std::string&, const N_Alarm::T_AlarmCondition& c, C_DataSetTableBody& rOut) override {
        m_vTested.push_back(c.AlarmConditionID);
        rOut.bAddColumn("商品Key", DSTYPE_STRING);
        rOut.bAddColumn("條件名稱", DSTYPE_STRING);
        for (const std::string& s : m_mRows[c.AlarmConditionID]) {
            const int r = rOut.iAppendRow();
            *rOut.pText(0, r) = s;
            *rOut.pText(1, r) = c.Text;
        }
    }
    void vQueryMessages(const C_DataSetTableBody&, C_DataSetTableBody&) override {}
    std::map<std::string, std::vector<std::string>> m_mRows;
    std::vector<std::string> m_vTested;
};

// Key texts "K<code>" resolve; others name nothing.
class C_GoldTestResolver : public N_TarnAlarm::I_AlarmResultServices {
public:
    // Fills in the list key alone, from the same tRobotKey the expectation uses.
    bool bResolve(const std::string& s, N_TarnAlarm::T_AlarmHitCommodity& t) override {
        if (s.rfind("K", 0) != 0) return false;
        t.tListKey = tRobotKey(static_cast<uint16_t>(std::stoi(s.substr(1))));
        return true;
    }
    bool bNameOfCode(const std::string&, std::string&) override { return false; }
    void vAddToUserStockGroup(const T_StockInfoKeys&) override {}
    int32_t iChoosePotentialList() override { return -1; }
    void vRefreshAlarmSettings(const char*) override {}
};

// The conditions differ by their id alone, so the recorded ids show which one was tested.
N_Alarm::T_AlarmCondition tGoldCondition(const char* pszID) {
    N_Alarm::T_AlarmCondition c;
    c.DecFile = N_Alarm::kszDefaultConditionFile;
    c.DecCondID = "成交價高於";
    c.Text = "成交價高於";
    c.AlarmConditionID = pszID;
    c.Argument = {50};
    return c;
}

}  // namespace

// The robot group is found by its name's first ten bytes; the item's index
// names its condition, whose hits are saved once each in their order.
TEST_F(RobotKernel, GoldOverTheAlarmSettings) {
    // Group 0 holds an ordinary gold group and group 1 the robot's. Item index 1 must therefore
    // lead to B1, and not to A0 or to the first condition B0.
    N_Alarm::T_AlarmGroupList v(2);
    v[0].Index = "G0";
    v[0].Type = N_Alarm::kaszGroupTypes[0];
    v[0].Name = "黃金股設定";
    v[0].Conditions = {tGoldCondition("A0")};
    v[1].Index = "G1";
    v[1].Type = N_Alarm::kaszGroupTypes[0];
    v[1].Name = "機器人黃金即時";
    v[1].Conditions = {tGoldCondition("B0"), tGoldCondition("B1")};
    std::filesystem::create_directories(sAt("UserAlam"));
    ASSERT_TRUE(N_Alarm::bWriteAlarmSettingFile(".\\UserAlam\\ALARM.SET", 2000, v));
    C_GoldTestKernel tKernel;
    // K3, K9, bad, K3 comes out as 3, 9: the text that does not resolve and the repeated key are
    // dropped, and the order of first appearance stays.
    tKernel.m_mRows["B1"] = {"K3", "K9", "bad", "K3"};
    tKernel.m_mRows["A0"] = {"K1"};
    C_GoldTestResolver tResolver;
    // The resolver is installed globally but lives in this test, so it is taken out again right
    // after the pass, before the expectations and the end of its scope.
    N_TarnAlarm::vSetAlarmResultServices(&tResolver);
    C_AlarmRobotGold tGold(&tKernel, [] { return true; });
    T_RobotServices t = m_tWorld.tServices();
    // The gold service alone is replaced. The save still goes to the fake world, where mSaved is
    // read below.
    t.pGold = &tGold;
    m_pData = std::make_unique<C_FS_RobotData>(t);
    m_pData->vSetPath(".\\");
    T_RobotItem& r = rTimed(0, 9 * 3600, 2);
    r.iEngine = kRobotEngineGold;
    r.iGoldIndex = 1;
    vSave();
    vStart();
    vStatuses();
    m_pData->vStep();
    N_TarnAlarm::vSetAlarmResultServices(nullptr);
    EXPECT_EQ(vStatuses(), (std::vector<std::string>{"00,00,090501", "00,01", "00,05"}));
    EXPECT_EQ(tKernel.m_vTested, std::vector<std::string>{"B1"});
    EXPECT_EQ(m_tWorld.mSaved[2], (std::vector<T_StockInfoKeys>{tRobotKey(3), tRobotKey(9)}));
    EXPECT_EQ(m_pData->iResultCount(), 2);
}

// What the dispatcher and the manual market clearing ask of the robot.
TEST(RobotEntries, RunningStateAndTheListsClearing) {
    vRegisterRobotEntries();
    g_bRobotRunning = true;
    // The service answers with a number, 1 or 0, following the flag at the time of the call.
    EXPECT_EQ(iCallService("bRobotRunning", 0), 1);
    g_bRobotRunning = false;
    EXPECT_EQ(iCallService("bRobotRunning", 1), 0);
    vAddRobotUpdatedList(0, 3);
    vAddRobotUpdatedList(1, 3);
    // The pair (0,3) is already listed and is not added again, while (1,3) is a different entry
    // because the screen is part of it. The order of first adding is kept.
    vAddRobotUpdatedList(0, 3);
    EXPECT_EQ(vRobotUpdatedLists(), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 3}}));
    iCallService("vClearRobotList", 0);
    EXPECT_TRUE(vRobotUpdatedLists().empty());
    // The entries are registered for the whole program, so empty ones are put in their place
    // before the next test.
    vRegisterEntry("bRobotRunning", {});
    vRegisterEntry("vClearRobotList", {});
}
