// The chart parameter panel run over a headless screen with scripted keys:
// the keys of its table, the entry, line limits, the snapshot on cancel, the
// MA switch in TEK.INI, the legend's double click and the saved pixels.
#include "ChartTestScreen.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartSetup.h"
#include "display/KeyCode.h"
#include "shell/IniRef.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>

namespace {

constexpr int kCtrlBackspace = 520;

class ChartSetupTest : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        vSetViewPort(0, 0, 799, 599, 1);
        vWrite("TEK.INI", "[日  線~圖0]\r\n");  // a release writes back only a file that exists
    }
    void vKeys(std::initializer_list<int> keys) {
        for (int k : keys) m_pHost->vPost(k);
    }
    // Runs a panel over the args with the keys posted; answers its result.
    int iRun(C_CHART_ARGS& a, const char* pszName, std::initializer_list<int> keys, int iMost = 5, int iFewest = 0,
             bool bEditable = true) {
        vKeys(keys);
        C_IniRef oRef("TEK.INI", true);
        T_IniSectionRef tSection(oRef, "日  線~圖0");
        FO_CHART_SETUP p(&a, T_Rect{0, 0, 800, 500}, pszName, &tSection, iMost, iFewest, bEditable);
        return p.iRun();
    }
    static std::string sText(C_CHART_ARGS& a) {
        std::ostringstream os;
        a.vWriteText(os);
        return os.str();
    }
};

}  // namespace

TEST_F(ChartSetupTest, KeysOfThePanel) {
    struct T_Case {
        const char* pszWhat;
        std::vector<int> vKeys;
        int iWantResult;
        std::vector<int> vWantPeriods;
        int iWantColour0;
    } const cases[] = {
        // The cursor starts on the last row (line 2).
        {"ENTER confirms unchanged", {KEY_ENTER}, 1, {5, 22, 65}, 14},
        {"digits set the period", {'1', '2', KEY_ENTER}, 1, {5, 22, 12}, 14},
        {"a fifth digit is ignored", {'1', '2', '3', '4', '5', KEY_ENTER}, 1, {5, 22, 1234}, 14},
        {"UP moves to the line above", {KEY_UP, KEY_UP, '9', KEY_ENTER}, 1, {9, 22, 65}, 14},
        {"0 and DOWN give the open period back", {KEY_UP, '0', KEY_DOWN, KEY_ENTER}, 1, {5, 22, 65}, 14},
        {"0 and ENTER give the open period back", {'0', KEY_ENTER}, 1, {5, 22, 65}, 14},
        {"Backspace drops a digit", {'4', '7', KEY_BACKSPACE, KEY_ENTER}, 1, {5, 22, 4}, 14},
        {"LEFT raises the colour, 16 wraps to 0", {KEY_UP, KEY_UP, KEY_LEFT, KEY_LEFT, KEY_ENTER}, 1, {5, 22, 65}, 0},
        {"RIGHT lowers the colour", {KEY_UP, KEY_UP, KEY_RIGHT, KEY_ENTER}, 1, {5, 22, 65}, 13},
        {"PgUp removes the last line", {KEY_PGUP, KEY_ENTER}, 1, {5, 22}, 14},
        {"PgDn adds a line with the class defaults", {KEY_PGDN, KEY_ENTER}, 1, {5, 22, 65, 130}, 14},
        {"ESC puts everything back", {KEY_PGUP, KEY_PGUP, '7', KEY_UP, KEY_LEFT, KEY_ESC}, 0, {5, 22, 65}, 14},
        {"the right button cancels", {'3', MOUSE_RBUTTON_DOWN}, 0, {5, 22, 65}, 14},
    };
    for (const T_Case& k : cases) {
        C_AVGLINE_ARGS a(3);
        a.vSetDefaults();
        for (int key : k.vKeys) m_pHost->vPost(key);
        C_IniRef oRef("TEK.INI", true);
        T_IniSectionRef tSection(oRef, "日  線~圖0");
        FO_CHART_SETUP p(&a, T_Rect{0, 0, 800, 500}, "MA", &tSection, 5, 0, true);
        EXPECT_EQ(p.iRun(), k.iWantResult) << k.pszWhat;
        std::vector<int> v;
        for (int i = 0; i < a.iGetLineCount(); ++i) v.push_back(a.iGetPeriod(i));
        EXPECT_EQ(v, k.vWantPeriods) << k.pszWhat;
        EXPECT_EQ(a.iGetColour(0), k.iWantColour0) << k.pszWhat;
    }
}

