#include "app/GridConfig.h"

#include "gui/GridViewEntity.h"
#include "gui/QuoteCellFormat.h"
#include "shell/ConfigReader.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <iterator>

void vCopyQuoteCellSettings(const T_SystemConfig& c, N_GUI::N_Controls::T_QuoteCellSettings& s) {
    s.bPercentMark = c.bShowPercentMark;
    s.bTradeVolFilter = c.tTradeVolFilter.bOn;
    s.iTradeVolThreshold = c.tTradeVolFilter.iCount;
    s.iVolIncreaseColSize = c.iVolIncreaseColSize;
    s.iGuessRate = c.iGuessRate;
    s.bGuessVolRefRateFilter = c.bGuessVolRefRateFilter;
    s.fGuessThreshold = static_cast<float>(c.dGuessVolRefRate);
    s.iGuessInteger = c.iGuessVolRefCount;
    s.iOscWidth = c.iOscWidth;
    s.iInOutVolRate = c.iInOutVolRate;
    s.bInOutVolRateFilter = c.tInOutVolRateFilter.bOn;
    s.fInOutThreshold = static_cast<float>(c.tInOutVolRateFilter.dValue);
    s.bSecondaryHighFilter = c.bSecondaryHighFilter;
    std::copy(std::begin(c.adSecondaryHigh), std::end(c.adSecondaryHigh), std::begin(s.adSecondary));
    s.bBullIndexSimple = c.bBullIndexSimple;
    s.iLimitVolRateWidth = c.iLimitVolRateWidth;
    s.iUpDownRateRateWidth = c.iUpDownRateRateWidth;
    s.iRsvRateWidth = c.iRsvRateWidth;
    s.bRsvRateFilter = c.bRsvRateFilter;
    s.fRsvThreshold = static_cast<float>(c.iRsvRate);
}

// The screens read these while a reread writes them; each value is a plain
// word, and a screen sees the new one at its next refresh.
void vApplyConfigToGrid() {
    vCopyQuoteCellSettings(g_tConfig, N_GUI::N_Controls::rQuoteCellSettings());
    N_GUI::N_Controls::vSetGridSelectSeconds(g_tConfig.tSelectSwitch.iCount);
    N_GUI::N_Controls::vSetGridSelectSwitch(g_tConfig.tSelectSwitch.bOn && g_tConfig.tSelectSwitch.iCount > 0);
}

void vInstallGridConfigHook() { vSetConfigReadHook(&vApplyConfigToGrid); }
