#pragma once
// Named in-process channels. An endpoint opens under a name as a
// broadcaster or a listener; a block sent through any endpoint of a name is
// copied once into the small-block pool and queued, shared, on every
// listener open under that name at that moment.
#include "foundation/ChannelLock.h"
#include "foundation/ChannelTraffic.h"
#include "foundation/SharePtr.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace N_System::N_Channel {

// The bytes of one sent block, in the pool block of the channel block that
// holds it; empty (length 0, no bytes) when the pool had none for them,
// which consumers must accept.
struct T_ChannelData {
    int iLength = 0;
    unsigned char* pData = nullptr;

    // Pool blocks with bytes held by all channel blocks (the memory report
    // and tests).
    static int iLiveBlocks();
    // Makes the next n requests for the bytes of a block fail (tests of the
    // failure path).
    static void vFailAllocations(int n);
};

// One sent block: its holds (one per queue that has it) and its bytes, in
// one pool block with them (the bytes follow this header).
struct T_ChannelBlock {
    std::atomic<int> iHolds;
    T_ChannelData tData;
};
struct T_ChannelRoute;

// An endpoint's counts of the blocks queued on its listener's queue and of
// those taken from it: what waits is their difference.
struct T_EndpointCounts {
    std::atomic<uint64_t> uQueued{0};
    std::atomic<uint64_t> uTaken{0};
};

// One listener's queue of blocks, oldest first, without a bound and without
// a lock: the sends of a name are serialised by its route, the reads of an
// endpoint by the endpoint's lock, so one writer and one reader meet here.
// A ring that the reader lets fill is followed by one twice as large; the
// reader frees the old ring once it has read it out. A large ring that the
// reader has read out is followed the same way by a small one at the next
// push: a backlog's ring would otherwise stay for the rest of the day, every
// slot of it resident once the queue has gone round it. The first ring lies in
// the queue itself, and both sides keep their state on its header's line:
// a push or a take that stays in it touches that line and a slot (a notice
// to a hundred mailboxes walks few lines, all in one allocation each).
class C_BlockQueue {
public:
    C_BlockQueue();
    ~C_BlockQueue();  // releases every queued block
    C_BlockQueue(const C_BlockQueue&) = delete;
    C_BlockQueue& operator=(const C_BlockQueue&) = delete;

    // The writer's side; false when no larger ring could be had.
    // (Inline: defined and used in the channel's own source only, so that
    // its hot paths can take it in; the reader's takes are defined in line
    // below, for the drains.)
    inline bool bPush(T_ChannelBlock* pBlock);
    // The reader's side: the oldest block (null when none) and its removal
    // (the caller takes over its hold).
    inline T_ChannelBlock* pFront();
    inline void vPop();
    // Up to n of the oldest blocks, removed (the caller takes over their
    // holds); the number taken.
    inline int iPopMany(T_ChannelBlock** apOut, int n);
    // Up to n of the oldest blocks of the ring being read, left queued; and
    // the removal of the first k of them (the caller takes over their holds).
    inline int iPeekMany(T_ChannelBlock** apOut, int n);
    inline void vPopMany(int k);
    // Its endpoint's waiting blocks (0 without an endpoint).
    int iSize() const;
    // The slots of the ring the writer fills (the memory report), and the
    // bytes of all queues' rings beyond their first (tests).
    uint32_t uSlots() const { return m_first.uSlots.load(std::memory_order_relaxed); }
    static int64_t llRingBytes();
    // A ring larger than this that the reader has read out is followed by
    // one of kSmallRing slots.
    static constexpr uint32_t kShrinkAbove = 4096, kSmallRing = 256;

    // Its endpoint's counts, whose queued count each push advances (the
    // route's lock serialises them; the endpoint outlives the registration),
    // and its endpoint's waiting readers, woken by each push. Set before the
    // queue is registered.
    void vSetEndpoint(T_EndpointCounts* pCounts, C_TrafficWatchers* pReaders) {
        m_first.pCounts = pCounts;
        m_first.pReaders = pReaders;
    }
    T_EndpointCounts* pEndpointCounts() const { return m_first.pCounts; }
    C_TrafficWatchers* pEndpointReaders() const { return m_first.pReaders; }

private:
    // The header of a ring, one line; its slots follow it. The two counts
    // are each written by one side only. Only the queue's own first ring
    // uses the sides' rings and the endpoint's pointers.
    struct alignas(64) T_Ring {
        std::atomic<uint64_t> uWrite{0};
        std::atomic<uint64_t> uRead{0};
        std::atomic<T_Ring*> pNext{nullptr};
        uint32_t uMask = 0;
        std::atomic<uint32_t> uSlots{kFirstRing};  // the writer's ring's slots (the first ring's only)
        T_Ring* pWriteRing = nullptr;  // the writer's ring (the writer's only)
        T_Ring* pReadRing = nullptr;   // the reader's ring (the reader's only)
        T_EndpointCounts* pCounts = nullptr;
        C_TrafficWatchers* pReaders = nullptr;

