#include "markets/stock/RowKeyQueue.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

bool C_RowKeyQueue::bPush(const void* pData, int32_t iLength) {
    if (!pData || iLength != 4) return false;
    uint32_t u;
    std::memcpy(&u, pData, 4);
    m_vKeys.push_back(u);
    return true;
}

}  // namespace N_ApKernel::N_Kernel
