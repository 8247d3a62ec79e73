/*
 * Checks the alarm kernel along the path from a price notice to the popup. A notice sent to a
 * market's mailbox is drained into the set of changed commodities, the conditions on those
 * commodities are evaluated, a hit becomes a pending message, and vRoutine shows it. Tests of
 * C_AlarmKernelCore take these steps one by one on the test's own thread; tests of C_AlarmKernel
 * start its worker thread and wait for it through the load hook. The fake hub opens mailboxes
 * under test names, to which vSend broadcasts. C_DIRode and g_bRobotAbort are shared by the
 * process, so the fixture resets both.
 */
#include "alarm/AlarmKernel.h"

#include "alarm/AlarmFlags.h"
#include "alarm/AlarmSettingFile.h"
#include "foundation/Channel.h"
#include "foundation/DataSetTableBody.h"
#include "formula/DecisionRuntime.h"
#include "formula/data/FormulaStockKey.h"
#include "kernel/BKMessages.h"
#include "kernel/DIRode.h"
#include "platform/WinPath.h"

#include "support/FakeHubKernel.h"
#include "support/ThreadWakes.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using namespace N_Alarm;
using N_System::N_Channel::C_Channel;

namespace {

// Stock codes are the key's code word.
class C_KernelKeySources : public N_FormulaData::I_StockKeySources {
public:
    bool bNameTableKnows(const char*) override { return true; }
    // The number of calls is the point here; the map is left as it came.
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override { ++m_iListAsks; }
    void vInternationalSymbols(std::map<std::string, T_NameID>&) override { ++m_iListAsks; }
    // Whole market lists asked for (each a copy of every record in the program).
    int m_iListAsks = 0;
    bool bCodeOfKey(const T_StockInfoKeys& k, std::string& s) override {
        ++m_iCodeAsks;
        s = std::to_string(k.wWord(0));
        return true;
    }
    // Key texts made (each a commodity lookup in the program).
    int m_iCodeAsks = 0;
    bool bResolveCode(const char* psz, std::string& sCode, T_StockInfoKeys& k) override {
        const std::string s = psz;
        // Any text of digits gets a key, whether or not the hub has the commodity, so 9999 can be
        // watched without having a record.
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
        sCode = s;
        k = tHubKey(static_cast<uint16_t>(std::stoi(s)));
        return true;
    }
};

// The hub as the kernel sees it: mailboxes under test names, refusals on
// request, and the push registrations recorded.
class C_FakeAlarmHub : public I_AlarmKernelHub {
public:
    // Listener and sender must agree on this name, so vSend asks here too instead of making up its
    // own.
    static std::string sName(int32_t iMarket) { return "AlarmKernelTest[" + std::to_string(iMarket) + "]"; }
    bool bRegisterAlarmKernel(C_Channel& r, int32_t iMarket) override {
        m_vRegistered.push_back(iMarket);
        // No listener is opened for a refused market, so its notices reach nobody. The attempt was
        // already recorded above.
        if (m_sRefused.count(iMarket)) return false;
        r.iOpenListener(sName(iMarket));
        return true;
    }
    void vUnRegisterTickCondition(const std::string& s, int32_t iMarket, int32_t) override {
        m_vUnregistered.push_back(s + "/" + std::to_string(iMarket));
    }
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { m_vPushed.push_back(v); }
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { m_vDropped.push_back(v); }

