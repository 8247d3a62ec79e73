// The alarm item pick on a 1024 x 768 headless screen with font 16, run by
// scripted keys over sources written into the temporary data root.
#include "support/DialogTestHost.h"
#include "support/FakeAlarmSession.h"
#include "alarm/AlarmSettingsSession.h"
#include "alarm/SelectDecisionDialog.h"
#include "foundation/KeyCode.h"
#include "formula/Decision.h"
#include "formula/FmaGroup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace N_TarnAlarm;

// Runs the alarm item pick modally with scripted keys and compares what the dialog holds
// afterwards: rows, focus, cursor colours, geometry and the chosen result. Each test builds the
// dialog, queues its keys with vScript and only then calls bDoModal. The rows are compared right
// after construction, so vWriteSources has to run before the dialog object is created. TearDown
// drops the session opener, so a fake session does not reach the next test.
class SelectDecisionDialog : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        for (const char* p : {"USERDEC", "DECISION", "USERFMA", "FORMULA"}) fs::create_directories(m_sRoot + "/" + p);
    }
    void TearDown() override {
        vSetAlarmSettingsSessionOpener(nullptr);
        guitest::C_DialogTest::TearDown();
    }
    // Gives the left list its two extra rows: one strategy with condition C001 and a variable of
    // 10, and one formula group with a single formula. A failed ASSERT leaves only this helper,
    // not the calling test.
    void vWriteSources() {
        C_Decision d;
        d.sName = "均線策略";
        d.vVariables.push_back({"$V_1", 10});
        const int i = d.iAddCondition();
        d.rCondition(i).Name = "黃金交叉";
        d.rCondition(i).Function_ID = "C001";
        ASSERT_TRUE(d.bSave(".\\USERDEC\\MA.DEC"));
        CFmaGroup g;
        g.vSetGroupName("型態");
        TFmaHeader h;
        vCopyFmaName(h.szName, 31, "UP3");
        vCopyFmaName(h.szPetName, 32, "連三紅");
        h.cCondition = 1;
        ASSERT_TRUE(g.bAddFormula(h, {}, {}, ""));
        ASSERT_TRUE(g.bSaveFile(".\\USERFMA\\SHAPE.FMA"));
    }
    static std::vector<std::string> vRows(const N_GUI::N_Controls::C_ListBox& l) {
        std::vector<std::string> v;
        for (const auto& t : l.m_vItems) v.push_back(t.sText);
        return v;
    }
};

TEST_F(SelectDecisionDialog, WithNoFilesTheBuiltInFolderListsTwentyItemsWithTheirArgument) {
    C_SelectDecisionDialog dlg;
    EXPECT_EQ((std::vector<std::string>{"內建警示項目"}), vRows(dlg.m_oLeft));
    const auto v = vRows(dlg.m_oRight);
    // ASSERT, because rows 0 and 19 are indexed below.
    ASSERT_EQ(20u, v.size());
    EXPECT_EQ("委買價高於(0)", v[0]);
    EXPECT_EQ("委賣量大於(0)", v[19]);
    vPaintBackground();
    // The surface is kept before the modal run and compared after it, which proves that the dialog
    // puts back the background it covered.
    const auto vBefore = vSurface();
    // The first Enter moves from the left list to the right one, Down goes to the second item and
    // the last Enter accepts it.
    vScript({{KEY_ENTER}, {KEY_DOWN}, {KEY_ENTER}});
    ASSERT_TRUE(dlg.bDoModal());
    EXPECT_TRUE(bEndedByScript());
    EXPECT_EQ(vBefore, vSurface());
    // While shown: the frame in colour 14 at the dialog's corner.
    ASSERT_FALSE(m_pSnap->m_vShots.empty());
    EXPECT_EQ(dwPal(14), dwShotAt(0, 272, 304));
    EXPECT_EQ("委買價低於", dlg.sGetItemName());
    EXPECT_EQ("委買價低於", dlg.sGetDecCondID());
    EXPECT_EQ("", dlg.sGetDecFile());
    // The "(0)" of the row text is no part of the item name; it comes back here as a number.
    EXPECT_EQ((std::vector<double>{0.0}), dlg.m_tResult.m_vArguments);
    // 30h x 10h centred, the lists split 0.4 / 0.6.
    EXPECT_EQ((std::vector<int32_t>{272, 304, 480, 160}),
              (std::vector<int32_t>{dlg.m_iX, dlg.m_iY, dlg.m_iWidth, dlg.m_iHeight}));
    // Margins and the gap between the lists are 4 pixels, so 480 - 12 = 468 is shared: 0.4 of it
    // is 187, and 281 remains for the right list.
    EXPECT_EQ((std::vector<int32_t>{276, 308, 187, 152}),
              (std::vector<int32_t>{dlg.m_oLeft.m_iX, dlg.m_oLeft.m_iY, dlg.m_oLeft.m_iWidth, dlg.m_oLeft.m_iHeight}));
    EXPECT_EQ((std::vector<int32_t>{467, 308, 281, 152}), (std::vector<int32_t>{dlg.m_oRight.m_iX, dlg.m_oRight.m_iY,
                                                                               dlg.m_oRight.m_iWidth,
                                                                               dlg.m_oRight.m_iHeight}));
}

