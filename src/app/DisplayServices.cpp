/*
 * Carries the shell's screen requests to the display layer's global functions, mostly by looking a
 * screen up by its index and doing nothing when it is absent. The display options are read at
 * construction and used when the screens are created; the callbacks, the per-screen loops and the
 * event pump then work on the global screen manager and backend. A window closed by the user is
 * noticed in the pump and reaches the loops through the exit flag and a posted key. Teardown takes
 * the hooks that draw out first, then the screens.
 */
#include "app/DisplayServices.h"

#include "display/BitmapFont.h"
#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "display/ScreenBackend.h"
#include "display/ScreenLoop.h"
#include "display/ScreenManager.h"
#include "display/StartScreen.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/WholeFile.h"
#include "frame/ScreenHelpers.h"
#include "platform/Big5.h"
#include "shell/CommandLine.h"
#include "shell/ExitCheck.h"
#include "shell/MainWindow.h"
#include "shell/ScreenDispatch.h"
#include "shell/ShellTrace.h"
#include "shell/StartUp.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

uint8_t uShellMessage(uint16_t nScreen, uint32_t uMsg, uint64_t wParam, int64_t lParam) {
    return bScreenWindowMessage(nScreen, uMsg, wParam, lParam) ? 1 : 0;
}

void vShellNotice(C_DDrawScreen* pScreen, uint32_t dwResult) {
    if (pScreen != nullptr) vScreenRedrawCallback(pScreen->m_nScreen, dwResult);
}

void vStartupLineToProgress(const char* pszLine) { vShowStartupProgress(pszLine != nullptr ? pszLine : ""); }

// What ends the program goes to the terminal too: its box may be on the
// screen only for a moment.
void vTellUser(const std::string& sTitle, const std::string& sText) {
    // The program's texts are Big5: the trace gets the bytes as they are, only the terminal copy
    // is converted to UTF-8.
    vShellTrace("[%s] %s", sTitle.c_str(), sText.c_str());
    std::fprintf(stderr, "%s: %s\n", N_Platform::sBig5ToUtf8(sTitle).c_str(), N_Platform::sBig5ToUtf8(sText).c_str());
}

// The scripted keys wait for the event pump, which delivers them on the main thread.
void vWakeForScriptedKey() {
    if (I_ScreenBackend* p = pScreenBackend()) p->vWake();
}

// Guards the calls that draw or show a box, since messages can come before the screens are created
// or after they are destroyed.
bool bHaveScreens() { return g_pScreenManager != nullptr && pFindScreenByIndex(0) != nullptr; }

}  // namespace

// The initialiser takes the display options out of vArgs first, so the search below runs over what
// is left.
C_DisplayServices::C_DisplayServices(std::vector<std::string>& vArgs) : m_tOptions(tReadBackendOptions(vArgs)) {
    auto it = std::find(vArgs.begin(), vArgs.end(), "--screen-check");
    if (it != vArgs.end()) {
        m_bScreenCheck = true;
        vArgs.erase(it);
    }
}

// The backend has to be in place before ::bCreateScreens, and the next trace line already asks it
// for its name. On failure the screen count keeps its old value and no start-up line is sent to
// the progress display.
bool C_DisplayServices::bCreateScreens() {
    const T_BackendOptions& options = m_tOptions;
    vSetKeyScript(options.sKeyScript);
    vSetScreenBackend(pCreateScreenBackend(options));
    vSetScriptedKeyWake(&vWakeForScriptedKey);
    vShellTrace("[程式初始化] display backend %s", pScreenBackend()->pszName());
    if (!::bCreateScreens()) return false;
    // This count also decides how many screens get the closing key in bWaitWindowEvents.
    g_nScreenCount = g_pScreenManager != nullptr ? g_pScreenManager->m_nScreenCount : 0;
    vSetStartupLineSink(&vStartupLineToProgress);
    return true;
}

int C_DisplayServices::iScreenCount() { return g_nScreenCount; }

void C_DisplayServices::vDestroyScreens() {
    // Both hooks draw on a screen, so they are removed before the screens go; a late start-up line
    // or save message would otherwise reach a destroyed one.
    vSetStartupLineSink(nullptr);
    vSetUnreadFileTeller(nullptr);
    if (g_pScreenManager != nullptr) ::vDestroyScreens();
    g_nScreenCount = 0;
}

bool C_DisplayServices::bLoadBitmapFonts() { return ::bLoadBitmapFonts(); }
void C_DisplayServices::vFreeBitmapFonts() { ::vFreeBitmapFonts(); }

bool C_DisplayServices::bInitScreenFontSizes(int iScreen) {
    C_DDrawScreen* p = pFindScreenByIndex(iScreen);
    return p != nullptr && ::bInitScreenFontSizes(p);
}

