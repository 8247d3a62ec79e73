/*
 * Drives CFmaBuilder by hand with the actions a parser would send and compares the code stored in
 * its group. Operands come before their operator, and the comma between arguments is handled as
 * such an operator, while a unary minus comes before its operand. A definition opens with its name
 * and is stored at its end, after which tCode can fetch it by name. Call nodes and argument slots
 * carry an index into the formula's reference list, so the tests check nodes and references
 * together.
 */
#include "formula/FmaBuilder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {

using B = CFmaBuilder;
using Script = std::vector<std::pair<int, std::string>>;

// Runs a script of parser actions; every action must succeed.
void vRun(CFmaBuilder& b, const Script& s) {
    // A failed ASSERT leaves this helper but not the calling test, which goes on with a half-built
    // formula; later failures in the same test may just follow from the first one.
    for (const auto& [k, t] : s) ASSERT_TRUE(b.bAction(k, t)) << k << " " << t << ": " << b.sError();
}

// The actions for "name = <body>" ending the definition.
Script tDef(const char* pszName, Script body) {
    // The formula can be looked up in the group once kDefEnd has run, so scripts that test a
    // failure inside a definition are written out without this helper.
    Script s = {{B::kDefName, pszName}};
    s.insert(s.end(), body.begin(), body.end());
    s.push_back({B::kDefEnd, ""});
    return s;
}
// A call without arguments is closed by kCallEnd; calls with arguments use kCallArgsEnd instead.
Script tCall0(const char* ns, const char* name) { return {{B::kCallNamespace, ns}, {B::kCallName, name}, {B::kCallEnd, ""}}; }

struct Compiled {
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    TFmaHeader h;
};
Compiled tCode(CFmaBuilder& b, const char* pszName) {
    Compiled c;
    // EXPECT is used because ASSERT works only in functions that return void. If the name is
    // missing the vectors can be empty, so tests check their size before indexing.
    EXPECT_TRUE(b.rGroup().bGetFormulaCode(pszName, c.nodes, c.refs)) << pszName;
    EXPECT_TRUE(b.rGroup().bGetFormulaHeader(pszName, c.h));
    return c;
}

}  // namespace

