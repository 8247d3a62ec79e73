/*
 * Condenses the fundamentals tables into one summary row per stock and hands the summary tables
 * out as whole-result tables. A build walks the stock name directory, skips codes that are not
 * ordinary stocks, reads the newest source rows of each remaining stock and replaces its summary
 * row through vWriteRow. The readers of DIVCASH, SOLDEARN, INCOMEAB and FINANCE fill an empty
 * table first, while the FINHEALTH reader expects it to be built already. The m_bCnsod switch
 * picks the "_CNSOD" twins for sources and targets alike, so it must be set before a build or a
 * read. Nothing is read or written until bOpen has succeeded.
 */
#include "fundamentals/BrieflyResultSql.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/CppSQLite3DB.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/FolderUtil.h"
#include "foundation/StockInfoKeys.h"
#include "fundamentals/BasicSchema.h"
#include "fundamentals/BasicSql.h"
#include "fundamentals/SummarySchema.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"
#include "kernel/StockNameDirectory.h"
#include "fundamentals/ExpertRecords.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// One source query of one stock: the code bound as the first parameter.
class C_SummaryQuery {
public:
    // When the prepare fails the constructor throws and the destructor does not run; SQLite leaves
    // the statement null in that case, so nothing leaks. The code is bound with SQLITE_TRANSIENT,
    // so SQLite keeps its own copy and the caller's string may go away.
    C_SummaryQuery(sqlite3* db, const std::string& sSql, const std::string& sCode) : m_db(db) {
        if (sqlite3_prepare_v2(db, sSql.c_str(), -1, &m_p, nullptr) != SQLITE_OK) vThrow();
        sqlite3_bind_text(m_p, 1, sCode.c_str(), static_cast<int>(sCode.size()), SQLITE_TRANSIENT);
    }
    ~C_SummaryQuery() { sqlite3_finalize(m_p); }
    C_SummaryQuery(const C_SummaryQuery&) = delete;
    C_SummaryQuery& operator=(const C_SummaryQuery&) = delete;
    // Parameter numbers start at 1 and the code already holds 1, so further values start at 2.
    // Bind before the first bStep, because SQLite refuses to bind on a statement that is running.
    void vBindInt(int i, int v) { sqlite3_bind_int(m_p, i, v); }
    // The next row; false at the end. A database error throws.
    bool bStep() {
        const int rc = sqlite3_step(m_p);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) vThrow();
        return false;
    }
    // The first row, when the query has one and exactly iColumns columns.
    bool bUsable(int iColumns) { return bStep() && sqlite3_column_count(m_p) == iColumns; }
    // The column getters count from 0 and are meaningful only after a step that returned a row.
    // SQLite reads a NULL as 0 through the numeric getters, so test bNull first wherever 0 and
    // NULL must differ.
    bool bNull(int i) const { return sqlite3_column_type(m_p, i) == SQLITE_NULL; }
    int iInt(int i) const { return sqlite3_column_int(m_p, i); }
    double dReal(int i) const { return sqlite3_column_double(m_p, i); }

private:
    [[noreturn]] void vThrow() const { throw CppSQLite3Exception(sqlite3_errcode(m_db), sqlite3_errmsg(m_db)); }
    sqlite3* m_db;
    sqlite3_stmt* m_p = nullptr;
};

