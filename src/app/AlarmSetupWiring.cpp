#include "app/AlarmSetupWiring.h"

#include "alarm/AlarmSetupEntry.h"
#include "alarm/ConditionInfoDialog.h"
#include "alarm/Pop2Screen.h"
#include "shell/ScreenEntries.h"

void vInstallAlarmSetup() {
    // G opens the editor used last (start 0), the boards the manager (1).
    N_TarnAlarm::vInstallConditionInfoDialog();
    vRegisterEntry("vAlarmSetupMain", [](T_EntryCall& c) {
        N_TarnAlarm::vAlarmSetupMain(c.iArg1 == 1 ? 1 : 0);
        return 0;
    });
    // The pop-up monitor (S_F7 雪鴞, C_F7 鐵衛) over the tracking systems'
    // pop-up manager; its F11 edits 雪鴞's own list.
    vRegisterEntry("iPop2Main", [](T_EntryCall& c) { return N_Alarm::iPop2Main(c.iArg1 == 1 ? 1 : 0); });
}
