// The beeper of the program: a square wave on the sound device, or silence
// where there is none. Either way a beep blocks for its duration, so the
// timing of the screens that beep and wait stays the same.
#pragma once

#include "frame/ScreenHelpers.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace N_Frame {

class C_SdlBeeper : public I_Beeper {
public:
    // Opens the sound device (call on the main thread); silent when none opens.
    C_SdlBeeper();
    ~C_SdlBeeper() override;
    C_SdlBeeper(const C_SdlBeeper&) = delete;
    C_SdlBeeper& operator=(const C_SdlBeeper&) = delete;

    void vBeep(int iHz, int iMs) override;
    bool bPlayWave(const std::string& sNativePath, bool bWait) override;
    bool bLoopWave(const std::string& sNativePath) override;
    void vStopWave() override;
    bool bHasSound() const { return m_uDevice != 0; }
    uint32_t uDevice() const { return m_uDevice; }

    // Signed 16-bit mono samples of a square wave at a quarter of full scale.
    static void vMakeSquareWave(int iHz, int iMs, int iRate, std::vector<int16_t>& vOut);

private:
    void vQuitUnusedAudio();
    bool bLoadWave(const std::string& sNativePath, std::vector<uint8_t>& vOut) const;
    void vTopUpLoop();
    void vRunLoop();

    uint32_t m_uDevice = 0;
    int m_iRate = 0;
    bool m_bOwnsAudio = false;
    // The looping wave: a thread tops the device's queue up with it.
    std::mutex m_loopLock;
    std::condition_variable m_loopWake;
    std::thread m_loopThread;
    std::vector<uint8_t> m_vLoop;
    bool m_bLooping = false;
    bool m_bQuit = false;
};

// Makes the program's beeper and installs it with vSetBeeper; false (and a
// trace line) when no sound device opened and beeps stay silent.
bool bInstallSdlBeeper();
// The beeper bInstallSdlBeeper made; null before.
C_SdlBeeper* pInstalledSdlBeeper();

}  // namespace N_Frame
