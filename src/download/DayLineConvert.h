#pragma once
// Day lines of a downloaded day: the stock file "<yyyymmdd>.dd5" (holding
// ".d_5") and the warrant file ".DD6" (holding ".D_6") become the day
// records of every listed and OTC stock, index class and warrant, with
// their week and month bars; the stock conversion also writes the day
// volumes (HIS\BROKER\StkVol.DB) and the advance/decline records of both
// markets. Each converter has a single-day form writing straight into the
// history files (sFolder: "" the working folder, else a prefix such as
// "cvstrans\\") and a multi-day form collecting into stores that
// bWriteDayMinFromMemory writes once per batch.
#include "download/TeleDayRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class C_TeleDayTable;

// Multi-day minute store: id text to its 32-byte records in file order.
using T_TeleMinStore = std::map<std::string, std::vector<KIV::MinRecord32>>;

bool bTransDayToMemory(int32_t lDay, T_TeleDayStore& tStore);
bool bTransDay(int32_t lDay, const std::string& sFolder);
bool bTransWarrantDayToMemory(int32_t lDay, T_TeleDayStore& tStore);
bool bTransWarrantDay(int32_t lDay, const std::string& sFolder);

// The advance/decline records of "1000" and "4000" (HIS\MISC\ADL) from the
// index-class rows of the loaded table; false when the folder cannot be
// made or a file failed to open (the other market is still written).
bool bTransADL(int32_t lDay, const C_TeleDayTable& table);

// Writes a batch: the stock day store, the stock minute store, then with
// warrants chosen (g_bTeleSubs) the warrant day and minute stores.
bool bWriteDayMinFromMemory(const T_TeleDayStore& tDay, const T_TeleMinStore& tMin, const T_TeleDayStore& tWarrantDay,
                            const T_TeleMinStore& tWarrantMin);

// The records (ascending keys) into the id's five-minute file: one replaces
// or is inserted, several replace the span they cover. 0 when empty or failed.
int iWriteMinuteList(const std::string& sId, const std::vector<KIV::MinRecord32>& v, bool bNoMap = false);
