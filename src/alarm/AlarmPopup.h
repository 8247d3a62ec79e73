#pragma once
// The alarm popup of the first screen: a message box that stays for its
// display time, or until ESC or "G" is pressed. It comes unasked, over
// whatever the user is typing into: the other keys and characters read while
// it is up are the screen's, and go back to the screen's queue, in the order
// they came, when it closes.
#include "alarm/AlarmMessage.h"

#include <functional>
#include <vector>

namespace N_GUI {
class C_Application;
struct T_GuiEvent;
}

namespace N_Alarm {

class C_AlarmPopup : public I_AlarmPopup {
public:
    // The next input event of the screen (by default the application's,
    // which presents the screen first), the 10 ms pause of the loop, and the
    // return of the screen's keys (by default to the front of its queue).
    using T_EventSource = std::function<N_GUI::T_GuiEvent()>;
    using T_Pause = std::function<void(uint32_t)>;
    using T_GiveBack = std::function<void(const std::vector<N_GUI::T_GuiEvent>&)>;

    C_AlarmPopup();
    ~C_AlarmPopup() override;
    void vSetEventSource(T_EventSource fn, T_Pause fnPause, T_GiveBack fnGiveBack);
    void vShowPopup(const std::string& sText, int32_t iDisplayMs) override;

    // The text last shown (as set into the box).
    const std::string& sLastText() const { return m_sText; }

private:
    std::string m_sText;
    T_EventSource m_fnEvent;
    T_Pause m_fnPause;
    T_GiveBack m_fnGiveBack;
};

}  // namespace N_Alarm
