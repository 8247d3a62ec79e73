/*
 * Takes alarm hits to the user and into a SQLite file named after the day. A new hit is stamped
 * with the time, broadcast on a mailbox channel and put in a pending list. The periodic routine
 * writes that list to the file once a minute and gathers waiting mailbox messages into one popup
 * with one sound. Hits can be added before a day file is open; they stay pending until a write
 * succeeds. One recursive lock guards the database and the pending list, and it has to be
 * recursive because locked methods call each other.
 */
#include "alarm/AlarmMessage.h"

#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/FolderUtil.h"
#include "foundation/LittleEndian.h"
#include "foundation/SQLiteDb.h"
#include "frame/WaveFile.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <system_error>

namespace N_Alarm {

// While this is true vRoutine leaves the mailbox alone, but the minute's write to the day file
// still runs because it comes before the test.
std::atomic<bool> g_bAlarmStockScreenOpen{false};

namespace {

// First byte of a framed mailbox message; it tells the decoder to try the length-prefixed layout
// before the plain text one.
constexpr unsigned char kMailboxMark = 0x01;
constexpr uint32_t kLogInterval = 60000;
constexpr int kPopupMessages = 6;
// DataSerial is left out of the insert: SQLite numbers an INTEGER PRIMARY KEY itself, and the
// query uses it to order hits of the same second.
constexpr const char* kszCreateMessageTable =
    "CREATE TABLE Message ( DataSerial INTEGER PRIMARY KEY ,Time TEXT ,StockId TEXT,GroupName TEXT,"
    "strConditionText TEXT,AlarmMessage TEXT ,StockName TEXT);";
// The placeholders are bound by position, so the value arrays in bInsertMessage and iFlushToLog
// must keep this column order, with the name last.
constexpr const char* kszInsertMessage =
    "INSERT INTO Message( Time,StockId,GroupName,strConditionText,AlarmMessage,StockName)VALUES(?,?,?,?,?,?);";

std::string sDayFileName(const N_Platform::T_LocalTime& t) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d.AM", t.iYear, t.iMonth, t.iDay);
    return sz;
}

// The name must be longer than the ending, so a file called just ".AM" does not match.
bool bEndsWithNoCase(const std::string& s, const char* pszEnd) {
    const size_t n = std::strlen(pszEnd);
    return s.size() > n && strcasecmp(s.c_str() + s.size() - n, pszEnd) == 0;
}

// A day file, or one set aside as damaged: both go when their day is past,
// or the set-aside files of every damaged day would pile up for ever.
bool bIsDayFileName(const std::string& s) { return bEndsWithNoCase(s, ".AM") || bEndsWithNoCase(s, ".AM.bad"); }

}  // namespace

// Layout: the mark, a 4-byte little-endian display length, the display text, a 4-byte sound
// length, the sound. With 10 bytes of display and 6 of sound the message has 25 bytes, the sound
// length at offset 15 and the sound at 19. bDecodeAlarmMailbox relies on these offsets.
std::string sEncodeAlarmMailbox(const std::string& sDisplay, const std::string& sSound) {
    std::string s(1 + 4 + sDisplay.size() + 4 + sSound.size(), '\0');
    s[0] = static_cast<char>(kMailboxMark);
    N_LittleEndian::vPut<uint32_t>(s.data(), 1, static_cast<uint32_t>(sDisplay.size()));
    std::memcpy(s.data() + 5, sDisplay.data(), sDisplay.size());
    const size_t uAt = 5 + sDisplay.size();
    N_LittleEndian::vPut<uint32_t>(s.data(), static_cast<std::ptrdiff_t>(uAt), static_cast<uint32_t>(sSound.size()));
    std::memcpy(s.data() + uAt + 4, sSound.data(), sSound.size());
    return s;
}

