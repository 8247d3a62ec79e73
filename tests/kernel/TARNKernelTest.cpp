/*
 * Runs C_TARNKernel over fake kernels, sessions and LAN links to pin down its kernel list, its
 * threads, the market clear, the connection upkeep and its timed memory work. The constructor asks
 * the factory for the kernels, bStart runs the threads, and packets reach the kernels through
 * named channels. Many tests call a single pass themselves, which keeps them on one thread and
 * lets a manual clock decide the time. The server links, the clock and the reconnect flag are
 * global, so the Manager fixture resets them around each test.
 */
#include "feed/PacketChannels.h"
#include "feed/PacketDistributer.h"
#include "feed/ServerEventLinks.h"
#include "foundation/Singleton.h"
#include "foundation/TsEvent.h"
#include "kernel/ClearMessage.h"
#include "kernel/TARNKernel.h"

#include "support/FeedFakes.h"
#include "support/FakeKernels.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace N_ApKernel;
using N_Feed::rServerEventLinks;
using N_System::N_Channel::C_Channel;

// Gives the names in list order, which also decides the thread a kernel runs on.
std::vector<std::string> vNames(const C_ApKernel& r) {
    std::vector<std::string> v;
    for (C_Kernel* p : r.vKernels()) v.push_back(p->rName());
    return v;
}

// Waits for a condition that other threads bring about; the limit only ends
// a failing test.
bool bWaitFor(const std::function<bool()>& fn) {
    // The condition is tested before the first sleep, so one that already holds costs no wait. The
    // unsigned subtraction keeps the 20000 ms limit right when the tick counter wraps.
    for (uint32_t dwStart = N_Platform::dwGetTickCount(); !fn();) {
        if (N_Platform::dwGetTickCount() - dwStart > 20000) return false;
        N_Platform::vSleep(1);
    }
    return true;
}

// Ignores the asked time, so the progress text turns every millisecond or so and the tests need
// not sit through real waits.
void vQuickWait(uint32_t) { N_Platform::vSleep(1); }

// The progress text is shown from another thread while a test reads it, so both sides take the
// lock and the reader gets a copy.
class C_Status : public I_StatusBox {
public:
    void vShow(const char* psz) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_vTexts.emplace_back(psz);
    }
    std::vector<std::string> vTexts() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_vTexts;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_vTexts;
};

// The counter is unguarded: it is compared only in a test that calls the passes itself and starts
// no thread.
class C_Memory : public I_MemoryReport {
public:
    void vReport() override { ++m_iReports; }
    int m_iReports = 0;
};

class Manager : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = rServerEventLinks();
        // Cleared before the distributer is set, so a link that a test does not fill in stays
        // empty.
        rServerEventLinks() = {};
        rServerEventLinks().pDistributer = &m_distributer;
        m_tServices.pStatusBox = &m_status;
        m_tServices.pMemory = &m_memory;
        m_tServices.pfnClearWait = vQuickWait;
    }
    void TearDown() override {
        rServerEventLinks() = m_saved;
        // The manual clocks are locals of the tests, so the global pointer to one must be dropped
        // once the test body has ended.
        N_Platform::vSetClock(nullptr);
        g_bAutoReconnect = false;
    }
    // Sets only which roles are built; channels and start results given to a role earlier stay as
    // they were. An empty list leaves a manager without kernels, for tests of the manager's own
    // work.
    void vOnly(std::initializer_list<E_KernelRole> l) {
        for (int i = 0; i < KR_COUNT; ++i) m_factory.m_mRoles[i].bBuilt = false;
        for (E_KernelRole e : l) m_factory.m_mRoles[e].bBuilt = true;
    }
    C_FakeKernel* pFake(C_TARNKernel& m, E_KernelRole e) { return static_cast<C_FakeKernel*>(m.pKernelOf(e)); }

    N_Feed::T_ServerEventLinks m_saved;
    C_PacketChannels m_channels;
    // Refers to m_channels, which therefore has to be declared before it.
    C_PacketDistributer m_distributer{m_channels};
    C_FakeFactory m_factory;
    C_Status m_status;
    C_Memory m_memory;
    T_KernelServices m_tServices;
};

// mRoles overrides single roles of the factory. In the cases below, its second value says whether
// the kernel is built and its third whether it starts.
struct T_BuildCase {
    const char* pszCase;
    const char* pszMode;
    std::map<int, T_FakeRole> mRoles;
    std::vector<std::string> vList;
    std::vector<std::string> vAsked;  // the link kernels the factory was asked for
};

// The eleven kernels that are asked for in every mode, in creation order.
const std::vector<std::string> kOwn = {"上市", "上櫃", "新大盤類股", "台指", "摩根", "國際指數",
                                       "國際金融", "興櫃", "價差", "國際外匯", "權證"};

std::vector<std::string> vWith(std::vector<std::string> v, std::initializer_list<const char*> l) {
    v.insert(v.end(), l.begin(), l.end());
    return v;
}
std::vector<std::string> vWithout(std::vector<std::string> v, const char* psz) {
    v.erase(std::remove(v.begin(), v.end(), psz), v.end());
    return v;
}

class ManagerBuild : public Manager, public ::testing::WithParamInterface<T_BuildCase> {};

// Separates three outcomes for a role: built and started, built but failing to start, and not
// built. The list is what the passes run over, while the factory's record shows what was asked
// for, including roles that gave no kernel.
TEST_P(ManagerBuild, ListHoldsTheStartedKernelsInCreationOrder) {
    const T_BuildCase& c = GetParam();
    for (const auto& [i, r] : c.mRoles) m_factory.m_mRoles[i] = r;
    C_TARNKernel m(c.pszMode, &m_factory, m_tServices);
    EXPECT_EQ(vNames(m), c.vList);
    // The link kernels are asked for first, so they are whatever stands before the last eleven
    // requests. In the manager's list they come after the own kernels. The size is cast to a
    // signed type because it is subtracted from an iterator.
    std::vector<std::string> vAsked(m_factory.m_vCreated.begin(), m_factory.m_vCreated.end() - long(kOwn.size()));
    EXPECT_EQ(vAsked, c.vAsked);
    EXPECT_EQ(m_factory.m_sMode, c.pszMode);
}

