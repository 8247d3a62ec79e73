/*
 * Checks how formula templates are built and run, from finding a function in a compiled group file
 * to values per bar, live reruns, trims and archives. The fixture keeps its bars in a shared field
 * map and hands them over through a raw data factory, while group files are written under tpltest.
 * A CTemplate resolves names into tables of raw series and functions, and a CData attached to it
 * is given a stock id and executed, in that order. Tests then alter the shared bars between runs
 * to play ticks and new bars.
 */
#include "formula/Template.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/FakeRawData.h"
#include "support/SameOutputs.h"
#include "formula/ExecData.h"
#include "formula/DecisionRuntime.h"
#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "formula/TemplateEngine.h"
#include "foundation/DataSetStream.h"
#include "foundation/FolderUtil.h"
#include "platform/WinPath.h"

// Fields of packed records are compared by value (+field): the assertions take
// their arguments by reference, which a packed field cannot be bound to.
namespace {

// TearDown deletes this folder under the spelling sDataRoot() + "/tpltest", and the helpers create
// it as ".\\tpltest", so the three have to change together.
constexpr const char* kTplFolder = ".\\tpltest\\";

// Only the two names are filled in; the stock, arguments and period bytes keep their defaults. Two
// references made here therefore differ in nothing but their names when compared.
TFunctionRef tTplCall(const char* pszNs, const char* pszName) {
    TFunctionRef r;
    vCopyFmaName(r.szNamespace, 32, pszNs);
    vCopyFmaName(r.szName, 32, pszName);
    return r;
}

// Gives a hand-built formula the kind 3 and count 1 that the tests pass to bAddFunction. With
// another pair here, the lookups by 3 and 1 would not be asking for the period the formula was
// saved under.
TFmaHeader tTplHead(const char* pszName) {
    TFmaHeader h;
    vCopyFmaName(h.szName, 31, pszName);
    h.cPeriodKind = 3;
    h.cPeriodCount = 1;
    return h;
}

// 300 day bars whose close, high, low and volume differ bar by bar.
class TemplateRun : public ::testing::Test {
protected:
    // Lives in the fixture, so each test starts with its own bars. FakeRawData objects get a
    // pointer to it, which lets a test change a bar after execution and have the next live run see
    // the change.
    FakeRawData::TShared tShared;

    void SetUp() override {
        for (int i = 0; i < 300; ++i) {
            // The close has to be pushed first, because the high and low of the same bar are taken
            // from back(). Bar 0 gives close 100, high 101, low 99 and volume 1000.
            tShared.mFields["c"].push_back(100 + std::sin(i * 0.37) * 7 + i * 0.05);
            tShared.mFields["h"].push_back(tShared.mFields["c"].back() + 1 + (i % 3));
            tShared.mFields["l"].push_back(tShared.mFields["c"].back() - 1 - (i % 4));
            tShared.mFields["v"].push_back(1000 + (i * 7919) % 500000);
        }
        // The factory captures this fixture by pointer, so it must not outlive the test; TearDown
        // takes it out again before the fixture is destroyed.
        N_User_RW_Interface::vSetRawDataFactory([this] { return std::make_unique<FakeRawData>(&tShared); });
    }
    void TearDown() override {
        N_User_RW_Interface::vSetRawDataFactory(nullptr);
        std::filesystem::remove_all(N_Platform::sDataRoot() + "/tpltest");
    }
    // Compiles source text and saves the resulting group as a .FMA file whose name is the group
    // name the templates ask for. An ASSERT in a helper returns from the helper alone, so the
    // calling test goes on after a failed compile and then fails at its own lookup.
    static void vCompile(const char* pszGroup, const std::string& sSource) {
        NPlatform::MyCompiler c;
        c.vOpenText(sSource);
        ASSERT_TRUE(c.bRun()) << c.rError().what();
        const std::string sPath = std::string(kTplFolder) + pszGroup + ".FMA";
        ASSERT_TRUE(bMakeDirectoryTree(".\\tpltest"));
        ASSERT_TRUE(c.rBuilder().rGroup().bSaveFile(sPath));
    }
    // Serves formulas assembled node by node, without the compiler. The group is renamed to match
    // its file name before saving, so that name and file agree when a template looks the group up.
    static void vSaveGroup(const char* pszGroup, CFmaGroup& g) {
        g.vSetGroupName(pszGroup);
        ASSERT_TRUE(bMakeDirectoryTree(".\\tpltest"));
        ASSERT_TRUE(g.bSaveFile(std::string(kTplFolder) + pszGroup + ".FMA"));
    }
    const std::vector<double>& c() { return tShared.mFields["c"]; }
    const std::vector<double>& h() { return tShared.mFields["h"]; }
};

// "sub" is the shared piece: "twice" reads it both at the current bar and one bar back, and
// "other" reads it plainly. "self" names itself, which tests that resolving stops.
const char* const kTplSource =
    "#GroupName=\"G\"\n#public:\n"
    "[day]plus=stk.c+1;\n"
    "[day]sub=(stk.c+stk.h)/2;\n"
    "[day]twice=sub*3-[1#]sub;\n"
    "[day]other=sub+1;\n"
    "[day]self=self+1;\n";

}  // namespace

