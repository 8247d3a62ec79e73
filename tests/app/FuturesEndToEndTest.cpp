// The futures the test quote server plays reach the futures store through
// the session over loopback and the routing to "RIKernelPacket"; the
// store's contracts read by display name and a quote-value reader of the
// same key through the program's kernel link give the server's values.
#include "app/CommodityServiceWiring.h"
#include "support/DefaultDataRoot.h"
#include "app/ProgramKernelLink.h"

#include "feed/ControlTexts.h"
#include "feed/LtsSessionHolder.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "feed/SessionHooks.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurValueReader.h"
#include "kernel/Data.h"
#include "kernel/TickStructInfo.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/RouteIndexTickData.h"
#include "markets/futures/TFETickData.h"
#include "markets/futures/TFEOrdBuySellTickData.h"
#include "markets/futures/TFEKernel.h"
#include "markets/futures/InterFinanceKernel.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "markets/futures/TWIKernel.h"
#include "formula/data/CommodityService.h"
#include "foundation/Channel.h"
#include "kernel/Commodity.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/QuoteServer.h"
#include "quoteserver/Universe.h"
#include "support/LoopbackTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <atomic>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

using N_ApKernel::N_Kernel::C_RouteIndexKernel;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_ServerOptions;

constexpr uint32_t kSeed = 5;
// Enough for the futures' trial matching to end (kTrialTrades futures trades).
constexpr int kPackets = 1200;

T_StockInfoKeys tKeyOf(const C_MarketData::T_Contract& f) {
    T_StockInfoKeys k;
    const uint32_t dw = f.dwKey();
    std::memcpy(k.abyKey, &dw, 4);
    return k;
}

class FuturesEndToEnd : public N_TestLoopback::C_LoopbackSessionTest {
protected:
    FuturesEndToEnd() : C_LoopbackSessionTest(600000) {}
    void SetUp() override {
        vOpenSession("twquote-futures-e2e");
        N_Feed::rSessionHooks().fnRedirectAllowList = [] { return std::string(); };
        m_pStore = std::make_unique<C_RouteIndexKernel>(1, m_iTickMode);
        ASSERT_TRUE(m_pStore->bInitial("CUR_FU.DAT", ".\\TICK"));
        m_pView = std::make_unique<N_ApKernel::N_Kernel::C_TFEKernel>(m_pStore.get());
        m_pTWI = std::make_unique<N_ApKernel::N_Kernel::C_TWIKernel>(m_pStore.get());
        m_pFinance = std::make_unique<N_ApKernel::N_Kernel::C_InterFinanceKernel>(m_pStore.get());
        m_pSpread = std::make_unique<N_ApKernel::N_Kernel::C_PriceDifferenceKernel>("讀寫", "讀寫");
        ASSERT_TRUE(m_pSpread->bInitial("CUR_PD.DAT", ".\\TICK"));
        m_thread = std::thread([this] { vManager(); });
    }
    void TearDown() override {
        m_bStop = true;
        m_thread.join();
        N_Feed::rSessionHooks().fnReloadOpenCloseTables = nullptr;
        vCloseSession();
        m_pSpread.reset();
        m_pFinance.reset();
        m_pTWI.reset();
        m_pView.reset();
        m_pStore.reset();
        vRestoreDefaultTestDataRoot();
    }
    // The kernel manager's part: events, sends, notices, and the routine of
    // the view "台指", which runs the store's (it drains its own channel).
    void vManager() {
        while (!m_bStop) {
            bPumpTsEvents();
            N_Feed::rTsSessionLink().vSendPending();
            vProcessConnectNotices();
            m_pView->vRoutine();
            m_pTWI->vRoutine();
            m_pFinance->vRoutine();
            m_pSpread->vRoutine();
            N_Platform::vSleep(1);
        }
    }
    // The server started with these options and the session logged in.
    void vLogin(const T_ServerOptions& t) {
        N_QuoteServer::C_QuoteServer& server = rStartServer(t);
        m_sServer = server.rOptions().sAddress;
        ASSERT_NO_FATAL_FAILURE(vConnect());
    }
    int32_t iByName(const C_MarketData::T_Contract& f, const char* pszName) {
        std::unique_ptr<N_ApKernel::T_Data> p(m_pStore->pNewCurStatusData(tKeyOf(f)));
        if (!p) return -1;
        N_ApKernel::C_CurStatusStructInfo* pInfo = m_pStore->pGetCurStatusStructInfo();
        N_ApKernel::C_RecordHold hold(p.get());
        return pInfo->pGetItem(pInfo->iGetIndexByName(pszName))->iGetInt32(p.get());
    }

