// What the view draws: the cursor cross, the value label and the cursor-mode
// marks of the redraw cycle, the value panel of the title row and the frame
// with the title column.
#include "chart/view/TekView.h"

#include "chart/framework/PriceIndexedChart.h"
#include "chart/framework/StockCapital.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "gui/Clock.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "lists/KindCode.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Tested against wCommodityMarketWord in the cursor label, the volume cell and the frame's caption
// choice; a dynamic key yields 0 there and so never matches.
constexpr uint16_t kTekViewDrawHongKongMarket = 278;

// The corners are inclusive and count from the current viewport, not from the screen: inside a
// cell's viewport 0,0 is the cell's own corner.
void vFill(int x1, int y1, int x2, int y2, int iColour) {
    vSetFillStyle(1, static_cast<uint32_t>(iColour), 0, 0);
    vDrawBar(x1, y1, x2, y2);
}

// Functions that narrow the viewport end with this call; otherwise the next drawing would be
// shifted and clipped to the last cell.
void vFullViewport() { vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1); }

// The format must take an int precision and then a double, as "%.*f" does. Longer results are cut
// to 63 characters.
std::string sFormat(const char* pszFormat, int iDecimals, double d) {
    char sz[64];
    std::snprintf(sz, sizeof sz, pszFormat, iDecimals, d);
    return sz;
}

// The digits after the point as the fonts' small digits, the point dropped.
std::string sSmallDecimals(const std::string& s) {
    // Small digits lie 32 below the ASCII ones: "12.34" becomes "12" followed by the bytes 0x13
    // and 0x14. Without a point the text stays as it is.
    const size_t u = s.find('.');
    if (u == std::string::npos) return s;
    std::string r = s.substr(0, u);
    for (size_t i = u + 1; i < s.size(); ++i)
        r += (s[i] >= '0' && s[i] <= '9') ? static_cast<char>(s[i] - 32) : s[i];
    return r;
}

// NaN, infinities and magnitudes from 1e35 on count as no value. Zero is a value here, so the
// volume cells test for it themselves.
bool bMissing(float v) { return !std::isfinite(v) || std::fabs(v) >= 1e35f; }

// Gives six small decimals and no point, so callers can cut by character count without ever ending
// on a bare point.
std::string sSmallFractionText(double x) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%f", x);
    return sSmallDecimals(sz);
}

// The up arrow sits at the top of the row, the down arrow in its last 8 pixels. Equal values, or a
// NaN on either side, satisfy neither comparison and leave the place empty.
void vArrow(int x, int iTop, int iRowHeight, float v, float fPrev) {
    if (v > fPrev) {
        vSetColor(12);
        vOutTextXY8x8(x, iTop + 2, "\x18");
    } else if (v < fPrev) {
        vSetColor(11);
        vOutTextXY8x8(x, iTop + iRowHeight - 8, "\x19");
    }
}

// A text cell: the limit mark behind it, the text in yellow, the arrow after
// it. In a cell iRoom pixels wide (0: no cell) an arrow that would pass the
// cell's last column stands at its end instead (the arrows' glyphs leave
// their first and last columns blank: their ink ends on that column); where
// the text leaves it no room there it is left out, as the cell would cut it
// away.
void vCellText(int x, int y, int iTop, int iRowHeight, const std::string& s, int iSize, float v, float fPrev,
               int iLimitKind, int iRoom = 0) {
    // Each character is half the font size wide: 6 characters at size 16 take 48 pixels.
    const int w = static_cast<int>(s.size()) * iSize / 2;
    // The limit mark is filled before the text is written, since it would cover the text
    // otherwise.
    if (iLimitKind == 1 || iLimitKind == 2) vFill(x, iTop + 1, x + w - 1, iTop + iSize, iLimitKind == 1 ? 4 : 9);
    vTextOutSize(x, y, s, 14, iSize);
    // With 48 pixels of text at x 0, a room of 60 puts the arrow at 48. A room of 54 puts it at
    // 47, where only its blank first column overlaps the text. A room of 50 would give 43, which
    // the next test rejects.
    const int xArrow = iRoom > 0 ? std::min(x + w, x + iRoom - 7) : x + w;
    if (xArrow + 1 >= x + w) vArrow(xArrow, iTop, iRowHeight, v, fPrev);
}

}  // namespace