// The records are packed, so each offset is the sum of the sizes before it: names of 33 bytes put
// szStock at 66, its 16 bytes put atArgs at 82, and eight nodes of 9 bytes end at 154. The archive
// tests below find names and nodes by these positions. A moved field stops the build, which is why
// the run itself only has to succeed.
TEST(TemplateLayout, RecordsKeepTheirBytes) {
    static_assert(offsetof(TFunctionRef, szName) == 33 && offsetof(TFunctionRef, szStock) == 66);
    static_assert(offsetof(TFunctionRef, atArgs) == 82 && offsetof(TFunctionRef, cBinding) == 154);
    static_assert(offsetof(TFunctionRef, cPeriodKind) == 155 && offsetof(TFunctionRef, cPeriodCount) == 156);
    static_assert(offsetof(TFunctionRef, cDay) == 157 && offsetof(TFunctionRef, cMonth) == 158);
    static_assert(offsetof(TFunctionRef, abYear) == 159 && offsetof(TFunctionRef, cMinute) == 161);
    static_assert(offsetof(TFunctionRef, cHour) == 162 && sizeof(TNode) == 9);
    static_assert(offsetof(TFunctionEntry, iKind) == 163 && offsetof(TFunctionEntry, iCode) == 167);
    static_assert(offsetof(TPriorityEntry, iFunIndex) == 167 && offsetof(TPriorityEntry, iPriority) == 171);
    static_assert(offsetof(StkFunInfo, szName) == 33 && offsetof(StkFunInfo, iPeriodKind) == 66);
    static_assert(offsetof(StkFunInfo, iMultiplier) == 70 && offsetof(StkFunInfo, adParams) == 74);
    SUCCEED();
}

// ASCII names ignore case, but a name holding bytes above 0x7f is compared byte for byte, so even
// the plain letter x after such a character no longer matches X. A prefix such as "ab" is not
// equal to "abc".
TEST(TemplateRefs, NamesCompareByCaseOnlyWhenAscii) {
    struct Case { const char* a; const char* b; bool bEqual; };
    const Case cases[] = {{"Ma", "mA", true}, {"\xa4\x40x", "\xa4\x40X", false}, {"\xa4\x40", "\xa4\x40", true},
                          {"ab", "abc", false}};
    for (const auto& k : cases) EXPECT_EQ(tTplCall("g", k.a) == tTplCall("g", k.b), k.bEqual) << k.a << " " << k.b;
    TFunctionRef a = tTplCall("stk", "c"), b = a;
    std::strcpy(a.szStock, "abcdefghijklmnoZ");  // only 15 bytes count
    a.szStock[15] = 0;
    std::strcpy(b.szStock, "ABCDEFGHIJKLMNO");
    EXPECT_TRUE(a == b);
}

// A new template reports the no-error text. Asking for a group without a file makes bAddFunction
// return false with code 1, and the text then carries the group name.
TEST(TemplateErrors, TextsByCode) {
    CTemplate t(kTplFolder);
    EXPECT_STREQ(t.szGetErrorText(), "沒有錯誤\n");
    EXPECT_FALSE(t.bAddFunction("NOGROUP", "f", 3, 1, nullptr));
    EXPECT_EQ(+t.iErrorCode(), 1);
    EXPECT_STREQ(t.szGetErrorText(), "找不到[ NOGROUP ]這個群組公式檔\n");
}

// A raw series asked for directly needs no formula file. It takes one slot in the stock table and
// one raw entry in the function table, and the result points at kind 1, index 0. An unknown name
// in the built-in groups stk and utl gives code 3, unlike the missing group's code 1.
TEST_F(TemplateRun, StockCloseAtTopLevelIsOneRawEntry) {
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("stk", "c", 3, 1, nullptr));
    EXPECT_EQ(+t.iResultKind(), 1);
    EXPECT_EQ(+t.iResultIndex(), 0);
    ASSERT_EQ(t.vStockTable().size(), 1u);
    ASSERT_EQ(t.vFunTable().size(), 1u);
    EXPECT_EQ(+t.vFunTable()[0].iKind, kEntryRaw);
    EXPECT_FALSE(t.bAddFunction("stk", "nosuch", 3, 1, nullptr));
    EXPECT_EQ(+t.iErrorCode(), 3);
    EXPECT_STREQ(t.szGetErrorText(), "群組公式檔[ stk ]中找不到函式[ nosuch ]\n");
    EXPECT_FALSE(t.bAddFunction("utl", "nosuch", 3, 1, nullptr));
    EXPECT_EQ(+t.iErrorCode(), 3);
}

// Recomputes both formulas in plain C++ and compares every bar. This pins what a delayed formula
// reads before the first bar, which is 0 and not the value of bar 0.
TEST_F(TemplateRun, FormulasEqualADirectEvaluatorOverThreeHundredBars) {
    vCompile("G", kTplSource);
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("G", "plus", 3, 1, nullptr)) << t.szGetErrorText();
    CTemplate t2(kTplFolder);
    ASSERT_TRUE(t2.bAddFunction("G", "twice", 3, 1, nullptr)) << t2.szGetErrorText();
    for (CTemplate* p : {&t, &t2}) {
        CData d;
        ASSERT_TRUE(d.bAttachTemplate(p));
        d.vSetStockID("2330");
        ASSERT_TRUE(d.bExecute(true));
        const auto& v = d.vResult();
        ASSERT_EQ(v.size(), 300u);
        for (size_t i = 0; i < 300; ++i) {
            // At bar 0 the close is 100 and the high 101, so sub is 100.5, sub1 is 0 and "twice"
            // must give 301.5.
            const double sub = (c()[i] + h()[i]) / 2, sub1 = i ? (c()[i - 1] + h()[i - 1]) / 2 : 0;
            const double want = p == &t ? c()[i] + 1 : sub * 3 - sub1;
            ASSERT_DOUBLE_EQ(v[i], want) << i;
        }
        EXPECT_EQ(d.vResultTimes().size(), 300u);
    }
}

