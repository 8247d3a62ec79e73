// Live alarms end to end: the test quote server's session over loopback,
// the listed-stock kernel taking its packets, the program's update hub and
// the alarm kernel on its own thread with the settings of the scripted run
// ("成交價高於" 10 on 2330, mode 0). The first trade of 2330 gives one popup
// text, a minute later on the injected clock one row in the day's log, and
// the later updates of 2330, which still hold, give nothing more.
#include "alarm/AlarmKernel.h"
#include "support/DefaultDataRoot.h"
#include "support/TempFolder.h"
#include "app/QuoteSystem.h"

#include "feed/LtsSessionHolder.h"
#include "feed/PacketChannels.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "feed/SessionHooks.h"
#include "foundation/Channel.h"
#include "foundation/DataSetTableBody.h"
#include "kernel/BKMessages.h"
#include "kernel/DIRode.h"
#include "kernel/KernelLookup.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockKernelAEntity.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/QuoteServer.h"
#include "ListedKernelLoopback.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using N_QuoteServer::C_MarketData;
using N_QuoteServer::C_QuoteServer;
using N_QuoteServer::T_ServerOptions;

// Runs the whole alarm path in one process: the server pushes packets over loopback, a worker
// thread in vManager passes them to the stock kernel and the hub, and the test thread steps the
// clock and calls the alarm kernel's routine. SetUp builds the data folder, the tables and the
// kernels; the test then loads the alarm settings before it starts the server and logs in.
// TearDown stops the threads before it releases what they use. The seed is shared by the name
// files on disk and the server, so both describe the same market.
constexpr uint32_t kAlarmSeed = 13;

