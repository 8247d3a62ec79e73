/*
 * Paints single quote cells: a number is formatted into half-width text, its colours are picked
 * from the reference and limit prices, and vPaintCell puts both on the screen. Painters given a
 * locator ask the installed I_CellQuoteSource, or the old tables when none is installed; the
 * reader painters take the same values from numbered fields. The source pointer and the quote
 * background are shared state, so both must be set before the painting that should use them. Cell
 * widths are counted in halves of the font size, one half per character. An empty text still gets
 * its background, which is how an old value is erased.
 */
#include "gui/QuoteCellPainter.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "gui/FixedPointText.h"
#include "platform/Big5.h"
#include "shell/AppAccessors.h"
#include "shell/SystemConfig.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace N_GUI {

namespace {

// The old current records of every kind hold the reference, the limit-up
// and the limit-down price after yesterday's volume.
class C_OldTableSource : public I_CellQuoteSource {
public:
    bool bGetLimits(const T_CommodityLocator& t, T_PriceLimits& o) override {
        // Cleared before the first return, because the painters ignore the result: without a
        // record they go on with zeros, which the colour rules treat as no limits.
        o = T_PriceLimits();
        // A dynamic key or a negative row can't index the old tables.
        if (t.iRow < 0 || t.bIsDynamicKey()) return false;
        const uint8_t* p = pGetOldCurRecord(t.iGetKind(), t.iRow);
        if (!p) return false;
        // The record is raw bytes, so the prices are copied out instead of being read through a
        // cast pointer, which would need an aligned address.
        std::memcpy(&o.iReference, p + 4, 4);
        std::memcpy(&o.iLimitUp, p + 8, 4);
        std::memcpy(&o.iLimitDown, p + 12, 4);
        return true;
    }
    int iGetDecimals(const T_CommodityLocator&) override {
        static std::atomic<bool> bTraced{false};
        // exchange returns the previous value, so the message goes out once per run, even when
        // several threads ask for decimals at the same time.
        if (!bTraced.exchange(true)) iBugOut(0, "cell painters: no name-table decimals installed, 2 used");
        return 2;
    }
    bool bIsFuture(const T_CommodityLocator& t) override {
        const int k = t.iGetKind();
        return !t.bIsDynamicKey() && (k == 3 || k == 4);
    }
};

C_OldTableSource g_tOldSource;
// Null means that g_tOldSource answers. The pointer is only borrowed: nothing here deletes it.
std::atomic<I_CellQuoteSource*> g_pQuoteCellPainterSource{nullptr};
std::atomic<int> g_iQuoteBackground{0};

bool bQuoBar() { return g_tConfig.bQuoBar; }

std::string sCut(std::string_view s, size_t n) { return sShortenedText(s, n); }

void vQuoteCellPainterFill(int x1, int y1, int x2, int y2, int iColor) {
    // The fill style is set for each bar, so a pattern left behind by an update mark doesn't show
    // in the next background.
    vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, 0);
    vDrawBar(x1, y1, x2, y2);
}

// One cell: the background over w pixels and f rows, the update mark over
// n characters (n 0: none), then the text at the cell's left.
void vPaintCell(int x, int y, int w, int f, int iBk, const std::string& sText, int iColor, int iFlash, int n) {
    // The order below matters: the background covers the whole cell and would wipe out a mark or
    // text drawn earlier, and the text must lie on top of the mark. Flash types -1 and 0 both draw
    // no mark here, since the background has just been filled.
    if (f <= 0) return;
    vQuoteCellPainterFill(x, y, x + w - 1, y + f - 1, iBk);
    if (n > 0 && iFlash > 0) vDrawFlashMarkSized(x, y, n, iFlash, f, f, iBk);
    if (!sText.empty()) vTextOutSize(x, y, sText, iColor, f);
}

int iKindSize(int iFontKind) { return iGetFontSizeByKind(iFontKind); }

