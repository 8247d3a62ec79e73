// The chart parameter panel run over a headless screen with scripted keys:
// the keys of its table, the entry, line limits, the snapshot on cancel, the
// MA switch in TEK.INI, the legend's double click and the saved pixels.
#include "support/ChartTestScreen.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartSetup.h"
#include "foundation/KeyCode.h"
#include "shell/IniRef.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <sstream>

namespace {

constexpr int kCtrlBackspace = 520;

// Keys are queued before a panel starts, so a key list ends with one that closes the panel, such
// as ENTER, ESC, + or the right button. The panel then runs through the whole list without waiting
// for a user.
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
        // The reference is local to this call, so it is released before the caller looks at
        // TEK.INI with sRead. A test that keeps its own reference open has to read the value
        // through the section instead.
        C_IniRef oRef("TEK.INI", true);
        T_IniSectionRef tSection(oRef, "日  線~圖0");
        // The panel edits the caller's object directly. The result is 1 when the run was confirmed
        // and 0 when it was cancelled, and the object can go on into a further run.
        FO_CHART_SETUP p(&a, T_Rect{0, 0, 800, 500}, pszName, &tSection, iMost, iFewest, bEditable);
        return p.iRun();
    }
    // Two of these texts are compared to show that nothing changed, which takes in the extra
    // values and the average line as well as the periods.
    static std::string sText(C_CHART_ARGS& a) {
        std::ostringstream os;
        a.vWriteText(os);
        return os.str();
    }
};

}  // namespace

// The three default lines have the periods 5, 22 and 65, and the first colour is 14. Each row of
// the table states the full list of periods afterwards, so a key that touches the wrong line or
// changes the line count shows up too.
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
        // Each case gets a fresh object, because a confirmed run leaves its edits in the one it
        // was given.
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
    // Kind and width are set before the panel opens, so they belong to the opening state that
    // Backspace has to bring back.
    a.vSetKind(2, 3);
    a.vSetWidth(2, 2);
    // LEFT changes the colour, T is only the K chart's; then one digit and Backspace.
    EXPECT_EQ(iRun(a, "MA", {KEY_LEFT, '8', KEY_BACKSPACE, KEY_ENTER}), 1);
    // LEFT had raised the colour from 11 to 12 before the digit was typed. Deleting the only digit
    // empties the entry, and that undoes the colour change along with the period. With two digits
    // typed, Backspace only shortens the number, as 47 becomes 4 in the table above.
    EXPECT_EQ(a.iGetPeriod(2), 65);
    EXPECT_EQ(a.iGetColour(2), 11) << "the colour the line had when the panel opened";
    EXPECT_EQ(a.iGetKind(2), 3);
    EXPECT_EQ(a.iGetWidth(2), 2);
}

