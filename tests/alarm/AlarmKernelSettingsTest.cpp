/*
 * Checks how the alarm settings are loaded and reloaded. SetData reads UserAlam\ALARM.SET, brings
 * the registry of groups and condition entries in line with it, binds data objects to the
 * commodities of strategy conditions and registers the watched keys. The fixture surrounds the
 * settings with a fake hub, scripted strategy states and a registrar that records its calls. A
 * typical test loads once, edits m_vGroups, calls vWrite and loads again on the same settings
 * object, since what survives or is rebuilt shows in that second load. The last tests use the
 * entry types directly, without a file.
 */
#include "alarm/AlarmKernelSettings.h"

#include "alarm/AlarmMessage.h"
#include "alarm/AlarmMessageQuery.h"
#include "alarm/AlarmSetFormat.h"
#include "alarm/AlarmSettingFile.h"
#include "alarm/RealTimeData.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"
#include "formula/DecisionRuntime.h"
#include "formula/data/FormulaStockKey.h"
#include "kernel/DIRode.h"
#include "platform/WinPath.h"

#include "support/FakeHubKernel.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace N_Alarm;

namespace {

// Typed codes the tests know: 2330 and 2317 on the hub, 9999 nowhere.
class C_TestKeySources : public N_FormulaData::I_StockKeySources {
public:
    bool bNameTableKnows(const char*) override { return true; }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override {}
    void vInternationalSymbols(std::map<std::string, T_NameID>&) override {}
    bool bCodeOfKey(const T_StockInfoKeys& k, std::string& s) override {
        s = std::to_string(k.wWord(0));
        return true;
    }
    // 9999 gets a key here but has no record in the hub, while "junk" gets no key at all, so the
    // two ways of being refused are both covered.
    bool bResolveCode(const char* psz, std::string& sCode, T_StockInfoKeys& k) override {
        const std::string s = psz;
        if (s != "2330" && s != "2317" && s != "9999") return false;
        sCode = s;
        k = tHubKey(static_cast<uint16_t>(std::stoi(s)));
        return true;
    }
};

class C_FakeKernel : public I_AlarmWatchRegistrar {
public:
    // Each call is kept whole, so a test can check how often the keys were registered as well as
    // which they were.
    void vRegisterWatchedCommodities(const T_WatchedKeys& s) override { m_vCalls.push_back(s); }
    std::vector<T_WatchedKeys> m_vCalls;
};

// A scripted strategy engine: each read of a state file gives one object
// per listed StockID text, or fails, or throws.
class C_ScriptedStates : public I_AlarmStrategyStates {
public:
    bool bLoadStrategyState(const std::string&, const std::string& sIndex, const std::string& sConditionID,
                            C_DecisionRuntime&, T_ConditionDataMap& mOut) override {
        // Noted before the throw and the failure, so unsuccessful reads are counted as well.
        m_vReads.push_back(sIndex + "/" + sConditionID);
        if (m_bThrow) throw std::runtime_error("scripted");
        if (m_bFail) return false;
        // New objects on each successful read: a test can tell from an unchanged pointer that no
        // binding took place.
        for (const std::string& s : m_vStocks) mOut.emplace(s, std::make_unique<C_DecisionStockData>());
        return true;
    }
    std::vector<std::string> m_vReads;
    // Of these three texts just 2330 can be bound, which is why a loaded strategy condition ends
    // with one data object.
    std::vector<std::string> m_vStocks{"2330", "9999", "junk"};
    bool m_bFail = false;
    bool m_bThrow = false;
};

T_AlarmCondition tCondition(const std::string& sFile, const std::string& sID, const std::set<std::string>& sKeys) {
    T_AlarmCondition c;
    c.DecFile = sFile;
    // A condition of the default file reads no strategy state; one of another file does. SetUp has
    // a single one of the second sort, so a first load makes one read.
    c.DecCondID = sFile == kszDefaultConditionFile ? "成交價大於" : "cond1";
    c.AlarmConditionID = sID;
    c.Text = "條件";
    c.AlarmMsg = "訊息";
    c.Sound = ".\\AlarmWav.wav";
    // The three stamps start alike, so a test that sets one of them to another value changes that
    // stamp and nothing else.
    c.ModifyTime = {100, 100, 100};
    c.StockID = sKeys;
    c.KeyID = sKeys;
    return c;
}

T_AlarmGroup tGroup(const std::string& sIndex, const std::string& sName) {
    T_AlarmGroup g;
    g.Index = sIndex;
    g.Name = sName;
    g.Type = "使用者群組";
    return g;
}

class AlarmKernelSettings : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(N_Platform::sNativePath("UserAlam"));
        fs::create_directories(N_Platform::sNativePath("UserAlam"));
        // The records are added and the list is installed before vConstructAll, so that the hub is
        // built with both stocks in it.
        m_listed.rAdd(2330, "2330", "台積電");
        m_listed.rAdd(2317, "2317", "鴻海");
        m_list.vAdd(&m_listed);
        C_DIRode::rInstance().vSetKernelList(&m_list);
        C_DIRode::rInstance().vConstructAll();
        T_AlarmGroup g1 = tGroup("00000001", "甲");
        // "not a code" stands beside 2317 to show that a text without a key is passed over when
        // the watched keys are collected.
        g1.Conditions = {tCondition("my.dec", "00100001", {"2330"}),
                         tCondition(kszDefaultConditionFile, "00200001", {"2317", "not a code"})};
        T_AlarmGroup g2 = tGroup("00100002", "乙");
        g2.Conditions = {tCondition(kszDefaultConditionFile, "00300002", {"2317"})};
        m_vGroups = {g1, g2};
        vWrite();
    }
    void TearDown() override {
        // The settings hold a plain pointer to the commodity map, so they are destroyed before it,
        // and both before the hub is cleared.
        m_pSettings.reset();
        m_pCommodities.reset();
        C_DIRode::rInstance().vClearAll();
        // C_DIRode outlives the test while m_list belongs to the fixture, so the pointer to the
        // list is taken back here.
        C_DIRode::rInstance().vSetKernelList(nullptr);
        fs::remove_all(N_Platform::sNativePath("UserAlam"));
    }
    void vWrite() { ASSERT_TRUE(bWriteAlarmSettingFile("UserAlam\\ALARM.SET", 2500, m_vGroups)); }
    // Built at the first call, so a test can still change the file or the scripted states
    // beforehand. After m_pSettings is reset, the next call makes a new commodity map and new
    // settings, which is a first load again.
    C_AlarmKernelSettings& rSettings() {
        if (!m_pSettings) {
            m_pCommodities = std::make_unique<C_RealTimeDataMap>();
            m_pSettings = std::make_unique<C_AlarmKernelSettings>("UserAlam\\", m_pCommodities.get(), &m_log,
                                                                  &m_kernel, &m_states, &m_sources);
        }
        return *m_pSettings;
    }
    // Goes by position in the file's order. A group position past the end gives null instead of
    // being followed.
    T_AlarmConditionEntry* pEntry(size_t uGroup, size_t uCondition) {
        T_AlarmGroupEntry* g = rSettings().rRegistry().pGroupAt(uGroup);
        return g ? g->pEntryAt(uCondition) : nullptr;
    }

    C_FakeHubKernel m_listed{"上市"};
    C_FakeKernelList m_list;
    C_TestKeySources m_sources;
    C_FakeKernel m_kernel;
    C_ScriptedStates m_states;
    C_AlarmMessage m_log;
    std::unique_ptr<C_RealTimeDataMap> m_pCommodities;
    // Declared behind the log, the registrar, the states and the map it points to, so it is also
    // destroyed before them.
    std::unique_ptr<C_AlarmKernelSettings> m_pSettings;
    T_AlarmGroupList m_vGroups;
};

