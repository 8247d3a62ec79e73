#pragma once
// A kernel's notify queue: the blocks the status table's decoding queues
// (changed rows, ticks) in one growing buffer, read back in order by the
// kernel's pass. One short lock for both sides and a count that an empty
// look reads without it (written only under the lock, so without a locked
// add): the decoding queues a block or two a packet.
#include "decode/XnameCurStatus.h"
#include "foundation/ShortLock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace N_ApKernel::N_Kernel {

class C_NotifyFifo : public I_NotifyQueue {
public:
    C_NotifyFifo() = default;
    C_NotifyFifo(const C_NotifyFifo&) = delete;
    C_NotifyFifo& operator=(const C_NotifyFifo&) = delete;

    // A copy of the block; iLength <= 0 is a NUL-terminated text, kept with
    // its terminator (its pop gives back the length as given). False for a
    // null block.
    bool bPush(const void* pData, int32_t iLength) override;
    // Takes the oldest block, copies at most iSize of its bytes (none when
    // pBuffer is null) and gives its length as pushed; 0 when empty.
    int iPop(int iSize, void* pBuffer);
    bool bEmpty() const { return m_iCount.load(std::memory_order_acquire) == 0; }

private:
    N_System::C_ShortLock m_lock;
    std::vector<unsigned char> m_vBytes;  // per block: its length as pushed, its bytes' count, the bytes
    size_t m_uHead = 0;
    std::atomic<int> m_iCount{0};
};

}  // namespace N_ApKernel::N_Kernel
