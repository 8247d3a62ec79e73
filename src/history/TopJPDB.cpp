/*
 * Turns a packed record or an 11-byte key into a series, finds the serial of that series in
 * [Indx], and uses it to reach the daily rows in [Data] through SerNo. The statements that carry
 * values run through C_Bound on the raw SQLite handle, so both database wrappers share the same
 * binding and tracing. Each of the two classes must be opened first: opening creates absent tables
 * and sets m_bOpen, and the public queries refuse while it is false. Writing replaces the row of a
 * series and day, and old rows go by distance from the newest stored date.
 */
#include "history/TopJPDB.h"

#include "foundation/BugOut.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/FolderUtil.h"

#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// StockSerial is an INTEGER primary key, hence an alias of the SQLite rowid: an insert that leaves
// it out gets a number assigned. bWriteDay relies on this, and DataSerial in [Data] works the same
// way.
constexpr const char* kCreateIndx =
    "CREATE TABLE [Indx] ( \n[StockSerial] INTEGER, \n[yr_mon] INTEGER, \n[idx] INTEGER, \n[route] INTEGER, "
    "\n[putcall] INTEGER, \n[ID] TEXT, \nPRIMARY KEY ([StockSerial]) \n)";
constexpr const char* kCreateData =
    "CREATE TABLE [Data] ( \n[DataSerial] INTEGER, \n[iDate] INTEGER, \n[g5b] TEXT, \n[g5s] TEXT, \n[g10b] TEXT, "
    "\n[g10s] TEXT, \n[oi] TEXT, \n[s5b] TEXT, \n[s5s] TEXT, \n[s10b] TEXT, \n[s10s] TEXT, \n[s_oi] TEXT, "
    "\n[SerNo] INTEGER, \nPRIMARY KEY ([DataSerial]) \n)";
constexpr const char* kCreateDateIndex = "CREATE INDEX IF NOT EXISTS [DATE] ON [Data]( [iDate] ASC )";
constexpr const char* kCreateSernoIndex = "CREATE INDEX IF NOT EXISTS [SERNO] ON [Data]( [Serno] ASC )";
// Same tables and column names as the two statements above, so whichever class creates the file
// first, the queries of the other fit it.
constexpr const char* kReaderIndx =
    "CREATE TABLE 'Indx' ( 'StockSerial' INTEGER PRIMARY KEY,'yr_mon' INTEGER,'idx' INTEGER,'route' "
    "INTEGER,'putcall' INTEGER,'ID' TEXT);";
constexpr const char* kReaderData =
    "CREATE TABLE 'Data' ( 'DataSerial' INTEGER PRIMARY KEY ,'iDate' INTEGER,'g5b' TEXT , 'g5s' TEXT , 'g10b' "
    "TEXT , 'g10s' TEXT,'oi' TEXT,'s5b' TEXT,'s5s' TEXT,'s10b' TEXT,'s10s' TEXT,'s_oi' TEXT , 'SerNo' INTEGER );";

// The order of the marks is a contract with C_Bound::bind(const T_TopJPSeries&), which binds
// route, idx, yr_mon and putcall in turn. Change both together.
constexpr const char* kSeriesWhere = "route = ? AND idx = ? AND yr_mon = ? AND putcall = ?";
// Same order as the fields g5b .. s_oi of the record, since values are matched to columns by
// position alone.
constexpr const char* kValueColumns = "g5b, g5s, g10b, g10s, oi, s5b, s5s, s10b, s10s, s_oi";

std::string sTopJPPath() { return std::string(kTopJPFolder) + "\\" + kTopJPName; }

// The ten values g5b .. s_oi in a row, from byte 15 of the packed record:
// read and written through an aligned copy.
using T_TopJPValues = std::array<int32_t, 10>;
constexpr size_t kTopJPValuesAt = offsetof(T_TopJPRecord, g5b);
// 1 + 2 + 1 + 1 + 10 bytes come first, so the values start at 15 and 15 + 40 = 55 is the whole
// record. A field added behind them stops the build here.
static_assert(kTopJPValuesAt + sizeof(T_TopJPValues) == sizeof(T_TopJPRecord));

T_TopJPValues aTopJPValues(const T_TopJPRecord& r) {
    T_TopJPValues a;
    std::memcpy(a.data(), reinterpret_cast<const unsigned char*>(&r) + kTopJPValuesAt, sizeof a);
    return a;
}

void vPutTopJPValues(T_TopJPRecord& r, const T_TopJPValues& a) {
    std::memcpy(reinterpret_cast<unsigned char*>(&r) + kTopJPValuesAt, a.data(), sizeof a);
}

