/*
 * Converts between integers that carry a fixed number of decimals and the text shown or typed for
 * them. The formatters mostly leave out the decimal point and mark the decimals with compact
 * digits, which keeps narrow columns aligned; the print functions write padded columns to a file.
 * The entry functions draw a field and block in a key loop until ENTER or a cancel key. The number
 * entries share one loop and return -1 for a cancelled or empty entry, while the text entries
 * return 0 or 1. Typed numbers too big for 32 bits are limited, not wrapped.
 */
#include "gui/FixedPointText.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace N_GUI {

namespace {

// Stops at 10 to the 9th, the largest power a 32-bit value holds; d of 0 or less gives 1.
int32_t lPow10(int d) {
    int32_t p = 1;
    for (int i = 0; i < d && i < 9; ++i) p *= 10;
    return p;
}

// Digits among pText[iFrom, iTo) become compact digits.
void vCompactRange(char* pText, int iFrom, int iTo) {
    // The range is limited to the text, so callers may pass bounds beyond its end.
    const int n = static_cast<int>(std::strlen(pText));
    for (int i = iFrom < 0 ? 0 : iFrom; i < iTo && i < n; ++i) pText[i] = cCompactDigit(pText[i]);
}

// iLowest is the first index that may change; it keeps leading characters out of the conversion
// when the text is short.
void vCompactLast(char* pText, int iCount, int iLowest) {
    const int n = static_cast<int>(std::strlen(pText));
    int iFrom = n - iCount;
    if (iFrom < iLowest) iFrom = iLowest;
    vCompactRange(pText, iFrom, n);
}

// Only ever shortens: a text that already ends at or before iIndex stays as it is.
void vCutAt(char* pText, int iIndex) {
    if (iIndex >= 0 && static_cast<int>(std::strlen(pText)) > iIndex) pText[iIndex] = 0;
}

}  // namespace

// Writes v without a decimal point, its last iDecimals digits compact. The work is done in a local
// buffer and copied cut to iSize.
char* sFormatScaledCompact(char* pBuf, int iSize, int32_t v, int iCut, int iDecimals) {
    if (!pBuf || iSize <= 0) return pBuf;
    char s[40];
    // Small values are padded so that a zero stands before the decimals: with two decimals, 5
    // becomes " 005" and -5 becomes "-005".
    if (v < lPow10(iDecimals))
        std::snprintf(s, sizeof s, v >= 0 ? " %03ld" : "%04ld", static_cast<long>(v));
    else
        std::snprintf(s, sizeof s, "%d", static_cast<int>(v));
    vCompactLast(s, iDecimals, 0);
    const int n = static_cast<int>(std::strlen(s));
    // A nonzero iCut sets the length. Otherwise two decimals give way to the whole part: 12345 is
    // cut to "1234" with a compact 4 (123.4), 123456 to the plain "1234", and 1234567, with 7
    // characters, loses its last two and becomes "12345".
    if (iCut != 0)
        vCutAt(s, iCut);
    else if (iDecimals == 2)
        vCutAt(s, n >= 7 ? n - 2 : 4);
    std::snprintf(pBuf, static_cast<size_t>(iSize), "%s", s);
    return pBuf;
}

void vCompactDecimals(char* pText) {
    if (!pText) return;
    char* pDot = std::strchr(pText, '.');
    if (!pDot) return;
    // Each decimal moves one place left, the first over the point, which leaves the last character
    // doubled; the line below removes it. "12.34" becomes "12" followed by compact 3 and 4, and
    // "12." becomes "12".
    for (char* p = pDot; p[1]; ++p) p[0] = cCompactDigit(p[1]);
    pText[std::strlen(pText) - 1] = 0;
}

// pBuf needs room for 32 bytes, as it does in the formatters below that take no size. The first
// character is never made compact.
void vFormatCompactTail(char* pBuf, int32_t v, int iDecimals) {
    std::snprintf(pBuf, 32, "%6ld", static_cast<long>(v));
    vCompactLast(pBuf, iDecimals, 1);
}

// Our choice for the compact tail: one compact decimal for 1000-9999
// whole units, two below 1000, none from 10000 on.
void vFormatVolume(char* pBuf, int32_t v) {
    // v counts hundredths, and each step up in size drops a decimal to stay within 6 columns:
    // 12345 shows 123 and compact 45, 123456 shows 1234 and compact 5, 1234567 shows 12345 alone.
    const int32_t q = v / 100;
    if (q >= 10000) {
        std::snprintf(pBuf, 32, "%6ld", static_cast<long>(q));
    } else if (q >= 1000) {
        std::snprintf(pBuf, 32, "%6ld", static_cast<long>(v / 10));
        vCompactLast(pBuf, 1, 1);
    } else {
        std::snprintf(pBuf, 32, "%6ld", static_cast<long>(v));
        vCompactLast(pBuf, 2, 1);
    }
}

