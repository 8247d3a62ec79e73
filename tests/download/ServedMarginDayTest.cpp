// The test server's margin, lending and foreign-investor files of the trade
// date, converted into a data root prepared as mkhistory prepares it, leave
// the ring files and the market's remainder file byte for byte as mkhistory
// would have written them with that day in its history, and bring the day's
// lending and day-trade rows into the lending store.
#include "download/MarginConvert.h"
#include "download/OIBroDB.h"
#include "download/StockOiKind.h"
#include "download/TeleKinds.h"
#include "download/TeleSystem.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"

#include "MarginFileFixture.h"
#include "support/TeleTestSupport.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "history/HisFileSys.h"
#include "kernel/StockNameDirectory.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarginDayFiles.h"
#include "quoteserver/MarginHistory.h"
#include "quoteserver/Universe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace {

using namespace N_MarginFixture;

// Fixture for margin conversion tests. vPrepare writes generated history into whatever data root
// is current and mFiles reads the result back from the current root, so a test can switch roots
// between calls and compare the two outcomes.
class ServedMarginDayTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        // Any wait the history code asks for through this hook ends at once.
        KIV::vSetHisSleep([](uint32_t) {});
    }
    void TearDown() override {
        // The directory is taken out before the name tables are freed, so it is never installed
        // without them. All three settings outlive a single test, which is why they are cleared
        // here.
        N_ApKernel::vSetStockNameDirectory(nullptr);
        vFreeNameTables();
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    // The margin part of mkhistory over the days, into the current root;
    // fnVolume the stocks' lots of day iVolumeDay where the market played it.
    static void vPrepare(const N_QuoteServer::C_Universe& u, const std::vector<int>& vDays, int iDays,
                         int iVolumeDay = -1, std::function<int32_t(int)> fnVolume = nullptr) {
        // ASSERT_TRUE returns from the function it stands in, so this helper must return void, and
        // a failed write ends vPrepare but not the calling test.
        N_QuoteServer::C_MarginHistory h(u, 1, vDays, iDays);
        // Without fnVolume the history keeps its own volumes for all days and iVolumeDay is
        // ignored.
        if (fnVolume) h.vSetDayVolume(iVolumeDay, fnVolume);
        int n = 0;
        ASSERT_TRUE(h.bWriteAll(n, nullptr));
        ASSERT_TRUE(h.bWriteForeignHoldings(n, nullptr));
        ASSERT_TRUE(h.bWriteMarketStatistics(n, nullptr));
    }
    // The compared files, by their path under the root.
    static std::map<std::string, std::string> mFiles() {
        // Keys are paths relative to the root, so maps taken under two different roots can be
        // compared name by name. The three folders must exist, since the directory iterator throws
        // on a missing one.
        std::map<std::string, std::string> m;
        const std::filesystem::path root = N_Platform::sDataRoot();
        for (const char* psz : {"YLOAN", "TWF", "HIS/OOW/DAY"})
            for (const auto& e : std::filesystem::recursive_directory_iterator(root / psz))
                if (e.is_regular_file()) {
                    const std::string sRel = std::filesystem::relative(e.path(), root).string();
                    // A path with M_0 anywhere in it is left out of the comparison.
                    if (sRel.find("M_0") == std::string::npos) m[sRel] = sReadBytes(e.path().string());
                }
        return m;
    }
};

