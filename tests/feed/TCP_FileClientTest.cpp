// The framed client against a scripted loopback peer.
#include "FeedPeer.h"
#include "platform/Clock.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <cstring>

namespace {

V vWithLength(uint8_t byType, const V& body) {
    V v(3 + body.size());
    v[0] = byType;
    v[1] = static_cast<uint8_t>(body.size() & 0xFF);
    v[2] = static_cast<uint8_t>(body.size() >> 8);
    std::copy(body.begin(), body.end(), v.begin() + 3);
    return v;
}

}  // namespace

using FileClientSession = C_ConnectedClient;

TEST_F(FileClientSession, StartSendsLoginOfferAndStamp) {
    EXPECT_EQ(m_vStart[0], (V{1, 'L', 'o', 'g', 'i', 'n', 0x03, ':', 'a', 'b', 'c', 0}));
    EXPECT_EQ(m_vStart[1], vText(254, lzo_version_string()));
    EXPECT_EQ(m_vStart[2], (V{41, 0x81, 'S', 'T', 'A', 'M', 'P', '1', 0}));
    uint8_t s = m_pClient->byState();
    EXPECT_TRUE(s & W_TCP_FileClient::STATE_LOGIN);
    EXPECT_TRUE(s & W_TCP_FileClient::STATE_OFFER);
    EXPECT_TRUE(s & W_TCP_FileClient::STATE_STAMP);
    EXPECT_TRUE(m_peer.bQuiet());
}

TEST_F(FileClientSession, KeepAliveIsAnsweredExactlyOnce) {
    m_peer.vSend({0});
    vPasses();
    EXPECT_EQ(m_peer.vNext(), V{0});
    EXPECT_TRUE(m_peer.bQuiet());
}

TEST_F(FileClientSession, DataPacketsFillTheReceiveQueue) {
    m_peer.vSend(vWithLength(8, {'a', 'b'}));
    m_peer.vSend(vWithLength(11, {1, 'x', 0, 2, 'y', 'z'}));
    V big(200, 'q');
    V batch{0x80, 200};
    batch.insert(batch.end(), big.begin(), big.end());
    batch.push_back(1);
    batch.push_back('w');
    m_peer.vSend(vWithLength(12, batch));
    vPasses();
    auto q = vQueue();
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0], (V{'a', 'b'}));
    EXPECT_EQ(q[1], (V{'x'}));
    EXPECT_EQ(q[2], (V{'y', 'z'}));
    EXPECT_EQ(q[3], big);
    EXPECT_EQ(q[4], V{'w'});
}

// The stream is read many frames at a time: frames that came in one piece,
// or cut anywhere (a header, a payload), come out whole and in order.
TEST_F(FileClientSession, FramesArriveWholeWhereverTheStreamIsCut) {
    std::vector<V> vSent;
    for (int i = 0; i < 40; ++i) vSent.push_back(V(static_cast<size_t>(1 + i * 7), static_cast<uint8_t>('a' + i % 26)));
    // The frames are encoded in the order they are sent, once per case.
    auto vWireOfSent = [&] {
        V vWire;
        for (const V& b : vSent) {
            const V f = m_peer.vFrame(vWithLength(8, b));
            vWire.insert(vWire.end(), f.begin(), f.end());
        }
        return vWire;
    };
    // Cuts: none, inside the first header, after it, inside a payload, many.
    const std::vector<std::vector<size_t>> kCuts = {{}, {1}, {3}, {3, 5}, {2, 9, 10, 200, 201, 202, 700}};
    for (const auto& vCuts : kCuts) {
        const V vWire = vWireOfSent();
        size_t uFrom = 0;
        for (size_t uCut : vCuts) {
            m_peer.vSendRaw(V(vWire.begin() + uFrom, vWire.begin() + uCut));
            vPasses(1);
            uFrom = uCut;
        }
        m_peer.vSendRaw(V(vWire.begin() + uFrom, vWire.end()));
        std::vector<V> vGot;
        for (int i = 0; i < 20 && vGot.size() < vSent.size(); ++i) {
            vPasses(1);
            for (V& v : vQueue()) vGot.push_back(std::move(v));
        }
        EXPECT_EQ(vGot, vSent) << "cut into " << vCuts.size() + 1 << " pieces";
    }
}

