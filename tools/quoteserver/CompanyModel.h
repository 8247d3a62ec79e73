#pragma once
// One model per listed and OTC company of the simulated market: its issued
// lots (the depository, foreign-holdings and share-capital figures), its
// monthly revenue, and the quarters' statements built on that revenue, whose
// net income over the issued shares is the earnings per share the
// valuation (P/E) and the dividends are derived from. Every file that
// states one of these figures asks this model, so a company's 股本, share
// count, revenue and earnings read the same on every page.
#include "quoteserver/Universe.h"

#include <cstdint>

namespace N_QuoteServer {

class C_CompanyModel {
public:
    // The issued lots (of 1000 shares at NT$10 par): the foreign-holdings
    // files' header, the depository holdings' base, the capital / 10000;
    // an emerging stock's the shares its quote packets state.
    static int32_t iIssuedLots(const T_UniverseStock& s);

    // iOrdinal: the company's place among the listed and OTC stocks, the
    // emerging ones after them (the fundamentals database's order; it
    // picks the shapes of revenue and earnings);
    // iYear, iMonth: the trade date's month. The newest month of revenue is
    // the one before it, the newest quarter the one before the trade date's.
    C_CompanyModel(const T_UniverseStock& s, int iOrdinal, int iYear, int iMonth);

    int32_t iIssuedLots() const { return m_iLots; }
    double dCapital() const { return m_iLots * 10000.0; }  // NTD
    double dShares() const { return m_iLots * 1000.0; }
    int iNewestMonth() const { return m_iNewestMonth; }  // yyyymm

    // The revenue of month yyyymm in thousands (the monthly revenue table's unit).
    long long llMonthSales(int ym) const;

    // A quarter's statement figures in NTD; iQuarter counts quarters from
    // the newest (0) back. The revenue is the three months' sales.
    struct T_Quarter {
        int iKey = 0;        // yyyyq: year times ten plus the quarter 1-4
        double dRevenue = 0, dCost = 0, dOperatingIncome = 0, dNonOperating = 0;
        double dNetIncome = 0;
        double dEps = 0;     // NT$ a share, to the cent
        double dGross = 0, dOperating = 0;  // margins
    };
    T_Quarter tQuarter(int iBack) const;
    // The earnings per share of the newest four quarters.
    double dTrailingEps() const;
    // The earnings per share of a calendar year (its four quarters).
    double dYearEps(int iYear) const;
    // The cash dividend paid in iYear from the year before's earnings (NT$
    // a share, to the cent; 60% of them, none after a loss).
    double dCashDividend(int iYear) const;
    // The book value per share at the newest quarter (NT$).
    double dBookPerShare() const;

private:
    int m_iOrdinal;
    int32_t m_iLots;
    int m_iNewestMonth;  // yyyymm
    int m_iNewestQuarter; // absolute quarter number: year * 4 + quarter (0-3)
    double m_dBase;      // thousands: a month's revenue at the base
};

// The ordinal C_CompanyModel takes: the stock's place among the universe's
// listed and OTC stocks, or -1 for an emerging stock.
int iCompanyOrdinal(const C_Universe& rUniverse, int iStock);

}  // namespace N_QuoteServer
