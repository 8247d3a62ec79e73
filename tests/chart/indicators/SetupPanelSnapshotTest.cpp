// F10 on the day chart screen 172 over the fixture stock: the price panel
// of the K box and the common panel of an oscillator box, drawn over the
// screen at 1024 x 768 (the panel on the bottom of the box) and 640 x 480
// (too little room: the panel below the box's top). The frames the panel
// shows before its last key are kept as PNG in the test output folder (and in
// $TQ_SNAPSHOT_DIR when set). A confirmed edit rebuilds the box's chart and a
// second screen over the same TEK.INI shows it.
#include "chart/indicators/IndicatorCharts.h"
#include "chart/indicators/KChart.h"
#include "chart/view/DayTekScreen.h"

#include "support/IndicatorFixture.h"
#include "support/DayScreenFixture.h"
#include "support/TestOutput.h"

#include "chart/framework/ChartRegistry.h"
#include "chart/framework/ChartSetup.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using chartview::tStockKey;

// The scripted host that keeps the screen every time a panel waits for a key.
class C_SnapshotHost : public guitest::C_ScriptedHost {
public:
    void vFlushScreen() override {
        guitest::C_ScriptedHost::vFlushScreen();
        if (m_fnSnap) m_fnSnap();
    }
    std::function<void()> m_fnSnap;
};

class SetupPanelSnapshot : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vClearChartRegistry();
        vRegisterIndicatorCharts();
        for (const T_GRID_REC& r : indicatortest::vFixtureBars()) {
            auto c = [](float f) { return static_cast<uint32_t>(std::lround(f * 100)); };
            m_oSource.vAdd(r.lTime / 86400, c(r.fClose), c(r.fOpen), c(r.fHigh), c(r.fLow),
                           static_cast<uint32_t>(r.fVolume));
        }
        vAddStock(tStockKey(2330), 0, 2330, "台積電");
        vSetChartSetupPanel(&m_oPanel);
    }
    void TearDown() override {
        vSetChartSetupPanel(nullptr);
        C_DayScreenTest::TearDown();
    }
    // A screen of that size whose host keeps the panel's frames.
    void vSnapshotScreen(const char* pszSize) {
        if (m_pSnapHost) vDropScreen();
        vScreen(pszSize);
        const N_Platform::C_ManualClock tClock = m_pHost->m_clock;
        m_pHost.reset();
        auto p = std::make_unique<C_SnapshotHost>();
        p->m_clock = tClock;
        m_pSnapHost = p.get();
        m_pHost = std::move(p);
    }
    C_DAY_TEK_VIEW& rDrawn(const std::string& sTekText) {
        rOpenDayScreen(sTekText, C_Commodity(tStockKey(2330)), m_oSource);
        EXPECT_TRUE(m_pScreen->bPrepare());
        m_pView->xorCursor(true);
        vClear(0);
        m_pView->vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        m_pView->xorCursor(true);
        return *m_pView;
    }
    // F10 on the current box with the keys posted, keeping the last frame
    // the panel showed as day_screen_<name>.png.
    void vOpenPanel(C_DAY_TEK_VIEW& v, const std::string& sName, std::initializer_list<int> keys) {
        const std::string s = N_TestSupport::sTestOutputFolder() + "day_screen_" + sName + ".png";
        m_pSnapHost->m_fnSnap = [&] { bSaveOffScreenPng(*guitest::C_GuiScreenTest::m_pScreen, s); };
        for (int k : keys) m_pHost->vPost(k);
        v.bOpenChartSetup();
        m_pSnapHost->m_fnSnap = nullptr;
        EXPECT_TRUE(std::filesystem::exists(s)) << s;
        if (const char* d = std::getenv("TQ_SNAPSHOT_DIR"))
            std::filesystem::copy_file(s, std::string(d) + "/day_screen_" + sName + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    std::string sTekIni() const { return sRead("SYSTEM/TEK.INI"); }

    chartview::C_DaySource m_oSource;
    C_ChartSetupPanel m_oPanel;
    C_SnapshotHost* m_pSnapHost = nullptr;
};

const char* const kTek = "[通用/一般]\r\n日線類別=0\r\n日線乘子=1\r\n[日  線]\r\n視窗_3=5\r\n";

}  // namespace

TEST_F(SetupPanelSnapshot, ThePricePanelOverTheKBoxAndTheCommonPanelOverRsi) {
    struct T_Case {
        const char* pszSize;
        const char* pszName;
    } const cases[] = {{"1024x768", "1024"}, {"640x480", "640"}};
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszSize);
        vSnapshotScreen(c.pszSize);
        C_DAY_TEK_VIEW& v = rDrawn(kTek);
        ASSERT_NE(dynamic_cast<C_KCHART*>(v.rBox(0).pChart()), nullptr);
        const std::vector<uint8_t> vBefore = vSurface();
        // Twice '-': the cursor position row reads " 低"; then ESC.
        vOpenPanel(v, std::string("price_panel_") + c.pszName, {'-', '-', KEY_ESC});
        EXPECT_EQ(vSurface(), vBefore) << "the screen under the panel comes back";
        EXPECT_EQ(sIniGetText(C_IniKey(C_IniSection(*v.pTekIni(), "通用/一般"), "游標位置"), "-"), "0")
            << "a cancel writes the mode read";
        // The RSI box: the common panel.
        v.vSelectBox(2);
        ASSERT_NE(v.rBox(2).pChart(), nullptr);
        EXPECT_EQ(v.rBox(2).pChart()->sGetName(), "RSI");
        vOpenPanel(v, std::string("common_panel_") + c.pszName, {KEY_UP, KEY_ESC});
        vCloseDayScreen();
    }
}

TEST_F(SetupPanelSnapshot, AConfirmedEditRebuildsTheChartAndIsKeptInTekIni) {
    vSnapshotScreen("1024x768");
    C_DAY_TEK_VIEW& v = rDrawn(kTek);
    // The cursor on line 2 (65): 30, the cursor position " 收", ENTER.
    vOpenPanel(v, "price_panel_confirmed", {'3', '0', '-', '-', '-', '-', KEY_ENTER});
    auto* pK = dynamic_cast<C_KCHART*>(v.rBox(0).pChart());
    ASSERT_NE(pK, nullptr);
    EXPECT_EQ(pK->pArgs()->iGetPeriod(2), 30) << "the box's chart rebuilt with the edit";
    EXPECT_EQ(lIniGetInt(C_IniKey(C_IniSection(*v.pTekIni(), "通用/一般"), "游標位置"), 10, 0), 4);
    vCloseDayScreen();
    const std::string sKept = sTekIni();
    C_DAY_TEK_VIEW& w = rDrawn(sKept);
    auto* pK2 = dynamic_cast<C_KCHART*>(w.rBox(0).pChart());
    ASSERT_NE(pK2, nullptr);
    EXPECT_EQ(pK2->pArgs()->iGetPeriod(2), 30) << "a second screen over the same TEK.INI";
}
