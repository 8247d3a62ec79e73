/*
 * Draws one RSI line per parameter line; the constructor sizes the line, gain and loss arrays
 * alike, and vCompute hands each line its own pair, so a recompute from iFirst can continue the
 * smoothing.
 */
#include "chart/indicators/RsiChart.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "chart/indicators/IndicatorMath.h"

#include <algorithm>

int C_RSI::C_ARGS::iDefaultPeriod(int n) {
    static const int kPeriods[5] = {6, 12, 26, 72, 144};
    // The second modulo keeps a negative n inside the table: -1 gives (-1 + 5) % 5 = 4, hence 144.
    return kPeriods[((n % 5) + 5) % 5];
}

C_RSI::C_RSI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char*, const char* pszName)
    : C_OSCILLATOR(pDoc, rSection, new C_ARGS, pszName && *pszName ? pszName : "RSI", " RSI") {
    m_iChartId = 5;
    bLoadArgs();
    // Read after bLoadArgs, since the line count sizes all three arrays.
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
    m_pGains = pNewSeriesArray(n);
    m_pLosses = pNewSeriesArray(n);
}

C_RSI::~C_RSI() = default;

void C_RSI::vDrawLines() {
    for (int i = m_iSeriesCount - 1; i >= 0; --i) vDrawOneLine(i);
}

void C_RSI::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries || !m_pGains || !m_pLosses) return;
    const std::vector<T_GRID_REC>& v = m_pDoc->rIndicatorRecords();
    for (int i = std::min(m_pArgs->iGetLineCount(), m_iSeriesCount) - 1; i >= 0; --i)
        N_Indicators::vRsi(m_pSeries[i], m_pGains[i], m_pLosses[i], v, iFirst, m_pArgs->iGetPeriod(i));
}
