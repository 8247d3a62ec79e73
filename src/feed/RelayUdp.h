#pragma once
// The LAN relay over UDP: one socket per installation carrying relay
// records, and the reception thread that reads them (a client posts each
// payload on "TsEvent" as if the quote server had sent it; the data server
// keeps them in its ring for the kernel manager).
//
// Port numbers are configured with their two bytes swapped, as stored
// settings have them: the default 26699 is port 19304 on the wire.
#include "feed/RelayRecord.h"
#include "foundation/Thread.h"
#include "foundation/UDP.h"

#include <netinet/in.h>

#include <atomic>
#include <mutex>
#include <string>

uint16_t wSwapPort(uint16_t w);

class C_RelayUdp {
public:
    // iReceive/iSend: the configured numbers; sDestination: the data
    // server's "SubNet" address, or a client's data-server address (or its
    // subnet broadcast) used until the data server's first record arrived.
    bool bUDP_Init(uint16_t wReceive, uint16_t wSend, bool bDataServer, const std::string& sDestination,
                   const std::string& sCard = "");
    void vUDP_Close();
    // Data server: once to the destination; client: twice to the data server.
    int iUDP_SendPacket(int iLength, const uint8_t* p);
    // One pending datagram (at most 4156 bytes read); 0 none, -1 error.
    int iUDP_ReceivePacket(uint8_t* pBuffer, int iSize);
    bool bOpen() const { return m_udp.iSocket() >= 0; }
    bool bDataServer() const { return m_bDataServer; }
    // A client keeps the first data server that sent a valid record.
    void vPinSender(const sockaddr_in& t);
    const sockaddr_in& rLastSender() const { return m_udp.rSender(); }

private:
    W_UDP m_udp;
    bool m_bDataServer = false;
    sockaddr_in m_tDestination{};
    std::mutex m_lock;
    bool m_bPinned = false;
};

class C_RW_UDP : public N_System::N_Thread::C_Thread {
public:
    explicit C_RW_UDP(C_RelayUdp& rUdp) : m_rUdp(rUdp) {}
    ~C_RW_UDP() override { vStop(); }
    // One reading pass: every pending datagram.
    void vReadPass();
    int iPopRecord(uint8_t* pBuffer) { return m_ring.iPopRecord(pBuffer); }
    int iRejected() const { return m_iRejected.load(); }

protected:
    void vRun() override;

private:
    C_RelayUdp& m_rUdp;
    C_RelayRing m_ring;
    std::atomic<int> m_iRejected{0};
};
