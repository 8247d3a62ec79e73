// The broker picks ranking's figures: the one derivation of a stock's
// record, the computation over TOP.DB for a branch and for a user group
// (summed before lots are taken), the cell texts, the sort and the print
// lines.
#include "BrokerFixture.h"
#include "support/StatTableFixture.h"

#include "broker/BrkStkData.h"
#include "broker/BrkStkPrint.h"
#include "broker/BrokerGroups.h"
#include "broker/MaintainSqlFile.h"
#include "history/BrokerDateText.h"
#include "display/LinePrinter.h"

#include <cmath>

namespace {

using N_BRKBRK::C_BrkSTKData;

// Checks the ranking from the inside out: first the arithmetic on one stock's totals, then the
// text helpers, then bCompute over real day files and a simulated market. bCompute sums the Top
// rows of a branch or group, derives a record for each stock of the chosen market and reports
// progress through two callbacks. The fixture hands it the stock list, the facts and those
// callbacks before the first call. The last test drives the spinner alone with a manual clock.
struct T_DeriveCase {
    const char* pszWhat;
    T_BrkStkTotals t;
    T_BrkStockFacts f;
    double dBuyLots, dSellLots, dNet, dBuyAvg, dSellAvg, dMoney, dCost, dLock;
};

TEST(BrokerRecordTest, DerivationOfOneStock) {
    // In the totals the order is shares bought, shares sold, money paid, money received; the facts
    // start with the shares per lot and the currency.
    const T_BrkStockFacts kPlain{1000, "TWD", 0, 0};
    const T_DeriveCase kCases[] = {
        {"not traded", {0, 0, 0, 0}, kPlain, 0, 0, 0, 0, 0, 0, 0, 0},
        // 2 lots each way, at 10 and 12: net 0 lots, net money -4000 -> mean cost
        {"equal lots at different prices", {2000, 2000, 20000, 24000}, kPlain, 2, 2, 0, 10, 12, -4, 11, 0},
        // net money 999 -> 0 thousands, cost = the buy average
        {"net money within 1000", {3000, 1000, 10999, 10000}, kPlain, 3, 1, 2, 3.6663, 10, 0, 3.6663, 0},
        {"net money within -1000", {1000, 3000, 10000, 10999}, kPlain, 1, 3, -2, 10, 3.6663, 0, 10, 0},
        // more money out than in while holding more shares: a negative cost
        {"negative cost replaced by the mean", {3000, 1000, 20000, 30000}, kPlain, 3, 1, 2, 6.6667, 30, -10, 18.3333,
         0},
        {"plain cost", {5000, 1000, 60000, 10000}, kPlain, 5, 1, 4, 12, 10, 50, 12.5, 0},
        // lock rate = net lots x 10 x u / f / 100: 40 lots, unit 1000, float 2,000,000
        {"lock rate", {40000, 0, 400000, 0}, {1000, "TWD", 2000000, 0}, 40, 0, 40, 10, 0, 400, 10, 0.002},
        {"lots are truncated with the stock's unit", {1999, 500, 1999, 500}, {500, "USD", 0, 0}, 3, 1, 2, 1, 1, 1, 1,
         0},
        {"sold more", {1000, 3500, 10000, 35000}, kPlain, 1, 3, -2, 10, 10, -25, 10, 0},
    };
    // The averages, the cost and the lock rate are compared with a tolerance because the table
    // gives some of them rounded. Lots and net money are whole numbers after truncation and must
    // match exactly.
    for (const T_DeriveCase& c : kCases) {
        T_BrkStkRecord r;
        vDeriveRecord(c.t, c.f, T_DeriveSwitches{}, r);
        EXPECT_EQ(r.dBuyLots, c.dBuyLots) << c.pszWhat;
        EXPECT_EQ(r.dSellLots, c.dSellLots) << c.pszWhat;
        EXPECT_EQ(r.dNetLots, c.dNet) << c.pszWhat;
        EXPECT_NEAR(r.dBuyAverage, c.dBuyAvg, 1e-3) << c.pszWhat;
        EXPECT_NEAR(r.dSellAverage, c.dSellAvg, 1e-3) << c.pszWhat;
        EXPECT_EQ(r.dNetMoney, c.dMoney) << c.pszWhat;
        EXPECT_NEAR(r.dCost, c.dCost, 1e-3) << c.pszWhat;
        EXPECT_NEAR(r.dLockRate, c.dLock, 1e-9) << c.pszWhat;
        EXPECT_EQ(r.lTradeUnit, c.f.lTradeUnit) << c.pszWhat;
        EXPECT_EQ(r.sCurrency, c.f.sCurrency) << c.pszWhat;
    }
    // The switches of the other rankings: a kept negative cost, lots not
    // truncated.
    T_BrkStkRecord r;
    // The plain formula stays visible here: (20000 - 30000) / (3000 - 1000) = -5. With the default
    // switches the same totals give 18.3333, the unweighted mean of the two averages 6.6667 and
    // 30.
    vDeriveRecord({3000, 1000, 20000, 30000}, kPlain, T_DeriveSwitches{false, false, false}, r);
    EXPECT_NEAR(r.dCost, -5, 1e-9);
    vDeriveRecord({2700, 0, 27000, 0}, kPlain, T_DeriveSwitches{true, false, false}, r);
    EXPECT_NEAR(r.dBuyLots, 2.7, 1e-9);
}

TEST(BrokerRecordTest, CompareDescendingAndCellTexts) {
    // A positive result puts the second value first, so the larger figure comes out on top of a
    // sort.
    EXPECT_EQ(iCompareDescending(1, 2), 1);
    EXPECT_EQ(iCompareDescending(2, 1), -1);
    EXPECT_EQ(iCompareDescending(2, 2), 0);
    // The decimal point is dropped and each decimal digit becomes the character 0x10 plus the
    // digit, so .34 turns into 0x13 0x14 and takes less room.
    EXPECT_EQ(N_BRKBRK::sCompactPrice(12.34), std::string("12\x13\x14"));
    EXPECT_EQ(N_BRKBRK::sCompactPrice(0.05), std::string("0\x10\x15"));
    EXPECT_EQ(N_BRKBRK::sCellText("%0.f", -17), "-17");
    EXPECT_EQ(N_BRKBRK::sCellText("%0.f", 1e25), "過大");   // never a cut number
    EXPECT_EQ(N_BRKBRK::sCompactPrice(1e30), "過大");
}

struct T_HexCase {
    const char* pszText;
    int iResult;
    int32_t lValue;   // after the call, from 77
};

TEST(BrokerGroupTextTest, ParseHexNumber) {
    // Result 1 does not prove that a value was stored: the empty text also returns 1 and leaves 77
    // in place. Eight digits fill all 32 bits, so FFFFFFFF reads as -1, while a ninth digit is
    // refused with 2 and a character that is not hexadecimal with 4.
    const T_HexCase kCases[] = {
        {"", 1, 77}, {"1a2B", 1, 0x1A2B}, {"123456789", 2, 77}, {"12G", 4, 77}, {"FFFFFFFF", 1, -1}, {"9A00", 1, 0x9A00},
    };
    for (const T_HexCase& c : kCases) {
        int32_t l = 77;
        EXPECT_EQ(iParseHexNumber(c.pszText, l), c.iResult) << c.pszText;
        EXPECT_EQ(l, c.lValue) << c.pszText;
    }
}

// A market of four listed stocks and the day files of two branches.
class BrokerPicksTest : public C_BrokerTest {
protected:
    void SetUp() override {
        C_BrokerTest::SetUp();
        stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {0, 3, "2603", "長榮"},
                                 {0, 4, "2881", "富邦金"}, {1, 5, "6488", "環球晶"}});
        // The names have to be installed before this load of market 0, which takes its stocks from
        // them and leaves out 6488 of market 1.
        m_tStocks.vLoad(0);
        // m_data keeps only a pointer to the list, so the list has to live as long as the
        // computation uses it; both are members of the fixture.
        m_data.m_pStocks = &m_tStocks;
        // Default facts are enough here: the expected figures rest on 1000 shares per lot, and no
        // lock rate is checked.
        m_data.m_fnFacts = [](const std::string&) { return T_BrkStockFacts{}; };
        m_data.m_tProgress.fnShow = [this](const std::string& s) { m_vShown.push_back(s); };
        m_data.m_tProgress.fnPoll = [this] {
            ++m_iPolled;
            return 0;
        };
        const std::vector<T_WpbRow> kBrokers = {{"1020", "合庫", "1", "1", "2", "1", "1"},
                                                {"9A00", "模擬券商9A00", "1", "1", "2", "1", "1"}};
        // Each trade row holds stock, branch, shares bought, shares sold, money paid and money
        // received.
        vWrite("20240305.BK0", sBk0Bytes("20240305", kBrokers,
                                         {{"2330", "1020", "3000", "1000", "1500000", "480000"},
                                          {"2330", "9A00", "600", "0", "300000", "0"},
                                          {"2603", "1020", "0", "2000", "0", "200000"},
                                          {"6488", "1020", "5000", "0", "2500000", "0"},   // OTC: not this market
                                          {"1101", "9A00", "1000", "0", "40000", "0"}}));
        vWrite("20240306.BK0", sBk0Bytes("20240306", kBrokers,
                                         {{"2330", "1020", "1000", "0", "510000", "0"},
                                          {"2330", "9A00", "500", "0", "255000", "0"}}));
        ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
        ASSERT_TRUE(bConvertBrokerFile("20240306.BK0"));
    }
    void TearDown() override {
        stattest::vDropNames();
        C_BrokerTest::TearDown();
    }
    const T_BrkStkRecord& rRecord(const char* psz) {
        // The static empty record gives a failed lookup something valid to refer to, so the test
        // reports the missing stock and goes on instead of reading through null.
        static const T_BrkStkRecord kNone;
        const T_BrkStkRecord* p = m_data.pRecord(psz);
        EXPECT_NE(p, nullptr) << psz;
        return p ? *p : kNone;
    }

    T_BrkMarketStocks m_tStocks;
    C_BrkSTKData m_data;
    std::vector<std::string> m_vShown;
    int m_iPolled = 0;
};

