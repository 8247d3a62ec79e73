#pragma once
// What the screen layer asks of the layers above it, as the program wires
// it: the boxes' questions and teardown, the key filter's exit test and
// background step, the facts the status panel and the disconnect messages
// show, and the screen of the calling thread for the shell. Where the
// subsystem that owns an answer is not in the program yet, the answer is
// the documented fallback and the gap is traced once.
#include "display/DisplayServices.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextFileViewer.h"
#include "foundation/AppFolders.h"
#include "frame/ScreenHelpers.h"
#include "shell/ShellServices.h"

#include <atomic>

// The yes/no questions and help texts are the control toolkit's dialogs.
class C_AppBoxServices : public I_BoxServices {
public:
    int iYesNoDialog(const std::string& sText, int iStyle, int iValue, const std::string& sYes,
                     const std::string& sNo) override;
    int iHelpDialog(const std::string& sText) override;
    void vBeepAndWait(uint32_t dwMilliseconds) override;
    bool bIsLanClient() override;
    bool bConversionRunning() override;
    void vFatalTeardown() override;
    std::string sCommodityName(const T_CommodityLocator& tLocator) override;

};

// The cycle read the name tables: a name change pending now is answered by
// them and restarts nothing more.
void vNoteNameTablesReloaded();

class C_AppKeyFilterHooks : public I_KeyFilterHooks {
public:
    bool bCheckExitRequest() override;
    void vShowEmergencyNews() override;
    bool bRestartPending() override;
    void vSetRestartExit() override;
    void vBackgroundRoutine() override;
    int iAskYesNo(int iStyle, const std::string& sMessage) override;
    void vSaveSnapshot() override;
    std::string sDrawConnectionStatus() override;
    void vRedrawConnectionStatus() override;
    void vRestoreStatusScreen() override;
    void vAppendServerNodeList(std::string& sText) override;

private:
};

class C_AppDisplayFacts : public I_DisplayServices {
public:
    std::string sVersionText() override;
    bool bLanEdition() override;
    bool bLanClientNode() override;
    bool bLanDataServer() override;
    std::string sNodeId() override;
    std::string sSupportPhone() override;
    int iBoxPattern() override;
    void vReadConnectionFacts(T_ConnectionFacts& t) override;
    int iSessionState() override;
    void vSetNameTableRepair(bool bOn) override;
    void vShowStatusBox(const std::string& sText) override;
    void vShowErrorBox(int iType, const std::string& sText) override;
    bool bSaveUnifiedFont(int iScreen, int iSecondSize) override;

    // Set by the disconnect message of a failed link (states 2 and 3).
    std::atomic<bool> m_bNameTableRepair{false};

private:
    std::atomic<bool> m_bFontTraced{false};
};

class C_AppShellScreens : public I_ShellScreens {
public:
    int iCurrentScreenIndex() override;
    int iCurrentMonitorNumber() override;
    T_ScreenRect tCurrentMonitorRect() override;
    bool bFullScreen() override;
    void vActivateScreens(bool bFullScreen) override;
    void vInvalidateAllScreens() override;
};

// The shell's menus, pauses and texts: the list menu of the menu engine,
// the boxes' pause and the text viewer.
class C_AppShellDialogs : public I_ShellDialogs {
public:
    void vBeepAndWait(uint32_t dwMilliseconds) override;
    int iShowListMenu(const std::vector<std::string>& vItems) override;
    void vShowTextFile(const std::string& sPath, const std::string& sTitle) override;
};

// The five, installed into the screen layer and the shell for the life of
// the object, with the shell's own screens registered by name (the
// bulletin list).
// Whether the quote-server session is up, for the waits after a beep.
class C_AppSessionState : public N_Frame::I_SessionState {
public:
    bool bSessionActive() override;
};

// The text viewer's code entry: a digit opens the stock-code key-in box
// of the stock lists; the chosen commodity's code and name.
class C_AppViewerStockEntry : public I_ViewerStockEntry {
public:
    bool bKeyInStockCode(int iFirstKey, T_CommodityLocator& tLocator) override;
    std::string sCommodityCode(const T_CommodityLocator& tLocator) override;
    std::string sCommodityName(const T_CommodityLocator& tLocator) override;
};

// The screens as the folder helpers see them: the calling thread's screen
// (SYSTEM\NN\ of its window), the screen count and the LAN node's folder.
class C_AppFolderEnvironment : public I_FolderEnvironment {
public:
    bool bNetworkMode() const override;
    std::string sNodeFolder() const override;
    int iScreenCount() const override;
    int iCurrentScreenIndex() const override;
};

class C_ScreenLayerServices {
public:
    C_ScreenLayerServices();
    ~C_ScreenLayerServices();
    C_ScreenLayerServices(const C_ScreenLayerServices&) = delete;
    C_ScreenLayerServices& operator=(const C_ScreenLayerServices&) = delete;

private:
    C_AppBoxServices m_tBoxes;
    C_AppKeyFilterHooks m_tKeys;
    C_AppDisplayFacts m_tFacts;
    C_AppShellScreens m_tScreens;
    C_AppShellDialogs m_tDialogs;
    C_AppSessionState m_tSession;
    C_AppViewerStockEntry m_tViewerEntry;
    C_AppFolderEnvironment m_tFolders;
};