// The frames read ahead of the peer's end are all handled before the client
// takes the end for a close.
TEST_F(FileClientSession, FramesBeforeThePeersEndAreHandledBeforeTheClose) {
    for (int i = 0; i < 3; ++i) m_peer.vSend(vWithLength(8, {static_cast<uint8_t>('x' + i)}));
    ::shutdown(m_peer.m_iSocket, SHUT_WR);
    std::vector<V> vGot;
    for (int i = 0; i < 10 && !m_pClient->bIsClosed(); ++i) {
        vPasses(1);
        for (V& v : vQueue()) vGot.push_back(std::move(v));
    }
    for (V& v : vQueue()) vGot.push_back(std::move(v));
    EXPECT_EQ(vGot, (std::vector<V>{{'x'}, {'y'}, {'z'}}));
    EXPECT_TRUE(m_pClient->bIsClosed());
}

TEST_F(FileClientSession, ReceiveQueueAtItsLimitStopsReading) {
    for (int i = 0; i < W_TCP_FileClient::kReceiveLimit + 5; ++i)
        m_peer.vSend(vWithLength(8, {static_cast<uint8_t>(i)}));
    vPasses();
    EXPECT_EQ(m_pClient->rReceiveQueue().iCount(), W_TCP_FileClient::kReceiveLimit);
    vQueue();
    vPasses();
    EXPECT_EQ(m_pClient->rReceiveQueue().iCount(), 5);
}

TEST_F(FileClientSession, AFullReceiveQueueEndsThePassInsteadOfAskingTheSocketOnAndOn) {
    constexpr int kMore = 50;
    for (int i = 0; i < W_TCP_FileClient::kReceiveLimit + kMore; ++i)
        m_peer.vSend(vWithLength(8, {static_cast<uint8_t>(i)}));
    // One pass fills the queue; the frames beyond its room stay on the
    // socket. The pass must end there, not look at the socket again and
    // again while nothing can be read (it spun on a busy day).
    const uint64_t uBefore = m_pClient->uPendingChecks();
    vPasses(1);
    const uint64_t uChecks = m_pClient->uPendingChecks() - uBefore;
    ASSERT_EQ(m_pClient->rReceiveQueue().iCount(), W_TCP_FileClient::kReceiveLimit);
    EXPECT_LE(uChecks, 4u * W_TCP_FileClient::kReceiveLimit);
    vQueue();
    vPasses();
    EXPECT_EQ(m_pClient->rReceiveQueue().iCount(), kMore);
}

TEST_F(FileClientSession, BatchesNeverExceedTheCapacity) {
    V block(700, 'b');
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(m_pClient->bSendData(block.data(), 700));
    std::vector<V> batches;
    for (int i = 0; i < 6 && (batches.empty() || !m_pClient->rBatchQueue().bEmpty()); ++i) {
        m_pClient->vProcessPass();
        batches.push_back(m_peer.vNext());
    }
    int iBlocks = 0;
    for (const V& b : batches) {
        ASSERT_GE(b.size(), 3u);
        EXPECT_EQ(b[0], 12);
        EXPECT_LE(static_cast<int>(b.size()), m_pClient->iCapacity());
        size_t i = 3;
        while (i < b.size()) {
            int n = 0;
            i += static_cast<size_t>(W_DynamicShort::iDecode(b.data() + i, static_cast<int>(b.size() - i), n));
            EXPECT_EQ(n, 700);
            i += static_cast<size_t>(n);
            ++iBlocks;
        }
    }
    EXPECT_EQ(iBlocks, 5);
    EXPECT_EQ(batches.size(), 3u);  // two blocks fit in 2048 bytes, the rest waits
}

