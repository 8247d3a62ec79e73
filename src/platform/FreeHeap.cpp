#include "platform/FreeHeap.h"

#include <cstdlib>  // defines __GLIBC__ where it applies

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

size_t uFreeHeapBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return mallinfo2().fordblks;
#else
    return 0;
#endif
}

}  // namespace N_Platform