void C_DisplayServices::vSetScreenTitle(int iScreen, const std::string& sTitle) { ::vSetScreenTitle(iScreen, sTitle); }
void C_DisplayServices::vSizeInputQueues(int iCount) { vCreateInputQueues(iCount); }

// The message callback is stored in the manager itself, so this has to follow bCreateScreens in
// each cycle; without a manager only the global hooks are set.
void C_DisplayServices::vInstallCallbacks() {
    if (g_pScreenManager != nullptr) g_pScreenManager->m_pfnMessageCallback = &uShellMessage;
    vSetAllScreensCallback(&vShellNotice);
    vSetTvModeQuery([] { return g_tSwitches.bTvMode.load(); });
    // A save refused over a user file there but unreadable is said once on
    // the screen whose thread saves it: the one where the user changed it.
    vSetUnreadFileTeller([](const std::string& sPath) {
        // Tested before the text is fetched: sUnreadFileMessageOnce gives a text once, and a
        // thread without a screen would use it up unseen.
        if (pCurrentScreen() == nullptr) return;
        const std::string sSaid = sUnreadFileMessageOnce(sPath);
        if (sSaid.empty()) return;
        iBugOut(0, "[存檔] %s", sSaid.c_str());
        vShowErrorMessage(0, sSaid, 2.0f);
    });
}

void C_DisplayServices::vStartScreenTimer(bool bOn) {
    if (bOn) ::vStartScreenTimer();
    else ::vStopScreenTimer();
}

void C_DisplayServices::vSetScreenThreadId(int iScreen, int iThreadId) {
    if (C_DDrawScreen* p = pFindScreenByIndex(iScreen)) p->m_dwThreadId = static_cast<uint32_t>(iThreadId);
}

bool C_DisplayServices::bHasScreen(int iScreen) { return pFindScreenByIndex(iScreen) != nullptr; }

void C_DisplayServices::vShowStartScreen() {
    if (!bHaveScreens()) return;
    ::vShowStartScreen();
    vFlushScreen();
}

void C_DisplayServices::vInitMessageAreas() {
    if (bHaveScreens()) ::vInitMessageAreas();
}

// iScreen only labels the trace lines here; neither the loop nor the check's drawing calls are
// handed a screen number.
void C_DisplayServices::vRunScreenLoop(int iScreen) {
    if (m_bScreenCheck) {
        vRunScreenCheck(iScreen);
        return;
    }
    // The switches of this cycle are applied by now.
    N_Frame::vSetTVMode(g_tSwitches.bTvMode);
    const int iResult = iScreenLoop();
    if (iResult != 0) vShellTrace("[Screen %d] the screen loop ended with %d", iScreen, iResult);
}

// The screen check, then keys until ESC or the closing key (a window), or
// at once (headless, nobody types).
void C_DisplayServices::vRunScreenCheck(int iScreen) {
    vDrawScreenCheck();
    vFlushScreen();
    I_ScreenBackend* pBackend = pScreenBackend();
    if (pBackend == nullptr || std::strcmp(pBackend->pszName(), "headless") == 0) {
        vShellTrace("[Screen %d] screen check; the screen ends", iScreen);
        return;
    }
    vShellTrace("[Screen %d] screen check; ESC ends", iScreen);
    for (;;) {
        T_InputEvent ev;
        // Other input is read and dropped, one event a turn. The exit flag is tested on turns
        // without input too, so with the 20 ms sleep below the wait notices it within about a
        // turn.
        if (iReadInputEvent(ev) != 0 && (ev.wCode == 27 || ev.wCode == KEY_CLOSING)) return;
        if (g_bExitAll) return;
        vFlushScreen();
        rInputHost().vSleep(20);
    }
}

void C_DisplayServices::vFocusScreenWindow(int iScreen) {
    C_DDrawScreen* p = pFindScreenByIndex(iScreen);
    if (p != nullptr && pScreenBackend() != nullptr) pScreenBackend()->vFocusWindow(p->m_hWnd);
}

void C_DisplayServices::vShowAllScreenWindows() { ::vShowAllScreenWindows(); }
void C_DisplayServices::vMinimiseScreenWindow(int iScreen) { ::vMinimiseScreenWindow(iScreen); }
void C_DisplayServices::vPlaceScreenWindows() { ::vPlaceScreenWindows(); }
void C_DisplayServices::vSetFocusScreen(int iScreen) { ::vSetFocusScreen(iScreen); }

bool C_DisplayServices::bIsPartScreen(int iScreen) {
    C_DDrawScreen* p = pFindScreenByIndex(iScreen);
    return p != nullptr && p->m_bSplit;
}