TEST_F(FileClientSession, StrayByteAfterLoginIsSkipped) {
    m_peer.vSendRaw({0x33});
    m_peer.vSend(vWithLength(8, {'o', 'k'}));
    vPasses();
    EXPECT_FALSE(m_pClient->bIsClosed());
    auto q = vQueue();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0], (V{'o', 'k'}));
}

TEST_F(FileClientSession, OverlongFrameClosesTheConnection) {
    uint16_t w = 3841;
    V h = {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8), byFrameCheck(w, kFrameCheckSeed)};
    for (int i = 0; i < 3; ++i) h[static_cast<size_t>(i)] ^= kFrameKey[i];
    m_peer.vSendRaw(h);
    vPasses();
    EXPECT_TRUE(m_pClient->bIsClosed());
}

TEST_F(FileClientSession, CompressionAfterTheServerAgrees) {
    V data(300, 'z');
    m_peer.vSend({254});
    vPasses();
    EXPECT_TRUE(m_pClient->byState() & W_TCP_FileClient::STATE_COMPRESS);
    ASSERT_TRUE(m_pClient->bSendFrameLocked(data.data(), 300, true));
    EXPECT_EQ(m_peer.vNext(), data);  // the peer unpacked it
}

TEST_F(FileClientSession, KeepAliveScheduleUnderAFakeClock) {
    // Sends every 25 s until four went unanswered. With nothing at all from
    // the server since the first while its last date packet said the stocks
    // trade, the link is broken then; with compressed data still coming
    // (which clears no miss), or a market that is not trading (before any
    // date packet, in the pre-open, after the close), three silent 20 s
    // steps follow, then a send that brings the miss count back to 2.
    struct T_Step {
        int64_t llAt;
        bool bSends;
        int iMiss;
        bool bOpen;
    };
    const T_Step aBroken[] = {{1025, false, 0, true}, {1026, true, 1, true}, {1051, false, 1, true},
                              {1052, true, 2, true},  {1078, true, 3, true}, {1104, true, 4, false}};
    const T_Step aKept[] = {{1025, false, 0, true}, {1026, true, 1, true}, {1051, false, 1, true},
                            {1052, true, 2, true},  {1078, true, 3, true}, {1104, true, 4, true},
                            {1129, false, 4, true}, {1130, false, 5, true}, {1151, false, 6, true},
                            {1172, false, 7, true}, {1193, true, 2, true}, {1219, true, 3, true}};
    // The date packet 'Z': status, trading minutes, date.
    const auto vDate = [](uint8_t byStatus) { return vWithLength(8, {'Z', byStatus, 0x0E, 0x01, 1, 2, 3, 4}); };
    const struct {
        const char* pszWhat;
        const T_Step* pSteps;
        size_t uSteps;
        int iStatus;  // of the date packet sent first; -1 none
        bool bData;
        bool bBatched;  // the date packet inside a batch
    } aCases[] = {
        {"silent while trading", aBroken, std::size(aBroken), 0xBB, false, false},
        {"silent while trading, the date in a batch", aBroken, std::size(aBroken), 0xBB, false, true},
        {"silent before any date packet", aKept, std::size(aKept), -1, false, false},
        {"silent in the pre-open", aKept, std::size(aKept), 0xCC, false, false},
        {"silent after the close", aKept, std::size(aKept), 0xFF, false, false},
        {"silent on a day without a clock", aKept, std::size(aKept), 0xAA, false, false},
        {"compressed data while trading", aKept, std::size(aKept), 0xBB, true, false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        if (&c != &aCases[0]) {
            // A client of its own, started at the same time.
            TearDown();
            m_owner.m_llNow = 1000;
            SetUp();
        }
        if (c.iStatus >= 0) {
            const V z = vDate(static_cast<uint8_t>(c.iStatus));
            if (c.bBatched) {
                V batch{1, 'x', 8};
                batch.insert(batch.end(), z.begin() + 3, z.end());
                m_peer.vSend(vWithLength(11, batch));
            } else {
                m_peer.vSend(z);
            }
            vPasses(1);
            EXPECT_EQ(m_pClient->byMarketStatus(), c.iStatus);
            (void)vQueue();
        }
        for (size_t i = 0; i < c.uSteps; ++i) {
            const T_Step& s = c.pSteps[i];
            SCOPED_TRACE(s.llAt);
            if (c.bData && s.llAt == 1078) {
                m_owner.m_llNow = 1090;
                m_peer.vSendCompressed(V(300, 'z'));
                vPasses(1);
            }
            m_owner.m_llNow = s.llAt;
            EXPECT_EQ(m_pClient->bCheckAlive(false), s.bOpen);
            EXPECT_EQ(m_pClient->iMissCount(), s.iMiss);
            if (s.bSends)
                EXPECT_EQ(m_peer.vNext(), V{0});
            else
                EXPECT_TRUE(m_peer.bQuiet());
        }
        EXPECT_EQ(m_pClient->bIsClosed(), c.pSteps == aBroken);
        if (c.pSteps == aBroken) continue;
        // An uncompressed packet from the server clears the count.
        m_peer.vSend({7, 1});
        vPasses(1);
        EXPECT_EQ(m_pClient->iMissCount(), 0);
    }
}

TEST_F(FileClientSession, LoginRequestAndUnknownTypes) {
    V req{1};
    req.resize(9);
    int32_t a = 5, b = 5;
    std::memcpy(req.data() + 1, &a, 4);
    std::memcpy(req.data() + 5, &b, 4);
    EXPECT_TRUE(m_pClient->bDispatch(req.data(), 9));
    EXPECT_TRUE(m_peer.bQuiet());  // already logged in: nothing resent
    const uint8_t unknown[] = {99, 1, 2};
    EXPECT_FALSE(m_pClient->bDispatch(unknown, 3));
    const uint8_t accepted3[] = {3, 1}, refused3[] = {3, 2};
    EXPECT_TRUE(m_pClient->bDispatch(accepted3, 2));
    EXPECT_FALSE(m_pClient->bDispatch(refused3, 2));
}

TEST(FileClient, LoginRefusedWhenTheNameDoesNotFit) {
    C_FakeOwner owner;
    C_Peer peer;
    W_TCP_FileClient client(owner, false, nullptr);
    ASSERT_TRUE(peer.bAccept(client));
    std::string sLong(2040, 'n');
    ASSERT_TRUE(client.bSetName(sLong.c_str()));
    ASSERT_TRUE(client.bStart(false));
    EXPECT_FALSE(client.byState() & W_TCP_FileClient::STATE_LOGIN);
    EXPECT_EQ(peer.vNext()[0], 254);  // the offer still goes out
}

TEST(FileClient, BadCheckBeforeLoginCloses) {
    C_FakeOwner owner;
    C_Peer peer;
    W_TCP_FileClient client(owner, false, nullptr);
    ASSERT_TRUE(peer.bAccept(client));
    ASSERT_TRUE(client.bStart(false));  // no name: no login
    peer.vSendRaw({0x10, 0x20, 0x30});
    pollfd pf{client.rTcp().iSocket(), POLLIN, 0};
    ::poll(&pf, 1, 2000);
    client.vProcessPass();
    EXPECT_TRUE(client.bIsClosed());
}

TEST(FileClient, WorkerThreadRunsTheSession) {
    C_FakeOwner owner;
    C_Peer peer;
    W_TCP_FileClient client(owner, false, nullptr);
    ASSERT_TRUE(peer.bAccept(client));
    ASSERT_TRUE(client.bSetName("thr"));
    ASSERT_TRUE(client.bStart(true));
    for (int i = 0; i < 3; ++i) peer.vNext();
    peer.vSend({0});
    EXPECT_EQ(peer.vNext(), V{0});
    ASSERT_TRUE(client.bSendData("req", 0));
    V batch = peer.vNext();
    EXPECT_EQ(batch, (V{12, 5, 0, 4, 'r', 'e', 'q', 0}));
    client.vStop();
    EXPECT_FALSE(client.bRunning());
}

// The owner's thread looks at and closes the link while the worker thread runs the session:
// it only asks, and the worker does the closing on its own thread.
class FileClientWorker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_peer.bAccept(m_client));
        ASSERT_TRUE(m_client.bSetName("thr"));
        ASSERT_TRUE(m_client.bStart(true));
        for (int i = 0; i < 3; ++i) ASSERT_FALSE(m_peer.vNext().empty());
    }
    // Waits (bounded) for the worker to take what the peer sent; the owner's thread checks the
    // link between pops as the TCP manager does.
    std::vector<V> vTake(size_t n) {
        std::vector<V> out;
        uint8_t b[64];
        for (int i = 0; i < 10000 && out.size() < n; ++i) {
            EXPECT_FALSE(m_client.bIsClosed());
            int k = m_client.rReceiveQueue().iPop(sizeof b, b);
            if (k > 0)
                out.emplace_back(b, b + k);
            else
                N_Platform::vSleep(1);
        }
        return out;
    }
    // True once the peer reads the end of the stream.
    bool bPeerSeesEnd() {
        uint8_t b[256];
        for (;;) {
            pollfd pf{m_peer.m_iSocket, POLLIN, 0};
            if (::poll(&pf, 1, 5000) <= 0) return false;
            ssize_t k = ::recv(m_peer.m_iSocket, b, sizeof b, 0);
            if (k <= 0) return k == 0;
        }
    }
    bool bClosedSeen() {
        for (int i = 0; i < 5000; ++i) {
            if (m_client.bIsClosed()) return true;
            N_Platform::vSleep(1);
        }
        return false;
    }
    C_FakeOwner m_owner;
    C_Peer m_peer;
    W_TCP_FileClient m_client{m_owner, false, nullptr};
};

