// The main-force computation: net shares from whole lots, the three kinds'
// selection with its cuts and ties, dealer rows, the two reading paths
// against an independent recomputation in SQL, the volume store's failures
// and the progress step.
#include "BrokerFixture.h"

#include "broker/BrkHotCalc.h"
#include "broker/BrkStkData.h"
#include "broker/BrokerSchema.h"
#include "history/BrokerDateText.h"
#include "history/MiiSchema.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <filesystem>

using namespace N_BRKHOT;

namespace {

// Each side is cut to whole lots before the subtraction. 1500 against 700 in lots of 1000 is 1
// less 0, so 1000 and not 800; 300 against 1800 is 0 less 1, so -1000. A unit of 0 counts as 1000.
// Nets too large for 32 bits stop at plus or minus 2147483647, the same size on both sides.
TEST(BrkHotNetTest, NetSharesFromWholeLots) {
    const struct {
        double dBuy, dSell;
        int32_t lUnit, lWant;
    } kCases[] = {
        {1500, 700, 1000, 1000}, {900, 100, 1000, 0},  {300, 1800, 1000, -1000}, {2999, 0, 1000, 2000},
        {1500, 700, 0, 1000},    {150, 40, 100, 100},  {1e30, 0, 1000, 2147483647}, {0, 1e30, 1, -2147483647},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(lHotNetShares(c.dBuy, c.dSell, c.lUnit), c.lWant) << c.dBuy << " " << c.dSell << " " << c.lUnit;
}

// One row of Top. Buys and sells are in shares, not lots, and the members stand in the order in
// which vStores prints them into the insert.
struct T_Trade {
    std::string sDate, sStock, sBroker;
    double dBuy, dSell, dBuyMoney, dSellMoney;
};
// One dealer row of MII. It has no money members, which is why a selected dealer row adds to the
// share sums and leaves the money sums alone.
struct T_Dealer {
    std::string sDate, sStock;
    double dBuy, dSell;
};

class BrkHotCalcTest : public C_BrokerTest {
protected:
    void SetUp() override {
        C_BrokerTest::SetUp();
        // The market has only these three codes. 6488 is left out on purpose, so that its rows can
        // play another market's stock.
        for (const char* psz : {"2330", "2603", "1101"}) {
            m_tStocks.vCodes.push_back(psz);
            m_tStocks.mNames[psz] = std::string("n") + psz;
        }
        // Both hooks only record: the texts in the order shown and the number of polls. fnPoll
        // answers 0, so a computation is never interrupted by a key.
        m_tProgress.fnShow = [this](const std::string& s) { m_vShown.push_back(s); };
        m_tProgress.fnPoll = [this] {
            ++m_iPolled;
            return 0;
        };
        // The clock is installed for the whole process. It stands still until a test sets
        // m_dwTick, so the progress times can be compared exactly.
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        // m_clock dies with the fixture, so the global pointer to it has to be dropped here.
        N_Platform::vSetClock(nullptr);
        C_BrokerTest::TearDown();
    }
    static std::string sNative(const char* psz) {
        const std::string s = N_Platform::sNativePath(psz);
        // sqlite3_open creates a missing file but not a missing folder, so the folders have to
        // exist before the path is used.
        std::filesystem::create_directories(std::filesystem::path(s).parent_path());
        return s;
    }
    // ASSERT_EQ leaves only this helper. The caller runs on after a failed statement, though the
    // test is already marked as failed.
    static void vExec(sqlite3* db, const std::string& s) {
        char* pErr = nullptr;
        ASSERT_EQ(sqlite3_exec(db, s.c_str(), nullptr, nullptr, &pErr), SQLITE_OK) << (pErr ? pErr : "") << s;
    }
    // TOP.DB with its Top rows (and, with bMonths, the month tables, iMonths
    // of them, holding the same rows by month), MII.DB and StkVol.DB.
    void vStores(const std::vector<T_Trade>& vTop, const std::vector<T_Dealer>& vMii,
                 const std::vector<std::tuple<std::string, std::string, int>>& vVol, int iMonths = 0) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(sNative("HIS\\BROKER\\TOP.DB").c_str(), &db), SQLITE_OK);
        vExec(db, N_BrokerSchema::kCreateTop);
        for (const char* psz : N_BrokerSchema::kCreateTopIndexes) vExec(db, psz);
        for (const T_Trade& t : vTop) {
            char sz[512];
            // %.0f prints whole numbers without an exponent. All shares and money in these tests
            // are whole, so nothing is lost by it.
            std::snprintf(sz, sizeof sz, "insert into Top values('%s','%s','%s',%.0f,%.0f,%.0f,%.0f)", t.sDate.c_str(),
                          t.sStock.c_str(), t.sBroker.c_str(), t.dBuy, t.dSell, t.dBuyMoney, t.dSellMoney);
            vExec(db, sz);
        }
        // Creates the first iMonths tables only, so 11 leaves out the last one. A table is created
        // even when no row falls in its month, so with 12 the tables from March on exist but are
        // empty for the January-February rows.
        for (int m = 0; m < iMonths; ++m) {
            char sz[256];
            // The month is characters 6 and 7 of the date text: 2024-02-05 gives 2, which goes
            // into the table with index 1.
            std::snprintf(sz, sizeof sz, "create table [%s] as select * from Top where cast(substr(Date,6,2) as int)=%d",
                          kHotMonthTables[m], m + 1);
            vExec(db, sz);
        }
        sqlite3_close(db);
        ASSERT_EQ(sqlite3_open(sNative("HIS\\MII\\MII.DB").c_str(), &db), SQLITE_OK);
        vExec(db, N_MiiSchema::kCreateTable);
        vExec(db, N_MiiSchema::kCreateIndex);
        for (const T_Dealer& d : vMii) {
            char sz[512];
            // The four zeros fill the columns between the stock and the dealers' buy and sell
            // shares.
            std::snprintf(sz, sizeof sz, "insert into MII values('%s','%s',0,0,0,0,%.0f,%.0f)", d.sDate.c_str(),
                          d.sStock.c_str(), d.dBuy, d.dSell);
            vExec(db, sz);
        }
        sqlite3_close(db);
        ASSERT_EQ(sqlite3_open(sNative("HIS\\BROKER\\StkVol.DB").c_str(), &db), SQLITE_OK);
        vExec(db, N_BrokerSchema::kCreateStkVol);
        // An empty vVol still leaves a StkVol.DB with an empty table. That is a different failure
        // from a missing file, and the failure test uses both.
        for (const auto& [sDate, sStock, iVol] : vVol)
            vExec(db, "insert into StkVol values('" + sDate + "','" + sStock + "'," + std::to_string(iVol) + ")");
        sqlite3_close(db);
    }
    // Gives a new calculator on each call, so sums, path and progress times start fresh. The unit
    // lookup and the error box are replaced, so no stock data and no window are needed.
    std::unique_ptr<C_HOTCalc> pCalc(int16_t nKind, int16_t nValue) {
        auto p = std::make_unique<C_HOTCalc>(T_BrokerFilter{nKind, nValue}, m_tStocks, m_tProgress);
        p->m_fnUnit = [](const std::string& s) { return s == "1101" ? 100 : 1000; };
        // A box is kept as its text, a slash and the second argument cut to an int, hence the "/2"
        // at the end of the expected entries.
        p->m_fnErrorBox = [this](const std::string& s, float f) { m_vBoxes.push_back(s + "/" + std::to_string(int(f))); };
        return p;
    }
    static int32_t lDay(const char* psz) { return static_cast<int32_t>(lDateTextToDay(psz)); }

