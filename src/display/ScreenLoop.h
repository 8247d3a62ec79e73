#pragma once
// The main thread's loop that pumps window events and presents, and the
// screen check.
#include <atomic>

// Main thread: pump events, run the screen timers and upload presented
// screens until the stop flag is set or the user closes the program.
void vRunScreenLoop(const std::atomic<bool>& bStop);
// Draws the screen check pattern on the caller's screen: the 16 palette
// colours as bars, the screen's number and size, shapes below.
void vDrawScreenCheck();
