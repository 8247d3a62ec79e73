// The lending and day-trade arrays over a fake lending store (the loader
// thread's completion waited on), the margin maintenance array from the
// market's day file, and the charts over them.
#include "chart/datasource/LendingCharts.h"

#include "DataSourceFixture.h"
#include "support/TraceCapture.h"
#include "history/HisKinds.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace datasourcetest;

namespace {

// Each load opens a new store object, so the rows, the switches and the close count live here,
// where they outlast it and the test can reach them. iClosed is atomic because the loader thread
// raises it while the test owns the object.
struct T_FakeLending {
    std::vector<T_OIBorrowRow> vBorrow;
    std::vector<T_OIDayTradeRow> vDayTrade;
    bool bOpens = true;
    bool bThrow = false;
    std::atomic<int> iClosed{0};
};

class C_FakeOIBro : public I_OIBroStore {
public:
    explicit C_FakeOIBro(T_FakeLending& r) : m_r(r) {}
    bool bOpen() override { return m_r.bOpens; }
    // The code argument is ignored, so every document of a test gets the same rows. The throw
    // comes before v is touched.
    bool bQueryStockBorrow(const std::string&, std::vector<T_OIBorrowRow>& v) override {
        if (m_r.bThrow) throw std::runtime_error("store");
        v = m_r.vBorrow;
        return true;
    }
    bool bQueryStockDayTrade(const std::string&, std::vector<T_OIDayTradeRow>& v) override {
        if (m_r.bThrow) throw std::runtime_error("store");
        v = m_r.vDayTrade;
        return true;
    }
    // Counted on the shared struct, since the store object itself is gone by the time a test
    // looks.
    void vCommitAndClose() override { ++m_r.iClosed; }

private:
    T_FakeLending& m_r;
};

// The sell and limit figures are the same in every row, so a test can check that they reach the
// record without listing them.
T_OIBorrowRow tBorrow(int iDay, double dLast, double dRemain) {
    T_OIBorrowRow r;
    r.DataDate = iDay;
    r.last_stock_remain = dLast;
    r.today_stock_remain = dRemain;
    r.today_stock_sell = 7;
    r.today_stock_limit = 99;
    return r;
}

class LendingTest : public C_DataSourceTest {
protected:
    // The opener captures this and hands each new store a reference to m_t. It must be installed
    // before a test acquires an array.
    void SetUp() override {
        C_DataSourceTest::SetUp();
        vSetOIBroStoreOpener([this]() -> std::unique_ptr<I_OIBroStore> { return std::make_unique<C_FakeOIBro>(m_t); });
    }
    void TearDown() override {
        C_DataSourceTest::TearDown();
        // The lambda holds a pointer to this fixture, so it may not stay installed once the
        // fixture is destroyed.
        vSetOIBroStoreOpener(nullptr);
    }
    // Days add up in m_oSource over the calls of one test, so a second call also keeps the earlier
    // bars. A test that wants a fresh set clears m_oSource.m_vDays first.
    C_DAY_TEK_DOC& rBars(const std::vector<int>& v, const char* pszCode = "2330") {
        for (int d : v) m_oSource.vAdd(d, 10000, 10000, 10000, 10000, 1000);
        return rDoc(oNamed(pszCode));
    }
    T_FakeLending m_t;
};

// A bar takes the rows dated after the bar before it up to its own day. With bars D-2, D, D+2 and
// D+3, the borrow row of D-3 falls into bar 0, those of D-1 and D into bar 1, that of D+2 into bar
// 2, and bar 3 gets none.
TEST_F(LendingTest, RowsBecomeRecordsAndTheLastOfABarWins) {
    const int D = iDay(2024, 3, 4);
    m_t.vBorrow = {tBorrow(D - 3, 1, 2), tBorrow(D - 1, 2, 3), tBorrow(D, 3, 4), tBorrow(D + 2, 4, 5)};
    m_t.vDayTrade = {{D - 1, 10.9, 100}, {D, 300, 1200}, {D + 1, 5, 50}, {D + 2, 6, 60}};
    C_DAY_TEK_DOC& rD = rBars({D - 2, D, D + 2, D + 3});
    // Index 0 gives the document's borrow array and index 1 its day-trade array; the two load
    // separately, so each is acquired and waited for.
    C_OI_Borrow_AUTO_ARRAY* pB = pBorrowArrayOf(&rD, 0);
    C_OI_Borrow_AUTO_ARRAY* pT = pBorrowArrayOf(&rD, 1);
    pB->vAcquire();
    pT->vAcquire();
    // The records are filled on another thread, so nothing may be read from the arrays before
    // these waits return.
    pB->vWaitLoaderDone();
    pT->vWaitLoaderDone();
    ASSERT_TRUE(pB->bDone());
    ASSERT_EQ(4, pB->iSize());
    EXPECT_EQ(2, (*pB)[0].dRemain);
    EXPECT_EQ(7, (*pB)[0].dSell);
    EXPECT_EQ(99, (*pB)[0].dLimit);
    EXPECT_EQ(4, (*pB)[1].dRemain);  // D - 1 and D in one bar: D wins
    EXPECT_EQ(5, (*pB)[2].dRemain);
    EXPECT_EQ(0, (*pB)[3].dRemain);  // after the last record
    EXPECT_EQ(0, (*pB)[3].lDayTrade);
    ASSERT_EQ(4, pT->iSize());
    // Before the first record: zeros; day D - 1 merged into bar D, D wins.
    EXPECT_EQ(0, (*pT)[0].lDayTrade);
    // The 10.9 and 100 of day D-1 are replaced, not added: a sum would give 310 and 1300.
    EXPECT_EQ(300, (*pT)[1].lDayTrade);
    EXPECT_EQ(1200, (*pT)[1].lVolume);
    EXPECT_EQ(6, (*pT)[2].lDayTrade);
    // An empty record carries the day-trade values of the one before it.
    EXPECT_EQ(0, (*pT)[3].sDate);
    EXPECT_EQ(6, (*pT)[3].lDayTrade);
    EXPECT_EQ(60, (*pT)[3].lVolume);
    EXPECT_EQ(0, (*pT)[3].dRemain);
    EXPECT_TRUE(m_pDoc->bTakeDataArrived());
}

TEST_F(LendingTest, AReopenReplacesTheRowsAndAClosedStoreLeavesTheArrayEmpty) {
    const int D = iDay(2024, 3, 4);
    m_t.vDayTrade = {{D, 300, 1200}};
    C_DAY_TEK_DOC& rD = rBars({D, D + 1});
    C_OI_Borrow_AUTO_ARRAY* p = pBorrowArrayOf(&rD, 1);
    // Two full rounds of acquire, wait and let go. The size stays 2 in the second round, so a
    // reload does not append to the rows of the first.
    for (int k = 0; k < 2; ++k) {
        p->vAcquire();
        p->vWaitLoaderDone();
        ASSERT_EQ(2, p->iSize());
        EXPECT_EQ(300, (*p)[0].lDayTrade);
        p->vLetGo();
    }
    // One close for each round shows that the second acquire really opened the store again.
    EXPECT_EQ(2, m_t.iClosed.load());
    m_t.bOpens = false;
    C_DAY_TEK_DOC& rOther = rBars({D + 2});
    C_OI_Borrow_AUTO_ARRAY* q = pBorrowArrayOf(&rOther, 0);
    q->vAcquire();
    q->vWaitLoaderDone();
    // A store that does not open still ends the load: done is set with no records, so bDone alone
    // does not promise data.
    EXPECT_TRUE(q->bDone());
    EXPECT_TRUE(q->bEmpty());
}

TEST_F(LendingTest, AnExceptionKeepsTheChartsComputing) {
    m_t.bThrow = true;
    // The capture has to be in place before the chart starts the load, or the loader's line could
    // be missed.
    C_TraceCapture trace;
    C_DAY_TEK_DOC& rD = rBars({iDay(2024, 3, 4)});
    C_CHART_DAY_TRADE o(&rD, m_tSection, false);
    // The wait must return even though the load failed. Done then stays false, which sets an
    // exception apart from a store that did not open.
    pBorrowArrayOf(&rD, 1)->vWaitLoaderDone();
    o.vCompute(0);
    EXPECT_FALSE(pBorrowArrayOf(&rD, 1)->bDone());
    EXPECT_FALSE(o.m_bReady);
    EXPECT_TRUE(trace.bHasLineStarting("[Thread Exception] C_TekOiBorrowDataPro["));
}

// Nothing waits for the loaders before the document is reset, so destruction meets them at varying
// points; twenty rounds give the timing a chance to differ. A crash or a hang is the failure,
// hence the bare SUCCEED.
TEST_F(LendingTest, DestroyingTheDocumentWhileTheLoadersRunJoinsThem) {
    m_t.vDayTrade = {{iDay(2024, 3, 4), 1, 2}};
    for (int i = 0; i < 20; ++i) {
        C_DAY_TEK_DOC& rD = rBars({iDay(2024, 3, 4) + i});
        pBorrowArrayOf(&rD, 0)->vAcquire();
        pBorrowArrayOf(&rD, 1)->vAcquire();
        m_pDoc.reset();
    }
    SUCCEED();
}

// The rate is the day-trade lots over the volume in percent: 300 / 1200 gives 25 and 30 / 60 gives
// 50. A volume of 0 gives 0 instead of a division.
TEST_F(LendingTest, DayTradeLotsAndRate) {
    const int D = iDay(2024, 3, 4);
    m_t.vDayTrade = {{D, 300, 1200}, {D + 1, 50, 0}, {D + 2, 30, 60}};
    C_DAY_TEK_DOC& rD = rBars({D, D + 1, D + 2});
    C_CHART_DAY_TRADE oVol(&rD, m_tSection, false);
    C_CHART_DAY_TRADE oRate(&rD, m_tSection, true);
    EXPECT_EQ(270, oVol.iChartId());
    EXPECT_EQ(271, oRate.iChartId());
    // Building the charts has already started the load, so the test acquires nothing itself.
    // Computing comes after the wait because it reads the finished records.
    pBorrowArrayOf(&rD, 1)->vWaitLoaderDone();
    oVol.vCompute(0);
    oRate.vCompute(0);
    EXPECT_TRUE(oRate.m_bReady);
    EXPECT_EQ((std::vector<float>{300, 50, 30}), oVol.rSeries(0));
    EXPECT_EQ((std::vector<float>{25, 0, 50}), oRate.rSeries(0));
}

TEST_F(LendingTest, StockBalanceRepeatsAZeroAndTheChangeIsTodayMinusYesterday) {
    const int D = iDay(2024, 3, 4);
    m_t.vBorrow = {tBorrow(D, 0, 0), tBorrow(D + 1, 0, 120.7), tBorrow(D + 2, 120, 0), tBorrow(D + 3, 0, 150)};
    C_DAY_TEK_DOC& rD = rBars({D, D + 1, D + 2, D + 3});
    C_CHART_OI_BORROW_STOCK_REMAIN oRemain(&rD, m_tSection);
    C_CHART_OI_BORROW_STOCK_SADD oAdd(&rD, m_tSection);
    pBorrowArrayOf(&rD, 0)->vWaitLoaderDone();
    oRemain.vCompute(0);
    oAdd.vCompute(0);
    // Bar 0 keeps its 0; the zero in the middle repeats 120.
    EXPECT_EQ((std::vector<float>{0, 120, 120, 150}), oRemain.rSeries(0));
    // The change comes from the two fields of one record, not from the balances drawn: bar 2 is 0
    // - 120 = -120, although its balance is shown as 120. The 120.7 of bar 1 loses its fraction.
    EXPECT_EQ((std::vector<float>{0, 120, -120, 150}), oAdd.rSeries(0));
    std::string s;
    std::unique_ptr<C_RANGE_TEXT> p = oRemain.pGetRangeInfo(0, 4);
    ASSERT_NE(nullptr, p);
    ASSERT_TRUE(p->bGetItem(0, s));
    EXPECT_EQ("借券張\t150", s);  // measured from bar 0
    // The end index is one past the last bar: bar 3 holds 150, and 150 - 120 gives 30.
    p = oRemain.pGetRangeInfo(2, 4);
    ASSERT_TRUE(p->bGetItem(0, s));
    EXPECT_EQ("借券張\t30", s);
    EXPECT_FALSE(p->bGetItem(1, s));
}

// ---- the market's margin statistics ----------------------------------------------------------

class MarketLendingTest : public LendingTest {
protected:
    void vWriteRemain(const char* pszCode, const std::vector<T_FLOATOI_REMAIN>& v) {
        // A case starts from no file (the writer keeps the records already there).
        std::vector<std::filesystem::path> vOld;
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_sRoot))
            if (e.path().filename() == std::string(pszCode) + ".OOW") vOld.push_back(e.path());
        // Removal waits until the walk is over, so the directory is not changed under a running
        // iterator.
        for (const auto& q : vOld) std::filesystem::remove(q);
        KIV::OIRemainDayHisFile f(false);
        ASSERT_TRUE(f.bOpen(pszCode));
        ASSERT_EQ(static_cast<int>(v.size()), f.iWrite(v.data(), static_cast<uint32_t>(v.size())));
    }
    // Slots not set here stay 0. The ratio and the amount are stored a hundred times larger than
    // the charts show them, so 14567 stands for 145.67.
    static T_FLOATOI_REMAIN tRemain(int iDay, float fMamt, float fAmt, float fRatio, float fAmount, float fBalance) {
        T_FLOATOI_REMAIN r{};
        r.m_Key = static_cast<int16_t>(iDay);
        r.m_aValue[0] = fMamt;
        r.m_aValue[1] = fAmt;
        r.m_aValue[2] = fRatio;
        r.m_aValue[6] = fAmount;
        r.m_aValue[7] = fBalance;
        return r;
    }
};

