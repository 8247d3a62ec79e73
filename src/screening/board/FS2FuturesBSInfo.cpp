/*
 * Fills and draws the best-five price grid and a scrolling list of order statistics for one bound
 * futures commodity. Labels exist only after vSetRect, and values only after vBind has supplied
 * the data. Statistics pass through two stages: bRefreshStatistics writes them into m_vStats, then
 * vShowStatistics copies the visible slice into labels and draws it. Best-five cells skip that
 * store and go straight to their labels. m_iLastOrderCount and m_iLastOrderRow remember what was
 * last computed, so a refresh without a new order row skips that work.
 */
#include "screening/board/FS2FuturesBSInfo.h"

#include "screening/board/FS2CommodityData.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "gui/FixedPointText.h"
#include "gui/GuiEvent.h"
#include "kernel/TickData.h"

#include <algorithm>
#include <cstdio>

namespace N_FS2MixQuo {

namespace {

using D = C_FS2CommodityData;

// The position of a title is the number of its statistic. bRefreshStatistics passes these numbers
// as literals to vSetStat and vSetRatio, so moving a title means changing those calls too.
const char* const kFuturesStatTitles[C_FuturesBSInfo::kStatCount] = {
    "總委買口數", "總委買筆數", "均買 口/筆", "總委賣口數", "總委賣筆數", "均賣 口/筆",
    "總買進成交筆", "總賣出成交筆", "委買口-賣口", "委買筆-賣筆", "均買-均賣", "委買口/賣口",
    "委買筆/賣筆", "外盤/內盤", "當期最高價", "當期最低價"};

// Adding one half before the truncating cast rounds a non-negative value to the nearest integer,
// 2.5 to 3.
int32_t iFuturesRound(double v) { return static_cast<int32_t>(v + 0.5); }

std::string sFuturesInt(int64_t v) {
    char sz[24];
    std::snprintf(sz, sizeof sz, "%lld", static_cast<long long>(v));
    return sz;
}

// The time of row i of a tick list, read while it is locked.
int32_t iFuturesTickTime(const N_ApKernel::C_Tick& t, int32_t iField, int32_t i) {
    // A negative field index reads as time 0 and leaves the row untouched.
    return iField < 0 ? 0 : t.oGetRow(i).iGetInt32ByIndex(iField);
}

}  // namespace

std::string sFuturesStatPrice(int32_t iPrice, int32_t iDecimals) {
    const int d = std::clamp<int32_t>(iDecimals, 0, 9);
    // Widened before the negation, because the smallest int32_t has no positive counterpart in 32
    // bits.
    const int64_t llMagnitude = iPrice < 0 ? -static_cast<int64_t>(iPrice) : iPrice;
    std::string sDigits = std::to_string(llMagnitude);
    // Zeros go in before the sign, so that the last d characters are digits when the loop below
    // makes them compact. With 2 decimals, -5 becomes "005", "-005" and "  -005", and then its
    // last two digits are replaced.
    if (d > 0 && sDigits.size() <= static_cast<size_t>(d)) sDigits.insert(0, static_cast<size_t>(d) + 1 - sDigits.size(), '0');
    if (iPrice < 0) sDigits.insert(0, 1, '-');
    if (sDigits.size() < 6) sDigits.insert(0, 6 - sDigits.size(), ' ');
    for (size_t i = sDigits.size() - static_cast<size_t>(d); i < sDigits.size(); ++i)
        sDigits[i] = N_GUI::cCompactDigit(sDigits[i]);
    return sDigits;
}

// The result serves as row height and as label font size: fonts up to 24 give 16, 25 to 32 give
// 20, larger ones 24.
int32_t C_FuturesBSInfo::iRowHeightFor(int32_t iScreenFont) {
    return iScreenFont > 32 ? 24 : iScreenFont > 24 ? 20 : 16;
}

C_FuturesBSInfo::C_FuturesBSInfo() : m_iRowHeight(iRowHeightFor(iGetFontSize())), m_vStats(kStatCount) {
    vResetStats();
}

void C_FuturesBSInfo::vResetStats() {
    for (int i = 0; i < kStatCount; ++i) {
        T_CellRow2& r = m_vStats[static_cast<size_t>(i)];
        r.vSetText(0, kFuturesStatTitles[i]);
        r.vSetText(1, "0");
        for (int k = 0; k < 2; ++k) {
            // Titles keep this colour for good, since vSetStat recolours only the value cell.
            r.vSetColor(k, 14);
            r.vSetBackColor(k, 0);
        }
    }
}

void C_FuturesBSInfo::vBind(C_FS2CommodityData* pData) {
    m_pData = pData;
    m_iFirstStat = 0;
    // No row count equals -1, so the next refresh computes the order statistics even if the new
    // commodity has as many rows as the old one.
    m_iLastOrderCount = -1;
    m_iLastOrderRow = -1;
    vResetStats();
}

void C_FuturesBSInfo::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    m_iRowHeight = iRowHeightFor(iGetFontSize());
    // The inset of 3 on each side leaves room for the frame vDraw paints. With w = 206, h = 326
    // and a row height of 16, W is 200, n is 20, and the four best-five columns start at offsets
    // 0, 50, 100 and 150.
    const int32_t r = m_iRowHeight, x0 = x + 3, y0 = y + 3, W = w - 6, n = (h - 6) / r;
    const int32_t H = iFuturesRound(W * 0.5), Q = iFuturesRound(H * 0.5);
    // The labels are replaced by new ones, so the headings in row 0 must be set again here. The
    // level rows below stay empty until the next best-five refresh.
    m_vBest.assign(kBestRows, T_LabelQuad{});
    const char* const kHeads[4] = {"買五", "量", "賣五", "量"};
    for (int k = 0; k < kBestRows; ++k) {
        const int32_t ax[4] = {x0, x0 + Q, x0 + H, x0 + H + Q};
        for (int c = 0; c < 4; ++c) {
            N_GUI::N_Controls::C_Lable& l = *m_vBest[static_cast<size_t>(k)].pLabel(c);
            l.vSetRect(ax[c], y0 + k * r, Q, r);
            l.vSetFontSize(r);
            l.m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
            l.vSetBkColor(0);
            if (k == 0) {
                l.vSetText(kHeads[c]);
                l.vSetTextColor(14);
            }
        }
    }
    m_vStatLabels.clear();
    // A panel of seven rows or fewer gets no statistic labels; one of 20 rows gets 13.
    if (n > kFirstStatRow) m_vStatLabels.resize(static_cast<size_t>(n - kFirstStatRow));
    const int32_t iTitle = iFuturesRound(W * 0.6), iValue = iFuturesRound(W * 0.4);
    for (size_t j = 0; j < m_vStatLabels.size(); ++j) {
        const int32_t ly = y0 + (kFirstStatRow + static_cast<int32_t>(j)) * r;
        T_LabelPair& p = m_vStatLabels[j];
        p.pLabel(0)->vSetRect(x0, ly, iTitle, r);
        p.pLabel(0)->m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
        p.pLabel(1)->vSetRect(x0 + iTitle, ly, iValue, r);
        p.pLabel(1)->m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
        for (int k = 0; k < 2; ++k) p.pLabel(k)->vSetFontSize(r);
    }
}