    std::vector<int32_t> m_vRegistered;
    std::vector<std::string> m_vUnregistered;
    std::set<int32_t> m_sRefused;
    // One list per call, so a test can match what is handed back with what was pushed earlier.
    std::vector<std::vector<T_StockInfoKeys>> m_vPushed, m_vDropped;
};

class C_CountingPopup : public I_AlarmPopup {
public:
    void vShowPopup(const std::string& s, int32_t) override { m_vTexts.push_back(s); }
    std::vector<std::string> m_vTexts;
};

// The threshold is in price units, while the hub keeps prices as whole numbers with two decimals:
// 61000 is 610.00 and lies above 600, 59000 is 590.00 and does not.
T_AlarmCondition tAbove(const std::string& sID, double dThreshold, const std::set<std::string>& sKeys, int iMode = 0) {
    T_AlarmCondition c;
    c.DecFile = kszDefaultConditionFile;
    c.DecCondID = "成交價高於";
    c.Text = "成交價高於";
    c.AlarmConditionID = sID;
    c.ActionMode = iMode;
    // The argument also becomes part of the shown text, so 600 gives "成交價高於(600)".
    c.Argument = {dThreshold};
    c.StockID = sKeys;
    c.KeyID = sKeys;
    c.AlarmMsg = "過價";
    c.Sound = kszAlarmSound;  // the popup shows messages with a sound
    c.ModifyTime = {1, 1, 1};
    return c;
}

T_AlarmGroup tGroup(const std::string& sIndex, const std::string& sName, std::vector<T_AlarmCondition> v) {
    T_AlarmGroup g;
    g.Index = sIndex;
    g.Name = sName;
    g.Type = "使用者群組";
    g.Conditions = std::move(v);
    return g;
}

// The braces zero the rest of the message. Kind 0 is a change of one commodity, and condition 0 is
// the one the kernel takes as its own.
T_BKTickMessage tNotice(uint16_t wCode, int32_t iKind = 0, int32_t iCondition = 0) {
    T_BKTickMessage m{};
    m.tNotice.tKey = tHubKey(wCode);
    m.iKind = iKind;
    m.iCondition = iCondition;
    return m;
}

class AlarmKernel : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(N_Platform::sNativePath("UserAlam"));
        fs::create_directories(N_Platform::sNativePath("UserAlam"));
        for (uint16_t w : {2330, 2317, 1101}) {
            // The prices are 600.00 here and 500.00 for the OTC stock below; a test that needs a
            // certain side of its threshold sets its own price.
            T_HubRecord& r = m_listed.rAdd(w, std::to_string(w), w == 2330 ? "台積電" : "股" + std::to_string(w));
            r.mInt = {{"小數位數", 2}, {"成交價", 60000}};
        }
        m_otc.rAdd(6488, "6488", "環球晶").mInt = {{"小數位數", 2}, {"成交價", 50000}};
        m_emerging.rAdd(6951, "6951", "興櫃股");
        m_emerging.rAdd(6952, "6952", "興櫃股二");
        m_list.vAdd(&m_listed);
        m_list.vAdd(&m_otc);
        m_list.vAdd(&m_emerging);
        C_DIRode::rInstance().vSetKernelList(&m_list);
        C_DIRode::rInstance().vConstructAll();
        m_tParts.pHub = &m_hub;
        m_tParts.pSources = &m_sources;
        m_tParts.pPopup = &m_popup;
        m_tParts.fnSound = [](const std::string&) { return true; };
        // A stop request left over from elsewhere would make vTestCondition return an empty table.
        g_bRobotAbort = false;
    }
    void TearDown() override {
        // The core goes first, while the hub it was loaded from is still there.
        m_pCore.reset();
        C_DIRode::rInstance().vClearAll();
        C_DIRode::rInstance().vSetKernelList(nullptr);
        fs::remove_all(N_Platform::sNativePath("UserAlam"));
        g_bRobotAbort = false;
    }
    void vWrite(const T_AlarmGroupList& v) { ASSERT_TRUE(bWriteAlarmSettingFile("UserAlam\\ALARM.SET", 1500, v)); }
    // Makes a new core on each call, so the memory and the pending messages of an earlier case are
    // gone. A test of a reload must instead call vWrite and then SetData on the same core.
    C_AlarmKernelCore& rLoaded(const T_AlarmGroupList& v) {
        vWrite(v);
        m_pCore = std::make_unique<C_AlarmKernelCore>(m_tParts);
        m_pCore->SetData();
        EXPECT_TRUE(m_pCore->bLoaded());
        return *m_pCore;
    }
    // Changes the listed market's record and sends no notice, so the kernel learns of the price
    // when the commodity is next evaluated. Stocks of the other markets must be set in their own
    // hub.
    void vPrice(uint16_t w, int32_t iPrice) { m_listed.m_mRecords[tHubKey(w)].mInt["成交價"] = iPrice; }
    // Evaluates the commodities as if they had just changed.
    void vChanged(std::initializer_list<uint16_t> l) {
        // Goes around the mailbox and puts the keys straight into the set. The set is emptied here
        // afterwards, as vPass would do it, so that the next call evaluates its own commodities
        // alone.
        for (uint16_t w : l) m_pCore->rChanged().insert(tHubKey(w));
        m_pCore->vEvaluateChanged();
        m_pCore->rChanged().clear();
    }
    size_t uPending() { return m_pCore->pMessage()->uPendingCount(); }
    // The core must have opened its mailbox before this is called, since a broadcast reaches the
    // listeners of that moment.
    void vSend(int32_t iMarket, const T_BKTickMessage& m, int n = 1) {
        C_Channel out;
        out.iOpenBroadcaster(C_FakeAlarmHub::sName(iMarket));
        for (int i = 0; i < n; ++i) out.iSend(&m, sizeof m);
    }

    C_FakeHubKernel m_listed{"上市"};
    C_FakeHubKernel m_otc{"上櫃"};
    C_FakeHubKernel m_emerging{"興櫃"};
    C_FakeKernelList m_list;
    C_FakeAlarmHub m_hub;
    C_KernelKeySources m_sources;
    C_CountingPopup m_popup;
    T_AlarmKernelParts m_tParts;
    std::unique_ptr<C_AlarmKernelCore> m_pCore;
};

// ---- evaluation ---------------------------------------------------------------

struct T_FiringCase {
    const char* pszName;
    int iMode;
    std::vector<int32_t> vPrices;
    // Running totals, one for each price. {1, 1, 1, 2} means a message at the first price, none at
    // the second and third, and another at the fourth.
    std::vector<size_t> vMessagesAfter;
};

