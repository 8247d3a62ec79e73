#include "app/AlarmSetupWiring.h"

#include "alarm/AlarmSetupEntry.h"
#include "alarm/ConditionInfoDialog.h"
#include "shell/ScreenEntries.h"

void vInstallAlarmSetup() {
    // G opens the editor used last (start 0), the boards the manager (1).
    N_TarnAlarm::vInstallConditionInfoDialog();
    vRegisterEntry("vAlarmSetupMain", [](T_EntryCall& c) {
        N_TarnAlarm::vAlarmSetupMain(c.iArg1 == 1 ? 1 : 0);
        return 0;
    });
}
