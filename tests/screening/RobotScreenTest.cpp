// Screen 326 on a headless screen: the items of a missing ROBOT.DAT, the
// edits (deletion, group swap, schedule modes, the time editor, the columns
// a timed item refuses, conditions 0-99 only), the commands it sends, the
// status texts it reads (the answers to command 9 on re-entry), the quote
// type written for Ctrl+digit and the popup menu's text.
#include "alarm/AlarmFlags.h"
#include "alarm/AlarmManager.h"
#include "alarm/AlarmSettingFile.h"
#include "alarm/AlarmSettings.h"
#include "alarm/ConditionInfo.h"
#include "foundation/KeyCode.h"
#include "foundation/Channel.h"
#include "lists/Shuttle.h"
#include "screening/RobotItems.h"
#include "screening/RobotKernel.h"
#include "screening/RobotScreen.h"
#include "screening/ScreeningFlags.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/SystemConfig.h"
#include "support/ScreenFixture.h"
#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// An alarm group list held in memory: the robot's group and its conditions.
class C_RobotScrFakeAlarmGroup : public I_RobotAlarmGroup {
public:
    // The state lives outside the fake because the factory builds a new fake whenever it is asked
    // for a group. The fixture owns one T_State per test, so conditions added or removed through
    // one screen are still there for the next screen and for the test's own checks.
    struct T_State {
        // vGroups, vConditions and vSwitch run in parallel: entry g of each belongs to group g, so
        // a group added to one has to be added to the other two. The robot's group is index 1
        // here, which is why the tests look at vConditions[1].
        std::vector<std::string> vGroups = {"使用者群組一", "機器人黃金即時"};
        std::vector<std::vector<N_TarnAlarm::T_ConditionInfo>> vConditions = {{}, {}};
        std::vector<uint8_t> vSwitch = {0, 0};
        int iSaves = 0;
        // Stands in for the user in the condition dialog: true hands back tEdited as the result,
        // false is a cancelled dialog.
        bool bEditAnswer = true;
        N_TarnAlarm::T_ConditionInfo tEdited;
    };
    explicit C_RobotScrFakeAlarmGroup(T_State& r) : m_r(r) {}
    bool bLoad() override { return true; }
    int iGroupCount() override { return static_cast<int>(m_r.vGroups.size()); }
    std::string sGroupName(int g) override { return m_r.vGroups[static_cast<size_t>(g)]; }
    void vSwitchGroupOn(int g) override { m_r.vSwitch[static_cast<size_t>(g)] = 1; }
    int iConditionCount(int g) override { return static_cast<int>(m_r.vConditions[static_cast<size_t>(g)].size()); }
    bool bReadCondition(int g, int c, N_TarnAlarm::T_ConditionInfo& t, std::vector<std::string>& v) override {
        t = m_r.vConditions[static_cast<size_t>(g)][static_cast<size_t>(c)];
        v.clear();
        return true;
    }
    bool bIsFormulaRegistered(const std::string&) override { return true; }
    // Erasing moves every later condition down by one. An item that names a condition by index
    // must therefore be renumbered after a removal, which the tests on gold items check.
    void vRemoveCondition(int g, int c) override {
        auto& v = m_r.vConditions[static_cast<size_t>(g)];
        v.erase(v.begin() + c);
    }
    // Returns the index of the new condition, counted after the append: the first one in an empty
    // group gives 1 - 1 = 0, the value the gold item then stores.
    int iAddCondition(int g, const N_TarnAlarm::T_ConditionInfo& t) override {
        m_r.vConditions[static_cast<size_t>(g)].push_back(t);
        return iConditionCount(g) - 1;
    }
    void vUpdateCondition(int g, int c, const N_TarnAlarm::T_ConditionInfo& t) override {
        m_r.vConditions[static_cast<size_t>(g)][static_cast<size_t>(c)] = t;
    }
    // On a cancelled edit the caller's condition is left exactly as it was passed in.
    bool bEditCondition(N_TarnAlarm::T_ConditionInfo& t) override {
        if (m_r.bEditAnswer) t = m_r.tEdited;
        return m_r.bEditAnswer;
    }
    bool bSave() override {
        ++m_r.iSaves;
        return true;
    }

private:
    T_State& m_r;
};

// The display text doubles as the condition ID, so a test can tell conditions apart by name alone.
// The first character of the stock ID is a market mark that the screen drops: "02330" is shown as
// 2330.
N_TarnAlarm::T_ConditionInfo tRobotScrCondition(const std::string& sText, const std::string& sStock = "02330") {
    N_TarnAlarm::T_ConditionInfo t;
    t.m_sItemName = sText;
    t.m_sDecFile = "D.dec";
    t.m_sDecCondID = sText;
    t.m_vStockID = {sStock};
    return t;
}

class RobotScreen : public ScreenFixture {
protected:
    // Puts the process-wide flags into a known state and replaces the dialogs by hooks that record
    // what was asked and answer from the fixture's members, so no test waits for a user.
    void SetUp() override {
        vStart("1024x768");
        // The screen reads and writes SYSTEM/ROBOT.DAT below the root folder. Only the folder is
        // made, so a test that writes no file starts from the default items.
        std::filesystem::create_directories(m_root / "SYSTEM");
        g_tConfig.bRobotSearch = true;
        g_bRobotRunning = false;
        N_Alarm::g_bRobotAbort = false;
        N_FastSrchRobot::g_iRobotScreen = -1;
        N_FastSrchRobot::g_bRobotReloadItems = false;
        T_RobotScreenHooks t;
        t.fnError = [this](const std::string& s) { m_vErrors.push_back(s); };
        t.fnAsk = [this](const std::string& s, const std::string&, const std::string&) {
            m_vAsked.push_back(s);
            return m_bAnswer;
        };
        // Records the first entry and the preselected index of each menu. Scripted answers are
        // used up in order before the fixed answer applies, which lets one key press pass through
        // two menus with different choices.
        t.fnMenu = [this](const std::vector<std::string>& v, const std::vector<int>&, int iFirst) {
            m_vMenus.push_back(v.empty() ? "" : v[0]);
            m_vMenuFirst.push_back(iFirst);
            if (m_dqMenuAnswers.empty()) return m_iMenuAnswer;
            const int i = m_dqMenuAnswers.front();
            m_dqMenuAnswers.pop_front();
            return i;
        };
        t.fnChooseGroup = [this] { return m_iGroupAnswer; };
        t.fnGroupNames = [this] { return m_vGroupNames; };
        t.fnChooseSmartCondition = [this] { return m_iConditionAnswer; };
        t.fnPopup = [this](const std::string& s) {
            m_sPopup = s;
            return 0;
        };
        t.fnHelp = [this](const std::string& s) { m_sHelp = s; };
        vSetRobotScreenHooks(t);
        // The factory captures this and hands each screen a new fake over the same m_tAlarm.
        vSetRobotAlarmGroupFactory([this] { return std::make_unique<C_RobotScrFakeAlarmGroup>(m_tAlarm); });
        // The test takes the receiving end of the command channel, so what the screen sends can be
        // read back with vCommands.
        m_oCommands.iOpenListener(kRobotCommandChannel);
        // The clock stands at 09:20:30 until a test moves it; the elapsed times expected further
        // down are counted from this moment.
        m_clock().m_tLocal = N_Platform::T_LocalTime{2026, 3, 5, 9, 20, 30, 0, 4};
    }
    // The hooks and the factory capture this, so they are replaced before the fixture is
    // destroyed. The global flags are reset as well, because they would otherwise carry over into
    // the next test of the same process.
    void TearDown() override {
        m_oCommands.vClose();
        vSetRobotScreenHooks(T_RobotScreenHooks{});
        vSetRobotAlarmGroupFactory(nullptr);
        g_bRobotRunning = false;
        N_Alarm::g_bRobotAbort = false;
        N_FastSrchRobot::g_iRobotScreen = -1;
        N_FastSrchRobot::g_bRobotReloadItems = false;
        ScreenFixture::TearDown();
    }
    N_Platform::C_ManualClock& m_clock() { return m_host.m_clock; }
    // Empties the queue and returns the texts in the order they arrived. Calling it without using
    // the result discards what opening the screen has sent, so that a later call shows only the
    // commands of the key under test.
    std::vector<std::string> vCommands() {
        std::vector<std::string> v;
        while (m_oCommands.bHasMessage()) {
            const unsigned char* p = m_oCommands.pFrontData();
            // The length is bounded by the message size, so a message without a terminator is not
            // read past its end. The text is copied before vPopFront releases the front message.
            v.emplace_back(reinterpret_cast<const char*>(p), ::strnlen(reinterpret_cast<const char*>(p), m_oCommands.iFrontSize()));
            m_oCommands.vPopFront();
        }
        return v;
    }
    // Plays the robot's side of the status channel. The terminator is sent along with the text,
    // hence the size plus one. The tests open the screen first, send afterwards and then call
    // vPollStatus to have the texts read.
    static void vSendStatus(const std::string& s) {
        N_System::N_Channel::C_Channel ch;
        ch.iOpenBroadcaster(kRobotStatusChannel);
        ch.iSend(s.c_str(), static_cast<int>(s.size()) + 1);
        ch.vClose();
    }
    std::unique_ptr<FS_Robot_Main> pOpen() {
        auto p = std::make_unique<FS_Robot_Main>(&m_nav);
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
        // function returning void.
        EXPECT_TRUE(p->bInitial());
        return p;
    }

