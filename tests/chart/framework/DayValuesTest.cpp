// Daily records laid on the bars of day and minute documents.
#include "chart/framework/DayValues.h"

#include "support/FakeTekDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kDay = 20000;  // a day number; bars and records count from it

// The test checks the second value as ten times the first, so a record's third number must be ten
// times its second, and vFirstValues needs one entry per bar.
struct T_DayValuesCase {
    const char* pszName;
    int iKind;                          // 0 day bars, 3 five-minute bars
    std::vector<int32_t> vBarTimes;     // seconds past kDay's midnight
    std::vector<T_DAY_VALUES> vRecords;  // days relative to kDay
    std::vector<int32_t> vFirstValues;  // expected first value per bar
};

// The bar times are in seconds, so 2 * d is midnight two days after kDay. On minute bars the
// record of day 1 is still hidden at d + noon - 300, five minutes before noon, and shows at d +
// noon itself.
std::vector<T_DayValuesCase> vDayValuesCases() {
    const int32_t d = 86400, noon = 43200;
    return {
        {"NoRecordsGiveZeros", 0, {0, d, 2 * d}, {}, {0, 0, 0}},
        {"ARecordShowsOnItsDayBar", 0, {0, d, 2 * d}, {{1, 7, 70}}, {0, 7, 7}},
        {"OnMinuteBarsARecordShowsFromNoon", 3, {d + 9 * 3600, d + noon - 300, d + noon, d + 13 * 3600},
         {{1, 7, 70}}, {0, 0, 7, 7}},
        {"LaterBarsRepeatTheLastRecord", 0, {0, d, 2 * d, 3 * d, 4 * d}, {{0, 1, 10}, {1, 2, 20}}, {1, 2, 2, 2, 2}},
        {"AGapKeepsTheOlderValues", 0, {0, d, 2 * d, 3 * d, 4 * d, 5 * d}, {{0, 1, 10}, {4, 5, 50}},
         {1, 1, 1, 1, 5, 5}},
        {"RecordsBeforeTheFirstBarLeaveOnlyTheLatest", 0, {3 * d, 4 * d}, {{0, 1, 10}, {1, 2, 20}, {4, 3, 30}},
         {2, 3}},
        {"ARecordOnADayWithoutBarsShowsFromTheNextBar", 0, {0, 2 * d, 3 * d}, {{1, 4, 40}, {3, 6, 60}}, {0, 4, 6}},
    };
}

class DayValuesOnBars : public ::testing::TestWithParam<T_DayValuesCase> {};

TEST_P(DayValuesOnBars, EachBarCarriesTheLatestRecordInForce) {
    const T_DayValuesCase& c = GetParam();
    C_FakeTekDoc oDoc(oTestCommodity(1));
    oDoc.m_iKind = c.iKind;
    // 20000 * 86400 is 1,728,000,000, and adding the largest offset of the cases, 5 * 86400, still
    // fits int32_t.
    for (int32_t t : c.vBarTimes) oDoc.m_vRecords.push_back(tBar(kDay * 86400 + t, 10));
    T_DAY_CURSOR tCursor;
    // Taken by value because the case is const: the relative day becomes an absolute one in the
    // copy.
    for (T_DAY_VALUES r : c.vRecords) {
        r.iDay += kDay;
        tCursor.vRecords.push_back(r);
    }
    std::vector<T_DAY_VALUES> vOut{{1, 2, 3}};  // emptied first
    vLayDayValuesOnBars(vOut, oDoc, tCursor);
    // A wrong size has to stop the test here, since the loop below indexes vFirstValues by the
    // size of the output.
    ASSERT_EQ(vOut.size(), c.vBarTimes.size());
    for (size_t i = 0; i < vOut.size(); ++i) {
        EXPECT_EQ(vOut[i].iValue1, c.vFirstValues[i]) << "bar " << i;
        EXPECT_EQ(vOut[i].iValue2, c.vFirstValues[i] * 10) << "bar " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DayValuesOnBars, ::testing::ValuesIn(vDayValuesCases()),
                         [](const ::testing::TestParamInfo<T_DayValuesCase>& i) { return std::string(i.param.pszName); });

TEST(DayValues, ADocumentWithoutBarsGivesNothingAndTheCursorStopsAtTheEnd) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    T_DAY_CURSOR tCursor;
    tCursor.vRecords = {{5, 1, 2}};
    std::vector<T_DAY_VALUES> vOut{{1, 2, 3}};
    // Without bars no record is used up: the same cursor still gives the record of day 5
    // afterwards, and reports its end on the read after that.
    vLayDayValuesOnBars(vOut, oDoc, tCursor);
    EXPECT_TRUE(vOut.empty());
    T_DAY_VALUES r;
    ASSERT_TRUE(bNextDayValues(tCursor, r));
    EXPECT_EQ(r.iDay, 5);
    EXPECT_FALSE(bNextDayValues(tCursor, r));
    EXPECT_EQ(r.iDay, 5);  // left as it was
}

}  // namespace
