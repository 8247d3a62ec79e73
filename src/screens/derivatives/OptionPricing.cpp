/*
 * Prices European options and derives their sensitivities from a shared d1, d2, normal density and
 * distribution. The implied volatility inverts the price by repeated steps, each using the price
 * and vega at the current sigma. It forms d2 from d1, while the value, theta and the other
 * sensitivities form d2 directly; the two agree except for rounding.
 */
#include "screens/derivatives/OptionPricing.h"

#include <cmath>

namespace N_OptionPricing {

namespace {

// The density takes 2*pi as 6.283185308.
const double kRootTwoPi = std::sqrt(6.283185308);

double dDensity(double d) { return std::exp(-d * d / 2) / kRootTwoPi; }

// With S = K = 100, T = 1, r = 0 and sigma = 0.2 this gives 0.02 / 0.2 = 0.1, and d2 is -0.1.
double dD1(double S, double K, double T, double r, double dSigma) {
    return (std::log(S / K) + (r + dSigma * dSigma / 2) * T) / (dSigma * std::sqrt(T));
}

// The put-call formulas of a d1 and d2.
double dPrice(double S, double K, double T, char cKind, double r, double d1, double d2) {
    const double dDiscount = std::exp(-r * T);
    if (cKind == 'C') return S * dNormCdf(d1) - K * dDiscount * dNormCdf(d2);
    return K * dDiscount * dNormCdf(-d2) - S * dNormCdf(-d1);
}

double dDirectD2(double S, double K, double T, double r, double dSigma) {
    return (std::log(S / K) + (r - dSigma * dSigma / 2) * T) / (dSigma * std::sqrt(T));
}

}  // namespace

// The polynomial is evaluated for |x| and mirrored for negative x. At x = 0, t is 1 and the result
// is about 0.5.
double dNormCdf(double x) {
    const double a = std::fabs(x);
    const double t = 1 / (1 + 0.2316419 * a);
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
    const double p = 0.31938153 * t - 0.356563782 * t2 + 1.781477937 * t3 - 1.821255978 * t4 + 1.330274429 * t5;
    const double v = 1 - dDensity(a) * p;
    return x >= 0 ? v : 1 - v;
}

double dBlackScholesPrice(double S, double K, double T, char cKind, double r, double dSigma) {
    const double d1 = dD1(S, K, T, r, dSigma);
    return dPrice(S, K, T, cKind, r, d1, d1 - dSigma * std::sqrt(T));
}

double dBlackScholesValue(double S, double K, double T, char cKind, double r, double dSigma) {
    return dPrice(S, K, T, cKind, r, dD1(S, K, T, r, dSigma), dDirectD2(S, K, T, r, dSigma));
}

// The decay term is the same for both kinds. The interest term lowers a call's theta and raises a
// put's, so a put's theta can be positive.
double dBlackScholesTheta(double S, double K, double T, char cKind, double r, double dSigma) {
    const double d1 = dD1(S, K, T, r, dSigma), d2 = dDirectD2(S, K, T, r, dSigma);
    const double dDecay = S * dDensity(d1) * dSigma / (2 * std::sqrt(T));
    const double dCarry = r * K * std::exp(-r * T);
    if (cKind == 'C') return (-dDecay - dCarry * dNormCdf(d2)) / 365;
    return (dCarry * dNormCdf(-d2) - dDecay) / 365;
}

double dImpliedVolatility(double S, double K, double T, char cKind, double r, double P, int* piSteps) {
    if (piSteps) *piSteps = 0;
    const double L = std::log(S / K);
    // With S = K = 100, T = 1 and r = 0.02 the start is sqrt(0.02 * 2) = 0.2.
    double dSigma = std::sqrt(std::fabs(L + r * T) * 2 / T);
    double p = dBlackScholesPrice(S, K, T, cKind, r, dSigma);
    double dVega = dDensity(dD1(S, K, T, r, dSigma)) * S * std::sqrt(T);
    int iSteps = 0;
    // A price that became undefined ends the loop too (the comparison is false).
    while (std::fabs(P - p) > 0.0001) {
        if (iSteps == kMaxNewtonSteps) return 0;
        ++iSteps;
        if (piSteps) *piSteps = iSteps;
        // Newton step: the price error over the slope of price against sigma. A price that is too
        // high lowers sigma.
        dSigma -= (p - P) / dVega;
        if (dSigma <= 0) return 0;
        const double d1 = dD1(S, K, T, r, dSigma);
        p = dPrice(S, K, T, cKind, r, d1, d1 - dSigma * std::sqrt(T));
        dVega = dDensity(d1) * S * std::sqrt(T);
    }
    return 100 * dSigma;
}

// P affects the implied volatility alone; dSigma drives the other fields and is not replaced by
// the implied one.
void vOptionTheoreticals(double S, double K, double T, char cKind, double r, double dSigma, double P,
                         T_OptionTheoreticals& tOut) {
    tOut.dImpliedVol = dImpliedVolatility(S, K, T, cKind, r, P);
    tOut.dTheoValue = dBlackScholesValue(S, K, T, cKind, r, dSigma);
    tOut.dTheta = dBlackScholesTheta(S, K, T, cKind, r, dSigma);
    const double d1 = dD1(S, K, T, r, dSigma), d2 = dDirectD2(S, K, T, r, dSigma);
    const double dRootT = std::sqrt(T), dDiscount = std::exp(-r * T);
    const bool bCall = cKind == 'C';
    // With N(d1) = 0.6 a call shows 60 and a put -40.
    tOut.dDelta = bCall ? 100 * dNormCdf(d1) : 100 * (dNormCdf(d1) - 1);
    tOut.dGamma = 100 * dDensity(d1) / (S * dSigma * dRootT);
    tOut.dVega = dDensity(d1) * S * dRootT;
    tOut.dRho = bCall ? K * T * dDiscount * dNormCdf(d2) : -K * T * dDiscount * dNormCdf(-d2);
}

}  // namespace N_OptionPricing
