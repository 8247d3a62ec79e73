// The sector index trends' drawing: the title and the grid, the caption of
// a cell, the values view, the trend view over the base index on the
// common percentage scale, and the log-scale volume bars of the
// 19-category pages.
#include "screens/overview/SectorTrendScreen.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/ScreenFrame.h"
#include "gui/QuoteCellPainter.h"
#include "platform/Big5.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace N_Overview {

namespace {

// Turns the commodities' status fields and tick streams into pixels, cell by cell. The geometry
// helpers derive positions from the font size and from the cell sizes that bInit sets, so nothing
// here works before bInit has succeeded. vDrawTitleAndGrid blanks the whole screen, after which
// either vDrawValues or vDrawTrends fills the cells of the page starting at m_iFirst. The trend
// view paints in layers: volume bars in modes 1 and 2, then captions and the base index, then the
// sector lines on top.
int iFont() { return iGetFontSize() > 0 ? iGetFontSize() : 16; }

void vFill(int x1, int y1, int x2, int y2, int iColor) {
    // Corners are inclusive: equal corners still fill one pixel, reversed ones draw nothing.
    if (x2 < x1 || y2 < y1) return;
    vSetFillStyle(1, static_cast<uint32_t>(iColor));
    vDrawBar(x1, y1, x2, y2);
}

void vLine(int x1, int y1, int x2, int y2, int iColor) {
    vSetColor(iColor);
    vDrawLine(x1, y1, x2, y2);
}

int iTradingMinutes() {
    const int n = iGetTradingMinutes();
    // A count that is zero or negative falls back to 270, which keeps the horizontal scale usable.
    return n > 0 ? n : 270;
}

}  // namespace

// One slot per minute or per five minutes: 270 minutes give 270 or 54 slots.
int C_SectorTrendScreen::iPoints() const { return m_bOneMinute ? iTradingMinutes() : iTradingMinutes() / 5; }

float C_SectorTrendScreen::fPointWidth() const {
    const int fs = iFont();
    // The slots share the cell width less four small margins. With font 16 and a cell of 200
    // pixels, 192 remain: about 0.71 pixels a slot for 270 slots, 3.56 for 54. The lower limit of
    // 1 prevents a division by zero when a session is shorter than five minutes.
    return static_cast<float>(m_iCellW - 4 * (fs / 8)) / static_cast<float>(std::max(iPoints(), 1));
}

// Neighbouring cells share their border line: the right edge of column c is the left edge of
// column c + 1.
int C_SectorTrendScreen::iCellLeft(int c) const { return iFont() / 2 + c * m_iCellW; }
int C_SectorTrendScreen::iCellTop(int r) const { return m_iGridTop + r * m_iCellH; }

int C_SectorTrendScreen::x0(int c) const {
    // Centres the plot by halving the width the slots leave over, about 4 pixels a side in a
    // 200-pixel cell with font 16.
    return iCellLeft(c) + static_cast<int>((static_cast<float>(m_iCellW) - iPoints() * fPointWidth()) * 0.5f);
}

int C_SectorTrendScreen::iChartTop(int r) const {
    const int fs = iFont();
    // Leaves the caption its room: with font 16 the chart starts 26 pixels below the cell's top.
    return iCellTop(r) + 3 * (fs / 2) + fs / 8;
}

int C_SectorTrendScreen::iChartBottom(int r) const { return iCellTop(r) + m_iCellH - iFont() / 8; }

// Linear map of a price to a pixel row: iBottom lands on the chart's bottom, iTop on its top, and
// 10000 on a scale of 9000 to 11000 halfway between. An empty scale gives -1. Values outside the
// scale are not clamped, so the trend loops test the range before they call.
int C_SectorTrendScreen::iY(int r, float v, int iTop, int iBottom) const {
    if (iTop - iBottom < 1) return -1;
    const float b = static_cast<float>(iChartBottom(r)), t = static_cast<float>(iChartTop(r));
    return static_cast<int>(b - (b - t) * (v - static_cast<float>(iBottom)) / static_cast<float>(iTop - iBottom));
}

