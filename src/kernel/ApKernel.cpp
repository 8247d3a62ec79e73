/*
 * Answers queries over the kernel list by linear scans: a name is first resolved to a kernel, and
 * the request is then handed to that kernel. The pending counts share one range sum over list
 * positions, so the order of the list decides what the first-part count covers. The list itself is
 * only read here.
 */
#include "kernel/ApKernel.h"

#include "foundation/BugOut.h"
#include "kernel/Kernel.h"

#include <algorithm>
#include <cstring>

namespace N_ApKernel {

C_Kernel* C_ApKernel::pFindKernel(const char* pszName) const {
    if (!pszName) return nullptr;
    const size_t uLen = std::strlen(pszName);
    for (C_Kernel* p : m_vKernels) {
        const std::string& s = p->rName();
        if (s.size() == uLen && std::memcmp(s.data(), pszName, uLen) == 0) return p;
    }
    return nullptr;
}

void C_ApKernel::pGetAllKeysOf(const char* pszName, std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1,
                               const char* pszFilter2) const {
    C_Kernel* p = pFindKernel(pszName);
    if (!p) return;
    vKeys.clear();
    p->vGetAllKeys(vKeys, pszFilter1, pszFilter2);
}

void C_ApKernel::pListOf(const char* pszName, std::vector<T_NameID>& vNameIDs, const char* pszFilter1,
                         const char* pszFilter2) const {
    C_Kernel* p = pFindKernel(pszName);
    if (!p) return;
    vNameIDs.clear();
    p->vGetAllNameIDs(vNameIDs, pszFilter1, pszFilter2);
}

int C_ApKernel::iPendingOf(size_t uFrom, size_t uTo) const {
    // Summed in 64 bits and clamped at the end, so that several long queues cannot wrap round to a
    // negative count.
    long long llSum = 0;
    for (size_t i = uFrom; i < uTo && i < m_vKernels.size(); ++i) llSum += m_vKernels[i]->iQueueSize();
    return llSum < 0 ? 0 : int(std::min<long long>(llSum, 0x7FFFFFFF));
}

int C_ApKernel::iPendingPackets() const { return iPendingOf(0, m_vKernels.size()); }

int C_ApKernel::iPendingFirstPartPackets() const {
    // A negative count becomes 0 before the cast; as a size_t it would be a huge bound and take in
    // the whole list.
    return iPendingOf(0, size_t(std::max(0, m_iFirstPartCount)));
}

void C_ApKernel::vTracePendingPackets() const {
    for (C_Kernel* p : m_vKernels)
        iBugOut(0, "各Kernel待處理數  KernelName=[%s] iQueSize=[%d]", p->rName().c_str(), p->iQueueSize());
}

}  // namespace N_ApKernel
