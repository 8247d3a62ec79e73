#pragma once
// The computed fields of the stock layouts that come from the derived-data
// threads: the day moving averages and the long and short averages, the
// previous reference price and the period changes (history manager), and
// the fundamental, margin, institutional and lending values (chip-analysis
// store), with their conversions. The two stores answer through the small
// interfaces below; the derived-data module implements them.
#include "markets/stock/StockDerivedData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_ApKernel::N_Kernel {

// One stock's window sums for a period (the history manager decides the
// windows by whether its newest day bar is today).
struct T_MaSums {
    int32_t iDay = 0;      // D: day number of the newest day bar
    uint32_t uCount = 0;   // C: number of day bars
    int64_t llCurrent = 0;
    int64_t llPrevious = 0;
    int64_t llPreviousNoTrade = 0;
    int64_t llSecond = 0;
    int64_t llSecondNoTrade = 0;
};

struct T_HisBar {
    int32_t iDay = 0;  // day number (week, month, quarter and year bars too)
    float fClose = 0.0f;
};

enum E_BarList { BARS_DAY, BARS_WEEK, BARS_MONTH, BARS_QUARTER, BARS_YEAR };

class I_StockHistorySource {
public:
    virtual ~I_StockHistorySource() = default;
    // bLongShort: the long/short entry (periods 60 and 20).
    virtual bool bGetSums(const std::string& sCode, int iPeriod, bool bLongShort, T_MaSums& t) = 0;
    // Oldest first; false when the stock has no such list.
    virtual bool bGetBars(const std::string& sCode, E_BarList eList, std::vector<T_HisBar>& v) = 0;
};

class I_StockChipSource {
public:
    // Values the fields read beside the one named by their own index.
    enum : int { kDayTradeValue = 1000, kDayTradeCount = 1001, kLendingEarlier = 1002 };
    virtual ~I_StockChipSource() = default;
    // The stored value of a field (its layout index), unconverted.
    virtual bool bGetValue(const std::string& sCode, int iItem, double& dValue) = 0;
    virtual bool bGetCapital(const std::string& sCode, int32_t& iCapital) = 0;
};

class C_StockDerivedFields : public I_StockDerivedData {
public:
    // Null sources read as absent; the moving-average periods come from the
    // day average settings unless given.
    C_StockDerivedFields(I_StockHistorySource* pHistory, I_StockChipSource* pChip);
    void vSetPeriods(const int (&aiPeriods)[5]);

    bool bGetInt32(int iField, const std::string& sCode, int32_t iLast, int32_t& iValue) override;
    bool bGetDouble(int iField, const std::string& sCode, int32_t iLast, int32_t iDecimals, double& dValue) override;

    // Same period as the trade date: weeks from Monday, calendar months,
    // "quarters" of year * 10 + month / 4 (the rule the stored bars use:
    // {1-3}, {4-7}, {8-11}, {12}), years.
    static bool bSamePeriod(E_BarList eList, int32_t iTradeDay, int32_t iBarDay);

private:
    bool bAverage(int iField, const std::string& sCode, int32_t iLast, double& dValue);
    bool bPeriodChange(E_BarList eList, const std::string& sCode, int32_t iLast, double& dValue);
    bool bChip(const std::string& sCode, int iItem, double& d);

    I_StockHistorySource* m_pHistory;
    I_StockChipSource* m_pChip;
    int m_aiPeriods[5];
};

}  // namespace N_ApKernel::N_Kernel
