// The test server's status file of a day that mkhistory already wrote
// converts into that data root without changing the day's bars: the server
// and the history generator agree.
#include "download/DayLineConvert.h"
#include "download/MinLineConvert.h"

#include "DayFileFixture.h"
#include "TeleTestSupport.h"

#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "kernel/StockNameDirectory.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/TeleDayFiles.h"
#include "quoteserver/Universe.h"

#include <gtest/gtest.h>

namespace {

class ServedDayConvertTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        KIV::vSetHisSleep([](uint32_t) {});
    }
    void TearDown() override {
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
        v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        return v;
    }
    static std::vector<KIV::WMRecord> vWeeks(const char* pszId) {
        KIV::WMHisFile f(true);
        f.m_bExistingOnly = true;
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
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();

    const auto vBefore = vDays("2330");
    const auto vWeeksBefore = vWeeks("2330");
    ASSERT_FALSE(vBefore.empty());
    const int iLast = vBefore.back().m_Key;
    vWrite(sTeleDayText(iLast) + ".d_5", N_QuoteServer::sStockDayStatusFile(u, maker, iLast));
    T_TeleDayStore tStore;
    ASSERT_TRUE(bTransDayToMemory(iLast, tStore));
    ASSERT_TRUE(bWriteDayMinFromMemory(tStore, {}, {}, {}));

    const auto vAfter = vDays("2330");
    ASSERT_EQ(vBefore.size(), vAfter.size());
    for (size_t i = 0; i + 1 < vAfter.size(); ++i)
        EXPECT_EQ(0, std::memcmp(&vBefore[i], &vAfter[i], sizeof(KIV::DayRecord46))) << i;
    // Close, open, high, low and volume as generated; field 6 is the trade
    // word the conversion writes where the generator keeps the amount.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(vBefore.back().m_aValue[k], vAfter.back().m_aValue[k]) << "F" << k + 1;
    EXPECT_EQ(1u, vAfter.back().m_aValue[5]);
    const auto vWeeksAfter = vWeeks("2330");
    ASSERT_EQ(vWeeksBefore.size(), vWeeksAfter.size());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(vWeeksBefore.back().m_aValue[k], vWeeksAfter.back().m_aValue[k]) << k;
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
    const int iLast = vBefore.back().m_Key / 1440;
    vWrite(sTeleDayText(iLast) + ".5_4", N_QuoteServer::sStockMinuteFile(u, maker, iLast));
    ASSERT_TRUE(bTransMin(iLast, ""));
    const auto vAfter = vRead();
    ASSERT_EQ(vBefore.size(), vAfter.size());
    for (size_t i = 0; i < vAfter.size(); ++i) {
        EXPECT_EQ(vBefore[i].m_Key, vAfter[i].m_Key) << i;
        for (int k = 0; k < 5; ++k) EXPECT_EQ(vBefore[i].m_aValue[k], vAfter[i].m_aValue[k]) << i << " F" << k + 1;
    }
}

}  // namespace
