#pragma once
// The alarm setup command (key G): opens the editor used last, the alarm
// manager dialog or the alarm-stock grid, as UserAlam\ALARMUI.SET records,
// lets TAB switch between them, and afterwards makes the alarm kernel
// register the commodities of the new settings and removes the decision
// files no condition uses.
#include <cstdint>
#include <string>
#include <vector>

namespace N_TarnAlarm {

inline constexpr const char* kszAlarmUiFile = "ALARMUI.SET";

// What the entry runs; tests give fakes.
class I_AlarmSetupEditors {
public:
    virtual ~I_AlarmSetupEditors() = default;
    // The alarm folder (ends with '\'); empty without a session.
    virtual std::string sAlarmFolder() = 0;
    // Each runs its editor modally; true when the user asked for the other.
    virtual bool bRunManagerDialog() = 0;
    virtual bool bRunAlarmStockScreen() = 0;
    virtual void vClearAlarmKeyMap() = 0;
    // The decision file of every condition of every group, as stored;
    // false when the settings do not load.
    virtual bool bCollectDecisionFiles(std::vector<std::string>& rOut) = 0;
};
I_AlarmSetupEditors& rProgramAlarmSetupEditors();

// iStart 0: the editor recorded in ALARMUI.SET; 1: the alarm manager dialog.
void vAlarmSetupMain(int32_t iStart, I_AlarmSetupEditors& rEditors = rProgramAlarmSetupEditors());

// "MODE" of the first row of ALARMUI.SET: 1 the manager dialog, else 0
// (also for an unreadable or missing file).
int32_t iReadAlarmUiMode(const std::string& sPath);
int32_t iAlarmUiModeOfBytes(const std::string& sBytes);
bool bWriteAlarmUiMode(const std::string& sPath, int32_t iMode);

// Deletes the generated decision files ("FMA" + six characters, regular
// files directly inside sDecFolder, never through a link) whose names are
// not among the names of vInUse; names are compared after the last '\',
// ASCII case ignored. The files deleted.
int32_t iRemoveUnusedDecisionFiles(const std::string& sDecFolder, const std::vector<std::string>& vInUse);

}  // namespace N_TarnAlarm