// Reaches the same state by two ways: 60 generated days plus the converted trade date in one root,
// and 61 generated days in another. The files of both must match byte for byte.
TEST_F(ServedMarginDayTest, TheTradeDateConvertedContinuesTheGeneratedFilesExactly) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8);
    const std::vector<int> vDays = N_QuoteServer::C_HistoryMaker(u, 1, iTradeDay, 60, 0).vTradingDays();
    ASSERT_GE(vDays.size(), 60u);
    const std::vector<uint8_t> vNames = u.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(vNames.data(), int64_t(vNames.size()), 8));
    // release() gives up the pointer, so the unique_ptr no longer deletes the table once it is
    // installed; TearDown frees the name tables.
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();

    vPrepare(u, vDays, 60);
    // Each stock gets its own figure, 1000 lots for index 0 and 1370 for index 10, so volumes
    // swapped between stocks would show up.
    auto fnVolume = [](int i) { return int32_t(1000 + 37 * i); };
    std::vector<N_QuoteServer::T_TeleFile> vServed =
        N_QuoteServer::vMarginDayFiles(u, 1, vDays, iTradeDay, fnVolume);
    for (const auto& f : N_QuoteServer::vForeignDayFiles(u, 1, vDays, iTradeDay)) vServed.push_back(f);
    ASSERT_EQ(vServed.size(), 5u);
    for (const auto& [sName, v] : vServed) vWrite(sName, std::string(v.begin(), v.end()));
    for (int iMarket : {0, 1}) {
        ASSERT_TRUE(bCheckMarginFile(iTradeDay, iMarket, "")) << iMarket;
        ASSERT_TRUE(bConvertMarginDay(iTradeDay, iMarket, "")) << iMarket;
    }
    T_MarginRemainMap m;
    ASSERT_TRUE(bConvertOowDay(iTradeDay, kOISingleDayMode, m, ""));
    // The result is compared with 0 instead of tested for truth, so a negative return fails as
    // well.
    EXPECT_GT(bConvertTwfDay(iTradeDay, 0, ""), 0);
    EXPECT_GT(bConvertTwfDay(iTradeDay, 1, ""), 0);
    // Taken before the root is switched, because mFiles reads the current root.
    const std::map<std::string, std::string> mConverted = mFiles();

    // mkhistory with the trade date as one more day of its history.
    const std::string sRoot = N_Platform::sDataRoot();
    // The second root stands beside the first, not inside it, so generated and converted files
    // cannot mix.
    const std::string sOther = sRoot + "-generated";
    std::filesystem::create_directories(sOther);
    N_Platform::vSetDataRoot(sOther);
    std::vector<int> vWithToday = vDays;
    vWithToday.push_back(iTradeDay);
    // The day list and the day count both grow by one, and the trade date gets the same fnVolume
    // the served files were made with; other volumes would make the bytes differ.
    vPrepare(u, vWithToday, 61, iTradeDay, fnVolume);
    const std::map<std::string, std::string> mGenerated = mFiles();
    // The contents are already in mGenerated, so the folder can go. The first root must be current
    // again before the lending store is opened below.
    N_Platform::vSetDataRoot(sRoot);
    std::filesystem::remove_all(sOther);

    // Equal counts, together with each generated name being found among the converted ones, mean
    // that neither side has an extra file.
    ASSERT_EQ(mConverted.size(), mGenerated.size());
    for (const auto& [sName, s] : mGenerated) {
        ASSERT_EQ(1u, mConverted.count(sName)) << sName;
        // Comparing inside EXPECT_TRUE makes a mismatch print the file name and not two binary
        // contents.
        EXPECT_TRUE(mConverted.at(sName) == s) << sName;
    }
    EXPECT_EQ(1u, mGenerated.count("YLOAN/2330.TOI"));
    EXPECT_EQ(1u, mGenerated.count("TWF/2330.TWF"));

    // 2330's lending and day trades of the day.
    const auto& vStocks = u.vStocks();
    const auto it = std::find_if(vStocks.begin(), vStocks.end(), [](const auto& s) { return s.sCode == "2330"; });
    ASSERT_NE(vStocks.end(), it);
    const int i2330 = static_cast<int>(it - vStocks.begin());
    // The trade date is the last day of vWithToday, so back() is its lending row.
    const N_QuoteServer::T_LendingDay d = N_QuoteServer::C_MarginHistory(u, 1, vWithToday, 61).vLending(i2330).back();
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    std::map<std::string, T_BorrowSum> mBorrow;
    db.iReadBorrowRange(iTradeDay, iTradeDay, mBorrow);
    ASSERT_EQ(1u, mBorrow.count("2330"));
    EXPECT_EQ(mBorrow["2330"].dBalance, d.dBalance);
    EXPECT_EQ(mBorrow["2330"].dLimit, d.dLimit);
    EXPECT_EQ(mBorrow["2330"].dPrevBalance, d.dPrev);
    std::map<std::string, T_DayTradeSum> mTrade;
    db.iReadDayTradeRange(iTradeDay, iTradeDay, mTrade);
    EXPECT_EQ(mTrade["2330"].lVolume, fnVolume(i2330));
    EXPECT_EQ(mTrade["2330"].dDayTrade, std::round(fnVolume(i2330) * d.dDayTradeShare));
    // operator[] adds an empty entry for a missing code, so without this check two missing rows
    // would pass the next line as equal.
    EXPECT_GT(mTrade["1000"].lVolume, 0);
    EXPECT_EQ(mTrade["1000"].lVolume, mTrade["M_010300"].lVolume);
}

