// The title input dialog: ENTER returns the edited text, ESC an empty one,
// Big5 characters are edited whole, and the screen is put back.
#include "foundation/KeyCode.h"
#include "display/TitleDialog.h"
#include "support/ScreenFixture.h"

#include <vector>

namespace {

// The texts are double-byte, so one key must move over or remove two bytes at a time. In "A台" the
// first DEL takes one byte and the second takes two.
TEST(TitleEditTest, EditsKeepDoubleByteCharactersWhole) {
    struct Case {
        const char* name;
        const char* start;
        std::vector<int> keys;  // negative: type that byte pair / byte
        const char* result;
    };
    const Case cases[] = {
        {"backspace removes a whole character", "台股", {KEY_BACKSPACE}, "台"},
        {"left steps over a pair", "台股", {KEY_LEFT, KEY_BACKSPACE}, "股"},
        {"del at home", "A台", {KEY_HOME, KEY_DEL, KEY_DEL}, ""},
        {"right then delete", "台A股", {KEY_HOME, KEY_RIGHT, KEY_DEL}, "台股"},
        {"backspace at home does nothing", "AB", {KEY_HOME, KEY_BACKSPACE}, "AB"},
    };
    for (const Case& c : cases) {
        C_TitleEdit e(38);
        e.vSetText(c.start);
        for (int k : c.keys) e.vKey(k);
        EXPECT_EQ(e.sText(), c.result) << c.name;
    }
}

TEST(TitleEditTest, TypedCharactersStopAtTheBoxWidth) {
    C_TitleEdit e(3);
    // The box holds 3 bytes. 台 uses 2 and 股 would need a fourth, so the text ends there, and the X
    // after it is not moved up into the free place.
    e.vSetText("台股X");
    EXPECT_EQ(e.sText(), "台") << "a cut never splits a pair";
    e.vChar("A", 1);
    EXPECT_EQ(e.sText(), "台A");
    // The same character as 台, given as its two bytes. With "台A" the box is full, so the pair is
    // refused whole.
    e.vChar("\xA5\x78", 2);
    EXPECT_EQ(e.sText(), "台A");
    e.vKey(KEY_HOME);
    e.vChar("\x08", 1);
    EXPECT_EQ(e.sText(), "台A") << "control characters are not text";
}

class TitleDialogTest : public ScreenFixture {
protected:
    void SetUp() override { vStart("1024x768"); }
};

TEST_F(TitleDialogTest, EnterReturnsTheTitleEscapeAnEmptyText) {
    struct Case {
        const char* name;
        std::vector<uint16_t> chars;  // typed before the end key
        int key;
        bool result;
        const char* out;
    };
    const Case cases[] = {
        {"enter unchanged", {}, KEY_ENTER, true, "自選一"},
        {"escape", {'A'}, KEY_ESC, false, ""},
        {"typed", {'2', 0xA578}, KEY_ENTER, true, "自選一2台"},
    };
    vBackground();
    // The screen before the dialog, compared with the screen while it is open and again after it
    // has closed.
    const std::vector<uint32_t> before = vScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The input is queued first because bInputTitleDialog returns only once the dialog has
        // ended. A double-byte character is one event with its lead byte in the high half: 0xA578
        // is 台.
        for (uint16_t ch : c.chars) vPostCharEvent(0, ch);
        vKey(c.key);
        std::vector<uint32_t> during;
        // Runs while the dialog waits, and keeps only the first picture, taken with the dialog on
        // the screen.
        m_host.m_fnOnSleep = [&] {
            if (during.empty()) during = vScreen();
        };
        std::string title = "自選一";
        EXPECT_EQ(bInputTitleDialog(title), c.result);
        EXPECT_EQ(title, c.out);
        EXPECT_NE(during, before);
        EXPECT_EQ(vScreen(), before);
    }
}

TEST_F(TitleDialogTest, TheProgramEndingCancels) {
    // No key is queued, so the exit flag alone has to end the dialog. The result is that of ESC:
    // false and an emptied title.
    m_hooks.m_bExit = true;
    std::string title = "X";
    EXPECT_FALSE(bInputTitleDialog(title));
    EXPECT_EQ(title, "");
}

}  // namespace
