#include "news/HisNewsStore.h"

#include "foundation/BugOut.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/FolderUtil.h"

#include <sqlite3.h>

#include <cstdio>

namespace {

const char* const kHisNewsReaderCreate =
    "CREATE TABLE news ( serial INTEGER PRIMARY KEY,publishTime TEXT,title TEXT,description TEXT,type TEXT);";
const char* const kHisNewsWriterCreate =
    "CREATE TABLE [news] ( \n[serial] INTEGER, \n[publishTime] TEXT, \n[title] TEXT, \n[description] TEXT, \n"
    "[type] TEXT, \nPRIMARY KEY ([serial]) \n)";
// bLoadList reads these columns by position, 0 to 3, so the order here and the indexes there must
// change together.
const char* const kHisNewsListColumns = "SELECT publishTime, title, serial, type FROM news";

// Both connections write without journal and without waiting for the disk,
// whatever the program's general SQLite setting.
const char* const kHisNewsPragmas = "PRAGMA journal_mode = OFF ;PRAGMA synchronous=OFF;";

// SQLite returns a null pointer for a NULL column, and a std::string must not be built from one.
std::string sHisNewsColumnText(sqlite3_stmt* p, int i) {
    const unsigned char* psz = sqlite3_column_text(p, i);
    return psz ? reinterpret_cast<const char*>(psz) : "";
}

// "(title LIKE ? AND title LIKE ?)" for two words.
std::string sHisNewsAllWords(const char* pszColumn, size_t n) {
    std::string s = "(";
    for (size_t i = 0; i < n; ++i) {
        if (i) s += " AND ";
        s += pszColumn;
        s += " LIKE ?";
    }
    return s + ")";
}

// The folder is created on demand, so opening a stock without news for reading also leaves a
// folder and a file.
bool bHisNewsFolderReady(const std::string& sCode) {
    const std::string sFolder = sHisNewsFolder(sCode);
    return bPathExists(sFolder) || bMakeDirectoryTree(sFolder);
}

}  // namespace

bool bValidHisNewsCode(const std::string& sCode) {
    if (sCode.size() < 2 || sCode.size() > 16) return false;
    for (const char c : sCode) {
        // The ranges are compared directly, so the locale plays no part and bytes of double-byte
        // characters from 0x80 up fail.
        const bool bOk = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
        if (!bOk) return false;
    }
    return true;
}

std::string sHisNewsFolder(const std::string& sCode) {
    if (sCode.size() < 2) return std::string();
    char sz[256];
    std::snprintf(sz, sizeof sz, "HIS\\NEWS\\%c\\%c", sCode[0], sCode[1]);
    return sz;
}

std::string sHisNewsFile(const std::string& sCode) {
    if (sCode.size() < 2) return std::string();
    return sHisNewsFolder(sCode) + "\\" + sCode;
}

std::vector<std::string> vSplitNewsWords(const std::string& sText) {
    std::vector<std::string> v;
    std::string sWord;
    for (const char c : sText) {
        if (c == ' ' || c == '\t') {
            if (!sWord.empty()) v.push_back(sWord);
            sWord.clear();
        } else {
            sWord += c;
        }
    }
    // The last word has no blank after it to push it.
    if (!sWord.empty()) v.push_back(sWord);
    return v;
}

// ---- reader ----

C_HisNewsDB::C_HisNewsDB() { m_tDb.vSetBusyTimeout(60000); }

// An exception leaving a destructor would end the program.
C_HisNewsDB::~C_HisNewsDB() {
    try {
        m_tDb.vClose();
    } catch (...) {
    }
}

bool C_HisNewsDB::bOpen(const std::string& sCode) {
    // Cleared first, so that each early return leaves the reader closed to bLoadList and
    // bGetDescription, even after an earlier stock was open.
    m_bOpen = false;
    if (!bValidHisNewsCode(sCode)) return false;
    if (!bHisNewsFolderReady(sCode)) return false;
    try {
        m_tDb.vClose();
        m_tDb.vOpen(sHisNewsFile(sCode).c_str());
        m_tDb.iExecDML(kHisNewsPragmas);
        m_bOpen = true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
    vCheckTable();
    return m_bOpen;
}

// A failure here leaves the reader open; if the table is still missing, bLoadList returns false
// when its statement does not compile.
void C_HisNewsDB::vCheckTable() {
    if (!m_bOpen) return;
    try {
        CppSQLite3Query q = m_tDb.tExecQuery("SELECT * FROM sqlite_master WHERE type='table' AND name='news';");
        const bool bHave = !q.bEof();
        q.vFinalize();
        if (!bHave) m_tDb.iExecDML(kHisNewsReaderCreate);
    } catch (const CppSQLite3Exception&) {
    }
}

// A closed reader leaves vOut as it was. If stepping fails midway, the result is false and vOut
// holds the rows read so far.
bool C_HisNewsDB::bLoadList(std::vector<T_HisNewsItem>& vOut, const std::string& sKeywords) {
    if (!m_bOpen) return false;
    vOut.clear();
    const std::vector<std::string> vWords = vSplitNewsWords(sKeywords);
    std::string sSql = kHisNewsListColumns;
    if (!vWords.empty())
        sSql += " WHERE " + sHisNewsAllWords("title", vWords.size()) + " OR " +
                sHisNewsAllWords("description", vWords.size());
    sSql += " ORDER BY publishTime DESC;";
    sqlite3_stmt* p = nullptr;
    try {
        p = m_tDb.pCompile(sSql.c_str());
    } catch (const CppSQLite3Exception&) {
        return false;
    }
    // Two words give four parameters: 1 and 2 for the title, 3 and 4 for the description. The
    // second pass therefore binds the same words again, and only their number shapes the SQL text.
    int iParam = 1;
    for (int iPass = 0; iPass < 2; ++iPass)
        for (const std::string& s : vWords) {
            const std::string sPattern = "%" + s + "%";
            // SQLITE_TRANSIENT makes SQLite copy the pattern, which is destroyed at the end of
            // each turn of the loop.
            sqlite3_bind_text(p, iParam++, sPattern.c_str(), int(sPattern.size()), SQLITE_TRANSIENT);
        }
    bool bOk = true;
    for (;;) {
        const int rc = sqlite3_step(p);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            bOk = false;
            break;
        }
        if (sqlite3_column_count(p) != 4) continue;
        T_HisNewsItem t;
        t.publishTime = sHisNewsColumnText(p, 0);
        t.title = sHisNewsColumnText(p, 1);
        t.serial = int32_t(sqlite3_column_int(p, 2));
        t.type = sHisNewsColumnText(p, 3);
        vOut.push_back(std::move(t));
    }
    sqlite3_finalize(p);
    return bOk;
}

