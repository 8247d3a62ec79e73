// The lending store as its readers get it once the program installed it:
// the chip analysis's range reads, the day chart's per-stock rows in date
// order, and the clean-up's half of the history stores, which leaves a
// missing store uncreated.
#include "app/LendingStoreWiring.h"

#include "chart/datasource/LendingData.h"
#include "download/OIBroDB.h"
#include "history/HisCheckStat.h"
#include "markets/index/ChipSources.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

// First of the three consecutive day numbers the tests store; day k is kLendDay + k.
constexpr int32_t kLendDay = 19727;

class LendingStoreWiringTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        // Must come before the install, which replaces the chip sources; a later copy would make
        // TearDown restore the wrong ones.
        m_tSaved = N_ApKernel::tGetChipSources();
        vInstallLendingStores();
    }
    void TearDown() override {
        KIV::vSetHisStores(nullptr);
        vSetOIBroStoreOpener(nullptr);
        N_ApKernel::vSetChipSources(m_tSaved);
        vRemoveRoot();
    }
    // Stores three days of stock 2330, with values that grow with k so that each result can be
    // traced to its day. For k = 2 the balance is 130, the limit 902 and the note 'C'.
    static void vWriteThreeDays() {
        C_OIBroDB db;
        ASSERT_TRUE(db.bOpen());
        db.bBeginTransaction();
        // Written newest first.
        for (int k : {2, 0, 1}) {
            // The days go in as k = 2, 0, 1, so a reader that handed rows back in the order of
            // writing would fail the date-order test.
            T_BorrowSum r;
            r.lDate = kLendDay + k;
            r.dPrevBalance = 100 + 10 * k;
            r.dSold = 5 + k;
            r.dReturned = 1;
            r.dBalance = 110 + 10 * k;
            r.dLimit = 900 + k;
            r.szNote[0] = static_cast<char>('A' + k);
            db.bWriteBorrow(r, "2330");
            db.bWriteDayTrade("2330", kLendDay + k, 30 + k, 1000 + k);
        }
        db.vCommitAndClose();
    }
    N_ApKernel::T_ChipSources m_tSaved;
};

TEST_F(LendingStoreWiringTest, TheChipAnalysisReadsTheRangeOfTheStore) {
    vWriteThreeDays();
    const N_ApKernel::T_ChipSources t = N_ApKernel::tGetChipSources();
    ASSERT_TRUE(t.fnLending);
    std::unique_ptr<N_ApKernel::I_ChipLendingStore> p = t.fnLending();
    ASSERT_TRUE(p->bOpen());
    std::map<std::string, N_ApKernel::T_OIBorrowStat> m;
    // Both ends of the range count. The three days become one entry per stock: flows are summed
    // (sold 5 + 6 + 7 = 18, returned 3 × 1 = 3), the previous balance is the first day's 100, and
    // the date, balance, limit and note are the last day's.
    p->iReadBorrowRange(kLendDay, kLendDay + 2, m);
    ASSERT_EQ(1u, m.count("2330"));
    EXPECT_EQ(kLendDay + 2, m["2330"].DataDate);
    EXPECT_EQ(100, m["2330"].last_stock_remain);
    EXPECT_EQ(18, m["2330"].today_stock_sell);
    EXPECT_EQ(3, m["2330"].today_stock_return);
    EXPECT_EQ(130, m["2330"].today_stock_remain);
    EXPECT_EQ(902, m["2330"].today_stock_limit);
    EXPECT_EQ('C', m["2330"].note[0]);
    std::map<std::string, N_ApKernel::T_OIDayTradeStat> mTrade;
    // Starts a day later, so k = 0 must stay out: 31 + 32 = 63 day trades and 1001 + 1002 = 2003
    // in volume. With it the sums would be 93 and 3003.
    p->iReadDayTradeRange(kLendDay + 1, kLendDay + 2, mTrade);
    EXPECT_EQ(63, mTrade["2330"].DayTrade);
    EXPECT_EQ(2003, mTrade["2330"].Volumn);
    int32_t iMax = 0;
    EXPECT_TRUE(p->bGetMaxDate("2330", iMax));
    EXPECT_EQ(kLendDay + 2, iMax);
    p->vClose();
}

// Unlike the chip analysis, the chart gets one row a day with that day's own figures, nothing
// summed.
TEST_F(LendingStoreWiringTest, TheDayChartReadsAStocksRowsInDateOrder) {
    vWriteThreeDays();
    std::unique_ptr<I_OIBroStore> p = pOpenChartLendingStore();
    ASSERT_TRUE(p->bOpen());
    std::vector<T_OIBorrowRow> v;
    ASSERT_TRUE(p->bQueryStockBorrow("2330", v));
    ASSERT_EQ(3u, v.size());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(kLendDay + k, v[static_cast<size_t>(k)].DataDate);
        EXPECT_EQ(110 + 10 * k, v[static_cast<size_t>(k)].today_stock_remain);
        EXPECT_EQ(5 + k, v[static_cast<size_t>(k)].today_stock_sell);
    }
    std::vector<T_OIDayTradeRow> vTrade;
    ASSERT_TRUE(p->bQueryStockDayTrade("2330", vTrade));
    ASSERT_EQ(3u, vTrade.size());
    EXPECT_EQ(1002, vTrade[2].volume);
    EXPECT_EQ(32, vTrade[2].day_trade);
    // Emptied first, so the check below speaks for this query alone. A stock without rows is a
    // successful query with an empty result, not a failure.
    v.clear();
    EXPECT_TRUE(p->bQueryStockBorrow("9999", v));
    EXPECT_TRUE(v.empty());
    p->vCommitAndClose();
}

TEST_F(LendingStoreWiringTest, TheCleanUpOpensOnlyAStoreThatExists) {
    KIV::I_HisStores& st = KIV::rHisStores();
    // The root is still empty here: opening has to fail and also leave no file behind. Only the
    // write below creates the store.
    EXPECT_FALSE(st.bOpenBorrowStore());
    EXPECT_FALSE(std::filesystem::exists(sAt("HIS/OOW/OIBro.DB")));
    vWriteThreeDays();
    ASSERT_TRUE(st.bOpenBorrowStore());
    st.vBorrowExec("BEGIN TRANSACTION");
    // Without a name table no stock can be told as unlisted, so the deletion must keep every row;
    // the date range read at the end still spans all three days.
    st.vDeleteUnlistedBorrowRows();  // no name table: nothing goes
    st.vBorrowExec("COMMIT TRANSACTION");
    st.vWriteBorrowDBInfo();
    // Closed before the test opens the same store through its own C_OIBroDB.
    st.vCloseBorrowStore();
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    int32_t lMin = 0, lMax = 0;
    EXPECT_TRUE(db.bReadDateRange(lMin, lMax));
    EXPECT_EQ(kLendDay, lMin);
    EXPECT_EQ(kLendDay + 2, lMax);
}

}  // namespace
