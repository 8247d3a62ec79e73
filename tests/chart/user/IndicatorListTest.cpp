// The indicator definitions as files and screen 323 over scripted keys:
// numbering, the chooser, new definitions, deletion with the preferences,
// the brand picker, the refusal while a user-defined chart is shown, and
// the way to the chart screens and back.
#include "chart/user/IndicatorList.h"

#include "support/TempRootFolder.h"
#include "support/GuiTestScreen.h"
#include "support/TraceCapture.h"
#include "support/FakeTekDoc.h"

#include "chart/user/CustomChartDef.h"
#include "chart/user/IndicatorEditor.h"
#include "chart/user/SelftChart.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "shell/IniRef.h"
#include "shell/ScreenEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A platform that picks a function without asking and sets no parameters, while an edit of
// parameters is refused.
class C_ListPlatform : public I_IndicatorFormulaPlatform {
public:
    bool bChooseFunction(int iKind, const T_Rect&, T_ChosenFunction& t) override {
        t.sGroup = "G";
        t.sFunction = iKind == 0 ? "NEWF" : "NEWC";
        return true;
    }
    bool bEditFormulaParameters(T_FmaParamRecord&) override { return false; }
};

std::string sDefinition(const std::string& sName, const std::string& sCName) {
    // The smallest definition used here: one red formula and the two names. The caller chooses the
    // names because the lists show cname.
    return "<?xml version=\"1.0\" ?>\r\n<CustomChart><FormulaGroup><Formula group=\"G\" function=\"F\" "
           "color=\"RED\"/></FormulaGroup><Setting><ChartName name=\"" +
           sName + "\" cname=\"" + sCName + "\"/></Setting></CustomChart>\r\n";
}

class IndicatorList : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        vMakeScreen("800x600", true);
        ASSERT_TRUE(bSetFontSize(16));
        vSetIndicatorFormulaPlatform(&m_oPlatform);
    }
    void TearDown() override {
        // The entries that a test registers hold references to its local variables, so they are
        // cleared before the next test can reach them.
        vClearEntries();
        vSetIndicatorFormulaPlatform(nullptr);
        vDropScreen();
        vRemoveRoot();
    }
    void vUser(int n, const std::string& sCName = "") {
        char sz[64];
        // The file number is padded to three digits, the name inside is not: vUser(3) writes
        // csm003.cht with the name "3" and the cname "自3".
        std::snprintf(sz, sizeof sz, "userfma/cht/csm%03d.cht", n);
        vWrite(sz, sDefinition(std::to_string(n), sCName.empty() ? "自" + std::to_string(n) : sCName));
    }
    std::string sRead(const std::string& sRel) const {
        std::ifstream in(sAt(sRel), std::ios::binary);
        // A missing file gives "(none)", which keeps it apart from a file that exists and is
        // empty.
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(none)");
    }
    void vKeys(std::initializer_list<int> keys) {
        for (int k : keys) m_pHost->vPost(k);
    }
    C_ListPlatform m_oPlatform;
};

TEST_F(IndicatorList, TheChooserProposesTheLowestFreeNumberAndATakenOneAsksAgain) {
    vUser(0);
    vUser(1);
    EXPECT_EQ(iFreeDefinitionNumber(), 2);
    // The chooser uses the message areas; they are read before and after so that a position left
    // changed would show.
    const T_MessageAreas tBefore = tMessageAreas();
    C_TraceCapture oTrace;
    // "1" over the proposal: BS first, then 1 and ENTER; asked again, ESC.
    vKeys({KEY_BACKSPACE, '1', KEY_ENTER, KEY_ESC});
    EXPECT_FALSE(bNewIndicatorDefinition());
    EXPECT_TRUE(oTrace.bHasLineStarting("[UserChart] 選擇號碼 proposes [2]"));
    EXPECT_TRUE(oTrace.bHasLineStarting("[UserChart] 號碼重覆"));
    const std::vector<std::string> v = oTrace.vLines();
    // The refused number leads back to the chooser, which proposes 2 afresh. Two such trace lines
    // show that it opened twice.
    EXPECT_EQ(std::count(v.begin(), v.end(), "[UserChart] 選擇號碼 proposes [2]"), 2) << "the chooser opened again";
    const T_MessageAreas tAfter = tMessageAreas();
    EXPECT_EQ(tAfter.iStatusX, tBefore.iStatusX);
    EXPECT_EQ(tAfter.iStatusY, tBefore.iStatusY);
    EXPECT_EQ(tAfter.iCommodityX, tBefore.iCommodityX);
    EXPECT_EQ(tAfter.iCommodityY, tBefore.iCommodityY);
}

