#include "foundation/SQLiteTableLimit.h"

#include "platform/Big5.h"

#include <sqlite3.h>

C_SQLiteTableLimit::C_SQLiteTableLimit(sqlite3* pDb, std::vector<std::string> vTables)
    : m_pDb(pDb), m_vTables(std::move(vTables)) {
    if (m_pDb) sqlite3_set_authorizer(m_pDb, &C_SQLiteTableLimit::iAuthorize, this);
}

C_SQLiteTableLimit::~C_SQLiteTableLimit() {
    if (m_pDb) sqlite3_set_authorizer(m_pDb, nullptr, nullptr);
}

bool C_SQLiteTableLimit::bAllowsTable(const char* pszTable) const {
    if (!pszTable) return false;
    // Creating and dropping an allowed table writes the schema table;
    // SQLite itself refuses direct changes to it.
    if (sqlite3_stricmp(pszTable, "sqlite_master") == 0 || sqlite3_stricmp(pszTable, "sqlite_schema") == 0) return true;
    for (const auto& s : m_vTables)
        if (N_Platform::bBig5EqualNoCase(s, pszTable)) return true;
    return false;
}

int C_SQLiteTableLimit::iAuthorize(void* pSelf, int iAction, const char* psz1, const char* psz2, const char* pszDb,
                                   const char* /*pszTrigger*/) {
    const auto* self = static_cast<const C_SQLiteTableLimit*>(pSelf);
    // Only the main database: no temp objects, nothing attached.
    if (pszDb && sqlite3_stricmp(pszDb, "main") != 0) return SQLITE_DENY;
    switch (iAction) {
    case SQLITE_SELECT:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
    case SQLITE_REINDEX:  // part of creating an index
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        // Built-in functions only matter here; extension loading stays out.
        return (psz2 && sqlite3_stricmp(psz2, "load_extension") == 0) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_DROP_TABLE:
        return self->bAllowsTable(psz1) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
        return self->bAllowsTable(psz2) ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}
