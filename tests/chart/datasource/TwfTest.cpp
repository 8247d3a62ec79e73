// The foreign-holdings array over ring files written into the temporary
// data root (the last record of a bar, days without data, the base lot
// count of the header, one load) and its four charts: the rate with its
// denominator, the lots with their rate, the day's change, no base count,
// and the range box measured from the bar before the range.
#include "chart/datasource/TwfCharts.h"

#include "DataSourceFixture.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace datasourcetest;

namespace {

struct T_Hold {
    int iDay;
    int32_t lForeign, lAll;
};

// The newest day written as the converter writes it, with the base count.
void vWriteRing(const char* pszCode, const std::vector<T_Hold>& v, int32_t lBase) {
    std::vector<T_TWFRecord> vr;
    for (const T_Hold& h : v) {
        T_TWFRecord r{};
        r.sDay = static_cast<int16_t>(h.iDay);
        r.alValue[0] = h.lForeign;
        r.alValue[2] = h.lAll;
        vr.push_back(r);
    }
    C_FILE_TWF f;
    const int n = static_cast<int>(vr.size());
    if (n > 1) ASSERT_EQ(f.iWriteFile(pszCode, n - 1, vr.data()), n - 1);
    T_TWFInput in{};
    in.sDay = vr.back().sDay;
    in.lCapital = lBase;
    in.alValue[0] = vr.back().alValue[0];
    in.alValue[2] = vr.back().alValue[2];
    ASSERT_TRUE(f.bWriteRecord(pszCode, &in, in.sDay));
}

class Twf : public C_DataSourceTest {
protected:
    C_TWF_AUTO_ARRAY& rArray(C_DAY_TEK_DOC& d) { return *pTwfArrayOf(&d); }
    const int D = iDay(2024, 3, 4);  // a Monday
};

TEST_F(Twf, TheArrayTakesTheLastRecordOfABarAndRepeatsItWithoutData) {
    vWriteRing("2330", {{D, 100, 150}, {D + 1, 110, 160}, {D + 7, 130, 180}}, 1000);
    vWeekdays(D - 7, 15);  // three weeks from the week before the records
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"), 5);
    ASSERT_EQ(d.iGetRecordCount(), 3);
    C_TWF_AUTO_ARRAY& a = rArray(d);
    a.vAcquire();
    ASSERT_EQ(a.iSize(), 3);
    EXPECT_EQ(+a[0].uForeign, 0u) << "before the first record";
    EXPECT_EQ(+a[1].uForeign, 110u) << "the week's last record";
    EXPECT_EQ(+a[2].uAll, 180u);
    EXPECT_EQ(a.m_lInfo, 1000);
    m_oSource.m_vDays.clear();
    vWeekdays(D, 4);
    C_DAY_TEK_DOC& e = rDoc(oNamed("2330"));
    {
        C_CHART_HOLDT c1(&e, m_tSection);
        C_CHART_HOLDV c2(&e, m_tSection);
        EXPECT_EQ(rArray(e).m_iLoads, 1);
    }
    C_CHART_HOLDS c3(&e, m_tSection);
    EXPECT_EQ(rArray(e).m_iLoads, 1) << "not read again";
    ASSERT_EQ(rArray(e).iSize(), 4);
    EXPECT_EQ(+rArray(e)[2].uForeign, 110u) << "a day without data repeats the one before";
}

TEST_F(Twf, TheChartsComputeTheirSeries) {
    vWriteRing("2330", {{D, 100, 150}, {D + 1, 600, 700}, {D + 2, 200, 120}}, 1000);
    vWeekdays(D, 3);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"));
    C_CHART_INVR r(&d, m_tSection);
    // 100 / 1000 x 100; the sum 1300 over the base; 100 / 1000 x 200.
    ASSERT_EQ(r.rSeries(0).size(), 3u);
    EXPECT_FLOAT_EQ(r.rSeries(0)[0], 10);
    EXPECT_FLOAT_EQ(r.rSeries(0)[1], 100.0f / 1300.0f * 600.0f);
    EXPECT_FLOAT_EQ(r.rSeries(0)[2], 20);
    C_CHART_HOLDV v(&d, m_tSection);
    EXPECT_EQ(v.rSeries(0), (std::vector<float>{100, 600, 200}));
    EXPECT_FLOAT_EQ(v.rSeries(1)[1], 60);
    EXPECT_EQ(v.rSeries(2).size(), 3u) << "its 20-bar average";
    C_CHART_HOLDT t(&d, m_tSection);
    EXPECT_EQ(t.rSeries(0), (std::vector<float>{150, 700, 120}));
    C_CHART_HOLDS s(&d, m_tSection);
    EXPECT_EQ(s.rSeries(0), (std::vector<float>{150, 700, 120}));
    EXPECT_EQ(s.rSeries(1), (std::vector<float>{150, 150, 700}));
    EXPECT_EQ(s.rSeries(2), (std::vector<float>{0, 550, -580})) << "bar 0: no change";
    EXPECT_FALSE(s.bOpenSetup(T_Rect{}));
}

TEST_F(Twf, WithoutABaseCountTheChartsComputeZerosAndTheRangeTopIsZero) {
    vWeekdays(D, 3);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"));
    for (int iId : {49, 50, 52}) {
        SCOPED_TRACE(iId);
        std::unique_ptr<C_TEKCHART> p(pNewTwfChart(iId, &d, m_tSection));
        auto* c = dynamic_cast<C_TEKCHART_TWF*>(p.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->rSeries(0), (std::vector<float>{0, 0, 0}));
        c->vRecalcRange(0, 3);
        // The top is 0 before the span spreads the empty range by its least step.
        EXPECT_LE(c->tMax().fValue, 0.01f);
    }
    C_CHART_HOLDS s(&d, m_tSection);
    EXPECT_TRUE(s.rSeries(2).empty()) << "增減 computes nothing";
}

// With a one-bar average the average lies on the holdings line: drawn
// over it, none of the line's yellow shows.
TEST_F(Twf, TheAveragesAreDrawnOverTheHoldingsLine) {
    vWriteRing("2330", {{D, 100, 150}, {D + 1, 600, 700}, {D + 2, 200, 120}, {D + 3, 400, 900}}, 1000);
    vWeekdays(D, 4);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"));
    vMakeScreen("400x300");
    for (int iId : {49, 50, 52}) {
        SCOPED_TRACE(iId);
        std::unique_ptr<C_TEKCHART> p(pNewTwfChart(iId, &d, m_tSection));
        ASSERT_NE(p, nullptr);
        p->pArgs()->vSetPeriod(0, 1);
        p->pArgs()->vSetColour(0, 12);
        p->vCompute(0);
        p->vRecalcRange(0, 4);
        p->vCalcScale(kAreaW - 2, kAreaH - 2);
        vClearArea();
        p->vDrawLines();
        EXPECT_GT(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 12), 50);
        EXPECT_EQ(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 14), 0);
    }
}