void C_SectorTrendScreen::vDrawTitleAndGrid() {
    const int fs = iFont(), W = iGetScreenWidth();
    vFill(0, 0, W - 1, iGetScreenHeight() - 1, 0);
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    vFill(4 * fs, 0, 18 * fs - 1, fs - 1, 0);
    vTextOut(4 * fs, 0, sTitle(), 15);
    // The thick TV line is for the grid alone; the style goes back to 1 below because the curves
    // and bars drawn later use the current style.
    vSetLineStyle(0, 0, m_bTv ? 3 : 1);
    vSetColor(9);
    for (int r = 0; r < m_iRows; ++r)
        for (int c = 0; c < m_iCols; ++c)
            vDrawRectangle(iCellLeft(c), iCellTop(r), iCellLeft(c) + m_iCellW, iCellTop(r) + m_iCellH);
    vSetLineStyle(0, 0, 1);
    // The fill at the top covered the whole screen, so the frame is updated here with 1, where the
    // idle loop passes 0.
    m_pFrame->bUpdate(1);
}

std::string C_SectorTrendScreen::sCaptionText(int i, int* piColor) const {
    I_SectorTrendCommodity* p = m_vCommodities[static_cast<size_t>(i)].get();
    const int32_t ref = p->iStatus("參考價");
    int32_t price = p->iStatus("成交價");
    // Before the first trade the price reads 0; using the reference gives a change of zero instead
    // of a fall of 100%.
    if (price == 0) price = ref;
    // The change in hundredths of a percent, cut towards zero. Reference 16000 and price 16500
    // give 312.5, so 312, shown as "+3.12%". A reference below 1 gives 0 rather than a division by
    // zero.
    const long lChange = ref < 1 ? 0 : static_cast<long>((static_cast<double>(price) - ref) / ref * 10000.0);
    // The colour compares the prices themselves, so a move too small for two decimals is still
    // coloured.
    if (piColor) *piColor = price > ref ? 12 : price < ref ? 11 : 15;
    const char cSign = lChange >= 0 ? '+' : '-';
    const long a = std::labs(lChange);
    char sz[64];
    // Five-column pages show the percentage alone; the wider cells put the price first, 16500 as
    // "165.00".
    if (m_iCols == 5) {
        std::snprintf(sz, sizeof sz, "%c%ld.%02ld%%", cSign, a / 100, a % 100);
    } else {
        const long lp = std::labs(static_cast<long>(price));
        std::snprintf(sz, sizeof sz, "%5ld.%02ld %c%ld.%02ld%%", lp / 100, lp % 100, cSign, a / 100, a % 100);
    }
    return sz;
}

// With font 16 six bytes take 48 pixels at half a font size each, and the value starts 51 pixels
// from the cell's left edge, just clear of the name.
C_SectorTrendScreen::T_CaptionPlace C_SectorTrendScreen::tCaptionPlace(const std::string& sName, int iCellLeft, int fs) {
    // The first six bytes of the name (never half a character), the value
    // three glyphs in, whatever the cell's width.
    return {N_Platform::uBig5CutPos(sName, 6), iCellLeft + 3 * (fs + 1)};
}

void C_SectorTrendScreen::vDrawCellCaption(int r, int c, int i) {
    const int fs = iFont(), e = fs / 8, L = iCellLeft(c), T = iCellTop(r);
    I_SectorTrendCommodity* p = m_vCommodities[static_cast<size_t>(i)].get();
    std::string sName = p->sName();
    int iColor = 15;
    const std::string s = sCaptionText(i, &iColor);
    int xValue = 0;
    if (m_iCols == 5) {
        const T_CaptionPlace t = tCaptionPlace(sName, L, fs);
        sName = sShortenedText(sName, t.uNameBytes);
        xValue = t.xValue;
    }
    const int xName = m_iCols == 5 ? L + e : L - 4 + e;
    vTextOut(xName, T + e, sName, 15);
    // The 3 × 3 pages keep the whole name: a name longer than three
    // characters pushes the value right instead of running under it.
    if (m_iCols != 5)
        xValue = std::max(L + 3 * fs - 7, xName + static_cast<int>(sName.size()) * (fs / 2) + fs / 4);
    vTextOut(xValue, T + e, s, static_cast<uint32_t>(iColor));
}

