// The stocks the test quote server plays, read by the client's own
// decoders: its generated name table gives the listed, OTC and warrant
// kernels their rows and its name file the emerging-stock kernel its own,
// and its packets, each taken by the kernel of its market, move the rows'
// prices and volumes the way the server's own state says.
#include "decode/LegacyPackets.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "feed/RequestPackets.h"
#include "feed/ServerEventLinks.h"
#include "foundation/Channel.h"
#include "kernel/CurStatus.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/KernelStockB.h"
#include "markets/stock/KernelStockC.h"
#include "markets/stock/OCSKernel.h"
#include "markets/stock/OCSKernelEntity.h"
#include "markets/stock/StockKernelCEntity.h"
#include "markets/stock/StockKernelACurStatusStructInfo.h"
#include "markets/stock/StockDerivedThreads.h"
#include "markets/stock/StockKernelAEntity.h"
#include "markets/stock/StockKernelBEntity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketClock.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/TickHistory.h"
#include "kernel/Tick.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace N_ApKernel::N_Kernel;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

namespace {

class C_NoLegacy : public N_Feed::I_LegacyPackets {
public:
    int iProcessLegacyPacket(const uint8_t*, int) override { return ++m_iCount; }
    bool bTakeApClearRequest() override { return false; }
    bool bTakeReconnectRequest() override { return false; }
    int m_iCount = 0;
};

class C_TestServerStocksNoThreads : public I_StockDerivedThreads {
public:
    void vSetCodes(const std::vector<std::string>&) override {}
    void vRestartHisData() override {}
    void vRestartChipAnalysis() override {}
    void vSetReloadFlag(const std::string&) override {}
};

// Whole rounds: a round's book is generated with it and ends with the
// trade's volume packet.
bool bRoundEnd(const T_Packet& v) {
    const uint8_t by = v[0] == 'O' ? v[1] : v[0];
    return by == 'V' || by == 'v';
}

T_StockInfoKeys tTestServerStocksKey(bool bOtc, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, bOtc ? 1 : 0, wCode);
    return k;
}

T_StockInfoKeys tKindKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

class TestServerStocks : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_oClock.m_dwTick = 5000;
        m_oClock.m_tLocal = N_Platform::T_LocalTime{2026, 12, 17, 10, 0, 0, 0, 4};
        N_Platform::vSetClock(&m_oClock);
        N_Feed::rServerEventLinks().pLegacy = &m_oLegacy;
        // The files as the server pushes them, under the names it pushes.
        for (const auto& [pszName, v] : {std::pair{"XNAME8.STK", m_market.vNameTable()},
                                         std::pair{"ONAME2.STK", m_market.vEmergingNames()}})
            std::ofstream(m_sRoot + "/" + pszName, std::ios::binary)
                .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
        ASSERT_TRUE(bLoadStockNameTable("XNAME8.STK"));
        m_pWarrants = std::make_unique<C_KernelStockC>();
        m_pEmerging = std::make_unique<C_OCSKernel>();
        ASSERT_TRUE(m_pWarrants->pGetEntity()->bInitial("讀寫"));
        ASSERT_TRUE(m_pEmerging->pGetEntity()->bInitial("讀寫"));
        m_pListed = std::make_unique<C_KernelStockA>();
        m_pOtc = std::make_unique<C_KernelStockB>();
        m_pListed->pGetEntity()->vSetDerived(nullptr, &m_oThreads);
        m_pListed->pGetEntity()->vSetTradingMinutes([] { return 270; });
        m_pOtc->pGetEntity()->vSetDerived(nullptr, &m_oThreads);
        ASSERT_TRUE(m_pListed->pGetEntity()->bInitial("讀寫"));
        ASSERT_TRUE(m_pOtc->pGetEntity()->bInitial("讀寫"));
        // The login's trade date and snapshot come before the live stream.
        if (bDateFirst()) vPlayDate();
        for (const T_Packet& v : m_market.vSnapshot()) ASSERT_TRUE(bPlay(v));
    }
    virtual bool bDateFirst() const { return true; }
    // The 'Z' packet of 2026-12-17 to the four kernels.
    void vPlayDate() {
        const T_Packet d = C_MarketData::oDatePacket(2026, 12, 17);
        for (N_ApKernel::C_Kernel* p : std::initializer_list<N_ApKernel::C_Kernel*>{m_pListed.get(), m_pOtc.get(),
                                                                                   m_pWarrants.get(), m_pEmerging.get()})
            p->vProcessPacket(d.data(), int(d.size()));
    }
    void TearDown() override {
        // The kernels save their status files as they go: inside the root.
        m_oStatus = N_ApKernel::C_CurStatus();
        m_pListed.reset();
        m_pOtc.reset();
        m_pWarrants.reset();
        m_pEmerging.reset();
        N_Feed::rServerEventLinks().pLegacy = nullptr;
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }
    // Plays one generated stock packet to the kernel that takes it; false
    // when both or none take it. Futures records go to the futures kernels.
    bool bPlay(const T_Packet& v) {
        // Futures and index records, the sector-kind rows and the market
        // statistics are for other kernels.
        if (v[0] == 0x7C || v[0] == '!' || v[0] == '~') return true;
        if (v[0] == '_' || v[0] == 'a' || v[0] == 'm' || (v[0] == 'P' && v.size() > 3 && v[3] == '_')) return true;
        // The legacy market clock, limit rates, control packets and index series.
        for (int by : {int('z'), int('%'), int('&'), int('i'), int('w'), 0x01, 0x0A, 0x0B, 0x0C})
            if (v[0] == by) return true;
        const bool bListed = C_KernelStockA::bTakesPacket(v.data(), int(v.size()));
        const bool bOtc = C_KernelStockB::bTakesPacket(v.data(), int(v.size()));
        const bool bWarrant = C_KernelStockC::bTakesPacket(v.data(), int(v.size()));
        const bool bEmerging = C_OCSKernel::bTakesPacket(v.data(), int(v.size()));
        if (bListed) m_pListed->vProcessPacket(v.data(), int(v.size()));
        if (bOtc) m_pOtc->vProcessPacket(v.data(), int(v.size()));
        if (bWarrant) m_pWarrants->vProcessPacket(v.data(), int(v.size()));
        if (bEmerging) m_pEmerging->vProcessPacket(v.data(), int(v.size()));
        return int(bListed) + bOtc + bWarrant + bEmerging == 1 && bOtc == (v[0] == 'O') && bWarrant == (v[0] == 'S');
    }
    // The day's tick files by name (their market's word), their bytes.
    std::map<std::string, std::string> mTickFiles() const {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_sRoot + "/TICK"))
            if (e.is_regular_file()) {
                std::ifstream f(e.path(), std::ios::binary);
                m[e.path().filename().string()].append(std::istreambuf_iterator<char>(f), {});
            }
        return m;
    }
    N_ApKernel::C_CurStatus& rWarrant(const C_MarketData::T_Stock& t) {
        m_oStatus.vAttach(m_pWarrants.get(), tKindKey(2, t.wCode));
        return m_oStatus;
    }
    N_ApKernel::C_CurStatus& rEmerging(const C_MarketData::T_Emerging& t) {
        m_oStatus.vAttach(m_pEmerging.get(), tKindKey(112, t.wCode));
        return m_oStatus;
    }
    N_ApKernel::C_CurStatus& rRow(const C_MarketData::T_Stock& t) {
        m_oStatus.vAttach(t.bOtc ? static_cast<N_ApKernel::C_Kernel*>(m_pOtc.get()) : m_pListed.get(), tTestServerStocksKey(t.bOtc, t.wCode));
        return m_oStatus;
    }

    N_Platform::C_ManualClock m_oClock;
    C_NoLegacy m_oLegacy;
    C_TestServerStocksNoThreads m_oThreads;
    C_MarketData m_market{7};
    std::unique_ptr<C_KernelStockA> m_pListed;
    std::unique_ptr<C_KernelStockB> m_pOtc;
    std::unique_ptr<C_KernelStockC> m_pWarrants;
    std::unique_ptr<C_OCSKernel> m_pEmerging;
    N_ApKernel::C_CurStatus m_oStatus;
};

