// The text engine and the edit and text boxes on a headless screen: typed
// text in the editing, code-entry and masked modes with the change
// notices, cursor moves over double-byte characters, the length limit, the
// clipboard, the pointer, paging past the last line, selection drawing
// and the caret.
#include "support/GuiTestScreen.h"
#include "gui/Application.h"
#include "gui/Clipboard.h"
#include "gui/EditBox.h"
#include "gui/TextBase.h"
#include "display/InkCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace N_GUI;
using namespace N_GUI::N_Controls;

namespace {

constexpr int kTextFont = 16;  // every engine here draws with the 16-pixel font

// Builds the event for one typed character of one or two bytes. cLength tells how many bytes of
// acText belong to it, and the second byte is zeroed for a single-byte character.
T_GuiEvent tChar(const std::string& s) {
    T_GuiEvent ev;
    ev.iKind = GUI_EVENT_CHAR;
    ev.iCode = GUI_CODE_CHAR;
    ev.cLength = static_cast<uint8_t>(s.size());
    ev.acText[0] = s[0];
    ev.acText[1] = s.size() > 1 ? s[1] : 0;
    return ev;
}

using guitest::tKey;
using guitest::tMouse;

// Types a Big5 text one character per event; "\x01" .. control bytes too.
void vType(C_Control& c, const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        // A byte from 0x81 up starts a two-byte character if another byte follows; at the very end
        // of the text it is sent alone. "a台" thus becomes two events, of one and two bytes.
        // Without the unsigned cast the comparison would fail for such bytes where char is signed.
        const size_t n = static_cast<unsigned char>(s[i]) >= 0x81 && i + 1 < s.size() ? 2 : 1;
        T_GuiEvent ev = tChar(s.substr(i, n));
        c.vOnKey(&ev);
        i += n;
    }
}

// Counts change notices. vOnNotify is static, so the counter itself travels as the handler's
// pointer argument and has to live as long as the control that holds it.
class C_Counter {
public:
    static void vOnNotify(void* p, T_GuiEvent*) { ++static_cast<C_Counter*>(p)->m_n; }
    int m_n = 0;
};

// The in-process clipboard, emptied for each test.
class C_TestClipboard : public I_Clipboard {
public:
    bool bSetText(const std::string& s) override {
        m_bHas = true;
        m_s = s;
        return true;
    }
    // Returns false and leaves s as it was while nothing has been put in, which is a different
    // answer from holding an empty text.
    bool bGetText(std::string& s) override {
        if (!m_bHas) return false;
        s = m_s;
        return true;
    }
    // Kept apart from m_s so that a test can tell an empty text that was copied from no copy at
    // all; clearing it by hand makes the next copy visible.
    bool m_bHas = false;
    std::string m_s;
};

// Gives each test a screen, a clipboard of its own and a notice counter. The helpers build
// controls at (100, 100) with cells 8 pixels wide and rows 16 high, which is where the pixel
// positions in the tests come from.
class TextBaseTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        vSetClipboard(&m_tClip);
    }
    // The clipboard is a member of this fixture, so the global pointer to it is taken back before
    // the object goes away.
    void TearDown() override {
        vSetClipboard(nullptr);
        C_GuiScreenTest::TearDown();
    }
    // Makes a one-row edit box iCols cells wide: 20 columns give 20 * 16 / 2 = 160 pixels. Its
    // notices add to m_tNotices, which is shared by the boxes of a test.
    std::unique_ptr<C_EditBox> pEdit(int iCols = 20) {
        auto p = std::make_unique<C_EditBox>();
        p->vSetFontSize(kTextFont);
        p->vSetRect(100, 100, iCols * kTextFont / 2, kTextFont);
        p->vSetNotifyHandler(0, &m_tNotices, &C_Counter::vOnNotify);
        return p;
    }
    // Makes a bare engine without the box around it and without a notice handler, for tests that
    // call the cursor and selection methods directly.
    std::unique_ptr<C_TextBase> pEngine(int iCols, int iRows) {
        auto p = std::make_unique<C_TextBase>();
        p->vSetFontSize(kTextFont);
        p->vSetRect(100, 100, iCols * kTextFont / 2, iRows * kTextFont);
        return p;
    }
    C_TestClipboard m_tClip;
    C_Counter m_tNotices;
};

