/*
 * Covers the path from condition text to compiled code. The scanner tests read tokens directly;
 * the others go through C_Decision::bSetConditionText, which compiles the text and returns false
 * with a message in sLastError when it is refused. Accepted text leaves postfix code in vLogical,
 * one entry per call in vFunctions, and the numbers used as arguments as variables of the
 * decision. Code refers to functions and variables by index, so the order in which they are
 * created is part of what is checked.
 */
#include "formula/ConditionParser.h"

#include "DecisionFixture.h"

#include <gtest/gtest.h>

#include <thread>

using decision_test::C_DecisionTest;
using namespace decision_test::codes;

namespace {

// Collects token numbers until a scan no longer moves the position. A 0 for the end of input is
// therefore listed only if that last scan still skipped bytes: "12" gives {258}, while a text of
// skipped bytes alone gives {0}. The 64 rounds bound the loop.
std::vector<int> vTokens(const std::string& sText) {
    TokenScanner s;
    s.vSetInput(sText);
    std::vector<int> v;
    std::string sValue;
    for (int i = 0; i < 64; ++i) {
        const size_t uBefore = s.uPosition();
        const int t = s.iScan(sValue);
        if (s.uPosition() == uBefore) break;
        v.push_back(t);
    }
    return v;
}

// A decision with one condition and the variable $A = 4.
C_Decision tOneCondition() {
    C_Decision d;
    // $A takes index 0, so the first anonymous variable in these decisions is tVar(1).
    d.vVariables = {{"$A", 4}};
    d.iAddCondition();
    return d;
}


}  // namespace

// Single characters are their own token number; 258 to 261 are number, identifier, variable and
// string, and 262 to 267 the two-character operators. A minus directly before a digit belongs to
// the number, so "1-2" is two numbers with no operator between them, while "a - 2" gives three
// tokens.
TEST(ConditionScanner, TokensAndTheirNumbers) {
    struct Case {
        const char* pszText;
        std::vector<int> vExpected;
    } cases[] = {
        {"12 1.5 .5 -3 -.5", {258, 258, 258, 258, 258}},
        {"a -2", {259, 258}},
        {"a - 2", {259, '-', 258}},
        {"1-2", {258, 258}},
        {"1.", {258, '.'}},
        {"_x9 $A1 $_", {259, 260, 259}},  // "$" without a letter or digit is skipped
        {"\"群組\" \"\"", {261, 0}},  // skipped bytes run into the end
        {"== <= >= != && ||", {262, 263, 264, 265, 266, 267}},
        {"= & | ? : # @ [ ] ^ { } ~ '", {0}},
        {"! % ( ) * + , - . / < >", {'!', '%', '(', ')', '*', '+', ',', '-', '.', '/', '<', '>'}},
        {"\xA7\x41 ;", {259, 0}},  // a Big5 lead byte is skipped, its ASCII trail byte is an IDENT
    };
    for (const Case& c : cases) EXPECT_EQ(vTokens(c.pszText), c.vExpected) << c.pszText;
}

TEST(ConditionScanner, LinesAndColumnsCountSkippedBytesAndLineEnds) {
    TokenScanner s;
    s.vSetInput("ab ?\r\r\n  $X");
    std::string v;
    EXPECT_EQ(s.iScan(v), kTokIdent);
    EXPECT_EQ(v, "ab");
    EXPECT_EQ(s.iColumn(), 2);
    EXPECT_EQ(s.iScan(v), kTokVar);
    EXPECT_EQ(v, "$X");
    EXPECT_EQ(s.iLine(), 2);
    EXPECT_EQ(s.iColumn(), 4);
}

TEST(ConditionScanner, OverlongTokensAreRefused) {
    TokenScanner s;
    // The longest accepted token has 123 bytes; one more gives -1.
    s.vSetInput(std::string(124, 'a'));
    std::string v;
    EXPECT_EQ(s.iScan(v), -1);
    s.vSetInput(std::string(123, 'a'));
    EXPECT_EQ(s.iScan(v), kTokIdent);
    EXPECT_EQ(v.size(), 123u);
}

