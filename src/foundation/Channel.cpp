#include "foundation/Channel.h"

#include "foundation/BlockPool.h"
#include "foundation/ChannelManager.h"
#include "foundation/Singleton.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace N_System::N_Channel {
namespace {

using N_System::N_Memory::C_BlockPool;
using N_System::N_Memory::C_Singleton;

// Pool blocks with bytes: each thread counts the ones it took and freed
// (no shared count to fight over at every send and read); the total sums the
// threads' counts, those of ended threads and those counted without a cache.
struct T_LiveRegistry {
    std::mutex lock;
    std::vector<const std::atomic<int64_t>*> vCounts;
    std::atomic<int64_t> llElsewhere{0};
};

// Never destroyed: threads may end after the static objects are gone.
T_LiveRegistry& rLive() {
    static auto* p = new T_LiveRegistry;
    return *p;
}
std::atomic<int> g_iFailAllocations{0};

// A reader's held-back drops of a shared block, given back (below).
void vGiveBackHeldHolds();

}  // namespace

int T_ChannelData::iLiveBlocks() {
    vGiveBackHeldHolds();
    T_LiveRegistry& r = rLive();
    std::lock_guard<std::mutex> hold(r.lock);
    int64_t ll = r.llElsewhere.load();
    for (const std::atomic<int64_t>* p : r.vCounts) ll += p->load(std::memory_order_relaxed);
    return static_cast<int>(ll);
}
void T_ChannelData::vFailAllocations(int n) { g_iFailAllocations.store(n); }

