#include "markets/futures/OptionKernel.h"

#include "kernel/FutureRow.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLink.h"
#include "markets/futures/OptionCurStatusStructInfo.h"
#include "markets/futures/OptionKernelEntity.h"
#include "markets/futures/OptionTickData.h"
#include "markets/futures/RouteIndexTickData.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

namespace {
using Hold = std::lock_guard<std::recursive_mutex>;

uint32_t dwKey4(const T_StockInfoKeys& k) {
    return static_cast<uint32_t>(k.abyKey[0]) | static_cast<uint32_t>(k.abyKey[1]) << 8 |
           static_cast<uint32_t>(k.abyKey[2]) << 16 | static_cast<uint32_t>(k.abyKey[3]) << 24;
}
}  // namespace

C_OptionKernel::C_OptionKernel(int32_t iCurStatusMode, int32_t iTickMode) : C_Kernel("選擇權", 0, "1,TW") {
    Hold h(m_csKernel);
    m_pEntity = std::make_unique<C_OptionKernelEntity>(iCurStatusMode, iTickMode);
    m_pCurStatusInfo = std::make_shared<C_OptionCurStatusStructInfo>(this);
    m_pTickInfo = std::make_shared<C_OptionTickStructInfo>();
    bOpenOwnChannel("OptionKernelPacket");
}

C_OptionKernel::~C_OptionKernel() {
    Hold h(m_csKernel);
    m_pTickTable.reset();
    m_pEntity.reset();
    m_pCurStatusInfo.reset();
}

bool C_OptionKernel::bHasCommodity(const T_StockInfoKeys& tKey) { return tKey.abyKey[3] != 0 && tKey.dwValue4() != 0; }

N_ApKernel::T_Data* C_OptionKernel::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    if (!m_pEntity) return nullptr;
    const uint8_t* r = pGetCurStatus(tKey);
    if (!r) return nullptr;
    Hold h(m_csKernel);
    return new T_OptionCurStatusData(tKey, r, m_pEntity->pTradeDate(), &m_csKernel);
}

N_ApKernel::T_TickData* C_OptionKernel::pNewTickData(const T_StockInfoKeys& tKey, const char*) {
    return new T_OptionTickData(this, tKey);
}

void C_OptionKernel::vProcessPacket(const uint8_t* pData, int iLength) {
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vProcessPacket(pData, iLength);
}

void C_OptionKernel::vRoutine() {
    vPump();
    Hold h(m_csKernel);
}

void C_OptionKernel::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char*, const char*) {
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vGetAllKeys(vKeys, false);
}

void C_OptionKernel::vShowAll() {
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vShowAll();
}

bool C_OptionKernel::bInitial(const char* pszCurStatusFile, const char* pszTickPath) {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bInitial(pszCurStatusFile, pszTickPath);
}

void C_OptionKernel::vSave() {
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vSave();
}

bool C_OptionKernel::bReloadCurStatusTable() {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bReloadCurStatusTable();
}

bool C_OptionKernel::bGetKeys(std::vector<T_StockInfoKeys>& vKeys, uint8_t byRoute, uint16_t wIndex, uint8_t byMonth) {
    Hold h(m_csKernel);
    if (!m_pEntity) {
        vKeys.clear();
        return false;
    }
    return m_pEntity->bGetKeys(vKeys, byRoute, wIndex, byMonth);
}

void C_OptionKernel::vClear(const char* pszText) {
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vClear(pszText);
}

const uint8_t* C_OptionKernel::pGetCurStatus(const T_StockInfoKeys& tKey) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->pGetCurStatus(tKey) : nullptr;
}

const uint8_t* C_OptionKernel::pGetFutureCurStatus(const T_StockInfoKeys& tKey) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->pGetFutureCurStatus(tKey) : nullptr;
}

bool C_OptionKernel::bCopyCurStatus(const T_StockInfoKeys& tKey, uint8_t* pOut) {
    Hold h(m_csKernel);
    const uint8_t* r = m_pEntity ? m_pEntity->pGetCurStatus(tKey) : nullptr;
    if (!r) return false;
    std::memcpy(pOut, r, static_cast<size_t>(kFutureRowSize));
    return true;
}

int32_t C_OptionKernel::iRegisterTickCounter(const NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->iRegisterTickCounter(tKey) : 0;
}

int32_t C_OptionKernel::iGetTickCounter(int32_t iSlot) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->iGetTickCounter(iSlot) : 0;
}

