/*
 * Derives moving averages from a value series and shows both as bars, lines and a caption column.
 * Parameter line j belongs to series j + 1 throughout, and iAverageLines limits the averages that
 * are computed, drawn and captioned to the series that exist. Series 0 has to be filled before
 * vComputeAverages runs, since every average is taken from it.
 */
#include "chart/indicators/CaptionColumnChart.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int C_CAPTION_COLUMN_CHART::iAverageLines() const {
    const int n = m_pArgs ? m_pArgs->iGetLineCount() : 0;
    // One series is reserved for the value itself: 3 lines with 3 series give 2 averages. Without
    // arguments or series the result is 0.
    return std::max(0, std::min(n, m_iSeriesCount - 1));
}

void C_CAPTION_COLUMN_CHART::vGetCursorValue(int iRecord, int, T_ScaledValue& rValue) {
    if (m_tSpan.fValue > 0 && m_pSeries && m_iSeriesCount > 0 && iRecord >= 0 &&
        iRecord < static_cast<int>(m_pSeries[0].size())) {
        rValue = T_ScaledValue{100, m_pSeries[0][static_cast<size_t>(iRecord)]};
        return;
    }
    vClampToRange(rValue);
}

float C_CAPTION_COLUMN_CHART::dYToValue(int iRow, int) {
    return fWholeValueAtRow(iRow);
}

void C_CAPTION_COLUMN_CHART::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    // The extra one counts series 0 along with the averages.
    vWidenRange((m_pArgs ? m_pArgs->iGetLineCount() : 0) + 1);
}

void C_CAPTION_COLUMN_CHART::vComputeAverages(int iFirst) {
    if (!m_pSeries || !m_pArgs || !m_pDoc) return;
    const int N = m_pDoc->iGetRecordCount();
    for (int j = iAverageLines() - 1; j >= 0; --j)
        vMovingAverage(m_pSeries[j + 1], m_pSeries[0], iFirst, N, m_pArgs->iGetPeriod(j));
}

int C_CAPTION_COLUMN_CHART::iRightAlignedX(int x, const std::string& s) const {
    return std::max(0, x - static_cast<int>(s.size()) * m_iCharWidth + 1);
}

void C_CAPTION_COLUMN_CHART::vDrawBarsAndAverages(bool bColourFromArgs) {
    if (!m_pSeries || m_iSeriesCount == 0) return;
    // The bars come first, so the average lines are drawn over them.
    if (m_iViewFirst < m_iViewEnd) vDrawSeriesBars(0);
    for (int j = iAverageLines() - 1; j >= 0; --j) {
        const std::vector<float>& v = m_pSeries[j + 1];
        const float* pFirst = v.data();
        const float* pEnd = v.data() + std::min<size_t>(v.size(), static_cast<size_t>(std::max(m_iViewEnd, 0)));
        int x = -1;
        if (iClipSeriesRange(static_cast<int>(v.size()), pFirst, pEnd, x) < 0) continue;
        // Both pointers are held within the series before they are used, and an empty stretch
        // draws nothing.
        pFirst = std::max(pFirst, v.data());
        pEnd = std::min(pEnd, v.data() + v.size());
        if (pFirst >= pEnd) continue;
        const int iColour = bColourFromArgs ? m_pArgs->iGetColour(j) : iGetLineColour(j);
        iDrawLine(pFirst, pEnd, x, iColour, iGetLineKind(j), iGetLineWidth(j));
    }
}

void C_CAPTION_COLUMN_CHART::vDrawCaptionColumn(int iRecord, int iMode, int iWidth, int iFirstRow, int iDataColour,
                                               bool bChangeRow) {
    const int h = m_iCharHeight;
    const int iPitch = iRowPitch();
    int y = iFirstRow;
    const int n = iAverageLines();
    if (iMode == 0) {
        for (int j = 0; j < n; ++j, y += iPitch) {
            std::string s;
            if (j < static_cast<int>(m_vsLabels.size())) {
                s = m_vsLabels[static_cast<size_t>(j)];
            } else {
                char sz[64];
                // Pads the period so that number and suffix fill the column: a width of 63 with
                // characters of 8 pixels gives 8 places, and a suffix of 3 leaves 5 for the
                // number. The limit of 30 keeps the padding well inside sz, and the divisor is at
                // least 1.
                const int w = std::clamp((iWidth + 1) / std::max(m_iCharWidth, 1) - static_cast<int>(m_sLineSuffix.size()), 0, 30);
                std::snprintf(sz, sizeof sz, "%*d%s", w, m_pArgs->iGetPeriod(j), m_sLineSuffix.c_str());
                s = sz;
            }
            vChartText(iRightAlignedX(iWidth, s), y, s, iGetLineColour(j), h);
        }
        // The value's label follows the averages, on the same row that its number takes in the
        // other mode.
        vChartText(std::max(0, iWidth - 4 * m_iCharWidth + 1), y, "VOL ", iDataColour, h);
        return;
    }
    if (!m_pSeries || m_iSeriesCount == 0) return;
    for (int j = 0; j < n; ++j, y += iPitch)
        vFormatCaptionValue(m_pSeries[j + 1], iRecord, iWidth, y, iGetLineColour(j), false, false);
    vFormatCaptionValue(m_pSeries[0], iRecord, iWidth, y, iDataColour, false, false);
    const std::vector<float>& v = m_pSeries[0];
    // Bar 0 has no bar before it to subtract, so the change row is left out there, as it is beyond
    // the series.
    if (bChangeRow && iRecord > 0 && iRecord < static_cast<int>(v.size()))
        vDrawAxisLabel(iWidth, v[static_cast<size_t>(iRecord)] - v[static_cast<size_t>(iRecord) - 1], y + iPitch);
}
