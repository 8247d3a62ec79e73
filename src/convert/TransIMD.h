#pragma once
// The international stocks' and raw materials' day files ("<yyyymmdd>.IMD",
// ".IMD2"): zlib block streams of a data set whose tables "ISTKDLYData"
// (kind 464, the symbol a name and a folder joined by ';') and "MTDLYData"
// (kind 480) hold a row per symbol and day, converted into the symbols'
// float day histories. In single-day mode each row is written at once; in
// multi-day mode rows are gathered by "<kind>,<symbol>" and bWriteImdMap
// writes each symbol's file once.
#include "history/HisRecord.h"
#include "download/TeleServices.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class C_DataSetTable;

using T_ImdDayRecord = KIV::CommonFloatRecord<short, 11>;
using T_ImdDayMap = std::map<std::string, std::vector<T_ImdDayRecord>>;

class C_TransIMD {
public:
    explicit C_TransIMD(bool bSingleDay) : m_bSingleDay(bSingleDay) {}

    // sFolder ends in '\' (empty: the working folder). True when the file
    // was read and the last table handled converted.
    bool bReadImdFile(int32_t lDay, T_ImdDayMap& map, const std::string& sFolder = "");
    bool bReadImd2File(int32_t lDay, T_ImdDayMap& map, const std::string& sFolder = "");
    // False only after an exception.
    bool bConvertImdTable(C_DataSetTable* pTable, const std::string& sTable, T_ImdDayMap& map);
    // Multi-day mode only (false at once in single-day mode).
    bool bWriteImdMap(T_ImdDayMap& map);

    bool bSingleDay() const { return m_bSingleDay; }

private:
    bool bReadFile(int32_t lDay, T_ImdDayMap& map, const std::string& sFolder, const char* pszExt);
    bool m_bSingleDay;
    int32_t m_lDay = 0;
};

// The download's service: single days written at once, multi-day runs
// gathered here until bWriteImdDays.
class C_RawMaterialsService : public I_RawMaterialsConversion {
public:
    bool bConvertImdDay(int32_t lDay, bool bSecondForm, bool bSingleDay) override;
    bool bWriteImdDays() override;

private:
    T_ImdDayMap m_mapGathered;
};
