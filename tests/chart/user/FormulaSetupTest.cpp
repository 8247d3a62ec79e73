// The formula chart's parameter panel: the fields it opens on, the keys
// (digits, BACKSPACE, UP/DOWN with their checks, the colour steps, Ctrl+BS,
// ENTER and ESC) and the value ENTER saves; the formula in words, its rows
// cut on character boundaries, and the screen given back pixel for pixel.
#include "chart/user/FormulaSetup.h"

#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "chart/user/FormulaChart.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "platform/WinPath.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class FormulaSetup : public C_ChartRootTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the screen mode and the task folder file below build
        // on what it sets up.
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        // Binary mode keeps the "\r\n" line ends exactly as written. The second formula refers to
        // the first by "FORM1", and both are there before a chart is made.
        std::ofstream os(N_Platform::sNativePath(sTaskFile("FORMULA.TXT")), std::ios::binary);
        os << "D 1 C > 20MA\r\nD 1 3#C + FORM1\r\n";
        for (int i = 0; i < 30; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 10.0f + i % 3));
    }
    void TearDown() override {
        // Left to the fixture's destructor, the section would outlive the base TearDown; this
        // drops it while the base set-up still stands.
        m_pSection.reset();
        C_ChartRootTest::TearDown();
    }
    // The value is stored before the chart is built, so the chart starts from it. A null value
    // stands for a chart without stored settings.
    std::unique_ptr<C_UCHART1> pChart(const char* pszValue) {
        bIniSetValue(C_IniKey(*m_pSection, "參數 自定"), pszValue);
        return std::make_unique<C_UCHART1>(&m_oDoc, *m_pSection, &m_oRef);
    }
    // Posts the keys, runs the panel; the saved value ("<unchanged>" when
    // the panel saved nothing).
    std::string sRun(C_UCHART1& c, const std::vector<int>& vKeys, bool* pSaved = nullptr) {
        const std::string sBefore = c.sSettingsValue();
        bIniSetValue(C_IniKey(*m_pSection, "參數 自定"), "<unchanged>");
        // The keys are queued before the panel opens, because bOpenSetup runs the panel until it
        // closes. A list therefore has to finish with something that closes it, such as ENTER, ESC
        // or a right click.
        for (int k : vKeys) m_pHost->vPost(k);
        const bool b = c.bOpenSetup(T_Rect{0, 200, 800, 500});
        if (pSaved) *pSaved = b;
        return c.sSettingsValue();
    }
    std::vector<uint32_t> vPixels() const {
        std::vector<uint32_t> v;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) v.push_back(dwAt(x, y));
        return v;
    }

    C_IniRef m_oRef{nullptr};
    std::unique_ptr<T_IniSectionRef> m_pSection = std::make_unique<T_IniSectionRef>(m_oRef, "日  線~圖0");
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

}  // namespace

TEST_F(FormulaSetup, ItOpensOnTheStoredFields) {
    struct T_Case {
        const char* pszValue;
        const char *pszFormula, *pszPeriod, *pszKind;
        int iColour0, iColour1;
    };
    // Fields are checked one by one, and a bad one does not spoil its neighbours. In "300 0 7 3"
    // the formula 300 becomes 1, the period 0 becomes 6 and the kind 7 becomes 0, but the colour 3
    // is kept and the missing second colour is 10. The period 999 is accepted.
    for (const T_Case& k : {T_Case{"12 20 1 3 9", "12", "20", "1", 3, 9}, T_Case{nullptr, "1", "6", "0", 14, 10},
                            T_Case{"300 0 7 3", "1", "6", "0", 3, 10}, T_Case{"5 999", "5", "999", "0", 14, 10}}) {
        SCOPED_TRACE(k.pszValue ? k.pszValue : "none");
        std::unique_ptr<C_UCHART1> c = pChart(k.pszValue);
        C_FORMULA_SETUP s(*c, T_Rect{0, 200, 800, 500});
        EXPECT_EQ(s.m_sFormula, k.pszFormula);
        EXPECT_EQ(s.m_sPeriod, k.pszPeriod);
        EXPECT_EQ(s.m_sKind, k.pszKind);
        EXPECT_EQ(s.m_iColour0, k.iColour0);
        EXPECT_EQ(s.m_iColour1, k.iColour1);
        // 14 by 8 characters, centred on the box, on its bottom edge.
        EXPECT_EQ(s.m_iRight - s.m_iLeft, 14 * 16);
        EXPECT_EQ((s.m_iLeft + s.m_iRight) / 2, 400);
        EXPECT_EQ(s.m_iBottom - s.m_iTop, 8 * 16);
        EXPECT_EQ(s.m_iBottom, 499);
    }
}