// Zero shares the colour of a fall; a painter that wants no text for zero has to blank it itself.
int iChangeColor(int32_t v) { return v <= 0 ? 11 : 12; }

std::string sScaledCompact(int32_t v, int d) {
    char s[32];
    sFormatScaledCompact(s, sizeof s, v, 0, d);
    return s;
}

void vCompactAt(char* p, int i) {
    // The range check lets callers pass fixed positions for a text that may have come out shorter,
    // and keeps the terminator from being replaced.
    if (i >= 0 && i < static_cast<int>(std::strlen(p))) p[i] = cCompactDigit(p[i]);
}

}  // namespace

// The source must outlive its use by the painters, so install another one or null before
// destroying it.
void vSetCellQuoteSource(I_CellQuoteSource* p) { g_pQuoteCellPainterSource = p; }
I_CellQuoteSource& rCellQuoteSource() {
    // The pointer is loaded once, so the null test and the dereference see the same value even if
    // another thread changes the source in between.
    I_CellQuoteSource* p = g_pQuoteCellPainterSource;
    return p ? *p : g_tOldSource;
}

void vSetQuoteBackground(int iColor) { g_iQuoteBackground = iColor; }
int iGetQuoteBackground() { return g_iQuoteBackground; }

// With limits 110 and 90, a price of 110 or more gives 4, 90 or less gives 9, and 100 gives the
// quote background. bZeroLimitRule decides what a missing limit means: with it, one zero limit is
// enough for background 0; without it, the zero limit is skipped and the other still counts.
int iLimitBackground(int32_t iPrice, const T_PriceLimits& t, bool bZeroLimitRule) {
    const int iQuote = iGetQuoteBackground();
    if (iPrice <= 0) return iQuote;
    if (bZeroLimitRule && (t.iLimitUp == 0 || t.iLimitDown == 0)) return 0;
    // A record without limits would otherwise mark every price limit-up.
    if (t.iLimitUp > 0 && iPrice >= t.iLimitUp) return 4;
    if (t.iLimitDown > 0 && iPrice <= t.iLimitDown) return 9;
    return iQuote;
}

// Colour 14 needs an exact hit on the limit, while iLimitBackground also accepts prices beyond it.
// With a reference of 100 and a limit-up of 110, 110 gives 14 and 105 gives 12.
int iColorByReference(int32_t iPrice, const T_PriceLimits& t) {
    if (iPrice > t.iReference) return iPrice == t.iLimitUp ? 14 : 12;
    if (iPrice < t.iReference) return iPrice == t.iLimitDown ? 14 : 11;
    return 15;
}

// ---- update marks --------------------------------------------------------

void vDrawFlashMarkSized(int x, int y, int n, int iType, int iFontSize, int iHeight, int iColor) {
    if (iType < 0) return;
    // The mark stays one pixel inside the cell on each side: 4 characters at size 16 cover x to x
    // + 31, and the frame runs from x + 1 to x + 30.
    const int x1 = x + 1, y1 = y + 1, x2 = x + n * iFontSize / 2 - 2, y2 = y + iHeight - 2;
    if (iType == 0) {
        // The plain background: a fill of its own colour, no frame.
        vQuoteCellPainterFill(x1, y1, x2, y2, iColor);
        return;
    }
    const int iPattern = iType == 1 ? 11 : iType == 2 ? 9 : 1;
    const int iStyle = iType == 1 ? 1 : iType == 2 ? 2 : 0;
    // The patterned fill depends on the configuration; the frame below is drawn either way.
    if (bQuoBar()) {
        vSetFillStyle(iPattern, 8, 0, 0);
        vDrawBar(x1, y1, x2, y2);
    }
    // Line style and colour belong to the drawing layer and outlast this call, so they are saved
    // here and put back after the frame. Otherwise the next line drawn elsewhere would take on the
    // look of the mark.
    T_LineSettings tOld;
    vGetLineSettings(&tOld);
    const int iOldColor = iGetColor();
    vSetLineStyle(iStyle, 0xFFFF, 1);
    vSetColor(7);
    vDrawRectangle(x1, y1, x2, y2);
    vSetColor(iOldColor);
    vSetLineStyle(tOld.linestyle, static_cast<uint16_t>(tOld.upattern), tOld.thickness);
}

