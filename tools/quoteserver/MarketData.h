#pragma once
// The market data the test server plays: generated from a seed over a
// universe (small or full): market-information packets and dynamic records
// of the futures contracts and quote packets of the listed and OTC stocks, priced by the market model;
// or replayed from a record file. The stocks are those of the name table it
// generates (XNAME8.STK), which the server pushes at login.
#include "quoteserver/GlobalMarket.h"
#include "quoteserver/IndexMarket.h"
#include "quoteserver/MarketModel.h"
#include "quoteserver/OptionMarket.h"
#include "quoteserver/SpreadMarket.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace N_QuoteServer {

using T_Packet = std::vector<uint8_t>;

class C_MarketData {
public:
    // iMonth, iYear, iDay: the trade date the contracts are counted from
    // (iYear 0: the month alone; see C_Universe).
    explicit C_MarketData(uint32_t dwSeed, E_Universe eUniverse = E_Universe::kSmall, int iWarrants = 5000,
                          int iMonth = 12, int iYear = 0, int iDay = 0);
    C_MarketData(const C_MarketData&) = delete;
    C_MarketData& operator=(const C_MarketData&) = delete;
    const C_Universe& rUniverse() const { return m_universe; }
    uint32_t dwSeed() const { return m_dwSeed; }
    void vSetLimitRuns(bool bOn);
    // Every packet of the rounds made so far has been given out: the
    // market's state is then all on the wire (a round's state runs ahead of
    // its queued packets).
    bool bRoundsPlayed() const { return m_dPending.empty(); }

