#pragma once
// The futures large traders' day: the archive yyyymmdd.TLD holding the data
// file yyyymmdd.TL_, whose records (the positions of the five and ten
// largest traders and of the specific institutional traders, per contract)
// go into the large-trader store HIS\MISC\TJP\TOPJP, the near-month day
// files and the week and month files (HIS\TLD).
//
// Data file: records of B bytes, little-endian; record 0 the header (A at
// offset 2, B at 6, C at 10), then C data records of which the first
// min(B, 55) bytes form a T_LargeTradeRecord.
#include "history/TopJPDB.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class I_TeleConvertEnv;

using T_LargeTradeRecord = T_TopJPRecord;

// The first five bytes (month, product index, route, put/call) read as a
// little-endian 40-bit number: put/call, route, index high, index low, month.
uint64_t uLargeTradeKey(const T_LargeTradeRecord& r);

class L_TFE_LargeTrade {
public:
    L_TFE_LargeTrade() = default;
    virtual ~L_TFE_LargeTrade();
    L_TFE_LargeTrade(const L_TFE_LargeTrade&) = delete;
    L_TFE_LargeTrade& operator=(const L_TFE_LargeTrade&) = delete;

    bool bInit();
    // False for a header whose record size is below 6 or beyond the file,
    // A above B, or a length other than C + 1 records of B bytes.
    bool bLoadFile(const std::string& sPath);
    bool bBuildIndex();
    T_LargeTradeRecord* pFindRecord(const T_LargeTradeRecord& tKey);
    T_LargeTradeRecord* pAddRecord(const T_LargeTradeRecord& tKey);
    void vFreeTable();
    // The records in key order (futures, then calls, then puts).
    std::vector<const T_LargeTradeRecord*> vRecords() const;

    bool m_bLoaded = false;
    bool m_bIndexed = false;

private:
    std::map<uint64_t, T_LargeTradeRecord> m_mapRecords;
    T_LargeTradeRecord* m_pLast = nullptr;
};

// sFolder empty (the data root) or ending in '\'. pEnv: the download's
// message line (null: none).
bool bConvertLargeTradeDay(int32_t lDay, const std::string& sArchiveExt, const std::string& sDataExt, bool bDelete,
                           const std::string& sFolder, I_TeleConvertEnv* pEnv = nullptr);
bool bConvertLargeTradeFile(const std::string& sPath, int32_t lDay, I_TeleConvertEnv* pEnv = nullptr);
// Keeps the store's days from its newest day less 90.
bool bPruneTopJP();