// Keeps the point and three decimals, 8 characters wide for usual sizes: 12345 gives "  12.345".
void vFormatMillis(char* pBuf, int32_t v) {
    if (v >= 0) {
        std::snprintf(pBuf, 32, "%4ld.%03d", static_cast<long>(v / 1000), static_cast<int>(v % 1000));
        return;
    }
    // Negated in 64 bits because the magnitude of the smallest 32-bit value does not fit in 32.
    const int64_t m = -static_cast<int64_t>(v);
    const long a = static_cast<long>(m / 1000);
    const int f = static_cast<int>(m % 1000);
    // The sign is written by hand, since -500 / 1000 is 0 and would lose it. The three formats
    // keep the width at 8: "-123.456", " -12.345", "  -0.500".
    if (m >= 100000)
        std::snprintf(pBuf, 32, "-%3ld.%03d", a, f);
    else if (m >= 10000)
        std::snprintf(pBuf, 32, " -%2ld.%03d", a, f);
    else
        std::snprintf(pBuf, 32, "  -%ld.%03d", a, f);
}

// Writes a change with its sign and leaves the text empty for 0.
void vFormatSignedChange(char* pBuf, int32_t v, int iDecimals) {
    pBuf[0] = 0;
    if (v == 0) return;
    const int d = iDecimals;
    const int32_t m = v < 0 ? -v : v;
    if (d == 2) {
        // Below ten units both decimals fit in four characters: 5 gives "+005" and 250 gives
        // "+250", the last two digits compact in each.
        if (m < lPow10(3)) {
            if (m < 100)
                std::snprintf(pBuf, 32, v <= 0 ? "-0%02d" : "+0%02d", static_cast<int>(m));
            else
                std::snprintf(pBuf, 32, "%+4d", static_cast<int>(v));
            vCompactRange(pBuf, 2, 4);
            vCutAt(pBuf, 4);
            return;
        }
        // From ten units on one decimal is dropped: 1234 gives "+123" with a compact 3, read as
        // 12.3. From a hundred units on both go, so 12345 gives a plain "+123".
        const int32_t q = v / 10;
        const char* pFmt = v > 0 ? "%+3d" : "%-3d";
        if ((q < 0 ? -q : q) >= 1000) {
            std::snprintf(pBuf, 32, pFmt, static_cast<int>(v / 100));
        } else {
            std::snprintf(pBuf, 32, pFmt, static_cast<int>(q));
            vCompactRange(pBuf, 3, 4);
        }
        return;
    }
    if (d == 4) {
        if (m < lPow10(5)) {
            if (m < 10000)
                std::snprintf(pBuf, 32, v <= 0 ? "-0%04d" : "+0%04d", static_cast<int>(m));
            else
                std::snprintf(pBuf, 32, "%+5d", static_cast<int>(v));
            vCutAt(pBuf, 6);
            // Trailing zeros go, but never the sign or the first digit. 50 is "+00050" and ends as
            // "+0" with compact 005; 10000 is "+10000" and ends as "+1".
            int i = static_cast<int>(std::strlen(pBuf)) - 1;
            if (i > 5) i = 5;
            while (i >= 2 && pBuf[i] == '0') pBuf[i--] = 0;
            vCompactRange(pBuf, 2, i + 1);
            return;
        }
        const int32_t q = v / 10;
        const char* pFmt = v > 0 ? "%+5d" : "%-5d";
        if ((q < 0 ? -q : q) > 99999) {
            std::snprintf(pBuf, 32, pFmt, static_cast<int>(v / 10000));
        } else {
            std::snprintf(pBuf, 32, pFmt, static_cast<int>(v / 1000));
            vCompactRange(pBuf, 3, 4);
        }
        return;
    }
    // Other decimal counts are not used by the screens: the plain signed value.
    std::snprintf(pBuf, 32, "%+d", static_cast<int>(v));
}

