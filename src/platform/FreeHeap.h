#pragma once
// Giving freed heap back to the system. A busy market leaves readers behind
// their channels for a moment; the blocks they free afterwards stay with the
// allocator, and a terminal that runs all day would keep every such peak.

namespace N_Platform {

// Returns the allocator's free pages to the system (a no-op where the C
// library offers no such call). Takes a few milliseconds on a large heap.
void vReturnFreeHeap();

}  // namespace N_Platform
