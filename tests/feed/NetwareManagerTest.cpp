/*
 * Drives the LAN login protocol with packets built in memory: control records start with 0x5C,
 * then a command character, then an eight-character node name. The fixture feeds them to a manager
 * acting as data server and collects its replies through a send hook, so no socket is involved.
 * Time comes from a manual clock, so timeouts pass only when a test moves the tick. Two tests add
 * a second manager as the client side, and the last derives a node id from a network card and
 * reads it back from its file.
 */
#include "feed/NetwareManager.h"
#include "feed/RequestPackets.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"
#include "platform/SocketSys.h"
#include "platform/WinPath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using V = std::vector<uint8_t>;

// Bytes after the name stay zero. The size must be at least 2 plus the name's length, since the
// copy is unchecked; the default 10 exactly fits an eight-character name.
V vPacket(char c, const std::string& sNode, int iSize = 10) {
    V v(size_t(iSize), 0);
    v[0] = 0x5C;
    v[1] = uint8_t(c);
    std::copy(sNode.begin(), sNode.end(), v.begin() + 2);
    return v;
}

// The result is a signed little-endian word at offset 10, so the packet needs at least 12 bytes.
// FF FF reads as 65535 and the cast makes it -1.
int16_t nResultOf(const V& v) { return int16_t(v[10] | (v[11] << 8)); }

class C_NetwareTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The platform keeps a pointer to this member, so TearDown must take it back before the
        // fixture is destroyed.
        N_Platform::vSetClock(&m_clock);
        m_clock.m_dwTick = 10000;
        m_server.rHooks().fnDataServer = [] { return true; };
        // The bytes are copied because the pointer is only relied on during the call. Tests clear
        // the list before the step whose replies they count.
        m_server.rHooks().fnSend = [this](const uint8_t* p, int n) { m_vToClient.emplace_back(p, p + n); };
        m_server.rHooks().fnServerSave = [] { return false; };
        m_server.vResetClientRegistry();
        // Two places are enough for the third distinct node to meet the limit.
        m_server.vSetMaxClientNo(2);
    }
    void TearDown() override { N_Platform::vSetClock(nullptr); }
    // The default sender is the address a node gets registered under, so a test passes another one
    // only to act as a different host.
    void vFromClient(const V& v, bool bRealTime = false, const std::string& sSender = "192.168.1.5:18794") {
        m_server.vProcessLanPacket(int(v.size()), v.data(), bRealTime, sSender);
    }
    N_Platform::C_ManualClock m_clock;
    C_NetwareManager m_server;
    std::vector<V> m_vToClient;
};

TEST_F(C_NetwareTest, RegisterAnswersAndLimits) {
    // The repeated AAAA0001 is answered with 1 again but takes no second place. AAAA0002 therefore
    // still fits under the limit of 2, AAAA0003 gets 0, and the count ends at 2.
    struct {
        const char* pszNode;
        int16_t nResult;
    } const aCases[] = {{"AAAA0001", 1}, {"AAAA0001", 1}, {"AAAA0002", 1}, {"AAAA0003", 0}};
    for (const auto& c : aCases) {
        m_vToClient.clear();
        vFromClient(vPacket('?', c.pszNode));
        ASSERT_EQ(m_vToClient.size(), 1u) << c.pszNode;
        const V& r = m_vToClient[0];
        ASSERT_EQ(r.size(), 31u);
        EXPECT_EQ(r[1], '/');
        EXPECT_EQ(C_NetwareManager::sNodeField(r.data() + 2), c.pszNode);
        EXPECT_EQ(nResultOf(r), c.nResult) << c.pszNode;
    }
    EXPECT_EQ(m_server.nCurClientNo(), 2);
    // A limit above the maximum is cut to kMaxClients. A limit of 0 is accepted as it is and turns
    // the next new node away.
    m_server.vSetMaxClientNo(1000);
    EXPECT_EQ(m_server.nMaxClientNo(), C_NetwareManager::kMaxClients);
    m_server.vSetMaxClientNo(0);
    m_vToClient.clear();
    vFromClient(vPacket('?', "AAAA0009"));
    EXPECT_EQ(nResultOf(m_vToClient.at(0)), 0);
}

