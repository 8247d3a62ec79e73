// Any bytes as a packed order book, whole or as halves: the unpacker must
// stay inside the packet and never announce more levels than the book holds
// (seven a side, ten pairs in all).
#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>

#include "decode/Best5Packer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 200) uSize = 200;
    const int32_t n = static_cast<int32_t>(uSize);
    T_Best5Book book{};
    vFuzzReached();
    if (L_Best5_Packer::bUnpack(book, pData, n, pData && n ? pData[0] & 7 : 2, 2) &&
        !bBest5CountsFit(iBest5BidLevels(book), iBest5AskLevels(book)))
        std::abort();
    L_Best5_Packer packer;
    T_Best5Record rec{};
    for (int32_t cut = 0; cut <= n; cut += 7) {
        if (packer.bUnpackHalves(rec, 0, 1, 2, 3, pData + cut, n - cut) &&
            !bBest5CountsFit(iBest5BidLevels(rec.tBook), iBest5AskLevels(rec.tBook)))
            std::abort();
    }
    return 0;
}
