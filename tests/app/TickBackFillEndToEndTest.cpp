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
#include "markets/futures/OptionKernel.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/RouteIndexTickData.h"
#include "markets/index/IDXKernel.h"
#include "markets/index/IDXKernelEntity.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/OCSKernel.h"
#include "markets/stock/OCSKernelEntity.h"
#include "markets/stock/StockDerivedThreads.h"
#include "markets/stock/StockKernelAEntity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/FuturesTickHistory.h"
#include "quoteserver/OptionMarket.h"
#include "quoteserver/SpreadMarket.h"
#include "quoteserver/QuoteServer.h"
#include "screens/tick/TickCalculate.h"
#include "tickfile/KernelTickManager.h"
#include "ListedKernelLoopback.h"
#include "support/GuiTestScreen.h"
#include "support/TempFolder.h"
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
constexpr int kTickBackFillEndToEndPackets = 4800;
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
        // A contract of the exchange, not a commodity row (month code 0).
        if (bIsFuturesTrade(m.oNext(), dwKey, dwNumber) && (dwKey >> 24) == 0x94 && (dwKey & 0xFF) != 0)
            ++mapTrades[dwKey];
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

// A kernel whose day file of an earlier run is damaged: made in write mode,
// fed its channel's packets of the server's stream, the first trades of its
// watched commodity lost (the earlier run had them, in the damaged file),
// and read as a tick screen reads it. Each kind is one case of the table
// below: where its file lies, what it watches and how it is asked again.
// Ticks compare as two values per tick number (what they are is the
// kind's), present ticks only.
using T_DayTicks = std::map<uint32_t, std::array<int32_t, 2>>;

class C_DamagedDayKernel {
public:
    virtual ~C_DamagedDayKernel() = default;
    // The day file's word under TICK\MMDD.
    virtual const char* pszDayFile() const = 0;
    // The server's packets the case needs.
    virtual int iPackets() const = 0;
    // Before the session, in the test's data root: the kernel (unless it
    // starts late, on the manager's thread) and its channel.
    virtual bool bSetUp(N_TestListedLoopback::C_TestKernelManager& rManager) = 0;
    // The kernel manager's pass: its packets and routine. iListedTrades:
    // the listed stock's trades the session has brought so far.
    virtual void vStep(N_TestListedLoopback::C_TestKernelManager& rManager, int iListedTrades) = 0;
    virtual bool bUp() const { return true; }
    // The kernel the program's link names for a role (null: none).
    virtual N_ApKernel::C_Kernel* pForRole(N_ApKernel::E_KernelRole) const { return nullptr; }
    // The kernel's channel has brought the watched commodity's uPlayed trades.
    virtual bool bTookAll(size_t uPlayed) const { return m_iSeen.load() >= static_cast<int>(uPlayed); }
    // The watched commodity's first trades lost on the way.
    static constexpr int kLost = 3;
    // The server's ticks of the watched commodity, once it has played them all.
    virtual T_DayTicks mapPlayed(const C_QuoteServer& rServer) const = 0;
    // The kernel's, through the tick handle of the watched commodity.
    T_DayTicks mapHeld() const {
        N_ApKernel::C_Tick h = N_ApKernel::oGetTickByKey(m_tKey, m_pszTickKind);
        T_DayTicks m;
        h.vLock();
        for (int i = 0; i < h.iGetCount(); ++i) {
            const N_ApKernel::C_TickRow r = h.oGetRow(i);
            const int32_t a = r.iGetInt32ByName(m_aszFields[0]), b = r.iGetInt32ByName(m_aszFields[1]);
            if (a != m_iEmpty) m[uint32_t(i)] = {a, b};
        }
        h.vUnlock();
        return m;
    }
    // The log line of the one request of the commodity's newest tick.
    virtual std::string sAskedDay() const = 0;

protected:
    // A packet of the kernel's channel: the first trades of the watched
    // commodity are dropped.
    bool bTake(const std::vector<uint8_t>& v) {
        if (!bWatchedTrade(v)) return true;
        return m_iSeen++ >= kLost;
    }
    virtual bool bWatchedTrade(const std::vector<uint8_t>&) const { return false; }
    T_StockInfoKeys m_tKey;
    const char* m_pszTickKind = nullptr;
    const char* m_aszFields[2] = {"成交價", "成交量"};
    int32_t m_iEmpty = 0;  // the first field of a tick not held
    std::atomic<int> m_iSeen{0};
};

class TickBackFillEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        N_Platform::vSetClock(&m_clock);
        m_root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_backfill"));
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

        if (m_pDay) ASSERT_TRUE(m_pDay->bSetUp(m_manager));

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
        m_pDay.reset();
        m_pIndex.reset();
        m_pContractTicks.reset();
        m_pStore.reset();
        m_pListed.reset();
        // The tests after it in this program start without a name table.
        vFreeNameTables();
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
            if (m_pDay) m_pDay->vStep(m_manager, m_iTradesSeen.load());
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
    bool bDrive(F fnDone, int iMaxSteps = 30000) {
        return N_TestListedLoopback::bDriveClock(m_clock, fnDone, iMaxSteps);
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
    // The kernel of a damaged-day case, beside the listed one.
    std::unique_ptr<C_DamagedDayKernel> m_pDay;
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
// A day tick file a crash cut short: its header, then text where entries
// should be (the literal's own length: it holds zero bytes).
constexpr char kCutShortDayFile[] = "\x02\x00\x16\x00 cut short by a crash";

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
    const std::string sDamaged(kCutShortDayFile, sizeof kCutShortDayFile - 1);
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
    const std::string sDamaged(kCutShortDayFile, sizeof kCutShortDayFile - 1);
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
    char szNewest[96];
    std::snprintf(szNewest, sizeof szNewest, "<- request 7C 30 %02X %02X %02X %02X 00 00 00 00 00 FF FF FF FF FF FF FF FF",
                  tOld.abyKey[0], tOld.abyKey[1], tOld.abyKey[2], tOld.abyKey[3]);
    int iAsked = 0;
    for (const std::string& s : m_pServer->vLog()) iAsked += s.find(szNewest) != std::string::npos;
    EXPECT_EQ(iAsked, 1) << "asked once";
    vSetKernelRecordLink(nullptr);
}


// The market as the server plays it to a login on the damaged day: the
// trade date (its series and contracts), the snapshot, the futures'
// sessions, the options and the trial opening, then the stream.
void vDamagedDayMarket(C_MarketData& m) {
    m.vSetTradeDate(2026, 12, 16);
    (void)m.vSnapshot();
    (void)m.vSessionRows();
    (void)m.vOptionSnapshot();
    m.vTrialOpening();
}

// The server's market on the cases' day, its wall clock's (the weekly
// options' products follow the date).
std::unique_ptr<C_MarketData> pDamagedDayMarket() {
    return std::make_unique<C_MarketData>(kTickBackFillEndToEndSeed, N_QuoteServer::E_Universe::kSmall, 5000, 12, 2026, 16);
}

template <class F>
void vEachPlayed(int n, F fn) {
    const std::unique_ptr<C_MarketData> p = pDamagedDayMarket();
    C_MarketData& m = *p;
    vDamagedDayMarket(m);
    for (int i = 0; i < n; ++i) fn(m.oNext());
}

std::string sHexText(const uint8_t* p, size_t n) {
    std::string s;
    char sz[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(sz, sizeof sz, i ? " %02X" : "%02X", p[i]);
        s += sz;
    }
    return s;
}

// The trades of options and spreads ('|' 2319 with a price): the key's nine
// bytes (product or contract, strike, call or put) at 3 to 11.
bool bKeyTrade(const std::vector<uint8_t>& v) {
    int32_t iPrice = 0, iVolume = 0;
    if (v.size() < 20 || v[0] != '|' || (v[1] | (v[2] << 8)) != 2319) return false;
    std::memcpy(&iPrice, v.data() + 12, 4);
    std::memcpy(&iVolume, v.data() + 16, 4);
    return iPrice != 0 && iVolume != 0;
}

