// The test server's trade date past its close, for the kinds whose files
// come from the day it played: each day file converts through the
// terminal's own reader into what the server played (the price-volume
// table of its trades, the raw materials' day, the block trades of its
// volumes, the holdings and the broker branches of the day).
#include "convert/PQConvert.h"
#include "convert/TransIMD.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "download/TeleHistory.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/StreamAdapter.h"
#include "download/GhxFileFormat.h"
#include "download/DayLineConvert.h"
#include "download/MinLineConvert.h"
#include "download/PowerConvert.h"
#include "history/HisKinds.h"
#include "kernel/StockNameDirectory.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "history/PQHisFile.h"
#include "history/RingFileFormat.h"
#include "platform/WinPath.h"
#include "quoteserver/BrokerDayFile.h"
#include "quoteserver/BrokerStores.h"
#include "quoteserver/ChipDayFiles.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/PriceVolumeTeleFiles.h"
#include "quoteserver/RawMaterials.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/TickHistory.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

using N_QuoteServer::C_MarketData;
using N_QuoteServer::C_TeleDownload;
using N_QuoteServer::T_TeleFile;

class ServedTradeDate : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        const std::vector<uint8_t> v = m_market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        m_market.vSetTradeDate(2026, 11, 18);
        // A part of the day: every stock trades a number of times.
        for (int i = 0; i < 3000; ++i) m_ticks.vObserve(m_market.oNext());
        for (const auto& t : m_market.vTakeMade()) m_ticks.vObserve(t);
    }
    void TearDown() override {
        N_ApKernel::vSetStockNameDirectory(nullptr);
        vFreeNameTables();
        vRemoveRoot();
    }
    // The files of a code on the trade date past its close, written into the data root.
    std::vector<T_TeleFile> vServe(int iCode) {
        std::vector<T_TeleFile> v;
        EXPECT_EQ(C_TeleDownload::SERVED, m_tele.eDayFiles(iCode, m_iToday, {&m_market, &m_ticks, nullptr}, v)) << iCode;
        for (const auto& [sName, vBytes] : v)
            std::ofstream(N_Platform::sNativePath(sName), std::ios::binary)
                .write(reinterpret_cast<const char*>(vBytes.data()), static_cast<std::streamsize>(vBytes.size()));
        return v;
    }
    // The stock's lots at each price it traded at.
    std::map<int32_t, int32_t> mPlayed(const C_MarketData::T_Stock& s) const {
        std::map<int32_t, int32_t> m;
        for (const N_QuoteServer::T_TradeTick& t : m_ticks.vTrades(s.bOtc, s.wCode))
            if (t.iLast > 0 && t.iVolume > 0) m[t.iLast] += t.iVolume;
        return m;
    }

    C_MarketData m_market{7};
    N_QuoteServer::C_TickHistory m_ticks;
    const int m_iToday = N_QuoteServer::C_HistoryMaker::iDayOf(2026, 11, 18);
    C_TeleDownload m_tele{m_market.rUniverse(), 7, m_iToday, 30, 2};
};

// Before the close none of them has the trade date: the session fails and
// the kind asks again later.
TEST_F(ServedTradeDate, BeforeTheCloseNoKindHasTheTradeDate) {
    for (const int iCode : {N_QuoteServer::kTeleCodePriceVolume, N_QuoteServer::kTeleCodeFundamentals,
                            N_QuoteServer::kTeleCodeRawMaterials, N_QuoteServer::kTeleCodeBigVol,
                            N_QuoteServer::kTeleCodeGhr, N_QuoteServer::kTeleCodeStockTop}) {
        std::vector<T_TeleFile> v;
        EXPECT_EQ(C_TeleDownload::NO_TRADING, m_tele.eDayFiles(iCode, m_iToday, {}, v)) << iCode;
        EXPECT_TRUE(v.empty()) << iCode;
    }
}

// The price-volume day: every stock that traded has, at each price it
// traded at, the lots it played there, and no other price.
TEST_F(ServedTradeDate, ThePriceVolumeDayHoldsTheLotsPlayedAtEachPrice) {
    const std::vector<T_TeleFile> v = vServe(N_QuoteServer::kTeleCodePriceVolume);
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(C_TeleDownload::sFirstName(N_QuoteServer::kTeleCodePriceVolume, m_iToday), v[0].first);
    ASSERT_TRUE(bUnzipPQFiles(m_iToday, 0, ""));
    ASSERT_EQ(1, iConvertPQFilesOneDay(0, m_iToday, ""));
    int iTraded = 0;
    for (const C_MarketData::T_Stock& s : m_market.vStocks()) {
        SCOPED_TRACE(s.sCode);
        const std::map<int32_t, int32_t> mWant = mPlayed(s);
        PQHisFile f(s.sCode, PQHisFile::READER);
        std::vector<T_PQ_ITEM> vGot;
        f.iGetDayPQ(m_iToday, vGot);
        std::map<int32_t, int32_t> mGot;
        int64_t llLots = 0;
        for (const T_PQ_ITEM& t : vGot) mGot[t.lPrice] += t.lVolume, llLots += t.lVolume;
        EXPECT_EQ(mWant, mGot);
        if (mWant.empty()) continue;
        ++iTraded;
        EXPECT_EQ(s.iTotal, llLots);
    }
    EXPECT_GT(iTraded, 3);
}

