// Any bytes as a day's option files: the day file (".DO3", a status file
// with nested series) and the minute files (".MO3" keyed after 18000
// seconds, ".MO1" by the seconds) in both modes. They end cleanly and
// write nothing outside HIS\...\Option\.
#include "download/OptionConvert.h"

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
    vPutFuzzFile("20240105.DO3", pData, uSize);
    vPutFuzzFile("20240105.MO3", pData, uSize);
    for (int iMode = 0; iMode < 2; ++iMode) {
        bConvertOptionDayFile("20240105.DO3", 19727, iMode);
        bConvertOptionMinFile("20240105.MO3", 19727, iMode);
        bConvertOptionMin1File("20240105.MO3", 19727, iMode);
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sFuzzRoot(), ec)) {
        if (!e.is_regular_file()) continue;
        const std::string sRel = std::filesystem::relative(e.path(), sFuzzRoot()).string();
        if (sRel == "20240105.DO3" || sRel == "20240105.MO3") continue;
        if (sRel.find("/Option/") == std::string::npos || sRel.rfind("HIS/", 0) != 0) std::abort();
    }
    return 0;
}
