#pragma once
// The price model of the simulated market: a random walk per commodity on
// top of a market factor per stock market. Stocks move with their market's
// index by their beta, futures track their index or stock with the basis
// they started with, index options are priced from the index by
// Black-Scholes with a volatility smile, warrants from their underlying,
// the foreign indexes and currencies walk on their own.
#include "quoteserver/Universe.h"

#include <vector>

namespace N_QuoteServer {

class C_MarketModel {
public:
    C_MarketModel(const C_Universe& rUniverse, uint32_t dwSeed);

    // Moves the market factors and the foreign walks by a part of a day.
    void vStepMarket(double dDays);
    // Moves one stock's own part by a part of a day.
    void vStepStock(int iStock, double dDays);

    // Prices now, in the units of the universe's references.
    double dStock(int iStock) const;
    double dIndex(int iIndex) const;
    double dFutures(int iContract) const;
    double dOption(int iSeries) const;
    double dWarrant(int iWarrant) const;
    // A warrant's price (hundredths) at an underlying price (hundredths)
    // with days left: what dWarrant gives now, and the history's days.
    static double dWarrantAt(const C_Universe& rUniverse, int iWarrant, double dSpot, double dDaysLeft);
    // The yearly volatility of a warrant's underlying that prices it, and
    // the rate: the warrant list states both.
    double dWarrantVolatility(int iWarrant) const;
    static double dRate();
    double dForeign(int iForeign) const;

    C_Random& rRandom() { return m_random; }

private:
    const C_Universe& m_rUniverse;
    C_Random m_random;
    // The small universe's world symbols after its first five walk on a
    // stream of their own, so that the other markets walk as they did
    // before those symbols were added.
    C_Random m_addedForeignRandom;
    double m_adFactor[3] = {};  // log-moves of the listed, OTC, emerging market
    std::vector<double> m_vOwn;      // each stock's own log-move
    std::vector<double> m_vForeign;  // each foreign commodity's log-move
};

}  // namespace N_QuoteServer
