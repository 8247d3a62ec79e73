/*
 * Keeps five series: the two price averages as working data, and the difference, signal and
 * histogram made from them, which are the ones shown. vCompute brings the averages up to date and
 * passes them on to vMacdFromLegs; the range, the drawing and the captions then use the first
 * three series only. Both periods and the signal period come from the argument vector, and
 * vCheckArgs guards the places that read the two lines.
 */
#include "chart/indicators/MacdChart.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "chart/indicators/IndicatorMath.h"

#include <algorithm>
#include <cstdio>
#include <string>

void C_MACD::C_ARGS::vSetExtra(int, int v) {
    // The signal period sits directly behind the lines, each of which takes 1 << m_byStrideShift
    // values.
    const int64_t ll = static_cast<int64_t>(iGetLineCount()) << m_byStrideShift;
    m_vValues[uChecked(ll)] = std::max(v, 1);
    m_bChanged = true;
}

void C_MACD::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    const int iLines = iGetLineCount();
    if (iRow < iLines) std::snprintf(psz, uSize, "%4d EMA%d", iGetPeriod(iRow), iRow + 1);
    else std::snprintf(psz, uSize, "%4d MACD", iGetExtra(0));
}

C_MACD::C_MACD(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_TEKCHART(pDoc, rSection, new C_ARGS, "MACD") {
    m_iChartId = 4;
    bLoadArgs();
    vSetSeries(pNewSeriesArray(SERIES), SERIES);
}

C_MACD::~C_MACD() = default;

void C_MACD::vCheckArgs() const {
    if (!m_pArgs || m_pArgs->iGetLineCount() < 2) throw EXP_CHART_ARGS{};
}

void C_MACD::vGetCursorValue(int iRecord, int, T_ScaledValue& rValue) {
    N_Indicators::vCursorValueOfFirstSeries(*this, iRecord, rValue);
}

void C_MACD::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    // Only the first three series set the scale. The averages behind them are at price level and
    // would squeeze the drawn lines flat.
    vWidenRange(3);
}

bool C_MACD::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 2, 2, true); }

void C_MACD::vDrawLines() {
    if (!m_pSeries) return;
    // The bars go first so that both lines stay visible over them.
    vDrawSeriesBars(HISTOGRAM);
    vDrawOneLine(SIGNAL);
    vDrawOneLine(DIF);
}

void C_MACD::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    vCheckArgs();
    const int iRowHeight = m_iCharHeight + m_iCharHeight / 8;
    auto right = [&](const std::string& s) { return std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1); };
    const int p0 = m_pArgs->iGetPeriod(0), p1 = m_pArgs->iGetPeriod(1);
    const int aiColour[3] = {iGetLineColour(0), iGetLineColour(1), 15};
    if (iMode == 0) {
        char szDif[20], szMac[20];
        std::snprintf(szDif, sizeof szDif, "%d-%dDIF", p0, p1);
        std::snprintf(szMac, sizeof szMac, "%d-%dMAC", p0, p1);
        const std::string as[3] = {szDif, szMac, szMac};
        for (int k = 0; k < 3; ++k) vChartText(right(as[k]), k * iRowHeight, as[k], aiColour[k], m_iCharHeight);
    } else if (m_pSeries) {
        for (int k = 0; k < 3; ++k)
            vFormatCaptionValue(m_pSeries[k], iRecord, iWidth, k * iRowHeight, aiColour[k], false, true);
    }
    // Row 4 leaves one row blank below the three values. The text gives the scale of DIF: averages
    // of 50.30 and 50.10 make 20.
    vChartText(std::max(0, iWidth - 5 * m_iCharWidth + 1), 4 * iRowHeight, "100:1", 15, m_iCharHeight);
}

void C_MACD::vCompute(int iFirst) {
    vCheckArgs();
    if (!m_pDoc || !m_pSeries) return;
    const std::vector<T_GRID_REC>& v = m_pDoc->rIndicatorRecords();
    const int iEnd = static_cast<int>(v.size());
    const FO_ADJUSTED_CLOSE foPrice;
    // Both averages must be current from iFirst on before vMacdFromLegs takes their difference.
    vRecordExponentialAverage(m_pSeries[SHORT_AVERAGE], v, iFirst, iEnd, foPrice, m_pArgs->iGetPeriod(0));
    vRecordExponentialAverage(m_pSeries[LONG_AVERAGE], v, iFirst, iEnd, foPrice, m_pArgs->iGetPeriod(1));
    N_Indicators::vMacdFromLegs(m_pSeries[DIF], m_pSeries[SIGNAL], m_pSeries[HISTOGRAM], m_pSeries[SHORT_AVERAGE],
                                m_pSeries[LONG_AVERAGE], iFirst, m_pArgs->iGetExtra(0));
}
