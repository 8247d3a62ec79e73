#include "kernel/CurStatusStructItem.h"

#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"

#include <cstring>
#include <mutex>

namespace N_ApKernel {

const char* const kszTypeInt32 = "Int32";
const char* const kszTypeInt64 = "Int64";
const char* const kszTypeDouble = "Double";
const char* const kszTypeString = "String";
const char* const kszTypeTable = "Table";
const char* const kszTypeDynamic = "Dynamic";

namespace {

// The cell of this field in the table's first row, or null. The shared
// position holds for tables built by the layout; a table ordered otherwise
// is looked up by name so that no other field's cell is overwritten.
uint8_t* pSnapshotCell(C_DataSetTableBody& rBody, int iColumn, const std::string& sName, int iType, int iType2) {
    return rBody.pFirstRowCell(iColumn, sName, iType, iType2);
}

template <typename T>
bool bStoreIfChanged(uint8_t* pCell, T tValue) {
    if (!pCell) return false;
    T tOld;
    std::memcpy(&tOld, pCell, sizeof tOld);
    if (tOld == tValue) return false;
    std::memcpy(pCell, &tValue, sizeof tValue);
    return true;
}

}  // namespace

bool T_CurStatusStructItem::bWriteToDataSet(int32_t iValue, C_DataSetTable* pTable) {
    if (!pTable || !pTable->bHasBody() || !pTable->pBody()) return false;
    C_DataSetTableBody& rBody = *pTable->pBody();
    std::lock_guard<std::recursive_mutex> hold(rBody.rLock());
    return bStoreIfChanged(pSnapshotCell(rBody, iGetColumn(), m_sName, DSTYPE_INT32, DSTYPE_UINT32), iValue);
}

bool T_CurStatusStructItem::bWriteDoubleToDataSet(double dValue, C_DataSetTable* pTable) {
    if (!pTable || !pTable->bHasBody() || !pTable->pBody()) return false;
    C_DataSetTableBody& rBody = *pTable->pBody();
    std::lock_guard<std::recursive_mutex> hold(rBody.rLock());
    return bStoreIfChanged(pSnapshotCell(rBody, iGetColumn(), m_sName, DSTYPE_DOUBLE, DSTYPE_DOUBLE), dValue);
}

void T_StructItemPrepareTableInt32::vPrepareColumn(C_DataSetTable* pTable) {
    C_DataSetTableRef(pTable).bAddInt32Column(m_sName);
}

bool T_StructItemPrepareTableInt32::bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) {
    return bWriteToDataSet(iGetInt32(pData), pTable);
}

}  // namespace N_ApKernel
