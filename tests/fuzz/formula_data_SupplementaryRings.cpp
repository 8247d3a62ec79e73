// Any bytes as a ring file of every daily-statistics kind, and as an
// ex-rights file: a ring yields at most the records the bytes hold, days
// never repeat one after the other, and an ex-rights table never holds more
// events than the file. The same bytes as each kind's ring file of the
// stock, loaded as a formula's series loads it (the series loader reading
// the file, then its cache): the series the file gives, the same again from
// the cache, every time and value paired.
#include "formula/RawSeries.h"
#include "formula/data/ExRights.h"
#include "formula/data/SeriesFields.h"
#include "formula/data/SupplementaryReaders.h"
#include "formula/data/TarnClass.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 262144) return 0;
    struct T_KindCode {
        int iKind, iCode;
        size_t uRecord;
    };
    static constexpr T_KindCode kCases[] = {{101, 75, 14}, {102, 45, 62},  {102, 53, 124}, {103, 103, 10},
                                            {104, 122, 42}, {105, 153, 2406}, {105, 144, 2406}, {106, 185, 16}};
    for (const T_KindCode& c : kCases) {
        N_FormulaData::T_RawSeries r;
        r.vSetStockID("2330");
        r.tHead.wPeriodKind = static_cast<uint16_t>(c.iKind);
        r.tHead.wFieldCode = static_cast<uint16_t>(c.iCode);
        r.vParameters[0] = uSize % 2 ? 2.5 : 400;
        const int n = N_FormulaData::iReadSupplementaryBytes(c.iKind, pData, uSize, c.uRecord == 124, r);
        if (n < 0 || static_cast<size_t>(n) > uSize / c.uRecord) std::abort();
        if (r.vValues.size() != r.vTimes.size() || r.vValues.size() != static_cast<size_t>(n)) std::abort();
        for (size_t i = 1; i < r.vTimes.size(); ++i)
            if (r.vTimes[i] == r.vTimes[i - 1]) std::abort();
    }
    sFuzzRoot();
    vClearFuzzRoot();
    static const char* const kRings[] = {"JP/2330.JP", "YLOAN/2330.TOI", "GHR/2330.GHR",
                                         "OTHER/2330.OTH", "BROKER/2330.TOP", "TWF/2330.TWF"};
    for (const char* psz : kRings) vPutFuzzFile(psz, pData, uSize);
    {
        N_FormulaData::C_TarnClass t;
        for (const T_KindCode& c : kCases)
            for (int iPass = 0; iPass < 2; ++iPass) {
                N_FormulaData::T_RawSeries r;
                r.vSetStockID("2330");
                r.tHead.wPeriodKind = static_cast<uint16_t>(c.iKind);
                r.tHead.wFieldCode = static_cast<uint16_t>(c.iCode);
                r.vParameters[0] = uSize % 2 ? 2.5 : 400;
                const int n = t.iLoadSeries(r);
                if (n < 0 || r.vValues.size() != r.vTimes.size() || static_cast<size_t>(n) != r.vValues.size()) std::abort();
            }
    }
    vPutFuzzFile("DIV/2330", pData, uSize);
    vFuzzReached();
    N_FormulaData::C_ExRights t;
    const bool bAny = t.bLoadExRights("2330");
    if (bAny != (t.iEventCount() > 0)) std::abort();
    if (uSize < 11 || static_cast<size_t>(t.iEventCount()) > (uSize - 11) / 18) {
        if (t.iEventCount() != 0) std::abort();
    }
    t.vSetBaseTime(N_FormulaData::C_ExRights::lBaseTimeOf(20000));
    N_FormulaData::T_AdjustBar in, out;
    in.afPrice[0] = 100;
    in.lTime = N_FormulaData::C_ExRights::lBarTime(19000);
    t.vAdjustBar(in, out);
    return 0;
}
