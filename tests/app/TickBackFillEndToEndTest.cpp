// A late tick screen is back-filled against the test quote server: the
// session runs over loopback, the listed-stock kernel takes the server's
// packets, some live trades of one stock are lost on the way, and the
// back-fill manager asks for them until the kernel's ticks equal the trades
// the server played. Likewise an index kernel that starts late asks for the
// weighted index's day and ends with every index tick the server played.
#include "app/ProgramKernelLink.h"
#include "support/DefaultDataRoot.h"
#include "app/TickBackFillSource.h"

#include "decode/StockNameLookup.h"
#include "feed/ControlTexts.h"
#include "feed/LtsSessionHolder.h"
#include "feed/PacketChannels.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "feed/SessionHooks.h"
#include "foundation/Channel.h"
#include "kernel/ApKernel.h"
#include "kernel/ContractName.h"
#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/Tick.h"
#include "kernel/DyPacketRecord.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/RouteIndexTickData.h"
#include "markets/index/IDXKernel.h"
#include "markets/index/IDXKernelEntity.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockDerivedThreads.h"
#include "markets/stock/StockKernelAEntity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/FuturesTickHistory.h"
#include "quoteserver/QuoteServer.h"
#include "screens/tick/TickCalculate.h"
#include "tickfile/KernelTickManager.h"
#include "ListedKernelLoopback.h"
#include "../gui/GuiTestScreen.h"
#include "gui/GridViewEntity.h"
#include "screening/board/FS2CommodityData.h"
#include "screening/board/FS2DetailTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using N_TestLoopback::C_SteppedClock;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::C_QuoteServer;
using N_QuoteServer::T_ServerOptions;
using N_QuoteServer::T_TradeTick;

constexpr uint32_t kTickBackFillEndToEndSeed = 11;
constexpr int kTickBackFillEndToEndPackets = 3600;
constexpr int kTickBackFillFuturesPackets = 5000;
constexpr uint16_t kCode = 2330;

bool bIsTrade(const std::vector<uint8_t>& v) {
    return v.size() == 10 && (v[0] == 'V' || v[0] == 'v') && (v[1] | (v[2] << 8)) == kCode;
}

// A futures trade ('|' 2319 with a price and a volume): its 4-byte key and
// its tick number (the trade's sequence).
bool bIsFuturesTrade(const std::vector<uint8_t>& v, uint32_t& dwKey, uint32_t& dwNumber) {
    if (v.size() < 42 || v[0] != '|' || (v[1] | (v[2] << 8)) != 2319) return false;
    int32_t iPrice, iVolume, iStrike;
    std::memcpy(&iStrike, v.data() + 7, 4);
    std::memcpy(&iPrice, v.data() + 12, 4);
    std::memcpy(&iVolume, v.data() + 16, 4);
    if (iStrike != 0 || v[11] != 0 || iPrice == 0 || iVolume == 0) return false;
    std::memcpy(&dwKey, v.data() + 3, 4);
    std::memcpy(&dwNumber, v.data() + 36, 4);
    return true;
}

// The TAIEX futures contract traded most among the packets the server
// plays, and its trades.
std::pair<uint32_t, int> tBusiestContract(int n) {
    C_MarketData m(kTickBackFillEndToEndSeed);
    m.vTrialOpening();
    std::map<uint32_t, int> mapTrades;
    for (int i = 0; i < n; ++i) {
        uint32_t dwKey, dwNumber;
        if (bIsFuturesTrade(m.oNext(), dwKey, dwNumber) && (dwKey >> 24) == 0x94) ++mapTrades[dwKey];
    }
    std::pair<uint32_t, int> t{0, 0};
    for (const auto& [dwKey, iTrades] : mapTrades)
        if (iTrades > t.second) t = {dwKey, iTrades};
    return t;
}

// The trades of the watched stock among the packets the server plays.
int iTradesAmong(int n) {
    C_MarketData m(kTickBackFillEndToEndSeed);
    // As a login gets the stream: the futures open in trial matching, which
    // the stream clears after some trades (its state records take places).
    m.vTrialOpening();
    int k = 0;
    for (int i = 0; i < n; ++i) k += bIsTrade(m.oNext());
    return k;
}

// The watched stock's trades played before the n-th index tick of sID:
// once the client has taken one trade more, it has taken that index tick
// too (one stream, one order), whatever the server has played by then.
int iTradesBeforeIndexTick(const char* pszID, int n) {
    C_MarketData m(kTickBackFillEndToEndSeed);
    // As a login gets the stream: the futures open in trial matching, which
    // the stream clears after some trades (its state records take places).
    m.vTrialOpening();
    int k = 0;
    for (int i = 0, iIndex = 0; i < 200000; ++i) {
        const std::vector<uint8_t> v = m.oNext();
        k += bIsTrade(v);
        if (v.size() <= 4 || v[0] != '!' || v[1] != 3 || (v[2] | (v[3] << 8)) != 0x5F3) continue;
        const char* psz = reinterpret_cast<const char*>(v.data() + 4);
        if (std::string(psz, ::strnlen(psz, v.size() - 4)) == pszID && ++iIndex == n) return k;
    }
    return -1;
}

