// The summary tables of BASIC.DB over a temporary data root with the test
// quote server's stock name table (1101, 2317, 2330, 2603 listed; 5347,
// 6488 OTC): their creation, which stocks get a row, the rows the rebuild
// computes from small bound fixtures and from the server's own database
// (checked against plain SQL over the base rows), the readers, and what a
// database error or a refused DELETE leaves behind.
#include "fundamentals/BrieflyResultSql.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/CppSQLite3Table.h"
#include "fundamentals/BasicSql.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/Clock.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// In code order, so the list can be compared with rows sorted by basID and with the stock order of
// a reader's table.
const std::vector<std::string> kSixStocks = {"1101", "2317", "2330", "2603", "5347", "6488"};
// The summary tables with one row per stock, each of which a full rebuild has to fill.
const char* const kRowTables[] = {"DIVCASH",        "SOLDEARN",  "SOLDEARN_CNSOD", "INCOMEAB",
                                  "INCOMEAB_CNSOD", "FINANCE",   "FINANCE_CNSOD",  "FINHEALTH"};

std::vector<std::string>& vSummaryTraces() {
    // A function-local static, because the trace tap is a plain function and has no test object to
    // reach the list through.
    static std::vector<std::string> v;
    return v;
}
std::mutex& rSummaryTraceLock() {
    // Guards the list above: the tap, the clearing in SetUp and the search in bTraced each take it
    // before they touch the list.
    static std::mutex m;
    return m;
}
void vSummaryTap(void*, const N_Platform::T_TraceMessage& msg) {
    std::string s = msg.sData;
    // The message data can carry its closing NUL as a character; left in, it would make each
    // comparison with a literal fail.
    if (!s.empty() && s.back() == '\0') s.pop_back();
    std::lock_guard<std::mutex> h(rSummaryTraceLock());
    // Cuts the fixed-length prefix off, so tests compare the bare text. A message no longer than
    // the prefix is kept whole, since there is no text behind it.
    vSummaryTraces().push_back(s.size() > kBugOutPrefix ? s.substr(kBugOutPrefix) : s);
}

// Runs a test on BASIC.DB below a temporary root. The name table, the progress text and the trace
// tap are process-wide, so SetUp puts them in place and TearDown takes them back, whatever the
// test did to them.
class BrieflyResultSqlTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        vLoadNames();
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        vResetTeleState();
        N_Platform::vSetTraceTap(&vSummaryTap, nullptr);
        std::lock_guard<std::mutex> h(rSummaryTraceLock());
        // Drops what earlier tests left in the list, which outlives the fixture.
        vSummaryTraces().clear();
    }
    void TearDown() override {
        // The tap goes first, so nothing the steps below may trace ends up in the list.
        N_Platform::vSetTraceTap(nullptr, nullptr);
        vFreeNameTables();
        // The progress text is reset after a test too, because a build leaves the last text it
        // showed behind.
        vResetTeleState();
        vRemoveRoot();
    }
    static void vLoadNames() {
        const N_QuoteServer::C_MarketData market(7);
        const std::vector<uint8_t> v = market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        // The old counts are kept apart from the table and have room for kinds 0 to 7 here; other
        // kinds of the table are passed over.
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        // Ownership goes over to the installed table at this point. Until then the unique_ptr
        // frees it, also when the ASSERT above leaves the function early.
        vInstallStockNameTable(p.release());
    }
    std::string sDbPath() const { return m_sRoot + "/HIS/BASIC/BASIC.DB"; }
    // A fresh database with the schema, made by the code under test.
    void vFreshDatabase() {
        C_BRIEFLY_RESULT_SQL t;
        // The open makes the folder as well as the tables, as SetUp creates no HIS/BASIC. The
        // object ends with this function, so the file is free for the plain connections below.
        ASSERT_TRUE(t.bOpen());
    }
    // The test server's database in place of BASIC.DB.
    void vServerDatabase() {
        const N_QuoteServer::C_MarketData market(7);
        const std::vector<uint8_t> v = market.vFundamentalsDatabase();
        ASSERT_FALSE(v.empty());
        std::filesystem::create_directories(m_sRoot + "/HIS/BASIC");
        std::ofstream(sDbPath(), std::ios::binary).write(reinterpret_cast<const char*>(v.data()),
                                                         static_cast<std::streamsize>(v.size()));
    }
    // One statement, the texts bound in order.
    void vSql(const std::string& sSql, const std::vector<std::string>& vBind = {}) {
        // Each call has a connection of its own and closes it, so no lock is held while the code
        // under test works on the file.
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(sDbPath().c_str(), &db));
        // Only this branch runs several statements divided by semicolons. With bound texts just
        // the first statement is prepared, and the rest would be left out without a word.
        if (vBind.empty()) {
            EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sSql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(db) << sSql;
        } else {
            sqlite3_stmt* p = nullptr;
            ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, sSql.c_str(), -1, &p, nullptr)) << sqlite3_errmsg(db);
            // SQLite counts parameters from 1, hence the + 1. SQLITE_TRANSIENT makes it copy the
            // text.
            for (size_t i = 0; i < vBind.size(); ++i)
                sqlite3_bind_text(p, static_cast<int>(i) + 1, vBind[i].c_str(), -1, SQLITE_TRANSIENT);
            EXPECT_EQ(SQLITE_DONE, sqlite3_step(p)) << sqlite3_errmsg(db);
            sqlite3_finalize(p);
        }
        sqlite3_close(db);
    }
    // Every row of a query as texts ("NULL" for NULL), joined by '|'.
    std::vector<std::string> vRows(const std::string& sSql) {
        std::vector<std::string> v;
        sqlite3* db = nullptr;
        sqlite3_open(sDbPath().c_str(), &db);
        sqlite3_stmt* p = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, sSql.c_str(), -1, &p, nullptr)) << sqlite3_errmsg(db) << sSql;
        // A failed prepare leaves p null. The EXPECT has reported it by then, and the query reads
        // as having no rows.
        while (p && sqlite3_step(p) == SQLITE_ROW) {
            std::string s;
            for (int i = 0; i < sqlite3_column_count(p); ++i) {
                // The text form keeps the type visible: a real zero reads "0.0" and an integer
                // zero "0", and the expected strings below rely on that.
                const unsigned char* psz = sqlite3_column_text(p, i);
                s += (i ? "|" : "") + std::string(psz ? reinterpret_cast<const char*>(psz) : "NULL");
            }
            v.push_back(s);
        }
        sqlite3_finalize(p);
        sqlite3_close(db);
        return v;
    }
    std::string sOne(const std::string& sSql) {
        const std::vector<std::string> v = vRows(sSql);
        // Tells a query without rows apart from a row whose cell is NULL, which reads "NULL".
        return v.empty() ? "<none>" : v[0];
    }
    bool bTraced(const std::string& s) {
        std::lock_guard<std::mutex> h(rSummaryTraceLock());
        for (const std::string& t : vSummaryTraces())
            if (t == s) return true;
        return false;
    }
};

