// The date alignment of the data arrays: one record per bar whatever the
// source holds (nothing, records after the last bar, several records of one
// bar, records before the first bar, bars added since the load, minute
// bars compared by the noon mark); and the acquisition rule (two charts
// load the array once).
#include "chart/datasource/DataArray.h"
#include "chart/datasource/JpCharts.h"

#include "DataSourceFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using datasourcetest::C_DataSourceTest;
using datasourcetest::iDay;

#pragma pack(push, 1)
// Packed to 6 bytes, which leaves lValue at offset 2, misaligned for an int32_t. A reference must
// not bind to such a field, so the tests copy it with a unary plus first.
struct T_R {
    int16_t sDay = 0;
    int32_t lValue = 0;
};
#pragma pack(pop)

// Bars at the days' noon (or at the minute times given).
C_FakeTekDoc& rBars(C_FakeTekDoc& d, const std::vector<int32_t>& vTimes, int iLoaded = -1) {
    d.m_vRecords.clear();
    for (int32_t t : vTimes) d.m_vRecords.push_back(tBar(t, 10));
    // A negative iLoaded counts every bar as loaded. A smaller count, such as 1 of 3, stands for
    // bars that arrived after the load.
    d.m_iLoadedCount = iLoaded < 0 ? static_cast<int>(vTimes.size()) : iLoaded;
    return d;
}
// The result fits an int32_t up to day 24854; the noon of day 24855 would overflow.
int32_t lNoon(int iDayNumber) { return iDayNumber * 86400 + 43200; }

// The values of the aligned records, with how many records the source gave.
std::vector<int32_t> vAligned(const C_TEK_DOC& d, const std::vector<T_R>& vSource, bool bByTime, size_t& uRead) {
    std::vector<T_R> v;
    // uRead is both the cursor into vSource and the count reported to the caller, so it must start
    // at 0.
    uRead = 0;
    vAlignRecords(
        v, d, bByTime,
        [&](T_R& r) {
            // The end of the source does not advance the count, so uRead tells how many records
            // were really handed over, including one that was read and then found to lie past the
            // last bar.
            if (uRead >= vSource.size()) return false;
            r = vSource[uRead++];
            return true;
        },
        [](T_R& o, const T_R& r) {
            // Values add up, so a lost or doubled record shows in the sum; the day moves on to
            // that of the record merged last.
            o.lValue += r.lValue;
            o.sDay = r.sDay;
        },
        [](const std::vector<T_R>& vOut) {
            // An empty record has value 0 and repeats the day of the record before it, or day 0
            // when there is none yet.
            T_R e;
            e.sDay = vOut.empty() ? 0 : vOut.back().sDay;
            return e;
        });
    std::vector<int32_t> vValues;
    for (const T_R& r : v) vValues.push_back(+r.lValue);  // a value: the record is packed
    return vValues;
}

