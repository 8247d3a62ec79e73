#include "frame/WaveFile.h"

#include "foundation/BugOut.h"
#include "frame/ScreenHelpers.h"

namespace N_Frame {

bool bPlayWaveFile(const std::string& sNativePath, bool bLoop, bool bWait) {
    if (bLoop) {
        iBugOut(0, "[Sound] %s: looped play is not built", sNativePath.c_str());
        return false;
    }
    return rBeeper().bPlayWave(sNativePath, bWait);
}

}  // namespace N_Frame