        T_ChannelBlock** apSlot() { return reinterpret_cast<T_ChannelBlock**>(this + 1); }
    };
    static constexpr uint32_t kFirstRing = 16;

    static T_Ring* pNewRing(uint32_t uCapacity);
    static void vFreeRing(T_Ring* p);

    T_Ring m_first;
    T_ChannelBlock* m_apFirstSlots[kFirstRing];  // m_first's slots: right after it
};

// A block with a copy of the bytes and iHolds holds; null when out of
// memory. With no pool block for the bytes it carries none (length 0).
// (Inline, as the queue's side: the channel's own source uses it.)
inline T_ChannelBlock* pNewChannelBlock(const void* pData, int iLength, int iHolds);
// Drops one hold; the last one frees the block. A reader's drop of the
// block it dropped last is held back and counted here (a notice in a
// hundred mailboxes read by one thread), in line; the rest is
// vReleaseChannelBlockOther.
extern constinit thread_local T_ChannelBlock* t_pHeldBack;
extern constinit thread_local int t_iHeldBack;
void vReleaseChannelBlockOther(T_ChannelBlock* pBlock);
inline void vReleaseChannelBlock(T_ChannelBlock* pBlock) {
    if (pBlock && pBlock == t_pHeldBack) {
        ++t_iHeldBack;
        return;
    }
    vReleaseChannelBlockOther(pBlock);
}

// A line-aligned endpoint: a read looks at its first line only (the counts,
// the lock, whether anyone waits).
class alignas(64) C_Channel {
public:
    struct T_ChannelEntityWap {
        // Oldest first, one hold each; with its endpoint's count and readers.
        C_BlockQueue qBlocks;
        int iIndex = -1;
        uint8_t byListener = 0;
        // The sends of the name it is registered under (set by the registry).
        N_System::N_Memory::C_SharePtr<T_ChannelRoute> pRoute;

        T_ChannelEntityWap() = default;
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
    // The same block sent through each of n endpoints in turn, as iSend on
    // each would, with one copy of its bytes shared by all their listeners
    // (a notice to a hundred mailboxes); the number of listeners reached.
    static int iSendToEach(C_Channel* const* apChannels, int n, const void* pData, int iLength);
    // The same through the routes of endpoints that their owner keeps open
    // on their names for as long as it sends through them (the update hub's
    // mailboxes, whose list it rebuilds at each change): the endpoints are
    // not looked at again. A route is the endpoint's pSendRoute().
    static int iSendToRoutes(T_ChannelRoute* const* apRoutes, int n, const void* pData, int iLength);
    // The route of the open endpoint's name; null when it is not open.
    T_ChannelRoute* pSendRoute() const { return m_pSendRoute.load(std::memory_order_acquire); }

    inline bool bHasMessage();
    // The oldest block's bytes and length in one step; false when none.
    inline bool bFront(const unsigned char*& pData, int& iLength);
    // Drops the oldest block and gives the next one's bytes and length, in
    // one step (a reader's loop: bFront, then bNextFront after each block);
    // false when none is left.
    bool bNextFront(const unsigned char*& pData, int& iLength);
    const unsigned char* pFrontData();
    int iFrontSize();
    void vPopFront();
    // Takes up to n of the oldest blocks off the queue under one hold of the
    // endpoint's lock; the caller owns a hold of each (vReleaseChannelBlock).
    // The number taken.
    inline int iTakeBlocks(T_ChannelBlock** apOut, int n);
    // A reader's run that keeps its blocks queued while it works on them:
    // up to n of the oldest blocks, left at the front, with the queue's
    // generation; then the first k of those same blocks dropped (nothing
    // when the endpoint dropped that queue since: closed or reopened). One
    // endpoint lock each.
    inline int iPeekBlocks(T_ChannelBlock** apOut, int n, uint64_t& uGeneration);
    void vDropBlocks(T_ChannelBlock* const* apPeeked, int k, uint64_t uGeneration);
    int iQueueSize();
    std::string sGetName();
    void vClose();
    static void vBugOutAll();

private:
    int iOpen(const std::string& sName, uint8_t byListener);
    void vCloseLocked();

