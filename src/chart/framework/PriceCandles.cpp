// The candles of the price charts: standard, mirrored, averaged and those of
// the price-volume table, and the labels of the visible high and low.
#include "chart/framework/PriceIndexedChart.h"

#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>

// Derives the body's left and right offsets, the pen width and the wick's offset from the pitch p
// by integer steps. For p = 12: iGap = 1, iRight = 10, iPen = 2, and iWick starts at 6 and is
// lowered to 5. The draw methods add these offsets to the left x of each bar's slot, so a change
// here moves the candles of all four.
void C_PRICE_INDEXED_CHART::vCandleGeometry(int p, int& iGap, int& iRight, int& iPen, int& iWick) {
    // One pixel or less leaves no room for a gap, so body and wick share column 0.
    if (p < 2) {
        iGap = iRight = iWick = 0;
        iPen = 1;
        return;
    }
    iGap = (((p + 122) >> 6) + 1) >> 1;
    iRight = p - ((p + 122) >> 7) - 1;
    iPen = (p + 117) >> 6;
    iWick = p >> 1;
    // An even pen has no middle pixel, so on an even pitch the wick moves one pixel left to stay
    // centred on the body.
    if (p % 2 == 0 && iPen % 2 == 0) --iWick;
}

namespace {
// Sorts the two y values, so callers may pass close and open in either order.
void vFilled(int iColour, int x1, int y1, int x2, int y2) {
    vSetFillStyle(1, static_cast<uint32_t>(iColour));
    vDrawBar(x1, std::min(y1, y2), x2, std::max(y1, y2));
}
}  // namespace

void C_PRICE_INDEXED_CHART::vDrawCandles() {
    const int p = iPitch();
    // Without a whole pixel per bar only the message is drawn, and the labels are skipped too.
    if (p <= 0) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return;
    }
    int iGap, iRight, iPen, iWick;
    vCandleGeometry(p, iGap, iRight, iPen, iWick);
    // This width serves the wicks and the flat bodies; it is set back to 1 after the loop so that
    // later lines do not inherit it.
    vSetLineStyle(0, 0, iPen);
    const bool bFill = g_tConfig.bFillRedKBar;
    // The view may begin before record 0. Records are read from 0, but x is still measured from
    // m_iViewFirst: with -3 and a pitch of 10, record 0 stands at x = 30.
    for (int i = std::max(m_iViewFirst, 0); i < m_iViewEnd; ++i) {
        const int s = (i - m_iViewFirst) * p;
        const T_GRID_REC r = tShown(i);
        const int yC = iValueToYRounded(r.fClose), yO = iValueToYRounded(r.fOpen);
        const int yH = iValueToYRounded(r.fHigh), yL = iValueToYRounded(r.fLow);
        vSetColor(7);
        vDrawLine(s + iWick, yH, s + iWick, yL);
        if (r.fClose > r.fOpen) {
            vFilled(12, s + iGap, yC, s + iRight, yO);
            // A hollow body is a filled one with a black bar inset by the pen on every side. It
            // needs two pens of height and width: with iPen = 1, yC = 20 and yO = 30 the black
            // runs from 21 to 29, while a body one pixel high stays filled.
            if (!bFill && yO - yC >= 2 * iPen && iRight - iGap >= 2 * iPen)
                vFilled(0, s + iGap + iPen, yC + iPen, s + iRight - iPen, yO - iPen);
        } else if (r.fClose < r.fOpen) {
            vFilled(3, s + iGap, yC, s + iRight, yO);
        } else {
            // Open equals close: the body shrinks to a horizontal line at the close.
            vSetColor(7);
            vDrawLine(s + iGap, yC, s + iRight, yC);
        }
    }
    vSetLineStyle(0, 0, 1);
    vDrawHighLowLabels();
}

