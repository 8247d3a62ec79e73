#pragma once
// The screen loop with recording fakes behind every name it asks for.
#include "shell/CommandLine.h"
#include "shell/ExitCheck.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"
#include "ShellFixture.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class C_LoopFixture : public C_ShellFixture {
protected:
    void SetUp() override {
        C_ShellFixture::SetUp();
        vClearEntries();
        vResetScreenLoopFlags();
        vResetSwitches();
        g_bExitAll = false;
        g_bDownloadDue = g_bDownloadRequested = g_bConversionRunning = false;
        vFake("vShowErrorMessage", 0);
        vFake("vMessageBoxF", 0);
    }
    void TearDown() override {
        vClearEntries();
        vResetScreenLoopFlags();
        vResetSwitches();
        g_bExitAll = false;
        g_bConversionRunning = false;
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
    std::vector<std::string> m_vCalls;
    std::vector<int> m_vArgs;
};
