// F10 on the price-multiple bands: 本益流 opens the price panel for 2 to 8
// bands, 淨值流 for up to 9 under the name "淨值流(PB/100)"; the confirmed
// cursor position is stored in "游標位置"; and the bands drawn whole across
// an ex-rights day.
#include "chart/datasource/FundamentalCharts.h"

#include "support/ChartTestScreen.h"

#include "chart/framework/ChartSetup.h"
#include "chart/framework/PriceChartSetup.h"
#include "foundation/AppFolders.h"
#include "history/RingFile.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// The bands of 本益流 over an unadjusted day chart with an ex-rights day at
// bar 20: each band is one line across it (the other-data file written by
// its own writer, a PE of 10.00 on every day).
TEST_F(PriceBandsSetup, TheBandsAreNotBrokenAtTheExRightBar) {
    C_FakeTekDoc oDoc(oTestStock("2330"));
    std::vector<T_OTHER> vOther;
    for (int i = 0; i < 40; ++i) {
        oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 100, 100, 200, 1, 100));
        T_OTHER r;
        r.sDay = static_cast<int16_t>(20000 + i);
        r.uPE = 1000;
        vOther.push_back(r);
    }
    C_FILE_OTHER f;
    ASSERT_EQ(40, f.iWriteFile("2330", 40, vOther.data()));
    oDoc.m_iKind = 0;
    oDoc.m_iEventBar = 20;
    C_IniRef oRef(sTaskFile("TEK.INI").c_str(), true);
    const T_IniSectionRef tSection(oRef, "日  線~圖0");
    C_PEC c(&oDoc, tSection);
    ASSERT_FLOAT_EQ(c.rSeries(0)[25], 50) << "5 x PE 10.00";
    vClearArea();
    c.vRecalcRange(0, 40);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    c.vDrawLines();
    const int iColour = c.iGetLineColour(0);
    ASSERT_GT(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, iColour), 100) << "band 0";
    const int iPitch = c.iPitch();
    ASSERT_GT(iPitch, 2);
    const int xLeft = 3 + 19 * iPitch, xRight = 3 + 20 * iPitch;
    const int y = c.iValueToYRounded(50);
    EXPECT_GT(iCountArea(xLeft + 1, y - 2, xRight - 1, y + 2, iColour), 0) << "band 0 across the ex-right bar";
}
