#pragma once
// The international indexes' day files of the history download: two
// data sets a day ("<yyyymmdd>.FFA" kind 0, ".FFI" kind 1, "ZIP" packing),
// each with a day, a 5-minute and a 1-minute table, converted into every
// symbol's float day and minute histories (foreign exchange under kind
// 1024, everything else under 1584). In single-day mode each day is written
// as it is read; in multi-day mode the records go into the caller's maps
// and bWriteCollected writes them once.
#include "download/NationIndexConvert.h"
#include "download/TeleServices.h"

#include <cstdint>
#include <string>

class C_DataSetTable;

class TELE_TRANS_NATIONAL_INDEX {
public:
    bool m_bSingleDay = true;
    int32_t m_iDate = 0;

    // Kind 0, then kind 1; the result of kind 1.
    bool bConvertDay(int32_t lDay, T_NationIndexMaps& maps, const std::string& sFolder = "");
    // One file; true when its three tables converted.
    bool bTransTodayNatioalIndexByType(int32_t lDay, T_NationIndexMaps& maps, int iKind, const std::string& sFolder);
    bool bConvertDayTable(C_DataSetTable* pTable, T_NationIndexMaps& maps);
    bool bConvertMinTable(C_DataSetTable* pTable, T_NationIndexMaps& maps, bool bFiveMinute);
    // Multi-day mode: every map holding records is written; false in
    // single-day mode, when all three maps are empty, or on an exception.
    bool bWriteCollected(T_NationIndexMaps& maps);

    // 1024 for the exchange rates' codes, 1584 for every other.
    static int iMarketKindOf(const std::string& sCode);

private:
    const char* pszMode() const { return m_bSingleDay ? "單" : "多"; }
    std::string m_sRunLabel;
};

// The converter the NATIONAL_INDEX kind calls with its own maps, and the
// download's service of the same files, which gathers a multi-day run in
// maps of its own; one object of the program serves both.
class C_NationIndexService : public I_NationIndexConverter, public I_NationalIndexConversion {
public:
    bool bConvertDay(bool bSingleDay, int32_t lDay, T_NationIndexMaps& maps) override;
    bool bWriteCollected(T_NationIndexMaps& maps) override;
    bool bConvertNationalIndexDay(int32_t lDay, bool bSingleDay) override;
    bool bWriteNationalIndexDays() override;

private:
    T_NationIndexMaps m_tGathered;
};
