/*
 * Guards the futures store's entity: a call takes the recursive m_csKernel, asks the entity, and
 * falls back to a neutral answer (null, false, 0 or -1) when there is none. Current-status objects
 * get that same mutex along with their row pointer, because the row lies in the store and packets
 * change it. A market clear runs in two stages: the entity's work under the lock, then the
 * broadcasts to the screens outside it. The registration at the end lets the registry create the
 * kernel and start it with its file names.
 */
#include "markets/futures/RouteIndexKernel.h"

#include "kernel/FutureRow.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "platform/Big5.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLink.h"
#include "markets/futures/RouteIndexCurStatusData.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/RouteIndexTickData.h"
#include "markets/futures/TFEKernel.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

namespace {
using Hold = std::lock_guard<std::recursive_mutex>;
}  // namespace

C_RouteIndexKernel::C_RouteIndexKernel(int32_t iCurStatusMode, int32_t iTickMode)
    : C_FutureEntityKernel("期貨與國際金融", 0, "1,TW") {
    Hold h(m_csKernel);
    m_pEntity = std::make_unique<C_RouteIndexKernelEntity>(iCurStatusMode, iTickMode);
    // The entity has to exist before this line, since the layout keeps the pointer to its name
    // table. The rows of that table are loaded later, by the entity's bInitial.
    m_pCurStatusInfo = std::make_shared<C_RouteIndexCurStatusStructInfo>(this, m_pEntity->pNameTable());
    m_pTickInfo = std::make_shared<C_RouteIndexTickStructInfo>();
    bOpenOwnChannel("RIKernelPacket");
}

N_ApKernel::T_Data* C_RouteIndexKernel::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    Hold h(m_csKernel);
    // The entity turns a near/far pseudo key into today's contract and hides placeholder rows, so
    // a null here covers an unknown key, an unmapped pseudo key and an unusable row alike.
    const uint8_t* r = m_pEntity ? m_pEntity->pGetCurStatus(tKey) : nullptr;
    return r ? new T_RouteIndexCurStatusData(tKey, r, &m_csKernel) : nullptr;
}

N_ApKernel::T_TickData* C_RouteIndexKernel::pNewTickData(const T_StockInfoKeys& tKey, const char*) {
    {
        Hold h(m_csKernel);
        // A contract whose row has not come yet gets its ticks once they
        // arrive: the tick data reads the trade dates afresh.
        if (!m_pEntity || !m_pEntity->pGetTickManager()) return nullptr;
    }
    return new T_RouteIndexTickData(this, tKey);
}

void C_RouteIndexKernel::vSaveCurStatus() {
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vSaveCurStatus();
}

L_FutOpenCloseTable* C_RouteIndexKernel::pGetOpenCloseTable() {
    Hold h(m_csKernel);
    // The lock covers this lookup, not what the caller later reads through the pointer.
    // bCopyOpenCloseTable is the way to get a consistent copy.
    if (!m_pEntity || m_pEntity->iCurStatusMode() == CUR_STATUS_MODE_NOT_USE) return nullptr;
    return m_pEntity->pOpenCloseTable();
}

bool C_RouteIndexKernel::bCopyOpenCloseTable(L_FutOpenCloseTable& rOut) {
    Hold h(m_csKernel);
    const L_FutOpenCloseTable* p = m_pEntity && m_pEntity->iCurStatusMode() != CUR_STATUS_MODE_NOT_USE
                                       ? m_pEntity->pOpenCloseTable()
                                       : nullptr;
    // rOut is left as it was when there is no table.
    if (!p) return false;
    rOut = *p;
    return true;
}

int32_t C_RouteIndexKernel::iGetFlagIndex(const T_StockInfoKeys& tKey) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->iGetFlagIndex(tKey) : 0;
}

bool C_RouteIndexKernel::bTestFlag(int32_t iIndex) {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bTestFlag(iIndex);
}

bool C_RouteIndexKernel::bFilterAccepts(int iFilter, const T_StockInfoKeys& tKey) {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bFilterAccepts(iFilter, tKey);
}

int32_t C_RouteIndexKernel::iGetMappingChangeCount() {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->rMapping().iChangeCounter() : 0;
}


int32_t C_RouteIndexKernel::bGetCommodityTables(const T_StockInfoKeys& tKey, std::array<std::vector<uint8_t>, 3>& av) {
    return iGetPeriodLists(tKey, false, av);
}

int32_t C_RouteIndexKernel::iGetCommodityValue(const T_StockInfoKeys& tKey) { return iGetPeriodStamp(tKey, false); }

bool C_RouteIndexKernel::bMapNearFarKey(const T_StockInfoKeys& tKey, bool bBefore, T_StockInfoKeys& tOut) {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bMapNearFarKey(tKey, bBefore, tOut);
}

