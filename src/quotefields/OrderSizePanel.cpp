/*
 * Paints a commodity's trend, order balance or price valuation in two stages, placement and
 * drawing. vSetArea works out the margins, resets the change markers and opens the data handle the
 * view needs. Each drawing operation then asks its source for changes, returns early when there
 * are none and no redraw is forced, clears the force flag and repaints from the background up. The
 * trend reads through an adapter that hides which of two tick sources is in use, and does so under
 * that source's lock. Line style and colour are shared drawing state, so a changed line style is
 * put back to thin solid after use.
 */
#include "quotefields/OrderSizePanel.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "gui/QuoteCellPainter.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Kernel.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "kernel/TickSet.h"
#include "kernel/TickStructInfo.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum : int { LINE_SOLID = 0, LINE_DOTTED = 1 };

// The order matters: vDrawOrderSize reads slots 0 to 5 as big, medium and small pairs, the ask
// side first in each pair.
constexpr const char* kaszSizeFields[6] = {"大單外盤", "大單內盤", "中單外盤", "中單內盤", "小單外盤", "小單內盤"};

void vFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor));
    vDrawBar(x1, y1, x2, y2);
}

// Counts bytes, not characters, at half the font size each: 6 bytes at size 16 give 48 pixels.
int iTextWidth(const std::string& s, int fs) { return static_cast<int>(s.size()) * (fs / 2); }

// The ticks of the trend, read the same way from either source.
class C_TrendTicks {
public:
    // Resolves the price field's index once for whichever source is in use. The index stays -1
    // when neither source can supply it, and iPrice depends on that mark.
    C_TrendTicks(const T_TickPtr& p, N_ApKernel::C_Tick* pTick) : m_p(p), m_pTick(pTick) {
        if (!m_p.bEmpty()) {
            m_iPrice = m_p->iGetIdByName("成交價");
        } else if (m_pTick && m_pTick->bIsUsable() && m_pTick->pGetKernel()->pGetTickStructInfo()) {
            m_iPrice = m_pTick->pGetKernel()->pGetTickStructInfo()->iGetIndexByName("成交價");
        }
    }
    // Nothing releases the lock automatically, so every path out of a caller has to reach vUnlock.
    void vLock() {
        if (!m_p.bEmpty()) m_p->vBeginBatch();
        else if (m_pTick) m_pTick->vLock();
    }
    void vUnlock() {
        if (!m_p.bEmpty()) m_p->vEndBatch();
        else if (m_pTick) m_pTick->vUnlock();
    }
    int iRefreshCount() {
        if (!m_p.bEmpty()) return iRefresh(m_p);
        return m_pTick ? m_pTick->iGetCount() : 0;
    }
    // A missing price field reads every price as 0.
    int32_t iPrice(int i) {
        if (m_iPrice < 0) return 0;
        if (!m_p.bEmpty()) {
            // The interface reads from its current row, so the row must be set before each value
            // is fetched.
            m_p->vSetRow(i);
            return m_p->iGetValue(m_iPrice);
        }
        return m_pTick ? m_pTick->oGetRow(i).iGetInt32ByIndex(m_iPrice) : 0;
    }

private:
    T_TickPtr m_p;
    N_ApKernel::C_Tick* m_pTick;
    int m_iPrice = -1;
};

// A current-status field as a double whatever its stored type; 0 when the
// field is unset or missing.
double dCurFieldAsDouble(const N_ApKernel::C_CurStatus& tCur, int iIndex) {
    if (iIndex < 0 || !tCur.bIsReady()) return 0.0;
    const N_ApKernel::T_CurStatusStructItem* p = tCur.pGetKernel()->pGetCurStatusStructInfo()->pGetItem(iIndex);
    if (!p) return 0.0;
    // The getter has to match the stored type. Whatever is neither double nor 64-bit is read as a
    // 32-bit integer.
    if (p->sGetType() == N_ApKernel::kszTypeDouble) return tCur.dGetDoubleByIndex(iIndex);
    if (p->sGetType() == N_ApKernel::kszTypeInt64) return static_cast<double>(tCur.llGetInt64ByIndex(iIndex));
    return tCur.iGetInt32ByIndex(iIndex);
}

}  // namespace

C_OrderSizePanel::C_OrderSizePanel() { vReset(); }

C_OrderSizePanel::~C_OrderSizePanel() {
    vReset();
    m_tLocator.vClear();
}

