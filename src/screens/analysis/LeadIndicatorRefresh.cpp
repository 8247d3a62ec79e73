// The market trend screen's full-screen frame and the refresh step of every
// loop pass: change detection on the indexes and the statistics streams,
// the cursor that follows the newest bar, the band frames, the main chart,
// the statistics values and the indicator panels.
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "frame/TradeStatePanel.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "shell/AppAccessors.h"

namespace N_Analysis {

namespace {

// Brings the trend screen up to date on each pass, drawing only when something has moved.
// bCountChanged and the row counts and reference prices remembered from the last pass tell
// vRefresh what is new; it then settles the cursor, the price ranges and the bands, in that order,
// since each drawing step uses what was computed before it. The drawing itself goes through
// rDrawers(), with vDrawLowerPanels choosing the indicator panels. The m_bRedraw flags mark band
// frames to be drawn again, and m_bFirstDraw forces a first full pass.
bool bCountChanged(I_TrendStream* p, int& iSeen) {
    if (!p) return false;
    p->vLock();
    const int n = p->iCount();
    p->vUnlock();
    // Tests for a different count, not a larger one, so a stream that starts again with fewer rows
    // is noticed too.
    const bool b = n != iSeen;
    iSeen = n;
    return b;
}

}  // namespace

void C_LeadIndicatorScreen::vDrawScreenFrame() {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    vSetViewPort(0, 0, W - 1, iGetScreenHeight() - 1, 1);
    vSetFillStyle(1, 0);
    // Wipes the whole screen, so whoever calls this must have the chart and panels drawn again
    // afterwards.
    vDrawBar(0, 0, W - 1, iGetScreenHeight() - 1);
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    vSetColor(15);
    vSetLineStyle(0, 0, 1);
    // Three nested rectangles, 1 to 3 pixels outside the chart, make a thick frame that leaves the
    // chart area itself alone.
    for (int i = 1; i <= 3; ++i) vDrawRectangle(4 * F + 3 - i, m_iChartTop - i, W - 13 * F - 3 + i, m_iChartBottom + i);
    for (int y : {m_iBand1Bottom + 1, m_iBand2Bottom + 1, m_iBand3Bottom + 1}) vDrawLine(4 * F + 4, y, W - 13 * F - 4, y);
    // Left as it stands: the mode-4 frame also crosses band 2 once.
    if (m_cMarketMode == 4) vDrawLine(4 * F + 4, m_iBand1Bottom + 3, W - 13 * F - 4, m_iBand2Bottom + 1);
    rDrawers().vDrawStatTableLabels(*this);
    if (rTendencyBox()) {
        m_pTendencyBox->bDrawFrame();
        m_pTendencyBox->vUpdate(true);
    }
    m_pFrame->bUpdate(1);
}

void C_LeadIndicatorScreen::vDrawLowerPanels() {
    const int e = (m_iChartBottom - m_iChartTop - 6) / 4;
    if (m_cMarketMode == 4) {
        // Mode 4 pairs the lots and orders panels: 5 and 6 show the change per interval, 2 and 3
        // the running totals.
        rDrawers().vDrawPanel(*this, m_iMode4Panel ? 5 : 2, m_iBand2Bottom + 2, m_iBand2Bottom + 2 + e);
        rDrawers().vDrawPanel(*this, m_iMode4Panel ? 6 : 3, m_iBand4Top, m_iBand4Bottom);
        return;
    }
    // Panel 0 draws nothing here; vRefresh gives that band to the lead window panel.
    if (m_iLowerPanel >= 1 && m_iLowerPanel <= 8) rDrawers().vDrawPanel(*this, m_iLowerPanel, m_iBand4Top, m_iBand4Bottom);
}

void C_LeadIndicatorScreen::vRefresh() {
    if (!m_pMainIndex || !m_pSecondIndex) return;
    I_LeadIndicatorDrawers& d = rDrawers();
    const int nMain = m_pMainIndex->iRowCount();
    const int nSecond = m_pSecondIndex->iRowCount();
    const bool bMainNew = nMain != m_iSeenMainRows;
    bool bChanged = bMainNew || nSecond != m_iSeenSecondRows;
    m_iSeenMainRows = nMain;
    m_iSeenSecondRows = nSecond;
    if (const int r = m_pMainIndex->iStatus("參考價"); r != m_iMainRefPrice) {
        m_iMainRefPrice = r;
        m_bRedrawMain = 1;
        // The new frame erases the chart, which is why bChanged is set as well: the same pass then
        // draws it again.
        vDrawScreenFrame();
        bChanged = true;
    }
    if (m_cMarketMode != 4) {
        if (const int r = m_pSecondIndex->iStatus("參考價"); r != m_iSecondRefPrice) {
            m_iSecondRefPrice = r;
            m_bRedrawSecond = 1;
            bChanged = true;
        }
    }
    bool bLeadNew = false;
    if (m_pLeadIndex) {
        if (m_pLeadIndex->bStatusFlag("參考價") || m_pLeadIndex->bStatusFlag("成交價")) bChanged = true;
        const int n = m_pLeadIndex->iRowCount();
        bLeadNew = n != m_iSeenLeadRows;
        m_iSeenLeadRows = n;
    }
    if (bCountChanged(m_pIndexStream.get(), m_iSeenIndexRows)) bChanged = true;
    if (!m_bWholeMarket) {
        // Two separate tests, because each call also stores the new count; joined by a
        // short-circuit, the second stream's change would be reported again on the next pass.
        if (bCountChanged(m_pOrderStream.get(), m_iSeenOrderRows)) bChanged = true;
        if (bCountChanged(m_pTradeStream.get(), m_iSeenTradeRows)) bChanged = true;
    }
    if (m_bFirstDraw) bChanged = true;

    if (bChanged) {
        d.vToggleCursor(*this);
        int w = 0;
        // Looks back for the newest row with a trade price, since the last rows may exist before
        // they are filled; without one w stays 0.
        for (int i = nMain - 1; i >= 0; --i)
            if (m_pMainIndex->iValue(i, "成交價") != 0) {
                w = i;
                break;
            }
        // A started five-minute bar counts: w 12 gives 3 bars and w 10 gives 2.
        const int iCount = m_bOneMinute ? w : w / 5 + (w % 5 > 0 ? 1 : 0);
        // The cursor follows the newest bar only if it stood on the last one; one moved elsewhere
        // stays put. The old count is needed for this test, so it is replaced only afterwards.
        if (m_iCursor == m_iLastBarCount) {
            const int iDay = m_bOneMinute ? iGetTradingMinutes() : iGetFiveMinuteBars();
            m_iCursor = iDay > 0 && iCount > iDay ? iDay : iCount;
        }
        m_iLastBarCount = iCount;
        d.vComputePriceRanges(*this);
        d.vReadIndexHighLow(*this);
        if (m_iMainMin == 0 && m_iMainMax == 0 && m_iSecondMin == 0 && m_iSecondMax == 0) {
            // No data yet: the empty frame only.
            vDrawScreenFrame();
            m_bFirstDraw = 0;
            return;
        }
        if (m_bRedrawMain) {
            // A flat range has no height to scale by, so 17000 alone becomes 16990..17010.
            if (m_iMainMax == m_iMainMin && m_iMainMax > 0) m_iMainMin -= 10, m_iMainMax += 10;
            d.vDrawIndexBand(*this);
            m_bRedrawMain = 0;
        }
        if (m_bRedrawSecond) {
            if (m_iSecondMax == m_iSecondMin && m_iMainMax > 0) m_iSecondMin -= 10, m_iSecondMax += 10;
            d.vDrawComparisonBand(*this);
            m_bRedrawSecond = 0;
        }
        if (m_bRedrawThird) {
            d.vDrawVolumeBand(*this);
            m_bRedrawThird = 0;
        }
        d.vDrawMainChart(*this);
        d.vToggleCursor(*this);
    }
    if ((m_bFirstDraw || bMainNew) && nMain > 0) d.vDrawStatTableValues(*this);
    if (nMain > 0 && (nMain - 1 > m_iLastMainRow || bChanged)) {
        // A full day has 271 marks but 270 minutes: its last minute row is 269.
        const int r = nMain - 1 >= 270 ? 269 : nMain - 1;
        // All six fields must be filled. Otherwise m_iLastMainRow stays behind, and the next
        // passes try again until the row is complete.
        bool bFilled = true;
        for (const char* f : {"委買張數", "委買筆數", "委賣張數", "委賣筆數", "成交張數", "成交筆數"})
            if (m_pMainIndex->iValue(r, f) == 0) bFilled = false;
        if (bFilled) {
            m_iLastMainRow = nMain - 1;
            d.vDrawStatTableValues(*this);
            d.vToggleCursor(*this);
            vDrawLowerPanels();
            d.vToggleCursor(*this);
        }
    }
    if (m_cMarketMode != 4 && m_iLowerPanel == 0) {
        if (bLeadNew || m_bFirstDraw || bChanged) {
            // Cleared only here at the end, because the tests further up still read it in this
            // pass.
            m_bFirstDraw = 0;
            d.vDrawLeadWindowPanel(*this);
        }
    } else {
        m_bFirstDraw = 0;
    }
}

}  // namespace N_Analysis