struct T_TypingCase {
    const char* pszName;
    std::vector<std::string> vModes;
    std::string sTyped;
    std::string sText;
    // Expected both as the engine's own change count and as the number of notices sent.
    int iChanges;
    bool bMasked = false;
};

TEST_F(TextBaseTest, TypedTextByModeWithOneNoticePerChange) {
    const T_TypingCase cases[] = {
        {"editing: ENTER counts, never splits", {}, "ab\rc", "abc", 4},
        {"Big5 characters stay whole", {}, "台積電1", "台積電1", 4},
        {"no SPACE: consumed", {"不允許用SPACE"}, "a b", "ab", 2},
        {"no TAB: consumed", {"不允許用TAB"}, "a\tb", "ab", 2},
        {"TAB allowed: spaces to the next stop", {}, "a\tb", "a   b", 3},
        {"code entry: upper case, digits, * and .", {"使用於KEYINID"}, "a1.-*", "A1.*", 4},
        {"code entry refuses Big5", {"使用於KEYINID"}, "2330台", "2330", 4},
        {"backspace counts", {}, "ab\b", "a", 3},
        {"other control characters are consumed", {}, "a\x01\x1A" "b", "ab", 2},
        {"masked: typed text kept as typed", {}, "pw台\b9", "pw9", 5, true},
    };
    for (const auto& c : cases) {
        // The counter outlives the box of each case, so it is reset here, while m_iChanges starts
        // anew with the new box.
        m_tNotices.m_n = 0;
        auto p = pEdit();
        for (const auto& m : c.vModes) p->pText()->vSetMode(m);
        p->pText()->m_bMasked = c.bMasked;
        vType(*p, c.sTyped);
        EXPECT_EQ(p->sGetText(), c.sText) << c.pszName;
        // One event counts once, however many bytes it changes. The masked case has p, w, the Big5
        // character, the backspace and 9, which makes 5; a TAB that puts in three spaces counts as
        // one.
        EXPECT_EQ(p->pText()->m_iChanges, c.iChanges) << c.pszName;
        EXPECT_EQ(m_tNotices.m_n, c.iChanges) << c.pszName;
    }
}

TEST_F(TextBaseTest, CursorKeysMoveWithoutNotices) {
    auto p = pEdit();
    vType(*p, "a台b");
    // Taken after the typing, so that just the notices caused by the cursor keys would show.
    const int n = m_tNotices.m_n;
    for (int k : {133, 133, 132, 131, 135, 134, 136}) {
        T_GuiEvent ev = tKey(k);
        p->vOnKey(&ev);
        // Keys that have nowhere to go, such as up and down in a one-row box, are still taken.
        EXPECT_TRUE(ev.bHandled) << k;
    }
    EXPECT_EQ(m_tNotices.m_n, n);
}

TEST_F(TextBaseTest, LeftAndDeleteTakeAWholeDoubleByteCharacter) {
    auto p = pEdit();
    vType(*p, "a台");
    C_TextBase& t = *p->pText();
    // Columns count bytes: 'a' is at 0, the Big5 character covers 1 and 2, and the cursor stands
    // behind it at 3. LEFT therefore goes from 3 to 1, and the delete key removes two bytes.
    EXPECT_EQ(t.m_iCurCol, 3);
    T_GuiEvent left = tKey(133);
    p->vOnKey(&left);
    EXPECT_EQ(t.m_iCurCol, 1) << "before the whole character";
    T_GuiEvent del = tKey(142);
    p->vOnKey(&del);
    EXPECT_EQ(p->sGetText(), "a");
    T_GuiEvent right = tKey(135);
    p->vOnKey(&right);
    EXPECT_EQ(t.m_iCurCol, 1) << "not past the line's end";
}

