// The program's alarm-manager sessions over the real session and ALARM.SET
// in a temporary data root, with a kernel that records its restarts: the
// settings maintenance (system groups at a first start, the refresh after
// a list change) and the charts' trend-line alarms.
#include "support/DialogTestHost.h"
#include "alarm/AlarmCommodityList.h"
#include "alarm/AlarmMaintenance.h"
#include "alarm/AlarmManager.h"
#include "alarm/AlarmSettingFile.h"
#include "alarm/AlarmSettings.h"
#include "alarm/AlarmSettingsSession.h"
#include "alarm/ConditionStateFile.h"
#include "app/AlarmSessionWiring.h"
#include "chart/framework/TrendLineAlarm.h"
#include "foundation/DataSetTableBody.h"
#include "formula/data/FormulaStockKey.h"
#include "foundation/StockInfoKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace N_Alarm;
namespace fs = std::filesystem;

// Runs the real settings and trend-line sessions against an ALARM.SET file in a temporary root,
// with small fakes around them for the kernel, the strategies and the stock lists. Calls go
// through the installed opener or session pointer, the session changes the stored groups, and a
// save ends in a kernel restart. The tests therefore check two things side by side: what the file
// holds and how often the kernel was restarted. Sessions share the fixture's kernel and resolver,
// so a count runs on through a whole test.
class C_RestartCountingKernel : public I_AlarmManagerKernel {
public:
    void vEnterSession() override {}
    void vLeaveSession() override {}
    std::string sGetRootFolder(const std::string&) override { return ".\\"; }
    // Reports success and counts, so a test can tell a save that reached the kernel from a call
    // that stopped earlier.
    bool bRestart() override {
        ++m_iRestarts;
        return true;
    }
    bool bGetMessageTimer(int32_t&) override { return false; }
    void vSetMessageTimer(int32_t) override {}
    // Condition states are not faked: saving and loading pass straight to the real state file
    // functions.
    bool bSaveState(const std::string& sFolder, const std::string& sIndex, const std::string& sID,
                    const std::string& sRuntime, const T_ConditionStates& m) override {
        return bSaveConditionState(sFolder, sIndex, sID, sRuntime, m);
    }
    bool bLoadState(const std::string& sFolder, const std::string& sIndex, const std::string& sID, std::string& sRuntime,
                    T_ConditionStates& m) override {
        return bLoadConditionState(sFolder, sIndex, sID, sRuntime, m);
    }
    void vTestCondition(const std::string&, const T_AlarmCondition&, C_DataSetTableBody&) override {}
    void vQueryMessages(const C_DataSetTableBody&, C_DataSetTableBody&) override {}
    int m_iRestarts = 0;
};

// No strategy loads: only built-in and trend-line conditions are stored here.
class C_NoStrategies : public I_AlarmRallyStrategies {
public:
    std::unique_ptr<I_AlarmRallyRuntime> pLoad(const T_AlarmCondition&) override { return nullptr; }
    std::unique_ptr<I_AlarmRallyRuntime> pFromArchive(const std::string&) override { return nullptr; }
};

T_StockInfoKeys tKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, wCode);
    return k;
}

// Stock keys answer their code word as their StockID text.
class C_CodeWordSources : public N_FormulaData::I_StockKeySources {
public:
    bool bNameTableKnows(const char*) override { return true; }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override {}
    void vInternationalSymbols(std::map<std::string, T_NameID>&) override {}
    // The text is the plain decimal number without padding, so code 1101 gives "1101". The refresh
    // test builds its expected KeyID set in the same form.
    bool bCodeOfKey(const T_StockInfoKeys& k, std::string& s) override {
        s = std::to_string(k.wWord(0));
        return true;
    }
    bool bResolveCode(const char*, std::string&, T_StockInfoKeys&) override { return false; }
};

