// The field accessors and tick source, the calculator base (appending,
// pending rows, rebuilding, folding into columns, the value range, the
// session test) and the price-line calculators over a fake kernel.
#include "TickChartFixture.h"

#include "support/TraceCapture.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickFieldAccess.h"

#include <gtest/gtest.h>

using namespace chartfix;
using namespace N_ChartGUI;

namespace {

// Lists the values in order and shows a gap as a negative index: points 0 and 2 holding 500 and
// 502 give {500, -2}. Comparing with a plain list of prices therefore also checks that the indices
// run from 0 without holes.
std::vector<int> vValues(const T_TickChartData& d, const char* pszSeries) {
    std::vector<int> v;
    if (const T_Series* p = d.pSeries(pszSeries))
        for (const auto& [i, t] : *p) v.push_back(v.size() == size_t(i) ? t.iValue : -i);
    return v;
}


}  // namespace

// ---- field accessors and the tick source

TEST_F(C_ChartTest, AccessorsAnswerZeroWhereNothingCanBeRead) {
    chartfix::T_Ticks& s = rStock(2330, 500);
    s.vAdd(hms(9, 0), 501);
    // Too large for 32 bits, so a right answer proves the 64-bit read.
    s.vRows[0].mWide[F_AMOUNT] = 5000000000LL;
    s.vRows[0].mDouble[F_PRICE] = 501.5;
    // An "Int32" item that answers only its 32-bit read (as the world
    // indexes' layout does): its value is read that way.
    s.vRows[0].mWide[F_VOLUME] = 0;
    s.vRows[0].a[F_VOLUME] = 7;
    rRecord(2330).mValues["總成交金額"] = 77;
    C_Commodity c(chartfix::tKey(0, 2330));
    // tEmpty and curEmpty are never filled from a commodity and stand for objects without a
    // layout.
    N_ApKernel::C_Tick t, tEmpty;
    c.oGetTick(t, nullptr);
    N_ApKernel::C_CurStatus cur, curEmpty;
    c.oGetCurStatus(cur);
    const int iAmount = cur.iGetIndexByName("總成交金額");

    // The same row and field give 5000000000 once vLock has been called, so the 0 here comes from
    // the missing lock alone.
    EXPECT_EQ(iGetTickFieldInt(t.oGetRow(0), F_AMOUNT), 0) << "tick data not open";
    t.vLock();
    // Each case reads one field both as an integer and as a double. The amount has no double and
    // gives 0.0 there, while the price gives 501 and 501.5. A bad field index, an unfilled tick
    // object and a null one give 0 both ways.
    struct T_Case {
        const N_ApKernel::C_Tick* pTick;
        int iField;
        int64_t llWant;
        double dWant;
    } const cases[] = {
        {&t, F_AMOUNT, 5000000000LL, 0.0},
        {&t, F_PRICE, 501, 501.5},
        {&t, F_VOLUME, 7, 7.0},
        {&t, -1, 0, 0.0},
        {&t, F_COUNT, 0, 0.0},
        {&tEmpty, F_PRICE, 0, 0.0},
        {nullptr, F_PRICE, 0, 0.0},
    };
    for (const T_Case& k : cases) {
        const N_ApKernel::C_TickRow r(k.pTick, 0);
        EXPECT_EQ(iGetTickFieldInt(r, k.iField), k.llWant) << k.iField;
        EXPECT_EQ(dGetTickFieldDouble(r, k.iField), k.dWant) << k.iField;
    }
    // Ends the lock taken before the loop. The current-status reads below do not need it.
    t.vUnlock();
    EXPECT_EQ(iGetCurFieldInt(cur, iAmount), 77);
    EXPECT_EQ(iGetCurFieldInt(cur, -1), 0);
    EXPECT_EQ(iGetCurFieldInt(curEmpty, iAmount), 0) << "no layout";
    // cur was fetched while the record was valid, and still its next read gives 0: readiness is
    // checked at each read and not only when the object is filled.
    rRecord(2330).bValid = false;
    EXPECT_EQ(iGetCurFieldInt(cur, iAmount), 0) << "not ready";
    EXPECT_EQ(dGetCurFieldDouble(cur, iAmount), 0.0);
}

