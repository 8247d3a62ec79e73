#pragma once
// The emerging stocks' day lines (kind "OCS", 興櫃日線): a day's ".d_2"
// (or its archive ".dd2") into every emerging stock's day, week and month
// files, one day at a time or, with the memory for it, a range collected
// first and written once; and the drop folder's one-day form.
#include "history/HisRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace N_TeleHistory {

// The code's records of a batch, codes ascending, days in the order read.
using T_OcsDayStore = std::map<std::string, std::vector<KIV::DayRecord46>>;

// One day into the files (every emerging row, whatever its start day);
// false when the day's files are missing or cannot be read.
bool bConvertOcsDay(int32_t lDay);
// One day into the store (rows whose stock starts after the day skipped).
bool bLoadOcsDays(int32_t lDay, T_OcsDayStore& tStore);
// Writes the store's lists and empties it; false when a list failed (the
// others are still written).
bool bWriteOcsAccumulated(T_OcsDayStore& tStore);
// The drop folder's day ("cvstrans\"): as bConvertOcsDay, skipping the
// stocks that start after the day.
bool bConvertOcsDropDay(int32_t lDay);

}  // namespace N_TeleHistory
