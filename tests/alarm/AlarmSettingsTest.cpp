/*
 * Checks how alarm conditions are labelled, stamped, filled in, categorised and gathered into
 * per-group code sets. A manual clock replaces real time, so an identifier can be worked out by
 * hand from an index and the second of the UTC day. The clock is set before an initialiser runs,
 * because identifier and stamps are taken during that call. Several initialisers receive records
 * already holding stale values, which shows both what they replace and what they leave alone.
 * Tests that don't depend on time do without the fixture.
 */
#include "alarm/AlarmSettings.h"

#include "formula/Decision.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using namespace N_Alarm;

// 2026-12-29 00:00:00 UTC.
constexpr int64_t kllDay = 1798502400;

// The clock is installed by address, so TearDown takes it out again while m_clock still exists;
// otherwise later code could read a destroyed object.
class AlarmSettings : public ::testing::Test {
protected:
    void SetUp() override { N_Platform::vSetClock(&m_clock); }
    void TearDown() override { N_Platform::vSetClock(nullptr); }
    // Works in UTC seconds from midnight of kllDay: vAt(9, 5, 7) adds 32400 + 300 + 7 = 32707.
    void vAt(int iHour, int iMinute, int iSecond) { m_clock.m_llUnix = kllDay + iHour * 3600 + iMinute * 60 + iSecond; }
    N_Platform::C_ManualClock m_clock;
};

TEST(AlarmArgumentText, SixDecimalsTrimmed) {
    struct Row {
        double d;
        const char* psz;
    };
    // Zeros after the sixth-decimal rounding go, and so does a bare point: 1e-7 rounds to 0.000000
    // and ends as "0", while the zeros of 100 belong to the integer part and stay.
    for (const Row& r : {Row{10, "10"}, Row{0.5, "0.5"}, Row{1.25, "1.25"}, Row{-3, "-3"}, Row{0, "0"},
                         Row{100, "100"}, Row{1e-6, "0.000001"}, Row{1e7, "10000000"}, Row{12.5, "12.5"},
                         Row{-0.25, "-0.25"}, Row{1e-7, "0"}}) {
        // Starts non-empty so that appending instead of replacing would show.
        std::string s = "old";
        vFormatArgument(s, r.d);
        EXPECT_EQ(s, r.psz) << r.d;
    }
    // A text longer than 31 characters is cut there, as the snprintf oracle.
    char sz[64];
    // 1e30 has 31 digits before the point, so the cut at 31 characters drops exactly the point and
    // the six decimals.
    std::snprintf(sz, sizeof sz, "%f", 1e30);
    EXPECT_EQ(sFormatArgument(1e30), std::string(sz).substr(0, 31));
}

TEST_F(AlarmSettings, IdentifiersAndStampsAreSecondsOfTheUtcDay) {
    // The index comes first in hex, 26 being 01A, followed by the second of the day as five
    // decimal digits. A larger index widens the hex part instead of being cut.
    EXPECT_EQ(sAlarmIdentifier(26, 100), "01A00100");
    EXPECT_EQ(sAlarmIdentifier(0x1234, 5), "123400005") << "at least three hex digits";
    vAt(9, 5, 7);
    EXPECT_EQ(sAlarmIdentifier(10, iAlarmSecondsOfDay()), "00A32707");
    vAt(23, 59, 59);
    EXPECT_EQ(iAlarmSecondsOfDay(), 86399);
    // One second past 23:59:59 is the next UTC day, so the count wraps from 86399 to 0.
    m_clock.m_llUnix += 1;
    EXPECT_EQ(iAlarmSecondsOfDay(), 0);
    // The machine's zone plays no part.
    m_clock.m_tLocal.iHour = 17;
    EXPECT_EQ(iAlarmSecondsOfDay(), 0);
}

TEST_F(AlarmSettings, BuiltInInitialiser) {
    // One minute and forty seconds after midnight is second 100, the number expected in the
    // identifier and in two of the stamps.
    vAt(0, 1, 40);
    T_AlarmCondition c;
    // Preset to a value the clock can't produce here, to prove that this initialiser leaves the
    // stamp alone.
    c.ModifyTime.StockID = 77;
    c.ArgumentNames = {"x", "y"};
    c.Argument = {1, 2};
    vInitBuiltInCondition(26, c, "成交價高於");
    EXPECT_EQ(c.AlarmConditionID, "01A00100");
    EXPECT_EQ(c.DecFile, "Default_Condition");
    EXPECT_EQ(c.DecCondID, "成交價高於");
    EXPECT_EQ(c.Text, "成交價高於");
    EXPECT_EQ(c.AlarmMsg, "成交價高於");
    EXPECT_EQ(c.Sound, ".\\AlarmWav.wav");
    EXPECT_EQ(c.ArgumentNames, std::vector<std::string>{"參數"});
    EXPECT_EQ(c.Argument, std::vector<double>{0.0});
    EXPECT_EQ(c.ModifyTime.Condition, 100);
    EXPECT_EQ(c.ModifyTime.Action, 100);
    EXPECT_EQ(c.ModifyTime.StockID, 77) << "the commodity stamp stays";
    EXPECT_EQ(iConditionCategory(c), 1);

    T_AlarmCondition d;
    const T_AlarmCondition tBefore = d;
    vInitBuiltInCondition(0, d, "不是內建條件");
    EXPECT_EQ(d, tBefore) << "an unknown name changes nothing";
}