TEST_F(C_ChartTest, ATickSourceOfAnUnknownCommodityHasEveryIndexMinusOne) {
    rStock(2330, 500).vAdd(hms(9, 0), 501);
    T_TickSource a(T_TickSource::V_DETAIL);
    a.vBind(chartfix::tKey(0, 9999));
    // A commodity object is made even for an unknown key, so a pointer that is not null does not
    // mean the fields were found.
    ASSERT_NE(a.m_pCommodity, nullptr);
    for (int i : a.m_aiCur) EXPECT_EQ(i, -1);
    for (int i : a.m_aiTick) EXPECT_EQ(i, -1);
    // Binding the same source again replaces the -1 entries with the indices of the new commodity.
    a.vBind(chartfix::tKey(0, 2330));
    EXPECT_EQ(a.m_aiTick[T_TickSource::T_TIME], F_TIME);
    EXPECT_EQ(a.m_aiTick[T_TickSource::T_ASK], F_ASK);
    EXPECT_EQ(a.m_aiCur[T_TickSource::C_REFERENCE], 1);
    T_TickSource b(T_TickSource::V_INDEX);
    b.vBind(chartfix::tKey(0, 2330));
    EXPECT_EQ(b.m_aiTick[T_TickSource::T_TIME], F_TRADE_TIME) << "the index chart's ticks carry 成交時間";
    // This variant does not look up a bid, so its index stays -1 even for a known commodity.
    EXPECT_EQ(b.m_aiTick[T_TickSource::T_BID], -1);
}

// ---- the base over the trade-price calculator

class PriceCalculatorTest : public C_ChartTest {
protected:
    void SetUp() override {
        C_ChartTest::SetUp();
        // Points at the fake kernel's own rows, so an edit made through it is what the calculator
        // meets on its next update.
        m_pSeries = &rStock(2330, 500);
        m_pCommodity = std::make_unique<C_Commodity>(chartfix::tKey(0, 2330));
    }
    chartfix::T_Ticks* m_pSeries = nullptr;
    std::unique_ptr<C_Commodity> m_pCommodity;
};

TEST_F(PriceCalculatorTest, OneNewTickAddsOnePointAndOneChangedIndex) {
    m_pSeries->vAdd(hms(9, 0), 500);
    m_pSeries->vAdd(hms(9, 1), 502);
    T_Pane<C_TickCalculate_Price> p;
    p.c.vBind(m_pCommodity.get(), nullptr);
    p.vLayout();
    EXPECT_EQ(vValues(p.tData, kszMainSeries), (std::vector<int>{500, 502}));
    // A rebuild means that the whole series was filled from the start; the later update appends
    // and leaves the flag false.
    EXPECT_TRUE(p.c.bRebuilt(kszMainSeries)) << "the first fill starts from tick 0";
    EXPECT_FALSE(p.c.bUpdate()) << "nothing new";
    m_pSeries->vAdd(hms(9, 2), 503);
    EXPECT_TRUE(p.c.bUpdate());
    // The changed list holds point indices, not prices: the third tick has index 2.
    EXPECT_EQ(p.c.rChanged(kszMainSeries), std::vector<int>{2});
    EXPECT_FALSE(p.c.bRebuilt(kszMainSeries));
    EXPECT_EQ(p.tData.iTickCount, 3);
    EXPECT_EQ(vValues(p.tData, kszMainSeries), (std::vector<int>{500, 502, 503}));
}