    // Shared by every screen a test opens, so a group chosen on one visit is still set on the
    // next.
    C_SHUTTLE m_nav;
    C_RobotScrFakeAlarmGroup::T_State m_tAlarm;
    N_System::N_Channel::C_Channel m_oCommands;
    std::vector<std::string> m_vErrors, m_vAsked, m_vMenus;
    std::vector<int> m_vMenuFirst;
    std::deque<int> m_dqMenuAnswers;
    bool m_bAnswer = true;
    // -1 stands for a menu or list left without a choice; a test sets only the answers it needs.
    int m_iMenuAnswer = -1, m_iGroupAnswer = -1, m_iConditionAnswer = -1;
    std::vector<std::string> m_vGroupNames = std::vector<std::string>(10);
    std::string m_sPopup, m_sHelp;
};

// The refusal comes before the screen is taken: the return value is the same 101 as for leaving
// with ESC, and the flag for an open screening screen stays down.
TEST_F(RobotScreen, WithoutTheSettingTheScreenShowsTheHintAndLeaves) {
    g_tConfig.bRobotSearch = false;
    EXPECT_EQ(iRobotScreen(m_nav), 101);
    EXPECT_EQ(m_vErrors, (std::vector<std::string>{"尚未開啟選股機器人，請至設定>>其他>>選股機器人機制。"}));
    EXPECT_FALSE(g_bScreeningScreenOpen.load());
    g_tConfig.bRobotSearch = true;
}

// The flag belongs to whoever raised it. If the refused screen cleared it on its way out, a third
// screen could open beside the one still active.
TEST_F(RobotScreen, AnotherScreeningScreenOpenRefusesTheRobotScreen) {
    g_bScreeningScreenOpen = true;
    EXPECT_EQ(iRobotScreen(m_nav), 101);
    EXPECT_TRUE(g_bScreeningScreenOpen.load()) << "the other screen keeps its flag";
    g_bScreeningScreenOpen = false;
    EXPECT_EQ(m_vErrors, (std::vector<std::string>{"智慧選股已在其它畫面開啟"}));
}

TEST_F(RobotScreen, AMissingFileGivesFiveEnabledSmartItemsAndEmptiesTheRobotGroup) {
    // Two conditions are put in beforehand to show the cleaning: the default items are all smart
    // ones, so no item names a condition and both are removed.
    m_tAlarm.vConditions[1] = {tRobotScrCondition("A"), tRobotScrCondition("B")};
    auto p = pOpen();
    EXPECT_EQ(p->iRobotGroup(), 1);
    EXPECT_EQ(m_tAlarm.vSwitch[1], 1) << "the robot group is switched on";
    EXPECT_TRUE(m_tAlarm.vConditions[1].empty());
    for (int i = 0; i < 10; ++i) {
        const T_RobotItem& t = p->rItem(i);
        if (i < 5) {
            EXPECT_EQ(t.byInUse, 1) << i;
            // The unary plus passes a value instead of binding the macro's reference parameter to
            // the field itself, and promotes a narrow integer so that a failure prints it as a
            // number.
            EXPECT_EQ(+t.iEnabled, 1) << i;
            EXPECT_EQ(+t.iEngine, kRobotEngineSmart) << i;
            EXPECT_EQ(+t.iGroup, i) << i;
            EXPECT_EQ(+t.tSchedule.iMode, kRobotModeTimed) << i;
            // Times of day are kept as seconds since midnight: 18 * 3600 = 64800, shown as 18:00.
            EXPECT_EQ(+t.tSchedule.iStart, 64800) << i;
            EXPECT_EQ(p->sCellText(i, 8), "18:00") << i;
            EXPECT_EQ(p->sCellText(i, 10), "-") << i;
        } else {
            EXPECT_EQ(t.byInUse, 0) << i;
            EXPECT_EQ(p->sCellText(i, 2), "") << i;
        }
    }
}

// The start ends, but not without a word: the message names the file and
// its copy.
TEST_F(RobotScreen, AnItemFileThatDoesNotReadEndsTheStartWithAMessageAndACopy) {
    // One byte short of a complete file. The temporary stream is destroyed at the end of the
    // statement, so the file is closed before the screen reads it.
    std::ofstream(m_root / "SYSTEM/ROBOT.DAT", std::ios::binary) << std::string(13219, '\0');
    // -1 tells this failed start apart from the 101 of an ordinary refusal or exit.
    EXPECT_EQ(iRobotScreen(m_nav), -1);
    EXPECT_EQ(m_vErrors, std::vector<std::string>{"ROBOT.DAT 讀取不完整, 原檔存成 ROBOT.DAT.bad"});
    EXPECT_FALSE(g_bScreeningScreenOpen.load());
    EXPECT_EQ(std::filesystem::file_size(m_root / "SYSTEM/ROBOT.DAT"), 13219u) << "the file is left as it is";
    EXPECT_EQ(std::filesystem::file_size(m_root / "SYSTEM/ROBOT.DAT.bad"), 13219u);
}

TEST_F(RobotScreen, DeletingItemTwoOfFiveMovesTheLaterItemsUp) {
    auto p = pOpen();
    // The conditions 10 to 14 mark the items, so their places after the deletion can be read off.
    // Row 1 holds 11, the one number missing from the expected list.
    for (int i = 0; i < 5; ++i) p->rItem(i).iCondition = 10 + i;
    p->vSetCursor(1, 3);
    ASSERT_EQ(p->iOnKey(KEY_DEL), -1);
    EXPECT_EQ(m_vAsked, (std::vector<std::string>{"刪除此條件"}));
    const int aiExpected[5] = {10, 12, 13, 14, -1};
    for (int r = 0; r < 5; ++r) {
        if (aiExpected[r] < 0) {
            EXPECT_EQ(p->rItem(r).byInUse, 0) << r;
        } else {
            EXPECT_EQ(p->rItem(r).byInUse, 1) << r;
            EXPECT_EQ(+p->rItem(r).iCondition, aiExpected[r]) << r;
        }
    }
    // The cursor goes to row 4, the row that became empty at the end, and does not stay on row 1
    // where the deletion was made.
    EXPECT_EQ(p->iCursorRow(), 4);
}