TEST_F(TextBaseTest, TheLengthLimitRefusesWhatDoesNotFit) {
    auto p = pEdit();
    C_TextBase& t = *p->pText();
    // The limit is in bytes. Seven are typed, so a two-byte character would make nine and is
    // refused whole, while one more digit fills the field to exactly eight.
    t.m_iMaxLen = 8;
    vType(*p, "1234567");
    T_GuiEvent big5 = tChar("台");
    p->vOnKey(&big5);
    EXPECT_FALSE(big5.bHandled) << "refused: the event stays unhandled";
    EXPECT_EQ(p->sGetText(), "1234567");
    T_GuiEvent one = tChar("8");
    p->vOnKey(&one);
    EXPECT_TRUE(one.bHandled);
    EXPECT_EQ(p->sGetText(), "12345678");

    // A paste longer than the room is refused whole and marked.
    t.vSetText("123456", t.m_iTypeStyle);
    // A paste goes in at the cursor, so it is first moved behind the six characters.
    t.vCursorEnd();
    m_tClip.bSetText("abc");
    // \x16 pastes. Six and three bytes exceed the limit of eight, and the text stays as it was
    // instead of taking the first two letters. The later paste of two bytes fits exactly and also
    // clears the refusal mark.
    vType(*p, "\x16");
    EXPECT_EQ(p->sGetText(), "123456");
    EXPECT_EQ(t.m_bPasteRefused, 1);
    m_tClip.bSetText("ab");
    vType(*p, "\x16");
    EXPECT_EQ(p->sGetText(), "123456ab");
    EXPECT_EQ(t.m_bPasteRefused, 0);
}

TEST_F(TextBaseTest, HomeGoesToTheFirstWordThenToColumnZero) {
    auto p = pEngine(20, 1);
    p->vSetText("   abc", 0);
    p->vCursorEnd();
    // The first HOME stops behind the three leading blanks; pressed again from there, it goes on
    // to column 0.
    p->vCursorHome();
    EXPECT_EQ(p->m_iCurCol, 3);
    p->vCursorHome();
    EXPECT_EQ(p->m_iCurCol, 0);
}

TEST_F(TextBaseTest, CopyAndCutFollowTheMaskAndTheSelection) {
    auto p = pEdit();
    vType(*p, "abcd");
    C_TextBase& t = *p->pText();
    // \x03 copies and \x18, used below, cuts; both reach the engine as character events.
    vType(*p, "\x03");
    EXPECT_TRUE(m_tClip.m_bHas) << "no selection puts an empty text";
    EXPECT_EQ(m_tClip.m_s, "");

    t.vCursorHome();
    // Each call extends the selection by one character from where the cursor stood, here column 0.
    t.vSelectRight();
    t.vSelectRight();
    EXPECT_EQ(t.sGetSelectedText(), "ab");
    vType(*p, "\x18");
    EXPECT_EQ(m_tClip.m_s, "ab");
    EXPECT_EQ(p->sGetText(), "cd");

    t.m_bMasked = 1;
    m_tClip.m_bHas = false;
    // Everything is selected so that there is something to copy or cut, and m_bHas was cleared
    // just before. If the mask were ignored, the flag would be set and the text gone.
    t.vSelectAll();
    vType(*p, "\x03");
    vType(*p, "\x18");
    EXPECT_FALSE(m_tClip.m_bHas) << "masked: nothing copied";
    EXPECT_EQ(p->sGetText(), "cd") << "masked: nothing cut";
}

TEST_F(TextBaseTest, MaskedRowsShowOneStarPerCell) {
    auto p = pEdit();
    p->pText()->m_bMasked = 1;
    vType(*p, "a台");
    p->vDraw();
    // The letter takes one cell and the Big5 character two, so the row shows three stars for two
    // characters.
    EXPECT_EQ(sReadText(100, 100, 3, kTextFont, 15), "***");
}

// The sink is a plain function without a context pointer, so the findings are collected in a
// global that each case empties before drawing.
std::vector<std::string> g_vTextTold;
void vTextInkCollect(int, const C_InkCheck::T_Finding& f) {
    // A shortened row is written as given>shown, and any other finding as its kind and text, so
    // that a case can list its findings as plain strings.
    g_vTextTold.push_back(f.sKind == "shortened" ? "shortened " + f.sOther + ">" + f.sText : f.sKind + " " + f.sText);
}

