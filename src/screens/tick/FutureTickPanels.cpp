// The tick-trend area's panels: the five-level order book, the derived or
// summed best row, the order statistics, the quote information panel, the
// read-out line above the chart, the input-code box and the menus.
#include "screens/tick/FutureTickTrend.h"

#include "decode/SecondsCount.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/MainMenu.h"
#include "gui/Clock.h"
#include "gui/FixedPointText.h"
#include "gui/QuoteCellPainter.h"
#include "kernel/Commodity.h"
#include "screens/tick/FutureTickSetting.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickChart.h"
#include "screens/tick/TickScreenCommon.h"

#include <cstdio>
#include <ctime>

namespace {

using B = T_FutureTickBinding;

// Both corners are part of the bar, so callers pass the far edge as start plus size minus 1.
// Colour 0 is the background that the cells below are reset to before new text goes over them.
void vClear(int x1, int y1, int x2, int y2) {
    vSetFillStyle(1, 0);
    vDrawBar(x1, y1, x2, y2);
}

// A volume right-aligned in width characters in colour 15; a longer text
// starts half a character further left.
void vDrawVolumeText(int x, int y, int64_t v, int iWidth, int iSize) {
    // A 64-bit number has at most 20 characters with its sign, so 40 bytes hold it at the small
    // widths used here.
    char sz[40];
    std::snprintf(sz, sizeof sz, "%*lld", iWidth, static_cast<long long>(v));
    // A half-width character is iSize / 2 pixels wide. With width 4 and size 16 the cell is 32
    // pixels; 12345 needs 40, so the text starts 4 pixels left and spills 4 on each side. The
    // shift stays the same however long the text is.
    const int iLong = static_cast<int>(std::string(sz).size()) > iWidth ? iSize / 4 : 0;
    vTextOutSize(x - iLong, y, sz, 15, iSize);
}

void vDrawText(int x, int y, const std::string& s, int iColor, int iSize) { vTextOutSize(x, y, s, iColor, iSize); }

// A count or difference: "%6ld" in the row's colour over a box 3 characters wide.
void vDrawCountCell(int x, int y, int64_t v, int iColor, int iSize) {
    // The box of 3 * iSize pixels equals the six half-width characters of the format: 48 pixels at
    // size 16.
    vClear(x, y, x + 3 * iSize - 1, y + iSize - 1);
    char sz[40];
    std::snprintf(sz, sizeof sz, "%6lld", static_cast<long long>(v));
    vTextOutSize(x, y, sz, iColor, iSize);
}

// Same box as the count cell, for values the caller has already turned into text, such as a ratio
// or an average.
void vDrawRatioCell(int x, int y, const std::string& s, int iColor, int iSize) {
    vClear(x, y, x + 3 * iSize - 1, y + iSize - 1);
    vTextOutSize(x, y, s, iColor, iSize);
}

}  // namespace

// Draws nothing and returns 0 for a zero price, so the caller has to clear the cell first or the
// old price stays visible. iWidth counts half-width characters: width 6 at size 16 covers 48
// pixels.
int C_FutureTickTrendArea::iDrawPrice(int x, int y, int32_t v, int iWidth, int iSize) {
    if (v == 0) return 0;
    // The background bar needs both limits. They are members that vDrawInfoValues stores from the
    // quote; while either is not positive the text is drawn straight over what the caller left
    // there.
    if (m_tMain.m_bTaiex && m_iLimitUp > 0 && m_iLimitDown > 0) {
        const int iFill = iFuturePriceFill(v, m_iLimitUp, m_iLimitDown);
        vSetFillStyle(1, static_cast<uint32_t>(iFill));
        vDrawBar(x, y, x + iWidth * (iSize / 2) - 1, y + iSize - 1);
    }
    vDrawText(x, y, sFuturePriceText(v, iWidth, m_iDecimals), iFuturePriceColor(v, m_iReference, m_iLimitUp, m_iLimitDown),
              iSize);
    return 1;
}

// Price of a trial state. Without the m_bTaiex flag it is an ordinary price; with it the
// background is painted even when a limit is missing, then in colour 0, and states 1 and 2 get a
// '#' in front of the number.
void C_FutureTickTrendArea::vDrawTrialPrice(int x, int y, int32_t v, int iSize) {
    if (v == 0) return;
    if (!m_tMain.m_bTaiex) {
        iDrawPrice(x, y, v, 6, iSize);
        return;
    }
    const int iFill = m_iLimitUp > 0 && m_iLimitDown > 0 ? iFuturePriceFill(v, m_iLimitUp, m_iLimitDown) : 0;
    vSetFillStyle(1, static_cast<uint32_t>(iFill));
    vDrawBar(x, y, x + 6 * (iSize / 2) - 1, y + iSize - 1);
    std::string s = sFuturePriceText(v, 6, m_iDecimals);
    const int32_t iState = m_tMain.iCur(B::C_TRIAL);
    if (iState == 1 || iState == 2) {
        // The mark replaces the last padding blank, so the number does not move: " 17500" becomes
        // "#17500". A text that fills its whole width has no blank to give up and stays unmarked,
        // as does an all-blank one.
        const size_t n = s.find_first_not_of(' ');
        if (n != std::string::npos && n > 0) s[n - 1] = '#';
    }
    vDrawText(x, y, s, iFuturePriceColor(v, m_iReference, m_iLimitUp, m_iLimitDown), iSize);
}

// ---- the order book and the statistics ------------------------------------------------

void C_FutureTickTrendArea::vDrawBest5Title() {
    // The blanks inside the title do the column alignment. With full-width characters of t and
    // half-width ones of t / 2, the ask half starts 6.5 * t in, the same offset vDrawBest5 uses
    // for ask prices. Change the text and the offsets together.
    const int g = m_iGap, t = m_iThirdFont;
    vDrawText(m_tLayout.iBookLeft + g, m_tLayout.iBookTop + g, "買進5檔   量 賣出5檔   量", 14, t);
}

