// The option pricing functions against the worked values of their
// description: the normal distribution, the values, theta and Greeks of an
// at-the-money index option, the implied volatility's round trip in two
// Newton steps, and its edges.
#include "screens/derivatives/OptionPricing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace N_OptionPricing;

namespace {

constexpr double kT = 30.0 / 365;

TEST(OptionPricing, NormalDistribution) {
    EXPECT_NEAR(dNormCdf(0), 0.500000000557, 1e-12) << "the approximation, not one half";
    EXPECT_NEAR(dNormCdf(1), 0.841344740447, 1e-12);
    // The negative side is formed from the positive one (at 0 the positive
    // side's value stands: -0 counts as not negative).
    for (double x : {1e-9, 0.3, 1.0, 2.5, 6.0, 12.0}) EXPECT_EQ(dNormCdf(-x), 1 - dNormCdf(x)) << x;
}

TEST(OptionPricing, AnAtTheMoneyIndexOption) {
    struct {
        char cKind;
        double dValue, dTheta, dDelta, dRho;
    } kCases[] = {
        {'C', 424.457966650, -7.282139, 52.143472, 736.5507},
        {'P', 398.586166583, -6.420366, -47.856528, -740.7749},
        {0, 398.586166583, -6.420366, -47.856528, -740.7749},  // any kind but 'C' is a put
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.cKind));
        EXPECT_NEAR(dBlackScholesPrice(18000, 18000, kT, c.cKind, 0.0175, 0.20), c.dValue, 1e-9);
        EXPECT_NEAR(dBlackScholesValue(18000, 18000, kT, c.cKind, 0.0175, 0.20), c.dValue, 1e-9);
        EXPECT_NEAR(dBlackScholesTheta(18000, 18000, kT, c.cKind, 0.0175, 0.20), c.dTheta, 1e-6);
        T_OptionTheoreticals t;
        vOptionTheoreticals(18000, 18000, kT, c.cKind, 0.0175, 0.20, c.dValue, t);
        EXPECT_NEAR(t.dImpliedVol, 20, 1e-9);
        EXPECT_NEAR(t.dTheoValue, c.dValue, 1e-9);
        EXPECT_NEAR(t.dTheta, c.dTheta, 1e-6);
        EXPECT_NEAR(t.dDelta, c.dDelta, 1e-6);
        EXPECT_NEAR(t.dGamma, 0.038598, 1e-6);
        EXPECT_NEAR(t.dVega, 2055.745305, 1e-6);
        EXPECT_NEAR(t.dRho, c.dRho, 1e-4);
    }
}

TEST(OptionPricing, ImpliedVolatilityReturnsInTwoNewtonSteps) {
    for (const auto& [cKind, dPrice] : {std::pair{'C', 424.457966650}, std::pair{'P', 398.586166583}}) {
        int iSteps = -1;
        EXPECT_NEAR(dImpliedVolatility(18000, 18000, kT, cKind, 0.0175, dPrice, &iSteps), 20, 1e-9) << cKind;
        EXPECT_EQ(iSteps, 2) << cKind;
    }
}

TEST(OptionPricing, ImpliedVolatilityEdges) {
    // Below the discounted intrinsic value: the steps go below zero.
    EXPECT_EQ(dImpliedVolatility(18000, 17000, kT, 'C', 0.0175, 900), 0);
    // Above what any volatility gives (a call above S): not finite.
    EXPECT_FALSE(std::isfinite(dImpliedVolatility(18000, 18000, kT, 'C', 0.0175, 18500)));
    // The price at the start volatility: that volatility, without a step.
    const double dStart = std::sqrt(std::fabs(std::log(18000.0 / 17500) + 0.0175 * kT) * 2 / kT);
    const double dPrice = dBlackScholesPrice(18000, 17500, kT, 'C', 0.0175, dStart);
    int iSteps = -1;
    EXPECT_DOUBLE_EQ(dImpliedVolatility(18000, 17500, kT, 'C', 0.0175, dPrice + 0.00005, &iSteps), 100 * dStart);
    EXPECT_EQ(iSteps, 0);
}

TEST(OptionPricing, UncheckedInputsComeBackUndefined) {
    EXPECT_FALSE(std::isfinite(dBlackScholesPrice(18000, 18000, 0, 'C', 0.0175, 0.2)));
    EXPECT_FALSE(std::isfinite(dBlackScholesTheta(18000, 18000, 0, 'C', 0.0175, 0.2)));
    EXPECT_FALSE(std::isfinite(dBlackScholesValue(-1, 18000, kT, 'P', 0.0175, 0.2)));
}

}  // namespace
