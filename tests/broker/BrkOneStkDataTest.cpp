// The one-stock broker rows: the sums of TOP.DB's rows of the stock per
// broker, the dealers' line from MII.DB, the group lines derived from their
// members' sums, the derivation's edge cases, the cells and the subtotals.
#include "BrokerFixture.h"

#include "broker/BrkOneStkData.h"
#include "broker/BrokerNameMap.h"
#include "broker/BrokerSchema.h"
#include "history/MiiSchema.h"
#include "platform/WinPath.h"

#include <filesystem>
#include <set>

using namespace N_BRKONESTK;

namespace {

// Exercises C_BRKData against small SQLite stores that each test writes for itself. vTop and vMii
// create TOP.DB and MII.DB, bCompute then reads both for stock 2330 over March 2024, and the tests
// look at the share and money sums, the records derived from them, the row order and the cell
// texts. Trade unit, float shares and group members come from fixture fields through callbacks, so
// a test has to fill those fields before it computes. The derivation test skips the stores and
// calls vDeriveRecord directly.
struct T_TopRow {
    const char* pszDate;
    const char* pszStock;
    const char* pszBroker;
    double dBuy, dSell, dBuyMoney, dSellMoney;
};

class BrkOneStkDataTest : public C_BrokerTest {
protected:
    // The callbacks capture the fixture and read its fields at the time of the call, so a test may
    // still change m_lUnit, m_lFloat or m_mGroups after SetUp. The facts are the same for whatever
    // stock is asked.
    void SetUp() override {
        C_BrokerTest::SetUp();
        m_data.m_tProgress.fnShow = [this](const std::string& s) { m_vShown.push_back(s); };
        m_data.m_tProgress.fnPoll = [] { return 0; };
        m_data.m_fnFacts = [this](const std::string&) {
            T_BrkStockFacts f;
            f.lTradeUnit = m_lUnit;
            f.lFloatShares = m_lFloat;
            return f;
        };
        // Members are appended to the caller's vector, and the answer is true even for a group
        // without an entry. An undefined group therefore shows up only as a vector that gained
        // nothing, and m_setAsked still records that it was asked for.
        m_data.m_fnGroup = [this](std::vector<std::string>& v, int iCode) {
            m_setAsked.insert(iCode);
            const auto it = m_mGroups.find(iCode);
            if (it != m_mGroups.end()) v.insert(v.end(), it->second.begin(), it->second.end());
            return true;
        };
    }
    // sqlite3_open creates a missing file but not a missing folder, hence create_directories
    // first. A failed ASSERT leaves only this helper; the calling test is marked as failed but
    // runs on.
    static void vDb(const char* pszPath, const std::string& sql) {
        const std::string s = N_Platform::sNativePath(pszPath);
        std::filesystem::create_directories(std::filesystem::path(s).parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(s.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    // The schema text is joined directly to the inserts, so kCreateTop has to end its own
    // statement. vMii adds the semicolon itself. An empty list gives a store with the table and no
    // rows.
    static void vTop(const std::vector<T_TopRow>& v) {
        std::string sql = std::string(N_BrokerSchema::kCreateTop);
        for (const T_TopRow& r : v) {
            // Values print without decimals and at full length: 1e60 takes 61 digits, which makes
            // a row of about 120 characters. A row past 255 characters would be cut and spoil the
            // SQL, so mind the size when adding rows with several huge values.
            char sz[256];
            std::snprintf(sz, sizeof sz, "insert into Top values('%s','%s','%s',%.0f,%.0f,%.0f,%.0f);", r.pszDate,
                          r.pszStock, r.pszBroker, r.dBuy, r.dSell, r.dBuyMoney, r.dSellMoney);
            sql += sz;
        }
        vDb("HIS\\BROKER\\TOP.DB", sql);
    }
    // (date, stock, dealer bought, dealer sold)
    static void vMii(const std::vector<std::tuple<std::string, std::string, int, int>>& v) {
        std::string sql = std::string(N_MiiSchema::kCreateTable) + ";";
        for (const auto& [d, c, b, s] : v)
            sql += "insert into MII values('" + d + "','" + c + "',1,1,1,1," + std::to_string(b) + "," +
                   std::to_string(s) + ");";
        vDb("HIS\\MII\\MII.DB", sql);
    }
    // The row pointer handed to a cell is the broker code text itself. The preset text and the
    // colour -1 make a cell that writes nothing fail visibly, and "(no item)" tells a missing
    // column from a wrong value.
    std::string sCell(const char* pszItem, const char* pszRow, int* pColor = nullptr) {
        for (auto* p : m_data.m_vItems)
            if (p->m_sName == pszItem) {
                N_GUI::N_Controls::T_CellInfo info;
                info.strData = "(untouched)";
                info.iTextColor = -1;
                p->vGetCellInfo(const_cast<char*>(pszRow), &info, false);
                if (pColor) *pColor = info.iTextColor;
                return info.strData;
            }
        return "(no item)";
    }
    // The range is fixed, so rows meant to count need dates from 2024-03-01 to 2024-03-31. A test
    // selects by the dates it writes, not by changing this call.
    bool bCompute() { return m_data.bCompute("2330", "2024-03-01", "2024-03-31"); }

    C_BRKData m_data;
    // Shares per lot: 5000 shares are 5 lots.
    int32_t m_lUnit = 1000;
    // With no float shares the lock rate stays 0, so tests that leave this alone need not expect
    // one.
    int32_t m_lFloat = 0;
    std::map<int, std::vector<std::string>> m_mGroups;
    std::set<int> m_setAsked;
    std::vector<std::string> m_vShown;
};

TEST_F(BrkOneStkDataTest, BrokersAreSummedOverTheRangeForTheStockOnly) {
    vTop({{"2024-02-29", "2330", "1020", 9000, 0, 900000, 0},   // before the range
          {"2024-03-04", "2330", "1020", 3000, 1000, 300000, 110000},
          {"2024-03-05", "2330", "1020", 2000, 0, 220000, 0},
          {"2024-03-05", "2603", "1020", 7000, 0, 700000, 0},   // another stock
          {"2024-03-05", "2330", "9A00", 0, 4000, 0, 420000}});
    vMii({{"2024-03-05", "2330", 5000, 2000}});
    ASSERT_TRUE(bCompute());
    EXPECT_EQ(m_vShown.front(), "讀檔中請稍候...");
    const T_BrkStkTotals& t = m_data.m_mSums.at("1020");
    EXPECT_DOUBLE_EQ(t.dBuyShares, 5000);
    EXPECT_DOUBLE_EQ(t.dSellShares, 1000);
    EXPECT_DOUBLE_EQ(t.dBuyMoney, 520000);
    EXPECT_DOUBLE_EQ(t.dSellMoney, 110000);
    // Worked through: 520000 / 5000 bought gives 104, 110000 / 1000 sold gives 110, the net money
    // of 410000 is held in thousands as 410, and the cost is 410000 over the 4000 net shares,
    // 102.5.
    const T_BrkStkRecord& r = m_data.m_mBrokers.at("1020");
    EXPECT_DOUBLE_EQ(r.dBuyLots, 5);
    EXPECT_DOUBLE_EQ(r.dSellLots, 1);
    EXPECT_DOUBLE_EQ(r.dNetLots, 4);
    EXPECT_DOUBLE_EQ(r.dBuyAverage, 104);
    EXPECT_DOUBLE_EQ(r.dSellAverage, 110);
    EXPECT_DOUBLE_EQ(r.dNetMoney, 410);
    EXPECT_DOUBLE_EQ(r.dCost, 102.5);
    EXPECT_DOUBLE_EQ(m_data.m_mBrokers.at("9A00").dNetLots, -4);
    // The dealers' line: lots and net, no money.
    const T_BrkStkRecord& d = m_data.m_mBrokers.at("999");
    EXPECT_DOUBLE_EQ(d.dBuyLots, 5);
    EXPECT_DOUBLE_EQ(d.dSellLots, 2);
    EXPECT_DOUBLE_EQ(d.dNetLots, 3);
    EXPECT_EQ(d.dBuyAverage, 0);
    EXPECT_EQ(d.dSellAverage, 0);
    EXPECT_EQ(d.dNetMoney, 0);
    EXPECT_EQ(d.dCost, 0);
}

// A MII.DB that opens is enough for a successful computation, even with no row of the stock. The
// dealers' line then exists with zero lots.
TEST_F(BrkOneStkDataTest, WithoutTopRowsTheDealerLineAndTheFilledGroupsMakeTheRows) {
    vTop({{"2024-03-05", "2603", "1020", 1000, 0, 10000, 0}});
    vMii({});   // opens, no rows of the stock: the dealers' sums are empty
    m_mGroups[991] = {"1020"};
    ASSERT_TRUE(bCompute());
    EXPECT_EQ(m_data.m_mSums.size(), 1u);
    ASSERT_TRUE(m_data.m_mSums.count("999"));
    EXPECT_EQ(m_data.m_mBrokers.at("999").dBuyLots, 0);
    // The member 1020 traded only stock 2603, so the group has nothing to add up. Its line appears
    // because the group has a member, not because that member traded.
    ASSERT_TRUE(m_data.m_mBrokers.count("991"));
    EXPECT_EQ(m_data.m_mBrokers.at("991").dNetLots, 0);
    EXPECT_EQ(m_data.m_mBrokers.size(), 2u) << "an empty group adds no line";
    ASSERT_TRUE(m_data.bSortBy("差額"));
    EXPECT_EQ(m_data.m_vRows.size(), 2u);
}

TEST_F(BrkOneStkDataTest, NeitherStoreEndsTheComputationEmpty) {
    EXPECT_FALSE(bCompute());
    EXPECT_TRUE(bTraced("Open DEALER.DB Error"));
    EXPECT_TRUE(m_data.m_mBrokers.empty());
    EXPECT_TRUE(m_data.m_vRows.empty());
    // A store of no rows of the stock and no MII.DB is no data either.
    vTop({{"2024-03-05", "2603", "1020", 1000, 0, 10000, 0}});
    // TOP.DB now opens, but its single row is for 2603. For this store it is matching rows that
    // count, whereas for MII.DB opening it is enough, as the test above shows.
    EXPECT_FALSE(bCompute());
}

TEST_F(BrkOneStkDataTest, GroupLinesAreDerivedFromTheirMembersSums) {
    vTop({{"2024-03-05", "2330", "1020", 2000, 0, 200000, 0},
          {"2024-03-05", "2330", "1030", 3000, 1000, 300000, 120000}});
    vMii({{"2024-03-05", "2330", 8000, 0}});
    m_mGroups[990] = {"1020", "1030", "7777"};   // 7777 never traded the stock
    ASSERT_TRUE(bCompute());
    const T_BrkStkRecord& g = m_data.m_mBrokers.at("990");
    EXPECT_DOUBLE_EQ(g.dBuyLots, 5);
    EXPECT_DOUBLE_EQ(g.dSellLots, 1);
    EXPECT_DOUBLE_EQ(g.dBuyAverage, 100) << "an average of the members' trades, not a sum of averages";
    EXPECT_DOUBLE_EQ(g.dSellAverage, 120);
    // 380000 over 4000 net shares is 95. The member without trades adds nothing and does not stop
    // the line from being made.
    EXPECT_DOUBLE_EQ(g.dCost, (500000.0 - 120000) / 4000);
    // Each of the ten codes is asked for, including the nine that have no members here. 999 is
    // among them although it also names the dealers' line.
    EXPECT_EQ(m_setAsked, (std::set<int>{990, 991, 992, 993, 994, 995, 996, 997, 998, 999}));
    EXPECT_DOUBLE_EQ(m_data.m_mBrokers.at("999").dBuyLots, 8) << "an empty tenth group keeps the dealer line";
    EXPECT_FALSE(m_data.m_mSums.count("990")) << "a group line adds to no subtotal";
}

// Code 999 serves two sources. Members of group 999 win over the dealers' figures from MII.DB; the
// 8000 dealer shares would otherwise show as 8 lots.
TEST_F(BrkOneStkDataTest, TheTenthGroupWithMembersReplacesTheDealerLine) {
    vTop({{"2024-03-05", "2330", "1020", 2000, 0, 200000, 0},
          {"2024-03-05", "2330", "1030", 3000, 1000, 300000, 120000}});
    vMii({{"2024-03-05", "2330", 8000, 0}});
    m_mGroups[999] = {"1030", "7777"};
    ASSERT_TRUE(bCompute());
    const T_BrkStkRecord& g = m_data.m_mBrokers.at("999");
    EXPECT_DOUBLE_EQ(g.dBuyLots, 3) << "the group's members, not the dealers' 8";
    EXPECT_DOUBLE_EQ(g.dSellLots, 1);
    EXPECT_DOUBLE_EQ(g.dBuyAverage, 100);
    EXPECT_DOUBLE_EQ(g.dSellAverage, 120);
    EXPECT_EQ(m_data.m_mBrokers.count("990"), 0u);
}

TEST_F(BrkOneStkDataTest, DerivationCases) {
    struct T_Case {
        const char* pszWhat;
        // a to d are bought shares, sold shares, buy money and sell money, in the order
        // vDeriveRecord takes them; u is the trade unit and F the float.
        double a, b, c, d;
        int32_t u, F;
        double dBuyLots, dSellLots, dBuyAvg, dSellAvg, dMoney, dCost, dLock;
    };
    // Averages and cost use the uncut shares: 250000 / 2500 is 100 although only 2 lots show, and
    // the cost is 118000 / 1300, about 90.77. A side with no whole lot gets average 0. Net money
    // is cut to thousands whatever the unit, so 35000 gives 35 at unit 100 too. Three net lots
    // over a float of 600 give a lock rate of 0.5, a percentage.
    const T_Case kCases[] = {
        {"below one unit bought", 999, 0, 99900, 0, 1000, 0, 0, 0, 0, 0, 99, 0, 0},
        {"partial lots cut", 2500, 1200, 250000, 132000, 1000, 0, 2, 1, 100, 110, 118, 1000.0 * 118000 / 1300000, 0},
        {"net money below a thousand: the buy average", 1000, 1000, 100000, 99500, 1000, 0, 1, 1, 100, 99.5, 0, 100,
         0},
        {"net lots 0 with money: the mean", 1000, 1000, 100000, 110000, 1000, 0, 1, 1, 100, 110, -10, 105, 0},
        {"a negative cost stays", 2000, 1000, 100000, 150000, 1000, 0, 2, 1, 50, 150, -50, -50, 0},
        {"lock rate over the float", 3000, 0, 300000, 0, 1000, 600, 3, 0, 100, 0, 300, 100, 0.5},
        {"unit 100", 350, 0, 35000, 0, 100, 0, 3, 0, 100, 0, 35, 100, 0},
    };
    for (const T_Case& c : kCases) {
        // vDeriveRecord takes the unit and the float from the data object, not as arguments. They
        // have to be set before each call, or a case would be computed with the values of the one
        // before.
        m_data.m_lTradeUnit = c.u;
        m_data.m_lFloatShares = c.F;
        T_BrkStkRecord r;
        m_data.vDeriveRecord(r, c.a, c.b, c.c, c.d);
        EXPECT_DOUBLE_EQ(r.dBuyLots, c.dBuyLots) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dSellLots, c.dSellLots) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dNetLots, c.dBuyLots - c.dSellLots) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dBuyAverage, c.dBuyAvg) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dSellAverage, c.dSellAvg) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dNetMoney, c.dMoney) << c.pszWhat;
        // The cost of the second case is a repeating fraction and may round differently by the
        // order of the operations, so it is compared within a tolerance.
        EXPECT_NEAR(r.dCost, c.dCost, 1e-9) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dLockRate, c.dLock) << c.pszWhat;
        // Capital, unit and currency are no result of the derivation; a fresh record comes out of
        // it with zeros and an empty text.
        EXPECT_EQ(r.dCapital, 0) << c.pszWhat;
        EXPECT_EQ(r.lTradeUnit, 0) << c.pszWhat;
        EXPECT_EQ(r.sCurrency, "") << c.pszWhat;
    }
}