void C_FuturesBSInfo::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || (pEvent->iCode != KEY_UP && pEvent->iCode != KEY_DOWN)) return;
    if (bScroll(pEvent->iCode == KEY_UP ? -1 : 1)) vDraw();
}

bool C_FuturesBSInfo::bScroll(int32_t iDelta) {
    const int32_t v = iVisibleStats();
    if (m_iStatCount < v) return false;
    const int32_t iNew = m_iFirstStat + iDelta;
    // The last page stays full: with 13 of 16 statistics visible, the largest first index is 3,
    // and a further step down is refused.
    if (iNew > m_iStatCount - v) return false;
    m_iFirstStat = iNew < 0 ? 0 : iNew;
    return true;
}

void C_FuturesBSInfo::vDraw() {
    const int32_t x2 = m_iX + m_iWidth - 1, y2 = m_iY + m_iHeight - 1;
    vSetFillStyle(1, 0);
    vDrawBar(m_iX, m_iY, x2, y2);
    // Three nested one-pixel outlines make the frame.
    for (int i = 0; i < 3; ++i) vDrawRectangleColor(m_iX + i, m_iY + i, x2 - i, y2 - i, 15);
    if (!m_vBest.empty())
        for (int c = 0; c < 4; ++c) m_vBest[0].pLabel(c)->vDraw();
    // Forced, because the bar above has wiped the panel and cells without a change would otherwise
    // stay blank. The order statistics need no new computation: vShowStatistics redraws them from
    // m_vStats.
    vRefreshBestFive(true);
    bRefreshStatistics(true);
    vShowStatistics();
}