TEST_F(RobotScreen, EditsAndMovesAreRefusedWhileARunIsActive) {
    auto p = pOpen();
    g_bRobotRunning = true;
    // One key for each kind of change: deleting, moving and editing. Each must give its own
    // refusal, hence three equal messages, and item 0 still having group 0 shows that it was not
    // exchanged with its neighbour.
    const int aiKeys[] = {KEY_DEL, KEY_SHIFT | KEY_DOWN, KEY_ENTER};
    for (int k : aiKeys) p->iOnKey(k);
    EXPECT_EQ(m_vErrors, std::vector<std::string>(3, "選股機器人運作中！請中斷後再進行編輯"));
    EXPECT_EQ(p->rItem(0).byInUse, 1);
    EXPECT_EQ(+p->rItem(0).iGroup, 0);
    EXPECT_FALSE(p->bSaveItems()) << "nothing is saved during a run";
}

TEST_F(RobotScreen, TakingAnotherItemsGroupSwapsTheGroups) {
    auto p = pOpen();
    p->vSetCursor(0, 5);
    // Two items may not hold the same group. Item 0 has group 0 and asks for 3, which item 3
    // holds, so item 3 receives 0 in return.
    m_iGroupAnswer = 3;
    p->iOnKey(KEY_ENTER);
    EXPECT_EQ(+p->rItem(0).iGroup, 3);
    EXPECT_EQ(+p->rItem(3).iGroup, 0);
    // A free group is simply taken.
    m_iGroupAnswer = 8;
    p->iOnKey(KEY_ENTER);
    // Group 3, given up by item 0, is now held by nobody; item 3 keeps the 0 it got from the swap.
    EXPECT_EQ(+p->rItem(0).iGroup, 8);
    EXPECT_EQ(+p->rItem(3).iGroup, 0);
}

TEST_F(RobotScreen, ScheduleModesSetTheirDefaults) {
    auto p = pOpen();
    p->vSetCursor(0, 6);
    // The menu index picks the mode: 1 is repeated, 0 is timed.
    m_iMenuAnswer = 1;
    p->iOnKey(KEY_ENTER);
    // A reference to the live item, so the checks after the second menu see the changed schedule
    // without fetching it again.
    const T_RobotSchedule& s = p->rItem(0).tSchedule;
    EXPECT_EQ(+s.iMode, kRobotModeRepeated);
    EXPECT_EQ(p->sCellText(0, 7), "01:00");
    EXPECT_EQ(p->sCellText(0, 8), "09:00");
    EXPECT_EQ(p->sCellText(0, 9), "13:30");
    // A completion is set by hand so that the change of mode has something to clear; without it
    // the "-" in column 10 would prove nothing.
    p->rItem(0).tSchedule.vSetCompletion(3, 5, 10, 1);
    m_iMenuAnswer = 0;
    p->iOnKey(KEY_ENTER);
    EXPECT_EQ(m_vMenuFirst.back(), 1) << "the menu starts at the current mode";
    EXPECT_EQ(+s.iMode, kRobotModeTimed);
    EXPECT_EQ(p->sCellText(0, 8), "18:00");
    EXPECT_EQ(p->sCellText(0, 7), "-");
    EXPECT_EQ(p->sCellText(0, 10), "-") << "the completion is cleared";
}

// bRobotTimeDigit edits the "hh:mm" text in place and returns whether the digit was taken; a
// refused digit leaves the text as it was.
TEST(RobotTimeDigit, TypedTimesAreNeverZeroAndStayWithinTheDay) {
    struct T_Case {
        const char* pszFrom;
        int iPos;
        char c;
        bool bTaken;
        const char* pszTo;
    };
    // Position 2 is the colon and takes no digit. A digit impossible at its place is refused, such
    // as 3 for the hour tens or 6 for the minute tens. One that only makes the whole time invalid
    // is taken and the time corrected: 2 typed into 09:00 would give 29:00 and becomes 23:00, and
    // 0 typed at the end of 00:01 would give 00:00 and stays 00:01.
    const T_Case a[] = {
        {"00:00", 0, '0', true, "00:01"}, {"00:01", 4, '0', true, "00:01"}, {"10:00", 0, '0', true, "00:01"},
        {"00:00", 0, '3', false, "00:00"}, {"00:00", 3, '6', false, "00:00"}, {"00:00", 2, '1', false, "00:00"},
        {"09:00", 0, '2', true, "23:00"},  {"20:00", 1, '9', true, "23:00"}, {"12:00", 3, '5', true, "12:50"},
    };
    for (const T_Case& c : a) {
        std::string s = c.pszFrom;
        EXPECT_EQ(bRobotTimeDigit(s, c.iPos, c.c), +c.bTaken) << c.pszFrom << " " << c.iPos << c.c;
        EXPECT_EQ(s, c.pszTo) << c.pszFrom << " " << c.iPos << c.c;
    }
}

TEST_F(RobotScreen, TheTimeEditorTurnsZeroIntoOneMinute) {
    auto p = pOpen();
    p->rItem(0).tSchedule.vSetRepeatDefaults();
    p->rItem(0).tSchedule.iPeriod = 0;  // shown "-", edited from "00:00"
    p->vSetCursor(0, 7);
    // The keys are queued first because the editor opened by the ENTER below reads its own input;
    // the queued ENTER is what closes it. The casts give the braced list a single element type,
    // which the range-for needs to deduce it.
    for (int k : {int('0'), int('0'), int('0'), int('0'), int(KEY_ENTER)}) vKey(k);
    p->iOnKey(KEY_ENTER);
    // Each of the four zeros leaves the text at 00:01, so one minute, 60 seconds, is stored
    // instead of 0.
    EXPECT_EQ(+p->rItem(0).tSchedule.iPeriod, 60);
    EXPECT_EQ(p->sCellText(0, 7), "00:01");
    // ESC leaves the value.
    for (int k : {int('0'), int('5'), int(KEY_ESC)}) vKey(k);
    p->iOnKey(KEY_ENTER);
    EXPECT_EQ(+p->rItem(0).tSchedule.iPeriod, 60);
    // The cursor passes over the colon both ways and a digit a position
    // does not take is ignored: 1, 2, LEFT, 5, 7 (no minute tens of 7), 3.
    p->vSetCursor(0, 9);
    // Traced from the default 13:30: 1 leaves 13:30, 2 gives 12:30 and steps over the colon, LEFT
    // steps back over it to the hour units, 5 gives 15:30, 7 is ignored and 3 confirms the minute
    // tens. BACKSPACE does not undo that 3.
    for (int k : {int('1'), int('2'), int(KEY_LEFT), int('5'), int('7'), int('3'), int(KEY_BACKSPACE), int(KEY_ENTER)})
        vKey(k);
    p->iOnKey(KEY_ENTER);
    EXPECT_EQ(p->sCellText(0, 9), "15:30");
    EXPECT_EQ(+p->rItem(0).tSchedule.iEnd, 15 * 3600 + 30 * 60);
}

