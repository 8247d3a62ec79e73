/*
 * Runs the alarm manager and the parts around it against a scripted clock, a recording kernel and
 * a fake strategy loader, and then looks at the files that end up on disk. A test opens a session,
 * edits the manager through it with s->, and saves through the session with s. calls; the kernel's
 * event list, the list of computed commodities and the contents of UserAlam show what the save
 * did. The setting file and the state files are real, so a later session or a direct read can
 * confirm what was stored. The last tests feed old threshold tables through the importer and
 * through the kernel start, which use the same session and save path.
 */
#include "alarm/AlarmManager.h"

#include "alarm/AlarmSettingFile.h"
#include "foundation/WholeFile.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace N_Alarm;
namespace fs = std::filesystem;

constexpr int64_t kllManagerDay = 1798502400;  // 2026-12-29 00:00:00 UTC

// Records what a session asks of the kernel; state files go to the disk so
// that the re-organisation's writes and deletions can be seen.
class C_RecordingKernel : public I_AlarmManagerKernel {
public:
    void vEnterSession() override { vEvent("enter"); }
    void vLeaveSession() override { vEvent("leave"); }
    std::string sGetRootFolder(const std::string&) override { return ".\\"; }
    bool bRestart() override {
        // Reads ALARM.SET at the moment of the restart, so m_bSetOnRestart tells whether the
        // setting file was already complete on disk by then. A save that restarted the kernel
        // before writing the file would leave it false.
        int32_t iTimer = 0;
        T_AlarmGroupList v;
        m_bSetOnRestart = bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, v);
        vEvent("restart");
        return m_bRestartResult;
    }
    bool bGetMessageTimer(int32_t& i) override {
        // Without a core the kernel refuses and leaves i untouched, so the manager has to fall
        // back on the timer it holds itself.
        if (!m_bCore) return false;
        i = m_iTimer;
        return true;
    }
    void vSetMessageTimer(int32_t i) override { m_iTimer = i; }
    bool bSaveState(const std::string& sFolder, const std::string& sIndex, const std::string& sID,
                    const std::string& sRuntime, const T_ConditionStates& m) override {
        // The event is recorded before the file is written, so it shows that a save was asked for
        // even if the write then fails. The ID in it is the condition's AlarmConditionID, which is
        // also the name of the state file.
        vEvent("save " + sID);
        return bSaveConditionState(sFolder, sIndex, sID, sRuntime, m);
    }
    bool bLoadState(const std::string& sFolder, const std::string& sIndex, const std::string& sID, std::string& sRuntime,
                    T_ConditionStates& m) override {
        vEvent("load " + sID);
        return bLoadConditionState(sFolder, sIndex, sID, sRuntime, m);
    }
    void vTestCondition(const std::string&, const T_AlarmCondition&, C_DataSetTableBody&) override {}
    void vQueryMessages(const C_DataSetTableBody& rQuery, C_DataSetTableBody&) override {
        // Keeps the rows of the latest query only. The text column is looked up by its heading, so
        // the order of the columns in the query table does not matter to the tests.
        m_vQueryStocks.clear();
        const int iColumn = rQuery.iFindColumn("股票");
        for (int r = 0; r < rQuery.iRowCount(); ++r) m_vQueryStocks.push_back(*rQuery.pText(iColumn, r));
    }
    void vEvent(const std::string& s) { m_vEvents.push_back(s); }

    std::vector<std::string> m_vEvents;
    std::vector<std::string> m_vQueryStocks;
    bool m_bCore = true;
    bool m_bRestartResult = true;
    // Holds the result of the latest restart only; a later restart overwrites it.
    bool m_bSetOnRestart = false;
    int32_t m_iTimer = 2000;
};

// A strategy loads when its file is "good.DEC"; a commodity "bad" cannot run.
class C_FakeRuntime : public I_AlarmRallyRuntime {
public:
    // Keeps a reference to the list of the C_FakeStrategies that made it, so that object must
    // outlive its runtimes.
    C_FakeRuntime(std::string s, std::vector<std::string>& v) : m_s(std::move(s)), m_rComputed(v) {}
    std::string sRuntimeArchive() const override { return m_s; }
    bool bComputeStock(const std::string& sKey, std::string& sState) override {
        // Fails before anything is recorded, so "bad" shows up neither among the computed
        // commodities nor with a new state.
        if (sKey == "bad") return false;
        m_rComputed.push_back(sKey);
        sState = "state " + sKey;
        return true;
    }
    std::string m_s;
    std::vector<std::string>& m_rComputed;
};

class C_FakeStrategies : public I_AlarmRallyStrategies {
public:
    std::unique_ptr<I_AlarmRallyRuntime> pLoad(const T_AlarmCondition& c) override {
        if (c.DecFile != "good.DEC") return nullptr;
        return std::make_unique<C_FakeRuntime>("runtime " + c.DecCondID, m_vComputed);
    }
    // Both ways of getting a runtime record into the same m_vComputed, so a test sees which
    // commodities were computed, and in what order, whichever way the manager took.
    std::unique_ptr<I_AlarmRallyRuntime> pFromArchive(const std::string& s) override {
        return std::make_unique<C_FakeRuntime>(s, m_vComputed);
    }
    std::vector<std::string> m_vComputed;
};

// Builds a condition that C_FakeStrategies agrees to load. Callers pass a different uNumber for
// each condition of a group, because the identifier made from it names the state file and equal
// ones would share it.
T_AlarmCondition tStrategy(uint32_t uNumber, std::vector<std::string> vKeys, std::vector<double> vArgs = {1}) {
    T_AlarmCondition c;
    c.DecFile = "good.DEC";
    c.DecCondID = "cross";
    c.Text = "均線交叉";
    c.AlarmConditionID = sAlarmIdentifier(uNumber, 3600);
    c.Argument = std::move(vArgs);
    // Going through a set sorts the keys and drops duplicates, which is why the tests can expect
    // commodities to be computed in the order a, b, c.
    c.KeyID = T_TextSet(vKeys.begin(), vKeys.end());
    // The three stamps start out equal at 100, so a test that sets one of them to another value
    // makes exactly that one differ from the stored condition.
    c.ModifyTime = {100, 100, 100};
    return c;
}

// Builds a condition from the default condition file, without any KeyID, so there is no commodity
// for a strategy to compute.
T_AlarmCondition tBuiltIn(uint32_t uNumber) {
    T_AlarmCondition c;
    c.DecFile = kszDefaultConditionFile;
    c.DecCondID = "成交價高於";
    c.Text = "成交價高於";
    c.AlarmConditionID = sAlarmIdentifier(uNumber, 3600);
    c.Argument = {50};
    return c;
}

T_AlarmGroup tGroup(uint32_t uNumber, std::string sName, std::vector<T_AlarmCondition> v) {
    T_AlarmGroup g;
    // The Index doubles as the name of the group's folder under UserAlam, so two groups of one
    // test need different numbers.
    g.Index = sAlarmIdentifier(uNumber, 7200);
    g.Type = kaszGroupTypes[0];
    g.Name = std::move(sName);
    g.Conditions = std::move(v);
    return g;
}

// The tests write their paths with backslashes, as the manager does. Outside Windows a backslash
// is an ordinary character of a file name, so such a path has to pass through here before
// std::filesystem or a stream gets it.
std::string sNative(const std::string& s) { return N_Platform::sNativePath(s); }

