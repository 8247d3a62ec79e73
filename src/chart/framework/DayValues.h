#pragma once
// Daily records laid on chart bars: a date-ordered list of per-day value
// pairs (daily market statistics) spread over a chart document so that every
// bar carries the values of the latest record in force at that bar.
#include <cstdint>
#include <vector>

class C_TEK_DOC;

struct T_DAY_VALUES {
    int32_t iDay = 0;  // days since 1970-01-01
    int32_t iValue1 = 0;
    int32_t iValue2 = 0;
};

// The records taken so far and the date-ordered list they come from.
struct T_DAY_CURSOR {
    int32_t iTaken = 0;
    std::vector<T_DAY_VALUES> vRecords;
};

// Counts one more record as taken and copies it; false past the list's end.
bool bNextDayValues(T_DAY_CURSOR& rCursor, T_DAY_VALUES& rRecord);

// One record per K record of the document: zeros before the first daily
// record, then the latest record in force (on minute documents from noon of
// its day, on the others from its day); bars past the loaded ones and past
// the last record repeat the last values.
void vLayDayValuesOnBars(std::vector<T_DAY_VALUES>& vOut, const C_TEK_DOC& oDoc, T_DAY_CURSOR& rCursor);