TEST_F(BrieflyResultSqlTest, OpenCreatesTheSummaryTablesFirstAndFinHealthWithoutKey) {
    vFreshDatabase();
    // The rowid of the master table follows the order of creation here, which is what the test is
    // after.
    const std::vector<std::string> v = vRows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    const std::vector<std::string> vFirst = {"DIVCASH",        "SOLDEARN", "SOLDEARN_CNSOD", "INCOMEAB",
                                             "INCOMEAB_CNSOD", "FINANCE",  "FINANCE_CNSOD",  "FINHEALTH"};
    // Has to be an ASSERT: the range up to begin() + 8 and v[8] below need at least nine tables.
    ASSERT_GT(v.size(), vFirst.size());
    EXPECT_EQ(vFirst, std::vector<std::string>(v.begin(), v.begin() + 8));
    EXPECT_EQ("INCOME_STAT_CNSOD", v[8]) << "then the base schema";
    // SQLite lists a primary key's automatic index in the master table, so a count of 0 means no
    // key. Nothing in the database itself then stops a second FINHEALTH row for one stock.
    EXPECT_EQ("0", sOne("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'FINHEALTH'"));
    EXPECT_EQ("1", sOne("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'DIVCASH'"));
}

TEST_F(BrieflyResultSqlTest, WhichCodesGetNoSummaryRow) {
    const struct {
        const char* pszCode;
        bool bWithTable, bSkip;
    } aCases[] = {
        {"0121", true, true},  {"0050", true, true},  {"9999", true, true},  {"2330", true, false},
        {"5347", true, false}, {"0050", false, true}, {"9999", false, false},
        // The categories are the name table's own: without it none is known.
        {"0121", false, false},
    };
    for (const auto& c : aCases) {
        // Once freed, the table stays away for the cases that follow, so the cases that need it
        // have to come first in the list.
        if (!c.bWithTable) vFreeNameTables();
        // 0050 is skipped with and without the table, so its rule does not depend on it; 0121 and
        // 9999 are skipped only while the table is installed.
        EXPECT_EQ(c.bSkip, C_BRIEFLY_RESULT_SQL::bSkipSummaryStock(c.pszCode)) << c.pszCode << " " << c.bWithTable;
    }
}

