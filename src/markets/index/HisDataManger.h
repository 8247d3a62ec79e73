#pragma once
// The history-derived quote fields thread of a stock or index kernel: one
// pass per start over the owner's codes turns each code's day, five-minute,
// week and month history files into the values the quote fields combine
// with the live quote: closing-price sums for moving averages, the newest
// period bars, and the RSV, DIF/DM and J2 states. Every store is built
// outside the lock and replaced whole under it; accessors copy out.
#include "foundation/Thread.h"
#include "kernel/HisDataLookup.h"
#include "kernel/KRecord.h"
#include "kernel/TEKDivTranslate.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace N_ApKernel {

class C_Kernel;

// The common sums: 20- and 60-day windows.
struct T_CommonMaSums {
    int32_t iLastDay = 0;  // day number of the newest day record
    int32_t iCount = 0;
    int32_t iShortSum = 0;
    int32_t iShortSumBack1 = 0;
    int32_t iLongSum = 0;
    int32_t iLongSumBack1 = 0;
    int32_t iShortSumBefore1 = 0;
    int32_t iLongSumBefore1 = 0;
};

// The sums of the five configurable lines M1 to M5.
struct T_MaSums {
    struct T_Pair {
        int32_t iSum = 0;
        int32_t iBack1 = 0;
    };
    int32_t iLastDay = 0;
    int32_t iCount = 0;
    T_Pair atLine[5];
    int32_t aiBefore1[5] = {};
    int32_t aiBack2[5] = {};
    int32_t aiBefore2[5] = {};
};

// (year - 1900) * 12 + month of the day the seconds count falls on.
int32_t iMonthKeyOfSeconds(int32_t iSeconds);

class C_HisDataManger : public N_System::N_Thread::C_Thread, public I_HisDataLookup {
public:
    enum E_BarKind { BAR_DAY, BAR_WEEK, BAR_MONTH, BAR_QUARTER, BAR_YEAR };
    // One tick of the owner's tick list as the live five-minute step reads it.
    struct T_LiveTick {
        int32_t iTime = 0;   // seconds after midnight; 0 marks a tick without time
        int32_t iPrice = 0;  // trade price, history units
    };
    using T_BackFill = std::function<void(const T_StockInfoKeys& tKey, bool bForced)>;

    C_HisDataManger();
    ~C_HisDataManger() override;

    void vSetOwnerKernel(C_Kernel* pKernel) { m_pOwnerKernel = pKernel; }
    C_Kernel* pOwnerKernel() const { return m_pOwnerKernel; }
    // Only while no pass runs: the owner stops the thread first.
    void vSetStockCodes(const std::vector<std::string>& vCodes) { m_vStockCodes = vCodes; }
    // The tick back-fill queue by default.
    void vSetBackFill(T_BackFill fn) { m_fnBackFill = std::move(fn); }

    // One pass on the caller's thread (the thread runs exactly this).
    void vRunOnce();
    bool bIsReady() const override { return m_bReady.load(std::memory_order_acquire); }

    // Lookups of the update hub.
    bool bGetMaLines(const std::string& sCode, const std::string& sKind, T_KBarValues& t) override;
    bool bGetRsv(const std::string& sCode, const std::string& sKind, T_RsvData& t) override;
    bool bGetDif(const std::string& sCode, const std::string& sKind, T_DifData& t) override;
    bool bGetDifVectors(const std::string& sCode, T_BullIndexCache& t) override;
    bool bGetDivTranslate(const std::string& sCode, C_TEK_DivTranslate& t) override;
    bool bGetJ2(const std::string& sCode, const std::string& sKind, const T_StockInfoKeys& tKey,
                T_J2Data& t) override;