TEST_F(BrokerPicksTest, OneBranchOverTheRangeGivesEveryStockOfTheMarketARow) {
    ASSERT_TRUE(m_data.bCompute("1020", "2024-03-05", "2024-03-06", 0));
    // 2881 has no trade on these days and 1101 none by this branch, yet both get a row, because
    // the rows come from the market's list and not from the trades.
    EXPECT_EQ(m_data.m_vRows, (std::vector<std::string>{"1101", "2330", "2603", "2881"}));
    const T_BrkStkRecord& r = rRecord("2330");
    EXPECT_EQ(r.dBuyLots, 4);
    EXPECT_EQ(r.dSellLots, 1);
    EXPECT_EQ(r.dNetLots, 3);
    // Money and shares are added over both days before dividing: (1500000 + 510000) / (3000 +
    // 1000) = 502.5, not the mean of two daily prices.
    EXPECT_NEAR(r.dBuyAverage, 2010000.0 / 4000, 1e-9);
    EXPECT_NEAR(r.dSellAverage, 480, 1e-9);
    EXPECT_EQ(r.dNetMoney, 1530);
    // The cost is net money over net shares: (2010000 - 480000) / (4000 - 1000) = 510.
    EXPECT_NEAR(r.dCost, 1530000.0 / 3000, 1e-9);
    EXPECT_EQ(rRecord("2603").dNetLots, -2);
    EXPECT_EQ(rRecord("1101").dBuyLots, 0);   // the other branch's stock
    EXPECT_EQ(m_data.pRecord("6488"), nullptr);
    // One day only.
    ASSERT_TRUE(m_data.bCompute("1020", "2024-03-06", "2024-03-06", 0));
    EXPECT_EQ(rRecord("2330").dBuyLots, 1);
    // The spinner showed its first text and polled a key.
    ASSERT_FALSE(m_vShown.empty());
    EXPECT_EQ(m_vShown.front(), "計算中請稍候  ﹨  ");
    EXPECT_GE(m_iPolled, 1);
}

