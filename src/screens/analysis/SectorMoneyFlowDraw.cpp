// The sector money flow's drawing: the layout, the overview of every
// sector's two bars with its labels and the selected sector's values, and
// the detail chart of one sector's shares with its XOR cursor.
#include "screens/analysis/SectorMoneyFlowScreen.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/ScreenFrame.h"
#include "gui/QuoteCellPainter.h"
#include "platform/Big5.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace N_Analysis {

namespace {

// Font height in pixels, 16 when the app reports none. The layout of both charts is built from it
// and its half and quarter, so the divisions need it positive.
int iFont() { return iGetFontSize() > 0 ? iGetFontSize() : 16; }

void vFill(int x1, int y1, int x2, int y2, int iColor) {
    // Corners are inclusive. A rectangle turned inside out counts as empty and is skipped, so
    // callers can pass computed edges without testing them.
    if (x2 < x1 || y2 < y1) return;
    vSetFillStyle(1, static_cast<uint32_t>(iColor));
    vDrawBar(x1, y1, x2, y2);
}

// The background pattern in colour 8, framed when the pattern is not solid.
void vPattern(int x1, int y1, int x2, int y2) {
    if (x2 < x1 || y2 < y1) return;
    N_Frame::vDrawBoxWithFill(x1, y1, x2, y2, 8, N_Frame::iGetBoxPattern() != 1);
}

void vDotted(int x1, int y1, int x2, int y2, int iColor) {
    vSetColor(iColor);
    // The pattern 0x1111 has one bit in four set. The solid style is put back after the line,
    // because the drawing code that follows relies on it.
    vSetLineStyle(1, 0x1111, 1);
    vDrawLine(x1, y1, x2, y2);
    vSetLineStyle(0, 0, 1);
}

// A name's first six bytes, never half a double-byte character.
std::string sShortName(const std::string& s) { return sShortenedText(s, 6); }

// Characters one below the other from (x, y), F apart, in one colour.
void vVerticalText(int x, int y, const std::string& s, int iColor) {
    const int F = iFont();
    for (size_t i = 0; i < s.size();) {
        // Steps by whole characters, so a double-byte one is drawn in one piece. The minimum of 1
        // keeps the loop moving if the length comes back as 0.
        const size_t n = std::max<size_t>(N_Platform::uBig5CharLen(s, i), 1);
        vTextOut(x, y, s.substr(i, n), static_cast<uint32_t>(iColor));
        y += F;
        i += n;
    }
}

// "%s:" captions and units of the legend lines.
void vLegendLine(int X0, int D, int y, int o, int iSquareColor, const char* pszCaption, const char* pszUnit,
                 bool bRightTotal) {
    const int F = iFont(), h = F / 2, q = F / 4;
    (void)o;
    // The colour square is inset by a quarter font on each side: with F = 16, q is 4 and the side
    // is 8.
    const int side = F - 2 * q;
    vFill(X0 + 3 * F + q, y + q, X0 + 3 * F + q + side - 1, y + q + side - 1, iSquareColor);
    vTextOut(X0 + 4 * F, y, std::string(pszCaption) + ":", 10);
    vTextOut(X0 + 3 * F + 21 * h, y, pszUnit, 10);
    if (!bRightTotal) return;
    vTextOut(X0 + 3 * F + D + 5 * h, y, std::string("總") + pszCaption + ":", 13);
    vTextOut(X0 + 4 * F + D + 24 * h, y, pszUnit, 13);
}

}  // namespace

// Each column needs the font width and at least 3 pixels of gap. A width of 800 with F = 16 holds
// 800 / 19 = 42 columns, cut down to the sector count when there are fewer.
int C_SectorMoneyFlowScreen::iVisibleColumns() const {
    const int F = iFont();
    return std::min(iSectorCount(), iGetScreenWidth() / (F + 3));
}

int C_SectorMoneyFlowScreen::iColumnLeft(int c) const {
    const int F = iFont(), cols = std::max(iVisibleColumns(), 1);
    // Spreads the free width evenly before, between and after the columns. Width 800, F = 16 and
    // 20 columns give g = 480 / 21 = 22, so column 2 starts at 22 + 2 * 38 = 98.
    const int g = (iGetScreenWidth() - F * cols) / (cols + 1);
    return m_iX0 + g + c * (g + F);
}

