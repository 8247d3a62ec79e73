#include "quoteserver/CompanyModel.h"

#include <algorithm>
#include <cmath>

namespace N_QuoteServer {

namespace {

// Months since year 0 of yyyymm, and back.
int iMonthCount(int ym) { return (ym / 100) * 12 + ym % 100 - 1; }
int iMonthOf(int k) { return (k / 12) * 100 + k % 12 + 1; }

// The revenue of month k (0 the oldest of the table's 24, 23 the newest;
// older months hold month 0's) of shape s: 0 accelerating growth, 1 steady
// 2% a month, 2 falling, 3 flat with a 10% jump in the newest month.
double dSales(int s, int k, double dBase) {
    k = std::max(k, 0);
    switch (s) {
    case 0: return dBase * std::exp(0.0005 * k * k);
    case 1: return dBase * std::pow(1.02, k);
    case 2: return dBase * std::pow(0.98, k);
    default: return dBase * (k == 23 ? 1.10 : 1.0);
    }
}

// The gross and operating margins of quarter q (0 the oldest of eight, 7
// the newest; older ones hold quarter 0's) of shape s: 0 rising margins,
// 1 a loss turned into a profit, 2 flat.
void vMargins(int s, int q, double& dGross, double& dOperating) {
    q = std::max(q, 0);
    switch (s) {
    case 0: dGross = 0.20 + 0.01 * q; dOperating = 0.10 + 0.005 * q; return;
    case 1: dGross = 0.15; dOperating = q == 7 ? 0.06 : -0.02; return;
    default: dGross = 0.25; dOperating = 0.12; return;
    }
}

}  // namespace

int32_t C_CompanyModel::iIssuedLots(const T_UniverseStock& s) {
    // An emerging stock: fifty days' volume (the shares its quote packets
    // state); a listed or OTC one four hundred days' volume on average,
    // more or less by the company.
    if (s.byMarket == kMarketEmerging) return std::max(s.iDailyVolume, 1) * 50;
    return std::max(s.iDailyVolume, 50) * (200 + 25 * (s.wCode % 17));
}

C_CompanyModel::C_CompanyModel(const T_UniverseStock& s, int iOrdinal, int iYear, int iMonth)
    : m_iOrdinal(std::max(iOrdinal, 0)), m_iLots(iIssuedLots(s)),
      m_iNewestMonth(iMonthOf(iMonthCount(iYear * 100 + iMonth) - 1)),
      m_iNewestQuarter(iYear * 4 + (iMonth - 1) / 3 - 1) {
    // The revenue that earns, at a 12% operating margin taxed at 20%, a
    // price-earnings ratio of 14 to 22 at the reference price; within what
    // the revenue table's 32-bit sums hold.
    const double dPe = 14 + 2 * (m_iOrdinal % 5);
    const double dQuarterNet = s.iReference / 100.0 * dShares() / dPe / 4;
    m_dBase = std::clamp(dQuarterNet / 0.096 / 3 / 1000, 1000.0, 6.0e7);
}

long long C_CompanyModel::llMonthSales(int ym) const {
    const int k = 23 - (iMonthCount(m_iNewestMonth) - iMonthCount(ym));
    return std::llround(dSales(m_iOrdinal % 4, k, m_dBase));
}

C_CompanyModel::T_Quarter C_CompanyModel::tQuarter(int iBack) const {
    T_Quarter t;
    const int n = m_iNewestQuarter - iBack;
    t.iKey = (n / 4) * 10 + n % 4 + 1;
    const int iFirstMonth = (n / 4) * 100 + (n % 4) * 3 + 1;
    long long llSales = 0;
    for (int k = 0; k < 3; ++k) llSales += llMonthSales(iMonthOf(iMonthCount(iFirstMonth) + k));
    const int q = 7 - iBack;
    vMargins(m_iOrdinal % 3, q, t.dGross, t.dOperating);
    t.dRevenue = 1000.0 * static_cast<double>(llSales);
    t.dCost = t.dRevenue * (1 - t.dGross);
    t.dOperatingIncome = t.dRevenue * t.dOperating;
    t.dNonOperating = t.dRevenue * 0.01 * (1 + (q % 3 + 3) % 3);
    t.dNetIncome = t.dOperatingIncome * 0.8;
    t.dEps = std::round(t.dNetIncome / dShares() * 100) / 100;
    return t;
}

double C_CompanyModel::dTrailingEps() const {
    double d = 0;
    for (int k = 0; k < 4; ++k) d += tQuarter(k).dEps;
    return d;
}

double C_CompanyModel::dYearEps(int iYear) const {
    double d = 0;
    for (int k = 0; k < 4; ++k) d += tQuarter(m_iNewestQuarter - (iYear * 4 + k)).dEps;
    return d;
}

double C_CompanyModel::dCashDividend(int iYear) const {
    return std::max(0.0, std::round(dYearEps(iYear - 1) * 60) / 100);
}

double C_CompanyModel::dBookPerShare() const {
    // The balance sheet's equity: 60% of assets of 2.5 times the capital.
    return (dCapital() * 2.5 + 7.0e6) * 0.6 / dShares();
}

int iCompanyOrdinal(const C_Universe& rUniverse, int iStock) {
    const std::vector<T_UniverseStock>& v = rUniverse.vStocks();
    if (iStock < 0 || static_cast<size_t>(iStock) >= v.size() || v[size_t(iStock)].byMarket == kMarketEmerging)
        return -1;
    return static_cast<int>(std::count_if(v.begin(), v.begin() + iStock,
                                          [](const T_UniverseStock& s) { return s.byMarket != kMarketEmerging; }));
}

}  // namespace N_QuoteServer
