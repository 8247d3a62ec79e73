// Market-information packets from arbitrary bytes through the dispatcher,
// with and without the notice lists and the order-count channel: no crash
// and no access outside the packet.
#include "kernel/MisPacketHandlers.h"

#include "foundation/Channel.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1100) return 0;
    static N_System::N_Channel::C_Channel s_orders;
    static bool s_bOpen = (s_orders.iOpenBroadcaster("TFE委買賣量"), true);
    (void)s_bOpen;
    const uint8_t byMode = data[0];
    ++data;
    --size;
    std::unique_ptr<uint8_t[]> p(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(p.get(), data, size);
    C_MisQuoteStore store;
    std::vector<T_MisChangeNotice> changes;
    std::vector<T_MisTickNotice> ticks;
    T_MisContext c{store, (byMode & 1) != 0, (byMode & 2) != 0, (byMode & 4) ? &changes : nullptr,
                   (byMode & 8) ? &ticks : nullptr, (byMode & 16) ? &s_orders : nullptr};
    vFuzzReached();
    // Twice: the second pass finds the records the first one added.
    bDispatchMisPacket(c, p.get(), static_cast<uint16_t>(size));
    bDispatchMisPacket(c, p.get(), static_cast<uint16_t>(size));
    return 0;
}
