// Layout scenarios in a temporary data root with the real archives: the
// first run, saving into a group, switching to another and what the switch
// leaves behind, the answers of the question, group names and the choosers.
#include "frame/LayoutScenario.h"

#include "support/DialogTestHost.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "display/TextOut.h"
#include "frame/MenuEngine.h"
#include "frame/UserDataBackup.h"
#include "foundation/KeyCode.h"
#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace N_Frame;

namespace {

class C_FixedChooser : public I_LayoutScenarioChooser {
public:
    int iMenuSaveLayoutScenario() override {
        ++m_iCalls;
        return m_iGroup;
    }
    int m_iGroup = 0;
    int m_iCalls = 0;
};

class C_QuietReporter : public I_BackupReporter {
public:
    void vMessage(const std::string& s) override { m_sLog += "box:" + s + ";"; }
    void vShowLoading(const std::string&) override {}
    void vTrace(const std::string&) override {}
    std::string m_sLog;
};

class LayoutScenarioTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        vSetLayoutScenarioChooser(&m_chooser);
        vSetBackupReporter(&m_reporter);
        g_tCycle.byLayoutReload = 0;
        g_iLayoutGroup = 9;
        g_iLayoutCategory = 0;
    }
    void TearDown() override {
        vSetLayoutScenarioChooser(nullptr);
        vSetBackupReporter(nullptr);
        g_tCycle.byLayoutReload = 0;
        C_DialogTest::TearDown();
    }
    std::string sNative(const std::string& sProgramPath) const { return N_Platform::sNativePath(sProgramPath); }
    bool bExists(const std::string& sProgramPath) const { return std::filesystem::exists(sNative(sProgramPath)); }
    void vWriteUserFile(const std::string& sText) {
        const std::filesystem::path p(sNative("SYSTEM\\01\\MYQUOTE.SET"));
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << sText;
    }
    std::string sUserFile() {
        std::ifstream f(sNative("SYSTEM\\01\\MYQUOTE.SET"), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Group and version stored in LAYOUTSET.DAT, -1 when absent.
    int iStoredGroup(std::string* psVersion = nullptr) {
        C_DataSet ds;
        C_ScreenSetting::bLoadFirstWindowSetting(ds, kLayoutSettingsFile);
        C_DataSetTable* t = ds.pFindTable("情境看盤");
        if (!t) return -1;
        C_DataSetRow r = t->tBegin();
        if (!r.bIsValid()) return -1;
        if (psVersion) *psVersion = r.tGetCell("紀錄檔版本").sGetString();
        return r.tGetCell("情境看盤設定組別").lGetInt32();
    }
    void vSaveInto(int iGroup, const std::string& sContent) {
        vWriteUserFile(sContent);
        m_chooser.m_iGroup = iGroup;
        ASSERT_TRUE(bSaveLayoutScenario());
    }

    C_FixedChooser m_chooser;
    C_QuietReporter m_reporter;
};

TEST_F(LayoutScenarioTest, FirstRunBacksUpGroupNineAndWritesNoSettings) {
    vWriteUserFile("start");
    EXPECT_TRUE(bLoadLayoutScenarioSettings());
    EXPECT_EQ(g_iLayoutGroup, 9);
    EXPECT_TRUE(bExists(sCustomLayoutArchive(9)));
    EXPECT_FALSE(bExists(sFirstWindowFile(kLayoutSettingsFile, true)));
    // The archive is there now: a second first run backs nothing up.
    EXPECT_FALSE(bLoadLayoutScenarioSettings());
}

TEST_F(LayoutScenarioTest, SaveThenSwitchRestoresTheOtherGroup) {
    vSaveInto(5, "five");
    vSaveInto(3, "three");
    EXPECT_EQ(iStoredGroup(), 3);
    EXPECT_EQ(sUserFile(), "three");

    vScript({{'N'}});
    EXPECT_TRUE(bSwitchLayoutScenario(kLoadLayoutKeyFirst + 5));
    EXPECT_TRUE(bEndedByScript());
    EXPECT_EQ(sUserFile(), "five");
    std::string sVersion;
    EXPECT_EQ(iStoredGroup(&sVersion), 5);
    EXPECT_EQ(sVersion, "1.0");
    EXPECT_EQ(g_iLayoutGroup, 5);
    EXPECT_TRUE(bLayoutReloadPending());
}

TEST_F(LayoutScenarioTest, SwitchAnswersAndRefusals) {
    vSaveInto(5, "five");
    vWriteUserFile("now");
    // ESC: nothing changes.
    vScript({{27}});
    EXPECT_FALSE(bSwitchLayoutScenario(kLoadLayoutKeyFirst + 5));
    EXPECT_EQ(sUserFile(), "now");
    // ENTER saves first; saving into the target itself ends the switch.
    m_chooser.m_iGroup = 5;
    vScript({{13}});
    EXPECT_FALSE(bSwitchLayoutScenario(kLoadLayoutKeyFirst + 5));
    EXPECT_EQ(m_chooser.m_iCalls, 2);
    EXPECT_FALSE(bLayoutReloadPending());
    EXPECT_EQ(sUserFile(), "now");
    // ENTER with a save elsewhere goes on with the switch.
    vSaveInto(7, "seven");
    m_chooser.m_iGroup = 2;
    vScript({{13}});
    EXPECT_TRUE(bSwitchLayoutScenario(kLoadLayoutKeyFirst + 7));
    EXPECT_EQ(sUserFile(), "seven");
    EXPECT_TRUE(bExists(sCustomLayoutArchive(2)));
    // A group never saved, and keys that are no group.
    g_tCycle.byLayoutReload = 0;
    m_reporter.m_sLog.clear();
    EXPECT_FALSE(bSwitchLayoutScenario(kLoadLayoutKeyFirst + 1));
    EXPECT_NE(m_reporter.m_sLog.find("此組情境看盤設定尚未儲存！"), std::string::npos);
    EXPECT_FALSE(bSwitchLayoutScenario(kLoadLayoutKeyFirst - 1));
    EXPECT_FALSE(bSwitchLayoutScenario(kLoadLayoutKeyLast + 1));
    EXPECT_FALSE(bLayoutReloadPending());
}

TEST_F(LayoutScenarioTest, OlderSettingsDropTheOptionQuoteTable) {
    C_DataSet set;
    C_DataSetTableRef(set.pTable("選擇權畫面報價設定")).bAddInt32Column("x");
    C_DataSetTableRef(set.pTable("其他")).bAddInt32Column("y");
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(set));
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable("情境看盤");
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("名稱", "");
    ref.bAddStringColumn("紀錄檔版本", "");
    ref.bAddInt32Column("情境看盤設定類別");
    ref.bAddInt32Column("情境看盤設定組別");
    C_DataSetRow r = t->tBegin();
    r.vAppendRow();
    r.tGetCell("名稱").vSetString("情境看盤");
    r.tGetCell("紀錄檔版本").vSetString("0.9");
    r.tGetCell("情境看盤設定組別").vSetInt32(4);
    ASSERT_TRUE(C_ScreenSetting::bSaveFirstWindowSetting(ds, kLayoutSettingsFile));

    EXPECT_TRUE(bLoadLayoutScenarioSettings());
    EXPECT_EQ(g_iLayoutGroup, 4);
    C_DataSet back;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(back));
    EXPECT_FALSE(back.bHasTable("選擇權畫面報價設定"));
    EXPECT_TRUE(back.bHasTable("其他"));
    std::string sVersion;
    iStoredGroup(&sVersion);
    EXPECT_EQ(sVersion, "0.9");  // the settings file itself is left alone
}

