// The home page's number texts, the "00" code test and the yearly EPS.
#include "screens/fundamentals/HomePageText.h"

#include <gtest/gtest.h>

namespace {

// The first text has groups of three digits and two decimals, the second groups of four and three
// decimals; whole numbers lose the decimals. -0.004 rounds to a plain "0" without a sign in the
// first but stays "-0.004" in the second.
TEST(HomePageText, NumberTexts) {
    struct {
        double d;
        const char* psz2;
        const char* psz3;
    } const aCases[] = {
        {12345.25, "12,345.25", "1,2345.250"}, {1200, "1,200", "1200"},       {-1234.5, "-1,234.50", "-1234.500"},
        {-0.004, "0", "-0.004"},               {1234567.891, "1,234,567.89", "123,4567.891"}, {0, "0", "0"},
        {123456789.12, "123,456,789.12", "1,2345,6789.120"}, {-98765432.1, "-98,765,432.10", "-9876,5432.100"},
    };
    for (const auto& c : aCases) {
        char sz[100];
        vFormatNumber2(sz, sizeof sz, c.d);
        EXPECT_STREQ(c.psz2, sz) << c.d;
        vFormatNumber3(sz, c.d);
        EXPECT_STREQ(c.psz3, sz) << c.d;
    }
    // Six bytes hold five characters and the terminator, so "12,345.25" is cut to "12,34".
    char szSmall[6];
    vFormatNumber2(szSmall, sizeof szSmall, 12345.25);
    EXPECT_STREQ("12,34", szSmall);
}

TEST(HomePageText, ZeroPrefixedCodes) {
    // Two leading zeros are needed, so a lone "0" and an empty code answer false.
    struct {
        const char* psz;
        bool b;
    } const aCases[] = {{"0050", true}, {"00632R", true}, {"2330", false}, {"1101 ", false}, {"0", false}, {"", false}};
    for (const auto& c : aCases) EXPECT_EQ(c.b, bIsZeroPrefixedCode(c.psz)) << c.psz;
}

TEST(HomePageText, YearEpsIsTheNewestOfTheRecordsYear) {
    T_BAS_INCOME_ROW a[5] = {};
    const int16_t aq[5] = {20242, 20241, 20234, 20233, 20224};
    for (int i = 0; i < 5; ++i) {
        a[i].sYqtr = aq[i];
        // The EPS is the index plus one, so a result names its record. n = 3 is quarter 20233; the
        // newest of 2023 is index 2, giving 3. An index outside the five records gives 0.
        a[i].ad[BAS_INC_EPS] = i + 1;
    }
    struct {
        int n;
        double d;
    } const aCases[] = {{0, 1}, {1, 1}, {2, 3}, {3, 3}, {4, 5}, {5, 0}, {44, 0}, {-1, 0}};
    for (const auto& c : aCases) EXPECT_DOUBLE_EQ(c.d, dYearEps(a, 5, c.n)) << c.n;
}

}  // namespace