// A line longer than the view is not wrapped: its row ends with the first
// character past the view's right edge. The drawn-text check hears of every
// such row what it was given and what it shows, whether or not the ink of
// that last character runs over the edge (where the clip also cuts it).
TEST_F(TextBaseTest, ARowCutAtTheViewsRightEdgeIsToldToTheCheck) {
    struct Case {
        const char* pszName;
        int width;  // pixels, 8 a cell
        std::string text;
        int firstCol = 0;
        bool styled = false;  // its cells 0, 1, 6 and 7 in a style of their own
        // The findings in the order they are reported; an empty list means that the row must cause
        // none.
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"a line that fits", 48, "abcdef", 0, false, {}},
        {"only blanks past the edge", 48, "abcdef   ", 0, false, {}},
        {"a letter over the edge", 48, "abcdefgh", 0, false, {"cut abcdefg", "shortened abcdefgh>abcdefg"}},
        {"a blank over the edge, nothing shows the cut", 48, "abcdef ghij", 0, false, {"shortened abcdef ghij>abcdef"}},
        {"a full-width blank over the edge", 44, "abcde\xA1\x40gh", 0, false, {"shortened abcde\xA1\x40gh>abcde\xA1\x40"}},
        {"a run ending on the edge", 48, "abcdefgh", 0, true, {"shortened cdefgh>cdef"}},
        {"a view scrolled right", 48, "abcdefgh ij", 2, false, {"shortened cdefgh ij>cdefgh"}},
        {"a second line that fits tells nothing more", 48, "abcdef gh\r\nxy", 0, false, {"shortened abcdef gh>abcdef"}},
    };
    // A blank has no ink, as in the screen fonts (the test font spells every
    // byte, a blank's too).
    C_BitmapFont* pFont = pGetBitmapFont(kTextFont - 16);
    ASSERT_NE(pFont, nullptr);
    // Glyphs lie one after another in the half-width table, m_nHalfBytes each, so the blank starts
    // at 32 times that size. Zeroing it lets the blank cases differ from the letter cases, which
    // report a cut as well.
    std::fill_n(pFont->m_abGlyphs[C_BitmapFont::FILE_HALF].begin() + ' ' * pFont->m_nHalfBytes, pFont->m_nHalfBytes, 0);
    C_InkCheck::vSetEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new check per case, as large as the screen, so that no ink recorded for the previous
        // case is left in it.
        m_pScreen->m_pInk = std::make_unique<C_InkCheck>(0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
        m_pScreen->m_pInk->vSetSink(&vTextInkCollect);
        g_vTextTold.clear();
        C_TextBase t;
        t.vSetFontSize(kTextFont);
        t.vSetRect(100, 100, c.width, 2 * kTextFont);
        // Without the caret, the text is all that the box draws into the rows being checked.
        t.m_bCaret = 0;
        t.vDefineStyle("red", 12, 0, 0, 0);
        t.vSetText(c.text, 0);
        // Recolouring cells 0, 1, 6 and 7 splits the row into the runs "ab", "cdef" and "gh". The
        // middle run ends exactly at pixel 48, the view's edge, and the report then starts with
        // that run: "cdefgh" given, "cdef" shown.
        if (c.styled) {
            const uint8_t cRed = static_cast<uint8_t>(t.iFindStyle("red"));
            t.m_tDoc.pLineForWrite(0)->at(0).cStyle = cRed;
            t.m_tDoc.pLineForWrite(0)->at(1).cStyle = cRed;
            t.m_tDoc.pLineForWrite(0)->at(6).cStyle = cRed;
            t.m_tDoc.pLineForWrite(0)->at(7).cStyle = cRed;
        }
        // Set after the text. From column 2 the six cells show "cdefgh", and the next character is
        // a blank, so the row is reported as shortened but not as cut.
        t.m_iFirstCol = c.firstCol;
        t.vDraw();
        // The findings have to reach the sink before the comparison below.
        m_pScreen->m_pInk->vCheck(1000, true);
        EXPECT_EQ(g_vTextTold, c.told);
    }
    // The screen outlives this test, so the check is taken off it and then switched off for the
    // tests that follow.
    m_pScreen->m_pInk.reset();
    C_InkCheck::vSetEnabled(false);
}

