/*
 * Packs groups of user files into zip archives and puts them back. A backup gathers root-relative
 * paths, from a folder walk, a list file or fixed names, and hands them to the archiver as entries
 * of the same name, so that extracting at the data root returns each file to its place; the notes
 * database goes by way of a copy in the backup folder instead. The archiver is asked whether it is
 * available before anything is packed or extracted. Texts go through one replaceable reporter, and
 * a replaceable hook closes the notes store around the exchange of its file.
 */
#include "frame/UserDataBackup.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "display/MessageBoxes.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "frame/BackupLists.h"
#include "frame/ZipArchive.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

namespace N_Frame {

namespace {

// Text goes in as an argument of "%s", so a percent sign in a path or message is not read as a
// format.
class C_BoxReporter : public I_BackupReporter {
public:
    void vMessage(const std::string& s) override { vMessageBoxF(91, "%s", s.c_str()); }
    void vShowLoading(const std::string& s) override { vShowErrorMessage(0, s, 0.0f); }
    void vTrace(const std::string& s) override { iBugOut(0, "%s", s.c_str()); }
};

C_BoxReporter g_tBoxes;
std::atomic<I_BackupReporter*> g_pReporter{nullptr};
std::atomic<I_NotesStoreHook*> g_pNotesHook{nullptr};
std::atomic<bool> g_bNoNotesTraced{false};

I_BackupReporter& rReporter() {
    I_BackupReporter* p = g_pReporter.load();
    return p ? *p : g_tBoxes;
}

void vBox(const char* psz) { rReporter().vMessage(psz); }

void vTrace(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
void vTrace(const char* pszFormat, ...) {
    char sz[1024];
    va_list ap;
    va_start(ap, pszFormat);
    std::vsnprintf(sz, sizeof sz, pszFormat, ap);
    va_end(ap);
    rReporter().vTrace(sz);
}

// Expands to two arguments, filling a "[%s] [%d]" pair in a trace format.
#define TQ_AT __FILE__, __LINE__

const char* const kNoArchiver = "沒有7za.exe，所以無法還原";

bool bExists(const std::string& s) { return N_Platform::bPathExists(s); }

// Deletes a file, trying again after 50 ms; true when it is gone.
bool bDeleteRetry(const std::string& sPath, int iTries = 3) {
    const std::string sNative = N_Platform::sNativePath(sPath);
    for (int i = 0; i < iTries; ++i) {
        std::error_code ec;
        std::filesystem::remove(sNative, ec);
        // Success is judged by the file being gone, not by remove's result, so a file that did not
        // exist counts as deleted at once. symlink_status looks at a link itself, so a dangling
        // link still counts as present.
        if (!std::filesystem::exists(std::filesystem::symlink_status(sNative, ec))) return true;
        N_Platform::vSleep(50);
    }
    return false;
}

// A program path relative to the data root: no ".\", no node folder.
std::string sRootRelative(const std::string& sPath) {
    const std::string sRoot = sDataRootFolder();
    if (sPath.size() >= sRoot.size() && N_Platform::bBig5EqualNoCase(sPath.substr(0, sRoot.size()), sRoot))
        return sPath.substr(sRoot.size());
    if (sPath.rfind(".\\", 0) == 0) return sPath.substr(2);
    return sPath;
}

// Lines end in CR LF, which vReadBackupList takes off again. An empty vector still makes an empty
// file and returns true.
bool bWriteList(const std::string& sPath, const std::vector<std::string>& vLines) {
    std::string sFolder, sName;
    N_Platform::vSplitWinPath(sPath, sFolder, sName);
    if (!sFolder.empty()) bMakeDirectoryTree(sFolder);
    FILE* f = N_Platform::pOpenFile(sPath, "wb");
    if (!f) return false;
    bool ok = true;
    for (const std::string& s : vLines) ok = ok && std::fprintf(f, "%s\r\n", s.c_str()) > 0;
    // fclose runs first, so the file is closed after a failed write too, and its own result counts
    // because buffered text may reach the disk only here.
    return std::fclose(f) == 0 && ok;
}

std::string sTwoDigits(int n) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d", n);
    return sz;
}

// Each root-relative path becomes an entry of the same name.
std::vector<T_ZipSource> vSourcesOf(const std::vector<std::string>& vRelative) {
    std::vector<T_ZipSource> v;
    for (const std::string& s : vRelative) v.push_back({sDataRootFolder() + s, s});
    return v;
}

// Every file below the root-relative folder, as root-relative paths; links
// are not followed.
void vWalkFolder(const std::string& sRelFolder, std::vector<std::string>& vOut) {
    // The folder name must end in a backslash, because names are joined to it as they are. A
    // folder that cannot be opened adds nothing.
    const std::string sNative = N_Platform::sNativePath(sDataRootFolder() + sRelFolder);
    std::error_code ec;
    std::vector<std::string> v;
    for (auto it = std::filesystem::recursive_directory_iterator(sNative, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        std::string sRel = std::filesystem::relative(it->path(), sNative, ec).string();
        v.push_back(sRelFolder + N_Platform::sBig5Replace(sRel, '/', '\\'));
    }
    // Directory order is unspecified; sorting makes it repeatable. Just this folder's names are
    // sorted, and they follow what vOut already holds.
    std::sort(v.begin(), v.end());
    vOut.insert(vOut.end(), v.begin(), v.end());
}

// Replaces the target by a copy of the source in one rename.
bool bReplaceFile(const std::string& sSource, const std::string& sTarget) {
    const std::string sFrom = N_Platform::sNativePath(sSource);
    const std::string sTo = N_Platform::sNativePath(sTarget);
    // The copy is made beside the target so that rename stays within one file system and swaps the
    // file in one step; until then the old target is whole.
    const std::string sTemp = sTo + ".new";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(sTo).parent_path(), ec);
    // A leftover temporary file would make copy_file fail, as it does not overwrite by default.
    std::filesystem::remove(sTemp, ec);
    if (!std::filesystem::copy_file(sFrom, sTemp, ec) || std::rename(sTemp.c_str(), sTo.c_str()) != 0) {
        std::filesystem::remove(sTemp, ec);
        return false;
    }
    return true;
}

std::string sUserStockFile(const char* pszName) { return sUserStockBackupFolder() + pszName; }

// The restore of one archive into the data root with its texts.
struct T_RestoreTexts {
    // The struct is filled by position in braces, so the order of its fields matters. The box text
    // pszFailed serves both a missing archive and a missing archiver; the last two texts belong to
    // a failed extraction.
    const char* pszMissing;
    const char* pszFailed;
    const char* pszBoxFailed;
    const char* pszTraceFailed;
};

bool bRestoreToRoot(const std::string& sArchive, const T_RestoreTexts& t) {
    if (!bExists(sArchive)) {
        vTrace("%s", t.pszMissing);
        vBox(t.pszFailed);
        return false;
    }
    if (!rZipArchiver().bAvailable()) {
        vTrace("%s", kNoArchiver);
        vBox(t.pszFailed);
        return false;
    }
    vTrace("檔案解壓縮中......, [%s] [%d]", TQ_AT);
    if (!rZipArchiver().bExtract(sArchive, sDataRootFolder())) {
        vBox(t.pszBoxFailed);
        vTrace("%s", t.pszTraceFailed);
        return false;
    }
    vTrace("檔案解壓縮結束......, [%s] [%d]", TQ_AT);
    return true;
}

}  // namespace

std::vector<std::string> vReadBackupList(const std::string& sPath) {
    std::vector<std::string> v;
    std::istringstream in;
    bOpenWholeNative(N_Platform::sNativePath(sPath), in);
    std::string s;
    while (std::getline(in, s)) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        if (!s.empty()) v.push_back(s);
    }
    return v;
}