// The server's database: one row per stock in every summary table, the
// cells equal to plain SQL over the base rows, and the same after a second
// rebuild.
TEST_F(BrieflyResultSqlTest, FullRebuildOverTheServerDatabaseMatchesPlainSql) {
    vServerDatabase();
    // Works without an object of the test's: it opens the database itself and builds both the
    // plain and the _CNSOD tables.
    ASSERT_TRUE(bBuildBasSummary());
    std::string sIds;
    for (const std::string& s : kSixStocks) sIds += (sIds.empty() ? "" : "|") + s;
    for (const char* psz : kRowTables) {
        std::string s;
        for (const std::string& r : vRows(std::string("SELECT basID FROM ") + psz + " ORDER BY basID"))
            s += (s.empty() ? "" : "|") + r;
        EXPECT_EQ(sIds, s) << psz;
    }
    // One oracle query per family; each yields the stocks whose cells differ.
    const char* const aOracles[] = {
        "SELECT basID FROM DIVCASH s WHERE basCASH_DIV IS NOT (SELECT cash_div FROM FIC_CASH WHERE id = s.basID AND "
        "div_year > 0 ORDER BY div_year DESC LIMIT 1) OR basCASH_DATE IS NOT (SELECT cash_date FROM FIC_CASH WHERE id = "
        "s.basID AND div_year > 0 ORDER BY div_year DESC LIMIT 1)",
        "SELECT basID FROM DIVCASH s WHERE basEARN_DIV IS NOT (SELECT coalesce((SELECT EARN_DIV FROM FIC_DIV WHERE id = "
        "s.basID AND div_year > 0 AND CAST(RISU_DATE AS INTEGER) % 10000 <> 0 ORDER BY div_year DESC LIMIT 1), "
        "CASE WHEN s.basCASH_DIV IS NULL THEN 0 END))",
        "SELECT basID FROM SOLDEARN_CNSOD s WHERE basYM IS NOT (SELECT max(ym) FROM FIN_SOLD_CNSOD WHERE id = s.basID) "
        "OR basSALES IS NOT (SELECT SALES FROM FIN_SOLD_CNSOD WHERE id = s.basID ORDER BY ym DESC LIMIT 1) "
        "OR basACC_SALES_FIS IS NOT (SELECT ACC_SALES_FIS FROM FIN_SOLD_CNSOD WHERE id = s.basID ORDER BY ym DESC LIMIT 1)",
        "SELECT basID FROM SOLDEARN s WHERE abs(basLastYSALES_R - (SELECT (c.SALES - y.SALES) * 100.0 / abs(y.SALES) FROM "
        "FIN_SOLD c, FIN_SOLD y WHERE c.id = s.basID AND y.id = s.basID AND c.ym = s.basYM AND y.ym = s.basYM - 100)) > 1e-6",
        "SELECT basID FROM INCOMEAB_CNSOD s WHERE basPE IS NOT (SELECT NET_INC_P_SHARE_IFRS FROM INCOME_STAT_IFRS WHERE "
        "id = s.basID ORDER BY yqtr DESC LIMIT 1) OR basR_NET_INCOME IS NOT (SELECT R_NET_INCOME FROM FIN_ANALYSIS_CNSOD "
        "WHERE id = s.basID ORDER BY yqtr DESC LIMIT 1) OR basYQTR IS NOT (SELECT max(yqtr) FROM INCOME_STAT_IFRS WHERE "
        "id = s.basID)",
        "SELECT basID FROM FINANCE s WHERE basR_PRF_ASSET IS NOT (SELECT R_PRF_ASSET FROM FIN_ANALYSIS WHERE id = s.basID "
        "ORDER BY yqtr DESC LIMIT 1) OR basNET_WTH_P_SHARE IS NOT (SELECT NET_WTH_P_SHARE FROM FIN_ANALYSIS WHERE id = "
        "s.basID ORDER BY yqtr DESC LIMIT 1)",
        "SELECT basID FROM FINHEALTH s WHERE abs(basFREE_CASH_FLOW_IFRS - (SELECT (CASH_OPERATE_IFRS + CASH_INVEST_IFRS) "
        "/ 1000000 FROM CASH_FLOW_IFRS WHERE id = s.basID ORDER BY yqtr DESC LIMIT 1)) > 1e-6 OR basCAPITAL_STOCK IS NOT "
        "(SELECT round(CAPITAL_STOCK_IFRS / 100000000, 2) FROM BLNC_SHEET_IFRS WHERE id = s.basID ORDER BY yqtr DESC "
        "LIMIT 1) OR basPB IS NOT NULL OR basPE IS NOT NULL",
    };
    // IS NOT counts NULL against a figure as a difference, where <> would yield NULL and hide the
    // row. basYM - 100 is the same month a year before (202401 gives 202301), and RISU_DATE %
    // 10000 is 0 for a date without month and day. P/B and P/E have to be NULL, as this root holds
    // no price files.
    for (const char* psz : aOracles) EXPECT_TRUE(vRows(psz).empty()) << psz;
    // Sorted, because a rebuild may write the rows in another order. Equal lists after the second
    // run also show that rows are replaced and not added.
    const std::vector<std::string> vBefore = vRows("SELECT * FROM SOLDEARN_CNSOD ORDER BY basID");
    const std::vector<std::string> vHealth = vRows("SELECT * FROM FINHEALTH ORDER BY basID");
    ASSERT_TRUE(bBuildBasSummary());
    EXPECT_EQ(vBefore, vRows("SELECT * FROM SOLDEARN_CNSOD ORDER BY basID"));
    EXPECT_EQ(vHealth, vRows("SELECT * FROM FINHEALTH ORDER BY basID"));
}

// Small fixtures of 2330 (and 2317) put in through bound INSERTs.
class SummaryRowsTest : public BrieflyResultSqlTest {
protected:
    void SetUp() override {
        // The base comes first: it makes the root folder in which the database is then created.
        BrieflyResultSqlTest::SetUp();
        vFreshDatabase();
    }
    // The two figures are pasted in as SQL text and only the id is bound. pszAcc fills both
    // ACC_SALES and ACC_SALES_FIS, so a test cannot tell those two apart by value.
    void vSold(const char* pszTable, const char* pszId, int ym, const char* pszSales, const char* pszAcc) {
        vSql(std::string("INSERT INTO ") + pszTable + "(type, id, ym, kind, SALES, ACC_SALES, ACC_SALES_FIS) VALUES "
             "(0, ?, " + std::to_string(ym) + ", 0, " + pszSales + ", " + pszAcc + ", " + pszAcc + ")",
             {pszId});
    }
    std::string sRow(const char* pszTable, const char* pszColumns, const char* pszId = "2330") {
        return sOne(std::string("SELECT ") + pszColumns + " FROM " + pszTable + " WHERE basID = '" + pszId + "'");
    }
    int iRun(bool bCnsod, int iKind) {
        // A new object for each run, gone on return, so the test can write through its own
        // connection afterwards. The switch has to be set before the build, as it picks between
        // the plain and the _CNSOD tables.
        C_BRIEFLY_RESULT_SQL t;
        EXPECT_TRUE(t.bOpen());
        t.m_bCnsod = bCnsod;
        return t.iBuildSummary(iKind);
    }
};