TEST_F(ChartSetupTest, LineLimitsAndTheCursorAfterPgUpAndPgDn) {
    {
        C_AVGLINE_ARGS a(2);
        a.vSetDefaults();
        // The last two arguments are the most and the fewest lines. With both at 2, PgUp is
        // stopped by the lower limit and both PgDn keys by the upper one.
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
        // The fewest is 0 here, so the only line may go. The 7 then has no line to be written to
        // and must be dropped, while ENTER still confirms.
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
    // The flag is cleared after the text is set, so the check at the end can only be met by a
    // change made during the run.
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
    // The extra value and the average line lie outside the line rows. Setting them makes the
    // comparison cover them as well, since the reset among the keys below could otherwise lose
    // them unnoticed.
    a.vSetAverageLine(1);
    const std::string sBefore = sText(a);
    // PgDn twice takes the three lines to the limit of five. A digit, a removed line and a full
    // reset follow, so ESC has to undo a mix of edits that no single line's opening values could
    // repair.
    EXPECT_EQ(iRun(a, "MA", {KEY_PGDN, KEY_PGDN, '9', KEY_UP, KEY_PGUP, kCtrlBackspace, KEY_ESC}), 0);
    EXPECT_EQ(sText(a), sBefore);
}

TEST_F(ChartSetupTest, TheVolumeChartsMaSwitchIsSavedAfterEveryRunAndPlusConfirms) {
    C_AVGLINE_ARGS a(1);
    a.vSetDefaults();
    // The INI section holds no such key at first and the switch counts as on, so one = turns it to
    // 0. The switch is no part of the chart's parameters, and ESC does not take it back.
    EXPECT_EQ(iRun(a, "VOL", {'=', KEY_ESC}), 0);
    EXPECT_NE(sRead("TEK.INI").find("MA顯示_VOL=0"), std::string::npos) << "written though cancelled";
    // The + key also flips a setting shared by the whole program. Its old value is kept here and
    // put back below, so that later tests do not inherit the flipped one.
    const bool bGuess = bTekGuessBarOn();
    EXPECT_EQ(iRun(a, "VOL", {'+'}), 1) << "+ closes the panel as confirmed";
    EXPECT_EQ(bTekGuessBarOn(), !bGuess);
    vSetTekGuessBar(bGuess);
    // This second run never pressed =, yet it saves the switch again on closing. The 0 survives
    // only because the panel read it when it opened.
    EXPECT_NE(sRead("TEK.INI").find("MA顯示_VOL=0"), std::string::npos) << "read back as hidden";
    // The chart name selects the key: "K" writes the plain one, while "VOL" has its own with a
    // suffix. The two switches are therefore independent.
    EXPECT_EQ(iRun(a, "K", {'=', KEY_ENTER}), 1);
    EXPECT_NE(sRead("TEK.INI").find("MA顯示=0"), std::string::npos);
    EXPECT_EQ(iRun(a, "MA", {'=', KEY_ENTER}), 1);
    EXPECT_EQ(sRead("TEK.INI").find("MA顯示=1"), std::string::npos) << "other charts write nothing";
}

TEST_F(ChartSetupTest, NoRowsOnlyTheSwitchesAndEnterAct) {
    C_AVGLINE_ARGS a(0);
    a.vSetDefaults();
    ASSERT_EQ(a.iGetRowCount(), 0);
    // The digit, LEFT, UP and Backspace all work on a current row. With none, each must pass
    // without effect and leave the panel open, so that the ENTER at the end can confirm.
    EXPECT_EQ(iRun(a, "MA", {'5', KEY_LEFT, KEY_UP, KEY_BACKSPACE, KEY_ENTER}), 1);
    EXPECT_EQ(a.iGetRowCount(), 0);
}

TEST_F(ChartSetupTest, TheSlashCyclesTheCandlePeriods) {
    // One object serves all four runs, so each run opens on the period the one before confirmed.
    // The third opens on -1 and must still find its way back to 22, which its own opening values
    // do not hold.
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
        // The click is handled first and ENTER is queued afterwards, so the panel closes only once
        // the click has had its effect. The key is passed by reference, so the test after this
        // call sees whatever the base class left in it.
        const int r = FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
        if (iKey == MOUSE_LBUTTON_DBLCLK && m_pHost) m_pHost->vPost(KEY_ENTER);
        return r;
    }
    // The test sets this between construction and iRun. While it is null, no ENTER is posted after
    // a click.
    guitest::C_ScriptedHost* m_pHost = nullptr;
};

TEST_F(ChartSetupTest, ADoubleClickOnTheColourLegendActsAsRightAndTheScreenComesBack) {
    C_AVGLINE_ARGS a(3);
    a.vSetDefaults();
    vClear(0);
    // The picture is taken before the panel is constructed, so the comparison at the end covers
    // everything the panel draws.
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
    // The height follows the longer of the two columns, here the legend: 6 * 16 + 2 = 98 pixels.
    const int fs = 16, n = 6;  // six legend rows, five lines at most
    struct T_Case {
        T_Rect tArea;
        // In the first area the panel spans 402 to 500. In the second, resting on the bottom would
        // put its top at 120 - 98 = 22, above the area's own top of 40, so it goes from 58 to 156
        // and runs past the bottom. In the third it spans 34 to 148, which is 16 pixels more than
        // in the other two.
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
        // The sum is 114 pixels: 14 half-width cells of 8 pixels each and 2 more. The legend
        // column starts right after it.
        EXPECT_EQ(p.m_iRowsWidth, fs * (7 + 7) / 2 + 2) << "row text \"   5 MA\"";
        EXPECT_EQ(p.m_iSplit, p.m_iLeft + p.m_iRowsWidth);
    }
}

