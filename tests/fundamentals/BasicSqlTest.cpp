// The fundamentals database readers: the test market's database read back
// through both forms (the expert picks then find the shapes it was made
// with), NULL cells, a missing table or column, a missing file.
#include "fundamentals/BasicSql.h"

#include "foundation/CppSQLite3DB.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/SQLiteDb.h"
#include "fundamentals/BasicSchema.h"
#include "fundamentals/StockCapitalTable.h"
#include "platform/WinPath.h"
#include "quoteserver/CompanyModel.h"
#include "quoteserver/MarketData.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

using namespace N_Quote;

namespace {

// Gives each test a temporary data root with the database folder but no database file, so that a
// test decides itself whether the file exists and what is in it.
class BasicSqlTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        // Neither an ofstream nor SQLite makes a missing folder, so it has to exist before a test
        // writes the file.
        std::filesystem::create_directories(m_sRoot + "/HIS/BASIC");
    }
    void TearDown() override {
        vRemoveRoot();
    }
    // The file as the standard library needs it; C_SQLiteDb and C_BAS_SQL are given the path in
    // the program's own form instead.
    std::string sFile() const { return N_Platform::sNativePath(C_BAS_SQL::kPath); }
};

TEST_F(BasicSqlTest, TheTestMarketsDatabaseGivesEveryConditionSomeStocks) {
    const N_QuoteServer::C_MarketData market(7);
    const std::vector<uint8_t> v = market.vFundamentalsDatabase();
    ASSERT_FALSE(v.empty());
    // The stream is a temporary: it is closed at the end of this statement, so the bytes are in
    // the file before the reader opens it.
    std::ofstream(sFile(), std::ios::binary).write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    const std::unique_ptr<C_BAS_SQL> pDb = C_BAS_SQL::pOpenExisting();
    C_BAS_SQL& db = *pDb;
    ASSERT_TRUE(db.bIsOpen());
    std::map<std::string, std::vector<T_ExpertMonthRow>> mMonths;
    std::map<std::string, std::vector<T_ExpertQuarterRow>> mQuarters;
    // The row type of the map picks the overload. The Expert rows are addressed by position
    // further down, the N_ApKernel rows by field name.
    EXPECT_GT(db.iGetFinSold(mMonths), 0);
    EXPECT_GT(db.iGetIncomeStatCSIN(mQuarters), 0);
    // The chip analysis reads the same rows by column name.
    std::map<std::string, std::vector<N_ApKernel::T_FinSoldRow>> mSold;
    std::map<std::string, std::vector<N_ApKernel::T_IncomeRow>> mIncome;
    std::map<std::string, std::vector<N_ApKernel::T_FinAnalysisRow>> mAnalysis;
    std::map<std::string, std::vector<N_ApKernel::T_CashFlowRow>> mCash;
    std::map<std::string, std::vector<N_ApKernel::T_CashDividendRow>> mDividend;
    // 24 months for each stock the first reader found, so both readers have to see the same number
    // of rows.
    EXPECT_EQ(static_cast<int>(24 * mMonths.size()), db.iGetFinSold(mSold));
    db.iGetIncomeStatCSIN(mIncome);
    EXPECT_GT(db.iGetFinAnalysis(mAnalysis), 0);
    EXPECT_GT(db.iGetvectCashFlowIFRS(mCash), 0);
    EXPECT_GT(db.iGetvectCashFlowIFRS(mDividend), 0);
    // The share-capital table: every stock's newest capital, in lots: its
    // company's issued lots, each listed and OTC company's its own.
    N_Fundamentals::vInitStockCapitalTable();
    EXPECT_GT(db.iGetBalanceSheetIFRS(), 0);
    std::set<int32_t> sCapitals;
    size_t uListedOrOtc = 0;
    for (const N_QuoteServer::T_UniverseStock& s : market.rUniverse().vStocks()) {
        // The universe may hold stocks without revenue rows in the database; they are not
        // compared.
        if (!mMonths.count(s.sCode)) continue;
        EXPECT_EQ(N_QuoteServer::C_CompanyModel::iIssuedLots(s), N_Fundamentals::iGetStockCapital(s.sCode)) << s.sCode;
        // An emerging stock's capital is checked above, but it does not count towards the distinct
        // figures below.
        if (s.byMarket == N_QuoteServer::kMarketEmerging) continue;
        sCapitals.insert(N_Fundamentals::iGetStockCapital(s.sCode));
        ++uListedOrOtc;
    }
    EXPECT_EQ(6u, uListedOrOtc);
    // A set drops duplicates, so equal sizes mean that no two of the six stocks share a capital. A
    // lookup that gave one stock's figure for another would fail here.
    EXPECT_EQ(uListedOrOtc, sCapitals.size());
    EXPECT_EQ(0u, sCapitals.count(0));
    // The capital table is reached through free functions and does not belong to db, so it is
    // initialised again here and not left filled for a later test.
    N_Fundamentals::vInitStockCapitalTable();
    ASSERT_FALSE(mMonths.empty());
    const std::string sFirst = mMonths.begin()->first;
    ASSERT_EQ(24u, mMonths[sFirst].size());
    EXPECT_EQ(mMonths[sFirst][23].ym, mSold[sFirst][23].ym);
    EXPECT_EQ(mMonths[sFirst][23].lSales, mSold[sFirst][23].SALES);
    // ad[] starts at table column 3, so the index is the column less 3: column 13 is ad[10] and
    // column 7 is ad[4].
    EXPECT_EQ(mQuarters[sFirst][7].ad[10], mIncome[sFirst][7].NET_INC_P_SHARE_IFRS) << "column 13";
    EXPECT_EQ(mQuarters[sFirst][7].ad[4], mIncome[sFirst][7].NET_OPR_INCOME_IFRS) << "column 7";
    EXPECT_LT(mQuarters[sFirst][6].sQuarter, mQuarters[sFirst][7].sQuarter);

    std::set<int> sMet;
    for (const auto& [sCode, vRows] : mMonths) {
        T_ExpertRecord r;
        // emplace keeps the first row of a month and ignores a later one with the same key. The
        // quarters' ratios below are fractions of ad[0], not percentages: 1000 and 600 in ad[0]
        // and ad[1] give 0.4.
        for (const T_ExpertMonthRow& m : vRows) r.mMonths.emplace(m.ym, m.lSales);
        for (const T_ExpertQuarterRow& q : mQuarters[sCode])
            r.mQuarters.emplace(q.sQuarter, T_ExpertQuarter{q.ad[10], (q.ad[0] - q.ad[1]) / q.ad[0], q.ad[4] / q.ad[0]});
        // The set collects over all stocks: a condition passes as soon as one stock meets it, and
        // the loop at the end names a condition that none met.
        for (int c = 0; c < kExpertConditions; ++c)
            if (bMeetsExpertCondition(r, c)) sMet.insert(c);
    }
    for (int c = 0; c < kExpertConditions; ++c) EXPECT_TRUE(sMet.count(c)) << kExpertConditionNames[c];
}

