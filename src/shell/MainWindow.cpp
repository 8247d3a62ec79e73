/*
 * Turns window messages into input events, window actions and saved state. bScreenWindowMessage
 * sorts a screen's messages: key presses go through bKeyDown, Alt+Enter through bAltEnter, while
 * characters and mouse messages are posted to the input queue directly. g_tWin carries what one
 * message leaves for a later one, such as modifier bits, characters to skip and the last button
 * position. The suspend and resume functions hold screen threads by their drawing locks, so a
 * suspend needs its matching resume. iMainWindowProc serves the tray, and C_TrayIcon keeps its tip
 * and icon behind its own mutex.
 */
#include "shell/MainWindow.h"

#include "shell/CycleServices.h"
#include "shell/MessageLoop.h"
#include "shell/ShellState.h"
#include "shell/ShellTrace.h"

#include <cctype>

using namespace N_ShellMsg;

C_TrayIcon* g_pTrayIcon = nullptr;

namespace {

T_ScreenWindowState g_tWin;
int (*g_pfnModifiers)() = nullptr;
// Held only while one of the two loops over all screens runs, so a suspend pass and a resume pass
// cannot interleave; the screens themselves stay locked after it is released.
std::recursive_mutex g_lockSuspendAll;

// The picture table of the tray: only the program's icon.
const int kTrayPictures[] = {kTrayIconResource};
constexpr int kTrayPictureCount = 1;

int iStateBit(int iVk) {
    switch (iVk) {
    case VK_SHIFT: return 1;
    case VK_CONTROL: return 2;
    case VK_MENU: return 4;
    default: return 0;
    }
}

bool bIsFKey(uint64_t w) { return w >= static_cast<uint64_t>(VK_F1) && w <= static_cast<uint64_t>(VK_F12); }

// The cast to 16 signed bits keeps negative coordinates: a low word of 0xFFF6 gives -10, not
// 65526.
int16_t nLow(int64_t l) { return static_cast<int16_t>(l & 0xFFFF); }
int16_t nHigh(int64_t l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }

void vPostKey(int iScreen, uint64_t wKey, int iMods) { rShell().pInput->vPostInputEvent(iScreen, static_cast<int>(wKey), iMods); }

void vRedraw(int iScreen) { rShell().pInput->vPostInputEvent(iScreen, VK_REDRAW_KIV); }

// Alt+Enter zooms a part screen or switches full screen on screen 0; on another screen it does
// nothing. A part screen in zoom state 2 is not toggled but still gets its fonts, message areas
// and redraw.
bool bAltEnter(int iScreen) {
    I_ScreenLayer& screens = *rShell().pScreens;
    if (screens.bIsPartScreen(iScreen)) {
        if (screens.iZoomState(iScreen) != 2) {
            // The screen threads are kept out of drawing while the zoom changes, and released
            // before the redraw is posted.
            vSuspendAllScreenThreads();
            screens.vTogglePartScreenZoom(iScreen);
            vResumeAllScreenThreads();
        }
    } else if (iScreen == 0) {
        screens.vActivateScreens();
        // The flag is read back after the switch, so the saved setting is the state the screen
        // layer really reached.
        g_tWin.bFullScreen = screens.bScreensActive();
        rShell().pSettings->vSaveFullScreenFlag(g_tWin.bFullScreen);
    } else {
        return true;
    }
    screens.bInitScreenFontSizes(iScreen);
    screens.vInitMessageAreas();
    vRedraw(iScreen);
    return true;
}

bool bKeyDown(int iScreen, uint64_t wKey) {
    const int iMods = iKeyModifiers();
    // Modifier keys count only through their bits, and VK_SNAPSHOT is posted on its release
    // instead.
    if (wKey == VK_SHIFT || wKey == VK_CONTROL || wKey == VK_MENU || wKey == VK_SNAPSHOT) return false;
    if (wKey == VK_F12 && iMods == 1) {
        rShell().pScreens->vMinimiseScreenWindow(iScreen);
        return true;
    }
    if (wKey == 'Z' && iMods == 4 && g_tStartup.iScreenCount > 1) {
        // The focus goes round: with 3 screens, screen 1 leads to 2 and screen 2 back to 0. The
        // key itself is still posted to the screen that received it.
        const int iNext = iScreen + 1 < g_tStartup.iScreenCount ? iScreen + 1 : 0;
        rShell().pScreens->vFocusScreenWindow(iNext);
        vPostKey(iScreen, wKey, iMods);
        return false;
    }
    const bool bLetterOrDigit = (wKey >= 'A' && wKey <= 'Z') || (wKey >= '0' && wKey <= '9') ||
                                (wKey >= static_cast<uint64_t>(VK_NUMPAD0) && wKey <= static_cast<uint64_t>(VK_NUMPAD9));
    // Without a modifier these arrive as characters.
    if (!bLetterOrDigit || iMods != 0) vPostKey(iScreen, wKey, iMods);
    return bIsFKey(wKey);
}

}  // namespace

