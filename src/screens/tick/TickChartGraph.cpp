/*
 * Draws one pane of the tick chart: background, title or legend, labelled grid, reference line and
 * frame, then the series as lines or bars. The pane must first be linked to its data, axis, option
 * and pen and given its rectangle. vComputePlotRect then derives the plot area, passes its pixel
 * limits to the x and y scales and loads the colours, and vRedraw relies on all three. The x scale
 * belongs to the shared time axis, so a pane's call replaces the pixel range there for its
 * neighbours too. Series are drawn from the pixel columns in T_TickChartData, not from the single
 * points.
 */
#include "screens/tick/TickChartGraph.h"

#include "decode/SecondsCount.h"
#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/ScreenHelpers.h"
#include "gui/GuiRect.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace N_ChartGUI {

int iParseColor(const std::string& s) {
    // Position in the table is the palette index. Slot 14 has no name, and the null test below
    // keeps it out of the string comparison; the fallback return supplies that index instead.
    static const char* const k[] = {"黑",   "藍",   "綠",   "青綠",   "紅",     "洋紅",   "棕",   "亮灰",
                                    "暗灰", "亮藍", "亮綠", "亮青綠", "亮紅",   "亮洋紅", nullptr, "白"};
    for (int i = 0; i < 16; ++i)
        if (k[i] && s == k[i]) return i;
    return 14;
}

void vParseColors(const std::vector<std::string>& vNames, std::vector<int>& vOut) {
    vOut.clear();
    for (const std::string& s : vNames) vOut.push_back(iParseColor(s));
}

// With 2 decimals, 5 becomes "005", is padded to "     005", and its last two digits turn into
// small ones. Eight characters is a minimum, so a longer number widens the label.
std::string sValueLabel(int iValue, int iDecimals) {
    if (iDecimals < 0) iDecimals = 0;
    char szDigits[32], szText[40];
    std::snprintf(szDigits, sizeof szDigits, "%0*d", iDecimals + 1, iValue);
    std::snprintf(szText, sizeof szText, "%8s", szDigits);
    std::string s(szText);
    // The std::min keeps the unsigned start index from wrapping when there are more decimals than
    // characters. Only digits are shifted, by 32 codes, so padding and a sign stay as they are.
    for (size_t i = s.size() - std::min<size_t>(size_t(iDecimals), s.size()); i < s.size(); ++i)
        if (s[i] >= '0' && s[i] <= '9') s[i] = static_cast<char>(s[i] - 32);
    return s;
}

// A time of day of 32400 gives "9", while 33000 is not a whole hour and gives an empty string,
// which vDrawXLabel takes as no label.
std::string sTimeLabel(int iTime) {
    char sz[16] = {};
    if (iTime < 86400) {
        if (iTime % 3600 == 0) std::snprintf(sz, sizeof sz, "%d", iTime / 3600);
        return sz;
    }
    // The chart's time line is the market clock's seconds count less 46800
    // (its session look-ups place days that way): labels read the market's
    // wall clock from it, whatever zone the machine runs in.
    T_PacketDate d{};
    T_PacketTime t{};
    // Widened to 64 bits before the addition, so a time stamp near the int limit cannot overflow.
    vSecondsToDateTime(static_cast<int64_t>(iTime) + 46800, d, t);
    if (t.byMinute != 0) return {};
    if (t.byHour == 0) std::snprintf(sz, sizeof sz, "%d/%d", d.byMonth, d.byDay);
    else std::snprintf(sz, sizeof sz, "%d", t.byHour);
    return sz;
}

int C_BaseChartGraph::iFontHeight() const { return m_pPen && m_pPen->m_pFont ? m_pPen->m_pFont->m_nSize : 16; }

void C_BaseChartGraph::vText(int x, int y, const std::string& s, int iColor) {
    if (!m_pPen) return;
    m_pPen->m_dwColor = static_cast<uint32_t>(iColor);
    m_pPen->m_iColorKind = COLOR_KIND_INDEX;
    m_pPen->vTextOut(x, y, s);
}

// Pads with colour 14 up to n entries but does not cut a longer list. The legend loop depends on
// that, since it shows no more legends than there are colours.
void C_BaseChartGraph::vSetColorsUpTo(size_t n) {
    if (m_pOption) vParseColors(m_pOption->vLineColors, m_vColors);
    else m_vColors.clear();
    while (m_vColors.size() < n) m_vColors.push_back(14);
}