TEST_F(TextBaseTest, PointerToPosition) {
    auto p = pEngine(20, 3);
    p->vSetText("ab台\r\nxyz", 0);
    struct {
        int x, y, col, line;
    } cases[] = {
        {100 + 1, 101, 0, 0},        // left half of 'a'
        {100 + 5, 101, 1, 0},        // right half of 'a': after it
        {100 + 8 * 2 + 2, 101, 2, 0},  // left cell of the Big5 character: before it
        {100 + 8 * 3 + 2, 101, 4, 0},  // its right cell: after it
        {100 + 8 * 3 + 6, 101, 4, 0},
        {100 + 8 * 9, 101, 4, 0},      // past the end
        {100 + 8 * 2 + 5, 117, 3, 1},  // right half of the last byte: line end
        {100 + 2, 116, 0, 0},          // an exact multiple of the row height is the row above
        {100 + 4, 100 + 16 * 3 + 3, 0, 2},  // below the last line: the line count
    };
    for (const auto& c : cases) {
        // Starts at a value that is no line number, so a call that left it unset would fail the
        // comparison.
        int32_t iLine = -5;
        // The column is returned and the line comes back through the reference. A position is
        // rounded to the nearer side of a cell: 5 pixels into 'a' gives column 1, while 1 pixel in
        // gives 0. For a two-byte character the left cell gives the column before it and the right
        // cell the one after, so the result does not fall between its bytes.
        const int32_t iCol = p->iPosAt(c.x, c.y, iLine);
        EXPECT_EQ(iCol, c.col) << c.x << "," << c.y;
        EXPECT_EQ(iLine, c.line) << c.x << "," << c.y;
    }
}

TEST_F(TextBaseTest, PageDownReachesTheLineAfterTheLastWhereTypingCreatesIt) {
    auto p = pEngine(20, 2);
    p->vSetText("one\r\ntwo\r\nthree", 0);
    p->vCursorToTop();
    p->vPageDown();
    EXPECT_EQ(p->m_iCurLine, 2);
    p->vPageDown();
    EXPECT_EQ(p->m_iCurLine, 3) << "the empty line after the last";
    EXPECT_EQ(p->m_iCurCol, 0);
    vType(*p, "x");
    EXPECT_EQ(p->sGetText(), "one\r\ntwo\r\nthree\r\nx");
    EXPECT_EQ(p->m_iFirstLine, 3) << "the view paged with it, not past the line count";
}

TEST_F(TextBaseTest, SelectionRunsAndUnknownStylesDraw) {
    auto p = pEngine(10, 2);
    // As the colours read below show, 12 is the text colour of this style and 2 its background.
    p->vDefineStyle("red", 12, 0, 2, 0);
    p->vSetText("abcdef", p->iFindStyle("red"));
    // The last character gets an index the style table does not have. Drawing must fall back to
    // the default colours for it, without disturbing the run before it.
    p->m_tDoc.pLineForWrite(0)->at(5).cStyle = 77;  // not in the table
    p->vCursorToTop();
    p->vSelectRight();
    p->vSelectRight();
    EXPECT_EQ(p->sGetSelectedText(), "ab");
    p->vDraw();
    EXPECT_EQ(sReadText(100, 100, 2, kTextFont, 15), "ab") << "selected: the mark's text colour";
    // The pixel 3 to the right in the middle of the row is one the glyph leaves free, so it shows
    // the background; the other background checks here use the same offset.
    EXPECT_EQ(dwAt(100 + 3, 108), dwPal(9)) << "on the mark's background";
    EXPECT_EQ(sReadText(100 + 16, 100, 3, kTextFont, 12), "cde") << "the run's own style";
    EXPECT_EQ(dwAt(100 + 16 + 3, 108), dwPal(2));
    EXPECT_EQ(sReadText(100 + 40, 100, 1, kTextFont, 15), "f") << "an unknown index draws as the default";
    EXPECT_EQ(dwAt(100 + 40 + 3, 108), dwPal(0));
    // A plain move ends the selection and the marks go.
    p->vCursorRight();
    EXPECT_FALSE(p->m_tDoc.bHasSelection());
    // Read without drawing again by hand: the move itself has repainted the two cells in their own
    // style.
    EXPECT_EQ(sReadText(100, 100, 2, kTextFont, 12), "ab");
}

