/*
 * Queues stock volumes in memory and writes them to a SQLite table in a single transaction. The
 * constructor opens the database and sees to its tables; m_bReady records whether that worked, and
 * without it iFlush drops the queue. m_bKeyed, found out at the same time, decides whether iFlush
 * must delete an old row itself.
 */
#include "download/StkVolWriter.h"

#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/SQLiteDb.h"

#include <sqlite3.h>

#include <cstring>

namespace {
constexpr const char* kStkVolPath = ".\\HIS\\BROKER\\StkVol.DB";
}  // namespace

C_StkVolWriter::C_StkVolWriter() : m_pDb(std::make_unique<C_SQLiteDb>()) {
    if (!bMakeDirectoryTree(".\\HIS\\BROKER\\") || !m_pDb->bOpen(kStkVolPath)) {
        iBugOut(0, "[%d][%s] StkVol.DB 開啟失敗", __LINE__, __FILE__);
        return;
    }
    m_bReady = bCreateTables();
}

// Rows still queued are written here, while m_pDb is still alive.
C_StkVolWriter::~C_StkVolWriter() { iFlush(); }

bool C_StkVolWriter::bCreateTables() {
    C_SQLiteDb& db = *m_pDb;
    db.iExec("BEGIN");
    if (db.bTableExists("StkVol")) {
        db.iExec("CREATE INDEX IF NOT EXISTS [IndexStockId] ON [StkVol]( [StockId] ASC )");
    } else {
        db.iExec("CREATE TABLE [StkVol] ( \n[Date] DATE  NOT NULL, \n[StockId] TEXT  NOT NULL, \n[StockVol] Int32  NOT "
                 "NULL, \nPRIMARY KEY ([Date],[StockId]) \n)");
        db.iExec("CREATE INDEX [IndexStockId] ON [StkVol]( [StockId] ASC )");
        // The results of iExec are not looked at; asking for the table again tells whether it was
        // created. COMMIT comes before the early return so that no transaction stays open.
        if (!db.bTableExists("StkVol")) {
            db.iExec("COMMIT");
            return false;
        }
    }
    if (!db.bTableExists("DBInfo")) {
        db.iExec("CREATE TABLE [DBInfo] ( \n[Version] INT  NOT NULL, \nPRIMARY KEY ([Version]) \n);");
        if (!db.bTableExists("DBInfo")) {
            db.iExec("COMMIT");
            return false;
        }
        db.iExec("INSERT OR REPLACE INTO [DBInfo] VALUES(1)");
    }
    // A table of the older tools has no key: OR REPLACE would then add rows.
    m_bKeyed = db.iQueryInt("SELECT COUNT(*) FROM pragma_table_info('StkVol') WHERE pk > 0") >= 2;
    db.iExec("COMMIT");
    return true;
}

void C_StkVolWriter::vAddStock(const char* pszId, int32_t lDay, int32_t lVolume) {
    // A null id is ignored. The bounded length below also allows an id field of nine characters
    // without a terminating zero.
    if (!pszId) return;
    m_vRows.push_back({sTeleDayText(lDay, true), std::string(pszId, ::strnlen(pszId, 9)), lVolume});
}

int C_StkVolWriter::iFlush() {
    int n = 0;
    // The queue is emptied in this case too, so rows do not pile up when the database is not
    // usable.
    if (!m_bReady || m_vRows.empty()) {
        m_vRows.clear();
        return 0;
    }
    C_SQLiteDb& db = *m_pDb;
    sqlite3_stmt* pInsert = db.pPrepare("INSERT OR REPLACE INTO [StkVol] VALUES(?,?,?)");
    // Prepared only for a table without the key; a null pDelete later means that no delete is
    // needed.
    sqlite3_stmt* pDelete = m_bKeyed ? nullptr : db.pPrepare("DELETE FROM [StkVol] WHERE [Date] = ? AND [StockId] = ?");
    db.iExec("BEGIN");
    // When the same date and id were queued twice, the later volume ends up in the table, yet both
    // inserts count in the result.
    for (const T_Row& r : m_vRows) {
        if (pDelete) {
            sqlite3_bind_text(pDelete, 1, r.sDate.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(pDelete, 2, r.sId.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(pDelete);
            sqlite3_reset(pDelete);
        }
        if (!pInsert) continue;
        sqlite3_bind_text(pInsert, 1, r.sDate.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(pInsert, 2, r.sId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(pInsert, 3, r.lVolume);
        if (sqlite3_step(pInsert) == SQLITE_DONE) ++n;
        // A stepped statement must be reset before new values can be bound for the next row.
        sqlite3_reset(pInsert);
    }
    if (pDelete) sqlite3_finalize(pDelete);
    if (pInsert) sqlite3_finalize(pInsert);
    db.iExec("COMMIT");
    m_vRows.clear();
    return n;
}
