#pragma once
// European option prices by Black-Scholes (no dividends, continuous
// compounding), the implied volatility of a market price and the
// sensitivities, as the option quote table and the option tick chart show
// them. Free functions without state: any thread may call them. Inputs are
// not checked: T = 0, sigma = 0, S <= 0 or K <= 0 give infinite or undefined
// values, which come back unchanged.
namespace N_OptionPricing {

// The fields the screens show, in this order.
struct T_OptionTheoreticals {
    double dImpliedVol = 0;  // from the market price, in percent
    double dTheoValue = 0;   // value at sigma
    double dTheta = 0;       // per calendar day
    double dDelta = 0;       // times 100: a call 0..100, a put -100..0
    double dGamma = 0;       // times 100
    double dVega = 0;        // per 1.00 of volatility
    double dRho = 0;         // per 1.00 of rate
};

// At most this many Newton steps; past them the implied volatility is 0.
constexpr int kMaxNewtonSteps = 1000;

// The standard normal distribution by the polynomial 26.2.17 of Abramowitz
// and Stegun (about 7.5e-8 off); the negative side is 1 minus the positive.
double dNormCdf(double x);

// cKind 'C' prices a call, every other value a put. T in years, r and sigma
// as fractions.
// d2 as d1 - sigma*sqrt(T).
double dBlackScholesPrice(double S, double K, double T, char cKind, double r, double dSigma);
// The same value with d2 formed directly, (ln(S/K) + (r - sigma^2/2)T) / (sigma*sqrt(T)).
double dBlackScholesValue(double S, double K, double T, char cKind, double r, double dSigma);
// Theta per calendar day (the annual theta over 365).
double dBlackScholesTheta(double S, double K, double T, char cKind, double r, double dSigma);

// The volatility, in percent, whose price is P within 0.0001: Newton's
// method from the start value of Manaster and Koehler. 0 when a step leaves
// the positive range (P below the discounted intrinsic value) or the steps
// run out; not finite when P lies above what any volatility gives. piSteps,
// when given, gets the number of Newton steps taken.
double dImpliedVolatility(double S, double K, double T, char cKind, double r, double P, int* piSteps = nullptr);

// Every field: the implied volatility from P, the rest at sigma.
void vOptionTheoreticals(double S, double K, double T, char cKind, double r, double dSigma, double P,
                         T_OptionTheoreticals& tOut);

}  // namespace N_OptionPricing
