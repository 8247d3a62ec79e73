#include "foundation/StringFIFO.h"

#include <cstring>
#include <new>

W_StringFIFO::~W_StringFIFO() { vClear(); }

void W_StringFIFO::vDeleteUnit(W_StringFIFO_ListUnit* p) {
    delete[] p->pData;
    delete p;
}

bool W_StringFIFO::bPush(const void* pData, int iLength) {
    if (!pData) return false;
    auto* pUnit = new (std::nothrow) W_StringFIFO_ListUnit;
    if (!pUnit) return false;
    int iBytes = iLength > 0 ? iLength : static_cast<int>(std::strlen(static_cast<const char*>(pData))) + 1;
    // The copy happens outside the lock.
    pUnit->pData = new (std::nothrow) unsigned char[iBytes];
    if (!pUnit->pData) {
        delete pUnit;
        return false;
    }
    std::memcpy(pUnit->pData, pData, static_cast<size_t>(iBytes));
    pUnit->iLength = iLength;
    pUnit->iStored = iBytes;
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_pTail) m_pTail->pNext = pUnit;
    else m_pHead = pUnit;
    m_pTail = pUnit;
    ++m_iCount;
    return true;
}

W_StringFIFO_ListUnit* W_StringFIFO::pDetachHead() {
    std::lock_guard<std::mutex> hold(m_lock);
    W_StringFIFO_ListUnit* pUnit = m_pHead;
    if (!pUnit) return nullptr;
    m_pHead = pUnit->pNext;
    if (!m_pHead) m_pTail = nullptr;
    if (--m_iCount <= 0) m_iCount = 0;
    return pUnit;
}

int W_StringFIFO::iPop(int iSize, void* pBuffer) {
    W_StringFIFO_ListUnit* pUnit = pDetachHead();
    if (!pUnit) return 0;
    int iLength = pUnit->iLength;
    if (pBuffer && iSize > 0) {
        // Never more than the unit holds, whatever the caller's size.
        int n = iSize < pUnit->iStored ? iSize : pUnit->iStored;
        std::memcpy(pBuffer, pUnit->pData, static_cast<size_t>(n));
    }
    vDeleteUnit(pUnit);
    return iLength;
}

bool W_StringFIFO::bDropFront() {
    W_StringFIFO_ListUnit* pUnit = pDetachHead();
    if (!pUnit) return false;
    vDeleteUnit(pUnit);
    return true;
}

void W_StringFIFO::vClear() {
    W_StringFIFO_ListUnit* p;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        p = m_pHead;
        m_pHead = m_pTail = nullptr;
        m_iCount = 0;
    }
    while (p) {
        W_StringFIFO_ListUnit* pNext = p->pNext;
        vDeleteUnit(p);
        p = pNext;
    }
}

int W_StringFIFO::iCount() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_iCount;
}