uint16_t wCommodityMarketWord(const C_Commodity& o) { return o.rLocator().bIsDynamicKey() ? 0 : o.rOwnKey().wMarket(); }

// ---- cells ------------------------------------------------------------------

void vDrawPriceCell(int x, int iTop, int iWidth, int iSize, float v, float fPrev, int iDecimals, int iLimitKind) {
    // Nothing is erased for a missing value; vDrawValuePanel has blanked the cell beforehand.
    if (bMissing(v)) return;
    const int F = iGetFontSize();
    const std::string s = sSmallDecimals(sFormat("%.*f", std::clamp(iDecimals, 0, 6), v));
    // The viewport clips text that is too wide at the cell's edge, so it cannot run into the next
    // caption. Coordinates passed on from here start at 0.
    vSetViewPort(x, iTop, x + iWidth - 1, iTop + F, 1);
    vCellText(0, (F - iSize) / 2, 0, F, s, iSize, v, fPrev, iLimitKind, iWidth);
    vFullViewport();
}

// Makes long prices fit by dropping decimals first and then shrinking the font in steps of 4,
// passing over sizes 28 and 36. Eight characters from size 32 in a 100-pixel cell need 128 pixels,
// then 112 at 28, then 96 at 24, where it stops. At 16 or less it stops even if the text is still
// too wide, and the viewport clips the rest.
void vDrawFittedPriceCell(int x, int iTop, int iWidth, int iSize, float v, float fPrev, int iDecimals) {
    if (bMissing(v)) return;
    int n = std::clamp(iDecimals, 0, 6);
    // With two decimals asked for, 1234567.5 is shown with none and 123456.78 with one; exactly
    // 100000 keeps both.
    if (v > 1000000 && n > 0) n = 0;
    else if (v > 100000 && n > 1) n = 1;
    const std::string s = sSmallDecimals(sFormat("%.*f", n, v));
    while (iSize > 16 && (iSize * static_cast<int>(s.size()) / 2 >= iWidth || iSize == 28 || iSize == 36)) iSize -= 4;
    const int F = iGetFontSize();
    vSetViewPort(x, iTop, x + iWidth - 1, iTop + F, 1);
    vCellText(0, (F - iSize) / 2, 0, F, s, iSize, v, fPrev, 0, iWidth);
    vFullViewport();
}

void vDrawVolumeCell(int x, int iTop, int iSize, float v, float fPrev) {
    // A volume of zero leaves the cell blank instead of showing a 0.
    if (v == 0 || bMissing(v)) return;
    const double d = v;
    // Whole volumes are written without decimals, others with two small digits.
    const std::string s = d == std::floor(d) ? sFormat("%.*f", 0, d) : sSmallDecimals(sFormat("%.*f", 2, d));
    vCellText(x, iTop + 1, iTop, iGetFontSize(), s, iSize, v, fPrev, 0);
}

void vDrawAbbrevValueCell(int x, int iTop, int iSize, float v, float fPrev) {
    if (v == 0 || bMissing(v)) return;
    const double d = v;
    std::string s;
    // 12345678 gives 12.345678, whose first five characters are "12" and small "345", then "M".
    // Exactly 10000000 is not above the limit and becomes "10000K".
    if (d > 10000000) s = sSmallFractionText(d / 1000000).substr(0, 5) + "M";
    else if (d > 1000000) s = sSmallFractionText(d / 1000).substr(0, 5) + "K";
    else s = (d == std::floor(d) ? sFormat("%.*f", 0, d) : sSmallFractionText(d)).substr(0, 6);
    const int F = iGetFontSize();
    vCellText(x, iTop + (F - iSize) / 2, iTop, F, s, iSize, v, fPrev, 0);
}