TEST_F(TestServerStocks, NameTableGivesEachKernelItsMarketsRows) {
    ASSERT_FALSE(m_market.vStocks().empty());
    std::set<bool> setMarkets;
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        setMarkets.insert(t.bOtc);
        N_ApKernel::C_Kernel& rOwn = t.bOtc ? static_cast<N_ApKernel::C_Kernel&>(*m_pOtc) : *m_pListed;
        N_ApKernel::C_Kernel& rOther = t.bOtc ? static_cast<N_ApKernel::C_Kernel&>(*m_pListed) : *m_pOtc;
        EXPECT_TRUE(rOwn.bHasCommodity(tTestServerStocksKey(t.bOtc, t.wCode))) << t.sCode;
        EXPECT_FALSE(rOther.bHasCommodity(tTestServerStocksKey(!t.bOtc, t.wCode))) << t.sCode;
        const T_StockNameRecord* p = pFindStockByKindCode(t.bOtc ? 1 : 0, t.wCode);
        ASSERT_NE(p, nullptr) << t.sCode;
        EXPECT_EQ(std::string(p->szName), t.sName);
        EXPECT_EQ(rRow(t).sGetTextByName("代碼", ""), t.sCode);
    }
    EXPECT_EQ(setMarkets.size(), 2u);  // listed and OTC both
    // The table's kind directory counts both markets: the program takes a
    // market with no stocks for a broken table.
    EXPECT_EQ(iGetOldKindCount(0), 4);
    EXPECT_EQ(iGetOldKindCount(1), 2);
}

