// Wave files on the beeper's device: a readable file is queued (and waited
// for when asked), a missing one plays nothing instead.
#include "frame/SdlBeeper.h"
#include "frame/WaveFile.h"
#include "../gui/GuiTestScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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
    EXPECT_FALSE(bPlayWaveFile(sWave, true, false));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(bInstallSdlBeeper());
    EXPECT_FALSE(bPlayWaveFile(sWave, false, false)) << "no device";
    vSetBeeper(nullptr);
    EXPECT_FALSE(bPlayWaveFile(sWave, false, false)) << "the built-in beeper plays no wave";
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove(sWave);
}

}  // namespace
