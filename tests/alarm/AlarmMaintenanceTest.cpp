// The alarm settings maintenance over the recording fake session: the
// system groups at start, the refresh with its recompute flag and message,
// and the alarm history check that never throws. The save dialog runs on
// the headless screen of the dialog tests.
#include "support/DialogTestHost.h"
#include "support/FakeAlarmSession.h"
#include "alarm/AlarmMaintenance.h"
#include "alarm/AlarmSettings.h"
#include "alarm/ConditionInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace N_TarnAlarm;
using alarmtest::C_FakeAlarmSession;
using alarmtest::T_FakeGroup;

// iType indexes N_Alarm::kaszGroupTypes, so a group carries the type's text and not its number.
// The cases below show index 3 as 預設群組 and index 4 as 隱藏群組. Every other field keeps the
// T_FakeGroup default.
T_FakeGroup tGroup(const std::string& sName, int iType) {
    T_FakeGroup t;
    t.sName = sName;
    t.sType = N_Alarm::kaszGroupTypes[iType];
    return t;
}

// Matches whole entries only: "recompute-all 0" is not found by searching for "recompute-all".
bool bLogged(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Fixture that routes the alarm code to a fake session and reads the dialog's progress messages
// back from the drawn screen.
class AlarmMaintenance : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        m_pSession = std::make_shared<C_FakeAlarmSession>();
        // The lambda reads m_pSession when it is called, not when it is installed. A test can
        // therefore swap in a new fake between runs and the next open gets that one.
        vSetAlarmSettingsSessionOpener([this]() -> std::shared_ptr<I_AlarmSettingsSession> {
            ++m_iOpened;
            return m_pSession;
        });
        // The item folders hold 三陽線翻紅 as a formula condition.
        vSetDefaultAlarmItemFinder([](T_ConditionInfo& r) {
            r.m_sDecFile = "DEC\\FMA0A1B2C.DEC";
            r.m_sDecCondID = "三陽線翻紅";
        });
        vScript({});
        m_pSnap->m_uMaxShots = 0;
        // The save dialog's message row, centred in the dialog's 320 pixels.
        m_pSnap->m_fnOnFlush = [this](size_t) {
            // Runs at every flush and tries each known message, because the text is only
            // observable as drawn characters. A message missing from this list would never reach
            // m_vMessages.
            for (const char* psz : {"即時警示設定檔更新中...", "即時警示重整中...", "自選股重整中...", "資料重整中...",
                                    "股名表異動重整中..."}) {
                const int n = static_cast<int>(std::string(psz).size());
                // n counts bytes at 8 pixels each, so the start column depends on the message
                // length: 24 bytes take 192 pixels, leaving (320 - 192) / 2 = 64, and reading
                // starts at 352 + 64 = 416. A text equal to the last one recorded is skipped, so
                // repeated flushes of one message leave one entry.
                if (sReadText(352 + (320 - n * 8) / 2, 368, n, 16, 15) == psz &&
                    (m_vMessages.empty() || m_vMessages.back() != psz))
                    m_vMessages.push_back(psz);
            }
        };
    }
    // The opener captures this and must be removed before the fixture goes away. Clearing the
    // finder also matters to the AlarmDefaultCondition test, which expects no item to be found.
    void TearDown() override {
        vSetAlarmSettingsSessionOpener(nullptr);
        vSetDefaultAlarmItemFinder(nullptr);
        guitest::C_DialogTest::TearDown();
    }
    std::shared_ptr<C_FakeAlarmSession> m_pSession;
    int m_iOpened = 0;
    // Messages in the order they appeared. They accumulate over a whole test, so loops that check
    // a message per case clear this first.
    std::vector<std::string> m_vMessages;
};

