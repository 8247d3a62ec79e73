#include "markets/stock/StockKernelCommon.h"

#include "markets/stock/StockDerivedThreads.h"
#include "markets/stock/StockKernelEntity.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

C_StockKernelCommon::C_StockKernelCommon(const char* pszName, std::unique_ptr<C_StockKernelEntity> pEntity)
    : C_Kernel(pszName, 0, "1,TW"), m_pEntity(std::move(pEntity)) {
    if (T_StockDerivedMaker fn = pGetStockDerivedMaker(); fn && m_pEntity && m_pEntity->rConfig().bDerived)
        m_pDerived = fn(*this);
    if (m_pDerived && m_pEntity) m_pEntity->vSetDerived(m_pDerived->pData(), m_pDerived->pThreads());
}

// The derived threads stop first; the entity saves its status files on the
// way out.
C_StockKernelCommon::~C_StockKernelCommon() {
    if (m_pDerived && m_pEntity) m_pEntity->vSetDerived(nullptr, nullptr);
    m_pDerived.reset();
    m_pEntity.reset();
}

N_ApKernel::I_HisDataLookup* C_StockKernelCommon::pGetHisDataManager() {
    return m_pDerived ? m_pDerived->pHisData() : nullptr;
}

bool C_StockKernelCommon::bHasCommodity(const T_StockInfoKeys& tKey) { return m_pEntity && m_pEntity->bHasRow(tKey); }

N_ApKernel::T_Data* C_StockKernelCommon::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    return m_pEntity ? m_pEntity->pNewCurStatusData(tKey) : nullptr;
}

void C_StockKernelCommon::vProcessPacket(const uint8_t* p, int n) {
    if (!m_pEntity || !bTakes(p, n)) return;
    if (p[0] == 'Z') {
        int32_t l;
        std::memcpy(&l, p + 4, 4);
        m_pEntity->vSetTradeDate(l);
        return;
    }
    // In the pump's runs the save window is looked at once a run, and the
    // hub hears of each changed row once a run.
    if (bInPacketRun())
        m_pEntity->bDecodeRows(p, n, true);
    else
        m_pEntity->bDecodePacket(p, n);
    m_pEntity->vProcessTickQueues();
}

void C_StockKernelCommon::vAfterPacketRun(uint32_t dwNow) {
    if (!m_pEntity) return;
    // The hub and the save read the rows under their own holds.
    m_pEntity->vEndRunHold();
    m_pEntity->vSendRunNotices();
    m_pEntity->vCheckSave(dwNow);
}

void C_StockKernelCommon::vRoutine() {
    vPump();
    if (m_pEntity) m_pEntity->vRoutine();
}

void C_StockKernelCommon::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char*, const char*) {
    if (m_pEntity) m_pEntity->vGetAllKeys(vKeys);
}

T_StockInfoKeys C_StockKernelCommon::GetKeyByText(const char* pszField, const char* pszText) {
    if (!m_pEntity || !pszField || !pszText) return {};
    if (std::strcmp(pszField, "輸入碼") != 0 && std::strcmp(pszField, "代碼") != 0) return {};
    return m_pEntity->oFindKeyByCode(pszText);
}

}  // namespace N_ApKernel::N_Kernel
