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
};

}  // namespace N_ApKernel