std::string sFileText(const std::string& sWin) {
    // Binary mode keeps "\r\n" and zero bytes as they are, which the byte-for-byte comparisons
    // need. A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream f(sNative(sWin), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class AlarmManager : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an interrupted earlier run may have left. The folder is relative to the
        // working directory and shared by the tests, so two of them running at once in the same
        // directory would delete each other's files.
        fs::remove_all(sNative("UserAlam"));
        N_Platform::vSetClock(&m_clock);
        // 09:05:07 is second 9 * 3600 + 5 * 60 + 7 = 32707 of the day, the number the group index
        // test expects to find in its identifiers.
        vAt(9, 5, 7);
        // Replaces the pause of the state file code by one that does nothing; TearDown takes it
        // out again.
        vSetConditionStatePause([] {});
    }
    void TearDown() override {
        vSetConditionStatePause(nullptr);
        // The flag can still point at a local variable of the test that has just ended, so it must
        // be cleared before another test runs. The clock below is a member of the fixture and has
        // to be unset for the same reason.
        vSetAlarmConversionFlag(nullptr);
        N_Platform::vSetClock(nullptr);
        fs::remove_all(sNative("UserAlam"));
    }
    // The base is midnight UTC, so the offset added here is also the second of the day that the
    // manager writes into its stamps and identifiers.
    void vAt(int h, int m, int s) { m_clock.m_llUnix = kllManagerDay + h * 3600 + m * 60 + s; }
    // Writes the stored settings and the state files a previous save left.
    void vStore(const T_AlarmGroupList& v) {
        fs::create_directories(sNative("UserAlam"));
        // ASSERT_TRUE returns from the function it stands in, so vStore has to be void, and a
        // failure here ends the helper but not the test that called it.
        ASSERT_TRUE(bWriteAlarmSettingFile(".\\UserAlam\\ALARM.SET", 2000, v));
        for (const T_AlarmGroup& g : v)
            for (const T_AlarmCondition& c : g.Conditions)
                if (iConditionCategory(c) == 0) {
                    // Each KeyID gets the text "state " plus the key, the same form C_FakeRuntime
                    // produces, so a stored state and a recomputed one cannot be told apart by
                    // content. Tests look at m_vComputed to see which commodities were computed
                    // again. Conditions of other categories get no file.
                    T_ConditionStates m;
                    for (const std::string& k : c.KeyID) m[k] = "state " + k;
                    ASSERT_TRUE(bSaveConditionState(".\\UserAlam\\", g.Index, c.AlarmConditionID, "rt", m));
                }
    }
    bool bStateExists(const T_AlarmGroup& g, const T_AlarmCondition& c) {
        // A state file lies at UserAlam\<Index>\<AlarmConditionID>. Only the two identifiers
        // matter, so a test can pass the group as it was before the edit and still find, or miss,
        // the file of the edited one.
        return fs::exists(sNative(".\\UserAlam\\" + g.Index + "\\" + c.AlarmConditionID));
    }
    T_ConditionStates mStates(const T_AlarmGroup& g, const T_AlarmCondition& c) {
        std::string s;
        T_ConditionStates m;
        // The result of the load is dropped; callers judge by the size of the map or by the keys
        // in it.
        bLoadConditionState(".\\UserAlam\\", g.Index, c.AlarmConditionID, s, m);
        return m;
    }
    // The log's name comes from the current test clock, so moving the clock across a log day
    // between the save and this call would look for another file.
    std::string sRallyLog() { return sFileText(".\\UserAlam\\Log\\Rally\\" + sRallyLogDate(m_clock.m_llUnix)); }
    // Loads the stored file, lets the caller edit, saves in full sequence.
    bool bEditAndSave(const std::function<void(C_AlarmManager&)>& fn) {
        T_AlarmManagerSession s(&m_kernel, &m_strategies);
        // The result is ignored on purpose: a test may start without any ALARM.SET, in which case
        // the load fails and the edit begins with an empty list.
        s->bAlarmManLoadSettings();
        fn(s.rManager());
        // The session closes when this function returns, so the caller already finds the session's
        // "leave" among the kernel's events.
        return s.bSaveSequence();
    }

    N_Platform::C_ManualClock m_clock;
    // The sessions hold pointers to the kernel and the strategies. They are locals of the test
    // bodies and the helper, so they are gone before these members are destroyed.
    C_RecordingKernel m_kernel;
    C_FakeStrategies m_strategies;
};

// ---- sessions

TEST_F(AlarmManager, GroupTypesByTextAndRefusedTypes) {
    T_AlarmManagerSession s(nullptr, &m_strategies);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(s->iAlarmManAddGroup("g", i), i);
        EXPECT_EQ(s->iAlarmManGroupType(static_cast<uint32_t>(i)), i);
    }
    // Types 0 to 4 are accepted. A refused type or a null name returns -1 and adds nothing, so the
    // count below is still 5.
    EXPECT_EQ(s->iAlarmManAddGroup("g", 5), -1);
    EXPECT_EQ(s->iAlarmManAddGroup("g", -1), -1);
    EXPECT_EQ(s->iAlarmManAddGroup(nullptr, 0), -1);
    EXPECT_EQ(s->iAlarmManGroupCount(), 5);
    // The type is stored as text and turned back into a number by comparing. A text that matches
    // no known type gives 6, and so does a position without a group.
    s->vGroupsForEdit()[1].Type = "別的群組";
    EXPECT_EQ(s->iAlarmManGroupType(1), 6);
    EXPECT_EQ(s->iAlarmManGroupType(99), 6);
}

TEST_F(AlarmManager, GroupIndexIsPositionAndSecondsAndNeverRepeats) {
    T_AlarmManagerSession s(nullptr, &m_strategies);
    // Eleven groups in the same second, at positions 0 to 10. The last one gets "00A" for position
    // 10 in three hexadecimal digits, followed by the second of the day, 32707.
    for (int i = 0; i < 11; ++i) s->iAlarmManAddGroup("g", 0);
    EXPECT_EQ(s->sAlarmManGroupIndex(10), "00A32707");
    // Position 10 is free again and taken in the same second: a new Index.
    s->bAlarmManRemoveGroup(0);
    // After the removal the old group 10 sits at position 9 but keeps its Index. The new group
    // lands on position 10 in the same second and would get "00A32707" again, so its seconds part
    // moves on to 32708. Without that step two groups would share one state folder.
    ASSERT_EQ(s->iAlarmManAddGroup("h", 0), 10);
    EXPECT_EQ(s->sAlarmManGroupIndex(9), "00A32707");
    EXPECT_EQ(s->sAlarmManGroupIndex(10), "00A32708");
}

TEST_F(AlarmManager, SwapReplacesAPositionPastTheEndByTheLast) {
    T_AlarmManagerSession s(nullptr, &m_strategies);
    for (const char* p : {"a", "b", "c"}) s->iAlarmManAddGroup(p, 0);
    // With three groups, 99 stands for the last position, 2, so a and c change places and b stays.
    s->vAlarmManSwapGroups(0, 99);
    EXPECT_EQ(s->sAlarmManGroupName(0), "c");
    EXPECT_EQ(s->sAlarmManGroupName(1), "b");
    EXPECT_EQ(s->sAlarmManGroupName(2), "a");
    s->vAlarmManSwapGroups(7, 99);  // both the last: nothing
    EXPECT_EQ(s->sAlarmManGroupName(2), "a");
}