    // An item of the view's layout for a key.
    int32_t iViewItem(const T_StockInfoKeys& k, const char* pszName) {
        std::unique_ptr<N_ApKernel::T_Data> p(m_pView->pNewCurStatusData(k));
        if (!p) return -1;
        N_ApKernel::C_CurStatusStructInfo* pInfo = m_pView->pGetCurStatusStructInfo();
        N_ApKernel::C_RecordHold hold(p.get());
        return pInfo->pGetItem(pInfo->iGetIndexByName(pszName))->iGetInt32(p.get());
    }
    std::string sViewItem(const T_StockInfoKeys& k, const char* pszName) {
        std::unique_ptr<N_ApKernel::T_Data> p(m_pView->pNewCurStatusData(k));
        if (!p) return "(none)";
        N_ApKernel::C_CurStatusStructInfo* pInfo = m_pView->pGetCurStatusStructInfo();
        N_ApKernel::C_RecordHold hold(p.get());
        return pInfo->pGetItem(pInfo->iGetIndexByName(pszName))->sGetString(p.get(), "");
    }

    // 開收盤時間 of a key through the view: 交易日盤別, 同日範圍, 開盤時間,
    // 收盤時間 per row.
    std::vector<std::array<int32_t, 4>> vViewHours(const T_StockInfoKeys& k) {
        std::unique_ptr<N_ApKernel::T_Data> p(m_pView->pNewCurStatusData(k));
        std::vector<std::array<int32_t, 4>> v;
        if (!p) return v;
        N_ApKernel::C_CurStatusStructInfo* pInfo = m_pView->pGetCurStatusStructInfo();
        N_ApKernel::C_RecordHold hold(p.get());
        C_DataSetTable t;
        pInfo->pGetItemByName("開收盤時間")->vGetTable(p.get(), t);
        for (C_DataSetRow r = t.tBegin(); r.bIsValid(); ++r)
            v.push_back({r.tGetCell("交易日盤別").lGetInt32(), r.tGetCell("同日範圍").lGetInt32(),
                         r.tGetCell("開盤時間").lGetInt32(), r.tGetCell("收盤時間").lGetInt32()});
        return v;
    }

