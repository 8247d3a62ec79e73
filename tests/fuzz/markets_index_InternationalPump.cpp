// World-index and exchange-rate records from arbitrary bytes through the
// pump's message handler into a fresh dynamic store: the first byte picks
// the table (0x630 or 0x400) and whether the notice channels are open, the
// rest is one message, applied twice (the second finds its record). No
// crash, no read past the message, no value of no size stored.
#include "kernel/DyCommodityTable.h"
#include "markets/index/InternationalChannelPump.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const uint8_t byMode = data[0];
    ++data;
    --size;
    C_DyCommodityTable store;
    const int32_t iTable = byMode & 1 ? 0x400 : 0x630;
    N_ApKernel::N_Kernel::C_InternationalChannelPump pump(&store, iTable, byMode & 1 ? "FuzzRate" : "FuzzIndex");
    if (byMode & 2) {
        vFuzzRequire(pump.bSetNotifyChannel("TickNotify=FuzzTickNotice"), "no tick notice channel");
        vFuzzRequire(pump.bSetNotifyChannel("CurStatusNotify=FuzzCurNotice"), "no status notice channel");
    }
    // An exact-size copy, so that a read past the message is caught.
    std::unique_ptr<uint8_t[]> p(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(p.get(), data, size);
    vFuzzReached();
    pump.bProcessMessage(p.get(), static_cast<int32_t>(size));
    pump.bProcessMessage(p.get(), static_cast<int32_t>(size));
    return 0;
}
