#pragma once
// The quote record of a futures or options commodity as the market-
// information handlers write it, and the store that finds and adds records
// by their 4-byte key (sub-code, product code, market byte) with an option
// series table under each. The packet shell's own record store takes this
// door; C_MisQuoteStore keeps the records in memory meanwhile.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

enum E_MisField : int32_t {
    MF_OPEN,           // 開盤價
    MF_HIGH,           // 最高價
    MF_LOW,            // 最低價
    MF_LIMIT_UP,       // 漲停價
    MF_LIMIT_DOWN,     // 跌停價
    MF_REFERENCE,      // 參考價
    MF_LAST_TIME,      // 最後成交時間
    MF_PRICE,          // 成交價
    MF_VOLUME,         // 現成交量
    MF_BID1,           // 委買價一 .. 五
    MF_BID_VOL1 = MF_BID1 + 5,  // 委買量一 .. 五
    MF_ASK1 = MF_BID_VOL1 + 5,  // 委賣價一 .. 五
    MF_ASK_VOL1 = MF_ASK1 + 5,  // 委賣量一 .. 五
    MF_TOTAL_BID_COUNT = MF_ASK_VOL1 + 5,  // 總委買筆
    MF_TOTAL_BID_VOLUME,   // 總委買量
    MF_TOTAL_ASK_COUNT,    // 總委賣筆
    MF_TOTAL_ASK_VOLUME,   // 總委賣量
    MF_TOTAL_VOLUME,       // 總成交量
    MF_BUY_TRADES,         // 總買進成交筆
    MF_SELL_TRADES,        // 總賣出成交筆
    MF_PERIOD_HIGH,        // 當期最高價
    MF_PERIOD_LOW,         // 當期最低價
    MF_TOTAL_TRADES,       // 總成交筆
    MF_SETTLEMENT,         // 結算價
    MF_OPEN_INTEREST,      // 未平倉量
    MF_DERIVED_BID,        // 衍生委買價
    MF_DERIVED_BID_VOLUME, // 衍生委買量
    MF_DERIVED_ASK,        // 衍生委賣價
    MF_DERIVED_ASK_VOLUME, // 衍生委賣量
    MF_STATISTICS_END,     // the day's quote fields end here
    MF_TRIAL_VALUE = MF_STATISTICS_END,
    MF_TRIAL_PRICE,
    MF_TRIAL_VOLUME,
    MF_TRIAL_BID1,                       // trial-matching book, as the real one
    MF_TRIAL_BID_VOL1 = MF_TRIAL_BID1 + 5,
    MF_TRIAL_ASK1 = MF_TRIAL_BID_VOL1 + 5,
    MF_TRIAL_ASK_VOL1 = MF_TRIAL_ASK1 + 5,
    MF_TRIAL_END = MF_TRIAL_ASK_VOL1 + 5,
    MF_PREV_REFERENCE = MF_TRIAL_END,    // 前交易日參考價
    MF_PREV_DAY0,                        // ten values of the previous day
    MF_COUNT = MF_PREV_DAY0 + 10,
};
// Of the previous day's ten values: 前開盤價 is the fourth, 前最高價,
// 前最低價 and 前收盤價 the fifth to seventh, 前總量 the ninth.
constexpr int32_t kPrevOpen = MF_PREV_DAY0 + 3;
constexpr int32_t kPrevHigh = MF_PREV_DAY0 + 4;
constexpr int32_t kPrevLow = MF_PREV_DAY0 + 5;
constexpr int32_t kPrevClose = MF_PREV_DAY0 + 6;
constexpr int32_t kPrevVolume = MF_PREV_DAY0 + 8;

constexpr uint8_t kInside = 11, kOutside = 12, kInOutReset = 15;

struct T_MisQuoteRecord {
    std::array<int32_t, MF_COUNT> ai{};
    uint8_t byStatus = 0;
    uint8_t byDecimals = 0;        // 小數位數
    uint8_t byTradeMonth = 0;      // 交易日月份
    uint8_t byTradeDay = 0;        // 交易日日期
    uint8_t byPrevMonth = 0;       // 前交易日月份
    uint8_t byPrevDay = 0;         // 前交易日日期
    uint8_t byInOut = 0;           // 內外盤狀態
    uint16_t wTickCounter = 0;
    uint32_t dwTradeSequence = 0;
    char szExchangeId[21] = {};
    int32_t iOrderCount = 0;
    uint8_t byOrderUpdated = 0;
    uint16_t wDayCounter = 0;      // code 319
    int32_t iContract = 0;         // the contract int32 and uint16
    uint16_t wContract = 0;
    int32_t iContractValue = 0;    // code 322
    uint8_t byContractByte = 0;
    char szName[12] = {};
    char szSecondText[17] = {};
    uint8_t byBaseExtra = 0;       // the last byte of the base data
    std::array<int32_t, 2> aiPair{};
    std::array<uint8_t, 2> abyTwo{};
    std::array<std::vector<uint8_t>, 3> avEntryLists;  // count byte, then 9-byte entries
};

class I_MisQuoteStore {
public:
    virtual ~I_MisQuoteStore() = default;
    virtual T_MisQuoteRecord* pFind(uint32_t dwKey) = 0;
    virtual bool bAdd(uint32_t dwKey) = 0;
    // The futures filter: may a record of this key be added?
    virtual bool bAccepts(uint32_t dwKey) = 0;
    virtual T_MisQuoteRecord* pFindOption(T_MisQuoteRecord& rFuture, int32_t iStrike, uint8_t byCallPut, bool bAdd,
                                          bool& bCreated) = 0;
    // The factor of the tick notice prices for the record's decimals.
    virtual int32_t iPriceFactor(const T_MisQuoteRecord& r, uint32_t dwKey) = 0;
    // A new trading day: the record's day fields start from zero.
    virtual void vResetDay(T_MisQuoteRecord& r) = 0;
    // The same for every option series under a futures record but the
    // series of strike 1, call.
    virtual void vResetOptions(T_MisQuoteRecord& rFuture) = 0;
};

// Zeroes the day fields of a record: its quotes, books, totals and
// statistics, the trial-matching fields, the counters, the order counts
// and the inside/outside state. The status byte, the previous day, the
// derived book, the texts and the contract fields stay.
void vResetMisRecordDay(T_MisQuoteRecord& r);

// Records in memory, every key accepted unless a filter is set.
class C_MisQuoteStore : public I_MisQuoteStore {
public:
    T_MisQuoteRecord* pFind(uint32_t dwKey) override;
    bool bAdd(uint32_t dwKey) override;
    bool bAccepts(uint32_t dwKey) override { return !m_pfnFilter || m_pfnFilter(dwKey); }
    T_MisQuoteRecord* pFindOption(T_MisQuoteRecord& rFuture, int32_t iStrike, uint8_t byCallPut, bool bAdd,
                                  bool& bCreated) override;
    int32_t iPriceFactor(const T_MisQuoteRecord&, uint32_t) override { return m_iPriceFactor; }
    void vResetDay(T_MisQuoteRecord& r) override { vResetMisRecordDay(r); }
    void vResetOptions(T_MisQuoteRecord& rFuture) override;

    bool (*m_pfnFilter)(uint32_t) = nullptr;
    int32_t m_iPriceFactor = 1;

private:
    struct T_Future {
        T_MisQuoteRecord tRecord;
        std::map<std::pair<int32_t, uint8_t>, std::unique_ptr<T_MisQuoteRecord>> mOptions;
    };
    std::map<uint32_t, std::unique_ptr<T_Future>> m_mFutures;
    std::map<const T_MisQuoteRecord*, T_Future*> m_mByRecord;
};
