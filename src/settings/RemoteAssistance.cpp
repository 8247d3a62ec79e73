#include "settings/RemoteAssistance.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextFileViewer.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/TCP_Client.h"
#include "frame/ScreenHelpers.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"
#include "shell/CycleServices.h"
#include "shell/MappingTable.h"
#include "shell/ProgramLauncher.h"
#include "shell/ShellState.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kRemoteTitle = "遠端設定服務";
constexpr size_t kRemoteLineMax = 259;
constexpr size_t kRemotePhoneMax = 19;

class C_ProgramRemoteAssistHost : public I_RemoteAssistHost {
public:
    void vMessage(int iKind, const std::string& sText, float fSeconds) override {
        vShowErrorMessage(iKind, sText, fSeconds);
    }
    void vBeepAndWait(uint32_t dwMs) override { N_Frame::vBeepAndWait(dwMs); }
    bool bConnectText(const std::string& sHostPort) override {
        W_TCP_Client tClient;
        const bool b = tClient.bConnectTo(sHostPort);
        tClient.vClose();
        return b;
    }
    bool bConnectDotted(int iPort, const std::string& sDotted) override {
        W_TCP_Client tClient;
        const bool b = tClient.bConnectTo(iPort, sDotted.c_str());
        tClient.vClose();
        return b;
    }
    int iSupportPhone(std::string& sPhone) override {
        C_MappingTable tTable;
        if (!tTable.bLoad()) return -1;
        return tTable.bGetMainScreenParameter("客服電話", sPhone) ? 1 : 0;
    }
    std::string sConfiguredEndpoint() override { return rShell().pSettings ? rShell().pSettings->sSupportEndpoint() : ""; }
    int iScreenWidth() override { return iGetScreenWidth(); }
    int iScreenHeight() override { return iGetScreenHeight(); }
    void vOpenBox(int iLeft, int iTop, int iRight, int iBottom, const std::string& sTitle,
                  const std::vector<std::string>& vLines) override {
        m_aiBox[0] = iLeft;
        m_aiBox[1] = iTop;
        m_aiBox[2] = iRight;
        m_aiBox[3] = iBottom;
        m_pScreen = pCurrentScreen();
        m_vSaved.assign(static_cast<size_t>(std::max<int32_t>(lImageSize(iLeft, iTop, iRight, iBottom), 0)), 0);
        if (!m_vSaved.empty()) vGetImage(iLeft, iTop, iRight, iBottom, m_vSaved.data());
        vSetFillStyle(1, 0);
        vDrawBar(iLeft, iTop, iRight, iBottom);
        vDrawRectangleColor(iLeft, iTop, iRight, iBottom, 15);
        const int f = iGetFontSize();
        vTextOut(iLeft + (iRight - iLeft - static_cast<int>(sTitle.size()) * f / 2) / 2, iTop + f / 2, sTitle, 15);
        int y = iTop + 2 * f + f / 2;
        for (const std::string& s : vLines) {
            vTextOut(iLeft + f, y, s, 14);
            y += f + f / 2;
        }
        vFlushScreen();
    }
    void vCloseBox() override {
        // A screen rebuilt meanwhile has nothing of the old one to restore.
        if (!m_vSaved.empty() && m_pScreen == pCurrentScreen()) vPutImage(m_aiBox[0], m_aiBox[1], m_vSaved.data());
        m_vSaved.clear();
        vFlushScreen();
    }
    int iWaitKey() override { return ::iWaitKey(); }
    bool bViewFileYesNo(const std::string& sFile, const std::string& sTitle, int iLeft, int iTop, int iRight,
                        int iBottom) override {
        C_TextFileViewer tViewer;
        if (!tViewer.bSetup(sFile, sTitle.c_str(), iLeft, iTop, iRight, iBottom, 0, true)) return false;
        return tViewer.iRun(0) == 1;
    }

private:
    int m_aiBox[4] = {};
    void* m_pScreen = nullptr;
    std::vector<uint8_t> m_vSaved;
};

C_ProgramRemoteAssistHost g_tProgramRemoteAssistHost;
std::atomic<I_RemoteAssistHost*> g_pRemoteAssistHost{nullptr};

I_RemoteAssistHost& rRemoteAssistHost() {
    I_RemoteAssistHost* p = g_pRemoteAssistHost.load();
    return p ? *p : g_tProgramRemoteAssistHost;
}

// The configured default: a host alone takes the support port.
std::string sDefaultRemoteEndpoint(const std::string& s) {
    if (s.empty() || s.find(':') != std::string::npos) return s;
    return s + ":" + std::to_string(kRemoteDefaultPort);
}

