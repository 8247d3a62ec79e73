// The function list of the main-menu screen: the program's functions as
// keys with their labels in the key-help window.
#pragma once

#include "gui/HelpWindow.h"

#include <cstdint>
#include <vector>

namespace N_Frame {

// The CONFIG.DAT switches that decide the trade-report entries.
struct T_MainListSwitches {
    bool bUsedDeal = false;
    bool bDealOnly = false;
    bool bInquireDeal = false;
    bool bInquireCash = false;
    bool bInquireGhr = false;
};
// The switches as the configuration read them.
T_MainListSwitches tMainListSwitches();

// Kind 1 the first screen, kind 2 the other screens and LAN client nodes;
// any other kind gives no entries.
std::vector<N_GUI::T_HelpEntry> vMainFunctionEntries(int32_t iKind, const T_MainListSwitches& t);

// Runs the list in the help window: the chosen entry's key, 0xFC18 for ESC
// or closing, 0xFFB0 for a click outside or the right button, 0xFF69 the
// redraw key.
int32_t iShowMainFunctionList(int32_t iKind, int32_t bShownBefore);

}  // namespace N_Frame