TEST(DataArray, AlignmentGivesOneRecordPerBar) {
    const int d0 = iDay(2024, 3, 4);  // a Monday
    struct Case {
        const char* pszName;
        std::vector<int32_t> vBars;
        int iLoaded;
        std::vector<T_R> vSource;
        bool bByTime;
        std::vector<int32_t> vExpected;
        // Pins where reading stops. With one of three bars loaded, the second record is read, lies
        // past that bar and ends the run, so 2 of the 3 records are consumed.
        size_t uRead;
    };
    // Worked sums: with bars on d0 and d0 + 7, the values 2 and 4 of the days between wait for the
    // later bar and join its own 8, giving 14. With records on d0 - 3 and d0 - 1, the first bar
    // collects 1 + 2 + 4 = 7.
    const Case cases[] = {
        {"no bars: no source read", {}, -1, {{static_cast<int16_t>(d0), 5}}, false, {}, 0},
        {"the first record after the last bar", {lNoon(d0), lNoon(d0 + 1)}, -1, {{static_cast<int16_t>(d0 + 5), 7}},
         false, {0, 0}, 1},
        {"several records between two bars go to the later",
         {lNoon(d0), lNoon(d0 + 7)}, -1,
         {{static_cast<int16_t>(d0), 1}, {static_cast<int16_t>(d0 + 1), 2}, {static_cast<int16_t>(d0 + 2), 4},
          {static_cast<int16_t>(d0 + 7), 8}},
         false, {1, 14}, 4},
        {"records before the first bar merge into it",
         {lNoon(d0), lNoon(d0 + 1)}, -1,
         {{static_cast<int16_t>(d0 - 3), 1}, {static_cast<int16_t>(d0 - 1), 2}, {static_cast<int16_t>(d0), 4},
          {static_cast<int16_t>(d0 + 1), 8}},
         false, {7, 8}, 4},
        {"bars added since the load stay empty",
         {lNoon(d0), lNoon(d0 + 1), lNoon(d0 + 2)}, 1,
         {{static_cast<int16_t>(d0), 1}, {static_cast<int16_t>(d0 + 1), 2}, {static_cast<int16_t>(d0 + 2), 4}},
         false, {1, 0, 0}, 2},
        {"a day without a record", {lNoon(d0), lNoon(d0 + 1), lNoon(d0 + 2)}, -1,
         {{static_cast<int16_t>(d0), 1}, {static_cast<int16_t>(d0 + 2), 4}}, false, {1, 0, 4}, 2},
        // A 10:00 minute bar precedes the day's record (its noon mark); by
        // day number it would take it.
        {"minute bars by the noon mark", {d0 * 86400 + 36000, d0 * 86400 + 43200, d0 * 86400 + 46800}, -1,
         {{static_cast<int16_t>(d0), 3}}, true, {0, 3, 0}, 1},
        {"the same minute bars by day number", {d0 * 86400 + 36000, d0 * 86400 + 43200}, -1,
         {{static_cast<int16_t>(d0), 3}}, false, {3, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        C_FakeTekDoc d(oTestCommodity(1));
        rBars(d, c.vBars, c.iLoaded);
        size_t uRead = 0;
        EXPECT_EQ(vAligned(d, c.vSource, c.bByTime, uRead), c.vExpected);
        EXPECT_EQ(uRead, c.uRead);
    }
}

TEST(DataArray, TrailingEmptyRecordsKeepTheLastDay) {
    const int d0 = iDay(2024, 3, 4);
    C_FakeTekDoc d(oTestCommodity(1));
    rBars(d, {lNoon(d0), lNoon(d0 + 1), lNoon(d0 + 2)});
    std::vector<T_R> v;
    bool bGiven = false;
    vAlignRecords(
        v, d, false,
        [&](T_R& r) {
            // The source holds a single record, on the first bar's day, so the other two bars can
            // be filled by the empty-record callback alone.
            if (bGiven) return false;
            bGiven = true;
            r = {static_cast<int16_t>(d0), 9};
            return true;
        },
        [](T_R&, const T_R&) {},
        [](const std::vector<T_R>& vOut) {
            T_R e;
            e.sDay = vOut.empty() ? 0 : vOut.back().sDay;
            return e;
        });
    // Stops the test here on a wrong size, because the checks below index the records.
    ASSERT_EQ(v.size(), 3u);
    // The second bar copies d0 from the first, and the third copies it from the second: the day
    // carries along the chain instead of falling to 0 or taking the bar's own day.
    EXPECT_EQ(+v[1].sDay, d0);
    EXPECT_EQ(+v[2].sDay, d0);
    EXPECT_EQ(+v[2].lValue, 0);
}

class DataArrayAcquire : public C_DataSourceTest {};

TEST_F(DataArrayAcquire, TwoChartsLoadTheInstitutionalArrayOnceAndItStaysLoaded) {
    vWeekdays(iDay(2024, 3, 4), 5);
    C_DAY_TEK_DOC& d = rDoc(oNamed("SYM1"));
    const std::string sPath = sJpFilePath(d.m_oCommodity);
    // The path needs the document's commodity, so the file is stored after the document is made.
    // This works because the array is loaded when a chart acquires it, not when the document is
    // built.
    m_oFiles.vPut<T_JP_DATA>(sPath, {{static_cast<int16_t>(iDay(2024, 3, 5)), 100, 0, 0}});
    {
        C_TEKCHART_JP a(&d, m_tSection, nullptr, 7, false);
        C_TEKCHART_JP_LINE b(&d, m_tSection, nullptr, 1, false);
        // The fake reader logs a path at each open, so one entry for two charts means one load.
        EXPECT_EQ(m_oFiles.vAsked.size(), 1u);
        EXPECT_EQ(pJpArrayOf(&d)->m_iRefCount, 2);
    }
    // Both charts have left their scope and given back their references; the array itself still
    // belongs to the document.
    EXPECT_EQ(pJpArrayOf(&d)->m_iRefCount, 0);
    C_TEKCHART_JP c(&d, m_tSection, nullptr, 7, false);
    EXPECT_EQ(m_oFiles.vAsked.size(), 1u) << "the records stay with the document";
    ASSERT_EQ(c.rSeries(0).size(), 5u);
    // The bars run from Monday March 4 to Friday, so the record of March 5 lands on index 1.
    EXPECT_FLOAT_EQ(c.rSeries(0)[1], 100);
}

TEST_F(DataArrayAcquire, WithoutAMakerTheDocumentHasNoArraysAndTheChartsStayEmpty) {
    // Must come before rDoc, since the document gets its arrays while it is being built. SetUp
    // installs the maker again for the next test.
    vSetDocArrayMaker(nullptr);
    vWeekdays(iDay(2024, 3, 4), 5);
    C_DAY_TEK_DOC& d = rDoc(oNamed("SYM1"));
    EXPECT_EQ(d.m_pJpArray, nullptr);
    C_TEKCHART_JP c(&d, m_tSection, nullptr, 7, false);
    // The bars exist, but with no array to align the series has no entries at all, rather than
    // five zeros.
    EXPECT_TRUE(c.rSeries(0).empty());
    EXPECT_EQ(c.pGetRangeInfo(0, 5), nullptr);
}

}  // namespace
