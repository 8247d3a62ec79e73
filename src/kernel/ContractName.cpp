#include "kernel/ContractName.h"

#include "foundation/BugOut.h"

#include <atomic>
#include <cstring>

namespace {

bool bZero(const T_StockInfoKeys& k) {
    for (uint8_t b : k.abyKey)
        if (b) return false;
    return true;
}

}  // namespace

C_ContractName::C_ContractName(const C_ContractName& o)
    : N_ApKernel::I_ContractName(), I_TickSelectionOwner() {
    if (!o.m_bHasKey) return;
    if (o.m_pQuery) {
        bFindByName(&o.m_tKey, o.m_pQuery.get(), o.m_pLink);
    } else {
        bFind(&o.m_tKey, o.m_pLink);
    }
}

C_ContractName::~C_ContractName() { m_ref.vClear(); }

bool C_ContractName::bStart(const T_StockInfoKeys* pKey, I_KernelRecordLink* pLink) {
    if (!pKey || !pLink) return false;
    const T_StockInfoKeys tKey = *pKey;
    m_ref.vClear();
    m_ref = C_TickSelectionRef(nullptr);
    m_bBound = false;
    m_tKey = tKey;
    m_bHasKey = true;
    m_tResolved = T_StockInfoKeys();
    m_iType = iReaderType(m_tKey);
    m_pLink = pLink;
    m_wKernelCounter = 0;
    T_StockInfoKeys tMapped;
    if (pLink->bMapNearFarKey(m_iType, m_tKey, tMapped)) m_tResolved = tMapped;
    return true;
}

bool C_ContractName::bFind(const T_StockInfoKeys* pKey, I_KernelRecordLink* pLink) {
    if (!bStart(pKey, pLink)) return false;
    if (!m_value.bBind(&m_tKey, pLink) || !m_tick.bBind(&m_tKey, pLink)) return false;
    m_ref = C_TickSelectionRef(this);
    m_bBound = true;
    return true;
}

bool C_ContractName::bFindByName(const T_StockInfoKeys* pKey, const T_ReaderQuery* pQuery, I_KernelRecordLink* pLink) {
    if (!pQuery) return false;
    m_pQuery = std::make_unique<T_ReaderQuery>(*pQuery);
    if (!bStart(pKey, pLink)) return false;
    if (!m_value.bSetKey(&m_tKey, m_pQuery.get(), pLink) || !m_tick.bSetKey(&m_tKey, m_pQuery.get(), pLink)) return false;
    m_ref = C_TickSelectionRef(this);
    m_bBound = true;
    return true;
}

const T_StockInfoKeys* C_ContractName::pGetStreamKey() const {
    if (!m_bHasKey) return nullptr;
    const T_StockInfoKeys& k = m_value.rKey();
    const uint8_t b = k.abyKey[0];
    if (b != 0xFF && b != 0xFE) return &k;
    return m_iType == RT_FUTURES ? &m_tResolved : nullptr;
}

uint8_t C_ContractName::iGetMonthByte() {
    m_value.vLoad();
    return m_iType == RT_FUTURES || m_iType == RT_OPTIONS ? m_value.rKey().abyKey[0] : 0;
}

std::unique_ptr<N_ApKernel::I_ContractName> C_ContractName::pClone() const { return std::make_unique<C_ContractName>(*this); }

bool C_ContractName::bFind(const T_StockInfoKeys& tKey) {
    I_KernelRecordLink* pLink = pKernelRecordLink();
    if (!pLink) {
        static std::atomic<bool> s_bTraced{false};
        if (!s_bTraced.exchange(true)) iBugOut(0, "kernel record link not attached: contracts stay unresolved");
        return false;
    }
    return bFind(&tKey, pLink);
}

N_ApKernel::I_ContractName::E_Resolution C_ContractName::eGetResolution() const {
    if (!m_bBound) return RESOLVED_NONE;
    if (m_iType == RT_FUTURES) return RESOLVED_FUTURES;
    if (m_iType == RT_OPTIONS) return RESOLVED_OPTIONS;
    return RESOLVED_OTHER;
}

T_StockInfoKeys C_ContractName::oGetCurrentKey() {
    if (!bZero(m_tResolved)) return m_tResolved;
    return m_value.rKey();
}

bool C_ContractName::bUpdated() {
    if (!m_bBound || !m_pLink) return false;
    int32_t v = 0;
    if (!m_pLink->bGetIndexEntry(m_iType, m_tick.iTickEntry(), v) || v == m_tick.rIndexEntryCopy()) return false;
    m_tick.rIndexEntryCopy() = v;
    return true;
}

bool C_ContractName::bKernelChanged() {
    if (!m_bBound || !m_pLink || (m_iType != RT_FUTURES && m_iType != RT_OPTIONS)) return false;
    uint16_t w = 0;
    if (!m_pLink->bGetKernelChangeCounter(m_iType, w) || w == m_wKernelCounter) return false;
    m_wKernelCounter = w;
    return true;
}

void C_ContractName::vLoadTicks(int32_t iSelector1, int32_t iSelector2, int iMode) {
    m_ref.vLoad(static_cast<uint8_t>(iSelector1), static_cast<uint8_t>(iSelector2), iMode);
}

const uint8_t* C_ContractName::pTickAt(int i) {
    C_TickSelection* p = m_bBound ? pGetTickSelection() : nullptr;
    return p ? p->pTickAt(i) : nullptr;
}
