// The user font settings dialog: its layout, the rows offered, moving,
// confirming, cancelling, saving the unified font, and the screen put back.
#include "display/FontSizeDialog.h"
#include "foundation/KeyCode.h"
#include "support/ScreenFixture.h"

#include <vector>

namespace {

// The pixel numbers in these tests hold for a main size of 24, so SetUp stops a test at once if
// the screen starts with another.
class FontSizeDialogTest : public ScreenFixture {
protected:
    void SetUp() override {
        vStart("1024x768");
        ASSERT_EQ(iGetFontSize(), 24);
    }
    void vKeys(std::initializer_list<int> keys) {
        for (int k : keys) vKey(k);
    }
};

// The numbers follow from the main size 24: the box is 12 * 24 = 288 wide and centred, (1024 -
// 288) / 2 = 368. Five rows of 30 pixels from 248 end at 398, just inside the bottom at 401.
TEST_F(FontSizeDialogTest, LayoutFollowsTheMainSizeAndTheRows) {
    C_FontSizeDialog d;
    EXPECT_EQ(d.m_iKind, 2);
    EXPECT_EQ(d.m_iRows, 5);
    EXPECT_EQ(d.m_iTop, 203);
    EXPECT_EQ(d.m_iTitleY, 206);
    EXPECT_EQ(d.m_iFirstRowY, 242);
    EXPECT_EQ(d.m_iBottom, 401);
    EXPECT_EQ(d.iBoxWidth(), 288);
    EXPECT_EQ(d.iBoxLeft(), 368);
}

// Rows stand for 16, 20, 24, 32 and 40 in that order, and the current size is preselected. Left
// and right move like up and down: from 24, two lefts and a right go 20, 16, 20.
TEST_F(FontSizeDialogTest, KeysChooseTheSecondSize) {
    struct Case {
        const char* name;
        int rows, current;
        std::vector<int> keys;
        int result, size;
    };
    const Case cases[] = {
        {"3 rows: 40 preselects the last", 3, 40, {KEY_ENTER}, 1, 24},
        {"3 rows offer 16 20 24 only", 3, 16, {KEY_END, KEY_ENTER}, 1, 24},
        {"up on the first row selects the last", 5, 16, {KEY_UP, KEY_ENTER}, 1, 40},
        {"down on the last row selects the first", 5, 40, {KEY_DOWN, KEY_ENTER}, 1, 16},
        {"left and right", 5, 24, {KEY_LEFT, KEY_LEFT, KEY_RIGHT, KEY_ENTER}, 1, 20},
        {"home", 5, 32, {KEY_HOME, KEY_ENTER}, 1, 16},
        {"escape cancels", 5, 24, {KEY_DOWN, KEY_ESC}, 0, 24},
        {"other keys are ignored", 5, 20, {'A', KEY_F1, KEY_ENTER}, 1, 20},
        {"rows outside 1-5 give 5", 9, 16, {KEY_END, KEY_ENTER}, 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bSetSecondFontSize(c.current));
        m_svc.m_log.clear();
        for (int k : c.keys) vKey(k);
        // With 2 and 0 the dialog sets the second size and saves it. The save entry in the log
        // therefore appears only when the result is 1, and carries the size just chosen.
        EXPECT_EQ(iRunFontSizeDialog(c.rows, 2, 0), c.result);
        EXPECT_EQ(iGetSecondFontSize(), c.size);
        EXPECT_EQ(m_svc.m_log, c.result ? "save0:" + std::to_string(c.size) + ";" : "");
    }
}

TEST_F(FontSizeDialogTest, MouseRightClickCancelsDoubleClickConfirms) {
    ASSERT_TRUE(bSetSecondFontSize(16));
    C_FontSizeDialog d;
    // d serves only for its layout. The list starts at 242 + 6 = 248 with a pitch of 30, so row 3
    // counted from zero, size 32, begins at 338 and the presses at 343 fall inside it.
    const int S = 24, listTop = d.m_iFirstRowY + S / 4, pitch = S / 4 + S;
    // The click lies on the row of 32, yet the right button cancels wherever it lands on the list
    // and leaves 16 set.
    vMouse(MOUSE_RBUTTON_DOWN, 500, listTop + 3 * pitch + 5);
    EXPECT_EQ(iRunFontSizeDialog(5, 2, 0), 0);
    EXPECT_EQ(iGetSecondFontSize(), 16);
    EXPECT_EQ(m_svc.m_log, "");

    // A press outside the list does nothing; a double-click on " 32 " confirms.
    vMouse(MOUSE_LBUTTON_DOWN, 10, listTop + 3 * pitch + 5);
    vMouse(MOUSE_LBUTTON_DBLCLK, 500, listTop + 3 * pitch + 5);
    EXPECT_EQ(iRunFontSizeDialog(5, 2, 0), 1);
    EXPECT_EQ(iGetSecondFontSize(), 32);
    EXPECT_EQ(m_svc.m_log, "save0:32;");

    // A single press selects, Enter confirms.
    vMouse(MOUSE_LBUTTON_DOWN, 500, listTop + 1 * pitch);
    vKey(KEY_ENTER);
    EXPECT_EQ(iRunFontSizeDialog(5, 2, 0), 1);
    EXPECT_EQ(iGetSecondFontSize(), 20);
}

TEST_F(FontSizeDialogTest, ThirdSizeNoSavePickOnlyAndTheScreenPutBack) {
    vBackground();
    const std::vector<uint32_t> before = vScreen();
    ASSERT_TRUE(bSetSecondFontSize(24));
    ASSERT_TRUE(bSetThirdFontSize(16));
    std::vector<uint32_t> during;
    // Takes a copy at the first sleep, while the dialog waits with its box on the screen.
    m_host.m_fnOnSleep = [&] {
        if (during.empty()) during = vScreen();
    };
    vKeys({KEY_DOWN, KEY_ENTER});
    // Here 1 selects the third size and the last 1 suppresses the save: one step down from 16 sets
    // 20, and the second size stays 24.
    EXPECT_EQ(iRunFontSizeDialog(5, 1, 1), 1);
    EXPECT_EQ(iGetThirdFontSize(), 20);
    EXPECT_EQ(iGetSecondFontSize(), 24);
    EXPECT_EQ(m_svc.m_log, "") << "no-save";
    EXPECT_NE(during, before);
    EXPECT_EQ(vScreen(), before);

    // Pick only: the size's row, nothing set.
    vKeys({KEY_DOWN, KEY_ENTER});
    // The result is the size itself rather than 1: 20 is preselected, one step down gives 24.
    // Escape gives 0, so 0 never stands for a size.
    EXPECT_EQ(iRunFontSizeDialogFor(20), 24);
    vKeys({KEY_ESC});
    EXPECT_EQ(iRunFontSizeDialogFor(32), 0);
    vKeys({KEY_ENTER});
    EXPECT_EQ(iRunFontSizeDialogFor(33), 24) << "another size: the main size's row";
    EXPECT_EQ(iGetThirdFontSize(), 20);
    EXPECT_EQ(iGetSecondFontSize(), 24);
    EXPECT_EQ(m_svc.m_log, "");
}

// The rows build on each other: 33 is no valid size, gives 0 and leaves the 32 set by the row
// before. The save happens even then, and its log entry names the second size, not the third.
TEST_F(FontSizeDialogTest, ThirdSizeWithoutDialogSavesTheUnifiedFont) {
    struct Case { int size, result, third; };
    ASSERT_TRUE(bSetThirdFontSize(16));
    for (Case c : {Case{32, 1, 32}, Case{33, 0, 32}, Case{40, 1, 40}}) {
        m_svc.m_log.clear();
        EXPECT_EQ(vSetThirdFontSizeAndSave(c.size), c.result) << c.size;
        EXPECT_EQ(iGetThirdFontSize(), c.third);
        EXPECT_EQ(m_svc.m_log, "save0:" + std::to_string(iGetSecondFontSize()) + ";");
    }
}

TEST_F(FontSizeDialogTest, TheProgramEndingLeavesWithoutSetting) {
    ASSERT_TRUE(bSetSecondFontSize(16));
    // No key is queued, so the exit flag alone has to end the loop.
    m_hooks.m_bExit = true;
    EXPECT_EQ(iRunFontSizeDialog(5, 2, 0), 0);
    EXPECT_EQ(iGetSecondFontSize(), 16);
}

}  // namespace
