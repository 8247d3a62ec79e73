/*
 * Charts on this base keep their own values in series 0 and the moving average of parameter line i
 * in series i + 1. iSetAverageLines has to run first, because it loads the parameters, makes the
 * series array and fills the labels; the compute and draw methods return at once while no series
 * exist. The drawing methods then show either labels (mode 0) or the series' values at a bar, on
 * the same row spacing.
 */
#include "chart/framework/SeriesCaptionChart.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/SeriesAverages.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int C_SERIES_CAPTION_CHART::iSetAverageLines() {
    bLoadArgs();
    const int n = m_pArgs ? m_pArgs->iGetLineCount() : 0;
    vSetSeries(pNewSeriesArray(n + 1), n + 1);
    for (int i = 0; i < n; ++i) {
        char sz[24];
        std::snprintf(sz, sizeof sz, "%d MA ", m_pArgs->iGetPeriod(i));
        m_vsLabels.push_back(sz);
    }
    return n;
}

void C_SERIES_CAPTION_CHART::vComputeAverageLines(int iFirst, int nLines) {
    if (!m_pArgs || !m_pSeries) return;
    const int N = static_cast<int>(m_pSeries[0].size());
    try {
        for (int i = std::min(nLines, m_pArgs->iGetLineCount()) - 1; i >= 0; --i)
            vMovingAverage(m_pSeries[i + 1], m_pSeries[0], iFirst, N, m_pArgs->iGetPeriod(i));
    } catch (const EXP_CHART_ARGS&) {
        // A line outside the vector: the averages computed so far stay.
    }
}

void C_SERIES_CAPTION_CHART::vDrawLineCaptions(int iRecord, int iMode, int iWidth, int nLines, const char* pszLast,
                                               int iLastColour) {
    if (!m_pSeries) return;
    const int h = m_iCharHeight + m_iCharHeight / 8;
    auto label = [&](const std::string& s, int y, int iColour) {
        // Right-aligned by byte count: width 200 and 5 bytes of 8 pixels start at 161. Text wider
        // than the column starts at 0.
        vChartText(std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1), y, s, iColour, m_iCharHeight);
    };
    int y = 0;
    for (int i = 0; i < nLines; ++i, y += h) {
        if (iMode == 0)
            label(i < static_cast<int>(m_vsLabels.size()) ? m_vsLabels[static_cast<size_t>(i)] : "", y, iGetLineColour(i));
        else
            vFormatCaptionValue(m_pSeries[i + 1], iRecord, iWidth, y, iGetLineColour(i), false, false);
    }
    if (iMode == 0) label(pszLast, y, iLastColour);
    else vFormatCaptionValue(m_pSeries[0], iRecord, iWidth, y, iLastColour, false, false);
}

void C_SERIES_CAPTION_CHART::vDrawValueCaption(int iRecord, int iMode, int iWidth, const char* pszLabel) {
    if (!m_pSeries) return;
    if (iMode == 0) {
        const std::string s = pszLabel;
        vChartText(std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1), 0, s, 14, m_iCharHeight);
        return;
    }
    const std::vector<float>& v = m_pSeries[0];
    vFormatCaptionValue(v, iRecord, iWidth, 0, 14, false, false);
    // The change needs a value at iRecord - 1, so bar 0 and bars past the series get none.
    if (iRecord > 0 && iRecord < static_cast<int>(v.size()))
        vDrawAxisLabel(iWidth, v[static_cast<size_t>(iRecord)] - v[static_cast<size_t>(iRecord) - 1],
                       m_iCharHeight + m_iCharHeight / 8);
}
