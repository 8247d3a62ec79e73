/*
 * Spreads a date-ordered list of daily records over a chart's bars in one forward pass, reading
 * one record ahead to know when the current one stops applying. The cursor belongs to the caller
 * and moves on with each record read, so laying starts wherever it stands.
 */
#include "chart/framework/DayValues.h"

#include "chart/framework/GridRec.h"
#include "chart/framework/TekDoc.h"

#include <algorithm>

bool bNextDayValues(T_DAY_CURSOR& rCursor, T_DAY_VALUES& rRecord) {
    if (rCursor.iTaken < 0) rCursor.iTaken = 0;
    // The count also rises past the end, so a finished cursor keeps answering false.
    ++rCursor.iTaken;
    if (static_cast<size_t>(rCursor.iTaken) > rCursor.vRecords.size()) return false;
    rRecord = rCursor.vRecords[static_cast<size_t>(rCursor.iTaken - 1)];
    return true;
}

namespace {
// A minute bar takes a day's record from noon of that day on; the other
// documents compare whole days.
int64_t llDayValuesKey(const T_DAY_VALUES& r, bool bMinutes) {
    // Day 10 gives 10 * 86400 + 43200 = 907200 on minute bars; widening first keeps late days from
    // overflowing 32 bits.
    return bMinutes ? static_cast<int64_t>(r.iDay) * 86400 + 43200 : r.iDay;
}
}  // namespace

void vLayDayValuesOnBars(std::vector<T_DAY_VALUES>& vOut, const C_TEK_DOC& oDoc, T_DAY_CURSOR& rCursor) {
    vOut.clear();
    const size_t uRecords = static_cast<size_t>(oDoc.iGetRecordCount());
    if (uRecords == 0) return;
    // The bars loaded from the history take the records; live bars after
    // them repeat the last values.
    const size_t uBars = oDoc.m_iLoadedCount > 0 ? std::min(uRecords, static_cast<size_t>(oDoc.m_iLoadedCount)) : uRecords;
    const bool bMinutes = oDoc.m_iKind == 3 || oDoc.m_iKind == 4;
    T_DAY_VALUES tCurrent;
    T_DAY_VALUES tNext;
    if (bNextDayValues(rCursor, tNext)) {
        bool bExhausted = false;
        while (vOut.size() < uBars && !bExhausted) {
            T_GRID_REC r;
            oDoc.pGetRecord(&r, static_cast<int>(vOut.size()));
            const int64_t llBar = bMinutes ? static_cast<int64_t>(r.lTime) : static_cast<int64_t>(r.lTime) / 86400;
            if (llBar >= llDayValuesKey(tNext, bMinutes)) {
                // Several records may fall due between two bars: with records for days 5, 6 and 7,
                // a bar of day 6 following one of day 4 takes record 6 and leaves 7 waiting in
                // tNext.
                do {
                    tCurrent = tNext;
                    if (!bNextDayValues(rCursor, tNext)) {
                        bExhausted = true;
                        break;
                    }
                } while (llDayValuesKey(tNext, bMinutes) <= llBar);
            }
            vOut.push_back(tCurrent);
        }
    }
    while (vOut.size() < uRecords) vOut.push_back(tCurrent);
}
