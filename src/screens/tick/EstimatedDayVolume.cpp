/*
 * Scales the volume traded so far up to a whole day with a table of volumes by five-minute slot.
 * lEstimateDayVolume gathers the table, the clock and the trade-date file for one shared
 * estimator; lEstimate then settles which time to use, interpolates the table there and applies
 * the ratio. The mutex covers just the remembered volume and time, not the arithmetic.
 */
#include "screens/tick/EstimatedDayVolume.h"

#include "decode/TradeDate.h"
#include "decode/TradingClockFile.h"
#include "frame/ScreenHelpers.h"
#include "history/GuessTable.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace N_TickScreen {

namespace {

int32_t fFactor(const T_GuessTable& t, int k) {
    return k >= 0 && static_cast<size_t>(k) < t.aiSlots.size() ? t.aiSlots[static_cast<size_t>(k)] : 0;
}

}  // namespace

int32_t C_DayVolumeEstimator::lEstimate(int32_t lVolume, const T_DayVolumeInputs& tIn) {
    if (!tIn.pTable) return 0;
    const int M = tIn.iTradingMinutes;
    int iHour = tIn.iHour, iMinute = tIn.iMinute;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (lVolume == m_lVolume) {
            // The remembered time replaces the present one only inside the session, 0 to M - 1
            // minutes after 9:00. Otherwise the clock decides, so the range check below can see
            // that the session is over.
            const int e = (iHour - 9) * 60 + iMinute;
            if (e >= 0 && e < M && m_bValid) {
                iHour = m_iHour;
                iMinute = m_iMinute;
            }
        } else {
            m_lVolume = lVolume;
            m_iHour = iHour;
            m_iMinute = iMinute;
            m_bValid = true;
        }
    }
    const int e = (iHour - 9) * 60 + iMinute;
    // Floor, not integer division, puts 8:59 (e = -1) in slot -1 instead of 0. Slots -6 to -1,
    // from 8:30 on, pass the next check and give 0 unless the date check at the end returns the
    // volume.
    const int k = static_cast<int>(std::floor(static_cast<double>(e) / 5.0));
    if (k < -6 || k >= M / 5) return 0;
    int32_t lResult = 0;
    if (k >= 0) {
        int s = (((iMinute % 5) + 5) % 5) * 60;
        const T_GuessTable& t = *tIn.pTable;
        int64_t C;
        if (k == 0) {
            // At 9:00 sharp s would make C 0 and leave no ratio, so a full minute is counted.
            if (s == 0) s = 60;
            C = static_cast<int64_t>(fFactor(t, 0) / 300) * s;
        } else {
            // The step between two downloaded slots may pass 32 bits.
            const int64_t f0 = fFactor(t, k - 1), f1 = fFactor(t, k);
            // At 9:12, k is 2 and s is 120. Slots 1 and 2 of 30000 and 45000 give 30000 + 50 * 120
            // = 36000; with a day volume of 360000 the ratio is 10, and 500 traded give 5000.
            C = f0 + (f1 - f0) / 300 * s;
        }
        const float fRatio = C > 0 ? static_cast<float>(t.iDayVolume) / static_cast<float>(C) : 0.0f;
        const double d = std::floor(static_cast<double>(fRatio) * lVolume + 0.5);
        // A small share can give more than an int32 holds.
        if (d >= static_cast<double>(std::numeric_limits<int32_t>::max()))
            lResult = std::numeric_limits<int32_t>::max();
        else if (d <= static_cast<double>(std::numeric_limits<int32_t>::min()))
            lResult = std::numeric_limits<int32_t>::min();
        else
            lResult = static_cast<int32_t>(d);
    }
    if (tIn.bDateFilePresent && !tIn.bDateFileToday) return lVolume;
    return lResult;
}

int32_t lEstimateDayVolume(int32_t lVolume) {
    static C_DayVolumeEstimator s_estimator;
    const std::shared_ptr<const T_GuessTable> p = pGetGuessTable();
    T_DayVolumeInputs in;
    // The shared pointer p keeps the table alive while this raw pointer is in use.
    in.pTable = p.get();
    if (!in.pTable) return 0;
    // The market's time of day, as the stock kernels' estimate reads it.
    const int32_t iSecond = iMarketSecondOfDay();
    in.iHour = iSecond / 3600;
    in.iMinute = iSecond / 60 % 60;
    in.iTradingMinutes = iGetTradingMinutes();
    if (N_Platform::bPathExists("CVS_TI.DAT")) {
        in.bDateFilePresent = true;
        T_TradingClock t{};
        if (bReadTradingClockFile("CVS_TI.DAT", t)) in.bDateFileToday = t.lDate / 86400 == N_Frame::iTodayDayNumber();
    }
    return s_estimator.lEstimate(lVolume, in);
}

}  // namespace N_TickScreen
