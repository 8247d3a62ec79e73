#include "foundation/ShortLock.h"

#include <sched.h>

namespace N_System {
namespace {

inline void vCpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

void C_ShortLock::vWaitAndTake() noexcept {
    int iSpins = 0;
    do {
        // Read until it looks free, so the waiters do not pull the line
        // from the holder at every turn.
        while (m_bHeld.load(std::memory_order_relaxed)) {
            if (iSpins < 64) {
                ++iSpins;
                vCpuRelax();
            } else {
                ::sched_yield();
            }
        }
    } while (m_bHeld.exchange(true, std::memory_order_acquire));
}

}  // namespace N_System
