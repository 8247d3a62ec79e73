// The depository-holdings array from a ring file the test writes, the
// charts 集保V and 集保S with the GHR box, and the distribution charts over a
// fake distribution store: levels, thresholds, groups of a date, the box.
#include "chart/datasource/ShareholdingCharts.h"

#include "DataSourceFixture.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>

using namespace datasourcetest;

namespace {

T_EquityData tLevel(int ym, const char* pszLevel, const char* pszShare, int32_t iHolders) {
    T_EquityData r;
    std::memcpy(r.id, "2330", 4);
    std::memcpy(r.UnitRating, pszLevel, std::min<size_t>(std::strlen(pszLevel), sizeof r.UnitRating));
    std::memcpy(r.Share, pszShare, std::min<size_t>(std::strlen(pszShare), sizeof r.Share));
    r.HeadCount = iHolders;
    r.ym = ym;
    return r;
}

struct T_FakeEquity {
    std::vector<T_EquityData> v;
    bool bFails = false;
    std::shared_future<void> tGate;  // when valid, the store answers after it is set
};

class C_FakeEquityStore : public I_EquityStore {
public:
    explicit C_FakeEquityStore(T_FakeEquity& r) : m_r(r) {}
    bool bGetData(const std::string& sCode, std::vector<T_EquityData>& v) override {
        if (m_r.tGate.valid()) m_r.tGate.wait();
        if (m_r.bFails || sCode != "2330") return false;
        v = m_r.v;
        return true;
    }

private:
    T_FakeEquity& m_r;
};

class ShareholdingTest : public C_DataSourceTest {
protected:
    void SetUp() override {
        C_DataSourceTest::SetUp();
        vSetEquityStoreOpener([this]() -> std::unique_ptr<I_EquityStore> { return std::make_unique<C_FakeEquityStore>(m_t); });
    }
    void TearDown() override {
        C_DataSourceTest::TearDown();
        vSetEquityStoreOpener(nullptr);
    }
    C_DAY_TEK_DOC& rDays(int iFirst, int n) {
        for (int d = iFirst; d < iFirst + n; ++d) m_oSource.vAdd(d, 10000, 10000, 10000, 10000, 1000);
        return rDoc(oNamed("2330"));
    }
    void vGhr(const std::vector<T_GHRRecord>& v) {
        C_FILE_GHR f;
        ASSERT_EQ(static_cast<int>(v.size()), f.iWriteFile("2330", static_cast<int>(v.size()), v.data()));
    }
    T_FakeEquity m_t;
};

TEST_F(ShareholdingTest, TheHoldingsCarryForwardAndTheChartsShowThem) {
    const int D = iDay(2024, 3, 4);
    // Weekly records: one before the bars (taken by bar 0), on bars 2, 5
    // and 6 (a figure above 2^31: the holdings are unsigned).
    vGhr({{static_cast<int16_t>(D - 5), {1000, 5000}},
          {static_cast<int16_t>(D + 2), {1200, 6000}},
          {static_cast<int16_t>(D + 5), {900, 4000}},
          {static_cast<int16_t>(D + 6), {static_cast<int32_t>(3000000000u), 7050}}});
    C_DAY_TEK_DOC& rD = rDays(D, 25);
    C_CHART_LSTORE c54(&rD, m_tSection);
    C_GHR_AUTO_ARRAY* p = pGhrArrayOf(&rD);
    ASSERT_EQ(25, p->iSize());
    EXPECT_EQ(1000u, +(*p)[0].uHoldings);  // the record before the first bar
    EXPECT_EQ(1000u, +(*p)[1].uHoldings);
    EXPECT_EQ(1200u, +(*p)[2].uHoldings);
    EXPECT_EQ(1200u, +(*p)[4].uHoldings);
    EXPECT_EQ(900u, +(*p)[5].uHoldings);
    EXPECT_EQ(3000000000u, +(*p)[6].uHoldings);  // unsigned
    EXPECT_EQ(3000000000u, +(*p)[24].uHoldings);  // carried to the last bar
    EXPECT_FLOAT_EQ(3e9f, c54.rSeries(0)[6]);
    EXPECT_FLOAT_EQ(70.5f, c54.rSeries(1)[6]);
    EXPECT_FLOAT_EQ(50.0f, c54.rSeries(1)[0]);
    C_CHART_LSTORES c56(&rD, m_tSection);
    EXPECT_FLOAT_EQ(1000, c56.rSeries(0)[0]);  // the full holdings on the first bar
    EXPECT_FLOAT_EQ(0, c56.rSeries(0)[1]);
    EXPECT_FLOAT_EQ(200, c56.rSeries(0)[2]);
    EXPECT_FLOAT_EQ(-300, c56.rSeries(0)[5]);
    // The box: holdings(first) - holdings(last), first 2 and end 6 -> bars 2..5.
    std::unique_ptr<C_RANGE_TEXT> pBox = c56.pGetRangeInfo(2, 6);
    ASSERT_NE(nullptr, pBox);
    std::string s;
    ASSERT_TRUE(pBox->bGetItem(0, s));
    EXPECT_EQ("集保庫存增減\t300", s);
    pBox = c54.pGetRangeInfo(5, 8);
    pBox->bGetItem(0, s);
    EXPECT_EQ("集保庫存增減\t-2999999100", s);
    EXPECT_EQ(nullptr, c54.pGetRangeInfo(25, 30));
}

TEST_F(ShareholdingTest, NoRingFileGivesZeroRecords) {
    C_DAY_TEK_DOC& rD = rDays(iDay(2024, 3, 4), 5);
    C_CHART_LSTORES c(&rD, m_tSection);
    ASSERT_EQ(5, pGhrArrayOf(&rD)->iSize());
    EXPECT_EQ(0u, +(*pGhrArrayOf(&rD))[4].uHoldings);
}

TEST_F(ShareholdingTest, TheThresholdChoicesAndDefaults) {
    const std::vector<int> vChoices{30, 50, 100, 200, 400, 600, 800, 1000};
    EXPECT_EQ(30, iEquityThresholdChoice(0));
    EXPECT_EQ(30, iEquityThresholdChoice(1));
    C_ARGS_EQUITY small(0), large(1);
    EXPECT_EQ(vChoices, small.rChoices());
    EXPECT_EQ(8, small.iGetChoiceCount());
    EXPECT_EQ(50, small.iGetPeriod(0));
    EXPECT_EQ(400, large.iGetPeriod(0));
    EXPECT_EQ(1, small.iGetChoice());
    EXPECT_EQ(2, large.iGetChoice());
    EXPECT_EQ(4, small.iGetPanelValue(400));
    EXPECT_EQ(0, small.iGetPanelValue(45));
    EXPECT_EQ(50, small.iDefaultPeriod(9));
    EXPECT_EQ(30, small.iDefaultPeriod(-1));
    char sz[16];
    small.vRowText(0, sz, sizeof sz);
    EXPECT_STREQ("  50", sz);
}

TEST_F(ShareholdingTest, LevelsCountBelowOrFromTheThresholdInWholeLots) {
    const int D = iDay(2024, 3, 4);
    // A 16-byte level text without a terminating NUL.
    T_EquityData tFull = tLevel(D, "400001-600000000", "9000000", 2);
    ASSERT_EQ('0', tFull.UnitRating[15]);
    m_t.v = {tLevel(D, "1-999", "5000", 100),          tLevel(D, "49999-50000", "49999000", 10),
             tLevel(D, "50000-100000", "80000000", 4), tFull,
             tLevel(D, "more than 1000", "7000000", 1), tLevel(D + 2, "1000-5000", "3000000", 50)};
    std::promise<void> tOpen;
    m_t.tGate = tOpen.get_future().share();
    C_DAY_TEK_DOC& rD = rDays(D - 1, 5);
    C_RetailShare c86(&rD, m_tSection);
    C_LargeStockShare c87(&rD, m_tSection);
    C_RetailPsrsonNum c88(&rD, m_tSection);
    C_LargeStockPersonNum c89(&rD, m_tSection);
    EXPECT_FALSE(c86.m_bReady);  // "計算中..." until the loader is done
    EXPECT_EQ((std::vector<float>{}), c86.rSeries(0));
    tOpen.set_value();
    pEquityArrayOf(&rD)->vWaitLoaderDone();
    for (C_TEKCHART* p : std::initializer_list<C_TEKCHART*>{&c86, &c87, &c88, &c89}) p->vCompute(0);
    EXPECT_TRUE(c86.m_bReady);
    // Bar 0 precedes the first date; bar 1 is D; bar 3 is D + 2, then carried.
    EXPECT_EQ((std::vector<float>{0, 49999, 49999, 3000, 3000}), c86.rSeries(0));
    // The small holders' 50 lots leave out the level from 50,000 shares; the
    // large holders' 400 lots take only the level from 400,001 shares.
    EXPECT_EQ((std::vector<float>{0, 9000, 9000, 0, 0}), c87.rSeries(0));
    EXPECT_EQ((std::vector<float>{0, 10, 10, 50, 50}), c88.rSeries(0));
    EXPECT_EQ((std::vector<float>{0, 2, 2, 0, 0}), c89.rSeries(0));
    // At a threshold of 50 lots the level from 50,000 shares is large.
    EXPECT_EQ(89000, vEquityValues(m_t.v, 50, true)[0].llLots);
    // The box: value(last) - value(first - 1); from the first bar against 0.
    std::string s;
    c86.pGetRangeInfo(2, 4)->bGetItem(0, s);
    EXPECT_EQ("散戶張\t-46999", s);
    c86.pGetRangeInfo(0, 2)->bGetItem(0, s);
    EXPECT_EQ("散戶張\t49999", s);
    EXPECT_EQ(nullptr, c88.pGetRangeInfo(0, 2));
}

TEST_F(ShareholdingTest, ADateOfMoreThanSixteenRowsGivesTwoRecordsAndTheLaterWins) {
    const int D = iDay(2024, 3, 4);
    std::vector<T_EquityData> v;
    for (int k = 0; k < 18; ++k) v.push_back(tLevel(D, "1000-2000", "1000000", 1));
    const std::vector<T_EquityValue> r = vEquityValues(v, 50, false);
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ(16000, r[0].llLots);
    EXPECT_EQ(2000, r[1].llLots);
    m_t.v = v;
    C_DAY_TEK_DOC& rD = rDays(D, 2);
    C_RetailShare c(&rD, m_tSection);
    pEquityArrayOf(&rD)->vWaitLoaderDone();
    c.vCompute(0);
    EXPECT_EQ((std::vector<float>{2000, 2000}), c.rSeries(0));
    // Lots in 64 bits.
    const std::vector<T_EquityValue> w = vEquityValues({tLevel(D, "1000-2000", "9000000000000", 1)}, 50, false);
    EXPECT_EQ(9000000000, w[0].llLots);
}

TEST_F(ShareholdingTest, AStoreErrorStillEndsTheLoadAndAReloadStartsClean) {
    m_t.bFails = true;
    C_DAY_TEK_DOC& rD = rDays(iDay(2024, 3, 4), 3);
    C_EQUITY_ARRAY* p = pEquityArrayOf(&rD);
    {
        C_LargeStockShare c(&rD, m_tSection);
        p->vWaitLoaderDone();
        EXPECT_TRUE(p->bDone());
        c.vCompute(0);
        EXPECT_TRUE(c.m_bReady);
        EXPECT_EQ((std::vector<float>{0, 0, 0}), c.rSeries(0));
    }
    m_t.bFails = false;
    m_t.v = {tLevel(iDay(2024, 3, 4), "400000-600000", "500000000", 3)};
    C_LargeStockShare c(&rD, m_tSection);
    p->vWaitLoaderDone();
    c.vCompute(0);
    EXPECT_EQ((std::vector<float>{500000, 500000, 500000}), c.rSeries(0));
}

}  // namespace
