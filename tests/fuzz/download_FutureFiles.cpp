// Any bytes as a day's futures minute file (".mf4", the SIMEX ".mf0") or
// buy/sell file (".bfm"): the entry walk never reads past the end, every
// entry handed on lies inside the input with its records, a walk always
// advances, and any 439 bytes make a day record. Then the day is converted
// as the download converts it: the bytes as the minute, SIMEX minute and
// buy/sell files beside a day status file of two contracts (near and far
// month), and as a day status file of their own; every history file
// written reads back whole, its records in key order.
#include "download/FutureConvert.h"

#include "HisFilesCheck.h"
#include "download/FutureFixture.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDay = 19727;  // 2024-01-05

// The day status file the minute files are converted against: TX near
// month and far month (whose prices have one decimal).
std::string sStatusFile() {
    using namespace N_FutureFixture;
    T_FutRow tNear{.lOpen = 17500, .lHigh = 17600, .lLow = 17400, .lReference = 17450, .lLast = 17550,
                   .lVolume = 90000, .byNearFar = 0x81};
    T_FutRow tFar = tNear;
    tFar.byMonth = 0x56;
    tFar.byDecimals = 0x09;
    tFar.byNearFar = 2;
    return sFutStatusFile({tNear, tFar});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 20) return 0;
    static const bool s_bReady = [] {
        sFuzzRoot();
        KIV::vSetHisSleep([](uint32_t) {});
        return true;
    }();
    (void)s_bReady;
    vFuzzReached();
    for (int iMode = 0; iMode < 3; ++iMode) {
        size_t uEntries = 0;
        bWalkFutureEntries(pData, uSize, iMode == 2, iMode == 1, [&](const T_FutureEntryView& e) {
            const size_t uBytes = static_cast<size_t>(e.iCount) * static_cast<size_t>(e.iRecordSize);
            if (e.pRecords < pData || e.pRecords + uBytes > pData + uSize) std::abort();
            if (e.iRecordSize <= 0 || ++uEntries > uSize) std::abort();
        });
    }
    uint8_t aRow[439] = {};
    std::memcpy(aRow, pData, uSize < sizeof aRow ? uSize : sizeof aRow);
    (void)tFutureDayRecord(aRow, kDay);

    vClearFuzzRoot();
    const std::string sStatus = sStatusFile();
    for (const char* psz : {"20240105.df4", "20240105.df0"})
        vPutFuzzFile(psz, reinterpret_cast<const uint8_t*>(sStatus.data()), sStatus.size());
    for (const char* psz : {"20240105.mf4", "20240105.mf0", "20240105.bfm", "20240108.df4"})
        vPutFuzzFile(psz, pData, uSize);
    (void)bConvertFutureMinFile("20240105.mf4", kDay);
    (void)bConvertSimexMinFile("20240105.mf0", kDay);
    (void)bConvertFutureBuySellFile("20240105.bfm", kDay);
    (void)bConvertFutureDayFile("20240108.df4", kDay + 3);
    vCheckWrittenHistory();
    return 0;
}
