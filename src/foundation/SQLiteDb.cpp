#include "foundation/SQLiteDb.h"

#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/SQLiteOpenMode.h"
#include "platform/Big5.h"

#include <sqlite3.h>

#include <cstdio>
#include <mutex>

namespace {

constexpr int kBusyTimeoutMs = 60000;
constexpr size_t kColumnNameMax = 31;
constexpr size_t kDeclTypeMax = 255;

}  // namespace

C_SQLiteDb::~C_SQLiteDb() { vClose(); }

void C_SQLiteDb::vSetResult(int iRc, const char* pszText) {
    m_iLastError = iRc;
    if (iRc == SQLITE_OK) m_sLastError.clear();
    else m_sLastError = pszText ? pszText : (m_pDb ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(iRc));
}

void C_SQLiteDb::vTraceFault(int iRc, int iLine) {
    iBugOut(0, "SQL Exec.. Error Code=%d, [%s][%d]", iRc, kSQLiteDbSource, iLine);
}

bool C_SQLiteDb::bOpen(const char* pszPath, bool bReadOnly) {
    vClose();
    const std::string sPath = N_System::N_Data::sSQLiteNativePath(pszPath);
    const int iFlags = bReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(sPath.c_str(), &m_pDb, iFlags, nullptr);
    if (rc != SQLITE_OK) {
        const char* pszError = m_pDb ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(rc);
        std::printf("sqlite3_open error [%s]", pszError);
        std::fflush(stdout);
        vSetResult(rc, pszError);
        sqlite3_close(m_pDb);
        m_pDb = nullptr;
        return false;
    }
    N_System::N_Data::vApplySQLiteOpenPragmas(m_pDb);
    sqlite3_busy_timeout(m_pDb, kBusyTimeoutMs);
    vSetResult(SQLITE_OK);
    return true;
}

void C_SQLiteDb::vClose() {
    if (!m_pDb) return;
    // close_v2 keeps the connection until the statements handed out by
    // tGenStatement are finalized, so none of them is left dangling.
    int rc = sqlite3_close_v2(m_pDb);
    if (rc != SQLITE_OK) iBugOut(0, "SQL vClose Error.. Code=%d, [%s][%d]", rc, kSQLiteDbSource, 446);
    m_pDb = nullptr;
}

int C_SQLiteDb::iExec(const char* pszSql) {
    if (!m_pDb) {
        vSetResult(SQLITE_MISUSE, "Database not open");
        return 0;
    }
    char* pszError = nullptr;
    int rc = sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, &pszError);
    if (rc != SQLITE_OK) {
        std::printf("sqlite3_exec error(%d)[%s] ", rc, pszError ? pszError : "");
        std::fflush(stdout);
        vSetResult(rc, pszError);
        sqlite3_free(pszError);
        return 0;
    }
    vSetResult(SQLITE_OK);
    return sqlite3_changes(m_pDb);
}

sqlite3_stmt* C_SQLiteDb::pPrepare(const char* pszSql) {
    if (!m_pDb) {
        vSetResult(SQLITE_MISUSE, "Database not open");
        return nullptr;
    }
    sqlite3_stmt* pStmt = nullptr;
    int rc = sqlite3_prepare_v2(m_pDb, pszSql, -1, &pStmt, nullptr);
    if (rc != SQLITE_OK) {
        vSetResult(rc);
        vTraceFault(rc, 388);
        return nullptr;
    }
    if (!pStmt) {  // only white space or a comment
        vSetResult(SQLITE_MISUSE, "not an SQL statement");
        return nullptr;
    }
    vSetResult(SQLITE_OK);
    return pStmt;
}

int C_SQLiteDb::iQuery(C_DataSetTable* pTable, const char* pszSql) {
    sqlite3_stmt* pStmt = pPrepare(pszSql);
    if (!pStmt) return 0;
    int iResult = iFillTable(pStmt, pTable);
    sqlite3_finalize(pStmt);
    return iResult;
}

