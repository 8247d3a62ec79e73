#pragma once
// The ex-rights adjuster of one commodity as the derived-data manager keeps
// it and the update hub hands it to the quote columns: the dividend events
// of the stock and a reference date, applied to a whole K record.
#include "kernel/DivTranslate.h"
#include "kernel/KRecord.h"

#include <cstdint>

namespace N_ApKernel {

// The day of a seconds count as the adjuster compares it: (t - 1) / 86400.
int32_t iDayKeyOfSeconds(int32_t iSeconds);

class C_TEK_DivTranslate : public N_GUI::C_DivTranslate {
public:
    using T_DayKey = int32_t (*)(int32_t);

    // The reference date becomes the day of the seconds count.
    void vSetReferenceTime(int32_t iSeconds);
    // Copies the record and moves its close, open, high and low from the day
    // fnDay gives of its time to the reference date.
    bool bTranslateRecord(const T_KRecord& tSource, T_KRecord& tTarget, T_DayKey fnDay) const;

    // A day number (from 1970-01-01) in the store's form: its seconds at 00:00.
    static uint32_t uDateOfDay(int32_t iDay);
};

}  // namespace N_ApKernel