TEST_F(BasicSqlTest, NullCellsReadAsMarkersAndAMissingTableReadsNothing) {
    {
        // The writer lives in a block of its own, so it is gone before the reader opens the same
        // file.
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen(C_BAS_SQL::kPath));
        // The newer month goes in first, so the month order checked below cannot come from the
        // order of insertion.
        db.iExec("CREATE TABLE FIN_SOLD (type SMALLINT, id TEXT, ym INT, kind SMALLINT, SALES INT);"
                 "INSERT INTO FIN_SOLD VALUES (0,'2330',202402,0,NULL);"
                 "INSERT INTO FIN_SOLD VALUES (0,'2330',202401,0,5);"
                 "CREATE TABLE INCOME_STAT_CSIN (type SMALLINT, id TEXT, yqtr SMALLINT, OPR_REVENUE_IFRS DOUBLE);"
                 "INSERT INTO INCOME_STAT_CSIN VALUES (0,'2330',NULL,NULL);");
    }
    const std::unique_ptr<C_BAS_SQL> pDb = C_BAS_SQL::pOpenExisting();
    C_BAS_SQL& db = *pDb;
    ASSERT_TRUE(db.bIsOpen());
    std::map<std::string, std::vector<T_ExpertMonthRow>> mMonths;
    EXPECT_EQ(2, db.iGetFinSold(mMonths));
    ASSERT_EQ(2u, mMonths["2330"].size());
    EXPECT_EQ(202401, mMonths["2330"][0].ym) << "in month order";
    // 99999999 is what a NULL figure reads as. Code that sums or compares lSales has to test for
    // it first.
    EXPECT_EQ(99999999, mMonths["2330"][1].lSales);
    std::map<std::string, std::vector<T_ExpertQuarterRow>> mQuarters;
    // The table has columns 0 to 3 only. A row too short for ad[] is not filled in part: the
    // reader reports 0 rows.
    EXPECT_EQ(0, db.iGetIncomeStatCSIN(mQuarters)) << "columns 4 to 13 missing";
    std::map<std::string, std::vector<N_ApKernel::T_IncomeRow>> mIncome;
    EXPECT_EQ(0, db.iGetIncomeStatCSIN(mIncome)) << "named columns missing";
    std::map<std::string, std::vector<N_ApKernel::T_FinAnalysisRow>> mAnalysis;
    EXPECT_EQ(0, db.iGetFinAnalysis(mAnalysis)) << "no such table";
    EXPECT_TRUE(mAnalysis.empty());
}

