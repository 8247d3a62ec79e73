#pragma once
// Bringing the screens up and the main thread's loop that pumps window events
// and presents. The application cycle grows around these.
#include <atomic>
#include <string>
#include <vector>

// Takes the display options out of the arguments, makes the backend,
// creates the screens and titles their windows. False when no screen could
// be made.
bool bStartScreens(std::vector<std::string>& vArgs);
// Main thread: pump events, run the screen timers and upload presented
// screens until the stop flag is set or the user closes the program.
void vRunScreenLoop(const std::atomic<bool>& bStop);
// Titles as the program gives them: screen 0 the program's name ("多螢幕"
// with several screens) and its build date, screen n "螢幕n+1".
std::string sScreenTitle(int nScreen, int nCount);
// Draws the screen check pattern on the caller's screen: the 16 palette
// colours as bars, the screen's number and size, shapes below.
void vDrawScreenCheck();
