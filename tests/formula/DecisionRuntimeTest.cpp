/*
 * Runs the decision runtime and the per-stock data against recording fakes of the formula engine.
 * C_RecordingMaker registers itself as the engine maker, so a runtime or stock object created
 * afterwards receives a fake that the test can reach through the maker. A typical test writes
 * r.dec, loads condition C1, builds, and compares what arrived at the template. The handles given
 * out there later select the series for the realtime value and are what the archive tests count.
 * The maker must therefore exist before the runtime, and the runtime must be built before its
 * handles are used.
 */
#include "formula/DecisionRuntime.h"
#include "formula/FmaGroup.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSetStream.h"

#include "DecisionFixture.h"

#include <gtest/gtest.h>

#include <map>

#include <sstream>

using decision_test::C_DecisionTest;
using namespace decision_test::codes;

namespace {

struct T_Added {
    std::string sGroup, sFunction;
    uint8_t cKind;
    uint16_t wCount;
    std::vector<double> vSlots;
};

class C_RecordingTemplate : public I_DecisionTemplate {
public:
    void vSetSearchPath(const std::string& s) override { vPaths = {s}; }
    void vAddSearchPath(const std::string& s) override { vPaths.push_back(s); }
    bool bAddFunction(const std::string& sGroup, const std::string& sFunction, uint8_t cKind, uint16_t wCount,
                      const TNode* pSlots, T_FunctionHandle& h) override {
        // A refused function is neither recorded nor given a handle, so vAdded lists accepted
        // calls alone.
        if (sFunction == sRefuse) return false;
        T_Added a{sGroup, sFunction, cKind, wCount, {}};
        // All eight slots are read whatever the call's argument count, so the caller has to pass
        // at least eight nodes.
        for (int i = 0; i < 8; ++i) a.vSlots.push_back(pSlots[i].dNumber());
        vAdded.push_back(a);
        // The n-th accepted function gets {n, 100 + n}, for example {4, 104} for the fourth, so
        // the tests can predict each handle.
        h = {static_cast<uint32_t>(vAdded.size()), 100u + static_cast<uint32_t>(vAdded.size())};
        return true;
    }
    std::string szGetErrorText() const override { return "找不到公式"; }
    void vClear() override { ++iClears; }
    void vWriteArchive(std::ostream& s) const override { vWritePackedString(s, "TPL"); }
    // The marker is read and dropped; reading it moves the stream on to the tag that follows the
    // template.
    void vReadArchive(std::istream& s) override {
        std::string t;
        vReadPackedString(s, t);
    }
    std::vector<std::string> vPaths;
    std::vector<T_Added> vAdded;
    // No function in these tests is called "-", so nothing is refused unless a test sets a name.
    std::string sRefuse = "-";
    int iClears = 0;
};

class C_RecordingState : public I_DecisionExecState {
public:
    bool bAttachTemplate(I_DecisionTemplate&) override { return bAttach; }
    void vSetStockID(const std::string& s) override { sStock = s; }
    bool bExecute() override { return bRun; }
    bool bExecuteRealtime() override {
        ++iLiveRuns;
        return bLive;
    }
    std::vector<double> vSeries(const T_FunctionHandle& h) override {
        // The handle is noted before the lookup, so a request for an unknown series is on record
        // too; it yields an empty series.
        vAsked.push_back(h);
        return mSeries.count(h) ? mSeries[h] : std::vector<double>{};
    }
    void vSaveState() override { ++iSaves; }
    void vWriteArchive(std::ostream& s) const override { vWritePackedString(s, "STATE"); }
    void vReadArchive(std::istream& s) override {
        std::string t;
        vReadPackedString(s, t);
    }
    std::string sStock;
    bool bAttach = true, bRun = true, bLive = true;
    int iSaves = 0, iLiveRuns = 0;
    std::map<T_FunctionHandle, std::vector<double>> mSeries;
    std::vector<T_FunctionHandle> vAsked;
};

class C_RecordingMaker : public I_DecisionEngineMaker {
public:
    // Registration lasts as long as this object. As a member of the fixture, the maker is in place
    // before a test body creates its first runtime.
    C_RecordingMaker() { vSetDecisionEngineMaker(this); }
    ~C_RecordingMaker() override { vSetDecisionEngineMaker(nullptr); }
    std::unique_ptr<I_DecisionTemplate> pMakeTemplate() override {
        auto p = std::make_unique<C_RecordingTemplate>();
        pLastTemplate = p.get();
        return p;
    }
    std::unique_ptr<I_DecisionExecState> pMakeExecState() override {
        auto p = std::make_unique<C_RecordingState>();
        pLastState = p.get();
        return p;
    }
    // Neither pointer owns its object, which belongs to whoever asked for it. Each shows the
    // newest object made, so a test picks it up right after creating the runtime or stock data it
    // is interested in.
    C_RecordingTemplate* pLastTemplate = nullptr;
    C_RecordingState* pLastState = nullptr;
};


class DecisionRuntimeTest : public C_DecisionTest {
protected:
    // A decision file with one condition "C1" of the given calls' parameter codes.
    void vWriteDecision(const std::vector<std::vector<T_DecisionCode>>& vCalls,
                        const std::vector<T_DecisionVariable>& vVars) {
        C_Decision d;
        d.vVariables = vVars;
        d.iAddCondition();
        // Fixes the ID, so the tests can name the condition when loading it.
        d.vConditions[0].Function_ID = "C1";
        d.vConditions[0].Text = "text";
        d.vConditions[0].vActions[0].Position = 3;
        d.vConditions[0].vActions.push_back(d.vConditions[0].vActions[0]);
        d.vConditions[0].vActions[1].Amount = 9;  // a second action of position 3: the first wins
        for (size_t i = 0; i < vCalls.size(); ++i) {
            T_DecisionFunction f;
            // The first group name is stored with its quotes; the build has to strip them before
            // the name reaches the template.
            f.GroupName = i == 0 ? "\"群組\"" : "g";
            f.Function = "f" + std::to_string(i);
            f.vParamCode = vCalls[i];
            d.vConditions[0].vFunctions.push_back(f);
            d.vConditions[0].vLogical.push_back(T_DecisionCode::tFunction(static_cast<uint16_t>(i)));
        }
        ASSERT_TRUE(d.bSave("r.dec"));
    }
    C_RecordingMaker m_tMaker;
};

}  // namespace

