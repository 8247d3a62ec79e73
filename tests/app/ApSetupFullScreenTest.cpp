// A LAN client's APSETUP.DAT switches screen 0 between window and full
// screen; its text then has the size of the new mode, as after Alt+Enter.
#include "app/ScreenLayerServices.h"
#include "display/DDrawScreen.h"
#include "display/HeadlessBackend.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "display/TextOut.h"
#include "display/TextTarget.h"
#include "shell/ConfigReader.h"
#include "shell/SystemConfig.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that reading APSETUP.DAT moves screen 0 into or out of full screen and resizes its text
// to match. The fixture builds one headless 1024x768 monitor with its screens and font sizes; the
// test then rewrites the file, reads it and compares mode, width and font size after each step.
class ApSetupFullScreen : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        rScreenSettings() = T_ScreenSettings{};
        rScreenSettings().vbSplitAllowed = {false};
        T_BackendOptions o;
        o.sMonitors = "1024x768";
        vSetScreenBackend(std::make_unique<C_HeadlessBackend>(o));
        ASSERT_TRUE(bCreateScreens());
        m_pScreen = pFindScreenByIndex(0);
        ASSERT_NE(m_pScreen, nullptr);
        ASSERT_TRUE(bInitScreenFontSizes(m_pScreen));
    }
    void TearDown() override {
        // The screens go first, while the backend they were created on is still installed.
        vDestroyScreens();
        vSetScreenBackend(nullptr);
        rScreenSettings() = T_ScreenSettings{};
        g_tConfig.bFullScreen = m_bSavedFullScreen;
        C_TempDataRoot::TearDown();
    }
    int iMainFontSize() const { return pTextTargetOf(m_pScreen)->pFontSizes()->iMain; }

    C_DDrawScreen* m_pScreen = nullptr;
    // Taken when the fixture is constructed, before SetUp or the test body can change the setting.
    const bool m_bSavedFullScreen = g_tConfig.bFullScreen;
};

TEST_F(ApSetupFullScreen, TheSwitchedScreenTakesTheFontSizeOfItsNewSize) {
    C_ScreenLayerServices tServices;
    const int iWindowed = iFontSizeForResolution(m_pScreen->m_nWidth, m_pScreen->m_nHeight);
    ASSERT_EQ(iMainFontSize(), iWindowed);
    // The sizes in the last row are read here, before the loop switches anything, so they are the
    // window's own.
    const struct {
        const char* pszValue;
        bool bFullScreen;
        int iWidth, iHeight;
    } cases[] = {
        {"Y", true, 1024, 768},
        {"Y", true, 1024, 768},  // already full screen: nothing to switch
        {"N", false, m_pScreen->m_nWidth, m_pScreen->m_nHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszValue);
        vWrite("APSETUP.DAT", std::string("[SYSTEM]\r\nISFULLSCREEN=") + c.pszValue + "\r\nTEKGUESSBAR=Y\r\n");
        vReadApSetup("APSETUP.DAT");
        EXPECT_EQ(bScreensActive(), c.bFullScreen);
        EXPECT_EQ(m_pScreen->m_nWidth, c.iWidth);
        EXPECT_EQ(iMainFontSize(), iFontSizeForResolution(c.iWidth, c.iHeight));
    }
    // If both sizes gave the same font, the loop would pass even with a font that never changed.
    EXPECT_NE(iFontSizeForResolution(1024, 768), iWindowed) << "the case shows nothing";
}

}  // namespace