TEST_F(FormulaSetup, ColoursStepRoundAndNeverReachOne) {
    int c = 14;
    std::vector<int> v;
    // The loop feeds its own result back in, so the four values are one walk: 14 goes to 15, wraps
    // to 0, then skips 1 and lands on 2. The way back below starts from the 3 reached here.
    for (int i = 0; i < 4; ++i) v.push_back(c = C_FORMULA_SETUP::iColourOn(c));
    EXPECT_EQ(v, (std::vector<int>{15, 0, 2, 3}));
    v.clear();
    for (int i = 0; i < 4; ++i) v.push_back(c = C_FORMULA_SETUP::iColourBack(c));
    EXPECT_EQ(v, (std::vector<int>{2, 0, 15, 14}));
    // Takes 1 itself as a starting value too, so a colour that is already 1 also steps to another
    // one.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NE(C_FORMULA_SETUP::iColourOn(i), 1);
        EXPECT_NE(C_FORMULA_SETUP::iColourBack(i), 1);
    }
}

TEST_F(FormulaSetup, KeysChangeTheFieldsAndEnterSavesThem) {
    struct T_Case {
        const char* pszWhat;
        const char* pszValue;
        std::vector<int> vKeys;
        const char* pszSaved;
        bool bSaved;
    };
    const int BS = KEY_BACKSPACE, CBS = KEY_CTRL | KEY_BACKSPACE;
    // The rows run formula, period, kind, and LEFT or RIGHT steps the first colour on the formula
    // row, the second on the period row and the kind on the last. A number is checked when its row
    // is left or saved, not while typing: BACKSPACE empties "1", then 2, 5, 0 make 250, which
    // ENTER turns into 1. "150" is already full, so the 7 is dropped.
    const T_Case kCases[] = {
        {"RIGHT x4 from 14", nullptr, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ENTER}, "1 6 0 3 10", true},
        {"LEFT on the period row", nullptr, {KEY_DOWN, KEY_LEFT, KEY_ENTER}, "1 6 0 14 9", true},
        {"Ctrl+BS then ENTER", "12 20 1 3 9", {CBS, KEY_ENTER}, "1 6 0 14 10", true},
        {"a fourth digit does nothing", nullptr, {'5', '0', '7', KEY_ENTER}, "150 6 0 14 10", true},
        {"a number past 200 is 1", nullptr, {BS, '2', '5', '0', KEY_ENTER}, "1 6 0 14 10", true},
        {"fields, kind and bars", nullptr, {BS, '9', KEY_DOWN, BS, '2', '0', KEY_DOWN, KEY_RIGHT, KEY_ENTER},
         "9 20 1 14 10", true},
        {"UP on the first row checks and stays", nullptr, {BS, '0', KEY_UP, KEY_RIGHT, KEY_ENTER}, "1 6 0 15 10", true},
        {"DOWN past the last row stays", nullptr, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_LEFT, KEY_ENTER},
         "1 6 0 14 10", true},
        {"period 0 is 6 when leaving the row", nullptr, {KEY_DOWN, BS, '0', KEY_UP, KEY_ENTER}, "1 6 0 14 10", true},
        {"ESC saves nothing", nullptr, {'5', KEY_ESC}, "<unchanged>", false},
        {"a right click saves nothing", nullptr, {'5', MOUSE_RBUTTON_DOWN}, "<unchanged>", false},
    };
    for (const T_Case& k : kCases) {
        SCOPED_TRACE(k.pszWhat);
        std::unique_ptr<C_UCHART1> c = pChart(k.pszValue);
        // Starts as the opposite of the expected answer, so a result that was not stored cannot
        // pass.
        bool bSaved = !k.bSaved;
        EXPECT_EQ(sRun(*c, k.vKeys, &bSaved), k.pszSaved);
        EXPECT_EQ(bSaved, k.bSaved);
    }
}

