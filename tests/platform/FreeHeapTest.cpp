#include "platform/FreeHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <vector>

namespace {

// A block the allocator must really hand out: its first and last bytes are written.
void* pFreeHeapTouched(size_t u) {
    auto* p = static_cast<volatile unsigned char*>(std::malloc(u));
    p[0] = 1;
    p[u - 1] = 1;
    return const_cast<unsigned char*>(p);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif

// Once a large mapped block has been freed (which made the C library raise
// both bounds), a large block is still mapped on its own and a large free
// top still goes back. Measured on the C library's allocator only: a
// sanitizer build replaces it, and its heap has neither bound nor arena.
TEST(FreeHeap, WithoutSanitizersTheBoundsHoldAfterALargeBlockWasFreed) {
    if (kSanitizerAllocator) GTEST_SKIP() << "the sanitizer's allocator replaces the C library's";
    N_Platform::vFixHeapBounds();
    std::free(pFreeHeapTouched(size_t(8) << 20));
    struct T_Case {
        const char* pszCase;
        size_t uBytes;
        bool bMapped;
    };
    for (const T_Case& c : {T_Case{"halfTheBound", N_Platform::kHeapMappedBytes / 2, false},
                            T_Case{"atTheBound", N_Platform::kHeapMappedBytes, true},
                            T_Case{"aMegabyte", size_t(1) << 20, true}}) {
        // The heap's free top would serve the block without the bound.
        N_Platform::vReturnFreeHeap();
        const size_t uBefore = mallinfo2().hblkhd;
        void* p = pFreeHeapTouched(c.uBytes);
        const size_t uDuring = mallinfo2().hblkhd;
        std::free(p);
        EXPECT_EQ(uDuring >= uBefore + c.uBytes, c.bMapped) << c.pszCase;
    }
    // Blocks below the mapped bound grow the heap's top by 4 MB; freed, the
    // top goes back to within twice the trim bound (the raised bound kept
    // all of it).
    N_Platform::vReturnFreeHeap();
    const size_t uArena = mallinfo2().arena;
    std::vector<void*> v;
    for (int i = 0; i < 64; ++i) v.push_back(pFreeHeapTouched(size_t(64) << 10));
    ASSERT_GE(mallinfo2().arena, uArena + (size_t(3) << 20));
    for (auto it = v.rbegin(); it != v.rend(); ++it) std::free(*it);
    EXPECT_LE(mallinfo2().arena, uArena + 2 * N_Platform::kHeapTrimBytes);
}

TEST(FreeHeap, TheResidentSizeFollowsTouchedPages) {
    constexpr size_t kBytes = size_t(16) << 20;
    const size_t uBefore = N_Platform::uResidentBytes();
    ASSERT_GT(uBefore, 0u);
    // Pages of a mapping of its own: a sanitizer's allocator keeps freed
    // blocks, the system takes an unmapped range back whatever the allocator.
    void* m = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(m, MAP_FAILED);
    auto* p = static_cast<volatile unsigned char*>(m);
    for (size_t i = 0; i < kBytes; i += 4096) p[i] = 1;
    const size_t uTouched = N_Platform::uResidentBytes();
    ::munmap(m, kBytes);
    const size_t uAfter = N_Platform::uResidentBytes();
    EXPECT_GE(uTouched, uBefore + kBytes - (size_t(1) << 20));
    EXPECT_LE(uAfter + kBytes - (size_t(1) << 20), uTouched);
}

}  // namespace
