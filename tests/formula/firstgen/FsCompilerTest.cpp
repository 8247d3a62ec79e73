// The compiler and the registry: postfix goldens (each compared with the
// expected order written as a text and read by the same token reader),
// parenthesis errors, shifted copies through references, the 100-slot limit
// and items answered by the REG table.
#include "support/FsRunFixture.h"

#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using N_FsRunTest::C_FsRunFixture;

// Text form of one node, so that a failed golden shows which field differs. Line and parameters
// are added only for an indicator and the value only for a number.
std::string sFsNodeText(const T_FSNode& r) {
    std::string s = std::to_string(r.iKind) + ":" + std::to_string(r.iType);
    if (r.iKind == FS_NODE_INDICATOR) {
        s += "/" + std::to_string(r.iLine);
        for (int32_t l : r.alParam) s += "," + std::to_string(l);
    }
    if (r.iKind == FS_NODE_NUMBER) s += "=" + std::to_string(r.fValue);
    return s + "@" + std::to_string(r.lDaysAgo);
}

std::string sFsListText(const T_FSNode* p) {
    std::string s;
    for (; p; p = p->pNext.get()) s += sFsNodeText(*p) + " ";
    return s;
}

// The expected order, each token read as written (no reordering).
std::string sFsWritten(const char* pszText) {
    T_FSExpr t;
    t.vTokenize(pszText, 99);
    return sFsListText(t.pHead.get());
}

class FsCompiler : public C_FsRunFixture {};

TEST_F(FsCompiler, PostfixOrder) {
    struct T_Case {
        const char* pszText;
        const char* pszPostfix;
    };
    // Comparisons are finished before & and |, but ? and : bind tighter than a comparison: C > O ?
    // 1 : 2 becomes C O 1 2 : ? >, so the choice is worked out first and the comparison last. A
    // comparison meant as the condition of ? needs its own parentheses, as in ( C > O ) ? C : O.
    // Operators of equal rank go left to right: C - O - H gives C O - H -.
    const T_Case aCases[] = {
        {"C + O * H", "C O H * +"},
        {"( C + O ) * H", "C O + H *"},
        {"C - O - H", "C O - H -"},
        {"C / O / H", "C O / H /"},
        {"( C > O ) ? C : O", "C O > C O : ?"},
        {"C > O ? 1 : 2", "C O 1 2 : ? >"},
        {"C > O & H < 5MA", "C O > H 5MA < &"},
        {"C >= O | C <= H", "C O >= C H <= |"},
        {"C * ( O + H ) - 2", "C O H + * 2 -"},
        {"( ( C ) )", "C"},
        {"5MA", "5MA"},
        {"1#C > 3#2#C", "1#C 3#2#C >"},
    };
    std::vector<std::string> vLines;
    for (const T_Case& c : aCases) vLines.push_back(std::string("D 1 ") + c.pszText);
    vItems(true, vLines);
    for (size_t i = 0; i < std::size(aCases); ++i) {
        SCOPED_TRACE(aCases[i].pszText);
        T_FSExpr t;
        ASSERT_TRUE(t.bCompile(static_cast<int>(i), 1, 0));
        EXPECT_EQ(sFsListText(t.pHead.get()), sFsWritten(aCases[i].pszPostfix));
        // Parentheses leave the list and must leave the count too: ( ( C ) ) ends with one node,
        // so iNodeCount has to be 1 and not 5.
        int iLinked = 0;
        for (const T_FSNode* p = t.pHead.get(); p; p = p->pNext.get()) ++iLinked;
        EXPECT_EQ(t.iNodeCount, iLinked);
    }
    EXPECT_TRUE(m_tCaught.m_vTexts.empty());
}

TEST_F(FsCompiler, ItemFieldsFromTheLine) {
    vItems(true, {"D 2 C", "M 6 C + 1", "D 3 2#C"});
    struct T_Case {
        int iNumber, iShift, iMinute, iPeriod;
        int32_t lFirstDays;
    };
    // The shift is added to the day offset written in the item: 2#C compiled at shift 3 starts
    // with a node 2 + 3 = 5 days ago. M sets iMinute to 1, and the number after the letter becomes
    // iPeriodCode.
    const T_Case aCases[] = {{0, 0, 0, 2, 0}, {1, 1, 1, 6, 1}, {2, 3, 0, 3, 5}};
    for (const T_Case& c : aCases) {
        T_FSExpr t;
        ASSERT_TRUE(t.bCompile(c.iNumber, 1, c.iShift));
        EXPECT_EQ(t.iShift, c.iShift);
        EXPECT_EQ(t.iMinute, c.iMinute);
        EXPECT_EQ(t.iPeriodCode, c.iPeriod);
        EXPECT_EQ(t.pHead->lDaysAgo, c.lFirstDays);
    }
}