// A value stored as decimal text; null or empty reads as 0.
int32_t lDecimal(const unsigned char* p) {
    if (!p || !*p) return 0;
    // strtol stops at the first character that is not a digit, so "12x" gives 12 and text without
    // a leading number gives 0.
    return static_cast<int32_t>(std::strtol(reinterpret_cast<const char*>(p), nullptr, 10));
}

// One statement with bound parameters over a connection of either wrapper.
class C_Bound {
public:
    // A null connection or a failed prepare leaves no statement; the binds then do nothing and bOk
    // stays false, so callers need to test only the result of the step.
    C_Bound(sqlite3* pDb, const std::string& sSql) : m_pDb(pDb) {
        if (pDb && sqlite3_prepare_v2(pDb, sSql.c_str(), -1, &m_pStmt, nullptr) != SQLITE_OK) vTrace();
    }
    ~C_Bound() { sqlite3_finalize(m_pStmt); }
    C_Bound(const C_Bound&) = delete;
    C_Bound& operator=(const C_Bound&) = delete;

    bool bOk() const { return m_pStmt && !m_bFailed; }
    // Parameters are numbered from 1 in the order of the calls, so a chain of binds must follow
    // the marks in the SQL from left to right.
    C_Bound& bind(int iValue) {
        if (m_pStmt && sqlite3_bind_int(m_pStmt, ++m_iParam, iValue) != SQLITE_OK) vTrace();
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, which lets callers pass temporaries such as
    // std::to_string(l) that are gone before the step.
    C_Bound& bind(const std::string& s) {
        if (m_pStmt && sqlite3_bind_text(m_pStmt, ++m_iParam, s.c_str(), static_cast<int>(s.size()),
                                         SQLITE_TRANSIENT) != SQLITE_OK)
            vTrace();
        return *this;
    }
    C_Bound& bind(const T_TopJPSeries& k) { return bind(k.iRoute).bind(k.iIdx).bind(k.iYrMon).bind(k.iPutCall); }
    // True with a row; false at the end or on an error (bOk tells them apart).
    bool bStep() {
        if (!bOk()) return false;
        const int rc = sqlite3_step(m_pStmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) vTrace();
        return false;
    }
    // Runs a statement that returns no rows.
    bool bRun() {
        // A finished statement also makes bStep return false, so success is read from bOk.
        bStep();
        return bOk();
    }
    int iInt(int iCol) const { return sqlite3_column_int(m_pStmt, iCol); }
    bool bNull(int iCol) const { return sqlite3_column_type(m_pStmt, iCol) == SQLITE_NULL; }
    int iColumns() const { return sqlite3_column_count(m_pStmt); }
    // The pointer belongs to the statement and holds only until the next step or its end; convert
    // or copy the text at once.
    const unsigned char* pText(int iCol) const { return sqlite3_column_text(m_pStmt, iCol); }

private:
    void vTrace() {
        m_bFailed = true;
        iBugOut(0, "[%s]", m_pDb ? sqlite3_errmsg(m_pDb) : "no database");
    }
    sqlite3* m_pDb;
    sqlite3_stmt* m_pStmt = nullptr;
    int m_iParam = 0;
    bool m_bFailed = false;
};

// Month, contract, route and call/put: the first five bytes of a key.
void vTakeKey(T_TopJPRecord& r, const void* pKey11) {
    const auto* p = static_cast<const uint8_t*>(pKey11);
    r.byMonth = p[0];
    // Low byte first: 0x34, 0x12 gives 0x1234. Assembled from bytes because the value sits at an
    // odd offset in the key.
    r.wContract = static_cast<uint16_t>(p[1] | (p[2] << 8));
    r.byRoute = p[3];
    r.byPutCall = p[4];
}

// Expects the query to select kValueColumns first; further columns start at index 10.
void vReadValues(const C_Bound& q, T_TopJPRecord& r) {
    T_TopJPValues a;
    for (int k = 0; k < 10; ++k) a[static_cast<size_t>(k)] = lDecimal(q.pText(k));
    vPutTopJPValues(r, a);
}

}  // namespace

T_TopJPSeries tTopJPSeries(const T_TopJPRecord& r) {
    // Month 0xFF gives 255, while 1 or 12 both give 0, so records that differ only in another
    // month share one series.
    return {r.byMonth == 0xFF ? 255 : 0, r.wContract, r.byRoute, r.byPutCall};
}

T_TopJPSeries tTopJPSeriesOfKey(const void* pKey11) {
    T_TopJPRecord r;
    vTakeKey(r, pKey11);
    return tTopJPSeries(r);
}

