#include "foundation/ChannelTraffic.h"

#include "foundation/ThreadRecordPool.h"

#include <condition_variable>
#include <cstddef>
#include <vector>

namespace N_System::N_Channel {

constinit thread_local uint64_t t_uTrafficTag = 0;

// One waiting thread's count and its sleep. Never freed: a slot may still
// hold its tag after its thread ended, and a later thread takes it over
// under a new turn.
struct alignas(64) T_TrafficWaiter {
    // Its address with the turn of its current thread in the low bits.
    std::atomic<uint64_t> uTag{0};
    std::atomic<uint64_t> uCount{0};
    // Set by uChannelTraffic, taken by the first wake after it: the wakes
    // that find it taken cost a load.
    std::atomic<bool> bArmed{false};
    std::mutex lock;
    std::condition_variable cv;
    // Under the registry's lock: taken by a thread, and the turn of the last one.
    bool bInUse = false;
    uint64_t uTurn = 0;
};

namespace {

constexpr uint64_t kTurnMask = alignof(T_TrafficWaiter) - 1;
static_assert(alignof(T_TrafficWaiter) == 64);

T_TrafficWaiter* pWaiterOf(uint64_t uTag) { return reinterpret_cast<T_TrafficWaiter*>(uTag & ~kTurnMask); }

// A tag whose waiter has another thread (or none) now.
bool bStale(uint64_t uTag) {
    const T_TrafficWaiter* w = pWaiterOf(uTag);
    return w->uTag.load(std::memory_order_relaxed) != uTag;
}

using T_WaiterRegistry = T_ThreadRecordPool<T_TrafficWaiter>;

// Never destroyed: threads may end after the static objects are gone.
T_WaiterRegistry& rWaiters() {
    static auto* p = new T_WaiterRegistry;
    return *p;
}

constinit thread_local T_TrafficWaiter* t_pWaiter = nullptr;

// Gives the thread's waiter back at the thread's end.
class C_WaiterOwner {
public:
    C_WaiterOwner() = default;
    C_WaiterOwner(const C_WaiterOwner&) = delete;
    C_WaiterOwner& operator=(const C_WaiterOwner&) = delete;
    ~C_WaiterOwner() {
        T_TrafficWaiter* w = t_pWaiter;
        if (!w) return;
        t_pWaiter = nullptr;
        t_uTrafficTag = 0;
        rWaiters().vGiveBack(w, [](T_TrafficWaiter& v) {
            v.bArmed.store(false);
            // No slot matches it until the next thread takes it.
            v.uTag.store(reinterpret_cast<uint64_t>(&v), std::memory_order_relaxed);
        });
    }
    void vTouch() {}
};

thread_local C_WaiterOwner t_waiterOwner;

T_TrafficWaiter& rThisWaiter() {
    if (T_TrafficWaiter* w = t_pWaiter) return *w;
    T_TrafficWaiter* w = rWaiters().pTake([](T_TrafficWaiter& v) {
        v.uTurn = v.uTurn % kTurnMask + 1;
        v.uTag.store(reinterpret_cast<uint64_t>(&v) | v.uTurn, std::memory_order_relaxed);
    });
    t_uTrafficTag = w->uTag.load(std::memory_order_relaxed);
    t_pWaiter = w;
    t_waiterOwner.vTouch();
    return *w;
}

// After the producer's fence: the first wake since the waiter armed moves
// its count and ends its sleep; the others find it taken.
void vWakeWaiter(T_TrafficWaiter* w) {
    if (!w->bArmed.load(std::memory_order_relaxed) || !w->bArmed.exchange(false)) return;
    w->uCount.fetch_add(1);
    { std::lock_guard<std::mutex> hold(w->lock); }
    w->cv.notify_one();
}

}  // namespace

void C_TrafficWatchers::vNote(uint64_t uTag) {
    const int iUsed = m_iUsed.load(std::memory_order_relaxed);
    if (uTag == 0 || iUsed < 0 || bNoted(uTag)) return;
    for (auto& a : m_auSlot) {
        const uint64_t u = a.load(std::memory_order_relaxed);
        if (u != 0 && !bStale(u)) continue;
        a.store(uTag, std::memory_order_relaxed);
        if (u == 0) m_iUsed.store(iUsed + 1, std::memory_order_relaxed);
        return;
    }
    // More live readers than slots: rare enough to wake everybody.
    m_iUsed.store(-1, std::memory_order_relaxed);
}

void C_WakeSet::vAddTag(uint64_t uTag) {
    for (int i = 0; i < m_n; ++i)
        if (m_au[i] == uTag) return;
    if (m_n == kMax) vWake();
    m_au[m_n++] = uTag;
}

void C_WakeSet::vAddSlow(const C_TrafficWatchers& r) {
    if (r.m_iUsed.load(std::memory_order_relaxed) < 0) {
        m_bAll = true;
        return;
    }
    for (const auto& a : r.m_auSlot)
        if (const uint64_t u = a.load(std::memory_order_relaxed)) vAddTag(u);
}

void C_WakeSet::vWake() {
    if (bEmpty()) return;
    // What was fed before is seen by a waiter that armed after this point;
    // one that armed before is seen armed here.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (m_bAll) {
        m_bAll = false;
        m_n = 0;
        vSignalChannelTraffic();
        return;
    }
    for (int i = 0; i < m_n; ++i) {
        T_TrafficWaiter* w = pWaiterOf(m_au[i]);
        if (w->uTag.load(std::memory_order_relaxed) == m_au[i]) vWakeWaiter(w);
    }
    m_n = 0;
}

