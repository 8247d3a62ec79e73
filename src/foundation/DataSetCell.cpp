/*
 * Gives typed access to one value of a table. A cell holds just the table pointer and two indexes,
 * and looks the body up again on each access, so the table must outlive it. Accessors take the
 * body's lock, check type and position, then copy the value; a mismatch makes a setter do nothing
 * and a getter answer an empty value. The lock is recursive because the body's own methods take it
 * again.
 */
#include "foundation/DataSetCell.h"

#include <cstring>
#include <mutex>

#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"

namespace {

using T_Lock = std::lock_guard<std::recursive_mutex>;

// Lets rColumn return a reference even when there is no body.
const T_DataSetColumn kEmptyColumn{};
const uint8_t kEmptyText[1] = {0};

}  // namespace

C_DataSetCell::C_DataSetCell(C_DataSetTable* pTable, int iColumn, int iRow)
    : m_pTable(pTable), m_iColumn(iColumn), m_iRow(iRow) {}

C_DataSetTableBody* C_DataSetCell::pBody() const {
    return (m_pTable && m_iColumn >= 0) ? m_pTable->pBody() : nullptr;
}

// pColumn answers an empty descriptor for an index out of range, so the dereference needs no test.
// The reference points into the column list and may dangle once a column is added.
const T_DataSetColumn& C_DataSetCell::rColumn() const {
    C_DataSetTableBody* p = pBody();
    return p ? *p->pColumn(m_iColumn) : kEmptyColumn;
}

void C_DataSetCell::vSetFixed(int iTypeA, int iTypeB, const void* pValue, int iWidth) {
    C_DataSetTableBody* p = pBody();
    // Row -1 means the default row to pFixedValue; without this test a cursor at its end would
    // overwrite the defaults of later rows.
    if (!p || m_iRow < 0) return;
    T_Lock l(p->rLock());
    const int iType = p->iColumnTypeAt(m_iColumn);
    if (iType != iTypeA && iType != iTypeB) return;
    // Columns are packed without padding, so a value may lie at an unaligned address; memcpy copes
    // with that where a typed pointer would not.
    if (uint8_t* pDst = p->pFixedValue(m_iColumn, m_iRow)) std::memcpy(pDst, pValue, iWidth);
}

bool C_DataSetCell::bGetFixed(int iTypeA, int iTypeB, void* pValue, int iWidth) const {
    C_DataSetTableBody* p = pBody();
    if (!p || m_iRow < 0) return false;
    T_Lock l(p->rLock());
    const int iType = p->iColumnTypeAt(m_iColumn);
    if (iType != iTypeA && iType != iTypeB) return false;
    const uint8_t* pSrc = p->pFixedValue(m_iColumn, m_iRow);
    if (!pSrc) return false;
    std::memcpy(pValue, pSrc, iWidth);
    return true;
}

void C_DataSetCell::vSetInt8(int iValue) {
    // Keeps the low 8 bits: 300 is stored as 44, -1 as 0xFF.
    const uint8_t v = static_cast<uint8_t>(iValue);
    vSetFixed(DSTYPE_INT8, DSTYPE_UINT8, &v, 1);
}

void C_DataSetCell::vSetInt16(int iValue) {
    const uint16_t v = static_cast<uint16_t>(iValue);
    vSetFixed(DSTYPE_INT16, DSTYPE_UINT16, &v, 2);
}

void C_DataSetCell::vSetInt32(int32_t iValue) { vSetFixed(DSTYPE_INT32, DSTYPE_UINT32, &iValue, 4); }

void C_DataSetCell::vSetDouble(double dValue) { vSetFixed(DSTYPE_DOUBLE, DSTYPE_DOUBLE, &dValue, 8); }

void C_DataSetCell::vSetString(const std::string& sText) {
    C_DataSetTableBody* p = pBody();
    if (!p) return;
    T_Lock l(p->rLock());
    // No row test is needed before this, as pText refuses row -1 itself.
    if (std::string* pText = p->pText(m_iColumn, m_iRow)) *pText = sText;
}

void C_DataSetCell::vSetBinary(const void* pBytes, int iLength) {
    C_DataSetTableBody* p = pBody();
    if (!p || iLength < 0) return;
    T_Lock l(p->rLock());
    std::vector<uint8_t>* pValue = p->pBinary(m_iColumn, m_iRow);
    if (!pValue) return;
    if (iLength == 0)
        pValue->clear();
    else if (!pBytes)
        pValue->resize(static_cast<size_t>(iLength), 0);
    else
        pValue->assign(static_cast<const uint8_t*>(pBytes), static_cast<const uint8_t*>(pBytes) + iLength);
}

// A UINT8 column answers through the signed type too: a stored 200 comes back as -56, and a cast
// to uint8_t restores it.
int8_t C_DataSetCell::iGetInt8() const {
    int8_t v = 0;
    return bGetFixed(DSTYPE_INT8, DSTYPE_UINT8, &v, 1) ? v : 0;
}

int16_t C_DataSetCell::iGetInt16() const {
    int16_t v = 0;
    return bGetFixed(DSTYPE_INT16, DSTYPE_UINT16, &v, 2) ? v : 0;
}

int32_t C_DataSetCell::lGetInt32() const {
    int32_t v = 0;
    return bGetFixed(DSTYPE_INT32, DSTYPE_UINT32, &v, 4) ? v : 0;
}

double C_DataSetCell::dGetDouble() const {
    double v = 0.0;
    return bGetFixed(DSTYPE_DOUBLE, DSTYPE_DOUBLE, &v, 8) ? v : 0.0;
}

std::string C_DataSetCell::sGetString() const {
    C_DataSetTableBody* p = pBody();
    if (!p) return "";
    T_Lock l(p->rLock());
    const std::string* pText = p->pText(m_iColumn, m_iRow);
    return pText ? *pText : std::string();
}

const uint8_t* C_DataSetCell::pGetBinary(int& iLength) const {
    iLength = 0;
    C_DataSetTableBody* p = pBody();
    if (!p) return kEmptyText;
    T_Lock l(p->rLock());
    const std::vector<uint8_t>* pValue = p->pBinary(m_iColumn, m_iRow);
    if (!pValue) return kEmptyText;
    if (pValue->empty()) return nullptr;
    iLength = static_cast<int>(pValue->size());
    return pValue->data();
}

// Non-null does not mean there are bytes: a cell that is not BINARY gives the static empty text.
const uint8_t* C_DataSetCell::pGetBinaryData() const {
    int iLength = 0;
    return pGetBinary(iLength);
}

int C_DataSetCell::iGetBinarySize() const {
    int iLength = 0;
    pGetBinary(iLength);
    return iLength;
}

void vCellToBytes(const C_DataSetCell& tCell, std::vector<uint8_t>& v) {
    int iLength = 0;
    const uint8_t* p = tCell.pGetBinary(iLength);
    // Both tests count: an empty value gives null, a cell of another type gives a pointer with
    // length 0.
    if (p && iLength > 0)
        v.assign(p, p + iLength);
    else
        v.clear();
}

bool bAssignBytes(std::vector<uint8_t>& v, const void* pBytes, int iLength) {
    if (!pBytes || iLength <= 0) return false;
    // pBytes must not point into v, since assign may overwrite or free its source.
    v.assign(static_cast<const uint8_t*>(pBytes), static_cast<const uint8_t*>(pBytes) + iLength);
    return true;
}
