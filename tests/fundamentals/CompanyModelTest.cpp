// One company, one set of figures: the test market's fundamentals database
// and mkhistory's foreign-holdings and depository rings, read back through
// the program's own readers, state the same share count for a company, and
// its quarters' revenue is the sum of its months'.
#include "fundamentals/BasicSql.h"

#include "fundamentals/StockCapitalTable.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"
#include "platform/WinPath.h"
#include "markets/index/ChipAnalysisThread.h"
#include "quoteserver/BrokerStores.h"
#include "quoteserver/CompanyModel.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarginHistory.h"
#include "quoteserver/MarketData.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

using namespace N_Quote;

namespace {

class CompanyModelTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(m_sRoot + "/HIS/BASIC");
    }
    void TearDown() override {
        N_Fundamentals::vInitStockCapitalTable();
        vRemoveRoot();
    }
};

TEST_F(CompanyModelTest, ThreeCompaniesStateOneShareCountAndTheirMonthsSumToTheirQuarters) {
    // The server's database of 2026-11-18 and mkhistory's sixty days up to it.
    N_QuoteServer::C_MarketData market(1);
    market.vSetTradeDate(2026, 11, 18);
    const std::vector<uint8_t> vDb = market.vFundamentalsDatabase();
    ASSERT_FALSE(vDb.empty());
    std::ofstream(N_Platform::sNativePath(C_BAS_SQL::kPath), std::ios::binary)
        .write(reinterpret_cast<const char*>(vDb.data()), static_cast<std::streamsize>(vDb.size()));
    const N_QuoteServer::C_Universe& u = market.rUniverse();
    const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2026, 11, 18), 60, 0);
    int iFiles = 0;
    ASSERT_TRUE(N_QuoteServer::C_MarginHistory(u, 1, maker.vTradingDays()).bWriteForeignHoldings(iFiles, nullptr));

    const std::unique_ptr<C_BAS_SQL> pDb = C_BAS_SQL::pOpenExisting();
    ASSERT_TRUE(pDb && pDb->bIsOpen());
    N_Fundamentals::vInitStockCapitalTable();
    ASSERT_GT(pDb->iGetBalanceSheetIFRS(), 0);
    std::map<std::string, std::vector<T_ExpertMonthRow>> mMonths;
    std::map<std::string, std::vector<T_ExpertQuarterRow>> mQuarters;
    ASSERT_GT(pDb->iGetFinSold(mMonths), 0);
    ASSERT_GT(pDb->iGetIncomeStatCSIN(mQuarters), 0);

    std::set<int32_t> sCounts;
    for (const char* pszCode : {"1101", "2317", "2330"}) {
        SCOPED_TRACE(pszCode);
        // 283's 股本 (the balance sheet's capital, in lots) and 281's
        // issued lots (the foreign-holdings ring's header).
        const int32_t lCapital = N_Fundamentals::iGetStockCapital(pszCode);
        C_FILE_TWF twf;
        ASSERT_GT(twf.iCount(pszCode), 0);
        EXPECT_GT(lCapital, 0);
        EXPECT_EQ(lCapital, twf.lCapital());
        sCounts.insert(lCapital);
        // The depository holdings are a share of the same issue.
        const N_QuoteServer::T_UniverseStock* ps = nullptr;
        for (const auto& s : u.vStocks())
            if (s.sCode == pszCode) ps = &s;
        ASSERT_NE(nullptr, ps);
        const std::vector<uint8_t> vGhr = N_QuoteServer::vGhrRecords(1, *ps, maker.tStock(int(ps - u.vStocks().data())).vDays);
        ASSERT_FALSE(vGhr.empty());
        T_GHRRecord g;
        std::memcpy(&g, vGhr.data() + vGhr.size() - sizeof g, sizeof g);
        EXPECT_NEAR(double(g.alValue[0]) / lCapital * 10000, g.alValue[1], 1.0);

        // Each quarter whose three months the revenue table holds sums to
        // them, in thousands.
        std::map<int, long long> mByMonth;
        for (const T_ExpertMonthRow& r : mMonths[pszCode]) mByMonth[r.ym] = r.lSales;
        int iChecked = 0;
        for (const T_ExpertQuarterRow& q : mQuarters[pszCode]) {
            const int iYear = q.sQuarter / 10, iFirst = (q.sQuarter % 10 - 1) * 3 + 1;
            long long llSum = 0;
            int n = 0;
            for (int m = iFirst; m < iFirst + 3; ++m)
                if (const auto it = mByMonth.find(iYear * 100 + m); it != mByMonth.end()) llSum += it->second, ++n;
            if (n < 3) continue;
            EXPECT_DOUBLE_EQ(double(llSum) * 1000, q.ad[0]) << q.sQuarter;
            ++iChecked;
        }
        EXPECT_GE(iChecked, 6) << "quarters within the revenue table's 24 months";
    }
    EXPECT_EQ(3u, sCounts.size()) << "each company has an issue of its own";
}