// Both top formulas are added to one template, and the second must find the "sub" entry the first
// one made. A duplicate would be computed twice at each bar.
TEST_F(TemplateRun, SharedSubFormulaIsOneEntryRunBeforeBothUsers) {
    vCompile("G", kTplSource);
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("G", "twice", 3, 1, nullptr));
    ASSERT_TRUE(t.bAddFunction("G", "other", 3, 1, nullptr));
    int nSub = 0;
    for (const auto& e : t.vFunTable()) nSub += iCompareFmaName(e.tRef.szName, "sub") == 0;
    EXPECT_EQ(nSub, 1);
    // The priority table is filled by this call, so it has to come after the last bAddFunction and
    // before the table is read.
    t.vPrepareFunTable();
    const auto& p = t.vPriorityTable();
    ASSERT_FALSE(p.empty());
    // The highest priority stands first, which puts "sub" ahead of the two formulas that need its
    // value at the same bar.
    EXPECT_STREQ(p[0].tRef.szName, "sub");
    // depth 2 from "other"; from "twice" depth 2 plain and 0 for the delayed [1#]sub, visited once.
    const int32_t iPriority = p[0].iPriority;
    EXPECT_EQ(iPriority, 4);
}

// A value from an earlier bar is already there when the current bar runs, so "late" puts no order
// on "sub". That leaves "sub" at 0 while the top formula has 1; a plain read would have given
// "sub" depth 2, as in the test above.
TEST_F(TemplateRun, BarBackReferenceAddsNoDepth) {
    vCompile("G", "#GroupName=\"G\"\n#public:\n[day]sub=stk.c;\n[day]late=[1#]sub;\n");
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("G", "late", 3, 1, nullptr));
    t.vPrepareFunTable();
    for (const auto& e : t.vPriorityTable()) {
        const int32_t pr = e.iPriority;
        if (std::strcmp(e.tRef.szName, "sub") == 0) EXPECT_EQ(pr, 0);
        if (std::strcmp(e.tRef.szName, "late") == 0) EXPECT_EQ(pr, 1);
    }
}

// While "self" is being resolved its own name comes up again, and it has to be matched to the
// entry already in the table. Adding a new entry for each mention would never end.
TEST_F(TemplateRun, SelfReferenceResolvesOnce) {
    vCompile("G", kTplSource);
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("G", "self", 3, 1, nullptr));
    EXPECT_EQ(t.vFunTable().size(), 1u);
}

// An indicator call brings in its raw inputs without the caller naming them. K gets close, high,
// low and volume, in that order, through an expression of four nodes that point into the stock
// table.
TEST_F(TemplateRun, IndicatorGetsFourInputsAndBaseSeriesArePerPeriod) {
    CTemplate t(kTplFolder);
    // bAddFunction is handed a full array of eight nodes, the size of atArgs; the five after 9, 3,
    // 3 stay at their defaults.
    TNode args[8] = {TNode::tNumber(9), TNode::tNumber(3), TNode::tNumber(3)};
    ASSERT_TRUE(t.bAddFunction("tek", "K", 3, 1, args)) << t.szGetErrorText();
    ASSERT_EQ(t.vStockTable().size(), 4u);
    const char* apsz[] = {"c", "h", "l", "v"};
    for (int k = 0; k < 4; ++k) EXPECT_STREQ(t.vStockTable()[k].szName, apsz[k]);
    bool bFound = false;
    for (const auto& x : t.vExpressions()) {
        // The position of the input expression is not fixed, so it is recognised by its length of
        // four.
        if (x.size() != 4) continue;
        bFound = true;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(x[k].cKind, kNodeCall);
            // The first byte names the table and 1 is the stock table, the same number iResultKind
            // gives for a raw result. wIndex is then the slot in that table.
            EXPECT_EQ(x[k].ab[0], 1);
            EXPECT_EQ(+x[k].wIndex(), k);
        }
    }
    EXPECT_TRUE(bFound);
    ASSERT_TRUE(t.bAddFunction("stk", "c", 2, 3, nullptr));
    t.vPrepareFunTable();
    // Counted after both requests are in, so growth after this point could come from
    // vAddBaseSeries alone.
    const size_t n = t.vStockTable().size();
    t.vAddBaseSeries();
    // Day already has a series; the five-minute x3 pair has "stk"."c" itself.
    EXPECT_EQ(t.vStockTable().size(), n);
    CData d;
    ASSERT_TRUE(d.bAttachTemplate(&t));
    d.vSetStockID("2330");
    EXPECT_TRUE(d.bExecute(false));
}

struct TplOpCase {
    double l, r;
    uint8_t cOp;
    double dWant;
};

