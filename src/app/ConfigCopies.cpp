#include "app/ConfigCopies.h"

#include "display/ScreenSettings.h"
#include "foundation/IniFile.h"
#include "gui/GridViewEntity.h"
#include "history/HisSettings.h"
#include "quotefields/QuoteFieldSettings.h"
#include "shell/ConfigReader.h"
#include "shell/SystemConfig.h"

#include <cstdlib>
#include <cstring>

// The screens read these while a reread writes them; each value is a plain
// word, and a screen sees the new one at its next refresh.
void vApplyConfigToGrid() {
    N_Quote::vApplyQuoteFieldConfig(g_tConfig);
    N_GUI::N_Controls::vSetGridSelectSeconds(g_tConfig.tSelectSwitch.iCount);
    N_GUI::N_Controls::vSetGridSelectSwitch(g_tConfig.tSelectSwitch.bOn && g_tConfig.tSelectSwitch.iCount > 0);
}

namespace {

bool bYes(const char* p) { return p && (p[0] == 'Y' || p[0] == 'y'); }
int iPositive(const char* p) {
    const int i = p ? std::atoi(p) : 0;
    return i > 0 ? i : 0;
}

// The history kinds ask by key; the reader already clamped the values.
class C_ConfigHisSettings : public KIV::I_HisSettings {
public:
    bool bGetInt(const char* pszKey, int& iValue) override {
        if (std::strcmp(pszKey, "HIS_DAYMAX") == 0) iValue = g_tConfig.iHisDayMax;
        else if (std::strcmp(pszKey, "HIS_MINMAX") == 0) iValue = g_tConfig.iHisMinMax;
        else if (std::strcmp(pszKey, "HIS_TFEMIN1COUNT") == 0) iValue = g_tConfig.iHisTfeMin1Count;
        // The ring files' capacities.
        else if (std::strcmp(pszKey, "OI_HIS") == 0) iValue = g_tConfig.iOiHis;
        else if (std::strcmp(pszKey, "TWF_HIS") == 0) iValue = g_tConfig.iTwfHis;
        else if (std::strcmp(pszKey, "GHR_HIS") == 0) iValue = g_tConfig.iGhrHis;
        else if (std::strcmp(pszKey, "OTH_HIS") == 0) iValue = g_tConfig.iOthHis;
        else if (std::strcmp(pszKey, "JP_HIS") == 0) iValue = g_tConfig.nJpHis;
        else return false;
        return true;
    }
};

void vApplyConfigCopies() {
    vApplyConfigToGrid();
    vApplyConfigToScreens();
}

}  // namespace

// Screens are created once per cycle, after the cycle's read: a reread
// while they run takes effect at the next cycle, as the manager copies the
// lists only when it is built.
void vApplyConfigToScreens() {
    T_ScreenSettings& s = rScreenSettings();
    const T_MonitorLists& m = g_tConfig.tMonitors;
    if (!m.vbShown.empty()) {
        s.vbShown = m.vbShown;
        s.vbSplitAllowed = m.vbSplitAllowed;
        s.vbStandardPartSize = m.vbStandardPartSize;
        s.vsSplitLayout = m.vsSplitLayout;
    }
    s.vnMinScreenSize.assign(g_tConfig.vnMinScreenSize.begin(), g_tConfig.vnMinScreenSize.end());
    s.nMainDisplayer = static_cast<uint16_t>(g_tConfig.iMainDisplayer > 0 ? g_tConfig.iMainDisplayer : 1);
    s.bFullScreen = g_tConfig.bFullScreen;
    s.bFocusFrame = g_tConfig.bScreenFrame;
    // The memory keys are the screen layer's own: the readers leave them.
    C_IniFile ini("CONFIG.DAT");
    s.bSysMemNonExc = bYes(ini.pGetValue("DRAW_SYSTEMMEM_NONEXC", "SYSTEM"));
    s.bSysMemExc = bYes(ini.pGetValue("DRAW_SYSTEMMEM_EXC", "SYSTEM"));
    s.iPrimaryMode = iPositive(ini.pGetValue("DRAW_PRI_MODE", "SYSTEM"));
    s.iOffScreenMode = iPositive(ini.pGetValue("DRAW_OFF_MODE", "SYSTEM"));
    s.bFromConfiguration = true;
}

void vInstallConfigCopies() {
    static C_ConfigHisSettings s_his;
    KIV::vSetHisSettings(&s_his);
    vSetConfigReadHook(&vApplyConfigCopies);
}