bool bDecodeAlarmMailbox(const unsigned char* p, int iLength, std::string& sDisplay, std::string& sSound) {
    sDisplay.clear();
    sSound.clear();
    if (!p || iLength <= 0) return false;
    const size_t n = static_cast<size_t>(iLength);
    // 9 is the smallest frame, the mark and two lengths with empty texts. The test also keeps n -
    // 9 below from wrapping around.
    if (p[0] == kMailboxMark && n >= 9) {
        const uint32_t uDisplay = N_LittleEndian::u32(p, 1);
        // Comparing with n - 9 proves that the second length lies inside the buffer before it is
        // read, and no sum with an untested length can overflow.
        if (uDisplay <= n - 9) {
            const uint32_t uSound = N_LittleEndian::u32(p, static_cast<std::ptrdiff_t>(5 + uDisplay));
            // The two lengths must account for every byte: in a 25-byte message with 10 of display
            // the sound must be 25 - 9 - 10 = 6. Anything else is tried as plain text below.
            if (uSound == n - 9 - uDisplay) {
                sDisplay.assign(reinterpret_cast<const char*>(p) + 5, uDisplay);
                sSound.assign(reinterpret_cast<const char*>(p) + 9 + uDisplay, uSound);
                // A framed message counts as showable only with a sound that starts with a dot,
                // the same mark the plain text form looks for. On false vRoutine drops the
                // message.
                return !sSound.empty() && sSound[0] == '.';
            }
        }
    }
    // An older sender's text: up to its NUL, cut at the first ",.".
    const char* psz = reinterpret_cast<const char*>(p);
    // The length limit lets a text without a terminating NUL be read without running past the
    // buffer.
    const size_t uText = strnlen(psz, n);
    const std::string s(psz, uText);
    const size_t uCut = s.find(",.");
    if (uCut == std::string::npos) return false;
    sDisplay = s.substr(0, uCut);
    // Only the comma is dropped: "AB,.\x.wav" gives the display "AB" and the sound ".\x.wav".
    sSound = s.substr(uCut + 1);
    return true;
}

C_AlarmMessage::C_AlarmMessage()
    : m_pMailbox(std::make_unique<N_System::N_Channel::C_Channel>()),
      m_pDb(std::make_unique<C_SQLiteDb>()),
      m_fnSound([](const std::string& s) { return N_Frame::bPlayWaveFile(s, false, false); }) {
    // The listener is on the same channel vAddMessage broadcasts to, and vRoutine reads from it.
    m_pMailbox->iOpenListener(kszAlarmMessageChannel);
    m_dwLastWrite = N_Platform::dwGetTickCount();
    // The first write falls due a full minute after construction, not on the first call of
    // vRoutine.
    m_dwNextWrite = m_dwLastWrite + kLogInterval;
}

// The hits of the last minute are written before the day file closes: a
// stop or a settings save (a new core) would otherwise lose up to a minute
// of the alarm history.
C_AlarmMessage::~C_AlarmMessage() {
    m_pMailbox->vClose();
    // The flush must come before the database closes. An exception that left a destructor would
    // end the program, so it is caught and logged here.
    try {
        if (uPendingCount() > 0) iFlushToLog();
    } catch (...) {
        iBugOut(0, "[Alarm] the last hits were not written to the day file");
    }
    m_pDb->vClose();
}

// A null folder falls back to the default and a missing final backslash is added, so "X" logs
// under "X\LOG\". The old file is closed first and m_bOpen stays false until the new one is ready,
// so after a failure nothing is written.
bool C_AlarmMessage::bOpenDayFile(const char* pszAlarmFolder) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    std::string sFolder = pszAlarmFolder ? pszAlarmFolder : ".\\UserAlam\\";
    if (!sFolder.empty() && sFolder.back() != '\\') sFolder += '\\';
    m_sLogFolder = sFolder + "LOG\\";
    m_pDb->vClose();
    m_bOpen = false;
    // The day of the opening names the file for the rest of the run.
    return bOpenDayFileLocked(m_sLogFolder, sDayFileName(N_Platform::tGetLocalTime()));
}

