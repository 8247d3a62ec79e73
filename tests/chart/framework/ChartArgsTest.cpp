// The parameter vector: its text forms, the defaults, the line and extra
// operations and a round trip through TEK.INI.
#include "chart/framework/ChartArgs.h"

#include "foundation/IniFile.h"
#include "shell/IniRef.h"

#include "support/IniKeeperFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using V = std::vector<int32_t>;

// The values are stored flat, four numbers a line (period, colour, kind, width), and a single
// extra number may follow them. vAverages holds the numbers listed after the star in the text, and
// iExtra is how many extra values must be found.
struct T_TextCase {
    const char* pszName;
    const char* pszText;
    V vValues;
    std::vector<int32_t> vAverages;
    int iExtra;
};

// Three default lines: periods 5, 22, 65 and colours 14, 10, 11.
const V kDefaults{5, 14, 0, 1, 22, 10, 0, 1, 65, 11, 0, 1};

class ArgsText : public ::testing::TestWithParam<T_TextCase> {};

TEST_P(ArgsText, ReadsTheStoredForm) {
    const T_TextCase& c = GetParam();
    // The object is built for three lines although the texts store one, two or three, so a passing
    // case shows that the count in the text overrides the constructor's. The three matter only
    // when the defaults step in.
    C_AVGLINE_ARGS oArgs(3);
    oArgs.vSetText(c.pszText);
    EXPECT_EQ(oArgs.rValues(), c.vValues);
    EXPECT_EQ(std::vector<int32_t>(oArgs.rAverageSet().begin(), oArgs.rAverageSet().end()), c.vAverages);
    EXPECT_EQ(oArgs.iGetExtraCount(), c.iExtra);
    // Reading is not an edit: the flag stays down even where the text was unusable and defaults
    // replaced it.
    EXPECT_FALSE(oArgs.bChanged());
}

