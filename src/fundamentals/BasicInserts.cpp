// The per-table inserts of the statement files' INSERT lines: the values
// come from the INSERT INTO component and reach SQLite only as bound
// parameters; the table names come from the schema list.
#include "fundamentals/BasicSql.h"

#include "foundation/BugOut.h"
#include "foundation/CppSQLite3DB.h"
#include "fundamentals/BasicSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using namespace N_BasicSchema;

struct T_InsertSpec {
    int iPosition;
    const char* pszEmpty;  // what an empty numeric value becomes: "0" or "NULL"
    bool bTwin;            // the "_CNSOD" twin while the switch is on
    const char* pszDeleteError;
    const char* pszInsertError;
};

constexpr T_InsertSpec kInsertSpecs[] = {
    {BAS_CORBAS, "NULL", false, "SQLite_InsertCompanyData Delete DBERR", "SQLite_InsertCompanyData Insert DBERR"},
    {BAS_BBSCOR, "NULL", false, "SQLite_InsertCompanyData2 Delete DBERR", "SQLite_InsertCompanyData2 Insert DBERR"},
    {BAS_INCOME_STAT, "0", true, "SQLite_InsertIncomeStat Delete DBERR", "SQLite_InsertIncomeStat insert DBERR"},
    {BAS_BLNC_SHEET, "NULL", true, "SQLite_InsertBalanceSheet Delete DBERR", "SQLite_InsertBalanceSheet insert DBERR"},
    {BAS_FIN_ANALYSIS, "0", true, "SQLite_InsertFinAnalysis Delete DBERR", "SQLite_InsertFinAnalysis insert DBERR"},
    {BAS_FIN_SOLD, "0", true, "SQLite_InsertFinSold Delete DBERR", "SQLite_InsertFinSold insert DBERR"},
    {BAS_FIN_EARN, "NULL", true, "SQLite_InsertFinEarn Delete DBERR", "SQLite_InsertFinEarn insert DBERR"},
    {BAS_FIC_DIV, "NULL", false, "SQLite_InsertFicDiv Delete DBERR", "SQLite_InsertFicDiv insert DBERR"},
    {BAS_FIC_CASH, "NULL", false, "SQLite_InsertFicCash Delete DBERR", "SQLite_InsertFicCash insert DBERR"},
    {BAS_FIC_MET, "NULL", false, "SQLite_InsertFicMet Delete DBERR", "SQLite_InsertFicMet insert DBERR"},
    {BAS_BLNC_SHEET_IFRS, "NULL", false, "SQLite_InsertBalanceSheetIFRS delete DBERR",
     "SQLite_InsertBalanceSheetIFRS insert DBERR"},
    {BAS_CASH_FLOW_IFRS, "NULL", false, "SQLite_InsertCashFlowIFRS delete DBERR",
     "SQLite_InsertCashFlowIFRS insert DBERR"},
    {BAS_INCOME_STAT_IFRS, "0", false, "SQLite_InsertIncomeStatIFRS detete DBERR",
     "SQLite_InsertIncomeStatIFRS insert DBERR"},
    {BAS_CURRENCY_STAT, "NULL", true, "SQLite_InsertCurrencyStat delete DBERR", "SQLite_InsertCurrencyStat insert DBERR"},
};

const T_InsertSpec* pInsertSpec(int iPosition) {
    for (const T_InsertSpec& t : kInsertSpecs)
        if (t.iPosition == iPosition) return &t;
    return nullptr;
}

struct T_InsertColumn {
    std::string sName;
    bool bText;
};
struct T_InsertLayout {
    std::vector<T_InsertColumn> vColumns;
    std::vector<int> vKeys;  // column indexes of the primary key
};

std::string sTrimmedInsertPiece(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    size_t e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The columns and key of a column-definition text of the schema.
T_InsertLayout tInsertLayoutOf(const char* pszColumns) {
    T_InsertLayout t;
    std::vector<std::string> vPieces;
    std::string sPiece;
    int iDepth = 0;
    for (const char* p = pszColumns; *p; ++p) {
        if (*p == '(') ++iDepth;
        if (*p == ')') --iDepth;
        if (*p == ',' && iDepth == 0) {
            vPieces.push_back(sTrimmedInsertPiece(sPiece));
            sPiece.clear();
        } else {
            sPiece += *p;
        }
    }
    vPieces.push_back(sTrimmedInsertPiece(sPiece));
    std::string sKey;
    for (const std::string& s : vPieces) {
        if (s.rfind("PRIMARY KEY", 0) == 0) {
            sKey = s.substr(s.find('(') + 1);
            sKey.erase(sKey.find(')'));
            continue;
        }
        const size_t uBlank = s.find(' ');
        t.vColumns.push_back({s.substr(0, uBlank), s.compare(uBlank + 1, 4, "char") == 0});
    }
    size_t uStart = 0;
    while (uStart <= sKey.size()) {
        size_t uEnd = sKey.find(',', uStart);
        if (uEnd == std::string::npos) uEnd = sKey.size();
        const std::string sName = sTrimmedInsertPiece(sKey.substr(uStart, uEnd - uStart));
        for (size_t i = 0; i < t.vColumns.size(); ++i)
            if (t.vColumns[i].sName == sName) t.vKeys.push_back(static_cast<int>(i));
        uStart = uEnd + 1;
    }
    return t;
}

enum E_InsertBind { BIND_OK, BIND_NOT_A_NUMBER, BIND_ERROR };

// A number as the import files write one: a sign, decimal digits with a
// point, an exponent. strtod alone would also take "0x1A", "inf" and "nan".
bool bDecimalNumberText(const std::string& s) {
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t uDigits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++uDigits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++uDigits;
    }
    if (uDigits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t uExponent = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++uExponent;
        if (uExponent == 0) return false;
    }
    return i == n;
}

