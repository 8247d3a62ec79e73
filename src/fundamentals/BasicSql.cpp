/*
 * Opens the fundamentals SQLite database, creates its missing tables, keeps the date mark in
 * BAS_INFO and loads whole tables into maps keyed by stock id. The default constructor opens for
 * writing and builds the schema, while pOpenExisting opens read-only and creates nothing. The map
 * loaders only choose columns and a row type: iReadRows runs the query, replaces NULL cells by
 * marker numbers and calls back once per row. Methods that need the database test m_bOpen first,
 * so a failed open yields 0 or false. vInstallFundamentalsDatabase, at the end, hands these
 * readers and the share-capital table to their users.
 */
#include "fundamentals/BasicSql.h"

#include "foundation/BugOut.h"
#include "foundation/CppSQLite3DB.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/FolderUtil.h"
#include "fundamentals/BasicSchema.h"
#include "fundamentals/StockCapitalTable.h"
#include "lists/KindCounts.h"
#include "history/RingFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A figure outside its field (a damaged database) reads as the field's NULL
// marker; the first one of the process is traced.
void vTraceCellOutOfRange(double d) {
    // exchange returns the old value, so even with several threads reading at once just one caller
    // sees false and writes the trace.
    static std::atomic<bool> s_bTraced{false};
    if (!s_bTraced.exchange(true)) iBugOut(0, "C_BAS_SQL 欄位值 %g 超出範圍, 以空值計", d);
}
// Narrows a cell that iReadRows delivered as double, cutting the fraction toward zero. The range
// test must come before the cast, because converting an out-of-range double to an integer is
// undefined behaviour. NaN fails both comparisons and so ends as the marker too. The NULL marker
// 99999999 lies in range and passes through unchanged.
int32_t lCell32(double d) {
    if (d >= -2147483648.0 && d <= 2147483647.0) return static_cast<int32_t>(d);
    vTraceCellOutOfRange(d);
    return kBasNullInt32;
}
// The 16-bit counterpart: 9999 passes through as the NULL marker, while 40000 is out of range, is
// traced and becomes the marker.
int16_t sCell16(double d) {
    if (d >= -32768.0 && d <= 32767.0) return static_cast<int16_t>(d);
    vTraceCellOutOfRange(d);
    return static_cast<int16_t>(kBasNullInt16);
}

// Kept as double because iReadRows carries the cells of a row in one vector of doubles. The two
// integer markers are exact in a double, so the later narrowing gives back precisely 99999999 or
// 9999.
constexpr double kNullDouble = 9.999999046325684;
constexpr double kNullInt = 99999999;
constexpr double kNullSmall = 9999;

// The marker of a NULL cell by the column's declared type.
double dNullMarker(sqlite3_stmt* p, int i) {
    // SQLite gives no declared type for a result column that is an expression, hence the null
    // test. SMALLINT has to be tested before INT, since it contains those letters: the other way
    // round, a NULL yqtr would read as 99999999, which does not fit 16 bits.
    const char* psz = sqlite3_column_decltype(p, i);
    if (!psz) return kNullDouble;
    if (strcasestr(psz, "SMALLINT")) return kNullSmall;
    if (strcasestr(psz, "INT")) return kNullInt;
    return kNullDouble;
}

}  // namespace

// Opening here can create the folder, the file and the tables. An exception out of vCreateTables
// is not caught on the way, so code that constructs this object must be ready for
// CppSQLite3Exception, as bGetBasMaxDate is.
C_BAS_SQL::C_BAS_SQL() : m_pDb(std::make_unique<CppSQLite3DB>()) {
    m_tInsertInto.bAllocate();
    m_tDeleteFrom.bAllocate();
    m_pDb->vSetBusyTimeout(60000);
    bOpenDatabase();
}

// A file that cannot be opened leaves the object closed instead of throwing. Only the first such
// failure in the process is traced, as these objects are opened again and again by the installed
// loaders.
C_BAS_SQL::C_BAS_SQL(T_ReadOnly, const char* pszPath) : m_pDb(std::make_unique<CppSQLite3DB>()) {
    m_tInsertInto.bAllocate();
    m_tDeleteFrom.bAllocate();
    m_pDb->vSetBusyTimeout(60000);
    try {
        m_pDb->vOpenReadOnly(pszPath);
        m_bOpen = true;
    } catch (const CppSQLite3Exception&) {
        static std::atomic<bool> s_bTraced{false};
        if (!s_bTraced.exchange(true)) iBugOut(0, "C_BAS_SQL 無法開啟 %s", pszPath);
    }
}

