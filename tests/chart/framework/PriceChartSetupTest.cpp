// The price charts' parameter panel over a headless screen with scripted
// keys: the cursor-position row and its cycle, the confirmed mode the chart
// writes to "游標位置", the MA/EMA switch, the K chart's rows and switch, and
// the legend rows of the trend-line charts.
#include "support/ChartTestScreen.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartSetup.h"
#include "chart/framework/PriceChartSetup.h"
#include "foundation/KeyCode.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

class C_SetupPriceChart : public C_PRICE_INDEXED_CHART {
public:
    C_SetupPriceChart(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
        : C_PRICE_INDEXED_CHART(pDoc, rSection, new C_AVGLINE_ARGS(3), "CLOSE") {}
    bool bOpenSetup(const T_Rect& rRect) override { return bRunPriceSetup(rRect, 5, 0); }
};

class PriceChartSetup : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        vSetViewPort(0, 0, 799, 599, 1);
    }
    void TearDown() override {
        vSetChartSetupPanel(nullptr);
        C_ChartRootTest::TearDown();
    }
    void vKeys(std::initializer_list<int> keys) {
        for (int k : keys) m_pHost->vPost(k);
    }
    // A panel over the args in a TEK.INI of that text; the keys posted, run
    // once. Answers its result and keeps the legend.
    int iRun(C_CHART_ARGS& a, const char* pszName, const std::string& sIni, std::initializer_list<int> keys) {
        vWrite("TEK.INI", sIni.empty() ? std::string("[日  線~圖0]\r\n") : sIni);
        vKeys(keys);
        C_IniRef oRef("TEK.INI", true);
        oRef.bOpen("TEK.INI");  // the text just written, not the keeper's copy
        T_IniSectionRef tSection(oRef, "日  線~圖0");
        C_PRICE_INDEXED_CHART::FO_SETUP p(&a, T_Rect{0, 0, 800, 500}, pszName, &tSection, 5, 0);
        const int r = p.iRun();
        m_vLegend = p.m_vLegend;
        m_bShowMa = p.m_bShowMa;
        return r;
    }
    std::vector<std::string> m_vLegend;
    bool m_bShowMa = true;
};

}  // namespace

TEST_F(PriceChartSetup, TheMinusKeyCyclesTheCursorPositionAndEnterAnswersIt) {
    struct T_Case {
        int iPresses;
        const char* pszSuffix;
        int iWantResult;
    } const cases[] = {
        // No setting: shown as the high; confirming answers 1.
        {0, " 高", 1}, {1, " 高", 1}, {2, " 低", 2}, {3, " 開", 3}, {4, " 收", 4}, {5, " 高", 1},
    };
    for (const T_Case& c : cases) {
        C_AVGLINE_ARGS a(3);
        a.vSetDefaults();
        for (int i = 0; i < c.iPresses; ++i) m_pHost->vPost('-');
        EXPECT_EQ(iRun(a, "CLOSE", "", {KEY_ENTER}), c.iWantResult) << c.iPresses;
        ASSERT_FALSE(m_vLegend.empty());
        EXPECT_EQ(m_vLegend.back(), std::string("-\t游標位置切換") + c.pszSuffix) << c.iPresses;
    }
}

TEST_F(PriceChartSetup, AStoredModeIsShownAndAnsweredUnlessCancelled) {
    C_AVGLINE_ARGS a(3);
    a.vSetDefaults();
    const std::string sIni = "[通用/一般]\r\n游標位置=3\r\n[日  線~圖0]\r\n";
    EXPECT_EQ(iRun(a, "CLOSE", sIni, {KEY_ENTER}), 3);
    EXPECT_EQ(m_vLegend.back(), "-\t游標位置切換 開");
    EXPECT_EQ(iRun(a, "CLOSE", sIni, {'-', KEY_ENTER}), 4);
    EXPECT_EQ(iRun(a, "CLOSE", sIni, {'-', KEY_ESC}), 0);
    // A value outside 1-4 reads as the high and the next step is 1.
    EXPECT_EQ(iRun(a, "CLOSE", "[通用/一般]\r\n游標位置=9\r\n[日  線~圖0]\r\n", {'-', KEY_ENTER}), 1);
}