void C_FutureTickTrendArea::vDrawDerivedTitle() {
    // Spaced like the book title, so its ask half also begins 6.5 * t in and stands over the ask
    // price of vDrawDerivedBest.
    const int g = m_iGap, t = m_iThirdFont;
    vDrawText(m_tLayout.iBookLeft + g, m_tLayout.iStatTop + g, "衍生委買  量 衍生委賣  量", 14, t);
}

void C_FutureTickTrendArea::vDrawNearTitle() {
    // The labels are drawn in the panel font, but the second one is placed in units of the third
    // font, because the columns of the book are measured in that font.
    const int g = m_iGap, t = m_iThirdFont, p = m_tLayout.iPanelFont;
    vDrawText(m_tLayout.iBookLeft + g, m_tLayout.iStatTop + g, "近內", 14, p);
    vDrawText(m_tLayout.iBookLeft + g + static_cast<int>(6.5 * t), m_tLayout.iStatTop + g, "近外", 14, p);
}

namespace {
// The position in this table is the row number used by the switch in vDrawStatValues and passed to
// iStatRowColor, so reordering a label means changing those as well.
const char* const kaszStatLabels[18] = {"外盤 / 內盤",  "外盤 - 內盤",  "總委買口數",   "總委買筆數",    "均買 口/筆",
                                        "總委賣口數",   "總委賣筆數",   "均賣 口/筆",   "總買進成交筆",  "總賣出成交筆",
                                        "總買成筆 - 賣筆", "委買口 - 賣口", "委買筆 - 賣筆", "均買 - 均賣", "委買口 / 賣口",
                                        "委買筆 / 賣筆", "當期最高價",   "當期最低價"};
}

void C_FutureTickTrendArea::vDrawStatLabels() {
    const int g = m_iGap, t = m_iThirdFont;
    const int x = m_tLayout.iBookLeft + g, y0 = m_tLayout.iStatTop + 3 * g + 2 * t;
    for (int i = 0; i < 18; ++i) {
        const int y = y0 + i * (t + 1);
        // Rows that would reach past the book are left out. With gap 2, font 16, statistics top
        // 200 and book bottom 400, row 0 is at 238 and row 8 at 374 ends at 390, below the limit
        // of 402; row 9 would end at 407. vDrawStatValues uses the same test, so labels and values
        // stop together.
        if (y + t >= m_tLayout.iBookBottom + g) break;
        vDrawText(x, y, kaszStatLabels[i], 14, t);
    }
}

// Price and volume are separate cells, each redrawn when its own field changed or on a full
// redraw. The values sit one gap further in than the title.
void C_FutureTickTrendArea::vDrawBest5() {
    const int g = m_iGap, t = m_iThirdFont;
    const int x = m_tLayout.iBookLeft + 2 * g, iRight = m_tLayout.iBookRight - 1;
    const int32_t iTrial = m_tMain.iCur(B::C_TRIAL);
    for (int i = 0; i < 5; ++i) {
        const int y = m_tLayout.iBookTop + 2 * g + t + i * t;
        for (int iSide = 0; iSide < 2; ++iSide) {
            // Adding the row number relies on the five levels of each price and volume field
            // having consecutive indices.
            const int iPrice = (iSide == 0 ? B::C_BID1 : B::C_ASK1) + i;
            const int iVolume = (iSide == 0 ? B::C_BID_VOL1 : B::C_ASK_VOL1) + i;
            const int xp = x + (iSide == 0 ? 0 : static_cast<int>(6.5 * t));
            const int xv = x + (iSide == 0 ? static_cast<int>(3.5 * t) : 10 * t);
            const int iColor = iSide == 0 ? 12 : 11;
            if (m_tMain.bCurChanged(iPrice) || m_bFullRedraw) {
                vClear(xp, y, xv - 1, y + t - 1);
                const int32_t v = m_tMain.iCur(iPrice);
                // Two special readings apply to the first level alone: 999999999 while the trial
                // state is not zero, and 1 to 100. In the other rows, or with trial state 0 for
                // the large value, the number is drawn as a normal price.
                if (i == 0 && iTrial != 0 && v == 999999999) vDrawText(xp, y, "  市價 ", iColor, t);
                else if (i == 0 && v >= 1 && v <= 100) vDrawText(xp, y, "  M ", iColor, t);
                else iDrawPrice(xp, y, v, 6, t);
            }
            if (m_tMain.bCurChanged(iVolume) || m_bFullRedraw) {
                // The bid volume is cleared only up to the pixel before the ask price column at
                // 6.5 * t. Going further would erase an ask price that is not redrawn in this
                // pass.
                const int xe = iSide == 0 ? x + static_cast<int>(6.5 * t) - 1 : iRight;
                vClear(xv, y, xe, y + t - 1);
                const int32_t v = m_tMain.iCur(iVolume);
                // A level without volume keeps its cleared cell instead of showing a 0.
                if (v > 0) vDrawVolumeText(xv, y, v, 4, t);
            }
        }
    }
}