// Binds a numeric value: "NULL" as SQL NULL, an integer as an integer,
// another number as a double (blanks around it allowed).
E_InsertBind eBindInsertNumber(sqlite3_stmt* p, int iParam, const std::string& sValue) {
    const std::string s = sTrimmedInsertPiece(sValue);
    int rc;
    if (s == "NULL") {
        rc = sqlite3_bind_null(p, iParam);
    } else {
        if (!bDecimalNumberText(s)) return BIND_NOT_A_NUMBER;
        char* pEnd = nullptr;
        errno = 0;
        const long long ll = std::strtoll(s.c_str(), &pEnd, 10);
        if (*pEnd == '\0' && errno == 0) {
            rc = sqlite3_bind_int64(p, iParam, ll);
        } else {
            errno = 0;
            const double d = std::strtod(s.c_str(), &pEnd);
            if (*pEnd != '\0' || errno == ERANGE) return BIND_NOT_A_NUMBER;
            rc = sqlite3_bind_double(p, iParam, d);
        }
    }
    return rc == SQLITE_OK ? BIND_OK : BIND_ERROR;
}

bool bInsertNumberReads(const std::string& sValue) {
    const std::string s = sTrimmedInsertPiece(sValue);
    if (s == "NULL") return true;
    if (!bDecimalNumberText(s)) return false;
    errno = 0;
    const double d = std::strtod(s.c_str(), nullptr);
    (void)d;
    return errno != ERANGE;
}

}  // namespace