// Each case is a small postfix formula: left number, right number, operator. Comparisons allow a
// tolerance, so 300000.00001 is not greater than 300000 and 1 is not less than 1.00001, though it
// is less or equal. The remainder cuts both operands to whole numbers: 7.9 % 2.2 is 7 % 2, which
// is 1, and a divisor of 0.4 becomes 0 and gives 0. Division by zero gives 0 as well, and logical
// operators give 1 or 0, not an operand.
TEST_F(TemplateRun, OperatorsGiveTheSoundResults) {
    const TplOpCase cases[] = {
        {1, 1.00001, '<', 0},          {1, 1.00001, kOpLe, 1},     {1e12, 7, '%', std::fmod(1e12, 7)},
        {INT_MIN, -1, '%', 0},         {5, 0, '%', 0},             {5, 0.4, '%', 0},
        {7.9, 2.2, '%', 1},            {5, 0, '/', 0},             {500000, 300000, '>', 1},
        {300000.00001, 300000, '>', 0}, {2, 3, kOpAnd, 1},         {0, 0, kOpOr, 0},
        {0, 3, kOpOr, 1},              {2, 2, kOpEq, 1},           {2, 3, kOpNe, 1},
        {3, 2, kOpGe, 1},              {6, 3, '-', 3},             {6, 3, '*', 18},
    };
    CFmaGroup g;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& k = cases[i];
        g.bAddFormula(tTplHead(("f" + std::to_string(i)).c_str()),
                      {TNode::tNumber(k.l), TNode::tNumber(k.r), TNode::tOperator(k.cOp)}, {}, "");
    }
    // "c ? a : b": condition, a, b, ':'.
    g.bAddFormula(tTplHead("q0"), {TNode::tNumber(0), TNode::tNumber(10), TNode::tNumber(20), TNode::tOperator(':')},
                  {}, "");
    g.bAddFormula(tTplHead("q2"), {TNode::tNumber(2), TNode::tNumber(10), TNode::tNumber(20), TNode::tOperator(':')},
                  {}, "");
    // Two numbers with no operator between them leave two values behind, and the result is the
    // last one, 2.
    g.bAddFormula(tTplHead("empty"), {TNode::tNumber(1), TNode::tNumber(2)}, {}, "");
    // An operator without operands has nothing to work on, and it is the execution, not the
    // lookup, that must report this.
    g.bAddFormula(tTplHead("none"), {TNode::tOperator('+')}, {}, "");
    vSaveGroup("E", g);
    // Builds a new template and data object per formula, so no result carries over from the case
    // before. The return value is the last bar's output, or -999 when there is none; success comes
    // back through bOk.
    auto run = [&](const char* pszName, bool& bOk) {
        CTemplate t(kTplFolder);
        EXPECT_TRUE(t.bAddFunction("E", pszName, 3, 1, nullptr)) << pszName;
        CData d;
        d.bAttachTemplate(&t);
        d.vSetStockID("2330");
        bOk = d.bExecute(false);
        return d.vResult().empty() ? -999.0 : d.vResult().back();
    };
    bool bOk = false;
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(run(("f" + std::to_string(i)).c_str(), bOk), +cases[i].dWant) << "case " << i;
        EXPECT_TRUE(bOk);
    }
    EXPECT_EQ(run("q0", bOk), 20);
    // A condition counts as true when it is not zero, so 2 picks the first branch just as 1 would.
    EXPECT_EQ(run("q2", bOk), 10);
    EXPECT_EQ(run("empty", bOk), 2);
    run("none", bOk);
    EXPECT_FALSE(bOk);
}

// With history ending at bar 298, bar 299 belongs to the live part and is computed again at each
// live run. A tick must overwrite that output and leave 300 values; only a longer raw series makes
// the result grow.
TEST_F(TemplateRun, LiveTicksReplaceTheLastBarAndANewBarAppends) {
    vCompile("G", kTplSource);
    tShared.iLastHistory = 298;
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("G", "twice", 3, 1, nullptr));
    CData d;
    ASSERT_TRUE(d.bAttachTemplate(&t));
    d.vSetStockID("2330");
    ASSERT_TRUE(d.bExecute(true));
    ASSERT_EQ(d.vResult().size(), 300u);
    // Reads the shared bars at the time of the call, so it follows each tick. It looks one bar
    // back and needs i to be at least 1.
    auto want = [&](size_t i) { return (c()[i] + h()[i]) / 2 * 3 - (c()[i - 1] + h()[i - 1]) / 2; };
    for (double tick : {101.0, 99.5, 102.25}) {
        // Only the close moves, the high stays. At tick 101 the expected value is three times the
        // mean of 101 and that high, less the mean of bar 298.
        tShared.mFields["c"][299] = tick;
        ASSERT_TRUE(d.bExecuteRealtime());
        ASSERT_EQ(d.vResult().size(), 300u);
        EXPECT_DOUBLE_EQ(d.vResult().back(), want(299));
    }
    // All four fields grow together, so the series keep one length. With close and high at 104 the
    // new bar is 312 less the mean of bar 299, whose close is still the last tick, 102.25.
    for (const char* f : {"c", "h", "l", "v"}) tShared.mFields[f].push_back(104);
    ASSERT_TRUE(d.bExecuteRealtime());
    ASSERT_EQ(d.vResult().size(), 301u);
    EXPECT_DOUBLE_EQ(d.vResult().back(), want(300));
    EXPECT_DOUBLE_EQ(d.vResult()[299], want(299));
    EXPECT_EQ(+tShared.iRefreshes, 5);  // the first live run inside bExecute(true), three ticks, the new bar
}

// Without a raw data factory there are no bars to count, yet a formula of plain numbers still has
// a value. It is run for bar 0 alone and gives one output, 4. A data object with no template
// attached refuses to run.
TEST_F(TemplateRun, NoRawDataRunsBarZeroOnce) {
    N_User_RW_Interface::vSetRawDataFactory(nullptr);
    CFmaGroup g;
    g.bAddFormula(tTplHead("k"), {TNode::tNumber(4)}, {}, "");
    vSaveGroup("K", g);
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("K", "k", 3, 1, nullptr));
    CData d;
    ASSERT_TRUE(d.bAttachTemplate(&t));
    d.vSetStockID("2330");
    ASSERT_TRUE(d.bExecute(true));
    ASSERT_EQ(d.vResult().size(), 1u);
    EXPECT_EQ(d.vResult()[0], 4);
    CData none;
    EXPECT_FALSE(none.bExecute(true));
}