TEST_F(FormulaSetup, AClickFocusesARowAndADoubleClickOnTheLegendIsItsKey) {
    // The panel of a box 0-800 x 200-500 at font 16: left 288, top 371.
    std::unique_ptr<C_UCHART1> c = pChart(nullptr);
    // This panel supplies the coordinates. The clicks go to the panel that d opens on the same
    // box, which therefore has the same place and size.
    C_FORMULA_SETUP s(*c, T_Rect{0, 200, 800, 500});
    const int x = s.m_iLeft + 20;
    // Four pixels below the top edge of row r, well inside its 16: with the top at 371, row 2
    // gives 407.
    auto row = [&](int r) { return s.m_iTop + r * 16 + 4; };
    // The pointer's place is its last move: one place per run.
    struct T_Case {
        const char* pszWhat;
        int x, y;
        std::vector<int> vKeys;  // the click is MOUSE_LBUTTON_DOWN or _DBLCLK among them
        const char* pszSaved;
    };
    const int L = MOUSE_LBUTTON_DOWN, D = MOUSE_LBUTTON_DBLCLK, xLegend = s.m_iLeft + 8 * 16;
    // The key after a click reveals which row has the focus. After DOWN and a click on the title,
    // RIGHT changes the second colour to 11, so the focus stayed on the period row. A double-click
    // on the save or discard legend closes the panel itself, so those lists need no ENTER; the
    // ones for defaults and colour do.
    const T_Case kCases[] = {
        {"a click on the kind row, RIGHT", x, row(4), {L, KEY_RIGHT, KEY_ENTER}, "1 6 1 14 10"},
        {"a click on the period row, RIGHT", x, row(3), {L, KEY_RIGHT, KEY_ENTER}, "1 6 0 14 11"},
        {"back to the formula row", x, row(2), {KEY_DOWN, KEY_DOWN, L, KEY_RIGHT, KEY_ENTER}, "1 6 0 15 10"},
        {"a click on the title does nothing", x, row(1), {KEY_DOWN, L, KEY_RIGHT, KEY_ENTER}, "1 6 0 14 11"},
        {"a click right of the fields does nothing", xLegend, row(4), {L, KEY_RIGHT, KEY_ENTER}, "1 6 0 15 10"},
        {"double-click on 儲存設定", xLegend, row(2), {KEY_RIGHT, D}, "1 6 0 15 10"},
        {"double-click on 放棄修改", xLegend, row(3), {KEY_RIGHT, D}, "<unchanged>"},
        {"double-click on 內定值", xLegend, row(4), {KEY_RIGHT, D, KEY_ENTER}, "1 6 0 14 10"},
        {"double-click on 顏色", xLegend, row(6), {D, KEY_ENTER}, "1 6 0 15 10"},
    };
    for (const T_Case& k : kCases) {
        SCOPED_TRACE(k.pszWhat);
        std::unique_ptr<C_UCHART1> d = pChart(nullptr);
        bIniSetValue(C_IniKey(*m_pSection, "參數 自定"), "<unchanged>");
        // The move comes first, so the pointer is already in place when the clicks and keys are
        // read.
        m_pHost->vPost(MOUSE_MOVE, 0, k.x, k.y);
        for (int key : k.vKeys) m_pHost->vPost(key, 0, k.x, k.y);
        d->bOpenSetup(T_Rect{0, 200, 800, 500});
        EXPECT_EQ(d->sSettingsValue(), k.pszSaved);
    }
}