// Differs from vDrawAbbrevValueCell at the limits, which are inclusive here: 10000000 becomes
// "10", small "000" and "M". Below a million the text is not cut to six characters.
void vDrawAbbrevVolumeCell(int x, int iTop, int iSize, float v, float fPrev) {
    if (v == 0 || bMissing(v)) return;
    const double d = v;
    std::string s;
    if (d >= 10000000) s = sSmallFractionText(d / 1000000).substr(0, 5) + "M";
    else if (d >= 1000000) s = sSmallFractionText(d / 1000).substr(0, 5) + "K";
    else s = d == std::floor(d) ? sFormat("%.*f", 0, d) : sSmallDecimals(sFormat("%.*f", 2, d));
    vCellText(x, iTop + 1, iTop, iGetFontSize(), s, iSize, v, fPrev, 0);
}

// ---- the cursor -------------------------------------------------------------

std::string C_TEK_VIEW::sCursorLabel() {
    if (!m_pDoc) return std::string();
    const C_Commodity& o = m_pDoc->m_oCommodity;
    const T_CommodityLocator& l = o.rLocator();
    // The stored value carries its own scale, so it is normalized before its fValue may be used as
    // a price.
    const T_ScaledValue v = m_tCursorValue.oNormalized();
    // The key's kind is read only after the dynamic-key test, because such a locator carries no
    // key.
    const bool bAbbrev = wCommodityMarketWord(o) == kTekViewDrawHongKongMarket || (!l.bIsDynamicKey() && l.tKey.wKind() == 112) ||
                         bIsDynamicCommodity(o);
    if (bAbbrev) return vFormatVolumeText(m_pDoc->m_iDecimals, v);
    // The wider chart's label of a futures month in its quote's decimals.
    const int n = bIsSet(MGR_WIDER) && o.bIsFutureMonthCode() ? iQuoteDecimals() : m_pDoc->m_iDecimals;
    return vFormatSignedDecimal(n, v.fValue);
}

// Needs m_pDoc set; sCursorLabel and vDrawValuePanel test it before calling. The quote is asked
// through a copy of the commodity, and the clamp keeps the result usable as a number of decimals.
int C_TEK_VIEW::iQuoteDecimals() const {
    C_Commodity o = m_pDoc->m_oCommodity;
    return std::clamp(static_cast<int>(o.lGetValue(47)), 0, 6);
}

// The label is painted opaque, so it cannot be removed by drawing it twice like the cursor lines.
// The drawing call saves the pixels beneath it and the removing call puts them back. iCursorY
// counts from the top of the plot.
void C_TEK_VIEW::vDrawValueLabel(bool bDrawing, int iCursorY) {
    C_BOX_WITH_LINES& b = rBox(m_iCurrentBox);
    if (bIsSet(MGR_WIDER)) {
        // Drawn the same by both calls.
        vFullViewport();
        // The wider chart has a label area of its own: blanking it before each write is enough and
        // no pixels need saving.
        vFill(b.m_rcLabel.left, b.m_rcLabel.bottom - 7, b.m_rcLabel.right, b.m_rcLabel.bottom, 0);
        vSetColor(13);
        vOutTextXY8x8(b.m_rcLabel.left, b.m_rcLabel.bottom - 7, sCursorLabel());
        return;
    }
    const int SW = iGetScreenWidth(), SH = iGetScreenHeight();
    vFullViewport();
    if (!bDrawing) {
        // The flag makes the restore happen once at most, and not at all when the drawing call
        // returned before saving anything.
        if (m_bLabelSaved) vPutImage(m_iLabelX, m_iLabelY, m_vLabelSaved.data());
        m_bLabelSaved = false;
        return;
    }
    // The label's rectangle, clipped to the screen on every side; the same
    // rectangle comes back at the removing call.
    const int x1 = std::clamp(b.m_rcPlot.right + 1, 0, SW - 1), x2 = std::clamp(b.m_rcPlot.right + 64, 0, SW - 1);
    const int y1 = std::clamp(b.m_rcPlot.top + iCursorY - 3, 0, SH - 1), y2 = std::clamp(b.m_rcPlot.top + iCursorY + 3, 0, SH - 1);
    // A plot reaching the screen's right edge clamps both x values to the last column, so there is
    // no room and no label.
    if (x2 <= x1 || y2 < y1) return;
    const int32_t lSize = lImageSize(x1, y1, x2, y2);
    if (lSize <= 0) return;
    m_vLabelSaved.assign(static_cast<size_t>(lSize), 0);
    // The pixels must be fetched before the fill below, or the removing call would bring back the
    // black box.
    vGetImage(x1, y1, x2, y2, m_vLabelSaved.data());
    m_iLabelX = x1;
    m_iLabelY = y1;
    m_bLabelSaved = true;
    vSetViewPort(x1, y1, x2, y2, 1);
    vFill(0, 0, x2 - x1, y2 - y1, 0);
    vSetColor(13);
    vOutTextXY8x8(0, 0, sCursorLabel());
    vFullViewport();
}

