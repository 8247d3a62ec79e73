#pragma once
// The changed rows a status table's decoding names, as their 32-bit row
// keys in the order pushed. It has no lock of its own: the stock kernel
// pushes and reads it under its row lock (the decoding and its notices are
// one hold of it), so a notice costs an append, not two locked exchanges.
#include "decode/XnameCurStatus.h"

#include <cstdint>
#include <vector>

namespace N_ApKernel::N_Kernel {

class C_RowKeyQueue : public I_NotifyQueue {
public:
    // A block of four bytes, a row key; other blocks are refused (false),
    // as the reader would drop them.
    bool bPush(const void* pData, int32_t iLength) override;
    bool bEmpty() const { return m_vKeys.empty(); }
    size_t uSize() const { return m_vKeys.size(); }
    uint32_t uKey(size_t u) const { return m_vKeys[u]; }
    void vClear() { m_vKeys.clear(); }

private:
    std::vector<uint32_t> m_vKeys;
};

}  // namespace N_ApKernel::N_Kernel
