// The stock tick screen's own values: the stock name on the top line (in
// place, or scrolling in the marquee when it is long), the fifteen values
// of the quote block with the status marks, the estimated volume beside
// "估" and the trial-matching notice over the chart.
#include "screens/tick/StockTickScreen.h"

#include "decode/CurStatus.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "display/ValueDrawing.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "gui/QuoteCellPainter.h"
#include "screens/tick/StockTickServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

void vStockTickQuoteClearArea(int x1, int y1, int x2, int y2) {
    if (x2 < x1 || y2 < y1) return;
    vSetFillStyle(1, 0);
    vDrawBar(x1, y1, x2, y2);
}

}  // namespace

bool C_StockTickScreen::bQuoteCellChanged(int iCell, std::initializer_list<int32_t> v) {
    std::array<int32_t, 4> a{};
    size_t i = 0;
    for (int32_t x : v)
        if (i < a.size()) a[i++] = x;
    T_QuoteCellShown& c = m_aQuoteShown[static_cast<size_t>(iCell)];
    if (c.bShown && c.aiValue == a) return false;
    c.bShown = true;
    c.aiValue = a;
    return true;
}

std::string sPEText(int32_t iPE) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%04ld", static_cast<long>(iPE));
    std::string s = sz;
    // The two decimals as compact digits.
    for (size_t i = s.size() - 2; i < s.size(); ++i)
        if (s[i] >= '0' && s[i] <= '9') s[i] = static_cast<char>(s[i] - 0x20);
    if (s.size() >= 4 && s[0] == '0') s[0] = ' ';
    if (s.size() > 4) s.resize(4);
    return s;
}

void C_StockTickScreen::vForgetQuoteCells() {
    for (T_QuoteCellShown& c : m_aQuoteShown) c.bShown = false;
}

int32_t C_StockTickScreen::iDealPrice() const {
    if (m_bStatusBound) return m_tStatus.iPrice;
    return m_pOldCur ? m_pOldCur->lPrice : 0;
}

bool C_StockTickScreen::bSmallPriceFont() const {
    // Four decimals, or 0/2 decimals with a price of 1,000,000 units and more.
    if (m_iNameDecimals == 4) return true;
    return (m_iNameDecimals == 0 || m_iNameDecimals == 2) && iDealPrice() >= 1000000;
}