// Only the label boxes under the bars respond; the bars and the gaps between columns give −1. The
// result is a screen column, which still needs m_iFirst added, modulo the sector count, to become
// a sector.
int C_SectorMoneyFlowScreen::iColumnAt(int x, int y) const {
    const int F = iFont();
    if (y < m_iYb + 2 || y > m_iYb + 2 + 3 * F) return -1;
    for (int c = 0; c < iVisibleColumns(); ++c)
        if (x >= iColumnLeft(c) && x < iColumnLeft(c) + F) return c;
    return -1;
}

void C_SectorMoneyFlowScreen::vLayout() {
    const int F = iFont(), q = F / 4, h = F / 2;
    // Only a known frame mode (0-5) or code (15, 12, 10, 8) reaches the
    // frame; anything else read from the file takes the default.
    static const int kModes[4] = {5, 3, 1, 0};
    const int c = m_tState.cFrameMode;
    int iMode = c >= 0 && c <= 5 ? c : N_Frame::iFrameModeOfCode(c, kModes);
    if (iMode < 0) iMode = 5;
    m_pFrame->m_iMode = iMode;
    // The frame is laid out first because its top edge fixes m_iYBottom, from which the areas
    // above are measured.
    m_pFrame->vLayout();
    m_iX0 = 0;
    m_iX1 = iGetScreenWidth() - 1;
    m_iD = (m_iX1 - 4 * F - m_iX0) / 2;
    m_iYBottom = m_pFrame->m_iFrameTop - 1 - 1;
    // Stacked from the bottom up: an information box of three text lines with margins, then room
    // for the time line and the label box, then the bar area. With F = 16 the box starts 64 pixels
    // above m_iYBottom and the bar area ends 67 above that.
    m_iYl = m_iYBottom - 3 * F - 4 * q;
    m_iYb = m_iYl - 4 * F - 3;
    m_iYt = 3 * h - 3;
}

void C_SectorMoneyFlowScreen::vDrawTitle() {
    const int F = iFont(), h = F / 2, W = iGetScreenWidth();
    vFill(W / 2 - 8 * F, 0, W / 2 + 8 * F - 1, F - 1, 0);
    const std::string s = pszViewTitle(m_byView);
    // Centres the title by counting half a font width for each byte, so a double-byte character
    // takes a full width. The strip is cleared first, because titles differ in length between
    // views.
    vTextOut(W / 2 - static_cast<int>(s.size()) * h / 2, 0, s, 15);
}

// Draws the parts that do not depend on the current window. vRedrawOverview then fills in the bars
// and figures, and can be repeated without this step.
void C_SectorMoneyFlowScreen::vDrawOverviewFrame() {
    const int F = iFont();
    vFill(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 0);
    vDrawTitle();
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    vPattern(m_iX0, m_iYt, m_iX1, m_iYb);
    vSetColor(12);
    vSetLineStyle(0, 0, 1);
    vDrawRectangle(m_iX0, m_iYb + 1, m_iX1, m_iYb + 3 * F + 2);
    const int n = iSectorCount();
    for (int c = 0; c < iVisibleColumns(); ++c) {
        // Columns wrap round the sector list: with 30 sectors and m_iFirst = 28, column 3 shows
        // sector 1. With no sectors there are no columns either, so the modulo never sees 0.
        const int s = (m_iFirst + c) % n;
        vVerticalText(iColumnLeft(c), m_iYb + 2, sShortName(pSector(s)->sName()), s == m_iSelected ? 10 : 14);
    }
    vTextOut(m_iX0, m_iYl - F, "統計時間:", 15);
    vPattern(m_iX0, m_iYl, m_iX1, m_iYBottom);
    const int h = F / 2;
    // The square colours 1 and 14 are the ones vDrawColumn uses for the lots and turnover bars,
    // and must change together with them.
    vLegendLine(m_iX0, m_iD, m_iYl + h, 0, 1, "成交張數", "張", true);
    vLegendLine(m_iX0, m_iD, m_iYl + h + F, 1, 14, "成交金額", "億", true);
    m_pFrame->bUpdate(1);
}