// Same steps as vDrawCandles with the two body colours exchanged: rising takes 3 and falling takes
// 12. The hollow form belongs to the falling candle here, and its test passes only when the close
// is plotted above the open.
void C_PRICE_INDEXED_CHART::vDrawMirrorCandles() {
    const int p = iPitch();
    if (p <= 0) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return;
    }
    int iGap, iRight, iPen, iWick;
    vCandleGeometry(p, iGap, iRight, iPen, iWick);
    vSetLineStyle(0, 0, iPen);
    const bool bFill = g_tConfig.bFillRedKBar;
    for (int i = std::max(m_iViewFirst, 0); i < m_iViewEnd; ++i) {
        const int s = (i - m_iViewFirst) * p;
        const T_GRID_REC r = tShown(i);
        // In the adjusted display a record whose low is not positive has no candle. The negated
        // comparison also drops a NaN; the slot stays empty because x comes from i.
        if (bShowAdjusted() && !(r.fLow > 0)) continue;
        const int yC = iValueToYRounded(r.fClose), yO = iValueToYRounded(r.fOpen);
        vSetColor(7);
        vDrawLine(s + iWick, iValueToYRounded(r.fHigh), s + iWick, iValueToYRounded(r.fLow));
        if (r.fClose > r.fOpen) {
            vFilled(3, s + iGap, yC, s + iRight, yO);
        } else if (r.fClose < r.fOpen) {
            vFilled(12, s + iGap, yC, s + iRight, yO);
            if (!bFill && yO - yC >= 2 * iPen && iRight - iGap >= 2 * iPen)
                vFilled(0, s + iGap + iPen, yC + iPen, s + iRight - iPen, yO - iPen);
        } else {
            vSetColor(7);
            vDrawLine(s + iGap, yC, s + iRight, yC);
        }
    }
    vSetLineStyle(0, 0, 1);
    vDrawHighLowLabels();
}

// Fills four arrays indexed by record number, not by view position. It has to run from record 0,
// since each averaged open is the mean of the previous averaged open and close. A first record
// with open 10, high 14, low 8 and close 12 gives open 10 and close 11, so the next one opens at
// 10.5. Without a document the arrays are empty.
void C_PRICE_INDEXED_CHART::vAveragedValues(std::vector<float>& vO, std::vector<float>& vC, std::vector<float>& vH,
                                            std::vector<float>& vL) {
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    vO.assign(static_cast<size_t>(n), 0);
    vC.assign(static_cast<size_t>(n), 0);
    vH.assign(static_cast<size_t>(n), 0);
    vL.assign(static_cast<size_t>(n), 0);
    float fOpen = 0, fClose = 0;
    for (int i = 0; i < n; ++i) {
        const T_GRID_REC r = tShown(i);
        // A record is left out when its own low or that of the record before it is not positive.
        // Its four values stay 0, and fOpen and fClose keep the last computed candle.
        if (bShowAdjusted() && (!(r.fLow > 0) || !(tShown(i == 0 ? 0 : i - 1).fLow > 0))) continue;
        const size_t u = static_cast<size_t>(i);
        vC[u] = (r.fHigh + r.fLow + r.fOpen + r.fClose) * 0.25f;
        if (i == 0) {
            T_GRID_REC r0;
            m_pDoc->pGetRecord(&r0, 0);
            vO[u] = r0.fOpen;
        } else {
            vO[u] = (fOpen + fClose) * 0.5f;
        }
        // The averaged open or close can lie outside the record's own range, so high and low are
        // widened to keep the wick spanning the body.
        vH[u] = std::max({r.fHigh, vO[u], vC[u]});
        vL[u] = std::min({r.fLow, vO[u], vC[u]});
        fOpen = vO[u];
        fClose = vC[u];
    }
}

void C_PRICE_INDEXED_CHART::vDrawAveragedCandles() {
    const int p = iPitch();
    if (p <= 0) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return;
    }
    int iGap, iRight, iPen, iWick;
    vCandleGeometry(p, iGap, iRight, iPen, iWick);
    std::vector<float> vO, vC, vH, vL;
    vAveragedValues(vO, vC, vH, vL);
    vSetLineStyle(0, 0, iPen);
    const bool bFill = g_tConfig.bFillRedKBar;
    // An unchanged candle takes the colour of the candle before it, also
    // when that one lies left of the view: the colour runs from record 0.
    int iColour = 3;
    const int n = static_cast<int>(vO.size());
    for (int i = 0; i < std::min(m_iViewFirst, n); ++i) {
        const size_t u = static_cast<size_t>(i);
        if (vC[u] > vO[u]) iColour = 12;
        else if (vC[u] < vO[u]) iColour = 3;
    }
    // The end is also limited by n, because the view may reach past the last record and the arrays
    // have no entry there.
    for (int i = std::max(m_iViewFirst, 0); i < std::min(m_iViewEnd, n); ++i) {
        const size_t u = static_cast<size_t>(i);
        const int s = (i - m_iViewFirst) * p;
        vSetColor(7);
        vDrawLine(s + iWick, iValueToYRounded(vH[u]), s + iWick, iValueToYRounded(vL[u]));
        if (vC[u] > vO[u]) iColour = 12;
        else if (vC[u] < vO[u]) iColour = 3;
        const int yC = iValueToYRounded(vC[u]), yO = iValueToYRounded(vO[u]);
        vFilled(iColour, s + iGap, yC, s + iRight, yO);
        if (iColour == 12 && !bFill && yO - yC >= 2 * iPen && iRight - iGap >= 2 * iPen)
            vFilled(0, s + iGap + iPen, yC + iPen, s + iRight - iPen, yO - iPen);
    }
    vSetLineStyle(0, 0, 1);
    vDrawHighLowLabels();
}

