/*
 * Keeps the shareholding distribution in SQLite: a day's packed set goes in through
 * bConvertGhrDay, bImportDataSet and SQLite_InsertCompanyData and comes out as T_EquityData rows
 * through the query methods. Dates become day numbers on the way in, so the ym bounds of the
 * queries are day numbers too. A code's length picks one of two tables for storing, reading and
 * deleting it, while range queries read both. The query helpers throw, and the public methods
 * around them turn that into a log line and false. Two adapters at the end serve other parts
 * through their interfaces.
 */
#include "download/GHRTransManger.h"

#include "chart/datasource/ShareholdingData.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/FolderUtil.h"
#include "foundation/StreamAdapter.h"
#include "foundation/WholeFile.h"
#include "markets/index/ChipSources.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_set>

namespace {

// tGhrRow reads "select *" by position, so the column order here is part of the contract. The
// primary key lets a repeated import replace a bracket's row instead of adding a second one.
constexpr const char* kGhrColumns =
    "id char(6), ym INT, UnitRating char(20), HeadCount INT, Share char(20), HoldRate DOUBLE,PRIMARY KEY "
    "(id,ym,UnitRating)";
constexpr const char* kGhrLongColumns =
    "id char(20), ym INT, UnitRating char(20), HeadCount INT, Share char(20), HoldRate DOUBLE,PRIMARY KEY "
    "(id,ym,UnitRating)";

// The table name goes between the two parts: "... [DATE] ON [" + EQUITY_STRUCTURE + "]( [ym] ASC
// )".
struct T_GhrIndex {
    const char* pszPrefix;
    const char* pszKey;
};
constexpr T_GhrIndex kGhrShortIndexes[3] = {{"CREATE INDEX IF NOT EXISTS [DATE] ON [", "]( [ym] ASC )"},
                                            {"CREATE INDEX IF NOT EXISTS [ID] ON [", "]( [id] ASC )"},
                                            {"CREATE INDEX IF NOT EXISTS [ID_DATE] ON [", "]( [id] ASC ,[ym] ASC)"}};
// Index names are shared by the whole SQLite database. With the short table's names, IF NOT EXISTS
// would quietly skip these and leave the long table without them.
constexpr T_GhrIndex kGhrLongIndexes[3] = {{"CREATE INDEX IF NOT EXISTS [DATE_ETF] ON [", "]( [ym] ASC )"},
                                           {"CREATE INDEX IF NOT EXISTS [ID_ETF] ON [", "]( [id] ASC )"},
                                           {"CREATE INDEX IF NOT EXISTS [ID_DATE_ETF] ON [", "]( [id] ASC ,[ym] ASC)"}};

// A prepared statement finalized on every path; failures throw as the
// wrapper's own do.
class C_GhrStmt {
public:
    // When the compile throws, the destructor does not run and there is no statement to finalize.
    // A statement must be gone before its connection closes.
    C_GhrStmt(CppSQLite3DB& db, const std::string& sSql) : m_pDb(db.pHandle()), m_pStmt(db.pCompile(sSql.c_str())) {}
    ~C_GhrStmt() { sqlite3_finalize(m_pStmt); }
    C_GhrStmt(const C_GhrStmt&) = delete;
    C_GhrStmt& operator=(const C_GhrStmt&) = delete;
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string may be bound.
    // Parameter numbers start at 1, column numbers at 0.
    void vBindText(int i, const std::string& s) { vCheck(sqlite3_bind_text(m_pStmt, i, s.data(), int(s.size()), SQLITE_TRANSIENT)); }
    void vBindInt(int i, int64_t v) { vCheck(sqlite3_bind_int64(m_pStmt, i, v)); }
    void vBindDouble(int i, double v) { vCheck(sqlite3_bind_double(m_pStmt, i, v)); }
    // True on a row, false when done.
    bool bStep() {
        const int rc = sqlite3_step(m_pStmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDb));
    }
    sqlite3_stmt* p() const { return m_pStmt; }

private:
    void vCheck(int rc) {
        if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDb));
    }
    sqlite3* m_pDb;
    sqlite3_stmt* m_pStmt;
};

