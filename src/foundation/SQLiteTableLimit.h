#pragma once
// Limits what SQL text run on a connection may touch, for SQL that comes
// from outside (a downloaded update of the fundamentals tables): while the
// limit lives, statements may read and change only the listed tables,
// create or drop those tables and their indexes, and run transactions.
// PRAGMA, ATTACH, triggers, views and every other table are refused at
// prepare time with SQLITE_AUTH. Names compare without ASCII case.
#include <string>
#include <vector>

struct sqlite3;

class C_SQLiteTableLimit {
public:
    C_SQLiteTableLimit(sqlite3* pDb, std::vector<std::string> vTables);
    C_SQLiteTableLimit(const C_SQLiteTableLimit&) = delete;
    C_SQLiteTableLimit& operator=(const C_SQLiteTableLimit&) = delete;
    // Removes the limit.
    virtual ~C_SQLiteTableLimit();

    bool bAllowsTable(const char* pszTable) const;

private:
    static int iAuthorize(void* pSelf, int iAction, const char* psz1, const char* psz2, const char* pszDb,
                          const char* pszTrigger);

    sqlite3* m_pDb;
    std::vector<std::string> m_vTables;
};
