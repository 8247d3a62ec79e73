// Labels, the three-label title bar, the list's row painter and the
// message box on a headless screen, read back byte for byte.
#include "support/GuiTestScreen.h"
#include "gui/Lable.h"
#include "gui/MessageBox.h"
#include "gui/TextControl.h"
#include "gui/TextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace N_GUI;
using namespace N_GUI::N_Controls;

namespace {

constexpr int kTextControlsF = 16;

class TextControlsTest : public guitest::C_GuiScreenTest {
protected:
    C_Lable tLabel(int w, int h, const std::string& s) {
        C_Lable l;
        l.vSetFontSize(kTextControlsF);
        l.vSetRect(200, 100, w, h);
        l.vSetText(s);
        l.vSetBkColor(1);
        return l;
    }
};

TEST_F(TextControlsTest, LabelAlignments) {
    struct {
        int h, v, x, y;
    } cases[] = {
        {ALIGN_LEFT, ALIGN_TOP, 0, 0},
        {ALIGN_RIGHT, ALIGN_BOTTOM, 80 - 32, 40 - 16},
        {ALIGN_CENTER, ALIGN_MIDDLE, (80 - 32) / 2, (40 - 16) / 2},
    };
    for (const auto& c : cases) {
        vClear(0);
        C_Lable l = tLabel(80, 40, "ab台");
        l.m_iHAlign = c.h;
        l.m_iVAlign = c.v;
        l.vDraw();
        EXPECT_EQ(sReadText(200 + c.x, 100 + c.y, 4, kTextControlsF, 15), "ab台") << c.h << "/" << c.v;
        EXPECT_EQ(dwAt(200 + 79, 100 + 39), dwPal(1)) << "filled to the edge";
    }
}

TEST_F(TextControlsTest, LabelEdgeCases) {
    // Width 0: nothing at all.
    C_Lable none = tLabel(0, 40, "abc");
    none.vDraw();
    EXPECT_EQ(iCount(190, 90, 300, 150, 1), 0);

    // A right-aligned text wider than the label starts at its left edge.
    C_Lable wide = tLabel(24, 16, "abcdef");
    wide.m_iHAlign = ALIGN_RIGHT;
    wide.vDraw();
    EXPECT_EQ(sReadText(200, 100, 3, kTextControlsF, 15), "abc");

    // Two lines at the bottom: the last row but one, then the last row.
    vClear(0);
    C_Lable two = tLabel(80, 48, "top");
    two.m_sText2 = "end";
    two.m_bTwoLines = 1;
    two.m_iHAlign = ALIGN_LEFT;
    two.m_iVAlign = ALIGN_BOTTOM;
    two.vDraw();
    EXPECT_EQ(sReadText(200, 100 + 16, 3, kTextControlsF, 15), "top");
    EXPECT_EQ(sReadText(200, 100 + 32, 3, kTextControlsF, 15), "end");

    // Vertical: one character per row, the second line ignored.
    vClear(0);
    C_Lable vert = tLabel(16, 64, "a台");
    vert.m_bVertical = 1;
    vert.m_sText2 = "zz";
    vert.m_bTwoLines = 1;
    vert.m_iHAlign = ALIGN_LEFT;
    vert.m_iVAlign = ALIGN_TOP;
    vert.vDraw();
    EXPECT_EQ(sReadText(200, 100, 1, kTextControlsF, 15), "a");
    EXPECT_EQ(sReadText(200, 100 + 16, 2, kTextControlsF, 15), "台");
    EXPECT_EQ(iCount(200, 100 + 32, 215, 163, 15), 0);

    // A copy keeps texts, alignment and colours.
    C_Lable copy(two);
    EXPECT_EQ(copy.m_sText2, "end");
    EXPECT_EQ(copy.m_iVAlign, ALIGN_BOTTOM);
    EXPECT_EQ(copy.m_iBkColor, 1);
    EXPECT_EQ(copy.iFontSize(), kTextControlsF);
}

TEST_F(TextControlsTest, TitleBarLayout) {
    T_LabelTriple t;
    t.tLeft.vSetText("ABCD");
    t.tCenter.vSetText("12345678");
    t.tRight.m_sText2 = "xyzxyz";
    t.vLayout(20);
    const int W = m_pScreen->m_nWidth;
    EXPECT_EQ(t.tLeft.m_iX, 1);
    EXPECT_EQ(t.tLeft.m_iWidth, 20 * 2 + 2);
    EXPECT_EQ(t.tLeft.m_iHeight, 26);
    EXPECT_EQ(t.tCenter.m_iX, W / 2 - 20 * 2 - 1);
    EXPECT_EQ(t.tCenter.m_iWidth, 20 * 4 + 1);
    EXPECT_EQ(t.tRight.m_iX, (W - 1) - 20 * 3 - 1) << "the longer of the two texts";
    EXPECT_EQ(t.tRight.m_iBkColor, 12);
    EXPECT_EQ(t.tCenter.m_iBkColor, 1);
    EXPECT_EQ(t.tLeft.iFontSize(), 20);
    t.vDraw();
    EXPECT_EQ(sReadText(1 + 1, 1 + 3, 4, 20, 14), "ABCD");
}

TEST_F(TextControlsTest, RowPainterOffsetsAndRows) {
    C_TextControl c;
    c.m_tPen.pSelectFontSize(kTextControlsF);
    c.vSetRect(300, 200, 80, 48);
    c.m_iBkColor = 2;
    EXPECT_EQ(c.m_iRows, 3);
    struct {
        int offset;
        const char* text;
        int x;           // where the first shown byte lies
        const char* shown;
    } cases[] = {
        {0, "ab中cd", 0, "ab中cd"},
        {1, "ab中cd", 0, "b中cd"},    // byte o is the first at the left edge
        {2, "ab中cd", 0, "中cd"},     // 'b' drawn half a cell off the edge
        {3, "ab中cd", 0, "\xA4" "cd"},  // the character's right half at the edge
        {4, "ab中cd", 0, "cd"},       // the character ended a byte later: at x 0
        {9, "ab", 0, ""},             // nothing left: only the fill
    };
    for (const auto& k : cases) {
        vClear(0);
        c.vDrawRow(1, k.offset, k.text);
        EXPECT_EQ(sReadText(300 + k.x, 216, 10, kTextControlsF, 15), k.shown) << k.offset;
        EXPECT_EQ(dwAt(379, 216 + 15), dwPal(2)) << "the row is filled";
        EXPECT_EQ(dwAt(300, 215), dwPal(0)) << "and nothing above it";
    }
    EXPECT_EQ(c.iRowAt(299, 210), -1);
    EXPECT_EQ(c.iRowAt(300, 200), 0);
    EXPECT_EQ(c.iRowAt(380, 247), 2);
    EXPECT_EQ(c.iRowAt(380, 248), 3) << "the bottom edge still hits";
    EXPECT_EQ(c.iRowAt(381, 220), -1);
}

TEST_F(TextControlsTest, MessageWrapping) {
    const std::string s90(90, 'x');
    // A 90-byte line: 40, 40 and 10, each later line starting with a space.
    EXPECT_EQ(C_MessageBox::sWrapText(s90),
              std::string(40, 'x') + "\r\n " + std::string(40, 'x') + "\r\n " + std::string(10, 'x') + "\r\n ");
    // A double-byte character across the cut goes whole into the chunk.
    std::string sBig5 = std::string(39, 'a') + "台" + std::string(41, 'b');
    EXPECT_EQ(C_MessageBox::sWrapText(sBig5), std::string(39, 'a') + "台" + "\r\n " + std::string(40, 'b') +
                                                  "\r\n " + "b" + "\r\n ");
    EXPECT_EQ(C_MessageBox::sWrapText("one\r\n\r\ntwo\n"), "one\r\n two\r\n ") << "blank lines dropped";
    EXPECT_EQ(C_MessageBox::sWrapText(std::string(40, 'y')), std::string(40, 'y') + "\r\n ");
    EXPECT_EQ(C_MessageBox::sWrapText("\r\n\r\n"), "");
}

TEST_F(TextControlsTest, MessageBoxIsCentredFramedAndPutsTheScreenBack) {
    vClear(3);
    const auto before = vSurface();
    {
        C_MessageBox box;
        box.vSetMessage(std::string(45, 'm'));
        box.vWrapMessage();
        box.vDraw();
        // Three pieces: the text ends with CR LF and a space.
        const int F = iGetFontSize(), W = m_pScreen->m_nWidth, H = m_pScreen->m_nHeight, n = 3;
        const int left = W / 2 - F * 10, top = (H - 3 * (F / 8) - 3 * F - n * F - 4) / 2 - F;
        EXPECT_EQ(sReadText(left, top, 40, F, 14), std::string(40, 'm'));
        EXPECT_EQ(sReadText(left, top + F, 6, F, 14), " mmmmm");
        EXPECT_EQ(dwAt(left - 1, top - 1), dwPal(9)) << "the frame";
        EXPECT_EQ(dwAt(left + 2, top + F * 2 + 2), dwPal(1)) << "yellow on blue";
        box.vAppendText("\r\nmore");
        box.vRefresh();
        const int top4 = (H - 3 * (F / 8) - 3 * F - 4 * F - 4) / 2 - F;  // one piece more
        EXPECT_EQ(sReadText(left, top4 + F * 2, 5, F, 14), " more");
    }
    EXPECT_EQ(vSurface(), before) << "the destructor put the background back";

    C_MessageBox empty;
    empty.vSetMessage("\r\n\n");
    empty.vWrapMessage();
    empty.vDraw();
    EXPECT_EQ(vSurface(), before) << "no text, no box";
}

TEST(TextSearchTest, FindBig5SkipsMatchesInsideDoubleByteCharacters) {
    // "許" is B3 5C: its trail byte is a backslash.
    struct {
        std::string text, word;
        int pos;
    } cases[] = {
        {"ab\\c", "\\", 2},
        {"許\\", "\\", 2},           // the trail byte is skipped, the real one found
        {"許", "\\", -1},
        {"中文", "\xA4\xA4\xE5", -1},  // would begin on the trail byte of the first
        {"台積電", "電", 4},
        {"xyz", "", 0},
        {"abc", "C", -1},            // exact bytes
    };
    for (const auto& c : cases) EXPECT_EQ(iFindBig5(c.text, c.word), c.pos) << c.text;
    EXPECT_EQ(iFindTextBig5("a許b", "b"), 3);

    std::vector<std::string> v{"stale"};
    vSplitString("\r\na許\r\n\nb\r", "\r\n", v);
    EXPECT_EQ(v, (std::vector<std::string>{"a許", "b"}));
    vSplitString("許|x", "\\|", v);
    EXPECT_EQ(v, (std::vector<std::string>{"許", "x"})) << "a trail byte is no delimiter";
}

TEST(TextSplit, DelimiterCasesOfTheAlarmSettings) {
    struct Row {
        const char* pszText;
        const char* pszDelimiters;
        std::vector<std::string> vWant;
    };
    const Row aRows[] = {
        {"a,,b,", ",", {"a", "b"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"a,b", "", {"a,b"}},
        {"1 2\t3", " \t", {"1", "2", "3"}},
        {"12.500000,", ",", {"12.500000"}},
    };
    for (const Row& r : aRows) {
        std::vector<std::string> v{"stale"};
        vSplitString(r.pszText, r.pszDelimiters, v);
        EXPECT_EQ(v, r.vWant) << "[" << r.pszText << "] at [" << r.pszDelimiters << "]";
    }
}

}  // namespace