TEST_F(TextBaseTest, ActiveLineAndCutDoubleByteAtTheLeftEdge) {
    auto p = pEngine(6, 2);
    p->m_bCaret = 0;
    p->m_bActiveLine = 1;
    p->vSetText("x中yz\r\nnext", 0);
    // 'x' is column 0 and the Big5 character covers 1 and 2, so the view begins in its middle. The
    // first cell then shows just the right half, and "yz" follows in the next two cells.
    p->m_iFirstCol = 2;  // the second cell of the Big5 character
    p->vDraw();
    EXPECT_EQ(dwAt(100 + 1, 108), dwPal(1)) << "the cursor's line on the active background";
    EXPECT_EQ(sReadText(100, 100, 3, kTextFont, 14), "\xA4yz") << "the character's right half starts off the edge";
    // The second row, eight pixels down, keeps the normal background because the cursor is on the
    // first line.
    EXPECT_EQ(dwAt(100 + 1, 116 + 8), dwPal(0));
}

TEST_F(TextBaseTest, TheCaretToggleIsItsOwnInverse) {
    auto p = pEngine(10, 1);
    p->vSetText("abc", 0);
    p->vDraw();
    // The whole surface is compared, so the second toggle must restore the exact pixels under the
    // caret; a blink can then be drawn without painting the text again.
    const auto before = vSurface();
    p->vToggleCaret();
    EXPECT_NE(vSurface(), before);
    p->vToggleCaret();
    EXPECT_EQ(vSurface(), before);
    p->vSetMode("閱讀模式");
    p->vToggleCaret();
    EXPECT_EQ(vSurface(), before) << "no caret in reading mode";
}

TEST_F(TextBaseTest, ScrollingFollowsTheCursorInStepsOfTenColumns) {
    auto p = pEdit(12);
    vType(*p, "abcdefghijkl");
    C_TextBase& t = *p->pText();
    // Twelve cells show columns 0 to 11. After twelve letters the cursor stands at column 12,
    // outside the view, which moves to 10 in one step and not to 1.
    EXPECT_EQ(t.m_iFirstCol, 10);
    T_GuiEvent home = tKey(132);
    p->vOnKey(&home);
    EXPECT_EQ(t.m_iFirstCol, 0);
}

TEST_F(TextBaseTest, ReadingModeTakesNoTextButCopies) {
    C_TextBox box;
    box.vSetFontSize(kTextFont);
    box.vSetRect(100, 100, 80, 48);
    box.vSetTextOfEdit("line1\r\nline2\r\nline3\r\nline4");
    // No mode is set here: the text box refuses typing and backspace by itself.
    vType(box, "zz\b");
    EXPECT_EQ(box.sGetText(), "line1\r\nline2\r\nline3\r\nline4");
    box.pText()->vSelectAll();
    // Copying is still possible, and the lines come back joined by the same \r\n they were set
    // with.
    vType(box, "\x03");
    EXPECT_EQ(m_tClip.m_s, "line1\r\nline2\r\nline3\r\nline4");
    T_GuiEvent down = tKey(136);
    box.vOnKey(&down);
    EXPECT_EQ(box.pText()->m_iFirstLine, 3) << "DOWN scrolls three lines";
}

