#pragma once
// The chart screens' popup menus as menu-description texts: the day and
// minute main menus (F1), the data-source submenus of the day screen, the
// screen menu of the right button and the line-drawing menu (]). A chosen
// row's Return comes back as a key code that the screen handles as typed.
#include <string>
#include <vector>

// What the main menus depend on.
struct T_ChartMenuState {
    // Neither an international index nor an exchange rate, no market id, not
    // of the international-finance kernel.
    bool bOrdinary = true;
    // "滑鼠作用" (absent or empty: on) and "模擬K線" of "通用/一般".
    bool bMouseOn = true;
    bool bSimulatedBars = false;
    // The linkage channel (-1 off).
    int iLinkChannel = -1;
};
// The window's stored linkage channel ("連動機制", row "連動", column
// "Data") into iChannel; without the set, the table or the row it keeps
// its value. A stored value outside -1..9 reads as 0, as the frame reads it.
void vLoadLinkChannel(int& iChannel);
std::string sDayMainMenuText(const T_ChartMenuState& t);
std::string sMinuteMainMenuText(const T_ChartMenuState& t);

// The submenu a data-source key opens (A_A, A_Q, A_V, A_W, HIDE_KEY_LSTORE_M,
// CA_F); empty for another key. Without CA_F for the overlay chooser.
std::string sDataSourceMenuText(int iKey, bool bWithTrendSeries = true);

// The right button's screen menu.
struct T_ScreenMenuState {
    // The names of the ten setting groups (empty when the name list cannot be had).
    std::vector<std::string> vGroupNames;
    int iStoredLinkChannel = -1;
    bool bDivUse = true;
    bool bMouseOn = true;
};
std::string sTekScreenMenuText(const T_ScreenMenuState& t);
std::string sTekLineMenuText();

// Runs a menu text: the chosen row's key code, 0 when nothing was chosen.
// Placement and row count as the popup menu takes them (0, 0: centred).
int iRunChartMenu(const std::string& sText, int iPlacement = 0, int iRows = 0);
// The ten group names of the setting-group list.
std::vector<std::string> vSettingGroupNames();

// The number prompt of the chart screens: digits up to iMaxDigits, ENTER
// gives the number (1 when empty or 0), ESC -1, the closing code -64537 and
// the redraw request -65385.
constexpr int kAskNumberClosing = -64537;
constexpr int kAskNumberRedraw = -65385;
int iAskNumber(const std::string& sTitle, int iMaxDigits);
// The period menu of the chart screens: the twelve periods, then the item
// HIDE_KEY_A1 with the title.
std::string sPeriodMenuText(const char* pszLastTitle);