    // The 8-byte 'Z' trade date packet of today (270 minutes) with a market
    // status: 0xAA the day at once (the status of a day without a clock),
    // else the status of the time of day (byMarketStatus).
    static T_Packet oDatePacket(int iYear, int iMonth, int iDay, uint8_t byStatus = 0xAA);
    // The market status of a time of day (seconds): 0xBB while the stock
    // market trades (09:00-13:30), 0xCC in its pre-open and after-hours
    // sessions, 0xFF when it is closed.
    static uint8_t byMarketStatus(double dSeconds);
    // The whole market's trial-matching state: a '!' dynamic record of
    // table 0x003, key "##TSE", field 234 (1 trial matching, 2 ended).
    static T_Packet oMarketTrialState(int32_t iState);
    // A stock's dynamic record of table 0x003 keyed by its code: the
    // trading halt (field 219: 0 none, 1 halted, with the time of field 217
    // as hhmmss) and the notes (222: abnormal recommendation).
    static T_Packet oStockStateRecord(const std::string& sCode, const std::vector<C_IndexMarket::T_Field>& vFields);
    // A listed stock's status packet '6': code, state byte, trend byte
    // (1 tending down, 2 tending up, 3 matched after the close).
    static T_Packet oStockStatus(uint16_t wCode, uint8_t byTrend);
    // The trading states of the first four listed stocks: after kStatesAt
    // stock trades the first is halted, the second tends up, the third is
    // matched after the close, the fourth carries the abnormal note; after
    // kResumeAt trades the first trades again (its halt record cleared).
    static constexpr uint64_t kStatesAt = 30, kResumeAt = 400;
    std::vector<T_Packet> vTradingStates(bool bResumed) const;
    // A listed stock's special-stock hint 'P' … 'H': the category (1
    // attention, 2 disposition, …) and its text.
    static T_Packet oStockHint(uint16_t wCode, uint8_t byCategory, const char* pszText);
    // The day's attention stocks (the second listed stock), known before
    // the open: every login's snapshot carries them and the live stream
    // does not, so the stream stays as it was.
    std::vector<T_Packet> vAttentionHints() const;
    // A stock's trial match ('D' '}'): the trial volume (lots) at 4, flags
    // 0x08 (trial values present), format 0, the trial price, and at 14 the
    // trial volume again as the 32-bit integer the stock layouts read.
    static T_Packet oStockTrial(bool bOtc, uint16_t wCode, int32_t iVolume, int32_t iPrice);
    // A stock's board volumes (0xA2, a compact list): the limit-up bid, the
    // limit-down ask, the fixed-price and yesterday's fixed-price volume.
    static T_Packet oStockBoardVolumes(bool bOtc, uint16_t wCode, const int32_t (&aiVolumes)[4]);
    // A futures dynamic record: '|' 50941, 4-byte key month/index/route,
    // last price (in iDecimals) and total volume.
    static T_Packet oFuturesRecord(uint8_t byMonth, uint16_t wIndex, uint8_t byRoute, int32_t iPrice, int32_t iVolume,
                                   int iDecimals);
    // The futures market-information packets: '|', the 16-bit code, the
    // 4-byte key (month, index word, route), a zero strike and call/put
    // byte (futures), then the payload, in the long forms of the codes.
    // 322: decimals byte, the code text and the name text.
    static T_Packet oMisContract(uint32_t dwKey, uint8_t byDecimals, const char* pszCode, const char* pszName);
    // 422: the exchange's id of the contract.
    static T_Packet oMisExchangeId(uint32_t dwKey, const char* pszId);
    // 2309: limit up, reference, limit down.
    static T_Packet oMisLimits(uint32_t dwKey, int32_t iUp, int32_t iReference, int32_t iDown);
    // 324: the previous trade date and its reference.
    static T_Packet oMisPreviousDay(uint32_t dwKey, uint8_t byMonth, uint8_t byDay, int32_t iReference);
    // 2311 (bid) / 2312 (ask): five prices, then five volumes.
    static T_Packet oMisBook(bool bBid, uint32_t dwKey, const int32_t (&aiPrice)[5], const int32_t (&aiVolume)[5]);
    // 2313: total bid orders and volume, total ask orders and volume, total volume.
    static T_Packet oMisTotals(uint32_t dwKey, const int32_t (&aiTotals)[5]);
    // 2316: the contract's high and low of its life, the day's trades, the
    // settlement price and the open interest.
    static T_Packet oMisStatistics(uint32_t dwKey, int32_t iPeriodHigh, int32_t iPeriodLow, int32_t iTrades,
                                   int32_t iSettlement, int32_t iOpenInterest);
    // 2319: a trade with the trade date: price, volume, time (seconds
    // count), total volume, buy and sell trades, sequence, month and day.
    struct T_MisTrade {
        int32_t iPrice, iVolume, iTime, iTotal, iBuyTrades, iSellTrades;
        uint32_t dwSequence;
        uint8_t byMonth, byDay;
    };
    static T_Packet oMisTrade(uint32_t dwKey, const T_MisTrade& t);
    // Code 50001: the order-count record of a trade (type 5: its time and
    // the trades so far).
    static T_Packet oMisOrderCounts(uint32_t dwKey, int32_t iTime, uint32_t dwTrades);
    // 2319 without price and volume: the day's trade date first (a new
    // date clears the record's day), with the previous day's reference,
    // month and day in the places of the sell trades and the sequence.
    static T_Packet oMisTradeDate(uint32_t dwKey, int32_t iTime, uint8_t byMonth, uint8_t byDay, int32_t iPrevReference,
                                  uint8_t byPrevMonth, uint8_t byPrevDay);
    // The stock quote packets, in the layouts the client's stock packet
    // shell reads (prices in hundredths, format byte 0 = two decimals). An
    // OTC stock's packet carries the type byte 'O' first; a listed one none.
    // Reference and limits ('D' 'C').
    static T_Packet oStockLimits(bool bOtc, uint16_t wCode, int32_t iReference, int32_t iUp, int32_t iDown,
                                 int32_t iPreviousVolume);
    // One price ('D' sub): 't' last trade, 'b' best bid, 's' best ask,
    // 'o' open, 'h' high, 'l' low.
    static T_Packet oStockPrice(bool bOtc, char cWhat, uint16_t wCode, int32_t iPrice);
    // The best five ('D' 'x', one whole book): bid and ask prices from the
    // best down, with their volumes; prices at or above the lowest bid.
    static T_Packet oStockBook(bool bOtc, uint16_t wCode, const int32_t (&aiBid)[5], const int32_t (&aiBidVolume)[5],
                               const int32_t (&aiAsk)[5], const int32_t (&aiAskVolume)[5]);
    // A trade's volume: sequence, time (seconds of the day), total volume,
    // at the ask or at the bid ('V' / 'v').
    static T_Packet oStockVolume(bool bOtc, bool bAtAsk, uint16_t wCode, uint16_t wSequence, uint16_t wTime,
                                 int32_t iTotal);
    // The day so far in one packet ('D' 'c'): open, high, low, bid, ask,
    // last, the last trade's volume, total, inner and outer volume.
    struct T_Summary {
        int32_t iOpen, iHigh, iLow, iBid, iAsk, iLast;
        uint16_t wTickVolume;
        int32_t iTotal, iInner, iOuter;
    };
    static T_Packet oStockSummary(bool bOtc, uint16_t wCode, const T_Summary& t);
    // The day's traded amount in NT$ (0x98, 64 bits) and one volume by
    // order size (0x99 with '1'-'6': large, medium, small at the ask, then
    // at the bid). Not 0x9A with all six: the legacy path takes a listed
    // 0x9A for its fixed-price packet.
    static T_Packet oStockAmount(bool bOtc, uint16_t wCode, uint64_t uAmount);
    static T_Packet oStockSizeVolume(bool bOtc, uint16_t wCode, int iSlot, int32_t iVolume);
    // One securities-borrowing sellable balance tick (0x97): its time in
    // seconds of the day (0 before the open), the balance in shares, a
    // third value (0) and the tick's number.
    static T_Packet oStockShortSale(bool bOtc, uint16_t wCode, int32_t iTime, int32_t iBalance, uint32_t dwNumber);