// Drops the handles and the borrowed commodity pointer, after which the drawing operations have no
// data to read. The field indexes and the redraw flag keep their values; vSetArea sets both again.
void C_OrderSizePanel::vReset() {
    m_iLeft = m_iTop = m_iRight = m_iBottom = 0;
    m_iInnerLeft = m_iInnerTop = m_iInnerRight = m_iInnerBottom = 0;
    m_iStepCount = 0;
    m_iHighest = m_iLowest = 0;
    m_iFontSize = 0;
    m_iView = 0;
    m_tLocator.vClear();
    m_pCommodity = nullptr;
    m_pCurStatus.reset();
    m_pTick.reset();
    m_iTickCountSeen = -1;
}

void C_OrderSizePanel::vSetArea(int iLeft, int iTop, int iRight, int iBottom, C_Commodity* pCommodity, int iView) {
    m_iLeft = iLeft;
    m_iTop = iTop;
    m_iRight = iRight;
    m_iBottom = iBottom;
    // The margins are a fortieth of the width and a twentieth of the height, plus a half. A width
    // of 400 from x = 0 gives 10.5, so the inner edges fall at 10 and 389 after truncation.
    const float mx = static_cast<float>((iRight - iLeft) / 40.0 + 0.5);
    const float my = static_cast<float>((iBottom - iTop) / 20.0 + 0.5);
    m_iInnerLeft = static_cast<int>(iLeft + mx);
    m_iInnerRight = static_cast<int>(iRight - mx);
    m_iInnerTop = static_cast<int>(iTop + my);
    m_iInnerBottom = static_cast<int>(iBottom - my);

    m_iStepCount = 0;
    m_iFontSize = iGetFontSize();
    // Makes the first draw after a placement paint even if the data has not changed since.
    m_byForceRedraw = 1;
    m_pCommodity = pCommodity;

    m_tLocator.vClear();
    if (pCommodity) {
        const T_CommodityLocator& t = pCommodity->rLocator();
        m_tLocator.iRow = t.bIsDynamicKey() ? 0 : t.iRow;
        m_tLocator.iCurrentRow = t.iCurrentRow;
        // At most 10 bytes are copied and no terminator, so the end of the text depends on what
        // vClear left in the buffer.
        std::memcpy(m_tLocator.szCode, t.szCode, strnlen(t.szCode, 10));
        m_tLocator.tKey = t.tKey;
    }

    m_iView = iView;
    m_pCurStatus.reset();
    m_pTick.reset();
    m_iTickCountSeen = -1;
    std::fill(std::begin(m_aiField), std::end(m_aiField), -1);
    if (!pCommodity) return;
    if (iView == VIEW_ORDER_SIZE || iView == VIEW_NET_VALUE) {
        m_pCurStatus = std::make_unique<N_ApKernel::C_CurStatus>();
        pCommodity->oGetCurStatus(*m_pCurStatus);
        // In the other views the slots stay at -1; the net-value view looks up its fields by name
        // on each draw.
        if (iView == VIEW_ORDER_SIZE)
            for (int i = 0; i < 6; ++i) m_aiField[i] = m_pCurStatus->iGetIndexByName(kaszSizeFields[i]);
    } else if (pCommodity->oGetTickPtr().bEmpty()) {
        // Any view number other than 1 and 2 counts as the trend here, which matches the default
        // case in vDraw.
        m_pTick = std::make_unique<N_ApKernel::C_Tick>();
        pCommodity->oGetTick(*m_pTick, nullptr);
    }
}

void C_OrderSizePanel::vDraw() {
    switch (m_iView) {
    case VIEW_ORDER_SIZE: vDrawOrderSize(); break;
    case VIEW_NET_VALUE: vDrawNetValue(); break;
    default: vDrawTickTrend(); break;
    }
}

void C_OrderSizePanel::vDrawFrame() const {
    vSetColor(15);
    for (int h = 1; h <= 3; ++h) vDrawRectangle(m_iLeft - h, m_iTop - h, m_iRight + h, m_iBottom + h);
}

void C_OrderSizePanel::vDrawEmptyGrid(int iMinutes, float fStep) const {
    vFill(m_iLeft, m_iTop, m_iRight, m_iBottom, 0);
    vSetLineStyle(LINE_DOTTED, 0xFFFF, 1);
    vSetColor(7);
    vDrawLine(m_iLeft, m_iInnerTop, m_iRight, m_iInnerTop);
    vDrawLine(m_iLeft, m_iInnerBottom, m_iRight, m_iInnerBottom);
    // Hour lines start at the left inner edge. For 270 minutes they fall at 0, 60, 120, 180 and
    // 240, and the separate line below closes the grid at the right inner edge.
    for (int m = 0; m <= iMinutes; m += 60) {
        const int x = static_cast<int>(m_iInnerLeft + m * fStep);
        vDrawLine(x, m_iTop, x, m_iBottom);
    }
    vDrawLine(m_iInnerRight, m_iTop, m_iInnerRight, m_iBottom);
    vSetLineStyle(LINE_SOLID, 0xFFFF, 1);
}

