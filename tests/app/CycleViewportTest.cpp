// The drawing area a cycle starts with: the whole screen, or in TV mode on
// a 640 x 480 screen the whole screen 40 pixels down, below the TV title
// strip.
#include "app/DisplayServices.h"
#include "display/TextOut.h"

#include "support/GuiTestScreen.h"

#include <gtest/gtest.h>

namespace {

class CycleViewport : public guitest::C_GuiScreenTest {
protected:
    void TearDown() override {
        vSetTvModeQuery(nullptr);
        guitest::C_GuiScreenTest::TearDown();
    }
};

TEST_F(CycleViewport, TheWholeScreenOrBelowTheTvTitleStrip) {
    const struct {
        const char* pszMonitors;
        bool bTv;
        T_ViewSettings tWant;
    } cases[] = {
        {"640x480", false, {0, 0, 639, 479, 1}},
        {"640x480", true, {0, 40, 639, 519, 1}},
        {"1280x1024", true, {0, 0, 1279, 1023, 1}},
    };
    std::vector<std::string> vArgs;
    C_DisplayServices services(vArgs);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszMonitors) + (c.bTv ? " in TV mode" : ""));
        vDropScreen();
        vMakeScreen(c.pszMonitors, true);
        vSetTvModeQuery(c.bTv ? +[] { return true; } : +[] { return false; });
        vSetViewPort(10, 10, 20, 20, 0);
        services.vSetFullViewport();
        T_ViewSettings v;
        vGetViewSettings(&v);
        EXPECT_EQ(v.left, c.tWant.left);
        EXPECT_EQ(v.top, c.tWant.top);
        EXPECT_EQ(v.right, c.tWant.right);
        EXPECT_EQ(v.bottom, c.tWant.bottom);
        EXPECT_EQ(v.clip, c.tWant.clip);
    }
}

}  // namespace