bool C_HisNewsDB::bGetDescription(int iSerial, std::string& sOut) {
    if (!m_bOpen) return false;
    sOut.clear();
    char sz[64];
    std::snprintf(sz, sizeof sz, "SELECT description FROM news WHERE serial=%d", iSerial);
    try {
        CppSQLite3Query q = m_tDb.tExecQuery(sz);
        if (!q.bEof() && q.iNumFields() == 1) sOut = q.szFieldValue(0);
    } catch (const CppSQLite3Exception&) {
        return false;
    }
    return true;
}

// ---- writer ----

C_HisNewsWriter::~C_HisNewsWriter() { vClose(); }

bool C_HisNewsWriter::bOpen(const std::string& sCode) {
    // Ends the statements and the connection of the stock opened before, so one writer can go
    // through many stocks.
    vClose();
    if (!bValidHisNewsCode(sCode)) return false;
    if (!bHisNewsFolderReady(sCode)) return false;
    if (!m_tDb.bOpen(sHisNewsFile(sCode).c_str(), false)) return false;
    m_tDb.iExec(kHisNewsPragmas);
    m_bOpen = true;
    vCheckTable();
    return m_bOpen;
}

// Counts the table again after creating it. If it is still missing the writer counts as closed,
// and every later call returns false until the next bOpen.
void C_HisNewsWriter::vCheckTable() {
    if (!m_bOpen) return;
    char sz[128];
    std::snprintf(sz, sizeof sz, "select count(*) from sqlite_master where type='table' and name='%s'", "news");
    if (m_tDb.iQueryInt(sz) > 0) return;
    m_tDb.iExec(kHisNewsWriterCreate);
    if (m_tDb.iQueryInt(sz) <= 0) m_bOpen = false;
}

// Groups the deletes and inserts up to bCommit into one transaction; outside one, SQLite commits
// each statement by itself.
bool C_HisNewsWriter::bBegin() {
    if (!m_bOpen) return false;
    m_tDb.iExec("BEGIN");
    return true;
}

bool C_HisNewsWriter::bCommit() {
    if (!m_bOpen) return false;
    m_tDb.iExec("COMMIT");
    return true;
}

bool C_HisNewsWriter::bDeleteDay(const std::string& sDate) {
    if (!m_bOpen) return false;
    // date() cuts off the time, so "2026-01-02 14:30:00" matches "2026-01-02". A publish time it
    // can't parse gives NULL, which matches nothing, and the row stays.
    C_SQLiteStmt t = m_tDb.tGenStatement("DELETE FROM news WHERE date(publishTime) = date(?)");
    t.bBindText(1, sDate);
    t.iExecute();
    return true;
}

// Both statements are prepared at the first insert and reused until vClose. The table has no
// unique key on time and title, so without the delete first, a repeated import would store the
// item twice. SQLite assigns the serial, which can differ from that of the replaced row.
bool C_HisNewsWriter::bInsertNews(const std::string& sPublishTime, const std::string& sTitle,
                                  const std::string& sDescription, const std::string& sType) {
    if (!m_bOpen) return false;
    if (!m_tDropSame.bIsValid())
        m_tDropSame = m_tDb.tGenStatement("DELETE FROM news WHERE publishTime = ? AND title = ?");
    if (!m_tInsert.bIsValid())
        m_tInsert =
            m_tDb.tGenStatement("INSERT INTO news (publishTime, title, description, type) VALUES (?, ?, ?, ?)");
    m_tDropSame.bBindText(1, sPublishTime);
    m_tDropSame.bBindText(2, sTitle);
    m_tDropSame.iExecute();
    m_tInsert.bBindText(1, sPublishTime);
    m_tInsert.bBindText(2, sTitle);
    m_tInsert.bBindText(3, sDescription);
    m_tInsert.bBindText(4, sType);
    m_tInsert.iExecute();
    return true;
}

bool C_HisNewsWriter::bDeleteBefore(const std::string& sDate) {
    if (!m_bOpen) return false;
    C_SQLiteStmt t = m_tDb.tGenStatement("DELETE FROM news WHERE date(publishTime) < date(?)");
    if (!t.bIsValid()) {
        iBugOut(0, "[個股新聞]刪除[%s]以前的新聞失敗", sDate.c_str());
        return false;
    }
    t.bBindText(1, sDate);
    t.iExecute();
    return true;
}

// The statements go before the connection, as SQLite does not fully close one that still has
// statements. The empty objects make bInsertNews prepare new ones for the next file.
void C_HisNewsWriter::vClose() {
    m_tDropSame.pFinalize();
    m_tInsert.pFinalize();
    m_tDropSame = C_SQLiteStmt();
    m_tInsert = C_SQLiteStmt();
    m_tDb.vClose();
    m_bOpen = false;
}
