#include "foundation/ProgramFolders.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_lockStation;
T_StationNumbers g_tStation;
void (*g_pfnStationHook)() = nullptr;
void (*g_pfnPause)(uint32_t) = &N_Platform::vSleep;

const char* const kSystemFolders[] = {"SYSTEM\\", "XLOAN\\", "TWF\\", "GHR\\", "TICK\\", "HELP\\", "OTHER\\", "SUBS\\"};
const char* const kTradeFolders[] = {"DEALQRY\\", "DEALDATA\\", "BKOFFICE\\"};
const char* const kNodeFolders[] = {"SYSTEM\\", "LINE\\", "QUICK\\", "BRKDEF\\"};
constexpr const char* kStationFile = "SYSTEM\\USER_ID.DAT";

void vMakeFolder(const std::string& sFolder) {
    if (!bPathExists(sFolder) && !bMakeDirectoryTree(sFolder))
        iBugOut(0, "[ProgramFolders] cannot create %s", sFolder.c_str());
}

}  // namespace

bool bMakeProgramFolders() {
    if (!N_Platform::bIsFolder("SCREEN\\")) return false;
    for (const char* psz : kSystemFolders) vMakeFolder(psz);
    if (!N_Platform::bIsFolder("DEALSYS\\")) {
        const int iErr = errno != 0 ? errno : ENOENT;
        std::fprintf(stderr, "\nCannot access %s !!\n%s\n", "DEALSYS\\", std::strerror(iErr));
        std::fflush(stderr);
        if (g_pfnPause != nullptr) g_pfnPause(800);
    } else {
        for (const char* psz : kTradeFolders) vMakeFolder(psz);
    }
    return true;
}

void vMoveNodeFolder(const std::string& sName) {
    const std::string sNode = rFolderEnvironment().sNodeFolder();
    if (sNode.empty()) return;
    const std::string sNew = sNode + sName;
    vMakeFolder(sNew);
    const std::string sOld = sName + sNode;
    if (!N_Platform::bIsFolder(sOld)) return;
    C_FindFile find;
    bool bMore = find.bFindFirst(sOld + "*.*");
    while (bMore) {
        const std::string& sEntry = find.sFileName();
        if (!sEntry.empty() && sEntry != "." && sEntry != "..") {
            const std::string sFrom = N_Platform::sNativePath(sOld + sEntry);
            const std::string sTo = N_Platform::sNativePath(sNew + sEntry);
            if (std::rename(sFrom.c_str(), sTo.c_str()) != 0)
                iBugOut(0, "[ProgramFolders] cannot move %s%s: %s", sOld.c_str(), sEntry.c_str(), std::strerror(errno));
        }
        bMore = find.bFindNext();
    }
    find.vFindClose();
    // Removes the old folder only when everything left it.
    bRemoveDirectory(sOld, false);
}

void vMakeNodeFolders() {
    const std::string sNode = rFolderEnvironment().sNodeFolder();
    if (sNode.empty()) return;
    vMakeFolder(sNode);
    for (const char* psz : kNodeFolders) vMoveNodeFolder(psz);
}

void vMakeTaskFolders(int iWindows) {
    if (iWindows < 2) return;
    std::string sTask = "TASK\\";
    if (rFolderEnvironment().bNetworkMode()) {
        const std::string sNode = rFolderEnvironment().sNodeFolder();
        vMakeFolder(sNode);
        sTask = sNode + sTask;
    }
    vMakeFolder(sTask);
    char sz[16];
    for (int i = 1; i <= iWindows && i <= 99; ++i) {
        std::snprintf(sz, sizeof(sz), "%02d", i);
        vMakeFolder(sTask + sz);
    }
}

T_StationNumbers tGetStationNumbers() {
    std::lock_guard<std::mutex> hold(g_lockStation);
    return g_tStation;
}

void vSetStationNumbers(const T_StationNumbers& t) {
    std::lock_guard<std::mutex> hold(g_lockStation);
    g_tStation = t;
}

void vSetStationFileReadHook(void (*pfnHook)()) { g_pfnStationHook = pfnHook; }

void vSetProgramFolderPause(void (*pfnPause)(uint32_t)) { g_pfnPause = pfnPause; }

namespace {

// Little-endian on disk whatever the host order.
bool bReadInt16(FILE* f, int16_t& n) {
    unsigned char a[2];
    if (std::fread(a, 1, 2, f) != 2) return false;
    n = static_cast<int16_t>(static_cast<uint16_t>(a[0] | (a[1] << 8)));
    return true;
}

void vPutInt16(std::string& s, int16_t n) {
    const auto w = static_cast<uint16_t>(n);
    s.push_back(static_cast<char>(w & 0xFF));
    s.push_back(static_cast<char>(w >> 8));
}

}  // namespace

int iReadStationFile() {
    T_StationNumbers t;
    int iRead = 0;
    if (FILE* f = N_Platform::pOpenFile(kStationFile, "rb")) {
        if (bReadInt16(f, t.nRack) && bReadInt16(f, t.nChannel)) {
            iRead = 2;
            if (bReadInt16(f, t.nStation)) iRead = 3;
            else t.nStation = -1;
        } else {
            t = T_StationNumbers{};
        }
        std::fclose(f);
    }
    vSetStationNumbers(t);
    if (iRead >= 2 && g_pfnStationHook != nullptr) g_pfnStationHook();
    return iRead;
}

void vWriteStationFile() {
    const T_StationNumbers t = tGetStationNumbers();
    std::string s;
    vPutInt16(s, t.nRack);
    vPutInt16(s, t.nChannel);
    vPutInt16(s, t.nStation);
    if (!bWriteFileAtomic(kStationFile, s)) iBugOut(0, "[ProgramFolders] cannot write %s", kStationFile);
}
