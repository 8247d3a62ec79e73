#include "app/AlarmMaintenanceWiring.h"

#include "alarm/AlarmMaintenance.h"
#include "alarm/ConditionInfo.h"
#include "alarm/DecisionFolders.h"
#include "download/TeleServices.h"
#include "shell/ScreenEntries.h"

#include <cstdint>
#include <cstring>

namespace {

class C_ProgramAlarmHistory : public I_AlarmHistory {
public:
    bool bCheckAlarmHistoryUpdate(int iRecordCount, int32_t lLastDay) override {
        return N_TarnAlarm::bCheckAlarmHistoryUpdate(static_cast<uint32_t>(iRecordCount),
                                                     static_cast<uint32_t>(lLastDay));
    }
};

C_ProgramAlarmHistory g_tProgramAlarmHistory;

}  // namespace

void vInstallAlarmMaintenance() {
    vRegisterEntry("vAlarmStockStart", [](T_EntryCall&) {
        N_TarnAlarm::vCheckSystemAlarmGroups();
        return 0;
    });
    vSetAlarmHistory(&g_tProgramAlarmHistory);
    // The preset condition's item: every source is scanned anew each time.
    N_TarnAlarm::vSetDefaultAlarmItemFinder([](N_TarnAlarm::T_ConditionInfo& r) {
        N_TarnAlarm::C_DecisionFolders f;
        f.vLoad();
        f.vFindDefaultItem(r);
    });
}

void vProgramRefreshAlarmSettings(const char* pszMessage) {
    // "即時警示重整中..." is the refresh after a history download and of the
    // periodic background step: the one that recomputes every condition.
    const bool bAll = pszMessage && std::strcmp(pszMessage, "即時警示重整中...") == 0;
    N_TarnAlarm::vRefreshAlarmSettings(bAll ? 1 : 0, pszMessage);
}