// Draws one column: its label, then the lots bar on the left half and the turnover bar on the
// right half. It clears only the label box, so the bar area has to be repainted by the caller, as
// vRedrawOverview does.
void C_SectorMoneyFlowScreen::vDrawColumn(int c, bool bSelected) {
    const int F = iFont(), h = F / 2, n = iSectorCount();
    if (n <= 0 || c < 0 || c >= iVisibleColumns()) return;
    const int s = (m_iFirst + c) % n;
    const int xc = iColumnLeft(c);
    // The label.
    vFill(xc, m_iYb + 2, xc + F - 1, m_iYb + 3 * F + 1, 0);
    vVerticalText(xc, m_iYb + 2, sShortName(pSector(s)->sName()), bSelected ? 10 : 14);
    // Without a scale or with an empty total the label is all that can be drawn; this also keeps
    // the division by m_iScale below valid.
    if (m_iScale <= 0 || m_lSumA <= 0 || m_lSumB <= 0) return;
    const int iRange = m_iYb - m_iYt - F;
    // Maps a whole-percent share to a height. With a range of 200 pixels and a scale of 25, a
    // share of 10 lies 10 * 200 / 25 = 80 pixels above the base.
    auto top = [&](int p) { return m_iYb - p * iRange / m_iScale; };
    const int tA = top(iLotsShare(s)), tB = top(iTurnoverShare(s));
    // Each bar is raised by half a font over its computed top, so a sector with share 0 still
    // shows a short stub.
    vFill(xc, tA - h, xc + h - 1, m_iYb - 1, 1);
    vFill(xc + h, tB - h, xc + 2 * h - 1, m_iYb - 1, 14);
    if (bSelected) {
        vSetColor(11);
        vSetLineStyle(0, 0, 1);
        vDrawRectangle(xc, tA - h, xc + h - 1, m_iYb - 1);
        vDrawRectangle(xc + h, tB - h, xc + 2 * h - 1, m_iYb - 1);
    }
    vSetTextColorIndex(14);
    vSetColor(14);
    // At the higher bar's top (the formula's, above its half-font cap) less
    // F: the tallest bar's text stays inside the bar area, which each redraw clears.
    vOutTextXY8x8(xc + h - 16, std::min(tA, tB) - F, sBarShareText(fTurnoverShare(s)));
}

// Repaints the bar area and the figures for window m_iTime. It needs m_iDetail to be 0, since
// vComputeSectorFlows otherwise fills the detail series and leaves the overview values as they
// were.
void C_SectorMoneyFlowScreen::vRedrawOverview() {
    const int F = iFont(), h = F / 2;
    vPattern(m_iX0, m_iYt, m_iX1, m_iYb);
    // Must come before the totals, columns and selected values, which all read the sums and arrays
    // it fills.
    vComputeSectorFlows();
    vFill(m_iX0 + 5 * F, m_iYl - F, m_iX0 + 8 * F - 1, m_iYl - 1, 0);
    vTextOut(m_iX0 + 5 * F, m_iYl - F, sWindowTime(m_iTime), 15);
    const int xr = m_iX0 + 3 * F + m_iD + 17 * h;
    N_GUI::vDrawIntCell(xr, m_iYl + h, m_lSumA, 15, 8);
    // The sum is 64-bit while the cell is given a 32-bit number, so a larger total is held at
    // 2147483647 instead of wrapping to a negative one.
    N_GUI::vDrawPrice3Cell(xr, m_iYl + h + F, static_cast<int32_t>(std::min<int64_t>(m_lSumB, 0x7FFFFFFF)), 14, 8);
    const int n = iSectorCount();
    for (int c = 0; c < iVisibleColumns(); ++c) vDrawColumn(c, (m_iFirst + c) % n == m_iSelected);
    vDrawSelectedInfo();
}

