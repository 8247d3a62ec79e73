#pragma once
// A scripted quote-server peer on the loopback: it accepts the client's
// connection, sends frames and reads what the client sent, through the same
// frame codec. Tests drive the client's passes themselves.
#include "feed/FrameCodec.h"
#include "feed/TCP_FileClient.h"
#include "foundation/LZO1X_Compressor.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

using V = std::vector<uint8_t>;

class C_FakeOwner : public I_TCP_FileClientOwner {
public:
    int64_t llNowSeconds() override { return m_llNow; }
    std::string sProgramStamp() override { return m_sStamp; }
    std::string sDateText() override { return "20261216"; }
    bool bClockRunning() override { return true; }
    void vStartClock(int) override {}
    W_Process* pProcess() override { return nullptr; }
    int64_t m_llNow = 1000;
    std::string m_sStamp = "STAMP1";
};

class C_Peer {
public:
    C_Peer() {
        m_iListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_iListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_iListen, 1);
        socklen_t n = sizeof a;
        ::getsockname(m_iListen, reinterpret_cast<sockaddr*>(&a), &n);
        m_iPort = ntohs(a.sin_port);
        m_coder.vSetKey(kFrameKey, 3);
        m_reader.vSetCoder(m_coder, kFrameCheckSeed);
        m_lzo.bInit();
        m_reader.vSetDecompressor(&m_lzo);
        m_reader.bNewPacketBuf(kFrameMaxPayload, kFramePacketMinimum);
    }
    ~C_Peer() {
        if (m_iSocket >= 0) ::close(m_iSocket);
        ::close(m_iListen);
    }
    bool bAccept(W_TCP_FileClient& client) {
        if (!client.rTcp().bConnectTo(m_iPort, "127.0.0.1")) return false;
        m_iSocket = ::accept(m_iListen, nullptr, nullptr);
        return m_iSocket >= 0;
    }
    void vSendRaw(const V& v) { ASSERT_EQ(::send(m_iSocket, v.data(), v.size(), MSG_NOSIGNAL), (ssize_t)v.size()); }
    // The wire bytes of a packet's frame (in the order they are to be sent).
    V vFrame(const V& packet) {
        V f;
        EXPECT_TRUE(bEncodeFrame(m_coder, kFrameCheckSeed, nullptr, packet.data(), static_cast<int>(packet.size()), f));
        return f;
    }
    void vSend(const V& packet) { vSendRaw(vFrame(packet)); }
    // The packet LZO-compressed on the wire (when that makes it shorter).
    void vSendCompressed(const V& packet) {
        V f;
        EXPECT_TRUE(bEncodeFrame(m_coder, kFrameCheckSeed, &m_lzo, packet.data(), static_cast<int>(packet.size()), f));
        vSendRaw(f);
    }
    // The next packet from the client; empty when none comes within a
    // generous bound (the loopback delivers at once).
    V vNext(int iWaitMs = 2000) {
        W_FrameReader::T_Source src{[&](uint8_t* p, int n) {
                                        pollfd pf{m_iSocket, POLLIN, 0};
                                        if (::poll(&pf, 1, iWaitMs) <= 0) return 0;
                                        ssize_t k = ::recv(m_iSocket, p, static_cast<size_t>(n), 0);
                                        return k <= 0 ? -1 : static_cast<int>(k);
                                    },
                                    [&] { return 0; }};
        for (int i = 0; i < 8; ++i) {
            auto e = m_reader.eRead(src, true);
            if (e == W_FrameReader::READ_PACKET) return V(m_reader.pPacket(), m_reader.pPacket() + m_reader.iPacketLength());
            if (e == W_FrameReader::READ_CLOSE) return {};
        }
        return {};
    }
    // True when nothing more has arrived from the client.
    bool bQuiet() {
        pollfd pf{m_iSocket, POLLIN, 0};
        return ::poll(&pf, 1, 0) == 0;
    }
    int m_iSocket = -1;

private:
    int m_iListen = -1;
    int m_iPort = 0;
    W_EasyCoder m_coder;
    W_FrameReader m_reader;
    W_LZO1X_Compressor m_lzo;
};

inline V vText(uint8_t byType, const std::string& s) {
    V v{byType};
    v.insert(v.end(), s.begin(), s.end());
    v.push_back(0);
    return v;
}

// A client connected to a peer and started (login sent, start-up packets read).
class C_ConnectedClient : public ::testing::Test {
protected:
    void SetUp() override {
        m_pClient = std::make_unique<W_TCP_FileClient>(m_owner, false, nullptr);
        ASSERT_TRUE(m_peer.bAccept(*m_pClient));
        ASSERT_TRUE(m_pClient->bSetName("abc"));
        ASSERT_TRUE(m_pClient->bStart(false));
        m_vStart = {m_peer.vNext(), m_peer.vNext(), m_peer.vNext()};
    }
    void TearDown() override { m_pClient.reset(); }
    // Runs passes until the client has handled what the peer sent.
    // Waits (bounded) until the peer's bytes are readable on the client side.
    void vPasses(int n = 3) {
        pollfd pf{m_pClient->rTcp().iSocket(), POLLIN, 0};
        ::poll(&pf, 1, 2000);
        for (int i = 0; i < n; ++i) m_pClient->vProcessPass();
    }
    std::vector<V> vQueue() {
        std::vector<V> out;
        uint8_t b[8192];
        while (!m_pClient->rReceiveQueue().bEmpty()) {
            int n = m_pClient->rReceiveQueue().iPop(sizeof b, b);
            out.emplace_back(b, b + n);
        }
        return out;
    }
    C_FakeOwner m_owner;
    C_Peer m_peer;
    std::unique_ptr<W_TCP_FileClient> m_pClient;
    std::vector<V> m_vStart;
};