// The link kernels form a chain that stops at the first one that fails to start: without 大盤類股
// started, the other two are not asked for. One that is not built leaves a gap and the chain goes
// on. A failed 大盤類股 still stays in the list, unlike a failed own kernel. 期貨與國際金融 is asked for but
// does not appear in the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManagerBuild,
    ::testing::Values(
        T_BuildCase{"allStart", "讀寫", {}, vWith(kOwn, {"大盤類股", "選擇權"}), {"大盤類股", "期貨與國際金融", "選擇權"}},
        T_BuildCase{"readOnlyToo", "唯讀", {}, vWith(kOwn, {"大盤類股", "選擇權"}), {"大盤類股", "期貨與國際金融", "選擇權"}},
        T_BuildCase{"otherModeNoLink", "其他", {}, kOwn, {}},
        T_BuildCase{"indexFailsToStart",
                    "讀寫",
                    {{KR_IDX, {nullptr, true, false}}},
                    vWith(vWithout(kOwn, "新大盤類股"), {"大盤類股", "選擇權"}),
                    {"大盤類股", "期貨與國際金融", "選擇權"}},
        T_BuildCase{"indexNotBuilt",
                    "讀寫",
                    {{KR_IDX, {nullptr, false, true}}},
                    vWith(vWithout(kOwn, "新大盤類股"), {"大盤類股", "選擇權"}),
                    {"大盤類股", "期貨與國際金融", "選擇權"}},
        T_BuildCase{"sectorKindNotBuiltLeavesItsSlotEmpty",
                    "讀寫",
                    {{KR_SECTOR_KIND, {nullptr, false, true}}},
                    vWith(kOwn, {"選擇權"}),
                    {"大盤類股", "期貨與國際金融", "選擇權"}},
        T_BuildCase{"futuresNotBuiltLeavesItsSlotEmpty",
                    "讀寫",
                    {{KR_FUTURES_STORE, {nullptr, false, true}}},
                    vWith(kOwn, {"大盤類股", "選擇權"}),
                    {"大盤類股", "期貨與國際金融", "選擇權"}},
        T_BuildCase{"sectorKindFailsToStartButRuns",
                    "讀寫",
                    {{KR_SECTOR_KIND, {nullptr, true, false}}},
                    vWith(kOwn, {"大盤類股"}),
                    {"大盤類股"}},
        T_BuildCase{"futuresFailsToStartNoOptions",
                    "讀寫",
                    {{KR_FUTURES_STORE, {nullptr, true, false}}},
                    vWith(kOwn, {"大盤類股"}),
                    {"大盤類股", "期貨與國際金融"}}),
    [](const auto& info) { return std::string(info.param.pszCase); });

TEST_F(Manager, FailedStartKeepsTheKernelButLeavesItOutOfTheList) {
    m_factory.m_mRoles[KR_IDX].bStarts = false;
    C_TARNKernel m("讀寫", &m_factory, m_tServices);
    EXPECT_NE(m.pKernelOf(KR_IDX), nullptr);
    EXPECT_EQ(m.pFindKernel("新大盤類股"), nullptr);
    // 新大盤類股 normally has position 2. With it left out, each later kernel moves up one place, which
    // brings 摩根 to position 3, the last of the first four.
    EXPECT_EQ(vNames(m)[2], "台指");
    EXPECT_EQ(m.pFindKernel("摩根"), m.vKernels()[3]) << "摩根 moves to the first-part thread";
    EXPECT_EQ(m.pKernelOf(KR_FUTURES_STORE)->rName(), "期貨與國際金融");
    EXPECT_EQ(m.pFindKernel("期貨與國際金融"), nullptr) << "the futures store runs inside 台指";
}

// bFirstPartPass runs the first four list positions and bKernelPass the rest. With two kernels the
// second pass has nothing to run; with six, positions 4 and 5 are its share. The split goes by
// position, not by role.
TEST_F(Manager, PassesSplitTheListAtTheFirstPartCount) {
    struct T_Case {
        std::vector<E_KernelRole> vBuilt;
        std::vector<int> vFirstPartRuns;  // routines per list position after one pass of each thread
        std::vector<int> vKernelRuns;
    };
    for (const T_Case& c : {T_Case{{KR_STOCK_A, KR_STOCK_B}, {1, 1}, {0, 0}},
                            T_Case{{KR_STOCK_A, KR_STOCK_B, KR_TFE, KR_TWI, KR_OCS, KR_STOCK_C},
                                   {1, 1, 1, 1, 0, 0},
                                   {0, 0, 0, 0, 1, 1}}}) {
        for (int i = 0; i < KR_COUNT; ++i) m_factory.m_mRoles[i].bBuilt = false;
        for (E_KernelRole e : c.vBuilt) m_factory.m_mRoles[e].bBuilt = true;
        C_TARNKernel m("其他", &m_factory, m_tServices);
        ASSERT_EQ(m.vKernels().size(), c.vBuilt.size());
        // Reads the counters anew at each call, so the same lambda shows the state after the first
        // pass and after both.
        auto runs = [&] {
            std::vector<int> v;
            for (C_Kernel* p : m.vKernels()) v.push_back(static_cast<C_FakeKernel*>(p)->m_iRoutines);
            return v;
        };
        m.bFirstPartPass();
        EXPECT_EQ(runs(), c.vFirstPartRuns);
        m.bKernelPass();
        // The second pass adds to the counts of the first: 1,1,1,1,0,0 and 0,0,0,0,1,1 make one
        // run for each kernel.
        std::vector<int> vBoth = c.vFirstPartRuns;
        for (size_t i = 0; i < vBoth.size(); ++i) vBoth[i] += c.vKernelRuns[i];
        EXPECT_EQ(runs(), vBoth);
    }
}