// ---- the store ------------------------------------------------------------------

C_TopJPDB::~C_TopJPDB() {
    m_bOpen = false;
    m_db.vClose();
}

bool C_TopJPDB::bOpen() {
    m_bOpen = false;
    if (!bMakeDirectoryTree(kTopJPFolder)) return false;
    if (!m_db.bOpen(sTopJPPath().c_str(), false)) return false;
    // When the tables cannot be made, the connection stays open until the next close, but m_bOpen
    // remains false and the queries refuse.
    m_bOpen = bEnsureTables();
    return m_bOpen;
}

bool C_TopJPDB::bEnsureTables() {
    if (!m_db.bTableExists("Indx")) {
        m_db.iExec(kCreateIndx);
        // The outcome of the create is judged by looking for the table again, not by the result of
        // iExec.
        if (!m_db.bTableExists("Indx")) return false;
    }
    if (!m_db.bTableExists("Data")) {
        m_db.iExec(kCreateData);
        if (!m_db.bTableExists("Data")) return false;
    }
    // One absent index runs both statements; IF NOT EXISTS makes the other a no-op. Lookups work
    // without indexes, so their absence does not fail the open.
    if (!m_db.bIndexExists("DATE") || !m_db.bIndexExists("SERNO")) {
        m_db.iExec(kCreateDateIndex);
        m_db.iExec(kCreateSernoIndex);
    }
    return true;
}

// Outside a transaction SQLite commits each statement by itself; bracket a batch of bWriteDay
// calls with bBegin and bCommit to store it as one unit.
bool C_TopJPDB::bBegin() {
    if (!m_bOpen) return false;
    m_db.iExec("BEGIN");
    return m_db.iLastErrorCode() == 0;
}

bool C_TopJPDB::bCommit() {
    if (!m_bOpen) return false;
    m_db.iExec("COMMIT");
    return m_db.iLastErrorCode() == 0;
}

bool C_TopJPDB::bGetMaxDate(int& iDay) {
    iDay = 0;
    if (!m_bOpen) return false;
    C_Bound q(m_db.pHandle(), "SELECT MAX(iDate) FROM Data");
    // MAX over an empty table still yields one row, holding NULL, so the step alone does not prove
    // that a date exists.
    if (!q.bStep() || q.bNull(0)) return false;
    iDay = q.iInt(0);
    return true;
}

bool C_TopJPDB::bGetDateRange(const T_TopJPSeries& k, int& iFirst, int& iLast) {
    iFirst = iLast = 0;
    if (!m_bOpen) return false;
    C_Bound q(m_db.pHandle(), std::string("SELECT MIN(iDate), MAX(iDate) FROM Data JOIN Indx ON SerNo = StockSerial "
                                          "WHERE ") + kSeriesWhere);
    if (!q.bind(k).bStep()) return false;
    iFirst = q.iInt(0);
    iLast = q.iInt(1);
    // Without matching days the one row holds NULLs, which read as 0; a zero date therefore means
    // that nothing was found.
    return iFirst != 0 && iLast != 0;
}

bool C_TopJPDB::bHasDay(const T_TopJPSeries& k, int iDay) {
    if (!m_bOpen) return false;
    C_Bound q(m_db.pHandle(), std::string("SELECT 1 FROM Data JOIN Indx ON SerNo = StockSerial WHERE iDate = ? AND ") +
                                  kSeriesWhere + " LIMIT 1");
    return q.bind(iDay).bind(k).bStep();
}

// The key fields of r choose the series. Only its ten values are overwritten, and r is unchanged
// when false is returned.
bool C_TopJPDB::bReadDay(T_TopJPRecord& r, int iDay) {
    if (!m_bOpen) return false;
    C_Bound q(m_db.pHandle(), std::string("SELECT ") + kValueColumns +
                                  " FROM Data JOIN Indx ON SerNo = StockSerial WHERE iDate = ? AND " + kSeriesWhere);
    if (!q.bind(iDay).bind(tTopJPSeries(r)).bStep()) return false;
    vReadValues(q, r);
    return true;
}

int C_TopJPDB::iFindSeries(const T_TopJPSeries& k, int& iSerial) {
    C_Bound q(m_db.pHandle(), std::string("SELECT StockSerial FROM Indx WHERE ") + kSeriesWhere);
    q.bind(k);
    int n = 0;
    // Steps through all matches to count them; iSerial keeps its old value when there are none.
    while (q.bStep()) {
        if (n++ == 0) iSerial = q.iInt(0);
    }
    return q.bOk() ? n : -1;
}

