#include "display/KeyFilter.h"

#include "display/ConnectionStatus.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyScript.h"
#include "display/ScreenSnapshot.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <atomic>
#include <cstdio>

namespace {

class C_BuiltinKeyFilterHooks : public I_KeyFilterHooks {
public:
    bool bCheckExitRequest() override { return vMissing(0, "exit test"), false; }
    void vShowEmergencyNews() override { vMissing(1, "emergency news"); }
    bool bRestartPending() override { return vMissing(2, "restart flags"), false; }
    void vSetRestartExit() override { vMissing(2, "restart flags"); }
    void vBackgroundRoutine() override { vMissing(3, "background routine"); }
    int iAskYesNo(int, const std::string&) override { return vMissing(4, "yes/no dialog"), 0; }
    // The snapshot and the status panel are the screen layer's own.
    void vSaveSnapshot() override { vSaveScreenSnapshot(); }
    std::string sDrawConnectionStatus() override {
        std::string s;
        vDrawConnectionStatus(&s);
        return s;
    }
    void vRedrawConnectionStatus() override { vDrawConnectionStatus(nullptr); }
    void vRestoreStatusScreen() override { ::vRestoreStatusScreen(); }
    void vAppendServerNodeList(std::string&) override { vMissing(7, "server node list"); }

private:
    void vMissing(int i, const char* pszWhat) {
        if (!m_abTraced[i].exchange(true)) iBugOut(0, "key filter: %s not attached", pszWhat);
    }
    std::atomic<bool> m_abTraced[8]{};
};

C_BuiltinKeyFilterHooks g_builtinHooks;
std::atomic<I_KeyFilterHooks*> g_pHooks{nullptr};

// Plain flag shared by all screen threads: it only keeps one question from
// stacking on another.
std::atomic<bool> g_bPrintQuestionOpen{false};

// Text-mode file: CR LF line ends.
void vWriteStatusFile(const std::string& sText) {
    FILE* f = N_Platform::pOpenFile("CntSta.txt", "wb");
    if (!f) {
        iBugOut(0, "CntSta.txt cannot be written");
        return;
    }
    std::string out;
    out.reserve(sText.size() + sText.size() / 16);
    for (size_t i = 0; i < sText.size(); ++i) {
        if (sText[i] == '\n' && (i == 0 || sText[i - 1] != '\r')) out += '\r';
        out += sText[i];
    }
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
}

}  // namespace

I_KeyFilterHooks& rKeyFilterHooks() {
    I_KeyFilterHooks* p = g_pHooks.load(std::memory_order_acquire);
    return p ? *p : g_builtinHooks;
}

void vSetKeyFilterHooks(I_KeyFilterHooks* pHooks) { g_pHooks.store(pHooks, std::memory_order_release); }

bool bPrintQuestionOpen() { return g_bPrintQuestionOpen.load(); }

int iPollKeyRaw() {
    I_InputHost& host = rInputHost();
    vCheckDrawnText();
    host.vFlushScreen();
    host.vSleep(10);
    T_InputEvent ev;
    int code = iReadInputEvent(ev);
    return code == KEY_CHAR_EVENT ? 0 : code;
}

namespace {

// One filtered event of the caller's queue, after presenting its screen and
// an optional pause; a character's key event, if any, follows the code.
int iPollFilteredKey(uint32_t dwPauseMs) {
    if (rKeyFilterHooks().bCheckExitRequest()) return KEY_CLOSING;
    I_InputHost& host = rInputHost();
    vCheckDrawnText();
    host.vFlushScreen();
    if (dwPauseMs > 0) host.vSleep(dwPauseMs);
    T_InputEvent ev;
    iReadInputEvent(ev);
    vFilterGlobalKeyEvent(ev);
    return ev.wCode == KEY_CHAR_EVENT ? 0 : ev.wCode;
}

}  // namespace

int iPollKey() { return iPollFilteredKey(10); }

