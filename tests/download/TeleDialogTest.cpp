// The download screen's dialog on a headless screen: its layout and
// colours, the keys of both modes and what each stores in TELE.SET, and the
// damaged-kinds report.
#include "download/DailyDownload.h"
#include "download/TeleDialog.h"
#include "download/TeleHistory.h"

#include "../foundation/TempDataRoot.h"
#include "../gui/GuiTestScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using N_TeleHistory::C_AllHisData;
using N_TeleHistory::C_TeleDialog;

class TeleDialogTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        vMakeRoot();
        std::filesystem::create_directories(sAt("SYSTEM/01"));
    }
    void TearDown() override {
        vRemoveRoot();
        guitest::C_GuiScreenTest::TearDown();
    }
    void vKeys(C_TeleDialog& d, const std::vector<int>& v) {
        for (int k : v) {
            N_GUI::T_GuiEvent ev = guitest::tKey(k);
            d.vOnKey(&ev);
        }
    }
    // The stored choice of a kind: -1 when TELE.SET has none.
    static int iStoredChoice(const std::string& sKey) {
        N_TeleHistory::C_TeleSetting s;
        bool b = false;
        return s.bGetChoice(sKey, b) ? int(b) : -1;
    }
};

TEST_F(TeleDialogTest, TheActionsTheMarksAndTheRowsHaveTheirTextsColoursAndPlaces) {
    C_AllHisData t;
    t.pFindKind("OI")->bChosen = false;
    C_TeleDialog d(t, rProgramTeleRunEnv());
    const int W = m_pScreen->m_nWidth, H = m_pScreen->m_nHeight;
    d.vSetRect(0, 0, W, H);
    d.vDraw();
    const int q = d.m_q;
    const std::vector<std::string> vActions = {"每日電傳", "更改設定", "電傳換版", "刪除中間檔", "日期全部重設", "離開"};
    ASSERT_EQ(6, d.m_tActions.iCount());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(vActions[i], d.m_tActions.m_vItems[i].sText);
        EXPECT_EQ(14, d.m_tActions.m_vItems[i].iColor);
        EXPECT_EQ(12, d.m_tActions.m_vItems[i].iCurColor);
    }
    ASSERT_EQ(t.iCount(), d.m_tKinds.iCount());
    // Row 0 (技術分析) chosen, row 1 (融資融券) not.
    EXPECT_EQ("o", d.m_tMarks.m_vItems[0].sText);
    EXPECT_EQ(" ", d.m_tMarks.m_vItems[1].sText);
    EXPECT_EQ(12, d.m_tMarks.m_vItems[1].iColor);
    EXPECT_EQ(14, d.m_tKinds.m_vItems[0].iColor);
    EXPECT_EQ(12, d.m_tKinds.m_vItems[0].iCurColor);
    EXPECT_EQ(7, d.m_tKinds.m_vItems[1].iColor);
    EXPECT_EQ(7, d.m_tKinds.m_vItems[1].iCurColor);
    EXPECT_EQ(t.sKindLine(0), d.m_tKinds.m_vItems[0].sText);
    EXPECT_EQ("電 傳 作 業", d.m_tActionTitle.m_sText);
    EXPECT_EQ("電 傳 設 定", d.m_tSettingsTitle.m_sText);
    EXPECT_EQ("操作按鍵: 空格 方向鍵 ENTER ESC", d.m_tKeyHelp.m_sText);
    // The panel 27q wide and centred; the action list 6q x 6q; the kinds
    // part from 9q, the mark column q and the text column 18q.
    EXPECT_EQ((W - 27 * q) / 2, d.m_iPanelX);
    EXPECT_EQ(6 * q, d.m_tActions.m_iWidth);
    EXPECT_GE(d.m_tActions.m_iHeight, 6 * q);
    EXPECT_GE(d.m_tActions.m_iPageRows, 6);
    EXPECT_EQ(d.m_iPanelX + 9 * q + q / 2, d.m_tMarks.m_iX);
    EXPECT_EQ(q, d.m_tMarks.m_iWidth);
    EXPECT_EQ(18 * q, d.m_tKinds.m_iWidth);
    // Both columns page together.
    EXPECT_GT(d.m_tKinds.m_iPageRows, 8);
    EXPECT_EQ(d.m_tKinds.m_iPageRows, d.m_tMarks.m_iPageRows);
    // The double frame of the action box in colour 10, the dialog's in 14.
    EXPECT_GT(iCount(d.m_iPanelX, d.m_iPanelY + q, d.m_iPanelX + 7 * q, d.m_iPanelY + q + d.m_iActionBoxHeight, 10), 20 * q);
    EXPECT_GT(iCount(0, 0, W - 1, 0, 14), W / 2);
    EXPECT_FALSE(d.m_bSettingsMode);
}

