/*
 * Formats the error text once, at construction, and gives each exception object its own copy. The
 * text comes from sqlite3_mprintf, so sqlite3_free must release it, and copying duplicates it
 * because two objects sharing one pointer would free it twice.
 */
#include "foundation/CppSQLite3Exception.h"

#include <sqlite3.h>

CppSQLite3Exception::CppSQLite3Exception(int iErrCode, const char* pszDetail)
    : m_iErrCode(iErrCode),
      m_pszMessage(sqlite3_mprintf("%s[%d]: %s", szCodeName(iErrCode), iErrCode, pszDetail ? pszDetail : "")) {}

CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& other)
    : m_iErrCode(other.m_iErrCode),
      m_pszMessage(other.m_pszMessage ? sqlite3_mprintf("%s", other.m_pszMessage) : nullptr) {}

// The duplicate is made before the old text is freed. A null message, which sqlite3_mprintf leaves
// when memory runs out, stays null and reads back as "".
CppSQLite3Exception& CppSQLite3Exception::operator=(const CppSQLite3Exception& other) {
    if (this != &other) {
        char* pCopy = other.m_pszMessage ? sqlite3_mprintf("%s", other.m_pszMessage) : nullptr;
        sqlite3_free(m_pszMessage);
        m_pszMessage = pCopy;
        m_iErrCode = other.m_iErrCode;
    }
    return *this;
}

CppSQLite3Exception::~CppSQLite3Exception() { sqlite3_free(m_pszMessage); }

const char* CppSQLite3Exception::szCodeName(int iErrCode) {
    // The code itself is the index, so the order of the names matters: 5 gives SQLITE_BUSY, while
    // 261 lies past the end and falls through to UNKNOWN_ERROR.
    static const char* const kNames[] = {
        "SQLITE_OK",       "SQLITE_ERROR",    "SQLITE_INTERNAL", "SQLITE_PERM",       "SQLITE_ABORT",
        "SQLITE_BUSY",     "SQLITE_LOCKED",   "SQLITE_NOMEM",    "SQLITE_READONLY",   "SQLITE_INTERRUPT",
        "SQLITE_IOERR",    "SQLITE_CORRUPT",  "SQLITE_NOTFOUND", "SQLITE_FULL",       "SQLITE_CANTOPEN",
        "SQLITE_PROTOCOL", "SQLITE_EMPTY",    "SQLITE_SCHEMA",   "SQLITE_TOOBIG",     "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE",   "SQLITE_NOLFS",    "SQLITE_AUTH",       "SQLITE_FORMAT",
        "SQLITE_RANGE",
    };
    if (iErrCode >= 0 && iErrCode < static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[iErrCode];
    switch (iErrCode) {
    case 100: return "SQLITE_ROW";
    case 101: return "SQLITE_DONE";
    case CPPSQLITE_ERROR: return "CPPSQLITE_ERROR";
    default: return "UNKNOWN_ERROR";
    }
}
