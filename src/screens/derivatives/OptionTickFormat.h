#pragma once
// The number texts of the option tick chart screen (433): prices in five
// character cells with implied decimals, changes, change percentages, the
// implied volatility, the Greeks and the theoretical value; and the
// theoretical record of one contract. Small (decimal) digits are the digit
// codes less 32, as the bitmap fonts draw them.
#include "screens/derivatives/OptionPricing.h"

#include <cstdint>
#include <string>

namespace N_OptionTick {

// Colours of the screen's palette.
constexpr int kGreen = 2, kGrey = 7, kCyan = 11, kRed = 12, kYellow = 14, kWhite = 15;
constexpr int32_t kMarketPrice = 9999999;

// Exactly five characters for a non-zero value (empty for 0); d the price
// decimals.
std::string sPriceText(int32_t lValue, int iDecimals);
// The signed change (empty for 0), at most five characters.
std::string sChangeText(int32_t lChange, int iDecimals);
// |price - reference| x 10000 / reference as a percentage (no sign); empty
// when either is 0 or less or they are equal.
std::string sPercentText(int32_t lPrice, int32_t lReference);
// Type 0 the implied volatility in percent, 1 a Greek ("%7.2f", blank below
// 0.01), 2 the theoretical value with iDecimals + the decimals it needs.
// Empty for 0 and for a value that is not finite.
std::string sRealText(int iType, double dValue, int iDecimals);
// A "%Nld" volume text, empty for 0.
std::string sVolumeText(int32_t lValue, int iWidth);
// A tick's time: the kernel's UTC seconds since 1970 read by the market's
// clock (Taipei, UTC+8) with its month and day, or seconds of the day (month
// and day 0).
void vOptionTickTime(int32_t lTime, int& iMonth, int& iDay, int& h, int& m, int& s);

// What the theoretical record is worked out from.
struct T_TheoInputs {
    double dDaysToExpiry = 0;  // field 1
    int32_t lVolatility = 0;   // field 48, before scaling
    int32_t lLast = 0;         // field 9, raw
    int iPriceDecimals = 0;    // field 47
    uint32_t dwStrike = 0;     // of the option key
    int iStrikeDecimals = 0;
    double dUnderlying = 0;    // S
    char cLetter = 'C';
};
constexpr double kRate = 0.0175;
// T = days / 365, sigma scaled, P = last / 10^d, K = strike / 10^k; all
// zeros when T, sigma, S, P or K is 0. A volatility that is not finite
// counts as none (0).
void vComputeTheoreticals(const T_TheoInputs& t, N_OptionPricing::T_OptionTheoreticals& tOut);

}  // namespace N_OptionTick
