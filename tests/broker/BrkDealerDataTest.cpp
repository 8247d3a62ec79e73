// The dealer ranking's rows: the sums of MII.DB over the range for the
// market's stocks, lots as they are with the net rule below one lot, the
// cells cut toward zero with their colours, and the date range of MII.DB.
#include "BrokerFixture.h"

#include "broker/BrkDealerData.h"
#include "broker/BrkStkScreen.h"
#include "history/BrokerDateText.h"
#include "history/MiiSchema.h"
#include "platform/WinPath.h"
#include "shell/ScreenEntries.h"

#include <filesystem>

using namespace N_BRKDEALER;

namespace {

// Checks the dealer ranking from stored trades down to the text and colour of single cells. The
// fixture gives the data object a market of three stocks and a lookup for trade unit and float
// shares, then each test either adds share totals directly or writes a small MII.DB and lets the
// object read it. Results are read back from the records, or through the item objects that fill
// the cells. The date-range test replaces the dialog with a callback in the shared screen
// environment, which is reset before and after each test.
class BrkDealerDataTest : public C_BrokerTest {
protected:
    void SetUp() override {
        C_BrokerTest::SetUp();
        for (const char* psz : {"2330", "2603", "1101"}) {
            m_tStocks.vCodes.push_back(psz);
            m_tStocks.mNames[psz] = std::string("n") + psz;
        }
        m_data.m_pStocks = &m_tStocks;
        // Only 1101 and 2330 differ from the default facts. The cases with 2603 rely on the
        // default unit, where 2700 shares make 2.7 lots.
        m_data.m_fnFacts = [](const std::string& s) {
            T_BrkStockFacts f;
            if (s == "1101") f.lTradeUnit = 100;
            if (s == "2330") f.lFloatShares = 4000;
            return f;
        };
        N_BRKBRK::vResetBrkScreenEnv();
    }
    void TearDown() override {
        // The date-range test leaves a callback here that refers to its own local variables, so it
        // must be gone before another test can call it.
        N_BRKBRK::vResetBrkScreenEnv();
        C_BrokerTest::TearDown();
    }
    // Each row is day, code, shares bought and shares sold; the other columns are filled with 1.
    // DBInfo takes the newest day before the oldest. A failed ASSERT ends only this helper, and
    // the calling test runs on.
    void vMii(const std::vector<std::tuple<std::string, std::string, int, int>>& v, const char* pszMax = "2024-03-08",
              const char* pszMin = "2024-03-04") {
        const std::string s = N_Platform::sNativePath("HIS\\MII\\MII.DB");
        std::filesystem::create_directories(std::filesystem::path(s).parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(s.c_str(), &db), SQLITE_OK);
        std::string sql = std::string(N_MiiSchema::kCreateTable) + ";" + N_MiiSchema::kCreateInfo +
                          "; insert into DBInfo values(1,'" + pszMax + "','" + pszMin + "');";
        for (const auto& [d, c, b, se] : v)
            sql += "insert into MII values('" + d + "','" + c + "',1,1,1,1," + std::to_string(b) + "," +
                   std::to_string(se) + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // The colour starts at -1, so an item that sets none can be told from one that does. A missing
    // item gives "(no item)", which cannot pass for an empty cell.
    std::string sCell(const char* pszItem, const char* pszStock, int* pColor = nullptr) {
        for (auto* p : m_data.m_vItems)
            if (p->m_sName == pszItem) {
                N_GUI::N_Controls::T_CellInfo info;
                info.iTextColor = -1;
                p->vGetCellInfo(const_cast<char*>(pszStock), &info, false);
                if (pColor) *pColor = info.iTextColor;
                return info.strData;
            }
        return "(no item)";
    }
    // Declared before m_data, which points to it, so it is destroyed after it.
    T_BrkMarketStocks m_tStocks;
    C_BrkDEALERData m_data;
};

TEST_F(BrkDealerDataTest, LotsNetLotsAndTheirCells) {
    // Amounts go in as shares and come out as lots. 300 bought and 800 sold is -0.5 lots, less
    // than one lot, so the net becomes 0; 300 and 1800 is -1.5, which is kept and shown as -1.
    // Colour 12 marks a positive net, 11 a negative one and 15 none. The lock rate is a
    // percentage: 40 net lots against 4000 give 1.00.
    const struct {
        const char* pszWhat;
        const char* pszStock;
        double dBuy, dSell;
        double dNet;
        const char *pszBuy, *pszSell, *pszNet;
        int iNetColor;
        const char* pszLock;
    } kCases[] = {
        {"half a lot sold net is none", "2603", 300, 800, 0, "0", "0", "0", 15, "0.00"},
        {"one and a half sold net stays", "2603", 300, 1800, -1.5, "0", "1", "-1", 11, "0.00"},
        {"2.7 lots bought show 2", "2603", 2700, 0, 2.7, "2", "0", "2", 12, "0.00"},
        {"a unit of 100", "1101", 250, 0, 2.5, "2", "0", "2", 12, "0.00"},
        {"the lock rate against the float shares", "2330", 40000, 0, 40, "40", "0", "40", 12, "1.00"},
        {"nothing traded", "2330", 0, 0, 0, "0", "0", "0", 15, "0.00"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        // Several cases use 2603, so each starts without the record of the one before.
        m_data.m_mStocks.clear();
        m_data.vAddStock({c.dBuy, c.dSell, 0, 0}, c.pszStock);
        const T_BrkStkRecord* r = m_data.pRecord(c.pszStock);
        ASSERT_NE(r, nullptr);
        EXPECT_DOUBLE_EQ(r->dNetLots, c.dNet);
        int iColor = 0;
        EXPECT_EQ(sCell("買張", c.pszStock), c.pszBuy);
        EXPECT_EQ(sCell("賣張", c.pszStock), c.pszSell);
        EXPECT_EQ(sCell("差額", c.pszStock, &iColor), c.pszNet);
        EXPECT_EQ(iColor, c.iNetColor);
        EXPECT_EQ(sCell("鎖定率", c.pszStock), c.pszLock);
        for (const char* psz : {"買均", "賣均", "庫存成本", "庫存金額"}) EXPECT_EQ(sCell(psz, c.pszStock), "") << psz;
        EXPECT_EQ(sCell("幣別", c.pszStock), "TWD");
        EXPECT_EQ(sCell("買張", "9999"), "") << "a stock outside the map";
    }
}

TEST_F(BrkDealerDataTest, TheRangesSumsForTheMarketsStocksInNameTableOrder) {
    vMii({{"2024-03-04", "2330", 1000, 0},
          {"2024-03-05", "2330", 2500, 500},
          {"2024-03-06", "2330", 9000, 0},   // after the range
          {"2024-03-05", "6488", 90000, 0},  // another market
          {"2024-03-05", "1101", 0, 350}});
    // Both end days count: 2330 buys 1000 + 2500 shares, or 3.5 lots. 2603 has no trades but still
    // gets a row of zeros, and 1101 sells 350 shares in units of 100, or 3.5 lots.
    ASSERT_TRUE(m_data.bCompute("2024-03-04", "2024-03-05", 0));
    EXPECT_EQ(m_data.m_vRows, (std::vector<std::string>{"2330", "2603", "1101"}));
    EXPECT_DOUBLE_EQ(m_data.pRecord("2330")->dBuyLots, 3.5);
    EXPECT_DOUBLE_EQ(m_data.pRecord("2330")->dSellLots, 0.5);
    EXPECT_DOUBLE_EQ(m_data.pRecord("2603")->dNetLots, 0);
    EXPECT_DOUBLE_EQ(m_data.pRecord("1101")->dNetLots, -3.5);
    EXPECT_EQ(m_data.pRecord("6488"), nullptr);

    // Without the store the computation still succeeds: the rows stay, and the 3.5 lots from the
    // run before are replaced by 0.
    std::filesystem::remove(N_Platform::sNativePath("HIS\\MII\\MII.DB"));
    C_TraceCapture trace;
    ASSERT_TRUE(m_data.bCompute("2024-03-04", "2024-03-05", 0));
    EXPECT_TRUE(trace.bHasLineStarting("Open DEALER.DB Error"));
    EXPECT_EQ(m_data.m_vRows.size(), 3u);
    EXPECT_DOUBLE_EQ(m_data.pRecord("2330")->dBuyLots, 0);
}

TEST_F(BrkDealerDataTest, TheDateRangeIsTheWholeStoreSpan) {
    int32_t iAskedFirst = 0, iAskedLast = 0, iStartShown = 0, iEndShown = 0;
    bool bChoose = true;
    // The first two arguments are the limits offered, the last two the range shown, which the
    // callback may change.
    N_BRKBRK::rBrkScreenEnv().fnDateRange = [&](int32_t a, int32_t b, int32_t& s, int32_t& e) {
        iAskedFirst = a;
        iAskedLast = b;
        iStartShown = s;
        iEndShown = e;
        std::swap(s, e);   // the user picks them the wrong way round
        return bChoose;
    };
    T_Shuttle nav;
    EXPECT_FALSE(bAskDealerDateRange(nav)) << "no MII.DB";
    vMii({}, "2024-03-08", "2019-01-02");
    ASSERT_TRUE(bAskDealerDateRange(nav));
    const int32_t lFirst = static_cast<int32_t>(lDateTextToDay("2019-01-02"));
    const int32_t lLast = static_cast<int32_t>(lDateTextToDay("2024-03-08"));
    EXPECT_EQ(iAskedFirst, lFirst);
    EXPECT_EQ(iAskedLast, lLast);
    EXPECT_EQ(iStartShown, lFirst) << "no history-length limit";
    EXPECT_EQ(iEndShown, lLast);
    EXPECT_EQ(nav.aiSelect[0], lFirst) << "the two days are put in order";
    EXPECT_EQ(nav.aiSelect[1], lLast);
    bChoose = false;
    T_Shuttle nav2;
    EXPECT_FALSE(bAskDealerDateRange(nav2));
    // The callback would still refuse here, so success shows that its answer is not needed for a
    // range already set. The days 20 and 10 are put in order all the same.
    nav2.aiSelect[0] = 20;
    nav2.aiSelect[1] = 10;
    EXPECT_TRUE(bAskDealerDateRange(nav2)) << "a range already held is kept";
    EXPECT_EQ(nav2.aiSelect[0], 10);

    std::filesystem::remove(N_Platform::sNativePath("HIS\\MII\\MII.DB"));
    vMii({}, "2024-03", "2019-01-02");
    T_Shuttle nav3;
    EXPECT_FALSE(bAskDealerDateRange(nav3)) << "a short day text gives no range";
}

}  // namespace
