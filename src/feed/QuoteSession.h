#pragma once
#include <cstdint>
// The quote-server session as the program wires it: the session holder,
// the hooks from the settings, the session on the server event road and
// the names the connect step asks for, and the session link the
// application cycle uses.
#include "shell/CycleServices.h"

#include <string>

// Creates the session and installs it; the screen hooks (present, key) and
// the kernel's services are the caller's to add to the hooks.
void vInstallQuoteSession();
// The login id the session sends: the assigned station number, else 1.
uint16_t wStationLoginId();
void vRemoveQuoteSession();

// The cycle's view of the session and of the LAN relay (over UDP).
class C_QuoteSessionLink : public I_SessionLink {
public:
    C_QuoteSessionLink();
    bool bInitLanNode() override;
    void vCloseTSConnection() override;
    bool bIsTSConnected() override;
    bool bReconnect(const std::string& sAddress) override;
    int iGetTSState() override;
    void vSetTSState(int iState) override;
    void vSetTSFlag(int iFlag) override;
    void vSetConnectMode(const std::string& sMode) override;
    void vSendTSLogin() override;
    bool bRealTimeUser() override;
    bool bIsLanClient() override;
    bool bIsDataServer() override;
    bool bStartLanReceiver() override;
    int iInitLanTransports() override;
    void vSelectNetworkAdapter() override {}
    int iClientLogin() override;
    void vCloseLanLink() override;
    bool bInitCompressor() override { return true; }
    void vFreeCompressor() override {}
    // The packet rings outside programs share ("KIV_QUEUE", "KivSendQueue").
    bool bInitEventBuffer() override;
    void vFreeEventBuffer() override {}
    void vDestroyPacketRings() override;
    void vStartRelays(bool bUdp, bool bIpx) override;
    void vStopRelays() override;
};
