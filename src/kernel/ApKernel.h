#pragma once
// The kernel list of the kernel manager and the services over it: lookup
// by name, keys and ID-and-name records of a named kernel, and the pending
// packet counts that the kernel threads use to decide whether to sleep.
#include "feed/NameID.h"
#include "foundation/StockInfoKeys.h"

#include <vector>

namespace N_ApKernel {

class C_Kernel;

class C_ApKernel {
public:
    C_ApKernel() = default;
    virtual ~C_ApKernel() = default;
    C_ApKernel(const C_ApKernel&) = delete;
    C_ApKernel& operator=(const C_ApKernel&) = delete;

    // The first kernel whose name has exactly these bytes and this length.
    C_Kernel* pFindKernel(const char* pszName) const;
    // Empties the vector and lets the named kernel fill it; nothing when no
    // kernel has the name.
    void pGetAllKeysOf(const char* pszName, std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1,
                       const char* pszFilter2) const;
    void pListOf(const char* pszName, std::vector<T_NameID>& vNameIDs, const char* pszFilter1,
                 const char* pszFilter2) const;

    // The first kernel in list order that holds the commodity; null when none.
    C_Kernel* pFindKernelByKey(const T_StockInfoKeys& tKey) const;
    C_Kernel* pFindKernelByNameID(const T_NameID& tNameID) const;
    // The first key that a kernel of the region finds for the input code
    // ("輸入碼"); the empty key when none.
    T_StockInfoKeys oFindKeyInRegion(const char* pszCode, const char* pszRegion) const;

    // Sums of the receive-queue lengths, never below 0: all kernels, and the
    // positions below the first-part count.
    int iPendingPackets() const;
    int iPendingFirstPartPackets() const;
    // "各Kernel待處理數  KernelName=[%s] iQueSize=[%d]" for each kernel.
    void vTracePendingPackets() const;

    int iFirstPartCount() const { return m_iFirstPartCount; }
    const std::vector<C_Kernel*>& vKernels() const { return m_vKernels; }

protected:
    int iPendingOf(size_t uFrom, size_t uTo) const;

    int m_iFirstPartCount = 4;
    // Creation order; not owned. Kernels whose start-up succeeded, and the
    // link's sector-kind and options kernels whenever they were created.
    std::vector<C_Kernel*> m_vKernels;
};

}  // namespace N_ApKernel
