#include "chart/indicators/MirrorKChart.h"

#include "chart/indicators/BuySellMarks.h"

#include <algorithm>
#include <cmath>

C_MirrorKCHART::C_MirrorKCHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs)
    : C_KCHART(pDoc, rSection, pArgs, "鏡射K", 85, false) {}

C_MirrorKCHART::~C_MirrorKCHART() = default;

double C_MirrorKCHART::dValueToY(float v) {
    if (v < 0) return 0;
    double f;
    if (!(m_tSpan.fValue > 0)) f = 0.5;
    else if (m_dwFlags & TEK_LOG_SCALE) f = v > 0 && m_fLogSpan != 0 ? (std::log(v) - m_fLogMin) / m_fLogSpan : 0.0;
    else f = (static_cast<double>(v) - m_tMin.fValue) / m_tSpan.fValue;
    // The minimum on the top row of the value area, the maximum at its bottom.
    return (m_iHeight - m_iVertMargins) * f + m_iTopMargin;
}

float C_MirrorKCHART::dYToValue(int iRow, int iLogarithmic) {
    const int h = m_iHeight - m_iVertMargins;
    if (h == 0) return 0;
    const double d = iRow - m_iTopMargin;
    float f;
    if (iLogarithmic) f = static_cast<float>(std::exp(d * m_fLogSpan / h + m_fLogMin));
    else f = static_cast<float>(d * m_tSpan.fValue / h + m_tMin.fValue);
    if (f > m_tMax.fValue || f < m_tMin.fValue) return 0;
    return f;
}

bool C_MirrorKCHART::bOpenSetup(const T_Rect& rRect) { return bRunPriceSetup(rRect, 10, 0); }

void C_MirrorKCHART::vDrawLines() {
    vDrawMirrorCandles();
    // The averages as the K chart draws them (broken at the ex-right bars
    // of an unadjusted day, week or month document), whatever "MA顯示" says.
    if (m_iSeriesCount > 0 && m_pSeries)
        for (int n = std::min(m_iSeriesCount, m_pArgs ? m_pArgs->iGetLineCount() : m_iSeriesCount) - 1; n >= 0; --n)
            iDrawPriceSeries(m_pSeries[n], iGetLineColour(n), iGetLineKind(n), iGetLineWidth(n));
    // The marks' rows come through the mirrored mapping: the buy marks hang
    // from the top of the candles, the sell marks rise from their bottom.
    if (pMarks() && m_iViewFirst < m_iViewEnd) pMarks()->vDraw(*this);
}

void C_MirrorKCHART::vDrawValueAxis() { vDrawPriceAxis(true); }