namespace {

// A marker inside the cell vectors, not SQL text: vWriteRow turns a cell with this content into a
// bound NULL.
constexpr const char* kSummaryNull = "NULL";
constexpr size_t kSummaryCell = 150;   // a cell holds at most 149 characters


std::string sSummaryCell(const char* pszFormat, double d) {
    char sz[kSummaryCell];
    std::snprintf(sz, sizeof sz, pszFormat, d);
    return sz;
}
std::string sSummaryInt(int i) {
    char sz[kSummaryCell];
    std::snprintf(sz, sizeof sz, "%d", i);
    return sz;
}
// A real column: "%f", NULL stays "NULL".
void vSummaryReal(std::string& sCell, const C_SummaryQuery& q, int i) {
    // A NULL column leaves the cell as the caller preset it, so the default may be the NULL marker
    // or "0".
    if (!q.bNull(i)) sCell = sSummaryCell("%f", q.dReal(i));
}
void vSummaryIntCell(std::string& sCell, const C_SummaryQuery& q, int i) {
    if (!q.bNull(i)) sCell = sSummaryInt(q.iInt(i));
}

std::string sTwinOf(const char* pszTable, bool bTwin) { return bTwin ? std::string(pszTable) + "_CNSOD" : pszTable; }

// yyyymm: December of the year before for a January.
int iSummaryPreviousMonth(int ym) { return (ym - 1) % 100 == 0 ? ym - 89 : ym - 1; }

// (x - y) * 100 / |y|.
double dSummaryGrowth(double x, double y) { return (x - y) * 100 / std::fabs(y); }

// A whole-result table from a prepared statement, in the layout that
// sqlite3_get_table gives and sqlite3_free_table releases (the entry count
// in front of the column names and the cells).
CppSQLite3Table tSummaryTableOf(sqlite3* db, sqlite3_stmt* p) {
    const int nCols = sqlite3_column_count(p);
    std::vector<char*> v;
    v.push_back(nullptr);   // the entry count, set below
    auto vCopy = [&v](const char* psz) {
        // A SQL NULL is kept as a null pointer, which keeps it distinct from an empty string in
        // the finished table.
        if (!psz) return v.push_back(nullptr);
        const size_t n = std::strlen(psz) + 1;
        char* pCopy = static_cast<char*>(sqlite3_malloc64(n));
        if (pCopy) std::memcpy(pCopy, psz, n);
        v.push_back(pCopy);
    };
    for (int i = 0; i < nCols; ++i) vCopy(sqlite3_column_name(p, i));
    int nRows = 0;
    int rc;
    while ((rc = sqlite3_step(p)) == SQLITE_ROW) {
        for (int i = 0; i < nCols; ++i) vCopy(reinterpret_cast<const char*>(sqlite3_column_text(p, i)));
        ++nRows;
    }
    // The count includes its own entry, as sqlite3_free_table expects. With 2 columns and 3 rows
    // it is 1 + 2 + 6 = 9, and the release frees entries 1 to 8 and then the array.
    v[0] = reinterpret_cast<char*>(static_cast<intptr_t>(v.size()));
    char** pp = static_cast<char**>(sqlite3_malloc64(v.size() * sizeof(char*)));
    if (!pp) {
        // Until the array exists sqlite3_free_table cannot be used, so the copied strings are
        // released one by one; entry 0 is a number and must not be freed.
        for (size_t i = 1; i < v.size(); ++i) sqlite3_free(v[i]);
        throw CppSQLite3Exception(SQLITE_NOMEM, "out of memory");
    }
    std::memcpy(pp, v.data(), v.size() * sizeof(char*));
    // A step error is examined only after the array is assembled, so that one sqlite3_free_table
    // call releases everything copied up to then. The caller gets no partial result.
    if (rc != SQLITE_DONE) {
        sqlite3_free_table(pp + 1);
        throw CppSQLite3Exception(rc, sqlite3_errmsg(db));
    }
    // The table receives the address after the count entry, the same pointer that
    // sqlite3_get_table would hand out.
    return CppSQLite3Table(pp + 1, nRows, nCols);
}

// A query whose parameters are the given codes, as a whole-result table.
CppSQLite3Table tSummaryBound(sqlite3* db, const std::string& sSql, const std::vector<std::string>& vCodes) {
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(db, sSql.c_str(), -1, &p, nullptr) != SQLITE_OK) {
        // The exception is built before the finalize, while the connection still reports the error
        // of the failed prepare.
        CppSQLite3Exception e(sqlite3_errcode(db), sqlite3_errmsg(db));
        sqlite3_finalize(p);
        throw e;
    }
    for (size_t i = 0; i < vCodes.size(); ++i)
        sqlite3_bind_text(p, static_cast<int>(i) + 1, vCodes[i].c_str(), static_cast<int>(vCodes[i].size()),
                          SQLITE_TRANSIENT);
    // The statement belongs to this function and is finalized on both ways out; the returned table
    // holds copies and does not need it.
    try {
        CppSQLite3Table t = tSummaryTableOf(db, p);
        sqlite3_finalize(p);
        return t;
    } catch (...) {
        sqlite3_finalize(p);
        throw;
    }
}

// "basId not in (?,?,...)" for n codes.
std::string sSummaryNotIn(size_t n) {
    // For n = 3 the result is "basId not in (?,?,?)". Both callers ask only with at least one code
    // and bind exactly n of them, in the same order.
    std::string s = "basId not in (";
    for (size_t i = 0; i < n; ++i) s += i ? ",?" : "?";
    return s + ")";
}

}  // namespace

C_BRIEFLY_RESULT_SQL::C_BRIEFLY_RESULT_SQL() : m_pDb(std::make_unique<CppSQLite3DB>()) {
    m_pDb->vSetBusyTimeout(60000);
}

C_BRIEFLY_RESULT_SQL::~C_BRIEFLY_RESULT_SQL() {
    // The close discards a transaction that was not committed.
    try {
        m_pDb->vClose();
    } catch (const CppSQLite3Exception& e) {
        iBugOut(0, "[%s]", e.szErrorMessage());
    }
}

bool C_BRIEFLY_RESULT_SQL::bOpen() {
    m_bOpen = false;
    // SQLite creates a missing file but not its folder, so the folder has to exist before the
    // open.
    if (!bPathExists(C_BAS_SQL::kFolder) && !bMakeDirectoryTree(C_BAS_SQL::kFolder)) return false;
    char szPath[512];
    std::snprintf(szPath, sizeof szPath, "%s\\%s", C_BAS_SQL::kFolder, "BASIC.DB");
    try {
        // The foundation's journal stays, as with C_BAS_SQL: a rebuild that
        // is not committed must really roll back.
        m_pDb->vOpen(szPath);
        // Set before the tables are created, because vCreateTables returns at once while the
        // object counts as closed. The handler below takes it back if a statement fails.
        m_bOpen = true;
        vCreateTables();
    } catch (const CppSQLite3Exception& e) {
        iBugOut(0, "[%s]", e.szErrorMessage());
        m_pDb->vClose();
        m_bOpen = false;
    }
    return m_bOpen;
}

// The source tables are created along with the summary tables because C_SummaryQuery throws when a
// table it names does not exist. An empty source table merely yields no row.
void C_BRIEFLY_RESULT_SQL::vCreateTables() {
    if (!m_bOpen) return;
    vRunBasCreateStatements(*m_pDb, N_BasicSchema::vSummaryCreateStatements());
    vRunBasCreateStatements(*m_pDb, N_BasicSchema::vCreateStatements());
}

// Answers false without running anything when closed; a database error is not caught here and
// reaches the caller as an exception.
bool C_BRIEFLY_RESULT_SQL::bBeginTransaction() {
    if (!m_bOpen) return false;
    m_pDb->iExecDML("BEGIN TRANSACTION");
    return true;
}

bool C_BRIEFLY_RESULT_SQL::bCommitTransaction() {
    if (!m_bOpen) return false;
    m_pDb->iExecDML("COMMIT TRANSACTION");
    return true;
}

// ---- the rebuild ------------------------------------------------------------

