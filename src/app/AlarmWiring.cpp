#include "app/AlarmWiring.h"

#include "alarm/BiasLineData.h"

void vInstallAlarmConditions() {
    // The trend-line conditions read their bars through the formula
    // platform's raw-data interface; no maker of it is installed yet.
    N_Alarm::vTraceBiasLineRawDataAbsence();
}
