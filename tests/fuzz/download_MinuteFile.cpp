// Any bytes as a day's minute file (".5_4"): the header test and the block
// walk never read past the end, every block handed on lies inside the
// input, and the record rules turn any 28 bytes into a record.
#include "download/MinLineConvert.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 20) return 0;
    vFuzzReached();
    (void)iCheckMinuteHeader(pData, uSize, 19727);
    size_t uBlocks = 0;
    for (bool bStrict : {false, true})
        bWalkMinuteBlocks(pData, uSize, bStrict, [&](const T_MinBlockView& b) {
            const size_t uBytes = static_cast<size_t>(b.wCount) * 28;
            if (b.pRecords < pData || b.pRecords + uBytes > pData + uSize) std::abort();
            if (++uBlocks > 5u * 65535u * 2u) std::abort();
            for (uint16_t i = 0; i < b.wCount && i < 64; ++i) {
                const uint8_t* p = b.pRecords + static_cast<size_t>(i) * 28;
                (void)tMinRecordFromBig(19727, p, b.byKind == '_');
                (void)tMinRecordFromSmall(19727, p, b.byDecimals & 7);
            }
        });
    return 0;
}
