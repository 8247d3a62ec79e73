// The comparison charts over linked documents and the futures book charts
// from hand tables: the share of the market index with its no-trade and
// past-the-index bars, the basis of a contract and its underlying, the
// strength line's zero guards, and the book figures carried over zeros.
#include "chart/indicators/ComparisonCharts.h"

#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "chart/framework/ChartArgs.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Noon of day 20000 + i in seconds, so neighbouring indexes lie exactly one day apart: lDay(0) is
// 1728043200. The int32_t sum holds up to i = 4854; a larger index would overflow.
int32_t lDay(int i) { return 86400 * (20000 + i) + 43200; }

// Builds one daily record per value. Only the field iField is overwritten after tBar, so a table
// for field 36 leaves the other fields as tBar made them.
std::vector<T_GRID_REC> vBars(const std::vector<float>& vClose, int iField = 0) {
    std::vector<T_GRID_REC> v;
    for (size_t i = 0; i < vClose.size(); ++i) {
        T_GRID_REC r = tBar(lDay(static_cast<int>(i)), 1);
        r.rField(iField) = vClose[i];
        v.push_back(r);
    }
    return v;
}

TEST(WeightRatio, ShareOfTheIndexBarByBar) {
    struct Case {
        const char* pszWhat;
        std::vector<float> vDoc, vIndex;
        int iField;
        bool bSecond;
        std::vector<float> vWant;
    };
    // A share is document / index * 100: 50 / 1000 gives 5. In the second case the bar without a
    // trade repeats 50 / 1000 from the bar before; pairing the old 50 with that bar's own 1100
    // would give about 4.55, so the row tells the two apart. With no bar before, or no usable
    // index value, the result is 0.
    const Case aCases[] = {
        {"plain share", {50, 60}, {1000, 1200}, 0, true, {5, 5}},
        {"a bar without a trade takes the previous bar of both", {50, 0, 66}, {1000, 1100, 1100}, 0, true, {5, 5, 6}},
        {"past the index's records", {50, 60, 70}, {1000}, 0, true, {5, 0, 0}},
        {"a zero index value", {50, 60}, {0, 1200}, 0, true, {0, 5}},
        {"the amount field", {20, 30}, {400, 600}, 5, true, {5, 5}},
        {"no second-volume flag", {50, 60}, {1000, 1200}, 0, false, {0, 0}},
        {"the first bar without a trade", {0, 60}, {1000, 1200}, 0, true, {0, 5}},
    };
    for (const Case& k : aCases) {
        SCOPED_TRACE(k.pszWhat);
        std::vector<float> v;
        vWeightRatioSeries(vBars(k.vDoc, k.iField), vBars(k.vIndex, k.iField), k.iField, k.bSecond, v);
        ASSERT_EQ(v.size(), k.vWant.size());
        for (size_t i = 0; i < v.size(); ++i) EXPECT_FLOAT_EQ(v[i], k.vWant[i]) << "bar " << i;
    }
}

class Comparison : public C_ChartScreenTest {
protected:
    // m_tSection is built from m_oRef, and members are initialised in declaration order, so m_oRef
    // must stay first.
    C_IniRef m_oRef{nullptr};
    // The section carries the name of the running test, which keeps the chart parameters stored by
    // one test out of another's.
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
    C_FakeTekDoc m_oOther{oTestCommodity(2)};
    C_FakeTekDoc m_oThird{oTestCommodity(3)};
};

TEST_F(Comparison, WeightChartKeepsItsRatioAndAveragesIt) {
    m_oDoc.m_vRecords = vBars({50, 60, 0, 80});
    m_oDoc.m_tFlags.bSecondVolume = true;
    m_oOther.m_vRecords = vBars({1000, 1000, 1000, 1000});
    C_WEIGHT_R c(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(1, " MA", 2), 0, "指數R", &m_oOther);
    EXPECT_EQ(c.iChartId(), 62);
    EXPECT_EQ(c.iSeriesCount(), 2);
    EXPECT_EQ(c.rSeries(0), (std::vector<float>{5, 6, 6, 8}));
    ASSERT_EQ(c.rSeries(1).size(), 4u);
    EXPECT_FLOAT_EQ(c.rSeries(1)[1], 5.5f) << "the running mean of the first bars";
    // Preset to 100, so the 8 expected below can only have been written by vGetCursorValue.
    T_ScaledValue t{100, 0};
    c.vGetCursorValue(3, 0, t);
    EXPECT_FLOAT_EQ(t.fValue, 8);

    C_WEIGHT_R cAmount(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(1, " MA", 2), 5, "金額R", nullptr);
    EXPECT_EQ(cAmount.iChartId(), 63);
    EXPECT_EQ(cAmount.rSeries(0), (std::vector<float>{0, 0, 0, 0})) << "no index document: 0";
}