TEST_F(SummaryRowsTest, DividendRowCases) {
    // 2330: cash only. 2317: none. 2603: an undated newer stock dividend
    // passed over for the older dated one.
    vSql("INSERT INTO FIC_CASH VALUES (0, '2330', 20240715, 2023, 3.5), (0, '2330', 20230715, 2022, 3.0)");
    // 20240000 has neither month nor day and counts as undated, so the row of 2023 with 0.7 and
    // 0.3 is taken although 2024 is newer.
    vSql("INSERT INTO FIC_DIV VALUES (0, '2603', 2024, 1, 20240000, 2, 1.5, 0.5), "
         "(0, '2603', 2023, 1, 20230801, 1, 0.7, 0.3)");
    ASSERT_EQ(1, iRun(false, C_BRIEFLY_RESULT_SQL::kDivCash));
    const char* pszColumns = "basRISU_DATE, basCASH_DATE, basEARN_DIV, basCAP_DIV, basCASH_DIV";
    // A cash dividend alone leaves the stock dividend NULL, and the other way round for 2603.
    // Zeros appear only for 2317, which has neither. The cash figure is that of the newest year,
    // 3.5 and not 3.0.
    EXPECT_EQ("NULL|20240715.0|NULL|NULL|3.5", sRow("DIVCASH", pszColumns, "2330"));
    EXPECT_EQ("NULL|NULL|0.0|0.0|0.0", sRow("DIVCASH", pszColumns, "2317"));
    EXPECT_EQ("20230801.0|NULL|0.7|0.3|NULL", sRow("DIVCASH", pszColumns, "2603"));
}

TEST_F(SummaryRowsTest, RevenueGrowthCases) {
    // Each ratio is (new - old) * 100 / |old|. In the worked example the month before gives (120 -
    // 150) * 100 / 150 = -20 and the year before (120 - 100) * 100 / 100 = 20. The month before
    // 202401 is 202312, so subtracting 1 from the number would not find it. An absent month gives
    // NULL, a month of zero gives 0.0.
    const char* pszRatios = "basYM, basLastMSALES_R, basLastYSALES_R, basLastACC_SALES_R";
    const struct {
        const char* pszName;
        std::vector<std::tuple<int, const char*, const char*>> vMonths;
        const char* pszExpected;
    } aCases[] = {
        {"worked example", {{202301, "100", "100"}, {202312, "150", "1500"}, {202401, "120", "120"}},
         "202401|-20.0|20.0|20.0"},
        {"no year-ago month", {{202312, "150", "1500"}, {202401, "120", "120"}}, "202401|-20.0|NULL|NULL"},
        {"zero previous month", {{202301, "100", "100"}, {202312, "0", "0"}, {202401, "120", "120"}},
         "202401|0.0|20.0|20.0"},
        {"zero year-ago month", {{202301, "0", "0"}, {202312, "150", "1500"}, {202401, "120", "120"}},
         "202401|-20.0|0.0|0.0"},
        {"mid-year month", {{202305, "80", "400"}, {202405, "100", "500"}, {202404, "50", "400"}},
         "202405|100.0|25.0|25.0"},
    };
    for (const auto& c : aCases) {
        // Rows of the case before would still be found as the previous month or year. SOLDEARN is
        // not emptied, so each run also has to replace the old row of 2330.
        vSql("DELETE FROM FIN_SOLD");
        for (const auto& [ym, pszSales, pszAcc] : c.vMonths) vSold("FIN_SOLD", "2330", ym, pszSales, pszAcc);
        ASSERT_EQ(1, iRun(false, C_BRIEFLY_RESULT_SQL::kSoldEarn));
        EXPECT_EQ(c.pszExpected, sRow("SOLDEARN", pszRatios)) << c.pszName;
    }
}

TEST_F(SummaryRowsTest, ConsolidatedRevenueTakesItsMonthFromTheTwinAndItsRatiosFromThePlainTable) {
    for (const auto& [ym, s, a] : {std::tuple{202301, "100", "100"}, {202312, "150", "1500"}, {202401, "120", "120"}})
        vSold("FIN_SOLD", "2330", ym, s, a);
    // The twin gets a single month with figures of its own. 999 and 9999 in the result can only
    // come from here, and the ratios cannot, since there is nothing here to compare with.
    vSold("FIN_SOLD_CNSOD", "2330", 202401, "999", "9999");
    ASSERT_EQ(1, iRun(true, C_BRIEFLY_RESULT_SQL::kSoldEarn));
    EXPECT_EQ("202401|999|9999.0|-20.0|20.0|20.0",
              sRow("SOLDEARN_CNSOD", "basYM, basSALES, basACC_SALES_FIS, basLastMSALES_R, basLastYSALES_R, "
                                     "basLastACC_SALES_R"));
    EXPECT_EQ("<none>", sRow("SOLDEARN", "basYM")) << "the plain table is not written with the switch on";
}

