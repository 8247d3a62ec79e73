// The simulated market's history as the history readers find it: three
// years of day bars ending before the trade date at the reference price,
// week and month bars folded from them, minute bars of the last days that
// add up to their day, and the dividend events in the store the ex-rights
// adjuster reads. The same seed writes the same bars.
#include "foundation/SQLiteDb.h"
#include "kernel/DivTranslate.h"
#include "history/GuessTable.h"
#include "history/HisKinds.h"
#include "history/MiiSchema.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"
#include "history/WMPeriod.h"
#include "platform/WinPath.h"
#include "quoteserver/BrokerStores.h"
#include "quoteserver/GlobalMarket.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/IndexMarket.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/OptionMarket.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <set>

using namespace N_QuoteServer;

namespace {

// Days from 1970-01-01 of a calendar day (proleptic Gregorian, years from 1970).
int64_t llCivilDays(int y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const int era = y / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int64_t>(era) * 146097 + doe - 719468;
}

}  // namespace

namespace {

const int kTradeDay = C_HistoryMaker::iDayOf(2026, 12, 17);  // a Thursday

template <class File>
std::vector<typename File::RecordType> vReadAll(File& f) {
    std::vector<typename File::RecordType> v(f.m_iRecordCount);
    if (!v.empty()) v.resize(size_t(std::max(0, f.iRead(0, v.data(), uint32_t(v.size())))));
    return v;
}

TEST(TestServerHistory, DayBarsEndBeforeTheTradeDateAtTheReference) {
    const C_Universe u(E_Universe::kFull, 1, 0);
    const C_HistoryMaker m(u, 1, kTradeDay);
    ASSERT_EQ(m.vTradingDays().size(), 750u);
    EXPECT_EQ(m.vTradingDays().back(), kTradeDay - 1);
    int iWithEvents = 0;
    for (int i = 0; i < int(u.vStocks().size()); i += 7) {
        const T_UniverseStock& s = u.vStocks()[size_t(i)];
        SCOPED_TRACE(s.sCode);
        const T_StockHistory h = m.tStock(i);
        ASSERT_EQ(h.vDays.size(), 750u);
        EXPECT_EQ(int32_t(h.vDays.back().m_aValue[0]), s.iReference);
        iWithEvents += !h.vEvents.empty();
        for (size_t k = 0; k < h.vDays.size(); ++k) {
            const KIV::DayRecord46& d = h.vDays[k];
            const uint32_t c = d.m_aValue[0], o = d.m_aValue[1], hi = d.m_aValue[2], lo = d.m_aValue[3];
            ASSERT_TRUE(lo <= std::min(o, c) && hi >= std::max(o, c) && lo > 0) << k;
            ASSERT_GT(+d.m_aValue[4], 0u);
            const int w = (d.m_Key + 4) % 7;
            ASSERT_TRUE(w != 0 && w != 6) << "a weekend day " << d.m_Key;
            if (k) {
                ASSERT_GT(d.m_Key, h.vDays[k - 1].m_Key);
            }
            // Within the limits of the day before (ex days aside).
            if (k && h.vEvents.empty()) {
                const double dPrevious = h.vDays[k - 1].m_aValue[0];
                ASSERT_LE(c, dPrevious * 1.11);
                ASSERT_GE(c, dPrevious * 0.89);
            }
        }
    }
    // About a tenth of the stocks.
    EXPECT_GT(iWithEvents, 8);
    EXPECT_LT(iWithEvents, 45);
}

// The 'D' 'C' packet's yesterday's volume is the history's last day, over
// the same seed and trade date, for every stock and warrant the server plays
// (the history files mkhistory writes for them).
TEST(TestServerHistory, ServersYesterdaysVolumeIsTheHistorysLastDay) {
    const C_Universe u(E_Universe::kSmall, 1, 40);
    const C_HistoryMaker m(u, 1, kTradeDay);
    C_MarketData market(1, E_Universe::kSmall, 40, 12, 2026, 17);
    market.vSetTradeDate(2026, 12, 17);
    ASSERT_FALSE(market.vStocks().empty());
    for (const C_MarketData::T_Stock& t : market.vStocks()) {
        SCOPED_TRACE(t.sCode);
        const T_StockHistory h = m.tStock(t.iUniverse);
        ASSERT_FALSE(h.vDays.empty());
        EXPECT_EQ(t.iPreviousVolume, static_cast<int32_t>(h.vDays.back().m_aValue[4]));
        EXPECT_GT(t.iPreviousVolume, 0);
    }
    ASSERT_FALSE(market.vWarrants().empty());
    for (const C_MarketData::T_Stock& w : market.vWarrants()) {
        SCOPED_TRACE(w.sCode);
        const T_StockHistory h = m.tWarrant(w.iUniverse, m.tStock(u.vWarrants()[size_t(w.iUniverse)].iUnderlying));
        ASSERT_FALSE(h.vDays.empty());
        EXPECT_EQ(w.iPreviousVolume, static_cast<int32_t>(h.vDays.back().m_aValue[4]));
        EXPECT_GT(w.iPreviousVolume, 0);
    }
}

TEST(TestServerHistory, MinuteBarsAddUpToTheirDay) {
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, kTradeDay);
    const T_StockHistory h = m.tStock(2);
    ASSERT_EQ(h.vMinute1.size(), 20u * 270);
    ASSERT_EQ(h.vMinute5.size(), 20u * 54);
    for (size_t k = h.vDays.size() - 20; k < h.vDays.size(); ++k) {
        const KIV::DayRecord46& d = h.vDays[k];
        uint64_t uVolume = 0, uVolume5 = 0;
        uint32_t uHigh = 0, uLow = UINT32_MAX;
        for (const KIV::MinRecord32& r : h.vMinute1)
            if (r.m_Key / 1440 == d.m_Key) {
                uVolume += r.m_aValue[4];
                uHigh = std::max(uHigh, +r.m_aValue[2]);
                uLow = std::min(uLow, +r.m_aValue[3]);
            }
        for (const KIV::MinRecord32& r : h.vMinute5)
            if (r.m_Key / 1440 == d.m_Key) uVolume5 += r.m_aValue[4];
        EXPECT_EQ(uVolume, +d.m_aValue[4]);
        EXPECT_EQ(uVolume5, +d.m_aValue[4]);
        EXPECT_EQ(uHigh, +d.m_aValue[2]);
        EXPECT_EQ(uLow, +d.m_aValue[3]);
    }
    // The day's last bar ends at 13:30 at the close.
    EXPECT_EQ(h.vMinute1.back().m_Key % 1440, 13 * 60 + 30);
    EXPECT_EQ(+h.vMinute1.back().m_aValue[0], +h.vDays.back().m_aValue[0]);
    EXPECT_EQ(h.vMinute5.front().m_Key % 1440, 9 * 60 + 5);
}

class TestServerHistoryFiles : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
    }
    void TearDown() override {
        vRemoveRoot();
    }
};