TEST_F(FormulaSetup, TheScreenComesBackPixelForPixel) {
    vClear(0);
    vSetFillStyle(1, 5, 0, 0);
    // The bar covers part of the panel and part of the strip above it, and its edges run through
    // both. Painting a single colour back over them would not restore this picture.
    vDrawBar(100, 60, 500, 450);
    const std::vector<uint32_t> vBefore = vPixels();
    // SPACE is pressed once, twice, and on the second row with a colour step after it. The lists
    // leave by ESC and by ENTER, so both ways out have to restore the screen.
    for (const std::vector<int>& vKeys : {std::vector<int>{KEY_SPACE, KEY_ESC}, std::vector<int>{KEY_SPACE, KEY_SPACE,
                                                                                                KEY_ENTER},
                                          std::vector<int>{KEY_DOWN, KEY_SPACE, KEY_RIGHT, KEY_ESC}}) {
        std::unique_ptr<C_UCHART1> c = pChart("2");
        sRun(*c, vKeys);
        EXPECT_TRUE(vPixels() == vBefore);
    }
}

TEST_F(FormulaSetup, TheStripShowsTheFormulaInWords) {
    vClear(0);
    C_FORMULA_POPUP p;
    p.pShow(288, 372, 1);
    ASSERT_TRUE(p.bShown());
    // The strip ends at row 150 or at the panel's top, whichever is higher on the screen. With the
    // panel at 372 the limit is 150.
    EXPECT_EQ(p.m_iBottom, 150);
    EXPECT_GT(iCount(0, 0, 799, 15, 12), 20) << "the words in colour 12 on the first row";
    // Rows 16 to 150 at 800 pixels make 108000, so the bound of 70000 leaves room for text on
    // further rows and need not know the exact glyphs.
    EXPECT_GT(iCount(0, 16, 799, 150, 7), 700 * 100) << "the rest of the strip in colour 7";
    EXPECT_EQ(iCount(0, 151, 799, 599, 7), 0);
    p.vClose();
    // All 480000 pixels are colour 0 again, so closing the strip has put back what it covered.
    EXPECT_EQ(iCount(0, 0, 799, 599, 0), 800 * 600);
    // Above a panel higher up the strip ends at the panel's top.
    p.pShow(0, 100, 1);
    EXPECT_EQ(p.m_iBottom, 100);
}

TEST(FormulaWords, WordsBecomeTheirDisplayTexts) {
    struct T_Case {
        int n;
        const char *pszText, *pszWords;
    };
    // In the formula numbered 120, "FORM5" is shown as 105: the reference counts within the
    // formula's own hundred, here 100 + 5. An operator is followed by a space and an operand is
    // not. The unknown "XYZ" is left out while the rest is still shown, and a text without a
    // formula part gives no words.
    const T_Case kCases[] = {
        {1, "D 1 C > 20MA", "收> 20均價"},
        {2, "D 1 3#C + FORM1", "3日前收+ 公式1"},
        {120, "D 1 FORM5 * 2", "公式105* 2"},
        {3, "D 1 XYZ + C", "+ 收"},
        {4, "D 1 9,3,3K > 80", "9,3,3K值> 80"},
        {5, "D 1 10,20TWOBIAS", "10,20雙線乖離"},
        {6, "D 1 6,12,26,72FOURMAV", "6,12,26,72多空值"},
        {7, "D 1 c", ""},
        {8, "D 1", ""},
    };
    for (const T_Case& k : kCases) EXPECT_EQ(sFormulaInWords(k.n, k.pszText), k.pszWords) << k.pszText;
    // The input is about twice the limit, so the words have to be cut at 1023 bytes rather than
    // grow with the formula.
    EXPECT_LE(sFormulaInWords(1, "D 1 " + std::string(2000, '#')).size(), 1023u);
}

TEST(FormulaWords, RowsEndOnCharacterBoundaries) {
    // The literal is split before "cd" because c and d are hex digits and would otherwise be read
    // as part of the escape \xAC.
    const std::string s = "ab\xA6\xAC" "cd\xA6\xAC\xA6\xAC";
    // At three bytes a row, "ab" has one byte left, but the next character needs two, so the row
    // ends short and the character moves down whole. The rows hold 2, 3, 3 and 2 bytes, which is
    // all ten.
    EXPECT_EQ(vFormulaRows(s, 3), (std::vector<std::string>{"ab", "\xA6\xAC" "c", "d\xA6\xAC", "\xA6\xAC"}));
    EXPECT_EQ(vFormulaRows(s, 100), (std::vector<std::string>{s}));
    EXPECT_TRUE(vFormulaRows("", 10).empty());
}
