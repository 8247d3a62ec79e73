// The formula editor without its screen: the syntax guide's refusals, token
// entry from scripted keys, edits in the middle of the text, the text limit,
// and a save clearing the REG flags it invalidates.
#include "foundation/KeyCode.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsKeywords.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"
#include "platform/WinPath.h"
#include "screening/FsDisplay.h"
#include "screening/FsEditor.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs the formula editor's key loop, syntax guide, text buffer and save without a screen. The
// fake interface feeds keys from a queue, answers questions from preset fields and records what
// was asked; an empty queue returns KEY_CLOSING, so a script that runs out ends the edit unsaved.
// Tests fill a C_FsEditText, pass it to bRunFormulaEdit and read the text left in it. The save
// tests work on a store in a temporary folder and load it again, so that they check the files and
// not memory. The palette cursor is shared between tests and has to be set back after use.
class C_FakeEditorUi : public I_FsEditorUi {
public:
    int iReadKey() override {
        if (m_dKeys.empty()) return KEY_CLOSING; // the script ran out: abandon
        int k = m_dKeys.front();
        m_dKeys.pop_front();
        return k;
    }
    int iAskBarsAgo() override { return m_iBarsAgo; }
    // Appends to s instead of replacing it, so a prefix already typed survives: "5#" becomes "5#6"
    // and then "5#6MA". The keyword is recorded before the answer is looked at, so cancelled
    // dialogs count too.
    bool bParameterDialog(int iRow, std::string& s) override {
        m_vDialogs.push_back(pGetFSKeyword(iRow)->szKeyword);
        if (!m_bDialogOk) return false;
        s += m_sDialogValues;
        return true;
    }
    // The pick is a zero-based index: 0 gives COND1, 2 gives FORM3, and -1 picks nothing.
    int iPickReference(int iKind) override {
        m_vPicks.push_back(iKind);
        return m_iPick;
    }
    bool bAskYesNo(const std::string& s) override {
        m_vQuestions.push_back(s);
        return m_bYes;
    }
    bool bAskAbandon() override { return true; }
    void vShowHelp() override { ++m_iHelp; }
    void vPaletteMoved(int, int) override {}
    void vBufferChanged(const std::string&) override {}
    int iPaletteColumns() override { return 8; }

    std::deque<int> m_dKeys;
    int m_iBarsAgo = -1, m_iPick = 0, m_iHelp = 0;
    bool m_bDialogOk = true, m_bYes = true;
    std::string m_sDialogValues = "6";
    std::vector<std::string> m_vDialogs, m_vQuestions;
    std::vector<int> m_vPicks;
};

// Keys for tokens: C 'C', O 'O', MA 'E', "(" ... as their hot keys.
struct T_EditCase {
    const char* pszName;
    int iKind;               // 1 formula, 0 condition
    const char* pszBefore;   // the text before the keys, cursor at the end
    std::vector<int> vKeys;  // typed, then closing (abandon) when they run out
    const char* pszAfter;    // the text when the keys ran out
};

class FsEditorKeys : public ::testing::TestWithParam<T_EditCase> {};

TEST_P(FsEditorKeys, TextAfterTheKeys) {
    const T_EditCase& c = GetParam();
    C_FakeEditorUi ui;
    ui.m_dKeys.assign(c.vKeys.begin(), c.vKeys.end());
    C_FsEditText t;
    t.vSetText(c.pszBefore);
    bool bRestart = false;
    // False because the script runs out before any save; the text is still in t. The period head
    // "D 1 " is passed separately and is not part of that text.
    EXPECT_FALSE(bRunFormulaEdit(ui, 9, c.iKind, "D 1 ", t, bRestart));
    EXPECT_EQ(t.sText(), c.pszAfter) << c.pszName << ": keys refused or taken wrongly after \"" << c.pszBefore << "\"";
}

