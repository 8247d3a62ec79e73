#include "foundation/CppSQLite3DB.h"

#include "foundation/CppSQLite3Exception.h"
#include "foundation/SQLiteOpenMode.h"

#include <sqlite3.h>

#include <cstring>

CppSQLite3DB::~CppSQLite3DB() {
    try {
        vClose();
    } catch (...) {
    }
}

void CppSQLite3DB::vCheckDB() const {
    if (!m_pDB) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Database not open");
}

void CppSQLite3DB::vOpen(const char* pszFile) {
    vClose();
    std::string sPath = N_System::N_Data::sSQLiteNativePath(pszFile);
    int rc = sqlite3_open_v2(sPath.c_str(), &m_pDB, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
    vApplyOpenPragmas();
    vApplyBusyTimeout();
}

void CppSQLite3DB::vOpenReadOnly(const char* pszFile) {
    vClose();
    std::string sPath = N_System::N_Data::sSQLiteNativePath(pszFile);
    int rc = sqlite3_open_v2(sPath.c_str(), &m_pDB, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        // The message belongs to the handle, so the exception is built before the handle is
        // closed. The handle itself is null when SQLite could not allocate it.
        CppSQLite3Exception e(rc, m_pDB ? sqlite3_errmsg(m_pDB) : sqlite3_errstr(rc));
        sqlite3_close(m_pDB);
        m_pDB = nullptr;
        throw e;
    }
    m_bReadOnly = true;
    vApplyOpenPragmas();
    vApplyBusyTimeout();
}

void CppSQLite3DB::vApplyOpenPragmas() {
    // Each PRAGMA reads the schema first. One that fails there as damaged,
    // over a file no connection changed before or during it, stands for the
    // others, which would fail the same way (SQLite reading the damaged
    // schema again for each); a read-only database then keeps that failure
    // for its statements as long as the file stays unchanged.
    const int64_t llBefore = llDataVersion();
    for (int i = 0; const char* psz = N_System::N_Data::pszSQLiteOpenPragma(i); ++i) {
        sqlite3_stmt* p = nullptr;
        const int rc = sqlite3_prepare_v2(m_pDB, psz, -1, &p, nullptr);
        if (rc == SQLITE_OK) {
            while (p && sqlite3_step(p) == SQLITE_ROW) {
            }
            sqlite3_finalize(p);
            continue;
        }
        sqlite3_finalize(p);
        if ((rc & 0xFF) != SQLITE_CORRUPT || llBefore < 0) continue;
        // Copied first, since the version query below runs on the same connection and replaces its
        // error text.
        const std::string sError = sqlite3_errmsg(m_pDB);
        if (llDataVersion() != llBefore) continue;
        if (m_bReadOnly) {
            m_eSchema = E_Schema::Failed;
            m_llFailedVersion = llBefore;
        }
        m_llOpenFailedVersion = llBefore;
        m_iSchemaError = rc;
        m_sSchemaError = sError;
        return;
    }
}

// Reports a schema failure met while opening, as long as no statement has been tried since:
// iExecDML, iPrepare and tGetTable each clear the stored version. A changed or unreadable version
// drops the failure instead of throwing it.
void CppSQLite3DB::vThrowOpenSchemaFailure() {
    if (!m_pDB || m_llOpenFailedVersion < 0) return;
    if (llDataVersion() != m_llOpenFailedVersion) {
        m_llOpenFailedVersion = -1;
        return;
    }
    throw CppSQLite3Exception(m_iSchemaError, m_sSchemaError.c_str());
}

void CppSQLite3DB::vClose() {
    if (!m_pDB) return;
    m_llOpenFailedVersion = -1;
    // sqlite3_close refuses while a statement is open, so the kept one goes first. If the close
    // still fails, m_pDB stays set and llDataVersion prepares the statement again when needed.
    sqlite3_finalize(m_pDataVersion);
    m_pDataVersion = nullptr;
    if (sqlite3_close(m_pDB) != SQLITE_OK) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to close database");
    m_pDB = nullptr;
    m_bReadOnly = false;
    m_eSchema = E_Schema::Read;
}

// The value moves when another connection commits a change, so two equal readings mean no other
// connection changed the file between them. The statement is kept for reuse; -1 means that no
// version could be read, and callers treat it as unknown.
int64_t CppSQLite3DB::llDataVersion() {
    // Needs no schema: a read transaction reads the file's header only.
    if (!m_pDataVersion && sqlite3_prepare_v2(m_pDB, "PRAGMA data_version", -1, &m_pDataVersion, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_pDataVersion);
        m_pDataVersion = nullptr;
    }
    if (!m_pDataVersion) return -1;
    const int64_t ll = sqlite3_step(m_pDataVersion) == SQLITE_ROW ? sqlite3_column_int64(m_pDataVersion, 0) : -1;
    // Ends the read transaction, which would otherwise stay open on the file.
    sqlite3_reset(m_pDataVersion);
    return ll;
}

void CppSQLite3DB::vSetBusyTimeout(int iMillisecs) {
    m_iBusyTimeoutMs = iMillisecs;
    if (m_pDB) vApplyBusyTimeout();
}

void CppSQLite3DB::vApplyBusyTimeout() {
    // sqlite3_busy_timeout with 0 or less clears every busy handler.
    sqlite3_busy_timeout(m_pDB, m_iBusyTimeoutMs > 0 ? m_iBusyTimeoutMs : 0);
}

int CppSQLite3DB::iExecDML(const char* pszSql) {
    vCheckDB();
    m_llOpenFailedVersion = -1;
    char* pszError = nullptr;
    int rc = sqlite3_exec(m_pDB, pszSql, nullptr, nullptr, &pszError);
    if (rc != SQLITE_OK) {
        CppSQLite3Exception e(rc, pszError);
        sqlite3_free(pszError);
        throw e;
    }
    // Counts the rows of the last INSERT, UPDATE or DELETE only; with several statements in pszSql
    // the earlier ones are not added.
    return sqlite3_changes(m_pDB);
}

sqlite3_stmt* CppSQLite3DB::pCompile(const char* pszSql) {
    vCheckDB();
    sqlite3_stmt* pStmt = nullptr;
    std::string sError;
    const int rc = iPrepare(pszSql, &pStmt, sError);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sError.c_str());
    return pStmt;
}

