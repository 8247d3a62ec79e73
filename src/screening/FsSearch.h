#pragma once
// The first-generation smart selection: one search over the listed and OTC
// stocks computes the current group's display formulas (today and
// yesterday) and its condition for every stock, through the indicator
// objects over the stock's bars, and keeps the values in the result caches.
// The result screens read the caches afterwards. Runs on the calling thread:
// the smart-selection screen's or the robot's.
#include "formula/firstgen/FsRequirements.h"

#include <cstdint>
#include <memory>
#include <vector>

struct T_FSNode;
struct T_FSHistoryContext;
struct T_CommodityLocator;
class C_FS_TekChart;
class I_FSBarServices;

// What the search takes from the running program; tests give their own.
class I_FSSearchServices {
public:
    virtual ~I_FSSearchServices() = default;
    // The trading-hours guard: true when the calculation may not run now.
    // On a screen it has shown its message and waited for a key; on the
    // robot's thread (bRobot) it neither shows nor waits.
    virtual bool bTradingRefuses(bool bRobot);
    // A key without waiting, 0 when none.
    virtual int iPollKey();
    // The stock being computed, in the message area.
    virtual void vShowStockName(const T_CommodityLocator& t);
    virtual I_FSBarServices& rBarServices();
};
// Null gives the program's again.
void vSetFSSearchServices(I_FSSearchServices* p);
I_FSSearchServices& rFSSearchServices();

struct T_FSStackEntry {
    int16_t iType = -1; // 0 logical, 1 numeric
    float fValue = -1.0f;
};

constexpr int FS_CALC_STACK_ENTRIES = 200;

class C_FSCalcStack {
public:
    // Every entry type -1 and value -1; false without memory.
    bool bInit();
    // A 201st entry shows "堆疊過深" and is dropped.
    void vPush(const T_FSStackEntry& t);
    // An empty stack shows "堆疊已空" and gives type -1, value -1.
    bool bPop(T_FSStackEntry& t);
    void vFree();
    int iCount() const { return m_iCount; }

private:
    int32_t m_iCount = 0;
    std::vector<T_FSStackEntry> m_aEntries;
};

// One two-operand operator, or "?" with the condition in rCondition's
// place; every failure has been shown.
bool bApplyOperator(const T_FSStackEntry& rLeft, const T_FSStackEntry& rRight, T_FSStackEntry& rResult, char cOperator);
// The conditional: the left operand when the condition holds, else the right.
bool bApplyConditional(const T_FSStackEntry& rCondition, const T_FSStackEntry& rLeft, const T_FSStackEntry& rRight,
                       T_FSStackEntry& rResult);
// One postfix node list; every failure has been shown.
bool bEvaluateExpression(const T_FSNode* pFirst, T_FSStackEntry& rResult);

// The indicator object of a requirement's type over the context's bars (the
// adjusted ones for the price-based technical types); null for type 28 and
// types above 41.
std::unique_ptr<C_FS_TekChart> pCreateIndicator(const T_FSRequirement& r, const T_FSHistoryContext& rContext);
bool bFillIndicatorNode(T_FSNode& rNode, const T_FSRequirement& r, const C_FS_TekChart& rIndicator);
void vComputeRequirement(const T_FSRequirement& r, const T_FSHistoryContext& rContext);
// The history context's period code of a five-minute requirement.
int iMinutePeriodCode(int iPeriodCode);
bool bRunIndicatorPass(const T_CommodityLocator& t, const C_FSRequirementList& rList);
void vZeroPendingIndicators();
void vResetNodeValues();
void vFillFromCache(const T_CommodityLocator& t);
void vStoreToCache(const T_CommodityLocator& t);
// Clears the broker selection's set-mark when a registered item uses the
// broker-branch indicator.
void vResetBrokerFilterFlag();

// A row the search passes over: futures, kind 2 (unless the key's byte 3 is
// set and bytes 4-7 are zero), index code words, the flagged categories and
// category 6, kinds other than listed and OTC.
bool bFSSearchSkipsRow(const T_CommodityLocator& t);

// Every registered item for one stock into the caches: 1, or 0 to stop the
// whole search (ESC, the closing code, the robot's abort, an error shown).
int iCalcAllDispItem(const T_CommodityLocator& t, const C_FSRequirementList& rDay, const C_FSRequirementList& rMinute);
// One search for the current group: true when it completed (also when all
// was cached), false when it did not start or was stopped.
bool bRunSmartSearch();
