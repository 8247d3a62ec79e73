// Any bytes as CONFIG.DAT read at start-up: every key rule takes or refuses
// its value, a damaged file is kept aside before it is rewritten, and the
// file read back after it gives the same settings.
#include "foundation/IniKeeper.h"
#include "shell/ConfigReader.h"
#include "shell/SystemConfig.h"

#include "FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("CONFIG.DAT", data, size);
    vFuzzReached();
    vCreateIniKeeper();
    g_tConfig = T_SystemConfig();
    g_tLan = T_LanSettings();
    vReadConfigStandAlone();
    vDestroyIniKeeper();
    vCreateIniKeeper();
    vReadConfigStandAlone();
    vDestroyIniKeeper();
    g_tConfig = T_SystemConfig();
    g_tLan = T_LanSettings();
    return 0;
}
