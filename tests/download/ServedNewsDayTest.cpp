// The test server's per-stock news kind (147): a history day's archive, as
// the download brings it into the data root, converts into the stocks'
// news stores with that day's items; days it does not hold end well empty.
#include "news/HisNewsStore.h"
#include "news/StockNewsImport.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/StockNewsHistory.h"
#include "quoteserver/TeleDownload.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using N_QuoteServer::C_TeleDownload;

TEST(ServedNewsDay, AHistoryDaysArchiveConvertsIntoThatDaysItems) {
    const C_ScopedDataRoot root;
    const std::string& sRoot = root.sRoot();
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0, 12, 2026, 30);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 30);
    C_TeleDownload tele(u, 1, iTradeDay, 20, 1);
    const std::vector<int> vDays = tele.vTradingDays();
    ASSERT_EQ(20u, vDays.size());
    const int iDay = vDays[10];

    std::vector<N_QuoteServer::T_TeleFile> vFiles;
    ASSERT_EQ(C_TeleDownload::SERVED, tele.eDayFiles(N_QuoteServer::kTeleCodeStockNews, iDay, {}, vFiles));
    ASSERT_EQ(1u, vFiles.size());
    EXPECT_EQ(C_TeleDownload::sFirstName(N_QuoteServer::kTeleCodeStockNews, iDay), vFiles[0].first);
    std::ofstream(sRoot + "/" + vFiles[0].first, std::ios::binary)
        .write(reinterpret_cast<const char*>(vFiles[0].second.data()), static_cast<std::streamsize>(vFiles[0].second.size()));
    ASSERT_TRUE(bConvertStockNewsDay(iDay, true, ""));

    // Every stock the day's items name has their titles in its store.
    const N_QuoteServer::C_StockNewsHistory news(u, 1, vDays);
    const std::vector<N_QuoteServer::T_StockNewsDayItem> vItems = news.vDayItems(iDay);
    ASSERT_FALSE(vItems.empty());
    int iChecked = 0;
    for (const N_QuoteServer::T_StockNewsDayItem& t : vItems)
        for (const std::string& sCode : vSplitNewsWords(t.sStocks)) {
            C_HisNewsDB db;
            ASSERT_TRUE(db.bOpen(sCode)) << sCode;
            std::vector<T_HisNewsItem> vRows;
            ASSERT_TRUE(db.bLoadList(vRows, ""));
            std::set<std::string> sTitles;
            for (const T_HisNewsItem& r : vRows) sTitles.insert(r.title);
            EXPECT_EQ(1u, sTitles.count(t.sTitle)) << sCode << " " << t.sTitle;
            ++iChecked;
        }
    EXPECT_GT(iChecked, 0);

    // A Saturday (day 0 was a Thursday), a day before the history and the
    // trade date before its close have no archive.
    const int iSaturday = iDay + (6 - (iDay + 4) % 7 + 7) % 7;
    for (const int iNone : {iSaturday, vDays.front() - 30, iTradeDay}) {
        SCOPED_TRACE(iNone);
        vFiles.clear();
        EXPECT_EQ(C_TeleDownload::NO_TRADING, tele.eDayFiles(N_QuoteServer::kTeleCodeStockNews, iNone, {}, vFiles));
        EXPECT_TRUE(vFiles.empty());
    }
}

}  // namespace