// The raw materials' day: each symbol's bar of the trade date lands in its
// float day file, the last of the walk mkhistory wrote the days before of.
TEST_F(ServedTradeDate, TheRawMaterialsDayGivesEverySymbolItsBarOfTheDay) {
    const std::vector<T_TeleFile> v = vServe(N_QuoteServer::kTeleCodeRawMaterials);
    ASSERT_EQ(1u, v.size());
    T_ImdDayMap map;
    ASSERT_TRUE(C_TransIMD(true).bReadImdFile(m_iToday, map));
    std::vector<int> vWalk = m_tele.vTradingDays();
    vWalk.push_back(m_iToday);
    const N_QuoteServer::C_RawMaterials raw(7, vWalk);
    ASSERT_GE(raw.vSymbols().size(), 10u);
    std::set<bool> setKinds;
    for (const N_QuoteServer::T_RawMaterial& x : raw.vSymbols()) {
        SCOPED_TRACE(x.sId);
        KIV::DayFloatHisFile f(true);
        ASSERT_TRUE(f.bOpen(x.sId.c_str(), x.bStock ? KIV::kMarket464 : KIV::kMarket480));
        ASSERT_EQ(1u, f.m_iRecordCount);
        T_ImdDayRecord r{};
        ASSERT_EQ(1, f.iReadRecords(&r, 1));
        const N_QuoteServer::T_RawMaterialDay& d = x.vDays.back();
        EXPECT_EQ(m_iToday, r.m_Key);
        const double ad[6] = {d.dClose, d.dOpen, d.dHigh, d.dLow, d.dVolume, d.dCount};
        for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(static_cast<float>(ad[k]), r.m_aValue[k]) << k;
        EXPECT_LE(d.dLow, std::min(d.dOpen, d.dClose));
        EXPECT_GE(d.dHigh, std::max(d.dOpen, d.dClose));
        setKinds.insert(x.bStock);
    }
    EXPECT_EQ(2u, setKinds.size());
    // The day before is the history's: its daily data file lists every
    // symbol with that day's close.
    C_DataSet ds;
    const std::string s = raw.sCurrentFile(vWalk[vWalk.size() - 2]);
    ASSERT_TRUE(bLoadDataSetFromBuffer(reinterpret_cast<const uint8_t*>(s.data()), s.size(), ds));
    size_t n = 0;
    for (const char* pszTable : {"ISTKDLYData", "MTDLYData"})
        for (C_DataSetRow row = ds.pFindTable(pszTable)->tBegin(); row.bIsValid(); ++row) ++n;
    EXPECT_EQ(raw.vSymbols().size(), n);
}

// The long/short power of the trade date carries each market index's day
// as played: its open, close, high and low on the day record.
TEST_F(ServedTradeDate, ThePowerTablesOfTheTradeDateCarryTheMarketIndexesDay) {
    vServe(N_QuoteServer::kTeleCodeStockDm);
    ASSERT_TRUE(bTransPower(m_iToday, ""));
    int iChecked = 0;
    for (const N_QuoteServer::C_IndexMarket::T_Index& x : m_market.rIndexes().vIndexes()) {
        const int iMarket = x.sID == "M_010300" ? 0 : x.sID == "M_020300" ? 1 : -1;
        if (iMarket < 0) continue;
        SCOPED_TRACE(x.sID);
        ASSERT_GT(x.iOpen, 0);
        KIV::IndexDayHisFile f(true);
        ASSERT_TRUE(f.bOpen(kPowerSeriesIds[iMarket]));
        ASSERT_GT(f.m_iRecordCount, 0u);
        T_PowerRecord r{};
        ASSERT_EQ(1, f.iReadRaw(f.m_iRecordCount - 1, &r, 1));
        EXPECT_EQ(m_iToday, r.m_Key);
        const int32_t aiWant[4] = {x.iOpen, x.iLast, x.iHigh, x.iLow};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(aiWant[k], static_cast<int32_t>(r.m_aValue[k])) << "field " << k;
        EXPECT_GT(r.m_aValue[4], 0);
        ++iChecked;
    }
    EXPECT_EQ(2, iChecked);
}

