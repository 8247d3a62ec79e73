/*
 * Each fake registers itself with a global setter in its constructor and resets that setter to
 * null in its destructor, so it is in effect for as long as a test holds it in scope. Calls that
 * draw, sleep, ask or save append short tags ending in a semicolon to a log, which lets a test
 * compare the order of calls as one string. The two classes keep separate logs, so order between
 * them is not recorded.
 */
#pragma once
// Fakes for the key reads: a screen host whose sleeps move a manual clock,
// and key-filter hooks that record what the filter asked for.
#include "display/InputQueue.h"
#include "display/KeyFilter.h"
#include "platform/Clock.h"

#include <functional>
#include <string>
#include <vector>

class C_FakeInputHost : public I_InputHost {
public:
    C_FakeInputHost() {
        vSetInputHost(this);
        N_Platform::vSetClock(&m_clock);
    }
    // The body runs before the members are destroyed, so the global clock pointer is dropped while
    // m_clock still exists. The setters get null, not an earlier host, so hosts should not
    // overlap.
    ~C_FakeInputHost() override {
        vSetInputHost(nullptr);
        N_Platform::vSetClock(nullptr);
    }
    int iCurrentScreenIndex() override { return m_iScreen; }
    void vFlushScreen() override { m_log += "flush;"; }
    void vFlushScreenLocked() override { m_log += "present;"; }
    void vSleep(uint32_t ms) override {
        m_log += "sleep" + std::to_string(ms) + ";";
        // The tick moves before the callback runs: from tick 100, vSleep(50) logs "sleep50;" and
        // the callback already reads 150.
        m_clock.m_dwTick += ms;
        if (m_fnOnSleep) m_fnOnSleep();
    }

    int m_iScreen = 0;
    std::string m_log;
    N_Platform::C_ManualClock m_clock;
    std::function<void()> m_fnOnSleep;
};

class C_FakeKeyFilterHooks : public I_KeyFilterHooks {
public:
    C_FakeKeyFilterHooks() { vSetKeyFilterHooks(this); }
    ~C_FakeKeyFilterHooks() override { vSetKeyFilterHooks(nullptr); }

    bool bCheckExitRequest() override { return m_bExit; }
    void vShowEmergencyNews() override { m_log += "news;"; }
    bool bRestartPending() override { return m_bRestart; }
    void vSetRestartExit() override { m_log += "restart-exit;"; }
    void vBackgroundRoutine() override { m_log += "background;"; }
    int iAskYesNo(int style, const std::string& msg) override {
        m_log += "ask" + std::to_string(style) + ";";
        m_sQuestion = msg;
        // The question is stored before the callback and the answer is read after it, so a
        // callback can inspect m_sQuestion and set m_iAnswer for this same question.
        if (m_fnDuringQuestion) m_fnDuringQuestion();
        return m_iAnswer;
    }
    void vSaveSnapshot() override { m_log += "snapshot;"; }
    std::string sDrawConnectionStatus() override {
        m_log += "status;";
        return "line1\nline2\n";
    }
    void vRedrawConnectionStatus() override { m_log += "redraw;"; }
    void vRestoreStatusScreen() override { m_log += "restore;"; }
    void vAppendServerNodeList(std::string& s) override { s += "nodes\n"; }

    bool m_bExit = false, m_bRestart = false;
    int m_iAnswer = 1;
    std::string m_log, m_sQuestion;
    std::function<void()> m_fnDuringQuestion;
};
