// The indicators' own parameter panels run with scripted keys: MTM's
// bar/line switch and its PgUp/PgDn on the average, BLASH's two item rows
// with LeadBar/Line, the open-volume charts' line/bar row and 背離's rows by
// group, where a period typed as 0 gets its value back; the K chart's panel
// keys and its info box.
#include "chart/indicators/BlashChart.h"
#include "chart/indicators/DiffLineCharts.h"
#include "chart/indicators/IndexOpenVolumeCharts.h"
#include "chart/indicators/KdChart.h"
#include "chart/indicators/KdjChart.h"
#include "chart/indicators/KChart.h"
#include "chart/indicators/MomentumCharts.h"
#include "chart/indicators/RiptideCharts.h"

#include "support/ChartTestScreen.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartSetup.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class IndicatorPanels : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        vSetViewPort(0, 0, 799, 599, 1);
        vWrite("SYSTEM/TEK.INI", "[通用/一般]\r\n游標位置=3\r\n[日  線~圖0]\r\n");
        m_pRef = std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), true);
        m_pSection = std::make_unique<T_IniSectionRef>(*m_pRef, "日  線~圖0");
        vSetChartSetupPanel(&m_oPanel);
    }
    void TearDown() override {
        vSetChartSetupPanel(nullptr);
        m_pSection.reset();
        m_pRef.reset();
        C_ChartRootTest::TearDown();
    }
    bool bOpen(C_TEKCHART& c, const std::vector<int>& keys) {
        for (int k : keys) m_pHost->vPost(k);
        return c.bOpenSetup(T_Rect{0, 0, 800, 500});
    }
    static std::vector<int> vPeriods(C_CHART_ARGS& a) {
        std::vector<int> v;
        for (int i = 0; i < a.iGetLineCount(); ++i) v.push_back(a.iGetPeriod(i));
        return v;
    }
    C_ChartSetupPanel m_oPanel;
    std::unique_ptr<C_IniRef> m_pRef;
    std::unique_ptr<T_IniSectionRef> m_pSection;
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

}  // namespace

TEST_F(IndicatorPanels, MtmSwitchesBarAndLineAndKeepsTheMomentumLine) {
    struct T_Case {
        const char* pszWhat;
        std::vector<int> vKeys;
        bool bWant;
        std::vector<int> vWantPeriods;
        int iWantExtras;
    } const cases[] = {
        // The defaults: the average 10 and the momentum 10 as two lines; the cursor on line 1.
        {"'+' to the bar layout", {'+', KEY_ENTER}, true, {10}, 1},
        {"'+' twice is the line layout again", {'+', '+', KEY_ENTER}, true, {10, 10}, 0},
        {"PgUp removes the average", {KEY_PGUP, '7', KEY_ENTER}, true, {7}, 0},
        {"PgDn puts an average in front, the cursor stays on the momentum",
         {KEY_PGUP, KEY_PGDN, '7', KEY_ENTER}, true, {10, 7}, 0},
        {"PgDn with two rows does nothing", {KEY_PGDN, KEY_ENTER}, true, {10, 10}, 0},
        {"ESC puts the layout back", {'+', KEY_ESC}, false, {10, 10}, 0},
    };
    for (const T_Case& k : cases) {
        C_MTM c(&m_oDoc, *m_pSection);
        C_CHART_ARGS& a = *c.pArgs();
        a.vSetDefaults();
        EXPECT_EQ(bOpen(c, k.vKeys), k.bWant)
            << k.pszWhat;
        EXPECT_EQ(vPeriods(a), k.vWantPeriods) << k.pszWhat;
        EXPECT_EQ(a.iGetExtraCount(), k.iWantExtras) << k.pszWhat;
    }
}

