#pragma once
// One stock's figures of a broker ranking, derived from what the branch
// (or group, or the dealers) bought and sold of it over the range. The
// ranking screens share this one derivation; the switches say where they
// differ.
#include <cstdint>
#include <string>

struct T_BrkStkTotals {
    double dBuyShares = 0;
    double dSellShares = 0;
    double dBuyMoney = 0;
    double dSellMoney = 0;
};

struct T_BrkStkRecord {
    double dBuyLots = 0;
    double dSellLots = 0;
    double dNetLots = 0;
    double dBuyAverage = 0;
    double dSellAverage = 0;
    double dNetMoney = 0;   // thousands
    double dCost = 0;       // inventory cost
    double dLockRate = 0;   // percent
    double dCapital = 0;
    int32_t lTradeUnit = 1000;
    std::string sCurrency = "TWD";
};

// What the derivation needs to know of the stock.
struct T_BrkStockFacts {
    int32_t lTradeUnit = 1000;
    std::string sCurrency = "TWD";
    int32_t lFloatShares = 0;
    uint32_t dwCapital = 0;
};

struct T_DeriveSwitches {
    bool bReplaceNegativeCost = true;   // a cost below 0 becomes the mean of the averages
    bool bTruncateLots = true;          // lots are whole (toward zero)
    bool bSingleLockRate = false;       // the lock rate in single precision
    bool bAverageOnWholeLots = false;   // an average only when at least one whole lot was traded
};

void vDeriveRecord(const T_BrkStkTotals& t, const T_BrkStockFacts& f, const T_DeriveSwitches& s, T_BrkStkRecord& r);

// The facts of the program's tables: the currency table (1000/"TWD"
// without an entry), the float shares and the capital table.
T_BrkStockFacts tProgramStockFacts(const std::string& sStockId);

// 1 when a is smaller (b goes first), -1 when larger, 0 when equal.
int iCompareDescending(double a, double b);