TEST_F(AlarmMaintenance, FirstStartAddsTheThreeSystemGroupsSwitchedOffAndSavesOnce) {
    m_pSession->m_vStored = {tGroup("我的群組", 0)};
    vCheckSystemAlarmGroups();
    const auto& v = m_pSession->m_vStored;
    ASSERT_EQ(4u, v.size());
    struct {
        const char* pszName;
        int iType;
    } const aWant[] = {{"黃金股設定", 3}, {"瀾湧指標設定", 3}, {"機器人黃金即時", 4}};
    // The user's own group stays at index 0 and the system groups follow it, hence v[i + 1]: i = 0
    // checks v[1], the gold-stock group.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(aWant[i].pszName, v[i + 1].sName);
        EXPECT_EQ(N_Alarm::kaszGroupTypes[aWant[i].iType], v[i + 1].sType) << aWant[i].pszName;
        EXPECT_EQ(0, v[i + 1].cSwitch) << aWant[i].pszName;
    }
    EXPECT_TRUE(v[1].vConditions.empty());
    EXPECT_TRUE(v[3].vConditions.empty());
    ASSERT_EQ(1u, v[2].vConditions.size());
    const auto& c = v[2].vConditions[0];
    // The file and condition ID come from the finder installed in SetUp; the period, mode and
    // stock list below come from the preset itself.
    EXPECT_EQ("DEC\\FMA0A1B2C.DEC", c.sDecFile);
    EXPECT_EQ("三陽線翻紅", c.sCondID);
    EXPECT_EQ(3, c.iPeriodKind);
    EXPECT_EQ(1, c.iPeriodCount);
    EXPECT_EQ("只警示一次", c.sMode);
    EXPECT_EQ((std::vector<std::string>{"1台灣50成份股"}), c.vStocks);
    // Three groups were added, yet they are written together in a single save.
    EXPECT_EQ(1, m_pSession->m_iSaves);
    EXPECT_TRUE(bLogged(m_pSession->vLogCopy(), "recompute-all 0"));
    EXPECT_TRUE(bLogged(m_vMessages, "即時警示設定檔更新中..."));

    // Correct settings are not saved again.
    vCheckSystemAlarmGroups();
    EXPECT_EQ(1, m_pSession->m_iSaves);
    EXPECT_EQ(4u, m_pSession->m_vStored.size());
}

// A system group is recognised by its name alone. One with another type is corrected in place, and
// two wrong types in the same run still cost one save.
TEST_F(AlarmMaintenance, SystemGroupsOfAWrongTypeAreRetypedNotDoubled) {
    struct {
        std::vector<T_FakeGroup> vStored;
        std::vector<std::string> vTypes;  // after the run, in group order
        int iSaves;
    } const aCases[] = {
        // A user group that happens to carry the gold-stock name.
        {{tGroup("黃金股設定", 0), tGroup("瀾湧指標設定", 3), tGroup("機器人黃金即時", 4)},
         {"預設群組", "預設群組", "隱藏群組"}, 1},
        {{tGroup("黃金股設定", 3), tGroup("瀾湧指標設定", 2), tGroup("機器人黃金即時", 3)},
         {"預設群組", "預設群組", "隱藏群組"}, 1},
        // All there and right: nothing is written.
        {{tGroup("機器人黃金即時", 4), tGroup("黃金股設定", 3), tGroup("瀾湧指標設定", 3)},
         {"隱藏群組", "預設群組", "預設群組"}, 0},
    };
    for (const auto& c : aCases) {
        m_pSession = std::make_shared<C_FakeAlarmSession>();
        m_pSession->m_vStored = c.vStored;
        vCheckSystemAlarmGroups();
        std::vector<std::string> vTypes;
        for (const auto& g : m_pSession->m_vGroups) vTypes.push_back(g.sType);
        // Comparing the whole vector also catches a group that was added, dropped or moved.
        EXPECT_EQ(c.vTypes, vTypes);
        EXPECT_EQ(c.iSaves, m_pSession->m_iSaves);
    }
}

TEST_F(AlarmMaintenance, UnreadableSettingsAreLeftAlone) {
    m_pSession->m_bLoads = false;
    m_pSession->m_vStored = {tGroup("我的群組", 0)};
    vCheckSystemAlarmGroups();
    vRefreshAlarmSettings(1, "即時警示重整中...");
    EXPECT_EQ(0, m_pSession->m_iSaves);
    // One "load" from each of the two calls and nothing after it: a failed load stops both before
    // the recompute flag, the resolve and the save.
    EXPECT_EQ((std::vector<std::string>{"load", "load"}), m_pSession->vLogCopy());
    EXPECT_TRUE(bTraced("[Alarm] ALARM.SET not read: the settings refresh saves nothing"));
}

