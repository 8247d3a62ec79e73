#pragma once
// A kernel's current-status record layout: its fields in order, found by
// index or by display name. Fixed layouts are built by their constructor
// and read-only afterwards; dynamic layouts (DynamicCurStatusStructInfo.h)
// grow during name lookups, so the item list is guarded.
#include "kernel/CurStatusStructItem.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class C_DataSetTable;

namespace N_ApKernel {

struct T_Data;

class C_CurStatusStructInfo {
public:
    C_CurStatusStructInfo() = default;
    C_CurStatusStructInfo(const C_CurStatusStructInfo&) = delete;
    C_CurStatusStructInfo& operator=(const C_CurStatusStructInfo&) = delete;

    // One trace line "(name) (type)" per item.
    virtual void vDump();
    virtual T_CurStatusStructItem* pGetItemByName(const std::string& sName);
    // Null when the index is not below the item count.
    virtual T_CurStatusStructItem* pGetItem(int iIndex);
    // pGetItem of n indexes, the item list held once (a layout that
    // overrides pGetItem overrides this too).
    virtual void vGetItems(const int* aiIndex, size_t n, T_CurStatusStructItem** apOut);
    // -1 when no item has the name; of two items with one name, the later.
    virtual int iGetIndexByName(const std::string& sName);
    virtual void vReserved(int) {}
    // Dynamic kernels write their refill request: "補CurrentStatus封包結構"
    // and "封包長度".
    virtual void vMakeRefillRequest(const char* pszCode, C_DataSetTable& tTable) {
        (void)pszCode;
        (void)tTable;
    }
    virtual ~C_CurStatusStructInfo();

    // Rebuilds a handle's snapshot table: the columns the items add, one
    // row, each field's value now. Change tests made right after report
    // only later changes. The columns are a copy of a layout table the
    // items fill once, again only when the item count has changed.
    void vFillSnapshot(C_DataSetTable* pTable, T_Data* pData);
    void vBuildTable(C_DataSetTable* pTable, T_Data* pData) { vFillSnapshot(pTable, pData); }

    int iGetItemCount() const;

protected:
    // Appends the item in field order, owned by the layout; the name then
    // finds this item. Returns its index.
    int iAddItem(std::unique_ptr<T_CurStatusStructItem> pItem);
    T_CurStatusStructItem* pItemAt(int iIndex) const;
    int iIndexOfName(const std::string& sName) const;
    // The columns of n items, no rows; built again when n differs from
    // the last build's.
    std::shared_ptr<const C_DataSetTable> pSnapshotLayout(int n);

    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<T_CurStatusStructItem>> m_vItems;
    std::map<std::string, int> m_mNameIndex;

private:
    // Snapshots are filled on every thread that binds a handle; a layout
    // once published is never changed, only replaced.
    std::mutex m_layoutLock;
    std::shared_ptr<const C_DataSetTable> m_pLayout;
    int m_iLayoutItems = -1;
};

}  // namespace N_ApKernel
