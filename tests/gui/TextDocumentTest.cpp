/*
 * Checks the text document with no screen involved: text is set, edited at a caret, and read back
 * as lines, joined text or single cells. A position is a column and a line, both from 0, and the
 * column counts bytes, so a double-byte character takes two. Editing calls work on the caret
 * variables the test hands in and move them, so a later call in the same test starts from the
 * moved caret unless it is reset. For the calls with a boolean result, true goes with a changed
 * number of lines in these cases, false with an unchanged one.
 */
#include "gui/TextDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace N_GUI::N_Controls;

namespace {

// Reads line by line instead of through sGetText, so that empty lines and the exact line count
// show up in a comparison.
std::vector<std::string> vLinesOf(const C_TextDocument& d) {
    std::vector<std::string> v;
    for (int i = 0; i < d.iLineCount(); ++i) v.push_back(d.sGetLine(i));
    return v;
}

// vMulti is expected with the document's initial setting, vSingle once m_bMultiLine is 0.
struct SplitCase {
    const char* pText;
    std::vector<std::string> vMulti;
    std::vector<std::string> vSingle;
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, SetTextCutsLinesAndJoinsWithoutMultiLine) {
    const SplitCase& c = GetParam();
    C_TextDocument d;
    d.vSetText(c.pText, 0);
    EXPECT_EQ(vLinesOf(d), c.vMulti);
    // The flag takes effect at the next vSetText, which also has to replace the lines of the first
    // call.
    d.m_bMultiLine = 0;
    d.vSetText(c.pText, 0);
    EXPECT_EQ(vLinesOf(d), c.vSingle);
}

// CR LF counts as one break, a lone CR or LF as one each. A break at the end leaves an empty last
// line, yet an empty text has no line at all.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLinesTest,
    ::testing::Values(SplitCase{"a\r\n\r\nb", {"a", "", "b"}, {"ab"}},
                      SplitCase{"a\nb\n", {"a", "b", ""}, {"ab"}},
                      SplitCase{"one\rtwo", {"one", "two"}, {"onetwo"}},
                      SplitCase{"\n\nx", {"", "", "x"}, {"x"}},
                      SplitCase{"", {}, {}},
                      SplitCase{"a\n\n\nb", {"a", "", "", "b"}, {"ab"}}));

TEST(TextDocumentTest, GetTextJoinsWithCrLfAndPastEndLineIsEmpty) {
    C_TextDocument d;
    d.vSetText("ab\ncd", 0);
    EXPECT_EQ(d.sGetText(), "ab\r\ncd");
    EXPECT_TRUE(d.pGetLine(7).empty());
    EXPECT_EQ(d.sGetLine(7), "");
}

TEST(TextDocumentTest, SplitToCellsFlagsTabsAndLoneLead) {
    T_TextLine v;
    vSplitToCells("a\t\xA4\xA4\xB0", 5, v);
    ASSERT_EQ(v.size(), 6u);  // a, 3 spaces, lead, trail; lone 0xB0 dropped
    EXPECT_EQ(v[0].cFlags, TEXTCELL_SINGLE);
    EXPECT_EQ(v[1].cChar, ' ');
    EXPECT_EQ(v[3].cChar, ' ');
    EXPECT_EQ(v[4].cFlags, TEXTCELL_LEAD);
    EXPECT_EQ(v[5].cFlags, TEXTCELL_TRAIL_SPLIT);
    EXPECT_EQ(v[5].cStyle, 5);
    // The vector still holds six cells here; a size of 5, four spaces and the x, shows that the
    // call replaces them.
    vSplitToCells("\tx", 0, v);
    EXPECT_EQ(v.size(), 5u);  // TAB on a multiple of 4 gives 4 spaces
}

