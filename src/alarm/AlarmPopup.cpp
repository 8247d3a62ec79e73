#include "alarm/AlarmPopup.h"

#include "foundation/KeyCode.h"
#include "gui/Application.h"
#include "gui/GuiEvent.h"
#include "gui/MessageBox.h"
#include "platform/Clock.h"

namespace N_Alarm {

namespace {

// A key or character that the popup has no use for: the screen's.
bool bScreenInput(const N_GUI::T_GuiEvent& e) {
    if (e.iKind == N_GUI::GUI_EVENT_CHAR) return true;
    return e.iKind == N_GUI::GUI_EVENT_KEY && e.iCode != 0 && e.iCode != KEY_ESC && e.iCode != 'G' &&
           e.iCode != N_GUI::GUI_CODE_CLOSING;
}

}  // namespace

C_AlarmPopup::C_AlarmPopup()
    : m_fnEvent([] { return N_GUI::C_Application::vGetEvent(); }),
      m_fnPause([](uint32_t dw) { N_Platform::vSleep(dw); }),
      m_fnGiveBack([](const std::vector<N_GUI::T_GuiEvent>& v) {
          // Each goes in front of the queue: the last first.
          for (auto it = v.rbegin(); it != v.rend(); ++it) N_GUI::C_Application::vUnreadEvent(*it);
      }) {}

C_AlarmPopup::~C_AlarmPopup() = default;

void C_AlarmPopup::vSetEventSource(T_EventSource fn, T_Pause fnPause, T_GiveBack fnGiveBack) {
    m_fnEvent = std::move(fn);
    m_fnPause = std::move(fnPause);
    m_fnGiveBack = std::move(fnGiveBack);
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
    // Keys typed (or scripted) while the popup is up were lost before: a
    // user's F8 or ENTER meant for the screen under it did nothing.
    std::vector<N_GUI::T_GuiEvent> vScreens;
    for (;;) {
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (N_Platform::iTickDiff(dwNow, dwStart) < 0 || N_Platform::bTickElapsed(dwNow, dwStart, dwSpan)) break;
        N_GUI::T_GuiEvent e = m_fnEvent();
        if (bScreenInput(e)) {
            vScreens.push_back(e);
            // The box's timers still run.
            e = N_GUI::T_GuiEvent();
        }
        tApp.bDispatchEvent(&e);
        m_fnPause(10);
        if (e.iKind == N_GUI::GUI_EVENT_KEY && (e.iCode == KEY_ESC || e.iCode == 'G')) break;
        if (e.iCode == N_GUI::GUI_CODE_CLOSING) break;
    }
    tApp.vRemoveControl(&tBox);
    if (!vScreens.empty() && m_fnGiveBack) m_fnGiveBack(vScreens);
}

}  // namespace N_Alarm