TEST_F(C_NetwareTest, LogoutAndRollCall) {
    vFromClient(vPacket('?', "AAAA0001"));
    vFromClient(vPacket('?', "AAAA0002"));
    m_vToClient.clear();
    // The first logout removes the node and answers -1; the second finds no such node and answers
    // 0. Both replies are 12 bytes, against 31 for a registration.
    vFromClient(vPacket('!', "AAAA0002"));
    vFromClient(vPacket('!', "AAAA0002"));
    ASSERT_EQ(m_vToClient.size(), 2u);
    EXPECT_EQ(m_vToClient[0].size(), 12u);
    EXPECT_EQ(nResultOf(m_vToClient[0]), -1);
    EXPECT_EQ(nResultOf(m_vToClient[1]), 0);
    vFromClient(vPacket('?', "AAAA0002"));
    // The roll call: one client answers with the quiet notice, the other is silent.
    m_server.vReSetClientNodeID();
    // The roll call began at tick 10000 and the answer comes at 11000. Removal at 11000 drops
    // nobody, as the silent node may still answer. After another kAnswerWindowMs only the node
    // that answered is left.
    m_clock.m_dwTick += 1000;
    m_vToClient.clear();
    vFromClient(vPacket('%', "AAAA0001"));
    EXPECT_TRUE(m_vToClient.empty());  // quiet: no answer
    m_server.vRemoveInvalidClients();
    EXPECT_EQ(m_server.nCurClientNo(), 2);  // still inside the 5 s window
    m_clock.m_dwTick += C_NetwareManager::kAnswerWindowMs;
    m_server.vRemoveInvalidClients();
    EXPECT_TRUE(m_server.bRegistered("AAAA0001"));
    EXPECT_FALSE(m_server.bRegistered("AAAA0002"));
    EXPECT_EQ(m_server.nCurClientNo(), 1);
    EXPECT_NE(m_server.sNodeListText().find("[  1] NodeID=[AAAA0001]"), std::string::npos);
}

TEST_F(C_NetwareTest, OnlyTheNodeItselfLogsOut) {
    vFromClient(vPacket('?', "AAAA0001"));
    m_vToClient.clear();
    // Same node name, different host: the logout is dropped without a reply, and the registration
    // stays.
    vFromClient(vPacket('!', "AAAA0001"), false, "192.168.1.66:18794");
    EXPECT_TRUE(m_vToClient.empty());
    EXPECT_TRUE(m_server.bRegistered("AAAA0001"));
    vFromClient(vPacket('!', "AAAA0001"));
    EXPECT_FALSE(m_server.bRegistered("AAAA0001"));
    // Re-registering from a new address (a new card) moves the node there.
    vFromClient(vPacket('?', "AAAA0001"));
    // The quiet notice also registers, so it carries the node to the sender's address. The old
    // address must stop counting as registered, or records from it would still be accepted.
    vFromClient(vPacket('%', "AAAA0001"), false, "192.168.1.7:18794");
    EXPECT_FALSE(m_server.bRegisteredSender("192.168.1.5:18794"));
    EXPECT_TRUE(m_server.bRegisteredSender("192.168.1.7:18794"));
}

TEST_F(C_NetwareTest, TestToolPacketsOnlyWhenEnabled) {
    // With no fnToolPackets hook set, the tool's own registration is ignored just like the logout
    // of every entry below. Setting the hook to true makes the same '$' packet take effect.
    V v = vPacket('&', "TOOL0001", 11);
    v[10] = 3;
    vFromClient(v);
    EXPECT_FALSE(m_server.bRegistered("TOOL0001"));
    vFromClient(vPacket('?', "AAAA0001"));
    vFromClient(vPacket('$', "AAAA0001"));  // "logout of every entry": ignored
    EXPECT_TRUE(m_server.bRegistered("AAAA0001"));
    m_server.rHooks().fnToolPackets = [] { return true; };
    vFromClient(vPacket('$', "AAAA0001"));
    EXPECT_FALSE(m_server.bRegistered("AAAA0001"));
}