// A column's text form (null for SQL NULL).
const char* pszGhrColumnText(sqlite3_stmt* p, int i) {
    // The type is asked before the text, since the text call may convert the value and make the
    // type undefined. The pointer lasts only until the next step or finalize, so callers copy or
    // parse it at once.
    if (sqlite3_column_type(p, i) == SQLITE_NULL) return nullptr;
    return reinterpret_cast<const char*>(sqlite3_column_text(p, i));
}

// Null leaves the field as it was; a longer text is cut to uWidth - 1 bytes and still terminated.
void vCopyGhrField(char* pDest, size_t uWidth, const char* psz) {
    if (!psz) return;
    std::snprintf(pDest, uWidth, "%s", psz);
}

// One row of "select *" (id, ym, UnitRating, HeadCount, Share, HoldRate).
T_EquityData tGhrRow(sqlite3_stmt* p) {
    T_EquityData r;
    vCopyGhrField(r.id, sizeof r.id, pszGhrColumnText(p, 0));
    // Numbers are parsed from their text form; a NULL column keeps the value the new record
    // started with.
    if (const char* psz = pszGhrColumnText(p, 1)) r.ym = static_cast<int32_t>(std::atol(psz));
    vCopyGhrField(r.UnitRating, sizeof r.UnitRating, pszGhrColumnText(p, 2));
    if (const char* psz = pszGhrColumnText(p, 3)) r.HeadCount = static_cast<int32_t>(std::atol(psz));
    vCopyGhrField(r.Share, sizeof r.Share, pszGhrColumnText(p, 4));
    if (const char* psz = pszGhrColumnText(p, 5)) r.HoldRate = static_cast<float>(std::atof(psz));
    return r;
}

// yyyymmdd of eight digits as a day number; 0 otherwise (an eight-digit
// number that is no calendar date gives 0 too, not a day of another month).
int32_t lGhrDayOf(int32_t lYmd) {
    if (lYmd < 10000000 || lYmd > 99999999) return 0;
    const int y = lYmd / 10000, m = lYmd / 100 % 100, d = lYmd % 100;
    if (m < 1 || m > 12 || d < 1 || d > 31) return 0;
    // Days from the civil date (proleptic Gregorian).
    const int yy = y - (m <= 2);
    // The year is counted from March, which puts the leap day at its end; an era is 400 such
    // years, 146097 days. 20240105 has yy 2023, era 5, yoe 23, doy 310 and doe 8710: 730485 + 8710
    // - 719468 = 19727, the days since 1970-01-01.
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(yy - era * 400);
    const unsigned doy = (153u * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2u) / 5u + static_cast<unsigned>(d) - 1u;
    const unsigned doe = yoe * 365u + yoe / 4u - yoe / 100u + doy;
    return static_cast<int32_t>(era * 146097 + static_cast<int>(doe) - 719468);
}

// Without a loaded name table, or with g_bTeleSubs set, no code counts as a warrant, so the import
// then stores their rows as well.
bool bGhrIsWarrant(const std::string& sCode) {
    if (g_bTeleSubs) return false;
    const C_StockNameTable* p = pGetStockNameTable();
    if (!p || !p->bLoaded()) return false;
    const T_StockNameRecord* r = p->pFindByCode(sCode.c_str());
    return r && r->byKind == 2;
}

}  // namespace

GHRTransManger::GHRTransManger() {
    try {
        // SQLite creates a missing file but not a missing folder, so the folder comes first.
        bMakeDirectoryTree("GHR\\");
        m_db.vOpen(kGhrStoreFile);
        // Set before the schema statements, so that they too wait up to 60 seconds for another
        // connection's lock instead of failing at once.
        m_db.vSetBusyTimeout(60000);
        auto vCreate = [&](const std::string& sTable, const char* pszColumns, const T_GhrIndex (&a)[3]) {
            m_db.iExecDML(("CREATE TABLE IF NOT EXISTS " + sTable + "(" + pszColumns + ");").c_str());
            for (const T_GhrIndex& t : a) m_db.iExecDML((std::string(t.pszPrefix) + sTable + t.pszKey).c_str());
        };
        vCreate(m_sTable, kGhrColumns, kGhrShortIndexes);
        vCreate(m_sLongIdTable, kGhrLongColumns, kGhrLongIndexes);
        // Reached only when both tables and their indexes are in place; a throw on the way leaves
        // the object closed to imports.
        m_bOpen = true;
    } catch (...) {
        m_bOpen = false;
    }
}