// The interface's change flags; a kernel handle changed when its count did
// or its series says so.
bool C_OrderSizePanel::bTicksChanged() {
    if (!m_pCommodity) return false;
    const T_TickPtr p = m_pCommodity->oGetTickPtr();
    if (!p.bEmpty()) return bHasNewTicks(p);
    if (!m_pTick || !m_pTick->bIsUsable()) return false;
    m_pTick->vLock();
    const int n = m_pTick->iGetCount();
    const bool bSeries = m_pTick->pGetData() && m_pTick->pGetData()->bHasChanged();
    m_pTick->vUnlock();
    const bool bChanged = n != m_iTickCountSeen || bSeries;
    // Storing the count uses the change up, so this should run once per drawing pass. The -1 set
    // on placement makes the first count look new, even a count of 0.
    m_iTickCountSeen = n;
    return bChanged;
}

void C_OrderSizePanel::vDrawTickTrend() {
    // The change test comes first: a pass with nothing new draws nothing.
    const bool bChanged = bTicksChanged();
    if (!bChanged && !m_byForceRedraw) return;
    m_byForceRedraw = 0;
    vDrawFrame();
    const int N = iGetTradingMinutes();
    // Pixels per minute: an inner width of 540 over 270 minutes gives 2. The fallback of 270
    // avoids a division by zero when no trading minutes are known.
    const float w = static_cast<float>(m_iInnerRight - m_iInnerLeft) / static_cast<float>(N > 0 ? N : 270);
    if (!m_pCommodity) {
        vDrawEmptyGrid(N, w);
        return;
    }
    C_TrendTicks ticks(m_pCommodity->oGetTickPtr(), m_pTick.get());

    // The lock covers the reads only and is released before anything is drawn. The second pass
    // below takes it again but keeps this iLast, so ticks that arrive in between wait for the next
    // draw.
    ticks.vLock();
    const int iCount = ticks.iRefreshCount();
    const int iLast = iCount > 0 ? iCount - 1 : 0;
    const int32_t p0 = iCount > 0 ? ticks.iPrice(0) : 0;
    // One tick is not enough for a line, and the first price serves as the reference level, so
    // both cases show the bare grid.
    if (iLast == 0 || p0 <= 0) {
        ticks.vUnlock();
        vDrawEmptyGrid(N, w);
        return;
    }
    // One step per five rows plus a last one that iLast cuts short. With iLast = 12 the steps end
    // at rows 5, 10 and 12; with 10 the third step collapses onto row 10.
    m_iStepCount = iLast / 5 + 1;
    m_iHighest = m_iLowest = p0;
    for (int i = 1; i <= iLast; ++i) {
        const int32_t p = ticks.iPrice(i);
        // Rows without a price are left out, or they would pull the low down to 0 and flatten the
        // curve.
        if (p <= 0) continue;
        m_iHighest = std::max(m_iHighest, p);
        m_iLowest = std::min(m_iLowest, p);
    }
    ticks.vUnlock();
    vDrawEmptyGrid(N, w);

    const int h = m_iInnerBottom - m_iInnerTop;
    const int32_t iRange = m_iHighest - m_iLowest;
    // Maps a price to pixels below the inner top: with a high of 110, a low of 100 and a height of
    // 200, a price of 105 lands at 100. A day without any range is drawn at mid-height, which also
    // avoids dividing by zero.
    auto iOffset = [&](int32_t p) {
        if (iRange <= 0) return h / 2;
        const double dAbove = p <= 0 ? 0.0 : static_cast<double>(m_iHighest - p);
        return static_cast<int>(h * dAbove / iRange + 0.5);
    };
    const int y0 = m_iInnerTop + iOffset(p0);
    vSetColor(15);
    vDrawLine(m_iLeft, y0, m_iRight, y0);

    vSetLineStyle(LINE_SOLID, 0xFFFF, 3);
    int xPrev = m_iInnerLeft, yPrev = y0;
    ticks.vLock();
    for (int i = 1; i <= m_iStepCount; ++i) {
        const int j = 5 * i, k = std::min(j, iLast);
        const int32_t pk = ticks.iPrice(k), pp = ticks.iPrice(j - 5);
        // The previous point is kept when a step is skipped, so the next line bridges the gap.
        if (pk <= 0 || pp <= 0) continue;
        // An unchanged step takes the same colour as a falling one.
        vSetColor(pk > pp ? 12 : 11);
        // The row number stands in for the minute, so each tick row takes up one minute's width.
        const int x = m_iInnerLeft + static_cast<int>(k * w), y = m_iInnerTop + iOffset(pk);
        vDrawLine(xPrev, yPrev, x, y);
        xPrev = x;
        yPrev = y;
    }
    ticks.vUnlock();
    vSetLineStyle(LINE_SOLID, 0xFFFF, 1);

    char ac[32];
    // Prices are held in hundredths here: 12345 prints as 123.45.
    std::snprintf(ac, sizeof ac, "%ld.%02ld", static_cast<long>(p0 / 100), static_cast<long>(p0 % 100));
    vSetColor(15);
    // The label goes under the reference line, or above it when that would run past the inner
    // bottom.
    vOutTextXY8x8(m_iInnerLeft + 4, y0 + 4 < m_iInnerBottom ? y0 + 4 : y0 - 8, ac);
}