    T_BrkMarketStocks m_tStocks;
    T_BrkProgress m_tProgress;
    N_Platform::C_ManualClock m_clock;
    std::vector<std::string> m_vShown, m_vBoxes;
    int m_iPolled = 0;
};

TEST_F(BrkHotCalcTest, SelectionByKindOnOneDay) {
    const std::string d = "2024-03-05";
    // In the first case the volume is 10000 and 151999 sold shares count as 151 lots, so 151000.
    // In the second, 2500 counts as 2000 and adds to D's 1000 for 3000, while C's 900 against 100
    // nets to 0, so its money of 50 stays out of the 16. In the tie cases the money tells which of
    // two equal rows was taken.
    const struct {
        const char* pszWhat;
        int16_t nKind, nValue;
        std::vector<T_Trade> vTop;
        std::vector<T_Dealer> vMii;
        // Tells "no entry for the stock" from "an entry of zeros". Kind 2 with value 0 leaves a
        // zero entry, while kind 3 and another market's stock leave none.
        bool bHasEntry;
        T_HOTSum tWant;
    } kCases[] = {
        {"kind 0: 150 lots of 10000 are below 150.05, 151 are not", 0, 150,
         {{d, "2330", "A", 150000, 0, 9, 0}, {d, "2330", "B", 151000, 0, 7, 0}, {d, "2330", "C", 0, 151999, 0, 5}},
         {}, true, {151000, 151000, 7, 5}},
        {"kind 1 value 0: every positive and every negative net", 1, 0,
         {{d, "2330", "A", 2500, 0, 10, 0}, {d, "2330", "B", 0, 3100, 0, 4}, {d, "2330", "C", 900, 100, 50, 0},
          {d, "2330", "D", 1000, 0, 6, 0}},
         {}, true, {3000, 3000, 16, 4}},
        {"kind 1 value 2: the cut on lots", 1, 2,
         {{d, "2330", "A", 2000, 0, 10, 0}, {d, "2330", "B", 1999, 0, 4, 0}, {d, "2330", "C", 0, 2000, 0, 8}},
         {}, true, {2000, 2000, 10, 8}},
        {"kind 2 value 0: nothing taken, the stock all zero", 2, 0,
         {{d, "2330", "A", 5000, 0, 1, 0}, {d, "2330", "B", 0, 5000, 0, 1}}, {}, true, {0, 0, 0, 0}},
        {"kind 2 ties at the cut: first read buys, last read sells", 2, 1,
         {{d, "2330", "A", 5000, 0, 100, 0}, {d, "2330", "B", 5000, 0, 200, 0}, {d, "2330", "C", 0, 5000, 0, 10},
          {d, "2330", "D", 0, 5000, 0, 20}},
         {}, true, {5000, 5000, 100, 20}},
        {"a dealer buyer adds shares only", 1, 1, {{d, "2330", "A", 3000, 0, 30, 0}}, {{d, "2330", 4000, 0}}, true,
         {7000, 0, 30, 0}},
        {"a dealer seller after an equal broker seller is met first", 2, 1,
         {{d, "2330", "A", 0, 4000, 0, 30}}, {{d, "2330", 0, 4000}}, true, {0, 4000, 0, 0}},
        {"another market's rows are skipped", 1, 0, {{d, "6488", "A", 3000, 0, 30, 0}}, {{d, "6488", 3000, 0}}, false,
         {}},
        {"a unit of 100", 1, 1, {{d, "1101", "A", 250, 0, 1, 0}}, {}, true, {200, 0, 1, 0}},
        {"kind 3 computes nothing", 3, 1, {{d, "2330", "A", 3000, 0, 30, 0}}, {}, false, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        // Each case starts from an empty root, since rows of the case before would otherwise be
        // counted too.
        vRemoveRoot();
        vMakeRoot();
        vStores(c.vTop, c.vMii, {{d, "2330", 10000}, {d, "1101", 10000}});
        auto p = pCalc(c.nKind, c.nValue);
        p->vCompute(lDay("2024-03-05"), lDay("2024-03-05"));
        // These stores have no month tables, so kinds 0 to 2 read by path 2. Kind 3 stops before a
        // path is chosen and m_iPath stays 0.
        EXPECT_EQ(p->m_iPath, c.nKind <= 2 ? 2 : 0);
        const std::string sStock = c.vTop.empty() ? "2330" : c.vTop[0].sStock;
        const auto it = p->m_mapResult.find(sStock);
        // This has to be an ASSERT, because the iterator is dereferenced below when an entry is
        // expected.
        ASSERT_EQ(it != p->m_mapResult.end(), c.bHasEntry);
        if (!c.bHasEntry) {
            // The whole result must be empty, not just the entry of the case's own stock.
            EXPECT_TRUE(p->m_mapResult.empty());
            continue;
        }
        EXPECT_EQ(it->second.dBuyStock, c.tWant.dBuyStock);
        EXPECT_EQ(it->second.dSellStock, c.tWant.dSellStock);
        EXPECT_EQ(it->second.dBuyMoney, c.tWant.dBuyMoney);
        EXPECT_EQ(it->second.dSellMoney, c.tWant.dSellMoney);
    }
}

// Twenty days of January-February (weekends without rows), three stocks of
// the market and one of another, eight branches and the dealers, with nets
// distinct within a stock's day so that no tie depends on reading order.
struct T_HotFixture {
    std::vector<T_Trade> vTop;
    std::vector<T_Dealer> vMii;
    std::vector<std::tuple<std::string, std::string, int>> vVol;
    // Both ends belong to the range.
    int32_t lBegin = 0, lEnd = 0;
};

T_HotFixture tHotFixture() {
    T_HotFixture f;
    f.lBegin = static_cast<int32_t>(lDateTextToDay("2024-01-25"));
    // 25 January to 13 February. The span crosses a month end, so the month tables of both January
    // and February hold rows that count.
    f.lEnd = f.lBegin + 19;
    const char* const kStocks[] = {"2330", "2603", "1101", "6488"};
    for (int32_t day = f.lBegin; day <= f.lEnd; ++day) {
        char sz[16];
        vDayToDateText(day, sz, sizeof sz);
        const std::string d = sz;
        // Offsets 5, 6, 12, 13 and 19 get no rows, which leaves 15 days with data. The computation
        // has to pass over empty days inside its range.
        if ((day - f.lBegin) % 7 == 5 || (day - f.lBegin) % 7 == 6) continue;   // no trading
        for (int s = 0; s < 4; ++s) {
            // The lot size of the stock: 100 for 1101, matching the lookup in pCalc, and 1000 for
            // the others.
            const double u = s == 2 ? 100 : 1000;
            // Kind 0 limits V x 0.001005 and V x 0.003005 lie well away from whole lots.
            f.vVol.emplace_back(d, kStocks[s], 100 * (10 + (day * 7 + s * 13) % 190));
            for (int j = 0; j <= 8; ++j) {
                // Within one day and stock the size grows with j, so no two nets are equal. The
                // sign alternates with j, so there are buyers and sellers each time. With a factor
                // of 1 and day % 4 at 0 the sizes are 1 to 9 lots.
                const int iLots = ((j + 1) * (1 + (day + s) % 3) + day % 4) * (((j + day) % 2) ? 1 : -1);
                const double dBase = ((day + j + s) % 4) * u;
                // The base is the same on both sides and cancels. The odd 0.7 and 0.3 of a lot
                // must vanish by cutting each side first: subtracting first would turn a net of -3
                // lots into -2.6, and so into -2.
                const double dBuy = dBase + (iLots > 0 ? iLots * u : 0) + u * 0.7;
                const double dSell = dBase + (iLots < 0 ? -iLots * u : 0) + u * 0.3;
                // The ninth participant is the dealers, whose row goes to MII instead of Top.
                if (j == 8) {
                    f.vMii.push_back({d, kStocks[s], dBuy, dSell});
                } else {
                    char szId[8];
                    std::snprintf(szId, sizeof szId, "%04X", 0x1020 + j);
                    // The buy price differs by branch and the sell price by stock, so taking a
                    // wrong branch shows in the money as well as in the shares.
                    f.vTop.push_back({d, kStocks[s], szId, dBuy, dSell, dBuy * (20 + j), dSell * (21 + s)});
                }
            }
        }
    }
    return f;
}

// The sums as SQL computes them with window functions, per kind.
std::map<std::string, T_HOTSum> mRecompute(int iKind, int iValue) {
    sqlite3* db = nullptr;
    std::map<std::string, T_HOTSum> m;
    if (sqlite3_open(N_Platform::sNativePath("HIS\\BROKER\\TOP.DB").c_str(), &db) != SQLITE_OK) return m;
    const std::string sMii = N_Platform::sNativePath("HIS\\MII\\MII.DB");
    const std::string sVol = N_Platform::sNativePath("HIS\\BROKER\\StkVol.DB");
    sqlite3_exec(db, ("attach '" + sMii + "' as mii; attach '" + sVol + "' as vol;").c_str(), nullptr, nullptr, nullptr);
    // The inner join with u both supplies the lot size and drops stocks outside the market. Ranks
    // are taken per day and stock over branches and dealers together, and the left join keeps rows
    // that have no volume.
    const std::string sRows =
        "with u(StockId, Unit) as (values ('2330', 1000), ('2603', 1000), ('1101', 100)), "
        "r as (select t.Date, t.StockId, (cast(t.BuyStock / u.Unit as int) - cast(t.SellStock / u.Unit as int)) * u.Unit "
        "as Net, u.Unit, t.BuyMoney - t.SellMoney as Money from Top t join u using (StockId) union all "
        "select m.Date, m.StockId, (cast(m.BuyDEALER / u.Unit as int) - cast(m.SellDEALER / u.Unit as int)) * u.Unit, "
        "u.Unit, 0 from mii.MII m join u using (StockId)), "
        "k as (select r.*, row_number() over (partition by Date, StockId order by Net desc) as BuyRank, "
        "row_number() over (partition by Date, StockId order by Net asc) as SellRank, v.StockVol from r "
        "left join vol.StkVol v using (Date, StockId)) ";
    std::string sBuy, sSell;
    const std::string sV = std::to_string(iValue);
    if (iKind == 0) {
        // The value counts hundredths of a percent. For a volume of 1000 and a value of 10 the
        // limit is 1.000005 lots, so a net of exactly 1 lot is not enough.
        const std::string sT = "(k.StockVol * " + sV + " / 10000.0 + 0.000005)";
        sBuy = "k.StockVol is not null and k.Net > 0 and k.Net * 1.0 / k.Unit >= " + sT;
        sSell = "k.StockVol is not null and k.Net < 0 and -k.Net * 1.0 / k.Unit >= " + sT;
    } else if (iKind == 1) {
        sBuy = "k.Net > 0 and k.Net * 1.0 / k.Unit >= " + sV;
        sSell = "k.Net < 0 and -k.Net * 1.0 / k.Unit >= " + sV;
    } else {
        // The sign is tested beside the rank, so a value above the nine participants takes all
        // buyers but no seller among them.
        sBuy = "k.Net > 0 and k.BuyRank <= " + sV;
        sSell = "k.Net < 0 and k.SellRank <= " + sV;
    }
    // total() gives 0 where sum() would give null, and the grouping is over all rows, so a stock
    // with nothing selected still returns a row of zeros. The sell side is negated to come out
    // positive, as in T_HOTSum.
    const std::string sSql = sRows + "select StockId, total(case when " + sBuy + " then Net end), total(case when " +
                             sSell + " then -Net end), total(case when " + sBuy + " then Money end), total(case when " +
                             sSell + " then -Money end) from k group by StockId";
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(db, sSql.c_str(), -1, &p, nullptr) == SQLITE_OK)
        while (sqlite3_step(p) == SQLITE_ROW)
            m[reinterpret_cast<const char*>(sqlite3_column_text(p, 0))] = {
                sqlite3_column_double(p, 1), sqlite3_column_double(p, 2), sqlite3_column_double(p, 3),
                sqlite3_column_double(p, 4)};
    else
        ADD_FAILURE() << sqlite3_errmsg(db);
    // The statement has to go first, because sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(p);
    sqlite3_close(db);
    return m;
}