int32_t C_OptionKernel::iGetTradeTickCounter(int32_t iSlot) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->iGetTradeTickCounter(iSlot) : 0;
}

C_OptionKernel::C_TickManager* C_OptionKernel::pGetTickManager() {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->pGetTickManager() : nullptr;
}

bool C_OptionKernel::bReloadOpenCloseTable() {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bReloadOpenCloseTable();
}

bool C_OptionKernel::bClearCountChanged(uint16_t& wCopy) {
    Hold h(m_csKernel);
    if (!m_pEntity || m_pEntity->wClearCount() == wCopy) return false;
    wCopy = m_pEntity->wClearCount();
    return true;
}

uint16_t C_OptionKernel::wGetClearCount() {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->wClearCount() : 0;
}

void C_OptionKernel::vGetTradeDate(uint8_t& byMonth, uint8_t& byDay) {
    Hold h(m_csKernel);
    byMonth = m_pEntity ? m_pEntity->byTradeMonth() : 0;
    byDay = m_pEntity ? m_pEntity->byTradeDay() : 0;
}

I_KernelTickTable* C_OptionKernel::pGetTickTable() {
    Hold h(m_csKernel);
    C_TickManager* p = m_pEntity ? m_pEntity->pGetTickManager() : nullptr;
    if (!p) return nullptr;
    if (!m_pTickTable) m_pTickTable = std::make_unique<C_RouteIndexTickTable>(*p);
    return m_pTickTable.get();
}

int32_t C_OptionKernel::iGetTickEntry(const T_ContractKey& tKey) {
    Hold h(m_csKernel);
    if (!m_pEntity) return 0;
    NTick::NKernel::T_OldStockInfoKeysWithNameID k = C_OptionKernelEntity::tTickKeyOfList(tKey.abyKey);
    if (k.byMonth == 0 || k.byDay == 0) {
        T_StockInfoKeys t;
        std::memcpy(t.abyKey, tKey.abyKey, 11);
        const uint8_t* r = m_pEntity->pGetCurStatus(t);
        if (!r) return 0;
        k.byMonth = N_FutureRow::byTradeMonth(r);
        k.byDay = N_FutureRow::byTradeDay(r);
    }
    return m_pEntity->iRegisterTickCounter(k);
}

int32_t C_OptionKernel::iGetSessionLists(const T_StockInfoKeys& tKey, std::array<std::vector<uint8_t>, 3>& av) {
    Hold h(m_csKernel);
    for (auto& v : av) v.clear();
    L_FutureCurStatus* p = m_pEntity ? m_pEntity->pCurStatus() : nullptr;
    return p ? p->iGetState(dwKey4(tKey), true, av) : 0;
}

int32_t C_OptionKernel::iGetSessionStamp(const T_StockInfoKeys& tKey) {
    Hold h(m_csKernel);
    L_FutureCurStatus* p = m_pEntity ? m_pEntity->pCurStatus() : nullptr;
    const uint8_t* r = p ? p->pFindRow(L_FutureCurStatus::dwSessionKey(dwKey4(tKey), true)) : nullptr;
    if (!r || (r[kStateBlockAt[0]] & 0x38) == 0) return 0;
    int32_t i;
    std::memcpy(&i, r + kStateBlockAt[0] + 1, 4);
    return i;
}

L_FutOpenCloseTable* C_OptionKernel::pGetOpenCloseTable() {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->pOpenCloseTable() : nullptr;
}

C_DyCommodityTable* C_OptionKernel::pGetDyCommodityTable() {
    Hold h(m_csKernel);
    return m_pEntity ? &m_pEntity->rDynamicStore() : nullptr;
}

void vRegisterOptionKernel() {
    C_KernelRegistry::T_Maker t;
    t.fnCreate = [](const std::string&, C_KernelLink& rLink) -> std::unique_ptr<C_Kernel> {
        return std::make_unique<C_OptionKernel>(rLink.iMode(C_KernelLink::OPTIONS), rLink.iSecondArgument());
    };
    t.fnStart = [](C_Kernel& r, const std::string&) {
        auto* p = dynamic_cast<C_OptionKernel*>(&r);
        return p && p->bInitial("CUR_OPT.DAT", ".\\TICK");
    };
    t.fnClear = [](C_Kernel& r, const char* pszText) {
        if (auto* p = dynamic_cast<C_OptionKernel*>(&r)) p->vClear(pszText);
    };
    rKernelRegistry().vRegister(KR_OPTIONS, t);
}

}  // namespace N_ApKernel::N_Kernel