class AlarmSessionWiring : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        vScript({});
        m_pSnap->m_uMaxShots = 0;
        // The folder is there but holds no ALARM.SET, which is the state a first start finds.
        fs::create_directories(sNative("UserAlam"));
        // Typed codes keep their text; the list files are the map below.
        m_pResolver = std::make_unique<C_AlarmCommodityResolver>(
            true, [](const std::string&, T_StockInfoKeys&) { return false; },
            [this](const std::string& sList, std::vector<T_StockInfoKeys>& v) {
                // The map is read at the time of the call, so a test can change a list between two
                // refreshes and keep the same resolver. A list that is not in the map counts as
                // unreadable, which differs from one that is present but empty.
                auto it = m_mLists.find(sList);
                if (it == m_mLists.end()) return false;
                v = it->second;
                return true;
            },
            C_AlarmCommodityResolver::T_NameTable(), &m_sources);
        // Each opening builds a new session over the same kernel, strategies and resolver. Groups
        // therefore pass from one session to the next through the file, and the fixture must keep
        // these three objects alive as long as a session uses them.
        N_TarnAlarm::vSetAlarmSettingsSessionOpener(
            [this] { return pNewAlarmSettingsSession(&m_kernel, &m_strategies, m_pResolver.get()); });
    }
    void TearDown() override {
        // The opener captures this fixture, so it has to be gone before the fixture is.
        N_TarnAlarm::vSetAlarmSettingsSessionOpener(nullptr);
        // The trend-line tests install a session owned by the test body; the global pointer to it
        // must not stay set for the next test.
        vSetAlarmManagerSession(nullptr);
        guitest::C_DialogTest::TearDown();
    }
    std::string sNative(const std::string& s) { return m_sRoot + "/" + s; }
    // Reads the raw bytes, so two saves can be compared exactly. A missing file gives an empty
    // string.
    std::string sStoredBytes() {
        std::ifstream f(sNative("UserAlam/ALARM.SET"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    // Parses the file afresh on every call, so the result shows what was saved and not what a
    // session holds in memory. A failed read marks the test as failed but still returns.
    T_AlarmGroupList vStored() {
        int32_t iTimer = 0;
        T_AlarmGroupList v;
        EXPECT_TRUE(bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", iTimer, v));
        return v;
    }
    // A fatal assertion leaves only this helper; the calling test runs on after a failed write.
    void vStore(const T_AlarmGroupList& v) { ASSERT_TRUE(bWriteAlarmSettingFile(".\\UserAlam\\ALARM.SET", 2000, v)); }

    C_RestartCountingKernel m_kernel;
    C_NoStrategies m_strategies;
    C_CodeWordSources m_sources;
    std::map<std::string, std::vector<T_StockInfoKeys>> m_mLists;
    std::unique_ptr<C_AlarmCommodityResolver> m_pResolver;
};

TEST_F(AlarmSessionWiring, AFirstStartWritesTheThreeSystemGroupsOnceAndTheNextStartKeepsTheFile) {
    ASSERT_FALSE(fs::exists(sNative("UserAlam/ALARM.SET")));
    N_TarnAlarm::vCheckSystemAlarmGroups();
    const T_AlarmGroupList v = vStored();
    ASSERT_EQ(3u, v.size());
    const struct {
        const char* pszName;
        const char* pszType;
        size_t uConditions;
    } aWant[] = {{"黃金股設定", "預設群組", 0}, {"瀾湧指標設定", "預設群組", 0}, {"機器人黃金即時", "隱藏群組", 0}};
    // No item folders here: the preset's formula item is not found, the
    // session refuses a condition without an item, and the group stays empty.
    for (size_t i = 0; i < 3; ++i) {
        // Position counts here too: the groups must be stored in the order of the table.
        EXPECT_EQ(aWant[i].pszName, v[i].Name);
        EXPECT_EQ(aWant[i].pszType, v[i].Type);
        EXPECT_EQ(0, v[i].Switch) << v[i].Name;
        EXPECT_EQ(aWant[i].uConditions, v[i].Conditions.size()) << v[i].Name;
    }
    // Three groups but one restart: the kernel is not restarted for each group.
    EXPECT_EQ(1, m_kernel.m_iRestarts);
    EXPECT_TRUE(bTraced("[Alarm] settings saved [即時警示設定檔更新中...]: ok"));

    // The next start: the groups are there and not saved again; the
    // name-table refresh of the connection, which finds no list changed,
    // saves the same bytes and has the kernel reload them.
    const std::string sBefore = sStoredBytes();
    N_TarnAlarm::vCheckSystemAlarmGroups();
    EXPECT_EQ(1, m_kernel.m_iRestarts);
    N_TarnAlarm::vRefreshAlarmSettings(0, "股名表異動重整中...");
    EXPECT_EQ(sBefore, sStoredBytes());
    EXPECT_EQ(2, m_kernel.m_iRestarts);
}

TEST_F(AlarmSessionWiring, EveryRefreshSavesTheCommoditiesItsListsResolveTo) {
    m_mLists["USERST1.DAT"] = {tKey(1101)};
    T_AlarmGroup g;
    g.Index = sAlarmIdentifier(1, 7200);
    g.Type = kaszGroupTypes[0];
    g.Name = "我的群組";
    T_AlarmCondition c;
    c.DecFile = kszDefaultConditionFile;
    c.DecCondID = c.Text = "成交價高於";
    c.AlarmConditionID = sAlarmIdentifier(1, 3600);
    c.Argument = {100000};
    // This is the name of a list, not a stock code. The resolver is asked for USERST1.DAT on its
    // behalf, so the 2 in the name goes with the 1 in the file name.
    c.StockID = {"3自選股2"};
    g.Conditions = {c};
    vStore({g});
    // The first refresh resolves the list into the stored keys.
    N_TarnAlarm::vRefreshAlarmSettings(0, "自選股重整中...");
    // This restart is the base for the count that the loop carries on.
    ASSERT_EQ(1, m_kernel.m_iRestarts);

    // Each row is compared with the state the row before it left. The first repeats the list
    // already resolved, so the bytes stay equal; the second adds 2330 and changes them; the third
    // repeats; the last swaps 1101 for 2317, which a comparison of sizes alone would miss.
    struct {
        std::vector<T_StockInfoKeys> vList;
        bool bChanged;
    } const aSteps[] = {
        {{tKey(1101)}, false},
        {{tKey(1101), tKey(2330)}, true},
        {{tKey(1101), tKey(2330)}, false},
        {{tKey(2317), tKey(2330)}, true},  // the same size, another member
    };
    int iRestarts = 1;
    for (const auto& s : aSteps) {
        m_mLists["USERST1.DAT"] = s.vList;
        const std::string sBefore = sStoredBytes();
        N_TarnAlarm::vRefreshAlarmSettings(0, "自選股重整中...");
        ++iRestarts;
        // The kernel is restarted on every step, including those that leave the file unchanged.
        EXPECT_EQ(iRestarts, m_kernel.m_iRestarts) << s.vList.size();
        EXPECT_EQ(!s.bChanged, sBefore == sStoredBytes()) << s.vList.size();
        // A set, so the order of the list does not matter: the last row expects 2317 and 2330 in
        // KeyID, with 1101 gone.
        T_TextSet sWant;
        for (const T_StockInfoKeys& k : s.vList) sWant.insert(std::to_string(k.wCode()));
        EXPECT_EQ(sWant, vStored()[0].Conditions[0].KeyID);
    }
    EXPECT_TRUE(bTraced("[Alarm] settings saved [自選股重整中...]: ok"));
    // A first argument of 1 also ends in exactly one more restart.
    N_TarnAlarm::vRefreshAlarmSettings(1, "即時警示重整中...");
    EXPECT_EQ(iRestarts + 1, m_kernel.m_iRestarts);
}

TEST_F(AlarmSessionWiring, AnUnreadableFileIsNotSavedOver) {
    {
        // The inner block closes the stream, so the bytes are on disk before the session reads
        // them.
        std::ofstream f(sNative("UserAlam/ALARM.SET"), std::ios::binary);
        f << "not a settings file";
    }
    N_TarnAlarm::vCheckSystemAlarmGroups();
    N_TarnAlarm::vRefreshAlarmSettings(1, "即時警示重整中...");
    EXPECT_EQ("not a settings file", sStoredBytes());
    // No restart either: both calls give up before the kernel is told to reload.
    EXPECT_EQ(0, m_kernel.m_iRestarts);
}

TEST_F(AlarmSessionWiring, TheSessionMapsTheDialogsBuiltInFileAndRefusesBadIndexes) {
    auto p = pNewAlarmSettingsSession(&m_kernel, &m_strategies, m_pResolver.get());
    ASSERT_TRUE(p->bHasModel());
    // There is no ALARM.SET in this test, yet loading succeeds and leaves an empty list, so the
    // first group added gets index 0.
    ASSERT_TRUE(p->bAlarmManLoadSettings());
    EXPECT_EQ(".\\UserAlam\\", p->sGetAlarmFolder());
    // An empty name and a type index of 5 are both refused with -1, and neither leaves a group
    // behind.
    EXPECT_EQ(-1, p->iAlarmManAddGroup("", 0));
    EXPECT_EQ(-1, p->iAlarmManAddGroup("g", 5));
    const int32_t g = p->iAlarmManAddGroup("g", 0);
    ASSERT_EQ(0, g);
    // Only the first row adds a condition, and its result 0 is the index inside the group. The
    // others fail on an unknown condition name, a negative group and a group past the end.
    const struct {
        int32_t iGroup;
        const char* pszFile;
        const char* pszID;
        int32_t iWant;
    } aAdds[] = {
        {g, "", "成交價高於", 0}, {g, "", "不存在的條件", -1}, {-1, "", "成交價高於", -1}, {7, "", "成交價高於", -1},
    };
    for (const auto& a : aAdds) EXPECT_EQ(a.iWant, p->iAlarmManAddCondition(a.iGroup, a.pszFile, a.pszID)) << a.pszID;
    // Setters return nothing, so a bad group or condition index must simply be ignored; the checks
    // on the saved file then find one group with one condition.
    p->vAlarmManSetPeriod(-1, 0, 3, 1);
    p->vAlarmManSetConditionArgs(g, -1, {1});
    // The mode is given as text and stored as a number, read back below as ActionMode 1.
    p->vAlarmManSetAlarmMode(g, 0, "連續警示");
    p->vAlarmManSetGroupTypeText(g, "隱藏群組");
    p->vAlarmManSetGroupTypeText(-1, "隱藏群組");
    // The type text reads back as its index 4. A bad group index answers 6, not the -1 that the
    // adding calls use.
    EXPECT_EQ(4, p->iAlarmManGroupType(g));
    EXPECT_EQ(6, p->iAlarmManGroupType(-1));
    p->vAlarmManSetRecomputeAll(0);
    ASSERT_TRUE(p->bAlarmManRally(true, false));
    ASSERT_TRUE(p->bAlarmManSave());
    const T_AlarmGroupList v = vStored();
    ASSERT_EQ(1u, v.size());
    ASSERT_EQ(1u, v[0].Conditions.size());
    // The condition was added with an empty file name; the session stored the built-in file's name
    // in its place.
    EXPECT_EQ(kszDefaultConditionFile, v[0].Conditions[0].DecFile);
    EXPECT_EQ("成交價高於", v[0].Conditions[0].DecCondID);
    EXPECT_EQ(1, v[0].Conditions[0].ActionMode);
    EXPECT_EQ("隱藏群組", v[0].Type);
}

TEST_F(AlarmSessionWiring, AChartTrendLineIsWrittenOnceAndRemovedThroughTheSession) {
    auto pSession = pNewTrendLineAlarmSession(&m_kernel, &m_strategies);
    vSetAlarmManagerSession(pSession.get());
    T_TREND_ALARM t;
    t.sCode = "2330";
    t.p1 = {100, 0, 512.5f};
    t.p2 = {120, 0, 530.0f};
    t.sDescription = "2330 1日突破趨勢線(512.5,530)";
    const std::string sKey = sTrendAlarmKey(t);

    vWriteTrendLineCondition(t, false);
    vWriteTrendLineCondition(t, false);  // the same key again: not doubled
    T_AlarmGroupList v = vStored();
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ("趨勢線設定", v[0].Name);
    EXPECT_EQ("趨勢線群組", v[0].Type);
    ASSERT_EQ(1u, v[0].Conditions.size());
    const T_AlarmCondition& c = v[0].Conditions[0];
    EXPECT_EQ(kszTrendLineFile, c.DecFile);
    EXPECT_EQ(sKey, c.DecCondID);
    // The chart's code "2330" is stored padded to five digits, and reading has to match the two
    // forms.
    EXPECT_EQ(T_TextSet{"02330"}, c.StockID);
    // Three numbers for each point (time, overshoot, value), then the alarm kind and a closing 0.
    // So p1 {100, 0, 512.5} fills the first three places and p2 {120, 0, 530} the next three.
    EXPECT_EQ((std::vector<double>{100, 0, 512.5, 120, 0, 530, 0, 0}), c.Argument);
    // The test sets no period on the line; it is stored as type 3 and count 1, the pair the
    // reading test asks for.
    EXPECT_EQ(3, c.PeriodType);
    EXPECT_EQ(1, c.PeriodCount);
    EXPECT_EQ(1, c.ActionMode);
    EXPECT_EQ(t.sDescription, c.AlarmMsg);
    EXPECT_EQ(t.sDescription, c.Text);
    // The repeated write causes no restart of its own.
    EXPECT_EQ(1, m_kernel.m_iRestarts);

    // A settings session saved meanwhile keeps the chart's line: each save
    // starts from the stored file.
    N_TarnAlarm::vCheckSystemAlarmGroups();
    v = vStored();
    // The chart's group keeps its place at the front and the three system groups follow it.
    ASSERT_EQ(4u, v.size());
    EXPECT_EQ(sKey, v[0].Conditions[0].DecCondID);

    vWriteTrendLineCondition(t, true);
    v = vStored();
    ASSERT_EQ(4u, v.size());
    // Removing the last line empties the group but does not delete it.
    EXPECT_TRUE(v[0].Conditions.empty());
    // One restart each for the first write, the system groups and the removal.
    EXPECT_EQ(3, m_kernel.m_iRestarts);
}

// Conditions stored by another screen and box, in a trend-line group the
// user renamed, come back for the chart of their stock and period with
// their stored names, and the chart deletes one by that name.
TEST_F(AlarmSessionWiring, StoredTrendLinesComeBackForTheirStockAndPeriodAndGoByTheirStoredName) {
    auto condition = [](const std::string& sName, const std::string& sStock, int iPeriod, std::vector<double> vArgs) {
        T_AlarmCondition c;
        c.DecFile = kszTrendLineFile;
        c.DecCondID = sName;
        c.StockID = {sStock};
        c.PeriodType = iPeriod;
        c.PeriodCount = 1;
        c.Argument = std::move(vArgs);
        return c;
    };
    const std::vector<double> vLine{100, 0, 17234.560547, 120, 2, 530, 1, 0};
    T_AlarmGroupList v(2);
    v[0].Name = "自選";
    v[0].Type = "使用者群組";
    // The same stock, period and points as the line wanted below, but in a group of another type,
    // so it must be neither read nor removed.
    v[0].Conditions = {condition("別的群組", "02330", 3, vLine)};
    v[1].Name = "我的趨勢線";
    v[1].Type = "趨勢線群組";
    // Only the first of these matches. The others each differ in one respect: stock 01101, period
    // type 4 instead of 3, or six arguments instead of eight.
    v[1].Conditions = {condition("2330.4.3.A", "02330", 3, vLine), condition("他股", "01101", 3, vLine),
                       condition("週線", "02330", 4, vLine), condition("短", "02330", 3, {100, 0, 1, 120, 0, 2})};
    vStore(v);
    auto pSession = pNewTrendLineAlarmSession(&m_kernel, &m_strategies);
    vSetAlarmManagerSession(pSession.get());

    const std::vector<T_TREND_ALARM> vRead = vReadTrendLineConditions("2330", 3, 1);
    ASSERT_EQ(1u, vRead.size());
    const T_TREND_ALARM& t = vRead[0];
    EXPECT_EQ("2330.4.3.A", t.sCondId);
    EXPECT_EQ(100, t.p1.iTime);
    EXPECT_EQ(17234.56f, t.p1.fValue) << "six decimals read back as the line's float";
    EXPECT_EQ(120, t.p2.iTime);
    EXPECT_EQ(2, t.p2.iOvershoot);
    EXPECT_EQ(530.0f, t.p2.fValue);
    EXPECT_EQ(1, t.iAlarmKind);
    // Screen and box read back as 0, so the line is identified by sCondId, and the removal below
    // goes by that name.
    EXPECT_EQ(0, t.iScreen);
    EXPECT_EQ(0, t.iBox);
    EXPECT_EQ(0, m_kernel.m_iRestarts) << "reading saves nothing";

    vWriteTrendLineCondition(t, true);
    const T_AlarmGroupList vAfter = vStored();
    ASSERT_EQ(2u, vAfter.size());
    EXPECT_EQ(1u, vAfter[0].Conditions.size());
    std::vector<std::string> vNames;
    for (const T_AlarmCondition& c : vAfter[1].Conditions) vNames.push_back(c.DecCondID);
    // The remaining conditions keep their order.
    EXPECT_EQ((std::vector<std::string>{"他股", "週線", "短"}), vNames);
}

}  // namespace
