#include "chart/framework/GridRec.h"

#include "kernel/KRecord.h"

#include <algorithm>
#include <cmath>

void T_GRID_REC::vMerge(const T_GRID_REC& b) {
    lTime = std::max(lTime, b.lTime);
    fClose = b.fClose;
    fHigh = std::max(fHigh, b.fHigh);
    fLow = std::min(fLow, b.fLow);
    for (int n : {4, 5, 7, 8}) rField(n) += b.fField(n);
    // Open interest and the balances are levels, not flows: summing them over
    // n days, weeks or months would multiply them.
    rField(6) = b.fField(6);
    for (int n = 12; n <= 16; ++n) rField(n) = b.fField(n);
    for (int n = 21; n <= 32; ++n) rField(n) = b.fField(n);
}

void vGridFromKRecord(const T_KRecord& k, T_GRID_REC& g) {
    g = T_GRID_REC{};
    const float* pf = &k.fClose;
    for (int n = 0; n <= 20; ++n) g.rField(n) = pf[n];
    for (int n = 0; n < 12; ++n) g.afOrderStat[n] = static_cast<float>(k.adwPower[n]);
    g.lTime = k.iTime;
}

void vKRecordFromGrid(const T_GRID_REC& g, T_KRecord& k) {
    k = T_KRecord{};
    float* pf = &k.fClose;
    for (int n = 0; n <= 20; ++n) pf[n] = g.fField(n);
    for (int n = 0; n < 12; ++n) {
        const float f = g.afOrderStat[n];
        // Negative, non-finite or oversized counts do not fit the unsigned field.
        k.adwPower[n] = (std::isfinite(f) && f > 0) ? (f >= 4294967295.0f ? 4294967295u : static_cast<uint32_t>(f)) : 0u;
    }
    k.iTime = g.lTime;
}