TEST_F(AlarmKernelSettings, LoadsGroupsInFileOrderBindsKnownCommoditiesAndRegistersTheWatchedKeys) {
    rSettings().SetData();
    EXPECT_TRUE(rSettings().bLoaded());
    // The timer written into the file by vWrite ends up in the message log.
    EXPECT_EQ(m_log.iMessageTimer(), 2500);
    EXPECT_EQ(rSettings().rRegistry().vOrder(), (std::vector<std::string>{"00000001", "00100002"}));
    T_AlarmConditionEntry* p = pEntry(0, 0);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->mData.size(), 1u) << "9999 is unknown to the hub, junk is no StockID";
    EXPECT_NE(p->pDataOfKey(tHubKey(2330)), nullptr);
    // The bound data refers to the runtime of its own entry, not to one of its own.
    EXPECT_EQ(p->pDataOfKey(tHubKey(2330))->pRuntime(), p->pRuntime());
    EXPECT_EQ(p->tCondition.DecFile, "my.dec");
    ASSERT_EQ(m_kernel.m_vCalls.size(), 1u);
    // 2317 is watched by a condition in each group and appears once, because the keys are gathered
    // in a set.
    EXPECT_EQ(m_kernel.m_vCalls[0], (T_WatchedKeys{tHubKey(2330), tHubKey(2317)}));
    EXPECT_EQ(rSettings().rRegistry().pGroupAt(2), nullptr);
    EXPECT_EQ(rSettings().rRegistry().pGroupAt(0)->pStoredCondition(2), nullptr);
}

