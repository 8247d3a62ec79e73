// The test back office of the quote server (--trade-reports) against the
// receiver started directly: during the session the server's datagrams of
// the demo account reach the day log as 132-byte records and the report
// channel, the other account's are dropped, the trade kinds are learnt and
// filled in, and the real-time list's rows read the log back.
#include "feed/ControlTexts.h"
#include "feed/LtsSessionHolder.h"
#include "feed/PacketChannels.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "feed/SessionHooks.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/QuoteServer.h"
#include "tradereport/DataProcess.h"
#include "tradereport/TD_Packet_Manager.h"
#include "support/LoopbackTestSupport.h"
#include "support/FreeUdpPorts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

using namespace N_TradeReport;

class TradeReportEndToEnd : public N_TestLoopback::C_LoopbackSessionTest {
protected:
    TradeReportEndToEnd() : C_LoopbackSessionTest(600000) {}
    void SetUp() override {
        m_sSavedRoot = N_Platform::sDataRoot();  // the test program's own, put back at the end
        vOpenSession("twquote-trade-reports");
        N_Feed::rSessionHooks().fnRedirectAllowList = [] { return std::string(); };
        m_thread = std::thread([this] { vManager(); });
    }
    void TearDown() override {
        m_bStop = true;
        m_thread.join();
        vCloseSession();
        N_Platform::vSetDataRoot(m_sSavedRoot);
    }
    // The session's events and sends; the market packets are dropped.
    void vManager() {
        N_System::N_Channel::C_Channel market;
        market.iOpenListener(C_PacketChannels::kNames[PC_DEFAULT]);
        while (!m_bStop) {
            bPumpTsEvents();
            N_Feed::rTsSessionLink().vSendPending();
            vProcessConnectNotices();
            while (market.bHasMessage()) market.vPopFront();
            N_Platform::vSleep(1);
        }
    }
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
    std::string m_sSavedRoot;
};

TEST_F(TradeReportEndToEnd, TheServersReportsOfTheWatchedAccountReachTheDayLogAndTheRows) {
    const uint16_t wPort = N_TestPorts::wFreeUdpPorts(1);
    ASSERT_NE(0, wPort);
    C_TD_Packet_Manager receiver;
    receiver.vSetUdpPort(wPort);
    receiver.vSetSenders("");  // the station's own networks: the server on loopback
    receiver.vSetWatchedAccounts({{"00001234", 0}});
    N_System::N_Channel::C_Channel reports;
    reports.iOpenListener(kTdReportChannel);
    ASSERT_TRUE(receiver.bStart());

    N_QuoteServer::T_ServerOptions t;
    t.sScenario = "tcp-realtime";
    t.iPushIntervalMs = 1;
    t.sTradeReportAccounts = "1234,5678";
    t.wTradeReportPort = wPort;
    N_QuoteServer::C_QuoteServer& server = rStartServer(t);
    m_sServer = server.rOptions().sAddress;
    ASSERT_NO_FATAL_FAILURE(vConnect());

    // Six deals: three of each account, one of each kind for the demo one.
    std::vector<T_TdReportRecord> v;
    auto take = [&] {
        while (reports.bHasMessage()) {
            T_TdReportRecord r;
            if (reports.iFrontSize() == kTdRecordSize) std::memcpy(r.abyData, reports.pFrontData(), kTdRecordSize);
            v.push_back(r);
            reports.vPopFront();
        }
    };
    ASSERT_TRUE(bDrive(
        [&] {
            take();
            return server.iCountLog("-> trade reports:") >= 7 && v.size() >= 3;
        },
        60000));
    receiver.vStop();
    take();  // what came before the stop: each was in the log before it was sent
    std::set<uint8_t> setKinds;
    for (const T_TdReportRecord& r : v) {
        setKinds.insert(r.byKind());
        EXPECT_EQ("1234", sTdField(r, r.bIsFuture() ? N_TdFuture::kAccount : N_TdStock::kAccount));
        const std::string sKind = sTdField(r, r.bIsFuture() ? N_TdFuture::kKindText : N_TdStock::kKindText);
        EXPECT_FALSE(sKind.empty()) << "filled from the kinds the server announced first";
    }
    EXPECT_EQ((std::set<uint8_t>{'1', '3', '5'}), setKinds);
    EXPECT_EQ(3u, receiver.rStockKinds().size());
    EXPECT_EQ(2u, receiver.rFutureKinds().size());
    const auto n = std::filesystem::file_size(m_root / "TDLOG" / sTdLogNameToday());
    EXPECT_EQ(v.size() * kTdRecordSize, n);
    C_DataProcess rows;
    EXPECT_EQ(int32_t(v.size()), rows.iGetRowCount());
}

}  // namespace
