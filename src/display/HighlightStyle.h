#pragma once
// The fill style of highlighted areas: 1 (solid) at start; the display
// switch flips it to 11 and back by exclusive-or with 10.
#include <atomic>

extern std::atomic<int> g_iHighlightStyle;
