// An options day as the test server sends it for the option kinds,
// converted into the data root mkhistory prepared: both kinds in one run
// give every monthly series that day's bar (the same bar the history holds)
// and the day file becomes CUR_OPT.DAT.
#include "download/OptionConvert.h"
#include "download/TeleKinds.h"

#include "support/TeleTestSupport.h"

#include "download/TeleHistory.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarketModel.h"
#include "quoteserver/OptionMarket.h"
#include "quoteserver/OptionTeleFiles.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/Universe.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace N_QuoteServer;

// Replaces the converters' global hooks for the length of a test: the history files' sleep does
// nothing, and the status reload is a counter that reports success. Each test feeds the server
// side's output to the converters through files in the data root and reads the resulting history
// files back.
class ServedOptionsDayTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        KIV::vSetHisSleep([](uint32_t) {});
        // The counter is static because the reload lambda captures nothing, so its value outlives
        // a fixture object and has to be zeroed before each test.
        s_iReloads = 0;
        vSetOptionStatusReload([] { return ++s_iReloads > 0; });
    }
    void TearDown() override {
        vSetOptionStatusReload(nullptr);
        // Reset here and not at the end of the test, because a failing ASSERT leaves the test body
        // early and the global flag would stay set for later tests.
        g_bTeleStockOption = false;
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    static inline int s_iReloads = 0;
};

TEST_F(ServedOptionsDayTest, BothKindsGiveEveryServedSeriesItsDayBar) {
    const C_Universe u(E_Universe::kSmall, 1, 0);
    const int iTradeDay = C_HistoryMaker::iDayOf(2024, 1, 8);
    const C_HistoryMaker maker(u, 1, iTradeDay);
    C_HistoryMaker::T_Counts t;
    ASSERT_TRUE(maker.bWriteAll(t, nullptr));
    ASSERT_GT(t.iOptions, 0);
    C_TeleDownload tele(u, 1, iTradeDay);
    // The trade day is Monday 2024-01-08 (19730), so the last trading day before it is Friday
    // 2024-01-05 (19727), which the file names below confirm.
    const int iDay = tele.vTradingDays().back();
    // Both codes serve a pair under the same two names, so one pair lies in the data root when the
    // conversions start.
    for (const int iCode : {kTeleCodeTfeOption, kTeleCodeStockOption}) {
        std::vector<T_TeleFile> vFiles;
        ASSERT_EQ(C_TeleDownload::SERVED, tele.eDayFiles(iCode, iDay, {}, vFiles));
        ASSERT_EQ(2u, vFiles.size());
        EXPECT_EQ("20240105.OD3", vFiles[0].first);
        EXPECT_EQ("20240105.OM1", vFiles[1].first);
        for (const T_TeleFile& f : vFiles) vWrite(f.first, std::string(f.second.begin(), f.second.end()));
    }

    g_bTeleStockOption = true;
    // The index options kind has to run first: the day's files go with the stock options kind, and
    // in the reverse order this one would find nothing to read.
    ASSERT_TRUE(N_TeleHistory::C_OptionHisData().bConvertDays(iDay, iDay, true));
    ASSERT_TRUE(N_TeleHistory::C_StockOptionHisData().bConvertDays(iDay, iDay, true));
    EXPECT_EQ(iDay, N_TeleHistory::C_OptionHisData().lLastConvertedDay());
    EXPECT_EQ(iDay, N_TeleHistory::C_StockOptionHisData().lLastConvertedDay());
    EXPECT_TRUE(bExists("CUR_OPT.DAT"));
    EXPECT_EQ(1, s_iReloads) << "the second kind's day file is not newer";
    EXPECT_FALSE(bExists("20240105.OD3") || bExists("20240105.OM1")) << "the stock options kind deletes the day";

    // The month code counts from the trade date, not from the converted day: 20240108 / 10000 is
    // 2024, and 20240108 / 100 % 100 is 1.
    const int32_t iToday = C_HistoryMaker::iDateOf(iTradeDay);
    int iChecked = 0;
    for (size_t i = 0; i < u.vOptions().size(); ++i) {
        const T_OptionSeries& o = u.vOptions()[i];
        const auto v = maker.vOptionDays(int(i));
        const auto itBar = std::find_if(v.begin(), v.end(), [&](const auto& d) { return d.m_Key == iDay; });
        if (itBar == v.end()) continue;
        const T_OptionKey k{kTaifexKind, u.wOptionProduct(o), byFuturesMonthCode(iToday / 10000, iToday / 100 % 100, o.byMonth), o.iStrike,
                            o.bCall ? 'C' : 'P'};
        SCOPED_TRACE(sOptionHisPath(OPTION_DAY, k, false));
        KIV::TFEHisFile f(true);
        // The qualified name picks the base class's bOpen, which takes the finished path here.
        ASSERT_TRUE(f.KIV::C_HisFileCore::bOpen(sOptionHisPath(OPTION_DAY, k, false).c_str(), true));
        std::vector<KIV::DayRecord46> vStored(f.m_iRecordCount);
        f.vSeekRecord(0);
        // A negative result is raised to 0 first, since -1 cast to size_t would ask for an
        // enormous vector.
        vStored.resize(size_t(std::max(0, f.iReadRaw(vStored.data(), f.m_iRecordCount))));
        // bWriteAll already stored this day, so a conversion that appended instead of replacing
        // would leave v.size() + 1 records.
        EXPECT_EQ(v.size(), vStored.size()) << "the day replaced, nothing added";
        const auto it = std::find_if(vStored.begin(), vStored.end(), [&](const auto& d) { return d.m_Key == iDay; });
        ASSERT_NE(vStored.end(), it);
        // Unary plus hands EXPECT_EQ a copy of each value, as the macro would otherwise bind a
        // reference to the record's member.
        for (int j = 0; j < 5; ++j) EXPECT_EQ(+itBar->m_aValue[j], +it->m_aValue[j]) << "F" << j + 1;
        const std::string sMin = sOptionHisPath(OPTION_MIN1, k, false);
        EXPECT_TRUE(N_Platform::bPathExists(sMin));
        ++iChecked;
    }
    // Series without a bar on the day are skipped above, so this keeps the test from passing with
    // next to nothing compared.
    EXPECT_GT(iChecked, 4);
}