    // The legacy market clock and index series. The time packet 'z': hour,
    // minute, second (of a time of day in seconds).
    static T_Packet oTimePacket(int iSeconds);
    // The control packet '&' (21 bytes): the command, then its text.
    static T_Packet oControl(uint8_t byCommand, const char* pszText = "");
    // The limit rates '%' in 0.01 % (up, down).
    static T_Packet oLimitRates(uint16_t wUp, uint16_t wDown);
    // The listed index series of a minute slot (0-270 from 09:00): 0x01
    // (index 1), 0x0A (weighted index and amount), 0x0B (indexes 2-10, the
    // first listed sector indexes), 0x0C (order and trade statistics) and
    // 'w' (the traded amount). False, and nothing made, before the weighted
    // index has a price.
    bool bIndexSeries(int iMinute, std::deque<T_Packet>& dOut) const;
    // The last minute slot (1 = 09:01) whose series it has played: the
    // screens of the market's minutes show a row for each slot up to it,
    // also for a slot the clock stepped over.
    int iIndexMinutes() const { return m_iIndexMinutes; }

    // The stocks it plays, as the name table lists them, and the warrants
    // (the same packets after the type byte 'S').
    struct T_Stock {
        bool bOtc = false;
        uint8_t byType = 0;  // 'S': a warrant
        uint16_t wCode = 0;
        std::string sCode, sName;
        int iUniverse = 0;       // into the universe's stocks
        int32_t iReference = 0;  // hundredths
        int32_t iUp = 0, iDown = 0;  // the day's limits
        int32_t iLast = 0;
        int32_t iOpen = 0, iHigh = 0, iLow = 0;
        int32_t iTotal = 0;
        int32_t iTickVolume = 0;          // the last trade's
        int32_t iInner = 0, iOuter = 0;   // traded at the bid, at the ask
        uint16_t wSequence = 0;   // trades so far: the next trade's tick number
        // The best level of each side of the last book sent.
        int32_t iBestBid = 0, iBestBidVolume = 0;
        int32_t iBestAsk = 0, iBestAskVolume = 0;
        T_Packet vBook;  // the last book sent, whole
        int32_t iTrialPrice = 0, iTrialVolume = 0;  // the pre-open's last trial match
        int32_t iFixedVolume = 0;      // lots traded after hours at the close
        int32_t iPrevFixedVolume = 0;  // yesterday's
        uint64_t uAmount = 0;          // NT$ traded today
        int32_t iPreviousVolume = 0;   // lots traded yesterday, the history's last day
        // Lots by order size: large, medium, small at the ask, then at the bid.
        int32_t aiSizeVolumes[6] = {};
        // The sellable balance (shares) and its ticks sent so far.
        int32_t iLendingBalance = 0;
        uint32_t dwLendingTicks = 0;

