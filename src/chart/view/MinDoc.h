#pragma once
// The chart document of minute bars: n one-minute or n five-minute units
// per bar, the history from the commodity's minute files and today's bars
// from its ticks (or, for index-like commodities, from the index kernel's
// minute streams merged over the trading periods).
#include "chart/framework/TekDoc.h"
#include "chart/view/ArrangeMinTick.h"
#include "chart/view/DocEventPush.h"
#include "history/HisRecord.h"
#include "kernel/TradingSessions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct EXP_TotalTradePeriods {};

// One row of "開收盤時間".
struct T_SessionRow {
    int32_t lTradingDay = 0;
    int32_t lOpen = 0;
    int32_t lClose = 0;
};

// Where the minute document reads its history and settings. The program's
// source opens the files of the data folder; tests give records.
class I_MinHistorySource {
public:
    using T_MinRecord = KIV::CommonRecord<long, 7>;
    using T_MinFloatRecord = KIV::CommonFloatRecord<long, 7>;
    using T_BuySellRecord = KIV::CommonInt32Record<long, 3>;
    using T_PowerRecord = KIV::CommonRecord<long, 26>;
    enum E_Open { OPEN_ID, OPEN_FUTURE, OPEN_OPTION };
    virtual ~I_MinHistorySource() = default;
    // Every record of the commodity's minute file (by its id, its futures
    // key or its option key); false when it does not open.
    virtual bool bReadMinutes(const C_Commodity& o, E_Open eOpen, const std::string& sId, bool bFive,
                              std::vector<T_MinRecord>& vOut) = 0;
    virtual bool bReadFloatMinutes(const C_Commodity& o, bool bFive, std::vector<T_MinFloatRecord>& vOut) = 0;
    virtual bool bReadBuySell(const C_Commodity& o, bool bFive, std::vector<T_BuySellRecord>& vOut) = 0;
    virtual bool bReadPower(const std::string& sId, std::vector<T_PowerRecord>& vOut) = 0;
    virtual int iNameDecimals(const C_Commodity& o) = 0;
    // "電子交易" of the window's TEK.INI, "通用/一般" (absent: 0).
    virtual int iElectronicTrading() = 0;
    // The rows of the commodity's current-status field "開收盤時間".
    virtual std::vector<T_SessionRow> vSessionRows(const C_Commodity& o) = 0;
    // Today's minute stream of an index-like commodity in the index kernel
    // (its code when it begins with "M_", else the sector index map's
    // name): "成交時間" (a time of the day), "成交價" (hundredths) and
    // "總成交金額" of every tick, in order. False without such a stream.
    struct T_IndexTick {
        int32_t lTime = 0, lPrice = 0, lTotal = 0;
    };
    virtual bool bReadIndexTicks(const C_Commodity& o, std::vector<T_IndexTick>& vOut) = 0;
    // The same index's statistics streams: "委買賣" rows (the market's order
    // totals, then the stocks' without the limit orders) and "成交統計" rows
    // (funds and stocks, then stocks alone), each with its "成交時間".
    struct T_OrderStatTick {
        int32_t lTime = 0;
        int32_t al[8] = {};  // fields 21-28
    };
    struct T_TradeStatTick {
        int32_t lTime = 0;
        int32_t al[4] = {};  // fields 29-32
    };
    virtual bool bReadIndexStatistics(const C_Commodity& o, std::vector<T_OrderStatTick>& vOrders,
                                      std::vector<T_TradeStatTick>& vTrades) = 0;
};
I_MinHistorySource& rMinuteFileSource();


class C_MIN5_TEK_DOC : public C_TEK_DOC {
public:
    // Kind 4: one-minute units, any other: five-minute units; n units a bar.
    // pInputs: the arranger's inputs (null: the kernel's).
    C_MIN5_TEK_DOC(const C_Commodity& oCommodity, int iKind, int iGroupSize, T_PeriodKey pfnLabelKey,
                   I_MinHistorySource* pSource = nullptr, std::unique_ptr<I_MinTickInputs> pInputs = nullptr);
    // Another commodity's document linked to a main minute document: the main
    // document's kind and group size, its history read bar by bar against
    // the main document's history bars.
    C_MIN5_TEK_DOC(const C_Commodity& oCommodity, const C_MIN5_TEK_DOC& rMain,
                   std::unique_ptr<I_MinTickInputs> pInputs = nullptr);
    ~C_MIN5_TEK_DOC() override;

