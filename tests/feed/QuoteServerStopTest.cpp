// The test quote server ends when it is stopped, also while its TCP client
// reads nothing: the scripted runs stop it with their program still
// connected, and a stop that waits for the client would wait without end.
// A client that still reads gets the frames queued before the stop whole:
// a stream cut inside a frame ends the day on half a trade.
#include "support/LoopbackTestSupport.h"
#include "quoteserver/QuoteServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

using N_QuoteServer::C_QuoteServer;
using N_QuoteServer::T_ServerOptions;

std::unique_ptr<C_QuoteServer> pStartServer(int iSalt) {
    for (int i = 0; i < 40; ++i) {
        T_ServerOptions t;
        t.sScenario = "tcp-realtime";
        t.sAddress = N_TestLoopback::sLoopbackAddress(i, iSalt);
        auto p = std::make_unique<C_QuoteServer>(t);
        if (p->bStart()) return p;
    }
    return nullptr;
}

// A client with the smallest receive buffer, connected.
int iConnectSmallClient(C_QuoteServer& server) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int iBuffer = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &iBuffer, sizeof iBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(server.rOptions().wTcpPort);
    if (::inet_pton(AF_INET, server.rOptions().sAddress.c_str(), &a.sin_addr) != 1 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(QuoteServerStop, EndsWhileItsTcpClientReadsNothing) {
    std::unique_ptr<C_QuoteServer> pServer = pStartServer(120);
    ASSERT_TRUE(pServer) << "no loopback address was free";
    C_QuoteServer& server = *pServer;

    // A client that never reads.
    const int fd = iConnectSmallClient(server);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(server.bWaitLog("TCP accepted"));

    // Far more than the socket buffers of both ends hold: the server's
    // sending is held up by the client.
    N_QuoteServer::T_Packet v(3800);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 7919 >> 3);
    for (int i = 0; i < 6000; ++i) server.vSendFrame(v);
    ASSERT_TRUE(server.bWaitLog("TCP send waits for the client to read"));

    std::mutex m;
    std::condition_variable cv;
    bool bStopped = false;
    std::thread stopper([&] {
        server.vStop();
        std::lock_guard<std::mutex> hold(m);
        bStopped = true;
        cv.notify_all();
    });
    {
        std::unique_lock<std::mutex> hold(m);
        // A bound only so that a failure reports itself: the stop does not
        // depend on the client at all.
        EXPECT_TRUE(cv.wait_for(hold, std::chrono::seconds(60), [&] { return bStopped; }))
            << "the server did not stop while its client read nothing";
    }
    // A stop that waited ends once the client goes.
    ::close(fd);
    stopper.join();
    std::string sTcp;
    for (const std::string& s : server.vLog())
        if (s.rfind("TCP", 0) == 0) sTcp += s + "\n";
    EXPECT_GE(server.iFindLog("TCP closed (stopped while the client read nothing)"), 0) << sTcp;
}

// The stop comes while the server's sending waits for a slow client: the
// stream it then receives ends on a frame's end.
TEST(QuoteServerStop, ASlowClientGetsTheQueuedFramesWhole) {
    std::unique_ptr<C_QuoteServer> pServer = pStartServer(121);
    ASSERT_TRUE(pServer) << "no loopback address was free";
    C_QuoteServer& server = *pServer;
    const int fd = iConnectSmallClient(server);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(server.bWaitLog("TCP accepted"));

    N_QuoteServer::T_Packet v(3800);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 7919 >> 3);
    for (int i = 0; i < 3000; ++i) server.vSendFrame(v);
    ASSERT_TRUE(server.bWaitLog("TCP send waits for the client to read"));

    // The client reads on, a little at a time, until the server closes.
    std::string sGot;
    std::atomic<bool> bSlow{true};
    std::thread reader([&] {
        char a[2048];
        for (;;) {
            const ssize_t n = ::recv(fd, a, sizeof a, 0);
            if (n <= 0) return;
            sGot.append(a, static_cast<size_t>(n));
            if (bSlow) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server.vStop();
    bSlow = false;
    reader.join();
    ::close(fd);

    // Each frame is the payload behind its 3-byte header. The frames the
    // server had not taken from its command queue by the stop stay unsent.
    const size_t uFrame = 3 + v.size();
    EXPECT_GT(sGot.size(), 0u);
    EXPECT_EQ(sGot.size() % uFrame, 0u) << "the stream ends inside a frame";
}

}  // namespace