// A damaged database may hold figures past their fields: such a cell reads
// as the field's NULL marker, as a NULL cell does.
TEST_F(BasicSqlTest, CellsPastTheirFieldsReadAsMarkers) {
    {
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen(C_BAS_SQL::kPath));
        // 70000 and -40000 do not fit 16 bits, 3e12 and -3e9 do not fit 32 bits. SQLite turns
        // whole reals such as 3e12 into integers in an INT column, but 1e300 stays a real, so both
        // kinds of cell are covered.
        db.iExec("CREATE TABLE FIN_SOLD (type SMALLINT, id TEXT, ym INT, kind SMALLINT, SALES INT, ACC_SALES INT,"
                 " ACC_SALES_FIS INT, EXPENSE INT, ACC_EXPENSE INT);"
                 "INSERT INTO FIN_SOLD VALUES (70000,'2330',3e12,-40000,1e300,-3e9,5,6,7);"
                 "INSERT INTO FIN_SOLD VALUES (1,'2330',202401,2,3,4,5,6,7);");
    }
    const std::unique_ptr<C_BAS_SQL> pDb = C_BAS_SQL::pOpenExisting();
    C_BAS_SQL& db = *pDb;
    ASSERT_TRUE(db.bIsOpen());
    std::map<std::string, std::vector<T_ExpertMonthRow>> mMonths;
    ASSERT_EQ(2, db.iGetFinSold(mMonths));
    EXPECT_EQ(99999999, mMonths["2330"][1].ym) << "3e12 sorts last";
    EXPECT_EQ(99999999, mMonths["2330"][1].lSales);
    I_BAS_STOCK_READER& r = db;
    T_BAS_FIN_SOLD_ROW a[2];
    // The return value 1 means that the read went through and is not a row count: two rows are
    // filled in.
    ASSERT_EQ(1, r.iGetFinSold("2330", 2, a));
    EXPECT_EQ(1, a[0].sType);
    EXPECT_EQ(202401, a[0].lYm);
    EXPECT_EQ(2, a[0].sKind);
    // The marker goes by the width of the field: 9999 for the short fields, 99999999 for the long
    // ones.
    EXPECT_EQ(9999, a[1].sType);
    EXPECT_EQ(99999999, a[1].lYm);
    EXPECT_EQ(9999, a[1].sKind);
    EXPECT_EQ(99999999, a[1].lSales) << "1e300, not the 1 its text 1.0e+300 begins with";
    EXPECT_EQ(99999999, a[1].lAccSales);
    // Markers are set cell by cell: a figure that fits is kept even in a row full of damaged ones.
    EXPECT_EQ(5, a[1].lAccSalesFis);
}

