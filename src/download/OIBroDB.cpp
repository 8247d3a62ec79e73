/*
 * Keeps the daily lending balances and day-trade volumes of stocks in an SQLite file, with a small
 * table holding the date range of the lending rows. Opening creates what is missing, and the
 * constructor can start a transaction at once so that many rows are written together. Writes go
 * through statements that are prepared on first use and kept until the database closes.
 * vCommitAndClose must end a writing session: the destructor closes without committing, which
 * drops an open transaction. The range readers sum rows into maps by stock, and the clean-up
 * removes rows of stocks that are gone or that precede a stock's effective date.
 */
#include "download/OIBroDB.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "decode/TradingClockFile.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetTable.h"
#include "foundation/FolderUtil.h"
#include "history/HisCheck.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace {

// The column order matters, as the insert binds its nine values by position. The key allows one
// row per day and stock. SQLite does not enforce the length of VARCHAR(5), so the writer cuts the
// mark itself.
constexpr const char* kOIBroCreateBorrow =
    "CREATE TABLE [OIBorrow_Table] ([日期] INTEGER, [商品代碼] TEXT, [前日借券餘額(張)] DOUBLE, "
    "[當日借券賣出(張)] DOUBLE, [當日還券(張)] DOUBLE, [當日調整(張)] DOUBLE, [當日借券餘額(張)] DOUBLE, "
    "[當日可借券賣出限額(張)] DOUBLE, [備註] VARCHAR(5), PRIMARY KEY ([日期],[商品代碼]))";
// Version is the key and the writer always uses 1, so each write replaces the same row.
constexpr const char* kOIBroCreateDBInfo =
    "CREATE TABLE [DBInfo] ( [Version] INTEGER  NOT NULL,[MaxDate] INTEGER  NOT NULL,[MinDate] INTEGER  NOT "
    "NULL,PRIMARY KEY ([Version]))";
constexpr const char* kOIBroCreateDayTrade =
    "CREATE TABLE [OIDayTrade_Table] ([日期] INTEGER, [商品代碼] TEXT, [當沖量(張)] DOUBLE,[總量(張)] INT,PRIMARY KEY "
    "([日期],[商品代碼])  )";
constexpr const char* kOIBroIndexDayTrade =
    "CREATE INDEX IF NOT EXISTS [ID_DATE] ON [OIDayTrade_Table]( [日期] ASC ,[商品代碼] ASC)";
constexpr const char* kOIBroIndexStock = "CREATE INDEX [IndexStockId] ON [OIBorrow_Table]( [商品代碼] ASC )";

// The selection with the date order it relies on made explicit: the
// last day's balance, limit and mark must come from the last date, and a
// plan through IndexStockId or a table written out of order would not give
// the rows in date order otherwise.
constexpr const char* kOIBroBorrowRange =
    "select [商品代碼]ID, [前日借券餘額(張)]last_stock_remain,  [當日借券餘額(張)]today_stock_remain, "
    "[當日借券賣出(張)]today_stock_sell, [當日還券(張)]today_stock_return, [當日調整(張)]today_stock_adjust, "
    "[當日可借券賣出限額(張)]today_stock_limit, [備註]note,  [日期]DataDate from OIBorrow_Table where [日期]>=? and "
    "[日期]<=? order by [日期], [商品代碼]";
// No order is needed here, as the reader only adds the rows up.
constexpr const char* kOIBroDayTradeRange =
    "select[商品代碼]ID,[當沖量(張)]DayTrade,[總量(張)]Volumn,[日期]DataDate from OIDayTrade_Table where  [日期]>=? and "
    "[日期]<=?";

bool bOIBroTableExists(C_SQLiteDb& db, const char* pszName) {
    char sz[160];
    std::snprintf(sz, sizeof sz, "select count(*) from sqlite_master where type='table' and name='%s'", pszName);
    return db.iQueryInt(sz) > 0;
}

// The mark's bytes up to the first zero byte, at most 5.
std::string sOIBroNote(const char* p) {
    // The length is bounded because a mark that fills its field has no terminating zero.
    size_t n = 0;
    while (n < 5 && p[n] != 0) ++n;
    return std::string(p, n);
}

