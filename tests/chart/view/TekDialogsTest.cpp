// The chart screen's dialogs and switches: the miscellaneous settings
// dialog's rows (wrapping, empty numbers, a fifth digit, overlays of none,
// ESC, Z with the list cancelled), the display switches (only the print
// highlight keeps the screen, the settlement switch of a stock, a switch
// flipped twice, the mouse switch without its key), and snapshots of the
// right button's menu and of the settings dialog.
#include "chart/view/DayTekScreen.h"

#include "support/ChartViewFixture.h"
#include "support/DayScreenFixture.h"
#include "support/ChartTestScreen.h"
#include "support/DialogTestHost.h"
#include "support/TestOutput.h"

#include "display/HighlightStyle.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/SurfacePng.h"
#include "foundation/AppFolders.h"
#include "lists/Shuttle.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using chartview::tStockKey;

std::vector<chartview::C_DaySource::T_DayRecord> vThirtyDays(const std::string&) {
    chartview::C_DaySource s;
    s.vAddWeekdays(static_cast<int>(N_Tek::llDaysFromCivil(2024, 2, 1)), 30, [](int d, size_t k) {
        const uint32_t p = 8000 + 23 * static_cast<uint32_t>(k % 9);
        return chartview::C_DaySource::tDay(d, p, p - 15, p + 40, p - 40);
    });
    return s.m_vDays;
}

class TekDialogs : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("800x600");
        m_oSource.m_fnDays = vThirtyDays;
        vAddStock(tStockKey(2330), 0, 2330, "台積電");
    }
    FO_DAY_TEK_SCREEN& rScreen(const std::string& sText) {
        FO_DAY_TEK_SCREEN& s = rOpenDayScreen(sText, C_Commodity(tStockKey(2330)), m_oSource);
        EXPECT_TRUE(s.bPrepare());
        m_pHost.reset();  // the old host unhooks itself when it goes
        auto p = std::make_unique<guitest::C_SnapshotHost>(guitest::C_GuiScreenTest::m_pScreen);
        m_pSnap = p.get();
        m_pHost = std::move(p);
        return s;
    }
    int iPress(int iKey, int* pNext) {
        int k = iKey;
        *pNext = -1;
        return m_pScreen->iOnKey(&k, pNext, m_oNavigator);
    }
    long lValue(const char* pszSection, const char* pszKey, long lDefault = -99) {
        return lReadInt(m_pTek.get(), pszSection, pszKey, 10, lDefault);
    }
    // The first frame the dialog shows is kept as a PNG.
    void vKeepFirstFrame(const char* pszName) {
        m_pSnap->m_fnOnFlush = [this, pszName](size_t n) {
            if (n != 1) return;
            EXPECT_TRUE(bSaveOffScreenPng(*guitest::C_GuiScreenTest::m_pScreen, N_TestSupport::sTestOutputFolder() + pszName));
            if (const char* p = std::getenv("TQ_SNAPSHOT_DIR"))
                bSaveOffScreenPng(*guitest::C_GuiScreenTest::m_pScreen, std::string(p) + "/" + pszName);
        };
    }

    chartview::C_DaySource m_oSource;
    C_SHUTTLE m_oNavigator;
    guitest::C_SnapshotHost* m_pSnap = nullptr;
};

const char* const kTek = "[通用/一般]\r\n日線類別=0\r\nShift+左右移動量=7\r\n[日  線]\r\n疊圖一=0\r\n疊圖二=5\r\n";

