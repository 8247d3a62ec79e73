/*
 * Connects the options entity to the rest of the program: screens and readers call the kernel,
 * which takes the recursive lock and passes the call on. Data objects made here point into the
 * entity's table and share the kernel's lock. The registration at the end tells the kernel manager
 * how to create, start and clear the kernel. Creating it does not load anything; until the start
 * step has run, the entity has no rows to give.
 */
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

}  // namespace

// The entity and both layouts are in place before the packet channel is opened.
C_OptionKernel::C_OptionKernel(int32_t iCurStatusMode, int32_t iTickMode) : C_FutureEntityKernel("選擇權", 0, "1,TW") {
    Hold h(m_csKernel);
    m_pEntity = std::make_unique<C_OptionKernelEntity>(iCurStatusMode, iTickMode);
    m_pCurStatusInfo = std::make_shared<C_OptionCurStatusStructInfo>(this);
    m_pTickInfo = std::make_shared<C_OptionTickStructInfo>();
    bOpenOwnChannel("OptionKernelPacket");
}

// Replaces the base's test, which takes the lock and fails without an entity.
bool C_OptionKernel::bHasCommodity(const T_StockInfoKeys& tKey) { return C_OptionKernelEntity::bIsValidKey(tKey); }

// The caller gets a new object that borrows the row, the trade date bytes and the mutex, so it
// must not outlive the kernel. A key without a row gives null instead of an object full of zeros.
N_ApKernel::T_Data* C_OptionKernel::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    if (!m_pEntity) return nullptr;
    const uint8_t* r = pGetCurStatus(tKey);
    if (!r) return nullptr;
    Hold h(m_csKernel);
    return new T_OptionCurStatusData(tKey, r, m_pEntity->pTradeDate(), &m_csKernel);
}

// The kind is ignored, as there is one sort of tick data here.
N_ApKernel::T_TickData* C_OptionKernel::pNewTickData(const T_StockInfoKeys& tKey, const char*) {
    return new T_OptionTickData(this, tKey);
}

void C_OptionKernel::vSave() {
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vSave();
}

bool C_OptionKernel::bReloadCurStatusTable() {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bReloadCurStatusTable();
}

// The list is emptied even without an entity, so old keys never remain in it.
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

const uint8_t* C_OptionKernel::pGetFutureCurStatus(const T_StockInfoKeys& tKey) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->pGetFutureCurStatus(tKey) : nullptr;
}

int32_t C_OptionKernel::iRegisterTickCounter(const NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->iRegisterTickCounter(tKey) : 0;
}

bool C_OptionKernel::bReloadOpenCloseTable() {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bReloadOpenCloseTable();
}

uint16_t C_OptionKernel::wGetClearCount() {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->wClearCount() : 0;
}

// Month and day are read under one hold of the lock, so a date change cannot come between them.
void C_OptionKernel::vGetTradeDate(uint8_t& byMonth, uint8_t& byDay) {
    Hold h(m_csKernel);
    byMonth = m_pEntity ? m_pEntity->byTradeMonth() : 0;
    byDay = m_pEntity ? m_pEntity->byTradeDay() : 0;
}

int32_t C_OptionKernel::iGetTickEntry(const T_ContractKey& tKey) {
    Hold h(m_csKernel);
    if (!m_pEntity) return 0;
    NTick::NKernel::T_OldStockInfoKeysWithNameID k = C_OptionKernelEntity::tTickKeyOfList(tKey.abyKey);
    // If either part of the date is missing, both are taken from the option's row, which keeps
    // month and day from being mixed from two dates. A key with a full date needs no row, while
    // one without a date and without a row ends here with 0.
    if (k.byMonth == 0 || k.byDay == 0) {
        T_StockInfoKeys t;
        std::memcpy(t.abyKey, tKey.abyKey, 11);
        const uint8_t* r = m_pEntity->pGetCurStatus(t);
        if (!r) return 0;
        k.byMonth = N_FutureRow::byTradeMonth(r);
        k.byDay = N_FutureRow::byTradeDay(r);
    }
    // Registers the key on first use, so asking for the slot is also what starts the counting.
    return m_pEntity->iRegisterTickCounter(k);
}

int32_t C_OptionKernel::iGetSessionLists(const T_StockInfoKeys& tKey, std::array<std::vector<uint8_t>, 3>& av) {
    return iGetPeriodLists(tKey, true, av);
}

int32_t C_OptionKernel::iGetSessionStamp(const T_StockInfoKeys& tKey) { return iGetPeriodStamp(tKey, true); }

L_FutOpenCloseTable* C_OptionKernel::pGetOpenCloseTable() {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->pOpenCloseTable() : nullptr;
}

// The registry works with the base type, so each callback checks that it was given an options
// kernel. A kernel of another type fails to start and is skipped when clearing.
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
