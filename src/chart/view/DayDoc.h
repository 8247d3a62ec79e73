#pragma once
// The chart document of day, week, month, quarter and year bars and of
// their multiples, read from a commodity's history files: day records of
// stocks and indexes, week and month records of plain commodities, float
// day records of world indexes, exchange rates and outside-market
// commodities; the period grouping, the title, the bar date text and the
// ex-rights copies.
#include "chart/framework/TekDoc.h"
#include "chart/view/ArrangeDay.h"
#include "chart/view/ChartDivTranslate.h"
#include "chart/view/DocEventPush.h"
#include "history/HisRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where the day document reads its records. The program's source opens the
// history files; tests give records directly.
class I_DayHistorySource {
public:
    using T_DayRecord = KIV::CommonRecord<short, 11>;  // day number, r1-r11
    virtual ~I_DayHistorySource() = default;
    // Every record of the stock/index day file of the code; false when the
    // file is missing or cannot be opened.
    virtual bool bReadDays(const std::string& sCode, std::vector<T_DayRecord>& vOut) = 0;
    // Every record of the week (bWeek) or month file of the code.
    virtual bool bReadWeekMonth(const std::string& sCode, bool bWeek, std::vector<KIV::WMRecord>& vOut) = 0;
    // The decimals of the commodity's name-table record.
    virtual int iNameDecimals(const C_Commodity& o) = 0;
    // The dividend events of the code (false: none).
    virtual bool bLoadEvents(const std::string& sCode, C_ChartDivTranslate& rAdjuster) = 0;
    // "BISDIVUSE" of CONFIG.DAT: false when it is "N".
    virtual bool bDividendsAllowed() = 0;

    // The per-bar data files of a commodity, every record; false when the
    // file is missing (the bars' fields then stay 0). The futures files are
    // found by the contract's key, the others by the code.
    using T_FuturesInstRecord = KIV::CommonInt32Record<short, 6>;
    using T_LargeTraderRecord = KIV::CommonInt32Record<short, 5>;
    using T_OrderStatRecord = KIV::CommonRecord<long, 26>;
    using T_BlockRecord = KIV::CommonFloatRecord<short, 4>;
    virtual bool bReadFuturesInst(const C_Commodity&, std::vector<T_FuturesInstRecord>&) { return false; }
    virtual bool bReadLargeTraders(const C_Commodity&, std::vector<T_LargeTraderRecord>&) { return false; }
    virtual bool bReadOrderStat(const std::string&, std::vector<T_OrderStatRecord>&) { return false; }
    virtual bool bReadBlockVolume(const std::string&, std::vector<T_BlockRecord>&) { return false; }
    virtual bool bReadFuturesInstWM(const C_Commodity&, bool /*bWeek*/, std::vector<KIV::WMFutureJPRecord>&) {
        return false;
    }
    virtual bool bReadLargeTradersWM(const C_Commodity&, bool /*bWeek*/, std::vector<KIV::WMFutureTOPJPRecord>&) {
        return false;
    }
    virtual bool bReadBlockVolumeWM(const std::string&, bool /*bWeek*/, std::vector<KIV::WMBigVolRecord>&) {
        return false;
    }
    virtual bool bReadOrderStatWM(const std::string&, bool /*bWeek*/, std::vector<KIV::WMIndexRecord>&) {
        return false;
    }

    // The other day files: futures and options (by the code for the
    // TAIEX and MSCI futures, else by the contract's key), floats of the
    // outside-market symbols, 64-bit values of the Hong Kong stocks.
    using T_FloatDayRecord = KIV::CommonFloatRecord<short, 11>;
    using T_BigDayRecord = KIV::CommonBigRecord<short, 11>;
    virtual bool bReadFuturesDays(const C_Commodity&, std::vector<T_DayRecord>&) { return false; }
    virtual bool bReadFloatDays(const C_Commodity&, std::vector<T_FloatDayRecord>&) { return false; }
    virtual bool bReadBigDays(const std::string&, std::vector<T_BigDayRecord>&) { return false; }
    virtual bool bReadWeekMonth64(const std::string&, bool /*bWeek*/, std::vector<KIV::WM64Record>&) { return false; }

    // Whether the chart of a world index shows its volume rather than its
    // turnover, as Mapping.TBL lists it; false when Mapping.TBL cannot be
    // read. The program's table unless a test gives its own.
    virtual bool bIntlShowsVolume(const std::string& sSymbol, bool& bShowsVolume);
};

// The history files of the data folder and the dividend store.
I_DayHistorySource& rHistoryFileSource();

class C_DAY_DOC_MILD : public C_TEK_DOC {
public:
    // Kinds: 0 day, 1 week, 2 month, 5/6 week/month built from days, 7
    // quarter, 8 year; others load nothing. n: bars per group.
    C_DAY_DOC_MILD(const C_Commodity& oCommodity, int iKind, int iGroupSize, I_DayHistorySource* pSource = nullptr);
    // The linked form: another commodity's history read on the main
    // document's dates, one bar per main bar.
    C_DAY_DOC_MILD(const C_Commodity& oCommodity, C_DAY_DOC_MILD& rMain);
    ~C_DAY_DOC_MILD() override;

