// Any bytes as a week's shareholding-distribution file (".GHR"): the import
// ends cleanly whatever the stream holds, and the store it leaves still
// opens and answers its range and per-code reads.
#include "download/GHRTransManger.h"
#include "download/TeleHistory.h"

#include "chart/datasource/ShareholdingData.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) return 0;
    vFuzzReached();
    sFuzzRoot();
    vClearFuzzRoot();
    constexpr int32_t lDay = 19727;
    vPutFuzzFile(sTeleDayText(lDay) + ".GHR", pData, uSize);
    {
        GHRTransManger store;
        if (!store.bIsOpen() || !store.bConvertGhrDay(lDay, nullptr)) std::abort();
    }
    GHRTransManger store;
    std::vector<T_EquityData> v;
    if (!store.bGetAllData(v, -100000, 100000)) std::abort();
    for (const T_EquityData& r : v) {
        std::vector<T_EquityData> vOne;
        if (!store.bGetData(r.id, vOne) || vOne.empty()) std::abort();
    }
    return 0;
}