// Every packet also takes the legacy road, as the program's event pump
// sends it: the books fill the shared store, and the best bid and ask of
// each stock read through the record layout are those the server sent last.
TEST_F(TestServerStocks, BooksReachTheBestFiveFieldsThroughTheSharedStore) {
    L_MemoryCurrent_Best5& rStore = L_MemoryCurrent_Best5::rInstance();
    ASSERT_TRUE(rStore.bBuild("CUR_BST5.DAT"));
    T_Packet v;
    for (int i = 0; i < 300 || !bRoundEnd(v); ++i) {
        v = m_market.oNext();
        ASSERT_TRUE(bPlay(v));
        iProcessLegacyPacket(v.data(), int(v.size()));
    }
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        SCOPED_TRACE(t.sCode);
        ASSERT_GT(t.iBestBid, 0);
        N_ApKernel::C_CurStatus& r = rRow(t);
        EXPECT_EQ(r.iGetInt32ByName("委買價一"), t.iBestBid);
        EXPECT_EQ(r.iGetInt32ByName("委買量一"), t.iBestBidVolume);
        EXPECT_EQ(r.iGetInt32ByName("委賣價一"), t.iBestAsk);
        EXPECT_EQ(r.iGetInt32ByName("委賣量一"), t.iBestAskVolume);
        EXPECT_LT(r.iGetInt32ByName("委買價二"), t.iBestBid);
        EXPECT_GT(r.iGetInt32ByName("委賣價二"), t.iBestAsk);
    }
    rStore.vFree();
}

TEST_F(TestServerStocks, PlayedPacketsMoveTheRowsAsTheServerSays) {
    std::map<uint16_t, std::set<int32_t>> mapPrices;
    T_Packet v;
    for (int i = 0; i < 1000 || !bRoundEnd(v); ++i) {
        v = m_market.oNext();
        ASSERT_TRUE(bPlay(v)) << "packet " << i << " type " << int(v[0]);
        for (const C_MarketData::T_Stock& t : m_market.vStocks())
            if (rRow(t).iGetInt32ByName("成交價") != 0) mapPrices[t.wCode].insert(rRow(t).iGetInt32ByName("成交價"));
    }
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        N_ApKernel::C_CurStatus& r = rRow(t);
        SCOPED_TRACE(t.sCode);
        EXPECT_EQ(r.iGetInt32ByName("參考價"), t.iReference);
        EXPECT_EQ(r.iGetInt32ByName("漲停價"), t.iUp);
        EXPECT_EQ(r.iGetInt32ByName("跌停價"), t.iDown);
        EXPECT_EQ(r.iGetInt32ByName("成交價"), t.iLast);
        EXPECT_EQ(r.iGetInt32ByName("最高價"), t.iHigh);
        EXPECT_EQ(r.iGetInt32ByName("最低價"), t.iLow);
        EXPECT_EQ(r.iGetInt32ByName("總成交量"), t.iTotal);
        EXPECT_GT(r.iGetInt32ByName("開盤價"), 0);
        // The book lands on the row: five levels a side with volumes.
        C_StockKernelEntity& e = t.bOtc ? static_cast<C_StockKernelEntity&>(*m_pOtc->pGetEntity())
                                        : *m_pListed->pGetEntity();
        uint32_t uBuy = 0, uSell = 0;
        int32_t iBuyLevels = 0, iSellLevels = 0;
        EXPECT_TRUE(C_StockKernelACurStatusStructInfo::bRowBookTotals(e.pFindRow(tTestServerStocksKey(t.bOtc, t.wCode)), uBuy, uSell,
                                                                      &iBuyLevels, &iSellLevels));
        EXPECT_EQ(iBuyLevels, 5);
        EXPECT_EQ(iSellLevels, 5);
        EXPECT_GE(uBuy, 5u);
        EXPECT_GE(uSell, 5u);
        EXPECT_LE(r.iGetInt32ByName("最低價"), r.iGetInt32ByName("成交價"));
        EXPECT_GE(r.iGetInt32ByName("最高價"), r.iGetInt32ByName("成交價"));
        // The trade price walks: more than one price was seen.
        EXPECT_GT(mapPrices[t.wCode].size(), 1u);
    }
}

// Before a stock's first trade the row shows no last, whatever price the
// model walks from: the server's own account of the day (its day summary,
// the oracle of the scripted runs) gives the same, after the first few
// rounds, when some stocks have traded and the others not yet.
TEST_F(TestServerStocks, AStockNotYetTradedHasNoLastOnTheRowNorInTheServersDay) {
    const auto bAnyTraded = [this] {
        for (const C_MarketData::T_Stock& t : m_market.vStocks())
            if (t.wSequence > 0) return true;
        return false;
    };
    for (int i = 0; i < 1000 && !bAnyTraded(); ++i) ASSERT_TRUE(bPlay(m_market.oNext())) << "packet " << i;
    // The rounds under way go out whole, as at a pause.
    for (const T_Packet& v : m_market.vTakeMade()) ASSERT_TRUE(bPlay(v));
    int iTraded = 0, iUntraded = 0;
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        SCOPED_TRACE(t.sCode);
        const int32_t iShown = rRow(t).iGetInt32ByName("成交價");
        EXPECT_EQ(t.iPlayedLast(), iShown);
        if (t.wSequence > 0) {
            ++iTraded;
            EXPECT_EQ(iShown, t.iLast);
        } else {
            ++iUntraded;
            EXPECT_EQ(iShown, 0);
            EXPECT_EQ(t.iLast, t.iReference) << "the model's price before the first trade";
        }
    }
    EXPECT_GT(iTraded, 0);
    EXPECT_GT(iUntraded, 0);
}