// A kernel fed from one channel of the session's packets, made before the
// session; it watches the commodity of its kind that trades most.
class C_ChannelDayKernel : public C_DamagedDayKernel {
public:
    bool bSetUp(N_TestListedLoopback::C_TestKernelManager& rManager) override {
        if (!bMake()) return false;
        rManager.vAdd(pKernel());
        return m_channel.iOpenListener(C_PacketChannels::kNames[m_eChannel]) >= 0;
    }
    void vStep(N_TestListedLoopback::C_TestKernelManager&, int) override {
        while (m_channel.bHasMessage()) {
            const uint8_t* p = m_channel.pFrontData();
            const std::vector<uint8_t> v(p, p + m_channel.iFrontSize());
            m_channel.vPopFront();
            if (bTake(v)) pKernel()->vProcessPacket(v.data(), static_cast<int>(v.size()));
        }
        vRoutine();
    }

protected:
    virtual bool bMake() = 0;
    virtual N_ApKernel::C_Kernel* pKernel() const = 0;
    virtual void vRoutine() {}
    // Of the packets played, the commodity of fnKey's key traded most.
    template <class F>
    void vWatchBusiest(F fnKey) {
        std::map<std::vector<uint8_t>, int> mapTrades;
        vEachPlayed(iPackets(), [&](const std::vector<uint8_t>& v) {
            std::vector<uint8_t> k;
            if (fnKey(v, k)) ++mapTrades[k];
        });
        for (const auto& [k, n] : mapTrades)
            if (n > m_iTrades) {
                m_iTrades = n;
                m_vWatched = k;
            }
    }
    // The first commodity to trade iTrades times within iMax packets, and
    // the packets until that trade.
    template <class F>
    int iWatchFirstTo(int iTrades, int iMax, F fnKey) {
        std::map<std::vector<uint8_t>, int> mapTrades;
        const std::unique_ptr<C_MarketData> p = pDamagedDayMarket();
        C_MarketData& m = *p;
        vDamagedDayMarket(m);
        for (int i = 0; i < iMax; ++i) {
            std::vector<uint8_t> k;
            if (!fnKey(m.oNext(), k) || ++mapTrades[k] < iTrades) continue;
            m_vWatched = k;
            m_iTrades = iTrades;
            return i + 1;
        }
        return iMax;
    }
    bool bWatchedTrade(const std::vector<uint8_t>& v) const override {
        std::vector<uint8_t> k;
        return bKeyOf(v, k) && k == m_vWatched;
    }
    virtual bool bKeyOf(const std::vector<uint8_t>& v, std::vector<uint8_t>& k) const = 0;
    E_PacketChannel m_eChannel = PC_DEFAULT;
    N_System::N_Channel::C_Channel m_channel;
    std::vector<uint8_t> m_vWatched;
    int m_iTrades = 0;
};

