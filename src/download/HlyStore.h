#pragma once
// The long/short line store HIS\HLY.set: per trading day how many listed
// and OTC stocks stand above (rising) and below (falling) their 5- to
// 240-day lines, merged from the day files "<yyyymmdd>.HLY" the server
// sends, and read by the new-high and new-low chart. The store is replaced
// as a whole (a new file beside it, then renamed over it), so a reader on
// another thread never sees half a file.
#include <cstdint>
#include <map>
#include <string>

class C_DataSetTable;

struct T_HLYRecord {
    int32_t Date = 0;
    int32_t alCount[7] = {};  // the 5, 10, 20, 40, 60, 120 and 240-day lines
    // The field-wise sum with a record of the same Date; a zeroed record otherwise.
    T_HLYRecord Plus(const T_HLYRecord& o) const;
};
using T_HLYSeries = std::map<int32_t, T_HLYRecord>;

class T_HLYData {
public:
    static const char* const kSeriesNames[4];  // RISE_STK, FALL_STK, RISE_OTC, FALL_OTC
    static const int kLines[7];

    // The four series from the store; empty when it is missing. False (traced)
    // when the file is there but cannot be read: the series are left empty.
    bool bLoad();
    bool bSave();
    // Loads, merges one day's "HLYData" rows (null: no such table, four zero
    // records), saves.
    bool bMergeDay(int32_t lDay, C_DataSetTable* pTable);
    // 0-3 one series, 4 listed plus OTC rising, 5 falling, 6 nothing.
    void vGetSeries(int iType, T_HLYSeries& rOut);

    T_HLYSeries m_amSeries[4];
};

// The store's path.
constexpr const char* kHlyStorePath = "HIS\\HLY.set";

// sFolder + <day>.HLY merged into the store: "cvstrans\\" the drop folder,
// "" the working folder where the download leaves it. False when the file is
// missing or cannot be read.
bool bTransHLY(int32_t lDay, const std::string& sFolder = "cvstrans\\");
