#pragma once
// The futures exchange's option quotes per series (a product in one contract
// month) and strike, calls and puts apart, carried between runs in
// "tfe_cur2.dat". Screens subscribe series and watch per-field change
// counters.
//
// tfe_cur2.dat: T_OptionFileHeader, then per series a T_OptionSeriesRecord
// followed by its call quotes and then its put quotes (T_OptionQuote each).
#include "decode/OptionQuoteRowFormat.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

constexpr int kOptionCounters = 42;
constexpr int kCallQuotes = 3;
constexpr int kPutQuotes = 2;

#pragma pack(push, 1)

struct T_OptionFileHeader {
    char acText[14];            // "VexaTFE_Option", no terminator
    int16_t nSeries;
};
static_assert(sizeof(T_OptionFileHeader) == 16);

struct T_OptionSeriesRecord {
    uint8_t abKey[kSeriesKeySize];
    int16_t nCalls;
    int16_t nPuts;
};
static_assert(sizeof(T_OptionSeriesRecord) == 11);
#pragma pack(pop)

struct T_OptionStrikeList {
    std::deque<T_OptionQuote> dqQuotes;   // stable addresses while the list grows
};

struct T_OptionSeries {
    uint8_t byExpired = 0;
    int32_t iRefCount = 0;      // holders; 0 is a free slot
    uint8_t abKey[kSeriesKeySize] = {};
    T_OptionStrikeList tCalls, tPuts;
};

struct T_OptionCounters {
    int32_t lStrike = 0;
    uint8_t abCounter[kOptionCounters] = {};
    // Raises one counter: 255 wraps to 1, so a counter is never 0 once changed.
    void vMark(int iField);
    void vMarkAll();
};

struct T_OptionCounterSeries {
    uint8_t abKey[kSeriesKeySize] = {};
    int32_t iSubscribers = 0;
    std::deque<T_OptionCounters> dqCalls, dqPuts;
};

class C_OptionCounterStore {
public:
    void vSubscribe(const uint8_t* pKey);
    void vUnsubscribe(const uint8_t* pKey);
    bool bHas(const uint8_t* pKey) const;
    T_OptionCounters* pGet(const uint8_t* pKey, int iType, int32_t lStrike);
    void vReset();

private:
    T_OptionCounterSeries* pFind(const uint8_t* pKey);
    T_OptionCounterSeries& rAdd(const uint8_t* pKey);
    std::deque<T_OptionCounterSeries> m_dqSlots;
    int32_t m_iFree = 0;
};

class C_OptionQuoteStore {
public:
    // Keep all: every series the server sends is kept and the file loads.
    explicit C_OptionQuoteStore(bool bKeepAll);
    ~C_OptionQuoteStore();
    C_OptionQuoteStore(const C_OptionQuoteStore&) = delete;
    C_OptionQuoteStore& operator=(const C_OptionQuoteStore&) = delete;

    void vLoad();
    // False when the file could not be replaced (the old one stays).
    bool bSave();
    void vDailyReset();

    T_OptionQuote* pGetRecord(const uint8_t* pSeriesKey, int iType, int32_t lStrike);
    bool bIsSeriesWanted(const uint8_t* pSeriesKey);
    T_OptionSeries* pFindSeries(const uint8_t* pSeriesKey);
    T_OptionSeries* pAddSeries(const uint8_t* pSeriesKey);
    T_OptionQuote* pAddSeriesRecord(const uint8_t* pSeriesKey, int iType, int32_t lStrike);
    T_OptionQuote* pGetSeriesRecord(T_OptionSeries* pSlot, const uint8_t* pSeriesKey, int iType, int32_t lStrike);
    bool bReleaseSeries(const uint8_t* pSeriesKey);

    C_OptionCounterStore& rCounters() { return m_tCounters; }
    std::recursive_mutex& rLock() { return m_mx; }
    int32_t iSlotsUsed() const { return static_cast<int32_t>(m_dqSlots.size()); }
    int32_t iFreeSlots() const { return m_iFree; }
    void vSetFileName(const std::string& s) { m_sFile = s; }

private:
    void vResetAll();
    std::recursive_mutex m_mx;
    bool m_bKeepAll;
    std::deque<T_OptionSeries> m_dqSlots;
    int32_t m_iFree = 0;
    C_OptionCounterStore m_tCounters;
    std::string m_sFile = "tfe_cur2.dat";
};

// The global store of kind 101 (null when the tables are not built).
C_OptionQuoteStore* pGetOptionStore();
void vSetOptionStore(C_OptionQuoteStore* p);

// The operations on the global store, each under its lock.
T_OptionQuote* pGetOptionRecord(const uint8_t* pSeriesKey, int iType, int32_t lStrike);
bool bIsOptionSeriesWanted(const uint8_t* pSeriesKey);
bool bReleaseOptionSeries(const uint8_t* pSeriesKey);
void vSubscribeOptionCounters(const uint8_t* pSeriesKey);
void vUnsubscribeOptionCounters(const uint8_t* pSeriesKey);
bool bHasOptionCounters(const uint8_t* pSeriesKey);
T_OptionCounters* pGetOptionCounters(const uint8_t* pSeriesKey, int iType, int32_t lStrike);
void vDailyResetOptionStore();
void vSaveOptionStore();

// Third Wednesday of the key's contract month (15-21), 0 when the key names
// no month or year within reach; the local clock gives the current year.
int iGetSettlementDay(const uint8_t* pKey);
bool bIsContractExpired(const uint8_t* pKey, int iSettleDay);
// The daily reset of one quote.
void vResetOptionQuote(T_OptionQuote& q);
