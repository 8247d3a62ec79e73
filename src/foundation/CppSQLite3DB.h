#pragma once
// One open SQLite database for the stores that prefer exceptions: every
// failure throws CppSQLite3Exception.
#include "foundation/CppSQLite3Query.h"
#include "foundation/CppSQLite3Table.h"

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class CppSQLite3DB {
public:
    CppSQLite3DB() = default;
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
    // Closes, swallowing any error.
    virtual ~CppSQLite3DB();

    // Read-write, created when missing. A failed open keeps SQLite's handle
    // until vClose.
    void vOpen(const char* pszFile);
    // Read-only; a missing file stays missing and throws. A failed open
    // leaves the object closed. A file whose schema does not read (damage)
    // fails every statement the same way until the database changes, and
    // SQLite reads the whole schema again for each: once the open's PRAGMAs,
    // or two statements in a row, failed so over one unchanged database
    // (SQLite's data version), the next ones throw that failure at once
    // while it stays unchanged.
    void vOpenReadOnly(const char* pszFile);
    // Nothing when closed; throws (keeping the handle) when SQLite refuses,
    // e.g. while a query still holds a statement.
    void vClose();

    // Throws the failure the open's PRAGMAs met on a schema that does not
    // read, as long as the file is unchanged and the connection ran nothing
    // since the open: what its first statement would throw. Else nothing.
    void vThrowOpenSchemaFailure();

    // Runs one or several statements; the rows changed by the last one.
    int iExecDML(const char* pszSql);
    sqlite3_stmt* pCompile(const char* pszSql);
    // pCompile without the throw: SQLite's code (SQLITE_OK with the
    // statement, null for only white space), its message in sError.
    int iPrepare(const char* pszSql, sqlite3_stmt** ppStmt, std::string& sError);
    CppSQLite3Query tExecQuery(const char* pszSql);
    // First column of the first row as an int, 0 for NULL; throws
    // "Invalid scalar query" when there is no row or no column.
    int iExecScalar(const char* pszSql);
    CppSQLite3Table tGetTable(const char* pszSql);
    // The name is a bound parameter: any text is safe.
    bool bTableExists(const char* pszTable);

    // Milliseconds a statement waits for another connection's lock; zero or
    // less fails at once with SQLITE_BUSY. Applied at open and at once when open.
    void vSetBusyTimeout(int iMillisecs);
    int iBusyTimeout() const { return m_iBusyTimeoutMs; }

    // The owning store's own record of a successful open; never used here.
    bool bOpenFlag() const { return m_bOpen; }
    void vSetOpenFlag(bool bOpen) { m_bOpen = bOpen; }

    sqlite3* pHandle() const { return m_pDB; }

private:
    void vCheckDB() const;
    void vApplyBusyTimeout();
    void vApplyOpenPragmas();
    CppSQLite3Query tFirstStep(sqlite3_stmt* pStmt);
    static int iScalarOf(CppSQLite3Query& q);

    // SQLite's data version of the database, -1 when it cannot be read.
    int64_t llDataVersion();

    sqlite3* m_pDB = nullptr;
    int m_iBusyTimeoutMs = 60000;
    bool m_bOpen = false;
    // A read-only database's schema: read, seen failing once, or failing
    // at m_llFailedVersion with this error.
    enum class E_Schema { Read, Suspect, Failed };
    bool m_bReadOnly = false;
    E_Schema m_eSchema = E_Schema::Read;
    int64_t m_llFailedVersion = -1;
    int m_iSchemaError = 0;
    std::string m_sSchemaError;
    sqlite3_stmt* m_pDataVersion = nullptr;  // "PRAGMA data_version", kept once made
    // The data version at which the open's PRAGMAs met the schema failing
    // (m_iSchemaError, m_sSchemaError), until the first statement; -1 for none.
    int64_t m_llOpenFailedVersion = -1;
};