TEST_F(TestServerHistoryFiles, WrittenFilesReadBackThroughTheHistoryClasses) {
    const C_Universe u(E_Universe::kSmall, 1);
    // A seed that gives one of the six stocks its dividend events.
    uint32_t dwSeed = 1;
    for (; dwSeed < 200; ++dwSeed) {
        const C_HistoryMaker m(u, dwSeed, kTradeDay, 750, 2);
        bool bAny = false;
        for (int i = 0; i < 6; ++i) bAny |= !m.tStock(i).vEvents.empty();
        if (bAny) break;
    }
    const C_HistoryMaker m(u, dwSeed, kTradeDay, 750, 2);
    C_HistoryMaker::T_Counts t;
    std::string sError;
    ASSERT_TRUE(m.bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
    EXPECT_EQ(t.iStocks, int(u.vStocks().size()));  // the emerging stocks too
    // Every index the server plays, 非金電 (on the weighted index's history) too.
    EXPECT_EQ(t.iIndexes, int(C_IndexMarket(u, dwSeed).vIndexes().size()));
    int iEvents = 0;
    for (int i = 0; i < 6; ++i) {
        const T_UniverseStock& s = u.vStocks()[size_t(i)];
        SCOPED_TRACE(s.sCode);
        const T_StockHistory h = m.tStock(i);
        KIV::DayHisFile day(true);
        ASSERT_TRUE(day.bOpen(s.sCode.c_str()));
        const std::vector<KIV::DayRecord46> vDays = vReadAll(day);
        ASSERT_EQ(vDays.size(), h.vDays.size());
        EXPECT_EQ(std::memcmp(vDays.data(), h.vDays.data(), vDays.size() * sizeof vDays[0]), 0);
        for (bool bWeek : {true, false}) {
            KIV::WMHisFile wm(true);
            ASSERT_TRUE(wm.bOpen(s.sCode.c_str(), bWeek));
            const std::vector<KIV::WMRecord> v = vReadAll(wm);
            ASSERT_GT(v.size(), bWeek ? 140u : 30u);
            EXPECT_EQ(v.back().m_Key, KIV::iPeriodKey(vDays.back().m_Key, bWeek));
            EXPECT_EQ(int32_t(v.back().m_aValue[0]), s.iReference);  // the period's last close
        }
        for (bool bFive : {true, false}) {
            KIV::MinHisFile minute(true);
            ASSERT_TRUE(minute.bOpen(s.sCode.c_str(), bFive));
            EXPECT_EQ(vReadAll(minute).size(), (bFive ? h.vMinute5 : h.vMinute1).size());
        }
        N_GUI::C_DivDB db;
        ASSERT_TRUE(db.bOpen(0));
        std::vector<N_GUI::T_DivEvent> vRead;
        db.iReadDividends(vRead, s.sCode);
        ASSERT_EQ(vRead.size(), h.vEvents.size());
        for (size_t k = 0; k < vRead.size(); ++k) {
            // The ex-day as the seconds of that day at 00:00 in the program's count.
            const int32_t d = h.vEvents[k].iDate;
            EXPECT_EQ(vRead[k].lDate, llCivilDays(d / 10000, unsigned(d / 100 % 100), unsigned(d % 100)) * 86400 + 18000) << d;
            EXPECT_FLOAT_EQ(vRead[k].fDIV, float(h.vEvents[k].dCash));
        }
        iEvents += static_cast<int>(vRead.size());
        // The other-data file: the last 250 days, PE and PB x 100 of the
        // close, the yield of the cash dividend.
        C_FILE_OTHER other;
        std::vector<uint8_t> vOther(250 * 42);
        if (s.byMarket == kMarketEmerging) {
            EXPECT_EQ(0, other.iReadLast(s.sCode.c_str(), vOther.data(), 250));
            continue;
        }
        ASSERT_EQ(250, other.iReadLast(s.sCode.c_str(), vOther.data(), 250));
        EXPECT_EQ(vOther.size(), m.vOtherRecords(i, h).size());
        EXPECT_EQ(0, std::memcmp(vOther.data(), m.vOtherRecords(i, h).data(), vOther.size()));
        int16_t sNewest = 0;
        int32_t lPe = 0, lPb = 0;
        std::memcpy(&sNewest, &vOther[249 * 42], 2);
        std::memcpy(&lPe, &vOther[249 * 42 + 2], 4);
        std::memcpy(&lPb, &vOther[249 * 42 + 14], 4);
        EXPECT_EQ(sNewest, h.vDays.back().m_Key);
        EXPECT_GT(lPe, 0);
        EXPECT_GT(lPb, 0);
        EXPECT_EQ(t.iOtherFiles > 0, true);
        // The weekly depository records of the listed and OTC stocks.
        const int nGhr = static_cast<int>(N_QuoteServer::vGhrRecords(dwSeed, s, h.vDays).size() / sizeof(T_GHRRecord));
        EXPECT_GT(nGhr, 0);
        EXPECT_EQ(nGhr, C_ISTREAM_GHR(s.sCode.c_str()).m_iCount);
    }
    // The broker stores: every branch row counted, the stored range ending
    // on the newest trading day, the dealers and the volumes beside them.
    {
        C_SQLiteDb top, vol, mii;
        ASSERT_TRUE(top.bOpen("HIS\\Broker\\TOP.DB", true));
        ASSERT_TRUE(vol.bOpen("HIS\\Broker\\StkVol.DB", true));
        ASSERT_TRUE(mii.bOpen("HIS\\MII\\MII.DB", true));
        EXPECT_GT(t.iBrokerRows, 0);
        EXPECT_EQ(t.iBrokerRows, top.iQueryInt("select count(*) from TOP"));
        EXPECT_GT(vol.iQueryInt("select count(*) from StkVol"), 0);
        EXPECT_GT(mii.iQueryInt("select count(*) from MII"), 0);
        // The institutional store in the conversion's schema: each group's
        // bought less sold is the net of the stock's JP file, the markets'
        // rows the sums of their stocks'.
        sqlite3_stmt* q = mii.pPrepareBound("select sql from sqlite_master where name = 'MII'", {});
        ASSERT_NE(nullptr, q);
        ASSERT_EQ(SQLITE_ROW, sqlite3_step(q));
        EXPECT_STREQ(N_MiiSchema::kCreateTable, reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
        const N_QuoteServer::C_InstitutionalHistory tJp(u, dwSeed, m.vTradingDays());
        int64_t allListed[3] = {};
        std::string sFirst, sFirstNets;
        for (size_t i = 0; i < u.vStocks().size(); ++i)
            if (u.vStocks()[i].byMarket == kMarketListed) {
                const N_QuoteServer::T_InstitutionalDay n = tJp.vStock(static_cast<int>(i)).back();
                allListed[0] += n.lForeign, allListed[1] += n.lTrust, allListed[2] += n.lDealer;
                if (sFirst.empty()) sFirst = u.vStocks()[i].sCode;
                if (sFirst == u.vStocks()[i].sCode)
                    sFirstNets = std::to_string(n.lForeign) + "|" + std::to_string(n.lTrust) + "|" + std::to_string(n.lDealer);
            }
        const std::string sSums =
            std::to_string(allListed[0]) + "|" + std::to_string(allListed[1]) + "|" + std::to_string(allListed[2]);
        for (const auto& [sId, sNets] : {std::pair{sFirst, sFirstNets}, std::pair{std::string("1000"), sSums}}) {
            sqlite3_stmt* r = mii.pPrepareBound(
                "select cast((BuyQFII - SellQFII) / 1000 as int) || '|' || cast((BuySIT - SellSIT) / 1000 as int) || '|' "
                "|| cast((BuyDEALER - SellDEALER) / 1000 as int) from MII where StockId = ? order by Date desc limit 1",
                {sId});
            ASSERT_NE(nullptr, r);
            ASSERT_EQ(SQLITE_ROW, sqlite3_step(r)) << sId;
            EXPECT_EQ(sNets, reinterpret_cast<const char*>(sqlite3_column_text(r, 0))) << sId;
            sqlite3_finalize(r);
        }
        EXPECT_EQ(1, mii.iQueryInt("select count(*) from DBInfo where Version = 1"));
        sqlite3_stmt* p = top.pPrepareBound("select MaxDate from DBInfo", {});
        ASSERT_NE(nullptr, p);
        ASSERT_EQ(SQLITE_ROW, sqlite3_step(p));
        const int32_t d = C_HistoryMaker::iDateOf(m.vTradingDays().back());
        char sz[16];
        std::snprintf(sz, sizeof sz, "%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
        EXPECT_STREQ(sz, reinterpret_cast<const char*>(sqlite3_column_text(p, 0)));
        sqlite3_finalize(p);
    }
    EXPECT_GT(iEvents, 0);
    EXPECT_EQ(iEvents, t.iEvents);
    // Every index the server plays has its bars where the index kernel looks
    // for them: under its record id, ending at its reference.
    const C_IndexMarket oPlayed(u, dwSeed);
    for (const C_IndexMarket::T_Index& x : oPlayed.vIndexes()) {
        SCOPED_TRACE(x.sID);
        for (bool bWeek : {true, false}) {
            KIV::WMHisFile wm(true);
            wm.m_bExistingOnly = true;
            ASSERT_TRUE(wm.bOpen(x.sID.c_str(), bWeek));
            const std::vector<KIV::WMRecord> v = vReadAll(wm);
            ASSERT_GT(v.size(), bWeek ? 140u : 30u);
            EXPECT_EQ(int32_t(v.back().m_aValue[0]), u.vIndexes()[size_t(x.iUniverse)].iReference);
        }
        KIV::BigVolDayHisFile block(true);
        block.m_bExistingOnly = true;
        ASSERT_TRUE(block.bOpenIndex(x.sID.c_str()));
        EXPECT_EQ(block.m_iRecordCount, 750u) << "the market's volumes with block trades";
        // Its order and trade statistics: one record a day, and their weeks and months.
        KIV::IndexDayHisFile stat(true);
        stat.m_bExistingOnly = true;
        ASSERT_TRUE(stat.bOpenIndex(x.sID.c_str()));
        EXPECT_EQ(stat.m_iRecordCount, 750u);
        for (bool bWeek : {true, false}) {
            KIV::WMIndexHisFile wm(true);
            wm.m_bExistingOnly = true;
            ASSERT_TRUE(wm.bOpenIndex(x.sID.c_str(), bWeek));
            EXPECT_GT(wm.m_iRecordCount, bWeek ? 140u : 30u);
        }
    }
    // The stocks' volumes with block trades: every day, never below the day's volume.
    {
        KIV::DayHisFile d(true);
        ASSERT_TRUE(d.bOpen("2330"));
        const std::vector<KIV::DayRecord46> vDays = vReadAll(d);
        KIV::BigVolDayHisFile block(true);
        block.m_bExistingOnly = true;
        ASSERT_TRUE(block.bOpen("2330"));
        const std::vector<KIV::CommonFloatRecord<short, 4>> vBlock = vReadAll(block);
        ASSERT_EQ(vBlock.size(), vDays.size());
        int iBlockDays = 0;
        for (size_t k = 0; k < vDays.size(); ++k) {
            EXPECT_EQ(vBlock[k].m_Key, vDays[k].m_Key);
            EXPECT_GE(+vBlock[k].m_aValue[0], float(vDays[k].m_aValue[4]));
            iBlockDays += vBlock[k].m_aValue[2] > 0;
        }
        EXPECT_GT(iBlockDays, 100);
        KIV::WMBigVolHisFile wm(true);
        wm.m_bExistingOnly = true;
        ASSERT_TRUE(wm.bOpen("2330", true));
        EXPECT_GT(wm.m_iRecordCount, 140u);
    }
    // The week and month bars are those the daily conversion would fold,
    // one day at a time, from the day file.
    KIV::DayHisFile days(true);
    ASSERT_TRUE(days.bOpen("2330"));
    const std::vector<KIV::DayRecord46> vDayRecords = vReadAll(days);
    days.vClose();
    for (bool bWeek : {true, false}) {
        KIV::WMHisFile wm(false);
        ASSERT_TRUE(wm.bOpen("2330", bWeek));
        const std::vector<KIV::WMRecord> vWritten = vReadAll(wm);
        wm.bKeepLast(0);
        for (const KIV::DayRecord46& d : vDayRecords) ASSERT_TRUE(wm.bUpdateFromDays(&d, 1));
        const std::vector<KIV::WMRecord> vFolded = vReadAll(wm);
        ASSERT_EQ(vWritten.size(), vFolded.size());
        EXPECT_EQ(std::memcmp(vWritten.data(), vFolded.data(), vFolded.size() * sizeof vFolded[0]), 0) << bWeek;
    }
    // A second run over the same root leaves the same files.
    ASSERT_TRUE(m.bWriteAll(t, nullptr));
    KIV::DayHisFile day(true);
    ASSERT_TRUE(day.bOpen("2330"));
    EXPECT_EQ(day.m_iRecordCount, 750u);
}

// Every futures contract has its day and minute files where the futures
// history kinds open them by the key of its records (the month code of the
// trade date), the last close at its reference; every product its
// all-months series over every day.
TEST_F(TestServerHistoryFiles, FuturesFilesOpenByTheContractsKeys) {
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, kTradeDay, 750, 2);
    C_HistoryMaker::T_Counts t;
    std::string sError;
    ASSERT_TRUE(m.bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
    ASSERT_FALSE(u.vFutures().empty());
    std::set<int> setProducts;
    for (const T_FuturesContract& c : u.vFutures()) {
        const T_FuturesProduct& p = u.vFuturesProducts()[size_t(c.iProduct)];
        SCOPED_TRACE(p.sCode + " " + std::to_string(c.byMonth));
        uint8_t abKey[11] = {byFuturesMonthCode(2026, 12, c.byMonth), static_cast<uint8_t>(p.wIndex),
                             static_cast<uint8_t>(p.wIndex >> 8), p.byRoute};
        KIV::TFEHisFile day(true);
        ASSERT_TRUE(day.bOpenFuture(abKey));
        const std::vector<KIV::DayRecord46> v = vReadAll(day);
        ASSERT_EQ(v.size(), 60u);
        EXPECT_EQ(v.back().m_Key, kTradeDay - 1);
        // Prices in hundredths, the contract's own decimals scaled, each on
        // one of the contract's steps.
        const int32_t iToHundredths = p.iDecimals == 0 ? 100 : p.iDecimals == 1 ? 10 : 1;
        EXPECT_EQ(int32_t(v.back().m_aValue[0]), c.iReference * iToHundredths);
        for (const KIV::DayRecord46& d : v) {
            for (int k = 0; k < 4; ++k) {
                const int32_t iOwn = int32_t(d.m_aValue[k]) / iToHundredths;
                EXPECT_EQ(int32_t(d.m_aValue[k]) % (iToHundredths * iFuturesTick(p, iOwn)), 0) << k << " " << d.m_aValue[k];
            }
            EXPECT_GE(+d.m_aValue[2], std::max(+d.m_aValue[0], +d.m_aValue[1]));
            EXPECT_LE(+d.m_aValue[3], std::min(+d.m_aValue[0], +d.m_aValue[1]));
            EXPECT_GT(+d.m_aValue[3], 0u);
        }
        KIV::MinHisFile five(true);
        ASSERT_TRUE(five.bOpenFuture(abKey, true));
        const std::vector<KIV::MinRecord32> vFive = vReadAll(five);
        ASSERT_EQ(vFive.size(), 2u * 60);  // two days of 08:45-13:45
        // The minute bars in the day bars' unit: the last one closes the day.
        EXPECT_EQ(vFive.back().m_aValue[0], v.back().m_aValue[0]);
        EXPECT_EQ(vFive.back().m_Key / 1440, v.back().m_Key);
        KIV::MinHisFile one(true);
        EXPECT_TRUE(one.bOpenFuture(abKey, false));
        if (!setProducts.insert(c.iProduct).second) continue;
        abKey[0] = 0xFF;
        ASSERT_TRUE(day.bOpenFuture(abKey));
        EXPECT_EQ(vReadAll(day).size(), 750u);
    }
    // The index futures' commodity rows (month code 0: the spot "7000" and
    // "7001"): the weighted index's days under the row's key and the code,
    // and its minutes under the key, as the index's own files hold them.
    const std::vector<KIV::DayRecord46> vIndex = m.vIndexDays(0);
    const N_QuoteServer::T_StockHistory hIndex = m.tIndexMinutes(0);
    int iSpots = 0;
    for (const T_FuturesProduct& p : u.vFuturesProducts()) {
        if (N_QuoteServer::iSpotIndex(p) != 0) continue;
        SCOPED_TRACE(p.sCode);
        ++iSpots;
        const uint8_t abKey[11] = {0, static_cast<uint8_t>(p.wIndex), static_cast<uint8_t>(p.wIndex >> 8), p.byRoute};
        KIV::TFEHisFile day(true);
        day.m_bExistingOnly = true;
        ASSERT_TRUE(day.bOpenFuture(abKey));
        const std::vector<KIV::DayRecord46> v = vReadAll(day);
        ASSERT_EQ(v.size(), vIndex.size());
        EXPECT_EQ(std::memcmp(v.data(), vIndex.data(), v.size() * sizeof v[0]), 0);
        KIV::DayHisFile code(true);
        code.m_bExistingOnly = true;
        ASSERT_TRUE(code.bOpenNoMap(N_QuoteServer::sIndexFuturesCode(p).c_str()));
        EXPECT_EQ(vReadAll(code).size(), vIndex.size());
        KIV::MinHisFile five(true);
        ASSERT_TRUE(five.bOpenFuture(abKey, true));
        const std::vector<KIV::MinRecord32> vFive = vReadAll(five);
        ASSERT_EQ(vFive.size(), hIndex.vMinute5.size());
        EXPECT_EQ(std::memcmp(vFive.data(), hIndex.vMinute5.data(), vFive.size() * sizeof vFive[0]), 0);
    }
    EXPECT_EQ(iSpots, 2);
    EXPECT_EQ(t.iFutures, static_cast<int>(u.vFutures().size() + setProducts.size()) + iSpots);
}

// Every option series has a day file where the day document of the series
// opens it: its contract's key (route, product, month of the trade date)
// and its strike with the call/put letter; the last close is its
// reference. A monthly series has 60 days, a weekly one (a product of its
// own) 10.
TEST_F(TestServerHistoryFiles, OptionFilesOpenByTheSeriesKeys) {
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, kTradeDay, 750, 2);
    C_HistoryMaker::T_Counts t;
    std::string sError;
    ASSERT_TRUE(m.bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
    ASSERT_FALSE(u.vOptions().empty());
    int iSeries = 0, iWeekly = 0;
    for (const T_OptionSeries& o : u.vOptions()) {
        const uint16_t w = u.wOptionProduct(o);
        EXPECT_EQ(w, o.bWeekly ? N_QuoteServer::kWeeklyOptionProduct + o.iWeek
                               : o.iProduct >= 0 ? 0x41 : C_OptionMarket::kProductIndex);
        const char c = o.bCall ? 'C' : 'P';
        SCOPED_TRACE(std::to_string(w) + " " + std::to_string(o.iStrike) + c);
        const uint8_t abKey[11] = {byFuturesMonthCode(2026, 12, o.byMonth), static_cast<uint8_t>(w),
                                   static_cast<uint8_t>(w >> 8), 0x94};
        KIV::TFEHisFile day(true);
        day.m_bExistingOnly = true;
        ++iSeries;
        iWeekly += o.bWeekly;
        ASSERT_TRUE(day.bOpenOption(abKey, o.iStrike, c));
        const std::vector<KIV::DayRecord46> v = vReadAll(day);
        ASSERT_EQ(v.size(), o.bWeekly ? 10u : 60u);
        EXPECT_EQ(v.back().m_Key, kTradeDay - 1);
        EXPECT_EQ(int32_t(v.back().m_aValue[0]), std::max(1, o.iReference));
        for (const KIV::DayRecord46& d : v) {
            EXPECT_GE(+d.m_aValue[2], std::max(+d.m_aValue[0], +d.m_aValue[1]));
            EXPECT_LE(+d.m_aValue[3], std::min(+d.m_aValue[0], +d.m_aValue[1]));
            EXPECT_GT(+d.m_aValue[3], 0u);
        }
        // A strike the series does not have opens nothing.
        EXPECT_FALSE(day.bOpenOption(abKey, o.iStrike + 1, c));
        // The minute files of the last two days: 300 one-minute and 60
        // five-minute bars a day over the session, the last closing at the
        // day's close, the day's high and low those of its minutes.
        for (bool bFive : {false, true}) {
            KIV::MinHisFile f(true);
            f.m_bExistingOnly = true;
            ASSERT_TRUE(f.bOpenOption(abKey, o.iStrike, c, bFive));
            std::vector<KIV::MinRecord32> vMin(f.m_iRecordCount);
            vMin.resize(size_t(std::max(0, f.iRead(0, vMin.data(), uint32_t(vMin.size())))));
            ASSERT_EQ(vMin.size(), bFive ? 120u : 600u);
            EXPECT_EQ(vMin.back().m_aValue[0], v.back().m_aValue[0]);
            uint32_t uHigh = 0, uLow = UINT32_MAX;
            for (size_t i = vMin.size() / 2; i < vMin.size(); ++i) {
                uHigh = std::max(uHigh, +vMin[i].m_aValue[2]);
                uLow = std::min(uLow, +vMin[i].m_aValue[3]);
            }
            EXPECT_EQ(uHigh, v.back().m_aValue[2]);
            EXPECT_EQ(uLow, v.back().m_aValue[3]);
            EXPECT_EQ(vMin.back().m_Key, (kTradeDay - 1) * 1440 + 525 + 300);
        }
    }
    EXPECT_EQ(t.iOptions, iSeries);
    EXPECT_EQ(iWeekly, 28);
}

// Every world index and exchange rate the server plays has its float day
// file under its ID and table, ending before the trade date at the price
// its live stream starts from; the world indexes trade with volume and
// turnover, the rates without.
TEST_F(TestServerHistoryFiles, WorldIndexesAndRatesHaveFloatDayFilesEndingAtTheirReference) {
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, kTradeDay, 120, 1);
    C_HistoryMaker::T_Counts t;
    std::string sError;
    ASSERT_TRUE(m.bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
    const C_GlobalMarket oPlayed(u, 1);
    ASSERT_FALSE(oPlayed.vSymbols().empty());
    EXPECT_EQ(t.iForeign, int(oPlayed.vSymbols().size()));
    bool bRate = false, bIndex = false;
    for (const C_GlobalMarket::T_Symbol& x : oPlayed.vSymbols()) {
        SCOPED_TRACE(x.sID);
        KIV::DayFloatHisFile f(true);
        f.m_bExistingOnly = true;
        ASSERT_TRUE(f.bOpen(x.sID.c_str(), x.wTable));
        const auto v = vReadAll(f);
        ASSERT_EQ(v.size(), 120u);
        EXPECT_EQ(v.back().m_Key, kTradeDay - 1);
        double dUnit = 1;
        for (int i = 0; i < x.iDecimals; ++i) dUnit *= 10;
        EXPECT_FLOAT_EQ(+v.back().m_aValue[0], float(x.iReference / dUnit));
        const bool bCurrency = x.wTable == C_GlobalMarket::kExchangeTable;
        (bCurrency ? bRate : bIndex) = true;
        for (size_t k = 0; k < v.size(); ++k) {
            const auto a = KIV::aValuesOf(v[k]);  // an aligned copy of the packed values
            ASSERT_TRUE(a[3] > 0 && a[3] <= std::min(a[0], a[1]) && a[2] >= std::max(a[0], a[1])) << k;
            if (k) ASSERT_EQ(v[k].m_Key, m.vTradingDays()[k]) << "the stocks' trading days";
            if (bCurrency) {
                ASSERT_EQ(a[4], 0) << k;
                ASSERT_EQ(a[6], 0) << k;
            } else {
                ASSERT_GT(a[4], 0) << k;
                // The minute day's turnover is its minutes' (the float minute files' test).
                if (k + 1 < v.size()) ASSERT_FLOAT_EQ(a[6], a[4] * a[0]) << k;
            }
        }
        // Within the symbol's volatility from day to day.
        for (size_t k = 1; k < v.size(); ++k)
            ASSERT_LT(std::fabs(std::log(v[k].m_aValue[0] / v[k - 1].m_aValue[0])), 8 * 0.02) << k;
    }
    EXPECT_TRUE(bRate && bIndex);
}

// And float one- and five-minute files of their last days, under the same
// folders of the minute kinds: the played hours 09:00-13:30 keyed as the
// live ticks' seconds count in minutes (the session minute + 300: the day
// starts of the count are five hours in), from each day's open to its close,
// the day's high, low, volume and turnover made of its minutes, each
// minute's turnover its volume x close, the five-minute bars the fold of
// the minutes; the last close is the live stream's reference.
TEST_F(TestServerHistoryFiles, WorldIndexesAndRatesHaveFloatMinuteFilesMakingTheirLastDays) {
    const C_Universe u(E_Universe::kSmall, 1);
    const int iMinuteDays = 2;
    const C_HistoryMaker m(u, 1, kTradeDay, 30, iMinuteDays);
    C_HistoryMaker::T_Counts t;
    std::string sError;
    ASSERT_TRUE(m.bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
    const C_GlobalMarket oPlayed(u, 1);
    ASSERT_FALSE(oPlayed.vSymbols().empty());
    using T_Minute = KIV::CommonFloatRecord<long, 7>;
    for (const C_GlobalMarket::T_Symbol& x : oPlayed.vSymbols()) {
        SCOPED_TRACE(x.sID);
        KIV::DayFloatHisFile day(true);
        day.m_bExistingOnly = true;
        ASSERT_TRUE(day.bOpen(x.sID.c_str(), x.wTable));
        const auto vDays = vReadAll(day);
        ASSERT_EQ(vDays.size(), 30u);
        std::vector<T_Minute> av[2];
        for (bool bFive : {false, true}) {
            KIV::MinFloatHisFile f(true);
            f.m_bExistingOnly = true;
            ASSERT_TRUE(f.bOpen(x.sID.c_str(), x.wTable, bFive));
            av[bFive] = vReadAll(f);
        }
        const std::vector<T_Minute>&v1 = av[0], &v5 = av[1];
        ASSERT_EQ(v1.size(), size_t(iMinuteDays) * 270);
        ASSERT_EQ(v5.size(), size_t(iMinuteDays) * 54);
        double dUnit = 1;
        for (int i = 0; i < x.iDecimals; ++i) dUnit *= 10;
        EXPECT_FLOAT_EQ(+v1.back().m_aValue[0], float(x.iReference / dUnit));
        const bool bCurrency = x.wTable == C_GlobalMarket::kExchangeTable;
        for (int k = 0; k < iMinuteDays; ++k) {
            const auto& d = vDays[vDays.size() - size_t(iMinuteDays - k)];
            const T_Minute* p = &v1[size_t(k) * 270];
            SCOPED_TRACE(d.m_Key);
            EXPECT_EQ(p[0].m_Key, d.m_Key * 1440 + 9 * 60 + 1 + 300);
            EXPECT_EQ(p[269].m_Key, d.m_Key * 1440 + 13 * 60 + 30 + 300);
            EXPECT_EQ(+p[0].m_aValue[1], +d.m_aValue[1]) << "the first minute opens the day";
            EXPECT_EQ(+p[269].m_aValue[0], +d.m_aValue[0]) << "the last closes it";
            float fHigh = 0, fLow = 1e30f;
            double dVolume = 0, dTurnover = 0;
            for (int j = 0; j < 270; ++j) {
                const auto a = KIV::aValuesOf(p[j]);
                ASSERT_EQ(p[j].m_Key, p[0].m_Key + j);
                ASSERT_TRUE(a[3] > 0 && a[3] <= std::min(a[0], a[1]) && a[2] >= std::max(a[0], a[1])) << j;
                if (j) ASSERT_EQ(a[1], +p[j - 1].m_aValue[0]) << "a minute opens at the close before it";
                ASSERT_FLOAT_EQ(a[6], a[4] * a[0]) << j;
                fHigh = std::max(fHigh, a[2]);
                fLow = std::min(fLow, a[3]);
                dVolume += a[4];
                dTurnover += a[6];
                // Its five-minute bar: the fold of its five minutes.
                const T_Minute& b = v5[size_t(k) * 54 + size_t(j / 5)];
                if (j % 5 == 4) {
                    ASSERT_EQ(b.m_Key, p[j].m_Key);
                    ASSERT_EQ(+b.m_aValue[0], a[0]);
                    ASSERT_EQ(+b.m_aValue[1], +p[j - 4].m_aValue[1]);
                    float fH = 0, fL = 1e30f, fV = 0;
                    for (int i = j - 4; i <= j; ++i) {
                        fH = std::max(fH, +p[i].m_aValue[2]);
                        fL = std::min(fL, +p[i].m_aValue[3]);
                        fV += p[i].m_aValue[4];
                    }
                    ASSERT_EQ(+b.m_aValue[2], fH);
                    ASSERT_EQ(+b.m_aValue[3], fL);
                    ASSERT_EQ(+b.m_aValue[4], fV);
                }
            }
            EXPECT_EQ(fHigh, +d.m_aValue[2]);
            EXPECT_EQ(fLow, +d.m_aValue[3]);
            EXPECT_EQ(dVolume, +d.m_aValue[4]);
            EXPECT_NEAR(dTurnover, +d.m_aValue[6], 1e-5 * dTurnover);
            if (bCurrency) EXPECT_EQ(dVolume, 0);
            else EXPECT_GT(dVolume, 0);
        }
    }
}

}  // namespace

#include "quoteserver/MarginHistory.h"

namespace {

// The margin and foreign-holdings ring files read back as the charts read
// them: a stock's flows and its header's margin limit, the market totals'
// 124-byte records in units of NT$100,000, the base lots of the holdings.
TEST_F(TestServerHistoryFiles, MarginAndHoldingFilesReadBackAsTheChartsReadThem) {
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, kTradeDay, 120, 1);
    const C_MarginHistory margins(u, 1, m.vTradingDays());
    int n = 0;
    ASSERT_TRUE(margins.bWriteAll(n, nullptr));
    ASSERT_TRUE(margins.bWriteForeignHoldings(n, nullptr));
    const std::vector<T_MarginDay> vDays = margins.vStock(0);
    ASSERT_FALSE(vDays.empty());
    const std::string sCode = u.vStocks()[0].sCode;
    {
        C_ISTREAM_OI f(sCode.c_str());
        EXPECT_EQ(f.lHeaderValue(), static_cast<int32_t>(vDays.back().uLimit));
        T_OIChartRecord r;
        int k = 0;
        while (f.bNext(r)) {
            ASSERT_LT(static_cast<size_t>(k), vDays.size());
            EXPECT_EQ(r.sDay, vDays[static_cast<size_t>(k)].iDay);
            EXPECT_FLOAT_EQ(+r.afValue[4], static_cast<float>(vDays[static_cast<size_t>(k)].uMargin));
            // Purchases less sales are the balance's move.
            if (k > 0) {
                EXPECT_FLOAT_EQ(r.afValue[1] - r.afValue[2], r.afValue[4] - r.afValue[5]) << k;
            }
            ++k;
        }
        EXPECT_EQ(static_cast<size_t>(k), vDays.size());
    }
    for (const char* pszMarket : {"1000", "4000"}) {
        SCOPED_TRACE(pszMarket);
        C_ISTREAM_OI f(pszMarket);
        EXPECT_GT(f.lHeaderValue(), 0);
        T_OIChartRecord r;
        int k = 0;
        while (f.bNext(r)) {
            EXPECT_GT(+r.afValue[4], 100.0f) << "the margin balance in 億";
            EXPECT_GT(+r.afValue[9], 0.0f) << "the short balance in lots";
            ++k;
        }
        EXPECT_EQ(static_cast<size_t>(k), vDays.size());
    }
    C_ISTREAM_TWF t(sCode.c_str());
    EXPECT_EQ(static_cast<size_t>(t.m_iCount), vDays.size());
    EXPECT_GT(t.m_lCapital, 0);
}

}  // namespace

#include "quoteserver/InstitutionalHistory.h"

namespace {

// The index futures' near-month series where the terminal's day chart of
// "7000A" reads it: the day file by that code (the all-months series'
// bars in hundredths), the institutional and large-trader files of the near key (month
// 0xFF, the product's code word and route) for day, week and month, their
// fields in the order the chart loaders take them; the stock futures get
// none.
// The weighted index's minute bars under "1000" make the estimated-volume
// table: 54 five-minute slots of a volume that only grows, over the last
// days, and a whole day's volume at the end.
TEST_F(TestServerHistoryFiles, WeightedIndexMinuteBarsMakeTheEstimatedVolumeTable) {
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, kTradeDay, 30, 3);
    C_HistoryMaker::T_Counts t;
    std::string sError;
    ASSERT_TRUE(m.bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
    T_GuessTable g;
    ASSERT_TRUE(bBuildGuessTable(270, g));
    ASSERT_EQ(g.aiSlots.size(), 54u);
    for (size_t k = 1; k < g.aiSlots.size(); ++k) EXPECT_GE(g.aiSlots[k], g.aiSlots[k - 1]) << k;
    EXPECT_GT(g.aiSlots.front(), 0);
    EXPECT_EQ(g.aiSlots.back(), g.iDayVolume);
}

// Each index-futures contract's bars also under its month-letter code
// ("7000F" ...), the code the futures block lists it by and its day chart
// opens, in hundredths of its whole points.
TEST_F(TestServerHistoryFiles, IndexFuturesContractsHaveDayFilesUnderTheirMonthLetterCodes) {
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, kTradeDay, 100, 1);
    C_HistoryMaker::T_Counts t;
    std::string sError;
    ASSERT_TRUE(m.bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
    int iContracts = 0;
    for (size_t c = 0; c < u.vFutures().size(); ++c) {
        const T_FuturesProduct& p = u.vFuturesProducts()[size_t(u.vFutures()[c].iProduct)];
        const std::string sCode = sIndexFuturesCode(p);
        if (sCode.empty()) continue;
        const T_FuturesHistory h = m.tFutures(static_cast<int>(c), false);
        const std::string sName = sCode + "FGHJKMNQUVXZ"[(h.byMonth & 0x0F) - 1];
        SCOPED_TRACE(sName);
        KIV::DayHisFile day(true);
        day.m_bExistingOnly = true;
        ASSERT_TRUE(day.bOpenNoMap(sName.c_str()));
        const std::vector<KIV::DayRecord46> v = vReadAll(day);
        ASSERT_EQ(v.size(), h.vDays.size());
        ASSERT_FALSE(v.empty());
        for (size_t k = 0; k < v.size(); ++k)
            for (int f = 0; f < 4; ++f) EXPECT_EQ(+v[k].m_aValue[f], 100 * h.vDays[k].m_aValue[f]) << k << " " << f;
        // The contract's five-minute chart reads its bars in the same unit
        // as the day chart reads this file.
        const uint8_t abKey[11] = {h.byMonth, static_cast<uint8_t>(h.wIndex), static_cast<uint8_t>(h.wIndex >> 8),
                                   h.byRoute};
        KIV::MinHisFile five(true);
        ASSERT_TRUE(five.bOpenFuture(abKey, true));
        const std::vector<KIV::MinRecord32> vFive = vReadAll(five);
        ASSERT_FALSE(vFive.empty());
        EXPECT_EQ(vFive.back().m_aValue[0], v.back().m_aValue[0]);
        ++iContracts;
    }
    EXPECT_EQ(iContracts, 5) << "TX in three months, MTX in two";
}

TEST_F(TestServerHistoryFiles, IndexFuturesFilesOpenAsTheFuturesChartsOpenThem) {
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, kTradeDay, 300, 1);
    C_HistoryMaker::T_Counts t;
    std::string sError;
    ASSERT_TRUE(m.bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
    const C_InstitutionalHistory h(u, 1, m.vTradingDays());
    int iFiles = 0;
    ASSERT_TRUE(h.bWriteFutures(iFiles, [&](const std::string& s) { sError = s; })) << sError;
    int iIndexFutures = 0;
    for (size_t i = 0; i < u.vFuturesProducts().size(); ++i) {
        const T_FuturesProduct& p = u.vFuturesProducts()[i];
        SCOPED_TRACE(p.sCode);
        const std::string sCode = sIndexFuturesCode(p);
        const uint8_t abKey[11] = {0xFF, static_cast<uint8_t>(p.wIndex), static_cast<uint8_t>(p.wIndex >> 8), p.byRoute};
        KIV::JPFutureHisFile inst(true);
        inst.m_bExistingOnly = true;
        if (sCode.empty()) {
            EXPECT_FALSE(inst.bOpen(abKey));
            continue;
        }
        ++iIndexFutures;
        KIV::DayHisFile day(true);
        day.m_bExistingOnly = true;
        ASSERT_TRUE(day.bOpenNoMap((sCode + "A").c_str()));
        KIV::TFEHisFile series(true);
        ASSERT_TRUE(series.bOpenFuture(abKey));
        const std::vector<KIV::DayRecord46> vDay = vReadAll(day), vSeries = vReadAll(series);
        ASSERT_EQ(vDay.size(), 300u);
        ASSERT_EQ(vDay.size(), vSeries.size());
        // The series' bars, both in hundredths of the whole points (the chart's two decimals).
        EXPECT_EQ(p.iDecimals, 0);
        for (size_t k = 0; k < vDay.size(); ++k) {
            EXPECT_EQ(vDay[k].m_Key, vSeries[k].m_Key);
            for (int f = 0; f < 4; ++f) EXPECT_EQ(+vDay[k].m_aValue[f], +vSeries[k].m_aValue[f]) << k << " " << f;
            EXPECT_EQ(+vDay[k].m_aValue[4], +vSeries[k].m_aValue[4]) << "contracts";
        }

        const std::vector<T_FuturesPositionDay> vWant = h.vFuturesPositions(static_cast<int>(i));
        ASSERT_EQ(vWant.size(), 250u);
        ASSERT_TRUE(inst.bOpen(abKey));
        const auto vInst = vReadAll(inst);
        KIV::JPTOPisFile top(true);
        top.m_bExistingOnly = true;
        ASSERT_TRUE(top.bOpen(abKey));
        const auto vTop = vReadAll(top);
        ASSERT_EQ(vInst.size(), vWant.size());
        ASSERT_EQ(vTop.size(), vWant.size());
        int iOpenMoves = 0;
        for (size_t k = 0; k < vWant.size(); ++k) {
            const T_FuturesPositionDay& w = vWant[k];
            EXPECT_EQ(vInst[k].m_Key, w.iDay);
            EXPECT_EQ(vInst[k].m_Key, m.vTradingDays()[m.vTradingDays().size() - 250 + k]);
            // r1..r6: foreign, dealers, trusts traded; the same of open interest.
            const int32_t aWant[6] = {w.alTraded[0], w.alTraded[2], w.alTraded[1], w.alOpen[0], w.alOpen[2], w.alOpen[1]};
            for (int f = 0; f < 6; ++f) EXPECT_EQ(+vInst[k].m_aValue[f], aWant[f]) << k << " r" << f + 1;
            EXPECT_EQ(vTop[k].m_Key, w.iDay);
            EXPECT_EQ(+vTop[k].m_aValue[0], w.lTop5Long);
            EXPECT_EQ(+vTop[k].m_aValue[1], w.lTop5Short);
            EXPECT_EQ(+vTop[k].m_aValue[2], w.lTop10Long);
            EXPECT_EQ(+vTop[k].m_aValue[3], w.lTop10Short);
            EXPECT_EQ(+vTop[k].m_aValue[4], w.lOpenInterest);
            // Positions a trader would believe: the ten largest hold more than
            // the five, all of them less than the market's open interest.
            EXPECT_GT(w.lTop5Long, 0);
            EXPECT_GT(w.lTop5Short, 0);
            EXPECT_GT(w.lTop10Long, w.lTop5Long);
            EXPECT_GT(w.lTop10Short, w.lTop5Short);
            EXPECT_LT(w.lTop10Long + w.lTop10Short, w.lOpenInterest);
            for (int g = 0; g < 3; ++g) EXPECT_LT(std::abs(w.alOpen[g]), w.lOpenInterest);
            if (k > 0 && w.alOpen[0] != vWant[k - 1].alOpen[0]) ++iOpenMoves;
        }
        EXPECT_GT(iOpenMoves, 200) << "the foreign investors' open interest moves from day to day";
        for (bool bWeek : {true, false}) {
            KIV::WMFutureHisJPFile wm(true);
            wm.m_bExistingOnly = true;
            ASSERT_TRUE(wm.bOpen(nullptr, abKey, bWeek));
            const auto v = vReadAll(wm);
            ASSERT_FALSE(v.empty());
            EXPECT_EQ(+v.back().m_aValue[3], vWant.back().alOpen[0]) << "the last period ends with the last day's position";
            KIV::WMFutureTOPHisJPFile wt(true);
            wt.m_bExistingOnly = true;
            ASSERT_TRUE(wt.bOpenTLD(abKey, bWeek));
            ASSERT_FALSE(vReadAll(wt).empty());
        }
    }
    EXPECT_EQ(iIndexFutures, 2) << "TX and MTX of the small universe";
    EXPECT_EQ(iFiles, 6 * iIndexFutures);
}

}  // namespace

// The futures institutional figures' amounts are the lots at a contract's
// worth: the index at the reference times the exchange's point value.
TEST(TestServerFuturesInstitutional, AmountsAreTheLotsAtTheContractsWorth) {
    const C_Universe u(E_Universe::kFull, 1, 0);
    const C_HistoryMaker m(u, 1, kTradeDay, 30, 1);
    const C_InstitutionalHistory h(u, 1, m.vTradingDays());
    const struct {
        const char* pszCode;
        const char* pszName;
        int32_t lPointValue;
    } kCases[] = {{"TX", "臺股期貨", 200}, {"MTX", "小型臺指期貨", 50}, {"TE", "電子期貨", 4000}, {"TF", "金融期貨", 1000}};
    const std::vector<T_FuOpJPRow> vRows = h.vFuOpRows(m.vTradingDays().back(), false);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCode);
        const auto it = std::find_if(u.vFuturesProducts().begin(), u.vFuturesProducts().end(),
                                     [&](const T_FuturesProduct& p) { return p.sCode == c.pszCode; });
        ASSERT_NE(it, u.vFuturesProducts().end());
        const double dIndex = u.vIndexes()[static_cast<size_t>(it->iUnderlyingIndex)].iReference / 100.0;
        const int32_t lWorth = static_cast<int32_t>(std::lround(dIndex * c.lPointValue / 1000.0));
        EXPECT_EQ(lContractWorth(u, *it), lWorth);
        int iRows = 0;
        for (const T_FuOpJPRow& r : vRows) {
            if (r.sProduct != c.pszName) continue;
            ++iRows;
            for (int k = 0; k < 6; ++k) EXPECT_EQ(r.alValue[2 * k + 1], r.alValue[2 * k] * lWorth) << r.sIdentity << " " << k;
        }
        EXPECT_EQ(iRows, 3) << "foreign investors, trusts and dealers";
    }
    EXPECT_EQ(lContractWorth(u, u.vFuturesProducts()[0]), 4 * lContractWorth(u, u.vFuturesProducts()[1]))
        << "台指 and 小台 on one index";
}

