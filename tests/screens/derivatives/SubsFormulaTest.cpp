// The warrant pricing modules against their description's edges: the
// normal distribution's ends and branch, moneyness in hundredths, the
// factory, the barrier module's kinds and rebate, the capped call above its
// cap, the barrier implied volatility's stops, the reset.
#include "screens/derivatives/SubsFormula.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace N_SUBS_Formula;
using N_System::N_Memory::C_SharePtr;

namespace {

TEST(SubsFormula, NormalDistribution) {
    EXPECT_EQ(dSubsNormCdf(0), 0.5);
    // Forty deviations out, the tails must be exactly 1 and 0, with no tiny remainder and no NaN.
    EXPECT_EQ(dSubsNormCdf(40), 1.0);
    EXPECT_EQ(dSubsNormCdf(-40), 0.0);
    // At 7.07106781186547 on, the continued fraction.
    const double a = 7.07106781186547;
    // Written out independently of the function, yet in an order of operations that gives the same
    // bits, as the exact comparisons below demand.
    const double dFraction = std::exp(-a * a / 2) / ((a + 1 / (a + 2 / (a + 3 / (a + 4 / (a + 0.65))))) * 2.506628274631);
    EXPECT_EQ(dSubsNormCdf(-a), dFraction);
    EXPECT_EQ(dSubsNormCdf(a), 1 - dFraction);
    // The next double below the threshold takes the other branch and gives a slightly different
    // value. With the line above it this pins the switch: the threshold itself belongs to the
    // fraction.
    EXPECT_NE(dSubsNormCdf(-std::nextafter(a, 0.0)), dFraction);
}

TEST(SubsFormula, MoneynessInHundredths) {
    // Stock and strike are compared after rounding to hundredths: 50.004 counts as 50.00 and is at
    // the money, 50.006 counts as 50.01 and is in for a call, out for a put.
    struct {
        const char* pszKind;
        double S;
        const char* pszMoneyness;
    } kCases[] = {{"C", 50, "A"}, {"C", 50.004, "A"}, {"C", 50.006, "I"}, {"P", 50.006, "O"},
                  {"C", 49.99, "O"},  {"P", 49.99, "I"}, {"P", 50, "A"}};
    for (const auto& c : kCases) {
        C_SharePtr<C_SubsFormulaModule> p;
        ASSERT_TRUE(bCreateSubsFormulaModule(p, c.pszKind, 50, 90, 0.02, 0.3, 0.5, 0));
        p->vCalculate(c.S, 2.0);
        EXPECT_EQ(p->m_strMoneyness, c.pszMoneyness) << c.pszKind << " " << c.S;
    }
    C_SharePtr<C_SubsFormulaModule> p;
    ASSERT_TRUE(bCreateSubsFormulaModule(p, "C", 50, 90, 0.02, 0.3, 0.5, 0));
    p->vCalculate(50, 2.0);
    EXPECT_EQ(p->m_dIntrinsicValue, 0);
    EXPECT_EQ(p->m_dMoneynessPct, 0);
    // With nothing intrinsic, the whole warrant price of 2.0 is time value.
    EXPECT_EQ(p->m_dTimeValue, 2.0);
    // Stock over warrant price, 50 / 2.0; the ratio of 0.5 is not part of it.
    EXPECT_EQ(p->m_dPriceRatio, 25);
    // The time value is first brought to one whole share, 2.0 / 0.5 = 4, and then taken as a
    // percent of 50, which gives 8.
    EXPECT_DOUBLE_EQ(p->m_dTimeValuePct, 2.0 / 0.5 / 50 * 100);
    p->vCalculate(60, 6.0);
    EXPECT_EQ(p->m_dIntrinsicValue, 5.0) << "the ratio times S - K";
    // The distance from the strike as a percent of the strike: (60 - 50) / 50 is 20.
    EXPECT_DOUBLE_EQ(p->m_dMoneynessPct, 20);
}

TEST(SubsFormula, TheFactoryRefusesAZeroInput) {
    C_SharePtr<C_SubsFormulaModule> p;
    ASSERT_TRUE(bCreateSubsFormulaModule(p, "C", 50, 90, 0.02, 0.3, 0.5, 0));
    // Kept only to compare addresses: a refused call must leave the caller's existing module in
    // place.
    C_SubsFormulaModule* pBefore = p.pGet();
    EXPECT_NE(dynamic_cast<BlackScholesModule*>(pBefore), nullptr);
    // Each row is rate, volatility, ratio, days, with one of them zero. The order is not that of
    // the factory's parameters, hence the shuffled indexes in the call below.
    const double kArgs[4][4] = {{0, 0.3, 0.5, 90}, {0.02, 0, 0.5, 90}, {0.02, 0.3, 0, 90}, {0.02, 0.3, 0.5, 0}};
    for (const auto& a : kArgs) {
        EXPECT_FALSE(bCreateSubsFormulaModule(p, "C", 50, a[3], a[0], a[1], a[2], 60));
        EXPECT_EQ(p.pGet(), pBefore);
    }
    // A negative day count passes: the formulas use sqrt|T|.
    ASSERT_TRUE(bCreateSubsFormulaModule(p, "C", 50, -10, 0.02, 0.3, 0.5, 0));
    // The sign survives into the years; only the formulas take the absolute value under the root.
    EXPECT_DOUBLE_EQ(p->m_dYears, -10.0 / 365);
    EXPECT_TRUE(std::isfinite(dSubsBlackScholesPrice(55, 50, "C", -10.0 / 365, 0.02, 0.3)));
}

TEST(SubsFormula, ABarrierMakesTheBarrierModuleWithItsRebate) {
    // The rebate is what the warrant is worth when the barrier is hit, never below zero: H - K for
    // a call (60 - 50 = 10), K - H for a put (50 - 40 = 10). A barrier on the wrong side of the
    // strike gives 0.
    struct {
        const char* pszKind;
        double K, H, dRebate;
        const char* pszBarrierKind;
    } kCases[] = {{"C", 50, 60, 10, "cuo"}, {"C", 50, 45, 0, "cuo"}, {"P", 50, 40, 10, "pdo"}, {"P", 50, 55, 0, "pdo"}};
    for (const auto& c : kCases) {
        C_SharePtr<C_SubsFormulaModule> p;
        ASSERT_TRUE(bCreateSubsFormulaModule(p, c.pszKind, c.K, 90, 0.02, 0.3, 1, c.H));
        // A borrowed pointer, valid as long as p holds the module.
        auto* b = dynamic_cast<StandardBarrierModule*>(p.pGet());
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->pszBarrierKind(), c.pszBarrierKind);
        EXPECT_EQ(b->m_dRebate, c.dRebate);
    }
}

