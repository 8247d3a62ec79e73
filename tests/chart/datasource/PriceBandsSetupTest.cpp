// F10 on the price-multiple bands: 本益流 opens the price panel for 2 to 8
// bands, 淨值流 for up to 9 under the name "淨值流(PB/100)"; the confirmed
// cursor position is stored in "游標位置".
#include "chart/datasource/FundamentalCharts.h"

#include "support/ChartTestScreen.h"

#include "chart/framework/ChartSetup.h"
#include "chart/framework/PriceChartSetup.h"
#include "foundation/AppFolders.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class C_RecordingPanel : public I_ChartSetupPanel {
public:
    bool bRunChartSetup(C_CHART_ARGS&, const T_Rect&, const std::string&, const T_IniSectionRef&, int, int, bool,
                        int) override {
        m_bPrice = false;
        return false;
    }
    int iRunPanel(FO_CHART_SETUP& r) override {
        m_bPrice = dynamic_cast<C_PRICE_INDEXED_CHART::FO_SETUP*>(&r) != nullptr;
        m_iMax = r.m_iMaxLines;
        m_iMin = r.m_iMinLines;
        m_sName = r.m_sName;
        return 2;
    }
    bool m_bPrice = false;
    int m_iMax = -1, m_iMin = -1;
    std::string m_sName;
};

class PriceBandsSetup : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        vWrite("SYSTEM/TEK.INI", "[日  線~圖0]\r\n");
        vSetChartSetupPanel(&m_oPanel);
    }
    void TearDown() override {
        vSetChartSetupPanel(nullptr);
        C_ChartRootTest::TearDown();
    }
    C_RecordingPanel m_oPanel;
};

}  // namespace

TEST_F(PriceBandsSetup, ThePriceMultipleBandsOpenThePricePanel) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    C_IniRef oRef(sTaskFile("TEK.INI").c_str(), true);
    const T_IniSectionRef tSection(oRef, "日  線~圖0");
    const C_IniSection tCommon(oRef, "通用/一般");
    {
        C_PEC c(&oDoc, tSection);
        EXPECT_TRUE(c.bOpenSetup(T_Rect{0, 0, 800, 500}));
        EXPECT_TRUE(m_oPanel.m_bPrice);
        EXPECT_EQ(m_oPanel.m_iMax, 8);
        EXPECT_EQ(m_oPanel.m_iMin, 2);
        EXPECT_EQ(m_oPanel.m_sName, "本益流");
        EXPECT_EQ(lIniGetInt(C_IniKey(tCommon, "游標位置"), 10, 0), 2);
    }
    {
        C_PBC c(&oDoc, tSection);
        EXPECT_TRUE(c.bOpenSetup(T_Rect{0, 0, 800, 500}));
        EXPECT_TRUE(m_oPanel.m_bPrice);
        EXPECT_EQ(m_oPanel.m_iMax, 9);
        EXPECT_EQ(m_oPanel.m_iMin, 0);
        EXPECT_EQ(m_oPanel.m_sName, "淨值流(PB/100)");
    }
}
