/*
 * Feeds stored text to the reader of simulated bars and compares the rows and the damage flag it
 * hands back, then checks how seconds map to a day number. A stored value is a row count followed
 * by rows of marker, seconds and four prices, each field closed by a space.
 */
#include "chart/view/SimulatedBars.h"

#include <gtest/gtest.h>

namespace {

using namespace N_Tek;

TEST(SimulatedRows, StoredValuesGiveTheirRowsAndSayWhenDamaged) {
    struct T_Case {
        const char* pszValue;
        size_t uRows;
        bool bDamaged;
        bool bLastPricesRead;
    };
    // Seconds that are no number or are too large drop the row and set the flag, while trailing
    // letters are tolerated: "-28800x" still gives a row. Prices that run out early leave the flag
    // unset.
    const T_Case kCases[] = {
        {"", 0, false, false},
        {"0 ", 0, false, false},
        {"x ", 0, false, false},
        {"1 ｏ 1710000000 10 9 11 8.5 ", 1, false, true},
        // Five said, three there: the three stay.
        {"5 ｏ 1 1 1 1 1 X 2 2 2 2 2 ｏ 3 3 3 3 3 ", 3, true, true},
        // The second row ends after its seconds: taken with empty prices.
        {"2 ｏ 1 1 1 1 1 X 2 ", 2, false, false},
        {"2 ｏ 1 1 1 1 1 X abc 2 2 2 2 ", 1, true, true},
        {"2 ｏ 1 1 1 1 1 X 99999999999 2 2 2 2 ", 1, true, true},
        {"1 ｏ -28800x 1 1 1 1 ", 1, false, true},
        {"1 ｏ 5 1 1 1 ", 1, false, false},
    };
    for (const T_Case& c : kCases) {
        bool bDamaged = false;
        const std::vector<T_SimStoredRow> v = vReadSimulatedRows(c.pszValue, "2330", &bDamaged);
        EXPECT_EQ(v.size(), c.uRows) << c.pszValue;
        EXPECT_EQ(bDamaged, c.bDamaged) << c.pszValue;
        // back() on an empty vector is undefined, so bLastPricesRead is not compared for rows of
        // size 0.
        if (!v.empty()) EXPECT_EQ(v.back().bPricesRead(), c.bLastPricesRead) << c.pszValue;
    }
    const std::vector<T_SimStoredRow> v = vReadSimulatedRows("2 ｏ 1710000000 10 9 11 8.5 X -28800x 1 ", "2330");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].sMarker, "ｏ");
    EXPECT_EQ(v[0].lSeconds, 1710000000);
    EXPECT_EQ(v[0].asPrice[3], "8.5");
    EXPECT_EQ(v[1].sMarker, "X");
    EXPECT_EQ(v[1].lSeconds, -28800);
    EXPECT_EQ(v[1].asPrice[0], "1");
    EXPECT_EQ(v[1].asPrice[1], "");
}

TEST(SimulatedRows, TheDayOfABarIsItsDateAtUtcPlus8) {
    const int32_t kDay = 19788;  // 2024-03-06
    EXPECT_EQ(iSimBarDay(kDay * 86400 - 28800), kDay);       // 00:00 UTC+8
    EXPECT_EQ(iSimBarDay(kDay * 86400 - 28800 - 1), kDay - 1);
    EXPECT_EQ(iSimBarDay(kDay * 86400 + 43200), kDay);       // a history bar
    EXPECT_EQ(iSimBarDay(kDay * 86400 + 18000), kDay);       // a live bar
    // -28801 + 28800 is -1, which must round down to day -1; plain integer division would give 0.
    EXPECT_EQ(iSimBarDay(-28801), -1);
    EXPECT_EQ(sSimBarsKey("日  線", "2330"), "Sim_KChart<日  線>2330");
}

}  // namespace
