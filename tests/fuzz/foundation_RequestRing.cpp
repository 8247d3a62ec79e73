// The ring outside programs write their server requests into, as another
// process may leave it: any write position, any bytes, any read position.
// Every record taken is at most the record limit and read inside the ring,
// and a reader's pass ends.
#include "foundation/MulQueue.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 65536) return 0;
    // The first two bytes pick the ring size and the reader's start.
    const int iSize = 8 + (data[0] | data[1] << 8) % 8192;
    std::vector<unsigned char> v(static_cast<size_t>(iSize), 0);
    std::memcpy(v.data(), data + 2, std::min(size - 2, v.size()));
    MulQueue ring;
    vFuzzReached();
    ring.vAttach(v.data(), iSize, false);
    // As the start-up does: the read position from the ring's own write position.
    ring.vSetReadPos(data[1] % 2 ? MulQueue::kHeader : static_cast<int>(ring.dwWritePos()));
    std::vector<uint8_t> out(MulQueue::kMaxRecord);
    for (int i = 0; i < 10000; ++i) {
        const uint16_t n = ring.iGet(out.data());
        if (n == 0) break;
        if (n > MulQueue::kMaxRecord) std::abort();
    }
    int iOther = MulQueue::kHeader;
    for (int i = 0; i < 100 && ring.iGet(iOther, out.data()); ++i) {
    }
    ring.iPut(3, "abc");
    ring.vDetach();
    return 0;
}
