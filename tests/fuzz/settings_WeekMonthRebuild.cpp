// Any bytes as a stock's day file and block-trade day file, rebuilt into
// week and month files as the utilities' J does (emptied first, then kept
// as an emerging stock's): each ends cleanly, whatever the header counts.
#include "history/HisKinds.h"
#include "platform/WinPath.h"
#include "settings/WeekMonthRebuild.h"

#include "FuzzFolders.h"
#include "FuzzKindIndex.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {
template <class DayFile>
std::string sRebuildFuzzPath() {
    DayFile f(false);
    if (!f.bOpen("2330")) return std::string();
    std::string s = f.sPath();
    f.vClose();
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vFuzzLoadKindIndexOnce();
    vClearFuzzFiles();
    for (const std::string& sPath : {sRebuildFuzzPath<KIV::DayHisFile>(), sRebuildFuzzPath<KIV::BigVolDayHisFile>()}) {
        if (sPath.empty()) continue;
        FILE* p = N_Platform::pOpenFile(sPath, "wb");
        if (!p) continue;
        if (uSize) std::fwrite(pData, 1, uSize, p);
        std::fclose(p);
        N_Settings::bDayFileCountFits(sPath);
    }
    vFuzzReached();
    const N_Settings::T_RebuildStock t{"2330", "fuzz", 0};
    N_Settings::vRebuildStockWeekMonth(t, false);
    N_Settings::vRebuildStockWeekMonth(t, true);
    return 0;
}