void C_FuturesBSInfo::vSetCursorTick(int32_t iRow) {
    m_iCursorTick = iRow < 0 ? -1 : iRow;
    vRefreshBestFive(false);
    // The best-five cells have drawn themselves by now, while the statistics are drawn only if a
    // value was set.
    if (bRefreshStatistics(false)) vShowStatistics();
}

void C_FuturesBSInfo::vRefreshBestFive(bool bForce) {
    // The size test covers a call before vSetRect, when there are no labels to write to.
    if (!m_pData || !m_pData->bIsValid() || m_vBest.size() < kBestRows) return;
    C_FS2CommodityData& d = *m_pData;
    for (int i = 0; i < 5; ++i) {
        // Adding i relies on the five levels of each kind being consecutive in E_Status. Row 0
        // holds the headings, so level index i lands in row 1 + i.
        const int aiField[4] = {D::kBid1 + i, D::kBidVol1 + i, D::kAsk1 + i, D::kAskVol1 + i};
        for (int c = 0; c < 4; ++c) {
            if (!bForce && !d.m_oCurStatus.bGetFieldToDataSet(d.m_aiStatus[aiField[c]])) continue;
            const int32_t v = d.iStatus(static_cast<D::E_Status>(aiField[c]));
            if (c == 1 || c == 3) vShowBestFiveVolume(1 + i, c, v);
            else vShowBestFivePrice(1 + i, c, v);
        }
    }
}

namespace {

void vSetBestFiveCell(N_GUI::N_Controls::C_Lable& l, const std::string& s, int32_t iFore, int32_t iBack) {
    l.vSetText(s);
    l.vSetTextColor(iFore);
    l.vSetBkColor(iBack);
    l.vDraw();
}

}  // namespace

void C_FuturesBSInfo::vShowBestFivePrice(int iLevel, int iColumn, int32_t iPrice) {
    std::string s;
    int32_t iFore = 15, iBack = 0;
    // The market-order marker must be tested before the price is formatted, as it is no real
    // price. A price of 0 falls through both branches and blanks the cell, which removes the value
    // shown before.
    if (iPrice == kMarketOrderPrice) {
        // Shown as in every other view of a bid or an ask.
        s = "市價";
        iFore = iColumn == 0 ? 12 : 11;
    } else if (iPrice != 0 && m_pData) {
        m_pData->vPriceCell(iPrice, s, iFore, iBack);
    }
    vSetBestFiveCell(*m_vBest[static_cast<size_t>(iLevel)].pLabel(iColumn), s, iFore, iBack);
}

void C_FuturesBSInfo::vShowBestFiveVolume(int iLevel, int iColumn, int32_t iVolume) {
    vSetBestFiveCell(*m_vBest[static_cast<size_t>(iLevel)].pLabel(iColumn), sFuturesInt(iVolume), 15, 0);
}

int32_t C_FuturesBSInfo::iFindOrderStatRow() {
    if (m_iCursorTick == -1 || !m_pData) return -1;
    C_FS2CommodityData& d = *m_pData;
    // Stays 0 when the cursor row lies beyond the ticks, so the search then runs for time 0.
    int32_t t = 0;
    d.m_oTick.vLock();
    if (d.m_oTick.bIsOpen() && m_iCursorTick < d.m_oTick.iGetCount())
        t = iFuturesTickTime(d.m_oTick, d.m_aiTick[D::kTickTime], m_iCursorTick);
    // Released before the futures list is locked, so this method never holds both locks at once.
    d.m_oTick.vUnlock();
    N_ApKernel::C_Tick& f = d.m_oFuturesTick;
    const int32_t iTime = d.m_aiFuturesTick[D::kFutTime];
    f.vLock();
    const int32_t c = f.bIsOpen() ? f.iGetCount() : 0;
    // Despite the names, hi is the lower bound and lo the exclusive upper one. For times 100, 200,
    // 300, 400 and t = 250, mid = 2 sets lo to 2, mid = 1 sets hi to 1, and the gap of 1 ends the
    // loop with row 1. Lists of fewer than two rows skip the search and give 0.
    int32_t lo = c, hi = 0;
    if (c >= 2) {
        do {
            const int32_t mid = (lo + hi) / 2;
            const int32_t tm = iFuturesTickTime(f, iTime, mid);
            if (tm < t) hi = mid;
            else if (tm > t) lo = mid;
            else {
                // The lock is released by hand, so this early exit needs its own unlock. An equal
                // time ends the search at once, even if neighbouring rows share it.
                f.vUnlock();
                return mid;
            }
        } while (lo - hi > 1);
        // Steps back from the found row to the nearest one that holds a tick not later than t,
        // stopping at row 0 whatever it holds.
        N_ApKernel::T_TickData* p = f.pGetData();
        while (hi > 0 && !(p && p->bHasTickAt(hi) && iFuturesTickTime(f, iTime, hi) <= t)) --hi;
    }
    f.vUnlock();
    return hi;
}