        // The last trade's price as the day played it: none (0) before the
        // stock's first trade, though the model's price walks from the
        // reference (the open is the first trade's).
        int32_t iPlayedLast() const { return iOpen != 0 ? iLast : 0; }
    };
    const std::vector<T_Stock>& vStocks() const { return m_vStocks; }
    const std::vector<T_Stock>& vWarrants() const { return m_vWarrants; }
    // The XNAME8.STK image of those stocks and warrants (kind 0 listed, 1
    // OTC, 2 warrants, with the market categories and the industries).
    std::vector<uint8_t> vNameTable() const;
    // The warrant list SUBS\SUBS.XML (Big5) of the warrants it plays: one
    // STOCK element per warrant under the KIND of the calls or the puts,
    // its code in the shown form, its underlying codes as the data.
    std::string sSubsXml() const;
    // The recommended-stock file (ATL\\RCMDSTK.TJG, a packed data set): two
    // page groups of the trade date, each with a listed and an OTC page of
    // the stocks it plays, and the six institutional tables with each
    // stock's net lots and volumes of the day and the day before. Edition
    // 1, pushed again during the session, puts a new first page before
    // them: 自營買超 in 法人買 and 自營賣超 in 法人賣, every stock in reverse.
    std::vector<uint8_t> vRecommendFile(int iEdition = 0) const;
    // The fundamentals database (HIS\\BASIC\\BASIC.DB, an SQLite file) in
    // the client's schema (fundamentals/BasicSchema.h) with rows in every
    // table for each listed and OTC stock it plays: 24 months of revenue up
    // to the month before the trade date, eight quarters of statements,
    // ratios, cash flows and balance sheets (and four older pre-IFRS ones),
    // their shapes taken in turn so that every expert-picks condition finds
    // some of them; dividends, meetings, monthly earnings, the money supply
    // and the date mark (the day before the trade date).
    std::vector<uint8_t> vFundamentalsDatabase() const;
    // One row of a fundamentals table, its values in the table's column order.
    using T_FundamentalsCell = std::variant<std::nullptr_t, long long, double, std::string>;
    using T_FundamentalsRowSink = std::function<void(const char* pszTable, const std::vector<T_FundamentalsCell>&)>;
    // Every row of the database, in the order it is written.
    void vFundamentalsRows(const T_FundamentalsRowSink& fnRow) const;
    // The fundamentals kind's files of the trade date past its close: its
    // statement files (".SQL", ".SQ2", ".SQ3", ".SQ4") zipped as ".PSZ",
    // ".PSX" and ".PSY", restating the newest month, quarter and dividend
    // of every company and its basic data, the rows of the database above.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> vFundamentalsDayFiles(int iDay) const;
    // The advisor pick sources of the news service: "TECHPF" (24-byte
    // records; one advisor, id 0x0123 "投顧A" "強勢股", offered from a year
    // before the trade date to a year after) and its pick file
    // "NEWS\\0123.Q01" (Base64 over LZO blocks over the data set "20070920",
    // table "設定": the first six stocks it plays with thresholds around
    // their reference prices).
    static constexpr uint16_t kAdvisorSource = 0x0123;
    std::vector<uint8_t> vTechPortfolioFile() const;
    std::vector<uint8_t> vAdvisorPicksFile() const;