// Here the history is bar 0 only, so bars 1 to 5 are left to the live part of bExecute(true). All
// six outputs are compared, which would show a gap or a shifted index where the two parts meet.
TEST_F(TemplateRun, RealtimeRangeFromZeroWhenHistoryEndsAtZero) {
    for (auto& [k, v] : tShared.mFields) v.resize(6);
    tShared.iLastHistory = 0;
    vCompile("G", kTplSource);
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("G", "plus", 3, 1, nullptr));
    CData d;
    d.bAttachTemplate(&t);
    d.vSetStockID("2330");
    ASSERT_TRUE(d.bExecute(true));
    ASSERT_EQ(d.vResult().size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(d.vResult()[i], c()[i] + 1);
}

// Trimming drops outputs that later live runs no longer read. What stays must be the tail of the
// series, with AssignBeginIndex moved up to the bar of the first value kept.
TEST_F(TemplateRun, TrimKeepsWhatTheLiveRunReads) {
    vCompile("G", kTplSource);
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("G", "twice", 3, 1, nullptr));
    CData d;
    d.bAttachTemplate(&t);
    d.vSetStockID("2330");
    ASSERT_TRUE(d.bExecute(false));
    d.vTrim();
    for (size_t i = 0; i < d.vOneDatas().size(); ++i) {
        const auto& o = d.vOneDatas()[i];
        if (o.Data.empty()) continue;
        // "sub" was read one bar back at the last bar: two values kept; the top formula keeps one.
        EXPECT_LE(o.Data.size(), 2u);
        // For "sub" this is 298 + 2, for the top formula 299 + 1; both end right after the last
        // bar, 299.
        EXPECT_EQ(o.AssignBeginIndex + static_cast<int32_t>(o.Data.size()), 300);
    }
    // A copy, because the second trim works on the same objects and would otherwise be compared
    // with itself.
    const std::vector<TOneData> vAfter = d.vOneDatas();
    d.vTrim();  // a second trim drops nothing more
    for (size_t i = 0; i < vAfter.size(); ++i) EXPECT_EQ(d.vOneDatas()[i].Data.size(), vAfter[i].Data.size());
    // The raw series are trimmed along with the outputs, not only the formula data.
    ASSERT_FALSE(tShared.vTrims.empty());
}

// A request with the stock id spelled out and one with an empty id are numbered separately, 0 and
// 1, but repeating a request returns its old number. On registering, both turn out to mean the
// same stock and field and share one series, hence a single erase mark.
TEST_F(TemplateRun, StockRequestsShareSeriesAndMarkingStopsAtZero) {
    CStockData s;
    s.vSetStockIDText("2330");
    EXPECT_EQ(+s.iAddRequest("2330", "c", 3, 1, nullptr), 0u);
    EXPECT_EQ(+s.iAddRequest("", "c", 3, 1, nullptr), 1u);
    EXPECT_EQ(+s.iAddRequest("", "c", 3, 1, nullptr), 1u);
    EXPECT_EQ(+s.iAddRequest("", "nosuch", 3, 1, nullptr), CStockData::kRefused);
    ASSERT_TRUE(s.bRegister());
    EXPECT_EQ(s.vSignEraseIndex().size(), 1u);
    EXPECT_EQ(+s.dValueAt(0, 10, 0, false), +s.dValueAt(1, 10, 0, false));
    // Reading 7 bars back from bar 3 would land at -4; the mark is held at 0, the earliest bar
    // that exists.
    s.dValueAt(1, 3, 7, true);
    EXPECT_EQ(s.vSignEraseIndex()[0], 0);
    // Once updating has begun the set of series is closed, so even a valid field such as "h" is
    // refused.
    s.vSetUpdateAllData(true);
    EXPECT_EQ(+s.iAddRequest("", "h", 3, 1, nullptr), CStockData::kRefused);
}

// After a run the request list is closed. Passing null clears the results but keeps both the id
// and the closed list; giving a new id is what opens the list again.
TEST_F(TemplateRun, SetStockIdAfterRunAcceptsRequestsAgainAndNullKeepsTheId) {
    vCompile("G", kTplSource);
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("G", "plus", 3, 1, nullptr));
    CData d;
    d.bAttachTemplate(&t);
    d.vSetStockID("2330");
    ASSERT_TRUE(d.bExecute(false));
    EXPECT_EQ(+d.rStockData().iAddRequest("", "h", 3, 1, nullptr), CStockData::kRefused);
    d.vSetStockID(nullptr);
    EXPECT_STREQ(d.rStockData().pszStockID(), "2330");
    EXPECT_TRUE(d.vResult().empty());
    EXPECT_EQ(+d.rStockData().iAddRequest("", "h", 3, 1, nullptr), CStockData::kRefused);
    d.vSetStockID("1101");
    EXPECT_NE(+d.rStockData().iAddRequest("", "h", 3, 1, nullptr), CStockData::kRefused);
}