// An evaluation names its commodity by its key's text alone: it never copies
// the whole emerging market or the international kernels, which made every
// pass of a busy day take a quarter of a second and the mailbox grow.
TEST_F(AlarmKernel, EvaluationsNeverCopyTheWholeMarketLists) {
    rLoaded({tGroup("00100001", "我的群組", {tAbove("00100001", 600, {"2330", "2317"}, 1)})});
    vPrice(2330, 61000);
    vPrice(2317, 100);
    // Loading may ask for the lists, so the count is taken afterwards and the evaluations are
    // measured against it.
    const int iAtLoad = m_sources.m_iListAsks;
    // 2317 stands at 1.00 and never holds; 2330 at 610.00 holds in mode 1 each time, so the 100
    // rounds give 100 messages.
    for (int i = 0; i < 100; ++i) vChanged({2330, 2317});
    EXPECT_EQ(uPending(), 100u) << "2330 held on every update";
    EXPECT_EQ(m_sources.m_iListAsks, iAtLoad);
}

// Making a key's text is a commodity lookup in the program: an evaluation
// names each commodity once until the settings load again.
TEST_F(AlarmKernel, EachCommodityIsNamedOnceUntilTheNextLoad) {
    const T_AlarmGroupList v{tGroup("00100001", "我的群組", {tAbove("00100001", 600, {"2330", "2317"}, 1)})};
    rLoaded(v);
    vPrice(2330, 61000);
    vPrice(2317, 100);
    const int iAtLoad = m_sources.m_iCodeAsks;
    for (int i = 0; i < 50; ++i) vChanged({2330, 2317});
    EXPECT_EQ(uPending(), 50u);
    // One question for each of the two commodities, though 50 rounds evaluated both.
    EXPECT_EQ(m_sources.m_iCodeAsks - iAtLoad, 2);
    // A load drops the remembered key texts. The count is taken again after it, so that questions
    // asked by the load itself are left out.
    m_pCore->SetData();
    const int iAtReload = m_sources.m_iCodeAsks;
    vChanged({2330});
    EXPECT_EQ(uPending(), 51u);
    EXPECT_EQ(m_sources.m_iCodeAsks - iAtReload, 1) << "named again after the load";
}

TEST_F(AlarmKernel, ActionModesFireOncePerChangeOrOnEveryUpdate) {
    const T_FiringCase aCases[] = {
        {"mode 0 fires once, then again after one false test", 0, {61000, 61500, 59000, 61000}, {1, 1, 1, 2}},
        {"mode 1 fires on every update that holds", 1, {61000, 61500, 59000, 61000}, {1, 2, 2, 3}},
        {"never holding never fires", 0, {59000, 58000}, {0, 0}},
    };
    for (const T_FiringCase& t : aCases) {
        SCOPED_TRACE(t.pszName);
        // The new core starts with no memory and no pending message, so the totals of each case
        // count from 0.
        rLoaded({tGroup("00100001", "我的群組", {tAbove("00100001", 600, {"2330"}, t.iMode)})});
        for (size_t i = 0; i < t.vPrices.size(); ++i) {
            vPrice(2330, t.vPrices[i]);
            vChanged({2330});
            EXPECT_EQ(uPending(), t.vMessagesAfter[i]) << "update " << i;
        }
    }
}

TEST_F(AlarmKernel, OnlyChangedCommoditiesAreEvaluatedAndHitsCarryTheirCommodity) {
    rLoaded({tGroup("00100001", "我的群組", {tAbove("00100001", 600, {"2330", "2317"})})});
    vPrice(2330, 61000);
    vPrice(2317, 61000);
    vChanged({2330});
    ASSERT_EQ(uPending(), 1u) << "2317 holds too but did not change";
    // Shows the pending messages, which have just been counted; until then nothing reaches the
    // popup.
    m_pCore->pMessage()->vRoutine();
    ASSERT_EQ(m_popup.m_vTexts.size(), 1u);
    EXPECT_NE(m_popup.m_vTexts[0].find("台積電(2330) 我的群組"), std::string::npos) << m_popup.m_vTexts[0];
    EXPECT_EQ(m_popup.m_vTexts[0].find("2317"), std::string::npos);
}

// The memory follows a condition, not its place: after the groups trade
// places, the condition that fired stays silent and the one that did not
// hold does not inherit its value.
TEST_F(AlarmKernel, ReorderedGroupsKeepEachConditionsMemory) {
    const T_AlarmGroup gHolds = tGroup("00100001", "甲", {tAbove("00100001", 600, {"2330"})});
    const T_AlarmGroup gWaits = tGroup("00200002", "乙", {tAbove("00200002", 605, {"2330"})});
    rLoaded({gHolds, gWaits});
    // 602.00 lies above the 600 of 甲 and below the 605 of 乙, so one of the two conditions holds.
    // The later 606.00 lies above both.
    vPrice(2330, 60200);
    vChanged({2330});
    ASSERT_EQ(uPending(), 1u);
    vWrite({gWaits, gHolds});
    // The same core loads the new order; a new core would have no memory to keep. If the memory
    // went by position, 乙 would now count as holding and would stay silent at 606.00.
    m_pCore->SetData();
    vChanged({2330});
    EXPECT_EQ(uPending(), 1u) << "甲 still holds: no repeat";
    vPrice(2330, 60600);
    vChanged({2330});
    EXPECT_EQ(uPending(), 2u) << "乙 starts to hold and fires";
}