void vDrawFlashMark(int x, int y, int n, int iType, int iFontKind, int iColor) {
    const int f = iKindSize(iFontKind);
    vDrawFlashMarkSized(x, y, n, iType, f, f, iColor);
}

// ---- texts -----------------------------------------------------------------

void vDrawText4Cell(int x, int y, std::string_view sText, int iColor) {
    const int f = iKindSize(FONT_KIND_MAIN);
    vPaintCell(x, y, 2 * f, f, 0, sCut(sText, 4), iColor, -1, 0);
}

void vDrawTextCell(int x, int y, std::string_view sText, int n, int iColor, int iBkColor, bool bRightAnchored) {
    const int f = iKindSize(FONT_KIND_MAIN);
    // The halving comes first, so each character takes the same whole number of pixels: at size
    // 15, five characters take 35 pixels, not 37.
    const int w = n * (f / 2);
    if (bRightAnchored) x -= w;
    vPaintCell(x, y, w, f, iBkColor == -1 ? iGetQuoteBackground() : iBkColor, sCut(sText, static_cast<size_t>(n)),
               iColor, -1, 0);
}

void vDrawMarketPriceMark(int x, int y, int iFontSize, int iColor, int iFlash) {
    // The text is six half-width characters, which matches both the width of three font sizes and
    // the length of the mark.
    vPaintCell(x, y, 3 * iFontSize, iFontSize, 0, "   M  ", iColor, iFlash, 6);
}

// ---- prices ----------------------------------------------------------------

void vDrawCompactValueCell(int x, int y, int32_t v, int32_t iReference, int iDecimals, int iFontKind) {
    const int f = iKindSize(iFontKind);
    const int iColor = v == iReference ? 15 : v > iReference ? 12 : 11;
    // Values below 1 show no text, but the cell is still filled.
    vPaintCell(x, y, 2 * f, f, iGetQuoteBackground(), v < 1 ? std::string() : sScaledCompact(v, iDecimals), iColor,
               -1, 0);
}

void vDrawPriceCell(int x, int y, int32_t iPrice, const T_CommodityLocator& tLocator, int iFlash, int iFontKind) {
    // An invalid locator leaves the screen as it is; the old content isn't erased.
    if (!tLocator.bIsValid()) return;
    I_CellQuoteSource& src = rCellQuoteSource();
    T_PriceLimits t;
    src.bGetLimits(tLocator, t);
    const int f = iKindSize(iFontKind);
    const std::string s = iPrice > 0 ? sScaledCompact(iPrice, src.iGetDecimals(tLocator)) : std::string();
    // A five-character price needs half a font size more than the usual cell. The mark keeps its
    // length of four characters in both cases.
    const int w = s.size() == 5 ? 5 * f / 2 : 2 * f;
    vPaintCell(x, y, w, f, iLimitBackground(iPrice, t, true), s, iColorByReference(iPrice, t), iFlash, 4);
}

void vDrawPriceCellAt(int x, int y, int32_t iPrice, const T_CommodityLocator& tLocator, int iColor) {
    I_CellQuoteSource& src = rCellQuoteSource();
    T_PriceLimits t;
    src.bGetLimits(tLocator, t);
    const int f = iKindSize(FONT_KIND_MAIN);
    std::string s = iPrice > 0 ? sScaledCompact(iPrice, src.iGetDecimals(tLocator)) : std::string();
    // x is the right edge here, so the text is cut before its length sets the width and the
    // starting point.
    if (s.size() > 6) s.resize(6);
    const int w = static_cast<int>(s.size()) * (f / 2);
    vPaintCell(x - w, y, w, f, 0, s, iColor >= 0 ? iColor : iColorByReference(iPrice, t), -1, 0);
}