void C_StockTickScreen::vDrawQuoteValues() {
    const T_CUR_STATUS* r = m_pOldCur;
    if (!r) return;
    const int F = m_iF, S = m_iS;
    const int x0 = m_iQuoteLeft + 2 * F, y0 = m_iQuoteRowY;
    const int iPriceSize = bSmallPriceFont() ? S : F;
    auto xOf = [&](int c) { return x0 + m_iQuotePitch * c; };
    auto yOf = [&](int row) { return y0 + F * row; };
    auto vClear = [&](int c, int row, int w) { vStockTickQuoteClearArea(xOf(c), yOf(row), xOf(c) + w - 1, yOf(row) + F - 1); };
    // A price cell, cleared first; 0 leaves it empty.
    auto vPrice = [&](int c, int row, int32_t v, int iSize) {
        vClear(c, row, 2 * F);
        if (v > 0) N_GUI::vDrawPriceCellSized(xOf(c), yOf(row), v, m_tStock, -1, iSize);
    };
    auto vNumber = [&](int c, int row, int32_t v, int iColor) {
        vClear(c, row, 3 * F);
        char sz[16];
        std::snprintf(sz, sizeof sz, "%d", v);
        vTextOut(xOf(c), yOf(row), sz, static_cast<uint32_t>(iColor));
    };
    const int iKind = m_tStock.iGetKind();
    const bool bMarks = !m_tStock.bIsDynamicKey() && (iKind == 0 || iKind == 1 || iKind == 2 || iKind == 5);
    const int32_t iHalt = bMarks && m_bStatusBound ? m_tStatus.iHalt : 0;
    // The kernels' trend state: 1 rising, 2 falling, 3 both, which outside
    // the trial matching puts a star in the deal cell.
    const int32_t iTrend = bMarks && m_bStatusBound ? m_tStatus.iTrend : 0;
    const int32_t iMark = iTrend == 1 || iTrend == 2 ? iTrend : 0;
    const bool bStar = iTrend == 3 && m_tStatus.iTrial == 0;

    // 買進: a halt mark, the trend marks, 市價 or the bid.
    if (bQuoteCellChanged(kCellBid, {r->lBid, iHalt, iMark, iPriceSize})) {
        vClear(0, 0, 2 * F);
        if (iHalt == 1 || iHalt == 2) vTextOut(xOf(0), yOf(0), iHalt == 1 ? " Ｘ " : " Ｏ ", 10);
        else if (iMark == 1) vTextOut(xOf(0), yOf(0), " ▲ ", 12);
        else if (iMark == 2) {
        } else if (r->lBid == 999999) vTextOut(xOf(0), yOf(0), "市價", 12);
        else if (r->lBid > 0) N_GUI::vDrawPriceCellSized(xOf(0), yOf(0), r->lBid, m_tStock, -1, iPriceSize);
    }
    if (bQuoteCellChanged(kCellAsk, {r->lAsk, iMark, iPriceSize})) {
        vClear(1, 0, 2 * F);
        if (iMark == 1) {
        } else if (iMark == 2) vTextOut(xOf(1), yOf(0), " ▼ ", 11);
        else if (r->lAsk == 999999) vTextOut(xOf(1), yOf(0), "市價", 11);
        else if (r->lAsk > 0) N_GUI::vDrawPriceCellSized(xOf(1), yOf(0), r->lAsk, m_tStock, -1, iPriceSize);
    }
    if (bQuoteCellChanged(kCellOpen, {r->lOpen, iPriceSize})) vPrice(0, 1, r->lOpen, iPriceSize);
    if (bQuoteCellChanged(kCellUpLimit, {r->lUpLimit, iPriceSize}))
        vPrice(0, 2, r->lUpLimit == 999500 ? 0 : r->lUpLimit, iPriceSize);
    if (bQuoteCellChanged(kCellHigh, {r->lHigh, iPriceSize})) vPrice(1, 1, r->lHigh, iPriceSize);
    if (bQuoteCellChanged(kCellDownLimit, {r->lDownLimit, iPriceSize}))
        vPrice(1, 2, r->lDownLimit == 1 ? 0 : r->lDownLimit, iPriceSize);

    // 成交 and 漲跌, with the change percentage beside the "漲幅" label.
    const int32_t iDeal = iDealPrice();
    const int32_t iRef = r->lRefPrice;
    if (bQuoteCellChanged(kCellDeal, {iDeal, iRef, iPriceSize, bStar ? 1 : 0})) {
        vClear(2, 0, 2 * F);
        vClear(3, 0, 2 * F);
        const int xRise = m_nRiseLabelX + (5 * S) / 2;
        const int yRise = (F - S) / 2;
        vStockTickQuoteClearArea(xRise, yRise, xRise + (S / 2) * 6 - 1, yRise + S - 1);
        if (bStar) vTextOut(xOf(2), yOf(0), " ★ ", 10);
        else if (iDeal > 0) N_GUI::vDrawPriceCellSized(xOf(2), yOf(0), iDeal, m_tStock, -1, iPriceSize);
        if (iDeal > 0) {
            const int32_t iChange = iRef > 0 ? iDeal - iRef : 0;
            N_GUI::vDrawChangeCell(xOf(3), yOf(0), iChange, m_iDecimals);
            if (iRef > 0) N_GUI::vDrawPercentCell(xRise, yRise, iDeal, iRef, S);
        }
    }
    if (bQuoteCellChanged(kCellLow, {r->lLow, iPriceSize})) vPrice(2, 1, r->lLow, iPriceSize);
    if (bQuoteCellChanged(kCellAverage, {m_iAveragePrice, iPriceSize})) vPrice(2, 2, m_iAveragePrice, iPriceSize);
    if (bQuoteCellChanged(kCellReference, {iRef, iPriceSize})) {
        vPrice(3, 1, iRef, iPriceSize);
        // 本益: the newest of the last two other-data records with a PE.
        vClear(3, 2, 2 * F);
        int32_t aiPE[2] = {};
        const int32_t nPE = rStockTickServices().iLastOtherPE(m_tStock, aiPE);
        m_iShownPE = 0;
        for (int32_t i = nPE - 1; i >= 0; --i)
            if (aiPE[i] != 0) {
                m_iShownPE = aiPE[i];
                vTextOut(xOf(3), yOf(2), sPEText(m_iShownPE).c_str(), 15);
                break;
            }
    }
    if (bQuoteCellChanged(kCellVolume, {r->lTotalVolume})) {
        vNumber(4, 0, r->lTotalVolume, 15);
        if (iLowerPanelMode() == 3) vDrawBestOneLadder();
        if (iLowerPanelMode() == 0) vDrawBestOneRow();
    }
    // The estimated day volume beside "估" (the kernel's 預估量).
    if (bQuoteCellChanged(kCellEstimate, {m_bStatusBound ? m_tStatus.iEstimate : 0})) {
        const int xE = m_iRightLeft + F;
        vStockTickQuoteClearArea(xE, m_iEstimateY, xE + 4 * F - 1, m_iEstimateY + F - 1);
        if (m_bStatusBound && m_tStatus.iEstimate != 0) {
            char sz[16];
            std::snprintf(sz, sizeof sz, "%d", m_tStatus.iEstimate);
            vTextOut(m_iRightLeft + (3 * F) / 2, m_iEstimateY, sz, 15);
        }
    }
    if (bQuoteCellChanged(kCellAverageVolume, {m_iAverageVolume})) vNumber(4, 2, m_iAverageVolume, 15);
    if (bQuoteCellChanged(kCellYesterdayVolume, {r->lYestVolume})) vNumber(4, 1, r->lYestVolume, 15);
}

