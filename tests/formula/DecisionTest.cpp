/*
 * Tests a decision at three levels: its nine-byte code items and their conversion to formula
 * nodes, the saved file, and the handles that edit it in memory. The file tests save one object
 * and load it into another, unpack the file to inspect its tables, or write raw XML and cells to
 * see what the reader keeps. Code items refer to functions and variables by index, so the lists
 * they point into must travel with them. A refused load has to leave the object untouched, while a
 * readable file with odd content still loads and falls back to defaults or empty lists.
 */
#include "formula/Decision.h"
#include "formula/FmaGroup.h"

#include "DecisionFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using decision_test::C_DecisionTest;

namespace {

// Wraps the body in a single Decision root. The "second root" case appends another root after this
// text, so the closing tag has to stay at the end here.
std::string sDecisionXml(const std::string& sBody) { return "<?xml version=\"1.0\" ?>\r\n<Decision>" + sBody + "</Decision>\r\n"; }

}  // namespace

TEST(DecisionModel, NewDecisionHasTheDocumentedDefaults) {
    C_Decision d;
    EXPECT_EQ(d.tSetting.Version, "1.0a");
    EXPECT_FLOAT_EQ(d.tSetting.Broker_Fee, 0.1425f);
    EXPECT_FLOAT_EQ(d.tSetting.Exchange_Tax, 0.3f);
    EXPECT_EQ(d.tSetting.Broker_Fee_Type, 0);
    EXPECT_FALSE(d.tSetting.Used_Margin);
    EXPECT_FLOAT_EQ(d.tSetting.Margin_Deposit, 9.0f);
    EXPECT_FLOAT_EQ(d.tSetting.Margin_Fee, 0.065f);
    EXPECT_FLOAT_EQ(d.tSetting.Margin_Rate, 0.5f);
    EXPECT_FLOAT_EQ(d.tSetting.Finance_Deposit, 6.0f);
    EXPECT_FLOAT_EQ(d.tSetting.Finance_Rate, 4.0f);
    EXPECT_EQ(d.tSetting.Future_Deposit, 14);
    EXPECT_EQ(d.tSetting.Future_Cost, 200);
    // The five display flags are joined into one check, so a failure here says that some flag is
    // off but not which one.
    EXPECT_TRUE(d.tIndex.OverlapKChart && d.tIndex.ShowValue && d.tIndex.ShowText && d.tIndex.UserPreference &&
                d.tIndex.ShowParameter);
    // 255 is also what the "not xml" case expects after loading and what the file test looks for
    // as the saved option, so a new default has to be changed in those places too.
    EXPECT_EQ(d.tIndex.BarChartFormulaNo, 255);
}

TEST(DecisionModel, CodeItemsAreNineBytesWithTheirOwnOperatorCodes) {
    // One kind byte plus eight payload bytes. The size is part of the file format: the file test
    // expects a stored cell of 9 bytes, so padding, for instance from a double member aligned to
    // 8, would change what is written.
    EXPECT_EQ(sizeof(T_DecisionCode), 9u);
    // The index is stored low byte first: 0x1234 gives 0x34 in ab[0] and 0x12 in ab[1], with ab[2]
    // zero.
    const T_DecisionCode v = T_DecisionCode::tVariable(0x1234);
    EXPECT_EQ(v.cKind, 2);
    EXPECT_EQ(v.ab[0], 0x34);
    EXPECT_EQ(v.ab[1], 0x12);
    EXPECT_EQ(v.ab[2], 0);
    const T_DecisionCode n = T_DecisionCode::tNumber(2.5);
    double d;
    // The payload is a plain byte array, so the double is copied out rather than read through a
    // cast pointer, which would break the alignment and aliasing rules.
    std::memcpy(&d, n.ab, 8);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(T_DecisionCode::tSeparator().ab[0], ',');
    EXPECT_EQ(T_DecisionCode::tSeparator().cKind, 5);
}