TEST_F(TextBaseTest, DraggingAcrossLinesSelectsAndRedrawsTheWholeBox) {
    C_Application app;
    C_TextBox box;
    box.vSetFontSize(kTextFont);
    box.vSetRect(100, 100, 160, 48);
    box.vSetTextOfEdit("abcdef\r\nghijkl\r\nmnopqr");
    app.vAddControl(&box);
    // Drawn once before the drag, so the marks checked at the end can come only from the redraws
    // during it.
    box.vDraw();
    // One pixel into cell 2 of the first row, which is the position before 'c'.
    T_GuiEvent down = tMouse(0xFFDC, 100 + 8 * 2 + 1, 101);
    app.bDispatchEvent(&down);
    // 19 pixels below the top is the second row, and one pixel into cell 3 is the position before
    // 'j'. The selection thus runs from 'c' over the line break up to 'i'.
    T_GuiEvent move = tMouse(0xFFE5, 100 + 8 * 3 + 1, 100 + 16 + 3);
    app.bDispatchEvent(&move);
    T_GuiEvent up = tMouse(0xFFDD, 100 + 8 * 3 + 1, 100 + 16 + 3);
    app.bDispatchEvent(&up);
    EXPECT_EQ(box.pText()->sGetSelectedText(), "cdef\r\nghi");
    EXPECT_EQ(box.m_bDragging, 0);
    EXPECT_EQ(dwAt(100 + 8 * 3 + 3, 108), dwPal(9)) << "the first line redrawn with the mark";
    EXPECT_EQ(dwAt(100 + 8 * 1 + 3, 116 + 8), dwPal(9));
    // Cell 4 of the second row lies behind the end of the selection and keeps its own background.
    EXPECT_EQ(dwAt(100 + 8 * 4 + 3, 116 + 8), dwPal(0));
}

TEST_F(TextBaseTest, AnEditBoxBlinksItsCaretWhileFocused) {
    C_Application app;
    auto p = pEdit();
    app.vAddControl(p.get());
    p->vSetFocus(true);
    // Gaining the focus starts exactly one timer, the one that blinks the caret.
    ASSERT_EQ(app.m_lTimers.size(), 1u);
    EXPECT_EQ(app.m_lTimers.front().iPeriod, 500);
    p->vSetFocus(false);
    // The timer list is looked at after a run of the timers; once the focus is lost, that run must
    // leave none behind.
    app.vRunTimers();
    EXPECT_TRUE(app.m_lTimers.empty());
}

}  // namespace

