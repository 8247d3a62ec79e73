/*
 * Brings up a screen without a display that a test can draw on and read back pixel by pixel. The
 * test calls vStart itself with a monitor description, which loads fonts, creates the screen and
 * moves the data root to a folder of its own; TearDown undoes this. iPixel, iCount and vScreen
 * read the picture, while vKey and vMouse post input. The fake services are registered from the
 * fixture's construction until after TearDown.
 */
#pragma once
// One headless screen with the generated fonts loaded, working in a
// temporary data root, with fake input host and key-filter hooks; display
// services that record what was asked of them.
#include "display/BitmapFont.h"
#include "display/DDrawScreen.h"
#include "display/DisplayServices.h"
#include "display/DrawApi.h"
#include "display/HeadlessBackend.h"
#include "display/InputQueue.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "display/TextOut.h"
#include "support/FakeInput.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

class C_FakeDisplayServices : public I_DisplayServices {
public:
    C_FakeDisplayServices() { vSetDisplayServices(this); }
    ~C_FakeDisplayServices() override { vSetDisplayServices(nullptr); }
    std::string sVersionText() override { return "TARN V6.37"; }
    bool bLanEdition() override { return m_bLan; }
    // m_bServer counts only together with m_bLan; alone it makes the node neither client nor data
    // server.
    bool bLanClientNode() override { return m_bLan && !m_bServer; }
    bool bLanDataServer() override { return m_bLan && m_bServer; }
    std::string sNodeId() override { return m_sNodeId; }
    std::string sSupportPhone() override { return m_sPhone; }
    int iBoxPattern() override { return m_iPattern; }
    void vReadConnectionFacts(T_ConnectionFacts& t) override { t = m_facts; }
    int iSessionState() override { return m_iState; }
    void vSetNameTableRepair(bool b) override { m_log += b ? "repair-on;" : "repair-off;"; }
    void vShowStatusBox(const std::string& s) override { m_log += "status:" + s + ";"; }
    // Only the number is logged, not the text. Entries run together in one string, as in
    // "repair-on;error3;".
    void vShowErrorBox(int t, const std::string&) override { m_log += "error" + std::to_string(t) + ";"; }
    bool bSaveUnifiedFont(int iScreen, int iSize) override {
        m_log += "save" + std::to_string(iScreen) + ":" + std::to_string(iSize) + ";";
        return true;
    }
    bool m_bLan = false, m_bServer = false;
    std::string m_sNodeId, m_sPhone, m_log;
    int m_iPattern = 1, m_iState = -1;
    T_ConnectionFacts m_facts;
};

class ScreenFixture : public ::testing::Test {
protected:
    // A failed check returns from vStart but not from the calling test, which then goes on with a
    // setup that is only partly done.
    void vStart(const char* pszMonitor, int iBpp = 32) {
#ifndef TQ_FONT_DIR
        GTEST_FAIL() << "the build generates no font files (tools/mkfont)";
#else
        m_sOldRoot = N_Platform::sDataRoot();
        std::filesystem::path fonts = TQ_FONT_DIR;
        // Fonts load with the data root on the parent of the font folder. The root moves to the
        // test's own folder only at the end, and m_sOldRoot keeps the first one for TearDown.
        N_Platform::vSetDataRoot(fonts.parent_path().string());
        ASSERT_TRUE(bLoadBitmapFonts());
        vLoadTitleFont();
        // These settings are global, so they are reset to keep an earlier test's values out.
        rScreenSettings() = T_ScreenSettings{};
        rScreenSettings().bFullScreen = true;  // the screen is the whole monitor
        rScreenSettings().vbSplitAllowed = {false};
        T_BackendOptions o;
        o.sMonitors = pszMonitor;
        o.iBitsPerPixel = iBpp;
        vSetScreenBackend(std::make_unique<C_HeadlessBackend>(o));
        ASSERT_TRUE(bCreateScreens());
        m_pScreen = pFindScreenByIndex(0);
        ASSERT_NE(m_pScreen, nullptr);
        ASSERT_TRUE(bInitScreenFontSizes());
        // The main size 24 of the documented layouts at 1024 x 768.
        if (m_pScreen->m_nWidth == 1024) {
            ASSERT_TRUE(bSetFontSize(24));
        }
        vCreateInputQueues(1);
        // A parameterised case's name holds a '/': the root is one folder.
        std::string sName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : sName)
            if (c == '/') c = '_';
        m_root = std::filesystem::temp_directory_path() / ("tq_screen_" + std::to_string(getpid()) + "_" + sName);
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
#endif
    }
    void TearDown() override {
        // The screens go before the backend and the fonts. The empty checks below cover a test
        // that never called vStart or whose vStart stopped early.
        vDestroyScreens();
        vSetScreenBackend(nullptr);
        vFreeBitmapFonts();
        if (!m_sOldRoot.empty()) N_Platform::vSetDataRoot(m_sOldRoot);
        if (!m_root.empty()) std::filesystem::remove_all(m_root);
    }
    int iPixel(int x, int y) const {
        const uint32_t v = m_pScreen->dwGetPixel(x, y);
        // The first of the 16 palette entries with this value wins; -1 means the pixel matches
        // none of them.
        for (int i = 0; i < 16; ++i)
            if (m_pScreen->m_adwPalettePixel[i] == v) return i;
        return -1;
    }
    // x2 and y2 are excluded: 0, 0, 10, 10 looks at 100 pixels.
    int iCount(int x1, int y1, int x2, int y2, int iColor) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += iPixel(x, y) == iColor;
        return n;
    }
    // Every pixel of the screen, to compare before and after.
    std::vector<uint32_t> vScreen() const {
        // Row by row, so pixel (x, y) is at index y * m_nWidth + x.
        std::vector<uint32_t> v;
        for (int y = 0; y < m_pScreen->m_nHeight; ++y)
            for (int x = 0; x < m_pScreen->m_nWidth; ++x) v.push_back(m_pScreen->dwGetPixel(x, y));
        return v;
    }
    // Bands of all 16 colours, so a restore that misses a part shows.
    void vBackground(int iBand = 8) {
        for (int y = 0; y < m_pScreen->m_nHeight; y += iBand) {
            vSetFillStyle(1, uint32_t(y / iBand % 16));
            vDrawBar(0, y, m_pScreen->m_nWidth - 1, y + iBand - 1);
        }
    }
    void vKey(int iCode) { bPostKey(iCode, 0); }
    void vMouse(int iCode, int x, int y) { vPostInputEvent(iCode, 1, 0, x, y); }

    C_FakeInputHost m_host;
    C_FakeKeyFilterHooks m_hooks;
    C_FakeDisplayServices m_svc;
    C_DDrawScreen* m_pScreen = nullptr;
    std::filesystem::path m_root;
    std::string m_sOldRoot;
};