// A reload compares the stamps in the file with the stored ones. A different Condition or StockID
// stamp makes the strategy state be read and bound again; other changes are copied into the entry
// and leave its data objects alone.
TEST_F(AlarmKernelSettings, OnlyTheDefinitionAndCommodityStampsRebind) {
    struct Case {
        const char* pszWhat;
        void (*pfnChange)(T_AlarmCondition&);
        bool bRebind;
    };
    const Case aCases[] = {
        {"AlarmMsg", [](T_AlarmCondition& c) { c.AlarmMsg = "新訊息"; }, false},
        {"Sound and ActionMode", [](T_AlarmCondition& c) { c.Sound = ".\\b.wav"; c.ActionMode = 1; }, false},
        {"ModifyTime.Action", [](T_AlarmCondition& c) { c.ModifyTime.Action = 7; }, false},
        {"ModifyTime.StockID", [](T_AlarmCondition& c) { c.ModifyTime.StockID = 7; }, true},
        {"ModifyTime.Condition", [](T_AlarmCondition& c) { c.ModifyTime.Condition = 7; }, true},
    };
    const T_AlarmGroupList vOriginal = m_vGroups;
    for (const Case& c : aCases) {
        // Each case needs a first load of its own: with the settings gone and the reads cleared,
        // the count starts at 0.
        m_pSettings.reset();
        m_pCommodities.reset();
        m_states.m_vReads.clear();
        m_vGroups = vOriginal;
        vWrite();
        rSettings().SetData();
        T_AlarmConditionEntry* p = pEntry(0, 0);
        ASSERT_NE(p, nullptr);
        // Remembered before the reload; the comparisons below show which objects were kept.
        const C_DecisionRuntime* pRuntime = p->pRuntime();
        const C_DecisionStockData* pData = p->pDataOfKey(tHubKey(2330));
        c.pfnChange(m_vGroups[0].Conditions[0]);
        vWrite();
        rSettings().SetData();
        // One read belongs to the first load, the second to the rebinding.
        EXPECT_EQ(m_states.m_vReads.size(), c.bRebind ? 2u : 1u) << c.pszWhat;
        ASSERT_EQ(pEntry(0, 0), p) << c.pszWhat;
        EXPECT_EQ(p->pRuntime(), pRuntime);
        // After a rebinding pData may point to an object that has been freed, so it is compared
        // only when nothing was bound again.
        if (!c.bRebind) {
            EXPECT_EQ(p->pDataOfKey(tHubKey(2330)), pData) << c.pszWhat << ": the per-commodity state survives";
            EXPECT_EQ(p->tCondition.AlarmMsg, m_vGroups[0].Conditions[0].AlarmMsg);
            EXPECT_EQ(p->tCondition.Sound, m_vGroups[0].Conditions[0].Sound);
            EXPECT_EQ(p->tCondition.ActionMode, m_vGroups[0].Conditions[0].ActionMode);
        } else {
            EXPECT_EQ(p->tCondition.ModifyTime, m_vGroups[0].Conditions[0].ModifyTime) << c.pszWhat;
        }
    }
}

