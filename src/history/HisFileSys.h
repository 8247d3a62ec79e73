#pragma once
// File services shared by the history code: deletion with retry, the pause
// it takes between attempts (replaceable, so tests never wait), and the
// stdio stream holder.
#include <cstdint>
#include <cstdio>
#include <string>

namespace KIV {

using F_HisSleep = void (*)(uint32_t dwMilliseconds);
// Installs the pause used by the history file code; null restores the real one.
void vSetHisSleep(F_HisSleep pfnSleep);
void vHisSleep(uint32_t dwMilliseconds);

// Length of an open stream (buffered writes flushed first); 0 without a stream.
int64_t llStreamLength(FILE* pFile, bool bFlush);

// Shortens an open stream to llLength bytes; never lengthens it.
bool bTruncateStream(FILE* pFile, int64_t llLength);

// The small holder of a history or tick file's stdio stream.
class C_FileHolder {
public:
    C_FileHolder() = default;
    C_FileHolder(const C_FileHolder&) = delete;
    C_FileHolder& operator=(const C_FileHolder&) = delete;

    // Length of the open stream, 0 when none is open.
    int32_t lFileLength() const;
    bool bFileSeek(int64_t llOffset, int iOrigin);

    FILE* m_pFile = nullptr;
};

}  // namespace KIV

// Deletes the file; after a failed attempt pauses 50 ms and tries again, up
// to n more times. A missing file counts as a failed attempt.
bool bDeleteFileRetry(const std::string& sPath, int n);
