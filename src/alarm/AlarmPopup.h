#pragma once
// The alarm popup of the first screen: a message box that stays for its
// display time, or until ESC or "G" is pressed.
#include "alarm/AlarmMessage.h"

#include <functional>

namespace N_GUI {
class C_Application;
struct T_GuiEvent;
}

namespace N_Alarm {

class C_AlarmPopup : public I_AlarmPopup {
public:
    // The next input event of the screen (by default the application's,
    // which presents the screen first) and the 10 ms pause of the loop.
    using T_EventSource = std::function<N_GUI::T_GuiEvent()>;
    using T_Pause = std::function<void(uint32_t)>;

    C_AlarmPopup();
    ~C_AlarmPopup() override;
    void vSetEventSource(T_EventSource fn, T_Pause fnPause);
    void vShowPopup(const std::string& sText, int32_t iDisplayMs) override;

    // The text last shown (as set into the box).
    const std::string& sLastText() const { return m_sText; }

private:
    std::string m_sText;
    T_EventSource m_fnEvent;
    T_Pause m_fnPause;
};

}  // namespace N_Alarm
