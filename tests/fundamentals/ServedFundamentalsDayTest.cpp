// The test server's fundamentals kind (141) on the trade date past its
// close: the day's archives unpack into the four statement files, which
// the program's import applies to the database pushed at the login without
// an error, restating the same rows (none doubled), the newest month and
// quarter as the company model states them, and the date mark moves to
// the trade date.
#include "fundamentals/BasicImport.h"
#include "fundamentals/BasicSql.h"

#include "platform/WinPath.h"
#include "quoteserver/CompanyModel.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/TeleDownload.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class ServedFundamentalsDay : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(m_sRoot + "/HIS/BASIC");
    }
    void TearDown() override {
        vRemoveRoot();
    }
    long long llQuery(const std::string& sSql) const {
        sqlite3* db = nullptr;
        long long ll = -1;
        if (sqlite3_open_v2((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* p = nullptr;
            if (sqlite3_prepare_v2(db, sSql.c_str(), -1, &p, nullptr) == SQLITE_OK && sqlite3_step(p) == SQLITE_ROW)
                ll = sqlite3_column_int64(p, 0);
            sqlite3_finalize(p);
        }
        sqlite3_close(db);
        return ll;
    }
};

TEST_F(ServedFundamentalsDay, TheTradeDatesStatementsApplyWholeAndRestateTheCompanyModel) {
    N_QuoteServer::C_MarketData market(1);
    market.vSetTradeDate(2026, 11, 18);
    const int iDay = N_QuoteServer::C_HistoryMaker::iDayOf(2026, 11, 18);
    const std::vector<uint8_t> vDb = market.vFundamentalsDatabase();
    std::ofstream(N_Platform::sNativePath(C_BAS_SQL::kPath), std::ios::binary)
        .write(reinterpret_cast<const char*>(vDb.data()), static_cast<std::streamsize>(vDb.size()));
    const char* const apszTables[] = {"CORBAS", "BBSCOR", "FIN_SOLD", "FIN_SOLD_CNSOD", "FIN_EARN", "FIN_EARN_CNSOD",
                                      "FIC_CASH", "INCOME_STAT_CSIN", "CURRENCY_STAT"};
    std::vector<long long> vBefore;
    for (const char* psz : apszTables) vBefore.push_back(llQuery(std::string("select count(*) from ") + psz));

    // Served only once the day has closed.
    N_QuoteServer::C_TeleDownload tele(market.rUniverse(), 1, iDay, 30, 2);
    std::vector<N_QuoteServer::T_TeleFile> vFiles;
    ASSERT_EQ(N_QuoteServer::C_TeleDownload::NO_TRADING, tele.eDayFiles(N_QuoteServer::kTeleCodeFundamentals, iDay, {}, vFiles));
    ASSERT_EQ(N_QuoteServer::C_TeleDownload::SERVED,
              tele.eDayFiles(N_QuoteServer::kTeleCodeFundamentals, iDay, {&market, nullptr, nullptr}, vFiles));
    ASSERT_EQ(3u, vFiles.size());
    EXPECT_EQ(N_QuoteServer::C_TeleDownload::sFirstName(N_QuoteServer::kTeleCodeFundamentals, iDay), vFiles[0].first);
    for (const auto& [sName, v] : vFiles)
        std::ofstream(N_Platform::sNativePath(sName), std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));

    ASSERT_TRUE(bCheckBasSqlFiles(static_cast<int16_t>(iDay), ""));
    ASSERT_EQ(1, C_BAS_SQL::bImportSqlFiles(iDay, ""));
    EXPECT_FALSE(std::filesystem::exists(m_sRoot + "/BAS_ERR.TXT")) << "a statement was refused";
    int iMax = 0;
    ASSERT_TRUE(bGetBasMaxDate(&iMax));
    EXPECT_EQ(iDay, iMax);
    // Every row restated in place: the same counts, each table reached.
    for (size_t i = 0; i < std::size(apszTables); ++i)
        EXPECT_EQ(vBefore[i], llQuery(std::string("select count(*) from ") + apszTables[i])) << apszTables[i];

    // The newest month's revenue and the newest quarter of three companies
    // are their model's.
    const auto& vStocks = market.rUniverse().vStocks();
    for (const char* pszCode : {"1101", "2317", "2330"}) {
        SCOPED_TRACE(pszCode);
        const auto it = std::find_if(vStocks.begin(), vStocks.end(), [&](const auto& s) { return s.sCode == pszCode; });
        ASSERT_NE(vStocks.end(), it);
        const int iStock = static_cast<int>(it - vStocks.begin());
        const N_QuoteServer::C_CompanyModel company(*it, N_QuoteServer::iCompanyOrdinal(market.rUniverse(), iStock), 2026, 11);
        EXPECT_EQ(company.llMonthSales(202610),
                  llQuery(std::string("select SALES from FIN_SOLD where id='") + pszCode + "' and ym=202610"));
        EXPECT_EQ(company.llMonthSales(202610) * 6 / 5,
                  llQuery(std::string("select SALES from FIN_SOLD_CNSOD where id='") + pszCode + "' and ym=202610"));
        const N_QuoteServer::C_CompanyModel::T_Quarter q = company.tQuarter(0);
        EXPECT_EQ(20263, q.iKey);
        EXPECT_EQ(std::llround(q.dRevenue), llQuery(std::string("select cast(OPR_REVENUE_IFRS as integer) from "
                                                                "INCOME_STAT_CSIN where id='") +
                                                    pszCode + "' and yqtr=20263"));
    }
}

}  // namespace
