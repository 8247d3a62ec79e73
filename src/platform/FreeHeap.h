#pragma once
// Giving freed heap back to the system. A busy market leaves readers behind
// their channels for a moment; the blocks they free afterwards stay with the
// allocator, and a terminal that runs all day would keep every such peak.
#include <cstddef>

namespace N_Platform {

// Fixes the allocator's two bounds for handing memory back, once at the
// program's start: a block of kHeapMappedBytes or more is mapped on its own
// and unmapped at its free, and an arena's free top beyond kHeapTrimBytes goes
// back at the next large free. The C library raises both bounds each time
// a large block is freed, up to 32 and 64 MB: after the day's first large
// reads and backlogs each thread's arena would keep what it once held, and
// the return below does not reach an arena's top (a no-op where the C
// library is not glibc).
constexpr size_t kHeapMappedBytes = size_t(256) << 10;
constexpr size_t kHeapTrimBytes = size_t(1) << 20;
void vFixHeapBounds();

// Returns the allocator's free pages to the system (a no-op where the C
// library offers no such call). Takes a few milliseconds on a large heap.
void vReturnFreeHeap();

// The process's resident bytes (0 where the system does not tell); a file
// read, for a look now and then.
size_t uResidentBytes();

}  // namespace N_Platform
