// The simulated market's warrant history: day bars of the last months
// priced from the underlying, ending at the price the server quotes as
// the warrant's reference, five-minute bars of the last days that make
// their day; written where the download's conversion writes them, with
// the played indexes' five-minute bars under their record ids.
#include "history/HisKinds.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/IndexMarket.h"
#include "quoteserver/MarketData.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

using namespace N_QuoteServer;

namespace {

const int kWarrantTradeDay = C_HistoryMaker::iDayOf(2026, 12, 17);

template <class File>
std::vector<typename File::RecordType> vReadWarrantFile(File& f) {
    std::vector<typename File::RecordType> v(f.m_iRecordCount);
    if (!v.empty()) v.resize(size_t(std::max(0, f.iRead(0, v.data(), uint32_t(v.size())))));
    return v;
}

TEST(TestServerWarrantHistory, DayBarsEndAtTheServersReferenceAndMinuteBarsMakeTheirDay) {
    C_MarketData market(1, E_Universe::kSmall, 0, 12, 2026, 17);
    market.vSetTradeDate(2026, 12, 17);
    const C_Universe& u = market.rUniverse();
    const C_HistoryMaker m(u, 1, kWarrantTradeDay);
    ASSERT_EQ(2u, market.vWarrants().size());
    for (const C_MarketData::T_Stock& t : market.vWarrants()) {
        SCOPED_TRACE(t.sCode);
        const T_Warrant& w = u.vWarrants()[size_t(t.iUniverse)];
        const T_StockHistory hUnderlying = m.tStock(w.iUnderlying);
        const T_StockHistory h = m.tWarrant(t.iUniverse, hUnderlying);
        ASSERT_EQ(size_t(C_HistoryMaker::kWarrantDays), h.vDays.size());
        EXPECT_EQ(int32_t(h.vDays.back().m_aValue[0]), t.iReference);
        const size_t uFirst = hUnderlying.vDays.size() - h.vDays.size();
        for (size_t k = 0; k < h.vDays.size(); ++k) {
            const KIV::DayRecord46& d = h.vDays[k];
            ASSERT_EQ(hUnderlying.vDays[uFirst + k].m_Key, d.m_Key) << k;
            const uint32_t c = d.m_aValue[0], o = d.m_aValue[1], hi = d.m_aValue[2], lo = d.m_aValue[3];
            ASSERT_TRUE(lo > 0 && lo <= std::min(o, c) && hi >= std::max(o, c)) << k;
            ASSERT_GT(+d.m_aValue[4], 0u) << k;
            ASSERT_EQ(1u, +d.m_aValue[5]) << k;  // the trade word
        }
        // A call is dearer on the underlying's higher close of two days in a
        // row, a put cheaper (a day's time value aside, within a tick).
        for (size_t k = 1; k < h.vDays.size(); ++k) {
            const uint32_t uWas = hUnderlying.vDays[uFirst + k - 1].m_aValue[0], uIs = hUnderlying.vDays[uFirst + k].m_aValue[0];
            if (uIs * 100 < uWas * 102 && uIs * 102 > uWas * 100) continue;
            const uint32_t uClose = h.vDays[k].m_aValue[0], uBefore = h.vDays[k - 1].m_aValue[0];
            if ((uIs > uWas) == w.bCall) EXPECT_GE(uClose, uBefore) << k;
            else EXPECT_LE(uClose, uBefore) << k;
        }
        // The five-minute bars of the last days: 54 a day, adding up to it.
        ASSERT_EQ(size_t(C_HistoryMaker::kWarrantMinuteDays) * 54, h.vMinute5.size());
        for (size_t k = h.vDays.size() - C_HistoryMaker::kWarrantMinuteDays; k < h.vDays.size(); ++k) {
            const KIV::DayRecord46& d = h.vDays[k];
            uint64_t uVolume = 0;
            uint32_t uHigh = 0, uLow = UINT32_MAX, uLast = 0;
            int n = 0;
            for (const KIV::MinRecord32& r : h.vMinute5)
                if (r.m_Key / 1440 == d.m_Key) {
                    uVolume += r.m_aValue[4];
                    uHigh = std::max(uHigh, +r.m_aValue[2]);
                    uLow = std::min(uLow, +r.m_aValue[3]);
                    uLast = r.m_aValue[0];
                    ++n;
                }
            EXPECT_EQ(54, n) << k;
            EXPECT_EQ(uVolume, +d.m_aValue[4]) << k;
            EXPECT_EQ(uHigh, +d.m_aValue[2]) << k;
            EXPECT_EQ(uLow, +d.m_aValue[3]) << k;
            EXPECT_EQ(uLast, +d.m_aValue[0]) << k;
        }
    }
}

class TestServerWarrantFiles : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
    }
    void TearDown() override {
        vRemoveRoot();
    }
};

