#pragma once
// The data server's UDP relay: the Process thread takes every server packet
// queued on "TS ServerSendPacket Channel", drops the kinds the settings
// exclude and packs the rest into compound packets; the Send thread sends
// them to the clients at the configured pace ("DSCP_PACKET" per
// "DSCP_SECOND" ms).
#include "feed/RelayRecord.h"
#include "foundation/Channel.h"
#include "foundation/Thread.h"

#include <cstdint>
#include <functional>
#include <memory>

struct T_RelayFilters {
    bool bNotSendTfeTwi = false, bNotSendOption = false, bNotSendSubs = false, bNotSendOtc = false,
         bNotSendOcs = false, bNotSendGf = false, bNotSendStockFu = false;
    // The futures header of a '|' or '*' packet: kind and contract code.
    std::function<bool(const uint8_t*, int, uint8_t&, int&)> fnFuturesHeader;
};
// The kind and contract code in the header of a '|' or '*' packet (by its
// sub-code, bytes 1-2, and its length); false for a packet too short for one.
bool bGetFuturesHeader(const uint8_t* p, int iLength, uint8_t& byKind, int& iCode);
// True when a filter setting keeps the packet from the clients.
bool bRelayExcluded(const T_RelayFilters& t, const uint8_t* p, int iLength);
// The pieces of the filter the IPX relay judges itself: the tick window
// [dwStart, dwEnd] (across the wrap), a packet's sub-code and the option
// sub-codes.
bool bRelayTickInside(uint32_t dwNow, uint32_t dwStart, uint32_t dwEnd);
uint16_t wRelaySubCode(const uint8_t* p, int iLength);
bool bRelayOptionSubCode(uint16_t wSubCode);

constexpr const char* kProcessToSendChannel = "C_UDP_CompoundPacket_Process To C_UDP_CompoundPacket_Send";

namespace N_KivNet {

class C_UDP_CompoundPacket_Process : public N_System::N_Thread::C_Thread {
public:
    explicit C_UDP_CompoundPacket_Process(T_RelayFilters tFilters, int iRingEntries = C_CompoundPacketManager::kEntries);
    ~C_UDP_CompoundPacket_Process() override { vStop(); }
    int iFilterAndPack(const uint8_t* p, int iLength);
    // One pass; true while packets still wait.
    bool bPass();
    int iWaiting() { return m_listener.iQueueSize(); }
    int iCompleted() const { return m_manager.iTotal(); }

protected:
    void vRun() override;

private:
    void vHandOverAll();
    T_RelayFilters m_tFilters;
    C_CompoundPacketManager m_manager;
    N_System::N_Channel::C_Channel m_listener;
    N_System::N_Channel::C_Channel m_broadcaster;
    uint32_t m_dwStatStart = 0;
    int m_iHanded = 0;
};

class C_UDP_CompoundPacket_Send : public N_System::N_Thread::C_Thread {
public:
    using T_Send = std::function<void(const uint8_t*, int)>;
    explicit C_UDP_CompoundPacket_Send(T_Send fnSend);
    ~C_UDP_CompoundPacket_Send() override { vStop(); }
    void vSetPace(int iPackets, int iWindowMs);
    void vSendStep();
    int iWaiting() { return m_listener.iQueueSize(); }

protected:
    void vRun() override;

private:
    T_Send m_fnSend;
    N_System::N_Channel::C_Channel m_listener;
    uint32_t m_dwStart = 0, m_dwEnd = 0;
    bool m_bWindow = false;
    int m_iPackets = 1, m_iWindowMs = 10;
    uint32_t m_dwStatStart = 0;
    int m_iSent = 0;
    int64_t m_llPassMs = 0;
    int64_t m_llPasses = 0;
};

}  // namespace N_KivNet

// The pair of the UDP relay threads while the relay runs.
struct T_UdpRelayServer {
    std::unique_ptr<N_KivNet::C_UDP_CompoundPacket_Process> pProcess;
    std::unique_ptr<N_KivNet::C_UDP_CompoundPacket_Send> pSend;
};
void vSetUdpRelayPace(T_UdpRelayServer& t, int iPackets, int iWindowMs);
bool bStartUdpRelay(T_UdpRelayServer& t);
void vStopUdpRelay(T_UdpRelayServer& t);
