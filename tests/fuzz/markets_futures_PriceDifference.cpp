// The spreads kernel's packets from arbitrary bytes: the input is a run of
// packets, each a 16-bit length and its bytes (a '|' put in front), through
// bProcessPacket of one kernel that keeps its table, its filter and its
// tick queue across inputs. No crash, no read past a packet, every queued
// tick stored or dropped.
#include "markets/futures/PriceDifferenceKernel.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    sFuzzRoot();
    using N_ApKernel::N_Kernel::C_PriceDifferenceKernelEntity;
    // Read-write status in memory, read-only ticks: nothing of an input is kept on disk.
    static C_PriceDifferenceKernelEntity* s_pKernel = [] {
        auto* p = new C_PriceDifferenceKernelEntity("讀寫", "唯讀");
        vFuzzRequire(p->bInitial("", ".\\TICK\\"), "the spreads kernel did not start");
        return p;
    }();
    size_t u = 0;
    for (int i = 0; i < 256 && u + 2 <= size; ++i) {
        const size_t n = std::min<size_t>(data[u] | data[u + 1] << 8, size - u - 2);
        std::unique_ptr<uint8_t[]> p(new uint8_t[n + 1]);
        p[0] = '|';
        if (n) std::memcpy(p.get() + 1, data + u + 2, n);
        vFuzzReached();
        s_pKernel->bProcessPacket(p.get(), static_cast<int32_t>(n + 1));
        u += 2 + n;
    }
    return 0;
}