// After the dollar come the line count and four numbers a line; without it a line has two numbers,
// and kind 0 and width 1 are filled in. "$ 3" followed by eight numbers holds two lines of the
// promised three, so everything falls back to the defaults. After the star come a count and the
// marked line numbers: "* 2 1" promises two and brings one, which empties the set but keeps the
// values.
INSTANTIATE_TEST_SUITE_P(
    Forms, ArgsText,
    ::testing::Values(
        T_TextCase{"Current", "$ 3 5 14 0 1 10 10 0 1 20 11 0 1 * 1 1", {5, 14, 0, 1, 10, 10, 0, 1, 20, 11, 0, 1}, {1}, 0},
        T_TextCase{"OlderFormGetsKindAndWidth", "3 5 14 10 10 20 11", {5, 14, 0, 1, 10, 10, 0, 1, 20, 11, 0, 1}, {}, 0},
        T_TextCase{"TooFewRecordsGiveDefaults", "$ 3 5 14 0 1 10 10 0 1", kDefaults, {}, 0},
        T_TextCase{"WrongAverageCountEmptiesTheSet", "$ 2 5 14 0 1 10 10 0 1 * 2 1", {5, 14, 0, 1, 10, 10, 0, 1}, {}, 0},
        T_TextCase{"EmptyTextGivesDefaults", "", kDefaults, {}, 0},
        T_TextCase{"NoCountAfterDollar", "$ x 1 2", kDefaults, {}, 0},
        T_TextCase{"WordsThatAreNoNumbersCountAsZero", "$ 1 5 abc 0 1", {5, 0, 0, 1}, {}, 0},
        T_TextCase{"OneExtraValue", "$ 1 7 14 0 1 9", {7, 14, 0, 1, 9}, {}, 1}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(ChartArgs, RoundTripKeepsValuesExtraAndAverages) {
    C_AVGLINE_ARGS a(2);
    a.vSetDefaults();
    a.vAddExtra(33);
    a.vSetAverageLine(1);
    a.vSetPeriod(0, 9);
    EXPECT_TRUE(a.bChanged());
    // Producing the text also lowers the changed flag, so the flag has to be tested before this
    // call as well as after it.
    const std::string s = a.sText();
    EXPECT_EQ(s, "$ 2 9 14 0 1 22 10 0 1 33 * 1 1");
    EXPECT_FALSE(a.bChanged());
    // Four lines are asked for here and two are stored, so the line count of 2 at the end can come
    // only from the text.
    C_AVGLINE_ARGS b(4);
    b.vSetText(s);
    EXPECT_EQ(b.rValues(), a.rValues());
    EXPECT_EQ(b.iGetExtraCount(), 1);
    EXPECT_EQ(b.iGetExtra(0), 33);
    EXPECT_TRUE(b.bIsAverageLine(1));
    EXPECT_EQ(b.iGetLineCount(), 2);
}

TEST(ChartArgs, ExtraValuesAndLineEdits) {
    C_AVGLINE_ARGS a(3);
    a.vSetDefaults();
    // The result is the number of values removed, not the value: 0 here with nothing to remove,
    // and 1 further down where the value removed is 44.
    EXPECT_EQ(a.iRemoveExtra(), 0);
    EXPECT_EQ(a.rValues(), kDefaults);
    a.vAddExtra(1);
    a.vAddExtra(2);
    EXPECT_EQ(a.iGetExtraCount(), 1);
    EXPECT_EQ(a.iGetExtra(0), 1) << "a second extra value is not added";
    // Rows are the three lines plus the one extra value, which is why row 3 reaches the extra
    // value below.
    EXPECT_EQ(a.iGetRowCount(), 4);
    // A line number past the lines addresses the extra values.
    a.vSetPeriod(3, 44);
    EXPECT_EQ(a.iGetExtra(0), 44);
    EXPECT_EQ(a.iRemoveExtra(), 1);
    EXPECT_EQ(a.iGetExtraCount(), 0);

    a.vSetAverageLine(2);
    // Two lines remain, numbered 0 and 1, while the mark still names 2. The insertion at 2 then
    // appends, as an index equal to the line count is accepted.
    a.vDeleteLine(0);
    EXPECT_EQ(a.iGetLineCount(), 2);
    EXPECT_TRUE(a.bIsAverageLine(2)) << "later numbers are not shifted";
    a.vInsertLine(2, 7, 3, 1, 2);
    EXPECT_EQ(a.iGetPeriod(2), 7);
    EXPECT_EQ(a.iGetWidth(2), 2);
}

TEST(ChartArgs, BadIndexesThrow) {
    C_AVGLINE_ARGS a(2);
    a.vSetDefaults();
    EXPECT_THROW(a.iGetPeriod(2), EXP_CHART_ARGS);
    EXPECT_THROW(a.iGetColour(-1), EXP_CHART_ARGS);
    EXPECT_THROW(a.vSetWidth(2, 1), EXP_CHART_ARGS);
    EXPECT_THROW(a.vDeleteLine(2), EXP_CHART_ARGS);
    // With two lines, index 2 would append, so 3 is the first position refused.
    EXPECT_THROW(a.vInsertLine(3, 1, 1, 1, 1), EXP_CHART_ARGS);
    EXPECT_THROW(a.vInsertLine(-1, 1, 1, 1, 1), EXP_CHART_ARGS);
    EXPECT_THROW(a.vSetAverageLine(3), EXP_CHART_ARGS);
    EXPECT_NO_THROW(a.vSetAverageLine(2)) << "the row count itself is accepted";
    EXPECT_THROW(a.iDefaultExtra(6), EXP_CHART_ARGS);
    // The base class has no defaults to offer and throws, yet asking it for an extra value gives 0
    // instead of an exception.
    C_CHART_ARGS oBase;
    EXPECT_THROW(oBase.vSetDefaults(), EXP_CHART_ARGS);
    EXPECT_EQ(oBase.iGetExtra(0), 0) << "no rows";
}

struct T_ModeCase {
    int iMode;
    V vFirstTwoLines;
    V vExtras;
};
class DefaultModes : public ::testing::TestWithParam<T_ModeCase> {};

// A parameter class that fixes two extra values, as indicator classes do.
class C_TwoExtras : public C_AVGLINE_ARGS {
public:
    explicit C_TwoExtras(int iMode) : C_AVGLINE_ARGS(2, "", iMode) {}
    int iGetExtraCount() override { return 2; }
};

TEST_P(DefaultModes, BuildTheirTables) {
    C_TwoExtras a(GetParam().iMode);
    a.vSetDefaults();
    // Two lines of four numbers fill the first eight places. The rest is compared up to the end,
    // so a surplus or absent extra value fails as well.
    V v = a.rValues();
    EXPECT_EQ(V(v.begin(), v.begin() + 8), GetParam().vFirstTwoLines);
    EXPECT_EQ(V(v.begin() + 8, v.end()), GetParam().vExtras);
}
// In mode 0 the extras repeat the periods of the two lines, 5 and 22. Mode 3 separates them: the
// first line has 10 but the first extra is 20. Mode 5 changes only the colours, and 9, which has
// no table of its own, gives the same as 0.
INSTANTIATE_TEST_SUITE_P(Modes, DefaultModes,
                         ::testing::Values(T_ModeCase{0, {5, 14, 0, 1, 22, 10, 0, 1}, {5, 22}},
                                           T_ModeCase{1, {20, 14, 0, 1, 22, 10, 0, 1}, {20, 22}},
                                           T_ModeCase{2, {20, 14, 0, 1, 22, 10, 0, 1}, {20, 22}},
                                           T_ModeCase{3, {10, 14, 0, 1, 22, 10, 0, 1}, {20, 22}},
                                           T_ModeCase{4, {10, 14, 0, 1, 22, 10, 0, 1}, {10, 22}},
                                           T_ModeCase{5, {5, 10, 0, 1, 22, 11, 0, 1}, {5, 22}},
                                           T_ModeCase{9, {5, 14, 0, 1, 22, 10, 0, 1}, {5, 22}}));

TEST(ChartArgs, RowTexts) {
    char sz[50];
    C_AVGLINE_ARGS a(2);
    a.vSetDefaults();
    a.vAddExtra(8);
    a.vSetAverageLine(1);
    // A row text is the number right-aligned in four places and a label of three: "   5" and "
    // MA". A marked line shows EMA in place of the label.
    a.vRowText(0, sz, sizeof sz);
    EXPECT_STREQ(sz, "   5 MA");
    a.vRowText(1, sz, sizeof sz);
    EXPECT_STREQ(sz, "  22EMA");
    a.vRowText(2, sz, sizeof sz);
    EXPECT_STREQ(sz, "   8 MA");
    C_AVGLINE_ARGS b(1, " MV");
    b.vSetDefaults();
    b.vRowText(0, sz, sizeof sz);
    EXPECT_STREQ(sz, "   5 MV");
    b.vRowText(1, sz, sizeof sz);
    EXPECT_STREQ(sz, "   0 MV") << "no extra value";
    // A size of 4 leaves room for three characters and the closing null.
    b.vRowText(0, sz, 4);
    EXPECT_STREQ(sz, "   ") << "cut to the caller's buffer";
}

using ArgsInTekIni = C_IniKeeperFixture;

TEST_F(ArgsInTekIni, WrittenTextIsReadBackFromTheFile) {
    C_AVGLINE_ARGS a(2);
    a.vSetDefaults();
    a.vAddExtra(12);
    a.vSetAverageLine(0);
    vWrite("TEK.INI", "[通用/一般]\r\n");  // a release writes back a file that exists
    {
        // The inner block ends the reference before the file is looked at, because the text
        // reaches the disk on release.
        C_IniRef oRef("TEK.INI", true);
        C_IniSection oSection(oRef, "日  線~圖0");
        ASSERT_TRUE(bWriteChartArgs(oSection, "MA", a));
    }
    EXPECT_NE(sRead("TEK.INI").find("參數 MA=$ 2 5 14 0 1 22 10 0 1 12 * 1 0\r\n"), std::string::npos)
        << sRead("TEK.INI");
    vDestroyIniKeeper();  // read what the disk holds
    vCreateIniKeeper();
    C_AVGLINE_ARGS b(3);
    C_IniRef oRef("TEK.INI");
    ASSERT_TRUE(bReadChartArgs(C_IniSection(oRef, "日  線~圖0"), "MA", b));
    EXPECT_EQ(b.rValues(), a.rValues());
    EXPECT_EQ(b.iGetExtraCount(), 1);
    EXPECT_TRUE(b.bIsAverageLine(0));
    C_AVGLINE_ARGS c(3);
    // The read reports success for a section that does not exist, so the result does not tell
    // stored values from defaults.
    ASSERT_TRUE(bReadChartArgs(C_IniSection(oRef, "日  線~圖1"), "MA", c));
    EXPECT_EQ(c.rValues(), kDefaults) << "an absent key gives the defaults";
}

}  // namespace
