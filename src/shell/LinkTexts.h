#pragma once
// The last linkage texts of the program: per linkage group 0-9, the last
// tick-screen text ("走勢畫面,%d,%s") and the last chart text ("技術分析,%s")
// a screen sent. Screens that open later read them to follow at once;
// every cycle starts them empty.
#include <string>

namespace N_Shell {

enum : int { kLinkTick = 0, kLinkChart = 1 };

// A group outside 0-9 or a kind other than the two changes nothing.
void vSetLastLinkText(int iKind, int iGroup, const std::string& sText);
// Empty for a group or kind outside the lists.
std::string sLastLinkText(int iKind, int iGroup);
void vResetLastLinkTexts();

}  // namespace N_Shell