TEST_F(DecisionRuntimeTest, BuildGivesOneHandlePerCallThenClosAndOpen) {
    vWriteDecision({{tVar(0), tSep(), tVar(1)}, {tVar(2)}}, {{"$V_0000", 9}, {"$V_0001", 3}, {"$V_0002", 20}});
    C_DecisionRuntime r;
    EXPECT_TRUE(std::filesystem::is_directory(m_sRoot + "/Decision"));
    // 12 and 5 replace the stored 9 and 3 in the first call; the second call's variable keeps its
    // 20.
    ASSERT_TRUE(r.bLoadCondition("r.dec", "C1", {12, 5}));
    ASSERT_EQ(r.vLoaded().size(), 1u);
    EXPECT_EQ(r.vLoaded()[0].mActions.size(), 1u);
    EXPECT_EQ(r.vLoaded()[0].mActions.at(3).Amount, 1);
    ASSERT_TRUE(r.bBuild(3, 1));
    C_RecordingTemplate& t = *m_tMaker.pLastTemplate;
    EXPECT_EQ(t.vPaths, (std::vector<std::string>{".\\userfma", ".\\formula"}));
    ASSERT_EQ(t.vAdded.size(), 4u);
    EXPECT_EQ(t.vAdded[0].sGroup, "群組");
    EXPECT_EQ(t.vAdded[0].sFunction, "f0");
    EXPECT_EQ(t.vAdded[0].vSlots, (std::vector<double>{12, 5, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(t.vAdded[1].vSlots[0], 20);
    EXPECT_EQ(t.vAdded[2].sGroup, "Default");
    EXPECT_EQ(t.vAdded[2].sFunction, "Stk_C");
    EXPECT_EQ(t.vAdded[3].sFunction, "Stk_O");
    // The first argument of bBuild arrives as the kind; the second arrives as the count, which the
    // last test checks with 5.
    EXPECT_EQ(t.vAdded[3].cKind, 3);
    EXPECT_EQ(r.vHandles().size(), 4u);
    EXPECT_EQ(r.vHandles()[3], (T_FunctionHandle{4, 104}));
}

TEST_F(DecisionRuntimeTest, GivenValuesGoToTheFirstCallsVariables) {
    // Missing values leave the stored ones in place and surplus ones are dropped: {12} gives 12
    // and 3, and the 77 of {12, 5, 77} goes nowhere.
    struct Case {
        std::vector<double> vGiven;
        std::vector<double> vExpected;
    } cases[] = {{{12, 5}, {12, 5}}, {{12}, {12, 3}}, {{}, {9, 3}}, {{12, 5, 77}, {12, 5}}};
    vWriteDecision({{tVar(0), tSep(), tVar(1)}}, {{"$V_0000", 9}, {"$V_0001", 3}});
    for (const Case& c : cases) {
        C_DecisionRuntime r;
        ASSERT_TRUE(r.bLoadCondition("r.dec", "C1", c.vGiven));
        ASSERT_TRUE(r.bComputeArguments());
        EXPECT_EQ(r.vFunctions()[0].vectCalculateData, c.vExpected);
    }
}

// Argument code as a file may hold it: the computed values, or the refusal.
TEST_F(DecisionRuntimeTest, ArgumentComputation) {
    // Separators divide the postfix code into arguments, and each argument must come down to one
    // value: 2 * 3 - 1 gives 5 and 8 / 2 gives 4. The remainder uses integer parts, so 7.9 and
    // -2.5 become 7 % -2 = 1. A zero divisor yields 0 without a refusal. An operator short of
    // operands is traced but leaves the 2 as the result, while two values at a separator, or three
    // at the end, refuse the whole computation.
    struct Case {
        const char* pszName;
        std::vector<T_DecisionCode> vCode;
        bool bOk;
        std::vector<double> vExpected;
        const char* pszTrace;
    } cases[] = {
        {"remainder by zero", {tNum(7), tNum(0), tOp('%')}, true, {0}, nullptr},
        {"division by zero", {tNum(7), tNum(0), tOp('/')}, true, {0}, nullptr},
        {"remainder of integer parts", {tNum(7.9), tNum(-2.5), tOp('%')}, true, {1}, nullptr},
        {"arithmetic", {tNum(2), tNum(3), tOp('*'), tNum(1), tOp('-'), tSep(), tNum(8), tNum(2), tOp('/')}, true, {5, 4}, nullptr},
        {"no arguments", {}, true, {}, nullptr},
        {"operator short of operands", {tNum(2), tOp('+')}, true, {2}, "計算錯誤!!"},
        {"built-in", {T_DecisionCode::tBuiltin(0)}, true, {0}, nullptr},
        {"separator with two values", {tNum(1), tNum(2), tSep(), tNum(3)}, false, {}, "FunctionParam 計算錯誤!! vectCalculateData[2]"},
        {"leftover stack", {tNum(1), tNum(2), tNum(3)}, false, {}, "FunctionParam 計算錯誤!! vectCalculateData[3]"},
        {"variable outside the list", {tVar(7)}, false, {}, "FunctionParam 計算錯誤!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        {
            // The inner block releases the lock before the runtime is used: the trace tap takes
            // the same mutex, and holding it longer would block the test.
            std::lock_guard<std::mutex> h(decision_test::rDecisionTraceLock());
            decision_test::vDecisionTraces().clear();
        }
        vWriteDecision({c.vCode}, {{"$A", 1}});
        C_DecisionRuntime r;
        // Loading does not evaluate the argument code, so even the faulty cases load; the refusal
        // comes from bComputeArguments and then from bBuild.
        ASSERT_TRUE(r.bLoadCondition("r.dec", "C1", {}));
        EXPECT_EQ(r.bComputeArguments(), c.bOk);
        if (c.bOk) EXPECT_EQ(r.vFunctions()[0].vectCalculateData, c.vExpected);
        if (c.pszTrace) EXPECT_TRUE(bTraced(c.pszTrace));
        if (!c.bOk) EXPECT_FALSE(r.bBuild(3, 1));
    }
}

TEST_F(DecisionRuntimeTest, LoadAndBuildFailures) {
    vWriteDecision({{tVar(0)}}, {{"$A", 1}});
    C_DecisionRuntime r;
    EXPECT_FALSE(r.bLoadCondition("missing.dec", "C1", {}));
    EXPECT_FALSE(r.bLoadCondition("r.dec", "C9", {}));
    // An empty ID is accepted and loads no condition, so the build still succeeds but adds no call
    // of C1.
    ASSERT_TRUE(r.bLoadCondition("r.dec", "", {}));
    ASSERT_TRUE(r.bBuild(3, 1));
    EXPECT_EQ(m_tMaker.pLastTemplate->vAdded.size(), 2u);  // only the two price series

    C_DecisionRuntime refused;
    // The cast holds because the registered maker creates nothing but C_RecordingTemplate. The
    // name to refuse has to be set before the build.
    static_cast<C_RecordingTemplate*>(refused.pTemplate())->sRefuse = "f0";
    ASSERT_TRUE(refused.bLoadCondition("r.dec", "C1", {}));
    EXPECT_FALSE(refused.bBuild(3, 1));
    EXPECT_EQ(refused.sErrorText(), "找不到公式");
    EXPECT_TRUE(bTraced("找不到公式"));

    // Values 0 to 8 with a separator before each but the first: nine arguments for eight slots.
    std::vector<T_DecisionCode> vNine;
    for (int i = 0; i < 9; ++i) {
        if (i) vNine.push_back(tSep());
        vNine.push_back(tNum(i));
    }
    vWriteDecision({vNine}, {});
    C_DecisionRuntime wide;
    ASSERT_TRUE(wide.bLoadCondition("r.dec", "C1", {}));
    EXPECT_FALSE(wide.bBuild(3, 1));  // more than eight values: never past the slots
    EXPECT_TRUE(static_cast<C_RecordingTemplate*>(wide.pTemplate())->vAdded.empty());
}

// Uses the base fixture, so no maker is registered: the runtime has no template, and the stock
// data can be neither attached nor executed.
TEST_F(C_DecisionTest, WithoutATemplateMakerABuildFailsWithATrace) {
    C_DecisionRuntime r;
    EXPECT_EQ(r.pTemplate(), nullptr);
    EXPECT_FALSE(r.bBuild(3, 1));
    EXPECT_EQ(r.sErrorText(), C_DecisionRuntime::kTemplateMissing);
    EXPECT_TRUE(bTraced("not available"));
    C_DecisionStockData s;
    EXPECT_FALSE(s.bAttach("2330", &r));
    EXPECT_FALSE(s.bExecute());
}

TEST_F(DecisionRuntimeTest, ArchivesRoundTripAndRefuseDamage) {
    vWriteDecision({{tVar(0)}, {}}, {{"$A", 1}});
    C_DecisionRuntime r;
    ASSERT_TRUE(r.bLoadCondition("r.dec", "C1", {}));
    ASSERT_TRUE(r.bBuild(3, 1));
    std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
    r.vWriteArchive(ss);
    const std::string sGood = ss.str();
    for (const char* psz : {"Dec_B", "FuncHandle_B", "FH_Size", "OneFH_B", "OneFH_E", "FuncHandle_E", "Template_B", "TPL",
                            "Template_E", "Dec_E"})
        EXPECT_NE(sGood.find(psz), std::string::npos) << psz;

    struct Case {
        const char* pszName;
        std::string sBytes;
        size_t uHandles;
        int iClears;
    };
    std::string sBadEnd = sGood;
    // The replacement has the same length, so the string's stored length still fits and just the
    // tag's content is wrong. rfind picks the closing tag at the end of the archive.
    sBadEnd.replace(sBadEnd.rfind("Dec_E"), 5, "Dec_X");
    std::string sBadOne = sGood;
    // Damages the first handle's end tag. That one handle is dropped, and the other three survive
    // without the template being cleared.
    sBadOne.replace(sBadOne.find("OneFH_E"), 7, "OneFH_X");
    std::string sHuge;
    {
        std::stringstream h(std::ios::in | std::ios::out | std::ios::binary);
        vWritePackedString(h, "Dec_B");
        vWritePackedString(h, "FuncHandle_B");
        vWritePackedString(h, "FH_Size");
        // Claims two billion handles with none following, so reading must end with the stream
        // rather than follow the count.
        WriteCompactInt(h, 2000000000);
        vWritePackedString(h, "OneFH_B");
        sHuge = h.str();
    }
    const std::vector<Case> cases = {
        {"good", sGood, 4, 0},
        {"bad end tag", sBadEnd, 0, 1},
        {"one handle end damaged", sBadOne, 3, 0},
        {"count beyond the stream", sHuge, 0, 0},
        {"truncated", sGood.substr(0, sGood.size() / 2), 0, 1},
        {"bad start", "x" + sGood, 0, 0},
        {"empty", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        C_DecisionRuntime back;
        // Taken right after the new runtime is created, so iClears starts at zero in each case. A
        // bad end tag makes the runtime give up what it had already read: no handles stay and the
        // template is cleared once.
        C_RecordingTemplate* t = m_tMaker.pLastTemplate;
        std::stringstream in(c.sBytes, std::ios::in | std::ios::binary);
        back.vReadArchive(in);
        EXPECT_EQ(back.vHandles().size(), c.uHandles);
        if (c.uHandles == 4) EXPECT_EQ(back.vHandles(), r.vHandles());
        EXPECT_EQ(t->iClears, c.iClears);
    }
}

TEST_F(DecisionRuntimeTest, RealtimeValueIsTheLastOfTheFirstCallsSeries) {
    // Two calls: handles {1,101} and {2,102}, then the close and the open.
    vWriteDecision({{tVar(0)}, {tVar(0)}}, {{"$A", 1}});
    C_DecisionRuntime r;
    ASSERT_TRUE(r.bLoadCondition("r.dec", "C1", {}));
    ASSERT_TRUE(r.bBuild(3, 1));
    ASSERT_EQ(r.vHandles().front(), (T_FunctionHandle{1, 101}));
    // vFirst and vSecond become the series of the two calls. They are chosen so that a value from
    // the wrong call or bar shows up: {1, 1, 0} must give 0 although the earlier bars and the
    // whole second series hold 1.
    struct Row {
        const char* pszWhat;
        bool bLive;
        std::vector<double> vFirst, vSecond;
        double dWant;
    };
    const Row aRows[] = {
        {"the last bar of the first call", true, {0, 0, 1}, {0, 0, 0}, 1},
        {"a last bar that fails", true, {1, 1, 0}, {1, 1, 1}, 0},
        {"an empty series", true, {}, {1}, 0},
        {"a live run that fails", false, {1}, {1}, 0},
    };
    for (const Row& row : aRows) {
        C_DecisionStockData s;
        C_RecordingState* st = m_tMaker.pLastState;
        ASSERT_TRUE(s.bAttach("2330", &r));
        st->bLive = row.bLive;
        st->mSeries[{1, 101}] = row.vFirst;
        st->mSeries[{2, 102}] = row.vSecond;
        EXPECT_EQ(s.dRealtimeValue(), row.dWant) << row.pszWhat;
        EXPECT_EQ(st->iLiveRuns, 1) << row.pszWhat;
        EXPECT_EQ(st->iSaves, 0) << row.pszWhat << ": a live run keeps the history's state";
        // After a successful live run just the first call's handle is asked for; the second call,
        // the close and the open are not read.
        if (row.bLive) EXPECT_EQ(st->vAsked, (std::vector<T_FunctionHandle>{{1, 101}})) << row.pszWhat;
    }
    C_DecisionStockData unattached;
    EXPECT_EQ(unattached.dRealtimeValue(), 0);
}

TEST_F(DecisionRuntimeTest, StockDataAttachesExecutesAndArchives) {
    vWriteDecision({{tVar(0)}}, {{"$A", 1}});
    C_DecisionRuntime r;
    ASSERT_TRUE(r.bLoadCondition("r.dec", "C1", {}));
    ASSERT_TRUE(r.bBuild(3, 1));
    C_DecisionStockData s;
    C_RecordingState* st = m_tMaker.pLastState;
    EXPECT_FALSE(s.bAttach("2330", nullptr));
    ASSERT_TRUE(s.bAttach("2330", &r));
    EXPECT_EQ(st->sStock, "2330");
    EXPECT_EQ(s.sStockID(), "2330");
    ASSERT_TRUE(s.bExecute());
    // A successful run saves the state once; the failed run below must not, so the count stays at
    // 1.
    EXPECT_EQ(st->iSaves, 1);
    st->bRun = false;
    EXPECT_FALSE(s.bExecute());
    EXPECT_EQ(st->iSaves, 1);

    std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
    s.vWriteArchive(ss);
    std::string sBytes = ss.str();
    C_DecisionStockData back;
    std::stringstream in(sBytes, std::ios::in | std::ios::binary);
    back.vReadArchive(in);
    EXPECT_EQ(back.sStockID(), "2330");
    // The stock ID stands before the closing tag, yet it must not remain in the object once that
    // tag proves wrong.
    sBytes.replace(sBytes.rfind("CommData_E"), 10, "CommData_X");
    C_DecisionStockData bad;
    std::stringstream in2(sBytes, std::ios::in | std::ios::binary);
    bad.vReadArchive(in2);
    EXPECT_EQ(bad.sStockID(), "");

    C_DecisionStockData refused;
    // pLastState now belongs to the object just created, so the change leaves the attached one
    // above alone.
    m_tMaker.pLastState->bAttach = false;
    EXPECT_FALSE(refused.bAttach("2330", &r));
}

namespace {
// Switches to network mode, where the node folder enters the paths: the user formulas are then
// searched under AB12, while the formula folder stays the same.
class C_LanFolders : public I_FolderEnvironment {
public:
    bool bNetworkMode() const override { return true; }
    std::string sNodeFolder() const override { return "AB12\\"; }
    int iScreenCount() const override { return 1; }
    int iCurrentScreenIndex() const override { return 0; }
};
}  // namespace

TEST_F(DecisionRuntimeTest, TwoCompiledConditionsSavedReadAndBuilt) {
    C_Decision d;
    d.iAddCondition();
    d.iAddCondition();
    d.vConditions[0].Text = "\"MACD\".\"DIF\"(12, 26) > 0 && dec.amount > 2000";
    // One condition has its text assigned directly, the other gets it through bSetConditionText;
    // both carry compiled code once the file is saved.
    ASSERT_TRUE(d.bSetConditionText(1, "g.a(5) - g.b(7, 8) >= 1"));
    ASSERT_TRUE(d.bSave("two.dec"));
    C_Decision r;
    ASSERT_TRUE(r.bLoad("two.dec"));
    ASSERT_EQ(r.vConditions.size(), 2u);
    // Literals inside the calls become variables numbered through the whole file: 12 and 26 are 0
    // and 1, 5 is 2, and 7 and 8 are 3 and 4. The literals 0, 2000 and 1 outside the calls stay
    // numbers in the logical code.
    EXPECT_EQ(r.vVariables.size(), 5u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(r.vConditions[i].vLogical, d.vConditions[i].vLogical);
        ASSERT_EQ(r.vConditions[i].vFunctions.size(), i == 0 ? 1u : 2u);
    }
    EXPECT_EQ(r.vConditions[0].vFunctions[0].GroupName, "\"MACD\"");
    EXPECT_EQ(r.vConditions[0].vLogical, (std::vector<T_DecisionCode>{tFn(0), tNum(0), tOp('>'), T_DecisionCode::tBuiltin(0),
                                                                       tNum(2000), tOp('>'), tOp(kDecOpAnd)}));
    EXPECT_EQ(r.vConditions[1].vLogical, (std::vector<T_DecisionCode>{tFn(0), tFn(1), tOp('-'), tNum(1), tOp(kDecOpGe)}));
    EXPECT_EQ(r.vConditions[1].vFunctions[1].vParamCode, (std::vector<T_DecisionCode>{tVar(3), tSep(), tVar(4)}));

    C_LanFolders lan;
    vSetFolderEnvironment(&lan);
    C_DecisionRuntime rt;
    // 50 goes to the first variable of the loaded condition's first call, which is number 2 in the
    // file, and not to variable 0.
    const bool bLoaded = rt.bLoadCondition("two.dec", r.vConditions[1].Function_ID, {50});
    const bool bBuilt = bLoaded && rt.bBuild(4, 5);
    // Withdrawn before the assertions, because a failed ASSERT leaves the test at once and would
    // leave a pointer to the local object behind.
    vSetFolderEnvironment(nullptr);
    ASSERT_TRUE(bBuilt);
    EXPECT_TRUE(std::filesystem::is_directory(m_sRoot + "/AB12/Decision"));
    C_RecordingTemplate& t = *m_tMaker.pLastTemplate;
    EXPECT_EQ(t.vPaths, (std::vector<std::string>{".\\AB12\\userfma", ".\\formula"}));
    ASSERT_EQ(t.vAdded.size(), 4u);
    EXPECT_EQ(t.vAdded[0].sFunction, "a");
    EXPECT_EQ(t.vAdded[0].vSlots[0], 50);
    EXPECT_EQ(t.vAdded[1].sFunction, "b");
    EXPECT_EQ(t.vAdded[1].vSlots[0], 7);  // values reach the first call's variables only
    EXPECT_EQ(t.vAdded[1].vSlots[1], 8);
    EXPECT_EQ(t.vAdded[2].sFunction, "Stk_C");
    EXPECT_EQ(t.vAdded[3].sFunction, "Stk_O");
    EXPECT_EQ(t.vAdded[3].wCount, 5);
    EXPECT_EQ(rt.vHandles().size(), 4u);
}