sqlite3_stmt* C_SQLiteDb::pPrepareBound(const char* pszSql, const std::vector<std::string>& vValues) {
    sqlite3_stmt* pStmt = pPrepare(pszSql);
    if (!pStmt) return nullptr;
    for (size_t i = 0; i < vValues.size(); ++i) {
        const int rc = sqlite3_bind_text(pStmt, static_cast<int>(i) + 1, vValues[i].c_str(), -1, SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) {
            vSetResult(rc);
            sqlite3_finalize(pStmt);
            return nullptr;
        }
    }
    return pStmt;
}

int C_SQLiteDb::iQuery(C_DataSetTable* pTable, const char* pszSql, const std::vector<std::string>& vValues) {
    sqlite3_stmt* pStmt = pPrepareBound(pszSql, vValues);
    if (!pStmt) return 0;
    const int iResult = iFillTable(pStmt, pTable);
    sqlite3_finalize(pStmt);
    return iResult;
}

int C_SQLiteDb::iFirstInt(sqlite3_stmt* pStmt, int iLine) {
    int iResult = 0;
    int rc = sqlite3_step(pStmt);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_count(pStmt) > 0 && sqlite3_column_type(pStmt, 0) != SQLITE_NULL)
            iResult = sqlite3_column_int(pStmt, 0);
        vSetResult(SQLITE_OK);
    } else if (rc == SQLITE_DONE) {
        vSetResult(SQLITE_OK);
    } else {
        vSetResult(rc);
        vTraceFault(rc, iLine);
    }
    sqlite3_finalize(pStmt);
    return iResult;
}

int C_SQLiteDb::iQueryInt(const char* pszSql) {
    sqlite3_stmt* pStmt = pPrepare(pszSql);
    return pStmt ? iFirstInt(pStmt, 523) : 0;
}

int C_SQLiteDb::iQueryIntBound(const char* pszSql, const char* pszParam) {
    sqlite3_stmt* pStmt = pPrepare(pszSql);
    if (!pStmt) return 0;
    int rc = sqlite3_bind_text(pStmt, 1, pszParam ? pszParam : "", -1, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        vSetResult(rc);
        sqlite3_finalize(pStmt);
        return 0;
    }
    return iFirstInt(pStmt, 523);
}

bool C_SQLiteDb::bTableExists(const char* pszName) {
    return iQueryIntBound("select count(*) from sqlite_master where type='table' and name=?", pszName) > 0;
}

bool C_SQLiteDb::bIndexExists(const char* pszName) {
    return iQueryIntBound("select count(*) from sqlite_master where type='index' and name=?", pszName) > 0;
}

C_SQLiteStmt C_SQLiteDb::tGenStatement(const char* pszSql) {
    sqlite3_stmt* pStmt = pPrepare(pszSql);
    if (!pStmt)
        iBugOut(0, "tGenStatement Fail.., SQL=[%s], [%s][%d]", pszSql ? pszSql : "", kSQLiteDbSource, 537);
    return C_SQLiteStmt(m_pDb, pStmt);
}

int C_SQLiteDb::iTypeFromName(const char* pszDeclType) {
    if (!pszDeclType) return DSTYPE_STRING;
    std::string s(pszDeclType);
    if (s.size() > kDeclTypeMax) s.resize(kDeclTypeMax);
    s = N_Platform::sBig5Upper(s);
    auto bHas = [&](const char* p) { return s.find(p) != std::string::npos; };
    if (bHas("UINT8")) return DSTYPE_UINT8;
    if (bHas("UINT16")) return DSTYPE_UINT16;
    if (bHas("UINT")) return DSTYPE_UINT32;
    if (bHas("INT8")) return DSTYPE_INT8;
    if (bHas("INT16")) return DSTYPE_INT16;
    if (bHas("INT")) return DSTYPE_INT32;
    if (bHas("STRING")) return DSTYPE_STRING;
    if (bHas("CHAR") || bHas("TEXT") || bHas("DATE") || bHas("TIME")) return DSTYPE_STRING;
    if (bHas("BINARY") || bHas("BLOB") || bHas("IMAGE")) return DSTYPE_BINARY;
    if (bHas("RAW")) return DSTYPE_BINARY;
    return DSTYPE_DOUBLE;
}

