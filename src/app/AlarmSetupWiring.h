#pragma once

// The alarm setup in the program: "vAlarmSetupMain" (G on the quote main
// screen) opens the alarm manager or the alarm-stock grid, whichever was
// used last, over sessions on the running alarm kernel; "iPop2Main" the
// pop-up monitor of the tracking systems.
void vInstallAlarmSetup();
