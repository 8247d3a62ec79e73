/*
 * Logs short lines about the user's actions, one file per day and node, if a parameter in
 * Mapping.TBL turns this on. vHabitRecord hands an action to the global recorder, whose vRecord
 * only formats the line and sends it into a channel. The file is written later, when
 * vPeriodicFlush or the destructor takes the waiting lines out again under m_lockFile. The
 * destructor also deletes records more than 30 days old.
 */
#include "foundation/HabitRecorder.h"

#include "foundation/AppFolders.h"
#include "foundation/Channel.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/FolderUtil.h"
#include "foundation/StreamAdapter.h"
#include "foundation/WholeFile.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

// Does not own the recorder: pCreateHabitRecorder sets it, the caller holds the object, and the
// destructor clears it. Null means that nothing is recorded.
C_HabitRecorder* g_pHabitRecorder = nullptr;

namespace {

constexpr const char* kRecordFolder = "CkRecord\\";
constexpr const char* kParameterTable = "底層運作參數設定";
constexpr const char* kChannelName = "使用者習慣記錄";

std::string sToday() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    char sz[16];
    std::snprintf(sz, sizeof(sz), "%04d%02d%02d", t.iYear, t.iMonth, t.iDay);
    return sz;
}

// The result becomes a file name, so the folder's closing '\' has to go. Without a node folder the
// fixed name is used.
std::string sNodeId() {
    std::string s = rFolderEnvironment().sNodeFolder();
    if (!s.empty() && s.back() == '\\') s.pop_back();
    return s.empty() ? std::string("FFFFFFFF") : s;
}

// Folder creation time: the birth time where the file system keeps one,
// else the last change of its contents.
int64_t llCreateTime(const std::string& sNative, const struct stat& st) {
#ifdef STATX_BTIME
    struct statx sx;
    if (::statx(AT_FDCWD, sNative.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME) != 0)
        return sx.stx_btime.tv_sec;
#endif
    (void)sNative;
    return st.st_mtime;
}

}  // namespace

C_HabitChannel::C_HabitChannel()
    : m_pListener(std::make_unique<N_System::N_Channel::C_Channel>()),
      m_pBroadcaster(std::make_unique<N_System::N_Channel::C_Channel>()) {
    m_pListener->iOpenListener(kChannelName);
    m_pBroadcaster->iOpenBroadcaster(kChannelName);
}

C_HabitChannel::~C_HabitChannel() {
    m_pBroadcaster->vClose();
    m_pListener->vClose();
}

// The extra byte sends the closing NUL, at which bTake stops.
void C_HabitChannel::vSend(const std::string& sLine) {
    m_pBroadcaster->iSend(sLine.c_str(), static_cast<int>(sLine.size()) + 1);
}

// The text is copied before vPopFront, as p points into the front block. True can come with an
// empty line, so callers loop on the answer and not on the text.
bool C_HabitChannel::bTake(std::string& sLine) {
    if (!m_pListener->bHasMessage()) return false;
    const unsigned char* p = m_pListener->pFrontData();
    const int n = m_pListener->iFrontSize();
    // At most 50 bytes, up to the NUL; a block the pool could not hold is empty.
    sLine.clear();
    for (int i = 0; p != nullptr && i < n && i < static_cast<int>(kHabitLineMax) && p[i] != 0; ++i) sLine.push_back(static_cast<char>(p[i]));
    m_pListener->vPopFront();
    return true;
}

C_HabitRecorder::C_HabitRecorder(std::unique_ptr<I_HabitLineChannel> pChannel) : m_pChannel(std::move(pChannel)) {
    if (!m_pChannel) m_pChannel = std::make_unique<C_HabitChannel>();
    m_dwLastFlush = N_Platform::dwGetTickCount();
    m_dwNextFlush = m_dwLastFlush + kHabitFlushPeriod;
}

// The order matters: pending lines are written while the file can still be used, and the inner
// block gives up the lock before the purge, which does not need it.
C_HabitRecorder::~C_HabitRecorder() {
    vFlushOnce();
    {
        std::lock_guard<std::mutex> hold(m_lockFile);
        if (m_pFile != nullptr) std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    vPurgeHabitRecords();
    if (g_pHabitRecorder == this) g_pHabitRecorder = nullptr;
}

void C_HabitRecorder::vRecord(int iCode, const char* pszWord) {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    char sz[128];
    std::snprintf(sz, sizeof(sz), "[%02d:%02d:%02d] %d %d %s", t.iHour, t.iMinute, t.iSecond,
                  rFolderEnvironment().iCurrentScreenIndex(), iCode, pszWord != nullptr ? pszWord : "");
    std::string s(sz);
    // Shortens the line without splitting a two-byte character. With a limit of 50, "[12:34:56] 3
    // 12 " takes 16 bytes and leaves 34 for the word.
    s.resize(N_Platform::uBig5CutPos(s, kHabitLineMax));
    m_pChannel->vSend(s);
}

void C_HabitRecorder::vPeriodicFlush() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // Measured from the last flush, so a wrap of the tick counter ends the
    // window too.
    if (!N_Platform::bTickElapsed(dwNow, m_dwLastFlush, kHabitFlushPeriod)) return;
    vFlushOnce();
    m_dwLastFlush = dwNow;
    m_dwNextFlush = dwNow + kHabitFlushPeriod;
}