// A refused key is dropped and the next one is judged against the unchanged text: after "C" at
// depth zero ">" is refused, and then "O" too, since an operand can't follow an operand. BACKSPACE
// first eats what is being typed, then whole tokens: "C >" with "1" and two BACKSPACEs ends as
// "C". In the middle of the text a pick replaces the token after the cursor and moves past it, so
// HOME, H, L turns "C > O" into "H > O" with L refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, FsEditorKeys,
    ::testing::Values(
        T_EditCase{"FormulaRefusesComparisonAtDepthZero", 1, "C", {'>', 'O'}, "C"},
        T_EditCase{"FormulaComparesInsideParentheses", 1, "", {'(', 'C', '>', 'O', ')', '?', 'C', ':', 'O'},
                   "( C > O ) ? C : O"},
        T_EditCase{"ConditionComparesDirectly", 0, "", {'C', '>', 'O'}, "C > O"},
        T_EditCase{"QuestionNeedsALogicalResult", 0, "", {'C', '+', 'O', '?'}, "C + O"},
        T_EditCase{"AfterAnOperandNoOpenNoOperand", 0, "C", {'(', 'O', '1'}, "C"},
        T_EditCase{"AfterCloseConditionRefAllowedFormulaRefNot", 0, "( C > O )", {'[', ']'}, "( C > O ) COND1"},
        T_EditCase{"NumberCompletedByAnOperator", 0, "C >", {'1', '2', '+'}, "C > 12 +"},
        T_EditCase{"NumberCompletedByTab", 0, "C >", {'1', '2', KEY_TAB}, "C > 12"},
        T_EditCase{"DecimalOnlyAfterDigits", 0, "C >", {'.', '1', '.', '5', '.', KEY_TAB}, "C > 1.5"},
        T_EditCase{"IndicatorWithItsNumber", 0, "C >", {'1', '0', 'E'}, "C > 10MA"},
        T_EditCase{"IndicatorThroughTheDialog", 0, "C >", {'E'}, "C > 6MA"},
        T_EditCase{"BarsAgoDigitsThenTheDialog", 0, "C >", {'5', '#', 'E'}, "C > 5#6MA"},
        T_EditCase{"CommaOnlyAfterADigit", 0, "C >", {',', '1', ',', ',', '2', 'E'}, "C > 1,2MA"},
        T_EditCase{"OperatorRefusedAfterAPrefix", 0, "C >", {'5', '#', '+', 'E'}, "C > 5#6MA"},
        T_EditCase{"BackspaceInTheBufferThenTheToken", 0, "C >", {'1', KEY_BACKSPACE, KEY_BACKSPACE}, "C"},
        T_EditCase{"MidTextPickReplacesTheTokenAfter", 0, "C > O", {KEY_CTRL | KEY_LEFT, 'H'}, "C > H"},
        T_EditCase{"DelRemovesTheTokenAfter", 0, "C > O & H > L", {KEY_HOME, KEY_CTRL | KEY_RIGHT, KEY_DEL},
                   "C O & H > L"},
        T_EditCase{"BackspaceRemovesTheTokenBefore", 0, "C > O & H > L",
                   {KEY_HOME, KEY_CTRL | KEY_RIGHT, KEY_CTRL | KEY_RIGHT, KEY_BACKSPACE}, "C O & H > L"},
        T_EditCase{"BackspaceBeforeTheFirstTokenRemovesIt", 0, "C > O", {KEY_HOME, KEY_BACKSPACE}, "> O"},
        T_EditCase{"EndAppendsAgain", 0, "C > O", {KEY_HOME, KEY_END, '&', 'H'}, "C > O & H"},
        T_EditCase{"GuideSeesOnlyTheTokensBeforeTheCursor", 0, "C > O", {KEY_HOME, 'H', 'L'}, "H > O"}),
    [](const ::testing::TestParamInfo<T_EditCase>& i) { return std::string(i.param.pszName); });

TEST(FsEditorGuide, TwentyOpenLevelsAtMost) {
    C_FsSyntaxGuide g;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(g.bAllows(C_FsSyntaxGuide::Open)) << i;
        g.vFeedSyntaxGuide("(", 1);
    }
    EXPECT_FALSE(g.bAllows(C_FsSyntaxGuide::Open)) << "a 21st \"(\"";
    C_FsSyntaxGuide q;
    // No ":" is fed, so each "?" stays open and counts towards the limit; COND1 supplies the
    // logical result that a "?" needs.
    for (int i = 0; i < 20; ++i) {
        q.vFeedSyntaxGuide("COND1", 0);
        ASSERT_TRUE(q.bAllows(C_FsSyntaxGuide::Question)) << i;
        q.vFeedSyntaxGuide("?", 0);
    }
    q.vFeedSyntaxGuide("COND1", 0);
    EXPECT_FALSE(q.bAllows(C_FsSyntaxGuide::Question)) << "a 21st \"?\"";
}