TEST_F(PriceCalculatorTest, AnUnreadableRowWaitsAndIsInsertedUnderItsOwnIndex) {
    for (int i = 0; i < 4; ++i) m_pSeries->vAdd(hms(9, i), 500 + i);
    // Row 1 leaves a hole in the middle and row 3 is the last one, so both places are covered.
    m_pSeries->vRows[1].bReadable = false;
    m_pSeries->vRows[3].bReadable = false;
    T_Pane<C_TickCalculate_Price> p;
    p.c.vBind(m_pCommodity.get(), nullptr);
    p.vLayout();
    EXPECT_EQ(p.c.rPending(kszMainSeries), (std::vector<int>{1, 3}));
    m_pSeries->vAdd(hms(9, 4), 504);  // the trailing pending row is not queued twice
    p.c.bUpdate();
    // Row 4 is readable and does not join the list, so a waiting row does not hold back the ones
    // after it.
    EXPECT_EQ(p.c.rPending(kszMainSeries), (std::vector<int>{1, 3}));
    m_pSeries->vRows[1].bReadable = true;
    // Making the row readable is a plain field write that leaves the counter alone, so it is moved
    // by hand.
    ++m_pSeries->iCounter;
    p.vRefresh();
    EXPECT_EQ(p.c.rPending(kszMainSeries), std::vector<int>{3});
    EXPECT_EQ(p.c.rChanged(kszMainSeries), std::vector<int>{1});
    // count comes before the [] below, because [] on a missing key would insert a zero point and
    // hide the failure. The column check further down does the same.
    ASSERT_EQ(p.tData.mapSeries[kszMainSeries].count(1), 1u);
    EXPECT_EQ(p.tData.mapSeries[kszMainSeries][1].iValue, 501);
    // Folded into its column then.
    const int x = p.tAxis.rScale().iTimeToX(hms(9, 1));
    ASSERT_EQ(p.tData.mapColumns[kszMainSeries].count(x), 1u);
    EXPECT_EQ(p.tData.mapColumns[kszMainSeries][x].iLowIndex, 1);
}

TEST_F(PriceCalculatorTest, ReplacedTicksRefillFromTickZero) {
    struct T_Case {
        const char* pszWhat;
        // Lambdas without captures convert to this plain function pointer.
        void (*fChange)(chartfix::T_Ticks&);
    } const cases[] = {
        {"fewer ticks", [](chartfix::T_Ticks& s) { s.vRows.resize(2); }},
        {"another time at a stored index", [](chartfix::T_Ticks& s) { s.vRows[2].a[F_TIME] = hms(10, 0); }},
    };
    for (const T_Case& k : cases) {
        // The series is shared by the cases, so each starts again from three ticks at 500, 501 and
        // 502.
        m_pSeries->vRows.clear();
        for (int i = 0; i < 3; ++i) m_pSeries->vAdd(hms(9, i), 500 + i);
        T_Pane<C_TickCalculate_Price> p;
        p.c.vBind(m_pCommodity.get(), nullptr);
        p.vLayout();
        k.fChange(*m_pSeries);
        // All the prices go up by 10 so that a refill can be seen: index 0 reads 510 only if the
        // stored points were taken again, and would stay 500 if just the tail were handled.
        for (auto& r : m_pSeries->vRows) r.a[F_PRICE] += 10;
        ++m_pSeries->iCounter;
        ASSERT_TRUE(p.c.bUpdate()) << k.pszWhat;
        EXPECT_TRUE(p.c.bRebuilt(kszMainSeries)) << k.pszWhat;
        EXPECT_EQ(p.tData.mapSeries[kszMainSeries].begin()->second.iValue, 510) << k.pszWhat;
        // The first case ends with 2 points, so the surplus one was dropped; the second still has
        // 3.
        EXPECT_EQ(p.tData.mapSeries[kszMainSeries].size(), m_pSeries->vRows.size()) << k.pszWhat;
    }
}

TEST_F(PriceCalculatorTest, AZeroReferencePriceFallsBackToTheOpen) {
    rRecord(2330).mValues["參考價"] = 0;
    // Taken as the reference only while the record's own is 0; once that is 505 below, the open no
    // longer counts.
    rRecord(2330).mValues["開盤價"] = 498;
    rRecord(2330).mValues["小數位數"] = 2;
    rRecord(2330).mValues["漲停價"] = 550;
    T_Pane<C_TickCalculate_Price> p;
    p.c.vBind(m_pCommodity.get(), nullptr);
    p.c.vRecompute();
    EXPECT_EQ(p.tData.iReference, 498);
    EXPECT_EQ(p.tData.iDecimals, 2);
    EXPECT_EQ(p.tData.iLimitUp, 550);
    // There are no ticks at all in this test, so the update that follows is owed to the reference
    // price alone.
    rRecord(2330).mValues["參考價"] = 505;
    EXPECT_TRUE(p.c.bUpdate()) << "a changed reference price is an update";
    EXPECT_EQ(p.tData.iReference, 505);
}