// The language, one table: texts the compile accepts and refuses.
TEST_F(C_DecisionTest, AcceptedAndRefusedTexts) {
    // Several results follow from the scanner's signed numbers: "g.f()-2" is a call followed by
    // the number -2 and is refused, while "g.f() - 2" subtracts. Arguments take the signed number
    // in "g.f(-1)" but no separate minus as in "g.f(- 1)", and neither strings nor nested names.
    // The dec names work without parentheses and in either case, though only the known ones.
    struct Case {
        const char* pszText;
        bool bAccepted;
    } cases[] = {
        {"g.f()", true},
        {"g.f(1, 2) > 0 && g.h() < $A", true},
        {"g.f() - 2", true},
        {"g.f()-2", false},
        {"g.f() -2", false},
        {"- g.f() > 0", true},
        {"+g.f()", true},
        {"\"群組\".\"公式\"(1)", true},
        {"群組.公式", false},  // Big5 outside a STRING is skipped: "." alone
        {"(g.f() + 1) * 2 % 3 / 4", true},
        {"g.f() == 1 || g.f() != 2 && g.f() >= 3 || g.f() <= 4", true},
        {"g.f((1 + 2) * 3, $A % 2)", true},
        {"g.f() > 0 ? 1 : 0", false},
        {"!g.f()", false},
        {"", false},
        {"   ", false},
        {"g.f(); g.h()", false},
        {"g.f(", false},
        {"g.f(,1)", false},
        {"g.f(-1)", true},
        {"g.f(- 1)", false},
        {"g.f(\"s\")", false},
        {"f()", false},
        {"f", false},
        {"g.f(h)", false},
        {"dec.amount > 1", true},
        {"DEC.Fund", true},
        {"dec.other", false},
        {"dec.amount()", true},
        {"$B > 1", false},
        {"g.f($B)", false},
        {"1 2", false},
    };
    for (const Case& c : cases) {
        // A new decision for each text, so no variable or error carries over from the case before.
        C_Decision d = tOneCondition();
        EXPECT_EQ(d.bSetConditionText(0, c.pszText), c.bAccepted) << c.pszText << " " << d.sLastError();
    }
}

TEST_F(C_DecisionTest, ErrorMessagesNameTheFault) {
    struct Case {
        const char* pszText;
        const char* pszMessage;
    } cases[] = {
        {"g.f(g.h(1)) > 0", "[g.h]錯誤的定義!!"},
        {"g.f(h(1))", "[h]錯誤的定義!!"},
        {"g.f(h)", "[h]錯誤的定義!!"},
        {"$X > 1", "此變數名稱未定義[$X]!!"},
        {"g.f($X)", "此變數名稱未定義[$X]!!"},
        {"f(1) > 0", "[f]不屬於任何FMA!!"},
        {"f > 0", "[f]不屬於任何FMA!!"},
        {"dec.other", "公用群組[dec] 沒有[other]函式!!"},
        {"$X > 1; $Y > 1", "此變數名稱未定義[$Y]!!"},  // the last of several errors stays
        {"g.f()-2", "語法錯誤 : 第'1'行語法有誤 導致'-2'無法處理 ... "},
    };
    for (const Case& c : cases) {
        C_Decision d = tOneCondition();
        EXPECT_FALSE(d.bSetConditionText(0, c.pszText));
        // Looks for the message as a part of the error, so other text may stand around it.
        EXPECT_NE(d.sLastError().find(c.pszMessage), std::string::npos) << c.pszText << ": " << d.sLastError();
    }
}

TEST_F(C_DecisionTest, CallWithNumbersMakesAnonymousVariables) {
    C_Decision d;
    d.iAddCondition();
    ASSERT_TRUE(d.bSetConditionText(0, "g.f(1, 2)"));
    const T_DecisionCondition& c = d.vConditions[0];
    ASSERT_EQ(c.vFunctions.size(), 1u);
    EXPECT_EQ(c.vFunctions[0].GroupName, "g");
    EXPECT_EQ(c.vFunctions[0].Function, "f");
    // A number used as an argument is stored as a variable and referred to by index, with a
    // separator between arguments. The call itself is tFn(0), the index into the condition's
    // vFunctions.
    EXPECT_EQ(c.vFunctions[0].vParamCode, (std::vector<T_DecisionCode>{tVar(0), tSep(), tVar(1)}));
    EXPECT_EQ(c.vLogical, (std::vector<T_DecisionCode>{tFn(0)}));
    ASSERT_EQ(d.vVariables.size(), 2u);
    EXPECT_EQ(d.vVariables[0].sName, "$V_0000");
    EXPECT_EQ(d.vVariables[0].dValue, 1);
    EXPECT_EQ(d.vVariables[1].sName, "$V_0001");
    EXPECT_EQ(d.vVariables[1].dValue, 2);

    ASSERT_TRUE(d.bSetConditionText(0, "g.f(7)"));
    ASSERT_EQ(d.vVariables.size(), 2u);  // the name is kept, the value updated; the unused one stays
    EXPECT_EQ(d.vVariables[0].dValue, 7);
    EXPECT_EQ(d.vVariables[1].dValue, 2);
}

