#pragma once
// The lock of a channel endpoint and of the sends of a channel name. Nearly
// always one thread takes it: the endpoint's reader, the name's sender. That
// thread, its owner, takes and gives it back with plain stores to a count of
// its own, without a locked instruction. Any other thread takes it the long
// way: it raises the lock's flag and makes every running thread of the
// process pass a full memory barrier (the kernel's membarrier), after which
// it sees the owner's count or the owner sees its flag. A thread that takes
// it the long way twice in a row becomes its owner; a lock that has cost
// too many of those barriers has no owner from then on and costs every
// taker one locked exchange, as a plain lock does.
//
// The owner's counts are one per kind of lock: a thread never holds two
// locks of one kind at once (an endpoint's lock may be held while a name's
// lock is taken, never the other way round), so a count of a kind is one
// while its thread holds, or is about to try, the one lock of that kind it
// may hold, and zero otherwise. Meets the standard's Lockable, for
// lock_guard.
#include "foundation/ShortLock.h"

#include <atomic>
#include <cstdint>

namespace N_System::N_Channel {

// One thread's counts of the locks it owns and holds (or tries), per kind.
// Never freed: locks keep pointing at it; a later thread takes it over.
// A line of its own: its owner writes it at every lock.
struct alignas(64) T_LockThread {
    std::atomic<uint32_t> auIn[2]{};
    bool bInUse = false;  // under the registry's lock
};

// The calling thread's record, null until its first long way.
extern constinit thread_local T_LockThread* t_pLockThread;

class C_ChannelLock {
public:
    enum E_Kind : uint8_t { kEndpoint = 0, kRoute = 1 };
    // Long ways that paid the barrier, beyond which the lock has no owner: a
    // lock that changes hands that often is cheaper as a plain lock.
    static constexpr int kMaxBarriers = 16;

    explicit C_ChannelLock(E_Kind eKind) : m_byKind(eKind) {}
    C_ChannelLock(const C_ChannelLock&) = delete;
    C_ChannelLock& operator=(const C_ChannelLock&) = delete;

    // Takes it: the short way gives the count it raised (the holder lowers
    // it again), the long way null.
    std::atomic<uint32_t>* pLock() noexcept {
        T_LockThread* pMe = t_pLockThread;
        if (pMe && m_pOwner.load(std::memory_order_relaxed) == pMe) {
            // Zero before (no other lock of this kind is held): a plain
            // store, without reading it back, keeps consecutive takes by
            // one thread from waiting on each other's stores.
            std::atomic<uint32_t>& rIn = pMe->auIn[m_byKind];
            rIn.store(1, std::memory_order_relaxed);
            // Only the compiler is held back here: the long way's barrier
            // orders this store before its look at the count.
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (!m_bOtherIn.load(std::memory_order_acquire) && m_pOwner.load(std::memory_order_relaxed) == pMe)
                return &rIn;
            // Taken the long way (or the lock changed hands): step back.
            rIn.store(0, std::memory_order_release);
        }
        vLockLong();
        return nullptr;
    }
    void lock() noexcept { (void)pLock(); }
    void unlock() noexcept {
        if (m_bLongHeld) {
            vUnlockLong();
            return;
        }
        t_pLockThread->auIn[m_byKind].store(0, std::memory_order_release);
    }

    // Tests: whether the calling thread takes it the short way now, and
    // whether it has stopped having an owner.
    bool bOwnedByThisThread() const {
        return t_pLockThread && m_pOwner.load(std::memory_order_relaxed) == t_pLockThread;
    }
    bool bUnowned() const;
    // Whether this process can have owners at all (the kernel's barrier).
    static bool bOwnersPossible();
    // Tests: the long ways that needed the process-wide barrier.
    int iBarriers() const { return m_iBarriers; }

private:
    friend class C_ChannelHold;
    void vLockLong() noexcept;
    void vUnlockLong() noexcept;

    // The owner (null before the first taker); changed only on the long way.
    std::atomic<T_LockThread*> m_pOwner{nullptr};
    // Raised while a thread holds it the long way.
    std::atomic<bool> m_bOtherIn{false};
    const uint8_t m_byKind;
    // The holder took it the long way (read and written by the holder only).
    bool m_bLongHeld = false;
    // Serialises the long ways.
    N_System::C_ShortLock m_inner;
    // Under m_inner: the thread of the last long way, and the barriers paid.
    int m_iBarriers = 0;
    T_LockThread* m_pLastLong = nullptr;
};

// A hold of a channel lock for a scope that keeps how it took it, so that
// its end on the short way is one store (the hot paths of the channel).
class C_ChannelHold {
public:
    explicit C_ChannelHold(C_ChannelLock& rLock) noexcept : m_rLock(rLock), m_pIn(rLock.pLock()) {}
    ~C_ChannelHold() {
        if (m_pIn) m_pIn->store(0, std::memory_order_release);
        else m_rLock.vUnlockLong();
    }
    C_ChannelHold(const C_ChannelHold&) = delete;
    C_ChannelHold& operator=(const C_ChannelHold&) = delete;

private:
    C_ChannelLock& m_rLock;
    std::atomic<uint32_t>* m_pIn;
};

}  // namespace N_System::N_Channel
