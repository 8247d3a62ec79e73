// Adds a group with one built-in alarm condition to the alarm settings of a
// data root for the scripted runs: mkalarmset DATA_ROOT GROUP CONDITION
// VALUE ENTRY... (texts in UTF-8, entries as the condition dialog makes them:
// "0"+code, "1"+category, "3自選股n"). The settings already there are kept;
// the file is written through the program's own alarm-manager session.
#include "alarm/AlarmManager.h"
#include "alarm/AlarmSettings.h"
#include "foundation/FolderUtil.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: mkalarmset DATA_ROOT GROUP CONDITION VALUE ENTRY...\n");
        return 2;
    }
    N_Platform::vSetDataRoot(argv[1]);
    N_Alarm::T_AlarmManagerSession s(nullptr);
    N_Alarm::C_AlarmManager& m = s.rManager();
    m.vAlarmManSetFolder(".\\UserAlam\\");
    if (bPathExists(".\\UserAlam\\ALARM.SET") && !m.bAlarmManLoadSettings()) {
        std::fprintf(stderr, "mkalarmset: the ALARM.SET there does not read\n");
        return 1;
    }
    const int g = m.iAlarmManAddGroup(N_Platform::sUtf8ToBig5(argv[2]).c_str(), 0);
    const int c = g < 0 ? -1
                        : m.iAlarmManAddCondition(static_cast<uint32_t>(g), N_Alarm::kszDefaultConditionFile,
                                                  N_Platform::sUtf8ToBig5(argv[3]).c_str());
    if (c < 0) {
        std::fprintf(stderr, "mkalarmset: %s is not a built-in condition\n", argv[3]);
        return 2;
    }
    std::vector<std::string> vEntries;
    for (int i = 5; i < argc; ++i) vEntries.push_back(N_Platform::sUtf8ToBig5(argv[i]));
    const auto uG = static_cast<uint32_t>(g), uC = static_cast<uint32_t>(c);
    m.vAlarmManSetConditionArgs(uG, uC, {std::atof(argv[4])});
    m.vAlarmManSetConditionStocks(uG, uC, vEntries);
    if (!m.bAlarmManSave()) {
        std::fprintf(stderr, "mkalarmset: ALARM.SET not written\n");
        return 1;
    }
    return 0;
}
