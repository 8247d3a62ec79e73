#pragma once
// How both SQLite wrappers prepare a freshly opened database.
//
// By default a file keeps SQLite's rollback journal with synchronous=NORMAL:
// the writers already batch their rows in transactions, so this costs little,
// and a crash or power loss leaves a database that rolls back to its last
// commit instead of a damaged one. A hot journal left by a crash is always
// rolled back by SQLite, never deleted. The fast setting restores journal
// off and synchronous off for installations where write speed matters more.
#include <string>

struct sqlite3;

namespace N_System::N_Data {

// Process-wide; read at every open.
void vSetSQLiteFastWrites(bool bFast);
bool bSQLiteFastWrites();

// Runs the journal and sync PRAGMAs for the current setting; their results
// are ignored, as a failed PRAGMA leaves the open usable.
void vApplySQLiteOpenPragmas(sqlite3* pDb);
// Those PRAGMAs one by one, in their order; null past the last.
const char* pszSQLiteOpenPragma(int i);

// A program path ("BASIC.DB", "SYSTEM\x.db") as the native path SQLite opens;
// ":memory:" and "" pass unchanged.
std::string sSQLiteNativePath(const char* pszPath);

}  // namespace N_System::N_Data
