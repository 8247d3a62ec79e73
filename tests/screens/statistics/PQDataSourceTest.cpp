// The price-volume data sources over a history file written for the test,
// a scripted tick list or kernel tick rows, and a document of given bars.
#include "screens/statistics/PQDataSource.h"

#include "history/PQHisFile.h"
#include "platform/WinPath.h"

#include "support/FakeTekDoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Days are whole day numbers: a bar's time is the day times 86400 seconds, so 20400 plus noon is
// 1762603200 and still fits an int32_t.
constexpr int32_t kToday = 20400;

// The sources are handed this object by reference, so a test can change a field after construction
// and the next call the source makes sees it.
class C_FakePQServices : public I_PQServices {
public:
    int32_t iTradeDay() override { return m_iToday; }
    std::unique_ptr<C_TEK_DOC> pNewDayDoc(const C_Commodity& o) override {
        auto p = std::make_unique<C_FakeTekDoc>(o);
        // Each bar stands at noon of its day (43200 seconds in) with the same price; only the
        // dates matter to these tests.
        for (int32_t d : m_vBarDays) p->m_vRecords.push_back(tBar(d * 86400 + 43200, 100));
        // The caller owns the document. This raw pointer is valid only while that owner lives, and
        // a second call replaces it.
        m_pDoc = p.get();
        return p;
    }
    bool bCommodityRecordReadable(const C_Commodity&) override { return m_bReadable; }
    int iNameDecimals(const C_Commodity&) override { return m_iDecimals; }

    int32_t m_iToday = kToday;
    std::vector<int32_t> m_vBarDays{kToday - 2, kToday - 1, kToday};
    C_FakeTekDoc* m_pDoc = nullptr;
    bool m_bReadable = true;
    int m_iDecimals = 0;
};

struct T_Tick {
    int32_t lPrice, lVolume;
};
// Reads the ticks through a pointer to the test's own vector, so a push_back in the test is at
// once a new tick for the source. The vector has to outlive the source.
class C_FakeTicks : public I_PQStockTicks {
public:
    explicit C_FakeTicks(std::vector<T_Tick>* pv) : m_pv(pv) {}
    void vAttach(const C_Commodity&) override { ++m_iAttached; }
    void vStop() override { ++*m_piStopped; }
    int32_t iLastCount() override { return static_cast<int32_t>(m_pv->size()); }
    void vGetTick(int32_t i, int32_t& p, int32_t& v) override {
        p = (*m_pv)[static_cast<size_t>(i)].lPrice;
        v = (*m_pv)[static_cast<size_t>(i)].lVolume;
    }
    std::vector<T_Tick>* m_pv;
    int m_iAttached = 0;
    // Counts into the fake itself until a test points it elsewhere. The fake dies with the source
    // that owns it, so a test that checks the stop after destruction needs a counter outside.
    int* m_piStopped = &m_iOwnStops;
    int m_iOwnStops = 0;
};

struct T_Row {
    int32_t lPrice, lVolume;
    bool bComplete;
};
// A feed over the test's rows that also checks the caller: rows may be examined only between vOpen
// and vClose, and read only once they are complete.
class C_FakeFeed : public I_PQFuturesFeed {
public:
    bool bLive() override { return m_bLive; }
    bool bGetDecimals(int& i) override {
        // A negative value plays a contract whose decimals are not known; the caller's variable is
        // then left untouched.
        if (m_iDecimals < 0) return false;
        i = m_iDecimals;
        return true;
    }
    // Asking clears the flag, so one set flag announces new rows once and a test must set it again
    // before the next refresh.
    bool bHasNewRows() override { return std::exchange(*m_pbNew, false); }
    void vOpen() override { ++m_iOpen; }
    void vClose() override { --m_iOpen; }
    int32_t iRowCount() override { return static_cast<int32_t>(m_pvRows->size()); }
    bool bRowComplete(int32_t i) override {
        // Exactly 1 is expected, so a second vOpen without a vClose fails here just as a read
        // after closing does.
        EXPECT_EQ(1, m_iOpen) << "rows read outside open and close";
        return (*m_pvRows)[static_cast<size_t>(i)].bComplete;
    }
    void vGetRow(int32_t i, int32_t& p, int32_t& v) override {
        EXPECT_TRUE((*m_pvRows)[static_cast<size_t>(i)].bComplete) << "an incomplete row was read";
        p = (*m_pvRows)[static_cast<size_t>(i)].lPrice;
        v = (*m_pvRows)[static_cast<size_t>(i)].lVolume;
    }
    bool m_bLive = true;
    int m_iDecimals = 0;
    std::vector<T_Row>* m_pvRows = nullptr;
    bool* m_pbNew = nullptr;
    int m_iOpen = 0;
};

