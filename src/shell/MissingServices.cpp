#include "shell/MissingServices.h"
#include "shell/ConnectStep.h"

#include "shell/ShellTrace.h"
#include "platform/Big5.h"

#include <cstdio>

namespace {
void vMissing(const char* pszWhat) { vShellTrace("[程式初始化] not built yet: %s", pszWhat); }
}  // namespace

C_MissingSettings::C_MissingSettings() { vMissing("CONFIG.DAT readers (built-in settings used)"); }

C_MissingScreens::C_MissingScreens() {
    vMissing("screen manager, fonts, input queues and boxes (one headless screen)");
    vMissing("per-screen loop and screen-code dispatcher (the screen ends at once)");
}

void C_MissingScreens::vSetScreenTitle(int iScreen, const std::string& sTitle) {
    vShellTrace("[Screen %d] %s", iScreen, sTitle.c_str());
}

void C_MissingScreens::vRunScreenLoop(int iScreen) { vShellTrace("[Screen %d] no screen loop yet; the screen ends", iScreen); }

void C_MissingScreens::vShowStatusBox(const std::string& sText) { vShellTrace("[Status] %s", sText.c_str()); }

void C_MissingScreens::vShowErrorBox(const std::string& sText) {
    vShellTrace("[Error] %s", sText.c_str());
    std::fprintf(stderr, "%s\n", N_Platform::sBig5ToUtf8(sText).c_str());
}

void C_MissingScreens::vSystemMessageBox(const std::string& sTitle, const std::string& sText) {
    vShellTrace("[%s] %s", sTitle.c_str(), sText.c_str());
    std::fprintf(stderr, "%s: %s\n", N_Platform::sBig5ToUtf8(sTitle).c_str(), N_Platform::sBig5ToUtf8(sText).c_str());
}

bool C_MissingScreens::bAskYesNo(const std::string& sTitle, const std::string& sText) {
    vShellTrace("[%s] %s -> No", sTitle.c_str(), sText.c_str());
    std::fprintf(stderr, "%s\n%s\n", N_Platform::sBig5ToUtf8(sTitle).c_str(), N_Platform::sBig5ToUtf8(sText).c_str());
    return false;
}

C_MissingSession::C_MissingSession() { vMissing("quote-server session and LAN relay (no link)"); }

C_MissingSystem::C_MissingSystem() {
    vMissing("kernel manager, update hub, status and name tables");
    vMissing("stock lists, alarms, screening robot, DDE server, outside-program service, trade reports");
}

C_MissingSystem::C_MissingSystem(std::initializer_list<const char*> vParts) {
    for (const char* p : vParts) vMissing(p);
}

bool C_MissingSystem::bCreateKernel(bool) {
    m_bKernel = true;
    return true;
}
bool C_MissingSystem::bHasKernel() { return m_bKernel; }
void C_MissingSystem::vCheckConnectAddress() { vRecheckServerAddress(); }
void C_MissingSystem::vDeleteKernel() { m_bKernel = false; }