// A client that logs in late (a restarted cycle, a reconnect) sees none of
// the stream before its login: the snapshot alone gives it every stock's
// reference, limits and day so far, whatever the market did meanwhile.
TEST_F(TestServerStocks, SnapshotAloneGivesALateClientEveryStocksDay) {
    int iPlayed = 0;
    for (const int iBefore : {0, 1, 45, 600}) {
        SCOPED_TRACE(iBefore);
        for (; iPlayed < iBefore; ++iPlayed) m_market.oNext();  // missed by the client
        for (const T_Packet& v : m_market.vSnapshot()) ASSERT_TRUE(bPlay(v));
        for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
            SCOPED_TRACE(t.sCode);
            N_ApKernel::C_CurStatus& r = rRow(t);
            EXPECT_EQ(r.iGetInt32ByName("參考價"), t.iReference);
            EXPECT_EQ(r.iGetInt32ByName("漲停價"), t.iUp);
            EXPECT_EQ(r.iGetInt32ByName("跌停價"), t.iDown);
            EXPECT_EQ(r.iGetInt32ByName("成交價"), t.wSequence ? t.iLast : 0);
            EXPECT_EQ(r.iGetInt32ByName("開盤價"), t.iOpen);
            EXPECT_EQ(r.iGetInt32ByName("最高價"), t.iHigh);
            EXPECT_EQ(r.iGetInt32ByName("最低價"), t.iLow);
            EXPECT_EQ(r.iGetInt32ByName("總成交量"), t.iTotal);
            // Yesterday's volume, the history's last day (昨量 of the tick screen).
            EXPECT_EQ(r.iGetInt32ByName("昨收量"), t.iPreviousVolume);
            EXPECT_GT(t.iPreviousVolume, 0);
            if (!t.wSequence) continue;
            C_StockKernelEntity& e = t.bOtc ? static_cast<C_StockKernelEntity&>(*m_pOtc->pGetEntity())
                                            : *m_pListed->pGetEntity();
            uint32_t uBuy = 0, uSell = 0;
            int32_t iBuyLevels = 0, iSellLevels = 0;
            EXPECT_TRUE(C_StockKernelACurStatusStructInfo::bRowBookTotals(e.pFindRow(tTestServerStocksKey(t.bOtc, t.wCode)), uBuy,
                                                                          uSell, &iBuyLevels, &iSellLevels));
            EXPECT_EQ(iBuyLevels, 5);
            EXPECT_EQ(iSellLevels, 5);
        }
    }
}

// The trades reach the day's tick file of each market: every stock the
// server traded has its key in the file of its own market only.
TEST_F(TestServerStocks, TradesReachTheTickFilesOfTheirMarket) {
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(bPlay(m_market.oNext()));
    m_pListed->vRoutine();
    m_pOtc->vRoutine();
    std::map<std::string, std::string> mapFiles = mTickFiles();  // market file name -> bytes
    ASSERT_EQ(mapFiles.count("STK"), 1u);
    ASSERT_EQ(mapFiles.count("OTC"), 1u);
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        SCOPED_TRACE(t.sCode);
        ASSERT_GT(t.wSequence, 0);  // it traded
        EXPECT_NE(mapFiles[t.bOtc ? "OTC" : "STK"].find(t.sCode), std::string::npos);
        EXPECT_EQ(mapFiles[t.bOtc ? "STK" : "OTC"].find(t.sCode), std::string::npos);
    }
}

