/*
 * Routes a wave file to the beeper; looping is tested before waiting.
 */
#include "frame/WaveFile.h"

#include "frame/ScreenHelpers.h"

namespace N_Frame {

bool bPlayWaveFile(const std::string& sNativePath, bool bLoop, bool bWait) {
    if (bLoop) return rBeeper().bLoopWave(sNativePath);
    return rBeeper().bPlayWave(sNativePath, bWait);
}

}  // namespace N_Frame
