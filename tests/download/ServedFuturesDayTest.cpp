// A futures day as the test server sends it for the index futures kind,
// converted into the data root mkhistory prepared: every TX and MTX
// contract and the near-month series get that day's bars, the same as the
// history the server and mkhistory share, and through the old-format step
// the order book minutes beside its minute bars.
#include "download/FutureConvert.h"
#include "download/TeleKinds.h"

#include "support/TeleTestSupport.h"

#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "quoteserver/FuturesTeleFiles.h"
#include "quoteserver/FuturesTickHistory.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/Universe.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>

namespace {

using namespace N_QuoteServer;

class ServedFuturesDayTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        KIV::vSetHisSleep([](uint32_t) {});
        vSetTeleFreeMemory([] { return 0; });
    }
    void TearDown() override {
        vSetTeleFreeMemory(nullptr);
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    template <class File>
    static std::vector<typename File::RecordType> vRead(const std::string& sPath) {
        File f(true);
        std::vector<typename File::RecordType> v;
        if (!f.KIV::C_HisFileCore::bOpen(sPath.c_str(), true)) return v;
        v.resize(f.m_iRecordCount);
        f.vSeekRecord(0);
        v.resize(size_t(std::max(0, f.iReadRaw(v.data(), f.m_iRecordCount))));
        return v;
    }
};

