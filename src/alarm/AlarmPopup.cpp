#include "alarm/AlarmPopup.h"

#include "display/KeyCode.h"
#include "gui/Application.h"
#include "gui/GuiEvent.h"
#include "gui/MessageBox.h"
#include "platform/Clock.h"

namespace N_Alarm {

C_AlarmPopup::C_AlarmPopup()
    : m_fnEvent([] { return N_GUI::C_Application::vGetEvent(); }),
      m_fnPause([](uint32_t dw) { N_Platform::vSleep(dw); }) {}

C_AlarmPopup::~C_AlarmPopup() = default;

void C_AlarmPopup::vSetEventSource(T_EventSource fn, T_Pause fnPause) {
    m_fnEvent = std::move(fn);
    m_fnPause = std::move(fnPause);
}

void C_AlarmPopup::vShowPopup(const std::string& sText, int32_t iDisplayMs) {
    m_sText = sText;
    N_GUI::C_Application tApp;
    N_GUI::N_Controls::C_MessageBox tBox;
    tApp.vAddControl(&tBox);
    tBox.vSetMessage(sText);
    tBox.vWrapMessage();
    tBox.vDraw();
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    const uint32_t dwSpan = iDisplayMs > 0 ? static_cast<uint32_t>(iDisplayMs) : 0;
    for (;;) {
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (N_Platform::iTickDiff(dwNow, dwStart) < 0 || N_Platform::bTickElapsed(dwNow, dwStart, dwSpan)) break;
        N_GUI::T_GuiEvent e = m_fnEvent();
        tApp.bDispatchEvent(&e);
        m_fnPause(10);
        if (e.iKind == N_GUI::GUI_EVENT_KEY && (e.iCode == KEY_ESC || e.iCode == 'G')) break;
        if (e.iCode == N_GUI::GUI_CODE_CLOSING) break;
    }
    tApp.vRemoveControl(&tBox);
}

}  // namespace N_Alarm
