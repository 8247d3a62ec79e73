/*
 * Computes one smoothed average per price field and lays the lines over the candles. The line
 * index ties the parts together: it selects the record field, the letter in the row text and
 * caption, the period and the colour. The constructor creates the series, vCompute fills them, and
 * vDrawLines and vDrawCaptions read them.
 */
#include "chart/indicators/PriceAverageCharts.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
const char kFieldLetters[4] = {'H', 'L', 'O', 'C'};
}

int C_AVG::iFieldOfLine(int i) {
    static const int kFields[4] = {2, 3, 1, 0};
    if (i < 0 || i > 3) throw EXP_CHART_ARGS{};
    return kFields[i];
}

void C_AVG::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    if (iRow >= 0 && iRow < 4 && iRow < iGetLineCount()) {
        std::snprintf(psz, uSize, "%4d %c", iGetPeriod(iRow), kFieldLetters[iRow]);
        return;
    }
    C_CHART_ARGS::vRowText(iRow, psz, uSize);
}

C_AVG::C_AVG(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_INDEXED_CHART(pDoc, rSection, new C_ARGS, "AVG") {
    m_iChartId = 71;
    const int n = std::min(m_pArgs->iGetLineCount(), 4);
    vSetSeries(pNewSeriesArray(n), n);
}

bool C_AVG::bOpenSetup(const T_Rect& rRect) { return bRunPriceSetup(rRect, 4, 1); }

void C_AVG::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    if (m_pArgs->iGetLineCount() < m_iSeriesCount) throw EXP_CHART_ARGS{};
    const int iEnd = m_pDoc->iGetRecordCount();
    for (int i = 0; i < m_iSeriesCount; ++i) {
        const FO_COHLV fo(iFieldOfLine(i));
        const int n = m_pArgs->iGetPeriod(i);
        std::vector<float>& v = m_pSeries[i];
        // The adjusted view averages the records held in m_vShown; otherwise kinds 0 to 2 take the
        // ex-right variant and other kinds the plain one.
        if (m_pDoc->m_bShowAdjusted) vRecordSmoothedAverage(v, m_pDoc->m_vShown, iFirst, iEnd, fo, n);
        else if (m_pDoc->m_iKind >= 0 && m_pDoc->m_iKind <= 2) vDocSmoothedAverageExRight(v, *m_pDoc, iFirst, iEnd, fo, n);
        else vDocSmoothedAverage(v, *m_pDoc, iFirst, iEnd, fo, n);
    }
}

void C_AVG::vDrawLines() {
    vDrawCandles();
    for (int i = 0; i < m_iSeriesCount; ++i) iDrawPriceSeries(m_pSeries[i], iGetLineColour(i), 0, 1);
}

void C_AVG::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (m_pArgs->iGetLineCount() < m_iSeriesCount) throw EXP_CHART_ARGS{};
    const int h = m_iCharHeight + m_iCharHeight / 8;
    for (int i = 0; i < m_iSeriesCount; ++i) {
        if (iMode == 0) {
            char sz[24];
            std::snprintf(sz, sizeof sz, "%3d %c", m_pArgs->iGetPeriod(i), kFieldLetters[i]);
            const int iLen = static_cast<int>(std::string(sz).size());
            // Right-aligned: a label of 5 characters, 8 pixels each, in a width of 50 starts at 50
            // - 40 + 1 = 11. One that is too wide starts at 0.
            vChartText(std::max(0, iWidth - iLen * m_iCharWidth + 1), i * h, sz, iGetLineColour(i), m_iCharHeight);
        } else {
            vFormatCaptionValue(m_pSeries[i], iRecord, iWidth, i * h, iGetLineColour(i), false, false);
        }
    }
}
