// The test server's status file of a day that mkhistory already wrote
// converts into that data root without changing the day's bars: the server
// and the history generator agree.
#include "download/DayLineConvert.h"
#include "download/MinLineConvert.h"
#include "download/TeleHistory.h"

#include "DayFileFixture.h"
#include "support/TeleTestSupport.h"

#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "kernel/StockNameDirectory.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/TeleDayFiles.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/Universe.h"

#include <gtest/gtest.h>

namespace {

// Each test writes a generated history into the test's data root, installs the matching stock name
// table, puts the server's file or files for the last generated day beside it, runs the conversion
// and compares what the history files hold before and after. Generator and server share one
// universe, and the comparisons depend on that. The name table goes in before the conversion, and
// TearDown takes the global hooks and tables out again. The static readers return the records of a
// history file, or an empty vector when it doesn't open.
class ServedDayConvertTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        // The hook returns at once, so whatever waits through it costs the test no time. It is
        // global state, which TearDown resets with nullptr.
        KIV::vSetHisSleep([](uint32_t) {});
    }
    void TearDown() override {
        // The directory is cleared before the name tables are freed, so no lookup can go through
        // it to a freed table.
        N_ApKernel::vSetStockNameDirectory(nullptr);
        vFreeNameTables();
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    static std::vector<KIV::DayRecord46> vDays(const char* pszId) {
        KIV::DayHisFile f(true);
        f.m_bExistingOnly = true;
        if (!f.bOpen(pszId)) return {};
        std::vector<KIV::DayRecord46> v(f.m_iRecordCount);
        // The vector is sized by the record count first and then cut to what was really read. A
        // negative result is clamped to 0, because cast to size_t it would ask for a huge vector.
        v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        return v;
    }
    static std::vector<KIV::WMRecord> vWeeks(const char* pszId) {
        KIV::WMHisFile f(true);
        f.m_bExistingOnly = true;
        // The second argument picks the week file; false would open the month file.
        if (!f.bOpen(pszId, true)) return {};
        std::vector<KIV::WMRecord> v(f.m_iRecordCount);
        v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        return v;
    }
};

TEST_F(ServedDayConvertTest, TheServedLastDayKeepsTheGeneratedBarsOf2330) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, iTradeDay, 60, 0);
    N_QuoteServer::C_HistoryMaker::T_Counts t;
    ASSERT_TRUE(maker.bWriteAll(t, nullptr));
    const std::vector<uint8_t> vNames = u.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(vNames.data(), int64_t(vNames.size()), 8));
    // release() gives up ownership of the table here; TearDown frees the name tables.
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();

    const auto vBefore = vDays("2330");
    const auto vWeeksBefore = vWeeks("2330");
    ASSERT_FALSE(vBefore.empty());
    // The day comes from the last bar on disk, so the conversion rewrites an existing record and
    // the record count must stay the same.
    const int iLast = vBefore.back().m_Key;
    // The status file is made from this same maker, so the settings passed to its constructor hold
    // for both sides.
    vWrite(sTeleDayText(iLast) + ".d_5", N_QuoteServer::sStockDayStatusFile(u, maker, iLast));
    T_TeleDayStore tStore;
    ASSERT_TRUE(bTransDayToMemory(iLast, tStore));
    ASSERT_TRUE(bWriteDayMinFromMemory(tStore, {}, {}, {}));

    const auto vAfter = vDays("2330");
    ASSERT_EQ(vBefore.size(), vAfter.size());
    // Adding 1 to i leaves the last bar to its own check below and, unlike size() - 1, cannot
    // wrap.
    for (size_t i = 0; i + 1 < vAfter.size(); ++i)
        EXPECT_EQ(0, std::memcmp(&vBefore[i], &vAfter[i], sizeof(KIV::DayRecord46))) << i;
    // Every field as generated: field 6 is the trade word on both sides.
    EXPECT_EQ(0, std::memcmp(&vBefore.back(), &vAfter.back(), sizeof(KIV::DayRecord46)));
    // The unary plus hands over a copy of the value, since EXPECT_EQ binds its arguments by
    // reference, which a packed field does not allow.
    EXPECT_EQ(1u, +vAfter.back().m_aValue[5]);
    const auto vWeeksAfter = vWeeks("2330");
    ASSERT_EQ(vWeeksBefore.size(), vWeeksAfter.size());
    // The converted day falls in the last week bar, so that bar is compared, in its first four
    // values.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(+vWeeksBefore.back().m_aValue[k], +vWeeksAfter.back().m_aValue[k]) << k;
}