void vDrawPriceCentered(int x, int y, int32_t iPrice, const T_CommodityLocator& tLocator, int iColor) {
    if (iPrice <= 0) return;
    const int f = iKindSize(FONT_KIND_MAIN);
    const std::string s = sScaledCompact(iPrice, rCellQuoteSource().iGetDecimals(tLocator));
    const int w = static_cast<int>(s.size()) * (f / 2);
    // Half of the text width is taken off x, so the filled background is only as wide as the price
    // and is centred with it.
    vPaintCell(x - w / 2, y, w, f, iGetQuoteBackground(), s, iColor, -1, 0);
}

// Does the work for both reader painters. The limits, reference and decimals come from the
// screen's own reader, not from the installed source, and a zero limit leaves the quote
// background.
static void vReaderPrice(int x, int y, int32_t iPrice, I_QuoteFieldReader& r, int iFlash, int f) {
    T_PriceLimits t;
    t.iLimitUp = r.lGetValue(5);
    t.iLimitDown = r.lGetValue(6);
    t.iReference = r.lGetValue(7);
    std::string s;
    if (iPrice > 0) {
        char ac[32];
        vFormatCompactTail(ac, iPrice, static_cast<int>(r.lGetValue(47)));
        s = ac;
    }
    vPaintCell(x, y, 7 * f / 2, f, iLimitBackground(iPrice, t, false), s, iColorByReference(iPrice, t), iFlash, 7);
}

void vDrawReaderPriceCell(int x, int y, int32_t iPrice, I_QuoteFieldReader& tReader, int iFlash) {
    vReaderPrice(x, y, iPrice, tReader, iFlash, iKindSize(FONT_KIND_SECOND));
}

void vDrawReaderPriceCellSized(int x, int y, int32_t iPrice, I_QuoteFieldReader& tReader, bool bShowsPrice,
                               int iFlash, int iSize) {
    // When the price isn't to be shown, nothing is painted at all, not even the background.
    if (bShowsPrice) vReaderPrice(x, y, iPrice, tReader, iFlash, iSize);
}

// Differs from vDrawPriceCell in taking a pixel size, in keeping the width at four characters, and
// in leaving the quote background when a limit is zero.
void vDrawPriceCellSized(int x, int y, int32_t iPrice, const T_CommodityLocator& tLocator, int iFlash, int iSize) {
    if (!tLocator.bIsValid()) return;
    I_CellQuoteSource& src = rCellQuoteSource();
    T_PriceLimits t;
    src.bGetLimits(tLocator, t);
    const std::string s = iPrice > 0 ? sScaledCompact(iPrice, src.iGetDecimals(tLocator)) : std::string();
    vPaintCell(x, y, 2 * iSize, iSize, iLimitBackground(iPrice, t, false), s, iColorByReference(iPrice, t), iFlash,
               4);
}

void vDrawVolumePriceCell(int x, int y, int32_t iPrice, const T_CommodityLocator& tLocator, int iFlash, int iSize) {
    I_CellQuoteSource& src = rCellQuoteSource();
    // For a commodity that isn't a future the cell is left untouched.
    if (!src.bIsFuture(tLocator)) return;
    T_PriceLimits t;
    src.bGetLimits(tLocator, t);
    std::string s;
    if (iPrice > 0) {
        char ac[32];
        vFormatVolume(ac, iPrice);
        s = ac;
    }
    vPaintCell(x, y, 7 * iSize / 2, iSize, iLimitBackground(iPrice, t, false), s, iColorByReference(iPrice, t),
               iFlash, 7);
}

