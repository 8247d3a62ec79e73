// Any bytes as CONFIG.DAT read at start-up with the program's own copies
// installed: the read hands its values to the grid and the quote cells
// (selection switch, filters, widths, indicator periods), to the screen
// layer (monitors shown, part screens and their sizes, main displayer, full
// screen, focus frame, surface memory) and to the history kinds' limits;
// then the screens are made from those settings on two headless monitors,
// and the packet distribution reads its keys. No crash; every history
// limit within its range; the screens made, then gone.
#include "app/ConfigCopies.h"
#include "display/HeadlessBackend.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "feed/PacketDistributer.h"
#include "foundation/IniFile.h"
#include "foundation/IniKeeper.h"
#include "history/HisSettings.h"
#include "shell/ConfigReader.h"
#include "shell/SystemConfig.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    static const bool s_bReady = [] {
        sFuzzRoot();
        vInstallConfigCopies();
        return true;
    }();
    (void)s_bReady;
    vClearFuzzRoot();
    vPutFuzzFile("CONFIG.DAT", pData, uSize);
    vFuzzReached();
    vCreateIniKeeper();
    g_tConfig = T_SystemConfig();
    g_tLan = T_LanSettings();
    rScreenSettings() = T_ScreenSettings{};
    vReadConfigStandAlone();
    const int iDay = KIV::iHisDayMax(), iMin = KIV::iHisMinMax(), iTfe = KIV::iHisTfeMin1Count();
    if (iDay < 1 || iDay > 32767 || iMin < 1 || iMin > 546 || iTfe < 1 || iTfe > 32767) std::abort();
    T_BackendOptions o;
    o.sMonitors = "640x480,800x600";
    vSetScreenBackend(std::make_unique<C_HeadlessBackend>(o));
    if (bCreateScreens() && !pFindScreenByIndex(0)) std::abort();
    vDestroyScreens();
    vSetScreenBackend(nullptr);
    (void)T_DistributeSettings::oRead(C_IniFile("CONFIG.DAT"));
    vDestroyIniKeeper();
    vCreateIniKeeper();
    g_tConfig = T_SystemConfig();
    g_tLan = T_LanSettings();
    return 0;
}
