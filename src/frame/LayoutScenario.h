#pragma once
// Layout scenarios: ten saved copies of the user's working environment (the
// SYSTEM and TASK folders). The current group and its category live in
// LAYOUTSET.DAT; saving backs the environment up into a group, switching
// restores another group and asks the application for a new cycle.
#include <atomic>
#include <string>

namespace N_Frame {

// Index 0-9 of the current group (shown as (index + 1) mod 10) and its
// category (0 for the custom scenarios).
extern std::atomic<int> g_iLayoutGroup;
extern std::atomic<int> g_iLayoutCategory;

constexpr int kLoadLayoutKeyFirst = 0xD001;  // HIDE_KEY_LOADLAYOUT1, group 0
constexpr int kLoadLayoutKeyLast = 0xD00A;   // HIDE_KEY_LOADLAYOUT10, group 9
constexpr const char* kLayoutSettingsFile = "LAYOUTSET.DAT";

// The save chooser of the scenario groups, with renaming.
class I_LayoutScenarioChooser {
public:
    virtual ~I_LayoutScenarioChooser() = default;
    // The group 0-9, or -1 when left.
    virtual int iMenuSaveLayoutScenario() = 0;
};
// Null restores the built-in chooser (the list menu with renaming).
void vSetLayoutScenarioChooser(I_LayoutScenarioChooser* p);
int iMenuSaveLayoutScenario();

bool bLoadLayoutScenarioSettings();
bool bSaveLayoutScenarioSettings();
bool bSaveLayoutScenario();
// True when another group's files were restored: the caller returns 116.
bool bSwitchLayoutScenario(int iKey);
// 0xD001-0xD00A for a group, 'Q' for the leave line, 27 otherwise.
int iMenuLayoutScenario();
bool sGetLayoutName(int iGroup, std::string& sName, bool bDefault);
void vSetLayoutName(int iGroup, const std::string& sName);

// The reload request of a switch, read by every screen as it closes.
bool bLayoutReloadPending();

}  // namespace N_Frame
