/*
 * Turns one stock's share and money totals into the figures of a ranking row. The caller gathers
 * the stock's facts first, for instance with tProgramStockFacts, and the switches pick rounding
 * and fallback rules.
 */
#include "broker/BrokerRecord.h"

#include "broker/FloatShares.h"
#include "decode/IntlDailyData.h"
#include "fundamentals/StockCapitalTable.h"

#include <cmath>

void vDeriveRecord(const T_BrkStkTotals& t, const T_BrkStockFacts& f, const T_DeriveSwitches& s, T_BrkStkRecord& r) {
    const double u = f.lTradeUnit > 0 ? f.lTradeUnit : 1000;
    r.lTradeUnit = f.lTradeUnit > 0 ? f.lTradeUnit : 1000;
    r.sCurrency = f.sCurrency;
    r.dBuyLots = s.bTruncateLots ? std::trunc(t.dBuyShares / u) : t.dBuyShares / u;
    r.dSellLots = s.bTruncateLots ? std::trunc(t.dSellShares / u) : t.dSellShares / u;
    r.dNetLots = r.dBuyLots - r.dSellLots;
    // With whole lots required, 500 shares at a unit of 1000 make 0 lots and the average stays 0.
    const bool bBuyAverage = s.bAverageOnWholeLots ? r.dBuyLots > 0 : t.dBuyShares != 0;
    const bool bSellAverage = s.bAverageOnWholeLots ? r.dSellLots > 0 : t.dSellShares != 0;
    r.dBuyAverage = bBuyAverage ? t.dBuyMoney / t.dBuyShares : 0;
    r.dSellAverage = bSellAverage ? t.dSellMoney / t.dSellShares : 0;
    r.dNetMoney = std::trunc((t.dBuyMoney - t.dSellMoney) / 1000);
    const double dMean = (r.dBuyAverage + r.dSellAverage) * 0.5;
    // Net money is in whole thousands, so a difference of 999 counts as 0 and takes the buy
    // average. Equal share totals give equal lots, so the last branch never divides by zero.
    if (r.dNetMoney == 0) r.dCost = r.dBuyAverage;
    else if (r.dNetLots == 0) r.dCost = dMean;
    else r.dCost = (t.dBuyMoney - t.dSellMoney) / (t.dBuyShares - t.dSellShares);
    if (s.bReplaceNegativeCost && r.dCost < 0) r.dCost = dMean;
    r.dCapital = static_cast<double>(f.dwCapital);
    // 500 net lots of 1000 against lFloatShares 100000 give 0.5.
    if (f.lFloatShares == 0) r.dLockRate = 0;
    else if (s.bSingleLockRate)
        r.dLockRate = static_cast<float>(r.dNetLots) * 10.0f * static_cast<float>(u) / static_cast<float>(f.lFloatShares) /
                      100.0f;
    else r.dLockRate = r.dNetLots * 10 * u / f.lFloatShares / 100;
}

T_BrkStockFacts tProgramStockFacts(const std::string& sStockId) {
    T_BrkStockFacts f;
    const T_UnitCurrency uc = GetStockUnitCurrency(sStockId);
    f.lTradeUnit = uc.iUnit;
    f.sCurrency = uc.sCurrency;
    f.lFloatShares = iGetFloatShares(sStockId.c_str());
    f.dwCapital = static_cast<uint32_t>(N_Fundamentals::iGetStockCapital(sStockId));
    return f;
}

int iCompareDescending(double a, double b) {
    if (a < b) return 1;
    if (a > b) return -1;
    return 0;
}
