// The series record: deep resets and copies, the ascending search against
// std::lower_bound, and the week and month keys against a civil calendar
// written out here, under two machine time zones.
#include "formula/RawSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

using namespace N_FormulaData;

// Every field gets a non-zero value, so a reset or copy that misses one shows up. Slot 7 is the
// last of the eight parameters, and writing it relies on a new record already holding all eight.
T_RawSeries tFilled() {
    T_RawSeries t;
    t.vSetStockID("R0A000100");
    t.vSetFieldName("收盤價");
    t.tHead.wPeriodKind = PERIOD_DAY;
    t.vSetMultiplier(3);
    t.tHead.wFieldCode = 4;
    t.tHead.byHasToday = 1;
    t.tHead.byHasHistory = 1;
    t.tHead.iLastHistoryBar = 2;
    t.tHead.iFirstBarHeld = 5;
    t.tHead.dReference = 12.5;
    t.tHead.iReferenceKey = 20000;
    t.vValues = {1, 2, 3};
    t.vTimes = {19998, 19999, 20000};
    t.vParameters[7] = 9;
    return t;
}

TEST(RawSeries, ResetClearsEveryFieldAndKeepsEightParameters) {
    T_RawSeries t = tFilled();
    t.vReset();
    T_RawSeriesHead z;
    // Zeroing by memset covers any padding bytes too, which the memcmp over the whole head also
    // compares.
    std::memset(&z, 0, sizeof z);
    EXPECT_EQ(0, std::memcmp(&z, &t.tHead, sizeof z));
    EXPECT_TRUE(t.vValues.empty());
    EXPECT_TRUE(t.vTimes.empty());
    EXPECT_EQ(std::vector<double>(8, 0.0), t.vParameters);
}

TEST(RawSeries, CopyIsDeepAndTextsStayTerminated) {
    T_RawSeries a = tFilled();
    std::memset(a.tHead.szFieldName, 'x', sizeof a.tHead.szFieldName);  // no terminator
    T_RawSeries b;
    b = a;
    EXPECT_STREQ("R0A000100", b.tHead.szStockID);
    // The source array has no terminator, so the copy has to cut it to 23 characters and end it
    // itself.
    EXPECT_EQ(std::string(23, 'x'), b.tHead.szFieldName);
    // EXPECT_EQ binds its arguments by reference; a local copy works whatever the member's
    // alignment in the head.
    const double d = b.tHead.dReference;
    EXPECT_EQ(12.5, d);
    // Changes to the copy's vectors must not reach the source.
    b.vValues[0] = 100;
    b.vTimes.push_back(20001);
    b.vParameters[7] = 0;
    EXPECT_EQ(1, a.vValues[0]);
    EXPECT_EQ(3u, a.vTimes.size());
    EXPECT_EQ(9, a.vParameters[7]);
}

