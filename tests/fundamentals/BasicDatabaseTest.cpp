// The fundamentals database object: a fresh data root gets HIS\BASIC and the
// whole schema, a second object changes nothing, the date mark only rises,
// an uncommitted transaction is rolled back by the close, a root where the
// folder cannot be made leaves the object closed, and the test quote
// server's pushed database carries the same schema with rows in every table.
#include "fundamentals/BasicSql.h"
#include "fundamentals/BrieflyResultSql.h"

#include "foundation/CppSQLite3Exception.h"
#include "fundamentals/BasicSchema.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class BasicDatabaseTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
    }
    void TearDown() override {
        vRemoveRoot();
    }
    std::string sFile() const { return m_sRoot + "/HIS/BASIC/BASIC.DB"; }

    // Plain SQLite on the file, apart from the object under test.
    std::vector<std::vector<std::string>> vRows(const std::string& sFile, const char* pszSql) const {
        std::vector<std::vector<std::string>> v;
        sqlite3* db = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_open_v2(sFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
        sqlite3_stmt* p = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, pszSql, -1, &p, nullptr)) << sqlite3_errmsg(db);
        while (p && sqlite3_step(p) == SQLITE_ROW) {
            std::vector<std::string> r;
            for (int i = 0; i < sqlite3_column_count(p); ++i) {
                const unsigned char* psz = sqlite3_column_text(p, i);
                r.emplace_back(psz ? reinterpret_cast<const char*>(psz) : "NULL");
            }
            v.push_back(r);
        }
        sqlite3_finalize(p);
        sqlite3_close(db);
        return v;
    }
    void vExec(const char* pszSql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(sFile().c_str(), &db));
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, pszSql, nullptr, nullptr, nullptr)) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    std::vector<std::vector<std::string>> vSchema(const std::string& sFile) const {
        return vRows(sFile, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
    }
};

