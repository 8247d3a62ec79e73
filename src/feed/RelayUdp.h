#pragma once
// The LAN relay over UDP: one socket per installation carrying relay
// records, and the reception thread that reads them (a client posts each
// payload on "TsEvent" as if the quote server had sent it; the data server
// keeps them in its ring for the kernel manager).
//
// Port numbers are configured with their two bytes swapped, as stored
// settings have them: the default 26699 is port 19304 on the wire.
#include "feed/RelayRecord.h"
#include "feed/RelayRecorder.h"
#include "feed/RelaySocket.h"
#include "foundation/Channel.h"
#include "foundation/Thread.h"
#include "foundation/UDP.h"

#include <netinet/in.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

uint16_t wSwapPort(uint16_t w);

class C_RelayUdp : public I_RelaySocket {
public:
    ~C_RelayUdp() override { vUDP_Close(); }
    // Recording of this side ("ServerRecordPacket" on the data server,
    // "ClientRecordPacket" on a client, under the node's folder); set before
    // bUDP_Init.
    void vSetRecording(bool bOn, const std::string& sNodeId = "");
    // iReceive/iSend: the configured numbers; sDestination: the data
    // server's "SubNet" address, or a client's data-server address (or its
    // subnet broadcast) used until the data server's first record arrived.
    bool bUDP_Init(uint16_t wReceive, uint16_t wSend, bool bDataServer, const std::string& sDestination,
                   const std::string& sCard = "");
    void vUDP_Close();
    // Data server: once to the destination; client: twice to the data server.
    int iUDP_SendPacket(int iLength, const uint8_t* p);
    // One pending datagram (at most iSize bytes read); 0 none, -1 error.
    int iUDP_ReceivePacket(uint8_t* pBuffer, int iSize);
    bool bOpen() const;
    bool bDataServer() const override { return m_bDataServer.load(); }
    uint16_t wBoundPort() const { return ntohs(m_udp.rBindAddress().sin_port); }

    int iReceivePacket(uint8_t* pBuffer, int iSize) override { return iUDP_ReceivePacket(pBuffer, iSize); }
    T_RelaySender tLastSender() override;
    bool bPinLastSender() override;

private:
    void vCloseSocket();

    // The socket and its recorder, opened and closed (a cycle's LAN start
    // opens them anew) while the reading thread and the senders use them.
    mutable std::mutex m_socketLock;
    W_UDP m_udp;
    std::atomic<bool> m_bDataServer{false};
    sockaddr_in m_tDestination{};
    std::mutex m_lock;
    bool m_bPinned = false;
    bool m_bRecord = false;
    std::string m_sRecordNode;
    C_RelayRecorder m_recorder;
    std::atomic<int> m_iEmpty{0};
};

class C_RW_UDP : public N_System::N_Thread::C_Thread {
public:
    // Data server: whether a sender may reach the ring at all.
    using T_AcceptSender = std::function<bool(const T_RelaySender&)>;
    explicit C_RW_UDP(I_RelaySocket& rSocket) : m_rSocket(rSocket) {}
    ~C_RW_UDP() override { vStop(); }
    void vSetSenderCheck(T_AcceptSender fn) { m_fnAccept = std::move(fn); }
    // A client posts on this channel instead of "TsEvent" (a second stack
    // in one process).
    void vSetEventChannel(const std::string& sName);
    // One reading pass: every pending datagram.
    void vReadPass();
    int iPopRecord(uint8_t* pBuffer, T_RelaySender* pFrom = nullptr) { return m_ring.iPopRecord(pBuffer, pFrom); }
    int iRejected() const { return m_iRejected.load(); }
    // Records from senders that the check or the pinned data server refuse.
    int iRefused() const { return m_iRefused.load(); }

protected:
    void vRun() override;

private:
    I_RelaySocket& m_rSocket;
    C_RelayRing m_ring;
    T_AcceptSender m_fnAccept;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pEvents;
    std::atomic<int> m_iRejected{0};
    std::atomic<int> m_iRefused{0};
};
