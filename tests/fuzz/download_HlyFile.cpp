// Any bytes as a day's long/short line file (".HLY") and as the store
// HIS\HLY.set: the merge of the day ends cleanly, the store it leaves reads
// back whole with the day in each series, and a damaged store is read as
// empty.
#include "download/HlyStore.h"
#include "download/TeleHistory.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 18) return 0;
    vFuzzReached();
    sFuzzRoot();
    vClearFuzzRoot();
    constexpr int32_t lDay = 19727;
    vPutFuzzFile("cvstrans/" + sTeleDayText(lDay) + ".HLY", pData, uSize);
    if (bTransHLY(lDay)) {
        T_HLYData t;
        if (!t.bLoad()) std::abort();
        for (const T_HLYSeries& m : t.m_amSeries)
            if (m.count(lDay) != 1) std::abort();
    }
    // The same bytes as the store itself.
    vPutFuzzFile("HIS/HLY.set", pData, uSize);
    T_HLYData t;
    if (!t.bLoad())
        for (const T_HLYSeries& m : t.m_amSeries)
            if (!m.empty()) std::abort();
    return 0;
}
