/*
 * Turns raw integers and doubles into the short texts of the option tick chart, and works out the
 * theoretical record of one contract. Prices, changes and theoretical values are written without a
 * decimal point: the text is built in ordinary digits, then vSmallLast shifts its last digits to
 * the small codes that mark the decimals. A caller must therefore pass the decimals that belong to
 * the value. When a text is cut to its width, the count of small digits must shrink with it.
 * Nothing is kept between calls.
 */
#include "screens/derivatives/OptionTickFormat.h"

#include "decode/SecondsCount.h"
#include "screens/derivatives/OptionQuoteTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace N_OptionTick {

namespace {

// '5' (0x35) becomes 0x15. Spaces, signs and digits already shifted pass through unchanged.
char cSmall(char c) { return c >= '0' && c <= '9' ? static_cast<char>(c - 0x20) : c; }

void vSmallLast(std::string& s, int n) {
    n = std::clamp(n, 0, static_cast<int>(s.size()));
    for (size_t i = s.size() - static_cast<size_t>(n); i < s.size(); ++i) s[i] = cSmall(s[i]);
}

// The 64-bit parameter lets the lowest int32_t be negated without overflow.
std::string sDigits(int64_t v) { return std::to_string(v < 0 ? -v : v); }

// The mantissa digits of v rounded to n significant digits and the place of
// the decimal point among them (digits before it).
bool bSignificant(double v, int n, std::string& sDigits, int& p) {
    if (!std::isfinite(v) || v == 0) return false;
    char a[64];
    std::snprintf(a, sizeof a, "%.*e", n - 1, std::fabs(v));
    // "d.ddde+XX"
    std::string s = a;
    const size_t e = s.find('e');
    if (e == std::string::npos) return false;
    sDigits.clear();
    for (size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9') sDigits += s[i];
    // The point sits one place after the exponent: 18.25 at n = 4 prints as 1.825e+01, giving
    // digits 1825 and p = 2, while 0.05 gives 5000 and p = -1.
    p = std::atoi(s.c_str() + e + 1) + 1;
    return true;
}

}  // namespace

std::string sPriceText(int32_t lValue, int d) {
    if (lValue == 0) return {};
    const std::string g = sDigits(lValue);
    const int n = static_cast<int>(g.size());
    std::string s;
    if (d < 0) d = 0;
    if (d < 5 && n < 5) {
        // Value 5 with d = 2 becomes two spaces and 005, read as 0.05; value 1250 with d = 2
        // becomes a space and 1250, read as 12.50. Both branches fill exactly five cells.
        if (d >= n)
            s = std::string(static_cast<size_t>(4 - d), ' ') + std::string(static_cast<size_t>(d - n + 1), '0') + g;
        else
            s = std::string(static_cast<size_t>(5 - n), ' ') + g;
    } else if (d < 5) {
        s = g;
        // Digits beyond five are cut from the right without rounding, and each one cut takes a
        // decimal with it: 123456 with d = 2 becomes 12345 with one small digit, 1234.5.
        if (n > 5) {
            s.resize(5);
            d = std::max(0, d - (n - 5));
        }
    } else {
        s = std::string(static_cast<size_t>(std::max(0, d - n + 1)), '0') + g;
        s.resize(std::min<size_t>(s.size(), 5));
        d = 4;
    }
    vSmallLast(s, d);
    return s;
}

std::string sChangeText(int32_t lChange, int d) {
    if (lChange == 0) return {};
    const char cSign = lChange > 0 ? '+' : '-';
    const std::string g = sDigits(lChange);
    const int n = static_cast<int>(g.size());
    if (d < 0) d = 0;
    std::string s;
    if (d < 5) {
        // 150 with d = 2 gives a space and +150, read as +1.50; -5 gives a space and -005, read as
        // -0.05.
        if (n > d)
            s = std::string(static_cast<size_t>(std::max(0, 4 - n)), ' ') + cSign + g;
        else
            s = std::string(static_cast<size_t>(std::max(0, 3 - d)), ' ') + cSign +
                std::string(static_cast<size_t>(d - n + 1), '0') + g;
        // The sign takes a cell, so 12345 with d = 2 is cut from +12345 to +1234 and keeps one
        // decimal, +123.4.
        if (s.size() > 5) {
            d = std::max(0, d - static_cast<int>(s.size() - 5));
            s.resize(5);
        }
        vSmallLast(s, d);
    } else {
        s = std::string(1, cSign) + std::string(static_cast<size_t>(std::max(0, d - n + 1)), '0') + g;
        s.resize(std::min<size_t>(s.size(), 5));
        vSmallLast(s, 3);
    }
    return s;
}

std::string sPercentText(int32_t lPrice, int32_t lReference) {
    if (lPrice <= 0 || lReference <= 0 || lPrice == lReference) return {};
    // v counts hundredths of a percent, truncated. The product is taken in 64 bits because a price
    // difference times 10000 can exceed 32.
    const int64_t v = std::llabs(static_cast<int64_t>(lPrice) - lReference) * 10000 / lReference;
    char a[48];
    std::string s;
    // The decimals shrink as the value grows: 525 shows as 5.25%, 1234 as 12.3% and 12345 as 123%.
    if (v < 1000) {
        std::snprintf(a, sizeof a, v < 100 ? " %03lld%%" : " %3lld%%", static_cast<long long>(v));
        s = a;
        if (s.size() >= 4) {
            s[2] = cSmall(s[2]);
            s[3] = cSmall(s[3]);
        }
    } else if (v <= 9999) {
        std::snprintf(a, sizeof a, "%4lld%%", static_cast<long long>(v / 10));
        s = a;
        if (s.size() >= 4) s[3] = cSmall(s[3]);
    } else {
        std::snprintf(a, sizeof a, "%4lld%%", static_cast<long long>(v / 100));
        s = a;
    }
    s.resize(std::min<size_t>(s.size(), 5));
    return s;
}

std::string sRealText(int iType, double v, int d) {
    if (v == 0 || !std::isfinite(v)) return {};
    if (iType == 1) {
        if (std::fabs(v) < 0.01) return {};
        char a[48];
        std::snprintf(a, sizeof a, "%7.2f", v);
        return a;
    }
    std::string g;
    int p = 0;
    if (iType == 0) {
        if (!bSignificant(v, 4, g, p)) return {};
        std::string s = g;
        // Only digits from the point onward turn small: 18.25 has p = 2, so 18 stays large and 25
        // turns small.
        for (int i = std::max(p, 0); i < 4 && i < static_cast<int>(s.size()); ++i)
            s[static_cast<size_t>(i)] = cSmall(s[static_cast<size_t>(i)]);
        return s + "%";
    }
    if (!bSignificant(v, 7, g, p)) return {};
    if (d < 0) d = 0;
    std::string s;
    int iDecimals = 0;
    // 123.456 with d = 2 has digits 1234560 and p = 3; 123 and 45 are joined and padded to seven
    // cells. Decimals beyond d are cut, not rounded.
    if (p > 0) {
        // p integer digits and d decimals of the rounded digits.
        const std::string sInt = p <= static_cast<int>(g.size()) ? g.substr(0, static_cast<size_t>(p))
                                                                 : g + std::string(static_cast<size_t>(p) - g.size(), '0');
        std::string sDec = p < static_cast<int>(g.size()) ? g.substr(static_cast<size_t>(p)) : std::string();
        sDec.resize(static_cast<size_t>(d), '0');
        s = sInt + sDec;
        iDecimals = d;
    } else if (p >= -2) {
        iDecimals = d - p;
        std::string sDec = std::string(static_cast<size_t>(-p), '0') + g;
        sDec.resize(static_cast<size_t>(iDecimals), '0');
        s = "0" + sDec;
    } else {
        return {};
    }
    if (v < 0) s = "-" + s;
    vSmallLast(s, iDecimals);
    if (s.size() < 7) s = std::string(7 - s.size(), ' ') + s;
    return s;
}

std::string sVolumeText(int32_t lValue, int iWidth) {
    if (lValue == 0) return {};
    char a[32];
    // iWidth is a minimum: a longer number makes a longer text, and the caller has to make room
    // for it.
    std::snprintf(a, sizeof a, "%*ld", iWidth, static_cast<long>(lValue));
    return a;
}

void vComputeTheoreticals(const T_TheoInputs& t, N_OptionPricing::T_OptionTheoreticals& r) {
    // Cleared first, so the early return below leaves zeros and not the previous contract's
    // figures.
    r = N_OptionPricing::T_OptionTheoreticals();
    const double T = t.dDaysToExpiry / 365.0;
    const double dSigma = dScaleVolatility(t.lVolatility);
    const double P = t.lLast / std::pow(10.0, std::clamp(t.iPriceDecimals, 0, 9));
    const double K = t.dwStrike / std::pow(10.0, std::clamp(t.iStrikeDecimals, 0, 9));
    const double S = t.dUnderlying;
    if (T <= 0 || dSigma <= 0 || P <= 0 || S <= 0 || K <= 0 || !std::isfinite(S)) return;
    N_OptionPricing::vOptionTheoreticals(S, K, T, t.cLetter, kRate, dSigma, P, r);
    if (!std::isfinite(r.dImpliedVol)) r.dImpliedVol = 0;
}

void vOptionTickTime(int32_t lTime, int& iMonth, int& iDay, int& h, int& m, int& s) {
    iMonth = iDay = 0;
    // Anything under 366 days of seconds is taken as a time of day: 33300 gives 09:15:00 with
    // month and day 0.
    if (lTime >= 86400 * 366) {
        // Not the machine's zone: the terminal may run anywhere.
        T_PacketDate d{};
        T_PacketTime t{};
        vUtcTickToTaipei(lTime, d, t);
        iMonth = d.byMonth;
        iDay = d.byDay;
        h = t.byHour;
        m = t.byMinute;
        s = t.bySecond;
        return;
    }
    h = lTime / 3600 % 24;
    m = lTime / 60 % 60;
    s = lTime % 60;
}

}  // namespace N_OptionTick
