#include "app/AlarmSetupWiring.h"

#include "alarm/AlarmManager.h"
#include "alarm/AlarmSetupDialog.h"
#include "alarm/ConditionInfoDialog.h"
#include "foundation/BugOut.h"
#include "shell/ScreenEntries.h"

void vInstallAlarmSetup() {
    // A first form of the alarm setup entry: the manager only. The screen
    // that remembers the last editor and the alarm-stock grid TAB leads to
    // are not in the program yet (traced when asked for).
    N_TarnAlarm::vInstallConditionInfoDialog();
    vRegisterEntry("vAlarmSetupMain", [](T_EntryCall&) {
        bool bToAlarmStocks = false;
        {
            N_TarnAlarm::C_AlarmSetupDialog d;
            d.bDoModal();
            bToAlarmStocks = d.m_bLeaveToAlarmStocks;
        }
        if (bToAlarmStocks) iBugOut(0, "[Alarm] not built yet: the alarm-stock screen (警示股設定)");
        return 0;
    });
}
