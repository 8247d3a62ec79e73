#include "frame/SdlBeeper.h"

#include "display/InputQueue.h"
#include "foundation/BugOut.h"
#include "platform/ThreadSys.h"

#ifdef TQ_HAVE_SDL2
#include <SDL.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace N_Frame {

void C_SdlBeeper::vMakeSquareWave(int iHz, int iMs, int iRate, std::vector<int16_t>& vOut) {
    vOut.clear();
    if (iHz <= 0 || iMs <= 0 || iRate <= 0) return;
    const int64_t n = static_cast<int64_t>(iRate) * iMs / 1000;
    vOut.resize(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        // The phase in half periods decides the sign.
        const int64_t iHalf = i * 2 * iHz / iRate;
        vOut[static_cast<size_t>(i)] = (iHalf % 2 == 0) ? 8191 : -8192;
    }
}

C_SdlBeeper::C_SdlBeeper() {
#ifdef TQ_HAVE_SDL2
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        // The program takes its own INT and TERM: the sound device's start
        // must not put its handlers in their place.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        m_bOwnsAudio = true;
    }
    // Without a sound card ALSA's default device only fills the terminal
    // with its own error lines: the beeps stay silent instead.
    const char* pszDriver = SDL_GetCurrentAudioDriver();
    if (pszDriver != nullptr && std::strcmp(pszDriver, "alsa") == 0 && ::access("/dev/snd", F_OK) != 0) {
        iBugOut(0, "[Beep] no sound card: beeps are silent");
        vQuitUnusedAudio();
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    m_uDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_uDevice == 0) {
        vQuitUnusedAudio();
        return;
    }
    m_iRate = want.freq;
    SDL_PauseAudioDevice(m_uDevice, 0);
#endif
}

// Without a device the audio layer only keeps its thread that looks for
// new sound cards several times a second.
void C_SdlBeeper::vQuitUnusedAudio() {
#ifdef TQ_HAVE_SDL2
    if (!m_bOwnsAudio) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_bOwnsAudio = false;
#endif
}

C_SdlBeeper::~C_SdlBeeper() {
    {
        std::lock_guard<std::mutex> h(m_loopLock);
        m_bQuit = true;
        m_bLooping = false;
    }
    m_loopWake.notify_all();
    if (m_loopThread.joinable()) m_loopThread.join();
#ifdef TQ_HAVE_SDL2
    if (m_uDevice) SDL_CloseAudioDevice(m_uDevice);
    if (m_bOwnsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
#endif
}

void C_SdlBeeper::vBeep(int iHz, int iMs) {
#ifdef TQ_HAVE_SDL2
    if (m_uDevice) {
        std::vector<int16_t> v;
        vMakeSquareWave(iHz, iMs, m_iRate, v);
        if (!v.empty()) SDL_QueueAudio(m_uDevice, v.data(), static_cast<uint32_t>(v.size() * sizeof(int16_t)));
    }
#endif
    // The sound plays on its own; the caller waits as long as it lasts.
    if (iMs > 0) rInputHost().vSleep(static_cast<uint32_t>(iMs));
}

// The wave file in the device's own form: signed 16-bit mono at its rate.
bool C_SdlBeeper::bLoadWave(const std::string& sNativePath, std::vector<uint8_t>& vOut) const {
#ifdef TQ_HAVE_SDL2
    SDL_AudioSpec tWave{};
    Uint8* pBuffer = nullptr;
    Uint32 uLength = 0;
    if (!SDL_LoadWAV(sNativePath.c_str(), &tWave, &pBuffer, &uLength)) {
        iBugOut(0, "[Sound] %s cannot be read: %s", sNativePath.c_str(), SDL_GetError());
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, tWave.format, tWave.channels, tWave.freq, AUDIO_S16SYS, 1, m_iRate) < 0) {
        SDL_FreeWAV(pBuffer);
        iBugOut(0, "[Sound] %s: a form the device cannot take", sNativePath.c_str());
        return false;
    }
    vOut.assign(static_cast<size_t>(uLength) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1), 0);
    std::copy(pBuffer, pBuffer + uLength, vOut.begin());
    SDL_FreeWAV(pBuffer);
    cvt.buf = vOut.data();
    cvt.len = static_cast<int>(uLength);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        iBugOut(0, "[Sound] %s: not converted", sNativePath.c_str());
        return false;
    }
    vOut.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : static_cast<int>(uLength)));
    return true;
#else
    (void)sNativePath;
    vOut.clear();
    return false;
#endif
}

bool C_SdlBeeper::bPlayWave(const std::string& sNativePath, bool bWait) {
    if (!bHasSound()) return I_Beeper::bPlayWave(sNativePath, bWait);
    std::vector<uint8_t> v;
    if (!bLoadWave(sNativePath, v)) return false;
    // A new wave ends the one that loops.
    vStopWave();
#ifdef TQ_HAVE_SDL2
    SDL_QueueAudio(m_uDevice, v.data(), static_cast<Uint32>(v.size()));
#endif
    if (bWait && m_iRate > 0)
        rInputHost().vSleep(static_cast<uint32_t>(static_cast<int64_t>(v.size() / 2) * 1000 / m_iRate));
    return true;
}

bool C_SdlBeeper::bLoopWave(const std::string& sNativePath) {
    if (!bHasSound()) return I_Beeper::bLoopWave(sNativePath);
    std::vector<uint8_t> v;
    if (!bLoadWave(sNativePath, v)) return false;
    vStopWave();
    if (v.empty()) return true;
    std::lock_guard<std::mutex> h(m_loopLock);
    m_vLoop = std::move(v);
    m_bLooping = true;
    vTopUpLoop();
    if (!m_loopThread.joinable()) m_loopThread = std::thread([this] { vRunLoop(); });
    m_loopWake.notify_all();
    return true;
}

void C_SdlBeeper::vStopWave() {
    std::lock_guard<std::mutex> h(m_loopLock);
    if (!m_bLooping) return;
    m_bLooping = false;
    m_vLoop.clear();
#ifdef TQ_HAVE_SDL2
    // What of the loop is still queued goes with it.
    SDL_ClearQueuedAudio(m_uDevice);
#endif
}

// Keeps at least one more pass of the looping wave queued behind what plays.
void C_SdlBeeper::vTopUpLoop() {
#ifdef TQ_HAVE_SDL2
    if (!m_bLooping || m_vLoop.empty()) return;
    if (SDL_GetQueuedAudioSize(m_uDevice) < m_vLoop.size())
        SDL_QueueAudio(m_uDevice, m_vLoop.data(), static_cast<Uint32>(m_vLoop.size()));
#endif
}

void C_SdlBeeper::vRunLoop() {
    N_Platform::vNameCurrentThread("Beeper");
    std::unique_lock<std::mutex> h(m_loopLock);
    while (!m_bQuit) {
        if (m_bLooping) {
            vTopUpLoop();
            m_loopWake.wait_for(h, std::chrono::milliseconds(50));
        } else {
            m_loopWake.wait(h, [this] { return m_bQuit || m_bLooping; });
        }
    }
}

namespace {
std::unique_ptr<C_SdlBeeper> s_pBeeper;
}

C_SdlBeeper* pInstalledSdlBeeper() { return s_pBeeper.get(); }

bool bInstallSdlBeeper() {
    vSetBeeper(nullptr);
    s_pBeeper = std::make_unique<C_SdlBeeper>();
    vSetBeeper(s_pBeeper.get());
    if (!s_pBeeper->bHasSound()) {
        iBugOut(0, "beeper: no sound device; beeps are silent but keep their time");
        return false;
    }
    return true;
}

}  // namespace N_Frame