TEST_F(AlarmKernelSettings, ArgumentsDecorateTextAndMessage) {
    T_AlarmCondition& c = m_vGroups[1].Conditions[0];
    c.Text = "A";
    // Must not come through: a condition with arguments gets its message from its text, so both
    // become "A(10,2.5)", the 10 without decimals.
    c.AlarmMsg = "ignored";
    c.Argument = {10, 2.5};
    vWrite();
    rSettings().SetData();
    const T_AlarmCondition* p = rSettings().rRegistry().pGroupAt(1)->pStoredCondition(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Text, "A(10,2.5)");
    EXPECT_EQ(p->AlarmMsg, "A(10,2.5)");
}

TEST_F(AlarmKernelSettings, RemovedGroupsGoSwitchedOffOnesStayButWatchNothing) {
    rSettings().SetData();
    // The first group is switched off and the second is taken out of the file. The first keeps its
    // place and its entries, yet no key is left to watch.
    m_vGroups[0].Switch = 0;
    m_vGroups.pop_back();
    vWrite();
    rSettings().SetData();
    EXPECT_EQ(rSettings().rRegistry().vOrder(), std::vector<std::string>{"00000001"});
    EXPECT_EQ(rSettings().rRegistry().pGroupAt(0)->Switch, 0);
    EXPECT_NE(pEntry(0, 0), nullptr);
    EXPECT_TRUE(rSettings().rWatchedKeys().empty());
}

// Entries belong to their group, so a condition that moves cannot bring its entry along.
TEST_F(AlarmKernelSettings, AConditionMovedToAnotherGroupGetsANewEntryAndTheOldGoesAtThePrune) {
    rSettings().SetData();
    T_AlarmConditionEntry* pOld = pEntry(1, 0);
    m_vGroups[0].Conditions.push_back(m_vGroups[1].Conditions[0]);
    m_vGroups[1].Conditions.clear();
    vWrite();
    rSettings().SetData();
    T_AlarmGroupEntry* g0 = rSettings().rRegistry().pGroupAt(0);
    T_AlarmGroupEntry* g1 = rSettings().rRegistry().pGroupAt(1);
    ASSERT_TRUE(g0 && g1);
    // The group had two conditions, so the moved one is the third and is found at position 2.
    EXPECT_EQ(g0->vOrderList.size(), 3u);
    EXPECT_NE(g0->pEntryAt(2), pOld);
    EXPECT_TRUE(g1->mConditions.empty());
}

// The copy differs in AlarmMsg alone, so both conditions have the same key. The order list keeps
// two places, both leading to the one entry in the map.
TEST_F(AlarmKernelSettings, TwoConditionsWithOneKeyShareAnEntry) {
    m_vGroups[1].Conditions.push_back(m_vGroups[1].Conditions[0]);
    m_vGroups[1].Conditions[1].AlarmMsg = "second";
    vWrite();
    rSettings().SetData();
    T_AlarmGroupEntry* g = rSettings().rRegistry().pGroupAt(1);
    ASSERT_EQ(g->vOrderList.size(), 2u);
    EXPECT_EQ(g->mConditions.size(), 1u);
    EXPECT_EQ(g->pEntryAt(0), g->pEntryAt(1));
    EXPECT_EQ(g->pStoredCondition(1)->AlarmMsg, "second");
}