// A kernel thread goes on at once only for packets of its own part: one
// waiting for the other thread's kernels is no work of its own (it spun
// until the other thread had taken it).
TEST_F(Manager, KernelPassGoesOnOnlyForItsOwnPartsPackets) {
    struct T_Case {
        const char* pszChannel;
        E_KernelRole eTaker;
        bool bFirstPart;
    };
    for (const T_Case& c : {T_Case{"KernelStockBPacket", KR_STOCK_B, true}, T_Case{"OCSKernelPacket", KR_OCS, false}}) {
        SCOPED_TRACE(c.pszChannel);
        vOnly({KR_STOCK_A, KR_STOCK_B, KR_TFE, KR_TWI, KR_OCS});
        m_factory.m_mRoles[KR_STOCK_B].pszOwnChannel = "KernelStockBPacket";
        m_factory.m_mRoles[KR_OCS].pszOwnChannel = "OCSKernelPacket";
        C_TARNKernel m("其他", &m_factory, m_tServices);
        // The four kernels before 興櫃 fill the first part, which leaves 興櫃 alone for bKernelPass.
        ASSERT_EQ(m.iFirstPartCount(), 4);
        N_System::N_Channel::C_Channel sender;
        ASSERT_GE(sender.iOpenBroadcaster(c.pszChannel), 0);
        const T_Bytes packet = {'O', 7};
        sender.iSend(packet.data(), int(packet.size()));
        // Both cases expect false, for different reasons. The packet for 上櫃 is still queued but
        // belongs to the other part; the one for 興櫃 has been taken by this pass, so nothing is
        // left.
        EXPECT_FALSE(m.bKernelPass());
        EXPECT_EQ(pFake(m, c.eTaker)->vPackets().size(), c.bFirstPart ? 0u : 1u);
        EXPECT_EQ(m.iPendingFirstPartPackets(), c.bFirstPart ? 1 : 0);
        EXPECT_FALSE(m.bFirstPartPass());
        // After both passes the packet has been decoded exactly once, whichever thread's share it
        // was.
        EXPECT_EQ(pFake(m, c.eTaker)->vPackets().size(), 1u);
        EXPECT_EQ(m.iPendingPackets(), 0);
        sender.vClose();
    }
}

// A session over the real server event channel.
class C_TsEventSession : public C_FakeSession {
public:
    using C_FakeSession::C_FakeSession;
    // Events come from the process-wide C_TsEvent, so what a test posts with vPostTsEvent is read
    // by the manager's own thread. The two empty overrides below keep that thread from sending or
    // changing state.
    bool bGetNextEvent(const uint8_t*& pData, uint16_t& wSize) override {
        return N_System::N_Memory::C_Singleton<C_TsEvent>::rInstance().bGetEvent(pData, wSize);
    }
    void vDispatchBySessionState(const uint8_t*, uint16_t) override {}
    void vSendPending() override {}
};

// Follows packets from the event channel through the distributer to the kernels. The first byte
// decides the way: 'O' goes to 上櫃, 'p' to 興櫃, and 'A' to 上市, 台指 and 摩根 together.
TEST_F(Manager, PacketsPostedOnTsEventReachTheKernelsOnTheirThreads) {
    T_Log log;
    C_TsEventSession session(log);
    N_System::N_Memory::C_Singleton<C_TsEvent>::rInstance();  // its listener exists before the posts
    rServerEventLinks().pSession = &session;
    vOnly({KR_STOCK_A, KR_STOCK_B, KR_TFE, KR_TWI, KR_INTERNATIONAL, KR_OCS});
    m_factory.m_mRoles[KR_STOCK_B].pszOwnChannel = "KernelStockBPacket";
    m_factory.m_mRoles[KR_OCS].pszOwnChannel = "OCSKernelPacket";
    m_factory.m_mRoles[KR_INTERNATIONAL].pszOwnChannel = "FakeIntlChannel";
    C_TARNKernel m("其他", &m_factory, m_tServices);
    ASSERT_EQ(vNames(m), (std::vector<std::string>{"上市", "上櫃", "台指", "摩根", "國際指數", "興櫃"}));
    ASSERT_TRUE(m.bStart());
    // Pumped kernels open their channel on their first routine.
    ASSERT_TRUE(bWaitFor([&] {
        // Posting has to wait for this, since a packet sent before a kernel has opened its channel
        // would not reach it.
        return std::all_of(m.vKernels().begin(), m.vKernels().end(),
                           [](C_Kernel* p) { return static_cast<C_FakeKernel*>(p)->m_iRoutines > 0; });
    }));
    const T_Bytes stockB = {'O', 1}, market0 = {'A', 2}, emerging = {'p', 3};
    for (const T_Bytes* p : {&stockB, &market0, &emerging}) vPostTsEvent(p->data(), int(p->size()));
    // Searches one copy of the list, because the kernel's thread may add to the real one
    // meanwhile.
    auto got = [&](E_KernelRole e, const T_Bytes& v) {
        auto packets = pFake(m, e)->vPackets();
        return std::find(packets.begin(), packets.end(), v) != packets.end();
    };
    EXPECT_TRUE(bWaitFor([&] {
        return got(KR_STOCK_B, stockB) && got(KR_STOCK_A, market0) && got(KR_TFE, market0) && got(KR_TWI, market0) &&
               got(KR_OCS, emerging);
    }));
    // A channel that none of the three packets is meant for stays empty, which shows that they are
    // routed and not handed to every kernel.
    EXPECT_TRUE(pFake(m, KR_INTERNATIONAL)->vPackets().empty());
    const int iFirst = m.rFirstPartThread().iThreadId(), iOther = m.rKernelThread().iThreadId();
    EXPECT_NE(iFirst, iOther);
    // Each fake notes the thread it ran on. The first four kernels share one thread and the last
    // two the other.
    for (E_KernelRole e : {KR_STOCK_A, KR_STOCK_B, KR_TFE, KR_TWI}) EXPECT_EQ(pFake(m, e)->m_iThreadId, iFirst);
    for (E_KernelRole e : {KR_INTERNATIONAL, KR_OCS}) EXPECT_EQ(pFake(m, e)->m_iThreadId, iOther);
    m.vTerminate();
    EXPECT_FALSE(m.bRunning());
    EXPECT_FALSE(m.rFirstPartThread().bRunning());
}

// bRebuild says whether this reason also tells the hub to rebuild; tidying up invalid records does
// not.
struct T_ClearCase {
    const char* pszReason;
    const char* pszLabel;
    bool bRebuild;
};

class ManagerClear : public Manager, public ::testing::WithParamInterface<T_ClearCase> {};

