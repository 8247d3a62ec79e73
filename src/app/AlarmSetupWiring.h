#pragma once

// The alarm manager in the program: "vAlarmSetupMain" (G on the quote main
// screen) opens it over a session on the running alarm kernel.
void vInstallAlarmSetup();
