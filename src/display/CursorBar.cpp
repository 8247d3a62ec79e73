#include "display/CursorBar.h"

int g_iCursorBarPattern = 1;
uint32_t g_crCursorBarColor = 0x00FF0000;
