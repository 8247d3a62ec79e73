#include "platform/FreeHeap.h"

#include <cstdlib>  // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace N_Platform {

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
