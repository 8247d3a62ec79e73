#include "kernel/CurStatusStructInfo.h"

#include "foundation/BugOut.h"
#include "kernel/Data.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"

namespace N_ApKernel {

C_CurStatusStructInfo::~C_CurStatusStructInfo() = default;

void C_CurStatusStructInfo::vDump() {
    const int n = iGetItemCount();
    for (int i = 0; i < n; ++i) {
        T_CurStatusStructItem* p = pItemAt(i);
        if (p) iBugOut(0, "(%s) (%s)", p->sGetName().c_str(), p->sGetType().c_str());
    }
}

T_CurStatusStructItem* C_CurStatusStructInfo::pGetItemByName(const std::string& sName) {
    return pGetItem(iGetIndexByName(sName));
}

T_CurStatusStructItem* C_CurStatusStructInfo::pGetItem(int iIndex) { return pItemAt(iIndex); }

void C_CurStatusStructInfo::vGetItems(const int* aiIndex, size_t n, T_CurStatusStructItem** apOut) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (size_t i = 0; i < n; ++i) {
        const int iIndex = aiIndex[i];
        apOut[i] = iIndex >= 0 && iIndex < static_cast<int>(m_vItems.size()) ? m_vItems[static_cast<size_t>(iIndex)].get()
                                                                             : nullptr;
    }
}

int C_CurStatusStructInfo::iGetIndexByName(const std::string& sName) { return iIndexOfName(sName); }

int C_CurStatusStructInfo::iGetItemCount() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<int>(m_vItems.size());
}

int C_CurStatusStructInfo::iAddItem(std::unique_ptr<T_CurStatusStructItem> pItem) {
    if (!pItem) return -1;
    pItem->vSetOwner(this);
    std::lock_guard<std::mutex> hold(m_lock);
    const int iIndex = static_cast<int>(m_vItems.size());
    m_mNameIndex[pItem->sGetName()] = iIndex;
    m_vItems.push_back(std::move(pItem));
    return iIndex;
}

T_CurStatusStructItem* C_CurStatusStructInfo::pItemAt(int iIndex) const {
    std::lock_guard<std::mutex> hold(m_lock);
    if (iIndex < 0 || iIndex >= static_cast<int>(m_vItems.size())) return nullptr;
    return m_vItems[static_cast<size_t>(iIndex)].get();
}

int C_CurStatusStructInfo::iIndexOfName(const std::string& sName) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_mNameIndex.find(sName);
    return it == m_mNameIndex.end() ? -1 : it->second;
}

void C_CurStatusStructInfo::vFillSnapshot(C_DataSetTable* pTable, T_Data* pData) {
    C_DataSetTableBody* pBody = pTable && pTable->bHasBody() ? pTable->pBody() : nullptr;
    if (pBody) pBody->vClear();
    // Items added meanwhile (a dynamic layout growing on another thread)
    // wait for the next build.
    const int n = iGetItemCount();
    for (int i = 0; i < n; ++i) {
        T_CurStatusStructItem* pItem = pItemAt(i);
        if (!pItem) continue;
        pItem->vPrepareColumn(pTable);
        if (pItem->iGetColumn() == -1 && pBody) {
            const int iColumn = pBody->iFindColumn(pItem->sGetName());
            if (iColumn >= 0 && iColumn < pBody->iColumnCount()) pItem->vSetColumn(iColumn);
        }
    }
    if (pBody) pTable->tBegin().vAppendRow();
    // The values are read under the record's lock: its kernel writes them
    // from its own thread.
    C_RecordHold hold(pData);
    for (int i = 0; i < n; ++i) {
        T_CurStatusStructItem* pItem = pItemAt(i);
        if (pItem) pItem->bUpdateColumn(pData, pTable);
    }
}

}  // namespace N_ApKernel