TEST_F(BrkOneStkDataTest, CellsTextsAndColours) {
    vTop({{"2024-03-05", "2330", "1020", 1000, 0, 123450, 0},
          {"2024-03-05", "2330", "9A00", 0, 1000, 0, 100000},
          {"2024-03-05", "2330", "1030", 500, 500, 50000, 50000}});
    vMii({{"2024-03-05", "2330", 2000, 0}});
    C_BrokerNameMap names;
    names.vLoad(true);   // no INFO.DB: the pseudo-brokers only
    // The data object is given the address of the local map, so the map has to outlive the cells
    // and sorts below.
    m_data.m_pBrokers = &names;
    ASSERT_TRUE(bCompute());
    struct T_Case {
        const char* pszItem;
        const char* pszRow;
        const char* pszText;
        int iColor;
    };
    // The number in front of a name is this index plus one, not the place of the row asked for.
    // Both name cells below therefore begin with 1.
    m_data.m_iCurrentRow = 0;
    // Only the net column is coloured by sign: 12 above zero, 11 below, 15 at zero. Names take 14
    // and the other figures 15. Broker 1030 traded 500 shares each way at 100, yet its average
    // shows 0 because there is no whole lot.
    const T_Case kCases[] = {
        {"差額", "1020", "1", 12},
        {"差額", "9A00", "-1", 11},
        {"差額", "1030", "0", 15},
        {"買張", "1020", "1", 15},
        {"買均", "1030", "0", 15},          // half a lot: no average
        {"庫存金額", "1020", "123", 15},
        {"鎖定率", "1020", "0.00", 15},     // no float shares
        {"買均", "999", "0", 15},           // the dealers carry no money
        {"庫存成本", "999", "0", 15},
        {"買張", "999", "2", 15},
        {"賣張", "5555", "0", 15},          // not in the broker map
        {"名稱", "9A00", "  1 9A00", 14},   // not in the broker list: its id
        {"名稱", "999", "  1 自營商", 14},
    };
    for (const T_Case& c : kCases) {
        int iColor = -1;
        EXPECT_EQ(sCell(c.pszItem, c.pszRow, &iColor), c.pszText) << c.pszItem << " " << c.pszRow;
        EXPECT_EQ(iColor, c.iColor) << c.pszItem << " " << c.pszRow;
    }
    // The rows before the first sort: the broker list in id order.
    EXPECT_EQ(m_data.m_vRows.front(), "990");
    EXPECT_EQ(m_data.m_vRows.back(), "999");
    ASSERT_TRUE(m_data.bSortBy("差額"));
    // Net lots sort downwards: 999 with 2, 1020 with 1, 1030 with 0, 9A00 with -1.
    EXPECT_EQ(m_data.m_vRows.front(), "999");
    EXPECT_EQ(m_data.m_vRows.back(), "9A00");
    // An unknown column sorts every row by 0 and says so.
    EXPECT_TRUE(m_data.bSortBy("股本"));
    EXPECT_TRUE(bTraced("Error"));
}