    int m_iTickMode = 2;
    std::unique_ptr<C_RouteIndexKernel> m_pStore;
    std::unique_ptr<N_ApKernel::N_Kernel::C_TFEKernel> m_pView;
    std::unique_ptr<N_ApKernel::N_Kernel::C_TWIKernel> m_pTWI;
    std::unique_ptr<N_ApKernel::N_Kernel::C_InterFinanceKernel> m_pFinance;
    std::unique_ptr<N_ApKernel::N_Kernel::C_PriceDifferenceKernel> m_pSpread;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

TEST_F(FuturesEndToEnd, TheServersContractsReadTheSameThroughTheLayoutAndTheKernelLink) {
    T_ServerOptions t;
    t.sScenario = "tcp-realtime";
    t.dwSeed = kSeed;
    t.iPushIntervalMs = 1;
    t.iPushCount = kPackets;
    ASSERT_NO_FATAL_FAILURE(vLogin(t));

    // What the server plays: the same generator's packets; per key the last
    // trade (2319 with a volume: price from byte 12, total from byte 24).
    C_MarketData m(kSeed);
    m.vTrialOpening();  // as at the login: its clear comes in the stream
    struct T_Trade {
        int32_t iPrice = 0, iTotal = 0;
    };
    std::map<uint32_t, T_Trade> mapLast;
    auto i32 = [](const N_QuoteServer::T_Packet& v, size_t at) {
        int32_t i;
        std::memcpy(&i, v.data() + at, 4);
        return i;
    };
    std::set<uint32_t> setContracts;
    for (const C_MarketData::T_Contract& c : m.vContracts()) setContracts.insert(c.dwKey());
    for (int i = 0; i < kPackets; ++i) {
        const N_QuoteServer::T_Packet v = m.oNext();
        if (v.size() < 28 || v[0] != '|' || (v[1] | v[2] << 8) != 2319 || i32(v, 16) == 0) continue;
        if (v[6] == 150) continue;  // a spread's: "價差" reads it
        // The option series' trades carry their product's key.
        if (!setContracts.count(static_cast<uint32_t>(i32(v, 3)))) continue;
        mapLast[static_cast<uint32_t>(i32(v, 3))] = {i32(v, 12), i32(v, 24)};
    }
    ASSERT_EQ(mapLast.size(), m.vContracts().size());
    ASSERT_TRUE(bDrive(
        [&] {
            for (const C_MarketData::T_Contract& c : m.vContracts())
                if (iByName(c, "總成交量") != mapLast[c.dwKey()].iTotal) return false;
            return true;
        },
        60000));

    C_ProgramKernelLink link([this](N_ApKernel::E_KernelRole e) -> N_ApKernel::C_Kernel* {
        return e == N_ApKernel::KR_FUTURES_STORE ? m_pStore.get() : nullptr;
    });
    for (const C_MarketData::T_Contract& c : m.vContracts()) {
        SCOPED_TRACE(std::to_string(c.byRoute) + "/" + std::to_string(c.byMonth));
        EXPECT_EQ(iByName(c, "參考價"), c.iReference);
        EXPECT_EQ(iByName(c, "漲停價"), c.iReference * 11 / 10);
        EXPECT_EQ(iByName(c, "跌停價"), c.iReference * 9 / 10);
        const T_Trade& t = mapLast[c.dwKey()];
        EXPECT_EQ(iByName(c, "成交價"), t.iPrice);
        EXPECT_EQ(iByName(c, "總成交量"), t.iTotal);
        // Reader fields: 5 limit up, 6 limit down, 7 reference, 9 last price.
        const T_StockInfoKeys k = tKeyOf(c);
        C_CurValueReader r;
        ASSERT_TRUE(r.bBind(&k, &link));
        EXPECT_EQ(r.lGetValue(7), c.iReference);
        EXPECT_EQ(r.lGetValue(5), c.iReference * 11 / 10);
        EXPECT_EQ(r.lGetValue(6), c.iReference * 9 / 10);
        EXPECT_EQ(r.lGetValue(9), t.iPrice);
        EXPECT_FALSE(r.sGetName().empty());
        // The view "台指" reads the TAIEX futures the same, out of trial
        // matching by now.
        if (c.byRoute == 0x94) {
            EXPECT_EQ(iViewItem(k, "成交價"), t.iPrice);
            EXPECT_EQ(iViewItem(k, "總成交量"), t.iTotal);
            EXPECT_EQ(iViewItem(k, "試撮合狀態"), 0);
            // The server's trading periods: the night session (list 2), then
            // the day session (list 1), both of one trading day, in tick
            // times: 15:00 the evening before to 05:00, 08:45 to 13:45. The
            // day's last trade lies in the day session.
            const std::vector<std::array<int32_t, 4>> v = vViewHours(k);
            ASSERT_EQ(v.size(), 2u);
            const int32_t d = v[1][2] - 31500;
            EXPECT_EQ(v, (std::vector<std::array<int32_t, 4>>{{2, 1, d - 86400 + 54000, d + 18000},
                                                              {2, 1, d + 31500, d + 49500}}));
            const int32_t iLast = iViewItem(k, "最後成交時間");
            EXPECT_GE(iLast, d + 31500);
            EXPECT_LE(iLast, d + 49500);
        }
    }
}

// The views and the spread kernel over the same session: "摩根" lists the
// server's MSCI contracts and "國際金融" its international-finance contracts, each read by its
// own names; "價差" lists the near/next spread of the TAIEX future, reads
// it as the server traded it, and files its ticks in the day's tick file.
TEST_F(FuturesEndToEnd, TheViewsAndTheSpreadKernelHoldTheServersMarkets) {
    T_ServerOptions t;
    t.sScenario = "tcp-realtime";
    t.dwSeed = kSeed;
    t.iPushIntervalMs = 1;
    t.iPushCount = kPackets;
    ASSERT_NO_FATAL_FAILURE(vLogin(t));
    // What the server plays, packet by packet: per key the last trade
    // (2319 with a volume: price from byte 12, total from byte 24) and the
    // number of trades.
    C_MarketData m(kSeed);
    m.vTrialOpening();
    struct T_Last {
        int32_t iPrice = 0, iTotal = 0;
        uint32_t dwTrades = 0;
    };
    std::map<uint32_t, T_Last> mapLast;
    auto i32 = [](const N_QuoteServer::T_Packet& v, size_t at) {
        int32_t i;
        std::memcpy(&i, v.data() + at, 4);
        return i;
    };
    for (int i = 0; i < kPackets; ++i) {
        const N_QuoteServer::T_Packet v = m.oNext();
        if (v.size() < 28 || v[0] != '|' || (v[1] | v[2] << 8) != 2319 || i32(v, 16) == 0) continue;
        T_Last& l = mapLast[static_cast<uint32_t>(i32(v, 3))];
        l = {i32(v, 12), i32(v, 24), l.dwTrades + 1};
    }
    // TX near/next, TX near/far, MTX near/next: the first is followed here.
    ASSERT_EQ(m.rSpreads().vSpreads().size(), 3u);
    const N_QuoteServer::T_Spread& tSpread = m.rSpreads().vSpreads().front();
    const uint32_t dwSpread = tSpread.dwKey();
    const T_Last tLastSpread = mapLast[dwSpread];
    ASSERT_GT(tLastSpread.dwTrades, 0u);
    T_StockInfoKeys kSpread;
    std::memcpy(kSpread.abyKey, &dwSpread, 4);
    auto iItem = [](N_ApKernel::C_Kernel& k, const T_StockInfoKeys& tKey, const char* pszName) {
        std::unique_ptr<N_ApKernel::T_Data> p(k.pNewCurStatusData(tKey));
        if (!p || !p->bIsValid()) return -1;
        N_ApKernel::C_RecordHold hold(p.get());
        return k.pGetCurStatusStructInfo()->pGetItemByName(pszName)->iGetInt32(p.get());
    };
    auto sItem = [](N_ApKernel::C_Kernel& k, const T_StockInfoKeys& tKey, const char* pszName) {
        std::unique_ptr<N_ApKernel::T_Data> p(k.pNewCurStatusData(tKey));
        if (!p) return std::string("(none)");
        N_ApKernel::C_RecordHold hold(p.get());
        return k.pGetCurStatusStructInfo()->pGetItemByName(pszName)->sGetString(p.get(), "");
    };
    auto bListed = [](N_ApKernel::C_Kernel& k, const T_StockInfoKeys& tKey) {
        std::vector<T_StockInfoKeys> v;
        k.vGetAllKeys(v, nullptr, nullptr);
        return std::find(v.begin(), v.end(), tKey) != v.end();
    };
    ASSERT_TRUE(bDrive(
        [&] {
            for (const C_MarketData::T_Contract& c : m.vContracts())
                if (iByName(c, "總成交量") != mapLast[c.dwKey()].iTotal) return false;
            return iItem(*m_pSpread, kSpread, "總成交量") == tLastSpread.iTotal;
        },
        60000))
        << iItem(*m_pSpread, kSpread, "總成交量") << " of " << tLastSpread.iTotal;
    // The store's rows reach each view through its filter file, which the
    // server pushed at login (the routine reloads it).
    const auto& vProducts = m.rUniverse().vFuturesProducts();
    int iMsci = 0, iFinance = 0;
    for (size_t u = 0; u < m.vContracts().size(); ++u) {
        const C_MarketData::T_Contract& c = m.vContracts()[u];
        const N_QuoteServer::T_FuturesProduct& p = vProducts[size_t(m.rUniverse().vFutures()[u].iProduct)];
        const T_StockInfoKeys k = tKeyOf(c);
        SCOPED_TRACE(p.sCode + "/" + std::to_string(c.byMonth));
        if (c.byRoute == 0x8A) {
            ++iMsci;
            EXPECT_TRUE(bDrive([&] { return bListed(*m_pTWI, k); }, 30000));
            EXPECT_FALSE(bListed(*m_pFinance, k));
            char sz[16];
            std::snprintf(sz, sizeof sz, "%d-%02d", c.byMonth >> 4, c.byMonth & 0x0F);
            EXPECT_EQ(sItem(*m_pTWI, k, "名稱"), p.sName + sz);
            EXPECT_EQ(iItem(*m_pTWI, k, "成交價"), mapLast[c.dwKey()].iPrice);
        } else if (c.byRoute == 0x89) {
            ++iFinance;
            EXPECT_TRUE(bDrive([&] { return bListed(*m_pFinance, k); }, 30000));
            EXPECT_FALSE(bListed(*m_pTWI, k));
            // A month's contract is named with its year digit and month, the spot rate plainly.
            char sz[16] = "";
            if (c.byMonth) std::snprintf(sz, sizeof sz, "%d-%02d", c.byMonth >> 4, c.byMonth & 0x0F);
            EXPECT_EQ(sItem(*m_pFinance, k, "名稱"), p.sName + sz);
            EXPECT_EQ(sItem(*m_pFinance, k, "輸入碼"), p.sCode);
            EXPECT_EQ(iItem(*m_pFinance, k, "成交價"), mapLast[c.dwKey()].iPrice);
        } else {
            EXPECT_FALSE(bListed(*m_pTWI, k));
            EXPECT_FALSE(bListed(*m_pFinance, k));
        }
    }
    EXPECT_GT(iMsci, 0);
    // The yen spot rate and three products in two months.
    EXPECT_EQ(iFinance, 7);
    // The spreads: the server's three are listed, whatever the order (the
    // commodity row is not), the first as traded.
    std::vector<T_StockInfoKeys> vSpreads;
    m_pSpread->vGetAllKeys(vSpreads, nullptr, nullptr);
    std::vector<uint32_t> vListed, vPlayed;
    for (const T_StockInfoKeys& k : vSpreads) {
        uint32_t dw;
        std::memcpy(&dw, k.abyKey, 4);
        vListed.push_back(dw);
    }
    for (const N_QuoteServer::T_Spread& t : m.rSpreads().vSpreads()) vPlayed.push_back(t.dwKey());
    std::sort(vListed.begin(), vListed.end());
    std::sort(vPlayed.begin(), vPlayed.end());
    EXPECT_EQ(vListed, vPlayed);
    EXPECT_EQ(iItem(*m_pSpread, kSpread, "成交價"), tLastSpread.iPrice - N_QuoteServer::kSpreadOffset);
    // Its ticks in the day's tick file ("價差" files them, not the store).
    NTick::NKernel::T_OldStockInfoKeysWithNameID tTickKey{};
    std::memcpy(tTickKey.abyKey, kSpread.abyKey, 4);
    tTickKey.byMonth = static_cast<uint8_t>(iItem(*m_pSpread, kSpread, "交易日月份"));
    tTickKey.byDay = static_cast<uint8_t>(iItem(*m_pSpread, kSpread, "交易日日期"));
    std::vector<NTick::NKernel::T_ComboTick> v;
    EXPECT_TRUE(bDrive(
        [&] {
            std::lock_guard<std::recursive_mutex> h(m_pSpread->rLock());
            v.clear();
            m_pSpread->pEntity()->pGetTickManager()->rFiles().bReadTicks(tTickKey, v);
            return v.size() == tLastSpread.dwTrades;
        },
        30000))
        << v.size();
    if (!v.empty()) {
        EXPECT_EQ(v.back().lDeal, tLastSpread.iPrice);
    }
}

// The "futures-roll" scenario, with tick files: the near month of 台指 is
// withdrawn on a new trade date; the near pseudo key moves to the next
// contract, the hub hears of it with flag 2, the previous day's contract is
// the withdrawn one, and the new day's trades are in the tick files.
class FuturesRollEndToEnd : public FuturesEndToEnd {
protected:
    FuturesRollEndToEnd() { m_iTickMode = 1; }
};

TEST_F(FuturesRollEndToEnd, TheNearKeyRollsToTheNextContractAndItsTicksAreFiled) {
    N_System::N_Channel::C_Channel hub;
    ASSERT_GE(hub.iOpenListener("TFEKernelToDIRode"), 0);
    T_ServerOptions t;
    t.sScenario = "futures-roll";
    t.dwSeed = kSeed;
    t.iPushIntervalMs = 1;
    t.iPushCount = kPackets;
    t.iRollAfter = 40;
    ASSERT_NO_FATAL_FAILURE(vLogin(t));

    // The same generator, rolled after its 40th packet as the server does.
    C_MarketData m(kSeed);
    m.vTrialOpening();
    for (int i = 0; i < kPackets; ++i) {
        m.oNext();
        if (i + 1 == t.iRollAfter) {
            int y, mo, d;
            m.vRollDay(y, mo, d);
        }
    }
    // 台指 (kind 0x94, code word 0): the withdrawn contract and the one
    // after it in time (month codes: year digit × 16 + month).
    auto iOrder = [](const C_MarketData::T_Contract& c) { return (c.byMonth >> 4) * 16 + (c.byMonth & 15); };
    const C_MarketData::T_Contract *pGone = nullptr, *pNear = nullptr;
    for (const C_MarketData::T_Contract& c : m.vContracts())
        if (c.byRoute == 0x94 && c.wIndex == 0 && c.bWithdrawn) pGone = &c;
    ASSERT_NE(pGone, nullptr);
    for (const C_MarketData::T_Contract& c : m.vContracts()) {
        if (c.byRoute != 0x94 || c.wIndex != 0 || c.bWithdrawn) continue;
        if (!pNear || (iOrder(c) - iOrder(*pGone) + 160) % 160 < (iOrder(*pNear) - iOrder(*pGone) + 160) % 160)
            pNear = &c;
    }
    ASSERT_NE(pNear, nullptr);
    T_StockInfoKeys tNear;
    tNear.abyKey[0] = 0xFF;
    tNear.abyKey[3] = 0x94;
    ASSERT_TRUE(bDrive(
        [&] {
            std::lock_guard<std::recursive_mutex> h(m_pStore->rLock());
            if (iByName(*pNear, "總成交量") != pNear->iVolume) return false;
            m_pStore->pGetEntity()->vRebuildMapping();
            T_StockInfoKeys tToday, tBefore;
            return m_pStore->bMapNearFarKey(tNear, false, tToday) && tToday == tKeyOf(*pNear) &&
                   m_pStore->bMapNearFarKey(tNear, true, tBefore) && tBefore == tKeyOf(*pGone);
        },
        60000));
    bool bFlagTwo = false;
    while (hub.bHasMessage()) {
        int32_t iFlag = -1;
        if (hub.iFrontSize() == 15) std::memcpy(&iFlag, hub.pFrontData(), 4);
        if (iFlag == 2 && std::memcmp(hub.pFrontData() + 4, tNear.abyKey, 11) == 0) bFlagTwo = true;
        hub.vPopFront();
    }
    EXPECT_TRUE(bFlagTwo);
    hub.vClose();
    // The new day's trades of the near contract are in its day file (the
    // writer may still hold the last ones for a moment).
    ASSERT_GT(pNear->dwSequence, 0u);
    const int32_t iMonth = iByName(*pNear, "交易日月份"), iDay = iByName(*pNear, "交易日日期");
    const T_StockInfoKeys k = tKeyOf(*pNear);
    const auto tTickKey = N_ApKernel::N_Kernel::C_RouteIndexKernelEntity::tTickKey(
        k.abyKey, static_cast<uint8_t>(iMonth), static_cast<uint8_t>(iDay));
    std::vector<NTick::NKernel::T_ComboTick> v;
    EXPECT_TRUE(bDrive(
        [&] {
            v.clear();
            m_pStore->pGetTickManager()->rFiles().bReadTicks(tTickKey, v);
            return v.size() == pNear->dwSequence;
        },
        30000))
        << v.size();
    if (!v.empty()) {
        EXPECT_EQ(v.back().lDeal, pNear->iPrice);
    }
    // Through the view (its own entity, drained on its routine): the near
    // pseudo key reads the next contract's last trade, and the input code of
    // the near month finds it.
    EXPECT_TRUE(bDrive([&] { return iViewItem(tNear, "成交價") == pNear->iPrice; }, 30000))
        << iViewItem(tNear, "成交價") << " " << pNear->iPrice;
    EXPECT_EQ(sViewItem(tNear, "名稱").substr(0, 4), sViewItem(tKeyOf(*pNear), "名稱").substr(0, 4));
    EXPECT_EQ(m_pView->GetKeyByText("輸入碼", "7000A"), tNear);
    // The view's tick data of the near pseudo key reads today's contract;
    // with the server's same-day periods "同日TICK" follows the trading day.
    std::unique_ptr<N_ApKernel::T_TickData> p(m_pView->pNewTickData(tNear, nullptr));
    ASSERT_NE(p, nullptr);
    auto* d = dynamic_cast<N_ApKernel::N_Kernel::T_TFETickData*>(p.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->pKind()->rToday(), k);
    d->vSetRange("同日TICK");
    auto* pSame = dynamic_cast<N_ApKernel::N_Kernel::T_TFETickData::C_TickDataD*>(d->pKind());
    ASSERT_NE(pSame, nullptr);
    EXPECT_EQ(pSame->rToday(), k);
    EXPECT_LE(pSame->iWindowStart(), pSame->iWindowEnd());
    // The order counts the server sent with each trade (50001) are the
    // order buy/sell ticks "期貨委買賣量" of the same contract, read back from
    // its order file.
    std::unique_ptr<N_ApKernel::T_TickData> pOrders(m_pView->pNewTickData(tNear, "期貨委買賣量"));
    auto* o = dynamic_cast<N_ApKernel::N_Kernel::T_TFEOrdBuySellTickData*>(pOrders.get());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->rView().rToday(), k);
    int iOrders = 0;
    EXPECT_TRUE(bDrive(
        [&] {
            o->vLock();
            iOrders = 0;
            for (int i = 0; i < o->iGetCount(); ++i) iOrders += o->bHasTickAt(i) ? 1 : 0;
            o->vUnlock();
            return iOrders > 0;
        },
        30000));
    // The newest order tick holds the totals the server sent with the day's
    // last trade (2313, then its 50001 record), each under its own name.
    const N_QuoteServer::T_FuturesOrderTotals tWant =
        N_QuoteServer::tFuturesOrderTotals(pNear->iBuyTrades, pNear->iSellTrades, pNear->iVolume);
    N_ApKernel::C_TickStructInfo& rLayout = *m_pView->pGetTickStructInfo();
    const std::pair<const char*, int32_t> aWant[] = {{"累計委買筆數", tWant.iBuyOrders},
                                                     {"累計委賣筆數", tWant.iSellOrders},
                                                     {"累計委買口數", tWant.iBuyLots},
                                                     {"累計委賣口數", tWant.iSellLots}};
    std::vector<int32_t> vGot;
    EXPECT_TRUE(bDrive(
        [&] {
            o->vLock();
            vGot.clear();
            const int n = o->iGetCount();
            for (const auto& w : aWant)
                vGot.push_back(n > 0 ? rLayout.pGetItem(rLayout.iGetIndexByName(w.first))->iGetInt32(o, n - 1) : -1);
            o->vUnlock();
            for (size_t i = 0; i < vGot.size(); ++i)
                if (vGot[i] != aWant[i].second) return false;
            return true;
        },
        30000));
    for (size_t i = 0; i < vGot.size(); ++i) EXPECT_EQ(vGot[i], aWant[i].second) << aWant[i].first;
}