// Writes, reads back and writes again, then compares the bytes, so a field that was read wrongly
// or dropped shows up even if no accessor exposes it.
TEST_F(TemplateRun, ArchivesRoundTripIdentical) {
    vCompile("G", kTplSource);
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("G", "twice", 3, 1, nullptr));
    CData d;
    d.bAttachTemplate(&t);
    d.vSetStockID("2330");
    ASSERT_TRUE(d.bExecute(false));
    std::stringstream st, sd;
    t.vWriteArchive(st);
    d.vWriteArchive(sd);
    CTemplate t2;
    t2.vReadArchive(st);
    ASSERT_TRUE(st) << "template";
    std::stringstream st2;
    t2.vWriteArchive(st2);
    // str() returns the whole buffer even after it has been read through, so the first archive is
    // still complete here.
    EXPECT_EQ(st.str(), st2.str());
    CData d2;
    // The data object gets its restored template before its own archive is read, the same order as
    // for a run.
    d2.bAttachTemplate(&t2);
    d2.vReadArchive(sd);
    ASSERT_TRUE(sd) << "data";
    std::stringstream sd2;
    d2.vWriteArchive(sd2);
    EXPECT_EQ(sd.str(), sd2.str());
    EXPECT_EQ(d2.vResult(), d.vResult());
}

// Covers the field-by-field form of one output series: the normal round trip, then a hand-written
// record with five working values where six are held now, and with a single-precision data value.
TEST(TemplateArchive, OneDataReadsShortFormsAndSingles) {
    TOneData o;
    o.AssignBeginIndex = 3;
    o.SignEraseIndex = -1;
    o.Data = {1.5, -2};
    for (int k = 0; k < 6; ++k) o.TempData[k] = k + 1, o.BackupTempData[k] = 10 + k;
    std::stringstream s;
    vWriteOneData(s, o);
    const std::string b = s.str();
    // -1 travels as the all-ones 32-bit pattern.
    std::stringstream u;
    WriteCompactUInt(u, 0xFFFFFFFFu);
    EXPECT_NE(b.find(u.str()), std::string::npos);
    TOneData r;
    vReadOneData(s, r);
    ASSERT_TRUE(s);
    EXPECT_EQ(r.AssignBeginIndex, 3);
    EXPECT_EQ(r.SignEraseIndex, -1);
    EXPECT_EQ(r.Data, o.Data);
    // A "[5]" form with single-precision values.
    std::stringstream f;
    vWritePackedString(f, "TOneData");
    vWritePackedString(f, "AssignBeginIndex");
    WriteCompactInt(f, 0);
    vWritePackedString(f, "SignEraseIndex");
    WriteCompactUInt(f, 0);
    vWritePackedString(f, "Data");
    WriteCompactUInt(f, 1);
    const float fl = 2.5f;
    // Each number is preceded by its size in bytes, 4 for a float and 8 for a double, so both
    // widths can stand in one record. 2.5 has an exact float form, which allows the equality check
    // later.
    f.put(4);
    f.write(reinterpret_cast<const char*>(&fl), 4);
    for (const char* tag : {"TempData[5]", "BackupTempData[5]"}) {
        vWritePackedString(f, tag);
        for (int k = 0; k < 5; ++k) {
            const double dv = 7;
            f.put(8);
            f.write(reinterpret_cast<const char*>(&dv), 8);
        }
    }
    TOneData g;
    vReadOneData(f, g);
    ASSERT_TRUE(f);
    EXPECT_EQ(g.Data, std::vector<double>{2.5});
    EXPECT_EQ(g.TempData[4], 7);
    // The five-value form fills slots 0 to 4; the sixth has no value in the stream and must read
    // as 0.
    EXPECT_EQ(g.TempData[5], 0);
    EXPECT_EQ(g.BackupTempData[5], 0);
}

// A failed read must do two things: set the stream's fail state and leave no half-filled tables
// behind, since indexes in one table point into another.
TEST_F(TemplateRun, DamagedArchivesFailAndLeaveTheObjectEmpty) {
    vCompile("G", kTplSource);
    CTemplate t(kTplFolder);
    ASSERT_TRUE(t.bAddFunction("G", "twice", 3, 1, nullptr));
    t.vPrepareFunTable();
    std::stringstream s;
    t.vWriteArchive(s);
    const std::string good = s.str();
    // Takes the bytes by value, so each case damages its own copy. It checks that the tables are
    // empty and returns whether the stream failed.
    auto damaged = [&](std::string b) {
        std::stringstream in(b);
        CTemplate r;
        r.vReadArchive(in);
        EXPECT_TRUE(r.vFunTable().empty() && r.vStockTable().empty() && r.vExpressions().empty());
        return in.fail();
    };
    // A wrong first tag.
    std::string b = good;
    b[1] = 'X';
    EXPECT_TRUE(damaged(b));
    // A count of 2^32 - 1 functions.
    {
        std::stringstream x;
        vWritePackedString(x, "CTemplate");
        vWritePackedString(x, "FunctionTable");
        // The stream ends right after the count. A reader that made room for the stated number
        // before reading would ask for over four billion entries.
        WriteCompactUInt(x, 0xFFFFFFFFu);
        EXPECT_TRUE(damaged(x.str()));
    }
    // An element index past the stock table.
    {
        CTemplate bad = t;
        std::stringstream x;
        bad.vWriteArchive(x);
        std::string y = x.str();
        const TNode stock = TNode::tCall(kNodeCall, 1, 0);
        // A node is stored as its 9 raw bytes, so the call to stock slot 0 can be found by
        // searching for that pattern.
        const std::string pat(reinterpret_cast<const char*>(&stock), 9);
        const size_t at = y.find(pat);
        ASSERT_NE(at, std::string::npos);
        // Byte 0 is the node kind, byte 1 the table and byte 2 the start of the index. "twice"
        // reads only two raw series, close and high, so index 90 points at nothing.
        y[at + 2] = 90;
        EXPECT_TRUE(damaged(y));
    }
    // A name without its NUL is cut at 32 bytes.
    {
        std::string y = good;
        const size_t at = y.find("twice");
        ASSERT_NE(at, std::string::npos);
        // szName lies 33 bytes into the record, so stepping back that far from the found text
        // gives the start of the entry. The loop then overwrites all 33 bytes, the terminating NUL
        // included.
        const size_t entry = at - 33;
        for (size_t k = 0; k < 33; ++k) y[entry + 33 + k] = 'A';
        std::stringstream in(y);
        CTemplate r;
        r.vReadArchive(in);
        if (in) {
            for (const auto& e : r.vFunTable()) EXPECT_LT(std::strlen(e.tRef.szName), 33u);
        }
    }
    // Every truncation fails.
    for (size_t n = 0; n + 1 < good.size(); n += 7) EXPECT_TRUE(damaged(good.substr(0, n))) << n;
}