// An entry excludes a path equal to it, or one ending in it after a separator. BANK.DAT, 8 bytes,
// excludes TASK\01\BANK.DAT: of 16 bytes, the tail starts at 8 and byte 7 is a backslash.
// TASK\MYBANK.DAT stays, since the byte before the tail is Y.
bool bBackupListExcludes(const std::string& sPath, const std::vector<std::string>& vExclude) {
    for (const std::string& e : vExclude) {
        if (N_Platform::bBig5EqualNoCase(sPath, e)) return true;
        if (sPath.size() > e.size() + 1) {
            const size_t uAt = sPath.size() - e.size();
            // The '\\' must be a separator of its own, not the second byte of
            // a Big5 character (許 is B3 5C).
            if (sPath[uAt - 1] == '\\' && N_Platform::uBig5CutPos(sPath, uAt - 1) == uAt - 1 &&
                N_Platform::bBig5EqualNoCase(sPath.substr(uAt), e))
                return true;
        }
    }
    return false;
}

void vSetBackupReporter(I_BackupReporter* p) { g_pReporter = p; }
void vSetNotesStoreHook(I_NotesStoreHook* p) { g_pNotesHook = p; }
bool bNotesStoreHookAttached() { return g_pNotesHook.load() != nullptr; }

// Groups count from 0 and files from 01: group 0 gives USETUP01.DAT, group 9 USETUP10.DAT.
std::string sCustomLayoutArchive(int iGroup) { return sLayoutCustomFile("USETUP" + sTwoDigits(iGroup + 1) + ".DAT"); }
std::string sDefaultLayoutArchive(int iGroup) {
    return sLayoutDefaultFile("DSETUP" + sTwoDigits(iGroup + 1) + ".DAT");
}