// Calls the clear from the test's thread while all five threads run. They must have stopped before
// the step, stay stopped through every kernel's clear, and run again afterwards.
TEST_P(ManagerClear, FromAnotherThreadStopsClearsInOrderAndRestarts) {
    const T_ClearCase& c = GetParam();
    std::vector<bool> vRunningDuring;
    // Set right after the manager is built. The hook above it runs only during a clear, so it does
    // not meet the null.
    C_TARNKernel* pManager = nullptr;
    m_factory.m_fnDuringClear = [&](E_KernelRole) {
        vRunningDuring.push_back(pManager->bRunning() || pManager->rFirstPartThread().bRunning() ||
                                 pManager->rKernelThread().bRunning() || pManager->rApplicationThread().bRunning() ||
                                 pManager->rHubThread().bRunning());
    };
    C_TARNKernel m("讀寫", &m_factory, m_tServices);
    pManager = &m;
    // Opened before the clear, so that what it sends is kept here until the checks at the end.
    C_Channel hub, notify, reload;
    hub.iOpenListener("TARNKrnlToDIRode");
    notify.iOpenListener("與TS連線後異動的檔案");
    reload.iOpenListener("需要重新Reload的Kernel");
    ASSERT_TRUE(m.bStart());
    // The step runs in the window, before any kernel is cleared.
    struct T_Step {
        C_TARNKernel* pManager;
        C_FakeFactory* pFactory;
        bool bRan = false, bAnyRunning = true;
        // The starting values of this struct are the failing ones, so a step that was not called
        // cannot pass the checks.
        size_t uClearedBefore = 99;
    } step{&m, &m_factory};
    // The step is passed as a function pointer with a void pointer beside it, so the lambda may
    // capture nothing and reaches the test's data through the argument.
    m.vClearMarkets(c.pszReason, [](void* p) {
        T_Step& s = *static_cast<T_Step*>(p);
        C_TARNKernel& r = *s.pManager;
        s.bRan = true;
        s.bAnyRunning = r.bRunning() || r.rFirstPartThread().bRunning() || r.rKernelThread().bRunning() ||
                        r.rApplicationThread().bRunning() || r.rHubThread().bRunning();
        s.uClearedBefore = s.pFactory->vCleared().size();
    }, &step);
    EXPECT_TRUE(step.bRan);
    EXPECT_FALSE(step.bAnyRunning);
    EXPECT_EQ(step.uClearedBefore, 0u);

    const std::string r = std::string(":") + c.pszReason;
    // Thirteen kernels are listed and eleven are cleared: 摩根 and 國際金融 are left out. The link
    // kernels come first and 新大盤類股 last.
    EXPECT_EQ(m_factory.vCleared(),
              (std::vector<std::string>{"大盤類股" + r, "選擇權" + r, "上市" + r, "上櫃" + r, "權證" + r, "價差" + r,
                                        "台指" + r, "興櫃" + r, "國際指數" + r, "國際外匯" + r, "新大盤類股" + r}));
    EXPECT_EQ(vRunningDuring, std::vector<bool>(11, false)) << "no routine runs while kernels are cleared";
    EXPECT_TRUE(m.bManagerStarted());
    // The flag above is set at once, but a thread may need a moment to report itself as running,
    // hence the wait.
    EXPECT_TRUE(bWaitFor([&] {
        return m.bRunning() && m.rFirstPartThread().bRunning() && m.rKernelThread().bRunning() &&
               m.rApplicationThread().bRunning() && m.rHubThread().bRunning();
    }));

    // Looks at the front message without removing it, so the hub can be read twice below. No
    // message gives an empty string.
    auto text = [](C_Channel& ch) {
        std::string s;
        if (ch.bHasMessage()) s.assign(reinterpret_cast<const char*>(ch.pFrontData()), size_t(ch.iFrontSize()));
        return s;
    };
    // The messages are sent with their closing zero, which has to be part of the expected text.
    EXPECT_EQ(text(notify), std::string(c.pszReason) + '\0');
    // 摩根 is not cleared above; it is named on the reload channel instead.
    EXPECT_EQ(text(reload), std::string("摩根") + '\0');
    EXPECT_EQ(text(hub), c.bRebuild ? std::string("重建DIRode") + '\0' : std::string());
    // Two bytes for each of the two Chinese characters, six letters and the closing zero make 11,
    // so this also fixes the encoding of the text.
    EXPECT_EQ(text(hub).size(), c.bRebuild ? 11u : 0u);
    auto texts = m_status.vTexts();
    ASSERT_FALSE(texts.empty());
    // A quick clear may end before the progress text turned once.
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        EXPECT_EQ(texts[i].rfind(std::string(c.pszLabel) + "中, 請稍待", 0), 0u) << i;
    EXPECT_EQ(texts.back(), std::string(c.pszLabel) + "完成");
}

// The last two reasons differ only in letter case and must be treated alike.
INSTANTIATE_TEST_SUITE_P(Reasons, ManagerClear,
                         ::testing::Values(T_ClearCase{"清盤", "清盤", true}, T_ClearCase{"手動清盤", "手動清盤", true},
                                           T_ClearCase{"刪除無效CurStatus", "重整商品", false},
                                           T_ClearCase{"刪除無效curstatus", "重整商品", false}));

// An unknown reason and a null one fall back to the label 清盤, while the tidy-up reason is matched
// without regard to case.
TEST(ClearMessage, TurnsItsProgressTextUntilStoppedThenShowsDone) {
    struct T_Case {
        const char* pszReason;
        const char* pszLabel;
    };
    for (const T_Case& c : {T_Case{"清盤", "清盤"}, T_Case{"手動清盤", "手動清盤"},
                            T_Case{"刪除無效CURSTATUS", "重整商品"}, T_Case{"其他", "清盤"}, T_Case{nullptr, "清盤"}}) {
        C_Status status;
        {
            C_ClearMessage message(c.pszReason, &status, vQuickWait);
            EXPECT_EQ(message.sLabel(), c.pszLabel);
            ASSERT_TRUE(message.bStart());
            // The symbols turn in a cycle of four, so the fifth text is the first to show that it
            // starts over.
            ASSERT_TRUE(bWaitFor([&] { return status.vTexts().size() >= 5; }));
            // Stopping adds the closing text. Reading starts after this and after the object is
            // gone, so the last entry is final.
            message.vStop();
        }
        auto texts = status.vTexts();
        const std::string l = c.pszLabel;
        const std::vector<std::string> turn = {l + "中, 請稍待○", l + "中, 請稍待◎", l + "中, 請稍待●",
                                               l + "中, 請稍待◎", l + "中, 請稍待○"};
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5), turn);
        EXPECT_EQ(texts.back(), l + "完成");
    }
}

// A clear restarts what it stopped and nothing more. This manager was not running, so its kernels
// are emptied and no thread may appear.
TEST_F(Manager, ClearOfAStoppedManagerStartsNothing) {
    m_factory.m_mRoles[KR_STOCK_B].bStarts = false;
    C_TARNKernel m("其他", &m_factory, m_tServices);
    m.vClearMarkets("清盤");
    EXPECT_FALSE(m.bManagerStarted());
    EXPECT_FALSE(m.bHasThread());
    auto cleared = m_factory.vCleared();
    EXPECT_EQ(std::count(cleared.begin(), cleared.end(), "上櫃:清盤"), 0) << "a kernel that never started";
    // This mode has no link kernels, so the clearing begins with 上市.
    EXPECT_EQ(cleared.front(), "上市:清盤");
}

