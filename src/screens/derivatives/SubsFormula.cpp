/*
 * Turns a warrant's terms and two market prices into model values, by plain or by barrier
 * formulas. bCreateSubsFormulaModule picks the module and fills its inputs; vCalculate then runs
 * the shared base step and adds the model's results, the leverage being built on the base's price
 * ratio. The free functions work per share and keep no state, so the modules divide the warrant's
 * price by the ratio going in and multiply the model price by it coming out. Implied volatility is
 * found by repricing.
 */
#include "screens/derivatives/SubsFormula.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace N_SUBS_Formula {

namespace {

constexpr double kRootTwoPi = 2.506628274631;  // the continued fraction's sqrt(2 pi)
const double kDensityRoot = std::sqrt(6.283185307179586);

double dDensity(double d) { return std::exp(-d * d / 2) / kDensityRoot; }

// A logarithm whose argument is not positive counts as ln 1.
double dLog(double x) { return x > 0 ? std::log(x) : 0.0; }

struct T_Terms {
    double s, d1, d2, dDiscount;
};

// S = K = 100, T = 1, r = 0.05 and dSigma = 0.2 give s = 0.2, d1 = (0.02 + 0.05) / 0.2 = 0.35, d2
// = 0.15 and a discount of about 0.951. s is a divisor, so T and dSigma must not be 0.
T_Terms tTerms(double S, double K, double T, double r, double dSigma) {
    T_Terms t;
    t.s = dSigma * std::sqrt(std::fabs(T));
    t.d1 = (dLog(S / K) + (dSigma * dSigma / 2 + r) * T) / t.s;
    t.d2 = t.d1 - t.s;
    t.dDiscount = std::exp(-r * T);
    return t;
}

// Brent's method on [a, b] whose ends bracket a root of f (fa, fb of opposite
// signs): inverse quadratic interpolation, secant or bisection, until the
// bracket is a few ulps wide.
template <class F>
double dBrentRoot(F&& f, double a, double b, double fa, double fb) {
    // b is the best estimate, a the one before it and c the end across the root from b; d is the
    // current step and e the one before it.
    double c = a, fc = fa, d = b - a, e = d;
    for (int i = 0; i < 200; ++i) {
        if ((fb < 0) == (fc < 0)) c = a, fc = fa, d = e = b - a;  // keep the root between b and c
        if (std::fabs(fc) < std::fabs(fb)) a = b, b = c, c = a, fa = fb, fb = fc, fc = fa;
        const double dTol = 4 * std::numeric_limits<double>::epsilon() * std::fabs(b) + 1e-15;
        const double m = (c - b) / 2;
        if (std::fabs(m) <= dTol || fb == 0) return b;
        // Interpolation is tried only while the earlier step was sizeable and the last move
        // brought f closer to 0.
        if (std::fabs(e) >= dTol && std::fabs(fa) > std::fabs(fb)) {
            double p, q;
            const double s = fb / fa;
            if (a == c) {
                p = 2 * m * s, q = 1 - s;
            } else {
                const double t = fa / fc, u = fb / fc;
                p = s * (2 * m * t * (t - u) - (b - a) * (u - 1));
                q = (t - 1) * (u - 1) * (s - 1);
            }
            if (p > 0) q = -q;
            else p = -p;
            // The step p / q is taken only if it covers less than three quarters of the way from b
            // to c and under half of e; otherwise the bracket is halved, so progress cannot stall.
            if (2 * p < std::min(3 * m * q - std::fabs(dTol * q), std::fabs(e * q))) e = d, d = p / q;
            else d = e = m;
        } else {
            d = e = m;
        }
        a = b, fa = fb;
        // Moves at least dTol towards c; a smaller step might not change b at all and the bracket
        // would stay open.
        b += std::fabs(d) > dTol ? d : (m > 0 ? dTol : -dTol);
        fb = f(b);
    }
    return b;
}

// The point of [a, b] where f is least, by golden sections to a relative
// width of about 1e-12.
template <class F>
double dGoldenMinimum(F&& f, double a, double b) {
    // g squared equals 1 - g, so each step reuses one point and needs one new f. On [0, 1] the
    // points are 0.382 and 0.618; if the first is lower, [0, 0.618] remains and only 0.236 is new.
    const double g = (std::sqrt(5.0) - 1) / 2;
    double c = b - g * (b - a), d = a + g * (b - a), fc = f(c), fd = f(d);
    // The width is measured against b, so b must be positive, as the volatility grid's points are.
    for (int i = 0; i < 100 && b - a > 1e-12 * b; ++i) {
        if (fc < fd) b = d, d = c, fd = fc, c = b - g * (b - a), fc = f(c);
        else a = c, c = d, fc = fd, d = a + g * (b - a), fd = f(d);
    }
    return fc < fd ? c : d;
}

}  // namespace

