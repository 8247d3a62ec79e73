#include "shell/StartUp.h"
#include "foundation/FolderUtil.h"

#include "shell/AppCycle.h"
#include "shell/CycleServices.h"
#include "shell/InstanceLock.h"
#include "shell/MainWindow.h"
#include "shell/MessageLoop.h"
#include "shell/ProgramLauncher.h"
#include "shell/ShellState.h"
#include "shell/ShellTrace.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>

namespace {

std::unique_ptr<C_InstanceLock> g_pInstanceLock;
std::unique_ptr<C_TrayIcon> g_pTray;
std::string g_sMainTitle;

constexpr const char* kInit = "[程式初始化] ";

std::string sLastComponent(const std::string& sPath) {
    size_t u = std::string::npos;
    for (size_t i = 0; i < sPath.size(); i += N_Platform::uBig5CharLen(sPath, i))
        if (sPath[i] == '\\' || sPath[i] == '/') u = i;
    return u == std::string::npos ? sPath : sPath.substr(u + 1);
}

// The remote-assistance program replaces this process; only the verified
// program, by absolute path, with a checked endpoint.
void vStartRemoteAssistance() {
    // The address the last network check reached, else the setting.
    std::string sEndpoint = sRemoteAssistEndpoint();
    if (sEndpoint.empty()) sEndpoint = rShell().pSettings->sSupportEndpoint();
    if (!bValidEndpoint(sEndpoint)) {
        vShellTrace("[RemoteAssist] endpoint [%s] is not host:port; not started", sEndpoint.c_str());
        return;
    }
    const std::string sPath = sVerifiedProgram("0VNC.EXE");
    if (sPath.empty()) return;
    std::string sArg = sEndpoint;
    char* argv[] = {const_cast<char*>(sPath.c_str()), sArg.data(), nullptr};
    ::execv(sPath.c_str(), argv);
    vShellTrace("[RemoteAssist] %s did not start", sPath.c_str());
}

}  // namespace

std::string sStartupScreenTitle(int iScreen, int iScreenCount) {
    char sz[64];
    if (iScreen > 0) {
        std::snprintf(sz, sizeof(sz), "螢幕%-2d", iScreen + 1);
    } else {
        std::snprintf(sz, sizeof(sz), "雲梭星%s build:%04u-%02u-%02u", iScreenCount > 1 ? "多螢幕" : "",
                      static_cast<unsigned>(iBuildYear()), static_cast<unsigned>(iBuildMonth()), static_cast<unsigned>(iBuildDay()));
    }
    return sz;
}

bool bCheckSingleInstance() {
    if (!g_pInstanceLock) g_pInstanceLock = std::make_unique<C_InstanceLock>(N_Platform::sNativePath(kszInstanceLockFile));
    if (g_pInstanceLock->bAcquire()) return false;
    if (rShell().pScreens->bAskYesNo("!!! 注意 !!!", "*** 雲梭星已在此視窗中執行 ***\n*是否強制結束上一次執行程序?*"))
        vKillOtherInstances();
    return true;
}

void vKillOtherInstances() {
    if (!g_pInstanceLock) return;
    const int iPid = g_pInstanceLock->iOwnerPid();
    if (iPid > 0 && iPid != static_cast<int>(::getpid())) bEndOurProcess(iPid);
}

void vCheckOSVersion() {
    struct utsname u;
    if (::uname(&u) == 0) vShellTrace("%s %s %s", u.sysname, u.release, u.machine);
    // Every system this runs on counts as after XP; the 64-bit flag marks a
    // 32-bit program on a 64-bit system, which never happens here.
    g_tStartup.bAfterXP = true;
    vShellTrace("★★★作業系統是XP之後");
    g_tStartup.bWin64 = false;
    vShellTrace("★★★作業系統是32bit");
}

void vStartPrintHelper() {
    std::vector<std::string> vNames;
    for (const T_ManifestEntry& e : vReadProgramManifest()) vNames.push_back(e.sName);
    const std::string sName = sChoosePrintHelper(vNames);
    vShellTrace("%s%s %s", kInit, sName.c_str(), g_tStartup.sDisplayName.c_str());
    const std::string sPath = sVerifiedProgram(sName);
    if (!sPath.empty()) bSpawnProgram(sPath, {g_tStartup.sDisplayName});
}

void vShowStartupProgress(const std::string& sText) {
    vShellTrace("%s", sText.c_str());
    rShell().pScreens->vDrawStatusText(g_tStartup.iProgressRow, sText);
    g_tStartup.iProgressRow += 30;
    if (g_tStartup.iProgressRow + 30 >= rShell().pScreens->iScreenHeight() - 1) g_tStartup.iProgressRow = 40;
}

void vScreenRedrawCallback(int iScreen, uint32_t dwFlags) {
    if ((dwFlags & kRedrawFlag) != 0) rShell().pInput->vPostInputEvent(iScreen, VK_REDRAW_KIV);
}

