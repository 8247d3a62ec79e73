/*
 * Puts three fakes behind the pointers through which the shell reaches its screens, download
 * schedule and LAN role, for the length of one test. A test steers the shell by setting the fakes'
 * public fields and then reads what they counted or listed. The two global settings structs go
 * back to their defaults at both ends, so no value passes from one test to the next.
 */
#pragma once
// A fresh data root, fresh settings and recording fakes of the services the
// shell reaches through its narrow interfaces.
#include "shell/ShellServices.h"
#include "shell/SystemConfig.h"

#include "support/IniKeeperFixture.h"

#include <string>
#include <vector>

class C_FakeScreens : public I_ShellScreens {
public:
    int iCurrentScreenIndex() override { return m_iScreen; }
    int iCurrentMonitorNumber() override { return m_iMonitor; }
    T_ScreenRect tCurrentMonitorRect() override { return m_tRect; }
    bool bFullScreen() override { return m_bFull; }
    // The mode sticks, so bFullScreen answers the last request, while the list keeps repeated ones
    // too.
    void vActivateScreens(bool bFull) override {
        m_vActivations.push_back(bFull);
        m_bFull = bFull;
    }
    void vInvalidateAllScreens() override { ++m_iInvalidations; }

    int m_iScreen = 0;
    int m_iMonitor = 1;
    T_ScreenRect m_tRect;
    bool m_bFull = false;
    std::vector<bool> m_vActivations;
    int m_iInvalidations = 0;
};

class C_FakeSchedule : public I_DownloadSchedule {
public:
    bool bInitDownloadSchedule() override {
        ++m_iRebuilds;
        return true;
    }
    bool bScheduleLoaded() override { return m_bLoaded; }
    bool bIsDownloadDue() override { return m_bDue; }

    int m_iRebuilds = 0;
    bool m_bLoaded = true;
    bool m_bDue = false;
};

class C_FakeLanRole : public I_LanRole {
public:
    bool bIsDataServer() override { return m_bServer; }
    bool m_bServer = false;
};

class C_ShellFixture : public C_IniKeeperFixture {
protected:
    void SetUp() override {
        C_IniKeeperFixture::SetUp();
        g_tConfig = T_SystemConfig();
        g_tLan = T_LanSettings();
        vSetShellScreens(&m_tScreens);
        vSetDownloadSchedule(&m_tSchedule);
        vSetLanRole(&m_tLanRole);
    }
    void TearDown() override {
        // The setters were given addresses of members of this object, so they are cleared while it
        // still exists.
        vSetShellScreens(nullptr);
        vSetDownloadSchedule(nullptr);
        vSetLanRole(nullptr);
        g_tConfig = T_SystemConfig();
        g_tLan = T_LanSettings();
        C_IniKeeperFixture::TearDown();
    }

    C_FakeScreens m_tScreens;
    C_FakeSchedule m_tSchedule;
    C_FakeLanRole m_tLanRole;
};