TEST_F(ServedFuturesDayTest, TheServedDayGivesEveryIndexFutureItsDayAndFiveMinuteBars) {
    const C_Universe u(E_Universe::kSmall, 1, 0);
    const int iTradeDay = C_HistoryMaker::iDayOf(2024, 1, 8);
    const C_HistoryMaker maker(u, 1, iTradeDay);
    C_HistoryMaker::T_Counts t;
    ASSERT_TRUE(maker.bWriteAll(t, nullptr));
    C_TeleDownload tele(u, 1, iTradeDay);
    const int iDay = tele.vTradingDays().back();
    std::vector<T_TeleFile> vFiles;
    ASSERT_EQ(C_TeleDownload::SERVED, tele.eDayFiles(kTeleCodeTfeIndex, iDay, {}, vFiles));
    std::vector<std::string> vNames;
    for (const T_TeleFile& f : vFiles) vNames.push_back(f.first);
    EXPECT_EQ((std::vector<std::string>{"20240105.fd4", "20240105.fm4", "20240105.fd6", "20240105.fm6", "20240105.fd3",
                                        "20240105.fm3", "20240105.fbm"}),
              vNames);
    for (const T_TeleFile& f : vFiles) vWrite(f.first, std::string(f.second.begin(), f.second.end()));
    // The order book files mkhistory wrote, before the day is converted again.
    std::map<std::string, std::vector<KIV::CommonInt32Record<long, 3>>> mapBookBefore;
    for (const T_FuturesContract& c : u.vFutures()) {
        const T_FuturesProduct& p = u.vFuturesProducts()[size_t(c.iProduct)];
        if (p.byRoute != kTaifexKind || p.iUnderlyingStock >= 0) continue;
        const T_FuturesHistory h = maker.tFutures(int(&c - u.vFutures().data()), false);
        for (const E_FutureData e : {FUTURE_BS1, FUTURE_BS5}) {
            const std::string sPath = sFutureHisPath(e, {h.byRoute, h.wIndex, h.byMonth}, false);
            mapBookBefore[sPath] = vRead<KIV::BuySellHisFile>(sPath);
        }
    }
    std::vector<T_TeleFile> vToday;
    EXPECT_EQ(C_TeleDownload::NO_TRADING, tele.eDayFiles(kTeleCodeTfeIndex, iTradeDay, {}, vToday));

    ASSERT_TRUE(N_TeleHistory::C_TfeIndexHisData().bConvertDays(iDay, iDay, true));
    EXPECT_FALSE(bExists("20240105.fd4") || bExists("20240105.df4") || bExists("20240105.mf6")) << "both families were good";
    EXPECT_FALSE(bExists("20240105.fd3") || bExists("20240105.bfm") || bExists("20240105.fbm")) << "the old-format step ran";
    EXPECT_EQ(iDay, N_TeleHistory::C_TfeIndexHisData().lLastConvertedDay());

    int iChecked = 0;
    std::vector<int> vSeen;
    for (size_t i = 0; i < u.vFutures().size(); ++i) {
        const T_FuturesProduct& p = u.vFuturesProducts()[size_t(u.vFutures()[i].iProduct)];
        if (p.byRoute != kTaifexKind || (p.sCode != "TX" && p.sCode != "MTX")) continue;
        const bool bNear = std::find(vSeen.begin(), vSeen.end(), u.vFutures()[i].iProduct) == vSeen.end();
        vSeen.push_back(u.vFutures()[i].iProduct);
        const T_FuturesHistory h = maker.tFutures(int(i), false);
        const T_FutureKey k{h.byRoute, h.wIndex, h.byMonth};
        // The files hold prices in hundredths; the maker's bars are in the contract's units.
        const uint32_t uX = p.iDecimals <= 0 ? 100 : p.iDecimals == 1 ? 10 : 1;
        auto tScaled = [uX](auto r) {
            for (int q = 0; q < 4; ++q) r.m_aValue[q] *= uX;
            return r;
        };
        const auto itBar = std::find_if(h.vDays.begin(), h.vDays.end(), [&](const auto& d) { return d.m_Key == iDay; });
        ASSERT_NE(h.vDays.end(), itBar);
        for (const uint8_t byMonth : {h.byMonth, uint8_t(0xFF)}) {
            if (byMonth == 0xFF && !bNear) continue;
            T_FutureKey a = k;
            a.byMonth = byMonth;
            SCOPED_TRACE(sFutureHisPath(FUTURE_DAY, a, false));
            const auto v = vRead<KIV::TFEHisFile>(sFutureHisPath(FUTURE_DAY, a, false));
            const auto it = std::find_if(v.begin(), v.end(), [&](const auto& d) { return d.m_Key == iDay; });
            ASSERT_NE(v.end(), it);
            const auto tWant = tScaled(*itBar);
            for (int f = 0; f < 5; ++f) EXPECT_EQ(+tWant.m_aValue[f], +it->m_aValue[f]) << "F" << f + 1;
            EXPECT_EQ(+tWant.m_aValue[0], +it->m_aValue[7]) << "no settlement: the close";
            if (byMonth != 0xFF) {
                EXPECT_EQ(h.vDays.size(), v.size()) << "the day replaced, nothing added";
                const auto tBefore = tScaled(*(itBar - 1));
                EXPECT_EQ(0, std::memcmp(&*(it - 1), &tBefore, sizeof *it)) << "the day before kept";
            }
        }
        // The five-minute bars of the day: groups of five of its minutes.
        std::vector<KIV::MinRecord32> vWant;
        for (const auto& m : h.vMinute1)
            if (m.m_Key / 1440 == iDay) vWant.push_back(m);
        ASSERT_EQ(300u, vWant.size());
        const auto v5 = vRead<KIV::MinHisFile>(sFutureHisPath(FUTURE_MIN5, k, false));
        const auto itFirst = std::find_if(v5.begin(), v5.end(), [&](const auto& m) { return m.m_Key / 1440 == iDay; });
        ASSERT_EQ(60, std::count_if(v5.begin(), v5.end(), [&](const auto& m) { return m.m_Key / 1440 == iDay; }));
        EXPECT_EQ(vWant[4].m_Key, itFirst->m_Key);
        EXPECT_EQ(vWant[4].m_aValue[0] * uX, itFirst->m_aValue[0]);
        EXPECT_EQ(vWant[0].m_aValue[1] * uX, itFirst->m_aValue[1]);
        uint32_t uVolume = 0;
        for (int j = 0; j < 5; ++j) uVolume += vWant[size_t(j)].m_aValue[4];
        EXPECT_EQ(uVolume, itFirst->m_aValue[4]);
        const auto v1 = vRead<KIV::MinHisFile>(sFutureHisPath(FUTURE_MIN1, k, false));
        EXPECT_EQ(300, std::count_if(v1.begin(), v1.end(), [&](const auto& m) { return m.m_Key / 1440 == iDay; }));
        // The order book: a minute of the day at each of its minute bars and
        // one at each five-minute bar, under the same keys, the same records
        // mkhistory wrote (the day replaced, nothing added).
        for (const E_FutureData e : {FUTURE_BS1, FUTURE_BS5}) {
            const std::string sPath = sFutureHisPath(e, k, false);
            SCOPED_TRACE(sPath);
            const auto vBook = vRead<KIV::BuySellHisFile>(sPath);
            std::vector<int32_t> vGot, vBars;
            for (const auto& b : vBook)
                if (b.m_Key / 1440 == iDay) vGot.push_back(int32_t(b.m_Key));
            for (const auto& m : e == FUTURE_BS1 ? v1 : v5)
                if (m.m_Key / 1440 == iDay) vBars.push_back(int32_t(m.m_Key));
            EXPECT_EQ(vBars, vGot);
            const auto& vBefore = mapBookBefore[sPath];
            ASSERT_EQ(vBefore.size(), vBook.size());
            EXPECT_EQ(0, std::memcmp(vBefore.data(), vBook.data(), vBook.size() * sizeof vBook[0]));
            // Both sides traded: the orders and the average lots differ.
            EXPECT_TRUE(std::any_of(vBook.begin(), vBook.end(), [](const auto& b) { return b.m_aValue[0] != 0; }));
            EXPECT_TRUE(std::any_of(vBook.begin(), vBook.end(), [](const auto& b) { return b.m_aValue[2] != 0; }));
        }
        ++iChecked;
    }
    EXPECT_GE(iChecked, 4);
}