TEST_F(PriceCalculatorTest, ValueRangesOfLineAndBarPanes) {
    // Each case gives the prices, the reference and the range expected. Prices 500 and 503 with
    // reference 490 give 490 to 503, and with the reference hidden 500 to 503. Two prices of 500
    // would give a range of no height, so it becomes 490 to 510.
    struct T_Case {
        const char* pszKind;
        std::vector<int> vPrices;
        int iReference;
        uint8_t bShowReference;
        int iMax, iMin;
    } const cases[] = {
        {"折線圖", {500, 500}, 500, 1, 510, 490},      // all equal: ±10
        {"折線圖", {500, 503}, 490, 1, 503, 490},      // widened to the reference price
        {"折線圖", {500, 503}, 490, 0, 503, 500},
        {"折線圖", {500, 503}, -100000000, 1, 503, 500},  // that reference does not lower the minimum
        {"柱狀圖", {5, 9}, 0, 1, 9, 0},                 // positive bars start at 0
    };
    for (const T_Case& k : cases) {
        m_pSeries->vRows.clear();
        for (size_t i = 0; i < k.vPrices.size(); ++i) m_pSeries->vAdd(hms(9, int(i)), k.vPrices[i]);
        // The record and the options are set before binding and layout, so the first range is
        // already worked out from them.
        rRecord(2330).mValues["參考價"] = k.iReference;
        T_Pane<C_TickCalculate_Price> p;
        p.tOption.sGraphKind = k.pszKind;
        p.tOption.bShowReference = k.bShowReference;
        p.c.vBind(m_pCommodity.get(), nullptr);
        p.vLayout();
        EXPECT_EQ(p.tData.pScaleY->m_tRange.iMax, k.iMax) << k.pszKind << " " << k.iReference;
        EXPECT_EQ(p.tData.pScaleY->m_tRange.iMin, k.iMin) << k.pszKind << " " << k.iReference;
    }
}

TEST_F(PriceCalculatorTest, AMovedWindowTakesTheRangeFreshElseItOnlyWidens) {
    for (int i = 0; i < 3; ++i) m_pSeries->vAdd(hms(9, i), 500 + 10 * i);
    T_Pane<C_TickCalculate_Price> p;
    // The reference of 500 would otherwise pull the minimum down to 500 and spoil the last check,
    // which expects 505.
    p.tOption.bShowReference = 0;
    p.c.vBind(m_pCommodity.get(), nullptr);
    p.vLayout();
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMax, 520);
    // 510 lies inside the range of 500 to 520, so no bound may move.
    m_pSeries->vAdd(hms(9, 3), 510);
    p.vRefresh();
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMax, 520) << "the range only widens";
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMin, 500);
    // A point past the window moves it: the visible points are folded again.
    m_pSeries->vAdd(hms(10, 30), 505);
    p.vRefresh();
    EXPECT_EQ(p.tAxis.m_byChanged, 1);
    // The window moved, but the tick at 520 is still visible, so a fresh range has the same
    // maximum.
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMax, 520);
    // With following off and this width, the tick at 520 drops out of view. Only 505 and 506
    // remain, so a range that merely widened would fail here.
    p.tControl.m_byFollowing = 0;
    p.tControl.m_iWidth = 900;
    m_pSeries->vAdd(hms(10, 40), 506);
    p.vRefresh();  // the window now shows 10:30-10:45 only
    EXPECT_EQ(p.tAxis.m_byChanged, 1);
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMax, 506) << "taken fresh";
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMin, 505);
}

TEST_F(PriceCalculatorTest, AValueWithoutInt32IsReadAs64BitThenAsDouble) {
    // 0x7FFFFFFF in the 32-bit field means that it holds no value, and the same number in the
    // 64-bit field passes the read on to the double. The rows stop at each stage in turn: 12345
    // from 64 bits, 678 from 678.9 with the fraction cut off, and 1e12, which does not fit an int
    // and is held at INT_MAX.
    m_pSeries->vAdd(hms(9, 0), 0x7FFFFFFF);
    m_pSeries->vRows[0].mWide[F_PRICE] = 12345;
    m_pSeries->vAdd(hms(9, 1), 0x7FFFFFFF);
    m_pSeries->vRows[1].mWide[F_PRICE] = 0x7FFFFFFF;
    m_pSeries->vRows[1].mDouble[F_PRICE] = 678.9;
    m_pSeries->vAdd(hms(9, 2), 0x7FFFFFFF);
    m_pSeries->vRows[2].mWide[F_PRICE] = 0x7FFFFFFF;
    m_pSeries->vRows[2].mDouble[F_PRICE] = 1e12;
    T_Pane<C_TickCalculate_Price> p;
    p.c.vBind(m_pCommodity.get(), nullptr);
    p.c.vRecompute();
    EXPECT_EQ(vValues(p.tData, kszMainSeries), (std::vector<int>{12345, 678, INT_MAX})) << "a wide double saturates";
}