// The cut-off day of the delisted codes from CVS_TI.DAT: its trade date
// less 90 days; -1 without a 6-byte file.
int32_t lOIBroCutOffDay() {
    // The trade date is in seconds and 86400 seconds make a day: 1728000000 gives day 20000 and a
    // cut-off of 19910.
    T_TradingClock t{};
    if (!bReadTradingClockFile("CVS_TI.DAT", t)) return -1;
    return t.lDate / 86400 - 90;
}

// A table that is not loaded counts as none; otherwise every code would look unknown and its rows
// could be deleted as delisted.
const C_StockNameTable* pOIBroNames() {
    const C_StockNameTable* t = pGetStockNameTable();
    return t && t->bLoaded() ? t : nullptr;
}

}  // namespace

// Success is read from m_bOpen, not from the result of bOpen, which is also true when the database
// itself did not open.
C_OIBroDB::C_OIBroDB(bool bOpenNow) {
    if (!bOpenNow) return;
    bOpen();
    if (m_bOpen) bBeginTransaction();
}

C_OIBroDB::~C_OIBroDB() {
    // Statements go before the connection, since SQLite does not fully close a database that still
    // has unfinalized statements.
    vFinalizeStatements();
    m_db.vClose();
}

void C_OIBroDB::vFinalizeStatements() {
    m_stDeleteBorrow = C_SQLiteStmt();
    m_stInsertBorrow = C_SQLiteStmt();
    m_stDayTrade = C_SQLiteStmt();
    m_stPrune = C_SQLiteStmt();
}

// Can be called again on an open object: it first drops the old statements and connection. False
// means that the folder could not be made; whether the tables are ready is told by m_bOpen.
bool C_OIBroDB::bOpen() {
    m_bOpen = false;
    vFinalizeStatements();
    m_db.vClose();
    m_bInTransaction = false;
    if (!bMakeDirectoryTree(kOIBroFolder)) return false;
    // strnlen keeps the read inside m_szName even when the name fills it without a zero.
    const std::string sPath = std::string(kOIBroFolder) + std::string(m_szName, strnlen(m_szName, sizeof m_szName));
    if (m_db.bOpen(sPath.c_str())) m_bOpen = bCreateTables();
    return true;
}

// After each creation the table is looked up again, so success rests on what the database holds
// and not on the result of the statement.
bool C_OIBroDB::bCreateTables() {
    if (!m_db.bIsOpen()) return false;
    if (!bOIBroTableExists(m_db, "OIBorrow_Table")) {
        m_db.iExec(kOIBroCreateBorrow);
        if (!bOIBroTableExists(m_db, "OIBorrow_Table")) return false;
    }
    if (!bOIBroTableExists(m_db, "DBInfo")) {
        m_db.iExec(kOIBroCreateDBInfo);
        if (!bOIBroTableExists(m_db, "DBInfo")) return false;
    }
    if (!bOIBroTableExists(m_db, "OIDayTrade_Table")) {
        m_db.iExec(kOIBroCreateDayTrade);
        if (!bOIBroTableExists(m_db, "OIDayTrade_Table")) return false;
    }
    m_db.iExec(kOIBroIndexDayTrade);
    // This index is created without IF NOT EXISTS, so its presence is asked first.
    if (!bOIBroTableExists(m_db, "OIBorrow_Table") || !m_db.bIndexExists("IndexStockId")) m_db.iExec(kOIBroIndexStock);
    return true;
}

bool C_OIBroDB::bBeginTransaction() {
    if (!m_bOpen) return false;
    m_db.iExec("BEGIN TRANSACTION");
    // When the start fails the flag stays false and no commit is sent later; writes then take
    // effect one by one.
    m_bInTransaction = m_db.iLastErrorCode() == 0;
    return m_bInTransaction;
}

// The order matters: statements are released, the rows committed, and only then the date range is
// computed and stored, as a statement of its own after the transaction. On a closed object this
// only repeats the release.
void C_OIBroDB::vCommitAndClose() {
    if (m_bOpen) {
        vFinalizeStatements();
        if (m_bInTransaction) m_db.iExec("COMMIT TRANSACTION");
        m_bInTransaction = false;
        bWriteDBInfo();
    }
    m_bOpen = false;
    vFinalizeStatements();
    m_db.vClose();
}

int C_OIBroDB::iExec(const char* pszSql) { return m_bOpen ? m_db.iExec(pszSql) : 0; }

