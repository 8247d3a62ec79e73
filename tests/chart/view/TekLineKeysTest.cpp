// Line drawing on the day chart screen: the keys that start the edit modes
// and what ENTER, DEL and the movement keys do in them, the marks added at
// once, the alarm toggle with its refusal and direction, the colour menu,
// the previews drawn and removed by exclusive-or, over stores of the
// framework (the LINE.INI stores are the user-line library's).
#include "chart/view/DayTekScreen.h"

#include "support/ChartViewFixture.h"
#include "support/DayScreenFixture.h"
#include "support/TestCharts.h"
#include "support/ChartTestScreen.h"

#include "chart/framework/ChartRegistry.h"
#include "chart/framework/LineStores.h"
#include "chart/framework/TekLineManager.h"
#include "chart/framework/TrendLineAlarm.h"
#include "chart/view/FixedValue.h"
#include "chart/view/TekView.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "lists/Shuttle.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

using chartview::tStockKey;

std::vector<chartview::C_DaySource::T_DayRecord> vFortyLineDays(const std::string&) {
    chartview::C_DaySource s;
    // The price base repeats every 11 bars, from 10000 to 10370, and the spread of 60 each way
    // keeps all prices within 9940 to 10430. Forty bars leave room for the tests that put the
    // cursor as far as bar 25.
    s.vAddWeekdays(static_cast<int>(N_Tek::llDaysFromCivil(2024, 1, 1)), 40, [](int d, size_t k) {
        const uint32_t p = 10000 + 37 * static_cast<uint32_t>(k % 11);
        return chartview::C_DaySource::tDay(d, p, p - 20, p + 60, p - 60);
    });
    return s.m_vDays;
}

// The dialogs as the test answers them, with what was asked.
class C_FakeDialogs : public I_LineEditDialogs {
public:
    int iChooseAlarmDirection() override {
        // Counted so that a test can tell a question that was not asked from one answered with 0.
        ++m_iDirectionAsked;
        return m_iDirection;
    }
    std::string sChooseColour(const std::string& sMenu) override {
        m_sMenu = sMenu;
        // An empty m_sColour, the default, stands for a menu closed without a choice.
        return m_sColour;
    }
    void vShowRefusal(const std::string& s) override { m_vRefusals.push_back(s); }
    bool bAskMarkText(std::string& s) override {
        // The text is written even when it is empty; the result is what tells the caller that
        // nothing was entered.
        s = m_sText;
        return !m_sText.empty();
    }
    int m_iDirection = 0;
    int m_iDirectionAsked = 0;
    std::string m_sColour;
    std::string m_sMenu;
    std::vector<std::string> m_vRefusals;
    std::string m_sText;
};

// The alarm settings as a session sees them: groups of named conditions.
class C_FakeAlarmSession : public I_AlarmManagerSession {
public:
    struct T_Condition {
        std::string sKind, sName, sMode, sNote;
        std::vector<std::string> vStocks;
        int iPeriod = 0, iMultiplier = 0;
        std::vector<double> vArgs;
    };
    struct T_Group {
        std::string sName;
        int iType;
        std::vector<T_Condition> v;
    };
    bool bOpenSession() override { return true; }
    void vFreeSession() override {}
    bool bLoadSettings() override { return true; }
    void vSaveSettings() override { ++m_iSaves; }
    int iGroupCount() override { return static_cast<int>(m_vGroups.size()); }
    // An index outside the groups answers 6 here instead of reading past the vector. The condition
    // methods below index without a check, so they need a group and a condition that exist.
    int iGroupType(int g) override { return g >= 0 && g < iGroupCount() ? m_vGroups[g].iType : 6; }
    int iAddGroup(const std::string& s, int t) override {
        m_vGroups.push_back({s, t, {}});
        return iGroupCount() - 1;
    }
    // Answers the first match. iAddCondition does not look for an equal name, so duplicates are
    // possible and the later ones stay hidden until the first is removed.
    int iFindCondition(int g, const std::string& s) override {
        for (size_t i = 0; i < m_vGroups[g].v.size(); ++i)
            if (m_vGroups[g].v[i].sName == s) return static_cast<int>(i);
        return -1;
    }
    int iConditionCount(int g) override { return static_cast<int>(m_vGroups[g].v.size()); }
    bool bReadCondition(int g, int i, T_STORED_ALARM_CONDITION& t) override {
        const T_Condition& c = m_vGroups[g].v[i];
        // Filled by position: name, stocks, period, multiplier, arguments. The kind, the mode and
        // the note are not handed back, so tests read those from the groups directly.
        t = {c.sName, c.vStocks, c.iPeriod, c.iMultiplier, c.vArgs};
        return true;
    }
    int iAddCondition(int g, const std::string& k, const std::string& s) override {
        T_Condition c;
        c.sKind = k;
        c.sName = s;
        m_vGroups[g].v.push_back(c);
        // The new condition is the last one, and its index is what the setters below take to fill
        // in the rest.
        return static_cast<int>(m_vGroups[g].v.size()) - 1;
    }
    void vRemoveConditionsByName(int g, const std::string& s) override {
        auto& v = m_vGroups[g].v;
        // Removes every condition of that name, not just the first. Those behind it move up, so an
        // index obtained earlier may point to another condition afterwards.
        v.erase(std::remove_if(v.begin(), v.end(), [&](const T_Condition& c) { return c.sName == s; }), v.end());
    }
    void vSetConditionStocks(int g, int i, const std::vector<std::string>& v) override { m_vGroups[g].v[i].vStocks = v; }
    void vSetConditionPeriod(int g, int i, int k, int m) override {
        m_vGroups[g].v[i].iPeriod = k;
        m_vGroups[g].v[i].iMultiplier = m;
    }
    void vSetConditionArgs(int g, int i, const std::vector<double>& v) override { m_vGroups[g].v[i].vArgs = v; }
    void vSetAlarmMode(int g, int i, const std::string& s) override { m_vGroups[g].v[i].sMode = s; }
    void vSetConditionNote(int g, int i, const std::string& s) override { m_vGroups[g].v[i].sNote = s; }
    void vSetConditionComment(int, int, const std::string&) override {}
    // Gives a copy of the first group of type 1, so it must be asked again after each change. A
    // missing group and an empty one both give an empty vector.
    std::vector<T_Condition> vTrendConditions() const {
        for (const T_Group& g : m_vGroups)
            if (g.iType == 1) return g.v;
        return {};
    }
    // The session starts with one group of type 0. The first trend-line alarm therefore has to add
    // its own group, which lands at index 1.
    std::vector<T_Group> m_vGroups{{"使用者", 0, {}}};
    int m_iSaves = 0;
};

