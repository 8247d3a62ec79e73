// Any bytes as a day's emerging-stock file (".d_2"): the reader ends
// cleanly, keeps only class-112 rows, gives a record of each row without
// reading past it, and the single-day and multi-day loads agree; the day's
// files are written only under HIS\.
#include "download/OcsDayConvert.h"
#include "download/OcsDayFile.h"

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
    C_OcsDayFile f;
    const bool bRead = f.bLoadBytes(pData, uSize, "fuzz.d_2");
    if (!bRead && !f.vRows().empty()) std::abort();
    for (const C_OcsDayFile::T_Row& r : f.vRows()) {
        if (C_OcsDayFile::wKind(r) != 112) std::abort();
        KIV::DayRecord46 d;
        if (bMakeOcsDayRecord(r, 19727, d) && d.m_Key != 19727) std::abort();
    }
    vPutFuzzFile("20240105.d_2", pData, uSize);
    N_TeleHistory::T_OcsDayStore t;
    const bool bMulti = N_TeleHistory::bLoadOcsDays(19727, t);
    const bool bSingle = N_TeleHistory::bConvertOcsDay(19727);
    if (bSingle != bMulti || bSingle != bRead) std::abort();
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sFuzzRoot(), ec)) {
        if (!e.is_regular_file()) continue;
        const std::string sRel = std::filesystem::relative(e.path(), sFuzzRoot()).string();
        if (sRel != "20240105.d_2" && sRel.rfind("HIS/", 0) != 0) std::abort();
    }
    return 0;
}