TEST_F(Twf, TheRangeBoxMeasuresFromTheBarBeforeTheRange) {
    vWriteRing("2330", {{D, 1, 100}, {D + 1, 1, 130}, {D + 2, 1, 90}, {D + 3, 1, 200}}, 1000);
    vWeekdays(D, 4);
    C_DAY_TEK_DOC& d = rDoc(oNamed("2330"));
    C_CHART_HOLDT c(&d, m_tSection);
    struct T_Case {
        int a, b;
        const char* pszLine;  // null: no box
    };
    for (const T_Case& t : {T_Case{2, 4, "外資持張增減\t70"}, T_Case{0, 3, "外資持張增減\t-10"},
                            T_Case{1, 9, "外資持張增減\t100"}, T_Case{0, 0, nullptr}, T_Case{5, 6, nullptr}}) {
        SCOPED_TRACE(std::to_string(t.a) + ".." + std::to_string(t.b));
        std::unique_ptr<C_RANGE_TEXT> p = c.pGetRangeInfo(t.a, t.b);
        ASSERT_EQ(p != nullptr, t.pszLine != nullptr);
        if (!p) continue;
        std::string s;
        ASSERT_TRUE(p->bGetItem(0, s));
        EXPECT_EQ(s, t.pszLine);
        EXPECT_FALSE(p->bGetItem(1, s));
    }
}

}  // namespace