// A day older than the minute days: mkhistory has its day bars only, so
// every family's minute and order book entries hold no minutes, and the day
// converts (all three families and the old-format step) into its day bars.
TEST_F(ServedFuturesDayTest, ADayOlderThanTheMinuteDaysConvertsItsDayBars) {
    const C_Universe u(E_Universe::kSmall, 1, 0);
    const int iTradeDay = C_HistoryMaker::iDayOf(2024, 1, 8);
    const C_HistoryMaker maker(u, 1, iTradeDay, 60, 5);
    C_HistoryMaker::T_Counts t;
    ASSERT_TRUE(maker.bWriteAll(t, nullptr));
    C_TeleDownload tele(u, 1, iTradeDay, 60, 5);
    const int iDay = tele.vTradingDays()[tele.vTradingDays().size() - 30];
    std::vector<T_TeleFile> vFiles;
    ASSERT_EQ(C_TeleDownload::SERVED, tele.eDayFiles(kTeleCodeTfeIndex, iDay, {}, vFiles));
    ASSERT_EQ(7u, vFiles.size());
    EXPECT_TRUE(vFiles.back().first.ends_with(".fbm"));
    for (const T_TeleFile& f : vFiles) vWrite(f.first, std::string(f.second.begin(), f.second.end()));
    ASSERT_TRUE(N_TeleHistory::C_TfeIndexHisData().bConvertDays(iDay, iDay, true));
    EXPECT_EQ(iDay, N_TeleHistory::C_TfeIndexHisData().lLastConvertedDay());
    for (const T_TeleFile& f : vFiles) EXPECT_FALSE(bExists(f.first)) << f.first << " left unconverted";
    int iChecked = 0;
    for (size_t i = 0; i < u.vFutures().size(); ++i) {
        const T_FuturesProduct& p = u.vFuturesProducts()[size_t(u.vFutures()[i].iProduct)];
        if (p.byRoute != kTaifexKind || (p.sCode != "TX" && p.sCode != "MTX")) continue;
        const T_FuturesHistory h = maker.tFutures(int(i), false);
        const T_FutureKey k{h.byRoute, h.wIndex, h.byMonth};
        SCOPED_TRACE(sFutureHisPath(FUTURE_DAY, k, false));
        const auto itBar = std::find_if(h.vDays.begin(), h.vDays.end(), [&](const auto& d) { return d.m_Key == iDay; });
        ASSERT_NE(h.vDays.end(), itBar);
        const uint32_t uX = p.iDecimals <= 0 ? 100 : p.iDecimals == 1 ? 10 : 1;
        const auto v = vRead<KIV::TFEHisFile>(sFutureHisPath(FUTURE_DAY, k, false));
        EXPECT_EQ(h.vDays.size(), v.size()) << "the day replaced, nothing added";
        const auto it = std::find_if(v.begin(), v.end(), [&](const auto& d) { return d.m_Key == iDay; });
        ASSERT_NE(v.end(), it);
        for (int f = 0; f < 4; ++f) EXPECT_EQ(itBar->m_aValue[f] * uX, +it->m_aValue[f]) << "F" << f + 1;
        EXPECT_EQ(+itBar->m_aValue[4], +it->m_aValue[4]);
        // No minute of that day, here as in mkhistory's files.
        for (const E_FutureData e : {FUTURE_MIN1, FUTURE_MIN5}) {
            const auto vMin = vRead<KIV::MinHisFile>(sFutureHisPath(e, k, false));
            EXPECT_EQ(0, std::count_if(vMin.begin(), vMin.end(), [&](const auto& m) { return m.m_Key / 1440 == iDay; }));
        }
        ++iChecked;
    }
    EXPECT_GE(iChecked, 4);
}

}  // namespace