// The trade date's day rows and five-minute blocks hold the index classes
// as played: each index's day file ends on today's bar at its last value,
// its five-minute file on the bar of its last record, the lots of its bars
// adding up to its day's.
TEST_F(ServedTradeDate, TheTradeDatesFilesGiveTheIndexClassesTheirBarsAsPlayed) {
    vServe(N_QuoteServer::kTeleCodeStockDm);
    ASSERT_TRUE(bTransDay(m_iToday, ""));
    ASSERT_TRUE(bTransMin(m_iToday, ""));
    int iChecked = 0;
    for (const N_QuoteServer::C_IndexMarket::T_Index& x : m_market.rIndexes().vIndexes()) {
        if (x.iOpen <= 0) continue;
        SCOPED_TRACE(x.sID);
        KIV::DayHisFile f(true);
        f.m_bExistingOnly = true;
        ASSERT_TRUE(f.bOpenIndex(x.sID.c_str()));
        ASSERT_GT(f.m_iRecordCount, 0u);
        KIV::DayRecord46 r{};
        ASSERT_EQ(1, f.iReadRaw(f.m_iRecordCount - 1, &r, 1));
        EXPECT_EQ(m_iToday, r.m_Key);
        EXPECT_EQ(uint32_t(x.iSentLast), +r.m_aValue[0]);
        EXPECT_EQ(uint32_t(x.iOpen), +r.m_aValue[1]);
        EXPECT_LE(+r.m_aValue[3], +r.m_aValue[0]);
        EXPECT_GE(+r.m_aValue[2], +r.m_aValue[0]);
        KIV::MinHisFile m(true);
        m.m_bExistingOnly = true;
        ASSERT_TRUE(m.bOpenIndex(x.sID.c_str(), true));
        std::vector<KIV::MinRecord32> vFive(m.m_iRecordCount);
        vFive.resize(static_cast<size_t>(std::max(0, m.iReadRecords(vFive.data(), m.m_iRecordCount))));
        std::erase_if(vFive, [&](const KIV::MinRecord32& b) { return b.m_Key / 1440 != m_iToday; });
        ASSERT_EQ(x.vFiveMinutes.size(), vFive.size());
        ASSERT_FALSE(vFive.empty());
        EXPECT_EQ(uint32_t(x.iSentLast), +vFive.back().m_aValue[0]);
        int64_t llLots = 0;
        for (const KIV::MinRecord32& b : vFive) {
            EXPECT_EQ(0, (b.m_Key % 1440 - 540) % 5) << b.m_Key;
            EXPECT_LE(+b.m_aValue[3], +b.m_aValue[0]);
            EXPECT_GE(+b.m_aValue[2], +b.m_aValue[0]);
            llLots += b.m_aValue[4];
        }
        EXPECT_EQ(x.iSentVolume, llLots);
        EXPECT_EQ(x.iSentVolume, static_cast<int32_t>(r.m_aValue[4]));
        ++iChecked;
    }
    EXPECT_GE(iChecked, 2);
}

// The warrants' part: a warrant that traded has five-minute bars of its
// trades, their lots its day's, its last bar's close its last price.
TEST_F(ServedTradeDate, TheWarrantsOfTheTradeDateGetTheirFiveMinuteBarsAsPlayed) {
    vServe(N_QuoteServer::kTeleCodeWarrantDm);
    ASSERT_TRUE(bTransWarrantDay(m_iToday, ""));
    ASSERT_TRUE(bTransWarrantMin(m_iToday, ""));
    int iTraded = 0;
    for (const C_MarketData::T_Stock& w : m_market.vWarrants()) {
        SCOPED_TRACE(w.sCode);
        const std::vector<N_QuoteServer::T_TradeTick> vTrades = m_ticks.vWarrantTrades(w.wCode);
        KIV::MinHisFile m(true);
        m.m_bExistingOnly = true;
        if (vTrades.empty()) {
            EXPECT_FALSE(m.bOpen(w.sCode.c_str(), true));
            continue;
        }
        ++iTraded;
        ASSERT_TRUE(m.bOpen(w.sCode.c_str(), true));
        std::vector<KIV::MinRecord32> v(m.m_iRecordCount);
        v.resize(static_cast<size_t>(std::max(0, m.iReadRecords(v.data(), m.m_iRecordCount))));
        ASSERT_FALSE(v.empty());
        int64_t llLots = 0;
        for (const KIV::MinRecord32& b : v) llLots += b.m_aValue[4];
        EXPECT_EQ(w.iTotal, llLots);
        EXPECT_EQ(uint32_t(w.iLast), +v.back().m_aValue[0]);
    }
    EXPECT_GT(iTraded, 0);
}