double dSubsNormCdf(double x) {
    // Works on the tail beyond |x| and mirrors it at the end, so small probabilities for negative
    // x are not lost in a subtraction from 1.
    const double a = std::fabs(x);
    // Past 37 the tail is under 1e-297, so 0 or 1 is returned at once.
    if (a > 37) return x < 0 ? 0.0 : 1.0;
    const double e = std::exp(-a * a / 2);
    double n;
    // The rational form serves the middle and the continued fraction the far tail. At x = 0 it
    // gives 220.2068 / 440.4137 = 0.5.
    if (a < 7.07106781186547) {
        const double p = ((((((0.0352624965998911 * a + 0.700383064443688) * a + 6.37396220353165) * a +
                              33.912866078383) * a + 112.079291497871) * a + 221.213596169931) * a +
                          220.206867912376);
        const double q = (((((((0.0883883476483184 * a + 1.75566716318264) * a + 16.064177579207) * a +
                               86.7807322029461) * a + 296.564248779674) * a + 637.333633378831) * a +
                             793.826512519948) * a + 440.413735824752);
        n = e * p / q;
    } else {
        n = e / ((a + 1 / (a + 2 / (a + 3 / (a + 4 / (a + 0.65))))) * kRootTwoPi);
    }
    return x > 0 ? 1 - n : n;
}

double dSubsBlackScholesPrice(double S, double K, const std::string& strKind, double T, double r, double dSigma) {
    const T_Terms t = tTerms(S, K, T, r, dSigma);
    if (strKind == "C") return S * dSubsNormCdf(t.d1) - K * t.dDiscount * dSubsNormCdf(t.d2);
    return K * t.dDiscount * dSubsNormCdf(-t.d2) - S * dSubsNormCdf(-t.d1);
}

double dSubsBlackScholesGreek(const std::string& strMeasure, const std::string& strKind, double S, double K,
                              double T, double r, double dSigma) {
    const T_Terms t = tTerms(S, K, T, r, dSigma);
    const bool bCall = strKind == "C";
    const double dRootT = std::sqrt(std::fabs(T));
    if (strMeasure == "p") return dSubsBlackScholesPrice(S, K, strKind, T, r, dSigma);
    // By put-call parity the put's delta is the call's less 1: 0.64 becomes -0.36.
    if (strMeasure == "d") return bCall ? dSubsNormCdf(t.d1) : dSubsNormCdf(t.d1) - 1;
    if (strMeasure == "g") return dDensity(t.d1) / (S * dSigma * dRootT);
    // Per 1.00 of volatility: one percentage point moves the price by about a hundredth of this.
    if (strMeasure == "v") return dDensity(t.d1) * S * dRootT;
    if (strMeasure == "t") {
        const double dDecay = dDensity(t.d1) * S * dSigma / (2 * dRootT);
        return bCall ? -dDecay - r * K * t.dDiscount * dSubsNormCdf(t.d2)
                     : r * K * t.dDiscount * dSubsNormCdf(-t.d2) - dDecay;
    }
    if (strMeasure == "r")
        return bCall ? K * T * t.dDiscount * dSubsNormCdf(t.d2) : -K * T * t.dDiscount * dSubsNormCdf(-t.d2);
    return 0;
}

