// Any bytes as "RemotMsg.DAT": the network check reads its first line as
// the support server's address; an address it keeps is host:port.
#include "settings/RemoteAssistance.h"

#include "FuzzEntry.h"
#include "FuzzSupport.h"

#include "shell/ProgramLauncher.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Every address connects: what the check keeps is then the line's.
class C_FuzzAssistHost : public I_RemoteAssistHost {
public:
    void vMessage(int, const std::string&, float) override {}
    void vBeepAndWait(uint32_t) override {}
    bool bConnectText(const std::string&) override { return true; }
    bool bConnectDotted(int iPort, const std::string&) override {
        if (iPort < 1 || iPort > 65535) std::abort();
        return true;
    }
    int iSupportPhone(std::string&) override { return -1; }
    std::string sConfiguredEndpoint() override { return ""; }
    int iScreenWidth() override { return 800; }
    int iScreenHeight() override { return 600; }
    void vOpenBox(int, int, int, int, const std::string&, const std::vector<std::string>&) override {}
    void vCloseBox() override {}
    int iWaitKey() override { return 27; }
    bool bViewFileYesNo(const std::string&, const std::string&, int, int, int, int) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 4096) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    static C_FuzzAssistHost s_tHost;
    vSetRemoteAssistHost(&s_tHost);
    vPutFuzzFile("RemotMsg.DAT", pData, uSize);
    bSetRemoteAssistEndpoint("");
    vFuzzReached();
    if (bCheckRemoteNetwork() && !bValidEndpoint(sRemoteAssistEndpoint())) std::abort();
    return 0;
}
