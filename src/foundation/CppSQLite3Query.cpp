/*
 * Steps one prepared statement forward and reads the columns of its current row, with m_pStmt as
 * the sign that the query is usable. Moving a query hands that pointer on and nulls the source, so
 * one object finalizes it. Error texts are read from m_pDb, so the connection must stay open as
 * long as the query may fail.
 */
#include "foundation/CppSQLite3Query.h"

#include "foundation/CppSQLite3Exception.h"

#include <sqlite3.h>

// Nothing is stepped here: the caller passes bEof, and a first row must already be current when it
// is false.
CppSQLite3Query::CppSQLite3Query(sqlite3* pDb, sqlite3_stmt* pStmt, bool bEof)
    : m_pDb(pDb), m_pStmt(pStmt), m_bEof(bEof), m_iCols(sqlite3_column_count(pStmt)), m_bOwnStmt(true) {}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_pDb(other.m_pDb), m_pStmt(other.m_pStmt), m_bEof(other.m_bEof), m_iCols(other.m_iCols),
      m_bOwnStmt(other.m_bOwnStmt) {
    other.m_pStmt = nullptr;
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept {
    if (this == &other) return *this;
    // An exception leaving a noexcept function would end the program, so a finalize error is
    // dropped here.
    try {
        vFinalize();
    } catch (...) {
    }
    m_pDb = other.m_pDb;
    m_pStmt = other.m_pStmt;
    m_bEof = other.m_bEof;
    m_iCols = other.m_iCols;
    m_bOwnStmt = other.m_bOwnStmt;
    other.m_pStmt = nullptr;
    return *this;
}

CppSQLite3Query::~CppSQLite3Query() {
    try {
        vFinalize();
    } catch (...) {
    }
}

void CppSQLite3Query::vCheckStmt() const {
    if (!m_pStmt) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
}

int CppSQLite3Query::iNumFields() const {
    vCheckStmt();
    return m_iCols;
}

bool CppSQLite3Query::bEof() const {
    vCheckStmt();
    return m_bEof;
}

// At the end of the rows the statement is kept, so iNumFields still answers, and it stays held
// until vFinalize or destruction.
void CppSQLite3Query::vNextRow() {
    vCheckStmt();
    int rc = sqlite3_step(m_pStmt);
    if (rc == SQLITE_DONE) {
        m_bEof = true;
    } else if (rc != SQLITE_ROW) {
        // Finalizing reports the failed step's error code again. The pointer is nulled before the
        // throw so that the destructor cannot finalize a second time.
        rc = m_bOwnStmt ? sqlite3_finalize(m_pStmt) : rc;
        m_pStmt = nullptr;
        throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDb));
    }
}

int CppSQLite3Query::iFieldDataType(int iField) const {
    vCheckStmt();
    if (!bFieldInRange(iField)) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
    return sqlite3_column_type(m_pStmt, iField);
}

// SQLite owns the returned text: it lasts only until the next step or finalize, so copy it to keep
// it longer.
const char* CppSQLite3Query::szFieldValue(int iField) const {
    if (!m_pStmt || !bFieldInRange(iField)) return "";
    if (sqlite3_column_type(m_pStmt, iField) == SQLITE_NULL) return "";
    const unsigned char* p = sqlite3_column_text(m_pStmt, iField);
    if (!p || sqlite3_column_bytes(m_pStmt, iField) == 0) return "";
    return reinterpret_cast<const char*>(p);
}

double CppSQLite3Query::dFieldFloat(int iField, double dNullValue) const {
    if (!m_pStmt || !bFieldInRange(iField)) return dNullValue;
    if (sqlite3_column_type(m_pStmt, iField) == SQLITE_NULL) return dNullValue;
    return sqlite3_column_double(m_pStmt, iField);
}

void CppSQLite3Query::vFinalize() {
    if (m_pStmt && m_bOwnStmt) {
        int rc = sqlite3_finalize(m_pStmt);
        m_pStmt = nullptr;
        if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDb));
    }
    m_pStmt = nullptr;
}
