// The news kernel as the program installs it: with "CONSULTANTMEDIA=Y" the
// header of an advisor news item plays AlarmWav.wav of the data root on the
// beeper's sound device (the dummy audio driver); other sources, or the
// setting off, play nothing, and after the removal no player is left.
#include "app/NewsWiring.h"

#include "support/TempRootFolder.h"
#include "support/GuiTestScreen.h"
#include "foundation/LittleEndian.h"
#include "frame/SdlBeeper.h"
#include "news/NewsKernel.h"
#include "news/RealtimeMessage.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#ifdef TQ_HAVE_SDL2
#include <SDL.h>
#endif

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A RIFF wave of unsigned 8-bit mono samples, two seconds at 22050 Hz.
std::string sNewsAlarmWave() {
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    const uint32_t uRate = 22050, uSamples = 2 * uRate;
    std::string s = "RIFF";
    u32(s, 36 + uSamples);
    s += "WAVEfmt ";
    u32(s, 16);
    u16(s, 1);
    u16(s, 1);
    u32(s, uRate);
    u32(s, uRate);
    u16(s, 1);
    u16(s, 8);
    s += "data";
    u32(s, uSamples);
    for (uint32_t i = 0; i < uSamples; ++i) s += static_cast<char>(i % 16 < 8 ? 0xC0 : 0x40);
    return s;
}

// The header packet of a news item of 2026-01-02 with no headline or story.
std::vector<uint8_t> vNewsHeaderPacket(uint16_t wSource, uint16_t wSerial) {
    std::vector<uint8_t> v(21, 0);
    v[0] = ',';
    v[1] = 0x7F;
    N_LittleEndian::vPut<uint16_t>(v.data(), 2, wSource);
    N_LittleEndian::vPut<int32_t>(v.data(), 9, 1767393000);
    N_LittleEndian::vPut<uint16_t>(v.data(), 13, wSerial);
    return v;
}

class NewsWiringSound : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        vMakeRoot();
        m_bSavedMedia = g_tConfig.bConsultantMedia;
    }
    void TearDown() override {
        vRemoveNewsKernel();
        g_tConfig.bConsultantMedia = m_bSavedMedia;
        N_Frame::vSetBeeper(nullptr);
        unsetenv("SDL_AUDIODRIVER");
        vRemoveRoot();
        guitest::C_GuiScreenTest::TearDown();
    }
    bool m_bSavedMedia = false;
};

TEST_F(NewsWiringSound, AnAdvisorHeadlinePlaysTheAlarmWaveOnTheSoundDevice) {
#ifndef TQ_HAVE_SDL2
    GTEST_SKIP() << "built without SDL";
#else
    vWrite("AlarmWav.wav", sNewsAlarmWave());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!N_Frame::bInstallSdlBeeper()) GTEST_SKIP() << "no dummy audio driver";
    const uint32_t uDevice = N_Frame::pInstalledSdlBeeper()->uDevice();
    const struct {
        const char* pszWhat;
        bool bConsultantMedia;
        uint16_t wSource;
        bool bPlayed;
    } aCases[] = {
        {"an advisor source below 1000", true, 9, true},
        {"an advisor source above 1999", true, 2001, true},
        {"the news source 1020", true, 1020, false},
        {"an advisor source with the setting off", false, 9, false},
    };
    uint16_t wSerial = 1;
    for (const auto& c : aCases) {
        g_tConfig.bConsultantMedia = c.bConsultantMedia;
        vInstallNewsKernel();
        SDL_ClearQueuedAudio(uDevice);
        const std::vector<uint8_t> v = vNewsHeaderPacket(c.wSource, wSerial++);
        C_NewsKernel::vTakePacket(v.data(), int(v.size()));
        EXPECT_EQ(SDL_GetQueuedAudioSize(uDevice) > 0, c.bPlayed) << c.pszWhat;
        vRemoveNewsKernel();
    }
    C_WaveSound w;
    w.vSetFile("AlarmWav.wav");
    EXPECT_FALSE(w.bPlay()) << "the removed kernel leaves no player behind";
#endif
}

}  // namespace