// A damaged store's sums past any lot count a cell holds show "過大" in the
// sign's colour, where the cast to a whole number was undefined.
TEST_F(BrkOneStkDataTest, LotsPastACellShowTooLarge) {
    // At 1000 shares a lot this makes 1e57 lots, far beyond the 9.2e18 or so that a 64-bit integer
    // holds. One broker only buys and the other only sells, which gives one oversized net of each
    // sign.
    vTop({{"2024-03-05", "2330", "1040", 1e60, 0, 0, 0}, {"2024-03-05", "2330", "1050", 0, 1e60, 0, 0}});
    vMii({});
    ASSERT_TRUE(bCompute());
    const struct {
        const char* pszItem;
        const char* pszRow;
        const char* pszText;
        int iColor;
    } kCases[] = {
        {"買張", "1040", "過大", 15},
        {"差額", "1040", "過大", 12},
        {"賣張", "1050", "過大", 15},
        {"差額", "1050", "過大", 11},
        {"買張", "1050", "0", 15},
    };
    for (const auto& c : kCases) {
        int iColor = -1;
        EXPECT_EQ(sCell(c.pszItem, c.pszRow, &iColor), c.pszText) << c.pszItem << " " << c.pszRow;
        EXPECT_EQ(iColor, c.iColor) << c.pszItem << " " << c.pszRow;
    }
}

