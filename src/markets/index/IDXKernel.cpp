/*
 * Fronts the index entity for the rest of the program: it builds the entity, hands it packets and
 * routine passes, and wraps its records and ticks in the objects callers read. The key and record
 * lookups take the kernel's lock and test the entity pointer first, giving null, false or an empty
 * result when there is none. The stored current data is loaded by the registered start function
 * through bInitial, not by the constructor.
 */
#include "markets/index/IDXKernel.h"

#include "foundation/BugOut.h"
#include "kernel/KernelFactory.h"
#include "markets/index/IDXCurStatusData.h"
#include "markets/index/IDXKernelEntity.h"
#include "markets/index/IDXTickData.h"

#include <cstring>
#include <string>
#include <exception>

namespace N_ApKernel::N_Kernel {

using Hold = std::lock_guard<std::recursive_mutex>;

C_IDXKernel::C_IDXKernel() : C_Kernel("新大盤類股", 0, "1,TW") {
    Hold h(m_lock);
    // The entity exists before the own channel is opened, so the first packet from that channel
    // finds a receiver.
    m_pEntity = std::make_unique<C_IDXKernelEntity>(this);
    m_pCurStatusInfo = std::make_shared<C_IDXCurStructInfo>();
    m_pTickInfo = std::make_shared<C_IDXTickStructInfo>();
    bOpenOwnChannel("IDXKernelPacket");
}

C_IDXKernel::~C_IDXKernel() {
    Hold h(m_lock);
    // Destroyed here in the body, while the kernel that the entity points back to still has its
    // base and its other members. The entity's destructor also saves the records.
    m_pEntity.reset();
}

bool C_IDXKernel::bHasCommodity(const T_StockInfoKeys& k) {
    return k.abyKey[3] == 0 && k.wCode() != 0 && k.wKind() == kIDXCommodityKind;
}

N_ApKernel::T_Data* C_IDXKernel::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    Hold h(m_lock);
    if (!m_pEntity) return nullptr;
    const std::string sID = m_pEntity->sIDOfKey(tKey);
    if (sID.empty()) return nullptr;
    C_DyCurStatusPtr p = m_pEntity->rDy().oFind(sID);
    // The new object is given the entity's raw pointer, which is valid no longer than the kernel
    // itself.
    return p ? new T_IDXCurStatusData(p, m_pEntity.get()) : nullptr;
}

N_ApKernel::T_TickData* C_IDXKernel::pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) {
    Hold h(m_lock);
    T_IDXTickViewBase* p = pNewIDXTickView(pszKind);
    p->vSetUp(this, m_pEntity.get(), tKey);
    return p;
}

void C_IDXKernel::vProcessPacket(const uint8_t* pData, int iLength) {
    if (m_pEntity) m_pEntity->vProcessPacket(pData, iLength);
}

void C_IDXKernel::vRoutine() {
    // This stands outside the try, so an exception thrown here reaches the caller; one from the
    // entity is logged and ends just this pass.
    vPump();
    try {
        if (m_pEntity) m_pEntity->vRoutine();
    } catch (const std::exception&) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", rName().c_str(), "APKernel\\IDXKernel", __LINE__);
    }
}

void C_IDXKernel::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char*, const char*) {
    if (m_pEntity) m_pEntity->vGetAllKeys(vKeys);
}

void C_IDXKernel::vShowAll() {
    iBugOut(0, "=====================IDXKernel Show All DyCurStatus Start=============================");
    if (m_pEntity) m_pEntity->rDy().vShowAll();
    iBugOut(0, "=====================IDXKernel Show All DyCurStatus End===============================");
}

N_ApKernel::I_HisDataLookup* C_IDXKernel::pGetHisDataManager() {
    return m_pEntity ? &m_pEntity->rHisData() : nullptr;
}

bool C_IDXKernel::bKeyFromID(T_StockInfoKeys& tKey, const std::string& sID) {
    Hold h(m_lock);
    return m_pEntity && m_pEntity->bKeyFromID(tKey, sID);
}

T_StockInfoKeys C_IDXKernel::GetKeyByText(const char* pszField, const char* pszText) {
    T_StockInfoKeys k{};
    if (!pszField || !pszText || std::string(pszField) != "代碼") return k;
    if (!bKeyFromID(k, pszText)) k = T_StockInfoKeys{};
    return k;
}

C_DyCurStatusPtr C_IDXKernel::tFindCurStatus(const T_IDXKeyWithIDName& tKey) {
    Hold h(m_lock);
    if (!m_pEntity) return {};
    // The length is bounded by the array, so szID needs no closing zero.
    return m_pEntity->rDy().oFind(std::string(tKey.szID, strnlen(tKey.szID, sizeof tKey.szID)));
}

void vRegisterIDXKernel() {
    C_KernelRegistry::T_Maker t;
    t.fnCreate = [](const std::string&, C_KernelLink&) -> std::unique_ptr<C_Kernel> {
        return std::make_unique<C_IDXKernel>();
    };
    t.fnStart = [](C_Kernel& r, const std::string& sMode) {
        auto* p = dynamic_cast<C_IDXKernel*>(&r);
        // Start fails when the kernel is of another class, when it has no entity, or when bInitial
        // fails.
        return p && p->pGetEntity() && p->pGetEntity()->bInitial(sMode.c_str());
    };
    t.fnClear = [](C_Kernel& r, const char* pszReason) {
        auto* p = dynamic_cast<C_IDXKernel*>(&r);
        if (p && p->pGetEntity()) p->pGetEntity()->vClear(pszReason);
    };
    rKernelRegistry().vRegister(KR_IDX, t);
}

}  // namespace N_ApKernel::N_Kernel