std::vector<std::pair<int32_t, int32_t>> vPQAsPairs(const std::vector<T_PQ_ITEM>& v) {
    std::vector<std::pair<int32_t, int32_t>> r;
    for (const auto& t : v) r.emplace_back(t.lPrice, t.lVolume);
    return r;
}

class PQDataSourceTest : public ::testing::Test {
protected:
    // The history files are on disk and would carry days from one test into the next, so the
    // folder is removed first.
    void SetUp() override {
        std::error_code ec;
        std::filesystem::remove_all(N_Platform::sNativePath("HIS"), ec);
    }
    // The file object is gone when this returns; the tests call it before they build the source
    // that reads the same code's history.
    void vPutDays(const std::string& sCode, const std::vector<std::pair<int32_t, std::vector<T_PQ_ITEM>>>& v) {
        PQHisFile f(sCode);
        for (const auto& [d, items] : v) f.putDayPQ(d, items);
    }
    // Hands the ticks over to the source but keeps a raw pointer for inspection, valid until the
    // source is destroyed. Stops are counted in the fixture, which outlives both.
    std::unique_ptr<C_PQ_STOCK_SOURCE> pStock(const std::string& sCode, std::vector<T_Tick>* pTicks) {
        auto p = std::make_unique<C_FakeTicks>(pTicks);
        m_pTicks = p.get();
        p->m_piStopped = &m_iStopped;
        return std::make_unique<C_PQ_STOCK_SOURCE>(oTestStock(sCode), std::move(p), m_svc);
    }
    C_FakePQServices m_svc;
    C_FakeTicks* m_pTicks = nullptr;
    int m_iStopped = 0;
};