TEST_F(BrkHotCalcTest, BothPathsEqualAnIndependentRecomputation) {
    const T_HotFixture f = tHotFixture();
    // Path 1 needs all twelve month tables. With 11 the January and February tables are there, yet
    // path 2 is still expected.
    const struct {
        int iMonths;
        int iPath;
    } kStores[] = {{0, 2}, {11, 2}, {12, 1}};
    // Covers the edges of each kind: {1, 0} takes every nonzero net, {2, 0} takes nothing and {2,
    // 30} asks for more places than there are participants.
    const struct {
        int16_t nKind, nValue;
    } kFilters[] = {{0, 10}, {0, 30}, {1, 3}, {1, 0}, {2, 2}, {2, 0}, {2, 30}};
    std::map<std::string, std::map<std::string, T_HOTSum>> mByFilter;
    for (const auto& s : kStores) {
        vRemoveRoot();
        vMakeRoot();
        vStores(f.vTop, f.vMii, f.vVol, s.iMonths);
        for (const auto& k : kFilters) {
            SCOPED_TRACE(std::to_string(s.iMonths) + " month tables, kind " + std::to_string(k.nKind) + " value " +
                         std::to_string(k.nValue));
            auto p = pCalc(k.nKind, k.nValue);
            p->vCompute(f.lBegin, f.lEnd);
            EXPECT_EQ(p->m_iPath, s.iPath);
            const auto want = mRecompute(k.nKind, k.nValue);
            ASSERT_EQ(want.size(), 3u);
            EXPECT_EQ(p->m_mapResult.count("6488"), 0u);
            double dSelected = 0;
            for (const auto& [sStock, w] : want) {
                dSelected += w.dBuyStock + w.dSellStock;
                // A stock missing from the result is read as zeros, since SQL returns a row for
                // each market stock whether or not anything was selected.
                const T_HOTSum got = p->m_mapResult.count(sStock) ? p->m_mapResult.at(sStock) : T_HOTSum{};
                EXPECT_DOUBLE_EQ(got.dBuyStock, w.dBuyStock) << sStock;
                EXPECT_DOUBLE_EQ(got.dSellStock, w.dSellStock) << sStock;
                EXPECT_DOUBLE_EQ(got.dBuyMoney, w.dBuyMoney) << sStock;
                EXPECT_DOUBLE_EQ(got.dSellMoney, w.dSellMoney) << sStock;
            }
            // Guards against two empty results agreeing with each other. Only kind 2 with value 0
            // may select nothing.
            if (k.nValue != 0 || k.nKind == 1) EXPECT_GT(dSelected, 0) << "a case that selects";
        }
    }
}

