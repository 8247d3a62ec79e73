#include "quoteserver/MarketModel.h"

#include <algorithm>
#include <cmath>

namespace N_QuoteServer {

namespace {
// A day's volatility of each market's factor.
constexpr double kMarketModelMarketVolatility[3] = {0.011, 0.013, 0.018};
// Pull back toward the reference, per day: a simulated day stays within
// its limits however long it runs.
constexpr double kReversion = 2.0;
constexpr double kRate = 0.015;  // the risk-free rate of the option prices
// The world symbols of the small universe that share the markets' stream.
constexpr size_t kSharedForeignWalks = 5;

double dWarrantYearVolatility(const C_Universe& rUniverse, int iWarrant) {
    const T_Warrant& w = rUniverse.vWarrants()[size_t(iWarrant)];
    const T_UniverseStock& u = rUniverse.vStocks()[size_t(w.iUnderlying)];
    return std::hypot(u.dVolatility, u.dBeta * kMarketModelMarketVolatility[u.byMarket % 3]) * std::sqrt(250.0);
}
}  // namespace

C_MarketModel::C_MarketModel(const C_Universe& rUniverse, uint32_t dwSeed)
    : m_rUniverse(rUniverse), m_random(dwSeed ? dwSeed : 1), m_addedForeignRandom((dwSeed ? dwSeed : 1) * 2246822519u + 5),
      m_vOwn(rUniverse.vStocks().size(), 0.0),
      m_vForeign(rUniverse.vForeign().size(), 0.0) {}

void C_MarketModel::vStepMarket(double dDays) {
    const double dRoot = std::sqrt(std::max(dDays, 0.0));
    for (int i = 0; i < 3; ++i)
        m_adFactor[i] += kMarketModelMarketVolatility[i] * dRoot * m_random.dNormal() - kReversion * dDays * m_adFactor[i];
    const bool bSmall = m_rUniverse.eSize() == E_Universe::kSmall;
    for (size_t i = 0; i < m_vForeign.size(); ++i) {
        C_Random& r = bSmall && i >= kSharedForeignWalks ? m_addedForeignRandom : m_random;
        m_vForeign[i] += m_rUniverse.vForeign()[i].dVolatility * dRoot * r.dNormal() - kReversion * dDays * m_vForeign[i];
    }
}

void C_MarketModel::vStepStock(int iStock, double dDays) {
    const T_UniverseStock& t = m_rUniverse.vStocks()[size_t(iStock)];
    double& d = m_vOwn[size_t(iStock)];
    d += t.dVolatility * std::sqrt(std::max(dDays, 0.0)) * m_random.dNormal() - kReversion * dDays * d;
}

double C_MarketModel::dStock(int iStock) const {
    const T_UniverseStock& t = m_rUniverse.vStocks()[size_t(iStock)];
    return t.iReference * std::exp(t.dBeta * m_adFactor[t.byMarket % 3] + m_vOwn[size_t(iStock)]);
}

double C_MarketModel::dIndex(int iIndex) const {
    const T_IndexCommodity& x = m_rUniverse.vIndexes()[size_t(iIndex)];
    return x.iReference * std::exp(m_adFactor[x.byMarket % 3]);
}

double C_MarketModel::dFutures(int iContract) const {
    // The basis the contract started with stays.
    const T_FuturesContract& c = m_rUniverse.vFutures()[size_t(iContract)];
    const T_FuturesProduct& p = m_rUniverse.vFuturesProducts()[size_t(c.iProduct)];
    double dNow = 1.0;
    if (p.iUnderlyingStock >= 0)
        dNow = dStock(p.iUnderlyingStock) / m_rUniverse.vStocks()[size_t(p.iUnderlyingStock)].iReference;
    else if (p.iUnderlyingIndex >= 0)
        dNow = dIndex(p.iUnderlyingIndex) / m_rUniverse.vIndexes()[size_t(p.iUnderlyingIndex)].iReference;
    else if (p.iUnderlyingForeign >= 0)
        dNow = dForeign(p.iUnderlyingForeign) / m_rUniverse.vForeign()[size_t(p.iUnderlyingForeign)].iReference;
    return c.iReference * dNow;
}

double C_MarketModel::dOption(int iSeries) const {
    const T_OptionSeries& s = m_rUniverse.vOptions()[size_t(iSeries)];
    // A stock option on its stock's price (NT$) with its own smile, an
    // index option on the weighted index.
    if (s.iProduct >= 0) {
        const double dSpot = dStock(m_rUniverse.vStockOptionProducts()[size_t(s.iProduct)].iUnderlying) / 100.0;
        const double d = dBlackScholes(s.bCall, dSpot, s.iStrike, s.iDaysLeft / 365.0, kRate,
                                       dSmile(0.30, dSpot, s.iStrike));
        return std::max(1.0, d * 10.0);
    }
    const double dSpot = dIndex(0) / 100.0;
    const double d = dBlackScholes(s.bCall, dSpot, s.iStrike, s.iDaysLeft / 365.0, kRate,
                                   dSmile(0.16, dSpot, s.iStrike));
    return std::max(1.0, d * 10.0);
}

double C_MarketModel::dWarrant(int iWarrant) const {
    const T_Warrant& w = m_rUniverse.vWarrants()[size_t(iWarrant)];
    return dWarrantAt(m_rUniverse, iWarrant, dStock(w.iUnderlying), w.iDaysLeft);
}

double C_MarketModel::dWarrantAt(const C_Universe& rUniverse, int iWarrant, double dSpot, double dDaysLeft) {
    const T_Warrant& w = rUniverse.vWarrants()[size_t(iWarrant)];
    double d = dBlackScholes(w.bCall, dSpot, w.iStrike, dDaysLeft / 365.0, kRate,
                             dWarrantYearVolatility(rUniverse, iWarrant)) *
               w.dRatio;
    // A capped call never pays more than its cap, a floored put its floor.
    if (w.iLimit > 0) d = std::min(d, std::abs(w.iLimit - w.iStrike) * w.dRatio);
    return std::max(1.0, d);
}

double C_MarketModel::dWarrantVolatility(int iWarrant) const { return dWarrantYearVolatility(m_rUniverse, iWarrant); }

double C_MarketModel::dRate() { return kRate; }

double C_MarketModel::dForeign(int iForeign) const {
    return m_rUniverse.vForeign()[size_t(iForeign)].iReference * std::exp(m_vForeign[size_t(iForeign)]);
}

}  // namespace N_QuoteServer
