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
