#pragma once
// The alarm settings as the alarm-manager sessions, the alarm kernel and the
// chart's trend-line alarms hold them: ordered groups of conditions, the
// conditions' identifiers and stamps, the initialisers of the three kinds of
// condition, the short text of an argument value and the gathering of the
// watched keys by group, condition label and commodity.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace N_Alarm {

// Ordered by unsigned bytes, a shorter text before a longer one it begins
// (std::char_traits<char> compares as unsigned char).
using T_TextSet = std::set<std::string>;

struct T_ModifyTime {
    int32_t Condition = 0;
    int32_t Action = 0;
    int32_t StockID = 0;

    bool operator==(const T_ModifyTime&) const = default;
};

struct T_AlarmCondition {
    uint8_t Switch = 1;
    int32_t ActionMode = 0;   // 0 alert once, 1 alert continuously
    int32_t PeriodType = 1;
    int32_t PeriodCount = 1;
    T_ModifyTime ModifyTime;
    std::string DecFile;
    std::string DecCondID;
    std::string Text;
    std::string AlarmConditionID;
    std::vector<std::string> ArgumentNames;  // in memory only
    std::vector<double> Argument;
    T_TextSet StockID;
    T_TextSet KeyID;
    std::string AlarmMsg;
    std::string Sound;
    T_TextSet Authority;

    bool operator==(const T_AlarmCondition&) const = default;
};

struct T_AlarmGroup {
    uint8_t Switch = 1;
    std::string Index;
    std::string Type;
    std::string Name;
    std::vector<T_AlarmCondition> Conditions;

    bool operator==(const T_AlarmGroup&) const = default;
};

using T_AlarmGroupList = std::vector<T_AlarmGroup>;

inline constexpr const char* kszDefaultConditionFile = "Default_Condition";
inline constexpr const char* kszTrendLineFile = "趨勢線";
inline constexpr const char* kszAlarmSound = ".\\AlarmWav.wav";

// The group kinds, numbered 0 to 4 in this order.
inline constexpr const char* kaszGroupTypes[5] = {"使用者群組", "趨勢線群組", "基本群組", "預設群組", "隱藏群組"};

// Seconds since 00:00 UTC of the current day (0-86399), from the process
// clock: the stamp of every change and the second half of an identifier.
int32_t iAlarmSecondsOfDay();
// "%03X%05ld" of the creator's number and the seconds of the day.
std::string sAlarmIdentifier(uint32_t uNumber, int32_t iSeconds);

// The value with six decimals (at most 31 characters), trailing zeros and a
// trailing point dropped: 10 -> "10", 0.5 -> "0.5", -3 -> "-3".
void vFormatArgument(std::string& sOut, double d);
std::string sFormatArgument(double d);

// 1 built-in, 2 the built-in trend-line kind, 0 strategy (a chart's trend
// line included): only category 0 has a state file.
int iConditionCategory(const T_AlarmCondition& c);

// Fill in a condition just appended at iPosition of its group (or fill in
// an existing one again).
void vInitTrendLineCondition(int iPosition, T_AlarmCondition& c, const std::string& sFile, const std::string& sName);
// A name that is no built-in kind changes nothing.
void vInitBuiltInCondition(int iPosition, T_AlarmCondition& c, const std::string& sName);
// Reads the strategy file sFile; an unreadable file changes nothing, a file
// without a condition sName gives an empty strategy condition.
void vInitStrategyCondition(int iPosition, T_AlarmCondition& c, const std::string& sFile, const std::string& sName);

// Group Name -> condition label -> watched texts.
using T_GroupKeyMap = std::map<std::string, std::map<std::string, T_TextSet>>;

struct T_GroupKeySelection {
    int iGroup = -1;      // out of range: every group
    int iCondition = -1;  // out of range: every condition of each group visited
    std::string sStock;   // empty: every KeyID; "0" + code: the code; else nothing
};

// The label of a condition in the gathered map: its Text, then, with
// arguments, "(" the argument texts separated by "," ")".
std::string sConditionLabel(const T_AlarmCondition& c);
void vCollectGroupKeys(const T_AlarmGroupList& vGroups, const T_GroupKeySelection& tSelection, T_GroupKeyMap& mOut);

}  // namespace N_Alarm
