/*
 * Draws the candle chart with its average lines, optional buy and sell marks, and caption rows
 * showing the close that each average will drop next. The base class does the price work; the
 * overrides for range, scale and computation call it first and then pass the same arguments to the
 * marks, if there are any. A switch in the settings decides whether the averages are drawn. A
 * separate method sums up a selected range of bars as a few lines of text.
 */
#include "chart/indicators/KChart.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekDoc.h"
#include "chart/indicators/BuySellMarks.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

C_KCHART::C_KCHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs)
    : C_KCHART(pDoc, rSection, pArgs, "K", -1, true) {}

C_KCHART::C_KCHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName,
                   int iChartId, bool bReadAverageSwitch)
    : C_PRICE_INDEXED_CHART(pDoc, rSection, pArgs ? pArgs : new C_AVGLINE_ARGS(3, "", 0), pszName) {
    // A negative id leaves the one set by the base class.
    if (iChartId >= 0) m_iChartId = iChartId;
    bLoadArgs();
    const int n = m_pArgs ? m_pArgs->iGetLineCount() : 0;
    // The arguments must be loaded first, because their line count sets the number of series.
    vSetSeries(pNewSeriesArray(n), n);
    if (C_BuySellMarks::bSwitchOn(m_tSection)) {
        // The marks get extra vertical room, so the margins change only when they are switched on.
        m_iTopMargin = 20;
        m_iVertMargins = 40;
        m_pMarks = std::make_unique<C_BuySellMarks>(pDoc, m_tSection);
    }
    for (int i = 0; i < n; ++i) {
        char sz[20];
        std::snprintf(sz, sizeof sz, m_pArgs->bIsAverageLine(i) ? "%dEMA" : "%d MA", m_pArgs->iGetPeriod(i));
        m_vsLabels.push_back(sz);
    }
    if (bReadAverageSwitch) vReadAverageSwitch();
}

C_KCHART::~C_KCHART() { m_pMarks.reset(); }

bool C_KCHART::C_KRange::bGetItem(int i, std::string& sText) {
    if (i < 0 || i >= m_iLines) return false;
    sText = m_aszLines[i];
    return true;
}

// The range runs from iFirst up to but not including iEnd and is clipped to the records. The text
// lines that would divide by zero are left out and later ones move up.
std::unique_ptr<C_RANGE_TEXT> C_KCHART::pGetRangeInfo(int iFirst, int iEnd) {
    auto p = std::make_unique<C_KRange>();
    const int n = m_pDoc ? std::min(iEnd, m_pDoc->iGetRecordCount()) : 0;
    float fHigh = 0, fLow = 1073741.8235f;
    double dSum = 0, dVolume = 0;
    for (int i = std::max(iFirst, 0); i < n; ++i) {
        T_GRID_REC r;
        m_pDoc->pGetRecord(&r, i);
        fHigh = std::max(fHigh, r.fHigh);
        fLow = std::min(fLow, r.fLow);
        // The mean of the four prices times the volume. Prices of 10, 11, 12 and 9 with a volume
        // of 100 add 1050, which alone gives an average of 10.5.
        const float fTerm = (r.fOpen + r.fClose + r.fHigh + r.fLow) * r.fVolume * 0.25f;
        dSum += fTerm;
        dVolume += r.fVolume;
    }
    auto line = [&](const char* pszFormat, double d) {
        if (p->m_iLines >= 4) return;
        // Cut at a character boundary when a line would not fit its 30 bytes.
        char sz[64];
        std::snprintf(sz, sizeof sz, pszFormat, d);
        // The 1 taken off leaves room for the terminating zero.
        const size_t u = N_Platform::uBig5CutPos(sz, sizeof p->m_aszLines[0] - 1);
        std::memcpy(p->m_aszLines[p->m_iLines], sz, u);
        p->m_aszLines[p->m_iLines][u] = 0;
        ++p->m_iLines;
    };
    // No record in the range: no lines (the starting extremes are no prices).
    if (n <= std::max(iFirst, 0)) return p;
    // For a high of 110 and a low of 100 the range is 10, which is 10% of the low and 9.09% of the
    // high.
    const double dRange = static_cast<double>(fHigh) - fLow;
    if (dVolume != 0) line("平均股價\t%.2f", dSum / dVolume);
    line("漲跌\t%.2f", dRange);
    if (fLow != 0) line("漲跌幅\t%.2f%%", dRange * 100 / fLow);
    if (fHigh != 0) line("回檔幅\t%.2f%%", dRange * 100 / fHigh);
    return p;
}

