/*
 * Reads cells out of the flat array that sqlite3_get_table fills: a header row, then the data
 * rows, each m_iCols cells wide. vSetRow chooses the row, and both field readers reach their cell
 * through pCell. A null m_ppResults means there is no result and makes these calls throw, while
 * the keyed stores work without one.
 */
#include "foundation/CppSQLite3Table.h"

#include "foundation/CppSQLite3Exception.h"

#include <sqlite3.h>

CppSQLite3Table::CppSQLite3Table(char** ppResults, int iRows, int iCols)
    : m_iCols(iCols), m_iRows(iRows), m_ppResults(ppResults) {}

// Nulling the source's pointer leaves a single owner to free the cells. The side stores are not
// taken over: they start empty here.
CppSQLite3Table::CppSQLite3Table(CppSQLite3Table&& other) noexcept
    : m_iCols(other.m_iCols), m_iRows(other.m_iRows), m_iCurrentRow(other.m_iCurrentRow),
      m_ppResults(other.m_ppResults) {
    other.m_ppResults = nullptr;
}

CppSQLite3Table& CppSQLite3Table::operator=(CppSQLite3Table&& other) noexcept {
    if (this == &other) return *this;
    vFreeResults();
    m_ppResults = other.m_ppResults;
    m_iCols = other.m_iCols;
    m_iRows = other.m_iRows;
    m_iCurrentRow = other.m_iCurrentRow;
    other.m_ppResults = nullptr;
    return *this;
}

CppSQLite3Table::~CppSQLite3Table() { vFreeResults(); }

// Cells from sqlite3_get_table must go back through sqlite3_free_table. Nulling the pointer makes
// a second call harmless.
void CppSQLite3Table::vFreeResults() {
    if (m_ppResults) sqlite3_free_table(m_ppResults);
    m_ppResults = nullptr;
}

void CppSQLite3Table::vCheckResults() const {
    if (!m_ppResults) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Results pointer");
}

int CppSQLite3Table::iNumFields() const {
    vCheckResults();
    return m_iCols;
}

int CppSQLite3Table::iNumRows() const {
    vCheckResults();
    return m_iRows;
}

// Rows count from 0 without the header, so 3 rows accept 0 to 2. A refused index leaves the
// current row as it was.
void CppSQLite3Table::vSetRow(int iRow) {
    vCheckResults();
    if (iRow < 0 || iRow >= m_iRows) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid row index requested");
    m_iCurrentRow = iRow;
}

// With 3 columns, row 1 and field 2 give (1 + 1) * 3 + 2 = 8, the last cell of the second data
// row.
const char* CppSQLite3Table::pCell(int iField) const {
    vCheckResults();
    if (iField < 0 || iField >= m_iCols) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
    // The first m_iCols cells are the column names.
    return m_ppResults[(m_iCurrentRow + 1) * m_iCols + iField];
}

const char* CppSQLite3Table::szFieldValue(int iField) const { return pCell(iField); }

bool CppSQLite3Table::bFieldIsNull(int iField) const { return pCell(iField) == nullptr; }

namespace {
// Looks up with find, since operator[] would insert the missing key and cannot be used on a const
// map. An absent key gives "" or 0, just like a stored "" or 0.
template <typename M>
typename M::mapped_type tLookup(const M& m, const std::string& sKey) {
    auto it = m.find(sKey);
    return it == m.end() ? typename M::mapped_type() : it->second;
}
}  // namespace

std::string CppSQLite3Table::sGetKeyText1(const std::string& sKey) const { return tLookup(m_mapText1, sKey); }
void CppSQLite3Table::vSetKeyText1(const std::string& sKey, const std::string& sText) { m_mapText1[sKey] = sText; }
std::string CppSQLite3Table::sGetKeyText2(const std::string& sKey) const { return tLookup(m_mapText2, sKey); }
void CppSQLite3Table::vSetKeyText2(const std::string& sKey, const std::string& sText) { m_mapText2[sKey] = sText; }
int CppSQLite3Table::iGetKeyNumber(const std::string& sKey) const { return tLookup(m_mapNumber, sKey); }
void CppSQLite3Table::vSetKeyNumber(const std::string& sKey, int iNumber) { m_mapNumber[sKey] = iNumber; }
