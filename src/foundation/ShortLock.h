#pragma once
// A lock for holds of a few instructions (a channel endpoint, the sends of a
// channel name): one atomic exchange takes it, a plain store gives it back.
// A taker that finds it held spins a little, then yields its time slice
// until the holder is done. Meets the standard's Lockable, for lock_guard.
#include <atomic>

namespace N_System {

class C_ShortLock {
public:
    C_ShortLock() = default;
    C_ShortLock(const C_ShortLock&) = delete;
    C_ShortLock& operator=(const C_ShortLock&) = delete;

    void lock() noexcept {
        if (!m_bHeld.exchange(true, std::memory_order_acquire)) return;
        vWaitAndTake();
    }
    bool try_lock() noexcept {
        return !m_bHeld.load(std::memory_order_relaxed) && !m_bHeld.exchange(true, std::memory_order_acquire);
    }
    void unlock() noexcept { m_bHeld.store(false, std::memory_order_release); }

private:
    void vWaitAndTake() noexcept;

    std::atomic<bool> m_bHeld{false};
};

}  // namespace N_System