void C_FutureTickTrendArea::vDrawDerivedBest() {
    const int g = m_iGap, t = m_iThirdFont;
    const int x = m_tLayout.iBookLeft + 2 * g, y = m_tLayout.iStatTop + 2 * g + t;
    // Until the current quote is ready the row is left untouched, even on a full redraw.
    if (!m_tMain.m_oCur.bIsReady()) return;
    const int aiPrice[2] = {B::C_DERIVED_BID, B::C_DERIVED_ASK};
    const int aiVolume[2] = {B::C_DERIVED_BID_VOL, B::C_DERIVED_ASK_VOL};
    for (int iSide = 0; iSide < 2; ++iSide) {
        const int xp = x + (iSide == 0 ? 0 : static_cast<int>(6.5 * t));
        const int xv = x + (iSide == 0 ? static_cast<int>(3.5 * t) : 10 * t);
        const bool bPrice = m_tMain.bCurChanged(aiPrice[iSide]) || m_bFullRedraw;
        const int32_t p = m_tMain.iCur(aiPrice[iSide]);
        if (bPrice) {
            vClear(xp, y, xv - 1, y + t - 1);
            if (p >= 1 && p <= 100) vDrawText(xp, y, "  M ", iSide == 0 ? 12 : 11, t);
            else iDrawPrice(xp, y, p, 6, t);
        }
        // A changed price also redraws the volume, since the volume is shown only beside a price
        // above 0. When the price drops to 0, an unchanged volume has to disappear with it.
        if (m_tMain.bCurChanged(aiVolume[iSide]) || bPrice) {
            const int xe = iSide == 0 ? x + static_cast<int>(6.5 * t) - 1 : m_tLayout.iBookRight - 1;
            vClear(xv, y, xe, y + t - 1);
            if (p > 0) vDrawVolumeText(xv, y, m_tMain.iCur(aiVolume[iSide]), 4, t);
        }
    }
}

void C_FutureTickTrendArea::vDrawBest5Sums() {
    const int g = m_iGap, t = m_iThirdFont;
    const int x = m_tLayout.iBookLeft + 2 * g, y = m_tLayout.iStatTop + 2 * g;
    // The sums are 64-bit because five 32-bit volumes added together can exceed the 32-bit range.
    int64_t llBid = 0, llAsk = 0;
    for (int i = 0; i < 5; ++i) {
        llBid += m_tMain.iCur(B::C_BID_VOL1 + i);
        llAsk += m_tMain.iCur(B::C_ASK_VOL1 + i);
    }
    char sz[40];
    const int xb = x + static_cast<int>(3.5 * t), xa = x + 10 * t;
    if (llBid > 0 || m_bFullRedraw) {
        vClear(xb, y, xb + 3 * t - 1, y + t - 1);
        std::snprintf(sz, sizeof sz, "(%lld)", static_cast<long long>(llBid));
        vDrawText(xb, y, sz, 15, t);
    }
    if (llAsk > 0 || m_bFullRedraw) {
        vClear(xa, y, m_tLayout.iBookRight - 1, y + t - 1);
        std::snprintf(sz, sizeof sz, "(%lld)", static_cast<long long>(llAsk));
        vDrawText(xa, y, sz, 15, t);
    }
}

// Maps the cursor's tick to a row of the order statistics: it reads the time of that tick and
// searches the order ticks for it. The result is -1 without a cursor, without order ticks, or with
// a cursor past the end of the tick list.
int C_FutureTickTrendArea::iFindOrderStatRow() {
    if (m_iCursorTick < 0 || !m_tMain.m_pOrders) return -1;
    int32_t T = 0;
    {
        N_ApKernel::C_Tick& d = m_tMain.m_oTick;
        N_ChartGUI::C_TickPass pass(&d);
        if (m_iCursorTick >= d.iGetCount()) return -1;
        T = d.oGetRow(m_iCursorTick).iGetInt32ByIndex(m_tMain.m_aiTick[B::T_TIME]);
    }
    N_ApKernel::C_Tick& o = *m_tMain.m_pOrders;
    N_ChartGUI::C_TickPass pass(&o);
    const int iTime = m_tMain.m_aiOrder[B::O_TIME];
    // The shared search sees the list only through this callback, which returns false for a row
    // that does not exist so that its time is never read.
    return ::iFindOrderStatRow(o.iGetCount(), T, [&](int i, int32_t& t) {
        if (!N_ChartGUI::bRowExists(o, i)) return false;
        t = o.oGetRow(i).iGetInt32ByIndex(iTime);
        return true;
    });
}

