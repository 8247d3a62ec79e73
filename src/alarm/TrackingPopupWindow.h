#pragma once
// The first screen's popup window of the tracking systems: a framed box in
// the bottom right corner naming the system, the time, the stock and the
// alert, with its beep and key wait; and the screens' side of it, which
// shows the queued popups from their idle steps and takes the jump Enter
// asked for.
namespace N_Frame {
class I_PopupAlarmWindow;
}

namespace N_Alarm {

class I_PopupDisplay;

// Draws through the calling thread's screen.
I_PopupDisplay& rTrackingPopupDisplay();
N_Frame::I_PopupAlarmWindow& rTrackingPopupWindow();

// The box of a popup on a screen W x H with font size F.
struct T_PopupBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
T_PopupBox tPopupBox(int iWidth, int iHeight, int iFont);
// The key wait and beep of a system, in ms.
int iPopupWaitMs(int iSystem);
int iPopupBeepMs(int iSystem);

}  // namespace N_Alarm
