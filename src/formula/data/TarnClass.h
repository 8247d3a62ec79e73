#pragma once
// The history reader of the formula series: one requested series (a
// StockID text, a field and a period or supplementary kind) loaded from the
// minute, day and week/month history files or from the daily statistics,
// one value and one time per stored bar, oldest first. Loads are cached per
// reader object.
#include "feed/NameID.h"
#include "foundation/StockInfoKeys.h"
#include "formula/RawSeries.h"
#include "formula/data/ExRights.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace N_FormulaData {

class I_StockKeySources;
class I_TopJPSource;

// What the reader asks of a commodity, taken once per StockID text.
struct T_TarnCommodity {
    bool bValid = false;          // resolved (an international symbol counts)
    bool bIntlIndex = false;      // served by the international-index kernel
    bool bForex = false;          // served by the exchange-rate kernel
    bool bInterface = false;      // status and ticks through the kernel interfaces
    bool bFuturesLocator = false; // its locator is a futures contract
    std::string sContractCode;    // the contract code text when it is
    uint8_t byFirst = 0;          // the commodity's first key byte
    int iQuoteDecimals = 0;       // quote field 47
    int iFloatDecimals = 0;       // decimal places of its float files
    T_StockInfoKeys tKey;         // the commodity's key
    T_NameID tIdName;             // symbol record of an international commodity
    int iMarketKind = 0;          // market kind of its float files
};

class I_TarnSources {
public:
    virtual ~I_TarnSources() = default;
    virtual T_TarnCommodity tCommodity(const char* pszStockID) = 0;
    // Day number of the current trade day.
    virtual int iTradeDay() = 0;
    // 1: the symbol's float day series shows the volume, 0: the trade money,
    // -1: the mapping table is missing.
    virtual int iIntlShowsVolume(const char* pszSymbol) = 0;
    virtual I_StockKeySources* pKeySources() = 0;
    virtual I_TopJPSource* pTopJP() = 0;
};

// The program's: the commodities of the data manager, the commodity
// service's trade day, Mapping.TBL and the large-trader store.
I_TarnSources& rProgramTarnSources();

class FS_C_HisFileFont {
public:
    virtual ~FS_C_HisFileFont() = default;
    virtual int iLoadSeries(T_RawSeries& r) = 0;
    virtual int iCacheCount() = 0;
};

// Cache key of a load: the id text (case ignored), period, field, parameters.
struct T_SeriesCacheKey {
    std::string sId;
    uint16_t wPeriod = 0;
    uint16_t wField = 0;
    double adParam[10] = {};
};
bool bSeriesKeyLess(const T_SeriesCacheKey& a, const T_SeriesCacheKey& b);

class C_TarnClass : public FS_C_HisFileFont {
public:
    // pSources null: the program's.
    explicit C_TarnClass(I_TarnSources* pSources = nullptr);
    int iLoadSeries(T_RawSeries& r) override;
    int iCacheCount() override { return static_cast<int>(m_mapCache.size()); }

    // Joins a loaded day series into week (4) or month (5) bars of rTarget;
    // the number of times of the target.
    static int iGroupByPeriod(const T_RawSeries& rDays, T_RawSeries& rTarget);

    // Loads that reached a file (for tests of the cache).
    int m_iFileReads = 0;

private:
    struct T_Less {
        bool operator()(const T_SeriesCacheKey& a, const T_SeriesCacheKey& b) const { return bSeriesKeyLess(a, b); }
    };
    bool bFindCachedSeries(const T_SeriesCacheKey& k, T_RawSeries& r) const;
    void vStoreCachedSeries(const T_SeriesCacheKey& k, const T_RawSeries& r);

    // One lookup per text and reader.
    const T_TarnCommodity& rCommodity(const std::string& sText);
    int iLoadPeriod(T_RawSeries& r);
    int iLoadDayThenGroup(T_RawSeries& r);
    int iStockMinutes(T_RawSeries& r, const T_TarnCommodity& c, bool bFive);
    int iFloatMinutes(T_RawSeries& r, const T_TarnCommodity& c, bool bFive);
    int iFuturesMinutes(T_RawSeries& r, const T_TarnCommodity& c, int iParsedKind, const T_StockInfoKeys& tParsed,
                        bool bFive);
    int iStockDays(T_RawSeries& r, const T_TarnCommodity& c);
    int iFloatDays(T_RawSeries& r, const T_TarnCommodity& c);
    int iFuturesDays(T_RawSeries& r, const T_TarnCommodity& c, int iParsedKind);
    int iWeekMonth(T_RawSeries& r, const T_TarnCommodity& c);

    std::map<T_SeriesCacheKey, T_RawSeries, T_Less> m_mapCache;
    C_ExRights m_oExRights;
    std::map<std::string, T_TarnCommodity> m_mapCommodities;
    I_TarnSources* m_pSources;
};

// The file identifier of a StockID text: at most uKeep characters, or the
// contract code of a futures locator beginning with '7' or '9' (with ".%d"
// of the first byte's last digit when its fifth character is not A or B).
std::string sSeriesFileId(const char* pszStockID, size_t uKeep, const T_TarnCommodity& c);

}  // namespace N_FormulaData
