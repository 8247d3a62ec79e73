// Split dialogs: the cut rectangles of the layout-scenario question and the
// chart-label entry, the refusals of the component map, the ending keys and
// button clicks, and the edit field writing into the caller's string.
#include "support/DialogTestHost.h"
#include "gui/SplitDialog.h"
#include "gui/YesNoDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace N_DialogBoxes;

namespace {

class SplitDialogTest : public guitest::C_DialogTest {
protected:
    // The question asked before a layout scenario is switched.
    static void vScenarioQuestion(C_SplitDialog& d) {
        d.vSetSize(25, 6);
        d.vAddText(0, "即將切換到其他情境看盤畫面，請選擇是否儲存目前\n環境設定，按下<Enter>後可以選擇儲存組別", 2.0 / 3);
        d.vAddButton(1, 2, "<Enter>儲存", 13, 1.0 / 3);
        d.vAddButton(1, 3, "<No>不儲存", 'N', 0.5);
        d.vAddButton(2, 4, "<ESC>取消選擇", 27, 0.5);
    }
    static std::string sRect(const N_GUI::C_Control* p) {
        if (!p) return "none";
        return std::to_string(p->m_iX) + "," + std::to_string(p->m_iY) + "," + std::to_string(p->m_iWidth) + "," +
               std::to_string(p->m_iHeight);
    }
};

TEST_F(SplitDialogTest, ScenarioQuestionComponentRectangles) {
    C_SplitDialog d;
    vScenarioQuestion(d);
    // 25 x 6 cells of 16 and a border of 5: 410 x 106 centred at (307, 331).
    EXPECT_EQ(sRect(&d), "307,331,410,106");
    auto& m = d.m_pApplication->m_mapComponents;
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(sRect(m[0]), "312,336,400,64");
    EXPECT_EQ(sRect(m[2]), "312,400,133,32");
    EXPECT_EQ(sRect(m[3]), "445,400,134,32");
    // The last cut is clipped to the inner area.
    EXPECT_EQ(sRect(m[4]), "579,400,133,32");
    // Parts inside: the two text lines and the labels are centred.
    auto* pText = static_cast<C_TextItem*>(m[0]);
    EXPECT_EQ(iBoxLineCount(pText->m_oText), 2);
    EXPECT_EQ(sRect(&pText->m_oText), std::to_string(312 + (400 - 46 * 8) / 2) + ",352,368,32");
    EXPECT_EQ(sRect(&static_cast<C_ButtonItem*>(m[2])->m_oLabel), std::to_string(312 + (133 - 88) / 2) + ",408,88,16");
    EXPECT_EQ(d.m_vKeys, (std::vector<int>{13, 'N', 27}));
}

TEST_F(SplitDialogTest, ChartLabelEntrySplitsComponentZero) {
    std::string sLabel = "舊";
    C_SplitDialog d;
    d.vSetSize(20, 4);
    d.vAddText(0, "文字：", 1.0 / 3);
    d.vAddEdit(&sLabel, 0.8);
    d.vAddText(1, "(文字長度需在20個中文字之內)", 0.5);
    d.vAddButton(1, 4, "確定(Enter)", 13, 0.5);
    d.vAddButton(2, 3, "取消(ESC)", 27, 0);
    auto& m = d.m_pApplication->m_mapComponents;
    // 330 x 74 at (347, 347); inner area 320 x 64 from (352, 352).
    EXPECT_EQ(sRect(m[0]), "352,352,64,21");
    EXPECT_EQ(sRect(m[2]), "416,352,256,21");
    EXPECT_EQ(sRect(m[1]), "352,373,320,22");
    EXPECT_EQ(sRect(m[4]), "352,395,160,21");
    EXPECT_EQ(sRect(m[3]), "512,395,160,21");
    auto* pEdit = static_cast<C_EditItem*>(m[2]);
    EXPECT_EQ(sRect(&pEdit->m_oEdit), "424,354,240,16");
    EXPECT_EQ(pEdit->m_oEdit.pText()->m_iMaxLen, 40);

    // Typing reaches the caller's string after every key, ESC or not.
    ASSERT_TRUE(d.m_pApplication->bFocusEditComponent());
    vScript({tChar("新"), {32}, tChar(" "), tChar("a"), {27}});
    EXPECT_FALSE(d.bDoModal());
    EXPECT_EQ(d.m_iResultKey, 27);
    EXPECT_EQ(sLabel, "舊新a");  // SPACE is not allowed
}

TEST_F(SplitDialogTest, RefusalsAreTracedAndChangeNothing) {
    C_SplitDialog d;
    d.vSetSize(10, 4);
    std::string s;
    d.vAddEdit(&s, 0.5);  // no component 0 yet
    EXPECT_TRUE(bTraced("此元件不在Map中[..\\..\\..\\Util\\dialog][2405]"));
    EXPECT_EQ(d.m_pApplication->m_mapComponents.count(2), 0u);
    d.vAddText(0, "first", 0.5);
    auto* pFirst = d.m_pApplication->m_mapComponents[0];
    d.vAddText(0, "second", 0.5);
    EXPECT_TRUE(bTraced("元件判別碼重覆[..\\..\\..\\Util\\dialog][2484]"));
    EXPECT_EQ(d.m_pApplication->m_mapComponents[0], pFirst);
    EXPECT_EQ(static_cast<C_TextItem*>(pFirst)->m_oText.sGetText(), "first");
    d.vAddButton(3, 5, "x", 'X', 0.5);
    EXPECT_TRUE(bTraced("分割模式不合法[..\\..\\..\\Util\\dialog][2541]"));
    EXPECT_EQ(d.m_pApplication->m_mapComponents.count(5), 0u);
    EXPECT_FALSE(d.m_pApplication->bHasComponent(9));
    EXPECT_TRUE(bTraced("此元件不在Map中[..\\..\\..\\Util\\dialog][2386]"));
    EXPECT_FALSE(d.m_pApplication->bFocusEditComponent());
}

TEST_F(SplitDialogTest, EndingKeysAndClicks) {
    struct Case {
        std::vector<std::vector<int>> vScript;
        bool bWant;
        int iKey;
        const char* pszWhat;
    };
    const std::vector<Case> cases = {
        {{{'N'}}, true, 'N', "N"},
        {{{13}}, true, 13, "ENTER"},
        {{{'X'}, {27}}, false, 27, "ESC after a key no button has"},
        {{{0xFC19}}, false, 0xFC19, "closing"},
        {{{0xFFDC, 1, 500, 410}}, true, 'N', "a click on <No>"},
        {{{0xFFDC, 1, 340, 410}}, true, 13, "a click on <Enter>"},
        {{{0xFFDC, 1, 320, 410}, {'N'}}, true, 'N', "a click beside a label answers nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        vPaintBackground();
        const auto before = vSurface();
        vScript(c.vScript);
        C_SplitDialog d;
        vScenarioQuestion(d);
        EXPECT_EQ(d.bDoModal(), c.bWant);
        EXPECT_EQ(d.m_iResultKey, c.iKey);
        EXPECT_EQ(vSurface(), before);
    }
    // The redraw key ends it and stays for the screen behind.
    vScript({{0xFF69}});
    C_SplitDialog d;
    vScenarioQuestion(d);
    EXPECT_FALSE(d.bDoModal());
    ASSERT_FALSE(pInputQueue(0)->events.empty());
    EXPECT_EQ(pInputQueue(0)->events.back().wCode, 0xFF69);
}

TEST_F(SplitDialogTest, DrawingFramesAndBlackComponents) {
    vScript({{'N'}});
    C_SplitDialog d;
    vScenarioQuestion(d);
    ASSERT_TRUE(d.bDoModal());
    ASSERT_FALSE(m_pSnap->m_vShots.empty());
    EXPECT_EQ(dwShotAt(0, 307, 331), dwPal(10));  // light-green edge
    EXPECT_EQ(dwShotAt(0, 308, 332), dwPal(15));  // white frame one pixel in
    EXPECT_EQ(dwShotAt(0, 310, 340), dwPal(10));
    EXPECT_EQ(dwShotAt(0, 313, 337), dwPal(0));   // the text component is black
    EXPECT_EQ(dwShotAt(0, 713, 420), dwPal(10));  // clipped off the last button
    EXPECT_EQ(sShotText(0, 312 + (133 - 88) / 2, 408, 11, 11), "<Enter>儲存");
}

}  // namespace
