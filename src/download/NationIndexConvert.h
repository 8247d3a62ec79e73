#pragma once
// The international-index day conversion the NATIONAL_INDEX kind calls:
// in single-day mode it writes the history files of a day itself, in
// multi-day mode it fills the three maps and the writer writes them once.
// Until the converter is registered the kind traces its absence and keeps
// its stored day.
#include "history/HisRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using T_NationIndexDayRecord = KIV::CommonFloatRecord<short, 11>;
using T_NationIndexMinRecord = KIV::CommonFloatRecord<long, 7>;

struct T_NationIndexMaps {
    std::map<std::string, std::vector<T_NationIndexDayRecord>> mapDay;
    std::map<std::string, std::vector<T_NationIndexMinRecord>> map5;
    std::map<std::string, std::vector<T_NationIndexMinRecord>> map1;
};

class I_NationIndexConverter {
public:
    virtual ~I_NationIndexConverter() = default;
    virtual bool bConvertDay(bool bSingleDay, int32_t lDay, T_NationIndexMaps& maps) = 0;
    virtual bool bWriteCollected(T_NationIndexMaps& maps) = 0;
};

// Null: none (the default).
void vSetNationIndexConverter(I_NationIndexConverter* p);

// Free physical memory (KB) from which a range of days is collected at once.
constexpr int32_t kNationIndexMultiDayMemoryKB = 307200;

// The three debug dumps of the maps, "MIN1.txt", "MIN5.txt" and "Day.txt"
// in the working folder, truncated and rewritten.
void vWriteNationIndexDumps(const T_NationIndexMaps& maps);
