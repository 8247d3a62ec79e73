#pragma once
// The server event pair: every packet of the quote server is posted on the
// channel "TsEvent", and the kernel manager, its one consumer, takes them.
#include "foundation/Channel.h"

#include <atomic>
#include <cstdint>

class C_TsEvent {
public:
    C_TsEvent();
    virtual ~C_TsEvent() = default;

    // Hands out the next event; it stays valid until the next call.
    bool bGetEvent(const unsigned char*& pData, uint16_t& wSize);

    N_System::N_Channel::C_Channel& rBroadcaster() { return m_broadcaster; }
    N_System::N_Channel::C_Channel& rListener() { return m_listener; }
    int iEventCount() const { return m_iEventCount.load(std::memory_order_relaxed); }
    void vCountEvent() { m_iEventCount.fetch_add(1, std::memory_order_relaxed); }

private:
    N_System::N_Channel::C_Channel m_broadcaster;
    N_System::N_Channel::C_Channel m_listener;
    uint8_t m_byDelivered = 0;
    std::atomic<int> m_iEventCount{0};
};

// Posts one server packet: the channel, the event counter, the common ring
// for outside programs and the received-packet count. Nothing once the pair
// has been destroyed at exit.
void vPostTsEvent(const void* pData, int iLength);

// Packets taken from the server since start (the connection status screen).
// The session readers that post in place add to it too.
extern std::atomic<int32_t> lReceivedPacketCount;
