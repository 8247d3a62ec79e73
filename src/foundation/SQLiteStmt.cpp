/*
 * Wraps one prepared statement through its cycle of bind, step and reset, and finalizes it when
 * its holder dies or takes over another. SQLite's results pass through bResult, which keeps the
 * last code and text and traces failures; pFinalize records its own. Calls on an empty statement
 * return early and leave the last error as it was.
 */
#include "foundation/SQLiteStmt.h"

#include "foundation/BugOut.h"

#include <sqlite3.h>

C_SQLiteStmt::C_SQLiteStmt(C_SQLiteStmt&& other) noexcept
    : m_pDb(other.m_pDb), m_pStmt(other.m_pStmt), m_iLastError(other.m_iLastError),
      m_sLastError(std::move(other.m_sLastError)) {
    // The source must let go of the statement, or both destructors would finalize it.
    other.m_pStmt = nullptr;
}

C_SQLiteStmt& C_SQLiteStmt::operator=(C_SQLiteStmt&& other) noexcept {
    if (this != &other) {
        // The statement held so far is finalized first, as its handle is about to be overwritten.
        pFinalize();
        m_pDb = other.m_pDb;
        m_pStmt = other.m_pStmt;
        m_iLastError = other.m_iLastError;
        m_sLastError = std::move(other.m_sLastError);
        other.m_pStmt = nullptr;
    }
    return *this;
}

C_SQLiteStmt::~C_SQLiteStmt() { pFinalize(); }

// Records the result; a failure writes its trace line and answers false.
bool C_SQLiteStmt::bResult(int iRc, const char* pszFormat, int iLine) {
    m_iLastError = iRc;
    if (iRc == SQLITE_OK) {
        m_sLastError.clear();
        return true;
    }
    // sqlite3_errmsg describes the connection's latest call, so the text is taken before another
    // call can replace it.
    m_sLastError = m_pDb ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(iRc);
    iBugOut(0, pszFormat, iRc, kSQLiteDbSource, iLine);
    return false;
}

bool C_SQLiteStmt::bBindInt(int iIndex, int iValue) {
    if (!m_pStmt) return false;
    return bResult(sqlite3_bind_int(m_pStmt, iIndex, iValue), "SQL Exec.. Error Code=%d, [%s][%d]", 178);
}

bool C_SQLiteStmt::bBindDouble(int iIndex, double dValue) {
    if (!m_pStmt) return false;
    return bResult(sqlite3_bind_double(m_pStmt, iIndex, dValue), "SQL Exec Fail.. Error Code=%d, [%s][%d]", 219);
}

bool C_SQLiteStmt::bBindText(int iIndex, const char* pszText) {
    if (!m_pStmt) return false;
    return bResult(sqlite3_bind_text(m_pStmt, iIndex, pszText, -1, SQLITE_TRANSIENT),
                   "SQL Exec.. Error Code=%d, [%s][%d]", 239);
}

// The length is passed, so a zero byte inside the string does not end the text as it does in the
// pointer overload.
bool C_SQLiteStmt::bBindText(int iIndex, const std::string& sText) {
    if (!m_pStmt) return false;
    return bResult(sqlite3_bind_text(m_pStmt, iIndex, sText.data(), static_cast<int>(sText.size()), SQLITE_TRANSIENT),
                   "SQL Exec.. Error Code=%d, [%s][%d]", 239);
}

int C_SQLiteStmt::iExecute() {
    if (!m_pStmt || !m_pDb) return 0;
    int rc = sqlite3_step(m_pStmt);
    int iResult = 0;
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        // Read before the reset, while the step just made is the latest work here.
        iResult = sqlite3_changes(m_pDb);
        bResult(SQLITE_OK, "", 0);
    } else {
        bResult(rc, "SQL Exec.. Error Code=%d, [%s][%d]", 308);
    }
    // After a failed step sqlite3_reset repeats that step's error: the
    // failure is already recorded.
    sqlite3_reset(m_pStmt);
    return iResult;
}

// A reset keeps the bound values: a parameter not bound again carries the previous row's value
// into the next execute.
bool C_SQLiteStmt::bReset() {
    if (!m_pStmt) return false;
    return bResult(sqlite3_reset(m_pStmt), "SQL Exec.. Error Code=%d, [%s][%d]", 350);
}

int C_SQLiteStmt::pFinalize() {
    if (!m_pStmt) return SQLITE_OK;
    int rc = sqlite3_finalize(m_pStmt);
    // Nulling the handle makes a second call, such as the destructor's, return SQLITE_OK without
    // touching SQLite.
    m_pStmt = nullptr;
    if (rc != SQLITE_OK) {
        m_iLastError = rc;
        m_sLastError = sqlite3_errstr(rc);
        iBugOut(0, "SQL Exec.. [%s][%d]", kSQLiteDbSource, 368);
    }
    return rc;
}