void C_AlarmMessage::vDeleteOtherDayFiles(const std::string& sFolder, const std::string& sName) {
    iBugOut(0, "刪log檔開始");
    std::error_code ec;
    const std::filesystem::path folder(N_Platform::sNativePath(sFolder));
    // The paths are collected first and removed afterwards, so the folder does not change under
    // the iterator.
    std::vector<std::filesystem::path> vOld;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string sFile = it->path().filename().string();
        if (!bIsDayFileName(sFile) || strcasecmp(sFile.c_str(), sName.c_str()) == 0 ||
            strcasecmp(sFile.c_str(), (sName + ".bad").c_str()) == 0)
            continue;
        // Only the folder's own files: a link is removed, never followed.
        if (!it->is_regular_file(ec) && !it->is_symlink(ec)) continue;
        vOld.push_back(it->path());
    }
    for (const std::filesystem::path& p : vOld) {
        bool bGone = false;
        // A file that is briefly held gets four tries, 50 ms apart, so one that cannot be removed
        // costs about 200 ms.
        for (int i = 0; i < 4 && !bGone; ++i) {
            bGone = std::filesystem::remove(p, ec) && !ec;
            if (!bGone) N_Platform::vSleep(50);
        }
        const std::string sPath = sFolder + p.filename().string();
        if (bGone)
            iBugOut(0, "砍log檔[%s]砍檔OK", sPath.c_str());
        else
            iBugOut(0, "砍log檔[%s]砍檔失敗", sPath.c_str());
    }
    iBugOut(0, "刪log檔結束");
}

// On false, bDamaged tells the caller whether the file may be set aside. It stays false when the
// file could not even be opened.
bool C_AlarmMessage::bOpenDatabaseLocked(const std::string& sPath, bool& bDamaged) {
    bDamaged = false;
    if (!m_pDb->bOpen(sPath.c_str())) return false;
    // These two settings trade durability for speed: SQLite keeps no rollback journal and does not
    // wait for the disk, so a crash during a write can leave the file damaged.
    m_pDb->iExec("PRAGMA journal_mode=OFF;");
    m_pDb->iExec("PRAGMA synchronous=OFF;");
    if (m_pDb->bTableExists("Message")) return true;
    // A missing table can mean a new, empty file or a failed lookup. Only without an error code is
    // the table created.
    if (m_pDb->iLastErrorCode() == 0) {
        m_pDb->iExec(kszCreateMessageTable);
        if (m_pDb->iLastErrorCode() == 0) return true;
    }
    // A file that does not open as the day's log is set aside (its schema
    // unreadable, its pages damaged, no database at all), never one another
    // program holds.
    const int iCode = m_pDb->iLastErrorCode() & 0xFF;
    bDamaged = iCode != SQLITE_BUSY && iCode != SQLITE_LOCKED;
    m_pDb->vClose();
    return false;
}

// m_bOpen becomes true only at the very end, so each early return leaves the log closed. Other
// days' files are deleted before the new one is opened.
bool C_AlarmMessage::bOpenDayFileLocked(const std::string& sFolder, const std::string& sName) {
    m_bOpen = false;
    if (sFolder.empty() || sName.empty()) return false;
    if (!bPathExists(sFolder) && !bMakeDirectoryTree(sFolder)) return false;
    vDeleteOtherDayFiles(sFolder, sName);
    m_sDayFile = sFolder + sName;
    iBugOut(0, "alarm file [%s]", m_sDayFile.c_str());
    bool bDamaged = false;
    if (!bOpenDatabaseLocked(m_sDayFile, bDamaged)) {
        // A damaged day file is set aside, never overwritten.
        const std::string sNative = N_Platform::sNativePath(m_sDayFile);
        std::error_code ec;
        // A file in use elsewhere, or a path that is no regular file, is left where it is and the
        // log stays closed.
        if (!bDamaged || !std::filesystem::is_regular_file(sNative, ec)) {
            iBugOut(0, "[Alarm] day file %s cannot be opened: messages are not logged", m_sDayFile.c_str());
            return false;
        }
        // bOpenDatabaseLocked has already closed the damaged file, so it can be renamed. An
        // earlier .bad file of the same day is replaced.
        std::filesystem::rename(sNative, sNative + ".bad", ec);
        if (ec) {
            iBugOut(0, "[Alarm] day file %s cannot be opened nor set aside: messages are not logged",
                    m_sDayFile.c_str());
            return false;
        }
        iBugOut(0, "[Alarm] day file %s is no database: set aside as %s.bad, a new one started", m_sDayFile.c_str(),
                m_sDayFile.c_str());
        // The name is free after the rename, so this creates an empty database. There is no second
        // attempt.
        if (!bOpenDatabaseLocked(m_sDayFile, bDamaged)) return false;
    }
    m_bOpen = true;
    iBugOut(0, "alarm file done");
    return true;
}