// Keeps the corners for drawing and gives the base control the same area as position and size. The
// plot area is not updated here; vComputePlotRect has to follow.
void C_BaseChartGraph::vSetPaneRect(int iLeft, int iTop, int iRight, int iBottom) {
    m_iLeft = iLeft;
    m_iTop = iTop;
    m_iRight = iRight;
    m_iBottom = iBottom;
    const N_GUI::T_SignedRect r = N_GUI::vRectFromCorners(iLeft, iTop, iRight, iBottom);
    C_Control::vSetRect(r.x, r.y, r.w, r.h);
}

// A negative band counts as 0, so the plot never extends outside the pane. Both calls at the end
// are virtual, and vSetScaleRanges needs the plot edges computed just above.
void C_BaseChartGraph::vComputePlotRect() {
    m_iPlotLeft = m_iLeft + std::max(0, m_iBandLeft);
    m_iPlotRight = m_iRight - std::max(0, m_iBandRight);
    m_iPlotTop = m_iTop + std::max(0, m_iBandTop);
    m_iPlotBottom = m_iBottom - std::max(0, m_iBandBottom);
    vSetScaleRanges();
    vSetColors();
}

void C_BaseChartGraph::vSetScaleRanges() {
    if (m_pAxis) m_pAxis->rScale().vSetPixelRange(m_iPlotRight - m_iMarginRight, m_iPlotLeft + m_iMarginLeft);
    if (C_ScaleY_* p = pScaleY()) p->vSetPixelRange(m_iPlotBottom - m_iMarginBottom, m_iPlotTop + m_iMarginTop);
}

void C_BarChartGraph::vSetScaleRanges() {
    C_BaseChartGraph::vSetScaleRanges();
    // Replaces the y range the base call has just set: bars end 3 pixels above the plot's bottom
    // whatever m_iMarginBottom says. The x range from the base call stays.
    if (C_ScaleY_* p = pScaleY()) p->vSetPixelRange(m_iPlotBottom - 3, m_iPlotTop + m_iMarginTop);
}

void C_TwoBarChartGraph::vSetScaleRanges() {
    C_BaseChartGraph::vSetScaleRanges();
    if (C_ScaleY_* p = pScaleY()) p->vSetPixelRange(m_iPlotBottom - 3, m_iPlotTop + m_iMarginTop);
}

void C_BaseChartGraph::vRedraw() {
    vDrawFrame();
    vDrawSeries();
}

void C_BaseChartGraph::vDrawTitle() {
    if (!m_pOption) return;
    const int f = m_pOption->iFrameWidth;
    const int y = m_iPlotTop + f + 1;
    const int iHalf = iFontHeight() / 2;
    // The title wins over the legend: with bShowTitle set the function returns before the legend,
    // even if the corner text matches neither case.
    if (m_pOption->bShowTitle) {
        const std::string& s = m_pOption->sTitle;
        // Text width is bytes times half the font height, as a Big5 character has two bytes and is
        // twice as wide as a digit. Four bytes at height 16 take 32 pixels.
        if (m_pOption->sTitleCorner == "左上角") vText(m_iPlotLeft + f + 1, y, s, 14);
        else if (m_pOption->sTitleCorner == "右上角") vText(m_iPlotRight - int(s.size()) * iHalf - f - 1, y, s, 14);
        return;
    }
    if (!m_pOption->bShowLegend) return;
    const size_t n = std::min(m_vColors.size(), m_pOption->vLegends.size());
    if (m_pOption->sLegendCorner == "左上角") {
        int x = m_iPlotLeft;
        for (size_t i = 0; i < n; ++i) {
            vText(x + f + 1, y, m_pOption->vLegends[i], m_vColors[i]);
            x += int(m_pOption->vLegends[i].size()) * iHalf;
        }
    } else if (m_pOption->sLegendCorner == "右上角") {
        int x = m_iPlotRight;
        // Runs from the last legend to the first, moving left, so the names still read in list
        // order and the last one ends at the right edge.
        for (size_t i = n; i-- > 0;) {
            x -= int(m_pOption->vLegends[i].size()) * iHalf;
            vText(x - f - 1, y, m_pOption->vLegends[i], m_vColors[i]);
        }
    }
}