// A first value of 0 marks a day without statistics, whatever its other fields hold: in the second
// case the stored ratio of 1 is passed over and 145.67 repeats. Bar 0 has nothing to repeat and
// keeps 140.
TEST_F(MarketLendingTest, MaintenanceRatioAndItsDaysWithoutStatistics) {
    const int D = iDay(2024, 3, 4);
    struct {
        const char* pszCase;
        std::vector<T_FLOATOI_REMAIN> v;
        std::vector<float> vRatio, vMamt;
    } const a[] = {
        {"ratio over 100", {tRemain(D, 5, 6, 14567, 0, 0), tRemain(D + 1, 7, 8, 15000, 0, 0)}, {145.67f, 150}, {5, 7}},
        {"a day without statistics repeats", {tRemain(D, 5, 6, 14567, 0, 0), tRemain(D + 1, 0, 9, 1, 0, 0)},
         {145.67f, 145.67f}, {5, 5}},
        {"bar 0 keeps its own", {tRemain(D, 0, 6, 14000, 0, 0), tRemain(D + 1, 7, 8, 15000, 0, 0)}, {140, 150}, {0, 7}},
        {"the file starts later", {tRemain(D + 1, 7, 8, 15000, 0, 0)}, {0, 150}, {0, 7}},
    };
    for (const auto& c : a) {
        SCOPED_TRACE(c.pszCase);
        vWriteRemain("1000", c.v);
        // No wait and no vCompute here: the series are read as soon as the chart is built.
        C_TEKCHART_OI_REMAIN o(&rBars({D, D + 1}, "1000"), m_tSection);
        EXPECT_EQ(249, o.iChartId());
        ASSERT_EQ(2u, o.rSeries(0).size());
        EXPECT_NEAR(c.vRatio[0], o.rSeries(0)[0], 1e-4);
        EXPECT_NEAR(c.vRatio[1], o.rSeries(0)[1], 1e-4);
        EXPECT_EQ(c.vMamt, o.rSeries(1));
        // Without this the next case would add the same two days to the source again.
        m_oSource.m_vDays.clear();
    }
}

