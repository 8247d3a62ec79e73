/*
 * Moves datagrams between one UDP socket and a packet sink. vReceiveAll reads until nothing is
 * left, drops what did not come from the server's address and passes the rest to vHandleDatagram,
 * which unpacks by the first byte and hands the packets to vPost. iSend goes the other way and,
 * once something has come in, answers the address that vReceiveAll last stored. m_replyLock guards
 * that address, so sending and receiving may run on different threads.
 */
#include "feed/UdpLink.h"

#include "foundation/BugOut.h"
#include "foundation/TsEvent.h"
#include "platform/Clock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

C_UdpLink::C_UdpLink(T_Post fnPost) : m_fnPost(std::move(fnPost)) {
    m_pDecompressor = std::make_unique<N_System::N_Compress::C_LzoCompresser>();
    // Without a valid decompressor, datagrams marked 0xFF are dropped while the other kinds still
    // pass.
    m_bDecompressor = m_pDecompressor->bIsValid();
}

C_UdpLink::~C_UdpLink() { vClose(); }

bool C_UdpLink::bOpen(const std::string& sDotted, uint16_t wPort) {
    vClose();
    // W_UDP opens non-blocking with broadcasts allowed and no address reuse.
    if (m_udp.iOpen() < 0) return false;
    if (!m_udp.bBind(0)) {
        vClose();
        return false;
    }
    m_tServer = sockaddr_in{};
    m_tServer.sin_family = AF_INET;
    m_tServer.sin_port = htons(wPort);
    if (inet_pton(AF_INET, sDotted.c_str(), &m_tServer.sin_addr) != 1) m_tServer.sin_addr.s_addr = 0;
    {
        std::lock_guard<std::mutex> hold(m_replyLock);
        m_tLastFrom = m_tServer;
    }
    m_byReceived = 0;
    return bSetNonBlocking();
}

bool C_UdpLink::bSetNonBlocking() {
    const int iFlags = ::fcntl(m_udp.iSocket(), F_GETFL, 0);
    return iFlags >= 0 && ::fcntl(m_udp.iSocket(), F_SETFL, iFlags | O_NONBLOCK) == 0;
}

void C_UdpLink::vClose() { m_udp.vClose(); }

uint16_t C_UdpLink::wLocalPort() const {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (m_udp.iSocket() < 0 || ::getsockname(m_udp.iSocket(), reinterpret_cast<sockaddr*>(&a), &n) != 0) return 0;
    return ntohs(a.sin_port);
}

void C_UdpLink::vReceiveAll() {
    if (!bIsOpen()) return;
    for (;;) {
        const int n = m_udp.iReceive(m_abyBuffer, kDatagramSize);
        if (n <= 0) return;
        const sockaddr_in& from = m_udp.rSender();
        // Only the server's address counts; its port may be any.
        if (from.sin_addr.s_addr != m_tServer.sin_addr.s_addr) continue;
        {
            std::lock_guard<std::mutex> hold(m_replyLock);
            m_tLastFrom = from;
        }
        // Set after the address is stored, so an iSend that sees the flag finds a real sender in
        // m_tLastFrom.
        m_byReceived = 1;
        // The bytes as text, never read past the datagram.
        std::string sText(reinterpret_cast<const char*>(m_abyBuffer), static_cast<size_t>(n));
        iBugOut(0, "[%s][%d]這兒", sText.c_str(), n);
        vHandleDatagram(m_abyBuffer, n);
    }
}

void C_UdpLink::vWaitForDatagram(uint32_t dwMilliseconds, int iWakeFd) {
    const bool bSocket = bIsOpen() && m_udp.iSocket() >= 0;
    if (!bSocket && iWakeFd < 0) {
        N_Platform::vSleep(dwMilliseconds);
        return;
    }
    // With one usable descriptor, slot 0 holds it and the count is 1, so slot 1 is not looked at.
    pollfd aPoll[2] = {{bSocket ? m_udp.iSocket() : iWakeFd, POLLIN, 0}, {iWakeFd, POLLIN, 0}};
    ::poll(aPoll, bSocket && iWakeFd >= 0 ? 2 : 1, static_cast<int>(dwMilliseconds));
}

void C_UdpLink::vHandleDatagram(const uint8_t* p, int iLength) {
    if (iLength <= 0) return;
    if (p[0] == 0xFF) {
        if (!m_bDecompressor) return;
        const int n = m_pDecompressor->iDecompress(p + 1, iLength - 1,
                                                   N_System::N_Compress::C_LzoCompressEntity::kMaxDatagramOutput);
        if (n <= 0) return;
        // The result takes the datagram's place; a result that is itself
        // marked compressed is not unpacked again.
        const std::vector<uint8_t> v(m_pDecompressor->rOutput().begin(), m_pDecompressor->rOutput().begin() + n);
        if (v[0] == 0xFF) return;
        // This recurses one level at most, because a result starting with 0xFF has just been
        // turned away.
        vHandleDatagram(v.data(), n);
        return;
    }
    if (p[0] == 0) {
        // Each item is a length byte and that many bytes: 00 02 41 42 01 43 posts 41 42, then 43.
        // A zero length posts nothing, and an item reaching past the end stops the loop with the
        // earlier items already posted.
        int i = 1;
        while (i < iLength) {
            const int iItem = p[i];
            if (i + 1 + iItem > iLength) break;
            if (iItem > 0) vPost(p + i + 1, iItem);
            i += 1 + iItem;
        }
        return;
    }
    vPost(p, iLength);
}

int C_UdpLink::iSend(const void* p, int iLength) {
    if (!bIsOpen() || iLength <= 0) return -1;
    sockaddr_in to;
    {
        std::lock_guard<std::mutex> hold(m_replyLock);
        to = m_byReceived ? m_tLastFrom : m_tServer;
    }
    return m_udp.iSendTo(p, iLength, to);
}

// Runs the callback on the caller's thread. From vReceiveAll, p points into the receive buffer or
// a local copy, so a callback that keeps the bytes must copy them.
void C_UdpLink::vPost(const uint8_t* p, int iLength) {
    if (m_fnPost) m_fnPost(p, iLength);
    else vPostTsEvent(p, iLength);
}