    bool bRefreshLastBars() override;
    std::unique_ptr<C_TEK_DOC> pNewLinkedDoc(const C_Commodity& oCommodity) override;
    bool bAlignTo(const std::vector<T_GRID_REC>& vMain, std::vector<T_GRID_REC>& vOwn, int iBaseCount) override;
    int iNextEventIndex(int iBar) override;
    bool bAdjustRecord(int iBar, const T_GRID_REC& tRecord, T_GRID_REC& tOut) override;
    bool bBuildShown(int iReference, int iFirst, int iLast, std::vector<T_GRID_REC>& vOut) override;
    bool bSetAdjustReference(int iBar) override;
    bool bIsReady() override;
    std::string sGetBarDateText(int iBar) const override;
    int iGetDateTextWidth() const override { return 8; }
    bool bPollLive(bool bForce) override;

    int32_t iGetTimeAt(int iBar) const;
    // The ROC date text "yyy-mmdd" of a time (at least 3 digits of the year).
    static std::string sRocDateText(int32_t lTime);
    // The day merge: vMerge, then fields 12-16 and 21-32 summed.
    static void vMergeDay(T_GRID_REC& rAggregate, const T_GRID_REC& tLater);
    bool bBuildAdjusted();
    void vGroup();

    // Simulated bars of the window's LINE.INI ("模擬K線"), on when TEK.INI's
    // "通用/一般" "模擬K線" is non-zero. Applying replaces the bar of the same
    // time or inserts in time order; false when the switch is off.
    bool bApplySimulatedBars();
    // False when the switch is on and an entry in use has the bar's date.
    bool bAcceptLiveBar(const T_GRID_REC& tBar);
    struct T_SimEntry {
        bool bInUse = false;  // "ｏ"; "X" is switched off
        T_GRID_REC tBar;
    };
    // The stored entries; a malformed entry ends the list and is traced.
    std::vector<T_SimEntry> vReadSimulatedEntries();
    static bool bSimulatedBarsOn();

    // Live bars: the previous trading day (when the history lacks it) and
    // today, built from the kernel and merged by the bar key and the group.
    bool bRefreshOrdinary();
    bool bRefreshIntl();
    bool bRefreshIndex();
    // True when the bar was dropped as not later than the history's last day.
    bool vMergeLiveBar(T_GRID_REC tBar, int iGroupPos);
    // At most once per 59,400 ms of the tick counter (wrap-safe).
    void vRequestBackfill();
    bool bTicksChanged();
    void vExtendPeriodStarts(int iLast);
    // Rebuilds bars a..b of the adjusted and the shown copies.
    void vUpdateAdjusted(int a, int b);
    bool bIsMarketIndex() const;
    static bool bIsMarketIndexCommodity(const C_Commodity& o);
    // The market's order and trade statistics of "M_010300" and "M_020300":
    // true when a value of the newest rows differs from the last seen.
    bool bPollOrderStat();
    // Fields 21-32 from the newest rows before the close, 33-34 the net
    // bid and ask quantities.
    void vReadOrderStats(T_GRID_REC& tBar);
    // The index bar's volume ("非金電": the market less its parts).
    int64_t llIndexVolume(I_DayBarInputs& rToday);
    int m_aiOrderStat[12] = {};
    // Where the statistics come from (tests give their own).
    I_OrderStatInputs* m_pOrderStats = nullptr;
    // Taken from the commodity when the document is made.
    bool m_bMarketIndex = false;

