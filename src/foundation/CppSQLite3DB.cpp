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
    N_System::N_Data::vApplySQLiteOpenPragmas(m_pDB);
    vApplyBusyTimeout();
}

void CppSQLite3DB::vOpenReadOnly(const char* pszFile) {
    vClose();
    std::string sPath = N_System::N_Data::sSQLiteNativePath(pszFile);
    int rc = sqlite3_open_v2(sPath.c_str(), &m_pDB, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        CppSQLite3Exception e(rc, m_pDB ? sqlite3_errmsg(m_pDB) : sqlite3_errstr(rc));
        sqlite3_close(m_pDB);
        m_pDB = nullptr;
        throw e;
    }
    N_System::N_Data::vApplySQLiteOpenPragmas(m_pDB);
    vApplyBusyTimeout();
}

void CppSQLite3DB::vClose() {
    if (!m_pDB) return;
    if (sqlite3_close(m_pDB) != SQLITE_OK) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to close database");
    m_pDB = nullptr;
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
    char* pszError = nullptr;
    int rc = sqlite3_exec(m_pDB, pszSql, nullptr, nullptr, &pszError);
    if (rc != SQLITE_OK) {
        CppSQLite3Exception e(rc, pszError);
        sqlite3_free(pszError);
        throw e;
    }
    return sqlite3_changes(m_pDB);
}

sqlite3_stmt* CppSQLite3DB::pCompile(const char* pszSql) {
    vCheckDB();
    sqlite3_stmt* pStmt = nullptr;
    int rc = sqlite3_prepare_v2(m_pDB, pszSql, -1, &pStmt, nullptr);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
    return pStmt;
}

CppSQLite3Query CppSQLite3DB::tFirstStep(sqlite3_stmt* pStmt) {
    int rc = sqlite3_step(pStmt);
    if (rc == SQLITE_DONE) return CppSQLite3Query(m_pDB, pStmt, true);
    if (rc == SQLITE_ROW) return CppSQLite3Query(m_pDB, pStmt, false);
    rc = sqlite3_finalize(pStmt);
    throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
}

CppSQLite3Query CppSQLite3DB::tExecQuery(const char* pszSql) {
    sqlite3_stmt* pStmt = pCompile(pszSql);
    if (!pStmt) return CppSQLite3Query(m_pDB, pStmt, true);  // only white space or a comment
    return tFirstStep(pStmt);
}

int CppSQLite3DB::iScalarOf(CppSQLite3Query& q) {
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
    return CppSQLite3Table(ppResults, iRows, iCols);
}

bool CppSQLite3DB::bTableExists(const char* pszTable) {
    sqlite3_stmt* pStmt = pCompile("select count(*) from sqlite_master where type='table' and name=?");
    int rc = sqlite3_bind_text(pStmt, 1, pszTable ? pszTable : "", -1, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(pStmt);
        throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDB));
    }
    CppSQLite3Query q = tFirstStep(pStmt);
    return iScalarOf(q) > 0;
}