TEST_F(BasicDatabaseTest, AFreshRootGetsEveryTableTwinTheIndexAndTheDateMark) {
    int iDay = -1;
    {
        C_BAS_SQL db;
        ASSERT_TRUE(db.bIsOpen());
        EXPECT_TRUE(db.bGetMaxDate(iDay));
        EXPECT_EQ(0, iDay);
    }
    ASSERT_TRUE(std::filesystem::is_regular_file(sFile()));
    const std::set<std::string> sExpected = {
        "CORBAS", "BBSCOR", "INCOME_STAT", "BLNC_SHEET", "FIN_ANALYSIS", "FIN_SOLD", "FIN_EARN", "FIC_DIV",
        "FIC_CASH", "FIC_MET", "BLNC_SHEET_IFRS", "CASH_FLOW_IFRS", "INCOME_STAT_IFRS", "INCOME_STAT_CSIN",
        "INCOME_STAT_CNSOD", "BLNC_SHEET_CNSOD", "CURRENCY_STAT", "FIN_ANALYSIS_CNSOD", "FIN_SOLD_CNSOD",
        "FIN_EARN_CNSOD", "INCOME_STAT_CNSOD_CNSOD", "BLNC_SHEET_CNSOD_CNSOD", "CURRENCY_STAT_CNSOD", "BAS_INFO"};
    std::set<std::string> sTables;
    for (const auto& r : vRows(sFile(), "SELECT name FROM sqlite_master WHERE type='table'")) sTables.insert(r[0]);
    EXPECT_EQ(sExpected, sTables);
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"INCOME_STAT_CSIN_ID", "INCOME_STAT_CSIN"}}),
              vRows(sFile(), "SELECT name, tbl_name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"));

    // Column texts byte for byte, as SQLite keeps them (IF NOT EXISTS dropped).
    struct T_Case {
        const char* pszTable;
        const char* pszSql;
    };
    const T_Case aCases[] = {
        {"FIN_EARN", "CREATE TABLE FIN_EARN(type SMALLINT, id char(6), ym INT,EARN_CT INT, EARN_ANNOUNCE INT, "
                     "ACC_EARN INT, ACC_EARN_FIS INT, PRIMARY KEY (id, ym))"},
        {"FIC_CASH", "CREATE TABLE FIC_CASH(type SMALLINT, id char(6), cash_date INT, div_year SMALLINT, "
                     "cash_div DOUBLE, PRIMARY KEY (id, cash_date))"},
        {"CASH_FLOW_IFRS", "CREATE TABLE CASH_FLOW_IFRS(type SMALLINT, id char(6), yqtr SMALLINT, "
                           "CASH_OPERATE_IFRS DOUBLE, CASH_INVEST_IFRS DOUBLE, CASH_FINANCE_IFRS DOUBLE, "
                           "EXCHANGE_RATE_IFRS DOUBLE, CURR_CASH_FLOW_IFRS DOUBLE, PRIMARY KEY (id, yqtr))"},
        {"BAS_INFO", "CREATE TABLE BAS_INFO(Version INT NOT NULL, MaxDate DATE NOT NULL,PRIMARY KEY (Version))"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszTable);
        const std::string sSql = std::string("SELECT sql FROM sqlite_master WHERE name='") + c.pszTable + "'";
        const auto v = vRows(sFile(), sSql.c_str());
        ASSERT_EQ(1u, v.size());
        EXPECT_EQ(c.pszSql, v[0][0]);
    }
    // The consolidated IFRS tables have their own layouts, not those of the
    // pre-IFRS tables whose twins bear their names; so do their own twins.
    struct T_Layout {
        const char* pszTable;
        size_t uColumns;
        const char* pszFourth;
    };
    for (const T_Layout& t : {T_Layout{"BLNC_SHEET_CNSOD", 20, "TOTAL_ASSETS_IFRS"},
                              T_Layout{"BLNC_SHEET_CNSOD_CNSOD", 20, "TOTAL_ASSETS_IFRS"},
                              T_Layout{"INCOME_STAT_CNSOD", 14, "OPR_REVENUE_IFRS"},
                              T_Layout{"BLNC_SHEET", 16, "CURR_ASSET"}, T_Layout{"FIN_ANALYSIS_CNSOD", 20, "NET_WTH_P_SHARE"},
                              T_Layout{"CURRENCY_STAT_CNSOD", 13, "RATE_M1A_DAYAVE"}}) {
        SCOPED_TRACE(t.pszTable);
        const auto v = vRows(sFile(), (std::string("PRAGMA table_info(") + t.pszTable + ")").c_str());
        ASSERT_EQ(t.uColumns, v.size());
        EXPECT_EQ(t.pszFourth, v[t.pszFourth[0] == 'R' ? 2 : 3][1]);
    }

    // A second object over the same file changes nothing.
    const auto vBefore = vSchema(sFile());
    {
        C_BAS_SQL again;
        ASSERT_TRUE(again.bIsOpen());
    }
    EXPECT_EQ(vBefore, vSchema(sFile()));
    // The download's reader of the mark.
    iDay = -1;
    EXPECT_TRUE(bGetBasMaxDate(&iDay));
    EXPECT_EQ(0, iDay);
}

TEST_F(BasicDatabaseTest, TheDateMarkOnlyRises) {
    { C_BAS_SQL db; }
    vExec("INSERT INTO BAS_INFO VALUES (1, 19800)");
    struct T_Case {
        int iDay;
        const char* pszLeft;
    };
    for (const T_Case& c : {T_Case{19799, "1 19800"}, T_Case{19800, "1 19800"}, T_Case{19801, "1 19801"},
                            T_Case{-5, "1 19801"}}) {
        SCOPED_TRACE(c.iDay);
        {
            C_BAS_SQL db;
            EXPECT_TRUE(db.bUpdateMaxDate(c.iDay));
        }
        const auto v = vRows(sFile(), "SELECT Version, MaxDate FROM BAS_INFO");
        ASSERT_EQ(1u, v.size());
        EXPECT_EQ(c.pszLeft, v[0][0] + " " + v[0][1]);
    }
    int iDay = 0;
    EXPECT_TRUE(bGetBasMaxDate(&iDay));
    EXPECT_EQ(19801, iDay);
}