TEST_F(BrokerPicksTest, AGroupIsSummedOverItsBranchesBeforeLotsAreTaken) {
    // 1020 bought 1500 shares of 2881 and 9A00 700: alone 1 lot and 0 lots,
    // together 2 lots.
    vWrite("20240307.BK0", sBk0Bytes("20240307", {{"1020", "合庫", "1", "1", "2", "1", "1"}},
                                     {{"2881", "1020", "1500", "0", "90000", "0"},
                                      {"2881", "9A00", "700", "0", "42000", "0"}}));
    ASSERT_TRUE(bConvertBrokerFile("20240307.BK0"));
    T_BrokerGroups g;
    // The group at index 2 is asked for as id 992, that is 990 plus the index.
    g[2] = {0x1020, 0x9A00};
    ASSERT_TRUE(bSaveBrokerGroups(g));
    ASSERT_TRUE(m_data.bCompute("992", "2024-03-05", "2024-03-07", 0));
    EXPECT_EQ(rRecord("2881").dBuyLots, 2);
    EXPECT_EQ(rRecord("2330").dBuyLots, 5);   // 4000 + 1100 shares
    // The money is 2010000 from branch 1020 and 300000 + 255000 from 9A00; the shares are 4000 +
    // 1100.
    EXPECT_NEAR(rRecord("2330").dBuyAverage, 2565000.0 / 5100, 1e-9);
    EXPECT_EQ(rRecord("1101").dBuyLots, 1);
    // One progress text per branch, each with a polled key.
    EXPECT_EQ(m_vShown, (std::vector<std::string>{"計算中請稍候 1020", "計算中請稍候 9A00"}));
    EXPECT_EQ(m_iPolled, 2);
}

