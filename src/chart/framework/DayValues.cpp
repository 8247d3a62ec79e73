#include "chart/framework/DayValues.h"

#include "chart/framework/GridRec.h"
#include "chart/framework/TekDoc.h"

bool bNextDayValues(T_DAY_CURSOR& rCursor, T_DAY_VALUES& rRecord) {
    if (rCursor.iTaken < 0) rCursor.iTaken = 0;
    ++rCursor.iTaken;
    if (static_cast<size_t>(rCursor.iTaken) > rCursor.vRecords.size()) return false;
    rRecord = rCursor.vRecords[static_cast<size_t>(rCursor.iTaken - 1)];
    return true;
}

namespace {
// A minute bar takes a day's record from noon of that day on; the other
// documents compare whole days.
int64_t llDayValuesKey(const T_DAY_VALUES& r, bool bMinutes) {
    return bMinutes ? static_cast<int64_t>(r.iDay) * 86400 + 43200 : r.iDay;
}
}  // namespace

void vLayDayValuesOnBars(std::vector<T_DAY_VALUES>& vOut, const C_TEK_DOC& oDoc, T_DAY_CURSOR& rCursor) {
    vOut.clear();
    // The document holds as many bars as it has K records.
    const size_t uBars = static_cast<size_t>(oDoc.iGetRecordCount());
    if (uBars == 0) return;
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
    while (vOut.size() < uBars) vOut.push_back(tCurrent);
}