TEST_F(TekDialogs, SettingsRowsWrapFillEmptyNumbersAndRefuseAFifthDigit) {
    FO_DAY_TEK_SCREEN& s = rScreen(kTek);
    FO_TEK_SCREEN::T_MiscSettings t;
    s.vReadMiscSettings(t);
    EXPECT_EQ(t.aiOverlay[0], -1) << "stored 0: none";
    EXPECT_EQ(t.aiOverlay[1], 4);
    EXPECT_EQ(t.sShiftStep, "7");
    EXPECT_EQ(t.sFalconCount, "0");
    EXPECT_EQ(s.iMiscSettingsKey(t, KEY_UP), 0);
    EXPECT_EQ(t.iRow, 6) << "row 0 wraps to row 6";
    EXPECT_EQ(t.sFalconCount, "0");
    EXPECT_EQ(s.iMiscSettingsKey(t, KEY_DOWN), 0);
    EXPECT_EQ(t.iRow, 0) << "row 6 wraps to row 0";
    EXPECT_EQ(t.sFalconCount, "30") << "left empty or 0";
    t.iRow = 5;
    for (int k : std::initializer_list<int>{KEY_BACKSPACE, '1', '2', '3', '4', '5'}) s.iMiscSettingsKey(t, k);
    EXPECT_EQ(t.sShiftStep, "1234") << "a fifth digit is refused";
    for (int i = 0; i < 4; ++i) s.iMiscSettingsKey(t, KEY_BACKSPACE);
    EXPECT_EQ(t.sShiftStep, "");
    EXPECT_EQ(s.iMiscSettingsKey(t, KEY_UP), 0);
    EXPECT_EQ(t.sShiftStep, "1");
    t.sShiftStep.clear();
    t.sFalconCount = "0";
    t.iRow = 1;
    EXPECT_EQ(s.iMiscSettingsKey(t, KEY_PGDN), 0);
    EXPECT_EQ(t.aiOverlay[0], -1);
    t.iRow = 0;
    s.iMiscSettingsKey(t, KEY_PGUP);
    EXPECT_TRUE(t.bOverlays);
    EXPECT_EQ(s.iMiscSettingsKey(t, KEY_ENTER), 1);
    s.vSaveMiscSettings(t);
    EXPECT_EQ(lValue("通用/一般", "Shift+左右移動量"), 1);
    EXPECT_EQ(lValue("通用/一般", "赤隼公式計算支數"), 30);
    EXPECT_EQ(lValue("通用/一般", "重疊圖"), 1);
    EXPECT_EQ(lValue("日  線", "疊圖一"), 0) << "none is stored as 0";
    EXPECT_EQ(lValue("日  線", "疊圖二"), 5);
}

// ESC after changes keeps every setting, and the screen is still built again.
TEST_F(TekDialogs, EscapeKeepsTheSettingsAndRebuildsTheScreen) {
    rScreen(kTek);
    vKeepFirstFrame("tek_settings_dialog.png");
    for (int k : std::initializer_list<int>{KEY_DOWN, KEY_DOWN, KEY_PGDN, KEY_DOWN, KEY_DOWN, KEY_DOWN, '9', KEY_ESC}) m_pHost->vPost(k);
    int iNext = -1;
    EXPECT_EQ(iPress(iKeyNameToCodeSafe("A_X"), &iNext), 2);
    EXPECT_EQ(iNext, 172);
    EXPECT_EQ(lValue("日  線", "疊圖二"), 5);
    EXPECT_EQ(lValue("通用/一般", "Shift+左右移動量"), 7);
    EXPECT_FALSE(m_pSnap->m_vShots.empty());
}

// The overlay chooser takes the indicator menu's key through the catalogue;
// Z with the user-chart list cancelled still gives the user chart's id.
TEST_F(TekDialogs, TheOverlayChooserByTheCatalogue) {
    FO_DAY_TEK_SCREEN& s = rScreen(kTek);
    struct Case {
        std::vector<int> vKeys;
        int iId;
    };
    const Case cases[] = {{{'Z'}, 221}, {{'K'}, 6}, {{KEY_ESC}, -1}, {{iKeyNameToCodeSafe("A_Q")}, -1}};
    for (const Case& c : cases) {
        for (int k : c.vKeys) m_pHost->vPost(k);
        EXPECT_EQ(s.iChooseOverlayChart(), c.iId);
    }
}

