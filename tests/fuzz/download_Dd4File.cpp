// Any bytes as a day's block-trade volume file (".DD4"), in both loaders:
// they end cleanly, agree on the result, and the single-day pass writes
// nothing outside HIS\DD4\.
#include "download/BigVolConvert.h"
#include "download/TeleHistory.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) return 0;
    vFuzzReached();
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("20240105.DD4", pData, uSize);
    T_BigVolStore t;
    const bool bMulti = bLoadDd4Days("20240105.DD4", t);
    const bool bSingle = bLoadDd4DayFile("20240105.DD4");
    if (bSingle != bMulti) std::abort();
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sFuzzRoot(), ec)) {
        if (!e.is_regular_file()) continue;
        const std::string sRel = std::filesystem::relative(e.path(), sFuzzRoot()).string();
        if (sRel != "20240105.DD4" && sRel.rfind("HIS/DD4/", 0) != 0) std::abort();
    }
    return 0;
}
