#pragma once
// The cycle's settings from the configuration readers and g_tConfig.
#include "shell/CycleServices.h"

class C_ConfigSettings : public I_CycleSettings {
public:
    bool bReadConfig(bool bNode) override;
    bool bNetware() override;
    bool bAuto() override;
    bool bUpdateExit() override;
    bool bUsedDeal() override;
    bool bRobotSearch() override;
    bool bUseUdp() override;
    bool bUseIpx() override;
    bool bScreenFrameSwitch() override;
    bool bOutsideServices() override;
    void vSaveFullScreenFlag(bool bFullScreen) override;
    std::string sTypedServerAddress() override;
    void vSetServerAddress(const std::string& sAddress) override;
    std::string sSupportEndpoint() override;
};

// The address the user dialled by hand (system command 113), "00" until one
// is; it is dialled while g_tLoopFlags.bTypedAddress (the manual-dial flag)
// stands, for the rest of the run.
std::string& rManualDialAddress();
