#include "app/AlarmSetupWiring.h"

#include "alarm/AlarmSetupEntry.h"
#include "alarm/ConditionInfoDialog.h"
#include "alarm/Pop2Screen.h"
#include "alarm/PopupAlarmManager.h"
#include "foundation/BugOut.h"
#include "shell/ScreenEntries.h"

void vInstallAlarmSetup() {
    // G opens the editor used last (start 0), the boards the manager (1).
    N_TarnAlarm::vInstallConditionInfoDialog();
    vRegisterEntry("vAlarmSetupMain", [](T_EntryCall& c) {
        N_TarnAlarm::vAlarmSetupMain(c.iArg1 == 1 ? 1 : 0);
        return 0;
    });
    // The pop-up monitor (S_F7 雪鴞, C_F7 鐵衛); registered before the own
    // list's editors, which then install no stand-in. It opens once the
    // tracking systems have installed their pop-up manager; until then the
    // 雪鴞 own list stays editable from S_F7 (the monitor's F11).
    vRegisterEntry("iPop2Main", [](T_EntryCall& c) {
        const int iKind = c.iArg1 == 1 ? 1 : 0;
        if (N_Alarm::pPopupAlarmManager() == nullptr && iKind == 1) {
            iBugOut(0, "[iPop2Main] 追擊畫面尚未提供, 直接設定自選股");
            iCallService("iEditPop2StockList", 0);
            return 1;
        }
        return N_Alarm::iPop2Main(iKind);
    });
    if (N_Alarm::pPopupAlarmManager() == nullptr)
        iBugOut(0, "[Alarm] not attached: pop-up manager of the tracking systems: the pop-up monitor returns at once, "
                   "Shift+F7 opens the tracking list's editor");
}