TEST_F(BrkHotCalcTest, TheVolumeStoresFailuresAndTheProgressStep) {
    const std::string d = "2024-03-05";
    // 150 lots bought, but a volume table without rows, so the ratio has nothing to be measured
    // against.
    vStores({{d, "2330", "A", 150000, 0, 9, 0}}, {}, {});
    auto p = pCalc(0, 150);
    p->vCompute(lDay("2024-03-04"), lDay("2024-03-06"));
    // Three days are asked for and one box is expected; only the middle day has a trade.
    EXPECT_EQ(m_vBoxes, (std::vector<std::string>{"無當日收盤量資料,請洽客服!/2"}));
    EXPECT_TRUE(p->m_mapResult.empty()) << "no volume, nothing for kind 0";
    // Now the file itself is gone. The failed opening is reported first, and the missing volume of
    // the day still follows as a second box.
    std::filesystem::remove(N_Platform::sNativePath("HIS\\BROKER\\StkVol.DB"));
    m_vBoxes.clear();
    p = pCalc(0, 150);
    p->vCompute(lDay("2024-03-05"), lDay("2024-03-05"));
    EXPECT_EQ(m_vBoxes, (std::vector<std::string>{"股票收盤量無法開啟,請洽客服!/2", "無當日收盤量資料,請洽客服!/2"}));

    // The progress texts: due at once, then only after 110 ms of the tick;
    // each shown text polls one key.
    m_vShown.clear();
    m_iPolled = 0;
    // Two texts come at this one tick but only one poll is counted. The next text is due at 1000 +
    // 110 = 1110.
    m_clock.m_dwTick = 1000;
    p = pCalc(1, 0);
    p->vCompute(lDay("2024-03-05"), lDay("2024-03-05"));
    EXPECT_EQ(m_vShown, (std::vector<std::string>{"資料轉換中請稍後", "計算資料 2330 "}));
    EXPECT_EQ(m_iPolled, 1);
    EXPECT_EQ(p->m_dwNextProgress, 1110u);
    // The tick wrapped past the next due time: due again.
    m_clock.m_dwTick = 5;
    // The same calculator runs again with its due time set just below the 32-bit limit. A plain
    // comparison of 5 with that time would hold the text back.
    p->m_dwNextProgress = 0xFFFFFFF0u;
    p->vCompute(lDay("2024-03-05"), lDay("2024-03-05"));
    EXPECT_EQ(m_vShown.back(), "計算資料 2330 ");
    EXPECT_EQ(m_iPolled, 2);
    EXPECT_EQ(p->m_dwLastProgress, 5u);
}

TEST_F(BrkHotCalcTest, ThePerDayPathShowsItsReadingDays) {
    const T_HotFixture f = tHotFixture();
    vStores(f.vTop, f.vMii, f.vVol, 12);
    m_vShown.clear();
    auto p = pCalc(2, 1);
    p->vCompute(f.lBegin, f.lBegin + 1);
    // The next line reads index 1, so a shorter list has to end the test here. Index 0 is the
    // opening text.
    ASSERT_GE(m_vShown.size(), 2u);
    EXPECT_EQ(m_vShown[1], "資料讀取 2024-01-25 ");
    // Without TOP.DB the dealers alone count.
    std::filesystem::remove(N_Platform::sNativePath("HIS\\BROKER\\TOP.DB"));
    p = pCalc(1, 0);
    p->vCompute(f.lBegin, f.lBegin);
    // The month tables went with TOP.DB, yet the path stays 1 and the run is not abandoned.
    EXPECT_EQ(p->m_iPath, 1);
    // Each of the three market stocks has a dealer row with a nonzero net on the first day, and
    // 6488 stays out as before.
    EXPECT_EQ(p->m_mapResult.size(), 3u);
}

}  // namespace
