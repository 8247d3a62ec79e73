/*
 * Names, finds and deletes the files a history download works with, and answers questions about
 * how recent the stored data is. Deletions go through one helper that counts a missing file as
 * success, so the cleaning functions can run again over a half-cleaned folder. Staleness is judged
 * by comparing modification times with the marker that vTouchTelTransTim rewrites. The last
 * functions open the history files and the broker database to find the day up to which the data
 * reaches. Days are plain day numbers, with 0 standing for no day.
 */
#include "download/TeleFiles.h"

#include "download/ConvertDateLog.h"
#include "download/TeleHistory.h"
#include "download/TeleServices.h"
#include "decode/StockNameLookup.h"
#include "download/TeleSystem.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/CppSQLite3DB.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/FolderUtil.h"
#include "foundation/Packages.h"
#include "frame/ScreenHelpers.h"
#include "history/HisKinds.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

namespace {

// One deletion: true when the file is gone (or was never there).
bool bRemoveTeleFile(const std::string& sWinPath) {
    // unlink needs the native form of the Windows-style path. ENOENT and ENOTDIR both mean that
    // nothing exists under that name, so they count as removed; other errors mean the file is
    // still there.
    const std::string sNative = N_Platform::sNativePath(sWinPath);
    if (::unlink(sNative.c_str()) == 0) return true;
    return errno == ENOENT || errno == ENOTDIR;
}

// Makes a single attempt. On failure it pauses 50 ms and returns without a second try or a report,
// so one stubborn file cannot stop a cleaning run.
void vRemoveOnce(const std::string& sWinPath) {
    if (!bRemoveTeleFile(sWinPath)) vTeleSleep(50);
}

// Strictly later: equal stamps give false. The nanoseconds decide when the seconds agree, so two
// files written within one second can still be ordered.
bool bLaterThan(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

const std::vector<std::string>& vIntermediateExtensions() {
    // Built once on the first call and then shared by reference. The entries carry no dot;
    // vDeleteAllIntermediateFiles puts it in front when it makes the search pattern.
    static const std::vector<std::string> v = {
        "DD5", "D_5", "5M4", "5_4", "OOY", "OOT", "PQ4", "P_4", "TWF", "TWO", "TWT", "GHX", "GHR", "TOP", "TOO",
        "TDR", "TOT", "BK0", "JPO", "JPT", "OTH", "OTT", "OTI", "TLD", "TL_", "QSD", "QS1", "FOQ", "TXD", "FD3",
        "DF3", "TXM", "FM3", "MF3", "FBM", "BFM", "SID", "FD0", "DF0", "SIM", "FM0", "MF0", "IDD", "IDM", "FFI",
        "FD1", "DF1", "FD2", "DF2", "FM1", "MF1", "FM2", "MF2", "TOD", "DTO", "TOM", "MTO", "OD3", "DO3", "OM3",
        "MO3", "OM4", "MO4", "OM1", "OD1", "MO1", "DO1", "BNS", "PSQ", "SQL", "IMD", "HLY", "DD2", "D_2", "FD4",
        "DF4", "FM4", "MF4", "FD5", "DF5", "FM5", "MF5", "FD6", "DF6", "FM6", "MF6", "DD6", "D_6", "5M5", "5_5",
        "PQ5", "P_5", "DD4", "IBS", "PSZ", "PSX", "SQ2", "PSY", "SQ4", "SQ3", "OOW", "IMD2"};
    return v;
}

std::string sIntermediateFileName(int32_t lDay, const std::string& sExt) {
    // sExt is appended as it stands, so a dot has to be part of it. Without a day, "abc" becomes
    // "ABC.SIN" and "x.sin" becomes "X.SIN".
    if (lDay >= 0) return sTeleDayText(lDay) + sExt;
    std::string s = sExt;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (s.find(".SIN") == std::string::npos) s += ".SIN";
    return s;
}

std::string sOldIntermediateFileName(int32_t lDay, const std::string& sExt) {
    // The date text "yy-mm-dd" of the four-digit year's last two digits.
    const std::string s = sTeleDayText(lDay, true);
    // Ten characters is the length of "yyyy-mm-dd": "2024-03-05" loses its first two and gives
    // "24-03-05" plus sExt. A text of another length gives an empty name, which the caller takes
    // as nothing to delete.
    return s.size() == 10 ? s.substr(2) + sExt : std::string();
}

void vDeleteIntermediateFile(int32_t lDay, const std::string& sExt, const std::string& sFolder) {
    vRemoveOnce(sFolder + sIntermediateFileName(lDay, sExt));
    // A negative day means sExt was a whole name, and such a file has no dated older form to look
    // for.
    if (lDay >= 0) {
        const std::string sOld = sOldIntermediateFileName(lDay, sExt);
        if (!sOld.empty()) vRemoveOnce(sFolder + sOld);
    }
}

void vDeleteAllIntermediateFiles() {
    for (const std::string& sExt : vIntermediateExtensions()) {
        const std::string sPattern = "*." + sExt;
        iBugOut(0, "[TELE]find[%s]", sPattern.c_str());
        // The names are collected before the first deletion, so the folder search does not run
        // over a directory that is changing under it.
        std::vector<std::string> vFound;
        C_FindFile find;
        for (bool b = find.bFindFirst(sPattern); b; b = find.bFindNext())
            if (!find.bIsFolder()) vFound.push_back(find.sFileName());
        for (const std::string& sName : vFound) {
            iBugOut(0, "[TELE]delete[%s]", sName.c_str());
            vRemoveOnce(sName);
        }
    }
}

bool bResolveReceivedFile(const std::string& sServerName, std::string& sNative) {
    // bOutsidePath gives true when the name was resolved and fills sNative. On refusal sNative is
    // emptied, so no path is left in it for a caller to open.
    if (N_Platform::bOutsidePath(sServerName, sNative)) return true;
    iBugOut(0, "[TELE] refused server file name [%s]: outside the data folder", sServerName.c_str());
    sNative.clear();
    return false;
}

void vCleanSubsFolder(const std::vector<std::string>& vPackages) {
    bool bListed = false;
    // The comparison ignores case but covers the whole entry, backslash included. Unless the
    // package is listed, the folder keeps its contents, since nothing would arrive to replace
    // them.
    for (const std::string& s : vPackages) bListed = bListed || ::strcasecmp(s.c_str(), "subs\\subs.pkz") == 0;
    if (!bListed || !N_Platform::bIsFolder("SUBS")) return;
    // The folder itself must lie inside the data root (not a link out of it).
    std::string sNative;
    if (!bResolveReceivedFile("SUBS", sNative)) return;
    // Folders and files are listed first and deleted after the search has ended, each kind in its
    // own way.
    std::vector<std::string> vFolders, vFiles;
    C_FindFile find;
    for (bool b = find.bFindFirst("SUBS\\*.*"); b; b = find.bFindNext()) {
        const std::string& sName = find.sFileName();
        if (sName == "." || sName == "..") continue;
        if (find.bIsFolder())
            vFolders.push_back(sName);
        else if (::strcasecmp(sName.c_str(), "subs.pkz") != 0)
            vFiles.push_back(sName);
    }
    for (const std::string& s : vFolders) {
        // A link is removed itself, never followed.
        if (::unlink(N_Platform::sNativePath("SUBS\\" + s).c_str()) != 0) bDeleteDirectoryTree("SUBS\\" + s);
    }
    // Up to eleven attempts with ten pauses of 50 ms, about half a second for each file; a file
    // that still resists is left and the loop goes on.
    for (const std::string& s : vFiles)
        for (int i = 0; !bRemoveTeleFile("SUBS\\" + s) && i < 10; ++i) vTeleSleep(50);
}

void vTouchTelTransTim() {
    if (bIsNetClient()) return;
    // Opening with "wb" creates the file or cuts it to nothing, and either way renews its
    // modification time. That time is the whole message: the staleness checks below read it and
    // not the content.
    if (std::FILE* f = N_Platform::pOpenFile(sSystemFile("TELTRANS.TIM"), "wb")) std::fclose(f);
}

bool bScreeningResultIsStale(const std::string& sResult) {
    struct stat tResult {};
    if (!bFileStat(sResult, tResult)) return true;
    // A reference file that does not exist cannot make the result stale, and one with exactly the
    // same time does not either. One later file among the three is enough.
    for (const std::string& s : {sSystemFile("TELTRANS.TIM"), sNameTableFolder() + "XNAME8.STK",
                                 sNameTableFolder() + "XNAME7.STK"}) {
        struct stat t {};
        if (bFileStat(s, t) && bLaterThan(t.st_mtim, tResult.st_mtim)) return true;
    }
    return false;
}

// Only the conversion's marker outdates the result here: a newer name table
// is the second-generation reuse's own question, asked when it runs.
bool bDropStaleScreeningResult() {
    struct stat tMarker {}, tResult {};
    const std::string sResult = sTaskFile("fs2resit.dat");
    // With either file missing there is nothing to compare, so the result stays and the answer is
    // false.
    if (!bFileStat(sSystemFile("TELTRANS.TIM"), tMarker) || !bFileStat(sResult, tResult)) return false;
    if (!bLaterThan(tMarker.st_mtim, tResult.st_mtim)) return false;
    return bRemoveTeleFile(sResult);
}

void vRaiseNewsLog(int32_t lDay) {
    C_ConvertDateLog tNews, tOld;
    tNews.Open("His\\NEWS\\hisnews.log");
    int32_t l = tNews.lDay();
    // A day of 0 means the first log has no day yet, so the older copy supplies the value to
    // compare. For example, 0 in the first, 20100 in the older and lDay 20110 compares 20100 and
    // writes 20110 to both.
    if (l == 0) {
        tOld.Open(sSystemFile("hisnews.log"));
        l = tOld.lDay();
    }
    if (l < lDay) {
        tNews.vSetDay(lDay);
        // The older copy may be open already from the reading above; it is opened here just when
        // the first log had a day of its own.
        if (!tOld.bOpen()) tOld.Open(sSystemFile("hisnews.log"));
        tOld.vSetDay(lDay);
    }
}

void vEnsureDividendStore() {
    // The existence of the store file is the whole test; its content is not looked at.
    if (N_Platform::bPathExists("HIS\\MISC\\DIV\\DIV_FILE")) return;
    iBugOut(0, "[TELE] no dividend store: rebuilt from DIV_HIS.DIZ and DIV_NOW.DIZ");
    // The rebuild unpacks the archives into a folder of its own: unpacked
    // here as well, their members landed in the data root, over any file of
    // the same name.
    vRemoveOnce(".\\DIV\\CHECKDIV.DAT");
    rDividendStore().bRebuildDividendStore(true);
}

namespace {

// The 11-byte keys of the two futures reference series.
constexpr uint8_t kIndexFuturesKey[11] = {0x00, 0x00, 0x00, 0x94, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kSimexFuturesKey[11] = {0xFF, 0x0F, 0x00, 0x8A, 0, 0, 0, 0, 0, 0, 0};

// The key of the last record of an open history file; false when it has none.
template <class File>
bool bLastKey(File& f, int& iKey) {
    // iKey changes only after exactly one record was read. Its unit is that of the file:
    // lLastDataDay takes it as a day for day files and as minutes for minute files.
    typename File::RecordType r{};
    if (f.iReadLast(&r, 1) != 1) return false;
    iKey = f.iKeyOf(&r);
    return true;
}

// A day text of the broker store, "yyyymmdd" or "yyyy-mm-dd"; 0 when neither.
int32_t lBrokerDateToDay(const std::string& s) {
    // Gathering the digits brings both forms to one: "2024-03-05" becomes "20240305", hence 2024,
    // 3 and 5. The test for eight digits comes before std::stoi, which would throw on an empty
    // piece.
    std::string d;
    for (char c : s)
        if (c >= '0' && c <= '9') d += c;
    if (d.size() != 8) return 0;
    const int y = std::stoi(d.substr(0, 4)), m = std::stoi(d.substr(4, 2)), day = std::stoi(d.substr(6, 2));
    if (m < 1 || m > 12 || day < 1 || day > 31) return 0;
    return N_Frame::iDayFromCivil(y, m, day);
}

// The broker store's last day of the two reference stocks; 0 without one.
int32_t lBrokerLastDay() {
    const char* pszStore = "HIS\\BROKER\\StkVol.DB";
    if (!N_Platform::bPathExists(pszStore)) return 0;
    // A database error is traced and becomes 0, which lSmallerNonZero ignores, so an unreadable
    // broker store leaves the day from the history files in force.
    try {
        CppSQLite3DB db;
        db.vOpen(pszStore);
        CppSQLite3Query q = db.tExecQuery("select max(date)Date from StkVol where stockid='2002' or stockid='2303'");
        std::string sLast;
        for (; !q.bEof(); q.vNextRow()) sLast = q.szFieldValue(0);
        return lBrokerDateToDay(sLast);
    } catch (const CppSQLite3Exception& e) {
        iBugOut(0, "[TELE] HIS\\BROKER\\StkVol.DB not read (%s)", e.szErrorMessage());
        return 0;
    }
}

// A plain minimum would let the 0 of an unknown day win: 0 and 20000 give 20000 here, 19998 and
// 20000 give 19998.
int32_t lSmallerNonZero(int32_t a, int32_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    return a < b ? a : b;
}

}  // namespace

bool bDayHistoryTail(const std::string& sCode, int& iCount, int32_t& lDay) {
    if (sCode.empty()) return false;
    // m_bExistingOnly is set before the open. The outputs are assigned last, after the open, the
    // count and the key have all succeeded.
    KIV::DayHisFile day(true);
    day.m_bExistingOnly = true;
    int iDay = 0;
    if (!day.bOpen(sCode.c_str()) || day.m_iRecordCount <= 0 || !bLastKey(day, iDay)) return false;
    iCount = day.m_iRecordCount;
    lDay = iDay;
    return true;
}

int32_t lLastDataDay(const std::string& sCode) {
    // The futures series by their keys; any other code names its own files
    // (an index code such as "1000" too), and a code without them gives 0.
    const uint8_t* pKey = sCode == "7000" ? kIndexFuturesKey : sCode == "9000" ? kSimexFuturesKey : nullptr;
    int iDay = 0, iMinute = 0;
    if (pKey) {
        const KIV::T_HisKeyParts k = KIV::tHisKeyParts(pKey);
        KIV::TFEHisFile day(true);
        KIV::MinHisFile min(true);
        if (!day.bOpenFutureKey(k) || !bLastKey(day, iDay)) return 0;
        if (!min.bOpenFutureKey(k, true) || !bLastKey(min, iMinute)) return 0;
    } else {
        if (sCode.empty()) return 0;
        KIV::DayHisFile day(true);
        KIV::MinHisFile min(true);
        if (!day.bOpen(sCode.c_str()) || !bLastKey(day, iDay)) return 0;
        if (!min.bOpen(sCode.c_str(), true) || !bLastKey(min, iMinute)) return 0;
    }
    // Minute keys count minutes, 1440 to a day: 28800540 / 1440 gives day 20000. With a day
    // history up to 20001 the result is 20000, the day both histories reach.
    const int32_t X = lSmallerNonZero(iDay, iMinute / 1440);
    if (sCode == "1000" && N_Platform::bPathExists("HIS\\BROKER\\StkVol.DB")) {
        // The broker day can pull the result back but not forward past a known X: X 20000 with B
        // 19998 gives 19998, and B 0 leaves 20000.
        const int32_t B = lBrokerLastDay();
        const int32_t R = lSmallerNonZero(X, B);
        iBugOut(0, "日線[%d] 券商進出[%d] 技術分析轉檔日期取[%d]", X, B, R);
        return R;
    }
    return X;
}
