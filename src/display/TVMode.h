#pragma once
// The command-line TV display mode: on a 640x480 screen the picture is
// drawn 40 pixels lower, and viewports set through vSetViewPortTV follow.

// Start-up sets it.
void vSetTVMode(bool bOn);
// The mode is on and the current screen is of the 640x480 class.
bool bIsTVModeScreen();
// vSetViewPort, 40 pixels lower on a TV-mode screen.
void vSetViewPortTV(int x1, int y1, int x2, int y2, int iClip);