class TekLineKeys : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("800x600");
        m_oSource.m_fnDays = vFortyLineDays;
        vAddStock(tStockKey(2330), 0, 2330, "台積電");
        // Chart number 85 is registered so that a test can put the mirrored K chart into a box
        // through the settings text.
        vRegisterChartClass(85, [](const T_ChartBuild& b) -> C_TEKCHART* { return new testcharts::C_TestKChart(b); });
        // The line stores are plain framework nodes made here, so no test depends on stored lines.
        // The lambda reads m_sClassOverride at the moment a store is made, which lets a test pass
        // one chart off as another class.
        vSetLineStoreMaker([this](C_TEK_CHART_MANAGER* pManager, const std::string& sClass, const C_Commodity& o,
                                  const std::string& sName, const C_TEK_DOC* pDoc) {
            auto p = std::make_unique<C_LINEMAN_NODE>(pManager, m_sClassOverride.empty() ? sClass : m_sClassOverride, o,
                                                      sName, pDoc);
            return p;
        });
        vSetLineEditDialogs(&m_oDialogs);
        vSetAlarmManagerSession(&m_oAlarms);
    }
    void TearDown() override {
        // The screen is closed first, while the store maker, the dialogs and the alarm session are
        // still set. The hooks are cleared next because they point into this fixture, which is
        // destroyed after the test.
        vCloseDayScreen();
        vSetLineStoreMaker(nullptr);
        vSetLineEditDialogs(nullptr);
        vSetAlarmManagerSession(nullptr);
        C_DayScreenTest::TearDown();
    }
    // The screen prepared, the K chart (a price chart) in box 0 current, the
    // cursor on bar 20 at the value given.
    FO_DAY_TEK_SCREEN& rScreen(const std::string& sExtra = "") {
        // sExtra goes behind the common settings, so it can open a section of its own, as the
        // mirrored-chart test does.
        FO_DAY_TEK_SCREEN& s = rOpenDayScreen(std::string(kDaily) + sExtra, C_Commodity(tStockKey(2330)), m_oSource);
        EXPECT_TRUE(s.bPrepare());
        vCursor(20, 101.0f);
        return s;
    }
    void vCursor(int iBar, float fValue) {
        m_pView->vSetCursor(iBar);
        m_pView->vSetCursorValue(T_ScaledValue{100, fValue});
    }
    int iPress(const char* pszKey) {
        // A single character is its own key code; a longer name goes through the key name table.
        // The cast keeps a character above 127 from becoming a negative code. Only the result of
        // iOnKey is returned: a changed key and the next screen are dropped.
        int iKey = std::string(pszKey).size() == 1 ? static_cast<unsigned char>(pszKey[0]) : iKeyNameToCodeSafe(pszKey);
        EXPECT_NE(iKey, 0) << pszKey;
        int iNext = -1;
        return m_pScreen->iOnKey(&iKey, &iNext, m_oNavigator);
    }
    C_LINEMAN_NODE& rLines() {
        // The store belongs to the current box, so the same call gives another store after
        // vSelectBox. Throwing ends the test at once, where a null pointer would be dereferenced
        // by the caller.
        C_LINEMAN_NODE* p = m_pView->pCurrentLines();
        if (!p) throw std::runtime_error("the current box has no line store");
        return *p;
    }
    // A straight line from bar a to bar b (values va, vb) through the keys.
    void vDrawLine(int a, float va, int b, float vb) {
        vCursor(a, va);
        // The first ENTER, pressed with no mode active, fixes the anchor and starts mode 1; the
        // second adds the line and returns to mode 0. A failing ASSERT leaves just this helper,
        // and the calling test goes on.
        ASSERT_EQ(iPress("ENTER"), 0);
        ASSERT_EQ(m_pView->m_iEditMode, 1);
        vCursor(b, vb);
        ASSERT_EQ(iPress("ENTER"), 0);
        ASSERT_EQ(m_pView->m_iEditMode, 0);
    }
    void vDrawGolden(int a, float va, int b, float vb) {
        vCursor(a, va);
        // Unlike vDrawLine, the mode after the confirmation is not checked here, so a test that
        // relies on the line should count the stored ones.
        ASSERT_EQ(iPress("$"), 0);
        ASSERT_EQ(m_pView->m_iEditMode, 14);
        vCursor(b, vb);
        ASSERT_EQ(iPress("ENTER"), 0);
    }
    // The view takes a step relative to the current box, not an index: with box 2 current, asking
    // for box 0 passes -2.
    void vSelectBox(int i) { m_pView->vSelectBox(i - m_pView->iCurrentBox()); }
    int iBoxShowing(const std::string& sName) {
        // Boxes without a chart are skipped. The first box with the name wins, and -1 means that
        // none shows it, so callers check before selecting.
        for (int i = 0; i < m_pView->iBoxCount(); ++i)
            if (m_pView->rBox(i).pChart() && m_pView->rBox(i).pChart()->sGetName() == sName) return i;
        return -1;
    }

    std::vector<uint32_t> vPixels(int x1, int y1, int x2, int y2) const {
        std::vector<uint32_t> v;
        // Both edges are included, row by row: x 10 to 12 and y 5 to 6 give six pixels. Two
        // results can be compared only when taken over the same rectangle.
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) v.push_back(dwAt(x, y));
        return v;
    }

    static constexpr const char* kDaily = "[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n分線類別=3\r\n分線乘子=1\r\n";
    chartview::C_DaySource m_oSource;
    C_SHUTTLE m_oNavigator;
    C_FakeDialogs m_oDialogs;
    C_FakeAlarmSession m_oAlarms;
    // When empty, the store keeps the class the manager passes. Set it before rScreen, since a
    // store that already exists does not change its class.
    std::string m_sClassOverride;
};