// The variant for a column of 7 characters, right-aligned; a change of 0 again leaves the text
// empty.
void vFormatSignedChangeWide(char* pBuf, int iSize, int32_t v, int iDecimals) {
    if (!pBuf || iSize <= 0) return;
    pBuf[0] = 0;
    if (v == 0) return;
    const int64_t m = v < 0 ? -static_cast<int64_t>(v) : v;
    char s[40];
    const int d = iDecimals;
    static const char* const kNeg[] = {"", "    -0%01d", "   -0%02d", "  -0%03d", " -0%04d"};
    static const char* const kPos[] = {"", "    +0%01d", "   +0%02d", "  +0%03d", " +0%04d"};
    // Below one unit the tables supply the zero in front of the decimals, each entry filling 7
    // characters: with two decimals, 5 gives "   +005", its last two digits compact.
    if (d >= 1 && d <= 4 && m < lPow10(d))
        std::snprintf(s, sizeof s, v < 0 ? kNeg[d] : kPos[d], static_cast<int>(m));
    else
        std::snprintf(s, sizeof s, "%+7d", static_cast<int>(v));
    s[7] = 0;
    if (d >= 1 && d <= 4) vCompactLast(s, d, 0);
    std::snprintf(pBuf, static_cast<size_t>(iSize), "%s", s);
}

// Answers 2 or 0, and 0 at once for a price that is not positive.
int iPriceMarkKind(int32_t iPrice, int32_t iBid, int32_t iAsk, int32_t iReference) {
    if (iPrice <= 0) return 0;
    // Comparing the sum with twice the price tests for the midpoint without a division that
    // rounds. Bid 100 and ask 102 give 2 at price 101 (202 <= 202) and 0 at 100. 999999 is singled
    // out: as bid it gives 2 at once, as ask it rules the midpoint test out.
    const int64_t lSum = static_cast<int64_t>(iBid) + iAsk;
    if (iBid != 0 && (iAsk == 0 || iBid == 999999 || (iAsk != 999999 && lSum <= 2 * static_cast<int64_t>(iPrice))))
        return 2;
    // With neither bid nor ask, the reference decides.
    if (iBid == 0 && iAsk == 0 && iPrice >= iReference) return 2;
    return 0;
}

// A negative value keeps its sign in front of the integer part and prints
// its decimals as a magnitude ("-0.50", not "0.-50").
void vPrintScaledValue(FILE* pFile, int32_t v, int iDecimals) {
    if (!pFile) return;
    // Decimal counts out of range print the raw integer, in the same 11 columns as the scaled
    // form.
    if (iDecimals < 1 || iDecimals > 5) {
        std::fprintf(pFile, "%9ld  ", static_cast<long>(v));
        return;
    }
    const int64_t p = lPow10(iDecimals);
    const int64_t m = v < 0 ? -static_cast<int64_t>(v) : v;
    std::string sInt = (v < 0 ? "-" : "") + std::to_string(m / p);
    // Integer part, point and decimals add up to 9 columns: -50 with two decimals prints "
    // -0.50" and two blanks.
    const int iWidth = 8 - iDecimals;
    std::fprintf(pFile, "%*s.%0*ld  ", iWidth, sInt.c_str(), iDecimals, static_cast<long>(m % p));
}

void vPrintCreditMark(FILE* pFile, const char* pCode) {
    if (!pFile) return;
    struct T_Mark {
        const char* pCode;
        const char* pText;
    };
    static const T_Mark kMarks[] = {{"OX", "停資券"}, {"O ", "  停資"}, {" X", "  停券"},
                                    {"@%", "限資券"}, {"@ ", "  限資"}, {" %", "  限券"}};
    const char* pText = "";
    // Both characters must be there before they are read. Letter case does not matter, anything
    // after the second character is ignored, and an unknown pair prints blanks.
    if (pCode && pCode[0] && pCode[1]) {
        // toupper is undefined for negative values, which a plain char can hold, hence the cast.
        const char c0 = static_cast<char>(std::toupper(static_cast<unsigned char>(pCode[0])));
        const char c1 = static_cast<char>(std::toupper(static_cast<unsigned char>(pCode[1])));
        for (const auto& t : kMarks)
            if (t.pCode[0] == c0 && t.pCode[1] == c1) pText = t.pText;
    }
    std::fprintf(pFile, "%-6s  ", pText);
}

void vPrintCount(FILE* pFile, int32_t n) {
    if (!pFile) return;
    // Zero and negative counts print 10 blanks, the width of the other format, so later columns
    // stay in line.
    if (n <= 0)
        std::fprintf(pFile, "%10s", "");
    else
        std::fprintf(pFile, "%8d  ", static_cast<int>(n));
}

// ---- number entry -------------------------------------------------------