TEST_F(AlarmKernelSettings, LoadsThatStopEarlyKeepTheRegistryAndRegisterThePreviousKeysAgain) {
    rSettings().SetData();
    const T_WatchedKeys sBefore = rSettings().rWatchedKeys();
    const std::vector<std::string> vOrder = rSettings().rRegistry().vOrder();
    // A file without AlarmGroupList, a damaged file, no file.
    C_AlarmSettingXml x;
    x.vAddEnterElement(kszXmlAlarmSetting);
    // The 900 is readable but must not reach the log: the loop below still expects 2500, so a file
    // without its group list changes nothing.
    ASSERT_TRUE(x.bWriteMessageTimer(900));
    x.vLeaveElement();
    ASSERT_TRUE(x.bSave("UserAlam\\ALARM.SET"));
    // The rounds build on each other: the first uses the file saved above, the second overwrites
    // it and the third removes it.
    for (const char* pszWhat : {"no AlarmGroupList", "damaged", "missing"}) {
        if (std::string(pszWhat) == "damaged") {
            std::ofstream(N_Platform::sNativePath("UserAlam\\ALARM.SET"), std::ios::binary | std::ios::trunc) << "junk";
        } else if (std::string(pszWhat) == "missing") {
            fs::remove(N_Platform::sNativePath("UserAlam\\ALARM.SET"));
        }
        m_kernel.m_vCalls.clear();
        rSettings().SetData();
        EXPECT_TRUE(rSettings().bLoaded()) << pszWhat;
        EXPECT_EQ(rSettings().rRegistry().vOrder(), vOrder) << pszWhat;
        EXPECT_EQ(m_log.iMessageTimer(), 2500) << pszWhat;
        // A load that stops early still registers once, with the keys of the last complete load.
        ASSERT_EQ(m_kernel.m_vCalls.size(), 1u) << pszWhat;
        EXPECT_EQ(m_kernel.m_vCalls[0], sBefore) << pszWhat;
    }
}

TEST_F(AlarmKernelSettings, AnExceptionHalfWayUnloadsTracesAndRegistersThePreviousKeysAgain) {
    rSettings().SetData();
    const T_WatchedKeys sBefore = rSettings().rWatchedKeys();
    // Without a changed stamp the reload would not read the strategy state, and the scripted
    // exception would never be reached.
    m_vGroups[0].Conditions[0].ModifyTime.Condition = 5;
    vWrite();
    m_states.m_bThrow = true;
    m_kernel.m_vCalls.clear();
    C_TraceCapture trace;
    rSettings().SetData();
    EXPECT_FALSE(rSettings().bLoaded());
    EXPECT_TRUE(trace.bHasLineStarting("AlarmKernel SetData exception"));
    ASSERT_EQ(m_kernel.m_vCalls.size(), 1u);
    // The settings count as unloaded from here, but the registrar is told the earlier keys, so
    // watching goes on with them.
    EXPECT_EQ(m_kernel.m_vCalls[0], sBefore);
    // The next load starts afresh: no key of the broken one is left over.
    m_states.m_bThrow = false;
    rSettings().SetData();
    EXPECT_TRUE(rSettings().bLoaded());
    EXPECT_EQ(rSettings().rRegistry().vOrder().size(), 2u);
    // Two and not four: the order list is rebuilt by the load, not added to what the broken one
    // left.
    EXPECT_EQ(rSettings().rRegistry().pGroupAt(0)->vOrderList.size(), 2u);
}

TEST_F(AlarmKernelSettings, AStrategyWhoseStateFileCannotBeReadHasNothingToFire) {
    m_states.m_bFail = true;
    rSettings().SetData();
    // The entry exists although its state could not be read. It just holds no data, and the
    // condition from the file is not stored in it.
    T_AlarmConditionEntry* p = pEntry(0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->mData.empty());
    EXPECT_EQ(p->pDataOfKey(tHubKey(2330)), nullptr);
    EXPECT_TRUE(p->tCondition.DecFile.empty()) << "a new condition keeps the defaults";
    EXPECT_TRUE(p->tCondition.KeyID.empty());
    rSettings().SetData();
    EXPECT_EQ(m_states.m_vReads.size(), 2u) << "the stamps still differ: the next load reads again";
}