TEST_F(IndicatorList, TheChooserTakesThreeDigitsAndCancelsOnAnEmptyField) {
    // The field starts with the proposal 0. BACKSPACE clears it, so 1 2 3 4 gives 123 with the
    // fourth digit dropped. Without it 5 is added behind the zero and "05" reads as 5. A letter is
    // ignored, and an empty field, ESC or closing gives -1.
    struct T_Case {
        std::vector<int> vKeys;
        int iResult;
    } kCases[] = {{{KEY_BACKSPACE, '1', '2', '3', '4', KEY_ENTER}, 123},
                  {{'5', KEY_ENTER}, 5},
                  {{'x', '7', KEY_ENTER}, 7},
                  {{KEY_BACKSPACE, KEY_ENTER}, -1},
                  {{'9', KEY_ESC}, -1},
                  {{KEY_CLOSING}, -1}};
    vUser(1);  // the proposal is 0
    for (const T_Case& c : kCases) {
        for (int k : c.vKeys) m_pHost->vPost(k);
        EXPECT_EQ(iChooseDefinitionNumber(), c.iResult) << c.vKeys.size();
    }
}

TEST_F(IndicatorList, ANewDefinitionOfNumberTwelveIsSavedAsCsm012) {
    // The first four keys answer the chooser with 12, INS adds a formula through the platform, and
    // the last ENTER saves. The name becomes "012", and the cname pads the number with a blank to
    // "自 12".
    vKeys({KEY_BACKSPACE, '1', '2', KEY_ENTER, KEY_INS, KEY_ENTER});
    ASSERT_TRUE(bNewIndicatorDefinition());
    C_CustomChartDef def;
    ASSERT_TRUE(def.bLoad(sIndicatorDefinitionPath(12)));
    EXPECT_EQ(def.tSetting().sName, "012");
    EXPECT_EQ(def.tSetting().sCName, "自 12");
    EXPECT_TRUE(std::filesystem::exists(sAt("userfma/cht/csm012.cht")));
}

TEST_F(IndicatorList, DeletingADefinitionRemovesItsPreferencesOnlyWhereTheyAre) {
    vUser(3);
    const std::string sWith = "<?xml version=\"1.0\"?>\r\n<Preference><csm003.cht><D_1/></csm003.cht>"
                              "<csm004.cht><D_1/></csm004.cht></Preference>\r\n";
    // The odd blanks behind the root tag are deliberate: a file parsed and written again would
    // hardly keep them, so an equal text shows that it was left alone.
    const std::string sWithout = "<?xml version=\"1.0\"?>\r\n<Preference>  <csm004.cht><D_1/></csm004.cht></Preference>\r\n";
    vWrite("TASK/00/usrChart.cfg", sWith);
    vWrite("TASK/05/usrChart.cfg", sWith);
    vWrite("TASK/01/usrChart.cfg", sWithout);
    vWrite("SYSTEM/usrChart.cfg", sWith);
    // A preference file that is no XML must neither stop the deletion nor be overwritten.
    vWrite("TASK/02/usrChart.cfg", "not xml <");
    vDeleteIndicatorDefinition(sIndicatorDefinitionPath(3));
    EXPECT_FALSE(std::filesystem::exists(sAt("userfma/cht/csm003.cht")));
    for (const char* p : {"TASK/00/usrChart.cfg", "TASK/05/usrChart.cfg", "SYSTEM/usrChart.cfg"}) {
        const std::string s = sRead(p);
        EXPECT_EQ(s.find("csm003.cht"), std::string::npos) << p;
        EXPECT_NE(s.find("<csm004.cht><D_1/></csm004.cht>"), std::string::npos) << p;
    }
    EXPECT_EQ(sRead("TASK/01/usrChart.cfg"), sWithout) << "left byte for byte";
    EXPECT_EQ(sRead("TASK/02/usrChart.cfg"), "not xml <");
}

TEST_F(IndicatorList, TheBrandPickerTakesANumberDirectly) {
    for (int i = 0; i < 6; ++i)
        vWrite("VARNOFMA/cht/b" + std::to_string(i) + ".cht", sDefinition("b", "牌" + std::to_string(i)));
    std::vector<std::string> vNames;
    ASSERT_TRUE(bListBrandIndicators(vNames));
    EXPECT_EQ(vNames, (std::vector<std::string>{"牌0", "牌1", "牌2", "牌3", "牌4", "牌5"}));
    std::string sPath;
    // The number counts from 0, so 5 takes the sixth definition without a list or a key. Once
    // b5.cht is gone, the same number lies past the end and gives false.
    ASSERT_TRUE(bPickIndicatorDefinition(sPath, 5, true));
    EXPECT_EQ(C_CustomChartDef::oGetFileName(sPath).value_or(""), "b5.cht");
    std::filesystem::remove(sAt("VARNOFMA/cht/b5.cht"));
    EXPECT_FALSE(bPickIndicatorDefinition(sPath, 5, true)) << "five definitions only";
}