// Mode 1 draws a percentage column at the plot's left edge, mode 2 a box with the bar's change and
// the cursor's distance from the window's extremes. Both need a price-indexed chart in the current
// box. Backgrounds are filled anew each time, so no pixels are saved.
void C_TEK_VIEW::vDrawModeMarks(int yCur) {
    C_BOX_WITH_LINES& b = rBox(m_iCurrentBox);
    C_PRICE_INDEXED_CHART* pChart = dynamic_cast<C_PRICE_INDEXED_CHART*>(b.pChart());
    if (!pChart || !m_pDoc || (m_iCursorMode != 1 && m_iCursorMode != 2)) return;
    float fMax = -1e30f, fMin = 1e30f;
    T_GRID_REC r;
    const int n = m_pDoc->iGetRecordCount();
    // The extremes come from the bars shown only, and zero, negative or missing prices are passed
    // over so that they cannot pull the low down.
    for (int i = std::max(m_iFirst, 0); i < std::min(n, m_iFirst + m_iCount); ++i) {
        if (!m_pDoc->pGetShownRecord(&r, i)) continue;
        if (!bMissing(r.fHigh) && r.fHigh > 0) fMax = std::max(fMax, r.fHigh);
        if (!bMissing(r.fLow) && r.fLow > 0) fMin = std::min(fMin, r.fLow);
    }
    // Still true of the starting values when no bar gave a usable price.
    if (fMax < fMin) return;
    const float fCur = m_tCursorValue.oNormalized().fValue;
    const int yMax = static_cast<int>(pChart->dValueToY(fMax) + 0.5), yMin = static_cast<int>(pChart->dValueToY(fMin) + 0.5);
    const int h = b.m_rcPlot.bottom - b.m_rcPlot.top - 2;
    vSetViewPort(b.m_rcPlot.left + 1, b.m_rcPlot.top + 1, b.m_rcPlot.right - 1, b.m_rcPlot.bottom - 1, 1);
    // Back from exclusive-or to plain drawing, as the marks must replace what lies beneath them.
    vSetWriteMode(0);
    char sz[64];
    if (m_iCursorMode == 1) {
        // A window with a single price would divide by zero; a range of 1 stands in.
        const float fRange = fMax != fMin ? fMax - fMin : 1.0f;
        // The share of the range above the cursor: with a high of 120, a low of 100 and the cursor
        // at 115 it is 25, so the upper part reads 25% and the lower 75%.
        const float p = (fMax - fCur) * 100.0f / fRange;
        const bool bMirror = pChart->sGetName() == "鏡射K";
        // The mirrored chart has its low on top, so the ends and the two percentages change
        // places.
        const int yTop = bMirror ? yMin : yMax, yBottom = bMirror ? yMax : yMin;
        vFill(0, yTop - 1, 32, yBottom + 1, 0);
        // Takes its ends in either order and leaves out the text when the part is less than 7
        // pixels high.
        auto segment = [&](int ya, int yb, int iFrame, int iText, float fPercent) {
            vDrawRectangleColor(8, std::min(ya, yb), 24, std::max(ya, yb), iFrame);
            if (std::abs(yb - ya) >= 7) {
                std::snprintf(sz, sizeof sz, "%.0f%%", fPercent);
                vSetColor(iText);
                vOutTextXY8x8(16 - static_cast<int>(std::strlen(sz)) * 4, (ya + yb) / 2 - 4, sz);
            }
        };
        bool bUpper = false, bLower = false;
        // A cursor outside the range leaves one part covering the whole column. At 125 over a
        // range of 100 to 120, p is -25 and the lower part reads 125%.
        if (yCur >= yTop) {
            segment(yTop, std::min(yCur, yBottom), 4, 12, bMirror ? 100 - p : p);
            bUpper = true;
        }
        if (yBottom >= yCur) {
            segment(yBottom, std::max(yTop, yCur), 3, 11, bMirror ? p : 100 - p);
            bLower = true;
        }
        // Yellow ticks at a quarter, half and three quarters of the range.
        if (!bMirror) {
            vSetColor(14);
            for (int i = 1; i <= 3; ++i) {
                const int y = yMax + i * (yMin - yMax) / 4;
                vDrawLine(8, y, 24, y);
            }
        }
        if (bUpper && bLower) {
            vSetColor(13);
            vDrawLine(0, yCur, 32, yCur);
        }
    } else {
        // The box stands on the plot's bottom unless the low lies within 38 pixels of it; then it
        // stands on the low's line. With h 300, a low at y 280 gives 280 and one at 200 gives 300.
        const int u = h - yMin < 38 ? yMin : h;
        N_Frame::vDrawBoxWithFill(0, u - 45, 144, u, 0, false);
        vDrawRectangleColor(0, u - 45, 144, u, 14);
        N_Frame::vDrawBoxWithFill(0, u - 62, 144, u, 0, false);
        vDrawRectangleColor(0, u - 62, 144, u, 14);
        vTextOutSize(4, u - 2 * 16 - 23, "漲跌", 15, 16);
        vTextOutSize(4, u - 16 - 23, "漲跌幅", 15, 16);
        T_GRID_REC tBar, tPrev;
        // The first bar has no predecessor and is compared with itself, giving a change of 0.
        if (m_iCursor >= 0 && m_pDoc->pGetShownRecord(&tBar, m_iCursor) &&
            m_pDoc->pGetShownRecord(&tPrev, m_iCursor > 0 ? m_iCursor - 1 : m_iCursor)) {
            const float c = tBar.fClose - tPrev.fClose;
            vSetColor(15);
            std::snprintf(sz, sizeof sz, "=%6.2f", c);
            vOutTextXY8x8(4 * 16 + 8 + 4, u - 53, sz);
            if (tPrev.fClose != 0) {
                std::snprintf(sz, sizeof sz, "=%6.2f%%", c * 100 / tPrev.fClose);
                vOutTextXY8x8(4 * 16 + 8 + 4, u - 38, sz);
            }
        }
        if (fMax != 0) {
            // With a high of 120, a low of 100 and the cursor at 115, this line shows 4.17% and
            // the one below 15.00%.
            std::snprintf(sz, sizeof sz, "1-CUR/MAX=%6.2f%%", (fMax - fCur) * 100 / fMax);
            vSetColor(11);
            vOutTextXY8x8(4, u - 23, sz);
        }
        if (fMin != 0) {
            std::snprintf(sz, sizeof sz, "CUR/MIN-1=%6.2f%%", (fCur - fMin) * 100 / fMin);
            vSetColor(12);
            vOutTextXY8x8(4, u - 13, sz);
        }
    }
    vFullViewport();
}

