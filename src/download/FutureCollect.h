#pragma once
// Several downloaded futures days at once: each day's day and minute files
// are read into memory, grouped by the contract's history file, and every
// file is then opened and written once. Near/far alias files are written
// as each day is collected. A contract whose new file does not exist yet
// has its old-path history copied in first, as the day-by-day conversion
// does; nothing is written to the old paths.
#include "download/FutureConvert.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

template <class Record>
struct T_FutureCollected {
    T_FutureKey tKey;
    std::vector<Record> v;
};
// History-file path (new path) to the contract's records in collection order.
using T_FutureDayMap = std::map<std::string, T_FutureCollected<KIV::DayRecord46>>;
using T_FutureMinMap = std::map<std::string, T_FutureCollected<KIV::MinRecord32>>;

// The day's pair "yyyymmdd.<packed>" / "yyyymmdd.<unpacked>" in the working
// folder: the packed file unpacked when present, then the unpacked one
// collected; false when it is missing or cannot be read.
bool bLoadFutureDayFile(int32_t lDay, const char* pszPacked, const char* pszUnpacked, T_FutureDayMap& mapDay);
bool bLoadFutureMinFile(int32_t lDay, const char* pszPacked, const char* pszUnpacked, T_FutureMinMap& map1,
                        T_FutureMinMap& map5);
bool bCollectFutureDayFile(const std::string& sName, int32_t lDay, T_FutureDayMap& mapDay);
bool bCollectFutureMinFile(const std::string& sName, int32_t lDay, T_FutureMinMap& map1, T_FutureMinMap& map5);
bool bCollectFutureMinRecords(const T_FutureKey& k, KIV::MinRecord32* p, int n, uint8_t byNearFar, T_FutureMinMap& map1,
                              T_FutureMinMap& map5);
// Writes every non-empty array in one write, day map first, and empties the
// maps; false (traced with the path and stage) when a write threw.
bool bWriteCollectedFutureFiles(T_FutureDayMap& mapDay, T_FutureMinMap& map1, T_FutureMinMap& map5);