TEST_F(IndicatorPanels, BlashShowsItsTwoRowsAndKeepsTheCursorPosition) {
    C_BLASH c(&m_oDoc, *m_pSection);
    auto& a = static_cast<C_BLASH::C_ARGS&>(*c.pArgs());
    ASSERT_TRUE(a.bLeadBar());
    // The cursor on row 1 (the mode): '-' Line; DOWN stays; UP and 8 on the period.
    EXPECT_TRUE(bOpen(c, {'-', KEY_DOWN, KEY_PGDN, KEY_UP, '8', KEY_ENTER}));
    EXPECT_FALSE(a.bLeadBar());
    EXPECT_EQ(vPeriods(a), (std::vector<int>{8, 5, 5}));
    EXPECT_EQ(lIniGetInt(C_IniKey(C_IniSection(*m_pRef, "通用/一般"), "游標位置"), 10, 0), 3)
        << "the window's cursor position stays as it was";
    EXPECT_TRUE(bOpen(c, {'+', KEY_ENTER}));
    EXPECT_TRUE(a.bLeadBar());
    EXPECT_FALSE(bOpen(c, {'-', KEY_ESC}));
    EXPECT_TRUE(a.bLeadBar());
}

TEST_F(IndicatorPanels, TheOpenVolumeChartsSwitchBetweenLineAndBars) {
    C_TEKCHART_INDEX_OPEN_VOL c(&m_oDoc, *m_pSection, 256);
    ASSERT_EQ(c.iStyle(), 0);
    ASSERT_EQ(c.pArgs()->iGetLineCount(), 0);
    // No line: the cursor on the kind row; PgDn adds a first average line.
    EXPECT_TRUE(bOpen(c, {KEY_RIGHT, KEY_PGDN, KEY_DOWN, '9', KEY_ENTER}));
    EXPECT_EQ(c.iStyle(), 1);
    EXPECT_EQ(vPeriods(*c.pArgs()), (std::vector<int>{9}));
    c.bSaveArgs();
    EXPECT_EQ(lIniGetInt(C_IniKey(*m_pSection, "圖形 多方量"), 10, -1), 1);
    EXPECT_FALSE(bOpen(c, {KEY_UP, KEY_LEFT, KEY_ESC}));
    EXPECT_EQ(c.iStyle(), 1) << "a cancel keeps the kind";
}

TEST_F(IndicatorPanels, TheDifferencePanelsRowsByGroup) {
    struct T_Case {
        const char* pszWhat;
        std::vector<int> vKeys;
        bool bWant;
        std::vector<int> vWant;  // short 0, long 0, short 1, long 1
        int iWantColour1;
    } const cases[] = {
        // The defaults 6-26 and 12-52; the cursor on row 3 (the long period of group 1).
        {"0 then UP gives the value back", {'0', KEY_UP, KEY_ENTER}, true, {6, 26, 12, 52}, 10},
        {"0 then ENTER gives the value back", {'0', KEY_ENTER}, true, {6, 26, 12, 52}, 10},
        {"row 0 is group 0's short period", {KEY_UP, KEY_UP, KEY_UP, '9', KEY_ENTER}, true, {9, 26, 12, 52}, 10},
        {"row 1 its long period", {KEY_UP, KEY_UP, '4', '0', KEY_ENTER}, true, {6, 40, 12, 52}, 10},
        {"row 2 group 1's short period", {KEY_UP, '3', '0', KEY_ENTER}, true, {6, 26, 30, 52}, 10},
        {"a fifth digit is ignored", {'1', '2', '3', '4', '5', KEY_ENTER}, true, {6, 26, 12, 1234}, 10},
        {"Backspace on one digit: the default", {'7', KEY_BACKSPACE, KEY_ENTER}, true, {6, 26, 12, 52}, 10},
        {"Backspace on row 1's one digit: 12", {KEY_UP, KEY_UP, '7', KEY_BACKSPACE, KEY_ENTER}, true, {6, 12, 12, 52}, 10},
        {"Backspace on row 0's one digit: its default", {KEY_UP, KEY_UP, KEY_UP, '7', KEY_BACKSPACE, KEY_ENTER}, true,
         {6, 26, 12, 52}, 10},
        {"LEFT colours the group", {KEY_LEFT, KEY_ENTER}, true, {6, 26, 12, 52}, 11},
        {"PgUp and PgDn keep both lines", {KEY_PGUP, KEY_PGDN, KEY_ENTER}, true, {6, 26, 12, 52}, 10},
        {"DOWN stops at the last row", {KEY_DOWN, '8', KEY_ENTER}, true, {6, 26, 12, 8}, 10},
        {"ESC drops the edits", {'9', KEY_ESC}, false, {6, 26, 12, 52}, 10},
    };
    for (const T_Case& k : cases) {
        C_TWOMAV c(&m_oDoc, *m_pSection);
        C_CHART_ARGS& a = *c.pArgs();
        a.vSetDefaults();
        EXPECT_EQ(bOpen(c, k.vKeys), k.bWant) << k.pszWhat;
        ASSERT_EQ(a.iGetLineCount(), 2);
        ASSERT_EQ(a.iGetExtraCount(), 2);
        EXPECT_EQ((std::vector<int>{a.iGetPeriod(0), a.iGetExtra(0), a.iGetPeriod(1), a.iGetExtra(1)}), k.vWant)
            << k.pszWhat;
        EXPECT_EQ(a.iGetColour(1), k.iWantColour1) << k.pszWhat;
    }
}

