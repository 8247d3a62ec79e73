#pragma once
// The system utilities menu (S on the main function list): the history
// editor, the text export, the settings screen, manual clearing, remote
// assistance and its network check, deletion of chart settings, the week
// and month rebuild, the history housekeeping, the backups and the layout
// scenarios. The menu's rules are here; the tools are reached through the
// host, which the program fills with the real ones and tests with fakes.
#include <cstdint>
#include <string>
#include <vector>

namespace N_Settings {

struct T_UtilityEntry {
    const char* pszText;
    int iKey;
};
// The 14 entries of the full menu, in order.
const std::vector<T_UtilityEntry>& rUtilityEntries();
// The two entries on a screen other than screen 0.
const std::vector<T_UtilityEntry>& rChartSettingsEntries();

constexpr int kUtilitiesClosing = 0xFC19;

class I_UtilitiesHost {
public:
    virtual ~I_UtilitiesHost() = default;
    virtual int iScreenIndex() = 0;
    virtual bool bNameTablesDamaged() = 0;
    virtual bool bLanClient() = 0;
    // The chosen hot key, 27 for ESC, kUtilitiesClosing when closing.
    virtual int iMenu(const std::vector<T_UtilityEntry>& v) = 0;
    // The error box for some seconds (or until a key).
    virtual void vErrorBox(const std::string& sText, int iSeconds) = 0;
    virtual bool bYesNo(const std::string& sText) = 0;
    // The tools of C, T, E, D, R, S, K, V and B. E answers the settings
    // screen's result (1 saved), R 1 when remote assistance will start.
    virtual int iRunTool(int iKey) = 0;
    // G: the chosen scenario (negative: none) and its confirmed switch.
    virtual int iChooseLayoutScenario() = 0;
    virtual bool bSwitchLayoutScenario(int iScenario) = 0;
    virtual void vRebuildWeekMonth() = 0;
    // The calling window's file of a name (a program path).
    virtual std::string sTaskFile(const std::string& sName) = 0;
};

struct T_UtilitiesOutcome {
    int16_t iResult = 0;   // the settings or remote-assistance result
    int iNextScreen = 0;   // 116 after a confirmed layout switch, else 0
};
T_UtilitiesOutcome tSystemUtilities(I_UtilitiesHost& h);

// L and P: after "確定刪除嗎?", each file is released from the INI keeper
// and deleted; a missing one is no error.
void vDeleteLineSettings(I_UtilitiesHost& h);
void vDeleteIndicatorSettings(I_UtilitiesHost& h);

}  // namespace N_Settings
