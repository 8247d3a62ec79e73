#pragma once
// The server events: every packet of the quote server is posted on the
// channel "TsEvent" (vPostTsEvent, through the process-wide poster), and each
// reader (a C_TsEvent: the session's, a test's) takes them from its own
// listener. The poster has no listener: a queue that nobody reads would keep
// every packet of the day.
#include "foundation/Channel.h"

#include <atomic>
#include <cstdint>

// A reader of the server events: its listener receives every event posted
// after its construction.
class C_TsEvent {
public:
    C_TsEvent();
    virtual ~C_TsEvent() = default;

    // Hands out the next event; it stays valid until the next call.
    bool bGetEvent(const unsigned char*& pData, uint16_t& wSize);

    N_System::N_Channel::C_Channel& rListener() { return m_listener; }

private:
    N_System::N_Channel::C_Channel m_listener;
    uint8_t m_byDelivered = 0;
};

// The process-wide sending side: the broadcaster of "TsEvent" and the count
// of the events posted since start.
class C_TsEventPoster {
public:
    C_TsEventPoster();
    virtual ~C_TsEventPoster() = default;

    N_System::N_Channel::C_Channel& rBroadcaster() { return m_broadcaster; }
    int iEventCount() const { return m_iEventCount.load(std::memory_order_relaxed); }
    void vCountEvent() { m_iEventCount.fetch_add(1, std::memory_order_relaxed); }

private:
    N_System::N_Channel::C_Channel m_broadcaster;
    std::atomic<int> m_iEventCount{0};
};

// Posts one server packet: the channel, the event counter, the common ring
// for outside programs and the received-packet count. Nothing once the poster
// has been destroyed at exit.
void vPostTsEvent(const void* pData, int iLength);

// Server events posted since start (0 before the first one).
int iTsEventCount();

// Packets taken from the server since start (the connection status screen).
// The session readers that post in place add to it too.
extern std::atomic<int32_t> lReceivedPacketCount;
