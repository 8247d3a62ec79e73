#include "foundation/Memory.h"

#include <cstring>
#include <new>

W_Memory::~W_Memory() { vFree(); }

bool W_Memory::bReserve(int32_t iSize) {
    if (iSize < 0) return false;
    if (iSize <= m_iSize) return true;
    std::unique_ptr<uint8_t[]> p(new (std::nothrow) uint8_t[static_cast<size_t>(iSize)]());
    if (!p) return false;
    if (m_iUsed > 0) std::memcpy(p.get(), m_pBlock.get(), static_cast<size_t>(m_iUsed));
    m_pBlock = std::move(p);
    m_iSize = iSize;
    return true;
}

bool W_Memory::bAppend(const void* pData, int32_t iLength) {
    if (iLength < 0 || (iLength > 0 && !pData)) return false;
    if (iLength > INT32_MAX - m_iUsed) return false;
    int32_t need = m_iUsed + iLength;
    if (need > m_iSize) {
        // Grows by half again so that many small appends stay cheap.
        int64_t grown = static_cast<int64_t>(need) + need / 2;
        if (!bReserve(grown > INT32_MAX ? INT32_MAX : static_cast<int32_t>(grown)) && !bReserve(need)) return false;
    }
    if (iLength > 0) std::memcpy(m_pBlock.get() + m_iUsed, pData, static_cast<size_t>(iLength));
    m_iUsed = need;
    return true;
}

void W_Memory::vFree() {
    m_iSize = 0;
    m_iUsed = 0;
    m_pBlock.reset();
}
