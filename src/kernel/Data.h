#pragma once
// One commodity's current-status record as every reader outside its kernel
// sees it. A concrete data object knows how to reach the kernel's record
// (its key and a pointer into the kernel's store); it never owns the record.
#include <cstdint>

namespace N_ApKernel {

struct T_Data {
    virtual ~T_Data() = default;
    // A new object of the same kind for the same commodity; the caller owns it.
    virtual T_Data* pClone() const = 0;
    // False while the record must not be read.
    virtual bool bIsValid() { return true; }
    virtual void vReserved(int) {}
    virtual const char* szGetCode() { return nullptr; }
    // Direct prices for the derived-data work of the stock kernels; the
    // other markets keep these answers.
    virtual int32_t lGetHigh() { return 0; }
    virtual int32_t lGetLow() { return 0; }
    virtual int32_t lGetOpen() { return 0; }
    virtual int32_t lGetLast() { return 0; }
    virtual int32_t lGetReference() { return 0; }
    // The lock of the kernel that writes the record from its own thread:
    // readers on other threads hold it while they read (nothing for a
    // record without such a writer). It may be taken again by its holder.
    virtual void vLockRecord() {}
    virtual void vUnlockRecord() {}
};

// Holds a record's lock for a scope; a null record holds nothing.
class C_RecordHold {
public:
    explicit C_RecordHold(T_Data* p) : m_p(p) {
        if (m_p) m_p->vLockRecord();
    }
    ~C_RecordHold() {
        if (m_p) m_p->vUnlockRecord();
    }
    C_RecordHold(const C_RecordHold&) = delete;
    C_RecordHold& operator=(const C_RecordHold&) = delete;

private:
    T_Data* m_p;
};

}  // namespace N_ApKernel