namespace {

// Replaces the keyboard as the source of keys for all entry functions; null means iWaitKey.
PFN_KeyInReader g_pfnKeyInReader = nullptr;

int iReadKey() { return g_pfnKeyInReader ? g_pfnKeyInReader() : iWaitKey(); }

bool bEndsEntry(int k) { return k == KEY_ESC || k == KEY_CLOSING; }

// The field: w half-width characters from (x, y), one font size high.
struct T_EntryField {
    int x, y, w, iBack, iTextColor;
    void vFill() const {
        const int f = iGetFontSizeByKind(FONT_KIND_MAIN);
        vSetFillStyle(1, static_cast<uint32_t>(iBack));
        vDrawBar(x, y, x + w * (f / 2) - 1, y + f - 1);
    }
    void vClearCell(int i) const {
        const int h = iGetFontSizeByKind(FONT_KIND_MAIN) / 2;
        vSetFillStyle(1, static_cast<uint32_t>(iBack));
        vDrawBar(x + i * h, y, x + (i + 1) * h - 1, y + 2 * h - 1);
    }
    // Clears each cell before drawing, so a new character does not overlay the old one. Cells past
    // the end of s are not touched, which is why BACKSPACE has to clear the freed cell itself.
    void vShow(const std::string& s) const {
        const int h = iGetFontSizeByKind(FONT_KIND_MAIN) / 2;
        for (size_t i = 0; i < s.size(); ++i) {
            vClearCell(static_cast<int>(i));
            vTextOut(x + static_cast<int>(i) * h, y, std::string_view(&s[i], 1),
                     static_cast<uint32_t>(iTextColor));
        }
    }
};

constexpr int kMaxEntry = 19;

// Reads keys into s until ENTER (true) or ESC/closing (false); BACKSPACE
// removes the last character, every other key goes to vTake.
template <typename F>
bool bRunEntry(const T_EntryField& tField, std::string& s, F vTake) {
    tField.vShow(s);
    for (;;) {
        const int k = iReadKey();
        if (bEndsEntry(k)) return false;
        if (k == KEY_ENTER) return true;
        if (k == KEY_BACKSPACE) {
            if (!s.empty()) {
                s.pop_back();
                // After pop_back the size is the index of the cell just freed.
                tField.vClearCell(static_cast<int>(s.size()));
            }
            continue;
        }
        vTake(k);
        tField.vShow(s);
    }
}

// Up to 19 typed digits do not fit a 32-bit result: saturate rather than wrap
// (a wrapped value could even read as -1, the cancel answer).
int32_t lSaturate(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    // One above the smallest value, so that a result can always be negated.
    if (v < INT32_MIN + 1) return INT32_MIN + 1;
    return static_cast<int32_t>(v);
}

// strtoll already limits what 64 bits cannot hold. Limiting to 32 bits here keeps the later
// product with a power of ten, at most 10 to the 9th, within 64.
int64_t lReadInt(const std::string& s) { return lSaturate(std::strtoll(s.c_str(), nullptr, 10)); }

}  // namespace

void vSetKeyInReader(PFN_KeyInReader pfn) { g_pfnKeyInReader = pfn; }

// Takes y before x, the other way round from lKeyInInteger. The result is scaled by iDecimals:
// "12.5" with two decimals returns 1250.
int32_t lKeyInNumber(int y, int x, int w, int iFirstKey, int iDecimals) {
    if (w > kMaxEntry) w = kMaxEntry;
    const T_EntryField tField{x, y, w, 1, 15};
    tField.vFill();
    std::string s;
    // Accepts digits and one point up to w characters, and a minus only as the first.
    auto vTake = [&](int k) {
        if (k >= '0' && k <= '9') {
            if (static_cast<int>(s.size()) < w) s.push_back(static_cast<char>(k));
        } else if (k == '.') {
            if (s.find('.') == std::string::npos && static_cast<int>(s.size()) < w) s.push_back('.');
        } else if (k == '-') {
            if (s.empty() && w > 0) s.push_back('-');
        }
    };
    // The key that opened the entry counts as its first character when it is a digit or a minus.
    if ((iFirstKey >= '0' && iFirstKey <= '9') || iFirstKey == '-') vTake(iFirstKey);
    if (!bRunEntry(tField, s, vTake)) return -1;
    if (s.empty() || s == "-" || s.rfind("-.", 0) == 0) return -1;
    // Taken from the text, because "-0" reads as 0 and the sign of "-0.50" would be lost.
    const bool bNeg = s[0] == '-';
    const int64_t p = lPow10(iDecimals);
    const size_t iDot = s.find('.');
    if (iDot == std::string::npos) return lSaturate(lReadInt(s) * p);
    std::string sFrac = s.substr(iDot + 1);
    // Pads or cuts the fraction to iDecimals digits without rounding: with two decimals "5"
    // becomes "50" and "345" becomes "34".
    sFrac.resize(static_cast<size_t>(iDecimals < 0 ? 0 : iDecimals), '0');
    const int64_t a = lReadInt(s.substr(0, iDot));
    const int64_t f = sFrac.empty() ? 0 : lReadInt(sFrac);
    // The fraction has no sign of its own, so it must be subtracted for a negative entry: "-1.25"
    // is -100 - 25 = -125.
    return lSaturate(bNeg ? a * p - f : a * p + f);
}