// It is the strike of 50 that lies above the cap of 45. The stock at 40 is still below the cap, so
// the barrier has not been touched.
TEST(SubsFormula, ACappedCallAboveItsCapIsWorthItsRebateTermAlone) {
    // K > H: "cuo" is F, the rebate's part, alone; with no rebate nothing.
    const double T = 0.25, r = 0.02, v = 0.3;
    // Exactly 0, so the terms must be left out in this branch and not just cancel to a rounding
    // remainder.
    EXPECT_EQ(dStandardBarrierPrice(40, 50, "cuo", 45, 0, T, r, v), 0);
    const double dF = dStandardBarrierPrice(40, 50, "cuo", 45, 3, T, r, v);
    EXPECT_GT(dF, 0);
    // F does not depend on the strike.
    EXPECT_EQ(dStandardBarrierPrice(40, 60, "cuo", 45, 3, T, r, v), dF);
    // An unknown kind or measure: 0.
    EXPECT_EQ(dStandardBarrierPrice(40, 50, "cux", 45, 3, T, r, v), 0);
    EXPECT_EQ(dStandardBarrierGreek("x", "cuo", 40, 50, 45, 3, T, r, v), 0);
    EXPECT_EQ(dSubsBlackScholesGreek("x", "C", 40, 50, T, r, v), 0);
}