TEST_F(AlarmSettings, TrendLineInitialiser) {
    // 9:00 is second 32400. Unlike the built-in initialiser, this one writes it to all three
    // stamps, and it empties the codes and arguments but keeps the argument names.
    vAt(9, 0, 0);
    T_AlarmCondition c;
    c.StockID = {"02330"};
    c.Argument = {1, 2, 3};
    c.ArgumentNames = {"keep"};
    vInitTrendLineCondition(3, c, "趨勢線", "2330_3_1_0_key");
    EXPECT_EQ(c.AlarmConditionID, "00332400");
    EXPECT_EQ(c.DecFile, "趨勢線");
    EXPECT_EQ(c.DecCondID, "2330_3_1_0_key");
    EXPECT_TRUE(c.StockID.empty());
    EXPECT_TRUE(c.Argument.empty());
    EXPECT_EQ(c.ArgumentNames, std::vector<std::string>{"keep"});
    EXPECT_EQ(c.Sound, ".\\AlarmWav.wav");
    EXPECT_EQ(c.ModifyTime.Condition, 32400);
    EXPECT_EQ(c.ModifyTime.Action, 32400);
    EXPECT_EQ(c.ModifyTime.StockID, 32400);
    EXPECT_EQ(iConditionCategory(c), 0) << "a chart's trend line has a state file like a strategy";
}

TEST(AlarmCategory, DecidedInOrder) {
    struct Row {
        const char* pszFile;
        const char* pszID;
        int iCategory;
    };
    // The built-in file name wins over the trend-line ID, hence 1 for the second row. That ID
    // gives 2 under another file name, even an empty one, and the remaining pairs give 0. The file
    // name is compared with case.
    for (const Row& r : {Row{"Default_Condition", "成交價高於", 1}, Row{"Default_Condition", "趨勢線", 1},
                         Row{"my.dec", "趨勢線", 2}, Row{"", "趨勢線", 2}, Row{"趨勢線", "2330_key", 0},
                         Row{"my.dec", "C0000100", 0}, Row{"default_condition", "x", 0}}) {
        T_AlarmCondition c;
        c.DecFile = r.pszFile;
        c.DecCondID = r.pszID;
        EXPECT_EQ(iConditionCategory(c), r.iCategory) << r.pszFile << " " << r.pszID;
    }
}

TEST_F(AlarmSettings, StrategyInitialiserReadsTheFile) {
    C_Decision d;
    // The variables supply the condition's argument names and starting values, in this order; the
    // function code below refers to them by index.
    d.vVariables = {{"短天期", 5}, {"長天期", 20}};
    T_DecisionCondition& rCond = d.vConditions.emplace_back();
    rCond.Function_ID = "C0000100";
    rCond.Text = "短均線穿越長均線";
    T_DecisionFunction& f = rCond.vFunctions.emplace_back();
    f.GroupName = "均線";
    f.Function = "交叉";
    f.vParamCode = {T_DecisionCode::tVariable(0), T_DecisionCode::tSeparator(), T_DecisionCode::tVariable(1)};
    // Two entries with different sounds and messages, so the test can tell that the last one is
    // used and not the first.
    rCond.vActions.resize(2);
    rCond.vActions[0].Alarm_Sound = "first.wav";
    rCond.vActions[0].Alarm_Message = "first";
    rCond.vActions[1].Alarm_Sound = "last.wav";
    rCond.vActions[1].Alarm_Message = "交叉了";
    // The initialiser takes a file name and reads from disk, so the strategy must be saved before
    // it is called.
    ASSERT_TRUE(d.bSave("alarm-strategy.dec"));

    vAt(10, 0, 0);
    T_AlarmCondition c;
    c.ArgumentNames = {"stale"};
    c.Argument = {9};
    vInitStrategyCondition(2, c, "alarm-strategy.dec", "C0000100");
    EXPECT_EQ(c.AlarmConditionID, "00236000");
    EXPECT_EQ(c.DecFile, "alarm-strategy.dec");
    EXPECT_EQ(c.DecCondID, "C0000100");
    EXPECT_EQ(c.Text, "短均線穿越長均線");
    EXPECT_EQ(c.ArgumentNames, (std::vector<std::string>{"短天期", "長天期"}));
    EXPECT_EQ(c.Argument, (std::vector<double>{5, 20}));
    EXPECT_EQ(c.Sound, "last.wav") << "the last action entry";
    EXPECT_EQ(c.AlarmMsg, "交叉了");
    EXPECT_EQ(c.ModifyTime.Condition, 36000);
    EXPECT_EQ(c.ModifyTime.StockID, 0);

    // The file is read but lacks the name: an empty strategy condition.
    T_AlarmCondition e;
    e.Text = "old";
    e.Sound = "keep.wav";
    e.Argument = {1};
    // The identifier and the ID are still written and the text and arguments cleared, so a missing
    // name isn't treated like a missing file, which leaves the record untouched.
    vInitStrategyCondition(4, e, "alarm-strategy.dec", "C9999999");
    EXPECT_EQ(e.AlarmConditionID, "00436000");
    EXPECT_EQ(e.DecCondID, "C9999999");
    EXPECT_EQ(e.Text, "");
    EXPECT_TRUE(e.Argument.empty());
    EXPECT_TRUE(e.ArgumentNames.empty());
    EXPECT_EQ(e.Sound, "keep.wav") << "no action entry: the sound stays";

    // An unreadable file changes nothing.
    T_AlarmCondition g;
    const T_AlarmCondition tBefore = g;
    vInitStrategyCondition(0, g, "no-such-file.dec", "C0000100");
    EXPECT_EQ(g, tBefore);
}