TEST_F(IndicatorPanels, TheKChartsPanelKeys) {
    C_KCHART c(&m_oDoc, *m_pSection);
    const C_IniSection tCommon(*m_pRef, "通用/一般");
    // Stored mode 3 (開): '-' gives 4 (收), written by the chart.
    EXPECT_TRUE(bOpen(c, {'-', KEY_ENTER}));
    EXPECT_EQ(c.iCursorMode(), 4);
    EXPECT_EQ(lIniGetInt(C_IniKey(tCommon, "游標位置"), 10, 0), 4);
    EXPECT_TRUE(bOpen(c, {'-', KEY_ENTER}));
    EXPECT_EQ(lIniGetInt(C_IniKey(tCommon, "游標位置"), 10, 0), 1) << "after 收 the high again";
    // '=' then ESC: "MA顯示" written though cancelled, and the chart reads it again.
    ASSERT_TRUE(c.m_bShowAverages);
    EXPECT_FALSE(bOpen(c, {'=', KEY_ESC}));
    EXPECT_EQ(lIniGetInt(C_IniKey(*m_pSection, "MA顯示"), 10, -1), 0);
    EXPECT_FALSE(c.m_bShowAverages);
    EXPECT_FALSE(bOpen(c, {'=', KEY_ESC}));
    EXPECT_TRUE(c.m_bShowAverages);
    // PgDn and PgUp keep the line count within 0..10.
    std::vector<int> vMore(12, KEY_PGDN), vFewer(12, KEY_PGUP);
    vMore.push_back(KEY_ENTER);
    vFewer.push_back(KEY_ENTER);
    EXPECT_TRUE(bOpen(c, vMore));
    EXPECT_EQ(c.pArgs()->iGetLineCount(), 10);
    EXPECT_TRUE(bOpen(c, vFewer));
    EXPECT_EQ(c.pArgs()->iGetLineCount(), 0);
}

