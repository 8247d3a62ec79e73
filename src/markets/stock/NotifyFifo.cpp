#include "markets/stock/NotifyFifo.h"

#include <cstring>
#include <mutex>

namespace N_ApKernel::N_Kernel {

namespace {

struct T_BlockHead {
    int32_t iLength;  // as pushed
    int32_t iStored;  // bytes that follow
};

// A read-out front this large, and more than half the buffer, is dropped
// when the queue does not run empty.
constexpr size_t kCompactAt = 64 * 1024;
// A buffer grown past this by a burst is given back once it runs empty.
constexpr size_t kKeepCapacity = 1 << 20;

}  // namespace

bool C_NotifyFifo::bPush(const void* pData, int32_t iLength) {
    if (!pData) return false;
    const size_t uBytes = iLength > 0 ? static_cast<size_t>(iLength) : std::strlen(static_cast<const char*>(pData)) + 1;
    const T_BlockHead h{iLength, static_cast<int32_t>(uBytes)};
    std::lock_guard<N_System::C_ShortLock> hold(m_lock);
    if (m_uHead >= kCompactAt && 2 * m_uHead > m_vBytes.size()) {
        m_vBytes.erase(m_vBytes.begin(), m_vBytes.begin() + static_cast<std::ptrdiff_t>(m_uHead));
        m_uHead = 0;
    }
    const size_t uAt = m_vBytes.size();
    m_vBytes.resize(uAt + sizeof h + uBytes);
    std::memcpy(m_vBytes.data() + uAt, &h, sizeof h);
    std::memcpy(m_vBytes.data() + uAt + sizeof h, pData, uBytes);
    // Written only under the lock: a plain store, no locked add.
    m_iCount.store(m_iCount.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    return true;
}

int C_NotifyFifo::iPop(int iSize, void* pBuffer) {
    std::lock_guard<N_System::C_ShortLock> hold(m_lock);
    if (m_uHead >= m_vBytes.size()) return 0;
    T_BlockHead h;
    std::memcpy(&h, m_vBytes.data() + m_uHead, sizeof h);
    if (pBuffer && iSize > 0)
        std::memcpy(pBuffer, m_vBytes.data() + m_uHead + sizeof h, static_cast<size_t>(iSize < h.iStored ? iSize : h.iStored));
    m_uHead += sizeof h + static_cast<size_t>(h.iStored);
    if (m_uHead >= m_vBytes.size()) {
        m_vBytes.clear();
        if (m_vBytes.capacity() > kKeepCapacity) m_vBytes.shrink_to_fit();
        m_uHead = 0;
    }
    m_iCount.store(m_iCount.load(std::memory_order_relaxed) - 1, std::memory_order_release);
    return h.iLength;
}

}  // namespace N_ApKernel::N_Kernel
