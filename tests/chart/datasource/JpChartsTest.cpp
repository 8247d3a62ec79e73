// The institutional-investor charts over a test document: the file
// variant's net amounts (masks, the divisor under the second-volume flag,
// several days in one bar, a missing file), its running total, the futures
// variant's day change and open interest from the K records, the averages
// against TA-Lib SMA, the two info boxes and the caption column's geometry.
#include "chart/datasource/JpCharts.h"

#include "DataSourceFixture.h"
// The indicator library's fixture bars and oracles.
#undef TQ_TEST_DATA_DIR
// The macro must already name the indicator data when the header below is included, and any later
// use of it in this file gets that directory too.
#define TQ_TEST_DATA_DIR TQ_INDICATOR_DATA_DIR
#include "support/IndicatorFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using datasourcetest::C_DataSourceTest;
using datasourcetest::iDay;

// Fixture shared by the whole suite. Tests read rSeries straight after constructing a chart, so
// bars, records and flags have to be in place before the constructor runs.
class JpCharts : public C_DataSourceTest {
protected:
    // Five weekdays from Monday 4 March 2024 and their JP records.
    C_DAY_TEK_DOC& rFiveDays(const std::vector<T_JP_DATA>& v, int iMultiplier = 1) {
        vWeekdays(iDay(2024, 3, 4), 5);
        C_DAY_TEK_DOC& d = rDoc(oNamed("SYM1"), 0, iMultiplier);
        // The path is derived from the document's commodity, so the records can only be stored
        // once the document exists.
        m_oFiles.vPut(sJpFilePath(d.m_oCommodity), v);
        return d;
    }
    // The amounts a, b and c are the ones selected by mask bits 1, 2 and 4, in that order. The day
    // number is narrowed to 16 bits; early March 2024 is about 19786, which fits.
    static T_JP_DATA tJp(int iDayNumber, int32_t a, int32_t b, int32_t c) {
        return {static_cast<int16_t>(iDayNumber), a, b, c};
    }
    // Items of an info box.
    static std::vector<std::string> vItems(C_RANGE_TEXT* p) {
        std::vector<std::string> v;
        std::string s;
        // A null box gives an empty list, just like a box without items, so a test that cares
        // about the difference must check the pointer itself.
        for (int i = 0; p && p->bGetItem(i, s); ++i) v.push_back(s);
        return v;
    }
    std::vector<T_JP_DATA> vDays() const {
        const int d = iDay(2024, 3, 4);
        // The first day puts each amount in its own decimal digit, so the sum 3210 shows at once
        // which amounts were counted. The other days add negative and zero amounts.
        return {tJp(d, 10, 200, 3000), tJp(d + 1, -1, -20, -300), tJp(d + 2, 5, 0, 0), tJp(d + 3, 0, 7, 0),
                tJp(d + 4, 1, 1, 1)};
    }
};

TEST(JpChartNames, EveryMaskHasItsNameAndIdAndOtherMasksTakeTheWholeGroup) {
    struct Case {
        bool bLine, bFutures;
        int iMask;
        const char* pszName;
        int iId;
    };
    // Only 1, 2, 4 and 7 have names of their own. The combinations 3 and 6 and the empty mask 0
    // fall back to the entry of mask 7.
    const Case cases[] = {{false, false, 7, "法人S", 58},  {false, false, 1, "外資S", 59}, {false, false, 2, "投信S", 60},
                          {false, false, 4, "自營S", 61},  {false, true, 7, "法人BS", 234}, {false, true, 4, "自營BS", 237},
                          {true, false, 2, "投信T", 80},   {true, true, 1, "外資OI", 239},  {true, true, 4, "自營OI", 241},
                          {false, false, 3, "法人S", 58},  {true, false, 0, "法人T", 78},   {true, true, 6, "法人OI", 238}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const T_JpChartName t = tJpChartName(c.bLine, c.bFutures, c.iMask);
        EXPECT_STREQ(t.pszName, c.pszName);
        EXPECT_EQ(t.iId, c.iId);
    }
}

TEST_F(JpCharts, NetAmountsFollowTheMask) {
    C_DAY_TEK_DOC& d = rFiveDays(vDays());
    struct Case {
        int iMask;
        std::vector<float> v;
    };
    for (const Case& c : {Case{7, {3210, -321, 5, 7, 3}}, Case{1, {10, -1, 5, 0, 1}}, Case{2, {200, -20, 0, 7, 1}},
                          Case{4, {3000, -300, 0, 0, 1}}}) {
        SCOPED_TRACE(c.iMask);
        C_TEKCHART_JP j(&d, m_tSection, nullptr, c.iMask, false);
        EXPECT_EQ(j.rSeries(0), c.v);
        EXPECT_EQ(j.iChartId(), tJpChartName(false, false, c.iMask).iId);
    }
}