// "futures-hours-table": no trading periods; the view's hours come from the
// open/close table the server pushed (FUT_OCT2.DAT).
TEST_F(FuturesEndToEnd, WithoutTradingPeriodsTheHoursComeFromTheOpenCloseTable) {
    T_ServerOptions t;
    t.sScenario = "futures-hours-table";
    // The program's hook: the pushed FUT_OCT2.DAT reloads the store's table.
    N_Feed::rSessionHooks().fnReloadOpenCloseTables = [this] { return m_pStore->bCheckOpenCloseTable(); };
    t.dwSeed = kSeed;
    t.iPushIntervalMs = 1;
    t.iPushCount = 100;
    ASSERT_NO_FATAL_FAILURE(vLogin(t));
    C_MarketData m(kSeed);
    const T_StockInfoKeys k = tKeyOf(m.vContracts().front());
    const std::vector<std::array<int32_t, 4>> vWant = {{0, 1, 31500, 49500}, {0, 1, 54000, 104400}};
    EXPECT_TRUE(bDrive([&] { return vViewHours(k) == vWant; }, 60000));
    EXPECT_EQ(vViewHours(k), vWant);
}


// The commodity service of the program over the same pushed table: an
// international-finance commodity the table lists takes its two sessions
// from it, one it does not list the built-in rows.
TEST_F(FuturesEndToEnd, TheCommodityServiceTakesInternationalSessionsFromTheStoresTable) {
    T_ServerOptions t;
    t.sScenario = "futures-hours-table";
    N_Feed::rSessionHooks().fnReloadOpenCloseTables = [this] { return m_pStore->bCheckOpenCloseTable(); };
    t.dwSeed = kSeed;
    t.iPushIntervalMs = 1;
    t.iPushCount = 100;
    ASSERT_NO_FATAL_FAILURE(vLogin(t));
    C_FuturesOpenCloseSource source([this] { return m_pStore.get(); });
    vSetIntlOpenCloseSource(&source);
    N_FormulaData::C_PLOV_STOCK_SERVICE service;
    auto sessions = [&](uint8_t byKind, uint16_t wCode) {
        T_StockInfoKeys k;
        k.abyKey[1] = static_cast<uint8_t>(wCode);
        k.abyKey[2] = static_cast<uint8_t>(wCode >> 8);
        k.abyKey[3] = byKind;
        T_MinutePair a[7];
        const int n = service.iGetTradingSessions(C_Commodity(k), a, 7);
        std::vector<std::pair<int32_t, int32_t>> v;
        for (int i = 0; i < n; ++i) v.emplace_back(a[i].iOpen, a[i].iClose);
        return v;
    };
    const std::vector<std::pair<int32_t, int32_t>> vTable = {{525, 825}, {900, 1740}};
    EXPECT_TRUE(bDrive([&] { return sessions(0x89, 0x000A) == vTable; }, 60000));
    EXPECT_EQ(sessions(0x89, 0x000A), vTable) << "08:45-13:45 and 15:00-05:00 of FUT_OCT2.DAT";
    EXPECT_EQ(sessions(138, 0x0010), (std::vector<std::pair<int32_t, int32_t>>{{540, 810}})) << "the built-in row";
    vSetIntlOpenCloseSource(nullptr);
}

