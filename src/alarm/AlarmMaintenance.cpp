/*
 * Opens an alarm-settings session through an installed hook and runs maintenance jobs on it:
 * re-resolving the conditions' commodities, checking the history stamp and putting the system
 * groups in place. The session opener and the default-item finder are process-wide hooks behind
 * one mutex. The two jobs that edit settings load them first, change them in memory and leave the
 * saving to a modal dialog. When no session can be had, each job returns without effect.
 */
#include "alarm/AlarmMaintenance.h"

#include "alarm/AlarmSaveDialog.h"
#include "alarm/AlarmSettings.h"
#include "alarm/AlarmSettingsSession.h"
#include "alarm/ConditionInfo.h"
#include "foundation/BugOut.h"

#include <exception>
#include <mutex>
#include <utility>

namespace N_TarnAlarm {

namespace {

// Guards both hooks. Callers copy the function under the lock and call it after release, so a hook
// that installs another hook, or takes long, does not block on this mutex.
std::mutex g_mMaintenanceHooks;
PFN_OpenAlarmSettingsSession g_fnOpenSession;
PFN_FindDefaultAlarmItem g_fnFindDefaultItem;
std::once_flag g_onceNoSession;

constexpr int32_t kiDefaultGroupType = 3, kiHiddenGroupType = 4;
constexpr int32_t kiDayPeriodKind = 3;

void vRunSaveDialog(I_AlarmSettingsSession& r, const char* pszMessage) {
    C_AlarmManagerSaveDialog dlg(&r);
    if (pszMessage) dlg.vSetMessage(pszMessage);
    dlg.bDoModal();
}

// The switch is cleared only when the add gave a position; a negative result is passed on, so the
// caller can skip adding conditions.
int32_t iAppendSystemGroup(I_AlarmSettingsSession& r, const char* pszName, int32_t iType) {
    const int32_t g = r.iAlarmManAddGroup(pszName, iType);
    if (g >= 0) r.vAlarmManSetGroupSwitch(g, 0);
    return g;
}

}  // namespace

void vSetAlarmSettingsSessionOpener(PFN_OpenAlarmSettingsSession fn) {
    std::lock_guard<std::mutex> l(g_mMaintenanceHooks);
    g_fnOpenSession = std::move(fn);
}

std::shared_ptr<I_AlarmSettingsSession> pOpenAlarmSettingsSession() {
    PFN_OpenAlarmSettingsSession fn;
    {
        std::lock_guard<std::mutex> l(g_mMaintenanceHooks);
        fn = g_fnOpenSession;
    }
    if (!fn) {
        std::call_once(g_onceNoSession, [] {
            iBugOut(0, "[Alarm] not attached: alarm-manager session: the alarm settings are not maintained");
        });
        return nullptr;
    }
    return fn();
}

void vSetDefaultAlarmItemFinder(PFN_FindDefaultAlarmItem fn) {
    std::lock_guard<std::mutex> l(g_mMaintenanceHooks);
    g_fnFindDefaultItem = std::move(fn);
}

// The finder runs first, so the period and mode set below replace whatever it wrote there. The
// selector is appended: a record that already lists commodities keeps them.
void vMakeDefaultCondition(T_ConditionInfo& r) {
    PFN_FindDefaultAlarmItem fn;
    {
        std::lock_guard<std::mutex> l(g_mMaintenanceHooks);
        fn = g_fnFindDefaultItem;
    }
    if (fn) fn(r);
    r.m_vStockID.push_back("1台灣50成份股");
    r.m_iPeriodType = kiDayPeriodKind;
    r.m_iPeriodCount = 1;
    r.m_sMode = kszModeOnce;
}

void vRefreshAlarmSettings(int iRecomputeAll, const char* pszMessage) {
    auto p = pOpenAlarmSettingsSession();
    if (!p) return;
    // Saving what was not read would write the settings empty over a
    // file that is only damaged: the refresh waits for a readable file.
    if (!p->bAlarmManLoadSettings()) {
        iBugOut(0, "[Alarm] ALARM.SET not read: the settings refresh saves nothing");
        return;
    }
    // The flag is set before the dialog runs; a value other than 1 counts as 0.
    p->vAlarmManSetRecomputeAll(iRecomputeAll == 1 ? 1 : 0);
    p->vAlarmManResolveAllStocks();
    vRunSaveDialog(*p, pszMessage);
}

bool bCheckAlarmHistoryUpdate(uint32_t dwFirst, uint32_t dwSecond) {
    // Names the stage in the trace: 0 while the session is being opened, 1 once the stamp check
    // has begun.
    int iStep = 0;
    try {
        auto p = pOpenAlarmSettingsSession();
        if (!p) return false;
        iStep = 1;
        return p->bAlarmManCheckHistoryStamp(dwFirst, dwSecond);
    } catch (const std::exception& e) {
        iBugOut(0, "◢█◣bCheckAlarmHistoryUpdate exception[%s][%d][%s][%d]", __FILE__, __LINE__, e.what(), iStep);
    } catch (...) {
        iBugOut(0, "◢█◣bCheckAlarmHistoryUpdate exception[%s][%d][%d]", __FILE__, __LINE__, iStep);
    }
    return false;
}

void vCheckSystemAlarmGroups() {
    auto p = pOpenAlarmSettingsSession();
    if (!p || !p->bAlarmManLoadSettings()) return;
    I_AlarmSettingsSession& r = *p;
    bool bGold = false, bSurge = false, bRobot = false, bChanged = false;
    // The count is taken before anything is appended, so the loop visits just the groups that were
    // loaded.
    const int32_t n = r.iAlarmManGroupCount();
    for (int32_t g = 0; g < n; ++g) {
        const std::string sName = r.sAlarmManGroupName(g);
        int32_t iWant = -1;
        if (sName == kszGoldStockGroup) {
            bGold = true;
            iWant = kiDefaultGroupType;
        } else if (sName == kszSurgeIndicatorGroup) {
            bSurge = true;
            iWant = kiDefaultGroupType;
        } else if (sName == kszRobotGoldGroup) {
            bRobot = true;
            iWant = kiHiddenGroupType;
        }
        // A group with another name keeps iWant at -1 and is left alone. A system group with the
        // wrong type gets its type text replaced, while its switch and conditions stay as they
        // are.
        if (iWant >= 0 && r.iAlarmManGroupType(g) != iWant) {
            r.vAlarmManSetGroupTypeText(g, N_Alarm::kaszGroupTypes[iWant]);
            bChanged = true;
        }
    }
    if (!bGold) {
        iAppendSystemGroup(r, kszGoldStockGroup, kiDefaultGroupType);
        bChanged = true;
    }
    if (!bSurge) {
        const int32_t g = iAppendSystemGroup(r, kszSurgeIndicatorGroup, kiDefaultGroupType);
        T_ConditionInfo t;
        vMakeDefaultCondition(t);
        // c becomes -1 when the group could not be appended, which skips the setters below; they
        // need the position of an existing condition.
        const int32_t c = g >= 0 ? r.iAlarmManAddCondition(g, t.m_sDecFile, t.m_sDecCondID) : -1;
        if (c >= 0) {
            r.vAlarmManSetPeriod(g, c, t.m_iPeriodType, t.m_iPeriodCount);
            r.vAlarmManSetConditionArgs(g, c, t.m_vArguments);
            r.vAlarmManSetAlarmMode(g, c, t.m_sMode);
            r.vAlarmManSetConditionStocks(g, c, t.m_vStockID);
        }
        bChanged = true;
    }
    if (!bRobot) {
        iAppendSystemGroup(r, kszRobotGoldGroup, kiHiddenGroupType);
        bChanged = true;
    }
    if (!bChanged) {
        iBugOut(0, "[Alarm] the system alarm groups are in place: ALARM.SET is kept");
        return;
    }
    r.vAlarmManSetRecomputeAll(0);
    vRunSaveDialog(r, kszSystemGroupsMessage);
}

}  // namespace N_TarnAlarm
