// Any bytes as a stock name table image (both formats): the loader must not
// crash, and a loaded table answers its lookups within its rows.
#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "decode/StockNameTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    std::vector<uint8_t> image(pData, pData + uSize);
    vFuzzReached();
    // Most inputs would fail the length check; make it hold.
    if (image.size() >= 7) {
        uint32_t n = static_cast<uint32_t>(image.size());
        std::memcpy(image.data(), &n, 4);
    }
    for (int32_t format : {8, 7}) {
        if (image.size() >= 7) image[4] = static_cast<uint8_t>(format), image[5] = 0;
        C_StockNameTable t;
        if (!t.bLoadImage(image.data(), static_cast<int64_t>(image.size()), format)) continue;
        for (int32_t row = 0; row < t.iStockCount() && row < 64; ++row) {
            const T_StockNameRecord* r = t.pGetRecord(row);
            for (int32_t mode = 0; mode < 3; ++mode) {
                int32_t found = t.iFind(*r, t.iStockCount(), mode);
                if (found < -1 || found >= t.iStockCount()) std::abort();
            }
            std::vector<int32_t> list;
            t.iCollectStockCategories(row, list);
        }
        for (const T_KindRange& k : t.aKinds()) {
            if (k.iCount < 0 || k.iFirst < 0 || k.iFirst + k.iCount > t.iStockCount()) std::abort();
            t.pGetRecordByKindRow(k.iKind, k.iCount + 5);
        }
        t.iFindCategoryInGroup(0, "01");
    }
    return 0;
}
