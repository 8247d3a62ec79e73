/*
 * Implements a handle that owns one tick data object and tracks in m_bOpen whether it holds that
 * object's lock. Attaching asks a kernel for the data; copying clones it, while moving hands the
 * same object on. Row reads go from the handle through its kernel's tick structure to a field
 * item, which reads the value from the data. A closed or unusable handle reads as 0, just like a
 * stored 0.
 */
#include "kernel/Tick.h"

#include "foundation/BugOut.h"
#include "kernel/Kernel.h"
#include "kernel/TickBackFillQueue.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"

namespace N_ApKernel {

C_Tick::C_Tick() = default;

C_Tick::C_Tick(const C_Tick& o) { vCopyFrom(o); }

C_Tick& C_Tick::operator=(const C_Tick& o) {
    if (this == &o) return *this;
    vRelease();
    vCopyFrom(o);
    return *this;
}

// The lock travels with the data object, so the source is marked closed and unusable and its
// destructor leaves the lock alone.
C_Tick::C_Tick(C_Tick&& o) noexcept
    : m_bUsable(o.m_bUsable), m_pKernel(o.m_pKernel), m_tKey(o.m_tKey), m_tNameID(std::move(o.m_tNameID)),
      m_pData(std::move(o.m_pData)), m_bOpen(o.m_bOpen) {
    o.m_bUsable = false;
    o.m_bOpen = false;
}

C_Tick::~C_Tick() { vRelease(); }

void C_Tick::vTakeFrom(C_Tick& o) {
    if (this == &o) return;
    vRelease();
    // The source's lock is given back while its data pointer is still there; this handle then
    // starts closed.
    if (o.m_pData && o.m_bOpen) o.m_pData->vUnlock();
    o.m_bOpen = false;
    m_pKernel = o.m_pKernel;
    m_tKey = o.m_tKey;
    m_pData = std::move(o.m_pData);
    // Usable includes the kernel having a tick structure, because iGetInt32ByIndex uses that
    // structure without a null check.
    m_bUsable = m_pKernel && m_pData && m_pKernel->pGetTickStructInfo();
    m_bOpen = false;
    o.m_bUsable = false;
}

void C_Tick::vRelease() {
    // The unlock has to come before the reset, which destroys the data object.
    if (m_pData && m_bOpen) m_pData->vUnlock();
    m_pData.reset();
    m_bOpen = false;
    m_bUsable = false;
}

void C_Tick::vCopyFrom(const C_Tick& o) {
    m_pKernel = o.m_pKernel;
    m_tKey = o.m_tKey;
    // The clone is this handle's own object, so a lock held through the source does not open the
    // copy.
    m_pData.reset(o.m_pData ? o.m_pData->pClone() : nullptr);
    m_bUsable = m_pKernel && m_pData && m_pKernel->pGetTickStructInfo();
    m_bOpen = false;
}

void C_Tick::vAttach(C_Kernel* pKernel, const T_StockInfoKeys& tKey, const char* pszKind) {
    vRelease();
    m_pKernel = pKernel;
    m_tKey = tKey;
    if (pKernel && pKernel->pGetTickStructInfo()) m_pData.reset(pKernel->pNewTickData(tKey, pszKind));
    m_bUsable = m_pData != nullptr;
}

void C_Tick::vAttachNameID(C_Kernel* pKernel, const T_NameID& tNameID) {
    vRelease();
    m_pKernel = pKernel;
    m_tNameID = tNameID;
    if (pKernel && pKernel->pGetTickStructInfo()) m_pData.reset(pKernel->pNewTickData(tNameID));
    m_bUsable = m_pData != nullptr;
}

void C_Tick::vLock() {
    if (!m_bUsable) return;
    m_pData->vLock();
    m_bOpen = true;
}

void C_Tick::vUnlock() {
    if (!m_bUsable) return;
    m_pData->vUnlock();
    m_bOpen = false;
}

int C_Tick::iGetCount() const { return m_bUsable && m_bOpen ? m_pData->iGetCount() : 0; }

void C_Tick::vForEachTickData(const char* pszMode) {
    if (!m_pData) {
        iBugOut(0, "沒有 construct Tick");
        return;
    }
    // Parts are taken by rising index until one is empty. With the base oGetRange, "雙日TICK" queues
    // the current day, then the previous one, and stops at index 2. The handle need not be open.
    for (int i = 0;; ++i) {
        N_System::N_Memory::C_SharePtr<T_TickData> pRange = m_pData->oGetRange(i);
        if (pRange.bEmpty()) break;
        rTickBackFillQueue().vQueue(pRange, pszMode);
    }
}

int32_t C_TickRow::iGetInt32ByIndex(int iField) const {
    if (!m_pTick || !m_pTick->bIsUsable() || !m_pTick->bIsOpen()) return 0;
    T_TickStructItem* p = m_pTick->pGetKernel()->pGetTickStructInfo()->pGetItem(iField);
    return p ? p->iGetInt32(m_pTick->pGetData(), m_iRow) : 0;
}

int32_t C_TickRow::iGetInt32ByName(const std::string& sName) const {
    if (!m_pTick) return 0;
    // An unusable handle has no structure to search; the -1 is harmless because iGetInt32ByIndex
    // checks usability first and returns 0.
    const int iField = m_pTick->bIsUsable() ? m_pTick->pGetKernel()->pGetTickStructInfo()->iGetIndexByName(sName) : -1;
    return iGetInt32ByIndex(iField);
}

namespace {

T_TickStructItem* pTickItemByName(const C_Tick* pTick, const std::string& sName) {
    if (!pTick || !pTick->bIsUsable() || !pTick->bIsOpen()) return nullptr;
    C_TickStructInfo* pInfo = pTick->pGetKernel()->pGetTickStructInfo();
    return pInfo ? pInfo->pGetItem(pInfo->iGetIndexByName(sName)) : nullptr;
}

}  // namespace

int64_t C_TickRow::llGetInt64ByName(const std::string& sName) const {
    T_TickStructItem* p = pTickItemByName(m_pTick, sName);
    return p ? p->llGetInt64(m_pTick->pGetData(), m_iRow) : 0;
}

double C_TickRow::dGetDoubleByName(const std::string& sName) const {
    T_TickStructItem* p = pTickItemByName(m_pTick, sName);
    return p ? p->dGetDouble(m_pTick->pGetData(), m_iRow) : 0.0;
}

}  // namespace N_ApKernel
