// The history and chip fields of the stock layouts over fake stores,
// checked against the formulas worked out by hand.
#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"
#include "markets/stock/StockDerivedFields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

// The day number is narrowed to 32 bits because the bars and the sums carry their dates as
// int32_t.
int32_t iDayOf(int iYear, int iMonth, int iDay) { return static_cast<int32_t>(llDaysFromEpoch(iYear, iMonth, iDay)); }

// Answers from two maps that a test fills, whatever symbol is asked for. A key that was not filled
// returns false and leaves the caller's output untouched, so a test controls which data exist.
class C_FakeHistory : public I_StockHistorySource {
public:
    bool bGetSums(const std::string&, int iPeriod, bool bLongShort, T_MaSums& t) override {
        auto it = m_mSums.find({iPeriod, bLongShort});
        if (it == m_mSums.end()) return false;
        t = it->second;
        return true;
    }
    bool bGetBars(const std::string&, E_BarList e, std::vector<T_HisBar>& v) override {
        auto it = m_mBars.find(e);
        if (it == m_mBars.end()) return false;
        v = it->second;
        return true;
    }
    std::map<std::pair<int, bool>, T_MaSums> m_mSums;
    std::map<E_BarList, std::vector<T_HisBar>> m_mBars;
};

// Chip values by item number, with the same false for an unfilled item. The capital is fixed at
// 12345, which is the value the chip test expects from field 72.
class C_FakeChip : public I_StockChipSource {
public:
    bool bGetValue(const std::string&, int iItem, double& d) override {
        auto it = m_mValues.find(iItem);
        if (it == m_mValues.end()) return false;
        d = it->second;
        return true;
    }
    bool bGetCapital(const std::string&, int32_t& i) override {
        i = 12345;
        return true;
    }
    std::map<int, double> m_mValues;
};

// Holds the derived fields over both fakes. The trade date is a process-wide global, so SetUp
// saves it and TearDown puts it back; without that, June 10th, 2015 would leak into later tests.
class DerivedFields : public ::testing::Test {
protected:
    void SetUp() override {
        m_lSaved = g_lTradeDate.load();
        vSetTradeDate(2015, 6, 10);
        // The sums are looked up by these periods, so a test must file its entry under one of
        // them, such as {5, false} or {20, true}, for a field to find it.
        const int a[5] = {5, 10, 20, 60, 120};
        m_oFields.vSetPeriods(a);
    }
    void TearDown() override { g_lTradeDate = m_lSaved; }
    // Builds the global's form, seconds on top of kSecondsCountBase, from a calendar date.
    // iToday() divides it back into a day number for the sums' iDay.
    void vSetTradeDate(int y, int m, int d) {
        g_lTradeDate = static_cast<int32_t>(iDayOf(y, m, d) * 86400 + kSecondsCountBase);
    }
    int32_t iToday() const { return g_lTradeDate.load() / 86400; }
    double dField(int i, int32_t iLast, int32_t iDecimals = 2) {
        // The preset -1 makes a field that writes nothing visible, since the returned bool is
        // dropped here.
        double d = -1;
        m_oFields.bGetDouble(i, "2330", iLast, iDecimals, d);
        return d;
    }
    // Passes a last price of 0, so every integer field is read as on a day without a trade.
    int32_t iField(int i) {
        int32_t v = -1;
        m_oFields.bGetInt32(i, "2330", 0, v);
        return v;
    }
    int32_t m_lSaved = 0;
    C_FakeHistory m_oHistory;
    C_FakeChip m_oChip;
    C_StockDerivedFields m_oFields{&m_oHistory, &m_oChip};
};

