// The indicators' own parameter panels run with scripted keys: MTM's
// bar/line switch and its PgUp/PgDn on the average, BLASH's two item rows
// with LeadBar/Line, and the open-volume charts' line/bar row.
#include "chart/indicators/BlashChart.h"
#include "chart/indicators/IndexOpenVolumeCharts.h"
#include "chart/indicators/MomentumCharts.h"

#include "../framework/ChartTestScreen.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartSetup.h"
#include "display/KeyCode.h"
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
