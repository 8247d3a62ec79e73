// The institutional kind over the program's converter: the test server's
// base files of two days convert into HIS\MII\MII.DB, each stock's JP file
// and JP\CONVDATE, their files go, the other institutional files stay and
// the missing converters are traced once.
#include "convert/TransJPDownload.h"
#include "convert/DropFolder.h"
#include "convert/FuOpJPDB.h"
#include "history/TopJPDB.h"

#include "decode/StockNameLookup.h"
#include "display/TeleChannel.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"
#include "decode/StockNameTable.h"
#include "download/ChipKinds.h"
#include "download/FileArrReader.h"
#include "download/TeleHistory.h"
#include "download/TeleKinds.h"
#include "download/TeleServices.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/TeleDownload.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class TransJPDownload : public ::testing::Test, protected C_TempRootFolder {
protected:
    // The root folder has to exist before a test writes files, and the name table and the
    // conversion are program-wide, so TearDown has to undo both.
    void SetUp() override {
        vMakeRoot();
        const std::vector<uint8_t> v = m_market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        // release() gives up this side's ownership of the table; vFreeNameTables in TearDown is
        // the counterpart.
        vInstallStockNameTable(p.release());
        vSetInstitutionalConversion(&m_tConversion);
    }
    void TearDown() override {
        // The hook points at a member of this fixture, so it must be cleared before the object
        // goes.
        vSetInstitutionalConversion(nullptr);
        vFreeNameTables();
        vRemoveRoot();
    }
    // The folder in sName must already exist, as nothing here creates it; the drop folder tests
    // make "cvstrans" first.
    void vWriteFile(const std::string& sName, const std::vector<uint8_t>& v) {
        std::ofstream f(N_Platform::sNativePath(sName), std::ios::binary);
        f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    }
    // iSize is the record's length in bytes. A stock's file has 14, the two-byte date and three
    // four-byte nets; JP\CONVDATE has 2, just the day, so its entries are merely counted.
    std::vector<T_JP_DATA> vRecords(const std::string& sPath, int iSize) {
        std::vector<T_JP_DATA> v;
        C_FileArrReaderBase<short> r(sPath, iSize, 6);
        T_JP_DATA t;
        while (r.bReadNext(&t)) v.push_back(t);
        return v;
    }
    // Despite the name, it counts the distinct dates in the table and not its rows. The answer is
    // -1 when the database can't be opened or queried, which differs from 0 for an empty table.
    int iMiiRows() {
        sqlite3* db = nullptr;
        int n = -1;
        // Opening read-only keeps the check from creating the database it is looking for.
        if (sqlite3_open_v2(N_Platform::sNativePath("HIS\\MII\\MII.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* p = nullptr;
            if (sqlite3_prepare_v2(db, "select count(distinct Date) from MII", -1, &p, nullptr) == SQLITE_OK &&
                sqlite3_step(p) == SQLITE_ROW)
                n = sqlite3_column_int(p, 0);
            sqlite3_finalize(p);
        }
        // Closed after a failed open too, since SQLite usually hands out a handle even then.
        // Finalizing a null statement does nothing, so the block above needs no test for it.
        sqlite3_close(db);
        return n;
    }

    // The same 7 is passed on to the histories that the tests build over this market's universe.
    const N_QuoteServer::C_MarketData m_market{7};
    C_TransJPDownload m_tConversion;
};

TEST_F(TransJPDownload, TheServersTwoDaysConvertAreRecordedAndTheirBaseFilesGo) {
    const N_QuoteServer::C_Universe& u = m_market.rUniverse();
    const N_QuoteServer::C_HistoryMaker maker(u, 7, 20451, 30);
    const N_QuoteServer::C_InstitutionalHistory h(u, 7, maker.vTradingDays(), 20);
    const std::vector<int>& vDays = maker.vTradingDays();
    // Guards the index below: with fewer than two days, size() - 2 would wrap around to a huge
    // number.
    ASSERT_GE(vDays.size(), 2u);
    const int32_t lFirst = vDays[vDays.size() - 2], lLast = vDays.back();
    // Walks the calendar days from the one trading day to the next and skips those between them:
    // after a Friday and a Monday, the weekend gets no files. The binary search relies on the
    // trading days being in ascending order.
    for (int32_t d = lFirst; d <= lLast; ++d) {
        if (!std::binary_search(vDays.begin(), vDays.end(), static_cast<int>(d))) continue;
        vWriteFile(sTeleDayText(d) + ".QSD", h.vQsdFile(d, false));
        // The flag picks the market: false gives the listed stocks' .QSD, true the OTC stocks'
        // .QS1. A day counts as converted when both are there.
        vWriteFile(sTeleDayText(d) + ".QS1", h.vQsdFile(d, true));
        // Three bytes are enough here, since the test asks nothing of this file but that it is
        // gone afterwards.
        vWriteFile(sTeleDayText(d) + ".OTH", {1, 2, 3});
        const std::string sFoq = h.sFoqFile(d);
        vWriteFile(sTeleDayText(d) + ".FOQ", std::vector<uint8_t>(sFoq.begin(), sFoq.end()));
        // The large-trader file is a zip archive whose one entry has the same day and the
        // extension .TL_. That is why .TL_ is also among the files that must be gone at the end.
        vWriteFile(sTeleDayText(d) + ".TLD", N_QuoteServer::vZipOneEntry(sTeleDayText(d) + ".TL_", h.sTlFile(d)));
    }
    N_TeleHistory::C_StockJpHisData tKind;
    // Listens from just before the conversion, so the lines examined at the end are those of the
    // conversion.
    C_TraceCapture trace;
    ASSERT_TRUE(tKind.bConvertDays(lFirst, lLast, true));
    for (int32_t d : {lFirst, lLast}) {
        for (const char* psz : {".QSD", ".QS1"}) EXPECT_FALSE(N_Platform::bPathExists(sTeleDayText(d) + psz)) << d << psz;
        // The other-items, futures institutional and large-trader files went with their conversions.
        for (const char* psz : {".OTH", ".FOQ", ".TLD", ".TL_"}) EXPECT_FALSE(N_Platform::bPathExists(sTeleDayText(d) + psz)) << d << psz;
    }
    // The futures institutional and large-trader stores end on the last day.
    int32_t lFutures = 0, lLarge = 0;
    // Both days start at 0, so a call that reported success without setting its day would still
    // fail the comparison with lLast.
    EXPECT_TRUE(m_tConversion.bGetFuturesJPMaxDate(lFutures));
    EXPECT_TRUE(m_tConversion.bGetLargeTradeMaxDate(lLarge));
    EXPECT_EQ(lLast, lFutures);
    EXPECT_EQ(lLast, lLarge);
    const std::vector<T_JP_DATA> vConv = vRecords(kJpConvDateFile, 2);
    // One entry for each converted day, the first and the last.
    ASSERT_EQ(2u, vConv.size());
    EXPECT_EQ(lLast, tKind.lLastConvertedDay());
    EXPECT_EQ(2, iMiiRows());
    // 2330's JP file has both days' nets of the history.
    const auto it = std::find_if(u.vStocks().begin(), u.vStocks().end(), [](const auto& s) { return s.sCode == "2330"; });
    ASSERT_NE(u.vStocks().end(), it);
    // A stock's position in the universe is also its index in the history, so the iterator's
    // distance from the start selects 2330's nets. The assertion above must come first, as the end
    // position would name no stock.
    const std::vector<N_QuoteServer::T_InstitutionalDay> vNets = h.vStock(static_cast<int>(it - u.vStocks().begin()));
    const std::vector<T_JP_DATA> v2330 = vRecords("JP\\2330.JP", 14);
    ASSERT_EQ(2u, v2330.size());
    for (size_t k = 0; k < 2; ++k) {
        // The history holds more days than were converted, so its last two are set against the
        // file's two, older first. With 20 entries, indexes 18 and 19 would meet records 0 and 1.
        const N_QuoteServer::T_InstitutionalDay& n = vNets[vNets.size() - 2 + k];
        // The unary plus hands the comparison a copied value instead of a reference to a field
        // inside the record.
        EXPECT_EQ(n.iDay, +v2330[k].sDate);
        EXPECT_EQ(n.lForeign, +v2330[k].lForeign);
        EXPECT_EQ(n.lTrust, +v2330[k].lTrust);
        EXPECT_EQ(n.lDealer, +v2330[k].lDealer);
    }
    const std::vector<std::string> vLines = trace.vLines();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // No line of this kind may appear: whatever service the kind asked for was found.
    EXPECT_EQ(0, std::count_if(vLines.begin(), vLines.end(), [](const std::string& s) {
                  return s.rfind("[Download] asked, no service:", 0) == 0;
              }));
}

TEST_F(TransJPDownload, ADayWithoutItsOtcFileIsNotRecordedAndKeepsItsListedFile) {
    const N_QuoteServer::C_Universe& u = m_market.rUniverse();
    const N_QuoteServer::C_HistoryMaker maker(u, 7, 20451, 30);
    const N_QuoteServer::C_InstitutionalHistory h(u, 7, maker.vTradingDays(), 20);
    const int32_t lDay = maker.vTradingDays().back();
    // Just the listed stocks' file is written. Its content is good, so what is tested is the lack
    // of the .QS1 alone.
    vWriteFile(sTeleDayText(lDay) + ".QSD", h.vQsdFile(lDay, false));
    N_TeleHistory::C_StockJpHisData tKind;
    // The call still reports true: an incomplete day isn't an error, it is merely not recorded,
    // and its file stays for a later run.
    ASSERT_TRUE(tKind.bConvertDays(lDay, lDay, true));
    EXPECT_TRUE(N_Platform::bPathExists(sTeleDayText(lDay) + ".QSD"));
    EXPECT_FALSE(N_Platform::bPathExists(kJpConvDateFile));
    // Without JP\CONVDATE the day is 2330's file's, which the listed file wrote.
    EXPECT_EQ(lDay, tKind.lLastConvertedDay());
}

// The server's trade date past its close continues the history's walk: the
// days before keep the files mkhistory's JP files were made from, and the
// kind converts the two days into 2330's file one after the other.
TEST_F(TransJPDownload, TheTradeDatePastItsCloseIsServedAfterTheHistorysDays) {
    const N_QuoteServer::C_Universe& u = m_market.rUniverse();
    constexpr int iTradeDay = 20451;
    // This object finds its own trading days, and they end before iTradeDay. The history below is
    // built from the same days so that its files can be compared with the served ones.
    N_QuoteServer::C_TeleDownload tele(u, 7, iTradeDay);
    const std::vector<int> vDays = tele.vTradingDays();
    ASSERT_FALSE(vDays.empty());
    ASSERT_LT(vDays.back(), iTradeDay);
    const N_QuoteServer::C_InstitutionalHistory h(u, 7, vDays);
    // Handing over the market is what marks the trade date as closed. With an empty T_TeleToday
    // the same request is answered with NO_TRADING.
    const N_QuoteServer::T_TeleToday tClosed{&m_market, nullptr, nullptr};
    std::vector<N_QuoteServer::T_TeleFile> v;
    EXPECT_EQ(N_QuoteServer::C_TeleDownload::NO_TRADING,
              tele.eDayFiles(N_QuoteServer::kTeleCodeStockJp, iTradeDay, N_QuoteServer::T_TeleToday{}, v))
        << "not before the close";
    // The older day goes first, as the trade date's figures continue from the history's last day.
    for (int iDay : {vDays.back(), iTradeDay}) {
        ASSERT_EQ(N_QuoteServer::C_TeleDownload::SERVED, tele.eDayFiles(N_QuoteServer::kTeleCodeStockJp, iDay, tClosed, v));
        // The same vector is used for both days, so a count of 4 on the second pass also shows
        // that the call replaces its content and doesn't append.
        ASSERT_EQ(4u, v.size());  // .QSD, .QS1, .FOQ, .TLD
        // The comparison applies to the history's day alone, because h knows nothing of the trade
        // date. Entry 0 is the .QSD file.
        if (iDay == vDays.back()) EXPECT_EQ(h.vQsdFile(iDay, false), v[0].second) << "the history's day is unchanged";
        for (const auto& [sName, vBytes] : v) vWriteFile(sName, vBytes);
    }
    N_TeleHistory::C_StockJpHisData tKind;
    ASSERT_TRUE(tKind.bConvertDays(vDays.back(), iTradeDay, true));
    const auto it = std::find_if(u.vStocks().begin(), u.vStocks().end(), [](const auto& s) { return s.sCode == "2330"; });
    ASSERT_NE(u.vStocks().end(), it);
    const std::vector<T_JP_DATA> v2330 = vRecords("JP\\2330.JP", 14);
    ASSERT_EQ(2u, v2330.size());
    // Record 0 is the history's last day, so it must agree with the last entry of the stock's
    // nets; record 1 is the trade date.
    EXPECT_EQ(h.vStock(static_cast<int>(it - u.vStocks().begin())).back().lForeign, +v2330[0].lForeign);
    EXPECT_EQ(iTradeDay, +v2330[1].sDate);
    EXPECT_EQ(iTradeDay, tKind.lLastConvertedDay());
}

// The download screen follows the institutional converters: each one's
// title on the message line ("讀取中間檔...", "三大法人資料庫", "三大法人指標",
// "期貨交易", "選擇權交易", "大額交易") and the stock line with what it
// converts (stock codes, futures products, large-trade contracts as
// route-index-month-put/call), cleared after each, the transfer type left.
TEST_F(TransJPDownload, TheDownloadScreenShowsEachConvertersProgress) {
    // A clock that moves a second at every look: every stock text is due.
    class C_Stepping : public N_Platform::I_Clock {
    public:
        // The tick count grows with each call and not with real time, so 1000 milliseconds seem to
        // pass between two looks and no text is held back as too soon after the last.
        uint32_t dwTickCount() override { return m_dw += 1000; }
        N_Platform::T_LocalTime tLocalTime() override { return {}; }
        int64_t llUnixTime() override { return 1700000000; }
        uint32_t m_dw = 1000;
    } tClock;
    N_Platform::vSetClock(&tClock);
    // Takes the program-wide hooks back even when a failed assertion leaves the test early. It is
    // declared after the clock, so it runs while the clock still exists.
    struct T_Restore {
        ~T_Restore() {
            N_Platform::vSetClock(nullptr);
            // The lines object is declared later than this one and is already gone when this runs,
            // so its pointer has to be dropped before the state is reset.
            vSetTeleLines(nullptr);
            vResetTeleState();
        }
    } tRestore;
    vResetTeleState();
    class C_Lines : public I_TeleLines {
    public:
        // Each call is kept as one text with the line's name in front and "-" for a clearing, so a
        // single list shows the order across the three lines.
        void vShowMessage(const std::string& s) override { v.push_back("msg " + s); }
        void vClearMessage() override { v.push_back("msg -"); }
        void vShowTransType(const std::string& s) override { v.push_back("type " + s); }
        void vClearTransType() override { v.push_back("type -"); }
        void vShowStock(const std::string& s) override { v.push_back("stock " + s); }
        void vClearStock() override { v.push_back("stock -"); }
        std::vector<std::string> v;
    } tLines;
    vSetTeleLines(&tLines);
    N_System::N_Channel::C_Channel tListener;
    // The listener has to be open before a converter runs, because the progress texts reach the
    // screen through this channel.
    ASSERT_GE(tListener.iOpenListener(kTeleChannelName), 0);
    // Passes the waiting texts to the screen code, which calls tLines. Until this runs, the list
    // stays empty. The front message is used before it is popped, since the pointer leads into the
    // channel's own data.
    auto drain = [&] {
        while (tListener.bHasMessage()) {
            vOnTeleChannelText(reinterpret_cast<const char*>(tListener.pFrontData()));
            tListener.vPopFront();
        }
    };
    const N_QuoteServer::C_Universe& u = m_market.rUniverse();
    const N_QuoteServer::C_HistoryMaker maker(u, 7, 20451, 30);
    const N_QuoteServer::C_InstitutionalHistory h(u, 7, maker.vTradingDays(), 20);
    const int32_t lDay = maker.vTradingDays().back();
    vWriteFile(sTeleDayText(lDay) + ".QSD", h.vQsdFile(lDay, false));
    const std::string sFoq = h.sFoqFile(lDay);
    vWriteFile(sTeleDayText(lDay) + ".FOQ", std::vector<uint8_t>(sFoq.begin(), sFoq.end()));
    vWriteFile(sTeleDayText(lDay) + ".TLD", N_QuoteServer::vZipOneEntry(sTeleDayText(lDay) + ".TL_", h.sTlFile(lDay)));
    // Each step has the call to run, the titles expected in that order, and a test that at least
    // one stock text must pass.
    const struct {
        const char* pszStep;
        std::function<bool()> fnRun;
        std::vector<std::string> vTitles;
        std::function<bool(const std::string&)> fnStock;
        bool bTypeStands = true;  // the drop folder's walk clears its category's type itself
    } aSteps[] = {
        {"institutional indicators", [&] { return m_tConversion.iConvertQsdDay(lDay, "") == 1; },
         {"讀取中間檔...", "三大法人資料庫", "三大法人指標"}, [](const std::string& s) { return s == "2330"; }},
        {"futures institutional", [&] { return m_tConversion.bConvertFuturesJPDay(lDay, ""); }, {"期貨交易", "選擇權交易"},
         [](const std::string& s) { return !s.empty() && s.find('-') == std::string::npos; }},
        {"large traders", [&] { return m_tConversion.iConvertLargeTradeDay(lDay, "") == 1; }, {"大額交易"},
         [](const std::string& s) {
             unsigned a = 0, b = 0, c = 0;
             char d = 0;
             // A full text has 2 + 4 + 2 hexadecimal digits, one letter and three hyphens, 12
             // characters. The length must be checked as well, because sscanf accepts fewer
             // digits: "1-2-3-C" would also fill the four values.
             return s.size() == 12 && std::sscanf(s.c_str(), "%2X-%4X-%2X-%c", &a, &b, &c, &d) == 4;
         }},
        {"institutional indicators from the drop folder",
         [&] {
             // The file is put in the drop folder inside the step itself, so the walk finds it
             // there. The walk's success is read from the file being gone.
             std::filesystem::create_directories(N_Platform::sNativePath("cvstrans"));
             vWriteFile("cvstrans\\" + sTeleDayText(lDay) + ".QSD", h.vQsdFile(lDay, false));
             vConvertDropFolder(rProgramDropSteps());
             return !N_Platform::bPathExists("cvstrans\\" + sTeleDayText(lDay) + ".QSD");
         },
         {"讀取中間檔...", "三大法人資料庫", "三大法人指標"}, [](const std::string& s) { return s == "2330"; }, false},
    };
    for (const auto& t : aSteps) {
        SCOPED_TRACE(t.pszStep);
        // Emptied for each step, so a title left by the step before can't satisfy this one.
        tLines.v.clear();
        ASSERT_TRUE(t.fnRun());
        // The texts are handed over after the converter has returned, so everything below looks at
        // the finished list.
        drain();
        const std::vector<std::string>& v = tLines.v;
        // Each title is searched for from where the one before was found, so a title that appears
        // too early doesn't count.
        size_t iAt = 0;
        for (const std::string& sTitle : t.vTitles) {
            const auto it = std::find(v.begin() + static_cast<std::ptrdiff_t>(iAt), v.end(), "msg " + sTitle);
            ASSERT_NE(it, v.end()) << sTitle << " in order";
            iAt = static_cast<size_t>(it - v.begin());
        }
        EXPECT_TRUE(std::any_of(v.begin(), v.end(), [&](const std::string& s) {
            // The six characters cut off are "stock " with its blank, which leaves the bare code,
            // product or contract. The clearing entry is ruled out first, or its "-" would be
            // judged as a stock text.
            return s.rfind("stock ", 0) == 0 && s != "stock -" && t.fnStock(s.substr(6));
        })) << "a stock line of the step";
        ASSERT_FALSE(v.empty());
        EXPECT_TRUE(std::find(v.begin(), v.end(), "stock -") != v.end()) << "the stock line cleared";
        // The walk over the drop folder clears the transfer type itself, so this check is left out
        // for that step.
        if (t.bTypeStands)
            EXPECT_TRUE(std::find(v.begin(), v.end(), "type -") == v.end()) << "the transfer type stands";
    }
}

// A day's .QSD, .TLD and .FOQ dropped together: the category they share
// runs once, its large-trader and futures-institutional converters delete
// their files, and nothing is left for the walk to convert again.
TEST_F(TransJPDownload, TheDropFolderConvertsADaysInstitutionalFilesOnceAndRemovesThem) {
    // Runs on an early exit too. The lines are unhooked before the state is reset, because tLines
    // is declared later and already destroyed by then.
    struct T_Restore {
        ~T_Restore() {
            vSetTeleLines(nullptr);
            vResetTeleState();
        }
    } tRestore;
    vResetTeleState();
    class C_Lines : public I_TeleLines {
    public:
        void vShowMessage(const std::string&) override {}
        void vClearMessage() override {}
        // Just the transfer type is kept, without a prefix; it is the text that tells how often a
        // category was started.
        void vShowTransType(const std::string& s) override { v.push_back(s); }
        void vClearTransType() override {}
        void vShowStock(const std::string&) override {}
        void vClearStock() override {}
        std::vector<std::string> v;
    } tLines;
    vSetTeleLines(&tLines);
    N_System::N_Channel::C_Channel tListener;
    ASSERT_GE(tListener.iOpenListener(kTeleChannelName), 0);
    const N_QuoteServer::C_Universe& u = m_market.rUniverse();
    const N_QuoteServer::C_HistoryMaker maker(u, 7, 20451, 30);
    const N_QuoteServer::C_InstitutionalHistory h(u, 7, maker.vTradingDays(), 20);
    const int32_t lDay = maker.vTradingDays().back();
    // The folder belongs to the file names alone. The entry inside the .TLD archive is named
    // without it.
    const std::string sDay = "cvstrans\\" + sTeleDayText(lDay);
    std::filesystem::create_directories(N_Platform::sNativePath("cvstrans"));
    vWriteFile(sDay + ".QSD", h.vQsdFile(lDay, false));
    const std::string sFoq = h.sFoqFile(lDay);
    vWriteFile(sDay + ".FOQ", std::vector<uint8_t>(sFoq.begin(), sFoq.end()));
    vWriteFile(sDay + ".TLD", N_QuoteServer::vZipOneEntry(sTeleDayText(lDay) + ".TL_", h.sTlFile(lDay)));
    // Begins before the walk so that it hears of any file the walk looks for and doesn't find.
    C_TraceCapture tTrace;
    vConvertDropFolder(rProgramDropSteps());
    // The walk is over by now; its texts have been waiting in the channel and reach tLines here.
    while (tListener.bHasMessage()) {
        vOnTeleChannelText(reinterpret_cast<const char*>(tListener.pFrontData()));
        tListener.vPopFront();
    }
    // .TL_ was not dropped itself. It is the name of the archive's entry, checked so that no
    // unpacked copy stays in the folder either.
    for (const char* psz : {".QSD", ".FOQ", ".TLD", ".TL_"})
        EXPECT_FALSE(N_Platform::bPathExists(sDay + psz)) << psz;
    // Three files of one category were dropped, so a run for each file would show the title three
    // times.
    EXPECT_EQ(1, std::count(tLines.v.begin(), tLines.v.end(), std::string("三大法人"))) << "category 20 once";
    // The other files of the category were not dropped; these were, and
    // none is looked for again once it is gone.
    for (const std::string& s : tTrace.vLines())
        if (s.find("不存在") != std::string::npos)
            for (const char* psz : {".TLD", ".TL_", ".FOQ"}) EXPECT_EQ(std::string::npos, s.find(psz)) << s;
}

}  // namespace