TEST_F(SummaryRowsTest, EarningsColumnsFollowTheChosenEarningsRow) {
    // The date of an earnings row may have four, six or eight digits, and the result holds its
    // year. In the first case the row for the whole of 2024 wins although 202405 is the larger
    // number; in the second the only whole year is 2023, so 202405 wins and is stored as 2024.
    const struct {
        const char* pszRows;
        const char* pszExpected;   // basEARN_CT, basEARN_EPS, basEarn_ESP_YM
    } aCases[] = {
        {"(0, '2330', 2024, 90, 1234, 0, 0), (0, '2330', 202405, 80, 1500, 0, 0)", "90.0|1234.0|2024"},
        {"(0, '2330', 2023, 90, 1234, 0, 0), (0, '2330', 202405, 80, 1500, 0, 0)", "80.0|1500.0|2024"},
        {"(0, '2330', 20240115, 70, 1100, 0, 0)", "70.0|1100.0|2024"},
    };
    for (const auto& c : aCases) {
        // The rows of one case must not compete with those of the next.
        vSql("DELETE FROM FIN_EARN");
        vSql(std::string("INSERT INTO FIN_EARN VALUES ") + c.pszRows);
        ASSERT_EQ(1, iRun(false, C_BRIEFLY_RESULT_SQL::kSoldEarn));
        EXPECT_EQ(c.pszExpected, sRow("SOLDEARN", "basEARN_CT, basEARN_EPS, basEarn_ESP_YM")) << c.pszRows;
    }
    // Neither revenue nor earnings: zeros, no month.
    EXPECT_EQ("NULL|0|0|0.0|0.0|0.0|0.0|0",
              sRow("SOLDEARN", "basYM, basSALES, basACC_SALES, basLastMSALES_R, basLastYSALES_R, basEARN_CT, "
                               "basEARN_EPS, basEarn_ESP_YM",
                   "2317"));
}

TEST_F(SummaryRowsTest, IncomeRowsHoldTheEpsAndDifferOnlyInTheNetIncomeRatio) {
    // The older row holds nothing but ones, so any 1.0 in the result would show that the wrong
    // period was read.
    vSql("INSERT INTO INCOME_STAT_IFRS(type, id, yqtr, OPR_REVENUE_IFRS, OPR_COST_IFRS, GRS_PROFIT_IFRS, "
         "NET_INC_P_SHARE_IFRS, NET_OPR_INCOME_IFRS, OPR_EXPENSE_IFRS) VALUES (0, '2330', 2024, 1000, 600, 400, 8.5, "
         "300, 100), (0, '2330', 2023, 1, 1, 1, 1, 1, 1)");
    // 11 and 22 differ so that the result tells which of the two analysis tables the ratio was
    // read from.
    vSql("INSERT INTO FIN_ANALYSIS(type, id, yqtr, R_NET_INCOME) VALUES (0, '2330', 2024, 11)");
    vSql("INSERT INTO FIN_ANALYSIS_CNSOD(type, id, yqtr, R_NET_INCOME) VALUES (0, '2330', 2024, 22)");
    ASSERT_EQ(1, iRun(false, C_BRIEFLY_RESULT_SQL::kIncomeAbility));
    ASSERT_EQ(1, iRun(true, C_BRIEFLY_RESULT_SQL::kIncomeAbility));
    // Selecting every column makes their order part of the check; the 8.5 per share stands in two
    // columns.
    EXPECT_EQ("2330|2024|8.5|8.5|11.0|400.0|300.0|1000.0|600.0|100.0", sRow("INCOMEAB", "*"));
    EXPECT_EQ("2330|2024|8.5|8.5|22.0|400.0|300.0|1000.0|600.0|100.0", sRow("INCOMEAB_CNSOD", "*"));
}

TEST_F(SummaryRowsTest, FinancialHealthWorkedExamples) {
    // The quarter is one older than that of the statements below, yet the result has to show 20243
    // along with these figures: the sources are read each for itself and need not share a quarter.
    vSql("INSERT INTO FIN_ANALYSIS_CNSOD(type, id, yqtr, NET_WTH_P_SHARE, R_NET_INCOME, R_DEBT_ASSETS) VALUES "
         "(0, '2330', 20242, 12.5, 9, 40)");
    vSql("INSERT INTO INCOME_STAT_IFRS(type, id, yqtr, NET_INC_P_SHARE_IFRS, NET_OPR_INCOME_IFRS, "
         "NON_OPR_REVENUE_IFRS, OPR_REVENUE_IFRS) VALUES (0, '2330', 20243, 4.2, 150, 50, 1000)");
    vSql("INSERT INTO CASH_FLOW_IFRS(type, id, yqtr, CASH_OPERATE_IFRS, CASH_INVEST_IFRS) VALUES "
         "(0, '2330', 20243, 3000000, -1000000)");
    vSql("INSERT INTO BLNC_SHEET_IFRS(type, id, yqtr, CAPITAL_STOCK_IFRS) VALUES (0, '2330', 20243, 1500000000)");
    vSql("INSERT INTO FIC_CASH VALUES (0, '2330', 20240715, 2024, 3.5)");
    // The month before is zero. FINHEALTH then holds NULL for the monthly growth, where SOLDEARN
    // holds 0.0 in the same situation.
    for (const auto& [ym, s, a] : {std::tuple{202301, "100", "100"}, {202312, "0", "0"}, {202401, "120", "120"}})
        vSold("FIN_SOLD_CNSOD", "2330", ym, s, a);
    {   // The day file: the newest close 2500 hundredths.
        KIV::DayHisFile f(false);
        ASSERT_TRUE(f.bOpen("2330"));
        KIV::CommonRecord<short, 11> r{};
        r.m_Key = 19000;
        // An older close that must not be used: 99.00 / 12.5 would give a P/B of 7.92, while the
        // newest close gives 25.00 / 12.5 = 2.0.
        r.m_aValue[0] = 9900;
        f.iWrite(r);
        r.m_Key = 19001;
        r.m_aValue[0] = 2500;
        f.iWrite(r);
        // Closed before the build, which opens the file itself.
        f.vClose();
    }
    {   // The other-data ring: P/E 15.20, then 0 on the newest day.
        uint8_t ab[2][C_FILE_OTHER::kRecordSize] = {};
        const int16_t aDays[2] = {19000, 19001};
        const uint32_t aPe[2] = {1520, 0};
        for (int k = 0; k < 2; ++k) {
            // A record begins with the day in two bytes, followed by the P/E in hundredths in
            // four. Copied as bytes, since the P/E at offset 2 need not be aligned for its type.
            std::memcpy(ab[k], &aDays[k], 2);
            std::memcpy(ab[k] + 2, &aPe[k], 4);
        }
        C_FILE_OTHER f;
        // The newest day has a P/E of 0, and the result still shows 15.2: a zero counts as "no
        // figure", and the last day with one is taken.
        ASSERT_EQ(2, f.iWriteFile("2330", 2, ab));
    }
    // Traced: free cash flow (3000000 - 1000000) / 1000000 = 2.0, capital 1500000000 / 100000000 =
    // 15.0, income rate (150 + 50) * 100 / 1000 = 20.0.
    ASSERT_EQ(1, iRun(true, C_BRIEFLY_RESULT_SQL::kFinHealth));
    EXPECT_EQ("20243|2.0|15.2|2.0|15.0|4.2|20.0|NULL|20.0|12.5|3.5|9.0|40.0",
              sRow("FINHEALTH", "basYQTR, basPB, basPE, basFREE_CASH_FLOW_IFRS, basCAPITAL_STOCK, basNET_INC_P_SHARE, "
                                "basNET_IN_RATE, basLastMSALES_R, basLastYSALES_R, basNET_WTH_P_SHARE, basCASH_DIV, "
                                "basR_NET_INCOME, basR_DEBT_ASSETS"));
    // 2317 has no sources, no day file and no ring: a row of NULLs.
    EXPECT_EQ("NULL|NULL|NULL|NULL", sRow("FINHEALTH", "basYQTR, basPB, basPE, basCASH_DIV", "2317"));
}