TEST_F(IndicatorList, ThePickListReturnsTheChosenDefinitionAndNothingOnEsc) {
    vUser(0, "甲");
    vUser(1, "乙");
    std::string sPath;
    // With -1 the list opens on its first entry, and one step down chooses the second.
    vKeys({KEY_DOWN, KEY_ENTER});
    ASSERT_TRUE(bPickIndicatorDefinition(sPath, -1, false));
    EXPECT_EQ(C_CustomChartDef::oGetFileName(sPath).value_or(""), "csm001.cht");
    vKeys({KEY_ESC});
    EXPECT_FALSE(bPickIndicatorDefinition(sPath, -1, false));
    std::filesystem::remove_all(sAt("userfma"));
    EXPECT_FALSE(bPickIndicatorDefinition(sPath, -1, false)) << "an empty list, at once";
}

TEST_F(IndicatorList, AFileThatDoesNotLoadIsLeftOutAndKept) {
    vUser(0);
    // The broken file stands beside a good one, so the list must go on past it. Paths and names
    // run in parallel, one name for each path.
    vWrite("userfma/cht/csm001.cht", "<broken");
    std::vector<std::string> vPaths, vNames;
    C_TraceCapture oTrace;
    vListIndicatorDefinitions(false, vPaths, vNames);
    ASSERT_EQ(vPaths.size(), 1u);
    EXPECT_EQ(vNames[0], "自0");
    EXPECT_TRUE(oTrace.bHasLineStarting("[UserChart] .\\userfma\\cht\\csm001.cht does not load: not listed"));
    EXPECT_EQ(sRead("userfma/cht/csm001.cht"), "<broken");
}

TEST_F(IndicatorList, WhileAUserChartIsShownTheScreenRefusesWith322) {
    C_IniRef oIni{nullptr};
    T_IniSectionRef tSection(oIni, "日  線~圖0");
    C_FakeTekDoc oDoc{oTestCommodity(1)};
    C_TraceCapture oTrace;
    {
        // The refusal depends on this object being alive. The inner braces end its life before the
        // next call, which then opens the screen normally. Both calls return 322, so the trace
        // line tells them apart.
        C_SelftChart oChart(&oDoc, tSection, nullptr);
        EXPECT_EQ(iIndicatorListScreen(), 322);
        EXPECT_TRUE(oTrace.bHasLineStarting("[UserChart] 請離開技術分析功能"));
    }
    vKeys({KEY_ESC});
    EXPECT_EQ(iIndicatorListScreen(), 322) << "ESC leaves for 322";
    // ENTER opens the editor on the definition, whose ESC keeps the file.
    vUser(0);
    const std::string sBefore = sRead("userfma/cht/csm000.cht");
    // ENTER opens the editor and the first ESC closes just that editor; DOWN and KEY_CLOSING are
    // then read by the list itself.
    vKeys({KEY_ENTER, KEY_ESC, KEY_DOWN, KEY_CLOSING});
    EXPECT_EQ(iIndicatorListScreen(), 322);
    EXPECT_EQ(sRead("userfma/cht/csm000.cht"), sBefore);
}

TEST_F(IndicatorList, TheChartScreensRunFromTheListAndLeadBackTo323) {
    std::vector<std::string> vRuns;
    vRegisterEntry("iTekDayMain", [&](T_EntryCall& c) {
        vRuns.push_back("day " + std::to_string(c.iCode));
        // The code an entry returns chooses the next screen: the first day run returns 173, which
        // runs the minute screen, its 172 leads back to the day screen, and 101 ends the chain
        // with 323. vRuns.size() tells the first run from the later ones.
        return vRuns.size() == 1 ? 173 : 101;
    });
    vRegisterEntry("iTekMin5Main", [&](T_EntryCall& c) {
        vRuns.push_back("min " + std::to_string(c.iCode));
        return 172;
    });
    vUser(0);
    vKeys({KEY_F8});
    EXPECT_EQ(iIndicatorListScreen(), 323);
    EXPECT_EQ(vRuns, (std::vector<std::string>{"day 172", "min 173", "day 172"}));
    // Clearing the record also makes the next day run count as the first again, so the same chain
    // is walked.
    vRuns.clear();
    std::filesystem::remove_all(sAt("userfma"));
    vKeys({KEY_DEL});
    EXPECT_EQ(iIndicatorListScreen(), 323) << "DEL on an empty list leaves for the day chart";
    EXPECT_EQ(vRuns.front(), "day 172");
}

}  // namespace
