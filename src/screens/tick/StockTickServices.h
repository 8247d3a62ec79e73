#pragma once
// What the tick screen entry and the stock tick screen need of the rest of
// the program: the calling screen's tick list, the old current and stored
// records, the name tables, the other tick screens by entry name, the
// overlay indexes, the day history and the server registrations. The
// program's own services are the default; tests install fakes.
#include "decode/Best5Packer.h"
#include "foundation/StockInfoKeys.h"
#include "tickfile/TickFileFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct T_CUR_STATUS;

// One point of a reference index's series.
struct T_OverlayPoint {
    int32_t iTime = 0;   // seconds of the day
    int32_t iValue = 0;
};

// A reference index of the chart's overlay: its current reference, high
// and low.
struct T_OverlayIndex {
    int32_t iReference = 0;
    int32_t iHigh = 0;
    int32_t iLow = 0;
    int32_t iPrice = 0;  // 成交價: a change redraws the overlay line
};

// The stock's current-status fields the screen follows, read by name from
// its kernel record.
struct T_StockStatusFields {
    int32_t iNameColor = 0xFFFFFF;  // 股名字體色, RGB
    int32_t iNameBack = 0;          // 股名背景色, RGB
    int32_t iTrial = 0;             // 試撮合狀態
    std::string sTrial;             // its text ("試撮合", "延後開盤" ...), empty when none
    int32_t iPrice = 0;             // 成交價
    int32_t iEstimate = 0;          // 預估量
    int32_t iHalt = 0;              // 暫停交易狀態: 1 halted, 2 resumed
    int32_t iTrend = 0;             // 趨漲跌狀態: 1 rising, 2 falling
    bool operator==(const T_StockStatusFields&) const = default;
};

class I_StockStatusReader {
public:
    virtual ~I_StockStatusReader() = default;
    // False when the commodity has no record (nothing is drawn from it).
    virtual bool bRead(T_StockStatusFields& tOut) = 0;
};

class I_StockTickServices {
public:
    virtual ~I_StockTickServices() = default;

    // ---- routing
    virtual bool bHasScreenEntry(const char* pszName);
    virtual int32_t iRunScreenEntry(const char* pszName);
    // For a dynamic key: its commodity belongs to "台指" or "摩根".
    virtual bool bIsFuturesKey(const T_CommodityLocator& t);

    // ---- the calling screen's tick list
    virtual bool bBindTickList(const T_CommodityLocator& t);
    virtual void vStopTickList();
    // Lets the list look for new ticks; true when they changed since the
    // flags were cleared.
    virtual bool bPollTicks();
    virtual void vClearTickFlags();
    virtual void vMarkTickReload();
    virtual int32_t iTickCount();
    // Tick i, copied under the lists' lock; beyond the list an all-zero tick.
    virtual NTick::NKernel::T_ONETICK tTick(int32_t i);

    // ---- records and names
    // The stock's old fixed current record, null without one: a copy good
    // until the next call (a screen that keeps it keeps its own copy).
    virtual const T_CUR_STATUS* pOldCurRecord(const T_CommodityLocator& t);
    virtual const T_CUR_STATUS* pOldStoredRecord(const T_CommodityLocator& t);
    // Whether the lower panel has the old-style quote data (four modes).
    virtual bool bHasOldStyleQuote(const T_CommodityLocator& t);
    // The name-table decimals (0 when it gives none).
    virtual int32_t iDecimals(const T_CommodityLocator& t);
    virtual std::string sCode(const T_CommodityLocator& t);
    virtual std::string sName(const T_CommodityLocator& t);
    // The stock's sector index code ("1"/"4" + category code), empty
    // without a listed or OTC category.
    virtual std::string sSectorIndexCode(const T_CommodityLocator& t);
    // Close, high and low of the last day-history record.
    virtual bool bLastDayBar(const std::string& sCode, int32_t& iClose, int32_t& iHigh, int32_t& iLow);
    // The PE values (x 100) of the stock's last two other-data records
    // (OTHER\<code>.OTH), oldest first; the number read, 0 without a file.
    virtual int32_t iLastOtherPE(const T_CommodityLocator& t, int32_t (&aiPE)[2]);
    // The stock's five-level book as last stored (taken without clearing
    // its change bits); false without one.
    virtual bool bBestFive(const T_CommodityLocator& t, T_Best5Book& tOut);
    // The best bid and ask volumes of the kind's record (kinds 0, 1, 2, 5
    // and 6); false for other kinds or without a record.
    virtual bool bBestLevelVolumes(const T_CommodityLocator& t, int32_t& iBid, int32_t& iAsk);
    // The global market-clearing counter.
    virtual int32_t iClearingCounter();

    // ---- reference indexes ("1000", "4000", sector indexes)
    virtual bool bIndexExists(const std::string& sCode);
    virtual bool bIndexStatus(const std::string& sCode, T_OverlayIndex& t);
    // The index's trade prices with their seconds of the day (a negative
    // value ends them).
    virtual bool bIndexSeries(const std::string& sCode, std::vector<T_OverlayPoint>& v);
    // Forced: asked again from the first tick even when already listed.
    virtual void vBackFillIndex(const std::string& sCode, bool bForced = false);

    // The stock's kernel record; null when the commodity is not valid.
    virtual std::unique_ptr<I_StockStatusReader> pBindStatus(const T_CommodityLocator& t);

    // ---- menus and choosers
    // Runs a popup menu (placement kind 2) and answers the chosen item's
    // key code, 0 when it was left.
    virtual int32_t iRunPopMenu(const std::string& sText, int iWidth);
    // The choose-one-stock dialog; true with the chosen commodity.
    virtual bool bChooseOneStock(T_CommodityLocator& t);
    // The stock information list of the stock (its sectors, unit, contracts
    // and warrants): its answer, with the chosen commodity or category.
    virtual int32_t iShowStockInfoPanel(const T_CommodityLocator& t, T_CommodityLocator& tChosen, int32_t& iCategory);
    // The commodity of a linkage message: a key text, or an id and name.
    virtual bool bResolveLinkText(const std::string& sText, T_CommodityLocator& tOut);
    virtual bool bResolveLinkId(int32_t iId, const std::string& sName);
    // The stock's name-table flag (bit 0: the name in palette colour 5).
    virtual bool bNameFlagged(const T_CommodityLocator& t);

    // ---- registrations and back-fill of the stock
    virtual void vRegisterStock(const T_CommodityLocator& t, bool bOn);
    virtual void vBackFillStock(const T_CommodityLocator& t, bool bForced = false);

    // ---- the securities-borrowing sellable balance ticks (借券可賣) of a
    // listed or OTC stock, bound for the calling window's thread
    struct T_LendingTick {
        int32_t iTime = 0;     // seconds after midnight, 0 before the open
        int32_t iBalance = 0;  // shares
    };
    // False for another kind, or when the kernel holds no such ticks.
    virtual bool bBindLendingTicks(const T_CommodityLocator& t);
    virtual void vUnbindLendingTicks();
    // True when the count changed since the last call (the first call too).
    virtual bool bPollLendingTicks();
    virtual int32_t iLendingTickCount();
    virtual T_LendingTick tLendingTick(int32_t i);
    // A forced back-fill of the stock's lending ticks (key: code and kind words).
    virtual void vBackFillLending(const T_CommodityLocator& t);
    // Asks the quote server for every lending tick of the stock.
    virtual void vRequestAllLending(const T_CommodityLocator& t);
};

// Null restores the program's services.
void vSetStockTickServices(I_StockTickServices* p);
I_StockTickServices& rStockTickServices();