void C_SectorTrendScreen::vDrawValues() {
    const int fs = iFont(), h = fs / 2, e = fs / 8;
    for (int r = 0; r < m_iRows; ++r)
        for (int c = 0; c < m_iCols; ++c) {
            const int i = m_iFirst + r * m_iCols + c, L = iCellLeft(c), T = iCellTop(r);
            if (i >= m_iCount) {
                // Blanks places past the last sector, so a short last page shows no remains of the
                // page before. The fill stays inside the grid lines.
                vFill(L + 1, T + 1, L + m_iCellW - 1, T + m_iCellH - 1, 0);
                continue;
            }
            // Only marked cells are repainted. vRefresh sets the marks; a caller that has blanked
            // the screen must set m_bFullRedraw, or unmarked cells stay empty.
            if (!m_vChanged[static_cast<size_t>(i)] && !m_bFullRedraw) continue;
            vFill(L + 1, T + 1, L + m_iCellW - 1, T + m_iCellH - 1, 0);
            vDrawCellCaption(r, c, i);
            I_SectorTrendCommodity* p = m_vCommodities[static_cast<size_t>(i)].get();
            const int32_t ref = p->iStatus("參考價");
            int32_t price = p->iStatus("成交價");
            if (price == 0) price = ref;
            const int32_t vol = p->iStatus("成交量");
            m_vChanged[static_cast<size_t>(i)] = false;
            // TV mode lifts the three lines below the caption by half a character.
            const int up = m_bTv ? h : 0;
            N_GUI::vDrawPrice2Cell(L + fs + e, T + e + 2 * h - up, price, ref);
            const long d = std::labs(static_cast<long>(price) - ref);
            char sz[64];
            // The difference is in hundredths like the prices: 10123 against 10000 prints "(+
            // 1.23)".
            std::snprintf(sz, sizeof sz, "(%c%3ld.%02ld)", price >= ref ? '+' : '-', d / 100, d % 100);
            vTextOut(L + h + e, T + e + 4 * h - up, sz, price > ref ? 12u : price < ref ? 11u : 15u);
            // Integer division cuts the amount to one decimal: 123456 prints as "123.4億".
            std::snprintf(sz, sizeof sz, "%5d.%1d億", vol / 1000, (vol / 100) % 10);
            vTextOut(L + h + e, T + e + 6 * h - up, sz, 15);
        }
}