TEST(FsEditorGuide, StoredTextClosingTooMuchStaysSafe) {
    C_FsSyntaxGuide g;
    // Stored text is fed without asking bAllows first, so the guide must cope with closers that
    // match nothing. After the last ")" an operand is still refused.
    for (const char* t : {")", ")", ":", "C", ")"}) g.vFeedSyntaxGuide(t, 1);
    EXPECT_FALSE(g.bAllows(C_FsSyntaxGuide::Operand));
}

TEST(FsEditorText, LimitOf508Bytes) {
    C_FsEditText t;
    std::string s;
    // 101 tokens of "C" and blanks make 201 bytes; fill with 29-byte numbers.
    while (s.size() + 30 <= C_FsEditText::MAX_TEXT) s += (s.empty() ? "" : " ") + std::string(29, '1');
    // The loop stops at 16 numbers, 16 * 30 - 1 = 479 bytes.
    t.vSetText(s);
    size_t uBefore = t.sText().size();
    // 508 - 479 - 1 = 28 digits; the 1 is the blank that bPlace puts before the token, so the text
    // ends exactly at the limit.
    std::string sFill(C_FsEditText::MAX_TEXT - uBefore - 1, '2');
    EXPECT_TRUE(t.bPlace(sFill));
    EXPECT_EQ(t.sText().size(), C_FsEditText::MAX_TEXT);
    // Even one letter needs its blank as well; a refusal must leave the text as it was.
    EXPECT_FALSE(t.bPlace("C"));
    EXPECT_EQ(t.sText().size(), C_FsEditText::MAX_TEXT);
}

// The same interface and text serve all the steps, so each starts from the text and the records
// the previous one left.
TEST(FsEditorKeysMore, ReferencesAndQuestions) {
    C_FakeEditorUi ui;
    C_FsEditText t;
    bool bRestart = false;
    // "[" for the first formula offers nothing: the pick gives -1 and nothing changes.
    ui.m_iPick = -1;
    ui.m_dKeys = {'['};
    bRunFormulaEdit(ui, 0, 1, "D 1 ", t, bRestart);
    EXPECT_EQ(t.sText(), "");
    // The picker was still opened, with kind 1 for formulas.
    EXPECT_EQ(ui.m_vPicks, (std::vector<int>{1}));
    // A bars-ago prefix before a reference.
    ui.m_iPick = 2;
    ui.m_iBarsAgo = 3;
    // "#" without digits before it takes its number from iAskBarsAgo, here 3.
    ui.m_dKeys = {'#', '['};
    bRunFormulaEdit(ui, 5, 1, "D 1 ", t, bRestart);
    EXPECT_EQ(t.sText(), "3#FORM3");
    // BACKSPACE on an empty buffer asks first.
    ui.m_bYes = false;
    ui.m_dKeys = {KEY_BACKSPACE};
    bRunFormulaEdit(ui, 5, 1, "D 1 ", t, bRestart);
    EXPECT_EQ(t.sText(), "3#FORM3");
    EXPECT_EQ(ui.m_vQuestions, (std::vector<std::string>{"刪除前一項?"}));
    // F1 shows the help and starts over; F2 starts over.
    ui.m_dKeys = {KEY_F1};
    bRunFormulaEdit(ui, 5, 1, "D 1 ", t, bRestart);
    EXPECT_TRUE(bRestart);
    EXPECT_EQ(ui.m_iHelp, 1);
    // A cancelled dialog adds nothing.
    ui.m_bDialogOk = false;
    // Emptied first, because after an operand the key 'E' would be refused before any dialog
    // opened.
    t.vSetText("");
    ui.m_dKeys = {'E'};
    bRunFormulaEdit(ui, 5, 0, "D 1 ", t, bRestart);
    EXPECT_EQ(t.sText(), "");
    EXPECT_EQ(ui.m_vDialogs, (std::vector<std::string>{"MA"}));
}