// The rows draw from three sources: the order values of one chosen row, volumes summed over the
// ticks, and fields of the current quote. Each row is redrawn only when its own source changed or
// on a full redraw.
void C_FutureTickTrendArea::vDrawStatValues() {
    const int g = m_iGap, t = m_iThirdFont;
    const int x = m_tLayout.iBookLeft + 8 * t + g, y0 = m_tLayout.iStatTop + 3 * g + 2 * t;
    // The order values of the chosen row of the order statistics ticks.
    if (m_tMain.m_pOrders && m_tMain.m_pOrders->bIsUsable()) {
        const int r = iFindOrderStatRow();
        const int32_t iTrial = m_tMain.iCur(B::C_TRIAL);
        N_ApKernel::C_Tick& o = *m_tMain.m_pOrders;
        int iRead = -1;
        // In trial states 1 and 2 the cursor's time does not choose the row. The newest order row
        // is taken instead, and the row found for the cursor is merely remembered for the later
        // comparison.
        if (iTrial == 1 || iTrial == 2) {
            m_iLastStatRow = r;
            N_ChartGUI::C_TickPass pass(&o);
            const int n = o.iGetCount();
            int iDefault = 0;
            {
                N_ApKernel::C_Tick& d = m_tMain.m_oTick;
                N_ChartGUI::C_TickPass p2(&d);
                iDefault = d.iGetCount();
            }
            // Reads only when the order list has a new length and the cursor stands on the last
            // tick: with 500 ticks that is cursor 499. In other cases the four values read earlier
            // stay in use.
            if (n > 0 && n != m_iLastStatCount && iDefault == m_iCursorTick + 1) {
                iRead = n - 1;
                m_iLastStatCount = n;
            }
        } else if (r != m_iLastStatRow || m_bFullRedraw) {
            m_iLastStatRow = r;
            iRead = r;
        }
        if (iRead >= 0) {
            N_ChartGUI::C_TickPass pass(&o);
            // The row number was found in an earlier pass over the list, so it is checked against
            // the count once more before the row is read.
            if (iRead < o.iGetCount()) {
                N_ApKernel::C_TickRow row = o.oGetRow(iRead);
                const int* f = m_tMain.m_aiOrder;
                m_aiOrder[0] = row.iGetInt32ByIndex(f[B::O_BID_CONTRACTS]);
                m_aiOrder[1] = row.iGetInt32ByIndex(f[B::O_BID_ORDERS]);
                m_aiOrder[2] = row.iGetInt32ByIndex(f[B::O_ASK_CONTRACTS]);
                m_aiOrder[3] = row.iGetInt32ByIndex(f[B::O_ASK_ORDERS]);
                // Lets the rows that depend on orders redraw further down. The flag is a member
                // and is cleared at the end of this method.
                m_bOrderChanged = true;
            }
        }
    }
    // Outer and inner volume over every default tick.
    const bool bTicks = m_bTicksChanged || m_bFullRedraw;
    // Both totals are rebuilt from zero over the entire list, not added to, so a repeated call
    // cannot count a tick twice. The cost grows with the list, hence the test for new ticks.
    if (bTicks) {
        m_llOuter = m_llInner = 0;
        N_ApKernel::C_Tick& d = m_tMain.m_oTick;
        N_ChartGUI::C_TickPass pass(&d);
        const int* f = m_tMain.m_aiTick;
        const int n = d.iGetCount();
        for (int i = 0; i < n; ++i) {
            N_ApKernel::C_TickRow row = d.oGetRow(i);
            const int32_t p = row.iGetInt32ByIndex(f[B::T_PRICE]);
            const int32_t v = row.iGetInt32ByIndex(f[B::T_VOLUME]);
            // Only kind 2 counts as outer volume and everything else falls to inner, so the two
            // always add up to the total volume of the list.
            if (N_GUI::iPriceMarkKind(p, row.iGetInt32ByIndex(f[B::T_BID]), row.iGetInt32ByIndex(f[B::T_ASK]), m_iReference) == 2)
                m_llOuter += v;
            else
                m_llInner += v;
        }
        m_bTicksChanged = false;
    }
    const bool bOrders = m_bOrderChanged || m_bFullRedraw;
    // Held as doubles so that the divisions below keep their fraction: 900 contracts in 400 orders
    // give 2.25, not 2.
    const double bc = m_aiOrder[0], bo = m_aiOrder[1], ac = m_aiOrder[2], ao = m_aiOrder[3];
    const bool bBuy = m_tMain.bCurChanged(B::C_BUY_TRADES) || m_bFullRedraw;
    const bool bSell = m_tMain.bCurChanged(B::C_SELL_TRADES) || m_bFullRedraw;
    const bool bHigh = m_tMain.bCurChanged(B::C_PERIOD_HIGH) || m_bFullRedraw;
    const bool bLow = m_tMain.bCurChanged(B::C_PERIOD_LOW) || m_bFullRedraw;
    for (int i = 0; i < 18; ++i) {
        const int y = y0 + i * (t + 1);
        if (y + t >= m_tLayout.iBookBottom + g) break;
        switch (i) {
        case 0:
            if (bTicks) {
                // An inner volume of 0 gives colour value 0 instead of a division by zero. With
                // outer 600 and inner 400 the value is 1.5.
                const double v = m_llInner == 0 ? 0.0 : double(m_llOuter) / double(m_llInner);
                vDrawRatioCell(x, y, sRatioText(double(m_llOuter), double(m_llInner)), iStatRowColor(0, v == 0 ? 0 : v),
                               t);
            }
            break;
        case 1:
            if (bTicks) vDrawCountCell(x, y, m_llOuter - m_llInner, iStatRowColor(1, double(m_llOuter - m_llInner)), t);
            break;
        case 2:
        case 3:
        case 5:
        case 6:
            if (bOrders) {
                const double v = i == 2 ? bc : i == 3 ? bo : i == 5 ? ac : ao;
                vDrawCountCell(x, y, static_cast<int64_t>(v), iStatRowColor(i, v), t);
            }
            break;
        case 4:
        case 7:
            if (bOrders) vDrawRatioCell(x, y, i == 4 ? sRatioText(bc, bo) : sRatioText(ac, ao), 15, t);
            break;
        case 8:
        case 9:
            if (i == 8 ? bBuy : bSell) {
                const int32_t v = m_tMain.iCur(i == 8 ? B::C_BUY_TRADES : B::C_SELL_TRADES);
                vDrawCountCell(x, y, v, iStatRowColor(i, v), t);
            }
            break;
        case 10:
            // The difference depends on both trade counts, so a change in either one redraws it.
            if (bBuy || bSell) {
                // Widened before the subtraction, so the difference of two 32-bit counts cannot
                // overflow.
                const int64_t v = int64_t(m_tMain.iCur(B::C_BUY_TRADES)) - m_tMain.iCur(B::C_SELL_TRADES);
                vDrawCountCell(x, y, v, iStatRowColor(10, double(v)), t);
            }
            break;
        case 11:
        case 12:
            if (bOrders) {
                const double v = i == 11 ? bc - ac : bo - ao;
                vDrawCountCell(x, y, static_cast<int64_t>(v), iStatRowColor(i, v), t);
            }
            break;
        case 13:
            if (bOrders) {
                // A side without orders has an average of 0. Bids of 900 contracts in 400 orders
                // and asks of 600 in 300 give 2.25 - 2.00, shown as "  0.25".
                const double v = (bo == 0 ? 0 : bc / bo) - (ao == 0 ? 0 : ac / ao);
                char sz[64];
                std::snprintf(sz, sizeof sz, "%6.2f", v);
                vDrawRatioCell(x, y, sz, iStatRowColor(13, v), t);
            }
            break;
        case 14:
        case 15:
            if (bOrders) {
                const double a = i == 14 ? bc : bo, b = i == 14 ? ac : ao;
                // The quotient is worked out here only to choose the colour, with 0 standing in
                // when the ask side is 0.
                vDrawRatioCell(x, y, sRatioText(a, b), iStatRowColor(i, b == 0 ? 0 : a / b), t);
            }
            break;
        case 16:
        case 17:
            if (i == 16 ? bHigh : bLow) {
                const int32_t v = m_tMain.iCur(i == 16 ? B::C_PERIOD_HIGH : B::C_PERIOD_LOW);
                vClear(x, y, x + 3 * t - 1, y + t - 1);
                // A high or low of 0 leaves the cell blank.
                if (v != 0) vDrawText(x, y, sFuturePriceText(v, 6, m_iDecimals), iStatRowColor(i, v), t);
            }
            break;
        default: break;
        }
    }
    m_bOrderChanged = false;
}