// The old row of the same day and stock is deleted first, because a plain insert would be refused
// by the primary key. Importing a day twice thus leaves one row, with the later values.
bool C_OIBroDB::bWriteBorrow(const T_BorrowSum& r, const std::string& sCode) {
    if (!m_bOpen) return false;
    if (!m_stDeleteBorrow.bIsValid())
        m_stDeleteBorrow = m_db.tGenStatement("delete from OIBorrow_Table where [日期]=? and [商品代碼]=?");
    if (!m_stInsertBorrow.bIsValid())
        m_stInsertBorrow = m_db.tGenStatement("insert into OIBorrow_Table values(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (m_stDeleteBorrow.bIsValid()) {
        m_stDeleteBorrow.bBindInt(1, r.lDate);
        m_stDeleteBorrow.bBindText(2, sCode);
        m_stDeleteBorrow.iExecute();
    }
    if (m_stInsertBorrow.bIsValid()) {
        C_SQLiteStmt& s = m_stInsertBorrow;
        s.bBindInt(1, r.lDate);
        s.bBindText(2, sCode);
        s.bBindDouble(3, r.dPrevBalance);
        s.bBindDouble(4, r.dSold);
        s.bBindDouble(5, r.dReturned);
        s.bBindDouble(6, r.dAdjusted);
        s.bBindDouble(7, r.dBalance);
        s.bBindDouble(8, r.dLimit);
        s.bBindText(9, sOIBroNote(r.szNote));
        s.iExecute();
    }
    // Pruning after the insert means that the row just written goes too if its day lies before the
    // stock's effective date.
    return bPruneBeforeEffectiveDate(sCode);
}

bool C_OIBroDB::bWriteDayTrade(const std::string& sCode, int32_t lDay, double dDayTrade, int32_t lVolume) {
    if (!m_bOpen) return false;
    // The replace form relies on the primary key of day and stock, so no separate delete is
    // needed.
    if (!m_stDayTrade.bIsValid())
        m_stDayTrade = m_db.tGenStatement("insert or replace into OIDayTrade_Table values(?, ?, ?, ?)");
    if (!m_stDayTrade.bIsValid()) return true;
    m_stDayTrade.bBindInt(1, lDay);
    m_stDayTrade.bBindText(2, sCode);
    m_stDayTrade.bBindDouble(3, dDayTrade);
    m_stDayTrade.bBindInt(4, lVolume);
    m_stDayTrade.iExecute();
    return true;
}

// min and max without grouping give one row even over no rows, with a NULL that reads as 0. So an
// empty table or an unknown stock gives true with day 0, and callers must look at the day too.
bool C_OIBroDB::bReadOneDate(const char* pszSql, const std::string* pCode, int32_t& lDay) {
    lDay = 0;
    if (!m_bOpen) return false;
    sqlite3_stmt* p = pCode ? m_db.pPrepareBound(pszSql, {*pCode}) : m_db.pPrepare(pszSql);
    if (!p) return false;
    bool bRow = false;
    if (sqlite3_step(p) == SQLITE_ROW) {
        bRow = true;
        lDay = sqlite3_column_int(p, 0);
    }
    sqlite3_finalize(p);
    return bRow;
}

bool C_OIBroDB::bReadMinDate(int32_t& lDay) {
    return bReadOneDate("select min([日期])Min_Date from OIBorrow_Table;", nullptr, lDay);
}

bool C_OIBroDB::bReadMaxDate(int32_t& lDay) {
    return bReadOneDate("select max([日期])Max_Date from OIBorrow_Table;", nullptr, lDay);
}

bool C_OIBroDB::bReadStockMaxDate(const std::string& sCode, int32_t& lDay) {
    return bReadOneDate("select max([日期])Max_Date from OIBorrow_Table where [商品代碼]=?;", &sCode, lDay);
}

// The range covers the lending table only; day-trade rows do not widen it. With no lending rows it
// stores 0 and 0, which bReadDateRange reports as no range.
bool C_OIBroDB::bWriteDBInfo() {
    if (!m_bOpen) return false;
    int32_t lMin = 0, lMax = 0;
    if (!bReadMinDate(lMin) || !bReadMaxDate(lMax)) return false;
    char sz[128];
    std::snprintf(sz, sizeof sz, " INSERT OR REPLACE INTO DBInfo ([Version], [MaxDate], [MinDate])  VALUES(1, %ld, %ld)",
                  static_cast<long>(lMax), static_cast<long>(lMin));
    m_db.iExec(sz);
    return true;
}