// Repaints only the selected sector's part of the information box, from values already computed.
// The indexes into m_vA and m_vB are valid because pSector has accepted the same number.
void C_SectorMoneyFlowScreen::vDrawSelectedInfo() {
    const int F = iFont(), h = F / 2;
    const int x1 = m_iX0 + 9 * F, y1 = m_iYl + h;
    I_SectorFlowSector* p = pSector(m_iSelected);
    if (!p) return;
    vPattern(m_iX0 + h, y1, m_iX0 + h + 2 * F - 1, y1 + 3 * F);
    vVerticalText(m_iX0 + h, y1, sShortName(p->sName()), 14);
    const size_t s = static_cast<size_t>(m_iSelected);
    const int xs = x1 + 11 * h;
    N_GUI::vDrawIntCell(x1, y1, m_vA[s], 15, 8);
    vPattern(xs, y1, xs + 9 * h - 1, y1 + F - 1);
    // The cell has just been cleared, so a zero total leaves it blank rather than showing a share
    // of nothing.
    if (m_lSumA != 0) vTextOut(xs, y1, sInfoShareText(fLotsShare(m_iSelected)), 15);
    N_GUI::vDrawPrice3Cell(x1, y1 + F, m_vB[s], 14, 8);
    vPattern(xs, y1 + F, xs + 9 * h - 1, y1 + 2 * F - 1);
    if (m_lSumB != 0) vTextOut(xs, y1 + F, sInfoShareText(fTurnoverShare(m_iSelected)), 14);
    // The electronics line is wiped on each call, because the sector selected before may have been
    // an electronics one and this one may not be.
    vPattern(m_iX0 + 4 * F, y1 + 2 * F, m_iX1 - 1, y1 + 3 * F - 1);
    if (bIsElectronicsSector(m_iSelected)) {
        const int64_t l = lElectronicsTurnover();
        vTextOut(m_iX0 + 4 * F, y1 + 2 * F, "  電子類:", 10);
        vTextOut(m_iX0 + 3 * F + 21 * h, y1 + 2 * F, "億", 10);
        N_GUI::vDrawPrice3Cell(x1, y1 + 2 * F, static_cast<int32_t>(std::min<int64_t>(l, 0x7FFFFFFF)), 14, 8);
        if (m_lSumB != 0)
            vTextOut(xs, y1 + 2 * F,
                     sInfoShareText(static_cast<float>(l) * 100.0f / static_cast<float>(m_lSumB)), 14);
    }
}

// ---- detail chart

int C_SectorMoneyFlowScreen::iDetailUnitLimit() const {
    const int S = iGetTradingMinutes() > 0 ? iGetTradingMinutes() : 270;
    return bFiveMinutes() ? S / 5 : S;
}

// m_fPx is the width of five minutes, so a one-minute unit takes a fifth of it. Five-minute unit
// 10 and one-minute unit 50 thus fall on the same spot, apart from rounding.
int C_SectorMoneyFlowScreen::xDetail(int i) const {
    const float fStep = bFiveMinutes() ? m_fPx : m_fPx / 5.0f;
    return m_iLeft + static_cast<int>(static_cast<float>(i) * fStep);
}

void C_SectorMoneyFlowScreen::vLayoutDetailChart() {
    const int F = iFont(), h = F / 2, W1 = iGetScreenWidth() - 1;
    const int S = iGetTradingMinutes() > 0 ? iGetTradingMinutes() : 270;
    // An extra margin of about a fortieth of the plot width, applied on both sides so that the
    // first and last units keep clear of the border.
    const float m = static_cast<float>((W1 - 3 * (F + h) - 14) / 40) + 0.5f;
    m_iLeft = static_cast<int>(static_cast<float>(3 * (F + 1)) + m);
    m_iRight = static_cast<int>(static_cast<float>(W1 - 3 * h - 11) - m);
    // Width of one five-minute unit: for a 270-minute day the plot is divided into 54 parts. The
    // division is done in floating point, so the rounding error does not add up along the axis.
    m_fPx = static_cast<float>(m_iRight - m_iLeft) / (static_cast<float>(S) / 5.0f);
    m_iTop = 5 * h - 17;
    // Measured from m_iYBottom, so vLayout must have run before this.
    m_iBottom = m_iYBottom - 5 * F - 6;
    m_iSplit = 2 * ((m_iBottom - m_iTop) / 3);
}

