#pragma once
// The screen layer as the shell reaches it: screens, windows, fonts, input
// queues, boxes, the start screen, the message areas, the per-screen loop
// and the window backend's event pump.
#include "display/ScreenBackend.h"
#include "shell/CycleServices.h"

#include <string>
#include <vector>

class C_DisplayServices : public I_ScreenLayer, public I_InputSink {
public:
    // vArgs: the command line; the display options are taken out of it
    // here, and "--screen-check" runs the screen check instead of the
    // screen loop (the window smoke test reads its colour bars).
    explicit C_DisplayServices(std::vector<std::string>& vArgs);
    bool bCreateScreens() override;
    int iScreenCount() override;
    void vDestroyScreens() override;
    bool bLoadBitmapFonts() override;
    void vFreeBitmapFonts() override;
    bool bInitScreenFontSizes(int iScreen) override;
    void vSetScreenTitle(int iScreen, const std::string& sTitle) override;
    void vSizeInputQueues(int iCount) override;
    void vInstallCallbacks() override;
    void vStartScreenTimer(bool bOn) override;
    void vShowStartScreen() override;
    void vSetScreenThreadId(int iScreen, int iThreadId) override;
    bool bHasScreen(int iScreen) override;
    void vRunScreenLoop(int iScreen) override;
    void vFocusScreenWindow(int iScreen) override;
    void vShowAllScreenWindows() override;
    void vMinimiseScreenWindow(int iScreen) override;
    void vPlaceScreenWindows() override;
    void vSetFocusScreen(int iScreen) override;
    bool bIsPartScreen(int iScreen) override;
    int iZoomState(int iScreen) override;
    void vTogglePartScreenZoom(int iScreen) override;
    void vActivateScreens() override;
    bool bScreensActive() override;
    void vInitMessageAreas() override;
    void vSetFullViewport() override;
    int iScreenHeight() override;
    void vDrawStatusText(int iRow, const std::string& sText) override;
    void vShowStatusBox(const std::string& sText) override;
    void vShowErrorBox(const std::string& sText) override;
    void vSystemMessageBox(const std::string& sTitle, const std::string& sText) override;
    bool bAskYesNo(const std::string& sTitle, const std::string& sText) override;
    void vLockScreen(int iScreen) override;
    void vUnlockScreen(int iScreen) override;
    void vPumpWindowEvents() override;
    bool bWaitWindowEvents(uint32_t dwWaitMs) override;
    void vWakeWindowEvents() override;
    void vPostInputEvent(int iScreen, int iCode, int iFlags, int iX, int iY) override;
    void vPostTextEvent(int iScreen, uint16_t wChar) override;
    void vPostCharEvent(int iScreen, uint16_t wChar) override;

private:
    void vRunScreenCheck(int iScreen);

    T_BackendOptions m_tOptions;
    bool m_bScreenCheck = false;
    bool m_bClosed = false;
};