TEST_F(TekLineKeys, DelWithoutLinesStaysInModeZeroAndDeletingTheLastLineEndsModeNine) {
    rScreen();
    // The refused key still answers 0, so the edit mode is what shows that nothing started.
    EXPECT_EQ(iPress("DEL"), 0);
    EXPECT_EQ(m_pView->m_iEditMode, 0) << "no straight line: the view refuses mode 9";
    vDrawLine(10, 100.0f, 20, 102.0f);
    vDrawLine(12, 99.0f, 25, 103.0f);
    ASSERT_EQ(rLines().m_tLines.v.size(), 2u);
    EXPECT_EQ(iPress("DEL"), 0);
    EXPECT_EQ(m_pView->m_iEditMode, 9);
    EXPECT_EQ(iPress("ENTER"), 0);
    EXPECT_EQ(rLines().m_tLines.v.size(), 1u);
    EXPECT_EQ(m_pView->m_iEditMode, 9) << "a line is left: the mode stays";
    EXPECT_EQ(iPress("DEL"), 0) << "DEL in mode 9 deletes as ENTER does";
    EXPECT_TRUE(rLines().m_tLines.bEmpty());
    EXPECT_EQ(m_pView->m_iEditMode, 0);
}

TEST_F(TekLineKeys, ConfirmingOnTheAnchorAddsNothingAndEndsTheMode) {
    rScreen();
    struct Row {
        const char* pszStart;
        int iMode;
    };
    // The cursor does not move between the two presses, so start and end coincide in each mode.
    // All three lists are checked because the figures are kept in different ones.
    for (const Row& r : {Row{"ENTER", 1}, Row{"CA_V", 13}, Row{"$", 14}, Row{"CA_K", 3}, Row{"CA_O", 4}}) {
        SCOPED_TRACE(r.pszStart);
        vCursor(15, 100.5f);
        ASSERT_EQ(iPress(r.pszStart), 0);
        ASSERT_EQ(m_pView->m_iEditMode, r.iMode);
        EXPECT_EQ(iPress("ENTER"), 0);
        EXPECT_EQ(m_pView->m_iEditMode, 0);
        EXPECT_TRUE(rLines().m_tLines.bEmpty());
        EXPECT_TRUE(rLines().m_tShapes.bEmpty());
        EXPECT_TRUE(rLines().m_tGolden.bEmpty());
    }
    // The same bar at another value is a line.
    vCursor(15, 100.5f);
    iPress("ENTER");
    // Only the value differs from the anchor. A figure is dropped when bar and value both match,
    // so this vertical line must be kept.
    vCursor(15, 104.0f);
    iPress("ENTER");
    EXPECT_EQ(rLines().m_tLines.v.size(), 1u);
}