// The texts are locked because a popup may arrive on another thread than the one polling for it.
// vTexts returns a copy, so the caller reads it without the lock.
class C_KeptPopups : public N_Alarm::I_AlarmPopup {
public:
    void vShowPopup(const std::string& s, int32_t) override {
        std::lock_guard<std::mutex> h(m_lock);
        m_vTexts.push_back(s);
    }
    std::vector<std::string> vTexts() {
        std::lock_guard<std::mutex> h(m_lock);
        return m_vTexts;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_vTexts;
};

class AlarmEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the other parts are built, so that they start on the stepped clock.
        N_Platform::vSetClock(&m_clock);
        m_root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_alarm_e2e"));
        std::filesystem::create_directories(m_root / "UserAlam");
        N_Platform::vSetDataRoot(m_root.string());
        const std::filesystem::path tests = std::filesystem::path(TQ_TEST_DATA_DIR).parent_path().parent_path();
        std::filesystem::copy_file(tests / "alarm" / "data" / "popup" / "ALARM.SET", m_root / "UserAlam" / "ALARM.SET");
        const C_MarketData m(kAlarmSeed);
        vPut("XNAME8.STK", m.vNameTable());
        const std::string sKinds = m.sKindXml();
        vPut("SKINDIDX.XML", std::vector<uint8_t>(sKinds.begin(), sKinds.end()));
        ASSERT_GE(m_system.iLoadStatusTables(true), 0);
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        m_pListed = std::make_unique<N_ApKernel::N_Kernel::C_KernelStockA>();
        m_pListed->pGetEntity()->vSetDerived(nullptr, &m_threads);
        m_pListed->pGetEntity()->vSetTradingMinutes([] { return 270; });
        ASSERT_TRUE(m_pListed->pGetEntity()->bInitial("讀寫"));
        m_manager.vAdd(m_pListed.get());
        N_ApKernel::vSetLookupManager(&m_manager);
        C_DIRode::rInstance().vSetKernelList(&m_manager);
        // The kernel is initialised, added to the manager and the manager handed to the hub before
        // this call, so the list is complete when the hub constructs its parts.
        C_DIRode::rInstance().vConstructAll();
        // The session gets the address of a string that is still empty; bStartServerAndLogIn fills
        // it once the server runs and before the login.
        N_TestListedLoopback::vOpenLoopbackSession(&m_sServer);
        N_Alarm::T_AlarmKernelParts t;
        t.pPopup = &m_popups;
        t.fnSound = [](const std::string&) { return true; };
        m_pKernel = std::make_unique<N_Alarm::C_AlarmKernel>(t);
    }
    void TearDown() override {
        if (m_pKernel) m_pKernel->vClearAll();
        m_pKernel.reset();
        // The worker uses the stock kernel, the session and the hub, so it must have ended before
        // the lines below take them down.
        m_bStop = true;
        if (m_thread.joinable()) m_thread.join();
        N_Feed::rServerEventLinks().pSession = nullptr;
        C_LtsSessionHolder::vDestroy();
        vCloseConnectNotices();
        if (m_pServer) m_pServer->vStop();
        N_Feed::rSessionHooks() = N_Feed::T_SessionHooks{};
        C_DIRode::rInstance().vClearAll();
        C_DIRode::rInstance().vSetKernelList(nullptr);
        N_ApKernel::vSetLookupManager(nullptr);
        // Released only after the hub and the lookup have let go of the manager, which was given
        // this kernel as a raw pointer.
        m_pListed.reset();
        m_system.vSaveStatusTables(2);
        // The clock is a member of the fixture, so the platform must not keep its address after
        // the test.
        N_Platform::vSetClock(nullptr);
        vRestoreDefaultTestDataRoot();
        std::error_code ec;
        // The error_code form does not throw, so a folder that cannot be removed does not fail the
        // teardown.
        std::filesystem::remove_all(m_root, ec);
    }
    void vPut(const char* pszName, const std::vector<uint8_t>& v) {
        std::ofstream(m_root / pszName, std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
    }
    // The kernel manager's part and the hub's routine.
    void vManager() {
        N_System::N_Channel::C_Channel listed;
        listed.iOpenListener(C_PacketChannels::kNames[PC_DEFAULT]);
        while (!m_bStop) {
            bPumpTsEvents();
            N_Feed::rTsSessionLink().vSendPending();
            vProcessConnectNotices();
            while (listed.bHasMessage()) {
                const uint8_t* p = listed.pFrontData();
                // The packet is copied before vPopFront, because the pointer refers to the queue's
                // front entry.
                const std::vector<uint8_t> v(p, p + listed.iFrontSize());
                listed.vPopFront();
                m_pListed->vProcessPacket(v.data(), static_cast<int>(v.size()));
            }
            // The entity's routine follows the packets and the hub's comes last, so one round can
            // carry a packet's change through to the hub.
            m_pListed->pGetEntity()->vRoutine();
            C_DIRode::rInstance().vRoutine();
            N_Platform::vSleep(1);
        }
    }
    bool bStartServerAndLogIn() {
        T_ServerOptions t;
        t.sScenario = "tcp-realtime";
        t.dwSeed = kAlarmSeed;
        t.iPushIntervalMs = 1;
        // Many pushes, because updates of 2330 must go on arriving after the first popup.
        t.iPushCount = 3000;
        if (!N_TestListedLoopback::bStartLoopbackServer(m_pServer, t)) return false;
        m_sServer = m_pServer->rOptions().sAddress;
        // Started before the login, which needs this thread to pump the session's events and send
        // its pending packets.
        m_thread = std::thread([this] { vManager(); });
        return N_TestListedLoopback::bLogInRealTime(m_clock);
    }
    template <class F>
    bool bDrive(F fnDone) {
        return N_TestListedLoopback::bDriveClock(m_clock, fnDone);
    }
    int iQueued() {
        int n = 0;
        m_pKernel->bWithCore([&](N_Alarm::C_AlarmKernelCore& c) { n = c.iQueued(0); });
        return n;
    }

    N_TestLoopback::C_SteppedClock m_clock{700000};
    std::filesystem::path m_root;
    C_QuoteSystem m_system;
    N_TestListedLoopback::C_NoDerivedThreads m_threads;
    std::unique_ptr<N_ApKernel::N_Kernel::C_KernelStockA> m_pListed;
    N_TestListedLoopback::C_TestKernelManager m_manager;
    std::unique_ptr<C_QuoteServer> m_pServer;
    std::string m_sServer;
    // Written by the test thread and read by the worker, hence atomic.
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
    C_KeptPopups m_popups;
    std::unique_ptr<N_Alarm::C_AlarmKernel> m_pKernel;
};