int32_t lKeyInInteger(int x, int y, int w, int iFirstKey) {
    if (w > kMaxEntry) w = kMaxEntry;
    const T_EntryField tField{x, y, w, 1, 15};
    tField.vFill();
    std::string s;
    auto vTake = [&](int k) {
        if (k >= '0' && k <= '9' && static_cast<int>(s.size()) < w) s.push_back(static_cast<char>(k));
    };
    // A first key that is no digit is simply dropped by vTake.
    vTake(iFirstKey);
    if (!bRunEntry(tField, s, vTake)) return -1;
    if (s.empty()) return -1;
    return lSaturate(lReadInt(s));
}

// Returns 1 on ENTER, even for an empty text, and 0 on a cancel key. pBuf needs n + 1 bytes.
int iKeyInText(int x, int y, char* pBuf, int n) {
    if (!pBuf) return 0;
    pBuf[0] = 0;
    int k = iReadKey();
    if (bEndsEntry(k)) return 0;
    // The field is filled only after the first key, so whatever stood there stays visible until
    // then.
    const T_EntryField tField{x, y, n, 2, 4};
    tField.vFill();
    std::string s;
    for (;; k = iReadKey()) {
        if (bEndsEntry(k)) return 0;
        if (k == KEY_ENTER) return 1;
        if (k == KEY_BACKSPACE) {
            if (!s.empty()) {
                s.pop_back();
                tField.vClearCell(static_cast<int>(s.size()));
            }
        } else if ((k & 0xFF) > 15 && static_cast<int>(s.size()) < n) {
            // Only the low byte of the key is stored; keys whose low byte is 15 or less are
            // ignored, as are characters beyond n.
            s.push_back(static_cast<char>(k & 0xFF));
            tField.vShow(s);
        }
        // Copied after each key, so pBuf holds the text typed so far even when the entry is
        // cancelled later.
        std::memcpy(pBuf, s.c_str(), s.size() + 1);
    }
}

// Shows a labelled box in the middle of the screen, with the text pBuf comes in with as the old
// value, and puts the background back afterwards.
int iKeyInTextBox(const char* pszLabel, char* pBuf) {
    if (!pBuf) return 0;
    const std::string sLabel = pszLabel ? pszLabel : "";
    const int f = iGetFontSizeByKind(FONT_KIND_MAIN);
    const int w = 8 * f + 4, h = f + 4;
    const int x = (iGetScreenWidth() - w) / 2, y = iGetScreenHeight() / 2 - 2 * f;
    const int iDepth = iGetBytesPerPixel();
    std::string sSaved;
    // The background has to be saved before the box is painted over it. Without a usable size
    // nothing is saved, and nothing is put back.
    const int32_t lSize = lImageSize(x, y, x + w - 1, y + h - 1);
    if (lSize > 0) {
        sSaved.resize(static_cast<size_t>(lSize));
        vGetImage(x, y, x + w - 1, y + h - 1, sSaved.data());
    }
    vSetFillStyle(1, 2);
    vDrawBar(x, y, x + w - 1, y + h - 1);
    vDrawRectangleColor(x, y, x + w - 1, y + h - 1, 15);
    vTextOut(x + 2, y + 2, sLabel, 15);
    const int iTextX = x + 2 + static_cast<int>(sLabel.size()) * (f / 2);
    vTextOut(iTextX, y + 2, pBuf, 15);
    // The box holds 16 half-width characters, label included: a 6-byte label leaves 10, so pBuf
    // then needs 11 bytes.
    const int iRoom = std::max(0, 16 - static_cast<int>(sLabel.size()));
    const int iResult = iKeyInText(iTextX, y + 2, pBuf, iRoom);
    // A saved image of another colour depth would be garbage on the screen.
    if (!sSaved.empty() && iGetBytesPerPixel() == iDepth) vPutImage(x, y, sSaved.data());
    return iResult;
}

}  // namespace N_GUI
