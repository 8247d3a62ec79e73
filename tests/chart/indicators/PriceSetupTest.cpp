// The price charts' F10: every chart drawn on the price scale opens the
// price panel with its own line limits and stores the cursor-position mode
// the panel answers; the overlays' rows as the panel shows them.
#include "chart/indicators/IndicatorCharts.h"
#include "chart/indicators/GravityChart.h"
#include "chart/indicators/PriceOverlayCharts.h"

#include "support/ChartTestScreen.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/framework/ChartSetup.h"
#include "chart/framework/PriceChartSetup.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Records what a chart's F10 asked for and answers a fixed result.
class C_RecordingPanel : public I_ChartSetupPanel {
public:
    bool bRunChartSetup(C_CHART_ARGS&, const T_Rect&, const std::string&, const T_IniSectionRef&, int iMax, int iMin,
                        bool, int) override {
        // A chart that opens the general panel lands here, and the false makes the "price panel"
        // expectation fail for it even when its limits are right.
        m_bPrice = false;
        m_iMax = iMax;
        m_iMin = iMin;
        return false;
    }
    int iRunPanel(FO_CHART_SETUP& r) override {
        // The form's dynamic type tells a price setup from another chart's setup; both come
        // through this same call.
        m_bPrice = dynamic_cast<C_PRICE_INDEXED_CHART::FO_SETUP*>(&r) != nullptr;
        m_iMax = r.m_iMaxLines;
        m_iMin = r.m_iMinLines;
        // Copied as a string, so the test can read it after the form is gone. The empty check is
        // needed because back() on an empty vector is undefined.
        m_sLastLegend = r.m_vLegend.empty() ? std::string() : r.m_vLegend.back();
        return m_iAnswer;
    }
    // What iRunPanel returns: the tests use 3 as a confirmed cursor mode and 0 as a cancel.
    int m_iAnswer = 0;
    bool m_bPrice = false;
    // No row of the limits table expects -1, so a panel that was not run cannot match by accident.
    int m_iMax = -1, m_iMin = -1;
    std::string m_sLastLegend;
};

class PriceSetup : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        // Emptied before registering, so the makers found by id are the ones registered for this
        // test.
        vClearChartRegistry();
        vRegisterIndicatorCharts();
        vWrite("SYSTEM/TEK.INI", "[通用/一般]\r\n游標位置=2\r\n[日  線~圖0]\r\n");
    }
    void TearDown() override {
        // The tests register a panel that is their own local variable. It is already destroyed
        // when TearDown runs, so the pointer must be dropped here.
        vSetChartSetupPanel(nullptr);
        C_ChartRootTest::TearDown();
    }
};

}  // namespace

TEST_F(PriceSetup, EveryPriceChartOpensThePricePanelWithItsLimits) {
    // The limits are compared exactly as the chart hands them over, even for id 20, whose most (0)
    // lies below its fewest (4).
    struct T_Row {
        int iId;
        const char* pszName;
        int iMost, iFewest;
    } const rows[] = {
        {0, "K", 10, 0},      {85, "鏡射K", 10, 0},   {1, "BAR", 5, 0},      {21, "寶塔", 5, 0},
        {77, "寶塔％", 5, 0}, {226, "日燭線", 5, 0},  {228, "三陽線", 5, 0}, {76, "寶塔修", 5, 0},
        {75, "新三價", 5, 0}, {25, "CDP", 5, 0},      {17, "SAR", 2, 2},     {20, "多空", 0, 4},
        {22, "CLOSE", 6, 1},  {23, "軌道", 3, 2},     {225, "丙式引", 3, 2}, {71, "AVG", 4, 1},
        {208, "布林", 5, 2},
    };
    C_FakeTekDoc oDoc(oTestCommodity(1));
    C_RecordingPanel oPanel;
    vSetChartSetupPanel(&oPanel);
    for (const T_Row& r : rows) {
        SCOPED_TRACE(r.pszName);
        C_IniRef oRef(sTaskFile("TEK.INI").c_str(), true);
        const T_IniSectionRef tSection(oRef, "日  線~圖0");
        const C_IniSection tCommon(oRef, "通用/一般");
        // Set back to 2 in each round, because the chart before it left its confirmed 3 in this
        // shared entry.
        bIniSetValue(C_IniKey(tCommon, "游標位置"), "2");
        T_ChartBuild b;
        b.iChartId = r.iId;
        b.pDoc = &oDoc;
        b.pSection = &tSection;
        b.sName = r.pszName;
        const F_NewChart fn = fnChartMaker(r.iId);
        ASSERT_TRUE(fn);
        // Declared after oRef and tSection, so the chart is destroyed before the section it was
        // built on.
        std::unique_ptr<C_TEKCHART> p(fn(b));
        ASSERT_NE(p, nullptr);
        oPanel.m_iAnswer = 3;
        EXPECT_TRUE(p->bOpenSetup(T_Rect{0, 0, 800, 500}));
        EXPECT_TRUE(oPanel.m_bPrice) << "the price panel";
        EXPECT_EQ(oPanel.m_iMax, r.iMost);
        EXPECT_EQ(oPanel.m_iMin, r.iFewest);
        // The legend was composed from mode 2 before the panel answered 3, so it still carries the
        // text of mode 2.
        EXPECT_EQ(oPanel.m_sLastLegend, "-\t游標位置切換 低") << "the stored mode shown";
        EXPECT_EQ(lIniGetInt(C_IniKey(tCommon, "游標位置"), 10, 0), 3) << "the confirmed mode stored";
        oPanel.m_iAnswer = 0;
        EXPECT_FALSE(p->bOpenSetup(T_Rect{0, 0, 800, 500}));
        EXPECT_EQ(lIniGetInt(C_IniKey(tCommon, "游標位置"), 10, 0), 3) << "a cancel writes the mode read";
    }
}

