#pragma once
// The warrant pricing modules: a warrant's intrinsic value, moneyness, time
// value, implied volatility, model price and sensitivities from its
// underlying's price and its own. A plain warrant by Black-Scholes, a
// capped call or floored put (knocked out at that price) by the standard
// barrier formulas of Reiner and Rubinstein in Haug's form. No dividends,
// continuous compounding; volatilities as fractions, theta per year. These
// formulas are apart from the option functions (OptionPricing.h): another
// normal distribution, another scale.
#include "foundation/SharePtr.h"

#include <string>

namespace N_SUBS_Formula {

// The model-free part; the models derive from it.
class C_SubsFormulaModule {
public:
    C_SubsFormulaModule() = default;
    virtual ~C_SubsFormulaModule() = default;
    C_SubsFormulaModule(const C_SubsFormulaModule&) = delete;
    C_SubsFormulaModule& operator=(const C_SubsFormulaModule&) = delete;

    // S the underlying's price, W the warrant's: the intrinsic value, the
    // moneyness, the time value and the ratios; a model adds its results.
    virtual void vCalculate(double S, double W);

    // The inputs: T = days / 365, the rebate max(0, H - K) for a call and
    // max(0, K - H) for a put (0 without a barrier).
    void vSetParameters(const std::string& strKind, double dStrike, double dDays, double dRate, double dVolatility,
                        double dRatio, double dBarrier);
    // The results back to 0, the moneyness to "A".
    void vResetResults();

    bool bCall() const { return m_strKind == "C"; }

    // Inputs.
    std::string m_strKind;  // "C" a call warrant, any other text a put
    double m_dStrike = 0;
    double m_dYears = 0;
    double m_dRate = 0;
    double m_dVolatility = 0;  // for the model price and the sensitivities
    double m_dRatio = 0;       // underlying shares per warrant
    double m_dBarrier = 0;     // cap (call) or floor (put); 0 for a plain warrant
    double m_dRebate = 0;
    // Results.
    double m_dIntrinsicValue = 0;  // per warrant
    double m_dTimeValue = 0;
    std::string m_strMoneyness = "A";  // "I" in, "O" out of, "A" at the money
    double m_dImpliedVol = 0;
    double m_dPrice = 0;  // per warrant
    double m_dDelta = 0;  // the sensitivities per share
    double m_dGamma = 0;
    double m_dVega = 0;
    double m_dRho = 0;
    double m_dTheta = 0;
    double m_dMoneynessPct = 0;
    double m_dPriceRatio = 0;  // S / W
    double m_dLeverage = 0;
    double m_dTimeValuePct = 0;
};

class BlackScholesModule : public C_SubsFormulaModule {
public:
    void vCalculate(double S, double W) override;
};

// "cuo" for a call warrant, "pdo" for a put warrant.
class StandardBarrierModule : public C_SubsFormulaModule {
public:
    void vCalculate(double S, double W) override;
    const char* pszBarrierKind() const { return bCall() ? "cuo" : "pdo"; }
};

// A module for a warrant when the rate, ratio, volatility and days are all
// nonzero: a barrier module when H is nonzero, else Black-Scholes; it
// replaces the pointer's module. Otherwise false and the pointer is left.
bool bCreateSubsFormulaModule(N_System::N_Memory::C_SharePtr<C_SubsFormulaModule>& pModule,
                              const std::string& strKind, double dStrike, double dDays, double dRate,
                              double dVolatility, double dRatio, double dBarrier);

// At most this many Newton steps in dSubsImpliedVolatility; then 0.
constexpr int kMaxSubsNewtonSteps = 1000;

// The barrier gamma's step, a fraction of S.
constexpr double kBarrierGammaStep = 1e-4;
// The barrier implied volatility's range and grid.
constexpr double kBarrierVolLow = 0.012;
constexpr double kBarrierVolHigh = 4.0;
constexpr int kBarrierVolCells = 48;

// Hart's double-precision algorithm as West gives it.
double dSubsNormCdf(double x);
// strKind "C" a call, any other text a put; a non-positive S/K counts as
// ln 1 = 0, and sqrt|T| stands for sqrt T.
double dSubsBlackScholesPrice(double S, double K, const std::string& strKind, double T, double r, double dSigma);
// "p" value, "d" delta, "g" gamma, "v" vega, "t" theta per year, "r" rho;
// another letter 0.
double dSubsBlackScholesGreek(const std::string& strMeasure, const std::string& strKind, double S, double K,
                              double T, double r, double dSigma);
// Newton's method to 1e-8; 0 outside the no-arbitrage bounds, when the
// search diverges or goes negative short of the target.
double dSubsImpliedVolatility(double S, double K, const std::string& strKind, double T, double r, double P);
// Barrier kinds "cdi", "cdo", "cui", "cuo", "pdi", "pdo", "pui", "puo";
// another text 0. The barrier is taken as not touched yet.
double dStandardBarrierPrice(double S, double K, const std::string& strBarrierKind, double H, double dRebate,
                             double T, double r, double dSigma);
// By central differences of the price; gamma's step is kBarrierGammaStep of S.
double dStandardBarrierGreek(const std::string& strMeasure, const std::string& strBarrierKind, double S, double K,
                             double H, double dRebate, double T, double r, double dSigma);
// The volatility between kBarrierVolLow and kBarrierVolHigh whose price is
// P, by Brent's method in the first bracket that a walk up a geometric grid
// of kBarrierVolCells finds (a cell whose ends lie on both sides of P, or a
// dip through P between two cells); 0 (no value) when nothing brackets P.
double dStandardBarrierImpliedVolatility(double S, double K, const std::string& strBarrierKind, double H,
                                         double dRebate, double T, double r, double P);

}  // namespace N_SUBS_Formula
