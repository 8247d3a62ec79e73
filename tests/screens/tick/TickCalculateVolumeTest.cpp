// The average lines, the volume and amount panes, the outer/inner volume
// rules and per-minute nets, and the futures order-book values.
#include "TickChartFixture.h"

#include "screens/tick/TickCalculateVolume.h"

#include <gtest/gtest.h>

using namespace chartfix;
using namespace N_ChartGUI;

namespace {

// Gives the values in the order the series stores them and drops their indexes, so a skipped row
// shortens the result instead of leaving a hole. A series that was never created gives an empty
// vector.
std::vector<int> vVolumeValues(const T_TickChartData& d, const char* pszSeries) {
    std::vector<int> v;
    if (const T_Series* p = d.pSeries(pszSeries))
        for (const auto& e : *p) v.push_back(e.second.iValue);
    return v;
}


// Both members describe stock 2330: m_pTicks is its tick store in the fixture, which the tests
// fill or alter, and m_pStock is the object the calculators are bound to. A test can therefore add
// ticks after binding and let the calculator find them.
class VolumeCalculatorTest : public C_ChartTest {
protected:
    void SetUp() override {
        C_ChartTest::SetUp();
        m_pTicks = &rStock(2330, 100);
        m_pStock = std::make_unique<C_Commodity>(chartfix::tKey(0, 2330));
    }
    // A trade with its book.
    void vTrade(int iTime, int iBid, int iAsk, int iPrice, int iVolume) {
        // The row is pushed directly because bid and ask are needed too, so iCounter has to be
        // raised here by hand, one per row.
        chartfix::T_Row r;
        r.a[F_TIME] = iTime;
        r.a[F_BID] = iBid;
        r.a[F_ASK] = iAsk;
        r.a[F_PRICE] = iPrice;
        r.a[F_VOLUME] = iVolume;
        m_pTicks->vRows.push_back(r);
        ++m_pTicks->iCounter;
    }
    chartfix::T_Ticks* m_pTicks = nullptr;
    std::unique_ptr<C_Commodity> m_pStock;
};

}  // namespace

// ---- averages

TEST_F(VolumeCalculatorTest, VolumeWeightedAverageAndRunningMeanInSinglePrecision) {
    // Price times volume adds up to 100, 700, 1000, 2057 and 2802 over the volumes 1, 4, 6, 13 and
    // 18, which gives the averages expected below.
    const int aiPrices[] = {100, 200, 150, 151, 149}, aiVolumes[] = {1, 3, 2, 7, 5};
    for (int i = 0; i < 5; ++i) m_pTicks->vAdd(hms(9, i), aiPrices[i], aiVolumes[i]);
    T_Pane<C_TickCalculate_Price_And_Average> a;
    a.c.vBind(m_pStock.get(), nullptr);
    a.vLayout();
    // The oracle's VWAP 100, 175, 166.67, 158.23, 155.67, truncated.
    EXPECT_EQ(vVolumeValues(a.tData, kszSubSeries), (std::vector<int>{100, 175, 166, 158, 155}));
    EXPECT_EQ(vVolumeValues(a.tData, kszMainSeries), (std::vector<int>{100, 200, 150, 151, 149}));
    EXPECT_EQ(a.c.iGetSubValue(1), 175);
    // An index without a point reads as 0; only the indexes 0 to 4 exist here.
    EXPECT_EQ(a.c.iGetSubValue(9), 0);
    T_Pane<C_TickCalculate_Price_And_Average2> m;
    m.c.vBind(m_pStock.get(), nullptr);
    m.vLayout();
    // The plain mean ignores the volumes: (100 + 200) / 2 = 150, where the weighted line has 175.
    EXPECT_EQ(vVolumeValues(m.tData, kszSubSeries)[1], 150);
    // A new tick extends the average from where it stopped.
    m_pTicks->vAdd(hms(9, 5), 100, 1);
    EXPECT_TRUE(a.c.bUpdate());
    EXPECT_EQ(vVolumeValues(a.tData, kszSubSeries).size(), 6u);
    // An appended tick must not cause a rebuild: the series reports index 5 as its only change,
    // and the five older points stay as they are.
    EXPECT_FALSE(a.c.bRebuilt(kszSubSeries));
    EXPECT_EQ(a.c.rChanged(kszSubSeries), (std::vector<int>{5}));
    EXPECT_EQ(a.c.iGetSubValue(5), 152) << "(2802 + 100) / 19, truncated";
}