TEST_F(BrokerPicksTest, DealersAndEmptyGroupsGiveAllZeroRowsAndAGroupWithoutTopDbNoRows) {
    // No group has been saved yet, so 995 names an empty one.
    for (const char* psz : {"999", "995"}) {
        ASSERT_TRUE(m_data.bCompute(psz, "2024-03-05", "2024-03-06", 0)) << psz;
        ASSERT_EQ(m_data.m_vRows.size(), 4u) << psz;
        for (const auto& [s, r] : m_data.m_mStocks)
            EXPECT_EQ(std::fabs(r.dBuyLots) + std::fabs(r.dSellLots) + std::fabs(r.dNetMoney) + r.dBuyAverage, 0) << s;
    }
    // A group whose store cannot be opened stops before the rows; one
    // branch shows every stock at zero.
    T_BrokerGroups g;
    g[0] = {0x1020};
    ASSERT_TRUE(bSaveBrokerGroups(g));
    std::filesystem::remove(N_Platform::sNativePath("HIS\\BROKER\\TOP.DB"));
    EXPECT_FALSE(m_data.bCompute("990", "2024-03-05", "2024-03-06", 0));
    // The four rows of the previous run must be gone as well, so a failed group run does not leave
    // old figures on show.
    EXPECT_TRUE(m_data.m_vRows.empty());
    EXPECT_TRUE(m_data.bCompute("1020", "2024-03-05", "2024-03-06", 0));
    EXPECT_EQ(m_data.m_vRows.size(), 4u);
    EXPECT_EQ(rRecord("2330").dBuyLots, 0);
}

}  // namespace

// The simulated market's stores: the figures of three traded stocks equal a
// recomputation straight from the Top rows, for a branch and for a group.
#include "quoteserver/BrokerStores.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"

namespace {

class BrokerPicksStoreTest : public C_BrokerTest {};

TEST_F(BrokerPicksStoreTest, FiguresEqualARecomputationFromTheTopRows) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8), 60);
    T_BrkMarketStocks tStocks;
    {
        N_QuoteServer::C_BrokerStoreWriter w(1);
        ASSERT_TRUE(w.bOpen());
        // OTC stocks are written to the store too but kept out of tStocks, so the computation
        // meets rows that it has to leave out.
        for (size_t i = 0; i < u.vStocks().size(); ++i) {
            const auto& s = u.vStocks()[i];
            if (s.byMarket != N_QuoteServer::kMarketListed && s.byMarket != N_QuoteServer::kMarketOtc) continue;
            ASSERT_TRUE(w.bAddStock(s, maker.tStock(static_cast<int>(i)).vDays));
            if (s.byMarket == N_QuoteServer::kMarketListed) {
                tStocks.vCodes.push_back(s.sCode);
                tStocks.mNames[s.sCode] = s.sName;
            }
        }
        // The writer is closed and its scope ended before anything reads the stores.
        ASSERT_TRUE(w.bClose());
    }
    const int iLast = maker.vTradingDays().back();
    char a[11], b[11];
    // The range is the last trading day and the 28 calendar days before it, both ends included.
    vDayToDateText(iLast - 28, a, sizeof a);
    vDayToDateText(iLast, b, sizeof b);
    T_BrokerGroups g;
    g[2] = {0x1020, 0x9A00};
    ASSERT_TRUE(bSaveBrokerGroups(g));
    std::string sListed;
    for (const std::string& s : tStocks.vCodes) sListed += (sListed.empty() ? "'" : ",'") + s + "'";
    struct T_Case {
        const char* pszId;
        const char* pszIn;
    };
    // Both cases use the same range; the second list holds the two members of group 992 saved
    // above.
    for (const T_Case& c : {T_Case{"1020", "('1020')"}, T_Case{"992", "('1020','9A00')"}}) {
        C_BrkSTKData data;
        data.m_pStocks = &tStocks;
        data.m_fnFacts = [](const std::string&) { return T_BrkStockFacts{}; };
        data.m_tProgress.fnShow = [](const std::string&) {};
        data.m_tProgress.fnPoll = [] { return 0; };
        ASSERT_TRUE(data.bCompute(c.pszId, a, b, 0));
        ASSERT_EQ(data.m_vRows.size(), tStocks.vCodes.size());
        // The query adds up the group's branches itself and picks the three stocks with the most
        // rows, so the comparison does not rest on stocks that hardly traded.
        const auto vSums = vRows("HIS\\BROKER\\TOP.DB",
                                 (std::string("select StockId, sum(BuyStock), sum(SellStock), sum(BuyMoney), "
                                              "sum(SellMoney) from Top where BrokerId in ") +
                                  c.pszIn + " and Date between '" + a + "' and '" + b +
                                  "' and StockId in (" + sListed + ") group by StockId order by count(*) desc limit 3")
                                     .c_str());
        ASSERT_EQ(vSums.size(), 3u) << c.pszId;
        int iChecked = 0;
        for (const std::string& sRow : vSums) {
            std::vector<std::string> v;
            vSplitText(sRow.c_str(), "|", v);
            ASSERT_EQ(v.size(), 5u);
            const double bs = std::stod(v[1]), ss = std::stod(v[2]), bm = std::stod(v[3]), sm = std::stod(v[4]);
            const T_BrkStkRecord* r = data.pRecord(v[0]);
            ASSERT_NE(r, nullptr) << v[0];
            // The whole sum is divided and cut once; cutting per branch could lose a lot, as 1500
            // and 700 shares give 2 together but 1 and 0 apart.
            EXPECT_EQ(r->dBuyLots, std::trunc(bs / 1000)) << c.pszId << " " << v[0];
            EXPECT_EQ(r->dSellLots, std::trunc(ss / 1000)) << c.pszId << " " << v[0];
            EXPECT_NEAR(r->dBuyAverage, bs ? bm / bs : 0, 1e-9) << v[0];
            EXPECT_NEAR(r->dSellAverage, ss ? sm / ss : 0, 1e-9) << v[0];
            // Truncation goes toward zero, so a net of -1999 counts as -1 and not -2.
            EXPECT_EQ(r->dNetMoney, std::trunc((bm - sm) / 1000)) << v[0];
            ++iChecked;
        }
        EXPECT_EQ(iChecked, 3) << c.pszId;
    }
}

}  // namespace