TEST_F(AlarmKernel, SwitchedOffGroupsAndConditionsAndUnknownCommoditiesStaySilent) {
    T_AlarmGroup gOff = tGroup("00100001", "關", {tAbove("00100001", 600, {"2330"})});
    // Three reasons for silence are covered: a group switched off, a condition switched off in an
    // active group, and a commodity that has a key but no record.
    gOff.Switch = 0;
    T_AlarmCondition cOff = tAbove("00200002", 600, {"2330"});
    cOff.Switch = 0;
    rLoaded({gOff, tGroup("00200002", "開", {cOff, tAbove("00300003", 600, {"9999"})})});
    vPrice(2330, 61000);
    vChanged({2330, 9999});
    EXPECT_EQ(uPending(), 0u);
}

TEST_F(AlarmKernel, AGoldGroupChangesStatesAndRaisesNoPopup) {
    C_TraceCapture trace;
    // This text stands in the brackets at the start of the gold lines, so it is set before they
    // are looked for.
    vSetAlarmExecutableText("TQ");
    // The group's name is what makes it a gold group; the condition is built like those of the
    // user groups and would raise a message there.
    rLoaded({tGroup("00100001", "黃金股設定一號", {tAbove("00100001", 600, {"2330", "2317"}, 1)})});
    vPrice(2330, 61000);
    vPrice(2317, 59000);
    vChanged({2330, 2317});
    EXPECT_EQ(uPending(), 0u);
    const std::string sCondition = "成交價高於(600)";
    T_GoldStates m = m_pCore->rGoldStates();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.begin()->first, sCondition);
    // Both commodities get a state, on for 2330 and off for 2317, which is why the count of those
    // on is 1.
    EXPECT_EQ(m.begin()->second.size(), 2u);
    EXPECT_EQ(m_pCore->iCountGoldAlarmsOn(), 1);
    EXPECT_FALSE(trace.bHasLineStarting("[TQ] ID[2330]")) << "a new pair logs nothing";
    // The state of 2330 goes from on to off. That change is logged, whereas the first entry of a
    // commodity in the map was not.
    vPrice(2330, 59000);
    vChanged({2330});
    EXPECT_EQ(m_pCore->iCountGoldAlarmsOn(), 0);
    EXPECT_TRUE(trace.bHasLineStarting("[TQ] ID[2330] Name[台積電], 黃金操盤畫面的警示條件[" + sCondition +
                                       "]從[警示]改為[不警示]"));
    EXPECT_EQ(uPending(), 0u);
}

TEST_F(AlarmKernel, ARobotGroupNeverRaisesButItsTestListsTheHits) {
    // Mode 1 would raise a message on each update in a user group, so the 0 pending messages come
    // from the kind of group and not from the memory.
    const T_AlarmCondition c = tAbove("00100001", 600, {"2330", "2317", "1101"}, 1);
    rLoaded({tGroup("00100001", "機器人黃金甲", {c})});
    vPrice(2330, 61000);
    vPrice(2317, 60500);
    vPrice(1101, 59000);
    vChanged({2330, 2317, 1101});
    EXPECT_EQ(uPending(), 0u);

    C_DataSetTableBody t;
    // Evaluates the given condition at once and fills the table with the commodities that hold:
    // 610.00 and 605.00 are above 600, 590.00 is not.
    m_pCore->vTestCondition("00100001", c, t);
    ASSERT_EQ(t.iRowCount(), 2);
    const int iKey = t.iFindColumn("商品Key");
    const int iName = t.iFindColumn("條件名稱");
    ASSERT_GE(iKey, 0);
    ASSERT_GE(iName, 0);
    // Gathered in a set because the order of the rows is not part of the check.
    std::set<std::string> sKeys;
    for (int r = t.iFirstRow(); r >= 0; r = t.iNextRow(r)) {
        sKeys.insert(*t.pText(iKey, r));
        EXPECT_EQ(*t.pText(iName, r), "成交價高於(600)");
    }
    EXPECT_EQ(sKeys, (std::set<std::string>{"2317", "2330"}));
    EXPECT_EQ(uPending(), 0u) << "a test raises no message";

    // The same condition and prices as before, so the empty table can only come from the flag.
    // TearDown clears it again.
    g_bRobotAbort = true;
    C_DataSetTableBody t2;
    m_pCore->vTestCondition("00100001", c, t2);
    EXPECT_EQ(t2.iRowCount(), 0) << "a robot stop request empties the table";
}