// The margin table divides the ring files' 當日總量 summed over its range
// and shows the store's day-trade volume as 成交量: over a range that ends
// on the converted trade date the two sums are one figure, the day's lots
// as the market played them.
TEST_F(ServedMarginDayTest, ARangeEndingOnTheTradeDateHoldsOneVolumeInTheRingsAndTheStore) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8);
    const std::vector<int> vDays = N_QuoteServer::C_HistoryMaker(u, 1, iTradeDay, 60, 0).vTradingDays();
    ASSERT_GE(vDays.size(), 60u);
    const std::vector<uint8_t> vNames = u.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(vNames.data(), int64_t(vNames.size()), 8));
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    vPrepare(u, vDays, 60);
    int iRows = 0;
    // The rings and the store both need the earlier days, because the range below begins one
    // trading day before the converted date.
    ASSERT_TRUE(N_QuoteServer::C_MarginHistory(u, 1, vDays, 60).bWriteLendingStore(iRows, nullptr));
    // A part of a day played: far from the stocks' usual daily lots.
    auto fnVolume = [](int i) { return int32_t(300 + 11 * i); };
    for (const auto& [sName, v] : N_QuoteServer::vMarginDayFiles(u, 1, vDays, iTradeDay, fnVolume))
        vWrite(sName, std::string(v.begin(), v.end()));
    for (int iMarket : {0, 1}) ASSERT_TRUE(bConvertMarginDay(iTradeDay, iMarket, "")) << iMarket;
    T_MarginRemainMap m;
    ASSERT_TRUE(bConvertOowDay(iTradeDay, kOISingleDayMode, m, ""));

    const int iFrom = vDays.back();  // the day before the trade date
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    std::map<std::string, T_DayTradeSum> mTrade;
    // Both ends count: Friday is day 19727 and Monday 19730, so the range spans a weekend but only
    // two trading days.
    db.iReadDayTradeRange(iFrom, iTradeDay, mTrade);
    int iChecked = 0;
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        const std::string& sCode = u.vStocks()[i].sCode;
        // Stocks without a day-trade row are skipped; the count after the loop makes sure some
        // were compared.
        if (!mTrade.count(sCode)) continue;
        std::vector<T_OIRecord> v(200);
        C_FILE_OI f;
        const int n = f.iReadFile(sCode.c_str(), int(v.size()), v.data(), int(v.size() * sizeof(T_OIRecord)));
        // At least two records are needed, one for each day of the range.
        ASSERT_GT(n, 1) << sCode;
        int64_t lRing = 0;
        // Runs over the whole buffer, not just the records read: an entry left zeroed has day 0
        // and falls outside the range.
        for (const T_OIRecord& r : v)
            if (r.sDay >= iFrom && r.sDay <= iTradeDay) lRing += r.uA;
        EXPECT_EQ(lRing, mTrade[sCode].lVolume) << sCode;
        // The earlier day counts the stock's usual volume, at least 1, and the trade date the
        // played one: index 2 with a usual volume of 0 gives 1 + 322 = 323.
        EXPECT_EQ(lRing, std::max(u.vStocks()[i].iDailyVolume, 1) + fnVolume(int(i))) << sCode;
        ++iChecked;
    }
    EXPECT_GT(iChecked, 0);
}

// No history is prepared here, so the record counts and the store's date range below come from the
// two converted days alone.
TEST_F(ServedMarginDayTest, TheKindConvertsTwoServedDaysAtOnceWithTheProgramsConverters) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8);
    const std::vector<int> vDays = N_QuoteServer::C_HistoryMaker(u, 1, iTradeDay, 60, 0).vTradingDays();
    const std::vector<uint8_t> vNames = u.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(vNames.data(), int64_t(vNames.size()), 8));
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    const int32_t lFirst = vDays[vDays.size() - 2], lLast = vDays.back();
    for (int32_t d : {lFirst, lLast})
        for (const auto& [sName, v] : N_QuoteServer::vMarginDayFiles(u, 1, vDays, d, [](int) { return int32_t(500); }))
            vWrite(sName, std::string(v.begin(), v.end()));
    // Reports 1073741824 as free memory while the kind converts.
    vSetTeleFreeMemory([] { return int32_t(1) << 30; });
    N_TeleHistory::C_StockOiHisData tKind;
    // The result is kept and checked only after the hook is reset, since a failing ASSERT_TRUE
    // would leave the test with the hook still set.
    const bool bConverted = tKind.bConvertDays(lFirst, lLast, true);
    vSetTeleFreeMemory(nullptr);
    ASSERT_TRUE(bConverted);
    // A successful conversion removes the served files of both days.
    for (int32_t d : {lFirst, lLast})
        for (const char* psz : {".OOY", ".OOT", ".OOW"}) EXPECT_FALSE(std::filesystem::exists(sAt(sTeleDayText(d) + psz)));
    EXPECT_EQ(lLast, tKind.lLastConvertedDay());
    EXPECT_EQ(2, C_FILE_OI().iCount("2330"));
    EXPECT_EQ(2, C_FILE_OI().iCount("1000"));
    KIV::OIRemainDayHisFile f(true);
    ASSERT_TRUE(f.bOpen("M_010300"));
    EXPECT_EQ(2u, f.m_iRecordCount) << "both days written in the one batch";
    f.vClose();
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    int32_t lMin = 0, lMax = 0;
    EXPECT_TRUE(db.bReadDateRange(lMin, lMax));
    EXPECT_EQ(lFirst, lMin);
    EXPECT_EQ(lLast, lMax);
}

}  // namespace
