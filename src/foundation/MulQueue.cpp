#include "foundation/MulQueue.h"

#include <atomic>
#include <cstring>
#include <new>

MulQueue::MulQueue(int iSize) {
    if (iSize <= kHeader + 2) return;
    auto* p = new (std::nothrow) unsigned char[static_cast<size_t>(iSize)]();
    if (!p) return;
    vAttach(p, iSize, true);
    m_bOwnBuffer = true;
}

MulQueue::~MulQueue() { vDetach(); }

void MulQueue::vAttach(unsigned char* pMemory, int iSize, bool bCreator) {
    vDetach();
    if (!pMemory || iSize <= kHeader + 2) return;
    m_pMemory = pMemory;
    m_pWritePos = reinterpret_cast<uint32_t*>(pMemory);
    m_iSize = iSize;
    m_wMaxRecord = kMaxRecord;
    m_bOwnBuffer = false;
    m_bCreator = bCreator;
    if (bCreator) std::atomic_ref<uint32_t>(*m_pWritePos).store(kHeader, std::memory_order_release);
    m_iReadPos = static_cast<int>(dwWritePos());
}

void MulQueue::vDetach() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bOwnBuffer) delete[] m_pMemory;
    m_pMemory = nullptr;
    m_pWritePos = nullptr;
    m_iSize = 0;
    m_bOwnBuffer = false;
    m_bCreator = false;
}

uint32_t MulQueue::dwWritePos() const {
    if (!m_pWritePos) return 0;
    return std::atomic_ref<uint32_t>(*m_pWritePos).load(std::memory_order_acquire);
}

int MulQueue::iWrite(int q, const unsigned char* p, int n) {
    if (q >= m_iSize || q < kHeader) q = kHeader;
    if (q + n > m_iSize) {
        int first = m_iSize - q;
        std::memcpy(m_pMemory + q, p, static_cast<size_t>(first));
        std::memcpy(m_pMemory + kHeader, p + first, static_cast<size_t>(n - first));
        return kHeader + (n - first);
    }
    std::memcpy(m_pMemory + q, p, static_cast<size_t>(n));
    return q + n == m_iSize ? kHeader : q + n;
}

int MulQueue::iRead(int q, unsigned char* p, int n) const {
    if (q >= m_iSize || q < kHeader) q = kHeader;
    if (q + n > m_iSize) {
        int first = m_iSize - q;
        std::memcpy(p, m_pMemory + q, static_cast<size_t>(first));
        std::memcpy(p + first, m_pMemory + kHeader, static_cast<size_t>(n - first));
        return kHeader + (n - first);
    }
    std::memcpy(p, m_pMemory + q, static_cast<size_t>(n));
    return q + n == m_iSize ? kHeader : q + n;
}

int MulQueue::iPut(uint16_t wLength, const void* pData) {
    if (wLength == 0 || !pData) return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_pMemory) return 0;
    // A record longer than the whole area would overwrite itself.
    if (wLength + 2 > m_iSize - kHeader) return 0;
    int p = static_cast<int>(dwWritePos());
    unsigned char len[2] = {static_cast<unsigned char>(wLength), static_cast<unsigned char>(wLength >> 8)};
    int next = iWrite(p, len, 2);
    next = iWrite(next, static_cast<const unsigned char*>(pData), wLength);
    std::atomic_ref<uint32_t>(*m_pWritePos).exchange(static_cast<uint32_t>(next), std::memory_order_acq_rel);
    return wLength;
}

uint16_t MulQueue::iGet(int& iReadPos, void* pBuffer) const {
    if (!m_pMemory || !pBuffer) return 0;
    int w = static_cast<int>(dwWritePos());
    if (iReadPos >= m_iSize || iReadPos < kHeader || iReadPos == w) return 0;
    unsigned char len[2];
    int q = iRead(iReadPos, len, 2);
    uint16_t wLength = static_cast<uint16_t>(len[0] | (len[1] << 8));
    // A record longer than the whole area cannot be in it: damage too.
    if (wLength == 0 || wLength > m_wMaxRecord || wLength + 2 > m_iSize - kHeader) {
        iReadPos = w;  // resynchronise: what was not read is dropped
        return 0;
    }
    iReadPos = iRead(q, static_cast<unsigned char*>(pBuffer), wLength);
    return wLength;
}

uint16_t MulQueue::iGet(void* pBuffer) { return iGet(m_iReadPos, pBuffer); }
