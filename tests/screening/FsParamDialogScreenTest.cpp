// The parameter dialog on a headless 1024 x 768 screen: its box while it
// waits, the value typed written into the number text, the area put back,
// and ESC leaving the text unchanged.
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "formula/firstgen/FsKeywords.h"
#include "screening/FsParamDialog.h"

#include "support/ScreenFixture.h"
#include "support/TestOutput.h"

#include <string>

namespace {

// ENTER stores the confirmed numbers as defaults that outlive the dialog, so they are reset on
// both sides of a test; otherwise a confirmed 20 would be the next test's start value.
class FsParamDialogScreen : public ScreenFixture {
protected:
    void SetUp() override {
        vResetFsParamDefaults();
        vStart("1024x768");
    }
    void TearDown() override {
        vResetFsParamDefaults();
        ScreenFixture::TearDown();
    }
};

TEST_F(FsParamDialogScreen, MaDialogDrawnThenConfirmed) {
    vBackground();
    const std::vector<uint32_t> vBefore = vScreen();
    bool bSeen = false;
    // bParameterDialog does not return until a key ends it, so the checks and the key presses run
    // from the host's sleep callback. bSeen makes them happen once.
    m_host.m_fnOnSleep = [&] {
        if (bSeen) return;
        bSeen = true;
        const int f = iGetFontSize();
        // The box is 22 by 11 character cells plus 4 pixels, centred: a font size of 16 gives x1 =
        // (1024 - 352) / 2 = 336 and y1 = (768 - 180) / 2 = 294.
        const int x1 = (1024 - 22 * f) / 2, y1 = (768 - (11 * f + 4)) / 2;
        EXPECT_EQ(iPixel(x1, y1), 15) << "frame";
        EXPECT_GT(iCount(x1 + f, y1 + 3 * f, x1 + 6 * f, y1 + 4 * f, 14), 0) << "row label";
        EXPECT_GT(iCount(x1 + 8 * f, y1 + 3 * f, x1 + 10 * f, y1 + 4 * f, 15), 0) << "value";
        EXPECT_GT(iCount(x1 + f, y1 + 9 * f, x1 + 8 * f, y1 + 11 * f, 11), 0) << "hints";
        bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "fs_param_dialog_ma.png");
        for (int k : {int('2'), int('0'), int(KEY_ENTER)}) vKey(k);
    };
    std::string s;
    EXPECT_TRUE(bParameterDialog(iFindFSKeyword("MA"), s));
    // The callback holds references to this test's locals.
    m_host.m_fnOnSleep = nullptr;
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(s, "20");
    EXPECT_TRUE(vScreen() == vBefore) << "the area under the dialog is put back";
}

TEST_F(FsParamDialogScreen, EscLeavesTheTextAndNoDialogForNoParameters) {
    std::string s = "5#";
    for (int k : {int('7'), int(KEY_ESC)}) vKey(k);
    EXPECT_FALSE(bParameterDialog(iFindFSKeyword("BIAS"), s));
    EXPECT_EQ(s, "5#");
    EXPECT_FALSE(bParameterDialog(iFindFSKeyword("C"), s));
    EXPECT_EQ(s, "5#");
}

} // namespace
