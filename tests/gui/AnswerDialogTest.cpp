// The yes/no, help-message and key-in dialogs run from scripted input on a
// headless screen: answers per button mode, sizing and cutting of the
// message, scrolling, and the screen put back after the run.
#include "support/DialogTestHost.h"
#include "gui/HelpMessageDialog.h"
#include "gui/KeyInDialog.h"
#include "gui/YesNoDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace N_DialogBoxes;

namespace {

// Keys, characters and mouse events wait in a queue until a dialog's modal run takes them in turn;
// the tests then check its answer, its layout and the recorded pictures of the screen. The script
// has to be laid down before the run starts, because iDoModal and bDoModal return only once an
// answer is reached or the program closes. The wrapping functions are tested alone, without a
// screen.
class AnswerDialogTest : public guitest::C_DialogTest {};

// F 16 on 1024 x 768: the default message fits the minimum width, so the box
// is 25h + 8 = 208 wide and 64 high at (408, 352); yes at 452, no at 516 on row 388.
constexpr int kYesX = 460, kNoX = 520, kButtonY = 392;

TEST_F(AnswerDialogTest, YesNoAnswersPerMode) {
    struct Case {
        int iMode;
        // With this set, code 0xFF69 ends the run with the answer 2; without it the run passes the
        // code over and waits for the next event.
        bool bRedrawCloses;
        std::vector<std::vector<int>> vKeys;
        int iWant;
        const char* pszWhat;
    };
    const std::vector<Case> cases = {
        {0, false, {{'Y'}}, 1, "Y"},
        {0, false, {{13}}, 1, "ENTER"},
        {0, false, {{'N'}}, 0, "N"},
        {0, false, {{27}}, 0, "ESC"},
        {0, false, {{'1'}, {134}, {'Y'}}, 1, "1 and UP are no answers in mode 0"},
        {0, false, {{0xFF69}, {'Y'}}, 1, "redraw ignored"},
        {0, true, {{0xFF69}}, 2, "redraw closes"},
        {1, false, {{'1'}}, 1, "1"},
        {1, false, {{'0'}}, 0, "0"},
        {1, false, {{'Y'}}, 1, "Y in mode 1"},
        {1, true, {{0xFF69}}, 2, "redraw closes in mode 1"},
        {2, false, {{13}}, 0, "ENTER is a notice's close"},
        {2, false, {{'Y'}}, 0, "Y too"},
        {2, false, {{0xFFDC, 1, kYesX, kButtonY}}, 1, "a click on yes"},
        {2, true, {{0xFF69}}, 2, "redraw closes in mode 2"},
        {3, false, {{'N'}, {'Y'}}, 1, "N is no answer in mode 3"},
        {3, false, {{'N'}, {27}}, 0, "ESC still answers"},
        {3, true, {{0xFF69}}, 2, "redraw closes in mode 3"},
        {0, false, {{0xFFDC, 1, kNoX, kButtonY}}, 0, "a click on no"},
        {0, false, {{0xFFDF, 2, kYesX, kButtonY}, {'Y'}}, 1, "a right click answers nothing"},
        {7, false, {{'N'}}, 0, "other modes act as mode 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        vDrainQueue();
        vScript(c.vKeys);
        C_YesNoDialog dlg(c.iMode, c.bRedrawCloses);
        EXPECT_EQ(dlg.iDoModal(), c.iWant);
        // A closing program answers 0 too, so the answer alone would not tell that a scripted
        // event gave it.
        EXPECT_TRUE(bEndedByScript());
    }
}

// No event is scripted, so only the host's exit flag can end the three runs. Each dialog reports
// it as a refusal, which a caller cannot tell from ESC.
TEST_F(AnswerDialogTest, ClosingProgramAnswersNo) {
    vScript({});
    m_pHost->m_bExit = true;
    C_YesNoDialog dlg(0, false);
    EXPECT_EQ(dlg.iDoModal(), 0);
    C_HelpMessageDialog help;
    EXPECT_EQ(help.iDoModal(), 0);
    C_KeyInDialog keyin;
    EXPECT_FALSE(keyin.bDoModal());
}

TEST_F(AnswerDialogTest, ShortMessageCentredInMinimumWidthAndScreenPutBack) {
    vPaintBackground();
    const auto before = vSurface();
    vScript({{'Y'}});
    C_YesNoDialog dlg(0, false);
    dlg.vSetMessage("0123456789");
    ASSERT_EQ(dlg.iDoModal(), 1);
    EXPECT_EQ(vSurface(), before);
    ASSERT_FALSE(m_pSnap->m_vShots.empty());
    EXPECT_EQ(dlg.m_iWidth, 25 * 8 + 8);
    EXPECT_EQ(dlg.m_iX, (1024 - 208) / 2);
    const int x = dlg.m_iX, y = dlg.m_iY;
    // White edge, three green rings, black inside.
    EXPECT_EQ(dwShotAt(0, x, y), dwPal(15));
    EXPECT_EQ(dwShotAt(0, x + 3, y + 10), dwPal(10));
    EXPECT_EQ(dwShotAt(0, x + 4, y + 10), dwPal(0));
    // The text starts after the 4 pixel frame and an 8 pixel margin. It is centred in 23 columns,
    // rounded down: (23 - 10) / 2 gives the 6 blanks.
    EXPECT_EQ(sShotText(0, x + 4 + 8, y + 4 + 8, 16, 14), "      0123456789");
    EXPECT_EQ(sShotText(0, dlg.m_oYes.m_iX, dlg.m_oYes.m_iY, 7, 11), "確認(Y)");
    EXPECT_EQ(sShotText(0, dlg.m_oNo.m_iX, dlg.m_oNo.m_iY, 7, 11), "取消(N)");
}

TEST_F(AnswerDialogTest, SingleButtonModeDrawsOnlyYes) {
    vScript({{27}});
    C_YesNoDialog dlg(3, false);
    EXPECT_EQ(dlg.iDoModal(), 0);
    // The one button centred in its wider rectangle.
    const int bw = 7 * 8, w = (dlg.m_iWidth - 1) / 2 + bw / 2;
    EXPECT_EQ(dlg.m_oYes.m_iWidth, w);
    EXPECT_EQ(sShotText(0, dlg.m_oYes.m_iX + (w - bw) / 2, dlg.m_oYes.m_iY, 7, 11), "確認(Y)");
    EXPECT_EQ(dlg.m_oNo.m_iWidth, 0);
}

TEST_F(AnswerDialogTest, LongAndTallMessagesAreCutToTheScreen) {
    // Two thirds of 1024 at h 8: 85 bytes a line.
    std::string sLong;
    for (int i = 0; i < 60; ++i) sLong += "許";  // trail byte 0x5C
    // The single byte makes the limit fall between two double-byte characters: 1 + 42 x 2 = 85.
    // The other 18 characters are the second line's 36 bytes.
    sLong = "x" + sLong;
    vScript({{'Y'}});
    C_YesNoDialog dlg(0, false);
    dlg.vSetMessage(sLong);
    ASSERT_EQ(dlg.iDoModal(), 1);
    EXPECT_EQ(dlg.m_iLineCount, 3u);  // the engine counts the empty line after the last break
    EXPECT_EQ(dlg.m_iLineWidth, 85u);
    EXPECT_EQ(dlg.m_oMessage.pText()->sGetLine(0).size(), 85u);  // "x" and 42 whole characters
    EXPECT_EQ(dlg.m_oMessage.pText()->sGetLine(1).size(), 36u);

    std::string sTall;
    for (int i = 0; i < 50; ++i) sTall += "line\n";
    vScript({{'Y'}});
    C_YesNoDialog tall(0, false);
    tall.vSetMessage(sTall);
    ASSERT_EQ(tall.iDoModal(), 1);
    EXPECT_EQ(tall.m_iVisibleLines, 32u);  // (2 x 768 / 3) / 16
    // The 33 rows are the 32 visible lines and one for the buttons, 560 pixels in all; a one-line
    // message gives 24 + 2 x 16 + 8 = 64 by the same sum.
    EXPECT_EQ(tall.m_iHeight, 3 * 8 + 33 * 16 + 8);
}

TEST(AnswerDialogWrapTest, MessageCutting) {
    struct Case {
        std::string sText;
        // The limit counts bytes, but a double-byte character that starts inside it is kept whole,
        // so a line can be 5 bytes long at limit 4. A break already in the text counts too: "ab"
        // and its break fill limit 3, the cut adds a second break, and an empty line appears.
        int n;
        std::string sWant;
    };
    const std::string k = "許";
    for (const Case& c : std::vector<Case>{
             {"abc", 85, std::string(10, ' ') + "abc"},
             {std::string(23, 'a'), 85, std::string(23, 'a')},
             {"abcdefgh", 4, "abcd\nefgh\n"},
             {"abcdefghij", 4, "abcd\nefgh\nij\n"},
             {"abc" + k + "de", 4, "abc" + k + "\nde\n"},
             {"ab\ncdef", 3, "ab\n\ncde\nf\n"},
         })
        EXPECT_EQ(sWrapMessage(c.sText, c.n), c.sWant) << c.sText;
}

TEST(AnswerDialogWrapTest, HelpTextCutting) {
    struct Case {
        std::string sText;
        // A line holds one byte less than this, so 4 cuts after "abc". The first carriage return
        // of a line is dropped and not counted; later ones stay and count. In the last two cases 7
        // leaves room for six bytes up to the line feed, while 6 is full just before it, so the
        // cut adds a break and the line feed makes an empty line.
        int n;
        std::string sWant;
    };
    const std::string k = "許";
    for (const Case& c : std::vector<Case>{
             {"short", 85, std::string(9, ' ') + "short"},
             {"abcdefgh", 4, "abc\ndef\ngh\n"},
             {"ab" + k + "cd", 4, "ab" + k + "\ncd\n"},
             {"ab\r\ncdef", 5, "ab\ncdef\n"},
             {"a\rb\rc\r\nd", 7, "ab\rc\r\nd\n"},
             {"a\rb\rc\r\nd", 6, "ab\rc\r\n\nd\n"},
         })
        EXPECT_EQ(sWrapHelpText(c.sText, c.n), c.sWant) << c.sText;
}

TEST_F(AnswerDialogTest, ArrowsAndPagesScrollOnlyTheHelpText) {
    std::string sText;
    for (int i = 0; i < 80; ++i) sText += "row" + std::to_string(i) + "\r\n";
    // The yes/no box drops them.
    vScript({{130}, {136}, {0xFFDB, 0, 512, 384}, {'Y'}});
    C_YesNoDialog dlg(0, false);
    dlg.vSetMessage(sText);
    ASSERT_EQ(dlg.iDoModal(), 1);
    EXPECT_EQ(dlg.m_oMessage.pText()->m_iFirstLine, 0);

    vPaintBackground();
    const auto before = vSurface();
    // Code 130 goes on by one page of m_iRows lines, 136 by three lines and 129 back by one page,
    // which leaves row 3 at the top.
    vScript({{130}, {136}, {129}, {'Y'}});
    C_HelpMessageDialog help;
    help.vSetText(sText);
    ASSERT_EQ(help.iDoModal(), 1);
    EXPECT_EQ(vSurface(), before);
    const int rows = help.m_oText.pText()->m_iRows, x = help.m_oText.m_iX, y = help.m_oText.m_iY;
    ASSERT_GE(m_pSnap->m_vShots.size(), 4u);
    EXPECT_EQ(sShotText(0, x, y, 5, 14), "row0");
    EXPECT_EQ(sShotText(1, x, y, 5, 14), "row" + std::to_string(rows));
    EXPECT_EQ(sShotText(2, x, y, 5, 14), "row" + std::to_string(rows + 3));
    EXPECT_EQ(sShotText(3, x, y, 5, 14), "row3");

    // The wheel over the text pages it through the queue.
    vScript({{0xFFDB, 0, x + 5, y + 5}});
    // The wheel's page key is queued by the run: answer after it.
    m_pSnap->m_fnOnFlush = [this](size_t n) {
        // Scripted together with the wheel event, N would be read before the page key and close
        // the box with the text unmoved.
        if (n == 2) m_pHost->vPost('N');
    };
    C_HelpMessageDialog wheel;
    wheel.vSetText(sText);
    EXPECT_EQ(wheel.iDoModal(), 0);
    EXPECT_EQ(wheel.m_oText.pText()->m_iFirstLine, wheel.m_oText.pText()->m_iRows);
}

TEST_F(AnswerDialogTest, KeyInReturnsTheTypedText) {
    // The character 0x08 removes the double-byte character as a whole, so 12 is left for the 5 to
    // follow.
    vScript({tChar("1"), tChar("2"), tChar("許"), tChar("\x08"), tChar("5"), {13}});  // BACKSPACE types a character
    C_KeyInDialog dlg;
    dlg.m_oCaption.vSetText("批次儲存數量:");
    EXPECT_TRUE(dlg.bDoModal());
    EXPECT_EQ(dlg.sGetInputText(), "125");
    EXPECT_EQ(dlg.m_iWidth, 15 * 16);
    EXPECT_EQ(dlg.m_iHeight, 56);
    EXPECT_EQ(sShotText(0, dlg.m_oCaption.m_iX, dlg.m_oCaption.m_iY, 13, 10), "批次儲存數量:");

    vScript({tChar("9"), {27}});
    C_KeyInDialog esc;
    EXPECT_FALSE(esc.bDoModal());
    // The typed text survives a cancelled run, so a caller has to go by the result of bDoModal,
    // not by an empty text.
    EXPECT_EQ(esc.sGetInputText(), "9");

    // Buttons: OK at the centre left, cancel after it (F 16, box at (392, 356)).
    C_KeyInDialog probe;
    // The probe is never run. Given the rectangle of the running dialog, it lays out its buttons
    // alike and so yields the click positions.
    probe.vSetRect((1024 - 240) / 2, (768 - 56) / 2, 240, 56);
    vScript({{0xFFDC, 1, probe.m_oCancel.m_iX + 2, probe.m_oCancel.m_iY + 2}});
    C_KeyInDialog click;
    EXPECT_FALSE(click.bDoModal());
    EXPECT_EQ(click.m_iClickedButton, 2);
    vScript({{0xFFDC, 1, probe.m_oOk.m_iX + 2, probe.m_oOk.m_iY + 2}});
    C_KeyInDialog ok;
    EXPECT_TRUE(ok.bDoModal());
    EXPECT_TRUE(bEndedByScript());
}

}  // namespace