bool C_BRIEFLY_RESULT_SQL::bSkipSummaryStock(const std::string& sCode) {
    if (bIsCategoryStock(sCode)) return true;
    if (sCode.compare(0, 2, "00") == 0) return true;
    const C_StockNameTable* pTable = pGetStockNameTable();
    // Without a loaded table nothing else can be told apart: the row is written.
    if (!pTable) return false;
    char sz[24];
    // The lookup uses only the leading digits without leading zeros: "2881A" is looked up as
    // "2881", so a code with a letter suffix is kept when its base code is in the table. A code
    // that starts with no digit is looked up as "0".
    std::snprintf(sz, sizeof sz, "%ld", std::atol(sCode.c_str()));
    return pTable->pFindByCode(sz) == nullptr;
}

// Runs one summary kind over the listed stocks and then the OTC stocks, each as a run of
// consecutive directory rows. An unknown kind, a negative count or a missing OTC start answers 0
// before anything is written, whereas a missing listed start counts as row 0.
int C_BRIEFLY_RESULT_SQL::iBuildSummary(int iKind) {
    if (iKind < kDivCash || iKind > kFinHealth) return 0;
    const int32_t iListed = iGetOldKindCount(0);
    const int32_t iOtc = iGetOldKindCount(1);
    int32_t iFirstOtc = -1;
    // Preset to -1 so that a start the directory does not supply is recognised by the check below.
    N_ApKernel::rStockNameDirectory().iGetKindRange(1, &iFirstOtc);
    if (iListed < 0 || iOtc < 0 || iFirstOtc < 0) return 0;
    int32_t iFirstListed = 0;
    N_ApKernel::rStockNameDirectory().iGetKindRange(0, &iFirstListed);
    iPass(iKind, iListed, iFirstListed < 0 ? 0 : iFirstListed);
    return iPass(iKind, iOtc, iFirstOtc);
}

// These five run one kind over a range chosen by the caller, without the count checks of
// iBuildSummary.
int C_BRIEFLY_RESULT_SQL::iBuildDivCash(int iCount, int iFirst) { return iPass(kDivCash, iCount, iFirst); }
int C_BRIEFLY_RESULT_SQL::iBuildSoldEarn(int iCount, int iFirst) { return iPass(kSoldEarn, iCount, iFirst); }
int C_BRIEFLY_RESULT_SQL::iBuildIncomeAbility(int iCount, int iFirst) { return iPass(kIncomeAbility, iCount, iFirst); }
int C_BRIEFLY_RESULT_SQL::iBuildFinance(int iCount, int iFirst) { return iPass(kFinance, iCount, iFirst); }
int C_BRIEFLY_RESULT_SQL::iBuildFinHealth(int iCount, int iFirst) { return iPass(kFinHealth, iCount, iFirst); }

// Handles directory rows iFirst to iFirst + iCount - 1 and answers 1 even if every row was
// skipped. With a count of 0 the loop does not run. Database errors from the write steps pass
// through and end the pass.
int C_BRIEFLY_RESULT_SQL::iPass(int iKind, int iCount, int iFirst) {
    N_ApKernel::I_StockNameDirectory& rDirectory = N_ApKernel::rStockNameDirectory();
    for (int r = iFirst; r < iFirst + iCount; ++r) {
        // A row outside the directory stands for its spare row: no code.
        T_CommodityLocator tLocator;
        N_ApKernel::T_NameEntry tEntry;
        if (rDirectory.bGetRecord(r, tEntry)) tLocator.vSetKindCode(tEntry.byKind, tEntry.wCode);
        std::string sName = tLocator.sGetName();
        if (sName.size() > 80) sName.resize(80);
        vTeleStockMsg(sName);
        const std::string sCode = tLocator.sGetCode();
        if (sCode.empty() || bSkipSummaryStock(sCode)) continue;
        // Tested after the name has been shown: with a closed store the pass still reports its
        // progress but writes nothing.
        if (!m_bOpen) continue;
        // Each stock's source statements live only for its own write step.
        switch (iKind) {
        case kDivCash: vWriteDivCash(sCode); break;
        case kSoldEarn: vWriteSoldEarn(sCode); break;
        case kIncomeAbility: vWriteIncomeAbility(sCode); break;
        case kFinance: vWriteFinance(sCode); break;
        default: {
            // The sources are prepared here and consumed by the write step. They are finalized at
            // the end of this block, before the next stock.
            T_FinHealthSources aSources;
            vQueryFinHealthSource(sCode, aSources);
            vWriteFinHealth(sCode, aSources);
            break;
        }
        }
    }
    return 1;
}

