#pragma once
// Wave files played on the beeper's sound device.
#include <string>

namespace N_Frame {

// Plays the wave file (a native path) asynchronously, or waits until it has
// played with bWait; with bLoop it plays over and over (asynchronously,
// whatever bWait says) until the next wave file is played. False with one
// trace line when there is no device or the file cannot be read (no other
// sound is played instead).
bool bPlayWaveFile(const std::string& sNativePath, bool bLoop, bool bWait);

}  // namespace N_Frame
