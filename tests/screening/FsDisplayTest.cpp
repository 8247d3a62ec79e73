// Stored tokens in words, the chip items' words, and the layout of a formula
// line: period label, depth colours, bare references by name, wrapping.
#include "formula/firstgen/FsError.h"
#include "screening/FsDisplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks how stored formula tokens become display words and how a whole line becomes positioned,
// coloured runs. The word tests call bTokenToDisplayText or its fixed-buffer form, and the layout
// tests call iLayoutFormulaText and compare runs, colours and the returned y. This sink collects
// error reports so a test can count them and compare their text. It installs itself on
// construction and puts the previous sink back on destruction, so instances must end in the
// reverse order of their creation.
class C_CaptureFsErrors : public I_FsErrorSink {
public:
    C_CaptureFsErrors() { m_pOld = pSetFsErrorSink(this); }
    ~C_CaptureFsErrors() override { pSetFsErrorSink(m_pOld); }
    void vReport(const std::string& s) override { m_vTexts.push_back(s); }
    std::vector<std::string> m_vTexts;
    I_FsErrorSink* m_pOld = nullptr;
};

// When bShown is false, a non-empty pszText means exactly one report with that text, and "" means
// the token is refused without any report, as for "5.5MA".
struct T_TokenCase {
    const char* pszToken;
    bool bShown;
    const char* pszText;  // the display text, or the error box's text
};

class FsTokenDisplay : public ::testing::TestWithParam<T_TokenCase> {};

TEST_P(FsTokenDisplay, WordsOrTheErrorBox) {
    const T_TokenCase& c = GetParam();
    C_CaptureFsErrors tErrors;
    std::string s;
    EXPECT_EQ(bTokenToDisplayText(c.pszToken, s), c.bShown) << c.pszToken;
    if (c.bShown) {
        EXPECT_EQ(s, c.pszText) << c.pszToken;
        EXPECT_TRUE(tErrors.m_vTexts.empty()) << c.pszToken;
    } else if (*c.pszText) {
        ASSERT_EQ(tErrors.m_vTexts.size(), 1u) << c.pszToken;
        EXPECT_EQ(tErrors.m_vTexts[0], c.pszText) << c.pszToken;
    } else {
        EXPECT_TRUE(tErrors.m_vTexts.empty()) << c.pszToken;
    }
}

// In "5#10MA" the 5 before "#" is a bars-ago prefix and 10 is the parameter, giving "5日前10均價";
// prefixes stack, as in "3#2#5MA". "5#MA" has a prefix but no parameter, so it reports the count.
// In "5,#MA" the comma spoils the prefix and the report names the text from "#" on. Lower-case
// keywords are accepted.
INSTANTIATE_TEST_SUITE_P(
    Tokens, FsTokenDisplay,
    ::testing::Values(T_TokenCase{"5#10MA", true, "5日前10均價"}, T_TokenCase{"5#MA", false, "MA 參數個數不對"},
                      T_TokenCase{"10,20MA", true, "10,20均價"}, T_TokenCase{"5#FORM3", true, "5日前公式3"},
                      T_TokenCase{"FORM12", true, "公式12"}, T_TokenCase{"cond7", true, "條件7"},
                      T_TokenCase{"C", true, "收"}, T_TokenCase{"6bias", true, "6乖離率"},
                      T_TokenCase{"&", true, "且"}, T_TokenCase{"?", true, "成立, 取"},
                      T_TokenCase{">=", true, ">="}, T_TokenCase{"12.5", true, "12.5"},
                      T_TokenCase{"5.5MA", false, ""}, T_TokenCase{"3#2#5MA", true, "3日前2日前5均價"},
                      T_TokenCase{"5,#MA", false, "無法解釋 #MA"}, T_TokenCase{"5XYZ", false, "無法解釋 XYZ"},
                      T_TokenCase{"MA", false, "MA 參數個數不對"}, T_TokenCase{"5SAR+", false, "SAR+ 參數個數不對"},
                      T_TokenCase{"6,2,2,20SAR+", true, "6,2,2,20SAR+"}));

struct T_ChipCase {
    const char* pszToken;
    const char* pszText;
};

class FsChipWords : public ::testing::TestWithParam<T_ChipCase> {};

TEST_P(FsChipWords, NumbersBecomeTheItemsWords) {
    C_CaptureFsErrors tErrors;
    std::string s;
    ASSERT_TRUE(bTokenToDisplayText(GetParam().pszToken, s)) << GetParam().pszToken;
    EXPECT_EQ(s, GetParam().pszText) << GetParam().pszToken;
}