TEST_F(Comparison, CaptionColumnsOfTheRatioAndTheBookCharts) {
    m_oDoc.m_vRecords = vBars({50, 60, 0, 80});
    m_oDoc.m_tFlags.bSecondVolume = true;
    m_oOther.m_vRecords = vBars({1000, 1000, 1000, 1000});
    m_oThird.m_vRecords = vBars({5, 8, 3}, 36);
    constexpr int kLine0 = -1;  // the chart's colour of its first line
    struct Row {
        int iRow, iColour;
        std::string s;
    };
    struct Case {
        const char* pszWhat;
        // The chart is built inside the loop, so a row cannot know its line colour in advance;
        // kLine0 is swapped for iGetLineColour(0) when the row is read back.
        std::function<std::unique_ptr<C_TEKCHART>()> fnMake;
        int iRecord;
        std::vector<Row> vLabels, vValues;
    };
    // 6.25 is the mean of 5, 6, 6 and 8, as the four bars are fewer than the average's 20. The
    // change -5 is 3 - 8. An empty expected text means that nothing may be drawn in that row.
    const Case aCases[] = {
        {"指數R: each average's label, then RATE",
         [&] {
             return std::make_unique<C_WEIGHT_R>(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(1, " MA", 2), 0, "指數R",
                                                 &m_oOther);
         },
         3, {{0, kLine0, "20 MA"}, {1, 14, "RATE"}}, {{0, kLine0, "6.25"}, {1, 14, "8"}}},
        {"買賣差: B-S, the value and its change from the bar before",
         [&] { return std::make_unique<C_FutureBSOrder>(&m_oThird, m_tSection); },
         2, {{0, 14, "B-S"}}, {{0, 14, "3"}, {1, 15, "-5"}}},
        {"the first bar has no change row",
         [&] { return std::make_unique<C_FutureBSOrder>(&m_oThird, m_tSection); },
         0, {{0, 14, "B-S"}}, {{0, 14, "5"}, {1, 15, ""}}},
    };
    for (const Case& k : aCases) {
        SCOPED_TRACE(k.pszWhat);
        std::unique_ptr<C_TEKCHART> p = k.fnMake();
        p->vSetCharSize(16, 8);
        // Mode 0 draws the labels and mode 1 the values into the same rows, so the area is cleared
        // before each pass; otherwise the labels would still lie under the values when they are
        // read.
        for (int iMode : {0, 1}) {
            vClearArea();
            p->vDrawCaptions(k.iRecord, iMode, kCaptionW);
            for (const Row& r : iMode == 0 ? k.vLabels : k.vValues)
                EXPECT_EQ(sCaptionRow(r.iRow, r.iColour == kLine0 ? p->iGetLineColour(0) : r.iColour), r.s)
                    << "mode " << iMode << " row " << r.iRow;
        }
    }
}

TEST_F(Comparison, TwoDocSeriesWithAndWithoutAnUnderlying) {
    m_oDoc.m_vRecords = vBars({105, 110, 98});
    m_oOther.m_vRecords = vBars({100, 112});  // one bar short
    struct Case {
        bool bFutures;
        bool bSpot;
        int iSeries;
        std::vector<float> vLast;  // the last series
    };
    // With an underlying the futures chart holds both closes, and the other chart adds the basis,
    // contract minus underlying: 105 - 100 = 5, 110 - 112 = -2. The underlying's missing third bar
    // counts as 0, so the basis there is the whole 98. Without an underlying both charts keep just
    // the document's own series.
    for (const Case& k : {Case{true, true, 2, {100, 112, 0}}, Case{false, true, 3, {5, -2, 98}},
                          Case{false, false, 1, {105, 110, 98}}, Case{true, false, 1, {105, 110, 98}}}) {
        SCOPED_TRACE(std::to_string(k.bFutures) + "/" + std::to_string(k.bSpot));
        C_TwoDoc c(&m_oDoc, m_tSection, k.bFutures, k.bSpot ? &m_oOther : nullptr);
        EXPECT_EQ(c.iChartId(), k.bFutures ? 82 : 83);
        EXPECT_EQ(c.sGetName(), k.bFutures ? "期貨線" : "價差線");
        ASSERT_EQ(c.iSeriesCount(), k.iSeries);
        EXPECT_EQ(c.rSeries(0), (std::vector<float>{105, 110, 98}));
        EXPECT_EQ(c.rSeries(k.iSeries - 1), k.vLast);
        EXPECT_FALSE(c.bOpenSetup(T_Rect{})) << "no parameters";
    }
}

