/*
 * Gets a day range from the callback or, without one, the modal date dialog, and returns it in
 * ascending order.
 */
#include "screens/statistics/StatTableRange.h"

#include "gui/DateRange.h"

#include <utility>

namespace N_StatTable {

bool bAskStatDates(PFN_RunStatDates pfnSeam, int32_t iFirst, int32_t iLast, int32_t& iStartDay, int32_t& iEndDay) {
    // Locals take the answer, so a cancel leaves the caller's days unchanged.
    int32_t a = 0, b = 0;
    if (pfnSeam) {
        if (!pfnSeam(iFirst, iLast, a, b)) return false;
    } else {
        N_DialogBoxes::C_DateRange d(true);
        d.m_iMinDay = iFirst;
        d.m_iMaxDay = iLast;
        if (!d.bDoModal()) return false;
        a = d.m_iStartDay;
        b = d.m_iEndDay;
    }
    if (a > b) std::swap(a, b);
    iStartDay = a;
    iEndDay = b;
    return true;
}

}  // namespace N_StatTable