double dSubsImpliedVolatility(double S, double K, const std::string& strKind, double T, double r, double P) {
    const bool bCall = strKind == "C";
    const double dDiscounted = K * std::exp(-r * T);
    // A price outside these bounds fits no volatility, so no search is started. For S = 110, K =
    // 100 and r = 0 a call must lie between 10 and 110.
    const double dUpper = bCall ? S : K;
    const double dLower = bCall ? std::max(0.0, S - dDiscounted) : std::max(0.0, dDiscounted - S);
    if (P < dLower || P > dUpper) return 0;
    // Starts where vega peaks, which keeps the first Newton step from overshooting. S = 110, K =
    // 100, T = 0.5, r = 0 gives sqrt(0.0953 * 2 / 0.5), about 0.62.
    double dSigma = std::sqrt(std::fabs(dLog(S / K) + r * T) * 2 / T);
    double p = dSubsBlackScholesPrice(S, K, strKind, T, r, dSigma);
    double dBest = std::fabs(P - p);
    double dLast = dBest;
    for (int i = 0; i < kMaxSubsNewtonSteps; ++i) {
        const double dVega = dSubsBlackScholesGreek("v", strKind, S, K, T, r, dSigma);
        dSigma -= (p - P) / dVega;
        if (dSigma < 0) return dLast < 1e-8 ? dSigma : 0;
        p = dSubsBlackScholesPrice(S, K, strKind, T, r, dSigma);
        const double d = std::fabs(P - p);
        dLast = d;
        if (d > dBest) break;  // the search diverges
        dBest = d;
        // The negated test also leaves the loop on NaN, and the final comparison then gives 0.
        if (!(d > 1e-8)) break;
        if (i + 1 == kMaxSubsNewtonSteps) return 0;
    }
    return std::fabs(P - p) < 1e-8 ? dSigma : 0;
}

double dStandardBarrierPrice(double S, double K, const std::string& strBarrierKind, double H, double dRebate,
                             double T, double r, double dSigma) {
    const std::string& k = strBarrierKind;
    double dEta, dPhi;
    // dEta is 1 for a barrier below and -1 for one above, dPhi 1 for a call and -1 for a put, so
    // one set of terms serves all eight kinds.
    if (k == "cdi" || k == "cdo") dEta = 1, dPhi = 1;
    else if (k == "cui" || k == "cuo") dEta = -1, dPhi = 1;
    else if (k == "pdi" || k == "pdo") dEta = 1, dPhi = -1;
    else if (k == "pui" || k == "puo") dEta = -1, dPhi = -1;
    else return 0;
    const double s = dSigma * std::sqrt(std::fabs(T));
    // r = 0.02 and dSigma = 0.4 give dMu = (0.02 - 0.08) / 0.16 = -0.375 and dLambda =
    // sqrt(0.140625 + 0.25) = 0.625.
    const double dMu = (r - dSigma * dSigma / 2) / (dSigma * dSigma);
    const double dLambda = std::sqrt(std::fabs(dMu * dMu + 2 * r / (dSigma * dSigma)));
    const double dDiscount = std::exp(-r * T);
    const double x1 = dLog(S / K) / s + (1 + dMu) * s;
    const double x2 = dLog(S / H) / s + (1 + dMu) * s;
    const double y1 = dLog(H * H / (S * K)) / s + (1 + dMu) * s;
    const double y2 = dLog(H / S) / s + (1 + dMu) * s;
    const double z = dLog(H / S) / s + dLambda * s;
    const double dHS = H / S;
    auto N = dSubsNormCdf;
    // A is the plain option's value and B the same with the barrier as the limit; C and D are
    // their counterparts for paths reflected at the barrier, weighted by powers of H / S.
    const double A = dPhi * S * N(dPhi * x1) - dPhi * K * dDiscount * N(dPhi * x1 - dPhi * s);
    const double B = dPhi * S * N(dPhi * x2) - dPhi * K * dDiscount * N(dPhi * x2 - dPhi * s);
    const double C = dPhi * S * std::pow(dHS, 2 * (dMu + 1)) * N(dEta * y1) -
                     dPhi * K * dDiscount * std::pow(dHS, 2 * dMu) * N(dEta * y1 - dEta * s);
    const double D = dPhi * S * std::pow(dHS, 2 * (dMu + 1)) * N(dEta * y2) -
                     dPhi * K * dDiscount * std::pow(dHS, 2 * dMu) * N(dEta * y2 - dEta * s);
    // E is a rebate paid at expiry when a knock-in never happened; F is one paid at the moment of
    // a knock-out.
    const double E = dRebate * dDiscount * (N(dEta * x2 - dEta * s) - std::pow(dHS, 2 * dMu) * N(dEta * y2 - dEta * s));
    const double F = dRebate * (std::pow(dHS, dMu + dLambda) * N(dEta * z) +
                                std::pow(dHS, dMu - dLambda) * N(dEta * z - 2 * dEta * dLambda * s));
    // Without a rebate a knock-in and its knock-out add up to the plain value A: for cdi and cdo
    // with K > H, C + (A - C).
    const bool bAbove = K > H;
    if (k == "cdi") return bAbove ? C + E : A - B + D + E;
    if (k == "cui") return bAbove ? A + E : B - C + D + E;
    if (k == "pdi") return bAbove ? B - C + D + E : A + E;
    if (k == "pui") return bAbove ? A - B + D + E : C + E;
    if (k == "cdo") return bAbove ? A - C + F : B - D + F;
    // With the strike above the barrier the call must be knocked out before it can pay, so just
    // the rebate F has value.
    if (k == "cuo") return bAbove ? F : A - B + C - D + F;
    if (k == "pdo") return bAbove ? A - B + C - D + F : F;
    return bAbove ? B - D + F : A - C + F;  // "puo"
}

