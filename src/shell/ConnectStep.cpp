#include "shell/ConnectStep.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/StockInfoKeys.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"
#include "shell/ConfigReader.h"
#include "shell/ExitCheck.h"
#include "shell/ScreenDispatch.h"
#include "shell/ShellServices.h"
#include "shell/SystemConfig.h"

#include <arpa/inet.h>
#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>

namespace {

const char* const kBulletinFile = "NEWS00.DOC";
const char* const kBulletinMarker = "SYSTEM\\NEWS00.DAT";
const char* const kNoLink = "無法正常與LTS連線";

void vBox(const char* psz, int iMilliseconds) { iCallService("vShowErrorMessage", 0, iMilliseconds, psz); }

// The server address from the session, traced as the connect step does.
bool bTakeAddress(std::string& sAddress, uint32_t& dwAddress) {
    T_EntryCall c;
    c.pszName = "bCheckServerAddress";
    iCallService(c, 0);
    sAddress = c.sText;
    iBugOut(0, "連線IP[%s][%s][%d]", sAddress.c_str(), __FILE__, __LINE__);
    const bool bOk = bParseServerAddress(sAddress, dwAddress);
    iBugOut(0, "底層轉換的IP[%s]=>[%u]", sAddress.c_str(), bOk ? dwAddress : 0xFFFFFFFFu);
    return bOk;
}

bool bReconnectTo(uint32_t dwAddress) {
    T_EntryCall c;
    c.pszName = "vStoreAddress";
    c.iArg1 = int(dwAddress);
    iCallService(c, 0);
    return iCallService("bReconnect", 0) != 0;
}

// One login and its wait: 1 logged in, 0 failed (the reconnect flag
// cleared), -1 failed with the session's retry flag cleared: try again.
int iLoginOnce() {
    iCallService("vSetConnectMode", 0, 0, "RealTime");
    T_EntryCall c;
    c.pszName = "bLoginAndWait";
    c.iArg1 = 1;  // the retry flag
    if (iCallService(c, 0)) return 1;
    if (!c.iArg1) return -1;
    g_tCycle.byReconnect = false;
    return 0;
}

// Logs in and waits; true when the login succeeded.
bool bLogin() {
    for (;;) {
        const int iResult = iLoginOnce();
        if (iResult >= 0) return iResult > 0;
        // The session cleared its retry flag: one more attempt from the link up.
        if (iCallService("bLinkUp", 0)) iCallService("vCloseLink", 0);
        uint32_t dw = 0;
        std::string s;
        if (!bTakeAddress(s, dw) || !bReconnectTo(dw)) return false;
    }
}

void vClearNameChange(const char* pszTrace) {
    iBugOut(0, "%s", pszTrace);
    g_tLoopFlags.bNameChange = false;
    rBackgroundKernels().vRefreshAlarmSettings("股名表異動重整中...");
}

std::string sNative(const char* pszWin) { return N_Platform::sNativePath(pszWin); }

void vShowBulletin() {
    if (bIsNetClient() || !iCallService("bLinkUp", 0)) return;
    std::string sDate;
    if (bIsBulletinSeen(sDate) || sDate.empty()) return;
    std::string sTitle;
    const int iSeconds = iReadBulletinTitle(sTitle);
    if (iGetCurrentScreenIndex() != 0) return;
    T_EntryCall c;
    c.pszName = "bShowTextFile";
    c.sText = sTitle;
    c.iArg1 = iSeconds;
    if (iCallService(c, 0)) bWriteFileAtomic(sNative(kBulletinMarker), sDate);
}

}  // namespace

bool bParseServerAddress(const std::string& sAddress, uint32_t& dwAddress) {
    in_addr a{};
    if (sAddress.empty() || inet_pton(AF_INET, sAddress.c_str(), &a) != 1) return false;
    // The broadcast address is the parser's error value: no server answers there.
    if (a.s_addr == INADDR_NONE) return false;
    dwAddress = ntohl(a.s_addr);
    return true;
}

std::string sToTwoDigitText(int i) { return (i <= 9 ? "0" : "") + std::to_string(i); }

bool bIsBulletinSeen(std::string& sDate) {
    sDate.clear();
    struct stat st {};
    if (stat(sNative(kBulletinFile).c_str(), &st) != 0) return false;
    const time_t t = st.st_mtime;
    struct tm tmUtc {};
    gmtime_r(&t, &tmUtc);
    const std::string sText =
        std::to_string(tmUtc.tm_year + 1900) + sToTwoDigitText(tmUtc.tm_mon + 1) + sToTwoDigitText(tmUtc.tm_mday);
    FILE* f = N_Platform::pOpenFile(kBulletinMarker, "rb");
    if (f) {
        char ac[20] = {};
        const bool bRead = std::fgets(ac, sizeof(ac), f) != nullptr;
        std::fclose(f);
        if (bRead && !(sText > std::string(ac))) return true;
    }
    sDate = sText;
    return false;
}

