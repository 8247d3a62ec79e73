#include "tickfile/TickWatch.h"

#include "foundation/BugOut.h"

#include <cstring>

namespace NTick::NKernel {

bool C_TickWatch::bAttachSized(const T_OldStockInfoKeysWithNameID& tKey, int32_t iSize) {
    if (!m_pManager) return false;
    vReleaseEntry();
    if (m_pManager->iTickSize() != iSize) return false;
    const void* p = m_pManager->pAcquire(tKey);
    if (!p) return false;
    m_pEntry = p;
    m_tKey = tKey;
    m_iSlot = m_pManager->iGetSlot(tKey);
    m_byCounter = m_pManager->byCounter(m_iSlot);
    return true;
}

void C_TickWatch::vReleaseEntry() {
    if (m_pManager && m_pEntry && m_pManager->bIsOpen()) m_pManager->vRelease(m_tKey);
    m_pEntry = nullptr;
}

void C_TickWatch::vDetach() {
    vReleaseEntry();
    m_pManager = nullptr;
}

bool C_TickWatch::bIsReady() { return m_pManager && m_pEntry && m_pManager->bIsOpen(); }

int32_t C_TickWatch::iCountSized(int32_t iSize) {
    if (!m_pManager || !m_pEntry || m_pManager->iTickSize() != iSize) return 0;
    return m_pManager->iCountOf(m_pEntry);
}

int32_t C_TickWatch::iCount() { return iCountSized(20); }
int32_t C_TickWatch::iCountStock() { return iCountSized(24); }

T_ComboTick C_TickWatch::pGetEntry(int32_t i) {
    T_ComboTick t{};
    if (m_pManager && m_pEntry && m_pManager->iTickSize() == 20)
        if (const uint8_t* p = m_pManager->pTickOf(m_pEntry, i)) std::memcpy(&t, p, sizeof t);
    return t;
}

T_ONETICK C_TickWatch::pGetStockEntry(int32_t i) {
    T_ONETICK t{};
    if (m_pManager && m_pEntry && m_pManager->iTickSize() == 24)
        if (const uint8_t* p = m_pManager->pTickOf(m_pEntry, i)) std::memcpy(&t, p, sizeof t);
    return t;
}

bool C_TickWatch::bChanged() {
    if (!m_pManager) return false;
    const uint8_t b = m_pManager->byCounter(m_iSlot);
    if (b == m_byCounter) return false;
    m_byCounter = b;
    return true;
}

void C_TickWatch::vDebugCheck() {
    iBugOut(0, "Test CTick Check----->");
    if (m_pManager) {
        iBugOut(0, "FlagIndex[%d] Flag[%X]", m_iSlot, static_cast<unsigned>(m_pManager->byCounter(m_iSlot)));
    } else {
        iBugOut(0, "TickManager == NULL");
    }
    iBugOut(0, "<------------");
}

}  // namespace NTick::NKernel
