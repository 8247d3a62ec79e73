#pragma once
// The program's alarm-manager sessions: the session of the alarm dialogs
// and the settings maintenance, and the charts' trend-line session, each
// over a session of the alarm kernel (src/alarm/AlarmManager.h).
#include <memory>

class I_AlarmManagerSession;

namespace N_Alarm {
class C_AlarmCommodityResolver;
class I_AlarmManagerKernel;
class I_AlarmRallyStrategies;
}  // namespace N_Alarm

namespace N_TarnAlarm {
class I_AlarmSettingsSession;
}

// A settings session over a new alarm-manager session on the kernel (null:
// a session without a kernel). pStrategies null: the program's; pResolver
// null: the session's own commodity resolver (borrowed otherwise).
std::shared_ptr<N_TarnAlarm::I_AlarmSettingsSession> pNewAlarmSettingsSession(
    N_Alarm::I_AlarmManagerKernel* pKernel, N_Alarm::I_AlarmRallyStrategies* pStrategies = nullptr,
    const N_Alarm::C_AlarmCommodityResolver* pResolver = nullptr);

// The charts' trend-line session on the kernel. One chart at a time holds
// it: bOpenSession waits for another chart's vFreeSession, and vFreeSession
// is called only after a true bOpenSession, on the same thread.
std::unique_ptr<I_AlarmManagerSession> pNewTrendLineAlarmSession(N_Alarm::I_AlarmManagerKernel* pKernel,
                                                                 N_Alarm::I_AlarmRallyStrategies* pStrategies = nullptr);

// Installs the settings session opener over the program's kernel.
void vInstallAlarmSettingsSessions();
// Installs the trend-line session of the charts over the program's kernel.
void vInstallTrendLineAlarmSession();
