/*
 * Applies maintenance scripts, XML texts that carry SQL for named databases, and counts the
 * statements that succeed. iApplyDropMaintainSql gathers the "*.SMX" files of a folder and passes
 * each text to iApplyMaintainSqlText. That function opens the database of each FILE element,
 * installs the limits, tests the version condition, and only then runs the statements in one
 * transaction. The limits must be in place before any SQL from the script reaches the database.
 */
#include "convert/DropMaintainSql.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/SQLiteDb.h"
#include "foundation/WholeFile.h"
#include "foundation/XmlElementRef.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace {

// The pieces of the text between ";" characters, empty ones dropped.
std::vector<std::string> vSmxStatements(const std::string& s) {
    std::vector<std::string> v;
    size_t i = 0;
    while (i < s.size()) {
        // When no ";" is left, find gives npos and min turns it into the end of the text, so a
        // last statement without ";" is kept. "a;;b" gives "a" and "b".
        const size_t j = std::min(s.find(';', i), s.size());
        if (j > i) v.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return v;
}

// Refuses what would reach outside the one database: ATTACH and DETACH,
// and the extension loader.
int iSmxAuthorize(void*, int iAction, const char* psz1, const char*, const char*, const char*) {
    // SQLite asks this while compiling a statement. A denial makes the compilation fail, so an
    // ATTACH is logged as refused and not counted.
    if (iAction == SQLITE_ATTACH || iAction == SQLITE_DETACH) return SQLITE_DENY;
    if (iAction == SQLITE_FUNCTION && psz1 && ::strcasecmp(psz1, "load_extension") == 0) return SQLITE_DENY;
    return SQLITE_OK;
}

// Version of the last row of DBInfo; 0 without one.
int iSmxDbVersion(sqlite3* p) {
    sqlite3_stmt* st = nullptr;
    int iVersion = 0;
    // If DBInfo does not exist the prepare fails, st stays null and the version stays 0;
    // finalizing a null statement does nothing.
    if (sqlite3_prepare_v2(p, "SELECT Version FROM DBInfo", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) iVersion = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return iVersion;
}

bool bSmxVersionHolds(sqlite3* p, const std::string& sCondition) {
    // An element without a version condition applies to any version, and DBInfo is not read.
    if (sCondition.empty()) return true;
    if (sCondition.size() < 5) return false;
    const std::string sWord = sCondition.substr(0, 4);
    const int iNumber = std::atoi(sCondition.c_str() + 4);
    const int iVersion = iSmxDbVersion(p);
    if (sWord == "大於") return iVersion > iNumber;
    if (sWord == "小於") return iVersion < iNumber;
    if (sWord == "等於") return iVersion == iNumber;
    return false;
}

}  // namespace

int iApplyMaintainSqlText(const std::string& sText, const std::string& sScript) {
    C_XmlElementRef x;
    if (!x.bParseText(sText) || !x.bFindElement("MAINTAINSQL") || !x.bIntoElement()) {
        iBugOut(0, "[cvstrans] %s: no maintenance script", sScript.c_str());
        return 0;
    }
    int nRun = 0;
    while (x.bFindElement("FILE")) {
        const std::string sVersion = x.sGetAttribute("version");
        std::string sName = x.sGetAttribute("name");
        const std::string sSql = x.sGetData();
        if (sName.rfind(".\\", 0) == 0 || sName.rfind("./", 0) == 0) sName.erase(0, 2);
        std::string sNative;
        if (!N_Platform::bOutsidePath(sName, sNative)) {
            iBugOut(0, "[cvstrans] %s: database [%s] outside the data folder refused", sScript.c_str(),
                    x.sGetAttribute("name").c_str());
            continue;
        }
        // Declared inside the loop, so each element gets its own connection, and it is released on
        // the early continue paths as well.
        C_SQLiteDb db;
        if (!db.bOpen(sName.c_str(), false)) continue;
        sqlite3* p = db.pHandle();
        sqlite3_db_config(p, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_set_authorizer(p, &iSmxAuthorize, nullptr);
        if (!bSmxVersionHolds(p, sVersion)) continue;
        // Statements that succeed are committed together, and one refused does not stop the rest.
        // With three ordinary statements and the second refused, the first and third are stored
        // and nRun grows by 2.
        sqlite3_exec(p, "BEGIN", nullptr, nullptr, nullptr);
        for (const std::string& sStatement : vSmxStatements(sSql)) {
            char* pszError = nullptr;
            if (sqlite3_exec(p, sStatement.c_str(), nullptr, nullptr, &pszError) == SQLITE_OK) {
                ++nRun;
            } else {
                iBugOut(0, "[cvstrans] %s: statement refused [%s]: %s", sScript.c_str(), sStatement.c_str(),
                        pszError ? pszError : "");
            }
            // The message is allocated by SQLite and must go back through its own free, which
            // accepts null after a success.
            sqlite3_free(pszError);
        }
        sqlite3_exec(p, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_set_authorizer(p, nullptr, nullptr);
    }
    return nRun;
}

int iApplyDropMaintainSql(const std::string& sFolder) {
    // The names are collected before any script runs, so the search is finished by then. The set
    // also sorts them, which makes "20130105.SMX" run before "20130106.SMX" whatever order the
    // folder lists them in.
    std::set<std::string> setNames;
    C_FindFile find;
    for (bool b = find.bFindFirst(sFolder + "*.SMX"); b; b = find.bFindNext())
        if (!find.bIsFolder()) setNames.insert(find.sFileName());
    int n = 0;
    for (const std::string& sName : setNames) {
        std::string sText;
        // A file that cannot be read is skipped without a trace in the log, and the others still
        // run.
        if (eReadWholeFile(sFolder + sName, sText) != E_FileRead::kRead) continue;
        n += iApplyMaintainSqlText(sText, sName);
    }
    return n;
}