TEST_F(TekLineKeys, GoldenMoveGoesStraightToMovingWithOneLineAndAsksWithTwo) {
    rScreen();
    EXPECT_EQ(iPress("CA_E"), 0);
    EXPECT_EQ(m_pView->m_iEditMode, 0) << "no golden-section line";
    vDrawGolden(5, 98.0f, 15, 104.0f);
    ASSERT_EQ(rLines().m_tGolden.v.size(), 1u);
    EXPECT_EQ(iPress("CA_E"), 0);
    EXPECT_EQ(m_pView->m_iEditMode, 19);
    // Leaves mode 19 first; otherwise the keys that draw the second line would act on the move
    // still in progress.
    iPress("ESC");
    vDrawGolden(8, 99.0f, 18, 103.0f);
    // With two lines the key has to ask which one is meant: mode 18 selects, the first ENTER goes
    // on to moving in mode 19, and the second ENTER ends it.
    EXPECT_EQ(iPress("CA_E"), 0);
    EXPECT_EQ(m_pView->m_iEditMode, 18);
    EXPECT_EQ(iPress("ENTER"), 0);
    EXPECT_EQ(m_pView->m_iEditMode, 19);
    EXPECT_EQ(iPress("ENTER"), 0);
    EXPECT_EQ(m_pView->m_iEditMode, 0);
}

TEST_F(TekLineKeys, PriceChartKeysDoNothingOnAnOscillator) {
    rScreen();
    const int iKd = iBoxShowing("KD");
    // The box is looked up by name, and -1 must not reach vSelectBox, where it would be turned
    // into a step to a box that does not exist.
    ASSERT_GE(iKd, 0);
    vSelectBox(iKd);
    vCursor(20, 50.0f);
    for (const char* k : {"$", "^", "CS_4", "CA_H", "CA_E", ";", "'"}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(iPress(k), 0);
        EXPECT_EQ(m_pView->m_iEditMode, 0);
    }
    EXPECT_TRUE(rLines().m_tGann.bEmpty());
    // The keys that work on any chart.
    for (const char* k : {"CA_K", "ENTER", "CA_V"}) {
        SCOPED_TRACE(k);
        // The key before may have left its mode active, and ENTER would then confirm that figure
        // instead of starting a line.
        iPress("ESC");
        EXPECT_EQ(iPress(k), 0);
        EXPECT_NE(m_pView->m_iEditMode, 0);
    }
    iPress("ESC");
    vSelectBox(0);
    vCursor(20, 101.0f);
    // The Gann keys add their line at once, without an edit mode, so one press each gives one and
    // then two lines.
    EXPECT_EQ(iPress(";"), 0);
    EXPECT_EQ(rLines().m_tGann.v.size(), 1u) << "the K chart takes a Gann line";
    EXPECT_EQ(rLines().m_tGann.v[0].iRising, 1);
    EXPECT_EQ(iPress("'"), 0);
    EXPECT_EQ(rLines().m_tGann.v.size(), 2u);
}

TEST_F(TekLineKeys, PageUpSelectsInModeSeventeenAndIsTheCommodityKeyInModeEighteen) {
    rScreen();
    vDrawGolden(5, 98.0f, 15, 104.0f);
    vDrawGolden(8, 99.0f, 18, 103.0f);
    vDrawGolden(10, 97.0f, 20, 105.0f);
    C_LINEMAN_NODE& L = rLines();
    ASSERT_EQ(L.m_tGolden.v.size(), 3u);
    // Set to the middle line so that a step in either direction would show. From 1, PGUP in mode
    // 18 leaves 1 and UP gives 0; in mode 17, PGUP wraps from 0 to 2 and PGDN from 2 back to 0.
    L.m_tGolden.uCurrent = 1;
    ASSERT_EQ(iPress("CA_E"), 0);
    ASSERT_EQ(m_pView->m_iEditMode, 18);
    iPress("PGUP");
    EXPECT_EQ(L.m_tGolden.uCurrent, 1u) << "mode 18: PGUP changes the commodity, not the line";
    iPress("UP");
    EXPECT_EQ(L.m_tGolden.uCurrent, 0u);
    iPress("ESC");
    ASSERT_EQ(iPress("C_BACKSPACE"), 0);
    ASSERT_EQ(m_pView->m_iEditMode, 17);
    iPress("PGUP");
    EXPECT_EQ(L.m_tGolden.uCurrent, 2u) << "mode 17: the previous line, wrapping";
    iPress("PGDN");
    EXPECT_EQ(L.m_tGolden.uCurrent, 0u);
}

