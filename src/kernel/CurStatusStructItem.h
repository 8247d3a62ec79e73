#pragma once
// One field of a current-status record layout: its display name, its type
// word and the getters that read it from a kernel's data object. Integer
// fields also keep a handle's snapshot row up to date (bUpdateColumn).
#include <atomic>
#include <cstdint>
#include <string>

class C_DataSetTable;

namespace N_ApKernel {

class C_CurStatusStructInfo;
struct T_Data;

extern const char* const kszTypeInt32;    // "Int32"
extern const char* const kszTypeInt64;    // "Int64"
extern const char* const kszTypeDouble;   // "Double"
extern const char* const kszTypeString;   // "String"
extern const char* const kszTypeTable;    // "Table"
extern const char* const kszTypeDynamic;  // "Dynamic"

struct T_CurStatusStructItem {
    T_CurStatusStructItem(std::string sName, std::string sType)
        : m_sName(std::move(sName)), m_sType(std::move(sType)) {}
    virtual ~T_CurStatusStructItem() = default;
    T_CurStatusStructItem(const T_CurStatusStructItem&) = delete;
    T_CurStatusStructItem& operator=(const T_CurStatusStructItem&) = delete;

    virtual int32_t iGetInt32(T_Data* pData) { (void)pData; return 0; }
    virtual int64_t llGetInt64(T_Data* pData) { (void)pData; return 0; }
    virtual double dGetDouble(T_Data* pData) { (void)pData; return 0.0; }
    virtual std::string sGetString(T_Data* pData, const std::string& sDefault) {
        (void)pData;
        return sDefault;
    }
    // A "Table" field clears the table and fills it.
    virtual void vGetTable(T_Data* pData, C_DataSetTable& tTable) {
        (void)pData;
        (void)tTable;
    }
    virtual void vPrepareColumn(C_DataSetTable* pTable) { (void)pTable; }
    // True when the value differs from the snapshot, which then holds it.
    virtual bool bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) {
        (void)pData;
        (void)pTable;
        return false;
    }
    // The snapshot table's names of the two: the item adds its column, and
    // its change test against the column's cell.
    void vPrepareTable(C_DataSetTable* pTable) { vPrepareColumn(pTable); }
    bool bUpdateTable(T_Data* pData, C_DataSetTable* pTable) { return bUpdateColumn(pData, pTable); }
    // 1 marks a value that screens show with a leading "#".
    virtual int32_t iGetMark(T_Data* pData) { (void)pData; return 0; }

    // Stores the value in this field's cell of the table's first row; true
    // when it differs from what the cell held.
    bool bWriteToDataSet(int32_t iValue, C_DataSetTable* pTable);
    // The same for a DOUBLE column.
    bool bWriteDoubleToDataSet(double dValue, C_DataSetTable* pTable);

    const std::string& sGetName() const { return m_sName; }
    const std::string& sGetType() const { return m_sType; }
    int32_t iGetColumn() const { return m_iColumn.load(std::memory_order_relaxed); }
    // Only ever moves from -1 to the one position every snapshot table of
    // the layout gives the name, so binders on several threads agree.
    void vSetColumn(int32_t iColumn) { m_iColumn.store(iColumn, std::memory_order_relaxed); }
    C_CurStatusStructInfo* pGetOwner() const { return m_pOwner; }
    void vSetOwner(C_CurStatusStructInfo* pOwner) { m_pOwner = pOwner; }

protected:
    std::string m_sName;
    std::string m_sType;
    std::atomic<int32_t> m_iColumn{-1};
    C_CurStatusStructInfo* m_pOwner = nullptr;
};

// An integer field: an INT32 snapshot column named by the display name.
struct T_StructItemPrepareTableInt32 : T_CurStatusStructItem {
    explicit T_StructItemPrepareTableInt32(std::string sName, std::string sType = kszTypeInt32)
        : T_CurStatusStructItem(std::move(sName), std::move(sType)) {}
    void vPrepareColumn(C_DataSetTable* pTable) override;
    bool bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) override;
};

}  // namespace N_ApKernel