void C_SectorMoneyFlowScreen::vDrawDetailFrame() {
    const int F = iFont(), h = F / 2, q = F / 4, W1 = iGetScreenWidth() - 1;
    // Clears down to m_iYBottom only; the frame below is refreshed separately at the end.
    vFill(0, 0, W1, m_iYBottom, 0);
    vDrawTitle();
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    vTextOut(m_iX0, m_iYl - F, "統計時間:", 15);
    vPattern(m_iX0, m_iYl, m_iX1, m_iYBottom - 2);
    vSetColor(14);
    vSetLineStyle(0, 0, 1);
    vDrawLine(0, m_iYBottom - 1, W1, m_iYBottom - 1);
    if (I_SectorFlowSector* p = pSector(m_iSelected))
        vVerticalText(m_iX0 + h, m_iYl + h, sShortName(p->sName()), 14);
    // One row for each legend line: the window's own figures, then cumulative turnover, then
    // cumulative lots. vDrawDetailInfo places its numbers by the same row order, so the two must
    // stay in step.
    static const struct {
        int iSquare;
        const char *pszLeft, *pszLeftUnit, *pszRight, *pszRightUnit;
        bool bTotal;
    } kLines[3] = {{1, "成交張數", "張", "成交金額", "億", false},
                   {14, "累計成交", "億", "累計成交", "億", true},
                   {12, "累計成交", "張", "累計成交", "張", true}};
    for (int k = 0; k < 3; ++k) {
        const int y = m_iYl + h + k * F;
        const int side = F - 2 * q;
        vFill(m_iX0 + 3 * F + q, y + q, m_iX0 + 3 * F + q + side - 1, y + q + side - 1, kLines[k].iSquare);
        vTextOut(m_iX0 + 4 * F, y, std::string(kLines[k].pszLeft) + ":", 10);
        vTextOut(m_iX0 + 3 * F + 21 * h, y, kLines[k].pszLeftUnit, 10);
        const std::string sRight = kLines[k].bTotal ? std::string("總") + kLines[k].pszRight : kLines[k].pszRight;
        vTextOut(m_iX0 + 3 * F + m_iD + 5 * h, y, sRight + ":", 13);
        vTextOut(m_iX0 + 4 * F + m_iD + 24 * h, y, kLines[k].pszRightUnit, 13);
    }
    m_pFrame->bUpdate(1);
}

void C_SectorMoneyFlowScreen::vDrawDetailInfo() {
    const int F = iFont(), h = F / 2;
    vFill(m_iX0 + 5 * F, m_iYl - F, m_iX0 + 8 * F - 1, m_iYl - 1, 0);
    vTextOut(m_iX0 + 5 * F, m_iYl - F, sWindowTime(m_iCursor), 15);
    const int x1 = m_iX0 + 9 * F, xs = x1 + 11 * h, xr = m_iX0 + 3 * F + m_iD + 17 * h, y = m_iYl + h;
    // The cursor is clamped before it is used as an index into the share arrays.
    const size_t P = static_cast<size_t>(std::clamp(m_iCursor, 0, kSeries - 1));
    N_GUI::vDrawIntCell(x1, y, m_iCursorLots, 15, 8);
    vPattern(xs, y, xs + 9 * h - 1, y + F - 1);
    // This share is already in percent. The two series shares below are stored in hundredths of a
    // percent and are divided by 100 first.
    vTextOut(xs, y, sInfoShareText(m_fWindowLotsShare), 15);
    N_GUI::vDrawPrice3Cell(xr, y, m_iCursorTurnover, 15, 8);
    N_GUI::vDrawPrice3Cell(x1, y + F, static_cast<int32_t>(m_fCumTurnover), 14, 8);
    vPattern(xs, y + F, xs + 9 * h - 1, y + 2 * F - 1);
    vTextOut(xs, y + F, sInfoShareText(m_afTurnoverShare[P] / 100.0f), 14);
    // Held at 2.1e9, a little under the 32-bit limit of 2147483647, because converting a larger
    // float to int32_t is undefined.
    N_GUI::vDrawPrice3Cell(xr, y + F, static_cast<int32_t>(std::min(m_fMarketTurnover, 2.1e9f)), 14, 8);
    N_GUI::vDrawIntCell(x1, y + 2 * F, static_cast<int64_t>(m_fCumLots), 12, 8);
    vPattern(xs, y + 2 * F, xs + 9 * h - 1, y + 3 * F - 1);
    vTextOut(xs, y + 2 * F, sInfoShareText(m_afLotsShare[P] / 100.0f), 12);
    N_GUI::vDrawIntCell(xr, y + 2 * F, static_cast<int64_t>(m_fMarketLots), 12, 8);
}

