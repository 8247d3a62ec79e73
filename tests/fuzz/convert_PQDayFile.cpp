// Any bytes as a day's unpacked price-volume file (".P_4", then as ".P_5"),
// read by both conversions: each ends cleanly; without a name table no
// commodity names a history file, so nothing is written.
#include "convert/PQConvert.h"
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
    vPutFuzzFile(sTeleDayText(kDay) + ".P_4", pData, uSize);
    vPutFuzzFile(sTeleDayText(kDay) + ".P_5", pData, uSize);
    vFuzzReached();
    for (int iKind : {0, 1}) {
        iConvertPQFilesOneDay(iKind, kDay, "");
        T_PQ_DAY_MAP map;
        bReadPQFileMultiDay(iKind, kDay, map);
        if (!map.empty()) std::abort();
        iWritePQDayMap(map);
    }
    if (std::filesystem::exists(sFuzzRoot() + "/HIS")) std::abort();
    return 0;
}
