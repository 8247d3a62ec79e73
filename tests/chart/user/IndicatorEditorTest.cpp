// The indicator editors driven by scripted keys on a headless screen: bars
// and the K-bar switch, colours, signs, the parameter text on the row, the
// formula counts of the parameter editor, new items through a fake formula
// platform, the legend's keys, ESC leaving the file alone, ENTER saving it.
#include "chart/user/IndicatorEditor.h"

#include "support/TempRootFolder.h"
#include "support/GuiTestScreen.h"
#include "support/TraceCapture.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/XmlDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

// The fake records what the editor passes in and answers through two switches: m_bChoose decides
// whether a function is picked, m_bAccept whether an edit of parameters is taken. Tests read the
// records after the editor has returned.
class C_FakeFormulaPlatform : public I_IndicatorFormulaPlatform {
public:
    bool bChooseFunction(int iKind, const T_Rect& r, T_ChosenFunction& t) override {
        // The kind and the window are stored before m_bChoose is looked at, so a call that ends
        // without a choice is recorded as well.
        m_vKinds.push_back(iKind);
        m_rWindow = r;
        if (!m_bChoose) return false;
        t.sGroup = "G";
        t.sFunction = iKind == 0 ? "NEWF" : "NEWC";
        // With the two values 12 and 0.5 a new formula ends up with the parameter text "12,0.5,":
        // each value is followed by a comma, the last one too.
        t.iParamCount = 2;
        t.adValues[0] = 12;
        t.adValues[1] = 0.5;
        return true;
    }
    bool bEditFormulaParameters(T_FmaParamRecord& rec) override {
        // The copy is taken before the values change, so m_tSeen shows the record as the editor
        // handed it over, not what goes back.
        m_tSeen = rec;
        for (int i = 0; i < rec.iParamCount; ++i) rec.adValues[i] += 1;
        return m_bAccept;
    }
    std::vector<int> m_vKinds;
    T_Rect m_rWindow;
    bool m_bChoose = true;
    bool m_bAccept = true;
    T_FmaParamRecord m_tSeen;
};

// The four places are filled in the order function, colour, parameter, effect; the group is "G" in
// each line.
constexpr const char* kLine = "<Formula group=\"G\" function=\"%s\" color=\"%s\" parameter=\"%s\" LineEffect=\"%s\"/>";

std::string sLine(const char* pszFunction, const char* pszColor, const char* pszParam = "",
                  const char* pszEffect = "NoEffect") {
    // The fixed text takes 68 bytes, so 256 leave ample room: the longest call here, with a name
    // of 80 letters, comes to 168 bytes. snprintf would cut a longer line, and the XML would then
    // be broken.
    char sz[256];
    std::snprintf(sz, sizeof sz, kLine, pszFunction, pszColor, pszParam, pszEffect);
    return sz;
}

// A host that runs a hook at the moment the editor sleeps with an empty queue. By then the
// scripted keys have been taken and the panel is still on the screen, so a test can read pixels or
// post further input.
class C_IdleHost : public guitest::C_ScriptedHost {
public:
    void vSleep(uint32_t ms) override {
        if (m_fnIdle && bQueueEmpty()) {
            // The hook is moved out and the member cleared before the call, for two reasons: it
            // runs once, and it may install a successor through vOnIdle. Clearing the member after
            // the call would wipe that successor.
            auto fn = std::move(m_fnIdle);
            m_fnIdle = nullptr;
            fn();
        }
        guitest::C_ScriptedHost::vSleep(ms);
    }
    std::function<void()> m_fnIdle;

private:
    // The lock covers just the look at the queue and is released on return, before the hook runs
    // and posts its own events.
    static bool bQueueEmpty() {
        T_InputQueue* q = pInputQueue(0);
        std::lock_guard<std::mutex> g(q->lock);
        return q->events.empty();
    }
};

