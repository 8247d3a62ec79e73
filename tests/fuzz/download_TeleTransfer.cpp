// Any bytes as a command block of the server's transfer: the result is one
// of go on, leave and failed, and nothing outside the data root is touched.
#include "download/TeleTransfer.h"

#include "FuzzEntry.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 4096) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    static C_TeleTransfer s_tTransfer([](const uint8_t*, int n) {
        if (n != 20) std::abort();
    });
    vFuzzReached();
    const int r = s_tTransfer.iProcessCommand(uSize ? pData : nullptr, static_cast<uint32_t>(uSize), 19727, 19727, 132);
    if (r != C_TeleTransfer::GO_ON && r != C_TeleTransfer::LEAVE && r != C_TeleTransfer::FAILED) std::abort();
    return 0;
}
