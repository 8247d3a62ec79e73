#pragma once
// The key reads of text-mode screens and the global key filter every read
// passes through: emergency news, Ctrl+A (connection status), Print Screen
// (snapshot question), the restart exit and the background step.
#include <cstdint>
#include <string>

struct T_InputEvent;

// What the filter needs from the subsystems above the screen layer. The
// program installs the real services; until one is wired the built-in
// hooks trace each missing service once and do nothing.
class I_KeyFilterHooks {
public:
    virtual ~I_KeyFilterHooks() = default;
    // The calling screen loop must leave its screen (program ending).
    virtual bool bCheckExitRequest() = 0;
    // Emergency-news popup; acts only on screen 0's thread.
    virtual void vShowEmergencyNews() = 0;
    // A cycle restart is pending (name tables changed or a history download
    // finished) and no data-server history conversion is running.
    virtual bool bRestartPending() = 0;
    // Sets the screen loop's restart-exit flag.
    virtual void vSetRestartExit() = 0;
    // The periodic background step; works only on screen 0.
    virtual void vBackgroundRoutine() = 0;
    // Modal yes/no question on the caller's screen; 1 yes, 0 no.
    virtual int iAskYesNo(int iStyle, const std::string& sMessage) = 0;
    // Saves the caller's screen as a snapshot file.
    virtual void vSaveSnapshot() = 0;
    // Draws the connection status screen and returns its text.
    virtual std::string sDrawConnectionStatus() = 0;
    // Redraws the status screen (once a second while it is shown).
    virtual void vRedrawConnectionStatus() = 0;
    // Puts back what the status screen covered.
    virtual void vRestoreStatusScreen() = 0;
    // Appends the LAN data server's node list.
    virtual void vAppendServerNodeList(std::string& sText) = 0;
};
I_KeyFilterHooks& rKeyFilterHooks();
// Null restores the built-in hooks. The caller keeps the hooks alive.
void vSetKeyFilterHooks(I_KeyFilterHooks* pHooks);

int iPollKeyRaw();
int iPollKey();
// The key poll of a long computation (a search over the market, a print
// loop) that asks once per stock: presents the screen and reads one event
// at most once every 10 ms of the calling thread, and answers 0 at once in
// between. It never sleeps, so the computation keeps its own speed and a
// key still stops it within 10 ms of the next stock.
int iPollKeyPaced();
int iWaitKey();
void vFilterGlobalKey(uint32_t& dwCode);
void vFilterGlobalKeyEvent(T_InputEvent& ev);
void vAskPrintScreen();
void vShowConnectionStatus();
// A print question is open (Print Screen passes the filter meanwhile).
bool bPrintQuestionOpen();