// The check of the file's first line: as a text host:port, else as a
// dotted address and the port. On success sAddress is the reached host:port.
bool bConnectRemoteLine(I_RemoteAssistHost& rHost, const std::string& sLine, std::string& sAddress) {
    const size_t uColon = sLine.find(':');
    const std::string sHost = sLine.substr(0, uColon);
    const int iPort = uColon == std::string::npos ? 0 : std::atoi(sLine.c_str() + uColon + 1);
    // A text with ',' is no address text; the dotted form is tried.
    if (sLine.find(',') == std::string::npos && bValidEndpoint(sLine) && rHost.bConnectText(sLine)) {
        sAddress = sLine;
        return true;
    }
    in_addr a{};
    if (iPort < 1 || iPort > 65535 || inet_pton(AF_INET, sHost.c_str(), &a) != 1) return false;
    if (!rHost.bConnectDotted(iPort, sHost)) return false;
    // The address kept is the one reached, in its checked form.
    sAddress = sHost + ":" + std::to_string(iPort);
    return true;
}

}  // namespace

void vSetRemoteAssistHost(I_RemoteAssistHost* p) { g_pRemoteAssistHost.store(p); }

std::string sRemoteAssistAddress() {
    const std::string s = sRemoteAssistEndpoint();
    return s.empty() ? sDefaultRemoteEndpoint(rRemoteAssistHost().sConfiguredEndpoint()) : s;
}

std::string sSupportPhone() {
    std::string s;
    // Neither the table nor a built-in default gives a number: empty.
    if (rRemoteAssistHost().iSupportPhone(s) != 1) return std::string();
    if (s.size() > kRemotePhoneMax) s.resize(N_Platform::uBig5CutPos(s, kRemotePhoneMax));
    return s;
}

bool bCheckRemoteNetwork() {
    I_RemoteAssistHost& rHost = rRemoteAssistHost();
    rHost.vMessage(0, " 遠端設定網路解析中...", 1);
    bool bReached = false;
    if (N_Platform::bPathExists(kRemoteMessageFile)) {
        FILE* f = N_Platform::pOpenFile(kRemoteMessageFile, "rb");
        if (!f) {
            rHost.vMessage(4, kRemoteMessageFile, 3);
            rHost.vBeepAndWait(250);
            return false;
        }
        char sz[kRemoteLineMax + 1] = {};
        const bool bRead = std::fgets(sz, sizeof sz, f) != nullptr;
        std::fclose(f);
        if (!bRead) {
            rHost.vMessage(0, "RemoteMsgInfoFile Read file Fail", 3);
            return false;
        }
        std::string sLine(sz);
        while (!sLine.empty() && (sLine.back() == '\n' || sLine.back() == '\r')) sLine.pop_back();
        std::string sAddress;
        // An unreachable line fails the check: the default is not tried.
        bReached = bConnectRemoteLine(rHost, sLine, sAddress);
        if (bReached && !bSetRemoteAssistEndpoint(sAddress)) bReached = false;
    } else {
        const std::string sAddress = sRemoteAssistAddress();
        bReached = bValidEndpoint(sAddress) && rHost.bConnectText(sAddress);
    }
    if (!bReached) {
        iBugOut(0, "[RemoteAssist] the support server cannot be reached");
        rHost.vMessage(0, "遠端設定網路解析失敗,請檢查網路設定", 3);
        return false;
    }
    rHost.vMessage(0, " 遠端設定網路解析成功 ", 3);
    return true;
}

bool bAskRemoteAssistance(int iRight, int iBottom) {
    I_RemoteAssistHost& rHost = rRemoteAssistHost();
    const std::string sPhone = sSupportPhone();
    rHost.vOpenBox(50, 50, iRight, iBottom, kRemoteTitle,
                   {"啟動'遠端設定服務'請先與客服人員聯絡", "客服專線：" + sPhone, "服務時間: 週 一 ～ 週 五",
                    "          上午 09:00 ～ 晚上 20:30", "要繼續執行(Y/N)?"});
    bool bYes = false;
    for (;;) {
        const int k = rHost.iWaitKey();
        if (k == 'Y' || k == 'y') {
            bYes = true;
            break;
        }
        if (k == 'N' || k == 'n' || k == KEY_ESC || k == KEY_CLOSING) break;
    }
    rHost.vCloseBox();
    return bYes;
}

bool bStartRemoteAssistance() {
    I_RemoteAssistHost& rHost = rRemoteAssistHost();
    const int iRight = rHost.iScreenWidth() - 51;
    const int iBottom = rHost.iScreenHeight() - 51;
    const bool bYes = N_Platform::bPathExists(kRemoteMessageFile)
                          ? rHost.bViewFileYesNo(kRemoteMessageFile, kRemoteTitle, 50, 50, iRight, iBottom)
                          : bAskRemoteAssistance(iRight, iBottom);
    g_tStartup.byRemoteAssist = 0;
    if (!bYes) return false;
    if (!N_Platform::bPathExists(kRemoteProgram)) {
        rHost.vMessage(5, kRemoteProgram, 3);
        return false;
    }
    if (!bCheckRemoteNetwork()) return false;
    rHost.vMessage(0, "執行遠端設定服務...", 3);
    g_tStartup.byRemoteAssist = 1;
    return true;
}