// Decision operator codes 7-12 against the node codes 13-18; the kinds
// without a counterpart refuse.
TEST(DecisionModel, CodeConvertersRoundTripAndNeverMixTheEncodings) {
    struct Case {
        uint8_t cDec;
        uint8_t cNode;
    } cases[] = {{'+', '+'}, {'-', '-'}, {'*', '*'}, {'/', '/'}, {'%', '%'}, {'<', '<'}, {'>', '>'},
                 {kDecOpEq, kOpEq}, {kDecOpLe, kOpLe}, {kDecOpGe, kOpGe}, {kDecOpNe, kOpNe},
                 {kDecOpAnd, kOpAnd}, {kDecOpOr, kOpOr}};
    // Goes there and back for each pair: the node must carry the node code, and converting it
    // again must give the item it came from. For equality that is kDecOpEq to kOpEq to kDecOpEq.
    for (const Case& c : cases) {
        TNode n;
        ASSERT_TRUE(bDecisionCodeToNode(T_DecisionCode::tOperator(c.cDec), n)) << int(c.cDec);
        EXPECT_EQ(n.cKind, kNodeOperator);
        EXPECT_EQ(n.cCode(), c.cNode);
        T_DecisionCode back;
        ASSERT_TRUE(bNodeToDecisionCode(n, back));
        EXPECT_TRUE(back == T_DecisionCode::tOperator(c.cDec));
    }
    TNode n;
    ASSERT_TRUE(bDecisionCodeToNode(T_DecisionCode::tNumber(-1.5), n));
    EXPECT_EQ(n.dNumber(), -1.5);
    // The two ranges, 7-12 and 13-18, do not overlap, so a code from the wrong side can be
    // recognised and refused instead of being taken for another operator.
    EXPECT_FALSE(bDecisionCodeToNode(T_DecisionCode::tOperator(kOpEq), n));  // a node code in a decision item
    EXPECT_FALSE(bDecisionCodeToNode(T_DecisionCode::tVariable(1), n));
    EXPECT_FALSE(bDecisionCodeToNode(T_DecisionCode::tSeparator(), n));
    T_DecisionCode c;
    // The same refusal in the other direction: a decision code inside a node is no valid operator,
    // and a formula parameter has no decision item to become.
    EXPECT_FALSE(bNodeToDecisionCode(TNode::tOperator(kDecOpEq), c));
    EXPECT_FALSE(bNodeToDecisionCode(TNode::tParam(0), c));
}

