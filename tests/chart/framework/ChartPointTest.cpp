// The time texts of chart positions: written and parsed back, and refused
// when they cannot name a bar.
#include "chart/framework/ChartPoint.h"

#include <gtest/gtest.h>

namespace {

// The plus sign separates the two numbers and is not the sign of the second, so -11 is written
// "+-11". An overshoot of zero has no suffix.
TEST(ChartTimeText, OvershootFollowsAPlus) {
    EXPECT_EQ(sChartTimeText(1704067200, 0), "1704067200");
    EXPECT_EQ(sChartTimeText(1704067200, 3), "1704067200+3");
    EXPECT_EQ(sChartTimeText(1704067200, -11), "1704067200+-11");
}

struct T_ParseCase {
    const char* pszText;
    int32_t iTime;
    int32_t iOvershoot;
};
class ParseTimeText : public ::testing::TestWithParam<T_ParseCase> {};
TEST_P(ParseTimeText, ReadsBackWhatWasWritten) {
    // Both start at -1, which no row expects, so an output left unwritten fails.
    int32_t t = -1, o = -1;
    vParseChartTimeText(GetParam().pszText, t, o);
    EXPECT_EQ(t, GetParam().iTime);
    EXPECT_EQ(o, GetParam().iOvershoot);
    // This needs each text in the form the writer gives: "1704067200+0" would not fit the table.
    EXPECT_EQ(sChartTimeText(t, o), GetParam().pszText);
}
INSTANTIATE_TEST_SUITE_P(Texts, ParseTimeText,
                         ::testing::Values(T_ParseCase{"1704067200", 1704067200, 0},
                                           T_ParseCase{"1704067200+3", 1704067200, 3},
                                           T_ParseCase{"1704067200+-11", 1704067200, -11},
                                           T_ParseCase{"-5", -5, 0}));

class BadTimeText : public ::testing::TestWithParam<const char*> {};
TEST_P(BadTimeText, IsRefused) {
    // A text may fail late, as "1704067200+" does after a good time, and still neither output may
    // change.
    int32_t t = 7, o = 7;
    EXPECT_THROW(vParseChartTimeText(GetParam(), t, o), EXP_BAD_GRID_TIME_STR);
    EXPECT_EQ(t, 7) << "nothing written";
    EXPECT_EQ(o, 7);
}
// "17040672000" exceeds 32 bits; an overshoot of 2000000 fits them and is refused all the same.
INSTANTIATE_TEST_SUITE_P(Texts, BadTimeText,
                         ::testing::Values("", "0", "0+3", "abc", "1704067200+", "1704067200x", "17040672000",
                                           "1704067200+99999999999", "1704067200+2000000", " 1704067200+3 x"));

}  // namespace