// The trade date past the close: the played series' bars from their trades,
// converted into their day files (mode 1: the simulated index options'
// product code is outside the index options' codes of mode 0).
TEST_F(ServedOptionsDayTest, TradeDateGivesThePlayedSeriesTheirBar) {
    const C_Universe u(E_Universe::kSmall, 1, 0);
    const int iTradeDay = C_HistoryMaker::iDayOf(2024, 1, 8);
    const C_MarketModel model(u, 1);
    C_OptionMarket om(u, 1);
    om.vSetTradeDate(2024, 1);
    std::deque<T_Packet> d;
    // One step per second from 09:00:00 to 09:49:59. The seconds still fit an int: 19730 * 86400 +
    // 32400 is 1704704400, below 2147483647.
    for (int i = 0; i < 3000; ++i) om.vStep(model, iTradeDay * 86400 + 9 * 3600 + i, 1, 8, d);
    const T_FuturesTeleFiles v = vOptionTeleToday(iTradeDay, u, om);
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ("20240108.DO3", v[0].first);
    for (const auto& [sName, sBytes] : v) vWrite(sName, sBytes);
    ASSERT_TRUE(bConvertOptionDayFile("20240108.DO3", iTradeDay, 1));

    int iChecked = 0;
    for (const C_OptionMarket::T_Series& t : om.vSeries()) {
        const T_OptionSeries& o = u.vOptions()[size_t(t.iUniverse)];
        // Weekly series and those without a trade are left out, as the test expects a bar just for
        // traded monthly series.
        if (o.bWeekly || t.vTrades.empty() || t.iLast <= 0) continue;
        const T_OptionKey k{kTaifexKind, t.wProduct, t.byMonth, t.iStrike, static_cast<char>(t.byCallPut)};
        SCOPED_TRACE(sOptionHisPath(OPTION_DAY, k, false));
        KIV::TFEHisFile f(true);
        ASSERT_TRUE(f.KIV::C_HisFileCore::bOpen(sOptionHisPath(OPTION_DAY, k, false).c_str(), true));
        // No history was prepared in this test, so the converted day is the file's single record.
        ASSERT_EQ(1u, f.m_iRecordCount);
        KIV::DayRecord46 r{};
        f.vSeekRecord(0);
        ASSERT_EQ(1, f.iReadRaw(&r, 1));
        EXPECT_EQ(iTradeDay, r.m_Key);
        // Value 0 is the last price and value 1 the first trade's; values 2 and 3 are checked as
        // upper and lower bounds of the last price.
        EXPECT_EQ(static_cast<uint32_t>(t.iLast), +r.m_aValue[0]);
        EXPECT_EQ(static_cast<uint32_t>(t.vTrades.front().iPrice), +r.m_aValue[1]);
        EXPECT_GE(+r.m_aValue[2], +r.m_aValue[0]);
        EXPECT_LE(+r.m_aValue[3], +r.m_aValue[0]);
        ++iChecked;
    }
    EXPECT_GT(iChecked, 0);
    // Before any trade nothing is served.
    const C_OptionMarket quiet(u, 1);
    EXPECT_TRUE(vOptionTeleToday(iTradeDay, u, quiet).empty());
}

}  // namespace