// Mode 0 takes the first nValue rows in the current order, whatever the column. Mode 1 takes the
// brokers whose lots in the named column are strictly above nValue: 1050 with 2 bought lots is
// left out at 2. The sort has to come first, since mode 0 depends on it.
TEST_F(BrkOneStkDataTest, SubtotalsAddTheChosenBrokersSums) {
    vTop({{"2024-03-05", "2330", "1020", 5000, 1000, 500000, 100000},
          {"2024-03-05", "2330", "1030", 3000, 0, 330000, 0},
          {"2024-03-05", "2330", "1040", 0, 2000, 0, 240000},
          {"2024-03-05", "2330", "1050", 2000, 0, 200000, 0}});
    vMii({{"2024-03-05", "2330", 4000, 1000}});
    m_mGroups[990] = {"1020", "1030"};
    ASSERT_TRUE(bCompute());
    ASSERT_TRUE(m_data.bSortBy("差額"));
    // 990 (+7), 1020 (+4), 999 and 1030 (+3), 1050 (+2), 1040 (-2)
    ASSERT_EQ(m_data.m_vRows.front(), "990");
    struct T_Case {
        const char* pszWhat;
        int16_t nMode, nValue;
        const char* pszColumn;
        bool bOk;
        double dBuy, dSell, dBuyMoney, dSellMoney;
    };
    const T_Case kCases[] = {
        // the group row adds nothing; 1020, then 999 and 1030 (tied)
        {"first 4", 0, 4, "名稱", true, 5000 + 4000 + 3000, 1000 + 1000, 500000 + 330000, 100000},
        {"first N beyond the rows", 0, 50, "鎖定率", true, 14000, 4000, 1030000, 340000},
        {"first 0", 0, 0, "差額", true, 0, 0, 0, 0},
        {"bought over 2 lots", 1, 2, "買張", true, 5000 + 3000 + 4000, 1000 + 1000, 830000, 100000},
        {"sold over 1 lot", 1, 1, "賣張", true, 0, 2000, 0, 240000},
        {"net over 2 lots, 2 not taken", 1, 2, "差額", true, 5000 + 3000 + 4000, 2000, 830000, 100000},
        {"net over 3 lots", 1, 3, "差額", true, 5000, 1000, 500000, 100000},
        {"an average column shows nothing", 1, 2, "買均", false, 0, 0, 0, 0},
        {"the name column shows nothing", 1, 2, "名稱", false, 0, 0, 0, 0},
    };
    for (const T_Case& c : kCases) {
        T_SubtotalChoice t;
        t.nMode = c.nMode;
        t.nValue = c.nValue;
        T_BrkStkRecord r, e;
        // A mark that no real sum yields. The "first 0" case expects 0 lots and would fail if the
        // record were left untouched.
        r.dBuyLots = -1;
        EXPECT_EQ(m_data.bComputeSubtotal(r, t, c.pszColumn), c.bOk) << c.pszWhat;
        if (!c.bOk) continue;
        // The expected record goes through the same derivation from hand-added sums, so this test
        // checks which brokers are added up. The arithmetic itself is checked by DerivationCases.
        m_data.vDeriveRecord(e, c.dBuy, c.dSell, c.dBuyMoney, c.dSellMoney);
        EXPECT_DOUBLE_EQ(r.dBuyLots, e.dBuyLots) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dSellLots, e.dSellLots) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dNetLots, e.dNetLots) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dBuyAverage, e.dBuyAverage) << c.pszWhat;
        EXPECT_DOUBLE_EQ(r.dNetMoney, e.dNetMoney) << c.pszWhat;
    }
}

}  // namespace
