#include "ColumnProbe.h"
#include "support/FakeHub.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/MaAlignmentItems.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "quotefields/QuoteFieldSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using N_GUI::N_Controls::T_CellInfo;
using N_Quote::T_QuoteRow;
using N_Quote::C_Quote_Field::C_Field_Base;
using N_Quote::C_Quote_Field::C_MaAlignmentField;
using N_Quote::C_Quote_Field::pNewMaAlignmentItem;

namespace {

constexpr int32_t E_MaAlignmentItems = N_GUI::N_Controls::GRID_NO_COLOR;

// Today MA1..MA5 with the gaps 1.00, the day before with 0.90, two days
// before with 0.80; price 56.00, reference 55.00.
struct T_Mas {
    double today[5], prev[5], prev2[5];
};
const T_Mas kBull = {{55.0, 54.0, 53.0, 52.0, 51.0}, {54.5, 53.6, 52.7, 51.8, 50.9}, {54.2, 53.4, 52.6, 51.8, 51.0}};

class MaAlignmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
        m_key = tStockKey(0, 2330);
        T_FakeCommodity& c = m_hub.rAdd(0, m_key);
        c.mText = {{1, "2330"}};
        vSet(5600, 5500, kBull);
    }
    void TearDown() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
    }
    void vSet(int32_t iPrice, int32_t iRef, const T_Mas& m) {
        T_FakeCommodity& c = m_hub.rAdd(0, m_key);
        c.mInt = {{3, 2}, {6, iPrice}, {12, iRef}};
        for (int k = 0; k < 5; ++k) {
            c.mDouble[33 + 3 * k] = m.today[k];
            c.mDouble[34 + 3 * k] = m.prev[k];
            c.mDouble[35 + 3 * k] = m.prev2[k];
        }
    }
    struct T_Seen {
        T_CellInfo cell;
        int32_t iValue = 0, iPrev = 0;
        double dValue = 0;
    };
    T_Seen tSee(const char* pszName) {
        T_ColumnProbe p = tProbeColumn(pszName, m_key, 0);
        T_Seen t;
        t.cell = p.cell;
        t.iValue = p.iValue;
        t.dValue = p.dValue;
        if (auto* a = dynamic_cast<C_MaAlignmentField*>(p.pColumn.get())) t.iPrev = a->iGetPrevValue();
        return t;
    }
    C_FakeHub m_hub;
    T_StockInfoKeys m_key;
};

TEST_F(MaAlignmentTest, EveryIndexHasItsClass) {
    EXPECT_EQ(iColumnsMadeBy(pNewMaAlignmentItem), 17);
}

TEST_F(MaAlignmentTest, AFullBullishPattern) {
    struct T_Case {
        const char* pszName;
        const char* pszText;
        int32_t iColor, iValue, iPrev;
    };
    // The day before: above all five, rising only three (51.80 = 51.80),
    // in order, widening: 5 + 3 + 5 + 5 = 18, level 1.
    const T_Case kCases[] = {
        {"收上", "1", 15, 1, 0}, {"走上", "1", 15, 1, 0}, {"排上", "1", 15, 1, 0}, {"列上", "1", 15, 1, 0},
        {"收合", "5", 15, 5, 0}, {"走合", "5", 15, 5, 0}, {"排合", "5", 15, 5, 0}, {"列合", "5", 15, 5, 0},
        {"總合", "20", 12, 20, 18}, {"小合", "4", 12, 4, 1},
        // 56.00 - 55.00 is not above 55.00 - 54.00.
        {"近上", "0", 15, 0, 0},
        // 56.00 - 55.00 is above 55.00 - 54.50.
        {"短上", "1", 15, 1, 0},
    };
    for (const T_Case& c : kCases) {
        const T_Seen t = tSee(c.pszName);
        EXPECT_EQ(t.cell.strData, c.pszText) << c.pszName;
        EXPECT_EQ(t.cell.iTextColor, c.iColor) << c.pszName;
        EXPECT_EQ(t.cell.iBackColorKind, E_MaAlignmentItems) << c.pszName;
        EXPECT_EQ(t.iValue, c.iValue) << c.pszName;
        EXPECT_EQ(t.dValue, c.iValue) << c.pszName;
        EXPECT_EQ(t.iPrev, c.iPrev) << c.pszName;
    }
}