TEST_F(JpCharts, TheSecondVolumeFlagDividesByTenThousandAndTheBoxPrintsTwoDecimals) {
    C_DAY_TEK_DOC& d = rFiveDays(vDays());
    // Set before the chart is built, because the series is already filled when the constructor
    // returns.
    d.m_tFlags.bSecondVolume = true;
    C_TEKCHART_JP j(&d, m_tSection, nullptr, 7, false);
    EXPECT_FLOAT_EQ(j.rSeries(0)[0], 10 / 10000.0f + 200 / 10000.0f + 3000 / 10000.0f);
    std::unique_ptr<C_RANGE_TEXT> p = j.pGetRangeInfo(0, 2);
    // The end of the range is exclusive: bars 0 and 1 give 3210 - 321 = 2889, which is 0.2889
    // after the division and prints as 0.29. The 9 of the first investor becomes 0.0009 and prints
    // as 0.00.
    EXPECT_EQ(vItems(p.get()), (std::vector<std::string>{"法人買賣超\t   0.29", "外資買賣超\t   0.00",
                                                         "投信買賣超\t   0.02", "自營商買賣超\t   0.27"}));
    d.m_tFlags.bSecondVolume = false;
    C_TEKCHART_JP k(&d, m_tSection, nullptr, 7, false);
    p = k.pGetRangeInfo(0, 2);
    EXPECT_EQ(vItems(p.get()), (std::vector<std::string>{"法人買賣超\t2889", "外資買賣超\t9", "投信買賣超\t180",
                                                         "自營商買賣超\t2700"}));
    // The five records are bars 0 to 4, so a start of 5 yields no box at all rather than an empty
    // one.
    EXPECT_EQ(k.pGetRangeInfo(5, 6), nullptr) << "a range that starts past the records";
}

TEST_F(JpCharts, SeveralDaysOfOneBarAreSummedAndTheRunningTotalIsAPrefixSum) {
    C_DAY_TEK_DOC& d = rFiveDays(vDays(), 2);  // bars of two days: 2 + 2 + 1
    ASSERT_EQ(d.iGetRecordCount(), 3);
    C_TEKCHART_JP j(&d, m_tSection, nullptr, 7, false);
    EXPECT_EQ(j.rSeries(0), (std::vector<float>{3210 - 321, 5 + 7, 3}));
    C_TEKCHART_JP_LINE t(&d, m_tSection, nullptr, 7, false);
    // Each bar adds its own sum to the one before: 2889, then 2889 + 12 = 2901, then 2901 + 3 =
    // 2904.
    EXPECT_EQ(t.rSeries(0), (std::vector<float>{2889, 2901, 2904}));
    EXPECT_EQ(t.iChartId(), 78);
}

TEST_F(JpCharts, AMissingFileGivesZeros) {
    vWeekdays(iDay(2024, 3, 4), 4);
    C_DAY_TEK_DOC& d = rDoc(oNamed("SYM2"));
    C_TEKCHART_JP j(&d, m_tSection, nullptr, 7, false);
    // The series still holds one value per bar, so its length matches the document without any
    // records.
    EXPECT_EQ(j.rSeries(0), (std::vector<float>{0, 0, 0, 0}));
    C_TEKCHART_JP_LINE t(&d, m_tSection, nullptr, 7, false);
    EXPECT_EQ(t.rSeries(0), (std::vector<float>{0, 0, 0, 0}));
}

// Futures: fields 12-14 of the K records.
class JpFutures : public JpCharts {
protected:
    C_DAY_TEK_DOC& rFutures(const std::vector<std::array<float, 3>>& v, bool bTfe = true) {
        vWeekdays(iDay(2024, 3, 4), static_cast<int>(v.size()));
        C_DAY_TEK_DOC& d = rDoc(oNamed("SYM3"));
        // Relies on one record per row of v, which holds because each weekday is its own bar at
        // the default multiplier of 1.
        for (size_t i = 0; i < v.size(); ++i)
            for (int k = 0; k < 3; ++k) d.m_vRecords[i].rField(12 + k) = v[i][static_cast<size_t>(k)];
        d.m_tFlags.bTfeFutures = bTfe;
        return d;
    }
};

TEST_F(JpFutures, TheDayChangeStartsRawAndALastBarWithoutFiguresShowsZero) {
    C_DAY_TEK_DOC& d = rFutures({{100, 10, 1}, {150, 5, 3}, {120, 20, 2}, {0, 0, 0}});
    C_TEKCHART_JP all(&d, m_tSection, nullptr, 7, true);
    // The sums are 111, 158, 142 and 0. Bar 0 shows its raw 111, then 158 - 111 = 47 and 142 - 158
    // = -16. The empty last bar shows 0, not the drop of -142.
    EXPECT_EQ(all.rSeries(0), (std::vector<float>{111, 47, -16, 0}));
    C_TEKCHART_JP foreign(&d, m_tSection, nullptr, 1, true);
    EXPECT_EQ(foreign.rSeries(0), (std::vector<float>{100, 50, -30, 0}));
    EXPECT_EQ(foreign.iChartId(), 235);
}