TEST_F(IndicatorPanels, TheKChartsInfoBox) {
    auto lines = [](C_RANGE_TEXT* p) {
        std::vector<std::string> v;
        std::string s;
        for (int i = 0; p && p->bGetItem(i, s); ++i) v.push_back(s);
        return v;
    };
    m_oDoc.m_vRecords = {tBar(86400 * 20000 + 43200, 9, 9.5f, 10, 8, 0), tBar(86400 * 20001 + 43200, 11, 10, 12, 9, 100)};
    C_KCHART c(&m_oDoc, *m_pSection);
    // One bar, high 10, low 8, no volume: no average price.
    EXPECT_EQ(lines(c.pGetRangeInfo(0, 1).get()),
              (std::vector<std::string>{"漲跌\t2.00", "漲跌幅\t25.00%", "回檔幅\t20.00%"}));
    // Both bars: the average price over the traded one, (10 + 11 + 12 + 9) / 4.
    EXPECT_EQ(lines(c.pGetRangeInfo(0, 9).get()),
              (std::vector<std::string>{"平均股價\t10.50", "漲跌\t4.00", "漲跌幅\t50.00%", "回檔幅\t33.33%"}));
    // No record in the range (past the last one): no lines.
    EXPECT_TRUE(lines(c.pGetRangeInfo(2, 5).get()).empty());
}

TEST_F(IndicatorPanels, TheRiptideChartsOwnPanels) {
    auto periods = [](C_TEKCHART& c) { return vPeriods(*c.pArgs()); };
    const C_IniSection tCommon(*m_pRef, "通用/一般");
    {
        // 雙多空: two lines, nothing typed or added; Ctrl+Backspace gives both trend lines back.
        C_DOBULEEMPTY c(&m_oDoc, *m_pSection);
        c.pArgs()->vSetPeriod(1, 30);
        EXPECT_TRUE(bOpen(c, {'7', KEY_PGDN, KEY_PGUP, KEY_ENTER}));
        EXPECT_EQ(periods(c), (std::vector<int>{kShortTrendLine, 30}));
        EXPECT_TRUE(bOpen(c, {520, KEY_ENTER}));
        EXPECT_EQ(periods(c), (std::vector<int>{kShortTrendLine, kLongTrendLine}));
        EXPECT_EQ(lIniGetInt(C_IniKey(tCommon, "游標位置"), 10, 0), 3) << "the stored mode kept";
    }
    {
        // 雙遊龍 (2 to 4 lines) and 金手指 (up to 3): digits do nothing, PgDn adds a line.
        C_DOUBLEFLYINGDRAGON d(&m_oDoc, *m_pSection);
        const std::vector<int> vBefore = periods(d);
        EXPECT_TRUE(bOpen(d, {'9', KEY_ENTER}));
        EXPECT_EQ(periods(d), vBefore);
        C_GOLDFINGURE g(&m_oDoc, *m_pSection);
        const size_t n = periods(g).size();
        EXPECT_TRUE(bOpen(g, {'9', KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_ENTER}));
        EXPECT_EQ(periods(g).size(), 3u) << "from " << n;
    }
}

TEST_F(IndicatorPanels, KdAndKdjSwitchTheRsvLine) {
    C_KD kd(&m_oDoc, *m_pSection);
    auto& a = static_cast<C_KD::C_ARGS&>(*kd.pArgs());
    EXPECT_TRUE(bOpen(kd, {'-', KEY_PGDN, KEY_ENTER}));
    EXPECT_FALSE(a.bDrawRsv());
    EXPECT_EQ(a.iGetLineCount(), 3);
    EXPECT_TRUE(bOpen(kd, {'+', KEY_ENTER}));
    EXPECT_TRUE(a.bDrawRsv());
    EXPECT_FALSE(bOpen(kd, {'-', KEY_ESC}));
    EXPECT_TRUE(a.bDrawRsv()) << "a cancel puts the switch back";
    C_KDJ kdj(&m_oDoc, *m_pSection, true);
    auto& b = static_cast<C_KDJ::C_ARGS&>(*kdj.pArgs());
    const bool bWas = b.bDrawRsv();
    EXPECT_TRUE(bOpen(kdj, {bWas ? '-' : '+', KEY_ENTER}));
    EXPECT_EQ(b.bDrawRsv(), !bWas);
    EXPECT_EQ(b.iGetLineCount(), 4);
}