TEST_F(PQDataSourceTest, StockTodayFromTicks) {
    vPutDays("2330", {{kToday - 1, {{600, 5}}}});
    // 600 collects 3 + 4 = 7 and 590 stays at 2 after its zero tick. 595 gets no entry at all,
    // since its only tick is negative.
    std::vector<T_Tick> v{{590, 2}, {600, 3}, {590, 0}, {595, -1}, {600, 4}, {580, 1}};
    auto p = pStock("2330", &v);
    EXPECT_EQ(1, m_pTicks->m_iAttached);
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{600, 7}, {590, 2}, {580, 1}}), vPQAsPairs(p->rToday()))
        << "volume 0 and negative ticks skipped, prices summed, highest first";

    // Same count: nothing rebuilt; a new tick: bit 1; the document's change: bit 2.
    m_svc.m_pDoc->m_bPoll = false;
    EXPECT_EQ(0, p->iRefresh());
    v.push_back({610, 1});
    EXPECT_EQ(1, p->iRefresh());
    EXPECT_EQ(610, p->rToday()[0].lPrice);
    m_svc.m_pDoc->m_bPoll = true;
    EXPECT_EQ(2, p->iRefresh());
    v.push_back({610, 1});
    // Both changes in one refresh give 1 + 2 = 3.
    EXPECT_EQ(3, p->iRefresh());
    m_svc.m_bReadable = false;
    v.push_back({610, 1});
    // The document would still report a change here, so the missing bit 2 comes from the
    // unreadable record alone.
    EXPECT_EQ(1, p->iRefresh()) << "no commodity record: the document is not brought up to date";

    int32_t a = 0, b = 0;
    ASSERT_TRUE(p->bGetDayRange(a, b));
    EXPECT_EQ(kToday - 1, a);
    EXPECT_EQ(kToday, b) << "today follows the tick list";
    std::vector<T_PQ_ITEM> d;
    // Today now has the four prices 610, 600, 590 and 580.
    EXPECT_EQ(4, p->iGetDayPQ(kToday, d));
    EXPECT_EQ(1, p->iGetDayPQ(kToday - 1, d));
    EXPECT_EQ(0, p->iGetDayPQ(kToday - 5, d));
    T_PQ_ITEM list[MAX_ACCU_ITEM];
    int n = 0;
    // A day without data is reported by false and must leave the list empty for the additions
    // below, which build on the same list and count.
    EXPECT_FALSE(p->bAddDayPQ(1.0f, kToday - 5, list, n));
    EXPECT_TRUE(p->bAddDayPQ(1.0f, kToday - 1, list, n));
    // Today's four prices merge with the 600 already there, so the count is 4 and not 5. The list
    // stays highest first, which puts 600 second, after 610.
    EXPECT_TRUE(p->bAddDayPQ(0.5f, kToday, list, n));
    ASSERT_EQ(4, n);
    EXPECT_EQ(600, list[1].lPrice);
    EXPECT_EQ(5 + 4, list[1].lVolume) << "the file's 5 and today's 7 x 0.5, rounded";
    // Destroying the source has to stop the tick list, and exactly once.
    p.reset();
    EXPECT_EQ(1, m_iStopped);
}

TEST_F(PQDataSourceTest, StockWhoseFileHoldsTodayNeverRebuilds) {
    vPutDays("2330", {{kToday, {{700, 9}}}});
    std::vector<T_Tick> v{{590, 2}};
    auto p = pStock("2330", &v);
    EXPECT_TRUE(p->rToday().empty());
    v.push_back({600, 1});
    // With the document quiet, a 0 below shows that the added tick alone raises no bit.
    m_svc.m_pDoc->m_bPoll = false;
    EXPECT_EQ(0, p->iRefresh());
    std::vector<T_PQ_ITEM> d;
    ASSERT_EQ(1, p->iGetDayPQ(kToday, d));
    EXPECT_EQ(700, d[0].lPrice) << "today from the file";
}

TEST_F(PQDataSourceTest, StockKeepsTheFirst200PricesAndTheirWholeVolumes) {
    std::vector<T_Tick> v;
    // 250 different prices, 1000 to 1249, of which the first 200 to arrive, 1000 to 1199, are
    // kept. Arrival decides and not height: 5000 would otherwise lead the list.
    for (int i = 0; i < 250; ++i) v.push_back({1000 + i, 1});
    v.push_back({1000, 5});  // a known price after the cap still counts
    v.push_back({5000, 5});  // a new price after the cap does not
    auto p = pStock("2330", &v);
    const auto& r = p->rToday();
    ASSERT_EQ(200u, r.size());
    EXPECT_EQ(1199, r.front().lPrice);
    EXPECT_EQ(1000, r.back().lPrice);
    EXPECT_EQ(6, r.back().lVolume);
    // Strictly falling prices also prove that no price has two entries.
    for (size_t i = 1; i < r.size(); ++i) ASSERT_GT(r[i - 1].lPrice, r[i].lPrice);
}

