/*
 * Builds the world-index and exchange-rate kernels from one template and leaves nearly all the
 * work to the entity each one owns. The traits supply the name, the table and the flag that picks
 * the layouts. The registry makers at the end create a kernel, start it by running the entity's
 * bInitial with the mode text, and pass on clear messages; after that vRoutine drives the entity.
 */
#include "markets/index/InternationalKernel.h"

#include "foundation/BugOut.h"
#include "kernel/KernelFactory.h"
#include "markets/index/InternalCurStructInfo.h"
#include "markets/index/InternationalKernelEntity.h"
#include "markets/index/InternationalTickData.h"

#include <exception>
#include <string>

namespace N_ApKernel::N_Kernel {

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;

template <typename Traits>
std::shared_ptr<N_ApKernel::C_CurStatusStructInfo> pNewLayout() {
    if (Traits::rTexts().bForeignExchange) return std::make_shared<C_GlobalForeignCurStructInfo>();
    return std::make_shared<C_InternalCurStructInfo>();
}
template <typename Traits>
std::shared_ptr<N_ApKernel::C_TickStructInfo> pNewTickLayout() {
    if (Traits::rTexts().bForeignExchange) return std::make_shared<C_GlobalForeignExchangeTickStructInfo>();
    return std::make_shared<C_InternationalTickStructInfo>();
}

}  // namespace

template <typename Traits>
T_GlobalKernel<Traits>::T_GlobalKernel()
    : C_Kernel(Traits::rTexts().pszKernelName, static_cast<uint16_t>(Traits::rTexts().iTable), "3,IN") {
    Hold h(m_lock);
    m_pEntity = std::make_unique<T_Entity>();
    m_pCurStatusInfo = pNewLayout<Traits>();
    m_pTickInfo = pNewTickLayout<Traits>();
}

template <typename Traits>
T_GlobalKernel<Traits>::~T_GlobalKernel() {
    // The entity saves the status file as it goes (cur-status mode 1).
    Hold h(m_lock);
    // Reset here and not left to the member destructors, which run only after the lock has been
    // released.
    m_pEntity.reset();
}

template <typename Traits>
bool T_GlobalKernel<Traits>::bHasCommodity(const T_NameID& t) {
    if (t.sName.empty()) return false;
    // An ID under table 0x400 is refused by the world-index kernel, while the exchange-rate kernel
    // looks at the name alone.
    return Traits::rTexts().bForeignExchange || t.iID == Traits::rTexts().iTable;
}

template <typename Traits>
N_ApKernel::T_Data* T_GlobalKernel<Traits>::pNewCurStatusData(const T_NameID& t) {
    Hold h(m_lock);
    if (!m_pEntity) return nullptr;
    C_DyCurStatusPtr p = m_pEntity->oFindCurStatus(t);
    // Null when the store has no such record. The data object keeps a plain pointer to the entity,
    // so it must not be used after the kernel is gone.
    return p ? new T_InternationalCurStatusData(p, m_pEntity.get()) : nullptr;
}

template <typename Traits>
N_ApKernel::T_TickData* T_GlobalKernel<Traits>::pNewTickData(const T_NameID& t) {
    Hold h(m_lock);
    // Made without looking the record up, so an ID without a status record gets an object too.
    return new T_GlobalTickData<Traits>(this, m_pEntity.get(), t);
}

template <typename Traits>
void T_GlobalKernel<Traits>::vRoutine() {
    try {
        // A standard exception ends this pass only: it is logged, and the next call starts again
        // from the top.
        if (m_pEntity) m_pEntity->vRoutine();
    } catch (const std::exception&) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", rName().c_str(), Traits::rTexts().pszSourceFile, __LINE__);
    }
}

template <typename Traits>
void T_GlobalKernel<Traits>::vGetAllNameIDs(std::vector<T_NameID>& v, const char*, const char*) {
    // The kind ("非指數" when none) and group ("全部") texts choose nothing here.
    Hold h(m_lock);
    if (m_pEntity) m_pEntity->vGetAllKeys(v);
}

template <typename Traits>
T_NameID T_GlobalKernel<Traits>::GetNameIDByText(const char* pszField, const char* pszText) {
    const std::string s = pszField ? pszField : "";
    if (s == "輸入碼" || s == "代碼") return tNameIDOfText(pszText);
    return {};
}

template <typename Traits>
T_NameID T_GlobalKernel<Traits>::tNameIDOfText(const char* pszText) {
    if (!m_pEntity || !pszText) return {};
    // Nothing is looked up: an unknown symbol also gets a filled name ID.
    return {Traits::rTexts().iTable, pszText};
}

template <typename Traits>
void T_GlobalKernel<Traits>::vShowAll() {
    if (m_pEntity) m_pEntity->vShowAll();
}

template <typename Traits>
void T_GlobalKernel<Traits>::vReceiveClearMessage(const char* pszText) {
    // The null test must come first, as a std::string cannot be built from a null pointer.
    if (!pszText || std::string(pszText) != "手動清盤") return;
    if (m_pEntity && m_pEntity->iCurStatusMode() != 2) m_pEntity->vClearAll();
}

// The member bodies are in this source file and the header declares these instances extern, so a
// kernel with other traits needs its own line here.
template class T_GlobalKernel<T_InternationalTraits>;
template class T_GlobalKernel<T_GlobalForeignExchangeTraits>;

namespace {

template <typename Traits>
void vRegister(E_KernelRole eRole) {
    C_KernelRegistry::T_Maker t;
    t.fnCreate = [](const std::string&, C_KernelLink&) -> std::unique_ptr<C_Kernel> {
        return std::make_unique<T_GlobalKernel<Traits>>();
    };
    t.fnStart = [](C_Kernel& r, const std::string& sMode) {
        // The registry hands over the base class. A kernel of another type, or one without an
        // entity, makes the start report false.
        auto* p = dynamic_cast<T_GlobalKernel<Traits>*>(&r);
        return p && p->pGetEntity() && p->pGetEntity()->bInitial(sMode.c_str());
    };
    t.fnClear = [](C_Kernel& r, const char* pszReason) {
        if (auto* p = dynamic_cast<T_GlobalKernel<Traits>*>(&r)) p->vReceiveClearMessage(pszReason);
    };
    rKernelRegistry().vRegister(eRole, t);
}

}  // namespace

void vRegisterInternationalKernel() { vRegister<T_InternationalTraits>(KR_INTERNATIONAL); }
void vRegisterGlobalForeignExchangeKernel() { vRegister<T_GlobalForeignExchangeTraits>(KR_GLOBAL_FX); }

}  // namespace N_ApKernel::N_Kernel
