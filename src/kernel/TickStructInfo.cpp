/*
 * Keeps the fields of a tick record as an owned list, found by exact name or by index, where an
 * index is the place at which iAddItem appended the field.
 */
#include "kernel/TickStructInfo.h"

#include "foundation/BugOut.h"

namespace N_ApKernel {

C_TickStructInfo::~C_TickStructInfo() = default;

void C_TickStructInfo::vDump() {
    for (const auto& p : m_vItems) iBugOut(0, "(%s) (%s)", p->sGetName().c_str(), p->sGetType().c_str());
}

int C_TickStructInfo::iGetIndexByName(const std::string& sName) const {
    for (size_t i = 0; i < m_vItems.size(); ++i)
        if (m_vItems[i]->sGetName() == sName) return static_cast<int>(i);
    return -1;
}

T_TickStructItem* C_TickStructInfo::pGetItem(int iIndex) const {
    if (iIndex < 0 || iIndex >= iGetItemCount()) return nullptr;
    return m_vItems[static_cast<size_t>(iIndex)].get();
}

int C_TickStructInfo::iAddItem(std::unique_ptr<T_TickStructItem> pItem) {
    if (!pItem) return -1;
    // The back pointer is raw; it holds because this layout owns the item and cannot be copied.
    pItem->vSetOwner(this);
    m_vItems.push_back(std::move(pItem));
    return iGetItemCount() - 1;
}

}  // namespace N_ApKernel