// The caller must hold m_lockFile. When the local date changes, the old file is closed and one in
// the new day's folder opened. After a failed open m_pFile stays null, so the next flush tries
// again.
bool C_HabitRecorder::bOpenToday() {
    const std::string sDate = sToday();
    if (m_pFile != nullptr && sDate == m_sDate) return true;
    if (m_pFile != nullptr) std::fclose(m_pFile);
    m_pFile = nullptr;
    m_sDate = sDate;
    const std::string sFolder = std::string(kRecordFolder) + sDate;
    if (!bPathExists(sFolder)) bMakeDirectoryTree(sFolder);
    const std::string sPath = sFolder + "\\" + sNodeId() + ".LOG";
    // Appending keeps the lines of earlier runs on the same day.
    m_pFile = N_Platform::pOpenFile(sPath, "ab");
    if (m_pFile == nullptr) iBugOut(0, "[HabitRecorder] cannot open %s", sPath.c_str());
    return m_pFile != nullptr;
}

// Needs an open m_pFile, so it runs only after bOpenToday succeeded.
bool C_HabitRecorder::bWritePending() {
    bool bWrote = false;
    std::string s;
    while (m_pChannel->bTake(s)) {
        // The limit is applied again because a channel given to the constructor need not cut its
        // lines as C_HabitChannel does.
        if (s.size() > kHabitLineMax) s.resize(N_Platform::uBig5CutPos(s, kHabitLineMax));
        const size_t uNul = s.find('\0');
        if (uNul != std::string::npos) s.resize(uNul);
        // Text mode on disk: CR LF. A failed line write skips its line end.
        if (std::fwrite(s.data(), 1, s.size(), m_pFile) == s.size()) std::fputs("\r\n", m_pFile);
        bWrote = true;
    }
    if (bWrote) std::fflush(m_pFile);
    return bWrote;
}

// Empties the channel when no file can be opened, so lines do not pile up there.
void C_HabitRecorder::vDropPending() {
    std::string s;
    while (m_pChannel->bTake(s)) {
    }
}

void C_HabitRecorder::vFlushOnce() {
    std::lock_guard<std::mutex> hold(m_lockFile);
    if (bOpenToday()) bWritePending();
    else vDropPending();
}

void C_HabitRecorder::vPurgeHabitRecords() {
    const int64_t llToday = N_Platform::llGetUnixTime() / 86400;
    C_FindFile find;
    // What is due is gathered first and deleted after the search is closed, so the listing does
    // not run over a folder that is being changed.
    std::vector<std::pair<std::string, bool>> vDue;
    bool bMore = find.bFindFirst(std::string(kRecordFolder) + "*.*");
    while (bMore) {
        std::string sName = find.sFileName();
        // Both dot entries are listed by the search and must be passed over, or the record folder
        // or its parent could be deleted.
        if (!sName.empty() && sName != "." && sName != "..") {
            std::string sPath = std::string(kRecordFolder) + sName;
            sPath.resize(N_Platform::uBig5CutPos(sPath, kHabitLineMax));
            const std::string sNative = N_Platform::sNativePath(sPath);
            struct stat st;
            if (::stat(sNative.c_str(), &st) == 0) {
                const bool bFolder = S_ISDIR(st.st_mode);
                // A folder's modification time moves whenever an entry is added or removed, so its
                // age is taken from its creation.
                const int64_t llTime = bFolder ? llCreateTime(sNative, st) : static_cast<int64_t>(st.st_mtime);
                // Entries dated in the future give a negative age and stay.
                if (llToday - llTime / 86400 > 30) vDue.emplace_back(sPath, bFolder);
            }
        }
        bMore = find.bFindNext();
    }
    find.vFindClose();
    for (const auto& [sPath, bFolder] : vDue) {
        if (bFolder) bDeleteDirectoryTree(sPath);
        else std::remove(N_Platform::sNativePath(sPath).c_str());
    }
}

// False means that the file could not be read. A damaged stream is only logged and still answers
// true, with the tables read so far in ds.
bool bLoadMappingFile(C_DataSet& ds) {
    std::istringstream f;
    bOpenWholeNative(N_Platform::sNativePath("Mapping.TBL"), f);
    if (!f) return false;
    N_System::N_IO::C_LzoInStream in(f);
    ds.vRead(in);
    if (!in.good() && !in.eof()) iBugOut(0, "[Mapping.TBL] damaged stream, read %d tables", ds.iTableCount());
    return true;
}

// The first row with the name wins. A missing name and a value that is no number both give 0, so a
// switch that was never set reads as off.
int iLowLevelParameter(C_DataSet& ds, const std::string& sName) {
    C_DataSetTable* pTable = ds.pFindTable(kParameterTable);
    for (C_DataSetRow row(pTable); row.bIsValid(); ++row) {
        if (row.tGetCell("參數名").sGetString() == sName)
            return static_cast<int>(std::strtol(row.tGetCell("參數值").sGetString().c_str(), nullptr, 10));
    }
    return 0;
}

// Loads the whole file on each call; to look up several parameters, load it once and use the other
// overload.
int iLowLevelParameter(const std::string& sName) {
    C_DataSet ds;
    if (!bLoadMappingFile(ds)) return 0;
    return iLowLevelParameter(ds, sName);
}

// A null result means that recording is off, not that something failed. The global pointer is good
// only as long as the caller keeps the returned object.
std::unique_ptr<C_HabitRecorder> pCreateHabitRecorder() {
    if (iLowLevelParameter("使用者習慣記錄") == 0) return nullptr;
    auto p = std::make_unique<C_HabitRecorder>();
    g_pHabitRecorder = p.get();
    return p;
}

void vHabitRecord(int iCode, const char* pszWord) {
    if (C_HabitRecorder* p = g_pHabitRecorder) p->vRecord(iCode, pszWord);
}
