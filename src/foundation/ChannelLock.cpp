#include "foundation/ChannelLock.h"

#include "foundation/ThreadRecordPool.h"

#include <linux/membarrier.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <exception>
#include <mutex>
#include <vector>

namespace N_System::N_Channel {

constinit thread_local T_LockThread* t_pLockThread = nullptr;

namespace {

// The thread's end has given its record back: its later takers (other
// thread-end work) go the long way without becoming owners.
constinit thread_local bool t_bLockThreadGone = false;

// The owner of the locks that have stopped having one: no thread's record.
T_LockThread g_noOwner;

inline void vCpuRelaxLock() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Whether the kernel makes every running thread of the process pass a
// barrier on request; asked once. Without it no lock gets an owner.
bool bBarrierAvailable() {
    static const bool s_b = [] {
        const long lCmds = ::syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
        if (lCmds < 0 || !(lCmds & MEMBARRIER_CMD_PRIVATE_EXPEDITED)) return false;
        return ::syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    }();
    return s_b;
}

void vProcessBarrier() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (::syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0) {
        // A child after fork is not registered (the registration is the
        // parent's); registered, it does not fail. Were it to, the owners
        // would not be seen: nothing sound is left to do.
        if (::syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) != 0 ||
            ::syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0)
            std::terminate();
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

using T_LockThreads = T_ThreadRecordPool<T_LockThread>;

// Never destroyed: threads may end after the static objects are gone.
T_LockThreads& rLockThreads() {
    static auto* p = new T_LockThreads;
    return *p;
}

// Gives the thread's record back at its end; its counts are zero then (it
// holds no lock), so the next thread may own the same locks.
class C_LockThreadOwner {
public:
    C_LockThreadOwner() = default;
    C_LockThreadOwner(const C_LockThreadOwner&) = delete;
    C_LockThreadOwner& operator=(const C_LockThreadOwner&) = delete;
    ~C_LockThreadOwner() {
        T_LockThread* p = t_pLockThread;
        t_bLockThreadGone = true;
        if (!p) return;
        t_pLockThread = nullptr;
        rLockThreads().vGiveBack(p, [](T_LockThread&) {});
    }
    void vTouch() {}
};

thread_local C_LockThreadOwner t_lockThreadOwner;

T_LockThread* pThisLockThread() {
    if (T_LockThread* p = t_pLockThread) return p;
    if (t_bLockThreadGone) return &g_noOwner;
    T_LockThread* p = rLockThreads().pTake([](T_LockThread&) {});
    t_pLockThread = p;
    t_lockThreadOwner.vTouch();
    return p;
}

void vWaitUntilZero(const std::atomic<uint32_t>& r) {
    int iSpins = 0;
    while (r.load(std::memory_order_acquire) != 0) {
        if (iSpins < 64) {
            ++iSpins;
            vCpuRelaxLock();
        } else {
            ::sched_yield();
        }
    }
}

}  // namespace

bool C_ChannelLock::bOwnersPossible() { return bBarrierAvailable(); }

bool C_ChannelLock::bUnowned() const { return m_pOwner.load(std::memory_order_relaxed) == &g_noOwner; }

void C_ChannelLock::vLockLong() noexcept {
    T_LockThread* pMe = pThisLockThread();
    m_inner.lock();
    m_bOtherIn.store(true, std::memory_order_relaxed);
    // Changed only here, under m_inner.
    T_LockThread* pOwner = m_pOwner.load(std::memory_order_relaxed);
    if (!pOwner) {
        // The first taker: no thread has the short way yet.
        m_pOwner.store(bBarrierAvailable() ? pMe : &g_noOwner, std::memory_order_relaxed);
    } else if (pOwner != pMe && pOwner != &g_noOwner) {
        // The owner may be on its short way: after the barrier it sees the
        // flag, or its count shows here.
        if (++m_iBarriers > kMaxBarriers) {
            m_pOwner.store(&g_noOwner, std::memory_order_relaxed);
        } else if (m_pLastLong == pMe) {
            // Twice in a row: this thread is the one that takes it now. An
            // owner's try that read the old owner reads it again after the
            // barrier, or its count is waited for below.
            m_pOwner.store(pMe, std::memory_order_relaxed);
        }
        vProcessBarrier();
        vWaitUntilZero(pOwner->auIn[m_byKind]);
    }
    m_pLastLong = pMe;
    m_bLongHeld = true;
    std::atomic_thread_fence(std::memory_order_acquire);
}

void C_ChannelLock::vUnlockLong() noexcept {
    m_bLongHeld = false;
    m_bOtherIn.store(false, std::memory_order_release);
    m_inner.unlock();
}

}  // namespace N_System::N_Channel