TEST_F(Manager, FailedThreadCreationIsReported) {
    vOnly({KR_STOCK_A});
    C_TARNKernel m("其他", &m_factory, m_tServices);
    C_TraceCapture trace;
    // Makes the next thread creation fail; setting it back to 0 below keeps the later start from
    // being hit.
    N_Platform::vFailThreadCreations(1);
    EXPECT_FALSE(m.bStart());
    N_Platform::vFailThreadCreations(0);
    EXPECT_FALSE(m.bHasThread());
    EXPECT_TRUE(bWaitFor([&] { return trace.bHasLineStarting("[C_TARNKernel] C_TARNKernel thread could not be created"); }));
    m.vTerminate();
    // A failed start must leave the manager usable: after vTerminate, a second bStart succeeds.
    EXPECT_TRUE(m.bStart());
}

// The daily clear arrives as a server packet and runs on the manager's own
// thread: the four routines beside it stop for the clear (the kernels'
// routines and the application routine's tick flush write what it empties)
// and start again after it; the own thread goes on.
class C_ClearingLegacy : public N_Feed::I_LegacyPackets {
public:
    int iProcessLegacyPacket(const uint8_t* p, int) override {
        if (p[0] == 'C' && m_pManager) m_pManager->vClearMarkets("清盤", &vStep, this);
        return 0;
    }
    bool bTakeApClearRequest() override { return false; }
    bool bTakeReconnectRequest() override { return false; }
    // Static because the clear takes a plain function pointer; the object comes back through the
    // void pointer.
    static void vStep(void* p) {
        C_ClearingLegacy& r = *static_cast<C_ClearingLegacy*>(p);
        C_TARNKernel& m = *r.m_pManager;
        r.m_bStepOnOwnThread = m.iThreadId() == N_Platform::iCurrentThreadId();
        r.m_bRoutinesInStep = m.rFirstPartThread().bRunning() || m.rKernelThread().bRunning() ||
                              m.rApplicationThread().bRunning() || m.rHubThread().bRunning();
        ++r.m_iSteps;
    }
    C_TARNKernel* m_pManager = nullptr;
    // Written on the manager's thread and read by the test, hence atomic. The first two start with
    // the failing value, so a step that did not run is noticed.
    std::atomic<bool> m_bStepOnOwnThread{false}, m_bRoutinesInStep{true};
    std::atomic<int> m_iSteps{0};
};

TEST_F(Manager, ClearOnTheOwnThreadStopsTheOtherRoutinesAndStartsThemAgain) {
    T_Log log;
    C_TsEventSession session(log);
    N_System::N_Memory::C_Singleton<C_TsEvent>::rInstance();
    C_ClearingLegacy legacy;
    rServerEventLinks().pSession = &session;
    rServerEventLinks().pLegacy = &legacy;
    // Two kernels are built, which is why two clears are counted below.
    vOnly({KR_STOCK_A, KR_OCS});
    std::atomic<int> iRunningDuring{0}, iClears{0};
    C_TARNKernel m("其他", &m_factory, m_tServices);
    m_factory.m_fnDuringClear = [&](E_KernelRole) {
        if (m.rFirstPartThread().bRunning() || m.rKernelThread().bRunning() || m.rHubThread().bRunning() ||
            m.rApplicationThread().bRunning())
            ++iRunningDuring;
        ++iClears;
    };
    C_Channel hub;
    hub.iOpenListener("TARNKrnlToDIRode");
    // Set before bStart, so the manager's thread finds it in place when the packet arrives.
    legacy.m_pManager = &m;
    ASSERT_TRUE(m.bStart());
    ASSERT_TRUE(bWaitFor([&] { return m.rFirstPartThread().bRunning() && m.rKernelThread().bRunning(); }));
    // Taken before the clear. Only a higher count afterwards proves that the routines really run
    // again, not just that their threads exist.
    const int iRoutinesBefore = pFake(m, KR_STOCK_A)->m_iRoutines;
    const uint8_t daily[] = {'C', 1};
    vPostTsEvent(daily, 2);
    // The hub message is sent after the kernels have been cleared, so once it is here the counters
    // below are final.
    ASSERT_TRUE(bWaitFor([&] { return hub.bHasMessage(); }));
    EXPECT_EQ(iClears, 2);
    EXPECT_EQ(iRunningDuring, 0) << "no routine runs beside the clear";
    EXPECT_EQ(legacy.m_iSteps, 1);
    EXPECT_TRUE(legacy.m_bStepOnOwnThread);
    EXPECT_FALSE(legacy.m_bRoutinesInStep);
    EXPECT_TRUE(m.bRunning());
    EXPECT_TRUE(m.bManagerStarted());
    EXPECT_TRUE(bWaitFor([&] {
        return m.rFirstPartThread().bRunning() && m.rKernelThread().bRunning() && m.rApplicationThread().bRunning() &&
               m.rHubThread().bRunning() && pFake(m, KR_STOCK_A)->m_iRoutines > iRoutinesBefore;
    })) << "the routines start again";
    m.vTerminate();
}

// 上市 throws on the first-part thread. Five kernels are listed, so KR_STOCK_C lies behind the first
// four and runs on the other thread, whose counter must keep rising.
TEST_F(Manager, RoutineThatThrowsEndsOnlyItsThread) {
    vOnly({KR_STOCK_A, KR_OCS, KR_TFE, KR_TWI, KR_STOCK_C});
    m_factory.m_mRoles[KR_STOCK_A].bThrowsInRoutine = true;
    C_TraceCapture trace;
    C_TARNKernel m("其他", &m_factory, m_tServices);
    ASSERT_TRUE(m.bStart());
    ASSERT_TRUE(bWaitFor([&] { return !m.rFirstPartThread().bRunning(); }));
    C_FakeKernel* pLast = pFake(m, KR_STOCK_C);
    const int iBefore = pLast->m_iRoutines;
    EXPECT_TRUE(bWaitFor([&] { return pLast->m_iRoutines > iBefore; })) << "the other kernel thread goes on";
    m.vTerminate();
    EXPECT_TRUE(bWaitFor([&] {
        return trace.bHasLineStarting("[Thread Exception] C_FirstPartKernelRoution[APKernel/TARNKrnl][") &&
               trace.bHasLineStarting("C_FirstPartKernelRoution Out Run");
    }));
}