namespace {

// A number field takes only what keeps its text a number of its kind; what
// it refuses stays unhandled, for the owner's beep.
TEST_F(TextBaseTest, ANumberFieldTakesOnlyItsCharacters) {
    struct Case {
        C_TextBase::E_NumberEntry e;
        const char* pszTyped;
        const char* pszText;
    };
    const Case cases[] = {
        {C_TextBase::NUMBER_INTEGER, "32767abc", "32767"},
        {C_TextBase::NUMBER_INTEGER, "-1-2.5", "-125"},  // one minus, in front; no point
        {C_TextBase::NUMBER_DECIMAL, "0x1z", "01"},
        {C_TextBase::NUMBER_DECIMAL, "-1.2.5", "-1.25"},
        {C_TextBase::NUMBER_ADDRESS, "999.1.x", "999.1."},  // the form is checked when taken
        {C_TextBase::NUMBER_ANY, "a1", "a1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        auto p = pEdit();
        // The kind is set before typing because each character is judged as it comes in. In "0x1z"
        // the x and the z are dropped one by one and "01" remains.
        p->pText()->m_eNumberEntry = c.e;
        vType(*p, c.pszTyped);
        EXPECT_EQ(p->sGetText(), c.pszText);
    }
    auto p = pEdit();
    p->pText()->m_eNumberEntry = C_TextBase::NUMBER_INTEGER;
    T_GuiEvent x = tChar("x");
    p->vOnKey(&x);
    EXPECT_FALSE(x.bHandled) << "refused: the event stays unhandled";
    // A two-byte character has to be refused as a whole, leaving neither of its bytes in the
    // field.
    T_GuiEvent big5 = tChar("台");
    p->vOnKey(&big5);
    EXPECT_FALSE(big5.bHandled);
    EXPECT_EQ(p->sGetText(), "");
}

// BackSpace comes as a key without a character: it deletes the whole
// character before the cursor, and nothing at the start.
TEST_F(TextBaseTest, TheBackspaceKeyDeletesTheCharacterBeforeTheCursor) {
    auto p = pEdit();
    vType(*p, "a台b");
    // Three presses empty the text, one of them taking both bytes of the Big5 character. The
    // fourth finds nothing to delete but still counts as handled.
    for (const char* psz : {"a台", "a", "", ""}) {
        T_GuiEvent bs = tKey(8);
        p->vOnKey(&bs);
        EXPECT_TRUE(bs.bHandled);
        EXPECT_EQ(p->sGetText(), psz);
    }
    EXPECT_EQ(p->pText()->m_iCurCol, 0);
}

// A field that opens with its value selected: typing replaces the value,
// an arrow key keeps it for editing.
TEST_F(TextBaseTest, TypingOverASelectedValueReplacesIt) {
    auto p = pEdit();
    p->vSetTextOfEdit("32767");
    p->pText()->vSelectAll();
    // The 1 replaces the whole selected value and ends the selection, so the 2 is added behind it.
    vType(*p, "12");
    EXPECT_EQ(p->sGetText(), "12");
    p->vSetTextOfEdit("0");
    // A minus is accepted in front only. It passes here because the selected "0" is about to go,
    // so the check has to look at the text as it will be without the selection.
    p->pText()->m_eNumberEntry = C_TextBase::NUMBER_DECIMAL;
    p->pText()->vSelectAll();
    vType(*p, "-");
    EXPECT_EQ(p->sGetText(), "-") << "a minus fits where the selection goes";
    p->vSetTextOfEdit("10.0.0.5");
    p->pText()->vSelectAll();
    // END drops the selection and puts the cursor behind the last character, so the 1 extends the
    // address instead of replacing it.
    T_GuiEvent end = tKey(131);
    p->vOnKey(&end);
    vType(*p, "1");
    EXPECT_EQ(p->sGetText(), "10.0.0.51");
}

// Judges a finished text, which is stricter than the check made while typing: a lone "-" may be
// typed on the way to a number but is not one. An address needs exactly four parts, each from 0 to
// 255 and none of them empty; "0001" is refused although its value would be in range.
TEST(NumberText, WholeTextsOfEachKind) {
    struct Case {
        C_TextBase::E_NumberEntry e;
        const char* psz;
        bool bNumber;
    };
    const Case cases[] = {
        {C_TextBase::NUMBER_INTEGER, "32767", true},  {C_TextBase::NUMBER_INTEGER, "-5", true},
        {C_TextBase::NUMBER_INTEGER, "32767abc", false}, {C_TextBase::NUMBER_INTEGER, "1.5", false},
        {C_TextBase::NUMBER_INTEGER, "-", false},     {C_TextBase::NUMBER_INTEGER, "", false},
        {C_TextBase::NUMBER_DECIMAL, "2.5", true},    {C_TextBase::NUMBER_DECIMAL, ".5", true},
        {C_TextBase::NUMBER_DECIMAL, "0x1", false},   {C_TextBase::NUMBER_DECIMAL, "inf", false},
        {C_TextBase::NUMBER_DECIMAL, ".", false},     {C_TextBase::NUMBER_DECIMAL, "1.2.3", false},
        {C_TextBase::NUMBER_ADDRESS, "127.0.0.1", true}, {C_TextBase::NUMBER_ADDRESS, "255.255.255.255", true},
        {C_TextBase::NUMBER_ADDRESS, "256.1.1.1", false}, {C_TextBase::NUMBER_ADDRESS, "999.1.x", false},
        {C_TextBase::NUMBER_ADDRESS, "1.2.3", false},  {C_TextBase::NUMBER_ADDRESS, "1.2.3.4.5", false},
        {C_TextBase::NUMBER_ADDRESS, "1..2.3", false}, {C_TextBase::NUMBER_ADDRESS, "0001.2.3.4", false},
        {C_TextBase::NUMBER_ADDRESS, "2330", false},   {C_TextBase::NUMBER_ADDRESS, "1.2.3.4.", false},
    };
    for (const Case& c : cases) EXPECT_EQ(C_TextBase::bIsNumberText(c.psz, c.e), c.bNumber) << c.psz;
}

}  // namespace
