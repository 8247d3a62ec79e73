#pragma once
// The key table centre: named dynamic tables, found by name (created on
// first use), by table, or by the name pointer, and saved, loaded and
// deleted by name. Names compare exactly and case-sensitively. No locks: the
// shell or kernel that owns the centre guards it.
#include <cstdint>
#include <functional>
#include <string_view>

class W_DynamicTable;

// A key-table record. It lives in memory only, so the two owned pointers
// keep their native width.
struct W_KeyTableRecord {
    W_DynamicTable* pTable;
    char* pszName;
};

class W_MultiDyTableBase {
public:
    static constexpr int32_t kByName = 0;
    static constexpr int32_t kByTable = 1;
    static constexpr int32_t kByNamePointer = 2;

    W_MultiDyTableBase() = default;
    virtual ~W_MultiDyTableBase();
    W_MultiDyTableBase(const W_MultiDyTableBase&) = delete;
    W_MultiDyTableBase& operator=(const W_MultiDyTableBase&) = delete;

    bool bCreateKeyTable();
    W_DynamicTable* pKeyTable() const { return m_pKeyTable; }

    // The key record of a table, or null when the table is not here.
    const W_KeyTableRecord* pRecordOf(const W_DynamicTable* pTable) const;
    W_DynamicTable* pFindTable(const char* pszName) const;
    const char* pszNameOf(const W_DynamicTable* pTable) const;
    int32_t iTableCount() const;
    // Visits the tables in name order.
    void vForEachTable(const std::function<void(const char* pszName, W_DynamicTable* pTable)>& f) const;

protected:
    W_DynamicTable* m_pKeyTable = nullptr;
    class W_DataTable* m_pByName = nullptr;
    class W_DataTable* m_pByTable = nullptr;
    class W_DataTable* m_pByNamePointer = nullptr;
};

class W_MultiDynamicTable : public W_MultiDyTableBase {
public:
    W_MultiDynamicTable() = default;
    ~W_MultiDynamicTable() override = default;

    static constexpr int32_t kLoadMinRecord = 40;

    // Without a path the file is named after the table; the name then must
    // stay inside the data root.
    bool bLoadTable(W_DynamicTable* pTable, const char* pszPath = nullptr);
    bool bSaveTable(const W_DynamicTable* pTable, const char* pszPath = nullptr);
    // Deletes the table with its records and clears the holder.
    bool bDeleteTable(W_DynamicTable*& pTable);
};

class L_VexaUniKey_TableCenter : public W_MultiDynamicTable {
public:
    L_VexaUniKey_TableCenter();
    ~L_VexaUniKey_TableCenter() override = default;

    // The table of that name, created empty on first use; null when the
    // name is null or memory runs out.
    W_DynamicTable* pFindOrAddTable(const char* pszName);
};