// Replaces the stock's row by a delete and an insert, so rebuilding a table leaves one row per
// code. vCells[0] must be the code, and the number of cells must match the table's columns, since
// the INSERT names none. The twin is used only if the caller allows it and the switch is on. A
// delete that cannot be prepared leaves the table as it is.
void C_BRIEFLY_RESULT_SQL::vWriteRow(const char* pszTable, bool bTwin, const std::vector<std::string>& vCells) {
    const std::string sTable = sTwinOf(pszTable, bTwin && m_bCnsod);
    sqlite3* db = m_pDb->pHandle();
    const std::string sDelete = "DELETE FROM " + sTable + " WHERE BasID = ?";
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(db, sDelete.c_str(), -1, &p, nullptr) != SQLITE_OK) {
        sqlite3_finalize(p);
        return;
    }
    sqlite3_bind_text(p, 1, vCells[0].c_str(), static_cast<int>(vCells[0].size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(p);
    sqlite3_finalize(p);
    if (rc != SQLITE_DONE) {
        // The old row stays; no second row beside it.
        iBugOut(0, "[基本分析] %s 刪除 [%s] 失敗 [%s]", sTable.c_str(), vCells[0].c_str(), sqlite3_errmsg(db));
        return;
    }
    std::string sInsert = "INSERT INTO " + sTable + " VALUES (?";
    for (size_t i = 1; i < vCells.size(); ++i) sInsert += ",?";
    sInsert += ")";
    // The delete statement is already finalized; the pointer is reset before it is used for the
    // insert.
    p = nullptr;
    if (sqlite3_prepare_v2(db, sInsert.c_str(), -1, &p, nullptr) == SQLITE_OK) {
        // The code as text; the cells are numbers in text, turned into
        // numbers by the columns' affinity, or NULL.
        for (size_t i = 0; i < vCells.size(); ++i) {
            const int k = static_cast<int>(i) + 1;
            // Cell 0 is exempt from the NULL marker, so the code is always bound as text.
            if (i > 0 && vCells[i] == kSummaryNull) sqlite3_bind_null(p, k);
            else sqlite3_bind_text(p, k, vCells[i].c_str(), static_cast<int>(vCells[i].size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(p);
    }
    sqlite3_finalize(p);
}

// Takes the newest stock dividend and the newest cash dividend independently, so the two may come
// from different years. The first query passes over rows whose RISU_DATE has no month and day:
// 20240000 % 10000 is 0, while 20240715 % 10000 is 715.
void C_BRIEFLY_RESULT_SQL::vWriteDivCash(const std::string& sCode) {
    sqlite3* db = m_pDb->pHandle();
    C_SummaryQuery d(db,
                     "select RISU_DATE, EARN_DIV, CAP_DIV, div_year from FIC_DIV where id = ? and "
                     "CAST(RISU_DATE AS INTEGER) % 10000 <> 0 and div_year > 0 order by div_year desc limit 1",
                     sCode);
    C_SummaryQuery c(db, "select cash_date, cash_div, div_year from FIC_CASH where id = ? and div_year > 0 "
                         "order by div_year desc limit 1",
                     sCode);
    // bUsable steps the query to its first row, so it is called once per query; a second call
    // would move past the only row.
    const bool bD = d.bUsable(4), bC = c.bUsable(3);
    std::vector<std::string> v(6, kSummaryNull);
    v[0] = sCode;
    if (!bD && !bC) {
        // With neither source the amounts become 0 and both dates stay NULL. With just one source
        // the cells of the other stay NULL instead.
        v[3] = v[4] = v[5] = "0";
    } else {
        if (bD) {
            vSummaryReal(v[1], d, 0);
            vSummaryReal(v[3], d, 1);
            vSummaryReal(v[4], d, 2);
        }
        if (bC) {
            vSummaryIntCell(v[2], c, 0);
            vSummaryReal(v[5], c, 1);
        }
    }
    vWriteRow("DIVCASH", false, v);
}

// Combines the newest monthly sales row, one FIN_EARN row and the stock's monthly history. The
// earnings rows are fetched in two queries, because a year such as 2024 and a month such as 202403
// share the ym column and would not sort sensibly together.
void C_BRIEFLY_RESULT_SQL::vWriteSoldEarn(const std::string& sCode) {
    sqlite3* db = m_pDb->pHandle();
    const std::string sSold = sTwinOf("FIN_SOLD", m_bCnsod), sEarn = sTwinOf("FIN_EARN", m_bCnsod);
    C_SummaryQuery s(db, "select ym, SALES, ACC_SALES, ACC_SALES_FIS, EXPENSE, ACC_EXPENSE from " + sSold +
                             " where id = ? and ym > 0 order by ym desc limit 1",
                     sCode);
    C_SummaryQuery a(db, "select ym, EARN_CT, EARN_ANNOUNCE from " + sEarn +
                             " where id = ? and ym > 0 and ym <= 100000 order by ym desc limit 1",
                     sCode);
    C_SummaryQuery b(db, "select ym, EARN_CT, EARN_ANNOUNCE from " + sEarn +
                             " where id = ? and ym > 100000 order by ym desc limit 1",
                     sCode);
    const bool bS = s.bUsable(6), bA = a.bUsable(3), bB = b.bUsable(3);
    const C_SummaryQuery* pE = nullptr;
    // With both kinds present, the larger-keyed row wins only if its ym / 100 exceeds the yearly
    // ym. For a yearly 2023, 202403 / 100 = 2024 selects the monthly row, while 202312 / 100 =
    // 2023 keeps the yearly one.
    if (!bA) pE = bB ? &b : nullptr;
    else if (!bB) pE = &a;
    else pE = a.iInt(0) < b.iInt(0) / 100 ? &b : &a;
    // Columns: 0 basID, 1 basYM, 2 basSALES, 3 basLastACC_SALES_R,
    // 4 basLastMSALES_R, 5 basEARN_EPS, 6 basLastYSALES_R, 7 basACC_SALES,
    // 8 basEARN_CT, 9 basACC_SALES_FIS, 10 basEXPENSE, 11 basACC_EXPENSE,
    // 12 basEarn_ESP_YM.
    std::vector<std::string> v(13, kSummaryNull);
    v[0] = sCode;
    if (!bS && !pE) {
        // A stock with neither sales nor earnings still gets a row, with zeros for the figures and
        // NULL for basYM alone.
        v[2] = v[7] = v[9] = v[10] = v[11] = "0";
        v[3] = v[4] = v[6] = sSummaryCell("%f", 0);
        v[5] = v[8] = v[12] = "0";
        vWriteRow("SOLDEARN", true, v);
        return;
    }
    // 0 stands for "no sales month" and is written to basYM as "0".
    const int L = bS && !s.bNull(0) ? s.iInt(0) : 0;
    v[1] = sSummaryInt(L);
    if (bS) vSummaryIntCell(v[2], s, 1);
    // The month before L: 202401 ends in 01 and gives 202401 - 89 = 202312, while 202403 gives
    // 202402.
    const int P = L % 100 == 1 ? L - 89 : L - 1;
    // The monthly history always comes from the plain FIN_SOLD.
    double dPrevious = 0, dLast = 0, dYearAgoAcc = 0, dYearAgo = 0, dCurrentAcc = 0, dCurrent = 0;
    bool bYearAgo = false;
    {
        C_SummaryQuery h(db, "select ym, SALES, ACC_SALES_FIS from FIN_SOLD where id = ? order by ym, kind", sCode);
        while (h.bStep()) {
            const int ym = h.iInt(0);
            const double dSales = h.bNull(1) ? 0 : h.dReal(1);
            const double dAcc = h.bNull(2) ? 0 : h.dReal(2);
            // The rows arrive in ascending order, so dLast ends as the sales of the newest row
            // outside month P. If a month has several kinds, the last kind replaces the earlier
            // ones.
            if (ym == P) dPrevious = dSales;
            else dLast = dSales;
            // Subtracting 100 from a yyyymm value goes back one year: 202403 becomes 202303.
            // bYearAgo records that the row exists, because sales of 0 alone could not tell that.
            if (ym == L - 100) {
                bYearAgo = true;
                dYearAgoAcc = dAcc;
                dYearAgo = dSales;
            } else if (ym == L) {
                dCurrentAcc = dAcc;
                dCurrent = dSales;
            }
        }
    }
    // A zero base gives 0 instead of a division by zero. Growth is measured against the absolute
    // base, so its sign follows the change: from -80 to 120 is 200 * 100 / 80 = 250.
    v[4] = sSummaryCell("%f", dPrevious != 0 ? dSummaryGrowth(dLast, dPrevious) : 0);
    // Without the year-ago month there is no year-over-year figure: both
    // ratios stay NULL rather than showing a month-over-month one.
    if (bYearAgo) {
        v[3] = sSummaryCell("%f", dYearAgoAcc != 0 ? dSummaryGrowth(dCurrentAcc, dYearAgoAcc) : 0);
        v[6] = sSummaryCell("%f", dYearAgo != 0 ? dSummaryGrowth(dCurrent, dYearAgo) : 0);
    }
    if (bS) {
        vSummaryIntCell(v[7], s, 2);
        vSummaryIntCell(v[9], s, 3);
        vSummaryIntCell(v[10], s, 4);
        vSummaryIntCell(v[11], s, 5);
    }
    // The earnings columns from the chosen FIN_EARN row: the achievement
    // rate, the announced estimate in hundredths and its year (a ym up to
    // 100000 is a year, a larger one a month or a date: its first four
    // digits).
    v[8] = v[12] = "0";
    if (pE) {
        vSummaryIntCell(v[8], *pE, 1);
        vSummaryIntCell(v[5], *pE, 2);
        if (!pE->bNull(0)) {
            // Two digits are dropped per round: 20240315 becomes 202403 and then 2024, and 202403
            // becomes 2024 in one round. A plain year is left alone.
            int y = pE->iInt(0);
            while (y > 100000) y /= 100;
            v[12] = sSummaryInt(y);
        }
    }
    vWriteRow("SOLDEARN", true, v);
}

namespace {
// Shared by the INCOMEAB and FINANCE writers, which read these columns by position and require
// exactly 10. A change to the list has to be carried into both.
constexpr const char* kSummaryAnalysisSelect =
    "select yqtr, R_PRF_HOLD_EQU, R_PRF_ASSET, NET_WTH_P_SHARE, R_LDEBT_EQU, R_FIXED_ASSETS, R_LIQUID, R_DYNAMIC, "
    "RCV_TURNOVER, R_NET_INCOME from ";
}  // namespace

// Merges the newest income statement with one ratio of the newest financial analysis; the quarter
// shown is that of the income statement. Only the analysis table follows the switch, as
// INCOME_STAT_IFRS is read in both modes. A stock without source rows still gets a row holding
// just its code.
void C_BRIEFLY_RESULT_SQL::vWriteIncomeAbility(const std::string& sCode) {
    sqlite3* db = m_pDb->pHandle();
    C_SummaryQuery i(db,
                     "select yqtr, OPR_REVENUE_IFRS, OPR_COST_IFRS, GRS_PROFIT_IFRS, NET_INC_P_SHARE_IFRS, "
                     "NET_OPR_INCOME_IFRS, OPR_EXPENSE_IFRS from INCOME_STAT_IFRS where id = ? and yqtr > 0 "
                     "order by yqtr desc limit 1",
                     sCode);
    C_SummaryQuery f(db, std::string(kSummaryAnalysisSelect) + sTwinOf("FIN_ANALYSIS", m_bCnsod) +
                             " where id = ? and yqtr > 0 order by yqtr desc limit 1",
                     sCode);
    const bool bI = i.bUsable(7), bF = f.bUsable(10);
    // 0 basID, 1 basYQTR, 2 basNET_INC_P_SHARE, 3 basPE, 4 basR_NET_INCOME,
    // 5 basGRS_PROFIT, 6 basNET_OPR_INCOME, 7 basOPR_REVENUE, 8 basOPR_COST,
    // 9 basOPR_EXPENSE.
    std::vector<std::string> v(10, kSummaryNull);
    v[0] = sCode;
    // Column 9 of the shared select is R_NET_INCOME, the one analysis figure this table carries.
    if (bF) vSummaryReal(v[4], f, 9);
    if (bI) {
        vSummaryIntCell(v[1], i, 0);
        vSummaryReal(v[7], i, 1);
        vSummaryReal(v[8], i, 2);
        vSummaryReal(v[5], i, 3);
        // basPE carries the earnings per share; the screen divides the price by it.
        vSummaryReal(v[2], i, 4);
        vSummaryReal(v[3], i, 4);
        vSummaryReal(v[6], i, 5);
        vSummaryReal(v[9], i, 6);
    }
    vWriteRow("INCOMEAB", true, v);
}

void C_BRIEFLY_RESULT_SQL::vWriteFinance(const std::string& sCode) {
    C_SummaryQuery f(m_pDb->pHandle(),
                     std::string(kSummaryAnalysisSelect) + sTwinOf("FIN_ANALYSIS", m_bCnsod) +
                         " where id = ? and yqtr > 0 order by yqtr desc limit 1",
                     sCode);
    std::vector<std::string> v(10, kSummaryNull);
    v[0] = sCode;
    if (f.bUsable(10)) {
        vSummaryIntCell(v[1], f, 0);
        // Source column k goes to cell k + 1, because the code occupies cell 0: column 1 fills
        // v[2] and column 8 fills v[9]. Column 9 is not used here.
        for (int k = 1; k <= 8; ++k) vSummaryReal(v[static_cast<size_t>(k) + 1], f, k);
    }
    vWriteRow("FINANCE", true, v);
}

// Only prepares the six queries; vWriteFinHealth steps them. The array order is the contract
// between the two: analysis, income statement, monthly sales, cash dividend, cash flow, balance
// sheet. Each query takes the code as its single parameter, which is what the C_SummaryQuery
// constructor binds.
void C_BRIEFLY_RESULT_SQL::vQueryFinHealthSource(const std::string& sCode, T_FinHealthSources& aSources) {
    sqlite3* db = m_pDb->pHandle();
    const std::string sAnalysis = sTwinOf("FIN_ANALYSIS", m_bCnsod), sSold = sTwinOf("FIN_SOLD", m_bCnsod);
    const std::string aSql[6] = {
        "select yqtr, NET_WTH_P_SHARE, R_NET_INCOME, R_GROSS_PROFIT, R_NON_OPERATE, R_PRF_HOLD_EQU, "
        "R_PRF_ASSET, R_DEBT_ASSETS from " + sAnalysis + " where id = ? and yqtr > 0 order by yqtr desc limit 1",
        "select yqtr, NET_INC_P_SHARE_IFRS, NET_OPR_INCOME_IFRS, NON_OPR_REVENUE_IFRS, OPR_REVENUE_IFRS, "
        "NET_INC_B4_TAX_IFRS from INCOME_STAT_IFRS where id = ? and yqtr > 0 order by yqtr desc limit 1",
        "select ym, SALES from " + sSold + " where id = ? and ym > 0 order by ym desc limit 1",
        "select cash_div from FIC_CASH where id = ? and div_year > 0 order by div_year desc limit 1",
        "select CASH_OPERATE_IFRS, CASH_INVEST_IFRS from CASH_FLOW_IFRS where id = ? and yqtr > 0 "
        "order by yqtr desc limit 1",
        "select CAPITAL_STOCK_IFRS from BLNC_SHEET_IFRS where id = ? and yqtr > 0 order by yqtr desc limit 1"};
    for (size_t k = 0; k < aSources.size(); ++k) aSources[k] = std::make_unique<C_SummaryQuery>(db, aSql[k], sCode);
}

// Each source is optional: one without a row, or with the column NULL, leaves its cells NULL and
// the others are still filled. The sources must be freshly prepared, as bUsable takes their first
// row. Besides the database it reads the stock's day file and other-data file.
void C_BRIEFLY_RESULT_SQL::vWriteFinHealth(const std::string& sCode, T_FinHealthSources& aSources) {
    sqlite3* db = m_pDb->pHandle();
    const std::string sSold = sTwinOf("FIN_SOLD", m_bCnsod);
    C_SummaryQuery& a = *aSources[0];
    C_SummaryQuery& b = *aSources[1];
    C_SummaryQuery& c = *aSources[2];
    C_SummaryQuery& d = *aSources[3];
    C_SummaryQuery& e = *aSources[4];
    C_SummaryQuery& f = *aSources[5];
    // 0 basID, 1 basYQTR, 2 basLastMSALES_R, 3 basLastYSALES_R,
    // 4 basNET_INC_P_SHARE, 5 basPB, 6 basPE, 7 basR_NET_INCOME,
    // 8 basR_GROSS_PROFIT, 9 basNET_IN_RATE, 10 basR_NON_OPERATE,
    // 11 basR_PRF_HOLD_EQU, 12 basR_PRF_ASSET, 13 basR_DEBT_ASSETS,
    // 14 basCASH_DIV, 15 basFREE_CASH_FLOW_IFRS, 16 basCAPITAL_STOCK,
    // 17 basNET_WTH_P_SHARE.
    std::vector<std::string> v(18, kSummaryNull);
    v[0] = sCode;
    if (a.bUsable(8)) {
        vSummaryIntCell(v[1], a, 0);
        if (!a.bNull(1)) {
            const double dWorth = a.dReal(1);
            v[17] = sSummaryCell("%f", dWorth);
            // Price to book from the last day record's close (hundredths).
            KIV::DayHisFile tDay(true);
            if (tDay.bOpen(sCode.c_str())) {
                KIV::CommonRecord<short, 11> r{};
                const int n = tDay.iReadLast(&r, 1);
                // A stored close of 10050 and a net worth of 25 give 10050 / 100.0 / 25 = 4.02. A
                // net worth of 0 or an empty day file leaves basPB NULL.
                if (n == 1 && dWorth != 0)
                    v[5] = sSummaryCell("%f", static_cast<int32_t>(r.m_aValue[0]) / 100.0 / dWorth);
                else if (n < 0) iBugOut(0, "[基本分析] %s 日線檔讀取失敗", sCode.c_str());
                tDay.vClose();
            }
        }
        vSummaryReal(v[7], a, 2);
        vSummaryReal(v[8], a, 3);
        vSummaryReal(v[10], a, 4);
        vSummaryReal(v[11], a, 5);
        vSummaryReal(v[12], a, 6);
        vSummaryReal(v[13], a, 7);
    }
    if (b.bUsable(6)) {
        // Replaces the quarter taken from the analysis row, so when both sources have one the
        // income statement's quarter is shown.
        vSummaryIntCell(v[1], b, 0);
        vSummaryReal(v[4], b, 1);
        // Operating income plus non-operating revenue as a percentage of revenue: (30 + 10) / 200
        // * 100 = 20. A missing part or zero revenue leaves the cell NULL.
        if (!b.bNull(2) && !b.bNull(3) && !b.bNull(4) && b.dReal(4) != 0)
            v[9] = sSummaryCell("%f", (b.dReal(2) + b.dReal(3)) / b.dReal(4) * 100);
    }
    if (d.bUsable(1)) vSummaryReal(v[14], d, 0);
    // Operating and investing cash flow are added with their signs and scaled down by a million:
    // 5000000 and -2000000 give 3. Both must be present.
    if (e.bUsable(2) && !e.bNull(0) && !e.bNull(1))
        v[15] = sSummaryCell("%f", (e.dReal(0) + e.dReal(1)) / 1000000);
    // Scaled by a hundred million and kept to two decimals: 25000000000 becomes "250.00".
    if (f.bUsable(1) && !f.bNull(0)) v[16] = sSummaryCell("%.2f", f.dReal(0) / 100000000);
    if (c.bUsable(2) && !c.bNull(0) && !c.bNull(1)) {
        const int L = c.iInt(0);
        const double S = c.dReal(1);
        const std::string sMonth = "select ym, SALES from " + sSold + " where id = ? and ym = ?";
        // For L = 202401 these are 202312 and 202301; index 0 fills the month-over-month cell and
        // index 1 the year-over-year cell.
        const int aMonths[2] = {iSummaryPreviousMonth(L), L - 100};
        for (int k = 0; k < 2; ++k) {
            C_SummaryQuery m(db, sMonth, sCode);
            m.vBindInt(2, aMonths[k]);
            // A missing month, a NULL or sales of 0 leaves the ratio NULL, whereas the SOLDEARN
            // writer turns a zero base into 0.
            if (m.bUsable(2) && !m.bNull(0) && !m.bNull(1) && m.dReal(1) != 0)
                v[k == 0 ? 2 : 3] = sSummaryCell("%f", dSummaryGrowth(S, m.dReal(1)));
        }
    }
    // Price to earnings: the newest non-zero of the last two other-data
    // records (oldest first in the buffer), as read, never as the header says.
    C_FILE_OTHER tOther;
    uint8_t aby[2 * C_FILE_OTHER::kRecordSize] = {};
    int nRead = tOther.iReadLast(sCode.c_str(), aby, 2);
    // At most two records are expected, so a header count of 1 is satisfied by one record read,
    // while a header count of 5 needs two.
    if (const int iHeader = tOther.iHeaderCount(sCode.c_str()); nRead < std::min(iHeader, 2)) {
        // A ring shorter than its header: what was read is not trusted.
        iBugOut(0, "[基本分析] %s 其他資料檔記錄不足 [%d/%d]", sCode.c_str(), nRead, iHeader);
        nRead = 0;
    }
    // Runs from the newest record back to the older one. With nRead = 0 the loop does not start
    // and basPE stays NULL.
    for (int k = nRead - 1; k >= 0 && k < 2; --k) {
        uint32_t u = 0;
        // Copied with memcpy because offset 2 in a byte buffer is not aligned for a 32-bit read.
        // The value is in hundredths: 1525 becomes 15.25.
        std::memcpy(&u, aby + k * C_FILE_OTHER::kRecordSize + 2, sizeof u);
        if (u != 0) {
            v[6] = sSummaryCell("%f", u / 100.0);
            break;
        }
    }
    vWriteRow("FINHEALTH", false, v);
}

// ---- readers ------------------------------------------------------------------

void C_BRIEFLY_RESULT_SQL::vReadSummary(CppSQLite3Table& t, const char* pszTable, int iKind, bool bMeetings) {
    if (!m_bOpen) return;
    char sz[160];
    std::snprintf(sz, sizeof sz, "SELECT COUNT(*) FROM %s WHERE basId is not NULL", pszTable);
    if (m_pDb->iExecScalar(sz) == 0) {
        // One transaction for the whole build, so the rows are committed together rather than one
        // by one.
        m_pDb->iExecDML("BEGIN TRANSACTION");
        iBuildSummary(iKind);
        m_pDb->iExecDML("COMMIT TRANSACTION");
    }
    std::vector<std::string> vExcluded, vIds;
    if (const C_StockNameTable* pNames = pGetStockNameTable()) {
        std::snprintf(sz, sizeof sz, "SELECT DISTINCT basId FROM %s", pszTable);
        CppSQLite3Query q = m_pDb->tExecQuery(sz);
        for (; !q.bEof(); q.vNextRow()) {
            const char* psz = q.szFieldValue(0);
            if (!psz) continue;
            const std::string sId = psz;
            // The lookup sees at most the first 7 characters, but the full id is collected,
            // because the exclusion must match the stored value exactly.
            if (pNames->iFindRowByCode(sId.substr(0, 7).c_str()) < 0) vExcluded.push_back(sId);
            if (bMeetings) vIds.push_back(sId);
        }
    }
    if (vExcluded.empty()) {
        std::snprintf(sz, sizeof sz, "select * from %s order by basId;", pszTable);
        t = m_pDb->tGetTable(sz);
    } else {
        t = tSummaryBound(m_pDb->pHandle(),
                          std::string("select * from ") + pszTable + " where " + sSummaryNotIn(vExcluded.size()) +
                              " order by basId;",
                          vExcluded);
    }
    // The ids are gathered only for bMeetings and only with a loaded stock name table, so
    // otherwise the second connection is not opened at all.
    if (vIds.empty()) return;
    // One connection for every meeting lookup.
    C_BAS_SQL tBas;
    for (size_t i = 0; i < vIds.size(); ++i) {
        N_Quote::vShowLoadSpinner(static_cast<int32_t>(i % 28));
        // The row count doubles as the index of the wanted meeting: iGetFicMet counts from 1 at
        // the oldest, so asking for number n out of n gives the last one.
        const int n = tBas.iCountStockRows(N_BasicSchema::BAS_FIC_MET, vIds[i]);
        if (n <= 0) continue;
        T_BAS_FIC_MET r{};
        if (tBas.iGetFicMet(vIds[i], n, r) != 1) continue;
        t.vSetKeyNumber(vIds[i], r.meet_date);   // 99999999 for a NULL date
        // strnlen stops at the field's size, so a time that fills the array without a closing zero
        // is still read within bounds.
        t.vSetKeyText2(vIds[i], std::string(r.meet_time, strnlen(r.meet_time, sizeof r.meet_time)));
    }
}

void C_BRIEFLY_RESULT_SQL::GetBuildDIVCASH(CppSQLite3Table& t) { vReadSummary(t, "DIVCASH", kDivCash, true); }
void C_BRIEFLY_RESULT_SQL::GetBuildSOLDEARN(CppSQLite3Table& t) {
    // The name chosen here has to agree with the twin that vWriteRow picks from the same switch.
    // Otherwise the build would fill the other table and this one would be found empty again at
    // the next read.
    vReadSummary(t, m_bCnsod ? "SOLDEARN_CNSOD" : "SOLDEARN", kSoldEarn, false);
}
void C_BRIEFLY_RESULT_SQL::GetBuildINCOMEAB(CppSQLite3Table& t) {
    vReadSummary(t, m_bCnsod ? "INCOMEAB_CNSOD" : "INCOMEAB", kIncomeAbility, false);
}
void C_BRIEFLY_RESULT_SQL::GetBuildFINANCE(CppSQLite3Table& t) {
    vReadSummary(t, m_bCnsod ? "FINANCE_CNSOD" : "FINANCE", kFinance, false);
}

void C_BRIEFLY_RESULT_SQL::GetCURRENCY_STAT(CppSQLite3Table& t) {
    if (!m_bOpen) return;
    t = m_pDb->tGetTable(m_bCnsod ? "select * from CURRENCY_STAT_CNSOD order by yearall desc;"
                                  : "select * from CURRENCY_STAT order by yearall desc;");
}

// False both for a closed store and for a table without coded rows; GetBuildFIN_HEALTH relies on
// this as its only check for an open store.
bool C_BRIEFLY_RESULT_SQL::bHasFinHealth() {
    if (!m_bOpen) return false;
    return m_pDb->iExecScalar("SELECT COUNT(*) FROM FINHEALTH WHERE basId is not NULL") != 0;
}

// Unlike the other readers it does not build an empty table: it traces and leaves t as it was.
// sCondition becomes part of the SQL text as it stands, so it must be a valid SQLite expression
// over FINHEALTH's columns.
void C_BRIEFLY_RESULT_SQL::GetBuildFIN_HEALTH(CppSQLite3Table& t, const std::string& sCondition) {
    if (!bHasFinHealth()) {
        iBugOut(0, "[錯誤] 不可能近來這裡, 沒data是不會call GetBuildFIN_HEALTH");
        return;
    }
    std::vector<std::string> vExcluded;
    if (const C_StockNameTable* pNames = pGetStockNameTable()) {
        CppSQLite3Query q = m_pDb->tExecQuery("SELECT DISTINCT basId FROM FINHEALTH");
        for (; !q.bEof(); q.vNextRow())
            if (const char* psz = q.szFieldValue(0); psz && pNames->iFindRowByCode(std::string(psz).substr(0, 7).c_str()) < 0)
                vExcluded.emplace_back(psz);
    }
    if (!vExcluded.empty()) {
        std::string s = "select * from FINHEALTH where " + sSummaryNotIn(vExcluded.size());
        // The parentheses keep an "or" inside the condition from bringing excluded codes back: "x
        // and (a or b)" differs from "x and a or b".
        if (!sCondition.empty()) s += " and (" + sCondition + ")";
        t = tSummaryBound(m_pDb->pHandle(), s + " order by basId;", vExcluded);
    } else if (!sCondition.empty()) {
        t = m_pDb->tGetTable(("select * from FINHEALTH where " + sCondition + "order by basId;").c_str());
    } else {
        t = m_pDb->tGetTable("select * from FINHEALTH order by basId;");
    }
}

// ---- the full rebuild ----------------------------------------------------------

bool bBuildBasSummary() {
    C_BRIEFLY_RESULT_SQL t;
    const bool bOpen = t.bOpen();
    try {
        // The open result is not tested here, because on a closed store the transaction calls and
        // the write steps do nothing; the function then returns false through bOpen.
        t.bBeginTransaction();
        t.m_bCnsod = false;
        // The first round fills the plain tables and the second the twins. DIVCASH has no twin and
        // is simply written again. FINHEALTH is left to the second round, so its analysis and
        // sales figures come from the "_CNSOD" sources.
        for (int k = C_BRIEFLY_RESULT_SQL::kDivCash; k <= C_BRIEFLY_RESULT_SQL::kFinance; ++k) t.iBuildSummary(k);
        t.m_bCnsod = true;
        for (int k = C_BRIEFLY_RESULT_SQL::kDivCash; k <= C_BRIEFLY_RESULT_SQL::kFinHealth; ++k) t.iBuildSummary(k);
        t.bCommitTransaction();
    } catch (const CppSQLite3Exception& e) {
        // Not committed: closing the connection discards every row written.
        iBugOut(0, "[基本分析] 摘要表重建失敗 [%s]", e.szErrorMessage());
        return false;
    }
    return bOpen;
}