int iReadBulletinTitle(std::string& sTitle) {
    sTitle.clear();
    FILE* f = N_Platform::pOpenFile(kBulletinFile, "rb");
    if (!f) return 30;
    char ac[20] = {};
    if (!std::fgets(ac, sizeof(ac), f)) ac[0] = 0;
    std::fclose(f);
    std::string s(ac);
    // Only a line break is dropped; a 19-byte read without one keeps its
    // last character, and a double-byte character cut by the read goes whole.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    size_t uEnd = 0;
    while (uEnd < s.size()) {
        const size_t n = N_Platform::uBig5CharLen(s, uEnd);
        if (n == 1 && N_Platform::bIsBig5Lead(static_cast<unsigned char>(s[uEnd]))) break;  // half a character
        uEnd += n;
    }
    s.resize(uEnd);
    const size_t uOpen = N_Platform::uBig5Find(s, '(');
    const size_t uClose = uOpen == std::string::npos ? std::string::npos : N_Platform::uBig5Find(s, ')', uOpen);
    if (uOpen == std::string::npos || uClose == std::string::npos) {
        sTitle = s;
        return 30;
    }
    int iSeconds = 0;
    for (size_t i = uOpen + 1; i < uClose; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) {
            sTitle = s;
            return 0;
        }
        // A number past the int range is held at the largest time.
        const int iDigit = s[i] - '0';
        iSeconds = iSeconds > (INT_MAX - iDigit) / 10 ? INT_MAX : iSeconds * 10 + iDigit;
    }
    sTitle = s.substr(0, uOpen);
    return iSeconds == 0 ? 30 : iSeconds;
}

void vConnectToServer(T_Shuttle& nav) {
    for (;;) {
        if (iCallService("bLinkUp", 0)) iCallService("vCloseLink", 0);
        std::string sAddress;
        uint32_t dwAddress = 0;
        if (!bTakeAddress(sAddress, dwAddress)) {
            iBugOut(0, "連線IP不合法[%s]", sAddress.c_str());
            g_tCycle.byReconnect = false;
            vBox(g_tLoopFlags.bTypedAddress ? "輸入IP地址不合法,請重新輸入!" : "IP地址不合法,請至系統設定內修改!", 5000);
            nav.iNextCode = SCREEN_MAIN_MENU;
            iCallService("vSetSessionState", 0, 5);
            vClearNameChange("1◢ g_tApStatus.cXNameChange改為0");
            return;
        }
        iBugOut(0, "連線IP合法[%s]嘗試連線", sAddress.c_str());
        if (!bReconnectTo(dwAddress)) {
            g_tCycle.byReconnect = false;
            vBox(kNoLink, 5000);
            nav.iNextCode = SCREEN_MAIN_MENU;
            // As for a bad address: the user broke off, so that an automatic
            // login does not retry the dead link on every menu pass.
            iCallService("vSetSessionState", 0, 5);
            return;
        }
        iBugOut(0, "[%s][%d]", __FILE__, __LINE__);
        iCallService("vShowStatusBox", 0, 0, "連線中...");
        // A session that clears its retry flag asks for the whole step
        // again: its address checked and its link opened as the first time.
        if (iLoginOnce() < 0) continue;
        break;
    }
    iCallService("vShowDisconnectReason", 0, 0);
    if (g_tLoopFlags.bNewDownloadRequested && !g_bTeleConverting) {
        nav.iNextCode = SCREEN_LEAVE_ALL;
        iCallService("vReloadStockLists", 0);
    } else {
        if (iGetCurrentScreenIndex() == 0 && g_tLoopFlags.bNameChange)
            vClearNameChange("2◢ g_tApStatus.cXNameChange改為0");
        const int iState = iCallService("iSessionState", 255);
        if (iState == 1 || iState == 2 || iState == 3 || iState == 5 || iState == 8) {
            nav.iNextCode = SCREEN_MAIN_MENU;
        } else {
            g_tCycle.byReconnect = true;
            nav.iNextCode = SCREEN_QUOTE_MAIN;
            iBugOut(0, "回補大盤資訊");
            vRequestMarketBackfill();
        }
    }
    g_tCycle.byNameTablesMissing =
        iGetOldKindCount(0) < 1 || iGetOldKindCount(1) < 1;
    vShowBulletin();
}

bool vRecheckServerAddress() {
    for (;;) {
        vRereadConfig();
        std::string sAddress;
        uint32_t dwAddress = 0;
        if (bTakeAddress(sAddress, dwAddress)) {
            if (!bReconnectTo(dwAddress)) {
                vBox(kNoLink, 5000);
                return false;
            }
            const bool bOk = bLogin();
            iCallService("vShowDisconnectReason", 0, 0);
            if (g_tLoopFlags.bNewDownloadRequested) g_tCycle.wRestartRequested = 1;
            // Another cycle only after a login: an unreachable server would
            // otherwise restart the cycle for ever.
            if (bOk) {
                g_tCycle.byRunAnotherCycle = true;
                return true;
            }
            vBox(kNoLink, 5000);
        } else {
            vBox("連線IP不合法,請修改連線位置!", 5000);
        }
        if (!iCallService("bSystemSettingsSaved", 0)) {
            vBox("股名表有誤，強制離開雲梭星！", 2000);
            return false;
        }
    }
}