GHRTransManger::~GHRTransManger() {
    // An exception leaving a destructor would end the program, so a failed close is swallowed.
    try {
        m_db.vClose();
    } catch (...) {
    }
}

// A five-character "00878" goes to the short table, a six-character "00679B" to the long one.
// Insert, query and delete share this choice; with another limit, rows already stored under the
// old one would no longer be found by code.
const std::string& GHRTransManger::sTableOfId(const std::string& sCode) const {
    return sCode.size() <= 5 ? m_sTable : m_sLongIdTable;
}

bool GHRTransManger::bConvertGhrDay(int32_t lDay, const char* pszFolder) {
    const std::string sName = std::string(pszFolder ? pszFolder : "") + sTeleDayText(lDay) + ".GHR";
    if (!N_Platform::bPathExists(sName)) {
        iBugOut(0, "[集保庫存]中間檔 %s 不存在", sName.c_str());
        return false;
    }
    std::istringstream in;
    bOpenWholeNative(N_Platform::sNativePath(sName), in);
    if (in) {
        C_DataSet ds;
        try {
            // The unpacking stream reads straight from the buffer of in, which therefore has to
            // outlive it. The set is read completely before its first row is stored.
            N_System::N_IO::C_ZlibInStream z(in.rdbuf());
            ds.vRead(z);
            // A set read short is not imported: its last table could be cut mid-row.
            if (!z.bad() && !z.fail()) bImportDataSet(ds);
            else iBugOut(0, "[集保庫存]中間檔 %s 載入失敗", sName.c_str());
        } catch (const std::exception&) {
            iBugOut(0, "[集保庫存]中間檔 %s 載入失敗", sName.c_str());
        }
    }
    return true;
}

bool GHRTransManger::bImportDataSet(C_DataSet& ds) {
    if (!m_bOpen) return false;
    std::vector<std::string> vNames;
    ds.vGetTableNames(vNames);
    // Sorting fixes which table comes last, and with it whose result is returned.
    std::sort(vNames.begin(), vNames.end());
    bool bResult = true;
    // One transaction for the set: a commit per row would sync the store
    // once for every row of a whole market's distribution.
    bool bInTransaction = false;
    try {
        m_db.iExecDML("BEGIN TRANSACTION;");
        bInTransaction = true;
    } catch (...) {
        // Not fatal: without the transaction SQLite commits each insert by itself, which is slower
        // but stores the same rows.
        iBugOut(0, "[集保庫存] BEGIN TRANSACTION 失敗, 逐筆寫入");
    }
    for (const std::string& s : vNames)
        if (C_DataSetTable* t = ds.pFindTable(s)) bResult = SQLite_InsertCompanyData(*t);
    if (bInTransaction) {
        try {
            // Runs whatever bResult says, so rows stored before a failed insert are kept.
            m_db.iExecDML("COMMIT TRANSACTION;");
        } catch (...) {
            iBugOut(0, "[集保庫存] COMMIT TRANSACTION 失敗");
            try {
                // A failed commit can leave the transaction open, and the next BEGIN on this
                // connection would then fail. SQLite may also have rolled back already, in which
                // case this throws and is ignored.
                m_db.iExecDML("ROLLBACK TRANSACTION;");
            } catch (...) {
            }
            return false;
        }
    }
    return bResult;
}