    // Nothing waiting: the queued count equals the taken one (a look
    // without the endpoint's lock, for the polls of empty listeners).
    bool bLooksEmpty() const {
        return m_counts.uQueued.load(std::memory_order_acquire) == m_counts.uTaken.load(std::memory_order_relaxed);
    }
    void vCountTaken() {
        m_counts.uTaken.store(m_counts.uTaken.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    // A read notes the reading thread's waiter (when it waits for traffic)
    // before it looks, so that the sends after the look wake it.
    void vNoteReader() {
        const uint64_t uTag = C_TrafficWatchers::uThisThreadsTag();
        if (uTag != 0 && !m_watchers.bNoted(uTag)) vNoteReaderSlow(uTag);
    }
    void vNoteReaderSlow(uint64_t uTag);
    // iSend past its looks: the send under the route's lock.
    int iSendOnRoute(T_ChannelRoute* pRoute, const void* pData, int iLength);
    static inline int iSendOnRoutes(T_ChannelRoute* const* apRoutes, C_Channel* const* apCheck, int m,
                                    const void* pData, int iLength, T_ChannelBlock*& pBlock, C_WakeSet& rWake);
    static inline int iSendFinish(T_ChannelBlock* pBlock, int iSent, C_WakeSet& rWake);
    // The looks past a poll's first one, under the endpoint's lock.
    bool bHasMessageLocked();
    int iPeekBlocksLocked(T_ChannelBlock** apOut, int n, uint64_t& uGeneration);
    bool bFrontLocked(const unsigned char*& pData, int& iLength);

    // The first line holds all that a read and a send look at: the counts,
    // the lock, the open queue, the route, and the count of noted waiters.
    // Blocks queued on the open listener and blocks taken from it; equal
    // again whenever the endpoint drops its queue.
    T_EndpointCounts m_counts;
    C_ChannelLock m_lock{C_ChannelLock::kEndpoint};
    // m_pEntity's state, for the reads (under m_lock, as m_pEntity).
    T_ChannelEntityWap* m_pOpen = nullptr;
    // The route of the open endpoint, for sends without the endpoint's lock:
    // set once registered, cleared before the endpoint leaves its name. A
    // send checks it again under the route's lock (the leaving takes that
    // lock too), so no block goes out through a closed endpoint. Routes live
    // as long as the registry.
    std::atomic<T_ChannelRoute*> m_pSendRoute{nullptr};
    // The threads waiting for this endpoint's blocks: noted under m_lock and
    // the route's lock, read by the sends under the route's lock. Its count
    // of noted readers ends the first line.
    C_TrafficWatchers m_watchers;
    T_EntityPtr m_pEntity;
    // Counts the queues this endpoint dropped (under m_lock).
    uint64_t m_uGeneration = 0;
};

// The sends of one name: its listeners in registration order, and the lock
// that makes every listener see the blocks of all its senders in one order.
struct alignas(64) T_ChannelRoute {
    C_ChannelLock lock{C_ChannelLock::kRoute};
    // Their number, written under lock with them: a send to a name nobody
    // listens to is told without the lock.
    std::atomic<int> iListeners{0};
    // The listener when there is only one (a mailbox), on the lock's line:
    // a send to it does not look at the list. Written under lock, with the
    // list; read without it only to fetch its line ahead.
    std::atomic<C_Channel::T_ChannelEntityWap*> pOnly{nullptr};
    std::vector<C_Channel::T_ChannelEntityWap*> vListeners;  // kept alive by the registry

    // Sets the listeners' number and the single one after the list changed
    // (under lock).
    void vListenersChanged() {
        iListeners.store(static_cast<int>(vListeners.size()), std::memory_order_release);
        pOnly.store(vListeners.size() == 1 ? vListeners.front() : nullptr, std::memory_order_relaxed);
    }

    // Queues one shared copy on every listener; the number reached.
    int iDeliver(const void* pData, int iLength);
    inline int iDeliverLocked(const void* pData, int iLength, C_WakeSet& rWake);  // the caller holds lock
    // Queues the block on every listener, one of its holds each; a failed
    // queue drops its hold when bDropFailed (else the caller accounts for
    // it); the caller holds lock.
    // The readers waiting on them go into rWake.
    inline int iQueueOnListeners(T_ChannelBlock* pBlock, C_WakeSet& rWake, bool bDropFailed = true);
};

using C_ChannelPtr = N_System::N_Memory::C_SharePtr<C_Channel>;

// ---- the reader's side, in line: a drain of a hundred mailboxes takes each
// one's block without a call ----------------------------------------------

inline T_ChannelBlock* C_BlockQueue::pFront() {
    for (T_Ring* r = m_first.pReadRing;; r = m_first.pReadRing) {
        const uint64_t u = r->uRead.load(std::memory_order_relaxed);  // written by this side only
        if (u != r->uWrite.load(std::memory_order_acquire)) return r->apSlot()[u & r->uMask];
        T_Ring* pNext = r->pNext.load(std::memory_order_acquire);
        if (!pNext) return nullptr;
        // The writer left this ring before it linked the next: what it wrote
        // here is all there is.
        if (u != r->uWrite.load(std::memory_order_acquire)) return r->apSlot()[u & r->uMask];
        m_first.pReadRing = pNext;
        if (r != &m_first) vFreeRing(r);
    }
}

inline void C_BlockQueue::vPopMany(int k) {
    T_Ring* r = m_first.pReadRing;
    r->uRead.store(r->uRead.load(std::memory_order_relaxed) + static_cast<uint64_t>(k), std::memory_order_release);
}

inline int C_BlockQueue::iPopMany(T_ChannelBlock** apOut, int n) {
    int k = 0;
    while (k < n) {
        T_Ring* r = m_first.pReadRing;
        const uint64_t u = r->uRead.load(std::memory_order_relaxed);
        const uint64_t uHere =
            std::min<uint64_t>(r->uWrite.load(std::memory_order_acquire) - u, static_cast<uint64_t>(n - k));
        if (uHere == 0) {
            // Read out: pFront moves on to the next ring, if there is one.
            if (!pFront()) break;
            continue;
        }
        const uint32_t uMask = r->uMask;
        for (uint64_t i = 0; i < uHere; ++i) apOut[k++] = r->apSlot()[(u + i) & uMask];
        r->uRead.store(u + uHere, std::memory_order_release);
    }
    return k;
}

inline int C_Channel::iTakeBlocks(T_ChannelBlock** apOut, int n) {
    vNoteReader();
    if (n <= 0 || bLooksEmpty()) return 0;
    C_ChannelHold hold(m_lock);
    if (!m_pOpen) return 0;
    // The counts say how many wait (each push is counted after its block is
    // in the queue): the take stops there instead of looking for more.
    const uint64_t uTaken = m_counts.uTaken.load(std::memory_order_relaxed);
    const uint64_t uWaiting = m_counts.uQueued.load(std::memory_order_acquire) - uTaken;
    const int k = m_pOpen->qBlocks.iPopMany(apOut, uWaiting < static_cast<uint64_t>(n) ? static_cast<int>(uWaiting) : n);
    m_counts.uTaken.store(uTaken + static_cast<uint64_t>(k), std::memory_order_relaxed);
    return k;
}

// The looks of every reader's poll, in line: an empty endpoint costs no call.
inline bool C_Channel::bHasMessage() {
    vNoteReader();
    return !bLooksEmpty() && bHasMessageLocked();
}

inline bool C_Channel::bFront(const unsigned char*& pData, int& iLength) {
    vNoteReader();
    return !bLooksEmpty() && bFrontLocked(pData, iLength);
}

inline int C_Channel::iPeekBlocks(T_ChannelBlock** apOut, int n, uint64_t& uGeneration) {
    vNoteReader();
    return n <= 0 || bLooksEmpty() ? 0 : iPeekBlocksLocked(apOut, n, uGeneration);
}

// Hands at most iMax waiting blocks, oldest first, to f(pData, iLength) and
// drops each after it; the number handed. The blocks are taken off the
// queue by the run, one endpoint lock a run, until a run finds the queue
// empty; when f throws, its block and the rest of its run are dropped (a bad
// block does not stay at the front).
template <class F>
int iDrainChannel(C_Channel& rChannel, int iMax, F&& f) {
    constexpr int kRun = 32;
    T_ChannelBlock* apRun[kRun];
    struct T_RunHold {
        T_ChannelBlock** ap;
        int iNext = 0, n = 0;
        ~T_RunHold() {
            while (iNext < n) vReleaseChannelBlock(ap[iNext++]);
        }
    } hold{apRun};
    int iHanded = 0;
    while (iHanded < iMax) {
        const int iAsked = iMax - iHanded < kRun ? iMax - iHanded : kRun;
        hold.n = rChannel.iTakeBlocks(apRun, iAsked);
        if (hold.n == 0) break;
        for (hold.iNext = 0; hold.iNext < hold.n;) {
            T_ChannelBlock* p = apRun[hold.iNext];
            f(static_cast<const unsigned char*>(p->tData.pData), p->tData.iLength);
            ++hold.iNext;
            vReleaseChannelBlock(p);
        }
        iHanded += hold.n;
        // A short run emptied the queue: what came since waits for the next
        // drain (a mailbox's one message costs one take, not two).
        if (hold.n < iAsked) break;
    }
    return iHanded;
}

}  // namespace N_System::N_Channel