// An absent screen gives 0 as well, so a caller that must tell the two apart asks bHasScreen
// first.
int C_DisplayServices::iZoomState(int iScreen) {
    C_DDrawScreen* p = pFindScreenByIndex(iScreen);
    return p != nullptr ? p->m_nZoomState : 0;
}

void C_DisplayServices::vTogglePartScreenZoom(int iScreen) { ::vTogglePartScreenZoom(iScreen); }
// A toggle in spite of its name: a second call undoes the first.
void C_DisplayServices::vActivateScreens() { ::vActivateScreens(!::bScreensActive()); }
bool C_DisplayServices::bScreensActive() { return ::bScreensActive(); }
// The whole screen; in TV mode a 640 x 480 screen draws 40 pixels down,
// below the TV title strip.
void C_DisplayServices::vSetFullViewport() {
    // The shift moves both edges and keeps the height: 480 rows run from 40 to 519 in TV mode,
    // otherwise from 0 to 479.
    const int d = bTvModeScreen() ? 40 : 0;
    vSetViewPort(0, d, iGetScreenWidth() - 1, iGetScreenHeight() - 1 + d, 1);
}
int C_DisplayServices::iScreenHeight() { return iGetScreenHeight(); }

// Goes to the calling thread's own screen. The lock is recursive, so a thread that already holds
// it through vLockScreen can draw here without blocking itself.
void C_DisplayServices::vDrawStatusText(int iRow, const std::string& sText) {
    C_DDrawScreen* p = pCurrentScreen();
    if (p == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(p->m_csLock);
    p->vDrawStatusText(iRow, sText);
    p->vFlush();
}

void C_DisplayServices::vShowStatusBox(const std::string& sText) {
    vShellTrace("[Status] %s", sText.c_str());
    if (bHaveScreens()) ::vShowStatusBox(sText);
}

void C_DisplayServices::vShowErrorBox(const std::string& sText) {
    vTellUser("Error", sText);
    if (bHaveScreens()) vShowErrorMessage(0, sText, 0);
}

void C_DisplayServices::vSystemMessageBox(const std::string& sTitle, const std::string& sText) { vTellUser(sTitle, sText); }

// Asked before any screen exists (the single-instance question): no box to
// ask in, so No, which leaves the other copy alone.
bool C_DisplayServices::bAskYesNo(const std::string& sTitle, const std::string& sText) {
    vTellUser(sTitle, sText + " -> No");
    return false;
}

// Each lock needs its unlock on the same thread, and the screen must live until then, because
// vUnlockScreen looks it up again by index.
void C_DisplayServices::vLockScreen(int iScreen) {
    if (C_DDrawScreen* p = pFindScreenByIndex(iScreen)) p->m_csLock.lock();
}

void C_DisplayServices::vUnlockScreen(int iScreen) {
    if (C_DDrawScreen* p = pFindScreenByIndex(iScreen)) p->m_csLock.unlock();
}

// A closed window ends every screen the cooperative way: the closing key
// and the exit flag.
void C_DisplayServices::vPumpWindowEvents() { bWaitWindowEvents(0); }

// False means there is nothing to pump, and it returns at once without waiting dwWaitMs. The call
// that finds the window closed still returns true; the calls after it return false.
bool C_DisplayServices::bWaitWindowEvents(uint32_t dwWaitMs) {
    I_ScreenBackend* pBackend = pScreenBackend();
    if (pBackend == nullptr || g_pScreenManager == nullptr || m_bClosed) return false;
    if (!pBackend->bPumpEvents(*g_pScreenManager, static_cast<int>(dwWaitMs))) {
        // Set first and not reset in this class, so each screen gets the closing key once: with 3
        // screens, one each for 0, 1 and 2.
        m_bClosed = true;
        g_bExitAll = true;
        for (int i = 0; i < g_nScreenCount; ++i) ::vPostInputEvent(KEY_CLOSING, 0, i, 0, 0);
    }
    return true;
}

void C_DisplayServices::vWakeWindowEvents() {
    if (I_ScreenBackend* pBackend = pScreenBackend()) pBackend->vWake();
}

// The global function takes the code and flags before the screen. All five values are int here, so
// a mixed-up order would go unnoticed.
void C_DisplayServices::vPostInputEvent(int iScreen, int iCode, int iFlags, int iX, int iY) { ::vPostInputEvent(iCode, iFlags, iScreen, iX, iY); }
void C_DisplayServices::vPostTextEvent(int iScreen, uint16_t wChar) { ::vPostTextEvent(iScreen, wChar); }
void C_DisplayServices::vPostCharEvent(int iScreen, uint16_t wChar) { ::vPostCharEvent(iScreen, wChar); }
