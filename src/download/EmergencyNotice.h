#pragma once
// The emergency notice the server may send with a download (EMERGY.DOC):
// shown in a window over the right half of the screen and kept as
// news00.doc for the news screens.

struct T_NoticeRect {
    int iLeft, iTop, iRight, iBottom;
};
// The window on a screen of the size with the main font size F.
T_NoticeRect tEmergencyNoticeRect(int iWidth, int iHeight, int F);

// Draws the window with its title "緊 急 通 告", shows EMERGY.DOC in the
// text viewer (ESC leaves it) and copies it to news00.doc with its times.
void vShowEmergencyNotice();
// The copy alone; false when EMERGY.DOC is missing or cannot be copied.
bool bKeepEmergencyNotice();
