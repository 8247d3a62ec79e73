/*
 * Keeps the daily rows of both tables in one SQLite file and answers lookups by day, product and
 * identity. bOpen picks the path, opens the database and creates missing tables; the row and date
 * methods then take their table from m_iTable through pszTable and give up when the store is
 * closed or the selector is out of range. Most of them use a C_FuOpStmt that lives for one call,
 * while bGetRow keeps one prepared statement per table until vClose. Grouping writes into a
 * transaction is left to the caller, through vExec.
 */
#include "convert/FuOpJPDB.h"

#include "foundation/DataSetTable.h"
#include "foundation/FolderUtil.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// These names must match the columns of the CREATE statements byte for byte: bGetRow finds each
// value with strcmp, and a name it can't find reads as 0 without an error.
const char* const kFuOpJPValueColumns[12] = {
    "多方交易口數",   "多方交易契約金額(千元)",   "空方交易口數",     "空方交易契約金額(千元)",
    "多空交易口數淨額", "多空交易契約金額淨額(千元)", "多方未平倉口數",   "多方未平倉契約金額(千元)",
    "空方未平倉口數",   "空方未平倉契約金額(千元)",   "多空未平倉口數淨額", "多空未平倉契約金額淨額(千元)"};

// Column order matters here, because bSaveRow inserts by position: the three key columns, then the
// twelve values. The primary key is the same triple that its where clause uses.
const char* const kFuOpJPCreateFutures =
    "CREATE TABLE 'FutContract_Table' ( [日期] INTEGER, [商品名稱] TEXT, [身份別] TEXT,[多方交易口數] INTEGER, "
    "[多方交易契約金額(千元)] INTEGER,[空方交易口數] INTEGER, [空方交易契約金額(千元)] INTEGER,[多空交易口數淨額] "
    "INTEGER, [多空交易契約金額淨額(千元)] INTEGER,[多方未平倉口數] INTEGER, [多方未平倉契約金額(千元)] "
    "INTEGER,[空方未平倉口數] INTEGER, [空方未平倉契約金額(千元)] INTEGER,[多空未平倉口數淨額] INTEGER, "
    "[多空未平倉契約金額淨額(千元)] INTEGER,PRIMARY KEY ([日期],[商品名稱],[身份別]));";
const char* const kFuOpJPCreateOptions =
    "CREATE TABLE 'OptContract_Table' ( [日期] INTEGER, [商品名稱] TEXT, [身份別] TEXT,[多方交易口數] INTEGER, "
    "[多方交易契約金額(千元)] INTEGER,[空方交易口數] INTEGER, [空方交易契約金額(千元)] INTEGER,[多空交易口數淨額] "
    "INTEGER, [多空交易契約金額淨額(千元)] INTEGER,[多方未平倉口數] INTEGER, [多方未平倉契約金額(千元)] "
    "INTEGER,[空方未平倉口數] INTEGER, [空方未平倉契約金額(千元)] INTEGER,[多空未平倉口數淨額] INTEGER, "
    "[多空未平倉契約金額淨額(千元)] INTEGER,PRIMARY KEY ([日期],[商品名稱],[身份別]));";

