/*
 * Keeps short user notes in a SQLite table with one row per stock and one column per note field.
 * Reads and writes take the same lock, open the database on first use, turn the field number into
 * a column name and run one statement helper. Three flags steer this: one records that opening was
 * tried, one that the connection is usable, one that the store is finished for good. The methods
 * ending in "Locked" expect the caller to hold the lock already; the mutex is not recursive, so
 * they must not take it again.
 */
#include "news/UserNoteDB.h"

#include "foundation/BugOut.h"
#include "foundation/CppSQLite3DB.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/FolderUtil.h"
#include "platform/Big5.h"

#include <sqlite3.h>

#include <cstdio>
#include <set>
#include <vector>

namespace {

const char* const kNoteCreate =
    "CREATE TABLE note(MarketType INTEGER, stockID char(16) Primary Key, Title char(20), Description TEXT, "
    "Title2 TEXT, Title3 TEXT, Title4 TEXT, Title5 TEXT);";
const char* const kNotePragmas = "PRAGMA journal_mode = OFF ;PRAGMA synchronous=OFF;";
// Enforced in code, since SQLite ignores the length in char(20).
constexpr size_t kNoteBytes = 20;

// One statement with its texts bound in order; the rows it yields go to
// fnRow. The SQLite code of the failure, or SQLITE_OK.
template <class F>
int iRunNoteStatement(CppSQLite3DB& db, const std::string& sSql, const std::vector<std::string>& vTexts, F fnRow) {
    sqlite3_stmt* p = nullptr;
    try {
        p = db.pCompile(sSql.c_str());
    } catch (const CppSQLite3Exception& e) {
        // A zero code must not be passed on, as the callers would take it for SQLITE_OK.
        return e.iErrorCode() ? e.iErrorCode() : SQLITE_ERROR;
    }
    // SQLite numbers its parameters from 1. SQLITE_TRANSIENT makes it take its own copy of each
    // text.
    int i = 1;
    for (const std::string& s : vTexts) sqlite3_bind_text(p, i++, s.data(), int(s.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(p)) == SQLITE_ROW) fnRow(p);
    sqlite3_finalize(p);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

// A column name cannot be bound as a parameter, so the result is joined into the SQL. Reads and
// writes must therefore turn away the empty text of an unknown field before building a statement.
std::string sNoteColumn(int iField) {
    if (iField == 1) return "Title";
    if (iField >= 2 && iField <= 6) return "Title" + std::to_string(iField);
    iBugOut(0, "[NOTE\\NoteDB] 未定義的備註欄位[%d]", iField);
    return std::string();
}

std::string sCutNoteText(const std::string& sText) {
    std::string s;
    for (size_t i = 0; i < sText.size() && sText[i] != '\0';) {
        // A lead byte that ends the text has no partner and counts as one byte. After 19 ASCII
        // bytes a double-byte character would make 21, so the note ends at 19.
        const bool bPair = N_Platform::bIsBig5Lead(static_cast<unsigned char>(sText[i])) && i + 1 < sText.size();
        const size_t n = bPair ? 2 : 1;
        if (s.size() + n > kNoteBytes) break;
        s.append(sText, i, n);
        i += n;
    }
    return s;
}

C_UserNoteDB::C_UserNoteDB(std::string sFolder) : m_sFolder(std::move(sFolder)) {}

C_UserNoteDB::~C_UserNoteDB() = default;

// The file name is this file's, so iLine has to be the caller's own __LINE__.
void C_UserNoteDB::vTraceFault(int iLine, int iCode) {
    iBugOut(0, "[NOTE\\NoteDB] %s(%d) SQLite錯誤碼[%d]", __FILE__, iLine, iCode);
}

bool C_UserNoteDB::bOpenLocked() {
    m_bOpen = false;
    if (!bPathExists(m_sFolder) && !bMakeDirectoryTree(m_sFolder)) return false;
    char sz[256];
    std::snprintf(sz, sizeof sz, "%s\\NoteDB", m_sFolder.c_str());
    try {
        m_pDb = std::make_unique<CppSQLite3DB>();
        m_pDb->vSetBusyTimeout(60000);
        m_pDb->vOpen(sz);
        m_pDb->iExecDML(kNotePragmas);
        m_bOpen = true;
    } catch (const CppSQLite3Exception& e) {
        vTraceFault(__LINE__, e.iErrorCode());
        return false;
    }
    vCheckTableLocked();
    return m_bOpen;
}

// The columns come from the table's own description, so that a table
// without rows keeps the columns it has and only the missing ones are added.
void C_UserNoteDB::vCheckTableLocked() {
    if (!m_bOpen) return;
    try {
        // A table created here already has all six note columns, so the loop below finds nothing
        // to add.
        if (!m_pDb->bTableExists("note")) m_pDb->iExecDML(kNoteCreate);
    } catch (const CppSQLite3Exception& e) {
        vTraceFault(__LINE__, e.iErrorCode());
        return;
    }
    std::set<std::string> sColumns;
    iRunNoteStatement(*m_pDb, "PRAGMA table_info(note);", {}, [&](sqlite3_stmt* p) {
        // Column 1 of each table_info row is the column's name.
        const unsigned char* psz = sqlite3_column_text(p, 1);
        if (psz) sColumns.insert(reinterpret_cast<const char*>(psz));
    });
    for (int iField = 1; iField <= 6; ++iField) {
        const std::string sCol = sNoteColumn(iField);
        if (sColumns.count(sCol)) continue;
        try {
            m_pDb->iExecDML(("ALTER TABLE note ADD COLUMN " + sCol + " TEXT;").c_str());
        } catch (const CppSQLite3Exception&) {
            iBugOut(0, "[NOTE\\NoteDB] 備註%d新增錯誤", iField);
        }
    }
}

void C_UserNoteDB::vEnsureOpenLocked() {
    // One attempt only: after a failed open, later reads and writes return at once instead of
    // trying again. Only vReopenNotesStore makes another attempt.
    if (m_bTried || m_bDestroyed) return;
    m_bTried = true;
    bOpenLocked();
}

bool C_UserNoteDB::bIsOpen() {
    std::lock_guard<std::mutex> h(m_lock);
    vEnsureOpenLocked();
    return m_bOpen;
}

// sOut is emptied first, so each false leaves it empty. A stock without a row, or with a NULL in
// the column, gives true and an empty note.
bool C_UserNoteDB::bGetNote(const std::string& sStockId, std::string& sOut, int iField) {
    sOut.clear();
    std::lock_guard<std::mutex> h(m_lock);
    if (m_bDestroyed) return false;
    vEnsureOpenLocked();
    if (!m_bOpen) return false;
    const std::string sCol = sNoteColumn(iField);
    if (sCol.empty()) return false;
    bool bOneColumn = true, bFirst = true;
    const int rc = iRunNoteStatement(*m_pDb, "SELECT " + sCol + " FROM note WHERE stockID=?;", {sStockId},
                                     [&](sqlite3_stmt* p) {
                                         if (!bFirst) return;
                                         bFirst = false;
                                         bOneColumn = sqlite3_column_count(p) == 1;
                                         const unsigned char* psz = sqlite3_column_text(p, 0);
                                         // Copied at once, because the pointer from SQLite is
                                         // valid only until the next step or the finalize.
                                         if (psz) sOut = reinterpret_cast<const char*>(psz);
                                     });
    if (rc != SQLITE_OK || !bOneColumn) {
        sOut.clear();
        if (rc != SQLITE_OK) vTraceFault(__LINE__, rc);
        return false;
    }
    return true;
}

bool C_UserNoteDB::bSetNote(const std::string& sStockId, const std::string& sText, int iField) {
    std::lock_guard<std::mutex> h(m_lock);
    if (m_bDestroyed) return false;
    vEnsureOpenLocked();
    if (!m_bOpen) return false;
    const std::string sCol = sNoteColumn(iField);
    if (sCol.empty()) return false;
    const std::string sCut = sCutNoteText(sText);
    int64_t lRows = 0;
    int rc = iRunNoteStatement(*m_pDb, "SELECT COUNT(*) FROM note WHERE stockID=?;", {sStockId},
                               [&](sqlite3_stmt* p) { lRows = sqlite3_column_int64(p, 0); });
    if (rc == SQLITE_OK) {
        // An UPDATE that matches no row still succeeds, so the count decides. The texts follow the
        // order of the question marks: note then stock for UPDATE, stock then note for INSERT. A
        // new row leaves the other note columns NULL.
        if (lRows > 0)
            rc = iRunNoteStatement(*m_pDb, "UPDATE note SET " + sCol + "=? WHERE stockID=?;", {sCut, sStockId},
                                   [](sqlite3_stmt*) {});
        else
            rc = iRunNoteStatement(*m_pDb, "INSERT INTO note(stockID, " + sCol + ")VALUES(?,?);", {sStockId, sCut},
                                   [](sqlite3_stmt*) {});
    }
    if (rc != SQLITE_OK) {
        vTraceFault(__LINE__, rc);
        return false;
    }
    return true;
}

// Waits for a running read or write to release the lock. The destroyed flag is never reset, so a
// later reopen does nothing.
void C_UserNoteDB::vDestroy() {
    std::lock_guard<std::mutex> h(m_lock);
    m_bDestroyed = true;
    m_bOpen = false;
    m_pDb.reset();
}

std::string C_UserNoteDB::sGetNote(const std::string& sInputCode, int32_t iNote) {
    std::string s;
    bGetNote(sInputCode, s, iNote);
    return s;
}

void C_UserNoteDB::vSetNote(const std::string& sInputCode, int32_t iNote, const std::string& sText) {
    bSetNote(sInputCode, sText, iNote);
}

void C_UserNoteDB::vCloseNotesStore() {
    std::lock_guard<std::mutex> h(m_lock);
    // Marks the open as tried; otherwise the next read would open the database again while it is
    // meant to stay closed.
    m_bTried = true;
    m_bOpen = false;
    m_pDb.reset();
}

void C_UserNoteDB::vReopenNotesStore() {
    std::lock_guard<std::mutex> h(m_lock);
    if (m_bDestroyed) return;
    m_bTried = true;
    bOpenLocked();
}

namespace {
// Built on the first call and kept until the program exits, so the pointers handed out stay valid
// after vDestroy.
C_UserNoteDB& rProgramNoteDB() {
    static C_UserNoteDB s_db;
    return s_db;
}
}  // namespace

void vInstallUserNoteDB() {
    // Installing opens nothing; the first note access does.
    vSetUserNotes(&rProgramNoteDB());
    N_Frame::vSetNotesStoreHook(&rProgramNoteDB());
}

// The hub keeps its pointer: a late read gives an empty note, not the
// trace of a missing store.
void vRemoveUserNoteDB() {
    // The hook is cleared before the store is destroyed, so the backup is not left pointing at a
    // finished store.
    N_Frame::vSetNotesStoreHook(nullptr);
    rProgramNoteDB().vDestroy();
}
