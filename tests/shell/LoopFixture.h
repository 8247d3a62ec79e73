#pragma once
// The screen loop with recording fakes behind every name it asks for.
#include "foundation/HabitRecorder.h"
#include "foundation/StockInfoKeys.h"
#include "shell/CommandLine.h"
#include "shell/ExitCheck.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"
#include "ShellFixture.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

// Habit lines as sent, without their time.
class C_FakeHabitChannel : public I_HabitLineChannel {
public:
    explicit C_FakeHabitChannel(std::vector<std::string>& v) : m_v(v) {}
    void vSend(const std::string& s) override { m_v.push_back(s.substr(s.find(']') + 2)); }
    bool bTake(std::string&) override { return false; }
    std::vector<std::string>& m_v;
};

class C_FakeKindCounter : public I_OldKindCounter {
public:
    int32_t iGetOldKindCount(int32_t iKind) override { return iKind == 0 ? m_iKind0 : m_iKind1; }
    int32_t m_iKind0 = 5, m_iKind1 = 5;
};

class C_LoopFixture : public C_ShellFixture {
protected:
    void SetUp() override {
        C_ShellFixture::SetUp();
        vClearEntries();
        vResetScreenLoopFlags();
        vResetSwitches();
        g_bExitAll = false;
        g_bAutoTeleDue = g_bDownloadRequested = g_bTeleConverting = false;
        vFake("vShowErrorMessage", 0);
        vFake("vMessageBoxF", 0);
        m_pHabit = std::make_unique<C_HabitRecorder>(std::make_unique<C_FakeHabitChannel>(m_vHabit));
        g_pHabitRecorder = m_pHabit.get();
        vSetOldKindCounter(&m_tKinds);
    }
    void TearDown() override {
        vSetOldKindCounter(nullptr);
        g_pHabitRecorder = nullptr;
        m_pHabit.reset();
        vClearEntries();
        vResetScreenLoopFlags();
        vResetSwitches();
        g_bExitAll = false;
        g_bTeleConverting = false;
        C_ShellFixture::TearDown();
    }
    static void vResetSwitches() {
        g_tSwitches.bTvBigNews = g_tSwitches.bTransFile = g_tSwitches.bTvMode = g_tSwitches.bNodeIdGiven = false;
        g_tSwitches.iDumbTerminal = 0;
        g_tSwitches.sNodeFolder.clear();
    }
    // A fake that records "name" (with the text when it has one) and answers iResult.
    void vFake(const std::string& sName, int iResult) {
        vRegisterEntry(sName, [this, sName, iResult](T_EntryCall& c) {
            m_vCalls.push_back(c.sText.empty() ? sName : sName + ":" + c.sText);
            m_vArgs.push_back(c.iArg1);
            return iResult;
        });
    }
    // A fake answering from a script (the last answer repeats).
    void vScript(const std::string& sName, std::deque<int> answers) {
        auto p = std::make_shared<std::deque<int>>(std::move(answers));
        vRegisterEntry(sName, [this, sName, p](T_EntryCall& c) {
            m_vCalls.push_back(sName);
            m_vArgs.push_back(c.iArg1);
            const int r = p->front();
            if (p->size() > 1) p->pop_front();
            return r;
        });
    }
    bool bCalled(const std::string& s) const {
        for (const auto& c : m_vCalls)
            if (c == s) return true;
        return false;
    }
    std::vector<std::string> m_vHabit;
    std::unique_ptr<C_HabitRecorder> m_pHabit;
    C_FakeKindCounter m_tKinds;
    std::vector<std::string> m_vCalls;
    std::vector<int> m_vArgs;
};
