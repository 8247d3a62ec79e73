#pragma once
// A row cursor over a table. Made from a null table it is at its end at once,
// so callers chain lookups without testing the table.
#include <string>

#include "foundation/DataSetCell.h"

class C_DataSetTable;

class C_DataSetRow {
public:
    explicit C_DataSetRow(C_DataSetTable* pTable);
    virtual ~C_DataSetRow() = default;

    // True while the cursor stands on an existing row; sets the end flag
    // when it does not.
    bool bIsValid();
    // The same test for callers that hold the cursor const: it answers from
    // the end flag alone (true while not at the end).
    bool bIsValidAt() const;

    C_DataSetRow& operator++();
    C_DataSetRow& operator++(int);
    void vSeek(int iIndex);
    // Appends a copy of the default row and stands on it; -1 without a table.
    int iAppendRow();
    void vAppendRow() { iAppendRow(); }

    C_DataSetCell tGetCell(const std::string& sColumn) const;
    C_DataSetCell tGetCellAt(int iColumn) const;

    int iIndex() const { return m_iRow; }
    bool bAtEnd() const { return m_bEnd; }

private:
    int iRowCount() const;

    C_DataSetTable* m_pTable;
    int m_iRow = -1;
    bool m_bEnd = true;
};