// Draws the turnover share as a line in the upper pane and the lots share as bars in the lower
// one. It only reads the series and bounds, so vComputeSectorFlows must have filled them in detail
// mode.
void C_SectorMoneyFlowScreen::vDrawDetailChart() {
    const int F = iFont(), h = F / 2, W1 = iGetScreenWidth() - 1;
    const int xl = 3 * F + 3, xr = W1 - 3 * h - 11;
    const int S = iGetTradingMinutes() > 0 ? iGetTradingMinutes() : 270;
    vFill(0, m_iTop - 3, W1, m_iBottom + 3, 0);
    vSetColor(15);
    vSetLineStyle(0, 0, 1);
    // Three nested rectangles, one pixel apart, make a border 3 pixels thick that lies outside the
    // plot.
    for (int i = 1; i <= 3; ++i) vDrawRectangle(xl - i, m_iTop - i, xr + i, m_iBottom + i);
    vDrawLine(xl, m_iSplit + 10, xr, m_iSplit + 10);
    // One dotted line for each hour, which is 12 five-minute units. A 270-minute day gives 54 / 12
    // = 4, so five lines, from 0 to 4.
    for (int i = 0; i <= S / 5 / 12; ++i) {
        const int x = m_iLeft + static_cast<int>(std::floor(static_cast<float>(i) * m_fPx * 12.0f + 0.5f));
        vDotted(x, m_iTop, x, m_iBottom, 7);
    }
    // Nothing is plotted beyond the current window or the end of the day.
    const int iLimit = std::min(m_iTime, iDetailUnitLimit());
    // The upper pane: the turnover share between its bounds.
    const int iMax = static_cast<int>(m_fTurnoverMax), iMin = static_cast<int>(m_fTurnoverMin);
    auto label = [&](int y, float v) {
        vFill(h, y - h, h + 3 * F - 1, y + h - 1, 0);
        char sz[32];
        // Shares are held in hundredths of a percent, so 2500 is labelled "25.00".
        std::snprintf(sz, sizeof sz, "%2.2f", static_cast<double>(v / 100.0f));
        vTextOut(h, y - h, sz, 7);
    };
    // Equal whole-number bounds would divide by zero in yUpper. When they differ the float bounds
    // differ as well, which covers yLine too.
    if (iMax != 0 && iMin >= 0 && iMax != iMin) {
        const int yBase = m_iSplit - h, yRange = m_iSplit - h - m_iTop - h;
        auto yUpper = [&](float v) { return yBase - (static_cast<int>(v) - iMin) * yRange / (iMax - iMin); };
        // Grid lines at the largest, middle and smallest share: bounds of 2500 and 1500 give u =
        // 500 and lines at 2500, 2000 and 1500.
        const int u = (iMax - iMin) / 2;
        for (int v : {iMax, iMax - u, iMax - 2 * u}) {
            const int y = yUpper(static_cast<float>(v));
            if (v == iMax && y <= m_iTop) continue;
            vDotted(xl, y, xr, y, 7);
            label(y, static_cast<float>(v));
        }
        // The line from top + 12 (largest) to split (smallest).
        auto yLine = [&](float v) {
            return m_iSplit - static_cast<int>((v - m_fTurnoverMin) / (m_fTurnoverMax - m_fTurnoverMin) *
                                               static_cast<float>(m_iSplit - m_iTop - 12));
        };
        vSetColor(14);
        // The line can start at unit 1 only if that unit has a share within the bounds; otherwise
        // the first usable point becomes the start.
        bool bHave = m_afTurnoverShare[1] > 0.0f && m_afTurnoverShare[1] >= m_fTurnoverMin &&
                     m_afTurnoverShare[1] <= m_fTurnoverMax;
        int xPrev = xDetail(1), yPrev = bHave ? yLine(m_afTurnoverShare[1]) : 0;
        for (int i = 2; i <= iLimit && i < kSeries; ++i) {
            const float v = m_afTurnoverShare[static_cast<size_t>(i)];
            // A unit without a share is passed over and the previous point is kept, so the line
            // bridges the gap. A share outside the bounds, handled next, breaks the line instead.
            if (v == 0.0f) continue;
            if (v < m_fTurnoverMin || v > m_fTurnoverMax) {
                bHave = false;
                continue;
            }
            const int x = xDetail(i), y = yLine(v);
            if (bHave) {
                if (bFiveMinutes()) {
                    vSetLineStyle(0, 0, 3);
                    vDrawLine(xPrev, yPrev, x, y);
                    vSetLineStyle(0, 0, 1);
                } else {
                    // Three lines one pixel apart stand in for the 3-pixel style used in the
                    // five-minute views.
                    for (int d = -1; d <= 1; ++d) vDrawLine(xPrev, yPrev + d, x, y + d);
                }
            }
            xPrev = x;
            yPrev = y;
            bHave = true;
        }
    }
    // The lower pane: the lots share from 0 to its largest value.
    const int y0 = m_iBottom - h, yTop = m_iSplit + 10 + h;
    const float fL = m_fLotsMax > 0.0f ? m_fLotsMax : 1.0f;
    // Share 0 lies half a font above the bottom, and the largest share half a font below the
    // divider.
    auto yLower = [&](float v) { return y0 - static_cast<int>(v / fL * static_cast<float>(y0 - yTop)); };
    float fHalf = fL / 2.0f;
    // With no lots data fL is 1 and its half 0.5; that half is set to 0, which puts the middle
    // grid line and its label on the base.
    if (fHalf >= 0.5f && fHalf < 1.0f) fHalf = 0.0f;
    vDotted(xl, yLower(fHalf), xr, yLower(fHalf), 7);
    label(yLower(fHalf), fHalf);
    label(yLower(fL), fL);
    // Half the bar's width. With m_fPx = 14 it is 1, and the bar from x − 1 to x + 1 is 3 pixels
    // wide; the added 1 keeps it at least that wide on a narrow screen.
    const int L = static_cast<int>(m_fPx / 30.0f + 1.0f);
    for (int i = 1; i <= iLimit && i < kSeries; ++i) {
        const float v = m_afLotsShare[static_cast<size_t>(i)];
        if (v <= 0.0f) continue;
        const int x = xDetail(i);
        const int yv = v > 0.5f && v < 1.0f ? m_iBottom : yLower(v);
        if (bFiveMinutes()) {
            vFill(x - L, yv, x + L, m_iBottom, 12);
        } else {
            vSetColor(12);
            vDrawLine(x, yv, x, m_iBottom);
        }
    }
}

