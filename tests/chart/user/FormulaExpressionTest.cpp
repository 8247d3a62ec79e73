// The formula evaluator over postfix token lists: comparisons, the
// conditional pair, division by 0, the formula's own previous result, a
// reference before the first bar (its trace and 0), an unbound word, the
// degenerate lists that must give 0 without reading outside the stack, and
// a recompute of the last bar against a full compute.
#include "chart/user/FormulaExpression.h"

#include "support/FakeTekDoc.h"

#include "foundation/BugOut.h"
#include "platform/TraceSink.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// One list serves all the tests of the fixture, because the tap is a plain function with no object
// to write to. It outlives a single test, so SetUp empties it before the next formula runs.
std::vector<std::string>& vFormulaTraces() {
    static std::vector<std::string> v;
    return v;
}
std::mutex& rFormulaTraceLock() {
    static std::mutex m;
    return m;
}
// Keeps the message text in the form the tests compare: one closing NUL is dropped, then the first
// kBugOutPrefix characters are cut. A message no longer than that prefix is kept whole, so it
// still counts in the size checks.
void vFormulaTraceTap(void*, const N_Platform::T_TraceMessage& msg) {
    std::string s = msg.sData;
    if (!s.empty() && s.back() == '\0') s.pop_back();
    std::lock_guard<std::mutex> h(rFormulaTraceLock());
    vFormulaTraces().push_back(s.size() > kBugOutPrefix ? s.substr(kBugOutPrefix) : s);
}

class FormulaExpression : public ::testing::Test {
protected:
    // Five daily bars, at noon of days 20000 to 20004. High, low and volume are the same on all of
    // them, so the expected values depend on closes and opens alone.
    void SetUp() override {
        // Closes 10, 12, 11, 11, 15; opens 11, 11, 12, 11, 14.
        const float c[5] = {10, 12, 11, 11, 15}, o[5] = {11, 11, 12, 11, 14};
        for (int i = 0; i < 5; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, c[i], o[i], 20, 5, 100));
        vFormulaTraces().clear();
        N_Platform::vSetTraceTap(&vFormulaTraceTap, nullptr);
    }
    void TearDown() override { N_Platform::vSetTraceTap(nullptr, nullptr); }

    // Evaluates the tokens over the whole document and returns a copy of the line. The evaluator
    // writes into m_vResult through the pointer, so the line is emptied first; otherwise a value
    // of an earlier formula could pass for a result of this one.
    std::vector<float> vRun(const std::vector<const char*>& vTokens, bool* pFailed = nullptr) {
        m_vResult.clear();
        bool bFailed = false;
        C_EXPRESSION e(&m_oDoc, m_tScratch, vTokens, &m_vResult, bFailed);
        if (pFailed) *pFailed = bFailed;
        EXPECT_EQ(e.iCalculate(0), static_cast<int>(m_oDoc.m_vRecords.size()));
        return m_vResult;
    }

    // m_tScratch is initialised from this member, and members are initialised in the order they
    // are declared, so it has to stay above it.
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tScratch{m_oRef, "自定"};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
    std::vector<float> m_vResult;
};

}  // namespace