TEST(TextDocumentTest, DefaultStylesAndLookups) {
    C_TextDocument d;
    EXPECT_EQ(d.iFindStyle("document.default"), 0);
    EXPECT_EQ(d.iFindStyle("document.mark"), 1);
    EXPECT_EQ(d.iFindStyle("document.activeLine"), 2);
    EXPECT_EQ(d.tGetStyle("document.mark").iBkColor, 9);
    EXPECT_EQ(d.tGetStyle("document.activeLine").iTextColor, 14);
    EXPECT_EQ(d.iFindStyle("nope"), -1);
    EXPECT_EQ(d.tGetStyle("nope").iTextColor, 15);
    EXPECT_EQ(d.tGetStyle("nope").iBkColor, 0);
    d.vDefineStyle("red", 12, 0, 0xFFFF, 0xFFFF);
    EXPECT_EQ(d.iFindStyle("red"), 3);
    // Defining a known name again overwrites its entry in place, so the index handed out before
    // stays valid.
    d.vDefineStyle("red", 4, 0, 1, 0);
    EXPECT_EQ(d.iFindStyle("red"), 3);
    EXPECT_EQ(d.tGetStyle("red").iTextColor, 4);
    EXPECT_EQ(d.tStyleAt(99).iTextColor, 15);  // out of table: default

    C_TextDocument e;
    e.m_mStyleIndex.clear();
    e.m_vStyles.clear();
    // With the table itself empty the fallback is 15 on 15, unlike the 15 on 0 an unknown name
    // gets above.
    const T_TextStyle t = e.tGetStyle("document.default");
    EXPECT_EQ(t.iTextColor, 15);
    EXPECT_EQ(t.iBkColor, 15);
}

TEST(TextDocumentTest, BackspaceAndDeleteRemoveWholeDoubleByteCharacter) {
    C_TextDocument d;
    // The literal is broken before the b because b is a hex digit and would be read as part of the
    // escape.
    d.vSetText("a\xA4\xA4" "b", 0);
    int c = 3, l = 0;
    EXPECT_FALSE(d.bBackspace(c, l));
    EXPECT_EQ(d.sGetLine(0), "ab");
    EXPECT_EQ(c, 1);

    d.vSetText("a\xA4\xA4" "b", 0);
    c = 1;
    EXPECT_FALSE(d.bDeleteForward(c, l));
    EXPECT_EQ(d.sGetLine(0), "ab");
    EXPECT_EQ(c, 1);
}

TEST(TextDocumentTest, BackspaceAtColumnZeroJoinsLines) {
    C_TextDocument d;
    d.vSetText("l1\nline2\nl3", 0);
    int c = 0, l = 2;
    EXPECT_TRUE(d.bBackspace(c, l));
    EXPECT_EQ(vLinesOf(d), (std::vector<std::string>{"l1", "line2l3"}));
    EXPECT_EQ(l, 1);
    // The caret lands on the seam, behind the 5 bytes of "line2".
    EXPECT_EQ(c, 5);
    c = 0;
    l = 0;
    EXPECT_FALSE(d.bBackspace(c, l));  // nothing before the first line
    EXPECT_EQ(d.iLineCount(), 2);
}

TEST(TextDocumentTest, DeleteForwardAtLineEndJoinsNextLine) {
    C_TextDocument d;
    d.vSetText("ab\ncd", 0);
    int c = 2, l = 0;
    EXPECT_TRUE(d.bDeleteForward(c, l));
    EXPECT_EQ(vLinesOf(d), (std::vector<std::string>{"abcd"}));
    c = 4;
    EXPECT_FALSE(d.bDeleteForward(c, l));  // no next line
    l = 5;
    EXPECT_FALSE(d.bDeleteForward(c, l));  // past the end
    EXPECT_EQ(d.sGetText(), "abcd");
}

TEST(TextDocumentTest, InsertTextWithLineBreakSplitsAtColumn) {
    C_TextDocument d;
    d.vSetText("abcd", 0);
    int c = 2, l = 0;
    // The tail "cd" moves behind the inserted "y", and the caret stops between them, at column 1
    // of the new line.
    EXPECT_TRUE(d.bInsertTextAt(c, l, "x\r\ny", 0));
    EXPECT_EQ(vLinesOf(d), (std::vector<std::string>{"abx", "ycd"}));
    EXPECT_EQ(l, 1);
    EXPECT_EQ(c, 1);

    d.m_bMultiLine = 0;
    d.vSetText("abcd", 0);
    c = 2;
    l = 0;
    EXPECT_FALSE(d.bInsertTextAt(c, l, "x\r\ny", 0));
    EXPECT_EQ(vLinesOf(d), (std::vector<std::string>{"abxycd"}));
    EXPECT_EQ(c, 4);
    EXPECT_FALSE(d.bInsertTextAt(c, l, "", 0));
}

