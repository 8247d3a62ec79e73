#pragma once
// The menu texts of the quote screens: the main menu (the command map of the
// system), the short quote menu, the layout-scenario sub-menu that many
// screens append, and the store of a window's link channel.
#include <string>

namespace N_Frame {

// Variant 0-14 by the quote kind; the screen index decides the tool rows
// (-1: the calling screen).
void vBuildMainMenu(std::string& sText, int iVariant, int iScreen = -1);
void vBuildQuoteMenu(std::string& sText, int iVariant, bool bFull, bool bLinkable, bool bLinkOpen, int iScreen = -1);
void vBuildQuoteShortMenu(std::string& sText, int iVariant, bool bLinkable, bool bLinkOpen, int iScreen = -1);
// Appends the "情境看盤" sub-menu and the save row.
void vAppendLayoutMenu(std::string& sText);
// Channel -1 to 9 (others give 0) into the window's "連動機制" setting.
void vSaveLinkChannel(int iChannel);
// The stored channel: 0 without the table or its row, and for a value
// outside -1..9.
int iLoadLinkChannel();
// The quote linkage of a list screen, only while IS_QuoControl is on:
// "走勢畫面,<screen>,<key text>" and "技術分析,<key text>", each with its
// terminating zero, on "連動機制#00"; both are kept as group 0's last texts.
void vSendQuoteLinkage(int iScreen, const std::string& sKeyText);

}  // namespace N_Frame
