#include "download/TeleFiles.h"

#include "download/ConvertDateLog.h"
#include "download/TeleHistory.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/Packages.h"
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
    const std::string sNative = N_Platform::sNativePath(sWinPath);
    if (::unlink(sNative.c_str()) == 0) return true;
    return errno == ENOENT || errno == ENOTDIR;
}

void vRemoveOnce(const std::string& sWinPath) {
    if (!bRemoveTeleFile(sWinPath)) vTeleSleep(50);
}

bool bLaterThan(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

const std::vector<std::string>& vIntermediateExtensions() {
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
    if (lDay >= 0) return sTeleDayText(lDay) + sExt;
    std::string s = sExt;
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (s.find(".SIN") == std::string::npos) s += ".SIN";
    return s;
}

std::string sOldIntermediateFileName(int32_t lDay, const std::string& sExt) {
    // The date text "yy-mm-dd" of the four-digit year's last two digits.
    const std::string s = sTeleDayText(lDay, true);
    return s.size() == 10 ? s.substr(2) + sExt : std::string();
}

void vDeleteIntermediateFile(int32_t lDay, const std::string& sExt, const std::string& sFolder) {
    vRemoveOnce(sFolder + sIntermediateFileName(lDay, sExt));
    if (lDay >= 0) {
        const std::string sOld = sOldIntermediateFileName(lDay, sExt);
        if (!sOld.empty()) vRemoveOnce(sFolder + sOld);
    }
}

void vDeleteAllIntermediateFiles() {
    for (const std::string& sExt : vIntermediateExtensions()) {
        const std::string sPattern = "*." + sExt;
        iBugOut(0, "[TELE]find[%s]", sPattern.c_str());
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
    if (N_Platform::bOutsidePath(sServerName, sNative)) return true;
    iBugOut(0, "[TELE] refused server file name [%s]: outside the data folder", sServerName.c_str());
    sNative.clear();
    return false;
}

void vCleanSubsFolder(const std::vector<std::string>& vPackages) {
    bool bListed = false;
    for (const std::string& s : vPackages) bListed = bListed || ::strcasecmp(s.c_str(), "subs\\subs.pkz") == 0;
    if (!bListed || !N_Platform::bIsFolder("SUBS")) return;
    // The folder itself must lie inside the data root (not a link out of it).
    std::string sNative;
    if (!bResolveReceivedFile("SUBS", sNative)) return;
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
    for (const std::string& s : vFiles)
        for (int i = 0; !bRemoveTeleFile("SUBS\\" + s) && i < 10; ++i) vTeleSleep(50);
}

void vTouchTelTransTim() {
    if (bIsNetClient()) return;
    if (std::FILE* f = N_Platform::pOpenFile(sSystemFile("TELTRANS.TIM"), "wb")) std::fclose(f);
}

bool bDropStaleScreeningResult() {
    struct stat tMarker {}, tResult {};
    const std::string sResult = sTaskFile("fs2resit.dat");
    if (!bFileStat(sSystemFile("TELTRANS.TIM"), tMarker) || !bFileStat(sResult, tResult)) return false;
    if (!bLaterThan(tMarker.st_mtim, tResult.st_mtim)) return false;
    return bRemoveTeleFile(sResult);
}

void vRaiseNewsLog(int32_t lDay) {
    C_ConvertDateLog tNews, tOld;
    tNews.Open("His\\NEWS\\hisnews.log");
    int32_t l = tNews.lDay();
    if (l == 0) {
        tOld.Open(sSystemFile("hisnews.log"));
        l = tOld.lDay();
    }
    if (l < lDay) {
        tNews.vSetDay(lDay);
        if (!tOld.bOpen()) tOld.Open(sSystemFile("hisnews.log"));
        tOld.vSetDay(lDay);
    }
}

void vEnsureDividendStore() {
    if (N_Platform::bPathExists("HIS\\MISC\\DIV\\DIV_FILE")) return;
    iBugOut(0, "[TELE] no dividend store: rebuilt from DIV_HIS.DIZ and DIV_NOW.DIZ");
    for (const char* psz : {"DIV_HIS.DIZ", "DIV_NOW.DIZ"})
        if (N_Platform::bPathExists(psz) && !bUnzipHere(psz)) iBugOut(0, "[TELE] %s not unpacked", psz);
    vRemoveOnce(".\\DIV\\CHECKDIV.DAT");
    rDividendStore().bRebuildDividendStore(true);
}