TEST_F(SelectDecisionDialog, KeysMoveTheFocusAndCancel) {
    struct {
        std::vector<std::vector<int>> vScript;
        bool bChosen;
        int32_t iFocus;
    } const aCases[] = {
        {{{KEY_ESC}}, false, 1},
        {{{KEY_RIGHT}, {KEY_ESC}, {KEY_ESC}}, false, 1},
        {{{KEY_ENTER}, {KEY_LEFT}, {KEY_LEFT}, {KEY_ESC}}, false, 1},
        {{{KEY_RIGHT}, {KEY_RIGHT}, {KEY_ENTER}}, true, 2},
        {{{KEY_CLOSING}}, false, 1},
    };
    // Esc in the right list only steps back to the left, so the second case needs two. Left in the
    // left list and Right in the right list change nothing.
    for (const auto& c : aCases) {
        C_SelectDecisionDialog dlg;
        vScript(c.vScript);
        EXPECT_EQ(c.bChosen, dlg.bDoModal()) << c.vScript.size();
        EXPECT_EQ(c.iFocus, dlg.m_iFocus) << c.vScript.size();
        EXPECT_TRUE(bEndedByScript());
    }
}

TEST_F(SelectDecisionDialog, TheCursorColoursFollowTheFocus) {
    C_SelectDecisionDialog dlg;
    EXPECT_EQ(1, dlg.m_oLeft.m_iCurBkColor);
    EXPECT_EQ(0, dlg.m_oRight.m_bShowCursor);
    vScript({{KEY_RIGHT}, {KEY_ENTER}});
    ASSERT_TRUE(dlg.bDoModal());
    EXPECT_EQ(8, dlg.m_oLeft.m_iCurBkColor);
    EXPECT_EQ(1, dlg.m_oRight.m_bShowCursor);
}

TEST_F(SelectDecisionDialog, StrategyAndFormulaChoicesReachTheSessionWithTheirFiles) {
    vWriteSources();
    auto pSession = std::make_shared<alarmtest::C_FakeAlarmSession>();
    // Both dialogs below share this one session, so the condition indices run on from 0 to 1.
    vSetAlarmSettingsSessionOpener([pSession]() -> std::shared_ptr<I_AlarmSettingsSession> { return pSession; });
    pSession->m_vGroups.push_back({});
    {
        C_SelectDecisionDialog dlg;
        EXPECT_EQ((std::vector<std::string>{"內建警示項目", "均線策略", "型態"}), vRows(dlg.m_oLeft));
        vScript({{KEY_DOWN}, {KEY_ENTER}, {KEY_ENTER}});
        ASSERT_TRUE(dlg.bDoModal());
        EXPECT_EQ(".\\USERDEC\\MA.DEC", dlg.sGetDecFile());
        EXPECT_EQ("C001", dlg.sGetDecCondID());
        EXPECT_EQ((std::vector<double>{10}), dlg.m_tResult.m_vArguments);
        EXPECT_EQ(0, pSession->iAlarmManAddCondition(0, dlg.sGetDecFile(), dlg.sGetDecCondID()));
    }
    {
        C_SelectDecisionDialog dlg;
        // End reaches the last left row, the formula group.
        vScript({{KEY_END}, {KEY_ENTER}, {KEY_ENTER}});
        ASSERT_TRUE(dlg.bDoModal());
        EXPECT_EQ((std::vector<std::string>{"連三紅"}), vRows(dlg.m_oRight));
        // rfind from position 0 is a prefix test: a formula is handed on as a file below this
        // path, not as its .FMA file.
        EXPECT_EQ(0u, dlg.sGetDecFile().rfind(".\\UserAlam\\DEC\\FMA", 0)) << dlg.sGetDecFile();
        EXPECT_FALSE(dlg.sGetDecCondID().empty());
        EXPECT_EQ(1, pSession->iAlarmManAddCondition(0, dlg.sGetDecFile(), dlg.sGetDecCondID()));
    }
}

}  // namespace