void C_FuturesBSInfo::vSetStat(int i, const std::string& s, int32_t iColor) {
    T_CellRow2& r = m_vStats[static_cast<size_t>(i)];
    r.vSetText(1, s);
    r.vSetColor(1, iColor);
    r.vSetBackColor(1, 0);
}

// The colour follows the unrounded value: 1.001 against a middle of 1 prints as 1.00 but still
// takes colour 12.
void C_FuturesBSInfo::vSetRatio(int i, float f, float fMid) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%6.2f", static_cast<double>(f));
    vSetStat(i, sz, f > fMid ? 12 : f < fMid ? 11 : 15);
}

bool C_FuturesBSInfo::bRefreshStatistics(bool bForce) {
    if (!m_pData || !m_pData->bIsValid()) return false;
    C_FS2CommodityData& d = *m_pData;
    N_ApKernel::C_Tick& f = d.m_oFuturesTick;
    bool bAny = false;
    int32_t iRow = -1;
    bool bCompute = false;
    if (m_iCursorTick != -1) {
        iRow = iFindOrderStatRow();
        // While the cursor stays within the same order row, the values in m_vStats remain valid
        // and are not read again.
        if (iRow != m_iLastOrderRow) {
            m_iLastOrderRow = iRow;
            bCompute = true;
        }
    } else {
        // A last row of -1 marks that the latest values were shown. After a cursor at row 20 is
        // switched off, the count may still be 50, yet row 49 must be computed again because
        // m_vStats holds row 20.
        const bool bWasLatest = m_iLastOrderRow == -1;
        m_iLastOrderRow = -1;
        f.vLock();
        const int32_t c = f.bIsOpen() ? f.iGetCount() : 0;
        f.vUnlock();
        iRow = c - 1;
        if (c >= 1 && !(c == m_iLastOrderCount && bWasLatest)) {
            m_iLastOrderCount = c;
            bCompute = true;
        }
    }
    if (bCompute && iRow >= 0) {
        f.vLock();
        N_ApKernel::T_TickData* p = f.pGetData();
        // The row number was found under an earlier lock, so it is checked against the list again
        // before use.
        if (f.bIsOpen() && iRow < f.iGetCount() && p && p->bHasTickAt(iRow)) {
            const N_ApKernel::C_TickRow r = f.oGetRow(iRow);
            auto read = [&](int e) { return d.m_aiFuturesTick[e] < 0 ? 0 : r.iGetInt32ByIndex(d.m_aiFuturesTick[e]); };
            const int32_t iBuyLots = read(D::kFutBuyLots), iBuyOrders = read(D::kFutBuyOrders);
            const int32_t iSellLots = read(D::kFutSellLots), iSellOrders = read(D::kFutSellOrders);
            // The four numbers are copied out, so the lock need not be held while the texts are
            // formatted.
            f.vUnlock();
            // Average lots per order, 0 when there are no orders: 1200 lots in 400 orders give
            // 3.00.
            const float fBuyAvg = iBuyOrders < 1 ? 0.0f : static_cast<float>(iBuyLots) / static_cast<float>(iBuyOrders);
            const float fSellAvg =
                iSellOrders < 1 ? 0.0f : static_cast<float>(iSellLots) / static_cast<float>(iSellOrders);
            char sz[32];
            vSetStat(0, sFuturesInt(iBuyLots), 12);
            vSetStat(1, sFuturesInt(iBuyOrders), 12);
            std::snprintf(sz, sizeof sz, "%6.2f", static_cast<double>(fBuyAvg));
            vSetStat(2, sz, 15);
            vSetStat(3, sFuturesInt(iSellLots), 11);
            vSetStat(4, sFuturesInt(iSellOrders), 11);
            std::snprintf(sz, sizeof sz, "%6.2f", static_cast<double>(fSellAvg));
            vSetStat(5, sz, 15);
            // Subtracted in 64 bits so that the difference cannot overflow. A difference of 0
            // takes colour 12, like a positive one.
            const int64_t llLots = static_cast<int64_t>(iBuyLots) - iSellLots;
            const int64_t llOrders = static_cast<int64_t>(iBuyOrders) - iSellOrders;
            vSetStat(8, sFuturesInt(llLots), llLots < 0 ? 11 : 12);
            vSetStat(9, sFuturesInt(llOrders), llOrders < 0 ? 11 : 12);
            // A difference is coloured around 0, the ratios below around 1.
            vSetRatio(10, fBuyAvg - fSellAvg, 0.0f);
            vSetRatio(11, iSellLots < 1 ? 0.0f : static_cast<float>(iBuyLots) / static_cast<float>(iSellLots), 1.0f);
            vSetRatio(12, iSellOrders < 1 ? 0.0f : static_cast<float>(iBuyOrders) / static_cast<float>(iSellOrders),
                      1.0f);
            bAny = true;
        } else {
            f.vUnlock();
        }
    }
    // These four come from the current status and, like the ratio computed from the ticks below,
    // do not depend on the cursor.
    const struct {
        int iStat;
        D::E_Status eField;
        int32_t iColor;
        bool bPrice;
    } kStatusStats[] = {{6, D::kBuyDeals, 12, false},
                        {7, D::kSellDeals, 11, false},
                        {14, D::kPeriodHigh, 12, true},
                        {15, D::kPeriodLow, 11, true}};
    for (const auto& s : kStatusStats) {
        if (!bForce && !d.m_oCurStatus.bGetFieldToDataSet(d.m_aiStatus[s.eField])) continue;
        const int32_t v = d.iStatus(s.eField);
        vSetStat(s.iStat, s.bPrice ? sFuturesStatPrice(v, d.iStatus(D::kDecimals)) : sFuturesInt(v), s.iColor);
        bAny = true;
    }
    N_ApKernel::T_TickData* pTicks = d.m_oTick.pGetData();
    // The whole tick list is summed again each time, so without force this runs only after a
    // change.
    if (pTicks && (bForce || pTicks->bHasChanged())) {
        int64_t llOuter = 0, llInner = 0;
        const int32_t iReference = d.iStatus(D::kReference);
        N_ApKernel::C_Tick& t = d.m_oTick;
        t.vLock();
        const int n = t.bIsOpen() ? t.iGetCount() : 0;
        for (int i = 0; i < n; ++i) {
            const N_ApKernel::C_TickRow r = t.oGetRow(i);
            auto read = [&](int e) { return d.m_aiTick[e] < 0 ? 0 : r.iGetInt32ByIndex(d.m_aiTick[e]); };
            const int32_t v = read(D::kTickVolume);
            // Everything that is not kind 2 counts as inner volume, including ticks of any other
            // kind. Outer 300 against inner 200 gives 1.50 in colour 12.
            if (N_GUI::iPriceMarkKind(read(D::kTickTrade), read(D::kTickBid), read(D::kTickAsk), iReference) == 2)
                llOuter += v;
            else
                llInner += v;
        }
        t.vUnlock();
        vSetRatio(13, llInner < 1 ? 0.0f : static_cast<float>(llOuter) / static_cast<float>(llInner), 1.0f);
        bAny = true;
    }
    return bAny;
}

void C_FuturesBSInfo::vShowStatistics() {
    for (size_t j = 0; j < m_vStatLabels.size(); ++j) {
        const int32_t i = m_iFirstStat + static_cast<int32_t>(j);
        // Stops at the end of the list when there are more labels than statistics left to show.
        if (i < 0 || i >= kStatCount) break;
        m_vStatLabels[j].vShow(m_vStats[static_cast<size_t>(i)]);
        m_vStatLabels[j].pLabel(0)->vDraw();
        m_vStatLabels[j].pLabel(1)->vDraw();
    }
}

}  // namespace N_FS2MixQuo