double dStandardBarrierGreek(const std::string& strMeasure, const std::string& strBarrierKind, double S, double K,
                             double H, double dRebate, double T, double r, double dSigma) {
    auto p = [&](double s, double t, double q, double v) {
        return dStandardBarrierPrice(s, K, strBarrierKind, H, dRebate, t, q, v);
    };
    if (strMeasure == "p") return p(S, T, r, dSigma);
    if (strMeasure == "d") return (p(S + 0.001, T, r, dSigma) - p(S - 0.001, T, r, dSigma)) / 0.002;
    if (strMeasure == "g") {
        // A step in proportion to S: a fixed 0.001 on an index-level price
        // leaves the second difference to rounding (and at times the wrong sign).
        const double h = S != 0 ? std::fabs(S) * kBarrierGammaStep : 0.001;
        return (p(S + h, T, r, dSigma) - 2 * p(S, T, r, dSigma) + p(S - h, T, r, dSigma)) / (h * h);
    }
    if (strMeasure == "v") return (p(S, T, r, dSigma + 0.0001) - p(S, T, r, dSigma - 0.0001)) / 0.0002;
    // The shorter life comes first, so value lost as time passes gives a negative theta. The shift
    // is less than a day (1 / 365 = 0.0027), so one remaining day still leaves T positive.
    if (strMeasure == "t") return (p(S, T - 0.0001, r, dSigma) - p(S, T + 0.0001, r, dSigma)) / 0.0002;
    if (strMeasure == "r") return (p(S, T, r + 0.0001, dSigma) - p(S, T, r - 0.0001, dSigma)) / 0.0002;
    return 0;
}

