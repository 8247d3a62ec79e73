#include "kernel/TEKDivTranslate.h"

namespace N_ApKernel {

int32_t iDayKeyOfSeconds(int32_t iSeconds) { return (iSeconds - 1) / 86400; }

uint32_t C_TEK_DivTranslate::uDateOfDay(int32_t iDay) {
    // Days to the proleptic Gregorian calendar, counted in 400-year eras.
    int64_t z = static_cast<int64_t>(iDay) + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    if (y < 0) return 0;
    return static_cast<uint32_t>(y * 10000 + m * 100 + d);
}

void C_TEK_DivTranslate::vSetReferenceTime(int32_t iSeconds) {
    m_uReferenceDate = uDateOfDay(iDayKeyOfSeconds(iSeconds));
}

bool C_TEK_DivTranslate::bTranslateRecord(const T_KRecord& tSource, T_KRecord& tTarget, T_DayKey fnDay) const {
    tTarget = tSource;
    const uint32_t uDate = uDateOfDay(fnDay ? fnDay(tSource.iTime) : iDayKeyOfSeconds(tSource.iTime));
    tTarget.fClose = fAdjustPrice(tSource.fClose, uDate);
    tTarget.fOpen = fAdjustPrice(tSource.fOpen, uDate);
    tTarget.fHigh = fAdjustPrice(tSource.fHigh, uDate);
    tTarget.fLow = fAdjustPrice(tSource.fLow, uDate);
    return true;
}

}  // namespace N_ApKernel
