#include "foundation/SmallHelpers.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "foundation/AppFolders.h"
#include "foundation/DamagedFile.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"

namespace {
std::atomic<PFN_TaskFileWritesAllowed> g_pfnGate{nullptr};
}

void vSetTaskFileWriteGate(PFN_TaskFileWritesAllowed pfn) { g_pfnGate = pfn; }

void vWriteTaskFileBlock(const std::string& sFile, const void* pBytes, size_t uSize) {
    PFN_TaskFileWritesAllowed pfn = g_pfnGate.load();
    if (pfn && !pfn()) return;
    const std::string sPath = sTaskFile(sFile);
    std::string sFolder, sName;
    N_Platform::vSplitWinPath(sPath, sFolder, sName);
    if (!sFolder.empty()) bMakeDirectoryTree(sFolder);
    // A file of another length is one the exact-size reader did not take:
    // its bytes are kept aside before the block replaces them.
    if (N_Platform::bPathExists(sPath) && lFileLength(sPath) != static_cast<int64_t>(uSize) &&
        !bDamagedFileSetAside(sPath, "長度不符"))
        return;
    bWriteFileAtomic(sPath, std::string(static_cast<const char*>(pBytes), uSize));
}

bool bReadTaskFileBlock(const std::string& sFile, void* pBuffer, size_t uSize) {
    std::string s;
    if (eReadWholeFile(sTaskFile(sFile), s) != E_FileRead::kRead || s.size() != uSize) return false;
    std::memcpy(pBuffer, s.data(), uSize);
    return true;
}

int iInterpolate(int iValue, int iHigh, int iLow, int iYLow, int iYHigh) {
    if (iHigh - iLow <= 0) return -1;
    const float t = static_cast<float>(iValue - iLow) / static_cast<float>(iHigh - iLow);
    return static_cast<int>(static_cast<float>(iYLow) - t * static_cast<float>(iYLow - iYHigh));
}

std::string sFormatHundredths(int64_t v, int iWidth) {
    // Widths beyond a screen line are of no use; the clamp keeps the buffer bounded.
    iWidth = iWidth < 0 ? 0 : (iWidth > 64 ? 64 : iWidth);
    char sz[96];
    if (v >= -99 && v <= -1) {
        const int iPad = iWidth > 5 ? iWidth - 5 : 0;
        std::snprintf(sz, sizeof sz, "%*s-0.%02" PRId64, iPad, "", -v);
    } else {
        const int64_t llRest = v % 100;
        std::snprintf(sz, sizeof sz, "%*" PRId64 ".%02" PRId64, iWidth > 3 ? iWidth - 3 : 0, v / 100,
                      llRest < 0 ? -llRest : llRest);
    }
    return sz;
}

void vFormatHundredths(char* pszBuffer, size_t uBufferSize, int64_t llValue, int iWidth) {
    if (!pszBuffer || uBufferSize == 0) return;
    std::snprintf(pszBuffer, uBufferSize, "%s", sFormatHundredths(llValue, iWidth).c_str());
}