TEST_F(BasicSqlTest, AMissingFileStaysMissingAndReadsNothing) {
    const std::unique_ptr<C_BAS_SQL> pDb = C_BAS_SQL::pOpenExisting();
    // pOpenExisting hands back an object even when there is no file, so a caller has to ask
    // bIsOpen and cannot go by the pointer.
    C_BAS_SQL& db = *pDb;
    EXPECT_FALSE(db.bIsOpen());
    std::map<std::string, std::vector<T_ExpertMonthRow>> m;
    // Reading from a database that is not open gives 0 and does not throw.
    EXPECT_EQ(0, db.iGetFinSold(m));
    EXPECT_EQ(0, db.iGetBalanceSheetIFRS());
    EXPECT_FALSE(std::filesystem::exists(sFile())) << "a read-only open creates nothing";
}


// A store's schema as its master table lists it.
std::set<std::string> setSchemaOf(const std::string& sPath) {
    // A set, so two stores compare equal whatever order their tables were made in.
    std::set<std::string> s;
    sqlite3* p = nullptr;
    // Opened through SQLite directly and read-only, so that looking at a store neither creates nor
    // changes it.
    if (sqlite3_open_v2(sPath.c_str(), &p, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(p, "SELECT type, name, sql FROM sqlite_master", -1, &q, nullptr) == SQLITE_OK)
            while (sqlite3_step(q) == SQLITE_ROW) {
                std::string sRow;
                for (int i = 0; i < 3; ++i) {
                    // The sql column is NULL for the indexes SQLite makes itself for a key; such a
                    // cell becomes an empty text, as a string cannot be built from a null pointer.
                    const unsigned char* psz = sqlite3_column_text(q, i);
                    sRow += std::string(psz ? reinterpret_cast<const char*>(psz) : "") + "|";
                }
                s.insert(sRow);
            }
        // Reached after a failed prepare as well, where q is still null; sqlite3_finalize accepts
        // that.
        sqlite3_finalize(q);
    }
    // SQLite can hand out a handle even when the open fails, so the close stands outside the
    // success branch.
    sqlite3_close(p);
    return s;
}