// The securities-borrowing sellable balances the server sends for its
// listed and OTC stocks become the kernels' 借券可賣 ticks: as many as it
// sent, the first before the open, the last its current balance, never
// rising; the server answers a lending request with the very packets.
TEST_F(TestServerStocks, LendingBalancesReachTheKernelsSellableBalanceTicks) {
    N_QuoteServer::C_TickHistory oHistory;
    // Until the rounds' packets are all out: a round's state runs ahead of its queued packets.
    for (int i = 0; i < 1600 || !m_market.bRoundsPlayed(); ++i) {
        const T_Packet v = m_market.oNext();
        oHistory.vObserve(v);
        ASSERT_TRUE(bPlay(v));
    }
    m_pListed->vRoutine();
    m_pOtc->vRoutine();
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        SCOPED_TRACE(t.sCode);
        ASSERT_GE(t.wSequence, 4) << "it traded four times";
        ASSERT_GT(t.dwLendingTicks, 1u) << "its balance moved";
        N_ApKernel::C_Tick h;
        h.vAttach(t.bOtc ? static_cast<N_ApKernel::C_Kernel*>(m_pOtc.get()) : m_pListed.get(), tTestServerStocksKey(t.bOtc, t.wCode),
                  "借券可賣");
        h.vLock();
        const int n = h.iGetCount();
        std::vector<std::pair<int32_t, int32_t>> v;
        for (int k = 0; k < n; ++k) {
            const N_ApKernel::C_TickRow r(&h, k);
            v.emplace_back(r.iGetInt32ByName("借券可賣餘額時間"), r.iGetInt32ByName("借券可賣餘額"));
        }
        h.vUnlock();
        ASSERT_EQ(static_cast<size_t>(t.dwLendingTicks), v.size());
        EXPECT_EQ(0, v.front().first) << "the first before the open";
        EXPECT_GE(v.back().first, 9 * 3600);
        EXPECT_EQ(t.iLendingBalance, v.back().second);
        for (size_t k = 1; k < v.size(); ++k) EXPECT_LE(v[k].second, v[k - 1].second) << k;
        // The request for all of them (12 bytes: from 0 to -1) and the one
        // for the newest (-1, -1).
        std::vector<uint8_t> q;
        if (t.bOtc) q.push_back('O');
        q.insert(q.end(), {0x9F, uint8_t(t.wCode), uint8_t(t.wCode >> 8), 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
        if (!t.bOtc) q.push_back(0);
        std::vector<T_Packet> vAll, vNewest;
        ASSERT_TRUE(oHistory.bAnswer(q.data(), int(q.size()), vAll));
        EXPECT_EQ(oHistory.vLendingTicks(t.bOtc, t.wCode), vAll);
        EXPECT_EQ(static_cast<size_t>(t.dwLendingTicks), vAll.size());
        const size_t j = t.bOtc ? 1 : 0;
        for (size_t k = 0; k < 4; ++k) q[j + 3 + k] = 0xFF;  // from -1: the newest only
        ASSERT_TRUE(oHistory.bAnswer(q.data(), int(q.size()), vNewest));
        ASSERT_EQ(1u, vNewest.size());
        EXPECT_EQ(vAll.back(), vNewest[0]);
    }
}

// A stream that reaches the kernels before any trade date (none in a trade
// date file either): the ticks wait and are filed under the date once it
// comes; no day folder is made for month 0.
class TestServerStocksBeforeTheDate : public TestServerStocks {
protected:
    bool bDateFirst() const override { return false; }
};

TEST_F(TestServerStocksBeforeTheDate, TicksWaitForTheTradeDateAndAreFiledUnderIt) {
    T_Packet v;
    for (int i = 0; i < 600 || v[0] != 'p' || v[1] != 'T'; ++i) ASSERT_TRUE(bPlay(v = m_market.oNext()));
    for (N_ApKernel::C_Kernel* p : std::initializer_list<N_ApKernel::C_Kernel*>{m_pListed.get(), m_pOtc.get(),
                                                                               m_pWarrants.get(), m_pEmerging.get()})
        p->vRoutine();
    auto vDayFolders = [&] {
        std::set<std::string> s;
        if (std::filesystem::exists(m_sRoot + "/TICK"))
            for (const auto& e : std::filesystem::recursive_directory_iterator(m_sRoot + "/TICK"))
                if (e.is_regular_file()) s.insert(e.path().parent_path().filename().string());
        return s;
    };
    EXPECT_EQ(vDayFolders(), std::set<std::string>{}) << "a tick file before the trade date";

    vPlayDate();
    ASSERT_TRUE(bPlay(m_market.oNext()));
    m_oClock.m_dwTick += 60000;  // past the tick files' write window
    for (N_ApKernel::C_Kernel* p : std::initializer_list<N_ApKernel::C_Kernel*>{m_pListed.get(), m_pOtc.get(),
                                                                               m_pWarrants.get(), m_pEmerging.get()})
        p->vRoutine();
    EXPECT_EQ(vDayFolders(), std::set<std::string>{"1217"});
    std::map<std::string, std::string> mapFiles = mTickFiles();
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        SCOPED_TRACE(t.sCode);
        ASSERT_GT(t.wSequence, 0);
        EXPECT_NE(mapFiles[t.bOtc ? "OTC" : "STK"].find(t.sCode), std::string::npos);
    }
    for (const auto& t : m_market.vEmerging()) {
        SCOPED_TRACE(t.sCode);
        EXPECT_NE(mapFiles["OCS"].find(t.sCode), std::string::npos);
    }
}

