#pragma once
// A data set with a lock of its own for the whole set, which its users take
// around their own use of it (the per-table locks guard only one table).
#include <cstdint>
#include <mutex>

#include "foundation/DataSet.h"

class C_LockedDataSet : public C_DataSet {
public:
    C_LockedDataSet() = default;
    // A copy takes the contents, never the lock.
    C_LockedDataSet(const C_LockedDataSet& other) : C_DataSet(other), m_byFlag(other.m_byFlag) {}
    C_LockedDataSet& operator=(const C_LockedDataSet& other) {
        C_DataSet::operator=(other);
        m_byFlag = other.m_byFlag;
        return *this;
    }
    ~C_LockedDataSet() override = default;

    void vLock() { m_lock.lock(); }
    void vUnlock() { m_lock.unlock(); }
    std::recursive_mutex& rLock() { return m_lock; }

    uint8_t m_byFlag = 0;

private:
    std::recursive_mutex m_lock;
};
