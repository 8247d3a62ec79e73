#pragma once
// The names of the alarm settings file ALARM.SET and of the condition state
// files in one place: the data set's tables and columns, the XML elements
// and attributes, and the order of the fourteen condition attributes.
//
// ALARM.SET: zlib block stream -> data set (empty name) -> table
// "AlarmSettingTable" -> STRING "SettingData", row 0 -> the XML text:
//   <?xml version="1.0" ?>            (CR LF, no encoding: Big5 bytes)
//   <AlarmSetting>
//   <AlarmSetting MessageTimer="..."/>
//   <AlarmGroupList>
//   <OneGroup>
//   <Group Switch Name Type Index/>
//   <OneCondition>
//   <Condition (the fourteen attributes below)/>
//   <ModifyTime Condition Action StockID/>
//   </OneCondition> ... </OneGroup> ... </AlarmGroupList></AlarmSetting>
//
// State file (alarm folder + Index + "\" + AlarmConditionID, no extension):
// zlib block stream -> data set with "DecisionTable" {BINARY "BinaryData"}
// and "CommodityTable" {STRING "StockID", BINARY "BinaryData"}.

namespace N_Alarm {

inline constexpr const char* kszAlarmFolder = "UserAlam\\";
inline constexpr const char* kszAlarmSettingFile = "UserAlam\\ALARM.SET";

inline constexpr const char* kszAlarmDeclaration = "<?xml version=\"1.0\" ?>\r\n";
inline constexpr const char* kszAlarmSettingTable = "AlarmSettingTable";
inline constexpr const char* kszAlarmSettingColumn = "SettingData";

inline constexpr const char* kszXmlAlarmSetting = "AlarmSetting";
inline constexpr const char* kszXmlMessageTimer = "MessageTimer";
inline constexpr const char* kszXmlGroupList = "AlarmGroupList";
inline constexpr const char* kszXmlOneGroup = "OneGroup";
inline constexpr const char* kszXmlGroup = "Group";
inline constexpr const char* kszXmlOneCondition = "OneCondition";
inline constexpr const char* kszXmlCondition = "Condition";
inline constexpr const char* kszXmlModifyTime = "ModifyTime";

// Group attributes, in the order written.
inline constexpr const char* kaszGroupAttributes[4] = {"Switch", "Name", "Type", "Index"};
// Condition attributes, in the order written.
inline constexpr const char* kaszConditionAttributes[14] = {
    "Switch", "DecFile", "DecCondID", "AlarmConditionID", "Text",   "PeriodType", "PeriodCount",
    "Argument", "StockID", "KeyID", "AlarmMsg", "ActionMode", "Sound", "Authority"};
// ModifyTime attributes, in the order written.
inline constexpr const char* kaszModifyTimeAttributes[3] = {"Condition", "Action", "StockID"};

inline constexpr const char* kszStateDecisionTable = "DecisionTable";
inline constexpr const char* kszStateCommodityTable = "CommodityTable";
inline constexpr const char* kszStateStockID = "StockID";
inline constexpr const char* kszStateBinaryData = "BinaryData";
// The rows written or read between two pauses of a state file.
inline constexpr int kStateRowsPerPause = 50;
// A state payload beyond this is no state of the formula platform.
inline constexpr int kMaxStateBytes = 16 * 1024 * 1024;

}  // namespace N_Alarm
