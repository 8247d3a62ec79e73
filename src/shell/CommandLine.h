#pragma once
// The switches of the command line, applied at the start of every cycle.
// They override what CONFIG.DAT set for the rest of the process.
#include <atomic>
#include <string>

struct T_CommandSwitches {
    std::atomic<bool> bTvBigNews{false};
    // The screen loop goes to the history download at its next pass on
    // screen 0, and a LAN client may start one.
    std::atomic<bool> bTransFile{false};
    std::atomic<bool> bTvMode{false};
    std::atomic<int> iDumbTerminal{0};
    std::atomic<bool> bNodeIdGiven{false};
    std::string sNodeFolder;  // the node id followed by "\"
};
extern T_CommandSwitches g_tSwitches;

// Called by "TV_MODE" and the display words: the screen layer refreshes the
// recorded resolution class of the calling screen.
using T_ResolutionRefresh = void (*)();
void vSetResolutionRefresh(T_ResolutionRefresh pfn);

// Sets the LAN node id: the first 8 characters in upper case; the node
// folder becomes the id followed by "\" and the id is marked as given. The
// id names folders, so only [0-9A-Z] is taken; anything else refuses the id
// (traced) and leaves the node as it was.
void vSetLanNodeId(const std::string& sId);
// The LAN manager takes a given id too, after its own choice from the card
// (installed with the quote session; null: none).
using T_NodeIdSink = void (*)(const std::string& sId);
void vSetNodeIdSink(T_NodeIdSink pfn);

// Applies the switches of argv[1..iArgc-1]; argv[0] is the program's name.
void vParseCommandLine(int iArgc, const char* const* ppszArgv);
