#pragma once
// Keeping the alarm settings in step with the rest of the program: the
// refresh after the lists, name tables or a download changed, the alarm
// history check of the history download, and the system groups at start.
#include <cstdint>
#include <functional>

namespace N_TarnAlarm {

struct T_ConditionInfo;

inline constexpr const char* kszGoldStockGroup = "黃金股設定";
inline constexpr const char* kszSurgeIndicatorGroup = "瀾湧指標設定";
inline constexpr const char* kszRobotGoldGroup = "機器人黃金即時";
inline constexpr const char* kszSystemGroupsMessage = "即時警示設定檔更新中...";

// Re-resolves every condition's commodities and saves with progress;
// iRecomputeAll 1 recomputes every condition. Without it, nothing is saved
// when no condition's commodities changed. A null message keeps the
// dialog's own.
void vRefreshAlarmSettings(int iRecomputeAll, const char* pszMessage);
// True when the pair differs from the stored one (then stored); false when
// equal or on any failure. Never throws.
bool bCheckAlarmHistoryUpdate(uint32_t dwFirst, uint32_t dwSecond);
// Makes sure the three system groups exist with their types; saves only
// when something changed.
void vCheckSystemAlarmGroups();

// The condition dialog's preset: the formula item 三陽線翻紅 of the folder
// 三陽線 when the item folders have it, the selector "1台灣50成份股", day
// bars and "只警示一次".
void vMakeDefaultCondition(T_ConditionInfo& r);
// The lookup of the preset's item in the item folders: writes its decision
// file and condition identifier into the record when found, else leaves
// it. An empty function removes it.
using PFN_FindDefaultAlarmItem = std::function<void(T_ConditionInfo&)>;
void vSetDefaultAlarmItemFinder(PFN_FindDefaultAlarmItem fn);

}  // namespace N_TarnAlarm
