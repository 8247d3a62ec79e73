/*
 * Keeps counts per old kind in atomics and serves them through the I_OldKindCounter interface; the
 * setter attaches the counter object before it stores a count.
 */
#include "decode/OldKindCount.h"

#include <atomic>

namespace {
// Read by every thread, written while no screen runs (load and free).
std::atomic<int32_t> g_aiKindCount[8];
std::atomic<int32_t> g_iKind112Count{0};

class C_NameTableKinds : public I_OldKindCounter {
public:
    int32_t iGetOldKindCount(int32_t iKind) override {
        if (iKind >= 0 && iKind < 8) return g_aiKindCount[iKind].load(std::memory_order_acquire);
        if (iKind == 112) return g_iKind112Count.load(std::memory_order_acquire);
        return 0;
    }
};
C_NameTableKinds g_tNameTableKinds;
}  // namespace

// A kind outside 0-7 and 112 still attaches the counter, but its count is dropped and reads of it
// give 0.
void vSetOldKindCount(int32_t iKind, int32_t iCount) {
    vSetOldKindCounter(&g_tNameTableKinds);
    if (iKind >= 0 && iKind < 8)
        g_aiKindCount[iKind].store(iCount, std::memory_order_release);
    else if (iKind == 112)
        g_iKind112Count.store(iCount, std::memory_order_release);
}

void vAttachOldKindCounts() { vSetOldKindCounter(&g_tNameTableKinds); }