// The packets a play needs until sID has ticked n times and the watched
// stock has traded after that (the day's other markets, the spreads among
// them, decide how many; bounded), never fewer than kTickBackFillEndToEndPackets.
int iPacketsUntilIndexTicks(const char* pszID, int n) {
    C_MarketData m(kTickBackFillEndToEndSeed);
    // As a login gets the stream: the futures open in trial matching, which
    // the stream clears after some trades (its state records take places).
    m.vTrialOpening();
    int iIndex = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::vector<uint8_t> v = m.oNext();
        if (iIndex >= n && bIsTrade(v)) return std::max(kTickBackFillEndToEndPackets, i + 1);
        if (v.size() <= 4 || v[0] != '!' || v[1] != 3 || (v[2] | (v[3] << 8)) != 0x5F3) continue;
        const char* psz = reinterpret_cast<const char*>(v.data() + 4);
        if (std::string(psz, ::strnlen(psz, v.size() - 4)) == pszID) ++iIndex;
    }
    return kTickBackFillEndToEndPackets;
}

T_StockInfoKeys tKey() {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, kCode);
    return k;
}

class TickBackFillEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        N_Platform::vSetClock(&m_clock);
        m_root = std::filesystem::temp_directory_path() / ("twquote-backfill-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
        ASSERT_TRUE(N_TestListedLoopback::bLoadNameTable(m_root, C_MarketData(kTickBackFillEndToEndSeed).vNameTable()));
        m_pListed = std::make_unique<N_ApKernel::N_Kernel::C_KernelStockA>();
        m_pListed->pGetEntity()->vSetDerived(nullptr, &m_threads);
        m_pListed->pGetEntity()->vSetTradingMinutes([] { return 270; });
        ASSERT_TRUE(m_pListed->pGetEntity()->bInitial("讀寫"));
        m_manager.vAdd(m_pListed.get());
        N_ApKernel::vSetLookupManager(&m_manager);

        if (m_dwContract) {
            // The futures store in memory, as the program's manager builds it.
            m_pStore = std::make_unique<N_ApKernel::N_Kernel::C_RouteIndexKernel>(1, m_iFuturesTickMode);
            ASSERT_TRUE(m_pStore->bInitial("CUR_FU.DAT", ".\\TICK"));
        }

        N_TestListedLoopback::vOpenLoopbackSession(&m_sServer);
        rTickReqManger().vClear();
        rTickReqManger().vSetSource(&m_source);
        m_thread = std::thread([this] { vManager(); });
    }
    void TearDown() override {
        m_bStop = true;
        m_thread.join();
        rTickReqManger().vClear();
        rTickReqManger().vSetSource(nullptr);
        vSetKernelRecordLink(nullptr);
        N_Feed::rServerEventLinks().pSession = nullptr;
        C_LtsSessionHolder::vDestroy();
        vCloseConnectNotices();
        if (m_pServer) m_pServer->vStop();
        N_Feed::rSessionHooks() = N_Feed::T_SessionHooks{};
        N_ApKernel::vSetLookupManager(nullptr);
        m_pIndex.reset();
        m_pContractTicks.reset();
        m_pStore.reset();
        m_pListed.reset();
        N_Platform::vSetClock(nullptr);
        vRestoreDefaultTestDataRoot();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    // The kernel manager's part and the application routine's tick step:
    // events, sends, the listed kernel's packets (some trades of the
    // watched stock lost while the test says so), its tick flush, and one
    // back-fill step.
    void vManager() {
        N_System::N_Channel::C_Channel listed, futures;
        listed.iOpenListener(C_PacketChannels::kNames[PC_DEFAULT]);
        if (m_pStore) futures.iOpenListener(C_PacketChannels::kNames[PC_RI]);
        while (!m_bStop) {
            bPumpTsEvents();
            N_Feed::rTsSessionLink().vSendPending();
            vProcessConnectNotices();
            while (listed.bHasMessage()) {
                const uint8_t* p = listed.pFrontData();
                const std::vector<uint8_t> v(p, p + listed.iFrontSize());
                listed.vPopFront();
                if (bIsTrade(v)) {
                    const int i = m_iTradesSeen++;
                    if (i >= m_iLoseFrom && i < m_iLoseTo) continue;
                }
                m_pListed->vProcessPacket(v.data(), static_cast<int>(v.size()));
            }
            m_pListed->pGetEntity()->vRoutine();
            if (m_pStore) vFuturesPackets(futures);
            if (m_bStartIndex && !m_pIndex) {
                // Built on this thread, as the kernel manager builds its
                // kernels: the lookups of the back-fill step run here too.
                m_pIndex = std::make_unique<N_ApKernel::N_Kernel::C_IDXKernel>();
                m_pIndex->pGetEntity()->bInitial("讀寫");
                m_manager.vAdd(m_pIndex.get());
                // A screen opens the weighted index's ticks as the kernel
                // comes up, before its next packet: the kernel's store keeps
                // live ticks only of commodities opened, and a kernel that
                // missed the day's date packet files none (no day folder), so
                // a first look after the play would find nothing of it.
                if (m_pIndex->bKeyFromID(m_tIndexKey, "M_010300")) {
                    N_ApKernel::C_Tick h;
                    h.vAttach(m_pIndex.get(), m_tIndexKey, nullptr);
                    h.vLock();
                    h.vUnlock();
                }
                m_bIndexUp = true;
            }
            if (m_pIndex) m_pIndex->vRoutine();
            rTickReqManger().vProcess();
            N_Platform::vSleep(1);
        }
    }
    // The futures store's packets, as its own channel would bring them, the
    // watched contract's trades numbered m_iFuturesLoseFrom to
    // m_iFuturesLoseTo - 1 lost,
    // and the store's routine.
    void vFuturesPackets(N_System::N_Channel::C_Channel& rChannel) {
        std::lock_guard<std::recursive_mutex> hold(m_pStore->rLock());
        while (rChannel.bHasMessage()) {
            const uint8_t* p = rChannel.pFrontData();
            const std::vector<uint8_t> v(p, p + rChannel.iFrontSize());
            rChannel.vPopFront();
            uint32_t dwKey = 0, dwNumber = 0;
            if (bIsFuturesTrade(v, dwKey, dwNumber) && dwKey == m_dwContract) {
                if (!m_pContractTicks && m_bLookAtFirstTrade) {
                    // A screen shows the contract's ticks from its first
                    // trade on: the store keeps the ticks of open lists.
                    T_StockInfoKeys k;
                    std::memcpy(k.abyKey, &dwKey, 4);
                    m_pContractTicks = std::make_unique<N_ApKernel::N_Kernel::T_RouteIndexTickData>(m_pStore.get(), k);
                    m_pContractTicks->vSetRange("當日TICK");
                    m_pContractTicks->vLock();
                    m_pContractTicks->vUnlock();
                }
                ++m_iContractTradesSeen;
                if (int(dwNumber) >= m_iFuturesLoseFrom && int(dwNumber) < m_iFuturesLoseTo) continue;
            }
            m_pStore->vProcessPacket(v.data(), static_cast<int>(v.size()));
        }
        m_pStore->pGetEntity()->vRoutine();
    }
    template <class F>
    bool bDrive(F fnDone) {
        return N_TestListedLoopback::bDriveClock(m_clock, fnDone);
    }
    bool bStartServer() {
        T_ServerOptions t;
        t.sScenario = "tcp-realtime";
        t.dwSeed = kTickBackFillEndToEndSeed;
        t.iPushIntervalMs = 1;
        t.iPushCount = m_iPackets;
        t.fnWallClock = m_fnWallClock;
        return N_TestListedLoopback::bStartLoopbackServer(m_pServer, t);
    }
    // The test server up and the session logged in to it in real time.
    bool bStartServerAndLogIn() {
        if (!bStartServer()) return false;
        m_sServer = m_pServer->rOptions().sAddress;
        return N_TestListedLoopback::bLogInRealTime(m_clock);
    }
    // The watched stock's ticks as the kernel holds them.
    std::vector<NTick::NKernel::T_ComboTick> vHeld() {
        N_ApKernel::C_Tick h = N_ApKernel::oGetTickByKey(tKey(), nullptr);
        std::vector<NTick::NKernel::T_ComboTick> v;
        h.vLock();
        for (int i = 0; i < h.iGetCount(); ++i) {
            const N_ApKernel::C_TickRow r = h.oGetRow(i);
            v.push_back({r.iGetInt32ByName("時間"), r.iGetInt32ByName("委買價"), r.iGetInt32ByName("委賣價"),
                         r.iGetInt32ByName("成交價"), r.iGetInt32ByName("成交量")});
        }
        h.vUnlock();
        return v;
    }

    C_SteppedClock m_clock{700000};
    std::filesystem::path m_root;
    N_TestListedLoopback::C_NoDerivedThreads m_threads;
    std::unique_ptr<N_ApKernel::N_Kernel::C_KernelStockA> m_pListed;
    N_TestListedLoopback::C_TestKernelManager m_manager;
    C_TickBackFillSource m_source;
    std::unique_ptr<C_QuoteServer> m_pServer;
    std::string m_sServer;
    std::atomic<int> m_iTradesSeen{0};
    int m_iLoseFrom = 4, m_iLoseTo = 12;
    // The server's packets (a test may need a longer play).
    int m_iPackets = kTickBackFillEndToEndPackets;
    // The server's day (none: today).
    std::function<time_t()> m_fnWallClock;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bStartIndex{false}, m_bIndexUp{false};
    std::unique_ptr<N_ApKernel::N_Kernel::C_IDXKernel> m_pIndex;
    T_StockInfoKeys m_tIndexKey;  // the weighted index's, once the kernel is up
    // The futures store, made when a test names the contract it watches.
    uint32_t m_dwContract = 0;
    int32_t m_iFuturesTickMode = NTick::NKernel::TICKMODE_MEMORY;
    // A screen of the contract from its first trade on (else the first look is the test's).
    bool m_bLookAtFirstTrade = true;
    int m_iFuturesLoseFrom = 3, m_iFuturesLoseTo = 6;
    std::unique_ptr<N_ApKernel::N_Kernel::C_RouteIndexKernel> m_pStore;
    std::unique_ptr<N_ApKernel::N_Kernel::T_RouteIndexTickData> m_pContractTicks;
    std::atomic<int> m_iContractTradesSeen{0};
    std::thread m_thread;
};