// ---- layouts ----------------------------------------------------------------

bool bBuildLayoutExcludeList() {
    vTrace("產生待刪清單列表......, [%s] [%d]", TQ_AT);
    const std::string sList = sTaskFile(kLayoutExcludeList);
    if (!bDeleteRetry(sList, 1)) N_Platform::vSleep(50);
    std::vector<std::string> v;
    for (const char* p : {"TELE.SET", "TELEDATE.SET", "USERID.DAT", "MutiUser.txt", "AGREE.DAT", "LAYOUTSET.DAT",
                          "NEWS00.DAT", "AUTOTRAN.TIM", "AUTOTELE.TIM", "FS_ID.DAT", "SERVERID.DAT", "TELTRANS.TIM"})
        v.push_back(sRootRelative(sSystemFolder(true) + p));
    for (const char* p : {"INTESTES.DAT", "INTESTE.DAT", "BASETUP.DAT", "BANK.DAT"})
        v.push_back(sRootRelative(sTaskFileOf(p, 0)));
    // The list exists while the folders are walked, so it names itself to stay out of the archive.
    v.push_back(sRootRelative(sList));
    if (!bWriteList(sList, v)) return false;
    vTrace("產生待刪清單列表結束......, [%s] [%d]", TQ_AT);
    return true;
}

// Builds the exclude list, walks both folders and packs what the list does not name. The list is a
// working file, so each return below deletes it first.
bool bBackupLayoutArchive(int iGroup, int iCategory, bool bMessage) {
    const std::string sList = sTaskFile(kLayoutExcludeList);
    bBuildLayoutExcludeList();
    if (!bExists(sList)) vTrace("產生待刪清單列表失敗......, [%s] [%d]", TQ_AT);
    vTrace("進入備份程序......, [%s] [%d]", TQ_AT);
    // Just category 0 is packed; others end with false and no message.
    if (iCategory != 0) {
        bDeleteRetry(sList);
        return false;
    }
    const char* const kFailed = "情境看盤備份失敗，請先進行電傳，以下載情境看盤所需檔案！";
    const std::string sArchive = sCustomLayoutArchive(iGroup);
    if (!rZipArchiver().bAvailable()) {
        if (bMessage) vBox(kFailed);
        vTrace("進行情境看盤備份時，7za.exe不存在，所以無法備份");
        bDeleteRetry(sList);
        return false;
    }
    const std::vector<std::string> vExclude = vReadBackupList(sList);
    std::vector<std::string> vFiles, vKept;
    vWalkFolder("TASK\\", vFiles);
    vWalkFolder("SYSTEM\\", vFiles);
    for (const std::string& s : vFiles)
        if (!bBackupListExcludes(s, vExclude)) vKept.push_back(s);
    vTrace("檔案壓縮中......, [%s] [%d], 組別[%d]", TQ_AT, iGroup);
    // Asked before packing, since afterwards the new archive has the same name; it decides a trace
    // line and nothing else.
    const bool bHadOld = bExists(sArchive);
    if (!rZipArchiver().bCreate(sArchive, vSourcesOf(vKept), true)) {
        if (bMessage) vBox(kFailed);
        vTrace("情境看盤備份失敗，壓縮失敗?!");
        bDeleteRetry(sList);
        return false;
    }
    vTrace("檔案壓縮結束......, [%s] [%d]", TQ_AT);
    if (bHadOld) vTrace("刪除原本舊的壓縮檔!");
    if (!bExists(sArchive)) {
        vTrace("檔案未壓縮？......, [%s] [%d]", TQ_AT);
        bDeleteRetry(sList);
        return false;
    }
    vTrace("備份程序結束......, [%s] [%d]", TQ_AT);
    bDeleteRetry(sList);
    return true;
}