bool bInitApplication(int iShowCommand) {
    const T_ShellServices& s = rShell();
    vShellTrace("%s開始", kInit);
    g_tStartup.iShowCommand = iShowCommand;
    if (bCheckSingleInstance()) return false;
    // The one instance now: a temporary file of another process is what a
    // save killed half-way left behind.
    for (const std::string& sLeft : vRemoveLeftoverTemporaries())
        vShellTrace("%s刪除中斷存檔留下的暫存檔 %s", kInit, sLeft.c_str());

    vShellTrace("%s讀取設定檔 Config.dat", kInit);
    s.pSettings->bReadConfig(false);
    if (s.pSettings->bNetware()) s.pSettings->bReadConfig(true);

    vShellTrace("%s設定 NodeID", kInit);
    s.pSession->bInitLanNode();

    if (s.pSettings->bNetware()) {
        vShellTrace("%s讀取網路版設定檔 Config.dat", kInit);
        s.pSettings->bReadConfig(false);
        s.pSettings->bReadConfig(true);
    }

    vShellTrace("%s呼叫KIVPRNT.EXE", kInit);
    vStartPrintHelper();

    vShellTrace("%s檢查作業系統", kInit);
    vCheckOSVersion();

    vShellTrace("%s建立視窗", kInit);
    if (!s.pScreens->bCreateScreens()) {
        vKillOtherInstances();
        vShellTrace("%s建立視窗 失敗!", kInit);
        return false;
    }
    g_tStartup.iScreenCount = s.pScreens->iScreenCount();
    if (g_tStartup.iScreenCount <= 0) {
        vShellTrace("%s分割螢幕 失敗!", kInit);
        vKillOtherInstances();
        return false;
    }

    vShellTrace("%s讀取字型", kInit);
    if (!s.pScreens->bLoadBitmapFonts()) {
        vShellTrace("%s讀取字型 失敗!", kInit);
        vKillOtherInstances();
        return false;
    }

    vShellTrace("%s建立ToolBar", kInit);
    g_pTray = std::make_unique<C_TrayIcon>();
    g_pTrayIcon = g_pTray.get();
    g_pTrayIcon->vSetTip(g_tStartup.iScreenCount > 1 ? "按兩下 顯示操控面板" : "雲梭星 執行中");
    g_pTrayIcon->vSetIcon(kTrayIconResource);

    vShellTrace("%s建立執行緒", kInit);
    try {
        g_tStartup.vThreadIds.assign(static_cast<size_t>(g_tStartup.iScreenCount), 0);
        g_tStartup.bHaveThreadArrays = true;
    } catch (const std::bad_alloc&) {
        vShellTrace("%s建立執行緒(1/2) 失敗!", kInit);
        vKillOtherInstances();
        return false;
    }

    vShellTrace("%s設定螢幕", kInit);
    for (int i = 1; i < g_tStartup.iScreenCount; ++i) s.pScreens->vSetScreenTitle(i, sStartupScreenTitle(i, g_tStartup.iScreenCount));
    g_sMainTitle = sStartupScreenTitle(0, g_tStartup.iScreenCount);
    s.pScreens->vSetScreenTitle(0, g_sMainTitle);
    rMessageLoop().vSetTimer(kTrayTimerId, kTrayTimerPeriod);

    vShellTrace("%s設定中文", kInit);
    s.pScreens->bInitScreenFontSizes(0);

    vShellTrace("%s設定螢幕訊息", kInit);
    if (g_tStartup.iScreenCount >= 1 && g_tStartup.iScreenCount <= 499) s.pScreens->vSizeInputQueues(g_tStartup.iScreenCount);
    s.pScreens->vInstallCallbacks();

    vShellTrace("%s完成", kInit);
    return true;
}

void vReleaseStartup() {
    g_tStartup.vThreadIds.clear();
    g_tStartup.bHaveThreadArrays = false;
    rMessageLoop().vKillTimer(kTrayTimerId);
    g_pTrayIcon = nullptr;
    g_pTray.reset();
    g_pInstanceLock.reset();
}

int WinMain(const T_EntryArgs& tArgs) {
    vShellTrace("★★★雲梭星★★★");
    g_tStartup.sProgramName = sLastComponent(tArgs.sProgramPath);
    g_tStartup.vSwitches = tArgs.vSwitches;
    vShellTrace("版本:%s", g_tStartup.sProgramName.c_str());
    g_tStartup.llCounterFrequency = N_Platform::llPerformanceFrequency();
    g_tStartup.llCounterStart = N_Platform::llPerformanceCounter();
    if (!bInitApplication(tArgs.iShowCommand)) {
        vShellTrace("%s初始化 失敗!", kInit);
        vReleaseStartup();
        if (g_tStartup.iScreenCount > 0) {
            rShell().pScreens->vDestroyScreens();
            g_tStartup.iScreenCount = 0;
        }
        return kExitStartupFailed;
    }
    const int iCode = iRunApplicationCycles();
    vReleaseStartup();
    if (g_tStartup.byRemoteAssist.exchange(0) != 0) vStartRemoteAssistance();
    rShell().pScreens->vFreeBitmapFonts();
    rShell().pScreens->vDestroyScreens();
    g_tStartup.iScreenCount = 0;
    return iCode;
}
