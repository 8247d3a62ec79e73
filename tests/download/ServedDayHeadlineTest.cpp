// One day the test server serves for the technical-analysis kind and its
// warrants, converted into a data root mkhistory wrote without that day:
// 2330, 5347, the weighted index and the warrant 030001 get the day's bar,
// their week and month bars as mkhistory folds them and the day's
// five-minute bars; both markets get the day's advance/decline record and
// the day's long/short power, field by field with what the server's rows
// were made of.
#include "download/DayLineConvert.h"
#include "download/HlyStore.h"
#include "download/MinLineConvert.h"
#include "download/PowerConvert.h"
#include "download/TeleHistory.h"

#include "support/TeleTestSupport.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "kernel/StockNameDirectory.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/IndexMarket.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/TickHistory.h"
#include "quoteserver/Universe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

namespace {

using namespace N_QuoteServer;

template <class File>
std::vector<typename File::RecordType> vReadAllOf(File& f) {
    std::vector<typename File::RecordType> v(f.m_iRecordCount);
    v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
    return v;
}

// The commodities of the headline: their ids, whether the id is an index
// record id, and their files below the data root.
struct T_Headline {
    const char* pszId;
    bool bIndex;
    const char* pszDay;
    const char* pszWeek;
    const char* pszMonth;
    const char* pszMinute;
};
constexpr T_Headline kHeadline[] = {
    {"2330", false, "HIS/DAY/2/3/2330", "HIS/WEEK/2/3/2330", "HIS/MONTH/2/3/2330", "HIS/MIN5/2/3/2330"},
    {"5347", false, "HIS/DAY/5/3/5347", "HIS/WEEK/5/3/5347", "HIS/MONTH/5/3/5347", "HIS/MIN5/5/3/5347"},
    {"M_010300", true, "HIS/DAY/Index/M_010300", "HIS/WEEK/Index/M_010300", "HIS/MONTH/Index/M_010300",
     "HIS/MIN5/Index/M_010300"},
    {"030001", false, "HIS/DAY/0/3/030001", "HIS/WEEK/0/3/030001", "HIS/MONTH/0/3/030001", "HIS/MIN5/0/3/030001"},
};

class ServedDayHeadlineTest : public C_TeleTest {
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

    // The file at sRel rewritten without the records of iDay (the files
    // mkhistory wrote, as they stood before that day was converted).
    template <class File, class Open>
    void vDropDay(const std::string& sRel, Open&& fnOpen, int iDay, int iKeysPerDay) {
        std::vector<typename File::RecordType> v;
        {
            File f(true);
            f.m_bExistingOnly = true;
            ASSERT_TRUE(fnOpen(f)) << sRel;
            v = vReadAllOf(f);
        }
        const size_t n = v.size();
        std::erase_if(v, [&](const auto& r) { return r.m_Key / iKeysPerDay == iDay; });
        ASSERT_LT(v.size(), n) << sRel << " holds no record of the day";
        std::filesystem::remove(sAt(sRel));
        File f(false);
        ASSERT_TRUE(fnOpen(f)) << sRel;
        ASSERT_EQ(static_cast<int>(v.size()), f.iWrite(v.data(), static_cast<uint32_t>(v.size()))) << sRel;
    }
};

TEST_F(ServedDayHeadlineTest, OneServedDayGivesStocksAnIndexAndAWarrantTheirHistoryAndBothMarketsTheirBreadthAndPower) {
    const C_Universe u(E_Universe::kSmall, 1, 0);
    const int iTradeDay = C_HistoryMaker::iDayOf(2024, 1, 8);
    // mkhistory's defaults, which the server's history takes.
    const C_HistoryMaker maker(u, 1, iTradeDay);
    C_HistoryMaker::T_Counts t;
    ASSERT_TRUE(maker.bWriteAll(t, nullptr));
    ASSERT_EQ(2, t.iWarrants);
    const std::vector<uint8_t> vNames = u.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(vNames.data(), int64_t(vNames.size()), 8));
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    const int iDay = maker.vTradingDays().back();