TEST_F(C_DecisionTest, SaveAndLoadReturnTheSameDecision) {
    C_Decision d;
    d.sName = "均線策略";
    // Angle brackets, the ampersand and quotes have a meaning of their own in XML, so this text
    // comes back unchanged only if it is escaped on writing and unescaped on reading.
    d.sExplain = "a <b> & \"c\"";
    d.tSetting.Used_Margin = true;
    d.tSetting.Broker_Fee = 0.2f;
    d.tSetting.Future_Cost = -7;
    d.tIndex.BarChartFormulaNo = 3;
    d.tIndex.ShowText = false;
    d.tIndex.UserSign = "sign";
    d.vVariables = {{"$A", 1.5}, {"$V_0000", 9}};
    // Two conditions with two functions each, because the code lists go into separately named
    // tables. The number i in the text, the name and vLogical makes a mix-up between the two
    // conditions show.
    for (int i = 0; i < 2; ++i) {
        T_DecisionCondition& c = d.vConditions.emplace_back();
        c.Function_ID = "C0" + std::to_string(i) + "00001";
        c.Text = "g.f(9) > " + std::to_string(i);
        c.Name = "條件" + std::to_string(i + 1);
        c.Modify_Time = 4000 + i;
        c.vLogical = {T_DecisionCode::tFunction(0), T_DecisionCode::tNumber(i), T_DecisionCode::tOperator('>')};
        T_DecisionFunction f;
        f.GroupName = "\"群組\"";
        f.Function = "f";
        // The indexes point into vVariables: 1 is $V_0000 and 0 is $A. The reversed order makes
        // sure the list is kept as written and not sorted.
        f.vParamCode = {T_DecisionCode::tVariable(1), T_DecisionCode::tSeparator(), T_DecisionCode::tVariable(0)};
        c.vFunctions = {f, f};
        T_DecisionAction a;
        a.Alarm_Message = "成立";
        a.Alarm_Sound = ".\\AlarmWav.wav";
        a.Position = 2;
        a.Action_Type = 1;
        a.Amount = 300;
        a.tSign.Trace = true;
        a.tSign.TraceParameter = {1.0, 2.5};
        c.vActions = {a};
    }
    // This reference is used again at the end of the test, so no further formula may be added to
    // d: growing the vector could move the element and leave f dangling.
    T_DecisionFormula& f = d.vFormulas.emplace_back();
    f.Text = "g.h()";
    f.Invert_Value = 1.5f;
    f.vLogical = {T_DecisionCode::tFunction(0)};
    f.NegColor = "red";
    ASSERT_TRUE(d.bSave("one.dec"));

    C_Decision r;
    ASSERT_TRUE(r.bLoad("one.dec"));
    EXPECT_EQ(r.sName, d.sName);
    EXPECT_EQ(r.sExplain, d.sExplain);
    EXPECT_TRUE(r.tSetting.Used_Margin);
    EXPECT_FLOAT_EQ(r.tSetting.Broker_Fee, 0.2f);
    EXPECT_EQ(r.tSetting.Future_Cost, -7);
    EXPECT_EQ(r.tIndex.BarChartFormulaNo, 3);
    EXPECT_FALSE(r.tIndex.ShowText);
    EXPECT_EQ(r.tIndex.UserSign, "sign");
    ASSERT_EQ(r.vVariables.size(), 2u);
    EXPECT_EQ(r.vVariables[1].sName, "$V_0000");
    EXPECT_EQ(r.vVariables[0].dValue, 1.5);
    ASSERT_EQ(r.vConditions.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const T_DecisionCondition& a = d.vConditions[static_cast<size_t>(i)];
        const T_DecisionCondition& b = r.vConditions[static_cast<size_t>(i)];
        EXPECT_EQ(b.Function_ID, a.Function_ID);
        EXPECT_EQ(b.Text, a.Text);
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.Modify_Time, a.Modify_Time);
        EXPECT_EQ(b.vLogical, a.vLogical);
        ASSERT_EQ(b.vFunctions.size(), 2u);
        EXPECT_EQ(b.vFunctions[1].GroupName, "\"群組\"");
        EXPECT_EQ(b.vFunctions[1].vParamCode, a.vFunctions[1].vParamCode);
        ASSERT_EQ(b.vActions.size(), 1u);
        EXPECT_EQ(b.vActions[0].Alarm_Sound, ".\\AlarmWav.wav");
        EXPECT_EQ(b.vActions[0].Amount, 300);
        EXPECT_EQ(b.vActions[0].Position, 2);
        EXPECT_TRUE(b.vActions[0].tSign.Trace);
        // The extra parentheses are needed because the preprocessor does not treat braces as
        // grouping and would split the macro arguments at the comma between 1.0 and 2.5.
        EXPECT_EQ(b.vActions[0].tSign.TraceParameter, (std::vector<double>{1.0, 2.5}));
    }
    ASSERT_EQ(r.vFormulas.size(), 1u);
    EXPECT_FLOAT_EQ(r.vFormulas[0].Invert_Value, 1.5f);
    EXPECT_EQ(r.vFormulas[0].NegColor, "red");
    EXPECT_EQ(r.vFormulas[0].vLogical, f.vLogical);
}