TEST_F(TekLineKeys, UpOnTheMirroredChartMovesTheGoldenLineDownAndAltUpMovesItUp) {
    rScreen("[日  線]\r\n視窗_1=85\r\n");
    ASSERT_EQ(m_pView->rBox(0).pChart()->sGetName(), "鏡射K");
    vSelectBox(0);
    vDrawGolden(5, 98.0f, 15, 104.0f);
    ASSERT_EQ(iPress("CA_E"), 0);
    ASSERT_EQ(m_pView->m_iEditMode, 19);
    // A copy, not a reference: the move changes the stored line in place, and a reference would
    // show the new values on both sides of the comparison.
    const T_GOLDEN_LINE g0 = rLines().m_tGolden.v[0];
    iPress("UP");
    const T_GOLDEN_LINE g1 = rLines().m_tGolden.v[0];
    EXPECT_LT(g1.p1.fValue, g0.p1.fValue) << "reversed on 鏡射K";
    EXPECT_FLOAT_EQ(g1.p2.fValue - g0.p2.fValue, g1.p1.fValue - g0.p1.fValue) << "both ends move";
    iPress("A_UP");
    const T_GOLDEN_LINE g2 = rLines().m_tGolden.v[0];
    // For UP just the direction and the equal shift of both ends are checked; A_UP is held to
    // exactly 1.0.
    EXPECT_FLOAT_EQ(g2.p1.fValue, g1.p1.fValue + 1.0f) << "one unit up, never reversed";
    // LEFT moves the line one bar earlier.
    iPress("LEFT");
    const T_GOLDEN_LINE g3 = rLines().m_tGolden.v[0];
    const C_TEK_DOC& d = *m_pView->pDocument();
    // A stored point holds a time and an overshoot, so it is turned back into a bar index to
    // compare: the ends drawn at bars 5 and 15 are now at 4 and 14.
    EXPECT_EQ(d.iTimeToPos(g3.p1.iTime, g3.p1.iOvershoot), 4);
    EXPECT_EQ(d.iTimeToPos(g3.p2.iTime, g3.p2.iOvershoot), 14);
}

TEST_F(TekLineKeys, AFibonacciLineBeyondTheLastRecordKeepsItsOvershoot) {
    rScreen();
    const int n = m_pView->pDocument()->iGetRecordCount();
    // Two bars follow the cursor. Number N lies N - 1 bars to the right, which is N - 3 bars past
    // the last record: 5 gives 2, 8 gives 5 and 144 gives 141. Number 1 is the cursor's own bar,
    // with overshoot 0.
    vCursor(n - 3, 101.0f);
    ASSERT_EQ(iPress("CA_R"), 0);
    ASSERT_EQ(iPress("ENTER"), 0);
    EXPECT_EQ(m_pView->m_iEditMode, 0);
    std::map<int, int> mOvershoot;  // Fibonacci number -> bars beyond the last record
    for (const T_SHAPE& s : rLines().m_tShapes.v) {
        EXPECT_EQ(s.iKind, SHAPE_VERTICAL);
        EXPECT_EQ(s.iColour, 15);
        mOvershoot[s.iNumber] = s.p1.iOvershoot;
    }
    const std::map<int, int> mExpected{{1, 0}, {5, 2}, {8, 5}, {13, 10}, {21, 18}, {34, 31}, {55, 52}, {89, 86}, {144, 141}};
    EXPECT_EQ(mOvershoot, mExpected);
    // To the left: only the bars that exist (bar 10, 6 and 3).
    vCursor(10, 101.0f);
    iPress("CA_B");
    iPress("ENTER");
    const auto& v = rLines().m_tShapes.v;
    // Nine lines from the right side plus three from the left. The count also shows that no number
    // was stored twice, which the map above would have hidden.
    ASSERT_EQ(v.size(), 12u);
    const C_TEK_DOC& d = *m_pView->pDocument();
    // Leftwards number N is at bar 10 - (N - 1): 1, 5 and 8 give bars 10, 6 and 3. Number 13 would
    // be bar -2 and is left out.
    for (size_t i = 9; i < 12; ++i) EXPECT_EQ(d.iTimeToPos(v[i].p1.iTime, v[i].p1.iOvershoot), 10 - (v[i].iNumber - 1));
}

TEST_F(TekLineKeys, TheColourMenuClosedWithoutAChoiceGivesWhite) {
    rScreen();
    vDrawLine(10, 100.0f, 20, 102.0f);
    struct Row {
        const char* pszChoice;
        int iColour;
    };
    // The rows colour the same line one after another, and each expected colour differs from the
    // one before (4, 15, 11, 15), so a choice that did nothing would be noticed.
    for (const Row& r : {Row{"紅", 4}, Row{"", 15}, Row{"亮青綠", 11}, Row{"白", 15}}) {
        SCOPED_TRACE(r.pszChoice);
        m_oDialogs.m_sColour = r.pszChoice;
        ASSERT_EQ(iPress("HIDE_KEY_LineColor"), 0);
        ASSERT_EQ(m_pView->m_iEditMode, 27);
        EXPECT_EQ(iPress("ENTER"), 0);
        EXPECT_EQ(m_pView->m_iEditMode, 0);
        EXPECT_EQ(rLines().m_tLines.v[0].iColour, r.iColour);
    }
    EXPECT_NE(m_oDialogs.m_sMenu.find("<Item Return='白'\tColor='黃'>顏色設定</Item>"), std::string::npos);
    // The key pressed again in its mode colours at once.
    m_oDialogs.m_sColour = "綠";
    // The first press enters mode 27 and the second confirms as ENTER would.
    iPress("HIDE_KEY_LineColor");
    iPress("HIDE_KEY_LineColor");
    EXPECT_EQ(m_pView->m_iEditMode, 0);
    EXPECT_EQ(rLines().m_tLines.v[0].iColour, 2);
}

