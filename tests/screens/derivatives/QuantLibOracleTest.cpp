// The pricing functions against QuantLib (the Debian package, test only):
// European and barrier engines on a flat rate, no dividends, a constant
// volatility, Actual/365 Fixed with the maturity today + days, so T is
// days / 365 as the callers pass it. Tolerances are the known error of each
// function's normal distribution (Abramowitz-Stegun about 7.5e-8, Hart
// near double precision) and of its finite differences.
#include "screens/derivatives/OptionPricing.h"
#include "screens/derivatives/SubsFormula.h"

#include <gtest/gtest.h>

#include <ql/exercise.hpp>
#include <ql/instruments/barrieroption.hpp>
#include <ql/instruments/vanillaoption.hpp>
#include <ql/math/distributions/normaldistribution.hpp>
#include <ql/pricingengines/barrier/analyticbarrierengine.hpp>
#include <ql/pricingengines/vanilla/analyticeuropeanengine.hpp>
#include <ql/processes/blackscholesprocess.hpp>
#include <ql/quotes/simplequote.hpp>
#include <ql/settings.hpp>
#include <ql/termstructures/volatility/equityfx/blackconstantvol.hpp>
#include <ql/termstructures/yield/flatforward.hpp>
#include <ql/time/calendars/nullcalendar.hpp>
#include <ql/time/daycounters/actual365fixed.hpp>

#include <cmath>
#include <string>

namespace ql = QuantLib;