void C_BaseChartGraph::vDrawXLabel(int x, int y, int iTime) {
    const std::string s = sTimeLabel(iTime);
    if (s.empty()) return;
    const int h = iFontHeight();
    // The label ends at the grid line's x and stands on y, so it lies to the left of its line.
    vText(x - int(s.size()) * (h / 2), y - h, s, 7);
}

void C_BaseChartGraph::vDrawYLabel(int x, int y, int iValue) {
    if (!m_pData) return;
    const int h = iFontHeight();
    int iColor = 7;
    if (!m_pOption || m_pOption->bShowReference) {
        const int r = m_pData->iReference;
        iColor = iValue > r ? 12 : iValue < r ? 11 : 15;
    }
    int iBox = 0;
    // Limit colours apply only when both limits are known; they override the colour chosen from
    // the reference.
    if (m_pData->iLimitUp != 0 && m_pData->iLimitDown != 0) {
        if (iValue == m_pData->iLimitUp) iBox = 4, iColor = 14;
        else if (iValue == m_pData->iLimitDown) iBox = 9, iColor = 14;
    }
    const int y0 = y - h / 2;
    vSetFillStyle(1, static_cast<uint32_t>(iBox));
    // Eight half-width cells, the width of a normal sValueLabel text: 64 pixels at font height 16.
    // The fill also erases what was under the label.
    vDrawBar(x, y0, x + (h / 2) * 8 - 1, y0 + h - 1);
    vText(x, y0, sValueLabel(iValue, m_pData->iDecimals), iColor);
}

void C_BaseChartGraph::vDrawFrame() {
    vSetFillStyle(1, 0);
    vDrawBar(m_iLeft, m_iTop, m_iRight, m_iBottom);
    vDrawTitle();
    vSetColor(7);
    vSetLineStyle(1, 0, 1);
    const int h = iFontHeight();
    C_ScaleY_* pY = pScaleY();
    // A non-null pY already proves that pScaleY exists, so the grid line object can be reached
    // through it below.
    if (m_pData && m_pAxis && pY) {
        C_ScaleX_& rX = m_pAxis->rScale();
        rX.vDrawGaps(m_iPlotTop, m_iPlotBottom);
        vSetColor(7);
        std::vector<int> vTimes;
        rX.vGetGridTimes(vTimes);
        for (int t : vTimes) {
            const int x = rX.iTimeToX(t);
            vDrawLine(x, m_iPlotTop, x, m_iPlotBottom);
            if (!m_pOption || m_pOption->bShowTimeLabels) vDrawXLabel(x, m_iBottom, t);
        }
        std::vector<int> vValues;
        m_pData->pScaleY->m_pDotLine->vGetGridValues(vValues);
        const int iRefY = pY->iValueToY(m_pData->iReference);
        const bool bLabels = !m_pOption || m_pOption->bShowValueLabels;
        for (int v : vValues) {
            const int y = pY->iValueToY(v);
            // Leaves out grid lines whose label would overlap the reference label. With height 16
            // and the reference at y 200, a line at 190 is dropped and one at 216 stays; one
            // exactly on the reference row is kept.
            if (std::abs(y - iRefY) < h && y != iRefY) continue;
            vSetColor(7);
            vSetLineStyle(1, 0, 1);
            vDrawLine(m_iPlotLeft + 1, y, m_iPlotRight - 1, y);
            if (v != m_pData->iReference && bLabels) vDrawYLabel(m_iLeft, y, v);
        }
        // minmax_element on an empty list would return iterators that must not be read. Without
        // grid values the reference line is therefore not drawn either.
        if (!vValues.empty()) {
            const auto [pLow, pHigh] = std::minmax_element(vValues.begin(), vValues.end());
            // The zero line appears only when the grid reaches from below zero to zero or above.
            if (*pLow < 0 && *pHigh >= 0) {
                vSetColor(10);
                vSetLineStyle(0, 0, 1);
                const int y = pY->iValueToY(0);
                vDrawLine(m_iPlotLeft + 1, y, m_iPlotRight - 1, y);
                vSetColor(7);
                vSetLineStyle(1, 0, 1);
            }
            const bool bReference = !m_pOption || m_pOption->bShowReference;
            // A reference price outside the pane draws neither line nor label.
            if (bReference && iRefY > m_iTop && iRefY < m_iBottom) {
                vSetColor(15);
                vSetLineStyle(0, 0, 1);
                vDrawLine(m_iPlotLeft + 1, iRefY, m_iPlotRight - 1, iRefY);
                if (bLabels) vDrawYLabel(m_iLeft, iRefY, m_pData->iReference);
            }
        }
    }
    vSetLineStyle(0, 0, 1);
    const int iWidth = m_pOption ? m_pOption->iFrameWidth : 3;
    vSetColor((m_pOption ? m_pOption->iFrameColor : 15) & 0x0F);
    // Nested rectangles grow inward from the plot edge, after the grid so that they cover the ends
    // of its lines.
    for (int f = 0; f < iWidth; ++f) vDrawRectangle(m_iPlotLeft + f, m_iPlotTop + f, m_iPlotRight - f, m_iPlotBottom - f);
}

