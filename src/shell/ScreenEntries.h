#pragma once
// The seam between the screen loop and everything it runs: the screens of
// later subsystems, the menus, the dialogs, the boxes of the screen layer
// and the session. Owners register by name at start; the loop asks by name.
// A screen that no owner registered shows a "not open yet" box and leads to
// the start screen; a missing service is traced once and answers a neutral
// default.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The screen's stock navigator: the current commodity's list position and
// the next screen code, carried from screen to screen.
struct T_Shuttle {
    int iNextCode = 101;
    int iHoldWord = 0;      // set by some screens (278 by the related-warrants screen)
    int iListType = 1;
    int iMarketIndex = 0;
    int iMarketWord = -1;
    int aiSelect[2] = {0, 0};
    int iListPosition = 0;
    uint8_t byMenuMark = 0;
    uint8_t byAfterScreenMark = 0;
    uint8_t byChartMark = 0;
};

struct T_EntryCall {
    const char* pszName = "";
    int iCode = 0;
    int iArg1 = 0;
    int iArg2 = 0;
    T_Shuttle* pNav = nullptr;
    std::string sText;   // a message or title, when the call has one
};
// An entry answers with the next code (screens), a key (menus), an answer
// (questions) or a result flag (services).
using T_Entry = std::function<int(T_EntryCall&)>;

// Registers (or, with an empty function, removes) the owner of a name.
void vRegisterEntry(const std::string& sName, T_Entry fn);
void vClearEntries();
bool bHasEntry(const std::string& sName);
// Every registered name, in order.
std::vector<std::string> vEntryNames();

// A screen entry: its result is the next code. Without an owner the status
// box "此功能尚未開放" shows for 3 s and the result is 101.
constexpr const char* kNotOpenYet = "此功能尚未開放";
int iRunScreenEntry(T_EntryCall& call);
// A service or dialog: its result, or iDefault without an owner (traced
// once per name).
int iCallService(T_EntryCall& call, int iDefault);
int iCallService(const char* pszName, int iDefault, int iArg1 = 0, const std::string& sText = {});
// Runs a screen's visit between the traces "[name] IN" and "[name] OUT":
// an exception that leaves it is traced and gives 101.
int32_t iRunGuardedScreen(const char* pszName, const std::function<int32_t()>& fnVisit);
