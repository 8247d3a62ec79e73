// The implode decoder on arbitrary input: no crash, no read or write outside
// its buffers, whatever the stream holds.
#include "foundation/Explode.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> work(kExplodeWorkSize);
    size_t pos = 0;
    size_t out = 0;
    vFuzzReached();
    iExplode(
        [&](unsigned char* p, unsigned n) {
            size_t k = std::min<size_t>(n, size - pos);
            std::memcpy(p, data + pos, k);
            pos += k;
            return static_cast<unsigned>(k);
        },
        [&](const unsigned char*, unsigned n) { out += n; }, work.data());
    return 0;
}