namespace {

constexpr size_t kBlockHeader = sizeof(T_ChannelBlock);

// Channel blocks come in whole lines (64 to 256 bytes, four sizes): a
// packet's block is one of few sizes, so the blocks a thread frees are the
// ones its next sends take again while they are still in its cache, and a
// block (pool chunks lie on lines) spans no line more than it needs.
constexpr size_t kLine = 64;
size_t uBlockSize(int iLength) { return (kBlockHeader + static_cast<size_t>(iLength) + kLine - 1) & ~(kLine - 1); }
constexpr int kSizes = C_BlockPool::kMaxPooled / static_cast<int>(kLine);
// The size's place in a thread's cache; -1 beyond the pool (the heap).
int iSizeOf(size_t uSize) {
    return uSize <= static_cast<size_t>(C_BlockPool::kMaxPooled) ? static_cast<int>(uSize / kLine) - 1 : -1;
}
size_t uSizeOfPlace(int s) { return kLine * static_cast<size_t>(s + 1); }
// The place in a thread's cache of the block for iLength bytes, straight from
// the length (uBlockSize's lines less one); kSizes or more beyond the pool.
constexpr size_t uPlaceOf(int iLength) { return (kBlockHeader + static_cast<size_t>(iLength) - 1) / kLine; }

// Each thread keeps a few pool blocks of each size at hand for its sends and
// for the blocks its reads free, fetching and returning them by the batch:
// the pool's lock is taken once a batch, not twice a block. Plain thread
// data, read without a construction check; its owner below registers its
// count at the thread's first block and empties it at the thread's end.
struct T_BlockCache {
    struct T_Size {
        int n;
        void** ap;  // kKeep places
    };
    T_Size a[kSizes];
    std::atomic<int64_t> llLive;  // blocks with bytes taken less those freed; written by its thread only
    // Owned, with its places, and not ended: the one look of the fast paths.
    bool bReady;
    bool bOwned;
    bool bGone;  // the thread's end has emptied it: blocks go straight to the pool
};

// A burst of sends to a hundred mailboxes and their reads stay within the
// blocks at hand.
constexpr int kBatch = 64;
constexpr int kKeep = 2 * kBatch;

constinit thread_local T_BlockCache t_cache{};

class C_BlockCacheOwner {
public:
    C_BlockCacheOwner() {
        T_LiveRegistry& r = rLive();
        std::lock_guard<std::mutex> hold(r.lock);
        r.vCounts.push_back(&t_cache.llLive);
    }
    C_BlockCacheOwner(const C_BlockCacheOwner&) = delete;
    C_BlockCacheOwner& operator=(const C_BlockCacheOwner&) = delete;
    ~C_BlockCacheOwner() {
        vGiveBackHeldHolds();
        T_BlockCache& t = t_cache;
        t.bReady = false;
        t.bGone = true;
        C_BlockPool* pPool = C_Singleton<C_BlockPool>::pInstanceIfAlive();
        for (int s = 0; s < kSizes; ++s)
            if (pPool && t.a[s].n > 0) pPool->vFreeMany(t.a[s].ap, t.a[s].n, uSizeOfPlace(s));
        delete[] t.a[0].ap;  // one allocation for all sizes' places
        for (int s = 0; s < kSizes; ++s) t.a[s] = T_BlockCache::T_Size{};
        T_LiveRegistry& r = rLive();
        std::lock_guard<std::mutex> hold(r.lock);
        r.llElsewhere.fetch_add(t.llLive.load(std::memory_order_relaxed));
        r.vCounts.erase(std::remove(r.vCounts.begin(), r.vCounts.end(), &t.llLive), r.vCounts.end());
    }
    void vTouch() {}
};

thread_local C_BlockCacheOwner t_cacheOwner;

// This thread's cache, registered at its first use (ready when its places
// could be had); null after its end.
[[gnu::noinline]] T_BlockCache* pCache() {
    T_BlockCache& t = t_cache;
    if (t.bGone) return nullptr;
    if (!t.bOwned) {
        t.bOwned = true;
        t_cacheOwner.vTouch();
        if (void** ap = new (std::nothrow) void*[static_cast<size_t>(kSizes) * kKeep]) {
            for (int s = 0; s < kSizes; ++s) t.a[s] = T_BlockCache::T_Size{0, ap + static_cast<size_t>(s) * kKeep};
            t.bReady = true;
        }
    }
    return &t;
}

[[gnu::noinline]] void vCountLiveSlow(int iChange) {
    if (T_BlockCache* t = pCache())
        t->llLive.store(t->llLive.load(std::memory_order_relaxed) + iChange, std::memory_order_relaxed);
    else
        rLive().llElsewhere.fetch_add(iChange, std::memory_order_relaxed);
}

inline void vCountLive(int iChange) {
    T_BlockCache& t = t_cache;
    if (t.bReady) t.llLive.store(t.llLive.load(std::memory_order_relaxed) + iChange, std::memory_order_relaxed);
    else vCountLiveSlow(iChange);
}

[[gnu::noinline]] void* pPoolBlockSlow(size_t uSize) {
    // Blocks of a destroyed pool are gone with its chunks.
    if (C_Singleton<C_BlockPool>::bDestroyed()) return nullptr;
    C_BlockPool& rPool = C_Singleton<C_BlockPool>::rInstance();
    T_BlockCache* t = pCache();
    const int s = iSizeOf(uSize);
    if (!t || !t->bReady || s < 0) return rPool.pAlloc(uSize);
    T_BlockCache::T_Size& k = t->a[s];
    if (k.n == 0) k.n = rPool.iAllocMany(uSize, k.ap, kBatch);
    return k.n > 0 ? k.ap[--k.n] : nullptr;
}

// The common case, a block at hand, without a call.
inline void* pPoolBlock(size_t uSize) {
    T_BlockCache& t = t_cache;
    const int s = iSizeOf(uSize);
    if (t.bReady && s >= 0 && t.a[s].n > 0 && !C_Singleton<C_BlockPool>::bDestroyed()) return t.a[s].ap[--t.a[s].n];
    return pPoolBlockSlow(uSize);
}

[[gnu::noinline]] void vFreePoolBlockSlow(void* p, size_t uSize) {
    C_BlockPool* pPool = C_Singleton<C_BlockPool>::pInstanceIfAlive();
    if (!pPool) return;
    T_BlockCache* t = pCache();
    const int s = iSizeOf(uSize);
    if (!t || !t->bReady || s < 0) {
        pPool->vFree(p, uSize);
        return;
    }
    T_BlockCache::T_Size& k = t->a[s];
    if (k.n == kKeep) {
        k.n -= kBatch;
        pPool->vFreeMany(k.ap + k.n, kBatch, uSize);
    }
    k.ap[k.n++] = p;
}

inline void vFreePoolBlock(void* p, size_t uSize) {
    T_BlockCache& t = t_cache;
    const int s = iSizeOf(uSize);
    if (t.bReady && s >= 0 && t.a[s].n < kKeep && C_Singleton<C_BlockPool>::pInstanceIfAlive()) {
        t.a[s].ap[t.a[s].n++] = p;
        return;
    }
    vFreePoolBlockSlow(p, uSize);
}

}  // namespace