// The warrants and emerging stocks: rows from the pushed files, the
// underlying from the name table, and the played trades on the rows and in
// the day's tick files.
TEST_F(TestServerStocks, WarrantsAndEmergingStocksFollowTheServer) {
    ASSERT_FALSE(m_market.vWarrants().empty());
    ASSERT_FALSE(m_market.vEmerging().empty());
    // Up to the end of a warrant's or emerging stock's trade, which follows
    // the round's stock trade.
    auto bOtherEnd = [](const T_Packet& p) {
        return p.size() > 1 && ((p[0] == 'S' && (p[1] == 'V' || p[1] == 'v')) || (p[0] == 'p' && p[1] == 'T'));
    };
    // Until every warrant and emerging stock has traded, however many other
    // packets the stream holds between their turns.
    auto bAllTraded = [this] {
        for (const C_MarketData::T_Stock& t : m_market.vWarrants())
            if (t.wSequence <= 1) return false;
        for (const C_MarketData::T_Emerging& t : m_market.vEmerging())
            if (t.wSequence <= 1) return false;
        return true;
    };
    T_Packet v;
    for (int i = 0; i < 600 || !bOtherEnd(v) || !bAllTraded(); ++i) {
        ASSERT_LT(i, 1000000) << "a warrant or emerging stock never traded";
        v = m_market.oNext();
        ASSERT_TRUE(bPlay(v)) << "packet " << i << " type " << int(v[0]);
    }
    m_pWarrants->vRoutine();
    m_pEmerging->vRoutine();
    for (const C_MarketData::T_Stock& t : m_market.vWarrants()) {
        SCOPED_TRACE(t.sCode);
        ASSERT_GT(t.wSequence, 1);  // it traded
        N_ApKernel::C_CurStatus& r = rWarrant(t);
        EXPECT_EQ(r.sGetTextByName("代碼", ""), t.sCode);
        EXPECT_EQ(r.sGetTextByName("名稱", ""), t.sName);
        EXPECT_EQ(r.iGetInt32ByName("參考價"), t.iReference);
        EXPECT_EQ(r.iGetInt32ByName("成交價"), t.iLast);
        EXPECT_EQ(r.iGetInt32ByName("總成交量"), t.iTotal);
        EXPECT_EQ(r.iGetInt32ByName("委買價一"), t.iBestBid);
        EXPECT_EQ(r.iGetInt32ByName("委賣量一"), t.iBestAskVolume);
        EXPECT_FALSE(r.sGetTextByName("標的股代碼", "").empty());
        EXPECT_EQ(r.sGetTextByName("到期日", "").size(), 8u);
    }
    EXPECT_EQ(rWarrant(m_market.vWarrants()[0]).sGetTextByName("標的股名稱", ""), "台積電");
    for (const C_MarketData::T_Emerging& t : m_market.vEmerging()) {
        SCOPED_TRACE(t.sCode);
        ASSERT_GT(t.wSequence, 1);
        N_ApKernel::C_CurStatus& r = rEmerging(t);
        EXPECT_EQ(r.sGetTextByName("名稱", ""), t.sName);
        EXPECT_EQ(r.iGetInt32ByName("參考價"), t.iReference);
        EXPECT_EQ(r.iGetInt32ByName("成交價"), t.iLast);
        EXPECT_EQ(r.iGetInt32ByName("開盤價"), t.iOpen);
        EXPECT_EQ(r.iGetInt32ByName("最高價"), t.iHigh);
        EXPECT_EQ(r.iGetInt32ByName("總成交量"), t.iTotal);
        EXPECT_EQ(r.iGetInt32ByName("總金額"), t.iAmount);
        EXPECT_EQ(r.iGetInt32ByName("筆數"), t.iTrades);
        EXPECT_GT(r.iGetInt32ByName("委買價五"), 0);
        EXPECT_NE(r.iGetInt32ByName("前一交易日期"), 0);
    }
    std::map<std::string, std::string> mapFiles = mTickFiles();
    for (const C_MarketData::T_Stock& t : m_market.vWarrants())
        EXPECT_NE(mapFiles["SUBS"].find(t.sCode), std::string::npos) << t.sCode;
    for (const C_MarketData::T_Emerging& t : m_market.vEmerging())
        EXPECT_NE(mapFiles["OCS"].find(t.sCode), std::string::npos) << t.sCode;
    // A late client gets their day from the snapshot alone.
    auto pLate = std::make_unique<C_OCSKernel>();
    ASSERT_TRUE(pLate->pGetEntity()->bInitial("其他"));
    for (const T_Packet& p : m_market.vSnapshot())
        if (C_OCSKernel::bTakesPacket(p.data(), int(p.size()))) pLate->vProcessPacket(p.data(), int(p.size()));
    const C_MarketData::T_Emerging& e = m_market.vEmerging()[0];
    m_oStatus.vAttach(pLate.get(), tKindKey(112, e.wCode));
    EXPECT_EQ(m_oStatus.iGetInt32ByName("成交價"), e.iLast);
    EXPECT_EQ(m_oStatus.iGetInt32ByName("總成交量"), e.iTotal);
    m_oStatus = N_ApKernel::C_CurStatus();
}