void C_StockTickScreen::vDrawInOutBar() {
    // The bar takes the estimate row right of its cell (RL + 5F to the
    // column's right edge); its percentages go in the row below it.
    const int F = m_iF;
    const int iLeft = m_aiAuxColumns[0], iTop = m_iEstimateY;
    const int iRight = m_iRightRight, iBottom = m_iEstimateY + F - 1;
    if (iRight - iLeft < 48) return;
    vStockTickQuoteClearArea(iLeft, iBottom + 1, iRight, std::min(iBottom + 12, m_iContentBottom));
    const T_CUR_STATUS* r = m_pOldCur;
    vDrawPercentBar(iLeft, iTop, r ? static_cast<float>(r->lInnerVolume) : 0.0f,
                    r ? static_cast<float>(r->lOuterVolume) : 0.0f, iRight, iBottom);
}

void C_StockTickScreen::vDrawStockName() {
    const int F = m_iF;
    const int x = (F / 2) * 7;
    if (m_pMarquee) {
        m_pMarquee->vSetText(std::string());
        m_bMarqueeActive = false;
    }
    const std::string& s = m_sName;
    const int iNameColor = m_bStatusBound ? m_tStatus.iNameColor : 0xFFFFFF;
    const int iNameBack = m_bStatusBound ? m_tStatus.iNameBack : 0;
    if (s.size() < 9) {
        // The cell of the longest short name, so a shorter one leaves nothing behind.
        vStockTickQuoteClearArea(x, 0, x + 8 * (F / 2) - 1, F - 1);
        if (rStockTickServices().bNameFlagged(m_tStock)) {
            vTextOut(x, 0, s, 5);
            return;
        }
        vSetFillStyle(1, static_cast<uint32_t>(iNameBack), 0, COLOR_KIND_COLORREF);
        vDrawBar(x, 0, x + static_cast<int>(s.size()) * (F / 2) - 1, F - 1);
        vTextOut(x, 0, s, static_cast<uint32_t>(iNameColor), 0, COLOR_KIND_COLORREF);
        return;
    }
    if (!m_pMarquee) return;
    m_pMarquee->vSetRect(x, 0, 4 * F, F);
    m_pMarquee->vSetColors(iNameColor, COLOR_KIND_COLORREF, iNameBack, COLOR_KIND_COLORREF);
    m_pMarquee->vSetFontSize(F);
    m_pMarquee->vSetText(s);
    m_bMarqueeActive = true;
    m_pMarquee->vDraw();
}

void C_StockTickScreen::vDrawTrialNotice() {
    if (!m_bTrialShown || m_sTrialShown.empty()) return;
    const int F = m_iF;
    const int x = m_iChartLeft + (m_iChartRight - m_iChartLeft) / 2 -
                  (static_cast<int>(m_sTrialShown.size()) / 2) * (F / 2) + 3;
    vTextOut(x, m_iChartTop + 3, m_sTrialShown, 15);
}

void C_StockTickScreen::vDrawTrialMatchState() {
    const std::string s = m_bStatusBound ? m_tStatus.sTrial : std::string();
    if (s == m_sTrialShown && m_bTrialShown == !s.empty()) return;
    const bool bWasShown = m_bTrialShown;
    m_bTrialShown = !s.empty();
    m_sTrialShown = s;
    if (bWasShown) {
        // The old notice goes with a redraw of the chart (the new one, if
        // any, is written over it again).
        vStockTickQuoteClearArea(0, m_iChartTop, m_iChartRight, m_iChartBottom);
        m_bFirstStep = 0;
        vUpdateTickScreen(true, true);
        return;
    }
    vDrawTrialNotice();
}