// ---- the information panel -----------------------------------------------------------

namespace {
// Placement of the information panel: the left edge of each of the five columns, the tops of the
// two rows, and the font size, all in pixels.
struct T_InfoGeometry {
    int ax[5];
    int y1, y2, p;
};
}  // namespace

// Labels and values both take their positions from here, which keeps each value beside its label.
static T_InfoGeometry tInfoGeometry(const C_FutureTickTrendArea& a) {
    T_InfoGeometry g{};
    const T_FutureTrendLayout& l = a.m_tLayout;
    g.p = l.iPanelFont;
    const int c = iInfoColumnChars(a.m_bBook, a.m_iScreenRight, g.p);
    // Half of the width left over by the five columns and their gaps, which centres the block. For
    // a chart 640 wide, columns of 5 characters, font 16 and gap 2 it is (640 - 400 - 10) / 2 =
    // 115, and column 1 starts 82 pixels after column 0.
    const int m = ((l.iChartRight - l.iChartLeft) - 5 * c * g.p - 5 * a.m_iGap) / 2;
    for (int k = 0; k < 5; ++k) g.ax[k] = l.iInfoX + m + k * (c * g.p + a.m_iGap);
    g.ax[4] += c + g.p / 2;
    g.y1 = l.iInfoY;
    g.y2 = l.iInfoY + g.p;
    return g;
}

void C_FutureTickTrendArea::vDrawInfoLabels() {
    const T_InfoGeometry g = tInfoGeometry(*this);
    // With this flag the first two columns are titled bid and ask instead of limit-up and
    // limit-down. vDrawInfoValues branches on the same flag, so the two must agree.
    const bool bMsci = m_tMain.m_bMsci;
    const char* const k1[5] = {bMsci ? "買進" : "漲停", bMsci ? "賣出" : "跌停", "成交", "漲跌", "總量"};
    const char* const k2[5] = {"開盤", "最高", "最低", "參考", "未平"};
    for (int i = 0; i < 5; ++i) {
        vDrawText(g.ax[i], g.y1, k1[i], 14, g.p);
        vDrawText(g.ax[i], g.y2, k2[i], 14, g.p);
    }
}

void C_FutureTickTrendArea::vDrawName() {
    const int F = m_iMainFont;
    const int x = m_tLayout.iChartLeft + F * 7 / 2, y = m_iTop + 1;
    std::string s = m_tMain.m_aiCur[0] >= 0 || m_tMain.m_oCur.bIsReady() ? m_tMain.m_oCur.sGetTextByName("名稱", "")
                                                                         : std::string();
    if (s.size() > 35) s.resize(35);
    // Reset first, so that a short name leaves it false; it becomes true only once the marquee has
    // been set up and drawn.
    m_bMarqueeUsed = false;
    // Up to 10 bytes are drawn as fixed text in a box 5 * F wide, which is ten half-width
    // characters. Anything longer goes to the marquee, which gets the same box.
    if (s.size() < 11) {
        vClear(x, y, x + 5 * F - 1, y + F - 1);
        vTextOut(x, y, s, 14);
        return;
    }
    m_pMarquee->vSetRect(x, y, 5 * F, F);
    m_pMarquee->vSetColors(14, 0, 0, 0);
    m_pMarquee->vSetFontSize(F);
    m_pMarquee->m_iStep = F / 2;
    m_pMarquee->vSetText(s);
    m_pMarquee->vDraw();
    m_bMarqueeUsed = true;
}