bool C_OIBroDB::bReadDateRange(int32_t& lMinDay, int32_t& lMaxDay) {
    lMinDay = lMaxDay = 0;
    if (!m_bOpen) return false;
    sqlite3_stmt* p = m_db.pPrepare("select min(MinDate)Min_Date, max(MaxDate)Max_Date from DBInfo;");
    if (!p) return false;
    if (sqlite3_step(p) == SQLITE_ROW) {
        lMinDay = sqlite3_column_int(p, 0);
        lMaxDay = sqlite3_column_int(p, 1);
    }
    sqlite3_finalize(p);
    return lMinDay != 0 && lMaxDay != 0;
}

// Removes lending rows older than the stock's effective date. A code missing from the name table,
// or one without an effective day, is left alone and still gives true.
bool C_OIBroDB::bPruneBeforeEffectiveDate(const std::string& sCode) {
    if (!m_bOpen) return false;
    const C_StockNameTable* t = pOIBroNames();
    const T_StockNameRecord* r = t ? t->pFindByCode(sCode.c_str()) : nullptr;
    if (!r) return true;
    // Seconds to a day number: 1728000000 gives 20000, so the row of 19999 is deleted and that of
    // 20000 stays.
    const int32_t lDay = r->iEffective / 86400;
    if (lDay == 0) return true;
    if (!m_stPrune.bIsValid())
        m_stPrune = m_db.tGenStatement("delete from OIBorrow_Table where [商品代碼]=? and [日期]<?");
    if (!m_stPrune.bIsValid()) return true;
    m_stPrune.bBindText(1, sCode);
    m_stPrune.bBindInt(2, lDay);
    m_stPrune.iExecute();
    return true;
}

bool C_OIBroDB::bReadStockBorrow(const std::string& sCode, C_DataSetTable* pTable) {
    if (!m_bOpen) return false;
    // The code is bound as a parameter, not put into the text. Rows come oldest first.
    m_db.iQuery(pTable,
                "select [前日借券餘額(張)]last_stock_remain, [當日借券餘額(張)]today_stock_remain, "
                "[當日借券賣出(張)]today_stock_sell, [當日還券(張)]today_stock_return, "
                "[當日調整(張)]today_stock_adjust, [當日可借券賣出限額(張)]today_stock_limit, [備註]note, "
                "[日期]DataDate from OIBorrow_Table where [商品代碼]=? order by [日期]",
                {sCode});
    return true;
}

bool C_OIBroDB::bReadStockDayTrade(const std::string& sCode, C_DataSetTable* pTable) {
    if (!m_bOpen) return false;
    m_db.iQuery(pTable,
                "select [當沖量(張)]day_trade, [總量(張)]volume, [日期]DataDate from OIDayTrade_Table where "
                "[商品代碼]=? order by [日期]",
                {sCode});
    return true;
}

// Only the lending rows go; day-trade rows of the stock stay.
bool C_OIBroDB::bDeleteStock(const std::string& sCode) {
    if (!m_bOpen) return false;
    C_SQLiteStmt s = m_db.tGenStatement("delete from OIBorrow_Table where [商品代碼]=?");
    if (s.bIsValid()) {
        s.bBindText(1, sCode);
        s.iExecute();
    }
    return true;
}

// Gives false when closed or when there is no lending row at all. Known codes are pruned to their
// effective date; unknown ones are deleted whole once they have been silent long enough.
bool C_OIBroDB::bDeleteUselessData() {
    if (!m_bOpen) return false;
    const int32_t lCutOff = lOIBroCutOffDay();
    std::vector<std::string> vCodes;
    // The codes are collected and the query finalized before anything is deleted, so no row is
    // removed from a table that is still being read.
    if (sqlite3_stmt* p = m_db.pPrepare("select distinct [商品代碼]StockID from OIBorrow_Table")) {
        while (sqlite3_step(p) == SQLITE_ROW) {
            const unsigned char* psz = sqlite3_column_text(p, 0);
            vCodes.emplace_back(psz ? reinterpret_cast<const char*>(psz) : "");
        }
        sqlite3_finalize(p);
    }
    if (vCodes.empty()) return false;
    for (const std::string& sCode : vCodes) {
        KIV::rHisCheckMarket().vStatus(sCode);
        const C_StockNameTable* t = pOIBroNames();
        if (!t) continue;
        if (t->pFindByCode(sCode.c_str())) {
            bPruneBeforeEffectiveDate(sCode);
        } else if (lCutOff >= 0) {
            // With a cut-off of 19910, an unknown code whose newest row is 19909 is deleted and
            // one at 19910 stays. Without a trade date the cut-off is -1 and no unknown code is
            // deleted. An exception costs only this code; the loop goes on.
            try {
                int32_t lNewest = 0;
                if (bReadStockMaxDate(sCode, lNewest) && lNewest < lCutOff) bDeleteStock(sCode);
            } catch (const std::exception&) {
                iBugOut(0, "[刪除無用歷史資料][融資融券借券資料][%s]失敗", sCode.c_str());
            }
        }
    }
    KIV::rHisCheckMarket().vStatus("資料庫重整中");
    return true;
}