// For OI_C and OI_S the first number picks the item and the second the side, where the item has
// one; "7,1" matches no item, so the numbers stay and the keyword goes. For BRK the third number's
// scale depends on the item: 150 shows as 15.00%, 2500 as 25.00%, but 45 as 45%.
INSTANTIATE_TEST_SUITE_P(
    Chips, FsChipWords,
    ::testing::Values(T_ChipCase{"1,2OI_C", "融資量賣"}, T_ChipCase{"3,1OI_C", "資增量"},
                      T_ChipCase{"2,1OI_S", "融券率買"}, T_ChipCase{"7,1OI_C", "7,1"},
                      T_ChipCase{"5#6,2OI_S", "5日前券餘率"}, T_ChipCase{"2TWF", "外資尚可投資張數"},
                      T_ChipCase{"1GHR", "集保庫存"}, T_ChipCase{"2GHR", "庫存比率"},
                      T_ChipCase{"1,2,500,1BRK", "券商買進張數500張"}, T_ChipCase{"1,1,150,2BRK", "券商賣出比例15.00%"},
                      T_ChipCase{"2,1,45,1BRK", "券商買賣超比例45%"}, T_ChipCase{"3,1,2500,1BRK", "券商庫存量比例25.00%"},
                      T_ChipCase{"2,3,7,1BRK", "券商買賣超名次7名"}));

TEST(FsChipWords, MarginTextWithoutValidNumbersStaysAsTyped) {
    // The margin items leave the text unchanged; the caller appends nothing.
    std::string s = "1";
    vMarginItemText(36, s);
    EXPECT_EQ(s, "1");
    char sz[4] = "ab";
    // Number 9 names no item, so the buffer must keep its old "ab".
    vMarginItemName(36, 0, 9, sz, sizeof sz);
    EXPECT_STREQ(sz, "ab");
    vMarginItemName(36, 0, 0, sz, sizeof sz); // "融資量" cut to whole characters
    EXPECT_EQ(std::strlen(sz), 2u);
}

TEST(FsTokenDisplayBuffer, CutOnACharacterBoundaryAndEmptyOnFailure) {
    C_CaptureFsErrors tErrors;
    // Room for five bytes and the terminator.
    char sz[6];
    EXPECT_TRUE(bTokenToDisplay("5#10MA", sz, sizeof sz));
    EXPECT_EQ(std::strlen(sz), 5u); // "5日前": 1 + 2 + 2 bytes
    // The buffer still holds the first call's text, so the empty string below proves that a
    // failure clears it.
    EXPECT_FALSE(bTokenToDisplay("5#MA", sz, sizeof sz));
    EXPECT_STREQ(sz, "");
}

// Makes the arguments visible in the result: "PC4" means published, condition, number 4.
std::string sTestNamer(bool bFormula, int iNumber, bool bPublished) {
    return std::string(bPublished ? "P" : "N") + (bFormula ? "F" : "C") + std::to_string(iNumber);
}

// The label is 8 bytes, 4 f wide, and a blank of 1 f puts the first token at 5 f = 80. A pair of
// parentheses shares the colour of the depth outside it, and the operand takes that of the depth
// it stands in, here 2, colour 10.
TEST(FsFormulaLayout, ParenthesesTakeTheirDepthsColours) {
    std::vector<T_FSTextRun> v;
    int y = iLayoutFormulaText(0, 0, 640, 480, 16, "D 1 ( ( C ) )", 0, sTestNamer, v);
    EXPECT_EQ(y, 16);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].sText, "< 日線 >");
    EXPECT_EQ(v[0].iColor, 12);
    std::vector<int> aColors;
    for (size_t i = 1; i < v.size(); ++i) aColors.push_back(v[i].iColor);
    EXPECT_EQ(aColors, (std::vector<int>{14, 11, 10, 11, 14}));
    EXPECT_EQ(v[1].x, 5 * 16);
}

// Five open levels use 14, 11, 10, 9, 7; C at depth 5 is back at 5 mod 5 = 0, colour 14.
TEST(FsFormulaLayout, DepthsCountModuloFiveAndLogicTakesWhite) {
    std::vector<T_FSTextRun> v;
    iLayoutFormulaText(0, 0, 4000, 480, 16, "D 1 ( ( ( ( ( C ) ) ) ) ) & O", 0, sTestNamer, v);
    std::vector<int> aColors;
    for (size_t i = 1; i < v.size(); ++i) aColors.push_back(v[i].iColor);
    EXPECT_EQ(aColors, (std::vector<int>{14, 11, 10, 9, 7, 14, 7, 9, 10, 11, 14, 15, 14}));
}