TEST_F(TekDialogs, OnlyThePrintHighlightKeepsTheScreen) {
    const int iStyle = g_iHighlightStyle.load();
    struct Case {
        const char* pszWhat;
        std::vector<int> vKeys;
        bool bRebuild;
    };
    const Case cases[] = {
        {"print highlight", {KEY_DOWN, ' ', KEY_ENTER}, false},
        {"screen highlight", {' ', KEY_ENTER}, true},
        {"flipped twice", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, ' ', ' ', KEY_ENTER}, false},
        {"settlement on a stock", {KEY_DOWN, KEY_DOWN, KEY_DOWN, ' ', KEY_ENTER}, false},
        {"simulated bars", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, ' ', KEY_ENTER}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        FO_DAY_TEK_SCREEN& s = rScreen("[通用/一般]\r\n日線類別=0\r\n[日  線]\r\n多股分析反白=1\r\n");
        for (int k : c.vKeys) m_pHost->vPost(k);
        int iNext = -1;
        EXPECT_EQ(s.bDisplaySwitches(m_oNavigator, &iNext), c.bRebuild);
        EXPECT_EQ(iNext, c.bRebuild ? 172 : -1);
        const std::string sWhat = c.pszWhat;
        if (sWhat == "print highlight") {
            EXPECT_EQ(lValue("日  線", "多股分析反白"), 0);
        } else if (sWhat == "settlement on a stock") {
            EXPECT_EQ(lValue("日  線", "顯示結算價"), -99);
        } else if (sWhat == "simulated bars") {
            EXPECT_EQ(lValue("通用/一般", "模擬K線"), 1);
        } else if (sWhat == "screen highlight") {
            EXPECT_EQ(g_iHighlightStyle.load(), iStyle ^ 10);
            g_iHighlightStyle = iStyle;
        }
    }
    g_iHighlightStyle = iStyle;
}

// The mouse switch without its key stores 0 and keeps the screen; the
// ex-rights switch rebuilds it.
TEST_F(TekDialogs, DirectSwitchKeys) {
    rScreen("[通用/一般]\r\n日線類別=0\r\n");
    int iNext = -1;
    EXPECT_EQ(iPress(iKeyNameToCodeSafe("HIDE_MOUSE_ON_KCHART"), &iNext), 0);
    EXPECT_EQ(lValue("通用/一般", "滑鼠作用"), 0);
    EXPECT_EQ(iPress(iKeyNameToCodeSafe("HIDE_MOUSE_ON_KCHART"), &iNext), 0);
    EXPECT_EQ(lValue("通用/一般", "滑鼠作用"), 1);
    const bool bDiv = g_tConfig.bDivUse;
    EXPECT_EQ(iPress(iKeyNameToCodeSafe("HIDE_KEY_TEK_DEVIDE"), &iNext), 2);
    EXPECT_EQ(iNext, 172);
    EXPECT_NE(g_tConfig.bDivUse, bDiv);
    g_tConfig.bDivUse = bDiv;
}

// The right button opens the screen menu; closing it answers no key, a row
// answers its key to be handled as typed.
TEST_F(TekDialogs, RightButtonMenu) {
    rScreen("[通用/一般]\r\n日線類別=0\r\n");
    vKeepFirstFrame("tek_screen_menu.png");
    m_pHost->vPost(KEY_ESC);
    int iNext = -1;
    EXPECT_EQ(iPress(MOUSE_RBUTTON_DOWN, &iNext), 0);
    EXPECT_FALSE(m_pSnap->m_vShots.empty());
    m_pSnap->m_fnOnFlush = nullptr;
    m_pHost->vPost(iKeyNameToCodeSafe("A_X"));
    int k = MOUSE_RBUTTON_DOWN;
    EXPECT_EQ(m_pScreen->iOnKey(&k, &iNext, m_oNavigator), 1);
    EXPECT_EQ(k, iKeyNameToCodeSafe("A_X"));
    // ']' opens the line-drawing menu the same way.
    m_pHost->vPost(KEY_ESC);
    k = ']';
    EXPECT_EQ(m_pScreen->iOnKey(&k, &iNext, m_oNavigator), 0);
    m_pHost->vPost('[');
    k = ']';
    EXPECT_EQ(m_pScreen->iOnKey(&k, &iNext, m_oNavigator), 1);
    EXPECT_EQ(k, '[') << "趨勢線警示";
    // The menus themselves answer the chosen key, 0 when left.
    m_pHost->vPost(iKeyNameToCodeSafe("A_X"));
    EXPECT_EQ(m_pScreen->iTekScreenMenu(), iKeyNameToCodeSafe("A_X"));
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(m_pScreen->iTekScreenMenu(), 0);
    m_pHost->vPost('[');
    EXPECT_EQ(m_pScreen->iTekLineMenu(), '[');
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(m_pScreen->iTekLineMenu(), 0);
}

}  // namespace