int16_t C_BAS_SQL::iInsertRow(int iPosition, int16_t iCount) {
    const T_InsertSpec* pSpec = pInsertSpec(iPosition);
    if (!pSpec || !m_bOpen) return 0;
    // A consolidated INCOME_STAT or BLNC_SHEET lands in the table of the
    // consolidated IFRS figures, which bears the twin's name: its layout
    // decides the count (20 values for a balance sheet, 16 are refused).
    int iLayout = iPosition;
    if (m_pDb && bCnsod && iPosition == BAS_INCOME_STAT) iLayout = BAS_INCOME_STAT_CNSOD;
    if (m_pDb && bCnsod && iPosition == BAS_BLNC_SHEET) iLayout = BAS_BLNC_SHEET_CNSOD;
    const T_InsertLayout tLayout = tInsertLayoutOf(kTables[iLayout].pszColumns);
    const int nColumns = static_cast<int>(tLayout.vColumns.size());
    if (iCount != nColumns || m_tInsertInto.iGetCount() != iCount) return 0;
    for (int i = 0; i < nColumns; ++i)
        if (!tLayout.vColumns[static_cast<size_t>(i)].bText && m_tInsertInto.sValue(i).empty())
            m_tInsertInto.vSetValue(i, pSpec->pszEmpty);

    // A value that is no number fails the delete (a key) or the insert like
    // a database error: the day's file is not applied. It is found before
    // anything of its key is deleted.
    for (int i = 0; i < nColumns; ++i) {
        if (tLayout.vColumns[static_cast<size_t>(i)].bText) continue;
        if (!bInsertNumberReads(m_tInsertInto.sValue(i))) {
            const bool bKey = std::find(tLayout.vKeys.begin(), tLayout.vKeys.end(), i) != tLayout.vKeys.end();
            iBugOut(0, "%s", bKey ? pSpec->pszDeleteError : pSpec->pszInsertError);
            return -1;
        }
    }

    char szTable[30];
    std::snprintf(szTable, sizeof szTable, pSpec->bTwin && bCnsod ? "%s_CNSOD" : "%s", kTables[iPosition].pszName);
    sqlite3* pDb = m_pDb->pHandle();

    // The table as it stands (an older database may keep another layout).
    {
        sqlite3_stmt* p = nullptr;
        const std::string sProbe = std::string("SELECT * FROM ") + szTable + " LIMIT 0";
        if (sqlite3_prepare_v2(pDb, sProbe.c_str(), -1, &p, nullptr) != SQLITE_OK) {
            sqlite3_finalize(p);
            iBugOut(0, "%s", pSpec->pszDeleteError);
            return -1;
        }
        const int nStored = sqlite3_column_count(p);
        sqlite3_finalize(p);
        if (nStored != nColumns) return 0;
    }

    // Binds the listed columns' values from parameter 1; false stops the
    // statement with the result in iResult.
    auto bBind = [&](sqlite3_stmt* p, const std::vector<int>& vIndexes, const char* pszError, int16_t& iResult) {
        int iParam = 1;
        for (int i : vIndexes) {
            const std::string& sValue = m_tInsertInto.sValue(i);
            E_InsertBind e;
            if (tLayout.vColumns[static_cast<size_t>(i)].bText)
                e = sqlite3_bind_text(p, iParam, sValue.c_str(), static_cast<int>(sValue.size()), SQLITE_TRANSIENT) ==
                            SQLITE_OK
                        ? BIND_OK
                        : BIND_ERROR;
            else
                e = eBindInsertNumber(p, iParam, sValue);
            if (e == BIND_NOT_A_NUMBER || e == BIND_ERROR) {
                iBugOut(0, "%s", pszError);
                iResult = -1;
                return false;
            }
            ++iParam;
        }
        return true;
    };
    auto iRun = [&](const std::string& sSql, const std::vector<int>& vIndexes, const char* pszError) -> int16_t {
        sqlite3_stmt* p = nullptr;
        if (sqlite3_prepare_v2(pDb, sSql.c_str(), -1, &p, nullptr) != SQLITE_OK) {
            sqlite3_finalize(p);
            iBugOut(0, "%s", pszError);
            return -1;
        }
        int16_t iResult = 1;
        if (bBind(p, vIndexes, pszError, iResult)) {
            if (sqlite3_step(p) != SQLITE_DONE) {
                iBugOut(0, "%s", pszError);
                iResult = -1;
            }
        }
        sqlite3_finalize(p);
        return iResult;
    };

    // NULL-safe equality: a key put as NULL deletes its own row, so that a
    // file applied twice leaves the same rows.
    std::string sDelete = std::string("DELETE FROM ") + szTable + " WHERE ";
    for (size_t i = 0; i < tLayout.vKeys.size(); ++i) {
        if (i) sDelete += " AND ";
        sDelete += tLayout.vColumns[static_cast<size_t>(tLayout.vKeys[i])].sName + " IS ?";
    }
    int16_t r = iRun(sDelete, tLayout.vKeys, pSpec->pszDeleteError);
    if (r != 1) return r;

    std::string sInsert = std::string("INSERT INTO ") + szTable + " VALUES (";
    std::vector<int> vAll;
    for (int i = 0; i < nColumns; ++i) {
        sInsert += i ? ",?" : "?";
        vAll.push_back(i);
    }
    sInsert += ")";
    return iRun(sInsert, vAll, pSpec->pszInsertError);
}

int16_t C_BAS_SQL::SQLite_InsertCompanyData(int16_t n) { return iInsertRow(BAS_CORBAS, n); }
int16_t C_BAS_SQL::SQLite_InsertCompanyData2(int16_t n) { return iInsertRow(BAS_BBSCOR, n); }
int16_t C_BAS_SQL::SQLite_InsertIncomeStat(int16_t n) { return iInsertRow(BAS_INCOME_STAT, n); }
int16_t C_BAS_SQL::SQLite_InsertBalanceSheet(int16_t n) { return iInsertRow(BAS_BLNC_SHEET, n); }
int16_t C_BAS_SQL::SQLite_InsertFinAnalysis(int16_t n) { return iInsertRow(BAS_FIN_ANALYSIS, n); }
int16_t C_BAS_SQL::SQLite_InsertFinSold(int16_t n) { return iInsertRow(BAS_FIN_SOLD, n); }
int16_t C_BAS_SQL::SQLite_InsertFinEarn(int16_t n) { return iInsertRow(BAS_FIN_EARN, n); }
int16_t C_BAS_SQL::SQLite_InsertFicDiv(int16_t n) { return iInsertRow(BAS_FIC_DIV, n); }
int16_t C_BAS_SQL::SQLite_InsertFicCash(int16_t n) { return iInsertRow(BAS_FIC_CASH, n); }
int16_t C_BAS_SQL::SQLite_InsertFicMet(int16_t n) { return iInsertRow(BAS_FIC_MET, n); }
int16_t C_BAS_SQL::SQLite_InsertBalanceSheetIFRS(int16_t n) { return iInsertRow(BAS_BLNC_SHEET_IFRS, n); }
int16_t C_BAS_SQL::SQLite_InsertCashFlowIFRS(int16_t n) { return iInsertRow(BAS_CASH_FLOW_IFRS, n); }
int16_t C_BAS_SQL::SQLite_InsertIncomeStatIFRS(int16_t n) { return iInsertRow(BAS_INCOME_STAT_IFRS, n); }
int16_t C_BAS_SQL::SQLite_InsertCurrencyStat(int16_t n) { return iInsertRow(BAS_CURRENCY_STAT, n); }
