#pragma once
// What the alarm dialogs and the settings maintenance use of an alarm-manager
// session: the groups and conditions of ALARM.SET held by the session's
// model, its progress counters, the recompute flag and the save. The dialogs
// see a built-in condition as an empty decision file (ConditionInfo.h maps
// it at this edge). Every operation does nothing (or answers empty or zero)
// when the session has no model or an index is out of range.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace N_TarnAlarm {

class I_AlarmSettingsSession {
public:
    virtual ~I_AlarmSettingsSession() = default;

    virtual bool bHasModel() = 0;
    // The alarm data folder ("UserAlam\"), ending in a backslash; empty
    // when the session is not valid.
    virtual std::string sGetAlarmFolder() = 0;
    // Reads ALARM.SET of the alarm folder into the model; true when read.
    virtual bool bAlarmManLoadSettings() = 0;
    // Re-resolves the commodity list of every condition of every group.
    virtual void vAlarmManResolveAllStocks() = 0;
    // True when the last vAlarmManResolveAllStocks changed a condition's
    // commodities (a session that cannot tell answers true).
    virtual bool bAlarmManStocksChanged() { return true; }
    // True when the pair differs from the stored one (which it then replaces).
    virtual bool bAlarmManCheckHistoryStamp(uint32_t dwFirst, uint32_t dwSecond) = 0;

    // Progress counters of a save, each read and written under the model's lock.
    virtual int32_t iAlarmManProgressTotal() = 0;
    virtual int32_t iAlarmManProgressDone() = 0;
    virtual void vAlarmManSetProgress(int32_t iTotal, int32_t iDone) = 0;
    // The recompute-all flag (the recompute marks stay the caller's).
    virtual uint8_t cAlarmManRecomputeAll() = 0;
    virtual void vAlarmManSetRecomputeAll(uint8_t c) = 0;
    // Counting: only counts into total what the real pass recomputes.
    virtual bool bAlarmManRally(bool bCounting, bool bRecomputeAll) = 0;
    // Recomputes, writes ALARM.SET and makes a running kernel reload it.
    virtual bool bAlarmManSave() = 0;

    virtual int32_t iAlarmManGroupCount() = 0;
    virtual std::string sAlarmManGroupName(int32_t iGroup) = 0;
    // 0-4 by the group's type text, 6 for any other.
    virtual int32_t iAlarmManGroupType(int32_t iGroup) = 0;
    virtual void vAlarmManSetGroupTypeText(int32_t iGroup, const std::string& sType) = 0;
    virtual void vAlarmManSetGroupSwitch(int32_t iGroup, uint8_t cSwitch) = 0;
    // The new group's index; -1 without a name or for a type above 5.
    virtual int32_t iAlarmManAddGroup(const std::string& sName, int32_t iType) = 0;
    // Decision file "" names a built-in condition; -1 when refused.
    virtual int32_t iAlarmManAddCondition(int32_t iGroup, const std::string& sDecFile, const std::string& sCondID) = 0;
    virtual void vAlarmManSetPeriod(int32_t iGroup, int32_t iCond, int32_t iKind, int32_t iCount) = 0;
    virtual void vAlarmManSetConditionArgs(int32_t iGroup, int32_t iCond, const std::vector<double>& v) = 0;
    virtual void vAlarmManSetAlarmMode(int32_t iGroup, int32_t iCond, const std::string& sMode) = 0;
    virtual void vAlarmManSetConditionStocks(int32_t iGroup, int32_t iCond, const std::vector<std::string>& v) = 0;
};

// Opens a session over the alarm kernel singleton (null when no session
// service is installed: traced once).
using PFN_OpenAlarmSettingsSession = std::function<std::shared_ptr<I_AlarmSettingsSession>()>;
std::shared_ptr<I_AlarmSettingsSession> pOpenAlarmSettingsSession();
// An empty function removes the service.
void vSetAlarmSettingsSessionOpener(PFN_OpenAlarmSettingsSession fn);

}  // namespace N_TarnAlarm