TEST_F(RobotScreen, ATimedItemRefusesPeriodAndEndButTakesItsStart) {
    auto p = pOpen();
    struct T_Case {
        int iColumn;
        bool bRefused;
    };
    // The two refused columns come first, so the list of errors is emptied for each case and must
    // stay empty for column 8.
    for (const T_Case& c : {T_Case{7, true}, T_Case{9, true}, T_Case{8, false}}) {
        m_vErrors.clear();
        p->vSetCursor(0, c.iColumn);
        // Keys are queued only where an editor opens. In a refused column nothing would read them,
        // and they would still be waiting when the editor of column 8 starts.
        if (!c.bRefused) {
            for (int k : {int('1'), int('2'), int('3'), int('0'), int(KEY_ENTER)}) vKey(k);
        }
        p->iOnKey(KEY_ENTER);
        EXPECT_EQ(m_vErrors.size(), c.bRefused ? 1u : 0u) << c.iColumn;
        if (c.bRefused) {
            EXPECT_EQ(m_vErrors[0], "定時執行無法設定週期與結束時間");
        }
    }
    // 12:30 is 45000 seconds. The period and the end remain 0, so the refusals did not store
    // anything.
    EXPECT_EQ(+p->rItem(0).tSchedule.iStart, 12 * 3600 + 30 * 60);
    EXPECT_EQ(+p->rItem(0).tSchedule.iPeriod, 0);
    EXPECT_EQ(+p->rItem(0).tSchedule.iEnd, 0);
    // The cursor passes over them too.
    p->vSetCursor(0, 6);
    p->iOnKey(KEY_RIGHT);
    EXPECT_EQ(p->iCursorColumn(), 8);
    p->iOnKey(KEY_RIGHT);
    EXPECT_EQ(p->iCursorColumn(), 1) << "9 is passed over and 1 follows";
}

// Column 4 can only be edited for advanced items, so UP and DOWN there look for the next advanced
// item. With none in the list the search has to end after one round and leave the cursor where it
// was.
TEST_F(RobotScreen, UpInTheScopeColumnWithOnlySmartItemsStays) {
    auto p = pOpen();
    p->vSetCursor(2, 4);
    p->iOnKey(KEY_UP);
    EXPECT_EQ(p->iCursorRow(), 2);
    // Going up from row 2 the search passes 1 and 0, continues at 9 and 8 and stops at 7; smart
    // items and empty rows are skipped alike.
    p->rItem(7).vMakeNew();
    p->rItem(7).iEngine = kRobotEngineAdvanced;
    p->iOnKey(KEY_UP);
    EXPECT_EQ(p->iCursorRow(), 7) << "wraps to the one advanced item";
}

TEST_F(RobotScreen, OnlyAUserConditionIsStoredForASmartItem) {
    struct T_Case {
        int iChosen;
        int iStored;
    };
    // -1 none, -2 to -5 the list's scope keys, 100-199 published entries.
    const T_Case a[] = {{42, 42}, {-1, 0}, {-2, 0}, {-5, 0}, {100, 0}, {150, 0}, {99, 99}};
    // Each case opens a new screen and does not leave it with ESC, so nothing is saved and the
    // next case starts from the default items again with condition 0.
    for (const T_Case& c : a) {
        auto p = pOpen();
        // Seven bytes, the six letters and their terminator. The text serves as a marker: it is
        // still there when a choice is refused and replaced when a condition is stored.
        std::memcpy(p->rItem(0).szName, "cached", 7);
        m_iConditionAnswer = c.iChosen;
        p->vSetCursor(0, 3);
        p->iOnKey(KEY_ENTER);
        EXPECT_EQ(+p->rItem(0).iCondition, +c.iStored) << c.iChosen;
        // A new condition's name is looked up again: the first six bytes of its
        // label, without a name "條件" and the number plus one.
        const std::string sLabel = ("條件" + std::to_string(c.iStored + 1)).substr(0, 6);
        EXPECT_EQ(std::string(p->rItem(0).szName), c.iStored ? sLabel : "cached") << c.iChosen;
    }
}

TEST_F(RobotScreen, AnEmptyRowBecomesANewItemWithTheFirstFreeGroup) {
    auto p = pOpen();
    // The default items hold groups 0 to 4. Moving item 1 from group 1 to 5 leaves a gap, so the
    // first free group is 1 and not the next one after the highest.
    p->rItem(1).iGroup = 5;  // groups 0, 2, 3, 4 and 5 held
    p->vSetCursor(6, 1);
    m_bAnswer = false;
    // ENTER on an empty row asks first and makes the item only on a yes; both attempts are counted
    // in the questions below.
    p->iOnKey(KEY_ENTER);
    EXPECT_EQ(p->rItem(6).byInUse, 0) << "no: the row stays empty";
    m_bAnswer = true;
    p->iOnKey(KEY_ENTER);
    EXPECT_EQ(m_vAsked, std::vector<std::string>(2, "是否設定新條件"));
    EXPECT_EQ(p->rItem(6).byInUse, 1);
    EXPECT_EQ(+p->rItem(6).iGroup, 1);
    EXPECT_EQ(+p->rItem(6).iEnabled, 1) << "column 1 of the new item was toggled on";
}

TEST_F(RobotScreen, CtrlXInterruptsOnlyARunAndAbortsOnlyARunningOrJustCompletedItem) {
    struct T_Case {
        const char* pszName;
        bool bRunning;
        const char* pszStatus;  // the last status text read, "" none
        bool bAbort;
        std::vector<std::string> vSent;
    };
    // A status text is the item, counted from 0, then the status and for some statuses a time as
    // hhmmss. "02,00,091000" says that item 2 started at 09:10:00, and "02,01" that it completed.
    // The command "8,0" goes out whenever a run is active, while the abort flag is raised only for
    // status 0 or 1.
    const std::vector<T_Case> a = {
        {"idle", false, "", false, {}},
        {"an item running", true, "02,00,091000", true, {"8,0"}},
        {"an item just completed", true, "02,01", true, {"8,0"}},
        {"between items", true, "00,04,090000", false, {"8,0"}},
        {"after an error", true, "00,02", false, {"8,0"}},
    };
    for (const T_Case& c : a) {
        auto p = pOpen();
        if (*c.pszStatus) vSendStatus(c.pszStatus);
        p->vPollStatus();
        // Drops the commands sent while the screen was opening, so the comparison below sees only
        // what Ctrl+X sends.
        vCommands();
        g_bRobotRunning = c.bRunning;
        // An earlier case may have raised the flag, and it would otherwise pass for the result of
        // this one.
        N_Alarm::g_bRobotAbort = false;
        m_vAsked.clear();
        p->iOnKey(KEY_CTRL | 'X');
        EXPECT_EQ(N_Alarm::g_bRobotAbort.load(), +c.bAbort) << c.pszName;
        EXPECT_EQ(vCommands(), c.vSent) << c.pszName;
        EXPECT_EQ(m_vAsked.size(), c.bRunning ? 1u : 0u) << c.pszName;
        // Lowered again so that the next screen is opened without a run, as the first one was.
        g_bRobotRunning = false;
    }
}