namespace {

// One market: spot, rate and volatility quotes the cases set.
class C_Market {
public:
    // The members are initialized before this body runs, so the date and the three quotes exist
    // when the curves are built on them. The curves hold handles to the quotes rather than
    // numbers, so one process serves every case and a new case only changes quote values.
    C_Market() {
        // The evaluation date is global to QuantLib. It must equal the curves' reference date,
        // because an option's expiry is judged against this setting while its time to maturity is
        // measured from the curves. Left at the system date, the results would depend on the day
        // of the run.
        ql::Settings::instance().evaluationDate() = m_tToday;
        const ql::DayCounter dc = ql::Actual365Fixed();
        ql::Handle<ql::YieldTermStructure> hRate(
            ql::ext::make_shared<ql::FlatForward>(m_tToday, ql::Handle<ql::Quote>(m_pRate), dc, ql::Continuous));
        // The dividend yield is a fixed 0.0 rather than a quote, since the functions under test
        // take no dividend argument.
        ql::Handle<ql::YieldTermStructure> hDividend(
            ql::ext::make_shared<ql::FlatForward>(m_tToday, 0.0, dc, ql::Continuous));
        ql::Handle<ql::BlackVolTermStructure> hVol(ql::ext::make_shared<ql::BlackConstantVol>(
            m_tToday, ql::NullCalendar(), ql::Handle<ql::Quote>(m_pVol), dc));
        m_pProcess = ql::ext::make_shared<ql::BlackScholesMertonProcess>(ql::Handle<ql::Quote>(m_pSpot), hDividend,
                                                                          hRate, hVol);
    }
    // Setting a quote notifies the curves, the process and the options priced on it. An option
    // therefore reprices at its next NPV() and need not be rebuilt. This is what lets the later
    // tests build one option and price it at many spots, rates and volatilities.
    void vSet(double S, double r, double dSigma) {
        m_pSpot->setValue(S);
        m_pRate->setValue(r);
        m_pVol->setValue(dSigma);
    }
    // Strike and maturity are fixed in the returned option, while spot, rate and volatility stay
    // with the market. The engine shares m_pProcess, so a later vSet also changes what an option
    // already handed out is worth.
    ql::VanillaOption tVanilla(bool bCall, double K, int iDays) {
        ql::VanillaOption o(ql::ext::make_shared<ql::PlainVanillaPayoff>(bCall ? ql::Option::Call : ql::Option::Put, K),
                            ql::ext::make_shared<ql::EuropeanExercise>(m_tToday + iDays));
        o.setPricingEngine(ql::ext::make_shared<ql::AnalyticEuropeanEngine>(m_pProcess));
        return o;
    }
    // The barrier must lie on its own side of the spot by the time the option is priced, below it
    // for a down kind and above it for an up kind. QuantLib's engine throws if the barrier is
    // already touched.
    ql::BarrierOption tBarrier(const std::string& sKind, double K, double H, double dRebate, int iDays) {
        // The kind is read by position: call or put, down or up, in or out. For example "cuo" is a
        // call, up and out, and "pdi" a put, down and in. A letter other than 'c', 'd' or 'i'
        // falls to put, up or out without an error, so the string must have three valid letters.
        const bool bDown = sKind[1] == 'd', bIn = sKind[2] == 'i';
        const ql::Barrier::Type e = bDown ? (bIn ? ql::Barrier::DownIn : ql::Barrier::DownOut)
                                          : (bIn ? ql::Barrier::UpIn : ql::Barrier::UpOut);
        ql::BarrierOption o(e, H, dRebate,
                            ql::ext::make_shared<ql::PlainVanillaPayoff>(sKind[0] == 'c' ? ql::Option::Call : ql::Option::Put, K),
                            ql::ext::make_shared<ql::EuropeanExercise>(m_tToday + iDays));
        o.setPricingEngine(ql::ext::make_shared<ql::AnalyticBarrierEngine>(m_pProcess));
        return o;
    }

private:
    ql::Date m_tToday{16, ql::March, 2026};
    // Start values only, with rates and volatilities as fractions (0.01 is 1%). Each test sets its
    // own values before it asks for a price.
    ql::ext::shared_ptr<ql::SimpleQuote> m_pSpot = ql::ext::make_shared<ql::SimpleQuote>(100.0);
    ql::ext::shared_ptr<ql::SimpleQuote> m_pRate = ql::ext::make_shared<ql::SimpleQuote>(0.01);
    ql::ext::shared_ptr<ql::SimpleQuote> m_pVol = ql::ext::make_shared<ql::SimpleQuote>(0.2);
    ql::ext::shared_ptr<ql::BlackScholesMertonProcess> m_pProcess;
};

TEST(QuantLibOracle, OptionFunctions) {
    C_Market m;
    int iCases = 0, iRoundTrips = 0;
    for (double S : {17000.0, 18000.0, 20000.0})
        for (double K : {16500.0, 18000.0, 19500.0, 22000.0})
            for (int iDays : {7, 30, 90, 365})
                for (double v : {0.12, 0.2, 0.35})
                    for (bool bCall : {true, false}) {
                        const double r = 0.0175, T = iDays / 365.0;
                        const char cKind = bCall ? 'C' : 'P';
                        // Every failure inside this pass of the loop prints these inputs, which is
                        // the only way to tell which of the many combinations failed.
                        SCOPED_TRACE(testing::Message() << cKind << " S " << S << " K " << K << " days " << iDays
                                                        << " vol " << v);
                        m.vSet(S, r, v);
                        ql::VanillaOption o = m.tVanilla(bCall, K, iDays);
                        const double dValue = o.NPV();
                        // The price is about S N(d1) - K N(d2), so an error of 7.5e-8 in each N
                        // grows to at most 7.5e-8 (S + K). At S = 17000 and K = 16500 the
                        // tolerance is 0.00335.
                        EXPECT_NEAR(N_OptionPricing::dBlackScholesPrice(S, K, T, cKind, r, v), dValue, 1e-7 * (S + K));
                        EXPECT_NEAR(N_OptionPricing::dBlackScholesValue(S, K, T, cKind, r, v), dValue, 1e-7 * (S + K));
                        const double dTheta = o.thetaPerDay();
                        // This theta is per calendar day. The one in SubsBlackScholes below is per
                        // year, so the two are compared with different QuantLib results.
                        EXPECT_NEAR(N_OptionPricing::dBlackScholesTheta(S, K, T, cKind, r, v), dTheta,
                                    1e-7 + 1e-9 * std::fabs(dTheta));
                        N_OptionPricing::T_OptionTheoreticals t;
                        // QuantLib's own value is passed in as the option price, so the Greeks are
                        // checked apart from any error of dBlackScholesPrice.
                        N_OptionPricing::vOptionTheoreticals(S, K, T, cKind, r, v, dValue, t);
                        // Delta and gamma come back multiplied by 100, vega and rho do not. The
                        // tolerance 1e-5 is the normal distribution's error of 7.5e-8 times that
                        // 100, rounded up.
                        EXPECT_NEAR(t.dDelta, 100 * o.delta(), 1e-5);
                        // Gamma and vega use the normal density and not its approximated integral,
                        // so they can be held to a relative 1e-9 where delta and rho cannot.
                        EXPECT_NEAR(t.dGamma, 100 * o.gamma(), 1e-9 * 100 * o.gamma());
                        EXPECT_NEAR(t.dVega, o.vega(), 1e-9 * o.vega());
                        EXPECT_NEAR(t.dRho, o.rho(), 1e-7 * K * T);
                        ++iCases;
                        // The implied volatility of QuantLib's price.
                        if (dValue < 0.01 || o.vega() < 1) continue;
                        // Only cases with a price of at least 0.01 and a vega of at least 1 get
                        // here. Below that the price hardly depends on the volatility, and no
                        // useful volatility can be read back from it.
                        ++iRoundTrips;
                        // A price error divided by vega is a volatility error. With S = K = 18000
                        // the price part is 1e-4 + 0.0027 = 0.0028, times 1.5 is 0.0042. At 30
                        // days vega is about 2060, which leaves a bound near 2e-6.
                        const double dBound = 1.5 * (1e-4 + 7.5e-8 * (S + K)) / o.vega();
                        // dImpliedVolatility returns percent, while v is a fraction.
                        EXPECT_NEAR(N_OptionPricing::dImpliedVolatility(S, K, T, cKind, r, dValue) / 100, v, dBound);
                    }
    // 3 spots, 4 strikes, 4 maturities, 3 volatilities and 2 kinds make 288. The next check keeps
    // the skip above from quietly emptying the round trip.
    EXPECT_EQ(iCases, 288);
    EXPECT_GT(iRoundTrips, 200);
}

TEST(QuantLibOracle, SubsNormalDistribution) {
    const ql::CumulativeNormalDistribution N;
    // Counting in integers gives each x straight from i / 100, with no rounding added up over the
    // 7601 points from -38 to 38. Both tails are covered as well as the centre.
    for (int i = -3800; i <= 3800; ++i) {
        const double x = i / 100.0;
        EXPECT_NEAR(N_SUBS_Formula::dSubsNormCdf(x), N(x), 1e-14) << x;
    }
}

TEST(QuantLibOracle, SubsBlackScholes) {
    C_Market m;
    int iSolved = 0;
    for (double K : {35.0, 45.0, 50.0, 55.0, 70.0})
        for (int iDays : {10, 60, 180, 400})
            for (double v : {0.15, 0.3, 0.6})
                for (double r : {0.01, 0.03})
                    for (bool bCall : {true, false}) {
                        const double S = 50, T = iDays / 365.0;
                        const std::string sKind = bCall ? "C" : "P";
                        SCOPED_TRACE(testing::Message() << sKind << " K " << K << " days " << iDays << " vol " << v
                                                        << " r " << r);
                        m.vSet(S, r, v);
                        ql::VanillaOption o = m.tVanilla(bCall, K, iDays);
                        using N_SUBS_Formula::dSubsBlackScholesGreek;
                        // The price function takes the strike before the kind, while the Greek
                        // function takes its letter and the kind before the spot. Both kinds are
                        // strings here, not the char of the other module.
                        EXPECT_NEAR(N_SUBS_Formula::dSubsBlackScholesPrice(S, K, sKind, T, r, v), o.NPV(), 1e-11 * S);
                        EXPECT_NEAR(dSubsBlackScholesGreek("p", sKind, S, K, T, r, v), o.NPV(), 1e-11 * S);
                        EXPECT_NEAR(dSubsBlackScholesGreek("d", sKind, S, K, T, r, v), o.delta(), 1e-12);
                        EXPECT_NEAR(dSubsBlackScholesGreek("g", sKind, S, K, T, r, v), o.gamma(), 1e-9 * o.gamma());
                        EXPECT_NEAR(dSubsBlackScholesGreek("v", sKind, S, K, T, r, v), o.vega(), 1e-9 * o.vega());
                        EXPECT_NEAR(dSubsBlackScholesGreek("t", sKind, S, K, T, r, v), o.theta(), 1e-11 * S);
                        EXPECT_NEAR(dSubsBlackScholesGreek("r", sKind, S, K, T, r, v), o.rho(), 1e-11 * S);
                        // QuantLib's price back to its volatility.
                        const double P = o.NPV();
                        const double dSigma = N_SUBS_Formula::dSubsImpliedVolatility(S, K, sKind, T, r, P);
                        // A result of 0 is taken as no volatility found. The count at the end
                        // limits how often this may happen.
                        if (dSigma == 0) continue;
                        ++iSolved;
                        // The solution is checked first by its price and then by its volatility.
                        // The second tolerance is the first one's 1e-8 divided by vega: at a vega
                        // of 8 the volatility must agree to about 1.25e-9.
                        EXPECT_LT(std::fabs(N_SUBS_Formula::dSubsBlackScholesPrice(S, K, sKind, T, r, dSigma) - P), 1e-8);
                        EXPECT_NEAR(dSigma, v, 1e-8 / o.vega() + 1e-12);
                    }
    EXPECT_GT(iSolved, 200) << "of 240";
}

// The barrier kinds with the barriers on their side of S = 50.
struct T_BarrierCase {
    std::string sKind;
    // Strike, barrier level, rebate and volatility as a fraction. The order of the fields matters,
    // because vBarrierCases fills them by position.
    double K, H, dRebate, v;
    int iDays;
};
// Strikes lie on both sides of the barriers and at the spot, because barrier formulas take
// different terms for a strike above and below the barrier. The maturity varies fastest and the
// kind slowest, an order the stride in the Greeks test relies on.
std::vector<T_BarrierCase> vBarrierCases() {
    std::vector<T_BarrierCase> v;
    for (const char* k : {"cdi", "cdo", "cui", "cuo", "pdi", "pdo", "pui", "puo"})
        for (double K : {40.0, 45.0, 50.0, 55.0, 60.0})
            for (double H : k[1] == 'd' ? std::vector<double>{40, 45, 48} : std::vector<double>{52, 55, 60})
                for (double dRebate : {0.0, 3.0})
                    for (double dSigma : {0.2, 0.4})
                        for (int iDays : {30, 180, 365}) v.push_back({k, K, H, dRebate, dSigma, iDays});
    return v;
}

TEST(QuantLibOracle, StandardBarrierPrices) {
    C_Market m;
    const std::vector<T_BarrierCase> v = vBarrierCases();
    // 8 kinds, 5 strikes, 3 barriers, 2 rebates, 2 volatilities and 3 maturities make 1440. A
    // change to the grid has to be matched here.
    ASSERT_EQ(v.size(), 1440u);
    for (const T_BarrierCase& c : v) {
        const double S = 50, r = 0.02, T = c.iDays / 365.0;
        m.vSet(S, r, c.v);
        ql::BarrierOption o = m.tBarrier(c.sKind, c.K, c.H, c.dRebate, c.iDays);
        EXPECT_NEAR(N_SUBS_Formula::dStandardBarrierPrice(S, c.K, c.sKind, c.H, c.dRebate, T, r, c.v), o.NPV(), 1e-12 * S)
            << c.sKind << " K " << c.K << " H " << c.H << " R " << c.dRebate << " vol " << c.v << " days " << c.iDays;
    }
}

TEST(QuantLibOracle, StandardBarrierGreeksAreTheSameDifferences) {
    C_Market m;
    const double S = 50, r = 0.02;
    int iCase = 0;
    for (const T_BarrierCase& c : vBarrierCases()) {
        // 7 has no common factor with any loop length of the grid, so the stride does not lock
        // onto one maturity, volatility or barrier. It takes 205 of the 1440 cases, 25 or 26 of
        // each kind.
        if (++iCase % 7 != 0) continue;  // a spread of the cases
        SCOPED_TRACE(testing::Message() << c.sKind << " K " << c.K << " H " << c.H << " R " << c.dRebate << " vol "
                                        << c.v << " days " << c.iDays);
        const double T = c.iDays / 365.0;
        ql::BarrierOption o = m.tBarrier(c.sKind, c.K, c.H, c.dRebate, c.iDays);
        // Each call sets all three quotes, so no bump carries over into the next price and the
        // order of the calls does not matter.
        auto p = [&](double s, double q, double dSigma) {
            m.vSet(s, q, dSigma);
            return o.NPV();
        };
        // T cannot move by 1e-4 years through dates: for flat inputs a
        // rescaled rate and volatility move it exactly.
        auto pT = [&](double t) { return p(S, r * t / T, c.v * std::sqrt(t / T)); };
        auto g = [&](const char* psz) {
            return N_SUBS_Formula::dStandardBarrierGreek(psz, c.sKind, S, c.K, c.H, c.dRebate, T, r, c.v);
        };
        // The expected value is a difference of QuantLib prices with a step of 0.001 in the spot,
        // not an exact delta. The step's own error is then the same on both sides and cancels,
        // which allows a tight tolerance. A changed step in the function has to be changed here
        // too.
        EXPECT_NEAR(g("d"), (p(S + 0.001, r, c.v) - p(S - 0.001, r, c.v)) / 0.002, 1e-9);
        // The gamma step is a share of the spot and is read from the module, so this check follows
        // the constant.
        const double h = N_SUBS_Formula::kBarrierGammaStep * S;
        EXPECT_NEAR(g("g"), (p(S + h, r, c.v) - 2 * p(S, r, c.v) + p(S - h, r, c.v)) / (h * h), 1e-8);
        EXPECT_NEAR(g("v"), (p(S, r, c.v + 0.0001) - p(S, r, c.v - 0.0001)) / 0.0002, 1e-8);
        EXPECT_NEAR(g("r"), (p(S, r + 0.0001, c.v) - p(S, r - 0.0001, c.v)) / 0.0002, 1e-8);
        // The shorter maturity comes first: theta is the change in value as time passes, per year,
        // and is negative when the option loses value.
        EXPECT_NEAR(g("t"), (pT(T - 0.0001) - pT(T + 0.0001)) / 0.0002, 1e-8);
    }
}

TEST(QuantLibOracle, StandardBarrierImpliedVolatilityOfWarrants) {
    // Capped calls and floored puts, the rebate the distance from the
    // strike to the barrier, as the warrant module prices them.
    C_Market m;
    const double S = 50, r = 0.02;
    int iCases = 0, iSolved = 0;
    for (bool bCall : {true, false})
        for (double K : {40.0, 45.0, 50.0, 55.0})
            for (double dGap : {5.0, 10.0, 20.0})
                for (double dSigma : {0.15, 0.3, 0.5, 0.8})
                    for (int iDays : {60, 180, 365}) {
                        // The barrier is kept at least 1 away from the spot on its own side. A
                        // call with K = 40 and a gap of 5 would have its barrier at 45, under the
                        // spot of 50, so it is moved to 51 and the rebate becomes 11.
                        const double H = bCall ? std::max(K + dGap, S + 1) : std::min(K - dGap, S - 1);
                        if (H <= 0) continue;
                        const std::string sKind = bCall ? "cuo" : "pdo";
                        const double R = bCall ? std::max(0.0, H - K) : std::max(0.0, K - H);
                        const double T = iDays / 365.0;
                        m.vSet(S, r, dSigma);
                        ql::BarrierOption o = m.tBarrier(sKind, K, H, R, iDays);
                        const double P = o.NPV();
                        ++iCases;
                        const double v = N_SUBS_Formula::dStandardBarrierImpliedVolatility(S, K, sKind, H, R, T, r, P);
                        if (v == 0) continue;
                        ++iSolved;
                        m.vSet(S, r, v);
                        // The volatility found is checked by the price it gives and not against
                        // dSigma. With a cap and a rebate the price need not rise steadily with
                        // volatility, so more than one volatility can fit the same price.
                        EXPECT_NEAR(o.NPV(), P, 1e-8) << sKind << " K " << K << " H " << H << " vol " << dSigma;
                    }
    EXPECT_GT(iSolved, iCases * 3 / 4) << iSolved << " of " << iCases;
}

// Index-level warrants: QuantLib's gamma as a fourth-order difference of
// its analytic price, with a step wide enough that its rounding is far below
// the tolerance. The barriers lie on their side of S, at least 4% away.
TEST(QuantLibOracle, StandardBarrierGammaAtIndexLevelPrices) {
    C_Market m;
    int iCases = 0;
    for (double S : {8000.0, 20000.0, 23000.0})
        for (const char* k : {"cuo", "pdo", "cdo", "puo", "cui", "pdi"})
            for (double dMoney : {-0.05, 0.0, 0.05})
                for (double dGap : {0.04, 0.1, 0.25})
                    for (double dSigma : {0.1, 0.25})
                        for (int iDays : {7, 30, 180})
                            for (bool bRebate : {false, true}) {
                                const std::string sKind = k;
                                const bool bUp = sKind[1] == 'u';
                                // Strike and barrier are rounded to whole index points. At S =
                                // 8000 a moneyness of -0.05 gives K = 7600, and an upper gap of
                                // 0.04 gives H = 8320.
                                const double K = std::round(S * (1 + dMoney)), H = std::round(S * (bUp ? 1 + dGap : 1 - dGap));
                                const double R = bRebate ? std::fabs(H - K) : 0.0;
                                const double r = 0.01, T = iDays / 365.0;
                                SCOPED_TRACE(testing::Message() << sKind << " S " << S << " K " << K << " H " << H << " R "
                                                                << R << " vol " << dSigma << " days " << iDays);
                                ql::BarrierOption o = m.tBarrier(sKind, K, H, R, iDays);
                                auto p = [&](double s) {
                                    m.vSet(s, r, dSigma);
                                    return o.NPV();
                                };
                                // The five points reach 2 h, or 0.1% of the spot, to each side. At
                                // S = 20000 that is 19980 to 20020, well short of a barrier at
                                // least 800 away, so no sample touches it.
                                const double h = 5e-4 * S;
                                // The five-point second difference has an error of order h^4, so
                                // the wide step costs little accuracy, and dividing by h² does not
                                // blow up the rounding of prices in the thousands.
                                const double dOracle =
                                    (-p(S + 2 * h) + 16 * p(S + h) - 30 * p(S) + 16 * p(S - h) - p(S - 2 * h)) / (12 * h * h);
                                const double g = N_SUBS_Formula::dStandardBarrierGreek("g", sKind, S, K, H, R, T, r, dSigma);
                                // Where gamma passes through 0, the prices' rounding bounds the error instead.
                                EXPECT_NEAR(g, dOracle, 1e-4 * std::fabs(dOracle) + 1e-11);
                                ++iCases;
                            }
    EXPECT_EQ(iCases, 1944);
    // The case whose fixed step gave the wrong sign.
    m.vSet(20000, 0.01, 0.1);
    ql::BarrierOption o = m.tBarrier("cuo", 19000, 25000, 6000, 7);
    // Only the sign is checked. The barrier is 5000 points above the spot, while one standard
    // deviation over 7 days at 10% is about 277 points, so the option behaves like a plain call,
    // whose gamma is small but positive.
    EXPECT_GT(N_SUBS_Formula::dStandardBarrierGreek("g", "cuo", 20000, 19000, 25000, 6000, 7 / 365.0, 0.01, 0.1), 0);
}

// Index-level capped calls and floored puts priced by QuantLib at a known
// volatility: wherever QuantLib's prices over the search range change sign
// about that price, the search finds a volatility that prices it; where the
// change of sign is the only one, that volatility is the one priced.
TEST(QuantLibOracle, StandardBarrierImpliedVolatilityRecoversTheVolatility) {
    C_Market m;
    const double S = 20000, r = 0.01;
    int iCases = 0, iBracketed = 0, iUnique = 0;
    for (bool bCall : {true, false})
        for (double dMoney : {-0.1, -0.03, 0.0, 0.03, 0.1})
            for (double dGap : {0.02, 0.05, 0.1, 0.25})
                for (double dSigma : {0.05, 0.1, 0.2, 0.35, 0.6, 1.0})
                    for (int iDays : {7, 30, 90, 180, 365}) {
                        const double K = std::round(S * (1 + dMoney));
                        // The barrier is set off from the further of strike and spot, so it lies
                        // beyond both. A call with K = 22000 and a gap of 0.02 gets H = 22440, and
                        // a put with K = 18000 gets 17640.
                        const double H = bCall ? std::round(std::max(K, S) * (1 + dGap)) : std::round(std::min(K, S) * (1 - dGap));
                        const std::string sKind = bCall ? "cuo" : "pdo";
                        const double R = std::fabs(H - K), T = iDays / 365.0;
                        SCOPED_TRACE(testing::Message() << sKind << " K " << K << " H " << H << " vol " << dSigma << " days "
                                                        << iDays);
                        ql::BarrierOption o = m.tBarrier(sKind, K, H, R, iDays);
                        auto p = [&](double v) {
                            m.vSet(S, r, v);
                            return o.NPV();
                        };
                        const double P = p(dSigma);
                        ++iCases;
                        // QuantLib's prices over the range, on a grid four times finer than the search's.
                        int iChanges = 0;
                        const int n = 4 * N_SUBS_Formula::kBarrierVolCells;
                        // The grid is spaced by a constant ratio: n steps of dRatio lead from the
                        // lowest to the highest volatility, which puts more points where
                        // volatility is small.
                        const double dRatio = std::pow(N_SUBS_Formula::kBarrierVolHigh / N_SUBS_Formula::kBarrierVolLow, 1.0 / n);
                        double dPrev = p(N_SUBS_Formula::kBarrierVolLow) - P;
                        for (int i = 1; i <= n; ++i) {
                            const double d = p(N_SUBS_Formula::kBarrierVolLow * std::pow(dRatio, i)) - P;
                            // A difference of exactly 0 counts as positive, so a crossing that
                            // lands on a grid point is counted once and not twice.
                            if ((d < 0) != (dPrev < 0)) ++iChanges;
                            dPrev = d;
                        }
                        const double v = N_SUBS_Formula::dStandardBarrierImpliedVolatility(S, K, sKind, H, R, T, r, P);
                        // Without a change of sign nothing is asked of the search, whatever it
                        // returned.
                        if (iChanges == 0) continue;
                        ++iBracketed;
                        // A failure here ends the whole test, since the checks below would price
                        // at a volatility of 0.
                        ASSERT_NE(v, 0);
                        EXPECT_NEAR(p(v), P, 1e-9 * S);
                        if (iChanges == 1) {
                            ++iUnique;
                            m.vSet(S, r, dSigma);
                            // The slope of price against volatility, from 0.1% to each side: at
                            // 0.2 the points are 0.1998 and 0.2002, 0.0004 apart. The absolute
                            // value is needed because the price can fall as volatility rises. A
                            // flat slope widens the tolerance below, as the same price error then
                            // covers a wider range of volatilities.
                            const double dVega = std::fabs((p(dSigma * 1.001) - p(dSigma * 0.999)) / (0.002 * dSigma));
                            EXPECT_NEAR(v, dSigma, 1e-9 * S / dVega + 1e-9);
                        }
                    }
    EXPECT_EQ(iCases, 1200);
    EXPECT_GT(iBracketed, iCases * 9 / 10) << iBracketed << " of " << iCases;
    // Both counts must pass 1080 of the 1200 cases, so the skip and the uniqueness condition
    // cannot hide most of the grid.
    EXPECT_GT(iUnique, iCases * 9 / 10) << iUnique << " of " << iBracketed << " bracketed of " << iCases;
}

}  // namespace

