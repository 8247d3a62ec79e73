#pragma once
// The state file of a strategy condition: its runtime and, per watched
// commodity, the execution state after the history run, both as the
// formula platform's opaque archive bytes, in a zlib data set beside
// ALARM.SET (the names in alarm/AlarmSetFormat.h).
#include <functional>
#include <map>
#include <string>

namespace N_Alarm {

// KeyID text -> the commodity's execution state bytes.
using T_ConditionStates = std::map<std::string, std::string>;

// Only the generated forms of a group Index and an AlarmConditionID
// ("%03X%05ld": three or more upper-case hex digits, then five digits) name
// a state file.
bool bIsAlarmIdentifier(const std::string& s);
// The alarm folder (program form, "UserAlam\"), the Index, "\" and the
// AlarmConditionID; false when either is not in its generated form or the
// path would leave the data root.
bool bConditionStatePath(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sConditionID,
                         std::string& sPath);

// The pause between batches of rows (1 ms by default); tests count it.
void vSetConditionStatePause(std::function<void()> fn);

// Writes the file (the group folder created when missing) beside the old
// one and renames over it; false when the path is refused or not written.
bool bSaveConditionState(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sConditionID,
                         const std::string& sRuntime, const T_ConditionStates& mStates);
// Reads the runtime bytes and adds the states of commodities the map does
// not hold yet. False when the path is refused, the file cannot be read, a
// payload is larger than a state can be, or it has no DecisionTable row;
// the outputs are then unchanged.
bool bLoadConditionState(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sConditionID,
                         std::string& sRuntime, T_ConditionStates& mStates);
// The same over a file's bytes.
bool bReadConditionStateBytes(const std::string& sBytes, std::string& sRuntime, T_ConditionStates& mStates);
bool bWriteConditionStateBytes(const std::string& sRuntime, const T_ConditionStates& mStates, std::string& sOut);

}  // namespace N_Alarm