TEST(SubsFormula, KEqualToHGivesTheSameValueOnBothBranches) {
    const double T = 0.5, r = 0.02, v = 0.25;
    for (const char* k : {"cdi", "cdo", "cui", "cuo", "pdi", "pdo", "pui", "puo"}) {
        // The second letter of the kind is the barrier's direction. The stock is put on the side
        // where the barrier is not yet touched: 45 under an upper one, 55 over a lower one, both
        // at 50.
        const bool bUp = k[1] == 'u';
        const double S = bUp ? 45 : 55;
        const double dAt = dStandardBarrierPrice(S, 50, k, 50, 2, T, r, v);
        // A strike a hair above the barrier forces the K > H branch. So small a shift moves the
        // price by far less than the tolerance, so a larger gap would mean the branches disagree.
        const double dNear = dStandardBarrierPrice(S, 50 + 1e-9, k, 50, 2, T, r, v);
        EXPECT_NEAR(dAt, dNear, 1e-6) << k;
    }
}

TEST(SubsFormula, TheBarrierImpliedVolatilityStops) {
    const double T = 0.25, r = 0.02;
    // Every volatility gives the same price (K > H: the rebate term alone, and no rebate).
    EXPECT_EQ(dStandardBarrierImpliedVolatility(40, 50, "cuo", 45, 0, T, r, 1.0), 0);
    // A price no volatility of the range reaches, above or below them all.
    EXPECT_EQ(dStandardBarrierImpliedVolatility(50, 50, "cdo", 40, 0, T, r, 1000.0), 0);
    // The 0 returned here means "none found", not a volatility of zero.
    EXPECT_EQ(dStandardBarrierImpliedVolatility(50, 50, "cdo", 40, 0, T, r, -1.0), 0);
    // Comparisons with NaN are false, so a search that waits for one to come true must still end,
    // and with 0.
    EXPECT_EQ(dStandardBarrierImpliedVolatility(50, 50, "cdo", 40, 0, T, r, std::nan("")), 0);
    // One it reaches: repriced within 1e-8.
    const double P = dStandardBarrierPrice(50, 50, "cdo", 40, 0, T, r, 0.35);
    const double v = dStandardBarrierImpliedVolatility(50, 50, "cdo", 40, 0, T, r, P);
    // Rules out the failure value first. The check after it compares prices, because the price is
    // what the search has to match.
    ASSERT_NE(v, 0);
    EXPECT_NEAR(dStandardBarrierPrice(50, 50, "cdo", 40, 0, T, r, v), P, 1e-8);
}

// A capped call whose price dips below its value at low volatilities and
// climbs again: the price inside the dip is reached twice, between two grid
// points, and the lower volatility comes back.
TEST(SubsFormula, TheBarrierImpliedVolatilityFindsARootInsideADip) {
    // The rebate of 4000 is the cap less the strike, 22000 - 18000, as the barrier module would
    // set it.
    const double S = 20000, K = 18000, H = 22000, R = 4000, T = 90 / 365.0, r = 0.01;
    const double P = dStandardBarrierPrice(S, K, "cuo", H, R, T, r, 0.05);
    ASSERT_GT(dStandardBarrierPrice(S, K, "cuo", H, R, T, r, kBarrierVolLow), P);
    // The price starts above P at the low end and is below it at 0.048, so one root lies between
    // them; 0.05, where P was taken, is the second.
    ASSERT_LT(dStandardBarrierPrice(S, K, "cuo", H, R, T, r, 0.048), P);
    const double v = dStandardBarrierImpliedVolatility(S, K, "cuo", H, R, T, r, P);
    EXPECT_GT(v, 0.045);
    // Staying under 0.048 shows that the lower root came back and not the 0.05 that P was made
    // from.
    EXPECT_LT(v, 0.048);
    EXPECT_NEAR(dStandardBarrierPrice(S, K, "cuo", H, R, T, r, v), P, 1e-9);
}

