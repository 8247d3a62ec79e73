/*
 * Keeps an ordered list of record fields with a name-to-index map, and turns it into snapshot
 * tables of one row. Lookups by name go through the index and then the list, each step taking the
 * list lock by itself. To fill a snapshot, the item count is read once, a cached column layout for
 * that count is copied into the table, and the items then store their values. The list and the
 * cached layout have separate locks, and this code never holds both at once.
 */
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

// One lock covers the whole batch, so the answers all come from the same state of the list. A bad
// index gives null in its own slot and leaves the others unaffected.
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
    // The index is taken and the name mapped before the push, because the move leaves pItem empty.
    // With three items present the new one gets index 3.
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

std::shared_ptr<const C_DataSetTable> C_CurStatusStructInfo::pSnapshotLayout(int n) {
    {
        std::lock_guard<std::mutex> hold(m_layoutLock);
        if (m_pLayout && m_iLayoutItems == n) return m_pLayout;
    }
    // The build runs without m_layoutLock, so two threads may build at the same time; each returns
    // its own table, whichever one is kept.
    auto pLayout = std::make_shared<C_DataSetTable>();
    C_DataSetTableBody* pBody = pLayout->pBody();
    for (int i = 0; i < n; ++i) {
        T_CurStatusStructItem* pItem = pItemAt(i);
        if (!pItem) continue;
        pItem->vPrepareColumn(pLayout.get());
        // A position is stored only once. Later builds for more items leave it alone, since
        // readers use it without a lock.
        if (pItem->iGetColumn() == -1) {
            const int iColumn = pBody->iFindColumn(pItem->sGetName());
            if (iColumn >= 0 && iColumn < pBody->iColumnCount()) pItem->vSetColumn(iColumn);
        }
    }
    std::lock_guard<std::mutex> hold(m_layoutLock);
    // Items are only ever added: of two builds racing, the larger stays.
    if (!m_pLayout || n >= m_iLayoutItems) {
        m_pLayout = pLayout;
        m_iLayoutItems = n;
    }
    return pLayout;
}

void C_CurStatusStructInfo::vFillSnapshot(C_DataSetTable* pTable, T_Data* pData) {
    C_DataSetTableBody* pBody = pTable && pTable->bHasBody() ? pTable->pBody() : nullptr;
    // Items added meanwhile (a dynamic layout growing on another thread)
    // wait for the next build.
    const int n = iGetItemCount();
    if (pBody) {
        const std::shared_ptr<const C_DataSetTable> pLayout = pSnapshotLayout(n);
        pBody->vCopyFrom(*pLayout->pBody());
        // The row must exist before the loop below, as items write into the table's first row.
        pTable->tBegin().vAppendRow();
    }
    // The values are read under the record's lock: its kernel writes them
    // from its own thread.
    C_RecordHold hold(pData);
    for (int i = 0; i < n; ++i) {
        T_CurStatusStructItem* pItem = pItemAt(i);
        if (pItem) pItem->bUpdateColumn(pData, pTable);
    }
}

}  // namespace N_ApKernel
