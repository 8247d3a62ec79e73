#include "app/SessionEntries.h"

#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "feed/RequestPackets.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"
#include "shell/CycleServices.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <atomic>
#include <string>

namespace {

constexpr uint32_t kLoginWait = 90000;
std::atomic<uint32_t> g_dwStoredAddress{0};

void vFill(const char* pszName, T_Entry fn) {
    if (!bHasEntry(pszName)) vRegisterEntry(pszName, std::move(fn));
}

// The configured (or typed) address; a host name is resolved to its first
// IPv4 address, and one that does not resolve stays as written, so that
// the connect step reports it as invalid.
std::string sServerAddress() {
    std::string s;
    const std::string sTyped = rShell().pSettings->sTypedServerAddress();
    if (g_tLoopFlags.bTypedAddress && !sTyped.empty() && sTyped != "00") s = sTyped;
    else s = g_tLoopFlags.bBackupAddress ? g_tConfig.sIpAddrBk : g_tConfig.sIpAddr;
    in_addr a{};
    if (s.empty() || inet_pton(AF_INET, s.c_str(), &a) == 1) return s;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* pList = nullptr;
    if (getaddrinfo(s.c_str(), nullptr, &hints, &pList) != 0 || pList == nullptr) return s;
    char sz[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(pList->ai_addr)->sin_addr, sz, sizeof(sz));
    freeaddrinfo(pList);
    return sz;
}

std::string sDotted(uint32_t dwHostOrder) {
    in_addr a{};
    a.s_addr = htonl(dwHostOrder);
    char sz[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, sz, sizeof(sz));
    return sz;
}

}  // namespace

bool bWaitForLogin(I_SessionLink& rLink) {
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    while (!N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, kLoginWait)) {
        const int iState = rLink.iGetTSState();
        if (iState == 6) return true;
        if (iState == 2 || iState == 3 || iState == 5 || iState == 8) return false;
        const int k = iPollKey();
        if (k == KEY_ESC || k == KEY_CLOSING) {
            rLink.vSetTSState(5);
            return false;
        }
    }
    iBugOut(0, "[連線] login not answered in %u ms", kLoginWait);
    return false;
}

void vRegisterSessionEntries(I_SessionLink& rLink, I_CycleSystem& rSystem, bool bRealSession) {
    I_SessionLink* p = &rLink;
    I_CycleSystem* s = &rSystem;
    vFill("bLinkUp", [p](T_EntryCall&) { return int(p->bIsTSConnected()); });
    vFill("vCloseLink", [p](T_EntryCall&) {
        p->vCloseTSConnection();
        return 0;
    });
    vFill("iSessionState", [p](T_EntryCall&) { return p->iGetTSState(); });
    vFill("vSetSessionState", [p](T_EntryCall& c) {
        p->vSetTSState(c.iArg1);
        return 0;
    });
    vFill("vSetSessionFlag", [p](T_EntryCall& c) {
        p->vSetTSFlag(c.iArg1);
        return 0;
    });
    vFill("vSetConnectMode", [p](T_EntryCall& c) {
        p->vSetConnectMode(c.sText);
        return 0;
    });
    // The relogin step's "RE_LOGIN" and the other named commands of the screens.
    vFill("vSendNamedCommand", [](T_EntryCall& c) {
        N_Feed::vSendNamedCommand(c.sText);
        return 0;
    });
    vFill("bCheckServerAddress", [](T_EntryCall& c) {
        c.sText = sServerAddress();
        return int(!c.sText.empty());
    });
    vFill("vStoreAddress", [](T_EntryCall& c) {
        g_dwStoredAddress = uint32_t(c.iArg1);
        return 0;
    });
    vFill("bReconnect", [p, bRealSession](T_EntryCall&) {
        const std::string sAddress = sDotted(g_dwStoredAddress);
        if (!bRealSession) {
            iBugOut(0, "[連線] no quote-server session in this program: no link to %s", sAddress.c_str());
            return 0;
        }
        return int(p->bReconnect(sAddress));
    });
    vFill("bLoginAndWait", [p](T_EntryCall&) {
        p->vSendTSLogin();
        return int(bWaitForLogin(*p));
    });
    vFill("bWaitingForLogin", [p](T_EntryCall&) { return int(bWaitForLogin(*p)); });
    vFill("bKernelManager", [s](T_EntryCall&) { return int(s->bHasKernel()); });
    vFill("vStopKernelThreads", [s](T_EntryCall&) {
        s->vTerminateKernel();
        return 0;
    });
    vFill("vStartKernelThreads", [s](T_EntryCall&) { return int(s->bStartKernel()); });
}
