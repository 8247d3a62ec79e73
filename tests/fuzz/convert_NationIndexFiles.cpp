// Any bytes as a day's international index file (".FFI", "ZIP" data set),
// converted in both modes: it ends cleanly and writes nothing outside the
// float day and minute folders of 0400 and 0630.
#include "convert/TransNationalIndex.h"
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
    const std::string sName = sTeleDayText(kDay) + ".FFI";
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile(sName, pData, uSize);
    vFuzzReached();
    for (const bool bSingle : {true, false}) {
        TELE_TRANS_NATIONAL_INDEX t;
        t.m_bSingleDay = bSingle;
        T_NationIndexMaps maps;
        t.bConvertDay(kDay, maps);
        if (!bSingle) t.bWriteCollected(maps);
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sFuzzRoot(), ec)) {
        if (!e.is_regular_file()) continue;
        const std::string sRel = std::filesystem::relative(e.path(), sFuzzRoot()).string();
        if (sRel == sName) continue;
        bool bInside = false;
        for (const char* psz : {"HIS/DAY/0400/", "HIS/DAY/0630/", "HIS/MIN1/0400/", "HIS/MIN1/0630/", "HIS/MIN5/0400/",
                                "HIS/MIN5/0630/"})
            bInside = bInside || sRel.rfind(psz, 0) == 0;
        if (!bInside || std::count(sRel.begin(), sRel.end(), '/') != 3) std::abort();
    }
    return 0;
}