// Runs the same template and data classes through the decision interfaces. Installing the engine
// is a global switch: stock data made while it is on has a state, and made after it is off has
// none, so the test ends by switching it off.
TEST_F(TemplateRun, StrategyRuntimeRunsOnTheInstalledTemplates) {
    vInstallTemplateEngine(true);
    C_DecisionStockData probe;
    EXPECT_NE(probe.pState(), nullptr);
    std::unique_ptr<I_DecisionTemplate> t = rTemplateEngineMaker().pMakeTemplate();
    std::unique_ptr<I_DecisionExecState> d = rTemplateEngineMaker().pMakeExecState();
    TNode aZero[8];
    // Starts with values that cannot be the answer, so the check for kind 1, index 0 proves that
    // the call wrote the handle.
    T_FunctionHandle h{9, 9};
    ASSERT_TRUE(t->bAddFunction("stk", "c", 3, 1, aZero, h));
    EXPECT_EQ(h, (T_FunctionHandle{1, 0}));
    EXPECT_FALSE(t->bAddFunction("NOGROUP", "f", 3, 1, aZero, h));
    EXPECT_EQ(t->szGetErrorText(), "找不到[ NOGROUP ]這個群組公式檔\n");
    ASSERT_TRUE(d->bAttachTemplate(*t));
    d->vSetStockID("2330");
    EXPECT_TRUE(d->bExecute());
    d->vSaveState();
    std::stringstream s;
    d->vWriteArchive(s);
    EXPECT_TRUE(s);
    vInstallTemplateEngine(false);
    C_DecisionStockData none;
    EXPECT_EQ(none.pState(), nullptr);
}

// A formula no other entry reads runs over the whole history at once; read
// through a wrapper it runs bar by bar. Both give the same outputs, the same
// marks for the trim and the same live reruns.
TEST_F(TemplateRun, ARangeAtATimeGivesTheBarByBarValues) {
    const char* const apszBodies[] = {
        "(stk.c+stk.h+stk.l)/3>[1#]stk.c&&stk.v>[1#]stk.v*1.5",
        "stk.c*2-[3#]stk.h/(stk.l-[1#]stk.l)",
        "stk.c%7+(stk.h<[2#]stk.h)||stk.v<1000",
        "stk.c>=stk.h||[5#]stk.v==stk.v&&stk.l!=0",
    };
    std::string sSource = "#GroupName=\"S\"\n#public:\n";
    // Each body gets a twin: x0 is the formula itself and w0 only reads x0. Asking for w0 makes x0
    // an inner entry, which changes how it is run but not what it should yield.
    for (size_t i = 0; i < std::size(apszBodies); ++i) {
        sSource += "[day]x" + std::to_string(i) + "=" + apszBodies[i] + ";\n";
        sSource += "[day]w" + std::to_string(i) + "=x" + std::to_string(i) + ";\n";
    }
    vCompile("S", sSource);
    // Leaves bars 298 and 299 to the live part, so a range of more than one live bar is covered
    // too.
    tShared.iLastHistory = 297;
    for (size_t i = 0; i < std::size(apszBodies); ++i) {
        CTemplate tSolo(kTplFolder), tWrapped(kTplFolder);
        ASSERT_TRUE(tSolo.bAddFunction("S", ("x" + std::to_string(i)).c_str(), 3, 1, nullptr)) << tSolo.szGetErrorText();
        ASSERT_TRUE(tWrapped.bAddFunction("S", ("w" + std::to_string(i)).c_str(), 3, 1, nullptr));
        CData a, b;
        ASSERT_TRUE(a.bAttachTemplate(&tSolo) && b.bAttachTemplate(&tWrapped));
        a.vSetStockID("2330");
        b.vSetStockID("2330");
        ASSERT_TRUE(a.bExecute(true));
        ASSERT_TRUE(b.bExecute(true));
        ASSERT_EQ(a.vResult(), b.vResult()) << apszBodies[i];
        EXPECT_EQ(a.rStockData().rSignEraseIndex(), b.rStockData().rSignEraseIndex()) << apszBodies[i];
        tShared.mFields["c"][299] += 3.5;
        ASSERT_TRUE(a.bExecuteRealtime() && b.bExecuteRealtime());
        EXPECT_EQ(a.vResult(), b.vResult()) << apszBodies[i];
        // Takes the tick back, so the next body does not start from a close raised by the last
        // one.
        tShared.mFields["c"][299] -= 3.5;
    }
}