TEST_F(PQDataSourceTest, StockWithoutTickListServesTheFileAlone) {
    vPutDays("2330", {{kToday - 3, {{1, 1}}}, {kToday - 1, {{2, 2}}}});
    // Without ticks the range ends at the file's last day, yesterday, instead of being stretched
    // to today.
    auto p = std::make_unique<C_PQ_STOCK_SOURCE>(oTestStock("2330"), nullptr, m_svc);
    int32_t a = 0, b = 0;
    ASSERT_TRUE(p->bGetDayRange(a, b));
    EXPECT_EQ(kToday - 3, a);
    EXPECT_EQ(kToday - 1, b);
    std::vector<T_PQ_ITEM> d;
    EXPECT_EQ(0, p->iGetDayPQ(kToday, d));
}

TEST_F(PQDataSourceTest, StockDecimalsFromTheNameTable) {
    // Pairs of the name table's decimals and the source's: 0 yields 2, the others pass unchanged.
    const std::pair<int, int> aCases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& [iName, iExpected] : aCases) {
        m_svc.m_iDecimals = iName;
        auto p = std::make_unique<C_PQ_STOCK_SOURCE>(oTestStock("2330"), nullptr, m_svc);
        EXPECT_EQ(iExpected, p->iGetDecimals()) << iName;
    }
}

// The default bars cover three days, at positions 0 to 2; a day past the last one gives -1 and not
// the nearest bar.
TEST_F(PQDataSourceTest, DayToPosAtNoonAndNoneAfterTheLastBar) {
    auto p = std::make_unique<C_PQ_STOCK_SOURCE>(oTestStock("2330"), nullptr, m_svc);
    EXPECT_EQ(0, p->iDayToPos(kToday - 2));
    EXPECT_EQ(2, p->iDayToPos(kToday));
    EXPECT_EQ(-1, p->iDayToPos(kToday + 1));
}

// Futures prices are kept with two decimals: a 0-, 1- and 2-decimal contract
// at the same quoted value give the same integer.
TEST_F(PQDataSourceTest, FuturesPricesScaledToTwoDecimals) {
    struct T_Case {
        int iDecimals;
        // The quoted value is 17000 in each case: 17000 x 100, 170000 x 10 and 1700000 x 1 all
        // give 1700000. Unknown decimals (-1) are handled as 0.
        int32_t lTickPrice;
    } aCases[] = {{0, 17000}, {1, 170000}, {2, 1700000}, {-1, 17000}};
    for (const T_Case& c : aCases) {
        // Two rows at one price, so the volumes must add up to 3 + 2 = 5 under a single key.
        std::vector<T_Row> vRows{{c.lTickPrice, 3, true}, {c.lTickPrice, 2, true}};
        bool bNew = false;
        auto pFeed = std::make_unique<C_FakeFeed>();
        pFeed->m_iDecimals = c.iDecimals;
        pFeed->m_pvRows = &vRows;
        pFeed->m_pbNew = &bNew;
        C_PQ_FUTURES_SOURCE s(oTestStock("TXF1"), std::move(pFeed), m_svc);
        ASSERT_EQ(1u, s.rToday().size()) << c.iDecimals;
        EXPECT_EQ(1700000, s.rToday().begin()->first) << c.iDecimals;
        EXPECT_EQ(5, s.rToday().begin()->second);
        EXPECT_EQ(c.iDecimals < 0 ? 0 : c.iDecimals, s.iGetDecimals());
    }
}