TEST_F(ChartSetupTest, BackspaceOnOneDigitRestoresAllFourValuesOfTheLine) {
    C_AVGLINE_ARGS a(3);
    a.vSetDefaults();
    a.vSetKind(2, 3);
    a.vSetWidth(2, 2);
    // LEFT changes the colour, T is only the K chart's; then one digit and Backspace.
    EXPECT_EQ(iRun(a, "MA", {KEY_LEFT, '8', KEY_BACKSPACE, KEY_ENTER}), 1);
    EXPECT_EQ(a.iGetPeriod(2), 65);
    EXPECT_EQ(a.iGetColour(2), 11) << "the colour the line had when the panel opened";
    EXPECT_EQ(a.iGetKind(2), 3);
    EXPECT_EQ(a.iGetWidth(2), 2);
}

TEST_F(ChartSetupTest, LineLimitsAndTheCursorAfterPgUpAndPgDn) {
    {
        C_AVGLINE_ARGS a(2);
        a.vSetDefaults();
        EXPECT_EQ(iRun(a, "MA", {KEY_PGUP, KEY_PGDN, KEY_PGDN, KEY_ENTER}, 2, 2), 1);
        EXPECT_EQ(a.iGetLineCount(), 2) << "most 2, fewest 2: neither key changes anything";
    }
    {
        // PgDn on the last line moves the cursor onto the new line: the digit lands there.
        C_AVGLINE_ARGS a(2);
        a.vSetDefaults();
        EXPECT_EQ(iRun(a, "MA", {KEY_PGDN, '7', KEY_ENTER}), 1);
        ASSERT_EQ(a.iGetLineCount(), 3);
        EXPECT_EQ(a.iGetPeriod(1), 22);
        EXPECT_EQ(a.iGetPeriod(2), 7);
    }
    {
        // PgUp on the only line leaves no current row: digits then do nothing.
        C_AVGLINE_ARGS a(1);
        a.vSetDefaults();
        EXPECT_EQ(iRun(a, "MA", {KEY_PGUP, '7', KEY_ENTER}), 1);
        EXPECT_EQ(a.iGetLineCount(), 0);
    }
    {
        // Not editable: digits, PgUp and Ctrl+Backspace do nothing.
        C_AVGLINE_ARGS a(2);
        a.vSetDefaults();
        EXPECT_EQ(iRun(a, "MA", {'7', KEY_PGUP, kCtrlBackspace, KEY_ENTER}, 5, 0, false), 1);
        EXPECT_EQ(a.iGetLineCount(), 2);
        EXPECT_EQ(a.iGetPeriod(1), 22);
    }
}

TEST_F(ChartSetupTest, CtrlBackspaceResetsToTheClassDefaultsAndTheCursorGoesToTheLastRow) {
    C_AVGLINE_ARGS a(3);
    a.vSetText("$ 2 9 1 0 1 8 2 0 1");
    a.vSetChanged(false);
    EXPECT_EQ(iRun(a, "MA", {kCtrlBackspace, '4', KEY_ENTER}), 1);
    ASSERT_EQ(a.iGetLineCount(), 3);
    EXPECT_EQ(a.iGetPeriod(0), 5);
    EXPECT_EQ(a.iGetPeriod(2), 4) << "the cursor on the new last row";
    EXPECT_TRUE(a.bChanged());
}

TEST_F(ChartSetupTest, ACancelledRunReadsBackExactlyTheOpeningText) {
    C_AVGLINE_ARGS a(3);
    a.vSetDefaults();
    a.vAddExtra(33);
    a.vSetAverageLine(1);
    const std::string sBefore = sText(a);
    EXPECT_EQ(iRun(a, "MA", {KEY_PGDN, KEY_PGDN, '9', KEY_UP, KEY_PGUP, kCtrlBackspace, KEY_ESC}), 0);
    EXPECT_EQ(sText(a), sBefore);
}

