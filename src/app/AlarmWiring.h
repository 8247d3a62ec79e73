#pragma once
// The alarm conditions in the program: what they read of the formula
// platform is installed here, and what is missing is traced at start.
void vInstallAlarmConditions();