// Stores the rows one by one and stops at the first failure. The statement is compiled anew for
// each row because the row's code decides the table.
bool GHRTransManger::SQLite_InsertCompanyData(C_DataSetTable& tTable) {
    long lTotal = 0, lWarrants = 0, lCodes = 0;
    std::string sPrev;
    bool bResult = true;
    for (C_DataSetRow row = tTable.tBegin(); row.bIsValid(); ++row) {
        const std::string sId = row.tGetCell("ID").sGetString();
        if (bGhrIsWarrant(sId)) {
            ++lWarrants;
        } else {
            try {
                C_GhrStmt st(m_db, "insert or replace into " + sTableOfId(sId) +
                                       " (id, ym, UnitRating, HeadCount, Share, HoldRate) values (?, ?, ?, ?, ?, ?);");
                st.vBindText(1, sId);
                // The set's yyyymmdd is stored as a day number: 20240105 becomes 19727, a value
                // out of range 0.
                st.vBindInt(2, lGhrDayOf(row.tGetCell("SzYmwOn").lGetInt32()));
                st.vBindText(3, row.tGetCell("Unitrating").sGetString());
                st.vBindInt(4, row.tGetCell("headCount").lGetInt32());
                st.vBindText(5, row.tGetCell("Share").sGetString());
                st.vBindDouble(6, row.tGetCell("holdRate").dGetDouble());
                st.bStep();
            } catch (...) {
                iBugOut(0, "SQLite_InsertCompanyData Insert DBERR");
                bResult = false;
                break;
            }
        }
        // Counts changes of code from row to row, warrants included: 2330, 2330, 0050 gives 2. It
        // equals the number of codes only when a code's rows stand together.
        if (sId != sPrev) {
            ++lCodes;
            sPrev = sId;
        }
        ++lTotal;
    }
    iBugOut(0, "[集保庫存] [GHR]總轉檔數=[%ld] 權證數=[%ld] 總商品數=[%ld]", lTotal, lWarrants, lCodes);
    return bResult;
}

void GHRTransManger::iQueryStock(const std::string& sCode, std::vector<T_EquityData>& v) {
    C_GhrStmt st(m_db, "select * from " + sTableOfId(sCode) + " where id = ? order by ym;");
    st.vBindText(1, sCode);
    while (st.bStep()) v.push_back(tGhrRow(st.p()));
}

// Rows are appended to v without clearing it; after a failure those already read stay there.
bool GHRTransManger::bGetData(const std::string& sCode, std::vector<T_EquityData>& v) {
    try {
        iQueryStock(sCode, v);
        return true;
    } catch (...) {
        iBugOut(0, "GHRTransManger::bGetData 資料庫內容異常[%s]!!!", sCode.c_str());
        return false;
    }
}

void GHRTransManger::vQueryRange(const std::string& sTable, int32_t lFrom, int32_t lTo,
                                 const std::vector<std::string>* pCodes, std::vector<T_EquityData>& v) {
    // The longer table name with two bounds of eleven characters makes about 103 characters, so
    // the text fits.
    char sz[160];
    // In the order the rows went in: a day's levels stay in their order,
    // the total row last.
    std::snprintf(sz, sizeof sz, "select * from %s where ym >= %ld and ym <= %ld order by ym, rowid;",
                  sTable.c_str(), long(lFrom), long(lTo));
    C_GhrStmt st(m_db, sz);
    // The codes asked for looked up by hash: the whole market's list against
    // every row of every level was most of the chip analysis's start.
    std::unordered_set<std::string_view> setCodes;
    // The views point into the caller's strings, which must stay unchanged during the query. A
    // null list means no filter, an empty one lets no row through.
    if (pCodes) setCodes.insert(pCodes->begin(), pCodes->end());
    while (st.bStep()) {
        T_EquityData r = tGhrRow(st.p());
        if (pCodes && setCodes.count(std::string_view(r.id)) == 0) continue;
        v.push_back(r);
    }
}

bool GHRTransManger::bGetAllData(std::vector<T_EquityData>& v, int32_t lFrom, int32_t lTo) {
    try {
        vQueryRange(m_sTable, lFrom, lTo, nullptr, v);
        // If this second query fails, the result is false but the short table's rows are already
        // in v.
        vQueryRange(m_sLongIdTable, lFrom, lTo, nullptr, v);
        return true;
    } catch (...) {
        iBugOut(0, "GHRTransManger::bGetAllData 資料庫內容異常");
        return false;
    }
}

bool GHRTransManger::bGetAllData(std::vector<T_EquityData>& v, const std::vector<std::string>& vCodes, int32_t lFrom,
                                 int32_t lTo) {
    try {
        vQueryRange(m_sTable, lFrom, lTo, &vCodes, v);
        vQueryRange(m_sLongIdTable, lFrom, lTo, &vCodes, v);
        return true;
    } catch (...) {
        iBugOut(0, "GHRTransManger::bGetAllData 資料庫內容異常");
        return false;
    }
}