TEST_F(FsCompiler, ErrorsShownInOrder) {
    vItems(false, {"D 1 ( )", "D 1 ( C > O", "D 1 C > O )", "D 1 ) C (", "", "X 1 C > O", "D 1", "D 1 C > QQQ"});
    struct T_Case {
        int iNumber;
        std::vector<std::string> vMessages;
    };
    // A parenthesis error, which includes the balanced but empty ( ), gives two messages in this
    // order. An empty line, an unknown period letter, a period without an expression and a number
    // past the last item are reported as undefined, with the zero-based number raised by one: item
    // 20 is shown as 21.
    const std::vector<T_Case> aCases = {
        {0, {"括弧對應有誤", "語法有誤"}},
        {1, {"括弧對應有誤", "語法有誤"}},
        {2, {"括弧對應有誤", "語法有誤"}},
        {3, {"括弧對應有誤", "語法有誤"}},
        {4, {"條件5未定義"}},
        {5, {"條件6未定義"}},
        {6, {"條件7未定義"}},
        {7, {"無法解釋 QQQ", "定義有誤"}},
        {20, {"條件21未定義"}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.iNumber);
        m_tCaught.m_vTexts.clear();
        T_FSExpr t;
        EXPECT_FALSE(t.bCompile(c.iNumber, 0, 0));
        EXPECT_EQ(t.pHead, nullptr);
        EXPECT_EQ(m_tCaught.m_vTexts, c.vMessages);
    }
    m_tCaught.m_vTexts.clear();
    // The same error for a formula: the second argument of bCompile picks formula (1) or condition
    // (0), and the message names the kind.
    vItems(true, {});
    T_FSExpr t;
    EXPECT_FALSE(t.bCompile(0, 1, 0));
    EXPECT_EQ(m_tCaught.m_vTexts, std::vector<std::string>{"公式1未定義"});
}

TEST_F(FsCompiler, DeepStackDropsWithMessage) {
    std::string s = "D 1 ";
    // 120 open parentheses go past the depth the stack allows. Compiling still ends with the
    // syntax error after the overflow message; how many messages lie between the two is left open.
    for (int i = 0; i < 120; ++i) s += "( ";
    s += "C";
    vItems(true, {s});
    T_FSExpr t;
    EXPECT_FALSE(t.bCompile(0, 1, 0));
    ASSERT_FALSE(m_tCaught.m_vTexts.empty());
    EXPECT_EQ(m_tCaught.m_vTexts.front(), "堆疊過深");
    EXPECT_EQ(m_tCaught.m_vTexts.back(), "語法有誤");
}

struct T_FsSlotWant {
    int iKind, iNumber, iShift;
    bool operator==(const T_FsSlotWant& o) const {
        return iKind == o.iKind && iNumber == o.iNumber && iShift == o.iShift;
    }
};

std::vector<T_FsSlotWant> aFsSlots() {
    std::vector<T_FsSlotWant> a;
    for (int i = 0; i < iFSExprCount(); ++i) {
        const T_FSExprSlot* p = pFSExprSlot(i);
        a.push_back({p->iKind, p->iNumber, p->pExpr->iShift});
    }
    return a;
}

TEST_F(FsCompiler, ReferencedFormulaAtItsShifts) {
    vItems(true, {"D 1 C + 1", "D 1 O", "D 1 2#FORM1 * 2"});
    T_FSDispGroup tGroup;
    // Item 2 is compiled at shifts 0 and 1, and its 2#FORM1 adds 2 to each, so item 0 is needed at
    // shifts 2 and 3. FORM1 counts from one and means item 0. Item 1 is not referred to and gets
    // no slot.
    tGroup.aiDisplay[0] = 2;
    ASSERT_TRUE(bFSCompileSelection(tGroup));
    // Ordered by number; a new slot goes before those of its number.
    const std::vector<T_FsSlotWant> aWant = {{1, 0, 3}, {1, 0, 2}, {1, 2, 1}, {1, 2, 0}};
    EXPECT_EQ(aFsSlots(), aWant);
    const T_FSExpr* p3 = pFSFindExpr(0, 1, 3);
    ASSERT_NE(p3, nullptr);
    EXPECT_EQ(p3->pHead->lDaysAgo, 3);
    const T_FSExpr* pOne = pFSFindExpr(2, 1, 1);
    ASSERT_NE(pOne, nullptr);
    EXPECT_EQ(pOne->iShift, 1);
    EXPECT_EQ(pOne->pHead->lDaysAgo, 3); // the reference node of the copy
    // Shift 7 has no slot, and the lookup falls back to the first slot of that kind and number. A
    // caller that needs the exact shift has to check iShift.
    EXPECT_EQ(pFSFindExpr(2, 1, 7)->iShift, 1) << "another shift: the first one found";
    EXPECT_EQ(pFSFindExpr(1, 1, 0), nullptr);
    EXPECT_EQ(pFSFindExpr(2, 0, 0), nullptr) << "a condition of that number";
}