TEST_F(PriceCalculatorTest, NotReadyLeavesTheStoreAlone) {
    m_pSeries->vAdd(hms(9, 0), 500);
    T_Pane<C_TickCalculate_Price> p;
    // Nothing is bound yet. The second half binds a commodity the kernel does not know; both must
    // leave the series empty although a tick is there.
    p.c.vRecompute();
    EXPECT_FALSE(p.c.bUpdate());
    EXPECT_TRUE(vValues(p.tData, kszMainSeries).empty());
    C_Commodity tUnknown(chartfix::tKey(0, 9999));
    p.c.vBind(&tUnknown, nullptr);
    p.c.vRecompute();
    EXPECT_TRUE(vValues(p.tData, kszMainSeries).empty());
}

TEST_F(PriceCalculatorTest, TheDayModeReachesTheTickData) {
    T_Pane<C_TickCalculate_Price> p;
    p.c.vBind(m_pCommodity.get(), nullptr);
    p.c.vSetDayMode("雙日TICK");
    // The mode text arrives in the tick series unchanged. It is set after binding, when there is a
    // series to receive it.
    EXPECT_EQ(m_pSeries->sRange, "雙日TICK");
}

TEST_F(PriceCalculatorTest, SessionsLoadFromTheRecordAndAnEmptyTableIsReported) {
    T_Pane<C_TickCalculate_Price> p;
    p.c.vBind(m_pCommodity.get(), nullptr);
    p.c.vLoadSessions();
    ASSERT_EQ(p.tAxis.m_oSessions.iCount(), 1);
    EXPECT_EQ(p.tAxis.m_oSessions.oGetTradingSession(0).iOpen, hms(9, 0));
    EXPECT_FALSE(p.c.bSessionsChanged());
    // Created before the second load so that the line written during it is caught.
    C_TraceCapture tTrace;
    rRecord(2330).vSessions.clear();
    p.c.vLoadSessions();
    EXPECT_TRUE(p.c.bSessionsChanged());
    EXPECT_TRUE(tTrace.bHasLineStarting("[Tick圖元件] 開收盤時間為零 [")) << "traced";
    // The table has a row this time, but its times are 0, and that is reported just as an empty
    // table is.
    rRecord(2330).vSessions = {{0, 0}};
    p.c.vLoadSessions();
    EXPECT_TRUE(p.c.bSessionsChanged()) << "a zero first close";
}

// ---- price lines

TEST(ScaledLine, TheProductStaysInSinglePrecision) {
    // The change against the reference is scaled: (100 / 10000 + 1) * 500 = 505. The float ratio
    // lies just under 1.01, and the float product rounds to 505 where a double keeps 504.99... and
    // is cut to 504.
    EXPECT_EQ(C_TickCalculate_Scaled::iScaledValue(10100, 10000, 500), 505);
    // The same float ratio times 500 in double gives 504.
    EXPECT_EQ(int(double(100.0f / 10000.0f + 1.0f) * 500.0), 504);
    EXPECT_EQ(C_TickCalculate_Scaled::iScaledValue(9900, 10000, 500), 495);
    // A reference of 0 has no ratio, so the answer is 0 instead of a division by zero.
    EXPECT_EQ(C_TickCalculate_Scaled::iScaledValue(10100, 0, 500), 0);
}

TEST(PriceAndWeight, AnOtcStockComparesWithTheOtcIndex) {
    // Only 1 selects 4000; both 0 and 4 give 1000.
    EXPECT_STREQ(C_TickCalculate_Price_And_Weight::pszIndexCode(1), "4000");
    EXPECT_STREQ(C_TickCalculate_Price_And_Weight::pszIndexCode(0), "1000");
    EXPECT_STREQ(C_TickCalculate_Price_And_Weight::pszIndexCode(4), "1000");
}

