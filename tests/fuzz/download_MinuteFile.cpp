// Any bytes as a day's minute file (".5_4"): the header test and the block
// walk never read past the end, every block handed on lies inside the
// input, and the record rules turn any 28 bytes into a record. Then the
// day is converted as the download converts it, for the three listed
// stocks: the bytes as they came as the stock file, and with the header's
// day and length set to the file's (so that the blocks are reached) as the
// stock and the warrant file; every history file written reads back whole,
// its records in key order.
#include "download/MinLineConvert.h"
#include "download/TeleFileFormat.h"

#include "HisFilesCheck.h"
#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = bSetUp();
    (void)s_bReady;
    if (uSize > 1 << 20) return 0;
    constexpr int32_t kDay = 19727;  // 2024-01-05
    vFuzzReached();
    (void)iCheckMinuteHeader(pData, uSize, kDay);
    size_t uBlocks = 0;
    for (bool bStrict : {false, true})
        bWalkMinuteBlocks(pData, uSize, bStrict, [&](const T_MinBlockView& b) {
            const size_t uBytes = static_cast<size_t>(b.wCount) * 28;
            if (b.pRecords < pData || b.pRecords + uBytes > pData + uSize) std::abort();
            if (++uBlocks > 5u * 65535u * 2u) std::abort();
            for (uint16_t i = 0; i < b.wCount && i < 64; ++i) {
                const uint8_t* p = b.pRecords + static_cast<size_t>(i) * 28;
                (void)tMinRecordFromBig(kDay, p, b.byKind == '_');
                (void)tMinRecordFromSmall(kDay, p, b.byDecimals & 7);
            }
        });
    if (uSize > 1 << 18) return 0;
    std::vector<uint8_t> v(pData, pData + uSize);
    for (bool bPatched : {false, true}) {
        vClearFuzzRoot();
        if (bPatched) {
            if (v.size() < sizeof(N_TeleFormat::T_MinFileHeader)) break;
            const uint16_t wDay = static_cast<uint16_t>(kDay);
            const uint32_t dwLength = static_cast<uint32_t>(v.size());
            std::memcpy(v.data(), &wDay, 2);
            std::memcpy(v.data() + 4, &dwLength, 4);
            vPutFuzzFile("20240105.5_5", v.data(), v.size());
            (void)bTransWarrantMin(kDay, "");
        }
        vPutFuzzFile("20240105.5_4", v.data(), v.size());
        (void)bTransMin(kDay, "");
        vCheckWrittenHistory();
    }
    return 0;
}