// The same session with the futures store beside the listed kernel; the
// trades lost are those of the busiest TAIEX futures contract.
class TickBackFillFuturesEndToEnd : public TickBackFillEndToEnd {
protected:
    TickBackFillFuturesEndToEnd() {
        // Enough of the stream for the busiest contract to trade well past its
        // lost run (the futures' share of the stream moves with the other markets).
        m_iPackets = kTickBackFillFuturesPackets;
        const std::pair<uint32_t, int> t = tBusiestContract(m_iPackets);
        m_dwContract = t.first;
        m_iContractTrades = t.second;
    }
    T_StockInfoKeys tContract() const {
        T_StockInfoKeys k;
        std::memcpy(k.abyKey, &m_dwContract, 4);
        return k;
    }
    // {time, price, volume} by tick number, as the link's tick selection holds them.
    std::map<uint32_t, std::array<int32_t, 3>> mapHeld(I_KernelRecordLink* pLink) const {
        const T_StockInfoKeys k = tContract();
        std::map<uint32_t, std::array<int32_t, 3>> m;
        C_ContractName r;
        if (!r.bFind(&k, pLink)) return m;
        r.vLoadTicks(0, 0, 0);
        for (int i = 0; i < r.iTickCount(); ++i) {
            int32_t a[5];
            if (const uint8_t* p = r.pTickAt(i)) std::memcpy(a, p, sizeof a);
            else continue;
            if (a[3] != 0) m[uint32_t(i)] = {a[0], a[3], a[4]};
        }
        r.vClearTicks();
        return m;
    }
    // The server's trades of the watched contract, by tick number.
    std::map<uint32_t, std::array<int32_t, 3>> mapServerTrades() const {
        std::map<uint32_t, std::array<int32_t, 3>> m;
        for (const auto& t : m_pServer->rFuturesTicks().vTrades(m_dwContract)) m[t.dwSequence] = {t.iTime, t.iPrice, t.iVolume};
        return m;
    }
    int m_iContractTrades = 0;
};