namespace {

constexpr const char* kFuOpJPFolder = "HIS\\MISC\\FOQ";
constexpr const char* kFuOpJPName = "FuOpJP.JP";
constexpr const char* kFuOpJPTables[2] = {"FutContract_Table", "OptContract_Table"};

// Days from 1970-01-01 in the proleptic Gregorian calendar.
int32_t iFuOpCivilDay(int64_t y, int64_t m, int64_t d) {
    // January and February count as the last months of the year before, so a leap day falls at the
    // end of the counted year.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 first to land in the
    // right 400-year era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 moves the origin from 0000-03-01 to 1970-01-01. For
    // 2024/3/1: era 5, yoe 24, doy 0, doe 8766, so 730485 + 8766 - 719468 = 19783.
    return static_cast<int32_t>(era * 146097 + doe - 719468);
}

// A statement with its parameters bound in order; finalized on leaving.
class C_FuOpStmt {
public:
    C_FuOpStmt(sqlite3* pDb, const std::string& sSql) {
        // On a null handle or a failed prepare m_p stays null; bind and vRun then do nothing, bRow
        // is false and iColumn is -1.
        if (pDb) sqlite3_prepare_v2(pDb, sSql.c_str(), -1, &m_p, nullptr);
    }
    ~C_FuOpStmt() { sqlite3_finalize(m_p); }
    C_FuOpStmt(const C_FuOpStmt&) = delete;
    C_FuOpStmt& operator=(const C_FuOpStmt&) = delete;
    C_FuOpStmt& bind(int32_t i) {
        // SQLite numbers parameters from 1, hence the increment before use. The bind calls must
        // follow the order of the question marks.
        if (m_p) sqlite3_bind_int(m_p, ++m_iParam, i);
        return *this;
    }
    C_FuOpStmt& bind(const std::string& s) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before
        // the statement runs.
        if (m_p) sqlite3_bind_text(m_p, ++m_iParam, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool bRow() { return m_p && sqlite3_step(m_p) == SQLITE_ROW; }
    void vRun() {
        if (m_p) sqlite3_step(m_p);
    }
    sqlite3_stmt* p() const { return m_p; }
    // The column of that name in the current row; -1 when absent.
    int iColumn(const char* pszName) const {
        for (int i = 0; m_p && i < sqlite3_column_count(m_p); ++i)
            if (const char* psz = sqlite3_column_name(m_p, i); psz && std::string(psz) == pszName) return i;
        return -1;
    }
    std::string sText(int i) const {
        // An index of -1 and an SQL NULL both come out as an empty string, which the date queries
        // turn into 0.
        const unsigned char* t = i >= 0 ? sqlite3_column_text(m_p, i) : nullptr;
        return t ? reinterpret_cast<const char*>(t) : std::string();
    }

private:
    sqlite3_stmt* m_p = nullptr;
    int m_iParam = 0;
};

}  // namespace

int32_t iDayFromDateText(const std::string& sText) {
    std::vector<std::string> v;
    std::string s;
    // The added "/" closes the last field, which would otherwise never be pushed.
    for (char c : sText + "/") {
        if (c == '/' || c == '-') {
            if (!s.empty()) v.push_back(s);
            s.clear();
        } else {
            s.push_back(c);
        }
    }
    // Only the converter's well-formed dates have a defined day; anything shorter is 0.
    if (v.size() < 3) return 0;
    // atoll stops at the first character that is no digit, so a third field "15 08:30" still gives
    // 15. Fields after the third are ignored.
    return iFuOpCivilDay(std::atoll(v[0].c_str()), std::atoll(v[1].c_str()), std::atoll(v[2].c_str()));
}

C_FuOpJPDB::~C_FuOpJPDB() { vClose(); }

void C_FuOpJPDB::vClose() {
    m_bOpen = false;
    // The cached statements go before the connection, which SQLite can't fully close while they
    // exist. Setting them to null makes a second call harmless and lets bGetRow prepare afresh
    // after a reopen.
    for (sqlite3_stmt*& p : m_apRowQuery) {
        sqlite3_finalize(p);
        p = nullptr;
    }
    m_db.vClose();
}

const char* C_FuOpJPDB::pszTable() const { return m_iTable == 0 || m_iTable == 1 ? kFuOpJPTables[m_iTable] : nullptr; }

bool C_FuOpJPDB::bOpen() {
    vClose();
    std::string sPath = kFuOpJPName;
    if (!N_Platform::bPathExists(sPath)) {
        if (!bMakeDirectoryTree(std::string(kFuOpJPFolder) + "\\")) return false;
        sPath = std::string(kFuOpJPFolder) + "\\" + kFuOpJPName;
    }
    m_bOpen = m_db.bOpen(sPath.c_str(), false);
    // m_bOpen must already be set here, since vEnsureTables returns at once while it is false.
    if (m_bOpen) vEnsureTables();
    return m_bOpen;
}

void C_FuOpJPDB::vEnsureTables() {
    if (!m_bOpen) return;
    // Same order as kFuOpJPTables: the loop pairs name and CREATE statement by index.
    const char* const apszCreate[2] = {kFuOpJPCreateFutures, kFuOpJPCreateOptions};
    for (int i = 0; i < 2; ++i) {
        char sz[160];
        std::snprintf(sz, sizeof sz, "select count(*) from sqlite_master where type='table' and name='%s'",
                      kFuOpJPTables[i]);
        if (m_db.iQueryInt(sz) == 0) m_db.iExec(apszCreate[i]);
    }
}

void C_FuOpJPDB::vExec(const char* pszSql) {
    if (m_bOpen) m_db.iExec(pszSql);
}

bool C_FuOpJPDB::bSaveRow(const T_FuOpJPRow& r) {
    const char* pszT = pszTable();
    if (!m_bOpen || !pszT) return false;
    const std::string sT = pszT;
    const std::string sWhere = " where [日期] = ? and [商品名稱] = ? and [身份別] = ?";
    bool bFound = false;
    {
        // The inner block finalizes this query before the delete and the insert run on the same
        // table.
        C_FuOpStmt q(m_db.pHandle(), "select [多方交易口數] from " + sT + sWhere);
        bFound = q.bind(r.iDay).bind(r.sProduct).bind(r.sIdentity).bRow();
    }
    if (bFound) {
        C_FuOpStmt d(m_db.pHandle(), "delete from " + sT + sWhere);
        d.bind(r.iDay).bind(r.sProduct).bind(r.sIdentity).vRun();
    }
    C_FuOpStmt ins(m_db.pHandle(), "insert into " + sT + " values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    ins.bind(r.iDay).bind(r.sProduct).bind(r.sIdentity);
    for (int32_t l : r.alValue) ins.bind(l);
    ins.vRun();
    return true;
}

bool C_FuOpJPDB::bGetMaxDate(int32_t& iDay) {
    const char* pszT = pszTable();
    if (!m_bOpen || !pszT) return false;
    C_FuOpStmt q(m_db.pHandle(), std::string("select max([日期]) from ") + pszT + ";");
    // max() over an empty table still yields one row holding NULL, so the result is day 0 and
    // true. The looked-up name must repeat the select expression, since the column has no alias.
    iDay = q.bRow() ? static_cast<int32_t>(std::atol(q.sText(q.iColumn("max([日期])")).c_str())) : 0;
    return true;
}

bool C_FuOpJPDB::bGetDateRange(int32_t& iFirst, int32_t& iLast) {
    if (!bGetMaxDate(iLast)) return false;
    // bGetMaxDate has already checked the store and the selector, so pszTable can't be null here.
    C_FuOpStmt q(m_db.pHandle(), std::string("select min([日期]) from ") + pszTable() + ";");
    iFirst = q.bRow() ? static_cast<int32_t>(std::atol(q.sText(q.iColumn("min([日期])")).c_str())) : 0;
    return true;
}

bool C_FuOpJPDB::bHasDate(int32_t iDay) {
    const char* pszT = pszTable();
    if (!m_bOpen || !pszT) return false;
    char sz[120];
    std::snprintf(sz, sizeof sz, "select * from %s where [日期] = %d;", pszT, static_cast<int>(iDay));
    C_FuOpStmt q(m_db.pHandle(), sz);
    return q.bRow();
}

void C_FuOpJPDB::vGetProductNames(int32_t iDay, std::set<std::string>& setNames) {
    // Emptied before the checks, so a closed store leaves no names from an earlier call.
    setNames.clear();
    const char* pszT = pszTable();
    if (!m_bOpen || !pszT) return;
    char sz[160];
    std::snprintf(sz, sizeof sz, "select DISTINCT[商品名稱]itemName from %s where [日期] = %d;", pszT,
                  static_cast<int>(iDay));
    C_FuOpStmt q(m_db.pHandle(), sz);
    const int iCol = q.iColumn("itemName");
    while (q.bRow()) setNames.insert(q.sText(iCol));
}

bool C_FuOpJPDB::bGetRow(T_FuOpJPRow& r) {
    const char* pszT = pszTable();
    if (!m_bOpen || !pszT) return false;
    // A reference into the cache, so the prepare below fills the slot of the selected table.
    // pszTable has already proved the index to be 0 or 1.
    sqlite3_stmt*& p = m_apRowQuery[m_iTable];
    if (!p)
        sqlite3_prepare_v2(m_db.pHandle(),
                           (std::string("select * from ") + pszT + " where [日期] = ? and [商品名稱] = ? and [身份別] = ?").c_str(),
                           -1, &p, nullptr);
    if (!p) return false;
    // SQLite refuses new bindings on a statement that is still running, so the reset comes first.
    sqlite3_reset(p);
    sqlite3_clear_bindings(p);
    sqlite3_bind_int(p, 1, r.iDay);
    sqlite3_bind_text(p, 2, r.sProduct.c_str(), static_cast<int>(r.sProduct.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(p, 3, r.sIdentity.c_str(), static_cast<int>(r.sIdentity.size()), SQLITE_TRANSIENT);
    const bool bRow = sqlite3_step(p) == SQLITE_ROW;
    // Without a matching row the caller's values stay as they were; only the return value tells.
    if (bRow)
        for (int k = 0; k < 12; ++k) {
            int i = -1;
            for (int c = 0; i < 0 && c < sqlite3_column_count(p); ++c)
                if (const char* psz = sqlite3_column_name(p, c); psz && std::strcmp(psz, kFuOpJPValueColumns[k]) == 0) i = c;
            r.alValue[k] = i < 0 ? 0 : sqlite3_column_int(p, i);
        }
    // Let go of the table between calls, as a finalized statement would.
    sqlite3_reset(p);
    return bRow;
}

bool C_FuOpJPDB::bQueryProductIdentity(const std::string& sProduct, const std::string& sIdentity,
                                       C_DataSetTable* pTable) {
    const char* pszT = pszTable();
    // True means only that the query was issued, not that rows were found.
    if (!m_bOpen || !pszT || sProduct.empty() || sIdentity.empty() || !pTable) return false;
    m_db.iQuery(pTable, (std::string("select * from ") + pszT + " where [商品名稱] = ? and [身份別] = ?").c_str(),
                {sProduct, sIdentity});
    return true;
}