// Besides drawing, this method stores the decimals, the reference and the limits that the other
// price drawing of the area uses. Nothing is stored or drawn while the quote is not ready.
void C_FutureTickTrendArea::vDrawInfoValues() {
    const T_InfoGeometry g = tInfoGeometry(*this);
    const int p = g.p;
    // The label takes the first 2 * p pixels of a column and the value the next 3 * p. At font 16
    // the cell runs from 32 to 79, room for six half-width characters, and the label is not
    // touched.
    auto vCell = [&](int k, int y) { vClear(g.ax[k] + 2 * p, y, g.ax[k] + 5 * p - 1, y + p - 1); };
    B& m = m_tMain;
    if (!m.m_oCur.bIsReady()) return;
    // Decimals and reference are taken over before any cell is drawn, because prices are formatted
    // with the one and coloured against the other.
    if (m.bCurChanged(B::C_DECIMALS) || m_bFullRedraw) m_iDecimals = m.iCur(B::C_DECIMALS);
    if (m.bCurChanged(B::C_REFERENCE) || m_bFullRedraw) {
        m_iReference = m.iCur(B::C_REFERENCE);
        // Only noted here; the reference cell is drawn further down, which then clears the flag.
        m_bReferenceChanged = true;
    }
    const bool bFull = m_bFullRedraw;
    // A best or limit price cell: 1 to 100 reads "  M  " in the side's colour.
    auto vLimitCell = [&](int k, int32_t v, int iColor) {
        vCell(k, g.y1);
        if (v >= 1 && v <= 100) vDrawText(g.ax[k] + 2 * p, g.y1, "  M  ", iColor, p);
        else iDrawPrice(g.ax[k] + 2 * p, g.y1, v, 6, p);
    };
    auto vPriceRow2 = [&](int k, int iField) {
        if (!m.bCurChanged(iField) && !bFull) return;
        vCell(k, g.y2);
        iDrawPrice(g.ax[k] + 2 * p, g.y2, m.iCur(iField), 6, p);
    };
    // Column 0, row 1.
    if (m.m_bMsci) {
        if (m.bCurChanged(B::C_BID1) || bFull) vLimitCell(0, m.iCur(B::C_BID1), 12);
    } else if (m.bCurChanged(B::C_UP_LIMIT) || bFull) {
        const int32_t v = m.iCur(B::C_UP_LIMIT);
        m_iLimitUp = v;
        // The value 9999995 is still stored as the limit, but its cell stays blank. Column 1 reads
        // this flag to decide about a limit-down of 1.
        m_bLimitUpShown = v != 9999995;
        if (m_bLimitUpShown) vLimitCell(0, v, 12);
        else vCell(0, g.y1);
    }
    vPriceRow2(0, B::C_OPEN);
    // Column 1, row 1: a limit-down of 1 reads "  M  " only beside a shown limit-up.
    if (m.m_bMsci) {
        if (m.bCurChanged(B::C_ASK1) || bFull) vLimitCell(1, m.iCur(B::C_ASK1), 11);
    } else if (m.bCurChanged(B::C_DOWN_LIMIT) || bFull) {
        const int32_t v = m.iCur(B::C_DOWN_LIMIT);
        m_iLimitDown = v;
        // With a limit-up of 9999995 and a limit-down of 1 both cells are blank; with a limit-up
        // of 20000 the same 1 appears as "  M  ".
        if (v != 1 || m_bLimitUpShown) vLimitCell(1, v, 11);
        else vCell(1, g.y1);
    }
    vPriceRow2(1, B::C_HIGH);
    const bool bPrice = m.bCurChanged(B::C_PRICE) || bFull;
    const int32_t iPrice = m.iCur(B::C_PRICE);
    if (bPrice) {
        vCell(2, g.y1);
        if (m.iCur(B::C_TRIAL) != 0) vDrawTrialPrice(g.ax[2] + 2 * p, g.y1, iPrice, p);
        else iDrawPrice(g.ax[2] + 2 * p, g.y1, iPrice, 6, p);
    }
    vPriceRow2(2, B::C_LOW);
    if (bPrice) {
        vCell(3, g.y1);
        // The change needs a price and a reference of at least 1. 17500 against 17450 gives 50; a
        // missing value or an equal price gives 0, and the cell stays empty.
        const int32_t d = iPrice >= 1 && m_iReference >= 1 ? iPrice - m_iReference : 0;
        if (d != 0) N_GUI::vDrawChangeCell(g.ax[3] + 2 * p, g.y1, d, m_iDecimals);
    }
    if (m_bReferenceChanged) {
        // This cell is 3.5 * p wide, half a character size more than the others, because the
        // reference is written with seven characters instead of six.
        vClear(g.ax[3] + 2 * p, g.y2, g.ax[3] + 2 * p + static_cast<int>(3.5 * p) - 1, g.y2 + p - 1);
        vDrawText(g.ax[3] + 2 * p, g.y2, sFuturePriceText(m_iReference, 7, m_iDecimals), 15, p);
        m_bReferenceChanged = false;
    }
    if (m.bCurChanged(B::C_VOLUME) || bFull) {
        vCell(4, g.y1);
        // Unlike the volumes in the order book, a total of 0 is written out as 0 here.
        vDrawVolumeText(g.ax[4] + 2 * p, g.y1, m.iCur(B::C_VOLUME), 6, p);
    }
    if (m.bCurChanged(B::C_OPEN_INTEREST) || bFull) {
        vCell(4, g.y2);
        vDrawVolumeText(g.ax[4] + 2 * p, g.y2, m.iCur(B::C_OPEN_INTEREST), 6, p);
    }
}

// ---- the read-out line --------------------------------------------------------------------

bool C_FutureTickTrendArea::bFindSecondPrice(int n, int32_t& iPrice) {
    int32_t T = 0;
    bool bTick = false;
    {
        N_ApKernel::C_Tick& d = m_tMain.m_oTick;
        N_ChartGUI::C_TickPass pass(&d);
        bTick = n >= 0 && n < d.iGetCount();
        if (bTick) T = d.oGetRow(n).iGetInt32ByIndex(m_tMain.m_aiTick[B::T_TIME]);
    }
    bool bFound = false;
    // A tick number past the list finds nothing: the comparison's reference.
    if (bTick) {
        N_ApKernel::C_Tick& s = m_tSecond.m_oTick;
        N_ChartGUI::C_TickPass pass(&s);
        const int* f = m_tSecond.m_aiTick;
        bFound = ::bFindSecondPrice(s.iGetCount(), T, [&](int i, int32_t& t, int32_t& p) {
            N_ApKernel::C_TickRow r = s.oGetRow(i);
            t = r.iGetInt32ByIndex(f[B::T_TIME]);
            p = r.iGetInt32ByIndex(f[B::T_PRICE]);
        }, iPrice);
    }
    // No such tick, or no match in the second list: the second commodity's reference price is used
    // instead.
    if (!bFound) iPrice = m_tSecond.iCur(B::C_REFERENCE);
    return true;
}