namespace {

// A block with the bytes when the pool or this thread's blocks at hand had
// none: the bytes in a pool block of their own, or else none.
[[gnu::noinline]] T_ChannelBlock* pNewChannelBlockSlow(const void* pData, int iLength, int iHolds, bool bBytes) {
    void* pv = bBytes ? pPoolBlock(uBlockSize(iLength)) : nullptr;
    if (!pv) {
        bBytes = false;
        pv = pPoolBlock(uBlockSize(0));  // an empty block still reaches the listeners
        if (!pv) return nullptr;
    }
    auto* p = new (pv) T_ChannelBlock{{iHolds}, {}};
    if (bBytes) {
        p->tData.pData = reinterpret_cast<unsigned char*>(p) + kBlockHeader;
        p->tData.iLength = iLength;
        vCountLive(1);
        std::memcpy(p->tData.pData, pData, static_cast<size_t>(iLength));
    }
    return p;
}

}  // namespace

inline T_ChannelBlock* pNewChannelBlock(const void* pData, int iLength, int iHolds) {
    bool bBytes = pData && iLength > 0;
    if (bBytes && g_iFailAllocations.load(std::memory_order_relaxed) > 0 && g_iFailAllocations.fetch_sub(1) > 0)
        bBytes = false;
    // The common case in line: a block of the bytes' size at hand (its
    // place is the one uBlockSize gives: whole lines less one).
    T_BlockCache& t = t_cache;
    const size_t uPlace = bBytes ? uPlaceOf(iLength) : kSizes;
    if (t.bReady && uPlace < static_cast<size_t>(kSizes)) [[likely]] {
        T_BlockCache::T_Size& k = t.a[uPlace];
        if (k.n > 0 && !C_Singleton<C_BlockPool>::bDestroyed()) [[likely]] {
            auto* p = new (k.ap[--k.n]) T_ChannelBlock{{iHolds}, {}};
            p->tData.pData = reinterpret_cast<unsigned char*>(p) + kBlockHeader;
            p->tData.iLength = iLength;
            t.llLive.store(t.llLive.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            std::memcpy(p->tData.pData, pData, static_cast<size_t>(iLength));
            return p;
        }
    }
    return pNewChannelBlockSlow(pData, iLength, iHolds, bBytes);
}

namespace {

[[gnu::noinline]] void vFreeChannelBlockSlow(T_ChannelBlock* pBlock) {
    const size_t uSize = uBlockSize(pBlock->tData.iLength);
    if (pBlock->tData.pData) vCountLive(-1);
    pBlock->~T_ChannelBlock();
    // The pool outlives the registry (the registry creates it first), so it
    // is only gone when nothing can reach these blocks any more.
    vFreePoolBlock(pBlock, uSize);
}

// The last hold is gone: the block goes back to this thread's blocks at
// hand when there is room (without a look at the pool: the places are only
// taken again after the look at the pool's end, and a thread's end gives
// them back only to a live pool).
// False when there is no room (or no cache): the block goes the slow way.
// The caller counts the live blocks.
inline bool bKeepAtHand(T_BlockCache& t, T_ChannelBlock* pBlock) {
    const size_t uPlace = uPlaceOf(pBlock->tData.iLength);
    if (!t.bReady || uPlace >= static_cast<size_t>(kSizes)) [[unlikely]] return false;
    T_BlockCache::T_Size& k = t.a[uPlace];
    if (k.n >= kKeep) return false;
    pBlock->~T_ChannelBlock();
    k.ap[k.n++] = pBlock;
    return true;
}

inline void vFreeChannelBlock(T_ChannelBlock* pBlock) {
    T_BlockCache& t = t_cache;
    const bool bBytes = pBlock->tData.pData != nullptr;
    if (bKeepAtHand(t, pBlock)) [[likely]] {
        if (bBytes) t.llLive.store(t.llLive.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        return;
    }
    vFreeChannelBlockSlow(pBlock);
}

// A reader's drop of a shared block's hold is held back while the same block
// comes again (a notice in a hundred mailboxes that one thread reads): the
// drops are given back in one step when another block is dropped, at the
// thread's end, or when the live blocks are counted.
}  // namespace

constinit thread_local T_ChannelBlock* t_pHeldBack = nullptr;
constinit thread_local int t_iHeldBack = 0;

namespace {

void vGiveBackHeldHolds() {
    T_ChannelBlock* p = t_pHeldBack;
    if (!p) return;
    t_pHeldBack = nullptr;
    const int k = t_iHeldBack;
    if (p->iHolds.fetch_sub(k, std::memory_order_acq_rel) == k) vFreeChannelBlock(p);
}

// The holds a sender to many routes gives a block at first, more than all
// its listeners can have: no reader's release can be the last before the
// sender has handed out every share and given back the rest in one step.
constexpr int kSenderHolds = 1 << 30;

// A drop of a shared block's hold (more than one left).
[[gnu::noinline]] void vReleaseSharedBlock(T_ChannelBlock* pBlock) {
    if (pBlock == t_pHeldBack) {
        ++t_iHeldBack;
        return;
    }
    vGiveBackHeldHolds();
    // Held back only by a thread whose end gives it back.
    if (pCache()) {
        t_pHeldBack = pBlock;
        t_iHeldBack = 1;
        return;
    }
    if (pBlock->iHolds.fetch_sub(1, std::memory_order_acq_rel) == 1) vFreeChannelBlock(pBlock);
}

}  // namespace

void vReleaseChannelBlockOther(T_ChannelBlock* pBlock) {
    if (!pBlock) return;
    // A lone hold is the last: no hold is ever added after the send. (A
    // block held back here has more than one: the held drops are not
    // counted off yet.)
    if (pBlock->iHolds.load(std::memory_order_acquire) == 1) {
        vFreeChannelBlock(pBlock);
        return;
    }
    vReleaseSharedBlock(pBlock);
}

// ---- a listener's queue ----------------------------------------------------

// Both sides look at the other's count on the line where they write their
// own: the writer at the reader's to see whether the ring is full, the
// reader at the writer's to see what is there.
static_assert(sizeof(C_BlockQueue) == 64 + 16 * sizeof(T_ChannelBlock*),
              "the queue is its first ring's line and that ring's slots");

namespace {

constexpr std::align_val_t kRingAlign{alignof(std::max_align_t) > 64 ? alignof(std::max_align_t) : 64};
// The bytes of every queue's rings beyond its first.
std::atomic<int64_t> g_llRingBytes{0};

}  // namespace

C_BlockQueue::T_Ring* C_BlockQueue::pNewRing(uint32_t uCapacity) {
    const size_t uBytes = sizeof(T_Ring) + sizeof(T_ChannelBlock*) * uCapacity;
    void* pv = ::operator new(uBytes, kRingAlign, std::nothrow);
    if (!pv) return nullptr;
    auto* p = new (pv) T_Ring;
    p->uMask = uCapacity - 1;
    g_llRingBytes.fetch_add(static_cast<int64_t>(uBytes), std::memory_order_relaxed);
    return p;
}

void C_BlockQueue::vFreeRing(T_Ring* p) {
    const size_t uBytes = sizeof(T_Ring) + sizeof(T_ChannelBlock*) * (size_t(p->uMask) + 1);
    g_llRingBytes.fetch_sub(static_cast<int64_t>(uBytes), std::memory_order_relaxed);
    p->~T_Ring();
    ::operator delete(p, kRingAlign);
}

int64_t C_BlockQueue::llRingBytes() { return g_llRingBytes.load(std::memory_order_relaxed); }

C_BlockQueue::C_BlockQueue() {
    static_assert(offsetof(C_BlockQueue, m_apFirstSlots) == sizeof(T_Ring), "the first ring's slots follow it");
    m_first.uMask = kFirstRing - 1;
    m_first.pWriteRing = m_first.pReadRing = &m_first;
}

C_BlockQueue::~C_BlockQueue() {
    while (T_ChannelBlock* p = pFront()) {
        vPop();
        vReleaseChannelBlock(p);
    }
    if (m_first.pReadRing != &m_first) vFreeRing(m_first.pReadRing);
}

inline bool C_BlockQueue::bPush(T_ChannelBlock* pBlock) {
    T_Ring* r = m_first.pWriteRing;
    const uint64_t w = r->uWrite.load(std::memory_order_relaxed);  // written by this side only
    const uint32_t uMask = r->uMask;
    const uint64_t uWaiting = w - r->uRead.load(std::memory_order_acquire);
    // Full: the rest goes to a larger ring; a large one read out (a backlog
    // drained): the rest goes to a small one. The reader takes the next ring
    // up when it has read this one out, and frees this one.
    const bool bFull = uWaiting > uMask;
    if (bFull || (uWaiting == 0 && uMask >= kShrinkAbove)) [[unlikely]] {
        const uint32_t uNext = bFull ? (uMask < (1u << 30) ? (uMask + 1) * 2 : 0) : kSmallRing;
        T_Ring* pNext = uNext ? pNewRing(uNext) : nullptr;
        if (pNext) {
            pNext->apSlot()[0] = pBlock;
            pNext->uWrite.store(1, std::memory_order_relaxed);
            r->pNext.store(pNext, std::memory_order_release);
            m_first.pWriteRing = pNext;
            m_first.uSlots.store(uNext, std::memory_order_relaxed);
            return true;
        }
        // No small ring: this one takes the block; no larger one: refused.
        if (bFull) return false;
    }
    r->apSlot()[w & uMask] = pBlock;
    r->uWrite.store(w + 1, std::memory_order_release);
    return true;
}

inline void C_BlockQueue::vPop() { vPopMany(1); }

inline int C_BlockQueue::iPeekMany(T_ChannelBlock** apOut, int n) {
    if (n <= 0 || !pFront()) return 0;
    T_Ring* r = m_first.pReadRing;
    const uint64_t u = r->uRead.load(std::memory_order_relaxed);
    const uint64_t uThere = r->uWrite.load(std::memory_order_acquire) - u;
    const int k = static_cast<int>(std::min<uint64_t>(uThere, static_cast<uint64_t>(n)));
    const uint32_t uMask = r->uMask;
    for (int i = 0; i < k; ++i) apOut[i] = r->apSlot()[(u + static_cast<uint64_t>(i)) & uMask];
    return k;
}

int C_BlockQueue::iSize() const {
    const T_EndpointCounts* p = m_first.pCounts;
    if (!p) return 0;
    const uint64_t uTaken = p->uTaken.load(std::memory_order_acquire);
    const uint64_t uQueued = p->uQueued.load(std::memory_order_acquire);
    return uQueued > uTaken ? static_cast<int>(uQueued - uTaken) : 0;
}

// ---- the sends of a name -----------------------------------------------------

int T_ChannelRoute::iDeliver(const void* pData, int iLength) {
    C_WakeSet wake;  // after the lock
    int n;
    {
        C_ChannelHold hold(lock);
        n = iDeliverLocked(pData, iLength, wake);
    }
    if (C_WakeSet* pBatch = C_TrafficBatch::pOpenSet()) wake.vMoveTo(*pBatch);
    return n;
}

inline int T_ChannelRoute::iDeliverLocked(const void* pData, int iLength, C_WakeSet& rWake) {
    const int n = iListeners.load(std::memory_order_relaxed);  // the list's size, on the lock's line
    if (n == 0) return 0;
    // One copy per send, whatever the number of listeners, with a hold for
    // each of them.
    T_ChannelBlock* pBlock = pNewChannelBlock(pData, iLength, n);
    return pBlock ? iQueueOnListeners(pBlock, rWake) : 0;
}

namespace {

inline bool bQueueOnListener(C_Channel::T_ChannelEntityWap* p, T_ChannelBlock* pBlock, C_WakeSet& rWake) {
    if (!p->qBlocks.bPush(pBlock)) return false;
    if (T_EndpointCounts* pCounts = p->qBlocks.pEndpointCounts())
        pCounts->uQueued.store(pCounts->uQueued.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    if (C_TrafficWatchers* pReaders = p->qBlocks.pEndpointReaders()) rWake.vAdd(*pReaders);
    return true;
}

}  // namespace

inline int T_ChannelRoute::iQueueOnListeners(T_ChannelBlock* pBlock, C_WakeSet& rWake, bool bDropFailed) {
    if (C_Channel::T_ChannelEntityWap* p = pOnly.load(std::memory_order_relaxed)) [[likely]] {
        if (bQueueOnListener(p, pBlock, rWake)) [[likely]] return 1;
        if (bDropFailed) vReleaseChannelBlock(pBlock);
        return 0;
    }
    int iQueued = 0;
    for (C_Channel::T_ChannelEntityWap* p : vListeners) {
        if (bQueueOnListener(p, pBlock, rWake)) ++iQueued;
        else if (bDropFailed) vReleaseChannelBlock(pBlock);
    }
    return iQueued;
}

// ---- endpoints ---------------------------------------------------------------

C_Channel::~C_Channel() { vClose(); }

int C_Channel::iOpen(const std::string& sName, uint8_t byListener) {
    C_ChannelHold hold(m_lock);
    vCloseLocked();
    auto* pState = new T_ChannelEntityWap;
    pState->byListener = byListener;
    pState->qBlocks.vSetEndpoint(&m_counts, &m_watchers);
    m_pEntity.vReset(pState);
    m_pOpen = m_pEntity.pGet();
    C_ChannelManager* pManager = C_ChannelManager::pGet();
    if (!pManager || !m_pEntity) return -1;  // after exit: an unregistered state
    const int i = pManager->iRegister(sName, m_pEntity);
    if (m_pEntity->iIndex >= 0 && m_pEntity->pRoute) m_pSendRoute.store(m_pEntity->pRoute.pGet(), std::memory_order_release);
    return i;
}

int C_Channel::iOpenBroadcaster(const std::string& sName) { return iOpen(sName, 0); }
int C_Channel::iOpenListener(const std::string& sName) { return iOpen(sName, 1); }

void C_Channel::vNoteReaderSlow(uint64_t uTag) {
    C_ChannelHold hold(m_lock);
    // Under the route's lock too: a send either sees the note or queued its
    // block before the look that follows.
    T_ChannelRoute* pRoute = m_pEntity ? m_pEntity->pRoute.pGet() : nullptr;
    if (pRoute) {
        C_ChannelHold send(pRoute->lock);
        m_watchers.vNote(uTag);
    } else {
        m_watchers.vNote(uTag);
    }
}

// The send's looks come first, in a function of their own: a send to a name
// nobody listens to (or through a closed endpoint) costs no more than them.
int C_Channel::iSend(const void* pData, int iLength) {
    if (!pData || iLength <= 0) return 0;
    T_ChannelRoute* pRoute = m_pSendRoute.load(std::memory_order_acquire);
    // A route is set only while the registry that made it lives.
    if (!pRoute || C_Singleton<C_ChannelManager>::bDestroyed()) return 0;
    // Nobody listens (a listener registered before this send is counted).
    if (pRoute->iListeners.load(std::memory_order_acquire) <= 0) return 0;
    return iSendOnRoute(pRoute, pData, iLength);
}

[[gnu::flatten, gnu::noinline]] int C_Channel::iSendOnRoute(T_ChannelRoute* pRoute, const void* pData, int iLength) {
    C_WakeSet wake;  // woken after the lock
    int iSent;
    {
        C_ChannelHold hold(pRoute->lock);
        // Closed (or moved to another name) since the look above.
        if (m_pSendRoute.load(std::memory_order_relaxed) != pRoute) [[unlikely]] return 0;
        iSent = pRoute->iDeliverLocked(pData, iLength, wake);
    }
    if (!wake.bEmpty())
        if (C_WakeSet* pBatch = C_TrafficBatch::pOpenSet()) wake.vMoveTo(*pBatch);
    return iSent;
}

namespace {

// The sends of iSendToEach and iSendToRoutes: the block to the listeners of
// each route in turn (the endpoints, when given, checked again under each
// route's lock), made at the first route that has a listener; each send
// fetches ahead the route and the listener's line of the ones after it.
// Only what lives as long as the registry is read ahead (routes); a
// listener's line is fetched, not read, as it may go before its turn.
constexpr int kAheadRoute = 3, kAheadListener = 1;

}  // namespace

// apRoutes has kAheadRoute null entries after its m routes.
inline int C_Channel::iSendOnRoutes(T_ChannelRoute* const* apRoutes, C_Channel* const* apCheck, int m,
                                    const void* pData, int iLength, T_ChannelBlock*& pBlock, C_WakeSet& rWake) {
    int iSent = 0;
    for (int j = 0; j < kAheadRoute && j < m; ++j)
        if (apRoutes[j]) __builtin_prefetch(apRoutes[j], 1);
    for (int j = 0; j < m; ++j) {
        if (T_ChannelRoute* r = apRoutes[j + kAheadRoute]) __builtin_prefetch(r, 1);
        if (T_ChannelRoute* r = apRoutes[j + kAheadListener])
            if (C_Channel::T_ChannelEntityWap* e = r->pOnly.load(std::memory_order_relaxed)) __builtin_prefetch(e, 1);
        T_ChannelRoute* pRoute = apRoutes[j];
        if (!pRoute) continue;
        C_ChannelHold hold(pRoute->lock);
        if (apCheck && apCheck[j]->m_pSendRoute.load(std::memory_order_relaxed) != pRoute) continue;
        if (pRoute->iListeners.load(std::memory_order_relaxed) == 0) continue;
        if (!pBlock && !(pBlock = pNewChannelBlock(pData, iLength, kSenderHolds))) continue;
        iSent += pRoute->iQueueOnListeners(pBlock, rWake, false);
    }
    return iSent;
}

// The sender keeps holds of its own until every route has its share, so a
// listener that reads and drops the block early never frees it; what it did
// not hand out goes back at the end, in one step.
inline int C_Channel::iSendFinish(T_ChannelBlock* pBlock, int iSent, C_WakeSet& rWake) {
    if (pBlock) {
        const int iLeft = kSenderHolds - iSent;
        if (pBlock->iHolds.fetch_sub(iLeft, std::memory_order_acq_rel) == iLeft) vFreeChannelBlock(pBlock);
    }
    if (!rWake.bEmpty())
        if (C_WakeSet* pBatch = C_TrafficBatch::pOpenSet()) rWake.vMoveTo(*pBatch);
    return iSent;
}

[[gnu::flatten]] int C_Channel::iSendToEach(C_Channel* const* apChannels, int n, const void* pData, int iLength) {
    if (!apChannels || n <= 0 || !pData || iLength <= 0 || C_Singleton<C_ChannelManager>::bDestroyed()) return 0;
    T_ChannelBlock* pBlock = nullptr;
    int iSent = 0;
    C_WakeSet wake;
    // By runs: first the routes of a run's endpoints, read together (their
    // loads do not wait on each other), then the sends. A route read early
    // is checked again under its lock, as any send does.
    constexpr int kRun = 64;
    T_ChannelRoute* apRoute[kRun + kAheadRoute];
    for (int iFirst = 0; iFirst < n; iFirst += kRun) {
        C_Channel* const* apRun = apChannels + iFirst;
        const int m = n - iFirst < kRun ? n - iFirst : kRun;
        for (int j = 0; j < m; ++j)
            apRoute[j] = apRun[j] ? apRun[j]->m_pSendRoute.load(std::memory_order_acquire) : nullptr;
        for (int j = m; j < m + kAheadRoute; ++j) apRoute[j] = nullptr;
        iSent += iSendOnRoutes(apRoute, apRun, m, pData, iLength, pBlock, wake);
    }
    return iSendFinish(pBlock, iSent, wake);
}

[[gnu::flatten]] int C_Channel::iSendToRoutes(T_ChannelRoute* const* apRoutes, int n, const void* pData, int iLength) {
    if (!apRoutes || n <= 0 || !pData || iLength <= 0 || C_Singleton<C_ChannelManager>::bDestroyed()) return 0;
    T_ChannelBlock* pBlock = nullptr;
    int iSent = 0;
    C_WakeSet wake;
    // The last runs' routes look ahead into a copy with its null ends.
    constexpr int kRun = 64;
    T_ChannelRoute* apTail[kRun + kAheadRoute];
    for (int iFirst = 0; iFirst < n; iFirst += kRun) {
        const int m = n - iFirst < kRun ? n - iFirst : kRun;
        if (iFirst + m + kAheadRoute <= n) {
            iSent += iSendOnRoutes(apRoutes + iFirst, nullptr, m, pData, iLength, pBlock, wake);
            continue;
        }
        for (int j = 0; j < m; ++j) apTail[j] = apRoutes[iFirst + j];
        for (int j = m; j < m + kAheadRoute; ++j) apTail[j] = iFirst + j < n ? apRoutes[iFirst + j] : nullptr;
        iSent += iSendOnRoutes(apTail, nullptr, m, pData, iLength, pBlock, wake);
    }
    return iSendFinish(pBlock, iSent, wake);
}

bool C_Channel::bHasMessageLocked() {
    C_ChannelHold hold(m_lock);
    return m_pOpen && m_pOpen->qBlocks.pFront();
}

bool C_Channel::bFrontLocked(const unsigned char*& pData, int& iLength) {
    C_ChannelHold hold(m_lock);
    const T_ChannelBlock* p = m_pOpen ? m_pOpen->qBlocks.pFront() : nullptr;
    if (!p) return false;
    pData = p->tData.pData;
    iLength = p->tData.iLength;
    return true;
}

const unsigned char* C_Channel::pFrontData() {
    vNoteReader();
    if (bLooksEmpty()) return nullptr;
    C_ChannelHold hold(m_lock);
    const T_ChannelBlock* p = m_pOpen ? m_pOpen->qBlocks.pFront() : nullptr;
    return p ? p->tData.pData : nullptr;
}

int C_Channel::iFrontSize() {
    vNoteReader();
    if (bLooksEmpty()) return 0;
    C_ChannelHold hold(m_lock);
    const T_ChannelBlock* p = m_pOpen ? m_pOpen->qBlocks.pFront() : nullptr;
    return p ? p->tData.iLength : 0;
}

bool C_Channel::bNextFront(const unsigned char*& pData, int& iLength) {
    vNoteReader();
    T_ChannelBlock* pDone = nullptr;
    const T_ChannelBlock* p = nullptr;
    {
        C_ChannelHold hold(m_lock);
        if (!m_pOpen) return false;
        if ((pDone = m_pOpen->qBlocks.pFront())) {
            m_pOpen->qBlocks.vPop();
            vCountTaken();
        }
        p = m_pOpen->qBlocks.pFront();
        if (p) {
            pData = p->tData.pData;
            iLength = p->tData.iLength;
        }
    }
    vReleaseChannelBlock(pDone);
    return p != nullptr;
}

void C_Channel::vPopFront() {
    vNoteReader();
    if (bLooksEmpty()) return;
    T_ChannelBlock* pBlock = nullptr;
    {
        C_ChannelHold hold(m_lock);
        if (!m_pOpen || !(pBlock = m_pOpen->qBlocks.pFront())) return;
        m_pOpen->qBlocks.vPop();
        vCountTaken();
    }
    vReleaseChannelBlock(pBlock);  // after the lock: the last hold frees a pool block
}

[[gnu::flatten]] int C_Channel::iPeekBlocksLocked(T_ChannelBlock** apOut, int n, uint64_t& uGeneration) {
    C_ChannelHold hold(m_lock);
    uGeneration = m_uGeneration;
    return m_pOpen ? m_pOpen->qBlocks.iPeekMany(apOut, n) : 0;
}

[[gnu::flatten]] void C_Channel::vDropBlocks(T_ChannelBlock* const* apPeeked, int k, uint64_t uGeneration) {
    if (k <= 0) return;
    {
        C_ChannelHold hold(m_lock);
        // Dropped with the queue (closed or reopened) since the look.
        if (!m_pOpen || uGeneration != m_uGeneration || m_pOpen->qBlocks.pFront() != apPeeked[0]) return;
        m_pOpen->qBlocks.vPopMany(k);
        m_counts.uTaken.store(m_counts.uTaken.load(std::memory_order_relaxed) + static_cast<uint64_t>(k),
                              std::memory_order_relaxed);
    }
    // After the lock, as a pop. The lone holds (a kernel's packets) go back
    // to this thread's blocks at hand in line, with one look at its cache
    // and one change of its live count for the run.
    T_BlockCache& t = t_cache;
    int64_t llFreed = 0;
    for (int i = 0; i < k; ++i) {
        T_ChannelBlock* p = apPeeked[i];
        if (p && p != t_pHeldBack && p->iHolds.load(std::memory_order_acquire) == 1) {
            const bool bBytes = p->tData.pData != nullptr;
            if (bKeepAtHand(t, p)) [[likely]] {
                llFreed += bBytes ? 1 : 0;
                continue;
            }
        }
        vReleaseChannelBlock(p);
    }
    if (llFreed) t.llLive.store(t.llLive.load(std::memory_order_relaxed) - llFreed, std::memory_order_relaxed);
}

int C_Channel::iQueueSize() {
    vNoteReader();
    // The counts, without the endpoint's lock (the pending counts of the
    // kernel passes ask for it all the time).
    const uint64_t uTaken = m_counts.uTaken.load(std::memory_order_relaxed);
    const uint64_t uQueued = m_counts.uQueued.load(std::memory_order_acquire);
    return uQueued > uTaken ? static_cast<int>(uQueued - uTaken) : 0;
}

std::string C_Channel::sGetName() {
    C_ChannelHold hold(m_lock);
    if (!m_pEntity || m_pEntity->iIndex < 0) return "";
    C_ChannelManager* pManager = C_ChannelManager::pGet();
    return pManager ? pManager->sGetName(m_pEntity->iIndex) : "";
}

void C_Channel::vClose() {
    C_ChannelHold hold(m_lock);
    vCloseLocked();
}

void C_Channel::vCloseLocked() {
    m_pSendRoute.store(nullptr, std::memory_order_relaxed);  // before the route's lock in vUnregister
    if (!m_pEntity) return;
    if (m_pEntity->iIndex >= 0) {
        if (C_ChannelManager* pManager = C_ChannelManager::pGet()) pManager->vUnregister(m_pEntity->iIndex, m_pEntity);
    }
    m_pEntity.vRelease();
    m_pOpen = nullptr;
    ++m_uGeneration;
    // No sender reaches the dropped queue any more.
    m_counts.uTaken.store(m_counts.uQueued.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void C_Channel::vBugOutAll() {
    if (C_ChannelManager* pManager = C_ChannelManager::pGet()) pManager->vBugOutAll();
}

}  // namespace N_System::N_Channel