namespace {

TEST(BrkSpinnerTest, FourTextsAtMostEvery110MsAcrossTheTickWrap) {
    N_Platform::C_ManualClock clock;
    N_Platform::vSetClock(&clock);
    std::vector<std::string> vShown;
    int iPolled = 0;
    T_BrkProgress p;
    p.fnShow = [&](const std::string& s) { vShown.push_back(s); };
    // The poll returns a value other than 0 from the first call on, and the spinner still goes on
    // with its texts.
    p.fnPoll = [&] { return ++iPolled; };
    // The start value has to be set before the spinner is built and ticked, since it measures from
    // this clock.
    clock.m_dwTick = 0xFFFFFF00u;   // 256 ms before the count wraps
    C_BrkSpinner spin(p);
    // The first tick shows at once. Then 50 + 59 = 109 ms is too early and 1 ms more brings the
    // second text; after that 109 waits and 109 + 110 = 219 shows the third. The count wraps
    // during that step, and unsigned subtraction still gives 219. The pause of 300 ms brings one
    // text, not two.
    const uint32_t kSteps[] = {0, 50, 59, 1, 109, 110, 300, 110};
    std::vector<size_t> vCounts;
    for (uint32_t d : kSteps) {
        clock.m_dwTick += d;
        spin.vTick();
        vCounts.push_back(vShown.size());
    }
    // The clock is a local object, so it is taken out before an ASSERT can leave the test and let
    // the global pointer outlive it.
    N_Platform::vSetClock(nullptr);
    EXPECT_EQ(vCounts, (std::vector<size_t>{1, 1, 1, 2, 2, 3, 4, 5}));
    ASSERT_EQ(vShown.size(), 5u);
    EXPECT_EQ(vShown[0], "計算中請稍候  ﹨  ");
    EXPECT_EQ(vShown[1], "計算中請稍候  ｜  ");
    EXPECT_EQ(vShown[2], "計算中請稍候  ∕  ");
    EXPECT_EQ(vShown[3], "計算中請稍候 －－ ");
    EXPECT_EQ(vShown[4], vShown[0]);
    // Eight ticks gave five texts and five polls, so a key is polled only when a text is shown.
    EXPECT_EQ(iPolled, 5);
}

}  // namespace