void vDrawPrice2Cell(int x, int y, int32_t v, int32_t iReference) {
    const int f = iKindSize(FONT_KIND_MAIN);
    // The text shows the magnitude, while the colour below compares the signed value. 12345
    // becomes "  123.45", eight characters for a cell of four font sizes.
    const long m = std::labs(static_cast<long>(v));
    char s[32];
    std::snprintf(s, sizeof s, "%5ld.%02ld", m / 100, m % 100);
    const int iColor = v > iReference ? 12 : v < iReference ? 11 : 15;
    vPaintCell(x, y, 4 * f, f, 0, s, iColor, -1, 0);
}

// The change against the reference as "(+1.23)", "(-1.23)" or "(+0.00)"
// with its colour; "(-----)" without a reference.
static std::string sChangeText(int32_t v, int32_t r, int& iColor) {
    char s[32];
    if (r == 0) {
        iColor = 15;
        return "(-----)";
    }
    // The sign is written by the format and the digits come from the magnitude, because a small
    // fall would lose its sign in the division: -5 / 100 is 0, yet the text must read "(-0.05)".
    // iColor is set on every path.
    const long d = static_cast<long>(v) - r, m = std::labs(d);
    if (d > 0) {
        iColor = 12;
        std::snprintf(s, sizeof s, "(+%ld.%02ld)", m / 100, m % 100);
    } else if (d < 0) {
        iColor = 11;
        std::snprintf(s, sizeof s, "(-%ld.%02ld)", m / 100, m % 100);
    } else {
        iColor = 15;
        std::snprintf(s, sizeof s, "(+0.00)");
    }
    return s;
}

void vDrawPriceChangeCell(int x, int y, int32_t v, int32_t iReference) {
    const int f = iKindSize(FONT_KIND_MAIN);
    const long m = std::labs(static_cast<long>(v));
    char s[32];
    std::snprintf(s, sizeof s, "%5ld.%02ld", m / 100, m % 100);
    int iColor = 15;
    // Must run before the painting, since it also sets the colour used for both texts.
    const std::string sChange = sChangeText(v, iReference, iColor);
    vPaintCell(x, y, 17 * f / 2, f, 0, s, iColor, -1, 0);
    // Starts after the eight characters of the value. It draws no background of its own; the fill
    // from vPaintCell is already wide enough for both texts.
    vTextOutSize(x + 4 * f, y, sChange, iColor, f);
}

void vDrawPriceChangeCompact(int x, int y, int32_t v, int32_t iReference) {
    const int f = iKindSize(FONT_KIND_MAIN);
    const long m = std::labs(static_cast<long>(v));
    char s[32], c[32];
    std::snprintf(s, sizeof s, "%5ld.%02ld", m / 100, m % 100);
    int iColor = 15;
    // The change only when both values are there.
    std::string sChange = (v != 0 && iReference != 0) ? sChangeText(v, iReference, iColor) : std::string();
    // Copied into a character buffer because vCompactDecimals edits its text in place.
    std::snprintf(c, sizeof c, "%s", sChange.c_str());
    vCompactDecimals(s);
    vCompactDecimals(c);
    vPaintCell(x, y, 15 * f / 2, f, 0, s, iColor, -1, 0);
    // The length is measured after compacting, so the change follows directly on the value instead
    // of starting at a fixed column.
    vTextOutSize(x + static_cast<int>(std::strlen(s)) * (f / 2), y, c, iColor, f);
}

void vDrawPrice3Cell(int x, int y, int32_t v, int iColor, int iBkColor) {
    const int f = iKindSize(FONT_KIND_MAIN);
    char s[32];
    // Three cases are needed because integer division drops the sign of values between -999 and
    // -1: -1250 gives "   -1.250" from the plain format, but -250 has a quotient of 0 and needs
    // the written minus for "   -0.250". All three keep the point in the same column.
    if (v >= 0)
        std::snprintf(s, sizeof s, "%5ld.%03ld", static_cast<long>(v) / 1000, static_cast<long>(v) % 1000);
    else if (v <= -1000)
        std::snprintf(s, sizeof s, "%5ld.%03ld", static_cast<long>(v) / 1000, std::labs(static_cast<long>(v) % 1000));
    else
        std::snprintf(s, sizeof s, "   -%1ld.%03ld", 0L, std::labs(static_cast<long>(v)));
    vPaintCell(x, y, 9 * f / 2, f, iBkColor, s, iColor, -1, 0);
}

