#pragma once
// The thinner SQLite wrapper: one open database that never throws. Reads a
// query's whole result into a typed data-set table, column types taken from
// the declared SQL types, and hands out prepared statements for bulk writes:
//   stmt = db.tGenStatement("insert into t values(?, ?)");
//   db.iExec("BEGIN"); per row: binds, stmt.iExecute(); db.iExec("COMMIT");
// Failures answer false, 0 or a null statement; the last error accessors
// tell a failure from a statement that changed nothing.
#include "foundation/SQLiteStmt.h"

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class C_DataSetTable;

class C_SQLiteDb {
public:
    C_SQLiteDb() = default;
    C_SQLiteDb(const C_SQLiteDb&) = delete;
    C_SQLiteDb& operator=(const C_SQLiteDb&) = delete;
    ~C_SQLiteDb();

    // A program path. A journal left by a crash is rolled back by SQLite
    // on first use, never deleted. A read-only open of a missing file fails.
    bool bOpen(const char* pszPath, bool bReadOnly = false);
    // Statements still alive keep the connection until they are finalized.
    void vClose();
    bool bIsOpen() const { return m_pDb != nullptr; }

    // Runs one or several statements; the rows changed by the last one, 0
    // on failure (printed with SQLite's code and text).
    int iExec(const char* pszSql);
    // The caller finalizes the statement; null on failure.
    sqlite3_stmt* pPrepare(const char* pszSql);
    // Fills the table from the result; its live row count afterwards.
    int iQuery(C_DataSetTable* pTable, const char* pszSql);
    // The same with the texts bound in order to the statement's "?"s.
    int iQuery(C_DataSetTable* pTable, const char* pszSql, const std::vector<std::string>& vValues);
    // A statement with the texts bound in order; the caller finalizes it,
    // null on failure.
    sqlite3_stmt* pPrepareBound(const char* pszSql, const std::vector<std::string>& vValues);
    // First column of the first row; 0 without a row or for NULL.
    int iQueryInt(const char* pszSql);
    // The name is a bound parameter: any text is safe.
    bool bTableExists(const char* pszName);
    bool bIndexExists(const char* pszName);
    C_SQLiteStmt tGenStatement(const char* pszSql);
    int iFillTable(sqlite3_stmt* pStmt, C_DataSetTable* pTable);

    // The data-set type for a declared SQL type; null (an expression) is STRING.
    static int iTypeFromName(const char* pszDeclType);

    // The most recent operation's SQLite code (0 after a success) and text.
    int iLastErrorCode() const { return m_iLastError; }
    const std::string& sLastErrorText() const { return m_sLastError; }

    sqlite3* pHandle() const { return m_pDb; }

private:
    void vSetResult(int iRc, const char* pszText = nullptr);
    void vTraceFault(int iRc, int iLine);
    int iQueryIntBound(const char* pszSql, const char* pszParam);
    int iFirstInt(sqlite3_stmt* pStmt, int iLine);

    sqlite3* m_pDb = nullptr;
    int m_iLastError = 0;
    std::string m_sLastError;
};
