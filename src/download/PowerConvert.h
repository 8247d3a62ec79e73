#pragma once
// Long/short power of a downloaded day: the file "<yyyymmdd>.IBS", a zlib
// block stream of one data set whose tables "IBS;yyyymmdd;x" hold the
// minute snapshots of the two market series "M_010300" and "M_020300".
// Every fifth snapshot after the first becomes a five-minute record
// (HIS\IBS\MIN5), the last one the day record (HIS\IBS\DAY) with its week
// and month folds.
#include "history/HisRecord.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class C_DataSetTable;

using T_PowerRecord = KIV::CommonRecord<long, 26>;
// Series id to its records.
using T_TelePowerStore = std::map<std::string, std::vector<T_PowerRecord>>;

// Multi-day form; the result of the last table converted (false when the
// file is missing, cannot be read or holds no usable table).
bool bTransPowerToMemory(int32_t lDay, T_TelePowerStore& tDayStore, T_TelePowerStore& tMinStore);
// Single-day form, writing into the files; sFolder "" the working folder.
bool bTransPower(int32_t lDay, const std::string& sFolder);
bool bWritePowerFromMemory(const T_TelePowerStore& tDayStore, const T_TelePowerStore& tMinStore);

// The data set of a ".IBS" stream; false when the stream failed.
bool bReadPowerSet(std::istream& in, class C_DataSet& ds);
// The day of a table name "IBS;yyyymmdd;x"; false for any other name.
bool bPowerTableDay(const std::string& sName, int32_t& lDay);
// One table's two series: the five-minute records and the day record of
// each (an empty series has none). False when the series sizes differ.
struct T_PowerDay {
    std::vector<T_PowerRecord> avFive[2];
    std::vector<T_PowerRecord> avDay[2];  // none or one
};
bool bPowerFromTable(C_DataSetTable& tTable, int32_t lDay, T_PowerDay& tOut);

extern const char* const kPowerSeriesIds[2];