// Prefers the group's custom archive and falls back to the default one. With bCheckOnly it answers
// whether either exists, without needing the archiver and without writing settings. An exception
// from a step inside is traced and becomes false.
bool bRestoreLayoutArchive(int iGroup, bool bCheckOnly, bool bMessage) {
    try {
        const char* const kFailed = "情境看盤還原失敗，請先進行電傳，以下載情境看盤所需檔案！";
        std::string sArchive = sCustomLayoutArchive(iGroup);
        if (!bCheckOnly && !rZipArchiver().bAvailable()) {
            if (bMessage) vBox(kFailed);
            vTrace("進行情境看盤還原時，7za.exe不存在，所以無法還原");
            return false;
        }
        if (!bExists(sArchive)) {
            vTrace("自設情境檔案不存在，檢查是否有預設情境看盤檔案");
            sArchive = sDefaultLayoutArchive(iGroup);
            if (!bExists(sArchive)) {
                if (bMessage) vBox("此組情境看盤設定尚未儲存！");
                vTrace("預設情境看盤檔案也不存在，所以無法還原");
                return false;
            }
        }
        if (bCheckOnly) return true;
        // Both kinds of archive hold root-relative entries: they go below the
        // data root, where the settings live.
        const std::string sOut = sDataRootFolder();
        vTrace("Full File Name:[%s]", sArchive.c_str());
        vTrace("Output Path:[-o%s]", sOut.c_str());
        vTrace("進入還原程序......, [%s] [%d]", TQ_AT);
        if (bMessage) rReporter().vShowLoading("情境看盤設定載入中...");
        // Shown as a digit: group 0 as 1, group 9 as 0.
        vTrace("檔案解壓縮中......, [%s] [%d]，組別[%d]", TQ_AT, (iGroup + 1) % 10);
        if (!rZipArchiver().bExtract(sArchive, sOut)) {
            if (bMessage) vBox(kFailed);
            vTrace("情境看盤還原失敗，解壓縮失敗?!");
            vTrace("還原程序結束......, [%s] [%d]", TQ_AT);
            return false;
        }
        vTrace("檔案解壓縮結束......, [%s] [%d]", TQ_AT);
        vTrace("還原程序結束......, [%s] [%d]", TQ_AT);
        return true;
    } catch (...) {
        vTrace("還原程序發生錯誤......, [%s] [%d]", TQ_AT);
        return false;
    }
}

// ---- user lists -------------------------------------------------------------

bool bBuildUserListPackList() {
    vTrace("產生自選股待壓清單列表......, [%s] [%d]", TQ_AT);
    const std::string sList = sTaskFile(kUserListPackList);
    if (!bDeleteRetry(sList, 1)) N_Platform::vSleep(50);
    std::vector<std::string> v;
    auto vAddIf = [&v](const std::string& sPath) {
        if (bExists(sPath)) v.push_back(sRootRelative(sPath));
    };
    const std::string sSystem = sSystemFolder(true);
    vAddIf(sSystem + "USERID.DAT");
    vAddIf(sSystem + "MutiUser.txt");
    const std::string sRoot = sDataRootFolder();
    for (int n = 1; n < 100; ++n) {
        const std::string sSys = sRoot + "SYSTEM\\" + sTwoDigits(n) + "\\";
        const std::string sTask = sRoot + "TASK\\" + sTwoDigits(n) + "\\";
        // Node folders are taken to be numbered without gaps: one of the two is enough to go on,
        // but with 01, 02 and 04 present the loop ends at 03 and 04 is not looked at.
        if (!N_Platform::bIsFolder(sSys) && !N_Platform::bIsFolder(sTask)) break;
        vAddIf(sTask + "USERID.DAT");
        vAddIf(sTask + "MutiUser.txt");
        vAddIf(sSys + "USERID.DAT");
        vAddIf(sSys + "MutiUser.txt");
    }
    // An empty list is written too and counts as built; bBackupUserLists deals with it.
    if (!bWriteList(sList, v)) return false;
    vTrace("產生自選股待壓清單列表......, [%s] [%d]", TQ_AT);
    return true;
}

bool bBackupUserLists() {
    const std::string sArchive = sUserStockFile("USERID.sav");
    const std::string sList = sTaskFile(kUserListPackList);
    if (!rZipArchiver().bAvailable() || !bBuildUserListPackList()) return false;
    const std::vector<std::string> vFiles = vReadBackupList(sList);
    bool ok = false;
    if (vFiles.empty()) {
        // An empty archive would replace the last good one with nothing.
        vTrace("自選股備份失敗，沒有自選股檔案");
    } else {
        const bool bHadOld = bExists(sArchive);
        vTrace("檔案壓縮中......, [%s] [%d]", TQ_AT);
        ok = rZipArchiver().bCreate(sArchive, vSourcesOf(vFiles), true);
        if (ok) {
            vTrace("檔案壓縮結束......, [%s] [%d]", TQ_AT);
            if (bHadOld) vTrace("刪除原本舊的自選股壓縮檔!");
        } else {
            vBox("自選股備份失敗，請先進行電傳，以下載自選股所需檔案！");
            vTrace("自選股備份失敗，壓縮失敗?!");
        }
    }
    bDeleteRetry(sList);
    return ok;
}