// Draws either the chart's average or the difference to the second price, at the end of the
// read-out line. b is the left edge of that line, and the offsets are multiples of the font size
// F.
void C_FutureTickTrendArea::vDrawSecondValue(int b, int F, int32_t iPrice) {
    const bool bTwo = m_bMultipleTickFlag != 0;
    const int y = m_iTop + 1;
    // With the multiple-tick flag the line starts with a date as well, so everything here sits one
    // F further right.
    const int xl = b + (bTwo ? 14 : 13) * F, xv = b + (bTwo ? 16 : 15) * F;
    vClear(xl, y, b + (bTwo ? 20 : 19) * F, y + m_iRowHeight - m_iGap - 1);
    if (m_pOption->iData2Style == 2) {
        vTextOut(xl, y, "均價", 14);
        iDrawPrice(xv, y, m_pChart->iGetSubSeriesValue(m_iCursorTick), 6, F);
        return;
    }
    vTextOut(xl, y, "價差", 14);
    int32_t iSecond = 0;
    bFindSecondPrice(m_iCursorTick, iSecond);
    // A missing price on either side and two equal prices all read as a plain 0. Otherwise the
    // main price less the second one is shown: 17500 and 17480 give 20.
    if (iPrice < 1 || iSecond < 1 || iPrice == iSecond) {
        vTextOut(b + (bTwo ? 17 : 16) * F, y, "0", 15);
        return;
    }
    N_GUI::vDrawChangeCell(xv, y, iPrice - iSecond, m_iDecimals);
}

// Three cases: no cursor clears the line, a moved cursor redraws all of it, and an unmoved one
// refreshes just the second value if asked. The cursor stored here is also what iFindOrderStatRow
// and vDrawStatValues go by.
void C_FutureTickTrendArea::vDrawCursorLine(bool bWithSecond) {
    const int F = m_iMainFont;
    const int b = m_tLayout.iChartLeft + 10 * F, y = m_iTop + 1;
    const int iCursor = m_pChart->iGetCursorIndex();
    const bool bTwo = m_bMultipleTickFlag != 0;
    if (iCursor < 0) {
        // Clears only on the change from a cursor to none; repeated calls without a cursor draw
        // nothing.
        if (m_iCursorTick != -1) vClear(b, y, m_iRight, y + F - 1);
        m_iCursorTick = -1;
        return;
    }
    int32_t iPrice = 0;
    if (iCursor != m_iCursorTick) {
        // Has to be stored before vDrawSecondValue is called below, since that method looks up its
        // value by m_iCursorTick and would otherwise show the previous position.
        m_iCursorTick = iCursor;
        int32_t iTime = 0, iVolume = 0;
        {
            N_ApKernel::C_Tick& d = m_tMain.m_oTick;
            N_ChartGUI::C_TickPass pass(&d);
            if (iCursor < d.iGetCount()) {
                N_ApKernel::C_TickRow r = d.oGetRow(iCursor);
                iTime = r.iGetInt32ByIndex(m_tMain.m_aiTick[B::T_TIME]);
                iPrice = r.iGetInt32ByIndex(m_tMain.m_aiTick[B::T_PRICE]);
                iVolume = r.iGetInt32ByIndex(m_tMain.m_aiTick[B::T_VOLUME]);
            }
        }
        vClear(b, y, std::min(m_iRight, m_tLayout.iChartRight + 3 * F), y + F - 1);
        T_PacketDate td{};
        T_PacketTime tm{};
        vUtcTickToTaipei(iTime, td, tm);
        char sz[40];
        if (bTwo)
            std::snprintf(sz, sizeof sz, "%02d/%02d %02d:%02d:%02d", td.byMonth, td.byDay, tm.byHour, tm.byMinute,
                          tm.bySecond);
        else
            std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", tm.byHour, tm.byMinute, tm.bySecond);
        vTextOut(b, y, sz, 15);
        iDrawPrice(b + (bTwo ? 8 : 5) * F, y, iPrice, 6, F);
        vDrawVolumeText(b + (bTwo ? 11 : 9) * F, y, iVolume, 5, F);
        if (m_pOption->bShowData2) vDrawSecondValue(b, F, iPrice);
        return;
    }
    // The cursor has not moved, so time, price and volume stay as drawn.
    if (!bWithSecond) return;
    if (m_pOption->bShowData2) {
        N_ApKernel::C_Tick& d = m_tMain.m_oTick;
        {
            N_ChartGUI::C_TickPass pass(&d);
            // The price was not read on this path and is still 0, which vDrawSecondValue would
            // take for a missing price, so it is fetched again.
            if (iCursor < d.iGetCount()) iPrice = d.oGetRow(iCursor).iGetInt32ByIndex(m_tMain.m_aiTick[B::T_PRICE]);
        }
        vDrawSecondValue(b, F, iPrice);
    } else {
        // With the option off, the rectangle that vDrawSecondValue writes to is cleared, so that
        // no old value remains.
        vClear(b + (bTwo ? 14 : 13) * F, y, b + (bTwo ? 20 : 19) * F, y + m_iRowHeight - m_iGap - 1);
    }
}

void C_FutureTickTrendArea::vDrawInputCode() {
    // Drawn only after something marked it dirty; the flag is cleared once the box is on the
    // screen.
    if (!m_bInputCodeDirty) return;
    const int F = m_iMainFont;
    // Seven half-width characters in the bottom right corner, one pixel off both edges. At font 16
    // the box is 56 by 16 and starts 57 pixels from the right.
    const int x = m_iScreenRight - 7 * (F / 2) - 1, y = m_iScreenBottom - F - 1;
    vSetFillStyle(1, 1);
    vDrawBar(x, y, x + 7 * (F / 2) - 1, y + F - 1);
    vTextOut(x, y, m_tMain.m_oCur.sGetTextByName("輸入碼", ""), 15);
    m_bInputCodeDirty = false;
}

// ---- menus -------------------------------------------------------------------------------