// A ring shorter than its header and a day file of garbage: no P/E, no
// P/B, and the pass goes on with the next stock.
TEST_F(SummaryRowsTest, DamagedValuationFilesLeaveTheirFiguresNull) {
    // Both stocks have a net worth, so a NULL P/B below is due to the price and not to the
    // divisor. 2317 has no files at all and serves as the comparison.
    for (const char* psz : {"2330", "2317"})
        vSql("INSERT INTO FIN_ANALYSIS_CNSOD(type, id, yqtr, NET_WTH_P_SHARE) VALUES (0, ?, 20243, 12.5)", {psz});
    {
        KIV::DayHisFile f(false);
        ASSERT_TRUE(f.bOpen("2330"));
        KIV::CommonRecord<short, 11> r{};
        r.m_Key = 19001;
        r.m_aValue[0] = 2500;
        f.iWrite(r);
        f.vClose();
    }
    uint8_t ab[2][C_FILE_OTHER::kRecordSize] = {};
    const uint32_t uPe = 1520;
    std::memcpy(ab[1] + 2, &uPe, 4);
    C_FILE_OTHER tOther;
    // Both files are first written in their proper form by their own classes and damaged
    // afterwards, so they lie where the build looks for them.
    ASSERT_EQ(2, tOther.iWriteFile("2330", 2, ab));
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_sRoot)) {
        // Finds the two files by the stock code in their names, which leaves the folder layout to
        // the classes that wrote them. BASIC.DB is not touched.
        if (!e.is_regular_file() || e.path().stem() != "2330") continue;
        if (e.path().extension() == ".OTH" || e.path().extension() == ".oth") {
            // The header's count (byte 2) says five records; one is there.
            std::fstream f(e.path(), std::ios::binary | std::ios::in | std::ios::out);
            const int16_t sCount = 5;
            f.seekp(2);
            f.write(reinterpret_cast<const char*>(&sCount), 2);
            // Closed before the resize, so that the buffered count is in the file by the time its
            // length is cut.
            f.close();
            std::filesystem::resize_file(e.path(), std::filesystem::file_size(e.path()) - C_FILE_OTHER::kRecordSize);
        } else std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << "not a day file at all";
    }
    ASSERT_EQ(1, iRun(true, C_BRIEFLY_RESULT_SQL::kFinHealth));
    EXPECT_EQ("12.5|NULL|NULL", sRow("FINHEALTH", "basNET_WTH_P_SHARE, basPB, basPE"));
    EXPECT_EQ("12.5|NULL|NULL", sRow("FINHEALTH", "basNET_WTH_P_SHARE, basPB, basPE", "2317"));
    // One row for each of the six stocks: the damaged files cost 2330 its two ratios but end the
    // pass for none.
    EXPECT_EQ("6", sOne("SELECT count(*) FROM FINHEALTH"));
}

TEST_F(SummaryRowsTest, ARefusedDeleteKeepsTheOldRowAndWritesNoSecond) {
    // The 7 marks the old row. No source here would give this quarter, so a rewritten row could
    // not hold it.
    vSql("INSERT INTO FINHEALTH(basID, basYQTR) VALUES ('2330', 7)");
    // The trigger makes the DELETE for this one stock fail, and the rows of the other five can
    // still be replaced.
    vSql("CREATE TRIGGER keep_2330 BEFORE DELETE ON FINHEALTH WHEN old.basID = '2330' BEGIN "
         "SELECT RAISE(ABORT, 'kept'); END");
    ASSERT_EQ(1, iRun(true, C_BRIEFLY_RESULT_SQL::kFinHealth));
    EXPECT_EQ("7", sOne("SELECT group_concat(basYQTR) FROM FINHEALTH WHERE basID = '2330'"));
    // group_concat leaves NULLs out, and a row newly built without sources would have a NULL
    // quarter. It is therefore this count that shows that 2330 got no second row.
    EXPECT_EQ("6", sOne("SELECT count(*) FROM FINHEALTH"));
}

