#include "app/AlarmWiring.h"

#include "alarm/AlarmKernelSettings.h"
#include "alarm/BiasLineData.h"

void vInstallAlarmConditions() {
    // The trend-line conditions read their bars through the formula
    // platform's raw-data interface; no maker of it is installed yet.
    N_Alarm::vTraceBiasLineRawDataAbsence();
    // Strategy conditions run on the formula platform's engine, whose maker
    // no one installs yet.
    N_Alarm::vTraceStrategyRuntimeAbsence();
}