TEST_F(FileClientWorker, CloseFromTheOwnerFlushesTheBatchThenTheWorkerEnds) {
    for (uint8_t i = 0; i < 40; ++i) m_peer.vSend(vWithLength(8, {i, 'p'}));
    std::vector<V> got = vTake(40);
    ASSERT_EQ(got.size(), 40u);
    EXPECT_EQ(got[39], (V{39, 'p'}));

    ASSERT_TRUE(m_client.bSendData("bye", 0));
    m_client.vClose();
    // What was queued still goes out before the socket closes.
    EXPECT_EQ(m_peer.vNext(), (V{12, 5, 0, 4, 'b', 'y', 'e', 0}));
    EXPECT_TRUE(bPeerSeesEnd());
    EXPECT_TRUE(bClosedSeen());
    m_client.vStop();
    EXPECT_FALSE(m_client.bRunning());
    EXPECT_EQ(m_client.rTcp().iSocket(), -1);
    EXPECT_TRUE(m_client.rTcp().bReconnectNeeded());
    EXPECT_FALSE(m_client.bSendData("late", 0));
}

TEST_F(FileClientWorker, ThePeerClosingIsSeenByTheOwnerAndTheSameClientStartsAgain) {
    m_peer.vSend(vWithLength(8, {'a'}));
    ASSERT_EQ(vTake(1).size(), 1u);
    ::close(m_peer.m_iSocket);
    m_peer.m_iSocket = -1;
    ASSERT_TRUE(bClosedSeen());
    for (int i = 0; i < 5000 && m_client.bRunning(); ++i) N_Platform::vSleep(1);
    ASSERT_FALSE(m_client.bRunning());
    EXPECT_TRUE(m_client.rReceiveQueue().bEmpty());

    // The reconnect the TCP manager makes: the same object, a new connection, a new worker.
    C_Peer again;
    ASSERT_TRUE(again.bAccept(m_client));
    ASSERT_TRUE(m_client.bStart(true));
    EXPECT_EQ(again.vNext(), (V{1, 'L', 'o', 'g', 'i', 'n', 0x03, ':', 't', 'h', 'r', 0}));
    EXPECT_FALSE(m_client.bIsClosed());
    again.vSend(vWithLength(8, {'b'}));
    std::vector<V> got = vTake(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], V{'b'});
}
