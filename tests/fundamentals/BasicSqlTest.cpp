// The fundamentals database readers: the test market's database read back
// through both forms (the expert picks then find the shapes it was made
// with), NULL cells, a missing table or column, a missing file.
#include "fundamentals/BasicSql.h"

#include "foundation/SQLiteDb.h"
#include "history/RingFile.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

using namespace N_Quote;

namespace {

class C_Capitals : public I_StockCapitalTable {
public:
    void vSetStockCapital(const std::string& s, int32_t l) override { m[s] = l; }
    void vSetReady() override { bReady = true; }
    std::map<std::string, int32_t> m;
    bool bReady = false;
};

class BasicSqlTest : public ::testing::Test {
protected:
    void SetUp() override {
        char sz[] = "/tmp/tq-basic-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(sz));
        m_sRoot = sz;
        N_Platform::vSetDataRoot(m_sRoot);
        std::filesystem::create_directories(m_sRoot + "/HIS/BASIC");
    }
    void TearDown() override {
        vSetStockCapitalTable(nullptr);
        N_Platform::vSetDataRoot(".");
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
    }
    std::string sFile() const { return N_Platform::sNativePath(C_BAS_SQL::kPath); }
    std::string m_sRoot;
};

TEST_F(BasicSqlTest, TheTestMarketsDatabaseGivesEveryConditionSomeStocks) {
    const N_QuoteServer::C_MarketData market(7);
    const std::vector<uint8_t> v = market.vFundamentalsDatabase();
    ASSERT_FALSE(v.empty());
    std::ofstream(sFile(), std::ios::binary).write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    C_BAS_SQL db;
    ASSERT_TRUE(db.bIsOpen());
    std::map<std::string, std::vector<T_ExpertMonthRow>> mMonths;
    std::map<std::string, std::vector<T_ExpertQuarterRow>> mQuarters;
    EXPECT_GT(db.iGetFinSold(mMonths), 0);
    EXPECT_GT(db.iGetIncomeStatCSIN(mQuarters), 0);
    // The chip analysis reads the same rows by column name.
    std::map<std::string, std::vector<N_ApKernel::T_FinSoldRow>> mSold;
    std::map<std::string, std::vector<N_ApKernel::T_IncomeRow>> mIncome;
    std::map<std::string, std::vector<N_ApKernel::T_FinAnalysisRow>> mAnalysis;
    std::map<std::string, std::vector<N_ApKernel::T_CashFlowRow>> mCash;
    std::map<std::string, std::vector<N_ApKernel::T_CashDividendRow>> mDividend;
    EXPECT_EQ(static_cast<int>(24 * mMonths.size()), db.iGetFinSold(mSold));
    db.iGetIncomeStatCSIN(mIncome);
    EXPECT_GT(db.iGetFinAnalysis(mAnalysis), 0);
    EXPECT_GT(db.iGetvectCashFlowIFRS(mCash), 0);
    EXPECT_GT(db.iGetvectCashFlowIFRS(mDividend), 0);
    C_Capitals capitals;
    vSetStockCapitalTable(&capitals);
    EXPECT_GT(db.iGetBalanceSheetIFRS(), 0);
    EXPECT_EQ(mMonths.size(), capitals.m.size());
    EXPECT_TRUE(capitals.bReady);
    ASSERT_FALSE(mMonths.empty());
    const std::string sFirst = mMonths.begin()->first;
    ASSERT_EQ(24u, mMonths[sFirst].size());
    EXPECT_EQ(mMonths[sFirst][23].ym, mSold[sFirst][23].ym);
    EXPECT_EQ(mMonths[sFirst][23].lSales, mSold[sFirst][23].SALES);
    EXPECT_EQ(mQuarters[sFirst][7].ad[10], mIncome[sFirst][7].NET_INC_P_SHARE_IFRS) << "column 13";
    EXPECT_EQ(mQuarters[sFirst][7].ad[4], mIncome[sFirst][7].NET_OPR_INCOME_IFRS) << "column 7";
    EXPECT_LT(mQuarters[sFirst][6].sQuarter, mQuarters[sFirst][7].sQuarter);

    std::set<int> sMet;
    for (const auto& [sCode, vRows] : mMonths) {
        T_ExpertRecord r;
        for (const T_ExpertMonthRow& m : vRows) r.mMonths.emplace(m.ym, m.lSales);
        for (const T_ExpertQuarterRow& q : mQuarters[sCode])
            r.mQuarters.emplace(q.sQuarter, T_ExpertQuarter{q.ad[10], (q.ad[0] - q.ad[1]) / q.ad[0], q.ad[4] / q.ad[0]});
        for (int c = 0; c < kExpertConditions; ++c)
            if (bMeetsExpertCondition(r, c)) sMet.insert(c);
    }
    for (int c = 0; c < kExpertConditions; ++c) EXPECT_TRUE(sMet.count(c)) << kExpertConditionNames[c];
}

TEST_F(BasicSqlTest, NullCellsReadAsMarkersAndAMissingTableReadsNothing) {
    {
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen(C_BAS_SQL::kPath));
        db.iExec("CREATE TABLE FIN_SOLD (type SMALLINT, id TEXT, ym INT, kind SMALLINT, SALES INT);"
                 "INSERT INTO FIN_SOLD VALUES (0,'2330',202402,0,NULL);"
                 "INSERT INTO FIN_SOLD VALUES (0,'2330',202401,0,5);"
                 "CREATE TABLE INCOME_STAT_CSIN (type SMALLINT, id TEXT, yqtr SMALLINT, OPR_REVENUE_IFRS DOUBLE);"
                 "INSERT INTO INCOME_STAT_CSIN VALUES (0,'2330',NULL,NULL);");
    }
    C_BAS_SQL db;
    ASSERT_TRUE(db.bIsOpen());
    std::map<std::string, std::vector<T_ExpertMonthRow>> mMonths;
    EXPECT_EQ(2, db.iGetFinSold(mMonths));
    ASSERT_EQ(2u, mMonths["2330"].size());
    EXPECT_EQ(202401, mMonths["2330"][0].ym) << "in month order";
    EXPECT_EQ(99999999, mMonths["2330"][1].lSales);
    std::map<std::string, std::vector<T_ExpertQuarterRow>> mQuarters;
    EXPECT_EQ(0, db.iGetIncomeStatCSIN(mQuarters)) << "columns 4 to 13 missing";
    std::map<std::string, std::vector<N_ApKernel::T_IncomeRow>> mIncome;
    EXPECT_EQ(0, db.iGetIncomeStatCSIN(mIncome)) << "named columns missing";
    std::map<std::string, std::vector<N_ApKernel::T_FinAnalysisRow>> mAnalysis;
    EXPECT_EQ(0, db.iGetFinAnalysis(mAnalysis)) << "no such table";
    EXPECT_TRUE(mAnalysis.empty());
}

TEST_F(BasicSqlTest, AMissingFileStaysMissingAndReadsNothing) {
    C_BAS_SQL db;
    EXPECT_FALSE(db.bIsOpen());
    std::map<std::string, std::vector<T_ExpertMonthRow>> m;
    EXPECT_EQ(0, db.iGetFinSold(m));
    EXPECT_EQ(0, db.iGetBalanceSheetIFRS());
    EXPECT_FALSE(std::filesystem::exists(sFile())) << "a read-only open creates nothing";
}

}  // namespace
