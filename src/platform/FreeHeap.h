#pragma once
// Giving freed heap back to the system. A busy market leaves readers behind
// their channels for a moment; the blocks they free afterwards stay with the
// allocator, and a terminal that runs all day would keep every such peak.
#include <cstddef>

namespace N_Platform {

// Returns the allocator's free pages to the system (a no-op where the C
// library offers no such call). Takes a few milliseconds on a large heap.
void vReturnFreeHeap();

// The bytes the allocator holds free in all its arenas, given back to the
// system or not (0 where the C library does not tell). Walks the free lists
// under each arena's lock: for a look now and then, not for every pass.
size_t uFreeHeapBytes();

}  // namespace N_Platform