TEST_F(TekLineKeys, VolumeAlarmsNeedNoDirectionOthersAskAndTheLogScaleShiftsTheKind) {
    struct Row {
        const char* pszClass;
        bool bLog;
        int iAnswer;
        int iAsked, iKind, iSubKind;
    };
    // Where a direction is asked, the kind is the answer plus 2 on a log scale: answer 1 gives 1,
    // answer 0 with log gives 2, answer 1 with log gives 3. Volume keeps kind 0 on either scale
    // and is told apart by its sub-kind 2.
    const Row rows[] = {
        {"C_VOLUME", false, 1, 0, 0, 2},
        {"C_VOLUME", true, 1, 0, 0, 2},
        {"C_KCHART", false, 1, 1, 1, 0},
        {"C_KCHART", true, 0, 1, 2, 0},
        {"C_BOLLING", true, 1, 1, 3, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pszClass << (r.bLog ? " log" : ""));
        m_sClassOverride = r.pszClass;
        // Each row starts from an empty session. The assignment replaces the contents in place, so
        // the pointer given out in SetUp stays valid. The override above must also come before
        // rScreen, which makes the stores.
        m_oAlarms = C_FakeAlarmSession();
        m_oDialogs.m_iDirectionAsked = 0;
        m_oDialogs.m_iDirection = r.iAnswer;
        rScreen();
        m_pView->vSetTo(MGR_LOG_SCALE, r.bLog);
        vDrawLine(10, 100.0f, 20, 102.0f);
        ASSERT_EQ(iPress("["), 0);
        ASSERT_EQ(m_pView->m_iEditMode, 20);
        EXPECT_EQ(iPress("ENTER"), 0);
        EXPECT_EQ(m_pView->m_iEditMode, 0);
        EXPECT_EQ(m_oDialogs.m_iDirectionAsked, r.iAsked);
        ASSERT_EQ(rLines().m_vAlarms.size(), 1u);
        EXPECT_EQ(rLines().m_vAlarms[0].iKind, r.iKind);
        EXPECT_EQ(rLines().m_tLines.v[0].byAlarm, 1);
        const auto v = m_oAlarms.vTrendConditions();
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].sKind, "趨勢線");
        ASSERT_EQ(v[0].vArgs.size(), 8u);
        // The last two of the eight arguments carry the kind and the sub-kind, so the condition in
        // the session must agree with the alarm kept beside the line.
        EXPECT_EQ(v[0].vArgs[6], r.iKind);
        EXPECT_EQ(v[0].vArgs[7], r.iSubKind);
        EXPECT_EQ(v[0].iPeriod, 3);
        EXPECT_EQ(v[0].iMultiplier, 1);
        EXPECT_EQ(v[0].sMode, "連續警示");
        // Index 1 exists at this point: the single condition found above can only come from a
        // group added behind the initial one.
        EXPECT_EQ(m_oAlarms.m_vGroups[1].sName, "趨勢線設定") << "the trend-line group is made";
        // Toggled again: the alarm and its condition go.
        iPress("[");
        iPress("ENTER");
        EXPECT_TRUE(rLines().m_vAlarms.empty());
        EXPECT_EQ(rLines().m_tLines.v[0].byAlarm, 0);
        EXPECT_TRUE(m_oAlarms.vTrendConditions().empty());
        EXPECT_EQ(m_oDialogs.m_iDirectionAsked, r.iAsked) << "removing asks nothing";
    }
}

TEST_F(TekLineKeys, AnAlarmOnAChartItDoesNotSupportIsRefusedAndChangesNothing) {
    // The drawn chart stays the same; only the class name of its store decides that the alarm is
    // refused.
    m_sClassOverride = "C_KD";
    rScreen();
    vDrawLine(10, 100.0f, 20, 102.0f);
    iPress("[");
    iPress("ENTER");
    ASSERT_EQ(m_oDialogs.m_vRefusals.size(), 1u);
    EXPECT_EQ(m_oDialogs.m_vRefusals[0], "警示趨勢線尚不支援此項指標");
    // The refusal comes before the question, so the user is not asked for a direction that could
    // not be used.
    EXPECT_EQ(m_oDialogs.m_iDirectionAsked, 0);
    EXPECT_TRUE(rLines().m_vAlarms.empty());
    EXPECT_EQ(rLines().m_tLines.v[0].byAlarm, 0);
    EXPECT_TRUE(m_oAlarms.vTrendConditions().empty());
}

TEST_F(TekLineKeys, DeletingAnAlarmedLineRemovesItsCondition) {
    // A class that supports alarms is needed here, or the toggle would be refused and there would
    // be no condition to remove.
    m_sClassOverride = "C_KCHART";
    rScreen();
    vDrawLine(10, 100.0f, 20, 102.0f);
    iPress("[");
    iPress("ENTER");
    ASSERT_EQ(m_oAlarms.vTrendConditions().size(), 1u);
    iPress("DEL");
    iPress("ENTER");
    EXPECT_TRUE(rLines().m_tLines.bEmpty());
    // The condition has to go together with the line; otherwise the session would keep an alarm
    // for a line that is no longer drawn.
    EXPECT_TRUE(m_oAlarms.vTrendConditions().empty());
}

