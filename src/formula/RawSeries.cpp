// The series record's copies and resets, the ascending search and the
// week and month keys that the readers compare.
#include "formula/RawSeries.h"

#include "decode/SecondsCount.h"

#include <cstring>

namespace N_FormulaData {

namespace {

void vBoundedCopy(char* pDst, size_t uSize, const char* pSrc) {
    size_t n = 0;
    if (pSrc)
        while (n + 1 < uSize && pSrc[n]) ++n;
    if (n) std::memcpy(pDst, pSrc, n);
    std::memset(pDst + n, 0, uSize - n);
}

}  // namespace

T_RawSeries& T_RawSeries::operator=(const T_RawSeries& o) {
    if (this == &o) return *this;
    std::memcpy(&tHead, &o.tHead, sizeof tHead);
    // Bounded texts: a source without its terminator still gives terminated ones.
    tHead.szStockID[sizeof tHead.szStockID - 1] = 0;
    tHead.szFieldName[sizeof tHead.szFieldName - 1] = 0;
    vValues = o.vValues;
    vParameters = o.vParameters;
    vTimes = o.vTimes;
    return *this;
}

void T_RawSeries::vReset() {
    std::memset(&tHead, 0, sizeof tHead);
    vValues.clear();
    vParameters.assign(kParameterCount, 0.0);
    vTimes.clear();
}

void T_RawSeries::vSetStockID(const char* psz) { vBoundedCopy(tHead.szStockID, sizeof tHead.szStockID, psz); }

void T_RawSeries::vSetFieldName(const char* psz) { vBoundedCopy(tHead.szFieldName, sizeof tHead.szFieldName, psz); }

int32_t iSearchAscending(const std::vector<int32_t>& v, int32_t x, bool& bFound) {
    bFound = false;
    if (v.empty()) return kNoIndex;
    const int32_t n = static_cast<int32_t>(v.size());
    if (x == v[n - 1]) {
        bFound = true;
        return n - 1;
    }
    if (x > v[n - 1]) return n;
    if (x < v[0]) return kNoIndex;
    if (x == v[0]) {
        bFound = true;
        return 0;
    }
    int32_t lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const int32_t mid = (lo + hi) / 2;
        if (x < v[mid]) {
            hi = mid;
        } else if (x == v[mid]) {
            bFound = true;
            return mid;
        } else {
            lo = mid;
        }
    }
    return hi;
}

int32_t iWeekKey(int32_t iDay) { return (iDay + 4) / 7; }

int32_t iMonthKey(int32_t iDay) {
    // Noon of the day on the market's count, broken down without any zone.
    T_PacketDate tDate{};
    T_PacketTime tTime{};
    vSecondsToDateTime(int64_t(iDay) * kSecondsPerDay + kSecondsCountBase + 43200, tDate, tTime);
    return 12 * tDate.iYear + (tDate.byMonth - 1) - 23641;
}

}  // namespace N_FormulaData