    // Per-bar data of other history files, matched to the bars by date:
    // futures institutional investors (9-14) and large traders (15-20) of
    // the index futures, the market indexes' order and trade statistics
    // (21-32), volumes with block trades (7, 8). The day forms match a
    // record to the bar stamped at its noon; the week/month forms (iWM 1
    // week, 2 month) by period, the futures ones over the group.
    void vLoadFuturesInst();
    void vLoadLargeTraders();
    void vLoadLongShortPower();
    void vLoadBlockVolume();
    void vLoadFuturesInstWM(int iGroupSize, int iWM);
    void vLoadLargeTradersWM(int iGroupSize, int iWM);
    void vLoadBlockVolumeWM(int iWM);
    void vLoadLongShortPowerWM(int iWM);
    // The day form over a linked document's bars.
    void vLoadLinkedLongShortPower();
    // Linked documents: the loaders of the linked form, each reading its
    // file from the main document's first day on.
    void vLoadLinkedOutsideMarket(const C_DAY_DOC_MILD& rMain);
    void vLoadLinked(const C_DAY_DOC_MILD& rMain);
    void vLoadLinkedDayBig(const C_DAY_DOC_MILD& rMain);
    void vLoadLinkedWeekMonth64(const C_DAY_DOC_MILD& rMain);
    // Single-record converters: the next record of a file into a zeroed bar,
    // prices as stored (the caller divides); false when none is left.
    template <class R>
    struct T_Cursor {
        const std::vector<R>* pv = nullptr;
        size_t u = 0;
        const R* pNext() { return pv && u < pv->size() ? &(*pv)[u++] : nullptr; }
    };
    static bool bReadDayRecord(T_Cursor<I_DayHistorySource::T_DayRecord>& c, T_GRID_REC& b);
    static bool bReadFuturesDayRecord(T_Cursor<I_DayHistorySource::T_DayRecord>& c, T_GRID_REC& b);
    static bool bReadWeekMonthRecord(T_Cursor<KIV::WMRecord>& c, T_GRID_REC& b);
    static bool bReadDayBigRecord(T_Cursor<I_DayHistorySource::T_BigDayRecord>& c, T_GRID_REC& b);
    static bool bReadWeekMonth64Record(T_Cursor<KIV::WM64Record>& c, T_GRID_REC& b);
    static bool bReadDayFloatRecord(T_Cursor<I_DayHistorySource::T_FloatDayRecord>& c, T_GRID_REC& b);
    // "顯示結算價" of the window's TEK.INI, section "日  線".
    static bool bShowSettlement();
    // The date-aligned reading: vOut gets the main document's bar count of
    // bars, those up to its base count merged from the source's records
    // (fnNext, the converter) of the same day or carried over, the rest
    // filler bars of no volume.
    static void vReadAligned(std::vector<T_GRID_REC>& vOut, const C_TEK_DOC& rMain,
                             const std::function<bool(T_GRID_REC&)>& fnNext);
    // The period starts of week/month linked bars: for each main bar, the
    // first day x 86400 + 43200 of the record that covers it (the previous
    // start, or the bar's own time, where none does).
    template <class R>
    static std::vector<int32_t> vAlignedPeriodStarts(const C_TEK_DOC& rMain, const std::vector<R>& vRecords);

    // Index futures with institutional data, and those with large-trader data.
    bool bHasFuturesInst() const;
    bool bHasLargeTraders() const;
    // Stocks, market indexes and kinds 1/2: the bars carry block trades.
    bool bComputeHasBlockVolume() const;

    // Where the live bars read the kernel (tests give their own inputs).
    std::function<std::unique_ptr<I_DayBarInputs>(bool bPreviousDay)> m_fnLiveInputs;
    // The back-fill requests of the commodity (tests count them).
    std::function<void()> m_fnBackfill;
    std::unique_ptr<C_ArrangeDay> m_pYesterday;
    std::unique_ptr<C_ArrangeDay> m_pToday;
    uint32_t m_dwBackfillLast = 0;
    bool m_bBackfillAsked = false;
    // The bars as loaded (grouped, before any live or simulated bar): every
    // refresh starts again from them, so a simulated bar inserted among the
    // history never costs a history bar.
    std::vector<T_GRID_REC> m_vHistory;

    // Midnight stamps of the outside-market records group by time + 1.
    bool m_bKeyPlusOne = false;
    T_PeriodKey m_pfnBarKey = &iDayKey;
    bool m_bQuarter = false;
    bool m_bYear = false;
    bool m_bFirstPoll = true;
    bool m_bLoaded = false;
    int m_iGroupPos = -1;
    int32_t m_lLastHisTime = 0;
    T_GRID_REC m_oLastHisRecord;
    std::vector<int32_t> m_vPeriodStarts;
    C_ChartDivTranslate m_oAdjuster;

private:
    // Kinds 1 and 2 of a plain commodity read the week or month file.
    bool bIsPlain() const;
    int iSettleDecimals();
    // Index futures, MSCI futures, contracts of old kind 4 and new-style
    // commodities read the futures/options day file.
    bool bReadsFuturesFile() const;
    // New-style commodities: dynamic keys and option series (a new-form key
    // with its strike), whose decimals and day file the kernel's contract gives.
    bool bIsNewStyle() const;
    void vLoadDays(int iDivisorDecimals);
    void vLoadFuturesDays(int iDivisorDecimals);
    void vLoadWeekMonth(bool bWeek);
    // International indexes, exchange rates and outside-market commodities
    // read their float day file, stamped at midnight, and group it at once.
    bool bIsOutsideMarket() const;
    void vLoadOutsideMarket();
    void vFinishLoad();
    void vEnsureLive();
    void vSendBackfillRequests();
    // Back to the history bars; true when any live or simulated bar was there.
    void vRestoreHistory();
    I_OrderStatInputs& rOrderStats();
    bool bIsOrderStatCode(std::string& sKernelCode);
    int m_iLiveFirst = 0;

    I_DayHistorySource* m_pSource;

public:
    // A new-style commodity's real-time push, registered while the decimals
    // are settled and removed with the document.
    C_DocEventPush m_oEventPush;
};
