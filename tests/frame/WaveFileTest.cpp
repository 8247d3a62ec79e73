// Wave files on the beeper's device: a readable file is queued (and waited
// for when asked), a missing one plays nothing instead.
#include "frame/SdlBeeper.h"
#include "frame/WaveFile.h"
#include "support/GuiTestScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#ifdef TQ_HAVE_SDL2
#include <SDL.h>
#endif

using namespace N_Frame;

namespace {

// A RIFF wave file of unsigned 8-bit mono samples.
void vWriteWave(const std::string& sPath, int iRate, int iSamples) {
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    std::string s = "RIFF";
    u32(s, 36 + static_cast<uint32_t>(iSamples));
    s += "WAVEfmt ";
    u32(s, 16);
    u16(s, 1);
    u16(s, 1);
    u32(s, static_cast<uint32_t>(iRate));
    u32(s, static_cast<uint32_t>(iRate));
    u16(s, 1);
    u16(s, 8);
    s += "data";
    u32(s, static_cast<uint32_t>(iSamples));
    for (int i = 0; i < iSamples; ++i) s += static_cast<char>(i % 16 < 8 ? 0xC0 : 0x40);
    std::ofstream(sPath, std::ios::binary) << s;
}

class WaveFileTest : public guitest::C_GuiScreenTest {};

TEST_F(WaveFileTest, PlaysAReadableFileAndNothingElse) {
    const std::string sWave = "/tmp/tq-wave-" + std::to_string(::getpid()) + ".wav";
    vWriteWave(sWave, 22050, 11025);  // half a second at the device's rate
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!bInstallSdlBeeper()) GTEST_SKIP() << "no dummy audio driver";
    m_pHost->m_log.clear();
    EXPECT_TRUE(bPlayWaveFile(sWave, false, true));
    EXPECT_EQ(m_pHost->m_log, "sleep500;") << "waited as long as it plays";
    m_pHost->m_log.clear();
    EXPECT_TRUE(bPlayWaveFile(sWave, false, false));
    EXPECT_EQ(m_pHost->m_log, "") << "asynchronous";
    EXPECT_FALSE(bPlayWaveFile(sWave + ".missing", false, false));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(bInstallSdlBeeper());
    EXPECT_FALSE(bPlayWaveFile(sWave, false, false)) << "no device";
    vSetBeeper(nullptr);
    EXPECT_FALSE(bPlayWaveFile(sWave, false, false)) << "the built-in beeper plays no wave";
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove(sWave);
}

TEST_F(WaveFileTest, ALoopedWavePlaysOnUntilTheNextWave) {
#ifndef TQ_HAVE_SDL2
    GTEST_SKIP() << "built without SDL";
#else
    const std::string sWave = "/tmp/tq-wave-loop-" + std::to_string(::getpid()) + ".wav";
    vWriteWave(sWave, 22050, 2205);  // a tenth of a second
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!bInstallSdlBeeper()) GTEST_SKIP() << "no dummy audio driver";
    const uint32_t uDevice = pInstalledSdlBeeper()->uDevice();
    auto vWaitMs = [](int iMs) { std::this_thread::sleep_for(std::chrono::milliseconds(iMs)); };
    m_pHost->m_log.clear();
    ASSERT_TRUE(bPlayWaveFile(sWave, true, true));
    EXPECT_EQ(m_pHost->m_log, "") << "a loop never waits";
    vWaitMs(600);  // six times the wave's length
    EXPECT_GT(SDL_GetQueuedAudioSize(uDevice), 0u) << "still playing after six passes";
    // The next wave ends the loop: once it has played, nothing is left.
    ASSERT_TRUE(bPlayWaveFile(sWave, false, false));
    vWaitMs(600);
    EXPECT_EQ(SDL_GetQueuedAudioSize(uDevice), 0u);
    // Stopping ends it too; a missing file does not start one.
    ASSERT_TRUE(bPlayWaveFile(sWave, true, false));
    rBeeper().vStopWave();
    EXPECT_EQ(SDL_GetQueuedAudioSize(uDevice), 0u);
    EXPECT_FALSE(bPlayWaveFile(sWave + ".missing", true, false));
    vWaitMs(200);
    EXPECT_EQ(SDL_GetQueuedAudioSize(uDevice), 0u);
    vSetBeeper(nullptr);
    EXPECT_FALSE(bPlayWaveFile(sWave, true, false)) << "the built-in beeper plays no wave";
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove(sWave);
#endif
}

}  // namespace
