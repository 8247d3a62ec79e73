// The price-volume K chart's daily averages and their moving lines.
#include "PQFixture.h"

#include "chart/framework/ChartBox.h"

using namespace pqtest;

namespace {

class PQKChartTest : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
    }
    // Replaces the services' days, the history and m_pSource. The chart gets a bare pointer to the
    // source, so a chart from an earlier call must not be used after the next one.
    std::unique_ptr<C_PQ_KCHART> pChart(const std::vector<T_Day>& v) {
        m_svc.m_vDays = v;
        vWriteHistory("2330", v);
        m_pSource = pStockSource(m_svc, "2330");
        return std::make_unique<C_PQ_KCHART>(m_pSource.get(), T_IniSectionRef(m_oRef, "DUMMY"));
    }
    // Declared before m_pSource and so destroyed after it; the source was built on these services.
    C_PQFixtureServices m_svc;
    C_IniRef m_oRef;
    std::unique_ptr<C_PQ_SOURCE> m_pSource;
};

TEST_F(PQKChartTest, DailyAverageOfEachDay) {
    struct T_Case {
        const char* pszWhat;
        std::vector<T_PQ_ITEM> vPairs;
        float fClose, fHigh, fLow;
        float fWant;
    };
    // The averages are taken on the integer prices. The second case is (1000 + 2 * 1003) / 3 =
    // 1002. The third sums to 12000100000, past 32 bits, and its quotient 60000.5 is cut to 60000.
    // In the last the open equals the close, so 9.5 is (10 + 10 + 12 + 6) / 4.
    const std::vector<T_Case> vCases = {
        {"one pair", {{1000, 7}}, 10, 10, 10, 10.0f},
        {"volume-weighted, integer quotient", {{1000, 1}, {1003, 2}}, 10, 10, 10, 10.02f},
        {"price 60000 x volume 100000 twice: 64-bit sums", {{60000, 100000}, {60001, 100000}}, 600, 600, 600, 600.0f},
        {"no pairs: the typical price", {}, 10, 12, 6, 9.5f},
    };
    std::vector<T_Day> v;
    // A first day with pairs, so that the range starts before the cases.
    v.push_back(T_Day{kToday - 10, 10, 10, 10, 10, {{1000, 1}}});
    for (size_t i = 0; i < vCases.size(); ++i)
        v.push_back(T_Day{kToday - 9 + static_cast<int>(i), vCases[i].fClose, vCases[i].fClose, vCases[i].fHigh,
                          vCases[i].fLow, vCases[i].vPairs});
    // The last day holds pairs, so that the history range covers every case.
    v.push_back(T_Day{kToday, 10, 10, 10, 10, {{1000, 1}}});
    auto p = pChart(v);
    ASSERT_EQ(v.size(), p->rDays().size());
    EXPECT_EQ(0, p->iFirstHistoryBar());
    for (size_t i = 0; i < vCases.size(); ++i) {
        const auto& t = p->rDays()[i + 1];
        // Bars are numbered by position, not by date: the six days run from kToday - 10 to kToday
        // with a gap before the last, yet iBar goes up by one.
        EXPECT_EQ(static_cast<int>(i + 1), t.iBar);
        EXPECT_EQ(kToday - 9 + static_cast<int>(i), t.sDay);
        EXPECT_FLOAT_EQ(vCases[i].fWant, t.fAverage) << vCases[i].pszWhat;
    }
}

TEST_F(PQKChartTest, AverageLinesOverTheirPeriods) {
    std::vector<T_Day> v;
    // The bar prices are all 0, so the expected daily averages 10, 20, 30 and 40 can come from the
    // pairs alone.
    for (int i = 0; i < 4; ++i) v.push_back(T_Day{kToday - 3 + i, 0, 0, 0, 0, {{1000 * (i + 1), 1}}});
    auto p = pChart(v);
    struct T_Case {
        int p1, p2;
        std::vector<float> v1, v2;
    };
    // A period longer than the days so far averages what there is: period 10 gives (10 + 20) / 2 =
    // 15 on the second day. Period 3 is full on the fourth: (20 + 30 + 40) / 3 = 30.
    for (const T_Case& c : std::vector<T_Case>{
             {1, 2, {10, 20, 30, 40}, {10, 15, 25, 35}},
             {10, 3, {10, 15, 20, 25}, {10, 15, 20, 30}},
         }) {
        // The second case runs on the same chart, so a new call has to replace the lines of the
        // one before.
        p->vComputeAverageLines(c.p1, c.p2);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(c.v1[static_cast<size_t>(k)], p->fGetAverageLine(0, k)) << c.p1 << " at " << k;
            EXPECT_FLOAT_EQ(c.v2[static_cast<size_t>(k)], p->fGetAverageLine(1, k)) << c.p2 << " at " << k;
        }
    }
    EXPECT_FLOAT_EQ(-1.0f, p->fGetAverageLine(0, 4)) << "past the history range";
    EXPECT_FLOAT_EQ(-1.0f, p->fGetAverageLine(0, -1));
}

// Lines in colour 14 and 2 over the candles; without history days only the
// candles.
TEST_F(PQKChartTest, LinesOverTheCandlesOnlyWithHistory) {
    // Takes over the raw pointer, which is why the callers release theirs. The box then owns the
    // chart, and both are gone when the lambda returns.
    auto draw = [&](C_PQ_KCHART* pChart) {
        vClear(0);
        C_TEKCHART_BOX oBox;
        oBox.m_rcPlot = T_BoxRect{0, 0, 300, 200};
        oBox.m_rcLabel = T_BoxRect{302, 0, 360, 200};
        std::unique_ptr<C_PQ_KCHART> pOwned(pChart);
        pOwned->vComputeAverageLines(2, 1);
        pOwned->vCompute(0);
        oBox.pSetChart(std::move(pOwned));
        oBox.vSetWindow(0, 20, false, false, false, false, false);
        oBox.vDraw();
        vSetViewPort(0, 0, 799, 599, 1);
    };
    std::vector<T_Day> v;
    for (int i = 0; i < 20; ++i) {
        const float c = 10.0f + static_cast<float>(i % 5);
        v.push_back(T_Day{kToday - 19 + i, c, c + 1, c + 2, c - 1, {{static_cast<int32_t>(c * 100), 5}}});
    }
    draw(pChart(v).release());
    EXPECT_GT(iCount(0, 0, 300, 200, 14), 20) << "the first line";
    EXPECT_GT(iCount(0, 0, 300, 200, 2), 20) << "the second line";

    // Without pairs vWriteHistory stores no day, while the document still gets its 20 bars.
    for (T_Day& d : v) d.vPairs.clear();
    auto p = pChart(v);
    EXPECT_TRUE(p->rDays().empty());
    draw(p.release());
    EXPECT_EQ(0, iCount(0, 0, 300, 200, 14));
    EXPECT_EQ(0, iCount(0, 0, 300, 200, 2));
    // The rectangle has 301 x 201 pixels with its edges; less those of colour 0, what remains was
    // drawn.
    EXPECT_GT(301 * 201 - iCount(0, 0, 300, 200, 0), 100) << "the candles are drawn";
}

}  // namespace
