#pragma once
// A whole query result held in memory (sqlite3_get_table), walked row by
// row, with three keyed side stores its users fill for their own rows
// (notes, numbers and texts keyed by a row key).
#include <map>
#include <string>

class CppSQLite3Table {
public:
    CppSQLite3Table() = default;
    // Takes ownership of the cells; rows without the header row.
    CppSQLite3Table(char** ppResults, int iRows, int iCols);
    CppSQLite3Table(CppSQLite3Table&& other) noexcept;
    // Moves the results, counts and current row; the side stores stay.
    CppSQLite3Table& operator=(CppSQLite3Table&& other) noexcept;
    CppSQLite3Table(const CppSQLite3Table&) = delete;
    CppSQLite3Table& operator=(const CppSQLite3Table&) = delete;
    virtual ~CppSQLite3Table();

    int iNumFields() const;
    int iNumRows() const;
    void vSetRow(int iRow);
    // Null for a NULL cell.
    const char* szFieldValue(int iField) const;
    bool bFieldIsNull(int iField) const;

    std::string sGetKeyText1(const std::string& sKey) const;
    void vSetKeyText1(const std::string& sKey, const std::string& sText);
    std::string sGetKeyText2(const std::string& sKey) const;
    void vSetKeyText2(const std::string& sKey, const std::string& sText);
    int iGetKeyNumber(const std::string& sKey) const;
    void vSetKeyNumber(const std::string& sKey, int iNumber);

private:
    void vCheckResults() const;
    const char* pCell(int iField) const;
    void vFreeResults();

    int m_iCols = 0;
    int m_iRows = 0;
    int m_iCurrentRow = 0;
    char** m_ppResults = nullptr;
    std::map<std::string, std::string> m_mapText1;
    std::map<std::string, int> m_mapNumber;
    std::map<std::string, std::string> m_mapText2;
};