    // The source's records laid against the main bars up to iBaseCount: a
    // bar of the source records up to each main bar's time, or the previous
    // bar carried flat (no volume) at the main bar's time when none falls there.
    static std::vector<T_GRID_REC> vAlignHistory(const std::vector<T_GRID_REC>& vSource,
                                                 const std::vector<T_GRID_REC>& vMain, int iBaseCount);

    bool bRefreshLastBars() override;
    std::unique_ptr<C_TEK_DOC> pNewLinkedDoc(const C_Commodity& oCommodity) override;
    bool bAlignTo(const std::vector<T_GRID_REC>& vMain, std::vector<T_GRID_REC>& vOwn, int iBaseCount) override;
    bool bIsReady() override { return m_bLoaded && m_oCommodity.bIsValid(); }
    std::string sGetBarDateText(int iBar) const override;
    int iGetDateTextWidth() const override { return 10; }
    bool bPollLive(bool bForce) override;

    // "一分線", "五分線", "%d分線".
    static std::string sTitleOf(int iKind, int iGroupSize);
    // The day-session window of the rows: the earliest open before noon
    // and the latest close of those sessions (times of the day).
    static bool bDaySessionWindow(const std::vector<T_SessionRow>& vRows, int32_t& lOpen, int32_t& lClose);
    // Appends the run, m records a bar (a gap in the keys starts a new run).
    void vAppendGrouped(const std::vector<T_GRID_REC>& vRun);
    // Cuts the records into runs of contiguous keys and appends each.
    void vAppendRuns(const std::vector<T_GRID_REC>& vRecords, const std::vector<int32_t>& vKeys);

    bool bReloadByKind();
    bool bAppendLiveBars();
    // Today's bars given as times of the day, merged into the trading
    // periods' slots behind the history. False when empty or not after it.
    bool replaceTicks(const std::vector<T_GRID_REC>& vBars);
    // Today's bars of an index-like commodity from its index stream, one
    // or five ticks a bar, merged by replaceTicks.
    bool bLoadIndexMinutes();
    // The bars of an index stream, iGroup ticks a bar after the starting
    // tick, with the statistics of each tick's time (fields 21-32).
    static std::vector<T_GRID_REC> vIndexBars(const std::vector<I_MinHistorySource::T_IndexTick>& vTicks,
                                              const std::vector<I_MinHistorySource::T_OrderStatTick>& vOrders,
                                              const std::vector<I_MinHistorySource::T_TradeStatTick>& vTrades,
                                              int iGroup, int32_t lFirstMinuteEnd);
    // A weighted-kind index's statistics (fields 21-32) laid into the bars
    // whose time they carry; true when there were any.
    bool bMergeIndexStatistics();
    int iGetTradingPeriods(T_MinutePair* pPeriods);
    bool bIsIndexLike() const;
    bool bIsOptionCommodity() const;
    void vRequestBackFill();

    C_ArrangeMinTick m_oArranger;
    // An option shown for the day session alone is registered for real-time
    // push until the document goes.
    C_DocEventPush m_oEventPush;
    uint8_t m_bDaySessionOnly = 0;
    uint8_t m_bLoaded = 0;
    uint8_t m_bFirstPoll = 1;
    uint32_t m_dwBackFillLast = 0;
    bool m_bBackFillAsked = false;
    uint32_t m_dwReplaceLast = 0;
    bool m_bReplaced = false;
    uint16_t m_wMarket = 0;
    C_ArrangeMinTick::T_Flags m_tFlags;
    // The back-fill requests of the commodity (tests count them).
    std::function<void()> m_fnBackFill;

private:
    // pMain: a linked document's main document (null: the document's own history).
    void vLoadHistory(const C_MIN5_TEK_DOC* pMain);
    void vLoadForeignHistory(const C_MIN5_TEK_DOC* pMain);
    int iDecimalsOf(bool bLinked);
    bool bDaySessionRuleApplies() const;
    void vStartArranger(std::unique_ptr<I_MinTickInputs> pInputs);

    I_MinHistorySource* m_pSource;
    // A linked document's main commodity, whose trading periods its live bars take.
    std::unique_ptr<C_Commodity> m_pReference;
};