void C_OrderSizePanel::vDrawOrderSize() {
    if (!m_pCurStatus) return;
    bool bChanged = false;
    for (int i = 0; i < 6 && !bChanged; ++i) bChanged = m_pCurStatus->bGetFieldToDataSet(m_aiField[i]);
    if (!bChanged && !m_byForceRedraw) return;
    m_byForceRedraw = 0;
    const int fs = m_iFontSize, L = m_iLeft, T = m_iTop, R = m_iRight, B = m_iBottom;
    vFill(L, T, R, B, 0);
    vDrawFrame();

    auto iValue = [&](int i) { return m_aiField[i] < 0 ? 0 : m_pCurStatus->iGetInt32ByIndex(m_aiField[i]); };
    const int32_t BB = iValue(0), BS = iValue(1), MB = iValue(2), MS = iValue(3), SB = iValue(4), SS = iValue(5);
    // The totals are widened to 64 bits because three 32-bit volumes can add up beyond the 32-bit
    // range.
    const int64_t iBuy = int64_t{BB} + MB + SB, iSell = int64_t{BS} + MS + SS;
    const int32_t iBig = BB - BS, iMedium = MB - MS, iSmall = SB - SS;

    std::string sHead = "勢均力敵";
    int iColor = 15;
    char ac[48];
    // The totals choose the side, then the size with the largest net volume on that side names the
    // headline. Nets of +50, +80 and +10 give medium orders with 80. Ties go to big before medium
    // and medium before small, and equal totals keep the neutral text.
    if (iBuy > iSell) {
        iColor = 12;
        const int32_t hi = std::max(iMedium, iSmall);
        if (iBig >= hi) std::snprintf(ac, sizeof ac, "大單買  %d", std::abs(iBig));
        else if (iMedium == hi) std::snprintf(ac, sizeof ac, "中單買  %d", std::abs(iMedium));
        else std::snprintf(ac, sizeof ac, "小單買  %d", std::abs(iSmall));
        sHead = ac;
    } else if (iSell > iBuy) {
        iColor = 11;
        const int32_t lo = std::min(iMedium, iSmall);
        if (iBig <= lo) std::snprintf(ac, sizeof ac, "大單賣  %d", std::abs(iBig));
        else if (iMedium == lo) std::snprintf(ac, sizeof ac, "中單賣  %d", std::abs(iMedium));
        else std::snprintf(ac, sizeof ac, "小單賣  %d", std::abs(iSmall));
        sHead = ac;
    }
    vFill(L, T, R, T + fs + 2, 8);
    vTextOut(L + (R - L - iTextWidth(sHead, fs)) / 2, T + 2, sHead, static_cast<uint32_t>(iColor));

    static const char* const kLabels[3] = {"大單", "中單", "小單"};
    const int32_t aiBuy[3] = {BB, MB, SB}, aiSell[3] = {BS, MS, SS};
    int y = T + 2 + 3 * (fs / 2);
    for (int r = 0; r < 3; ++r, y += fs) {
        // Rows that would reach the bottom edge are dropped rather than drawn outside the panel.
        if (y + fs >= B) break;
        vTextOut(L, y, kLabels[r], 14);
        N_GUI::vDrawVolumeCell(L + 3 * fs, y, aiBuy[r], 12);
        N_GUI::vDrawVolumeCell(L + 6 * fs, y, aiSell[r], 11);
    }
}