TEST_F(VolumeCalculatorTest, AnAverageResumesAtARowThatWasNotYetReadable) {
    const int aiPrices[] = {100, 200, 150, 151, 149}, aiVolumes[] = {1, 3, 2, 7, 5};
    for (int i = 0; i < 5; ++i) m_pTicks->vAdd(hms(9, i), aiPrices[i], aiVolumes[i]);
    // Without row 2 the sums are 700 / 4 = 175, then 1757 / 11 = 159.7 and 2502 / 16 = 156.4. The
    // row adds neither a point nor a share of the sums.
    m_pTicks->vRows[2].bReadable = false;
    T_Pane<C_TickCalculate_Price_And_Average> a;
    a.c.vBind(m_pStock.get(), nullptr);
    a.vLayout();
    EXPECT_EQ(vVolumeValues(a.tData, kszSubSeries), (std::vector<int>{100, 175, 159, 156})) << "row 2 skipped";
    // A row that becomes readable in the middle alters each average after it, for example 159
    // becomes 158 at row 3. Appending alone would keep the wrong sums, so this update has to
    // report a rebuild.
    m_pTicks->vRows[2].bReadable = true;
    m_pTicks->vAdd(hms(9, 5), 100, 1);
    EXPECT_TRUE(a.c.bUpdate());
    EXPECT_TRUE(a.c.bRebuilt(kszSubSeries)) << "the columns fold anew";
    EXPECT_EQ(vVolumeValues(a.tData, kszSubSeries), (std::vector<int>{100, 175, 166, 158, 155, 152}))
        << "the same as a whole pass";
}

TEST_F(VolumeCalculatorTest, AveragesStartAtEachPriceAndTruncate) {
    // With a volume sum of 0 there is nothing to divide by, so the weighted line takes the tick's
    // own price: 100, then 101. In the first case the tick at 102 is the first with volume, and
    // 204 / 2 = 102.
    struct T_Case {
        bool bWeighted;
        std::vector<std::pair<int, int>> vTicks;  // price, volume
        int iWant;                                 // the last average stored
    } const cases[] = {
        {true, {{100, 0}, {101, 0}, {102, 2}}, 102},  // leading ticks without volume: their own price
        {true, {{100, 0}, {101, 0}}, 101},
        {false, {}, 99},                               // 99 ticks at 100, then 99: mean 99.99
    };
    for (const T_Case& k : cases) {
        m_pTicks->vRows.clear();
        std::vector<std::pair<int, int>> v = k.vTicks;
        // An empty list stands for the long case: 99 ticks at 100 and one at 99 sum to 9999, and
        // 9999 / 100 = 99.99 is stored as 99, not rounded to 100.
        if (v.empty()) {
            v.assign(99, {100, 1});
            v.push_back({99, 1});
        }
        for (size_t i = 0; i < v.size(); ++i) m_pTicks->vAdd(hms(9, 0, int(i)), v[i].first, v[i].second);
        std::unique_ptr<C_TickCalculate_AverageLine> p;
        if (k.bWeighted) p = std::make_unique<C_TickCalculate_Price_And_Average>();
        else p = std::make_unique<C_TickCalculate_Price_And_Average2>();
        T_TickChartData d;
        T_TickTimeAxis a;
        T_TickPaneOption o;
        // The calculator is wired by hand here: linked to its data, axis and option first, then
        // bound to the stock, and only then computed.
        p->vLink(&d, &a, &o);
        p->vBind(m_pStock.get(), nullptr);
        p->vRecompute();
        EXPECT_EQ(vVolumeValues(d, kszSubSeries).back(), k.iWant) << k.bWeighted << " " << v.size();
    }
}

TEST(AverageLine, AFiveCharacterCodeHolding0050DrawsNoAverage) {
    // Both conditions must hold: exactly five characters, and 0050 at any position. 10050 has it
    // at the end, 0050 and 005012 fail on the length, and 0051A fails on the content.
    struct T_Case {
        const char* psz;
        bool bNone;
    } const cases[] = {{"00501", true}, {"10050", true}, {"0050", false}, {"005012", false}, {"0051A", false}};
    for (const T_Case& k : cases) EXPECT_EQ(C_TickCalculate_AverageLine::bNoAverageFor(k.psz), k.bNone) << k.psz;
}

