// The receiver's thread on real sockets: datagrams of the test back office
// over UDP and over the IPX stand-in reach the day log and the channel; a
// port that cannot be bound leaves the loop running, traced once.
#include "TdReceiverFixture.h"

#include "foundation/IPX.h"
#include "platform/IpxUdp.h"
#include "shell/SystemConfig.h"

#include "support/FreeUdpPorts.h"

#include <gtest/gtest.h>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

// Here the receiver runs on its own thread. TearDown stops it before the base takes away the clock
// and the data root that the loop uses, and also when an assertion has ended the test early.
class TdReceiverThread : public TdReceiverTest {
protected:
    void TearDown() override {
        if (m_pManager) m_pManager->vStop();
        // The IPX target is shared by the whole process, so it is put back for the tests that
        // follow.
        N_Platform::vSetIpxTarget(0);
        TdReceiverTest::TearDown();
    }
    // Waits for n records; the bound only ends a failing test.
    std::vector<T_TdReportRecord> vWaitForRecords(size_t n) {
        std::vector<T_TdReportRecord> v;
        for (int i = 0; i < 20000 && v.size() < n; ++i) {
            auto w = vMessages();
            v.insert(v.end(), w.begin(), w.end());
            if (v.size() < n) N_Platform::vSleep(1);
        }
        return v;
    }
};

// Port and transport are set before bStart, and sending waits for the trace that the receiver is
// open; a datagram sent earlier could be lost.
TEST_F(TdReceiverThread, UdpDatagramsOfTheBackOfficeReachTheLogAndTheChannel) {
    const uint16_t wPort = N_TestPorts::wFreeUdpPorts(1);
    ASSERT_NE(0, wPort);
    m_pManager->vSetUdpPort(wPort);
    m_pManager->vSetTransport(true);
    C_TraceCapture trace;
    ASSERT_TRUE(m_pManager->bStart());
    ASSERT_TRUE(trace.bWaitForLine("Packet Deal Open"));
    ASSERT_TRUE(m_pManager->bSocketOpen());
    EXPECT_TRUE(trace.bHasLineStarting("◢成交回報收UDP"));
    EXPECT_TRUE(trace.bHasLineStarting("●●●UDP IN[" + std::to_string(wPort) + "] OUT[12906]●●●"));
    C_TdSender s;
    T_StockDeal watched, other;
    watched.sKindCode = "K1";
    other.sAccount = "777";
    T_FutureDeal fut;
    fut.sAccount = "1234";
    // The order matters: the kind entry comes first so that the watched deal can take its text
    // from it, and account "777" comes before the two deals that must arrive.
    for (const auto& p : {vKindEntry('0', "資", "K1"), vStockDeal(other), vStockDeal(watched), vFutureDeal(fut)})
        ASSERT_TRUE(s.bSend(wPort, vDatagram(p)));
    const auto v = vWaitForRecords(2);
    ASSERT_EQ(2u, v.size());
    EXPECT_EQ("資", sTdField(v[0], N_TdStock::kKindText));
    EXPECT_EQ('3', v[1].byKind());
    // Flushed before it was sent: the file holds both already.
    EXPECT_EQ(size_t(2 * kTdRecordSize), vFileBytes(sLogFile()).size());
    // The closing trace and the closed socket are checked right after vStop, so it has to return
    // only when the loop has ended.
    m_pManager->vStop();
    EXPECT_TRUE(trace.bHasLineStarting("C_TD_Packet_Manager Out Run"));
    EXPECT_FALSE(m_pManager->bSocketOpen());
    EXPECT_FALSE(m_pManager->bDayLogOpen()) << "a stopped receiver holds no file";
}

