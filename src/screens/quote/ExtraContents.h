#pragma once
// The reader of RCMDSTK.TJG, the recommended-stock and institutional data
// set the quote server delivers: the menu of page groups, their page tables
// of stock codes and the six institutional tables. One table at a time is
// selected; its live rows are walked with fields read by column name.
#include "foundation/DataSet.h"

#include <string>

class C_DataSetTable;

class C_Extra_Contents {
public:
    static constexpr const char* kFile = "RCMDSTK.TJG";

    C_Extra_Contents() = default;

    // The working folder's file (ZIP-packed); false (traced) when it is
    // missing or unreadable, and the content loaded before stays.
    bool bLoad(const std::string& sFile = kFile);
    // The cursor on the table's first live row; null, nothing changed, when
    // there is no such table.
    C_DataSetTable* pSelectTable(const std::string& sName);
    // The table itself (for walking its columns); null when absent.
    C_DataSetTable* pGetTable(const std::string& sName);
    // Fields of the cursor's row: "" / 0.0 for an empty name, a missing
    // column, a column of another type or no selected table.
    std::string sGetField(const std::string& sColumn) const;
    double dGetField(const std::string& sColumn) const;
    // The next live row; the end flag once there is none.
    void vNextRow();
    bool bAtEnd() const { return m_bEnd; }

    const C_DataSet& rSet() const { return m_oSet; }
    C_DataSet& rSet() { return m_oSet; }

private:
    // The row, when the cursor stands on a live one; -1 otherwise.
    int iLiveRow() const;

    C_DataSet m_oSet;
    std::string m_sTable;
    C_DataSetTable* m_pTable = nullptr;
    int m_iRow = -1;
    bool m_bEnd = true;
};
