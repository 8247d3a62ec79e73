#include "tickfile/FixedFolderTickManager.h"

#include <cstring>

namespace NTick::NKernel {

int32_t iTickModeFromAccess(const char* pszAccess) {
    if (pszAccess && std::strcmp(pszAccess, "唯讀") == 0) return TICKMODE_READ;
    if (pszAccess && std::strcmp(pszAccess, "讀寫") == 0) return TICKMODE_WRITE;
    return TICKMODE_NONE;
}

}  // namespace NTick::NKernel
