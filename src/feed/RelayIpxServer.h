#pragma once
// The data server's IPX relay: one thread takes every server packet queued
// on "TS ServerSendPacket Channel", drops the kinds the settings exclude,
// keeps only the latest value of the rapidly repeating 51- and 52-byte '|'
// packets for one second (clients that take conflated values), packs the
// short packets into compound packets and sends them at the configured
// pace; a packet of more than 100 bytes goes as a record of its own.
#include "feed/RelayRecord.h"
#include "feed/RelayThreads.h"
#include "foundation/Channel.h"
#include "foundation/Thread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class T_IpxRelayWorker {
public:
    using T_Send = std::function<void(const uint8_t*, int)>;
    static constexpr int kPackLimit = 100;
    static constexpr uint32_t kFlushMs = 1000;
    static constexpr uint32_t kStatMs = 5000;

    // iMaxCompound: the largest compound packet the adapter's datagram takes.
    T_IpxRelayWorker(T_RelayFilters tFilters, bool bHaveDosClient, T_Send fnSend,
                     int iRingEntries = C_CompoundPacketManager::kEntries, int iMaxCompound = T_CompoundPacket::kSize);
    // Packets per window (0: every waiting compound packet) and its length.
    void vSetPace(int iPackets, int iWindowMs);
    void vStep();
    // A 51- or 52-byte packet of the four sub-codes replaces the stored one
    // of its key; false for others, which are not kept.
    bool bKeepLatest(const uint8_t* p, int iLength);

    int iSeen() const { return m_iSeen.load(); }
    int iFlushed() const { return m_iFlushed.load(); }
    int iCompleted() const { return m_manager.iTotal(); }
    int iWaiting() { return m_listener.iQueueSize(); }

private:
    void vIntakeOne(const uint8_t* p, int n);
    void vFlushLatest();
    void vSendWindow();

    T_RelayFilters m_tFilters;
    T_RelayFilters m_tOtherFilters;  // the filters judged after the option rule
    bool m_bHaveDosClient;
    T_Send m_fnSend;
    C_CompoundPacketManager m_manager;
    N_System::N_Channel::C_Channel m_listener;
    // By packet length (51, 52), then sub-code 2311, 2312, 311, 312.
    std::map<std::vector<uint8_t>, std::vector<uint8_t>> m_amLatest[8];
    uint32_t m_dwFlushStart;
    uint32_t m_dwSendStart;
    int m_iPackets = 15;
    int m_iWindowMs = 100;
    uint32_t m_dwStatStart;
    int m_iSentSinceStat = 0;
    std::atomic<int> m_iSeen{0};
    std::atomic<int> m_iFlushed{0};
};

namespace N_KivNet {

class C_IPX_Server : public N_System::N_Thread::C_Thread {
public:
    explicit C_IPX_Server(std::unique_ptr<T_IpxRelayWorker> pWorker) : m_pWorker(std::move(pWorker)) {}
    ~C_IPX_Server() override { vStop(); }
    T_IpxRelayWorker* pWorker() { return m_pWorker.get(); }

protected:
    void vRun() override;

private:
    std::unique_ptr<T_IpxRelayWorker> m_pWorker;
};

}  // namespace N_KivNet

void vSetIpxRelayPace(N_KivNet::C_IPX_Server& t, int iPackets, int iWindowMs);
bool bStartIpxRelay(N_KivNet::C_IPX_Server& t);
void vStopIpxRelay(N_KivNet::C_IPX_Server& t);
