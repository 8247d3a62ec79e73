#include "app/ProgramKernelLink.h"

#include "kernel/KernelFactory.h"
#include "kernel/TARNKernel.h"
#include "decode/TypeUnoKernel.h"
#include "kernel/FutureRow.h"
#include "kernel/XnameRow.h"
#include "foundation/TickSelection.h"
#include "markets/futures/OptionKernel.h"
#include "markets/futures/RouteIndexKernel.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

using N_ApKernel::N_Kernel::C_OptionKernel;
using N_ApKernel::N_Kernel::C_RouteIndexKernel;
using N_ApKernel::N_Kernel::C_TypeUnoKernel;

namespace {

bool bFuturesKey(const T_StockInfoKeys& k) { return k.abyKey[3] != 0 && k.dwValue4() == 0; }

std::unique_ptr<C_ProgramKernelLink> g_pLink;

// One commodity's ticks of the sector-kind kernel: a copy taken at each
// count, so that the kernel's manager is held only while it is made.
class C_KindTickWatch : public I_TickListStore {
public:
    explicit C_KindTickWatch(C_ProgramKernelLink& rLink) : m_rLink(rLink) {}
    bool bAttach(const T_TickListKey& t) override {
        std::memset(&m_tKey, 0, sizeof m_tKey);
        std::memcpy(m_tKey.abyKey, t.abyKey, 8);
        m_tKey.abyKey[8] = t.byKey8;
        std::memcpy(m_tKey.szID, t.szFirst, 15);
        m_bAttached = m_bKeyed = true;
        return pManager() != nullptr;
    }
    void vDetach() override {
        m_bAttached = false;
        m_vTicks.clear();
    }
    int iCount() override {
        vRefresh();
        return static_cast<int>(m_vTicks.size());
    }
    const uint8_t* pEntryAt(int i) override {
        static const NTick::NKernel::T_ComboTick kEmpty{};
        const auto* p = i >= 0 && static_cast<size_t>(i) < m_vTicks.size() ? &m_vTicks[static_cast<size_t>(i)] : &kEmpty;
        return reinterpret_cast<const uint8_t*>(p);
    }
    // Against the count it answered last, also between reads: the readers
    // detach after each read, and a screen asks between them.
    bool bChanged() override {
        size_t n = m_uAsked;
        if (m_bAttached) {
            vRefresh();
            n = m_vTicks.size();
        } else if (NTick::NKernel::C_GenericKernelTickManager* m = m_bKeyed ? pManager() : nullptr) {
            if (const std::vector<NTick::NKernel::T_ComboTick>* p = m->pAcquireTicks(m_tKey)) n = p->size();
            m->vReleaseTicks(m_tKey);
        }
        const bool b = n != m_uAsked;
        m_uAsked = n;
        return b;
    }

private:
    NTick::NKernel::C_GenericKernelTickManager* pManager() {
        C_TypeUnoKernel* p = m_rLink.pSectorKinds();
        if (!p || !p->pGetEntity()) return nullptr;
        std::lock_guard<std::recursive_mutex> h(p->rLock());
        m_tKey.byMonth = p->pGetEntity()->byMonth();
        m_tKey.byDay = p->pGetEntity()->byDay();
        return p->pGetTickManager();
    }
    void vRefresh() {
        NTick::NKernel::C_GenericKernelTickManager* m = m_bAttached ? pManager() : nullptr;
        if (!m) return;
        if (const std::vector<NTick::NKernel::T_ComboTick>* p = m->pAcquireTicks(m_tKey)) m_vTicks = *p;
        m->vReleaseTicks(m_tKey);
    }
    C_ProgramKernelLink& m_rLink;
    NTick::NKernel::T_OldStockInfoKeysWithNameID m_tKey{};
    bool m_bAttached = false, m_bKeyed = false;
    size_t m_uAsked = 0;  // the count the last bChanged saw
    std::vector<NTick::NKernel::T_ComboTick> m_vTicks;
};

class C_KindTickTable : public I_KernelTickTable {
public:
    explicit C_KindTickTable(C_ProgramKernelLink& rLink) : m_rLink(rLink) {}
    std::unique_ptr<I_TickListStore> pNewWatch() override { return std::make_unique<C_KindTickWatch>(m_rLink); }

private:
    C_ProgramKernelLink& m_rLink;
};

}  // namespace

C_TypeUnoKernel* C_ProgramKernelLink::pSectorKinds() const {
    return N_ApKernel::N_Kernel::pTypeUnoKernelOf(m_fKernel(N_ApKernel::KR_SECTOR_KIND));
}