// Uses find, so asking for an absent series does not create an empty one. The pointer refers into
// mapColumns and is valid only until that entry is cleared or removed.
const T_Columns* C_BaseChartGraph::pColumnsToDraw(const std::string& sName, int iColor) {
    if (!m_pData || !pScaleY()) return nullptr;
    auto it = m_pData->mapColumns.find(sName);
    if (it == m_pData->mapColumns.end() || it->second.empty()) return nullptr;
    vSetColor(iColor);
    vSetLineStyle(0, 0, 1);
    return &it->second;
}

void C_BaseChartGraph::vDrawSeriesLine(const std::string& sName, int iColor, int iThickness) {
    const T_Columns* pc = pColumnsToDraw(sName, iColor);
    if (!pc) return;
    C_ScaleY_* pY = pScaleY();
    const bool bJoin = m_pOption && m_pOption->bJoinMissing;
    const T_Columns& c = *pc;
    for (auto k = c.begin(); k != c.end(); ++k) {
        const int x = k->first;
        const T_PixelColumn& p = k->second;
        N_Frame::vDrawThickLine(x, pY->iValueToY(p.iHigh), x, pY->iValueToY(p.iLow), iThickness);
        auto n = std::next(k);
        if (n == c.end()) break;
        // Columns are joined only if their point indexes follow on: one ending at point 14 joins
        // one starting at 15, but not one starting at 17 unless bJoinMissing is set.
        if (bJoin || n->second.iLowIndex == p.iHighIndex + 1)
            N_Frame::vDrawThickLine(x, pY->iValueToY(p.iLast), n->first, pY->iValueToY(n->second.iFirst), iThickness);
    }
}

// Bars run from the row of value 0 to the column's extreme. With bLowest, a column holding -30 and
// -80 is drawn to -80.
void C_BaseChartGraph::vDrawSeriesBars(const std::string& sName, int iColor, int iThickness, bool bLowest) {
    const T_Columns* pc = pColumnsToDraw(sName, iColor);
    if (!pc) return;
    C_ScaleY_* pY = pScaleY();
    const int iBase = pY->iValueToY(0);
    for (const auto& [x, p] : *pc) {
        // std::clamp requires the plot top not to lie below the plot bottom, so the bands must fit
        // into the pane height.
        const int y = std::clamp(pY->iValueToY(bLowest ? p.iLow : p.iHigh), m_iPlotTop, m_iPlotBottom);
        if (y != iBase) N_Frame::vDrawThickLine(x, iBase, x, y, iThickness);
    }
}

namespace {
int iThickness(const T_TickPaneOption* p) { return p ? p->iLineThickness : 1; }
bool bShowSub(const T_TickPaneOption* p) { return !p || p->bShowSub; }
}  // namespace

void C_BendLineChartGraph::vDrawSeries() { vDrawSeriesLine(kszMainSeries, iColorAt(0), iThickness(m_pOption)); }

void C_TwoBendLineChartGraph::vDrawSeries() {
    // The sub series goes first so that the main series is drawn over it where they cross.
    if (bShowSub(m_pOption)) vDrawSeriesLine(kszSubSeries, iColorAt(1), iThickness(m_pOption));
    vDrawSeriesLine(kszMainSeries, iColorAt(0), iThickness(m_pOption));
}

void C_BarChartGraph::vDrawSeries() { vDrawSeriesBars(kszMainSeries, iColorAt(0), iThickness(m_pOption), false); }

void C_TwoBarChartGraph::vDrawSeries() {
    if (bShowSub(m_pOption)) vDrawSeriesBars(kszSubSeries, iColorAt(1), iThickness(m_pOption), true);
    vDrawSeriesBars(kszMainSeries, iColorAt(0), iThickness(m_pOption), false);
}

}  // namespace N_ChartGUI
