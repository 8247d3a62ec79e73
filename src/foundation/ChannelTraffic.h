#pragma once
// Waits for traffic, per reader. A thread that waits for traffic has a
// waiter; what it reads (a channel listener, a key queue, a received-packet
// queue) notes that waiter when the thread looks at it, and a producer wakes
// only the waiters noted on what it fed. A send to a channel nobody waits on
// wakes nobody.
//
// A waiting thread's round: uChannelTraffic() (arms the waiter and gives its
// count), a pass over what it reads, vWaitForChannelTraffic(count, ms) when
// the pass found nothing. A producer's wake between the two is not lost.
#include <atomic>
#include <cstdint>
#include <mutex>

namespace N_System::N_Channel {

struct T_TrafficWaiter;

// The calling thread's waiter tag (0 when it never waited), read at every
// channel read.
extern constinit thread_local uint64_t t_uTrafficTag;

// The waiters noted on one thing that is read: a few slots, each the tag of
// a waiter (its address and the turn of its current thread, so that a slot
// left by an ended thread wakes nobody).
class C_TrafficWatchers {
public:
    static constexpr int kSlots = 4;

    // The calling thread's waiter tag; 0 when it never waited.
    static uint64_t uThisThreadsTag() { return t_uTrafficTag; }

    // Whether the tag is noted (a look without a lock, for every read).
    bool bNoted(uint64_t uTag) const {
        if (m_iUsed.load(std::memory_order_relaxed) < 0) return true;
        for (const auto& a : m_auSlot)
            if (a.load(std::memory_order_relaxed) == uTag) return true;
        return false;
    }
    // Notes a tag: a free slot or one of an ended thread, else every waiter
    // is woken from then on. The caller serialises the notes with the
    // producers' looks (a lock both take), or fences both sides.
    void vNote(uint64_t uTag);
    // Nothing noted: a producer has nobody to wake (one load).
    bool bNone() const { return m_iUsed.load(std::memory_order_relaxed) == 0; }

private:
    friend class C_WakeSet;
    // Slots used; -1 once they overflowed (wake every waiter). First: a
    // producer looks at it alone.
    std::atomic<int> m_iUsed{0};
    std::atomic<uint64_t> m_auSlot[kSlots]{};
};

// The waiters a producer is to wake, gathered from what it fed, each once.
class C_WakeSet {
public:
    C_WakeSet() = default;
    ~C_WakeSet() {
        if (!bEmpty()) vWake();
    }
    C_WakeSet(const C_WakeSet&) = delete;
    C_WakeSet& operator=(const C_WakeSet&) = delete;

    void vAdd(const C_TrafficWatchers& r) {
        if (!r.bNone()) vAddSlow(r);
    }
    bool bEmpty() const { return m_n == 0 && !m_bAll; }
    // After what was fed is visible: wakes the armed ones and empties the set.
    void vWake();
    // Moves the waiters into another set (a batch that wakes them later).
    void vMoveTo(C_WakeSet& rOther);

private:
    void vAddSlow(const C_TrafficWatchers& r);
    void vAddTag(uint64_t uTag);

    static constexpr int kMax = 8;
    uint64_t m_au[kMax];  // the first m_n (a send makes one: no clearing)
    int m_n = 0;
    bool m_bAll = false;
};

// Something other than a channel that a waiting thread reads and a producer
// feeds (keys, received packets): the reader calls vWatch before it looks,
// the producer vSignal after it fed.
class C_TrafficSource {
public:
    C_TrafficSource() = default;
    C_TrafficSource(const C_TrafficSource&) = delete;
    C_TrafficSource& operator=(const C_TrafficSource&) = delete;

    void vWatch();
    void vSignal();

private:
    C_TrafficWatchers m_watchers;
    std::mutex m_lock;  // serialises the notes
};

// The calling thread's traffic count, its waiter made at the first call and
// armed: a wake after this call moves the count.
uint64_t uChannelTraffic();
// Waits until the calling thread's count moves past uSeen, or the time is up.
void vWaitForChannelTraffic(uint64_t uSeen, uint32_t dwMilliseconds);
// Wakes every waiter (a stop: something for all of them to look at).
void vSignalChannelTraffic();

// While one lives on a thread, the wakes of that thread's sends wait until
// the outermost one ends, each waiter woken once: for a pass that sends a
// burst (a notice to a hundred mailboxes, a packet to its kernels).
class C_TrafficBatch {
public:
    C_TrafficBatch();
    ~C_TrafficBatch();
    C_TrafficBatch(const C_TrafficBatch&) = delete;
    C_TrafficBatch& operator=(const C_TrafficBatch&) = delete;

    // The open batch's set of the calling thread, null outside a batch.
    static C_WakeSet* pOpenSet();
};

}  // namespace N_System::N_Channel