TEST_F(RobotScreen, RunsSaveTheItemsAndSendTheirCommand) {
    struct T_Case {
        int iKey;
        const char* pszQuestion;
        const char* pszCommand;
    };
    for (const T_Case& c : {T_Case{KEY_CTRL | 'R', "排程執行", "6,0"}, T_Case{KEY_CTRL | 'S', "單一執行", "7,3"},
                            T_Case{KEY_CTRL | 'S', "單一執行", "7,7"}}) {
        // The previous case saved its items. Without the removal this screen would load those
        // instead of the five defaults.
        std::filesystem::remove(m_root / "SYSTEM/ROBOT.DAT");
        auto p = pOpen();
        vCommands();
        m_vAsked.clear();
        // All five items get a completion, so the saved file shows whose completion the start has
        // cleared.
        for (int i = 0; i < 5; ++i) p->rItem(i).tSchedule.vSetCompletion(3, 4, 18, 0);
        // The row is the digit after the comma: "7,3" is a single run of row 3. For "6,0" the
        // cursor is simply put on row 0.
        const int iRow = c.pszCommand[2] - '0';
        p->vSetCursor(iRow, 2);
        p->iOnKey(c.iKey);
        EXPECT_EQ(m_vAsked, std::vector<std::string>{c.pszQuestion});
        EXPECT_EQ(vCommands(), std::vector<std::string>{c.pszCommand});
        EXPECT_EQ(N_FastSrchRobot::g_iRobotScreen.load(), 0);
        EXPECT_TRUE(N_FastSrchRobot::g_bRobotReloadItems.load());
        // The items are read back from the file and not from the screen, which proves that they
        // were saved when the command went out.
        T_RobotItems aRead;
        ASSERT_TRUE(bReadRobotItems(aRead, 0)) << c.pszCommand;
        const bool bSingle = c.pszCommand[0] == '7';
        // A scheduled run clears the completion of every item, a single run only that of its own
        // row. Row 7 of the third case is none of the five, so there all five keep 03/04 18:00.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(std::string(aRead[static_cast<size_t>(i)].tSchedule.szDone), bSingle && i != iRow ? "03/04 18:00" : "-")
                << c.pszCommand << " item " << i;
        // Both values are put back so that the next case has to set them itself.
        N_FastSrchRobot::g_bRobotReloadItems = false;
        N_FastSrchRobot::g_iRobotScreen = -1;
    }
    // m_tAlarm lasts for the whole test while each case has its own screen, so three starts add up
    // to three saves.
    EXPECT_EQ(+m_tAlarm.iSaves, 3) << "the alarm settings are saved with the items";
    // A second start during a run is refused.
    auto p = pOpen();
    vCommands();
    g_bRobotRunning = true;
    m_vErrors.clear();
    p->iOnKey(KEY_CTRL | 'R');
    EXPECT_EQ(m_vErrors, std::vector<std::string>{"選股機器人已在運作中！"});
    EXPECT_TRUE(vCommands().empty());
}

TEST_F(RobotScreen, CtrlDigitLeavesForThePotentialStockQuoteOfTheGroup) {
    struct T_Case {
        char cDigit;
        int iGroup;
    };
    // The digits follow the keyboard row: 1 to 9 give the groups 0 to 8, and 0 stands for the
    // tenth group, index 9.
    for (const T_Case& c : {T_Case{'1', 0}, T_Case{'4', 3}, T_Case{'9', 8}, T_Case{'0', 9}}) {
        auto p = pOpen();
        EXPECT_EQ(p->iOnKey(KEY_CTRL | c.cDigit), 144) << c.cDigit;
        EXPECT_EQ(m_nav.m_iFsGroup, +c.iGroup);
        // A separate reader loads the settings from storage, so the checks cover what was written
        // and not what the screen holds in memory.
        C_ReadWrite_SCREEN rw;
        ASSERT_TRUE(rw.bReadSetting());
        const T_StkScreen& b = rw.blocks[rw.active];
        EXPECT_EQ(b.user_type, 8) << c.cDigit;
        EXPECT_EQ(b.byItems >> 4, +c.iGroup) << "the group in the upper four bits";
        EXPECT_EQ(b.quo_type, 1) << "the block's display word";
    }
    // No at the question stays on the screen and writes nothing: group 9 stays.
    m_bAnswer = false;
    auto p = pOpen();
    EXPECT_EQ(p->iOnKey(KEY_CTRL | '2'), -1);
    C_ReadWrite_SCREEN rw;
    ASSERT_TRUE(rw.bReadSetting());
    EXPECT_EQ(rw.blocks[rw.active].byItems >> 4, 9);
    EXPECT_EQ(m_nav.m_iFsGroup, 9);
}

TEST_F(RobotScreen, LeavingSavesTheItemsButNotDuringARun) {
    auto p = pOpen();
    p->rItem(2).iCondition = 7;
    // ESC still leaves with 101 during a run, but the items are not written; the edit of item 2
    // reaches the file only with the second ESC, after the run has ended.
    g_bRobotRunning = true;
    EXPECT_EQ(p->iOnKey(KEY_ESC), 101);
    EXPECT_FALSE(std::filesystem::exists(m_root / "SYSTEM/ROBOT.DAT"));
    g_bRobotRunning = false;
    m_vAsked.clear();
    EXPECT_EQ(p->iOnKey(KEY_ESC), 101);
    EXPECT_EQ(m_vAsked, std::vector<std::string>{"離開"});
    T_RobotItems aRead;
    ASSERT_TRUE(bReadRobotItems(aRead, 0));
    EXPECT_EQ(+aRead[2].iCondition, 7);
}

TEST_F(RobotScreen, ReEnteringDuringARunShowsTheElapsedTimesOfTheAnswers) {
    auto p = pOpen();
    // A newly opened screen starts with status 8, before any answer has been read.
    EXPECT_EQ(+p->rStatus().iStatus, 8);
    // Malformed texts first: too short, and a timed status without its time.
    for (const char* psz : {"00,1", "00,10", "03,11,0915", "00,10,090000", "03,11,091500"}) vSendStatus(psz);
    // One poll reads all the waiting texts in order. The first three are dropped as malformed;
    // "00,10,090000" gives the start of the run and "03,11,091500" the item in progress and its
    // start.
    p->vPollStatus();
    EXPECT_TRUE(p->bRunningDisplay()) << "status 10 is stored as 4";
    EXPECT_EQ(+p->rStatus().iStatus, 0) << "status 11 is stored as 0";
    EXPECT_EQ(+p->rStatus().iItem, 3);
    EXPECT_EQ(+p->rStatus().wRunHour, 9);
    EXPECT_EQ(+p->rStatus().wRunMinute, 0);
    // Item 3 counted from 0 is shown as 4, and 09:20:30 less 09:15:00 is 05:30.
    EXPECT_EQ(p->sStatusText(), "項目4已執行05:30");
    // The item completes at 09:21:10: 6 minutes 10 seconds; the items are read again.
    T_RobotItems a;
    for (T_RobotItem& t : a) t.vInit();
    a[3].vMakeNew();
    a[3].tSchedule.vSetCompletion(3, 5, 9, 21);
    // The file must be written before the completion is polled, because that status makes the
    // screen load the items again and show the completion found there.
    ASSERT_TRUE(bWriteRobotItems(a, 0));
    m_clock().m_tLocal.iMinute = 21;
    m_clock().m_tLocal.iSecond = 10;
    vSendStatus("03,01");
    // The elapsed time is now taken up to completion: 09:21:10 less 09:15:00 is 06:10.
    p->vPollStatus();
    EXPECT_EQ(p->sStatusText(), "項目4已完成06:10");
    EXPECT_EQ(p->sCellText(3, 10), "03/05 09:21");
    EXPECT_EQ(p->rItem(0).byInUse, 0) << "the items are the file's";
    // Status 5 ends the running display.
    vSendStatus("00,05");
    p->vPollStatus();
    EXPECT_FALSE(p->bRunningDisplay());
}