// The packets still queued for the kernels when the manager ends (a backlog
// at the orderly end) are decoded, in order, before the kernels go; a kernel
// whose routine throws ends that, and neither the throw nor a queue left
// over holds the end.
TEST_F(Manager, PacketsQueuedAtTheEndAreDecodedBeforeTheKernelsGo) {
    struct T_Case {
        const char* pszCase;
        bool bStarted;     // the threads ran (and stopped) before the end
        bool bThrows;      // the listed stocks' routine throws
        size_t uListed, uEmerging;  // packets each kernel decodes in the end
    };
    const T_Case aCases[] = {
        {"never started", false, false, 300, 3},
        {"started and stopped", true, false, 300, 3},
        {"a routine that throws", false, true, 0, 0},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        vOnly({KR_STOCK_A, KR_OCS});
        m_factory.m_mRoles[KR_STOCK_A].pszOwnChannel = "EndQueueListed";
        m_factory.m_mRoles[KR_OCS].pszOwnChannel = "EndQueueEmerging";
        m_factory.m_mRoles[KR_STOCK_A].bThrowsInRoutine = c.bThrows;
        // Declared outside the inner block because the kernels still write into them while the
        // manager is being destroyed.
        std::vector<T_Bytes> vListed, vEmerging, vListedSent, vEmergingSent;
        C_TraceCapture trace;
        {
            C_TARNKernel m("其他", &m_factory, m_tServices);
            if (c.bStarted) {
                ASSERT_TRUE(m.bStart());
                // After this no thread takes packets any more, so whatever is sent below can be
                // decoded only when the manager ends.
                m.vTerminate();
            }
            pFake(m, KR_STOCK_A)->m_pKept = &vListed;
            pFake(m, KR_OCS)->m_pKept = &vEmerging;
            C_Channel listed, emerging;
            ASSERT_GE(listed.iOpenBroadcaster("EndQueueListed"), 0);
            ASSERT_GE(emerging.iOpenBroadcaster("EndQueueEmerging"), 0);
            // More than one pass takes: the end goes on until the queues are empty.
            for (int i = 0; i < 300; ++i) {
                // The counter is spread over two bytes because 300 does not fit in one: the last
                // packet, 299, carries 0x2B and 0x01. Each packet is therefore unique and the
                // order can be compared.
                const T_Bytes v = {'A', uint8_t(i), uint8_t(i >> 8)};
                vListedSent.push_back(v);
                listed.iSend(v.data(), int(v.size()));
            }
            for (int i = 0; i < 3; ++i) {
                const T_Bytes v = {'p', uint8_t(i)};
                vEmergingSent.push_back(v);
                emerging.iSend(v.data(), int(v.size()));
            }
            // All 300 + 3 packets must still be waiting here, or the test would not show that the
            // end decodes them.
            ASSERT_EQ(m.iPendingPackets(), 303);
        }
        // The block above has closed, so the manager and its kernels are gone. In the throwing
        // case 興櫃 gets nothing either, since the throw ends the decoding for all.
        if (c.bThrows) {
            EXPECT_TRUE(trace.bHasLineStarting("[Thread Exception] C_TARNKernel[APKernel/TARNKrnl]["));
        } else {
            EXPECT_EQ(vListed, vListedSent);
            EXPECT_EQ(vEmerging, vEmergingSent);
        }
        EXPECT_EQ(vListed.size(), c.uListed);
        EXPECT_EQ(vEmerging.size(), c.uEmerging);
    }
}

// The expected log is compared as a whole, so it fixes the calls, their order and that no others
// are made.
struct T_OwnPassCase {
    const char* pszCase;
    bool bLan, bServer, bAutoReconnect, bConnected;
    int iState;
    T_Log expected;
    bool bConnecting;
};

class ManagerOwnPass : public Manager, public ::testing::WithParamInterface<T_OwnPassCase> {};

TEST_P(ManagerOwnPass, KeepsTheConnectionAsTheNodeNeeds) {
    const T_OwnPassCase& c = GetParam();
    T_Log log;
    C_FakeSession session(log);
    C_FakeLan lan(log);
    session.m_bConnected = c.bConnected;
    session.m_iState = c.iState;
    lan.m_bLan = c.bLan;
    lan.m_bServer = c.bServer;
    g_bAutoReconnect = c.bAutoReconnect;
    rServerEventLinks().pSession = &session;
    rServerEventLinks().pLan = &lan;
    // Without kernels the pass consists of the connection work alone.
    vOnly({});
    C_TARNKernel m("其他", &m_factory, m_tServices);
    EXPECT_FALSE(m.bOwnPass());
    EXPECT_EQ(log, c.expected);
    auto texts = m_status.vTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "連線中..."), c.bConnecting ? 1 : 0);
}

using N_Feed::AP_STATUS_DUMB;
// A LAN client only marks itself connected; it neither sends nor reconnects, even with the flag
// on. Other nodes send first. They reopen the link only if reconnecting is on, the link is down
// and the login was neither refused nor escaped. A LAN server drops expired clients and calls the
// roll before it sends.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManagerOwnPass,
    ::testing::Values(
        T_OwnPassCase{"lanClientIsAlwaysRealTime", true, false, true, false, AP_STATUS_DUMB, {"state6", "markConnected"}, false},
        T_OwnPassCase{"standAloneSends", false, false, false, false, AP_STATUS_DUMB, {"sendPending"}, false},
        T_OwnPassCase{"reconnectsADroppedLink",
                      false, false, true, false, AP_STATUS_DUMB,
                      {"sendPending", "close", "reopen", "mode:RealTime"}, true},
        T_OwnPassCase{"liveLinkStays", false, false, true, true, AP_STATUS_DUMB, {"sendPending"}, false},
        T_OwnPassCase{"refusedLoginStays", false, false, true, false, N_Feed::AP_STATUS_ILLEGAL_LOGIN, {"sendPending"}, false},
        T_OwnPassCase{"escapedLoginStays", false, false, true, false, N_Feed::AP_STATUS_ESCAPE, {"sendPending"}, false},
        T_OwnPassCase{"dataServerRollCall", true, true, false, true, AP_STATUS_DUMB, {"dropExpired", "rollCall", "sendPending"}, false}),
    [](const auto& info) { return std::string(info.param.pszCase); });