namespace {

// Adds the column as the wrapper creates them; every integer type wider
// than 16 bits, and the unsigned small ones, become INT32.
void vAddColumn(C_DataSetTableRef& ref, const std::string& sName, int iType) {
    switch (iType) {
    case DSTYPE_STRING: ref.bAddStringColumn(sName, ""); break;
    case DSTYPE_BINARY: ref.bAddBinaryColumn(sName); break;
    case DSTYPE_DOUBLE: ref.bAddDoubleColumn(sName, 0); break;
    case DSTYPE_INT8: ref.bAddInt8Column(sName); break;
    case DSTYPE_INT16: ref.bAddInt16Column(sName); break;
    default: ref.bAddInt32Column(sName); break;
    }
}

void vStoreValue(C_DataSetCell&& cell, int iType, sqlite3_stmt* pStmt, int iCol) {
    switch (iType) {
    case DSTYPE_STRING: {
        const unsigned char* p = sqlite3_column_text(pStmt, iCol);
        cell.vSetString(std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(pStmt, iCol)));
        break;
    }
    case DSTYPE_BINARY: {
        const void* p = sqlite3_column_blob(pStmt, iCol);
        int n = sqlite3_column_bytes(pStmt, iCol);
        if (p && n > 0) cell.vSetBinary(p, n);
        break;
    }
    case DSTYPE_DOUBLE: cell.vSetDouble(sqlite3_column_double(pStmt, iCol)); break;
    case DSTYPE_INT8:
    case DSTYPE_UINT8: cell.vSetInt8(static_cast<int>(sqlite3_column_int64(pStmt, iCol))); break;
    case DSTYPE_INT16:
    case DSTYPE_UINT16: cell.vSetInt16(static_cast<int>(sqlite3_column_int64(pStmt, iCol))); break;
    case DSTYPE_INT32:
    case DSTYPE_UINT32:
        // The low 32 bits, so that UINT32 values above INT32_MAX survive.
        cell.vSetInt32(static_cast<int32_t>(static_cast<uint32_t>(sqlite3_column_int64(pStmt, iCol))));
        break;
    default: break;
    }
}

}  // namespace

int C_SQLiteDb::iFillTable(sqlite3_stmt* pStmt, C_DataSetTable* pTable) {
    if (!pStmt || !pTable || !pTable->pBody()) return 0;
    C_DataSetTableBody* pBody = pTable->pBody();
    int rc = sqlite3_step(pStmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        vSetResult(rc);
        vTraceFault(rc, 471);
        return 0;
    }

    const int iCols = sqlite3_column_count(pStmt);
    std::vector<int> vTarget(iCols, -1);
    C_DataSetTableRef ref(pTable);
    for (int i = 0; i < iCols; ++i) {
        const char* pszName = sqlite3_column_name(pStmt, i);
        std::string sName = pszName ? pszName : "";
        sName.resize(N_Platform::uBig5CutPos(sName, kColumnNameMax));
        vAddColumn(ref, sName, iTypeFromName(sqlite3_column_decltype(pStmt, i)));
        vTarget[i] = pBody->iFindColumn(sName);
    }

    while (rc == SQLITE_ROW) {
        {
            // A reader on another thread never sees a half-filled row.
            std::lock_guard<std::recursive_mutex> lock(pBody->rLock());
            const int iRow = pBody->iAppendRow();
            for (int i = 0; i < iCols; ++i) {
                const int iTarget = vTarget[i];
                if (iTarget < 0 || !pBody->bColumnAlive(iTarget)) continue;
                if (sqlite3_column_type(pStmt, i) == SQLITE_NULL) continue;
                vStoreValue(C_DataSetCell(pTable, iTarget, iRow), pBody->iColumnTypeAt(iTarget), pStmt, i);
            }
        }
        rc = sqlite3_step(pStmt);
    }
    if (rc != SQLITE_DONE) {
        // The rows read so far stay; the caller sees the failure.
        vSetResult(rc);
        vTraceFault(rc, 471);
    } else {
        vSetResult(SQLITE_OK);
    }
    return pBody->iRowCount();
}
