#pragma once
// The UDP socket of the quote-server session: datagrams of at most 1024
// bytes from the server's port 8600 become events on "TsEvent"; the session
// sends its own packets through the same socket.
#include "foundation/LzoCompresser.h"
#include "foundation/UDP.h"

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class C_UdpLink {
public:
    static constexpr int kDatagramSize = 1024;
    using T_Post = std::function<void(const uint8_t*, int)>;

    // fnPost: where the packets go (empty: "TsEvent").
    explicit C_UdpLink(T_Post fnPost = {});
    virtual ~C_UdpLink();
    C_UdpLink(const C_UdpLink&) = delete;
    C_UdpLink& operator=(const C_UdpLink&) = delete;

    // A socket on any local address and a port the system chooses, towards
    // the server (host-order port). False when the socket cannot be made.
    bool bOpen(const std::string& sDotted, uint16_t wPort);
    void vClose();
    bool bIsOpen() const { return m_udp.iSocket() >= 0; }
    bool bSetNonBlocking();

    // Drains the socket.
    void vReceiveAll();
    // Waits until a datagram is there, the wake descriptor (when not -1) is
    // readable, or the time is up (a closed link waits the time).
    void vWaitForDatagram(uint32_t dwMilliseconds, int iWakeFd = -1);
    void vHandleDatagram(const uint8_t* p, int iLength);

    // To the server, or to the sender of the last datagram once one came.
    int iSend(const void* p, int iLength);

    bool bReceivedFromServer() const { return m_byReceived.load() != 0; }
    void vClearReceived() { m_byReceived = 0; }
    uint16_t wLocalPort() const;
    const sockaddr_in& rServer() const { return m_tServer; }

private:
    void vPost(const uint8_t* p, int iLength);

    std::unique_ptr<N_System::N_Compress::C_LzoCompresser> m_pDecompressor;
    bool m_bDecompressor = false;
    W_UDP m_udp;
    std::mutex m_replyLock;
    sockaddr_in m_tLastFrom{};
    sockaddr_in m_tServer{};
    uint8_t m_abyBuffer[kDatagramSize] = {};
    std::atomic<uint8_t> m_byReceived{0};
    T_Post m_fnPost;
};