void vDrawIntCell(int x, int y, int64_t v, int iColor, int iBkColor) {
    const int f = iKindSize(FONT_KIND_MAIN);
    char s[32];
    std::snprintf(s, sizeof s, "%9ld", static_cast<long>(v));
    vPaintCell(x, y, 4 * f + f / 2, f, iBkColor, s, iColor, -1, 0);
}

void vDrawIndexChangeCell(int x, int y, int32_t v, int32_t iReference) {
    const int f = iKindSize(FONT_KIND_MAIN);
    const long m = std::labs(static_cast<long>(v));
    char s[32], c[32];
    std::snprintf(s, sizeof s, "%5ld.%02ld", m / 100, m % 100);
    const long d = static_cast<long>(v) - iReference, e = std::labs(d);
    int iColor = d > 0 ? 12 : d < 0 ? 11 : 15;
    if (d > 0) std::snprintf(c, sizeof c, "(+%ld.%02ld)", e / 100, e % 100);
    else if (d < 0) std::snprintf(c, sizeof c, "(-%ld.%02ld)", e / 100, e % 100);
    else std::snprintf(c, sizeof c, "(+0.00)");
    // Only on the title row does a zero reference mean dashes. On other rows the whole value is
    // shown as the change, so the result depends on y as well as on the numbers.
    if (iReference == 0 && (y == f || y == f + 2)) {
        iColor = 15;
        std::snprintf(c, sizeof c, "(-----)");
    }
    vPaintCell(x, y, 17 * (f / 2), f, 0, s, iColor, -1, 0);
    vTextOutSize(x + 8 * (f / 2), y, c, iColor, f);
}

void sFormatThousandths(char* pBuf, size_t uSize, int64_t v) {
    if (!pBuf || uSize == 0) return;
    if (v >= 0) {
        std::snprintf(pBuf, uSize, "%4ld.%03d", static_cast<long>(v / 1000), static_cast<int>(v % 1000));
        return;
    }
    const int64_t m = -v;
    // The minus sits directly before the digits and the padding keeps eight characters up to
    // 999999: -1234 gives "  -1.234", -12345 gives " -12.345" and -123456 gives "-123.456".
    const char* pForm = m >= 100000 ? "-%3ld.%03d" : m >= 10000 ? " -%2ld.%03d" : "  -%ld.%03d";
    std::snprintf(pBuf, uSize, pForm, static_cast<long>(m / 1000), static_cast<int>(m % 1000));
}

void vDrawThousandthsCell(int x, int y, int32_t v) {
    const int f = iKindSize(FONT_KIND_MAIN);
    char s[48];
    // Thousandths are rounded to two decimals before compacting: 12346 becomes "12.35".
    std::snprintf(s, sizeof s, "%.2lf", static_cast<double>(v) / 1000.0);
    vCompactDecimals(s);
    vPaintCell(x, y, 7 * f / 2, f, 0, s, 15, -1, 0);
}

// ---- changes and percentages ----------------------------------------------

void vDrawChangeCell(int x, int y, int32_t v, int iDecimals) {
    const int f = iKindSize(FONT_KIND_MAIN);
    char s[32];
    vFormatSignedChange(s, v, iDecimals);
    // No change leaves an empty cell here; the other change painters pass zero on to their
    // formatter.
    vPaintCell(x, y, 2 * f, f, iGetQuoteBackground(), v == 0 ? std::string() : s, iChangeColor(v), -1, 0);
}