TEST_F(JpFutures, TheOpenInterestRepeatsThePreviousBarOnAnExactZero) {
    C_DAY_TEK_DOC& d = rFutures({{0, 0, 0}, {150, 5, 3}, {0, 0, 0}, {120, 20, 2}});
    C_TEKCHART_JP_LINE oi(&d, m_tSection, nullptr, 7, true);
    // Bar 0 has nothing before it to repeat and stays 0, while the zero on bar 2 takes the 158 of
    // bar 1.
    EXPECT_EQ(oi.rSeries(0), (std::vector<float>{0, 158, 158, 142}));
    EXPECT_EQ(oi.iChartId(), 238);
}

TEST_F(JpFutures, TheAveragesAreSimpleMovingAverages) {
    std::vector<std::array<float, 3>> v;
    // Only the first figure carries the close, so mask 1 makes the main line equal to the oracle's
    // input.
    for (const T_GRID_REC& r : indicatortest::vFixtureBars()) v.push_back({r.fClose, 0, 0});
    C_DAY_TEK_DOC& d = rFutures(v);
    C_TEKCHART_JP_LINE oi(&d, m_tSection, nullptr, 1, true);
    ASSERT_EQ(oi.pArgs()->iGetPeriod(0), 20);
    // A 20-bar average has its first full window at bar 19.
    indicatortest::vExpectTwin(oi.rSeries(1), indicatortest::tReadOracle("talib_sma_close_20").rFirst(), 19);
    // A recompute from the middle (a live bar) gives the same line.
    const std::vector<float> vFull = oi.rSeries(1);
    // The window ending at bar 150 reaches back to bar 131, so the recompute needs values from
    // before its start index. vFull is a copy and keeps the first result for comparison.
    oi.vCompute(150);
    EXPECT_EQ(oi.rSeries(1), vFull);
}

TEST_F(JpFutures, TheBoxSumsTheChangesAndTheLargeTradersAndIsEmptyOffTheIndexFutures) {
    C_DAY_TEK_DOC& d = rFutures({{100, 10, 1}, {150, 5, 3}, {120, 20, 2}});
    d.m_vRecords[0].rField(17) = 50;
    d.m_vRecords[0].rField(18) = 20;
    d.m_vRecords[2].rField(17) = 70;
    d.m_vRecords[2].rField(18) = 10;
    d.m_vRecords[2].rField(19) = 9;
    C_TEKCHART_JP j(&d, m_tSection, nullptr, 7, true);
    // From bar 0: bar 0 adds no change; the large traders compare bar 2 with bar 0.
    std::unique_ptr<C_RANGE_TEXT> p = j.pGetRangeInfo(0, 3);
    // The changes add up to last minus first: 120 - 100 = 20, 20 - 10 = 10 and 2 - 1 = 1, together
    // 31. For the top five, field 17 less field 18 goes from 30 to 60, hence 30.
    EXPECT_EQ(vItems(p.get()),
              (std::vector<std::string>{"法人買賣超\t31", "外資買賣超\t20", "投信買賣超\t10", "自營商買賣超\t1",
                                        "前五大未平倉買賣超\t30", "前十大未平倉買賣超\t9"}));
    // The same chart is asked again, so the box follows the flag as it stands at the call, not at
    // construction.
    d.m_tFlags.bTfeFutures = false;
    p = j.pGetRangeInfo(0, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(vItems(p.get()).empty());
}

class JpCaptions : public JpCharts {};

TEST_F(JpCaptions, TheColumnIsRightAlignedRowsAPitchApartAndNeverLeftOfZero) {
    C_DAY_TEK_DOC& d = rFiveDays(vDays());
    C_TEKCHART_JP j(&d, m_tSection, nullptr, 7, false);
    j.vSetCharSize(16, 8);
    EXPECT_EQ(j.iRowPitch(), 18);
    // Six characters of width 8 take 48 pixels, so the text starts at 53. With a right edge of 20
    // the result would be -27, which is clamped to 0.
    EXPECT_EQ(j.iRightAlignedX(100, "20 MA "), 100 - 6 * 8 + 1);
    EXPECT_EQ(j.iRightAlignedX(20, "20 MA "), 0);
    j.vSetCharSize(8, 8);
    // The pitch follows the first size argument, 18 for 16 and 9 for 8, while the width stays 8.
    EXPECT_EQ(j.iRowPitch(), 9);
    // Drawn: the average's label in row 0, "VOL " in colour 15 in row 1.
    vMakeScreen("400x300");
    vClearArea();
    j.vCalcScale(200, 100);
    j.vRecalcRange(0, 5);
    j.vDrawCaptions(4, 0, 100);
    EXPECT_GT(iCountArea(40, 0, 100, 8, j.iGetLineColour(0)), 0);
    // Row 1 starts one pitch down, at y = 9. The four characters of "VOL " start at x = 69, so the
    // strip left of 60 must stay free of colour 15.
    EXPECT_GT(iCountArea(60, 9, 100, 17, 15), 0);
    EXPECT_EQ(iCountArea(0, 9, 60, 17, 15), 0) << "VOL is right-aligned";
}

}  // namespace