TEST(FmaBuilder, UnaryMinus) {
    // A sign in front of a number is folded into it, so two signs cancel out. Other operands keep
    // their nodes and get -1 and '*' appended, which negates the value whatever it turns out to be
    // when evaluated.
    struct Case { Script body; std::vector<TNode> want; } cases[] = {
        {{{B::kUnaryMinus, "-"}, {B::kNumber, "5"}}, {TNode::tNumber(-5)}},
        {{{B::kUnaryMinus, "-"}, {B::kUnaryMinus, "-"}, {B::kNumber, "5"}}, {TNode::tNumber(5)}},
        // In front of a parameter or a call the operand is negated as a whole.
        {{{B::kUnaryMinus, "-"}, {B::kParam, "%1"}}, {TNode::tParam(0), TNode::tNumber(-1), TNode::tOperator('*')}},
        {{{B::kUnaryMinus, "-"}, {B::kCallNamespace, ""}, {B::kCallName, "g"}, {B::kCallEnd, ""}},
         {TNode::tCall(kNodeCall, 0, 0), TNode::tNumber(-1), TNode::tOperator('*')}},
        // -(2 + 3) is -5, not 1.
        {{{B::kUnaryMinus, "-"}, {B::kGroupOpen, "("}, {B::kNumber, "2"}, {B::kNumber, "3"}, {B::kOperator, "+"},
          {B::kGroupClose, ")"}},
         {TNode::tNumber(2), TNode::tNumber(3), TNode::tOperator('+'), TNode::tNumber(-1), TNode::tOperator('*')}},
        // (-2) + 3: the sign stays inside.
        {{{B::kGroupOpen, "("}, {B::kUnaryMinus, "-"}, {B::kNumber, "2"}, {B::kGroupClose, ")"}, {B::kNumber, "3"},
          {B::kOperator, "+"}},
         {TNode::tNumber(-2), TNode::tNumber(3), TNode::tOperator('+')}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new builder for each case keeps names, reference indexes and the helper counter from
        // depending on the cases before it.
        CFmaBuilder b;
        const std::string name = "f" + std::to_string(n++);
        vRun(b, tDef(name.c_str(), c.body));
        const Compiled got = tCode(b, name.c_str());
        ASSERT_EQ(got.nodes.size(), c.want.size()) << name;
        for (size_t k = 0; k < c.want.size(); ++k) EXPECT_TRUE(got.nodes[k] == c.want[k]) << name << " " << k;
    }
    // -f(-1): the inner sign belongs to the argument, the outer one to the call.
    CFmaBuilder b;
    vRun(b, tDef("h", {{B::kUnaryMinus, "-"}, {B::kCallNamespace, ""}, {B::kCallName, "f"},
                       {B::kUnaryMinus, "-"}, {B::kNumber, "1"}, {B::kCallArgsEnd, ")"}}));
    const Compiled h = tCode(b, "h");
    // Three nodes: the call, -1 and '*'. The argument's own sign went into the slot as the number
    // -1, so it adds no node to the formula.
    ASSERT_EQ(h.nodes.size(), 3u);
    EXPECT_EQ(h.refs[0].atArgs[0].dNumber(), -1);
    EXPECT_EQ(h.nodes[1].dNumber(), -1);
}

TEST(FmaBuilder, NumberArgumentsFillTheSlots) {
    CFmaBuilder b;
    Script body = {{B::kCallNamespace, ""}, {B::kCallName, "f"}};
    // Arguments reach the builder in postfix order: 1 2 , 3 , ...
    for (int k = 1; k <= 9; ++k) {
        // From the second argument on, a comma follows the number, so nine numbers come with eight
        // commas.
        body.push_back({B::kNumber, std::to_string(k)});
        if (k > 1) body.push_back({B::kOperator, ","});
    }
    body.push_back({B::kCallArgsEnd, ")"});
    vRun(b, tDef("nine", body));
    vRun(b, tDef("three", {{B::kCallNamespace, ""}, {B::kCallName, "f"}, {B::kNumber, "1"}, {B::kNumber, "2"},
                           {B::kOperator, ","}, {B::kNumber, "3"}, {B::kOperator, ","}, {B::kCallArgsEnd, ")"}}));
    const Compiled three = tCode(b, "three");
    ASSERT_EQ(three.nodes.size(), 1u);
    EXPECT_EQ(three.nodes[0].cKind, kNodeCallArgs);
    for (int k = 0; k < 8; ++k) {
        // Unused slots carry an explicit empty mark, so a missing argument can be told apart from
        // an argument of 0.
        if (k < 3) EXPECT_EQ(three.refs[0].atArgs[k].dNumber(), k + 1);
        else EXPECT_TRUE(three.refs[0].atArgs[k].bIsEmptySlot());
    }
    const Compiled nine = tCode(b, "nine");
    // The reference has eight slots. Nine plain numbers are still accepted, and the last slot
    // keeps the eighth value rather than the ninth.
    EXPECT_EQ(nine.refs[0].atArgs[7].dNumber(), 8);
}

TEST(FmaBuilder, ExpressionArgumentsBecomeHelpers) {
    CFmaBuilder b;
    // f(%1 * 2)
    vRun(b, tDef("a", {{B::kCallNamespace, ""}, {B::kCallName, "f"}, {B::kParam, "%1"}, {B::kNumber, "2"},
                       {B::kOperator, "*"}, {B::kCallArgsEnd, ")"}}));
    // f(%2 + %1), in another formula: the helper counter goes on.
    vRun(b, tDef("b", {{B::kCallNamespace, ""}, {B::kCallName, "f"}, {B::kParam, "%2"}, {B::kParam, "%1"},
                       {B::kOperator, "+"}, {B::kCallArgsEnd, ")"}}));
    // A slot holds a single node, so an argument such as %1 * 2 is moved into a formula of its
    // own, named ___ plus a counter. It is marked private to keep it out of the public list.
    const Compiled h0 = tCode(b, "___0");
    EXPECT_EQ(h0.h.cPrivate, 1);
    ASSERT_EQ(h0.nodes.size(), 3u);
    EXPECT_TRUE(h0.nodes[0] == TNode::tParam(0));
    EXPECT_EQ(h0.nodes[1].dNumber(), 2);
    EXPECT_TRUE(h0.nodes[2] == TNode::tOperator('*'));
    const Compiled a = tCode(b, "a");
    ASSERT_EQ(a.refs.size(), 2u);  // f, then the helper it calls
    EXPECT_STREQ(a.refs[0].szName, "f");
    // The slot of f holds a call whose last number, 1, is the index of the helper in refs. The
    // helper's own slot then passes the caller's %1 on.
    EXPECT_TRUE(a.refs[0].atArgs[0] == TNode::tCall(kNodeCall, 0, 1));
    EXPECT_STREQ(a.refs[1].szName, "___0");
    EXPECT_TRUE(a.refs[1].atArgs[0] == TNode::tParam(0));
    EXPECT_EQ(a.h.cMaxParam, 1);
    const Compiled h1 = tCode(b, "___1");
    // The helper keeps the parameter numbers of the caller. %2 comes first in the expression but
    // stays parameter 2, so the call has to fill the slots by number and not by order of
    // appearance.
    EXPECT_TRUE(h1.nodes[0] == TNode::tParam(1));
    EXPECT_TRUE(h1.nodes[1] == TNode::tParam(0));
    const Compiled bb = tCode(b, "b");
    EXPECT_TRUE(bb.refs[1].atArgs[0] == TNode::tParam(0));  // the caller's %1
    EXPECT_TRUE(bb.refs[1].atArgs[1] == TNode::tParam(1));
}

TEST(FmaBuilder, RepeatsAndParametersOfHelpers) {
    CFmaBuilder b;
    // f(%1 + %1 + ... ) with nine occurrences of one parameter: one helper slot.
    Script body = {{B::kCallNamespace, ""}, {B::kCallName, "f"}, {B::kParam, "%1"}};
    // Eight more occurrences with a plus after each, nine in total. Slots are counted by distinct
    // parameter, so this passes where nine different ones fail.
    for (int k = 0; k < 8; ++k) body.push_back({B::kParam, "%1"}), body.push_back({B::kOperator, "+"});
    body.push_back({B::kCallArgsEnd, ")"});
    vRun(b, tDef("many", body));
    const Compiled many = tCode(b, "many");
    EXPECT_TRUE(many.refs[1].atArgs[0] == TNode::tParam(0));
    EXPECT_TRUE(many.refs[1].atArgs[1].bIsEmptySlot());
    // Nine distinct parameters do not fit the helper's eight slots.
    Script over = {{B::kDefName, "over"}, {B::kCallNamespace, ""}, {B::kCallName, "f"}, {B::kParam, "%1"}};
    for (int k = 2; k <= 9; ++k) over.push_back({B::kParam, "%" + std::to_string(k)}), over.push_back({B::kOperator, "+"});
    CFmaBuilder c;
    // The nine parameters themselves are accepted. The limit shows at the end of the call, when
    // the argument has to become a helper.
    for (const auto& [k, t] : over) ASSERT_TRUE(c.bAction(k, t));
    EXPECT_FALSE(c.bAction(B::kCallArgsEnd, ")"));
    // g + g: one reference.
    CFmaBuilder d;
    Script twice = tCall0("", "g");
    Script g2 = tCall0("", "g");
    twice.insert(twice.end(), g2.begin(), g2.end());
    twice.push_back({B::kOperator, "+"});
    vRun(d, tDef("twice", twice));
    EXPECT_EQ(tCode(d, "twice").refs.size(), 1u);
}

TEST(FmaBuilder, BracketsInFrontOfCallsAndParameters) {
    // The bracketed call is tried in both places, because the end of an argument has to be found
    // by walking back over the nodes, and the brackets must not be taken for a separate argument.
    for (bool bFirst : {false, true}) {
        CFmaBuilder b;
        // f(1, [2330] g(2)) or f([2330] g(2), 1)
        Script g = {{B::kBracketStock, "2330"}, {B::kBracketClose, "]"}, {B::kCallNamespace, ""},
                    {B::kCallName, "g"}, {B::kNumber, "2"}, {B::kCallArgsEndAfterBrackets, ")"}};
        Script body = {{B::kCallNamespace, ""}, {B::kCallName, "f"}};
        if (bFirst) body.insert(body.end(), g.begin(), g.end()), body.push_back({B::kNumber, "1"});
        else body.push_back({B::kNumber, "1"}), body.insert(body.end(), g.begin(), g.end());
        body.push_back({B::kOperator, ","});
        body.push_back({B::kCallArgsEnd, ")"});
        vRun(b, tDef("f2", body));
        const Compiled c = tCode(b, "f2");
        // The bracket nodes are gone from the code: the stock went to the reference of g, and g
        // itself sits in a slot of f. One node, the call to f, remains.
        ASSERT_EQ(c.nodes.size(), 1u) << bFirst;
        ASSERT_EQ(c.refs.size(), 2u);
        const TFunctionRef& gr = c.refs[1];
        EXPECT_STREQ(gr.szName, "g");
        EXPECT_STREQ(gr.szStock, "2330");
        EXPECT_TRUE(c.refs[0].atArgs[bFirst ? 0 : 1] == TNode::tCall(kNodeCallArgs, 0, 1));
    }
    // [2330][5] %1: the stock code does nothing, the bar offset stays.
    CFmaBuilder p;
    vRun(p, tDef("p", {{B::kBarCount, "5"}, {B::kBracketStock, "2330"}, {B::kBracketClose, "]"},
                       {B::kParamAfterBrackets, "%1"}}));
    const Compiled pc = tCode(p, "p");
    // A parameter has no reference that could carry the offset, so the 5 remains as a node in
    // front of %1.
    ASSERT_EQ(pc.nodes.size(), 2u);
    EXPECT_EQ(pc.nodes[0].sBars(), 5);
    EXPECT_TRUE(pc.nodes[1] == TNode::tParam(0));
    // [day][95/7/1] c: period and date on the reference.
    CFmaBuilder q;
    vRun(q, tDef("q", {{B::kBracketPeriod, "week2"}, {B::kBracketDate, "95/7/1"}, {B::kBracketTime, "9:30"},
                       {B::kBracketClose, "]"}, {B::kCallNamespace, "stk"}, {B::kCallName, "c"},
                       {B::kCallEndAfterBrackets, ""}}));
    const Compiled qc = tCode(q, "q");
    ASSERT_EQ(qc.refs.size(), 1u);
    EXPECT_EQ(qc.refs[0].cPeriodKind, 4);
    // The year 95 is counted in the Republic of China calendar: 95 + 1911 = 2006.
    EXPECT_EQ(qc.refs[0].iYear(), 2006);
    EXPECT_EQ(qc.refs[0].cHour, 9);
    EXPECT_EQ(qc.nodes.size(), 1u);
}

TEST(FmaBuilder, DefinitionsHeadersAndFailures) {
    CFmaBuilder b;
    // These directives come before the definition and are applied to it. The quotes are removed,
    // and the default list is split at commas, blanks and tabs, so "5, 10\t20" gives 5, 10 and 20
    // and leaves the next slot at 0.
    vRun(b, {{B::kDirectiveName, "GroupName"}, {B::kDirectiveValue, "\"MINE\""},
             {B::kDirectiveName, "comment"}, {B::kDirectiveValue, "\"a note\""},
             {B::kDirectiveName, "DefaultArgument"}, {B::kDirectiveValue, "\"5, 10\t20\""},
             {B::kDefPeriod, "min15"}, {B::kDefPetName, "\"Cross\""}});
    vRun(b, tDef("cond", {{B::kParam, "%1"}, {B::kNumber, "3"}, {B::kOperator, ">="}}));
    vRun(b, {{B::kVisibility, "private"}});
    vRun(b, tDef("hidden", {{B::kNumber, "1"}, {B::kNumber, "2"}, {B::kOperator, "<"}}));
    vRun(b, {{B::kPeriodBound, ""}});
    vRun(b, tDef("bound", {{B::kNumber, "1"}, {B::kNumber, "2"}, {B::kOperator, "+"}}));
    const Compiled c = tCode(b, "cond");
    // Whether a formula is a condition follows from its last operator: >= and < make one, the + in
    // "bound" does not.
    EXPECT_EQ(c.h.cCondition, 1);
    EXPECT_EQ(c.h.cPeriodKind, 2);
    EXPECT_EQ(c.h.cPeriodCount, 3);
    EXPECT_STREQ(c.h.szPetName, "Cross");
    EXPECT_EQ(c.h.adDefaults[2], 20);
    EXPECT_EQ(c.h.adDefaults[3], 0);
    EXPECT_EQ(b.rGroup().sGetFormulaComment(0), "a note");
    const Compiled h = tCode(b, "hidden");
    EXPECT_EQ(h.h.cPrivate, 1);
    EXPECT_EQ(h.h.cCondition, 1);
    EXPECT_EQ(h.h.cPeriodKind, 3);  // reset after each definition
    const Compiled bo = tCode(b, "bound");
    EXPECT_EQ(bo.h.cBinding, 1);
    // Private was set for "hidden" alone. Visibility, comment and period are used up by one
    // definition and do not carry over to the next.
    EXPECT_EQ(bo.h.cPrivate, 0);
    EXPECT_EQ(bo.h.cCondition, 0);
    EXPECT_EQ(b.rGroup().sGetFormulaComment(1), "");
    // Names are compared without regard to case, so COND clashes with cond. The name itself is
    // accepted, and the clash is reported when the definition ends.
    vRun(b, {{B::kDefName, "COND"}, {B::kNumber, "1"}});
    EXPECT_FALSE(b.bAction(B::kDefEnd, ""));
    EXPECT_EQ(b.sError(), "[ COND ]這個函式名稱重複出現");
    EXPECT_FALSE(b.bAction(B::kDefPeriod, "hour"));
    EXPECT_EQ(b.sError(), "[ hour ]這個時間區間不合法");
    // Month 13 and hour 24 are just past the valid ranges, which end at 12 and 23.
    EXPECT_FALSE(b.bAction(B::kBracketDate, "2006/13/1"));
    EXPECT_FALSE(b.bAction(B::kBracketTime, "24:00"));
    EXPECT_FALSE(b.bAction(B::kVisibility, "protected"));
    // An argument walk that meets what cannot stand there fails the action.
    CFmaBuilder w;
    vRun(w, {{B::kDefName, "w"}, {B::kCallNamespace, ""}, {B::kCallName, "f"}, {B::kBracketClose, "]"}});
    EXPECT_FALSE(w.bAction(B::kCallArgsEnd, ")"));
    EXPECT_EQ(w.sError(), "(1) vParseFunctionArg() 中 無法解釋的 TNode ");
}

TEST(FmaBuilder, UnreachableReferencesAreDropped) {
    CFmaBuilder b;
    // f(g + 1): g is registered for the formula, then moves into the helper.
    vRun(b, tDef("r", {{B::kCallNamespace, ""}, {B::kCallName, "f"}, {B::kCallNamespace, ""}, {B::kCallName, "g"},
                       {B::kCallEnd, ""}, {B::kNumber, "1"}, {B::kOperator, "+"}, {B::kCallArgsEnd, ")"}}));
    const Compiled r = tCode(b, "r");
    // The list is cut down to what the formula still reaches: g is called from the helper now, so
    // it is listed there and no longer here.
    ASSERT_EQ(r.refs.size(), 2u);
    EXPECT_STREQ(r.refs[0].szName, "f");
    EXPECT_STREQ(r.refs[1].szName, "___0");
    const Compiled h = tCode(b, "___0");
    ASSERT_EQ(h.refs.size(), 1u);
    EXPECT_STREQ(h.refs[0].szName, "g");
    // The whole group survives its file.
    std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(b.rGroup().bWrite(ss));
    CFmaGroup g;
    ASSERT_TRUE(g.bLoadMemory(ss.str()));
    std::vector<CFmaGroup::TListed> list;
    ASSERT_TRUE(g.bListPublicFormulas(list));
    // Two formulas were written, r and its helper. The helper's private mark has to survive the
    // file as well, otherwise the list would show ___0.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].tHeader.szName, "r");
}