    // The emerging-stock packets ('p', a sub-key, the code word, then the
    // values; prices in hundredths, volumes in shares, amounts in NT$).
    // 'c': yesterday's average price and the previous trade date, packed.
    static T_Packet oEmergingReference(uint16_t wCode, int32_t iAverage, uint16_t wPreviousDate);
    // 'C': the number of shares, a spare value, the trading state and the
    // status date, packed.
    static T_Packet oEmergingState(uint16_t wCode, int32_t iShares, uint8_t byState, uint16_t wStatusDate);
    // 'M' (bids) / 'N' (asks): the best price and volume, then four more levels.
    static T_Packet oEmergingBook(bool bBid, uint16_t wCode, const int32_t (&aiPrice)[5], const int32_t (&aiVolume)[5]);
    // 'T': a trade with its tick number, the best bid and ask, price,
    // volume and time (seconds of the day).
    static T_Packet oEmergingTrade(uint16_t wCode, uint16_t wNumber, int32_t iBid, int32_t iAsk, int32_t iPrice,
                                   int32_t iVolume, uint16_t wTime);
    // 't': open, high, low, today's average, last price and volume.
    static T_Packet oEmergingSummary(uint16_t wCode, int32_t iOpen, int32_t iHigh, int32_t iLow, int32_t iAverage,
                                     int32_t iLast, int32_t iVolume);
    // 'u': total amount, total volume and the number of trades.
    static T_Packet oEmergingTotals(uint16_t wCode, int32_t iAmount, int32_t iVolume, int32_t iTrades);
    // A date packed as the emerging-stock packets carry it: the day in the
    // low byte, the month in bits 8-11, the year's last two digits modulo
    // 16 in bits 12-15.
    static uint16_t wPackedDate(int iYear, int iMonth, int iDay);
    struct T_Emerging {
        uint16_t wCode = 0;
        std::string sCode, sName;
        int iUniverse = 0;       // into the universe's stocks
        int32_t iReference = 0;  // yesterday's average price
        int32_t iShares = 0;     // shares issued
        int32_t iLast = 0, iOpen = 0, iHigh = 0, iLow = 0, iTickVolume = 0;
        int32_t iTotal = 0, iAmount = 0, iTrades = 0;
        uint16_t wSequence = 0;  // trades so far: the next trade's tick number
        std::vector<T_Packet> vLast;  // the last trade's books and summary
    };
    const std::vector<T_Emerging>& vEmerging() const { return m_vEmerging; }
    // The ONAME2.STK image of the emerging stocks.
    std::vector<uint8_t> vEmergingNames() const { return m_universe.vEmergingNames(); }

    // The futures contracts it plays, in the universe's order: the key's
    // month, index word and route, prices in their product's decimals.
    struct T_Contract {
        uint8_t byMonth = 0;
        uint16_t wIndex = 0;
        uint8_t byRoute = 0;
        int32_t iPrice = 0;  // in iDecimals (T_FuturesProduct)
        int iDecimals = 1;
        int32_t iTick = 1;  // its product's step; 0 its stock's tick table
        int32_t iVolume = 0;
        int32_t iReference = 0;
        int32_t iBuyTrades = 0, iSellTrades = 0;
        int32_t iOpenInterest = 0;              // contracts open
        int32_t iPeriodHigh = 0, iPeriodLow = 0;  // of the contract's life
        uint32_t dwSequence = 0;  // trades so far
        std::vector<T_Packet> vLast;  // the last trade's packets, whole
        bool bWithdrawn = false;      // expired: exchange id "------", no trades
        uint32_t dwKey() const {
            return byMonth | static_cast<uint32_t>(wIndex) << 8 | static_cast<uint32_t>(byRoute) << 24;
        }
    };
    const std::vector<T_Contract>& vContracts() const { return m_vContracts; }
    // The index futures' commodity rows (month code 0, one per product: the
    // spot "7000" ... the terminal compares a contract with): the index the
    // product tracks (iSpotIndex), in the product's decimals, trading at
    // every tick it publishes with its last value and the lots traded so far. A login gets
    // each one's day and last trade after the contracts'.
    struct T_Spot : T_Contract {
        int iProduct = 0;         // into the universe's futures products
        int iIndex = 0;           // into the universe's indexes
        int32_t iIndexTicks = 0;  // of that index, taken so far
        int32_t iVolumeBase = 0;  // the index's lots when the day began
    };
    const std::vector<T_Spot>& vSpots() const { return m_vSpots; }
    // The calendar spreads (kind 150) over those contracts: the TAIEX
    // future's near/next spread, traded after each trade of a leg.
    const C_SpreadMarket& rSpreads() const { return m_spreads; }
    // The day the futures packets carry (the server's 'Z' day; at start the
    // local date).
    void vSetTradeDate(int iYear, int iMonth, int iDay);
    // The history's trading days (mkhistory's --days, 750 unless set):
    // yesterday's volumes are its last day's.
    void vSetHistoryDays(int iDays);
    // The effective days the name table gives (code to day number).
    void vSetEffectiveDays(const std::map<std::string, int32_t>& map) { m_mapEffectiveDays = map; }
    // That day's month × 100 + day.
    int32_t iMonthDay() const { return m_iMonth * 100 + m_iDay; }
    // A contract roll: the next trade date (given back), the near contract
    // of each product withdrawn ("------"), the others' new day.
    std::vector<T_Packet> vRollDay(int& iYear, int& iMonth, int& iDay);
    // The files a login gets besides the name tables: the futures filters
    // 9293 (bid) / 9495 (ask): the trial-matching book, as 2311/2312.
    static T_Packet oMisTrialBook(bool bBid, uint32_t dwKey, const int32_t (&aiPrice)[5], const int32_t (&aiVolume)[5]);
    // 9697: the trial-matching value, price and volume.
    static T_Packet oMisTrialTrade(uint32_t dwKey, int32_t iValue, int32_t iPrice, int32_t iVolume);
    // A commodity's market state: '|' 50941 with the record of the key
    // "%02X/%04X/00" (month 0) and the text of field 233 "市場狀態"
    // ("試撮", "禁刪", "暫停"; empty: none).
    static T_Packet oMarketState(uint16_t wIndex, uint8_t byRoute, const char* pszState);
    // "Fut_Fil1.dat" and "Fut_Fil3.dat" and the trading hours "FUT_OCT2.DAT".
    static std::vector<std::pair<std::string, std::vector<uint8_t>>> vFuturesFiles();