// The schema's statements on a store end as running them one after the
// other ends: whatever table is there already (in any case, with its own
// columns) stays as it is, what is missing is made, a read-only store
// answers as the statements themselves answer.
TEST_F(BasicSqlTest, TheSchemaStatementsEndAsRunningEachOfThemEnds) {
    const std::vector<std::string> vAll = N_BasicSchema::vCreateStatements();
    std::string sEvery;
    // One script of all statements, used by the cases that start from a complete schema.
    for (const std::string& s : vAll) sEvery += s + ";";
    struct T_Case {
        const char* pszWhat;
        std::string sBefore;
        bool bReadOnly;
    } kCases[] = {
        {"an empty store", "", false},
        {"two tables there, one in lower case with other columns",
         "CREATE TABLE fin_sold(a, b); CREATE TABLE BAS_INFO(Version INT NOT NULL, MaxDate DATE NOT NULL,PRIMARY KEY (Version));",
         false},
        {"the index's table there, the index not", "CREATE TABLE INCOME_STAT_CSIN(id, x);", false},
        {"a view of a table's name", "CREATE VIEW FIC_CASH AS SELECT 1 AS a;", false},
        {"every table", sEvery, false},
        {"every table, read-only", sEvery, true},
        {"one table, read-only", "CREATE TABLE FIN_SOLD(a);", true},
    };
    // Each case prepares two equal stores: the function under test works on the first, the plain
    // statements run on this one.
    const std::string sOther = sFile() + ".plain";
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        for (const std::string& sPath : {sFile(), sOther}) {
            // The files of the case before would otherwise still hold their tables.
            std::filesystem::remove(sPath);
            sqlite3* p = nullptr;
            ASSERT_EQ(SQLITE_OK, sqlite3_open(sPath.c_str(), &p));
            // Opening alone writes no database page. Making and dropping a table gives the store
            // real content even where sBefore is empty.
            ASSERT_EQ(SQLITE_OK, sqlite3_exec(p, ("CREATE TABLE tq_first(a);" + c.sBefore + "DROP TABLE tq_first;").c_str(),
                                              nullptr, nullptr, nullptr));
            sqlite3_close(p);
        }
        auto open = [&c](CppSQLite3DB& db, const std::string& sPath) {
            if (c.bReadOnly) db.vOpenReadOnly(sPath.c_str());
            else db.vOpen(sPath.c_str());
        };
        // 0 stands for "nothing thrown", so the comparison below also covers the case where just
        // one of the two ways throws.
        int iThrown = 0, iPlainThrown = 0;
        {
            CppSQLite3DB db;
            open(db, sFile());
            try {
                vRunBasCreateStatements(db, vAll);
            } catch (const CppSQLite3Exception& e) {
                iThrown = e.iErrorCode();
            }
        }
        {
            CppSQLite3DB db;
            open(db, sOther);
            try {
                // The first statement that throws ends the loop, while those before it have taken
                // effect. The other store has to end in the same state, with the same error code.
                for (const std::string& s : vAll) db.iExecDML(s.c_str());
            } catch (const CppSQLite3Exception& e) {
                iPlainThrown = e.iErrorCode();
            }
        }
        EXPECT_EQ(iThrown, iPlainThrown);
        EXPECT_EQ(setSchemaOf(sFile()), setSchemaOf(sOther));
        // setSchemaOf gives an empty set for a store it cannot read, so two unreadable files would
        // pass as equal without this check.
        EXPECT_FALSE(setSchemaOf(sFile()).empty());
    }
}