TEST_F(FormulaExpression, PostfixListsGiveTheirValuesOnEveryBar) {
    struct T_Case {
        const char* pszWhat;
        std::vector<const char*> vTokens;
        std::vector<float> vWant;
    };
    // Bar 0 has close 10 and open 11. "C + O * 2" gives 10 + 22 = 32 there, and "C > O ? 7 : 9"
    // gives 9 because 10 > 11 fails. "1#arr" reads the formula's own value one bar back, 0 on bar
    // 0, so adding 1 counts 1, 2, 3, 4, 5.
    const T_Case kCases[] = {
        {"C > O: up bars", {"C", "O", ">"}, {0, 1, 0, 0, 1}},
        {"C < O", {"C", "O", "<"}, {1, 0, 1, 0, 0}},
        {"C = O", {"C", "O", "="}, {0, 0, 0, 1, 0}},
        {"C >= O", {"C", "O", ">="}, {0, 1, 0, 1, 1}},
        {"C <= O", {"C", "O", "<="}, {1, 0, 1, 1, 0}},
        {"C - O", {"C", "O", "-"}, {-1, 1, -1, 0, 1}},
        {"C + O * 2", {"C", "O", "2", "*", "+"}, {32, 34, 35, 33, 43}},
        {"C / 2", {"C", "2", "/"}, {5, 6, 5.5f, 5.5f, 7.5f}},
        {"0 / 0", {"0", "0", "/"}, {0, 0, 0, 0, 0}},
        {"5 / 0", {"5", "0", "/"}, {0, 0, 0, 0, 0}},
        {"C > O & C > 11", {"C", "O", ">", "C", "11", ">", "&"}, {0, 1, 0, 0, 1}},
        {"C > O | C = 11", {"C", "O", ">", "C", "11", "=", "|"}, {0, 1, 1, 1, 1}},
        {"C > O ? 7 : 9", {"C", "O", ">", "7", "?", "9", ":"}, {9, 7, 9, 9, 7}},
        {"previous close", {"1#C"}, {0, 10, 12, 11, 11}},
        {"running count", {"1#arr", "1", "+"}, {1, 2, 3, 4, 5}},
        {"empty list", {}, {0, 0, 0, 0, 0}},
        {"one constant", {"5"}, {5, 5, 5, 5, 5}},
        {"lone operator", {"+"}, {0, 0, 0, 0, 0}},
        {"operator with one value", {"5", "*"}, {0, 0, 0, 0, 0}},
        {"? without :", {"1", "5", "?"}, {0, 0, 0, 0, 0}},
        {"? with one value", {"5", "?", "6", ":"}, {0, 0, 0, 0, 0}},
        {"lone :", {":"}, {0, 0, 0, 0, 0}},
        {"two operands, no operator: the top", {"C", "O"}, {11, 11, 12, 11, 14}},
    };
    for (const T_Case& k : kCases) {
        SCOPED_TRACE(k.pszWhat);
        // Starts true, so the check below passes only when vRun has stored false.
        bool bFailed = true;
        EXPECT_EQ(vRun(k.vTokens, &bFailed), k.vWant);
        EXPECT_FALSE(bFailed);
    }
}

TEST_F(FormulaExpression, AReferenceBeforeTheFirstBarTracesAndUsesZero) {
    EXPECT_EQ(vRun({"1#C"})[0], 0);
    // Taken after the run, not before: the tap locks the same mutex, which is not recursive, so a
    // trace sent on this thread while it is held would never return.
    std::lock_guard<std::mutex> h(rFormulaTraceLock());
    // Of the five bars only bar 0 looks back past the start: 0 - 1 is the Get[-1] in the text, and
    // iSize[5] is the bar count.
    ASSERT_EQ(vFormulaTraces().size(), 1u);
    EXPECT_EQ(vFormulaTraces()[0], "Monitor[1]有問題Get[-1]iSize[5]FILE[Tek\\uchart1]LINE[62]");
}

// On bar i the line holds i values, so "arr" without an offset asks for one that is still to be
// appended. All five bars trace once and use 0, which makes the sum 0 + 1 = 1 throughout.
TEST_F(FormulaExpression, TheResultWithoutOffsetIsNotYetThere) {
    EXPECT_EQ(vRun({"arr", "1", "+"}), (std::vector<float>{1, 1, 1, 1, 1}));
    std::lock_guard<std::mutex> h(rFormulaTraceLock());
    EXPECT_EQ(vFormulaTraces().size(), 5u);
}

