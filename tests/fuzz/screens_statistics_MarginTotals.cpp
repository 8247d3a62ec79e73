// Any bytes as the market margin ring's 124-byte records (the first four
// bytes the panel's start and end days): the margin totals panel sums the
// range's flows as a 64-bit reference sums them, never wrapped, and every
// value text of the panel fits its cell.
#include "screens/statistics/MarginTotalsPanel.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    constexpr size_t kRecord = 124;
    if (uSize < 4 || uSize > 4 + 256 * kRecord) return 0;
    int16_t a = 0, b = 0;
    std::memcpy(&a, pData, 2);
    std::memcpy(&b, pData + 2, 2);
    const uint8_t* p = pData + 4;
    const int n = static_cast<int>((uSize - 4) / kRecord);
    vFuzzReached();
    N_TableOI::T_MarginTotals t;
    int32_t iLast = 0;
    if (!N_TableOI::bSumMarginTotals(p, n, a, b, t, iLast)) return 0;
    // The reference: from the first record on or after the start, the
    // following records up to the first past the end.
    int j = 0;
    auto day = [&](int i) {
        int16_t d;
        std::memcpy(&d, p + static_cast<size_t>(i) * kRecord, 2);
        return d;
    };
    auto u32 = [&](int i, int o) {
        uint32_t v;
        std::memcpy(&v, p + static_cast<size_t>(i) * kRecord + o, 4);
        return static_cast<int64_t>(v);
    };
    while (day(j) < a) ++j;
    int64_t llBuy = u32(j, 14), llBuyAmount = u32(j, 76), llShort = u32(j, 96);
    for (int i = j + 1; i < n && day(i) <= b; ++i) {
        llBuy += u32(i, 14);
        llBuyAmount += u32(i, 76);
        llShort += u32(i, 96);
    }
    if (t.llMoneyBuy != llBuy || t.llBuyAmount != llBuyAmount || t.llShortAmount != llShort) std::abort();
    for (double dS : {0.0, 1.0, 1e-300, 123456.0}) {
        const N_TableOI::T_MarginPanelTexts x = N_TableOI::tMarginPanelTexts(dS, t);
        for (const char* psz : x.aszValue)
            if (std::strlen(psz) >= 64) std::abort();
    }
    return 0;
}
