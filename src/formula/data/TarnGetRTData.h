#pragma once
// The real-time series reader: today's bars of every formula series from
// the live market (one-minute records of stocks and interface commodities,
// the minute arrangement of futures and options, the current records for
// the day bar), appended to or replacing the bars of the current trade day.
// It reaches the market through the formula data manager and asks the
// commodity service for sessions and the trade day.
#include "formula/RawSeries.h"
#include "formula/data/FS2DataManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct T_GuessTable;

namespace RTData {

using N_FormulaData::T_RawSeries;

class FS_RealTimeClassFont {
public:
    virtual ~FS_RealTimeClassFont() = default;
    // Sessions of a code (at most iMax pairs) and whether it is an
    // international symbol; EXP_CommodityServiceAbsent without a service.
    virtual int iGetSessions(const char* pszCode, bool& bInternational, T_MinutePair* pPairs, int iMax) = 0;
    virtual bool bHasNewRealTime(const T_RawSeries& r) = 0;
    virtual void vRefreshSeries(std::vector<T_RawSeries>& vSeries) = 0;
    // Today's base bars of the series' field (minute keys for the minute
    // kinds, cleared first; day numbers for the others, appended); the
    // trade day, or -1 for trade day 0, another period kind or a failure.
    virtual int iGetBaseBars(const T_RawSeries& r, std::vector<double>& vValues, std::vector<int32_t>& vTimes) = 0;
};

// What the reader reads besides the data manager's market.
class I_RealTimeInputs {
public:
    virtual ~I_RealTimeInputs() = default;
    // Day number of the commodity service's trade date.
    virtual int iTradeDay() = 0;
    // The session length in minutes, 0 while unset.
    virtual int iTradingMinutes() = 0;
    // The market clock as a seconds count.
    virtual int64_t llNowSeconds() = 0;
    // The estimated-volume table, null while none is loaded.
    virtual std::shared_ptr<const T_GuessTable> pGuessTable() = 0;
    // The commodity key kind of a StockID text: 0 stock or index, 1 futures,
    // 2 option, 3 international symbol, -1 invalid or empty.
    virtual int iKeyKind(const char* pszStockID) = 0;
};
// The program's: the commodity service's trade day, the trading minutes,
// the market clock, GUESS.DAT and the formula commodity key.
I_RealTimeInputs& rProgramRealTimeInputs();

// The estimated whole-day volume's one-entry memory.
struct T_EstimateMemory {
    double dVolume = 0;
    bool bSet = false;
    int iMinuteOfDay = 0;  // the clock when the volume last changed
};

// The estimated whole-day volume of a day's volume so far at the clock's
// minute of the day; 0 without a table, before 09:00 or after the session.
double dEstimateDayVolume(double dVolume, int iMinuteOfDay, int iSessionMinutes, const T_GuessTable* pTable,
                          T_EstimateMemory& rMemory);

class C_TarnGetRTData : public FS_RealTimeClassFont {
public:
    // Null arguments: the program's market and inputs.
    explicit C_TarnGetRTData(std::unique_ptr<N_FormulaData::I_ManagerMarket> pMarket = nullptr,
                             I_RealTimeInputs* pInputs = nullptr);
    ~C_TarnGetRTData() override;

    int iGetSessions(const char* pszCode, bool& bInternational, T_MinutePair* pPairs, int iMax) override;
    bool bHasNewRealTime(const T_RawSeries& r) override;
    void vRefreshSeries(std::vector<T_RawSeries>& vSeries) override;
    int iGetBaseBars(const T_RawSeries& r, std::vector<double>& vValues, std::vector<int32_t>& vTimes) override;

    const std::vector<double>& vBaseCloses() const { return m_vBaseCloses; }

private:
    struct T_BaseBar {
        float fClose = 0, fOpen = 0, fHigh = 0, fLow = 0, fVolume = 0;
    };
    int iGetMinuteBaseBars(const T_RawSeries& r, std::vector<double>& vValues, std::vector<int32_t>& vTimes);
    int iBarsFromMinuteRecords(const T_RawSeries& r, std::vector<T_BaseBar>& vBars, std::vector<int32_t>& vTimes);
    int iBarsFromArrangement(const T_RawSeries& r, std::vector<double>& vValues, std::vector<int32_t>& vTimes);
    void vGetDayBaseBar(const T_RawSeries& r, int iTradeDay, std::vector<double>& vValues,
                        std::vector<int32_t>& vTimes);
    bool bGetTodayBar(const T_RawSeries& r, int iTradeDay, double (&adK)[5], int32_t& iDay);
    int iKeyKindOf(const char* pszStockID);
    double dFieldOfK(const T_RawSeries& r, const double (&adK)[5]);
    void vUpdate(T_RawSeries& r);
    void vUpdateMinute(T_RawSeries& r, int nSessions, const std::vector<double>& vValues,
                       const std::vector<int32_t>& vTimes);
    void vUpdateDay(T_RawSeries& r, const std::vector<double>& vValues, const std::vector<int32_t>& vTimes);

    std::vector<double> m_vBaseCloses;
    std::vector<N_FormulaData::T_MinuteBar> m_vRecords;  // the last first pass's, kept for its capacity
    N_FormulaData::C_FS2DataManager m_oDataManager;
    I_RealTimeInputs* m_pInputs;
    // Each stock text's key kind once known (an unknown text is asked again).
    std::map<std::string, int> m_mKeyKinds;
    T_EstimateMemory m_tEstimate;
};

// The field kinds the reader updates; -1 for a code it has no update for.
enum E_RealTimeRule { RT_CLOSE, RT_OPEN, RT_HIGH, RT_LOW, RT_VOLUME, RT_DATE, RT_TIME, RT_DATETIME };
int iRealTimeRule(int iFieldCode);

// The bars of base bars cut into runs (a step above the base step ends a
// run) and grouped by n from each run's start; base bars not after the
// output's last time are skipped. Appends to the output.
void vCombineMinuteBars(int iRule, int iPeriodKind, int n, const std::vector<double>& vValues,
                        const std::vector<int32_t>& vTimes, std::vector<double>& vOutValues,
                        std::vector<int32_t>& vOutTimes);

// Fixed groups of n base bars, for commodities without sessions: the
// bars appended to the series, values of 0 or less filled from the
// reference value, the base closes vCloses or the previous bar.
void vGroupFixedBars(int iRule, T_RawSeries& r, int n, const std::vector<double>& vValues,
                     const std::vector<int32_t>& vTimes, const std::vector<double>& vCloses);

}  // namespace RTData