TEST_F(Manager, DataServerRollCallEverySixtySeconds) {
    N_Platform::C_ManualClock clock;
    clock.m_dwTick = 0xFFFF0000u;  // the window wraps
    N_Platform::vSetClock(&clock);
    T_Log log;
    C_FakeSession session(log);
    C_FakeLan lan(log);
    lan.m_bLan = lan.m_bServer = lan.m_bUdp = true;
    lan.m_vRecords = {{1, 2, 3}};
    rServerEventLinks().pSession = &session;
    rServerEventLinks().pLan = &lan;
    vOnly({});
    C_TARNKernel m("其他", &m_factory, m_tServices);
    auto rollCalls = [&] { return std::count(log.begin(), log.end(), "rollCall"); };
    m.bOwnPass();
    EXPECT_EQ(log.front(), "control3") << "one relay record per pass goes to the control handler";
    EXPECT_EQ(rollCalls(), 1);
    // Exactly 60000 ms is not yet enough: the next roll call comes with the first tick beyond it.
    clock.m_dwTick += 60000;
    m.bOwnPass();
    EXPECT_EQ(rollCalls(), 1);
    clock.m_dwTick += 1;
    m.bOwnPass();
    EXPECT_EQ(rollCalls(), 2);
    // Expired clients are dropped on each of the three passes; only the roll call is timed.
    EXPECT_EQ(std::count(log.begin(), log.end(), "dropExpired"), 3);
}

TEST(ManagerTimer, MemoryReportTimerIsWrapAware) {
    struct T_Case {
        uint32_t dwNow, dwDue;
        bool bDue;
    };
    // The expected results follow the signed distance from due to now. 0x10 is 0x20 ticks past
    // 0xFFFFFFF0 and therefore due, although it is the smaller number; the other way round it is
    // not.
    for (const T_Case& c : {T_Case{1000, 1000, true}, T_Case{999, 1000, false}, T_Case{0x00000010u, 0xFFFFFFF0u, true},
                            T_Case{0xFFFFFFF0u, 0x00000010u, false}, T_Case{0x0FFFFFFFu, 0xF0000000u, true}})
        EXPECT_EQ(bTimerDue(c.dwNow, c.dwDue), c.bDue) << std::hex << c.dwNow << " " << c.dwDue;
}

// The service hooks are plain function pointers without a context argument, so their counters and
// values live in globals and each case sets them again.
int g_iTarnFreeHeapReturns = 0;
void vCountFreeHeapReturn() { ++g_iTarnFreeHeapReturns; }
size_t g_uTarnResidentBytes = 0;
size_t uTarnResidentBytes() { return g_uTarnResidentBytes; }

TEST_F(Manager, FreeHeapGoesBackOnceAMinute) {
    struct T_Step {
        uint32_t dwAdvance;
        int iReturns;  // after the pass at the advanced tick
    };
    struct T_Case {
        const char* pszCase;
        uint32_t dwStart;
        std::vector<T_Step> vSteps;
    };
    // The minute counts from the last return, not from a fixed grid. In the fourth case the return
    // comes at 60000; 200 + 59799 ms later is one short, and the next tick gives the second. A
    // pass that is ten minutes late still returns once.
    const std::vector<T_Case> vCases = {
        {"firstPassOnlyStartsTheMinute", 1000, {{0, 0}, {100, 0}}},
        {"beforeAMinute", 1000, {{59999, 0}}},
        {"atAMinute", 1000, {{60000, 1}}},
        {"onceAMinuteNotEveryPass", 0, {{60000, 1}, {200, 1}, {59799, 1}, {1, 2}}},
        {"lateByALongWayStillOnce", 0, {{600000, 1}, {200, 1}}},
        // The counter wraps between the start and the minute's end.
        {"acrossTheWrap", 0xFFFF0000u, {{59999, 0}, {10001, 1}, {59999, 1}, {1, 2}}},
        {"dueExactlyAtZero", 0xFFFF15A0u, {{59999, 0}, {1, 1}}},
    };
    N_Platform::C_ManualClock clock;
    N_Platform::vSetClock(&clock);
    m_tServices.pfnReturnFreeHeap = vCountFreeHeapReturn;
    m_tServices.pfnResidentBytes = uTarnResidentBytes;  // steady: only the minute returns
    g_uTarnResidentBytes = 50u << 20;
    vOnly({});
    for (const T_Case& c : vCases) {
        g_iTarnFreeHeapReturns = 0;
        clock.m_dwTick = c.dwStart;
        C_TARNKernel m("其他", &m_factory, m_tServices);
        // The first pass starts the minute, so each step's time is counted from here.
        m.vApplicationPass();
        for (size_t i = 0; i < c.vSteps.size(); ++i) {
            clock.m_dwTick += c.vSteps[i].dwAdvance;
            m.vApplicationPass();
            EXPECT_EQ(g_iTarnFreeHeapReturns, c.vSteps[i].iReturns) << c.pszCase << " step " << i;
        }
    }
}