// Reads the saved file below the level of C_Decision, by unpacking the stream and loading the data
// set directly. A change of table names or element order made on both the writing and the reading
// side would pass the round trip test but fail here.
TEST_F(C_DecisionTest, FileHoldsTheNamedTablesAndTheElementOrder) {
    C_Decision d;
    d.iAddCondition();
    // The first function has no parameter codes and the second has one. A table is expected for
    // both, so an empty list still gets its table and the numbering follows the position of the
    // function.
    d.vConditions[0].vFunctions.resize(2);
    d.vConditions[0].vFunctions[1].vParamCode = {T_DecisionCode::tVariable(0)};
    d.vFormulas.emplace_back();
    ASSERT_TRUE(d.bSave("t.dec"));
    std::ifstream in(N_Platform::sNativePath("t.dec"), std::ios::binary);
    N_System::N_IO::C_ZlibInStream z(in.rdbuf());
    C_DataSet ds;
    ds.vRead(z);
    for (const char* psz : {"Decision_XML_Table", "CondTable_0", "CondTable_0_Param_0", "CondTable_0_Param_1", "FormTable_0"})
        EXPECT_TRUE(ds.bHasTable(psz)) << psz;
    // A list with one code item becomes one row, whose cell holds the nine raw bytes of that item.
    C_DataSetRow row = ds.pFindTable("CondTable_0_Param_1")->tBegin();
    ASSERT_TRUE(row.bIsValid());
    EXPECT_EQ(row.tGetCell("BinaryData").iGetBinarySize(), 9);
    const std::string x = ds.pFindTable("Decision_XML_Table")->tBegin().tGetCell("XML_Data").sGetString();
    // Collects where each tag first occurs in the text. The trailing space in "<Condition " keeps
    // it from matching "<Condition_List", which comes earlier and would give the wrong position.
    std::vector<size_t> at;
    for (const char* psz : {"<Decision_Title", "<Variable_List", "<Condition_List", "<OneCondition", "<Condition ",
                            "<Function_List", "<Action_List", "<Alarm_Action", "<Decision_Action", "<Index_Sign",
                            "<Formula_List", "<Decision_Setting", "<Version", "<Operator_Type", "<Future_Cost",
                            "<Index_Setting", "<Modify_Time", "<BarChartFormulaNo", "<UserSign"}) {
        at.push_back(x.find(psz));
        EXPECT_NE(at.back(), std::string::npos) << psz;
    }
    // Ascending positions mean the tags appear in the order listed above. The order matters to the
    // reader too, as the "swapped settings" case shows.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << x;
    EXPECT_NE(x.find("<Version Option=\"1.0a\""), std::string::npos);
    // Fractions are written with six decimals, so 0.1425 becomes 0.142500, while the whole number
    // 255 gets no decimals.
    EXPECT_NE(x.find("<Broker_Fee Option=\"0.142500\""), std::string::npos);
    EXPECT_NE(x.find("<BarChartFormulaNo Option=\"255\""), std::string::npos);
}

