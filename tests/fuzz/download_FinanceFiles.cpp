// Any bytes as a day's international finance files: the day file (".df1",
// a futures status file taken as it stands) and the minute file (".mf1",
// 23-byte entry headers and 28-byte records only). They end cleanly and
// write nothing outside HIS\...\future\.
#include "download/FinanceConvert.h"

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
    vPutFuzzFile("20240105.df1", pData, uSize);
    vPutFuzzFile("20240105.mf1", pData, uSize);
    bConvertFinanceDayFile("20240105.df1", 19727);
    bConvertFinanceMinFile("20240105.mf1", 19727);
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sFuzzRoot(), ec)) {
        if (!e.is_regular_file()) continue;
        const std::string sRel = std::filesystem::relative(e.path(), sFuzzRoot()).string();
        if (sRel == "20240105.df1" || sRel == "20240105.mf1") continue;
        if (sRel.find("/future/") == std::string::npos || sRel.rfind("HIS/", 0) != 0) std::abort();
    }
    return 0;
}
