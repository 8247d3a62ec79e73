#include "platform/FreeHeap.h"

#include <cstdio>
#include <cstdlib>  // defines __GLIBC__ where it applies

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace N_Platform {

void vFixHeapBounds() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapMappedBytes));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapTrimBytes));
#endif
}

void vReturnFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

size_t uResidentBytes() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long ulSize = 0, ulResident = 0;
    const bool bRead = std::fscanf(f, "%lu %lu", &ulSize, &ulResident) == 2;
    std::fclose(f);
    const long lPage = sysconf(_SC_PAGESIZE);
    return bRead && lPage > 0 ? static_cast<size_t>(ulResident) * static_cast<size_t>(lPage) : 0;
}

}  // namespace N_Platform