// 營益率 of a company's newest quarter: the home page's overview takes the
// financial analysis record's R_NET_INCOME, the screening ranking the chip
// analysis' figure of the single-quarter statement; both are the company's
// operating margin, for each of the margin shapes.
TEST_F(CompanyModelTest, TheOperatingMarginReadsTheSameFromTheRatiosAndTheQuarterStatement) {
    N_QuoteServer::C_MarketData market(1);
    market.vSetTradeDate(2026, 11, 18);
    const std::vector<uint8_t> vDb = market.vFundamentalsDatabase();
    ASSERT_FALSE(vDb.empty());
    std::ofstream(N_Platform::sNativePath(C_BAS_SQL::kPath), std::ios::binary)
        .write(reinterpret_cast<const char*>(vDb.data()), static_cast<std::streamsize>(vDb.size()));
    const std::unique_ptr<C_BAS_SQL> pDb = C_BAS_SQL::pOpenExisting();
    ASSERT_TRUE(pDb && pDb->bIsOpen());
    pDb->bCnsod = true;
    std::map<std::string, std::vector<N_ApKernel::T_IncomeRow>> mIncome;
    ASSERT_GT(pDb->iGetIncomeStatCSIN(mIncome), 0);

    const N_QuoteServer::C_Universe& u = market.rUniverse();
    std::set<int> sShapes;
    for (size_t i = 0; i < u.vStocks().size() && sShapes.size() < 3; ++i) {
        const int iOrdinal = N_QuoteServer::iCompanyOrdinal(u, static_cast<int>(i));
        if (iOrdinal < 0) continue;
        const std::string& sCode = u.vStocks()[i].sCode;
        SCOPED_TRACE(sCode);
        const N_QuoteServer::C_CompanyModel company(u.vStocks()[i], iOrdinal, 2026, 11);
        const N_QuoteServer::C_CompanyModel::T_Quarter q = company.tQuarter(0);
        T_BAS_FIN_ANALYSIS_ROW a[200];
        ASSERT_GT(pDb->iGetFinAnalysis(sCode, 200, a), 0);
        const T_BAS_FIN_ANALYSIS_ROW* pNewest = std::max_element(std::begin(a), std::end(a), [](const auto& x, const auto& y) {
            return x.sYqtr < y.sYqtr;
        });
        ASSERT_EQ(q.iKey, pNewest->sYqtr);
        N_ApKernel::T_ChipIncomeStat t;
        N_ApKernel::C_ChipAnalysisThread::vCalcOperatingMargins(mIncome[sCode], t);
        EXPECT_NEAR(q.dOperating * 100, pNewest->ad[12], 1e-9) << "283";
        EXPECT_NEAR(q.dOperating * 100, t.dOperatingMargin, 1e-6) << "272";
        sShapes.insert(iOrdinal % 3);
    }
    EXPECT_EQ(3u, sShapes.size());
}

}  // namespace