TEST_F(TdReceiverThread, IpxDatagramsOfTheStandInReachTheChannel) {
    // Two neighbouring ports: the receiver listens on wPorts and the office sends from wPorts + 1.
    const uint16_t wPorts = N_TestPorts::wFreeUdpPorts(2);
    ASSERT_NE(0, wPorts);
    N_Platform::vSetIpxTarget(dwAddress("127.0.0.1"));
    m_pManager->vSetIpxSocket(wPorts);
    m_pManager->vSetTransport(false);
    C_TraceCapture trace;
    ASSERT_TRUE(m_pManager->bStart());
    ASSERT_TRUE(trace.bWaitForLine("Packet Deal Open"));
    ASSERT_TRUE(trace.bHasLineStarting("TD RealTime Construct Success"));
    W_IPX office;
    ASSERT_TRUE(office.bOpen(0));
    ASSERT_TRUE(office.bOpenBind(uint16_t(wPorts + 1)));
    const uint8_t abyAll[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    office.vSetDestination(wPorts, abyAll);
    const auto d = vDatagram(vStockDeal(T_StockDeal{}));
    ASSERT_EQ(int(d.size()), office.iSend(d.data(), int(d.size())));
    const auto v = vWaitForRecords(1);
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ("2330", sTdField(v[0], N_TdStock::kCode));
}

TEST_F(TdReceiverThread, APortTakenLeavesTheLoopRunningWithOneTrace) {
    const uint16_t wPort = N_TestPorts::wFreeUdpPorts(1);
    ASSERT_NE(0, wPort);
    // A plain socket holds the port for the first half of the test, so the receiver's bind has to
    // fail.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(wPort);
    ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a));
    m_pManager->vSetUdpPort(wPort);
    C_TraceCapture trace;
    ASSERT_TRUE(m_pManager->bStart());
    ASSERT_TRUE(trace.bWaitForLine("◢█◣UDP收封包失敗[NULL]"));
    // The clock stands still: passes go on, the line is not repeated.
    ASSERT_TRUE(trace.bWaitForLine("Packet Deal Open"));
    // Gives the loop time for further passes, in which a repeated trace line would show.
    for (int i = 0; i < 50; ++i) N_Platform::vSleep(1);
    EXPECT_TRUE(m_pManager->bRunning());
    int n = 0;
    for (const std::string& s : trace.vLines()) n += s.rfind("◢█◣UDP收封包失敗", 0) == 0;
    EXPECT_EQ(1, n);
    // Once the port is free, the next try five seconds on opens it.
    ::close(fd);
    // Five seconds are enough for the next try but stay within the minute in which a repeated line
    // is held back. The port line was traced at the first try, so the count below stays at 1.
    m_clock.m_dwTick += 5000;
    for (int i = 0; i < 20000 && !m_pManager->bSocketOpen(); ++i) N_Platform::vSleep(1);
    EXPECT_TRUE(m_pManager->bSocketOpen());
    m_pManager->vStop();
    int iOpens = 0;
    for (const std::string& s : trace.vLines()) iOpens += s.rfind("●●●UDP IN[", 0) == 0;
    EXPECT_EQ(1, iOpens) << "a retry within the minute is not traced again";
}

}  // namespace

namespace {

// Works on the one shared instance and the global setting, so the setting is saved here and put
// back at the end.
TEST(TdReceiverStartStop, RunsOnlyWithIpxDealAndStopsAgain) {
    const bool bSaved = g_tConfig.bIpxDeal;
    const uint16_t wPort = N_TestPorts::wFreeUdpPorts(1);
    ASSERT_NE(0, wPort);
    N_TradeReport::C_TD_Packet_Manager& r = N_TradeReport::C_TD_Packet_Manager::rInstance();
    r.vSetUdpPort(wPort);
    g_tConfig.bIpxDeal = false;
    N_TradeReport::vConstructTDRealTimePacketManager();
    EXPECT_FALSE(r.bRunning());
    g_tConfig.bIpxDeal = true;
    // Counts the entries of /proc/self/fd. Reading the folder opens a descriptor too, but it does
    // so in both counts and cancels out.
    auto descriptors = [] {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) n += e.path().empty() ? 0 : 1;
        return n;
    };
    // One run first: what a process opens once (the trace's socket) stays.
    N_TradeReport::vConstructTDRealTimePacketManager();
    N_TradeReport::vDestructTDRealTimePacketManager();
    const size_t uBefore = descriptors();
    for (int i = 0; i < 10; ++i) {
        N_TradeReport::vConstructTDRealTimePacketManager();  // a new start stops the running one first
        EXPECT_TRUE(r.bRunning());
        // Waits until this run really has its socket. Otherwise the next start could stop it
        // before anything was opened, and a leak would go unnoticed.
        for (int k = 0; k < 2000 && !r.bSocketOpen(); ++k) N_Platform::vSleep(1);
        EXPECT_TRUE(r.bSocketOpen());
    }
    N_TradeReport::vDestructTDRealTimePacketManager();
    EXPECT_FALSE(r.bRunning());
    EXPECT_FALSE(r.bSocketOpen());
    EXPECT_FALSE(r.bDayLogOpen());
    EXPECT_EQ(uBefore, descriptors()) << "ten runs leave no socket or file open";
    g_tConfig.bIpxDeal = bSaved;
}

}  // namespace