TEST_F(TekLineKeys, TheArcTakesTwoConfirmations) {
    rScreen();
    vCursor(10, 100.0f);
    ASSERT_EQ(iPress("CA_P"), 0);
    vCursor(20, 100.0f);
    iPress("ENTER");
    EXPECT_EQ(m_pView->m_iEditMode, 6) << "the far end stored, the mode stays";
    EXPECT_TRUE(rLines().m_tShapes.bEmpty());
    // The third point shapes the arc between the ends at bars 10 and 20. It is stored as p3, after
    // which the mode ends.
    vCursor(15, 104.0f);
    iPress("ENTER");
    EXPECT_EQ(m_pView->m_iEditMode, 0);
    ASSERT_EQ(rLines().m_tShapes.v.size(), 1u);
    const T_SHAPE& s = rLines().m_tShapes.v[0];
    EXPECT_EQ(s.iKind, SHAPE_ARC);
    EXPECT_FLOAT_EQ(s.p3.fValue, 104.0f);
}

TEST_F(TekLineKeys, MarksAtTheCursorAndTheTextMark) {
    rScreen();
    iPress("CA_L");
    iPress("CA_M");
    m_oDialogs.m_sText = "突破";
    iPress("CA_C");
    // With the text empty the dialog answers false, so the second CA_C adds nothing: three shapes
    // come from four mark keys.
    m_oDialogs.m_sText.clear();
    iPress("CA_C");
    iPress("CA_U");
    iPress("CA_J");
    const auto& v = rLines().m_tShapes.v;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].iKind, SHAPE_NUMBER_MARK);
    EXPECT_EQ(v[0].iOption, 1);
    EXPECT_EQ(v[0].iColour, 12);
    EXPECT_EQ(v[1].iOption, 0);
    EXPECT_EQ(v[1].iColour, 11);
    EXPECT_EQ(v[2].sText, "突破");
    ASSERT_EQ(rLines().m_tLines.v.size(), 2u);
    const C_TEK_DOC& d = *m_pView->pDocument();
    for (const T_STRAIGHT_LINE& l : rLines().m_tLines.v) {
        EXPECT_EQ(d.iTimeToPos(l.p2.iTime, l.p2.iOvershoot), 21) << "to the next bar";
        EXPECT_FLOAT_EQ(l.p1.fValue, l.p2.fValue);
    }
    // One of the two lines is flagged horizontal and the other is not; the sum leaves open which
    // key makes which.
    EXPECT_EQ(rLines().m_tLines.v[0].byHorizontal + rLines().m_tLines.v[1].byHorizontal, 1);
}

TEST_F(TekLineKeys, AGroupOfParallelsAddsFivePerSideOnceAndNeverOnTheLine) {
    rScreen();
    vDrawLine(10, 100.0f, 20, 102.0f);
    vCursor(15, 101.5f);  // 0.5 above the line at bar 15
    ASSERT_EQ(iPress("CA_T"), 0);
    ASSERT_EQ(iPress("ENTER"), 0);
    const T_STRAIGHT_LINE& l = rLines().m_tLines.v[0];
    std::vector<float> v;
    // Each parallel is stored as a point at the cursor's bar. The line is at 101 there and the
    // cursor 0.5 away, so the values are 101 plus and minus 0.5 to 2.5, without 101 itself. They
    // are sorted because their order in the store is not part of the check; halves are exact in a
    // float, so plain equality works.
    for (const T_CHART_POINT& p : l.vParallels) v.push_back(p.fValue);
    std::sort(v.begin(), v.end());
    const std::vector<float> vExpected{98.5f, 99.0f, 99.5f, 100.0f, 100.5f, 101.5f, 102.0f, 102.5f, 103.0f, 103.5f};
    EXPECT_EQ(v, vExpected);
    // Again at the same distance: every offset is taken already.
    iPress("CA_T");
    iPress("ENTER");
    EXPECT_EQ(rLines().m_tLines.v[0].vParallels.size(), 10u);
    // On the line itself: nothing.
    vCursor(15, 101.0f);
    iPress("CA_T");
    iPress("ENTER");
    EXPECT_EQ(rLines().m_tLines.v[0].vParallels.size(), 10u);
}

TEST_F(TekLineKeys, ThePreviewIsDrawnAndRemovedByExclusiveOr) {
    rScreen();
    const T_BoxRect r = m_pView->rBox(0).m_rcPlot;
    // Drawing by exclusive-or twice restores the pixels, so the reference picture is taken after a
    // complete pair, with the cursor off the screen.
    m_pView->xorCursor(true);  // drawn
    m_pView->xorCursor(true);  // removed
    const std::vector<uint32_t> vBefore = vPixels(r.left, r.top, r.right, r.bottom);
    vCursor(5, 100.5f);
    // The mode takes its anchor from the cursor at this moment, bar 5 at 100.5. Moving the cursor
    // first would leave no box between the two points.
    m_pView->vSetEditMode(13);
    vCursor(25, 103.0f);
    // A pixel of the preview's lower edge, halfway between anchor and cursor.
    C_TEK_DOC::T_TimePos t;
    // Bar 15 is halfway between 5 and 25, and 100.5 is the anchor's value, the lower of the two.
    // The point therefore lies on the box's edge, away from its corners.
    m_pView->pDocument()->pPosToTime(&t, 15);
    const T_LPOINT p = m_pView->rBox(0).coord(T_CHART_POINT{t.first, t.second, 100.5f});
    // coord counts from inside the plot's frame, hence the added pixel on both axes.
    const int x = r.left + 1 + p.x, y = r.top + 1 + p.y;
    const uint32_t dwUnder = dwAt(x, y);
    m_pView->xorCursor(true);
    EXPECT_NE(dwAt(x, y), dwUnder) << "the box from the anchor to the cursor";
    m_pView->xorCursor(true);
    EXPECT_EQ(vPixels(r.left, r.top, r.right, r.bottom), vBefore) << "all of it removed again";
}

