#include "markets/stock/OCSKernel.h"

#include "foundation/BugOut.h"
#include "markets/stock/EntityKernelMaker.h"
#include "markets/stock/OCSKernelCurStatus.h"
#include "markets/stock/OCSKernelEntity.h"
#include "markets/stock/StockKernelATickData.h"

#include <cstring>
#include <exception>

namespace N_ApKernel::N_Kernel {

C_OCSKernel::C_OCSKernel() : C_Kernel("興櫃", 0, "1,TW"), m_pEntity(std::make_unique<C_OCSKernelEntity>()) {
    m_pCurStatusInfo = std::make_shared<C_OCSKernel_CurStatusStructInfo>();
    m_pTickInfo = std::make_shared<C_OCSKernel_TickStructInfo>();
    bOpenOwnChannel("OCSKernelPacket");
}

C_OCSKernel::~C_OCSKernel() { m_pEntity.reset(); }

bool C_OCSKernel::bHasCommodity(const T_StockInfoKeys& tKey) { return m_pEntity && m_pEntity->pFindRow(tKey); }

N_ApKernel::T_Data* C_OCSKernel::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    return m_pEntity ? m_pEntity->pNewCurStatusData(tKey) : nullptr;
}

N_ApKernel::T_TickData* C_OCSKernel::pNewTickData(const T_StockInfoKeys& tKey, const char*) {
    if (!m_pEntity) return nullptr;
    auto p = std::make_unique<T_OCSKernel_TickData>();
    p->bAttach(this, m_pEntity.get(), tKey, m_pEntity->pTickManager(), 0);
    return p.release();
}

bool C_OCSKernel::bTakesPacket(const uint8_t* p, int n) { return C_OCSKernelEntity::bTakesPacket(p, n); }

void C_OCSKernel::vProcessPacket(const uint8_t* p, int n) {
    if (m_pEntity) m_pEntity->vProcessPacket(p, n);
}

void C_OCSKernel::vRoutineBody() {
    vPump();
    if (m_pEntity) m_pEntity->vRoutine();
}

void C_OCSKernel::vRoutine() {
    try {
        vRoutineBody();
    } catch (const std::exception& e) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d] %s", rName().c_str(), __FILE__, __LINE__, e.what());
    } catch (...) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", rName().c_str(), __FILE__, __LINE__);
    }
}

void C_OCSKernel::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char*, const char*) {
    vKeys.clear();
    if (m_pEntity && m_pEntity->pStore()) vKeysByCodeText(*m_pEntity->pStore(), vKeys);
}

T_StockInfoKeys C_OCSKernel::GetKeyByText(const char* pszField, const char* pszText) {
    if (!m_pEntity || !m_pEntity->pStore() || !pszField || !pszText) return {};
    if (std::strcmp(pszField, "輸入碼") != 0 && std::strcmp(pszField, "代碼") != 0) return {};
    return oKeyOfCodeText(*m_pEntity->pStore(), pszText);
}

void C_OCSKernel::vGetCommodityList(std::vector<std::pair<uint8_t*, T_StockInfoKeys>>& vList) {
    vList.clear();
    if (m_pEntity) m_pEntity->vGetCommodityList(vList);
}

void vRegisterOCSKernel() { vRegisterEntityKernel<C_OCSKernel>(KR_OCS); }

}  // namespace N_ApKernel::N_Kernel