TEST_F(SummaryRowsTest, ASourceErrorDiscardsTheWholeRebuild) {
    ASSERT_TRUE(bBuildBasSummary());
    // A figure that a rebuild would not produce, put into every row: any row written anew would
    // show something else.
    vSql("UPDATE DIVCASH SET basCASH_DIV = 42");
    vSql("INSERT INTO FIC_CASH VALUES (0, '2330', 20240715, 2024, 3.5)");
    // Kind 20 fails after DIVCASH and SOLDEARN are written: a FIN_ANALYSIS
    // without its columns (a dropped one would be made again at the open).
    vSql("DROP TABLE FIN_ANALYSIS; CREATE TABLE FIN_ANALYSIS(id char(6))");
    EXPECT_FALSE(bBuildBasSummary());
    // One distinct value left means that not a single DIVCASH row was replaced, although that
    // table had been written before the failure.
    EXPECT_EQ("42.0", sOne("SELECT group_concat(DISTINCT basCASH_DIV) FROM DIVCASH"));
    {
        C_BRIEFLY_RESULT_SQL t;
        ASSERT_TRUE(t.bOpen());
        // Dropped after the open, because the next open would make the table again.
        vSql("DROP TABLE FIN_SOLD_CNSOD");
        t.m_bCnsod = true;
        // iBuildSummary passes a database error on to its caller, while bBuildBasSummary turns it
        // into false. Whoever calls the first directly has to catch it.
        EXPECT_THROW(t.iBuildSummary(C_BRIEFLY_RESULT_SQL::kSoldEarn), CppSQLite3Exception);
    }
}

TEST_F(SummaryRowsTest, WithoutANameTableOnlyCategoriesAndFundsAreSkipped) {
    // The directory answers from the installed table, so a walk without it
    // visits nothing; the skip rule itself is the table case above.
    vFreeNameTables();
    // The result is 1 even though no stock was visited, so it does not tell that rows were
    // written.
    EXPECT_EQ(1, iRun(false, C_BRIEFLY_RESULT_SQL::kDivCash));
    EXPECT_EQ("0", sOne("SELECT count(*) FROM DIVCASH"));
}

TEST_F(BrieflyResultSqlTest, AClosedDatabaseWalksTheStocksAndWritesNothing) {
    C_BRIEFLY_RESULT_SQL t;   // never opened
    // A closed database does not end the walk. The result is 1 as for a good run, so a caller who
    // needs to know has to check the open.
    EXPECT_EQ(1, t.iBuildSummary(C_BRIEFLY_RESULT_SQL::kDivCash));
    EXPECT_EQ("台泥", sCurrentTeleStockMsg()) << "the first stock's progress text";
    EXPECT_FALSE(std::filesystem::exists(sDbPath()));
    // 17 and 23 are not summary kinds and give 0, unlike a known kind on a closed database.
    EXPECT_EQ(0, t.iBuildSummary(17));
    EXPECT_EQ(0, t.iBuildSummary(23));
    CppSQLite3Table tTable;
    t.GetBuildDIVCASH(tTable);
    // A table object without a result throws when asked for its rows, which shows here that the
    // reader returned without assigning one.
    EXPECT_THROW(tTable.iNumRows(), CppSQLite3Exception) << "the caller's table is untouched";
    EXPECT_FALSE(t.bHasFinHealth());
    // A folder that cannot be made: the full rebuild says so.
    std::ofstream(m_sRoot + "/HIS") << "a file where the folder belongs";
    EXPECT_FALSE(bBuildBasSummary());
}

// The running program's first use: the server's pushed database with an
// empty DIVCASH, read by the dividend table's reader.
TEST_F(BrieflyResultSqlTest, DividendReaderBuildsAnEmptyTableAndAttachesTheMeetings) {
    vServerDatabase();
    // Gives 2330 a second meeting without a date, to see which of the two the reader attaches.
    vSql("INSERT INTO FIC_MET(type, id, meet_date, meet_time) VALUES (0, '2330', NULL, '10:30')");
    C_BRIEFLY_RESULT_SQL t;
    ASSERT_TRUE(t.bOpen());
    CppSQLite3Table tTable;
    // DIVCASH has no rows at this point, so the reader builds the table first and then reads it.
    t.GetBuildDIVCASH(tTable);
    ASSERT_EQ(6, tTable.iNumRows());
    ASSERT_EQ(6, tTable.iNumFields());
    for (int r = 0; r < 6; ++r) {
        // The field readers work on the current row, so it has to be chosen before each read.
        tTable.vSetRow(r);
        EXPECT_EQ(kSixStocks[static_cast<size_t>(r)], tTable.szFieldValue(0));
    }
    // The latest meeting in key order: for 2330 the NULL date sorts first,
    // so the server's dated row is the last.
    const std::vector<std::string> v = vRows("SELECT meet_date, meet_time FROM FIC_MET WHERE id = '1101'");
    ASSERT_EQ(1u, v.size());
    // The joined row begins with the eight digits of the date, and the reader attaches that date
    // as a number under the stock's code.
    EXPECT_EQ(v[0].substr(0, 8), std::to_string(tTable.iGetKeyNumber("1101")));
    EXPECT_EQ("09:00", tTable.sGetKeyText2("1101"));
    // The marker would mean that the meeting without a date had been attached in place of the
    // dated one.
    EXPECT_NE(99999999, tTable.iGetKeyNumber("2330"));
}

