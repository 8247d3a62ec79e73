#pragma once
// Named in-process channels. An endpoint opens under a name as a
// broadcaster or a listener; a block sent through any endpoint of a name is
// copied once into the small-block pool and queued, shared, on every
// listener open under that name at that moment.
#include "foundation/SharePtr.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace N_System::N_Channel {

struct T_ChannelData {
    int iLength = 0;
    unsigned char* pData = nullptr;

    T_ChannelData() = default;
    ~T_ChannelData();
    T_ChannelData(const T_ChannelData&) = delete;
    T_ChannelData& operator=(const T_ChannelData&) = delete;

    // Copies the bytes into a pool block; when the pool has none the block
    // stays empty (length 0), which consumers must accept.
    void vSetData(const void* p, int iLen);
    void vFree();

    // Pool blocks held by all channel data (the memory report and tests).
    static int iLiveBlocks();
    // Makes the next n pool requests fail (tests of the failure path).
    static void vFailAllocations(int n);
};

// One sent block and the number of holds on it (the queues that have it,
// the send while it hands it out).
struct T_ChannelBlock;
// A block with a copy of the bytes, held once; null when out of memory.
T_ChannelBlock* pNewChannelBlock(const void* pData, int iLength);
void vHoldChannelBlock(T_ChannelBlock* pBlock);
// Drops one hold; the last one frees the block.
void vReleaseChannelBlock(T_ChannelBlock* pBlock);

class C_Channel {
public:
    struct T_ChannelEntityWap {
        int iIndex = -1;
        std::deque<T_ChannelBlock*> qBlocks;  // oldest first, one hold each
        int iCount = 0;
        std::mutex lock;  // guards the queue
        uint8_t byListener = 0;

        T_ChannelEntityWap() = default;
        ~T_ChannelEntityWap();
        T_ChannelEntityWap(const T_ChannelEntityWap&) = delete;
        T_ChannelEntityWap& operator=(const T_ChannelEntityWap&) = delete;
    };
    using T_EntityPtr = N_System::N_Memory::C_SharePtr<T_ChannelEntityWap>;

    C_Channel() = default;
    ~C_Channel();
    C_Channel(const C_Channel&) = delete;
    C_Channel& operator=(const C_Channel&) = delete;

    int iOpenBroadcaster(const std::string& sName);
    int iOpenListener(const std::string& sName);
    // Nothing happens when not open, pData is null or iLength is 0.
    int iSend(const void* pData, int iLength);

    bool bHasMessage();
    // The oldest block's bytes and length in one step; false when none.
    bool bFront(const unsigned char*& pData, int& iLength);
    const unsigned char* pFrontData();
    int iFrontSize();
    void vPopFront();
    int iQueueSize();
    std::string sGetName();
    void vClose();
    static void vBugOutAll();

private:
    int iOpen(const std::string& sName, uint8_t byListener);
    // Moves every block queued for this listener into m_qTaken (the one
    // reader's own list) under one hold of the queue; false when none.
    bool bTakeQueuedLocked();
    void vDropTakenLocked();

    T_EntityPtr m_pEntity;
    // Blocks already taken off the shared queue, oldest first: the reads
    // serve them without touching the senders' lock.
    std::deque<T_ChannelBlock*> m_qTaken;
    // Recursive: opening closes under the same hold.
    std::recursive_mutex m_lock;
};

using C_ChannelPtr = N_System::N_Memory::C_SharePtr<C_Channel>;

// Traffic on any channel, for the threads that would otherwise poll their
// listeners: read the count before a pass that found nothing, then wait
// until a block is sent after it (or the time is up).
uint64_t uChannelTraffic();
void vWaitForChannelTraffic(uint64_t uSeen, uint32_t dwMilliseconds);
// Wakes the waiters without a block: something else for them to look at
// arrived (a key for a screen).
void vSignalChannelTraffic();

}  // namespace N_System::N_Channel