int iPollKeyPaced() {
    constexpr uint32_t kPaceMs = 10;
    thread_local uint32_t t_dwLast = 0;
    thread_local bool t_bPolled = false;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (t_bPolled && !N_Platform::bTickElapsed(dwNow, t_dwLast, kPaceMs)) return 0;
    t_bPolled = true;
    t_dwLast = dwNow;
    return iPollFilteredKey(0);
}

int iWaitKey() {
    int code = iPollKey();
    while (code == 0) {
        I_InputHost& host = rInputHost();
        bOfferScriptedKey();
        host.vFlushScreenLocked();
        host.vSleep(10);
        code = iPollKey();
    }
    return code;
}

namespace {

// The filter of a read code; a pending restart turns it into KEY_CLOSING,
// and pbRestart says so.
void vFilterCode(uint32_t& dwCode, bool* pbRestart) {
    I_KeyFilterHooks& hooks = rKeyFilterHooks();
    hooks.vShowEmergencyNews();
    if (dwCode == KEY_CTRL_A) {
        vShowConnectionStatus();
        dwCode = 0;
    } else if (dwCode == KEY_PRINT_SCRN && !g_bPrintQuestionOpen.load()) {
        vAskPrintScreen();
        dwCode = 0;
    } else if (hooks.bRestartPending()) {
        hooks.vSetRestartExit();
        dwCode = KEY_CLOSING;
        *pbRestart = true;
    }
    hooks.vBackgroundRoutine();
}

}  // namespace

// The restart closes the reading screen: a key it had read goes back to
// the queue, so that the screen built after the restart takes it (keys
// typed while the name tables were being taken were lost before).
void vFilterGlobalKey(uint32_t& dwCode) {
    const uint32_t dwRead = dwCode;
    bool bRestart = false;
    vFilterCode(dwCode, &bRestart);
    // Only the code is known here: a mouse event's position is not, so it is not given back.
    if (bRestart && dwRead != 0 && dwRead != KEY_CHAR_EVENT && !bIsMouseCode(dwRead)) {
        T_InputEvent ev;
        ev.wCode = static_cast<uint16_t>(dwRead);
        vUnreadInputEvent(ev);
    }
}

void vFilterGlobalKeyEvent(T_InputEvent& ev) {
    const T_InputEvent tRead = ev;
    uint32_t code = ev.wCode;
    bool bRestart = false;
    vFilterCode(code, &bRestart);
    if (bRestart) vUnreadInputEvent(tRead);
    ev.wCode = static_cast<uint16_t>(code);
}

void vAskPrintScreen() {
    g_bPrintQuestionOpen.store(true);
    if (rKeyFilterHooks().iAskYesNo(1, "確定列印嗎?") == 1) rKeyFilterHooks().vSaveSnapshot();
    g_bPrintQuestionOpen.store(false);
}

void vShowConnectionStatus() {
    I_KeyFilterHooks& hooks = rKeyFilterHooks();
    I_InputHost& host = rInputHost();
    std::string sText = hooks.sDrawConnectionStatus();
    hooks.vAppendServerNodeList(sText);
    vWriteStatusFile(sText);

    uint32_t dwLast = N_Platform::dwGetTickCount();
    for (;;) {
        uint32_t dwNow = N_Platform::dwGetTickCount();
        // A wrap of the tick count counts as elapsed too.
        if (dwNow < dwLast || dwNow - dwLast > 1000) {
            hooks.vRedrawConnectionStatus();
            dwLast = dwNow;
        }
        bOfferScriptedKey();
        host.vFlushScreenLocked();
        host.vSleep(10);
        T_InputEvent ev;
        int code = iReadInputEvent(ev);
        if (code == 0) continue;
        if (code == KEY_PRINT_SCRN) {
            if (g_bPrintQuestionOpen.load()) break;
            vAskPrintScreen();
            continue;
        }
        if (bIsMouseCode(static_cast<uint32_t>(code))) {
            if (code == MOUSE_LBUTTON_DOWN || code == MOUSE_RBUTTON_DOWN) break;
            continue;
        }
        if (code == KEY_CHAR_EVENT) continue;
        break;
    }
    hooks.vRestoreStatusScreen();
}
