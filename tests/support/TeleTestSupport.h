#pragma once
// What the history download's tests share: a data root with the settings
// folders, a fixed clock (2024-01-08 10:00 local, day 19730), a recorder of
// the boxes and a fake of the server's file transfer.
#include "download/TeleServices.h"
#include "download/TeleSystem.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

class C_TeleFixedClock : public N_Platform::I_Clock {
public:
    uint32_t dwTickCount() override { return m_dwTick += m_dwStep; }
    N_Platform::T_LocalTime tLocalTime() override { return m_tNow; }
    int64_t llUnixTime() override { return 1704708000; }
    N_Platform::T_LocalTime m_tNow{2024, 1, 8, 10, 0, 0, 0, 1};
    uint32_t m_dwTick = 1000;
    uint32_t m_dwStep = 7;
};

// The run may show its boxes on its own thread while the test polls them:
// each event is added, and polled, under the recorder's lock.
class C_TeleBoxRecorder : public I_TeleScreen {
public:
    void vErrorBox(int iType, const std::string& sText) override { vAdd("box" + std::to_string(iType) + ":" + sText); }
    void vStatusBox(const std::string& sText) override { vAdd("status:" + sText); }
    void vClearStatusBox() override { vAdd("clear"); }
    int iWaitKey() override {
        vAdd("key");
        return 27;
    }
    bool bHas(const std::string& s) const {
        std::lock_guard<std::mutex> l(m_tLock);
        return std::find(vEvents.begin(), vEvents.end(), s) != vEvents.end();
    }
    // Read directly only once the run's threads have ended.
    std::vector<std::string> vEvents;

private:
    void vAdd(std::string s) {
        std::lock_guard<std::mutex> l(m_tLock);
        vEvents.push_back(std::move(s));
    }
    mutable std::mutex m_tLock;
};

// Records each request (first, last, code) and answers from a list (true
// once the list is used up).
class C_FakeTransfer : public I_TeleTransfer {
public:
    bool bRunSession(int32_t lFirst, int32_t lLast, int iCode) override {
        vCalls.emplace_back(lFirst, lLast, iCode);
        if (qAnswers.empty()) return true;
        const bool b = qAnswers.front();
        qAnswers.pop_front();
        return b;
    }
    std::vector<int> vCodes() const {
        std::vector<int> v;
        for (const auto& c : vCalls) v.push_back(std::get<2>(c));
        return v;
    }
    std::vector<std::tuple<int32_t, int32_t, int>> vCalls;
    std::deque<bool> qAnswers;
};

class C_TeleTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(sAt("SYSTEM/01"));
        N_Platform::vSetClock(&m_tClock);
        vSetTeleScreen(&m_tBoxes);
        vSetTeleTransfer(&m_tTransfer);
        vSetTeleDiskFree([this] {
            ++m_iDiskQueries;
            return m_llFree;
        });
        vSetTeleSleep([this](uint32_t dw) { m_vSleeps.push_back(dw); });
    }
    void TearDown() override {
        vSetTeleSleep(nullptr);
        vSetTeleDiskFree(nullptr);
        vSetTeleTransfer(nullptr);
        vSetTeleScreen(nullptr);
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }

    C_TeleFixedClock m_tClock;
    C_TeleBoxRecorder m_tBoxes;
    C_FakeTransfer m_tTransfer;
    int64_t m_llFree = int64_t(1) << 32;
    int m_iDiskQueries = 0;
    std::vector<uint32_t> m_vSleeps;
};