// The result is never a null pointer, even when the open failed; bIsOpen tells the two cases
// apart, and the row readers simply return 0 on a closed object.
std::unique_ptr<C_BAS_SQL> C_BAS_SQL::pOpenExisting(const char* pszPath) {
    return std::unique_ptr<C_BAS_SQL>(new C_BAS_SQL(T_ReadOnly{}, pszPath));
}

// The exception is stopped here because one that leaves a destructor ends the program.
C_BAS_SQL::~C_BAS_SQL() {
    // The close rolls back a transaction that was not committed.
    try {
        m_pDb->vClose();
    } catch (const CppSQLite3Exception& e) {
        iBugOut(0, "[%s]", e.szErrorMessage());
    }
}

bool C_BAS_SQL::bIsOpen() const { return m_bOpen; }

// m_bOpen turns true only after vOpen has returned. After a failed open vCreateTables is still
// called, but returns at once on that flag.
bool C_BAS_SQL::bOpenDatabase() {
    m_bOpen = false;
    if (!bPathExists(kFolder) && !bMakeDirectoryTree(kFolder)) return false;
    char szPath[512];
    std::snprintf(szPath, sizeof szPath, "%s\\%s", kFolder, "BASIC.DB");
    try {
        // The foundation's journal (DELETE, synchronous NORMAL) stays: an
        // import or a purge that is not committed must really roll back.
        m_pDb->vOpen(szPath);
        m_bOpen = true;
    } catch (const CppSQLite3Exception&) {
        m_pDb->vClose();
        m_bOpen = false;
    }
    vCreateTables();
    return m_bOpen;
}

namespace {

// The table a "CREATE TABLE IF NOT EXISTS <name>(..." statement makes; ""
// for another statement (an index, say).
std::string sCreatedTable(const std::string& s) {
    // For "CREATE TABLE IF NOT EXISTS BAS_INFO(Version ..." the head is 27 characters long and the
    // parenthesis stands at 35, so the 8 characters "BAS_INFO" are returned. A name in square
    // brackets gives "", and its statement is then simply run. The head is compared
    // case-sensitively.
    static const std::string kHead = "CREATE TABLE IF NOT EXISTS ";
    if (s.compare(0, kHead.size(), kHead) != 0) return std::string();
    const size_t end = s.find_first_of(" (;[", kHead.size());
    if (end == std::string::npos || s[end] == '[') return std::string();
    return s.substr(kHead.size(), end - kHead.size());
}

}  // namespace

// Runs the statements in list order and passes over each CREATE TABLE whose table exists. The
// look-up is made anew for each statement, so it also sees tables made earlier in the same run:
// once INCOME_STAT_CNSOD has been created with the IFRS columns, the later twin statement of
// INCOME_STAT finds it and is skipped. Reordering the list would therefore change which columns
// such a table gets.
void vRunBasCreateStatements(CppSQLite3DB& db, const std::vector<std::string>& vStatements) {
    // A schema the open found damaged fails the first statement as it would
    // fail the table look-up and the statement after it.
    if (!vStatements.empty()) db.vThrowOpenSchemaFailure();
    sqlite3* p = db.pHandle();
    // sqlite3_db_readonly gives 0 only for a writable database, 1 for a read-only one and -1 for
    // an unknown name. Without a writable handle the look-up is left out and every statement goes
    // to SQLite.
    const bool bWritable = p && sqlite3_db_readonly(p, "main") == 0;
    for (const std::string& s : vStatements) {
        if (bWritable) {
            // The store's own table of that name (any case), found in the
            // schema SQLite holds; a view or anything else runs the statement.
            const std::string sTable = sCreatedTable(s);
            // With a null column name the call only tests whether the table exists; the null
            // outputs ask for no details.
            if (!sTable.empty() &&
                sqlite3_table_column_metadata(p, "main", sTable.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr) == SQLITE_OK)
                continue;
        }
        db.iExecDML(s.c_str());
    }
}

void C_BAS_SQL::vCreateTables() {
    if (!m_bOpen) return;
    vRunBasCreateStatements(*m_pDb, N_BasicSchema::vCreateStatements());
}

// False means only that the database is not open. After true, the caller must reach
// bCommitTransaction, or the changes are lost when the object is destroyed.
bool C_BAS_SQL::bBeginTransaction() {
    if (!m_bOpen) return false;
    m_pDb->iExecDML("BEGIN TRANSACTION");
    return true;
}

