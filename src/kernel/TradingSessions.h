#pragma once
// A commodity's trading sessions in seconds, normalised so that times
// increase through the day (a session past midnight gets 86400 added) and
// with each gap between sessions split in two halves, so that a time
// between two sessions belongs to the nearer one. Futures may trade with
// shifted hours on some weekdays: the exception rules of "ExRule.DAT".
#include "foundation/SharePtr.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class C_Commodity;
class C_DataSetTable;

// One trading session in minutes of the day.
struct T_MinutePair {
    int32_t iOpen = 0;
    int32_t iClose = 0;
};

// The commodity service of the formula data adapters, as far as the
// commodity objects ask it: a commodity's sessions as minute pairs, their
// number answered (0 for a capacity of 0 or less).
class I_CommodityService {
public:
    virtual ~I_CommodityService() = default;
    virtual int iGetTradingSessions(const C_Commodity& rCommodity, T_MinutePair* pOut, int iCapacity) = 0;
};
// The process-wide service; null (the default) while none exists.
void vSetCommodityService(I_CommodityService* p);
I_CommodityService* pCommodityService();

class EXP_CommodityServiceAbsent : public std::runtime_error {
public:
    EXP_CommodityServiceAbsent() : std::runtime_error("EXP_CommodityServiceAbsent") {}
};

struct T_TradingSession {
    int32_t iOpen = 0;
    int32_t iClose = 0;
    int32_t iBefore = 0;  // half the gap since the previous close
    int32_t iAfter = 0;   // half the gap to the next open
};

namespace N_TradeUtility {

class C_ExceptionRule {
public:
    virtual ~C_ExceptionRule() = default;
    // Moves a time to the next day when the next day's first session opens
    // earlier than usual.
    virtual void vNextDayShift(int64_t& llTime) = 0;
    // Shifts session iTrade whose open on the day concerned is llTime.
    virtual void vShiftSession(int64_t llTime, int iTrade, T_TradingSession& tSession) = 0;
};

struct T_ExceptionRuleRow {
    int32_t iWeekday = 0;  // local, 0 Sunday .. 6 Saturday
    int32_t iTrade = 0;    // index of the session within the day
    int32_t iOpenShift = 0;
    int32_t iCloseShift = 0;
};

class C_ExceptionRuleA : public C_ExceptionRule {
public:
    void vNextDayShift(int64_t& llTime) override;
    void vShiftSession(int64_t llTime, int iTrade, T_TradingSession& tSession) override;
    // One row per (weekday, trade): a later one replaces the shifts.
    void vSetRow(int32_t iWeekday, int32_t iTrade, int32_t iOpenShift, int32_t iCloseShift);
    // The calendar loader's entry: the same rule by its four words.
    void vSetRule(int32_t a, int32_t b, int32_t c, int32_t d) { vSetRow(a, b, c, d); }
    const std::vector<T_ExceptionRuleRow>& vRows() const { return m_vRows; }

private:
    const T_ExceptionRuleRow* pFind(int32_t iWeekday, int32_t iTrade) const;
    std::vector<T_ExceptionRuleRow> m_vRows;
};

using T_RulePtr = N_System::N_Memory::C_SharePtr<C_ExceptionRule>;

}  // namespace N_TradeUtility

class C_TradingSessions {
public:
    static constexpr int32_t kDay = 86400;

    C_TradingSessions() = default;
    virtual ~C_TradingSessions() { vFreeTradingSessions(); }

    // Rows of an open/close-time table: INT32 "交易日", "開盤時間", "收盤時間".
    void vLoadTradingSessions(C_DataSetTable* pTable);
    void vAddTradingSession(int32_t iOpen, int32_t iClose);
    // The rule of a futures key (none with trading days, or without rule).
    void vSetSessionExceptionRule(const uint8_t* pbyKey);
    void vNormalizeTradingSessions();
    // Zeros for an index out of range; normalises first when dirty.
    T_TradingSession oGetTradingSession(int i);
    void vFreeTradingSessions();

    int iCount() const { return static_cast<int>(m_vSessions.size()); }
    // Sessions of trading days hold absolute times (seconds counts), the
    // others times of the day.
    bool bByTradingDay() const { return m_byByTradingDay != 0; }
    void vSetByTradingDay(bool b) { m_byByTradingDay = b ? 1 : 0; }

    // The session a time (seconds count, or a time of the day below 86400)
    // belongs to, with absolute open and close; all zeros when none.
    // pIndex gets the entry's index when a time-of-day table finds one.
    T_TradingSession pFindSession(int64_t llTime) { return pFindSessionIndex(llTime, nullptr); }
    T_TradingSession pFindSessionIndex(int64_t llTime, int* pIndex);
    // The open of the session the time belongs to.
    int64_t iSessionOpen(int64_t llTime);
    // The open of the first session of the trading day that holds the time
    // (the table's first open for a time of the day); 0 for an empty table.
    int64_t iTradingDayStart(int64_t llTime);
    bool bDirty() const { return m_byDirty != 0; }
    N_TradeUtility::T_RulePtr& rRule() { return m_oRule; }
    void vSetTradingDay(int32_t i) { m_iTradingDay = i; }

private:
    std::vector<T_TradingSession> m_vSessions;
    uint8_t m_byDirty = 0;
    uint8_t m_byByTradingDay = 0;
    N_TradeUtility::T_RulePtr m_oRule;
    int32_t m_iTradingDay = 0;
};

// The tick files' and charts' names for the same table and its entry: the
// session lookups (pFindSession, pFindSessionIndex, iSessionOpen) are its own.
using C_TradeSessionTable = C_TradingSessions;
using T_TradeSession = T_TradingSession;
static_assert(sizeof(T_TradeSession) == 16);

// The process-wide rule set of "ExRule.DAT" (in the working folder),
// reloaded on lookups at most every 108000 ms.
constexpr uint32_t kExceptionRuleReloadMs = 108000;
N_TradeUtility::T_RulePtr oGetExceptionRule(const uint8_t* pbyKey);
bool bFindExceptionRule(const uint8_t* pbyKey, N_TradeUtility::T_RulePtr& oRule);
void vLoadExceptionRules();
void vFreeExceptionRules();
// Entries of the rule set now (tests and the trace).
int iExceptionRuleCount();
