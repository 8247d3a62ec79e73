#pragma once
// The look of the lists' cursor bar, one for the whole process: the fill
// pattern (1 solid; patterns above 12 draw as 12) and its colour, an RGB
// value (0x00BBGGRR).
#include <cstdint>

extern int g_iCursorBarPattern;
extern uint32_t g_crCursorBarColor;
