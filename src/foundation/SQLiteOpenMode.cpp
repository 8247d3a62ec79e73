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

void vApplySQLiteOpenPragmas(sqlite3* pDb) {
    if (!pDb) return;
    if (bSQLiteFastWrites()) {
        sqlite3_exec(pDb, "PRAGMA journal_mode = OFF ;", nullptr, nullptr, nullptr);
        sqlite3_exec(pDb, "PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(pDb, "PRAGMA journal_mode = DELETE ;", nullptr, nullptr, nullptr);
        sqlite3_exec(pDb, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    }
}

std::string sSQLiteNativePath(const char* pszPath) {
    if (!pszPath || !*pszPath) return std::string();
    if (std::strcmp(pszPath, ":memory:") == 0) return pszPath;
    return N_Platform::sNativePath(pszPath);
}

}  // namespace N_System::N_Data