TEST_F(ServedDayConvertTest, TheServedMinuteFileKeepsTheGeneratedFiveMinuteBarsOf2330) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, iTradeDay, 30, 2);
    N_QuoteServer::C_HistoryMaker::T_Counts t;
    ASSERT_TRUE(maker.bWriteAll(t, nullptr));
    const std::vector<uint8_t> vNames = u.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(vNames.data(), int64_t(vNames.size()), 8));
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();

    auto vRead = [] {
        KIV::MinHisFile f(true);
        f.m_bExistingOnly = true;
        std::vector<KIV::MinRecord32> v;
        if (!f.bOpen("2330", true)) return v;
        v.resize(f.m_iRecordCount);
        v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        return v;
    };
    const auto vBefore = vRead();
    ASSERT_FALSE(vBefore.empty());
    // A minute key is the day times 1440 plus the minute: day 100 at minute 541 is 144541, and
    // dividing by 1440 gives 100 again.
    const int iLast = vBefore.back().m_Key / 1440;
    vWrite(sTeleDayText(iLast) + ".5_4", N_QuoteServer::sStockMinuteFile(u, maker, iLast));
    ASSERT_TRUE(bTransMin(iLast, ""));
    const auto vAfter = vRead();
    ASSERT_EQ(vBefore.size(), vAfter.size());
    for (size_t i = 0; i < vAfter.size(); ++i) {
        EXPECT_EQ(vBefore[i].m_Key, vAfter[i].m_Key) << i;
        // Prices and volume are compared; the sixth value, the amount, is left out because the
        // minute file doesn't carry it.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(+vBefore[i].m_aValue[k], +vAfter[i].m_aValue[k]) << i << " F" << k + 1;
    }
}

// The day the server serves (its .DD5 with the stocks' and the index
// classes' rows) converted into the root mkhistory wrote for the same seed:
// 2330's and the weighted index's day files stay byte for byte.
TEST_F(ServedDayConvertTest, TheServedDayFileLeavesTheHistoryOf2330AndTheWeightedIndexByteIdentical) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8);
    // The remaining arguments stay at their defaults, which the server's history also uses; other
    // settings could generate bars that differ from the served ones.
    const N_QuoteServer::C_HistoryMaker maker(u, 1, iTradeDay);
    N_QuoteServer::C_HistoryMaker::T_Counts t;
    ASSERT_TRUE(maker.bWriteAll(t, nullptr));
    const std::vector<uint8_t> vNames = u.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(vNames.data(), int64_t(vNames.size()), 8));
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();

    auto sBytes = [this](const std::string& s) { return sRead(s); };
    const char* const apszFiles[] = {"HIS/DAY/2/3/2330", "HIS/DAY/Index/M_010300"};
    std::vector<std::string> vBefore;
    for (const char* psz : apszFiles) {
        vBefore.push_back(sBytes(psz));
        // At least one whole record must be there, or the offset subtracted below would wrap.
        ASSERT_GE(vBefore.back().size(), sizeof(KIV::DayRecord46)) << psz;
        // The last day's close changed: only the conversion brings it back.
        std::string sChanged = vBefore.back();
        // Two bytes into the last record, just past the day key, lies the first byte of the close.
        // XOR with a nonzero mask is certain to change it, so a conversion that writes nothing
        // fails the comparison.
        sChanged[sChanged.size() - sizeof(KIV::DayRecord46) + 2] ^= 0x55;
        vWrite(psz, sChanged);
    }
    // Their week and month bars folded again from the converted day, an OTC
    // stock's and a sector's files: as mkhistory wrote them too.
    const char* const apszAlso[] = {"HIS/WEEK/2/3/2330",  "HIS/MONTH/2/3/2330", "HIS/WEEK/Index/M_010300",
                                    "HIS/MONTH/Index/M_010300", "HIS/DAY/5/3/5347", "HIS/WEEK/5/3/5347",
                                    "HIS/DAY/Index/M_010303"};
    std::vector<std::pair<std::string, std::string>> vAlso;
    for (const char* psz : apszAlso)
        if (std::filesystem::exists(sAt(psz))) vAlso.emplace_back(psz, sBytes(psz));
    // Files that don't exist were skipped, so this floor keeps the later loop from passing on an
    // almost empty list.
    EXPECT_GE(vAlso.size(), 4u);
    const int iLast = maker.vTradingDays().back();
    N_QuoteServer::C_TeleDownload tele(u, 1, iTradeDay);
    std::vector<N_QuoteServer::T_TeleFile> vFiles;
    ASSERT_EQ(N_QuoteServer::C_TeleDownload::SERVED, tele.eDayFiles(132, iLast, {}, vFiles));
    // The served names are used unchanged as paths below the data root, and the files must be
    // there before bTransDay runs.
    for (const auto& [sName, v] : vFiles) vWrite(sName, std::string(v.begin(), v.end()));
    ASSERT_TRUE(bTransDay(iLast, ""));
    for (size_t i = 0; i < std::size(apszFiles); ++i)
        EXPECT_TRUE(vBefore[i] == sBytes(apszFiles[i])) << apszFiles[i];
    // Comparing inside EXPECT_TRUE keeps the binary contents out of a failure message, which then
    // shows just the path.
    for (const auto& [sPath, sWas] : vAlso) EXPECT_TRUE(sWas == sBytes(sPath)) << sPath;
    // The listed market's breadth of the day as mkhistory counted it.
    KIV::ADLHisFile adl(true);
    ASSERT_TRUE(adl.bOpen("1000"));
    std::vector<KIV::CommonRecord<short, 4>> vAdl(adl.m_iRecordCount);
    vAdl.resize(static_cast<size_t>(std::max(0, adl.iReadRecords(vAdl.data(), adl.m_iRecordCount))));
    ASSERT_FALSE(vAdl.empty());
    EXPECT_EQ(iLast, vAdl.back().m_Key);
}

}  // namespace