    // The common sums; 0 for a code without an entry.
    int32_t iGetCommonLastDay(const std::string& sCode);
    int32_t iGetCommonCount(const std::string& sCode);
    int32_t iGetShortMaSum(const std::string& sCode);
    int32_t iGetShortMaSumBack1(const std::string& sCode);
    int32_t iGetLongMaSum(const std::string& sCode);
    int32_t iGetLongMaSumBack1(const std::string& sCode);
    int32_t iGetShortMaSumBefore1(const std::string& sCode);
    int32_t iGetLongMaSumBefore1(const std::string& sCode);
    // The sums of lines M1 to M5; 0 for a code without an entry.
    int32_t iGetMaLastDay(const std::string& sCode);
    int32_t iGetMaCount(const std::string& sCode);
    int32_t iGetM1Sum(const std::string& sCode);
    int32_t iGetM2Sum(const std::string& sCode);
    int32_t iGetM3Sum(const std::string& sCode);
    int32_t iGetM4Sum(const std::string& sCode);
    int32_t iGetM5Sum(const std::string& sCode);
    int32_t iGetM1SumBack1(const std::string& sCode);
    int32_t iGetM2SumBack1(const std::string& sCode);
    int32_t iGetM3SumBack1(const std::string& sCode);
    int32_t iGetM4SumBack1(const std::string& sCode);
    int32_t iGetM5SumBack1(const std::string& sCode);
    int32_t iGetM1SumBefore1(const std::string& sCode);
    int32_t iGetM2SumBefore1(const std::string& sCode);
    int32_t iGetM3SumBefore1(const std::string& sCode);
    int32_t iGetM4SumBefore1(const std::string& sCode);
    int32_t iGetM5SumBefore1(const std::string& sCode);
    int32_t iGetM1SumBack2(const std::string& sCode);
    int32_t iGetM2SumBack2(const std::string& sCode);
    int32_t iGetM3SumBack2(const std::string& sCode);
    int32_t iGetM4SumBack2(const std::string& sCode);
    int32_t iGetM5SumBack2(const std::string& sCode);
    int32_t iGetM1SumBefore2(const std::string& sCode);
    int32_t iGetM2SumBefore2(const std::string& sCode);
    int32_t iGetM3SumBefore2(const std::string& sCode);
    int32_t iGetM4SumBefore2(const std::string& sCode);
    int32_t iGetM5SumBefore2(const std::string& sCode);
    bool bGetMaSums(const std::string& sCode, T_MaSums& t);
    bool bGetCommonMa(const std::string& sCode, T_CommonMaSums& t);

    // Bar iOffset back from the newest (the newest when too far back); false
    // and out untouched when the code has no bars of the kind.
    bool bGetDayBar(const std::string& sCode, T_PriceBar& t, int iOffset);
    bool bGetWeekBar(const std::string& sCode, T_PriceBar& t, int iOffset);
    bool bGetMonthBar(const std::string& sCode, T_PriceBar& t, int iOffset);
    bool bGetQuarterBar(const std::string& sCode, T_PriceBar& t, int iOffset);
    bool bGetYearBar(const std::string& sCode, T_PriceBar& t, int iOffset);
    // The whole list, oldest first; false when it is empty or missing.
    bool bGetBars(E_BarKind eKind, const std::string& sCode, std::vector<T_PriceBar>& v);

    // Pieces of the pass, public for the tests of their arithmetic.
    static float fRsvOfBars(const std::vector<T_PriceBar>& vBars, int iStart, int iLength);
    static void vCalcEma(int iPeriod, const std::vector<T_KRecord>& vRecords, int iDecimals,
                         std::vector<float>& vOut);
    static double dRsvAt(int i, int iPeriod, const std::vector<T_KRecord>& vRecords);
    static bool bAppendFiveMinuteBars(std::vector<T_PriceBar>& vBars, const std::vector<T_LiveTick>& vTicks,
                                      size_t uKept, float fReference);

    // The working lists as the last pass left them; read only while no pass runs.
    const std::vector<T_KRecord>& rDayRecords(bool bRaw) const { return bRaw ? m_vDayRaw : m_vDay; }
    const std::vector<T_KRecord>& rMonthRecords() const { return m_vMonth; }

protected:
    void vRun() override;

private:
    // The pass.
    void vRunExtendedPass();
    bool bLoadDayRecords(const std::string& sCode);
    bool bLoadMinuteRecords(const std::string& sCode);
    bool bLoadWeekRecords(const std::string& sCode);
    bool bLoadMonthRecords(const std::string& sCode);
    void vBuildQuarterYear();
    bool bOwnerIsStockMarket() const;

    // Moving averages and bars.
    bool bHistoryHoldsToday() const;
    int32_t iSumCloses(bool bOn, int iPeriod, int iOffset) const;
    int32_t iSumClosesBefore(bool bOn, int iPeriod, int iOffset) const;
    void vCalcCommonMa(const std::string& sCode);
    void vCalcMaSums(const std::string& sCode);
    void vCalcMaLines(const std::string& sCode);
    void vKeepDayBars(const std::string& sCode);
    void vKeepWeekBars(const std::string& sCode);
    void vKeepMonthBars(const std::string& sCode);
    void vKeepQuarterBars(const std::string& sCode);
    void vKeepYearBars(const std::string& sCode);