void C_RouteIndexKernel::vGetNameTable(std::vector<T_FutureNameRow>& vOut) {
    Hold h(m_csKernel);
    vOut.clear();
    if (m_pEntity) vOut = m_pEntity->rNameTable();
}

bool C_RouteIndexKernel::bFindProduct(uint8_t byKind, uint16_t wCode, std::string& sCode) {
    Hold h(m_csKernel);
    if (!m_pEntity) return false;
    for (const T_FutureNameRow& n : m_pEntity->rNameTable()) {
        if (n.byKind != byKind || n.wCode != wCode) continue;
        // The length is bounded by the array, so a code that fills all 14 bytes without a
        // terminator is still read correctly.
        sCode.assign(n.szCode, strnlen(n.szCode, sizeof n.szCode));
        return true;
    }
    return false;
}

void C_RouteIndexKernel::vReceiveClearMessage(const char* pszText) {
    const std::string sText = pszText ? pszText : "";
    {
        Hold h(m_csKernel);
        // The rows are already gone when the screens hear of it below, and the lock is free again
        // by then. The entity acts on two texts; any text other than 手動清盤, including 清盤, is still
        // announced as 台指期貨.
        if (m_pEntity) m_pEntity->vClearMessage(sText.c_str());
    }
    iBugOut(0, "RI收到的清盤訊息[%s]", sText.c_str());
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenBroadcaster("需要重新Reload的Kernel");
    if (N_Platform::bBig5EqualNoCase(sText, "手動清盤")) {
        iBugOut(0, "RI發出的清盤訊息(台指期貨,手動清盤)");
        static const char kszManual[] = "台指期貨,手動清盤";
        // sizeof counts the terminating zero, so the listener receives a complete C string.
        oReload.iSend(kszManual, sizeof kszManual);
    } else {
        iBugOut(0, "RI發出的清盤訊息(台指期貨)");
        static const char kszClear[] = "台指期貨";
        oReload.iSend(kszClear, sizeof kszClear);
    }
    iBugOut(0, "[台指期貨]廣播異動畫面");
    static const char kszOrders[] = "期貨委買賣量";
    oReload.iSend(kszOrders, sizeof kszOrders);
    iBugOut(0, "[期貨委買賣量]廣播異動畫面");
    oReload.vClose();
}

bool C_RouteIndexKernel::bCheckOpenCloseTable() {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bCheckOpenCloseTable();
}

int32_t C_RouteIndexKernel::iRegisterTickCounter(const NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->iRegisterTickCounter(tKey) : -1;
}

int32_t C_RouteIndexKernel::iGetTickEntry(const T_ContractKey& tKey) {
    Hold h(m_csKernel);
    if (!m_pEntity) return -1;
    NTick::NKernel::T_OldStockInfoKeysWithNameID k(tKey);
    // A record without a full date borrows it from the row. For month byte 0xFF the row found is
    // the near contract's, so a tick on the pseudo key and one on that contract end up at the same
    // counter index.
    if (k.byMonth == 0 || k.byDay == 0) {
        T_StockInfoKeys t;
        std::memcpy(t.abyKey, tKey.abyKey, 11);
        const uint8_t* r = m_pEntity->pGetCurStatus(t);
        if (!r) return -1;
        std::memcpy(k.abyKey, r, 4);  // a pseudo key counts its contract
        k.byMonth = N_FutureRow::byTradeMonth(r);
        k.byDay = N_FutureRow::byTradeDay(r);
    }
    // Asking for an entry also creates it: a key seen for the first time gets new counters
    // starting at 0.
    return m_pEntity->iRegisterTickCounter(k);
}

int32_t C_RouteIndexKernel::iGetClearCount() {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->wClearCount() : 0;
}

void vRegisterRouteIndexKernel() {
    C_KernelRegistry::T_Maker t;
    t.fnCreate = [](const std::string&, C_KernelLink& rLink) -> std::unique_ptr<C_Kernel> {
        return std::make_unique<C_RouteIndexKernel>(rLink.iMode(C_KernelLink::FUTURES_STORE), rLink.iSecondArgument());
    };
    t.fnStart = [](C_Kernel& r, const std::string&) {
        auto* p = dynamic_cast<C_RouteIndexKernel*>(&r);
        // A kernel of another type makes the cast null and the start fails instead of running on
        // the wrong object.
        return p && p->bInitial("CUR_FU.DAT", ".\\TICK");
    };
    // The store's clear comes through "台指".
    t.fnClear = [](C_Kernel&, const char*) {};
    rKernelRegistry().vRegister(KR_FUTURES_STORE, t);
    vRegisterTFEKernel();
}

}  // namespace N_ApKernel::N_Kernel
