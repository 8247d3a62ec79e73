#pragma once
// The minute arrangement: the live ticks of one futures or options contract
// summed into the one- or five-minute bars of its trading sessions, also
// sessions past midnight. Kept up to date incrementally: a refresh reads
// only the ticks that arrived since the last one, and rebuilds everything
// when the tick store was replaced or the sessions or the trade day changed.
#include "kernel/TradingSessions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class C_Commodity;

namespace N_FormulaData {

// The common K record.
struct T_MinuteBar {
    float fClose = 0;
    float fOpen = 0;
    float fHigh = 0;
    float fLow = 0;
    float fVolume = 0;
    float fVolume2 = 0;  // the first extra sum of an arrangement bar
    int32_t iExtra = 0;  // the second extra sum
    int32_t iTime = 0;   // seconds
};

struct T_RangeEntry {
    int32_t iFrom = 0;
    int32_t iTo = 0;
    int32_t iLabel = 0;  // the bar's end
};

// One tick as the arrangement reads it.
struct T_ArrangeTick {
    int32_t iTime = 0;     // seconds count
    double dPrice = 0;     // unscaled (times 10^decimals)
    double dVolume = 0;    // 成交量 (64-bit for international symbols)
    double dAmount = 0;    // 成交金額, read for international symbols only
};

// Which kernel the commodity belongs to, as the bar times need it.
struct T_ArrangeFlags {
    bool bTwiFutures = false;   // "摩根"
    bool bTfeFutures = false;   // "台指"
    bool bExtendedKind = false;
    bool bInternational = false;  // an international index or exchange rate
    bool bIntlFinance = false;    // "國際金融"
    // International symbols: the bars' volume is 成交量 when Mapping.TBL
    // says so, else the turnover 成交金額.
    bool bIntlTakesVolume = false;
};

// What the arrangement reads of a commodity: its current status, its
// two-day tick store and its session table.
class I_ArrangeSource {
public:
    virtual ~I_ArrangeSource() = default;
    virtual T_ArrangeFlags tFlags() = 0;
    // Status values: "交易日" (seconds count), "小數位數", "參考價" (unscaled).
    virtual int32_t iTradeDay() = 0;
    virtual int iDecimals() = 0;
    virtual double dReference() = 0;
    // Change reports since the last ask: "開收盤時間", "交易日" or
    // "前交易日日期"; "參考價"; "小數位數"; new ticks.
    virtual bool bSessionFieldsChanged() = 0;
    virtual bool bReferenceChanged() = 0;
    virtual bool bDecimalsChanged() = 0;
    virtual bool bNewTicks() = 0;
    // The session table again from the "開收盤時間" field.
    virtual void vLoadSessions() = 0;
    // The session that holds a time with its margins; a zero open when none.
    virtual T_TradingSession tFindSession(int32_t iTime) = 0;
    // Tick reads happen between these two.
    virtual void vBeginRead() = 0;
    virtual void vEndRead() = 0;
    virtual int iTickCount() = 0;
    // False while the tick is not complete.
    virtual bool bTick(int i, T_ArrangeTick& t) = 0;
    // Subtracted from labels above a day for international symbols.
    virtual int32_t iTimeZoneBias() { return 18000; }
};

// The program's source of a bound commodity (kernel status and "雙日TICK").
std::unique_ptr<I_ArrangeSource> pCommodityArrangeSource(const C_Commodity& rCommodity);

class C_ArrangeMin2 {
public:
    C_ArrangeMin2() = default;
    explicit C_ArrangeMin2(uint16_t wPeriodKind) { vSetPeriodKind(wPeriodKind); }
    // 1 one-minute bars, 2 five-minute bars.
    void vSetPeriodKind(uint16_t w) { m_wPeriodKind = w == 2 ? 2 : 1; }
    uint16_t wPeriodKind() const { return m_wPeriodKind; }

    // Binds to the commodity and runs the first update.
    void vInitFromCommodity(const C_Commodity& rCommodity);
    // The same over a given source (not owned).
    void vInitFromSource(I_ArrangeSource& rSource);
    // Takes reference and decimal changes and new ticks; true when something changed.
    bool bRefresh();
    // The bars of every range label up to the last traded one; false without bars.
    bool bGetBars(std::vector<T_MinuteBar>& vOut) const;
    // The label of the range that holds a second count, 0 when none.
    int32_t lFindRangeTime(int32_t t) const;

    const std::vector<T_RangeEntry>& vRanges() const { return m_vRanges; }
    float fReference() const { return m_fReference; }
    size_t uPending() const { return m_vPending.size(); }
    int32_t iTradeDay() const { return m_iTradeDay; }

private:
    struct T_TickEntry {
        float fPrice = 0;
        float fVolume = 0;
        float fExtra1 = 0;
        float fExtra2 = 0;
        int32_t iTime = 0;
        bool bHeld = false;
    };
    struct T_Bar {
        float fClose = 0, fOpen = 0, fHigh = 0, fLow = 0, fVolume = 0, fSum1 = 0, fSum2 = 0;
        int iLowest = 0, iHighest = 0;
    };

    int32_t iStep() const { return m_wPeriodKind == 2 ? 300 : 60; }
    void vReadStatus();
    void vLoadSessions();
    bool bSessionsChanged();
    void vUpdateFromTicks();
    void vBuildRangeTable();
    void vArrangeBars(const std::vector<int>* pChanged);
    void vFeed(int i);
    // Makes a tick entry; false while the tick is incomplete.
    bool bTakeTick(int i, bool& bSessionChange);

    uint16_t m_wPeriodKind = 1;
    I_ArrangeSource* m_pSource = nullptr;
    std::unique_ptr<I_ArrangeSource> m_pOwned;
    T_ArrangeFlags m_tFlags;
    int32_t m_iTradeDay = 0;
    int m_iDecimals = 0;
    double m_dScale = 1;
    float m_fReference = 0;
    std::map<int32_t, T_TradingSession> m_mapSessions;
    std::vector<T_RangeEntry> m_vRanges;
    // The tick map, by tick index (held entries only).
    std::vector<T_TickEntry> m_vTicks;
    int m_iLastIndex = -1;  // the highest held index
    int m_iNextRead = 0;
    std::map<int32_t, T_Bar> m_mapBars;
    std::vector<int> m_vPending;
};

}  // namespace N_FormulaData
