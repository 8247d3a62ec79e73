/*
 * Decides and draws buy and sell marks from the series of seven hidden indicator charts. Compute,
 * range and scale calls are passed on to every instance; drawing then gathers the values of each
 * visible bar and the one before it, turns the pair into two colours and draws a mark for each
 * colour that is not 0. The instances must have been computed first, because missing values are
 * read as 0.
 */
#include "chart/indicators/BuySellMarks.h"

#include "chart/framework/PriceIndexedChart.h"
#include "chart/framework/TekDoc.h"
#include "chart/indicators/BuySellInstances.h"
#include "display/DrawApi.h"

#include <algorithm>

void vSetBuySellMargins(int& iTopMargin, int& iVertMargins) {
    iTopMargin = 20;
    iVertMargins = 40;
}

void vBuySellMarkColours(const T_MarkBar& p, const T_MarkBar& c, int& iBottom, int& iTop) {
    iBottom = 0;
    iTop = 0;
    // The ratios are single precision; rule B compares with 1.5 in single
    // precision, rules C and E with 0.8 and 1.2 in double.
    const float fLongOverClose = c.fMa72 / c.fClose;
    const float fCloseOverLong = c.fClose / c.fMa72;
    // Rule A needs the 4-bar average to move from at or below the 10-bar one to at or above it, so
    // touching counts as crossing.
    if (p.fMa4 <= p.fMa10 && c.fMa4 >= c.fMa10 && c.fV6 > c.fV18 && c.fK18 < 50 && c.fD18 < 30) iBottom = 12;  // A
    if (fLongOverClose > 1.5f) iBottom = 14;                                                                 // B
    const bool bHot = c.fK9 > 80 && c.fD9 > 80 && c.fVolume > c.fV3;
    if (bHot && static_cast<double>(fCloseOverLong) > 0.8) iTop = 9;  // C
    // Rule D accepts a crossing in either direction; averages that are equal on both bars pass as
    // well.
    const bool bCross = (p.fMa6 >= p.fMa10 && c.fMa10 >= c.fMa6) || (p.fMa10 >= p.fMa6 && c.fMa6 >= c.fMa10);
    if (bCross && (c.fK18 > 70 || c.fD18 > 70)) iTop = 13;             // D
    // E has the conditions of C with a higher ratio, so it must come after it: at a ratio of 1.3 C
    // sets 9 and E replaces it with 15.
    if (bHot && static_cast<double>(fCloseOverLong) > 1.2) iTop = 15;  // E
}

bool C_BuySellMarks::bSwitchOn(const T_IniSectionRef& rSection) {
    if (!rSection.rRef().bUsable()) return false;
    const C_IniSection oCommon(rSection.rRef(), "通用/一般");
    return lIniGetInt(C_IniKey(oCommon, "買賣點顯示"), 10, 0) != 0;
}