// A warrant of the list priced by its context: the model value of the
// module made from the list's texts, on the record's float prices, is
// QuantLib's European price times the ratio.
#include "screens/derivatives/SubsFormulaContext.h"
#include "screens/derivatives/SubsInfo.h"
#include "decode/SecondsCount.h"

namespace {

TEST(QuantLibOracle, WarrantContextModelValue) {
    N_TRANS_SUBS::T_SubsInfo t;
    t.strKind = "P";
    t.strStrike = "95.00";
    t.strRatio = "0.200";
    t.strHisVolatility = "28.00";
    t.strTD1Y = "1.50";
    t.strExerEnd = "2026/06/14";  // 90 days after 2026/03/16
    C_SubsFormulaContext ctx;
    // The reference day is passed in as 2026/03/16, the same day C_Market uses. Both sides then
    // count 90 days to the end of exercise, whatever the day of the run.
    ASSERT_TRUE(ctx.bCreateModule(t, static_cast<int>(llDaysFromEpoch(2026, 3, 16))));
    // The price stays a float, and the same float is widened to double for QuantLib below.
    // Rounding to float is then common to both sides and does not use up the tolerance.
    const float S = C_SubsFormulaContext::fScaledPrice(10050, 0, 2);
    ASSERT_TRUE(ctx.bRecalculateFrom(S, 0.5f));
    C_Market m;
    // The record's texts are in percent, so "1.50" corresponds to 0.015 here and "28.00" to 0.28.
    m.vSet(static_cast<double>(S), 0.015, 0.28);
    ql::VanillaOption o = m.tVanilla(false, 95.0, 90);
    // QuantLib prices an option on one unit of the underlying. The warrant covers 0.2 of a unit,
    // so its value is scaled by the ratio.
    EXPECT_NEAR(ctx.m_pModule->m_dPrice, o.NPV() * 0.2, 1e-9);
}

}  // namespace
