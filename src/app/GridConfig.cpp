#include "app/GridConfig.h"

#include "gui/GridViewEntity.h"
#include "quotefields/QuoteFieldSettings.h"
#include "shell/ConfigReader.h"
#include "shell/SystemConfig.h"

// The screens read these while a reread writes them; each value is a plain
// word, and a screen sees the new one at its next refresh.
void vApplyConfigToGrid() {
    N_Quote::vApplyQuoteFieldConfig(g_tConfig);
    N_GUI::N_Controls::vSetGridSelectSeconds(g_tConfig.tSelectSwitch.iCount);
    N_GUI::N_Controls::vSetGridSelectSwitch(g_tConfig.tSelectSwitch.bOn && g_tConfig.tSelectSwitch.iCount > 0);
}

void vInstallGridConfigHook() { vSetConfigReadHook(&vApplyConfigToGrid); }
