#pragma once
// The settings the screen layer reads from the configuration: the per-monitor
// lists that the configuration reader builds from "MONITORSHOW",
// "ISAUTOSPLIT" and "MINSCREENSIZE", the main displayer, the full-screen flag
// and the memory-mode keys. Built-in values until a reader sets them.
#include <cstdint>
#include <string>
#include <vector>

struct T_ScreenSettings {
    std::vector<bool> vbShown{true};
    std::vector<bool> vbSplitAllowed{true};
    std::vector<bool> vbStandardPartSize{true};
    std::vector<std::string> vsSplitLayout{""};
    std::vector<uint16_t> vnMinScreenSize;
    uint16_t nMainDisplayer = 1;
    bool bFullScreen = false;
    bool bFocusFrame = true;
    bool bSysMemNonExc = false;
    bool bSysMemExc = true;
    int iPrimaryMode = 0;
    int iOffScreenMode = 0;
    bool bFromConfiguration = false;  // set by the configuration reader
};

T_ScreenSettings& rScreenSettings();