// Drawn in XOR mode, so a second call at the same position restores the picture. To move the
// cursor, call it once before m_iCursor changes and once after. Outside the day it draws nothing,
// which keeps such pairs balanced.
void C_SectorMoneyFlowScreen::vToggleDetailCursor() {
    const int P = m_iCursor;
    if (P < 0 || P > iDetailUnitLimit()) return;
    const int x = xDetail(P);
    vSetWriteMode(1);
    vSetColor(9);
    if (bFiveMinutes()) {
        for (int d = -1; d <= 1; ++d) vDrawLine(x + d, m_iTop, x + d, m_iBottom);
    } else {
        vDrawLine(x, m_iTop, x, m_iBottom);
    }
    // Normal writing is restored at once; later drawing would otherwise be XORed with what is on
    // the screen.
    vSetWriteMode(0);
}

// Recomputes the values under the cursor but not the share series, which must already be filled.
// The information cells are drawn after the computation they read from.
void C_SectorMoneyFlowScreen::vFullDetailRedraw() {
    vDrawDetailFrame();
    vComputeDetailWindow();
    vDrawDetailInfo();
    vDrawDetailChart();
    vLayoutDetailChart();
    // The cursor comes last, because clearing and redrawing the chart would wipe it and the next
    // toggle would then draw a line instead of removing one.
    vToggleDetailCursor();
}

}  // namespace N_Analysis
