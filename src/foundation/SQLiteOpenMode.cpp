#include "foundation/SQLiteOpenMode.h"

#include "platform/WinPath.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace N_System::N_Data {

namespace {
std::atomic<bool> g_bFastWrites{false};
}

void vSetSQLiteFastWrites(bool bFast) { g_bFastWrites.store(bFast); }
bool bSQLiteFastWrites() { return g_bFastWrites.load(); }

const char* pszSQLiteOpenPragma(int i) {
    static const char* const kFast[] = {"PRAGMA journal_mode = OFF ;", "PRAGMA synchronous=OFF;"};
    static const char* const kSafe[] = {"PRAGMA journal_mode = DELETE ;", "PRAGMA synchronous=NORMAL;"};
    // Index 2 answers null, which is what ends the loop in vApplySQLiteOpenPragmas.
    if (i < 0 || i >= 2) return nullptr;
    return bSQLiteFastWrites() ? kFast[i] : kSafe[i];
}

void vApplySQLiteOpenPragmas(sqlite3* pDb) {
    if (!pDb) return;
    for (int i = 0; const char* psz = pszSQLiteOpenPragma(i); ++i) sqlite3_exec(pDb, psz, nullptr, nullptr, nullptr);
}

std::string sSQLiteNativePath(const char* pszPath) {
    if (!pszPath || !*pszPath) return std::string();
    if (std::strcmp(pszPath, ":memory:") == 0) return pszPath;
    return N_Platform::sNativePath(pszPath);
}

}  // namespace N_System::N_Data