void C_OrderSizePanel::vDrawNetValue() {
    if (!m_pCurStatus) return;
    N_ApKernel::C_CurStatus& c = *m_pCurStatus;
    const int iPrice = c.iGetIndexByName("成交價"), iNav = c.iGetIndexByName("淨值"),
              iPrevNav = c.iGetIndexByName("前淨值"), iHigh = c.iGetIndexByName("股價淨值比區間最高"),
              iLow = c.iGetIndexByName("股價淨值比區間最低");
    bool bChanged = false;
    for (int i : {iPrice, iNav, iHigh, iLow})
        if (!bChanged) bChanged = c.bGetFieldToDataSet(i);
    if (!bChanged && !m_byForceRedraw) return;
    m_byForceRedraw = 0;
    const int fs = m_iFontSize, L = m_iLeft, T = m_iTop, R = m_iRight, B = m_iBottom;
    vFill(L, T, R, B, 0);
    vDrawFrame();

    auto iInt = [&](int i) { return i < 0 ? 0 : c.iGetInt32ByIndex(i); };
    const int32_t P = iInt(iPrice), H = iInt(iHigh), Lo = iInt(iLow);
    double dNav = dCurFieldAsDouble(c, iNav);
    // The earlier net value steps in only when the current one reads as 0.
    if (dNav == 0.0) dNav = dCurFieldAsDouble(c, iPrevNav);

    vFill(L, T, R, T + fs + 2, 8);
    // Without a band, a net value or a trade there is nothing to compare, so only the title bar is
    // filled over the cleared background.
    if (H == Lo || dNav == 0.0 || P == 0) {
        vTextOut(L + fs, T, "個股評價  -", 15);
        return;
    }
    const double d = static_cast<double>(H) - Lo;
    // The three prices sit at 75, 50 and 25 percent of the ratio band, times the net value, with
    // fractions cut off. A band of 100 to 300 and a net value of 20 give 5000, 4000 and 3000.
    const int32_t iExpensive = static_cast<int32_t>((Lo + 0.75 * d) * dNav);
    const int32_t iFair = static_cast<int32_t>((Lo + 0.5 * d) * dNav);
    const int32_t iCheap = static_cast<int32_t>((Lo + 0.25 * d) * dNav);

    const char* pszVerdict = "便宜";
    int iVerdictColor = 11;
    if (P >= iExpensive) {
        pszVerdict = "昂貴";
        iVerdictColor = 12;
    } else if (P > iCheap) {
        pszVerdict = "合理";
        iVerdictColor = 15;
    }
    vTextOut(L + fs, T + 2, "個股評價", static_cast<uint32_t>(iVerdictColor));
    vTextOut(R - 2 * fs - iTextWidth(pszVerdict, fs), T + 2, pszVerdict, static_cast<uint32_t>(iVerdictColor));

    struct T_Row {
        const char* pszLabel;
        int iColor;
        int32_t iValue;
        bool bMarked;
    };
    // The marks repeat the comparisons of the verdict above and have to change with them. A price
    // exactly on a limit belongs to the outer class: with limits of 5000 and 3000, 5000 is
    // expensive, 3000 is cheap and 4200 is fair.
    const T_Row aRows[3] = {{"昂貴價", 12, iExpensive, P >= iExpensive},
                            {"合理價", 15, iFair, P > iCheap && P < iExpensive},
                            {"便宜價", 11, iCheap, P <= iCheap}};
    int y = T + 3 * (fs / 2) + 2;
    for (const T_Row& r : aRows) {
        if (y + fs >= B) break;
        if (r.bMarked) {
            vSetColor(14);
            vDrawRectangle(L + 2, y - 3, R - 2, y + fs + 3);
            vDrawRectangle(L + 1, y - 2, R - 1, y + fs + 2);
        }
        vFill(L + 2 * fs, y, L + 2 * fs + 3 * fs - 1, y + fs - 1, 0);
        vTextOut(L + 2 * fs, y, r.pszLabel, static_cast<uint32_t>(r.iColor));
        // Drawing the price needs a valid locator; without one the row shows its label alone.
        if (m_tLocator.bIsValid()) N_GUI::vDrawPriceCentered(R - 2 * fs, y, r.iValue, m_tLocator, r.iColor);
        y += 3 * (fs / 2);
    }
}