// The first two calls have an Index or a condition ID made of dots and separators; the third has
// proper ones and fails for want of a file, so both kinds of refusal end in false.
TEST_F(AlarmKernelSettings, ThePlainStateFilesRefuseIdentifiersOutsideTheirForm) {
    // The program's reader: a hand-edited Index never reaches a path.
    C_ConditionStateFiles files;
    C_DecisionRuntime r;
    T_ConditionDataMap m;
    EXPECT_FALSE(files.bLoadStrategyState("UserAlam\\", "..\\..", "00100001", r, m));
    EXPECT_FALSE(files.bLoadStrategyState("UserAlam\\", "00000001", "..", r, m));
    EXPECT_FALSE(files.bLoadStrategyState("UserAlam\\", "00000001", "00100001", r, m)) << "no file";
}

// The first group holds the one condition with a strategy file. If its condition were taken in, or
// joined to the next group, a read would be recorded and 2330 would be watched.
TEST_F(AlarmKernelSettings, AOneGroupWithoutItsGroupIsDroppedWithItsConditions) {
    C_AlarmSettingXml x;
    x.vAddEnterElement(kszXmlAlarmSetting);
    ASSERT_TRUE(x.bWriteMessageTimer(1200));
    x.vAddEnterElement(kszXmlGroupList);
    x.vAddEnterElement(kszXmlOneGroup);  // no Group element
    x.vAddEnterElement(kszXmlOneCondition);
    ASSERT_TRUE(x.bWriteCondition(m_vGroups[0].Conditions[0]));
    x.vLeaveElement();
    x.vLeaveElement();
    x.vAddEnterElement(kszXmlOneGroup);
    ASSERT_TRUE(x.bWriteGroup(m_vGroups[1]));
    x.vAddEnterElement(kszXmlOneCondition);
    ASSERT_TRUE(x.bWriteCondition(m_vGroups[1].Conditions[0]));
    x.vLeaveElement();
    x.vLeaveElement();
    // The two calls before this closed the condition and its group; these two close the group list
    // and the root.
    x.vLeaveElement();
    x.vLeaveElement();
    ASSERT_TRUE(x.bSave("UserAlam\\ALARM.SET"));
    rSettings().SetData();
    EXPECT_TRUE(rSettings().bLoaded());
    EXPECT_EQ(m_log.iMessageTimer(), 1200);
    EXPECT_EQ(rSettings().rRegistry().vOrder(), std::vector<std::string>{"00100002"});
    EXPECT_TRUE(m_states.m_vReads.empty()) << "the dropped group's strategy is not read";
    EXPECT_EQ(rSettings().rWatchedKeys(), T_WatchedKeys{tHubKey(2317)});
}

TEST_F(AlarmKernelSettings, TheHistoryQueryNamesCommoditiesByTheirViewsCodes) {
    ASSERT_TRUE(m_log.bOpenDayFile(nullptr));
    // Of the four messages two match the filter: 2330 and 2317 in 甲. The third is in another
    // group, and 1101 is not among the commodities asked for.
    for (const auto& [pszCode, pszGroup] : std::vector<std::pair<const char*, const char*>>{
             {"2330", "甲"}, {"2317", "甲"}, {"2330", "乙"}, {"1101", "甲"}}) {
        T_AlarmMessage t;
        t.sCode = pszCode;
        t.sGroupName = pszGroup;
        m_log.vAddMessage(t);
    }
    // The messages go to the log before the query is made; the 4 confirms that none was held back.
    ASSERT_EQ(m_log.iFlushToLog(), 4);
    C_DataSetTableBody filter;
    // Three of the five columns stay empty in the row, and an empty column does not narrow the
    // result.
    for (const char* psz : {"股票", "開始時間", "結束時間", "條件名稱", "群組名稱"}) filter.bAddColumn(psz, DSTYPE_STRING);
    const int iRow = filter.iAppendRow();
    *filter.pText(filter.iFindColumn("股票"), iRow) = "9999,junk,2330,,2317";
    *filter.pText(filter.iFindColumn("群組名稱"), iRow) = "甲";
    C_RealTimeDataMap commodities;
    C_DataSetTableBody out;
    vQueryAlarmMessages(filter, out, m_log, &commodities, &m_sources);
    // A multiset, so a message listed twice would fail the comparison.
    std::multiset<std::string> sCodes;
    const int iCode = out.iFindColumn("商品代碼");
    for (int r = out.iFirstRow(); r >= 0; r = out.iNextRow(r)) sCodes.insert(*out.pText(iCode, r));
    EXPECT_EQ(sCodes, (std::multiset<std::string>{"2317", "2330"})) << "9999 has no view, junk no key";
    EXPECT_NE(commodities.pFind(tHubKey(2330)), nullptr) << "the registry took the commodity";
}