T_ScreenWindowState& rScreenWindowState() { return g_tWin; }
void vResetScreenWindowState() { g_tWin = T_ScreenWindowState{}; }

C_TrayIcon::C_TrayIcon() { vShellTrace("[Tray] %s", m_sTip.c_str()); }

C_TrayIcon::~C_TrayIcon() {
    // Clears the global only when it points here, so destroying one icon does not unregister
    // another.
    if (g_pTrayIcon == this) g_pTrayIcon = nullptr;
}

void C_TrayIcon::vSetTip(const std::string& sTip) {
    std::lock_guard<std::mutex> hold(m_lock);
    // The cut comes before the comparison, so tips that differ only after byte 63 count as equal
    // and leave no trace.
    std::string s = sTip.substr(0, 63);
    if (s == m_sTip) return;
    m_sTip = s;
    vShellTrace("[Tray] %s", m_sTip.c_str());
}

void C_TrayIcon::vSetIcon(int iIcon) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (iIcon == m_iIcon) return;
    m_iIcon = iIcon;
    ++m_iIconChanges;
}

std::string C_TrayIcon::sTip() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_sTip;
}

int C_TrayIcon::iIcon() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_iIcon;
}

int C_TrayIcon::iIconChanges() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_iIconChanges;
}

// An installed query replaces the tracked key state; setting it back to null returns to
// g_tWin.iKeyState.
int iKeyModifiers() { return g_pfnModifiers != nullptr ? g_pfnModifiers() : g_tWin.iKeyState; }

void vSetKeyModifierQuery(int (*pfnQuery)()) { g_pfnModifiers = pfnQuery; }

uint16_t iMouseMessageCode(uint32_t uMsg) {
    // The codes follow the message order, so 0x0204 gives 65500 + 3 = 65503.
    if (uMsg >= WM_LBUTTONDOWN && uMsg <= WM_MBUTTONDBLCLK) return static_cast<uint16_t>(65500 + (uMsg - WM_LBUTTONDOWN));
    return 0;
}

int64_t iMainWindowProc(uint32_t uMsg, uint64_t wParam, int64_t lParam) {
    if (uMsg == WM_TIMER && wParam == kTrayTimerId) {
        if (g_pTrayIcon != nullptr) {
            // With one picture the index stays 0, so after the first tick vSetIcon finds the same
            // icon and counts no change.
            g_tWin.iTrayPicture = (g_tWin.iTrayPicture + 1) % kTrayPictureCount;
            g_pTrayIcon->vSetIcon(kTrayPictures[g_tWin.iTrayPicture]);
        }
    } else if (uMsg == WM_TRAY_ICON) {
        vShellTrace("Tray_icon");
    } else if (uMsg == WM_TRAY_CALLBACK) {
        // lParam carries the mouse message of the tray; 0x0203 is the left double click.
        if (static_cast<uint32_t>(lParam) == 0x0203) rShell().pScreens->vShowAllScreenWindows();
    } else if (uMsg == WM_DESTROY) {
        vShellTrace("Main Window Get WM_DESTROY");
    }
    return 0;
}