    // RSV and DIF/DM.
    void vCalcDayRsv(const std::string& sCode);
    void vCalcMinuteRsv(const std::string& sCode);
    void vCalcDayDif(const std::string& sCode);
    void vCalcMinuteDif(const std::string& sCode);
    void vCalcDayDifVectors(const std::string& sCode);
    static T_RsvData tRsvOf(const std::vector<T_KRecord>& vRecords, int iPeriod);
    static bool bDifOf(const std::vector<T_KRecord>& vRecords, const int (&aiPeriods)[3], int iDecimals,
                       T_DifData& t);
    static int iDecimalsOf(const std::string& sCode);

    // J2.
    void vCalcDayJ2(const std::string& sCode);
    void vCalcMinuteJ2(const std::string& sCode);
    static T_J2Data tJ2Of(const std::vector<T_KRecord>& vRecords, int iPeriod, bool bMinute);
    bool bUpdateDayJ2Live(const std::string& sCode, const T_StockInfoKeys& tKey, T_J2Data& r);
    bool bUpdateMinuteJ2Live(const T_StockInfoKeys& tKey, T_J2Data& r);
    void vGetTodayTicks(const T_StockInfoKeys& tKey, std::vector<T_LiveTick>& v);
    void vAdjustLivePrices(const C_TEK_DivTranslate& t, float& fClose, float& fOpen, float& fHigh,
                           float& fLow) const;

    bool bGetBar(const std::map<std::string, std::vector<T_PriceBar>>& m, const std::string& sCode, T_PriceBar& t,
                 int iOffset);
    static std::vector<T_PriceBar> vNewestBars(const std::vector<T_KRecord>& v, size_t n, bool bWithOpen);
    void vKeepTwoNewest(std::map<std::string, std::vector<T_PriceBar>>& m, const std::string& sCode,
                        const std::vector<T_KRecord>& v);

    C_Kernel* m_pOwnerKernel = nullptr;
    std::vector<std::string> m_vStockCodes;
    std::vector<T_KRecord> m_vDayRaw;
    std::vector<T_KRecord> m_vDay;
    std::vector<T_KRecord> m_vMinute;
    std::vector<T_KRecord> m_vWeek;
    std::vector<T_KRecord> m_vMonth;
    std::vector<T_KRecord> m_vQuarter;
    std::vector<T_KRecord> m_vYear;
    std::map<std::string, T_DifData> m_mapDayDif;
    std::map<std::string, T_BullIndexCache> m_mapDayDifVectors;
    std::map<std::string, T_DifData> m_mapMinuteDif;
    std::map<std::string, T_RsvData> m_mapDayRsv;
    std::map<std::string, T_RsvData> m_mapMinuteRsv;
    std::map<std::string, T_J2Data> m_mapDayJ2;
    std::map<std::string, T_J2Data> m_mapMinuteJ2;
    std::map<std::string, std::vector<T_PriceBar>> m_mapDayBars;
    std::map<std::string, std::vector<T_PriceBar>> m_mapWeekBars;
    std::map<std::string, std::vector<T_PriceBar>> m_mapMonthBars;
    std::map<std::string, std::vector<T_PriceBar>> m_mapQuarterBars;
    std::map<std::string, std::vector<T_PriceBar>> m_mapYearBars;
    std::map<std::string, C_TEK_DivTranslate> m_mapDivTranslate;
    std::map<std::string, T_MaSums> m_mapMaSums;
    std::map<std::string, T_CommonMaSums> m_mapCommonMa;
    std::map<std::string, T_KBarValues> m_mapMaLines;
    // Held only while a store is copied in or out, never while calling the
    // owner kernel or the back-fill queue (their locks come first elsewhere).
    mutable std::recursive_mutex m_csData;
    std::atomic<bool> m_bReady{false};
    int32_t (*m_pfnMonthKey)(int32_t) = iMonthKeyOfSeconds;
    int32_t m_iWeekBarsKept = 2;
    int32_t m_iMonthBarsKept = 24;
    T_BackFill m_fnBackFill;
};

}  // namespace N_ApKernel
