#include "shell/SystemConfig.h"

#include <arpa/inet.h>

#include <atomic>

T_SystemConfig g_tConfig;
T_LanSettings g_tLan;

bool bTekGuessBarOn() { return std::atomic_ref<bool>(g_tConfig.bTekGuessBar).load(std::memory_order_relaxed); }
void vSetTekGuessBar(bool bOn) { std::atomic_ref<bool>(g_tConfig.bTekGuessBar).store(bOn, std::memory_order_relaxed); }

void T_MonitorLists::vClear() {
    vbShown.clear();
    vbSplitAllowed.clear();
    vbStandardPartSize.clear();
    vsSplitLayout.clear();
}

void T_MonitorLists::vAppend(bool bShown, bool bSplit, bool bStandard, const std::string& sLayout) {
    vbShown.push_back(bShown);
    vbSplitAllowed.push_back(bSplit);
    vbStandardPartSize.push_back(bStandard);
    vsSplitLayout.push_back(sLayout);
}

T_SystemConfig::T_SystemConfig()
    : wISocket(htons(14952)), wOSocket(htons(14442)), wIUdpSocket(htons(19304)), wOUdpSocket(htons(18794)) {}

int T_SystemConfig::iPort(uint16_t wNetOrder) { return ntohs(wNetOrder); }

bool bIsNetClient() { return g_tLan.bNetware && !g_tLan.bDataServer; }
bool bIsNetServer() { return g_tLan.bNetware && g_tLan.bDataServer; }