void vDrawChangeCellWide(int x, int y, int32_t v, int iDecimals) {
    const int f = iKindSize(FONT_KIND_MAIN);
    char s[32];
    vFormatSignedChangeWide(s, sizeof s, v, iDecimals);
    vPaintCell(x, y, 7 * f / 2, f, iGetQuoteBackground(), s, iChangeColor(v), -1, 0);
}

void vDrawChangeCell2(int x, int y, int32_t v, int iFlash, int iSize) {
    char s[32];
    vFormatSignedChange(s, v, 2);
    vPaintCell(x, y, 2 * iSize, iSize, iGetQuoteBackground(), s, iChangeColor(v), iFlash, 4);
}

void vDrawChangeCell3(int x, int y, int32_t v, int iDecimals, int iFlash, int iSize) {
    char s[32];
    vFormatSignedChangeWide(s, sizeof s, v, iDecimals);
    vPaintCell(x, y, 3 * iSize, iSize, iGetQuoteBackground(), s, iChangeColor(v), iFlash, 7);
}

// iForm 1 the plain cell, 2 without the hundreds-of-percent case, 3 the wide cell.
void vFormatPercentText(char* pBuf, int32_t v, int32_t r, int iForm) {
    pBuf[0] = 0;
    if (v <= 0 || r <= 0 || v == r) return;
    // p is in hundredths of a percent: 10250 against 10000 gives 250, which stands for 2.50%.
    const long p = std::labs((static_cast<long>(v) - r) * 10000L / r);
    if (iForm == 3) {
        // Below 100 the number is padded with zeros, so that both decimal places hold digits
        // rather than blanks: 5 becomes "  005%", read as 0.05%.
        std::snprintf(pBuf, 32, p > 99 ? "  %3ld%%" : "  %03ld%%", p);
        const int n = static_cast<int>(std::strlen(pBuf));
        // Counted from the end, so the two decimals are found however many digits stand before
        // them.
        vCompactAt(pBuf, n - 3);
        vCompactAt(pBuf, n - 2);
        return;
    }
    // Above 100% form 1 drops the decimals: 12345 gives "123%".
    if (iForm == 1 && p > 10000) {
        std::snprintf(pBuf, 32, "%3ld%%", p / 100);
    } else if (p >= 1000) {
        // From 10% on there is room for one decimal: 1234 becomes "123%" with the 3 compact, read
        // as 12.3%.
        std::snprintf(pBuf, 32, "%3ld%%", p / 10);
        vCompactAt(pBuf, 2);
    } else {
        // Below 10% two decimals fit: 250 becomes "250%" with the 5 and the 0 compact, read as
        // 2.50%.
        std::snprintf(pBuf, 32, p >= 100 ? "%3ld%%" : "%03ld%%", p);
        vCompactAt(pBuf, 1);
        vCompactAt(pBuf, 2);
    }
    // Forms 1 and 2 go into cells of two font sizes, which is four characters.
    if (std::strlen(pBuf) > 4) pBuf[4] = 0;
}

void vDrawPercentCell(int x, int y, int32_t v, int32_t iReference, int iSize) {
    char s[32];
    vFormatPercentText(s, v, iReference, 1);
    // Equal prices fall under colour 11, but this never shows because their text is empty.
    vPaintCell(x, y, 2 * iSize, iSize, iGetQuoteBackground(), s, v <= iReference ? 11 : 12, -1, 0);
}

void vDrawPercentCell2(int x, int y, int32_t v, int32_t iReference, int iFlash, int iSize) {
    char s[32];
    vFormatPercentText(s, v, iReference, 2);
    vPaintCell(x, y, 2 * iSize, iSize, iGetQuoteBackground(), s, v <= iReference ? 11 : 12, iFlash, 4);
}