TEST_F(PriceSetup, TheOverlaysRowsInThePanel) {
    auto row = [](C_CHART_ARGS& a, int r) {
        char sz[50] = {};
        a.vRowText(r, sz, sizeof sz);
        return std::string(sz);
    };
    C_SAR::C_ARGS oSar;
    // Two line rows, the lower and upper limit, are followed by two extra values, the step and the
    // choice of SAR. These are the defaults, built without a stored text.
    ASSERT_EQ(oSar.iGetRowCount(), 4);
    EXPECT_EQ(row(oSar, 0), "下限    2 %");
    EXPECT_EQ(row(oSar, 1), "上限   20 %");
    EXPECT_EQ(row(oSar, 2), "遞增    2 %");
    EXPECT_EQ(row(oSar, 3), "採用    6 SAR");
    C_QE_GRAVITY::C_ARGS oGravity;
    // The stored period changes to 41, but this row prints a fixed text that does not use it.
    oGravity.vSetPeriod(0, 41);
    EXPECT_EQ(row(oGravity, 0), "30+72 MA") << "whatever its period";
    C_CDP::C_ARGS oCdp;
    ASSERT_EQ(oCdp.iGetLineCount(), 3);
    const int aiPeriods[] = {6, 24, 72}, aiColours[] = {14, 10, 11};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(oCdp.iGetPeriod(i), aiPeriods[i]);
        EXPECT_EQ(oCdp.iGetColour(i), aiColours[i]);
    }
}

TEST_F(PriceSetup, PlusOnTheEnvelopesFirstRowTurnsItsAverageIntoEma) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    C_IniRef oRef(sTaskFile("TEK.INI").c_str(), true);
    const T_IniSectionRef tSection(oRef, "日  線~圖0");
    T_ChartBuild b;
    b.iChartId = 23;
    b.pDoc = &oDoc;
    b.pSection = &tSection;
    b.sName = "軌道";
    std::unique_ptr<C_TEKCHART> p(fnChartMaker(23)(b));
    ASSERT_NE(p, nullptr);
    char sz[50] = {};
    p->pArgs()->vRowText(0, sz, sizeof sz);
    EXPECT_STREQ(sz, "採用   6 MA");
    C_ChartSetupPanel oPanel;
    vSetChartSetupPanel(&oPanel);
    // The cursor starts on the last row (line 1): UP to row 0, "+", ENTER.
    for (int k : {int(KEY_UP), int('+'), int(KEY_ENTER)}) m_pHost->vPost(k);
    // The call returns once the panel has ended, so the keys had to be queued before it.
    EXPECT_TRUE(p->bOpenSetup(T_Rect{0, 0, 800, 500}));
    p->pArgs()->vRowText(0, sz, sizeof sz);
    // The period stays 6; "+" changes the kind of average and nothing else in the row.
    EXPECT_STREQ(sz, "採用   6EMA");
}
