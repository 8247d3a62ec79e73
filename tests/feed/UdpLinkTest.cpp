/*
 * Checks how C_UdpLink splits datagrams into packets, which senders it listens to, and what ends
 * its wait. The datagram tests pass bytes straight to vHandleDatagram and need no socket; the link
 * hands each packet to the callback it was built with, and T_Sink collects them. The socket tests
 * use real loopback sockets on ports the kernel picks, with bounded polls so that a lost datagram
 * fails the test instead of blocking it.
 */
#include "feed/UdpLink.h"
#include "foundation/LzoCompresser.h"
#include "platform/Clock.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using V = std::vector<uint8_t>;

// The callback captures this, so a sink must stay in place and outlive its link; the tests declare
// it first. The bytes are copied during the call, so nothing depends on the link's buffer
// afterwards.
struct T_Sink {
    std::vector<V> vEvents;
    C_UdpLink::T_Post fn() {
        return [this](const uint8_t* p, int n) { vEvents.emplace_back(p, p + n); };
    }
};

// The first byte chooses the form: 0x00 starts a list of sub-packets, each behind a length byte,
// 0xFF a compressed datagram, and 0x18 here a packet delivered whole. In {0x00, 0x01, 0x41, 0x03,
// 0x42} the 0x41 is delivered, then length 3 with one byte left ends the walk; what was delivered
// before stays delivered.
TEST(UdpLinkDatagram, FormsOfTheDatagram) {
    struct {
        const char* pszName;
        V vDatagram;
        std::vector<V> vEvents;
    } const aCases[] = {
        {"two sub-packets", {0x00, 0x03, 0x41, 0x42, 0x43, 0x02, 0x44, 0x45}, {{0x41, 0x42, 0x43}, {0x44, 0x45}}},
        {"a sub-packet past the end", {0x00, 0x05, 0x41, 0x42}, {}},
        {"an empty sub-packet is skipped", {0x00, 0x00, 0x03, 0x41, 0x42, 0x43}, {{0x41, 0x42, 0x43}}},
        {"the list stops at the first that does not fit", {0x00, 0x01, 0x41, 0x03, 0x42}, {{0x41}}},
        {"a whole packet", {0x18, 0x00, 0x0A, 0x00}, {{0x18, 0x00, 0x0A, 0x00}}},
        {"a list marker alone", {0x00}, {}},
        {"a compressed datagram that does not unpack", {0xFF, 0x11, 0x22, 0x33}, {}},
    };
    for (const auto& c : aCases) {
        T_Sink sink;
        C_UdpLink link(sink.fn());
        link.vHandleDatagram(c.vDatagram.data(), static_cast<int>(c.vDatagram.size()));
        EXPECT_EQ(sink.vEvents, c.vEvents) << c.pszName;
    }
}

TEST(UdpLinkDatagram, CompressedListIsWalkedInsideTheUnpackedBytes) {
    // More than one datagram's worth once unpacked: the walk follows the
    // unpacked bytes, not the 1024-byte buffer.
    V vList{0x00};
    std::vector<V> vExpected;
    // Twelve items of 1 + 200 bytes and the marker make 2413 bytes. Each item has its own letter,
    // so a walk that slips by an item or a byte shows in the comparison.
    for (int i = 0; i < 12; ++i) {
        V item(200, static_cast<uint8_t>('a' + i));
        vList.push_back(200);
        vList.insert(vList.end(), item.begin(), item.end());
        vExpected.push_back(item);
    }
    N_System::N_Compress::C_LzoCompresser lzo;
    ASSERT_TRUE(lzo.bIsValid());
    const int n = lzo.iCompress(vList.data(), static_cast<int>(vList.size()));
    ASSERT_GT(n, 0);
    // Filled with 0xFF, then overwritten from index 1, so only the marker in front of the
    // compressed bytes remains.
    V vDatagram(static_cast<size_t>(n) + 1, 0xFF);
    std::copy(lzo.rOutput().begin(), lzo.rOutput().begin() + n, vDatagram.begin() + 1);
    ASSERT_LE(vDatagram.size(), size_t(C_UdpLink::kDatagramSize));
    T_Sink sink;
    C_UdpLink link(sink.fn());
    link.vHandleDatagram(vDatagram.data(), static_cast<int>(vDatagram.size()));
    EXPECT_EQ(sink.vEvents, vExpected);
}

