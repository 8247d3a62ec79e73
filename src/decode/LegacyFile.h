#pragma once
// Plain descriptor file access of the legacy data path. Every call answers
// -1 with errno EBADF for a negative handle and -1 with EINVAL for a missing
// buffer or a zero length. A failed read prints the system's error after
// "read" on stderr.
#include <cstdint>
#include <string>

// Opens a program path ("CVS_CUR.DAT" under the data root) with open(2)
// flags; created files get read-write permission.
int iOpenFile(const std::string& sPath, int iFlags);
int iReadFile(int iFd, void* pBuffer, int32_t iLength);
int iWriteFile(int iFd, const void* pBuffer, int32_t iLength);
int iCloseFile(int iFd);
int32_t iFileLength(int iFd);
int32_t iSeekFile(int iFd, int32_t iOffset);
int32_t iTellFile(int iFd);

// Exactly iLength bytes read or written.
bool bReadExact(int iFd, void* pBuffer, int32_t iLength);
bool bWriteExact(int iFd, const void* pBuffer, int32_t iLength);

// Whole-file helpers: the file's bytes (false when it cannot be opened), and
// a replacement written beside it and renamed over it (the old file stays on
// a failure).
bool bReadWholeFile(const std::string& sPath, std::string& sBytes);
bool bReplaceFile(const std::string& sPath, const std::string& sBytes);