    // As mkhistory wrote them, then the root without the day.
    std::vector<std::string> vDayFiles, vWeekFiles, vMonthFiles;
    std::vector<std::vector<KIV::MinRecord32>> vMinutes;
    for (const T_Headline& h : kHeadline) {
        SCOPED_TRACE(h.pszId);
        vDayFiles.push_back(sRead(h.pszDay));
        vWeekFiles.push_back(sRead(h.pszWeek));
        vMonthFiles.push_back(sRead(h.pszMonth));
        KIV::MinHisFile m(true);
        m.m_bExistingOnly = true;
        ASSERT_TRUE(h.bIndex ? m.bOpenIndex(h.pszId, true) : m.bOpen(h.pszId, true));
        std::vector<KIV::MinRecord32> v = vReadAllOf(m);
        std::erase_if(v, [&](const KIV::MinRecord32& r) { return r.m_Key / 1440 != iDay; });
        ASSERT_EQ(54u, v.size());
        vMinutes.push_back(v);
        auto fnDay = [&](KIV::DayHisFile& f) { return h.bIndex ? f.bOpenIndex(h.pszId) : f.bOpen(h.pszId); };
        vDropDay<KIV::DayHisFile>(h.pszDay, fnDay, iDay, 1);
        for (bool bWeek : {true, false}) {
            KIV::WMHisFile w(false);
            ASSERT_TRUE(h.bIndex ? w.bOpenIndex(h.pszId, bWeek) : w.bOpen(h.pszId, bWeek));
            ASSERT_TRUE(w.bRebuild(0));
        }
        auto fnMinute = [&](KIV::MinHisFile& f) { return h.bIndex ? f.bOpenIndex(h.pszId, true) : f.bOpen(h.pszId, true); };
        vDropDay<KIV::MinHisFile>(h.pszMinute, fnMinute, iDay, 1440);
    }
    // The day had moved a week bar of 2330 (it is that week's last day).
    EXPECT_NE(vWeekFiles[0], sRead(kHeadline[0].pszWeek));
    std::vector<KIV::CommonRecord<short, 4>> avBreadth[2];
    const char* const apszMarkets[2] = {"1000", "4000"};
    for (int m = 0; m < 2; ++m) {
        KIV::ADLHisFile f(true);
        ASSERT_TRUE(f.bOpen(apszMarkets[m]));
        avBreadth[m] = vReadAllOf(f);
        ASSERT_EQ(iDay, avBreadth[m].back().m_Key);
        vDropDay<KIV::ADLHisFile>(std::string("HIS/MISC/ADL/") + apszMarkets[m] + ".ADL",
                                  [&](KIV::ADLHisFile& a) { return a.bOpen(apszMarkets[m]); }, iDay, 1);
    }

    // The day's files as the server sends them, converted as a single day.
    C_TeleDownload tele(u, 1, iTradeDay);
    for (const int iCode : {kTeleCodeStockDm, kTeleCodeWarrantDm}) {
        std::vector<T_TeleFile> vFiles;
        ASSERT_EQ(C_TeleDownload::SERVED, tele.eDayFiles(iCode, iDay, {}, vFiles)) << iCode;
        for (const auto& [sName, v] : vFiles) vWrite(sName, std::string(v.begin(), v.end()));
    }
    ASSERT_TRUE(bTransDay(iDay, ""));
    ASSERT_TRUE(bTransMin(iDay, ""));
    ASSERT_TRUE(bTransWarrantDay(iDay, ""));
    ASSERT_TRUE(bTransWarrantMin(iDay, ""));
    ASSERT_TRUE(bTransPower(iDay, ""));

