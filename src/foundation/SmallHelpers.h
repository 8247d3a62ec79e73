#pragma once
// Small helpers several screens share: a fixed-size settings block kept as
// a per-screen task file, a linear map onto a pixel range and the text of a
// value held in hundredths.
#include <cstddef>
#include <cstdint>
#include <string>

// Whether task-file blocks may be written now. While a layout switch of all
// screens is under way the shell answers false, so that the files just
// restored survive; until the shell installs its answer every write goes.
using PFN_TaskFileWritesAllowed = bool (*)();
void vSetTaskFileWriteGate(PFN_TaskFileWritesAllowed pfn);

// Replaces the calling screen's task file of that name with the block as
// one step (a failed write leaves the old file). A file there of another
// length is kept as "<name>.bad" first, and not replaced while it cannot
// be; that is traced, other failures are silent.
void vWriteTaskFileBlock(const std::string& sFile, const void* pBytes, size_t uSize);
// True only when the file is exactly uSize bytes long and was read whole;
// the buffer is untouched otherwise.
bool bReadTaskFileBlock(const std::string& sFile, void* pBuffer, size_t uSize);

// Maps the value from low..high onto yLow..yHigh, cut toward zero; -1 when
// high is not above low.
int iInterpolate(int iValue, int iHigh, int iLow, int iYLow, int iYHigh);

// A value in hundredths right-aligned in the width: -5 in 8 gives
// "   -0.05", 12345 gives "  123.45".
std::string sFormatHundredths(int64_t llValue, int iWidth);
void vFormatHundredths(char* pszBuffer, size_t uBufferSize, int64_t llValue, int iWidth);