// A registered client's records reach the quote server in real time, all
// but its control records (0x5C) and LAN requests (0xD1, served here);
// senders no client registered from are refused.
TEST_F(C_NetwareTest, EveryRecordOfAClientButControlAndLanRequestsReachesTheQuoteServer) {
    // The listener has to be open before the first record is passed on, because the loop below
    // reads the forwarded records from it.
    N_System::N_Channel::C_Channel sent;
    sent.iOpenListener(N_Feed::sSendChannelName(0));
    std::vector<V> vServed;
    m_server.rHooks().fnServeLanRequest = [&](const uint8_t* p, int n) {
        vServed.emplace_back(p, p + n);
        return true;
    };
    const V vSubscribe = {'$', '+', '*', 1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const V vStatus = {'C', 'C', 1, 2, 3, 4, 5};
    const V vNamed = {'$', 'R', 'E', '_', 'L', 'O', 'G', 'I', 'N', 0};
    const V vBackFill = {0xD1, 0xC9, 0x01, 0x30, 0x23, 0x01};
    const V vControl = vPacket('Z', "AAAA0001");  // an unknown control record
    const std::string sClient = "192.168.1.5:18794";
    // The rows share one server and their order matters: the first two run before the register
    // row, and the later ones rely on it. The closing LAN request also shows that the unknown
    // control record before it did not end the registration.
    struct T_Case {
        const char* pszWhat;
        V v;
        bool bRealTime;
        std::string sSender;
        bool bSent, bServed;
    } const cases[] = {
        {"a subscription of an unregistered sender", vSubscribe, true, sClient, false, false},
        {"a LAN request of an unregistered sender", vBackFill, true, sClient, false, false},
        {"register", vPacket('?', "AAAA0001"), false, sClient, false, false},
        {"another host", vSubscribe, true, "192.168.1.6:18794", false, false},
        {"no sender", vBackFill, true, "", false, false},
        {"a subscription out of real time", vSubscribe, false, sClient, false, false},
        {"a status request out of real time", vStatus, false, sClient, false, false},
        {"a status request", vStatus, true, sClient, true, false},
        {"a subscription", vSubscribe, true, sClient, true, false},
        {"a named command", vNamed, true, sClient, true, false},
        {"a control record", vControl, true, sClient, false, false},
        {"a LAN request", vBackFill, true, sClient, false, true},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        vServed.clear();
        vFromClient(c.v, c.bRealTime, c.sSender);
        std::vector<V> vSent;
        // Draining the channel completely keeps a record sent by one row from being counted in the
        // next.
        while (sent.bHasMessage()) {
            vSent.emplace_back(sent.pFrontData(), sent.pFrontData() + sent.iFrontSize());
            sent.vPopFront();
        }
        EXPECT_EQ(vSent, c.bSent ? std::vector<V>{c.v} : std::vector<V>{});
        EXPECT_EQ(vServed, c.bServed ? std::vector<V>{c.v} : std::vector<V>{});
    }
}

TEST_F(C_NetwareTest, ClientLogsInAndOutThroughTheDataServer) {
    C_NetwareManager client;
    // The id from the command line is put in upper case and cut to eight characters, the width of
    // the packet's name field.
    client.vSetNodeIDFromCommandLine("abcdefghij");
    EXPECT_EQ(client.sNodeId(), "ABCDEFGH");
    std::deque<V> dInbox;
    // The client's send runs the server at once, so the reply already lies in m_vToClient when the
    // client next polls. The poll hook moves it to the inbox and hands over one record per call,
    // with 0 for none. Sleeping moves the shared clock, so waiting costs no real time.
    client.rHooks().fnSend = [&](const uint8_t* p, int n) { vFromClient(V(p, p + n)); };
    client.rHooks().fnSleep = [&](uint32_t dw) { m_clock.m_dwTick += dw; };
    client.rHooks().fnPollRecord = [&](uint8_t* p, int n) {
        for (const V& v : m_vToClient) dInbox.push_back(v);
        m_vToClient.clear();
        if (dInbox.empty()) return 0;
        const V v = dInbox.front();
        dInbox.pop_front();
        std::copy(v.begin(), v.begin() + std::min<long>(n, long(v.size())), p);
        return int(v.size());
    };
    // A reply for another node changes nothing.
    const V vOther = [] {
        // A reply of success, result 1, but for node ZZZZ0001. The client must compare the name
        // before taking the result, so its status stays -1.
        V v = vPacket('/', "ZZZZ0001", 31);
        v[10] = 1;
        return v;
    }();
    client.vProcessLanPacket(int(vOther.size()), vOther.data(), false);
    EXPECT_EQ(client.nLoginStatus(), -1);
    EXPECT_EQ(client.iClientLogin(), 1);
    EXPECT_TRUE(m_server.bRegistered("ABCDEFGH"));
    client.vClientLogout();
    EXPECT_FALSE(m_server.bRegistered("ABCDEFGH"));
    EXPECT_EQ(client.nLoginStatus(), -1);
}

TEST_F(C_NetwareTest, NoDataServerGivesUpAfterTwentyTries) {
    C_NetwareManager client;
    int iSent = 0;
    client.rHooks().fnSend = [&](const uint8_t*, int) { ++iSent; };
    // Each sleep counts as 10 ms whatever was asked for, so the waiting loop advances in small
    // steps and ends without real delay.
    client.rHooks().fnSleep = [&](uint32_t) { m_clock.m_dwTick += 10; };
    client.rHooks().fnPollRecord = [](uint8_t*, int) { return 0; };
    const uint32_t dwStart = m_clock.m_dwTick;
    EXPECT_EQ(client.iClientLogin(), -1);
    EXPECT_EQ(iSent, 20);
    // Twenty unanswered tries of at least 1980 ms each make 39600 ms or more on the manual clock.
    EXPECT_GE(m_clock.m_dwTick - dwStart, 20u * 1980u);
}

TEST(NetwareNodeId, FromTheFirstCardAndKeptInItsFile) {
    const auto root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_node"));
    std::filesystem::create_directories(root);
    // The id file is kept under the data root, so a fresh temporary folder guarantees that no
    // earlier id is found.
    N_Platform::vSetDataRoot(root.string());
    N_Platform::T_Adapter lo, eth, eth2;
    lo.bLoopback = true;
    eth.iMacLength = eth2.iMacLength = 6;
    const uint8_t a1[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, a2[6] = {0x00, 0x11, 0xAA, 0xBB, 0xCC, 0xDD};
    std::copy(a1, a1 + 6, eth.abyMac);
    std::copy(a2, a2 + 6, eth2.abyMac);
    // The loopback adapter comes first and must be passed over. The id is the last four bytes of
    // the card's address in reverse order, as hex: 00 11 22 33 44 55 gives 55443322.
    N_Platform::vSetAdapterLister([&] { return std::vector<N_Platform::T_Adapter>{lo, eth}; });
    C_NetwareManager m;
    m.vSetNodeID();
    EXPECT_EQ(m.sNodeId(), "55443322");
    EXPECT_EQ(m.sNodeFolder(), "55443322\\");
    // Another card later: the stored id stays.
    N_Platform::vSetAdapterLister([&] { return std::vector<N_Platform::T_Adapter>{eth2}; });
    C_NetwareManager m2;
    // The second card alone would give DDCCBBAA, so getting 55443322 proves that the id came from
    // the file.
    m2.vSetNodeID();
    EXPECT_EQ(m2.sNodeId(), "55443322");
    // Without a card the id is empty, whatever the file holds; a switch
    // given after it overrides it.
    N_Platform::vSetAdapterLister([&] { return std::vector<N_Platform::T_Adapter>{lo}; });
    C_NetwareManager m3;
    m3.vSetNodeID();
    EXPECT_EQ(m3.sNodeId(), "");
    m3.vSetNodeIDFromCommandLine("node0001");
    EXPECT_EQ(m3.sNodeId(), "NODE0001");
    // The listers capture this test's local adapters by reference, so none may stay installed
    // after it returns.
    N_Platform::vSetAdapterLister({});
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