    // The next generated packet: rounds of one futures record and one
    // stock trade (its book, prices and volume).
    T_Packet oNext();
    // The packets made (of the rounds started) and not yet taken by the
    // streams, in their order; the queues are left empty.
    std::vector<T_Packet> vTakeMade();
    // The same of the stocks' stream alone (its rounds carry the futures
    // trades that go with a stock's), and of the futures' and options'.
    std::vector<T_Packet> vTakeMadeStocks();
    std::vector<T_Packet> vTakeMadeFutures();
    // The next packet of one stream alone, for a paced day.
    T_Packet oNextStock();
    T_Packet oNextFutures();
    // The pre-open's stream: the next stock's trial match (price near its
    // model price, volume growing); the after-hours stream: the next
    // stock's fixed-price trade at its last price, as its board volumes.
    T_Packet oNextTrial();
    T_Packet oNextFixedPrice();
    // What the stock market's change into a session (at a time of day)
    // sends: the date packet with the new status; at 08:30 the start of the
    // trial matching, at 09:00 its end.
    void vSessionChange(double dSeconds, std::vector<T_Packet>& vOut) const;
    // The stocks' close: the indexes' ticks up to 13:30:00.
    void vIndexClose(std::vector<T_Packet>& vOut);
    // The time of day (seconds) the next trades carry; before it is set,
    // a stock's trades are a second apart from 09:00.
    void vSetTimeOfDay(int iSeconds) { m_iTimeOfDay = iSeconds; }
    // What a client that logs in now must know before the live stream, as
    // a real server sends it at every login: the reference and limits of
    // every stock, and the day so far (summary and book) of those that
    // traded; of every futures contract its day (the trade date, texts,
    // exchange id, limits, the previous day), and of those that traded the
    // last trade's packets and dynamic record. The index records of the day
    // so far come with it.
    std::vector<T_Packet> vSnapshot() const;
    // A current-status request of one listed or OTC stock or warrant
    // ([kind letter] 'C', the code word, zeros to 7 or 8 bytes) is answered
    // with that commodity's packets of a snapshot; false for anything else.
    bool bAnswerStockStatus(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const;
    // The new-style current-status request of a futures contract ('|', 'h',
    // the 9-byte key body: month, index word, route, a zero strike, the
    // call/put byte; 11 bytes) is answered with that contract's packets of
    // a snapshot, nothing for a contract it does not play; false for
    // anything else.
    bool bAnswerFuturesStatus(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const;
    // What a login gets after the snapshot, before the open: every futures
    // commodity in trial matching (市場狀態 "試撮") and each contract's
    // trial-matching book and trade around its reference. The state is
    // cleared, in the futures stream, after the next kTrialTrades futures
    // trades.
    static constexpr uint32_t kTrialTrades = 20;
    // The trading periods a login gets for each TAIEX-futures commodity: its
    // session rows (0xF1 for the contracts, 0xF0 for the commodity row),
    // code 326 with the day session 08:45-13:45 in list 1, the night
    // session 15:00-05:00 (from the evening before) in list 2 and both in
    // the same-day list, as tick times of the trade date, then 327 with the
    // period count 2.
    std::vector<T_Packet> vSessionRows() const;
    // bClearAfterTrades false (a day on a clock): the state stays until the
    // clock ends the pre-open (vFuturesTrialChange).
    std::vector<T_Packet> vTrialOpening(bool bClearAfterTrades = true);
    // A change of the futures market into a pre-open (the trial opening
    // above, kept until the change out) or out of it (every commodity's
    // state cleared).
    std::vector<T_Packet> vFuturesTrialChange(bool bTrial);
    // The indexes it plays and the SKINDIDX.XML that names them.
    const C_IndexMarket& rIndexes() const { return m_indexes; }
    std::string sKindXml() const { return m_indexes.sKindXml(); }
    // The world indexes and exchange rates it plays (the trade date of its
    // 'Z' day), their refill and back-fill answers and their Mapping.TBL.
    const C_GlobalMarket& rGlobal() const { return m_global; }
    bool bAnswerGlobal(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const {
        return m_global.bAnswer(p, n, iYmd(), iPreviousYmd(), vOut);
    }
    // The index options it plays and their tick back-fill answers.
    const C_OptionMarket& rOptions() const { return m_options; }
    // The options' part of a login's snapshot (after the futures' session
    // rows) and their stream: the next packet of the next series' trade.
    std::vector<T_Packet> vOptionSnapshot() const;
    T_Packet oNextOptions();
    bool bAnswerOptions(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const {
        return m_options.bAnswer(p, n, vOut);
    }

private:
    void vNextRound();
    void vNextOptions(std::deque<T_Packet>& dOut);
    void vNextFutures(std::deque<T_Packet>& dOut);
    // One trade of contract u, its book drawn from r.
    void vTradeFutures(size_t u, C_Random& r, std::deque<T_Packet>& dOut);
    // The commodity rows' trades of the index ticks published since the last call.
    void vTradeSpots(std::vector<T_Packet>& vOut);
    void vSpotState(const T_Spot& s, std::vector<T_Packet>& vOut) const;
    void vRowDay(uint32_t dwKey, int32_t iReference, int iDecimals, const std::string& sCode, const std::string& sName,
                 int32_t iUp, int32_t iDown, const std::string& sId, std::vector<T_Packet>& vOut) const;
    // A foreign commodity's last price as its stream quoted it (its
    // reference before its first tick; 0 when it is not played).
    int32_t iForeignLast(int iForeign) const;
    void vNextTrade();
    // The limit runs: a stock of them plays, in every 30 of its trades, a
    // walk to the limit up that stays there and opens again, the same at
    // the limit down, then four trades at the ask of 60 lots and four at
    // the bid. In the full universe about 1 in 100 listed and OTC stocks
    // (by the seed); in the small one its most traded stock, only when
    // switched on (the tests' prices stay as they were).
    bool bLimitRunStock(int iStock) const;
    void vLimitRunStep(const T_Stock& t, int32_t& iBid, bool& bAtAsk, double& dLots) const;
    // A new minute of the stock clock: the time packet, the index series
    // of the minute and, once at the close, "save all".
    void vMinuteStep(int iSeconds);
    // An index tick every few stock trades (every trade in the small universe).
    void vNextIndex();
    // The indexes' ticks up to the clock's slot between their turns.
    void vIndexesOnClock();
    void vNextTradingStates();
    // A world-index or exchange-rate tick every few stock trades.
    void vNextGlobal();
    int iYmd() const { return m_iYear * 10000 + m_iMonth * 100 + m_iDay; }
    int iPreviousYmd() const;
    int iNextStock();
    // Every few stock trades one trade of a warrant or an emerging stock,
    // each list in turn.
    void vNextOtherMarkets();
    void vTradeWarrant(T_Stock& t);
    void vTradeEmerging(T_Emerging& t);
    // A trade of a stock or warrant at a price: its book, prices and volume.
    // iSize: the order size of the trade, 0 large, 1 medium, 2 small.
    void vTradeAt(T_Stock& t, int32_t iBid, bool bAtAsk, int32_t iLots, int iSize, C_Random& r);
    void vLendingStep(T_Stock& t, uint16_t wTime);
    // The whole market's trial state at the time of day: 0 before 08:30,
    // 1 until 09:00, 2 after; 0 without a clock.
    int32_t iTrialState() const;
    void vContractDay(size_t u, std::vector<T_Packet>& vOut) const;
    // A contract's part of a snapshot: its day, then its open interest
    // before its first trade, or its last trade and dynamic record.
    void vContractState(size_t u, std::vector<T_Packet>& vOut) const;
    int32_t iDayStart() const;
    // Each stock's volume of the trading day before the trade date, as
    // mkhistory writes that day (the default 750 days of the same seed).
    void vReadPreviousVolumes();
    bool m_bPreviousVolumesRead = false;
    int m_iHistoryDays = 750;
    std::map<std::string, int32_t> m_mapEffectiveDays;
    uint32_t m_dwSeed;
    int m_iLimitRunStock = -1;  // the small universe's, when switched on
    C_Universe m_universe;
    C_MarketModel m_model;
    double m_dDaysPerRound;
    std::vector<T_Contract> m_vContracts;
    std::vector<T_Spot> m_vSpots;
    size_t m_uNext = 0;
    uint64_t m_uRound = 0;
    int m_iTimeOfDay = -1;
    // One stock's or warrant's part of a snapshot: limits, and after its
    // first trade the summary, book, amount and order-size volumes.
    static void vStockSnapshot(const T_Stock& t, std::vector<T_Packet>& v);
    std::vector<T_Stock> m_vStocks;
    std::vector<T_Stock> m_vWarrants;
    std::vector<T_Emerging> m_vEmerging;
    size_t m_uNextWarrant = 0, m_uNextEmerging = 0;
    uint64_t m_uOtherTurns = 0;
    C_Random m_otherRandom;  // the warrants' and emerging stocks' own draws
    C_Random m_linkedRandom{0x5EED1};  // the books of spot rates trading with their foreign rate
    C_Random m_stockFuturesRandom{0x5EED2};  // the stock futures trading with their stock
    uint32_t m_uStockFuturesTurn = 0;  // which of a stock's futures months trades next
    std::vector<std::pair<int, size_t>> m_vWithStock;  // (universe stock, contract) of those futures
    // Which stock trades next: each one's next turn, a turn apart by the
    // inverse of its activity (equal activities take turns in order).
    std::vector<double> m_vTurn, m_vStride;
    // The same turns ordered, earliest (then first stock) on top: a day's
    // millions of trades each take the next without a walk over them all.
    std::priority_queue<std::pair<double, size_t>, std::vector<std::pair<double, size_t>>,
                        std::greater<std::pair<double, size_t>>>
        m_qTurns;
    std::vector<double> m_vMeanLots;  // lots per trade
    std::deque<T_Packet> m_dPending;
    C_IndexMarket m_indexes;
    C_GlobalMarket m_global;
    C_OptionMarket m_options;
    std::deque<T_Packet> m_dOptions;
    uint64_t m_uTrades = 0;
    uint64_t m_uStatesSentAt = 0;  // the trade count the last trading states went out at
    int m_iClockMinute = -1;      // the last minute a time packet named
    int m_iIndexMinutes = 0;      // the last minute slot whose series went out
    bool m_bIndexSeriesSent = false;
    bool m_bSavedAtClose = false;
    C_SpreadMarket m_spreads;
    std::deque<T_Packet> m_dFutures;  // the paced futures stream's
    uint32_t m_uTrialLeft = 0;        // futures trades until the trial state is cleared
    int m_iYear = 2026, m_iMonth = 1, m_iDay = 2;
};

// The record format of the packet record files: a uint16 length, then the
// bytes, per packet.
bool bAppendRecord(FILE* f, const uint8_t* p, int iLength);
// Every packet of a record file; false when the file cannot be read or a
// record runs past its end (the whole records before it are kept).
bool bReadRecords(const std::string& sPath, std::vector<T_Packet>& vOut);

}  // namespace N_QuoteServer