bool C_BAS_SQL::bCommitTransaction() {
    if (!m_bOpen) return false;
    m_pDb->iExecDML("COMMIT TRANSACTION");
    return true;
}

namespace {

// max(MaxDate) of BAS_INFO; 0 without a row or for NULL.
int iStoredMaxDate(CppSQLite3DB& db) {
    // An aggregate without GROUP BY returns one row even for an empty table, with NULL in it, so
    // the NULL test is what catches a new database.
    CppSQLite3Query q = db.tExecQuery("select max(MaxDate) from BAS_INFO;");
    if (q.bEof() || q.iNumFields() < 1 || q.iFieldDataType(0) == SQLITE_NULL) return 0;
    return static_cast<int>(std::strtol(q.szFieldValue(0), nullptr, 10));
}

}  // namespace

// The mark only moves forward: with 100 stored, 90 writes nothing and still returns true, while
// 110 replaces it. As an empty table counts as 0, a day of 0 or less is not stored there.
bool C_BAS_SQL::bUpdateMaxDate(int iDay) {
    if (!m_bOpen) return false;
    try {
        if (iStoredMaxDate(*m_pDb) < iDay) {
            // Version is the primary key and is always written as 1, so REPLACE overwrites that
            // one row instead of adding another.
            sqlite3_stmt* p = m_pDb->pCompile("INSERT OR REPLACE INTO [BAS_INFO] VALUES(1,?)");
            sqlite3_bind_int(p, 1, iDay);
            const int rc = sqlite3_step(p);
            // Finalized before rc is examined, so that the throw below does not leak the
            // statement.
            sqlite3_finalize(p);
            if (rc != SQLITE_DONE) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDb->pHandle()));
            if (sqlite3_changes(m_pDb->pHandle()) < 0) return false;
        }
    } catch (const CppSQLite3Exception& e) {
        iBugOut(0, "[%s]", e.szErrorMessage());
        return false;
    }
    return true;
}

// True with iDay 0 means that the table was read but holds no mark; on false iDay is 0 as well.
bool C_BAS_SQL::bGetMaxDate(int& iDay) {
    iDay = 0;
    if (!m_bOpen) return false;
    try {
        iDay = iStoredMaxDate(*m_pDb);
    } catch (const CppSQLite3Exception& e) {
        iBugOut(0, "[%s]", e.szErrorMessage());
        return false;
    }
    return true;
}

// Uses the writable constructor, so asking for the date can create the database. The result is
// true even after an exception; a day of 0 is what shows that no mark could be read. piDay may be
// null.
bool bGetBasMaxDate(int* piDay) {
    int iDay = 0;
    try {
        C_BAS_SQL db;
        db.bGetMaxDate(iDay);
    } catch (const CppSQLite3Exception& e) {
        iBugOut(0, "[%s]", e.szErrorMessage());
    }
    if (piDay) *piDay = iDay;
    return true;
}

// Reads a whole table in pszOrder and returns the number of rows delivered, 0 if the query or a
// column fails. A column is found by name, ignoring case, or by position when pszName is null.
// Rows of all stocks come mixed, but since the loaders append, each stock's vector ends up
// ascending in the order column. The loaders do not clear their map, so a second load into it adds
// the rows again.
int C_BAS_SQL::iReadRows(const char* pszReader, const char* pszTable, const char* pszOrder,
                         const std::vector<T_Column>& vColumns,
                         const std::function<void(const std::string&, const std::vector<double>&)>& fnRow) {
    if (!m_bOpen) return 0;
    char szSql[128];
    std::snprintf(szSql, sizeof szSql, "select * from %s order by %s;", pszTable, pszOrder);
    sqlite3_stmt* p = nullptr;
    std::string sError;
    if (m_pDb->iPrepare(szSql, &p, sError) != SQLITE_OK) {
        iBugOut(0, "C_BAS_SQL::%s 資料庫內容異常!!! [%s]", pszReader, sError.c_str());
        return 0;
    }
    const int nCells = sqlite3_column_count(p);
    std::vector<int> vIndex;
    for (const T_Column& c : vColumns) {
        int k = c.pszName ? -1 : c.iPosition;
        for (int i = 0; c.pszName && i < nCells; ++i)
            if (const char* psz = sqlite3_column_name(p, i); psz && strcasecmp(psz, c.pszName) == 0) k = i;
        // At least two columns are required because the loop below takes the stock id from column
        // 1, whatever columns were asked for.
        if (k < 0 || k >= nCells || nCells < 2) {
            iBugOut(0, "C_BAS_SQL::%s 資料庫內容異常!!! [%s 缺少欄位 %s]", pszReader, pszTable,
                    c.pszName ? c.pszName : std::to_string(c.iPosition).c_str());
            sqlite3_finalize(p);
            return 0;
        }
        vIndex.push_back(k);
    }
    int n = 0;
    // One vector is reused for all rows, so fnRow must copy what it keeps. Its values stand in the
    // order of vColumns, not of the table.
    std::vector<double> v(vIndex.size());
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(p)) == SQLITE_ROW) {
        // A NULL id comes back as a null pointer, from which std::string must not be built; such
        // rows gather under the empty key.
        const unsigned char* pszId = sqlite3_column_text(p, 1);
        const std::string sId = pszId ? reinterpret_cast<const char*>(pszId) : "";
        for (size_t j = 0; j < vIndex.size(); ++j)
            v[j] = sqlite3_column_type(p, vIndex[j]) == SQLITE_NULL ? dNullMarker(p, vIndex[j])
                                                                  : sqlite3_column_double(p, vIndex[j]);
        fnRow(sId, v);
        ++n;
    }
    // An error in mid-table is traced, but the rows already delivered stay in the caller's map and
    // in the count.
    if (rc != SQLITE_DONE)
        iBugOut(0, "C_BAS_SQL::%s 資料庫內容異常!!! [%s]", pszReader, sqlite3_errmsg(m_pDb->pHandle()));
    sqlite3_finalize(p);
    return n;
}