TEST_F(VolumeCalculatorTest, TheRunningMeanKeepsAZeroReference) {
    // The reference price is 0 and the open is 98. Both panes read the same record, so the
    // difference between 0 and 98 comes from the calculators alone.
    rRecord(2330).mValues["參考價"] = 0;
    rRecord(2330).mValues["開盤價"] = 98;
    m_pTicks->vAdd(hms(9, 0), 100);
    T_Pane<C_TickCalculate_Price_And_Average2> m;
    m.c.vBind(m_pStock.get(), nullptr);
    m.vLayout();
    EXPECT_EQ(m.tData.iReference, 0);
    T_Pane<C_TickCalculate_Price_And_Average> a;
    a.c.vBind(m_pStock.get(), nullptr);
    a.vLayout();
    EXPECT_EQ(a.tData.iReference, 98) << "the weighted one falls back to the open";
}

// ---- volume and amount

TEST_F(VolumeCalculatorTest, VolumePanesShowNoDecimalsAndDoNotWatchThem) {
    // The stock has two decimals, but volumes are whole numbers, so the pane has to show 0
    // whatever the record says.
    rRecord(2330).mValues["小數位數"] = 2;
    m_pTicks->vAdd(hms(9, 0), 100, 7);
    m_pTicks->vAdd(hms(9, 1), 101, 3);
    T_Pane<C_TickCalculate_Volume> p;
    // The graph kind is set before the layout, because the value range expected below depends on
    // it: bars need 0 as their base, although the smallest volume is 3.
    p.tOption.sGraphKind = "柱狀圖";
    p.c.vBind(m_pStock.get(), nullptr);
    p.vLayout();
    EXPECT_EQ(vVolumeValues(p.tData, kszMainSeries), (std::vector<int>{7, 3}));
    EXPECT_EQ(p.tData.iDecimals, 0);
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMin, 0) << "bars start at 0";
    // No tick is added along with the new decimals, so a true result from bUpdate could only come
    // from the decimals.
    rRecord(2330).mValues["小數位數"] = 3;
    EXPECT_FALSE(p.c.bUpdate()) << "a change of the decimals is no update";
    rRecord(2330).mValues["參考價"] = 0;
    p.c.vRecompute();
    EXPECT_EQ(p.tData.iReference, 0) << "no fallback to the open";
}

// ---- outer and inner volume

TEST(OuterInner, SideRuleAndMidpointRule) {
    // B is the bid, A the ask, P the trade price and R the reference price, which only the side
    // rule takes. The midpoint results fit P >= (B + A) / 2 in whole numbers: for 100/101 the half
    // sum 100.5 becomes 100, so a trade at 100 is outer there, while the side rule calls a trade
    // at the bid inner. With no book the half sum is 0, and a trade at 99 is outer by midpoint but
    // inner by side.
    struct T_Case {
        int B, A, P, R;
        bool bSideOuter, bMidOuter;
    } const cases[] = {
        {100, 102, 101, 0, true, true},
        {100, 101, 100, 0, false, true},
        {999999, 101, 100, 0, true, false},
        {100, 999999, 101, 0, false, false},
        {100, 0, 99, 0, true, true},
        {0, 0, 100, 100, true, true},   // no book: at the reference price outer
        {0, 0, 99, 100, false, true},   // below it inner
        {0, 101, 100, 0, false, true},
        {100, 102, 0, 0, false, false},  // no trade price: inner
    };
    for (const T_Case& k : cases) {
        EXPECT_EQ(C_TickCalculate_OutInBase::bOuterBySide(k.B, k.A, k.P, k.R), k.bSideOuter)
            << k.B << "/" << k.A << "/" << k.P;
        EXPECT_EQ(C_TickCalculate_OutInBase::bOuterByMidpoint(k.B, k.A, k.P), k.bMidOuter)
            << k.B << "/" << k.A << "/" << k.P;
    }
}

