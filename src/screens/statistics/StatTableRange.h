#pragma once
// What the range tables share around their screens: the date dialog over a
// result file's first and last reference days, and the visit's loop of
// compute, show and recompute. Included by the tables' sources only.
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/ScreenHelpers.h"
#include "lists/Shuttle.h"
#include "screens/statistics/StatTableScreen.h"
#include "screens/statistics/TableFile.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace N_StatTable {

// The dialog (or the test's answer when pfnSeam is set) with the two days
// preset; false when cancelled. The days come back ordered.
bool bAskStatDates(PFN_RunStatDates pfnSeam, int32_t iFirst, int32_t iLast, int32_t& iStartDay, int32_t& iEndDay);

// The dialog over the first and last reference days of 2330's file of a
// table (F_File, read by bGetLastKeys); false without that file (traced as
// pszMissing) or when cancelled.
template <class F_File>
bool bAskFileDates(PFN_RunStatDates pfnSeam, const char* pszMissing, int32_t& iStartDay, int32_t& iEndDay) {
    F_File f;
    int iFirst = 0, iLast = 0;
    const bool bKeys = f.bGetLastKeys("2330", iFirst, iLast);
    f.vClose();
    if (!bKeys) {
        iBugOut(0, "%s", pszMissing);
        return false;
    }
    return bAskStatDates(pfnSeam, iFirst, iLast, iStartDay, iEndDay);
}

// One visit of a range table: the result rows of the context's days (the
// file's range starts iStartShift days from the dialog's start), the screen
// over them, a new screen for a new range and the same one for a recompute.
// The next screen code: the chart's when a chart led elsewhere, else leave's.
template <class Screen, class Record, class ResultFile, class Leave>
int32_t iRunRangeTableVisit(T_StatTableContext& tContext, int iKind, int32_t iStartShift, const char* pszTag,
                            Leave fnLeave) {
    const int32_t n = iGetOldKindCount(iKind);
    std::unique_ptr<Screen> pScreen;
    std::vector<Record> vArray;
    bool bNewScreen = true;
    for (;;) {
        if (bNewScreen) pScreen = std::make_unique<Screen>();
        bNewScreen = false;
        try {
            vArray.assign(static_cast<size_t>(std::max<int32_t>(n, 0)), Record{});
        } catch (const std::bad_alloc&) {
            vShowErrorMessage(1, "", 0);
            iWaitKey();
            return fnLeave();
        }
        ResultFile tFile(iKind);
        T_ResultArray tArray = T_ResultArray::tOf(vArray);
        const int iCount = tFile.iGetResults(tContext.iStartDay + iStartShift, tContext.iEndDay, tArray);
        iBugOut(0, "%s 種類%d 筆數%d", pszTag, iKind, iCount);
        if (iCount <= 0) return fnLeave();
        if (!pScreen->bSetData(iCount, vArray.data(), iKind)) return fnLeave();
        std::string sStart, sEnd;
        N_Frame::sFormatRocDate(tContext.iStartDay, sStart);
        N_Frame::sFormatRocDate(tContext.iEndDay, sEnd);
        if (!pScreen->bShow(&tContext, sStart, sEnd)) return fnLeave();
        const int32_t r = pScreen->iRun();
        if (r == STAT_NEW_RANGE) {
            bNewScreen = true;
            continue;
        }
        if (r == STAT_RECOMPUTE) continue;
        if (r == STAT_CHART_EXIT) {
            if (tContext.pNavigator) tContext.pNavigator->iSetListType(1);
            return tContext.iScreenCode;
        }
        return fnLeave();
    }
}

}  // namespace N_StatTable