bool C_KCHART::bOpenSetup(const T_Rect& rRect) {
    const bool b = bRunPriceSetup(rRect, 10, 0);
    // The switch is read again because the panel may have changed it; a chart derived under
    // another name does not follow it.
    if (m_sName == "K") vReadAverageSwitch();
    return b;
}

void C_KCHART::vRecalcRange(int iFirst, int iCount) {
    C_PRICE_INDEXED_CHART::vRecalcRange(iFirst, iCount);
    if (m_pMarks) m_pMarks->vRecalcRange(iFirst, iCount);
}

void C_KCHART::vCalcScale(int iWidth, int iHeight) {
    C_PRICE_INDEXED_CHART::vCalcScale(iWidth, iHeight);
    if (m_pMarks) m_pMarks->vCalcScale(iWidth, iHeight);
}

void C_KCHART::vCompute(int iFirst) {
    C_PRICE_INDEXED_CHART::vCompute(iFirst);
    if (m_pMarks) m_pMarks->vCompute(iFirst);
}

void C_KCHART::vReadAverageSwitch() {
    std::string s = sIniGetText(C_IniKey(m_tSection, "MA顯示"), "");
    if (s.size() > 20) s.resize(20);
    // A missing entry shows the averages. Otherwise the text must start with a nonzero number, so
    // "0" and words both hide them.
    m_bShowAverages = s.empty() || std::atoi(s.c_str()) != 0;
}

void C_KCHART::vDrawLines() {
    vDrawCandles();
    // On an unadjusted day, week or month document each line breaks at the
    // ex-right bars: no segment joins prices of two different bases.
    if (m_bShowAverages && m_iSeriesCount > 0)
        for (int n = std::min(m_iSeriesCount, m_pArgs ? m_pArgs->iGetLineCount() : m_iSeriesCount) - 1; n >= 0; --n)
            iDrawPriceSeries(m_pSeries[n], iGetLineColour(n), iGetLineKind(n), iGetLineWidth(n));
    if (m_pMarks && m_iViewFirst < m_iViewEnd) m_pMarks->vDraw(*this);
}

void C_KCHART::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    C_TEKCHART::vDrawCaptions(iRecord, iMode, iWidth);
    const int iRowHeight = m_iCharHeight + m_iCharHeight / 8;
    // Below the header and average rows of the base.
    vDrawDeductionRows(iRecord, iMode, iWidth,
                       iRowHeight * (static_cast<int>(iMode == 0 ? m_vsHeaders.size() : 0) +
                                     static_cast<int>(m_vsLabels.size()) + 1),
                       std::min(m_iSeriesCount, m_pArgs ? m_pArgs->iGetLineCount() : 0));
}

void C_KCHART::vDrawDeductionRows(int iRecord, int iMode, int iWidth, int y, int iLines) {
    // The caller passes 0 lines when there are no arguments, so m_pArgs is set once this test is
    // passed.
    if (iLines <= 0 || !m_pDoc || !bIsBarDrawable(iRecord - m_iViewFirst)) return;
    const int iRowHeight = m_iCharHeight + m_iCharHeight / 8;
    for (int i = 0; i < iLines; ++i, y += iRowHeight) {
        const int p = m_pArgs->iGetPeriod(i);
        // A trend line drops no single close: no value; its name only on
        // adjusted prices.
        if (p == kShortTrendLine || p == kLongTrendLine) {
            if (iMode == 0 && bShowAdjusted()) {
                const std::string s = p == kShortTrendLine ? "SHORT" : "LONG";
                vChartText(std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1), y, s, iGetLineColour(i),
                           m_iCharHeight);
            }
            continue;
        }
        // Skipped rows stay blank: the loop still advances y, so the rows below keep their places.
        if (p <= 0) continue;
        if (iMode == 0) {
            char sz[20];
            std::snprintf(sz, sizeof sz, p < 100 ? "%d CLOSE" : "%dCLOSE", p);
            const std::string s = sz;
            vChartText(std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1), y, s, iGetLineColour(i),
                       m_iCharHeight);
            continue;
        }
        // The oldest bar in the average at iRecord, which leaves it one bar later: at bar 20 with
        // period 5 this is bar 16.
        const int e = iRecord - p + 1;
        if (e < 0) continue;
        // The bar before is read too, giving the formatter two neighbouring closes; at bar 0 both
        // are the same.
        const T_GRID_REC a = tShown(std::max(e - 1, 0)), b = tShown(e);
        std::vector<float> v{a.fClose, b.fClose};
        // An adjusted bar whose low is not above 0 is treated as having no price, so both closes
        // become 0.
        if (bShowAdjusted() && (a.fLow <= 0 || b.fLow <= 0)) v = {0, 0};
        vFormatCaptionValue(v, 1, iWidth, y, iGetLineColour(i), false, false);
    }
}
