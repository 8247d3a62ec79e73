#include "app/MenuEntries.h"

#include "app/SystemUtilitiesWiring.h"

#include "convert/LiveQuoteSources.h"
#include "convert/HisBarEditorScreen.h"
#include "convert/TextExportEntry.h"

#include "foundation/BugOut.h"
#include "frame/FunctionMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainFunctionList.h"
#include "frame/WebPages.h"
#include "display/MessageBoxes.h"
#include "settings/SettingsScreen.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"

#include <string>

namespace {

// The main function list keeps its shown-before flag per screen thread:
// each screen runs its own main menu.
thread_local bool t_bMainListShown = false;

// What the user chose is in the trace of a run, as the boxes' texts are.
int iTraced(const char* pszMenu, int iResult) {
    iBugOut(0, "[menu] %s -> %d", pszMenu, iResult);
    return iResult;
}

}  // namespace

void vRegisterMenuEntries() {
    // A menu's web page (the broker menu's F): the page's name, and the
    // commodity code its address takes.
    vRegisterEntry("vOpenWebPage", [](T_EntryCall& c) {
        N_Frame::vOpenWebPage(c.sText.c_str(), std::to_string(c.iArg1).c_str());
        return 0;
    });
    // Kind 1 on the first screen, 2 on the others and on LAN clients (the
    // loop passes the kind); the key of the choice, 0xFC18 when cancelled.
    vRegisterEntry("iMainFunctionMenu", [](T_EntryCall& c) {
        const int k = N_Frame::iShowMainFunctionList(c.iArg1, t_bMainListShown);
        t_bMainListShown = true;
        return iTraced("主選單", k);
    });
    // Key A: the screening functions; a screen code, 101 when left.
    vRegisterEntry("iFunctionSubmenu", [](T_EntryCall&) { return iTraced("選股功能", N_Frame::iMenuScreening()); });
    // Codes 480 and 521; the loop goes to the start screen after either.
    vRegisterEntry("iFunctionMenu", [](T_EntryCall& c) {
        if (c.iArg1 == 480) return iTraced("績效評估", N_Frame::iMenuPerformance());
        return iTraced("線上連結", N_Frame::iMenuOnlineLinks());
    });
    // Code 441: 27 or A-F; code 461: 27, A or B.
    vRegisterEntry("iStatisticsMenu",
                   [](T_EntryCall&) { return iTraced("三大法人", N_Frame::iMenuInstitutionalTables()); });
    vRegisterEntry("iBrokerInstitutionalMenu",
                   [](T_EntryCall&) { return iTraced("籌碼分析", N_Frame::iMenuChipRankings()); });
    // Codes 211-230: the broker menu (A-F, 27) and the market choice (0-2, 27).
    vRegisterEntry("iMenuBroker", [](T_EntryCall&) { return iTraced("券商進出", N_Frame::iMenuBrokerFunctions()); });
    vRegisterEntry("iMenuListedOtcWarrant",
                   [](T_EntryCall&) { return iTraced("市場選擇", N_Frame::iMenuListedOtcWarrant()); });
    // Code 501 and the exit question's Enter: the layout scenarios.
    vRegisterEntry("iMenuLayoutScenario",
                   [](T_EntryCall&) { return iTraced("情境看盤", N_Frame::iMenuLayoutScenario()); });
    vRegisterEntry("bSwitchLayoutScenario",
                   [](T_EntryCall& c) { return int(N_Frame::bSwitchLayoutScenario(c.iArg1)); });
    vRegisterEntry("bSaveLayoutScenario", [](T_EntryCall&) { return int(N_Frame::bSaveLayoutScenario()); });
    // The utilities' text export (T); it writes only local text files, so a
    // LAN client may run it too.
    vRegisterEntry("iRunTextExport", [](T_EntryCall&) { return N_TextExport::iRunTextExport(); });
    // The utilities' history editor (C): its menu of day, minute, week and month bars.
    vRegisterEntry("iRunHistoryEditor", [](T_EntryCall&) { return iRunHistoryEditor(); });
    // 目前行情狀態: the day files' closes and JP.TXT, and INDEX.TXT and the
    // live M_INDEX.TXT values from the legacy market statistics.
    static N_TextExport::C_LiveQuoteSources tQuoteSources;
    N_TextExport::vSetQuoteTableSources(&tQuoteSources);
    // The start-up address check: the settings screen, 1 when saved.
    vRegisterEntry("bSystemSettingsSaved", [](T_EntryCall&) { return N_SetUpSys::iRunSystemSettings(); });
    // Code 121 (S on the main function list): the system utilities menu.
    vRegisterSystemUtilities();
}