// A current-status request, as the client builds it for a listed stock, an
// OTC stock and a warrant, is answered with that commodity's day: a client
// that missed the trades gets the row the server holds.
TEST_F(TestServerStocks, CurrentStatusRequestsAreAnsweredWithTheCommoditysDay) {
    for (int i = 0; i < 3000; ++i) ASSERT_TRUE(bPlay(m_market.oNext()));
    auto pLateListed = std::make_unique<C_KernelStockA>();
    auto pLateOtc = std::make_unique<C_KernelStockB>();
    auto pLateWarrants = std::make_unique<C_KernelStockC>();
    pLateListed->pGetEntity()->vSetDerived(nullptr, &m_oThreads);
    pLateOtc->pGetEntity()->vSetDerived(nullptr, &m_oThreads);
    ASSERT_TRUE(pLateListed->pGetEntity()->bInitial("其他"));
    ASSERT_TRUE(pLateOtc->pGetEntity()->bInitial("其他"));
    ASSERT_TRUE(pLateWarrants->pGetEntity()->bInitial("其他"));
    struct T_Case {
        const C_MarketData::T_Stock* p;
        uint16_t wKind;
        N_ApKernel::C_Kernel* pKernel;
    };
    std::vector<T_Case> vCases;
    for (const C_MarketData::T_Stock& t : m_market.vStocks())
        if (t.wSequence > 1) vCases.push_back({&t, uint16_t(t.bOtc ? 1 : 0), t.bOtc ? static_cast<N_ApKernel::C_Kernel*>(pLateOtc.get()) : pLateListed.get()});
    for (const C_MarketData::T_Stock& t : m_market.vWarrants())
        if (t.wSequence > 1) vCases.push_back({&t, 2, pLateWarrants.get()});
    ASSERT_TRUE(std::any_of(vCases.begin(), vCases.end(), [](const T_Case& c) { return c.wKind == 1; }));
    ASSERT_TRUE(std::any_of(vCases.begin(), vCases.end(), [](const T_Case& c) { return c.wKind == 2; }));
    for (const T_Case& c : vCases) {
        const C_MarketData::T_Stock& t = *c.p;
        SCOPED_TRACE(t.sCode);
        const T_StockInfoKeys k = tKindKey(c.wKind, t.wCode);
        const std::vector<uint8_t> vRequest = N_Feed::oCurStatusRequest(k.abyKey, c.wKind, t.wCode);
        std::vector<T_Packet> vAnswer;
        ASSERT_TRUE(m_market.bAnswerStockStatus(vRequest.data(), int(vRequest.size()), vAnswer));
        ASSERT_FALSE(vAnswer.empty());
        for (const T_Packet& v : vAnswer) c.pKernel->vProcessPacket(v.data(), int(v.size()));
        m_oStatus.vAttach(c.pKernel, k);
        EXPECT_EQ(m_oStatus.iGetInt32ByName("參考價"), t.iReference);
        EXPECT_EQ(m_oStatus.iGetInt32ByName("成交價"), t.iLast);
        EXPECT_EQ(m_oStatus.iGetInt32ByName("最高價"), t.iHigh);
        EXPECT_EQ(m_oStatus.iGetInt32ByName("總成交量"), t.iTotal);
        m_oStatus = N_ApKernel::C_CurStatus();
    }
    // A code it does not play is answered with nothing; other requests are not its own.
    const T_StockInfoKeys k = tKindKey(0, 9999);
    const std::vector<uint8_t> vUnknown = N_Feed::oCurStatusRequest(k.abyKey, 0, 9999);
    std::vector<T_Packet> v;
    EXPECT_TRUE(m_market.bAnswerStockStatus(vUnknown.data(), int(vUnknown.size()), v));
    EXPECT_TRUE(v.empty());
    const uint8_t abyOther[] = {'8', 'C', 0, 0, 0, 0, 0};
    EXPECT_FALSE(m_market.bAnswerStockStatus(abyOther, int(sizeof abyOther), v));
}

// The day's sessions on a clock, as the rows show them: in the pre-open
// the whole market's trial state (a "##TSE" record of the stock table) and
// each stock's trial matches give the row its trial price as its trade
// price, its trial volume and the trial state; the open's state 2 and the
// first trades end it; after hours the fixed-price trades fill 定盤量. A
// client that logs in during the pre-open finds the state and the trial
// matches in its snapshot.
TEST_F(TestServerStocks, SessionsOfTheDayReachTheRows) {
    N_System::N_Channel::C_Channel oStockTable;
    oStockTable.iOpenBroadcaster("Channel#003");
    auto vPlay = [&](const T_Packet& v) {
        if (v[0] == '!') {
            oStockTable.iSend(v.data() + 1, static_cast<int>(v.size() - 1));
        } else if (v[0] == 'Z') {  // every kernel's
            m_pListed->vProcessPacket(v.data(), static_cast<int>(v.size()));
            m_pOtc->vProcessPacket(v.data(), static_cast<int>(v.size()));
        } else {
            ASSERT_TRUE(bPlay(v)) << int(v[0]);
        }
    };
    auto vSession = [&](int iSeconds) {
        m_market.vSetTimeOfDay(iSeconds);
        std::vector<T_Packet> v;
        m_market.vSessionChange(iSeconds, v);
        ASSERT_FALSE(v.empty());
        ASSERT_EQ(v[0].size(), 8u);
        EXPECT_EQ(v[0][0], 'Z');
        EXPECT_EQ(v[0][1], C_MarketData::byMarketStatus(iSeconds));
        for (const T_Packet& p : v) vPlay(p);
    };
    auto vRoutines = [&] {
        m_pListed->vRoutine();
        m_pOtc->vRoutine();
    };
    const size_t uStocks = m_market.vStocks().size();

    vSession(8 * 3600 + 30 * 60);
    for (size_t i = 0; i < 4 * uStocks; ++i) vPlay(m_market.oNextTrial());
    vRoutines();
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        SCOPED_TRACE(t.sCode);
        ASSERT_GT(t.iTrialPrice, 0);
        EXPECT_GE(t.iTrialPrice, t.iDown);
        EXPECT_LE(t.iTrialPrice, t.iUp);
        N_ApKernel::C_CurStatus& r = rRow(t);
        EXPECT_EQ(r.iGetInt32ByName("成交價"), t.iTrialPrice);
        EXPECT_EQ(r.iGetInt32ByName("現成交量"), t.iTrialVolume);
        EXPECT_EQ(r.iGetInt32ByName("試撮合狀態"), 1);
    }
    const std::vector<T_Packet> vLate = m_market.vSnapshot();
    EXPECT_NE(std::find(vLate.begin(), vLate.end(), C_MarketData::oMarketTrialState(1)), vLate.end());
    for (const C_MarketData::T_Stock& t : m_market.vStocks())
        EXPECT_NE(std::find(vLate.begin(), vLate.end(),
                            C_MarketData::oStockTrial(t.bOtc, t.wCode, t.iTrialVolume, t.iTrialPrice)),
                  vLate.end())
            << t.sCode;

    vSession(9 * 3600);
    vRoutines();
    T_Packet v;
    for (int i = 0; i < 300 || !bRoundEnd(v); ++i) vPlay(v = m_market.oNext());
    vRoutines();
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        SCOPED_TRACE(t.sCode);
        N_ApKernel::C_CurStatus& r = rRow(t);
        EXPECT_EQ(r.iGetInt32ByName("試撮合狀態"), 0);
        EXPECT_EQ(r.iGetInt32ByName("成交價"), t.iLast);
    }

    vSession(14 * 3600);
    for (size_t i = 0; i < 3 * uStocks; ++i) vPlay(m_market.oNextFixedPrice());
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        SCOPED_TRACE(t.sCode);
        ASSERT_GT(t.iFixedVolume, 0);
        EXPECT_EQ(rRow(t).iGetInt32ByName("定盤量"), t.iFixedVolume);
        EXPECT_EQ(rRow(t).iGetInt32ByName("成交價"), t.iLast) << "fixed-price trades leave the close";
    }
}

