// Any bytes as a record-array file: the reader walks it with the record
// sizes of the program's files (never past count records, nothing from a
// file that does not fit its header), and an accessor then adds records
// from the input's last bytes; started from an empty ring, what it accepted
// reads back in key order within its capacity.
#include "download/FileArrAccessor.h"
#include "download/FileArrReader.h"
#include "download/TeleSystem.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vSetTeleDiskFree([] { return int64_t(1) << 30; });
    vPutFuzzFile("ARR.DAT", pData, uSize);
    vFuzzReached();
    for (int iRec : {2, 4, 10, 14}) {
        C_FileArrReaderBase<short> r("ARR.DAT", iRec, 6);
        std::vector<uint8_t> v(static_cast<size_t>(iRec));
        int n = 0;
        while (r.bReadNext(v.data()))
            if (++n > r.sCount()) std::abort();
        if (!r.bValid() && n != 0) std::abort();
    }
    // Capacity and up to 8 keys from the tail of the input.
    const uint16_t usCapacity = uSize ? static_cast<uint16_t>(1 + pData[uSize - 1] % 12) : 3;
    bool bAccepted = false;
    try {
        C_FileArrAccessorBase<short> a("ARR.DAT", 4, usCapacity);
        for (size_t i = 0; i + 2 <= uSize && i < 16; i += 2) {
            int16_t aRec[2] = {0, static_cast<int16_t>(i)};
            std::memcpy(&aRec[0], pData + uSize - 2 - i, 2);
            bAccepted = a.bWrite(aRec) || bAccepted;
        }
        a.vClose();
    } catch (const std::exception&) {
        return 0;
    }
    // A file shorter than its header starts as an empty ring: the accessor
    // alone then decides the order and the count.
    if (bAccepted && uSize < 6) {
        C_FileArrReaderBase<short> r("ARR.DAT", 4, 6);
        if (!r.bValid()) std::abort();
        int16_t aRec[2], sLast = 0;
        int n = 0;
        while (r.bReadNext(aRec)) {
            if (n++ > 0 && aRec[0] <= sLast) std::abort();
            sLast = aRec[0];
        }
        if (n > usCapacity || n != r.sCount()) std::abort();
    }
    return 0;
}
