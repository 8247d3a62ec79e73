#include "shell/ConfigSettings.h"

#include "shell/ConfigReader.h"
#include "shell/ScreenDispatch.h"
#include "shell/SystemConfig.h"

bool C_ConfigSettings::bReadConfig(bool bNode) {
    if (bNode) vReadConfigNetNode();
    else vReadConfigStandAlone();
    return true;
}

bool C_ConfigSettings::bNetware() { return g_tLan.bNetware; }
bool C_ConfigSettings::bAuto() { return g_tConfig.bAuto; }
bool C_ConfigSettings::bUpdateExit() { return g_tConfig.bUpdateExit; }
bool C_ConfigSettings::bUsedDeal() { return g_tConfig.bUsedDeal; }
bool C_ConfigSettings::bRobotSearch() { return g_tConfig.bRobotSearch; }
bool C_ConfigSettings::bUseUdp() { return g_tLan.bUdp; }
bool C_ConfigSettings::bUseIpx() { return g_tLan.bIpx; }
bool C_ConfigSettings::bScreenFrameSwitch() { return g_tConfig.bScreenFrame; }
// The outside-program rings are made by their own service; until it exists
// there is nothing for the environment to destroy.
bool C_ConfigSettings::bOutsideServices() { return false; }
void C_ConfigSettings::vSaveFullScreenFlag(bool bFullScreen) { ::vSaveFullScreenFlag(bFullScreen); }
std::string& rManualDialAddress() {
    static std::string s = "00";
    return s;
}
std::string C_ConfigSettings::sTypedServerAddress() {
    return g_tLoopFlags.bTypedAddress ? rManualDialAddress() : std::string();
}
void C_ConfigSettings::vSetServerAddress(const std::string& sAddress) { g_tConfig.sIpAddr = sAddress.substr(0, 49); }
// No support endpoint is configured: remote assistance stays off.
std::string C_ConfigSettings::sSupportEndpoint() { return std::string(); }
