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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

// mkhistory's stores cover the whole history, however long --days made it
// (past the 120 days they once stopped at): each stock's store holds, day by
// day, the items the days list under its code (the day archives the
// download serves), and those alone.
TEST(ServedNewsDay, TheStoresHoldEveryDayOfTheHistory) {
    const C_ScopedDataRoot root;
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0, 12, 2026, 30);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 30);
    const std::vector<int> vDays = C_TeleDownload(u, 1, iTradeDay, 150, 1).vTradingDays();
    ASSERT_EQ(150u, vDays.size());
    const N_QuoteServer::C_StockNewsHistory news(u, 1, vDays);
    int iItems = 0;
    ASSERT_TRUE(news.bWriteAll(iItems, {}));
    std::map<std::string, std::vector<std::string>> mExpected;  // "time title" by code, in day order
    for (const int iDay : vDays)
        for (const N_QuoteServer::T_StockNewsDayItem& t : news.vDayItems(iDay))
            for (const std::string& sCode : vSplitNewsWords(t.sStocks)) mExpected[sCode].push_back(t.sTime + " " + t.sTitle);
    ASSERT_EQ(mExpected.size(), u.vStocks().size());
    int iRows = 0;
    for (const auto& [sCode, vExpected] : mExpected) {
        SCOPED_TRACE(sCode);
        C_HisNewsDB db;
        ASSERT_TRUE(db.bOpen(sCode));
        std::vector<T_HisNewsItem> vRows;
        ASSERT_TRUE(db.bLoadList(vRows, ""));
        std::vector<std::string> vGot;
        std::set<std::string> sDates;
        for (const T_HisNewsItem& r : vRows) {
            vGot.push_back(r.publishTime + " " + r.title);
            sDates.insert(r.publishTime.substr(0, 10));
        }
        std::vector<std::string> vWant = vExpected;
        std::sort(vGot.begin(), vGot.end());
        std::sort(vWant.begin(), vWant.end());
        EXPECT_EQ(vGot, vWant);
        // Every stock has news on every trading day.
        EXPECT_EQ(sDates.size(), vDays.size());
        iRows += static_cast<int>(vRows.size());
    }
    EXPECT_EQ(iRows, iItems);
}

}  // namespace
