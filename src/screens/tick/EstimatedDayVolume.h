#pragma once
// The estimated whole-day volume of a stock: the volume traded so far divided
// by the share of a normal day's volume that the market has usually reached
// by this time of day (the estimated-volume table). A volume keeps the
// estimate of the moment it first appeared while it does not change. One
// estimator serves every screen thread; its one-entry cache is guarded.
#include <cstdint>
#include <mutex>

struct T_GuessTable;

namespace N_TickScreen {

// What one estimate reads besides the volume.
struct T_DayVolumeInputs {
    const T_GuessTable* pTable = nullptr;  // null: no estimate (0)
    int iHour = 0;                         // the local time now
    int iMinute = 0;
    int iTradingMinutes = 270;             // M: 180 or 270
    // The trade-date file: absent skips the check; present and not of
    // today (unreadable, not 6 bytes, another day) gives the volume itself.
    bool bDateFilePresent = false;
    bool bDateFileToday = false;
};

class C_DayVolumeEstimator {
public:
    int32_t lEstimate(int32_t lVolume, const T_DayVolumeInputs& tIn);

private:
    std::mutex m_mutex;
    bool m_bValid = false;
    int32_t m_lVolume = 0;
    int m_iHour = 0, m_iMinute = 0;
};

// The program's estimator over the loaded table, the local clock, the
// trading minutes and CVS_TI.DAT of the data root.
int32_t lEstimateDayVolume(int32_t lVolume);

}  // namespace N_TickScreen