// For a read-only file that stays at version 5, the first corrupt failure moves the state from
// Read to Suspect, the second finds 5 before and after and makes it Failed, and the third call
// returns the stored error at once. At version 6 the statement is prepared again, and a success
// returns the state to Read.
int CppSQLite3DB::iPrepare(const char* pszSql, sqlite3_stmt** ppStmt, std::string& sError) {
    *ppStmt = nullptr;
    sError.clear();
    if (!m_pDB) {
        sError = "Database not open";
        return CPPSQLITE_ERROR;
    }
    m_llOpenFailedVersion = -1;
    int64_t llBefore = -1;
    // While the schema reads well, no version is asked for, so healthy databases do not pay for
    // this check.
    if (m_bReadOnly && m_eSchema != E_Schema::Read) {
        llBefore = llDataVersion();
        if (m_eSchema == E_Schema::Failed && llBefore >= 0 && llBefore == m_llFailedVersion) {
            sError = m_sSchemaError;
            return m_iSchemaError;
        }
    }
    sqlite3_stmt* pStmt = nullptr;
    int rc = sqlite3_prepare_v2(m_pDB, pszSql, -1, &pStmt, nullptr);
    if (rc != SQLITE_OK) {
        sError = sqlite3_errmsg(m_pDB);
        sqlite3_finalize(pStmt);
        if (m_bReadOnly && (rc & 0xFF) == SQLITE_CORRUPT) {
            // A failure seen twice with no change before, during or after
            // the second one is what every statement meets until a change.
            const int64_t llAfter = llDataVersion();
            if (llAfter < 0) {
                // Not even the header reads: a failure that costs SQLite
                // little, left to it.
                m_eSchema = E_Schema::Read;
            } else if (m_eSchema != E_Schema::Read && llBefore >= 0 && llAfter == llBefore) {
                m_eSchema = E_Schema::Failed;
                m_llFailedVersion = llAfter;
                m_iSchemaError = rc;
                m_sSchemaError = sError;
            } else {
                m_eSchema = E_Schema::Suspect;
            }
        }
        return rc;
    }
    if (m_bReadOnly) m_eSchema = E_Schema::Read;
    *ppStmt = pStmt;
    return SQLITE_OK;
}

CppSQLite3Query CppSQLite3DB::tFirstStep(sqlite3_stmt* pStmt) {
    int rc = sqlite3_step(pStmt);
    if (rc == SQLITE_DONE) return CppSQLite3Query(m_pDB, pStmt, true);
    if (rc == SQLITE_ROW) return CppSQLite3Query(m_pDB, pStmt, false);
    // Finalizing releases the statement, which no query object has taken over yet, and returns the
    // code of the failed step.
    rc = sqlite3_finalize(pStmt);
    throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
}

CppSQLite3Query CppSQLite3DB::tExecQuery(const char* pszSql) {
    sqlite3_stmt* pStmt = pCompile(pszSql);
    if (!pStmt) return CppSQLite3Query(m_pDB, pStmt, true);  // only white space or a comment
    return tFirstStep(pStmt);
}

int CppSQLite3DB::iScalarOf(CppSQLite3Query& q) {
    // The statement is tested first: text with only white space or a comment gives a query without
    // one. A missing row throws, whereas a NULL value counts as 0.
    if (!q.m_pStmt || q.bEof() || q.iNumFields() < 1)
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid scalar query");
    if (sqlite3_column_type(q.m_pStmt, 0) == SQLITE_NULL) return 0;
    return sqlite3_column_int(q.m_pStmt, 0);
}

int CppSQLite3DB::iExecScalar(const char* pszSql) {
    CppSQLite3Query q = tExecQuery(pszSql);
    return iScalarOf(q);
}

CppSQLite3Table CppSQLite3DB::tGetTable(const char* pszSql) {
    vCheckDB();
    m_llOpenFailedVersion = -1;
    char** ppResults = nullptr;
    char* pszError = nullptr;
    int iRows = 0, iCols = 0;
    int rc = sqlite3_get_table(m_pDB, pszSql, &ppResults, &iRows, &iCols, &pszError);
    if (rc != SQLITE_OK) {
        CppSQLite3Exception e(rc, pszError);
        sqlite3_free(pszError);
        sqlite3_free_table(ppResults);
        throw e;
    }
    // The result array passes to the table object. It holds the column names before the rows: 2
    // rows of 3 columns make 9 entries.
    return CppSQLite3Table(ppResults, iRows, iCols);
}

bool CppSQLite3DB::bTableExists(const char* pszTable) {
    // Binding the name keeps quotes in it from ending the SQL text. The comparison is
    // case-sensitive, and count(*) gives a row even when nothing matches, so a missing table
    // yields 0 and not an exception.
    sqlite3_stmt* pStmt = pCompile("select count(*) from sqlite_master where type='table' and name=?");
    int rc = sqlite3_bind_text(pStmt, 1, pszTable ? pszTable : "", -1, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(pStmt);
        throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
    }
    CppSQLite3Query q = tFirstStep(pStmt);
    return iScalarOf(q) > 0;
}
