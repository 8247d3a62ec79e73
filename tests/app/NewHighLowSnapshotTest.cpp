// The new-high and new-low charts (創新高, 創新低) of the day chart screen on
// the fixture stock (2330 with the 300 bars of the indicator tests'
// ohlcv300.csv) after a conversion of its last trading days' long/short
// lines: the test server's .HLY files of those days, left in the working
// folder as the download leaves them, merged into HIS\HLY.set by the
// technical-analysis kind's step and read back through the program's
// reader. The frame is kept as PNG in the test output folder (and in
// $TQ_SNAPSHOT_DIR when set).
#include "app/DownloadWiring.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/indicators/IndicatorCharts.h"
#include "chart/indicators/NewHighLowChart.h"
#include "chart/view/DayTekScreen.h"
#include "display/SurfacePng.h"
#include "download/HlyStore.h"
#include "download/TeleHistory.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/Universe.h"

#include "support/DayScreenFixture.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class NewHighLowSnapshot : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("1024x768");
        vClearChartRegistry();
        vRegisterIndicatorCharts();
        // day,open,high,low,close,volume
        std::ifstream is(std::string(TQ_CHART_FIXTURE_DIR) + "/ohlcv300.csv");
        std::string sLine;
        std::getline(is, sLine);
        while (std::getline(is, sLine)) {
            std::istringstream ls(sLine);
            std::string a[6];
            for (std::string& s : a) std::getline(ls, s, ',');
            auto c = [](const std::string& s) { return static_cast<uint32_t>(std::lround(std::strtod(s.c_str(), nullptr) * 100)); };
            m_vDays.push_back(std::atoi(a[0].c_str()));
            m_oSource.vAdd(m_vDays.back(), c(a[4]), c(a[1]), c(a[2]), c(a[3]),
                           static_cast<uint32_t>(std::strtod(a[5].c_str(), nullptr)));
        }
        ASSERT_EQ(300u, m_vDays.size());
        vAddStock(chartview::tStockKey(2330), 0, 2330, "台積電");
    }
    void TearDown() override {
        vSetHlyReader(nullptr);
        C_DayScreenTest::TearDown();
    }
    void vKeep(const std::string& sName) {
        const std::string s = N_TestSupport::sTestOutputFolder() + "new_high_low_" + sName + ".png";
        EXPECT_TRUE(bSaveOffScreenPng(*guitest::C_GuiScreenTest::m_pScreen, s));
        if (const char* d = std::getenv("TQ_SNAPSHOT_DIR"))
            std::filesystem::copy_file(s, std::string(d) + "/new_high_low_" + sName + ".png",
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

    std::vector<int> m_vDays;
    chartview::C_DaySource m_oSource;
};

TEST_F(NewHighLowSnapshot, TheChartsCountTheConvertedDaysOfTheFixtureStock) {
    // The server's history ends the day after the fixture's last bar; its
    // last 40 trading days are converted.
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    N_QuoteServer::C_TeleDownload tele(u, 1, m_vDays.back() + 1);
    std::vector<int> vServed = tele.vTradingDays();
    ASSERT_GE(vServed.size(), 40u);
    vServed.erase(vServed.begin(), vServed.end() - 40);
    for (int d : vServed) {
        std::vector<N_QuoteServer::T_TeleFile> v;
        ASSERT_EQ(N_QuoteServer::C_TeleDownload::SERVED, tele.eDayFiles(N_QuoteServer::kTeleCodeStockDm, d, {}, v)) << d;
        const auto it = std::find_if(v.begin(), v.end(), [](const auto& f) { return f.first.ends_with(".HLY"); });
        ASSERT_NE(v.end(), it) << d;
        std::ofstream(m_sRoot + "/" + it->first, std::ios::binary)
            .write(reinterpret_cast<const char*>(it->second.data()), static_cast<std::streamsize>(it->second.size()));
        ASSERT_TRUE(bTransHLY(d, "")) << d;
    }
    vSetHlyReader(&rHlyStoreReader());

    rOpenDayScreen("[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n[日  線]\r\n視窗_2=223\r\n視窗_3=224\r\n",
                   C_Commodity(chartview::tStockKey(2330)), m_oSource);
    ASSERT_TRUE(m_pScreen->bPrepare());
    m_pView->xorCursor(true);
    vClear(0);
    m_pView->vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
    m_pView->xorCursor(true);
    vKeep("converted");

    ASSERT_GE(m_pView->iBoxCount(), 3);
    std::vector<float> avCounts[2];
    for (int b : {1, 2}) {
        SCOPED_TRACE(b + 1);
        auto* p = dynamic_cast<C_QE_HL*>(m_pView->rBox(b).pChart());
        ASSERT_NE(nullptr, p) << "box " << b + 1 << " holds no new-high/new-low chart";
        EXPECT_EQ(b == 1 ? 223 : 224, p->iChartId());
        EXPECT_EQ(b == 1 ? 0 : 1, p->iKind()) << "the listed market's series";
        avCounts[b - 1] = p->rCounts();
        ASSERT_EQ(m_vDays.size(), avCounts[b - 1].size());
        EXPECT_GT(iLinePixels(*m_pView, b), 50) << "the box draws its counts";
    }
    // Every converted day of the fixture counts its stocks on one side or
    // the other; the days before the conversion count 0.
    int iConvertedBars = 0;
    for (size_t i = 0; i < m_vDays.size(); ++i) {
        const bool bConverted = std::binary_search(vServed.begin(), vServed.end(), m_vDays[i]);
        iConvertedBars += bConverted;
        if (bConverted)
            EXPECT_GT(avCounts[0][i] + avCounts[1][i], 0) << m_vDays[i];
        else
            EXPECT_EQ(0, avCounts[0][i] + avCounts[1][i]) << m_vDays[i];
    }
    EXPECT_EQ(40, iConvertedBars);
    EXPECT_GT(*std::max_element(avCounts[0].begin(), avCounts[0].end()), 0);
    EXPECT_GT(*std::max_element(avCounts[1].begin(), avCounts[1].end()), 0);
}

}  // namespace