TEST_F(Comparison, TwoDocLiveBarExtendsTheBasis) {
    m_oDoc.m_vRecords = vBars({105, 110});
    m_oOther.m_vRecords = vBars({100, 104, 107});
    C_TwoDoc c(&m_oDoc, m_tSection, false, &m_oOther);
    // This bar arrives after the chart was built; vCompute(2) then adds its basis, 111 - 107 = 4,
    // behind the 5 and 6 already there.
    m_oDoc.m_vRecords.push_back(tBar(lDay(2), 111));
    c.vCompute(2);
    EXPECT_EQ(c.rSeries(2), (std::vector<float>{5, 6, 4}));
    c.vRecalcRange(0, 3);
    // The range comes from the basis alone: the closes, all 100 or more, would push the maximum
    // far past 6.
    EXPECT_FLOAT_EQ(c.tMin().fValue, 4);
    EXPECT_FLOAT_EQ(c.tMax().fValue, 6);
}

TEST(StrengthLine, PremiumAgainstTheIndexFuturesPremium) {
    struct Case {
        const char* pszWhat;
        float C, U, F, I;
        float fWant;
    };
    const Case aCases[] = {
        {"both premiums", 102, 100, 8080, 8000, 1},
        {"a discount", 99, 100, 8000, 8000, -1},
        {"the underlying without a close", 102, 0, 8080, 8000, 0},
        {"the index without a close", 102, 100, 8080, 0, 0},
    };
    for (const Case& k : aCases) {
        SCOPED_TRACE(k.pszWhat);
        const std::vector<T_GRID_REC> c = vBars({k.C}), u = vBars({k.U}), f = vBars({k.F}), i = vBars({k.I});
        std::vector<float> v;
        vStrengthSeries(c, &u, &f, &i, 0, v);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_NEAR(v[0], k.fWant, 1e-4);
    }
    // A missing document or a linked one shorter than the contract's: zeros there.
    const std::vector<T_GRID_REC> c = vBars({102, 103}), u = vBars({100}), f = vBars({8080, 8080}), i = vBars({8000, 8000});
    std::vector<float> v;
    vStrengthSeries(c, &u, &f, &i, 0, v);
    EXPECT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[1], 0);
    // v still holds the result of the call before, so this also shows that the output is replaced
    // and not appended to.
    vStrengthSeries(c, nullptr, &f, &i, 0, v);
    EXPECT_EQ(v, (std::vector<float>{0, 0}));
}

TEST_F(Comparison, StrengthChartOfACommodityWithoutAMonthCodeIsFlat) {
    m_oDoc.m_vRecords = vBars({102, 103, 104});
    C_StrengIndex c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 84);
    EXPECT_FALSE(c.bValid());
    EXPECT_EQ(c.rSeries(0), (std::vector<float>{0, 0, 0}));
    C_StrengIndex cGiven(&m_oDoc, m_tSection, &m_oOther, &m_oThird, &m_oOther);
    // The linked documents are filled after the chart was built, so vCompute(0) is needed to take
    // them in. The last bar is 104 over 100, a premium of 4, against 100 over 100, a premium of 0.
    m_oOther.m_vRecords = vBars({100, 100, 100});
    m_oThird.m_vRecords = vBars({100, 100, 100});
    cGiven.vCompute(0);
    EXPECT_TRUE(cGiven.bValid());
    EXPECT_NEAR(cGiven.rSeries(0)[2], 4, 1e-4);
}

TEST_F(Comparison, FutureBookFiguresCarryOverZeros) {
    struct Case {
        int iId;
        int iField;
        std::vector<float> vIn, vWant;
    };
    // A 0 means no new figure and repeats the last one; a leading 0 has nothing to repeat and
    // stays. Negative values are figures too, so -2 replaces the carried 3.
    const Case aCases[] = {
        {96, 36, {5, 0, 0}, {5, 5, 5}},
        {97, 35, {0, 3, 0, -2}, {0, 3, 3, -2}},
        {98, 37, {7, 0, 9}, {7, 7, 9}},
    };
    for (const Case& k : aCases) {
        SCOPED_TRACE(k.iId);
        m_oDoc.m_vRecords = vBars(k.vIn, k.iField);
        std::unique_ptr<C_FutureBS> p;
        if (k.iId == 96) p = std::make_unique<C_FutureBSOrder>(&m_oDoc, m_tSection);
        else if (k.iId == 97) p = std::make_unique<C_FutureBSQuantity>(&m_oDoc, m_tSection);
        else p = std::make_unique<C_FutureBSAvg>(&m_oDoc, m_tSection);
        EXPECT_EQ(p->iChartId(), k.iId);
        EXPECT_EQ(p->rSeries(0), k.vWant);
        // Another class's field never leaks in.
        m_oDoc.m_vRecords[0].rField(k.iField == 36 ? 35 : 36) = 99;
        p->vCompute(0);
        EXPECT_EQ(p->rSeries(0), k.vWant);
        p->vSetCharSize(16, 8);
        p->vRecalcRange(0, 3);
        p->vDrawLines();
        p->vDrawCaptions(1, 0, 200);
        p->vDrawCaptions(1, 1, 200);
    }
}

}  // namespace