C_BuySellMarks::C_BuySellMarks(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : m_pDoc(pDoc) {
    m_apInstances[KD9] = std::make_unique<C_GuessBuySelKD<3, 3, 9>>(pDoc, rSection);
    m_apInstances[MA_6_72] = std::make_unique<C_GuessBuySel_FOURMAV<6, 12, 26, 72>>(pDoc, rSection);
    m_apInstances[V3] = std::make_unique<C_GuessBuySelV<3>>(pDoc, rSection);
    // Only the 4 and 10 bar averages are read, from series 2 and 3; the two leading periods of 1
    // just fill the places before them.
    m_apInstances[MA_4_10] = std::make_unique<C_GuessBuySel_FOURMAV<1, 1, 4, 10>>(pDoc, rSection);
    m_apInstances[KD18] = std::make_unique<C_GuessBuySelKD<3, 3, 18>>(pDoc, rSection);
    m_apInstances[V6] = std::make_unique<C_GuessBuySelV<6>>(pDoc, rSection);
    m_apInstances[V18] = std::make_unique<C_GuessBuySelV<18>>(pDoc, rSection);
    for (auto& p : m_apInstances) p->bLoadArgs();
}

// Defined here because the header only declares C_TEKCHART, and destroying the owned instances
// needs the complete type.
C_BuySellMarks::~C_BuySellMarks() = default;

void C_BuySellMarks::vCompute(int iFirst) {
    for (auto& p : m_apInstances) p->vCompute(iFirst);
}

void C_BuySellMarks::vRecalcRange(int iFirst, int iCount) {
    for (auto& p : m_apInstances) p->vRecalcRange(iFirst, iCount);
}

void C_BuySellMarks::vCalcScale(int iWidth, int iHeight) {
    for (auto& p : m_apInstances) p->vCalcScale(iWidth, iHeight);
}

T_MarkBar C_BuySellMarks::tBarValues(int l) const {
    auto at = [&](int i, int s) {
        const std::vector<float>& v = m_apInstances[i]->pGetSeries()[s];
        // A bar outside the series gives 0 instead of reading past its end.
        return l >= 0 && l < static_cast<int>(v.size()) ? v[static_cast<size_t>(l)] : 0.0f;
    };
    T_MarkBar t;
    t.fK9 = at(KD9, C_KD::K);
    t.fD9 = at(KD9, C_KD::D);
    t.fK18 = at(KD18, C_KD::K);
    t.fD18 = at(KD18, C_KD::D);
    t.fMa6 = at(MA_6_72, 0);
    t.fMa72 = at(MA_6_72, 3);
    t.fMa4 = at(MA_4_10, 2);
    t.fMa10 = at(MA_4_10, 3);
    t.fV3 = at(V3, 0);
    t.fV6 = at(V6, 0);
    t.fV18 = at(V18, 0);
    if (m_pDoc && l >= 0) {
        T_GRID_REC r;
        m_pDoc->pGetShownRecord(&r, l);
        t.fClose = r.fClose;
        t.fVolume = r.fVolume;
    }
    return t;
}

void C_BuySellMarks::vDraw(C_PRICE_INDEXED_CHART& c) {
    if (!m_pDoc) return;
    const int iFirst = std::max(c.iViewFirst(), 0), iEnd = c.iViewEnd();
    if (iFirst >= iEnd) return;
    const int w = c.iPitch();
    if (w <= 0) return;
    const int yb = c.iValueToYRounded(c.fVisibleLow()) - 1;
    const int yt = c.iValueToYRounded(c.fVisibleHigh()) + 1;
    const int h = w / 2;
    // A stem of 10 pixels, then a triangle 10 pixels high with its tip on the stem. s = 1 draws
    // towards larger y and s = -1 mirrors the mark, so either one spans 20 pixels, as much as the
    // top margin set above.
    auto mark = [&](int x, int y, int s, int iColour) {
        vSetColor(iColour);
        vDrawLine(x, y, x, y + s * 10);
        vDrawLine(x, y + s * 10, x + h, y + s * 20);
        vDrawLine(x + h, y + s * 20, x - h, y + s * 20);
        vDrawLine(x - h, y + s * 20, x, y + s * 10);
    };
    vSetLineStyle(0, 0, 1);
    // Starts with the bar left of the view, so that a crossing on the first visible bar is still
    // found.
    T_MarkBar tPrev = tBarValues(std::max(iFirst - 1, 0));
    for (int l = iFirst; l < iEnd; ++l) {
        const T_MarkBar t = tBarValues(l);
        // Every rule compares with the bar before: the first bar has none.
        if (l > 0) {
            T_GRID_REC r;
            m_pDoc->pGetShownRecord(&r, l);
            if (!(m_pDoc->m_bShowAdjusted && r.fLow <= 0)) {
                int iBottom = 0, iTop = 0;
                vBuySellMarkColours(tPrev, t, iBottom, iTop);
                // Counts from the chart's own view start, not the limited iFirst: with a view
                // start of -3 and a pitch of 8, bar 0 is centred at 3 * 8 + 4 = 28.
                const int x = (l - c.iViewFirst()) * w + (w >> 1);
                if (iBottom) mark(x, yb, 1, iBottom);
                if (iTop) mark(x, yt, -1, iTop);
            }
        }
        // Moves on even after a bar whose mark was skipped, so the next bar is still compared with
        // its direct neighbour.
        tPrev = t;
    }
}