bool bScreenWindowMessage(int iScreen, uint32_t uMsg, uint64_t wParam, int64_t lParam) {
    I_ScreenLayer& screens = *rShell().pScreens;
    I_InputSink& input = *rShell().pInput;
    switch (uMsg) {
    case WM_SIZE:
        if (wParam == SIZE_MAXIMIZED) {
            g_tWin.bFullScreen = true;
            rShell().pSettings->vSaveFullScreenFlag(true);
            screens.bInitScreenFontSizes(0);
            vRedraw(0);
        }
        return false;
    case WM_SETFOCUS:
        g_tWin.iFocusScreen = iScreen;
        if (g_tStartup.iScreenCount > 1 && rShell().pSettings->bScreenFrameSwitch()) screens.vSetFocusScreen(iScreen);
        return false;
    case WM_DISPLAYCHANGE:
        if (iScreen == 0) screens.vPlaceScreenWindows();
        return false;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        g_tWin.iKeyState &= ~iStateBit(static_cast<int>(wParam));
        // Releasing another key during Alt also drops the Alt bit; the next WM_SYSKEYDOWN sets it
        // again.
        if (uMsg == WM_SYSKEYUP && wParam != VK_MENU) g_tWin.iKeyState &= ~4;
        if (wParam == VK_SNAPSHOT) vPostKey(iScreen, wParam, iKeyModifiers());
        return bIsFKey(wParam);
    case WM_CHAR:
        // These characters were already posted by WM_IME_CHAR, so they are dropped here to avoid
        // doubling them.
        if (g_tWin.iImeSkip > 0) {
            --g_tWin.iImeSkip;
            return false;
        }
        input.vPostTextEvent(iScreen, static_cast<uint16_t>(wParam));
        // An unmodified letter or digit was held back by bKeyDown, so its key event comes from
        // here: 'a' posts the text 'a' and then the key 'A'. The test below 128 keeps isalnum
        // within its valid range.
        if (wParam < 128 && std::isalnum(static_cast<int>(wParam)))
            input.vPostInputEvent(iScreen, std::toupper(static_cast<int>(wParam)), 0);
        return false;
    case WM_IME_CHAR:
        input.vPostCharEvent(iScreen, static_cast<uint16_t>(wParam));
        // A two-byte character is followed by two WM_CHAR messages: 0xA440 adds 2, 0x41 adds 1.
        g_tWin.iImeSkip += wParam > 0xFF ? 2 : 1;
        return false;
    case WM_SYSCOMMAND:
        if (wParam == SC_CLOSE || wParam == SC_KEYMENU) return true;
        if (wParam == VK_RETURN) return bAltEnter(iScreen);
        if (wParam == SC_MAXIMIZE || wParam == SC_MAXIMIZE2) {
            vRedraw(iScreen);
            return false;
        }
        // Window-manager commands are the window's business; only the
        // program's own command values become keys.
        if (wParam < SC_FIRST_SYSTEM) vPostKey(iScreen, wParam, iKeyModifiers());
        return false;
    case WM_SYSKEYDOWN:
        g_tWin.iKeyState |= 4;
        if (wParam == VK_RETURN) return bAltEnter(iScreen);
        return bKeyDown(iScreen, wParam);
    case WM_KEYDOWN:
        g_tWin.iKeyState |= iStateBit(static_cast<int>(wParam));
        return bKeyDown(iScreen, wParam);
    case WM_MOUSEMOVE:
        input.vPostInputEvent(iScreen, kMouseMove, static_cast<int>(wParam), nLow(lParam), nHigh(lParam));
        return false;
    case WM_MOUSEWHEEL:
        // The sign of the high word gives the direction: 0x0078 is 120, forward; 0xFF88 is -120,
        // backward. The event goes to the screen and position of the last button message.
        input.vPostInputEvent(g_tWin.iButtonScreen, static_cast<int16_t>((wParam >> 16) & 0xFFFF) > 0 ? kWheelForward : kWheelBackward,
                              0, g_tWin.iButtonX, g_tWin.iButtonY);
        return false;
    default:
        break;
    }
    // Mouse move (0x0200) and wheel (0x020A) lie just outside the button range and have returned
    // above, so they never overwrite the saved button position.
    if (const uint16_t wCode = iMouseMessageCode(uMsg)) {
        g_tWin.iButtonX = nLow(lParam);
        g_tWin.iButtonY = nHigh(lParam);
        g_tWin.iButtonScreen = iScreen;
        input.vPostInputEvent(iScreen, wCode, static_cast<int>(wParam), g_tWin.iButtonX, g_tWin.iButtonY);
        return false;
    }
    if (uMsg == kMsgCloseApplication) {
        if (iScreen == 0) rMessageLoop().vPostQuit();
        return true;
    }
    return false;
}

namespace {

// The size test comes before the element is read, and an id of 0 means no thread. Suspend and
// resume share this test, so its answer must not change between the two or a lock and its unlock
// no longer pair up.
bool bThreadOf(int i) {
    return g_tStartup.bHaveThreadArrays && i >= 0 && i < g_tStartup.iScreenCount &&
           i < static_cast<int>(g_tStartup.vThreadIds.size()) && g_tStartup.vThreadIds[i] != 0;
}

}  // namespace

// A screen thread is held, not stopped: holding its drawing lock keeps it
// out of every drawing call until the resume, and never leaves a call half
// done.
void vSuspendScreenThread(int i) {
    if (!bThreadOf(i)) return;
    vShellTrace("Suspend Thread %d", i);
    rShell().pScreens->vLockScreen(i);
}

void vResumeScreenThread(int i) {
    if (!bThreadOf(i)) return;
    vShellTrace("Resume Thread %d", i);
    rShell().pScreens->vUnlockScreen(i);
}

void vSuspendAllScreenThreads() {
    std::lock_guard<std::recursive_mutex> hold(g_lockSuspendAll);
    for (int i = 0; i < g_tStartup.iScreenCount; ++i) vSuspendScreenThread(i);
}

void vResumeAllScreenThreads() {
    std::lock_guard<std::recursive_mutex> hold(g_lockSuspendAll);
    for (int i = 0; i < g_tStartup.iScreenCount; ++i) vResumeScreenThread(i);
}