void C_SectorTrendScreen::vDrawVolumeBars() {
    // Minute values of every commodity from the first shown on.
    std::vector<std::vector<float>> vMinutes(static_cast<size_t>(m_iCount));
    // The smallest positive float keeps log10 defined when no sector has volume yet; vmin = 0
    // means no value found so far.
    float vmax = FLT_MIN, vmin = 0.0f;
    // Sectors on later pages are measured too, those on earlier pages are not, so the bar scale
    // can change with the page.
    for (int i = m_iFirst; i < m_iCount; ++i) {
        I_SectorTrendCommodity* p = m_vCommodities[static_cast<size_t>(i)].get();
        std::vector<float>& v = vMinutes[static_cast<size_t>(i)];
        // A leading zero shifts the list by one: v[k + 1] belongs to tick k.
        v.push_back(0.0f);
        // The reads stay inside one lock and unlock pair, with nothing in between that returns
        // early.
        p->vLock();
        const int n = p->iTickCount();
        int32_t iPrev = 0;
        for (int k = 0; k < n; ++k) {
            const int32_t iVol = p->iTick(k, "成交量");
            float f = 0.0f;
            // The stream is cumulative, so a minute's value is the difference to the tick before:
            // 5000 then 6000 give 100 and 20 after the division by 50. The first tick counts
            // whole. A reading below 1 on either side gives 0 instead of a false jump.
            if (k == 0) f = static_cast<float>(iVol) / 50.0f;
            else if (iVol >= 1 && iPrev >= 1) f = static_cast<float>(iVol - iPrev) / 50.0f;
            iPrev = iVol;
            v.push_back(f);
        }
        p->vUnlock();
        for (float f : v) {
            vmax = std::max(vmax, f);
            if (f != 0.0f && (vmin == 0.0f || f < vmin)) vmin = f;
        }
    }
    if (vmin < 0.1f) vmin = 0.1f;
    const float Lmax = std::log10(vmax), Lmin = std::log10(vmin);
    // The scale runs in whole hundredths of a decade. With a range of 1 to 100 it spans 0 to 200,
    // and a value of 10 stands at 100, half the chart's height.
    const int iMax = static_cast<int>(Lmax * 100.0f), iMin = static_cast<int>(Lmin * 100.0f);
    const float w = fPointWidth();
    // Ticks per bar: one in mode 2, five in mode 1, the two modes that draw bars.
    const int L1 = iMode() == 2 ? 1 : 5;
    for (int r = 0; r < m_iRows; ++r)
        for (int c = 0; c < m_iCols; ++c) {
            const int i = m_iFirst + r * m_iCols + c;
            if (i >= m_iCount) continue;
            const int L = iCellLeft(c), T = iCellTop(r), yb = iChartBottom(r), yt = iChartTop(r);
            // Clears the whole cell, caption included, which is why vDrawTrends draws the captions
            // after the bars.
            vFill(L + 1, T + 1, L + m_iCellW - 1, T + m_iCellH - 1, 0);
            const int xe = x0(c) + static_cast<int>(static_cast<float>(iPoints()) * w);
            vLine(x0(c), yb, xe, yb, 2);
            if (m_bTv) vLine(x0(c), yb + 1, xe, yb + 1, 2);
            auto bar = [&](float x, float s) {
                const float hgt = std::log10(s);
                const int d = iMax - iMin;
                const int y = d < 1 ? -1
                                    : static_cast<int>(static_cast<float>(yb) -
                                                       static_cast<float>(yb - yt) *
                                                           static_cast<float>(static_cast<int>(hgt * 100.0f) - iMin) /
                                                           static_cast<float>(d));
                const int xi = static_cast<int>(x) - 1;
                vLine(xi, yb, xi, y, 7);
                if (m_bTv) vLine(xi, yb + 1, xi, y + 1, 7);
            };
            const std::vector<float>& v = vMinutes[static_cast<size_t>(i)];
            // The count is read again and may have grown since the values were collected, so the
            // loops also stop at the size of v.
            const int n = m_vCommodities[static_cast<size_t>(i)]->iTickCount();
            float s = 0.0f, x = static_cast<float>(x0(c));
            for (int k = 0; k < n && k < static_cast<int>(v.size()); ++k) {
                s += v[static_cast<size_t>(k)];
                // A group closes on each multiple of L1. At k = 0 only the padding zero has been
                // added, so no bar is drawn, but x moves on one slot. With L1 = 5 the first bar
                // comes at k = 5 and sums v[1] to v[5].
                if (k % L1 == 0) {
                    // Lifting the sum to at least 0.1 keeps log10 defined when the differences add
                    // up to less than zero.
                    if (s != 0.0f) bar(x, std::max(s, 0.1f));
                    s = 0.0f;
                    x += w;
                }
            }
            // Values after the last closed group get a bar in the next slot: n = 13 with L1 = 5
            // sums k = 11 and 12. Never taken in mode 2, where L1 is 1.
            if (n % L1 != 0) {
                int iSum = 0;
                for (int k = (n / L1) * L1 + 1; k <= n - 1 && k < static_cast<int>(v.size()); ++k)
                    iSum += static_cast<int>(v[static_cast<size_t>(k)]);
                if (iSum != 0) bar(x, iSum <= 0 ? 1.0f : static_cast<float>(iSum));
            }
        }
}