TEST_F(FormulaExpression, OffsetsAreReadFromTheFirstThreeCharacters) {
    bool bFailed = false;
    std::vector<float> v;
    // The evaluator is built but not run, so the -1 of "-1#C" is checked as a parsed number and no
    // bar is read with it.
    C_EXPRESSION e(&m_oDoc, m_tScratch, {"2#C", "12#O", "123#C", "-1#C"}, &v, bFailed);
    ASSERT_EQ(e.rItems().size(), 4u);
    EXPECT_EQ(e.rItems()[0].iOffset, 2);
    EXPECT_EQ(e.rItems()[1].iOffset, 12);
    EXPECT_EQ(e.rItems()[2].iOffset, 123);
    EXPECT_EQ(e.rItems()[3].iOffset, -1);
    EXPECT_EQ(e.uObjectCount(), 4u);
}

// Words are case-sensitive: "C" binds and "c" does not. The object made for "C" before the failure
// is still counted, while the item list is emptied, so no half-built formula remains to be
// evaluated.
TEST_F(FormulaExpression, AnUnboundWordFailsAndLeavesNoItems) {
    bool bFailed = false;
    std::vector<float> v;
    C_EXPRESSION e(&m_oDoc, m_tScratch, {"C", "c", ">"}, &v, bFailed);
    EXPECT_TRUE(bFailed);
    EXPECT_TRUE(e.rItems().empty());
    EXPECT_EQ(e.uObjectCount(), 1u) << "the objects made so far stay until the evaluator goes";
}

TEST_F(FormulaExpression, ARecomputeFromTheLastBarMatchesAFullCompute) {
    bool bFailed = false;
    std::vector<float> v;
    C_EXPRESSION e(&m_oDoc, m_tScratch, {"C", "1#C", "-", "20MA", "+"}, &v, bFailed);
    ASSERT_FALSE(bFailed);
    e.iCalculate(0);
    // Bar 4 is changed in place and bar 5 is added, so the old value of bar 4 is stale and bar 5
    // has none. Starting at 4 has to renew both, although "1#C" and "20MA" also look at bars
    // before 4.
    m_oDoc.m_vRecords.back().fClose = 30;
    m_oDoc.m_vRecords.push_back(tBar(86400 * 20010 + 43200, 31, 30, 32, 29, 100));
    e.iCalculate(4);
    std::vector<float> w;
    // The yardstick is a second evaluator with its own empty line, so it can take nothing over
    // from the first one.
    C_EXPRESSION f(&m_oDoc, m_tScratch, {"C", "1#C", "-", "20MA", "+"}, &w, bFailed);
    f.iCalculate(0);
    EXPECT_EQ(v, w);
    // A first bar beyond the line evaluates from the line's length.
    v.resize(3);
    // The line was cut to three values, so bars 3, 4 and 5 have to be filled although the call
    // names bar 5. Starting at 5 would leave two bars missing and shift the last value to index 3.
    e.iCalculate(5);
    EXPECT_EQ(v, w);
    // An empty document gives 0 and leaves the line alone.
    C_FakeTekDoc oEmpty{oTestCommodity(1)};
    // Two values are put in beforehand, so a line that was cleared or extended would show in its
    // size.
    std::vector<float> x{1, 2};
    C_EXPRESSION g(&oEmpty, m_tScratch, {"C"}, &x, bFailed);
    EXPECT_EQ(g.iCalculate(0), 0);
    EXPECT_EQ(x.size(), 2u);
}

TEST(FormulaOperators, TheOperatorTable) {
    for (const char* p : {"(", "?", ":", ">", "<", "=", ">=", "<=", "&", "|", "+", "-", "*", "/", ")"})
        EXPECT_TRUE(bIsOperatorText(p)) << p;
    for (const char* p : {"", "==", "!", "=>", "C", "%"}) EXPECT_FALSE(bIsOperatorText(p)) << p;
    // The no-value marker computes as a number.
    EXPECT_EQ(fApplyOperator(1e36f, ">", 5), 1);
    // Both are logical, not bitwise: a zero on either side makes "&" give 0, and a non-zero
    // operand, negative ones included, makes "|" give 1 and not the operand itself.
    EXPECT_EQ(fApplyOperator(0, "&", 5), 0);
    EXPECT_EQ(fApplyOperator(0, "|", -5), 1);
}