bool C_AlarmMessage::bIsLogOpen() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_bOpen;
}

// The handle stays owned by this object: it is valid only until the day file is closed or opened
// again, and callers must not close it.
sqlite3* C_AlarmMessage::pLogHandle() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_bOpen ? m_pDb->pHandle() : nullptr;
}

size_t C_AlarmMessage::uPendingCount() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_vPending.size();
}

// The sender's sTime and sDisplayText are overwritten here. The hit is queued for the day file
// whatever becomes of the broadcast, and also while no file is open.
void C_AlarmMessage::vAddMessage(const T_AlarmMessage& tRecord) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    T_AlarmMessage t = tRecord;
    const N_Platform::T_LocalTime tNow = N_Platform::tGetLocalTime();
    char sz[16];
    // Fixed two-digit fields make text order equal to time order, as in "09:05:07" before
    // "10:00:00". The query's BETWEEN and ORDER BY depend on it.
    std::snprintf(sz, sizeof sz, "%.2d:%.2d:%.2d", tNow.iHour, tNow.iMinute, tNow.iSecond);
    t.sTime = sz;
    t.sDisplayText = t.sTime + " " + t.sName + "(" + t.sCode + ") " + t.sGroupName + " \r\n" + t.sAlarmMsg;
    const std::string sMail = sEncodeAlarmMailbox(t.sDisplayText, t.sSound);
    N_System::N_Channel::C_Channel tSender;
    tSender.iOpenBroadcaster(kszAlarmMessageChannel);
    tSender.iSend(sMail.data(), static_cast<int>(sMail.size()));
    tSender.vClose();
    m_vPending.push_back(std::move(t));
}

bool C_AlarmMessage::bBeginTransaction() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_bOpen) return false;
    m_pDb->iExec("BEGIN TRANSACTION;");
    return m_pDb->iLastErrorCode() == 0;
}

bool C_AlarmMessage::bCommitTransaction() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_bOpen) return false;
    m_pDb->iExec("COMMIT TRANSACTION;");
    return m_pDb->iLastErrorCode() == 0;
}

bool C_AlarmMessage::bInsertMessage(const std::string& sTime, const std::string& sCode, const std::string& sGroup,
                                    const std::string& sConditionText, const std::string& sDisplay,
                                    const std::string& sName) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_bOpen) return false;
    C_SQLiteStmt st = m_pDb->tGenStatement(kszInsertMessage);
    if (!st.bIsValid()) return false;
    const std::string* apValues[6] = {&sTime, &sCode, &sGroup, &sConditionText, &sDisplay, &sName};
    // SQLite numbers bound parameters from 1, hence i + 1.
    for (int i = 0; i < 6; ++i)
        if (!st.bBindText(i + 1, *apValues[i])) return false;
    st.iExecute();
    return st.iLastErrorCode() == 0;
}

