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

bool T_CurStatusStructItem::bWriteToDataSet(int32_t iValue, C_DataSetTable* pTable) {
    if (!pTable || !pTable->bHasBody() || !pTable->pBody()) return false;
    C_DataSetTableBody& rBody = *pTable->pBody();
    std::lock_guard<std::recursive_mutex> hold(rBody.rLock());
    const int iRow = rBody.iFirstRow();
    if (!rBody.bIsRowValid(iRow)) return false;
    int iColumn = iGetColumn();
    if (iColumn < 0) return false;
    // The shared position holds for tables built by the layout; a table
    // ordered otherwise is looked up by name so that no other field's cell
    // is overwritten.
    if (rBody.sColumnNameAt(iColumn, "") != m_sName) iColumn = rBody.iFindColumn(m_sName);
    if (iColumn < 0) return false;
    const int iType = rBody.iColumnTypeAt(iColumn);
    if (iType != DSTYPE_INT32 && iType != DSTYPE_UINT32) return false;
    uint8_t* pCell = rBody.pFixedValue(iColumn, iRow);
    if (!pCell) return false;
    int32_t iOld;
    std::memcpy(&iOld, pCell, sizeof iOld);
    if (iOld == iValue) return false;
    std::memcpy(pCell, &iValue, sizeof iValue);
    return true;
}

void T_StructItemPrepareTableInt32::vPrepareColumn(C_DataSetTable* pTable) {
    C_DataSetTableRef(pTable).bAddInt32Column(m_sName);
}

bool T_StructItemPrepareTableInt32::bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) {
    return bWriteToDataSet(iGetInt32(pData), pTable);
}

}  // namespace N_ApKernel
