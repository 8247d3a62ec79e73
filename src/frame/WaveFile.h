#pragma once
// Wave files played on the beeper's sound device.
#include <string>

namespace N_Frame {

// Plays the wave file (a native path) asynchronously, or waits until it has
// played with bWait. False with one trace line when there is no device, the
// file cannot be read (no other sound is played instead), or bLoop is asked
// (no caller plays a sound over and over yet).
bool bPlayWaveFile(const std::string& sNativePath, bool bLoop, bool bWait);

}  // namespace N_Frame