TEST_F(AlarmManager, ConditionSwapExchangesOnlyTwoExistingConditions) {
    struct T_Case {
        uint32_t uGroup, a, b;
        const char* pszOrder;  // the DecCondIDs of group 0 afterwards
    };
    // Unlike the swap of groups, a position past the end is not replaced by the last one: {0, 3}
    // and {99, 0} leave "abc" as it was, and so does a group that does not exist. {0, 2, 1}
    // exchanges b and c and gives "acb".
    const T_Case aCases[] = {{0, 0, 2, "cba"}, {0, 2, 1, "acb"}, {0, 1, 1, "abc"},
                             {0, 0, 3, "abc"}, {0, 99, 0, "abc"}, {1, 0, 1, "abc"}};
    for (const T_Case& c : aCases) {
        T_AlarmManagerSession s(nullptr, &m_strategies);
        s->iAlarmManAddGroup("g", 0);
        auto& v = s->vGroupsForEdit()[0].Conditions;
        for (const char* p : {"a", "b", "c"}) {
            v.emplace_back();
            v.back().DecCondID = p;
        }
        s->vAlarmManSwapConditions(c.uGroup, c.a, c.b);
        std::string sOrder;
        for (int i = 0; i < s->iAlarmManConditionCount(0); ++i) sOrder += s->sAlarmManDecCondID(0, static_cast<uint32_t>(i));
        EXPECT_EQ(sOrder, c.pszOrder) << c.uGroup << " " << c.a << " " << c.b;
    }
}

TEST_F(AlarmManager, RemovingByNameRemovesEveryMatchInOrder) {
    T_AlarmManagerSession s(nullptr, &m_strategies);
    s->iAlarmManAddGroup("g", 0);
    auto& v = s->vGroupsForEdit()[0].Conditions;
    // The two matches stand next to each other on purpose. A loop that erases one and then steps
    // forward would skip the second.
    for (const char* p : {"keep0", "drop", "drop", "keep3"}) {
        v.emplace_back();
        v.back().DecCondID = p;
    }
    s->vAlarmManRemoveConditionsByName(0, "drop");
    ASSERT_EQ(s->iAlarmManConditionCount(0), 2);
    EXPECT_EQ(s->sAlarmManDecCondID(0, 0), "keep0");
    EXPECT_EQ(s->sAlarmManDecCondID(0, 1), "keep3");
}

TEST_F(AlarmManager, SwitchAndPeriodReadBackWhatWasSetAndNothingPastTheConditions) {
    T_AlarmManagerSession s(nullptr, &m_strategies);
    s->iAlarmManAddGroup("g", 0);
    // Two default conditions. Number 0 is never set and shows the defaults, switched on with
    // period type 1 and count 1; number 1 takes the values set below.
    s->vGroupsForEdit()[0].Conditions.resize(2);
    s->vAlarmManSetSwitch(0, 1, false);
    s->vAlarmManSetPeriod(0, 1, 3, 20);
    struct T_Case {
        uint32_t uGroup, uCondition;
        bool bSwitch;
        int32_t iType, iCount;
    };
    const T_Case aCases[] = {{0, 0, true, 1, 1}, {0, 1, false, 3, 20}, {0, 2, false, -7, -7}, {1, 0, false, -7, -7}};
    for (const T_Case& c : aCases) {
        EXPECT_EQ(s->bAlarmManSwitch(c.uGroup, c.uCondition), c.bSwitch) << c.uGroup << "/" << c.uCondition;
        // -7 is a value the test never sets, so finding it afterwards proves that the getter left
        // its outputs alone for a position without a condition. The switch has no such mark and
        // reads false there.
        int32_t iType = -7, iCount = -7;
        s->vAlarmManGetPeriod(c.uGroup, c.uCondition, iType, iCount);
        EXPECT_EQ(iType, c.iType) << c.uGroup << "/" << c.uCondition;
        EXPECT_EQ(iCount, c.iCount);
    }
}

TEST_F(AlarmManager, StampsOnlyRealChangesOfArgumentsButEveryMessage) {
    T_AlarmManagerSession s(nullptr, &m_strategies);
    s->iAlarmManAddGroup("g", 0);
    ASSERT_EQ(s->iAlarmManAddCondition(0, "", "成交價高於"), 0);
    s->vAlarmManSetConditionArgs(0, 0, {50});
    s->vAlarmManSetAlarmMsg(0, 0, "msg");
    // A copy, not a reference: the setters below change the condition in place, and the old stamps
    // must survive for the comparison.
    const T_ModifyTime tBefore = s->vGroups()[0].Conditions[0].ModifyTime;
    vAt(9, 6, 0);
    // The same argument again is no change, so the Condition stamp stays. The same message again
    // does stamp: Action becomes 9 * 3600 + 6 * 60 = 32760. Only the step from 50 to 51 further
    // down moves Condition to 32760.
    s->vAlarmManSetConditionArgs(0, 0, {50});
    s->vAlarmManSetAlarmMsg(0, 0, "msg");
    const T_ModifyTime tAfter = s->vGroups()[0].Conditions[0].ModifyTime;
    EXPECT_EQ(tAfter.Condition, tBefore.Condition);
    EXPECT_EQ(tAfter.Action, 9 * 3600 + 6 * 60);
    s->vAlarmManSetConditionArgs(0, 0, {51});
    EXPECT_EQ(s->vGroups()[0].Conditions[0].ModifyTime.Condition, 9 * 3600 + 6 * 60);
}

// The mode, the text and the switch stamp nothing; the message stamps Action.
TEST_F(AlarmManager, TheAlarmModeStampsNothing) {
    T_AlarmManagerSession s(nullptr, &m_strategies);
    s->iAlarmManAddGroup("g", 0);
    ASSERT_EQ(s->iAlarmManAddCondition(0, "", "成交價高於"), 0);
    const T_ModifyTime tBefore = s->vGroups()[0].Conditions[0].ModifyTime;
    // The clock moves well away from the time of the add. A stamp set by one of the calls below
    // would read 36420 and show up as a difference.
    vAt(10, 7, 0);
    s->vAlarmManSetAlarmMode(0, 0, "連續警示");
    // The last mode set wins, so ActionMode ends at 0 although the call before had chosen the
    // repeating mode.
    s->vAlarmManSetAlarmMode(0, 0, "只警示一次");
    s->vAlarmManSetText(0, 0, "新的文字");
    s->vAlarmManSetSwitch(0, 0, false);
    const T_ModifyTime tAfter = s->vGroups()[0].Conditions[0].ModifyTime;
    EXPECT_EQ(tAfter.Action, tBefore.Action);
    EXPECT_EQ(tAfter.Condition, tBefore.Condition);
    EXPECT_EQ(tAfter.StockID, tBefore.StockID);
    EXPECT_EQ(s->vGroups()[0].Conditions[0].ActionMode, 0);
}

