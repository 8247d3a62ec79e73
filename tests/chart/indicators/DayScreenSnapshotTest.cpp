// Headless snapshots of the day chart screen 172 on the fixture stock (the
// 300 bars of data/ohlcv300.csv as 2330's day history) with the indicator
// library's charts in boxes 2-4 and the K chart's buy/sell marks: every box
// holds its chart and draws its lines. The frames are kept as PNG under
// the test output folder (and in $TQ_SNAPSHOT_DIR when set).
#include "chart/indicators/IndicatorCharts.h"
#include "chart/indicators/KChart.h"
#include "chart/view/DayTekScreen.h"

#include "support/IndicatorFixture.h"
#include "support/DayScreenFixture.h"
#include "support/TestOutput.h"

#include "chart/framework/ChartRegistry.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "lists/Shuttle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using chartview::tStockKey;

class DayScreenSnapshot : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("1024x768");
        vClearChartRegistry();
        vRegisterIndicatorCharts();
        for (const T_GRID_REC& r : indicatortest::vFixtureBars()) {
            auto c = [](float f) { return static_cast<uint32_t>(std::lround(f * 100)); };
            m_oSource.vAdd(r.lTime / 86400, c(r.fClose), c(r.fOpen), c(r.fHigh), c(r.fLow),
                           static_cast<uint32_t>(r.fVolume));
        }
        vAddStock(tStockKey(2330), 0, 2330, "台積電");
    }
    // The screen over a TEK.INI of that text, prepared and drawn once.
    C_DAY_TEK_VIEW& rDrawn(const std::string& sTekText) {
        rOpenDayScreen(sTekText, C_Commodity(tStockKey(2330)), m_oSource);
        EXPECT_TRUE(m_pScreen->bPrepare());
        // The cursor off, then one full redraw on a cleared screen: the
        // frame, every box, the captions and the cursor.
        m_pView->xorCursor(true);
        vClear(0);
        m_pView->vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        m_pView->xorCursor(true);
        return *m_pView;
    }
    void vKeep(const std::string& sName) {
        const std::string s = N_TestSupport::sTestOutputFolder() + "day_screen_" + sName + ".png";
        EXPECT_TRUE(bSaveOffScreenPng(*guitest::C_GuiScreenTest::m_pScreen, s));
        if (const char* d = std::getenv("TQ_SNAPSHOT_DIR"))
            std::filesystem::copy_file(s, std::string(d) + "/day_screen_" + sName + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // Pixels in the plot of box i that are neither black nor a grey of the grid.
    int iLinePixels(C_DAY_TEK_VIEW& v, int i) const {
        const T_BoxRect& r = v.rBox(i).m_rcPlot;
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const uint32_t p = dwAt(x, y);
                n += p != dwPal(0) && p != dwPal(7) && p != dwPal(8) && p != dwPal(1);
            }
        return n;
    }

    chartview::C_DaySource m_oSource;
};

TEST_F(DayScreenSnapshot, EveryBoxDrawsItsIndicator) {
    struct Case {
        const char* pszName;
        int aiIds[3];  // boxes 2-4
        bool bMarks;
    };
    const Case cases[] = {
        {"bands_kdj_dmi", {208, 24, 14}, true},  {"obv_psy_bias", {3, 8, 9}, false},
        {"vr_envelope_tapi", {10, 23, 7}, false}, {"mtm_wms_diff", {15, 16, 18}, false},
        {"cmo_power_rtm", {72, 69, 74}, false},   {"sar_cdp_tower", {17, 25, 21}, false},
        {"osc_bias_close", {29, 19, 22}, false},  {"qstick_bar_ar", {73, 1, 11}, false},
        {"mirror_towerp_threesun", {85, 77, 228}, false}, {"np3_hl_mirror_marks", {75, 76, 85}, true},
        {"blash_avg_daycandle", {70, 71, 226}, true}, {"dbempty_towerp_mirror", {227, 77, 85}, false},
        {"dragon_goldfinger_np3", {230, 229, 75}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::string s = "[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n";
        if (c.bMarks) s += "買賣點顯示=1\r\n";
        s += "[日  線]\r\n";
        for (int k = 0; k < 3; ++k) s += "視窗_" + std::to_string(k + 2) + "=" + std::to_string(c.aiIds[k]) + "\r\n";
        C_DAY_TEK_VIEW& v = rDrawn(s);
        ASSERT_GE(v.iBoxCount(), 4);
        vKeep(c.pszName);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k + 2);
            C_TEKCHART* p = v.rBox(k + 1).pChart();
            ASSERT_NE(p, nullptr) << "box " << k + 2 << " has no chart";
            EXPECT_EQ(p->iChartId(), c.aiIds[k]);
            EXPECT_GT(iLinePixels(v, k + 1), 150) << p->sGetName();
        }
        auto* pK = dynamic_cast<C_KCHART*>(v.rBox(0).pChart());
        ASSERT_NE(pK, nullptr);
        EXPECT_EQ(pK->iTopMargin() == 20, c.bMarks) << "the marks' margins";
        EXPECT_GT(iLinePixels(v, 0), 1000) << "candles";
    }
}

// A first start shows K, VOL, KD and RSI; TAB twice and M put MACD in the
// third box, and the screen draws K, VOL and MACD.
TEST_F(DayScreenSnapshot, KeyMInTheThirdBoxShowsMacdBelowKAndVolume) {
    C_DAY_TEK_VIEW& v = rDrawn("[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n");
    ASSERT_GE(v.iBoxCount(), 4);
    const int aiFirst[] = {0, 2, 6, 5};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(v.rBox(i).pChart(), nullptr) << i;
        EXPECT_EQ(v.rBox(i).pChart()->iChartId(), aiFirst[i]) << "box " << i + 1;
    }
    C_SHUTTLE oNavigator;
    for (int k : {static_cast<int>(KEY_TAB), static_cast<int>(KEY_TAB), static_cast<int>('M')}) {
        int iKey = k, iNext = -1;
        EXPECT_EQ(m_pScreen->iOnKey(&iKey, &iNext, oNavigator), 0) << k;
    }
    EXPECT_EQ(v.iCurrentBox(), 2);
    m_pView->xorCursor(true);
    vClear(0);
    m_pView->vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
    m_pView->xorCursor(true);
    vKeep("k_vol_macd");
    const int aiThen[] = {0, 2, 4};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        C_TEKCHART* p = v.rBox(i).pChart();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->iChartId(), aiThen[i]);
        EXPECT_GT(iLinePixels(v, i), i == 0 ? 1000 : 150) << p->sGetName();
    }
    EXPECT_EQ(v.rBox(2).pChart()->sGetName(), "MACD");
}

}  // namespace