TEST_F(DerivedFields, MovingAveragesByTheirBranches) {
    T_MaSums s;
    s.uCount = 100;
    // Yesterday as the day of the sums means today's price is still missing from them, so field 96
    // adds it: 400 + 105 = 505, over 5 bars and 100 for two decimals.
    s.iDay = iToday() - 1;
    s.llCurrent = 400;  // four bars: the day of the newest bar is not today
    s.llPrevious = 480;
    s.llPreviousNoTrade = 470;
    s.llSecond = 460;
    s.llSecondNoTrade = 450;
    m_oHistory.m_mSums[{5, false}] = s;
    EXPECT_DOUBLE_EQ(dField(96, 105), (400.0 + 105.0) / 5 / 100);  // MA1 = 1.01
    EXPECT_DOUBLE_EQ(dField(97, 105), 480.0 / 5 / 100);
    EXPECT_DOUBLE_EQ(dField(128, 105), 460.0 / 5 / 100);
    // Without a trade there is no price to add, and field 96 falls back to the previous sum: 480 /
    // 5 / 100 = 0.96.
    EXPECT_DOUBLE_EQ(dField(96, 0), 480.0 / 5 / 100);       // no trade today
    EXPECT_DOUBLE_EQ(dField(97, 0), 470.0 / 5 / 100);       // n stays N: C is above it
    // With today's bar already in the sums the price must not be added twice: field 96 gives 400 /
    // 5 / 100 = 0.80. The entry is stored again because the map holds a copy.
    s.iDay = iToday();
    m_oHistory.m_mSums[{5, false}] = s;
    EXPECT_DOUBLE_EQ(dField(96, 105), 400.0 / 5 / 100);
    EXPECT_DOUBLE_EQ(dField(97, 105), 480.0 / 5 / 100);

    // "前短均" with ten bars and no trade: the sum over nine.
    T_MaSums t;
    t.uCount = 10;
    // Ten bars are fewer than the period of 20, so the divisor follows the bar count, not the
    // period: 90 / 9 = 10.
    t.iDay = iToday() - 1;
    t.llPreviousNoTrade = 90;
    m_oHistory.m_mSums[{20, true}] = t;
    EXPECT_DOUBLE_EQ(dField(153, 0, 0), 10.0);
    // No bars at all: P / 10^d with a trade, 0.0 without.
    T_MaSums z;
    z.iDay = iToday() - 1;
    m_oHistory.m_mSums[{60, true}] = z;
    EXPECT_DOUBLE_EQ(dField(150, 1234), 12.34);
    EXPECT_DOUBLE_EQ(dField(150, 0), 0.0);
    EXPECT_DOUBLE_EQ(dField(151, 1234), 12.34);
}

TEST_F(DerivedFields, PreviousReferencePrice) {
    T_MaSums s;
    s.uCount = 3;
    s.iDay = iToday();
    m_oHistory.m_mSums[{5, false}] = s;
    m_oHistory.m_mBars[BARS_DAY] = {{1, 10.0f}, {2, 20.0f}, {3, 30.0f}};
    EXPECT_EQ(iField(127), 0);  // three bars or fewer
    // The count that decides whether there is enough history comes from the sums, not from the bar
    // list, which still holds three bars.
    s.uCount = 50;
    m_oHistory.m_mSums[{5, false}] = s;
    // With today's bar in the list the field goes two bars back from the newest, to 10; with
    // yesterday's as the newest it goes one back, to 20.
    EXPECT_EQ(iField(127), 10);
    s.iDay = iToday() - 1;
    m_oHistory.m_mSums[{5, false}] = s;
    EXPECT_EQ(iField(127), 20);
    // One bar is too few to step back from, so the newest is used, and 30.5 loses its fraction.
    m_oHistory.m_mBars[BARS_DAY] = {{3, 30.5f}};
    EXPECT_EQ(iField(127), 30);  // the newest when the position is before it
}