// Hand-made and damaged files, one case each: what the reader keeps.
TEST_F(C_DecisionTest, ReadingDamagedAndHandMadeFiles) {
    // One well-formed cell. The "short code cell" case derives its bad cells from it, one cut to 4
    // bytes and one a byte too long.
    const std::string sOne = sCell(T_DecisionCode::tFunction(0));
    // vTables pairs a table name with its cells, one string per row, and check receives the
    // decision after loading.
    struct Case {
        const char* pszName;
        std::string sXml;
        std::vector<std::pair<std::string, std::vector<std::string>>> vTables;
        std::function<void(const C_Decision&)> check;
    };
    // Two flag rules are pinned down here. Used_Margin is true for 1 and 5 but false for 0 and -1,
    // whereas the index flag ShowValue is true for -1, so the two cannot share one conversion.
    const std::vector<Case> cases = {
        {"margin 0", sDecisionXml("<Decision_Setting><Used_Margin Option=\"0\"/></Decision_Setting>"), {},
         [](const C_Decision& d) { EXPECT_FALSE(d.tSetting.Used_Margin); }},
        {"margin 1", sDecisionXml("<Decision_Setting><Used_Margin Option=\"1\"/></Decision_Setting>"), {},
         [](const C_Decision& d) { EXPECT_TRUE(d.tSetting.Used_Margin); }},
        {"margin 5", sDecisionXml("<Decision_Setting><Used_Margin Option=\"5\"/></Decision_Setting>"), {},
         [](const C_Decision& d) { EXPECT_TRUE(d.tSetting.Used_Margin); }},
        {"margin -1", sDecisionXml("<Decision_Setting><Used_Margin Option=\"-1\"/></Decision_Setting>"), {},
         [](const C_Decision& d) { EXPECT_FALSE(d.tSetting.Used_Margin); }},
        {"index flag -1", sDecisionXml("<Index_Setting><ShowValue Option=\"-1\"/><ShowText Option=\"0\"/></Index_Setting>"), {},
         [](const C_Decision& d) { EXPECT_TRUE(d.tIndex.ShowValue); EXPECT_FALSE(d.tIndex.ShowText); }},
        {"swapped settings",
         sDecisionXml("<Decision_Setting><Exchange_Tax Option=\"0.5\"/><Broker_Fee Option=\"0.2\"/></Decision_Setting>"), {},
         [](const C_Decision& d) {
             // Settings are taken in their fixed order. The tax stands in front of the fee here,
             // so the fee is read as 0.2 while the tax of 0.5 is passed over and stays at its
             // default of 0.3.
             EXPECT_FLOAT_EQ(d.tSetting.Broker_Fee, 0.2f);
             EXPECT_FLOAT_EQ(d.tSetting.Exchange_Tax, 0.3f);
         }},
        {"trace parameters",
         sDecisionXml("<Condition_List><OneCondition><Condition Text=\"t\" Logical_Table=\"CondTable_0\"/>"
                      "<Action_List><Action><Index_Sign TraceParameter=\"1.000000,2.500000,\"/></Action>"
                      "<Action><Index_Sign TraceParameter=\"\"/></Action></Action_List></OneCondition></Condition_List>"),
         {},
         [](const C_Decision& d) {
             ASSERT_EQ(d.vConditions.size(), 1u);
             ASSERT_EQ(d.vConditions[0].vActions.size(), 2u);
             // The comma after the last value does not start another one: "1.000000,2.500000,"
             // gives two numbers, and an empty attribute gives an empty list rather than a single
             // zero.
             EXPECT_EQ(d.vConditions[0].vActions[0].tSign.TraceParameter, (std::vector<double>{1.0, 2.5}));
             EXPECT_TRUE(d.vConditions[0].vActions[1].tSign.TraceParameter.empty());
         }},
        {"no function list",
         sDecisionXml("<Condition_List><OneCondition><Condition Text=\"t\" Logical_Table=\"CondTable_0\"/>"
                      "<Action_List><Action><Alarm_Action Alarm_Message=\"m\"/></Action></Action_List>"
                      "</OneCondition></Condition_List>"),
         {{"CondTable_0", {sOne}}},
         [&](const C_Decision& d) {
             ASSERT_EQ(d.vConditions.size(), 1u);
             // Without a function list the reader must not lose its place: the action behind the
             // gap and the condition's own code table are still read.
             EXPECT_TRUE(d.vConditions[0].vFunctions.empty());
             ASSERT_EQ(d.vConditions[0].vActions.size(), 1u);
             EXPECT_EQ(d.vConditions[0].vActions[0].Alarm_Message, "m");
             EXPECT_EQ(d.vConditions[0].vLogical.size(), 1u);
         }},
        {"short code cell",
         sDecisionXml("<Condition_List><OneCondition><Condition Text=\"t\" Logical_Table=\"CondTable_0\"/>"
                      "<Function_List><Function GroupName=\"g\" Function=\"f\" Parameter_Table=\"P\"/></Function_List>"
                      "</OneCondition></Condition_List>"),
         {{"CondTable_0", {sOne, sOne.substr(0, 4)}}, {"P", {sOne, sOne + "x"}}},
         [](const C_Decision& d) {
             ASSERT_EQ(d.vConditions.size(), 1u);
             // One cell of the wrong size discards the whole list, although the first cell is
             // good. A partly kept list would be a different expression. The function entry itself
             // stays, with no parameters.
             EXPECT_TRUE(d.vConditions[0].vLogical.empty());
             ASSERT_EQ(d.vConditions[0].vFunctions.size(), 1u);
             EXPECT_TRUE(d.vConditions[0].vFunctions[0].vParamCode.empty());
         }},
        {"condition element missing",
         sDecisionXml("<Condition_List><OneCondition><Action_List/></OneCondition></Condition_List>"), {},
         [](const C_Decision& d) { EXPECT_TRUE(d.vConditions.empty()); }},
        {"second root", sDecisionXml("<Decision_Title Name=\"first\"/>") + "<Decision><Decision_Title Name=\"second\"/></Decision>", {},
         [](const C_Decision& d) { EXPECT_EQ(d.sName, "first"); }},
        {"not xml", "<<<", {},
         [](const C_Decision& d) {
             // The table exists but its text cannot be parsed. That still counts as a successful
             // load, and the decision keeps its defaults, unlike the files without a table in the
             // next test.
             EXPECT_TRUE(d.sName.empty());
             EXPECT_EQ(d.tIndex.BarChartFormulaNo, 255);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        vWriteRaw("raw.dec", c.sXml, c.vTables);
        C_Decision d;
        d.sName = "old";
        // The check for "not xml" expects an empty name, so the preset "old" has to go before
        // loading.
        if (std::string(c.pszName) == "second root" || std::string(c.pszName) == "not xml") d.sName.clear();
        ASSERT_TRUE(d.bLoad("raw.dec"));
        c.check(d);
    }
}

TEST_F(C_DecisionTest, LoadFailuresLeaveTheDecisionAsItWas) {
    {
        // The inner block closes the stream, so the bytes are on disk before bLoad opens the file.
        std::ofstream out(N_Platform::sNativePath("junk.dec"), std::ios::binary);
        out << "not a data set at all";
    }
    // A properly packed data set without a single table, which gets past unpacking and fails
    // because there is no decision table to read.
    C_DataSet empty;
    {
        std::ofstream out(N_Platform::sNativePath("notable.dec"), std::ios::binary);
        N_System::N_IO::C_ZlibOutStream z(out.rdbuf());
        empty.vWrite(z);
        z.flush();
    }
    // Four different reasons to fail: no path, no file, bytes that are no data set, and a data set
    // without the table. The name and the added condition must survive each of them.
    for (const char* psz : {"", "missing.dec", "junk.dec", "notable.dec"}) {
        C_Decision d;
        d.sName = "kept";
        d.iAddCondition();
        EXPECT_FALSE(d.bLoad(psz)) << psz;
        EXPECT_EQ(d.sName, "kept");
        EXPECT_EQ(d.vConditions.size(), 1u);
    }
    C_Decision d;
    EXPECT_FALSE(d.bSave(""));
    EXPECT_FALSE(d.bSave("nofolder\\x.dec"));
}

TEST_F(C_DecisionTest, SoundsOutsideTheDataRootAreRefusedWithATrace) {
    struct Case {
        const char* pszSound;
        const char* pszKept;
    } cases[] = {{".\\AlarmWav.wav", ".\\AlarmWav.wav"}, {"SOUNDS\\ring.wav", "SOUNDS\\ring.wav"},
                 {"..\\x.wav", ""}, {"/etc/x.wav", ""}, {"C:\\x.wav", ""}, {"a\\..\\..\\x.wav", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszSound);
        C_Decision d;
        d.iAddCondition();
        // Set directly in the model, so the path rule is tested over a save and load together.
        // Going up is judged by where the path ends: "a\..\..\x.wav" enters one folder, leaves two
        // and so lands above the root.
        d.vConditions[0].vActions[0].Alarm_Sound = c.pszSound;
        ASSERT_TRUE(d.bSave("s.dec"));
        C_Decision r;
        ASSERT_TRUE(r.bLoad("s.dec"));
        EXPECT_EQ(r.vConditions[0].vActions[0].Alarm_Sound, c.pszKept);
        // A refused sound becomes an empty string and the load still succeeds, so the trace is
        // what tells the user which path was dropped.
        if (!*c.pszKept) EXPECT_TRUE(bTraced(c.pszSound));
    }
}

TEST(DecisionHandles, ConditionsParametersAndActionsThroughHandles) {
    C_DecisionHandle h;
    EXPECT_TRUE(h.bValid());
    EXPECT_EQ(h.iConditionCount(), 0);
    C_ConditionHandle c = h.tAddCondition();
    ASSERT_TRUE(c.bValid());
    EXPECT_EQ(h.iConditionCount(), 1);
    C_Decision& d = *h.pDecision();
    d.vConditions[0].Function_ID = "C0001234";
    // The $V_ entries stand around a named variable on purpose. $V_0001 is third in the list but
    // is shown as 參數2, so the number in the label is not the list position plus one.
    d.vVariables = {{"$V_0000", 5}, {"$A", 7.5}, {"$V_0001", 10}};
    T_DecisionFunction f;
    // Separators yield no parameter, and index 9 lies outside the three variables and is skipped,
    // which leaves three results out of six items.
    f.vParamCode = {T_DecisionCode::tVariable(0), T_DecisionCode::tSeparator(), T_DecisionCode::tVariable(1),
                    T_DecisionCode::tSeparator(), T_DecisionCode::tVariable(2), T_DecisionCode::tVariable(9)};
    d.vConditions[0].vFunctions = {f};
    // The old entry shows that vGetParameters replaces the contents of the vector instead of
    // adding to them.
    std::vector<std::pair<std::string, double>> v{{"stale", 1}};
    h.tFindCondition("C0001234").vGetParameters(v);
    EXPECT_EQ(v, (std::vector<std::pair<std::string, double>>{{"參數1", 5}, {"$A", 7.5}, {"參數2", 10}}));

    // An unknown ID gives a handle that counts as valid but stands for no entry in the list: reads
    // are empty, and so is the parameter list. Callers cannot use bValid to find out whether the
    // ID exists.
    C_ConditionHandle unknown = h.tFindCondition("nope");
    EXPECT_TRUE(unknown.bValid());
    EXPECT_EQ(unknown.sText(), "");
    EXPECT_FALSE(unknown.tAction(0).bValid());
    unknown.vGetParameters(v);
    EXPECT_TRUE(v.empty());
    unknown.vSetName("x");  // outside the list: no effect
    EXPECT_EQ(d.vConditions[0].Name, "");

    // Asking by position behaves differently from asking by ID: past the end the handle is invalid
    // and its position is -1.
    EXPECT_FALSE(h.tCondition(1).bValid());
    EXPECT_EQ(h.tCondition(1).iPosition(), -1);
    C_ActionHandle a = h.tCondition(0).tAction(0);
    ASSERT_TRUE(a.bValid());
    a.vSetAlarmMessage("msg");
    a.vSetAlarmSound("s.wav");
    EXPECT_EQ(d.vConditions[0].vActions[0].Alarm_Message, "msg");
    EXPECT_EQ(h.tCondition(0).tAction(0).sAlarmSound(), "s.wav");
    EXPECT_FALSE(h.tCondition(0).tAction(1).bValid());
    h.tCondition(0).vSetName("");
    h.tCondition(0).vSetName("名稱");
    EXPECT_EQ(h.tCondition(0).sName(), "名稱");
    // Positions out of range, negative ones included, give an empty entry instead of reading
    // outside the vector.
    EXPECT_EQ(d.rCondition(5).Text, "");
    EXPECT_EQ(d.rVariable(-1).sName, "");
}
