#include "frame/WaveFile.h"

#include "display/InputQueue.h"
#include "foundation/BugOut.h"
#include "frame/SdlBeeper.h"

#ifdef TQ_HAVE_SDL2
#include <SDL.h>
#endif

#include <vector>

namespace N_Frame {

bool bPlayWaveFile(const std::string& sNativePath, bool bLoop, bool bWait) {
    if (bLoop) {
        iBugOut(0, "[Sound] %s: looped play is not built", sNativePath.c_str());
        return false;
    }
    C_SdlBeeper* pBeeper = pInstalledSdlBeeper();
    if (!pBeeper || !pBeeper->bHasSound()) {
        iBugOut(0, "[Sound] no sound device: %s not played", sNativePath.c_str());
        return false;
    }
#ifdef TQ_HAVE_SDL2
    SDL_AudioSpec tWave{};
    Uint8* pBuffer = nullptr;
    Uint32 uLength = 0;
    if (!SDL_LoadWAV(sNativePath.c_str(), &tWave, &pBuffer, &uLength)) {
        iBugOut(0, "[Sound] %s cannot be read: %s", sNativePath.c_str(), SDL_GetError());
        return false;
    }
    // To the device's own form: signed 16-bit mono at its rate.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, tWave.format, tWave.channels, tWave.freq, AUDIO_S16SYS, 1, pBeeper->iRate()) < 0) {
        SDL_FreeWAV(pBuffer);
        iBugOut(0, "[Sound] %s: a form the device cannot take", sNativePath.c_str());
        return false;
    }
    std::vector<Uint8> v(static_cast<size_t>(uLength) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::copy(pBuffer, pBuffer + uLength, v.begin());
    SDL_FreeWAV(pBuffer);
    cvt.buf = v.data();
    cvt.len = static_cast<int>(uLength);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        iBugOut(0, "[Sound] %s: not converted", sNativePath.c_str());
        return false;
    }
    const int iBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(uLength);
    SDL_QueueAudio(pBeeper->uDevice(), v.data(), static_cast<Uint32>(iBytes));
    if (bWait && pBeeper->iRate() > 0)
        rInputHost().vSleep(static_cast<uint32_t>(static_cast<int64_t>(iBytes / 2) * 1000 / pBeeper->iRate()));
    return true;
#else
    (void)bWait;
    return false;
#endif
}

}  // namespace N_Frame
