// The beeper: its square wave, and a beep blocks for its time whether a
// sound device opened or not.
#include "frame/SdlBeeper.h"
#include "support/GuiTestScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace N_Frame;

namespace {

// At 8000 samples a second, 200 ms are 1600 samples. They hold 200 periods of two halves, 400 in
// all, and so 399 changes of sign between them.
TEST(SdlBeeperWave, SquareWaveHasTheAskedPeriodAndLength) {
    std::vector<int16_t> v;
    C_SdlBeeper::vMakeSquareWave(1000, 200, 8000, v);
    ASSERT_EQ(v.size(), 1600u);
    // 8 samples a period: four high, four low.
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(v[i] > 0, (i / 4) % 2 == 0) << i;
    int iFlips = 0;
    for (size_t i = 1; i < v.size(); ++i) iFlips += (v[i] > 0) != (v[i - 1] > 0);
    EXPECT_EQ(iFlips, 2 * 200 - 1);
    // The vector still holds the wave on the first refusal, so a bad frequency or length must
    // empty it and not just return.
    for (int bad : {0, -5}) {
        C_SdlBeeper::vMakeSquareWave(bad, 200, 8000, v);
        EXPECT_TRUE(v.empty());
        C_SdlBeeper::vMakeSquareWave(1000, bad, 8000, v);
        EXPECT_TRUE(v.empty());
    }
}

class SdlBeeperTest : public guitest::C_GuiScreenTest {};

TEST_F(SdlBeeperTest, ABeepBlocksForItsTimeWithOrWithoutSound) {
    for (const char* pszDriver : {"dummy", "no-such-driver"}) {
        setenv("SDL_AUDIODRIVER", pszDriver, 1);
        m_pHost->m_log.clear();
        {
            // Built after the variable is set and destroyed within the loop, so each driver gets a
            // beeper of its own.
            C_SdlBeeper b;
            if (std::string(pszDriver) == "no-such-driver") {
                EXPECT_FALSE(b.bHasSound());
            }
            b.vBeep(1000, 200);
        }
        EXPECT_EQ(m_pHost->m_log, "sleep200;") << pszDriver;
    }
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(SdlBeeperTest, TheInstalledBeeperServesTheScreenHelpers) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // False reports the missing sound, yet the beeper is installed all the same: the log must
    // begin with its blocking sleep of 200.
    EXPECT_FALSE(bInstallSdlBeeper());
    m_pHost->m_log.clear();
    vBeepTimes(1);
    EXPECT_EQ(m_pHost->m_log.find("sleep200;"), 0u) << m_pHost->m_log;
    vSetBeeper(nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
