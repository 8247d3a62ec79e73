// Any bytes as SYSTEM\AUTOTELE.TIM: the schedule is built from them, tested
// once, and the times it writes back read again as the same times.
#include "download/AutoTeleSchedule.h"
#include "shell/DownloadTimes.h"
#include "shell/SystemConfig.h"

#include "FuzzEntry.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 4096) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("SYSTEM/AUTOTELE.TIM", pData, uSize);
    vFuzzReached();
    g_tConfig.bAutoTele = true;
    for (int32_t& t : g_aiDownloadTimes) t = kNeverDue;
    C_AutoTeleSchedule s([] { return 1u; }, [] { return uint8_t(0); });
    if (!s.bInitDownloadSchedule() || !s.bScheduleLoaded()) std::abort();
    s.bIsDownloadDue();
    int32_t aWritten[kDownloadTimeCount];
    for (int n = 0; n < kDownloadTimeCount; ++n) aWritten[n] = g_aiDownloadTimes[n];
    C_AutoTeleSchedule back([] { return 1u; }, [] { return uint8_t(0); });
    if (!back.bInitDownloadSchedule()) std::abort();
    for (int n = 0; n < kDownloadTimeCount; ++n) {
        const int32_t t = aWritten[n];
        // Whole minutes of 00:00 to 99:59 are written as they are.
        if (t >= 0 && t < 360000 && t % 60 == 0 && back.rEntry(n).lTime != t) std::abort();
    }
    return 0;
}
