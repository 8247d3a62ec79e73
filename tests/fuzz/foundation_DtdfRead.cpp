// Feeds arbitrary bytes to the DTDF reader as a whole file image: it must
// refuse or read them without reading outside the image or allocating more
// than the image could hold.
#include "foundation/DataLink.h"
#include "foundation/DyTableDataFileIO.h"

#include "FuzzEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    // The first byte picks the minimum record size, the rest is the file.
    if (uSize < 1) return 0;
    int32_t minimum = static_cast<int32_t>(pData[0] % 4) * 20;
    W_DataLink list;
    vFuzzReached();
    W_DyTableDataFileIO::bParse(pData + 1, static_cast<int64_t>(uSize - 1), list, nullptr, minimum);
    int64_t total = 0;
    for (const W_DataNode* n = list.pTail(); n; n = n->pPrev) {
        if (n->iLength < minimum || !n->pBlock) __builtin_trap();
        total += n->iLength;
    }
    // Records come from the image, plus padding to the minimum.
    if (total > static_cast<int64_t>(uSize) * (minimum + 1)) __builtin_trap();
    return 0;
}
