#pragma once

// The alarm settings maintenance in the program: the system alarm groups
// checked when the first screen's loop starts ("vAlarmStockStart"), the
// alarm history check at the end of a history conversion, and the settings
// refresh the lists, name tables and downloads ask for.
void vInstallAlarmMaintenance();
void vProgramRefreshAlarmSettings(const char* pszMessage);