// Authority: added to, never emptied by an add, read in set order, and
// written to ALARM.SET and read back by the session's own save and load.
TEST_F(AlarmManager, AuthorityIsAddedToReadBackAndSaved) {
    std::vector<std::string> v{"kept"};
    {
        T_AlarmManagerSession s(nullptr, &m_strategies);
        // Without a kernel the manager's folder defaults to "..\UserAlam\", which lies outside the
        // folder the fixture clears, so the test sets its own before it saves.
        s->vAlarmManSetFolder(".\\UserAlam\\");
        s->iAlarmManAddGroup("g", 0);
        ASSERT_EQ(s->iAlarmManAddCondition(0, "", "成交價高於"), 0);
        s->vAlarmManAddAuthority(0, 0, {"S2", "A1"});
        // A1 is added a second time and stays single. The result A1, B3, S2 is the order of the
        // set, not the order of the calls.
        s->vAlarmManAddAuthority(0, 0, {"B3", "A1"});
        s->vAlarmManAddAuthority(0, 1, {"Z9"});   // no such condition
        s->vAlarmManAddAuthority(1, 0, {"Z9"});
        s->vAlarmManGetAuthority(0, 1, v);
        EXPECT_EQ(v, std::vector<std::string>{"kept"}) << "a bad position leaves the list alone";
        // A valid position replaces the caller's list instead of appending to it: "kept" is gone
        // here, and "old" is gone after the reload below.
        s->vAlarmManGetAuthority(0, 0, v);
        EXPECT_EQ(v, (std::vector<std::string>{"A1", "B3", "S2"}));
        ASSERT_TRUE(s.bSaveSequence());
    }
    T_AlarmManagerSession s(nullptr, &m_strategies);
    s->vAlarmManSetFolder(".\\UserAlam\\");
    ASSERT_TRUE(s->bAlarmManLoadSettings());
    v = {"old"};
    s->vAlarmManGetAuthority(0, 0, v);
    EXPECT_EQ(v, (std::vector<std::string>{"A1", "B3", "S2"}));
}

TEST_F(AlarmManager, AlarmModeTexts) {
    T_AlarmManagerSession s(nullptr, &m_strategies);
    s->iAlarmManAddGroup("g", 0);
    s->iAlarmManAddCondition(0, "", "成交價高於");
    s->vAlarmManSetAlarmMode(0, 0, "連續警示");
    EXPECT_EQ(s->sAlarmManAlarmModeText(0, 0), "連續警示");
    s->vAlarmManSetAlarmMode(0, 0, "每次");
    // Before the call the mode was 1, and after a text that sAlarmManAlarmModeText is not seen to
    // return here it still reads 1.
    EXPECT_EQ(s->vGroups()[0].Conditions[0].ActionMode, 1);
    // Writes a mode past the manager's own setter to see that a number without a text reads back
    // as an empty one, and that the setter can then bring the condition back to a known mode.
    s->vGroupsForEdit()[0].Conditions[0].ActionMode = 2;
    EXPECT_EQ(s->sAlarmManAlarmModeText(0, 0), "");
    s->vAlarmManSetAlarmMode(0, 0, "只警示一次");
    EXPECT_EQ(s->sAlarmManAlarmModeText(0, 0), "只警示一次");
}

TEST_F(AlarmManager, AddConditionRefusals) {
    T_AlarmManagerSession s(nullptr, &m_strategies);
    s->iAlarmManAddGroup("g", 0);
    struct Row {
        uint32_t uGroup;
        const char* pszFile;
        const char* pszName;
        int iExpected;
    };
    // The rows share one session, so their order matters. An accepted row returns the new
    // condition's position, and refused rows use none up: the trend line gets 1 although two
    // refusals lie between it and position 0.
    for (const Row& r : {Row{0, "", "成交價高於", 0}, Row{0, "", "價格很好", -1}, Row{0, "", nullptr, -1},
                         Row{1, "", "成交價高於", -1}, Row{0, "趨勢線", "2330 日線", 1},
                         Row{0, "沒有這個檔.DEC", "cross", -1}}) {
        EXPECT_EQ(s->iAlarmManAddCondition(r.uGroup, r.pszFile, r.pszName), r.iExpected)
            << (r.pszName ? r.pszName : "(null)");
    }
    EXPECT_EQ(s->iAlarmManConditionCount(0), 2);
    EXPECT_EQ(s->sAlarmManDecFile(0, 0), kszDefaultConditionFile);
}

TEST_F(AlarmManager, SaveWithoutAKernelWritesTheFile) {
    T_AlarmManagerSession s(nullptr, &m_strategies);
    EXPECT_EQ(s->sAlarmManFolder(), "..\\UserAlam\\");
    s->vAlarmManSetFolder(".\\UserAlam\\");
    s->iAlarmManAddGroup("g", 2);
    // The folder does not exist at this point, since SetUp removed it, so the save has to create
    // it as well as the file.
    ASSERT_TRUE(s.bSaveSequence());
    int32_t iTimer = 0;
    T_AlarmGroupList v;
    ASSERT_TRUE(bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, v));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Type, "基本群組");
}

TEST_F(AlarmManager, ALoadAndASaveKeepEveryConditionOfTheFile) {
    // The fixture holds a condition without ModifyTime and one in a OneGroup without Group.
    fs::create_directories(sNative("UserAlam"));
    fs::copy_file(std::string(TQ_TEST_DATA_DIR) + "/ALARM.SET", sNative(".\\UserAlam\\ALARM.SET"));
    // The second round loads what the first one wrote. It would show a condition that is lost only
    // on a rewrite, or an unread one that is added again with each save.
    for (int iSave = 0; iSave < 2; ++iSave) {
        ASSERT_TRUE(bEditAndSave([](C_AlarmManager& m) { m.vAlarmManSetGroupName(0, "改名"); })) << iSave;
        int32_t iTimer = 0;
        T_AlarmGroupList v, vUnread;
        // The fourth argument collects what the file holds but could not be placed in the list. A
        // save has to carry it along, so it must still be there, exactly once, after each round.
        ASSERT_TRUE(bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, v, &vUnread));
        ASSERT_EQ(v.size(), 5u);
        EXPECT_EQ(v[0].Name, "改名");
        ASSERT_EQ(v[0].Conditions.size(), 2u) << iSave;
        EXPECT_EQ(v[0].Conditions[1].DecCondID, "總量大於");
        EXPECT_EQ(v[0].Conditions[1].StockID, (T_TextSet{"01101"}));
        ASSERT_EQ(vUnread.size(), 1u) << "kept once, save after save";
        ASSERT_EQ(vUnread[0].Conditions.size(), 1u);
        EXPECT_EQ(vUnread[0].Conditions[0].Text, "lost");
    }
}