void C_PRICE_INDEXED_CHART::vDrawPriceVolumeCandles() {
    const int p = iPitch();
    if (p <= 0) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return;
    }
    int iGap, iRight, iPen, iWick;
    vCandleGeometry(p, iGap, iRight, iPen, iWick);
    if (m_pDoc && (m_pDoc->m_dwFlags & 1) && m_pDoc->m_iHighlightBar > m_iViewFirst &&
        m_pDoc->m_iHighlightBar < m_iViewEnd) {
        // Painted before the candles, so that the wicks and bodies lie on top of the strip.
        const int s = (m_pDoc->m_iHighlightBar - m_iViewFirst) * p;
        vFilled(8, s + iGap, 0, s + iRight, 599);
    }
    // Records come straight from the document here, not through tShown. The loop condition also
    // tests m_pDoc, so without a document no candle is drawn.
    for (int i = std::max(m_iViewFirst, 0); i < m_iViewEnd && m_pDoc; ++i) {
        const int s = (i - m_iViewFirst) * p;
        T_GRID_REC r;
        m_pDoc->pGetRecord(&r, i);
        const int yC = iValueToYRounded(r.fClose), yO = iValueToYRounded(r.fOpen);
        vSetColor(7);
        // This method sets no pen width, so the wick uses the plain middle of the slot and not the
        // pen-corrected iWick.
        vDrawLine(s + p / 2, iValueToYRounded(r.fHigh), s + p / 2, iValueToYRounded(r.fLow));
        if (r.fClose > r.fOpen) {
            // Rising bodies are always hollow: black first, then an outline in 12, without asking
            // bFillRedKBar.
            vFilled(0, s + iGap, yC, s + iRight, yO);
            vDrawRectangleColor(s + iGap, std::min(yC, yO), s + iRight, std::max(yC, yO), 12);
        } else {
            vFilled(r.fClose < r.fOpen ? 3 : 7, s + iGap, yC, s + iRight, yO);
        }
    }
    vDrawHighLowLabels();
}

// Marks the visible extremes and records where the labels stand. It is called last by the candle
// painters, since each label blacks out its own background. Nothing is drawn for an empty view or
// a span that is not positive.
void C_PRICE_INDEXED_CHART::vDrawHighLowLabels() {
    if (!(m_tSpan.fValue > 0) || m_iViewFirst >= m_iViewEnd) return;
    const int p = iPitch();
    char szFormat[16];
    // Builds a format from the document's decimals: 2 gives "%1.2f". The clamp to 0-6 keeps the
    // precision a single digit.
    std::snprintf(szFormat, sizeof szFormat, "%%1.%df", std::clamp(m_pDoc ? m_pDoc->m_iDecimals : 2, 0, 6));
    auto label = [&](float f, int iBar, bool bAbove, int iColour) {
        char sz[64];
        std::snprintf(sz, sizeof sz, szFormat, static_cast<double>(f));
        const int iLen = static_cast<int>(std::string(sz).size());
        // Characters are 8 pixels wide, so 4 per character centres the text on the bar. Three bars
        // into the view at pitch 10, "12.50" starts at 30 + 5 - 20 = 15.
        int x = (iBar - m_iViewFirst) * p + (p >> 1) - 4 * iLen;
        if (x < 0) x = 0;
        if (x >= m_iWidth - 8 * iLen + 1) x = m_iWidth - 8 * iLen + 1;
        // Above, the 8-pixel text ends two pixels short of the price's y; below, it starts two
        // pixels under it.
        const int y = iValueToYRounded(f) + (bAbove ? -10 : 2);
        // The label stands on black: the grid lines drawn before it do not
        // run through its digits. No bar reaches there (the label lies beyond
        // the visible high or low).
        vFilled(0, x, y, x + 8 * iLen - 1, y + 7);
        vSetColor(iColour);
        vOutTextXY8x8(x, y, sz);
        // The stored right and bottom lie one pixel beyond the blackened area, so they are
        // exclusive bounds.
        m_vPlotLabels.push_back(T_PlotLabel{x, y, x + 8 * iLen, y + 8});
    };
    // In the mirrored chart the high's label goes below its price and the low's above, and the
    // colours 11 and 12 change places with them.
    const bool bMirror = m_sChartName == "鏡射K";
    label(m_fVisibleHigh, m_iHighBar, !bMirror, bMirror ? 11 : 12);
    label(m_fVisibleLow, m_iLowBar, bMirror, bMirror ? 12 : 11);
}