TEST_F(TekLineKeys, APointBeforeTheFirstBarHasNoPlaceAndTheRangeIsAtAScaleOfAHundred) {
    rScreen();
    C_TEK_DOC::T_TimePos t;
    m_pView->pDocument()->pPosToTime(&t, 0);
    // Bar 0 with an overshoot of -1 is a place before the first record. The next line shows that
    // the same bar without overshoot is accepted, so it is the -1 that throws.
    EXPECT_THROW(m_pView->rBox(0).coord(T_CHART_POINT{t.first, -1, 100.0f}), EXP_BAD_CHART_POS);
    EXPECT_NO_THROW(m_pView->rBox(0).coord(T_CHART_POINT{t.first, 0, 100.0f}));
    const C_TEKCHART* p = m_pView->rBox(m_pView->iCurrentBox()).pChart();
    ASSERT_NE(p, nullptr);
    for (const T_ScaledValue& v : {m_pView->oMaxValue(), m_pView->oMinValue(),
                                   m_pView->rBox(m_pView->iCurrentBox()).oGridStep()})
        EXPECT_GE(v.iScale, 100);
    EXPECT_FLOAT_EQ(m_pView->oMaxValue().fValue, p->tMax().oNormalized().fValue);
    EXPECT_FLOAT_EQ(m_pView->oMinValue().fValue, p->tMin().oNormalized().fValue);
    EXPECT_LT(m_pView->oMinValue().fValue, m_pView->oMaxValue().fValue);
}

TEST(FixedValue, EqualPricesCompareEqualWhateverTheirRoad) {
    struct Row {
        double a, b;
        bool bEqual;
    };
    // Values are rounded to a decimal scale before they are compared: 101.50000001 becomes 101.5
    // and 1e-7 becomes 0, while a difference in the third decimal, as in 12.345 and 12.346, still
    // counts.
    const Row rows[] = {
        {0.1 + 0.2, 0.3, true},       {101.5, 101.50000001, true}, {12.345, 12.346, false},
        {-2.5, -2.5000001, true},     {100.0, 100.01, false},      {1e-7, 0.0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.a << " " << r.b);
        EXPECT_EQ(T_FIXED_VALUE::tFrom(r.a) == T_FIXED_VALUE::tFrom(r.b), r.bEqual);
    }
    EXPECT_EQ(T_FIXED_VALUE::tFrom(12.345).iScale, 1000);
    // The scale does not go below 100 even when one decimal would do, and it grows to 1000 for
    // three decimals.
    EXPECT_EQ(T_FIXED_VALUE::tFrom(12.3).iScale, 100);
    EXPECT_EQ(T_FIXED_VALUE::tFrom(-1.25).llValue, -125);
    T_FIXED_VALUE t = T_FIXED_VALUE::tFrom(1.5);
    t.vAssignKeepingScale(T_FIXED_VALUE::tFrom(2.125));
    // The scale can still grow in this assignment: 1.5 is held in hundredths, which cannot express
    // 2.125, so it becomes 1000 and no digit is lost.
    EXPECT_EQ(t.iScale, 1000);
    EXPECT_TRUE(t * 2 == T_FIXED_VALUE::tFrom(4.25));
}

TEST_F(TekLineKeys, TheTimedNoticeStaysFifteenHundredMillisecondsOrUntilEscape) {
    struct Row {
        int iEscAtPoll;  // 0: never
        int iPolls;
        int64_t llElapsed;
    };
    for (const Row& r : {Row{0, 150, 1500}, Row{3, 3, 20}}) {
        SCOPED_TRACE(r.iEscAtPoll);
        // The clock is simulated and moves only when the notice sleeps, so the test takes no real
        // time. Starting at 1000 instead of 0 shows that the duration is measured from the start
        // of the notice.
        int64_t llNow = 1000;
        int iPolls = 0;
        vShowTimedNotice(
            "警示趨勢線尚不支援此項指標", 1500, [&] { return llNow; },
            [&] { return ++iPolls == r.iEscAtPoll ? KEY_ESC : 0; }, [&](int ms) { llNow += ms; });
        // Each round polls and then sleeps 10 ms: 150 rounds make 1500 ms. ESC at the third poll
        // ends it before the third sleep, after 20 ms.
        EXPECT_EQ(iPolls, r.iPolls);
        EXPECT_EQ(llNow - 1000, r.llElapsed);
    }
}

}  // namespace