// In the FIN_SOLD layout, counted from 0, position 2 is ym and 4 is SALES. The key also holds
// kind, so a stock may get several rows for the same ym.
int C_BAS_SQL::iGetFinSold(std::map<std::string, std::vector<N_Quote::T_ExpertMonthRow>>& m) {
    return iReadRows("iGetFinSold", kFinSold, "ym", {{nullptr, 2}, {nullptr, 4}},
                     [&](const std::string& s, const std::vector<double>& v) {
                         m[s].push_back({lCell32(v[0]), lCell32(v[1])});
                     });
}

int C_BAS_SQL::iGetIncomeStatCSIN(std::map<std::string, std::vector<N_Quote::T_ExpertQuarterRow>>& m) {
    // Position 2 is yqtr and 3 to 13 are the eleven figures, so v[0] is the quarter and v[1] to
    // v[11] go to ad[0] to ad[10].
    std::vector<T_Column> vColumns{{nullptr, 2}};
    for (int i = 3; i <= 13; ++i) vColumns.push_back({nullptr, i});
    return iReadRows("iGetIncomeStatCSIN", kIncomeStat, "yqtr", vColumns,
                     [&](const std::string& s, const std::vector<double>& v) {
                         N_Quote::T_ExpertQuarterRow r;
                         r.sQuarter = sCell16(v[0]);
                         for (int i = 0; i < 11; ++i) r.ad[i] = v[static_cast<size_t>(i) + 1];
                         m[s].push_back(r);
                     });
}

// The overload is chosen by the row type of the map. This one asks for its columns by name, so the
// position 0 beside each name is not used.
int C_BAS_SQL::iGetFinSold(std::map<std::string, std::vector<N_ApKernel::T_FinSoldRow>>& m) {
    return iReadRows("iGetFinSold", kFinSold, "ym", {{"ym", 0}, {"SALES", 0}},
                     [&](const std::string& s, const std::vector<double>& v) {
                         m[s].push_back({lCell32(v[0]), lCell32(v[1])});
                     });
}

int C_BAS_SQL::iGetIncomeStatCSIN(std::map<std::string, std::vector<N_ApKernel::T_IncomeRow>>& m) {
    // The braces below fill the row by position, so this list and the member order of T_IncomeRow
    // must be changed together.
    return iReadRows("iGetIncomeStatCSIN", kIncomeStat, "yqtr",
                     {{"OPR_REVENUE_IFRS", 0}, {"OPR_COST_IFRS", 0}, {"NET_OPR_INCOME_IFRS", 0},
                      {"NET_INCOME_IFRS", 0}, {"NET_INC_P_SHARE_IFRS", 0}},
                     [&](const std::string& s, const std::vector<double>& v) {
                         m[s].push_back({v[0], v[1], v[2], v[3], v[4]});
                     });
}