bool C_TopJPDB::bInsertData(int iSerial, const T_TopJPRecord& r, int iDay) {
    // Deleting first keeps one row per series and day, so storing a day again replaces it.
    C_Bound del(m_db.pHandle(), "DELETE FROM Data WHERE SerNo = ? AND iDate = ?");
    if (!del.bind(iSerial).bind(iDay).bRun()) return false;
    C_Bound ins(m_db.pHandle(), std::string("INSERT INTO Data (iDate, ") + kValueColumns +
                                    ", SerNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    ins.bind(iDay);
    for (const int32_t l : aTopJPValues(r)) ins.bind(std::to_string(l));
    return ins.bind(iSerial).bRun();
}

bool C_TopJPDB::bWriteDay(const T_TopJPRecord& r, int iDay) {
    if (!m_bOpen) return false;
    const T_TopJPSeries k = tTopJPSeries(r);
    int iSerial = 0;
    int n = iFindSeries(k, iSerial);
    if (n == 0) {
        C_Bound ins(m_db.pHandle(), "INSERT INTO Indx (yr_mon, idx, route, putcall, ID) VALUES (?, ?, ?, ?, ?)");
        // strnlen bounds the copy when the code fills all ten bytes without a terminator. The code
        // is stored only when the series is created; later writes leave ID alone.
        const std::string sCode(r.szCode, strnlen(r.szCode, sizeof(r.szCode)));
        if (!ins.bind(k.iYrMon).bind(k.iIdx).bind(k.iRoute).bind(k.iPutCall).bind(sCode).bRun()) return false;
        // The second search fetches the serial SQLite has just assigned.
        n = iFindSeries(k, iSerial);
    }
    if (n != 1) return false;  // a series named twice is not written
    return bInsertData(iSerial, r, iDay);
}

bool C_TopJPDB::bDeleteOld() {
    int iNewest = 0;
    if (!m_bOpen || !bGetMaxDate(iNewest)) return false;
    C_Bound del(m_db.pHandle(), "DELETE FROM Data WHERE iDate < ?");
    // Counts back from the newest stored date, not from today: with 20000 as the newest, 19909
    // goes and 19910 stays. An empty table returns false before this, and [Indx] keeps its rows.
    return del.bind(iNewest - 90).bRun();
}

// ---- the formula reader --------------------------------------------------------------

T_CppSQLiteHolder::~T_CppSQLiteHolder() {
    m_bOpen = false;
    // An exception leaving a destructor would end the program, so a failed close is swallowed.
    try {
        m_db.vClose();
    } catch (const CppSQLite3Exception&) {
    }
}

bool T_CppSQLiteHolder::bOpenTopJP() {
    m_bOpen = false;
    if (!bMakeDirectoryTree(kTopJPFolder)) return false;
    try {
        m_db.vOpen(sTopJPPath().c_str());
        if (!m_db.bTableExists("Indx")) m_db.iExecDML(kReaderIndx);
        if (!m_db.bTableExists("Data")) m_db.iExecDML(kReaderData);
        // Reached only when nothing above threw, so m_bOpen implies that both tables exist.
        m_bOpen = true;
    } catch (const CppSQLite3Exception& e) {
        iBugOut(0, "[%s]", e.szErrorMessage());
    }
    return m_bOpen;
}

bool T_CppSQLiteHolder::bReadTopJPSeries(const void* pKey11, std::vector<T_TopJPRecord>& vRecords,
                                         std::vector<int>& vDays) {
    if (!m_bOpen || !pKey11) return false;
    const T_TopJPSeries k = tTopJPSeriesOfKey(pKey11);
    C_Bound find(m_db.pHandle(), std::string("SELECT StockSerial FROM Indx WHERE ") + kSeriesWhere);
    if (!find.bind(k).bStep() || find.iColumns() != 1) return false;
    const int iSerial = find.iInt(0);
    C_Bound q(m_db.pHandle(), std::string("SELECT ") + kValueColumns + ", iDate FROM Data WHERE SerNo = ? ORDER BY iDate");
    q.bind(iSerial);
    bool bAny = false;
    T_TopJPRecord r;
    // The key is set once; each row then overwrites just the ten values of the same record before
    // it is copied out.
    vTakeKey(r, pKey11);
    while (q.bStep()) {
        vReadValues(q, r);
        // Appends without clearing: the two vectors stay parallel only if the caller passes them
        // with equal lengths.
        vRecords.push_back(r);
        vDays.push_back(q.iInt(10));
        bAny = true;
    }
    return bAny;
}
