// Any bytes as SYSTEM\FLOATSTK.DAT over a table of stock codes: unusable
// bytes (empty, not whole 10-byte records) take nothing, usable ones give
// every code the value of the file's first record of that code, else the
// estimate (no capital table: 0).
#include "broker/FloatShares.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) return 0;
    vFuzzReached();
    static const char* const kCodes[] = {"2330", "1101", "6488", "", "03001"};
    std::vector<T_FloatShareRecord> v(std::size(kCodes));
    for (size_t i = 0; i < v.size(); ++i) std::strncpy(v[i].szCode, kCodes[i], 5);
    const std::string sBytes(reinterpret_cast<const char*>(pData), uSize);
    bool bIncomplete = false;
    const bool bUsable = bMergeFloatShareFile(v, sBytes, bIncomplete);
    if (bUsable != (uSize > 0 && uSize % sizeof(T_FloatShareRecord) == 0)) std::abort();
    if (!bUsable) return 0;
    bool bMissing = false;
    for (const T_FloatShareRecord& r : v) {
        int32_t lWant = 0;
        bool bFound = false;
        for (size_t k = 0; k + sizeof(T_FloatShareRecord) <= uSize && !bFound; k += sizeof(T_FloatShareRecord))
            if (std::memcmp(pData + k, r.szCode, sizeof r.szCode) == 0) {
                std::memcpy(&lWant, pData + k + 6, 4);
                bFound = true;
            }
        bMissing = bMissing || !bFound;
        if (lFloatRecordShares(r) != lWant) std::abort();
    }
    if (bMissing != bIncomplete) std::abort();
    return 0;
}
