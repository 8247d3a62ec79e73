// Choosing the display backend from the command line and the environment.
#include "display/ScreenBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The options depend on the environment as well as on the arguments, so the variables are cleared
// before each test; otherwise the developer's own settings could change the results.
class BackendOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* p : {"TWQUOTE_DISPLAY", "TWQUOTE_MONITORS", "TWQUOTE_BPP", "TWQUOTE_FRAME_DUMP", "TWQUOTE_KEYS"}) unsetenv(p);
    }
    // Clears again so that values set by a test do not reach later tests in the same process.
    void TearDown() override { SetUp(); }
};

TEST_F(BackendOptionsTest, SwitchesAreTakenOutOfTheArguments) {
    struct {
        std::vector<std::string> vArgs;
        std::string sBackend, sMonitors;
        int iBits;
        std::string sDump;
        // What must remain for the rest of the program, in order: the switches and their values
        // are gone, other words stay.
        std::vector<std::string> vLeft;
    } const aCases[] = {
        {{"--headless", "VGA"}, "headless", "", 32, "", {"VGA"}},
        {{"--display", "window"}, "window", "", 32, "", {}},
        {{"--display=headless", "--monitors=800x600,640x480"}, "headless", "800x600,640x480", 32, "", {}},
        {{"--bpp", "16", "--frame-dump", "/tmp/x", "TV_MODE"}, "", "", 16, "/tmp/x", {"TV_MODE"}},
        {{"--bpp", "12"}, "", "", 32, "", {}},  // unsupported depth: the default
        {{"--display"}, "", "", 32, "", {"--display"}},  // no value: left alone
        {{"--keys", "1,ESC,Q,Y", "NET_ON"}, "", "", 32, "", {"NET_ON"}},
    };
    for (const auto& c : aCases) {
        // The call edits the list it is given, so it works on a copy of the constant case.
        std::vector<std::string> v = c.vArgs;
        const T_BackendOptions o = tReadBackendOptions(v);
        EXPECT_EQ(o.sBackend, c.sBackend);
        EXPECT_EQ(o.sMonitors, c.sMonitors);
        EXPECT_EQ(o.iBitsPerPixel, c.iBits);
        EXPECT_EQ(o.sFrameDump, c.sDump);
        EXPECT_EQ(v, c.vLeft);
    }
}

TEST_F(BackendOptionsTest, EnvironmentFillsWhatTheCommandLineLeftOpen) {
    setenv("TWQUOTE_DISPLAY", "window", 1);
    setenv("TWQUOTE_MONITORS", "1920x1080", 1);
    setenv("TWQUOTE_BPP", "15", 1);
    std::vector<std::string> v{"--headless"};
    const T_BackendOptions o = tReadBackendOptions(v);
    // The environment says "window", but the switch was given and wins. The other two values were
    // left open by the command line and come from the environment.
    EXPECT_EQ(o.sBackend, "headless");
    EXPECT_EQ(o.sMonitors, "1920x1080");
    EXPECT_EQ(o.iBitsPerPixel, 15);
}

TEST_F(BackendOptionsTest, HeadlessAndUnknownNamesGiveTheHeadlessBackend) {
    // An unknown name still yields a usable backend instead of a null pointer.
    for (const char* psz : {"headless", "nonsense"}) {
        T_BackendOptions o;
        o.sBackend = psz;
        o.sMonitors = "640x480,800x600";
        o.iBitsPerPixel = 15;
        auto p = pCreateScreenBackend(o);
        ASSERT_TRUE(p);
        EXPECT_STREQ(p->pszName(), "headless");
        EXPECT_EQ(p->vListMonitors().size(), 2u);
        EXPECT_EQ(p->tDisplayFormat(0).iBitsPerPixel, 15);
        // At 15 bits the pixel format must also report the 5-5-5 layout.
        EXPECT_TRUE(p->tDisplayFormat(0).b555);
    }
    T_BackendOptions bad;
    bad.sBackend = "headless";
    bad.sMonitors = "huge";
    auto p = pCreateScreenBackend(bad);
    // A fatal check, because the next line reads element 0.
    ASSERT_EQ(p->vListMonitors().size(), 1u);  // a bad list: one 1024 x 768 monitor
    EXPECT_EQ(p->vListMonitors()[0].rcMonitor, (T_Rect{0, 0, 1024, 768}));
}

}  // namespace
