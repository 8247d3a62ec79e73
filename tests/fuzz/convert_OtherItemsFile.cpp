// Any bytes as a day's other-items file: the conversion refuses it (and
// deletes a malformed one) or reads whole 42-byte records; without a name
// table no record names a stock, so nothing is written.
#include "convert/OtherItemsConvert.h"
#include "download/TeleHistory.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    constexpr int32_t kDay = 20000;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile(sTeleDayText(kDay) + ".OTH", pData, uSize);
    vFuzzReached();
    const bool bOk = bConvertOtherItems(kDay, 0, "");
    const bool bKept = std::filesystem::exists(sFuzzRoot() + "/" + sTeleDayText(kDay) + ".OTH");
    // A file it accepted stays for its caller; one it refused is gone.
    if (bOk != bKept || std::filesystem::exists(sFuzzRoot() + "/OTHER")) std::abort();
    return 0;
}
