// The switch list and the interval dialog with scripted events on a
// headless screen.
#include "support/GuiTestScreen.h"
#include "gui/SwitchDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace N_DialogBoxes;

namespace {

class SwitchDialogTest : public guitest::C_GuiScreenTest {
protected:
    // Builds new settings on each call, starting as false, true, false. The tests keep the shared
    // pointers, so they can read what the dialog wrote after it has closed.
    std::vector<std::shared_ptr<BoolSetting>> vSettings() {
        return {std::make_shared<BoolSetting>("0123456789", false), std::make_shared<BoolSetting>("second", true),
                std::make_shared<BoolSetting>("third", false)};
    }
    void vClick(int iCode, int x, int y) { m_pHost->vPost(iCode, 1, x, y); }
    // Queues one character event per byte. The cast keeps a byte above 0x7F from arriving as a
    // negative number where char is signed.
    void vType(const std::string& s) {
        for (char c : s) m_pHost->vPost(0xFF70, 1, static_cast<unsigned char>(c), 0);
    }
    static std::vector<bool> vValues(const std::vector<std::shared_ptr<BoolSetting>>& v) {
        std::vector<bool> b;
        for (const auto& p : v) b.push_back(p->m_bValue);
        return b;
    }
};

TEST_F(SwitchDialogTest, SizeAndRefusedLists) {
    C_OtherSwitchDialog d;
    EXPECT_FALSE(d.bSetSettings({}));
    EXPECT_FALSE(d.bSetSettings({std::make_shared<BoolSetting>("", true)}));
    ASSERT_TRUE(d.bSetSettings(vSettings()));
    const int F = iGetFontSize();
    // Ten bytes are below the minimum of 21 half-width columns, so with F at 16 the width is 11.5
    // * 16 + 6 = 190.
    EXPECT_EQ(d.m_iWidth, static_cast<int>((21 * 0.5 + 1) * F + 6)) << "a 10-byte name: at least 21";
    EXPECT_EQ(d.m_iHeight, F * 6 + 6);
    EXPECT_EQ(d.m_tNames.m_iX, d.m_tMarks.m_iX + 2 * F);
}

TEST_F(SwitchDialogTest, EscUndoesEveryToggleAndEnterKeepsThem) {
    vClear(5);
    const auto before = vSurface();
    auto v = vSettings();
    {
        C_OtherSwitchDialog d;
        ASSERT_TRUE(d.bSetSettings(v));
        // 32 toggles the current row and 136 moves down, so the values flip to true, false, true
        // before 27 puts the opening ones back. The keys are queued first because vRun does not
        // return until one of them closes the dialog.
        for (int k : {32, 136, 32, 136, 32, 27}) m_pHost->vPost(k);
        d.vRun();
    }
    EXPECT_EQ(vValues(v), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(vSurface(), before) << "the screen under the dialog came back";
    {
        C_OtherSwitchDialog d;
        ASSERT_TRUE(d.bSetSettings(v));
        // Row 0 is passed over, rows 1 and 2 flip, and 13 keeps the result.
        for (int k : {136, 32, 136, 32, 13}) m_pHost->vPost(k);
        d.vRun();
    }
    EXPECT_EQ(vValues(v), (std::vector<bool>{false, false, true}));
}

TEST_F(SwitchDialogTest, ClicksKeepBothListsOnOneRowAndDoubleClicksToggle) {
    auto v = vSettings();
    C_OtherSwitchDialog d;
    ASSERT_TRUE(d.bSetSettings(v));
    const int F = iGetFontSize();
    // A click in either list moves both to the row hit. The 32 that follows turns the third value
    // on, and the double click further down turns the first on.
    vClick(0xFFDC, d.m_tMarks.m_iX + 3, d.m_tMarks.m_iY + 2 * F + 3);  // the mark list, third row
    m_pHost->vPost(32);
    vClick(0xFFDC, d.m_tNames.m_iX + 3, d.m_tNames.m_iY + 3);  // the name list, first row
    vClick(0xFFDE, d.m_tNames.m_iX + 3, d.m_tNames.m_iY + 3);
    m_pHost->vPost(13);
    d.vRun();
    EXPECT_EQ(d.m_tNames.iGetCurSel(), 0);
    EXPECT_EQ(d.m_tMarks.iGetCurSel(), 0);
    EXPECT_EQ(vValues(v), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(d.m_tMarks.m_vItems[0].sText, " o ");

    // The cancel button acts as ESC.
    C_OtherSwitchDialog e;
    ASSERT_TRUE(e.bSetSettings(v));
    // Turns the first value off, so that the cancel click has something to undo.
    m_pHost->vPost(32);
    vClick(0xFFDC, e.m_tCancel.m_iX + 3, e.m_tCancel.m_iY + 3);
    e.vRun();
    EXPECT_EQ(vValues(v), (std::vector<bool>{true, true, true})) << "back to the values it opened with";
}

TEST_F(SwitchDialogTest, TheIntervalDialog) {
    struct {
        int seconds;  // 0: not set
        std::string typed;
        bool ok;
        int ms;
        bool enter;
    } cases[] = {
        {0, "1", false, 0, true},
        {0, "15", true, 15000, true},
        {0, "", false, 0, true},
        {30, "", true, 30000, true},
        {30, "5", true, 0, false},  // ESC: nothing read
    };
    for (const auto& c : cases) {
        C_SetTimeDialog d(0);
        if (c.seconds) d.vSetValue(c.seconds);
        vType(c.typed);
        m_pHost->vPost(c.enter ? 13 : 27);
        EXPECT_EQ(d.bDoModal(), c.enter) << c.typed;
        int32_t ms = -1;
        // After ESC the typed 5 must not have reached m_iValue, which still holds the 30 set
        // before the run.
        if (!c.enter) {
            EXPECT_EQ(d.m_iValue, 30);
            continue;
        }
        // The call both checks and converts: a typed 1 is turned down, while 15 gives 15000.
        EXPECT_EQ(d.bGetMilliseconds(ms), c.ok) << c.typed;
        if (c.ok) {
            EXPECT_EQ(ms, c.ms) << c.typed;
        }
    }
    C_SetTimeDialog one(1);
    one.vSetValue(0);
    EXPECT_EQ(one.m_tEdit.sGetText(), "1");
    EXPECT_EQ(one.m_tCaption.m_sText, "自動更新時間：");
    C_SetTimeDialog none(7);
    EXPECT_EQ(none.m_tCaption.m_sText, "");
}

TEST_F(SwitchDialogTest, TheSortKindReadsWholeNumbersOnACentredBox) {
    EXPECT_EQ(C_SetTimeDialog(C_SetTimeDialog::kSortSeconds).m_tCaption.m_sText, "自動排序時間(秒)：");
    struct {
        std::string typed;
        int value;
    } cases[] = {{"", 0}, {"5", 5}, {" -2x", -2}};
    for (const auto& c : cases) {
        C_SetTimeDialog d(C_SetTimeDialog::kSortSeconds);
        // Empties the field so that the typed text is all there is to read. Reading skips a
        // leading blank, takes a sign and stops at the first character that is not a digit, so "
        // -2x" gives -2.
        d.m_tEdit.vSetTextOfEdit("");
        vType(c.typed);
        m_pHost->vPost(13);
        ASSERT_TRUE(d.bDoModal()) << c.typed;
        EXPECT_EQ(d.m_iValue, c.value) << c.typed;
        const int F = d.m_tCaption.iFontSize();
        EXPECT_EQ(d.m_iWidth, 15 * F + 6);
        EXPECT_EQ(d.m_iHeight, 2 * F + 6);
        // With F at 16 on a screen 1024 wide, the box is 246 wide and starts at (1024 - 246) / 2 =
        // 389.
        EXPECT_EQ(d.m_iX, (iGetScreenWidth() - 15 * F - 6) / 2);
    }
}

}  // namespace