    // The bars of the day: as generated, field by field, and the files as
    // mkhistory wrote them byte for byte; the week and month bars as the
    // fold made them from the history with the day.
    const T_StockHistory aHistories[] = {maker.tStock(2), maker.tStock(4), {}, maker.tWarrant(0, maker.tStock(2))};
    ASSERT_EQ("2330", u.vStocks()[2].sCode);
    ASSERT_EQ("5347", u.vStocks()[4].sCode);
    ASSERT_EQ("030001", u.vWarrants()[0].sCode);
    for (size_t i = 0; i < std::size(kHeadline); ++i) {
        const T_Headline& h = kHeadline[i];
        SCOPED_TRACE(h.pszId);
        KIV::DayHisFile f(true);
        f.m_bExistingOnly = true;
        ASSERT_TRUE(h.bIndex ? f.bOpenIndex(h.pszId) : f.bOpen(h.pszId));
        const std::vector<KIV::DayRecord46> vDays = vReadAllOf(f);
        ASSERT_FALSE(vDays.empty());
        const KIV::DayRecord46 tWant = h.bIndex ? maker.vIndexDays(0).back() : aHistories[i].vDays.back();
        EXPECT_EQ(iDay, vDays.back().m_Key);
        for (int k = 0; k < 11; ++k) EXPECT_EQ(+tWant.m_aValue[k], +vDays.back().m_aValue[k]) << "F" << k + 1;
        EXPECT_TRUE(vDayFiles[i] == sRead(h.pszDay));
        EXPECT_TRUE(vWeekFiles[i] == sRead(h.pszWeek));
        EXPECT_TRUE(vMonthFiles[i] == sRead(h.pszMonth));
        // The five-minute bars: prices and volume (the file carries no amount).
        KIV::MinHisFile m(true);
        m.m_bExistingOnly = true;
        ASSERT_TRUE(h.bIndex ? m.bOpenIndex(h.pszId, true) : m.bOpen(h.pszId, true));
        std::vector<KIV::MinRecord32> v = vReadAllOf(m);
        std::erase_if(v, [&](const KIV::MinRecord32& r) { return r.m_Key / 1440 != iDay; });
        ASSERT_EQ(vMinutes[i].size(), v.size());
        for (size_t j = 0; j < v.size(); ++j) {
            EXPECT_EQ(vMinutes[i][j].m_Key, v[j].m_Key) << j;
            for (int k = 0; k < 5; ++k) EXPECT_EQ(+vMinutes[i][j].m_aValue[k], +v[j].m_aValue[k]) << j << " F" << k + 1;
        }
    }
    // Each market's rising, falling and unchanged stocks and their sum.
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(apszMarkets[m]);
        KIV::ADLHisFile f(true);
        ASSERT_TRUE(f.bOpen(apszMarkets[m]));
        const std::vector<KIV::CommonRecord<short, 4>> v = vReadAllOf(f);
        ASSERT_EQ(avBreadth[m].size(), v.size());
        EXPECT_EQ(iDay, v.back().m_Key);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(+avBreadth[m].back().m_aValue[k], +v.back().m_aValue[k]) << k;
    }
    // The power of each market: its stocks' one-minute bars of the day
    // summed, split by bars closing at or above their open, and its index's
    // bar; the day record the last minute's, a five-minute record every
    // fifth minute after the first.
    for (int iMarket = 0; iMarket < 2; ++iMarket) {
        SCOPED_TRACE(kPowerSeriesIds[iMarket]);
        int32_t lVolume = 0, lMoney = 0, lCount = 0, lBuyVolume = 0, lBuyCount = 0, lSellVolume = 0, lSellCount = 0;
        int32_t lVolumeAt806 = 0;
        for (size_t i = 0; i < u.vStocks().size(); ++i) {
            if (u.vStocks()[i].byMarket != iMarket) continue;
            for (const KIV::MinRecord32& r : maker.tStock(static_cast<int>(i)).vMinute1) {
                if (r.m_Key / 1440 != iDay) continue;
                const int32_t lLots = static_cast<int32_t>(r.m_aValue[4]);
                lVolume += lLots;
                lMoney += static_cast<int32_t>(r.m_aValue[5]);
                ++lCount;
                if (r.m_aValue[0] >= r.m_aValue[1]) lBuyVolume += lLots, ++lBuyCount;
                else lSellVolume += lLots, ++lSellCount;
                if (r.m_Key % 1440 <= 806) lVolumeAt806 += lLots;
            }
        }
        size_t uIndex = 0;
        while (u.vIndexes()[uIndex].sCode != (iMarket ? "OTC" : "TSE")) ++uIndex;
        const KIV::DayRecord46 tBar = maker.vIndexDays(static_cast<int>(uIndex)).back();
        const uint32_t auWant[14] = {tBar.m_aValue[1], tBar.m_aValue[0], tBar.m_aValue[2], tBar.m_aValue[3],
                                     uint32_t(lVolume), uint32_t(lMoney), uint32_t(lCount), 0, 0, 0,
                                     uint32_t(lBuyVolume), uint32_t(lBuyCount), uint32_t(lSellVolume),
                                     uint32_t(lSellCount)};
        ASSERT_GT(lVolume, 0);
        KIV::IndexDayHisFile f(true);
        ASSERT_TRUE(f.bOpen(kPowerSeriesIds[iMarket]));
        const std::vector<T_PowerRecord> vDays = vReadAllOf(f);
        ASSERT_FALSE(vDays.empty());
        EXPECT_EQ(iDay, vDays.back().m_Key);
        for (int k = 0; k < 26; ++k) EXPECT_EQ(k < 14 ? auWant[k] : 0u, +vDays.back().m_aValue[k]) << "field " << k;
        KIV::MinUInt32HisFile five(true);
        ASSERT_TRUE(five.bOpen(kPowerSeriesIds[iMarket]));
        std::vector<T_PowerRecord> vFive = vReadAllOf(five);
        std::erase_if(vFive, [&](const T_PowerRecord& r) { return r.m_Key / 86400 != iDay; });
        // Minutes 541 ... 810: the 6th, 11th ... 266th (13:26).
        ASSERT_EQ(53u, vFive.size());
        EXPECT_EQ(iDay * 86400 + 806 * 60, vFive.back().m_Key);
        EXPECT_EQ(uint32_t(lVolumeAt806), +vFive.back().m_aValue[4]);
    }
}

