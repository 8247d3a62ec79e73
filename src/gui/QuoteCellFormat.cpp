/*
 * Turns one quote figure into the text, text colour and fill of a T_CellInfo the caller owns. A
 * typical formatter rejects zero or filtered input through vEmptyCell, computes its figure, prints
 * it by a width (negative for two compact decimals, 0 for the integer part, above 0 for that part
 * divided by 10^width) and ends in vPaletteTextCell with a colour number. Several rates go through
 * vRateByWidth and are recoloured afterwards. Filters, the percent mark and some widths come from
 * the one object behind rQuoteCellSettings; until it is set, its defaults apply.
 */
#include "gui/QuoteCellFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace N_GUI::N_Controls {

// The colour numbers keep their old values; only the kinds are reset. Rate formatters later test
// iTextColorKind to learn whether a helper emptied the cell.
void vEmptyCell(T_CellInfo& c) {
    c.strData.clear();
    c.iTextColorKind = GRID_NO_COLOR;
    c.iBackColorKind = GRID_NO_COLOR;
}

// Resets the fill kind, so a caller that wants a background must set it after this call, as the
// price and 64-bit cells do.
void vPaletteTextCell(T_CellInfo& c, const std::string& s, int32_t iColor) {
    c.strData = s;
    c.iTextColor = iColor;
    c.iTextColorKind = 0;
    c.iBackColorKind = GRID_NO_COLOR;
}

