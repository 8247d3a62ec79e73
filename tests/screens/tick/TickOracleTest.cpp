// The average and outer/inner calculators over a recorded morning, against
// the values an independent script computed from the same trades
// (data/tick_day.py: exact sums, a float32 recurrence, pandas minutes).
#include "TickChartFixture.h"

#include "screens/tick/TickCalculateVolume.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace chartfix;
using namespace N_ChartGUI;

namespace {

class TickOracleTest : public C_ChartTest {
protected:
    void SetUp() override {
        C_ChartTest::SetUp();
        m_tDay = tReadTickDay();
        ASSERT_GT(m_tDay.vTrades.size(), 100u);
        ASSERT_EQ(m_tDay.vAverages.size(), m_tDay.vTrades.size());
        m_pTicks = &rStock(2330, m_tDay.iReference);
        vPlayTickDay(m_tDay, *m_pTicks);
        m_pStock = std::make_unique<C_Commodity>(chartfix::tKey(0, 2330));
    }
    T_TickDay m_tDay;
    chartfix::T_Ticks* m_pTicks = nullptr;
    std::unique_ptr<C_Commodity> m_pStock;
};

}  // namespace

TEST_F(TickOracleTest, TheWeightedAverageIsTheFloatRecurrenceAndWithinOneOfTheExactValue) {
    T_Pane<C_TickCalculate_Price_And_Average> a;
    a.c.vBind(m_pStock.get(), nullptr);
    a.vLayout();
    const T_Series* p = a.tData.pSeries(kszSubSeries);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->size(), m_tDay.vAverages.size());
    for (const auto& e : *p) {
        const auto [iExact, iFloat] = m_tDay.vAverages[size_t(e.first)];
        EXPECT_EQ(e.second.iValue, iFloat) << "trade " << e.first;
        EXPECT_LE(std::abs(e.second.iValue - iExact), 1) << "trade " << e.first;
    }
}

TEST_F(TickOracleTest, PerMinuteNetsAreThoseOfTheResampledMinutes) {
    T_Pane<C_TickCalculate_OutInVolumeDiff> p;
    p.tOption.sGraphKind = "柱狀圖";
    p.c.vBind(m_pStock.get(), nullptr);
    p.vLayout();
    // 400 pixels over the 270 minutes of the session: at least one per minute.
    ASSERT_GE(p.tAxis.rScale().iTimeToX(9 * 3600 + 60) - p.tAxis.rScale().iTimeToX(9 * 3600), 1);
    int iMax = 0, iMin = 0;
    p.tAxis.m_byChanged = 1;
    p.c.vAggregateSeries(&iMax, &iMin, kszMainSeries);
    const T_Columns& a = p.tData.mapColumns[kszMainSeries];
    const T_Columns& b = p.tData.mapColumns[kszSubSeries];
    std::map<int, int> mGot;
    for (const auto& e : a) mGot[e.first] = e.second.iLast + b.at(e.first).iLast;
    std::map<int, int> mWant;
    for (const auto& [t, n] : m_tDay.mNets) mWant[p.tAxis.rScale().iTimeToX(t)] = n;
    EXPECT_EQ(mGot, mWant);
    int iWantMax = mWant.begin()->second, iWantMin = iWantMax;
    for (const auto& e : mWant) {
        iWantMax = std::max(iWantMax, e.second);
        iWantMin = std::min(iWantMin, e.second);
    }
    // The range also holds the nets a minute passed through before its last trade.
    EXPECT_GE(iMax, iWantMax);
    EXPECT_LE(iMin, iWantMin);
}
