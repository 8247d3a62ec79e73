// The indicator editors on the real formula platform: INS in the
// definition editor opens the formula selector over the data root's groups,
// the choice goes through the parameter editor into the new line; the
// parameter dialog edits a chosen function's arguments; no group keeps the
// editor as it was.
#include "app/FormulaSelectorWiring.h"

#include "support/TempRootFolder.h"
#include "support/GuiTestScreen.h"

#include "chart/user/IndicatorEditor.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "foundation/XmlDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <filesystem>

namespace {

class FormulaSelectorWiring : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        vMakeScreen("800x600", true);
        ASSERT_TRUE(bSetFontSize(16));
        vInstallFormulaSelector();
        vWrite("userfma/cht/t.cht",
               "<?xml version=\"1.0\" ?>\r\n<CustomChart><FormulaGroup><Formula group=\"G\" function=\"A\" "
               "color=\"RED\" parameter=\"\" LineEffect=\"NoEffect\"/></FormulaGroup>"
               "<Setting><ChartName name=\"001\" cname=\"Mine\"/></Setting></CustomChart>\r\n");
        ASSERT_TRUE(m_oDef.bLoad("userfma\\cht\\t.cht", "D_1", &m_oPref));
    }
    void TearDown() override {
        vSetIndicatorFormulaPlatform(nullptr);
        vDropScreen();
        vRemoveRoot();
    }
    void vCompileDefault() {
        std::filesystem::create_directories(sAt("FORMULA"));
        NPlatform::MyCompiler c;
        c.vOpenText(
            "#GroupName=\"Default\"\r\n#public:\r\n#DefaultArgument=\"5\"\r\n[day,\"均線\"]MA=utl.average(stk.c,$1);\r\n"
            "#DefaultArgument=\"5,10\"\r\n[day,\"均量差\"]MVD=utl.average(stk.v,$1)-utl.average(stk.v,$2);\r\n");
        ASSERT_TRUE(c.bRun()) << c.rError().what();
        ASSERT_TRUE(c.rBuilder().rGroup().bSaveFile("FORMULA\\Default.FMA"));
    }
    void vKeys(std::initializer_list<int> keys) {
        for (int k : keys) m_pHost->vPost(k);
    }
    C_XmlDocument m_oPref;
    C_CustomChartDef m_oDef;
};

TEST_F(FormulaSelectorWiring, InsChoosesAFormulaOfTheLibrary) {
    vCompileDefault();
    C_IndicatorEditor ed(m_oDef);
    // INS: the selector; TAB to the formulas, down to MVD, Enter: the
    // editor, 8 into the first argument, Enter; ESC leaves the definition editor.
    vKeys({KEY_INS, KEY_TAB, KEY_DOWN, KEY_ENTER, '8', KEY_ENTER, KEY_ESC});
    ed.bRunDefinitionEditor();
    const C_IndicatorEditModel& m = ed.rModel();
    ASSERT_EQ(m.iFormulaCount(), 2);
    const T_FormulaRef& r = m.m_vFormulas[1].tLine.tRef;
    EXPECT_EQ(r.sFunction, "MVD");
    EXPECT_EQ(r.sGroup, "Default");
    EXPECT_EQ(r.sParameter, "8,10,");
}

// The selector's window, as it waits for its first key: whatever was under
// it is cleared, a colour-11 frame one pixel outside, a double divider 6.5
// text widths in, the group list left of it and the formulas right of it.
TEST_F(FormulaSelectorWiring, TheSelectorCoversItsWindowWithTheGroupsLeftOfTheDivider) {
    vCompileDefault();
    struct C_SnapHost : guitest::C_ScriptedHost {
        std::function<void()> fnOnSleep;
        void vSleep(uint32_t ms) override {
            C_ScriptedHost::vSleep(ms);
            if (fnOnSleep) std::exchange(fnOnSleep, nullptr)();
        }
    };
    m_pHost.reset();
    auto pHost = std::make_unique<C_SnapHost>();
    C_SnapHost& host = *pHost;
    m_pHost = std::move(pHost);
    const int f = 16, l = 100, t = 75, r = 700, b = 525, xDiv = l + f * 13 / 2;
    vClear(5);  // the screen under the selector
    struct T_Seen {
        int iUnder = -1, iFrameLeft = 0, iFrameBottom = 0, iDivider = 0, iGroupLeft = 0;
    } seen;
    host.fnOnSleep = [&] {
        seen.iUnder = iCount(l, t, r, b, 5);
        seen.iFrameLeft = iCount(l - 1, t - 1, l - 1, b + 1, 11);
        seen.iFrameBottom = iCount(l - 1, b + 1, r + 1, b + 1, 11);
        seen.iDivider = iCount(xDiv, t, xDiv, b, 11) + iCount(xDiv + 2, t, xDiv + 2, b, 11);
        // The chosen group's cell is filled in colour 1.
        seen.iGroupLeft = iCount(l, t, xDiv - 1, b, 1);
    };
    vKeys({KEY_ESC});
    T_ChosenFunction chosen;
    EXPECT_FALSE(rFormulaSelectorPlatform().bChooseFunction(0, T_Rect{l, t, r, b}, chosen));
    EXPECT_EQ(seen.iUnder, 0) << "the screen under the window shows through";
    EXPECT_EQ(seen.iFrameLeft, b - t + 3);
    EXPECT_EQ(seen.iFrameBottom, r - l + 3);
    EXPECT_EQ(seen.iDivider, 2 * (b - t + 1));
    EXPECT_GT(seen.iGroupLeft, 0) << "the chosen group stands left of the divider";
    EXPECT_EQ(iCount(0, 0, 799, 599, 5), 800 * 600) << "the screen comes back whole";
}

TEST_F(FormulaSelectorWiring, NoGroupAddsNothing) {
    C_IndicatorEditor ed(m_oDef);
    // The selector says there is no group and waits for a key.
    vKeys({KEY_INS, KEY_SPACE, KEY_ESC});
    ed.bRunDefinitionEditor();
    EXPECT_EQ(ed.rModel().iFormulaCount(), 1);
}

TEST_F(FormulaSelectorWiring, TheParameterDialogEditsTheArguments) {
    T_FmaParamRecord rec;
    std::strcpy(rec.szTitle, "均量差");
    std::strcpy(rec.szFunction, "MVD");
    std::strcpy(rec.szGroup, "Default");
    rec.iParamCount = 2;
    rec.adValues[0] = 5;
    rec.adValues[1] = 10;
    vKeys({KEY_DOWN, '2', '0', KEY_LEFT, KEY_ENTER});
    ASSERT_TRUE(rFormulaSelectorPlatform().bEditFormulaParameters(rec));
    EXPECT_EQ(rec.adValues[0], 5);
    EXPECT_EQ(rec.adValues[1], 20);
    vKeys({'9', KEY_ESC});
    EXPECT_FALSE(rFormulaSelectorPlatform().bEditFormulaParameters(rec));
    EXPECT_EQ(rec.adValues[0], 5) << "ESC changes nothing";
}

}  // namespace