TEST_F(LayoutScenarioTest, GroupNamesCustomOverDefault) {
    std::string s;
    EXPECT_FALSE(sGetLayoutName(3, s, false));
    vSetLayoutName(3, "盤中");
    EXPECT_TRUE(sGetLayoutName(3, s, false));
    EXPECT_EQ(s, "盤中");
    EXPECT_TRUE(sGetLayoutName(4, s, false));
    EXPECT_EQ(s, "");
    vSetLayoutName(4, "盤後");
    EXPECT_TRUE(sGetLayoutName(4, s, false));
    EXPECT_EQ(s, "盤後");
    EXPECT_TRUE(sGetLayoutName(3, s, false));
    EXPECT_EQ(s, "盤中");
}

TEST_F(LayoutScenarioTest, ChoosersAnswerGroupsAndKeys) {
    vSetLayoutScenarioChooser(nullptr);
    vWriteUserFile("x");
    struct Case {
        std::vector<std::vector<int>> vKeys;
        int iWant;
    };
    for (const Case& c : std::vector<Case>{{{{'3'}}, kLoadLayoutKeyFirst + 2},
                                           {{{'0'}}, kLoadLayoutKeyFirst + 9},
                                           {{{'Q'}}, 'Q'},
                                           {{{27}}, 27}}) {
        vScript(c.vKeys);
        EXPECT_EQ(iMenuLayoutScenario(), c.iWant);
        EXPECT_TRUE(bEndedByScript());
    }
    // The built-in save chooser: '4' is group 3, Q leaves.
    vScript({{'4'}});
    EXPECT_EQ(iMenuSaveLayoutScenario(), 3);
    vScript({{'Q'}});
    EXPECT_EQ(iMenuSaveLayoutScenario(), -1);
}