TEST_F(PriceChartSetup, LegendRowsByChart) {
    C_AVGLINE_ARGS a(2);
    a.vSetDefaults();
    const std::vector<std::string> vBase = {"ENTER\t儲存設定", "ESC\t放棄修改", "SPACE<-->\t顏色", "C_BS\t內定值",
                                            "PgUp\t減少均線", "PgDn\t增加均線", "+\tMA/EMA切換"};
    auto with = [&](std::initializer_list<const char*> rows) {
        std::vector<std::string> v = vBase;
        for (const char* p : rows) v.push_back(p);
        return v;
    };
    iRun(a, "CLOSE", "", {KEY_ENTER});
    EXPECT_EQ(m_vLegend, with({"-\t游標位置切換 高"}));
    iRun(a, "日燭線", "", {KEY_ENTER});
    EXPECT_EQ(m_vLegend, with({"/\t長多空/短多空切換", "-\t游標位置切換 高"}));
    iRun(a, "三陽線", "", {KEY_ENTER});
    EXPECT_EQ(m_vLegend, with({"/\t長多空/短多空切換", "-\t游標位置切換 高"}));
    iRun(a, "K", "", {KEY_ENTER});
    EXPECT_EQ(m_vLegend, with({"=\tMA顯示切換   顯示", "T\t線圖粗細", "-\t游標位置切換 高"}));
    EXPECT_TRUE(m_bShowMa);
    iRun(a, "K", "[日  線~圖0]\r\nMA顯示=0\r\n", {KEY_ENTER});
    EXPECT_EQ(m_vLegend, with({"=\tMA顯示切換 不顯示", "T\t線圖粗細", "-\t游標位置切換 高"}));
    EXPECT_FALSE(m_bShowMa);
    // "=" on K flips the switch, written at the end of the run.
    iRun(a, "K", "[日  線~圖0]\r\nMA顯示=0\r\n", {'=', KEY_ESC});
    EXPECT_EQ(m_vLegend[7], "=\tMA顯示切換   顯示");
    EXPECT_NE(sRead("TEK.INI").find("MA顯示=1"), std::string::npos);
}

TEST_F(PriceChartSetup, PlusSwitchesTheCurrentLineBetweenMaAndEma) {
    C_AVGLINE_ARGS a(3);
    a.vSetDefaults();
    // The cursor starts on line 2.
    EXPECT_EQ(iRun(a, "CLOSE", "", {'+', KEY_ENTER}), 1);
    EXPECT_EQ(a.rAverageSet(), (std::set<int32_t>{2}));
    EXPECT_EQ(iRun(a, "CLOSE", "", {'+', '+', KEY_UP, '+', KEY_ENTER}), 1);
    EXPECT_EQ(a.rAverageSet(), (std::set<int32_t>{1, 2})) << "twice on one line leaves it as it was";
    EXPECT_EQ(iRun(a, "CLOSE", "", {'+', KEY_ESC}), 0);
    EXPECT_EQ(a.rAverageSet(), (std::set<int32_t>{1, 2})) << "a cancel puts the set back";
    // Every line removed: no current row, "+" changes nothing.
    C_AVGLINE_ARGS b(1);
    b.vSetDefaults();
    EXPECT_EQ(iRun(b, "CLOSE", "", {KEY_PGUP, '+', KEY_ENTER}), 1);
    EXPECT_EQ(b.iGetLineCount(), 0);
    EXPECT_TRUE(b.rAverageSet().empty());
}

TEST_F(PriceChartSetup, TheChartWritesTheModeAfterEveryRun) {
    vWrite("TEK.INI", "[通用/一般]\r\n游標位置=2\r\n[日  線~圖0]\r\n");
    C_ChartSetupPanel oPanel;
    C_IniRef oRef("TEK.INI", true);
    oRef.bOpen("TEK.INI");
    T_IniSectionRef tSection(oRef, "日  線~圖0");
    C_FakeTekDoc oDoc{oTestCommodity(1)};
    C_SetupPriceChart oChart(&oDoc, tSection);
    const T_Rect r{0, 0, 800, 500};
    // No panel installed: the program's own panel runs, and its ENTER keeps the mode.
    vKeys({'-', KEY_ENTER});
    EXPECT_TRUE(oChart.bOpenSetup(r));
    EXPECT_EQ(oChart.iCursorMode(), 3);
    EXPECT_EQ(lIniGetInt(C_IniKey(C_IniSection(oRef, "通用/一般"), "游標位置"), 10, 0), 3);
    vSetChartSetupPanel(&oPanel);
    vKeys({'-', KEY_ENTER});
    EXPECT_TRUE(oChart.bOpenSetup(r));
    EXPECT_EQ(oChart.iCursorMode(), 4);
    EXPECT_EQ(lIniGetInt(C_IniKey(C_IniSection(oRef, "通用/一般"), "游標位置"), 10, 0), 4);
    vKeys({'-', KEY_ESC});
    EXPECT_FALSE(oChart.bOpenSetup(r)) << "cancelled";
    EXPECT_EQ(oChart.iCursorMode(), 4) << "the mode read is written back";
    EXPECT_EQ(lIniGetInt(C_IniKey(C_IniSection(oRef, "通用/一般"), "游標位置"), 10, 0), 4);
}