// A second trigger beside the minute: the resident size is looked at once a second and compared
// with the lowest seen since the last return. Reaching that lowest plus kReturnRisenBytes returns
// the heap; one byte less does not.
TEST_F(Manager, FreeHeapGoesBackOnceTheResidentSizeHasRisen) {
    constexpr size_t kMB = size_t(1) << 20;
    constexpr size_t kBound = C_TARNKernel::kReturnRisenBytes;
    struct T_Step {
        uint32_t dwAdvance;
        size_t uResident;  // the resident bytes from this pass on
        int iReturns;      // after the pass at the advanced tick
    };
    struct T_Case {
        const char* pszCase;
        size_t uStart;
        std::vector<T_Step> vSteps;
    };
    // In the third case the size falls to 90 MB first, and the rise is measured from there and not
    // from the 100 MB at the start. After a return the current size becomes the new base, so 110
    // MB that stays gives one return. In the minute case, the rise at 30000 ms moves the next
    // timed return to 90000 ms.
    const std::vector<T_Case> vCases = {
        {"justBelowTheBound", 100 * kMB, {{1000, 100 * kMB + kBound - 1, 0}, {1000, 100 * kMB + kBound - 1, 0}}},
        {"atTheBound", 100 * kMB, {{1000, 100 * kMB + kBound, 1}}},
        // A large block unmapped, then a backlog's pages.
        {"fromTheLowestSinceTheReturn", 100 * kMB, {{1000, 90 * kMB, 0}, {1000, 90 * kMB + kBound, 1}}},
        {"lookedAtOnceASecond", 100 * kMB, {{999, 120 * kMB, 0}, {1, 120 * kMB, 1}}},
        // Live data that stays: one return, then it is the new lowest.
        {"aRiseThatStaysReturnsOnce", 100 * kMB,
         {{1000, 110 * kMB, 1}, {1000, 110 * kMB, 1}, {1000, 110 * kMB + kBound - 1, 1}, {1000, 110 * kMB + kBound, 2}}},
        // A rise's return starts the minute again.
        {"restartsTheMinute", 100 * kMB, {{30000, 110 * kMB, 1}, {59999, 110 * kMB, 1}, {1, 110 * kMB, 2}}},
        {"fallingKeepsNothingBack", 100 * kMB, {{1000, 95 * kMB, 0}, {1000, 90 * kMB, 0}, {1000, 0, 0}}},
    };
    N_Platform::C_ManualClock clock;
    N_Platform::vSetClock(&clock);
    m_tServices.pfnReturnFreeHeap = vCountFreeHeapReturn;
    m_tServices.pfnResidentBytes = uTarnResidentBytes;
    vOnly({});
    for (const T_Case& c : vCases) {
        g_iTarnFreeHeapReturns = 0;
        g_uTarnResidentBytes = c.uStart;
        clock.m_dwTick = 0xFFFFF000u;  // the second's look wraps in some cases
        C_TARNKernel m("其他", &m_factory, m_tServices);
        // Takes the starting size as the first lowest value; without this pass the first step
        // would have nothing to compare with.
        m.vApplicationPass();
        for (size_t i = 0; i < c.vSteps.size(); ++i) {
            clock.m_dwTick += c.vSteps[i].dwAdvance;
            g_uTarnResidentBytes = c.vSteps[i].uResident;
            m.vApplicationPass();
            EXPECT_EQ(g_iTarnFreeHeapReturns, c.vSteps[i].iReturns) << c.pszCase << " step " << i;
        }
    }
}

int g_iTarnPendingPackets = 0;
// Takes the place of the real queue count, so the test can pretend a backlog without sending
// packets.
int iTarnPendingPackets() { return g_iTarnPendingPackets; }

// A backlog of the kernels' packets drained: nothing queued at two looks in
// a row gives the free heap back, though the resident size stays where it
// was; a queue that is small but not empty keeps it waiting, and a small
// queue alone is no backlog.
TEST_F(Manager, FreeHeapGoesBackOnceABacklogHasDrained) {
    constexpr int kBacklog = C_TARNKernel::kBacklogPackets;
    struct T_Step {
        uint32_t dwAdvance;
        int iPending;  // the packets queued from this pass on
        int iReturns;  // after the pass at the advanced tick
    };
    struct T_Case {
        const char* pszCase;
        std::vector<T_Step> vSteps;
    };
    // A queue of at least kBacklogPackets arms the return, and two empty looks in a row release
    // it. In the third case the 3 waiting packets break the run of empty looks but not the armed
    // state, so two more empty looks are needed. No case lasts longer than 6000 ms, so the
    // minute's return cannot be what is counted.
    const std::vector<T_Case> vCases = {
        {"drainedTwoLooksInARow", {{1000, kBacklog, 0}, {1000, 0, 0}, {1000, 0, 1}, {1000, 0, 1}, {1000, 0, 1}}},
        {"smallQueuesAreNoBacklog", {{1000, kBacklog - 1, 0}, {1000, 0, 0}, {1000, 0, 0}, {1000, 0, 0}}},
        {"notDrainedWhileAnythingWaits", {{1000, 5 * kBacklog, 0}, {1000, 0, 0}, {1000, 3, 0}, {1000, 0, 0}, {1000, 0, 1}}},
        {"lookedAtOnceASecond", {{1000, kBacklog, 0}, {1000, 0, 0}, {999, 0, 0}, {1, 0, 1}}},
        {"eachBacklogOnce", {{1000, kBacklog, 0}, {1000, 0, 0}, {1000, 0, 1}, {1000, kBacklog, 1}, {1000, 0, 1}, {1000, 0, 2}}},
    };
    N_Platform::C_ManualClock clock;
    N_Platform::vSetClock(&clock);
    m_tServices.pfnReturnFreeHeap = vCountFreeHeapReturn;
    m_tServices.pfnResidentBytes = uTarnResidentBytes;  // steady: no rise returns
    m_tServices.pfnPendingPackets = iTarnPendingPackets;
    g_uTarnResidentBytes = 50u << 20;
    vOnly({});
    for (const T_Case& c : vCases) {
        g_iTarnFreeHeapReturns = 0;
        g_iTarnPendingPackets = 0;
        clock.m_dwTick = 1000;
        C_TARNKernel m("其他", &m_factory, m_tServices);
        m.vApplicationPass();
        for (size_t i = 0; i < c.vSteps.size(); ++i) {
            clock.m_dwTick += c.vSteps[i].dwAdvance;
            g_iTarnPendingPackets = c.vSteps[i].iPending;
            m.vApplicationPass();
            EXPECT_EQ(g_iTarnFreeHeapReturns, c.vSteps[i].iReturns) << c.pszCase << " step " << i;
        }
    }
}

TEST_F(Manager, MemoryReportEveryInterval) {
    N_Platform::C_ManualClock clock;
    N_Platform::vSetClock(&clock);
    vOnly({});
    C_TARNKernel m("其他", &m_factory, m_tServices);
    // Set just before the counter wraps, so the next due time is a small number while the tick is
    // still a large one. A plain comparison would report again at once.
    clock.m_dwTick = 0xFFFFFF00u;
    m.vApplicationPass();
    EXPECT_EQ(m_memory.m_iReports, 1) << "the first pass reports";
    clock.m_dwTick += 100;
    m.vApplicationPass();
    EXPECT_EQ(m_memory.m_iReports, 1) << "the due time wrapped; the counter has not reached it";
    // One tick before the interval ends, after the wrap; the report must come with the next tick
    // and not before.
    clock.m_dwTick = 0xFFFFFF00u + C_TARNKernel::kMemoryReportMs - 1;
    m.vApplicationPass();
    EXPECT_EQ(m_memory.m_iReports, 1);
    clock.m_dwTick += 1;
    m.vApplicationPass();
    EXPECT_EQ(m_memory.m_iReports, 2);
}

}  // namespace