// The built-in save chooser: a dashed rule under its title, the cursor on
// the title (ENTER chooses nothing), and a name field that stays inside
// the box.
TEST_F(LayoutScenarioTest, TheSaveChooserStartsOnItsTitleUnderADashedRule) {
    vSetLayoutScenarioChooser(nullptr);
    vWriteUserFile("x");
    // The name field is measured in the resolution's font, the box in the
    // main font: here they are the same, as on a screen of its own mode.
    {
        C_TextPen tPen;
        ASSERT_NE(tPen.m_pFont, nullptr);
        ASSERT_TRUE(bSetFontSize(tPen.m_pFont->m_nSize));
    }
    // The box: thirteen items of 25 bytes at most.
    std::vector<std::string> vItems(13, std::string(25, 'x'));
    std::vector<char*> vPtr;
    for (std::string& s : vItems) vPtr.push_back(s.data());
    int32_t l = 0, t = 0, r = 0, b = 0;
    vListMenuBox(vPtr.data(), 13, l, t, r, b);
    const int F = iGetFontSize();
    struct Case {
        std::vector<std::vector<int>> vKeys;
        int iWant;
    };
    for (const Case& c : std::vector<Case>{{{{KEY_ENTER}}, -1},
                                           {{{KEY_DOWN}, {KEY_DOWN}, {KEY_ENTER}}, 0},
                                           {{{KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {'E'}, {KEY_ENTER}, {KEY_ESC}}, -1},
                                           {{{'4'}}, 3}}) {
        vScript(c.vKeys);
        EXPECT_EQ(iMenuSaveLayoutScenario(), c.iWant) << c.vKeys.size();
        EXPECT_TRUE(bEndedByScript());
        ASSERT_FALSE(m_pSnap->m_vShots.empty());
        // Item 1 in the test font: its bytes' bits on the first glyph row of each half-width cell.
        std::string sRule;
        for (int i = 0; i < 25; ++i) {
            uint8_t by = 0;
            for (int k = 0; k < 8; ++k)
                if (dwShotAt(0, l + 7 + i * (F / 2) + k, t + 7 + F) == dwPal(14)) by |= static_cast<uint8_t>(0x80 >> k);
            sRule += static_cast<char>(by);
        }
        EXPECT_EQ(sRule, std::string(25, '-')) << c.vKeys.size();
        // The box's green border beside every item row, in every picture.
        for (size_t i = 0; i + 1 < m_pSnap->m_vShots.size(); ++i)
            for (int y = t + 7; y < b - 6; y += 4) ASSERT_EQ(dwShotAt(i, r - 1, y), dwPal(10)) << i << " " << y << " " << c.vKeys.size();
    }
}

}  // namespace
