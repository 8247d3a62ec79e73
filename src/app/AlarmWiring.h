#pragma once
#include <string>

// The alarm conditions in the program: what they read of the formula
// platform is installed here, and what is missing is traced at start.
void vInstallAlarmConditions();

// The alarm kernel of the program: started on the data root it is given
// (its "UserAlam\" holds ALARM.SET and the day's log) with the first
// screen's popup; restarted by every save of the settings;
// cleared at teardown. Its message routine runs in the first screen's
// background step.
bool bStartProgramAlarmKernel(const std::string& sRootFolder);
void vClearProgramAlarmKernel();
void vProgramAlarmRoutine();