bool GHRTransManger::bHasData(int32_t& lPrevYm, int32_t& lLastYm, std::vector<int32_t>& vDays) {
    if (!m_bOpen) return false;
    try {
        // The primary key allows one row per day for this code and bracket, so a day comes up
        // once. The four-character code is always in the short table.
        C_GhrStmt st(m_db, "select * from " + m_sTable + " where id='2330' and UnitRating = '1-999' order by ym;");
        while (st.bStep())
            if (sqlite3_column_type(st.p(), 1) != SQLITE_NULL) vDays.push_back(sqlite3_column_int(st.p(), 1));
    } catch (...) {
        iBugOut(0, "GHRTransManger::bHasData 資料庫內容異常");
        return false;
    }
    // vDays is not cleared first, so entries the caller left in it take part. The two outputs are
    // untouched when the result is false.
    if (vDays.empty()) return false;
    // In the order of their numbers: a damaged store's texts or reals in the
    // column sort after the integers.
    std::sort(vDays.begin(), vDays.end());
    lLastYm = vDays.back();
    // Days 19720 and 19727 give 19720 here and 19727 as the last.
    lPrevYm = vDays.size() >= 2 ? vDays[vDays.size() - 2] : vDays.back();
    return true;
}

bool GHRTransManger::bDeleteStock(const std::string& sCode) {
    try {
        C_GhrStmt st(m_db, "delete from " + sTableOfId(sCode) + " where id = ?;");
        st.vBindText(1, sCode);
        // The delete runs to its end in this one step. A code without rows is a success too.
        st.bStep();
        return true;
    } catch (...) {
        iBugOut(0, "%s  Delete DBERR", sTableOfId(sCode).c_str());
        return false;
    }
}

// Unlike the read and delete methods this lets the exception out to the caller. SQLite refuses
// VACUUM inside a transaction.
void GHRTransManger::vVacuum() { m_db.iExecDML("VACUUM"); }

namespace {

// Holds a connection from bOpen to vClose; outside that span the queries answer false.
class C_GhrChipHoldingStore : public N_ApKernel::I_ChipHoldingStore {
public:
    bool bOpen() override {
        m_p = std::make_unique<GHRTransManger>();
        return m_p->bIsOpen();
    }
    void vClose() override { m_p.reset(); }
    bool bHasData(int32_t& iPrevYm, int32_t& iLastYm) override {
        std::vector<int32_t> v;
        return m_p && m_p->bHasData(iPrevYm, iLastYm, v);
    }
    bool bGetAllData(const std::vector<std::string>& vCodes, int32_t iPrevYm, int32_t iLastYm,
                     std::vector<N_ApKernel::T_EquityStructureRow>& v) override {
        if (!m_p) return false;
        std::vector<T_EquityData> vRows;
        // The caller's list is touched only after both tables were read, so a failure adds nothing
        // to it.
        if (!m_p->bGetAllData(vRows, vCodes, iPrevYm, iLastYm)) return false;
        for (const T_EquityData& r : vRows) {
            N_ApKernel::T_EquityStructureRow t{};
            // The fields are copied as raw bytes, so a width changed on one side alone must stop
            // the build.
            static_assert(sizeof t.id == sizeof r.id && sizeof t.UnitRating == sizeof r.UnitRating &&
                          sizeof t.Share == sizeof r.Share);
            std::memcpy(t.id, r.id, sizeof t.id);
            std::memcpy(t.UnitRating, r.UnitRating, sizeof t.UnitRating);
            std::memcpy(t.Share, r.Share, sizeof t.Share);
            t.HeadCount = r.HeadCount;
            t.ym = r.ym;
            t.HoldRate = r.HoldRate;
            v.push_back(t);
        }
        return true;
    }

private:
    std::unique_ptr<GHRTransManger> m_p;
};

// The store opens with the object and stays open for its lifetime; if that failed, the queries
// return false.
class C_GhrEquityStore : public I_EquityStore {
public:
    bool bGetData(const std::string& sCode, std::vector<T_EquityData>& v) override {
        return m_store.bIsOpen() && m_store.bGetData(sCode, v);
    }

private:
    GHRTransManger m_store;
};

}  // namespace

std::unique_ptr<N_ApKernel::I_ChipHoldingStore> pNewGhrChipHoldingStore() {
    // Opens nothing yet: the receiver calls bOpen first. The equity store below opens its file on
    // creation.
    return std::make_unique<C_GhrChipHoldingStore>();
}
std::unique_ptr<I_EquityStore> pNewGhrEquityStore() { return std::make_unique<C_GhrEquityStore>(); }
