// The test server's broker day file, converted into a store that mkhistory
// made, restores that day's rows exactly: the day file and the stores come
// from one walk of the simulated market.
#include "BrokerFixture.h"

#include "history/BrokerDateText.h"
#include "quoteserver/BrokerDayFile.h"
#include "quoteserver/BrokerStores.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"

#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kServedTop = "HIS\\BROKER\\TOP.DB";

class ServedBrokerDayTest : public C_BrokerTest {};

TEST_F(ServedBrokerDayTest, ServedDayConvertedIntoTheGeneratedStoreRestoresItsRows) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, iTradeDay, 150);
    const int iDay = maker.vTradingDays().back();
    {
        N_QuoteServer::C_BrokerStoreWriter w(1);
        ASSERT_TRUE(w.bOpen());
        for (size_t i = 0; i < u.vStocks().size(); ++i) {
            const auto& s = u.vStocks()[i];
            if (s.byMarket != N_QuoteServer::kMarketListed && s.byMarket != N_QuoteServer::kMarketOtc) continue;
            ASSERT_TRUE(w.bAddStock(s, maker.tStock(static_cast<int>(i)).vDays));
        }
        ASSERT_TRUE(w.bClose());
    }
    char szDate[11];
    vDayToDateText(iDay, szDate, sizeof szDate);
    const std::string sWhere = std::string(" from Top where Date='") + szDate + "' order by StockId, BrokerId";
    const auto vExpected = vRows(kServedTop, ("select *" + sWhere).c_str());
    ASSERT_GT(vExpected.size(), 10u);
    vExec(kServedTop, std::string("DELETE FROM Top WHERE Date='") + szDate + "'");

    std::vector<N_QuoteServer::T_TeleFile> vFiles;
    ASSERT_EQ(N_QuoteServer::eBrokerDayFiles(u, maker, 1, iDay, vFiles), N_QuoteServer::C_TeleDownload::SERVED);
    ASSERT_EQ(vFiles.size(), 1u);
    EXPECT_EQ(vFiles[0].first, N_QuoteServer::C_TeleDownload::sDayText(iDay) + ".BK0");
    vWrite(vFiles[0].first, std::string(vFiles[0].second.begin(), vFiles[0].second.end()));
    ASSERT_TRUE(bConvertBrokerDay(iDay));
    EXPECT_EQ(vRows(kServedTop, ("select *" + sWhere).c_str()), vExpected);
    // Each branch of the day is listed with its totals.
    const auto vBranches = vRows("HIS\\BROKER\\TURNOVER.DB", "select BrokerId from Turnover order by BrokerId");
    const auto vTraded = vRows(kServedTop, ("select distinct BrokerId" + std::string(" from Top where Date='") + szDate +
                                            "' order by BrokerId").c_str());
    EXPECT_EQ(vBranches, vTraded);
    m_llNow = llAtTen(iDay + 1);
    vMaintainBrokerDB();
    int32_t lBegin = 0, lEnd = 0;
    ASSERT_TRUE(bGetTopDbDateRange(lBegin, lEnd));
    EXPECT_EQ(lEnd, iDay);
    // A day without trading is not served.
    EXPECT_EQ(N_QuoteServer::eBrokerDayFiles(u, maker, 1, iDay + 400, vFiles), N_QuoteServer::C_TeleDownload::NO_TRADING);
}

// The single-stock ranking writes "%3d %s" in a cell of twelve bytes: the
// names must differ within the eight bytes after the rank.
TEST(ServedBrokerNames, EveryBranchIsToldApartWithinEightBytes) {
    std::set<std::string> setShown;
    for (const std::string& sBranch : N_QuoteServer::vSimulatedBranches()) {
        const std::string s = N_QuoteServer::sSimulatedBranchName(sBranch);
        EXPECT_LE(s.size(), 8u) << s;
        EXPECT_TRUE(setShown.insert(s.substr(0, 8)).second) << s;
    }
}

}  // namespace