TEST_F(AlarmEndToEnd, TheFirstTradeOf2330PopsUpOnceAndIsLoggedAMinuteLater) {
    std::mutex m;
    std::condition_variable cv;
    bool bLoaded = false;
    // Installed before bRestart so that the end of the load cannot be missed; the flag also covers
    // a load that finishes before the wait begins.
    m_pKernel->vSetLoadHook([&] {
        std::lock_guard<std::mutex> h(m);
        bLoaded = true;
        cv.notify_all();
    });
    ASSERT_TRUE(m_pKernel->bRestart());
    {
        std::unique_lock<std::mutex> h(m);
        // This limit runs in real time, not on the stepped clock.
        ASSERT_TRUE(cv.wait_for(h, std::chrono::seconds(60), [&] { return bLoaded; }));
    }
    // A second listener under the kernel's mailbox name hears what it hears.
    N_System::N_Channel::C_Channel shadow;
    // Opened before the server starts, so no notice of the session escapes it.
    shadow.iOpenListener("DIRode[AlarmKernel][0]");
    ASSERT_TRUE(bStartServerAndLogIn());
    // The alarm kernel's routine runs inside the condition, so every check also gives it a turn.
    ASSERT_TRUE(bDrive([&] {
        m_pKernel->vRoutine();
        return !m_popups.vTexts().empty();
    }));
    const std::vector<std::string> v = m_popups.vTexts();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NE(v[0].find("台積電(2330) 即時警示"), std::string::npos) << v[0];

    // Later notices of 2330 reach the mailbox and are drained: no more popups.
    T_StockInfoKeys t2330;
    vSetCommodityKey(t2330, 0, 2330);
    while (shadow.bHasMessage()) shadow.vPopFront();
    // Counting starts after the mailbox has been emptied, so only notices that follow the first
    // popup count.
    int iLater = 0;
    ASSERT_TRUE(bDrive([&] {
        const unsigned char* p = nullptr;
        int n = 0;
        while (shadow.bFront(p, n)) {
            // The size is tested first, so memcmp never reads past a shorter message; the 11 key
            // bytes then single out 2330.
            if (n == static_cast<int>(sizeof(T_BKTickMessage)) && std::memcmp(p, t2330.abyKey, 11) == 0) ++iLater;
            shadow.vPopFront();
        }
        // Both parts are needed: two more notices must have come, and the alarm kernel must have
        // drained its own queue. Otherwise a single popup could just mean that the updates were
        // still waiting.
        return iLater >= 2 && iQueued() == 0;
    }));
    m_pKernel->vRoutine();
    EXPECT_EQ(m_popups.vTexts().size(), 1u) << "mode 0: an update that still holds fires nothing";

    // A minute later the routine writes the day's log.
    m_clock.m_dwTick += 61000;
    // 61000 ms is just over the minute after which the row is written.
    m_pKernel->vRoutine();
    C_DataSetTableBody rows;
    // A query left at its defaults sets no filter of its own, so a second logged row would show up
    // in the count.
    ASSERT_TRUE(m_pKernel->bQueryMessages(N_Alarm::T_AlarmMessageQuery{}, rows));
    ASSERT_EQ(rows.iRowCount(), 1);
    const int iCode = rows.iFindColumn("商品代碼");
    ASSERT_GE(iCode, 0);
    EXPECT_EQ(*rows.pText(iCode, rows.iFirstRow()), "2330");
}

}  // namespace