namespace {

using N_Frame::T_HelpMenuRow;

// Takes the text before the hot key, unlike the row structure itself, so that the two rarely used
// values can be left out. Without them the hot key is null and the row carries no condition.
constexpr T_HelpMenuRow oRow(const char* pszKey, const char* pszText, const char* pszHotKey = nullptr, unsigned uWhen = 0) {
    return {pszKey, pszHotKey, pszText, "\t", "\t", uWhen};
}
// Condition bit of a row that makes sense only with two areas. sMenuText passes it on when the
// screen has exactly two.
constexpr unsigned kTwoAreas = 1;

// Kept as its own table because both menus below include it through oHelpRows.
const T_HelpMenuRow kFutureScaleMenu[] = {
    N_Frame::oHelpSubMenu("時間刻度", "\t"),
    oRow("+", "時間刻度放大"),
    oRow("-", "時間刻度縮小"),
    oRow("TAB", "時間刻度切換"),
    N_Frame::oHelpEndSubMenu(),
};

// Submenus nest by position, so each opening row needs its end row, and rows between the two
// belong to that level. The cursor keys, for example, form a level inside the settings.
const T_HelpMenuRow kFutureFullMenu[] = {
    N_Frame::oHelpSubMenu("主畫面", "\t"),
    oRow("ESC", "返回"),
    oRow("F2", "大盤走勢"),
    oRow("F3", "自選股報價畫面"),
    oRow("F4", "上市股票報價"),
    oRow("F5", "九/十九大類股走勢"),
    oRow("F6", "大盤分時明細"),
    oRow("F7", "潮汐分析"),
    oRow("F8", "日線技術分析"),
    oRow("F9", "分線技術分析"),
    oRow("C_F5", "分價量表"),
    N_Frame::oHelpEndSubMenu(),
    N_Frame::oHelpSubMenu("報價", "\t"),
    oRow("SPACE", "個股分時明細"),
    oRow("INS", "雙視窗開關"),
    oRow("S_TAB", "雙視窗切換", nullptr, kTwoAreas),
    oRow("W", "委買委賣走勢切換"),
    oRow("C_W", "價差線/均價線顯示"),
    oRow("O", "選擇權報價"),
    oRow("I", "衍生委買賣/近內外切換"),
    oRow("C_S", "顯示比例切換"),
    oRow("C_T", "兩日Tick資料切換"),
    N_Frame::oHelpRows(kFutureScaleMenu),
    N_Frame::oHelpEndSubMenu(),
    N_Frame::oHelpSubMenu("設定", "\t"),
    N_Frame::oHelpSubMenu("游標移動", "\t"),
    N_Frame::oHelpRows(kTickCursorKeys),
    N_Frame::oHelpEndSubMenu(),
    N_Frame::kHelpLayoutMenu,
    oRow("A_F10", "快速儲存自選股"),
    oRow("L", "指數及新聞列切換"),
    oRow("C_B", "補傳即時資料"),
    N_Frame::oHelpRows(kTickLinkRows),
    N_Frame::oHelpEndSubMenu(),
    N_Frame::oHelpSubMenu("重要資訊", "\t"),
    oRow("C_N", "即時新聞總覽"),
    oRow("S_F11", "進階基本分析Web"),
    oRow("C_I", "產業總覽(加值)"),
    N_Frame::oHelpEndSubMenu(),
    N_Frame::oHelpSubMenu("產品交流", "\t"),
    oRow("HIDE_KEY_TEACHINGWEBSITE", "線上教學", ""),
    oRow("HIDE_KEY_TARNFBWEBSITE", "產品交流FB", ""),
    oRow("HIDE_KEY_INVEST_NOTE", "投資筆記", ""),
    N_Frame::oHelpEndSubMenu(),
};

// Mostly one flat level, with submenus just for the time scale and the cursor. None of the rows
// written out here carries a condition.
const T_HelpMenuRow kFutureShortMenu[] = {
    oRow("ESC", "返回"),
    oRow("SPACE", "個股分時明細"),
    oRow("INS", "雙視窗開關"),
    oRow("W", "委買委賣走勢切換"),
    oRow("C_W", "價差線/均價線顯示"),
    oRow("C_S", "顯示比例切換"),
    oRow("C_T", "兩日Tick資料切換"),
    oRow("L", "指數及新聞列切換"),
    oRow("?", "查詢個股"),
    N_Frame::oHelpRows(kFutureScaleMenu),
    N_Frame::oHelpSubMenu("游標移動", "\t"),
    oRow("BACKSPACE", "游標位置顯示"),
    N_Frame::oHelpRows(kTickCursorKeys),
    N_Frame::oHelpEndSubMenu(),
    oRow("A_F10", "快速儲存自選股"),
    oRow("I", "衍生委買賣/近內外"),
    N_Frame::oHelpRows(kTickLinkRows),
    oRow("F1", "F1 索引鍵"),
    oRow("F2", "大盤走勢"),
    oRow("F8", "日線技術分析"),
    oRow("F9", "分線技術分析"),
    oRow("F3", "自選股報價"),
    oRow("F4", "上市股票報價"),
    oRow("A_F7", "國際重要指數"),
    oRow("C_F10", "國際指數報價"),
    oRow("F5", "九/十九大類股走勢"),
    oRow("C_F5", "分價量表"),
    oRow("S_F11", "進階基本分析Web"),
    oRow("C_I", "產業總覽(加值)"),
    oRow("C_N", "即時新聞總覽"),
};

}  // namespace

// Chooses one of the two tables as a span, so neither is copied, and passes the condition bits
// that apply: kTwoAreas for two areas, otherwise 0.
std::string C_FutureTickTrendArea::sMenuText(bool bFull, int iAreaCount, int iLinkGroup) const {
    return sTickScreenMenu(bFull ? std::span<const T_HelpMenuRow>(kFutureFullMenu) : std::span<const T_HelpMenuRow>(kFutureShortMenu),
                           iLinkGroup, iAreaCount == 2 ? kTwoAreas : 0);
}