TEST(AlarmKernelGeneration, WrapsAbove32000) {
    // The number counts up to 32001 and then returns to 0: 32000 gives 32001, 32001 gives 0. The
    // -1 is the value before a first load, which so becomes generation 0.
    for (const auto& [iBefore, iAfter] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {32000, 32001}, {32001, 0}, {-1, 0}}) {
        // No log, commodity map or registrar is given, and the load does not succeed; the
        // generation moves on all the same.
        C_AlarmKernelSettings s("UserAlam_gen\\", nullptr, nullptr, nullptr);
        s.vSetGeneration(iBefore);
        s.SetData();
        EXPECT_EQ(s.iGeneration(), iAfter) << iBefore;
        EXPECT_FALSE(s.bLoaded());
    }
    fs::remove_all(N_Platform::sNativePath("UserAlam_gen"));
}

TEST(AlarmEntries, BindingUnderABoundTextAnswersFalse) {
    C_TestKeySources src;
    T_AlarmConditionEntry e;
    auto p1 = std::make_unique<C_DecisionStockData>();
    auto p2 = std::make_unique<C_DecisionStockData>();
    C_DecisionStockData* pFirst = p1.get();
    // The pointer is passed by reference. A successful binding takes the object and leaves p1
    // null; a refusal leaves the object with the caller, which is how p2 can be offered three
    // times.
    EXPECT_TRUE(e.bBindConditionData("2330", p1, &src));
    EXPECT_EQ(p1, nullptr);
    EXPECT_FALSE(e.bBindConditionData("2330", p2, &src));
    EXPECT_NE(p2, nullptr) << "the caller keeps it";
    EXPECT_EQ(e.pDataOfKey(tHubKey(2330)), pFirst);
    EXPECT_FALSE(e.bBindConditionData("not a code", p2, &src));
    EXPECT_EQ(e.sCachedStockText(tHubKey(2330)), "2330");
    EXPECT_EQ(e.pDataOfKey(tHubKey(2317)), nullptr);
    // Forgets the bound texts together with the data, else "2330" would be refused again below.
    e.vResetConditionEntry();
    EXPECT_EQ(e.pDataOfKey(tHubKey(2330)), nullptr);
    EXPECT_TRUE(e.bBindConditionData("2330", p2, &src)) << "reused after a reset";
}

TEST(AlarmEntries, CollectWatchedKeysSkipsSwitchedOffConditionsAndTextsThatAreNoStockID) {
    C_TestKeySources src;
    T_AlarmGroupEntry g;
    // One good code, one empty text and one that has no key: the last two are skipped without
    // stopping the collection.
    T_AlarmCondition on = tCondition(kszDefaultConditionFile, "00100001", {"2330", "", "nonsense"});
    T_AlarmCondition off = tCondition(kszDefaultConditionFile, "00100002", {"2317"});
    off.Switch = 0;
    // The entries are made by hand, without a load. The conditions are found in the map, but no
    // order has been set, so position 0 has no stored condition.
    g.rFindOrAddConditionEntry(on).tCondition = on;
    g.rFindOrAddConditionEntry(off).tCondition = off;
    T_WatchedKeys s;
    g.vCollectWatchedKeys(s, &src);
    EXPECT_EQ(s, T_WatchedKeys{tHubKey(2330)});
    EXPECT_EQ(g.pStoredCondition(0), nullptr) << "no complete load yet";
}

}  // namespace