TEST_F(AlarmKernel, StrategyValuesGoThroughTheMemoryAndExceptionsGiveZero) {
    C_TraceCapture trace;
    double dValue = 2.5;
    bool bThrow = false;
    // The two locals are captured by reference so the test can change them between calls. The core
    // lives until TearDown, and the function must not be called once the test body has ended.
    m_tParts.fnStrategy = [&](C_DecisionRuntime&, C_DecisionStockData&) -> double {
        if (bThrow) throw std::runtime_error("engine");
        return dValue;
    };
    // Built after fnStrategy is set, and without a load: ProcessFS2Alarm works on the runtime and
    // data handed to it.
    m_pCore = std::make_unique<C_AlarmKernelCore>(m_tParts);
    C_DecisionRuntime runtime;
    C_DecisionStockData data;
    EXPECT_EQ(m_pCore->ProcessFS2Alarm(&runtime, &data), 2.5);
    // With either pointer null the answer is 0, although the engine would have returned 2.5.
    EXPECT_EQ(m_pCore->ProcessFS2Alarm(nullptr, &data), 0);
    EXPECT_EQ(m_pCore->ProcessFS2Alarm(&runtime, nullptr), 0);
    bThrow = true;
    // The exception ends inside the call, so one failing strategy gives 0 and a trace line and
    // does not reach the caller.
    EXPECT_EQ(m_pCore->ProcessFS2Alarm(&runtime, &data), 0);
    EXPECT_TRUE(trace.bHasLineStarting("AlarmKernel ProcessFS2Alarm exception"));
}

TEST_F(AlarmKernel, GoldStatesAreCopiedReplacedAndShownByConditionThenKey) {
    C_TraceCapture trace;
    vSetAlarmExecutableText("TQ");
    C_AlarmKernel k(m_tParts);
    T_GoldStates mIn{{"乙條件", {{"T2330", true}, {"T1101", true}, {"T2317", false}}}, {"甲條件", {{"T6488", true}}}};
    k.vReplaceGoldStates(mIn);
    mIn.clear();  // the kernel kept a copy
    // T2330, T1101 and T6488 are on and T2317 is off, which makes three over both conditions.
    EXPECT_EQ(k.iCountGoldAlarmsOn(), 3);
    // The entry "x" must be gone after the call: the copy replaces the map and does not merge into
    // it.
    T_GoldStates mOut{{"x", {}}};
    k.vCopyGoldStates(mOut);
    EXPECT_EQ(mOut.size(), 2u) << "the caller's map is replaced";
    k.vShowMapAlarmKeys();
    std::vector<std::string> vShown;
    // A wanted line begins with "[TQ], [n]". Its text from "Condition[" on is kept, and the four
    // characters from position 5, a blank and the counter in brackets, are put behind it.
    for (const std::string& s : trace.vLines())
        if (s.rfind("[TQ], [", 0) == 0) vShown.push_back(s.substr(s.find("Condition[")) + s.substr(5, 4));
    // Condition texts in byte order (Big5: 乙 before 甲), the on-keys of each counted from 1.
    EXPECT_EQ(vShown, (std::vector<std::string>{"Condition[乙條件] [1]", "Condition[乙條件] [2]",
                                                "Condition[甲條件] [1]"}));
    k.vClearGoldStates();
    EXPECT_EQ(k.iCountGoldAlarmsOn(), 0);
}

// ---- the drain ----------------------------------------------------------------

class AlarmKernelDrain : public AlarmKernel {
protected:
    void SetUp() override {
        AlarmKernel::SetUp();
        // The three stocks are of one market, so one mailbox opens and vSend(0, ...) reaches it.
        rLoaded({tGroup("00100001", "我的群組", {tAbove("00100001", 600, {"2330", "2317", "1101"}, 1)})});
        ASSERT_EQ(m_pCore->vMailboxMarkets(), std::vector<int32_t>{0});
    }
};

// A pass that finds 300 or more notices first discards 300 of them, then handles up to 50 of the
// rest. So 1000 leaves 1000 - 300 - 50 = 650, 300 leaves none and handles none, and 299 is below
// the limit and leaves 299 - 50 = 249.
TEST_F(AlarmKernelDrain, ABacklogOfThreeHundredIsDiscardedThenFiftyAreHandled) {
    struct T_Case {
        int iQueued;
        bool bDiscardLine;
        int iLeftAfterPass;
    };
    // Every notice names 2330.
    for (const T_Case& t : {T_Case{1000, true, 650}, T_Case{300, true, 0}, T_Case{299, false, 249},
                            T_Case{10, false, 0}}) {
        SCOPED_TRACE(t.iQueued);
        C_TraceCapture trace;
        vSend(0, tNotice(2330), t.iQueued);
        // The result tells whether the set gained a commodity, so 2330 must not be left in it from
        // the case before.
        m_pCore->rChanged().clear();
        EXPECT_EQ(m_pCore->bCheckBKChannel(false), t.iQueued != 300) << "300 discarded leave none to handle";
        EXPECT_EQ(m_pCore->iQueued(0), t.iLeftAfterPass);
        EXPECT_EQ(trace.bHasLineStarting("[C_AlarmKernel]盤別[0]更新商品過多，共[300]筆不列入處理"), t.bDiscardLine);
        while (m_pCore->iQueued(0) > 0) m_pCore->bCheckBKChannel(true);
    }
}

