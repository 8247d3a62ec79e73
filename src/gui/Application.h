#pragma once
// The event-loop owner of one GUI screen run or one modal dialog: the live
// controls, their timers, and the capture, focus and hover controls.
// Everything here runs on the thread of one screen.
#include "gui/GuiEvent.h"

#include <cstdint>
#include <list>
#include <vector>

namespace N_GUI {

class C_Control;

typedef void (*PFN_GuiTimer)(C_Control* pControl, T_GuiEvent* pEvent);

struct T_GuiTimer {
    C_Control* pControl = nullptr;
    PFN_GuiTimer pfnCallback = nullptr;
    int32_t iPeriod = 0;     // ms; 0 stopped
    uint32_t dwLast = 0;     // tick of the last firing or of creation
    uint32_t dwDue = 0;      // dwLast + iPeriod
};

class C_Application {
public:
    C_Application();
    virtual ~C_Application();
    C_Application(const C_Application&) = delete;
    C_Application& operator=(const C_Application&) = delete;

    void vAddControl(C_Control* pControl);
    void vRemoveControl(C_Control* pControl);
    // Null when a period of 0 was asked for a timer that does not exist.
    T_GuiTimer* pSetTimer(C_Control* pControl, PFN_GuiTimer pfnCallback, int32_t iPeriod);
    // A running timer counts its period again from now.
    void vRestartTimer(C_Control* pControl, PFN_GuiTimer pfnCallback);
    void vRunTimers();
    bool bDispatchEvent(T_GuiEvent* pEvent);

    // Reads the next input event of the calling thread's screen: presents
    // the screen and sleeps 10 ms first, unless the program is closing.
    static T_GuiEvent vGetEvent();
    // Gives a key or character event that vGetEvent read back to the calling
    // thread's screen queue, to be read first again; other kinds and the
    // empty event are not given back.
    static void vUnreadEvent(const T_GuiEvent& e);

    void vSetCapture(C_Control* pControl) { m_pCapture = pControl; }
    void vReleaseCapture() { m_pCapture = nullptr; }
    // Clears the capture, focus and hover places that point to a control.
    void vForgetControl(const C_Control* pControl);

    uint8_t m_cSavedQueueMark = 0;
    C_Control* m_pCapture = nullptr;
    C_Control* m_pFocus = nullptr;
    C_Control* m_pHover = nullptr;
    std::vector<C_Control*> m_vControls;
    std::list<T_GuiTimer> m_lTimers;
};

// The free form of C_Application::vGetEvent.
T_GuiEvent vGetEvent();

// The closed-window test of the timers: due when now lies outside the
// window from dwLast to dwDue, the window wrapping with the tick count.
bool bTimerDue(uint32_t dwNow, uint32_t dwLast, uint32_t dwDue);

}  // namespace N_GUI