TEST_F(FsCompiler, SelectionWithConditionAndEmptyItems) {
    vItems(true, {"D 1 C"});
    vItems(false, {"D 1 C > O", "D 1 COND1 & C > 5MA"});
    T_FSDispGroup tGroup;
    // The searched condition is compiled at shift 0 alone, while a displayed formula takes shifts
    // 0 and 1.
    tGroup.iSearchCode = 1;
    tGroup.aiDisplay[3] = 0;
    ASSERT_TRUE(bFSCompileSelection(tGroup));
    // Ordered by number only: condition 1's reference to condition 0 goes
    // before formula 1's two slots.
    const std::vector<T_FsSlotWant> aWant = {{0, 0, 0}, {1, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(aFsSlots(), aWant);
}

TEST_F(FsCompiler, HundredAndFirstItemClearsTheRegistry) {
    // Formula n + 1 uses formula n: formula 60 at shifts 0 and 1 needs
    // 61 items at each shift.
    std::vector<std::string> vLines = {"D 1 C"};
    for (int i = 1; i <= 60; ++i) vLines.push_back("D 1 FORM" + std::to_string(i) + " + 1");
    vItems(true, vLines);
    T_FSDispGroup tGroup;
    tGroup.aiDisplay[0] = 30;
    ASSERT_TRUE(bFSCompileSelection(tGroup));
    EXPECT_EQ(iFSExprCount(), 62);
    // The selection before needed 31 * 2 = 62 slots and fitted. This one needs 61 * 2 = 122, and
    // its failure leaves neither new slots nor the 62 from before.
    tGroup.aiDisplay[0] = 60;
    EXPECT_FALSE(bFSCompileSelection(tGroup));
    EXPECT_EQ(m_tCaught.m_vTexts, std::vector<std::string>{"公式太多,無法計算"});
    EXPECT_EQ(iFSExprCount(), 0);
}

TEST_F(FsCompiler, RegisterRefusesSlotHundredAndOne) {
    // The numbers arrive as 0 to 6 over and over, so keeping the order takes insertion in the
    // middle of the registry.
    for (int i = 0; i < FS_MAX_EXPRS; ++i) ASSERT_TRUE(bFSRegisterExpr(std::make_unique<T_FSExpr>(), 1, i % 7));
    EXPECT_FALSE(bFSRegisterExpr(std::make_unique<T_FSExpr>(), 1, 0));
    EXPECT_EQ(iFSExprCount(), FS_MAX_EXPRS);
    for (int i = 1; i < iFSExprCount(); ++i) EXPECT_LE(pFSExprSlot(i - 1)->iNumber, pFSExprSlot(i)->iNumber);
}

TEST_F(FsCompiler, ItemsTheRegTableMarksAreNotCompiled) {
    vItems(true, {"D 1 C", "D 1 FORM1 + 1"});
    rFSRegTable(0).aEntries[1].iFormula = 1; // today's formula 2
    rFSRegTable(1).aEntries[0].iCondition = 1; // another kind: no effect
    T_FSDispGroup tGroup;
    tGroup.aiDisplay[0] = 1;
    ASSERT_TRUE(bFSCompileSelection(tGroup));
    // Formula 2 only at shift 1 (yesterday is not marked), and formula 1
    // at the reference's shift 1 (only today's formula 2 is marked).
    const std::vector<T_FsSlotWant> aWant = {{1, 0, 1}, {1, 1, 1}};
    EXPECT_EQ(aFsSlots(), aWant);
    // Formula 2 is now marked for both days, and the references of a marked item are not followed:
    // formula 1 is unmarked for today and still gets no slot. The selection succeeds, so an empty
    // registry alone is no sign of failure.
    rFSRegTable(1).aEntries[1].iFormula = 1;
    rFSRegTable(1).aEntries[0].iFormula = 1;
    ASSERT_TRUE(bFSCompileSelection(tGroup));
    EXPECT_EQ(iFSExprCount(), 0);
}

TEST_F(FsCompiler, NumbersOutsideOwnItemsAreRefused) {
    for (int iNumber : {-1, 100, 150, 199}) {
        m_tCaught.m_vTexts.clear();
        EXPECT_FALSE(bFSEnsureExpr(iNumber, 1, 0));
        EXPECT_EQ(m_tCaught.m_vTexts.size(), 1u);
        EXPECT_FALSE(bFSRegMarked(0, iNumber, 1));
    }
    T_FSDispGroup tGroup;
    tGroup.iSearchCode = -5; // a scope: no condition
    EXPECT_TRUE(bFSCompileSelection(tGroup));
    EXPECT_EQ(iFSExprCount(), 0);
}

TEST_F(FsCompiler, CloneAddsShift) {
    T_FSExpr t;
    t.vTokenize("C > 2#O + 1", 99);
    // The shift goes into every node, operators and numbers included, on top of an offset the node
    // already has: O with 2# becomes 2 + 3 = 5, the other four become 3.
    auto p = pFSCloneNodes(t.pHead.get(), 3);
    std::vector<int32_t> aDays;
    for (const T_FSNode* q = p.get(); q; q = q->pNext.get()) aDays.push_back(q->lDaysAgo);
    EXPECT_EQ(aDays, (std::vector<int32_t>{3, 3, 5, 3, 3}));
}

} // namespace