// The same with the futures store writing its day files.
class TickBackFillFuturesFileEndToEnd : public TickBackFillFuturesEndToEnd {
protected:
    // The day file holds every tick: no screen needs to be open for the store to keep them.
    TickBackFillFuturesFileEndToEnd() {
        m_iFuturesTickMode = NTick::NKernel::TICKMODE_WRITE;
        m_bLookAtFirstTrade = false;
    }
};

// {time, value} of index ticks: the server's played records, the kernel's rows.
using T_IndexTicks = std::vector<std::pair<int32_t, int32_t>>;

T_IndexTicks vPlayedIndexTicks(const C_QuoteServer& rServer, const std::string& sID) {
    T_IndexTicks v;
    for (const N_QuoteServer::T_Packet& p : rServer.rTicks().vIndexTicks(sID, 3)) {
        T_DyPacketRecord r;
        C_DyValueHolder tTime, tValue;
        if (p.size() < 2 || !r.bParse(p.data() + 1, static_cast<int32_t>(p.size() - 1)) || !r.bGetValue(50, tTime) ||
            !r.bGetValue(7, tValue))
            return {};
        v.emplace_back(tTime.iGetInt32(), tValue.iGetInt32());
    }
    return v;
}

T_IndexTicks vHeldIndexTicks(const T_StockInfoKeys& k) {
    N_ApKernel::C_Tick h = N_ApKernel::oGetTickByKey(k, nullptr);
    T_IndexTicks v;
    h.vLock();
    for (int i = 0; i < h.iGetCount(); ++i) {
        const N_ApKernel::C_TickRow r = h.oGetRow(i);
        v.emplace_back(r.iGetInt32ByName("成交時間"), r.iGetInt32ByName("成交價"));
    }
    h.vUnlock();
    return v;
}

