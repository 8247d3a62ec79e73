/*
 * Reads raw input, turns it into GUI events and hands them to the controls of one screen. A loop
 * calls vGetEvent and passes the result to bDispatchEvent, which tries the mouse targets, then the
 * focused control, then the timers. Controls are borrowed pointers: they are linked to and
 * unlinked from the application here, but not deleted.
 */
#include "gui/Application.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "gui/Control.h"
#include "platform/Clock.h"

#include <algorithm>

namespace N_GUI {

C_Application::C_Application() {
    // False also when no screen (and so no queue) exists: 0 is remembered.
    m_cSavedQueueMark = bSetMoveTracking(true) ? 1 : 0;
}

C_Application::~C_Application() {
    bSetMoveTracking(m_cSavedQueueMark != 0);
    std::vector<C_Control*> vControls;
    // The list is emptied first, so a control that calls vRemoveControl while being unlinked finds
    // nothing and cannot upset the loop.
    vControls.swap(m_vControls);
    for (C_Control* p : vControls) p->vSetApplication(nullptr);
    m_pCapture = m_pFocus = m_pHover = nullptr;
    m_lTimers.clear();
}

void C_Application::vAddControl(C_Control* pControl) {
    if (!pControl) return;
    pControl->vSetApplication(this);
    // A control added twice keeps its first place. The order matters, as bDispatchEvent tries the
    // last added first.
    if (std::find(m_vControls.begin(), m_vControls.end(), pControl) == m_vControls.end())
        m_vControls.push_back(pControl);
}

void C_Application::vRemoveControl(C_Control* pControl) {
    auto it = std::find(m_vControls.begin(), m_vControls.end(), pControl);
    if (it == m_vControls.end()) return;
    m_vControls.erase(it);
    pControl->vSetApplication(nullptr);
    vForgetControl(pControl);
}

void C_Application::vForgetControl(const C_Control* pControl) {
    if (m_pCapture == pControl) m_pCapture = nullptr;
    if (m_pFocus == pControl) m_pFocus = nullptr;
    if (m_pHover == pControl) m_pHover = nullptr;
}

// One timer exists per pair of control and callback; asking again changes its period, and 0 stops
// it. The pointer leads into a list node and holds until vRunTimers unlinks the stopped entry.
T_GuiTimer* C_Application::pSetTimer(C_Control* pControl, PFN_GuiTimer pfnCallback, int32_t iPeriod) {
    for (T_GuiTimer& t : m_lTimers) {
        if (t.pControl != pControl || t.pfnCallback != pfnCallback) continue;
        if (t.iPeriod != iPeriod) {
            // dwLast stays: a shorter period can make the timer due at once.
            t.iPeriod = iPeriod;
            // With a last firing at 1000 and the period cut from 500 to 100 at tick 1300, the due
            // tick becomes 1100 and the next pass fires.
            t.dwDue = t.dwLast + static_cast<uint32_t>(iPeriod);
        }
        return &t;
    }
    if (iPeriod == 0) return nullptr;
    T_GuiTimer t;
    t.pControl = pControl;
    t.pfnCallback = pfnCallback;
    t.iPeriod = iPeriod;
    t.dwLast = N_Platform::dwGetTickCount();
    t.dwDue = t.dwLast + static_cast<uint32_t>(iPeriod);
    m_lTimers.push_back(t);
    return &m_lTimers.back();
}

void C_Application::vRestartTimer(C_Control* pControl, PFN_GuiTimer pfnCallback) {
    for (T_GuiTimer& t : m_lTimers) {
        if (t.pControl != pControl || t.pfnCallback != pfnCallback || t.iPeriod == 0) continue;
        t.dwLast = N_Platform::dwGetTickCount();
        t.dwDue = t.dwLast + static_cast<uint32_t>(t.iPeriod);
    }
}

bool bTimerDue(uint32_t dwNow, uint32_t dwLast, uint32_t dwDue) {
    // No wrap inside the window: from 1000 to 1500 the timer is due at 1501, not yet at 1500. A
    // now below dwLast means that the tick count itself has wrapped.
    if (dwDue >= dwLast) return dwNow < dwLast || dwNow > dwDue;
    // The due tick wrapped: dwLast 0xFFFFFFF0 with a period of 32 gives 0x10, so the timer is due
    // from 0x11 on.
    return dwDue < dwNow && dwNow < dwLast;
}

void C_Application::vRunTimers() {
    // List iterators stay valid while callbacks append timers or stop
    // others; stopped entries are only unlinked here.
    for (auto it = m_lTimers.begin(); it != m_lTimers.end();) {
        if (it->iPeriod == 0) {
            it = m_lTimers.erase(it);
            continue;
        }
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (bTimerDue(dwNow, it->dwLast, it->dwDue)) {
            T_GuiEvent ev;
            ev.iKind = GUI_EVENT_TIMER;
            ev.iPeriod = it->iPeriod;
            if (it->pfnCallback) it->pfnCallback(it->pControl, &ev);
            // Counted from the tick read before the callback, so missed periods are not made up. A
            // callback that stops its own timer leaves period 0, and the next pass unlinks it.
            it->dwLast = dwNow;
            it->dwDue = dwNow + static_cast<uint32_t>(it->iPeriod);
        }
        ++it;
    }
}

static bool bUnderPointer(const C_Control* p, int32_t x, int32_t y) { return p->bHitTest(x, y); }

// True only when an uncaptured mouse event was taken by a control; that path skips the focused
// control and the timers. Captured mouse events go on to both, whatever the capturing control
// answered.
bool C_Application::bDispatchEvent(T_GuiEvent* pEvent) {
    if (!pEvent) return false;
    if (pEvent->iKind == GUI_EVENT_MOUSE) {
        if (m_pCapture) {
            m_pCapture->bDeliverMouseEvent(pEvent);
        } else {
            for (size_t i = m_vControls.size(); i-- > 0;) {
                C_Control* p = m_vControls[i];
                if (bUnderPointer(p, pEvent->iX, pEvent->iY) && p->bDeliverMouseEvent(pEvent)) return true;
            }
        }
    }
    // Gets events of every kind, mouse and timerless idle ones included, so a vOnKey must test
    // iKind itself.
    if (m_pFocus) m_pFocus->vOnKey(pEvent);
    vRunTimers();
    return false;
}

T_GuiEvent C_Application::vGetEvent() {
    T_GuiEvent ev;
    // Tested before the screen is presented, so a closing program neither draws nor sleeps here.
    if (rKeyFilterHooks().bCheckExitRequest()) {
        ev.iCode = GUI_CODE_CLOSING;
        return ev;
    }
    I_InputHost& host = rInputHost();
    host.vFlushScreen();
    host.vPauseForWork(10);
    T_InputEvent raw;
    iReadInputEvent(raw);
    vFilterGlobalKeyEvent(raw);
    const int32_t iCode = raw.wCode;
    if (iCode == 0) {
        // A dialog waiting on an empty queue takes the next scripted key.
        bOfferScriptedKey();
        return ev;
    }
    if (bIsMouseCode(static_cast<uint32_t>(iCode))) {
        ev.iKind = GUI_EVENT_MOUSE;
        ev.iCode = iCode;
        ev.iX = raw.nX;  // sign-extended from the queue's 16 bits
        ev.iY = raw.nY;
        ev.cButtons = raw.cFlags;
        return ev;
    }
    if (iCode == GUI_CODE_CHAR) {
        // The character bytes stand in x, lead byte first.
        const uint16_t w = static_cast<uint16_t>(raw.nX);
        ev.iKind = GUI_EVENT_CHAR;
        ev.iCode = iCode;
        // Any flag other than 2 counts as a single byte. With flag 2, x = 0x40A4 gives the bytes
        // A4 and 40.
        ev.cLength = raw.cFlags == 2 ? 2 : 1;
        ev.acText[0] = static_cast<char>(w & 0xFF);
        ev.acText[1] = ev.cLength == 2 ? static_cast<char>(w >> 8) : 0;
        ev.acText[2] = 0;
        return ev;
    }
    ev.iCode = iCode;
    return ev;
}

void C_Application::vUnreadEvent(const T_GuiEvent& e) {
    T_InputEvent raw;
    if (e.iKind == GUI_EVENT_CHAR) {
        // The queue's form of a character: its bytes in x, lead byte first.
        raw.wCode = static_cast<uint16_t>(GUI_CODE_CHAR);
        raw.cFlags = e.cLength == 2 ? 2 : 1;
        // The bytes are made unsigned before joining: a lead byte such as A4 in a signed char
        // would otherwise spread its sign over the second byte. A4 and 40 give 0x40A4 again.
        const uint16_t w = static_cast<uint16_t>(static_cast<uint8_t>(e.acText[0]) |
                                                 (e.cLength == 2 ? static_cast<uint8_t>(e.acText[1]) << 8 : 0));
        raw.nX = static_cast<int16_t>(w);
    } else if (e.iKind == GUI_EVENT_KEY && e.iCode > 0 && e.iCode <= 0xFFFF) {
        // The queue's code has 16 bits, hence the upper bound; 0 is the empty event and is
        // refused.
        raw.wCode = static_cast<uint16_t>(e.iCode);
    } else {
        return;
    }
    vUnreadInputEvent(raw);
}

T_GuiEvent vGetEvent() { return C_Application::vGetEvent(); }

}  // namespace N_GUI
