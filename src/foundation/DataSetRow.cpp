/*
 * Walks a table by row index and hands out cells for the current row. The cursor asks the body for
 * the row count at each check, so it notices rows that were added or cleared meanwhile.
 */
#include "foundation/DataSetRow.h"

#include <mutex>

#include "foundation/DataSetCell.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"

C_DataSetRow::C_DataSetRow(C_DataSetTable* pTable) : m_pTable(pTable) { vSeek(0); }

int C_DataSetRow::iRowCount() const {
    return (m_pTable && m_pTable->pBody()) ? m_pTable->pBody()->iRowCount() : 0;
}

bool C_DataSetRow::bIsValid() {
    if (m_iRow >= 0 && m_iRow < iRowCount()) return true;
    m_bEnd = true;
    return false;
}

// Tests the range as well as the flag, so it answers false for a row that has vanished before
// bIsValid has set the flag.
bool C_DataSetRow::bIsValidAt() const { return !m_bEnd && m_iRow >= 0 && m_iRow < iRowCount(); }

// With three rows the index goes 0, 1, 2, -1; from -1 it stays at the end.
C_DataSetRow& C_DataSetRow::operator++() {
    if (m_iRow >= 0 && m_iRow + 1 < iRowCount()) {
        ++m_iRow;
    } else {
        m_iRow = -1;
        m_bEnd = true;
    }
    return *this;
}

// Unlike the usual postfix form, this returns the advanced cursor, not the old position.
C_DataSetRow& C_DataSetRow::operator++(int) { return ++*this; }

void C_DataSetRow::vSeek(int iIndex) {
    if (iIndex >= 0 && iIndex < iRowCount()) {
        m_iRow = iIndex;
        m_bEnd = false;
    } else {
        m_iRow = -1;
        m_bEnd = true;
    }
}

int C_DataSetRow::iAppendRow() {
    C_DataSetTableBody* p = m_pTable ? m_pTable->pBody() : nullptr;
    if (!p) return -1;
    m_iRow = p->iAppendRow();
    m_bEnd = false;
    return m_iRow;
}

C_DataSetCell C_DataSetRow::tGetCell(const std::string& sColumn) const {
    C_DataSetTableBody* p = m_pTable ? m_pTable->pBody() : nullptr;
    // An unknown column becomes -1, which makes the cell ignore writes and read as empty.
    return C_DataSetCell(m_pTable, p ? p->iFindColumn(sColumn) : -1, m_iRow);
}

C_DataSetCell C_DataSetRow::tGetCellAt(int iColumn) const {
    C_DataSetTableBody* p = m_pTable ? m_pTable->pBody() : nullptr;
    return C_DataSetCell(m_pTable, (p && p->bColumnAlive(iColumn)) ? iColumn : -1, m_iRow);
}