void vDrawPercentCell3(int x, int y, int32_t v, int32_t iReference, int iFlash, int iSize) {
    char s[32];
    vFormatPercentText(s, v, iReference, 3);
    vPaintCell(x, y, 3 * iSize, iSize, iGetQuoteBackground(), s, v <= iReference ? 11 : 12, iFlash, 7);
}

// ---- volumes, counts and ratios ---------------------------------------------

void vDrawVolumeCell(int x, int y, int32_t v, int iColor) {
    const int f = iKindSize(FONT_KIND_MAIN);
    char s[32];
    std::snprintf(s, sizeof s, "%6ld", static_cast<long>(v));
    vPaintCell(x, y, 3 * f, f, iGetQuoteBackground(), s, iColor, -1, 0);
}

void vDrawVolumeCell6(int x, int y, int32_t v, int iFlash, int iSize) {
    char s[32];
    std::snprintf(s, sizeof s, "%6ld", static_cast<long>(v));
    vPaintCell(x, y, 3 * iSize, iSize, iGetQuoteBackground(), s, 15, iFlash, 6);
}

void vDrawCountCell(int x, int y, int32_t v, int iColor, int iBkColor) {
    const int f = iKindSize(FONT_KIND_MAIN);
    char s[32];
    std::snprintf(s, sizeof s, "%9ld", static_cast<long>(v));
    vPaintCell(x, y, 9 * f / 2, f, iBkColor, s, iColor, -1, 0);
}

void vDrawCountCell5(int x, int y, int32_t v, int iColor, int iFlash, int iSize) {
    // Starts empty, so zero and negative counts clear the cell. Counts above 99999 don't fit in
    // five characters and show as asterisks.
    char s[32] = "";
    if (v > 99999)
        std::snprintf(s, sizeof s, "*****");
    else if (v > 0)
        std::snprintf(s, sizeof s, "%5ld", static_cast<long>(v));
    vPaintCell(x, y, 5 * iSize / 2, iSize, iGetQuoteBackground(), s, iColor, iFlash, 5);
}

// Gives the excess of a over b as a share of c, in hundredths of a percent, and leaves the text
// empty unless all three values and the excess are positive. pBuf must hold 32 bytes. With 10500,
// 10000 and 10000, p is 500 and the text " 500%" has compact zeros, read as 5.00%.
void vFormatRatioText(char* pBuf, int32_t a, int32_t b, int32_t c, bool bWide) {
    pBuf[0] = 0;
    if (a <= 0 || b <= 0 || c <= 0 || a - b <= 0) return;
    const long p = (static_cast<long>(a) - b) * 10000L / c;
    std::snprintf(pBuf, 32, bWide ? " %4ld%%" : "%4ld%%", p);
    // The wide form has one more leading blank, so each fixed position moves right by one.
    const int k = bWide ? 1 : 0;
    // Below 1% the integer digit reads 0; below 0.1% the tens digit too, so
    // the two compact places always hold digits.
    if (p < 100) pBuf[1 + k] = '0';
    // Both zeros are needed for the smallest values: 7 is first written as "   7%" and becomes "
    // 007%", read as 0.07%.
    if (p < 10) pBuf[2 + k] = '0';
    vCompactAt(pBuf, 2 + k);
    vCompactAt(pBuf, 3 + k);
}

void vDrawRatioCell(int x, int y, int32_t a, int32_t b, int32_t c, int iFlash, int iSize) {
    char s[32];
    vFormatRatioText(s, a, b, c, false);
    vPaintCell(x, y, 3 * iSize, iSize, iGetQuoteBackground(), s, 15, iFlash, 6);
}

void vDrawRatioCellWide(int x, int y, int32_t a, int32_t b, int32_t c, int iFlash, int iSize) {
    char s[32];
    vFormatRatioText(s, a, b, c, true);
    vPaintCell(x, y, 3 * iSize, iSize, iGetQuoteBackground(), s, 15, iFlash, 6);
}

}  // namespace N_GUI
