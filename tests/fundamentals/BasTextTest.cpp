// The fundamentals text helpers, from their worked examples.
#include "fundamentals/BasText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Checks the text helpers with tables of inputs and exact results. Most of the helpers write into
// a string passed by reference, so the checks read that string and, where there is one, the return
// value. The row separator is an object instead: iSeparate fills its rows and their count, and the
// test joins the rows again to compare them with the input.
TEST(BasTextTest, RocDates) {
    // The year shown is the calendar year less 1911: 2024 gives 113 and 1900 gives -11. January 1
    // stands for a year without month and day. Day 0, month 13 and years before 1900 are refused,
    // but a day is not checked against its month, so February 31 passes.
    const struct {
        int32_t lDate;
        bool bValid;
        const char* pszText;
    } cases[] = {
        {20240315, true, "113/03/15"}, {20240101, true, "113/--/--"}, {20240100, false, ""},
        {18991231, false, ""},         {20240231, true, "113/02/31"}, {20241301, false, ""},
        {20240115, true, "113/01/15"}, {19000101, true, "-11/--/--"},
    };
    for (const auto& t : cases) {
        // Starting from old text shows that a refused date empties the string.
        std::string s = "old";
        EXPECT_EQ(t.bValid, bFormatRocDate(t.lDate, s)) << t.lDate;
        EXPECT_EQ(t.pszText, s) << t.lDate;
    }
    std::string s;
    // A size of 5 yields four characters, one place fewer than the size.
    EXPECT_TRUE(bFormatRocDate(20240315, s, 5));
    EXPECT_EQ("113/", s);
}

// Day 01 alone is not enough: 113/02/01 stays as it is, and so does text that is no date.
TEST(BasTextTest, YearOnlyMarkNeedsBothMonthAndDay) {
    for (const auto& [pszIn, pszOut] : std::vector<std::pair<const char*, const char*>>{
             {"113/01/01", "113/--/--"}, {"113/01/15", "113/01/15"}, {"113/02/01", "113/02/01"}, {"abc", "abc"}}) {
        std::string s = pszIn;
        vMarkYearOnlyDate(s);
        EXPECT_EQ(pszOut, s);
    }
}

// Rounding comes before grouping, so 999.999 gains a comma as 1,000.00, and -0.004 loses its sign
// once it rounds to zero.
TEST(BasTextTest, ThousandsWithTwoDecimals) {
    const struct {
        double d;
        const char* pszText;
    } cases[] = {
        {1234567.891, "1,234,567.89"}, {999.999, "1,000.00"}, {123.45, "123.45"}, {-5, "-5.00"},
        {-0.004, "0.00"},              {0, "0.00"},           {100000, "100,000.00"}, {-1234.5, "-1,234.50"},
    };
    for (const auto& t : cases) {
        std::string s;
        vFormatThousands2(t.d, s);
        EXPECT_EQ(t.pszText, s) << t.d;
    }
    // A value of 300 digits stays within the 49 characters.
    std::string s;
    vFormatThousands2(-1e300, s);
    EXPECT_EQ(49u, s.size());
    // The text is cut, not refused. Sign and commas count towards the 49, so the last group stops
    // after two digits.
    EXPECT_EQ("-1,000,000,000,000,000,052,504,760,255,204,420,24", s);
}

// 16777217 is 2^24 + 1, the first whole number a float cannot hold, and the smallest int64_t has
// no positive counterpart in its type. Both fail if the value passes through a float or is simply
// negated.
TEST(BasTextTest, WholeNumbersAreExact) {
    const struct {
        int64_t ll;
        const char* pszText;
    } cases[] = {
        {0, "0"},           {999, "999"},
        {1000, "1,000"},    {-1234, "-1,234"},
        {1234567, "1,234,567"}, {20000001, "20,000,001"},
        {16777217, "16,777,217"}, {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& t : cases) {
        std::string s;
        vFormatWholeNumber(t.ll, s);
        EXPECT_EQ(t.pszText, s) << t.ll;
    }
}

// Padding fills up to the width and does not shorten a longer text.
TEST(BasTextTest, PadLeft) {
    std::string s = "12.5";
    vPadLeft(8, s);
    EXPECT_EQ("    12.5", s);
    s = "12345678";
    vPadLeft(8, s);
    EXPECT_EQ("12345678", s);
    s = "123456789";
    vPadLeft(8, s);
    EXPECT_EQ("123456789", s);
}

// Width 5 counts double-byte characters, so a row closes at 9 or 10 bytes. A rest of one or two
// single bytes joins the last row: 20 letters give 9 and 11, not 9, 9 and 2.
TEST(BasTextTest, RowSeparation) {
    std::string sBig5;
    for (int i = 0; i < 10; ++i) sBig5 += "\xa4\xa4";  // ten double-byte characters
    const struct {
        std::string sText;
        int16_t iWidth;
        std::vector<size_t> vRowBytes;
    } cases[] = {
        {sBig5, 5, {10, 10}},
        {std::string(25, 'a'), 5, {9, 9, 7}},
        {std::string(20, 'a'), 5, {9, 11}},
        {std::string(10, 'a'), 5, {10}},
        {"a" + sBig5, 5, {9, 10, 2}},  // a character is never divided
    };
    for (const auto& t : cases) {
        C_CHINESE_ROW_SEPARATER c;
        EXPECT_EQ(static_cast<int>(t.vRowBytes.size()), c.iSeparate(t.iWidth, t.sText.c_str())) << t.sText;
        // An ASSERT, because the loop below indexes the expected sizes by iUsedRows.
        ASSERT_EQ(static_cast<int>(t.vRowBytes.size()), c.iUsedRows);
        std::string sJoined;
        for (int i = 0; i < c.iUsedRows; ++i) {
            EXPECT_EQ(t.vRowBytes[static_cast<size_t>(i)], c.pRows[static_cast<size_t>(i)].size()) << t.sText << " row " << i;
            sJoined += c.pRows[static_cast<size_t>(i)];
        }
        EXPECT_EQ(t.sText, sJoined);
    }
    C_CHINESE_ROW_SEPARATER c;
    // No width or no text gives zero rows.
    EXPECT_EQ(0, c.iSeparate(0, "abc"));
    EXPECT_EQ(0, c.iSeparate(5, nullptr));
}

}  // namespace