// Writes all pending hits in one transaction. It returns how many left the list, including any
// whose insert was skipped, 0 for an empty list, or -1 when nothing was committed and the list is
// kept for the next attempt.
int C_AlarmMessage::iFlushToLog() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_bOpen || !bBeginTransaction()) return -1;
    C_SQLiteStmt st = m_pDb->tGenStatement(kszInsertMessage);
    for (const T_AlarmMessage& t : m_vPending) {
        if (!st.bIsValid()) break;
        const std::string* apValues[6] = {&t.sTime, &t.sCode, &t.sGroupName, &t.sConditionText, &t.sDisplayText,
                                          &t.sName};
        bool bBound = true;
        for (int i = 0; i < 6 && bBound; ++i) bBound = st.bBindText(i + 1, *apValues[i]);
        if (bBound) st.iExecute();  // a failed insert is skipped
        else st.bReset();
    }
    // The statement is finished before the commit, since SQLite refuses to commit while a write
    // statement is still running.
    st.pFinalize();
    if (!bCommitTransaction()) {
        // Leaves no transaction open: the next write starts afresh with every pending record.
        m_pDb->iExec("ROLLBACK TRANSACTION;");
        return -1;
    }
    const int n = static_cast<int>(m_vPending.size());
    m_vPending.clear();
    return n;
}

// Searches the day file only: hits still pending are not found. Missing columns are added to rOut
// and rows are appended after those it already holds.
bool C_AlarmMessage::bQueryMessages(const T_AlarmMessageQuery& q, C_DataSetTableBody& rOut) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_bOpen) return false;
    static const char* const kapColumns[6] = {"時間", "商品代碼", "商品名稱", "群組名稱", "條件名稱", "警示訊息"};
    for (const char* psz : kapColumns)
        if (rOut.iFindColumn(psz) < 0) rOut.bAddColumn(psz, DSTYPE_STRING);
    // The selected columns must stay in the order of kapColumns, because results are copied by
    // position.
    std::string sSql = "SELECT Time,StockId,StockName,GroupName,strConditionText,AlarmMessage FROM Message";
    std::vector<std::string> vValues;
    std::vector<std::string> vWhere;
    if (!q.vCodes.empty()) {
        // Two codes give "StockId IN (?,?)". Values are bound, not pasted into the text, so a
        // quote in a name cannot break the statement; vValues must grow in the same order as the
        // placeholders.
        std::string s = "StockId IN (";
        for (size_t i = 0; i < q.vCodes.size(); ++i) {
            s += i ? ",?" : "?";
            vValues.push_back(q.vCodes[i]);
        }
        vWhere.push_back(s + ")");
    }
    const std::pair<const char*, const std::string*> aEquals[3] = {
        {"GroupName", &q.sGroupName}, {"StockName", &q.sName}, {"strConditionText", &q.sConditionText}};
    // An empty field sets no condition; the filled ones must all match exactly.
    for (const auto& [pszColumn, pValue] : aEquals) {
        if (pValue->empty()) continue;
        vWhere.push_back(std::string(pszColumn) + "=?");
        vValues.push_back(*pValue);
    }
    // An end time alone filters nothing.
    if (!q.sStartTime.empty() && !q.sEndTime.empty()) {
        vWhere.push_back("Time BETWEEN ? AND ?");
        vValues.push_back(q.sStartTime);
        vValues.push_back(q.sEndTime);
    } else if (!q.sStartTime.empty()) {
        vWhere.push_back("Time=?");
        vValues.push_back(q.sStartTime);
    }
    // The first condition gets WHERE and later ones AND, so a query without filters returns the
    // whole day.
    for (size_t i = 0; i < vWhere.size(); ++i) sSql += (i ? " AND " : " WHERE ") + vWhere[i];
    sSql += " ORDER BY Time ASC, DataSerial ASC;";
    sqlite3_stmt* pStmt = m_pDb->pPrepareBound(sSql.c_str(), vValues);
    if (!pStmt) return false;
    int aColumn[6];
    // The positions are looked up by name because the caller's table may already hold these
    // columns in another order.
    for (int i = 0; i < 6; ++i) aColumn[i] = rOut.iFindColumn(kapColumns[i]);
    while (sqlite3_step(pStmt) == SQLITE_ROW) {
        const int iRow = rOut.iAppendRow();
        for (int i = 0; i < 6; ++i) {
            const unsigned char* psz = sqlite3_column_text(pStmt, i);
            // The text is copied at once, since SQLite's pointer is good only until the next step.
            // A NULL value becomes an empty string.
            if (std::string* pText = rOut.pText(aColumn[i], iRow))
                *pText = psz ? reinterpret_cast<const char*>(psz) : "";
        }
    }
    sqlite3_finalize(pStmt);
    return true;
}

