/*
 * Turns a field name into a registry number and, on the first request, builds the item that later
 * lookups find by that number. Creation runs under m_growLock, while m_lock is held just for map
 * access, so readers never wait for an item being built. Ownership goes to iAddItem; the map keeps
 * plain pointers.
 */
#include "kernel/DynamicCurStatusStructInfo.h"

#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"

namespace N_ApKernel {

void T_DynamicItem::vPrepareColumn(C_DataSetTable* pTable) {
    C_DataSetTableRef(pTable).bAddInt32Column(m_sName);
    // A column of -1 means not yet placed; an item that already has a position keeps it.
    if (pTable && pTable->bHasBody() && pTable->pBody() && iGetColumn() == -1) {
        const int iColumn = pTable->pBody()->iFindColumn(m_sName);
        if (iColumn >= 0) vSetColumn(iColumn);
    }
}

bool T_DynamicItem::bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) {
    return bWriteToDataSet(iGetInt32(pData), pTable);
}

std::unique_ptr<T_DynamicItem> C_DynamicCurStatusStructInfo::pNewDynamicItem(const std::string& sName,
                                                                             int iFieldNo) {
    return std::make_unique<T_DynamicItem>(sName, iFieldNo);
}

int C_DynamicCurStatusStructInfo::iGetIndexByName(const std::string& sAsked) {
    const std::string sName = sRegistryName(sAsked);
    const int iFieldNo = iGetDynamicFieldNumber(sName);
    if (iFieldNo <= 0) return -1;
    std::lock_guard<std::mutex> grow(m_growLock);
    {
        // Checked inside m_growLock, so two callers asking for one new field cannot both create
        // it. The scope drops m_lock before pNewDynamicItem and iAddItem run.
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_mByFieldNo.count(iFieldNo)) return iFieldNo;
    }
    std::unique_ptr<T_DynamicItem> pItem = pNewDynamicItem(sName, iFieldNo);
    if (!pItem) return -1;
    // Taken before the move, which leaves pItem null.
    T_CurStatusStructItem* pRaw = pItem.get();
    iAddItem(std::move(pItem));
    std::lock_guard<std::mutex> hold(m_lock);
    m_mByFieldNo[iFieldNo] = pRaw;
    return iFieldNo;
}

T_CurStatusStructItem* C_DynamicCurStatusStructInfo::pGetItem(int iFieldNo) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_mByFieldNo.find(iFieldNo);
    return it == m_mByFieldNo.end() ? nullptr : it->second;
}

void C_DynamicCurStatusStructInfo::vGetItems(const int* aiFieldNo, size_t n, T_CurStatusStructItem** apOut) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (size_t i = 0; i < n; ++i) {
        auto it = m_mByFieldNo.find(aiFieldNo[i]);
        apOut[i] = it == m_mByFieldNo.end() ? nullptr : it->second;
    }
}

}  // namespace N_ApKernel
