#include "foundation/RecursiveLock.h"

#include "platform/ThreadSys.h"

void T_RecursiveLock::vLock() {
    int me = N_Platform::iCurrentThreadId();
    if (m_iOwner.load(std::memory_order_acquire) == me) {
        ++m_iRecursion;
        return;
    }
    m_lock.lock();
    m_iOwner.store(me, std::memory_order_release);
    m_iRecursion = 0;
}

bool T_RecursiveLock::bUnlock() {
    if (m_iOwner.load(std::memory_order_acquire) != N_Platform::iCurrentThreadId()) return false;
    if (m_iRecursion > 0) {
        --m_iRecursion;
        return true;
    }
    m_iOwner.store(0, std::memory_order_release);
    m_lock.unlock();
    return true;
}
