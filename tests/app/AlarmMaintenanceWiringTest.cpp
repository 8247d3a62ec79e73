// The program's alarm maintenance: the history download's alarm check and
// the first screen's "vAlarmStockStart" reach the settings maintenance over
// the alarm-manager session (here the recording fake).
#include "support/FakeAlarmSession.h"
#include "alarm/AlarmMaintenance.h"
#include "alarm/AlarmSettingsSession.h"
#include "app/AlarmMaintenanceWiring.h"
#include "download/TeleServices.h"
#include "shell/ScreenEntries.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using alarmtest::C_FakeAlarmSession;
using alarmtest::T_FakeGroup;

// Runs the installed alarm maintenance against one recording fake session, which the opener hands
// to whoever asks. One test enters through the alarm history object, the other through the service
// entry called by name. Both set up the fake first, by a failure flag or stored groups, and judge
// the outcome by return values or the fake's log. Teardown takes the installed hooks out again.
class AlarmMaintenanceWiring : public ::testing::Test {
protected:
    void SetUp() override {
        m_pSession = std::make_shared<C_FakeAlarmSession>();
        N_TarnAlarm::vSetAlarmSettingsSessionOpener(
            [this]() -> std::shared_ptr<N_TarnAlarm::I_AlarmSettingsSession> { return m_pSession; });
        vInstallAlarmMaintenance();
    }
    void TearDown() override {
        vSetAlarmHistory(nullptr);
        N_TarnAlarm::vSetDefaultAlarmItemFinder(nullptr);
        vRegisterEntry("vAlarmStockStart", nullptr);
        N_TarnAlarm::vSetAlarmSettingsSessionOpener(nullptr);
    }
    std::shared_ptr<C_FakeAlarmSession> m_pSession;
};

TEST_F(AlarmMaintenanceWiring, AConversionEndAsksTheStoredAlarmHistoryStamp) {
    I_AlarmHistory& r = rAlarmHistory();
    EXPECT_TRUE(r.bCheckAlarmHistoryUpdate(1200, 20261229));
    // The same pair a second time is no update; a change in the first number alone, 1200 to 1201,
    // is one again.
    EXPECT_FALSE(r.bCheckAlarmHistoryUpdate(1200, 20261229));
    EXPECT_TRUE(r.bCheckAlarmHistoryUpdate(1201, 20261229));
    // A stamp not asked before would count as an update, but the throwing session turns the answer
    // into false and no exception reaches the caller.
    m_pSession->m_bThrowOnStamp = true;
    EXPECT_FALSE(r.bCheckAlarmHistoryUpdate(1300, 20261230));
}

TEST_F(AlarmMaintenanceWiring, TheFirstScreenStartChecksTheSystemGroups) {
    // All three present and right: the check reads the settings, saves nothing.
    for (auto [psz, i] : {std::pair{"黃金股設定", 3}, std::pair{"瀾湧指標設定", 3}, std::pair{"機器人黃金即時", 4}}) {
        T_FakeGroup t;
        t.sName = psz;
        t.sType = N_Alarm::kaszGroupTypes[i];
        m_pSession->m_vStored.push_back(t);
    }
    T_EntryCall c;
    c.pszName = "vAlarmStockStart";
    iCallService(c, -1);
    EXPECT_EQ((std::vector<std::string>{"load"}), m_pSession->vLogCopy());
    EXPECT_EQ(0, m_pSession->m_iSaves);
}

}  // namespace
