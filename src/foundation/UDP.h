#pragma once
// One IPv4 datagram socket: the UDP quote reception, the LAN relay and the
// trade-report receiver.
#include <netinet/in.h>

#include <cstdint>
#include <string>

class W_UDP {
public:
    static constexpr int kBufferSize = 131072;

    W_UDP();
    virtual ~W_UDP();
    W_UDP(const W_UDP&) = delete;
    W_UDP& operator=(const W_UDP&) = delete;

    // Broadcast allowed, non-blocking, address reuse off; the socket or -1.
    int iOpen();
    bool bOpen() { return iOpen() >= 0; }
    void vClose();
    // Port in host order, any address.
    bool bBind(uint16_t wPort);
    // Binds to the first IPv4 address of the adapter whose hardware address
    // (hex, any case, no separators) is the text; traces the choice.
    bool bBindToAdapter(uint16_t wPort, const std::string& sMacText);

    // Ask for kBufferSize and answer what the stack grants. Linux doubles
    // the value for its own bookkeeping and caps it by its limits.
    int iSetSendBuffer();
    int iSetReceiveBuffer();
    int iSendBuffer() const;
    int iReceiveBuffer() const;

    // 0 when nothing waits; one datagram of at most iSize bytes (0: all that
    // waits), its sender kept; -1 on error.
    int iReceive(void* pBuffer, int iSize);
    int iSendTo(const void* pData, int iLength, const sockaddr_in& tTo);
    static int iLocalAddressCount();

    int iSocket() const { return m_iSocket; }
    const sockaddr_in& rSender() const { return m_tFrom; }
    const sockaddr_in& rBindAddress() const { return m_tBind; }

private:
    int m_iSocket = -1;
    int m_iOptionLength = sizeof(int);
    int m_iReuse = 0;
    sockaddr_in m_tBind{};
    sockaddr_in m_tFrom{};
};
