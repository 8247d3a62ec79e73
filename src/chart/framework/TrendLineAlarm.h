#pragma once
// Trend-line alarms: a straight line of a price or volume chart watched by
// the alarm kernel. The entry, its key text (the alarm condition's name),
// its description, the period of the chart's section, and the alarm
// manager's session through which the chart manager writes the condition
// "趨勢線" into ALARM.SET.
#include "chart/framework/ChartPoint.h"

#include <cstdint>
#include <string>
#include <vector>

struct T_TREND_ALARM {
    T_CHART_POINT p1, p2;
    std::string sCode;         // at most 20 bytes
    std::string sDescription;  // made when the entry is inserted into the alarm set
    std::string sClassName;
    std::string sSpare;
    int32_t iPeriodKind = 3;   // 3 day, 4 week, 5 month, 1 one-minute, 2 five-minute bars
    int32_t iMultiplier = 1;
    int32_t iAlarmKind = 0;    // 0 break above, 1 break below; 2 and 3 on the logarithmic scale
    int32_t iScreen = 0;
    int32_t iBox = 0;
    int32_t iSubKind = 0;      // 2 for the volume chart
    std::string sCondId;       // the name of its condition in ALARM.SET (loaded ones keep the stored name)
};
// The entry the chart manager writes and removes.
using T_TRENDLINE_ALARM = T_TREND_ALARM;

// A condition of the trend-line group as ALARM.SET holds it.
struct T_STORED_ALARM_CONDITION {
    std::string sName;  // DecCondID
    std::vector<std::string> vStocks;
    int32_t iPeriodKind = 0;
    int32_t iMultiplier = 0;
    std::vector<double> vArgs;
};

std::string sTrendAlarmKey(const T_TREND_ALARM& t);
// The value plus 0.0005 with three decimals, trailing zeros and point dropped.
std::string sTrimmedValue(float f);
// The code, the period and the break text with the line's two values.
std::string sTrendLineAlarmText(const T_TREND_ALARM& t);
// The entry's description made from that text.
inline void vBuildTrendAlarmText(T_TREND_ALARM& t) { t.sDescription = sTrendLineAlarmText(t); }
// The period of a document section: false when it names none that an alarm
// watches (quarter and year bars).
bool bTrendAlarmPeriod(const std::string& sSection, int32_t& iKind, int32_t& iMultiplier);

// The alarm manager's session functions over ALARM.SET.
class I_AlarmManagerSession {
public:
    virtual ~I_AlarmManagerSession() = default;
    // Opens a session bound to the alarm kernel; false when none can be had.
    virtual bool bOpenSession() = 0;
    virtual void vFreeSession() = 0;
    virtual bool bLoadSettings() = 0;
    // Commits the session's changes, writes ALARM.SET and has the kernel reload.
    virtual void vSaveSettings() = 0;
    virtual int iGroupCount() = 0;
    // 0-4 for "使用者群組", "趨勢線群組", "基本群組", "預設群組", "隱藏群組"; 6 else.
    virtual int iGroupType(int iGroup) = 0;
    virtual int iAddGroup(const std::string& sName, int iType) = 0;
    virtual int iFindCondition(int iGroup, const std::string& sName) = 0;
    virtual int iConditionCount(int iGroup) = 0;
    // False when there is no such condition.
    virtual bool bReadCondition(int iGroup, int iIndex, T_STORED_ALARM_CONDITION& t) = 0;
    virtual int iAddCondition(int iGroup, const std::string& sCondition, const std::string& sName) = 0;
    virtual void vRemoveConditionsByName(int iGroup, const std::string& sName) = 0;
    virtual void vSetConditionStocks(int iGroup, int iIndex, const std::vector<std::string>& vStocks) = 0;
    virtual void vSetConditionPeriod(int iGroup, int iIndex, int iKind, int iMultiplier) = 0;
    virtual void vSetConditionArgs(int iGroup, int iIndex, const std::vector<double>& vArgs) = 0;
    virtual void vSetAlarmMode(int iGroup, int iIndex, const std::string& sMode) = 0;
    virtual void vSetConditionNote(int iGroup, int iIndex, const std::string& sText) = 0;
    virtual void vSetConditionComment(int iGroup, int iIndex, const std::string& sText) = 0;
};
// Null: no alarm manager; trend-line alarms stay in the chart (traced once).
void vSetAlarmManagerSession(I_AlarmManagerSession* p);
I_AlarmManagerSession* pAlarmManagerSession();
// Traces once that no session is installed (the program calls it at start).
void vTraceAlarmSessionAbsence();

// Writes the condition of the entry (bRemove: deletes every condition named
// as the entry's sCondId, else as its key) through the session.
void vWriteTrendLineCondition(const T_TREND_ALARM& t, bool bRemove);
// The conditions of the trend-line group (the first group of that type) in
// the session's ALARM.SET that watch "0"+code in the period, with at least
// seven arguments: their two points and alarm kind, the code, the period and
// the stored name; screen and box 0. None without a session.
std::vector<T_TREND_ALARM> vReadTrendLineConditions(const std::string& sCode, int32_t iPeriodKind,
                                                        int32_t iMultiplier);