TEST_F(BasicDatabaseTest, AnUncommittedTransactionEndsWithTheObject) {
    {
        C_BAS_SQL db;
        EXPECT_TRUE(db.bBeginTransaction());
        EXPECT_TRUE(db.bUpdateMaxDate(20000));
        EXPECT_TRUE(db.bCommitTransaction());
    }
    {
        C_BAS_SQL db;
        EXPECT_TRUE(db.bBeginTransaction());
        EXPECT_TRUE(db.bUpdateMaxDate(20005));
        int iDay = 0;
        EXPECT_TRUE(db.bGetMaxDate(iDay));
        EXPECT_EQ(20005, iDay) << "inside the transaction";
    }
    int iDay = 0;
    EXPECT_TRUE(bGetBasMaxDate(&iDay));
    EXPECT_EQ(20000, iDay) << "rolled back by the close";
    EXPECT_FALSE(std::filesystem::exists(sFile() + "-journal"));
}

TEST_F(BasicDatabaseTest, AFolderThatCannotBeMadeLeavesTheObjectClosed) {
    // HIS is a file: HIS\BASIC cannot be made.
    std::ofstream(m_sRoot + "/HIS") << "x";
    C_BAS_SQL db;
    EXPECT_FALSE(db.bIsOpen());
    EXPECT_FALSE(db.bBeginTransaction());
    EXPECT_FALSE(db.bCommitTransaction());
    EXPECT_FALSE(db.bUpdateMaxDate(19000));
    int iDay = 7;
    EXPECT_FALSE(db.bGetMaxDate(iDay));
    EXPECT_EQ(0, iDay);
    iDay = 7;
    EXPECT_TRUE(bGetBasMaxDate(&iDay));
    EXPECT_EQ(0, iDay);
    std::map<std::string, std::vector<N_Quote::T_ExpertMonthRow>> m;
    EXPECT_EQ(0, db.iGetFinSold(m));
}

TEST_F(BasicDatabaseTest, AFileThatIsNoDatabaseLeavesTheConstructorAsAnException) {
    std::filesystem::create_directories(m_sRoot + "/HIS/BASIC");
    std::ofstream(sFile(), std::ios::binary) << std::string(4096, '\x5a');
    EXPECT_THROW({ C_BAS_SQL db; }, CppSQLite3Exception);
    int iDay = 7;
    EXPECT_TRUE(bGetBasMaxDate(&iDay));
    EXPECT_EQ(0, iDay);
    // The read-only form answers closed or reads nothing; it never throws.
    const std::unique_ptr<C_BAS_SQL> p = C_BAS_SQL::pOpenExisting();
    std::map<std::string, std::vector<N_Quote::T_ExpertMonthRow>> m;
    EXPECT_EQ(0, p->iGetFinSold(m));
}