// The archive's entries carry their node folders, so each list returns to the folder it came from.
bool bRestoreUserLists() {
    return bRestoreToRoot(sUserStockFile("USERID.sav"),
                          {"自選股檔案不存在", "自選股還原失敗", "自選股還原失敗，請洽客服！", "自選股還原失敗，解壓縮失敗?!"});
}

// ---- user sectors -----------------------------------------------------------

bool bBackupUserSectors() {
    const std::string sArchive = sUserStockFile("USERKIND.sav");
    if (!rZipArchiver().bAvailable()) return false;
    std::vector<std::string> v;
    // Both files come from folder 01 of the system folder. One of them is enough for an archive;
    // with neither, the backup returns false without a box and leaves an earlier archive alone.
    for (const char* p : {"USERKIND.DAT", "KINDNAME.DAT"}) {
        const std::string s = sSystemFolder(true) + "01\\" + p;
        if (bExists(s)) v.push_back(sRootRelative(s));
    }
    if (v.empty()) return false;
    if (!rZipArchiver().bCreate(sArchive, vSourcesOf(v), false)) {
        vBox("自設類股備份失敗，請洽客服！");
        return false;
    }
    return true;
}

bool bRestoreUserSectors() {
    return bRestoreToRoot(sUserStockFile("USERKIND.sav"), {"自設類股檔案不存在", "自設類股還原失敗",
                                                            "自設類股還原失敗，請洽客服！", "自設類股還原失敗，解壓縮失敗?!"});
}

// ---- notes ------------------------------------------------------------------

namespace {
const char* const kNotesFile = ".\\NOTE\\NoteDB";
}

// Copies the database to the backup folder and packs the copy, so packing does not read the live
// file. The entry is plain NoteDB, without a folder: bRestoreNotes extracts it beside the archive,
// not over the live file.
bool bBackupNotes() {
    const std::string sCopy = sUserStockFile("NoteDB");
    const std::string sArchive = sUserStockFile("NoteDB.sav");
    if (!rZipArchiver().bAvailable() || !bExists(kNotesFile)) return false;
    if (!bReplaceFile(kNotesFile, sCopy)) {
        vBox("失敗，請洽客服！");
        return false;
    }
    if (!rZipArchiver().bCreate(sArchive, {{sCopy, "NoteDB"}}, false)) {
        vBox("失敗，請洽客服！");
        return false;
    }
    bDeleteRetry(sCopy);
    return true;
}

bool bRestoreNotes() {
    const std::string sArchive = sUserStockFile("NoteDB.sav");
    const std::string sCopy = sUserStockFile("NoteDB");
    if (!bExists(sArchive)) {
        vTrace("備註備份檔案不存在");
        vBox("備註備份還原失敗");
        return false;
    }
    if (!rZipArchiver().bAvailable()) {
        vTrace("%s", kNoArchiver);
        vBox("備註備份還原失敗");
        return false;
    }
    vTrace("檔案解壓縮中......, [%s] [%d]", TQ_AT);
    // The archive can extract well and still hold no NoteDB, so the copy is looked for too.
    bool ok = rZipArchiver().bExtract(sArchive, sUserStockBackupFolder()) && bExists(sCopy);
    if (ok) {
        vTrace("檔案解壓縮結束......, [%s] [%d]", TQ_AT);
        // The live database is never written in place: the store closes,
        // the restored copy is renamed over it, the store opens again.
        I_NotesStoreHook* pHook = g_pNotesHook.load();
        if (!pHook && !g_bNoNotesTraced.exchange(true)) vTrace("[Backup] no notes store attached");
        // pHook was read once above, so closing and reopening go to the same hook even if another
        // is set meanwhile.
        if (pHook) pHook->vCloseNotesStore();
        ok = bReplaceFile(sCopy, kNotesFile);
        // Runs after a failed replacement as well; otherwise the store would stay closed.
        if (pHook) pHook->vReopenNotesStore();
    }
    bDeleteRetry(sCopy);
    if (!ok) {
        vBox("備註備份還原失敗，請洽客服！");
        vTrace("備註備份還原失敗，解壓縮失敗?!");
    }
    return ok;
}

}  // namespace N_Frame