double dStandardBarrierImpliedVolatility(double S, double K, const std::string& strBarrierKind, double H,
                                         double dRebate, double T, double r, double P) {
    // A barrier price need not move one way with the volatility: the range is
    // walked on a geometric grid for the first cell whose ends bracket the
    // target, and Brent's method finds the root inside it. A grid point
    // nearer the target than both its neighbours may hide a dip through it
    // between them: the dip's bottom is sought, and when it crosses the
    // target it brackets the root. No bracket, no value (0).
    auto f = [&](double dSigma) { return dStandardBarrierPrice(S, K, strBarrierKind, H, dRebate, T, r, dSigma) - P; };
    if (!std::isfinite(P)) return 0;
    // Neighbouring points differ by the factor (4 / 0.012) to the power 1 / 48, about 1.129:
    // 0.012, 0.01354 and so on, finer where volatility is low.
    const double dStep = std::pow(kBarrierVolHigh / kBarrierVolLow, 1.0 / kBarrierVolCells);
    double a = kBarrierVolLow, fa = f(a);
    if (fa == 0) return a;
    double dPrev = a, fPrev = fa;  // the point before a
    for (int i = 1; i <= kBarrierVolCells; ++i) {
        // The last point is the constant itself, so rounding in pow cannot move the end of the
        // range.
        const double b = i == kBarrierVolCells ? kBarrierVolHigh : kBarrierVolLow * std::pow(dStep, i);
        const double fb = f(b);
        if (fb == 0) return b;
        if (!std::isfinite(fa) || !std::isfinite(fb)) {
            dPrev = a, fPrev = fa, a = b, fa = fb;
            continue;
        }
        // The walk goes upward, so where several volatilities give P, the lowest bracket found
        // wins.
        if ((fa < 0) != (fb < 0)) return dBrentRoot(f, a, b, fa, fb);
        // In the first cell dPrev is still a, so there is no third point to compare before i = 2.
        if (i > 1 && std::isfinite(fPrev) && std::fabs(fa) < std::fabs(fPrev) && std::fabs(fa) < std::fabs(fb)) {
            // The values at dPrev, a and b share one sign here, and dSign makes them positive, so
            // a hump below P is searched like a dip above it. Values 3, 1, 2 may hide a bottom of
            // -0.5.
            const double dSign = fa < 0 ? -1.0 : 1.0;
            const double dBottom = dGoldenMinimum([&](double v) { return dSign * f(v); }, dPrev, b);
            const double fBottom = f(dBottom);
            if (fBottom == 0) return dBottom;
            // A changed sign at the bottom means a root on either side of it; the bracket on the
            // lower side is used.
            if ((fBottom < 0) != (fa < 0))
                return dBottom < a ? dBrentRoot(f, dPrev, dBottom, fPrev, fBottom) : dBrentRoot(f, a, dBottom, fa, fBottom);
        }
        dPrev = a, fPrev = fa, a = b, fa = fb;
    }
    return 0;
}

// ---- the modules -------------------------------------------------------------

void C_SubsFormulaModule::vSetParameters(const std::string& strKind, double dStrike, double dDays, double dRate,
                                         double dVolatility, double dRatio, double dBarrier) {
    m_strKind = strKind;
    m_dStrike = dStrike;
    m_dYears = dDays / 365;
    m_dRate = dRate;
    m_dVolatility = dVolatility;
    m_dRatio = dRatio;
    m_dBarrier = dBarrier;
    // bCall() reads m_strKind, so the kind must be stored before this. A call with strike 100 and
    // cap 120 gets a rebate of 20.
    if (dBarrier == 0) m_dRebate = 0;
    else m_dRebate = bCall() ? std::max(0.0, dBarrier - dStrike) : std::max(0.0, dStrike - dBarrier);
}

void C_SubsFormulaModule::vResetResults() {
    m_dIntrinsicValue = m_dTimeValue = 0;
    m_strMoneyness = "A";
    m_dImpliedVol = m_dPrice = m_dDelta = m_dGamma = m_dVega = m_dRho = m_dTheta = 0;
    m_dMoneynessPct = m_dPriceRatio = m_dLeverage = m_dTimeValuePct = 0;
}