// The block trades, the holdings and the branches of the trade date: of
// the day's volumes, one more week of the holdings walk, the day's branches.
TEST_F(ServedTradeDate, TheChipFilesOfTheTradeDateStateItsVolumesHoldingsAndBranches) {
    const N_QuoteServer::C_Universe& u = m_market.rUniverse();
    const std::string sDay = C_TeleDownload::sDayText(m_iToday);
    // The block-trade volumes: each stock that traded, its lots of the day
    // with a tenth more on a block-trade day.
    const std::vector<T_TeleFile> vBig = vServe(N_QuoteServer::kTeleCodeBigVol);
    ASSERT_EQ(1u, vBig.size());
    C_DataSet ds;
    {
        std::istringstream in(std::string(vBig[0].second.begin(), vBig[0].second.end()));
        N_System::N_IO::C_ZlibInStream z(in.rdbuf());
        ds.vRead(z);
    }
    std::map<std::string, double> mVolumes;
    for (const char* pszTable : {";003", ";013"})
        for (C_DataSetRow row = ds.pFindTable("DD4;" + sDay + pszTable)->tBegin(); row.bIsValid(); ++row)
            mVolumes[row.tGetCell("ID").sGetString()] = row.tGetCell("VOL").dGetDouble();
    int iTraded = 0;
    for (const C_MarketData::T_Stock& s : m_market.vStocks()) {
        if (s.iTotal <= 0) continue;
        ++iTraded;
        const double dBlock = m_iToday % 5 == 0 ? std::floor(s.iTotal / 10.0) : 0;
        EXPECT_DOUBLE_EQ(s.iTotal + dBlock, mVolumes[s.sCode]) << s.sCode;
    }
    EXPECT_GT(iTraded, 3);

    // The holdings: every stock's record of the day, one step of the walk
    // after the history's last week.
    const std::vector<T_TeleFile> vGhr = vServe(N_QuoteServer::kTeleCodeGhr);
    ASSERT_EQ(2u, vGhr.size());
    EXPECT_EQ(sDay + ".GHX", vGhr[0].first);
    const N_QuoteServer::C_HistoryMaker maker(u, 7, m_iToday, 30, 2);
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        const N_QuoteServer::T_UniverseStock& s = u.vStocks()[i];
        if (s.sCode != "2330") continue;
        const std::vector<KIV::DayRecord46> vDays = maker.tStock(static_cast<int>(i)).vDays;
        const std::vector<uint8_t> vHistory = N_QuoteServer::vGhrRecords(7, s, vDays);
        const std::vector<uint8_t> vNext = N_QuoteServer::vGhrRecords(7, s, vDays, 250, m_iToday);
        ASSERT_EQ(vHistory.size() + sizeof(T_GHRRecord), vNext.size());
        EXPECT_EQ(0, std::memcmp(vHistory.data(), vNext.data(), vHistory.size()));
        T_GHRRecord g{};
        std::memcpy(&g, vNext.data() + vHistory.size(), sizeof g);
        EXPECT_EQ(m_iToday, g.sDay);
        // The ".GHX" record of 2330 states it.
        const std::vector<uint8_t>& vGhx = vGhr[0].second;
        bool bFound = false;
        for (size_t k = N_GhxFormat::kGhxHeadBytes; k + sizeof(N_GhxFormat::T_GhxRecord) <= vGhx.size();
             k += sizeof(N_GhxFormat::T_GhxRecord)) {
            N_GhxFormat::T_GhxRecord r{};
            std::memcpy(&r, vGhx.data() + k, sizeof r);
            if (std::string(r.id, strnlen(r.id, sizeof r.id)) != "2330") continue;
            bFound = true;
            // Packed fields, compared as values (a reference to one is misaligned).
            const int32_t lHeld = g.alValue[0], lRatio = g.alValue[1], lHolding = r.lHolding, lHoldRatio = r.lHoldRatio;
            EXPECT_EQ(lHeld, lHolding);
            EXPECT_EQ(lRatio, lHoldRatio);
        }
        EXPECT_TRUE(bFound);
    }

    // The branches: the day's file names the stocks that traded.
    const std::vector<T_TeleFile> vTop = vServe(N_QuoteServer::kTeleCodeStockTop);
    ASSERT_EQ(1u, vTop.size());
    EXPECT_EQ(sDay + ".BK0", vTop[0].first);
}

}  // namespace
