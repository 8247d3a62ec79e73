// Any bytes as the estimated-volume table GUESS.DAT (the first byte picks
// the trading minutes, 180 or 270): a table read is used as the tick
// screens use it, the whole day's volume estimated at every minute of the
// session and around it from a few volumes, with and without the trade-date
// file. No overflow, whatever the slots hold.
#include "history/GuessTable.h"
#include "screens/tick/EstimatedDayVolume.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 65536) return 0;
    FILE* f = ::fmemopen(const_cast<uint8_t*>(pData + 1), uSize - 1, "rb");
    if (!f) return 0;
    T_GuessTable t;
    vFuzzReached();
    if (!bReadGuessFile(f, t)) return 0;  // closes the file
    N_TickScreen::T_DayVolumeInputs in;
    in.pTable = &t;
    in.iTradingMinutes = pData[0] % 2 ? 180 : 270;
    for (int32_t lVolume : {1, 1000, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        N_TickScreen::C_DayVolumeEstimator e;
        for (int iMinute = 8 * 60 + 20; iMinute <= 14 * 60; iMinute += 1) {
            in.iHour = iMinute / 60;
            in.iMinute = iMinute % 60;
            in.bDateFilePresent = iMinute % 3 == 0;
            in.bDateFileToday = iMinute % 2 == 0;
            (void)e.lEstimate(lVolume, in);
        }
    }
    return 0;
}