class FsEditorSave : public ::testing::Test, protected C_TempRootFolder {
protected:
    // SYSTEM has to exist before the load, as the store's text files live there.
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        ASSERT_TRUE(bLoadFormulaStoreOf(0));
    }
    void TearDown() override {
        // The store is released while its folder still exists.
        vReleaseFormulaStore();
        vRemoveRoot();
    }
};

TEST_F(FsEditorSave, Formula5ClearsExactlyTheFlagsItInvalidates) {
    for (int iDay = 0; iDay < 2; ++iDay) {
        T_FSRegFile& r = rFSRegTable(iDay);
        // Every flag starts set and is written to disk, so a cleared one can only come from the
        // save below.
        for (auto& e : r.aEntries) e.iFormula = e.iCondition = 1;
        vWriteRegFile(iDay);
    }
    ASSERT_TRUE(bSaveEditedFormula(4, 1, "D 1 ( C > O ) ? C : O"));
    for (int iDay = 0; iDay < 2; ++iDay) {
        // Blanks the table in memory, so the values checked are those read back from the file.
        rFSRegTable(iDay) = T_FSRegFile{};
        vLoadRegFile(iDay);
        const T_FSRegFile& r = rFSRegTable(iDay);
        for (int i = 0; i < 100; ++i) {
            // Index 4 is formula 5. Formula flags 0 to 3 stay and 4 to 99 are cleared; condition
            // flags 0 to 4 stay, so condition 5 with the same index keeps its flag, and 5 to 99
            // are cleared.
            int iFormula = i < 4 ? 1 : 0, iCondition = i <= 4 ? 1 : 0;
            ASSERT_EQ(r.aEntries[i].iFormula, iFormula) << "day " << iDay << " index " << i;
            ASSERT_EQ(r.aEntries[i].iCondition, iCondition) << "day " << iDay << " index " << i;
        }
    }
    std::string sLine;
    ASSERT_TRUE(bReadFormulaLine(4, sLine, 1));
    EXPECT_EQ(sLine, "D 1 ( C > O ) ? C : O");
}

TEST_F(FsEditorSave, TypedSavedReloadedAndShownTheSame) {
    C_FakeEditorUi ui;
    // The last '3' has no key after it to complete it, so it is still pending when ENTER arrives.
    ui.m_dKeys = {'C', '>', '5', '#', '1', '0', 'E', '&', '1', ',', '2', KEY_ALT | 'A', '>', '3'};
    // The finish adds the number still being typed.
    vSetFsPaletteCursor(FS_ROW_FINISH);
    ui.m_dKeys.push_back(KEY_ENTER);
    C_FsEditText t;
    bool bRestart = false;
    // True this time, since the finish entry saves the text.
    ASSERT_TRUE(bRunFormulaEdit(ui, 2, 0, "D 1 ", t, bRestart));
    // Dropping the store and loading it again makes the line come from disk.
    vReleaseFormulaStore();
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    std::string sLine;
    ASSERT_TRUE(bReadFormulaLine(2, sLine, 0));
    EXPECT_EQ(sLine, "D 1 C > 5#10MA & 1,2OI_C > 3");
    C_FsEditText t2;
    // Skips the four characters of "D 1 ", leaving only the tokens the editor works on.
    t2.vSetText(sLine.substr(4));
    EXPECT_EQ(t2.vTokens(), t.vTokens());
    std::vector<std::string> vWords;
    for (const std::string& s : t2.vTokens()) {
        std::string w;
        ASSERT_TRUE(bTokenToDisplayText(s.c_str(), w)) << s;
        vWords.push_back(w);
    }
    EXPECT_EQ(vWords, (std::vector<std::string>{"收", ">", "5日前10均價", "且", "融資量賣", ">", "3"}));
    // Puts the shared cursor back so that later tests don't start on the finish entry.
    vSetFsPaletteCursor(0);
}

} // namespace
