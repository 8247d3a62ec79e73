// The indicator editors on the real formula platform: INS in the
// definition editor opens the formula selector over the data root's groups,
// the choice goes through the parameter editor into the new line; the
// parameter dialog edits a chosen function's arguments; no group keeps the
// editor as it was.
#include "app/FormulaSelectorWiring.h"

#include "../foundation/TempDataRoot.h"
#include "../gui/GuiTestScreen.h"

#include "chart/user/IndicatorEditor.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "foundation/XmlDocument.h"

#include <gtest/gtest.h>

#include <cstring>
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
