// Compressed trade records (codes 320, 321, 2321) from arbitrary bytes
// through the dispatcher with the shell's reader, with and without the
// day-change flag and the notice lists; and the reader alone on the same
// bytes: no crash and no access outside the packet.
#include "decode/MisCompressedReader.h"
#include "kernel/MisPacketHandlers.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1100) return 0;
    const uint8_t byMode = data[0];
    ++data;
    --size;
    std::unique_ptr<uint8_t[]> p(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(p.get(), data, size);
    static const C_MisCompressedReader s_reader;
    T_MisCompressedRecord t;
    vFuzzReached();
    s_reader.bRead(p.get(), static_cast<int32_t>(size), t);
    C_MisQuoteStore store;
    std::vector<T_MisChangeNotice> changes;
    std::vector<T_MisTickNotice> ticks;
    T_MisContext c{store, (byMode & 1) != 0, (byMode & 2) != 0, (byMode & 4) ? &changes : nullptr,
                   (byMode & 8) ? &ticks : nullptr, nullptr};
    c.pCompressedReader = &s_reader;
    // Twice: the second pass meets the record (and its new day) the first made.
    bDispatchMisPacket(c, p.get(), static_cast<uint16_t>(size));
    bDispatchMisPacket(c, p.get(), static_cast<uint16_t>(size));
    return 0;
}