TEST(FsFormulaLayout, BareReferencesByNameOthersInWords) {
    std::vector<T_FSTextRun> v;
    // Run 0 is the label, so the operands are at 1, 3 and 5. FORM3 goes through the namer, while
    // FORM12 and the prefixed reference get words.
    iLayoutFormulaText(0, 0, 640, 480, 16, "D 1 FORM3 + FORM12 + 2#COND3", 0, sTestNamer, v);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[1].sText, "NF3");
    EXPECT_EQ(v[3].sText, "公式12");
    EXPECT_EQ(v[5].sText, "2日前條件3");
    // Number 150 instead of 0 makes the namer see a published entry. The size of 2 also shows that
    // the layout empties the vector first.
    iLayoutFormulaText(0, 0, 640, 480, 16, "D 1 COND4", 150, sTestNamer, v);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].sText, "PC4");
}

struct T_PeriodCase {
    const char* pszLine;
    const char* pszLabel;
};

TEST(FsFormulaLayout, PeriodLabels) {
    // The minute character counts units of five from '0': '6' gives 30, '<' is 12 above '0' and
    // gives 60, 'B' is 18 above and gives 90. An unknown day number falls back to the daily label.
    const T_PeriodCase aCases[] = {{"D 1 C", "< 日線 >"}, {"D 2 C", "< 週線 >"}, {"D 3 C", "< 月線 >"},
                                   {"M 1 C", "< 5分線>"}, {"M 6 C", "<30分線>"},
                                   {"M < C", "<60分線>"}, {"M B C", "<90分線>"}, {"D 7 C", "< 日線 >"}};
    for (const T_PeriodCase& c : aCases) {
        std::vector<T_FSTextRun> v;
        iLayoutFormulaText(0, 0, 640, 480, 16, c.pszLine, 0, sTestNamer, v);
        ASSERT_FALSE(v.empty()) << c.pszLine;
        EXPECT_EQ(v[0].sText, c.pszLabel) << c.pszLine;
    }
    std::vector<T_FSTextRun> v;
    // An unknown period letter yields no runs but still uses up a line: 32 + 16 = 48.
    EXPECT_EQ(iLayoutFormulaText(0, 32, 640, 480, 16, "X 1 C", 0, sTestNamer, v), 48);
    EXPECT_TRUE(v.empty());
    // The fourth argument is a bottom edge, not a height: 470 + 16 = 486 passes 480, so nothing is
    // laid out, yet the next y is returned.
    EXPECT_EQ(iLayoutFormulaText(0, 470, 640, 480, 16, "D 1 C", 0, sTestNamer, v), 486);
    EXPECT_TRUE(v.empty());
}

TEST(FsFormulaLayout, WrapsToTheLeftEdgeAndStopsAtTheBottom) {
    // Width 8 f: the first token at 5 f, "收" (1 f) fits, the next wraps.
    std::vector<T_FSTextRun> v;
    int y = iLayoutFormulaText(10, 0, 128, 480, 16, "D 1 C > 10MA", 0, sTestNamer, v);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].y, 0);
    EXPECT_EQ(v[2].y, 0);
    EXPECT_EQ(v[3].y, 16);
    EXPECT_EQ(v[3].x, 10);
    EXPECT_EQ(y, 32);
    // With room for one line only, the wrapped token is left out.
    y = iLayoutFormulaText(10, 0, 128, 20, 16, "D 1 C > 10MA", 0, sTestNamer, v);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(y, 16);
}

TEST(FsFormulaLayout, AnUnshowableTokenEndsTheLineWithOneBox) {
    C_CaptureFsErrors tErrors;
    std::vector<T_FSTextRun> v;
    // "5#MA" stops the layout after the label, C and ">"; XYZ is never reached, or there would be
    // a second report.
    iLayoutFormulaText(0, 0, 640, 480, 16, "D 1 C > 5#MA > XYZ", 0, sTestNamer, v);
    EXPECT_EQ(v.size(), 3u);
    ASSERT_EQ(tErrors.m_vTexts.size(), 1u);
    EXPECT_EQ(tErrors.m_vTexts[0], "MA 參數個數不對");
}

TEST(FsFormulaLayout, HostileTextIsShownAsData) {
    C_CaptureFsErrors tErrors;
    std::string sLong = "D 1 " + std::string(600, 'Q');
    std::vector<T_FSTextRun> v;
    iLayoutFormulaText(0, 0, 640, 480, 16, sLong, 0, sTestNamer, v);
    ASSERT_EQ(tErrors.m_vTexts.size(), 1u);
    // The 600-byte token must be cut in the report, which may hold 79 bytes at most.
    EXPECT_LE(tErrors.m_vTexts[0].size(), 79u);
    std::string s;
    EXPECT_FALSE(bTokenToDisplayText("%s%s%n", s));
    ASSERT_EQ(tErrors.m_vTexts.size(), 2u);
    // The percent signs come back unchanged, so the token is not used as a format string.
    EXPECT_EQ(tErrors.m_vTexts[1], "無法解釋 %s%s%n");
}

} // namespace