TEST_F(ChartSetupTest, TheDataSourceVariantsGiveTheirOwnColoursAndFirstPeriod) {
    struct T_Case {
        int iVariant, iLines;
        std::vector<int> vKeys;
        // Colours are compared as well because the variants differ in them: the first line added
        // to an empty chart gets colour 10 in the two LINESPECIAL variants and 14 in the others.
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
    // One panel object runs every case, so nothing of one variant may carry over into the next,
    // neither its first period nor its colours.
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

namespace {

// A parameter object with a list of four choices for its one line.
class C_ChoiceArgs : public C_AVGLINE_ARGS {
public:
    C_ChoiceArgs() : C_AVGLINE_ARGS(1) {}
    // The second modulo brings a negative index into range. For -1, -1 % 4 is -1, adding 4 gives
    // 3, and the choice is 200; an index of 5 wraps to 1 and gives 50.
    int iDefaultPeriod(int n) override { return kChoices[((n % 4) + 4) % 4]; }
    // A period outside the list counts as the first choice. That is why the case with 45 ends at
    // 30 after PgUp: the index stays 0, but the period of that choice is written.
    int iGetPanelValue(int v) override {
        for (int i = 0; i < 4; ++i)
            if (kChoices[i] == v) return i;
        return 0;
    }
    int iGetChoiceCount() override { return 4; }
    // Not the choice of the default period (50): Ctrl+Backspace keeps the default.
    int iGetChoice() override { return 3; }
    void vSetDefaults() override {
        // One line consists of four values, the first of them the period. An object for which this
        // was never called is the one the equity panel refuses.
        m_vValues = {50, 14, 0, 1};
        m_iExtraCount = 0;
    }
    static constexpr int kChoices[4] = {30, 50, 100, 200};
};

// A parameter object whose item mark 0 is a chart kind.
class C_KindArgs : public C_AVGLINE_ARGS {
public:
    explicit C_KindArgs(int iLines) : C_AVGLINE_ARGS(iLines) { vSetDefaults(); }
    int iIsItemMarked(int, int) override { return m_iKind; }
    // Nothing else writes the kind after construction, so a cancelled panel has to come through
    // here with the old value to put it back.
    void vSetItemMark(int, int b) override { m_iKind = b; }
    int m_iKind = 0;
};

// Counts the white pixels of the two kind texts after every RIGHT and LEFT.
class C_ProbedOpenVolPanel : public FO_CHART_SETUP_INDEX_OPEN_VOL {
public:
    using F_Count = std::function<int(int, int, int, int, int)>;
    C_ProbedOpenVolPanel(C_CHART_ARGS* p, const T_IniSectionRef* s, F_Count fnCount)
        : FO_CHART_SETUP_INDEX_OPEN_VOL(p, T_Rect{0, 0, 800, 500}, "多方量", s, 5, 0, true),
          m_fnCount(std::move(fnCount)) {}
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override {
        // The pixels are counted after the base class has handled the key and before iOnKey
        // returns, so the kind row must already be redrawn by then.
        const int r = FO_CHART_SETUP_INDEX_OPEN_VOL::iOnKey(iKey, iRow, pszEntry, uEntrySize);
        if (iKey == KEY_RIGHT || iKey == KEY_LEFT) {
            const int fs = 16;
            // Both ends of a range are included, hence the -1. The first text covers two
            // characters of 16 pixels, from m_iLeft + 16 to m_iLeft + 47, and the second covers
            // three, from m_iLeft + 64 to m_iLeft + 111.
            m_iLineWhite = m_fnCount(m_iLeft + fs, m_iTop, m_iLeft + 3 * fs - 1, m_iTop + fs - 1, 15);
            m_iBarWhite = m_fnCount(m_iLeft + 4 * fs, m_iTop, m_iLeft + 7 * fs - 1, m_iTop + fs - 1, 15);
        }
        return r;
    }
    F_Count m_fnCount;
    // The start value of -1 means not counted yet. It keeps the check for 0 white pixels from
    // passing when no RIGHT or LEFT ever arrived.
    int m_iLineWhite = -1, m_iBarWhite = -1;
};

// Counts the calls of the hook after the item rows.
class C_CountingItemPanel : public FO_CHART_SETUP_ITEM {
public:
    using FO_CHART_SETUP_ITEM::FO_CHART_SETUP_ITEM;
    void vAfterDrawRows() override { ++m_iAfter; }
    int m_iAfter = 0;
};

}  // namespace

TEST_F(ChartSetupTest, TheEquityPanelStepsThroughItsChoices) {
    struct T_Case {
        const char* pszWhat;
        int iPeriod;
        std::vector<int> vKeys;
        // The choices are 30, 50, 100 and 200, and PgDn moves by position in that list: from 50,
        // two steps pass 100 and reach 200. After a reset to 50 the next step gives 100, so it
        // starts from the period and not from the object's own choice, which is 3.
        int iWantResult, iWantPeriod;
    } const cases[] = {
        {"PgUp at the first choice keeps it and writes its period", 45, {KEY_PGUP, KEY_ENTER}, 1, 30},
        {"PgDn steps on", 50, {KEY_PGDN, KEY_PGDN, KEY_ENTER}, 1, 200},
        {"PgDn stops at the last choice", 200, {KEY_PGDN, KEY_ENTER}, 1, 200},
        {"digits, UP and DOWN do nothing", 100, {'7', KEY_UP, KEY_DOWN, KEY_ENTER}, 1, 100},
        {"Ctrl+Backspace takes the default period", 200, {kCtrlBackspace, KEY_ENTER}, 1, 50},
        {"and PgDn steps on from its choice", 200, {kCtrlBackspace, KEY_PGDN, KEY_ENTER}, 1, 100},
        {"ESC puts the period back", 100, {KEY_PGDN, KEY_ESC}, 0, 100},
    };
    for (const T_Case& k : cases) {
        C_ChoiceArgs a;
        a.vSetDefaults();
        // The period is set after the defaults, which would overwrite it.
        a.vSetPeriod(0, k.iPeriod);
        for (int key : k.vKeys) m_pHost->vPost(key);
        C_IniRef oRef("TEK.INI", true);
        T_IniSectionRef tSection(oRef, "日  線~圖0");
        FO_CHART_SETUP_EQUITY p(&a, T_Rect{0, 0, 800, 500}, "大戶持股", &tSection);
        EXPECT_EQ(p.iRun(), k.iWantResult) << k.pszWhat;
        EXPECT_EQ(a.iGetLineCount(), 1) << k.pszWhat;
        EXPECT_EQ(a.iGetPeriod(0), k.iWantPeriod) << k.pszWhat;
        EXPECT_EQ(p.m_vLegend.size(), 6u) << "no line-count rows, the two choice rows";
        EXPECT_EQ(p.m_vLegend.back(), "PgDn\t參數切換");
    }
    C_ChoiceArgs oNone;
    C_IniRef oRef("TEK.INI", true);
    T_IniSectionRef tSection(oRef, "日  線~圖0");
    // The object was never given its defaults, and the constructor itself throws, before any key
    // is read.
    EXPECT_THROW(FO_CHART_SETUP_EQUITY(&oNone, T_Rect{0, 0, 800, 500}, "大戶持股", &tSection), EXP_CHART_ARGS);
}

TEST_F(ChartSetupTest, TheItemPanelKeepsToItsRows) {
    C_AVGLINE_ARGS a(3);
    a.vSetDefaults();
    a.vAddExtra(7);
    C_IniRef oRef("TEK.INI", true);
    T_IniSectionRef tSection(oRef, "日  線~圖0");
    {
        C_CountingItemPanel p(&a, T_Rect{0, 0, 800, 500}, "BLASH", &tSection, 0, 2, true);
        // The object has three lines and one extra value, and the count starts from the extra.
        EXPECT_EQ(p.m_iItemCount, 1) << "the extra values, until the chart's panel says otherwise";
        EXPECT_EQ(p.m_bItemKeys, 0);
        p.m_bItemKeys = 1;
        p.m_iItemCount = 2;
        // The cursor starts on row 1; DOWN stays there, PgUp and PgDn do nothing.
        vKeys({KEY_DOWN, KEY_PGDN, KEY_PGUP, '9', KEY_UP, '8', KEY_ENTER});
        EXPECT_EQ(p.iRun(), 1);
        // Several keys were handled in this run, yet the hook was called just once.
        EXPECT_EQ(p.m_iAfter, 1);
        EXPECT_EQ(a.iGetLineCount(), 3);
        EXPECT_EQ(a.iGetPeriod(0), 8);
        EXPECT_EQ(a.iGetPeriod(1), 9);
        EXPECT_EQ(a.iGetPeriod(2), 65);
    }
    {
        C_CountingItemPanel p(&a, T_Rect{0, 0, 800, 500}, "BLASH", &tSection, 0, 2, true);
        p.m_bItemKeys = 1;
        p.m_iItemCount = 2;
        // Ctrl+Backspace: the defaults, the cursor on the last item row.
        vKeys({KEY_UP, kCtrlBackspace, '4', KEY_ENTER});
        EXPECT_EQ(p.iRun(), 1);
        EXPECT_EQ(a.iGetPeriod(0), 5);
        EXPECT_EQ(a.iGetPeriod(1), 4);
        EXPECT_TRUE(a.bChanged());
    }
}

// The kind takes display row 0, so line n is shown on row n + 1 and every row has to be shifted by
// one to find its line. A slip in that shift would put digits or colours on the neighbouring line.
TEST_F(ChartSetupTest, TheOpenVolumePanelsKindRowAboveTheLines) {
    struct T_Case {
        const char* pszWhat;
        int iLines;
        std::vector<int> vKeys;
        int iWantResult, iWantKind;
        // PgUp from the kind row removes the last line, leaving {5}, and the cursor stays where it
        // was, so the 3 that follows changes nothing. With no lines at all, the 5 is ignored in
        // the same way and RIGHT still sets the kind.
        std::vector<int> vWantPeriods;
    } const cases[] = {
        // Two lines: the cursor starts on display row 2 (line 1).
        {"RIGHT on the kind row: bars", 2, {KEY_UP, KEY_UP, KEY_RIGHT, KEY_ENTER}, 1, 1, {5, 22}},
        {"a cancel puts the kind back", 2, {KEY_UP, KEY_UP, KEY_RIGHT, KEY_ESC}, 0, 0, {5, 22}},
        {"digits on row 1 set the first line", 2, {KEY_UP, '7', KEY_ENTER}, 1, 0, {7, 22}},
        {"RIGHT on a line row is its colour", 2, {KEY_RIGHT, KEY_ENTER}, 1, 0, {5, 22}},
        {"PgDn on the last line moves onto the new one", 2, {KEY_PGDN, '9', KEY_ENTER}, 1, 0, {5, 22, 9}},
        {"PgUp from the kind row", 2, {KEY_UP, KEY_UP, KEY_PGUP, '3', KEY_ENTER}, 1, 0, {5}},
        {"no line: the cursor on the kind row", 0, {'5', KEY_RIGHT, KEY_ENTER}, 1, 1, {}},
        {"UP stops at the kind row", 1, {KEY_UP, KEY_UP, KEY_RIGHT, KEY_LEFT, KEY_ENTER}, 1, 0, {5}},
    };
    for (const T_Case& k : cases) {
        C_KindArgs a(k.iLines);
        for (int key : k.vKeys) m_pHost->vPost(key);
        C_IniRef oRef("TEK.INI", true);
        T_IniSectionRef tSection(oRef, "日  線~圖0");
        C_ProbedOpenVolPanel p(&a, &tSection, [this](int a1, int b1, int a2, int b2, int c) { return iCount(a1, b1, a2, b2, c); });
        EXPECT_EQ(p.iRun(), k.iWantResult) << k.pszWhat;
        EXPECT_EQ(a.m_iKind, k.iWantKind) << k.pszWhat;
        std::vector<int> v;
        for (int i = 0; i < a.iGetLineCount(); ++i) v.push_back(a.iGetPeriod(i));
        EXPECT_EQ(v, k.vWantPeriods) << k.pszWhat;
    }
    // The kind the object holds is written white, the other grey.
    C_KindArgs a(1);
    // With a single line the cursor starts on row 1, so one UP is enough to reach the kind row.
    vKeys({KEY_UP, KEY_RIGHT, KEY_ENTER});
    C_IniRef oRef("TEK.INI", true);
    T_IniSectionRef tSection(oRef, "日  線~圖0");
    C_ProbedOpenVolPanel p(&a, &tSection, [this](int a1, int b1, int a2, int b2, int c) { return iCount(a1, b1, a2, b2, c); });
    EXPECT_EQ(p.iRun(), 1);
    // A lower bound is used because the exact number of white pixels depends on the font. The grey
    // text can be held to exactly 0.
    EXPECT_GT(p.m_iBarWhite, 20) << "長條圖 highlighted";
    EXPECT_EQ(p.m_iLineWhite, 0) << "線圖 in grey";
}

namespace {

// Throws what it was given on the key 'X', after editing on '9'.
template <class T_Throw>
class C_ThrowingPanel : public FO_CHART_SETUP {
public:
    using FO_CHART_SETUP::FO_CHART_SETUP;
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override {
        // The exception leaves before the base class sees the key, so the edits made by earlier
        // keys are still in the object when iRun has to deal with it.
        if (iKey == 'X') throw T_Throw{};
        return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
    }
};

}  // namespace

TEST_F(ChartSetupTest, TheLargeTraderRebuildsGoToTheCallerAnyOtherExceptionIsACancel) {
    vClear(0);
    const std::vector<uint8_t> vBefore = vSurface();
    C_IniRef oRef("TEK.INI", true);
    T_IniSectionRef tSection(oRef, "日  線~圖0");
    {
        C_AVGLINE_ARGS a(3);
        a.vSetDefaults();
        C_ThrowingPanel<EXP_JPTOP_CHANGED> p(&a, T_Rect{0, 0, 800, 500}, "MA", &tSection, 5, 0, true);
        vKeys({'9', 'X'});
        // The caller needs this exception itself, so it passes through iRun instead of turning
        // into a result of 0. The saved pixels have to be restored on that path too.
        EXPECT_THROW(p.iRun(), EXP_JPTOP_CHANGED);
        EXPECT_EQ(vSurface(), vBefore) << "the pixels are back before it leaves";
    }
    {
        C_AVGLINE_ARGS a(3);
        a.vSetDefaults();
        C_ThrowingPanel<EXP_JPTOP_LINE_CHANGED> p(&a, T_Rect{0, 0, 800, 500}, "MA", &tSection, 5, 0, true);
        vKeys({'X'});
        EXPECT_THROW(p.iRun(), EXP_JPTOP_LINE_CHANGED);
    }
    {
        // The type has no base class, so a handler for some common exception base would not stop
        // it; iRun has to catch everything except the two rebuild exceptions.
        struct T_Other {};
        C_AVGLINE_ARGS a(3);
        a.vSetDefaults();
        C_ThrowingPanel<T_Other> p(&a, T_Rect{0, 0, 800, 500}, "VOL", &tSection, 5, 0, true);
        vKeys({'9', '=', 'X'});
        EXPECT_EQ(p.iRun(), 0) << "a cancel";
        EXPECT_EQ(a.iGetPeriod(2), 65) << "the parameters read back";
        EXPECT_EQ(vSurface(), vBefore);
        // The reference is still open here, so the value is read through the section and not from
        // the file. The "-" given as default tells a missing key from a saved 0.
        EXPECT_EQ(sIniGetText(C_IniKey(tSection, "MA顯示_VOL"), "-"), "0") << "the switch still saved";
    }
}

TEST_F(ChartSetupTest, APanelWiderThanItsAreaPutsTheScreenBack) {
    // The area is narrower than the panel: the margins are negative and the
    // saved rectangle starts left of the screen.
    vClear(0);
    vSetFillStyle(1, 5);
    // The filled strip ends at x = 200, inside the screen. If the part cut off at the left edge
    // shifted the saved picture, that border would come back in the wrong place.
    vDrawBar(0, 0, 200, 599);
    const std::vector<uint8_t> vBefore = vSurface();
    C_AVGLINE_ARGS a(3);
    a.vSetDefaults();
    C_IniRef oRef("TEK.INI", true);
    T_IniSectionRef tSection(oRef, "日  線~圖0");
    // The area is 50 pixels wide, while the column of rows alone takes 114.
    FO_CHART_SETUP p(&a, T_Rect{10, 300, 60, 590}, "MA", &tSection, 5, 0, true);
    // This checks that the layout really produces the case: a left edge beyond the screen once the
    // 4 pixels of margin are taken off. Otherwise the test could pass without ever reaching it.
    ASSERT_LT(p.m_iLeft - 4, 0);
    vKeys({'7', KEY_ESC});
    EXPECT_EQ(p.iRun(), 0);
    EXPECT_EQ(vSurface(), vBefore);
    EXPECT_EQ(a.iGetPeriod(2), 65);
}