// The zeros of day D+1 repeat the day before in both the amount and the balance, so the change
// there is 500 - 500 = 0 and the next one 800 - 500 = 300.
TEST_F(MarketLendingTest, MarketLendingSeries) {
    const int D = iDay(2024, 3, 4);
    vWriteRemain("1000", {tRemain(D, 1, 1, 1, 1234, 500), tRemain(D + 1, 1, 1, 1, 0, 0), tRemain(D + 2, 1, 1, 1, 2000, 800)});
    C_DAY_TEK_DOC& rD = rBars({D, D + 1, D + 2}, "1000");
    C_TEKCHART_OI_SoldBalShareMoney oAmount(&rD, m_tSection, 2);
    C_TEKCHART_OI_SoldBalShareMoney oZeros(&rD, m_tSection, 0);
    C_CHART_OI_BORROW_STOCK_REMAIN oRemain(&rD, m_tSection);
    C_CHART_OI_BORROW_STOCK_SADD oAdd(&rD, m_tSection);
    EXPECT_EQ(252, oAmount.iChartId());
    EXPECT_EQ((std::vector<float>{12.34f, 12.34f, 20}), oAmount.rSeries(0));
    EXPECT_EQ((std::vector<float>{0, 0, 0}), oZeros.rSeries(0));
    EXPECT_TRUE(oRemain.m_bReady);
    EXPECT_EQ((std::vector<float>{500, 500, 800}), oRemain.rSeries(0));
    // 借增減 of a market code is 0 at bar 0.
    EXPECT_EQ((std::vector<float>{0, 0, 300}), oAdd.rSeries(0));
    std::string s;
    std::unique_ptr<C_RANGE_TEXT> p = oRemain.pGetRangeInfo(1, 3);
    ASSERT_NE(nullptr, p);
    ASSERT_TRUE(p->bGetItem(0, s));
    // A market code prints two decimals, where a stock prints whole lots.
    EXPECT_EQ("借券張\t300.00", s);
}

// The file exists and holds a ratio, yet the series is 0: the code decides whether it is read, not
// the presence of the file.
TEST_F(MarketLendingTest, AStockReadsNoMaintenanceFile) {
    const int D = iDay(2024, 3, 4);
    vWriteRemain("2330", {tRemain(D, 5, 6, 14567, 0, 0)});
    C_TEKCHART_OI_REMAIN o(&rBars({D}, "2330"), m_tSection);
    EXPECT_EQ((std::vector<float>{0}), o.rSeries(0));
}

}  // namespace
