// Any bytes as a day's futures minute file (".mf4", the SIMEX ".mf0") or
// buy/sell file (".bfm"): the entry walk never reads past the end, every
// entry handed on lies inside the input with its records, a walk always
// advances, and any 439 bytes make a day record.
#include "download/FutureConvert.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 20) return 0;
    vFuzzReached();
    for (int iMode = 0; iMode < 3; ++iMode) {
        size_t uEntries = 0;
        bWalkFutureEntries(pData, uSize, iMode == 2, iMode == 1, [&](const T_FutureEntryView& e) {
            const size_t uBytes = static_cast<size_t>(e.iCount) * static_cast<size_t>(e.iRecordSize);
            if (e.pRecords < pData || e.pRecords + uBytes > pData + uSize) std::abort();
            if (e.iRecordSize <= 0 || ++uEntries > uSize) std::abort();
        });
    }
    uint8_t aRow[439] = {};
    std::memcpy(aRow, pData, uSize < sizeof aRow ? uSize : sizeof aRow);
    (void)tFutureDayRecord(aRow, 19727);
    return 0;
}