TEST_F(BasicDatabaseTest, TheTestServersDatabaseHasTheSchemaAndRowsInEveryTable) {
    { C_BAS_SQL db; }
    {   // The summary tables too, as the program's rebuild makes them.
        C_BRIEFLY_RESULT_SQL t;
        ASSERT_TRUE(t.bOpen());
    }
    const std::string sMade = m_sRoot + "/made.db";
    std::filesystem::rename(sFile(), sMade);
    N_QuoteServer::C_MarketData market(7);
    market.vSetTradeDate(2026, 3, 16);
    const std::vector<uint8_t> v = market.vFundamentalsDatabase();
    ASSERT_FALSE(v.empty());
    std::ofstream(sFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    EXPECT_EQ(vSchema(sMade), vSchema(sFile()));

    // Every table keyed by stock has each of the six stocks and the two
    // emerging stocks; the money supply has months and a whole year.
    const std::set<std::string> sStocks = {"1101", "2317", "2330", "2603", "5347", "6488", "7402", "7556"};
    std::vector<std::string> vTables;
    for (const N_BasicSchema::T_BasTable& t : N_BasicSchema::kTables) vTables.emplace_back(t.pszName);
    for (const char* psz : {"FIN_ANALYSIS_CNSOD", "FIN_SOLD_CNSOD", "FIN_EARN_CNSOD"}) vTables.emplace_back(psz);
    for (const std::string& s : vTables) {
        if (s == "CURRENCY_STAT") continue;
        SCOPED_TRACE(s);
        std::set<std::string> sIds;
        for (const auto& r : vRows(sFile(), ("SELECT DISTINCT id FROM " + s).c_str())) sIds.insert(r[0]);
        if (s == "FIC_DIV") EXPECT_EQ(sStocks.size() - 1, sIds.size()) << "one stock pays cash only";
        else EXPECT_EQ(sStocks, sIds);
    }
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"2", "", ""}}),
              vRows(sFile(), "SELECT type, tsecode, otccode FROM CORBAS WHERE id = '7402'"))
        << "an emerging stock: market type 2, neither a listed nor an OTC code";
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"13", "1"}}),
              vRows(sFile(), "SELECT count(*), sum(yearall % 100 = 0) FROM CURRENCY_STAT"));
    // The last year's figure is its months' average: between the first and
    // the last of its months the table holds (2025-03 and 2025-12), below
    // every month of this year.
    for (const char* pszColumn : {"M1A_DAYAVE", "M1B_DAYAVE", "M2_DAYAVE", "M1A_MONTH", "M1B_MONTH", "M2_MONTH"}) {
        SCOPED_TRACE(pszColumn);
        const std::string sOf = std::string("SELECT ") + pszColumn + " FROM CURRENCY_STAT WHERE yearall = ";
        const double dYear = std::stod(vRows(sFile(), (sOf + "202500").c_str()).at(0).at(0));
        EXPECT_GT(dYear, std::stod(vRows(sFile(), (sOf + "202503").c_str()).at(0).at(0)));
        EXPECT_LT(dYear, std::stod(vRows(sFile(), (sOf + "202512").c_str()).at(0).at(0)));
    }
    // What the home pages show of 2330: its stock dividend of one year in
    // two records, a regular meeting (kind 0) and 24 months of revenue.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"2"}}),
              vRows(sFile(), "SELECT count(*) FROM FIC_DIV WHERE id='2330' GROUP BY div_year"));
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"0.0"}}),
              vRows(sFile(), "SELECT meet_desti FROM FIC_MET WHERE id='2330'"));
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"24"}}),
              vRows(sFile(), "SELECT count(*) FROM FIN_SOLD_CNSOD WHERE id='2330'"));
    // Its operating cash flow accumulates within each year.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"0"}}),
              vRows(sFile(), "SELECT count(*) FROM CASH_FLOW_IFRS a JOIN CASH_FLOW_IFRS b ON b.id = a.id AND "
                             "b.yqtr = a.yqtr + 1 WHERE a.id = '2330' AND b.CASH_OPERATE_IFRS <= a.CASH_OPERATE_IFRS"));
    // The revenue's accumulated columns restart in January.
    const auto vSold = vRows(sFile(), "SELECT ym, SALES, ACC_SALES FROM FIN_SOLD WHERE id='2330' AND ym % 100 = 1");
    ASSERT_FALSE(vSold.empty());
    for (const auto& r : vSold) EXPECT_EQ(r[1], r[2]) << r[0];
    // The date mark: the day before the trade date 2026-03-16.
    int iDay = 0;
    EXPECT_TRUE(bGetBasMaxDate(&iDay));
    EXPECT_EQ(20527, iDay);
    // The share capital in NTD: 1101's 2,625,000 lots.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"26250000000.0"}}),
              vRows(sFile(), "SELECT max(CAPITAL_STOCK_IFRS) FROM BLNC_SHEET_IFRS WHERE id='1101'"));
}

}  // namespace