TEST_F(ChartSetupTest, TheVolumeChartsMaSwitchIsSavedAfterEveryRunAndPlusConfirms) {
    C_AVGLINE_ARGS a(1);
    a.vSetDefaults();
    EXPECT_EQ(iRun(a, "VOL", {'=', KEY_ESC}), 0);
    EXPECT_NE(sRead("TEK.INI").find("MA顯示_VOL=0"), std::string::npos) << "written though cancelled";
    const bool bGuess = bTekGuessBarOn();
    EXPECT_EQ(iRun(a, "VOL", {'+'}), 1) << "+ closes the panel as confirmed";
    EXPECT_EQ(bTekGuessBarOn(), !bGuess);
    vSetTekGuessBar(bGuess);
    EXPECT_NE(sRead("TEK.INI").find("MA顯示_VOL=0"), std::string::npos) << "read back as hidden";
    EXPECT_EQ(iRun(a, "K", {'=', KEY_ENTER}), 1);
    EXPECT_NE(sRead("TEK.INI").find("MA顯示=0"), std::string::npos);
    EXPECT_EQ(iRun(a, "MA", {'=', KEY_ENTER}), 1);
    EXPECT_EQ(sRead("TEK.INI").find("MA顯示=1"), std::string::npos) << "other charts write nothing";
}

TEST_F(ChartSetupTest, NoRowsOnlyTheSwitchesAndEnterAct) {
    C_AVGLINE_ARGS a(0);
    a.vSetDefaults();
    ASSERT_EQ(a.iGetRowCount(), 0);
    EXPECT_EQ(iRun(a, "MA", {'5', KEY_LEFT, KEY_UP, KEY_BACKSPACE, KEY_ENTER}), 1);
    EXPECT_EQ(a.iGetRowCount(), 0);
}

TEST_F(ChartSetupTest, TheSlashCyclesTheCandlePeriods) {
    C_AVGLINE_ARGS a(2);
    a.vSetDefaults();
    // The cursor on line 1 (period 22): -2, then -1, then back to 22.
    EXPECT_EQ(iRun(a, "日燭線", {'/', KEY_ENTER}), 1);
    EXPECT_EQ(a.iGetPeriod(1), -2);
    EXPECT_EQ(iRun(a, "日燭線", {'/', KEY_ENTER}), 1);
    EXPECT_EQ(a.iGetPeriod(1), -1);
    EXPECT_EQ(iRun(a, "日燭線", {'/', KEY_ENTER}), 1);
    EXPECT_EQ(a.iGetPeriod(1), 22);
    EXPECT_EQ(iRun(a, "MA", {'/', KEY_ENTER}), 1);
    EXPECT_EQ(a.iGetPeriod(1), 22) << "only the candle charts";
}

// A panel whose test answers a double click with ENTER once the click is handled.
class C_ClickedPanel : public FO_CHART_SETUP {
public:
    using FO_CHART_SETUP::FO_CHART_SETUP;
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override {
        const int r = FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
        if (iKey == MOUSE_LBUTTON_DBLCLK && m_pHost) m_pHost->vPost(KEY_ENTER);
        return r;
    }
    guitest::C_ScriptedHost* m_pHost = nullptr;
};

TEST_F(ChartSetupTest, ADoubleClickOnTheColourLegendActsAsRightAndTheScreenComesBack) {
    C_AVGLINE_ARGS a(3);
    a.vSetDefaults();
    vClear(0);
    const std::vector<uint8_t> vBefore = vSurface();
    C_IniRef oRef("TEK.INI", true);
    T_IniSectionRef tSection(oRef, "日  線~圖0");
    C_ClickedPanel p(&a, T_Rect{0, 0, 800, 500}, "MA", &tSection, 5, 0, true);
    p.m_pHost = m_pHost.get();
    // The legend row "SPACE<-->\t顏色" is the third.
    const int fs = 16, x = p.m_iSplit + 4, y = p.m_iTop + 2 * fs + fs / 2;
    m_pHost->vPost(MOUSE_MOVE, 0, x, y);
    m_pHost->vPost(MOUSE_LBUTTON_DBLCLK, 0, x, y);
    EXPECT_EQ(p.iRun(), 1);
    EXPECT_EQ(a.iGetColour(2), 10) << "colour 11 lowered by one on the current line";
    EXPECT_EQ(vSurface(), vBefore) << "the pixels under the panel are put back";
}