TEST_F(AlarmManager, ADamagedFileIsKeptAsideAndNeverSavedOverWithAnEmptyList) {
    std::ifstream in(std::string(TQ_TEST_DATA_DIR) + "/ALARM.SET", std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string sFixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the index arithmetic below. With more than 100 bytes, half the size plus 7 is still
    // inside the string.
    ASSERT_GT(sFixture.size(), 100u);
    std::string sFlipped = sFixture;
    // XOR with a value other than zero changes the byte whatever it was, so both positions are
    // sure to differ from the fixture.
    sFlipped[sFlipped.size() / 2] ^= 0x21;
    sFlipped[sFlipped.size() / 2 + 7] ^= 0x42;
    const struct {
        const char* pszWhat;
        std::string sBytes;
    } aCases[] = {{"two bytes flipped", sFlipped}, {"cut in half", sFixture.substr(0, sFixture.size() / 2)}, {"empty", ""}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        fs::remove_all(sNative("UserAlam"));
        fs::create_directories(sNative("UserAlam"));
        // The stream is a temporary and closes at the end of the statement, so the bytes are on
        // disk before the session below opens the file.
        std::ofstream(sNative(".\\UserAlam\\ALARM.SET"), std::ios::binary) << c.sBytes;
        {
            T_AlarmManagerSession s(&m_kernel, &m_strategies);
            EXPECT_FALSE(s->bAlarmManLoadSettings());
            EXPECT_TRUE(s->bAlarmManDamaged());
            EXPECT_EQ(s->sAlarmManDamagedCopy(), ".\\UserAlam\\ALARM.SET.bad");
            EXPECT_EQ(sFileText(".\\UserAlam\\ALARM.SET.bad"), c.sBytes) << "kept byte for byte";
            EXPECT_EQ(s->iAlarmManGroupCount(), 0);
            // Leaving saves nothing over it: the list read is empty.
            EXPECT_FALSE(s.bSaveSequence());
            EXPECT_EQ(sFileText(".\\UserAlam\\ALARM.SET"), c.sBytes);
        }
        {
            // What the user then adds is saved; the copy stays as it was.
            T_AlarmManagerSession s(&m_kernel, &m_strategies);
            // The damaged file is still in place and is loaded a second time. Its bytes equal
            // those of the .bad file, so no second copy is made. With a group added the list is no
            // longer empty, and the save may now replace ALARM.SET.
            s->bAlarmManLoadSettings();
            s->iAlarmManAddGroup("新群組", 0);
            EXPECT_TRUE(s.bSaveSequence());
            EXPECT_EQ(sFileText(".\\UserAlam\\ALARM.SET.bad"), c.sBytes);
            EXPECT_FALSE(fs::exists(sNative(".\\UserAlam\\ALARM.SET.bad2"))) << "the same damage, the same copy";
        }
        T_AlarmManagerSession s(&m_kernel, &m_strategies);
        EXPECT_TRUE(s->bAlarmManLoadSettings());
        EXPECT_FALSE(s->bAlarmManDamaged());
        ASSERT_EQ(s->iAlarmManGroupCount(), 1);
        EXPECT_EQ(s->sAlarmManGroupName(0), "新群組");
    }
}

// Bytes after the set: what the file holds reads, but a save would drop the
// bytes unseen. The file is kept aside as ALARM.SET.bad, its groups are the
// manager's, and a save writes them whole.
TEST_F(AlarmManager, AFileWithBytesAppendedIsKeptAsideAndItsGroupsKept) {
    std::ifstream in(std::string(TQ_TEST_DATA_DIR) + "/ALARM.SET", std::ios::binary);
    const std::string sFixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The explicit length 7 keeps the zero byte at the end of the first tail, which a plain
    // literal would lose. The third tail is a whole second set; the count of 5 below shows that
    // its groups are not read in as well.
    for (const std::string& sTail : {std::string("\x01\x02junk\0", 7), std::string(3, '\0'), sFixture}) {
        SCOPED_TRACE(sTail.size());
        fs::remove_all(sNative("UserAlam"));
        fs::create_directories(sNative("UserAlam"));
        const std::string sDamaged = sFixture + sTail;
        std::ofstream(sNative(".\\UserAlam\\ALARM.SET"), std::ios::binary) << sDamaged;
        {
            T_AlarmManagerSession s(&m_kernel, &m_strategies);
            s->bAlarmManLoadSettings();
            EXPECT_TRUE(s->bAlarmManDamaged());
            EXPECT_EQ(s->sAlarmManDamagedCopy(), ".\\UserAlam\\ALARM.SET.bad");
            EXPECT_EQ(sFileText(".\\UserAlam\\ALARM.SET.bad"), sDamaged) << "kept byte for byte";
            ASSERT_EQ(s->iAlarmManGroupCount(), 5);
            s->vAlarmManSetGroupName(0, "改名");
            // Here the save is allowed without adding a group, because the list that was read is
            // not empty.
            EXPECT_TRUE(s.bSaveSequence());
        }
        int32_t iTimer = 0;
        T_AlarmGroupList v;
        ASSERT_TRUE(bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, v));
        ASSERT_EQ(v.size(), 5u);
        EXPECT_EQ(v[0].Name, "改名");
        EXPECT_EQ(sFileText(".\\UserAlam\\ALARM.SET.bad"), sDamaged);
    }
}

// ALARM.SET there but not readable (here a folder in its place) is told
// apart from a missing one: the manager knows it, so the dialog can say the
// session's changes are not saved, and nothing is saved over it.
TEST_F(AlarmManager, AnUnreadableFileIsKnownAndNeverSavedOver) {
    fs::remove_all(sNative("UserAlam"));
    // Creates a folder with the name of the setting file, which exists but cannot be read as a
    // regular file.
    fs::create_directories(sNative(".\\UserAlam\\ALARM.SET"));
    {
        T_AlarmManagerSession s(&m_kernel, &m_strategies);
        EXPECT_FALSE(s->bAlarmManLoadSettings());
        EXPECT_EQ(s->eAlarmManFileRead(), E_FileRead::kNotRegular);
        EXPECT_FALSE(s->bAlarmManDamaged());
        // The added group makes the list non-empty, so a refusal cannot come from the rule about
        // empty lists. It has to come from the state of the file.
        s->iAlarmManAddGroup("新群組", 0);
        s.bSaveSequence();
    }
    EXPECT_TRUE(fs::is_directory(sNative(".\\UserAlam\\ALARM.SET")));
    // Also rules out that the save put something inside the folder.
    EXPECT_TRUE(fs::is_empty(sNative(".\\UserAlam\\ALARM.SET")));
    // Missing is not unreadable.
    fs::remove_all(sNative("UserAlam"));
    T_AlarmManagerSession s(&m_kernel, &m_strategies);
    EXPECT_FALSE(s->bAlarmManLoadSettings());
    EXPECT_EQ(s->eAlarmManFileRead(), E_FileRead::kMissing);
}

TEST_F(AlarmManager, SessionCountAndTheSaveOrder) {
    const T_AlarmGroup g = tGroup(0, "策略", {tStrategy(0, {"a", "b"})});
    {
        T_AlarmManagerSession s(&m_kernel, &m_strategies);
        EXPECT_EQ(s->sAlarmManFolder(), ".\\UserAlam\\");
        s->vGroupsForEdit() = {g};
        // Sets the counters for the total and the done commodities. The test then takes the steps
        // one by one: zero the counters, run the re-organisation as a count, and save.
        s->vSetCounters(0, 0);
        s->bAlarmManRally(true, false);
        // The counting run counts and writes nothing.
        EXPECT_EQ(s->iTotal(), 2);
        EXPECT_FALSE(bStateExists(g, g.Conditions[0]));
        EXPECT_FALSE(fs::exists(sNative(".\\UserAlam\\Log")));
        ASSERT_TRUE(s->bAlarmManSave());
        EXPECT_EQ(s->iDone(), 2);
        EXPECT_TRUE(m_kernel.m_bSetOnRestart);  // the restart found the new file
    }
    // The list is compared in full. The one "save" shows that both commodities go into a single
    // state file written once, and its place before "restart" shows that the kernel starts again
    // only when the states are on disk. "leave" comes from the end of the block above, so the
    // comparison has to stand outside it.
    const std::vector<std::string> vExpected = {"enter", "save " + g.Conditions[0].AlarmConditionID, "restart",
                                                "leave"};
    EXPECT_EQ(m_kernel.m_vEvents, vExpected);
    EXPECT_EQ(mStates(g, g.Conditions[0]).size(), 2u);
}

TEST_F(AlarmManager, AFailedRestartFailsTheSave) {
    m_kernel.m_bRestartResult = false;
    EXPECT_FALSE(bEditAndSave([](C_AlarmManager& r) { r.iAlarmManAddGroup("g", 0); }));
    // The file is written before the restart, so a failed restart makes the save return false
    // without taking the stored settings back.
    EXPECT_TRUE(fs::exists(sNative(".\\UserAlam\\ALARM.SET")));
}