T_AlarmCondition tKeyedCondition(const std::string& sText, std::vector<double> vArgs, T_TextSet sKeys) {
    T_AlarmCondition c;
    c.Text = sText;
    c.Argument = std::move(vArgs);
    c.KeyID = std::move(sKeys);
    return c;
}

TEST(AlarmGroupKeys, SelectionsAndLabels) {
    // Groups 0 and 2 share a name and both hold 量大, so selecting everything must merge 1101 and
    // 2603 under one label.
    T_AlarmGroupList v(3);
    v[0].Name = "黃金股";
    v[0].Conditions = {tKeyedCondition("成交價高於", {12.5}, {"2330", "2317"}),
                       tKeyedCondition("量大", {}, {"1101"})};
    v[1].Name = "機器人";
    v[1].Conditions = {tKeyedCondition("均線", {5, 20}, {"2454"})};
    v[2].Name = "黃金股";  // gathered into the first group's entry
    v[2].Conditions = {tKeyedCondition("量大", {}, {"2603"})};

    struct Row {
        int iGroup, iCondition;
        const char* pszStock;
        T_GroupKeyMap mWant;
    };
    // An index outside the list, 99 or -1, selects all groups, and 7 selects all conditions of its
    // group. Row {0, 1} takes group 0 alone, so 2603 from the group of the same name stays out.
    // For "09999" the leading 0 is removed and 9999 replaces the watched codes.
    const std::vector<Row> vRows = {
        {99, 99, "",
         {{"黃金股", {{"成交價高於(12.5)", {"2317", "2330"}}, {"量大", {"1101", "2603"}}}},
          {"機器人", {{"均線(5,20)", {"2454"}}}}}},
        {-1, -1, "", {{"黃金股", {{"成交價高於(12.5)", {"2317", "2330"}}, {"量大", {"1101", "2603"}}}},
                      {"機器人", {{"均線(5,20)", {"2454"}}}}}},
        {0, 1, "", {{"黃金股", {{"量大", {"1101"}}}}}},
        {1, 7, "", {{"機器人", {{"均線(5,20)", {"2454"}}}}}},
        // "0" and a code adds the code, watched or not.
        {1, 0, "09999", {{"機器人", {{"均線(5,20)", {"9999"}}}}}},
        // Any other first character adds nothing; the labels are still entered.
        {1, 0, "19999", {{"機器人", {{"均線(5,20)", {}}}}}},
    };
    for (const Row& r : vRows) {
        // A fresh map for each row keeps one selection's entries out of the next comparison.
        T_GroupKeyMap m;
        vCollectGroupKeys(v, T_GroupKeySelection{r.iGroup, r.iCondition, r.pszStock}, m);
        EXPECT_EQ(m, r.mWant) << r.iGroup << "/" << r.iCondition << "/" << r.pszStock;
    }
}

TEST(AlarmTextSets, OrderedByUnsignedBytes) {
    // As a signed char the byte A5 would be negative and sort ahead of the letters; compared
    // unsigned it comes last. The repeated AB is stored once.
    const T_TextSet s = {"\xA5x", "AB", "Zz", "A", "AB"};
    EXPECT_EQ(std::vector<std::string>(s.begin(), s.end()), (std::vector<std::string>{"A", "AB", "Zz", "\xA5x"}));
}

TEST(AlarmRecords, NewRecordsHoldTheDefaults) {
    // Default-initialised on purpose: the other tests build their records this way and set just
    // the fields they need.
    const T_AlarmCondition c;
    EXPECT_EQ(c.Switch, 1);
    EXPECT_EQ(c.ActionMode, 0);
    EXPECT_EQ(c.PeriodType, 1);
    EXPECT_EQ(c.PeriodCount, 1);
    EXPECT_EQ(c.ModifyTime.Condition + c.ModifyTime.Action + c.ModifyTime.StockID, 0);
    const T_AlarmGroup g;
    EXPECT_EQ(g.Switch, 1);
    EXPECT_TRUE(g.Type.empty() && g.Name.empty() && g.Conditions.empty());
}

}  // namespace