TEST_F(RobotScreen, ThePopupMenuTextIsExactWithTheGroupNamesEscaped) {
    // The label carries the key and not the index: (g + 1) % 10 gives [1] for group 0 and [0] for
    // group 9.
    for (int g = 0; g < 10; ++g) m_vGroupNames[static_cast<size_t>(g)] = "[" + std::to_string((g + 1) % 10) + "] 潛力" + std::to_string(g);
    // One name with all five characters that have a predefined entity in XML. Any of them left as
    // it is would break the markup or end an attribute early.
    m_vGroupNames[1] = "[2] A&B<C>'D\"";
    auto p = pOpen();
    p->iOnKey(KEY_F1);
    // Tabs and spaces are part of the comparison. The first two group entries are laid out
    // differently from the other eight, so they are written out and only the rest come from the
    // loop.
    std::string s = "<Menu>"
                    "    <Item Return='C_R'\t\tHotKey='C_R'>排程執行</Item>"
                    "    <Item Return='C_S'\t\tHotKey='C_S'>單一執行</Item>"
                    "    <Item Return='C_X'\t\tHotKey='C_X'>中斷執行</Item>"
                    "    <Item SubMenu='潛力股報價(C_1~0)'\tHotKey='A_F4'>"
                    "\t<Item Return='C_1'\t\tHotKey='C_1'>[1] 潛力0</Item>"
                    "\t<Item Return='C_2'\t\tHotKey='C_2'>[2] A&amp;B&lt;C&gt;&apos;D&quot;</Item>";
    for (int g = 2; g < 10; ++g) {
        const std::string k = std::to_string((g + 1) % 10);
        s += "    <Item Return='C_" + k + "'      HotKey='C_" + k + "'>[" + k + "] 潛力" + std::to_string(g) + "</Item>";
    }
    s += "</Item>"
         "    <Item Return='DEL'\t\tHotKey='DEL'>刪除</Item>"
         "    <Item Return='S_UP'\t\tHotKey='S_UP'>上移</Item>"
         "    <Item Return='S_DOWN'\tHotKey='S_DOWN'>下移</Item>"
         "    <Item Return='ESC'\t\tHotKey='ESC'>離開</Item>"
         "    <Item Return='C_F1'\t\tHotKey='C_F1'>功能說明</Item>"
         "</Menu>";
    EXPECT_EQ(m_sPopup, s);
    // The group column shows the list's name without its "[n] ".
    EXPECT_EQ(p->sCellText(0, 5), " 潛力0");
    // Escaping applies to the menu text alone; the name returned here still has its plain
    // characters.
    EXPECT_EQ(p->sGroupName(1), "A&B<C>'D\"");
}

TEST_F(RobotScreen, TheHelpTextHasItsSectionsApart) {
    auto p = pOpen();
    p->iOnKey(KEY_CTRL | KEY_F1);
    // rfind with position 0 can only match at the very beginning, so this checks how the text
    // starts.
    EXPECT_EQ(m_sHelp.rfind("一、功能說明：\r\n選股機器人是一套", 0), 0u);
    EXPECT_NE(m_sHelp.find("掌握制勝先機。\r\n"), std::string::npos);
    EXPECT_NE(m_sHelp.find("大幅縮短計算時間。設定新增黃金即時跟每日電傳時候，則需要花費一點時間預先重整資料。\r\n\r\n二、上方欄位說明：\r\n"),
              std::string::npos);
    EXPECT_NE(m_sHelp.find("重新設定一次。\r\n\r\n三、下方命令列說明：\r\n"), std::string::npos);
    // The distance from the last section's heading to the end of the text equals the length of
    // that one line, so nothing follows it.
    EXPECT_EQ(m_sHelp.size() - m_sHelp.rfind("【離開 ESC】"), std::string("【離開 ESC】：已排程執行的選股機器人，仍會在背景作業。\r\n").size());
}

TEST_F(RobotScreen, UnusedGoldConditionsAreRemovedAndTheItemsRenumbered) {
    // The items come from the file; the group holds four conditions, items use 1 and 3.
    T_RobotItems a;
    // Every record is initialised first, so that the eight not used here are written as empty
    // rows.
    for (T_RobotItem& t : a) t.vInit();
    for (int i : {0, 1}) {
        a[static_cast<size_t>(i)].vMakeNew();
        a[static_cast<size_t>(i)].iEngine = kRobotEngineGold;
        a[static_cast<size_t>(i)].iGroup = i;
    }
    // The items name their conditions in reverse order, so a renumbering that went by item instead
    // of by condition would show. With c0 and c2 removed, index 3 becomes 1 and index 1 becomes 0.
    a[0].iGoldIndex = 3;
    a[1].iGoldIndex = 1;
    ASSERT_TRUE(bWriteRobotItems(a, 0));
    // The marks differ on purpose, 1 for c1 and 0 for c3, to show that the scope column drops the
    // first character whichever it is.
    m_tAlarm.vConditions[1] = {tRobotScrCondition("c0"), tRobotScrCondition("c1", "1TSE"), tRobotScrCondition("c2"),
                               tRobotScrCondition("c3", "02330")};
    auto p = pOpen();
    ASSERT_EQ(m_tAlarm.vConditions[1].size(), 2u);
    EXPECT_EQ(m_tAlarm.vConditions[1][0].m_sItemName, "c1");
    EXPECT_EQ(m_tAlarm.vConditions[1][1].m_sItemName, "c3");
    EXPECT_EQ(+p->rItem(0).iGoldIndex, 1);
    EXPECT_EQ(+p->rItem(1).iGoldIndex, 0);
    EXPECT_EQ(p->sCellText(0, 3), " c3");
    EXPECT_EQ(p->sCellText(0, 4), " 2330") << "the scope is the commodity without its market mark";
    EXPECT_EQ(p->sCellText(1, 4), " TSE");
}

