// The statistics window over a DEALDATA fixture: per-stock sums, averages,
// the fee and the tax, per-order quantities, the three views and their
// pages, and the key loop.
#include "tradereport/TdDealStatistics.h"

#include "TdDealFixture.h"

#include "foundation/KeyCode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

// Fixture around one deal query without a host. Tests merge records into it, and a
// T_DealStatistics built on it reads its rows, its fee rates and its current view.
class TdDealStatistics : public C_DealScreenTest {
protected:
    void SetUp() override {
        C_DealScreenTest::SetUp();
        m_pDeal = std::make_unique<C_TD_DEAL>(nullptr);
        ASSERT_EQ(1, m_pDeal->bInitial());
        // Both rates are fixed here so that the expected amounts don't depend on a format file.
        // This comes after bInitial, which has to have set up m_pFormat.
        m_pDeal->m_pFormat->fBrokerFee = 0.001425f;
        m_pDeal->m_pFormat->fTaxFee = 0.003f;
        // The page of each view is kept outside the statistics object and would carry over from an
        // earlier test.
        for (int i = 0; i < 3; ++i) pTdStatisticsPages()[i] = 0;
    }
    void TearDown() override {
        // The query goes before the base class takes the screen and the data root away.
        m_pDeal.reset();
        C_DealScreenTest::TearDown();
    }
    void vMerge(const std::vector<T_DealRecord>& v) {
        // The old rows are dropped first, so a merge in a test stands alone and doesn't add to an
        // earlier one.
        m_pDeal->vClearRows();
        const std::string s = sDealImage(v);
        m_pDeal->bMergeImage(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
    // The texts of each line drawn, joined.
    static std::vector<std::string> vLines(const std::vector<T_Drawn>& v) {
        std::vector<std::string> vOut;
        // A new line begins whenever y changes, which relies on the texts coming row by row. No y
        // on the screen is -1, so the first text opens a line too.
        int y = -1;
        for (const T_Drawn& d : v) {
            if (d.y != y) vOut.emplace_back();
            y = d.y;
            vOut.back() += d.s + "|";
        }
        return vOut;
    }
    std::unique_ptr<C_TD_DEAL> m_pDeal;
};

TEST_F(TdDealStatistics, PerStockSumsAveragesFeeAndTax) {
    vMerge({
        tOrder("A0001", "2330", "下單", "2000"),
        tDeal("A0001", "2330", "500.00", "1000", "500000"),
        tDeal("A0001", "2330", "600.00", "1000", "600000"),
        tOrder("B0002", "2330", "下單", "1000", "現賣"),
        tDeal("B0002", "2330", "400.00", "1000", "400000", "現賣"),
        tOrder("C0003", "2303", "下單", "1000", "現賣"),
        tDeal("C0003", "2303", "45.00", "1000", "45000", "現賣"),
        tOrder("C0003", "2303", "取消", "400", "現賣", "1000"),
    });
    // Collecting and drawing are separate steps: bCollect fills the stock and order tables, and
    // vDrawView draws from them.
    T_DealStatistics t(*m_pDeal);
    ASSERT_TRUE(t.bCollect());
    ASSERT_EQ(2u, t.m_vStocks.size());
    // Sorted by the stock code.
    const T_DealStockEntry& u = t.m_vStocks[0];
    const T_DealStockEntry& s = t.m_vStocks[1];
    EXPECT_EQ("2303", u.sCode);
    EXPECT_EQ("聯電", u.sName);
    EXPECT_EQ(0, u.iBuyShares);
    EXPECT_EQ(1000, u.iSellShares);
    EXPECT_EQ(1000, u.iOrdered);
    // The cancel record says 400 remain of 1000, so 600 are cancelled. It adds nothing to the
    // ordered quantity, which stays at 1000.
    EXPECT_EQ(600, u.iCancelled);
    EXPECT_EQ("2330", s.sCode);
    EXPECT_EQ(2000, s.iBuyShares);
    EXPECT_DOUBLE_EQ(1100000.0, s.dBuyAmount);
    EXPECT_EQ(1000, s.iSellShares);
    EXPECT_DOUBLE_EQ(400000.0, s.dSellAmount);
    ASSERT_EQ(3u, t.m_vOrders.size());
    // C0003 was merged last and has the highest number, yet it comes first, because its stock 2303
    // sorts before 2330.
    EXPECT_EQ("C0003", t.m_vOrders[0].sOrderNumber);
    EXPECT_EQ(600, t.m_vOrders[0].iCancelled);

    C_DrawProbe probe;
    t.m_fnProbe = [&](int x, int y, const std::string& str, int c) { probe.v.push_back({x, y, str, c}); };
    m_pDeal->m_nStatisticsView = 0;
    t.vDrawView();
    const auto v = vLines(probe.v);
    // One header line and one line for each of the two stocks.
    ASSERT_EQ(3u, v.size());
    EXPECT_EQ("股票名稱 |買進股數 |平均買價 |買進金額 |賣出股數 |平均賣價 |賣出金額| 證交稅 |手續費 |代碼 |", v[0]);
    // Sold only: nothing bought, an average of 0.00; the tax of the sales, the fee of both.
    EXPECT_EQ(" 聯電 |       0|     0.00|         0|    1000|    45.00|     45000|    135|     64|2303|", v[1]);
    // The average is 1100000 / 2000 = 550.00. The tax is taken on the sales alone, 400000 x 0.003
    // = 1200. The fee is taken on both sides, 1500000 x 0.001425 = 2137.5, and is rounded to 2138.
    EXPECT_EQ(" 台積電 |    2000|   550.00|   1100000|    1000|   400.00|    400000|   1200|   2138|2330|", v[2]);
    const T_Drawn* pSold = probe.pFind("     45000");
    ASSERT_NE(nullptr, pSold);
    EXPECT_EQ(11, pSold->iColour);
}

TEST_F(TdDealStatistics, TheFeeOfAMillionAtTheRateIs1425) {
    // Half a million bought and half a million sold: the fee is due on their sum, the tax on the
    // sold half, which gives 1500. The rate 0.001425f has no exact binary form, so the expected
    // 1425 also guards the rounding.
    vMerge({tDeal("A1", "2330", "500.00", "1000", "500000"), tDeal("B1", "2330", "500.00", "1000", "500000", "現賣")});
    T_DealStatistics t(*m_pDeal);
    C_DrawProbe probe;
    t.m_fnProbe = [&](int x, int y, const std::string& str, int c) { probe.v.push_back({x, y, str, c}); };
    t.bCollect();
    t.vDrawView();
    const auto v = vLines(probe.v);
    ASSERT_EQ(2u, v.size());
    EXPECT_NE(std::string::npos, v[1].find("|   1500|   1425|2330|")) << v[1];
}

TEST(TdDealAverage, NoSharesGiveAnAverageOf0) {
    // Zero shares must not lead to a division by zero.
    EXPECT_EQ(0.0, dTdAveragePrice(500000, 0));
    EXPECT_EQ(0.0, dTdAveragePrice(0, 1000));
    EXPECT_DOUBLE_EQ(500.0, dTdAveragePrice(500000, 1000));
}

TEST_F(TdDealStatistics, ViewsPagesAndKeys) {
    // On a screen 1024 high this is 908 / 18, cut down to 50 lines.
    EXPECT_EQ((1024 - 116) / (16 + 2), T_DealStatistics::iLinesPerPage());
    std::vector<T_DealRecord> v;
    const int iLines = T_DealStatistics::iLinesPerPage();
    // Five more stocks than one page holds, 55 in all, so there is a second page and no third.
    for (int i = 0; i < iLines + 5; ++i) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "%04d", 1000 + i);
        v.push_back(tDealRecord('0', {{10, std::string("N") + sz}, {11, sz}, {0, "1000"}, {22, "現買"}, {1, "10.00"}}));
    }
    vMerge(v);
    T_DealStatistics t(*m_pDeal);
    t.bCollect();
    ASSERT_EQ(size_t(iLines + 5), t.m_vStocks.size());
    // The steps build on each other. Page down stops at the last page, and page up at the first.
    // Each view remembers its own page: view 0 is left on page 1, and when Tab has gone round
    // through views 1 and 2 it comes back on page 1.
    struct T_Step {
        int iKey;
        int iView, iPage;
    } aSteps[] = {
        {KEY_PGUP, 0, 0}, {KEY_PGDN, 0, 1}, {KEY_PGDN, 0, 1}, {KEY_TAB, 1, 0}, {KEY_PGDN, 1, 1},
        {KEY_TAB, 2, 0},  {KEY_TAB, 0, 1},  {KEY_PGUP, 0, 0}, {'x', 0, 0},
    };
    for (const T_Step& s : aSteps) {
        SCOPED_TRACE(s.iKey);
        EXPECT_TRUE(t.bKey(s.iKey));
        EXPECT_EQ(s.iView, m_pDeal->m_nStatisticsView);
        EXPECT_EQ(s.iPage, pTdStatisticsPages()[s.iView]);
    }
    EXPECT_FALSE(t.bKey(KEY_ESC));
    EXPECT_FALSE(t.bKey(KEY_CLOSING));
    // A line past the window's foot or width is not written.
    EXPECT_EQ(5, t.iPutText("x", 15, 1));
    EXPECT_EQ(3, t.iPutText(std::string(200, 'x'), 15, 0));
    // 5 is the answer for a text that was written, so the loop writes line after line until the
    // foot of the window answers 4. The bound of 100 is well above the 50 lines of a page and
    // keeps a failing test from running forever.
    int r = 5;
    for (int i = 0; i < 100 && r == 5; ++i) r = t.iPutText("y", 15, 2);
    EXPECT_EQ(4, r);
}

TEST_F(TdDealStatistics, TheWindowRunsUntilEscape) {
    vMerge({tDeal("A1", "2330", "500.00", "1000", "500000")});
    m_pDeal->m_nStatisticsView = 0;
    // The keys are queued beforehand because vRun doesn't return until it has read a key that ends
    // it. Three tabs go once round the three views, back to view 0.
    for (int k : {KEY_TAB, KEY_TAB, KEY_TAB, KEY_ESC}) m_pHost->vPost(k);
    T_DealStatistics(*m_pDeal).vRun();
    EXPECT_EQ(0, m_pDeal->m_nStatisticsView);
    m_pHost->vPost(KEY_TAB);
    m_pHost->vPost(KEY_CLOSING);
    T_DealStatistics(*m_pDeal).vRun();
    // The view belongs to the query and not to the temporary statistics object, so it is still
    // there after the window has closed.
    EXPECT_EQ(1, m_pDeal->m_nStatisticsView);
}

}  // namespace