TEST(OuterInner, TimesRoundUpToTheMinute) {
    // A time already on a full minute stays, one second more moves it to the next minute, and
    // 9:59:30 carries into the next hour.
    struct T_Case {
        int iTime, iWant;
    } const cases[] = {
        {hms(9, 0, 1), hms(9, 1)}, {hms(9, 1), hms(9, 1)}, {hms(9, 1, 1), hms(9, 2)}, {hms(9, 59, 30), hms(10, 0)}};
    for (const T_Case& k : cases) EXPECT_EQ(C_TickCalculate_OutInBase::lRoundUpToMinute(k.iTime), k.iWant) << k.iTime;
}

TEST_F(VolumeCalculatorTest, PerMinuteNetsAndTheirSymmetricRange) {
    // The large volume makes a mistake visible: if tick 0 were classified, 1000 would swamp the
    // nets of 30 and -20.
    vTrade(hms(9, 0), 99, 101, 100, 1000);   // tick 0: never classified
    vTrade(hms(9, 0, 10), 99, 101, 101, 30);  // outer
    vTrade(hms(9, 0, 40), 99, 101, 99, 50);   // inner, the same minute
    T_Pane<C_TickCalculate_OutInVolumeDiff> p;
    p.tOption.sGraphKind = "柱狀圖";
    p.c.vBind(m_pStock.get(), nullptr);
    p.vLayout();
    EXPECT_EQ(p.tData.mapSeries[kszMainSeries].count(0), 0u);
    int iMax = 0, iMin = 0;
    // The flag is 1 after a window move; it is set by hand because the aggregation is called
    // directly here.
    p.tAxis.m_byChanged = 1;
    p.c.vAggregateSeries(&iMax, &iMin, kszMainSeries);
    // 9:00:10 and 9:00:40 both round up to 9:01 and share a column. Its net is 30 after the first
    // trade and 30 - 50 = -20 after the second; the extremes cover both states, while the columns
    // keep the final net.
    EXPECT_EQ(std::make_pair(iMax, iMin), std::make_pair(30, -20));
    const T_Columns& a = p.tData.mapColumns[kszMainSeries];
    const T_Columns& b = p.tData.mapColumns[kszSubSeries];
    ASSERT_EQ(a.size(), 1u);
    // A net goes to one series by its sign, and the other holds 0: with -20 the main column stays
    // at 0 and the sub column reaches down to -20.
    EXPECT_EQ(a.begin()->second.iHigh, 0);
    EXPECT_EQ(b.begin()->second.iLow, -20);
    // 9:01:30 rounds up to 9:02 and opens a second column with a net of 35. The larger distance
    // from 0 then sets both ends of the range, 35 and -35.
    vTrade(hms(9, 1, 30), 99, 101, 101, 35);
    // The steps build on each other: the new tick is read, the window is widened to hold it, and
    // the value range is taken last.
    p.c.bUpdate();
    p.tControl.vUpdateWindow();
    p.c.vUpdateYRange();
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMax, 35);
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMin, -35) << "made symmetric";
}

TEST_F(VolumeCalculatorTest, TheRunningNetRestartsOnlyAtTheLastSessionOfFullTimeStamps) {
    // 28800 seconds are eight hours, so the midnight is that of a clock eight hours ahead of UTC.
    constexpr int M = 20440 * 86400 - 28800;  // a local midnight
    // The second session ends at 5:00, before its start in clock time, so it runs past midnight.
    rRecord(2330).vSessions = {{hms(8, 45), hms(13, 45)}, {hms(15, 0), hms(5, 0)}};
    struct T_Case {
        int iBase;
        int iWant;
    } const cases[] = {{M, -3}, {0, 12}};
    // The trades add up to 10 + 5 = 15 before the second session. With full time stamps the 16:40
    // trade starts again from 0 and gives -3; with bare times of the day the net runs on to 15 - 3
    // = 12.
    for (const T_Case& k : cases) {
        m_pTicks->vRows.clear();
        vTrade(k.iBase + hms(10, 0), 99, 101, 101, 10);
        vTrade(k.iBase + hms(11, 0), 99, 101, 101, 5);
        vTrade(k.iBase + hms(16, 40), 99, 101, 99, 3);
        T_Pane<C_TickCalculate_OutInTotalVolumeDiff> p;
        p.c.vBind(m_pStock.get(), nullptr);
        p.vLayout();
        // At each index at least one of the two series is 0, so their sum is the signed net.
        const int iNet = vVolumeValues(p.tData, kszMainSeries).back() + vVolumeValues(p.tData, kszSubSeries).back();
        // Unlike in the per-minute nets, tick 0 counts here: 10 + 5 = 15.
        EXPECT_EQ(vVolumeValues(p.tData, kszMainSeries)[1], 15);
        EXPECT_EQ(iNet, k.iWant) << (k.iBase ? "full time stamps" : "times of the day");
    }
}