// Options: the series' nine key bytes; asked again as a contract of its
// day, whose newest tick goes out in the short option form ('*' 'T', the
// key's route, product and month bytes, strike, call or put, 16-bit ticks).
class C_OptionDay : public C_ChannelDayKernel {
public:
    C_OptionDay() {
        m_eChannel = PC_OPTION;
        // The options trade seldom among the other markets, each series in
        // its turn: the play ends at the first series' sixth trade.
        m_iPackets = iWatchFirstTo(6, 100000,
                                   [this](const std::vector<uint8_t>& v, std::vector<uint8_t>& k) { return bKeyOf(v, k); });
        std::memcpy(m_tKey.abyKey, m_vWatched.data(), std::min<size_t>(m_vWatched.size(), 9));
    }
    const char* pszDayFile() const override { return "Option"; }
    int iPackets() const override { return m_iPackets; }
    N_ApKernel::C_Kernel* pForRole(N_ApKernel::E_KernelRole e) const override {
        return e == N_ApKernel::KR_OPTIONS ? m_pKernel.get() : nullptr;
    }
    T_DayTicks mapPlayed(const C_QuoteServer& rServer) const override {
        T_DayTicks m;
        for (const N_QuoteServer::C_OptionMarket::T_Series& t : rServer.rMarket().rOptions().vSeries()) {
            T_StockInfoKeys k;
            const uint32_t dw = t.dwProductKey();
            std::memcpy(k.abyKey, &dw, 4);
            std::memcpy(k.abyKey + 4, &t.iStrike, 4);
            k.abyKey[8] = t.byCallPut;
            if (std::memcmp(k.abyKey, m_tKey.abyKey, 9) != 0) continue;
            for (const auto& d : t.vTrades) m[d.dwSequence] = {d.iPrice, d.iVolume};
        }
        return m;
    }
    std::string sAskedDay() const override {
        const uint8_t* k = m_tKey.abyKey;
        const uint8_t ab[] = {'*', 'T', uint8_t(k[3] & 0x7F), k[1], k[0], k[4], k[5], k[6], k[7], k[8], 0xFF, 0xFF, 0xFF, 0xFF};
        return "<- request " + sHexText(ab, sizeof ab);
    }

private:
    bool bMake() override {
        m_pKernel = std::make_unique<N_ApKernel::N_Kernel::C_OptionKernel>(1, NTick::NKernel::TICKMODE_WRITE);
        return m_pKernel->bInitial("CUR_OPT.DAT", ".\\TICK");
    }
    N_ApKernel::C_Kernel* pKernel() const override { return m_pKernel.get(); }
    bool bKeyOf(const std::vector<uint8_t>& v, std::vector<uint8_t>& k) const override {
        int32_t iStrike = 0;
        if (!bKeyTrade(v)) return false;
        std::memcpy(&iStrike, v.data() + 7, 4);
        if (iStrike == 0) return false;
        k.assign(v.begin() + 3, v.begin() + 12);
        return true;
    }
    std::unique_ptr<N_ApKernel::N_Kernel::C_OptionKernel> m_pKernel;
    int m_iPackets = 0;
};

// Spreads: the spread's key (kind byte 0x96); asked again by its key
// ('|' '0', the nine bytes, 32-bit ticks, two zero bytes). A tick not held
// reads its price as the offset below zero.
class C_SpreadDay : public C_ChannelDayKernel {
public:
    C_SpreadDay() {
        m_eChannel = PC_RI;
        m_iEmpty = -N_QuoteServer::kSpreadOffset;
        vWatchBusiest([this](const std::vector<uint8_t>& v, std::vector<uint8_t>& k) { return bKeyOf(v, k); });
        std::memcpy(m_tKey.abyKey, m_vWatched.data(), std::min<size_t>(m_vWatched.size(), 9));
    }
    const char* pszDayFile() const override { return "Spread"; }
    int iPackets() const override { return kTickBackFillFuturesPackets; }
    T_DayTicks mapPlayed(const C_QuoteServer& rServer) const override {
        uint32_t dwKey;
        std::memcpy(&dwKey, m_tKey.abyKey, 4);
        T_DayTicks m;
        for (const auto& t : rServer.rFuturesTicks().vTrades(dwKey))
            m[t.dwSequence] = {t.iPrice - N_QuoteServer::kSpreadOffset, t.iVolume};
        return m;
    }
    std::string sAskedDay() const override {
        uint8_t ab[21] = {'|', '0'};
        std::memcpy(ab + 2, m_tKey.abyKey, 9);
        std::memset(ab + 11, 0xFF, 8);
        return "<- request " + sHexText(ab, sizeof ab);
    }

private:
    bool bMake() override {
        m_pKernel = std::make_unique<N_ApKernel::N_Kernel::C_PriceDifferenceKernel>("讀寫", "讀寫");
        return m_pKernel->bInitial("CUR_PD.DAT", ".\\TICK");
    }
    N_ApKernel::C_Kernel* pKernel() const override { return m_pKernel.get(); }
    // The kernel's routine without its own pump: the ticks to the store and its files.
    void vRoutine() override {
        std::lock_guard<std::recursive_mutex> hold(m_pKernel->rLock());
        m_pKernel->pEntity()->vFlushTicks();
    }
    bool bKeyOf(const std::vector<uint8_t>& v, std::vector<uint8_t>& k) const override {
        int32_t iStrike = 0;
        if (!bKeyTrade(v) || v[6] != 0x96) return false;
        std::memcpy(&iStrike, v.data() + 7, 4);
        if (iStrike != 0) return false;
        k.assign(v.begin() + 3, v.begin() + 12);
        return true;
    }
    std::unique_ptr<N_ApKernel::N_Kernel::C_PriceDifferenceKernel> m_pKernel;
};