namespace {

// A kind row copied under the kernel's lock into the calling thread's own
// buffer: the kernel's thread rewrites its rows while screens read them,
// and a reader uses a record only until its next call.
template <typename F>
const uint8_t* pCopyRow(C_TypeUnoKernel& r, F fnFind) {
    thread_local uint8_t s_abyRow[N_XnameRow::kRowSize];
    std::lock_guard<std::recursive_mutex> h(r.rLock());
    const uint8_t* p = fnFind();
    if (!p) return nullptr;
    std::memcpy(s_abyRow, p, sizeof s_abyRow);
    return s_abyRow;
}

}  // namespace

const uint8_t* C_ProgramKernelLink::pGetKindRecord(const T_StockInfoKeys& tKey) {
    C_TypeUnoKernel* p = pSectorKinds();
    return p ? pCopyRow(*p, [&] { return p->pGetRowByKey(tKey); }) : nullptr;
}

const uint8_t* C_ProgramKernelLink::pGetKindRecordByCode(const T_ReaderQuery& tQuery) {
    C_TypeUnoKernel* p = pSectorKinds();
    if (!p) return nullptr;
    if (tQuery.iQuery < 2 || tQuery.iQuery > 17) return pGetSectorRecordByText(tQuery.szId);
    N_ApKernel::N_Kernel::T_SeriesRequest t{};
    std::memcpy(t.szCode, tQuery.szId, 15);
    t.iAttribute = tQuery.iQuery;
    return pCopyRow(*p, [&] { return p->pGetSeriesRow(t); });
}

const uint8_t* C_ProgramKernelLink::pGetSectorRecordByText(const char* pszId) {
    C_TypeUnoKernel* p = pSectorKinds();
    if (!p || !pszId) return nullptr;
    const std::string sId(pszId, strnlen(pszId, 16));
    return pCopyRow(*p, [&] { return p->pGetRowByCode(sId.c_str()); });
}

I_KernelTickTable* C_ProgramKernelLink::pGetTickTable(int32_t iType) {
    if (iType == RT_OPTIONS) {
        C_OptionKernel* p = pOptions();
        I_KernelTickTable* t = p ? p->pGetTickTable() : nullptr;
        return t ? t : I_KernelRecordLink::pGetTickTable(iType);
    }
    if (iType == RT_FUTURES) {
        C_RouteIndexKernel* p = pStore();
        I_KernelTickTable* t = p ? p->pGetTickTable() : nullptr;
        return t ? t : I_KernelRecordLink::pGetTickTable(iType);
    }
    if (iType != RT_OLD) return I_KernelRecordLink::pGetTickTable(iType);
    if (!pSectorKinds()) return nullptr;
    if (!m_pKindTicks) m_pKindTicks = std::make_unique<C_KindTickTable>(*this);
    return m_pKindTicks.get();
}

int32_t C_ProgramKernelLink::iGetTickEntry(const T_ContractKey& tKey) {
    if (tKey.abyKey[3] != 0 && (tKey.abyKey[4] | tKey.abyKey[5] | tKey.abyKey[6] | tKey.abyKey[7]) != 0) {
        C_OptionKernel* p = pOptions();
        return p ? p->iGetTickEntry(tKey) : 0;
    }
    if (tKey.abyKey[3] != 0) {
        C_RouteIndexKernel* p = pStore();
        return p ? p->iGetTickEntry(tKey) : 0;
    }
    if (tKey.abyKey[0] == 0 && tKey.abyKey[1] == 0) return 0;
    C_TypeUnoKernel* p = pSectorKinds();
    return p ? p->iRegisterTickCounter(NTick::NKernel::T_OldStockInfoKeysWithNameID(tKey)) : 0;
}

bool C_ProgramKernelLink::bGetKindList(std::vector<N_ApKernel::N_Kernel::T_KindListRecord>& v, int iGroup) {
    C_TypeUnoKernel* p = pSectorKinds();
    return p && p->bGetKindList(v, iGroup);
}

bool C_ProgramKernelLink::bReloadKindFile() {
    C_TypeUnoKernel* p = pSectorKinds();
    return p && p->bReloadKindIndex();
}

C_ProgramKernelLink* pProgramKernelLink() { return g_pLink.get(); }

C_RouteIndexKernel* C_ProgramKernelLink::pStore() const {
    return dynamic_cast<C_RouteIndexKernel*>(m_fKernel(N_ApKernel::KR_FUTURES_STORE));
}

C_OptionKernel* C_ProgramKernelLink::pOptions() const {
    return dynamic_cast<C_OptionKernel*>(m_fKernel(N_ApKernel::KR_OPTIONS));
}