TEST_F(MaAlignmentTest, TheWorkedReading) {
    vSet(5000, 5000, {{49.99, 49.50, 48.00, 50.00, 45.00}, {}, {}});
    EXPECT_EQ(tSee("收合").cell.strData, "3");
    EXPECT_EQ(tSee("收上").cell.strData, "0");
    // A price equal to the converted MA1 is not above it.
    vSet(4999, 5000, {{49.99, 49.50, 48.00, 50.00, 45.00}, {}, {}});
    EXPECT_EQ(tSee("收合").iValue, 0);
    // 49.9996 converts to 5000 only through the 0.0005 term: equal, not below.
    vSet(5000, 5000, {{49.9996, 60, 60, 60, 60}, {}, {}});
    EXPECT_EQ(tSee("收合").iValue, 0);
    vSet(5000, 5000, {{49.9990, 60, 60, 60, 60}, {}, {}});
    EXPECT_EQ(tSee("收合").iValue, 1);
}

TEST_F(MaAlignmentTest, OrderWideningAndTheirFloors) {
    vSet(5600, 5500, {{55, 54, 54, 52, 51}, {}, {}});
    EXPECT_EQ(tSee("排合").iValue, 2);
    T_Mas m = kBull;
    m.today[1] = 55.0;   // MA1 <= MA2: widening stops at once
    vSet(5600, 5500, m);
    EXPECT_EQ(tSee("列合").iValue, 1);
    // Zero averages under a positive price: above all five; nothing: 總合 2.
    vSet(100, 0, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    EXPECT_EQ(tSee("收合").iValue, 5);
    EXPECT_EQ(tSee("收上").cell.strData, "1");
    vSet(0, 0, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    EXPECT_EQ(tSee("總合").iValue, 2);
}

TEST_F(MaAlignmentTest, TheLevelIsZeroWithoutTheCloseAbove) {
    vSet(5450, 5500, kBull);   // under MA1 only
    EXPECT_EQ(tSee("收上").iValue, 0);
    EXPECT_EQ(tSee("走上").iValue, 1);
    EXPECT_EQ(tSee("排上").iValue, 1);
    EXPECT_EQ(tSee("列上").iValue, 1);
    EXPECT_EQ(tSee("小合").iValue, 0);
}

TEST_F(MaAlignmentTest, TheSimpleVersionAndTheRankFilter) {
    N_GUI::N_Controls::rQuoteCellSettings().bBullIndexSimple = true;
    vSet(5450, 5500, kBull);
    EXPECT_EQ(tSee("收上").cell.strData, "");
    EXPECT_EQ(tSee("收上").cell.iTextColorKind, E_MaAlignmentItems);
    EXPECT_EQ(tSee("收合").cell.strData, "");
    EXPECT_EQ(tSee("走上").cell.strData, "1");
    EXPECT_EQ(tSee("總合").cell.strData, "15");
    vSet(5600, 5500, kBull);
    EXPECT_EQ(tSee("收合").cell.strData, "5");
    N_GUI::N_Controls::rQuoteCellSettings().bBullIndexSimple = false;
    // The rank filter with a first number of 3.
    N_Quote::rQuoteFieldSettings().bBullRankFilter = true;
    N_Quote::rQuoteFieldSettings().iBullRankMinimum = 3;
    T_Mas m = kBull;
    m.today[3] = 53.0;   // MA3 = MA4: order 3, level 2
    vSet(5600, 5500, m);
    EXPECT_EQ(tSee("小合").iValue, 2);
    EXPECT_EQ(tSee("小合").cell.strData, "");
    m.today[4] = 52.5;
    m.today[3] = 52.9;   // order 5, but the gap 52.90-52.50 narrows: level 3
    vSet(5600, 5500, m);
    EXPECT_EQ(tSee("小合").cell.strData, "3");
}

TEST_F(MaAlignmentTest, EqualSumsKeepTheirColour) {
    // 總合 11 on both days: above none, rising, in order, gaps kept, both days.
    T_Mas m = {{60, 59, 58, 57, 56}, {59, 58, 57, 56, 55}, {58, 57, 56, 55, 54}};
    vSet(5000, 5000, m);
    const T_Seen t = tSee("總合");
    EXPECT_EQ(t.iValue, 0 + 5 + 5 + 1);
    EXPECT_EQ(t.iPrev, 0 + 5 + 5 + 1);
    EXPECT_EQ(t.cell.iTextColor, 15);
}

TEST_F(MaAlignmentTest, NearAndShort) {
    vSet(5300, 5000, {{52.00, 51.00, 0, 0, 0}, {}, {}});
    EXPECT_EQ(tSee("近上").iValue, 0);   // equal gaps
    vSet(5301, 5000, {{52.00, 51.00, 0, 0, 0}, {}, {}});
    EXPECT_EQ(tSee("近上").iValue, 1);
    // 短上 wants the reference above the converted previous MA1.
    vSet(5600, 5450, kBull);
    EXPECT_EQ(tSee("短上").iValue, 0);
    vSet(5600, 5451, kBull);
    EXPECT_EQ(tSee("短上").iValue, 1);
}

// The combination columns: yesterday's level (reference 55.00 on the
// previous averages) is 3, their gaps 0.90 narrower than the day before's
// 2.20; the day before's (前參考價 54.50 on the averages two days back) is 2,
// those not in order (52.00 < 52.50); the older averages come from the
// "MA線" sums over the periods 5, 10, 20, 60, 120.
const T_Mas kCombination = {{55.0, 54.0, 53.0, 52.0, 51.0},
                            {54.5, 53.6, 52.7, 51.8, 50.9},
                            {54.2, 52.0, 52.5, 51.2, 50.2}};
const double kOlder[5] = {54.0, 51.9, 52.4, 51.0, 50.0};
const int32_t kPeriods[5] = {5, 10, 20, 60, 120};

class MaCombinationTest : public MaAlignmentTest {
protected:
    void SetUp() override {
        MaAlignmentTest::SetUp();
        for (int k = 0; k < 5; ++k) N_Quote::rQuoteFieldSettings().aiDayMaPeriods[k] = kPeriods[k];
        vSet(5600, 5500, kCombination);
        m_hub.rAdd(0, m_key).mInt[15] = 5450;
        vSetSums(200, kCombination.prev2, kOlder);
    }
    // Bar count c and the sums of the averages two and three days back,
    // each over min(c, period) closes in price integers.
    void vSetSums(int32_t c, const double (&two)[5], const double (&three)[5]) {
        T_MALineRecord r;
        r.vValues = {static_cast<double>(kSignalDay), static_cast<double>(c)};
        for (int k = 0; k < 5; ++k) {
            const int32_t n = std::min(c, kPeriods[k]);
            const double a[5] = {0, 0, two[k], three[k], 0};
            for (int j = 0; j < 5; ++j) r.vValues.push_back(j < c ? std::round(a[j] * 100) * n : 0);
        }
        m_hub.m_mMALines[0]["2330"]["MA線"] = r;
    }
    static constexpr int32_t kSignalDay = 20440;
};

TEST_F(MaCombinationTest, YesterdayAgainstTheDayBefore) {
    struct T_Case {
        const char* pszName;
        const char* pszText;
        int32_t iColor, iValue, iPrev;
    };
    // Today: level 4 (gaps 1.00 over 0.90), total 20; yesterday: level 3,
    // total 5 + 5 + 5 + 1 = 16.
    const T_Case kCases[] = {
        {"昨合", "3", 12, 3, 2}, {"前合", "2", 15, 2, 0}, {"合變", "1", 15, 1, 0},
        {"小合", "4", 12, 4, 3}, {"昨總", "16", 15, 16, 0}, {"總變", "1", 15, 1, 0},
    };
    for (const T_Case& c : kCases) {
        const T_Seen t = tSee(c.pszName);
        EXPECT_EQ(t.cell.strData, c.pszText) << c.pszName;
        EXPECT_EQ(t.cell.iTextColor, c.iColor) << c.pszName;
        EXPECT_EQ(t.iValue, c.iValue) << c.pszName;
        EXPECT_EQ(t.dValue, c.iValue) << c.pszName;
        EXPECT_EQ(t.iPrev, c.iPrev) << c.pszName;
    }
}

TEST_F(MaCombinationTest, TheRankFilterHidesButStillSorts) {
    N_Quote::rQuoteFieldSettings().bBullRankFilter = true;
    N_Quote::rQuoteFieldSettings().iBullRankMinimum = 4;
    for (const char* psz : {"昨合", "前合"}) {
        const T_Seen t = tSee(psz);
        EXPECT_EQ(t.cell.strData, "") << psz;
        EXPECT_EQ(t.cell.iTextColorKind, E_MaAlignmentItems) << psz;
        EXPECT_EQ(t.cell.iBackColorKind, E_MaAlignmentItems) << psz;
    }
    EXPECT_EQ(tSee("昨合").iValue, 3);
    EXPECT_EQ(tSee("前合").iValue, 2);
    EXPECT_EQ(tSee("小合").cell.strData, "4");
}

TEST_F(MaCombinationTest, FewDaysShortHistoriesAndMissingPeriods) {
    // Three bars: no sum three days back, no level from the sums.
    vSetSums(3, kCombination.prev2, kOlder);
    EXPECT_EQ(tSee("前合").iValue, 0);
    EXPECT_EQ(tSee("前合").cell.strData, "0");
    EXPECT_EQ(tSee("昨合").iPrev, 0);
    // Eight bars: the longer averages divide their sums by 8, not the period.
    vSetSums(8, kCombination.prev2, kOlder);
    EXPECT_EQ(tSee("前合").iValue, 2);
    // A period of 0 divides nothing: no level.
    vSetSums(200, kCombination.prev2, kOlder);
    N_Quote::rQuoteFieldSettings().aiDayMaPeriods[4] = 0;
    EXPECT_EQ(tSee("前合").iValue, 0);
    EXPECT_EQ(tSee("昨合").iPrev, 0);
    // Not served: an empty cell.
    m_hub.m_mMALines.clear();
    EXPECT_EQ(tSee("前合").cell.strData, "");
    EXPECT_EQ(tSee("前合").cell.iTextColorKind, E_MaAlignmentItems);
}

TEST_F(MaCombinationTest, EqualLevelsAndTotalsShowNoSign) {
    // Yesterday also level 4: the averages two days back all lower, with
    // gaps 0.80.
    T_Mas m = kCombination;
    const double prev2[5] = {54.0, 53.2, 52.4, 51.6, 50.8};
    std::copy(prev2, prev2 + 5, m.prev2);
    vSet(5600, 5500, m);
    const T_Seen t = tSee("合變");
    EXPECT_EQ(t.cell.strData, "");
    EXPECT_EQ(t.iValue, 0);
    EXPECT_EQ(t.cell.iTextColor, 15);
    // Averages all 0 under positive prices: both totals 7; no trade: 2.
    vSet(5600, 5500, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    EXPECT_EQ(tSee("昨總").iValue, 7);
    EXPECT_EQ(tSee("總變").cell.strData, "");
    vSet(0, 5500, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    EXPECT_EQ(tSee("總變").cell.strData, "-1");
    EXPECT_EQ(tSee("總變").iValue, -1);
}

}  // namespace