// The code is postfix: operands first, then their operator. A unary minus becomes a multiplication
// by -1, and a unary plus leaves no code. Comparison binds tighter than equality, && tighter than
// ||, and equal ranks group from the left, so "1 - 2 - 3" is 1 2 - 3 -. Outside arguments numbers
// stay literals. A repeated call gets a second function entry.
TEST_F(C_DecisionTest, CompiledCodeOfExpressions) {
    struct Case {
        const char* pszText;
        std::vector<T_DecisionCode> vLogical;
    } cases[] = {
        {"-g.f() > 0", {tFn(0), tNum(-1), tOp('*'), tNum(0), tOp('>')}},
        {"- - $A", {tVar(0), tNum(-1), tOp('*'), tNum(-1), tOp('*')}},
        {"+$A", {tVar(0)}},
        {"g.f() - 2", {tFn(0), tNum(2), tOp('-')}},
        {"1 - 2 - 3", {tNum(1), tNum(2), tOp('-'), tNum(3), tOp('-')}},
        {"1 + 2 * 3", {tNum(1), tNum(2), tNum(3), tOp('*'), tOp('+')}},
        {"1 < 2 == 3 > 4", {tNum(1), tNum(2), tOp('<'), tNum(3), tNum(4), tOp('>'), tOp(kDecOpEq)}},
        {"1 || 2 && 3", {tNum(1), tNum(2), tNum(3), tOp(kDecOpAnd), tOp(kDecOpOr)}},
        {"(1 || 2) && 3 != 4", {tNum(1), tNum(2), tOp(kDecOpOr), tNum(3), tNum(4), tOp(kDecOpNe), tOp(kDecOpAnd)}},
        {"1 <= 2 >= 3", {tNum(1), tNum(2), tOp(kDecOpLe), tNum(3), tOp(kDecOpGe)}},
        {"dec.amount + DEC.FUND", {T_DecisionCode::tBuiltin(0), T_DecisionCode::tBuiltin(1), tOp('+')}},
        {"g.f() + g.f()", {tFn(0), tFn(1), tOp('+')}},
    };
    for (const Case& c : cases) {
        C_Decision d = tOneCondition();
        ASSERT_TRUE(d.bSetConditionText(0, c.pszText)) << c.pszText << d.sLastError();
        EXPECT_EQ(d.vConditions[0].vLogical, c.vLogical) << c.pszText;
    }
}

TEST_F(C_DecisionTest, ArgumentCodeAndNames) {
    C_Decision d = tOneCondition();
    // The quotes stay in the stored names. With $A at index 0, the numbers 1, 2, 3, 4 and 5 take
    // the variables 1 to 5 as they are read, and the parentheses around 3 leave no code.
    ASSERT_TRUE(d.bSetConditionText(0, "\"群組\".\"公式\"(1 + $A * 2, (3), 4 - 5)"));
    const T_DecisionFunction& f = d.vConditions[0].vFunctions[0];
    EXPECT_EQ(f.GroupName, "\"群組\"");
    EXPECT_EQ(f.Function, "\"公式\"");
    EXPECT_EQ(f.vParamCode, (std::vector<T_DecisionCode>{tVar(1), tVar(0), tVar(2), tOp('*'), tOp('+'), tSep(), tVar(3),
                                                         tSep(), tVar(4), tVar(5), tOp('-')}));
    EXPECT_EQ(d.vVariables[2].dValue, 2);

    C_Decision e = tOneCondition();
    // With parentheses the name is compiled as an ordinary call with a function entry, unlike
    // plain "dec.amount", which becomes a built-in code.
    ASSERT_TRUE(e.bSetConditionText(0, "dec.amount() > 1"));
    ASSERT_EQ(e.vConditions[0].vFunctions.size(), 1u);
    EXPECT_EQ(e.vConditions[0].vFunctions[0].GroupName, "dec");
    EXPECT_EQ(e.vConditions[0].vFunctions[0].Function, "amount");
}