void C_SectorTrendScreen::vDrawTrends() {
    if (iMode() == 1 || iMode() == 2) vDrawVolumeBars();
    // Must come before the first vCellScale call, which reads the rise and fall found here.
    vComputeCommonRange();
    const float w = fPointWidth();
    const int P = iPoints();
    // Base pass.
    for (int r = 0; r < m_iRows; ++r)
        for (int c = 0; c < m_iCols; ++c) {
            const int i = m_iFirst + r * m_iCols + c, L = iCellLeft(c), T = iCellTop(r);
            // Modes 1 and 2 are left out because their cells were cleared before the bars were
            // drawn; a fill here would erase them.
            if (iMode() == 0 || iMode() == 3 || iMode() == 4) vFill(L + 1, T + 1, L + m_iCellW - 1, T + m_iCellH - 1, 0);
            if (i >= m_iCount) continue;
            vDrawCellCaption(r, c, i);
            if (!m_pBase) continue;
            const int32_t ref = m_pBase->iStatus("參考價");
            int iTop = 0, iBottom = 0;
            // Every curve is scaled around its own reference by the same percentages, so the base
            // and the sector references fall on the same height and the curves compare directly.
            vCellScale(ref, iTop, iBottom);
            // A reference of 0 gives an empty scale; the cell then keeps its caption without a
            // curve.
            if (iTop == iBottom) continue;
            const int yRef = iY(r, static_cast<float>(ref), iTop, iBottom);
            const int xEnd = x0(c) + static_cast<int>(static_cast<float>(P) * w);
            vLine(x0(c), yRef, xEnd, yRef, 2);
            if (m_bTv) vLine(x0(c), yRef + 1, xEnd, yRef + 1, 2);
            m_pBase->vLock();
            const int n = m_pBase->iTickCount();
            int yPrev = yRef;
            bool bHave = true;
            int iSlot = 0;
            // Samples ticks 1, 2, 3 and so on, or 4, 9, 14 in five-minute mode, one slot each. The
            // slot also advances past a rejected point, so later points keep their place in time.
            for (int t = m_bOneMinute ? 1 : 4; t < n && iSlot < P; t += m_bOneMinute ? 1 : 5, ++iSlot) {
                const float x = static_cast<float>(x0(c)) + static_cast<float>(iSlot) * w;
                const int32_t v = m_pBase->iTick(t, "成交價");
                if (v < iBottom || v > iTop) {
                    // Breaks the line: the next valid point only sets yPrev, and drawing resumes
                    // with the one after it.
                    bHave = false;
                    continue;
                }
                const int y = iY(r, static_cast<float>(v), iTop, iBottom);
                if (bHave) {
                    vLine(static_cast<int>(x), yPrev, static_cast<int>(x + w), y, 11);
                    if (m_bTv) vLine(static_cast<int>(x), yPrev + 1, static_cast<int>(x + w) - 1, y + 1, 11);
                }
                yPrev = y;
                bHave = true;
            }
            m_pBase->vUnlock();
        }
    // Sector pass.
    for (int r = 0; r < m_iRows; ++r)
        for (int c = 0; c < m_iCols; ++c) {
            const int i = m_iFirst + r * m_iCols + c;
            if (i >= m_iCount) continue;
            I_SectorTrendCommodity* p = m_vCommodities[static_cast<size_t>(i)].get();
            const int32_t ref = p->iStatus("參考價");
            int iTop = 0, iBottom = 0;
            vCellScale(ref, iTop, iBottom);
            if (iTop == iBottom) continue;
            p->vLock();
            const int n = p->iTickCount();
            int yPrev = iY(r, static_cast<float>(ref), iTop, iBottom);
            bool bHave = true;
            int iSlot = 0;
            for (int k = 0; k < n && iSlot < P; k += m_bOneMinute ? 1 : 5, ++iSlot) {
                // A point at index = tick count reads 0 and falls outside the scale.
                const int t = m_bOneMinute ? k : std::min(k + 4, n);
                const int32_t v = p->iTick(t, "成交價");
                const float x = static_cast<float>(x0(c)) + static_cast<float>(iSlot) * w;
                if (v < iBottom || v > iTop) {
                    bHave = false;
                    continue;
                }
                const int y = iY(r, static_cast<float>(v), iTop, iBottom);
                if (bHave) {
                    vLine(static_cast<int>(x), yPrev, static_cast<int>(x + w) - 1, y, 14);
                    if (m_bTv) vLine(static_cast<int>(x), yPrev + 1, static_cast<int>(x + w) - 1, y + 1, 14);
                }
                yPrev = y;
                bHave = true;
            }
            p->vUnlock();
        }
}

void C_SectorTrendScreen::vRedrawPage() {
    // This blanks the cells, so in the values view they return only if marked changed or with
    // m_bFullRedraw set.
    vDrawTitleAndGrid();
    if (m_bValues) vDrawValues();
    else vDrawTrends();
}

}  // namespace N_Overview