class IndicatorEditor : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        vMakeScreen("800x600", true);
        // vMakeScreen leaves a host of its own; it is destroyed before the idle host is built, so
        // the two do not exist side by side.
        m_pHost.reset();
        auto p = std::make_unique<C_IdleHost>();
        // m_pHost takes ownership in the next step. m_pSnap keeps the derived type in view, which
        // vOnIdle needs to reach the hook.
        m_pSnap = p.get();
        m_pHost = std::move(p);
        ASSERT_TRUE(bSetFontSize(16));
        vSetIndicatorFormulaPlatform(&m_oPlatform);
    }
    void TearDown() override {
        // The registered pointer leads to a member of the fixture, so it is taken back before the
        // fixture is destroyed.
        vSetIndicatorFormulaPlatform(nullptr);
        vDropScreen();
        vRemoveRoot();
    }
    // A definition file "t.cht" of those lines, conditions and settings.
    void vDefine(const std::string& sLines, const std::string& sConditions = "", const std::string& sSetting = "") {
        std::string s = "<?xml version=\"1.0\" ?>\r\n<CustomChart>";
        // An empty argument leaves its group element out altogether instead of writing an empty
        // one; the Setting element is written in each case.
        if (!sLines.empty()) s += "<FormulaGroup>" + sLines + "</FormulaGroup>";
        if (!sConditions.empty()) s += "<ConditionGroup>" + sConditions + "</ConditionGroup>";
        s += "<Setting><ChartName name=\"001\" cname=\"Mine\"/>" + sSetting + "</Setting></CustomChart>\r\n";
        vWrite("userfma/cht/t.cht", s);
        // The exact text is kept so that a test can compare the file on disk with it byte for byte
        // after the editor has run.
        m_sFile = s;
        // The definition is loaded together with m_oPref, which lives as long as the fixture. A
        // second vDefine in one test replaces the file and reloads the same m_oDef.
        ASSERT_TRUE(m_oDef.bLoad("userfma\\cht\\t.cht", "D_1", &m_oPref));
    }
    std::string sOnDisk() const {
        // Binary mode keeps the \r\n pairs as they are; a text read could change them and make the
        // comparison with m_sFile fail.
        std::ifstream in(sAt("userfma/cht/t.cht"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The keys are queued before the editor starts and are taken once it runs. A script therefore
    // has to end in a key that closes the editor, unless an idle hook posts that key.
    void vKeys(std::initializer_list<int> keys) {
        for (int k : keys) m_pHost->vPost(k);
    }
    // Runs once when the editor waits for a key with none queued.
    void vOnIdle(std::function<void()> fn) { m_pSnap->m_fnIdle = std::move(fn); }
    void vClick(int iCode, int x, int y) {
        // The move comes first so that the pointer is already at the place when the button event
        // arrives.
        m_pHost->vPost(MOUSE_MOVE, 0, x, y);
        m_pHost->vPost(iCode, 0, x, y);
    }

    C_IdleHost* m_pSnap = nullptr;
    C_FakeFormulaPlatform m_oPlatform;
    C_XmlDocument m_oPref;
    C_CustomChartDef m_oDef;
    std::string m_sFile;
};

// An iLineFlag of 0 means drawn as a bar, 1 drawn as a line. Two BARline effects give no single
// bar formula, so m_iBarFormula stays -1 and items 0 and 2 are counted as marked instead.
TEST_F(IndicatorEditor, TwoBarLinesLoadAsBarsAndBTurnsBothBackEscKeepsTheFile) {
    vDefine(sLine("A", "RED", "", "BARline") + sLine("B", "GREEN") + sLine("C", "CYAN", "", "BARline"));
    C_IndicatorEditor ed(m_oDef);
    // The reference shows the live model, so the expectations after the run see what the keys
    // changed; no second fetch is needed.
    const C_IndicatorEditModel& m = ed.rModel();
    ASSERT_EQ(m.iFormulaCount(), 3);
    EXPECT_EQ(m.m_vFormulas[0].iLineFlag, 0);
    EXPECT_EQ(m.m_vFormulas[1].iLineFlag, 1);
    EXPECT_EQ(m.m_vFormulas[2].iLineFlag, 0);
    EXPECT_EQ(m.m_iBarFormula, -1);
    EXPECT_EQ(m.m_iMarkedCount, 2);
    EXPECT_EQ(m.m_vSwitches.size(), 1u);
    EXPECT_EQ(m.m_iCurrent, 0);
    // B acts on item 0, the current one. As it is one of the marked pair, both marks go and both
    // lines become plain lines.
    vKeys({'B', KEY_ESC});
    EXPECT_FALSE(ed.bRunDefinitionEditor());
    EXPECT_EQ(m.m_vFormulas[0].iLineFlag, 1);
    EXPECT_EQ(m.m_vFormulas[2].iLineFlag, 1);
    EXPECT_EQ(m.m_iMarkedCount, 0);
    EXPECT_EQ(sOnDisk(), m_sFile) << "ESC writes nothing";
    const T_CustomChartView v = ed.tViewFromModel();
    EXPECT_EQ(v.vLines[0].sLineEffect, "NoEffect");
    // The view writes "no bar formula" as 255 where the model holds -1.
    EXPECT_EQ(v.iBarFormula, 255);
}

// At most one of the formulas and the K bar is drawn as bars. The switch is listed after the two
// formulas, so it is item 2 and is reached from item 1 with one KEY_DOWN.
TEST_F(IndicatorEditor, OneBarAtATimeAndTheKBarSwitch) {
    vDefine(sLine("A", "RED") + sLine("B", "GREEN"), "", "<KChartOverlap option=\"y\"/>");
    C_IndicatorEditor ed(m_oDef);
    const C_IndicatorEditModel& m = ed.rModel();
    ASSERT_EQ(m.m_vSwitches.size(), 1u);
    ASSERT_EQ(m.m_vSwitches[0].cOn, 1);
    struct T_Step {
        std::vector<int> keys;
        int iBar;
        uint8_t cK;
        int iFlag0, iFlag1;
    };
    // The rows build on each other, because the same editor runs again and keeps its model and its
    // current item. After row 1 item 1 is current, so the lone B of row 2 hits the bar itself. Row
    // 3 makes item 1 the bar again, then steps to the switch and turns it on, which takes the bar
    // away.
    const T_Step steps[] = {
        {{'B'}, 0, 0, 0, 1},                  // a bar while K bar is on turns it off
        {{KEY_DOWN, 'B'}, 1, 0, 1, 0},        // the old bar becomes a line
        {{'B'}, -1, 0, 1, 1},                 // the bar itself: back to a line
        {{'B', KEY_DOWN, KEY_RIGHT}, -1, 1, 1, 1},  // K bar on turns the bar into a line
        {{KEY_UP, KEY_UP, KEY_LEFT}, -1, 1, 1, 1},  // colour only
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        for (int k : steps[i].keys) m_pHost->vPost(k);
        m_pHost->vPost(KEY_ESC);
        ed.bRunDefinitionEditor();
        EXPECT_EQ(m.m_iBarFormula, steps[i].iBar);
        EXPECT_EQ(m.m_vSwitches[0].cOn, steps[i].cK);
        EXPECT_EQ(m.m_vFormulas[0].iLineFlag, steps[i].iFlag0);
        EXPECT_EQ(m.m_vFormulas[1].iLineFlag, steps[i].iFlag1);
    }
}

TEST_F(IndicatorEditor, ColoursWrapAndTheRowShowsTheParameters) {
    // The long third name widens the panel enough for the first row.
    vDefine(sLine("MA", "WHITE", "12,26,") + sLine("B", "BLACK", "5,") + sLine("CCCCCCCCCCCCCCCCCCCC", "YELLOW"));
    C_IndicatorEditor ed(m_oDef);
    // The script has no ESC, since the rows must be read while the panel is up. RIGHT steps item 0
    // from 15, LEFT steps item 1 from 0, and the last DOWN makes item 2 current.
    vKeys({KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_DOWN});
    std::string sRow0, sRow2;
    int iFrame = -1;
    vOnIdle([&] {
        const T_Rect& r = ed.rModel().m_rPanel;
        const int f = iGetFontSize();
        // Row of item 0 (colour 0 now) and of item 2 (yellow), text at 3f.
        sRow0 = sReadText(r.left + 1 + 3 * f, r.top + f, 12, f, 0);
        sRow2 = sReadText(r.left + 1 + 3 * f, r.top + 3 * f, 12, f, 14);
        // This counts the pixels of colour 10 along the top edge of item 2's row, where the frame
        // of the current row runs.
        iFrame = iCount(r.left + 1, r.top + 3 * f, r.right - 2, r.top + 3 * f, 10);
        // Without this key the editor would go on waiting, as nothing else is queued.
        m_pHost->vPost(KEY_ESC);
    });
    const std::vector<uint8_t> before = vSurface();
    EXPECT_FALSE(ed.bRunDefinitionEditor());
    EXPECT_TRUE(vSurface() == before) << "the screen is put back";
    const C_IndicatorEditModel& m = ed.rModel();
    EXPECT_EQ(m.m_vFormulas[0].tLine.nColor, 0) << "15 + 1 wraps to 0";
    EXPECT_EQ(m.m_vFormulas[1].tLine.nColor, 15) << "0 - 1 wraps to 15";
    EXPECT_EQ(m.m_iCurrent, 2);
    EXPECT_EQ(sRow0, "MA(12,26)");
    EXPECT_EQ(sRow2, std::string(12, 'C')) << "the first 12 of the cut text";
    EXPECT_GT(iFrame, 100) << "the current row's frame";
}

TEST_F(IndicatorEditor, AWideRowEndsInAnEllipsis) {
    vDefine(sLine("A", "WHITE") + sLine(std::string(80, 'X').c_str(), "YELLOW", "1,2,3,"));
    C_IndicatorEditor ed(m_oDef);
    std::string sRow;
    vOnIdle([&] {
        const T_Rect& r = ed.rModel().m_rPanel;
        const int f = iGetFontSize();
        const int xText = r.left + 1 + 3 * f;
        // A byte is half a font size wide, so each whole font width holds two: 265 / 16 = 16
        // widths, hence 32 bytes. Rounding down keeps the read inside the panel.
        const int n = 2 * ((r.right - 2 - xText) / f);
        sRow = sReadText(xText, r.top + 2 * f, n, f, 14);
        m_pHost->vPost(KEY_ESC);
    });
    ed.bRunDefinitionEditor();
    // 265 pixels after the sample: 32 bytes, the last two the ellipsis
    // (which the test font does not draw).
    EXPECT_EQ(sRow, std::string(30, 'X'));
    // The limit of 32 includes the two bytes of the ellipsis, so 30 bytes of the text remain. A
    // text of exactly 32 bytes passes unchanged.
    EXPECT_EQ(C_IndicatorEditor::sCutRowText(std::string(40, 'X'), 32), std::string(30, 'X') + "…");
    EXPECT_EQ(C_IndicatorEditor::sCutRowText(std::string(32, 'X'), 32), std::string(32, 'X'));
    // The text has 29 + 4 = 33 bytes, one too many. Cutting to 30 would split the first two-byte
    // character, so the cut falls back to 29 and the result has 31 bytes.
    EXPECT_EQ(C_IndicatorEditor::sCutRowText(std::string(29, 'X') + "中文", 32), std::string(29, 'X') + "…")
        << "never half a character";
}

TEST_F(IndicatorEditor, SignsStepThroughTheBuiltInsAndTheUsersOwn) {
    struct T_Case {
        const char* pszSign;
        const char* pszUserSigns;
        const char* pszNext;
    };
    // The order runs from ▼ over ▲ and on to 量, then through the user's own signs, then back to ▼.
    // Empty fields as in ",甲,,乙" are passed over, an unknown sign such as "none" starts at ▼, and
    // "B" finds the user's "b" whatever its case, so the next is "c".
    for (const T_Case& c : {T_Case{"量", "", "▼"}, T_Case{"量", ",甲,,乙", "甲"}, T_Case{"▼", "", "▲"},
                            T_Case{"乙", "甲,乙", "▼"}, T_Case{"none", "", "▼"}, T_Case{"B", "b,c", "c"}}) {
        SCOPED_TRACE(c.pszSign);
        C_CustomChartDef def;
        // The file holds a condition and no formula, so the condition is the first item and S and
        // P act on it without a step. It also has no position attribute, which reads as down.
        vWrite("s.cht", std::string("<CustomChart><ConditionGroup><Condition group=\"G\" function=\"C\" Sign=\"") +
                            c.pszSign + "\"/></ConditionGroup><Setting><UserDefineSign option=\"" + c.pszUserSigns +
                            "\"/></Setting></CustomChart>");
        ASSERT_TRUE(def.bLoad("s.cht"));
        C_IndicatorEditor ed(def);
        vKeys({'S', 'P', KEY_ESC});
        ed.bRunDefinitionEditor();
        EXPECT_EQ(ed.rModel().m_vConditions[0].sSign, c.pszNext);
        EXPECT_EQ(ed.rModel().m_vConditions[0].iPosition, 1) << "down (not \"up\") toggled back to up";
    }
}

TEST_F(IndicatorEditor, NewItemsTakeTheDefaultColoursAndTheChosenParameters) {
    vDefine(sLine("A", "RED") + sLine("B", "RED") + sLine("C", "RED"));
    C_IndicatorEditor ed(m_oDef);
    // INS asks the platform for a formula, kind 0, and Ctrl+INS for a condition, kind 1; m_vKinds
    // shows the two calls in that order.
    vKeys({KEY_INS, KEY_CTRL | KEY_INS, KEY_ESC});
    ed.bRunDefinitionEditor();
    const C_IndicatorEditModel& m = ed.rModel();
    ASSERT_EQ(m.iFormulaCount(), 4);
    const T_FormulaLine& l = m.m_vFormulas[3].tLine;
    // The default colour follows from the place in the list of the same kind: the new formula is
    // the fourth and gets 9, while the condition is the first of its kind and gets 14.
    EXPECT_EQ(l.nColor, 9) << "the fourth formula";
    EXPECT_EQ(l.tRef.sFunction, "NEWF");
    EXPECT_EQ(l.tRef.sParameter, "12,0.5,");
    EXPECT_EQ(l.sLineEffect, "NoEffect");
    EXPECT_EQ(l.nUpColor, 6);
    EXPECT_EQ(l.nDownColor, 7);
    EXPECT_EQ(m.m_vFormulas[3].iLineFlag, 1);
    ASSERT_EQ(m.iConditionCount(), 1);
    const T_ChartCondition& c = m.m_vConditions[0];
    EXPECT_EQ(c.nColor, 14) << "the first condition";
    EXPECT_EQ(c.sSign, "▼");
    EXPECT_EQ(c.sTrace, "off");
    EXPECT_EQ(c.sTraceColor, "NoColor");
    EXPECT_EQ(m_oPlatform.m_vKinds, (std::vector<int>{0, 1}));
    EXPECT_EQ(m_oPlatform.m_rWindow.iWidth(), 600) << "three quarters of the screen";
    // The window is centred: three quarters of 600 rows are 450, and half of the remaining 150 is
    // 75.
    EXPECT_EQ(m_oPlatform.m_rWindow.top, 75);

    // Sixteen of one kind: the colour table wraps.
    C_IndicatorEditor ed2(m_oDef);
    // The first editor was left with ESC, so the definition still has three formulas and 13 more
    // make 16. The fifteenth gets 15, and the sixteenth gets 14, the colour the first condition
    // got.
    for (int i = 0; i < 13; ++i) m_pHost->vPost(KEY_INS);
    vKeys({KEY_ESC});
    ed2.bRunDefinitionEditor();
    ASSERT_EQ(ed2.rModel().iFormulaCount(), 16);
    EXPECT_EQ(ed2.rModel().m_vFormulas[14].tLine.nColor, 15);
    EXPECT_EQ(ed2.rModel().m_vFormulas[15].tLine.nColor, 14);

    // The selector closed without a choice adds nothing.
    m_oPlatform.m_bChoose = false;
    C_IndicatorEditor ed3(m_oDef);
    vKeys({KEY_INS, KEY_ESC});
    ed3.bRunDefinitionEditor();
    EXPECT_EQ(ed3.rModel().iFormulaCount(), 3);
}

TEST_F(IndicatorEditor, WithoutThePlatformTheEditorSaysSoAndAddsNothing) {
    vDefine(sLine("A", "RED"));
    // SetUp has registered the fake, so it is taken away here. INS then leaves a trace line, and
    // the list keeps its one formula.
    vSetIndicatorFormulaPlatform(nullptr);
    C_TraceCapture oTrace;
    C_IndicatorEditor ed(m_oDef);
    vKeys({KEY_INS, KEY_ESC});
    ed.bRunDefinitionEditor();
    EXPECT_EQ(ed.rModel().iFormulaCount(), 1);
    EXPECT_TRUE(oTrace.bHasLineStarting("[UserChart] 公式平台尚未提供"));
}

TEST_F(IndicatorEditor, DeletingKeepsTheBarAndTheMarksOnTheirItems) {
    vDefine(sLine("A", "RED") + sLine("B", "RED", "", "BARline") + sLine("C", "RED") + sLine("D", "RED", "", "BARline"));
    C_IndicatorEditor ed(m_oDef);
    // A, B, C, D start with the marks on 1 and 3. Deleting A moves both down by one to 0 and 2,
    // and the current index stays 0, which is now B.
    vKeys({KEY_DEL, KEY_ESC});  // item 0
    ed.bRunDefinitionEditor();
    const C_IndicatorEditModel& m = ed.rModel();
    EXPECT_EQ(m.m_vMarked, (std::vector<int>{0, 2}));
    EXPECT_EQ(m.m_iCurrent, 0);
    // B carries one of the two marks; its mark goes with it, and D's moves from 2 to 1.
    vKeys({KEY_DEL, KEY_ESC});  // B, marked
    ed.bRunDefinitionEditor();
    EXPECT_EQ(m.m_vMarked, (std::vector<int>{1}));
    EXPECT_EQ(m.m_iMarkedCount, 1);
    // D becomes the bar at index 1. C is then deleted in front of it, so m_iBarFormula has to
    // follow D down to 0.
    vKeys({KEY_DOWN, 'B', KEY_UP, KEY_DEL, KEY_ESC});  // D the bar, then C deleted
    ed.bRunDefinitionEditor();
    EXPECT_EQ(m.m_iBarFormula, 0);
    EXPECT_EQ(m.m_vFormulas[0].tLine.tRef.sFunction, "D");
    // The first two DEL remove D and the switch; the third meets an empty list and must do no
    // harm. Current item and bar formula both end at -1.
    vKeys({KEY_DEL, KEY_DEL, KEY_DEL, KEY_ESC});  // D, then the switch; nothing is left
    ed.bRunDefinitionEditor();
    EXPECT_EQ(m.iItemCount(), 0);
    EXPECT_EQ(m.m_iCurrent, -1);
    EXPECT_EQ(m.m_iBarFormula, -1);
}

TEST_F(IndicatorEditor, F10EditsTheParametersThroughTheDialog) {
    vDefine(sLine("A", "RED", "12,26,"));
    C_IndicatorEditor ed(m_oDef);
    vKeys({KEY_F10, KEY_ESC});
    ed.bRunDefinitionEditor();
    EXPECT_EQ(m_oPlatform.m_tSeen.iParamCount, 0) << "no group file: the dialog opens without parameters";
    // The fake accepts, so the record is written back. With no values in it the old text "12,26,"
    // is replaced by an empty one.
    EXPECT_EQ(ed.rModel().m_vFormulas[0].tLine.tRef.sParameter, "") << "written from no values";

    vDefine(sLine("A", "RED", "12,26,"), "", "<ShowParameter option=\"n\"/>");
    C_IndicatorEditor off(m_oDef);
    // The value -1 serves as a marker: a call of the dialog would overwrite m_tSeen, so finding -1
    // afterwards proves there was none.
    m_oPlatform.m_tSeen.iParamCount = -1;
    vKeys({KEY_F10, KEY_ESC});
    off.bRunDefinitionEditor();
    EXPECT_EQ(m_oPlatform.m_tSeen.iParamCount, -1) << "F10 does nothing with ShowParameter off";
}

TEST_F(IndicatorEditor, EnterSavesAndTheFileReadsBackEqual) {
    vDefine(sLine("A", "RED", "5,") + sLine("B", "GREEN"),
            "<Condition group=\"G\" function=\"C\" position=\"up\" Sign=\"▼\" color=\"BLUE\"/>");
    C_IndicatorEditor ed(m_oDef);
    // RIGHT steps A from 4 to 5, B becomes the bar, and the next DOWN reaches the condition, which
    // is listed directly after the formulas. There P turns up into down and S steps ▼ to ▲.
    vKeys({KEY_RIGHT, KEY_DOWN, 'B', KEY_DOWN, 'P', 'S', KEY_ENTER});
    ASSERT_TRUE(ed.bRunDefinitionEditor());
    const T_CustomChartView want = ed.tViewFromModel();
    C_CustomChartDef back;
    // No preference document is passed, so what is compared below comes from the saved file alone.
    ASSERT_TRUE(back.bLoad("userfma\\cht\\t.cht"));
    ASSERT_EQ(back.vLines().size(), 2u);
    EXPECT_EQ(back.vLines()[0].nColor, 5);
    EXPECT_EQ(back.vLines()[1].sLineEffect, "BARline");
    EXPECT_EQ(back.pView()->vLines[1].sLineEffect, "BARline") << "the bar formula, marked by its effect";
    ASSERT_EQ(back.vConditions().size(), 1u);
    EXPECT_EQ(back.vConditions()[0].iPosition, -1);
    EXPECT_EQ(back.vConditions()[0].sSign, "▲");
    EXPECT_EQ(back.vConditions()[0], want.vConditions[0]);
    // The name was not edited; it has to pass through the save unharmed.
    EXPECT_EQ(back.tSetting().sCName, "Mine");
    // Editing the reloaded definition shows the same items.
    C_IndicatorEditor again(back);
    EXPECT_EQ(again.rModel().m_iBarFormula, 1);
    EXPECT_EQ(again.rModel().m_vFormulas[0].tLine, ed.rModel().m_vFormulas[0].tLine);
}

TEST_F(IndicatorEditor, WithoutPreferencesNeitherEditorRunsNorDraws) {
    vDefine(sLine("A", "RED"), "", "<HasPreference option=\"n\"/>");
    // The screen is filled with one colour so that anything an editor drew would show. No key is
    // queued for the two runs, so both have to return false at once.
    vClear(5);
    const std::vector<uint8_t> before = vSurface();
    C_IndicatorEditor ed(m_oDef);
    C_IndicatorEditor par(m_oDef, "日  線~圖2");
    EXPECT_FALSE(ed.bRunDefinitionEditor());
    EXPECT_FALSE(par.bRunParameterEditor());
    EXPECT_TRUE(vSurface() == before);
    m_pHost->vPost(KEY_ENTER);
    EXPECT_EQ(iPollKey(), KEY_ENTER) << "no key was read";
}

TEST_F(IndicatorEditor, TheParameterEditorKeepsTheFormulaCountBetweenMinAndMax) {
    vDefine(sLine("A", "RED") + sLine("B", "GREEN") + sLine("C", "CYAN"), "",
            "<MinFormulaNo option=\"1\"/><MaxFormulaNo option=\"3\"/><DefaultFormulaNo option=\"1\"/>");
    struct T_Case {
        std::vector<int> keys;
        int iCount;
        const char* pszLast;
    };
    // Each case starts at the default count of 1. PGUP stays at the minimum, PGDN brings in the
    // definition's next formula until the maximum of 3, and PGUP takes the last one away. INS and
    // DEL change nothing in this editor.
    for (const T_Case& c : {T_Case{{KEY_PGUP}, 1, "A"}, T_Case{{KEY_PGDN}, 2, "B"},
                            T_Case{{KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN}, 3, "C"},
                            T_Case{{KEY_PGDN, KEY_PGDN, KEY_PGUP}, 2, "B"}, T_Case{{KEY_INS, KEY_DEL}, 1, "A"}}) {
        C_IndicatorEditor ed(m_oDef, "日  線~圖2");
        for (int k : c.keys) m_pHost->vPost(k);
        m_pHost->vPost(KEY_ESC);
        ed.bRunParameterEditor();
        ASSERT_EQ(ed.rModel().iFormulaCount(), c.iCount);
        EXPECT_EQ(ed.rModel().m_vFormulas.back().tLine.tRef.sFunction, c.pszLast);
    }
    C_IndicatorEditor ed(m_oDef, "日  線~圖2");
    EXPECT_EQ(ed.rLegend().m_sTitle, "日  線~圖2");
    EXPECT_EQ(ed.rLegend().m_vEntries.back(), "PgDn\t增加線條");
    EXPECT_EQ(ed.rLegend().m_vEntries.size(), 8u) << "no conditions: no P and S";
}

TEST_F(IndicatorEditor, TheParameterEditorWritesThePreferenceAndCtrlBsRestoresAtOnce) {
    vDefine(sLine("A", "RED") + sLine("B", "GREEN"), "<Condition group=\"G\" function=\"C\"/>",
            "<LastModify Date=\"2026/01/02 03:04:05\"/>");
    {
        C_IndicatorEditor ed(m_oDef, "S");
        // RED is 4, and one step to the right gives 5, which the preference text names MAGENTA.
        vKeys({KEY_RIGHT, KEY_ENTER});
        ASSERT_TRUE(ed.bRunParameterEditor());
    }
    EXPECT_EQ(sOnDisk(), m_sFile) << "the definition itself is not written";
    const std::string sPref = m_oPref.sGetText();
    EXPECT_NE(sPref.find("<t.cht>"), std::string::npos) << sPref;
    EXPECT_NE(sPref.find("color=\"MAGENTA\""), std::string::npos) << sPref;
    C_CustomChartDef reread;
    // Loading again with the same preference document shows the stored colour in the view, while
    // the file itself still says RED.
    ASSERT_TRUE(reread.bLoad("userfma\\cht\\t.cht", "D_1", &m_oPref));
    EXPECT_EQ(reread.pView()->vLines[0].nColor, 5);

    // Ctrl+BS empties the view and fills it from the definition, then ESC.
    m_oDef.pView()->vLines.pop_back();
    m_oDef.pView()->vLines[0].nColor = 9;
    C_IndicatorEditor ed(m_oDef, "S");
    vKeys({KEY_CTRL | KEY_BACKSPACE, KEY_ESC});
    EXPECT_FALSE(ed.bRunParameterEditor());
    ASSERT_EQ(m_oDef.pView()->vLines.size(), 2u) << "changed before any ENTER";
    // 4 is the definition's RED. The 5 saved in the preference by the first editor does not come
    // back here.
    EXPECT_EQ(m_oDef.pView()->vLines[0].nColor, 4);
    EXPECT_EQ(ed.rModel().iFormulaCount(), 2);
}

TEST_F(IndicatorEditor, LegendKeysAndADoubleClickOnARow) {
    struct T_Name {
        const char* psz;
        int iKey;
    };
    // Names are matched with their case, and an unknown one gives 0, as "W" and "enter" show. The
    // prefix C_ stands for Ctrl and adds 512: C_BS is 512 + 8 = 520 and C_INS is 512 + 141 = 653.
    for (const T_Name& n : {T_Name{"ENTER", 13}, T_Name{"ESC", 27}, T_Name{"C_BS", 520}, T_Name{"SPACE<-->", 135},
                            T_Name{"P", 80}, T_Name{"S", 83}, T_Name{"B", 66}, T_Name{"PgUp", 129},
                            T_Name{"PgDn", 130}, T_Name{"F10", 153}, T_Name{"C_INS", 653}, T_Name{"INS", 141},
                            T_Name{"DEL", 142}, T_Name{"W", 0}, T_Name{"enter", 0}})
        EXPECT_EQ(C_KeyLegend::iKeyOfName(n.psz), n.iKey) << n.psz;

    vDefine(sLine("A", "WHITE"));
    C_IndicatorEditor ed(m_oDef);
    bool bPosted = false;
    vOnIdle([&] {
        // Row 3 of the legend is "SPACE<-->": the colour steps once.
        const T_Rect& r = ed.rLegendRect();
        const int f = iGetFontSize();
        // Row n of the legend begins at top + n * f; the extra 4 pixels put the click inside the
        // row, at top + 52 for row 3 with f = 16.
        vClick(MOUSE_LBUTTON_DBLCLK, r.left + 4, r.top + 3 * f + 4);
        bPosted = true;
        // A hook may install the next one while it runs, because vSleep has already taken it out
        // of the member. The second click thus comes after the editor has handled the first.
        vOnIdle([&] {
            // The font size is read again because f belongs to the outer hook and is gone when
            // this one runs.
            const int f2 = iGetFontSize();
            vClick(MOUSE_LBUTTON_DBLCLK, ed.rLegendRect().left + 4, ed.rLegendRect().top + 2 * f2 + 4);  // ESC
        });
    });
    EXPECT_FALSE(ed.bRunDefinitionEditor());
    EXPECT_TRUE(bPosted);
    EXPECT_EQ(ed.rModel().m_vFormulas[0].tLine.nColor, 0);
}

TEST_F(IndicatorEditor, TheEntryEditsAFileByItsPath) {
    vDefine(sLine("A", "WHITE"));
    // WHITE is 15 and wraps to 0. The entry loads and saves by path, so m_oDef takes no part after
    // vDefine has written the file.
    vKeys({KEY_RIGHT, KEY_ENTER});
    EXPECT_TRUE(bEditIndicatorDefinition("userfma\\cht\\t.cht"));
    C_CustomChartDef back;
    ASSERT_TRUE(back.bLoad("userfma\\cht\\t.cht"));
    EXPECT_EQ(back.vLines()[0].nColor, 0);
    C_TraceCapture oTrace;
    EXPECT_FALSE(bEditIndicatorDefinition("userfma\\cht\\none.cht"));
    EXPECT_TRUE(oTrace.bHasLineStarting("[UserChart] userfma\\cht\\none.cht is no chart definition"));
}

}  // namespace