// The trade date once it has closed: its long/short lines count the
// closes of the history with today's last prices, and its warrant rows
// give each warrant today's bar (no trade yet: the reference, as the
// conversion takes a row without trades); its warrant minute file holds
// no block and converts to nothing.
TEST_F(ServedDayHeadlineTest, TheClosedTradeDateServesItsLongShortLinesAndItsWarrantRows) {
    C_MarketData market(1, E_Universe::kSmall, 0, 1, 2024, 8);
    market.vSetTradeDate(2024, 1, 8);
    const C_Universe& u = market.rUniverse();
    const std::vector<uint8_t> vNames = u.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(vNames.data(), int64_t(vNames.size()), 8));
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    const int iToday = C_HistoryMaker::iDayOf(2024, 1, 8);
    const C_TickHistory ticks;
    C_TeleDownload tele(u, 1, iToday);
    std::vector<T_TeleFile> vFiles;
    ASSERT_EQ(C_TeleDownload::NO_TRADING, tele.eDayFiles(kTeleCodeWarrantDm, iToday, {}, vFiles));
    for (const int iCode : {kTeleCodeStockDm, kTeleCodeWarrantDm}) {
        ASSERT_EQ(C_TeleDownload::SERVED, tele.eDayFiles(iCode, iToday, {&market, &ticks}, vFiles)) << iCode;
        for (const auto& [sName, v] : vFiles) vWrite(sName, std::string(v.begin(), v.end()));
    }
    ASSERT_TRUE(bExists(sTeleDayText(iToday) + ".HLY"));
    ASSERT_TRUE(bTransHLY(iToday, ""));
    // Per market and line the stocks above and below the average of their
    // last closes, today's the market's last price.
    const C_HistoryMaker maker(u, 1, iToday);
    int32_t aaalWant[2][7][2] = {};
    for (const C_MarketData::T_Stock& s : market.vStocks()) {
        std::vector<uint32_t> vCloses;
        for (const KIV::DayRecord46& d : maker.tStock(s.iUniverse).vDays) vCloses.push_back(+d.m_aValue[0]);
        vCloses.push_back(static_cast<uint32_t>(s.iLast));
        for (int k = 0; k < 7; ++k) {
            const size_t n = static_cast<size_t>(T_HLYData::kLines[k]);
            if (vCloses.size() < n) continue;
            const double dLine =
                std::accumulate(vCloses.end() - static_cast<std::ptrdiff_t>(n), vCloses.end(), 0.0) / double(n);
            if (vCloses.back() > dLine) ++aaalWant[s.bOtc][k][0];
            if (vCloses.back() < dLine) ++aaalWant[s.bOtc][k][1];
        }
    }
    T_HLYData tStore;
    ASSERT_TRUE(tStore.bLoad());
    int iNonZero = 0;
    for (int iSeries = 0; iSeries < 4; ++iSeries) {
        SCOPED_TRACE(T_HLYData::kSeriesNames[iSeries]);
        const auto it = tStore.m_amSeries[iSeries].find(iToday);
        ASSERT_NE(it, tStore.m_amSeries[iSeries].end());
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(aaalWant[iSeries / 2][k][iSeries % 2], it->second.alCount[k]) << T_HLYData::kLines[k];
            iNonZero += it->second.alCount[k] != 0;
        }
    }
    EXPECT_GT(iNonZero, 4);

    ASSERT_TRUE(bTransWarrantDay(iToday, ""));
    ASSERT_TRUE(bTransWarrantMin(iToday, ""));
    ASSERT_EQ(2u, market.vWarrants().size());
    for (const C_MarketData::T_Stock& w : market.vWarrants()) {
        SCOPED_TRACE(w.sCode);
        KIV::DayHisFile f(true);
        f.m_bExistingOnly = true;
        ASSERT_TRUE(f.bOpen(w.sCode.c_str()));
        const std::vector<KIV::DayRecord46> v = vReadAllOf(f);
        ASSERT_EQ(1u, v.size());
        EXPECT_EQ(iToday, v[0].m_Key);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(uint32_t(w.iReference), +v[0].m_aValue[k]) << "F" << k + 1;
        EXPECT_EQ(0u, +v[0].m_aValue[4]);
        KIV::MinHisFile m(true);
        m.m_bExistingOnly = true;
        EXPECT_FALSE(m.bOpen(w.sCode.c_str(), true));
    }
}

}  // namespace
