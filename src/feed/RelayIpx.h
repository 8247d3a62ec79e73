#pragma once
// The LAN relay over IPX (the datagram stand-in of the platform layer):
// one socket per installation carrying relay records. Socket numbers are
// the configured numbers themselves; the destination is the configured
// network, the broadcast node and the other side's socket.
#include "feed/RelayRecorder.h"
#include "feed/RelaySocket.h"
#include "foundation/IPX.h"

#include <atomic>
#include <mutex>
#include <string>

class C_RelayIpx : public I_RelaySocket {
public:
    ~C_RelayIpx() override { vIPX_Close(); }
    // Data server only: "ServerRecordPacket" records every sent record.
    void vSetRecording(bool bOn) { m_bRecord = bOn; }
    // The destination network from its configured value: the four bytes
    // reversed (network order); a value that is then negative means the
    // local network (0).
    static void vIPX_SetNetNumber(uint32_t dwConfigured);
    bool bIPX_Init(uint16_t wReceive, uint16_t wSend, bool bDataServer);
    void vIPX_Close();
    int iIPX_SendPacket(int iLength, const uint8_t* p);
    bool bOpen() const;
    // The largest record the adapter carries.
    int iMaxDatagram() const;

    int iReceivePacket(uint8_t* pBuffer, int iSize) override;
    bool bDataServer() const override { return m_bDataServer.load(); }
    T_RelaySender tLastSender() override;
    bool bPinLastSender() override;

private:
    void vCloseSocket();

    // The socket and its recorder, opened and closed (a cycle's LAN start
    // opens them anew) while the reading thread and the senders use them.
    mutable std::mutex m_socketLock;
    W_IPX m_ipx;
    std::atomic<bool> m_bDataServer{false};
    bool m_bRecord = false;
    C_RelayRecorder m_recorder;
    std::mutex m_lock;  // the pinned data server; sends come from several threads
    std::string m_sPinned;
    std::atomic<int> m_iEmpty{0};
};
