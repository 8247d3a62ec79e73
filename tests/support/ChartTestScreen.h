#pragma once
// A small headless screen for chart drawings, a test chart over a fake
// document, and PNG goldens under tests/chart/framework/data/ (written
// anew when TQ_UPDATE_GOLDENS is set).
#include "support/FakeTekDoc.h"
#include "support/TestCharts.h"
#include "support/TempRootFolder.h"

#include "chart/framework/PriceIndexedChart.h"
#include "chart/framework/TekChart.h"
#include "display/SurfacePng.h"
#include "display/TextTarget.h"
#include "foundation/IniKeeper.h"

#include "support/GuiTestScreen.h"
#include "support/TestOutput.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The chart's area on the test screen: 300 x 200 pixels at (10, 10).
constexpr int kAreaX = 10, kAreaY = 10, kAreaW = 300, kAreaH = 200;
// A caption width of whole 8-pixel columns, so that right-aligned captions read back.
constexpr int kCaptionW = 287;

class C_ChartScreenTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        vMakeScreen("400x300");
        vSetViewPort(kAreaX, kAreaY, kAreaX + kAreaW - 1, kAreaY + kAreaH - 1, 1);
    }
    // A cleared screen drawing into the area again.
    void vClearArea() {
        vClear(0);
        vSetViewPort(kAreaX, kAreaY, kAreaX + kAreaW - 1, kAreaY + kAreaH - 1, 1);
    }
    // A pixel of the area, relative to its top-left corner.
    bool bIs(int x, int y, int iColour) const { return dwAt(kAreaX + x, kAreaY + y) == dwPal(iColour); }
    int iCountArea(int x1, int y1, int x2, int y2, int iColour) const {
        return iCount(kAreaX + x1, kAreaY + y1, kAreaX + x2, kAreaY + y2, iColour);
    }
    // Caption row n of the area (font 16, rows 18 apart) read back in one
    // colour, without the columns left of it and the padding.
    std::string sCaptionRow(int n, int iColour) const {
        const std::string s = sReadText(kAreaX, kAreaY + n * 18, 36, 16, iColour);
        const size_t a = s.find_first_not_of(std::string(" \0", 2)), b = s.find_last_not_of(' ');
        return a == std::string::npos ? "" : s.substr(a, b - a + 1);
    }
    // Compares the screen's PNG with the golden of that name.
    void vExpectGolden(const std::string& sName) {
        const std::string sOut = N_TestSupport::sTestOutputFolder() + "" + sName + ".png";
        ASSERT_TRUE(bSaveOffScreenPng(*m_pScreen, sOut));
        const std::string sGolden = std::string(TQ_TEST_DATA_DIR) + "/" + sName + ".png";
        if (std::getenv("TQ_UPDATE_GOLDENS")) std::filesystem::copy_file(sOut, sGolden, std::filesystem::copy_options::overwrite_existing);
        std::ifstream a(sOut, std::ios::binary), b(sGolden, std::ios::binary);
        ASSERT_TRUE(b.good()) << "no golden " << sGolden;
        const std::string sA((std::istreambuf_iterator<char>(a)), {}), sB((std::istreambuf_iterator<char>(b)), {});
        EXPECT_TRUE(sA == sB) << sOut << " differs from " << sGolden;
    }
};

// Chart screens over a fresh data root (its "SYSTEM" folder made), an INI
// keeper of their own and the test charts registered; the suite makes the
// screen (vScreen) in its SetUp and drops what it built before TearDown.
class C_ChartRootTest : public C_ChartScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        vCreateIniKeeper();
        vClearChartRegistry();
        testcharts::vRegisterTestCharts();
    }
    void TearDown() override {
        vClearChartRegistry();
        vDropScreen();
        vDestroyIniKeeper();
        vCreateIniKeeper();
        vRemoveRoot();
    }
    // The whole monitor of that size, font 16.
    void vScreen(const char* pszSize) {
        vMakeScreen(pszSize, true);
        vFontSize(16);
    }
    static void vFontSize(int iSize) {
        T_FontSizes* p = pCurrentTextTarget()->pFontSizes();
        p->iMain = p->iSecond = p->iThird = iSize;
    }
};

// A chart whose series the test sets; nothing to compute.
class C_TestChart : public C_TEKCHART {
public:
    C_TestChart(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iSeries)
        : C_TEKCHART(pDoc, rSection, pArgs, "TEST", "MA") {
        vSetSeries(pNewSeriesArray(iSeries), iSeries);
    }
    void vCompute(int) override { ++m_iComputed; }
    std::vector<float>& rSeries(int i) { return pGetSeries()[i]; }
    void vSetFlags(uint32_t dw) { m_dwFlags = dw; }
    void vSetRange(float fMin, float fMax) {
        m_tMin = T_ScaledValue{100, fMin};
        m_tMax = T_ScaledValue{100, fMax};
        vCalcSpan();
    }
    void vSetGrid(float fStep) { m_tGridStep = T_ScaledValue{100, fStep}; }
    void vSetLabels(std::vector<std::string> v) { m_vsLabels = std::move(v); }
    int m_iComputed = 0;
};

// A document of n bars on consecutive days.
inline void vFillDays(C_FakeTekDoc& d, int n, float fClose = 10) {
    for (int i = 0; i < n; ++i) d.m_vRecords.push_back(tBar(86400 * (19700 + i) + 43200, fClose));
}