TEST(TextDocumentTest, InsertCharCreatesLineAfterLastAndAppendsPastEnd) {
    C_TextDocument d;
    d.vSetText("ab", 0);
    int c = 0, l = 1;
    EXPECT_EQ(d.iInsertChar(c, l, "z", 1, 0), 1);
    EXPECT_EQ(vLinesOf(d), (std::vector<std::string>{"ab", "z"}));
    // Column 9 is past the 2-byte line, so the character goes to column 2 and the result is 2 + 2
    // = 4, the column after it.
    c = 9;
    l = 0;
    EXPECT_EQ(d.iInsertChar(c, l, "\xA4\xA4", 2, 0), 4);
    EXPECT_EQ(d.sGetLine(0), "ab\xA4\xA4");
    EXPECT_EQ(d.pGetLine(0)[3].cFlags, TEXTCELL_TRAIL_TYPED);
    c = 1;
    EXPECT_EQ(d.iInsertChar(c, l, "\t", 1, 0), 4);  // spaces up to column 4
    EXPECT_EQ(d.sGetLine(0), "a   b\xA4\xA4");
}

TEST(TextDocumentTest, DeleteSelectionAcrossThreeLines) {
    C_TextDocument d;
    d.vSetText("11111\n22222\n33333\n44", 0);
    d.vStartSelection(3, 2);  // anchor after the end: order does not matter
    d.vExtendSelection(2, 0);
    EXPECT_EQ(d.sGetSelectedText(), "111\r\n22222\r\n333");
    int c = 0, l = 0;
    EXPECT_TRUE(d.bDeleteSelection(c, l));
    EXPECT_EQ(vLinesOf(d), (std::vector<std::string>{"1133", "44"}));
    EXPECT_EQ(c, 2);
    EXPECT_EQ(l, 0);
    EXPECT_FALSE(d.bHasSelection());
    for (const auto& cell : d.pGetLine(0)) EXPECT_EQ(cell.cFlags & TEXTCELL_SELECTED, 0);
    EXPECT_FALSE(d.bDeleteSelection(c, l));
}

TEST(TextDocumentTest, SelectionMarksAndEnds) {
    C_TextDocument d;
    d.vSetText("abcdef", 0);
    d.vStartSelection(1, 0);
    EXPECT_EQ(d.sGetSelectedText(), "");
    d.vExtendSelection(4, 0);
    EXPECT_EQ(d.sGetSelectedText(), "bcd");
    // The end column is exclusive: from anchor 1 to 2 only the byte at column 1 is selected.
    d.vExtendSelection(2, 0);  // shrinking clears the old marks
    EXPECT_EQ(d.sGetSelectedText(), "b");
    d.vEndSelection();
    EXPECT_EQ(d.sGetSelectedText(), "");
    for (const auto& cell : d.pGetLine(0)) EXPECT_EQ(cell.cFlags & TEXTCELL_SELECTED, 0);
}

TEST(TextDocumentTest, SplitLineMovesTailAndDeletesSelectionFirst) {
    C_TextDocument d;
    d.vSetText("abcdef", 0);
    d.vStartSelection(1, 0);
    d.vExtendSelection(3, 0);
    int c = 3, l = 0;
    // Removing "bc" first pulls the caret back from 3 to 1, and "adef" is cut there. A cut at the
    // old column would give "ade" and "f".
    EXPECT_TRUE(d.bSplitLine(c, l));
    EXPECT_EQ(vLinesOf(d), (std::vector<std::string>{"a", "def"}));
    EXPECT_EQ(c, 0);
    EXPECT_EQ(l, 1);
}

}  // namespace