#include "quoteserver/ChipDayFiles.h"

namespace {

// The shareholding distribution store holds, per stock and day, the
// depository's fifteen brackets in ascending order and the total row last,
// as the shareholding ranking sums them by position (its large holders of
// 400 lots from position 11 on, the total row left out).
TEST_F(TestServerHistoryFiles, ShareholdingStoreHoldsTheDepositorysBracketsAndTheirTotal) {
    T_GHRRecord g{};
    g.sDay = static_cast<int16_t>(kTradeDay);
    g.alValue[0] = 250000;  // lots
    const T_WeeklyHoldings m = {{kTradeDay, {{"2330", g}, {"1101", g}}}};
    int iRows = 0;
    std::string sError;
    ASSERT_TRUE(bWriteShareholdingStore(m, 1, iRows, [&](const std::string& s) { sError = s; })) << sError;
    EXPECT_EQ(iRows, 32);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_sRoot + "/GHR/GHR.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select UnitRating, Share, HeadCount, HoldRate from EQUITY_STRUCTURE "
                                     "where id='2330' order by ym, rowid;", -1, &st, nullptr), SQLITE_OK);
    std::vector<std::string> vRatings;
    long long llShares = 0, llTotal = 0;
    double dRate = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        vRatings.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const long long ll = std::atoll(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        EXPECT_GT(sqlite3_column_int(st, 2), 0) << vRatings.back();
        if (vRatings.size() < 16) {
            llShares += ll;
            dRate += sqlite3_column_double(st, 3);
        } else {
            llTotal = ll;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    ASSERT_EQ(vRatings.size(), 16u);
    const struct {
        size_t i;
        const char* pszRating;
    } kPositions[] = {{0, "1-999"}, {5, "20001-30000"}, {7, "40001-50000"}, {10, "200001-400000"},
                      {11, "400001-600000"}, {13, "800001-1000000"}, {14, "1000001以上"}, {15, "合計"}};
    for (const auto& c : kPositions) EXPECT_EQ(vRatings[c.i], c.pszRating) << c.i;
    EXPECT_EQ(llTotal, llShares);
    EXPECT_NEAR(llShares, 250000LL * 1000, 20);
    EXPECT_NEAR(dRate, 100.0, 1e-6);
    // Two stocks of one holding do not have one large-holder share.
    ASSERT_EQ(sqlite3_open((m_sRoot + "/GHR/GHR.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(db, "select count(distinct HoldRate) from EQUITY_STRUCTURE where UnitRating = '1000001以上';",
                                 -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace

#include "download/OIBroDB.h"

namespace {

// The lending store's day-trade rows are of the volume the margin rings
// hold: the margin table's 成交量 over a range is the volume its ratios
// divide by, and its day trades a share of it.
TEST_F(TestServerHistoryFiles, DayTradeRowsAreOfTheMarginRingsVolume) {
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, kTradeDay, 120, 1);
    const C_MarginHistory h(u, 1, m.vTradingDays());
    int n = 0;
    std::string sError;
    ASSERT_TRUE(h.bWriteLendingStore(n, [&](const std::string& s) { sError = s; })) << sError;
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen());
    int iStocks = 0;
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        const std::vector<T_OIRecord> vRing = h.vStockRecords(static_cast<int>(i));
        if (vRing.empty()) continue;
        SCOPED_TRACE(u.vStocks()[i].sCode);
        ++iStocks;
        std::map<std::string, T_DayTradeSum> mTrade;
        db.iReadDayTradeRange(vRing.front().sDay, vRing.back().sDay, mTrade);
        ASSERT_EQ(mTrade.count(u.vStocks()[i].sCode), 1u);
        const T_DayTradeSum& t = mTrade[u.vStocks()[i].sCode];
        int64_t llRing = 0;
        for (const T_OIRecord& r : vRing) llRing += static_cast<uint32_t>(r.uA);
        EXPECT_EQ(t.lVolume, llRing);
        EXPECT_GT(t.dDayTrade, 0.05 * t.lVolume);
        EXPECT_LT(t.dDayTrade, 0.4 * t.lVolume);
    }
    EXPECT_GT(iStocks, 0);
}

}  // namespace

namespace {

// One issue per stock: the depository records' holdings over their ratio
// are the issued lots the foreign-holdings files give (外資發行張數).
TEST(TestServerHistory, DepositoryAndForeignHoldingsAreOfOneIssue) {
    const C_Universe u(E_Universe::kSmall, 1);
    const C_HistoryMaker m(u, 1, kTradeDay, 120, 1);
    const C_MarginHistory h(u, 1, m.vTradingDays());
    int iStocks = 0;
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        int32_t lBase = 0;
        if (h.vForeignRecords(static_cast<int>(i), lBase).empty()) continue;
        SCOPED_TRACE(u.vStocks()[i].sCode);
        const std::vector<uint8_t> v = vGhrRecords(1, u.vStocks()[i], m.tStock(static_cast<int>(i)).vDays);
        ASSERT_GE(v.size(), sizeof(T_GHRRecord));
        T_GHRRecord g;
        std::memcpy(&g, v.data() + v.size() - sizeof g, sizeof g);
        // The packed record's fields by value: the assertions bind references.
        const int32_t lHeld = g.alValue[0], lRatio = g.alValue[1];
        ASSERT_GT(lRatio, 0);
        EXPECT_NEAR(lHeld / (lRatio / 10000.0), lBase, lBase * 1e-3);
        ++iStocks;
    }
    EXPECT_GT(iStocks, 0);
}

}  // namespace

#include "quoteserver/TradeReports.h"
#include "tradereport/TdDealRecord.h"
#include "tradereport/TdReportFormat.h"

namespace {

// The demo account's futures reports are of the market's own contract: the
// index future's near month by its month, at its reference (in hundredths).
TEST(TestServerTradeReports, FuturesReportsTradeTheNearMonthAtItsReference) {
    const C_Universe u(E_Universe::kFull, 1, 0);
    const std::vector<uint8_t> v = vDemoDealData(u);
    const T_FuturesContract& near = u.vFutures().front();
    ASSERT_EQ(near.iProduct, 0);
    char szMonth[8];
    std::snprintf(szMonth, sizeof szMonth, "%02d", near.byMonth);
    const std::string sName = u.vFuturesProducts()[0].sName + szMonth;
    auto field = [](const uint8_t* p, int i) {
        std::string s(reinterpret_cast<const char*>(p + 2 + 17 * i), 16);
        s.erase(s.find_last_not_of(' ') + 1);
        return s.substr(s.find_first_not_of(' ') == std::string::npos ? 0 : s.find_first_not_of(' '));
    };
    int iFutures = 0;
    for (size_t k = 0; k + N_TradeReport::kTdDealRecordSize <= v.size(); k += N_TradeReport::kTdDealRecordSize) {
        const uint8_t* p = v.data() + k;
        if (p[0] != '2' && p[0] != '3') continue;
        ++iFutures;
        EXPECT_EQ(field(p, 12), sName);
        EXPECT_EQ(field(p, 1), std::to_string(near.iReference * 100));
        if (p[0] == '3') EXPECT_EQ(field(p, 18), std::to_string(near.iReference * 100));
    }
    EXPECT_EQ(iFutures, 3) << "the order and its two fills";
}

}  // namespace

namespace {

// A futures or option deal of the live report feed names its contract as its
// code does: the month, and an option's strike and call; a report "台指選"
// alone would not say which series was traded.
TEST(TestServerTradeReports, ALiveDealNamesItsContractsMonthAndAnOptionsStrike) {
    const C_MarketData m(3, E_Universe::kSmall);
    ASSERT_FALSE(m.vContracts().empty());
    N_QuoteServer::C_TradeReportFeed feed({"1234"}, 0);
    namespace F = N_TradeReport::N_TdFuture;
    auto text = [](const std::vector<uint8_t>& d, N_TradeReport::T_TdField f) {
        // The datagram: two length bytes, the payload (record offset - 1).
        std::string s(reinterpret_cast<const char*>(d.data() + 2 + f.iOffset - 1), size_t(f.iSize));
        return s.substr(0, s.find('\0'));
    };
    int iChecked = 0;
    for (int i = 0; i < 6; ++i) {
        const std::vector<std::vector<uint8_t>> v = feed.vNextStep(m, 9 * 3600 + i);
        ASSERT_FALSE(v.empty());
        const std::vector<uint8_t>& d = v.back();
        const char cKind = char(d[2]);
        if (cKind != '3' && cKind != '5') continue;
        const C_MarketData::T_Contract& c = m.vContracts()[size_t(i / 3) % m.vContracts().size()];
        char szMonth[8];
        std::snprintf(szMonth, sizeof szMonth, "%02d", c.byMonth % 100);
        const std::string sName = text(d, F::kName), sCode = text(d, F::kCode);
        SCOPED_TRACE(sName + " / " + sCode);
        if (cKind == '3') {
            EXPECT_NE(sName.find(szMonth), std::string::npos) << "the month";
        } else {
            const std::string sStrike = sCode.substr(sCode.find_first_of("0123456789"));
            EXPECT_NE(sName.find(std::string(szMonth) + " " + sStrike), std::string::npos) << "the month and the strike";
        }
        ++iChecked;
    }
    EXPECT_EQ(iChecked, 4) << "two futures and two option deals in six";
}

}  // namespace