TEST_F(DerivedFields, PeriodChangesAndTheirSamePeriodTests) {
    // June 10th, 2015 against May's bar: another period, the change is
    // against May's close.
    m_oHistory.m_mBars[BARS_MONTH] = {{iDayOf(2015, 4, 15), 80.0f}, {iDayOf(2015, 5, 15), 100.0f}};
    // The change is a percentage: (110 - 100) / 100 gives 10.
    EXPECT_DOUBLE_EQ(dField(141, 110), 10.0);
    // The two stored closes stand in for the missing price: (100 - 80) / 80 gives 25.
    EXPECT_DOUBLE_EQ(dField(141, 0), 25.0);  // no trade: B0 against B1
    m_oHistory.m_mBars[BARS_MONTH] = {{iDayOf(2015, 5, 15), 80.0f}, {iDayOf(2015, 6, 5), 100.0f}};
    // June's own bar cannot be the base for June, so May's 80 is: (110 - 80) / 80 gives 37.5.
    EXPECT_DOUBLE_EQ(dField(141, 110), 37.5);  // same month: against B1
    m_oHistory.m_mBars[BARS_MONTH] = {{iDayOf(2015, 5, 15), 0.0f}, {iDayOf(2015, 6, 5), 100.0f}};
    // A base close of 0 yields 0.0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(dField(141, 110), 0.0);

    const struct {
        E_BarList e;
        int32_t iTrade, iBar;
        bool bSame;
    } aCases[] = {
        {BARS_WEEK, iDayOf(2015, 6, 10), iDayOf(2015, 6, 8), true},    // Wednesday and Monday
        {BARS_WEEK, iDayOf(2015, 6, 10), iDayOf(2015, 6, 7), false},   // the Sunday before
        {BARS_QUARTER, iDayOf(2015, 7, 10), iDayOf(2015, 4, 15), true},  // month div 4 is 1 for both
        {BARS_QUARTER, iDayOf(2015, 3, 10), iDayOf(2015, 1, 15), true},
        {BARS_QUARTER, iDayOf(2015, 8, 10), iDayOf(2015, 7, 15), false},
        {BARS_YEAR, iDayOf(2015, 12, 31), iDayOf(2015, 1, 15), true},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(C_StockDerivedFields::bSamePeriod(c.e, c.iTrade, c.iBar), c.bSame) << c.e << " " << c.iBar;
}

TEST_F(DerivedFields, ChipValuesAndTheirConversions) {
    // Items 82, 84 and 86 add up to field 70 (10 + 20 + 30 = 60), and field 139 is item 138 less
    // kLendingEarlier: 99.9 - 50.5 = 49.4, cut to 49.
    m_oChip.m_mValues = {{65, 0.125}, {63, -0.125}, {92, 2.5}, {68, -7.9}, {78, 15.9}, {82, 10}, {84, 20},
                         {86, 30},    {138, 99.9},  {I_StockChipSource::kLendingEarlier, 50.5},
                         {I_StockChipSource::kDayTradeValue, 30}, {I_StockChipSource::kDayTradeCount, 0},
                         {107, 0.25}};
    // Fields 65 and 63 are scaled by 100 and rounded away from zero, 12.5 to 13 and -12.5 to -13.
    // Field 92 is rounded unscaled, 2.5 to 3, while 68 and 78 drop the fraction, -7.9 to -7. Item
    // 64 was not filled and gives 0, not the helper's preset -1.
    const struct {
        int iField;
        int32_t iValue;
    } aCases[] = {{65, 13}, {63, -13}, {92, 3}, {68, -7}, {78, 15}, {70, 60}, {139, 49}, {72, 12345}, {64, 0}};
    for (const auto& c : aCases) EXPECT_EQ(iField(c.iField), c.iValue) << c.iField;
    EXPECT_DOUBLE_EQ(dField(136, 0), 0.0);  // count 0
    // The value is spread over the count, 30 / 4 = 7.5; the count of 0 before it gave 0.0 rather
    // than a division by zero.
    m_oChip.m_mValues[I_StockChipSource::kDayTradeCount] = 4;
    EXPECT_DOUBLE_EQ(dField(136, 0), 7.5);
    EXPECT_DOUBLE_EQ(dField(107, 0), 0.25);
}

}  // namespace