TEST_F(PriceCalculatorTest, RatioPriceScalesTheSecondCommodityToTheMainReference) {
    m_pSeries->vAdd(hms(9, 0), 501);
    chartfix::T_Ticks& rIndex = rStock(2002, 10000);
    // With the main reference at 500 and this one at 10000, 10100 becomes 505 and 9900 becomes
    // 495. The later 10200 becomes 510.
    rIndex.vAdd(hms(9, 0), 10100);
    rIndex.vAdd(hms(9, 1), 9900);
    C_Commodity tIndex(chartfix::tKey(0, 2002));
    T_Pane<C_TickCalculate_RatioPrice> p;
    p.c.vBind(m_pCommodity.get(), &tIndex);
    p.vLayout();
    EXPECT_EQ(vValues(p.tData, kszSubSeries), (std::vector<int>{505, 495}));
    // The main line has just the tick at 501, so 505 can only come from the scaled line.
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMax, 505) << "the second line widens the range";
    rIndex.vAdd(hms(9, 2), 10200);
    // Only the second commodity gained a tick, and the main one is as it was.
    EXPECT_TRUE(p.c.bUpdate());
    EXPECT_EQ(p.c.rChanged(kszSubSeries), std::vector<int>{2});
    EXPECT_EQ(vValues(p.tData, kszSubSeries).back(), 510);
}

TEST_F(PriceCalculatorTest, SecondLinesThatAreNotDrawn) {
    m_pSeries->vAdd(hms(9, 0), 501);
    // The reference of 0 leaves no ratio to scale by, so the second line stays empty although it
    // has a tick.
    rStock(2002, 0).vAdd(hms(9, 0), 10100);
    C_Commodity tIndex(chartfix::tKey(0, 2002));
    {
        T_Pane<C_TickCalculate_RatioPrice> p;
        p.c.vBind(m_pCommodity.get(), &tIndex);
        p.vLayout();
        EXPECT_TRUE(vValues(p.tData, kszSubSeries).empty()) << "a second reference price of 0";
        // Checked in all three blocks: a second line that cannot be drawn must not cost the main
        // one.
        EXPECT_EQ(vValues(p.tData, kszMainSeries), std::vector<int>{501});
    }
    {
        T_Pane<C_TickCalculate_TwoPrice> p;
        // The null second commodity is allowed and simply leaves that line empty.
        p.c.vBind(m_pCommodity.get(), nullptr);
        p.vLayout();
        EXPECT_TRUE(vValues(p.tData, kszSubSeries).empty()) << "雙成交價 without a second commodity";
        EXPECT_EQ(vValues(p.tData, kszMainSeries), std::vector<int>{501});
    }
    {
        // No name table here: the stock has no sector, so no sector line.
        T_Pane<C_TickCalculate_Price_And_Kind> p;
        p.c.vBind(m_pCommodity.get(), nullptr);
        p.vLayout();
        // This calculator has to find its second commodity itself, and the pointer stays null when
        // there is no sector.
        EXPECT_EQ(p.c.m_pOwnSecond, nullptr);
        EXPECT_TRUE(vValues(p.tData, kszSubSeries).empty());
        EXPECT_EQ(vValues(p.tData, kszMainSeries), std::vector<int>{501});
    }
}

TEST_F(PriceCalculatorTest, TwoPriceFillsBothLinesFromTheirTicks) {
    m_pSeries->vAdd(hms(9, 0), 501);
    chartfix::T_Ticks& rOther = rStock(2317, 100);
    // Drawn as it is, unlike the ratio line: scaled from reference 100 to 500, this tick would
    // read 510 and not 102.
    rOther.vAdd(hms(9, 0), 102);
    C_Commodity tOther(chartfix::tKey(0, 2317));
    T_Pane<C_TickCalculate_TwoPrice> p;
    p.c.vBind(m_pCommodity.get(), &tOther);
    p.vLayout();
    EXPECT_EQ(vValues(p.tData, kszSubSeries), std::vector<int>{102});
    rOther.vAdd(hms(9, 1), 103);
    EXPECT_TRUE(p.c.bUpdate()) << "the second commodity's new ticks are an update";
    // The new point is appended and the first one keeps its place.
    EXPECT_EQ(vValues(p.tData, kszSubSeries), (std::vector<int>{102, 103}));
}