namespace {

TEST_F(ServedFuturesDayTest, TheTradeDateComesFromThePlayedContractsAndTrades) {
    N_QuoteServer::C_MarketData m(7);
    N_QuoteServer::C_FuturesTickHistory ticks;
    // The order totals as played: per key, at the minute of each trade
    // (2319) the totals (2313) that follow it, those before it until they
    // come (the stream may stop between the two).
    std::map<uint32_t, std::map<int32_t, std::array<int32_t, 4>>> mapPlayedBook;
    std::map<uint32_t, int32_t> mapLastMinute;
    std::map<uint32_t, std::array<int32_t, 4>> mapTotals;
    for (int i = 0; i < 4000; ++i) {
        const T_Packet p = m.oNextFutures();
        ticks.vObserve(p);
        if (p.size() < 32 || p[0] != '|') continue;
        auto i32 = [&p](size_t at) { return int32_t(p[at] | p[at + 1] << 8 | p[at + 2] << 16 | uint32_t(p[at + 3]) << 24); };
        const int iCode = p[1] | p[2] << 8;
        const uint32_t dwKey = uint32_t(i32(3));
        if (iCode == 2319 && i32(12) != 0 && i32(16) != 0) {
            mapLastMinute[dwKey] = (i32(20) - 18000) / 60;
            mapPlayedBook[dwKey][mapLastMinute[dwKey]] = mapTotals[dwKey];
        }
        if (iCode == 2313 && mapLastMinute.count(dwKey))
            mapPlayedBook[dwKey][mapLastMinute[dwKey]] = mapTotals[dwKey] = {i32(12), i32(16), i32(20), i32(24)};
    }
    const int iDay = C_HistoryMaker::iDayOf(2024, 1, 8);
    const auto v = vFuturesTodayFiles(kTeleCodeTfeIndex, iDay, m.rUniverse(), m, ticks);
    ASSERT_EQ(7u, v.size());
    for (const auto& [sName, sBytes] : v) vWrite(sName, sBytes);
    ASSERT_TRUE(N_TeleHistory::C_TfeIndexHisData().bConvertDays(iDay, iDay, false));
    int iTraded = 0;
    for (const auto& c : m.vContracts()) {
        const auto vTrades = ticks.vTrades(c.dwKey());
        if (vTrades.empty() || c.byRoute != kTaifexKind) continue;
        const T_FutureKey k{c.byRoute, c.wIndex, c.byMonth};
        const auto vDay = vRead<KIV::TFEHisFile>(sFutureHisPath(FUTURE_DAY, k, false));
        if (vDay.empty()) continue;  // a stock future: another kind
        ++iTraded;
        const T_FuturesProduct& p = m.rUniverse().vFuturesProducts()[size_t(m.rUniverse().vFutures()[size_t(&c - m.vContracts().data())].iProduct)];
        const uint32_t uX = p.iDecimals <= 0 ? 100 : p.iDecimals == 1 ? 10 : 1;  // the files' hundredths
        ASSERT_EQ(1u, vDay.size());
        EXPECT_EQ(iDay, vDay[0].m_Key);
        EXPECT_EQ(uint32_t(c.iPrice) * uX, +vDay[0].m_aValue[0]);
        EXPECT_EQ(uint32_t(vTrades.front().iPrice) * uX, +vDay[0].m_aValue[1]);
        EXPECT_EQ(uint32_t(c.iVolume), +vDay[0].m_aValue[4]);
        const auto v1 = vRead<KIV::MinHisFile>(sFutureHisPath(FUTURE_MIN1, k, false));
        EXPECT_FALSE(v1.empty());
        // The order book of each minute it traded in, as its last trade's
        // totals were played: orders and lots bought less sold, and the
        // lots per buy order less those per sell order (in thousandths).
        const auto vBook = vRead<KIV::BuySellHisFile>(sFutureHisPath(FUTURE_BS1, k, false));
        const auto& mapWant = mapPlayedBook[c.dwKey()];
        ASSERT_EQ(v1.size(), vBook.size());
        ASSERT_EQ(mapWant.size(), vBook.size());
        auto itWant = mapWant.begin();
        for (size_t j = 0; j < vBook.size(); ++j, ++itWant) {
            const auto& [lMinute, a] = *itWant;
            EXPECT_EQ(v1[j].m_Key, vBook[j].m_Key);
            EXPECT_EQ(lMinute, vBook[j].m_Key);
            EXPECT_EQ(a[0] - a[2], vBook[j].m_aValue[0]) << j;
            EXPECT_EQ(a[1] - a[3], vBook[j].m_aValue[1]) << j;
            auto fPer = [](int32_t l, int32_t n) { return n > 0 ? float(l) / float(n) : 0.0f; };
            EXPECT_EQ(int32_t((fPer(a[1], a[0]) - fPer(a[3], a[2])) * 1000.0f), vBook[j].m_aValue[2]) << j;
        }
        EXPECT_TRUE(std::any_of(vBook.begin(), vBook.end(), [](const auto& b) { return b.m_aValue[0] != 0; }));
    }
    EXPECT_GT(iTraded, 0);
}

// The international finance kind's day as the server sends it: both
// variants of the day and minute files, the minute entries with 23-byte
// headers; converting the day gives every spot and futures contract of the
// finance route the history's day bar (prices as they stand) and its
// minutes, and the day counts.
TEST_F(ServedFuturesDayTest, TheServedFinanceDayGivesEveryFinanceContractItsBars) {
    const C_Universe u(E_Universe::kSmall, 1, 0);
    const int iTradeDay = C_HistoryMaker::iDayOf(2024, 1, 8);
    const C_HistoryMaker maker(u, 1, iTradeDay);
    C_TeleDownload tele(u, 1, iTradeDay);
    const int iDay = tele.vTradingDays().back();
    std::vector<T_TeleFile> vFiles;
    ASSERT_EQ(C_TeleDownload::SERVED, tele.eDayFiles(kTeleCodeGlobalFinance, iDay, {}, vFiles));
    std::vector<std::string> vNames;
    for (const T_TeleFile& f : vFiles) vNames.push_back(f.first);
    EXPECT_EQ((std::vector<std::string>{"20240105.fd1", "20240105.fm1", "20240105.fd2", "20240105.fm2"}), vNames);
    for (const T_TeleFile& f : vFiles) vWrite(f.first, std::string(f.second.begin(), f.second.end()));

    ASSERT_TRUE(N_TeleHistory::C_GlobalFinanceHisData().bConvertDays(iDay, iDay, true));
    EXPECT_FALSE(bExists("20240105.fd1") || bExists("20240105.mf2")) << "a day that counts deletes its files";
    int iChecked = 0;
    for (size_t i = 0; i < u.vFutures().size(); ++i) {
        const T_FuturesProduct& p = u.vFuturesProducts()[size_t(u.vFutures()[i].iProduct)];
        if (p.byRoute != kInterFinanceKind) continue;
        const T_FuturesHistory h = maker.tFutures(int(i), false);
        const auto itBar = std::find_if(h.vDays.begin(), h.vDays.end(), [&](const auto& d) { return d.m_Key == iDay; });
        if (itBar == h.vDays.end()) continue;
        const T_FutureKey k{h.byRoute, h.wIndex, h.byMonth};
        SCOPED_TRACE(sFutureHisPath(FUTURE_DAY, k, false));
        const auto v = vRead<KIV::TFEHisFile>(sFutureHisPath(FUTURE_DAY, k, false));
        const auto it = std::find_if(v.begin(), v.end(), [&](const auto& d) { return d.m_Key == iDay; });
        ASSERT_NE(v.end(), it);
        for (int f = 0; f < 5; ++f) EXPECT_EQ(+itBar->m_aValue[f], +it->m_aValue[f]) << "F" << f + 1;
        size_t uMinutes = 0;
        for (const auto& m : h.vMinute1) uMinutes += m.m_Key / 1440 == iDay ? 1 : 0;
        const auto v1 = vRead<KIV::MinHisFile>(sFutureHisPath(FUTURE_MIN1, k, false));
        EXPECT_EQ(uMinutes, size_t(std::count_if(v1.begin(), v1.end(), [&](const auto& m) { return m.m_Key / 1440 == iDay; })));
        ++iChecked;
    }
    EXPECT_GE(iChecked, 4) << "the spot and the futures of the finance route";
}

}  // namespace
