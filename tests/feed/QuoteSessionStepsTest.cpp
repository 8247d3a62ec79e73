// The quote session's own steps of the application routine.
#include "feed/QuoteSession.h"
#include "feed/ServerEventLinks.h"
#include "feed/NetwareManager.h"
#include "shell/CommandLine.h"
#include "shell/SystemConfig.h"

#include "foundation/HabitRecorder.h"
#include "platform/Clock.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Every line the record files under CkRecord hold.
std::string sRecorded(const std::string& sRoot) {
    std::string s;
    const std::filesystem::path p = std::filesystem::path(sRoot) / "CkRecord";
    if (!std::filesystem::exists(p)) return s;
    for (const auto& e : std::filesystem::recursive_directory_iterator(p)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        s.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return s;
}

class QuoteSessionSteps : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_clock.m_llUnix = 1733304605;
        m_clock.m_dwTick = 1000;
        m_clock.m_tLocal.iYear = 2024;
        m_clock.m_tLocal.iMonth = 12;
        m_clock.m_tLocal.iDay = 4;
        m_clock.m_tLocal.iHour = 9;
        N_Platform::vSetClock(&m_clock);
        vInstallQuoteSession();
    }
    void TearDown() override {
        vRemoveQuoteSession();
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    N_Platform::C_ManualClock m_clock;
};

// The periodic step writes the waiting user-habit lines once five minutes
// have passed, while every screen thread still runs.
TEST_F(QuoteSessionSteps, TheUserHabitRecordIsWrittenEveryFiveMinutes) {
    {
        C_HabitRecorder rec;
        g_pHabitRecorder = &rec;
        rec.vRecord(145, "Enter");
        m_clock.m_dwTick = 1000 + kHabitFlushPeriod - 1;
        N_Feed::rFeedSteps().vUserHabitStep();
        EXPECT_EQ(sRecorded(m_sRoot).find("145 Enter"), std::string::npos) << "before five minutes";
        m_clock.m_dwTick = 1000 + kHabitFlushPeriod;
        N_Feed::rFeedSteps().vUserHabitStep();
        EXPECT_NE(sRecorded(m_sRoot).find("145 Enter"), std::string::npos);
        g_pHabitRecorder = nullptr;
    }
    // Without a recorder the step does nothing.
    N_Feed::rFeedSteps().vUserHabitStep();
}

// NET_ID: reaches the LAN manager, which registers and logs in under it:
// given after the card's id was chosen, or before it (a later cycle's start).
TEST_F(QuoteSessionSteps, TheNodeIdSwitchReachesTheLanManager) {
    struct T_Case {
        const char* pszSwitch;
        const char* pszManager;  // the manager's id afterwards
    } const cases[] = {
        {"NET_ID:abcd0001", "ABCD0001"},
        {"net_id:abcdefghij", "ABCDEFGH"},
        {"NET_ID:ab-c", "ABCDEFGH"},  // refused: the id stays
        {"NET_ID:", "ABCDEFGH"},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszSwitch);
        const char* const apsz[] = {"twquote", c.pszSwitch};
        vParseCommandLine(2, apsz);
        EXPECT_EQ(rNetwareManager().sNodeId(), c.pszManager);
        // The start-up's choice from the card comes after: the switch holds.
        C_QuoteSessionLink().bInitLanNode();
        EXPECT_EQ(rNetwareManager().sNodeId(), c.pszManager);
    }
    g_tSwitches.bNodeIdGiven = false;
    g_tSwitches.sNodeFolder.clear();
    g_tLan.sNodeId.clear();
}

}  // namespace