TEST_F(TickBackFillEndToEnd, LostTradesAreAskedForUntilTheTicksEqualTheServers) {
    const int iTrades = iTradesAmong(kTickBackFillEndToEndPackets);
    ASSERT_GT(iTrades, m_iLoseTo + 4) << "the played stream holds trades after the lost ones";
    ASSERT_TRUE(bStartServerAndLogIn());
    ASSERT_TRUE(bDrive([&] { return m_iTradesSeen.load() >= iTrades; })) << m_iTradesSeen.load();
    const std::vector<T_TradeTick> vServer = m_pServer->rTicks().vTrades(false, kCode);
    ASSERT_EQ(static_cast<int>(vServer.size()), iTrades);

    // The lost trades are holes (or cut off by the later live ones).
    auto bEqualsServer = [&](const std::vector<NTick::NKernel::T_ComboTick>& vHeld) {
        for (const T_TradeTick& t : vServer) {
            if (t.dwNumber >= vHeld.size()) return false;
            const NTick::NKernel::T_ComboTick& k = vHeld[t.dwNumber];
            if (k.lTime != t.wTime || k.lBid != t.iBid || k.lAsk != t.iAsk || k.lDeal != t.iLast ||
                k.lVolume != t.iVolume)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(bDrive([&] { return vHeld().size() > vServer.back().dwNumber / 2; }));
    EXPECT_FALSE(bEqualsServer(vHeld()));

    // The screen asks for the stock's missed ticks.
    const int iRequests = m_pServer->iCountLog("-> tick answer");
    rTickReqManger().vReqTickBackFillByKey(tKey().abyKey, false);
    ASSERT_TRUE(bDrive([&] { return rTickReqManger().vFirstList().empty() && bEqualsServer(vHeld()); }));
    // The newest tick first, then everything from the first hole.
    EXPECT_EQ(m_pServer->iCountLog("-> tick answer") - iRequests, 2);
    const std::vector<std::string> vLog = m_pServer->vLog();
    int iAsked = 0;
    for (const std::string& s : vLog)
        if (s.find("<- request 54 1A 09 FF FF FF FF") != std::string::npos) ++iAsked;  // 'T' 2330 (-1,-1)
    EXPECT_EQ(iAsked, 1);
    // (4, -1): the first lost trade is tick 4, the day's first trade tick 0.
    EXPECT_GE(m_pServer->iFindLog("<- request 54 1A 09 04 00 FF FF"), 0);
    EXPECT_LT(m_pServer->iFindLog("<- request 54 1A 09 00 00 FF FF"), 0);
}

// The listed stocks' day file of an earlier run was damaged: the kernel sets
// it aside (byte for byte) and starts the day anew, so the trades of that
// run are gone from it. The first look at the stock asks the server for its
// day again, once, without any screen asking, until its ticks are the
// server's; later looks ask for nothing more.
TEST_F(TickBackFillEndToEnd, ADamagedDayFileIsSetAsideAndTheStocksDayAskedForAgain) {
    tm tDay{};
    tDay.tm_year = 2026 - 1900;
    tDay.tm_mon = 11;
    tDay.tm_mday = 16;
    tDay.tm_hour = 10;
    tDay.tm_isdst = -1;
    const time_t tAt = std::mktime(&tDay);
    m_fnWallClock = [tAt] { return tAt; };
    // The trades the earlier run stored (now in the damaged file).
    m_iLoseFrom = 0;
    m_iLoseTo = 12;
    const std::filesystem::path pDay(N_Platform::sNativePath(".\\TICK\\1216\\STK"));
    std::filesystem::create_directories(pDay.parent_path());
    const std::string sDamaged("\x02\x00\x16\x00 cut short by a crash", 27);
    std::ofstream(pDay, std::ios::binary) << sDamaged;

    const int iTrades = iTradesAmong(kTickBackFillEndToEndPackets);
    ASSERT_GT(iTrades, m_iLoseTo + 4);
    ASSERT_TRUE(bStartServerAndLogIn());
    ASSERT_TRUE(bDrive([&] { return m_iTradesSeen.load() >= iTrades; })) << m_iTradesSeen.load();
    const std::vector<T_TradeTick> vServer = m_pServer->rTicks().vTrades(false, kCode);
    ASSERT_EQ(static_cast<int>(vServer.size()), iTrades);
    auto bEqualsServer = [&] {
        const std::vector<NTick::NKernel::T_ComboTick> v = vHeld();
        for (const T_TradeTick& t : vServer)
            if (t.dwNumber >= v.size() || v[t.dwNumber].lTime != t.wTime || v[t.dwNumber].lDeal != t.iLast ||
                v[t.dwNumber].lVolume != t.iVolume)
                return false;
        return true;
    };
    ASSERT_TRUE(bDrive([&] { return rTickReqManger().vFirstList().empty() && bEqualsServer(); }));

    std::ifstream kept(pDay.string() + ".bad", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), sDamaged);
    // Asked once: the newest tick, then everything from tick 0.
    int iAsked = 0;
    for (const std::string& s : m_pServer->vLog())
        if (s.find("<- request 54 1A 09 FF FF FF FF") != std::string::npos) ++iAsked;
    EXPECT_EQ(iAsked, 1);
    EXPECT_GE(m_pServer->iFindLog("<- request 54 1A 09 00 00 FF FF"), 0);
    const int iAnswers = m_pServer->iCountLog("-> tick answer");
    int iSteps = 0;
    bDrive([&] { return bEqualsServer() && ++iSteps > 300; });
    EXPECT_GT(iSteps, 300);
    EXPECT_TRUE(rTickReqManger().vFirstList().empty());
    EXPECT_EQ(m_pServer->iCountLog("-> tick answer"), iAnswers);
}

// The same through the tick handle: its range view becomes a request of
// the manager's second list, whose packets the kernel's tick data builds.
TEST_F(TickBackFillEndToEnd, TickHandleRangeViewIsBackFilledInBatches) {
    const int iTrades = iTradesAmong(kTickBackFillEndToEndPackets);
    ASSERT_TRUE(bStartServerAndLogIn());
    ASSERT_TRUE(bDrive([&] { return m_iTradesSeen.load() >= iTrades; }));
    const std::vector<T_TradeTick> vServer = m_pServer->rTicks().vTrades(false, kCode);
    // No tick is missing, and the lost ones are the server's. (A range view
    // asks only for missing numbers: the live tick after the gap keeps the
    // volume the kernel took from the totals it saw.)
    auto bEqualsServer = [&] {
        const std::vector<NTick::NKernel::T_ComboTick> v = vHeld();
        for (const T_TradeTick& t : vServer) {
            if (t.dwNumber >= v.size() || v[t.dwNumber].lTime != t.wTime || v[t.dwNumber].lDeal != t.iLast) return false;
            const bool bLost = int(t.dwNumber) >= m_iLoseFrom && int(t.dwNumber) < m_iLoseTo;
            if (bLost && (v[t.dwNumber].lVolume != t.iVolume || v[t.dwNumber].lBid != t.iBid)) return false;
        }
        return true;
    };
    ASSERT_TRUE(bDrive([&] { return vHeld().size() > vServer.back().dwNumber / 2; }));
    EXPECT_FALSE(bEqualsServer());

    // The screen opens late: its handle is of the server's trading day.
    N_ApKernel::C_Tick h = N_ApKernel::oGetTickByKey(tKey(), nullptr);
    ASSERT_TRUE(h.bIsUsable());
    N_ApKernel::vAttachTickBackFill(true);
    h.vForEachTickData(C_TickReqManger::kNormalMode);
    ASSERT_EQ(rTickReqManger().vSecondList().size(), 1u);
    ASSERT_TRUE(bDrive([&] { return rTickReqManger().vSecondList().empty() && bEqualsServer(); }));
    N_ApKernel::vAttachTickBackFill(false);
    // Its packets: 00 'T' code and two 16-bit tick numbers: the newest tick,
    // then the lost run 4-11; the day's first trade is tick 0, held already.
    const int iNewest = m_pServer->iFindLog("<- request 00 54 1A 09 FF FF FF FF");
    const int iRun = m_pServer->iFindLog("<- request 00 54 1A 09 04 00 0B 00");
    EXPECT_GE(iNewest, 0);
    EXPECT_GT(iRun, iNewest);
    EXPECT_LT(m_pServer->iFindLog("<- request 00 54 1A 09 00 00 00 00"), 0);
}

// The index kernel starts after the server has played some ticks of the
// weighted index: its tick list begins with holes, and the tick handle's
// range view asks for the day ('!' 'T', market 1523), which the server
// answers with the records it played, until the kernel holds them all.
TEST_F(TickBackFillEndToEnd, LateIndexKernelIsBackFilledWithTheDaysIndexTicks) {
    // Twenty index ticks and a trade after them: the kernel starts after the
    // fifth and takes the later ones live.
    m_iPackets = iPacketsUntilIndexTicks("M_010300", 20);
    const int iTrades = iTradesAmong(m_iPackets);
    const int iBefore = iTradesBeforeIndexTick("M_010300", 5);
    ASSERT_GE(iBefore, 0);
    ASSERT_LT(iBefore, iTrades) << "a trade follows the fifth index tick";
    ASSERT_TRUE(bStartServerAndLogIn());
    // Five index ticks taken by the client, not only played by the server:
    // a loaded client can lag behind the server's stream.
    ASSERT_TRUE(bDrive([&] { return m_iTradesSeen.load() > iBefore; }));
    m_bStartIndex = true;
    ASSERT_TRUE(bDrive([&] { return m_bIndexUp.load(); }));
    const T_StockInfoKeys k = m_tIndexKey;
    ASSERT_NE(k.wCode(), 0) << "the weighted index's key";
    // The live ticks since the start are held, the first ones are not: the
    // server has played its last packet and the kernel holds its last index
    // tick, however long a loaded client takes to get there.
    ASSERT_TRUE(bDrive([&] {
        if (m_pServer->iFindLog("-> all ") < 0) return false;
        const T_IndexTicks v = vHeldIndexTicks(k), vPlayed = vPlayedIndexTicks(*m_pServer, "M_010300");
        return !v.empty() && !vPlayed.empty() && v.back() == vPlayed.back();
    })) << vHeldIndexTicks(k).size() << " index ticks held";
    const T_IndexTicks vServer = vPlayedIndexTicks(*m_pServer, "M_010300");
    ASSERT_GT(vServer.size(), 10u);
    EXPECT_NE(vHeldIndexTicks(k).front(), vServer.front()) << "the ticks before the start are missing";

    N_ApKernel::C_Tick h = N_ApKernel::oGetTickByKey(k, nullptr);
    ASSERT_TRUE(h.bIsUsable());
    const int iAsked = m_pServer->iCountLog("<- request 21 54 F3 05 00 00");
    N_ApKernel::vAttachTickBackFill(true);
    h.vForEachTickData(C_TickReqManger::kNormalMode);
    // The answer fills the holes before the start.
    ASSERT_TRUE(bDrive([&] {
        return rTickReqManger().vSecondList().empty() && vHeldIndexTicks(k) == vPlayedIndexTicks(*m_pServer, "M_010300");
    }));
    N_ApKernel::vAttachTickBackFill(false);
    EXPECT_GT(m_pServer->iCountLog("<- request 21 54 F3 05 00 00"), iAsked);
}

// A tick chart pane of the stock over the listed kernel that the server
// feeds: one point per traded tick, the last one at the server's last price.
TEST_F(TickBackFillEndToEnd, APriceLinePaneHoldsOnePointPerTradedTick) {
    m_iLoseFrom = m_iLoseTo = 0;
    const int iTrades = iTradesAmong(kTickBackFillEndToEndPackets);
    ASSERT_TRUE(bStartServerAndLogIn());
    ASSERT_TRUE(bDrive([&] { return m_iTradesSeen.load() >= iTrades; }));
    const std::vector<T_TradeTick> vServer = m_pServer->rTicks().vTrades(false, kCode);
    ASSERT_FALSE(vServer.empty());

    using namespace N_ChartGUI;
    C_Commodity tStock(tKey());
    T_TickChartData tData;
    T_TickTimeAxis tAxis;
    T_TickPaneOption tOption;
    tAxis.m_pHolder->vSetData(&tData);
    tAxis.rScale().vSetPixelRange(600, 0);
    C_DataControlA tControl(&tData, &tAxis);
    C_TickCalculate_Price tPrice;
    tPrice.vLink(&tData, &tAxis, &tOption);
    tPrice.vBind(&tStock, nullptr);
    ASSERT_TRUE(tPrice.bIsReady());
    tPrice.vLoadSessions();
    tPrice.vRecompute();
    tControl.vReset();
    tPrice.vUpdateYRange();
    auto iPoints = [&] { return tData.pSeries(kszMainSeries) ? tData.pSeries(kszMainSeries)->size() : size_t(0); };
    // A trade lost on the way (a loaded machine) is asked for; the pane takes
    // the row when it arrives.
    rTickReqManger().vReqTickBackFillByKey(tKey().abyKey, false);
    ASSERT_TRUE(bDrive([&] {
        tPrice.bUpdate();
        return iPoints() == vServer.size();
    })) << iPoints() << " of " << vServer.size();
    const T_Series& s = *tData.pSeries(kszMainSeries);
    EXPECT_EQ(s.rbegin()->first, static_cast<int>(vServer.back().dwNumber));
    EXPECT_EQ(s.rbegin()->second.iValue, vServer.back().iLast);
    EXPECT_EQ(s.rbegin()->second.iTime, vServer.back().wTime);
    tControl.vUpdateWindow();
    tPrice.vUpdateYRange();
    EXPECT_GE(tData.pScaleY->m_tRange.iMax, vServer.back().iLast);
}

// A futures contract that lost some trades on the way is back-filled
// through the kernels' record link, which the program installs after the
// back-fill source is made: the manager asks the server for the newest
// tick, then for the lost run alone ('|' '0' with the key, ticks 3 to 5,
// the trading day), never for the whole day, and the store then holds the
// trades the server played.
TEST_F(TickBackFillFuturesEndToEnd, ALostRunOfAContractIsAskedForAloneThroughTheLinkInstalledLater) {
    ASSERT_GT(m_iContractTrades, m_iFuturesLoseTo + 2) << "the played stream holds trades after the lost ones";
    ASSERT_TRUE(bStartServerAndLogIn());
    ASSERT_TRUE(bDrive([&] { return m_iContractTradesSeen.load() >= m_iContractTrades; })) << m_iContractTradesSeen.load();
    const std::vector<N_QuoteServer::C_FuturesTickHistory::T_Trade> vServer =
        m_pServer->rFuturesTicks().vTrades(m_dwContract);
    ASSERT_EQ(static_cast<int>(vServer.size()), m_iContractTrades);

    C_ProgramKernelLink link([this](N_ApKernel::E_KernelRole e) -> N_ApKernel::C_Kernel* {
        return e == N_ApKernel::KR_FUTURES_STORE ? m_pStore.get() : nullptr;
    });
    vSetKernelRecordLink(&link);
    const T_StockInfoKeys k = tContract();
    auto mapHeld = [&] { return this->mapHeld(&link); };
    const std::map<uint32_t, std::array<int32_t, 3>> mapServer = mapServerTrades();
    ASSERT_TRUE(bDrive([&] { return mapHeld().size() + size_t(m_iFuturesLoseTo - m_iFuturesLoseFrom) == mapServer.size(); }))
        << mapHeld().size() << " ticks held of " << mapServer.size();
    ASSERT_NE(mapHeld(), mapServer) << "the lost trades are holes";

    // A tick screen of the contract asks through its resolver.
    C_ContractName r;
    ASSERT_TRUE(r.bFind(&k, pKernelRecordLink()));
    const uint8_t byMonth = static_cast<uint8_t>(r.lGetValue(50)), byDay = static_cast<uint8_t>(r.lGetValue(51));
    ASSERT_NE(byMonth, 0);
    vReqTickBackFill(r, false, false);
    ASSERT_EQ(rTickReqManger().vFirstList().size(), 1u);
    ASSERT_TRUE(bDrive([&] { return rTickReqManger().vFirstList().empty(); }));
    EXPECT_TRUE(bDrive([&] { return mapHeld() == mapServer; })) << mapHeld().size() << " ticks held of " << mapServer.size();

    // '|' '0', the key's nine bytes, from and to, month and day.
    char szKey[64];
    std::snprintf(szKey, sizeof szKey, "<- request 7C 30 %02X %02X %02X %02X 00 00 00 00 00 ", k.abyKey[0], k.abyKey[1],
                  k.abyKey[2], k.abyKey[3]);
    char szDay[16];
    std::snprintf(szDay, sizeof szDay, " %02X %02X", byMonth, byDay);
    const std::string sKey = szKey, sDay = szDay;
    const int iNewest = m_pServer->iFindLog(sKey + "FF FF FF FF FF FF FF FF" + sDay);
    const int iRun = m_pServer->iFindLog(sKey + "03 00 00 00 05 00 00 00" + sDay);
    EXPECT_GE(iNewest, 0);
    EXPECT_GT(iRun, iNewest);
    EXPECT_LT(m_pServer->iFindLog(sKey + "00 00 00 00 FF FF FF FF"), 0) << "the whole day is not asked for";
    int iAsked = 0;
    for (const std::string& s : m_pServer->vLog())
        if (s.find(sKey) != std::string::npos) ++iAsked;
    EXPECT_EQ(iAsked, 2) << "the newest tick, then the lost run";
}

// The futures day file of an earlier run was damaged: the store sets it
// aside and starts the day anew; the first look at the contract asks the
// server for the contract's day again, once, until its ticks are the server's.
TEST_F(TickBackFillFuturesFileEndToEnd, ADamagedDayFileAsksForTheContractsDayAgain) {
    tm tDay{};
    tDay.tm_year = 2026 - 1900;
    tDay.tm_mon = 11;
    tDay.tm_mday = 16;
    tDay.tm_hour = 10;
    tDay.tm_isdst = -1;
    const time_t tAt = std::mktime(&tDay);
    m_fnWallClock = [tAt] { return tAt; };
    // The trades the earlier run stored (now in the damaged file).
    m_iFuturesLoseFrom = 0;
    m_iFuturesLoseTo = 4;
    ASSERT_GT(m_iContractTrades, m_iFuturesLoseTo + 2);
    NTick::NKernel::T_OldStockInfoKeysWithNameID tOld{};
    std::memcpy(tOld.abyKey, &m_dwContract, 4);
    const std::filesystem::path pDay(N_Platform::sNativePath(".\\TICK\\1216\\" + NTick::NKernel::sTickKindWord(tOld)));
    std::filesystem::create_directories(pDay.parent_path());
    const std::string sDamaged("\x02\x00\x16\x00 cut short by a crash", 27);
    std::ofstream(pDay, std::ios::binary) << sDamaged;

    C_ProgramKernelLink link([this](N_ApKernel::E_KernelRole e) -> N_ApKernel::C_Kernel* {
        return e == N_ApKernel::KR_FUTURES_STORE ? m_pStore.get() : nullptr;
    });
    vSetKernelRecordLink(&link);
    ASSERT_TRUE(bStartServerAndLogIn());
    ASSERT_TRUE(bDrive([&] { return m_iContractTradesSeen.load() >= m_iContractTrades; })) << m_iContractTradesSeen.load();
    const std::map<uint32_t, std::array<int32_t, 3>> mapServer = mapServerTrades();
    ASSERT_EQ(static_cast<int>(mapServer.size()), m_iContractTrades);
    EXPECT_TRUE(bDrive([&] { return rTickReqManger().vFirstList().empty() && mapHeld(&link) == mapServer; }))
        << mapHeld(&link).size() << " ticks held of " << mapServer.size();

    std::ifstream kept(pDay.string() + ".bad", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), sDamaged);
    char szNewest[64];
    std::snprintf(szNewest, sizeof szNewest, "<- request 7C 30 %02X %02X %02X %02X 00 00 00 00 00 FF FF FF FF FF FF FF FF",
                  tOld.abyKey[0], tOld.abyKey[1], tOld.abyKey[2], tOld.abyKey[3]);
    int iAsked = 0;
    for (const std::string& s : m_pServer->vLog()) iAsked += s.find(szNewest) != std::string::npos;
    EXPECT_EQ(iAsked, 1) << "asked once";
    vSetKernelRecordLink(nullptr);
}

}  // namespace