// Runs once to draw and once to remove. The exclusive-or parts cancel only if the cursor, its
// value, the window and the edit mode are the same in both runs, so change them between a removal
// and the next drawing. The mode marks come last and paint over the lines.
void C_TEK_VIEW::vDrawCursorParts(bool bDrawing) {
    if (!m_pDoc || m_iBoxCount == 0 || m_iCursor < 0) return;
    C_TEKCHART* pChart = rBox(m_iCurrentBox).pChart();
    const float fValue = m_tCursorValue.oNormalized().fValue;
    // Without a chart or a usable value the cursor's height falls back to 0, the plot's top.
    const int iCursorY = pChart && !bMissing(fValue) ? static_cast<int>(pChart->dValueToY(fValue) + 0.5) : 0;
    if (!bIsSet(VIEW_CURSOR_HIDDEN)) vDrawValueLabel(bDrawing, iCursorY);
    if (!bIsSet(VIEW_MARKS_HIDDEN) && m_iEditMode == 0) vDrawDeductionMarksAll(m_iFirst, m_iCount, m_iCursor);
    if (!bIsSet(VIEW_CURSOR_HIDDEN)) vXorCursorLines(m_iFirst, m_iCount, m_iCursor, fValue, m_iEditMode == 0 || m_iEditMode == 11);
    vXorEditPreview();
    vDrawModeMarks(iCursorY);
}