TEST_F(C_DecisionTest, CompilingOneConditionRecompilesAllAndStampsIt) {
    C_Decision d;
    d.iAddCondition();
    d.iAddCondition();
    // Set directly, so nothing is compiled yet; the code checked below exists only because setting
    // condition 1 compiles condition 0 as well. Its 5 takes the first variable, which moves 9 and
    // 3 to indexes 1 and 2.
    d.vConditions[0].Text = "g.f(5) > 1";
    ASSERT_TRUE(d.bSetConditionText(1, "g.h(9, 3)"));
    EXPECT_EQ(d.vConditions[0].vLogical, (std::vector<T_DecisionCode>{tFn(0), tNum(1), tOp('>')}));
    EXPECT_EQ(d.vConditions[1].vFunctions[0].vParamCode, (std::vector<T_DecisionCode>{tVar(1), tSep(), tVar(2)}));
    ASSERT_EQ(d.vVariables.size(), 3u);  // anonymous names count through the whole decision
    EXPECT_EQ(d.vVariables[2].sName, "$V_0002");
    EXPECT_EQ(d.vConditions[1].Function_ID, "C0103723");
    EXPECT_EQ(d.vConditions[1].Name, "條件2");
    EXPECT_EQ(d.vConditions[1].Modify_Time, 3723);
    EXPECT_EQ(d.vConditions[0].Function_ID, "");  // only the condition set is stamped

    // An error in condition 0 fails the call for condition 1, whose own text is correct and is
    // stored all the same.
    d.vConditions[0].Text = "g.f(";
    EXPECT_FALSE(d.bSetConditionText(1, "g.h(1)"));
    EXPECT_EQ(d.vConditions[1].Text, "g.h(1)");
    EXPECT_FALSE(d.bSetConditionText(2, "g.h()"));
    EXPECT_FALSE(d.bSetConditionText(-1, "g.h()"));
}

// Nesting of 20000 levels has to come back as a refused text, for parentheses, unary minuses and
// parentheses inside an argument; running out of stack would end the whole test process. A depth
// of 100 still compiles. The last case is refused for its name of 200 letters, beyond the 123-byte
// token limit.
TEST_F(C_DecisionTest, DeepNestingFailsTheCompileNotTheProcess) {
    C_Decision d = tOneCondition();
    const int n = 20000;
    EXPECT_FALSE(d.bSetConditionText(0, std::string(n, '(') + "1" + std::string(n, ')')));
    // The blank keeps the last minus apart from the digit, so each of them is an operator of its
    // own.
    EXPECT_FALSE(d.bSetConditionText(0, std::string(n, '-') + " 1"));
    EXPECT_FALSE(d.bSetConditionText(0, "g.f(" + std::string(n, '(') + "1" + std::string(n, ')') + ")"));
    EXPECT_TRUE(d.bSetConditionText(0, std::string(100, '(') + "1" + std::string(100, ')')));
    EXPECT_FALSE(d.bSetConditionText(0, "g." + std::string(200, 'f') + "()"));
}

// Each thread compiles its own decision; nothing is shared between parsers.
TEST_F(C_DecisionTest, TwoThreadsCompileAtOnce) {
    bool abOk[2] = {false, false};
    std::vector<T_DecisionCode> av[2];
    // Each thread writes only its own elements of abOk and av, and they are read after both joins,
    // so no lock is needed. The two texts differ in shape, so state shared between parsers would
    // show up as wrong code or a refused text.
    auto work = [&](int i) {
        bool bAll = true;
        for (int k = 0; k < 200; ++k) {
            C_Decision d = tOneCondition();
            bAll = bAll && d.bSetConditionText(0, i ? "g.f(1, 2) > $A" : "a.b() - 2 < 3");
            av[i] = d.vConditions[0].vLogical;
        }
        abOk[i] = bAll;
    };
    std::thread t0(work, 0), t1(work, 1);
    t0.join();
    t1.join();
    EXPECT_TRUE(abOk[0] && abOk[1]);
    EXPECT_EQ(av[0], (std::vector<T_DecisionCode>{tFn(0), tNum(2), tOp('-'), tNum(3), tOp('<')}));
    // Index 0 is $A; the arguments 1 and 2 became variables 1 and 2 and appear only in the
    // function's own code.
    EXPECT_EQ(av[1], (std::vector<T_DecisionCode>{tFn(0), tVar(0), tOp('>')}));
}