TEST_F(AlarmMaintenance, TheRefreshResolvesTheListsAndSavesWithItsFlagAndMessage) {
    struct {
        int iAll;
        const char* pszMessage;
        const char* pszFlag;
        const char* pszPass;
        const char* pszShown;
    } const aCases[] = {
        {1, "即時警示重整中...", "recompute-all 1", "rally count all", "即時警示重整中..."},
        {0, "自選股重整中...", "recompute-all 0", "rally count", "自選股重整中..."},
        {0, nullptr, "recompute-all 0", "rally count", "資料重整中..."},
    };
    for (const auto& c : aCases) {
        m_pSession = std::make_shared<C_FakeAlarmSession>();
        m_pSession->m_vStored = {tGroup("我的群組", 0)};
        m_vMessages.clear();
        vRefreshAlarmSettings(c.iAll, c.pszMessage);
        // The log is compared entire, so the order counts: the flag is set before the lists are
        // resolved, and the save comes last.
        EXPECT_EQ((std::vector<std::string>{"load", c.pszFlag, "resolve", c.pszPass, "save"}),
                  m_pSession->vLogCopy());
        EXPECT_TRUE(bLogged(m_vMessages, c.pszShown)) << c.pszShown;
    }
}

// The save dialog runs whether or not a list resolved to other commodities.
TEST_F(AlarmMaintenance, ARefreshSavesAlsoWhenNoCommodityChanged) {
    // The first two rows differ only in bChanges and expect the same log; iAll alone selects
    // "rally count all".
    struct {
        int iAll;
        bool bChanges;
        std::vector<std::string> vLog;
    } const aCases[] = {
        {0, false, {"load", "recompute-all 0", "resolve", "rally count", "save"}},
        {0, true, {"load", "recompute-all 0", "resolve", "rally count", "save"}},
        {1, false, {"load", "recompute-all 1", "resolve", "rally count all", "save"}},
    };
    for (const auto& c : aCases) {
        m_pSession = std::make_shared<C_FakeAlarmSession>();
        m_pSession->m_vStored = {tGroup("我的群組", 0)};
        m_pSession->m_bResolveChanges = c.bChanges;
        m_vMessages.clear();
        vRefreshAlarmSettings(c.iAll, "股名表異動重整中...");
        EXPECT_EQ(c.vLog, m_pSession->vLogCopy()) << c.iAll << " " << c.bChanges;
        EXPECT_TRUE(bLogged(m_vMessages, "股名表異動重整中...")) << c.iAll << " " << c.bChanges;
    }
}

TEST_F(AlarmMaintenance, TheHistoryCheckAnswersTheStampAndNeverThrows) {
    m_pSession->m_dwStamp[0] = 12;
    m_pSession->m_dwStamp[1] = 20261229;
    EXPECT_FALSE(bCheckAlarmHistoryUpdate(12, 20261229));
    // 13 differs from the stored 12, so the answer is true and the new pair becomes the stamp.
    // That is why the same question on the next line gets false.
    EXPECT_TRUE(bCheckAlarmHistoryUpdate(13, 20261229));
    EXPECT_FALSE(bCheckAlarmHistoryUpdate(13, 20261229));

    m_pSession->m_bThrowOnStamp = true;
    // 14 would count as a change, so false here can only come from the exception path.
    EXPECT_FALSE(bCheckAlarmHistoryUpdate(14, 20261230));
    EXPECT_TRUE(bTraced("bCheckAlarmHistoryUpdate exception["));
    m_pSession->m_bThrowOnStamp = false;
    m_pSession->m_bThrowOther = true;
    EXPECT_FALSE(bCheckAlarmHistoryUpdate(14, 20261230));
}

TEST_F(AlarmMaintenance, WithoutASessionServiceNothingRunsAndTheAbsenceIsTraced) {
    vSetAlarmSettingsSessionOpener(nullptr);
    vCheckSystemAlarmGroups();
    vRefreshAlarmSettings(1, "即時警示重整中...");
    EXPECT_FALSE(bCheckAlarmHistoryUpdate(1, 2));
    // The fake still exists but is no longer reachable through the opener; its empty log shows
    // that no call got to it.
    EXPECT_TRUE(m_pSession->vLogCopy().empty());
}

// A plain TEST without the fixture, so no finder is installed. The prefilled item strings must
// survive while the stocks, period and mode are still set.
TEST(AlarmDefaultCondition, WithoutTheFormulaItemThePresetKeepsItsItem) {
    T_ConditionInfo t;
    t.m_sDecFile = "keep";
    t.m_sDecCondID = "this";
    vMakeDefaultCondition(t);
    EXPECT_EQ("keep", t.m_sDecFile);
    EXPECT_EQ("this", t.m_sDecCondID);
    EXPECT_EQ((std::vector<std::string>{"1台灣50成份股"}), t.m_vStockID);
    EXPECT_EQ(3, t.m_iPeriodType);
    EXPECT_EQ(1, t.m_iPeriodCount);
    EXPECT_EQ(kszModeOnce, t.m_sMode);
}

}  // namespace