TEST_F(AlarmManager, AKernelWithoutACoreKeepsTheSessionsTimer) {
    m_kernel.m_bCore = false;
    T_AlarmManagerSession s(&m_kernel, &m_strategies);
    s->vAlarmManSetMessageTimer(3500);
    // The kernel refuses to give a timer, so the value set in this session is returned, and the
    // save writes it to ALARM.SET. Once a core is there, its 1500 takes precedence over the 3500.
    EXPECT_EQ(s->iAlarmManMessageTimer(), 3500);
    ASSERT_TRUE(s->bAlarmManSave());
    int32_t iTimer = 0;
    T_AlarmGroupList v;
    bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, v);
    EXPECT_EQ(iTimer, 3500);
    m_kernel.m_bCore = true;
    m_kernel.m_iTimer = 1500;
    EXPECT_EQ(s->iAlarmManMessageTimer(), 1500);
}

TEST_F(AlarmManager, SessionsSavedOneAfterTheOtherKeepBothAndOverlappingOnesTheLast) {
    ASSERT_TRUE(bEditAndSave([](C_AlarmManager& r) { r.iAlarmManAddGroup("趨勢線設定", 1); }));
    ASSERT_TRUE(bEditAndSave([](C_AlarmManager& r) { r.iAlarmManAddGroup("警示股設定", 2); }));
    T_AlarmManagerSession check(&m_kernel, &m_strategies);
    check->bAlarmManLoadSettings();
    ASSERT_EQ(check->iAlarmManGroupCount(), 2);
    EXPECT_EQ(check->sAlarmManGroupName(0), "趨勢線設定");
    EXPECT_EQ(check->sAlarmManGroupName(1), "警示股設定");

    T_AlarmManagerSession a(&m_kernel, &m_strategies);
    // Both sessions load the same two groups before either saves. Each save writes its whole list,
    // so b replaces the file a has just written, and the result is 2 + 1 = 3 groups with a's
    // addition gone.
    T_AlarmManagerSession b(&m_kernel, &m_strategies);
    a->bAlarmManLoadSettings();
    b->bAlarmManLoadSettings();
    a->iAlarmManAddGroup("甲", 0);
    b->iAlarmManAddGroup("乙", 0);
    ASSERT_TRUE(a.bSaveSequence());
    ASSERT_TRUE(b.bSaveSequence());
    // Loading again in a session that is already open replaces its list: 3 groups, not the earlier
    // 2 plus 3.
    check->bAlarmManLoadSettings();
    ASSERT_EQ(check->iAlarmManGroupCount(), 3);
    EXPECT_EQ(check->sAlarmManGroupName(2), "乙");
}

TEST_F(AlarmManager, DirectRebuildDuringAConversionSkipsSwitchedOff) {
    std::atomic<bool> bTele{false};
    vSetAlarmConversionFlag(&bTele);
    T_AlarmGroup on = tGroup(0, "on", {tStrategy(0, {"a"}), tStrategy(1, {"b"})});
    // Two ways of being switched off: b through its condition, c through its group. With the flag
    // set both are left out, and only a is computed.
    on.Conditions[1].Switch = 0;
    T_AlarmGroup off = tGroup(1, "off", {tStrategy(2, {"c"})});
    off.Switch = 0;
    for (bool b : {false, true}) {
        bTele = b;
        m_strategies.m_vComputed.clear();
        T_AlarmManagerSession s(&m_kernel, &m_strategies);
        s->vGroupsForEdit() = {on, off};
        // A direct run rebuilds without regard to what is stored. In the second pass ALARM.SET
        // already holds the same groups from the first, and a is still computed again.
        s->m_bDirect = 1;
        ASSERT_TRUE(s.bSaveSequence());
        const std::vector<std::string> vExpected =
            b ? std::vector<std::string>{"a"} : std::vector<std::string>{"a", "b", "c"};
        EXPECT_EQ(m_strategies.m_vComputed, vExpected) << "g_tele " << b;
    }
}

TEST_F(AlarmManager, QueryRowOfAConditionWithoutCommoditiesHasNoStocks) {
    T_AlarmManagerSession s(&m_kernel, &m_strategies);
    s->vGroupsForEdit() = {tGroup(0, "g", {tStrategy(0, {}), tStrategy(1, {"0002330"})})};
    s->vGroupsForEdit()[0].Conditions[1].Text = "另一個";
    C_DataSetTableBody out;
    s->vAlarmManQueryMessages(T_GroupKeySelection{0, -1, ""}, out);
    // Each key is followed by a comma, the last one too. The row with stocks comes first although
    // its condition is the second of the group.
    const std::vector<std::string> vExpected = {"0002330,", ""};
    EXPECT_EQ(m_kernel.m_vQueryStocks, vExpected);
}

// ---- the re-organisation

TEST_F(AlarmManager, RallyLogIsNamedFiveHoursBehindUtc) {
    struct Row {
        int64_t llUnix;
        const char* pszDate;
    };
    // 03:00 UTC less five hours is 22:00 of the day before, so the log belongs to the 28th. At
    // 05:00 the 29th begins, and one second earlier it is still the 28th.
    for (const Row& r : {Row{kllManagerDay + 3 * 3600, "20261228"}, Row{kllManagerDay + 5 * 3600, "20261229"},
                         Row{kllManagerDay + 5 * 3600 - 1, "20261228"}})
        EXPECT_EQ(sRallyLogDate(r.llUnix), r.pszDate);
}

TEST_F(AlarmManager, SaveWithoutChangesRebuildsNothing) {
    const T_AlarmGroupList v = {tGroup(0, "g", {tStrategy(0, {"a", "b"}), tBuiltIn(1)})};
    vStore(v);
    vAt(3, 0, 0);
    ASSERT_TRUE(bEditAndSave([](C_AlarmManager&) {}));
    EXPECT_TRUE(m_strategies.m_vComputed.empty());
    // Compares the whole log, so it also proves that nothing but the count line was written. The
    // time 22:00:00 of the 28th is 03:00 UTC less the five hours.
    EXPECT_EQ(sRallyLog(), "\r\n2026/12/28-22:00:00 重整數量[0]\r\n");
}

TEST_F(AlarmManager, OneCommodityAddedComputesOnlyItWithoutALogLine) {
    T_AlarmGroupList v = {tGroup(0, "g", {tStrategy(0, {"a", "b"})})};
    vStore(v);
    ASSERT_TRUE(bEditAndSave([](C_AlarmManager& r) {
        T_AlarmCondition& c = r.vGroupsForEdit()[0].Conditions[0];
        c.KeyID.insert("c");
        c.ModifyTime.StockID = 200;
    }));
    // Only the new key is computed, yet the state file then holds three entries: the stored states
    // of a and b were kept and c was added to them.
    EXPECT_EQ(m_strategies.m_vComputed, std::vector<std::string>{"c"});
    EXPECT_EQ(mStates(v[0], v[0].Conditions[0]).size(), 3u);
    EXPECT_EQ(sRallyLog().find("重整OK"), std::string::npos);
}

