/*
 * Checks how day records fold into week and month records, from the calendar arithmetic up to the
 * bytes of the files. A typical test writes a day file and closes it, opens the period file,
 * passes days to bUpdateFromDays or calls bRebuild, closes again and compares the whole file with
 * bytes built by hand. The day file matters even when days are passed in, because periods can be
 * recomputed from it. Which value is taken as last, first, high, low or sum depends on the record
 * type.
 */
#include "history/HisKinds.h"
#include "history/WMPeriod.h"

#include "support/HisTestUtil.h"

#include <array>

namespace {

using his_test::C_Bytes;
using namespace KIV;

struct T_WMFoldKey {
    uint8_t a[11] = {};
};

// The word goes in low byte first: (0x03, 0x0102, 0x12) gives 03 02 01 12 and seven zero bytes.
// The expected paths below show the same parts as 12/0102/03.
T_WMFoldKey tWMFoldKey(uint8_t b0, uint16_t w1, uint8_t b3) {
    T_WMFoldKey k;
    k.a[0] = b0;
    k.a[1] = static_cast<uint8_t>(w1 & 0xFF);
    k.a[2] = static_cast<uint8_t>(w1 >> 8);
    k.a[3] = b3;
    return k;
}

// 2022-12-30 (Friday) .. 2023-01-03 (Tuesday): two weeks and two months.
constexpr int16_t kFri = 19356, kSat = 19357, kMon = 19359, kTue = 19360;

struct T_PeriodCase {
    int iDay;
    int iWeek;
    int iMonth;
};

TEST(WMPeriodTest, KeysOfDaysAndFirstDaysOfPeriods) {
    // Weeks open on Sunday and count as (day + 4) / 7: day 3 gives 1, day 19357 gives 19361 / 7 =
    // 2765. Months count from February 1970 as 0, so January 1970 is -1 and January 2020 is 50 *
    // 12 - 1 = 599.
    const T_PeriodCase aCases[] = {
        {0, 0, -1},            // 1970-01-01, a Thursday
        {3, 1, -1},            // the first Sunday opens week 1
        {31, 5, 0},            // 1970-02-01
        {18262, 2609, 599},    // 2020-01-01
        {18321, 2617, 600},    // 2020-02-29, a leap day (a Saturday)
        {kSat, 2765, 634},     // 2022-12-31, a Saturday
        {19358, 2766, 635},    // 2023-01-01, a Sunday
    };
    for (const T_PeriodCase& c : aCases) {
        SCOPED_TRACE(c.iDay);
        EXPECT_EQ(c.iWeek, iWeekKey(c.iDay));
        EXPECT_EQ(c.iMonth, iMonthKey(c.iDay));
        // A week's first day lies at most six days before the day itself. For a month, the first
        // day must carry the month's key and the day before it the previous key, which pins the
        // boundary without knowing the month's length.
        EXPECT_LE(iPeriodFirstDay(c.iWeek, true), c.iDay);
        EXPECT_GT(iPeriodFirstDay(c.iWeek, true) + 7, c.iDay);
        EXPECT_EQ(c.iMonth, iMonthKey(iPeriodFirstDay(c.iMonth, false)));
        EXPECT_EQ(c.iMonth - 1, iMonthKey(iPeriodFirstDay(c.iMonth, false) - 1));
    }
    // 2766 * 7 - 4 = 19358, the Sunday 2023-01-01, which opens both a week and a month.
    EXPECT_EQ(19358, iPeriodFirstDay(2766, true));
    EXPECT_EQ(19358, iPeriodFirstDay(635, false));
    EXPECT_EQ(18262, iPeriodFirstDay(599, false));
}

template <class Record, class... V>
Record tWMFoldDay(int iDay, V... v) {
    Record r;
    r.m_Key = static_cast<typename Record::KeyType>(iDay);
    using T = std::remove_extent_t<decltype(Record::m_aValue)>;
    // The explicit cast lets callers mix int, float and negative arguments, which brace
    // initialisation would otherwise refuse as narrowing. Values beyond the ones given keep what
    // the record's constructor left in them.
    const T a[] = {static_cast<T>(v)...};
    for (size_t k = 0; k < sizeof...(V); ++k) r.m_aValue[k] = a[k];
    return r;
}

class WMFoldTest : public his_test::C_HisDirTest {
protected:
    template <class File, class Record>
    void vWriteDays(File& f, const std::vector<Record>& v) {
        // An ASSERT returns only from this helper, so a failed write marks the test as failed but
        // the caller runs on.
        ASSERT_EQ(static_cast<int>(v.size()), f.iWrite(v.data(), static_cast<uint32_t>(v.size())));
        f.vClose();
    }