struct T_KeyCase {
    const char* pszName;
    std::vector<int> vKeys;
    int iResult;       // m_iResult after the keys
    int iStoredDm;     // DM's choice in TELE.SET, -1 none
    bool bSettings;    // settings mode after the keys
};

TEST_F(TeleDialogTest, TheKeysOfBothModesStoreWhatTheyShould) {
    const std::vector<T_KeyCase> vCases = {
        {"ESC in operations leaves and stores nothing", {27}, 1, -1, false},
        {"離開 leaves and stores nothing", {136, 136, 136, 136, 136, 13}, 1, -1, false},
        {"更改設定, SPACE on 技術分析, ESC stores the choices", {136, 13, 32, 27}, 0, 0, false},
        {"ESC in settings without a change stores both", {136, 13, 27}, 0, 1, false},
        {"the closing code with nothing due leaves", {N_GUI::GUI_CODE_CLOSING}, 1, -1, false},
        {"UP at the top stays on 每日電傳, DOWN DOWN UP lands on 更改設定", {134, 136, 136, 134, 13}, 0, -1, true},
    };
    for (const T_KeyCase& c : vCases) {
        vRemoveRoot();
        vMakeRoot();
        std::filesystem::create_directories(sAt("SYSTEM/01"));
        C_AllHisData t;
        C_TeleDialog d(t, rProgramTeleRunEnv());
        d.vSetRect(0, 0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
        vKeys(d, c.vKeys);
        EXPECT_EQ(c.iResult, d.m_iResult) << c.pszName;
        EXPECT_EQ(c.bSettings, d.m_bSettingsMode) << c.pszName;
        EXPECT_EQ(c.iStoredDm, iStoredChoice("DM")) << c.pszName;
    }
}

TEST_F(TeleDialogTest, SpaceOnARowWithoutANameChangesNothing) {
    C_AllHisData t;
    t.rRow(0).sName.clear();
    C_TeleDialog d(t, rProgramTeleRunEnv());
    d.vSetRect(0, 0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
    vKeys(d, {136, 13, 32});
    EXPECT_TRUE(t.rRow(0).bChosen);
    EXPECT_EQ("o", d.m_tMarks.m_vItems[0].sText);
    // The next row toggles.
    vKeys(d, {136, 32});
    EXPECT_FALSE(t.rRow(1).bChosen);
    EXPECT_EQ(" ", d.m_tMarks.m_vItems[1].sText);
    EXPECT_EQ(7, d.m_tKinds.m_vItems[1].iColor);
}

TEST_F(TeleDialogTest, ResettingAllDatesGivesEveryNamedDataKindTheRangeAndLeavesTheOptionRows) {
    C_AllHisData t;
    t.rRow(2).sName.clear();
    C_TeleDialog d(t, rProgramTeleRunEnv());
    d.vSetRect(0, 0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
    int iAsked = 0;
    d.m_fnPickRange = [&](int32_t& a, int32_t& b) {
        ++iAsked;
        a = 19720;
        b = 19727;
        return true;
    };
    vKeys(d, {136, 13, 'd'});
    EXPECT_EQ(1, iAsked);
    EXPECT_EQ(19720, t.lGetStartDate(0));
    EXPECT_EQ(19727, t.lGetEndDate(0));
    EXPECT_EQ(0, t.pFindKind("SUBS")->lStartDay);
    EXPECT_NE(19720, t.lGetStartDate(2));
    EXPECT_EQ(t.sKindLine(0), d.m_tKinds.m_vItems[0].sText);
    // A cancelled pick changes no range.
    d.m_fnPickRange = [](int32_t&, int32_t&) { return false; };
    vKeys(d, {13});
    EXPECT_EQ(19720, t.lGetStartDate(0));
}

TEST(TeleDamagedKinds, TwoNamesShareALineAndTheTextStopsAt300Bytes) {
    EXPECT_EQ("資料毀損,請洽客服!\n錯誤:\n技術分析 融資融券 \n", N_TeleHistory::sDamagedKindsText({"技術分析", "融資融券"}));
    EXPECT_EQ("資料毀損,請洽客服!\n錯誤:\n技術分析 融資融券 \n國際金融 ",
              N_TeleHistory::sDamagedKindsText({"技術分析", "融資融券", "國際金融"}));
    const std::vector<std::string> vMany(40, "國際原物料");
    const std::string s = N_TeleHistory::sDamagedKindsText(vMany);
    EXPECT_LE(s.size(), 300u);
    EXPECT_GT(s.size(), 250u);
}

}  // namespace