// "drop-and-reconnect", the server pushing nothing after the drop: a store
// made fresh after the drop learns the day so far from the snapshot of the
// login that follows, every contract with its reference, limits and its
// last trade, as the server had played them.
TEST_F(FuturesEndToEnd, AFreshStoreAfterAReconnectHasTheDaySoFarFromTheSnapshot) {
    T_ServerOptions t;
    t.sScenario = "drop-and-reconnect";
    t.dwSeed = kSeed;
    t.iPushIntervalMs = 1;
    t.iPushCount = kPackets;
    t.iDropAfter = kPackets;
    ASSERT_NO_FATAL_FAILURE(vLogin(t));
    N_QuoteServer::C_QuoteServer& server = *m_vServers.back();
    ASSERT_TRUE(bDrive([&] { return server.iFindLog("TCP closed (drop-and-reconnect)") >= 0; }, 60000));
    const int iDrop = server.iFindLog("TCP closed (drop-and-reconnect)");
    C_RouteIndexKernel fresh(1, 2);
    ASSERT_TRUE(fresh.bInitial("CUR_FU2.DAT", ".\\TICK2"));
    vCloseTSConnection();
    ASSERT_NO_FATAL_FAILURE(vConnect());
    ASSERT_TRUE(bDrive([&] { return server.iFindLog("-> snapshot of ", iDrop) >= 0; }, 60000));
    C_MarketData m(kSeed);
    m.vTrialOpening();
    for (int i = 0; i < kPackets; ++i) m.oNext();
    auto iFresh = [&](const C_MarketData::T_Contract& c, const char* pszName) {
        std::unique_ptr<N_ApKernel::T_Data> p(fresh.pNewCurStatusData(tKeyOf(c)));
        if (!p) return -1;
        N_ApKernel::C_RecordHold hold(p.get());
        N_ApKernel::C_CurStatusStructInfo* pInfo = fresh.pGetCurStatusStructInfo();
        return pInfo->pGetItem(pInfo->iGetIndexByName(pszName))->iGetInt32(p.get());
    };
    ASSERT_TRUE(bDrive(
        [&] {
            fresh.vRoutine();
            for (const C_MarketData::T_Contract& c : m.vContracts())
                if (iFresh(c, "總成交量") != c.iVolume) return false;
            return true;
        },
        60000));
    for (const C_MarketData::T_Contract& c : m.vContracts()) {
        SCOPED_TRACE(std::to_string(c.byRoute) + "/" + std::to_string(c.byMonth));
        ASSERT_GT(c.iVolume, 0);
        EXPECT_EQ(iFresh(c, "參考價"), c.iReference);
        EXPECT_EQ(iFresh(c, "漲停價"), c.iReference * 11 / 10);
        EXPECT_EQ(iFresh(c, "成交價"), c.iPrice);
    }
}

}  // namespace