// Adds up the flows of each stock from lFirst to lLast, both included. True means that the
// database was open, even if no row matched.
bool C_OIBroDB::iReadBorrowRange(int32_t lFirst, int32_t lLast, std::map<std::string, T_BorrowSum>& m) {
    if (!m_bOpen) return false;
    sqlite3_stmt* p = m_db.pPrepare(kOIBroBorrowRange);
    if (!p) return true;
    sqlite3_bind_int(p, 1, lFirst);
    sqlite3_bind_int(p, 2, lLast);
    while (sqlite3_step(p) == SQLITE_ROW) {
        const unsigned char* pszId = sqlite3_column_text(p, 0);
        T_BorrowSum& e = m[pszId ? reinterpret_cast<const char*>(pszId) : ""];
        const int32_t lDate = sqlite3_column_int(p, 8);
        const double dPrev = sqlite3_column_double(p, 1), dBalance = sqlite3_column_double(p, 2),
                     dSold = sqlite3_column_double(p, 3), dReturned = sqlite3_column_double(p, 4),
                     dAdjusted = sqlite3_column_double(p, 5), dLimit = sqlite3_column_double(p, 6);
        // The row of lFirst sets the previous balance and starts the sums afresh; later rows only
        // add. Sales of 5, 3 and 2 over three days give 10, while the previous balance stays that
        // of lFirst.
        if (lDate == lFirst) {
            e.dPrevBalance = dPrev;
            e.dSold = dSold;
            e.dReturned = dReturned;
            e.dAdjusted = dAdjusted;
        } else {
            e.dSold += dSold;
            e.dReturned += dReturned;
            e.dAdjusted += dAdjusted;
        }
        // Overwritten by each row, so the newest date wins; this holds only because the query
        // sorts by date.
        e.dBalance = dBalance;
        e.dLimit = dLimit;
        e.lDate = lDate;
        // Cleared first so that a shorter mark leaves no bytes of the one before. A mark that
        // fills the field has no terminating zero, so readers must bound its length.
        std::memset(e.szNote, 0, sizeof e.szNote);
        if (const unsigned char* pszNote = sqlite3_column_text(p, 7)) {
            const char* psz = reinterpret_cast<const char*>(pszNote);
            std::memcpy(e.szNote, psz, strnlen(psz, sizeof e.szNote));
        }
    }
    sqlite3_finalize(p);
    return true;
}

bool C_OIBroDB::iReadDayTradeRange(int32_t lFirst, int32_t lLast, std::map<std::string, T_DayTradeSum>& m) {
    if (!m_bOpen) return false;
    sqlite3_stmt* p = m_db.pPrepare(kOIBroDayTradeRange);
    if (!p) return true;
    sqlite3_bind_int(p, 1, lFirst);
    sqlite3_bind_int(p, 2, lLast);
    while (sqlite3_step(p) == SQLITE_ROW) {
        const unsigned char* pszId = sqlite3_column_text(p, 0);
        T_DayTradeSum& e = m[pszId ? reinterpret_cast<const char*>(pszId) : ""];
        // Added to what the map already holds, so a map reused for a second range carries the sums
        // of both.
        e.dDayTrade += sqlite3_column_double(p, 1);
        // Summed in 64 bits and held at the field's bounds: a range of large
        // (or damaged) volumes would wrap to a negative volume.
        // A row's own volume is held first, so that the sum cannot wrap either.
        const long long ll =
            static_cast<long long>(e.lVolume) + std::clamp<long long>(sqlite3_column_int64(p, 2), INT32_MIN, INT32_MAX);
        e.lVolume = static_cast<int32_t>(std::clamp<long long>(ll, INT32_MIN, INT32_MAX));
    }
    sqlite3_finalize(p);
    return true;
}