// Emerging stocks: the stock's kind-0x70 key; asked again by the range
// views of its tick handle ('p' 'T', the code word, 16-bit ticks).
class C_EmergingDay : public C_ChannelDayKernel {
public:
    C_EmergingDay() {
        m_eChannel = PC_OCS;
        vWatchBusiest([this](const std::vector<uint8_t>& v, std::vector<uint8_t>& k) { return bKeyOf(v, k); });
        if (m_vWatched.size() == 2) vSetCommodityKey(m_tKey, 0x70, uint16_t(m_vWatched[0] | (m_vWatched[1] << 8)));
    }
    const char* pszDayFile() const override { return "OCS"; }
    int iPackets() const override { return kTickBackFillFuturesPackets; }
    T_DayTicks mapPlayed(const C_QuoteServer& rServer) const override {
        T_DayTicks m;
        for (const N_QuoteServer::T_Packet& v : rServer.rTicks().vEmergingTrades(m_tKey.wCode())) {
            int32_t iPrice, iVolume;
            std::memcpy(&iPrice, v.data() + 14, 4);
            std::memcpy(&iVolume, v.data() + 18, 4);
            m[uint32_t(v[4] | (v[5] << 8))] = {iPrice, iVolume};
        }
        return m;
    }
    std::string sAskedDay() const override {
        const uint8_t ab[] = {'p', 'T', m_tKey.abyKey[0], m_tKey.abyKey[1], 0xFF, 0xFF, 0xFF, 0xFF};
        return "<- request " + sHexText(ab, sizeof ab);
    }

private:
    bool bMake() override {
        const std::vector<uint8_t> v = C_MarketData(kTickBackFillEndToEndSeed).vEmergingNames();
        std::ofstream(N_Platform::sNativePath("ONAME2.STK"), std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
        m_pKernel = std::make_unique<N_ApKernel::N_Kernel::C_OCSKernel>();
        return m_pKernel->pGetEntity()->bInitial("讀寫");
    }
    N_ApKernel::C_Kernel* pKernel() const override { return m_pKernel.get(); }
    void vRoutine() override { m_pKernel->pGetEntity()->vRoutine(); }
    bool bKeyOf(const std::vector<uint8_t>& v, std::vector<uint8_t>& k) const override {
        if (v.size() != 24 || v[0] != 'p' || v[1] != 'T') return false;
        k.assign(v.begin() + 2, v.begin() + 4);
        return true;
    }
    std::unique_ptr<N_ApKernel::N_Kernel::C_OCSKernel> m_pKernel;
};

// The index kernel, which takes its records from the session by itself: it
// starts after the weighted index's first ticks (a restart after the
// damage), with the trade date the program keeps in CVS_TI.DAT, and is asked
// again by the range views of the index's tick handle of the kind ('!', the
// kind letter, 1523, the date, 32-bit ticks, the id). Ticks compare as time
// and the kind's first value.
class C_IndexDay : public C_DamagedDayKernel {
public:
    C_IndexDay(const char* pszDayFile, const char* pszTickKind, uint8_t byKind, char cLetter, int iValueId,
               const char* pszValue)
        : m_pszDayFile(pszDayFile), m_byKind(byKind), m_cLetter(cLetter), m_iValueId(iValueId) {
        m_pszTickKind = pszTickKind;
        m_aszFields[0] = "成交時間";
        m_aszFields[1] = pszValue;
        m_iPackets = iPacketsUntilIndexTicks(kIndex, 20);
        m_iStartAfter = iTradesBeforeIndexTick(kIndex, 5);
    }
    const char* pszDayFile() const override { return m_pszDayFile; }
    int iPackets() const override { return m_iPackets; }
    bool bTookAll(size_t) const override { return true; }
    bool bUp() const override { return m_bUp.load(); }
    bool bSetUp(N_TestListedLoopback::C_TestKernelManager&) override { return m_iStartAfter >= 0; }
    void vStep(N_TestListedLoopback::C_TestKernelManager& rManager, int iListedTrades) override {
        if (!m_pKernel && iListedTrades > m_iStartAfter) {
            // Built on the manager's thread, as the kernel manager builds its
            // kernels; the date as the server's date packet names it.
            const N_QuoteServer::T_Packet z = C_MarketData::oDatePacket(2026, 12, 16);
            uint8_t ab[6] = {};
            std::memcpy(ab, z.data() + 4, 4);
            std::ofstream(N_Platform::sNativePath("CVS_TI.DAT"), std::ios::binary)
                .write(reinterpret_cast<const char*>(ab), sizeof ab);
            m_pKernel = std::make_unique<N_ApKernel::N_Kernel::C_IDXKernel>();
            m_pKernel->pGetEntity()->bInitial("讀寫");
            rManager.vAdd(m_pKernel.get());
            m_pKernel->bKeyFromID(m_tKey, kIndex);
            m_bUp = true;
        }
        if (m_pKernel) m_pKernel->vRoutine();
    }
    T_DayTicks mapPlayed(const C_QuoteServer& rServer) const override {
        T_DayTicks m;
        for (const N_QuoteServer::T_Packet& p : rServer.rTicks().vIndexTicks(kIndex, m_byKind)) {
            T_DyPacketRecord r;
            C_DyValueHolder tTime, tValue;
            if (p.size() < 2 || !r.bParse(p.data() + 1, static_cast<int32_t>(p.size() - 1))) return {};
            if (!r.bGetValue(m_byKind == 5 ? 95 : 50, tTime) || !r.bGetValue(m_iValueId, tValue)) return {};
            m[uint32_t(m.size())] = {tTime.iGetInt32(), tValue.iGetInt32()};
        }
        return m;
    }
    std::string sAskedDay() const override {
        const uint8_t ab[] = {'!', uint8_t(m_cLetter), 0xF3, 0x05, 0, 0};
        return "<- request " + sHexText(ab, sizeof ab);
    }
    N_ApKernel::C_Kernel* pForRole(N_ApKernel::E_KernelRole e) const override {
        return e == N_ApKernel::KR_IDX ? m_pKernel.get() : nullptr;
    }

private:
    static constexpr const char* kIndex = "M_010300";
    const char* m_pszDayFile;
    uint8_t m_byKind;
    char m_cLetter;
    int m_iValueId;
    int m_iPackets = 0, m_iStartAfter = -1;
    std::unique_ptr<N_ApKernel::N_Kernel::C_IDXKernel> m_pKernel;
    std::atomic<bool> m_bUp{false};
};

struct T_DamagedDayCase {
    const char* pszName;
    std::function<std::unique_ptr<C_DamagedDayKernel>()> fnMake;
};
void PrintTo(const T_DamagedDayCase& c, std::ostream* p) { *p << c.pszName; }

// The same session with another kernel whose day file of 2026-12-16 an
// earlier run left damaged.
class TickBackFillDamagedDayEndToEnd : public TickBackFillEndToEnd,
                                       public ::testing::WithParamInterface<T_DamagedDayCase> {
protected:
    TickBackFillDamagedDayEndToEnd() {
        m_pDay = GetParam().fnMake();
        m_iPackets = m_pDay->iPackets();
        m_iLoseFrom = m_iLoseTo = 0;
        tm tDay{};
        tDay.tm_year = 2026 - 1900;
        tDay.tm_mon = 11;
        tDay.tm_mday = 16;
        tDay.tm_hour = 10;
        tDay.tm_isdst = -1;
        const time_t tAt = std::mktime(&tDay);
        m_fnWallClock = [tAt] { return tAt; };
    }
};

// The kernel sets its damaged day file aside byte for byte and starts the day
// anew; the first look at the watched commodity, after the server has played
// its day, asks for that day again once in the kernel's own form, until the
// kernel holds every tick the server played.
TEST_P(TickBackFillDamagedDayEndToEnd, TheFirstLookAsksForTheCommoditysDayAgainOnce) {
    C_DamagedDayKernel& d = *m_pDay;
    const std::filesystem::path pDay(N_Platform::sNativePath(std::string(".\\TICK\\1216\\") + d.pszDayFile()));
    std::filesystem::create_directories(pDay.parent_path());
    const std::string sDamaged(kCutShortDayFile, sizeof kCutShortDayFile - 1);
    std::ofstream(pDay, std::ios::binary) << sDamaged;
    C_ProgramKernelLink link([&d](N_ApKernel::E_KernelRole e) { return d.pForRole(e); });
    vSetKernelRecordLink(&link);
    N_ApKernel::vAttachTickBackFill(true);
    struct T_Detach {
        ~T_Detach() {
            N_ApKernel::vAttachTickBackFill(false);
            vSetKernelRecordLink(nullptr);
        }
    } tDetach;

    ASSERT_TRUE(bStartServerAndLogIn());
    ASSERT_TRUE(bDrive([&] { return m_pServer->iFindLog("-> all ") >= 0 && d.bUp() && d.bTookAll(d.mapPlayed(*m_pServer).size()); },
                       90000))
        << m_iPackets << " packets, all sent: " << (m_pServer->iFindLog("-> all ") >= 0);
    const T_DayTicks mapServer = d.mapPlayed(*m_pServer);
    ASSERT_GE(mapServer.size(), size_t(C_DamagedDayKernel::kLost + 2)) << "the watched commodity trades after its lost trades";
    EXPECT_TRUE(bDrive([&] {
        return rTickReqManger().vFirstList().empty() && rTickReqManger().vSecondList().empty() && d.mapHeld() == mapServer;
    })) << d.mapHeld().size() << " ticks held of " << mapServer.size();

    std::ifstream kept(pDay.string() + ".bad", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), sDamaged);
    EXPECT_EQ(m_pServer->iCountLog(d.sAskedDay()), 1) << "asked once: " << d.sAskedDay();
}

template <class T, class... A>
T_DamagedDayCase tDayCase(const char* pszName, A... a) {
    return {pszName, [=] { return std::unique_ptr<C_DamagedDayKernel>(new T(a...)); }};
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TickBackFillDamagedDayEndToEnd,
    ::testing::Values(tDayCase<C_OptionDay>("options"), tDayCase<C_SpreadDay>("spreads"),
                      tDayCase<C_EmergingDay>("emerging"),
                      tDayCase<C_IndexDay>("index_ticks", "IDX", static_cast<const char*>(nullptr), uint8_t(3), 'T', 7,
                                           "成交價"),
                      tDayCase<C_IndexDay>("index_orders", "IDXBuySell", "委買賣", uint8_t(5), 'B', 96,
                                           "整體委託買進筆數")),
    [](const auto& info) { return std::string(info.param.pszName); });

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