// ---- the value panel --------------------------------------------------------

int C_TEK_VIEW::iLimitState() {
    if (!m_pDoc) return 0;
    const int n = m_pDoc->iGetRecordCount();
    // The live limit state describes today's quote, so it can belong only to the last bar of a
    // daily chart.
    if (n <= 0 || m_iCursor != n - 1 || m_pDoc->sGetIniSection() != "日  線") return 0;
    N_ApKernel::C_CurStatus o;
    m_pDoc->m_oCommodity.oGetCurStatus(o);
    // Without a current trade price the limit state is not used.
    if (!o.bIsReady() || o.iGetInt32ByName("成交價") == 0) return 0;
    T_GRID_REC r;
    if (!m_pDoc->pGetRecord(&r, n - 1)) return 0;
    // Both times are cut to whole days of 86400 seconds. A quote of a later day than the last bar
    // means that bar is an earlier session, which must not get today's mark.
    if (o.iGetInt32ByName("交易日") / 86400 > r.lTime / 86400) return 0;
    return o.iGetInt32ByName("漲跌停狀態");
}

// The date and all five cells are blanked first, so each early return below leaves empty cells and
// not the values of another bar.
void C_TEK_VIEW::vDrawValuePanel() {
    const int F = iGetFontSize(), top = m_rcView.top;
    vFullViewport();
    vFill(m_iLeftPartWidth - m_iDateWidth, top + 1, m_iLeftPartWidth - 1, top + F, 0);
    // The first F pixels of each cell hold the caption written by vDrawFrame; values start after
    // it and the blanking must not touch it. With F 24 and cells of 120, the values get 96 pixels.
    auto cellX = [&](int k) { return m_iLeftPartWidth + F + k * m_iCellWidth; };
    const int w = std::max(m_iCellWidth - F, 1);
    for (int k = 0; k < 5; ++k) vFill(cellX(k), top + 1, cellX(k) + w, top + F, 0);
    if (!m_pDoc) return;
    vTextOut(m_iLeftPartWidth - m_iDateWidth, top + 1, m_pDoc->sGetBarDateText(m_iCursor), 6);
    const int iState = iLimitState();
    const int n = m_pDoc->iGetRecordCount();
    if (m_iCursor < 0 || m_iCursor >= n) return;
    T_GRID_REC r, p;
    const bool bShown = m_pDoc->m_bShowAdjusted != 0;
    auto get = [&](T_GRID_REC* pOut, int i) { return bShown ? m_pDoc->pGetShownRecord(pOut, i) : m_pDoc->pGetRecord(pOut, i); };
    // On the first bar the previous record is the bar itself, so no arrows appear.
    if (!get(&r, m_iCursor) || !get(&p, m_iCursor > 0 ? m_iCursor - 1 : m_iCursor)) return;
    const C_Commodity& o = m_pDoc->m_oCommodity;
    const float a[4] = {r.fClose, r.fOpen, r.fHigh, r.fLow}, b[4] = {p.fClose, p.fOpen, p.fHigh, p.fLow};
    const bool bLimits = !bShown || r.fLow > 0;
    // A futures month's plain bars in its quote's decimals, as its quote rows
    // show it (the document keeps index futures in hundredths); no limit mark.
    const bool bMonth = !bShown && o.bIsFutureMonthCode();
    const int iDecimals = bMonth ? iQuoteDecimals() : m_pDoc->m_iDecimals;
    for (int k = 0; k < 4; ++k) {
        if (o.bIsIntlDaily()) {
            vDrawFittedPriceCell(cellX(k), top, w, m_iPanelFontSize, a[k], b[k], m_pDoc->m_iDecimals);
            continue;
        }
        int iMark = 0;
        if (bLimits && !bMonth) {
            // Limit state 1 marks the close and the high, state 2 the close and the low; the open
            // is never marked.
            if (iState == 1 && (k == 0 || k == 2)) iMark = 1;
            if (iState == 2 && (k == 0 || k == 3)) iMark = 2;
        }
        vDrawPriceCell(cellX(k), top, w, m_iPanelFontSize, a[k], b[k], iDecimals, iMark);
    }
    // A weight sector shows its second volume field, and the previous bar must use the same field
    // for the arrow to be right.
    const float v = o.bIsWeightSector() ? r.fVolume2 : r.fVolume, pv = o.bIsWeightSector() ? p.fVolume2 : p.fVolume;
    const T_CommodityLocator& l = o.rLocator();
    if (wCommodityMarketWord(o) == kTekViewDrawHongKongMarket || bIsDynamicCommodity(o) || o.bIsIntlDaily())
        vDrawAbbrevValueCell(cellX(4), top, m_iPanelFontSize, v, pv);
    else if (!l.bIsDynamicKey() && l.tKey.wKind() == 112)
        vDrawAbbrevVolumeCell(cellX(4), top, m_iPanelFontSize, v, pv);
    else
        vDrawVolumeCell(cellX(4), top, m_iPanelFontSize, v, pv);
}