TEST_F(AlarmKernelDrain, TheSecondPassOfAThousandDiscardsThreeHundredMore) {
    C_TraceCapture trace;
    vSend(0, tNotice(2330), 1000);
    m_pCore->bCheckBKChannel(false);  // 300 discarded, 50 handled: 650 left
    m_pCore->bCheckBKChannel(false);  // 300 more, 50 handled: 300 left
    m_pCore->bCheckBKChannel(false);  // 300 discarded, none left
    int iLines = 0;
    for (const std::string& s : trace.vLines())
        if (s.rfind("[C_AlarmKernel]盤別[0]更新商品過多", 0) == 0) ++iLines;
    EXPECT_EQ(iLines, 3);
    vSend(0, tNotice(2317), 1);
    // 2330 came in with the handled notices, so the set is emptied to show what the last notice
    // alone adds.
    m_pCore->rChanged().clear();
    EXPECT_TRUE(m_pCore->bCheckBKChannel(false)) << "the queue was empty before the last notice";
    EXPECT_EQ(m_pCore->rChanged(), (std::set<T_StockInfoKeys>{tHubKey(2317)}));
}

// The kinds and the order matter. 1101 enters the set and is dropped when the market is cleared,
// 2330 and 2317 come in afterwards, and kind 1 adds nothing. The notice for condition 5 and the
// one of kind 9 are each answered with a trace line and do not stop the pass.
TEST_F(AlarmKernelDrain, NoticeKindsAndForeignConditions) {
    C_TraceCapture trace;
    vSend(0, tNotice(1101));
    vSend(0, tNotice(0, 3));  // the market was cleared
    vSend(0, tNotice(2330));
    vSend(0, tNotice(2317));
    vSend(0, tNotice(0, 1));
    vSend(0, tNotice(2330, 0, 5));
    vSend(0, tNotice(2330, 9));
    EXPECT_TRUE(m_pCore->bCheckBKChannel(false));
    EXPECT_EQ(m_pCore->rChanged(), (std::set<T_StockInfoKeys>{tHubKey(2330), tHubKey(2317)}));
    EXPECT_TRUE(trace.bHasLineStarting("[C_AlarmKernel]DIRode似乎丟錯頻道[5]"));
    EXPECT_TRUE(trace.bHasLineStarting("[C_AlarmKernel]bCheckBKChannel[9]邏輯錯誤"));
    vSend(0, tNotice(2330));
    EXPECT_FALSE(m_pCore->bCheckBKChannel(false)) << "2330 was in the set already";
}

TEST_F(AlarmKernelDrain, OpenSessionsConsumeNoticesUnread) {
    vPrice(2330, 61000);
    vSend(0, tNotice(2330), 5);
    // With true, for an open session, the notices are taken out of the mailbox without entering
    // the set. The price would hold, so an evaluation would have left a message.
    m_pCore->vPass(true);
    EXPECT_TRUE(m_pCore->rChanged().empty());
    EXPECT_EQ(uPending(), 0u);
    m_pCore->vPass(false);
    EXPECT_EQ(uPending(), 0u) << "the notices of the session are gone";
    vSend(0, tNotice(2330));
    // With false a pass drains, evaluates and empties the set itself, so rChanged needs no
    // clearing here.
    m_pCore->vPass(false);
    EXPECT_EQ(uPending(), 1u);
    EXPECT_TRUE(m_pCore->rChanged().empty()) << "a pass empties the changed set";
}

// ---- registration -------------------------------------------------------------