int C_BAS_SQL::iGetFinAnalysis(std::map<std::string, std::vector<N_ApKernel::T_FinAnalysisRow>>& m) {
    return iReadRows("iGetFinAnalysis", kFinAnalysis, "yqtr",
                     {{"NET_WTH_P_SHARE", 0}, {"R_DEBT_ASSETS", 0}, {"R_NON_OPERATE", 0}, {"R_PRF_HOLD_EQU", 0},
                      {"R_PRF_ASSET", 0}},
                     [&](const std::string& s, const std::vector<double>& v) {
                         m[s].push_back({v[0], v[1], v[2], v[3], v[4]});
                     });
}

int C_BAS_SQL::iGetvectCashFlowIFRS(std::map<std::string, std::vector<N_ApKernel::T_CashFlowRow>>& m) {
    return iReadRows("iGetvectCashFlowIFRS", kCashFlow, "yqtr", {{"CASH_OPERATE_IFRS", 0}, {"CASH_INVEST_IFRS", 0}},
                     [&](const std::string& s, const std::vector<double>& v) { m[s].push_back({v[0], v[1]}); });
}

// Shares its name with the cash-flow loader but reads kCashDividend, ordered by cash_date; the
// map's row type alone decides which one runs.
int C_BAS_SQL::iGetvectCashFlowIFRS(std::map<std::string, std::vector<N_ApKernel::T_CashDividendRow>>& m) {
    return iReadRows("iGetvectCashFlowIFRS", kCashDividend, "cash_date", {{"cash_div", 0}},
                     [&](const std::string& s, const std::vector<double>& v) { m[s].push_back({v[0]}); });
}

// ---- one stock's row count ------------------------------------------------------

int C_BAS_SQL::iCountStockRows(int iTable, const std::string& sId) {
    // CURRENCY_STAT is refused because it has no id column to filter on.
    const std::string sTable = sTableOf(iTable, true);
    if (!m_bOpen || sTable.empty() || iTable == N_BasicSchema::BAS_CURRENCY_STAT) return 0;
    // A missing table counts 0 with a trace line: the chart callers take 0
    // as no rows, as the callers that catch the exception do.
    try {
        const std::string sSql = "select count(*) from " + sTable + " where id=?;";
        sqlite3_stmt* p = m_pDb->pCompile(sSql.c_str());
        // The id is bound rather than pasted into the text, so a quote in it cannot break the
        // statement. SQLITE_TRANSIENT makes SQLite take its own copy.
        sqlite3_bind_text(p, 1, sId.c_str(), static_cast<int>(sId.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(p);
        // The count must be fetched before sqlite3_finalize, which ends the row. count(*) yields a
        // row even for an unknown stock, so anything but SQLITE_ROW is a real error.
        const int n = rc == SQLITE_ROW ? sqlite3_column_int(p, 0) : 0;
        sqlite3_finalize(p);
        if (rc != SQLITE_ROW) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDb->pHandle()));
        return n;
    } catch (const CppSQLite3Exception& e) {
        iBugOut(0, "C_BAS_SQL::iCountStockRows 資料庫內容異常[%s]!!! [%s]", sId.c_str(), e.szErrorMessage());
        return 0;
    }
}

namespace {

// The foreign-holdings writers hand each stock's capital to the table and
// mark it ready after their update.
class C_HoldingsCapitalTable : public I_StockCapitalTable {
public:
    void vSetStockCapital(const std::string& sId, int32_t lCapital) override {
        N_Fundamentals::vSetStockCapital(sId, lCapital);
    }
    void vSetReady() override { N_Fundamentals::vSetStockCapitalReady(); }
};

bool bCapitalTableEmpty() { return N_Fundamentals::bStockCapitalTableEmpty(); }

}  // namespace

void vInstallFundamentalsDatabase() {
    // Read-only: a chart thread or the chip analysis never creates a database.
    N_Quote::vSetExpertFundamentals([] { return C_BAS_SQL::pOpenExisting(); });
    // The present sources are fetched, two members replaced and the whole set back, so that the
    // others keep their values.
    N_ApKernel::T_ChipSources t = N_ApKernel::tGetChipSources();
    t.fnFundamentals = [] { return C_BAS_SQL::pOpenExisting(); };
    t.fnCapital = [](const std::string& s) { return N_Fundamentals::iGetStockCapital(s); };
    N_ApKernel::vSetChipSources(t);
    // The share-capital table: the loader above, the foreign-holdings
    // writers and the stock lists' start-up step use it.
    N_Fundamentals::vInitStockCapitalTable();
    // Static because its address is handed over and used after this function has returned.
    static C_HoldingsCapitalTable s_tHoldings;
    vSetStockCapitalTable(&s_tHoldings);
    vSetShareCapitalEmptyTest(&bCapitalTableEmpty);
}