void C_SubsFormulaModule::vCalculate(double S, double W) {
    // The prices in whole hundredths decide the moneyness.
    const long long s100 = static_cast<long long>(S * 100 + 0.5), k100 = static_cast<long long>(m_dStrike * 100 + 0.5);
    double dIntrinsic;
    if (bCall()) {
        dIntrinsic = std::max(0.0, S - m_dStrike);
        // S = 50.004 against a strike of 50 is 5000 on both sides and counts as "A", though the
        // intrinsic value is 0.004.
        m_strMoneyness = s100 > k100 ? "I" : s100 < k100 ? "O" : "A";
        m_dMoneynessPct = (S / m_dStrike - 1) * 100;
    } else {
        dIntrinsic = std::max(0.0, m_dStrike - S);
        m_strMoneyness = k100 > s100 ? "I" : k100 < s100 ? "O" : "A";
        m_dMoneynessPct = (1 - S / m_dStrike) * 100;
    }
    // The ratio turns a share's value into a warrant's. S = 100, strike 90, ratio 0.1 and W = 1.5
    // give an intrinsic value of 1 and a time value of 0.5, which is 5 per share or 5 percent of
    // S.
    m_dIntrinsicValue = m_dRatio * dIntrinsic;
    m_dTimeValue = W - m_dIntrinsicValue;
    m_dPriceRatio = S / W;
    m_dTimeValuePct = m_dTimeValue / m_dRatio / S * 100;
}

void BlackScholesModule::vCalculate(double S, double W) {
    C_SubsFormulaModule::vCalculate(S, W);
    const double K = m_dStrike, T = m_dYears, r = m_dRate, v = m_dVolatility;
    // The implied volatility is a result of its own; the price and sensitivities below use
    // m_dVolatility.
    m_dImpliedVol = dSubsImpliedVolatility(S, K, m_strKind, T, r, W / m_dRatio);
    m_dPrice = m_dRatio * dSubsBlackScholesGreek("p", m_strKind, S, K, T, r, v);
    m_dDelta = dSubsBlackScholesGreek("d", m_strKind, S, K, T, r, v);
    m_dGamma = dSubsBlackScholesGreek("g", m_strKind, S, K, T, r, v);
    m_dVega = dSubsBlackScholesGreek("v", m_strKind, S, K, T, r, v);
    m_dRho = dSubsBlackScholesGreek("r", m_strKind, S, K, T, r, v);
    m_dTheta = dSubsBlackScholesGreek("t", m_strKind, S, K, T, r, v);
    m_dLeverage = m_dPriceRatio * m_dDelta;
}

void StandardBarrierModule::vCalculate(double S, double W) {
    C_SubsFormulaModule::vCalculate(S, W);
    const std::string k = pszBarrierKind();
    const double K = m_dStrike, H = m_dBarrier, R = m_dRebate, T = m_dYears, r = m_dRate, v = m_dVolatility;
    // Here 0 means that the grid walk found no volatility giving this price per share.
    m_dImpliedVol = dStandardBarrierImpliedVolatility(S, K, k, H, R, T, r, W / m_dRatio);
    m_dPrice = m_dRatio * dStandardBarrierGreek("p", k, S, K, H, R, T, r, v);
    m_dDelta = dStandardBarrierGreek("d", k, S, K, H, R, T, r, v);
    m_dGamma = dStandardBarrierGreek("g", k, S, K, H, R, T, r, v);
    m_dVega = dStandardBarrierGreek("v", k, S, K, H, R, T, r, v);
    m_dRho = dStandardBarrierGreek("r", k, S, K, H, R, T, r, v);
    m_dTheta = dStandardBarrierGreek("t", k, S, K, H, R, T, r, v);
    m_dLeverage = m_dPriceRatio * m_dDelta;
}

bool bCreateSubsFormulaModule(N_System::N_Memory::C_SharePtr<C_SubsFormulaModule>& pModule,
                              const std::string& strKind, double dStrike, double dDays, double dRate,
                              double dVolatility, double dRatio, double dBarrier) {
    // The formulas divide by volatility times root T and the modules by the ratio, so zeros there
    // cannot be calculated. A warrant expiring on the trade day has 0 days and gets no module.
    if (dRate == 0 || dRatio == 0 || dVolatility == 0 || dDays == 0) return false;
    C_SubsFormulaModule* p = dBarrier != 0 ? static_cast<C_SubsFormulaModule*>(new StandardBarrierModule)
                                           : static_cast<C_SubsFormulaModule*>(new BlackScholesModule);
    pModule.vReset(p);
    p->vSetParameters(strKind, dStrike, dDays, dRate, dVolatility, dRatio, dBarrier);
    return true;
}

}  // namespace N_SUBS_Formula