TEST_F(AlarmKernel, RegistrationOpensOneMailboxPerMarketAndPushesFuturesAndIndexes) {
    C_TraceCapture trace;
    auto tKind = [](uint16_t wKind, uint16_t wCode) {
        T_StockInfoKeys k;
        vSetCommodityKey(k, wKind, wCode);
        return k;
    };
    rLoaded({tGroup("00100001", "我的群組", {tAbove("00100001", 600, {"2330", "2317", "6488"})})});
    // Five codes would make no difference: 2330 and 2317 share market 0 and 6488 is in market 1,
    // so two mailboxes serve three stocks.
    EXPECT_EQ(m_pCore->vMailboxMarkets(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(m_hub.m_vRegistered, (std::vector<int32_t>{0, 1}));
    const T_WatchedKeys sKinds{tKind(0, 1), tKind(1, 2), tKind(2, 3), tKind(3, 4), tKind(4, 5), tKind(5, 6),
                               tKind(7, 7), tKind(8, 8)};
    // Emptied so that the check below sees what the second registration hands back and nothing
    // from the load.
    m_hub.m_vUnregistered.clear();
    // The load registered its stocks already. That list is kept, because it must come back
    // unchanged in the next registration.
    const std::vector<T_StockInfoKeys> vFirst = m_hub.m_vPushed.at(0);  // the test hub's stocks have kind word 2
    m_hub.m_vPushed.clear();
    m_pCore->vRegisterWatchedCommodities(sKinds);
    ASSERT_EQ(m_hub.m_vDropped.size(), 1u) << "a new registration hands the earlier one back";
    EXPECT_EQ(m_hub.m_vDropped[0], vFirst);
    m_hub.m_vDropped.clear();
    EXPECT_EQ(m_hub.m_vUnregistered, (std::vector<std::string>{"DIRode[AlarmKernel][0]/0", "DIRode[AlarmKernel][1]/1"}));
    ASSERT_EQ(m_hub.m_vPushed.size(), 1u);
    std::vector<uint16_t> vKinds;
    for (const T_StockInfoKeys& k : m_hub.m_vPushed[0]) vKinds.push_back(k.wKind());
    // Eight kinds were watched, and those of kind word 2, 3, 4 and 7 are pushed; the trace line
    // counts these four and not the eight.
    EXPECT_EQ(vKinds, (std::vector<uint16_t>{2, 3, 4, 7}));
    EXPECT_TRUE(trace.bHasLineStarting("AlarmKn: Register size  4"));
    // Gives back the latest list, and that once: the first one was already returned by the second
    // registration.
    m_pCore->vReleaseSubscriptions();
    ASSERT_EQ(m_hub.m_vDropped.size(), 1u);
    EXPECT_EQ(m_hub.m_vDropped[0], m_hub.m_vPushed[0]);
}

TEST_F(AlarmKernel, OnlyEmergingStocksOpenNoMailboxAndLogEach) {
    C_TraceCapture trace;
    // Each emerging stock is refused by itself, so two stocks give two trace lines, and the hub is
    // not asked for a mailbox at all.
    rLoaded({tGroup("00100001", "興櫃", {tAbove("00100001", 600, {"6951", "6952"})})});
    EXPECT_TRUE(m_pCore->vMailboxMarkets().empty());
    EXPECT_TRUE(m_hub.m_vRegistered.empty());
    int iLines = 0;
    for (const std::string& s : trace.vLines())
        if (s.rfind("[C_AlarmKernel]邏輯有誤[", 0) == 0) ++iLines;
    EXPECT_EQ(iLines, 2);
}

TEST_F(AlarmKernel, ARefusedMarketKeepsItsPlaceAndHasNoAlarms) {
    // Set before the load, because the mailboxes are opened while the settings load.
    m_hub.m_sRefused = {0};
    rLoaded({tGroup("00100001", "我的群組", {tAbove("00100001", 600, {"2330", "6488"}, 1)})});
    // The refused market stays in the list without a working mailbox, so market 1 keeps its
    // position and its notices are not taken for those of another.
    EXPECT_EQ(m_pCore->vMailboxMarkets(), (std::vector<int32_t>{0, 1}));
    // vPrice writes to the listed market, so the OTC record is set directly. Both stocks then
    // hold, and the one message shows which mailbox was heard.
    m_otc.m_mRecords[tHubKey(6488)].mInt["成交價"] = 61000;
    vPrice(2330, 61000);
    vSend(0, tNotice(2330));
    vSend(1, tNotice(6488));
    m_pCore->vPass(false);
    ASSERT_EQ(uPending(), 1u) << "only the OTC market's mailbox hears";
}

// ---- the thread ---------------------------------------------------------------

TEST_F(AlarmKernel, ClearAllLeavesAFreshCoreAndRestartLoadsAgain) {
    vWrite({tGroup("00100001", "我的群組", {tAbove("00100001", 600, {"2330"})})});
    C_AlarmKernel k(m_tParts);
    std::mutex m;
    std::condition_variable cv;
    int iLoads = 0;
    // Called when a load is done, while the test may be waiting; the counter is therefore changed
    // under the mutex that the wait uses.
    k.vSetLoadHook([&] {
        std::lock_guard<std::mutex> h(m);
        ++iLoads;
        cv.notify_all();
    });
    auto vWaitLoads = [&](int n) {
        std::unique_lock<std::mutex> h(m);
        // The condition is tested before waiting and after each wake, so a load that finished
        // earlier is not missed. False after 20 seconds makes the test fail instead of hanging.
        return cv.wait_for(h, std::chrono::seconds(20), [&] { return iLoads >= n; });
    };
    EXPECT_EQ(k.iGetSettingsGeneration(), -1);
    ASSERT_TRUE(k.bRestart());
    ASSERT_TRUE(vWaitLoads(1));
    // The first load moves the generation from -1 to 0, so -1 means that nothing has been loaded
    // yet.
    EXPECT_EQ(k.iGetSettingsGeneration(), 0);
    k.vEnterSession();
    k.vEnterSession();
    EXPECT_EQ(k.iSessionCount(), 2);
    // Stops the thread, sets the session count to 0 and replaces the core, so the two sessions
    // entered above are not carried over.
    k.vClearAll();
    EXPECT_FALSE(k.bHasThread());
    EXPECT_EQ(k.iSessionCount(), 0);
    EXPECT_EQ(k.iGetSettingsGeneration(), -1) << "a fresh core";
    k.vLeaveSession();
    EXPECT_EQ(k.iSessionCount(), 0) << "never below 0";
    ASSERT_TRUE(k.bRestart());
    // The counter belongs to the test and goes on, so the load after the second restart is number
    // 2.
    ASSERT_TRUE(vWaitLoads(2));
    bool bLoaded = false;
    EXPECT_TRUE(k.bWithCore([&](C_AlarmKernelCore& c) { bLoaded = c.bLoaded(); }));
    EXPECT_TRUE(bLoaded);
    {
        // Enters a session when built and leaves it at the end of the block, so the count returns
        // to 0 without a call.
        C_AlarmSessionCount session(k);
        EXPECT_EQ(k.iSessionCount(), 1);
    }
    EXPECT_EQ(k.iSessionCount(), 0);
}

// One thread keeps taking the kernel lock while two others restart the kernel. If a restart waited
// for the old thread with that lock held, and the old thread wanted it to finish, the test would
// hang.
TEST_F(AlarmKernel, TheStopWaitNeverHoldsTheKernelLock) {
    vWrite({tGroup("00100001", "我的群組", {tAbove("00100001", 600, {"2330"}, 1)})});
    C_AlarmKernel k(m_tParts);
    std::atomic<bool> bDone{false};
    std::atomic<int> iTaken{0};
    std::thread other([&] {
        while (!bDone.load()) {
            std::lock_guard<std::recursive_mutex> h(k.rKernelLock());
            ++iTaken;
        }
    });
    // A second thread restarts at the same time (sessions restart from theirs).
    std::thread restarter([&] {
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(k.bRestart());
    });
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(k.bRestart());
    restarter.join();
    k.vClearAll();
    // Set after vClearAll, so the lock is still being asked for during the last stop.
    bDone = true;
    other.join();
    EXPECT_GT(iTaken.load(), 0);
}

TEST_F(AlarmKernel, TheRunningKernelTurnsNoticesIntoPopups) {
    vWrite({tGroup("00100001", "我的群組", {tAbove("00100001", 600, {"2330"})})});
    vPrice(2330, 61000);
    C_AlarmKernel k(m_tParts);
    std::mutex m;
    std::condition_variable cv;
    bool bLoaded = false;
    k.vSetLoadHook([&] {
        std::lock_guard<std::mutex> h(m);
        bLoaded = true;
        cv.notify_all();
    });
    ASSERT_TRUE(k.bRestart());
    {
        std::unique_lock<std::mutex> h(m);
        ASSERT_TRUE(cv.wait_for(h, std::chrono::seconds(20), [&] { return bLoaded; }));
    }
    // Between notices the work routine sleeps: it does not pass over empty
    // mailboxes every millisecond (each pass's wake costs the machine more
    // than the pass); the notice that comes then wakes it.
    const long lBefore = lThreadSwitches(k.iThreadId());
    // A negative count would mean the switches could not be read, and the difference below would
    // say nothing.
    ASSERT_GE(lBefore, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(lThreadSwitches(k.iThreadId()) - lBefore, 30) << "about 300 at a pass a millisecond";
    vSend(0, tNotice(2330));
    size_t uPendingNow = 0;
    // The message is made on the kernel's thread, so the test looks again until it appears, giving
    // up its turn between tries; the limit ends the loop if nothing comes.
    for (int i = 0; i < 20000 && uPendingNow == 0; ++i) {
        k.bWithCore([&](C_AlarmKernelCore& c) { uPendingNow = c.pMessage()->uPendingCount(); });
        if (!uPendingNow) std::this_thread::yield();
    }
    ASSERT_EQ(uPendingNow, 1u);
    // Called on the test's thread: the worker leaves the message pending, and this is what hands
    // it to the popup.
    k.vRoutine();
    ASSERT_EQ(m_popup.m_vTexts.size(), 1u);
    EXPECT_NE(m_popup.m_vTexts[0].find("台積電(2330)"), std::string::npos);
    k.vClearAll();
}

// The scripted run's settings: "成交價高於" 10 on 2330 in a user group fires
// once on the first update and stays silent while it keeps holding.
TEST_F(AlarmKernel, TheScriptedRunsSettingsFireOnceOn2330) {
    // The file is copied in and the core built by hand, because rLoaded would write its own
    // settings over it.
    fs::copy_file(std::string(TQ_TEST_DATA_DIR) + "/popup/ALARM.SET", N_Platform::sNativePath("UserAlam/ALARM.SET"),
                  fs::copy_options::overwrite_existing);
    m_pCore = std::make_unique<C_AlarmKernelCore>(m_tParts);
    m_pCore->SetData();
    ASSERT_TRUE(m_pCore->bLoaded());
    EXPECT_EQ(m_pCore->pMessage()->iMessageTimer(), 5000);
    // At 600.00 and then 605.00 the price is above 10 both times. The first evaluation fires and
    // the second stays silent, which leaves one message.
    vChanged({2330});
    vPrice(2330, 60500);
    vChanged({2330});
    ASSERT_EQ(uPending(), 1u);
    m_pCore->pMessage()->vRoutine();
    ASSERT_EQ(m_popup.m_vTexts.size(), 1u);
    EXPECT_NE(m_popup.m_vTexts[0].find("台積電(2330) 即時警示"), std::string::npos);
    EXPECT_NE(m_popup.m_vTexts[0].find("成交價高於(10)"), std::string::npos);
}

}  // namespace