TEST(SubsFormula, BlackScholesImpliedVolatilityOutsideTheBounds) {
    const double T = 0.25, r = 0.02, K = 50;
    // The least a call can be worth is the stock less the discounted strike, here 60 - 49.75,
    // about 10.25. One hundredth less has no volatility.
    const double dLower = 60 - K * std::exp(-r * T);
    EXPECT_EQ(dSubsImpliedVolatility(60, K, "C", T, r, dLower - 0.01), 0);
    // A call cannot be worth more than its stock, 60, nor the put below more than its strike, 50.
    EXPECT_EQ(dSubsImpliedVolatility(60, K, "C", T, r, 60.01), 0);
    EXPECT_EQ(dSubsImpliedVolatility(40, K, "P", T, r, 50.01), 0);
    const double P = dSubsBlackScholesPrice(60, K, "C", T, r, 0.4);
    EXPECT_NEAR(dSubsImpliedVolatility(60, K, "C", T, r, P), 0.4, 1e-8);
}

TEST(SubsFormula, ResetGivesAtTheMoneyAndZeros) {
    // No barrier gives the Black-Scholes module, 60 the barrier one; the reset has to clear both
    // alike.
    for (double H : {0.0, 60.0}) {
        C_SharePtr<C_SubsFormulaModule> p;
        ASSERT_TRUE(bCreateSubsFormulaModule(p, "C", 50, 90, 0.02, 0.3, 0.5, H));
        // 55 is above the strike and under the cap of 60, so price, delta and leverage are all
        // non-zero and the reset has something to clear.
        p->vCalculate(55, 4.0);
        EXPECT_EQ(p->m_strMoneyness, "I");
        EXPECT_NE(p->m_dPrice, 0);
        EXPECT_NE(p->m_dDelta, 0);
        EXPECT_NE(p->m_dLeverage, 0);
        p->vResetResults();
        EXPECT_EQ(p->m_strMoneyness, "A");
        for (double d : {p->m_dIntrinsicValue, p->m_dTimeValue, p->m_dImpliedVol, p->m_dPrice, p->m_dDelta,
                         p->m_dGamma, p->m_dVega, p->m_dRho, p->m_dTheta, p->m_dMoneynessPct, p->m_dPriceRatio,
                         p->m_dLeverage, p->m_dTimeValuePct})
            EXPECT_EQ(d, 0);
        EXPECT_EQ(p->m_dStrike, 50) << "the inputs stay";
    }
}

TEST(SubsFormula, TheModulesFillTheirResultsFromTheFormulas) {
    C_SharePtr<C_SubsFormulaModule> p;
    ASSERT_TRUE(bCreateSubsFormulaModule(p, "P", 50, 73, 0.02, 0.3, 0.25, 0));
    // 73 days are exactly 0.2 years. The market price is made with a volatility of 0.42, while the
    // module is given 0.3, so the two cannot be mixed up unnoticed.
    const double T = 73.0 / 365, P = dSubsBlackScholesPrice(47, 50, "P", T, 0.02, 0.42);
    // The warrant's price is for a quarter of a share. The module must undo the ratio before it
    // solves, or 0.42 would not come back.
    p->vCalculate(47, P * 0.25);
    EXPECT_NEAR(p->m_dImpliedVol, 0.42, 1e-8);
    // The theoretical price uses the given 0.3, not the implied 0.42, and is scaled by the ratio;
    // the theta below is not.
    EXPECT_EQ(p->m_dPrice, 0.25 * dSubsBlackScholesPrice(47, 50, "P", T, 0.02, 0.3));
    EXPECT_EQ(p->m_dTheta, dSubsBlackScholesGreek("t", "P", 47, 50, T, 0.02, 0.3));
    EXPECT_EQ(p->m_dLeverage, p->m_dPriceRatio * p->m_dDelta);
    ASSERT_TRUE(bCreateSubsFormulaModule(p, "P", 50, 73, 0.02, 0.3, 0.25, 40));
    p->vCalculate(47, 0.6);
    // The rebate of 10 is 50 - 40 per share; the ratio is applied to the finished price only.
    EXPECT_EQ(p->m_dPrice, 0.25 * dStandardBarrierPrice(47, 50, "pdo", 40, 10, T, 0.02, 0.3));
    EXPECT_EQ(p->m_dVega, dStandardBarrierGreek("v", "pdo", 47, 50, 40, 10, T, 0.02, 0.3));
}

}  // namespace
