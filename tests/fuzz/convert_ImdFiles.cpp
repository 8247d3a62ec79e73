// Any bytes as a day's raw-materials file (".IMD", a zlib block stream of a
// data set), converted in both modes: it ends cleanly and writes nothing
// outside the float day folders of 01D0 (one folder deep) and 01E0.
#include "convert/TransIMD.h"
#include "download/TeleHistory.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    constexpr int32_t kDay = 20000;
    const std::string sName = sTeleDayText(kDay) + ".IMD";
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile(sName, pData, uSize);
    vFuzzReached();
    for (const bool bSingle : {true, false}) {
        C_TransIMD t(bSingle);
        T_ImdDayMap map;
        t.bReadImdFile(kDay, map);
        t.bWriteImdMap(map);
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sFuzzRoot(), ec)) {
        if (!e.is_regular_file()) continue;
        const std::string sRel = std::filesystem::relative(e.path(), sFuzzRoot()).string();
        if (sRel == sName) continue;
        const long nSlashes = std::count(sRel.begin(), sRel.end(), '/');
        const bool bStocks = sRel.rfind("HIS/DAY/01D0/", 0) == 0 && nSlashes == 4;
        const bool bMaterials = sRel.rfind("HIS/DAY/01E0/", 0) == 0 && nSlashes == 3;
        if (!bStocks && !bMaterials) std::abort();
    }
    return 0;
}
