#include "foundation/DataSetTableRef.h"

#include <cstring>
#include <mutex>

#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"

C_DataSetTableBody* C_DataSetTableRef::pBody() const { return m_pTable ? m_pTable->pBody() : nullptr; }

bool C_DataSetTableRef::bAddFixed(const std::string& sName, int iType, const void* pValue, int iWidth) {
    C_DataSetTableBody* p = pBody();
    if (!p) return false;
    std::lock_guard<std::recursive_mutex> l(p->rLock());
    if (!p->bAddColumn(sName, iType)) return false;
    const int iColumn = p->iColumnCount() - 1;
    for (int r = -1; r < p->iRowCount(); ++r) std::memcpy(p->pFixedValue(iColumn, r), pValue, iWidth);
    return true;
}

bool C_DataSetTableRef::bAddInt8Column(const std::string& sName) {
    const int8_t v = 0;
    return bAddFixed(sName, DSTYPE_INT8, &v, 1);
}

bool C_DataSetTableRef::bAddInt16Column(const std::string& sName) {
    const int16_t v = 0;
    return bAddFixed(sName, DSTYPE_INT16, &v, 2);
}

bool C_DataSetTableRef::bAddUInt16Column(const std::string& sName) {
    const uint16_t v = 0;
    return bAddFixed(sName, DSTYPE_UINT16, &v, 2);
}

bool C_DataSetTableRef::bAddInt32Column(const std::string& sName) {
    const int32_t v = 0;
    return bAddFixed(sName, DSTYPE_INT32, &v, 4);
}

bool C_DataSetTableRef::bAddUInt32Column(const std::string& sName) {
    const uint32_t v = 0;
    return bAddFixed(sName, DSTYPE_UINT32, &v, 4);
}

bool C_DataSetTableRef::bAddDoubleColumn(const std::string& sName, double dValue) {
    return bAddFixed(sName, DSTYPE_DOUBLE, &dValue, 8);
}

bool C_DataSetTableRef::bAddStringColumn(const std::string& sName, const std::string& sText) {
    C_DataSetTableBody* p = pBody();
    if (!p) return false;
    std::lock_guard<std::recursive_mutex> l(p->rLock());
    if (!p->bAddColumn(sName, DSTYPE_STRING)) return false;
    const int iColumn = p->iColumnCount() - 1;
    for (int r = 0; r < p->iRowCount(); ++r) *p->pText(iColumn, r) = sText;
    *p->pDefaultText(iColumn) = sText;
    return true;
}

bool C_DataSetTableRef::bAddBinaryColumn(const std::string& sName) {
    C_DataSetTableBody* p = pBody();
    if (!p) return false;
    return p->bAddColumn(sName, DSTYPE_BINARY);
}

int C_DataSetTableRef::iColumnCount() const {
    C_DataSetTableBody* p = pBody();
    return p ? p->iColumnCount() : 0;
}

int C_DataSetTableRef::iRowCount() const {
    C_DataSetTableBody* p = pBody();
    return p ? p->iRowCount() : 0;
}

int C_DataSetTableRef::iColumnType(const std::string& sName) const {
    C_DataSetTableBody* p = pBody();
    return p ? p->iColumnTypeAt(p->iFindColumn(sName)) : DSTYPE_NONE;
}

std::string C_DataSetTableRef::sColumnName(int iIndex, const std::string& sDefault) const {
    C_DataSetTableBody* p = pBody();
    return p ? p->sColumnNameAt(iIndex, sDefault) : sDefault;
}