// The warrants' day, week and five-minute files under their codes, the
// played indexes' five-minute files under their record ids, as the
// history gives them.
TEST_F(TestServerWarrantFiles, WarrantAndIndexFilesReadBackAsTheHistoryGivesThem) {
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, kWarrantTradeDay, 120, 3);
    C_HistoryMaker::T_Counts t;
    std::string sError;
    ASSERT_TRUE(m.bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
    EXPECT_EQ(int(u.vWarrants().size()), t.iWarrants);
    for (size_t j = 0; j < u.vWarrants().size(); ++j) {
        const T_Warrant& w = u.vWarrants()[j];
        SCOPED_TRACE(w.sCode);
        const T_StockHistory h = m.tWarrant(int(j), m.tStock(w.iUnderlying));
        // Three minute days: fewer than the warrants' most.
        ASSERT_EQ(3u * 54, h.vMinute5.size());
        KIV::DayHisFile day(true);
        day.m_bExistingOnly = true;
        ASSERT_TRUE(day.bOpen(w.sCode.c_str()));
        const auto vDays = vReadWarrantFile(day);
        ASSERT_EQ(h.vDays.size(), vDays.size());
        for (size_t k = 0; k < vDays.size(); ++k)
            ASSERT_EQ(0, std::memcmp(&h.vDays[k], &vDays[k], sizeof(KIV::DayRecord46))) << k;
        KIV::WMHisFile week(true);
        week.m_bExistingOnly = true;
        ASSERT_TRUE(week.bOpen(w.sCode.c_str(), true));
        const auto vWeeks = vReadWarrantFile(week);
        ASSERT_FALSE(vWeeks.empty());
        // The last week holds the last day and closes at its close.
        EXPECT_LE(vWeeks.back().m_sFirstDay, h.vDays.back().m_Key);
        EXPECT_GE(vWeeks.back().m_sEndDay, h.vDays.back().m_Key);
        EXPECT_EQ(+h.vDays.back().m_aValue[0], +vWeeks.back().m_aValue[0]);
        KIV::MinHisFile five(true);
        five.m_bExistingOnly = true;
        ASSERT_TRUE(five.bOpen(w.sCode.c_str(), true));
        const auto vFive = vReadWarrantFile(five);
        ASSERT_EQ(h.vMinute5.size(), vFive.size());
        for (size_t k = 0; k < vFive.size(); ++k)
            ASSERT_EQ(0, std::memcmp(&h.vMinute5[k], &vFive[k], sizeof(KIV::MinRecord32))) << k;
    }
    const C_IndexMarket oPlayed(u, 1);
    ASSERT_FALSE(oPlayed.vIndexes().empty());
    for (const C_IndexMarket::T_Index& x : oPlayed.vIndexes()) {
        SCOPED_TRACE(x.sID);
        const T_StockHistory h = m.tIndexMinutes(x.iUniverse);
        ASSERT_EQ(3u * 54, h.vMinute5.size());
        KIV::MinHisFile five(true);
        five.m_bExistingOnly = true;
        ASSERT_TRUE(five.bOpenIndex(x.sID.c_str(), true));
        const auto vFive = vReadWarrantFile(five);
        ASSERT_EQ(h.vMinute5.size(), vFive.size());
        for (size_t k = 0; k < vFive.size(); ++k)
            ASSERT_EQ(0, std::memcmp(&h.vMinute5[k], &vFive[k], sizeof(KIV::MinRecord32))) << k;
        EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/HIS/MIN5/Index/" + x.sID));
    }
}

}  // namespace
