#pragma once
// Owner-tracked lock: the owning thread may take it again, and only the
// owner may release it. Used where nested calls of one object take the lock
// (the TCP file client, the LZO wrapper).
#include <atomic>
#include <mutex>

class T_RecursiveLock {
public:
    T_RecursiveLock() = default;
    virtual ~T_RecursiveLock() = default;
    T_RecursiveLock(const T_RecursiveLock&) = delete;
    T_RecursiveLock& operator=(const T_RecursiveLock&) = delete;

    void vLock();
    // False when the calling thread does not own the lock.
    bool bUnlock();

    int iOwner() const { return m_iOwner.load(std::memory_order_acquire); }
    int iRecursion() const { return m_iRecursion; }

private:
    std::atomic<int> m_iOwner{0};  // kernel thread id, 0 when free
    int m_iRecursion = 0;
    std::mutex m_lock;
};

// Scope guard over a T_RecursiveLock.
class T_RecursiveLockHold {
public:
    explicit T_RecursiveLockHold(T_RecursiveLock& r) : m_r(r) { m_r.vLock(); }
    ~T_RecursiveLockHold() { m_r.bUnlock(); }
    T_RecursiveLockHold(const T_RecursiveLockHold&) = delete;
    T_RecursiveLockHold& operator=(const T_RecursiveLockHold&) = delete;

private:
    T_RecursiveLock& m_r;
};