// The port stays 0, so the kernel picks a free one. Returns -1 if the address cannot be bound,
// which lets a caller do without the second loopback host.
int iBoundSocket(const char* pszAddress) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, pszAddress, &a.sin_addr);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

uint16_t wPortOf(int s) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
}

void vSendTo(int s, uint16_t wPort, const V& v) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(wPort);
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    ::sendto(s, v.data(), v.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

// Receives until the sink holds n events; bounded by passes, not time.
void vReceiveUntil(C_UdpLink& link, T_Sink& sink, size_t n) {
    // Running out of passes is not reported here; the caller has to check the sink.
    for (int i = 0; i < 2000 && sink.vEvents.size() < n; ++i) {
        link.vReceiveAll();
        N_Platform::vSleep(1);
    }
}

TEST(UdpLinkSocket, AcceptsTheServerAddressOnAnyPortAndRepliesToTheLastSender) {
    const int iServer = iBoundSocket("127.0.0.1");
    const int iOtherPort = iBoundSocket("127.0.0.1");
    const int iOtherHost = iBoundSocket("127.0.0.2");
    ASSERT_GE(iServer, 0);
    ASSERT_GE(iOtherPort, 0);
    T_Sink sink;
    C_UdpLink link(sink.fn());
    ASSERT_TRUE(link.bOpen("127.0.0.1", wPortOf(iServer)));
    const uint16_t wClient = link.wLocalPort();
    ASSERT_NE(wClient, 0);

    // Before any datagram came, sends go to the server's address and port.
    ASSERT_EQ(link.iSend("L", 1), 1);
    uint8_t ab[16];
    pollfd pf{iServer, POLLIN, 0};
    ASSERT_EQ(::poll(&pf, 1, 5000), 1);
    EXPECT_EQ(::recv(iServer, ab, sizeof ab, 0), 1);

    // Sent ahead of the accepted datagram: if the link let it through, the sink would hold {0x01,
    // 0x02} and the comparison below would fail.
    if (iOtherHost >= 0) vSendTo(iOtherHost, wClient, {0x01, 0x02});  // another host: ignored
    vSendTo(iOtherPort, wClient, {0x41, 0x42});                        // the server's address, another port
    vReceiveUntil(link, sink, 1);
    ASSERT_EQ(sink.vEvents, (std::vector<V>{{0x41, 0x42}}));
    EXPECT_TRUE(link.bReceivedFromServer());

    // The last accepted sender was iOtherPort, so the reply must arrive there and no longer at the
    // port given to bOpen.
    ASSERT_EQ(link.iSend("R", 1), 1);
    pollfd pf2{iOtherPort, POLLIN, 0};
    ASSERT_EQ(::poll(&pf2, 1, 5000), 1);
    EXPECT_EQ(::recv(iOtherPort, ab, sizeof ab, 0), 1);
    EXPECT_EQ(ab[0], 'R');
    for (int s : {iServer, iOtherPort, iOtherHost})
        if (s >= 0) ::close(s);
}

// The manager's stop writes the descriptor: the wait must end on it, open
// link or not, long before its bound (a missed wake would hang the test).
TEST(UdpLinkSocket, AReadableWakeDescriptorEndsTheWait) {
    for (const bool bOpen : {true, false}) {
        SCOPED_TRACE(bOpen ? "open link" : "closed link");
        C_UdpLink link;
        if (bOpen) ASSERT_TRUE(link.bOpen("127.0.0.1", 9));
        const int iWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        ASSERT_GE(iWake, 0);
        const uint64_t u = 1;
        // A non-zero counter makes the descriptor readable before the wait starts, and it stays so
        // until someone reads it.
        ASSERT_EQ(::write(iWake, &u, sizeof u), ssize_t(sizeof u));
        link.vWaitForDatagram(600000, iWake);
        // Still readable: the waker's mark is the caller's to clear.
        pollfd pf{iWake, POLLIN, 0};
        EXPECT_EQ(::poll(&pf, 1, 0), 1);
        ::close(iWake);
    }
}

}  // namespace