namespace {

constexpr int32_t kPalette = 0;
constexpr int32_t kRgb = 1;

// The format attribute lets the compiler check arguments against the format, hence the casts to
// long long for %lld at the call sites.
std::string sPrintf(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
std::string sPrintf(const char* pszFormat, ...) {
    // vsnprintf cuts a longer result at 127 characters and still terminates it.
    char ac[128];
    va_list ap;
    va_start(ap, pszFormat);
    std::vsnprintf(ac, sizeof ac, pszFormat, ap);
    va_end(ap);
    return ac;
}

// Powers of ten in double precision, truncated to an integer divisor.
// 10^n, the largest int64 from 10^19 on (every figure is below it).
int64_t llPow10(int32_t n) {
    // n must not be negative: 10^-1 would truncate to 0, and callers divide by the result.
    if (n >= 19) return INT64_MAX;
    return static_cast<int64_t>(std::pow(10.0, n));
}


void vColor(T_CellInfo& c, int32_t iColor, int32_t iKind = kPalette) {
    c.iTextColor = iColor;
    c.iTextColorKind = iKind;
}

// 12 above the reference, 11 below, 15 when equal. Both arguments must have the same scale; a NaN
// compares false twice and also gets 15.
template <typename T>
int32_t iSignColor(T v, T r) {
    return v > r ? 12 : v < r ? 11 : 15;
}

// A printed real with its decimal point removed and the n decimals after it compact.
std::string sCompactDecimals(std::string s, size_t n) {
    // "12.34" with n 2 becomes "12" followed by the codes 0x13 and 0x14, so the change of digit
    // form replaces the point. A text without a point comes back unchanged.
    const size_t uDot = s.find('.');
    if (uDot == std::string::npos) return s;
    s.erase(uDot, 1);
    for (size_t i = uDot; i < s.size() && i < uDot + n; ++i) s[i] = cCompactDigit(s[i]);
    return s;
}

// Two decimals, compact.
std::string sC2(double v) { return sCompactDecimals(sPrintf("%.2f", v), 2); }

// An integer scaled by 10^n: at least one integer digit, the last n compact.
std::string sCT(int64_t a, int32_t n) {
    if (n < 0) n = 0;
    // Zero padding guarantees n + 1 digits, with one more place for a minus: 5 with n 2 prints
    // "005" and -5 prints "-005". The loop below relies on it, as s.size() - n must not wrap below
    // zero.
    const int iWidth = n + (a < 0 ? 2 : 1);
    std::string s = sPrintf("%0*lld", iWidth, static_cast<long long>(a));
    for (size_t i = s.size() - static_cast<size_t>(n); i < s.size(); ++i) s[i] = cCompactDigit(s[i]);
    return s;
}

// The width rule on an integer part x: false for an empty cell.
bool bWidthRule(int64_t x, int32_t w, bool bAbsolute, std::string& s) {
    // With w 2, 1234 gives "12" and 99 gives false with s untouched. Without bAbsolute every
    // negative x fails once w is above 0.
    if (w <= 0) {
        s = sPrintf("%lld", static_cast<long long>(x));
        return true;
    }
    const int64_t p = llPow10(w);
    if ((bAbsolute ? std::llabs(x) : x) < p) return false;
    s = sPrintf("%lld", static_cast<long long>(x / p));
    return true;
}

// The width setting applied to a rate x: C2 through the change cell, or
// the width rule on its integer part; the colour is the caller's.
void vRateByWidth(T_CellInfo& c, double x, int32_t w, bool bPercent, bool bAbsolute) {
    // The change cell prints the magnitude without a minus and colours by sign, while the path
    // below prints the sign in colour 15. The percent mark is added only here.
    if (w < 0) {
        sFormatChangeCell(c, static_cast<float>(x), bPercent, -1, true);
        return;
    }
    std::string s;
    if (!bWidthRule(static_cast<int64_t>(std::trunc(x)), w, bAbsolute, s)) {
        vEmptyCell(c);
        return;
    }
    vPaletteTextCell(c, s, 15);
}

// The market-order texts of the bid and ask cells; false when the price is a plain one.
bool bMarketText(int32_t a, bool X, bool S, std::string& s) {
    // Tested before S, so this value gives the market text whatever the flags are. The larger
    // sentinel needs both X and S, and 1 to 100 needs S; otherwise those numbers are ordinary
    // prices.
    if (a == 999999) {
        s = "市價";
        return true;
    }
    if (!S) return false;
    if (X && a == 999999999) {
        s = " 市價 ";
        return true;
    }
    if (a >= 1 && a <= 100) {
        s = "  M ";
        return true;
    }
    return false;
}

}  // namespace

T_QuoteCellSettings& rQuoteCellSettings() {
    // Created on first use and shared by all callers. The reference is writable, and formatters
    // read it on each call, so a change affects cells formatted later but not texts already made.
    static T_QuoteCellSettings s;
    return s;
}

// ---- the members

void sFormatNameCell(T_CellInfo& c, const std::string& sName, int32_t k, int32_t A, int32_t B, int32_t C, int32_t D) {
    std::string s = sName;
    // For k 5 a short name is cut at its first blank; a result of exactly 4 bytes is spread to 6,
    // so "ABCD" becomes "AB  CD".
    if (k == 5 && s.size() < 7) {
        const size_t uBlank = s.find(' ');
        if (uBlank != std::string::npos) s.resize(uBlank);
        if (s.size() > 9) s.resize(9);
        if (s.size() == 4) s.insert(2, "  ");
    }
    c.strData = s;
    c.iBackColorKind = GRID_NO_COLOR;
    // Other values of k end here in colour 15, and none of the flags A to D touches them.
    if (k != 0 && k != 1 && k != 3 && k != 5) {
        vColor(c, 15);
        return;
    }
    if (k == 0) vColor(c, 14);
    if (k == 1) vColor(c, 10);
    if (k == 3) vColor(c, 12);
    // The marks are ranked: B wins over C, C over A, and A over D. Each replaces the colour set
    // from k above, so this chain has to stay after those lines. Only B and C add a fill.
    if (B == 1) {
        vColor(c, 15);
        c.iBackColor = 0x808000;
        c.iBackColorKind = kRgb;
    } else if (C == 1) {
        vColor(c, 15);
        c.iBackColor = 0xE65788;
        c.iBackColorKind = kRgb;
    } else if (A != 0) {
        vColor(c, 0x8000FF, kRgb);
    } else {
        switch (D) {
        case 1: vColor(c, 0x6060FF, kRgb); break;
        case 2: vColor(c, 13); break;
        case 3: vColor(c, 15); break;
        case 4: vColor(c, 0x5DAFFB, kRgb); break;
        case 5: vColor(c, 0xFFC0C0, kRgb); break;
        case 6: vColor(c, 0xFF6060, kRgb); break;
        case 7: vColor(c, 0x4070C0, kRgb); break;
        default: break;
        }
    }
}

void sFormatDecimalCell(T_CellInfo& c, float v, float r, int32_t n, bool bFlag) {
    std::string s;
    const int64_t ip = static_cast<int64_t>(std::trunc(v));
    if (n > 0) {
        // With n 2, 1234.5 shows "12" and 99 an empty cell; the test uses the magnitude, so
        // -1234.5 shows "-12".
        if (std::llabs(ip) < llPow10(n)) {
            vEmptyCell(c);
            return;
        }
        s = sPrintf("%lld", static_cast<long long>(ip / llPow10(n)));
    } else if (n == 0) {
        // Truncation turns -0.4 into 0 and loses the sign, so values between -1 and 0 get the
        // minus by hand and show "-0".
        s = v > -1 && v < 0 ? sPrintf("-%lld", static_cast<long long>(ip)) : sPrintf("%lld", static_cast<long long>(ip));
    } else {
        const std::string p = sPrintf("%.2f", static_cast<double>(v));
        s = sCompactDecimals(p, p.size());
    }
    vPaletteTextCell(c, s, bFlag ? 14 : iSignColor(v, r));
}

// n only selects the form here: negative for two decimals, otherwise an integer. Dividing by 10^n
// is the caller's job, as sFormatChangeByWidthCell does.
void sFormatChangeCell(T_CellInfo& c, float v, bool bPercent, int32_t n, bool bShowZero) {
    if (!bShowZero && v == 0) {
        vEmptyCell(c);
        return;
    }
    std::string s;
    if (n < 0) {
        // The sign is dropped and shown by colour alone. Printing four decimals and cutting two
        // truncates instead of rounding: 1.239 prints "1.2390" and keeps 1.23.
        s = sPrintf("%.4f", std::fabs(static_cast<double>(v)));
        s.resize(s.size() - 2);   // four decimals cut to two
        s = sCompactDecimals(s, 2);
        if (bPercent) s += "%";
    } else {
        const int32_t i = static_cast<int32_t>(std::trunc(v));
        s = bPercent ? sPrintf("%d%%", i) : sPrintf("%d", i);
    }
    vPaletteTextCell(c, s, iSignColor(v, 0.0f));
}

// a and b are integers scaled by 10^d, and the colour compares them raw, so both need the same
// scale. For a 123456 and d 2, m -1 shows 1234 with compact 56, m 0 shows 1234, and m 1 shows 123.
void sFormatFixedDecimals(T_CellInfo& c, int32_t a, int32_t b, int32_t d, int32_t m) {
    std::string s;
    if (m > 0) {
        const int64_t p = llPow10(d + m);
        if (std::llabs(static_cast<int64_t>(a)) < p) {
            vEmptyCell(c);
            return;
        }
        s = sPrintf("%lld", static_cast<long long>(a / p));
    } else if (m < 0) {
        s = sCT(a, d);
    } else {
        s = sPrintf("%lld", static_cast<long long>(a / llPow10(d)));
    }
    vPaletteTextCell(c, s, iSignColor(a, b));
}

// A signed difference: the reference 0 makes the colour follow the sign, and the plus is added by
// hand because the number is printed with a minus only. 150 with d 2 gives "+1" and compact 50.
void sFormatFixedDecimalsStr(T_CellInfo& c, int32_t a, int32_t d) {
    if (a == 0) {
        vEmptyCell(c);
        return;
    }
    sFormatFixedDecimals(c, a, 0, d, -1);
    if (a > 0) c.strData.insert(0, "+");
}

void sFormatIntSignCell(T_CellInfo& c, int32_t a, bool bColour) { vPaletteTextCell(c, sPrintf("%d", a), bColour ? iSignColor(a, 0) : 15); }

void sFormatPriceCell(T_CellInfo& c, int32_t a, int32_t b, int32_t U, int32_t L, int32_t d) {
    // Zero means no price: only the colour kinds are reset, and strData stays as the caller passed
    // it.
    if (a == 0) {
        c.iTextColorKind = GRID_NO_COLOR;
        c.iBackColorKind = GRID_NO_COLOR;
        return;
    }
    sFormatFixedDecimals(c, a, b, d, -1);
    // Runs after sFormatFixedDecimals, which would otherwise overwrite these colours. A limit of 0
    // counts as absent, and the upper limit is tested first. a, b, U and L share the scale 10^d.
    if (U != 0 && a >= U) {
        vColor(c, 14);
        c.iBackColor = 4;
        c.iBackColorKind = kPalette;
    } else if (L != 0 && a <= L) {
        vColor(c, 14);
        c.iBackColor = 9;
        c.iBackColorKind = kPalette;
    }
}

void sFormatBidPriceCell(T_CellInfo& c, int32_t a, int32_t b, int32_t U, int32_t L, int32_t d, int32_t s, int32_t t,
                         bool X, bool S) {
    std::string sText;
    // The states are ranked: s hides t, t hides the market texts, and only what is left is
    // formatted as a price with its limits.
    if (s == 1 || s == 2) {
        vPaletteTextCell(c, s == 1 ? " Ｘ " : " Ｏ ", 10);
    } else if (t == 1) {
        vPaletteTextCell(c, " ▲ ", 12);
    } else if (t == 2) {
        vEmptyCell(c);
    } else if (bMarketText(a, X, S, sText)) {
        vPaletteTextCell(c, sText, 12);
    } else {
        sFormatPriceCell(c, a, b, U, L, d);
    }
}

void sFormatAskPriceCell(T_CellInfo& c, int32_t a, int32_t b, int32_t U, int32_t L, int32_t d, int32_t s, bool X,
                         bool S) {
    std::string sText;
    // Here s does what t does for the bid, with the outcomes swapped: 1 empties the ask while it
    // marks the bid, and 2 marks the ask while it empties the bid.
    if (s == 1) {
        vEmptyCell(c);
    } else if (s == 2) {
        vPaletteTextCell(c, " ▼ ", 11);
    } else if (bMarketText(a, X, S, sText)) {
        vPaletteTextCell(c, sText, 11);
    } else {
        sFormatPriceCell(c, a, b, U, L, d);
    }
}

void sFormatWithSign(T_CellInfo& c, int32_t a, int32_t b, int32_t U, int32_t L, int32_t d, int32_t f, int32_t y) {
    if (f == 3 && y == 0) {
        vPaletteTextCell(c, " ★ ", 10);
        return;
    }
    sFormatPriceCell(c, a, b, U, L, d);
    // For a 0 the price cell leaves the text alone, so the mark is skipped rather than put before
    // text that was already there.
    if ((y == 1 || y == 2) && a != 0) c.strData.insert(0, "#");
}

void sFormatChangePercentCell(T_CellInfo& c, int32_t a, int32_t b, int32_t n) {
    // A zero b would divide by zero, and an unchanged price shows an empty cell, not 0. 10250
    // against 10000 gives 2.5.
    if (a == 0 || b == 0 || a == b) {
        vEmptyCell(c);
        return;
    }
    sFormatChangeByWidthCell(c, static_cast<float>(a - b) * 100.0f / static_cast<float>(b),
                             rQuoteCellSettings().bPercentMark, n);
}

void sFormatChangeByWidthCell(T_CellInfo& c, float x, bool bPercent, int32_t n) {
    if (n > 0) {
        const int64_t t = static_cast<int64_t>(std::trunc(x));
        if (std::llabs(t) < llPow10(n)) {
            vEmptyCell(c);
            return;
        }
        // Division happens here because the change cell only prints: 1234 with n 2 becomes 12. The
        // colour also follows the reduced value, so 0.4 with n 0 shows "0" in colour 15.
        x = static_cast<float>(t / llPow10(n));
    } else if (n == 0) {
        x = std::trunc(x);
    }
    sFormatChangeCell(c, x, bPercent, n, true);
}

void sFormatChangePercentC2Cell(T_CellInfo& c, int32_t a, int32_t b) {
    if (a == 0 || b == 0 || a == b) {
        vEmptyCell(c);
        return;
    }
    const float x = static_cast<float>(a - b) * 100.0f / static_cast<float>(b);
    std::string s = sC2(x);
    if (rQuoteCellSettings().bPercentMark) s += "%";
    vPaletteTextCell(c, s, iSignColor(x, 0.0f));
}

void sFormatVolumeCell(T_CellInfo& c, int32_t a, int32_t s, int32_t y) {
    const T_QuoteCellSettings& q = rQuoteCellSettings();
    // A volume equal to the threshold is still shown; only smaller ones are filtered.
    if (a == 0 || (q.bTradeVolFilter && a < q.iTradeVolThreshold)) {
        vEmptyCell(c);
        return;
    }
    std::string sText = sPrintf("%d", a);
    if (y == 1 || y == 2) sText.insert(0, "#");
    vPaletteTextCell(c, sText, s == 0 ? 11 : s == 2 ? 12 : 15);
}

namespace {
void vVolRate(T_CellInfo& c, float x, int32_t w) {
    vRateByWidth(c, x, w, rQuoteCellSettings().bPercentMark, false);
    // Replaces the sign colour of the two-decimal path with 15. The test matters: vColor sets the
    // kind too, so it would give an emptied cell a text colour again.
    if (c.iTextColorKind != GRID_NO_COLOR) vColor(c, 15);
}
}  // namespace

void sFormatVolIncreaseCell(T_CellInfo& c, int32_t a, int32_t b) {
    if (a == 0 || b == 0 || a == b) {
        vEmptyCell(c);
        return;
    }
    // a as a percentage of b, not the growth: 150 against 100 gives 150. Equal figures were
    // already emptied above, so 100 appears only through rounding or truncation.
    vVolRate(c, static_cast<float>(a) * 100.0f / static_cast<float>(b), rQuoteCellSettings().iVolIncreaseColSize);
}

void sFormatGuessRateCell(T_CellInfo& c, int32_t a, int32_t b) {
    const T_QuoteCellSettings& q = rQuoteCellSettings();
    if (a == 0 || b == 0) {
        vEmptyCell(c);
        return;
    }
    const float x = static_cast<float>(a) * 100.0f / static_cast<float>(b);
    // The filter compares the full rate before any width is applied, so a rate can pass it and
    // still be emptied by the width rule.
    if (q.bGuessVolRefRateFilter && x < q.fGuessThreshold) {
        vEmptyCell(c);
        return;
    }
    vVolRate(c, x, q.iGuessRate);
}

void sFormatOscCell(T_CellInfo& c, int32_t a, int32_t b, int32_t base, int32_t d, int32_t e) {
    if (base == 0 || d == 0) {
        vEmptyCell(c);
        return;
    }
    // The colour comes from d against e, not from the sign of the rate, and equal values take 12.
    const int32_t iColor = d < e ? 11 : 12;
    if (a == b) {
        // Equal a and b give an empty text that still carries its colour, unlike vEmptyCell.
        vPaletteTextCell(c, "", iColor);
        return;
    }
    const float x = static_cast<float>(a - b) * 100.0f / static_cast<float>(base);
    vRateByWidth(c, x, rQuoteCellSettings().iOscWidth, rQuoteCellSettings().bPercentMark, false);
    if (c.iTextColorKind != GRID_NO_COLOR) vColor(c, iColor);
}

void sFormatInOutVolRateCell(T_CellInfo& c, int32_t a, int32_t b) {
    const T_QuoteCellSettings& q = rQuoteCellSettings();
    // b as a percentage of a: 200 and 300 give 150. A zero b is tested first, so two zeros give 0;
    // a zero a alone gives the fixed 10000 instead of a division by zero.
    const float x = b == 0 ? 0.0f : a == 0 ? 10000.0f : static_cast<float>(b) * 100.0f / static_cast<float>(a);
    if (q.bInOutVolRateFilter && x < q.fInOutThreshold) {
        vEmptyCell(c);
        return;
    }
    vRateByWidth(c, x, q.iInOutVolRate, q.bPercentMark, false);
    if (c.iTextColorKind != GRID_NO_COLOR) vColor(c, x >= 100 ? 12 : 11);
}

void sFormatCountCell(T_CellInfo& c, int32_t a, int32_t b) {
    if (a == 0 && b == 0) {
        vPaletteTextCell(c, "0", 15);
        return;
    }
    // a wins when both are set; b shows only when a is 0.
    vPaletteTextCell(c, sPrintf("%d", a == 0 ? b : a), 15);
}

void sFormatWeightedChangeCell(T_CellInfo& c, int32_t a, bool f, int32_t b, int32_t base, int32_t d) {
    if (!f || b == 0 || base == 0 || d == 0 || b == base) {
        vEmptyCell(c);
        return;
    }
    // The relative change times d/100 and a/100: b 110, base 100, d 10000 and a 5000 give 500,
    // shown as +5 with compact 00. A result that truncates to 0, as with a 0, is emptied by
    // sFormatFixedDecimalsStr.
    const double x = (static_cast<double>(b - base) / base) * (d / 100.0) * (a / 100.0);
    sFormatFixedDecimalsStr(c, static_cast<int32_t>(std::trunc(x)), 2);
}

// Zero gives an empty text but keeps colour 15, so the cell still has a text colour kind.
void sFormatPlainDecimalsCell(T_CellInfo& c, int32_t a, int32_t n) { vPaletteTextCell(c, a == 0 ? std::string() : sCT(a, n), 15); }

void sFormatScaledRoundCell(T_CellInfo& c, int32_t a, int32_t b, int32_t scale, int32_t d) {
    if (a == 0) {
        vEmptyCell(c);
        return;
    }
    double f = a / std::pow(10.0, scale);
    std::string s;
    if (d < 0) {
        // Moves the value away from zero before %.2f rounds it: a 12346 with scale 4 is 1.2346,
        // becomes 1.2351 and prints as 1.24 instead of 1.23.
        f += f < 0 ? -0.0005 : 0.0005;
        s = sC2(f);
    } else if (std::llabs(static_cast<int64_t>(std::trunc(f))) >= llPow10(d)) {
        s = sPrintf("%lld", static_cast<long long>(std::trunc(f / static_cast<double>(llPow10(d)))));
    }
    vPaletteTextCell(c, s, iSignColor(a, b));
}

// The argument count selects the overload: this one has a single power of ten, and a figure below
// it leaves an empty text with a colour. n 0 or less prints a unchanged.
void sFormatScaledIntCell(T_CellInfo& c, int32_t a, int32_t b, int32_t n) {
    if (a == 0) {
        vEmptyCell(c);
        return;
    }
    std::string s;
    if (n <= 0)
        s = sPrintf("%d", a);
    else if (std::llabs(static_cast<int64_t>(a)) >= llPow10(n))
        s = sPrintf("%lld", static_cast<long long>(a / llPow10(n)));
    vPaletteTextCell(c, s, iSignColor(a, b));
}

void sFormatScaledValueCell(T_CellInfo& c, int32_t a, int32_t b, int32_t n, int32_t w) {
    if (a == 0) {
        vEmptyCell(c);
        return;
    }
    const double v = a / std::pow(10.0, n);
    std::string s;
    if (w < 0) {
        s = sC2(v < 0 ? v - 0.0005 : v + 0.0005);
    } else {
        const int64_t ip = static_cast<int64_t>(std::trunc(v));
        // A value too small for the width gives an empty coloured text, whereas the five-argument
        // sFormatScaledIntCell resets the colours as well.
        if (std::llabs(ip) >= llPow10(w)) s = sPrintf("%lld", static_cast<long long>(ip / llPow10(w)));
    }
    vPaletteTextCell(c, s, iSignColor(a, b));
}

void sFormatScaledIntCell(T_CellInfo& c, int32_t a, int32_t b, int32_t n, int32_t w) {
    if (a == 0) {
        vEmptyCell(c);
        return;
    }
    std::string s;
    if (w < 0) {
        s = sC2(a / std::pow(10.0, n) + 0.0005);
    } else {
        // Scale and width are joined into one integer divisor, so no floating-point step is
        // involved: 123456 with n 2 and w 1 gives 123.
        const int64_t p = llPow10(n + w);
        if (std::llabs(static_cast<int64_t>(a)) < p) {
            vEmptyCell(c);
            return;
        }
        s = sPrintf("%lld", static_cast<long long>(a / p));
    }
    vPaletteTextCell(c, s, iSignColor(a, b));
}

// a is the width here and v the figure. 1234.5 with a 2 shows "12".
void sFormatRatioCell(T_CellInfo& c, int32_t a, double v, double r) {
    if (v == 0) {
        vEmptyCell(c);
        return;
    }
    std::string s;
    if (a < 0) {
        s = sC2(v);
    } else {
        // Compared with its sign, so for a 0 or more a negative v is emptied, as is 0.5 with a 0.
        if (v < static_cast<double>(llPow10(a))) {
            vEmptyCell(c);
            return;
        }
        s = sPrintf("%lld", static_cast<long long>(static_cast<int64_t>(std::trunc(v)) / llPow10(a)));
    }
    vPaletteTextCell(c, s, iSignColor(v, r));
}

// Gives the same result as the five-argument sFormatScaledIntCell, with scale as n and d as w.
void sFormatScaledDecimalsCell(T_CellInfo& c, int32_t a, int32_t b, int32_t scale, int32_t d) {
    if (a == 0) {
        vEmptyCell(c);
        return;
    }
    std::string s;
    if (d < 0) {
        s = sC2(a / std::pow(10.0, scale) + 0.0005);
    } else {
        const int64_t p = llPow10(scale + d);
        if (std::llabs(static_cast<int64_t>(a)) < p) {
            vEmptyCell(c);
            return;
        }
        s = sPrintf("%lld", static_cast<long long>(a / p));
    }
    vPaletteTextCell(c, s, iSignColor(a, b));
}

void sFormatInt64DiffCell(T_CellInfo& c, int64_t p, int64_t q) {
    const int64_t x = p - q;
    // The template type is spelled out because an int64_t and the int 0 would deduce two different
    // types.
    vPaletteTextCell(c, sPrintf("%lld", static_cast<long long>(x)), iSignColor<int64_t>(x, 0));
    // Set after vPaletteTextCell, which clears the fill kind; the cell then has palette colour 0
    // as its own background.
    c.iBackColor = 0;
    c.iBackColorKind = kPalette;
}

void sFormatInt64Cell(T_CellInfo& c, int64_t v) {
    vPaletteTextCell(c, sPrintf("%lld", static_cast<long long>(v)), 15);
    c.iBackColor = 0;
    c.iBackColorKind = kPalette;
}

void sFormatPrecisionCell(T_CellInfo& c, int32_t n, double v, double r) {
    if (v == 0) {
        vEmptyCell(c);
        return;
    }
    // The nudge shrinks with the precision: n 2 gives 0.0005, so 1.2346 prints as 1.24.
    const double e = 5 * std::pow(10.0, -n - 2);
    const std::string s = sCompactDecimals(sPrintf("%.*f", n, v + e), static_cast<size_t>(std::max(n, 0)));
    const double p = std::pow(10.0, n);
    // Colours compare v and r as whole numbers at n decimals, so smaller differences don't show:
    // 1.231 and 1.234 both become 123 and give 15.
    vPaletteTextCell(c, s, iSignColor(std::trunc((v + e) * p), std::trunc((r + e) * p)));
}

void sFormatSecondaryRangeCell(T_CellInfo& c, int32_t a, int32_t b, int32_t base, bool g, int32_t d) {
    if (base == 0 || a == 0 || a == base) {
        vEmptyCell(c);
        return;
    }
    const T_QuoteCellSettings& q = rQuoteCellSettings();
    const double x = std::fabs(static_cast<double>(a - base)) * 100.0 / base;
    // The margin of 0.001 keeps a rate on a band's edge from being lost to floating-point error.
    auto bIn = [x](double lo, double hi) { return x >= lo - 0.001 && x <= hi + 0.001; };
    // The filter acts only when g is set, and falling into either band is enough. For a 103 and
    // base 100 the rate is 3, which passes a band of 3 to 5.
    if (q.bSecondaryHighFilter && g && !bIn(q.adSecondary[0], q.adSecondary[1]) &&
        !bIn(q.adSecondary[2], q.adSecondary[3])) {
        vEmptyCell(c);
        return;
    }
    std::string s;
    if (d < 0) {
        s = sC2(x);
    } else if (!bWidthRule(static_cast<int64_t>(std::trunc(x)), d, true, s)) {
        vEmptyCell(c);
        return;
    }
    // The colour compares a with b, although the percentage is measured from base.
    vPaletteTextCell(c, s, iSignColor(a, b));
}

void sFormatIntCellA(T_CellInfo& c, int32_t a) {
    // With the simple setting only the value 1 is shown; otherwise any number is, zero included.
    if (rQuoteCellSettings().bBullIndexSimple && a != 1) return vEmptyCell(c);
    vPaletteTextCell(c, sPrintf("%d", a), 15);
}

void sFormatIntCellB(T_CellInfo& c, int32_t a, int32_t b) {
    // A hidden zero keeps its colour by comparison with b here, while sFormatIntCellE clears text
    // and colours for the same input.
    const bool bBlank = rQuoteCellSettings().bBullIndexSimple && a == 0;
    vPaletteTextCell(c, bBlank ? std::string() : sPrintf("%d", a), iSignColor(a, b));
}

// The only text this can show is "1", and only while f is 0.
void sFormatIntCellC(T_CellInfo& c, int32_t a, int32_t f) { vPaletteTextCell(c, a == 1 && f == 0 ? sPrintf("%d", a) : "", 15); }

void sFormatIntCellD(T_CellInfo& c, int32_t a) {
    if (rQuoteCellSettings().bBullIndexSimple && a == 0) return vEmptyCell(c);
    vPaletteTextCell(c, sPrintf("%d", a), 15);
}

void sFormatIntCellE(T_CellInfo& c, int32_t a, int32_t b) {
    if (rQuoteCellSettings().bBullIndexSimple && a == 0) return vEmptyCell(c);
    vPaletteTextCell(c, sPrintf("%d", a), iSignColor(a, b));
}

void sFormatLimitVolRateCell(T_CellInfo& c, int32_t a, int32_t b) {
    if (a == 0 || b == 0) {
        vEmptyCell(c);
        return;
    }
    const double x = static_cast<double>(a) * 100.0 / b;
    // Passes true for bAbsolute, so a large negative rate survives the width rule: -500 with width
    // 2 shows "-5". No percent mark is asked for, whatever the setting.
    vRateByWidth(c, x, rQuoteCellSettings().iLimitVolRateWidth, false, true);
    if (c.iTextColorKind != GRID_NO_COLOR) vColor(c, 15);
}

void sFormatUpDownRateRatioCell(T_CellInfo& c, int32_t d, int32_t a, int32_t b, int32_t base, double t) {
    if (d == 0 || a == 0 || b == 0 || base == 0) {
        vEmptyCell(c);
        return;
    }
    const double f = static_cast<double>(d - a) / a;
    double g = static_cast<double>(b - base) / base;
    if (f == 0) {
        vEmptyCell(c);
        return;
    }
    // When g is below t, dividing by 1 leaves the plain percentage f. With d 110, a 100, b 105 and
    // base 100, t 0.01 gives 200, while t 0.1 gives 10.
    if (t > g) g = 1;
    double x = f * 100 / g;
    const int32_t w = rQuoteCellSettings().iUpDownRateRateWidth;
    if (w > 0) {
        const int64_t i = static_cast<int64_t>(std::trunc(x));
        if (std::llabs(i) < llPow10(w)) {
            vEmptyCell(c);
            return;
        }
        // Reduced here because sFormatChangeCell only prints what it gets; the colour then follows
        // the reduced value.
        x = static_cast<double>(i / llPow10(w));
    } else if (w == 0) {
        x = std::trunc(x);
    }
    sFormatChangeCell(c, static_cast<float>(x), false, w, true);
}

void sFormatRsvRateCell(T_CellInfo& c, float a, float b) {
    const T_QuoteCellSettings& q = rQuoteCellSettings();
    if (b == 0) {
        vEmptyCell(c);
        return;
    }
    // For b below 1 and a nonzero a the rate is fixed at 1 instead of being divided; otherwise 50
    // of 200 gives 25. The filter below sees this fixed value too.
    const float x = b < 1 && a != 0 ? 1.0f : a * 100.0f / b;
    if (q.bRsvRateFilter && x < q.fRsvThreshold) {
        vEmptyCell(c);
        return;
    }
    vRateByWidth(c, x, q.iRsvRateWidth, false, false);
    if (c.iTextColorKind != GRID_NO_COLOR) vColor(c, 15);
}

}  // namespace N_GUI::N_Controls