// ---- the frame --------------------------------------------------------------

void C_TEK_VIEW::vDrawFrame() {
    // Repaints the whole view area, so it also wipes the value panel; vDrawValuePanel has to run
    // again afterwards for the figures to return.
    const int F = iGetFontSize();
    const T_BoxRect& v = m_rcView;
    vFullViewport();
    vFill(v.left, v.top, v.right, v.bottom, 0);
    N_Frame::vDrawLogoBox(m_tHotAreas, v.left, v.top, 0);
    if (!m_pDoc) return;
    C_Commodity o = m_pDoc->m_oCommodity;
    std::string sTitle = o.sGetName();
    if (o.bIsOption() && !bIsDynamicCommodity(o)) {
        char sz[128] = {};
        sTitle = o.sGetStrikeText(sz);
    }
    m_pMarquee->vSetText(sTitle);
    // Lengths are in bytes, and a Big5 Chinese character takes two: four such characters (8 bytes)
    // stand still, five go to the marquee.
    m_bMarqueeActive = sTitle.size() >= 9;
    // One column clear of the name box, whose frame stands on its column 3F + 1.
    if (!m_bMarqueeActive) vTextOut(3 * F + 2, v.top + 1, sTitle, 14);
    else m_pMarquee->vDraw();

    const std::string s = sDocSection();
    const int iColumnRight = m_rcLeftColumn.right;
    const int iColumnWidth = iColumnRight - v.left;
    const bool bOverlay = lReadInt(m_pTekIni, "通用/一般", "重疊圖", 10, 0) != 0;
    const int y0 = v.top + F + 3;
    N_Frame::vDrawBoxWithFill(v.left, y0, iColumnRight - 1, y0 + 3 * F + 1, bOverlay ? 3 : 1, N_Frame::iGetBoxPattern() != 1);
    bool bSimulated = false;
    {
        // This switch is read from the TEK.INI that sTaskFile names, not through m_pTekIni as the
        // other options here are.
        C_IniRef oTask(sTaskFile("TEK.INI").c_str());
        bSimulated = lReadInt(&oTask, "通用/一般", "模擬K線", 10, 0) != 0;
    }
    const int iColour = bSimulated && s == "日  線" ? 12 : 15;
    auto centred = [&](int y, const std::string& t, int c) {
        // Text wider than the column starts at its left edge instead of at a negative offset.
        vTextOut(v.left + std::max(0, (iColumnWidth - static_cast<int>(t.size()) * F / 2) / 2), y, t, c);
    };
    centred(y0, s, iColour);
    char szCode[96] = {};
    // An option shows its name in place of a code, cut to at most 80 bytes without splitting a
    // Big5 character.
    std::string sCode = o.bIsOption() ? o.sGetName().substr(0, N_Platform::uBig5CutPos(o.sGetName(), 80))
                                      : std::string(o.szGetCodeText(szCode, sizeof szCode));
    const T_CommodityLocator& l = o.rLocator();
    // A commodity with a market word of its own gets its code unchanged and no capital row.
    if (wCommodityMarketWord(o) != 0) {
        centred(y0 + F, sCode, 15);
    } else {
        char sz[24] = {};
        std::snprintf(sz, sizeof sz, "%s", sCode.c_str());
        if (!o.bIsOption()) bMakeDisplayCode(sz, sizeof sz);
        sCode = sz;
        // The "G" prefix needs both the option in the INI and a minute section; it goes to the
        // codes picked out below and to every option.
        if (lReadInt(m_pTekIni, "通用/一般", "電子交易", 10, 0) != 0 && s.find("分線") != std::string::npos) {
            const bool bG = (sCode.find("9000") != std::string::npos && !(o.bIsTwiFutures() && o.bIsTwiFourCharCode())) ||
                            (o.bIsTfeFutures() && !(sCode.size() == 4 && sCode[0] == '7')) || o.bIsOption();
            if (bG) sCode = "G" + sCode;
        }
        // Without a semicolon, find returns npos and the whole code is kept.
        if (o.bIsIntlDaily()) sCode = sCode.substr(0, sCode.find(';'));
        centred(y0 + F, sCode, iColour);
        const double d = dStockCapital(o.sGetCode());
        if (d > 0) {
            char szCap[64];
            // The source counts in units of ten thousand, the row in 億 (a hundred million). 123456
            // gives "12.35", cut to "12.3"; 2593000 gives "259.30", cut to "259." and then to
            // "259" so that no bare point remains.
            std::snprintf(szCap, sizeof szCap, "%.2f", d / 10000);
            std::string t(szCap);
            t.resize(std::min<size_t>(t.size(), 4));
            if (t.size() == 4 && t[3] == '.') t.resize(3);
            centred(y0 + 2 * F, t + "億", iColour);
        }
    }
    // On a daily chart the first caption turns from close to settlement when the INI asks for it
    // and the commodity is an option or has a dynamic key, the Hong Kong market word and dynamic
    // commodities excepted.
    const char* apszCaptions[5] = {"收", "開", "高", "低", "量"};
    if (!(wCommodityMarketWord(o) == kTekViewDrawHongKongMarket || bIsDynamicCommodity(o)) &&
        (l.bIsDynamicKey() || o.bIsOption()) && s == "日  線" && lReadInt(m_pTekIni, s, "顯示結算價", 10, 0) != 0)
        apszCaptions[0] = "結";
    for (int k = 0; k < 5; ++k) vTextOut(m_iLeftPartWidth + k * m_iCellWidth, v.top + 1, apszCaptions[k], 7);
    vRedrawTitles();
}