// The per-stock readers of the day chart's fundamentals arrays, over the
// test market's database: the year-to-date statements of both tables, the
// consolidated analysis, the revenue in month order, and an id that tries
// to leave its quotes reads nothing.
TEST_F(BasicSqlTest, OneStocksRowsOfEachTable) {
    const N_QuoteServer::C_MarketData market(7);
    const std::vector<uint8_t> v = market.vFundamentalsDatabase();
    std::ofstream(sFile(), std::ios::binary).write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    const std::unique_ptr<C_BAS_SQL> pDb = C_BAS_SQL::pOpenExisting();
    C_BAS_SQL& db = *pDb;
    ASSERT_TRUE(db.bIsOpen());
    std::map<std::string, std::vector<T_ExpertMonthRow>> mMonths;
    db.iGetFinSold(mMonths);
    ASSERT_FALSE(mMonths.empty());
    const std::string sId = mMonths.begin()->first;
    I_BAS_STOCK_READER& r = db;

    // The array readers fill storage of the caller's, so the row count has to be known first and
    // the vector must hold at least as many rows as the count passed with it.
    EXPECT_EQ(24, r.iCountStockRows(BAS_TABLE_FIN_SOLD, sId));
    std::vector<T_BAS_FIN_SOLD_ROW> vSold(24);
    ASSERT_EQ(1, r.iGetFinSold(sId, 24, vSold.data()));
    // The strict comparison rules out a month that comes twice as well as a wrong order.
    for (int i = 1; i < 24; ++i) EXPECT_LT(vSold[i - 1].lYm, vSold[i].lYm);
    EXPECT_EQ(mMonths[sId][23].lSales, vSold[23].lSales);

    ASSERT_EQ(4, r.iCountStockRows(BAS_TABLE_INCOME_STAT, sId));
    ASSERT_EQ(8, r.iCountStockRows(BAS_TABLE_INCOME_STAT_IFRS, sId));
    std::vector<T_BAS_INCOME_ROW> vIfrs(8), vQuarters;
    // The last argument picks the table to read; the rows have the same type for both statement
    // tables.
    ASSERT_EQ(1, r.iGetIncomeStatIFRS(sId, 8, vIfrs.data(), BAS_TABLE_INCOME_STAT_IFRS));
    ASSERT_EQ(1, r.iGetIncomeStatCSIN(sId, vQuarters));
    ASSERT_EQ(8u, vQuarters.size());
    // Year to date: from a first quarter on, each quarter the sum of its
    // year's quarters so far.
    double dSum = 0;
    // The eight quarters may begin in the middle of a year. If they began with a third quarter,
    // its year-to-date figure would hold two quarters that are not there, so nothing is compared
    // until the last digit of a quarter is 1.
    bool bFromFirst = false;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vQuarters[i].sYqtr, vIfrs[i].sYqtr);
        if (vIfrs[i].sYqtr % 10 == 1) {
            dSum = 0;
            bFromFirst = true;
        }
        dSum += vQuarters[i].ad[BAS_INC_EPS];
        if (bFromFirst) EXPECT_NEAR(dSum, vIfrs[i].ad[BAS_INC_EPS], 0.03);
    }
    // Without this the loop could end without having compared a single sum.
    EXPECT_TRUE(bFromFirst);
    std::vector<T_BAS_INCOME_ROW> vOld(4);
    ASSERT_EQ(1, r.iGetIncomeStatIFRS(sId, 4, vOld.data(), BAS_TABLE_INCOME_STAT));
    // The last row of the older table lies before the first of the newer one, so the two do not
    // overlap.
    EXPECT_LT(vOld[3].sYqtr, vIfrs[0].sYqtr);
    // A table that holds no income statements is refused with -1, not read with the wrong columns.
    EXPECT_EQ(-1, r.iGetIncomeStatIFRS(sId, 4, vOld.data(), BAS_TABLE_FIN_SOLD));

    // The switch picks the table: the parent-only ratios sit a point below
    // the consolidated twin's in the test market.
    std::vector<T_BAS_FIN_ANALYSIS_ROW> vFa(8);
    // The same object is switched back after a consolidated read, so the choice has to be looked
    // up at each call.
    for (const bool bConsolidated : {true, false}) {
        SCOPED_TRACE(bConsolidated);
        r.vSetConsolidated(bConsolidated);
        ASSERT_EQ(8, r.iCountStockRows(BAS_TABLE_FIN_ANALYSIS, sId));
        ASSERT_EQ(1, r.iGetFinAnalysis(sId, 8, vFa.data()));
        // With the switch off the three figures expected are 19, 7 and 3 in place of 20, 8 and 4.
        const double dLess = bConsolidated ? 0.0 : 1.0;
        EXPECT_EQ(20.0 - dLess, vFa[0].ad[BAS_FA_NET_WORTH]);
        EXPECT_EQ(8.0 - dLess, vFa[0].ad[BAS_FA_ROE]);
        EXPECT_EQ(4.0 - dLess, vFa[0].ad[BAS_FA_ROA]);
    }

    // Pasted between quotes, this text would end the id and add a condition that is true for every
    // row. A count of 0 shows that it is compared as one value.
    const std::string sSneaky = sId + "' OR '1'='1";
    EXPECT_EQ(0, r.iCountStockRows(BAS_TABLE_FIN_SOLD, sSneaky));
    // vSold still holds the 24 rows read above, so it is zeroed first; otherwise lYm would show an
    // old month. The call returns 1 although no row matched, so success does not mean that rows
    // were found.
    vSold.assign(24, T_BAS_FIN_SOLD_ROW{});
    EXPECT_EQ(1, r.iGetFinSold(sSneaky, 24, vSold.data()));
    EXPECT_EQ(0, vSold[0].lYm) << "no row matched";
}

}  // namespace
