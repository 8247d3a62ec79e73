/*
 * Runs settings code against a fixture whose time stands still until that code sleeps, and a host
 * that stores the calls it gets for later comparison. SetUp makes the root, installs the manual
 * clock and then the sleep hook that advances it. TearDown undoes this in reverse order, since
 * clock and hook both point into the fixture and must not outlive it.
 */
#pragma once
// What the settings tests share: a data root, a clock that only the
// session's sleeps move, and a recorder of the remote commands' host.
#include "settings/RemoteCommands.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class C_CommandHostRecorder : public I_RemoteCommandHost {
public:
    void vSendToServer(const void* pData, uint16_t wLength) override {
        // Built with the length, so zero bytes inside a packet are kept.
        vSent.emplace_back(static_cast<const char*>(pData), wLength);
    }
    void vBeepAndWait(uint32_t dwMs) override { vBeeps.push_back(dwMs); }
    int iFontSize() override { return iFont; }
    void vPlaceMessageAreas(int iFirstX, int iFirstY, int iSecondX, int iSecondY) override {
        vAreas.push_back({iFirstX, iFirstY, iSecondX, iSecondY});
    }
    void vShowStatus(const std::string& sText) override { vStatus.push_back(sText); }
    void vBroadcastMessage(const std::string& sText) override { vBroadcasts.push_back(sText); }

    int iFont = 16;
    std::vector<std::string> vSent;
    std::vector<uint32_t> vBeeps;
    std::vector<std::vector<int>> vAreas;
    std::vector<std::string> vStatus;
    std::vector<std::string> vBroadcasts;
};

class C_SettingsTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        N_Platform::vSetClock(&m_tClock);
        // The session's 1 ms sleeps are the only thing that moves time.
        vSetTeleSleep([this](uint32_t dw) {
            m_tClock.m_dwTick += dw;
            // Runs after the tick has moved, so the hook sees the time at the end of the sleep.
            if (m_fnEachSleep) m_fnEachSleep();
        });
    }
    void TearDown() override {
        vSetTeleSleep(nullptr);
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }
    // Appends one real NUL: sBlock("ab") is three bytes long.
    static std::string sBlock(const std::string& sText) { return sText + std::string(1, '\0'); }

    N_Platform::C_ManualClock m_tClock;
    std::function<void()> m_fnEachSleep;
    C_TraceCapture m_tTrace;
};
