// Any bytes as a maintenance command of the server (the text after ':'),
// and its deferred entries carried out: the result is go on or failed, and
// nothing outside the data root is touched.
#include "settings/RemoteCommands.h"

#include "FuzzEntry.h"
#include "FuzzSupport.h"

#include "foundation/Packages.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class C_FuzzCommandHost : public I_RemoteCommandHost {
public:
    void vSendToServer(const void*, uint16_t wLength) override {
        if (wLength != 11) std::abort();
    }
    void vBeepAndWait(uint32_t) override {}
    int iFontSize() override { return 16; }
    void vPlaceMessageAreas(int, int, int, int) override {}
    void vShowStatus(const std::string&) override {}
    void vBroadcastMessage(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 4096) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("A.DAT", reinterpret_cast<const uint8_t*>("a"), 1);
    static C_FuzzCommandHost s_tHost;
    static C_RemoteCommands s_tCommands(&s_tHost);
    s_tCommands.vSessionStarts();
    vInitUnpackQueue();
    const std::string sText(reinterpret_cast<const char*>(pData), uSize);
    vFuzzReached();
    const int r = s_tCommands.iRunCommand(sText.c_str(), 0, 0, 8);
    if (r != C_RemoteCommands::GO_ON && r != C_RemoteCommands::FAILED) std::abort();
    s_tCommands.iRenameFilePair(sText);
    bRunUnpackQueue();
    vFreeUnpackQueue();
    return 0;
}
