/*
 * Splits a series into single-day parts, each a clone narrowed by vSetRange, so the original keeps
 * its range.
 */
#include "kernel/TickData.h"

#include <memory>

namespace N_ApKernel {

const char* const kszRangeToday = "當日TICK";
const char* const kszRangePrevious = "前日TICK";
const char* const kszRangeTwoDays = "雙日TICK";
const char* const kszRangeSameDay = "同日TICK";

N_System::N_Memory::C_SharePtr<T_TickData> T_TickData::oGetRange(int iIndex) const {
    const char* pszPart = nullptr;
    // Both two-day names give the current day at index 0 and the previous at 1. Index 2, or an
    // unknown range name, leaves pszPart null and returns the empty result that ends a caller's
    // loop.
    if (m_sRange == kszRangeTwoDays || m_sRange == kszRangeSameDay) {
        if (iIndex == 0) pszPart = kszRangeToday;
        if (iIndex == 1) pszPart = kszRangePrevious;
    } else if (m_sRange == kszRangePrevious || m_sRange == kszRangeToday) {
        if (iIndex == 0) pszPart = m_sRange == kszRangeToday ? kszRangeToday : kszRangePrevious;
    }
    if (!pszPart) return {};
    std::unique_ptr<T_TickData> pPart(pClone());
    if (!pPart) return {};
    pPart->vSetRange(pszPart);
    return N_System::N_Memory::C_SharePtr<T_TickData>(pPart.release());
}

}  // namespace N_ApKernel