void C_AlarmMessage::vPlaySound(const std::string& sSound) {
    // Only a relative path that stays inside the data root is played.
    std::string sNative;
    if (!N_Platform::bOutsidePath(sSound, sNative)) {
        iBugOut(0, "[Alarm] sound %s refused: not a path inside the data root", sSound.c_str());
        return;
    }
    // Calling an empty std::function would throw, so a missing player is only logged.
    if (!m_fnSound) {
        iBugOut(0, "[Alarm] no wave player: %s not played", sSound.c_str());
        return;
    }
    if (!m_fnSound(sNative)) iBugOut(0, "[Alarm] sound %s not played", sSound.c_str());
}

// Does the timed write first, then the popup, so neither an open setup screen nor a popup on
// display holds up the day file.
void C_AlarmMessage::vRoutine() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The signed difference keeps working when the 32-bit tick count wraps around. A tick before
    // the last write also triggers a write, so a clock that jumps back cannot stall the log.
    if (N_Platform::iTickDiff(dwNow, m_dwLastWrite) < 0 || N_Platform::iTickDiff(dwNow, m_dwNextWrite) >= 0) {
        // The next time is set before the write, so a failed write is tried again a minute later
        // and not on each call.
        m_dwLastWrite = dwNow;
        m_dwNextWrite = dwNow + kLogInterval;
        iFlushToLog();
    }
    // While the old setup screen is open nothing is taken: every message
    // waits for it to close. While a popup is up its own event loop comes
    // back here: the messages wait in the mailbox for the next popup, so
    // popups follow one another instead of nesting without end.
    if (g_bAlarmStockScreenOpen.load() || m_bShowing.load()) return;
    std::string sText, sSound;
    int iTaken = 0;
    const unsigned char* p = nullptr;
    int iLength = 0;
    // The count is tested first, so a seventh message stays in the mailbox for the next popup.
    while (iTaken < kPopupMessages && m_pMailbox->bFront(p, iLength)) {
        std::string sDisplay, sThisSound;
        const bool bShown = bDecodeAlarmMailbox(p, iLength, sDisplay, sThisSound);
        // The message is removed only after decoding, because p points at the mailbox's front
        // entry. One that cannot be shown is removed too, without counting towards the six.
        m_pMailbox->vPopFront();
        if (!bShown) continue;
        sText += iTaken ? " \r\n" + sDisplay : sDisplay;
        // Each message replaces the sound before it, so a popup of several messages plays only the
        // last one's.
        sSound = sThisSound;
        ++iTaken;
    }
    if (iTaken == 0) return;
    vPlaySound(sSound);
    const int32_t iTimer = m_iMessageTimer.load();
    if (!m_pPopup) return;
    // Holds m_bShowing true for as long as the popup runs and clears it on every way out, an
    // exception included. A flag left set would stop all later popups.
    struct T_Showing {
        std::atomic<bool>& b;
        explicit T_Showing(std::atomic<bool>& r) : b(r) { b.store(true); }
        ~T_Showing() { b.store(false); }
    } tShowing(m_bShowing);
    // A negative timer means 1500; zero is passed on unchanged.
    m_pPopup->vShowPopup(sText, iTimer >= 0 ? iTimer : 1500);
}

}  // namespace N_Alarm