TEST_F(SummaryRowsTest, MeetingWithANullDateReadsAsTheMarker) {
    // The same meeting as in the test above, but now the only one of the stock: the date reads as
    // the marker and the time is still attached.
    vSql("INSERT INTO FIC_MET(type, id, meet_date, meet_time) VALUES (0, '2330', NULL, '10:30')");
    C_BRIEFLY_RESULT_SQL t;
    ASSERT_TRUE(t.bOpen());
    CppSQLite3Table tTable;
    t.GetBuildDIVCASH(tTable);
    EXPECT_EQ(99999999, tTable.iGetKeyNumber("2330"));
    EXPECT_EQ("10:30", tTable.sGetKeyText2("2330"));
    EXPECT_EQ("", tTable.sGetKeyText2("2317")) << "no meeting row, no entry";
}

TEST_F(SummaryRowsTest, ReadersLeaveOutIdsNotInTheNameTableAndReadTheTwin) {
    vSql("INSERT INTO SOLDEARN_CNSOD(basID, basYM) VALUES ('2330', 1), ('9999', 2), ('0050', 3)");
    // The 9 must not turn up below; it would mean that the plain table was read with the switch
    // on.
    vSql("INSERT INTO SOLDEARN(basID, basYM) VALUES ('2330', 9)");
    // Joins the rows as id:month, so that one string checks the rows, their order and the table
    // they came from.
    auto sIds = [](CppSQLite3Table& t) {
        std::string s;
        for (int r = 0; r < t.iNumRows(); ++r) {
            t.vSetRow(r);
            s += std::string(s.empty() ? "" : "|") + t.szFieldValue(0) + ":" + t.szFieldValue(1);
        }
        return s;
    };
    {
        C_BRIEFLY_RESULT_SQL t;
        ASSERT_TRUE(t.bOpen());
        t.m_bCnsod = true;
        CppSQLite3Table tTable;
        t.GetBuildSOLDEARN(tTable);
        EXPECT_EQ("2330:1", sIds(tTable));
    }
    vFreeNameTables();
    C_BRIEFLY_RESULT_SQL t;
    ASSERT_TRUE(t.bOpen());
    t.m_bCnsod = true;
    CppSQLite3Table tTable;
    t.GetBuildSOLDEARN(tTable);
    // In order of the id, though the rows went in as 2330, 9999, 0050.
    EXPECT_EQ("0050:3|2330:1|9999:2", sIds(tTable)) << "without a name table every row";
}

TEST_F(SummaryRowsTest, MoneySupplyNewestFirst) {
    // Put in out of order, so the order checked below has to come from the query.
    vSql("INSERT INTO CURRENCY_STAT(yearall) VALUES (202311), (202401), (202312)");
    // The switch is left off here; a row of the twin would show as a fourth one.
    vSql("INSERT INTO CURRENCY_STAT_CNSOD(yearall) VALUES (1)");
    C_BRIEFLY_RESULT_SQL t;
    ASSERT_TRUE(t.bOpen());
    CppSQLite3Table tTable;
    t.GetCURRENCY_STAT(tTable);
    ASSERT_EQ(3, tTable.iNumRows());
    std::string s;
    for (int r = 0; r < 3; ++r) {
        tTable.vSetRow(r);
        s += tTable.szFieldValue(0) + std::string(" ");
    }
    EXPECT_EQ("202401 202312 202311 ", s);
}

TEST_F(SummaryRowsTest, ScreeningReaderWithAndWithoutData) {
    {
        C_BRIEFLY_RESULT_SQL t;
        ASSERT_TRUE(t.bOpen());
        CppSQLite3Table tTable;
        // The text is a condition on FINHEALTH's columns and goes into the query as SQL; an empty
        // one, as below, selects without a limit.
        t.GetBuildFIN_HEALTH(tTable, "basPB >= 1.00 ");
        EXPECT_THROW(tTable.iNumRows(), CppSQLite3Exception) << "the caller's table is untouched";
        EXPECT_TRUE(bTraced("[錯誤] 不可能近來這裡, 沒data是不會call GetBuildFIN_HEALTH"));
        // Unlike the dividend reader, this one does not build its table when it is empty: it
        // traces the message and returns.
        EXPECT_EQ("0", sOne("SELECT count(*) FROM FINHEALTH"));
    }
    // With the name table 9999 is left out, which gives 2 rows, or 1 with a P/B of at least 1.
    // Without it all 3 count, or the 2 with P/B 2 and 3.
    vSql("INSERT INTO FINHEALTH(basID, basPB) VALUES ('2330', 2), ('2317', 0.5), ('9999', 3)");
    const struct {
        bool bNames;
        const char* pszCondition;
        int iRows;
    } aCases[] = {{true, "", 2}, {true, "basPB >= 1.00 ", 1}, {false, "", 3}, {false, "basPB >= 1.00 ", 2}};
    for (const auto& c : aCases) {
        // The table is not installed again within the loop, so the cases without it have to come
        // last.
        if (!c.bNames) vFreeNameTables();
        C_BRIEFLY_RESULT_SQL t;
        ASSERT_TRUE(t.bOpen());
        EXPECT_TRUE(t.bHasFinHealth());
        CppSQLite3Table tTable;
        t.GetBuildFIN_HEALTH(tTable, c.pszCondition);
        EXPECT_EQ(c.iRows, tTable.iNumRows()) << c.bNames << " '" << c.pszCondition << "'";
    }
}

}  // namespace