TEST(RawSeries, TextsAreCutAndMultiplierZeroIsOne) {
    T_RawSeries t;
    t.vSetStockID("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    t.vSetFieldName(std::string(40, 'f').c_str());
    t.vSetMultiplier(0);
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRS", t.tHead.szStockID);
    EXPECT_EQ(std::string(23, 'f'), t.tHead.szFieldName);
    EXPECT_EQ(1, t.tHead.wMultiplier);
}

TEST(RawSeries, SearchAscendingCases) {
    const std::vector<int32_t> v{10, 20, 30};
    // A hit gives its index. A miss gives the index of the first larger value: 25 gives 2, and 35,
    // past the end, gives the size, 3. Below the first value the result is -1, not 0.
    struct Case {
        int32_t x;
        int32_t iPos;
        bool bFound;
    } cases[] = {{5, -1, false}, {10, 0, true}, {20, 1, true}, {25, 2, false}, {30, 2, true}, {35, 3, false}};
    for (const Case& c : cases) {
        // Starts true, so a miss has to write false; the lower_bound test starts from false, so
        // there a hit has to write true.
        bool b = true;
        EXPECT_EQ(c.iPos, iSearchAscending(v, c.x, b)) << c.x;
        EXPECT_EQ(c.bFound, b) << c.x;
    }
    bool b = true;
    EXPECT_EQ(-1, iSearchAscending({}, 3, b));
    EXPECT_FALSE(b);
}

TEST(RawSeries, SearchAgreesWithLowerBound) {
    for (int n = 1; n <= 9; ++n) {
        std::vector<int32_t> v;
        // Gives 0, 4, 6, 10, 12...: strictly ascending with uneven gaps, so each position is
        // unambiguous.
        for (int i = 0; i < n; ++i) v.push_back(3 * i + (i % 2));
        for (int32_t x = -2; x <= 3 * n + 2; ++x) {
            const auto it = std::lower_bound(v.begin(), v.end(), x);
            const bool bIn = it != v.end() && *it == x;
            int32_t iWant = static_cast<int32_t>(it - v.begin());
            // lower_bound gives 0 both for a hit on the first value and for anything below it; the
            // search tells them apart with -1.
            if (!bIn && x < v.front()) iWant = -1;
            bool b = false;
            EXPECT_EQ(iWant, iSearchAscending(v, x, b)) << n << " " << x;
            EXPECT_EQ(bIn, b) << n << " " << x;
        }
    }
}

// Days from 1970-01-01 to a civil date, written out.
int32_t iDaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years too, where plain division would round towards zero.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Days since 1 March: April is month 1, (153 + 2) / 5 = 31.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

TEST(RawSeries, WeekAndMonthKeys) {
    EXPECT_EQ(0, iWeekKey(0));
    EXPECT_EQ(1, iWeekKey(3));  // 1970-01-04, a Sunday
    EXPECT_EQ(0, iWeekKey(2));  // the Saturday before
    // Month keys count from February 1970 as 0, so January is -1.
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(-1, iMonthKey(iDaysFromCivil(1970, 1, d))) << d;
    struct Case {
        int y, m;
    } cases[] = {{1970, 2}, {1999, 12}, {2000, 2}, {2024, 2}, {2026, 7}, {2026, 12}, {2038, 3}};
    for (const Case& c : cases) {
        // July 2026: 56 * 12 + 6 - 1 = 677.
        const int iWant = (c.y - 1970) * 12 + (c.m - 1) - 1;
        // The day before the next month's first, so leap Februaries end on the 29th.
        const int iLast = (c.m == 12 ? iDaysFromCivil(c.y + 1, 1, 1) : iDaysFromCivil(c.y, c.m + 1, 1)) - 1;
        EXPECT_EQ(iWant, iMonthKey(iDaysFromCivil(c.y, c.m, 1))) << c.y << "-" << c.m;
        EXPECT_EQ(iWant, iMonthKey(iLast)) << c.y << "-" << c.m << " last";
        EXPECT_EQ(iWant - 1, iMonthKey(iDaysFromCivil(c.y, c.m, 1) - 1)) << c.y << "-" << c.m << " before";
    }
    // Weeks change on Sunday.
    const int32_t iSunday = iDaysFromCivil(2026, 7, 5);
    EXPECT_EQ(iWeekKey(iSunday - 1) + 1, iWeekKey(iSunday));
    EXPECT_EQ(iWeekKey(iSunday), iWeekKey(iSunday + 6));
}

// The keys never follow the machine's zone (single-threaded: this test alone
// sets the process zone).
TEST(RawSeries, KeysAreTheSameUnderNewYorkAndTaipei) {
    const char* pOld = std::getenv("TZ");
    // Copied because setenv may invalidate the text getenv returned.
    const std::string sOld = pOld ? pOld : "";
    // Summer and winter days, plus month edges: midnight UTC on 1 January is still December in New
    // York.
    const int32_t aDays[] = {iDaysFromCivil(2026, 7, 15), iDaysFromCivil(2026, 1, 15), iDaysFromCivil(2026, 7, 31),
                             iDaysFromCivil(2026, 1, 1)};
    std::vector<int32_t> v[2];
    const char* aZones[] = {"America/New_York", "Asia/Taipei"};
    for (int z = 0; z < 2; ++z) {
        setenv("TZ", aZones[z], 1);
        tzset();
        for (int32_t d : aDays) {
            v[z].push_back(iMonthKey(d));
            v[z].push_back(iWeekKey(d));
        }
    }
    // Restored before the checks; a variable that was unset is removed, not left empty.
    if (pOld) setenv("TZ", sOld.c_str(), 1); else unsetenv("TZ");
    tzset();
    EXPECT_EQ(v[0], v[1]);
    EXPECT_EQ((2026 - 1970) * 12 + 6 - 1, v[0][0]);
    // Each day pushes its month key, then its week key, so index 2 is 15 January's month.
    EXPECT_EQ((2026 - 1970) * 12 + 0 - 1, v[0][2]);
}

}  // namespace