// The screened-stock board's tick detail table of 2330 over the listed
// kernel that the server's stream feeds: drawn on its last page, it turns
// to the next page by itself once the ticks arriving fill the page.
TEST_F(TickBackFillEndToEnd, TheBoardsDetailTableFollowsTheTicksAsTheyArrive) {
    m_iLoseFrom = m_iLoseTo = 0;
    rScreenSettings() = T_ScreenSettings{};
    rScreenSettings().vbSplitAllowed = {false};
    T_BackendOptions o;
    o.sMonitors = "1280x1024";
    vSetScreenBackend(std::make_unique<C_HeadlessBackend>(o));
    ASSERT_TRUE(bCreateScreens());
    for (int s : {16, 20, 24, 32, 40}) vSetBitmapFont(s, guitest::pMakeTestFont(s));
    ASSERT_TRUE(bInitScreenFontSizes());
    struct T_DropScreen {
        ~T_DropScreen() {
            vDestroyScreens();
            vSetScreenBackend(nullptr);
            vFreeBitmapFonts();
        }
    } tDrop;
    ASSERT_GT(iTradesAmong(kTickBackFillEndToEndPackets), 15);
    // Bound before the session brings the day's date and first trade, as a
    // trader opens the board on a stock that has not traded yet.
    const C_Commodity oStock(tKey());
    N_FS2MixQuo::C_FS2CommodityData d;
    ASSERT_TRUE(d.bBind(&oStock));
    ASSERT_TRUE(vHeld().empty());
    ASSERT_TRUE(bStartServerAndLogIn());
    N_FS2MixQuo::C_FS2DetailTable t;
    t.vSetCommodityData(&d);
    int h = 60;
    for (; h < 800; ++h) {
        t.vSetRect(0, 0, 400, h);
        t.rGrid().vDraw();
        if (t.rGrid().m_pEntity->iGetAttribute("資料顯示數量") == 5) break;
    }
    ASSERT_LT(h, 800);
    ASSERT_TRUE(bDrive([&] { return t.rRows().iGetRowCount() >= 6; }))
        << t.rRows().iGetRowCount();
    t.vDraw();
    const int iFirstPages = t.iPageCount();
    EXPECT_EQ(t.sPageText(), std::to_string(iFirstPages) + "/" + std::to_string(iFirstPages));
    // On until the ticks reach past the next full page, refreshing as the panel's timer would.
    ASSERT_TRUE(bDrive([&] {
        t.vRefresh();
        return t.iPageCount() > iFirstPages;
    }));
    const int iPages = t.iPageCount();
    EXPECT_EQ(t.sPageText(), std::to_string(iPages) + "/" + std::to_string(iPages));
    EXPECT_EQ(t.iFirstShown(), (iPages - 1) * 5);
}