static_assert(kLiveRecordSize == static_cast<size_t>(kFutureRowSize));

bool C_ProgramKernelLink::bCopyOptionRecord(const T_StockInfoKeys& tKey, T_LiveRecord& rOut) {
    C_OptionKernel* p = pOptions();
    return p && p->bCopyCurStatus(tKey, rOut.ab);
}

bool C_ProgramKernelLink::bGetKernelChangeCounter(int32_t iType, uint16_t& wOut) {
    C_OptionKernel* p = iType == RT_OPTIONS ? pOptions() : nullptr;
    if (!p) return false;
    wOut = p->wGetClearCount();
    return true;
}

bool C_ProgramKernelLink::bGetOptionPair(uint8_t& by1, uint8_t& by2) {
    C_OptionKernel* p = pOptions();
    if (!p) return false;
    p->vGetTradeDate(by1, by2);
    return true;
}

bool C_ProgramKernelLink::bGetOptionKeys(std::vector<T_StockInfoKeys>& vKeys, uint8_t byMonth, uint16_t wIndex,
                                         uint8_t byRoute) {
    C_OptionKernel* p = pOptions();
    if (!p) {
        vKeys.clear();
        return false;
    }
    return p->bGetKeys(vKeys, byRoute, wIndex, byMonth);
}

bool C_ProgramKernelLink::bIsReady(int32_t iType, int32_t iEntry) {
    switch (iType) {
    case RT_OLD: return m_fKernel(N_ApKernel::KR_SECTOR_KIND) != nullptr;
    case RT_FUTURES: {
        C_RouteIndexKernel* p = pStore();
        return p && p->bTestFlag(iEntry);
    }
    case RT_OPTIONS: return m_fKernel(N_ApKernel::KR_OPTIONS) != nullptr;
    default: return false;
    }
}

bool C_ProgramKernelLink::bMapNearFarKey(int32_t iType, const T_StockInfoKeys& tKey, T_StockInfoKeys& tOut) {
    C_RouteIndexKernel* p = iType == RT_FUTURES ? pStore() : nullptr;
    return p && p->bMapNearFarKey(tKey, false, tOut);
}

int32_t C_ProgramKernelLink::iGetFuturesRecord(const T_StockInfoKeys& tKey) {
    C_RouteIndexKernel* p = bFuturesKey(tKey) ? pStore() : nullptr;
    return p ? p->iGetFlagIndex(tKey) : 0;
}

bool C_ProgramKernelLink::bCopyFuturesCurStatus(const T_StockInfoKeys& tKey, T_LiveRecord& rOut) {
    C_RouteIndexKernel* p = pStore();
    return p && p->bCopyCurStatus(tKey, rOut.ab);
}

bool C_ProgramKernelLink::bFindProduct(uint8_t byRoute, uint16_t wIndex, std::string& sCode) {
    C_RouteIndexKernel* p = pStore();
    return p && p->bFindProduct(byRoute, wIndex, sCode);
}

namespace {
std::atomic<C_TARNKernel*> g_pManager{nullptr};
}  // namespace

// One link for the whole run: readers keep it, so it outlives every
// manager and answers nothing while none is installed.
bool C_ProgramKernelLink::bMapNearFarKeyOrSelf(int32_t iType, const T_StockInfoKeys& tKey, T_StockInfoKeys& tOut) {
    if (iType != RT_FUTURES) return false;
    if (bMapNearFarKey(iType, tKey, tOut)) return true;
    tOut = tKey;
    return true;
}

int32_t C_ProgramKernelLink::iGetFuturesValue() {
    C_RouteIndexKernel* p = pStore();
    return p ? p->iGetClearCount() : 0;
}

int32_t C_ProgramKernelLink::iGetTickCounter(int32_t iType, int32_t iTickEntry) {
    if (iType == RT_OPTIONS) {
        C_OptionKernel* o = pOptions();
        return o ? o->iGetTickCounter(iTickEntry) : 0;
    }
    C_RouteIndexKernel* p = iType == RT_FUTURES ? pStore() : nullptr;
    return p ? p->iGetTickCounter(iTickEntry) : 0;
}

void vInstallProgramKernelLink(C_TARNKernel* pManager) {
    g_pManager.store(pManager);
    if (!g_pLink)
        g_pLink = std::make_unique<C_ProgramKernelLink>([](N_ApKernel::E_KernelRole e) -> N_ApKernel::C_Kernel* {
            C_TARNKernel* p = g_pManager.load();
            return p ? p->pKernelOf(e) : nullptr;
        });
    vSetKernelRecordLink(pManager ? g_pLink.get() : nullptr);
}
