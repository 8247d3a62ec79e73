#pragma once
// The price-volume day archives of the history download: "<yyyymmdd>.PQ4"
// (listed and OTC stocks) and ".PQ5" (warrants), zip archives of ".P_4" and
// ".P_5": an 8-byte header {u16 day, i32 offset of the first commodity,
// u16 number of type records}, 5-byte type records {u8 market type, u32
// commodities}, then per commodity {u16 number in its type's name table,
// i16 N, u8 flags (bit 3: bits 0-2 are the prices' decimals, else 2),
// N x {i32 price, i32 volume}}. Each commodity's day goes into its
// price-volume history file, at once (single-day) or gathered in a map and
// written once per batch (multi-day).
#include "download/TeleServices.h"
#include "history/PQHisFileFormat.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using T_PQ_DAY_MAP = std::map<std::string, std::map<uint16_t, std::vector<T_PQ_ITEM>>>;

#pragma pack(push, 1)
struct T_PQFileHeader {
    uint16_t wDay;
    int32_t lFirstOffset;
    uint16_t wTypes;
};
struct tPQ_Data_info {
    uint8_t byType;
    uint32_t uCount;
};
struct T_PQCommodityHead {
    uint16_t wNumber;
    int16_t sPairs;
    uint8_t byFlags;
};
#pragma pack(pop)
static_assert(sizeof(T_PQFileHeader) == 8 && sizeof(tPQ_Data_info) == 5 && sizeof(T_PQCommodityHead) == 5);

// iKind 0: ".PQ4"/".P_4", 1: ".PQ5"/".P_5". sFolder ends in '\' (empty:
// the working folder). True when the unpacked file is there afterwards.
bool bUnzipPQFiles(int32_t lDay, int iKind, const std::string& sFolder);
// 1 converted, 0 a file-level failure.
int iConvertPQFilesOneDay(int iKind, int32_t lDay, const std::string& sFolder);
// The unpacked file into the map (sFolder empty: the working folder, where
// the history download keeps its files).
bool bReadPQFileMultiDay(int iKind, int32_t lDay, T_PQ_DAY_MAP& map, const std::string& sFolder = "");
// 2 every file written, 1 an empty map, a file that would not open or an
// exception, 0 a new file that would not open a second time; the map is
// emptied.
int iWritePQDayMap(T_PQ_DAY_MAP& map);
// First and last day of the history of 2330 (of any commodity).
bool bGetPQDayRange(int32_t& lFirst, int32_t& lLast);
bool bGetPQDayRangeOf(const std::string& sCode, int32_t& lFirst, int32_t& lLast);
// The prices of a record of iRecordDecimals brought to the commodity's.
int32_t lPQScaledPrice(int32_t lPrice, int iRecordDecimals, int iCommodityDecimals);

// The download's service of the price-volume files.
class C_PriceVolumeService : public I_PriceVolumeConversion {
public:
    bool bUnzipPQFiles(int32_t lDay, int iType, const std::string& sFolder) override;
    bool bConvertPQFilesOneDay(int32_t lDay, int iType, const std::string& sFolder) override;
    bool bGetPQDateRange(int32_t& lFirst, int32_t& lLast) override;
    bool bReadPQFilesToMemory(int32_t lDay, int iType, const std::string& sFolder) override;
    int iWritePQFromMemory() override;
    void vFreePQMemory() override;

private:
    T_PQ_DAY_MAP m_mapGathered;
};