TEST_F(AlarmManager, ChangedArgumentsRebuildWithNumberedLines) {
    T_AlarmGroupList v = {tGroup(0, "g", {tStrategy(0, {"a", "b"}), tStrategy(1, {"c", "bad"})})};
    vStore(v);
    ASSERT_TRUE(bEditAndSave([](C_AlarmManager& r) {
        r.vAlarmManSetConditionArgs(0, 0, {5, 2.5});
        r.vAlarmManSetConditionArgs(0, 1, {7});
    }));
    EXPECT_EQ(m_strategies.m_vComputed, (std::vector<std::string>{"a", "b", "c"}));
    const std::string sLog = sRallyLog();
    // The count is taken before anything is computed: 2 + 2 = 4 keys. The lines written afterwards
    // are numbered by success and run on across conditions, so c, the first key of the second
    // condition, is number 3.
    EXPECT_NE(sLog.find("重整數量[4]"), std::string::npos);  // counted; "bad" then fails
    EXPECT_NE(sLog.find("第[1]筆重整OK, ID[a] 群組:g 條件:均線交叉(5,2.5)\r\n"), std::string::npos);
    EXPECT_NE(sLog.find("第[2]筆重整OK, ID[b]"), std::string::npos);
    EXPECT_NE(sLog.find("第[3]筆重整OK, ID[c] 群組:g 條件:均線交叉(7)\r\n"), std::string::npos);
    // vStore had written a state for "bad". That it is gone shows that new arguments start from an
    // empty set of states; an old state belongs to the old arguments and must not survive a failed
    // computation.
    EXPECT_EQ(mStates(v[0], v[0].Conditions[1]).count("bad"), 0u);
}

TEST_F(AlarmManager, RemovalsDeleteExactlyTheirFilesAndFolders) {
    const T_AlarmGroupList v = {tGroup(0, "keep", {tStrategy(0, {"a"}), tStrategy(1, {"b"})}),
                                tGroup(1, "drop", {tStrategy(2, {"c"})})};
    vStore(v);
    ASSERT_TRUE(bEditAndSave([](C_AlarmManager& r) {
        r.vAlarmManRemoveCondition(0, 1);
        r.bAlarmManRemoveGroup(1);
    }));
    EXPECT_TRUE(bStateExists(v[0], v[0].Conditions[0]));
    // Only this one file goes, while the group's folder stays with the other condition's file in
    // it. For a removed group the whole folder has to go.
    EXPECT_FALSE(bStateExists(v[0], v[0].Conditions[1]));
    EXPECT_FALSE(fs::exists(sNative(".\\UserAlam\\" + v[1].Index)));
    EXPECT_TRUE(m_strategies.m_vComputed.empty());
}

TEST_F(AlarmManager, ANewIndexRebuildsTheGroupAndDropsTheOldFolder) {
    const T_AlarmGroupList v = {tGroup(0, "g", {tStrategy(0, {"a"})})};
    vStore(v);
    T_AlarmGroup moved = v[0];
    // Groups are matched by Index, so the same group under a new one counts as a new group plus a
    // removed old one. Its condition is computed again although nothing else in it changed.
    moved.Index = sAlarmIdentifier(5, 7300);
    ASSERT_TRUE(bEditAndSave([&](C_AlarmManager& r) { r.vGroupsForEdit() = {moved}; }));
    EXPECT_EQ(m_strategies.m_vComputed, std::vector<std::string>{"a"});
    EXPECT_TRUE(bStateExists(moved, moved.Conditions[0]));
    EXPECT_FALSE(fs::exists(sNative(".\\UserAlam\\" + v[0].Index)));
}

TEST_F(AlarmManager, KindChangesBetweenStrategyAndBuiltIn) {
    T_AlarmCondition toBuiltIn = tStrategy(0, {"a"});
    T_AlarmCondition toStrategy = tBuiltIn(1);
    const T_AlarmGroupList v = {tGroup(0, "g", {toBuiltIn, toStrategy})};
    vStore(v);
    ASSERT_TRUE(bEditAndSave([](C_AlarmManager& r) {
        T_AlarmCondition& a = r.vGroupsForEdit()[0].Conditions[0];
        // Only DecFile changes; the identifiers stay. The checks below can therefore use the
        // conditions as they were before the edit, whose names tell what they turn into.
        a.DecFile = kszDefaultConditionFile;
        T_AlarmCondition& b = r.vGroupsForEdit()[0].Conditions[1];
        b.DecFile = "good.DEC";
        b.KeyID = {"b"};
    }));
    EXPECT_FALSE(bStateExists(v[0], toBuiltIn));
    EXPECT_TRUE(bStateExists(v[0], toStrategy));
    EXPECT_EQ(m_strategies.m_vComputed, std::vector<std::string>{"b"});
}

TEST_F(AlarmManager, CountRunOnlyAddsToTotal) {
    const T_AlarmGroupList v = {tGroup(0, "g", {tStrategy(0, {"a"}), tStrategy(1, {"b"})}),
                                tGroup(1, "drop", {tStrategy(2, {"c"})})};
    vStore(v);
    T_AlarmManagerSession s(&m_kernel, &m_strategies);
    s->bAlarmManLoadSettings();
    s->vAlarmManSetConditionArgs(0, 0, {9});
    s->vGroupsForEdit()[0].Conditions[1].KeyID.insert("d");
    // The new stamp, 1, is lower than the stored 100, and the added key is still counted.
    s->vGroupsForEdit()[0].Conditions[1].ModifyTime.StockID = 1;
    s->bAlarmManRemoveGroup(1);
    s->vSetCounters(5, 0);
    s->bAlarmManRally(true, false);
    // 5 from the start, 1 for a, whose arguments changed, and 1 for the added d make 7. The
    // removed group adds nothing, and its folder is still there because a counting run deletes
    // nothing either.
    EXPECT_EQ(s->iTotal(), 7);
    EXPECT_TRUE(m_strategies.m_vComputed.empty());
    EXPECT_TRUE(fs::exists(sNative(".\\UserAlam\\" + v[1].Index)));
    EXPECT_EQ(mStates(v[0], v[0].Conditions[0]).size(), 1u);
    EXPECT_FALSE(fs::exists(sNative(".\\UserAlam\\Log")));
}

// ---- the history stamp

TEST_F(AlarmManager, HistoryStamp) {
    T_AlarmManagerSession s(&m_kernel, &m_strategies);
    const std::string sPath = ".\\UserAlam\\AlamHis.Dat";
    // A missing stamp compares like count 0 and date 0, so these values count as unchanged and no
    // file is created.
    EXPECT_FALSE(s.bAlarmManCheckHistoryStamp(0, 0));
    EXPECT_FALSE(fs::exists(sNative(sPath)));
    struct Row {
        uint32_t uCount;
        int32_t iDate;
        bool bWritten;
    };
    // The rows build on each other: a row returns true when it differs from the stamp the row
    // before left, and false when the same pair comes again.
    for (const Row& r : {Row{300, 1151229, true}, Row{300, 1151229, false}, Row{301, 1151230, true},
                         Row{2, -5, true}, Row{2, -5, false}}) {
        EXPECT_EQ(s.bAlarmManCheckHistoryStamp(r.uCount, r.iDate), r.bWritten) << r.uCount << " " << r.iDate;
    }
    // -5: the count byte with its sign bit, then the magnitude.
    EXPECT_EQ(sFileText(sPath), std::string("\x01\x02\x81\x05", 4));
    {
        std::ofstream f(sNative(sPath), std::ios::binary | std::ios::trunc);
        // Length 2, then 0x2c 0x01 with the low byte first, which is 300, and then the date is
        // missing. If the count were accepted from such a file, the check of (300, 0) below would
        // find nothing to write; it returns true because the whole stamp is discarded and compares
        // as (0, 0).
        f.write("\x02\x2c\x01", 3);  // cut short: no stamp
    }
    EXPECT_FALSE(s.bAlarmManCheckHistoryStamp(0, 0));
    EXPECT_TRUE(s.bAlarmManCheckHistoryStamp(300, 0));
}