    // The head of a period record is its key, the first day folded in and the day after the last
    // one folded in. A period of Monday and Tuesday therefore ends at kTue + 1.
    static C_Bytes& period(C_Bytes& b, int16_t iKey, int16_t iFirst, int16_t iEnd) {
        return b.i16(iKey).i16(iFirst).i16(iEnd);
    }

    // The first five values fold as last, first, high, low and sum, in this order. The four days
    // fall into two weeks and also into two months, with the cut between Saturday and Monday in
    // both cases.
    static std::vector<DayRecord46> vStockDays() {
        return {
            tWMFoldDay<DayRecord46>(kFri, 10, 9, 11, 8, 100),
            tWMFoldDay<DayRecord46>(kSat, 50, 50, 60, 0, 1000),  // low 0: never enters a recomputed period
            tWMFoldDay<DayRecord46>(kMon, 12, 10, 13, 9, 200),
            tWMFoldDay<DayRecord46>(kTue, 11, 12, 14, 7, -5),    // a negative volume counts as 0
        };
    }
    void vWriteStockDays() {
        DayHisFile day(false);
        ASSERT_TRUE(day.bOpen("2330"));
        vWriteDays(day, vStockDays());
    }
    static std::string sStockPeriods(int16_t iFirstKey) {
        C_Bytes b;
        // One record takes 26 bytes: three 16-bit fields and five 32-bit values.
        b.text(sHeader(8, 26, 2));
        // Saturday is left out for its low of 0, so the period equals Friday alone and ends at
        // kFri + 1.
        period(b, iFirstKey, kFri, kFri + 1).u32(10).u32(9).u32(11).u32(8).u32(100);
        // Last 11 from Tuesday, first 10 from Monday, high 14, low 7, and volume 200 + 0 because
        // Tuesday's is negative.
        period(b, static_cast<int16_t>(iFirstKey + 1), kMon, kTue + 1).u32(11).u32(10).u32(14).u32(7).u32(200);
        return b.str();
    }
};

TEST_F(WMFoldTest, StockDaysFoldIntoWeeksAndMonths) {
    vWriteStockDays();
    const std::vector<DayRecord46> v = vStockDays();
    for (bool bWeek : {true, false}) {
        SCOPED_TRACE(bWeek ? "week" : "month");
        WMHisFile f(false);
        ASSERT_TRUE(f.bOpen("2330", bWeek));
        EXPECT_TRUE(f.bUpdateFromDays(v.data(), static_cast<int>(v.size())));
        f.vClose();
        // The same expectation serves both kinds, since only the keys differ: weeks 2765 and 2766,
        // months 634 and 635.
        EXPECT_EQ(sStockPeriods(bWeek ? 2765 : 634), sRead(bWeek ? "HIS/WEEK/2/3/2330" : "HIS/MONTH/2/3/2330"));
    }
}

TEST_F(WMFoldTest, TwoDaysOfOneWeekTakeLastFirstHighLowAndSum) {
    DayHisFile day(false);
    ASSERT_TRUE(day.bOpen("2330"));
    const std::vector<DayRecord46> v = {tWMFoldDay<DayRecord46>(kMon, 10, 9, 11, 8, 100),
                                        tWMFoldDay<DayRecord46>(kTue, 12, 10, 13, 9, 200)};
    vWriteDays(day, v);
    WMHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330", true));
    ASSERT_TRUE(f.bUpdateFromDays(v.data(), 2));
    f.vClose();
    C_Bytes b;
    b.text(sHeader(8, 26, 1));
    // Tuesday's last 12, Monday's first 9, high 13, low 8, and volume 100 + 200 = 300.
    period(b, 2766, kMon, kTue + 1).u32(12).u32(9).u32(13).u32(8).u32(300);
    EXPECT_EQ(b.str(), sRead("HIS/WEEK/2/3/2330"));
}

TEST_F(WMFoldTest, IndexDaysFoldAsFloats) {
    IndexDayHisFile day(false);
    ASSERT_TRUE(day.bOpen("1000"));
    CommonRecord<long, 26> a, b, c;
    a.m_Key = kFri;
    b.m_Key = kMon;
    c.m_Key = kTue;
    // The three days hold 1, 2 and 3 times (k + 1), so a result tells its rule: in the second week
    // 3 times is the last day, 2 times the first day and 5 times the sum.
    for (int k = 0; k < 26; ++k) {
        a.m_aValue[k] = static_cast<uint32_t>(k + 1);
        b.m_aValue[k] = static_cast<uint32_t>(2 * (k + 1));
        c.m_aValue[k] = static_cast<uint32_t>(3 * (k + 1));
    }
    // Without this the low would be Monday's 8 and could not be told from a value taken from the
    // first day.
    c.m_aValue[3] = 1;  // a lower low
    vWriteDays(day, std::vector<CommonRecord<long, 26>>{a, b, c});
    WMIndexHisFile f(false);
    ASSERT_TRUE(f.bOpen("1000", true));
    const CommonRecord<long, 26> aBatch[] = {a, b, c};
    ASSERT_TRUE(f.bUpdateFromDays(aBatch, 3));
    f.vClose();
    C_Bytes x;
    x.text(sHeader(8, 110, 2));
    period(x, 2765, kFri, kFri + 1);
    for (int k = 0; k < 26; ++k) x.f32(static_cast<float>(k + 1));
    period(x, 2766, kMon, kTue + 1);
    // last, first, high, low, 14 sums, 8 firsts
    x.f32(3 * 1).f32(2 * 2).f32(3 * 3).f32(1);
    // Monday's 2 * (k + 1) plus Tuesday's 3 * (k + 1).
    for (int k = 4; k < 18; ++k) x.f32(static_cast<float>(5 * (k + 1)));
    for (int k = 18; k < 26; ++k) x.f32(static_cast<float>(2 * (k + 1)));
    EXPECT_EQ(x.str(), sRead("HIS/IBS/WEEK/1/0/1000.IBS"));
}

TEST_F(WMFoldTest, BigVolumeDaysEnterOnlyWithTheirFirstThreeValues) {
    BigVolDayHisFile day(false);
    ASSERT_TRUE(day.bOpen("2330"));
    using R = CommonFloatRecord<short, 4>;
    // The third day has a 0 among its first three values and stays out entirely: its 5, 5 and 9 do
    // not count, and the end stays at kTue + 1.
    const std::vector<R> v = {tWMFoldDay<R>(kMon, 1.5f, 2, 3, 7), tWMFoldDay<R>(kTue, 1, 1, 1, 8), tWMFoldDay<R>(kTue + 1, 0, 5, 5, 9)};
    vWriteDays(day, v);
    WMBigVolHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330", true));
    ASSERT_TRUE(f.bUpdateFromDays(v.data(), 3));
    f.vClose();
    C_Bytes b;
    b.text(sHeader(8, 22, 1));
    // Three sums, 1.5 + 1, 2 + 1 and 3 + 1, then the last day's 8.
    period(b, 2766, kMon, kTue + 1).f32(2.5f).f32(3).f32(4).f32(8);
    EXPECT_EQ(b.str(), sRead("HIS/DD4/WEEK/2/3/2330.DD4"));
}

TEST_F(WMFoldTest, FuturesInstitutionalDaysSumThreeAndKeepTheLastThree) {
    const T_WMFoldKey k = tWMFoldKey(0x03, 0x0102, 0x12);
    JPFutureHisFile day(false);
    ASSERT_TRUE(day.bOpen(k));
    using R = CommonInt32Record<short, 6>;
    const std::vector<R> v = {tWMFoldDay<R>(kMon, 1, 2, 3, 4, 5, 6), tWMFoldDay<R>(kTue, 10, 20, -30, 40, 50, 60)};
    vWriteDays(day, v);
    WMFutureHisJPFile f(false);
    ASSERT_TRUE(f.bOpen("TXF", k, false));
    ASSERT_TRUE(f.bUpdateFromDays(k, v.data(), 2));
    f.vClose();
    C_Bytes b;
    b.text(sHeader(8, 30, 1));
    // The sums are signed: 3 + (-30) = -27. The last three values are Tuesday's, not totals.
    period(b, 635, kMon, kTue + 1).i32(11).i32(22).i32(-27).i32(40).i32(50).i32(60);
    EXPECT_EQ(b.str(), sRead("HIS/FOQ/MONTH/future/12/0102/03.FOQ"));
}

TEST_F(WMFoldTest, LargeTradersKeepTheLastDayWithAnyValue) {
    const T_WMFoldKey k = tWMFoldKey(0xFF, 0x0102, 0x12);
    JPTOPisFile day(false);
    ASSERT_TRUE(day.bOpen(k));
    using R = CommonInt32Record<short, 5>;
    // Nothing is summed for this type. The third day is all zero, so Tuesday's values stay and the
    // period still ends at kTue + 1, although it starts on Monday.
    const std::vector<R> v = {tWMFoldDay<R>(kMon, 1, 2, 3, 4, 5), tWMFoldDay<R>(kTue, 6, 7, 8, 9, 10), tWMFoldDay<R>(kTue + 1, 0, 0, 0, 0, 0)};
    vWriteDays(day, v);
    WMFutureTOPHisJPFile f(false);
    ASSERT_TRUE(f.bOpenTLD(k, true));
    ASSERT_TRUE(f.bUpdateFromDays(k, v.data(), 3));
    f.vClose();
    C_Bytes b;
    b.text(sHeader(8, 26, 1));
    period(b, 2766, kMon, kTue + 1).i32(6).i32(7).i32(8).i32(9).i32(10);
    EXPECT_EQ(b.str(), sRead("HIS/TLD/WEEK/future/12/0102/FF.TLD"));
}

// Sixty trading days with gaps: weekends, a two-week halt, zero-low days.
std::vector<DayRecord46> vSeason() {
    std::vector<DayRecord46> v;
    for (int d = 19300; d < 19400; ++d) {
        const int iWeekDay = (d + 4) % 7;  // 0 Sunday
        if (iWeekDay == 0 || iWeekDay == 6 || (d >= 19330 && d < 19344)) continue;
        // u runs from 10 to 109. The different remainders make the prices rise and fall out of
        // step, so last, first, high and low come from different days of a period.
        const uint32_t u = static_cast<uint32_t>(d - 19290);
        v.push_back(tWMFoldDay<DayRecord46>(d, 100 + u % 7, 100 + u % 5, 110 + u % 11, d % 13 == 0 ? 0 : 90 + u % 3,
                                      1000 * u));
    }
    return v;
}

TEST_F(WMFoldTest, RebuildEqualsFoldingDayByDay) {
    const std::vector<DayRecord46> v = vSeason();
    DayHisFile day(false);
    ASSERT_TRUE(day.bOpen("2330"));
    vWriteDays(day, v);
    for (bool bWeek : {true, false}) {
        SCOPED_TRACE(bWeek ? "week" : "month");
        const std::string sPath = bWeek ? "HIS/WEEK/2/3/2330" : "HIS/MONTH/2/3/2330";
        WMHisFile f(false);
        ASSERT_TRUE(f.bOpen("2330", bWeek));
        // One call per day makes the period under way be folded again and again, which must end in
        // the same bytes as one rebuild.
        for (const DayRecord46& r : v) ASSERT_TRUE(f.bUpdateFromDays(&r, 1));
        f.vClose();
        const std::string sDaily = sRead(sPath);
        // A header of 12 bytes and more than three records: two nearly empty files would compare
        // equal and prove nothing.
        EXPECT_GT(sDaily.size(), 12u + 26u * 3);

        // A file holding a stale period is emptied first.
        WMRecord stale;
        // Key 1 is a week or month long before the season, so the rebuild would not overwrite it
        // by chance. If it were left in, the comparison with sDaily would fail.
        stale.m_Key = 1;
        vWrite(sPath, sHeader(8, 26, 1) + std::string(reinterpret_cast<const char*>(&stale), sizeof(stale)));
        ASSERT_TRUE(f.bOpen("2330", bWeek));
        EXPECT_TRUE(f.bRebuild(0));
        f.vClose();
        EXPECT_EQ(sDaily, sRead(sPath));
    }
}

TEST_F(WMFoldTest, RebuildRefusesANegativeDay) {
    vWriteStockDays();
    WMHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330", true));
    EXPECT_FALSE(f.bRebuild(-1));
}

TEST_F(WMFoldTest, FileOpenedByIndexNameFoldsFromTheDayFileOfThatName) {
    vWriteStockDays();  // the id 2330's days must not reach the index's weeks
    DayHisFile day(false);
    ASSERT_TRUE(day.bOpenIndex("TSEQ"));
    std::vector<DayRecord46> v = vStockDays();
    // The 99 marks the index's days, as 2330's Friday has 10 in this place.
    v[0].m_aValue[0] = 99;
    vWriteDays(day, v);
    WMHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330", true));
    // Opened over the id 2330 without a close in between. The rebuild must now follow the name and
    // no longer the id.
    ASSERT_TRUE(f.bOpenIndex("TSEQ", true));
    ASSERT_TRUE(f.bRebuild(0));
    f.vClose();
    std::string s = sStockPeriods(2765);
    const uint32_t u = 99;
    // Skips the 12 header bytes and the three 16-bit fields of the first record, which leads to
    // its first value, Friday's last price.
    s.replace(12 + 6, 4, reinterpret_cast<const char*>(&u), 4);
    EXPECT_EQ(s, sRead("HIS/WEEK/Index/TSEQ"));
    ASSERT_TRUE(f.bOpenIndex("NONE", true));
    EXPECT_FALSE(f.bRebuild(0)) << "no day file of that name";
}

TEST_F(WMFoldTest, EmptyDayFileEmptiesTheWeekFileAndFails) {
    vWriteStockDays();
    WMHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330", true));
    const std::vector<DayRecord46> v = vStockDays();
    ASSERT_TRUE(f.bUpdateFromDays(v.data(), 4));
    // The day file is replaced by one with a header and no records while the week file still holds
    // two periods. The rebuild reports failure, yet the old periods are gone.
    vWrite("HIS/DAY/2/3/2330", sHeader(8, 46, 0));
    EXPECT_FALSE(f.bRebuild(0));
    f.vClose();
    EXPECT_EQ(sHeader(8, 26, 0), sRead("HIS/WEEK/2/3/2330"));
}

TEST_F(WMFoldTest, BatchStartingAtDayZeroChangesNothing) {
    vWriteStockDays();
    WMHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330", true));
    // The Monday after it is valid but is not folded either: the leading day 0 turns the whole
    // batch into a successful call without effect.
    const DayRecord46 a[] = {tWMFoldDay<DayRecord46>(0, 1, 1, 1, 1, 1), tWMFoldDay<DayRecord46>(kMon, 12, 10, 13, 9, 200)};
    EXPECT_TRUE(f.bUpdateFromDays(a, 2));
    f.vClose();
    EXPECT_EQ(sHeader(8, 26, 0), sRead("HIS/WEEK/2/3/2330"));
}

TEST_F(WMFoldTest, PeriodWhoseDaysAllHaveNoLowKeepsItsStartingDay) {
    DayHisFile day(false);
    ASSERT_TRUE(day.bOpen("2330"));
    const std::vector<DayRecord46> v = {tWMFoldDay<DayRecord46>(kMon, 10, 9, 11, 0, 100),
                                        tWMFoldDay<DayRecord46>(kTue, 12, 10, 13, 0, 200)};
    vWriteDays(day, v);
    WMHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330", true));
    WMRecord out;
    // Asks for the week from its Sunday up to Tuesday. With a low of 0 on both days nothing
    // enters, so there is no period to return.
    EXPECT_FALSE(f.bComputePeriod(19358, kTue, 2766, nullptr, out));
    EXPECT_TRUE(f.bUpdateFromDays(v.data(), 2));
    f.vClose();
    C_Bytes b;
    b.text(sHeader(8, 26, 1));
    // The record is Monday's alone: Tuesday changes neither the last value, the volume nor the end
    // day.
    period(b, 2766, kMon, kMon + 1).u32(10).u32(9).u32(11).u32(0).u32(100);
    EXPECT_EQ(b.str(), sRead("HIS/WEEK/2/3/2330"));
}

TEST_F(WMFoldTest, SubstituteReplacesTheDayFilesRecordOfItsDay) {
    vWriteStockDays();
    WMHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330", true));
    const DayRecord46 s = tWMFoldDay<DayRecord46>(kTue, 20, 12, 30, 5, 7);
    WMRecord out;
    ASSERT_TRUE(f.bComputePeriod(19358, kTue, 2766, &s, out));
    // Tuesday's stored 11, 12, 14, 7 do not count. The substitute gives last 20, high 30 and low
    // 5, Monday still gives first 10, and the volume is 200 + 7 = 207.
    EXPECT_EQ((std::array<uint32_t, 5>{20, 10, 30, 5, 207}),
              (std::array<uint32_t, 5>{out.m_aValue[0], out.m_aValue[1], out.m_aValue[2], out.m_aValue[3],
                                       out.m_aValue[4]}));
    EXPECT_EQ(kMon, out.m_sFirstDay);
    EXPECT_EQ(kTue + 1, out.m_sEndDay);
}

TEST_F(WMFoldTest, FileRecreatedByRepairIsRebuiltFromTheDayFile) {
    vWriteStockDays();
    // A header size the container does not know: the writer's open recreates the file.
    vWrite("HIS/WEEK/2/3/2330", C_Bytes().u32(64).zeros(64).str());
    WMHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330", true));
    // The open succeeds but leaves this mark, since the recreated file has lost its periods.
    ASSERT_TRUE(f.m_bDirty);
    const DayRecord46 last = vStockDays().back();
    // Only Tuesday is passed in, yet both weeks must come back: a marked file is rebuilt from the
    // whole day file, and the mark is cleared once that has worked.
    EXPECT_TRUE(f.bUpdateFromDays(&last, 1));
    EXPECT_FALSE(f.m_bDirty);
    f.vClose();
    EXPECT_EQ(sStockPeriods(2765), sRead("HIS/WEEK/2/3/2330"));
}

TEST_F(WMFoldTest, RecreatedFileWithoutADayFileFails) {
    vWrite("HIS/WEEK/2/3/2330", C_Bytes().u32(64).zeros(64).str());
    WMHisFile f(false);
    ASSERT_TRUE(f.bOpen("2330", true));
    const DayRecord46 d = tWMFoldDay<DayRecord46>(kMon, 12, 10, 13, 9, 200);
    // The day passed in would be enough for one period, but the lost ones cannot be restored
    // without a day file, so the call fails.
    EXPECT_FALSE(f.bUpdateFromDays(&d, 1));
    EXPECT_FALSE(bExists("HIS/DAY/2/3/2330")) << "the missing day file is not created";
}

}  // namespace