// The market status the date packets carry through the day.
TEST(TestServerSessions, MarketStatusByTimeOfDay) {
    const struct {
        const char* psz;
        uint8_t byStatus;
    } kCases[] = {{"08:29", 0xFF}, {"08:30", 0xCC}, {"08:59", 0xCC}, {"09:00", 0xBB}, {"13:25", 0xBB},
                  {"13:29", 0xBB}, {"13:30", 0xFF}, {"14:00", 0xCC}, {"14:29", 0xCC}, {"14:30", 0xFF}};
    for (const auto& c : kCases)
        EXPECT_EQ(C_MarketData::byMarketStatus(N_QuoteServer::C_MarketClock::iParseTime(c.psz)), c.byStatus) << c.psz;
}

}  // namespace

// After the first rounds the first four listed stocks are put in trading
// states: a halt and a note as dynamic records keyed by their codes, a
// trend and an after-hours match in their status packets; later the halt
// is lifted. A late login's snapshot carries the states of its time, and
// the attention hint of the second, which the live stream never sends.
TEST_F(TestServerStocks, TradingStatesOfTheFirstListedStocks) {
    std::vector<const C_MarketData::T_Stock*> v;
    for (const C_MarketData::T_Stock& t : m_market.vStocks())
        if (!t.bOtc && t.byType == 0 && v.size() < 4) v.push_back(&t);
    ASSERT_EQ(4u, v.size());
    auto bRecordOf = [](const T_Packet& p, const std::string& sCode) {
        return p.size() > 4 + sCode.size() && p[0] == '!' && p[2] == 0x03 && p[3] == 0x00 &&
               std::string(p.begin() + 4, p.begin() + 4 + static_cast<long>(sCode.size())) == sCode &&
               p[4 + sCode.size()] == 0;
    };
    int iHalts = 0, iNotes = 0, iHints = 0;
    for (int i = 0; i < 30000; ++i) {
        const T_Packet p = m_market.oNext();
        ASSERT_TRUE(bPlay(p));
        if (bRecordOf(p, v[0]->sCode)) ++iHalts;
        if (bRecordOf(p, v[3]->sCode)) ++iNotes;
        if (p.size() > 5 && p[0] == 'P' && p[5] == 'H') ++iHints;
    }
    EXPECT_EQ(0, iHints) << "the attention hint goes in snapshots only";
    EXPECT_EQ(2, iHalts) << "the halt, then its end";
    EXPECT_EQ(1, iNotes);
    EXPECT_EQ(1, rRow(*v[1]).iGetInt32ByName("趨漲跌狀態"));
    EXPECT_EQ("趨漲", rRow(*v[1]).sGetTextByIndex(rRow(*v[1]).iGetIndexByName("趨漲跌狀態"), ""));
    EXPECT_EQ(1, rRow(*v[2]).iGetInt32ByName("延後收盤狀態"));
    EXPECT_EQ(0, rRow(*v[0]).iGetInt32ByName("延後收盤狀態"));
    int iSnapshotHalts = 0, iSnapshotHints = 0;
    for (const T_Packet& p : m_market.vSnapshot()) {
        if (bRecordOf(p, v[0]->sCode)) ++iSnapshotHalts;
        if (p.size() > 5 && p[0] == 'P' && p[5] == 'H') ++iSnapshotHints;
        ASSERT_TRUE(bPlay(p));
    }
    EXPECT_EQ(1, iSnapshotHalts);
    EXPECT_EQ(1, iSnapshotHints);
    EXPECT_EQ(1, rRow(*v[1]).iGetInt32ByName("異常狀態"));
    EXPECT_EQ(0, rRow(*v[3]).iGetInt32ByName("異常狀態"));
}