TEST_F(VolumeCalculatorTest, TheRunningNetContinuesFromTheStoredSplit) {
    vTrade(hms(9, 0), 99, 101, 99, 20);   // inner: -20
    vTrade(hms(9, 1), 99, 101, 101, 5);   // outer: -15
    T_Pane<C_TickCalculate_OutInTotalVolumeDiff> p;
    p.c.vBind(m_pStock.get(), nullptr);
    p.vLayout();
    // The update has to recover the last net from both series, 0 + -15, before it adds 25. Reading
    // the main series alone would give 25 instead of 10. The sign changes here, so the value moves
    // from the sub to the main series.
    vTrade(hms(9, 2), 99, 101, 101, 25);  // outer: +10
    p.c.bUpdate();
    EXPECT_EQ(vVolumeValues(p.tData, kszMainSeries), (std::vector<int>{0, 0, 10}));
    EXPECT_EQ(vVolumeValues(p.tData, kszSubSeries), (std::vector<int>{-20, -15, 0}));
}

// ---- order book

TEST(OrderBook, ValuesOfEachType) {
    // Types 1 and 2 pass on b, s and B, S. Type 5 takes the differences B - S and b - s. The
    // quotients are scaled by 100 and truncated: type 3 gives 10 / 3 as 333, type 4 gives 2 / 3 as
    // 66, and type 0 gives 5 / 2 - 4 / 1 = -1.5 as -150. A divisor of 0 gives 0.
    struct T_Case {
        int iType, b, s, B, S, iMain, iSub;
    } const cases[] = {
        {3, 3, 0, 10, 0, 333, 0},
        {3, 100, 0, 29, 0, 28, 0},    // 0.29 in single precision is below 0.29
        {4, 0, 0, 2, 3, 66, 0},
        {0, 2, 1, 5, 4, -150, 0},
        {0, 0, 0, 0, 0, 0, 0},        // before the first order
        {3, 0, 0, 0, 0, 0, 0},
        {4, 0, 0, 0, 0, 0, 0},
        {1, 7, 9, 0, 0, 7, 9},
        {2, 0, 0, 11, 12, 11, 12},
        {5, 3, 8, 10, 40, -30, -5},
    };
    for (const T_Case& k : cases) {
        // Both start at 1, so an expected 0 proves that the function wrote it.
        int a = 1, b = 1;
        C_TickCalculate_FutureBuySell::vValues(k.iType, k.b, k.s, k.B, k.S, a, b);
        EXPECT_EQ(std::make_pair(a, b), std::make_pair(k.iMain, k.iSub)) << "type " << k.iType;
    }
}

TEST_F(VolumeCalculatorTest, OrderBookDecimalsFollowTheType) {
    // The stock's own single decimal must not show up in any of the panes: those with quotients,
    // stored times 100, need 2, and those with whole counts need 0.
    rRecord(2330).mValues["小數位數"] = 1;
    m_pTicks->vAdd(hms(9, 0), 100);
    struct T_Case {
        std::unique_ptr<C_TickCalculate_Base> p;
        int iDecimals;
    } cases[] = {
        {std::make_unique<C_BSTickCalculate_AvgB_Sub_AvgS>(), 2},
        {std::make_unique<C_BSTickCalculate_BOrder_And_SOrder>(), 0},
        {std::make_unique<C_BSTickCalculate_BQuantity_And_SQuantity>(), 0},
        {std::make_unique<C_BSTickCalculate_AvgB_And_AvgS>(), 2},
        {std::make_unique<C_BSTickCalculate_AvgQuantity_And_AvgOrder>(), 2},
        {std::make_unique<C_BSTickCalculate_SubQuantity_And_SubOrder>(), 0},
    };
    for (T_Case& k : cases) {
        T_TickChartData d;
        T_TickTimeAxis a;
        T_TickPaneOption o;
        k.p->vLink(&d, &a, &o);
        k.p->vBind(m_pStock.get(), nullptr);
        k.p->vRecompute();
        EXPECT_EQ(d.iDecimals, k.iDecimals);
    }
}