TEST_F(ChartSetupTest, LayoutOnTheBottomOfTheAreaOrBelowItsTop) {
    C_AVGLINE_ARGS a(3);
    a.vSetDefaults();
    C_IniRef oRef("TEK.INI", true);
    T_IniSectionRef tSection(oRef, "日  線~圖0");
    const int fs = 16, n = 6;  // six legend rows, five lines at most
    struct T_Case {
        T_Rect tArea;
        int iWantTop, iWantBottom;
    } const cases[] = {
        {{0, 0, 800, 500}, 500 - fs * n - 2, 500},               // on the bottom of the area
        {{0, 40, 800, 120}, 40 + fs + 2, 40 + fs + 2 + fs * n + 2},  // too low, the top is free
        {{0, 0, 800, 120}, 2 * fs + 2, 2 * fs + 2 + fs + 2 + fs * n},
    };
    for (const T_Case& k : cases) {
        FO_CHART_SETUP p(&a, k.tArea, "MA", &tSection, 5, 0, true);
        EXPECT_EQ(p.m_iTop, k.iWantTop) << k.tArea.top << "-" << k.tArea.bottom;
        EXPECT_EQ(p.m_iBottom, k.iWantBottom) << k.tArea.top << "-" << k.tArea.bottom;
        EXPECT_EQ(p.m_iRowsWidth, fs * (7 + 7) / 2 + 2) << "row text \"   5 MA\"";
        EXPECT_EQ(p.m_iSplit, p.m_iLeft + p.m_iRowsWidth);
    }
}

TEST_F(ChartSetupTest, TheDataSourceVariantsGiveTheirOwnColoursAndFirstPeriod) {
    struct T_Case {
        int iVariant, iLines;
        std::vector<int> vKeys;
        std::vector<int> vWantPeriods, vWantColours;
    } const cases[] = {
        // SPACE: the default colours shifted one place on (the base: 14, 10, 11).
        {SETUP_LINESPECIAL, 3, {KEY_SPACE, KEY_ENTER}, {5, 22, 65}, {10, 11, 9}},
        {SETUP_BARSPECIAL, 3, {KEY_SPACE, KEY_ENTER}, {5, 22, 65}, {14, 10, 11}},
        {SETUP_PLAIN, 3, {KEY_SPACE, KEY_ENTER}, {5, 22, 65}, {14, 10, 11}},
        // No line when the panel opened: PgDn's first line gets 20, or 10 on futures.
        {SETUP_BARSPECIAL, 0, {KEY_PGDN, KEY_ENTER}, {20}, {14}},
        {SETUP_FUTURE_SPECIAL, 0, {KEY_PGDN, KEY_ENTER}, {10}, {14}},
        {SETUP_LINESPECIAL, 0, {KEY_PGDN, KEY_ENTER}, {20}, {10}},
        {SETUP_FUTURE_LINESPECIAL, 0, {KEY_PGDN, KEY_ENTER}, {10}, {10}},
        {SETUP_PLAIN, 0, {KEY_PGDN, KEY_ENTER}, {5}, {14}},
        // A first line that was there: 0 and ENTER give its own period back.
        {SETUP_LINESPECIAL, 1, {'0', KEY_ENTER}, {5}, {14}},
    };
    C_ChartSetupPanel panel;
    for (const T_Case& k : cases) {
        C_AVGLINE_ARGS a(k.iLines);
        a.vSetDefaults();
        for (int key : k.vKeys) m_pHost->vPost(key);
        C_IniRef oRef("TEK.INI", true);
        T_IniSectionRef tSection(oRef, "日  線~圖0");
        EXPECT_TRUE(panel.bRunChartSetup(a, T_Rect{0, 0, 800, 500}, "JP", tSection, 5, 0, true, k.iVariant));
        std::vector<int> vPeriods, vColours;
        for (int i = 0; i < a.iGetLineCount(); ++i) {
            vPeriods.push_back(a.iGetPeriod(i));
            vColours.push_back(a.iGetColour(i));
        }
        EXPECT_EQ(vPeriods, k.vWantPeriods) << k.iVariant << "/" << k.iLines;
        EXPECT_EQ(vColours, k.vWantColours) << k.iVariant << "/" << k.iLines;
    }
}