void C_WakeSet::vMoveTo(C_WakeSet& rOther) {
    if (m_bAll) rOther.m_bAll = true;
    for (int i = 0; i < m_n; ++i) rOther.vAddTag(m_au[i]);
    m_n = 0;
    m_bAll = false;
}

void C_TrafficSource::vWatch() {
    const uint64_t uTag = t_uTrafficTag;
    if (uTag == 0 || m_watchers.bNoted(uTag)) return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_watchers.vNote(uTag);
    }
    // The note before the look that follows (the producer fences too).
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void C_TrafficSource::vSignal() {
    C_WakeSet wake;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    wake.vAdd(m_watchers);
    if (C_WakeSet* pBatch = C_TrafficBatch::pOpenSet()) wake.vMoveTo(*pBatch);
}

uint64_t uChannelTraffic() {
    T_TrafficWaiter& w = rThisWaiter();
    const uint64_t u = w.uCount.load();
    w.bArmed.store(true);
    // Armed before the pass looks at anything.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return u;
}

void vWaitForChannelTraffic(uint64_t uSeen, uint32_t dwMilliseconds) {
    T_TrafficWaiter& w = rThisWaiter();
    std::unique_lock<std::mutex> hold(w.lock);
    w.cv.wait_for(hold, std::chrono::milliseconds(dwMilliseconds), [&w, uSeen] { return w.uCount.load() != uSeen; });
}

void vSignalChannelTraffic() {
    T_WaiterRegistry& r = rWaiters();
    std::lock_guard<std::mutex> hold(r.lock);
    for (T_TrafficWaiter* w : r.vAll) {
        if (!w->bInUse) continue;
        w->bArmed.store(false);
        w->uCount.fetch_add(1);
        { std::lock_guard<std::mutex> sleep(w->lock); }
        w->cv.notify_one();
    }
}

namespace {

// This thread's open batches and the waiters their sends are to wake.
constinit thread_local int t_iBatches = 0;
thread_local C_WakeSet t_batchWakes;

}  // namespace

C_TrafficBatch::C_TrafficBatch() { ++t_iBatches; }

C_TrafficBatch::~C_TrafficBatch() {
    if (--t_iBatches > 0) return;
    t_batchWakes.vWake();
}

C_WakeSet* C_TrafficBatch::pOpenSet() { return t_iBatches > 0 ? &t_batchWakes : nullptr; }

}  // namespace N_System::N_Channel
