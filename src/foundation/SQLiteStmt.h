#pragma once
// A prepared statement of C_SQLiteDb for fast bulk writes: bind, execute,
// and it resets itself for the next row. Never throws. Parameter indexes
// start at 1. Move-only, so that exactly one holder finalizes.
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// Names the source in the trace lines of the SQLite database object.
inline constexpr const char* kSQLiteDbSource = "Common\\SYSTEM\\DATA\\SQLiteDb";

class C_SQLiteStmt {
public:
    C_SQLiteStmt() = default;
    C_SQLiteStmt(sqlite3* pDb, sqlite3_stmt* pStmt) : m_pDb(pDb), m_pStmt(pStmt) {}
    C_SQLiteStmt(C_SQLiteStmt&& other) noexcept;
    C_SQLiteStmt& operator=(C_SQLiteStmt&& other) noexcept;
    C_SQLiteStmt(const C_SQLiteStmt&) = delete;
    C_SQLiteStmt& operator=(const C_SQLiteStmt&) = delete;
    ~C_SQLiteStmt();

    bool bIsValid() const { return m_pStmt != nullptr; }

    // False without a statement or when SQLite refuses (index 0, index past
    // the parameters, a statement still running).
    bool bBindInt(int iIndex, int iValue);
    bool bBindDouble(int iIndex, double dValue);
    // SQLite copies the text; null binds NULL.
    bool bBindText(int iIndex, const char* pszText);
    bool bBindText(int iIndex, const std::string& sText);

    // One step; the rows changed on success, 0 on failure (see the last
    // error to tell a failure from a statement that changed nothing). The
    // statement is reset for the next binds either way.
    int iExecute();
    bool bReset();
    // SQLite's result; the statement is gone afterwards.
    int pFinalize();

    // The most recent operation's SQLite code (0 after a success) and text.
    int iLastErrorCode() const { return m_iLastError; }
    const std::string& sLastErrorText() const { return m_sLastError; }

    sqlite3_stmt* pHandle() const { return m_pStmt; }

private:
    bool bResult(int iRc, const char* pszFormat, int iLine);

    sqlite3* m_pDb = nullptr;
    sqlite3_stmt* m_pStmt = nullptr;
    int m_iLastError = 0;
    std::string m_sLastError;
};
