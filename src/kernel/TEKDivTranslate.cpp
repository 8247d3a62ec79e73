/*
 * Turns a seconds count into a day and that day into the store's date form, then moves a K
 * record's close, open, high and low from its own day to the reference date.
 */
#include "kernel/TEKDivTranslate.h"

namespace N_ApKernel {

// The minus one keeps 00:00 with the day it ends: 86400 gives day 0, 86401 gives day 1.
int32_t iDayKeyOfSeconds(int32_t iSeconds) { return (iSeconds - 1) / 86400; }

uint32_t C_TEK_DivTranslate::uDateOfDay(int32_t iDay) { return static_cast<uint32_t>(N_GUI::lDivDateOfDay(iDay)); }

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