// A damaged record is loaded empty with a trace line; the robot group keeps
// the condition it named, and a save that fails leaves the file as it was.
TEST_F(RobotScreen, ADamagedItemFileLeavesTheRobotGroupAlone) {
    // The cases hold plain function pointers, which works because the lambdas capture nothing.
    // Each one spoils a single field of an otherwise valid record; the start of 108000 seconds is
    // 30:00, just past the limit of 29:59.
    struct {
        const char* pszName;
        void (*pDamage)(T_RobotItem&);
    } const aCases[] = {
        {"engine 7", [](T_RobotItem& t) { t.iEngine = 7; }},
        {"group 42", [](T_RobotItem& t) { t.iGroup = 42; }},
        {"unterminated name", [](T_RobotItem& t) { std::memset(t.szName, 'A', sizeof t.szName); }},
        {"start beyond 29:59", [](T_RobotItem& t) { t.tSchedule.iStart = 108000; }},
    };
    for (const auto& c : aCases) {
        // Leaving the last visit saved over the file it had kept aside.
        for (const char* psz : {"ROBOT.DAT.bad", "ROBOT.DAT.bad2"}) std::filesystem::remove(m_root / "SYSTEM" / psz);
        T_RobotItems a;
        for (T_RobotItem& t : a) t.vInit();
        // Item 0 names c0 and item 1 names c1. Only item 1 is damaged, so c1 is the condition at
        // risk once its item has been loaded as empty.
        for (int i : {0, 1}) {
            a[static_cast<size_t>(i)].vMakeNew();
            a[static_cast<size_t>(i)].iEngine = kRobotEngineGold;
            a[static_cast<size_t>(i)].iGroup = i;
            a[static_cast<size_t>(i)].iGoldIndex = i;
        }
        c.pDamage(a[1]);
        ASSERT_TRUE(bWriteRobotItems(a, 0));
        // Kept as the reference for the comparison after the refused save.
        const std::string sBefore = sRobotItemBytes(a);
        m_tAlarm.vConditions[1] = {tRobotScrCondition("c0"), tRobotScrCondition("c1")};
        // The capture has to exist before the screen is opened, since the line is written while
        // the items are loaded.
        C_TraceCapture tTrace;
        auto p = pOpen();
        // The trace counts items from 1, so a[1] is item 2.
        EXPECT_TRUE(tTrace.bHasLineStarting("[ROBOT] ROBOT.DAT item 2: bad")) << c.pszName;
        EXPECT_EQ(m_vErrors, std::vector<std::string>{"ROBOT.DAT 讀取不完整, 原檔存成 ROBOT.DAT.bad"}) << c.pszName;
        m_vErrors.clear();
        // Without its copy the save below would be the loss: it is refused.
        std::filesystem::remove(m_root / "SYSTEM/ROBOT.DAT.bad");
        EXPECT_EQ(p->rItem(1).byInUse, 0) << c.pszName;
        EXPECT_EQ(+p->rItem(0).iGoldIndex, 0) << c.pszName;
        // After loading, no item names c1 any more, and the usual cleaning would remove it. With a
        // damaged record the cleaning is skipped, so the condition can still be matched to the
        // item in the file.
        ASSERT_EQ(m_tAlarm.vConditions[1].size(), 2u) << c.pszName;
        EXPECT_EQ(m_tAlarm.vConditions[1][1].m_sItemName, "c1") << c.pszName;
        namespace fs = std::filesystem;
        const fs::path tSystem = m_root / "SYSTEM";
        // The save below runs without privileges, so the root folder must stay readable and
        // passable for other users.
        fs::permissions(m_root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        // Without write permission no file can be created in the folder, so neither a copy nor a
        // new item file can be made.
        fs::permissions(tSystem, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        // A superuser is not held back by permission bits, so the save is run as an unprivileged
        // user to make the failure real. The 0 is a save that reported failure.
        EXPECT_EQ(iRunUnprivileged([&p] { return p->bSaveItems() ? 1 : 0; }), 0) << c.pszName;
        // Write permission is given back before the screen is left, because leaving saves the
        // items into this folder.
        fs::permissions(tSystem, fs::perms::owner_all, fs::perm_options::add);
        std::ifstream f(tSystem / "ROBOT.DAT", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()), sBefore)
            << c.pszName;
        // Leaving on this visit keeps the group as well.
        EXPECT_EQ(p->iOnKey(KEY_ESC), 101) << c.pszName;
        EXPECT_EQ(m_tAlarm.vConditions[1].size(), 2u) << c.pszName;
    }
    // Short by a byte: not read at all, and the group is not touched either.
    std::ofstream(m_root / "SYSTEM/ROBOT.DAT", std::ios::binary | std::ios::trunc) << std::string(13219, '\0');
    m_tAlarm.vConditions[1] = {tRobotScrCondition("c0")};
    // Built directly and not through pOpen, which expects bInitial to succeed.
    FS_Robot_Main tScreen(&m_nav);
    EXPECT_FALSE(tScreen.bInitial());
    EXPECT_EQ(m_tAlarm.vConditions[1].size(), 1u);
}

TEST_F(RobotScreen, ANewGoldConditionIsAddedToTheRobotGroup) {
    auto p = pOpen();
    // Filled before the engine is chosen, because choosing the gold engine opens the condition
    // dialog at once and adds its result to the group.
    m_tAlarm.tEdited = tRobotScrCondition("突破", "02317");
    p->vSetCursor(0, 2);
    m_iMenuAnswer = 2;  // 黃金即時
    p->iOnKey(KEY_ENTER);
    EXPECT_EQ(m_vMenus.back(), "智慧選股");
    EXPECT_EQ(m_vMenuFirst.back(), 0) << "the menu starts at the current engine";
    EXPECT_EQ(+p->rItem(0).iEngine, kRobotEngineGold);
    ASSERT_EQ(m_tAlarm.vConditions[1].size(), 1u);
    EXPECT_EQ(+p->rItem(0).iGoldIndex, 0);
    EXPECT_EQ(p->sCellText(0, 3), " 突破");
    // Cancelled: nothing changes.
    m_tAlarm.bEditAnswer = false;
    // On a gold item ENTER in column 3 opens the dialog for its condition; a cancelled dialog must
    // not append a second one.
    p->vSetCursor(0, 3);
    p->iOnKey(KEY_ENTER);
    EXPECT_EQ(m_tAlarm.vConditions[1].size(), 1u);
}

TEST_F(RobotScreen, TheScopeOfAnAdvancedItem) {
    struct T_Case {
        const char* pszName;
        std::deque<int> dqAnswers;  // the scope menu's, then the list menu's
        int iGroupChosen;
        int32_t iScope, iList;
        const char* pszText;
    };
    // Choice 3 of the scope menu opens a second menu for the list, while choice 5 goes to the
    // group chooser. Leaving either of them without a choice gives the whole market.
    const std::vector<T_Case> a = {
        {"上市櫃", {0}, -1, kFS2ScopeAll, 0, " 上市櫃"},
        {"上市", {1}, -1, kFS2ScopeListed, 0, " 上市"},
        {"上櫃", {2}, -1, kFS2ScopeOtc, 0, " 上櫃"},
        {"自選股 3", {3, 2}, -1, kFS2ScopeSelf, 2, " 自選股3 "},
        {"自選股 10", {3, 9}, -1, kFS2ScopeSelf, 9, " 自選股10"},
        {"自選股 left", {3, -1}, -1, kFS2ScopeAll, 0, " 上市櫃"},
        {"潛力股 6", {5}, 5, kFS2ScopePotential, 5, " 潛力六"},
        {"潛力股 left", {5}, -1, kFS2ScopeAll, 0, " 上市櫃"},
    };
    for (const T_Case& c : a) {
        auto p = pOpen();
        p->rItem(0).iEngine = kRobotEngineAdvanced;
        // The item starts with a scope that is neither the default nor the fallback, so the cases
        // left halfway show that the scope is reset to all and not kept.
        p->rItem(0).tSetting.iScope = kFS2ScopeOtc;
        m_dqMenuAnswers = c.dqAnswers;
        // If the screen asks for more menus than were scripted, it is answered with a cancelled
        // menu.
        m_iMenuAnswer = -1;
        m_iGroupAnswer = c.iGroupChosen;
        p->vSetCursor(0, 4);
        p->iOnKey(KEY_ENTER);
        EXPECT_EQ(+p->rItem(0).tSetting.iScope, +c.iScope) << c.pszName;
        // The list number matters only for the two scopes that select a list; for the others it is
        // not compared.
        if (c.iScope == kFS2ScopeSelf || c.iScope == kFS2ScopePotential) {
            EXPECT_EQ(+p->rItem(0).tSetting.iList, +c.iList) << c.pszName;
        }
        EXPECT_EQ(p->sCellText(0, 4), c.pszText) << c.pszName;
    }
    // A smart item has no scope to choose: its column is passed over.
    auto p = pOpen();
    m_vMenus.clear();
    p->vSetCursor(1, 4);
    p->iOnKey(KEY_ENTER);
    EXPECT_TRUE(m_vMenus.empty());
    EXPECT_EQ(p->sCellText(1, 4), " 上市櫃");
}

TEST_F(RobotScreen, TheMouseTakesCellsAndTheCommandBarsButtons) {
    auto p = pOpen();
    // The cell's bounds belong to it: the right edge of column 5 and the bottom of row 2.
    p->vOnMouse(MOUSE_LBUTTON_DOWN, p->iColumnRight(5), p->iRowBottom(2));
    EXPECT_EQ(p->iCursorRow(), 2);
    EXPECT_EQ(p->iCursorColumn(), 5);
    p->vOnMouse(MOUSE_LBUTTON_DOWN, p->iColumnLeft(10), p->iRowTop(9));
    EXPECT_EQ(p->iCursorRow(), 9);
    EXPECT_EQ(p->iCursorColumn(), 10) << "the mouse reaches column 10";
    // A double click on a button is its key; one click only shows the hint.
    const int y = (p->rBar().y0 + p->rBar().y1) / 2;
    p->vOnMouse(MOUSE_LBUTTON_DOWN, p->iButtonLeft(4), y);
    T_InputEvent ev;
    // 0 means that no event is waiting: the single click has not queued a key.
    EXPECT_EQ(iReadInputEvent(ev), 0);
    struct T_Case {
        int iButton;
        int iKey;
    };
    for (const T_Case& c : {T_Case{0, KEY_CTRL | 'R'}, T_Case{3, KEY_CTRL | '1'}, T_Case{4, KEY_DEL}, T_Case{7, KEY_ESC}}) {
        // The double click does not run the command itself but places the button's key in the
        // input queue, where the ordinary key handling would pick it up. The right edge of the
        // button is used because it still belongs to the button.
        p->vOnMouse(MOUSE_LBUTTON_DBLCLK, p->iButtonRight(c.iButton), y);
        ASSERT_NE(iReadInputEvent(ev), 0) << c.iButton;
        EXPECT_EQ(+ev.wCode, +c.iKey) << c.iButton;
    }
}

TEST_F(RobotScreen, MovesExchangeWholeRecordsAndTheCursorFollows) {
    auto p = pOpen();
    // Condition 11 marks the item, so it can be followed through the exchange and back.
    p->rItem(1).iCondition = 11;
    p->vSetCursor(1, 3);
    p->iOnKey(KEY_SHIFT | KEY_DOWN);
    EXPECT_EQ(p->iCursorRow(), 2);
    EXPECT_EQ(+p->rItem(2).iCondition, 11);
    EXPECT_EQ(+p->rItem(2).iGroup, 1) << "the group goes with the item";
    EXPECT_EQ(+p->rItem(1).iGroup, 2);
    p->iOnKey(KEY_SHIFT | KEY_UP);
    EXPECT_EQ(p->iCursorRow(), 1);
    EXPECT_EQ(+p->rItem(1).iCondition, 11);
    // At the last and the first row there is no neighbour to exchange with; the move does nothing
    // and does not wrap around.
    p->vSetCursor(9, 3);
    p->iOnKey(KEY_SHIFT | KEY_DOWN);
    EXPECT_EQ(p->iCursorRow(), 9);
    p->vSetCursor(0, 3);
    p->iOnKey(KEY_SHIFT | KEY_UP);
    EXPECT_EQ(p->iCursorRow(), 0);
    EXPECT_EQ(+p->rItem(0).iGroup, 0);
}

// The program's robot group over an alarm-manager session: ALARM.SET of the
// data root read, the conditions no gold item names removed (the items
// renumbered) and the settings written back when the screen is left.
class C_RobotScrAlarmKernel : public N_Alarm::I_AlarmManagerKernel {
public:
    // The kernel offers only what the session needs to read and write its settings: the session
    // calls do nothing, and saving or loading of condition states is reported as failed.
    void vEnterSession() override {}
    void vLeaveSession() override {}
    // The same relative root as in the paths used to write and read ALARM.SET below, so the
    // session and the test work on one file.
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
    void vTestCondition(const std::string&, const N_Alarm::T_AlarmCondition&, C_DataSetTableBody&) override {}
    void vQueryMessages(const C_DataSetTableBody&, C_DataSetTableBody&) override {}
};

TEST_F(RobotScreen, TheProgramsRobotGroupIsKeptInStepWithTheGoldItemsInAlarmSet) {
    // The conditions differ only in their ID and argument, so these two tell which of them has
    // survived.
    auto tCondition = [](const char* pszID, int iArgument) {
        N_Alarm::T_AlarmCondition c;
        c.DecFile = N_Alarm::kszDefaultConditionFile;
        c.DecCondID = "成交價高於";
        c.Text = "成交價高於";
        c.AlarmConditionID = pszID;
        c.Argument = {double(iArgument)};
        c.StockID = {"02330"};
        return c;
    };
    N_Alarm::T_AlarmGroupList v(2);
    v[0].Index = "G0";
    v[0].Type = N_Alarm::kaszGroupTypes[0];
    v[0].Name = "黃金股設定";
    v[0].Conditions = {tCondition("A0", 10)};
    v[1].Index = "G1";
    v[1].Type = N_Alarm::kaszGroupTypes[4];
    v[1].Name = "機器人黃金即時";
    // Written as off, so the 1 read back at the end can only come from the screen.
    v[1].Switch = 0;
    v[1].Conditions = {tCondition("B0", 20), tCondition("B1", 30), tCondition("B2", 40)};
    std::filesystem::create_directories(m_root / "UserAlam");
    ASSERT_TRUE(N_Alarm::bWriteAlarmSettingFile(".\\UserAlam\\ALARM.SET", 2000, v));
    T_RobotItems a;
    for (T_RobotItem& t : a) t.vInit();
    a[0].vMakeNew();
    a[0].iEngine = kRobotEngineGold;
    a[0].iGroup = 0;
    // The item names B2, the third condition of the robot group; B0 and B1 are named by no item
    // and have to go.
    a[0].iGoldIndex = 2;
    ASSERT_TRUE(bWriteRobotItems(a, 0));
    // Declared before the screen so that it is destroyed after it. The factory keeps a reference
    // to it and is dropped in TearDown.
    C_RobotScrAlarmKernel tKernel;
    vSetRobotAlarmGroupFactory([&tKernel] { return pNewRobotSessionAlarmGroup(&tKernel); });
    auto p = pOpen();
    EXPECT_EQ(p->iRobotGroup(), 1);
    EXPECT_EQ(+p->rItem(0).iGoldIndex, 0) << "the two conditions before it are gone";
    ASSERT_EQ(p->vConditions().size(), 1u);
    // Argument 40 belongs to B2, so it is the right condition that stayed and not merely the right
    // number of them.
    EXPECT_EQ(p->vConditions()[0].m_vArguments, std::vector<double>{40});
    EXPECT_EQ(p->sCellText(0, 3), " 成交價高於");
    EXPECT_EQ(p->sCellText(0, 4), " 2330");
    EXPECT_EQ(p->iOnKey(KEY_ESC), 101);
    int32_t iTimer = 0;
    N_Alarm::T_AlarmGroupList vRead;
    // Read from disk after ESC, which writes the alarm settings as well as the items; the new
    // index 0 in ROBOT.DAT only fits if both files were saved.
    ASSERT_TRUE(N_Alarm::bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, vRead));
    ASSERT_EQ(vRead.size(), 2u);
    EXPECT_EQ(vRead[0].Conditions.size(), 1u) << "another group is left alone";
    ASSERT_EQ(vRead[1].Conditions.size(), 1u);
    EXPECT_EQ(vRead[1].Conditions[0].AlarmConditionID, "B2");
    EXPECT_EQ(vRead[1].Switch, 1) << "the robot group is switched on";
    T_RobotItems aRead;
    ASSERT_TRUE(bReadRobotItems(aRead, 0));
    EXPECT_EQ(+aRead[0].iGoldIndex, 0);
}

}  // namespace