// ---- the import of the old thresholds

class C_FakeOldCommodities : public I_OldAlarmCommodities {
public:
    bool bFind(const std::string& sStockID, std::string& sCode, int32_t& iDecimals) override {
        if (sStockID.rfind("S", 0) != 0) return false;
        sCode = sStockID.substr(1);
        // With two decimals a stored price of 5050 means 50.5.
        iDecimals = 2;
        return true;
    }
};

std::string sOldAlarmBytes(int iRows, bool bTable = true) {
    C_DataSet ds;
    // With bTable false the same rows go into a table of another name, which gives well-formed
    // bytes that the importer still has to refuse.
    C_DataSetTable* t = ds.pTable(bTable ? "ALARM_TABLE" : "ALARM_FLAG_TABLE");
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("InfoTypeId", "");
    for (const char* p : {"Trade1", "UpDownR1", "low", "volume"}) ref.bAddInt32Column(p);
    C_DataSetRow row = t->tBegin();
    for (int i = 0; i < iRows; ++i) {
        // One row cursor serves the whole table. It must be moved onto each appended row before
        // the cells are set, or the values would go to the row before.
        row.vSeek(row.iAppendRow());
        // Row 1 has a code too short, row 2 "0000": both still count.
        const std::string sCode = i == 1 ? "S12" : i == 2 ? "S0000" : "S" + std::to_string(2000 + i);
        row.tGetCell("InfoTypeId").vSetString(sCode);
        row.tGetCell("Trade1").vSetInt32(i == 0 ? 5050 : 100);
        row.tGetCell("UpDownR1").vSetInt32(i == 0 ? 350 : 0);
        // low is filled in every row and volume is -1 in row 0, yet the import makes no condition
        // from either. Row 0 yields just the two from Trade1 and UpDownR1.
        row.tGetCell("low").vSetInt32(4000);
        row.tGetCell("volume").vSetInt32(i == 0 ? -1 : 0);
    }
    std::ostringstream s;
    ds.vWrite(s);
    return s.str();
}

TEST_F(AlarmManager, ImportMakesOneBasicGroupFromTheFirstRows) {
    C_FakeOldCommodities tCommodities;
    T_AlarmManagerSession s(&m_kernel, &m_strategies);
    C_OldAlarmImporter imp(s, tCommodities);
    ASSERT_TRUE(imp.bImportOldAlarmBytes(sOldAlarmBytes(250)));
    int32_t iTimer = 0;
    T_AlarmGroupList v;
    ASSERT_TRUE(bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, v));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Name, "警示股設定");
    EXPECT_EQ(v[0].Type, "基本群組");
    // Row 0 gives two conditions, rows 1 and 2 none, rows 3-199 one each.
    ASSERT_EQ(v[0].Conditions.size(), 2u + 197u);
    const T_AlarmCondition& a = v[0].Conditions[0];
    EXPECT_EQ(a.DecCondID, "成交價高於");
    ASSERT_EQ(a.Argument.size(), 1u);
    EXPECT_DOUBLE_EQ(a.Argument[0], 50.5);
    EXPECT_EQ(a.StockID, T_TextSet{"02000"});
    EXPECT_EQ(a.ActionMode, 1);
    EXPECT_EQ(v[0].Conditions[1].DecCondID, "漲跌幅高於");
    // 350 becomes 3.5, which a float holds exactly, so widening it to double adds no error.
    EXPECT_DOUBLE_EQ(v[0].Conditions[1].Argument[0], static_cast<double>(3.5f));
    EXPECT_EQ(v[0].Conditions.back().StockID, T_TextSet{"02199"});
    // The import saves through the session, and the restart is the last event because the session
    // is still open and has not left yet.
    EXPECT_EQ(m_kernel.m_vEvents.back(), "restart");
}

TEST_F(AlarmManager, ImportRefusals) {
    C_FakeOldCommodities tCommodities;
    const std::string sFull = sOldAlarmBytes(3);
    struct Row {
        const char* pszWhat;
        std::string sBytes;
    };
    for (const Row& r : {Row{"no table", sOldAlarmBytes(3, false)}, Row{"cut short", sFull.substr(0, sFull.size() / 2)},
                         Row{"empty", ""}}) {
        T_AlarmManagerSession s(&m_kernel, &m_strategies);
        C_OldAlarmImporter imp(s, tCommodities);
        EXPECT_FALSE(imp.bImportOldAlarmBytes(r.sBytes)) << r.pszWhat;
        // A refused import must not leave a setting file behind, since an existing ALARM.SET makes
        // the next import refuse.
        EXPECT_FALSE(fs::exists(sNative(".\\UserAlam\\ALARM.SET"))) << r.pszWhat;
    }
    vStore({tGroup(0, "mine", {})});
    T_AlarmManagerSession s(&m_kernel, &m_strategies);
    C_OldAlarmImporter imp(s, tCommodities);
    // The bytes are good this time. The import is refused because ALARM.SET already exists, even
    // though its one group holds no conditions.
    EXPECT_FALSE(imp.bImportOldAlarmBytes(sFull));
    int32_t iTimer = 0;
    T_AlarmGroupList v;
    bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, v);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Name, "mine");
}

class C_RecordingStart : public I_AlarmKernelStart {
public:
    explicit C_RecordingStart(C_RecordingKernel& r) : m_r(r) {}
    // Records into the same event list as the session's kernel, so the order of the start's own
    // calls and the session's calls can be checked in one sequence.
    void vSetRootFolder(const std::string& s) override { m_r.vEvent("root " + s); }
    bool bRestart() override { return m_r.bRestart(); }
    C_RecordingKernel& m_r;
};

TEST_F(AlarmManager, StartImportsThenRestartsWithTheSessionStillOpen) {
    {
        // This folder lies outside UserAlam, so the fixture does not clear it and the test removes
        // it itself at the end. The block closes the stream so that the bytes are on disk before
        // the start reads them.
        fs::create_directories(sNative("SYSTEM"));
        std::ofstream f(sNative("SYSTEM\\ALARM3.DAT"), std::ios::binary);
        f << sOldAlarmBytes(4);
    }
    C_FakeOldCommodities tCommodities;
    C_RecordingStart tStart(m_kernel);
    ASSERT_TRUE(bStartAlarmKernel(".\\", tStart, m_kernel, tCommodities, "SYSTEM\\ALARM3.DAT"));
    // The first restart comes from the save of the import, the second from the start itself.
    // "leave" follows both, so the session stays open until the kernel runs again.
    const std::vector<std::string> vExpected = {"root .\\", "enter", "restart", "restart", "leave"};
    EXPECT_EQ(m_kernel.m_vEvents, vExpected);
    EXPECT_TRUE(m_kernel.m_bSetOnRestart);
    m_kernel.m_bRestartResult = false;
    // ALARM.SET exists by now, so nothing is imported, and the failure of the restart is what the
    // start returns.
    EXPECT_FALSE(bStartAlarmKernel(".\\", tStart, m_kernel, tCommodities, "SYSTEM\\ALARM3.DAT"));
    fs::remove_all(sNative("SYSTEM"));
}

}  // namespace