TEST_F(PQDataSourceTest, FuturesRowCountedOnceComplete) {
    std::vector<T_Row> vRows{{100, 1, true}, {101, 2, false}};
    bool bNew = false;
    auto pFeed = std::make_unique<C_FakeFeed>();
    pFeed->m_iDecimals = 2;
    pFeed->m_pvRows = &vRows;
    pFeed->m_pbNew = &bNew;
    C_PQ_FUTURES_SOURCE s(oTestStock("TXF1"), std::move(pFeed), m_svc);
    EXPECT_EQ((std::map<int32_t, int32_t, std::greater<int32_t>>{{100, 1}}), s.rToday());
    // Silences the document so that the results of the refreshes show the rows alone.
    m_svc.m_pDoc->m_bPoll = false;
    EXPECT_EQ(0, s.iRefresh()) << "no new rows, no document change";
    vRows[1].bComplete = true;
    // The row finished late and the row after it are both taken in one refresh: 101 enters with 2
    // and 100 grows from 1 to 5.
    vRows.push_back({100, 4, true});
    bNew = true;
    EXPECT_EQ(1, s.iRefresh());
    EXPECT_EQ((std::map<int32_t, int32_t, std::greater<int32_t>>{{101, 2}, {100, 5}}), s.rToday());
    // The flag is raised without any row added, so a source that started again from row 0 would
    // double the volumes.
    bNew = true;
    s.iRefresh();
    EXPECT_EQ(5, s.rToday().at(100)) << "no row counted twice";

    std::vector<T_PQ_ITEM> d;
    ASSERT_EQ(2, s.iGetDayPQ(kToday, d));
    EXPECT_EQ(101, d[0].lPrice);
    int32_t a = 0, b = 0;
    // Today's trades alone make no range here, unlike the stock source, whose range reaches to
    // today.
    EXPECT_FALSE(s.bGetDayRange(a, b)) << "the file holds no day";
}

TEST_F(PQDataSourceTest, FuturesWithoutLiveDataServesTheFileAlone) {
    vPutDays("TXF1", {{kToday - 2, {{1700000, 4}}}});
    // The row and flag pointers stay null, so the source must not ask for rows or news while the
    // feed is not live.
    auto pFeed = std::make_unique<C_FakeFeed>();
    pFeed->m_bLive = false;
    pFeed->m_iDecimals = -1;
    C_PQ_FUTURES_SOURCE s(oTestStock("TXF1"), std::move(pFeed), m_svc);
    EXPECT_FALSE(s.bIsActive());
    EXPECT_EQ(0, s.iRefresh());
    EXPECT_EQ(0, s.iGetDecimals());
    int32_t a = 0, b = 0;
    ASSERT_TRUE(s.bGetDayRange(a, b));
    EXPECT_EQ(kToday - 2, b) << "today is not followed";
    std::vector<T_PQ_ITEM> d;
    EXPECT_EQ(1, s.iGetDayPQ(kToday - 2, d));
    EXPECT_EQ(0, s.iGetDayPQ(kToday, d));
    T_PQ_ITEM list[4];
    int n = 0;
    // True tells that the day belongs to the table, not that anything was added: today succeeds
    // with the count still 0, while yesterday, absent from the file, gives false.
    EXPECT_TRUE(s.bAddDayPQ(1.0f, kToday, list, n)) << "today is a day of the table even without trades";
    EXPECT_EQ(0, n);
    EXPECT_FALSE(s.bAddDayPQ(1.0f, kToday - 1, list, n));
}

// Each answer must match what the wrapped stock source gives: one price from the single tick, 2
// decimals from a name table entry of 0, and yesterday's bar at position 1.
TEST_F(PQDataSourceTest, HolderForwardsToTheSourceInUse) {
    vPutDays("2330", {{kToday - 1, {{600, 5}}}});
    std::vector<T_Tick> v{{610, 2}};
    C_PQ_SOURCE s(pStock("2330", &v));
    EXPECT_FALSE(s.bIsFutures());
    EXPECT_FALSE(C_PQ_SOURCE::bTakesFuturesSource(oTestStock("2330")));
    EXPECT_EQ("2330", s.pGetCommodity()->sGetCode());
    EXPECT_EQ(m_svc.m_pDoc, s.pGetDayDoc());
    std::vector<T_PQ_ITEM> d;
    EXPECT_EQ(1, s.iGetDayPQ(kToday, d));
    EXPECT_EQ(2, s.iGetDecimals());
    EXPECT_EQ(1, s.iDayToPos(kToday - 1));
}

}  // namespace