// The history run a function at a time against every bar through the
// bar-by-bar calls, over the 300 bars of the indicator oracles' fixture:
// library windows over raw series and over other formulas, indicators,
// nested and delayed formulas, a formula that reads itself. The same outputs,
// working values and marks bit for bit, after the history run, live ticks,
// a new bar and a trim.
TEST_F(TemplateRun, AFunctionAtATimeGivesTheBarByBarRun) {
    std::ifstream in(std::string(TQ_FORMULA_TESTDATA) + "/../../chart/indicators/data/ohlcv300.csv");
    ASSERT_TRUE(in.good());
    // SetUp fills no open series, so "o" comes into being here; the others lose their generated
    // bars.
    for (const char* f : {"o", "h", "l", "c", "v"}) tShared.mFields[f].clear();
    for (std::string sLine; std::getline(in, sLine);) {
        // Skips the heading and blank lines. The cast matters, because isdigit is undefined for a
        // negative char.
        if (sLine.empty() || !std::isdigit(static_cast<unsigned char>(sLine[0]))) continue;
        std::stringstream ss(sLine);
        std::string sCell;
        // The first cell is read and dropped; the five that follow are open, high, low, close and
        // volume, in the order of the loop.
        std::getline(ss, sCell, ',');
        for (const char* f : {"o", "h", "l", "c", "v"}) {
            std::getline(ss, sCell, ',');
            tShared.mFields[f].push_back(std::stod(sCell));
        }
    }
    ASSERT_EQ(c().size(), 300u);
    // The window of 400 is longer than the history and so never fills. "len" runs from 1 to 7 with
    // the volume, which changes the window from bar to bar, and "cum" depends on its own previous
    // bar.
    const char* const apszBodies[] = {
        "utl.average(stk.c,5)",
        "utl.sum(stk.v,20)-utl.sum(stk.v,3)/7",
        "utl.max(stk.h,9)-utl.min(stk.l,9)+utl.max(stk.c,400)",
        "utl.stdev(stk.c*2,10)+utl.stdevp(stk.c,4)+utl.stdev(stk.h-stk.l,2)",
        "utl.average(stk.c,len)+utl.max(stk.h,len)+utl.stdev(stk.l,len)",
        "utl.average(avg5,3)>[1#]avg5&&utl.min(avg5,4)<avg5||stk.c>=[2#]avg5",
        "tek.RSI(6)>50&&tek.K(9,3,3)<tek.D(9,3,3)",
        "tek.MACD(12,26,9)+tek.DIFF(12,26,9)*2-tek.WMS(10)",
        "tek.ADX(14)+tek.DI_Plus(14)-tek.DI_Minus(14)+utl.average(tek.RSI(6),3)",
        "utl.before(stk.c,3)+utl.round(stk.c/3,2)+utl.sqrt(stk.v)%9-utl.abs(stk.o-stk.c)",
        "cum",
        "(stk.c+stk.h+stk.l)/3>[1#]stk.c&&stk.v>[1#]stk.v*1.5",
    };
    std::string sSource =
        "#GroupName=\"A\"\n#public:\n[day]len=stk.v%7+1;\n[day]avg5=utl.average(stk.c,5);\n[day]cum=[1#]cum+stk.c;\n";
    for (size_t i = 0; i < std::size(apszBodies); ++i)
        sSource += "[day]t" + std::to_string(i) + "=" + apszBodies[i] + ";\n";
    vCompile("A", sSource);
    tShared.iLastHistory = 297;
    for (size_t i = 0; i < std::size(apszBodies); ++i) {
        const std::string sWhat = apszBodies[i];
        CTemplate t(kTplFolder);
        ASSERT_TRUE(t.bAddFunction("A", ("t" + std::to_string(i)).c_str(), 3, 1, nullptr)) << t.szGetErrorText();
        CData a, b;
        ASSERT_TRUE(a.bAttachTemplate(&t) && b.bAttachTemplate(&t));
        // Has to be set before the first execution, as it decides how the history run is made.
        b.vSetBarByBar(true);
        a.vSetStockID("2330");
        b.vSetStockID("2330");
        ASSERT_TRUE(a.bExecute(true)) << sWhat;
        ASSERT_TRUE(b.bExecute(true)) << sWhat;
        ASSERT_EQ(a.vResult().size(), 300u) << sWhat;
        vExpectSameOutputs(a, b, sWhat + " history");
        tShared.mFields["c"][299] += 3.5;
        ASSERT_TRUE(a.bExecuteRealtime() && b.bExecuteRealtime());
        vExpectSameOutputs(a, b, sWhat + " tick");
        for (const char* f : {"o", "h", "l", "c", "v"}) tShared.mFields[f].push_back(tShared.mFields[f].back() + 1);
        ASSERT_TRUE(a.bExecuteRealtime() && b.bExecuteRealtime());
        vExpectSameOutputs(a, b, sWhat + " new bar");
        a.vTrim();
        b.vTrim();
        // The rerun after the trim is the real check, since it has only the values the trim kept
        // to work from.
        ASSERT_TRUE(a.bExecuteRealtime() && b.bExecuteRealtime());
        vExpectSameOutputs(a, b, sWhat + " trimmed");
        // Removes the added bar and then the tick, so that each body begins with the same 300
        // bars.
        for (const char* f : {"o", "h", "l", "c", "v"}) tShared.mFields[f].pop_back();
        tShared.mFields["c"][299] -= 3.5;
    }
}
